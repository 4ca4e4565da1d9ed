/*
 * Checks text objects, which hold a layout and are styled by character range before the canvas
 * draws them. Make() creates one through the canvas, the test then sets styles, colours or
 * effects, and DrawTextObject paints it between Begin and End. Results are read from the layout
 * where it can answer and from the bitmap's pixels otherwise. Underlines and weights are also
 * tested through the plain functions that compute them.
 */
#include "dx_text_test_support.h"

#include "pressbench/canvas/direct2d/font_units_dx.h"
#include "pressbench/canvas/direct2d/text_object_dx.h"

namespace {

class DxTextObjects : public TDXTextTest
{
protected:
    // A text object of s over R in a black style.
    std::unique_ptr<THtTextObjectDX> Make(TDXBitmapScene& Scene, const QString& s, const THtFontDX& Font,
                                          const TRectF& R, const THtTextStyle& Style)
    {
        auto Object = Scene.Canvas.CreateTextObject(s, Font, Style, R, 1, qint32(s.size()));
        // Takes over ownership from the base pointer. The cast is unchecked and relies on this
        // canvas creating THtTextObjectDX, whose layout and effect fields the tests reach into.
        return std::unique_ptr<THtTextObjectDX>(static_cast<THtTextObjectDX*>(Object.release()));
    }
    static THtTextStyle Black()
    {
        THtTextStyle S;
        S.Color = 0xFF000000;
        return S;
    }
};

}  // namespace

TEST_F(DxTextObjects, UnderlinesMergeByAdjacencyAndColour)
{
    std::vector<THtUnderlineRec> U;
    AddUnderline(U, 1, 3, 0xFF0000FF, tsSolid);
    // The first underline covers 1 to 3 and this one starts at 4 in the same colour, so they merge
    // into a length of 5 although the line styles differ.
    AddUnderline(U, 4, 2, 0xFF0000FF, tsDotted);
    ASSERT_EQ(U.size(), 1u);
    EXPECT_EQ(U[0].ulength, 5);
    // Adjacent at 6 but in another colour, so it stays separate. The one after it has that colour
    // but leaves a gap, as 6 + 2 is 8 and it starts at 10.
    AddUnderline(U, 6, 2, 0xFFFF0000, tsSolid);
    AddUnderline(U, 10, 1, 0xFFFF0000, tsSolid);
    ASSERT_EQ(U.size(), 3u);
    EXPECT_EQ(U[1].ustart, 6);
    EXPECT_EQ(U[2].ustart, 10);
}

TEST_F(DxTextObjects, WeightPrecedence)
{
    struct
    {
        THtFontStyles Style;
        // Styles that contradict each other are settled by a fixed precedence, not by the
        // heaviest: thin beats bold and gives 100, while bold beats light and gives 700.
        qint32 Weight;
    } const Cases[] = {{{hfsBold, hfsLight}, 700},
                       {{hfsThin, hfsBold}, 100},
                       {{hfsBold}, 700},
                       {{hfsLight, hfsUltraLight}, 300},
                       {{}, 400},
                       {{hfsBlack, hfsBold}, 900}};
    for (const auto& C : Cases)
        EXPECT_EQ(DXRangeWeight(C.Style), C.Weight);
}

TEST_F(DxTextObjects, StylesAndOnlyJustifyAct)
{
    TDXBitmapScene Scene(200, 40);
    const auto Object =
        Make(Scene, QStringLiteral("abcdef"), MakeFont(QStringLiteral("DejaVu Sans"), 16), {0, 0, 200, 40}, Black());
    ASSERT_TRUE(Object->Layout);
    // Ranges count from 1 and the layout from 0, so first 2 and length 2 cover layout positions 1
    // and 2. Position 4 lies outside and keeps 400.
    Object->SetStyle({hfsBold, hfsItalic, hfsStrikeOut}, 2, 2, 0, tsSolid);
    EXPECT_EQ(Object->Layout->GetFontWeightAt(1), 700);
    EXPECT_EQ(Object->Layout->GetFontStyleAt(2), DWRITE_FONT_STYLE::Italic);
    EXPECT_TRUE(Object->Layout->GetStrikethrough(2));
    EXPECT_EQ(Object->Layout->GetFontWeightAt(4), 400);
    // Centring leaves the layout's alignment at leading; only justify is passed on to it.
    Object->SetAlignment(thCenter);
    EXPECT_EQ(Object->Layout->GetTextAlignment(), DWRITE_TEXT_ALIGNMENT::Leading);
    Object->SetAlignment(thJustify);
    EXPECT_EQ(Object->Layout->GetTextAlignment(), DWRITE_TEXT_ALIGNMENT::Justified);
}

