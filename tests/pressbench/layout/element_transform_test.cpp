/*
 * Applies CSS transforms to a single box and checks both the matrix the element builds and the
 * calls that reach a recording canvas. ApplyTransform composes the matrix, saves the surface state
 * and transforms the surface, and RestoreTransform undoes that, so the two calls bracket the
 * painting of an element. A false result means there is nothing to paint and the surface was not
 * touched. Nested elements apply from the outside in and restore from the inside out, because a
 * child's joint matrix is composed with that of its parent.
 */
#include "call_log_canvas.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/paint/element_transform.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A document whose #d is a W x H box at the origin, painted onto a call log.
struct TTransformDoc
{
    // The member D is bound by dereferencing Doc, which works because members are initialised in
    // their order of declaration.
    explicit TTransformDoc(const QString& DStyle, float W = 100, float H = 50, const QString& Inner = {})
        : Doc(StyledDocument({}, QStringLiteral("<div id='d' style='%1'>%2</div>").arg(DStyle, Inner))),
          D(ById(*Doc, QStringLiteral("d")))
    {
        auto Canvas = std::make_unique<TCallLogCanvas>(200, 200);
        // The document takes ownership of the canvas on the next line. Log only observes it and is
        // valid as long as the document keeps this surface.
        Log = Canvas.get();
        Doc->Surface = std::move(Canvas);
        // The box is set by hand, so percentages and the default origin rest on exactly W and H.
        D.OuterRect = {0, 0, W, H};
    }
    int Count(const QString& Name) const { return int(Log->Named(Name).size()); }

    // Keep this above D: swapping the two would make the constructor read Doc before it is
    // initialised.
    std::unique_ptr<THtDocument> Doc;
    TElement& D;
    TCallLogCanvas* Log = nullptr;
};

TPointF Map(const THtMatrixData& M, float X, float Y)
{
    return M.TransformPoint(TPointF{X, Y});
}

}  // namespace

TEST(ElementTransform, NoneAndEmptyListLeaveTheSurfaceAlone)
{
    for (const QString& Style : {QString(), QStringLiteral("transform:none")}) {
        TTransformDoc T(Style);
        EXPECT_TRUE(T.D.ApplyTransform(0, 0)) << Style.toStdString();
        EXPECT_EQ(T.D.M.Flags, mfIdentity);
        EXPECT_FALSE(T.D.MJoint);
        // Calling restore after an apply that saved nothing must be harmless, so a caller can pair
        // the calls without looking at the transform.
        T.D.RestoreTransform();
        EXPECT_EQ(T.Count(QStringLiteral("SaveState")), 0);
        EXPECT_EQ(T.Count(QStringLiteral("RestoreState")), 0);
    }
}

TEST(ElementTransform, ZeroScaleOrSingularMatrixPaintsNothing)
{
    // The matrix has the determinant 1 * 4 - 2 * 2 = 0, so it flattens the plane onto a line just
    // as a zero scale on one axis does.
    for (const char* Style : {"transform:scale(0)", "transform:scaleY(0)", "transform:matrix(1,2,2,4,5,5)"}) {
        TTransformDoc T(QString::fromLatin1(Style));
        EXPECT_FALSE(T.D.ApplyTransform(0, 0)) << Style;
        EXPECT_EQ(T.Count(QStringLiteral("SaveState")), 0) << Style;
        EXPECT_EQ(T.Count(QStringLiteral("MatrixTransform")), 0) << Style;
    }
}

TEST(ElementTransform, UnitScaleIsTheIdentity)
{
    TTransformDoc T(QStringLiteral("transform:scale(1)"));
    // Even with draw offsets of 3 and 4, a scale of 1 must leave the exact identity flag and not
    // just a matrix close to it.
    EXPECT_TRUE(T.D.ApplyTransform(3, 4));
    EXPECT_EQ(T.D.M.Flags, mfIdentity);
    EXPECT_EQ(T.Count(QStringLiteral("SaveState")), 0);
}

