#include "background_log_canvas.h"
#include "paint_test_support.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/paint/designer_selection.h"
#include "pressbench/layout/paint/shadow_outline.h"

#include <gtest/gtest.h>

namespace {

// Paints #a's box shadow over the border box Box.
std::vector<TShadowDraw> Shadows(const QString& Css, const TRectF& Box)
{
    TLoggedDocument D(QStringLiteral("#a{%1}").arg(Css), QStringLiteral("<div id=a>x</div>"));
    TElement& E = D.Element("a");
    E.OuterRect = Box;
    TElementShadow Shadow;
    E.Style()->BoxShadow(Shadow);
    E.DrawBoxShadow(THtDrawInfo(), Shadow);
    return D.Log->Shadows;
}

// A resizable #a with the designer frame in blue; Setup adjusts the document.
struct TDesigner : TLoggedDocument
{
    explicit TDesigner(const QString& Css = QStringLiteral("resize:both"))
        : TLoggedDocument(QStringLiteral("#a{%1}").arg(Css), QStringLiteral("<div id=a>x</div>"))
    {
        Doc->DesignerSelectionColor = 0xFF0000FFu;
        Doc->EnableResize = true;
        Element("a").OuterRect = {20, 20, 120, 70};
    }
    void Draw() { Element("a").DrawDesignerSelection(THtDrawInfo()); }
};

}  // namespace

TEST(ElementShadowOutline, BoxesUnderTwoPixelsCastNoShadow)
{
    const QString Css = QStringLiteral("box-shadow:3px 3px 2px black");
    EXPECT_TRUE(Shadows(Css, TRectF{0, 0, 50, 1}).empty());
    EXPECT_TRUE(Shadows(Css, TRectF{0, 0, 1, 50}).empty());
    const auto Cast = Shadows(Css, TRectF{0, 0, 50, 20});
    ASSERT_EQ(Cast.size(), 1u);
    EXPECT_FLOAT_EQ(Cast[0].Props.HOffset, 3);
    EXPECT_FLOAT_EQ(Cast[0].Props.Blur, 2);
    EXPECT_EQ(Cast[0].Props.Color, 0xFF000000u);
}

TEST(ElementShadowOutline, InsetShadowKeepsTheBackgroundFacts)
{
    struct TCase
    {
        const char* More;
        bool HasBackground;
        quint32 Background;
        quint8 Opacity;
    };
    const TCase Cases[] = {
        {"background:blue", true, 0xFF0000FFu, 255},
        {"background:rgba(0,0,255,0.5)", false, 0x800000FFu, 255},
        {"background:blue;opacity:0.5", false, 0x800000FFu, 128},
    };
    for (const TCase& C : Cases) {
        const auto Cast =
            Shadows(QStringLiteral("box-shadow:inset 2px 2px 4px red;%1").arg(QLatin1String(C.More)), {0, 0, 40, 40});
        ASSERT_EQ(Cast.size(), 1u) << C.More;
        EXPECT_TRUE(Cast[0].Props.Inset) << C.More;
        EXPECT_EQ(Cast[0].Props.HasBackground, C.HasBackground) << C.More;
        EXPECT_EQ(Cast[0].Props.BackgroundColor, C.Background) << C.More;
        EXPECT_EQ(Cast[0].Props.Opacity, C.Opacity) << C.More;
    }
}

TEST(ElementShadowOutline, UnequalCornersShapeTheShadowWithAPath)
{
    const auto One = Shadows(QStringLiteral("box-shadow:2px 2px red;border-radius:30px"), {0, 0, 100, 40});
    ASSERT_EQ(One.size(), 1u);
    EXPECT_FALSE(One[0].WithPath);
    EXPECT_TRUE(One[0].Props.OneBorderRadius);
    // Limited to half the box's height.
    EXPECT_FLOAT_EQ(One[0].Props.MaxBorderRadius, 20);
    const auto Mixed = Shadows(QStringLiteral("box-shadow:2px 2px red;border-radius:10px 0 0 0"), {0, 0, 100, 40});
    ASSERT_EQ(Mixed.size(), 1u);
    EXPECT_TRUE(Mixed[0].WithPath);
    EXPECT_FALSE(Mixed[0].Props.OneBorderRadius);
}

