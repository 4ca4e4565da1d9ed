#pragma once
// A host document as scripts see it: styled nodes (they answer selector
// queries) parsed from HTML, each with a computed style as after a cascade.

#include "pressbench/css/css_startup.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_startup.h"

#include <QString>

#include <memory>

// Starts the engine units the styled nodes need for the test's lifetime.
class TStyledDocumentUnits
{
public:
    TStyledDocumentUnits()
    {
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        InitCSSEngineUnit();
    }
    ~TStyledDocumentUnits() { DoneCSSEngineUnit(); }
    TStyledDocumentUnits(const TStyledDocumentUnits&) = delete;
    TStyledDocumentUnits& operator=(const TStyledDocumentUnits&) = delete;
};

inline std::unique_ptr<TStyledHTMLNode> StyledDocument(const QString& Html)
{
    auto Doc = std::make_unique<TStyledHTMLNode>();
    Doc->Parse(Html);
    HtWalkSubtree<char>(
        Doc.get(),
        [](THtNode* N, char*, char&) {
            static_cast<TStyledHTMLNode*>(N)->CreateStyle();
            return true;
        },
        [](THtNode*, char&) {});
    return Doc;
}
