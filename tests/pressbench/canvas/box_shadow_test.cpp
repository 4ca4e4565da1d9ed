#include "pressbench/canvas/box_shadow.h"

#include "gp_test_support.h"
#include "meta_test_support.h"
#include "test_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What every canvas of the shadow test class was asked, in order: the
// shadow code creates its auxiliary canvases itself.
QStringList ShadowLog;

class TShadowTestBitmap : public THtBitmap
{
public:
    qint32 GetWidth() const override { return FWidth; }
    qint32 GetHeight() const override { return FHeight; }
    void* GetCanvas() const override { return const_cast<TShadowTestBitmap*>(this); }
    THtBitmap& Create(qint32 AWidth, qint32 AHeight, bool DIB) override
    {
        THtBitmap::Create(AWidth, AHeight, DIB);
        ShadowLog << QStringLiteral("bitmap %1x%2").arg(AWidth).arg(AHeight);
        SetSize(AWidth, AHeight);
        return *this;
    }
    void SetSize(qint32 NewWidth, qint32 NewHeight) override
    {
        FWidth = NewWidth;
        FHeight = NewHeight;
    }

private:
    qint32 FWidth = 0;
    qint32 FHeight = 0;
};

class TShadowTestCanvas : public TTestCanvas
{
public:
    TShadowTestCanvas() : TTestCanvas(StaticClass()) {}
    static THtCanvasClass StaticClass();

    void BeginScene(const THtCanvasScene& AScene) override
    {
        THtCanvas::BeginScene(AScene);
        ShadowLog << QStringLiteral("scene %1x%2").arg(AScene.ViewPort.Right).arg(AScene.ViewPort.Bottom);
    }
    void FillPath(THtBrush& Brush, THtPath& Path) override
    {
        TTestCanvas::FillPath(Brush, Path);
        ShadowLog << QStringLiteral("fill %1 at %2,%3 %4")
                         .arg(Calls.back().Color, 8, 16, QChar(u'0'))
                         .arg(CurrentMatrix()->Dx())
                         .arg(CurrentMatrix()->Dy())
                         .arg(TestPathPoints(Path));
    }
    void SetCompositingMode(bool ModeOver) override
    {
        if (!ModeOver)
            ShadowLog << QStringLiteral("copy");
    }
    void BlurRect(const TRectF& R, THtPath* /*BorderPath*/, float BlurRadius) override
    {
        ShadowLog << QStringLiteral("blur %1 %2").arg(RectText(R)).arg(BlurRadius);
    }
    void DrawBitmap(THtBitmap& /*B*/, const TRectF& DestR, const TRect& SrcR, float Opacity) override
    {
        ShadowLog << QStringLiteral("draw %1 %2,%3,%4,%5 %6")
                         .arg(RectText(DestR))
                         .arg(SrcR.Left)
                         .arg(SrcR.Top)
                         .arg(SrcR.Right)
                         .arg(SrcR.Bottom)
                         .arg(Opacity, 0, 'f', 3);
    }
};

struct TShadowTestCanvasClassInfo : THtCanvasClassInfo
{
    std::unique_ptr<THtCanvas> Create() const override { return std::make_unique<TShadowTestCanvas>(); }
    THtStringList<>& AllFonts() const override { return TTestCanvas::StaticClass()->AllFonts(); }
    THtBitmapClass BitmapClass() const override { return HtClassOf<THtBitmap, TShadowTestBitmap>(); }
};

THtCanvasClass TShadowTestCanvas::StaticClass()
{
    static const TShadowTestCanvasClassInfo Info;
    return &Info;
}

THtShadowProps Shadow(const TRectF& R, float Blur, float HOffset, float VOffset, float Radius, quint8 Opacity = 255)
{
    THtShadowProps Props;
    MakeShadowProps(R, true, 0xFF000000u, Radius, HOffset, VOffset, Blur, Opacity, false, Props);
    return Props;
}

class BoxShadow : public TTestCanvasTest
{
protected:
    void SetUp() override
    {
        TTestCanvasTest::SetUp();
        THtCanvasScene Scene;
        Scene.Init(TRect{-5000, -5000, 5000, 5000}, nullptr);
        Target.BeginScene(Scene);
        ShadowLog.clear();
    }
    QStringList Draws() const { return ShadowLog.filter(QStringLiteral("draw ")); }
    qsizetype Renders() const { return ShadowLog.filter(QStringLiteral("blur ")).size(); }