TEST(ElementShadowOutline, SpreadMovesTheShadowEdges)
{
    struct TProbe
    {
        int X, Y;
        bool Painted;
    };
    struct TCase
    {
        const char* Css;
        std::vector<TProbe> Probes;
    };
    // The box is (30, 30) - (70, 70) on a transparent 100 x 100 scene; the
    // shadow shows only outside it.
    const TCase Cases[] = {
        {"box-shadow:0 0 0 10px black",
         {{25, 50, true}, {21, 50, true}, {50, 75, true}, {15, 50, false}, {50, 50, false}}},
        {"box-shadow:0 0 0 0 black", {{25, 50, false}, {50, 75, false}}},
        // A negative spread shrinks the box: 35 .. 65 moved 30 to the right.
        {"box-shadow:30px 0 0 -5px black",
         {{90, 50, true}, {97, 50, false}, {80, 33, false}, {80, 37, true}, {67, 50, false}}},
        // The 10 px corner grows to 20 px with the box.
        {"box-shadow:0 0 0 10px black;border-radius:10px", {{21, 50, true}, {25, 25, false}, {40, 22, true}}},
        // Inset: a 5 px band inside the box, nothing outside or in the middle.
        {"box-shadow:inset 0 0 0 5px black", {{32, 50, true}, {67, 50, true}, {28, 50, false}, {50, 50, false}}},
        {"box-shadow:inset 10px 0 black", {{35, 50, true}, {65, 50, false}, {25, 50, false}}},
    };
    for (const TCase& C : Cases) {
        TPaintedDocument P(QStringLiteral("#a{%1}").arg(QLatin1String(C.Css)), QStringLiteral("<div id=a>x</div>"), 100,
                           100);
        TElement& E = P.Element(QStringLiteral("a"));
        E.OuterRect = {30, 30, 70, 70};
        TElementShadow Shadow;
        E.Style()->BoxShadow(Shadow);
        E.DrawBoxShadow(THtDrawInfo(), Shadow);
        for (const TProbe& Probe : C.Probes)
            EXPECT_EQ(P.Pixel(Probe.X, Probe.Y) >> 24 != 0, Probe.Painted)
                << C.Css << " at " << Probe.X << ", " << Probe.Y;
    }
}

TEST(ElementShadowOutline, SpreadGrowsOuterBoxesAndReachesTheSurfaceForInsetOnes)
{
    struct TCase
    {
        const char* Css;
        TRectF Box;
        float Radius;
    };
    const TCase Cases[] = {
        {"box-shadow:0 0 0 5px black;border-radius:8px", {-5, -5, 105, 45}, 13},
        // The surface clips an inset shadow to the box and shrinks the hole.
        {"box-shadow:inset 0 0 0 5px black;border-radius:8px", {0, 0, 100, 40}, 8},
        {"box-shadow:inset 0 0 0 5px black;border-radius:4px", {0, 0, 100, 40}, 4},
        // A sharp corner stays sharp however far the box grows.
        {"box-shadow:0 0 0 5px black", {-5, -5, 105, 45}, 0},
        // Radii below the spread grow less: 2 + 5 * (1 + (0.4 - 1)^3).
        {"box-shadow:0 0 0 5px black;border-radius:2px", {-5, -5, 105, 45}, 2 + 5 * (1 - 0.216f)},
    };
    for (const TCase& C : Cases) {
        const auto Cast = Shadows(QLatin1String(C.Css), {0, 0, 100, 40});
        ASSERT_EQ(Cast.size(), 1u) << C.Css;
        EXPECT_FLOAT_EQ(Cast[0].Props.R.Left, C.Box.Left) << C.Css;
        EXPECT_FLOAT_EQ(Cast[0].Props.R.Top, C.Box.Top) << C.Css;
        EXPECT_FLOAT_EQ(Cast[0].Props.R.Right, C.Box.Right) << C.Css;
        EXPECT_FLOAT_EQ(Cast[0].Props.R.Bottom, C.Box.Bottom) << C.Css;
        EXPECT_NEAR(Cast[0].Props.MaxBorderRadius, C.Radius, 1e-4) << C.Css;
        EXPECT_FLOAT_EQ(Cast[0].Props.Spread, 5) << C.Css;
    }
    // Shrunk to nothing: no shadow.
    EXPECT_TRUE(Shadows(QStringLiteral("box-shadow:0 0 0 -30px black"), {0, 0, 100, 40}).empty());
}

