#pragma once
// Token lists for the CSS tests: every token of a text, as the scanner
// gives them, and the hash colours cached the way compilation does.

#include "pressbench/css/css_tokenizer.h"
#include "pressbench/dom/colour_text.h"

#include <QString>

inline TCSSTokens TokenizeAll(const QString& Text)
{
    TCSSTokenizer Tokenizer(Text, true);
    TCSSTokens Tokens;
    for (;;) {
        const bool More = Tokenizer.NextToken();
        if (Tokenizer.Eof)
            break;
        Tokens.append(Tokenizer.Token);
        if (!More)
            break;
    }
    return Tokens;
}

inline TCSSTokens ValueTokens(const QString& Text)
{
    TCSSTokens Tokens = TokenizeAll(Text);
    for (TCSSToken& T : Tokens)
        if (T.CType == ctHash && T.Color == 0) {
            const quint32 Color = ParseColor(u'#' + T.Name);
            if (Color != HtInvalidColor)
                T.Color = Color;
        }
    return Tokens;
}
