/*
 * Checks text layout and glyph shaping against numbers worked out from the metrics of a private
 * test font. The fixture makes a factory and a collection of that font; tests then set ranges or
 * options on a layout and read the result through metrics, hit tests or a renderer that records
 * what is drawn. Options come before the Draw or metrics call that they should change. Tests of
 * bold, ligatures and right-to-left text look up DejaVu Sans among the system fonts instead.
 */
#include "dw_test_support.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <thread>

namespace {

class DWriteLayout : public ::testing::Test
{
protected:
    // Must stay declared before Private: members are initialised in declaration order, and
    // Private's initialiser dereferences Factory.
    TDWFactoryRef Factory = DWriteCreateFactory();
    TDWFontCollectionRef Private = TestCollection(*Factory, {PrivateFontBytes()});

    // At size 100 the font's 1000 units per em make A 60 wide, B 70 and a space 25; the expected
    // numbers add these up. The default MaxWidth leaves short texts on one line.
    TDWTextLayoutRef Layout(const QString& Text, float MaxWidth = 1e6f)
    {
        return MakeLayout(*Factory, Text, "Axtest Private", 100, Private, MaxWidth);
    }
};

TEST_F(DWriteLayout, MeasuresWidthsAndLineMetrics)
{
    struct TCase
    {
        const char* Text;
        float Width, WithTrailing;
    };
    // Width leaves out trailing spaces and WithTrailing counts them: A with two spaces is 60, or
    // 60 + 2 * 25 = 110. The empty text still has one line.
    const TCase Cases[] = {{"AB", 130, 130}, {"A  ", 60, 110}, {"", 0, 0}, {"  ", 0, 50}};
    for (const TCase& C : Cases) {
        DWRITE_TEXT_METRICS M;
        ASSERT_EQ(Layout(C.Text)->GetMetrics(M), S_OK);
        EXPECT_FLOAT_EQ(M.width, C.Width) << C.Text;
        EXPECT_FLOAT_EQ(M.widthIncludingTrailingWhitespace, C.WithTrailing) << C.Text;
        EXPECT_EQ(M.lineCount, 1u);
    }
    DWRITE_LINE_METRICS Line[1];
    quint32 Count = 0;
    ASSERT_EQ(Layout("A ")->GetLineMetrics(Line, 1, Count), S_OK);
    EXPECT_FLOAT_EQ(Line[0].baseline, 80);
    EXPECT_FLOAT_EQ(Line[0].height, 100);
    EXPECT_EQ(Line[0].trailingWhitespaceLength, 1u);
    // With no room for the line the call fails but still sets Count to the number needed, so a
    // caller can size its array.
    EXPECT_EQ(Layout("A")->GetLineMetrics(nullptr, 0, Count), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(Count, 1u);
}

TEST_F(DWriteLayout, UniformSpacingPlacesTheBaseline)
{
    const TDWTextLayoutRef L = Layout("AB");
    // The given baseline replaces the font's ascent: the run lands at 20 + 30 = 50, where the
    // ascent of 80 would put it at 100.
    L->SetLineSpacing(DWRITE_LINE_SPACING_METHOD::Uniform, 0, 30);
    TRecordingRenderer R;
    L->Draw(nullptr, R, 10, 20);
    ASSERT_EQ(R.Runs.size(), 1u);
    EXPECT_FLOAT_EQ(R.Runs[0].X, 10);
    EXPECT_FLOAT_EQ(R.Runs[0].Y, 50);
}

TEST_F(DWriteLayout, HitTestsRangesFromTheOrigin)
{
    DWRITE_HIT_TEST_METRICS M[2];
    quint32 Count = 0;
    // Start 1 and length 2 cover the second A and the B, so left is the origin 5 plus 60 and the
    // width is 60 + 70.
    ASSERT_EQ(Layout("AAB")->HitTestTextRange(1, 2, 5, 7, M, 2, Count), S_OK);
    ASSERT_EQ(Count, 1u);
    EXPECT_FLOAT_EQ(M[0].left, 65);
    EXPECT_FLOAT_EQ(M[0].width, 130);
    EXPECT_FLOAT_EQ(M[0].top, 7);
    EXPECT_FLOAT_EQ(M[0].height, 100);
}

TEST_F(DWriteLayout, AlignsWithinTheMaximumWidth)
{
    struct TCase
    {
        DWRITE_TEXT_ALIGNMENT Align;
        DWRITE_READING_DIRECTION Direction;
        float Left;
    };
    // The text takes 130 of 500, so 370 is free: Trailing shifts by all of it, Center by half.
    // Leading follows the reading direction, hence 370 for right to left.
    const TCase Cases[] = {
        {DWRITE_TEXT_ALIGNMENT::Leading, DWRITE_READING_DIRECTION::LeftToRight, 0},
        {DWRITE_TEXT_ALIGNMENT::Trailing, DWRITE_READING_DIRECTION::LeftToRight, 370},
        {DWRITE_TEXT_ALIGNMENT::Center, DWRITE_READING_DIRECTION::LeftToRight, 185},
        {DWRITE_TEXT_ALIGNMENT::Justified, DWRITE_READING_DIRECTION::LeftToRight, 0},
        {DWRITE_TEXT_ALIGNMENT::Leading, DWRITE_READING_DIRECTION::RightToLeft, 370},
    };
    for (const TCase& C : Cases) {
        const TDWTextLayoutRef L = Layout("AB", 500);
        L->SetTextAlignment(C.Align);
        L->SetReadingDirection(C.Direction);
        EXPECT_EQ(L->GetTextAlignment(), C.Align);
        DWRITE_TEXT_METRICS M;
        L->GetMetrics(M);
        EXPECT_FLOAT_EQ(M.left, C.Left) << int(C.Align);
    }
}

TEST_F(DWriteLayout, RangesSplitRunsWithTheirEffectsAndStrikethrough)
{
    const TDWTextLayoutRef L = Layout("ABAB");
    const auto Red = std::make_shared<IDWriteDrawingEffect>();
    // Start 1 and length 2 split the text into A, BA and B, which begin at 0, 60 and 60 + 70 + 60
    // = 190.
    L->SetDrawingEffect(Red, {1, 2});
    L->SetStrikethrough(true, {0, 4});
    // The range runs past the four letters; the excess is ignored, so just the last B is
    // underlined, 70 wide.
    L->SetUnderline(true, {3, 10});
    EXPECT_EQ(L->GetDrawingEffect(2), Red);
    EXPECT_EQ(L->GetDrawingEffect(3), nullptr);
    TRecordingRenderer R;
    ASSERT_EQ(L->Draw(nullptr, R, 0, 0), S_OK);
    ASSERT_EQ(R.Runs.size(), 3u);
    EXPECT_EQ(R.Runs[1].Effect, Red);
    EXPECT_EQ(R.Runs[1].TextPosition, 1u);
    EXPECT_FLOAT_EQ(R.Runs[1].X, 60);
    EXPECT_FLOAT_EQ(R.Runs[2].X, 190);
    ASSERT_EQ(R.Strikes.size(), 3u);
    EXPECT_FLOAT_EQ(R.StrikeX[2], 190);
    EXPECT_FLOAT_EQ(R.Strikes[2].width, 70);
    EXPECT_FLOAT_EQ(R.Strikes[2].offset, -25);
    EXPECT_FLOAT_EQ(R.Strikes[2].thickness, 5);
    ASSERT_EQ(R.Underlines.size(), 1u);
    EXPECT_FLOAT_EQ(R.Underlines[0].width, 70);
}

TEST_F(DWriteLayout, WeightRangesPickTheBoldFace)
{
    const TDWTextLayoutRef L = MakeLayout(*Factory, "ab", "DejaVu Sans", 20);
    L->SetFontWeight(700, {1, 1});
    EXPECT_EQ(L->GetFontWeightAt(1), 700);
    EXPECT_EQ(L->GetFontWeightAt(0), 400);
    TRecordingRenderer R;
    L->Draw(nullptr, R, 0, 0);
    ASSERT_EQ(R.Runs.size(), 2u);
    EXPECT_NE(R.Runs[0].Glyphs, R.Runs[1].Glyphs);
}

TEST_F(DWriteLayout, TypographyTurnsLigaturesOff)
{
    const TDWTextLayoutRef L = MakeLayout(*Factory, "fi", "DejaVu Sans", 20);
    TRecordingRenderer WithLiga;
    L->Draw(nullptr, WithLiga, 0, 0);
    TDWTypographyRef Typography;
    Factory->CreateTypography(Typography);
    // The value 0 switches the feature off. The layout was already drawn with the ligature, so
    // SetTypography has to make it shape the text again.
    Typography->AddFontFeature({DWRITE_MAKE_OPENTYPE_TAG('l', 'i', 'g', 'a'), 0});
    L->SetTypography(Typography, {0, 2});
    EXPECT_EQ(L->GetTypography(1), Typography);
    TRecordingRenderer NoLiga;
    L->Draw(nullptr, NoLiga, 0, 0);
    ASSERT_EQ(WithLiga.Runs.size(), 1u);
    ASSERT_EQ(NoLiga.Runs.size(), 1u);
    EXPECT_EQ(WithLiga.Runs[0].Glyphs.size(), 1u);
    EXPECT_EQ(NoLiga.Runs[0].Glyphs.size(), 2u);
    EXPECT_EQ(NoLiga.Runs[0].ClusterMap, (std::vector<quint16>{0, 1}));
}

TEST_F(DWriteLayout, RightToLeftRunsComeInVisualOrder)
{
    // The space belongs to the left-to-right run, so the Hebrew run starts at position 3 with
    // level 1.
    const TDWTextLayoutRef L = MakeLayout(*Factory, QString::fromUtf8("ab אבג"), "DejaVu Sans", 20);
    TRecordingRenderer R;
    L->Draw(nullptr, R, 0, 0);
    ASSERT_EQ(R.Runs.size(), 2u);
    EXPECT_EQ(R.Runs[0].BidiLevel, 0u);
    EXPECT_EQ(R.Runs[1].BidiLevel, 1u);
    EXPECT_EQ(R.Runs[1].TextPosition, 3u);
    float Width = 0;
    for (const float A : R.Runs[1].Advances)
        Width += A;
    DWRITE_TEXT_METRICS M;
    L->GetMetrics(M);
    // The right-to-left run's origin is its right end, the line's end.
    EXPECT_NEAR(R.Runs[1].X, M.widthIncludingTrailingWhitespace, 0.01);
    float FirstWidth = 0;
    for (const float A : R.Runs[0].Advances)
        FirstWidth += A;
    EXPECT_NEAR(R.Runs[1].X - Width, R.Runs[0].X + FirstWidth, 0.01);
    // Logical glyph order: alef first.
    EXPECT_EQ(R.Runs[1].ClusterMap, (std::vector<quint16>{0, 1, 2}));
    DWRITE_HIT_TEST_METRICS Hit[1];
    quint32 Count = 0;
    // Position 3 is the first Hebrew letter and so the rightmost one: its rectangle ends where the
    // line ends.
    L->HitTestTextRange(3, 1, 0, 0, Hit, 1, Count);
    EXPECT_NEAR(Hit[0].left + Hit[0].width, M.widthIncludingTrailingWhitespace, 0.01);
    EXPECT_EQ(Hit[0].bidiLevel, 1u);
}

TEST_F(DWriteLayout, CharacterTrimmingCutsAndDrawsTheSign)
{
    const TDWTextLayoutRef L = Layout("AAAAAAAAAA", 350);
    TDWTextFormatRef Format;
    Factory->CreateTextFormat("Axtest Private", Private, 400, DWRITE_FONT_STYLE::Normal, 5, 100, "en-us", Format);
    TDWInlineObjectRef Sign;
    ASSERT_EQ(Factory->CreateEllipsisTrimmingSign(Format, Sign), S_OK);
    // The test font has no ellipsis: the fallback draws it.
    const float SignWidth = Sign->Width();
    ASSERT_GT(SignWidth, 0);
    // The sign takes its width first and whole letters share the rest. Were it 100 wide, int(250 /
    // 60) = 4 letters would stay and the sign would start at 240.
    const int Kept = int((350 - SignWidth) / 60);
    L->SetTrimming({DWRITE_TRIMMING_GRANULARITY::Character, 0, 0}, Sign);
    TRecordingRenderer R;
    L->Draw(nullptr, R, 0, 0);
    ASSERT_EQ(R.Runs.size(), 1u);
    EXPECT_EQ(R.Runs[0].Glyphs.size(), size_t(Kept));
    EXPECT_EQ(R.InlineObjects, 1);
    EXPECT_FLOAT_EQ(R.InlineX, 60.0f * Kept);
    DWRITE_LINE_METRICS Line[1];
    quint32 Count = 0;
    L->GetLineMetrics(Line, 1, Count);
    EXPECT_TRUE(Line[0].isTrimmed);
}

TEST_F(DWriteLayout, HugeAndEmptyInputsStayBounded)
{
    const QString Long(200000, u'A');
    DWRITE_TEXT_METRICS M;
    ASSERT_EQ(Layout(Long)->GetMetrics(M), S_OK);
    EXPECT_FLOAT_EQ(M.width, 60.0f * 200000);
    // Trimming a long text stays linear.
    const TDWTextLayoutRef Trimmed = Layout(Long, 1000);
    TDWInlineObjectRef Sign;
    TDWTextFormatRef Format;
    Factory->CreateTextFormat("Axtest Private", Private, 400, DWRITE_FONT_STYLE::Normal, 5, 100, "en-us", Format);
    Factory->CreateEllipsisTrimmingSign(Format, Sign);
    Trimmed->SetTrimming({DWRITE_TRIMMING_GRANULARITY::Character, 0, 0}, Sign);
    TRecordingRenderer R;
    Trimmed->Draw(nullptr, R, 0, 0);
    ASSERT_EQ(R.Runs.size(), 1u);
    EXPECT_EQ(R.Runs[0].Glyphs.size(), size_t((1000 - Sign->Width()) / 60));
    const TDWTextLayoutRef L = Layout("AB");
    // Start plus length overflows 32 bits and would wrap to 0xFFFFFFE0; the call must still
    // succeed.
    EXPECT_EQ(L->SetFontWeight(400, {0xFFFFFFF0u, 0xFFFFFFF0u}), S_OK);
    // NaN compares false with every number, so a plain test for a negative width would let it
    // through.
    EXPECT_EQ(L->SetMaxWidth(std::numeric_limits<float>::quiet_NaN()), E_INVALIDARG);
    DWRITE_HIT_TEST_METRICS Hit[1];
    quint32 Count = 0;
    // A start past the end is pulled back to the end of the text, 60 + 70 = 130.
    EXPECT_EQ(L->HitTestTextRange(0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, Hit, 1, Count), S_OK);
    EXPECT_FLOAT_EQ(Hit[0].left, 130);
}

TEST_F(DWriteLayout, LayoutsMeasureOnSeveralThreads)
{
    const TDWFactoryRef Shared = Factory;
    // Sized before the threads start, so each can write its own element without a lock.
    std::vector<float> Widths(4);
    std::vector<std::thread> Threads;
    for (size_t t = 0; t < Widths.size(); ++t)
        Threads.emplace_back([&Widths, Shared, t] {
            // The texts repeat with i % 3, so the threads measure the same few. The last i is 49
            // and 49 % 3 = 1, so all threads store the width of the same text.
            for (int i = 0; i < 50; ++i) {
                DWRITE_TEXT_METRICS M;
                MakeLayout(*Shared, QString::fromUtf8("Hello עולם 中文 %1").arg(i % 3), "Arial", 16)->GetMetrics(M);
                Widths[t] = M.width;
            }
        });
    // Joining must come before the widths are read and before the threads are destroyed, as
    // destroying a joinable std::thread terminates the program.
    for (std::thread& T : Threads)
        T.join();
    for (const float W : Widths)
        EXPECT_FLOAT_EQ(W, Widths[0]);
    EXPECT_GT(Widths[0], 0);
}

TEST(DWriteAnalyzer, ShapesAndPlacesGlyphsMarkingZeroWidthSpaces)
{
    const TDWFactoryRef Factory = DWriteCreateFactory();
    TDWTextAnalyzerRef Analyzer;
    Factory->CreateTextAnalyzer(Analyzer);
    TDWFontCollectionRef System;
    Factory->GetSystemFontCollection(System);
    quint32 Index = 0;
    bool Exists = false;
    System->FindFamilyName("DejaVu Sans", Index, Exists);
    TDWFontFamilyRef Family;
    System->GetFontFamily(Index, Family);
    TDWFontRef Font;
    Family->GetFirstMatchingFont(400, 5, DWRITE_FONT_STYLE::Normal, Font);
    TDWFontFaceRef Face;
    Font->CreateFontFace(Face);
    const QString Text = QString::fromUtf8("a\u200Bb");
    quint16 Clusters[3], Glyphs[8];
    DWRITE_SHAPING_TEXT_PROPERTIES TextProps[3];
    DWRITE_SHAPING_GLYPH_PROPERTIES GlyphProps[8];
    quint32 Count = 0;
    const DWRITE_SCRIPT_ANALYSIS Script;
    ASSERT_EQ(Analyzer->GetGlyphs(Text.constData(), 3, *Face, false, false, Script, "", nullptr, 0, 8, Clusters,
                                  TextProps, Glyphs, GlyphProps, Count),
              S_OK);
    ASSERT_EQ(Count, 3u);
    EXPECT_FALSE(GlyphProps[0].isZeroWidthSpace);
    EXPECT_TRUE(GlyphProps[1].isZeroWidthSpace);
    // The zero width space keeps a glyph of its own, so b maps to glyph 2.
    EXPECT_EQ(Clusters[2], 2);
    float Advances[3];
    DWRITE_GLYPH_OFFSET Offsets[3];
    ASSERT_EQ(Analyzer->GetGlyphPlacements(Text.constData(), Clusters, TextProps, 3, Glyphs, GlyphProps, 3, *Face, 20,
                                           false, false, Script, "", nullptr, 0, Advances, Offsets),
              S_OK);
    EXPECT_GT(Advances[0], 5);
    // Room for 1 glyph where 3 are needed.
    EXPECT_EQ(Analyzer->GetGlyphs(Text.constData(), 3, *Face, false, false, Script, "", nullptr, 0, 1, Clusters,
                                  TextProps, Glyphs, GlyphProps, Count),
              E_NOT_SUFFICIENT_BUFFER);
}

}  // namespace
