/*
 * Checks where a shape ends up on the page: documents are loaded with given section sizes, the
 * shape's style is prepared, and the resulting position, top, left and right are compared. Body
 * shapes go through PreparedStyle, header shapes through HeaderTree and PrepareIn, because
 * alignment to the page edge applies only in a header. The page geometry comes from all sections
 * of the document, so a rule often depends on whether the sections agree. Sections give twips, 15
 * to the pixel, and the CSS is in pixels.
 */
#include "vml_test_support.h"

#include <gtest/gtest.h>

namespace {

// A header tree of the document holding Shapes in one paragraph.
std::unique_ptr<TDOCXNode> HeaderTree(TDOCXDocument* Doc, const QByteArray& Shapes)
{
    // The tree gets Doc as a plain pointer, so the document must outlive it; HeaderAlignment sees
    // to that by declaring Doc before the tree.
    return THtXMLNode::CreateWithTag<TDOCXNode>(
        QString::fromUtf8("<w:hdr><w:p><w:r><w:pict>" + Shapes + "</w:pict></w:r></w:p></w:hdr>"), Doc);
}

// What a shape node holds after PrepareStyle, taken out as values for the checks.
struct TPrepared
{
    QString Css;
    bool RightAnchored = false;
    QString DataAttributes;
};

TPrepared PrepareIn(TDOCXNode* Tree, QStringView Tag)
{
    // The cast yields null both for a tag that was not found and for a node of another class. The
    // marker text returned then makes the case's Has check fail with a readable message instead of
    // a crash.
    auto* Node = dynamic_cast<TDOCXVMLNode*>(Tree->FindNode(Tag));
    if (!Node)
        return {QStringLiteral("<no node>"), false, QString()};
    // Must come before the reads below, since they report what this call has worked out.
    Node->PrepareStyle();
    return {Node->Style.AsString(), Node->RightAnchored, Node->PositionDataAttributes()};
}

// Sections of the given page widths and left margins, one per paragraph.
QByteArray Sections(std::initializer_list<std::pair<int, int>> WidthsAndLefts)
{
    // 12240 twips are 816 px and 15840 are 1056 px; a left margin of 1440 is 96 px and 1800 is 120
    // px. Giving each section its own paragraph lets one document hold several sections.
    QByteArray Body;
    for (const auto& [Width, Left] : WidthsAndLefts)
        Body += "<w:p><w:pPr>" + VmlSection(Width, Left) + "</w:pPr></w:p>";
    return Body;
}

// 133.33 px wide, with neither a left offset nor an alignment, so each case can append its own.
const QByteArray HeaderBox = "position:fixed;mso-position-horizontal-relative:page;width:100pt;height:20pt";

}  // namespace

