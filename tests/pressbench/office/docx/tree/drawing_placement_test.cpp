// Placement of drawings: anchor relations, alignments, wrap kinds, the
// drawing rectangle and distances, and the geometry of story drawings.

#include "drawing_test_support.h"

#include <gtest/gtest.h>

namespace {

// Builds a wp:positionH or wp:positionV element, Axis being "H" or "V". Inner is either an
// alignment or an Offset(). A null Rel leaves the relativeFrom attribute out altogether, which is
// not the same input as an empty one.
QByteArray Position(const char* Axis, const char* Rel, const QByteArray& Inner)
{
    return QByteArray("<wp:position") + Axis + (Rel ? QByteArray(" relativeFrom=\"") + Rel + "\"" : QByteArray()) + ">"
           + Inner + "</wp:position" + Axis + ">";
}

QByteArray Offset(int Px)
{
    // DrawingML lengths are EMU, 914400 to the inch, so one pixel at 96 dpi is 9525 EMU:
    // Offset(200) writes 1905000.
    return "<wp:posOffset>" + QByteArray::number(Px * 9525) + "</wp:posOffset>";
}

QByteArray Extent(int W, int H)
{
    // Same pixel to EMU factor as in Offset(), so positions and sizes in a case can be added up in
    // pixels.
    return "<wp:extent cx=\"" + QByteArray::number(W * 9525) + "\" cy=\"" + QByteArray::number(H * 9525) + "\"/>";
}

// The first drawing of a body holding Drawing, after conversion.
struct TLoaded
{
    // Owns the converted tree that Drawing points into, so the pointer is good only as long as
    // this TLoaded lives.
    std::unique_ptr<TDOCXDocument> Doc;
    // Stays null when the body has no w:drawing node of the expected class. Tests that go through
    // a table assert on it before use.
    TDOCXDrawingNode* Drawing = nullptr;
};

// Puts the drawing into a paragraph with some text, converts the whole package and picks the first
// drawing of the main part. Use this for body placement and StoryTree() for headers and footers,
// since the same XML gives other results there.
TLoaded LoadBody(const QByteArray& Drawing)
{
    TLoaded L;
    L.Doc = LoadDrawingDocx({InParagraph(Drawing)});
    L.Drawing = NthNode(L.Doc->MainPart.get(), u"w:drawing");
    return L;
}

// A header tree of the document holding Drawing in its first paragraph.
std::unique_ptr<TDOCXNode> StoryTree(TDOCXDocument* Doc, const QByteArray& Drawing, const char* Root = "w:hdr",
                                     const QByteArray& ParaProps = QByteArray())
{
    // Root is used for both the opening and the closing tag, so "w:ftr" turns the same content
    // into a footer. The namespaces have to be declared here because this fragment is parsed on
    // its own, not as a part of the package. The tree is given a raw pointer to Doc, which the
    // tests declare first so that it is destroyed last.
    const QByteArray Xml = QByteArray("<") + Root + " " DRAWING_NS "><w:p>" + ParaProps + "<w:r>" + Drawing
                           + "</w:r></w:p></" + Root + ">";
    return THtXMLNode::CreateWithTag<TDOCXNode>(QString::fromUtf8(Xml), Doc);
}

}  // namespace

