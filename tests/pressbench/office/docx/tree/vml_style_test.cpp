/*
 * Checks how VML shapes turn into CSS declarations, from the parsing of single values up to whole
 * groups and pictures. Most tests build a small DOCX around one shape, let the load convert it,
 * then prepare the style of the first node with a given tag and search the CSS text for pieces
 * that must or must not occur. Others call the value parsers directly with tables of inputs, or
 * read a group's matrix and the final HTML. The expected pieces are exact text, so they also pin
 * rounding, units and the closing semicolon of a declaration.
 */
#include "vml_test_support.h"

#include "pressbench/office/docx/vml/vml_support.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/office/docx/docx_element_classes.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace {

// The whole style attribute, not just its value. It is spliced into a start tag, so a shape that
// needs other declarations, such as a rotation, writes its own style in place of this one.
const QByteArray Box = "style=\"position:absolute;width:100pt;height:50pt\"";

struct TStyleCase
{
    // Printed with a failed expectation, as the cases of one table share the same source line.
    const char* Name;
    QByteArray Shape;
    // Pieces are matched as plain substrings. The closing semicolon matters: "border-width:4;"
    // does not match "border-width:4px;".
    std::vector<const char*> Has;
    std::vector<const char*> HasNot;
};

// Tag goes with the call and not with the case, so a table covers shapes of one tag and a group
// needs a call of its own.
void CheckStyles(const std::vector<TStyleCase>& Cases, QStringView Tag)
{
    for (const TStyleCase& Case : Cases) {
        // Each case loads a new document, so no cached shape type or matrix carries over to the
        // next. When the tag isn't found the text is "<no node>", and a case with Has pieces then
        // fails with its name.
        const QString Css = PreparedStyle(Case.Shape, Tag);
        ExpectPieces(Css, Case.Has, Case.HasNot, Case.Name);
    }
}

}  // namespace

TEST(VmlStyle, TagTableHoldsTheVmlClasses)
{
    // The lookup below needs the element classes registered. No document is loaded in this test,
    // so nothing else would start them.
    StartVml();
    const struct
    {
        const char* Tag;
        THtNodeClass Class;
    } Cases[] = {
        {"w:pict", TDOCXPictNode::StaticClass()},        {"v:group", TDOCXVGroupNode::StaticClass()},
        {"v:rect", TDOCXRectNode::StaticClass()},        {"v:roundrect", TDOCXRoundRectNode::StaticClass()},
        {"v:oval", TDOCXOvalNode::StaticClass()},        {"v:shape", TDOCXVShapeNode::StaticClass()},
        {"v:textpath", TDOCXVTextPath::StaticClass()},   {"v:line", TDOCXLineNode::StaticClass()},
        {"v:imagedata", TDOCXVImageNode::StaticClass()}, {"v:roundRect", TDOCXRoundRectNode::StaticClass()},
        {"v:shapetype", TDOCXNode::StaticClass()},       {"v:textbox", TDOCXNode::StaticClass()},
    };
    // A plain base node does the lookup, so the result depends on the tag alone. Both
    // "v:roundrect" and "v:roundRect" are listed because both spellings must give the rounded
    // class, while "v:shapetype" and "v:textbox" stay ordinary nodes without a shape class.
    TDOCXNode Node;
    for (const auto& Case : Cases)
        EXPECT_EQ(Node.GetElementClass(QString::fromLatin1(Case.Tag)), Case.Class) << Case.Tag;
}

