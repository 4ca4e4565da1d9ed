#pragma once
// Shaped text: the glyphs of a string in one font, with the fallback fonts
// that supplied missing characters, after GSUB, advances, kerning and GPOS.
// TOTFFont::LayoutText fills a layout; the shaping steps are members of
// TOTFFont (defined in text_layout.cpp) and of the layout tables.

#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

class THtCanvas;
class TOTFFont;

// One bit per row of the feature-tag table (bit i of byte i div 8).
using TFeatureSet = std::array<quint8, 15>;

// Bit Row of a bit set held in bytes (feature sets and glyph feature masks).
template <std::size_t N>
constexpr bool FeatureSetHas(const std::array<quint8, N>& Set, int Row)
{
    return Set[std::size_t(Row >> 3)] & (1 << (Row & 7));
}
template <std::size_t N>
constexpr void FeatureSetInclude(std::array<quint8, N>& Set, int Row)
{
    Set[std::size_t(Row >> 3)] = quint8(Set[std::size_t(Row >> 3)] | 1 << (Row & 7));
}

// THtLayout::Options bits.
constexpr quint8 LayoutRightToLeft = 1;
constexpr quint8 LayoutKern = 2;
constexpr quint8 LayoutGSUB = 4;
constexpr quint8 LayoutGPOS = 8;

// FallbackKey bit asking for italic forms (feature ital).
constexpr quint16 LayoutItalicKey = 2;

struct THtLayoutGlyph
{
    TOTFFont* Font = nullptr;  // the layout's font or a fallback font; not owned
    quint32 CodePoint = 0;
    quint16 GlyphId = 0;  // 0 = missing
    // Layout units; YOffset runs downward.
    float XOffset = 0;
    float YOffset = 0;
    float Advance = 0;
};

struct THtLayout
{
    TOTFFont* Font = nullptr;  // not owned
    float Size = 0;            // layout units per em
    quint32 Reserved = 0;
    std::vector<THtLayoutGlyph> Glyphs;
    quint8 Options = 0;
    // Bit NN - 1 enables ssNN.
    quint32 StylisticSets = 0;
    TFeatureSet Features{};
    quint16 FallbackKey = 0;
};

// Font units of the layout's font to layout units (Size / units per em);
// it serves every glyph of the layout. 0 without a font.
float LayoutScale(const THtLayout& Layout);

// A font for a character the layout's font lacks, or null; the canvas is
// handed through unchanged.
using TFallbackFontFunc = std::function<TOTFFont*(THtCanvas* Canvas, quint32 CodePoint, quint16 FallbackKey)>;
