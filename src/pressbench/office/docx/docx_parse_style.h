#pragma once
// Run, paragraph and cell property elements ("w:rPr", "w:pPr", "w:tcPr" and
// the same inside styles, defaults and numbering levels) applied to a CSS
// declaration set, so that a chain of them from the most general to the
// most specific gives the effective style.

#include <QString>

class THtXMLNode;
class TCSSStyleSet;
class TDOCXDocument;

// IsPara: the element belongs to a paragraph (no run highlight, and its
// paragraph-mark "w:rPr" is not entered). Document may be null except for
// theme font references.
void DocxParseStyle(const THtXMLNode* PX, TCSSStyleSet& Style, bool IsPara, TDOCXDocument* Document);
// The "font-size" value of a size in half-points ("w:sz", "w:szCs").
QString DocxFontSize(const QString& HalfPoints);
// The sides of a border group; four equal sides collapse into "border".
void DocxBordersToCss(const THtXMLNode* PX, TCSSStyleSet& Style);
// The border shorthand of one border element.
QString DocxBorderValue(const THtXMLNode* Border);
// Text shadow from the "emboss" and "imprint" children of PX.
void ApplyEmbossShadow(const THtXMLNode* PX, TCSSStyleSet& Style);
