/*
 * Imports small HTML pages into a Word document tree and checks the elements, attributes and
 * package parts that come out. Page wraps a fragment into a full document, ImportHtml converts it,
 * and Tagged and Attr then search the tree below R.Body(). Picture tests embed their images
 * through PngDataUri and read the resulting sizes back in pixels with PictureExtents. A few tests
 * skip the import and call the helpers for text cleaning, image checks and size calculation
 * directly.
 */
#include "html_import_support.h"

#include "common/scoped_env.h"

#include "pressbench/canvas/canvas_image.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The elements tagged Tag in the subtree, in document order.
std::vector<THtXMLNode*> Tagged(THtXMLNode* Node, QStringView Tag)
{
    // A depth-first walk. Node itself is not tested, and the search goes on below a match, so for
    // nested tables the rows of the inner one are found as well.
    std::vector<THtXMLNode*> Found;
    for (int i = 0; i < Node->Count(); ++i) {
        THtXMLNode* Child = Node->Nodes(i);
        if (Child->Tag() == Tag)
            Found.push_back(Child);
        const std::vector<THtXMLNode*> Below = Tagged(Child, Tag);
        Found.insert(Found.end(), Below.begin(), Below.end());
    }
    return Found;
}

QString Attr(const THtXMLNode* Node, QStringView Path, QStringView Name)
{
    const THtXMLNode* E = Path.isEmpty() ? Node : static_cast<const THtXMLNode*>(Node->NodebyName(Path));
    return E ? E->GetAttribute(Name) : QStringLiteral("<none>");
}

// The zero margin puts the body's edge at the page's edge, so widths and positions in the tests
// are the ones written in the markup.
QString Page(const QString& Body)
{
    return QStringLiteral("<html><head><style>body{margin:0}</style></head><body>") + Body
           + QStringLiteral("</body></html>");
}

}  // namespace

TEST(HtmlToDocx, PageTurnsLandscapeForWideContent)
{
    // Sizes are twips, 15 to a CSS pixel. 1000px needs 15000, more than the upright width of 11895
    // but within 16845, so the page is turned. 1500px needs 22500, more than the turned page has,
    // so the width grows to exactly that while the height stays 11895.
    const struct
    {
        const char* Body;
        const char* Width;
        const char* Height;
    } Cases[] = {
        {"<p>narrow</p>", "11895", "16845"},
        {"<div style='width:1000px'>wide</div>", "16845", "11895"},
        {"<div style='width:1500px'>wider</div>", "22500", "11895"},
    };
    for (const auto& C : Cases) {
        const TImportedHtml R = ImportHtml(Page(QString::fromUtf8(C.Body)));
        EXPECT_EQ(Attr(R.Body(), u"w:sectPr/w:pgSz", u"w:w"), QLatin1String(C.Width)) << C.Body;
        EXPECT_EQ(Attr(R.Body(), u"w:sectPr/w:pgSz", u"w:h"), QLatin1String(C.Height)) << C.Body;
        // The section stays the body's last child.
        EXPECT_EQ(R.Body()->Nodes(R.Body()->Count() - 1)->Tag(), u"w:sectPr") << C.Body;
    }
}

