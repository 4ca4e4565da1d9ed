/*
 * Checks how element backgrounds reach the canvas: colours, gradients, images, tile sizes, rounded
 * corners and selection highlights. A typical test builds a small document from a CSS and an HTML
 * string, gives the element a border box by hand instead of running layout, and calls
 * FillBackground. With TLoggedDocument the calls and their arguments are compared; with
 * TPaintedDocument the finished pixels are. The logged surface is put in when the document is
 * constructed, so the lists hold what is painted after that. Two sizing helpers,
 * BackgroundTileSize and CoverClipByTiles, are also called directly with plain numbers.
 */
#include "background_log_canvas.h"
#include "paint_test_support.h"
#include "style_test_document.h"

#include "pressbench/css/css_properties.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/background_paint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The rule sets no-repeat so that one paint logs one image draw, which the callers count. More
// goes last in the rule, so its declarations win over the earlier ones. Both arguments are passed
// in a single arg() call, so a percent sign inside Url is not mistaken for a place marker.
QString ImageCss(const QString& Url, const QString& More = {})
{
    return QStringLiteral("#a{background-image:url(%1);background-repeat:no-repeat;%2}").arg(Url, More);
}

// Blends two ARGB colours channel by channel, alpha included: T = 0 gives A and T = 1 gives B.
// Halfway between 0xFFFF0000 and 0xFF0000FF, red and blue both come to 127.5, round to 128, and
// the result is 0xFF800080.
quint32 Mix(quint32 A, quint32 B, double T)
{
    // Past the last stop a gradient keeps its end colour. Without the clamp a channel could also
    // leave 0..255 and spill into the neighbouring bytes of the result.
    T = std::clamp(T, 0.0, 1.0);
    quint32 R = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const double X = double(A >> Shift & 0xFF), Y = double(B >> Shift & 0xFF);
        R |= quint32(std::lround(X + (Y - X) * T)) << Shift;
    }
    return R;
}

}  // namespace

// The selection runs from the paragraph before the cell to the one after it, so the cell lies
// wholly inside. The cell has no background of its own, which makes the highlight the one expected
// fill, and HideSelection must suppress it.
TEST(BackgroundPaint, SelectedCellIsHighlighted)
{
    SetThemeColorPrc(&FixedHighlight);
    for (const bool Hide : {false, true}) {
        TLoggedDocument D({}, QStringLiteral("<p id=b>b</p><div id=a style='display:table-cell'>x</div><p id=e>e</p>"));
        D.Doc->Selection.StartElement = &D.Element("b");
        D.Doc->Selection.EndElement = &D.Element("e");
        D.Doc->HideSelection = Hide;
        D.Paint("a", TRectF{10, 10, 60, 40});
        const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
        if (Hide) {
            EXPECT_TRUE(Fills.empty());
            continue;
        }
        ASSERT_EQ(Fills.size(), 1u);
        // The highlight keeps the RGB of the theme's 0xFF3366CC but takes alpha 0x30. TRectF holds
        // edges while the logged arguments are x, y, width and height, so the box 10, 10, 60, 40
        // appears as 10, 10, 50, 30.
        EXPECT_EQ(Fills[0].Color, 0x303366CCu);
        EXPECT_EQ(Fills[0].Args, (std::vector<float>{10, 10, 50, 30}));
    }
    SetThemeColorPrc(nullptr);
}

// Declares both a colour and a gradient, so neither layer may slip through at opacity 0. Gradients
// is checked as well as Calls because gradient brushes are noted in a list of their own.
TEST(BackgroundPaint, NothingAtOpacityZero)
{
    TLoggedDocument D(QStringLiteral("#a{background:red linear-gradient(red, blue);opacity:0}"),
                      QStringLiteral("<div id=a>x</div>"));
    D.Paint("a", TRectF{0, 0, 50, 50});
    EXPECT_TRUE(D.Log->Calls.empty());
    EXPECT_TRUE(D.Log->Gradients.empty());
}

