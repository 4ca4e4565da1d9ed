#pragma once
// Text output and placement of the device-context layer over the text
// stack: glyph indices with missing marks, character placement (HarfBuzz
// shaping with ligatures and kerning, FriBidi reordering), glyph output
// with explicit advances, and DrawText, which finds faces for the
// characters the selected font lacks through fontconfig. Glyphs are drawn
// as outlines in the text colour under the DC's world transform.

#include "platform/gdi/gdi_types.h"

#include <QString>
#include <QtGlobal>

enum : quint32
{
    GGI_MARK_NONEXISTING_GLYPHS = 0x0001,
    GCP_REORDER = 0x0002,
    GCP_USEKERNING = 0x0008,
    GCP_LIGATE = 0x0020,
    GCP_NUMERICSLOCAL = 0x00400000,
    GCP_NUMERICOVERRIDE = 0x01000000,
    ETO_OPAQUE = 0x0002,
    ETO_CLIPPED = 0x0004,
    ETO_GLYPH_INDEX = 0x0010,
    ETO_RTLREADING = 0x0080,
    TA_RTLREADING = 0x0100,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
    DT_RTLREADING = 0x20000
};

// The glyph a missing character gets under GGI_MARK_NONEXISTING_GLYPHS.
constexpr quint16 MissingGlyph = 0xFFFF;

// Caller-owned result arrays: lpOrder holds one entry per character,
// lpDx and lpGlyphs nGlyphs entries (their capacity on input, the glyphs
// placed on output).
struct GCP_RESULTSW
{
    quint32 lStructSize = 36;
    quint32* lpOrder = nullptr;
    qint32* lpDx = nullptr;
    quint16* lpGlyphs = nullptr;
    quint32 nGlyphs = 0;
};

// One glyph per UTF-16 unit (a surrogate unit has none); answers the count
// or GDI_ERROR.
quint32 GetGlyphIndicesW(HDC DC, const QString& Text, quint16* Glyphs, quint32 Flags);
// Glyphs of the text in visual order with integer advances, and for each
// character the place of its first glyph. Answers the extent (width in the
// low 16 bits, height in the high ones), 0 on failure (no face, no
// glyphs, too few result entries).
quint32 GetCharacterPlacementW(HDC DC, const QString& Text, int MaxExtent, GCP_RESULTSW& Results, quint32 Flags);
// Glyph output (ETO_GLYPH_INDEX): Count glyphs from (X, Y) placed by the
// DC's text alignment, each advanced by Dx (the glyph's own advance when
// Dx is null). Without ETO_GLYPH_INDEX Glyphs holds Count UTF-16 units,
// drawn unshaped in the font or the face that has a character. ETO_OPAQUE fills Rect with the background colour first,
// ETO_CLIPPED clips to it.
bool ExtTextOutW(HDC DC, qint32 X, qint32 Y, quint32 Options, const RECT* Rect, const quint16* Glyphs, quint32 Count,
                 const qint32* Dx);
// One line of text into R (DT_SINGLELINE), shaped run by run with the
// selected font or, for characters it lacks, the face fontconfig proposes.
// DT_CALCRECT sets R's right and bottom instead of drawing. Answers the
// line height, 0 on failure.
int DrawTextW(HDC DC, const QString& Text, RECT& R, quint32 Format);
