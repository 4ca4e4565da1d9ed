/*
 * Feeds literal strings and points to the SVG value functions and checks what they return: parsed
 * lengths, alignment, URL fragments, geometry answers, text validators and style lookups. The
 * tests do not depend on one another. Within a test, though, an output variable or node is often
 * passed on from one call to the next, so the order of the lines there matters. Several
 * near-identical inputs are paired across functions that differ in strictness, and those
 * differences are part of what is fixed here.
 */
#include "pressbench/canvas/custom_path.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/svg/svg_transform.h"
#include "pressbench/svg/svg_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Value and Unit are compared only when Valid is true, so the 0 and muPX in the invalid rows are
// fillers.
struct TLengthCase
{
    const char16_t* Text;
    bool Valid;
    bool Unresolved;
    float Value;
    TMeasureUnit Unit;
};

}  // namespace

TEST(SvgValues, LengthAttributesReadNumbersUnitsAndLimits)
{
    // A q is a quarter millimetre, so 3q becomes 0.75 in muMM. 1e40 does not fit a float and is
    // clamped to 1e7. "-5" stays valid but gives 5 with Unresolved set, while "-0" counts as a
    // plain zero. In "1.5e1em" the first e starts an exponent and the second belongs to the unit,
    // giving 15 em.
    const TLengthCase Cases[] = {
        {u"12", true, false, 12, muPX},    {u"12px", true, false, 12, muPX},       {u"12PX", true, false, 12, muPX},
        {u"3q", true, false, 0.75f, muMM}, {u"1e40", true, false, 1e7f, muPX},     {u"-5", true, true, 5, muPX},
        {u"-0", true, false, 0, muPX},     {u"5.", false, false, 0, muPX},         {u"abc", false, false, 0, muPX},
        {u"2lh", true, true, 2, muPX},     {u" 50% ", true, false, 50, muPercent}, {u"1.5e1em", true, false, 15, muEM},
        {u"3ez", false, false, 0, muPX},
    };
    for (const TLengthCase& C : Cases) {
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        const TSvgLengthAttr A = ParseSvgLengthAttr(QString::fromUtf16(C.Text));
        // Present holds even for "abc", so it tells that a value was given, not that it could be
        // read.
        EXPECT_TRUE(A.Present);
        EXPECT_EQ(A.Valid, C.Valid);
        EXPECT_EQ(A.Unresolved, C.Unresolved);
        EXPECT_FALSE(A.IsFunction);
        if (C.Valid) {
            EXPECT_FLOAT_EQ(A.Value, C.Value);
            EXPECT_EQ(A.MUnit, C.Unit);
        }
    }
}

TEST(SvgValues, FunctionExpressionsAreCheckedAndClosed)
{
    // Two parentheses are still open at the end of the text. They count as closed there, which
    // CloseOpenParens spells out by appending "))".
    const TSvgLengthAttr Unclosed = ParseSvgLengthAttr(u"calc(10px + (5px");
    EXPECT_TRUE(Unclosed.Valid && Unclosed.IsFunction && Unclosed.Unresolved);
    EXPECT_EQ(CloseOpenParens(QStringLiteral("calc(10px + (5px")), QStringLiteral("calc(10px + (5px))"));
    EXPECT_FALSE(ParseSvgLengthAttr(u"calc(1px) 2px").Valid);
    EXPECT_FALSE(ParseSvgLengthAttr(u"calc('1px')").Valid);
    EXPECT_FALSE(ParseSvgLengthAttr(u"foo(1px)").Valid);
    EXPECT_TRUE(ParseSvgLengthAttr(u"VAR(--r)").IsFunction);
    // Unlike the two open levels above, 101 open parentheses with nothing inside them must be
    // refused.
    QString Deep = QStringLiteral("calc");
    for (int I = 0; I < 101; ++I)
        Deep += u'(';
    EXPECT_FALSE(ParseSvgLengthAttr(Deep).Valid);
}

TEST(SvgValues, StrictPaintServerLengthsInBothModes)
{
    float V = -1;
    // The flag admits percentages, which come back as a fraction: 50% gives 0.5, not 50.
    EXPECT_FALSE(SvgLengthToPx(u"50%", false, V));
    EXPECT_TRUE(SvgLengthToPx(u"50%", true, V));
    EXPECT_FLOAT_EQ(V, 0.5f);
    EXPECT_FALSE(SvgLengthToPx(u"2mm", true, V));
    EXPECT_TRUE(SvgLengthToPx(u"1in", false, V));
    EXPECT_FLOAT_EQ(V, 96);
    // Blanks before the number and before the unit are accepted; 2e1 pt is 20 points, or about
    // 26.67 px.
    EXPECT_TRUE(SvgLengthToPx(u" 2e1 pt", false, V));
    EXPECT_FLOAT_EQ(V, 20 * 96.0f / 72);
    // Oversized numbers are refused here, whereas ParseSvgLengthAttr clamps them.
    EXPECT_FALSE(SvgLengthToPx(u"1e31", false, V));
    EXPECT_FALSE(SvgLengthToPx(u"2e9", false, V));
    EXPECT_FALSE(SvgLengthToPx(u"", false, V));
    EXPECT_FALSE(SvgLengthToPx(u".", false, V));
    // Blank text is an error for SvgLengthToPx but a successful 0 for the optional form.
    EXPECT_TRUE(SvgOptionalLengthToPx(u"  ", false, V));
    EXPECT_FLOAT_EQ(V, 0);
}

