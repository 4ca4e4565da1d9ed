/*
 * Converts v:shape elements with path data and checks which of three outcomes each gets: the
 * single straight stroke, an SVG with fill and stroke paths, or the plain CSS box when a feature
 * is not supported. VmlShapeHTML drives the full conversion, while the number, pair and path
 * parsers and the dash writer are also called directly to reach their limits. The same small path
 * is often given in a drawn and a refused form, so a change in one table usually has a partner in
 * another.
 */
#include "vml_test_support.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/docx/vml/vml_paths.h"

#include <gtest/gtest.h>

namespace {

// A box of 100 by 100 px makes one path unit one pixel under coordsize 100,100, so most expected d
// strings can be read straight off the path.
const QByteArray Absolute = "position:absolute;width:100px;height:100px";

// The style attribute is written here, so Attributes must not contain another: two of the same
// name would make the XML malformed.
QString VmlShapeHTML(const QByteArray& Attributes, const QByteArray& Children = QByteArray(),
                     const QByteArray& Style = Absolute)
{
    return VmlHTML(VmlPict("<v:shape style=\"" + Style + "\" " + Attributes + ">" + Children + "</v:shape>"));
}

bool DrawsSvg(const QString& Html)
{
    return Html.contains(QStringLiteral("<svg"));
}

}  // namespace

TEST(VmlPaths, StraightShapesGoToTheLineStroke)
{
    // Comes to 133.33 by 66.67 px, the far corner in the expected data below.
    const QByteArray Box = "position:absolute;width:100pt;height:50pt";
    // Without a coordsize these straight paths map 21600 units to the full box, so x 10800 is
    // 66.67. With coordsize 200,100 and origin -100,0, x 0 becomes (0 + 100) / 200 * 133.33 =
    // 66.67. An r segment counts from the current point: 10800 - 10800 is 0. The leading nf does
    // not stop the stroke, but ns does, as do stroked="f", relative position, rotation and two
    // equal end points.
    const struct
    {
        const char* Name;
        QByteArray Attributes;
        QByteArray Style;
        const char* Data;  // empty: no SVG
    } Cases[] = {
        {"connector", "type=\"#_x0000_t32\"", Box, "M0 0L133.33 66.67"},
        {"flipped connector", "type=\"#_x0000_t32\"", Box + ";flip:x", "M133.33 0L0 66.67"},
        {"one segment", "path=\"m0,0l21600,21600e\"", Box, "M0 0L133.33 66.67"},
        {"relative segment", "path=\"m 10800,0 r -10800,21600 e\"", Box, "M66.67 0L0 66.67"},
        {"no fill marker", "path=\"nfm0,0l21600,0e\"", Box, "M0 0L133.33 0"},
        {"no stroke marker", "path=\"nsm0,0l21600,0e\"", Box, ""},
        {"one segment unstroked", "stroked=\"f\" path=\"m0,0l100,100e\"", Box, ""},
        {"coordinate space", "path=\"m0,0l100,100e\" coordsize=\"200,100\" coordorigin=\"-100,0\"", Box,
         "M66.67 0L133.33 66.67"},
        {"relative position", "type=\"#_x0000_t32\"", "position:relative;width:10px;height:10px", ""},
        {"rotated", "type=\"#_x0000_t32\"", Box + ";rotation:45", ""},
        {"degenerate", "path=\"m5,5l5,5e\"", Box, ""},
    };
    for (const auto& Case : Cases) {
        const QString Html = VmlShapeHTML(Case.Attributes, QByteArray(), Case.Style);
        // Tests for the empty string. The loop must skip the rest here, because searching for an
        // empty d attribute would fail for shapes that rightly have no SVG.
        if (*Case.Data == 0) {
            EXPECT_FALSE(DrawsSvg(Html)) << Case.Name << "\n" << Html.toStdString();
            continue;
        }
        EXPECT_TRUE(Html.contains(QStringLiteral("d=\"%1\"").arg(QString::fromUtf8(Case.Data)))) << Case.Name << "\n"
                                                                                                 << Html.toStdString();
        // The SVG stroke stands in for the whole box; a background left in the CSS would paint a
        // filled rectangle behind the line.
        EXPECT_FALSE(Html.contains(QStringLiteral("background-color"))) << Case.Name;
    }
    // A straight path is never drawn as a fill path, and a shape that is
    // not stroked has nothing to draw.
    const QString Unstroked = VmlShapeHTML("stroked=\"f\" path=\"m0,0l100,100e\"");
    EXPECT_FALSE(Unstroked.contains(QStringLiteral("fill-rule")));
}