// The second argument of the parsers is the result for a name they don't know, so each case passes
// a fallback that differs from the expected match. With haCharacter as fallback, "PAGE" giving
// haPage shows that the name was really recognised.
TEST(DocxDrawingPlacement, EnumerationNamesIgnoreCaseAndHyphens)
{
    EXPECT_EQ(ParseHPositionAnchor(QStringLiteral("page"), haCharacter), haPage);
    EXPECT_EQ(ParseHPositionAnchor(QStringLiteral("PAGE"), haCharacter), haPage);
    EXPECT_EQ(ParseHPositionAnchor(QStringLiteral("outsideMargin"), haCharacter), haOutsizeMargin);
    EXPECT_EQ(ParseHPositionAnchor(QStringLiteral("left-margin"), haCharacter), haLeftMargin);
    // Unknown name: the fallback comes back unchanged, here haColumn instead of the haCharacter
    // used above.
    EXPECT_EQ(ParseHPositionAnchor(QStringLiteral("sideways"), haColumn), haColumn);
    EXPECT_EQ(ParseVPositionAnchor(QStringLiteral("outsideMargin"), vaParagraph), vaOutsizeMargin);
    EXPECT_EQ(ParseVPositionAnchor(QStringLiteral("TopMargin"), vaParagraph), vaTopMargin);
    // A null string, as from an absent attribute, takes the fallback like an unknown name does.
    EXPECT_EQ(ParseVPositionAnchor(QString(), vaParagraph), vaParagraph);
    EXPECT_EQ(ParsePositionAlign(QStringLiteral("Center"), paLeft), paCenter);
    // "middle" is not a known alignment, although "Center" in any case is, so the fallback paLeft
    // is returned.
    EXPECT_EQ(ParsePositionAlign(QStringLiteral("middle"), paLeft), paLeft);
}

// Each row is one anchor with the answers expected from all placement queries, so a change to one
// query shows its effect on the others. The first row fixes the defaults: without position
// elements the anchor is haCharacter and vaParagraph, aligned left, with no wrap and nothing
// fixed.
TEST(DocxDrawingPlacement, AnchorQueries)
{
    const struct
    {
        const char* Name;
        // Goes between the anchor tags as it stands. Leaving out an element is therefore how a row
        // tests a default.
        QByteArray Children;
        TShapeHPositionAnchor H;
        TShapeVPositionAnchor V;
        TDOCXPositionAlign Align;
        // The wrapText side decides between twLeft, twRight and twAround for square, tight and
        // through wraps alike. "largest" gives twNone, the same as having no wrap element.
        TOOTextWrap Wrap;
        // Depends on relation and alignment together: right in the outside margin floats right,
        // right in the inside margin does not, and the right margin floats right even when aligned
        // left.
        bool FloatRight;
        // True in two rows only: page on both axes, and column with margin, where the positions
        // are found inside mc:Fallback.
        bool FixedV;
        // The row with "PAGE" in capitals resolves to haPage and still expects false here, so the
        // anchor value alone does not tell whether the position is fixed.
        bool FixedH;
    } Cases[] = {
        {"no positions", Extent(10, 10), haCharacter, vaParagraph, paLeft, twNone, false, false, false},
        {"outside margin right",
         Position("H", "outsideMargin", "<wp:align>right</wp:align>") + Extent(10, 10) + "<wp:wrapNone/>",
         haOutsizeMargin, vaParagraph, paRight, twNone, true, false, false},
        {"inside margin right, small at the left",
         Position("H", "insideMargin", "<wp:align>right</wp:align>") + Extent(10, 10), haInsideMargin, vaParagraph,
         paRight, twNone, false, false, false},
        {"right margin aligned left", Position("H", "rightMargin", "<wp:align>left</wp:align>") + Extent(10, 10),
         haRightMargin, vaParagraph, paLeft, twNone, true, false, false},
        {"page both ways", Position("H", "page", Offset(10)) + Position("V", "page", Offset(20)) + Extent(10, 10),
         haPage, vaPage, paLeft, twNone, false, true, true},
        {"relation spelled in capitals", Position("H", "PAGE", Offset(10)) + Extent(10, 10), haPage, vaParagraph,
         paLeft, twNone, false, false, false},
        {"square left", Extent(10, 10) + "<wp:wrapSquare wrapText=\"left\"/>", haCharacter, vaParagraph, paLeft, twLeft,
         false, false, false},
        {"tight right", Extent(10, 10) + "<wp:wrapTight wrapText=\"right\"/>", haCharacter, vaParagraph, paLeft,
         twRight, false, false, false},
        {"through both sides", Extent(10, 10) + "<wp:wrapThrough wrapText=\"bothSides\"/>", haCharacter, vaParagraph,
         paLeft, twAround, false, false, false},
        {"square largest", Extent(10, 10) + "<wp:wrapSquare wrapText=\"largest\"/>", haCharacter, vaParagraph, paLeft,
         twNone, false, false, false},
        {"top and bottom", Extent(10, 10) + "<wp:wrapTopAndBottom/>", haCharacter, vaParagraph, paLeft, twTopBottom,
         false, false, false},
        {"fallback positions",
         Extent(10, 10) + "<mc:AlternateContent><mc:Fallback>" + Position("H", "column", Offset(1))
             + Position("V", "margin", Offset(1)) + "</mc:Fallback></mc:AlternateContent>",
         haColumn, vaMargin, paLeft, twNone, false, true, true},
    };
    for (const auto& Case : Cases) {
        const TLoaded L = LoadBody(AnchorDrawing("", Case.Children));
        // An ASSERT and not an EXPECT, because the checks below dereference the pointer. It ends
        // the whole test, so later rows are not run after a failure here.
        ASSERT_NE(L.Drawing, nullptr) << Case.Name;
        EXPECT_TRUE(L.Drawing->Floating()) << Case.Name;
        EXPECT_EQ(L.Drawing->HPositionAnchor(), Case.H) << Case.Name;
        EXPECT_EQ(L.Drawing->VPositionAnchor(), Case.V) << Case.Name;
        EXPECT_EQ(L.Drawing->HPositionAlign(), Case.Align) << Case.Name;
        EXPECT_EQ(L.Drawing->TextWrap(), Case.Wrap) << Case.Name;
        EXPECT_EQ(L.Drawing->FloatRight(), Case.FloatRight) << Case.Name;
        EXPECT_EQ(L.Drawing->FixedVerticalPosition(), Case.FixedV) << Case.Name;
        EXPECT_EQ(L.Drawing->FixedHorizontalPosition(), Case.FixedH) << Case.Name;
    }
}

