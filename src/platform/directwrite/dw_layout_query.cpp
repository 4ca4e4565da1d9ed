/*
 * Answers measuring, hit-test and drawing calls for the one-line layout. Each method runs Arrange
 * before it reads a run or a size, so a change made to the layout beforehand is taken in. Hit
 * tests and drawing build horizontal positions the same way: the caller's origin, the alignment
 * offset, the run's X and the span inside the run. Both walk the runs through FVisual, from left
 * to right rather than in text order.
 */
#include "platform/directwrite/dw_layout.h"

HRESULT TDWTextLayout::GetMetrics(DWRITE_TEXT_METRICS& Metrics)
{
    Arrange();
    Metrics = DWRITE_TEXT_METRICS();
    Metrics.left = AlignOffset();
    Metrics.width = FWidth - FTrailing;
    Metrics.widthIncludingTrailingWhitespace = FWidth;
    Metrics.height = FHeight;
    Metrics.layoutWidth = FMaxWidth;
    Metrics.layoutHeight = FMaxHeight;
    Metrics.lineCount = 1;
    // The depth is the highest level plus one: runs of levels 0 and 1 give 2. Without runs the
    // record's default of 1 stays.
    for (const TRun& Run : FRuns)
        Metrics.maxBidiReorderingDepth = qMax<quint32>(Metrics.maxBidiReorderingDepth, Run.Level + 1u);
    return S_OK;
}

HRESULT TDWTextLayout::GetLineMetrics(DWRITE_LINE_METRICS* LineMetrics, quint32 MaxLineCount, quint32& ActualLineCount)
{
    Arrange();
    // Set before the buffer check, so a call with a null buffer still learns the count.
    ActualLineCount = 1;
    if (!LineMetrics || MaxLineCount < 1)
        return E_NOT_SUFFICIENT_BUFFER;
    LineMetrics[0] = DWRITE_LINE_METRICS();
    LineMetrics[0].length = quint32(FText.size());
    LineMetrics[0].trailingWhitespaceLength = FTrailingLength;
    LineMetrics[0].height = FHeight;
    LineMetrics[0].baseline = FBaseline;
    LineMetrics[0].isTrimmed = FTrimmed;
    return S_OK;
}

HRESULT TDWTextLayout::HitTestTextRange(quint32 TextPosition, quint32 TextLength, float OriginX, float OriginY,
                                        DWRITE_HIT_TEST_METRICS* HitTestMetrics, quint32 MaxCount, quint32& ActualCount)
{
    Arrange();
    std::vector<DWRITE_HIT_TEST_METRICS> Found;
    // Summed in 64 bits: position 5 with length 0xFFFFFFFF would wrap to 4 in 32 bits and match
    // nothing, while here it reaches the end of the text.
    const quint64 End = quint64(TextPosition) + TextLength;
    const float X0 = OriginX + AlignOffset();
    for (const int i : FVisual) {
        const TRun& Run = FRuns[size_t(i)];
        // Clips the range to the run. Range 2..7 over a run that starts at 4 with 6 characters
        // gives 4..7, which RunSpan gets as 0..3 since it counts from the run's start.
        const quint64 From = qMax<quint64>(TextPosition, Run.Start);
        const quint64 To = qMin<quint64>(End, Run.Start + Run.Length);
        if (From >= To)
            continue;
        float Left = 0, Width = 0;
        RunSpan(Run, quint32(From - Run.Start), quint32(To - Run.Start), Left, Width);
        DWRITE_HIT_TEST_METRICS M;
        M.textPosition = quint32(From);
        M.length = quint32(To - From);
        M.left = X0 + Run.X + Left;
        M.top = OriginY;
        M.width = Width;
        M.height = FHeight;
        M.bidiLevel = Run.Level;
        // One hidden character is enough: with FVisibleEnd 5, a record over 3..7 counts as
        // trimmed.
        M.isTrimmed = To > FVisibleEnd;
        Found.push_back(M);
    }
    if (Found.empty()) {
        // An empty range or one past the text: the caret at the line's end.
        DWRITE_HIT_TEST_METRICS M;
        M.textPosition = qMin<quint32>(TextPosition, quint32(FText.size()));
        M.left = X0 + FWidth;
        M.top = OriginY;
        M.height = FHeight;
        Found.push_back(M);
    }
    // The needed count goes out even on failure, and no partial result is copied, so a caller can
    // size its buffer and call again.
    ActualCount = quint32(Found.size());
    if (!HitTestMetrics || MaxCount < ActualCount)
        return E_NOT_SUFFICIENT_BUFFER;
    std::copy(Found.begin(), Found.end(), HitTestMetrics);
    return S_OK;
}

