#pragma once
// Tab stops of a paragraph as the engine's own tab CSS (tab-stops,
// tab-interval, tab-origin, tab-wrap): from the paragraph's own list, or,
// when the paragraph holds tabs, from its whole definition chain (defaults,
// styles, numbering level, own properties).

#include <QString>

class TCSSStyleSet;
class THtXMLNode;
class TDOCXPNode;

void OwnTabStopsCss(TDOCXPNode* Paragraph, TCSSStyleSet& Set);
// True when it wrote the tab CSS.
bool ChainTabStopsCss(TDOCXPNode* Paragraph, TCSSStyleSet& Set);
bool HasTabContent(const THtXMLNode* Element, int Depth);
void AddOwnTabStop(TDOCXPNode* Paragraph, const QString& Kind, int Position, bool Clear);