TEST(SvgValues, PreserveAspectRatio)
{
    TSvgAspect A;
    // "none" gives the same false as the misspelt "xMidYMix" below, so the return value alone
    // cannot tell them apart.
    EXPECT_FALSE(ParseSvgPreserveAspectRatio(u"none", A));
    ASSERT_TRUE(ParseSvgPreserveAspectRatio(u"xMaxYMin slice", A));
    // Min, Mid and Max map to 0, 0.5 and 1 on their axis.
    EXPECT_EQ(A.AlignX, 1);
    EXPECT_EQ(A.AlignY, 0);
    EXPECT_TRUE(A.Slice);
    ASSERT_TRUE(ParseSvgPreserveAspectRatio(u"defer xMinYMid SLICE", A));
    EXPECT_EQ(A.AlignX, 0);
    EXPECT_EQ(A.AlignY, 0.5f);
    EXPECT_TRUE(A.Slice);
    // A still has Slice set from the previous parse, so "meet" has to clear it.
    ASSERT_TRUE(ParseSvgPreserveAspectRatio(u"xMidYMax meet", A));
    EXPECT_FALSE(A.Slice);
    EXPECT_FALSE(ParseSvgPreserveAspectRatio(u"xMidYMix", A));
}

TEST(SvgValues, UrlFragments)
{
    EXPECT_EQ(SvgUrlFragment(u"url(#a)"), QStringLiteral("a"));
    // Blanks outside the quotes are skipped, but one inside them comes before the # and makes the
    // result empty.
    EXPECT_EQ(SvgUrlFragment(u"URL( ' #b' )"), QString());
    EXPECT_EQ(SvgUrlFragment(u"url( '#b' )"), QStringLiteral("b"));
    EXPECT_EQ(SvgUrlFragment(u"url(#a) red"), QString());
    EXPECT_EQ(SvgUrlFragment(u"url(a)"), QString());
    EXPECT_EQ(SvgUrlFragment(u"url(#a b)"), QString());
    EXPECT_EQ(SvgUrlFragment(u"url(#a"), QString());
}

TEST(SvgValues, CollinearPointsAndFlatPaths)
{
    // The middle point is one float step off the diagonal, which an exact comparison would reject.
    const std::vector<TPointF> Line{{0, 0}, {1, 1.0000001f}, {2, 2}};
    EXPECT_TRUE(PointsCollinear(Line.data(), 3));
    const std::vector<TPointF> Bent{{0, 0}, {1, 2}, {2, 2}};
    EXPECT_FALSE(PointsCollinear(Bent.data(), 3));
    const std::vector<TPointF> Bad{{0, 0}, {NAN, 1}, {2, 2}};
    EXPECT_FALSE(PointsCollinear(Bad.data(), 3));

    THtCustomPath Flat;
    // The path runs out and back along one diagonal and encloses no area.
    Flat.Parse(u"M0 0 L10 10 L5 5 Z");
    EXPECT_TRUE(SvgPathIsFlat(&Flat));
    THtCustomPath Area;
    Area.Parse(u"M0 0 L10 0 L10 10 Z");
    EXPECT_FALSE(SvgPathIsFlat(&Area));
    THtCustomPath WithArc;
    WithArc.MoveTo(0, 0);
    WithArc.AddArc(0, 0, 10, 10, 0, 90, 1);
    EXPECT_FALSE(SvgPathIsFlat(&WithArc));
    THtCustomPath MoveOnly;
    MoveOnly.Parse(u"M5 5");
    EXPECT_FALSE(SvgPathIsFlat(&MoveOnly));
    EXPECT_FALSE(SvgPathIsFlat(nullptr));
}

TEST(SvgValues, LineHitTest)
{
    // A horizontal segment: the box grows to the tolerance.
    EXPECT_TRUE(SvgLineHitTest(4, {50, 11}, {0, 10}, {100, 10}));
    // The point lies 3 from the segment and is missed at tolerance 4, while 1 away is a hit: the
    // reach is shorter than the number passed.
    EXPECT_FALSE(SvgLineHitTest(4, {50, 13}, {0, 10}, {100, 10}));
    // A diagonal segment is tested by distance.
    EXPECT_TRUE(SvgLineHitTest(4, {50, 52}, {0, 0}, {100, 100}));
    EXPECT_FALSE(SvgLineHitTest(4, {50, 60}, {0, 0}, {100, 100}));
    // Huge tolerances end at once.
    EXPECT_TRUE(SvgLineHitTest(1e30f, {5, 5}, {0, 0}, {0, 0}));
    EXPECT_FALSE(SvgLineHitTest(NAN, {5, 5}, {0, 0}, {10, 10}));
}

