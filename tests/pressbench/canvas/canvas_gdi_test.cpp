// The GDI canvas on a bitmap and on a window back buffer: state stack,
// snapping, translucency, transforms, class operations, clip culling and
// blur.
#include "gdi_test_support.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdi/pen_gdi.h"

#include <QImage>

#include <functional>
#include <limits>
#include <vector>

namespace {

class GdiCanvas : public TGdiObjectsTest
{};

// Pixels of the area that differ from white.
int InkIn(const TGdiBitmapScene& S, const QRect& R)
{
    int Count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, so the loop
    // uses <= and InkInRow gets an inclusive end. QRect(0, 0, 40, 40) covers 0 to 39.
    for (int y = R.top(); y <= R.bottom(); ++y)
        Count += S.InkInRow(y, R.left(), R.right());
    return Count;
}

}  // namespace

TEST(GdiRounding, TiesGoToEvenAndFarValuesStayInRange)
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond 32 bits stop at
    // the nearest limit and NaN gives 0; a plain cast of these to an integer is undefined in C++.
    const struct
    {
        double Value;
        qint32 Expected;
    } Cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.49, 0},
        {1e30, std::numeric_limits<qint32>::max()},
        {-5.9e23, std::numeric_limits<qint32>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(GdiRound(Case.Value), Case.Expected) << Case.Value;
}

TEST_F(GdiCanvas, RestoreWithoutSaveRaises)
{
    TGdiBitmapScene S(20, 20);
    S.Begin();
    // One matched pair comes first, so the failing call meets a stack that was used and emptied,
    // not one never filled.
    S.Canvas.SaveState();
    S.Canvas.RestoreState();
    // Caught by hand because the message is checked too. ADD_FAILURE does not leave the function,
    // so the scene is ended on either path.
    try {
        S.Canvas.RestoreState();
        ADD_FAILURE() << "no exception";
    } catch (const EHtCanvasError& E) {
        EXPECT_STREQ(E.what(), "Restore from empty GDI state stack");
    }
    S.End();
}

TEST_F(GdiCanvas, HorizontalLineCoversItsLastPixel)
{
    TGdiBitmapScene S(40, 20);
    S.Begin();
    THtPenGDI Pen;
    Pen.Create(0xFF000000, 1);
    // GDI's own LineTo leaves out the end point, which would ink only 10 to 19. The canvas has to
    // add pixel 20, giving 11. The y of 10.5 is the middle of row 10, so rows 9 and 11 stay white.
    S.Canvas.DrawLine(Pen, 10, 10.5f, 20, 10.5f);
    S.End();
    EXPECT_EQ(S.InkInRow(10, 10, 20), 11);
    EXPECT_EQ(S.Pixel(9, 10), QColor(Qt::white));
    EXPECT_EQ(S.Pixel(21, 10), QColor(Qt::white));
    EXPECT_EQ(S.InkInRow(9, 0, 39) + S.InkInRow(11, 0, 39), 0);
}

TEST_F(GdiCanvas, OpaqueAndTransparentRectangles)
{
    TGdiBitmapScene S(40, 40);
    S.Begin();
    // The alpha byte is zero, so this red fill over the whole bitmap must leave no trace.
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0x00FF0000), 0, 0, 40, 40);
    // The edges 10.3 and 20.7 round to 10 and 21. With the right edge excluded that is pixels 10
    // to 20, or 11 x 11 = 121.
    S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFF0000FF), 10.3f, 10.3f, 10.4f, 10.4f);
    S.End();
    // Opaque fills stay on GDI's integer grid: no partly covered pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QColor C = S.Pixel(x, y);
            EXPECT_TRUE(C == QColor(Qt::white) || C == QColor(Qt::blue)) << x << "," << y;
        }
    EXPECT_EQ(InkIn(S, QRect(0, 0, 40, 40)), 121) << "10..20 on both axes";
}

TEST_F(GdiCanvas, TranslucentRectangleOutlineBlendsEachPixelOnce)
{
    TGdiBitmapScene S(40, 40);
    S.Begin();
    THtPenGDI Pen;
    Pen.Create(0x80000000, 2);
    // Round cap and join are set so that the change made by DrawRectangle shows: it leaves the
    // caller's pen with a square cap and miter join, and a pen reused afterwards keeps them.
    Pen.SetLineCap(lcRound);
    Pen.SetLineJoin(ljRound);
    S.Canvas.DrawRectangle(Pen, 10, 10, 20, 20);
    S.End();
    EXPECT_EQ(Pen.LineCap(), lcSquare);
    EXPECT_EQ(Pen.LineJoin(), ljMiter);
    // A pixel from the middle of the top side, covered by one side only, serves as the reference
    // colour. The corners lie on two sides and would come out darker if the sides were blended one
    // after the other.
    const QColor Edge = S.Pixel(20, 10);
    EXPECT_NE(Edge, QColor(Qt::white));
    for (const QPoint& P : {QPoint(10, 10), QPoint(29, 10), QPoint(10, 29), QPoint(29, 29), QPoint(10, 20),
                            QPoint(29, 20), QPoint(20, 29), QPoint(11, 11)})
        EXPECT_EQ(S.Pixel(P.x(), P.y()), Edge) << P.x() << "," << P.y();
    // The two-pixel outline lies inside the rectangle, on 10 and 11 at the near sides and up to 29
    // at the far ones, so 12 and 30 are the first clear pixels.
    EXPECT_EQ(S.Pixel(12, 12), QColor(Qt::white));
    EXPECT_EQ(S.Pixel(30, 30), QColor(Qt::white));
}