TEST(DocxDrawingPlacement, GeometricFloatRightNearTheRightMargin)
{
    // 816 px page, 96 px margins: a 50 px drawing ending at 700 px leaves a
    // 20 px gap to the margin.
    const TLoaded L = LoadBody(AnchorDrawing("", Position("H", "column", Offset(650))
                                                     + Position("V", "paragraph", Offset(0)) + Extent(50, 10)));
    EXPECT_TRUE(L.Drawing->FloatRight());
    // This drawing ends at 50 + 650 = 700 px as well, but it starts near the left edge. The gap on
    // the right is the same 20 px, so the right edge alone must not decide the side.
    const TLoaded Wide = LoadBody(AnchorDrawing("", Position("H", "column", Offset(50))
                                                        + Position("V", "paragraph", Offset(0)) + Extent(650, 10)));
    EXPECT_FALSE(Wide.Drawing->FloatRight());
}

// Three drawings are tried in two kinds of tree. In the body, bottom on the page floats to the
// bottom, while bottom on the line and top on the page do not.
TEST(DocxDrawingPlacement, BottomAnchoring)
{
    const QByteArray LineBottom = AnchorDrawing("", Position("V", "line", "<wp:align>bottom</wp:align>"));
    const QByteArray PageBottom = AnchorDrawing("", Position("V", "page", "<wp:align>bottom</wp:align>"));
    const QByteArray PageTop = AnchorDrawing("", Position("V", "page", "<wp:align>top</wp:align>"));
    EXPECT_FALSE(LoadBody(LineBottom).Drawing->FloatBottom());
    EXPECT_TRUE(LoadBody(PageBottom).Drawing->FloatBottom());
    EXPECT_FALSE(LoadBody(PageTop).Drawing->FloatBottom());
    // An empty paragraph is enough: the document serves only as the owner that the footer trees
    // below refer to.
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    const auto Footer = StoryTree(Doc.get(), PageTop, "w:ftr");
    // The same top-aligned page drawing that gave false in the body gives true in a footer.
    EXPECT_TRUE(NthNode(Footer.get(), u"w:drawing")->FloatBottom());
    const auto FooterLine = StoryTree(Doc.get(), LineBottom, "w:ftr");
    // A line relation wins over the footer: bottom on the line is about the line of text, so the
    // answer stays false.
    EXPECT_FALSE(NthNode(FooterLine.get(), u"w:drawing")->FloatBottom());
}

