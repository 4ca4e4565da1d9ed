/*
 * Checks the accessors that turn border, padding, radius and outline declarations into widths,
 * line styles, colours and corner radii for single sides. Most tests build a small page, look an
 * element up by its id and question its computed style. The last test feeds a token list straight
 * to the shorthand readers. A recurring rule is that a border side without a line style has width
 * 0, whatever width was declared.
 */
#include "css_test_document.h"

#include "pressbench/css/border_accessors.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

namespace {

// Passing both strings to one arg call replaces the markers in a single pass, so a %2 inside Css
// would stay as it is. The doctype puts the page in standards mode.
QString BorderPage(const QString& Css, const QString& Body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><style>%1</style></head><body>%2</body></html>").arg(Css, Body);
}

TEST(CssBorders, TopWidthBySideStyle)
{
    struct TCase
    {
        const char* Css;
        float Width;
        float WidthPx;
    };
    // The measure and the pixel width have to agree here. Without a declared width a solid line is
    // 3 wide, and thin is 1. A declared width counts only beside a line style: both none 4px and a
    // lone border-width of 7px give 0.
    const TCase Cases[] = {{"border: solid", 3, 3},
                           {"border: none 4px", 0, 0},
                           {"border-style: dotted; border-width: 2px", 2, 2},
                           {"border: 5px dashed red", 5, 5},
                           {"border: thin solid", 1, 1},
                           {"border-width: 7px", 0, 0}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TCssTestDocument Doc(
            BorderPage(QStringLiteral("#d{%1}").arg(QLatin1StringView(C.Css)), QStringLiteral("<div id=d></div>")));
        TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
        TMeasure M;
        S.BorderTopWidth(M);
        EXPECT_FLOAT_EQ(M.GetValue(), C.Width);
        EXPECT_FLOAT_EQ(S.BorderTopWidthPx(), C.WidthPx);
    }
}

TEST(CssBorders, SideShorthandGivesTheSideOnly)
{
    TCssTestDocument Doc(BorderPage(QStringLiteral("#d{border-top: 4px groove}"), QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    TMeasure M;
    S.BorderTopWidth(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 4);
    EXPECT_EQ(S.BorderTopStyle(), lsGroove);
    // M still holds the 4 from the top side, so the 0 shows that the accessor overwrites it even
    // when the side has no border.
    S.BorderLeftWidth(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 0);
    EXPECT_EQ(S.BorderLeftStyle(), lsNone);
    // The side shorthand alone makes the element bordered.
    EXPECT_FLOAT_EQ(S.BorderTopWidthPx(), 4);
    EXPECT_FLOAT_EQ(S.BorderLeftWidthPx(), 0);
}

// Three values go to the top, to right and left together, and to the bottom; two values go to top
// and bottom, then right and left. BorderOneStyle is false because the sides differ, although a
// border is present.
TEST(CssBorders, StyleListFollowsTheOneToFourRule)
{
    TCssTestDocument Doc(BorderPage(QStringLiteral("#d{border-style: solid dashed dotted; border-width: 1px 2px}"),
                                    QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    EXPECT_EQ(S.BorderTopStyle(), lsSolid);
    EXPECT_EQ(S.BorderRightStyle(), lsDashed);
    EXPECT_EQ(S.BorderBottomStyle(), lsDotted);
    EXPECT_EQ(S.BorderLeftStyle(), lsDashed);
    EXPECT_FLOAT_EQ(S.BorderTopWidthPx(), 1);
    EXPECT_FLOAT_EQ(S.BorderRightWidthPx(), 2);
    EXPECT_TRUE(S.BorderPresent());
    EXPECT_FALSE(S.BorderOneStyle());
}

// Box lists are read in place: comments and white space between the values
// do not count as values.
TEST(CssBorders, ListsWithCommentsKeepTheOneToFourRule)
{
    TCssTestDocument Doc(
        BorderPage(QStringLiteral("#d{border-style: solid /*a*/ dashed; border-width: 1px /*b*/ 2px  3px;"
                                  " padding: 4px /**/ 5px 6px /**/ 7px}"),
                   QStringLiteral("<div id=d></div>")));
    // Two styles repeat for the opposite sides, three widths give the left side the value of the
    // right one, 2, and four paddings run clockwise from the top as 4, 5, 6, 7. A comment counted
    // as a value would shift them.
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    EXPECT_EQ(S.BorderTopStyle(), lsSolid);
    EXPECT_EQ(S.BorderRightStyle(), lsDashed);
    EXPECT_EQ(S.BorderBottomStyle(), lsSolid);
    EXPECT_EQ(S.BorderLeftStyle(), lsDashed);
    EXPECT_FLOAT_EQ(S.BorderTopWidthPx(), 1);
    EXPECT_FLOAT_EQ(S.BorderRightWidthPx(), 2);
    EXPECT_FLOAT_EQ(S.BorderBottomWidthPx(), 3);
    EXPECT_FLOAT_EQ(S.BorderLeftWidthPx(), 2);
    TMeasure M;
    S.PaddingTop(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 4);
    S.PaddingRight(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 5);
    S.PaddingBottom(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 6);
    S.PaddingLeft(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 7);
}

TEST(CssBorders, SideColours)
{
    struct TCase
    {
        const char* Css;
        const char* Body;
        quint32 Top;
    };
    // A groove on an element without any declared colour comes out as a light grey, while the
    // caption with a declared text colour uses that colour. The last two rows show that a missing
    // border-color, and one that holds nothing but a comment, both fall back to the text colour.
    const TCase Cases[] = {
        {"#d{border-top-style: groove}", "<div id=d></div>", 0xFFEEEEEEu},
        {"#d{border-top-style: groove; color: #123456}", "<table><caption id=d>c</caption></table>", 0xFF123456u},
        {"#d{border: 1px solid #00ff00}", "<div id=d></div>", 0xFF00FF00u},
        {"#d{border-style: solid; border-color: red blue}", "<div id=d></div>", 0xFFFF0000u},
        {"#d{border-style: solid; color: #0000ff}", "<div id=d></div>", 0xFF0000FFu},
        {"#d{border-style: solid; border-color: /*none*/; color: #0000ff}", "<div id=d></div>", 0xFF0000FFu}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TCssTestDocument Doc(BorderPage(QLatin1StringView(C.Css), QLatin1StringView(C.Body)));
        EXPECT_EQ(Doc.Style(QStringLiteral("#d")).BorderTopColor(), C.Top);
    }
}

// The right side takes the second value of the list, and the bottom repeats the first.
TEST(CssBorders, ColourListGivesEachSideItsValue)
{
    TCssTestDocument Doc(BorderPage(QStringLiteral("#d{border-style: solid; border-color: red blue}"),
                                    QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    EXPECT_EQ(S.BorderRightColor(), 0xFF0000FFu);
    EXPECT_EQ(S.BorderBottomColor(), 0xFFFF0000u);
}

TEST(CssBorders, TableCellWithoutDeclarationsUsesDefaultStyle)
{
    TCssTestDocument Doc(BorderPage({}, QStringLiteral("<table><tr><td id=c>x</td></tr></table>")));
    TStyledHTMLNode* Cell = Doc.Find(QStringLiteral("#c"));
    ASSERT_TRUE(Cell);
    TBaseElementStyle& S = *Cell->BaseStyle();
    EXPECT_EQ(S.BorderTopStyle(), lsNone);
    // The node is changed by hand with no restyle in between, so the accessor must look at the
    // node when it is called. Only the top side gets a border here, which is why the left one
    // still answers lsNone.
    Cell->BorderTop = 1;
    Cell->Flags.Include(efTableCell);
    EXPECT_EQ(S.BorderTopStyle(), Cell->DefaultBorderStyle());
    EXPECT_EQ(S.BorderLeftStyle(), lsNone);
}

TEST(CssBorders, RadiusSlashGivesSeparateRadii)
{
    struct TCase
    {
        const char* Css;
        float RX;
        float RY;
    };
    // Lengths before the slash are horizontal radii and those after it vertical ones; without a
    // slash both are equal. The accessor for the whole border and the one for a single corner must
    // agree.
    const TCase Cases[] = {{"border-radius: 10px / 20px", 10, 20}, {"border-radius: 10px", 10, 10}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TCssTestDocument Doc(
            BorderPage(QStringLiteral("#d{%1}").arg(QLatin1StringView(C.Css)), QStringLiteral("<div id=d></div>")));
        TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
        TMeasure RX;
        TMeasure RY;
        S.BorderRadius(RX, RY);
        EXPECT_FLOAT_EQ(RX.GetValue(), C.RX);
        EXPECT_FLOAT_EQ(RY.GetValue(), C.RY);
        S.BorderTopLeftRadius(RX, RY);
        EXPECT_FLOAT_EQ(RX.GetValue(), C.RX);
        EXPECT_FLOAT_EQ(RY.GetValue(), C.RY);
    }
}

TEST(CssBorders, ShorthandRadiiGoToTheirCorners)
{
    TCssTestDocument Doc(
        BorderPage(QStringLiteral("#d{border-radius: 1px 2px 3px 4px}"), QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    TMeasure RX;
    TMeasure RY;
    // Four radii run clockwise from the top left corner, so the third one, 3px, belongs to the
    // bottom right.
    S.BorderBottomRightRadius(RX, RY);
    EXPECT_FLOAT_EQ(RX.GetValue(), 3);
    EXPECT_FLOAT_EQ(RY.GetValue(), 3);
    // The largest corner counts, here 4. Unequal corners also mean that no single radius can
    // describe the box.
    EXPECT_EQ(S.MaxBorderRadius(), 4);
    EXPECT_FALSE(S.BorderOneRadius(100, 1, 1));
}

TEST(CssBorders, EllipticalCornersAreScaledToFit)
{
    TCssTestDocument Doc(
        BorderPage(QStringLiteral("#d{border-radius: 60px / 30px}"), QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    THtCornerRadii Corners;
    // Two horizontal radii of 60 need 120 on a side of 100, so the factor is 100 / 120. It applies
    // to both axes to keep the shape of the ellipse: 60 becomes 50 and 30 becomes 25, although 30
    // + 30 would have fitted by itself.
    ASSERT_TRUE(S.BorderCornerRadii(Corners, 100, 100));
    for (const THtCornerRadius& C : Corners) {
        EXPECT_NEAR(C.Rx, 50, 1e-4);
        EXPECT_NEAR(C.Ry, 25, 1e-4);
    }
    // The four corners are alike here, so one pair of radii describes them.
    EXPECT_TRUE(S.BorderOneRadius(1000, 60, 30));
}

TEST(CssBorders, CircularCornersAreNotNormalised)
{
    TCssTestDocument Doc(BorderPage(QStringLiteral("#d{border-radius: 80px}"), QStringLiteral("<div id=d></div>")));
    THtCornerRadii Corners;
    // False does not mean that Corners was left empty. The radii are filled in but not reduced: 80
    // stays 80, although 80 + 80 is more than the side of 100.
    EXPECT_FALSE(Doc.Style(QStringLiteral("#d")).BorderCornerRadii(Corners, 100, 100));
    EXPECT_FLOAT_EQ(Corners[0].Rx, 80);
}

TEST(CssBorders, Outline)
{
    struct TCase
    {
        const char* Css;
        TLineStyle Style;
        float Width;
        quint32 Colour;
        bool Visible;
    };
    // Style, width and colour are reported even when nothing is drawn: thick none keeps its width
    // of 5. A missing width becomes 3, and a missing colour takes the text colour. Transparent has
    // an alpha of 0, so that outline is not visible despite its solid line.
    const TCase Cases[] = {{"outline: 2px dashed blue", lsDashed, 2, 0xFF0000FFu, true},
                           {"outline-style: solid; color: #00ff00", lsSolid, 3, 0xFF00FF00u, true},
                           {"outline: thick none", lsNone, 5, 0xFF000000u, false},
                           {"outline: 1px solid transparent", lsSolid, 1, 0x00FFFFFFu, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TCssTestDocument Doc(
            BorderPage(QStringLiteral("#d{%1}").arg(QLatin1StringView(C.Css)), QStringLiteral("<div id=d></div>")));
        TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
        EXPECT_EQ(S.OutlineStyle(), C.Style);
        EXPECT_FLOAT_EQ(S.OutlineWidthPx(), C.Width);
        EXPECT_EQ(S.OutlineColor(), C.Colour);
        EXPECT_EQ(S.OutlineVisible(), C.Visible);
    }
}

TEST(CssBorders, ShorthandReaders)
{
    TCSSTokens Tokens;
    {
        TCSSTokenizer T(QStringLiteral("rgb(1 2 3) thick double"), true);
        while (T.NextToken())
            Tokens.append(T.Token);
    }
    // Each reader searches the same list for its own kind of value, so the order of the parts does
    // not matter and the line style may come last.
    EXPECT_EQ(ShorthandLineStyle(Tokens), lsDouble);
    TMeasure W;
    // The numbers inside rgb() must not be taken for a width; the keyword thick gives 5.
    ASSERT_TRUE(ShorthandWidth(Tokens, W));
    EXPECT_FLOAT_EQ(W.GetValue(), 5);
    quint32 Colour = 0;
    ASSERT_TRUE(ShorthandColor(Tokens, Colour));
    // The channels 1, 2 and 3 fill one byte each under a full alpha, also when spaces separate
    // them in place of commas.
    EXPECT_EQ(Colour, 0xFF010203u);
}

}  // namespace
