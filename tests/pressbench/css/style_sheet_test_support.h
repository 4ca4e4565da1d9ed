#pragma once
// Shared by the style sheet tests: quoted texts in failure messages, and
// the selector orders a sheet's rules were given.

#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_sheet.h"

#include <QString>

#include <ostream>
#include <vector>

// Readable failure messages for comparisons of texts.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

// The orders of the selectors of every rule, in rule order.
inline std::vector<qint32> Orders(const TCSSStyleSheet& Sheet)
{
    std::vector<qint32> Result;
    for (const TCSSSectionRef& Rule : Sheet.fSections)
        for (const TCSSSelector* S : Rule->Selectors)
            Result.push_back(S->Order);
    return Result;
}
