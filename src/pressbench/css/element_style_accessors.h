#pragma once
// Readers of declaration values shared by the computed-style accessors.

#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_token_sequence.h"

#include <QString>

// The value starts with a var() function.
bool StartsWithVar(const TCSSValue& V);
bool StartsWithVar(const TCSSTokenSequence& TS);
// The first family of a font-family list: its words joined by one space.
QString FirstFontFamily(const TCSSTokens& Tokens);
// Index of Side's value (0 top, 1 right, 2 bottom, 3 left) among Count
// values of a one-to-four-value box shorthand.
int BoxSideValueIndex(int Count, int Side);
// The value tokens without white space and comments.
TCSSTokens SignificantTokens(const TCSSTokens& Tokens);
// Side's value among the significant tokens of a one-to-four-value box
// shorthand, read in place; null when it has none.
const TCSSToken* SignificantSideToken(const TCSSTokens& Tokens, int Side);
// A number, percentage or dimension token.
bool IsLengthToken(const TCSSToken& T);
