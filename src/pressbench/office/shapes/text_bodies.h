#pragma once
// Text bodies of DrawingML shapes: run and paragraph properties as CSS
// (the TMSOShape methods live in text_bodies.cpp), auto-number texts, tab
// stops and the characters of symbol fonts.

#include <QString>

class THtXMLNode;

// The "tab-stops" value of an a:tabLst: "96px center 192px left 288px ".
QString TabStopsCSS(const THtXMLNode* TabLst);
// The label of paragraph N in an a:buAutoNum scheme ("alphaUcParenR",
// "romanLcPeriod", "circleNumDbPlain", ...).
QString AutoNumberText(const QString& Scheme, int N);
// a:latin, a:sym or a:buFont of a symbol font.
bool IsSymbolFont(const THtXMLNode* Font);
bool IsPrivateUseF0(QChar Ch);
// The text with its private-use pieces in the symbol family of Sym.
QString SymbolRunHTML(const QString& Text, const THtXMLNode* Sym);
// Character references of a bullet in a symbol font; NeedsSymbolFont is
// set when one of them has no common fallback glyph.
QString SymbolBulletToHTML(const QString& Text, const QString& Typeface, bool& NeedsSymbolFont);