TEST(VmlPlacement, VerticalRelations)
{
    // A margin relation adds the top margin, 30 + 96 = 126, and the bottom margin area starts at
    // 1056 - 96 = 960, so 10 gives 970. Both turn the shape fixed. Different left margins do not
    // matter to this, but once the sections disagree vertically the shape keeps its top of 30 and
    // stays absolute. A vertical alignment also keeps a page relation from making it fixed, and
    // the anchory of a wrap child counts as a relation.
    const struct
    {
        const char* Name;
        QByteArray Body;
        const char* Has;
        const char* HasNot;
    } Cases[] = {
        {"page-relative", VmlPict("<v:rect style=\"position:absolute;top:30px;mso-position-vertical-relative:page\"/>"),
         "position:fixed;", "top:126"},
        {"margin-relative",
         VmlPict("<v:rect style=\"position:absolute;top:30px;mso-position-vertical-relative:margin\"/>")
             + Sections({{12240, 1440}, {12240, 1800}}),
         "top:126px;", "position:absolute"},
        {"bottom margin area",
         VmlPict("<v:rect style=\"position:absolute;top:10px;mso-position-vertical-relative:bottom-margin-area\"/>")
             + Sections({{12240, 1440}}),
         "top:970px;", "position:absolute"},
        {"sections disagree",
         VmlPict("<v:rect style=\"position:absolute;top:30px;mso-position-vertical-relative:margin\"/>")
             + Sections({{12240, 1440}}) + "<w:p><w:pPr>" + VmlSection(12240, 1440, 720) + "</w:pPr></w:p>",
         "top:30px;", "fixed"},
        {"aligned vertically",
         VmlPict("<v:rect style=\"position:absolute;top:30px;mso-position-vertical:top;"
                 "mso-position-vertical-relative:page\"/>"),
         "position:absolute;", "fixed"},
        {"no relation", VmlPict("<v:rect style=\"position:absolute;top:30px\"/>"), "position:absolute;", "fixed"},
        {"wrap anchor page", VmlPict("<v:rect style=\"position:absolute\"><w10:wrap anchory=\"page\"/></v:rect>"),
         "position:fixed;", "absolute"},
    };
    for (const auto& Case : Cases) {
        // The loaded document is a temporary that is gone after this statement; only the CSS text
        // is kept for the checks.
        const QString Css = PreparedStyle(*LoadVml(Case.Body), u"v:rect");
        EXPECT_TRUE(Css.contains(QString::fromUtf8(Case.Has))) << Case.Name << ": " << Css.toStdString();
        EXPECT_FALSE(Css.contains(QString::fromUtf8(Case.HasNot))) << Case.Name << ": " << Css.toStdString();
    }
    // A group without a relation and without a top is placed by the flow.
    EXPECT_TRUE(PreparedStyle("<v:group style=\"position:absolute;width:10px\"/>", u"v:group")
                    .contains(QStringLiteral("top:auto;")));
    // A line keeps its place in the margin relations.
    EXPECT_TRUE(PreparedStyle(*LoadVml(VmlPict("<v:line style=\"position:absolute;top:30px;"
                                               "mso-position-vertical-relative:margin\"/>")
                                       + Sections({{12240, 1440}})),
                              u"v:line")
                    .contains(QStringLiteral("top:30px;")));
}

TEST(VmlPlacement, MarginCentringAndHorizontalRelation)
{
    // The horizontal relation is given only by the wrap child's anchorx, while the vertical one
    // stands in the style and in anchory alike.
    const auto Doc = LoadVml(VmlPict("<v:rect style=\"position:absolute;width:96px;height:48px;"
                                     "mso-position-vertical:center;mso-position-vertical-relative:margin;"
                                     "mso-position-horizontal:center\"><w10:wrap anchorx=\"margin\" "
                                     "anchory=\"margin\"/></v:rect>")
                             + VmlSection());
    const QString Css = PreparedStyle(*Doc, u"v:rect");
    // (1056 - 96 - 96 - 48) / 2 and (816 - 96 - 96 - 96) / 2.
    EXPECT_TRUE(Css.contains(QStringLiteral("top:408px;"))) << Css.toStdString();
    EXPECT_TRUE(Css.contains(QStringLiteral("left:264px;"))) << Css.toStdString();

    const QString Page = PreparedStyle(*LoadVml(VmlPict("<v:rect style=\"position:absolute;left:150px;"
                                                        "mso-position-horizontal-relative:page\"/>")
                                                + VmlSection()),
                                       u"v:rect");
    // Left offsets in the output count from the text area and not the page edge, so a
    // page-relative 150 loses the left margin of 96.
    EXPECT_TRUE(Page.contains(QStringLiteral("left:54px;"))) << Page.toStdString();
    const QString LeftArea = PreparedStyle("<v:rect style=\"position:absolute;left:150px;width:50px;"
                                           "mso-position-horizontal-relative:left-margin-area;"
                                           "mso-position-horizontal:right\"/>",
                                           u"v:rect");
    // Right alignment in the left margin area takes the shape's width off the given offset: 150 -
    // 50 = 100.
    EXPECT_TRUE(LeftArea.contains(QStringLiteral("left:100px;"))) << LeftArea.toStdString();
}