HRESULT TDWTextLayout::Draw(void* Context, IDWriteTextRenderer& Renderer, float OriginX, float OriginY)
{
    Arrange();
    const float X0 = OriginX + AlignOffset();
    const float Y = OriginY + FBaseline;
    for (const int i : FVisual) {
        const TRun& Run = FRuns[size_t(i)];
        if (Run.Start >= FVisibleEnd || !Run.Face)
            continue;
        // Cannot wrap below zero, as runs starting at or after FVisibleEnd were skipped above.
        const quint32 Chars = qMin(Run.Length, FVisibleEnd - Run.Start);
        // Glyphs are in logical order, so a cut run draws a prefix that ends before the first
        // glyph of the first hidden character. With a map of 0, 1, 1, 2 and three visible
        // characters, ClusterMap[3] gives 2 glyphs. A whole run has no map entry at its length and
        // takes all its glyphs.
        const size_t GlyphCount = Chars < Run.Length ? Run.ClusterMap[Chars] : Run.Glyphs.size();
        float Left = 0, Width = 0;
        RunSpan(Run, 0, Chars, Left, Width);
        // The renderer may widen advances; it gets a copy each time.
        std::vector<float> Advances(Run.Advances.begin(), Run.Advances.begin() + qsizetype(GlyphCount));
        DWRITE_GLYPH_RUN Glyphs;
        Glyphs.fontFace = Run.Face.get();
        Glyphs.fontEmSize = Run.EmSize;
        Glyphs.glyphCount = quint32(GlyphCount);
        Glyphs.glyphIndices = Run.Glyphs.data();
        Glyphs.glyphAdvances = Advances.data();
        Glyphs.glyphOffsets = Run.Offsets.data();
        Glyphs.bidiLevel = Run.Level;
        DWRITE_GLYPH_RUN_DESCRIPTION Description;
        Description.localeName = Props().Locale;
        // Points into the layout's text without a terminator at the run's end; stringLength is the
        // bound.
        Description.string = FText.constData() + Run.Start;
        Description.stringLength = Chars;
        Description.clusterMap = Run.ClusterMap.data();
        Description.textPosition = Run.Start;
        const TDWDrawingEffect& Effect = FEffects[Run.Props.Effect];
        const float RunLeft = X0 + Run.X + Left;
        // Odd levels are drawn from their right end: left edge 10 and width 30 give origin 40.
        // Underline and strikethrough still start at the left edge.
        const float OriginRun = (Run.Level & 1) ? RunLeft + Width : RunLeft;
        if (GlyphCount > 0) {
            const HRESULT R = Renderer.DrawGlyphRun(Context, OriginRun, Y, DWRITE_MEASURING_MODE::Natural, Glyphs,
                                                    Description, Effect);
            if (!Succeeded(R))
                return R;
        }
        const DWRITE_FONT_METRICS M = Run.Face->GetMetrics();
        const float Scale = Run.EmSize / qMax<float>(1, M.designUnitsPerEm);
        if (Run.Props.Underline) {
            DWRITE_UNDERLINE U;
            U.width = Width;
            U.thickness = M.underlineThickness * Scale;
            // Font positions grow upwards and offsets downwards, hence the sign change: position
            // -200 at 1000 units per em and size 10 becomes 2 below the baseline.
            U.offset = -M.underlinePosition * Scale;
            U.runHeight = FHeight;
            U.localeName = Props().Locale;
            Renderer.DrawUnderline(Context, RunLeft, Y, U, Effect);
        }
        if (Run.Props.Strike) {
            DWRITE_STRIKETHROUGH S;
            S.width = Width;
            S.thickness = M.strikethroughThickness * Scale;
            S.offset = -M.strikethroughPosition * Scale;
            S.localeName = Props().Locale;
            Renderer.DrawStrikethrough(Context, RunLeft, Y, S, Effect);
        }
    }
    // Placed at the line's top, not at the baseline.
    if (FTrimmed && Props().TrimmingSign)
        return Renderer.DrawInlineObject(Context, X0 + FSignX, OriginY, Props().TrimmingSign, false, false, nullptr);
    return S_OK;
}
