// The canvas contract: creation, transforms and the state stack, the
// reusable pen and brush, the class operations of the base class and the
// abstract operations.

#include "test_canvas.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using CanvasContract = TTestCanvasTest;

TEST_F(CanvasContract, CreationDefaults)
{
    TTestCanvas Canvas;
    EXPECT_EQ(Canvas.ClassType(), TTestCanvas::StaticClass());
    EXPECT_EQ(Canvas.DPI(), 96);
    EXPECT_EQ(Canvas.HPages(), 1);
    EXPECT_EQ(Canvas.VPages(), 1);
    EXPECT_EQ(Canvas.MultipageOrientation(), coDefault);
    EXPECT_EQ(Canvas.ScreenScale(), 1.0f);
    EXPECT_EQ(Canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(Canvas.PageCount(), 0);
    EXPECT_EQ(Canvas.StateDepth(), 0);
    EXPECT_FALSE(Canvas.Paged());
    EXPECT_FALSE(Canvas.HasImageColorMatrix());
    EXPECT_EQ(Canvas.FontCollection(), nullptr);
    EXPECT_EQ(&Canvas.G(), &Canvas);
}

TEST_F(CanvasContract, IdentityTransformsChangeNothing)
{
    TTestCanvas Canvas;
    Canvas.TranslateTransform(0, 0);
    // Offsets and factors this close to neutral are dropped. Otherwise the matrix would lose its
    // identity flag for a change too small to see.
    Canvas.TranslateTransform(0.00001f, 0);
    Canvas.ScaleTransform(1, 1);
    Canvas.ScaleTransform(1.00001f, 0.99999f);
    EXPECT_EQ(Canvas.CurrentMatrix()->Flags, mfIdentity);
    EXPECT_EQ(Canvas.ReverseMatrix().Flags, mfIdentity);

    Canvas.TranslateTransform(3, 4);
    Canvas.ScaleTransform(2, 2);
    // The point (1, 1) is doubled to (2, 2) and then moved by (3, 4), giving (5, 6). In the
    // opposite order it would land on (8, 10).
    const TPointF P = Canvas.CurrentMatrix()->TransformPoint(TPointF{1, 1});
    EXPECT_FLOAT_EQ(P.X, 5);  // scaled first, then translated
    EXPECT_FLOAT_EQ(P.Y, 6);
    const TPointF Back = Canvas.ReverseMatrix().TransformPoint(P);
    EXPECT_FLOAT_EQ(Back.X, 1);
    EXPECT_FLOAT_EQ(Back.Y, 1);
    EXPECT_FLOAT_EQ(Canvas.CurrentScale(), 2);

    Canvas.RotateTransform(90);
    // After a quarter turn the factor 2 sits off the diagonal, so a scale read from M11 alone
    // would come out near 0.
    EXPECT_NEAR(Canvas.CurrentScale(), 2, 1e-5);
    THtMatrixData Absolute;
    Absolute.Init(1, 0, 0, 1, 10, 0);
    // Passing false replaces the current matrix instead of multiplying it, so the earlier move,
    // scale and turn are gone. The reverse matrix has to be renewed in the same call.
    Canvas.MatrixTransform(Absolute, false);
    EXPECT_FLOAT_EQ(Canvas.CurrentMatrix()->Dx(), 10);
    EXPECT_FLOAT_EQ(Canvas.ReverseMatrix().Dx(), -10);
}

TEST_F(CanvasContract, SaveRestoreCounts)
{
    TTestCanvas Canvas;
    for (int i = 1; i <= 3; ++i) {
        // The state is saved before its own translation, so the stack holds the offsets 0, 1 and 3
        // while the current offset ends at 6.
        Canvas.SaveState();
        Canvas.TranslateTransform(float(i), 0);
    }
    EXPECT_EQ(Canvas.StateDepth(), 3);
    const std::array<float, 4> Expected{3, 1, 0, 0};  // Dx after each restore
    // Three saves meet four restores. The last one finds an empty stack and must leave both the
    // matrix and the depth alone.
    for (float Dx : Expected) {
        Canvas.RestoreState();
        EXPECT_FLOAT_EQ(Canvas.CurrentMatrix()->Dx(), Dx);
        // The reverse matrix must go back together with the current one, or points mapped back
        // from the device would be off after a restore.
        EXPECT_FLOAT_EQ(Canvas.ReverseMatrix().Dx(), -Dx);
    }
    EXPECT_EQ(Canvas.StateDepth(), 0);

    // Restoring an empty stack changed nothing; a new pair still works.
    Canvas.TranslateTransform(5, 0);
    Canvas.SaveState();
    Canvas.ScaleTransform(3, 3);
    Canvas.RestoreState();
    EXPECT_FLOAT_EQ(Canvas.CurrentMatrix()->Dx(), 5);
    EXPECT_FLOAT_EQ(Canvas.CurrentMatrix()->M11(), 1);
}

TEST_F(CanvasContract, GetPenResetsTheReusablePen)
{
    TTestCanvas Canvas;
    THtPen& First = Canvas.GetPen(0xFF112233, 4);
    First.SetDashes({8, 4});
    First.SetStyle(hpsDash);
    First.SetLineJoin(ljRound);
    First.SetLineCap(lcRound);
    First.SetSvgStroke(true);
    THtPen& Second = Canvas.GetPen(0xFF445566, 2);
    // A canvas hands out one and the same pen, so a second GetPen changes what the first reference
    // shows. Code that needs two pens at once has to own at least one of them. The settings made
    // through First must not leak into the next use.
    EXPECT_EQ(&First, &Second);
    EXPECT_EQ(Second.Color(), 0xFF445566u);
    EXPECT_EQ(Second.Width(), 2.0f);
    EXPECT_EQ(Second.Style(), hpsSolid);
    EXPECT_EQ(Second.LineJoin(), ljMiter);
    EXPECT_EQ(Second.LineCap(), lcFlat);
    EXPECT_FALSE(Second.SvgStroke());
    EXPECT_TRUE(Second.Dashes.empty());

    THtBrush& Brush = Canvas.GetBrush(0xFF010203);
    // The older brush reference is updated too: Brush now has the colour of the second call.
    EXPECT_EQ(&Canvas.GetBrush(0xFF040506), &Brush);
    EXPECT_EQ(Brush.Color(), 0xFF040506u);
    EXPECT_EQ(Brush.Kind, hbSolid);
}

TEST_F(CanvasContract, ScaleRoundsHalfToEven)
{
    struct TCase
    {
        float SceneScale, X;
        qint32 Expected;
    };
    // The product is rounded, and ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. With
    // a scene scale of 2, 1.25 becomes the tie 2.5 and gives 2; at 0.5, 7 becomes 3.5 and gives 4.
    const std::array<TCase, 6> Cases{{
        {1, 2.5f, 2},
        {1, 2.6f, 3},
        {1, 3.5f, 4},
        {1, -2.5f, -2},
        {2, 1.25f, 2},
        {0.5f, 7, 4},
    }};
    TTestCanvas Canvas;
    for (const TCase& Case : Cases) {
        Canvas.Scene.Scale = Case.SceneScale;
        EXPECT_EQ(Canvas.Scale(Case.X), Case.Expected) << Case.SceneScale << " x " << Case.X;
    }
}

TEST_F(CanvasContract, SnapToPixelsRoundsInDeviceSpace)
{
    TTestCanvas Canvas;
    Canvas.ScaleTransform(2, 2);
    // The device edges 0.6 and 2.2 round to 1 and 2, and halving them gives 0.5 and 1 in document
    // units. Rounding the document values directly would move the left edge to 0.
    TRectF R{0.3f, 0.3f, 1.1f, 1.1f};  // device (0.6, 0.6, 2.2, 2.2)
    Canvas.SnaptoPixels(R);
    EXPECT_EQ(R, (TRectF{0.5f, 0.5f, 1, 1}));
}

TEST_F(CanvasContract, AbstractOperationsRaise)
{
    const THtCanvasClass Base = THtCanvas::StaticClass();
    // The base class can be instantiated through its class reference; the error comes when an
    // operation without a base implementation is called.
    const std::unique_ptr<THtCanvas> Canvas = Base->Create();
    ASSERT_EQ(Canvas->ClassType(), Base);
    THtCustomPath Path;
    THtPen Pen;
    THtBrush Brush;
    const THtTextStyle Style;
    EXPECT_THROW(Canvas->DrawPath(Pen, Path), EHtAbstractError);
    EXPECT_THROW(Canvas->FillPath(Brush, Path), EHtAbstractError);
    EXPECT_THROW(Canvas->DrawLine(Pen, 0, 0, 1, 1), EHtAbstractError);
    EXPECT_THROW(Base->AllFonts(), EHtAbstractError);
    EXPECT_THROW(Base->HasFont(QStringLiteral("Arial")), EHtAbstractError);
    // Creating a collection and a font works on the base class, which lets the measuring and
    // drawing calls below get real arguments.
    const std::unique_ptr<THtFontCollection> Fonts = Base->CreateFontCollection();
    const THtFont Font(Fonts.get(), QStringLiteral("Arial"), 16, {});
    EXPECT_THROW(Base->MeasureString(QStringLiteral("a"), Font, Style, 1, 1, 1), EHtAbstractError);
    EXPECT_THROW(Canvas->DrawString(QStringLiteral("a"), {}, Font, Style, 1, 1), EHtAbstractError);
    // EXPECT_THROW discards the exception, so the call is repeated here to read the message. That
    // it throws at all was already checked above.
    try {
        Canvas->FillPath(Brush, Path);
    } catch (const EHtAbstractError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("THtCanvas.FillPath is abstract"));
    }
}

