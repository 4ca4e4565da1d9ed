#pragma once
// Line wrapping of a text area that paints its own text: paragraphs cut at
// line feeds and wrapped at blanks, after hyphens and around CJK
// characters, never inside a character cluster; lines keep their tabs
// expanded to multiples of 8 columns.

#include <QString>
#include <QStringList>

#include <functional>

// The width of a piece of text (tabs expanded, trailing blanks removed).
using TTextMeasure = std::function<float(const QString& Piece)>;

// At most MaxLines lines of Text for a box Width wide; without Wrap each
// paragraph gives one line cut at the box edge (plus the next character).
QStringList WrapTextareaText(const QString& Text, int MaxLines, bool Wrap, float Width, const TTextMeasure& Measure);
// Tabs to spaces up to the next multiple of 8 columns.
QString ExpandTabs(const QString& Text);
// "cols" and "rows": leading blanks and one "+" skipped, the digits read;
// Default without digits, for 0 and above 2147483647.
int ParseDimension(const QString& Text, int Default);