TEST(BackgroundPaint, InlineBoxFilledLineByLineInsideHalfTheBorders)
{
    TLoggedDocument D(QStringLiteral("#s{background:red;border:2px solid blue}"),
                      QStringLiteral("<p id=p><span id=s>ab cd ef</span></p>"));
    TElement& P = D.Element("p");
    TElement& S = D.Element("s");
    P.OuterRect = {0, 0, 200, 60};
    P.FInnerWidth = 200;
    TFlow* F = P.EnsureSelfFlow();
    F->FLines.resize(3);
    for (int i = 0; i < 3; ++i)
        F->FLines[std::size_t(i)].Y = float(20 * i);
    const auto Block = [](TElement& E, int Line, float X, float W, THtTextRunFlags Flags) {
        THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
        B->Line = Line;
        B->Left = X;
        B->Top = float(20 * Line);
        B->LogicalWidth = W;
        B->LogicalHeight = 18;
        B->Flags = Flags;
        return B;
    };
    TElement& Text = *S.ChildElement(0);
    THtLineBlock* Chain[] = {Block(S, 0, 10, 2, {trfInlineStart}), Block(Text, 0, 12, 30, {trfText}),
                             Block(Text, 1, 0, 40, {trfText}), Block(Text, 2, 0, 20, {trfText}),
                             Block(S, 2, 20, 2, {trfInlineEnd})};
    // The blocks are linked in reading order across line ends; the last one, the end mark, gets no
    // successor.
    for (std::size_t i = 0; i + 1 < std::size(Chain); ++i)
        Chain[i]->SetNextBlock(Chain[i + 1]);
    // Called directly rather than through Paint, which would give the span an OuterRect; here the
    // boxes have to come from the line blocks.
    S.FillBackground(THtDrawInfo());
    const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
    ASSERT_EQ(Fills.size(), 3u);
    for (int Line = 0; Line < 3; ++Line) {
        // The expected box is taken from RectsEx, so this checks the inset and not the line
        // geometry. Half of the 2px border is 1 px on each side, hence 1 added to the left and top
        // and 2 taken from the width and height.
        float Hang = 0;
        const TRectF R = S.RectsEx(Line, true, Hang);
        EXPECT_EQ(Fills[std::size_t(Line)].Args,
                  (std::vector<float>{R.Left + 1, R.Top + 1, R.Right - R.Left - 2, R.Bottom - R.Top - 2}))
            << Line;
    }
}

// An opaque body colour may replace the whole surface with Clear. A translucent one has to blend
// with what is already there, so it must arrive as a fill, and that fill covers the 200 x 200
// canvas made by TLoggedDocument.
TEST(BackgroundPaint, UnpagedBodyClearsOrFillsItsView)
{
    for (const bool Opaque : {true, false}) {
        TLoggedDocument D(Opaque ? QStringLiteral("body{background:#00ff00}")
                                 : QStringLiteral("body{background:rgba(0,255,0,0.5)}"),
                          QStringLiteral("<html><body><p>x</p></body></html>"));
        TElement& Body = *D.Doc->BodyElement;
        Body.OuterRect = {0, 0, 100, 20};
        Body.FillBackground(THtDrawInfo());
        const auto Clears = D.Log->Named(QStringLiteral("Clear"));
        const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
        if (Opaque) {
            ASSERT_EQ(Clears.size(), 1u);
            EXPECT_EQ(Clears[0].Color, 0xFF00FF00u);
            EXPECT_TRUE(Fills.empty());
        } else {
            EXPECT_TRUE(Clears.empty());
            ASSERT_EQ(Fills.size(), 1u);
            // The whole view, not the body's 100 x 20 box.
            EXPECT_EQ(Fills[0].Args, (std::vector<float>{0, 0, 200, 200}));
        }
    }
}

// A root with a background of its own paints the canvas: the body's
// background stays in the body's box.
TEST(BackgroundPaint, BodyUnderARootBackgroundFillsOnlyItsBox)
{
    TLoggedDocument D(QStringLiteral("html{background:#c0c0c0} body{background:#00ff00}"),
                      QStringLiteral("<html><body><p>x</p></body></html>"));
    TElement& Body = *D.Doc->BodyElement;
    // The box starts at x = 10 so that a fill of the box (10, 0, 100, 20) cannot be confused with
    // a fill of the view, which would start at 0.
    Body.OuterRect = {10, 0, 110, 20};
    Body.FillBackground(THtDrawInfo());
    EXPECT_TRUE(D.Log->Named(QStringLiteral("Clear")).empty());
    const auto Fills = D.Log->Named(QStringLiteral("FillRectangle"));
    ASSERT_EQ(Fills.size(), 1u);
    EXPECT_EQ(Fills[0].Args, (std::vector<float>{10, 0, 100, 20}));
}

