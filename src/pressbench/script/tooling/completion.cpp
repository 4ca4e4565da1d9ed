// What a script editor may type at a position: completion lists and the
// declaration of the routine whose arguments are being typed. The answers
// come from the parsed (and, in tolerant mode, type-checked) program: the
// context class of an item is known only after Compile.

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/expression.h"
#include "pressbench/script/engine/statements.h"

namespace {

// Unit names are compared without regard to case; an external routine matches no unit, so the
// position searches below pass over it.
bool OfUnit(const TScriptFunc& F, const THtScriptUnit& Unit)
{
    return !F.IsExternal && F.UnitName.compare(Unit.ScriptUnitName(), Qt::CaseInsensitive) == 0;
}

// The test is case-sensitive, so both arguments must already be lower case. An empty filter
// accepts every name.
bool Matches(const QString& LowerName, const QString& Filter)
{
    return Filter.isEmpty() || LowerName.startsWith(Filter);
}

QString VarLine(const TExVariable& V)
{
    return QStringLiteral("var ") + V.Name() + QStringLiteral(": ") + V.DataTypeAsString();
}

void AddVarLines(const TExVariables& Vars, const QString& Filter, QStringList& L)
{
    for (int i = 0; i < Vars.Count(); ++i) {
        const TExVariable& V = *Vars.GetVar(i);
        if (Matches(V.Name().toLower(), Filter))
            L << VarLine(V);
    }
}

// Just after "name." the parser has no item for the missing member: the
// position moves back onto the value before the dot.
int BeforeDanglingDot(const QString& Text, int Pos)
{
    // Positions count from 1, so the character at P is Text[P - 1]. With "Foo." both 4 and 5 reach
    // the dot and the answer is 3, the last "o"; "Foo ." also gives 3, since blanks before the dot
    // are skipped. 0 means there is no dot here, or nothing before it.
    int P = Pos;
    if (P >= 1 && P <= Text.size() && Text[P - 1] != u'.')
        --P;
    if (P < 1 || P > Text.size() || Text[P - 1] != u'.')
        return 0;
    do
        --P;
    while (P >= 1 && Text[P - 1].isSpace());
    return P;
}

}  // namespace

// A null unit stands for the main unit. Routine bodies are searched first; the main statements in
// Tree belong to the main unit alone, so a position in another unit must not be looked up there.
bool THtScriptParser::GetExpressionAt(THtScriptUnit* AScriptUnit, int ScriptPos, TScriptExpression*& Ex, int& ItemIndex)
{
    THtScriptUnit* Unit = AScriptUnit ? AScriptUnit : FMainUnit;
    Ex = nullptr;
    for (TScriptFunc* F : FLocalProcList)
        if (OfUnit(*F, *Unit) && F->FindExpression(ScriptPos, Ex, ItemIndex))
            return true;
    return Unit == FMainUnit && Tree && Tree->FindExpression(ScriptPos, Ex, ItemIndex);
}

// Both ends of the body count as inside, and the first match in list order wins. A routine without
// a body is skipped, and Res is null when the answer is false.
bool THtScriptParser::GetFunctionAt(THtScriptUnit* AScriptUnit, int ScriptPos, TScriptFunc*& Res)
{
    THtScriptUnit* Unit = AScriptUnit ? AScriptUnit : FMainUnit;
    for (TScriptFunc* F : FLocalProcList) {
        const TScriptStatement* Body = F->Body();
        if (OfUnit(*F, *Unit) && Body && Body->StartPos <= ScriptPos && ScriptPos <= Body->EndPos) {
            Res = F;
            return true;
        }
    }
    Res = nullptr;
    return false;
}