// Body rectangles count from the corner of the text area. A page offset of (200, 300) with 96 px
// margins gives left 200 - 96 = 104 and top 300 - 96 = 204, and the 100 x 50 extent then gives
// right 204 and bottom 254.
TEST(DocxDrawingPlacement, ShapeRectInBodyAndHeader)
{
    const struct
    {
        const char* Name;
        QByteArray Children;
        // Left, top, right, bottom in pixels. Centring on the page gives (816 - 100) / 2 - 96 =
        // 262, and centring in the margin gives (624 - 100) / 2 = 262, equal because both side
        // margins are 96 px. Right in the left margin gives 96 - 40 = 56.
        TRectF Expected;
    } Cases[] = {
        {"page both ways: margins off",
         Position("H", "page", Offset(200)) + Position("V", "page", Offset(300)) + Extent(100, 50),
         {104, 204, 204, 254}},
        {"centred on the page",
         Position("H", "page", "<wp:align>center</wp:align>") + Extent(100, 50),
         {262, 0, 362, 50}},
        {"centred in the margin",
         Position("H", "margin", "<wp:align>center</wp:align>") + Extent(100, 50),
         {262, 0, 362, 50}},
        {"left margin aligned right",
         Position("H", "leftMargin", "<wp:align>right</wp:align>") + Extent(40, 10),
         {56, 0, 96, 10}},
        {"column offset kept",
         Position("H", "column", Offset(30)) + Position("V", "paragraph", Offset(40)) + Extent(10, 10),
         {30, 40, 40, 50}},
        {"malformed offset counts 0",
         Position("H", "column", "<wp:posOffset>12x</wp:posOffset>") + Extent(10, 10),
         {0, 0, 10, 10}},
    };
    for (const auto& Case : Cases) {
        // The loaded document is a temporary that is destroyed after this statement, so the
        // rectangle has to be copied out and no reference into the tree kept.
        const TRectF R = LoadBody(AnchorDrawing("", Case.Children)).Drawing->ShapeRect();
        EXPECT_NEAR(R.Left, Case.Expected.Left, 0.01) << Case.Name;
        EXPECT_NEAR(R.Top, Case.Expected.Top, 0.01) << Case.Name;
        EXPECT_NEAR(R.Right, Case.Expected.Right, 0.01) << Case.Name;
        EXPECT_NEAR(R.Bottom, Case.Expected.Bottom, 0.01) << Case.Name;
    }
    // 952500 and 476250 EMU are exactly 100 and 50 px, so the rectangle can be compared without a
    // tolerance. An inline drawing has no position and starts at 0, 0.
    const TLoaded Inline = LoadBody(InlineDrawing("952500", "476250", ""));
    EXPECT_TRUE(Inline.Drawing->IsInline());
    EXPECT_EQ(Inline.Drawing->ShapeRect(), (TRectF{0, 0, 100, 50}));
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    const auto Header =
        StoryTree(Doc.get(), AnchorDrawing("", Position("H", "page", Offset(200)) + Position("V", "page", Offset(300))
                                                   + Extent(100, 50) + "<wp:wrapNone/>"));
    const TRectF H = NthNode(Header.get(), u"w:drawing")->ShapeRect();
    EXPECT_NEAR(H.Left, 200, 0.01);  // a non-wrapped header drawing keeps its left
    // In a header the top is counted from where the header begins, so the header distance is taken
    // off and not the 96 px top margin as in the body.
    EXPECT_NEAR(H.Top, 300 - Doc->HeaderDistance, 0.01);
    const auto Centred =
        StoryTree(Doc.get(), AnchorDrawing("", Position("H", "page", "<wp:align>center</wp:align>") + Extent(100, 50)));
    // (816 - 100) / 2 = 358, from the page edge. The body gave 262 for the same drawing because
    // there the left margin is subtracted.
    EXPECT_NEAR(NthNode(Centred.get(), u"w:drawing")->ShapeRect().Left, 358, 0.01);
}