// 33.4 has no exact binary form, so a last stop worked out by way of the height could land just
// beside 1. The comparison is exact on purpose: a near miss, or an extra stop added to reach 1,
// fails.
TEST(BackgroundPaint, LinearToBottomEndsExactlyAtOne)
{
    TLoggedDocument D(QStringLiteral("#a{background-image:linear-gradient(to bottom, red 0%, blue 100%)}"),
                      QStringLiteral("<div id=a>x</div>"));
    D.Paint("a", TRectF{0, 0, 50, 33.4f});
    ASSERT_EQ(D.Log->Gradients.size(), 1u);
    EXPECT_EQ(D.Log->Gradients[0].Kind, hbGradient);
    EXPECT_EQ(D.Log->Gradients[0].Positions, (std::vector<float>{0, 1}));
}

// Stop lengths count along the gradient line: the width for an angle of
// 90 degrees as for "to right", the height for the default direction.
TEST(BackgroundPaint, LinearStopLengthsFollowTheAngle)
{
    // The box is 200 x 100, so the two axes give different answers: 50px is 50/200 = 0.25 along
    // the width but would be 0.5 along the height. The stops do not reach the ends of the line, so
    // the expected lists also hold positions 0 and 1.
    const struct
    {
        const char* Gradient;
        std::vector<float> Positions;
    } Cases[] = {
        {"linear-gradient(90deg, red 50px, blue 150px)", {0, 0.25f, 0.75f, 1}},
        {"linear-gradient(to right, red 50px, blue 150px)", {0, 0.25f, 0.75f, 1}},
        {"linear-gradient(red 25px, blue 75px)", {0, 0.25f, 0.75f, 1}},
        {"linear-gradient(180deg, red 25px, blue 75px)", {0, 0.25f, 0.75f, 1}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Gradient);
        TLoggedDocument D(QStringLiteral("#a{background-image:%1}").arg(QLatin1String(C.Gradient)),
                          QStringLiteral("<div id=a>x</div>"));
        D.Paint("a", TRectF{0, 0, 200, 100});
        ASSERT_EQ(D.Log->Gradients.size(), 1u);
        const std::vector<float>& Got = D.Log->Gradients[0].Positions;
        ASSERT_EQ(Got.size(), C.Positions.size());
        for (std::size_t i = 0; i < Got.size(); ++i)
            EXPECT_NEAR(Got[i], C.Positions[i], 1e-4) << i;
    }
}

// Two stops at one position make a hard edge, not a blend.
TEST(BackgroundPaint, StopsAtOnePositionMakeAHardEdge)
{
    // The box is 100 px wide, so a percentage equals an x coordinate. The samples stay about 2 px
    // away from the edges at 25 and 75, where a pixel may be mixed; a blend between the paired
    // stops would still show at the other points.
    TPaintedDocument P(QStringLiteral("#a{background-image:linear-gradient(to right, blue 25%, red 25%, red 75%, "
                                      "orange 75%)}"),
                       QStringLiteral("<div id=a>x</div>"), 100, 20);
    TElement& E = P.Element(QStringLiteral("a"));
    E.OuterRect = {0, 0, 100, 20};
    E.FillBackground(THtDrawInfo());
    for (const auto& [X, Want] : {std::pair{1, 0xFF0000FFu},
                                  {23, 0xFF0000FFu},
                                  {27, 0xFFFF0000u},
                                  {50, 0xFFFF0000u},
                                  {73, 0xFFFF0000u},
                                  {77, 0xFFFFA500u},
                                  {98, 0xFFFFA500u}})
        EXPECT_LE(Distance(P.Pixel(X, 10), Want), 2) << X;
}

