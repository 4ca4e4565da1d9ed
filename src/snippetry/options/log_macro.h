#pragma once
// Named values that a conversion hands to the log template of its option
// set ("destination", counters, dates ...). Names are matched exactly.

#include <QString>
#include <QVariant>

#include <map>
#include <memory>

class TLogMacro
{
public:
    struct TMacroStorage
    {
        QVariant Value;
    };

    // Replaces the value of a present name, else adds it.
    void Add(const QString& Key, const QVariant& Value);
    // The value, or an invalid variant for an unknown name.
    QVariant Get(const QString& Macro) const;
    int Count() const { return int(FItems.size()); }

private:
    std::map<QString, std::unique_ptr<TMacroStorage>> FItems;
};
