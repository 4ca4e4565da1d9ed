// State, clips, transforms, smoothing and pixel snapping of the Direct2D
// canvas.

#include "dx_test_support.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

namespace {

using DxCanvasState = TDXTest;

// Sets just the linear part; the translation stays 0, so the snapping cases depend on scale and
// rotation alone.
THtMatrixData Matrix(float a, float b, float c, float d)
{
    THtMatrixData M;
    M.Init(a, b, c, d, 0, 0);
    return M;
}

}  // namespace

TEST_F(DxCanvasState, RestoreStatePopsWhatItsStatePushed)
{
    TDXBitmapScene S(100, 100);
    S.Begin();
    TD2DRenderTarget& T = *S.Canvas.Context();
    // The depths are taken as a baseline after Begin, so the checks hold whatever the scene itself
    // has already pushed.
    const qint32 Clips = T.ClipDepth();
    const qint32 Layers = T.LayerDepth();
    S.Canvas.SaveState();
    S.Canvas.IntersectClip(TRectF{0, 0, 80, 80});
    THtPathDX Ellipse;
    Ellipse.AddEllipse(10, 10, 50, 50);
    // A clip that is not a rectangle needs a layer, whereas rectangles use the cheaper clip stack.
    // The mix of rectangle, ellipse and rectangle therefore counts as 2 clips and 1 layer, and
    // RestoreState has to undo them nested, the last one first.
    S.Canvas.IntersectClip(Ellipse);
    S.Canvas.IntersectClip(TRectF{5, 5, 70, 70});
    // This refers to an entry of the canvas's own state stack, so it is read before RestoreState
    // changes that stack.
    const THtDXState& State = S.Canvas.DXStates().back();
    EXPECT_EQ(State.Clips, 2);
    EXPECT_EQ(State.Layers, 1);
    EXPECT_EQ(State.Transforms, 0);
    EXPECT_EQ(T.ClipDepth(), Clips + 2);
    EXPECT_EQ(T.LayerDepth(), Layers + 1);
    const QTransform Before = T.Transform();
    S.Canvas.RestoreState();
    EXPECT_EQ(T.ClipDepth(), Clips);
    EXPECT_EQ(T.LayerDepth(), Layers);
    EXPECT_EQ(T.Transform(), Before);
    // The clip is as before: the whole bitmap can be painted again.
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFF0000FF), 0, 0, 100, 100);
    S.End();
    // The pixel lies outside the 80 x 80 clip, so it turns blue only if that clip is gone.
    EXPECT_EQ(S.Pixel(95, 95), QColor(Qt::blue));
}

TEST_F(DxCanvasState, ATransformIsUndoneByRestoreState)
{
    TDXBitmapScene S(50, 50);
    S.Begin();
    const QTransform Saved = S.Canvas.Context()->Transform();
    S.Canvas.SaveState();
    S.Canvas.TranslateTransform(7, 3);
    EXPECT_EQ(S.Canvas.DXStates().back().Transforms, 1);
    // In a QTransform product the left factor is applied first: the new translation acts on the
    // drawing's coordinates, then the saved transform follows.
    EXPECT_EQ(S.Canvas.Context()->Transform(), QTransform::fromTranslate(7, 3) * Saved);
    S.Canvas.RestoreState();
    EXPECT_EQ(S.Canvas.Context()->Transform(), Saved);
    S.End();
}

TEST_F(DxCanvasState, ABoundSceneIsOffsetByItsClipOrigin)
{
    TDXBitmapScene S(200, 200);
    S.BeginAt(TRect{10, 20, 110, 120});
    S.Canvas.SaveState();
    S.Canvas.TranslateTransform(5, 5);
    // The target's own origin is the corner (10, 20) of the bound rectangle, so the canvas matrix
    // is followed by a shift of (-10, -20). RestoreState must apply the same shift again when it
    // sets the older matrix.
    const QTransform Expected = ToQTransform(*S.Canvas.CurrentMatrix()) * QTransform::fromTranslate(-10, -20);
    EXPECT_EQ(S.Canvas.Context()->Transform(), Expected);
    S.Canvas.RestoreState();
    EXPECT_EQ(S.Canvas.Context()->Transform(),
              ToQTransform(*S.Canvas.CurrentMatrix()) * QTransform::fromTranslate(-10, -20));
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFFFF0000), 0, 0, 5, 5);
    S.End();
    // The fill from (0, 0) to (5, 5) lands at x 10 to 15 and y 20 to 25 of the bitmap, which holds
    // the first probe and not the second.
    EXPECT_EQ(S.Pixel(12, 22), QColor(Qt::red));
    EXPECT_EQ(S.Pixel(8, 18), QColor(Qt::white));
}

TEST_F(DxCanvasState, AZeroWidthClipHidesEverythingUntilRestored)
{
    TDXBitmapScene S(30, 30);
    S.Begin();
    S.Canvas.SaveState();
    // Left and right are both 10, so the clip is empty. It must hide the full-size red fill
    // instead of counting as no clip at all.
    S.Canvas.IntersectClip(TRectF{10, 10, 10, 50});
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFFFF0000), 0, 0, 30, 30);
    S.Canvas.RestoreState();
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFF0000FF), 0, 0, 5, 5);
    S.End();
    EXPECT_EQ(S.Pixel(15, 15), QColor(Qt::white));
    EXPECT_EQ(S.Pixel(2, 2), QColor(Qt::blue));
}

