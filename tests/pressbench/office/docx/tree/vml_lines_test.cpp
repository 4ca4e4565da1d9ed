/*
 * Builds one v:line at a time, converts it and compares pieces of the resulting HTML, so the
 * expected strings settle both the choice between a CSS border rule and an SVG path and the
 * coordinates in that path. LineHTML feeds the whole conversions, while the dash tests also call
 * ParseVmlDashStyle and DashedLinePath directly to reach patterns and limits. No state passes from
 * one case to the next. Expected numbers are CSS pixels, 96 to the inch, so 75pt is 100px.
 */
#include "vml_test_support.h"

#include <gtest/gtest.h>

namespace {

// Attributes goes into the tag as it stands, after the style, so it must be well-formed XML and
// must not bring a style of its own. Stroke is the child markup; left empty, the line has no
// v:stroke element.
QString LineHTML(const QByteArray& Attributes, const QByteArray& Stroke = QByteArray(),
                 const QByteArray& Style = "position:absolute")
{
    return VmlHTML(VmlPict("<v:line style=\"" + Style + "\" " + Attributes + ">" + Stroke + "</v:line>"));
}

}  // namespace

TEST(VmlLines, RuleLinesAndSvgLines)
{
    // Given from and to, a line running straight right is a CSS top border, and one running left
    // or slanted is an SVG path whose points count from the top left of the line's box: 100,10 to
    // 0,10 gives left 0, top 10 and M100 0L0 0. flip:x turns x into the width less x, so 0,0 to
    // 100,50 becomes M100 0L0 50. Rotation, unreadable points and zero opacity fall back to the
    // border.
    const struct
    {
        const char* Name;
        QByteArray Attributes;
        QByteArray Style;
        std::vector<const char*> Has;
        std::vector<const char*> HasNot;
    } Cases[] = {
        {"drawn to the right",
         "from=\"0,10\" to=\"100,10\"",
         "position:absolute",
         {"style=\"position: absolute;border-style: solid none none none;", "top:10px;", "left:0px;", "width:100px;",
          "border-color:black;", "border-width:1px;", "border-top-style:solid;"},
         {"<svg"}},
        {"drawn to the left",
         "from=\"100,10\" to=\"0,10\"",
         "position:absolute",
         {"left:0px;", "top:10px;", "width:100px;", "height:0px;",
          "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" d=\"M100 0L0 0\"/>"},
         {"border-style: solid none", "border-color"}},
        {"slanted in points",
         "from=\"0,0\" to=\"75pt,75pt\"",
         "position:absolute",
         {"width:100px;", "height:100px;", "d=\"M0 0L100 100\""},
         {}},
        {"rotated",
         "from=\"0,0\" to=\"100,50\"",
         "position:absolute;rotation:30",
         {"border-style: solid none"},
         {"<svg"}},
        {"unreadable points",
         "from=\"a,b\" to=\"c,d\"",
         "position:absolute",
         {"border-style: solid none", "width:0px;"},
         {"<svg"}},
        {"flipped", "from=\"0,0\" to=\"100,50\"", "position:absolute;flip:x", {"d=\"M100 0L0 50\""}, {}},
        {"sized by style",
         "",
         "position:absolute;width:100pt;height:0",
         {"width:133.33px;", "height:0px;", "d=\"M0 0L133.33 0\""},
         {"border-color"}},
        {"sized, zero opacity", "", "position:absolute;width:100pt;height:0", {"border-style: solid none"}, {"<svg"}},
    };
    for (const auto& Case : Cases) {
        // The stroke for the zero opacity case is picked by the case's name, so renaming that row
        // without changing this string would silently test it with no stroke child and an SVG
        // would appear.
        const QByteArray Stroke =
            QByteArray(Case.Name) == "sized, zero opacity" ? "<v:stroke opacity=\"0f\"/>" : QByteArray();
        const QString Html = LineHTML(Case.Attributes, Stroke, Case.Style);
        ExpectPieces(Html, Case.Has, Case.HasNot, Case.Name);
    }
}