TEST_F(GdiCanvas, ZeroMatrixBecomesATinyScale)
{
    TGdiBitmapScene S(10, 10);
    S.Begin();
    // Both scales are zero, with an offset of 3 and 4. The canvas puts 0.000001 on the diagonal,
    // which keeps the determinant above zero, and leaves the offset as it was.
    THtMatrixData Zero;
    Zero.Init(0, 0, 0, 0, 3, 4);
    EXPECT_NO_THROW(S.Canvas.MatrixTransform(Zero, false));
    EXPECT_FLOAT_EQ(S.Canvas.CurrentMatrix()->M11(), 0.000001f);
    EXPECT_FLOAT_EQ(S.Canvas.CurrentMatrix()->M22(), 0.000001f);
    EXPECT_FLOAT_EQ(S.Canvas.CurrentMatrix()->Dx(), 3);
    S.End();
}

TEST_F(GdiCanvas, ClassOperations)
{
    const THtCanvasClass C = THtCanvasGDI::StaticClass();
    QString Family = QStringLiteral("font awesome 5 free");
    C->DecodeFontFamily(Family);
    EXPECT_EQ(Family, QStringLiteral("Font Awesome 5 Free Solid"));
    QStringList Fonts;
    C->GetFonts(Fonts);
    // In GDI font lists a leading @ marks the variant of a face for vertical writing; GetFonts has
    // to drop those.
    for (const QString& Face : Fonts)
        EXPECT_FALSE(Face.startsWith(u'@')) << Face.toStdString();
    THtCanvasGDI Canvas;
    // No scene has been begun on this canvas; Print reports false for a null first argument and
    // does not raise.
    EXPECT_FALSE(Canvas.Print(nullptr, QString()));
    // The whole set is compared, so adding or removing a flag of the class has to be matched here.
    EXPECT_EQ(C->GetFlags(), (THtCanvasFlags{hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing,
                                             hcfSupportsSimpleLayouts, hcfFullRepaint, hcfIntCoordinates}));
    EXPECT_EQ(C->PrintCanvasClass()->ClassName(), QStringLiteral("THtMetaCanvasGDI"));
    // Comparing addresses shows that AllFonts returns a reference to one lasting list and not a
    // fresh copy per call.
    EXPECT_EQ(&C->AllFonts(), &C->AllFonts());
}

TEST_F(GdiCanvas, ClipPathCulling)
{
    struct TCase
    {
        const char* Name;
        bool Lossy;
        std::vector<QPointF> Points;  // a polygon
        int Expected;                 // inked pixels after filling everything; -1: part
    };
    // A clip path without area, or wholly outside the bitmap, clips everything away and is not
    // ignored, hence 0. With lossy transfer the triangle's diagonal no longer limits the fill, and
    // all 20 x 20 = 400 pixels are inked.
    const std::vector<TCase> Cases = {
        {"diagonal triangle clips", false, {{0, 0}, {20, 0}, {0, 20}}, -1},
        {"outside the clip box", false, {{100, 100}, {120, 100}, {100, 120}}, 0},
        {"two points", false, {{0, 0}, {10, 0}}, 0},
        {"no area", false, {{0, 0}, {10, 0}, {20, 0}}, 0},
        {"lossy transfer", true, {{0, 0}, {20, 0}, {0, 20}}, 400},
    };
    for (const TCase& C : Cases) {
        TGdiBitmapScene S(20, 20);
        S.Begin();
        // The clip is set between save and restore, so it is gone again before the scene ends.
        S.Canvas.SaveState();
        THtPathGDI Path(true);
        Path.SetClipTransferLossy(C.Lossy);
        Path.MoveTo(float(C.Points[0].x()), float(C.Points[0].y()));
        for (size_t i = 1; i < C.Points.size(); ++i)
            Path.LineTo(float(C.Points[i].x()), float(C.Points[i].y()));
        Path.CloseFigure();
        S.Canvas.IntersectClip(Path);
        S.Canvas.FillRectangle(S.Canvas.GetBrush(0xFF000000), 0, 0, 20, 20);
        S.Canvas.RestoreState();
        S.End();
        const int Ink = InkIn(S, QRect(0, 0, 20, 20));
        // The triangle is half of 400 pixels, about 200. Which pixels on the diagonal count
        // depends on rasterising, so a range is accepted that still excludes both an empty and a
        // full fill.
        if (C.Expected < 0) {
            EXPECT_GT(Ink, 150) << C.Name;
            EXPECT_LT(Ink, 300) << C.Name;
        } else {
            EXPECT_EQ(Ink, C.Expected) << C.Name;
        }
    }
}

