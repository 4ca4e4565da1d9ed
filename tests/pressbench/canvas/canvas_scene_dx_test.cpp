// The Direct2D canvas's device, targets and scenes: availability and the
// default class, window scenes with resizing, scrolling and presenting,
// clearing, lost targets and the print refusal.

#include "dx_test_support.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

namespace {

class DxCanvasScene : public TDXTest
{
protected:
    // DefaultCanvasClass is global and one test overwrites it, so the saved value goes back before
    // the base fixture's own clean-up.
    void TearDown() override
    {
        DefaultCanvasClass = FSaved;
        TDXTest::TearDown();
    }

    // Initialised when the fixture is constructed, which happens anew for each test and before its
    // body can change the global.
    THtCanvasClass FSaved = DefaultCanvasClass;
};

}  // namespace

// Support is switched off before the scene begins. Without a context, brushes can still be
// requested, and fill and clear do nothing, so the bitmap stays white.
TEST_F(DxCanvasScene, WithoutDirect2DNothingIsDrawnAndNothingRaises)
{
    THtCanvasDX::ResetDirectXSupport(false);
    TDXBitmapScene S(20, 20);
    S.Begin();
    EXPECT_EQ(S.Canvas.Context(), nullptr);
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFFFF0000), 0, 0, 20, 20);
    S.Canvas.Clear(0xFF0000FF);
    S.End();
    EXPECT_EQ(S.Pixel(10, 10), QColor(Qt::white));
}

TEST_F(DxCanvasScene, TheDefaultClassFollowsTheLayer)
{
    struct TCase
    {
        bool Available;
        THtCanvasClass Expected;
    };
    for (const TCase& C : {TCase{true, THtCanvasDX::StaticClass()}, TCase{false, THtCanvasGP::StaticClass()}}) {
        // Each round starts from no default. InitCanvasGP supplies the fallback first, and
        // InitDirect2D replaces it only when Direct2D is available, so the order of the two calls
        // matters.
        DefaultCanvasClass = nullptr;
        InitCanvasGP();
        THtCanvasDX::ResetDirectXSupport(C.Available);
        InitDirect2D();
        EXPECT_EQ(DefaultCanvasClass, C.Expected) << "available: " << C.Available;
        // A second call must change neither the answer nor the default.
        InitDirect2D();
        EXPECT_EQ(THtCanvasDX::IsDirectXSupported(), C.Available) << "tried once";
    }
    EXPECT_EQ(THtCanvasDX::StaticClass()->PrintCanvasClass()->ClassName(), QStringLiteral("THtMetaCanvasDX"));
    EXPECT_FALSE(THtCanvasDX::StaticClass()->GetFlags().Has(hcfNeedBuffer));
    EXPECT_TRUE(THtCanvasDX::StaticClass()->GetFlags().Has(hcfSupportsTextLayouts));
}

TEST_F(DxCanvasScene, ABitmapSceneDrawsIntoTheBitmap)
{
    TDXBitmapScene S(40, 30);
    S.Begin();
    ASSERT_NE(S.Canvas.Context(), nullptr);
    // The square covers 10 to 20 on both axes, so (15, 15) lies inside it and (5, 5) outside.
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFF0000FF), 10, 10, 10, 10);
    S.End();
    EXPECT_EQ(S.Pixel(15, 15), QColor(Qt::blue));
    EXPECT_EQ(S.Pixel(5, 5), QColor(Qt::white));
}

// A view port of no width gets no context, although the fill would otherwise cover the tested
// pixel. For a window without width, ending the scene presents nothing either.
TEST_F(DxCanvasScene, AnEmptyViewPortDrawsNothing)
{
    TDXBitmapScene S(20, 20);
    S.BeginAt(TRect{5, 5, 5, 15});
    EXPECT_EQ(S.Canvas.Context(), nullptr);
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFFFF0000), 0, 0, 20, 20);
    S.End();
    EXPECT_EQ(S.Pixel(5, 10), QColor(Qt::white));
    TDXWindowScene W(0, 30);
    W.Begin();
    EXPECT_EQ(W.Canvas.Context(), nullptr);
    W.End();
    EXPECT_EQ(W.Surface.PresentCount(), 0);
}

