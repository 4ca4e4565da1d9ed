#pragma once
// Shaping with HarfBuzz: one run of UTF-16 text in one face and direction
// to glyphs with advances, offsets and clusters, with explicit OpenType
// features (HarfBuzz's defaults apply to the tags not given).

#include "platform/text/stack/text_face.h"

#include <QChar>
#include <QtGlobal>

#include <vector>

// An OpenType tag from four characters, the first in the highest byte
// (HarfBuzz's order).
constexpr quint32 TextTag(char A, char B, char C, char D)
{
    return (quint32(quint8(A)) << 24) | (quint32(quint8(B)) << 16) | (quint32(quint8(C)) << 8) | quint32(quint8(D));
}

struct TTextFeature
{
    quint32 Tag = 0;  // TextTag order
    quint32 Value = 1;
    // Range in UTF-16 units of the shaped text; the whole text by default.
    quint32 Start = 0;
    quint32 End = 0xFFFFFFFFu;
};

struct TShapedGlyph
{
    quint32 Glyph = 0;
    // UTF-16 index of the glyph's cluster in the shaped text.
    quint32 Cluster = 0;
    // Pixels at the shaping size.
    float Advance = 0;
    float OffsetX = 0;
    float OffsetY = 0;  // y up, as HarfBuzz
};

// Texts longer than this are shaped in no more than this many units.
constexpr int MaxShapeLength = 1 << 20;

// Glyphs in visual order (right-to-left runs come reversed, as HarfBuzz
// gives them). Script and language are guessed from the text.
std::vector<TShapedGlyph> ShapeText(const TTextFace& Face, float EmSize, const QChar* Text, int Length,
                                    bool RightToLeft, const std::vector<TTextFeature>& Features);
