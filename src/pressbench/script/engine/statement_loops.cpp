#include "engine.h"
#include "statement_support.h"
#include "statements.h"

#include <algorithm>
#include <limits>

bool TLoopStatement::LeavesAfter(TScriptExitResult R, TScriptExitResult& Result) const
{
    if (R != erNormal && R != erContinue) {
        Result = R == erBreak ? erNormal : R;
        return true;
    }
    Result = erNormal;
    return fParser->FHalt;
}

// for.

TForStatement::TForStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TLoopStatement(stFor, AParser, AParent)
{}

TExVariable* TForStatement::LookupVariable(const QString& Name, bool Declare)
{
    const bool Add = Declare || !(fParser->Options & soRequireVarDeclaration);
    TScriptFunc* Local = fParser->LocalFunc;
    if (!Local || !Local->LocalVars)
        return fParser->FindVariable(Name, Add, true);
    if (TExVariable* V = Local->LocalVars->GetVariable(Name, Declare))
        return V;
    if (TExVariable* V = fParser->FindVariable(Name, false))
        return V;
    return Local->LocalVars->GetVariable(Name, Add);
}

void TForStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    if (IsKeyword(Tok, rtParallel)) {
        IsParallel = true;
        Tok.NextNonSpace();
    }
    Tok.NextNonSpace();
    const bool Declare = IsKeyword(Tok, rtVar);
    if (Declare)
        Tok.NextNonSpace();
    if (Tok.Empty || Tok.Token.TokenType != ttVar) {
        Tok.RaiseError(QStringLiteral("Variable expected"));
        return;
    }
    LoopVar = LookupVariable(Tok.Token.OriginalName, Declare);
    if (!LoopVar)
        Tok.RaiseTokenError(QStringLiteral("Variable '%s' not declared"));
    Tok.NextNonSpace();
    if (Declare && !Tok.Empty && Tok.Token.TokenType == ttTypePref) {
        Tok.NextNonSpace();
        if (LoopVar)
            LoopVar->SetDataType(TypeNameToVarType(Tok.Token.Name));
        Tok.NextNonSpace();
    }
    if (!Tok.Empty && Tok.Token.TokenType == ttAssign) {
        if (Declare && LoopVar)
            LoopVar->SetDataType(varInteger);
        Tok.NextNonSpace();
        FromValue = ReadExpression();
        if (!FromValue->Empty() && FromValue->IsConstant()) {
            ConstFromValue = FromValue->Calc().ToInt32();
            FromValue.reset();
        }
        IsDownto = IsKeyword(Tok, rtDownto);
        if (!IsDownto && !IsKeyword(Tok, rtTo)) {
            Tok.RaiseError(QStringLiteral("to expected"));
            return;
        }
        Tok.NextNonSpace();
        ToValue = ReadExpression();
    } else if (!Tok.Empty && Tok.Token.Name.compare(u"in", Qt::CaseInsensitive) == 0) {
        IsIn = true;
        Tok.NextNonSpace();
        FromValue = ReadExpression();
        if (!Tok.Empty && Tok.Token.Name.compare(u"index", Qt::CaseInsensitive) == 0) {
            Tok.NextNonSpace();
            if (Tok.Empty || Tok.Token.TokenType != ttVar) {
                Tok.RaiseError(QStringLiteral("Variable expected"));
                return;
            }
            IndexVar = LookupVariable(Tok.Token.OriginalName, true);
            IndexVar->SetDataType(varInteger);
            Tok.NextNonSpace();
        }
    } else {
        Tok.RaiseError(QStringLiteral(":= expected."));
        return;
    }
    Require(rtDo, QStringLiteral("do expected"));
    Loop = ReadStatement();
}

TScriptExitResult TForStatement::Run()
{
    if (!LoopVar || (!IsIn && !ToValue))
        Incomplete();
    return IsIn ? RunCollection() : RunCounting();
}

bool TForStatement::Pass(std::int32_t Index, TScriptExitResult& Result)
{
    if (IndexVar)
        IndexVar->SetValue(Variant(Index));
    return !LeavesAfter(RunOptional(Loop.get()), Result);
}

