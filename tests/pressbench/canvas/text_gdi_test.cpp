// Text of the GDI canvas: measuring prepared ranges, letter spacing,
// drawing placed glyphs and missing characters (the map painter, metafile
// replay), and underlines.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"
#include "pressbench/canvas/gdi/metafile_replay_gdi.h"
#include "pressbench/canvas/gdi/text_gdi.h"
#include "pressbench/canvas/gdiplus/metafile_bitmap.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

class GdiText : public TGdiObjectsTest
{};

// The colour holds alpha in the top byte, then red, green and blue: 0xFF0000FF is looked for as
// blue below.
THtTextStyle Colored(quint32 Color)
{
    THtTextStyle Style;
    Style.Color = Color;
    return Style;
}

// Columns of the rows From..To holding ink.
int InkColumns(const TGdiBitmapScene& S, int From, int To)
{
    // Each column counts once however many of its pixels are inked, so thresholds depend on the
    // spread of the text and not on stroke weight.
    int n = 0;
    for (int x = 0; x < S.Bitmap.Width(); ++x)
        n += S.InkInColumn(x, From, To) > 0;
    return n;
}

}  // namespace

TEST_F(GdiText, PreparedRangesMeasure)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    EXPECT_EQ(Measure(*Font, QString()), 0);
    // A soft hyphen, a zero width space and a word joiner are dropped before measuring, which
    // leaves an empty range.
    EXPECT_EQ(Measure(*Font, QString::fromUtf16(u"\u00AD\u200B\u2060")), 0) << "invisible characters only";
    // No-break space and line feed are both measured as an ordinary blank.
    EXPECT_FLOAT_EQ(Measure(*Font, QString::fromUtf16(u"a\u00A0b")), Measure(*Font, QStringLiteral("a b")));
    EXPECT_FLOAT_EQ(Measure(*Font, QStringLiteral("a\nb")), Measure(*Font, QStringLiteral("a b")));
    EXPECT_GT(Measure(*Font, QStringLiteral("\t")), 0) << "a tab measures as a missing glyph";
    // U+FFFF is a noncharacter with no glyph in a font, so it gives the missing-glyph width to
    // compare the tab with.
    EXPECT_FLOAT_EQ(Measure(*Font, QStringLiteral("\t")), Measure(*Font, QString(QChar(0xFFFF))));
    // A variation selector after a letter adds no width of its own.
    EXPECT_FLOAT_EQ(Measure(*Font, QString::fromUtf16(u"a\uFE0F")), Measure(*Font, QStringLiteral("a")));
    EXPECT_FLOAT_EQ(Measure(*Font, QString::fromUtf16(u"a\u200Bb")), Measure(*Font, QStringLiteral("ab")));
    // Placed runs and extents agree for text the font covers.
    EXPECT_NEAR(Measure(*Font, QStringLiteral("Hello")), 16 * 5 * 0.6, 16) << "about 0.6 em a letter";
    // An ideograph is about one em wide, 16 pixels here; asking for 12 leaves room for the metrics
    // of whichever face supplies it.
    EXPECT_GT(Measure(*Font, QString::fromUtf16(u"a\u4E2D")), Measure(*Font, QStringLiteral("a")) + 12)
        << "a missing character measures in the face that draws it";
    // A range of the string.
    THtTextStyle Style;
    // The first character counts from 1, so 3 with length 2 picks "ab" out of "xxabyy".
    EXPECT_FLOAT_EQ(THtCanvasGDI::StaticClass()->MeasureString(QStringLiteral("xxabyy"), *Font, Style, 1, 3, 2),
                    Measure(*Font, QStringLiteral("ab")));
}

