/*
 * Checks how a Direct2D font splits a string into face runs when its own family may not cover all
 * of it. Most tests go through Runs(), which asks NeedsFallback for the analysis data and hands it
 * to GetRunFaces. The others exercise the run merging, the text source and the font without a
 * fallback directly.
 */
#include "dx_text_test_support.h"

#include "platform/text/font_match.h"
#include "pressbench/canvas/direct2d/font_fallback_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"

namespace {

class DxFontFallback : public TDXTextTest
{
protected:
    void TearDown() override
    {
        // Undoes the level 1 factory that NoFallbackWithoutLevel2 installs, so that it does not
        // carry over into later tests.
        SetDXWriteFactory(nullptr);
        TDXTextTest::TearDown();
    }

    THtRunFaces Runs(const THtFontDX& Font, const QString& s)
    {
        std::unique_ptr<THtFallbackData> Data;
        THtRunFaces Faces;
        // Faces stays empty when no fallback is needed, so a test has to assert the size before it
        // indexes a run.
        if (Font.NeedsFallback(s, Data))
            Font.GetRunFaces(s, 1, qint32(s.size()), Data.get(), Faces);
        return Faces;
    }
};

}  // namespace

TEST_F(DxFontFallback, HebrewAndArabicGoToOurFamilies)
{
    const QString Shalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    const THtRunFaces Upright = Runs(MakeFont(QStringLiteral("Nimbus Sans"), 16), QStringLiteral("ab ") + Shalom);
    ASSERT_EQ(Upright.size(), 2u);
    EXPECT_TRUE(Upright[0].Family.isEmpty());
    // Offsets count from 0 although the range passed in starts at 1: "ab " takes 0 to 2, so the
    // four Hebrew letters begin at 3.
    EXPECT_EQ(Upright[1].Offs, 3);
    EXPECT_EQ(Upright[1].Count, 4);
    EXPECT_EQ(Upright[1].Family, InstalledFamilyFor(QStringLiteral("Times New Roman")));
    EXPECT_EQ(Upright[1].W, -1);

    const QString Salam = QStringLiteral("\u0633\u0644\u0627\u0645");
    const THtRunFaces Italic = Runs(MakeFont(QStringLiteral("Nimbus Sans"), 16, {hfsItalic}), Salam);
    ASSERT_EQ(Italic.size(), 1u);
    EXPECT_EQ(Italic[0].Family, InstalledFamilyFor(QStringLiteral("Tahoma")));
}

TEST_F(DxFontFallback, CoveredTextIsOneBaseRun)
{
    const THtRunFaces Faces = Runs(MakeFont(QStringLiteral("DejaVu Sans"), 16), QStringLiteral("plain text"));
    ASSERT_EQ(Faces.size(), 1u);
    EXPECT_TRUE(Faces[0].Family.isEmpty());
    EXPECT_EQ(Faces[0].Offs, 0);
    EXPECT_EQ(Faces[0].Count, 10);
    EXPECT_EQ(Faces[0].Scale, 1.0f);
    EXPECT_FALSE(Faces[0].Color);
}

TEST_F(DxFontFallback, RunsMergeByFamilyAndScale)
{
    THtRunFaces Faces;
    AppendRunFace(Faces, 0, 1, QStringLiteral("Tahoma"), 1, false);
    // Family names compare without case, and this run starts where the first ends (0 + 1), so the
    // two become one of 1 + 2 characters.
    AppendRunFace(Faces, 1, 2, QStringLiteral("tahoma"), 1, false);
    ASSERT_EQ(Faces.size(), 1u);
    EXPECT_EQ(Faces[0].Count, 3);
    // Another scale opens a second run; the next call differs from this one just in the colour
    // flag and opens a third.
    AppendRunFace(Faces, 3, 1, QStringLiteral("Tahoma"), 0.8f, false);
    AppendRunFace(Faces, 4, 1, QStringLiteral("Tahoma"), 0.8f, true);
    ASSERT_EQ(Faces.size(), 3u);
    EXPECT_EQ(Faces[2].Offs, 4);
}

TEST_F(DxFontFallback, ColourFontRuns)
{
    const THtRunFaces Faces =
        Runs(MakeFont(QStringLiteral("Liberation Sans"), 16), QStringLiteral("a\U0001F1E9\U0001F1EA"));
    ASSERT_EQ(Faces.size(), 2u);
    EXPECT_TRUE(Faces[1].Color);
    EXPECT_FALSE(Faces[1].Family.isEmpty());
}

TEST_F(DxFontFallback, AnalysisSourcePositions)
{
    // The source the fallback reads its text through.
    const TDWTextAnalysisSourceRef Src = DWriteCreateTextSource(QStringLiteral("abc"), QStringLiteral("en-us"));
    IDWriteTextAnalysisSource& Source = *Src;
    const QChar* Text = nullptr;
    // A non-zero start value shows that the call itself writes the 0 for a position at the end of
    // the text.
    quint32 Length = 9;
    Source.GetTextAtPosition(3, Text, Length);
    EXPECT_EQ(Text, nullptr);
    EXPECT_EQ(Length, 0u);
    Source.GetTextAtPosition(1, Text, Length);
    EXPECT_EQ(QString(Text, Length), u"bc");
    Source.GetTextBeforePosition(0, Text, Length);
    EXPECT_EQ(Text, nullptr);
    EXPECT_EQ(Length, 0u);
    Source.GetTextBeforePosition(3, Text, Length);
    EXPECT_EQ(QString(Text, Length), u"abc");
    Source.GetTextBeforePosition(4, Text, Length);
    EXPECT_EQ(Length, 0u);
    QString Locale;
    // The locale holds for the source as a whole, so it is given even past the end, with 0
    // characters left.
    Source.GetLocaleName(5, Length, Locale);
    EXPECT_EQ(Locale, u"en-us");
    EXPECT_EQ(Length, 0u);
}

TEST_F(DxFontFallback, NoFallbackWithoutLevel2)
{
    SetDXWriteFactory(DWriteCreateFactory(1));
    EXPECT_EQ(FontFallbackFor(false), nullptr);
    std::unique_ptr<THtFallbackData> Data;
    EXPECT_FALSE(MakeFont(QStringLiteral("DejaVu Sans"), 16).NeedsFallback(QStringLiteral("x"), Data));
}