// The centre is 30% of 100 and 40% of 50, that is (30, 20). The farthest corner is (100, 50), 70
// across and 30 down, which gives a radius of about 76.16.
TEST(BackgroundPaint, RadialReachesTheFarthestCorner)
{
    TLoggedDocument D(
        QStringLiteral("#a{background-image:radial-gradient(circle farthest-corner at 30% 40%, red, blue)}"),
        QStringLiteral("<div id=a>x</div>"));
    D.Paint("a", TRectF{0, 0, 100, 50});
    ASSERT_EQ(D.Log->Gradients.size(), 1u);
    const TGradientFill& G = D.Log->Gradients[0];
    EXPECT_EQ(G.Kind, hbRadial);
    EXPECT_NEAR(G.Radius, std::sqrt(70.0 * 70 + 30 * 30), 1e-3);
    EXPECT_FLOAT_EQ(G.CX, 30);
    EXPECT_FLOAT_EQ(G.CY, 20);
}

// The GDI+ canvas's path-gradient brush counts from the edge; the painter
// hands it the stops reversed, so the pixels follow the CSS definition.
TEST(BackgroundPaint, RadialPixelsFollowTheCssDefinition)
{
    struct TCase
    {
        const char* Gradient;
        double CX, CY, RX, RY;
    };
    // The second gradient defaults to a centred ellipse through the corners. It keeps the box's
    // 2:1 ratio, so its radii are the half sides times the square root of 2.
    const TCase Cases[] = {
        {"radial-gradient(circle farthest-corner at 30% 40%, red, blue)", 30, 20, std::hypot(70.0, 30.0),
         std::hypot(70.0, 30.0)},
        {"radial-gradient(red, blue)", 50, 25, 50 * std::sqrt(2.0), 25 * std::sqrt(2.0)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Gradient);
        TPaintedDocument P(QStringLiteral("#a{background-image:%1}").arg(QLatin1String(C.Gradient)),
                           QStringLiteral("<div id=a>x</div>"), 100, 50);
        TElement& E = P.Element(QStringLiteral("a"));
        E.OuterRect = {0, 0, 100, 50};
        E.FillBackground(THtDrawInfo());
        for (const auto& [X, Y] : {std::pair{30, 20}, {50, 25}, {60, 10}, {90, 45}, {2, 2}, {99, 0}}) {
            // Measures from the pixel's centre and stretches the y distance by RX / RY, which
            // turns the ellipse into a circle of radius RX. For pixel (50, 25) of the ellipse, DX
            // is 0.5 and DY is 0.5 * 2 = 1, so T is about 0.016 and the expected colour is still
            // almost pure red.
            const double DX = X + 0.5 - C.CX, DY = (Y + 0.5 - C.CY) * C.RX / C.RY;
            const quint32 Want = Mix(0xFFFF0000u, 0xFF0000FFu, std::hypot(DX, DY) / C.RX);
            EXPECT_LE(Distance(P.Pixel(X, Y), Want), 2) << X << "," << Y;
        }
    }
}

// A running transition at 0.25 draws two images: the outgoing SecondImage first at 1 - 0.25 =
// 0.75, then the current one above it at 0.25. The order matters because the later draw lies on
// top.
TEST(BackgroundPaint, TransitionCrossFadesTheImages)
{
    TLoggedDocument D(ImageCss(PngDataUrl(10, 10, 0xFFFF0000u)), QStringLiteral("<div id=a>x</div>"));
    TElement& E = D.Element("a");
    TElementStyle& S = *E.Style();
    TElementBackground& B = *S.Background();
    E.LoadBackgroundImage();
    ASSERT_NE(B.Image, nullptr);
    // A different colour gives a different data URL and so a second image; the log identifies
    // images by address.
    THtImage* Old = D.Doc->GetImage(PngDataUrl(10, 10, 0xFF0000FFu), &E, false);
    ASSERT_NE(Old, nullptr);
    B.SecondImage = Old;
    S.Transitions = std::make_unique<TCSSTransitionList>(true);
    auto* T = new TCSSTransition;
    T->Prop = FindCSSProperty(u"background-image");
    T->Running = true;
    T->CurrentValue = 0.25f;
    S.Transitions->AddObject(QStringLiteral("background-image"), T);
    D.Paint("a", TRectF{0, 0, 50, 50});
    ASSERT_EQ(D.Log->Images.size(), 2u);
    EXPECT_EQ(D.Log->Images[0].Image, Old);
    EXPECT_FLOAT_EQ(D.Log->Images[0].Opacity, 0.75f);
    EXPECT_EQ(D.Log->Images[1].Image, B.Image);
    EXPECT_FLOAT_EQ(D.Log->Images[1].Opacity, 0.25f);
}