TEST_F(GdiText, LetterSpacing)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    // The last character gets its spacing too: three characters at 2 make 6, not 4.
    EXPECT_FLOAT_EQ(Measure(*Font, QStringLiteral("abc"), 2), Measure(*Font, QStringLiteral("abc")) + 6);

    // Spacing 2 at height 16 is 125 font units; a third of 1000 rounds
    // per character so that the sum stays exact.
    TGdiPlacement P;
    // Order gives the glyph of each character and Dx the advance of each glyph. Here they match
    // one to one.
    P.Order = {0, 1, 2};
    P.Dx = {500, 500, 500};
    P.Glyphs = {1, 2, 3};
    qint32 Leading = 0;
    SpreadLetterSpacing(P, 2 * 1000.0 / 16, false, Leading);
    EXPECT_EQ(P.Dx, (std::vector<qint32>{625, 625, 625}));
    P.Dx = {500, 500, 500};
    SpreadLetterSpacing(P, 1000.0 / 3, false, Leading);
    // The running totals 333.3, 666.7 and 1000 round to 333, 667 and 1000, and each glyph gets the
    // difference: 333, 334, 333. Rounding each share alone would lose a unit.
    EXPECT_EQ(P.Dx, (std::vector<qint32>{833, 834, 833}));
    EXPECT_EQ(Leading, 0);
    // Two characters in one glyph (a ligature) take two shares; a mark
    // (zero advance) joins the glyph before it.
    P.Order = {0, 0, 1, 2};
    // Four characters share three glyphs. Glyph 0 takes two shares, 900 + 200. The mark, glyph 2,
    // forms a cluster with glyph 1, and both their shares land on the cluster's last glyph, 0 +
    // 200, so the mark still sits on its base.
    P.Dx = {900, 500, 0};
    SpreadLetterSpacing(P, 100, false, Leading);
    EXPECT_EQ(P.Dx, (std::vector<qint32>{1100, 500, 200}));
    // Right to left: a cluster's share goes to the glyph before it, the
    // first cluster's to the leading offset.
    P.Order = {0, 1};
    P.Dx = {500, 500};
    SpreadLetterSpacing(P, 100, true, Leading);
    // The share of glyph 1 goes to glyph 0, 500 + 100. Glyph 0 has none before it, so its 100
    // becomes Leading.
    EXPECT_EQ(P.Dx, (std::vector<qint32>{600, 500}));
    EXPECT_EQ(Leading, 100);
}

TEST_F(GdiText, DrawsPlacedGlyphsAndMissingCharacters)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 20);
    TGdiBitmapScene S(200, 50);
    S.Begin();
    // First character 1 with length -1 stands for the whole string.
    S.Canvas.DrawString(QStringLiteral("Hill"), TRectF{10, 10, 190, 40}, *Font, Colored(0xFF0000FF), 1, -1);
    S.End();
    const float Width = Measure(*Font, QStringLiteral("Hill"));
    // Gaps between the letters hold no ink, so only half of the measured width is required.
    EXPECT_GT(InkColumns(S, 0, 49), int(Width / 2));
    EXPECT_EQ(S.InkInColumn(9, 0, 49), 0) << "nothing left of the origin";
    // The text starts at x = 10, so it should end near 10 + Width; two more pixels allow for
    // rounding and smoothed edges.
    for (int x = int(Width) + 12; x < 200; ++x)
        EXPECT_EQ(S.InkInColumn(x, 0, 49), 0) << x;
    // One pixel of the pure colour is enough, since smoothed edges blend with the background.
    bool Blue = false;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 60; ++x)
            Blue = Blue || S.Pixel(x, y) == QColor(Qt::blue);
    EXPECT_TRUE(Blue);

    TGdiBitmapScene Han(200, 50);
    Han.Begin();
    Han.Canvas.DrawString(QString::fromUtf16(u"\u4E2D\u6587"), TRectF{10, 10, 190, 40}, *Font, Colored(0xFF000000), 1,
                          -1);
    Han.End();
    // Two ideographs at height 20 span about 40 columns; half of that already rules out an empty
    // or single narrow result.
    EXPECT_GT(InkColumns(Han, 0, 49), 20) << "characters the font lacks are drawn in another face";
}

TEST_F(GdiText, TransparentTextDrawsNothing)
{
    // The font is underlined so that the test also covers the decoration, which must vanish with
    // the text.
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 20, {hfsUnderline});
    TGdiBitmapScene S(100, 40);
    S.Begin();
    S.Canvas.DrawString(QStringLiteral("Hi"), TRectF{5, 5, 95, 35}, *Font, Colored(0x00000000), 1, -1);
    // The second way to be invisible: an opaque colour whose style has opacity 0.
    THtTextStyle Invisible = Colored(0xFF000000);
    Invisible.Opacity = 0;
    S.Canvas.DrawString(QStringLiteral("Hi"), TRectF{5, 5, 95, 35}, *Font, Invisible, 1, -1);
    S.End();
    EXPECT_EQ(InkColumns(S, 0, 39), 0);
}

