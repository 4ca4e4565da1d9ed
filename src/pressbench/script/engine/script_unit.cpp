#include "script_unit.h"

#include "script_errors.h"

#include <algorithm>
#include <iterator>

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

void THtScriptUnit::MarkLine(int ALine, THtCodeLineMark Mark)
{
    if (ALine < 0)
        return;
    constexpr size_t GrowStep = 100;
    if (size_t(ALine) >= fCodeLines.size())
        fCodeLines.resize((size_t(ALine) / GrowStep + 1) * GrowStep, clmNone);
    fCodeLines[size_t(ALine)] = Mark;
}

bool THtScriptUnit::HasCodeAt(int ALine) const
{
    return ALine >= 0 && size_t(ALine) < fCodeLines.size() && fCodeLines[size_t(ALine)] == clmExpression;
}

std::vector<std::uint8_t> THtScriptUnit::GetLinesAttributes() const
{
    std::vector<std::uint8_t> Result = fCodeLines;
    for (const auto& Entry : fBreakpoints)
        if (size_t(Entry.first) < Result.size())
            Result[size_t(Entry.first)] |= clmBreakpoint;
    return Result;
}

THtBreakpoint* THtScriptUnit::AddBreakPoint(int ALine, int APassCount, const QString& ACondition)
{
    if (HasBreakpointAt(ALine) || !HasCodeAt(ALine))
        return nullptr;
    auto B = std::make_unique<THtBreakpoint>();
    B->ScriptUnitName = FUnitName;
    B->Line = ALine;
    B->PassCount = APassCount;
    B->Condition = ACondition;
    return (fBreakpoints[ALine] = std::move(B)).get();
}

void THtScriptUnit::RemoveBreakpoint(int ALine)
{
    fBreakpoints.erase(ALine);
}

void THtScriptUnit::ToggleBreakpoint(int ALine)
{
    if (HasBreakpointAt(ALine))
        RemoveBreakpoint(ALine);
    else
        AddBreakPoint(ALine, 0, QString());
}

THtBreakpoint* THtScriptUnit::GetBreakpointAt(int ALine) const
{
    const auto It = fBreakpoints.find(ALine);
    return It == fBreakpoints.end() ? nullptr : It->second.get();
}

THtBreakpoint* THtScriptUnit::GetBreakpoint(int Index) const
{
    if (Index < 0 || Index >= BreakpointCount())
        return nullptr;
    return std::next(fBreakpoints.begin(), Index)->second.get();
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