TEST(VmlStyle, FillAndBorder)
{
    // An opacity on a colour fill goes into the colour, so text and border stay opaque: "0.5",
    // "50%" and "32768f" (32768 / 65536) all give rgba(255,0,0,0.5). A value of 2 is limited to 1
    // and leaves the plain colour, and 0 removes the background altogether. The cut at the bracket
    // keeps the blank before it, hence "red ;". The hyphenated stroke-weight sets border-width,
    // 3pt being 3 * 96 / 72 = 4, and an em length falls back to 1px.
    CheckStyles(
        {
            {"plain rectangle",
             "<v:rect " + Box + "/>",
             {"background-color:white;", "border-color:black;", "border-width:1px;", "outline:1px solid black;",
              "outline-offset:.5px;", "position:absolute;"},
             {"border-style"}},
            {"not filled", "<v:rect filled=\"false\" " + Box + "/>", {"border-color:black;"}, {"background"}},
            {"colour cut at the bracket",
             "<v:rect fillcolor=\"red [2]\" " + Box + "/>",
             {"background-color:red ;"},
             {}},
            {"zero opacity", "<v:rect " + Box + "><v:fill opacity=\"0\"/></v:rect>", {"border-color"}, {"background"}},
            {"half opacity",
             "<v:rect fillcolor=\"#ff0000\" " + Box + "><v:fill opacity=\"0.5\"/></v:rect>",
             {"background-color:rgba(255,0,0,0.5);"},
             {"opacity:"}},
            {"fixed-point opacity",
             "<v:rect fillcolor=\"#ff0000\" " + Box + "><v:fill opacity=\"32768f\"/></v:rect>",
             {"background-color:rgba(255,0,0,0.5);"},
             {}},
            {"percent opacity",
             "<v:rect fillcolor=\"#ff0000\" " + Box + "><v:fill opacity=\"50%\"/></v:rect>",
             {"background-color:rgba(255,0,0,0.5);"},
             {}},
            {"opacity above one",
             "<v:rect fillcolor=\"#ff0000\" " + Box + "><v:fill opacity=\"2\"/></v:rect>",
             {"background-color:#ff0000;"},
             {"rgba"}},
            {"stroked false keeps the border",
             "<v:rect stroked=\"false\" " + Box + "/>",
             {"border-color:black;", "border-width:1px;"},
             {"outline"}},
            {"stroked f drops it", "<v:rect stroked=\"f\" " + Box + "/>", {}, {"border-color", "border-width"}},
            {"stroke weight in points", "<v:rect stroke-weight=\"3pt\" " + Box + "/>", {"border-width:4;"}, {}},
            {"stroke weight in em", "<v:rect stroke-weight=\"2em\" " + Box + "/>", {"border-width:1px;"}, {}},
            {"rotation",
             "<v:rect style=\"position:absolute;width:10pt;rotation:30\"/>",
             {"transform:translate(50%, 50%) rotate(30deg) translate(-50%, -50%);"},
             {}},
        },
        u"v:rect");
    // A group gets the same default white fill and black border as a rectangle when it names no
    // colours.
    CheckStyles({{"filled group",
                  "<v:group style=\"position:absolute;width:100pt;height:50pt\"/>",
                  {"background-color:white;", "border-color:black;"},
                  {}}},
                u"v:group");
}