TEST(VmlPaths, FillAndStrokePaths)
{
    // 21600 units cover 100 px, so each corner comes out as 0 or 100. The fill path must come
    // before the stroke path, as SVG paints in document order and the fill would otherwise cover
    // the inner half of the stroke.
    const QString Html = VmlShapeHTML("coordsize=\"21600,21600\" fillcolor=\"red\" path=\"m0,0l21600,0,21600,21600,0,"
                                      "21600xe\"");
    EXPECT_TRUE(Html.contains(QStringLiteral(
        "<svg style=\"position:absolute;left:0;top:0;overflow:visible\"><path fill=\"#ff0000\" fill-rule=\"evenodd\" "
        "stroke=\"none\" d=\"M0 0L100 0L100 100L0 100Z\"/><path fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" "
        "stroke-linejoin=\"round\" d=\"M0 0L100 0L100 100L0 100Z\"/></svg>")))
        << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("background-color")));

    // All three points of v count from the point before the command: from 30,30, the pairs 0,0 and
    // 10,10 and 10,10 give 30 30, 40 40 and 40 40. A subpath that returns to its start is filled
    // as if closed with x, while an open one is only stroked. Dashes run on round corners: after
    // 20 px across, the dash from 21 to 25 is M20 1L20 5. A dashed path with a curve is drawn
    // solid. An empty first coordsize part takes the width from the path's bounds, here 0 to 1000.
    const struct
    {
        const char* Name;
        QByteArray Attributes;
        QByteArray Children;
        std::vector<const char*> Has;
        std::vector<const char*> HasNot;
    } Cases[] = {
        {"relative commands",
         "coordsize=\"100,100\" path=\"m10,10r20,0,0,20v0,0,10,10,10,10xe\"",
         "",
         {"d=\"M10 10L30 10L30 30C30 30 40 40 40 40Z\""},
         {}},
        {"open subpath",
         "coordsize=\"100,100\" path=\"m0,0l50,0,50,50e\"",
         "",
         {"stroke-linejoin=\"round\" d=\"M0 0L50 0L50 50\""},
         {"fill-rule"}},
        {"loop back to the start",
         "coordsize=\"100,100\" path=\"m0,0l50,0,50,50,0,0e\"",
         "",
         {"fill-rule=\"evenodd\" stroke=\"none\" d=\"M0 0L50 0L50 50L0 0Z\""},
         {}},
        {"two subpaths",
         "coordsize=\"100,100\" path=\"m0,0l10,0,10,10xm50,50l60,50e\"",
         "",
         {"d=\"M0 0L10 0L10 10ZM50 50L60 50\""},
         {}},
        {"blank separators",
         "coordsize=\"1000,1000\" path=\"m 0 0 l 100 200 300 400 e\"",
         "",
         {"d=\"M0 0L10 20L30 40\""},
         {}},
        {"zero opacity drops the fill",
         "coordsize=\"100,100\" path=\"m0,0l50,0,50,50xe\"",
         "<v:fill opacity=\"0\"/>",
         {"stroke=\"#000000\""},
         {"fill-rule"}},
        {"miter joins and flip",
         "coordsize=\"100,100\" style=\"x\" path=\"m0,0l50,0,50,50e\"",
         "<v:stroke joinstyle=\"miter\" color=\"blue\"/>",
         {"stroke=\"#0000ff\"", "stroke-linejoin=\"miter\""},
         {}},
        {"dashed stroke",
         "coordsize=\"100,100\" path=\"m0,0l20,0,20,20e\"",
         "<v:stroke dashstyle=\"dash\"/>",
         {"d=\"M0 0L4 0M7 0L11 0M14 0L18 0M20 1L20 5M20 8L20 12M20 15L20 19\""},
         {}},
        {"dash round a corner",
         "coordsize=\"100,100\" path=\"m0,0l5,0,5,5e\"",
         "<v:stroke dashstyle=\"longdash\"/>",
         {"d=\"M0 0L5 0L5 3\""},
         {}},
        {"curves drawn solid",
         "coordsize=\"100,100\" path=\"m0,0c10,0,20,10,20,20e\"",
         "<v:stroke dashstyle=\"dash\"/>",
         {"d=\"M0 0C10 0 20 10 20 20\""},
         {}},
        {"solid fill with a second colour",
         "coordsize=\"100,100\" path=\"m0,0l50,0,50,50xe\"",
         "<v:fill type=\"solid\" color2=\"aqua\"/>",
         {"fill=\"#ffffff\" fill-rule"},
         {}},
        {"first extent from the bounds",
         "coordsize=\",100\" path=\"m0,0l1000,50,0,100e\"",
         "",
         {"d=\"M0 0L100 50L0 100\""},
         {}},
    };
    for (const auto& Case : Cases) {
        QByteArray Attributes = Case.Attributes;
        QByteArray Style = Absolute;
        // The text style="x" is only a marker for this loop. It is cut out before the shape is
        // built, since VmlShapeHTML writes the real style, and a case name containing "flip" then
        // adds flip:y to that one.
        if (Attributes.contains("style=\"x\"")) {
            Attributes.replace("style=\"x\"", "");
            Style += QByteArray(Case.Name).contains("flip") ? ";flip:y" : "";
        }
        const QString Out = VmlShapeHTML(Attributes, Case.Children, Style);
        ExpectPieces(Out, Case.Has, Case.HasNot, Case.Name);
    }
    // Flipped vertically: y becomes the height less y.
    EXPECT_TRUE(VmlShapeHTML("coordsize=\"100,100\" path=\"m0,0l50,0,50,50e\"", "", Absolute + ";flip:y")
                    .contains(QStringLiteral("d=\"M0 100L50 100L50 50\"")));
}