// Members of the class at the position take precedence; otherwise the names in scope are listed:
// locals, program variables, then routines and classes. Lines are appended to L and duplicates are
// not removed.
void THtScriptParser::GetCompletionAt(THtScriptUnit* AScriptUnit, int ScriptPos, QStringList& L, const QString& Filter)
{
    THtScriptUnit* Unit = AScriptUnit ? AScriptUnit : FMainUnit;
    const int Pos = std::min(ScriptPos, int(Unit->UnitText.size()));
    TScriptExpression* Ex = nullptr;
    int ItemIndex = 0;
    bool Found = GetExpressionAt(Unit, Pos, Ex, ItemIndex);
    if (!Found)
        if (const int Before = BeforeDanglingDot(Unit->UnitText, Pos))
            Found = GetExpressionAt(Unit, Before, Ex, ItemIndex);
    if (Found) {
        const TExItem* Item = &Ex->GetItem(ItemIndex);
        // A blank that has no class of its own answers for the item before it.
        if (ItemIndex > 0 && Item->TokenType == ttSpace && !Item->ContextClass)
            Item = &Ex->GetItem(ItemIndex - 1);
        if (Item->ContextClass) {
            Item->ContextClass->GetDeclarations(L, false, Filter);
            // A member list ends the request even if the filter left it empty, so names in scope
            // never mix with members.
            return;
        }
        if (Item->ScriptClass && (Item->ItemType == xtClass || Item->ItemType == xtFunction)) {
            Item->ScriptClass->GetDeclarations(L, true, Filter);
            return;
        }
    }
    const QString F = Filter.toLower();
    TScriptFunc* Func = nullptr;
    if (GetFunctionAt(Unit, Pos, Func) && Func->LocalVars)
        AddVarLines(*Func->LocalVars, F, L);
    AddVarLines(FVars, F, L);
    // Without a filter only variables are offered; routines and classes need at least one typed
    // character.
    if (F.isEmpty())
        return;
    const THtScriptParser* Global = Fallback();
    // The cast gives both list elements one type, which the loop needs to deduce the list. The
    // fallback parser may be null.
    for (const THtScriptParser* E : {static_cast<const THtScriptParser*>(this), Global}) {
        if (!E)
            continue;
        E->ProcList.ForEach([&](const TScriptFunc& P) {
            if (!P.Declaration.isEmpty() && P.FunName().startsWith(F))
                L << P.Declaration;
        });
    }
    // A second pass keeps the routines of both parsers ahead of the classes of either.
    for (const THtScriptParser* E : {static_cast<const THtScriptParser*>(this), Global}) {
        if (!E)
            continue;
        E->FClassList.ForEach([&](const TScriptClass& C) {
            const QString Name = C.Name().toLower();
            if (Name.startsWith(F) && !Name.contains(u'>'))
                L << QStringLiteral("class ") + C.Declaration();
        });
    }
}

// Unlike the general completion, this one does not step back over a dot or fall back to names in
// scope: without a class at the position L stays as it was.
void THtScriptParser::GetVariableCompletionAt(THtScriptUnit* AUnit, int ScriptPos, QStringList& L,
                                              const QString& Filter)
{
    TScriptExpression* Ex = nullptr;
    int ItemIndex = 0;
    if (!GetExpressionAt(AUnit, ScriptPos, Ex, ItemIndex))
        return;
    if (TScriptClass* C = Ex->GetItem(ItemIndex).ContextClass)
        C->GetDeclarations(L, true, Filter);
}

// Finds the item at the position and walks forward to the first call with a known routine or
// class. In Max(a, b) the items are a, b, Max, so a position on a reaches Max in two steps.
QString THtScriptParser::GetFunctionHintAt(THtScriptUnit* AUnit, int ScriptPos)
{
    TScriptExpression* Ex = nullptr;
    int ItemIndex = 0;
    if (!GetExpressionAt(AUnit, ScriptPos, Ex, ItemIndex))
        return {};
    // The call follows its arguments in postfix order.
    for (int i = ItemIndex; i < Ex->ItemsCount(); ++i) {
        const TExItem& I = Ex->GetItem(i);
        if (I.ItemType != xtFunction)
            continue;
        if (I.FuncType == ftFunction && I.FFunc)
            return I.FFunc->Declaration;
        // A member is known once the type checks gave it its class; only a
        // routine has a declaration to show.
        if (I.FuncType != ftFunction && I.ContextClass) {
            const TScriptFunc* M = I.ContextClass->FindMethod(I.MethodName.value_or(QString()), false, true);
            // An unknown member ends the search with an empty hint; the walk does not go on to a
            // later call.
            return M ? M->Declaration : QString();
        }
    }
    return {};
}

TScriptToken THtScriptParser::GetTokenAt(THtScriptUnit*, int) const
{
    return TScriptToken();
}