// In contrast to the raising operations, these have a neutral answer in the base class, such as an
// empty byte array, a null collection or no hit, so a back-end need not override them.
TEST_F(CanvasContract, BaseClassAnswers)
{
    const THtCanvasClass Base = THtCanvas::StaticClass();
    EXPECT_EQ(Base->GetFlags(), (THtCanvasFlags{hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing}));
    EXPECT_EQ(Base->PrintCanvasClass(), Base);
    EXPECT_EQ(Base->SharedFontCollection(), nullptr);
    EXPECT_TRUE(Base->ImageListItemtoBytes(nullptr, 0).isEmpty());
    THtCustomPath Path;
    EXPECT_FALSE(Base->PointInPath(0, 0, Path));
    EXPECT_FALSE(Base->PointOnPath(0, 0, Path, 1));
    EXPECT_EQ(Base->FontClass(), THtFont::StaticClass());

    const std::unique_ptr<THtPath> Made = Base->PathClass()->Create();
    EXPECT_NE(dynamic_cast<THtCustomPath*>(Made.get()), nullptr);
    EXPECT_EQ(Base->PageClass()->Create()->ClassName(), QStringLiteral("THtPage"));
    EXPECT_EQ(Base->BrushClass()->Create()->Kind, hbSolid);
    EXPECT_EQ(Base->PenClass()->Create()->Style(), hpsSolid);
    const std::unique_ptr<THtFontCollection> Fonts = TTestCanvas::StaticClass()->CreateFontCollection();
    // The collection remembers the class that created it, even when the call goes through a
    // descendant's class reference.
    EXPECT_EQ(Fonts->CanvasClass, TTestCanvas::StaticClass());
    EXPECT_FALSE(Fonts->ClearDroppedWhenUnused);

    // The virtual constructor of a descendant's class makes that class.
    EXPECT_EQ(TTestCanvas::StaticClass()->Create()->ClassType(), TTestCanvas::StaticClass());
}

