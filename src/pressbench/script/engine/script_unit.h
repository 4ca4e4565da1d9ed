#pragma once
// One source unit of a script engine: the main text ("Program") or a unit
// named in a `uses` clause. It keeps the unit's text, whether the parser
// has read it already and the compile warnings reported against it.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

enum THtWarningType : std::uint8_t
{
    swtError,
    swtWarning,
    swtHint
};

struct THtScriptWarning
{
    QString Message;
    std::int32_t SourceLine = 0;  // 0-based
    std::int32_t SourcePos = 0;   // 1-based
    std::int32_t EndPos = 0;
    THtWarningType WarningType = swtWarning;
};

class THtScriptUnit
{
public:
    THtScriptUnit(const QString& AName, const QString& AText);

    const QString& ScriptUnitName() const { return FUnitName; }
    const QString& NameLower() const { return fUnitNameLower; }
    void SetScriptUnitName(const QString& AName);

    void AddWarning(const QString& AMessage, std::int32_t ASourceLine, std::int32_t ASourcePos, std::int32_t AEndPos,
                    THtWarningType AType);
    const std::vector<THtScriptWarning>& Warnings() const { return FWarnings; }
    // The 0-based line of the text split at CR, LF or CR LF; empty when out of range.
    QString GetLine(int Line) const;

    QString UnitText;
    bool Processed = false;  // read by the parser (also when reading failed)

private:
    QString FUnitName;
    QString fUnitNameLower;
    std::vector<THtScriptWarning> FWarnings;
};

// The units of one engine, in the order they became known.
class THtScriptUnits
{
public:
    // Case-insensitive; nullptr when unknown.
    THtScriptUnit* Find(QStringView Name) const;
    THtScriptUnit* Add(const QString& AName, const QString& AText);
    THtScriptUnit* Get(int Index) const;  // nullptr past the end
    int Count() const { return int(FItems.size()); }

private:
    std::vector<std::unique_ptr<THtScriptUnit>> FItems;
};
