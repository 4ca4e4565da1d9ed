// Scope tracking of the tokenizer: the small stack of syntactic scopes that
// joins dotted names, marks generic brackets and closes declarations.

#include "tokenizer.h"

namespace {

bool IsDeclarationScope(TReservedType T)
{
    return T == rtConst || T == rtVar || T == rtType;
}

// Scopes that a ";" may close.
bool IsHeadingScope(TReservedType T)
{
    return T == rtClass || T == rtObject || T == rtInterface || IsRoutineScope(T);
}

}  // namespace

TReservedType TScriptTokenizer::GetScope(int LevelsUp) const
{
    const qsizetype i = qsizetype(ScopeStack.size()) - 1 + LevelsUp;
    return i >= 0 && i < qsizetype(ScopeStack.size()) ? ScopeStack[size_t(i)] : rtUnit;
}

void TScriptTokenizer::RefreshScope()
{
    Scope = ScopeStack.empty() ? rtUnit : ScopeStack.back();
}

void TScriptTokenizer::PushScope(TReservedType Value)
{
    ScopeStack.push_back(Value);
    RefreshScope();
}

void TScriptTokenizer::PopScope()
{
    if (!ScopeStack.empty())
        ScopeStack.pop_back();
    RefreshScope();
}

void TScriptTokenizer::PopToBracket()
{
    while (!ScopeStack.empty()) {
        const TReservedType Top = ScopeStack.back();
        ScopeStack.pop_back();
        if (Top == rtBracket)
            break;
    }
    RefreshScope();
}

void TScriptTokenizer::AfterReserved()
{
    const TReservedType Word = Token.ReservedType;
    const bool AfterBool = LastTokenType == ttBool;
    switch (Word) {
    case rtClass:
    case rtObject:
    case rtRecord:
        if ((AfterBool || LastReservedType == rtPacked) && Scope != Word)
            PushScope(Word);
        break;
    case rtBegin:
    case rtExcept:
    case rtFinally: PushScope(Word); break;
    case rtCase:
        if (Scope != rtRecord)
            PushScope(Word);
        break;
    case rtConst:
    case rtVar:
    case rtType:
        // const and var inside brackets are parameter modifiers.
        if (Word != rtType && Scope == rtBracket)
            break;
        if (IsDeclarationScope(Scope))
            PopScope();
        PushScope(Word);
        break;
    case rtEnd: PopScope(); break;
    case rtFunc:
    case rtProc:
    case rtConstructor:
    case rtDestructor:
        if (IsDeclarationScope(Scope) && !AfterBool && LastReservedType != rtTo)
            PopScope();
        PushScope(rtProc);
        break;
    case rtOf:
        if (LastReservedType == rtClass)
            PopScope();
        break;
    case rtUses: PushScope(rtUses); break;
    case rtInterface:
        if (ScopeStack.empty() && ParseBlock == tpbMain)
            ParseBlock = tpbInterface;
        else if (AfterBool && Scope != rtInterface)
            PushScope(rtInterface);
        break;
    case rtImplementation: ParseBlock = tpbImplementation; break;
    default: break;
    }
}

void TScriptTokenizer::AfterDelimiter()
{
    if (ParseBlock == tpbInterface && (Scope == rtFunc || Scope == rtProc)) {
        PopScope();
    } else if (IsHeadingScope(Scope)) {
        if (LastTokenType == ttCloseBr || IsHeadingScope(LastReservedType)
            || (IsRoutineScope(Scope)
                && (GetScope(-1) == rtClass || GetScope(-1) == rtObject || GetScope(-1) == rtInterface
                    || GetScope(-1) == rtRecord)))
            PopScope();
    } else if (Scope == rtUses) {
        PopScope();
    }
}
