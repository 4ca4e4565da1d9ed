#include "statement_support.h"
#include "statements.h"

thread_local int TParseNesting::Depth = 0;

TParseNesting::TParseNesting(THtScriptParser& Parser)
{
    if (Depth >= ScriptNestingLimit) {
        // Raised past the error hook: tolerant mode cannot go on deeper.
        const TScriptTokenizer& Tok = *Parser.Tokenizer();
        throw EHtScriptException(
            CompileTimeMessage(QStringLiteral("Statements nested too deeply"), Tok.Line, Tok.ScriptUnit), &Parser,
            Tok.Token.StartPos, Tok.Line);
    }
    ++Depth;
}

namespace {

template <class T>
std::unique_ptr<TScriptStatement> Parsed(THtScriptParser& Parser, TScriptStatement* Parent)
{
    auto S = std::make_unique<T>(Parser, Parent);
    S->Parse();
    return S;
}

std::unique_ptr<TScriptStatement> ParseBlock(THtScriptParser& Parser, TScriptStatement* Parent)
{
    TScriptTokenizer& Tok = *Parser.Tokenizer();
    Tok.NextNonSpace();
    auto Block = Parsed<TScriptStatementSequence>(Parser, Parent);
    if (!IsKeyword(Tok, rtEnd)) {
        Tok.RaiseErrorFmt(QStringLiteral("end expected but '%s' found"), {Tok.Token.Name});
        return Block;
    }
    Tok.NextNonSpace();
    return Block;
}

std::unique_ptr<TScriptStatement> ParseKeywordStatement(THtScriptParser& Parser, TScriptStatement* Parent)
{
    TScriptTokenizer& Tok = *Parser.Tokenizer();
    switch (Tok.Token.ReservedType) {
    case rtBegin: return ParseBlock(Parser, Parent);
    case rtBreak:
    case rtContinue:
    case rtExit: return Parsed<TFlowControlStatement>(Parser, Parent);
    case rtCase: return Parsed<TCaseStatement>(Parser, Parent);
    case rtFor:
    case rtParallel: return Parsed<TForStatement>(Parser, Parent);
    case rtIf: return Parsed<TIfStatement>(Parser, Parent);
    case rtTry: return Parsed<TTryExceptStatement>(Parser, Parent);
    case rtRaise: return Parsed<TRaiseStatement>(Parser, Parent);
    case rtWhile: return Parsed<TWhileStatement>(Parser, Parent);
    case rtRepeat: return Parsed<TRepeatStatement>(Parser, Parent);
    case rtFunc:
    case rtProc: return Parsed<TAssignStatement>(Parser, Parent);
    case rtConst: Parser.ParseConstSection(); return nullptr;
    case rtEnd: return nullptr;
    default:
        Tok.RaiseErrorFmt(QStringLiteral("Unexpected token %s"), {Tok.Token.Name});
        Tok.NextNonSpace();
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<TScriptStatement> ParseStatement(THtScriptParser& Parser, TScriptStatement* Parent)
{
    const TParseNesting Nesting(Parser);
    TScriptTokenizer& Tok = *Parser.Tokenizer();
    if (Tok.Empty)
        return nullptr;
    switch (Tok.Token.TokenType) {
    case ttReserved: return ParseKeywordStatement(Parser, Parent);
    case ttDelimiter: return nullptr;
    case ttVar:
    case ttFunc: return Parsed<TAssignStatement>(Parser, Parent);
    default:
        Tok.RaiseErrorFmt(QStringLiteral("Unexpected token %s"), {Tok.Token.Name});
        Tok.NextNonSpace();
        return nullptr;
    }
}