TEST(HtmlToDocx, RowSpansWriteContinuationCells)
{
    // Cell a spans the first three rows, and the third has no cell of its own. Cell e spans two
    // columns and two rows, so the last row needs a continuation cell in front of g.
    const TImportedHtml R = ImportHtml(
        Page(QStringLiteral("<table><tr><td rowspan=3>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr><tr></tr>"
                            "<tr><td colspan=2 rowspan=2>e</td><td>f</td></tr><tr><td>g</td></tr></table>")));
    const std::vector<THtXMLNode*> Rows = Tagged(R.Body(), u"w:tr");
    ASSERT_EQ(Rows.size(), 5u);
    const auto MergeOf = [](THtXMLNode* Row, int Cell) {
        const std::vector<THtXMLNode*> Cells = Tagged(Row, u"w:tc");
        if (std::size_t(Cell) >= Cells.size())
            return QStringLiteral("<no cell>");
        const THtXMLNode* Merge = Cells[std::size_t(Cell)]->NodebyName(u"w:tcPr/w:vMerge");
        return Merge ? Merge->GetAttribute(u"w:val") : QStringLiteral("<none>");
    };
    EXPECT_EQ(MergeOf(Rows[0], 0), u"restart");
    EXPECT_EQ(MergeOf(Rows[1], 0), u"");
    // The third row has no HTML cell at all and still continues the span.
    EXPECT_EQ(MergeOf(Rows[2], 0), u"");
    // One paragraph in the row means one cell, as every cell holds at least one.
    EXPECT_EQ(Tagged(Rows[2], u"w:p").size(), 1u);
    EXPECT_EQ(MergeOf(Rows[3], 0), u"restart");
    // The continuation cell repeats the span of two columns; otherwise g would move one column to
    // the left.
    EXPECT_EQ(Attr(Tagged(Rows[4], u"w:tc")[0], u"w:tcPr/w:gridSpan", u"w:val"), u"2");
    EXPECT_EQ(MergeOf(Rows[4], 0), u"");
    // Every cell ends with a paragraph.
    for (THtXMLNode* Cell : Tagged(R.Body(), u"w:tc"))
        EXPECT_EQ(Cell->Nodes(Cell->Count() - 1)->Tag(), u"w:p");
}

TEST(HtmlToDocx, TableWidths)
{
    // Percent widths are written in fiftieths of a percent: 50 * 50 = 2500. Pixel widths become
    // twips: 600 * 15 = 9000. Without a width the type is "auto" and the number is 0.
    const struct
    {
        const char* Style;
        const char* W;
        const char* Type;
    } Cases[] = {{"width:50%", "2500", "pct"}, {"width:600px", "9000", "dxa"}, {"", "0", "auto"}};
    for (const auto& C : Cases) {
        const TImportedHtml R = ImportHtml(
            Page(QStringLiteral("<table style='%1'><tr><td>x</td></tr></table>").arg(QLatin1String(C.Style))));
        const std::vector<THtXMLNode*> Tables = Tagged(R.Body(), u"w:tbl");
        ASSERT_EQ(Tables.size(), 1u) << C.Style;
        EXPECT_EQ(Attr(Tables[0], u"w:tblPr/w:tblW", u"w:w"), QLatin1String(C.W)) << C.Style;
        EXPECT_EQ(Attr(Tables[0], u"w:tblPr/w:tblW", u"w:type"), QLatin1String(C.Type)) << C.Style;
    }
}

TEST(HtmlToDocx, InlineBlocksHoldingBlocksBecomeOneRow)
{
    // The div inside makes each box hold a block. The argument is just its text, the numbers 1 to
    // 4.
    const QString Box = QStringLiteral("<span style='display:inline-block'><div>%1</div></span>");
    const TImportedHtml Four =
        ImportHtml(Page(QStringLiteral("<div>") + Box.arg(1) + Box.arg(2) + Box.arg(3) + Box.arg(4) + "</div>"));
    const std::vector<THtXMLNode*> Rows = Tagged(Four.Body(), u"w:tr");
    ASSERT_EQ(Rows.size(), 1u);
    EXPECT_EQ(Tagged(Rows[0], u"w:tc").size(), 4u);
    EXPECT_EQ(Attr(Tagged(Four.Body(), u"w:tbl")[0], u"w:tblPr/w:tblW", u"w:type"), u"auto");

    // Two boxes are too few for a table. The test fixes the outcome for two and for four and
    // leaves three open.
    const TImportedHtml Two = ImportHtml(Page(QStringLiteral("<div>") + Box.arg(1) + Box.arg(2) + "</div>"));
    EXPECT_TRUE(Tagged(Two.Body(), u"w:tbl").empty());
}