TEST(ElementTransform, TranslationPercentagesUseTheBorderBox)
{
    TTransformDoc T(QStringLiteral("transform:translateX(50%)"), 200, 50);
    EXPECT_TRUE(T.D.ApplyTransform(0, 0));
    // 50% of the 200 px box.
    EXPECT_FLOAT_EQ(T.D.M.Dx(), 100);
    EXPECT_FLOAT_EQ(T.D.M.Dy(), 0);
    // Margins are not part of the reference box.
    T.D.MarginLeft = 20;
    T.D.MarginRight = 80;
    // The outer rectangle includes the margins, so the border box is 200 - 20 - 80 = 100 wide and
    // half of that is 50. The matrix is rebuilt because the margins changed after the first one
    // was made.
    T.D.BuildTransformMatrix(0, 0);
    EXPECT_FLOAT_EQ(T.D.M.Dx(), 50);
}

TEST(ElementTransform, RotationTurnsAboutTheCentreAtTheDrawOffsets)
{
    // no declared origin: the centre
    TTransformDoc T(QStringLiteral("transform:rotate(90deg)"), 100, 50);
    ASSERT_TRUE(T.D.ApplyTransform(7, 3));
    // The origin (50 + 7, 25 + 3) stays; a point right of it turns below it.
    const TPointF O = Map(T.D.M, 57, 28);
    EXPECT_NEAR(O.X, 57, 1e-3);
    EXPECT_NEAR(O.Y, 28, 1e-3);
    // The point lies 10 to the right of the origin and lands 10 below it, at (57, 38): y grows
    // downwards, so a positive angle turns clockwise on the page.
    const TPointF P = Map(T.D.M, 67, 28);
    EXPECT_NEAR(P.X, 57, 1e-3);
    EXPECT_NEAR(P.Y, 38, 1e-3);
    ASSERT_EQ(T.Count(QStringLiteral("SaveState")), 1);
    ASSERT_EQ(T.Count(QStringLiteral("MatrixTransform")), 1);
    // The surface must carry the same mapping as the element's own matrix, not merely have
    // received a call.
    EXPECT_NEAR(T.Log->CurrentMatrix()->TransformPoint(TPointF{67, 28}).Y, 38, 1e-3);
    T.D.RestoreTransform();
    EXPECT_EQ(T.Count(QStringLiteral("RestoreState")), 1);
    EXPECT_EQ(T.Log->CurrentMatrix()->Flags, mfIdentity);
}

TEST(ElementTransform, SkewFunctionsAreIgnored)
{
    TTransform T;
    TTransformItem Skew;
    Skew.Type = ttSkewX;
    Skew.Args.resize(1);
    Skew.Args[0].Parse(u"10");
    T.Items.push_back(Skew);
    THtMatrixData M;
    // An ignored function is skipped and the composition still succeeds, so the element would be
    // painted untransformed and not left out.
    EXPECT_TRUE(ComposeTransformMatrix(T, 5, 5, M));
    EXPECT_EQ(M.Flags, mfIdentity);
}

// The last function in the list meets the point first. In the first case (1, 1) is doubled to (2,
// 2) and then moved to (12, 2); in the second it is moved to (11, 1) and then doubled to (22, 2).
// The third gives (4, 5) and then (8, 10).
TEST(ElementTransform, FunctionsApplyRightToLeft)
{
    struct TCase
    {
        const char* Style;
        float X;
        float Y;
    };
    // (1, 1) through each list.
    for (const TCase& C :
         {TCase{"translate(10px) matrix(2,0,0,2,0,0)", 12, 2}, TCase{"matrix(2,0,0,2,0,0) translate(10px)", 22, 2},
          TCase{"scale(2) translate(3px, 4px)", 8, 10}}) {
        // An origin of 0 0 keeps the shift to and from the centre out of the expected numbers.
        TTransformDoc T(QStringLiteral("transform-origin:0 0;transform:%1").arg(QLatin1String(C.Style)));
        ASSERT_TRUE(T.D.ApplyTransform(0, 0)) << C.Style;
        const TPointF P = Map(T.D.M, 1, 1);
        EXPECT_NEAR(P.X, C.X, 1e-4) << C.Style;
        EXPECT_NEAR(P.Y, C.Y, 1e-4) << C.Style;
    }
}