TEST_F(GdiCanvas, BlurChangesPixelsInsideTheClipOnly)
{
    // A black square on white; the blur area covers its edge.
    const auto Paint = [](THtCanvasGDI& Canvas) { Canvas.FillRectangle(Canvas.GetBrush(0xFF000000), 20, 20, 20, 20); };
    // Matches the TRectF{10, 10, 30, 30} passed to BlurRect: its right and bottom edges are
    // exclusive, while this QRect is given by position and size.
    const QRect Area(10, 10, 20, 20);  // device pixels 10..29
    struct TCase
    {
        const char* Name;
        bool SceneBitmap;
        bool Border;
    };
    for (const TCase& C :
         {TCase{"scene bitmap", true, false}, TCase{"back buffer", false, false}, TCase{"border path", true, true}}) {
        QImage Buffer(60, 60, QImage::Format_ARGB32_Premultiplied);
        Buffer.fill(Qt::white);
        TGfxDeviceTarget Target(Buffer);
        TGdiBitmapScene S(60, 60);
        // The same canvas object draws either to the scene's own bitmap or to Target over Buffer.
        // S.End() closes both kinds of scene, and the pixels are then read from whichever surface
        // was used.
        if (C.SceneBitmap) {
            S.Begin();
        } else {
            THtCanvasScene Scene;
            Scene.Init(TRect{0, 0, 60, 60}, &Target);
            S.Canvas.BeginScene(Scene);
        }
        Paint(S.Canvas);
        // Covers pixels 14 to 25. When it is passed to BlurRect the blur must leave its inside
        // alone, so only the ring between it and the area may change.
        THtPathGDI Border;
        Border.AddRectangle(14, 14, 12, 12);
        S.Canvas.BlurRect(TRectF{10, 10, 30, 30}, C.Border ? &Border : nullptr, 3);
        S.End();
        const QImage& Pixels = C.SceneBitmap ? S.Bitmap.Image() : Buffer;
        // The picture as it looks without a blur, set pixel by pixel and not through the canvas,
        // so that any difference comes from the blur.
        QImage Reference(60, 60, QImage::Format_ARGB32_Premultiplied);
        Reference.fill(Qt::white);
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x)
                Reference.setPixel(x, y, 0xFF000000);
        int ChangedInside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool Inside = Area.contains(x, y) && !(C.Border && QRect(14, 14, 12, 12).contains(x, y));
                const bool Changed = Pixels.pixel(x, y) != Reference.pixel(x, y);
                if (!Inside) {
                    EXPECT_FALSE(Changed) << C.Name << " " << x << "," << y;
                }
                ChangedInside += Changed;
            }
        // Without this a blur that did nothing would pass the loop above. In the border case the
        // square's left edge at rows 26 to 29 is still in the ring and gives pixels to change.
        EXPECT_GT(ChangedInside, 10) << C.Name;
    }
}

TEST_F(GdiCanvas, ArcsStartWhereTheyAreDrawn)
{
    TGdiBitmapScene S(60, 60);
    S.Begin();
    THtPenGDI Pen;
    Pen.Create(0xFF000000, 1);
    // Leaves the current position near (2, 0). If the arc were joined to it, the connecting line
    // would cross row 15 and column 20 on its way to the arc, which stays clear of both.
    S.Canvas.DrawLine(Pen, 0, 0.5f, 2, 0.5f);
    S.Canvas.DrawArc(Pen, 30, 30, 20, 20, 0, 90);
    S.End();
    // No line joins the last position to the arc.
    EXPECT_EQ(S.InkInRow(15, 0, 59), 0);
    EXPECT_EQ(S.InkInColumn(20, 2, 59), 0);
    EXPECT_GT(S.InkInRow(45, 30, 59) + S.InkInColumn(45, 30, 59), 0) << "the arc is drawn";
}