TEST_F(GdiText, UnderlineSitsOnePixelAboveTheLineBottom)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 20, {hfsUnderline});
    TGdiBitmapScene S(120, 50);
    S.Begin();
    THtTextStyle Style = Colored(0xFF000000);
    // Red differs from the black text, so a red pixel can only come from the underline.
    Style.DecorationColor = 0xFFFF0000;
    S.Canvas.DrawString(QStringLiteral("ab"), TRectF{10, 10, 100, 40}, *Font, Style, 1, -1);
    S.End();
    // The rectangle's top is 10. If ascent and descent came to 23.3, the line bottom would round
    // to 33 and the underline would be row 32.
    const int y = GdiRound(10 + Font->Ascent + Font->Descent) - 1;
    // The line spans the whole rectangle, not just the two letters, up to but not including x =
    // 100.
    for (int x = 10; x < 100; ++x)
        EXPECT_EQ(S.Pixel(x, y), QColor(Qt::red)) << x;
    EXPECT_NE(S.Pixel(100, y), QColor(Qt::red)) << "the line ends before the right edge";
    // At x = 50, right of both letters, the rows above and below are checked to show that the line
    // is one pixel thick.
    EXPECT_NE(S.Pixel(50, y + 1), QColor(Qt::red));
    EXPECT_NE(S.Pixel(50, y - 1), QColor(Qt::red));
}

TEST_F(GdiText, PerCharacterSpacingWidensTheRun)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 20);
    // Draws on a fresh bitmap each time and returns the last inked column, or -1 for none. If
    // neither call drew, the difference would be 0 and the check below would fail.
    const auto RightmostInk = [&](std::span<const float> Spacing) {
        TGdiBitmapScene S(300, 40);
        S.Begin();
        S.Canvas.DrawStringEx(QStringLiteral("iiii"), TRectF{10, 5, 290, 35}, *Font, Colored(0xFF000000), Spacing,
                              nullptr, nullptr, 1, -1);
        S.End();
        int Right = -1;
        for (int x = 0; x < 300; ++x)
            if (S.InkInColumn(x, 0, 39) > 0)
                Right = x;
        return Right;
    };
    const std::vector<float> None(5, 0);
    // Spacing is indexed by the 1-based character, so entry 0 belongs to none. Counted from 0, the
    // first gap would be empty and the shift 40 instead of 60. The last entry widens nothing
    // visible, as no glyph follows it.
    const std::vector<float> Wide{0, 20, 20, 20, 20};
    EXPECT_NEAR(RightmostInk(Wide) - RightmostInk(None), 60, 2) << "three gaps of 20 before the last glyph";
}

TEST_F(GdiText, RecordedTextReachesThePagesMetafile)
{
    // The collection outlives the recording that refers to its font.
    const std::unique_ptr<THtFontCollection> Fonts = THtCanvasGDI::StaticClass()->CreateFontCollection();
    THtFont* Font = Fonts->GetFont(QStringLiteral("DejaVu Sans"), {}, {}, 24);
    THtMetaCanvasGDI Canvas;
    // The GDI canvas needs a font of its own class; with a plain THtFont it throws EHtInvalidCast,
    // as the last test shows.
    ASSERT_NE(dynamic_cast<THtFontGDI*>(Font), nullptr);
    Canvas.BeginPaging(100, 80, 96, coPortrait);
    Canvas.DrawString(QStringLiteral("Hill"), TRectF{20, 20, 200, 60}, *Font, Colored(0xFF000000), 1, -1);
    Canvas.EndPaging();
    auto* Page = dynamic_cast<THtPageGDI*>(Canvas.Pages(0));
    // The cast gives null both for a missing page and for a page of another class, so this one
    // check covers both.
    ASSERT_NE(Page, nullptr);
    const auto Played = MetafileToOpaqueBitmap(Page->AsMetaFileBytes());
    ASSERT_NE(Played, nullptr);
    // Everything that is not pure white counts, smoothed edges included.
    int Ink = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 80; ++x)
            Ink += Played->Image().pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(Ink, 50);
    // A spot away from the text stays white, which shows that the ink counted above is not a
    // filled background.
    EXPECT_EQ(Played->Image().pixelColor(150, 70), QColor(Qt::white));
}

