#include "engine.h"
#include "statement_support.h"
#include "statements.h"

namespace {

// A label expression that must hold something.
void CheckLabel(TScriptTokenizer& Tok, const TScriptExpression& Ex)
{
    if (Ex.Empty())
        Tok.RaiseError(QStringLiteral("Expression expected"));
}

// The `:` after a label, then the token after it.
void SkipColon(TScriptTokenizer& Tok)
{
    if (Tok.Empty || Tok.Token.TokenType != ttTypePref) {
        Tok.RaiseError(QStringLiteral(": expected"));
        return;
    }
    Tok.NextNonSpace();
}

void SkipDelimiter(TScriptTokenizer& Tok)
{
    if (!Tok.Empty && Tok.Token.TokenType == ttDelimiter)
        Tok.NextNonSpace();
}

}  // namespace

// case statement.

TCaseStatement::TCaseStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stCase, AParser, AParent)
{}

void TCaseStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    Selector = ReadCaseSelector();
    while (!Tok.Empty && !IsKeyword(Tok, rtEnd)) {
        const qsizetype Before = Tok.SavePos();
        if (IsKeyword(Tok, rtElse)) {
            Tok.NextNonSpace();
            ElseItem = ReadStatement();
            SkipDelimiter(Tok);
        } else if (Tok.Token.TokenType == ttReserved) {
            Tok.RaiseErrorFmt(QStringLiteral("Unexpected token %s"), {Tok.Token.Name});
        } else {
            TCaseItem& Item = Cases.emplace_back();
            for (;;) {
                Item.Values.push_back(ReadExpression());
                CheckLabel(Tok, *Item.Values.back());
                if (Tok.Empty || Tok.Token.TokenType != ttParamdiv)
                    break;
                Tok.NextNonSpace();
            }
            SkipColon(Tok);
            Item.Statement = ReadStatement();
            SkipDelimiter(Tok);
        }
        if (Tok.SavePos() == Before)
            Tok.NextNonSpace();
    }
    Require(rtEnd, QStringLiteral("end expected but '%s' found").replace(QStringLiteral("%s"), Tok.Token.Name));
}

TScriptExitResult TCaseStatement::Run()
{
    const Variant S = Value(Selector.get());
    for (const TCaseItem& Item : Cases)
        for (const auto& Label : Item.Values)
            if (VarEquals(Value(Label.get()), S))
                return RunOptional(Item.Statement.get());
    return RunOptional(ElseItem.get());
}

void TCaseStatement::Compile()
{
    CompileOptional(Selector.get());
    for (const TCaseItem& Item : Cases) {
        for (const auto& Label : Item.Values)
            CompileOptional(Label.get());
        CompileOptional(Item.Statement.get());
    }
    CompileOptional(ElseItem.get());
}

void TCaseStatement::GetStatementsAndExpressions(TStatementChildren& L, bool Recursive)
{
    AddChild(L, Selector.get());
    for (const TCaseItem& Item : Cases) {
        for (const auto& Label : Item.Values)
            AddChild(L, Label.get());
        AddChild(L, Recursive, Item.Statement.get());
    }
    AddChild(L, Recursive, ElseItem.get());
}

// Inline case.

TExCaseStatement::TExCaseStatement(THtScriptParser& AParser) : TScriptStatement(stCase, AParser, nullptr)
{}

void TExCaseStatement::Parse()
{
    const TParseNesting Nesting(*fParser);
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    Selector = ReadCaseSelector();
    while (!Tok.Empty && !IsKeyword(Tok, rtEnd)) {
        const qsizetype Before = Tok.SavePos();
        if (IsKeyword(Tok, rtElse)) {
            Tok.NextNonSpace();
            ElseItem = ReadExpression();
            CheckLabel(Tok, *ElseItem);
            if (!IsKeyword(Tok, rtEnd))
                Tok.RaiseErrorFmt(QStringLiteral("end expected but '%s' found"), {Tok.Token.Name});
            break;
        }
        TExCaseItem Item;
        Item.Value = ReadExpression();
        CheckLabel(Tok, *Item.Value);
        SkipColon(Tok);
        Item.Expression = ReadExpression();
        CheckLabel(Tok, *Item.Expression);
        Cases.push_back(std::move(Item));
        // The separator after the result, whatever it is.
        Tok.NextNonSpace();
        if (Tok.SavePos() == Before)
            Tok.NextNonSpace();
    }
    Require(rtEnd, QStringLiteral("end expected but '%s' found").replace(QStringLiteral("%s"), Tok.Token.Name));
}

void TExCaseStatement::Calc(Variant& Res)
{
    const Variant S = Value(Selector.get());
    for (const TExCaseItem& Item : Cases)
        if (VarEquals(Value(Item.Value.get()), S)) {
            Res = Value(Item.Expression.get());
            return;
        }
    if (ElseItem)
        Res = Value(ElseItem.get());
}

void TExCaseStatement::Compile()
{
    CompileOptional(Selector.get());
    for (const TExCaseItem& Item : Cases) {
        CompileOptional(Item.Value.get());
        CompileOptional(Item.Expression.get());
    }
    CompileOptional(ElseItem.get());
}

void TExCaseStatement::GetStatementsAndExpressions(TStatementChildren& L, bool)
{
    AddChild(L, Selector.get());
    for (const TExCaseItem& Item : Cases) {
        AddChild(L, Item.Value.get());
        AddChild(L, Item.Expression.get());
    }
    AddChild(L, ElseItem.get());
}
