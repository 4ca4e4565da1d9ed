#pragma once
// WordprocessingML measures and values turned into CSS text: twips and
// points, line spacing, colours, borders, widths and highlight names.

#include <QString>

#include <cmath>

class THtXMLNode;

// Twips; a text ending in "pt" is that many points, rounded, × 20; 0 for
// anything else that is not an integer.
int ParseTwipsOrPt(const QString& Text);
// ParseTwipsOrPt(Text) / Divisor with at most one decimal; negatives become
// 0 unless AllowNegative.
QString TwipsToCssMeasure(const QString& Text, double Divisor, bool AllowNegative);
// The "w:sz" of a drawn border (eighths of a point) as CSS points: Word
// draws a border of no or zero width at its thinnest, a quarter point.
QString DocxBorderWidthCss(const QString& Size);
// "w:val" of Element as a CSS colour; "auto" is black.
QString DocxColorValue(const THtXMLNode* Element);
// A "w:line" value as points ("12pt"); empty when it gives nothing.
QString DocxLineSpacingToCss(const QString& Text);
// "w:w" and "w:type" of Node as a CSS width; empty for auto.
QString DocxWidthToCss(const THtXMLNode* Node);
// The ARGB colour of a highlight name, else ParseColor of it.
quint32 DocxHighlightColor(const QString& Name);
// The "w:val" toggle rule: on unless "0", "none", "false" or "off".
bool DocxToggleOn(const THtXMLNode* Element);
// The CSS side ("top", "left", "bottom", "right") of a border or margin
// element, "w:start" and "w:end" as left and right; empty for other tags.
QString DocxSideName(const QString& Tag);
// Twips to whole pixels at 96 dpi.
inline int TwipsToPixels(int Twips)
{
    return int(std::lround(Twips / 15.0));
}