TScriptExitResult TForStatement::RunCounting()
{
    std::int32_t Start = FromValue ? Value(FromValue.get()).ToInt32() : ConstFromValue;
    std::int32_t End = Value(ToValue.get()).ToInt32();
    // Parallel passes run one after the other, ascending, on this thread.
    const bool Down = IsDownto && !IsParallel;
    if (IsParallel && Start > End)
        std::swap(Start, End);
    TScriptExitResult Result = erNormal;
    if (Down) {
        if (Start < End)
            return erNormal;
        LoopVar->SetValue(Variant(Start));
        for (std::int64_t Counter = Start; Counter >= End; --Counter) {
            LoopVar->RawValue() = Variant(std::int32_t(Counter));
            if (!Pass(0, Result))
                break;
        }
        return Result;
    }
    if (End < Start)
        return erNormal;
    LoopVar->SetValue(Variant(Start));
    const std::int64_t Passes = std::int64_t(End) - Start + 1;
    for (std::int64_t k = 0; k < Passes; ++k) {
        const bool Goes = Pass(0, Result);
        // The body may have stored any value: counting goes on from its integer.
        Variant& V = LoopVar->RawValue();
        const std::int64_t Next = (V.Kind() == varInteger ? V.RawInt() : V.ToInt64()) + 1;
        V = Next <= std::numeric_limits<std::int32_t>::max() ? Variant(std::int32_t(Next)) : Variant(Next);
        if (!Goes)
            break;
    }
    return Result;
}

TScriptExitResult TForStatement::RunCollection()
{
    const Variant Collection = Value(FromValue.get());
    TScriptExitResult Result = erNormal;
    if (Collection.IsArray()) {
        for (std::int32_t i = Collection.ArrayLow(); i <= Collection.ArrayHigh(); ++i) {
            LoopVar->SetValue(Collection.Element(i));
            if (!Pass(i, Result))
                break;
        }
    } else if (Collection.IsObject()) {
        Result = RunObject(*VariantToObject(Collection));
    } else if (Collection.IsText()) {
        const QString Text = Collection.RawText();
        for (qsizetype i = 0; i < Text.size(); ++i) {
            LoopVar->SetValue(Variant(QString(Text[i])));
            if (!Pass(std::int32_t(i + 1), Result))
                break;
        }
    } else {
        fParser->RuntimeErrorFmt(QStringLiteral("No enumerator found for simple type %d"), {int(Collection.Kind())});
    }
    return Result;
}

TScriptExitResult TForStatement::RunObject(QObject& Obj)
{
    const std::unique_ptr<THtScriptEnumerator> Enumerator = fParser->CreateEnumerator(Obj);
    TScriptExitResult Result = erNormal;
    Variant Current;
    for (std::int32_t Index = 0; Enumerator->Next(); ++Index) {
        Enumerator->GetCurrent(Current);
        LoopVar->SetValue(Current);
        if (!Pass(Index, Result))
            break;
    }
    return Result;
}

void TForStatement::Compile()
{
    CompileOptional(FromValue.get());
    CompileOptional(ToValue.get());
    CompileOptional(Loop.get());
}

void TForStatement::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    AddChild(L, FromValue.get());
    AddChild(L, ToValue.get());
    AddChild(L, Recursive, Loop.get());
}

// while.

TWhileStatement::TWhileStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TLoopStatement(stWhile, AParser, AParent)
{}

void TWhileStatement::Parse()
{
    NoteStart();
    fParser->Tokenizer()->NextNonSpace();
    Condition = ReadExpression();
    Require(rtDo, QStringLiteral("do expected"));
    Loop = ReadStatement();
}

TScriptExitResult TWhileStatement::Run()
{
    TScriptExitResult Result = erNormal;
    while (Value(Condition.get()).ToBool())
        if (LeavesAfter(RunOptional(Loop.get()), Result))
            break;
    return Result;
}

void TWhileStatement::Compile()
{
    CompileOptional(Condition.get());
    CompileOptional(Loop.get());
}

void TWhileStatement::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    AddChild(L, Condition.get());
    AddChild(L, Recursive, Loop.get());
}

// repeat.

TRepeatStatement::TRepeatStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TLoopStatement(stRepeat, AParser, AParent)
{}

void TRepeatStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    Tok.NextNonSpace();
    Loop = std::make_unique<TScriptStatementSequence>(*fParser, this);
    Loop->Parse();
    Require(rtUntil, QStringLiteral("until expected"));
    Condition = ReadExpression();
}

TScriptExitResult TRepeatStatement::Run()
{
    TScriptExitResult Result = erNormal;
    do {
        if (LeavesAfter(Loop->Run(), Result))
            break;
    } while (!Value(Condition.get()).ToBool());
    return Result;
}

void TRepeatStatement::Compile()
{
    CompileOptional(Condition.get());
    CompileOptional(Loop.get());
}

void TRepeatStatement::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    AddChild(L, Condition.get());
    AddChild(L, Recursive, Loop.get());
}