TEST(VmlPaths, RefusedFeaturesKeepTheCssBox)
{
    // One unsupported feature gives up the whole path. Some rows mirror drawn ones: half opacity
    // is refused where zero opacity just drops the fill, color2 is refused unless the fill type is
    // solid, and an empty coordsize part is refused once the path has a curve. After x a new m is
    // needed before l, no command may follow e, and coordinates over 1000000000 are out of range.
    const struct
    {
        const char* Name;
        QByteArray Attributes;
        QByteArray Children;
    } Cases[] = {
        {"formula reference", "path=\"m@0,0l100,100,0,100xe\"", ""},
        {"arc command", "path=\"m0,0ar0,0,100,100,0,0,0,0xe\"", ""},
        {"upper-case command", "path=\"M0,0L100,0,100,100xe\"", ""},
        {"command after the end", "path=\"m0,0l10,10e m20,20l30,30e\"", ""},
        {"mixed separators", "path=\"m 0,0 l 100,200 300,400 e\"", ""},
        {"exponent", "path=\"m0,0l1e2,0,0,100xe\"", ""},
        {"line after close", "path=\"m0,0l10,0,10,10xl5,5e\"", ""},
        {"odd number count", "path=\"m0,0l10,0,10xe\"", ""},
        {"half opacity", "fillcolor=\"red\" path=\"m0,0l100,0,100,100xe\"", "<v:fill opacity=\"0.5\"/>"},
        {"transparent fill", "fillcolor=\"transparent\" path=\"m0,0l100,0,100,100xe\"", ""},
        {"gradient fill", "path=\"m0,0l100,0,100,100xe\"", "<v:fill type=\"gradient\" color2=\"blue\"/>"},
        {"second fill colour", "path=\"m0,0l100,0,100,100xe\"", "<v:fill color2=\"blue\"/>"},
        {"image fill", "path=\"m0,0l100,0,100,100xe\"", "<v:fill r:id=\"rId5\"/>"},
        {"shape type", "type=\"#_x0000_t5\" path=\"m0,0l100,0,100,100xe\"", ""},
        {"double line", "path=\"m0,0l100,0,100,100xe\"", "<v:stroke linestyle=\"thinThin\"/>"},
        {"fill not ok", "path=\"m0,0l100,0,100,100xe\"", "<v:path fillok=\"f\"/>"},
        {"text box child", "path=\"m0,0l100,0,100,100xe\"", "<v:textbox/>"},
        {"nothing to draw", "filled=\"f\" stroked=\"f\" path=\"m0,0l100,0,100,100xe\"", ""},
        {"curve with an empty coordsize part", "coordsize=\",100\" path=\"m0,0c0,0,500,50,1000,100e\"", ""},
        {"second extent not spanning 1000", "coordsize=\"100,\" path=\"m0,0l100,900,0,0e\"", ""},
        {"bad coordsize", "coordsize=\"1,2,3\" path=\"m0,0l100,0,100,100xe\"", ""},
        {"tiny extent", "coordsize=\"0.0000001,100\" path=\"m0,0l100,0,100,100xe\"", ""},
        {"out of range", "path=\"m0,0l2000000000,0,100,100xe\"", ""},
    };
    for (const auto& Case : Cases) {
        const QString Html = VmlShapeHTML(Case.Attributes, Case.Children);
        EXPECT_FALSE(Html.contains(QStringLiteral("<path"))) << Case.Name << "\n" << Html.toStdString();
        // A refused shape still shows its CSS border, which the row with neither fill nor stroke
        // cannot have. The std::string makes this a comparison of text, where two const char
        // pointers would compare addresses.
        EXPECT_TRUE(Html.contains(QStringLiteral("border-width")) || Case.Name == std::string("nothing to draw"))
            << Case.Name;
    }
    // The second extent from the bounds: spanning 0 to 1000 is drawn.
    EXPECT_TRUE(VmlShapeHTML("coordsize=\"100,\" path=\"m0,0l100,1000,0,0e\"")
                    .contains(QStringLiteral("d=\"M0 0L100 100L0 0\"")));
}

