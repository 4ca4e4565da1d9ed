#pragma once
// Text of the GDI canvas: the preparation every measured or drawn range
// goes through (invisible characters out, no-break spaces as spaces,
// control characters as missing glyphs, visible variation selectors out)
// and the placement of a prepared run in a font's own DC. Fonts are
// realised at an em of 1000 pixels; widths scale by the font's height /
// 1000 afterwards.

#include "platform/gdi/gdi_types.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// A prepared range: the text and, for each of its characters, the index in
// the range it came from.
struct TGdiPreparedText
{
    QString Text;
    std::vector<int> Source;
};
// Length of a visible variation selector at i (U+FE00..U+FE0F, or
// U+E0100..U+E01EF as a surrogate pair), 0 when none starts there.
int SelectorLength(const QString& S, qsizetype i);
// The length of the character at i (2 for a whole surrogate pair).
qsizetype CharLength(const QString& S, qsizetype i);
// Drops the runs of selectors that make their characters wider in the
// font of FontDC (the extent of the characters around them grows).
void DropVisibleSelectors(TGdiPreparedText& P, HDC FontDC);

// Measuring also turns CR and LF into spaces and other control characters
// into U+FFFF, so that they measure as missing glyphs. FontDC carries the
// font whose extents decide whether a variation selector shows.
TGdiPreparedText PrepareGdiText(const QString& Range, bool Measuring, HDC FontDC);

// Glyphs of a run in visual order with their advances (font units), and
// for each character the place of its first glyph.
struct TGdiPlacement
{
    std::vector<quint32> Order;
    std::vector<qint32> Dx;
    std::vector<quint16> Glyphs;
};
// -1 when the font lacks a glyph of the text, 0 when placement failed,
// else the placement's extent. EditorMode keeps one glyph per character.
qint64 PlaceGdiText(HDC FontDC, const QString& Text, bool EditorMode, bool RTL, TGdiPlacement& P);

// Round((n + k)·s) − Round(n·s) added to the advance of each cluster's last
// glyph (right to left: to the glyph before the cluster, or for the first
// cluster to Leading) for a cluster of k characters after n: letter
// spacing s (font units) spread over a placed run.
void SpreadLetterSpacing(TGdiPlacement& P, double Spacing, bool RTL, qint32& Leading);

// Draws Text at (X, Y) on DC in the face selected in both DCs: placed
// glyphs up to the first glyph 0 with spread spacing when placement yields
// every glyph, else DrawText (DT_RTLREADING for RTL). Answers the advance.
qint32 DrawGdiPiece(HDC DC, HDC FontDC, const QString& Text, bool EditorMode, bool RTL, double Spacing, qint32 X,
                    qint32 Y, quint32 Format);