TEST_F(DxTextObjects, WholeTextUnderlineSpansTheRectangle)
{
    TDXBitmapScene Scene(200, 40);
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    const auto Object = Make(Scene, QStringLiteral("ab"), Font, {10, 5, 190, 35}, Black());
    Object->SetStyle({hfsUnderline}, 1, 2, 0xFFFF0000, tsSolid);
    Scene.Begin();
    Scene.Canvas.DrawTextObject(*Object, {10, 5, 190, 35}, Font);
    Scene.End();
    // The text is two letters wide; the line runs to the right edge.
    EXPECT_GT(ReddishPixels(Scene.Bitmap.Image(), QRect(150, 0, 39, 40)), 20);
    // The rectangle ends at 190, so nothing of the line may show from 192 on.
    EXPECT_EQ(ReddishPixels(Scene.Bitmap.Image(), QRect(192, 0, 8, 40)), 0);
}

TEST_F(DxTextObjects, ColouredRangesKeepTheirColour)
{
    TDXBitmapScene Scene(200, 40);
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 24);
    const auto Object = Make(Scene, QStringLiteral("MMMM"), Font, {0, 0, 200, 40}, Black());
    Object->SetColor(0xFFFF0000, 1, 2);
    Scene.Begin();
    Scene.Canvas.DrawTextObject(*Object, {0, 0, 200, 40}, Font);
    Scene.End();
    const QImage& Image = Scene.Bitmap.Image();
    const QRect Ink = InkBounds(Image);
    ASSERT_FALSE(Ink.isEmpty());
    // Four equal letters put the middle of the ink between the coloured pair and the black pair.
    // The right-hand check starts 2 pixels later, to keep clear of the edge between them.
    const int Mid = Ink.center().x();
    EXPECT_GT(ReddishPixels(Image, QRect(Ink.left(), 0, Mid - Ink.left(), 40)), 50);
    EXPECT_EQ(ReddishPixels(Image, QRect(Mid + 2, 0, Ink.right() - Mid - 1, 40)), 0);
}

TEST_F(DxTextObjects, VerticalWritingRotatesAndRestoresTheTransform)
{
    TDXBitmapScene Scene(120, 200);
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    THtTextStyle Vertical = Black();
    Vertical.WritingMode = wmVerticalRL;
    const TRectF R{40, 20, 190, 60};
    const auto Object = Make(Scene, QStringLiteral("vertical"), Font, R, Vertical);
    Scene.Begin();
    const QTransform Before = Scene.Canvas.Context()->Transform();
    Scene.Canvas.DrawTextObject(*Object, R, Font);
    // Drawing turns the context for vertical text, and whatever is drawn next in the scene would
    // be turned too if the transform were not put back.
    EXPECT_EQ(Scene.Canvas.Context()->Transform(), Before);
    Scene.End();
    const QRect Ink = InkBounds(Scene.Bitmap.Image());
    ASSERT_FALSE(Ink.isEmpty());
    // Eight letters in a row are much wider than high, so ink over twice as high as wide shows
    // that the text was rotated.
    EXPECT_GT(Ink.height(), 2 * Ink.width());
    EXPECT_GE(Ink.top(), 18);
}

TEST_F(DxTextObjects, EllipsisAndShadow)
{
    TDXBitmapScene Scene(200, 40);
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    const auto Object =
        Make(Scene, QStringLiteral("a rather long text that does not fit"), Font, {0, 0, 80, 40}, Black());
    Object->Ellipsis = true;
    Object->Shadow = true;
    Object->ShadowX = 2;
    Object->ShadowY = 2;
    Object->ShadowColor = 0xFF0000FF;
    Scene.Begin();
    Scene.Canvas.DrawTextObject(*Object, {0, 0, 80, 40}, Font);
    Scene.End();
    const QRect Ink = InkBounds(Scene.Bitmap.Image());
    ASSERT_FALSE(Ink.isEmpty());
    // The text may reach 80 and its shadow 2 further; the limit of 84 leaves a small margin for
    // soft edges. Without the ellipsis the text would run on past it.
    EXPECT_LE(Ink.right(), 84);
    // The text is black on white, so bluish pixels can come only from the shadow.
    EXPECT_GT(BluishPixels(Scene.Bitmap.Image(), Ink), 5);
}
