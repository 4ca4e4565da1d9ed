#pragma once
// Page sections ("doc-section") and the choice of running headers and
// footers. A section carries its page size, its page numbering and, through
// "header" and "footer" children whose "ref" names a running element, the
// header and footer of its pages. Sections take effect on the page after the
// one on which they are painted.

#include "pressbench/layout/element.h"

class TPageBreakElement : public TElement
{
    HT_NODE_CLASS(TPageBreakElement)

public:
    TPageBreakElement() = default;
    // The current section and the links of other sections drop this one.
    ~TPageBreakElement() override;
    TPageBreakElement(const TPageBreakElement&) = delete;
    TPageBreakElement& operator=(const TPageBreakElement&) = delete;

    // The section draws nothing itself: reaching it in the paint pass makes
    // it the current section of the following pages.
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;

    // The running element of the current page, or nil.
    TElement* Header();
    TElement* Footer();
    // HasPageNumber and PageNumberOffset from "page-number" and "page-side".
    void ReadPageNumbering();
    // Whether the header or footer child Block applies to the current page
    // of a section beginning on FirstPage.
    bool RunningBlockOnPage(const TElement* Block, qint32 AFirstPage) const;
    // The section this one continues (its NextSectionLink).
    TPageBreakElement* NextSection() const { return NextSectionLink; }
    // Start's chain of links holds E (at most 100000 steps).
    static bool SectionChainHas(const TPageBreakElement* Start, const TPageBreakElement* E);

    TPageBreakElement* NextSectionLink = nullptr;  // not owned
    bool RestartNumbering = false;
    bool HasPageNumber = false;
    qint32 PageNumberOffset = 0;
    qint32 FirstPage = 0;

private:
    // The header or footer for the current page, following the links.
    TElement* RunningChild(QStringView ATag);
};