TEST(VmlStyle, InjectedValuesStayOutOfTheCss)
{
    // Each value would end its declaration or the style attribute if it
    // reached the CSS as written.
    const struct
    {
        const char* Name;
        QByteArray Shape;
        // A rejected colour gives the same text as a missing one, white for the fill and black for
        // the stroke. So the expected piece proves that the default took over and not merely that
        // the bad text is gone.
        const char* Expected;
        const char* Absent;
    } Cases[] = {
        {"fill colour", "<v:rect fillcolor=\"red;background:url(x)\" " + Box + "/>", "background-color:white;", "url"},
        {"fill colour quote", "<v:rect fillcolor=\"red&quot;&gt;\" " + Box + "/>", "background-color:white;", "&gt;"},
        {"stroke colour", "<v:rect strokecolor=\"blue;x:y\" " + Box + "/>", "border-color:black;", "x:y"},
        {"unknown colour word", "<v:rect fillcolor=\"notacolour\" " + Box + "/>", "background-color:white;",
         "notacolour"},
        {"rotation", "<v:rect style=\"position:absolute;width:10pt;rotation:30;\" " + Box + "/>", "rotate(30deg)",
         "x:y"},
        {"image fill opacity", "<v:rect " + Box + "><v:fill r:id=\"rId5\" opacity=\"0.5;color:red\"/></v:rect>",
         "background:", "color:red"},
    };
    // Both pieces are checked for each case: a missing default would show a dropped declaration, a
    // present Absent piece a value copied as written.
    for (const auto& Case : Cases) {
        const QString Css = PreparedStyle(Case.Shape, u"v:rect");
        EXPECT_TRUE(Css.contains(QString::fromUtf8(Case.Expected))) << Case.Name << ": " << Css.toStdString();
        EXPECT_FALSE(Css.contains(QString::fromUtf8(Case.Absent))) << Case.Name << ": " << Css.toStdString();
    }
    // A text path keeps an element-wide opacity only when it is a number.
    EXPECT_TRUE(PreparedStyle("<v:shape " + Box + "><v:fill opacity=\".5\"/><v:textpath/></v:shape>", u"v:shape")
                    .contains(QStringLiteral("opacity:.5;")));
    // The number at the start of "1;x:y" is not rescued. The complete value has to parse, or the
    // declaration is left out.
    EXPECT_FALSE(PreparedStyle("<v:shape " + Box + "><v:fill opacity=\"1;x:y\"/><v:textpath/></v:shape>", u"v:shape")
                     .contains(QStringLiteral("opacity")));
    // A rotation that is no number gets no transform.
    const QString Html = VmlHTML(VmlPict("<v:rect style=\"position:absolute;width:10pt;rotation:a&quot;b\"/>"));
    // The whole page is searched here, since a raw quote does its harm in the written style
    // attribute, where it would end the value.
    EXPECT_FALSE(Html.contains(QStringLiteral("transform"))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("a\"b"))) << Html.toStdString();
}

TEST(VmlStyle, ImageFill)
{
    // With embedding on, the picture travels inside the CSS as base64 of the bytes stored for the
    // part behind rId5.
    const QString Embedded =
        PreparedStyle("<v:rect " + Box + "><v:fill r:id=\"rId5\" opacity=\"0.5\"/></v:rect>", u"v:rect");
    EXPECT_TRUE(Embedded.contains(QStringLiteral("background:url('data:image/bitmap;base64,UE5HREFUQQ==');")))
        << Embedded.toStdString();
    // An image has no colour to carry the alpha, so the opacity becomes a declaration for the
    // whole element, unlike the rgba() of a colour fill.
    EXPECT_TRUE(Embedded.contains(QStringLiteral("opacity:0.5;")));
    EXPECT_FALSE(Embedded.contains(QStringLiteral("background-color")));

    // Embedding is off, so the URL is the document's image path "img/" followed by the part name,
    // and the name itself becomes part of the CSS.
    const auto Doc = LoadVml(VmlPict("<v:rect " + Box + "><v:fill r:id=\"rId6\"/></v:rect>"), false);
    const QString Referenced = PreparedStyle(*Doc, u"v:rect");
    // The quote and bracket of the part name cannot end the CSS string.
    EXPECT_TRUE(Referenced.contains(QStringLiteral("background:url('img/word/media/a\\27 ).png');")))
        << Referenced.toStdString();
    // The HTML was written during the load, before the call above prepared the style again. It has
    // to carry the same escape. The blank after \27 belongs to the escape: it ends the hex digits,
    // so a following letter or digit could not be read as one more.
    const QString Html = Doc->HTML.AsString();
    EXPECT_TRUE(Html.contains(QStringLiteral("url('img/word/media/a\\27 ).png')"))) << Html.toStdString();
}