TEST_F(GdiText, RecordedMissingCharactersReachThePagesMetafile)
{
    const std::unique_ptr<THtFontCollection> Fonts = THtCanvasGDI::StaticClass()->CreateFontCollection();
    THtFont* Font = Fonts->GetFont(QStringLiteral("DejaVu Sans"), {}, {}, 24);
    THtMetaCanvasGDI Canvas;
    Canvas.BeginPaging(200, 80, 96, coPortrait);
    Canvas.DrawString(QString::fromUtf16(u"\u4E2D\u6587"), TRectF{20, 20, 200, 60}, *Font, Colored(0xFF000000), 1, -1);
    Canvas.EndPaging();
    auto* Page = dynamic_cast<THtPageGDI*>(Canvas.Pages(0));
    ASSERT_NE(Page, nullptr);
    const auto Played = MetafileToOpaqueBitmap(Page->AsMetaFileBytes());
    ASSERT_NE(Played, nullptr);
    int Inside = 0, Outside = 0;
    for (int y = 0; y < Played->Image().height(); ++y)
        for (int x = 0; x < Played->Image().width(); ++x) {
            const bool Ink = Played->Image().pixelColor(x, y) != QColor(Qt::white);
            // The two glyphs should cover x 20 to 68 from the rectangle's corner; the box adds a
            // few pixels for overhang and for the placement of the fallback face.
            const bool In = x >= 18 && x < 72 && y >= 16 && y < 52;
            (In ? Inside : Outside) += Ink;
        }
    EXPECT_GT(Inside, 60) << "two ideographs of 24 pixels at the rectangle's corner";
    // Counting the rest of the page catches glyphs that were recorded but replayed at a wrong
    // place or size.
    EXPECT_EQ(Outside, 0);
}

TEST_F(GdiText, EllipsisAndRightToLeftNeverUseTheMapPainter)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    // The two ideographs are there because the font lacks them; text it covers fully would give no
    // reason to look for other faces.
    const QString Text = QString::fromUtf16(u"ab\u4E00\u4E8C");
    const auto Draw = [&](const THtTextStyle& Style) {
        TGdiBitmapScene S(200, 40);
        S.Begin();
        // The measuring font is set for all three draws, so only the style decides which route the
        // text takes.
        S.Canvas.MeasureFont = Font.get();
        S.Canvas.DrawString(Text, TRectF{0, 0, 200, 40}, *Font, Style, 1, -1);
        S.End();
        return InkColumns(S, 0, 39);
    };
    THtTextStyle Ellipsis = Colored(0xFF000000);
    Ellipsis.Overflow = toEllipsis;
    THtTextStyle Rtl = Colored(0xFF000000);
    Rtl.RTL = true;
    EXPECT_GT(Draw(Ellipsis), 20);
    EXPECT_GT(Draw(Rtl), 20);
    // MapFaces fills when the map painter plans a piece and the font is shared by all draws, so
    // the plain draw has to come last.
    EXPECT_TRUE(Font->MapFaces().empty()) << "no piece was planned";
    EXPECT_GT(Draw(Colored(0xFF000000)), 20);
    EXPECT_FALSE(Font->MapFaces().empty()) << "plain text takes the map painter";
}