// Each side is the anchor's distance plus the effect extent, in pixels. Left is 95250 / 9525 +
// 9525 / 9525 = 11 and top is 2 + 0. The malformed distR counts 0, leaving the 2 px effect extent,
// and the missing b leaves the 1 px of distB.
TEST(DocxDrawingPlacement, MarginRectAddsEffectExtents)
{
    const TLoaded L = LoadBody(AnchorDrawing("distL=\"95250\" distT=\"19050\" distR=\"x\" distB=\"9525\"",
                                             "<wp:effectExtent l=\"9525\" t=\"0\" r=\"19050\"/>"));
    EXPECT_EQ(L.Drawing->MarginRect(), (TRectF{11, 2, 2, 1}));
    const TLoaded Inline =
        LoadBody("<w:drawing><wp:inline distL=\"9525\"><wp:effectExtent b=\"9525\"/></wp:inline></w:drawing>");
    // Attributes that are absent count 0, so only the left distance and the bottom effect extent
    // show up.
    EXPECT_EQ(Inline.Drawing->MarginRect(), (TRectF{1, 0, 0, 1}));
}

// Checks the queries that place a drawing in a header by page coordinates. Unlike ShapeRect() in
// the body they count from the page edge, so the margin of 96 px is added and not removed.
TEST(DocxDrawingPlacement, StoryGeometry)
{
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    auto Story = [&Doc](const QByteArray& Children, const char* Root = "w:hdr",
                        const QByteArray& ParaProps = QByteArray()) {
        return StoryTree(Doc.get(), AnchorDrawing("", Children), Root, ParaProps);
    };
    const auto Right = Story(Position("H", "rightMargin", "<wp:align>right</wp:align>")
                             + Position("V", "paragraph", Offset(0)) + Extent(50, 20));
    TDOCXDrawingNode* D = NthNode(Right.get(), u"w:drawing");
    // Shared by two StoryLeft() calls on purpose: the first sets it to true, so the later check
    // for false shows that the method writes it both ways.
    bool RightEdge = false;
    // Right in the right margin ends at the page edge: 816 - 50 = 766.
    EXPECT_FLOAT_EQ(D->StoryLeft(50, RightEdge), 816 - 50);
    EXPECT_TRUE(RightEdge);
    EXPECT_TRUE(D->StoryAnchored());
    EXPECT_EQ(D->StorySheet(true), 816);
    const auto Line = Story(Position("H", "page", Offset(0)) + Position("V", "line", "<wp:align>bottom</wp:align>"));
    // With a line relation the top stays 0 even for bottom alignment; the page height does not
    // come into it.
    EXPECT_EQ(NthNode(Line.get(), u"w:drawing")->StoryTop(20), 0);
    const auto Bottom = Story(Position("H", "page", Offset(0)) + Position("V", "page", "<wp:align>bottom</wp:align>"));
    // The page is 15840 twips high, 1056 px, so a 20 px drawing at its bottom starts at 1036.
    EXPECT_FLOAT_EQ(NthNode(Bottom.get(), u"w:drawing")->StoryTop(20), 1056 - 20);
    const auto Centre = Story(Position("H", "margin", "<wp:align>center</wp:align>") + Extent(100, 10));
    // The text area is 816 - 2 * 96 = 624 px wide, which puts the centred drawing at 96 + 262 =
    // 358.
    EXPECT_FLOAT_EQ(NthNode(Centre.get(), u"w:drawing")->StoryLeft(100, RightEdge), 96 + (624 - 100) / 2.0f);
    EXPECT_FALSE(RightEdge);
    // Text column edges follow the paragraph's indents.
    const QByteArray Wrapped = Position("H", "margin", Offset(0)) + Position("V", "paragraph", Offset(0))
                               + Extent(50, 20) + "<wp:wrapSquare wrapText=\"bothSides\"/>";
    const auto Narrow = Story(Wrapped, "w:hdr", "<w:pPr><w:ind w:left=\"4500\" w:right=\"4000\"/></w:pPr>");
    // Left without a value, as StoryEdges() is expected to fill in both.
    float CL, CR;
    NthNode(Narrow.get(), u"w:drawing")->StoryEdges(CL, CR);
    // Twips divide by 15 to give pixels. The left edge is 96 + 4500 / 15 = 396, the right one 720
    // - 4000 / 15, about 453.33.
    EXPECT_FLOAT_EQ(CL, 96 + 300);
    EXPECT_FLOAT_EQ(CR, 720 - 4000 / 15.0f);
    // The drawing covers 96 to 146 px, wholly left of the narrowed column. Without the indents,
    // the same drawing lies inside the column and the side is 1.
    EXPECT_EQ(NthNode(Narrow.get(), u"w:drawing")->StoryFloatSide(), 0);
    const auto Wide = Story(Wrapped);
    EXPECT_EQ(NthNode(Wide.get(), u"w:drawing")->StoryFloatSide(), 1);
    // Not anchored in a cell, with an inside alignment or in the body.
    const auto InCell = StoryTree(Doc.get(), "<w:tbl><w:tr><w:tc><w:p><w:r>" + AnchorDrawing("", Wrapped)
                                                 + "</w:r></w:p></w:tc></w:tr></w:tbl>");
    EXPECT_FALSE(NthNode(InCell.get(), u"w:drawing")->StoryAnchored());
    const auto Inside = Story(Position("H", "page", Offset(0)) + Position("V", "page", "<wp:align>inside</wp:align>"));
    EXPECT_FALSE(NthNode(Inside.get(), u"w:drawing")->StoryAnchored());
    // The same children as in the header above, so only the kind of tree makes the difference.
    EXPECT_FALSE(LoadBody(AnchorDrawing("", Wrapped)).Drawing->StoryAnchored());
}

