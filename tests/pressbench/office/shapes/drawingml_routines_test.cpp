/*
 * Checks the conversions that DrawingML values go through on their way to HTML: theme font names,
 * gradient angles, crop rectangles and EMU lengths. Most tests parse a small XML fragment with
 * THtXMLNode and pass the node to one routine, while the tables pair an input with its expected
 * numbers. The crop tests cover two steps of one path, since ReadSrcRect yields percentages in a
 * TCropRect and CropPictureFrame takes such a rectangle.
 */
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "shapes_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<THtXMLNode> Grad(const QString& Inner)
{
    return THtXMLNode::Create(u"<a:gradFill>"_s + Inner + u"</a:gradFill>"_s);
}

QString Lin(qint64 Ang)
{
    return QStringLiteral("<a:lin ang=\"%1\"/>").arg(Ang);
}

}  // namespace

TEST(DrawingMLRoutines, ThemeFontFace)
{
    TTestDocument Doc;
    EXPECT_EQ(Doc.ThemeFontFace(QStringLiteral("+mn-lt")), QStringLiteral("Calibri"));
    EXPECT_EQ(Doc.ThemeFontFace(QStringLiteral("majorHAnsi")), QStringLiteral("Cambria"));
    EXPECT_EQ(Doc.ThemeFontFace(QStringLiteral("Arial")), QStringLiteral("Arial"));
    // With no typeface in the minor font, the requested name comes back as given. The theme is
    // swapped after a successful lookup, so a face remembered from that lookup would fail here.
    Doc.ThemePart = THtXMLNode::Create(QStringLiteral(
        "<a:theme><a:themeElements><a:fontScheme><a:minorFont/></a:fontScheme></a:themeElements></a:theme>"));
    EXPECT_EQ(Doc.ThemeFontFace(QStringLiteral("+mn-lt")), QStringLiteral("+mn-lt"));
}

TEST(DrawingMLRoutines, GradientAngles)
{
    // Angles are in 1/60000 degree, and CSS turns a quarter further: 20000000 is 333.33 degrees,
    // plus 90 less 360 gives 63.3. The whole-degree form cuts the fraction, so 110.58 is 110 there
    // but 110.6 in CSS. A negative raw angle is wrapped by 21600000. A path gradient has no CSS
    // angle.
    struct Case
    {
        QString Inner;
        int Angle;
        int Raw;
        QString Css;
    };
    const Case Cases[] = {
        {Lin(0), 90, 0, "90deg,"},
        {Lin(5400000), 180, 5400000, "180deg,"},
        {Lin(10800000), 270, 10800000, "270deg,"},
        {Lin(16200000), 0, 16200000, "0deg,"},
        {Lin(2700000), 135, 2700000, "135deg,"},
        {Lin(20000000), 63, 20000000, "63.3deg,"},
        {Lin(1234567), 110, 1234567, "110.6deg,"},
        {Lin(-5400000), 0, 16200000, "0deg,"},
        {QString(), 90, 0, "90deg,"},
        {"<a:path path=\"circle\"/>", 90, 0, ""},
    };
    for (const Case& C : Cases) {
        const auto G = Grad(C.Inner);
        EXPECT_EQ(GradientLinAngle(G.get()), C.Angle) << C.Inner.toStdString();
        EXPECT_EQ(GradientLinAngleRaw(G.get()), C.Raw) << C.Inner.toStdString();
        EXPECT_EQ(GradientAngleCSS(G.get()), C.Css) << C.Inner.toStdString();
    }
}

TEST(DrawingMLRoutines, GradientVectorSVG)
{
    EXPECT_EQ(GradientVectorSVG(Grad(Lin(2700000)).get()),
              QStringLiteral(" data-dud-css-line=\"1\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\""));
    EXPECT_EQ(GradientVectorSVG(Grad(Lin(0)).get()),
              QStringLiteral(" data-dud-css-line=\"1\" x1=\"0\" y1=\".5\" x2=\"1\" y2=\".5\""));
}

TEST(DrawingMLRoutines, ReadSrcRect)
{
    TCropRect Crop;
    EXPECT_FALSE(ReadSrcRect(THtXMLNode::Create(QStringLiteral("<p><a:srcRect/></p>")).get(), Crop));
    EXPECT_FALSE(ReadSrcRect(THtXMLNode::Create(QStringLiteral("<p/>")).get(), Crop));
    // Units are thousandths of a percent, so 25000 is 25. An unreadable or absent side counts as
    // 0, and a negative one is kept.
    ASSERT_TRUE(ReadSrcRect(
        THtXMLNode::Create(QStringLiteral("<p><a:srcRect l=\"25000\" t=\"x\" b=\"-5000\"/></p>")).get(), Crop));
    EXPECT_FLOAT_EQ(Crop.Left, 25);
    EXPECT_FLOAT_EQ(Crop.Top, 0);
    EXPECT_FLOAT_EQ(Crop.Right, 0);
    EXPECT_FLOAT_EQ(Crop.Bottom, -5);
}

TEST(DrawingMLRoutines, CropPictureFrame)
{
    // The frame is the uncropped picture's place around the visible W x H. Cropping 10 percent
    // left and right of 80 leaves 80 percent, so the full width is 80 / 0.8 = 100, starting at
    // -10. Crops that leave nothing or nearly nothing, and a zero size, are refused.
    struct Case
    {
        TCropRect Crop;
        int W, H;
        bool Ok;
        double X, Y, FW, FH;
    };
    const Case Cases[] = {
        {{10, 0, 10, 0}, 80, 50, true, -10, 0, 100, 50},   {{10, 10, 10, 10}, 100, 50, true, -12.5, -6.25, 125, 62.5},
        {{-10, 0, -10, 0}, 120, 50, true, 10, 0, 100, 50}, {{50, 0, 50, 0}, 80, 50, false, 0, 0, 0, 0},
        {{0, 0, 0, 0}, 0, 50, false, 0, 0, 0, 0},          {{0, 49.99995f, 0, 49.99995f}, 80, 1000, false, 0, 0, 0, 0},
    };
    for (const Case& C : Cases) {
        // The outputs start at 1 so that the refused cases prove they are set to 0.
        double X = 1, Y = 1, FW = 1, FH = 1;
        EXPECT_EQ(CropPictureFrame(C.Crop, C.W, C.H, X, Y, FW, FH), C.Ok);
        EXPECT_NEAR(X, C.X, 1e-4);
        EXPECT_NEAR(Y, C.Y, 1e-4);
        EXPECT_NEAR(FW, C.FW, 1e-4);
        EXPECT_NEAR(FH, C.FH, 1e-4);
    }
}

TEST(DrawingMLRoutines, EmuToPixels)
{
    // One pixel is 9525 EMU, and the quotient goes to the nearest whole: 4762 is just under half a
    // pixel and gives 0.
    EXPECT_EQ(EmuToPixels(952500), 100);
    EXPECT_EQ(EmuToPixels(4762), 0);
    EXPECT_EQ(EmuToPixels(14287), 1);  // 1.49997
    EXPECT_EQ(EmuToPixels(23812), 2);  // 2.49994
    EXPECT_EQ(EmuToPixels(-9525), -1);
    EXPECT_EQ(EmuToPixels(12700000000LL / 1000), 1333);
}