TEST(ElementShadowOutline, DashedOutlineOutsideTheBorderBox)
{
    TLoggedDocument D(QStringLiteral("#a{outline:2px dashed red;outline-offset:3px}"),
                      QStringLiteral("<div id=a>x</div>"));
    TElement& E = D.Element("a");
    E.OuterRect = {10, 10, 60, 40};
    E.DrawOutline(THtDrawInfo());
    const auto Strokes = D.Log->Named(QStringLiteral("DrawRectangle"));
    ASSERT_EQ(Strokes.size(), 1u);
    EXPECT_EQ(Strokes[0].Args, (std::vector<float>{7, 7, 56, 36}));
    EXPECT_EQ(Strokes[0].Style, hpsDash);
    EXPECT_FLOAT_EQ(Strokes[0].Width, 2);
    EXPECT_EQ(Strokes[0].Color, 0xFFFF0000u);
    ASSERT_EQ(D.Log->InsetPens.size(), 1u);
    EXPECT_TRUE(D.Log->InsetPens[0]);
}

TEST(ElementShadowOutline, OutlineStylesOtherThanDotsAndDashesAreSolid)
{
    struct TCase
    {
        TLineStyle Style;
        THtPenStyle Pen;
    };
    for (const TCase& C : {TCase{lsSolid, hpsSolid}, TCase{lsDotted, hpsDot}, TCase{lsDashed, hpsDash},
                           TCase{lsDouble, hpsSolid}, TCase{lsGroove, hpsSolid}, TCase{lsOutset, hpsSolid}})
        EXPECT_EQ(OutlinePenStyle(C.Style), C.Pen) << int(C.Style);
    for (const char* Style : {"double", "groove"}) {
        TLoggedDocument D(QStringLiteral("#a{outline:4px %1 red}").arg(QLatin1String(Style)),
                          QStringLiteral("<div id=a>x</div>"));
        D.Element("a").OuterRect = {10, 10, 60, 40};
        D.Element("a").DrawOutline(THtDrawInfo());
        const auto Strokes = D.Log->Named(QStringLiteral("DrawRectangle"));
        ASSERT_EQ(Strokes.size(), 1u) << Style;
        EXPECT_EQ(Strokes[0].Style, hpsSolid) << Style;
    }
}

TEST(ElementShadowOutline, RoundedOutlineFollowsTheRadius)
{
    TLoggedDocument D(QStringLiteral("#a{outline:1px solid red;border-radius:6px}"),
                      QStringLiteral("<div id=a>x</div>"));
    D.Element("a").OuterRect = {10, 10, 60, 40};
    D.Element("a").DrawOutline(THtDrawInfo());
    const auto Strokes = D.Log->Named(QStringLiteral("RoundRect"));
    ASSERT_EQ(Strokes.size(), 1u);
    EXPECT_EQ(Strokes[0].Args, (std::vector<float>{10, 10, 60, 40, 6, 6}));
}

TEST(ElementShadowOutline, HandlesShrinkWithTheSceneScale)
{
    EXPECT_EQ(SizingHandleSize(1), 5);
    EXPECT_EQ(SizingHandleSize(4), 2);  // 2.5 rounds to even
    EXPECT_EQ(SizingHandleSize(0.25), 10);
    TDesigner D;
    D.Log->Scene.Scale = 4;
    D.Draw();
    const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
    // Four edge handles and four corner handles.
    ASSERT_EQ(Fills.size(), 8u);
    for (const TCanvasCall& F : Fills) {
        EXPECT_FLOAT_EQ(F.Args[2], 4);
        EXPECT_FLOAT_EQ(F.Args[3], 4);
    }
}

