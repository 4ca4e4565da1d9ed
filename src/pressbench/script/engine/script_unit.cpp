#include "script_unit.h"

#include "script_errors.h"

#include <algorithm>

THtScriptUnit::THtScriptUnit(const QString& AName, const QString& AText) : UnitText(AText)
{
    SetScriptUnitName(AName);
}

void THtScriptUnit::SetScriptUnitName(const QString& AName)
{
    FUnitName = AName;
    fUnitNameLower = AName.toLower();
}

void THtScriptUnit::AddWarning(const QString& AMessage, std::int32_t ASourceLine, std::int32_t ASourcePos,
                               std::int32_t AEndPos, THtWarningType AType)
{
    FWarnings.push_back({AMessage, ASourceLine, ASourcePos, AEndPos, AType});
}

QString THtScriptUnit::GetLine(int Line) const
{
    return LineOfText(UnitText, Line);
}

THtScriptUnit* THtScriptUnits::Find(QStringView Name) const
{
    const QString Lower = Name.toString().toLower();
    const auto It =
        std::find_if(FItems.begin(), FItems.end(), [&Lower](const auto& U) { return U->NameLower() == Lower; });
    return It == FItems.end() ? nullptr : It->get();
}

THtScriptUnit* THtScriptUnits::Add(const QString& AName, const QString& AText)
{
    FItems.push_back(std::make_unique<THtScriptUnit>(AName, AText));
    return FItems.back().get();
}

THtScriptUnit* THtScriptUnits::Get(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}
