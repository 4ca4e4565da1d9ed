#pragma once
// The text element of a laid-out test document by the id of its parent.

#include "pressbench/layout/text_element.h"
#include "style_test_document.h"

#include <stdexcept>

// The first text child of #Id; throws when there is none.
inline TTextElement& TextOf(THtDocument& Doc, const QString& Id)
{
    TElement& E = ById(Doc, Id);
    for (int i = 0; i < E.Count(); ++i)
        if (auto* T = dynamic_cast<TTextElement*>(E.ChildElement(i)))
            return *T;
    throw std::runtime_error("no text in #" + Id.toStdString());
}