// A weight of 2pt is 2 * 96 / 72 = 2.667 px, written with two decimals as 2.67. The outline offset
// of a rectangle is half of that, 1.333, written as 1.33. A weight of -1pt becomes 0 and leaves no
// outline at all.
TEST(VmlStyle, StrokeWeightAndLengths)
{
    const struct
    {
        const char* Text;
        // Returned when the text is no usable length: unknown unit, no number, two decimal points,
        // trailing characters or empty text. The defaults differ between rows to show that the
        // caller's value comes back and not a constant.
        double Default;
        // A number without a unit counts as EMU at 9525 per pixel, so 12700 gives 1.333. Blanks
        // around the text and the case of the unit don't matter. A negative length gives 0, not
        // the default, and 5000px is not taken over but gives 1.
        double Expected;
    } Cases[] = {
        {"2pt", 1, 8.0 / 3}, {"-1pt", 1, 0},  {"5000px", 1, 1}, {"12700", 1, 12700.0 / 9525},
        {"1in", 1, 96},      {" 2PX ", 1, 2}, {"2em", 1, 1},    {"abc", 7, 7},
        {"1.2.3pt", 5, 5},   {"", 4.8, 4.8},  {"3pt;", 2, 2},   {"0.1in", 9.6, 9.6},
    };
    // The tolerance is needed as values such as 8 / 3 have no exact binary form.
    for (const auto& Case : Cases)
        EXPECT_NEAR(VmlLengthToPixels(QString::fromUtf8(Case.Text), Case.Default), Case.Expected, 1e-3) << Case.Text;

    // The stroke weight feeds the outline.
    CheckStyles({{"weight 2pt",
                  "<v:rect strokeweight=\"2pt\" " + Box + "/>",
                  {"outline:2.67px solid black;", "outline-offset:1.33px;"},
                  {}},
                 {"weight -1pt", "<v:rect strokeweight=\"-1pt\" " + Box + "/>", {}, {"outline"}},
                 {"dashed stroke",
                  "<v:rect " + Box + "><v:stroke dashstyle=\"dash\" color=\"#00ff00 [4]\"/></v:rect>",
                  {"outline:1px dashed #00ff00;"},
                  {}}},
                u"v:rect");
}

TEST(VmlStyle, ValueFunctions)
{
    const struct
    {
        const char* Text;
        // Whether the text was a number at all. The value 2 is one and is limited to 1, whereas -1
        // is refused.
        bool Ok;
        double Value;
    } Fractions[] = {{"0.5", true, 0.5}, {"32768f", true, 0.5}, {"50%", true, 0.5},  {"2", true, 1},
                     {"", false, 1},     {"a", false, 1},       {"1.2.3", false, 1}, {"-1", false, 1}};
    for (const auto& Case : Fractions) {
        // Starts at 0, which no row expects, so the rows with Ok false prove that the function
        // itself writes 1, full opacity, on failure.
        double V = 0;
        EXPECT_EQ(ParseVmlFraction(QString::fromUtf8(Case.Text), V), Case.Ok) << Case.Text;
        EXPECT_DOUBLE_EQ(V, Case.Value) << Case.Text;
    }
    // Zero is recognised in each notation, with fraction, "f" or percent sign. A lone "f" or an
    // empty text has no digit and must not count as zero, or a shape without an opacity would lose
    // its fill.
    for (const char* Zero : {"0", "0.0", "0f", "00%"})
        EXPECT_TRUE(IsZeroOpacity(QString::fromUtf8(Zero))) << Zero;
    for (const char* NotZero : {"", "0.1", "f", "10"})
        EXPECT_FALSE(IsZeroOpacity(QString::fromUtf8(NotZero))) << NotZero;

    const struct
    {
        const char* Color;
        // Mode 3 merges the opacity into the colour, mode 1 returns the colour untouched. In mode
        // 3 a short "#0f0" is widened to 0,255,0, names match in any case, and a word that is no
        // colour comes back as it was.
        int Mode;
        const char* Expected;
    } Colors[] = {{"#ff0000", 3, "rgba(255,0,0,0.5)"},
                  {"#0f0", 3, "rgba(0,255,0,0.5)"},
                  {"Blue", 3, "rgba(0,0,255,0.5)"},
                  {"nothing", 3, "nothing"},
                  {"#ff0000", 1, "#ff0000"}};
    for (const auto& Case : Colors)
        EXPECT_EQ(ColorWithOpacity(QString::fromUtf8(Case.Color), Case.Mode, 0.5), QString::fromUtf8(Case.Expected));

    const struct
    {
        // CSS offers fewer patterns than VML, so a mixed style such as "longdashdot" ends up as
        // dashed. The pattern "1 1", one on and one off, counts as dots, and an empty style means
        // a solid line.
        const char* Dash;
        const char* Border;
    } Dashes[] = {{"", "solid"},     {"Solid", "solid"}, {"dot", "dotted"},        {"shortdot", "dotted"},
                  {"1 1", "dotted"}, {"dash", "dashed"}, {"longdashdot", "dashed"}};
    for (const auto& Case : Dashes)
        EXPECT_EQ(DashStyleToBorderStyle(QString::fromUtf8(Case.Dash)), QString::fromUtf8(Case.Border)) << Case.Dash;

    for (const char* True : {"t", "true", "1"})
        EXPECT_TRUE(IsVmlTrue(QString::fromUtf8(True)));
    for (const char* False : {"f", "false", "0"})
        EXPECT_TRUE(IsVmlFalse(QString::fromUtf8(False)));
    // The flags are compared with case. Neither function answers true for an empty text, so a
    // caller can tell an attribute without a value from an explicit yes or no.
    EXPECT_FALSE(IsVmlTrue(QStringLiteral("T")));
    EXPECT_FALSE(IsVmlFalse(QStringLiteral("")));
}

