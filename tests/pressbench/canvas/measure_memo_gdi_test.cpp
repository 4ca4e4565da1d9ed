// Widths a GDI canvas font remembers: per range, reading direction and
// logical font; the letter spacing and the height still apply per call, and
// ranges the font's own face cannot place are measured every time.
#include "gdi_test_support.h"

#include "pressbench/canvas/text_memo.h"

namespace {

class GdiMeasureMemo : public TGdiObjectsTest
{};

}  // namespace

TEST_F(GdiMeasureMemo, AStyleChangeMeasuresInTheNewFace)
{
    const QString Word = QStringLiteral("Waves");
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    const auto Bold = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16, {hfsBold});
    const float Regular = Measure(*Font, Word);
    // With equal widths a stale answer from the other face would go unnoticed.
    ASSERT_NE(Measure(*Bold, Word), Regular) << "the fixture needs a bold face of other widths";
    const struct
    {
        THtFontStyles Style;
        float Width;
    } Steps[] = {
        {{hfsBold}, Measure(*Bold, Word)},
        {{hfsBold, hfsStrikeOut}, Measure(*Bold, Word)},
        {{}, Regular},
        {{hfsUnderline}, Regular},
    };
    for (const auto& Step : Steps) {
        Font->SetStyleBits(Step.Style);
        EXPECT_FLOAT_EQ(Measure(*Font, Word), Step.Width) << Step.Style.Contains(hfsBold);
        EXPECT_FLOAT_EQ(Measure(*Font, Word), Step.Width) << "answered again from the memo";
    }
}

TEST_F(GdiMeasureMemo, SpacingHeightAndDirectionApplyPerCall)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    const auto Twice = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 32);
    const QString Word = QStringLiteral("abc");
    // The font measured "i" and a space for its metrics.
    const size_t Before = Font->MeasuredRanges(false).Count();
    const float Plain = Measure(*Font, Word);
    // Spacing is added per character on top of the remembered width: three letters at 2 give 6
    // more, at -1 give 3 less. The memo therefore grows by a single entry for all these calls.
    EXPECT_FLOAT_EQ(Measure(*Font, Word, 2), Plain + 6);
    EXPECT_FLOAT_EQ(Measure(*Font, Word, -1), Plain - 3);
    EXPECT_FLOAT_EQ(Measure(*Twice, Word), 2 * Plain);
    EXPECT_EQ(Font->MeasuredRanges(false).Count(), Before + 1);
    EXPECT_EQ(Font->MeasuredRanges(true).Count(), 0u);
    // Right-to-left ranges have a memo of their own, so this call fills that one even though the
    // width is the same.
    EXPECT_FLOAT_EQ(Measure(*Font, Word, 0, true), Plain);
    EXPECT_EQ(Font->MeasuredRanges(true).Count(), 1u);
    // A range of a longer string finds the entry of its text.
    THtTextStyle Style;
    // Three characters from position 2, counted from 1, are "abc".
    EXPECT_FLOAT_EQ(THtCanvasGDI::StaticClass()->MeasureString(QStringLiteral("xabcx"), *Font, Style, 1, 2, 3), Plain);
    EXPECT_EQ(Font->MeasuredRanges(false).Count(), Before + 1);
}

TEST_F(GdiMeasureMemo, RangesTheOwnFaceLacksAreNotRemembered)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    const QString Mixed = QString::fromUtf16(u"a\u4E2D");
    const float Width = Measure(*Font, Mixed);
    EXPECT_GT(Width, Measure(*Font, QStringLiteral("a")));
    // The font's own face has no glyph for the Han character, so the width comes from another face
    // and must not be stored.
    EXPECT_EQ(Font->MeasuredRanges(false).Find(Mixed), nullptr);
    EXPECT_FLOAT_EQ(Measure(*Font, Mixed), Width);
}

TEST(TextMemo, FindsByViewAndStartsOverWhenFull)
{
    THtTextMemo<int> Memo(3);
    const QString Text = QStringLiteral("one two three four");
    Memo.Store(QStringView(Text).left(3), 1);
    Memo.Store(QStringView(Text).mid(4, 3), 2);
    Memo.Store(QStringLiteral("three"), 3);
    // The key is found by its text: this literal is not the string the entry was stored from.
    ASSERT_NE(Memo.Find(u"two"), nullptr);
    EXPECT_EQ(*Memo.Find(u"two"), 2);
    EXPECT_EQ(*Memo.Find(QStringView(Text).mid(8, 5)), 3);
    EXPECT_EQ(Memo.Find(u"tw"), nullptr);
    EXPECT_EQ(Memo.Count(), 3u);
    // The memo holds three entries. A fourth text empties it first, so only the new entry is left.
    Memo.Store(QStringLiteral("four"), 4);
    EXPECT_EQ(Memo.Count(), 1u);
    EXPECT_EQ(Memo.Find(u"one"), nullptr);
    EXPECT_EQ(*Memo.Find(u"four"), 4);
    // Storing a text that is already present replaces its value.
    Memo.Store(QStringLiteral("four"), 5);
    EXPECT_EQ(*Memo.Find(u"four"), 5);
    Memo.Clear();
    EXPECT_EQ(Memo.Count(), 0u);
}
