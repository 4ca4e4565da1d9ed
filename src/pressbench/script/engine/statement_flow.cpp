#include "engine.h"
#include "statement_support.h"
#include "statements.h"

// break, continue, exit.

TFlowControlStatement::TFlowControlStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stSequence, AParser, AParent)
{}

void TFlowControlStatement::Parse()
{
    TScriptTokenizer& Tok = *fParser->Tokenizer();
    NoteStart();
    THtCodeLineMark Mark = clmExit;
    switch (Tok.Token.ReservedType) {
    case rtBreak: Kind = erBreak, Mark = clmBreak; break;
    case rtContinue: Kind = erContinue, Mark = clmContinue; break;
    case rtExit: Kind = erExit; break;
    default: Tok.RaiseError(QStringLiteral("break/continue/exit expected")); return;
    }
    const int Line = Tok.Line;
    Tok.NextNonSpace();
    if (Kind == erExit && !Tok.Empty && Tok.Token.TokenType == ttBracket)
        ExitExp = ReadExpression();
    EndPos = Tok.Token.EndPos;
    if (THtScriptUnit* Lines = fParser->CodeLineUnit())
        Lines->MarkLine(Line, Mark);
}

TScriptExitResult TFlowControlStatement::Run()
{
    if (!ExitExp)
        return Kind;
    TExVariable* Result = fParser->FindVariable(QStringLiteral("result"), false);
    if (!Result)
        throw EHtScriptException(QStringLiteral("No Result variable found for exit()"));
    Result->SetValue(Value(ExitExp.get()));
    return erExit;
}

void TFlowControlStatement::Compile()
{
    CompileOptional(ExitExp.get());
    if (Kind != erBreak && Kind != erContinue)
        return;
    for (const TScriptStatement* P = Parent(); P; P = P->Parent())
        if (dynamic_cast<const TLoopStatement*>(P))
            return;
    const QString Msg = QStringLiteral("BREAK/CONTINUE should be used inside loop only");
    THtScriptUnit* Unit = fParser->CurrentUnit();
    if (fParser->TolerantMode && Unit) {
        Unit->AddWarning(Msg, Line, StartPos, EndPos, swtError);
        return;
    }
    throw EHtScriptException(CompileTimeMessage(Msg, Line, Unit ? Unit->ScriptUnitName() : QString()), fParser,
                             StartPos, Line);
}

void TFlowControlStatement::GetStatementsAndExpressions(TStatementChildren& L, bool)
{
    AddChild(L, ExitExp.get());
}

// raise.

TRaiseStatement::TRaiseStatement(THtScriptParser& AParser, TScriptStatement* AParent)
    : TScriptStatement(stRaise, AParser, AParent)
{}

void TRaiseStatement::Parse()
{
    NoteStart();
    fParser->Tokenizer()->NextNonSpace();
    Ex = ReadExpression();
}

TScriptExitResult TRaiseStatement::Run()
{
    if (!Ex || Ex->Empty())
        return erRaise;
    throw EHtScriptRaise(VariantToObject(Ex->Calc()));
}

void TRaiseStatement::Compile()
{
    CompileOptional(Ex.get());
}

void TRaiseStatement::GetStatementsAndExpressions(TStatementChildren& L, bool)
{
    AddChild(L, Ex.get());
}