// Drawing goes to the surface in one present at the end of the scene. The green fill stops at x =
// 30, so (50, 10) keeps the cleared white.
TEST_F(DxCanvasScene, AWindowScenePresentsToTheHostSurface)
{
    TDXWindowScene W(60, 40);
    W.Begin();
    W.Canvas.Clear(0xFFFFFFFF);
    W.Canvas.FillRectangle(W.Canvas.GetBrush(0xFF00FF00), 0, 0, 30, 40);
    W.End();
    EXPECT_EQ(W.Surface.PresentCount(), 1);
    EXPECT_EQ(W.Pixel(10, 10), QColor(Qt::green));
    EXPECT_EQ(W.Pixel(50, 10), QColor(Qt::white));
}

TEST_F(DxCanvasScene, ResizingForcesAFullRepaint)
{
    TDXWindowScene W(60, 40);
    // This first scene creates the 60 x 40 target that the next one has to resize.
    W.Begin();
    W.End();
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 80, 50}, nullptr);
    Scene.Window = TDXWindowScene::Window;
    Scene.AddUpdateRect(TRect{0, 0, 10, 10});
    Scene.ScrollY = 5;
    // A resized target holds no previous frame to scroll or keep, so both the update rectangle and
    // the scroll offset are dropped and everything is painted again.
    W.Canvas.BeginScene(Scene);
    EXPECT_TRUE(W.Canvas.Scene.UpdateRects.empty());
    EXPECT_EQ(W.Canvas.Scene.ScrollY, 0.0f);
    W.Canvas.Clear(0xFF0000FF);
    W.Canvas.EndScene();
    EXPECT_FALSE(W.Surface.LastPresent().has_value()) << "a full present";
    EXPECT_EQ(W.Surface.Frame().size(), QSize(80, 50));
    // This point lies outside the old 60 x 40 target and outside the requested update rectangle,
    // so it is blue only after a full repaint.
    EXPECT_EQ(W.Pixel(75, 45), QColor(Qt::blue));
}

// The scroll rectangle is the part of the previous frame that stays visible, and the offset is the
// scroll with its sign turned. Scrolling by (10, 5) in 100 x 60 keeps 90 x 55 starting at (10, 5)
// and moves it by (-10, -5). Scrolling by the whole width or height leaves nothing to reuse.
TEST_F(DxCanvasScene, ScrollingPresentsTheStripsAndCutsTheScrollRect)
{
    struct TCase
    {
        float ScrollX, ScrollY;
        bool Full;
        QRect ScrollRect;
    };
    const TCase Cases[] = {
        {0, 60, true, {}},                      // at least the view port's height
        {-100, 0, true, {}},                    // at least its width
        {10, 5, false, QRect(10, 5, 90, 55)},   // both axes: the content moves up and left
        {-10, -5, false, QRect(0, 0, 90, 55)},  // the other way: right and bottom cut
    };
    for (const TCase& C : Cases) {
        TDXWindowScene W(100, 60);
        W.Begin();
        // The first frame gives the second something to scroll.
        W.Canvas.Clear(0xFFFFFFFF);
        W.End();
        W.Begin(C.ScrollX, C.ScrollY);
        if (!C.Full) {
            EXPECT_FALSE(W.Canvas.Scene.UpdateRects.empty()) << "only the uncovered strips are repainted";
        }
        W.End();
        ASSERT_EQ(W.Surface.LastPresent().has_value(), !C.Full) << C.ScrollX << ", " << C.ScrollY;
        if (!C.Full) {
            EXPECT_EQ(W.Surface.LastPresent()->ScrollOffset, QPoint(-qRound(C.ScrollX), -qRound(C.ScrollY)));
            EXPECT_EQ(W.Surface.LastPresent()->ScrollRect, C.ScrollRect);
        }
    }
}

