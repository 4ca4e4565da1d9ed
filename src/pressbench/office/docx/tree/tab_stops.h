#pragma once
// Tab stops of a paragraph as the engine's own tab CSS (tab-stops,
// tab-interval, tab-origin, tab-wrap): from the paragraph's own list, or,
// when the paragraph holds tabs, from its whole definition chain (defaults,
// styles, numbering level, own properties).

#include <QString>

#include <vector>

class TCSSStyleSet;
class THtXMLNode;
class TDOCXPNode;
class TDOCXDocument;

void OwnTabStopsCss(TDOCXPNode* Paragraph, TCSSStyleSet& Set);
// True when it wrote the tab CSS.
bool ChainTabStopsCss(TDOCXPNode* Paragraph, TCSSStyleSet& Set);
bool HasTabContent(const THtXMLNode* Element, int Depth);
// The first paragraph style marked as default; null when none.
THtXMLNode* DocxDefaultParagraphStyle(TDOCXDocument* Doc);
// Style and the styles its "w:basedOn" chain names, at most 24.
std::vector<THtXMLNode*> DocxStyleChain(TDOCXDocument* Doc, THtXMLNode* Style);
void AddOwnTabStop(TDOCXPNode* Paragraph, const QString& Kind, int Position, bool Clear);

// The tab stops a list label may jump to: positions in twips, ascending,
// one per position, with their kinds.
struct TDOCXLabelTabs
{
    std::vector<int> Positions;
    std::vector<QString> Kinds;
};

// "clear" removes the stop at Position; any other kind sets or inserts it.
void SetLabelTabStop(TDOCXLabelTabs& Tabs, const QString& Kind, int Position);
// The stops of one "w:tabs" element (null adds nothing).
void CollectLabelTabs(const THtXMLNode* TabsElement, TDOCXLabelTabs& Tabs);