TEST_F(DxCanvasState, APathClipOutsideTheViewIsPushedAsARectangle)
{
    TDXBitmapScene S(30, 30);
    S.Begin();
    S.Canvas.SaveState();
    THtPathDX Far;
    // The ellipse begins at 1000 in a scene 30 pixels wide. Nothing of it can be seen, so one
    // rectangle clip does the job and no layer is made.
    Far.AddEllipse(1000, 1000, 50, 50);
    S.Canvas.IntersectClip(Far);
    EXPECT_EQ(S.Canvas.DXStates().back().Clips, 1);
    EXPECT_EQ(S.Canvas.DXStates().back().Layers, 0);
    S.Canvas.RestoreState();
    S.End();
}

TEST_F(DxCanvasState, APathClipKeepsAntialiasedEdges)
{
    TDXBitmapScene S(60, 60);
    S.Begin();
    S.Canvas.SaveState();
    THtPathDX Circle;
    Circle.AddEllipse(10, 10, 40, 40);
    S.Canvas.IntersectClip(Circle);
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFF000000), 0, 0, 60, 60);
    S.Canvas.RestoreState();
    S.End();
    EXPECT_EQ(S.Pixel(30, 30), QColor(Qt::black));
    // The point is about 25 from the centre (30, 30), outside the radius 20 but inside the
    // circle's bounding box. It would be black if the clip were reduced to that box.
    EXPECT_EQ(S.Pixel(12, 12), QColor(Qt::white));
    bool Partial = false;
    // These columns straddle the circle's leftmost point at x = 10. Black on white gives a green
    // value between 0 and 255 only where the edge is blended.
    for (int x = 8; x < 14; ++x) {
        const int g = S.Pixel(x, 30).green();
        Partial = Partial || (g > 0 && g < 255);
    }
    EXPECT_TRUE(Partial) << "the circle's edge is blended";
}

TEST_F(DxCanvasState, SnappingFollowsTheTable)
{
    struct TCase
    {
        THtMatrixData M;
        // A member pointer lets one table drive all three snapping methods.
        float (THtCanvasDX::*Snap)(float) const;
        float In, Out;
    };
    THtMatrixData Rotation;
    Rotation.CreateRotation(30);
    // At scale 2 the value 10.2 is 20.4 device pixels: the pixel centre chosen is 19.5, which is
    // 9.75 in canvas units, and the whole pixel is 20, which is 10. Scales 1 and 10 leave the
    // centre snapping out, and a rotation leaves positions and widths as they are. A width of 0.2
    // grows to one pixel, but 0 stays 0.
    const TCase Cases[] = {
        {Matrix(2, 0, 0, 2), &THtCanvasDX::SnapToPixelCenter, 10.2f, 9.75f},
        {THtMatrixData(), &THtCanvasDX::SnapToPixelCenter, 10.2f, 10.2f},
        {Matrix(10, 0, 0, 10), &THtCanvasDX::SnapToPixelCenter, 10.22f, 10.22f},
        {THtMatrixData(), &THtCanvasDX::SnapToPixel, 10.2f, 10.0f},
        {Matrix(2, 0, 0, 2), &THtCanvasDX::SnapToPixel, 10.2f, 10.0f},
        {Rotation, &THtCanvasDX::SnapToPixel, 10.2f, 10.2f},
        {THtMatrixData(), &THtCanvasDX::SnapLineWidth, 0.2f, 1.0f},
        {Rotation, &THtCanvasDX::SnapLineWidth, 0.2f, 0.2f},
        {Matrix(2, 0, 0, 2), &THtCanvasDX::SnapLineWidth, 0.0f, 0.0f},
    };
    THtCanvasDX Canvas;
    for (const TCase& C : Cases) {
        // With false the matrix replaces the current one, so the cases do not build on each other
        // although they share a canvas.
        Canvas.MatrixTransform(C.M, false);
        EXPECT_FLOAT_EQ((Canvas.*C.Snap)(C.In), C.Out) << C.In;
    }
}

TEST_F(DxCanvasState, SmoothingOffRightAfterBeginSceneReachesTheTarget)
{
    TDXBitmapScene S(10, 10);
    S.Begin();
    // Without this known starting mode the change to Aliased below would prove nothing.
    ASSERT_EQ(S.Canvas.Context()->AntialiasMode(), TD2DAntialias::PerPrimitive);
    S.Canvas.SetSmoothingMode(false);
    EXPECT_EQ(S.Canvas.Context()->AntialiasMode(), TD2DAntialias::Aliased);
    S.Canvas.SetSmoothingMode(true);
    EXPECT_EQ(S.Canvas.Context()->AntialiasMode(), TD2DAntialias::PerPrimitive);
    S.End();
}