// An inset lists left, top, right, bottom, while CSS padding runs top, right, bottom, left. So
// "1pt,2pt,3pt,4pt" becomes 2pt, 3pt, 4pt, 1pt, which is 2.7px 4px 5.3px 1.3px with one decimal.
// Parts left out take the defaults of 0.1in (9.6px) at the sides and 0.05in (4.8px) above and
// below. Insets that are all zero write no padding, and neither does vertical text.
TEST(VmlStyle, TextBoxInsets)
{
    CheckStyles({{"defaults",
                  "<v:rect " + Box + "><v:textbox/></v:rect>",
                  {"box-sizing:border-box;", "padding:4.8px 9.6px 4.8px 9.6px;"},
                  {}},
                 {"two parts",
                  "<v:rect " + Box + "><v:textbox inset=\"0.1in,0.05in\"/></v:rect>",
                  {"padding:4.8px 9.6px 4.8px 9.6px;"},
                  {}},
                 {"four parts",
                  "<v:rect " + Box + "><v:textbox inset=\"1pt,2pt,3pt,4pt\"/></v:rect>",
                  {"padding:2.7px 4px 5.3px 1.3px;"},
                  {}},
                 {"zero insets", "<v:rect " + Box + "><v:textbox inset=\"0,0,0,0\"/></v:rect>", {}, {"padding"}},
                 {"vertical text",
                  "<v:rect " + Box + "><v:textbox style=\"layout-flow: vertical\"/></v:rect>",
                  {},
                  {"padding"}}},
                u"v:rect");
}

