#pragma once
// Helpers shared by the program parser (parser.cpp) and the declaration
// reader (declarations.cpp).

#include "engine.h"
#include "tokenizer.h"

#include <QString>

#include <cstdint>
#include <memory>

constexpr std::uint32_t TokenKinds(auto... T)
{
    return (TokenTypeBit(T) | ...);
}

// Units may name further units in their `uses` clauses; a chain of units
// read one inside the other stops at this depth.
constexpr int MaxUnitNesting = 64;

// Puts a temporary tokenizer over Text in place of the engine's current
// one and restores the previous tokenizer when it goes out of scope. The
// temporary tokenizer has no error hook, so its errors always raise.
class TTokenizerSwap
{
public:
    TTokenizerSwap(THtScriptParser& AEngine, const QString& Text, const QString& UnitName);
    ~TTokenizerSwap();
    TTokenizerSwap(const TTokenizerSwap&) = delete;
    TTokenizerSwap& operator=(const TTokenizerSwap&) = delete;

private:
    THtScriptParser& Engine;
    std::unique_ptr<TScriptTokenizer> Saved;
};

// The current token is the delimiter or symbol Text.
inline bool TokenIs(const TScriptTokenizer& Tok, TScriptTokenType Type, QStringView Text = {})
{
    return !Tok.Empty && Tok.Token.TokenType == Type && (Text.isEmpty() || Tok.Token.Name == Text);
}

inline bool WordIs(const TScriptTokenizer& Tok, TReservedType Word)
{
    return !Tok.Empty && Tok.Token.TokenType == ttReserved && Tok.Token.ReservedType == Word;
}
