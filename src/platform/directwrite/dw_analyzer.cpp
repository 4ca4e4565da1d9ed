/*
 * Implements the DirectWrite text analyzer on top of ShapeText. Callers run GetGlyphs first and
 * pass its glyphs to GetGlyphPlacements with the same text, face, direction and features. Nothing
 * is kept between the two calls: the second shapes the text again at the real em size and checks
 * that the glyphs agree. The script analysis and the string argument do not affect the result.
 */
#include "platform/directwrite/dw_analyzer.h"

#include "platform/text/stack/text_shape.h"

#include <QtEndian>

namespace {

// Characters whose glyphs take no room and draw nothing.
bool IsZeroWidth(QChar C)
{
    return C.unicode() == 0x200B || C.category() == QChar::Other_Format || C.category() == QChar::Other_Control;
}

std::vector<TShapedGlyph> ShapeLogical(const QChar* Text, quint32 Length, const IDWriteFontFace& Face, float EmSize,
                                       bool Rtl, const DWRITE_FONT_FEATURE* Features, quint32 FeatureCount)
{
    std::vector<TTextFeature> HbFeatures;
    // DirectWrite keeps a tag's first letter in the lowest byte, so the bytes are swapped: "liga"
    // goes from 0x6167696C to 0x6C696761.
    for (quint32 i = 0; Features && i < FeatureCount; ++i)
        HbFeatures.push_back({qbswap(Features[i].nameTag), Features[i].parameter});
    std::vector<TShapedGlyph> Glyphs = ShapeText(*Face.TextFace(), EmSize, Text, int(Length), Rtl, HbFeatures);
    // Right-to-left glyphs are turned round so that they follow the order of the text.
    if (Rtl)
        std::reverse(Glyphs.begin(), Glyphs.end());
    return Glyphs;
}

class TDWTextAnalyzer : public IDWriteTextAnalyzer
{
public:
    HRESULT GetGlyphs(const QChar* Text, quint32 TextLength, const IDWriteFontFace& FontFace, bool IsSideways,
                      bool IsRightToLeft, const DWRITE_SCRIPT_ANALYSIS&, const QString&,
                      const DWRITE_FONT_FEATURE* Features, quint32 FeatureCount, quint32 MaxGlyphCount,
                      quint16* ClusterMap, DWRITE_SHAPING_TEXT_PROPERTIES* TextProps, quint16* GlyphIndices,
                      DWRITE_SHAPING_GLYPH_PROPERTIES* GlyphProps, quint32& ActualGlyphCount) override
    {
        ActualGlyphCount = 0;
        if (!Text || TextLength == 0 || TextLength > quint32(MaxShapeLength) || IsSideways)
            return E_INVALIDARG;
        const std::vector<TShapedGlyph> Glyphs =
            ShapeLogical(Text, TextLength, FontFace, float(FontFace.GetMetrics().designUnitsPerEm), IsRightToLeft,
                         Features, FeatureCount);
        // Set before the capacity check, so that a caller whose buffer is too small learns the
        // size to retry with. Beyond 0xFFFF glyphs a larger buffer does not help, as cluster map
        // entries have 16 bits.
        ActualGlyphCount = quint32(Glyphs.size());
        if (Glyphs.size() > MaxGlyphCount || Glyphs.size() > 0xFFFF)
            return E_NOT_SUFFICIENT_BUFFER;
        std::vector<bool> Seen(TextLength, false);
        for (size_t g = 0; g < Glyphs.size(); ++g) {
            const quint32 Cluster = qMin(Glyphs[g].Cluster, TextLength - 1);
            GlyphIndices[g] = quint16(Glyphs[g].Glyph);
            GlyphProps[g] = DWRITE_SHAPING_GLYPH_PROPERTIES();
            // The first glyph met for a cluster starts it and is the one that the cluster map
            // records.
            GlyphProps[g].isClusterStart = !Seen[Cluster];
            GlyphProps[g].isZeroWidthSpace = IsZeroWidth(Text[Cluster]);
            if (!Seen[Cluster])
                ClusterMap[Cluster] = quint16(g);
            Seen[Cluster] = true;
        }
        // Characters that start no cluster take the entry of the one before, which needs ascending
        // order. Three characters with glyph 0 at cluster 0 and glyph 1 at cluster 2 give 0, 0, 1.
        for (quint32 c = 0; c < TextLength; ++c) {
            if (!Seen[c])
                ClusterMap[c] = c > 0 ? ClusterMap[c - 1] : 0;
            TextProps[c].isShapedAlone = false;
        }
        return S_OK;
    }

    HRESULT GetGlyphPlacements(const QChar* Text, const quint16*, const DWRITE_SHAPING_TEXT_PROPERTIES*,
                               quint32 TextLength, const quint16* GlyphIndices, const DWRITE_SHAPING_GLYPH_PROPERTIES*,
                               quint32 GlyphCount, const IDWriteFontFace& FontFace, float EmSize, bool IsSideways,
                               bool IsRightToLeft, const DWRITE_SCRIPT_ANALYSIS&, const QString&,
                               const DWRITE_FONT_FEATURE* Features, quint32 FeatureCount, float* GlyphAdvances,
                               DWRITE_GLYPH_OFFSET* GlyphOffsets) override
    {
        if (!Text || TextLength == 0 || TextLength > quint32(MaxShapeLength) || IsSideways || !(EmSize > 0))
            return E_INVALIDARG;
        const std::vector<TShapedGlyph> Glyphs =
            ShapeLogical(Text, TextLength, FontFace, EmSize, IsRightToLeft, Features, FeatureCount);
        // The glyphs must be the ones GetGlyphs gave for the same text.
        if (Glyphs.size() != GlyphCount)
            return E_INVALIDARG;
        for (size_t g = 0; g < Glyphs.size(); ++g) {
            // Earlier entries are already written when a mismatch turns up, so the outputs count
            // only with S_OK.
            if (Glyphs[g].Glyph != GlyphIndices[g])
                return E_INVALIDARG;
            GlyphAdvances[g] = Glyphs[g].Advance;
            // DirectWrite measures the advance offset along the reading direction, so a shift of 2
            // to the right becomes -2 in right-to-left text.
            GlyphOffsets[g] = {IsRightToLeft ? -Glyphs[g].OffsetX : Glyphs[g].OffsetX, Glyphs[g].OffsetY};
        }
        return S_OK;
    }
};

}  // namespace

TDWTextAnalyzerRef DWMakeTextAnalyzer()
{
    return std::make_shared<TDWTextAnalyzer>();
}