TEST(VmlStyle, ShapeTypeFillCache)
{
    // The id _x0000_t75 is declared twice and only the first record says filled="f". If a later
    // record replaced the first, the checks on the first shape below would fail.
    const QByteArray Types = "<v:shapetype id=\"_x0000_t75\" filled=\"f\"/><v:shapetype id=\"_x0000_t75\"/>"
                             "<v:shapetype id=\"plain\"/>";
    // The types stand in the first w:pict while two of the shapes are in the second, so the lookup
    // has to work across the whole document.
    const auto Doc = LoadVml(VmlPict(Types + "<v:shape type=\"#_x0000_t75\" " + Box + "/>")
                             + VmlPict("<v:shape type=\"#plain\" " + Box
                                       + "/><v:shape type=\"#_x0000_t75\" "
                                         "filled=\"t\" "
                                       + Box + "/>"));
    std::vector<TDOCXVShapeNode*> Shapes;
    // Walks the tree in document order, which the indexes below rely on: 0 uses the unfilled type,
    // 1 uses "plain", and 2 uses the unfilled type with a fill flag of its own.
    for (THtNode* N = Doc->MainPart.get(); N; N = N->NextNode())
        if (auto* S = dynamic_cast<TDOCXVShapeNode*>(N))
            Shapes.push_back(S);
    // An assertion that stops the test, since the indexes below would otherwise read past the end
    // of the vector.
    ASSERT_EQ(Shapes.size(), 3u);
    EXPECT_TRUE(Shapes[0]->ShapeTypeUnfilled());
    EXPECT_FALSE(Shapes[1]->ShapeTypeUnfilled());
    Shapes[0]->PrepareStyle();
    EXPECT_FALSE(Shapes[0]->Style.AsString().contains(QStringLiteral("background")));
    // The shape's own filled="t" outranks the filled="f" of its type, so the default white fill
    // returns.
    Shapes[2]->PrepareStyle();
    EXPECT_TRUE(Shapes[2]->Style.AsString().contains(QStringLiteral("background-color:white;")));
    // One scan of the tree, kept in the document: its mark and the first
    // record of each shape type.
    EXPECT_EQ(VmlCaches(*Doc).ShapeTypes.size(), 3);
}

// The matrix maps the units of a group to pixels. Across it is 144 / 21600 = 1/150, so a left or
// width of 10800 gives 72px. Down it is 72 / 21600 = 1/300, so a top of 5400 gives 18px.
TEST(VmlStyle, GroupMatrix)
{
    const auto Doc = LoadVml(VmlPict("<v:group style=\"position:absolute;width:144px;height:72px\" "
                                     "coordsize=\"21600,21600\"><v:rect style=\"position:absolute;left:10800;"
                                     "top:5400;width:10800;height:10800\"/></v:group>"));
    auto* Group = VmlNode<TDOCXVGroupNode>(*Doc, u"v:group");
    auto* Rect = VmlNode<TDOCXRectNode>(*Doc, u"v:rect");
    Group->PrepareStyle();
    // The scale is checked before the child's lengths, so a failure tells a wrong matrix from a
    // wrong use of it.
    EXPECT_FLOAT_EQ(Group->Matrix.M11(), 144.0f / 21600);
    Rect->PrepareStyle();
    const QString Css = Rect->Style.AsString();
    EXPECT_TRUE(Css.contains(QStringLiteral("left:72px;"))) << Css.toStdString();
    EXPECT_TRUE(Css.contains(QStringLiteral("top:18px;"))) << Css.toStdString();
    EXPECT_TRUE(Css.contains(QStringLiteral("width:72px;"))) << Css.toStdString();

    const auto Single = LoadVml(VmlPict("<v:group style=\"width:100px;height:50px\" coordsize=\"1000\" "
                                        "coordorigin=\",50\"/>"));
    auto* G = VmlNode<TDOCXVGroupNode>(*Single, u"v:group");
    // A lone coordsize number leaves the horizontal scale at 1, while the vertical one is 50 /
    // 1000 = 0.05. The origin ",50" has an empty first part, which shifts by 0, and its second
    // part shifts by -50 * 0.05 = -2.5.
    G->PrepareStyle();
    EXPECT_FLOAT_EQ(G->Matrix.M11(), 1);
    EXPECT_FLOAT_EQ(G->Matrix.M22(), 0.05f);
    EXPECT_FLOAT_EQ(G->Matrix.Dx(), 0);
    EXPECT_FLOAT_EQ(G->Matrix.Dy(), -2.5f);
}