TEST(VmlPaths, NumberAndPairParsing)
{
    // Commas mark positions, so an empty place reads as 0 and ",5," gives 0, 5, 0. A run of blanks
    // is just one separator and blanks at the ends add nothing. Mixing the two is refused, as are
    // a plus sign, an exponent and a minus without digits. The largest value, 1000000000, is
    // itself accepted.
    const struct
    {
        const char* Text;
        bool Ok;
        std::vector<double> Numbers;
    } Cases[] = {
        {"", true, {}},
        {"1,2", true, {1, 2}},
        {",5,", true, {0, 5, 0}},
        {" 1  2 ", true, {1, 2}},
        {"-1.5,.5", true, {-1.5, 0.5}},
        {"1,2 3", false, {}},
        {"+1", false, {}},
        {"1e3", false, {}},
        {"1.2.3", false, {}},
        {"-", false, {}},
        {"1000000000", true, {1e9}},
        {"1000000001", false, {}},
        {"1234567890123", false, {}},
    };
    for (const auto& Case : Cases) {
        std::vector<double> Numbers;
        // Starts at -1 so that a parser which reports success without setting the count fails even
        // for the empty text, where 0 is expected.
        int Count = -1;
        EXPECT_EQ(ParsePathNumbers(QString::fromUtf8(Case.Text), Numbers, Count), Case.Ok) << Case.Text;
        if (Case.Ok) {
            // ASSERT ends the test here on a wrong count; going on would index the expected values
            // past their end.
            ASSERT_EQ(Count, int(Case.Numbers.size())) << Case.Text;
            for (int i = 0; i < Count; ++i)
                EXPECT_DOUBLE_EQ(Numbers[size_t(i)], Case.Numbers[size_t(i)]) << Case.Text;
        }
    }
    // 40 characters a number.
    std::vector<double> Numbers;
    int Count = 0;
    // 40 characters with the value 1. One more zero leaves the value unchanged yet is refused, so
    // the limit is on the text's length and not its size.
    const QString Forty = QStringLiteral("1.") + QString(38, u'0');
    EXPECT_TRUE(ParsePathNumbers(Forty, Numbers, Count));
    EXPECT_FALSE(ParsePathNumbers(Forty + u'0', Numbers, Count));

    QString A;
    QString B;
    EXPECT_TRUE(SplitCoordPair(QStringLiteral(" 10 , 20 "), A, B));
    EXPECT_EQ(A, QStringLiteral("10"));
    EXPECT_EQ(B, QStringLiteral("20"));
    EXPECT_TRUE(SplitCoordPair(QStringLiteral("10 20"), A, B));
    EXPECT_FALSE(SplitCoordPair(QStringLiteral("10,20,30"), A, B));
    // A lone value is accepted with the second part empty. B held "20" after the first call, so
    // this also shows that an old value does not linger.
    EXPECT_TRUE(SplitCoordPair(QStringLiteral("7"), A, B));
    EXPECT_TRUE(B.isEmpty());

    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    // The missing numbers after m read as 0,0. The parser takes exactly one segment: two segments
    // or none are refused.
    EXPECT_TRUE(ParseStraightPath(QStringLiteral("m,l21600,21600e"), X1, Y1, X2, Y2));
    EXPECT_EQ(X2, 21600);
    EXPECT_FALSE(ParseStraightPath(QStringLiteral("m0,0l1,1l2,2e"), X1, Y1, X2, Y2));
    EXPECT_FALSE(ParseStraightPath(QStringLiteral("m0,0e"), X1, Y1, X2, Y2));
}

