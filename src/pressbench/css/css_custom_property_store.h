#pragma once
// Custom-property declarations ("--" names) as a style sheet keeps them: one
// record per declaration with the rule it stands in, chained from newest to
// oldest per name. The stores themselves are fields of TCSSStyleSheet; their
// operations are defined with this unit.

#include "pressbench/css/css_tokenizer.h"

#include <QString>

class TCSSSection;

class TCSSVariable
{
public:
    TCSSVariable(const QString& AName, const TCSSTokens& ATokens, TCSSSection* ASection)
        : Name(AName), Tokens(ATokens), Section(ASection)
    {}

    QString Name;  // without the two leading hyphens
    TCSSTokens Tokens;
    // The rule the declaration stands in; null applies wherever the sheet
    // applies. Not owned: the sheet keeps such a rule alive.
    TCSSSection* Section = nullptr;
    TCSSVariable* Next = nullptr;  // the older declaration of the name; not owned
};

// Ignoring white space, a single identifier "initial" gives 1; "inherit",
// "unset", "revert" or "revert-layer" give 2; anything else 0.
int CSSWideKind(const TCSSTokens& Tokens);
