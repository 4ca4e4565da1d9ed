#pragma once
// Selector queries over a subtree: the rule read from "<query>{}" and the
// document-order walk that tests its selectors on each descendant.

#include "pressbench/dom/node_model.h"

#include <QString>

#include <functional>
#include <memory>

class TCSSSection;
class TStyledHTMLNode;

class TJQueryProcessor
{
public:
    explicit TJQueryProcessor(const QString& Query);
    ~TJQueryProcessor();
    TJQueryProcessor(const TJQueryProcessor&) = delete;
    TJQueryProcessor& operator=(const TJQueryProcessor&) = delete;

    // Calls Found for each descendant of Root (not Root itself) that one of
    // the selectors matches, in document order, until it answers False.
    // SkipUnstyled passes over nodes that have no computed style.
    void Walk(TStyledHTMLNode& Root, bool SkipUnstyled, const std::function<bool(TStyledHTMLNode&)>& Found) const;

    std::unique_ptr<TCSSSection> Section;  // null when the query has no rule
};