// The second scene draws nothing, so what it shows can only come from the previous frame: the band
// at 20 to 22 reappears at 10 to 12, and its old place is white.
TEST_F(DxCanvasScene, ScrollingReusesThePreviousFrame)
{
    TDXWindowScene W(40, 40);
    W.Begin();
    W.Canvas.Clear(0xFFFFFFFF);
    W.Canvas.FillRectangle(W.Canvas.GetBrush(0xFFFF0000), 0, 20, 40, 2);
    W.End();
    // Scrolled down by 10: the red band moves up; only the bottom strip is new.
    W.Begin(0, 10);
    ASSERT_EQ(W.Canvas.Scene.UpdateRects.size(), 1u);
    // The uncovered strip starts at 40 - 10 = 30; 29 allows one pixel of overlap.
    EXPECT_GE(W.Canvas.Scene.UpdateRects[0].Top, 29);
    W.End();
    EXPECT_EQ(W.Pixel(20, 10), QColor(Qt::red));
    EXPECT_EQ(W.Pixel(20, 20), QColor(Qt::white));
}

// An alpha of 0 is replaced by 255, while 0x80 stays 128. Red reads 255 in both cases, so the half
// transparent colour isn't darkened by its alpha.
TEST_F(DxCanvasScene, ClearTakesAZeroAlphaAsOpaque)
{
    struct TCase
    {
        quint32 Color;
        int Alpha;
    };
    for (const TCase& C : {TCase{0x00FF0000, 255}, TCase{0x80FF0000, 128}}) {
        TDXBitmapScene S(10, 10, 0);
        S.Begin();
        S.Canvas.Clear(C.Color);
        S.End();
        EXPECT_EQ(S.Pixel(5, 5).alpha(), C.Alpha);
        EXPECT_EQ(S.Pixel(5, 5).red(), 255);
        EXPECT_EQ(S.Pixel(5, 5).green(), 0);
    }
}

TEST_F(DxCanvasScene, ALostTargetIsRebuiltAtTheNextScene)
{
    TDXWindowScene W(30, 30);
    W.Begin();
    const qint64 First = W.Canvas.ContextVersion();
    // The loss happens inside an open scene. Ending it must not fail but drop the context, and the
    // next Begin then builds a new one with a higher version.
    TD2DRenderTarget::SimulateTargetLoss();
    W.End();
    EXPECT_EQ(W.Canvas.Context(), nullptr);
    W.Begin();
    ASSERT_NE(W.Canvas.Context(), nullptr);
    EXPECT_GT(W.Canvas.ContextVersion(), First);
    W.Canvas.Clear(0xFF00FF00);
    W.End();
    EXPECT_EQ(W.Pixel(15, 15), QColor(Qt::green));
}

// The refusal doesn't depend on the dialog: null and a real object give the same message.
TEST_F(DxCanvasScene, PrintingIsRefused)
{
    THtCanvasDX Canvas;
    QObject Dialog;
    for (QObject* D : {static_cast<QObject*>(nullptr), &Dialog}) {
        try {
            Canvas.Print(D, QStringLiteral("Title"));
            FAIL() << "Print answered";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(),
                      QStringLiteral("Use HtDefaultCanvasClass.PrintCanvasClass for creating print documents"));
        }
    }
}

// The two scenes begin back to back and are open together. The later stamp must be strictly
// greater, so a clock value in milliseconds alone wouldn't be enough.
TEST_F(DxCanvasScene, TargetsMadeInOneMillisecondGetDifferentStamps)
{
    TDXBitmapScene A(4, 4);
    TDXBitmapScene B(4, 4);
    A.Begin();
    B.Begin();
    EXPECT_LT(A.Canvas.ContextVersion(), B.Canvas.ContextVersion());
    A.End();
    B.End();
}
