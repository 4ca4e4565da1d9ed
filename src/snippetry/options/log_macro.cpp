/*
 * Stores log values by exact name; Get returns a copy, so callers never hold a pointer into the
 * map.
 */
#include "snippetry/options/log_macro.h"

void TLogMacro::Add(const QString& Key, const QVariant& Value)
{
    // operator[] creates an empty slot for a new name, which the null test then fills.
    std::unique_ptr<TMacroStorage>& Storage = FItems[Key];
    if (!Storage)
        Storage = std::make_unique<TMacroStorage>();
    Storage->Value = Value;
}

QVariant TLogMacro::Get(const QString& Macro) const
{
    const auto Found = FItems.find(Macro);
    return Found == FItems.end() ? QVariant() : Found->second->Value;
}
