#pragma once
// Token tests and the nesting guard shared by the statement classes and the
// statement reader.

#include "engine.h"
#include "tokenizer.h"

#include <initializer_list>

inline bool IsKeyword(const TScriptTokenizer& Tok, TReservedType Word)
{
    return !Tok.Empty && Tok.Token.TokenType == ttReserved && Tok.Token.ReservedType == Word;
}

inline bool IsKindOf(TScriptTokenType Kind, std::initializer_list<TScriptTokenType> Kinds)
{
    for (const TScriptTokenType K : Kinds)
        if (K == Kind)
            return true;
    return false;
}

// The keywords that end a statement list.
inline bool IsListEnd(const TScriptTokenizer& Tok)
{
    return IsKeyword(Tok, rtEnd) || IsKeyword(Tok, rtExcept) || IsKeyword(Tok, rtFinally) || IsKeyword(Tok, rtUntil);
}

// Statements nest by recursion while they are read; hostile text could
// nest them without end, so reading stops at the engine's nesting limit.
class TParseNesting
{
public:
    explicit TParseNesting(THtScriptParser& Parser);
    ~TParseNesting() { --Depth; }
    TParseNesting(const TParseNesting&) = delete;
    TParseNesting& operator=(const TParseNesting&) = delete;

private:
    static thread_local int Depth;
};