TEST_F(CanvasContract, TextStyleResetKeepsOpacityOne)
{
    THtTextStyle Style;
    Style.Opacity = 0.5f;
    Style.Color = 0xFF0000FF;
    Style.FontFeatures = QStringLiteral("\"liga\" 0");
    Style.WritingMode = wmVerticalRL;
    THtTextStyle Copy;
    Copy.Assign(Style);
    // The copy is compared with Style itself, so this has to run before Style is reset.
    EXPECT_EQ(Copy.FontFeatures, Style.FontFeatures);
    EXPECT_EQ(Copy.WritingMode, wmVerticalRL);
    Style.Reset();
    // Opacity is the exception among the reset fields checked here: it returns to 1, since 0 would
    // mean fully transparent.
    EXPECT_EQ(Style.Opacity, 1.0f);
    EXPECT_EQ(Style.Color, 0u);
    EXPECT_TRUE(Style.FontFeatures.isEmpty());
    EXPECT_EQ(THtTextStyle::Default().Opacity, 1.0f);
}

TEST_F(CanvasContract, IsZeroSpacingRange)
{
    const std::array<float, 5> Spacing{0, 0, 1.5f, 0, 0};
    struct TCase
    {
        qint32 Index, Count;
        bool Zero;
    };
    // The range runs from Index up to but not including Index + Count and is clipped to the array.
    // A negative start shortens it and does not shift it: -5 with 7 ends before index 2 and misses
    // the 1.5, while -5 with 8 includes it.
    const std::array<TCase, 6> Cases{{
        {0, 2, true},
        {0, 3, false},
        {3, 10, true},  // clipped at the last index
        {-5, 7, true},  // from index 0 to 1
        {-5, 8, false},
        {4, 0, true},  // empty range
    }};
    for (const TCase& Case : Cases)
        EXPECT_EQ(THtCanvas::IsZeroSpacing(Spacing, Case.Index, Case.Count), Case.Zero)
            << Case.Index << "+" << Case.Count;
}