// Rotations are in 60000ths of a degree: 5400000 is 90 and 16200000 is 270 degrees. At these a 200
// x 100 picture takes up 100 x 200, so the width must come out as 100. A half turn keeps the 200.
TEST(DocxDrawingPlacement, StorySizeSwapsQuarterTurnedPictures)
{
    const auto Doc = LoadDrawingDocx({"<w:p/>"});
    const struct
    {
        const char* Rot;
        bool Swapped;
    } Cases[] = {{"5400000", true}, {"16200000", true}, {"-5400000", false}, {"0", false}, {"10800000", false}};
    for (const auto& Case : Cases) {
        const QByteArray Graphic =
            PictureGraphic("rId9", Xfrm(0, 0, Px(200), Px(100), QByteArray("rot=\"") + Case.Rot + "\""));
        const auto Tree = StoryTree(Doc.get(), AnchorDrawing("", Extent(200, 100), Graphic));
        float W, H;
        TDOCXDrawingNode* D = NthNode(Tree.get(), u"w:drawing");
        D->StorySize(D->ShapeRect(), W, H);
        EXPECT_EQ(W, Case.Swapped ? 100 : 200) << Case.Rot;
    }
    // A directly contained picture turned by -90 degrees swaps only from
    // compatibility mode 14 on.
    for (const auto& [Mode, Swapped] : {std::pair{"14", true}, std::pair{"12", false}}) {
        // The package is filled by position: body, parts, relations, settings. The two empty
        // braces must stay, or the compatibility setting would land in another field.
        const auto Modern =
            LoadDrawingDocx({"<w:p/>",
                             {},
                             {},
                             QByteArray("<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"") + Mode
                                 + "\"/></w:compat>"});
        const auto Tree = StoryTree(
            Modern.get(), AnchorDrawing("", Extent(200, 100),
                                        PictureGraphic("rId9", Xfrm(0, 0, Px(200), Px(100), "rot=\"-5400000\""))));
        float W, H;
        TDOCXDrawingNode* D = NthNode(Tree.get(), u"w:drawing");
        D->StorySize(D->ShapeRect(), W, H);
        EXPECT_EQ(W, Swapped ? 100 : 200) << Mode;
    }
}

// The package builder ends every body with a 12240 twips section, so a section inside the
// paragraph makes two. When their widths agree the wrapper can have a fixed width, otherwise it
// must follow the width of its container.
TEST(DocxDrawingPlacement, StoryWrapWidthFollowsSectionWidths)
{
    const QByteArray Drawing = AnchorDrawing("", Position("H", "page", Offset(0)));
    const auto Same = LoadDrawingDocx({"<w:p><w:pPr>" + DrawingSection() + "</w:pPr></w:p>"});
    const auto SameTree = StoryTree(Same.get(), Drawing);
    EXPECT_EQ(NthNode(SameTree.get(), u"w:drawing")->StoryWrapWidth(), QStringLiteral("816px"));
    // The wrapper starts at the page edge, 96 px left of the text area.
    EXPECT_EQ(NthNode(SameTree.get(), u"w:drawing")->StoryWrapLeft(), QStringLiteral("-96"));
    const auto Mixed = LoadDrawingDocx({"<w:p><w:pPr>" + DrawingSection("15840") + "</w:pPr></w:p>"});
    const auto MixedTree = StoryTree(Mixed.get(), Drawing);
    EXPECT_TRUE(NthNode(MixedTree.get(), u"w:drawing")->StoryMixedWidth());
    // 15840 twips are 1056 px against 816 for the last section. No single pixel width fits both,
    // so the two 96 px margins are added to the full width instead.
    EXPECT_EQ(NthNode(MixedTree.get(), u"w:drawing")->StoryWrapWidth(), QStringLiteral("calc(100% + 192px)"));
}

// Later sources override earlier ones side by side: the defaults give 10 and 20, Base replaces the
// left with 100 through w:start, and Child replaces the right with 200 through w:end. Results stay
// in twips.
TEST(DocxDrawingPlacement, EffectiveIndentsFollowStylesListsAndOwnProperties)
{
    const QByteArray Styles = DocxPart(
        "w:styles", "<w:docDefaults><w:pPrDefault><w:pPr><w:ind w:left=\"10\" w:right=\"20\"/></w:pPr>"
                    "</w:pPrDefault></w:docDefaults>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:ind w:start=\"100\"/></w:pPr></w:style>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:basedOn w:val=\"Base\"/>"
                    "<w:pPr><w:ind w:end=\"200\"/></w:pPr></w:style>");
    const auto Doc = LoadDrawingDocx({"<w:p><w:pPr><w:pStyle w:val=\"Child\"/></w:pPr></w:p>"
                                      "<w:p><w:pPr><w:pStyle w:val=\"Child\"/><w:ind w:left=\"x\"/></w:pPr></w:p>",
                                      {{"word/styles.xml", Styles}}});
    // Values that no case expects, so a side the function fails to write is noticed.
    int Left = -1, Right = -1;
    EffectiveParagraphIndents(NthNode<TDOCXPNode>(Doc->MainPart.get(), u"w:p", 0), Left, Right);
    EXPECT_EQ(Left, 100);
    EXPECT_EQ(Right, 200);
    EffectiveParagraphIndents(NthNode<TDOCXPNode>(Doc->MainPart.get(), u"w:p", 1), Left, Right);
    // A malformed own indent counts 0 and still overrides the 100 from the style. The right side,
    // not given here, keeps its inherited 200.
    EXPECT_EQ(Left, 0);
    EXPECT_EQ(Right, 200);
}
