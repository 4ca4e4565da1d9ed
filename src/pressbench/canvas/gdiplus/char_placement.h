#pragma once
// Glyph placement of the QPainter back-end: the characters of a text are
// shaped (ligatures, kerning, bidirectional order) once per text with an
// unhinted face of a fixed size, and advances come in fractions of the em,
// so they serve every size.

#include <QFont>
#include <QRawFont>
#include <QStringView>

#include <cstdint>
#include <vector>

// The pixel size of placement faces: small enough for the face's glyph
// cache (larger faces load every glyph outline on every call), large enough
// that the shaper's 1/64-pixel positions are fine steps of the em.
constexpr int PlacementPixels = 48;
// Advances are given in 1/PlacementEm of the em: the shaper's own unit, so
// no advance is rounded and the advances of a text's pieces add up to the
// width of the whole text wherever a piece starts.
constexpr int PlacementEm = PlacementPixels * 64;

// Placement buffers reused across calls; they only grow.
struct THtCharPlacement
{
    std::vector<std::int32_t> CharWidths;    // advance of each placed glyph, 1/PlacementEm of the em
    std::vector<std::int32_t> GlyphIndices;  // per input character: its glyph's place in the output, -1 none
    std::vector<quint32> Glyphs;             // glyph indices in visual order
    int GlyphCount = 0;
};

// The shaping font (PlacementPixels, unhinted) and its raw face.
struct THtPlacementFont
{
    QFont Font;
    QRawFont Raw;
};

// Places Text with Font into Placement. Answers the number of glyphs, 0
// when shaping failed (or needed a face other than Font's own), -1 when
// Font has no glyph for one of the characters. EditorMode keeps one glyph
// per character (no ligatures, no kerning).
int PlaceGlyphs(const THtPlacementFont& Font, QStringView Text, bool EditorMode, bool RTL, THtCharPlacement& Placement);

// The advance of Text placed as PlaceGlyphs places it (not in editor
// mode), in 1/PlacementEm of the em: the sum of its advances, without
// building the glyph list, which makes measuring several times faster.
// 1 when placed, 0 and -1 as PlaceGlyphs answers.
int PlacedWidth(const THtPlacementFont& Font, QStringView Text, bool RTL, std::int64_t& Width);