    TShadowTestCanvas Target;
};

TEST_F(BoxShadow, LayoutChoosesTheMethodAndSizes)
{
    struct TCase
    {
        const char* Name;
        THtShadowProps Props;
        bool Empty;
        bool Sliced;
        qint32 Width;
        qint32 Height;
        qint32 TileSide;
        qint32 Corner;
    };
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const TCase Cases[] = {
        // e = 12; area 10000 < 40000: one bitmap of 124 x 124.
        {"small box", Shadow({0, 0, 100, 100}, 4, 2, 2, 0), false, false, 124, 124, 55, 22},
        // t = 24 + 20 + 0 + 5 = 49; area 50000 and both sides >= 49.
        {"sliced", Shadow({0, 0, 1000, 50}, 4, 0, 0, 10), false, true, 1024, 74, 73, 32},
        // 1000 x 48 is lower than t = 49: one bitmap.
        {"too low to slice", Shadow({0, 0, 1000, 48}, 4, 0, 0, 10), false, false, 1024, 72, 73, 32},
        // A long thin box whose shadow exceeds 8000000 pixels is sliced.
        {"long thin box", Shadow({0, 0, 39000, 1}, 100, 0, 0, 0), false, true, 39600, 601, 1205, 598},
        // Blur, offsets and radius are limited before they size the
        // bitmaps (t = 600 + 1000 + 1000 + 5 is above the box's side).
        {"hostile sizes", Shadow({0, 0, 1000, 1000}, 1e9f, 1e9f, -1e9f, 1e9f), false, false, 1600, 1600, 3205, 1598},
        {"no width", Shadow({10, 0, 10, 100}, 4, 0, 0, 0), true, false, 0, 0, 0, 0},
        {"not a number", Shadow({0, 0, NaN, 100}, 4, 0, 0, 0), true, false, 0, 0, 0, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const THtShadowLayout L = ShadowLayout(LimitShadowProps(Case.Props));
        EXPECT_EQ(L.Empty, Case.Empty);
        if (Case.Empty)
            continue;
        EXPECT_EQ(L.Sliced, Case.Sliced);
        EXPECT_EQ(L.Width, Case.Width);
        EXPECT_EQ(L.Height, Case.Height);
        EXPECT_EQ(L.TileSide, Case.TileSide);
        EXPECT_EQ(L.Corner, Case.Corner);
    }
    const THtShadowLayout L = ShadowLayout(Shadow({50, 50, 150, 150}, 4, 2, 2, 0));
    EXPECT_EQ(L.S, (TRectF{40, 40, 164, 164}));
    EXPECT_EQ(L.Color, 0xFE000000u);
}

TEST_F(BoxShadow, SingleBitmapIsBlurredCutOutAndDrawnWithOpacity)
{
    Target.DrawShadow(nullptr, Shadow({50, 50, 150, 150}, 4, 2, 2, 0, 128));
    const QStringList Expected = {
        QStringLiteral("bitmap 124x124"),
        QStringLiteral("scene 124x124"),
        QStringLiteral("fill fe000000 at -38,-38 M50,50 150,50 150,150 50,150 Z"),
        QStringLiteral("blur 0,0,124,124 2"),
        QStringLiteral("copy"),
        QStringLiteral("fill 00ffffff at -40,-40 M50,50 150,50 150,150 50,150 Z"),
        QStringLiteral("draw 40,40,164,164 0,0,124,124 0.502"),
    };
    EXPECT_EQ(ShadowLog, Expected);
}

TEST_F(BoxShadow, OpaqueBackgroundIsNotCutOut)
{
    struct TCase
    {
        bool HasBackground;
        quint32 BackgroundColor;
        bool CutOut;
    };
    for (const TCase& Case :
         {TCase{true, 0xFFFFFFFFu, false}, TCase{true, 0x80FFFFFFu, true}, TCase{false, 0xFFFFFFFFu, true}}) {
        ShadowLog.clear();
        THtShadowProps Props = Shadow({0, 0, 100, 100}, 4, 2, 2, 0);
        Props.HasBackground = Case.HasBackground;
        Props.BackgroundColor = Case.BackgroundColor;
        Target.DrawShadow(nullptr, Props);
        EXPECT_EQ(ShadowLog.contains(QStringLiteral("copy")), Case.CutOut) << Case.BackgroundColor;
    }
}

TEST_F(BoxShadow, SlicedShadowReusesItsTileAndAppliesOpacity)
{
    Target.DrawShadow(nullptr, Shadow({0, 0, 1000, 50}, 4, 0, 0, 10, 128));
    EXPECT_TRUE(ShadowLog.contains(QStringLiteral("bitmap 73x73")));
    EXPECT_EQ(Renders(), 1);
    const QStringList First = Draws();
    ASSERT_EQ(First.size(), 8);
    EXPECT_EQ(First[0], QStringLiteral("draw -12,-12,20,20 0,0,32,32 0.502"));
    EXPECT_EQ(First[4], QStringLiteral("draw 20,-12,980,20 32,0,33,32 0.502"));

    // Only the opacity differs: the tile is drawn again, not rendered.
    Target.DrawShadow(nullptr, Shadow({0, 0, 1000, 50}, 4, 0, 0, 10, 255));
    EXPECT_EQ(Renders(), 1);
    EXPECT_TRUE(Draws().last().endsWith(QStringLiteral(" 1.000")));

    // The cut-out depends on the background: another tile.
    THtShadowProps WithBackground = Shadow({0, 0, 1000, 50}, 4, 0, 0, 10, 255);
    WithBackground.HasBackground = true;
    Target.DrawShadow(nullptr, WithBackground);
    EXPECT_EQ(Renders(), 2);
    EXPECT_EQ(ShadowLog.filter(QStringLiteral("bitmap ")).size(), 1);  // the same tile object
}

TEST_F(BoxShadow, SlicesFollowScaleButNotRotation)
{
    Target.ScaleTransform(2, 2);
    Target.DrawShadow(nullptr, Shadow({0, 0, 1000, 50}, 4, 0, 0, 10));
    // Corners of 2k device pixels, placed with the identity matrix.
    EXPECT_EQ(Draws().first(), QStringLiteral("draw -24,-24,40,40 0,0,32,32 1.000"));
    EXPECT_EQ(Target.StateDepth(), 0);

    ShadowLog.clear();
    Target.RotateTransform(30);
    Target.DrawShadow(nullptr, Shadow({0, 0, 1000, 50}, 4, 0, 0, 10));
    EXPECT_EQ(Draws().first(), QStringLiteral("draw -12,-12,20,20 0,0,32,32 1.000"));
}

TEST_F(BoxShadow, DegenerateBoxesDrawNothing)
{
    Target.DrawShadow(nullptr, Shadow({10, 10, 10, 50}, 4, 0, 0, 0));
    Target.DrawShadow(nullptr, Shadow({0, 0, std::numeric_limits<float>::infinity(), 50}, 4, 0, 0, 0));
    EXPECT_TRUE(ShadowLog.isEmpty());
    // A scale that throws the slices out of any pixel range skips them.
    Target.ScaleTransform(1e30f, 1e30f);
    Target.DrawShadow(nullptr, Shadow({0, 0, 1000, 50}, 4, 0, 0, 10));
    EXPECT_TRUE(Draws().isEmpty());
    EXPECT_EQ(Target.StateDepth(), 0);
}

int Alpha(const TGPBitmapScene& Scene, int X, int Y)
{
    return Scene.Pixel(X, Y).alpha();
}

TEST_F(BoxShadow, SingleBitmapPixelsOnTheQPainterCanvas)
{
    TGPBitmapScene Scene(300, 300);
    Scene.Begin();
    Scene.Canvas.DrawShadow(nullptr, Shadow({100, 100, 200, 200}, 4, 10, 10, 0));
    Scene.End();
    Scene.SaveForReview(QStringLiteral("box_shadow_single"));
    EXPECT_EQ(Alpha(Scene, 150, 150), 0);    // the box without background is cut out
    EXPECT_GT(Alpha(Scene, 204, 150), 200);  // shadow beside the box
    EXPECT_EQ(Alpha(Scene, 240, 150), 0);    // beyond the blur extent
    EXPECT_EQ(Alpha(Scene, 150, 90), 0);     // the shadow is moved down
    // The blur falls off towards the outside.
    for (int x = 205; x < 222; ++x)
        EXPECT_GE(Alpha(Scene, x, 150), Alpha(Scene, x + 1, 150)) << x;
    EXPECT_GT(Alpha(Scene, 211, 150), 30);
    EXPECT_LT(Alpha(Scene, 211, 150), 225);
}

TEST_F(BoxShadow, SlicedPixelsMatchTheSingleBitmapAtHalfOpacity)
{
    // A 600 x 200 box is sliced; its edges must look like the single
    // bitmap's of a small box with the same shadow, at the given opacity.
    TGPBitmapScene Sliced(800, 400);
    Sliced.Begin();
    Sliced.Canvas.DrawShadow(nullptr, Shadow({100, 100, 700, 300}, 4, 10, 10, 0, 128));
    Sliced.End();
    Sliced.SaveForReview(QStringLiteral("box_shadow_sliced"));
    TGPBitmapScene Single(300, 300);
    Single.Begin();
    Single.Canvas.DrawShadow(nullptr, Shadow({100, 100, 200, 200}, 4, 10, 10, 0, 128));
    Single.End();
    EXPECT_EQ(Alpha(Sliced, 400, 200), 0);
    for (int d = -4; d < 20; ++d) {
        EXPECT_NEAR(Alpha(Sliced, 700 + d, 200), Alpha(Single, 200 + d, 150), 3) << "right " << d;
        EXPECT_NEAR(Alpha(Sliced, 400, 300 + d), Alpha(Single, 150, 200 + d), 3) << "bottom " << d;
    }
    EXPECT_NEAR(Alpha(Sliced, 705, 200), 127, 4);
}

TEST_F(BoxShadow, InsetShadowPaintsInsideTheBoxAroundTheHole)
{
    struct TCase
    {
        const char* Name;
        float Blur, HOffset, Spread, Radius;
        // Probes: x on the row y = 150 and whether shadow shows there.
        std::vector<std::pair<int, bool>> Probes;
    };
    const TCase Cases[] = {
        // The hole moves right by 10: the left band is shadow, the right one not.
        {"offset", 0, 10, 0, 0, {{95, false}, {102, true}, {108, true}, {115, false}, {195, false}, {205, false}}},
        // The spread shrinks the hole on every side; nothing leaks outside.
        {"spread", 0, 0, 20, 0, {{98, false}, {105, true}, {118, true}, {125, false}, {185, true}, {202, false}}},
        // A spread past the middle puts the whole box in shadow.
        {"full", 0, 0, 60, 0, {{98, false}, {150, true}, {199, true}, {202, false}}},
        // Blur fades towards the middle and keeps the edge dark.
        {"blur", 4, 0, 5, 0, {{96, false}, {101, true}, {150, false}, {199, true}, {204, false}}},
    };
    for (const TCase& C : Cases) {
        TGPBitmapScene Scene(300, 300);
        Scene.Begin();
        THtShadowProps P = Shadow({100, 100, 200, 200}, C.Blur, C.HOffset, 0, C.Radius);
        P.Inset = true;
        P.Spread = C.Spread;
        Scene.Canvas.DrawShadow(nullptr, P);
        Scene.End();
        for (const auto& [X, Shadowed] : C.Probes)
            EXPECT_EQ(Alpha(Scene, X, 150) > 100, Shadowed) << C.Name << " at " << X;
    }
}

TEST_F(BoxShadow, InsetShadowFollowsTheBoxPathAndRoundedCorners)
{
    // A round box (radius 50 on a 100 square) with a spread: the corner of
    // the square outside the circle stays empty, the ring inside is shadow.
    TGPBitmapScene Scene(300, 300);
    Scene.Begin();
    THtShadowProps P = Shadow({100, 100, 200, 200}, 0, 0, 0, 50);
    P.Inset = true;
    P.Spread = 10;
    Scene.Canvas.DrawShadow(nullptr, P);
    Scene.End();
    EXPECT_EQ(Alpha(Scene, 103, 103), 0);
    EXPECT_GT(Alpha(Scene, 104, 150), 100);
    EXPECT_EQ(Alpha(Scene, 150, 150), 0);
    // The same through a path of the box.
    TGPBitmapScene Pathed(300, 300);
    Pathed.Begin();
    std::unique_ptr<THtPath> Box = Pathed.Canvas.ClassType()->PathClass()->Create();
    Box->AddEllipse(100, 100, 100, 100);
    P.OneBorderRadius = false;
    Pathed.Canvas.DrawShadow(Box.get(), P);
    Pathed.End();
    EXPECT_EQ(Alpha(Pathed, 103, 103), 0);
    EXPECT_GT(Alpha(Pathed, 104, 150), 100);
    EXPECT_EQ(Alpha(Pathed, 150, 150), 0);
}

}  // namespace
