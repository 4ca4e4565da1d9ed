#pragma once
// Office math (a14:m with m:oMath or m:oMathPara) in presentation text as
// inline HTML: a linear layout of styled spans with sub and sup scripts,
// Cambria as the math font and spacing characters between operator classes.

#include <QString>

class TCSSStyleSet;
class THtXMLNode;
class TMSOShape;

// FontSize gets the first font size the math uses.
void MathToHTML(TMSOShape& Shape, const THtXMLNode* Math, const THtXMLNode* Paragraph, const TCSSStyleSet* RunStyle,
                const TCSSStyleSet* Overrides, QString& FontSize, QString& Html);
// "left", "right" or "center" for a paragraph holding only display math;
// empty otherwise.
QString MathParagraphAlign(const THtXMLNode* Paragraph);
// The spacing class of a character: 0 space, 1 ordinary, 2 binary, 3
// relation, 4 opening, 5 closing, 6 punctuation.
int MathCharClass(char32_t Ch);
