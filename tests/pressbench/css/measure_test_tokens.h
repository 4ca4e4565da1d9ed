#pragma once
// Value tokens as a compiled declaration holds them: no white space and no
// comments.

#include "css_test_tokens.h"

inline TCSSTokens CompactTokens(const QString& Text)
{
    TCSSTokens Tokens;
    for (const TCSSToken& T : TokenizeAll(Text))
        if (T.CType != ctSpace && T.CType != ctComment)
            Tokens.append(T);
    return Tokens;
}
