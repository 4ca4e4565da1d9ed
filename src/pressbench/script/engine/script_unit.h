#pragma once
// One source unit of a script engine: the main text ("Program") or a unit
// named in a `uses` clause. It keeps the unit's text, whether the parser
// has read it already and the compile warnings reported against it.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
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

// What the parser marks on a line of a unit's code-line table.
enum THtCodeLineMark : std::uint8_t
{
    clmNone = 0,
    clmExpression = 1,
    clmBreakpoint = 2,  // only in GetLinesAttributes
    clmExit = 8,
    clmBreak = 16,
    clmContinue = 32
};

struct THtBreakpoint
{
    QString ScriptID;
    QString ScriptUnitName;
    int Line = 0;       // 0-based
    int PassCount = 0;  // hits let pass before the first stop
    int Counter = 0;    // hits so far, across runs
    QString Condition;  // an expression; empty: none
    QString LogMessage;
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

    // Each mark replaces the line's previous one.
    void MarkLine(int ALine, THtCodeLineMark Mark);
    // Only lines marked as holding an expression count.
    bool HasCodeAt(int ALine) const;
    // The code-line table with clmBreakpoint added at every breakpoint.
    std::vector<std::uint8_t> GetLinesAttributes() const;

    // nullptr, adding nothing, on a line without code or with a breakpoint.
    THtBreakpoint* AddBreakPoint(int ALine, int APassCount, const QString& ACondition);
    void RemoveBreakpoint(int ALine);
    void ToggleBreakpoint(int ALine);
    bool HasBreakpointAt(int ALine) const { return fBreakpoints.count(ALine) != 0; }
    THtBreakpoint* GetBreakpointAt(int ALine) const;
    int BreakpointCount() const { return int(fBreakpoints.size()); }
    THtBreakpoint* GetBreakpoint(int Index) const;

    QString UnitText;
    bool Processed = false;  // read by the parser (also when reading failed)

private:
    QString FUnitName;
    QString fUnitNameLower;
    std::vector<THtScriptWarning> FWarnings;
    std::vector<std::uint8_t> fCodeLines;
    std::map<int, std::unique_ptr<THtBreakpoint>> fBreakpoints;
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
