/*
 * Checks how background, gradient, transform, transform-origin and shadow values are read from CSS
 * text. Most tests turn a string into tokens, point a token sequence at them, call one reader and
 * compare the fields it filled in. One background test goes through a whole document instead, so
 * that the cascade supplies the declarations. Angles are compared in degrees and colours as
 * 0xAARRGGBB.
 */
#include "css_test_document.h"
#include "css_test_tokens.h"

#include "pressbench/css/background_transform_shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// B is not reset here, so a test can read several values into one object and see what a later
// value leaves untouched. The sequence is given the address of Tokens, so the list has to stay
// alive until ReadBackground returns.
void ReadBackgroundText(TElementBackground& B, const QString& Text)
{
    TCSSTokens Tokens = ValueTokens(Text);
    TCSSTokenSequence TS;
    TS.Init(&Tokens);
    B.ReadBackground(TS);
}

// The units are dropped here, so a caller that cares about them has to check FMUnit itself.
std::vector<float> StopPositions(const TGradient& G)
{
    std::vector<float> Result;
    for (const TGradientStop& S : G.Stops)
        Result.push_back(S.Position.FValue);
    return Result;
}

// Angle and Direction are compared for rows with Kind 0; in the radial row they have no effect.
struct TGradientCase
{
    const char* Text;
    std::uint8_t Kind;
    float Angle;
    TGradientDirection Direction;
    std::vector<float> Positions;
};

TEST(CssBackgroundTransform, GradientReading)
{
    // Stops without a position are spread evenly: three colours give 0, 50 and 100, and a first
    // stop at 10% still leaves the last one at 100. A lone stop gets 0. The bare word top, without
    // to, leaves the default of 180 degrees, and 90deg changes Angle while Direction stays
    // gsBottom. A corner has a fixed angle, 45 for top right, whatever the box measures.
    const TGradientCase Cases[] = {
        {"linear-gradient(red, blue)", 0, 180, gsBottom, {0, 100}},
        {"linear-gradient(top, red, blue)", 0, 180, gsBottom, {0, 100}},
        {"linear-gradient(to top right, red, blue)", 0, 45, gsTopRight, {0, 100}},
        {"linear-gradient(to left, red, blue, green)", 0, -90, gsLeft, {0, 50, 100}},
        {"linear-gradient(90deg, red 10%, blue)", 0, 90, gsBottom, {10, 100}},
        {"linear-gradient(red)", 0, 180, gsBottom, {0}},
        {"radial-gradient(red, blue)", 1, 180, gsBottom, {0, 100}},
    };
    for (const TGradientCase& C : Cases) {
        TElementBackground B;
        ReadBackgroundText(B, QString::fromUtf8(C.Text));
        EXPECT_EQ(B.Gradient.Kind, C.Kind) << C.Text;
        if (C.Kind == 0) {
            EXPECT_FLOAT_EQ(B.Gradient.Angle, C.Angle) << C.Text;
            EXPECT_EQ(B.Gradient.Direction, C.Direction) << C.Text;
        }
        EXPECT_EQ(StopPositions(B.Gradient), C.Positions) << C.Text;
        // Positions that the text left out must come back as percentages too; a filled-in 50 in
        // another unit would pass the comparison above.
        for (const TGradientStop& S : B.Gradient.Stops)
            EXPECT_EQ(S.Position.FMUnit, muPercent) << C.Text;
    }
}

TEST(CssBackgroundTransform, RadialShapeAndCentre)
{
    TElementBackground B;
    ReadBackgroundText(B, QStringLiteral("radial-gradient(circle at top, red, blue)"));
    EXPECT_EQ(B.Gradient.Shape, 1);
    // One keyword after at fixes one axis: top gives Y 0 and sets its flag, while X falls back to
    // the middle, 50.
    EXPECT_FLOAT_EQ(B.Gradient.CenterY.FValue, 0);
    EXPECT_TRUE(B.Gradient.CenterY.Flags.Has(mfTop));
    EXPECT_FLOAT_EQ(B.Gradient.CenterX.FValue, 50);
    // Two stops show that the part before the first comma was taken as shape and centre and not
    // counted as a colour.
    ASSERT_EQ(B.Gradient.Stops.size(), 2u);
    EXPECT_EQ(B.Gradient.Stops[0].Color, 0xFFFF0000u);

    TElementBackground E;
    ReadBackgroundText(E, QStringLiteral("radial-gradient(ellipse 10px 20px at 30% 40%, red 0, blue)"));
    EXPECT_EQ(E.Gradient.Shape, 2);
    EXPECT_EQ(E.Gradient.SizeKeyword, 5);
    EXPECT_EQ(E.Gradient.RadiusCount, 2);
    // The two lengths before at are the radii in X, Y order, so the second one, 20px, lands in
    // RadiusY.
    EXPECT_FLOAT_EQ(E.Gradient.RadiusY.FValue, 20);
    EXPECT_FLOAT_EQ(E.Gradient.CenterX.FValue, 30);
    EXPECT_FLOAT_EQ(E.Gradient.CenterY.FValue, 40);
    ASSERT_EQ(E.Gradient.Stops.size(), 2u);
    // A zero without a unit is remembered as such, apart from its value.
    EXPECT_TRUE(E.Gradient.Stops[0].BareZero);
}