TEST(ElementShadowOutline, HandleColours)
{
    SetThemeColorPrc(&FixedHighlight);
    for (const bool Free : {false, true}) {
        TDesigner D;
        D.Doc->SizingFreeAspect = Free;
        D.Draw();
        const quint32 Colour = Free ? FreeAspectHandleColor : 0xFF3366CCu;
        const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
        ASSERT_FALSE(Fills.empty());
        for (const TCanvasCall& F : Fills)
            EXPECT_EQ(F.Color, (Colour & 0x00FFFFFFu) | 0x50000000u);
        for (const TCanvasCall& S : D.Log->Named(QStringLiteral("DrawRectangle")))
            EXPECT_EQ(S.Color, Colour);
    }
    SetThemeColorPrc(nullptr);
}

TEST(ElementShadowOutline, SelectedCellGetsTheBlockFillWithoutAFrame)
{
    for (const bool Cell : {true, false}) {
        TDesigner D(Cell ? QStringLiteral("display:table-cell;resize:both") : QStringLiteral(""));
        D.Doc->HighlightCurrentBlock = true;
        D.Draw();
        const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
        ASSERT_EQ(Fills.size(), 1u) << Cell;
        EXPECT_EQ(Fills[0].Color, 0x100000FFu);
        EXPECT_EQ(Fills[0].Args, (std::vector<float>{21, 21, 98, 48}));
        const auto Strokes = D.Log->Named(QStringLiteral("DrawRectangle"));
        if (Cell) {
            EXPECT_TRUE(Strokes.empty());
            continue;
        }
        ASSERT_EQ(Strokes.size(), 1u);
        EXPECT_EQ(Strokes[0].Color, 0x800000FFu);
    }
}

TEST(ElementShadowOutline, NoFrameWithoutASelectionColour)
{
    TDesigner D;
    D.Doc->DesignerSelectionColor = 0x000000FFu;
    D.Doc->HighlightCurrentBlock = true;
    D.Draw();
    EXPECT_TRUE(D.Log->Calls.empty());
}

TEST(ElementShadowOutline, SelectionFrameFollowsTheDraggedEdge)
{
    struct TCase
    {
        int Edge;
        TRectF Frame;
    };
    const TCase Cases[] = {
        {1, {90, 50, 120, 70}}, {2, {20, 50, 120, 70}}, {3, {20, 50, 50, 70}},  {4, {90, 20, 120, 70}},
        {5, {20, 20, 50, 70}},  {6, {90, 20, 120, 40}}, {7, {20, 20, 120, 40}}, {8, {20, 20, 50, 40}},
    };
    for (const TCase& C : Cases) {
        TDesigner D;
        TElement& E = D.Element("a");
        E.SetUserWidth(30);
        E.SetUserHeight(20);
        D.Doc->SizingElement = &E;
        D.Doc->SizingHandle = quint8(C.Edge);
        TRectF R;
        E.SelectionFrameRect(R);
        EXPECT_EQ(R, C.Frame) << C.Edge;
    }
    TDesigner Idle;
    TRectF R;
    Idle.Element("a").SelectionFrameRect(R);
    EXPECT_EQ(R, (TRectF{20, 20, 120, 70}));
}

TEST(ElementShadowOutline, DesignerGridColour)
{
    TLoggedDocument D({}, QStringLiteral("<div id=a>x</div>"));
    D.Element("a").OuterRect = {10, 10, 60, 40};
    THtDrawInfo DI;
    DI.CX = 5;
    D.Element("a").DrawDesignerGrid(DI);
    const auto Strokes = D.Log->Named(QStringLiteral("DrawRectangle"));
    ASSERT_EQ(Strokes.size(), 1u);
    EXPECT_EQ(Strokes[0].Color, DesignerGridColor);
    EXPECT_EQ(Strokes[0].Args, (std::vector<float>{14.5f, 9.5f, 51, 31}));
}
