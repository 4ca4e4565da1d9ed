#pragma once
// Readers of the border and outline shorthands ("1px solid red"): a side's
// line style, width and colour taken from the value tokens.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/measure.h"

#include <QString>

// The line-style keyword Word (ASCII case ignored).
bool FindLineStyle(const QString& Word, int& Style);
// The first line-style keyword of a shorthand; lsNone without one.
TLineStyle ShorthandLineStyle(const TCSSTokens& Tokens);
// The width of a shorthand: "none" and no width leave Width unset (False);
// thin, medium and thick are 1, 3 and 5 px.
bool ShorthandWidth(const TCSSTokens& Tokens, TMeasure& Width);
// The colour of a shorthand: the first identifier that is no line style and
// reads as a colour, or the first hash or colour function.
bool ShorthandColor(const TCSSTokens& Tokens, quint32& Colour);