TEST(HtmlToDocx, LinksAroundBlocksWrapEveryRun)
{
    const TImportedHtml Block =
        ImportHtml(Page(QStringLiteral("<a href='http://example.com/a'><p>one <b>two</b></p><p>three</p></a>")));
    const std::vector<THtXMLNode*> Links = Tagged(Block.Body(), u"w:hyperlink");
    // A w:hyperlink lives inside a paragraph, so one link around two paragraphs has to be split.
    // The runs "one ", "two" and "three" get a wrapper each, and the three share one relationship
    // id.
    ASSERT_EQ(Links.size(), 3u);
    const QString Id = Links[0]->GetAttribute(u"r:id");
    for (THtXMLNode* Link : Links)
        EXPECT_EQ(Link->GetAttribute(u"r:id"), Id);
    const THtXMLNode* Rel =
        Block.Docx->MainRelations->FindNodebyAttr(u"Relationship", u"Id", Id)
            ? static_cast<const THtXMLNode*>(Block.Docx->MainRelations->FindNodebyAttr(u"Relationship", u"Id", Id))
            : nullptr;
    ASSERT_NE(Rel, nullptr);
    EXPECT_EQ(Rel->GetAttribute(u"Target"), u"http://example.com/a");
    EXPECT_EQ(Rel->GetAttribute(u"TargetMode"), u"External");

    const TImportedHtml Inline =
        ImportHtml(Page(QStringLiteral("<p>see <a href='http://example.com/b'>this <i>page</i></a></p>")));
    const std::vector<THtXMLNode*> One = Tagged(Inline.Body(), u"w:hyperlink");
    ASSERT_EQ(One.size(), 1u);
    // Within a single paragraph one wrapper is enough and holds both runs, plain and italic.
    EXPECT_EQ(Tagged(One[0], u"w:r").size(), 2u);
}