TEST_F(GdiCanvas, DegenerateGeometryDrawsNothing)
{
    struct TCase
    {
        const char* Name;
        std::function<void(THtCanvasGDI&)> Draw;
    };
    const std::vector<TCase> Cases = {
        {"zero matrix",
         [](THtCanvasGDI& C) {
             THtMatrixData Zero;
             Zero.Init(0, 0, 0, 0, 0, 0);
             // The zero matrix turns into a scale of 0.000001, so the 40-unit square below shrinks
             // to 0.00004 and covers no pixel.
             C.MatrixTransform(Zero, true);
             C.FillRectangle(C.GetBrush(0xFF000000), 0, 0, 40, 40);
         }},
        {"empty path",
         [](THtCanvasGDI& C) {
             THtPathGDI Path;
             C.FillPath(C.GetBrush(0xFF000000), Path);
             C.DrawPath(C.GetPen(0xFF000000, 1), Path);
         }},
        {"two-point path fill",
         [](THtCanvasGDI& C) {
             THtPathGDI Path;
             Path.MoveTo(5, 5);
             Path.LineTo(30, 30);
             // Two points enclose no area, so the fill has nothing to ink even though the path is
             // not empty.
             C.FillPath(C.GetBrush(0xFF000000), Path);
         }},
        {"zero sizes",
         [](THtCanvasGDI& C) {
             C.FillRectangle(C.GetBrush(0xFF000000), 5, 5, 0, 20);
             // The translucent brush is used here as well as the opaque one, so a zero size is
             // tried with both kinds of fill.
             C.FillRectangle(C.GetBrush(0x80000000), 5, 5, 20, 0);
             C.FillEllipse(C.GetBrush(0xFF000000), 5, 5, 0, 0);
         }},
        {"inverted clip",
         [](THtCanvasGDI& C) {
             C.SaveState();
             // Left 30 lies beyond right 10. The rectangle counts as empty and its corners are not
             // swapped; swapping them would let 20 x 20 pixels through.
             C.IntersectClip(TRectF{30, 30, 10, 10});
             C.FillRectangle(C.GetBrush(0xFF000000), 0, 0, 40, 40);
             C.RestoreState();
         }},
    };
    for (const TCase& C : Cases) {
        TGdiBitmapScene S(40, 40);
        S.Begin();
        EXPECT_NO_THROW(C.Draw(S.Canvas)) << C.Name;
        S.End();
        EXPECT_EQ(InkIn(S, QRect(0, 0, 40, 40)), 0) << C.Name;
    }
}

TEST_F(GdiCanvas, FormControlsGoThroughTheThemePainter)
{
    // Paints the control's rectangle in a colour per state.
    class TFlatTheme : public IThemePainter
    {
    public:
        void DrawControl(QPainter& Painter, TThemeControl Control, const QRect& R, TThemeState State,
                         bool Checked) override
        {
            ++Calls;
            LastControl = Control;
            // Hot is tested before Checked, so a control that is both comes out red; blue means
            // neither.
            Painter.fillRect(R, State == TThemeState::Hot ? Qt::red : (Checked ? Qt::green : Qt::blue));
        }
        int Calls = 0;
        TThemeControl LastControl = TThemeControl::PushButton;
    };
    // The test keeps its own shared reference, so the counters can still be read after the painter
    // is unregistered.
    auto Theme = std::make_shared<TFlatTheme>();
    RegisterThemePainter(Theme);
    TGdiBitmapScene S(60, 30);
    S.Begin();
    // The first flag makes the box checked, hence green; the third one, set for the radio button
    // below, makes it hot, hence red.
    S.Canvas.DrawCheck(TRectF{5, 5, 18, 18}, 96, true, false, false, false);
    S.Canvas.DrawRadio(TRectF{25, 5, 38, 18}, 96, false, false, true, false);
    S.End();
    // The registration is process-wide. It is removed here so that the second scene draws without
    // a theme and later tests do not meet this painter.
    RegisterThemePainter(nullptr);
    EXPECT_EQ(Theme->Calls, 2);
    EXPECT_EQ(Theme->LastControl, TThemeControl::RadioButton);
    EXPECT_EQ(S.Pixel(11, 11), QColor(Qt::green));
    EXPECT_EQ(S.Pixel(31, 11), QColor(Qt::red));
    // Column 50 is right of both controls, which end at 18 and 38, so the painter was given the
    // control's rectangle and not the whole surface.
    EXPECT_EQ(S.Pixel(50, 11), QColor(Qt::white));

    TGdiBitmapScene Plain(30, 30);
    Plain.Begin();
    Plain.Canvas.DrawCheck(TRectF{5, 5, 18, 18}, 96, true, false, false, false);
    Plain.End();
    EXPECT_EQ(Theme->Calls, 2) << "without the service the base glyph is drawn";
    EXPECT_GT(Plain.InkInRow(11, 0, 29), 0);
}