TEST(CssBackgroundTransform, VarColourStops)
{
    TElementBackground B;
    TCSSTokens Value = ValueTokens(QStringLiteral("lime"));
    // The resolver answers with lime for whatever name is asked. It captures Value by reference,
    // so Value has to be alive whenever the resolver is called.
    B.VarResolver = [&](TCSSTokenSequence& TS) { TS.InitStore(Value); };
    ReadBackgroundText(B, QStringLiteral("linear-gradient(var(--c), blue 40%)"));
    ASSERT_EQ(B.Gradient.Stops.size(), 2u);
    EXPECT_EQ(B.Gradient.Stops[0].Color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(B.Gradient.Stops[1].Position.FValue, 40);

    // No resolver is set here. Red and blue are both valid, yet one stop remains, so an unresolved
    // var() costs the list more than its own entry.
    TElementBackground Unresolved;
    ReadBackgroundText(Unresolved, QStringLiteral("linear-gradient(red, var(--c), blue)"));
    EXPECT_EQ(Unresolved.Gradient.Stops.size(), 1u);
}

TEST(CssBackgroundTransform, BackgroundShorthandParts)
{
    TElementBackground B;
    // The unknown function foo holds a comma and a url() of its own; neither may end the layer or
    // supply the picture. The comma outside brackets does end it, so second.png is not used.
    ReadBackgroundText(B, QStringLiteral("red foo(1, url(x.png)) url(a%20b.png) no-repeat fixed right top, "
                                         "url(second.png)"));
    // An ordinary URL has %20 decoded to a space; the data: URL further down keeps it as written.
    EXPECT_EQ(B.ImageURL, QStringLiteral("a b.png"));
    EXPECT_EQ(B.Repeat, brNoRepeat);
    EXPECT_EQ(B.Attachment, baFixed);
    // The keyword right is stored as 100 together with its flag.
    EXPECT_FLOAT_EQ(B.PositionX.FValue, 100);
    EXPECT_TRUE(B.PositionX.Flags.Has(mfRight));
    EXPECT_TRUE(B.PositionY.Flags.Has(mfTop));
    ReadBackgroundText(B, QStringLiteral("7.6 3px"));
    // A number without a unit is accepted as a position and comes back whole: 7.6 becomes 8.
    EXPECT_FLOAT_EQ(B.PositionX.FValue, 8);
    EXPECT_FLOAT_EQ(B.PositionY.FValue, 3);

    // The reads share B, so none has a picture to clear here, the a b.png stored by the first
    // read.
    ReadBackgroundText(B, QStringLiteral("none"));
    EXPECT_TRUE(B.ImageURL.isEmpty());
    ReadBackgroundText(B, QStringLiteral("url(data:image/png;base64,AA%20)"));
    EXPECT_EQ(B.ImageURL, QStringLiteral("data:image/png;base64,AA%20"));
    // This value sets no picture and must not clear one either: the data: URL from the read before
    // is still there.
    ReadBackgroundText(B, QStringLiteral("-webkit-gradient(linear)"));
    EXPECT_EQ(B.ImageURL, QStringLiteral("data:image/png;base64,AA%20"));
}

TEST(CssBackgroundTransform, BackgroundFromCascade)
{
    TCssTestDocument Doc(QStringLiteral("<!DOCTYPE html><style>#p { background-image: url(i.png); "
                                        "background-position-x: 10px; background-position-y: bottom; "
                                        "background-size: 20px 30% } "
                                        "#q { background: linear-gradient(to right, red, blue) }</style>"
                                        "<div id=p></div><div id=q></div>"));
    // These fields come from separate longhand declarations that end up in one background object.
    TElementBackground& P = *Doc.Style("#p").Background();
    EXPECT_EQ(P.ImageURL, QStringLiteral("i.png"));
    EXPECT_TRUE(P.PositionY.Flags.Has(mfBottom));
    EXPECT_FLOAT_EQ(P.PositionX.FValue, 10);
    EXPECT_FLOAT_EQ(P.SizeX.FValue, 20);
    EXPECT_EQ(P.SizeY.FMUnit, muPercent);
    TElementBackground& Q = *Doc.Style("#q").Background();
    EXPECT_FLOAT_EQ(Q.Gradient.Angle, 90);
    EXPECT_EQ(Q.Gradient.Stops.size(), 2u);
}

TTransform DecodeTransform(const QString& Text)
{
    TCSSTokens Tokens = ValueTokens(Text);
    TCSSTokenSequence TS;
    TS.Init(&Tokens);
    TTransform T;
    T.Decode(TS);
    return T;
}

// Types has to match the whole item list. Args is compared item by item for as many items as both
// lists have.
struct TTransformCase
{
    const char* Text;
    std::vector<TTransformType> Types;
    std::vector<std::vector<float>> Args;  // empty: not checked
};

TEST(CssBackgroundTransform, TransformDecoding)
{
    // A skew by one angle puts its tangent in the third of the six matrix numbers: tan 30 degrees
    // is about 0.577.
    const float Tan30 = float(std::tan(30.0 * M_PI / 180.0));
    // Items without effect in the plane vanish, such as rotateZ(0) or scale3d(1, 1, 4), but
    // rotate(0) is kept. A missing second argument becomes 0 for translate and repeats the first
    // for scale. A translateZ after perspective, or a matrix3d that turns out of the plane, ends
    // the list: the scale behind it is lost, while what came before stays. The tangent of 90
    // degrees has no finite value, so that skew becomes a scale to nothing. A rotate3d axis of -1
    // turns 30 into -30.
    const TTransformCase Cases[] = {
        {"translate(10px)", {ttTranslate}, {{10, 0}}},
        {"scale(2)", {ttScale}, {{2, 2}}},
        {"rotateZ(0)", {}, {}},
        {"perspective(500px)", {}, {}},
        {"rotate(0)", {ttRotate}, {{0}}},
        {"translateX(1px) perspective(5px) translateZ(5px) scale(2)", {ttTranslateX}, {}},
        {"translateX(1px) translateZ(5px)", {ttTranslateX, ttTranslateZ}, {}},
        {"skewX(90deg)", {ttScale}, {{0, 0}}},
        {"skew(30deg)", {ttMatrix}, {{1, 0, Tan30, 1, 0, 0}}},
        {"skewX(0)", {}, {}},
        {"scale(2) matrix3d(0,0,1,0, 0,1,0,0, -1,0,0,0, 0,0,0,1) scale(3)", {ttScale}, {}},
        {"matrix3d(2,0,0,0, 0,3,0,0, 0,0,1,0, 4,5,0,1)", {ttMatrix}, {{2, 0, 0, 3, 4, 5}}},
        {"rotate3d(0, 0, -1, 30deg)", {ttRotate}, {{-30}}},
        {"scale3d(1, 1, 4)", {}, {}},
        {"none", {}, {}},
    };
    for (const TTransformCase& C : Cases) {
        const TTransform T = DecodeTransform(QString::fromUtf8(C.Text));
        std::vector<TTransformType> Types;
        for (const TTransformItem& I : T.Items)
            Types.push_back(I.Type);
        EXPECT_EQ(Types, C.Types) << C.Text;
        // Both sizes bound the loop, so a wrong number of items is reported by the comparison
        // above and does not read past either list.
        for (std::size_t I = 0; I < C.Args.size() && I < T.Items.size(); ++I) {
            ASSERT_EQ(T.Items[I].Args.size(), C.Args[I].size()) << C.Text;
            for (std::size_t A = 0; A < C.Args[I].size(); ++A)
                EXPECT_NEAR(T.Items[I].Args[A].FValue, C.Args[I][A], 1e-5) << C.Text;
        }
    }
}

TEST(CssBackgroundTransform, TransformComponents)
{
    TTransform T = DecodeTransform(QStringLiteral("translate(10px, 20%) scale(2, 3) rotate(45deg)"));
    EXPECT_FLOAT_EQ(T.TranslateX(false)->FValue, 10);
    EXPECT_FLOAT_EQ(T.TranslateY(false)->FValue, 20);
    EXPECT_FLOAT_EQ(T.ScaleY(false)->FValue, 3);
    EXPECT_FLOAT_EQ(T.Rotate(false)->FValue, 45);
    // The argument says whether a missing component may be created: false gives null, true appends
    // a new item at the end of the list.
    EXPECT_EQ(T.RotateX(false), nullptr);
    ASSERT_NE(T.RotateX(true), nullptr);
    EXPECT_EQ(T.Items.back().Type, ttRotateX);
    TTransform Empty = DecodeTransform(QStringLiteral("none"));
    // A created scale starts at 1, the value that changes nothing.
    EXPECT_FLOAT_EQ(Empty.ScaleX(true)->FValue, 1);
    EXPECT_EQ(Empty.Items[0].Type, ttScaleX);
}

// The vertical keyword comes first here, so each keyword must go to its axis by meaning and not by
// place.
TEST(CssBackgroundTransform, TransformOrigin)
{
    TCSSTokens Tokens = ValueTokens(QStringLiteral("top left"));
    TCSSTokenSequence TS;
    TS.Init(&Tokens);
    TTransform T;
    T.ReadOrigin(TS);
    EXPECT_TRUE(T.OriginY.Flags.Has(mfTop));
    EXPECT_FLOAT_EQ(T.OriginY.FValue, 0);
    EXPECT_TRUE(T.OriginX.Flags.Has(mfLeft));
    EXPECT_FLOAT_EQ(T.OriginX.FValue, 0);
}

TElementShadow BoxShadow(const QString& Text)
{
    TCSSTokens Tokens = ValueTokens(Text);
    TCSSTokenSequence TS;
    TS.Init(&Tokens);
    TElementShadow S;
    ReadBoxShadow(S, TS);
    return S;
}

TEST(CssBackgroundTransform, BoxShadows)
{
    const TElementShadow A = BoxShadow(QStringLiteral("2px 3px red"));
    EXPECT_FALSE(A.UseTextColor);
    EXPECT_FLOAT_EQ(A.Opacity, 1);
    EXPECT_EQ(A.Color, 0xFFFF0000u);
    EXPECT_FALSE(IsNoShadow(A));

    // One length is not enough for a shadow, as the second offset is missing; the result counts as
    // none, with opacity 0.
    const TElementShadow B = BoxShadow(QStringLiteral("2px"));
    EXPECT_FLOAT_EQ(B.Opacity, 0);
    EXPECT_TRUE(IsNoShadow(B));

    // The third length is the blur and the fourth the spread; the surplus 5px changes neither. The
    // comma ends the first shadow, so blue belongs to the next one and the text colour stays in
    // use.
    const TElementShadow C = BoxShadow(QStringLiteral("inset 1px 2px 3px 4px 5px, 9px 9px blue"));
    EXPECT_TRUE(C.Inset);
    EXPECT_TRUE(C.UseTextColor);
    EXPECT_FLOAT_EQ(C.Spread.FValue, 4);
    EXPECT_FLOAT_EQ(C.Blur.FValue, 3);

    EXPECT_TRUE(IsNoShadow(BoxShadow(QStringLiteral("none"))));
}

TEST(CssBackgroundTransform, TextShadows)
{
    const auto Read = [](const QString& Text) {
        TCSSTokens Tokens = ValueTokens(Text);
        TCSSTokenSequence TS;
        TS.Init(&Tokens);
        TElementShadow S;
        ReadTextShadow(S, TS);
        return S;
    };
    // The colour may stand before or after the lengths, but a colour without lengths is no shadow.
    const TElementShadow A = Read(QStringLiteral("red 1px 2px 3px"));
    EXPECT_EQ(A.Color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(A.Blur.FValue, 3);
    EXPECT_FALSE(IsNoShadow(A));
    const TElementShadow B = Read(QStringLiteral("1px 2px 3px #00f"));
    EXPECT_EQ(B.Color, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(B.Y.FValue, 2);
    EXPECT_TRUE(IsNoShadow(Read(QStringLiteral("red"))));
}

TEST(CssBackgroundTransform, OrientationMatrix)
{
    // Half a turn about the vertical axis mirrors X, as the cosine of 180 degrees is -1.
    const TOrientationMatrix Flip = TransformOrientationMatrix(ValueTokens(QStringLiteral("rotateY(180deg)")));
    EXPECT_NEAR(Flip[0][0], -1, 1e-9);
    // The functions multiply from left to right. With 200% as 2 and a quarter turn, rows (2, 0)
    // and (0, 3) times rows (0, -1) and (1, 0) give (0, -2) and (3, 0). The reverse order would
    // give -3 and 2.
    const TOrientationMatrix M =
        TransformOrientationMatrix(ValueTokens(QStringLiteral("scale(200%, 3) rotate(0.25turn)")));
    EXPECT_NEAR(M[0][1], -2, 1e-9);
    EXPECT_NEAR(M[1][0], 3, 1e-9);
    // A matrix with two numbers in place of six is ignored and leaves the identity.
    const TOrientationMatrix Same = TransformOrientationMatrix(ValueTokens(QStringLiteral("matrix(1, 2)")));
    EXPECT_NEAR(Same[0][0], 1, 1e-9);
    EXPECT_NEAR(Same[0][1], 0, 1e-9);
}

}  // namespace