TEST_F(CanvasContract, ImageColorMatrixIsCopied)
{
    TTestCanvas Canvas;
    THtColorMatrix CM{};
    CM[0] = 0.5f;
    Canvas.SetImageColorMatrix(CM);
    // Changing the caller's matrix after the call must not reach the canvas, which still reports
    // 0.5.
    CM[0] = 2;
    ASSERT_TRUE(Canvas.HasImageColorMatrix());
    EXPECT_EQ((*Canvas.ImageColorMatrix())[0], 0.5f);
}

namespace {
// Both conversions hand the data back unchanged, as the test compares just the identity of the
// registered service.
class TFakeFontService : public IHtFontService
{
public:
    QByteArray ReplaceCMapToWOFF(const QByteArray& FontData, const THtCMap&) override { return FontData; }
    QByteArray ConvertFromWOFF(const QByteArray& WOFFData, const QString&) override { return WOFFData; }
};
}  // namespace

TEST_F(CanvasContract, FontServiceRegistrationAndShutDown)
{
    // The service is shared by the whole process, so this check needs earlier tests to have left
    // none registered. The shutdown below restores that condition for later ones.
    EXPECT_EQ(THtCanvas::FontService(), nullptr);
    const auto Service = std::make_shared<TFakeFontService>();
    THtCanvas::RegisterFontService(Service);
    EXPECT_EQ(THtCanvas::FontService(), Service);
    DoneCanvasUnit();
    EXPECT_EQ(THtCanvas::FontService(), nullptr);
}

// Other tests of the process may have started back-ends already; the test
// starts from no default and puts the earlier one back.
TEST_F(CanvasContract, DefaultCanvasClassIsUnsetUntilABackEndStarts)
{
    const THtCanvasClass Earlier = std::exchange(DefaultCanvasClass, nullptr);
    EXPECT_EQ(DefaultCanvasClass, nullptr);
    InitCanvasGP();
    EXPECT_EQ(DefaultCanvasClass, THtCanvasGP::StaticClass());
    // The checks above are EXPECT and not ASSERT, so a failed comparison still reaches this line
    // and the other tests get their default back.
    DefaultCanvasClass = Earlier;
}
