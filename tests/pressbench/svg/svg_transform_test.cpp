/*
 * Checks the numbers behind svg geometry and style without painting: transform text turned into a
 * matrix, document points mapped into viewBox units, and values the style pass stores. Documents
 * come from ParseSvgDocument, which prepares their content up front.
 */
#include "svg_test_support.h"

#include "pressbench/canvas/matrix.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_transform.h"

#include <gtest/gtest.h>

namespace {

TPointF Mapped(const QString& Text, TPointF P)
{
    THtMatrixData M;
    ParseSvgTransformText(nullptr, Text, M);
    return M.TransformPoint(P);
}

}  // namespace

TEST(SvgValues, TransformTextAppliesFunctionsLastToFirst)
{
    // The scale acts first: x goes from 1 to 2 and then to 12. In the reverse order below, 1 + 10
    // = 11 is doubled to 22.
    const TPointF A = Mapped(QStringLiteral("translate(10, 0) scale(2)"), {1, 1});
    EXPECT_FLOAT_EQ(A.X, 12);
    EXPECT_FLOAT_EQ(A.Y, 2);
    const TPointF B = Mapped(QStringLiteral("scale(2) , translate(10 0)"), {1, 1});
    EXPECT_FLOAT_EQ(B.X, 22);
    // The point lies 10 to the right of the centre (10, 10). A quarter turn puts it 10 below, at
    // (10, 20), because y grows downwards.
    const TPointF R = Mapped(QStringLiteral("rotate(90 10 10)"), {20, 10});
    EXPECT_NEAR(R.X, 10, 1e-4);
    EXPECT_NEAR(R.Y, 20, 1e-4);
    const TPointF Skew = Mapped(QStringLiteral("skewX(45)"), {3, 4});
    EXPECT_FLOAT_EQ(Skew.X, 3);
    // The last two numbers are the shift, so (1, 1) becomes (6, 7).
    const TPointF Mx = Mapped(QStringLiteral("matrix(1 0 0 1 5 6)"), {1, 1});
    EXPECT_FLOAT_EQ(Mx.X, 6);
    EXPECT_FLOAT_EQ(Mx.Y, 7);
}

TEST(SvgValues, SimpleShapesAndStyleTransforms)
{
    auto Doc = ParseSvgDocument(
        QStringLiteral("<svg width=100 height=100><rect id=a width=10 height=10 transform='translate(5)' />"
                       "<rect id=b width=10 height=10 transform='translate(5)' style='transform: scale(2)' />"
                       "<rect id=d width=1e9 height=10 />"
                       "<polygon id=e points='1,2 3' /></svg>"));
    auto Simple = [&](const char* Id) { return IsSimpleSvgShape(SvgById<TElement>(*Doc, QString::fromLatin1(Id))); };
    EXPECT_TRUE(Simple("a"));
    EXPECT_FALSE(Simple("b")) << "the style attribute changes the transform";
    EXPECT_FALSE(Simple("d")) << "a magnitude of 1e9 is too large";
    // Three numbers leave the second point of the polygon without a y.
    EXPECT_FALSE(Simple("e"));
}

TEST(SvgRoot, MapsDocumentPointsIntoUserUnits)
{
    auto Doc = ParseSvgDocument(QStringLiteral("<svg id=root width=200 height=100 viewBox='10 20 100 50'></svg>"));
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    float W = 0;
    float H = 0;
    bool Keep = true;
    Root->GetNaturalSize(W, H, Keep);
    ASSERT_DOUBLE_EQ(Root->VXRatio, 2);
    const TRectF Inner = Root->InnerRect();
    // The point is 20 right of and 70 below the inner corner. At a ratio of 2 and a viewBox
    // starting at (10, 20), that is 10 + 20 / 2 = 20 and 20 + 70 / 2 = 55.
    TPointF P{Root->GetRealLeft() + Inner.Left + 20, Root->GetRealTop() + Inner.Top + 70};
    Root->MapPoint(P);
    EXPECT_FLOAT_EQ(P.X, 20);
    EXPECT_FLOAT_EQ(P.Y, 55);
}

TEST(SvgStyle, StrokeValuesAreCachedByTheStylePass)
{
    auto Doc = ParseSvgDocument(QStringLiteral("<svg><rect id=r stroke-width=-3 stroke-opacity=0.25 /></svg>"));
    auto* R = SvgById<TSVGRectElement>(*Doc, QStringLiteral("r"));
    ASSERT_NE(R, nullptr);
    EXPECT_FLOAT_EQ(R->SvgStyle()->FStrokeWidth, 1) << "a negative width takes the root's default";
    EXPECT_FLOAT_EQ(R->SvgStyle()->FStrokeOpacity, 0.25f);
}