TEST(ElementTransform, RotateXProjectsOntoTheVerticalAxis)
{
    TTransformDoc T(QStringLiteral("transform-origin:0 0;transform:rotateX(60deg)"));
    ASSERT_TRUE(T.D.ApplyTransform(0, 0));
    EXPECT_NEAR(T.D.M.M11(), 1, 1e-5);
    // Seen from the front, the height shrinks by the cosine of 60 degrees, which is 0.5, while the
    // width is unchanged.
    EXPECT_NEAR(T.D.M.M22(), 0.5, 1e-5);
}

TEST(ElementTransform, JointMatricesComposeThroughNestedTransforms)
{
    TTransformDoc T(QStringLiteral("transform-origin:0 0;transform:translate(10px, 0)"), 100, 50,
                    QStringLiteral("<div id='i' style='transform-origin:0 0;transform:scale(2)'>x</div>"));
    TElement& I = ById(*T.Doc, QStringLiteral("i"));
    I.OuterRect = {0, 0, 40, 20};
    // The parent has to go first, since the child's joint matrix builds on it. (1, 1) is doubled
    // by the child to (2, 2) and then moved by the parent to (12, 2).
    ASSERT_TRUE(T.D.ApplyTransform(0, 0));
    ASSERT_TRUE(I.ApplyTransform(0, 0));
    ASSERT_TRUE(I.MJoint);
    const TPointF P = I.MJoint->TransformPoint(TPointF{1, 1});
    EXPECT_NEAR(P.X, 12, 1e-4);
    EXPECT_NEAR(P.Y, 2, 1e-4);
    // The surface carries both while the child paints.
    EXPECT_NEAR(T.Log->CurrentMatrix()->TransformPoint(TPointF{1, 1}).X, 12, 1e-4);
    I.RestoreTransform();
    T.D.RestoreTransform();
    // Clearing starts at the outer element and reaches its descendants, so the child's matrix goes
    // as well.
    T.D.ClearJointMatrices();
    EXPECT_FALSE(T.D.MJoint);
    EXPECT_FALSE(I.MJoint);
}

TEST(ElementTransform, PaintWithoutTransformFreesTheJointMatrix)
{
    TTransformDoc T(QStringLiteral("transform:none"));
    // A matrix left from an earlier paint is imitated here. If it survived, boxes below the
    // element would still be mapped through it.
    T.D.MJoint = std::make_unique<THtCustomMatrix>(2, 0, 0, 2, 0, 0);
    EXPECT_TRUE(T.D.ApplyTransform(0, 0));
    EXPECT_FALSE(T.D.MJoint);
}

TEST(ElementTransform, NonFiniteBoxPaintsNothing)
{
    TTransformDoc T(QStringLiteral("transform-origin:center;transform:rotate(45deg)"));
    // The centre of an infinitely wide box is not finite, so no usable matrix can be built; the
    // element must keep the identity and leave the surface alone.
    T.D.OuterRect.Right = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(T.D.ApplyTransform(0, 0));
    EXPECT_EQ(T.D.M.Flags, mfIdentity);
    EXPECT_EQ(T.Count(QStringLiteral("SaveState")), 0);
}

TEST(ElementTransform, PaintingGoesThroughTheSurfaceTransform)
{
    TTransformDoc T(
        QStringLiteral("border:2px solid red;transform-origin:0 0;transform:translate(20px, 30px) scale(2)"), 40, 20);
    // Border widths and opacity are given by hand and not left to a layout pass.
    T.D.BorderTop = T.D.BorderRight = T.D.BorderBottom = T.D.BorderLeft = 2;
    T.D.Style()->CalculatedOpacity = 1;
    ASSERT_TRUE(T.D.ApplyTransform(0, 0));
    T.D.DrawBorder(THtDrawInfo{});
    T.D.RestoreTransform();
    // The 40 x 20 box lands at (20, 30) twice as large.
    EXPECT_EQ(T.Log->Pixel(21, 50), qRgb(255, 0, 0));
    // Doubled and moved, the box covers 20 to 100 across and 30 to 70 down, with borders 4 wide.
    // So x = 21 and x = 98 hit the left and right borders, (60, 50) is the empty inside and (10,
    // 20) lies outside.
    EXPECT_EQ(T.Log->Pixel(98, 50), qRgb(255, 0, 0));
    EXPECT_EQ(T.Log->Pixel(60, 50), qRgb(255, 255, 255));
    EXPECT_EQ(T.Log->Pixel(10, 20), qRgb(255, 255, 255));
}