TEST(VmlPlacement, HeaderAlignment)
{
    // Centring gives (816 - 133.33) / 2 - 96 = 245.33, and left alignment with a wrap distance of
    // 9pt gives 12 - 96 = -84. An alignment that is not applied leaves the plain offset less the
    // margin, 7 - 96 = -89, as in a text box or under rotation. Differing page widths stop an
    // absolute shape from being aligned, but not a fixed one going right, which needs no width.
    // Where left margins differ on equally wide pages, the offset is turned into a right one: 816
    // - 100 - 50 = 666.
    const struct
    {
        const char* Name;
        QByteArray Body;
        QByteArray Shape;
        const char* Has;
        // The bare "left" in some rows is stricter than "left:" with a value: it also catches
        // margin-left, which must go along with left once the shape hangs on the right edge.
        const char* HasNot;
        // The expected RightAnchored flag. It is true for the rows whose CSS uses right, including
        // the one turned round because of its margins.
        bool Right;
    } Cases[] = {
        {"fixed right", Sections({{12240, 1440}}),
         "<v:rect style=\"" + HeaderBox + ";left:20px;margin-left:3px;mso-position-horizontal:right\"/>", "right:12px;",
         "left", true},
        {"absolute centre", Sections({{12240, 1440}}),
         "<v:rect style=\"position:absolute;mso-position-horizontal-relative:page;width:100pt;"
         "mso-position-horizontal:center\"/>",
         "left:245.33px;", "right:", false},
        {"absolute left with wrap distance", Sections({{12240, 1440}}),
         "<v:rect style=\"position:absolute;mso-position-horizontal-relative:page;width:100pt;"
         "mso-position-horizontal:left;mso-wrap-distance-left:9pt\"/>",
         "left:-84px;", "right:", false},
        {"absolute right, page widths differ", Sections({{12240, 1440}, {15840, 1440}}),
         "<v:rect style=\"position:absolute;mso-position-horizontal-relative:page;width:100pt;left:5px;"
         "mso-position-horizontal:right\"/>",
         "left:-91px;", "right:", false},
        {"fixed right, page widths differ", Sections({{12240, 1440}, {15840, 1440}}),
         "<v:rect style=\"" + HeaderBox + ";mso-position-horizontal:right\"/>", "right:12px;", "left", true},
        {"fixed left, page widths differ", Sections({{12240, 1440}, {15840, 1440}}),
         "<v:rect style=\"" + HeaderBox + ";left:7px;mso-position-horizontal:left\"/>", "left:-89px;", "right:", false},
        {"inside a text box", Sections({{12240, 1440}}),
         "<v:shape style=\"position:absolute\"><v:textbox><w:txbxContent><w:p><w:r><w:pict><v:rect style=\"" + HeaderBox
             + ";left:7px;mso-position-horizontal:right\"/></w:pict></w:r></w:p></w:txbxContent>"
               "</v:textbox></v:shape>",
         "left:-89px;", "right:", false},
        {"rotated", Sections({{12240, 1440}}),
         "<v:rect style=\"" + HeaderBox + ";left:7px;rotation:10;mso-position-horizontal:right\"/>", "left:-89px;",
         "right:", false},
        {"shifted left margins", Sections({{12240, 1440}, {12240, 1800}}),
         "<v:rect style=\"position:fixed;mso-position-horizontal-relative:page;left:100px;width:50px;"
         "height:20px\"/>",
         "right:666px;", "left", true},
        {"same left margins", Sections({{12240, 1440}, {12240, 1440}}),
         "<v:rect style=\"position:fixed;mso-position-horizontal-relative:page;left:100px;width:50px\"/>", "left:4px;",
         "right:", false},
    };
    for (const auto& Case : Cases) {
        // The body holds nothing but sections: it supplies the page geometry, while the shape
        // under test lives in the separate header tree.
        const auto Doc = LoadVml(Case.Body);
        const auto Header = HeaderTree(Doc.get(), Case.Shape);
        const TPrepared P = PrepareIn(Header.get(), u"v:rect");
        EXPECT_TRUE(P.Css.contains(QString::fromUtf8(Case.Has))) << Case.Name << ": " << P.Css.toStdString();
        EXPECT_FALSE(P.Css.contains(QString::fromUtf8(Case.HasNot))) << Case.Name << ": " << P.Css.toStdString();
        EXPECT_EQ(P.RightAnchored, Case.Right) << Case.Name;
        // The expected attributes are derived from the CSS and not listed per row: the sheet-fixed
        // mark goes with position:fixed, and the edge mark needs the right anchoring as well.
        const bool Fixed = P.Css.contains(QStringLiteral("position:fixed"));
        EXPECT_EQ(P.DataAttributes.contains(QStringLiteral("data-dud-sheet-fixed=\"1\"")), Fixed) << Case.Name;
        EXPECT_EQ(P.DataAttributes.contains(QStringLiteral("data-dud-sheet-edge=\"1\"")), Fixed && Case.Right)
            << Case.Name;
    }
    // The same shape in the body is not realigned.
    const auto Doc = LoadVml(VmlPict("<v:rect style=\"" + HeaderBox + ";left:20px;mso-position-horizontal:right\"/>")
                             + Sections({{12240, 1440}}));
    // The header row with this same shape gets right:12px, so the difference here comes from the
    // place of the shape alone.
    EXPECT_FALSE(PreparedStyle(*Doc, u"v:rect").contains(QStringLiteral("right:")));
}

