// Text in logical order (bidi override) of THtCanvasDX: shaped without
// reordering and drawn run by run through the text renderer.

#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/text_renderer_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"

#include <vector>

namespace {

// The glyph buffers of one shaped range.
struct TShapedRange
{
    // For each character the index of its first glyph. Three characters whose first two form a
    // ligature give 0, 0, 1.
    std::vector<quint16> Clusters;
    std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> TextProps;
    std::vector<quint16> Glyphs;
    std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> GlyphProps;
    std::vector<float> Advances;
    std::vector<DWRITE_GLYPH_OFFSET> Offsets;
    quint32 GlyphCount = 0;

    // Fills the buffers in two steps, glyphs first and then their placements. The other methods
    // may be used only after it has answered true.
    bool Shape(IDWriteTextAnalyzer& Analyzer, const QChar* Text, quint32 Length, const THtFontDX& Font)
    {
        const DWRITE_SCRIPT_ANALYSIS Script;
        // Room for text that yields more glyphs than characters: 10 characters get 46 places.
        // GetGlyphs fails when that is not enough, and Shape then answers false.
        const quint32 Capacity = 3 * Length + 16;
        Clusters.resize(Length);
        TextProps.resize(Length);
        Glyphs.resize(Capacity);
        GlyphProps.resize(Capacity);
        // The two false arguments mean not sideways and not right to left, so glyphs follow the
        // order of the characters whatever their script. This is what keeps the text in logical
        // order.
        if (!Succeeded(Analyzer.GetGlyphs(Text, Length, *Font.FontFace, false, false, Script, QString(), nullptr, 0,
                                          Capacity, Clusters.data(), TextProps.data(), Glyphs.data(), GlyphProps.data(),
                                          GlyphCount))
            || GlyphCount == 0)
            return false;
        Advances.resize(GlyphCount);
        Offsets.resize(GlyphCount);
        return Succeeded(Analyzer.GetGlyphPlacements(Text, Clusters.data(), TextProps.data(), Length, Glyphs.data(),
                                                     GlyphProps.data(), GlyphCount, *Font.FontFace, Font.Height(),
                                                     false, false, Script, QString(), nullptr, 0, Advances.data(),
                                                     Offsets.data()));
    }

    bool Hidden(quint32 Char) const
    {
        // The bound is tested first, so that a cluster index past the produced glyphs never
        // reaches GlyphProps.
        return Clusters[Char] < GlyphCount && GlyphProps[Clusters[Char]].isZeroWidthSpace;
    }
    // The first glyph after character Char (the glyph count after the last).
    quint32 GlyphEnd(quint32 Char, quint32 Length) const { return Char + 1 < Length ? Clusters[Char + 1] : GlyphCount; }
    // Sums the half-open range From to To; equal bounds give 0.
    float AdvanceSum(quint32 From, quint32 To) const
    {
        float Sum = 0;
        for (quint32 G = From; G < To; ++G)
            Sum += Advances[G];
        return Sum;
    }
};

}  // namespace

// Splits the range at zero-width spaces and draws the pieces between them as separate glyph runs.
// An empty range counts as drawn. A false answer from inside the loop can follow pieces that are
// already on the canvas.
bool THtCanvasDX::DrawShapedRun(const QString& s, const TRectF& R, const THtFontDX& Font, qint32 AFirstChar,
                                qint32 ALength)
{
    TDWTextAnalyzerRef Analyzer;
    if (!Font.FontFace || !Succeeded(DXWriteFactory().CreateTextAnalyzer(Analyzer)) || !Analyzer)
        return false;
    // AFirstChar is 1-based. The range is cut off at the end of the string, so the length is taken
    // from the result and not from ALength.
    const QString Range = s.mid(AFirstChar - 1, ALength);
    const auto Length = quint32(Range.size());
    if (Length == 0)
        return true;
    TShapedRange Shaped;
    if (!Shaped.Shape(*Analyzer, Range.constData(), Length, Font))
        return false;
    float X = SnapToPixelCenter(R.Left);
    const float Y = R.Top + Font.Ascent;
    quint32 Drawn = 0;  // glyphs whose advances X has passed
    quint32 i = 0;
    // With "ab", a zero-width space and "cd", one glyph each, the first pass draws glyphs 0 and 1
    // and sets Drawn to 2. The next run has First 3, so X first gains the advance of glyph 2.
    while (i < Length) {
        if (Shaped.Hidden(i)) {
            ++i;
            continue;
        }
        quint32 k = i + 1;
        while (k < Length && !Shaped.Hidden(k))
            ++k;
        const quint32 First = Shaped.Clusters[i];
        const quint32 Last = Shaped.GlyphEnd(k - 1, Length);
        // Skipped glyphs are not drawn, but their advances still count towards the position.
        X += Shaped.AdvanceSum(Drawn, First);
        // The cluster map must count from the run's own first glyph: entries 3 and 4 with First 3
        // become 0 and 1.
        std::vector<quint16> Clusters(Shaped.Clusters.begin() + i, Shaped.Clusters.begin() + k);
        for (quint16& C : Clusters)
            C = quint16(C - First);
        DWRITE_GLYPH_RUN Run;
        Run.fontFace = Font.FontFace.get();
        Run.fontEmSize = Font.Height();
        Run.glyphCount = Last - First;
        Run.glyphIndices = Shaped.Glyphs.data() + First;
        // Points into Shaped and is no copy, so advances changed through it are seen by the
        // AdvanceSum after the call.
        Run.glyphAdvances = Shaped.Advances.data() + First;
        Run.glyphOffsets = Shaped.Offsets.data() + First;
        DWRITE_GLYPH_RUN_DESCRIPTION Description;
        Description.string = Range.constData() + i;
        Description.stringLength = k - i;
        Description.clusterMap = Clusters.data();
        Description.textPosition = i;
        // The renderer may widen the advances: X moves past the drawn ones.
        if (!Succeeded(
                FTextRenderer->DrawGlyphRun(this, X, Y, DWRITE_MEASURING_MODE::Natural, Run, Description, nullptr)))
            return false;
        X += Shaped.AdvanceSum(First, Last);
        Drawn = Last;
        i = k;
    }
    return true;
}