TEST(SvgValues, TransformListAndPointsValidators)
{
    EXPECT_TRUE(IsValidSvgTransformList(u"translate(10) rotate(45 5 5)"));
    EXPECT_TRUE(IsValidSvgTransformList(u""));
    // rotate takes an angle alone or an angle with both centre coordinates, so two numbers are
    // refused.
    EXPECT_FALSE(IsValidSvgTransformList(u"rotate(45 5)"));
    EXPECT_FALSE(IsValidSvgTransformList(u"translate(10,)"));
    EXPECT_FALSE(IsValidSvgTransformList(u"skewx(10)"));
    EXPECT_TRUE(IsValidSvgTransformList(u"skewX(10)"));
    EXPECT_FALSE(IsValidSvgTransformList(u"scale(1e40)"));
    EXPECT_TRUE(IsSvgPointsList(u"1,2 3,4"));
    EXPECT_FALSE(IsSvgPointsList(u"1,2 3"));
    EXPECT_TRUE(IsSvgPointsList(u"  "));
    EXPECT_EQ(NormalizeSvgTransformText(QStringLiteral("scale(2 , 3) ,  translate(1 ,2)")),
              QStringLiteral("scale(2,3)translate(1,2)"));
    EXPECT_EQ(CountSvgMoveTos(u"M0 0 L1 1 m2 2"), 2);
}

TEST(SvgValues, LengthTextValidators)
{
    EXPECT_TRUE(IsSvgLengthText(u"12.5px"));
    EXPECT_TRUE(IsSvgLengthText(u"auto"));
    // This check is stricter than SvgLengthToPx, which accepts a blank before the unit.
    EXPECT_FALSE(IsSvgLengthText(u"+1"));
    EXPECT_FALSE(IsSvgLengthText(u"1 px"));
    EXPECT_TRUE(IsLargeSvgMagnitude(u"123456789"));
    EXPECT_FALSE(IsLargeSvgMagnitude(u"0.0000001"));
    // 1e-31 counts as large although its value is tiny, and 0.0000001 does not, so the answer is
    // not a plain comparison of values.
    EXPECT_TRUE(IsLargeSvgMagnitude(u"1e-31"));
    EXPECT_TRUE(IsCalcPercentMinusPx(u"calc(50% - 2px)"));
    EXPECT_FALSE(IsCalcPercentMinusPx(u"calc(50%-2px)"));
    EXPECT_TRUE(IsPlainStyleText(u"fill:red;stroke:rgb(1,2,3)"));
    EXPECT_FALSE(IsPlainStyleText(u"fill:url('#a')"));
    EXPECT_FALSE(IsPlainStyleText(u"fill:f(a;b)"));
}

TEST(SvgValues, StyleAttributeValueIgnoresImportance)
{
    THtmlNode Node(QStringLiteral("rect"));
    Node.SetAttribute(QStringLiteral("fill"), QStringLiteral("RED"));
    EXPECT_EQ(SvgStyleAttributeValue(&Node, QStringLiteral("fill")), QStringLiteral("red"));
    Node.SetAttribute(QStringLiteral("style"), QStringLiteral("fill: Blue !important; /* c */ fill: green"));
    // The style attribute beats the fill attribute, and its last declaration wins even over an
    // earlier !important one.
    EXPECT_EQ(SvgStyleAttributeValue(&Node, QStringLiteral("fill")), QStringLiteral("green"));
    EXPECT_TRUE(HasOnlySimpleSvgStyle(&Node));
    Node.SetAttribute(QStringLiteral("style"), QStringLiteral("font-size: 3px"));
    EXPECT_FALSE(HasOnlySimpleSvgStyle(&Node));
    Node.SetAttribute(QStringLiteral("systemLanguage"), QStringLiteral("en"));
    EXPECT_TRUE(IsConditionalSvgElement(&Node));
}

TEST(SvgValues, EncoderLookupUsesTheImageWriters)
{
    QByteArray Id;
    const int Png = FindGdipEncoder(QStringLiteral("image/png"), &Id);
    EXPECT_GE(Png, 0);
    EXPECT_EQ(Id, QByteArray("image/png"));
    // The type must match in case as well; -1 means no encoder was found.
    EXPECT_EQ(FindGdipEncoder(QStringLiteral("IMAGE/PNG")), -1);
    EXPECT_EQ(FindGdipEncoder(QStringLiteral("image/none")), -1);
}