TEST(VmlLines, DashStyles)
{
    // Names match in any letter case, as "ShortDot" shows. Otherwise the text is a number list
    // split by blanks, commas or both, with one to eight entries. An entry that is no number reads
    // as 0 ("x 2" gives 0, 2), but a negative or huge one refuses the whole list, and so do nine
    // entries or separators alone.
    const struct
    {
        const char* Text;
        bool Ok;
        // Dash and gap lengths in turn, in multiples of the line weight. Rows that must fail leave
        // it empty, which is also what the parser has to leave in its output.
        std::vector<float> Pattern;
    } Cases[] = {
        {"shortdash", true, {3, 1}},
        {"ShortDot", true, {1, 1}},
        {"shortdashdot", true, {3, 1, 1, 1}},
        {"shortdashdotdot", true, {3, 1, 1, 1, 1, 1}},
        {"dot", true, {1, 3}},
        {"dash", true, {4, 3}},
        {"longdash", true, {8, 3}},
        {"dashdot", true, {4, 3, 1, 3}},
        {"longdashdot", true, {8, 3, 1, 3}},
        {"longdashdotdot", true, {8, 3, 1, 3, 1, 3}},
        {"solid", false, {}},
        {"", false, {}},
        {"2 1 2", true, {2, 1, 2}},
        {"2,1 ,3", true, {2, 1, 3}},
        {"1 2 3 4 5 6 7 8", true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1 2 3 4 5 6 7 8 9", false, {}},
        {"1 -2", false, {}},
        {"1 2000000", false, {}},
        {"x 2", true, {0, 2}},
        {"  ,, ", false, {}},
    };
    for (const auto& Case : Cases) {
        // Starts with a stray 9 so that a parser which appends to the vector, or leaves it
        // untouched on failure, is caught by the comparison below.
        std::vector<float> P{9};
        EXPECT_EQ(ParseVmlDashStyle(QString::fromUtf8(Case.Text), P), Case.Ok) << Case.Text;
        EXPECT_EQ(P, Case.Pattern) << Case.Text;
    }
    std::vector<float> P;
    EXPECT_FALSE(ParseVmlDashStyle(QString(41, u'1'), P));

    // Dashes of 8 and gaps of 6 along a line of weight 2.
    const QString Data = DashedLinePath({0, 0}, {100, 50}, QStringLiteral("dash"), 2);
    // The line is 111.8 long, so one pixel along it moves x by 0.894 and y by 0.447. The first
    // dash ends at 8 (7.16, 3.58), the gap at 14 (12.52, 6.26) and the second dash at 22 (19.68,
    // 9.84).
    EXPECT_TRUE(Data.startsWith(QStringLiteral("M0 0L7.16 3.58M12.52 6.26L19.68 9.84M"))) << Data.toStdString();
    // "2 1 2" repeats as dash 2, gap 1, dash 2, gap 2, dash 1, gap 2.
    EXPECT_TRUE(DashedLinePath({0, 0}, {20, 0}, QStringLiteral("2 1 2"), 1)
                    .startsWith(QStringLiteral("M0 0L2 0M3 0L5 0M7 0L8 0M10 0L12 0")));
    // Two different ways to end up without dashes: a pattern whose dashes are all zero gives an
    // empty path, while a pattern the parser refuses, here with nine entries, gives the plain
    // solid line.
    EXPECT_EQ(DashedLinePath({0, 0}, {20, 0}, QStringLiteral("0 2"), 1), QString());
    EXPECT_EQ(DashedLinePath({0, 0}, {20, 0}, QStringLiteral("1 2 3 4 5 6 7 8 9"), 1), QStringLiteral("M0 0L20 0"));
    const QString Html = LineHTML("from=\"0,0\" to=\"100,50\"", "<v:stroke dashstyle=\"dash\" weight=\"2px\"/>");
    EXPECT_TRUE(Html.contains(QStringLiteral("stroke-width=\"2\" d=\"M0 0L7.16 3.58M12.52 6.26")))
        << Html.toStdString();
}

TEST(VmlLines, DashPieceAndStepLimits)
{
    // "dash" has 2 entries summing to 7: 14000 px at weight 1 is 4000 pieces.
    const QString AtLimit = DashedLinePath({0, 0}, {14000, 0}, QStringLiteral("dash"), 1);
    EXPECT_GT(AtLimit.count(u'M'), 1);
    // 14007 px would need 2 * 14007 / 7 = 4002 pieces. Past the limit the whole line is drawn
    // solid instead of being dashed up to the limit.
    EXPECT_EQ(DashedLinePath({0, 0}, {14007, 0}, QStringLiteral("dash"), 1), QStringLiteral("M0 0L14007 0"));
    // The estimate counts the pattern's zero entries too.
    EXPECT_GT(DashedLinePath({0, 0}, {500, 0}, QStringLiteral("1 0 0 0 0 0 0 0"), 1).count(u'M'), 1);
    // Eight entries summing to 1 make 500 px exactly 4000 pieces and 501 px 4008, so the longer
    // line comes back solid with a single M.
    EXPECT_EQ(DashedLinePath({0, 0}, {501, 0}, QStringLiteral("1 0 0 0 0 0 0 0"), 1).count(u'M'), 1);
}

TEST(VmlLines, ArrowheadsAndCaps)
{
    // Without a stroke child this line would be a CSS border, so an SVG in the output is due to
    // the arrowhead or cap under test.
    const QByteArray Line = "from=\"0,0\" to=\"100,0\"";
    // The default block head spans x 92 to 100 and 4 to each side, and the line stops at 93.33,
    // inside the head, so no gap shows between them. Wide and narrow change the half-width to 6.67
    // and 2.67, and short cuts the length to 5.33. The default head is written "M100 0L92 4" and
    // the sized ones with blanks, "M 100 0 L", which is how the first row tells them apart. A
    // square cap adds half the weight at each end; round caps leave the line alone and add a disc
    // per end.
    const struct
    {
        const char* Name;
        QByteArray Stroke;
        std::vector<const char*> Has;
        std::vector<const char*> HasNot;
    } Cases[] = {
        {"plain block arrow",
         "<v:stroke endarrow=\"block\"/>",
         {"d=\"M0 0L93.33 0\"/>", "<path fill=\"#000000\" stroke=\"none\" d=\"M100 0L92 4L92 -4Z\"/>"},
         {"M 100 0"}},
        {"plain block arrows at both ends",
         "<v:stroke startarrow=\"Block\" endarrow=\"block\" endarrowwidth=\"medium\"/>",
         {"d=\"M6.67 0L93.33 0\"/>", "d=\"M0 0L8 -4L8 4Z\"/>"},
         {}},
        {"wide block arrow",
         "<v:stroke endarrow=\"block\" endarrowwidth=\"wide\"/>",
         {"stroke-width=\"1.33\" d=\"M0 0L93.33 0\"/>", "d=\"M 100 0 L 92 6.67 L 92 -6.67 Z\"/>"},
         {}},
        {"narrow short block arrow",
         "<v:stroke endarrow=\"block\" endarrowwidth=\"narrow\" endarrowlength=\"short\"/>",
         {"d=\"M 100 0 L 94.67 2.67 L 94.67 -2.67 Z\"/>"},
         {}},
        {"classic arrow", "<v:stroke endarrow=\"classic\"/>", {"<path fill=\"#000000\" stroke=\"none\" d=\"M"}, {}},
        {"diamond arrow", "<v:stroke startarrow=\"diamond\"/>", {"<path fill=\"#000000\" stroke=\"none\" d=\"M"}, {}},
        {"oval arrow",
         "<v:stroke endarrow=\"oval\" endarrowlength=\"long\"/>",
         {"<path fill=\"#000000\" stroke=\"none\" d=\"M"},
         {}},
        {"open arrow",
         "<v:stroke endarrow=\"open\" color=\"red\"/>",
         {"<path fill=\"#ff0000\" stroke=\"none\" d=\"M 100 0 L", "stroke=\"#ff0000\""},
         {}},
        {"unknown arrow", "<v:stroke endarrow=\"feather\"/>", {"border-style: solid none"}, {"<svg"}},
        {"square caps", "<v:stroke endcap=\"square\" weight=\"2px\"/>", {"stroke-width=\"2\" d=\"M-1 0L101 0\"/>"}, {}},
        {"round caps",
         "<v:stroke endcap=\"round\" weight=\"2px\"/>",
         {"d=\"M0 0L100 0\"/>", "<path fill=\"#000000\" stroke=\"none\" d=\"M 1 0 C 1 .55,.55 1,0 1", "d=\"M 101 0 C"},
         {}},
        {"round caps on a dashed line",
         "<v:stroke endcap=\"round\" dashstyle=\"dash\"/>",
         {"border-style: solid none"},
         {"<svg"}},
        {"transparent arrow stroke",
         "<v:stroke endarrow=\"classic\" color=\"transparent\"/>",
         {"border-style: solid none"},
         {"<svg"}},
        {"stroke off", "<v:stroke endarrow=\"classic\" on=\"f\"/>", {"border-style: solid none"}, {"<svg"}},
    };
    for (const auto& Case : Cases) {
        const QString Html = LineHTML(Line, Case.Stroke);
        ExpectPieces(Html, Case.Has, Case.HasNot, Case.Name);
    }
    // The arrowhead's box is the line's: the SVG starts at its top left.
    const QString Boxed = LineHTML("from=\"10,20\" to=\"110,70\"", "<v:stroke endarrow=\"classic\"/>");
    // The box comes from the smaller of the two x and y values and their differences: left 10, top
    // 20, width 100, height 50. The head must not widen it.
    EXPECT_TRUE(Boxed.contains(QStringLiteral("height:50px;left:10px;"))) << Boxed.toStdString();
    EXPECT_TRUE(Boxed.contains(QStringLiteral("top:20px;width:100px;"))) << Boxed.toStdString();
}

TEST(VmlLines, StrokeColoursAndPageShift)
{
    // Blanks are trimmed and hex digits lowered. Text that is neither a known name nor # with six
    // digits becomes black, so the result has the same fixed form whatever comes in.
    const struct
    {
        const char* Color;
        const char* Hex;
    } Colors[] = {{"red", "#ff0000"},    {" #00FF00 ", "#00ff00"}, {"nonsense", "#000000"},
                  {"#12345", "#000000"}, {"", "#000000"},          {"rgb(1,2,3)\"><x", "#000000"}};
    for (const auto& Case : Colors)
        EXPECT_EQ(VmlColorToHex(QString::fromUtf8(Case.Color)), QString::fromUtf8(Case.Hex)) << Case.Color;
    // A stroke colour reaches the markup only as "#rrggbb".
    const QString Html = LineHTML("from=\"100,10\" to=\"0,10\" strokecolor=\"red&quot;/&gt;&lt;x\"");
    // The line is drawn leftwards on purpose: that takes the SVG route, where the colour lands in
    // a stroke attribute. The entities turn into a quote and brackets when the XML is read, so the
    // raw characters do get as far as the colour conversion.
    EXPECT_TRUE(Html.contains(QStringLiteral("stroke=\"#000000\""))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("<x"))) << Html.toStdString();

    // A page-relative line moves by the page's left margin; inside a group
    // it does not.
    const QByteArray Page = "position:absolute;mso-position-horizontal-relative:page";
    const QString Top =
        VmlHTML(VmlPict("<v:line style=\"" + Page + "\" from=\"200,10\" to=\"100,60\"/>") + VmlSection(12240, 1440));
    EXPECT_TRUE(Top.contains(QStringLiteral("left:4px;"))) << Top.toStdString();
    const QString Grouped = VmlHTML(VmlPict("<v:group style=\"position:absolute;width:100px;height:100px\" "
                                            "coordsize=\"100,100\"><v:line style=\""
                                            + Page + "\" from=\"200,10\" to=\"100,60\"/></v:group>")
                                    + VmlSection(12240, 1440));
    EXPECT_TRUE(Grouped.contains(QStringLiteral("left:100px;"))) << Grouped.toStdString();
}