TEST(VmlPaths, Limits)
{
    // 4,000,000 characters: padding blanks inside the last argument.
    const QString Core = QStringLiteral("m0,0l100,0,100,100,0,100x");
    // Padding is the limit less the core and less one character for the closing e, which makes the
    // text exactly VmlPathMaxChars long. The extra blank added below takes it one over, though it
    // changes nothing in the drawing.
    const QString Full = Core + QString(VmlPathMaxChars - Core.size() - 1, u' ') + u'e';
    ASSERT_EQ(Full.size(), VmlPathMaxChars);
    const QByteArray FullBytes = Full.toUtf8();
    EXPECT_TRUE(VmlShapeHTML("coordsize=\"100,100\" path=\"" + FullBytes + "\"").contains(QStringLiteral("fill-rule")));
    EXPECT_FALSE(VmlShapeHTML("coordsize=\"100,100\" path=\"" + FullBytes + " \"").contains(QStringLiteral("<svg")));

    // 400,000 points.
    auto Points = [](int N) {
        // Writes a path of N points: m supplies the first, hence the loop from 1, and each further
        // one is four characters, alternately 1,1 and 0,0. chop removes the last comma, which
        // would otherwise read as one more number.
        QByteArray P = "m0,0l";
        P.reserve(N * 4 + 8);
        for (int i = 1; i < N; ++i)
            P += (i % 2 ? "1,1," : "0,0,");
        P.chop(1);
        return P + "e";
    };
    TDocxVmlPath Path;
    EXPECT_TRUE(ParseVmlPath(QString::fromLatin1(Points(VmlPathMaxPoints)), Path));
    EXPECT_EQ(Path.PointCount, VmlPathMaxPoints);
    EXPECT_FALSE(ParseVmlPath(QString::fromLatin1(Points(VmlPathMaxPoints + 1)), Path));
    // A path at the point limit converts, drawn in one stroke.
    const QString Big = VmlShapeHTML("coordsize=\"1,1\" path=\"" + Points(VmlPathMaxPoints) + "\"");
    // Only the first 300 characters go into a failure message, as the whole HTML carries every one
    // of the points.
    EXPECT_TRUE(Big.contains(QStringLiteral("stroke-linejoin"))) << Big.left(300).toStdString();

    // Dash pieces: "dash" (4, 3) at weight 1 over 14000 px is 4000 pieces.
    auto Dashed = [](int Length) {
        // One unit is one pixel here, and the path runs out and back, so its length is twice
        // Length. 7000 gives 14000 px and 4000 pieces, right at the limit; 7004 gives 14008 px and
        // just over 4002, so it is stroked solid.
        return VmlShapeHTML("coordsize=\"100000,100\" path=\"m0,0l" + QByteArray::number(Length) + ",0,0,0e\"",
                            "<v:stroke dashstyle=\"dash\"/>", "position:absolute;width:100000px;height:100px");
    };
    EXPECT_TRUE(Dashed(7000).contains(QStringLiteral("M0 0L4 0M7 0L11 0")));
    EXPECT_FALSE(Dashed(7004).contains(QStringLiteral("M0 0L4 0M7 0L11 0")));
    EXPECT_TRUE(Dashed(7004).contains(QStringLiteral("d=\"M0 0L7004 0L0 0\"")));

    // At most 8000 pattern switches a subpath.
    TDocxVmlSub Sub;
    Sub.PointCount = 2;
    const std::vector<float> Pattern{1, 1};
    // With 1 on and 1 off, 8000 switches make 4000 dashes, the last from 7998 to 7999. The 9000 px
    // line gives the same output: here the writer stops at the limit and leaves the rest undrawn
    // instead of turning solid.
    for (double Length : {8000.0, 9000.0}) {
        TFastString Out;
        DashedSubpathToSvg(Out, {0, Length}, {0, 0}, 1, Pattern, Sub);
        const QString Data = Out.AsString();
        EXPECT_EQ(Data.count(u'M'), 4000) << Length;
        EXPECT_TRUE(Data.endsWith(QStringLiteral("M7998 0L7999 0"))) << Length;
    }
}
