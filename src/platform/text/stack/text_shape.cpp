/*
 * Shapes one run of UTF-16 text: the characters go into a HarfBuzz buffer, the face's font shapes
 * them, and the glyphs are copied out scaled from font units to pixels. The buffer lives only for
 * the call, while the font is borrowed from the face, so nothing here frees it.
 */
#include "platform/text/stack/text_shape.h"

#include <hb.h>

#include <memory>

namespace {

struct TBufferFree
{
    void operator()(hb_buffer_t* B) const { hb_buffer_destroy(B); }
};

}  // namespace

std::vector<TShapedGlyph> ShapeText(const TTextFace& Face, float EmSize, const QChar* Text, int Length,
                                    bool RightToLeft, const std::vector<TTextFeature>& Features)
{
    std::vector<TShapedGlyph> Glyphs;
    if (!Text || Length <= 0)
        return Glyphs;
    // The rest of a longer text is dropped, so its clusters never pass 1048575.
    Length = qMin(Length, MaxShapeLength);
    const std::unique_ptr<hb_buffer_t, TBufferFree> Buffer(hb_buffer_create());
    hb_buffer_add_utf16(Buffer.get(), reinterpret_cast<const uint16_t*>(Text), Length, 0, Length);
    hb_buffer_guess_segment_properties(Buffer.get());
    // The caller's direction replaces the guessed one; script and language stay as guessed.
    hb_buffer_set_direction(Buffer.get(), RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    std::vector<hb_feature_t> HbFeatures;
    HbFeatures.reserve(Features.size());
    for (const TTextFeature& F : Features)
        HbFeatures.push_back({F.Tag, F.Value, F.Start, F.End});
    auto* Font = static_cast<hb_font_t*>(Face.HbFont());
    hb_shape(Font, Buffer.get(), HbFeatures.data(), unsigned(HbFeatures.size()));
    unsigned Count = 0;
    const hb_glyph_info_t* Info = hb_buffer_get_glyph_infos(Buffer.get(), &Count);
    const hb_glyph_position_t* Pos = hb_buffer_get_glyph_positions(Buffer.get(), &Count);
    // The font is at its design scale: positions are in font units.
    const float Scale = EmSize / float(Face.Metrics().UnitsPerEm);
    Glyphs.resize(Count);
    // At EmSize 16 and 1024 units per em Scale is 1/64, so an advance of 512 becomes 8 pixels.
    for (unsigned i = 0; i < Count; ++i)
        Glyphs[i] = {Info[i].codepoint, Info[i].cluster, Pos[i].x_advance * Scale, Pos[i].x_offset * Scale,
                     Pos[i].y_offset * Scale};
    return Glyphs;
}