TEST(HtmlToDocx, ListsGetANumberingEach)
{
    const TImportedHtml R =
        ImportHtml(Page(QStringLiteral("<ul><li>a</li><li>b</li><li>c</li></ul><ol><li>d</li></ol>")));
    const std::vector<THtXMLNode*> Numbered = Tagged(R.Body(), u"w:numPr");
    ASSERT_EQ(Numbered.size(), 4u);
    // Items of one list share a number id, and the next list gets another. Reusing the id would
    // let the second list continue the first.
    EXPECT_EQ(Attr(Numbered[0], u"w:numId", u"w:val"), Attr(Numbered[2], u"w:numId", u"w:val"));
    EXPECT_NE(Attr(Numbered[0], u"w:numId", u"w:val"), Attr(Numbered[3], u"w:numId", u"w:val"));
    // Items stay in their order.
    QStringList Texts;
    for (THtXMLNode* T : Tagged(R.Body(), u"w:t"))
        Texts << T->Value();
    EXPECT_EQ(Texts, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    // Two definitions for four items: one per list, not one per item.
    EXPECT_EQ(Tagged(R.Docx->NumberingPart.get(), u"w:num").size(), 2u);
}

TEST(HtmlToDocx, BlankTextOnlyWhereParagraphsHoldIt)
{
    // The blanks between the table's tags and the one before the paragraph must vanish, while the
    // one inside the bold element is real text.
    const TImportedHtml R = ImportHtml(Page(QStringLiteral("<table><tr> <td>x</td> </tr></table> <p>a <b> </b>b</p>")));
    const std::vector<THtXMLNode*> Texts = Tagged(R.Body(), u"w:t");
    QStringList Runs;
    for (THtXMLNode* T : Texts)
        Runs << T->Value();
    // The blank after "a" and the bold blank both stay, each in its own run.
    EXPECT_EQ(Runs, (QStringList{u"x"_qs, u"a "_qs, u" "_qs, u"b"_qs}));
    EXPECT_TRUE(Tagged(R.Body(), u"w:tr")[0]->NodebyName(u"w:r") == nullptr);
}

TEST(HtmlToDocx, ControlCharactersBecomeBlanks)
{
    // The literals are split because a hex escape takes in every hex digit that follows: "\x01b"
    // would be one character. 0x01 and 0x1F turn into blanks, while tab, newline and 0x08 stay as
    // they are.
    EXPECT_EQ(CleanImportText(QStringLiteral("a\x01"
                                             "b\tc\nd\x08"
                                             "e\x1f")),
              QStringLiteral("a b\tc\nd\x08"
                             "e "));
}

TEST(HtmlToDocx, EmptyTablesAndRowsAreRemoved)
{
    // The second table has a row but no cell. Once the row is removed the table is empty and has
    // to go too.
    const TImportedHtml R = ImportHtml(Page(QStringLiteral("<table></table><table><tr></tr></table><p>after</p>")));
    EXPECT_TRUE(Tagged(R.Body(), u"w:tbl").empty());
}

TEST(HtmlToDocx, DeepNestingConverts)
{
    // The divs are left open, so the text sits 20000 levels deep. It must arrive exactly once,
    // without the conversion running out of stack on the way.
    const TImportedHtml R = ImportHtml(Page(QString(QStringLiteral("<div>")).repeated(20000) + QStringLiteral("deep")));
    EXPECT_EQ(Tagged(R.Body(), u"w:t").size(), 1u);
}

TEST(HtmlToDocx, ImageUsableReadsItsSwitchesOnEveryCall)
{
    THtImage Unknown;
    Unknown.LoadFromBytes(QByteArray("not a picture"), false);
    // The checks below depend on the type being unknown, so the test stops here if the bytes were
    // recognised after all.
    ASSERT_EQ(Unknown.ImageType, hitUnknown);
    // A null image counts as usable.
    EXPECT_TRUE(ImageUsable(nullptr));
    {
        // The same image is asked about in three blocks under different settings. An answer
        // remembered from the first block would fail the later ones. With neither switch set, an
        // unknown image is refused.
        const TScopedEnv Off("QM_NO_DOCXIMAGEMAGIC", nullptr);
        const TScopedEnv Markup("QM_NO_NETIMGMARKUP", nullptr);
        EXPECT_FALSE(ImageUsable(&Unknown));
    }
    {
        // This switch alone is enough, so the other one is not pinned here.
        const TScopedEnv On("QM_NO_DOCXIMAGEMAGIC", "1");
        EXPECT_TRUE(ImageUsable(&Unknown));
    }
    {
        const TScopedEnv Off("QM_NO_DOCXIMAGEMAGIC", nullptr);
        // The second switch has the same effect while the first is unset.
        const TScopedEnv Markup("QM_NO_NETIMGMARKUP", "1");
        EXPECT_TRUE(ImageUsable(&Unknown));
    }
}

TEST(HtmlToDocx, PictureFileNames)
{
    // The length is given explicitly because some of the samples contain zero bytes, which would
    // end a C string early.
    EXPECT_EQ(MetafileExtension(QByteArray("\xD7\xCD\xC6\x9A", 4)), u"wmf");
    EXPECT_EQ(MetafileExtension(QByteArray("\x01\x00\x09\x00", 4)), u"wmf");
    EXPECT_EQ(MetafileExtension(QByteArray("\x02\x00\x09\x00", 4)), u"wmf");
    // Differs from the sample two lines above in the third byte alone, and that decides the
    // extension. Data that matches no known start, or is too short to tell, falls back to "emf".
    EXPECT_EQ(MetafileExtension(QByteArray("\x01\x00\x00\x00", 4)), u"emf");
    EXPECT_EQ(MetafileExtension(QByteArray("\xD7\xCD", 2)), u"emf");
}

TEST(HtmlToDocx, PictureExtents)
{
    // W and H go in as sizes already known and come out as the result; 0 means unknown. With a CSS
    // width of 200 and a natural size of 100 by 50 the height follows as 200 * 50 / 100 = 100. An
    // area 400 wide shrinks 1000 by 500 to 400 by 200, and an area height of 0 sets no limit.
    const struct
    {
        int W;
        int H;
        double CssW;
        bool Percent;
        bool AnyZero;
        double AreaH;
        double AreaW;
        double NatH;
        double NatW;
        double CssH;
        int WantW;
        int WantH;
    } Cases[] = {
        {0, 0, 0, false, true, 0, 0, 10, 10, 0, 1, 1},            // a fixed zero
        {0, 0, 0, false, false, 0, 0, 50, 100, 0, 100, 50},       // own size
        {0, 0, 200, false, false, 0, 0, 50, 100, 0, 200, 100},    // width kept in proportion
        {0, 0, 0, false, false, 0, 0, 0, 0, 0, 16, 16},           // nothing known
        {0, 0, 0, false, false, 0, 400, 500, 1000, 0, 400, 200},  // fitted to the area
        {0, 30, 0, true, false, 0, 20, 0, 0, 0, 20, 30},          // percent width keeps its height
    };
    for (const auto& C : Cases) {
        // Copies, because the call writes its result over both arguments.
        int W = C.W;
        int H = C.H;
        // Heights come before widths in the area and natural size pairs; swapping them still
        // compiles.
        PictureExtent(W, H, C.CssW, C.Percent, C.AnyZero, C.AreaH, C.AreaW, 0, 0, C.NatH, C.NatW, C.CssH);
        EXPECT_EQ(W, C.WantW);
        EXPECT_EQ(H, C.WantH);
    }
}

TEST(HtmlToDocx, SvgIntrinsicSizes)
{
    // A size missing on one side follows from the viewBox ratio: width 50 with 200 by 100 gives
    // 25, and height 30 gives 60. The viewBox numbers may be separated by blanks or commas. Values
    // that are not accepted, such as "2e3", "abc" or 2000000, count as missing, which leads back
    // to 300 by 150.
    const struct
    {
        const char* Attrs;
        int W;
        int H;
    } Cases[] = {
        {"", 300, 150},
        {"width='120px' height='40'", 120, 40},
        {"viewBox='0 0 200 100'", 200, 100},
        {"width='50' viewBox='0,0,200,100'", 50, 25},
        {"height='30' viewBox='0 0 200 100'", 60, 30},
        {"width='2e3' height='abc'", 300, 150},
        {"width='2000000'", 300, 150},
    };
    for (const auto& C : Cases) {
        auto Doc = LaidOutHtml(Page(QStringLiteral("<svg id=s %1></svg>").arg(QLatin1String(C.Attrs))));
        int W = 0;
        int H = 0;
        SvgIntrinsicSize(&ById(*Doc, QStringLiteral("s")), W, H);
        EXPECT_EQ(W, C.W) << C.Attrs;
        EXPECT_EQ(H, C.H) << C.Attrs;
    }
}

namespace {

// Puts a single-coloured picture into the markup itself, so the tests need neither files nor a
// network.
QString PngDataUri(int W, int H)
{
    QImage Image(W, H, QImage::Format_RGB32);
    Image.fill(Qt::darkCyan);
    QBuffer Png;
    Png.open(QIODevice::WriteOnly);
    Image.save(&Png, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(Png.data().toBase64());
}

// The cx and cy of each picture's extent, in pixels.
std::vector<std::pair<int, int>> PictureExtents(THtXMLNode* Body)
{
    std::vector<std::pair<int, int>> Sizes;
    // Extents are stored in EMU: 914400 to an inch and 96 pixels to an inch make 9525 to a pixel.
    for (THtXMLNode* E : Tagged(Body, u"wp:extent"))
        Sizes.emplace_back(E->GetAttribute(u"cx").toInt() / 9525, E->GetAttribute(u"cy").toInt() / 9525);
    return Sizes;
}

}  // namespace

TEST(HtmlToDocx, PicturesBecomeDrawingsWithTheirParts)
{
    // One arg() call fills both %1 markers, so the two images have identical data.
    TImportedHtml R =
        ImportHtml(Page(QStringLiteral("<p><img src='%1'> and <img src='%1' style='float:right;width:40px'></p>")
                            .arg(PngDataUri(60, 30))));
    // The second image sets the width alone, and its height keeps the proportion: 40 * 30 / 60 =
    // 20.
    EXPECT_EQ(PictureExtents(R.Body()), (std::vector<std::pair<int, int>>{{60, 30}, {40, 20}}));
    const std::vector<THtXMLNode*> Drawings = Tagged(R.Body(), u"w:drawing");
    ASSERT_EQ(Drawings.size(), 2u);
    EXPECT_NE(Drawings[0]->NodebyName(u"wp:inline"), nullptr);
    EXPECT_EQ(Attr(Drawings[1], u"wp:anchor/wp:positionH/wp:align", u""), u"");
    EXPECT_EQ(Attr(Drawings[1], u"wp:anchor/wp:wrapSquare", u"wrapText"), u"right");
    const QMap<QString, QByteArray> Parts = [&] {
        QMap<QString, QByteArray> Result;
        for (const auto& [Name, Item] : R.Docx->PartCatalog)
            if (Name.startsWith(u"word/media/"))
                Result.insert(Name, Item->Bytes);
        return Result;
    }();
    // Two parts although the data is the same: pictures do not share a part.
    ASSERT_EQ(Parts.size(), 2);
    for (const QByteArray& Bytes : Parts)
        EXPECT_TRUE(THtImage::IsPNG(Bytes));
    EXPECT_TRUE(Parts.firstKey().endsWith(u".png"));
    // Our own reader shows both pictures of the saved package.
    EXPECT_EQ(LoadDocx(DOCXPackageBytes(*R.Docx))->HTML.AsString().count(u"<img"), 2);
}

TEST(HtmlToDocx, PictureSizesFromCssAndSvg)
{
    // An explicit zero size gives the smallest extent of one pixel, not the natural 20 by 20.
    TImportedHtml Zero =
        ImportHtml(Page(QStringLiteral("<p><img src='%1' style='width:0;height:0'></p>").arg(PngDataUri(20, 20))));
    EXPECT_EQ(PictureExtents(Zero.Body()), (std::vector<std::pair<int, int>>{{1, 1}}));

    // The svg has no size of its own, so the default of 300 by 150 applies; the rectangle inside
    // does not count.
    TImportedHtml Svg = ImportHtml(Page(QStringLiteral("<p><svg><rect width='10' height='10'/></svg></p>")));
    EXPECT_EQ(PictureExtents(Svg.Body()), (std::vector<std::pair<int, int>>{{300, 150}}));
    bool Emf = false;
    // The drawing has to be stored as a metafile part that is not empty.
    for (const auto& [Name, Item] : Svg.Docx->PartCatalog)
        Emf = Emf || (Name.endsWith(u".emf") && Item->Bytes.size() > 0);
    EXPECT_TRUE(Emf);
}

TEST(HtmlToDocx, PicturesInCellsFitTheCell)
{
    TImportedHtml R = ImportHtml(
        Page(QStringLiteral("<table style='width:600px;border-collapse:collapse'><tr><td style='padding:0'>%2</td>"
                            "<td style='padding:0'><img src='%1' style='width:100%'></td></tr></table>")
                 .arg(PngDataUri(800, 400), QStringLiteral("x"))));
    const auto Sizes = PictureExtents(R.Body());
    ASSERT_EQ(Sizes.size(), 1u);
    // The exact width depends on how the columns are laid out, so the test sets just an upper
    // bound, the table's 600px. The natural width of 800 would exceed it. The ratio of 2 to 1 must
    // survive the fitting.
    EXPECT_LE(Sizes[0].first, 600);
    EXPECT_EQ(Sizes[0].first, Sizes[0].second * 2);
}

TEST(HtmlToDocx, AbsoluteChildrenBecomeOnePictureAtThePageOrigin)
{
    TImportedHtml R = ImportHtml(Page(QStringLiteral(
        "<div><div style='position:absolute;left:10px;top:20px;width:100px;height:50px;background:red'></div> "
        "<div style='position:absolute;left:200px;top:10px;width:40px;height:40px;background:blue'></div></div>"
        "<p>after</p>")));
    const std::vector<THtXMLNode*> Anchors = Tagged(R.Body(), u"wp:anchor");
    ASSERT_EQ(Anchors.size(), 1u);
    EXPECT_EQ(Anchors[0]->GetAttribute(u"relativeHeight"), u"2");
    EXPECT_EQ(Anchors[0]->GetAttribute(u"allowOverlap"), u"1");
    // The picture starts at the page origin, not at the first box, and reaches to the far edges:
    // 200 + 40 = 240 across and 20 + 50 = 70 down, as the second box ends at 50.
    EXPECT_EQ(PictureExtents(R.Body()), (std::vector<std::pair<int, int>>{{240, 70}}));
}