TEST(VmlStyle, NestedGroupsWithOrigins)
{
    // The inner group shows its units 1000 to 1500 in 50 outer units, 100 px.
    const auto Doc = LoadVml(VmlPict("<v:group style=\"position:absolute;width:200px;height:200px\" "
                                     "coordsize=\"100,100\"><v:group style=\"position:absolute;left:10;top:10;"
                                     "width:50;height:50\" coordsize=\"500,500\" coordorigin=\"1000,1000\">"
                                     "<v:rect style=\"position:absolute;left:1100;top:1200;width:100;height:50\"/>"
                                     "</v:group></v:group>"));
    // The outer group shows 100 units in 200px, 2px each, so the inner one sits at 10 * 2 = 20px
    // and is 50 * 2 = 100px wide. An inner unit is 100 / 500 = 0.2px. The rectangle is thus at
    // (1100 - 1000) * 0.2 = 20px and (1200 - 1000) * 0.2 = 40px, 20px wide and 10px high. Without
    // subtracting the origin it would land at 220px.
    const QString Html = Doc->HTML.AsString();
    EXPECT_TRUE(Html.contains(QStringLiteral("height:100px;left:20px;position:absolute;top:20px;width:100px;")))
        << Html.toStdString();
    // These pieces span neighbouring declarations, so they also depend on the alphabetical order
    // in which the style is written.
    EXPECT_TRUE(Html.contains(QStringLiteral("height:10px;left:20px;outline"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("top:40px;width:20px;"))) << Html.toStdString();
}

TEST(VmlStyle, UnreadableCoordinateSpaces)
{
    // A coordsize part that is no integer does not scale.
    const auto Doc = LoadVml(VmlPict("<v:group style=\"width:100px;height:50px\" coordsize=\"a,0\"/>"));
    // The second part is 0, which is an integer but would mean dividing the height by zero. It
    // leaves the scale at 1 as well.
    auto* G = VmlNode<TDOCXVGroupNode>(*Doc, u"v:group");
    G->PrepareStyle();
    EXPECT_FLOAT_EQ(G->Matrix.M11(), 1);
    EXPECT_FLOAT_EQ(G->Matrix.M22(), 1);
    // A coordinate origin that is no number fails the conversion clearly.
    StartVml();
    // Either part alone is enough to fail, and "1e999" does so because it is beyond the range of a
    // double. The error leaves through the load itself, so each round uses a new document.
    for (const char* Origin : {"x,0", "0,y", "1e999,0"}) {
        TDOCXDocument Bad;
        EXPECT_THROW(Bad.LoadfromBytes(MakeDocx(VmlPict("<v:group style=\"width:100px\" coordsize=\"10,10\" "
                                                        "coordorigin=\""
                                                        + QByteArray(Origin) + "\"/>"))),
                     EConvertError)
            << Origin;
    }
}

TEST(VmlStyle, PictureFrame)
{
    // The width counts eighths of a point: 8 is 1pt, or 1.33px.
    const QByteArray Borders = "<w10:bordertop type=\"single\" width=\"8\"/><w10:borderleft type=\"single\" "
                               "width=\"8\"/><w10:borderbottom type=\"single\" width=\"8\"/><w10:borderright "
                               "type=\"single\" width=\"8\"/>";
    // One colour has capitals and a bracketed suffix. The four sides must still compare as equal,
    // since a single outline can only stand for a uniform frame.
    const QByteArray Colors = "o:bordertopcolor=\"#FF0000 [3]\" o:borderleftcolor=\"#ff0000\" "
                              "o:borderbottomcolor=\"#ff0000\" o:borderrightcolor=\"#ff0000\"";
    // For a picture the outline offset is the full line width, 2px for a 2px stroke, and not half
    // of it as for a rectangle. A picture also has no default outline: without a frame or
    // stroked="t" nothing is drawn around it.
    CheckStyles({{"uniform frame",
                  "<v:shape " + Colors + " " + Box + "><v:imagedata r:id=\"rId5\"/>" + Borders + "</v:shape>",
                  {"outline:1.33px solid #ff0000;", "outline-offset:1.33px;"},
                  {"background"}},
                 {"stroked picture",
                  "<v:shape stroked=\"t\" strokeweight=\"2px\" " + Box + "><v:imagedata r:id=\"rId5\"/></v:shape>",
                  {"outline:2px solid black;", "outline-offset:2px;"},
                  {}},
                 {"unstroked picture", "<v:shape " + Box + "><v:imagedata r:id=\"rId5\"/></v:shape>", {}, {"outline"}}},
                u"v:shape");
}