TEST(BackgroundPaint, CoverAndContainTiles)
{
    struct TCase
    {
        const char* Size;
        TBackgroundSize Kind;
        float W, H;
    };
    // For a 50 x 50 image in a 200 x 100 box the scales are 4 and 2. Cover takes the larger,
    // giving 200 x 200, and contain the smaller, giving 100 x 100. The border-box origin makes the
    // whole painted box the area to be covered.
    for (const TCase& C : {TCase{"cover", bsCover, 200, 200}, TCase{"contain", bsContain, 100, 100}}) {
        TLoggedDocument D(
            ImageCss(PngDataUrl(50, 50, 0xFF00FF00u),
                     QStringLiteral("background-size:%1;background-origin:border-box").arg(QLatin1String(C.Size))),
            QStringLiteral("<div id=a>x</div>"));
        D.Paint("a", TRectF{0, 0, 200, 100});
        ASSERT_EQ(D.Log->Images.size(), 1u) << C.Size;
        const TRectF R = D.Log->Images[0].R;
        EXPECT_FLOAT_EQ(R.Right - R.Left, C.W) << C.Size;
        EXPECT_FLOAT_EQ(R.Bottom - R.Top, C.H) << C.Size;

        // The same sizes are asked of BackgroundTileSize with a bare background, which separates
        // an error in the arithmetic from one in the painting.
        TElementBackground B;
        B.SizeKind = C.Kind;
        float TW = 0, TH = 0;
        BackgroundTileSize(B, 200, 100, 50, 50, TW, TH);
        EXPECT_FLOAT_EQ(TW, C.W) << C.Size;
        EXPECT_FLOAT_EQ(TH, C.H) << C.Size;
    }
}

TEST(BackgroundPaint, DeclaredSizesKeepTheImageRatio)
{
    TLoggedDocument D(ImageCss(PngDataUrl(40, 20, 0xFF00FF00u), QStringLiteral("background-size:80px auto")),
                      QStringLiteral("<div id=a>x</div>"));
    TElementBackground& B = *D.Element("a").Style()->Background();
    float TW = 0, TH = 0;
    // The declared width of 80 doubles the image's 40, so the auto height doubles 20 to 40.
    BackgroundTileSize(B, 200, 100, 40, 20, TW, TH);
    EXPECT_FLOAT_EQ(TW, 80);
    EXPECT_FLOAT_EQ(TH, 40);
    D.Paint("a", TRectF{0, 0, 200, 100});
    ASSERT_EQ(D.Log->Images.size(), 1u);
    EXPECT_FLOAT_EQ(D.Log->Images[0].R.Right - D.Log->Images[0].R.Left, 80);
    // The measures point at the element's inner size again.
    const TElement& E = D.Element("a");
    // Pointers are compared, not values, so a measure left attached to some other area fails even
    // if that area has the same size.
    EXPECT_EQ(B.SizeX.Parent, E.InnerWidthRef());
    EXPECT_EQ(B.SizeY.Parent, E.InnerHeightRef());
    EXPECT_EQ(B.PositionX.Parent, E.InnerWidthRef());
    EXPECT_EQ(B.PositionY.Parent, E.InnerHeightRef());
}

TEST(BackgroundPaint, PageBandTilesStayEvenAroundTheCentre)
{
    struct TCase
    {
        bool Centred;
        int Before, After;
    };
    for (const TCase& C : {TCase{true, 2, 6}, TCase{false, 2, 5}}) {
        int Before = 0, After = 0;
        // The tile spans 100 to 150 and the range to cover is 0 to 400: 100 / 50 = 2 tiles go
        // before it and (400 - 150) / 50 = 5 after it. When centred, 5 becomes 6. The middle of
        // the strip then lies (6 - 2) / 2 = 2 whole tiles from the first tile, where 5 would put
        // it half a tile out of step.
        CoverClipByTiles(100, 150, 0, 400, 50, C.Centred, Before, After);
        EXPECT_EQ(Before, C.Before);
        EXPECT_EQ(After, C.After);
        EXPECT_EQ((After - Before) % 2 == 0, C.Centred);
    }
}