TEST(VmlPlacement, HeaderShapesThroughTheConverter)
{
    const QByteArray Header = VmlPict("<v:rect style=\"" + HeaderBox + ";mso-position-horizontal:right\"/>");
    // The section names its default header through rId9, and the header's content is handed to
    // LoadVml separately.
    const QByteArray Body = "<w:p><w:r><w:t>body</w:t></w:r></w:p><w:sectPr><w:headerReference w:type=\"default\" "
                            "r:id=\"rId9\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" "
                            "w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\"/></w:sectPr>";
    const QString Html = LoadVml(Body, true, Header)->HTML.AsString();
    // Compared as one string, so the order of the two data attributes and their place directly
    // before style are part of the check.
    EXPECT_TRUE(Html.contains(QStringLiteral("<div data-dud-sheet-fixed=\"1\" data-dud-sheet-edge=\"1\" "
                                             "style=\"position: absolute;")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("right:12px;"))) << Html.toStdString();
}

TEST(VmlPlacement, SectionGeometry)
{
    // A bare number is twips, so 1440 / 15 = 96 and -150 gives -10, while a pt suffix switches to
    // points, 72 to 96 px. Unreadable or empty text counts as 0.
    const struct
    {
        const char* Text;
        double Pixels;
    } Cases[] = {{"1440", 96}, {"72pt", 96}, {"abc", 0}, {"", 0}, {"-150", -10}};
    for (const auto& Case : Cases)
        EXPECT_DOUBLE_EQ(TwipsOrPointsToPixels(QString::fromUtf8(Case.Text)), Case.Pixels) << Case.Text;
    // The unit must follow a number, be complete and be in lower case; percentages and em depend
    // on their surroundings and do not count.
    for (const char* Absolute : {"10pt", "1.5in", "3px", "0cm"})
        EXPECT_TRUE(HasAbsoluteUnit(QString::fromUtf8(Absolute))) << Absolute;
    for (const char* Other : {"pt", "10%", "10em", "10PT", "1p"})
        EXPECT_FALSE(HasAbsoluteUnit(QString::fromUtf8(Other))) << Other;
    // An empty length and a plain 0 need no unit, but any other number without one, such as 5, is
    // not accepted as absolute.
    EXPECT_TRUE(IsZeroOrAbsoluteLength(QString()));
    EXPECT_TRUE(IsZeroOrAbsoluteLength(QStringLiteral("0")));
    EXPECT_FALSE(IsZeroOrAbsoluteLength(QStringLiteral("5")));

    // The page-width caches answer once per document, whatever changes later.
    const auto Doc = LoadVml(VmlPict("<v:rect/>") + Sections({{12240, 1440}, {12240, 1800}}));
    // Both sections are 12240 wide but have different left margins, which is why the uniform width
    // and the width for shifted margins are both available.
    auto* Rect = VmlNode<TDOCXRectNode>(*Doc, u"v:rect");
    double Width = 0;
    EXPECT_TRUE(Rect->UniformPageWidth(Width));
    EXPECT_DOUBLE_EQ(Width, 816);
    EXPECT_TRUE(Rect->PageWidthForShiftedMargins(Width));
    // Narrows the first page after the width was asked for once. The answer stays 816, so the
    // first call fixes it, and a test that needs other geometry has to load a new document.
    Doc->Sections.front()->NodebyName(u"w:pgSz")->SetAttribute(QStringLiteral("w:w"), QStringLiteral("100"));
    EXPECT_TRUE(Rect->UniformPageWidth(Width));
    EXPECT_DOUBLE_EQ(Width, 816);
    double Top = 0;
    double Bottom = 0;
    double Height = 0;
    // Still succeeds although the page widths in the tree now differ: it reports the vertical
    // sizes, which the sections share. 1056 px is a page height of 15840 twips.
    EXPECT_TRUE(Rect->UniformVerticalPageMetrics(Top, Bottom, Height));
    EXPECT_DOUBLE_EQ(Height, 1056);
}