TEST_F(GdiText, MetafileReplaySpreadsSpacing)
{
    // Builds a text record with the default Kind: a start position, its characters and one advance
    // for each.
    const auto Text = [](qint32 X, const QString& Chars, std::vector<qint32> Dx) {
        THtGdiEmfOp Op;
        Op.X = X;
        Op.Chars = Chars;
        Op.Dx = std::move(Dx);
        return Op;
    };
    THtGdiEmfOp Select;
    Select.Kind = THtGdiEmfOp::Select;
    // Records out of x order; spacing 0.5 per character, five characters
    // in the run but four in the records.
    std::vector<THtGdiEmfOp> Ops{Text(300, QStringLiteral("cd"), {100, 100}), Select,
                                 Text(0, QStringLiteral("ab"), {150, 150})};
    // Spacing is handed out from left to right by X, so the record listed last, at 0, is served
    // first; the Select record between them takes no share.
    SpreadReplaySpacing(Ops, 0.5, 5);
    EXPECT_EQ(Ops[2].X, 0);
    EXPECT_EQ(Ops[2].Dx, (std::vector<qint32>{151, 150})) << "Round(0.5) = 1, Round(1) - 1 = 0";
    // The two characters before it took Round(1) = 1 pixel, so 300 moves to 301. Then c gets
    // Round(1.5) - 1 = 1 and d gets Round(2) - 2 = 0 plus the leftover pixel.
    EXPECT_EQ(Ops[0].X, 301);
    EXPECT_EQ(Ops[0].Dx, (std::vector<qint32>{101, 101}));  // then 3 - 2 = 1 for the missing fifth character
    // positions from a hostile file stay within 32 bits
    std::vector<THtGdiEmfOp> Far{Text(0, QStringLiteral("a"), {1}), Text(INT_MAX, QStringLiteral("b"), {INT_MAX})};
    SpreadReplaySpacing(Far, 3, 2);
    // The start would move by the 3 pixels of the first character and the advance would grow by 3;
    // both stop at INT_MAX instead of wrapping to negative.
    EXPECT_EQ(Far[1].X, INT_MAX);
    EXPECT_EQ(Far[1].Dx, (std::vector<qint32>{INT_MAX}));

    // DrawText's records of a run the font lacks glyphs of, played back.
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    const HDC Meta = CreateEnhMetaFile(QSize(2000, 2000));
    // The font must be selected before the text is drawn, as DrawText records with the font
    // current in the device context.
    SelectObject(Meta, Font->FontHandle());
    // The huge rectangle leaves the text unlimited room.
    RECT R{0, 0, INT_MAX, INT_MAX};
    DrawTextW(Meta, QString::fromUtf16(u"a\u4E00"), R, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
    const QByteArray Bits = CloseEnhMetaFile(Meta);
    std::vector<THtGdiEmfOp> Played;
    ASSERT_TRUE(ReadReplayRecords(Bits, Played));
    // One font is created for the letter and another for the ideograph it lacks.
    EXPECT_EQ(std::count_if(Played.begin(), Played.end(),
                            [](const THtGdiEmfOp& Op) { return Op.Kind == THtGdiEmfOp::CreateFont; }),
              2);
    // A record type DrawText never writes (a path) abandons the route.
    QByteArray Path = Bits;
    // The record goes in ahead of the file's end, so the reader meets it among the others.
    Path.insert(Path.size() - 20, QByteArray::fromHex("3B00000008000000"));
    EXPECT_FALSE(ReadReplayRecords(Path, Played));
}

TEST_F(GdiText, DegenerateRangesAndSizes)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    const THtCanvasClass GDI = THtCanvasGDI::StaticClass();
    const THtTextStyle Style;
    EXPECT_EQ(GDI->MeasureString(QStringLiteral("abc"), *Font, Style, 1, 10, 2), 0) << "start beyond the text";
    EXPECT_EQ(GDI->MeasureString(QStringLiteral("abc"), *Font, Style, 1, 0, 0), 0);
    // A length past the end is cut to the text: 99 from character 2 leaves "bc".
    EXPECT_FLOAT_EQ(GDI->MeasureString(QStringLiteral("abc"), *Font, Style, 1, 2, 99),
                    Measure(*Font, QStringLiteral("bc")));
    // A font of height 0 is valid and has no width; it is used again below to show that drawing
    // with it does not throw.
    const auto Flat = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 0);
    EXPECT_EQ(Measure(*Flat, QStringLiteral("abc")), 0);
    const auto Nameless = MakeGdiFont(nullptr, QString(), 16);
    EXPECT_GT(Measure(*Nameless, QStringLiteral("abc")), 0) << "the default face";
    TGdiBitmapScene S(60, 30);
    S.Begin();
    EXPECT_NO_THROW(
        S.Canvas.DrawString(QStringLiteral("abc"), TRectF{5, 5, 55, 25}, *Flat, Colored(0xFF000000), 1, -1));
    // Starting at character 7 of a three-letter string must draw nothing fatal; these checks look
    // for exceptions only, not at pixels.
    EXPECT_NO_THROW(S.Canvas.DrawString(QStringLiteral("abc"), TRectF{5, 5, 55, 25}, *Font, Colored(0xFF000000), 7, 3));
    // A control character and half a surrogate pair stand before the x, so the string is not valid
    // UTF-16.
    EXPECT_NO_THROW(S.Canvas.DrawString(QString(QChar(1)) + QChar(0xD800) + u'x', TRectF{5, 5, 55, 25}, *Font,
                                        Colored(0xFF000000), 1, -1));
    S.End();
    // The base class has no GDI font behind it, so the canvas's cast to its own font class fails.
    THtFont Base(nullptr, QStringLiteral("DejaVu Sans"), 16, {});
    EXPECT_THROW(GDI->MeasureString(QStringLiteral("a"), Base, Style, 1, 1, -1), EHtInvalidCast);
}