TEST(BackgroundPaint, FailedImageLoadClearsTheUrlOnce)
{
    TLoggedDocument D(ImageCss(QStringLiteral("missing.png")), QStringLiteral("<div id=a>x</div>"));
    int Asked = 0;
    // The handler counts the request and leaves the data empty, which makes the load fail.
    D.Doc->OnGetImage = [&Asked](THtDocument*, const QString&, QByteArray&) { ++Asked; };
    D.Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
    TElement& E = D.Element("a");
    TElementBackground& B = *E.Style()->Background();
    ASSERT_EQ(B.ImageURL, QStringLiteral("missing.png"));
    E.LoadBackgroundImage();
    EXPECT_TRUE(B.ImageURL.isEmpty());
    EXPECT_EQ(B.Image, nullptr);
    // The emptied URL is what stops a retry: neither this paint nor the second load may ask again,
    // so Asked stays at 1.
    D.Paint("a", TRectF{0, 0, 50, 50});
    E.LoadBackgroundImage();
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(D.Log->Images.empty());
}

TEST(BackgroundPaint, RoundedCornersFillRoundRectangles)
{
    struct TCase
    {
        const char* Radius;
        const char* Call;
    };
    // Equal corners can use the round rectangle call, a single rounded corner needs a path, and a
    // zero radius falls back to the plain rectangle. Only the expected call is counted; others are
    // not ruled out.
    for (const TCase& C :
         {TCase{"10px", "FillRoundRect"}, TCase{"10px 0 0 0", "FillPath"}, TCase{"0", "FillRectangle"}}) {
        TLoggedDocument D(QStringLiteral("#a{background:red;border-radius:%1}").arg(QLatin1String(C.Radius)),
                          QStringLiteral("<div id=a>x</div>"));
        D.Paint("a", TRectF{0, 0, 100, 50});
        EXPECT_EQ(D.Log->Named(QString::fromLatin1(C.Call)).size(), 1u) << C.Radius;
    }
}

TEST(BackgroundPaint, HostileDocumentsRestoreTheSurface)
{
    // The values mix near-zero sizes, zero height, stops in falling order and lengths such as
    // 1e30, whose square no longer fits in a float.
    const QString Css = QStringLiteral(
        "div{height:30px;margin:2px}"
        "#a{background:red radial-gradient(40px 1e-9px, red, blue) 0 0/7px 3px;box-shadow:0 0 1e30px -1e30px red;"
        "border-radius:1e9px 0/0 1e9px}"
        "#b{background:linear-gradient(90deg, red, blue 1e30px) -1e30px 50%/0.001px 1e9px;outline:2px dashed red;"
        "outline-offset:-1e30px}"
        "#c{background:url(missing.png) no-repeat 1e30px 0/1e-9px 1e9px;box-shadow:inset 2px 2px 4px red;height:0}"
        "#d{background:radial-gradient(closest-side circle at -1e30px 1e30px, red 1e30%, blue -1e30%);width:1e7px}"
        "#e{display:inline;background:lime;border:3px solid;border-radius:4px}");
    TPaintedDocument P(Css,
                       QStringLiteral("<div id=a>a</div><div id=b>b</div><div id=c>c</div><div id=d>d</div>"
                                      "<p>x <span id=e>one two three four five six seven eight nine</span></p>"),
                       120, 120);
    P.Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
    // Unlike most tests here, this one runs layout, so the boxes come from the extreme style
    // values themselves.
    P.Doc->CalcSize(120, 120);
    for (const char* Id : {"a", "b", "c", "d", "e"}) {
        TElement& E = P.Element(QString::fromLatin1(Id));
        THtDrawInfo DI;
        E.FillBackground(DI);
        TElementShadow Shadow;
        E.Style()->BoxShadow(Shadow);
        E.DrawBoxShadow(DI, Shadow);
        E.DrawOutline(DI);
        // A depth of 0 means that each state saved while painting the background, shadow and
        // outline was restored, including on paths that give up early. A leftover state would
        // carry its clip or transform into the next element. The pixels are not checked.
        EXPECT_EQ(P.Doc->Surface->StateDepth(), 0) << Id;
    }
}
