/*
 * Converts documents with one or more w:sectPr elements and checks what each section contributes
 * to the HTML: the doc-section element with page size, margins and header references, the rendered
 * header and footer blocks, and the column blocks. Parts supplies a common set of headers, footers
 * and relationships, which tests pass on as it is or alter first. Running elements are written at
 * the start of the body and again later, so several checks count occurrences or begin their search
 * past the first copy. One test works on the loaded tree instead and deletes a reference from it.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Target=\"header1.xml\"/>"
                        "<Relationship Id=\"rId2\" Target=\"footer1.xml\"/>"
                        "<Relationship Id=\"rId3\" Target=\"header2.xml\"/></Relationships>";
const QByteArray Header1 = DocxPart("w:hdr", "<w:p><w:r><w:t>Head</w:t></w:r></w:p>");
const QByteArray Footer1 = DocxPart("w:ftr", "<w:p><w:r><w:t>Foot</w:t></w:r></w:p>");
// A header that refers to itself.
const QByteArray Header2 = DocxPart("w:hdr", "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" "
                                             "r:id=\"rId1\"/></w:sectPr></w:pPr><w:r><w:t>Loop</w:t></w:r></w:p>");
// Relationship ids are local to the part that uses them: rId1 is header1.xml in the document but
// header2.xml in here, and that closes the loop.
const QByteArray Header2Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Target=\"header2.xml\"/></Relationships>";

TDocxEntries Parts()
{
    // The document's relationships have to stay the first entry, because
    // HeadersStandOutsideTheBodysLists replaces Entries[0] to supply its own.
    return {{"word/_rels/document.xml.rels", Rels},
            {"word/header1.xml", Header1},
            {"word/footer1.xml", Footer1},
            {"word/header2.xml", Header2},
            {"word/_rels/header2.xml.rels", Header2Rels}};
}

}  // namespace

TEST(DocxSections, OneSectionWritesHeadersFootersAndItsGeometry)
{
    // The lengths are twips, 1440 to the inch, and CSS has 96 pixels to the inch: 1134 / 1440 * 96
    // = 75.6, written as 76px. The page of 11906 by 16838 twips is recognised as A4 portrait.
    const QString H =
        DocxBodyHTML("<w:p><w:r><w:t>body</w:t></w:r></w:p><w:sectPr><w:headerReference "
                     "w:type=\"default\" r:id=\"rId1\"/><w:footerReference w:type=\"default\" r:id=\"rId2\"/>"
                     "<w:headerReference w:type=\"first\" r:id=\"rId1\"/><w:headerReference w:type=\"even\" "
                     "r:id=\"rId1\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
                     "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\"/></w:sectPr>",
                     Parts());
    // The section also refers to a first-page and an even-page header, but it has no w:titlePg,
    // and neither of the two may show up here or as a rendered block below.
    EXPECT_TRUE(
        H.contains(QStringLiteral("<doc-section size=\"A4 portrait\" margins=\"76px 76px 76px 76px\">"
                                  "<header ref=\"rId1\"></header><footer ref=\"rId2\"></footer></doc-section>")))
        << H.toStdString();
    EXPECT_EQ(H.count(QStringLiteral("<doc-section")), 1);
    EXPECT_EQ(H.count(QStringLiteral(">Head</div>")), 2);  // at the start and again at the end
    // With border-box the right padding lies inside the width, so just the left margin is taken
    // off the 100%.
    EXPECT_TRUE(H.contains(QStringLiteral("<div class=\"pagefooter\" id=\"rId2\" style=\"page:0;margin-left:76px;"
                                          "padding-right:76px;box-sizing:border-box;width:calc(100% - 76px);")));
    EXPECT_FALSE(H.contains(QStringLiteral("page:1;")));
    EXPECT_FALSE(H.contains(QStringLiteral("page:even;")));
}

TEST(DocxSections, LaterSectionsAndTitlePages)
{
    const QString H = DocxBodyHTML("<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"first\" r:id=\"rId1\"/>"
                                   "<w:titlePg/></w:sectPr></w:pPr></w:p><w:p/><w:sectPr><w:headerReference "
                                   "w:type=\"default\" r:id=\"rId1\"/></w:sectPr>",
                                   Parts());
    // With w:titlePg set, the first-page header that the test above leaves out is written, both as
    // a block with page:1 and as a header element marked page:first.
    EXPECT_TRUE(H.contains(QStringLiteral("style=\"page:1;")));
    EXPECT_TRUE(H.contains(QStringLiteral("style=\"page:9922;")));
    EXPECT_TRUE(H.contains(QStringLiteral("<header ref=\"rId1\" style=\"page:first\"></header>")));
}

// A list open in the body when a section's headers are written: its end
// comes before the section's output, not inside the header, whose text
// stays in it; a list of the header's own ends inside it.
TEST(DocxSections, HeadersStandOutsideTheBodysLists)
{
    // Both w:num entries share one abstract numbering. They look alike but are separate lists, so
    // the header's item doesn't continue the body's list.
    const QByteArray Numbering = DocxPart(
        "w:numbering", "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
                       "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\">"
                       "<w:abstractNumId w:val=\"1\"/></w:num><w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/>"
                       "</w:num>");
    const QByteArray Item = "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                            "<w:r><w:t>Item</w:t></w:r></w:p>";
    TDocxEntries Entries = Parts();
    Entries.append({"word/numbering.xml", Numbering});
    // The second header holds a list item of its own list.
    QByteArray OwnItem = Item;
    // The search text includes the element name, so the list id changes and nothing else in the
    // item does.
    OwnItem.replace("w:numId w:val=\"1\"", "w:numId w:val=\"2\"");
    Entries.append({"word/header3.xml", DocxPart("w:hdr", OwnItem)});
    // This replaces the relationships from Parts, so rId2 and rId3 no longer exist in this
    // document.
    Entries[0] = {"word/_rels/document.xml.rels",
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Target=\"header1.xml\"/>"
                  "<Relationship Id=\"rId4\" Target=\"header3.xml\"/></Relationships>"};
    const QString H = DocxBodyHTML(Item
                                       + "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                                         "</w:sectPr></w:pPr><w:r><w:t>after</w:t></w:r></w:p>"
                                       + Item
                                       + "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId4\"/>"
                                         "</w:sectPr></w:pPr><w:r><w:t>last</w:t></w:r></w:p><w:sectPr/>",
                                   Entries);
    // The search starts at the first list item, which skips the copy of this header written at the
    // start of the body, where no list is open yet.
    const qsizetype Header = H.indexOf(QStringLiteral("<div class=\"pageheader\" id=\"rId1\""), H.indexOf(u"Item"));
    ASSERT_GE(Header, 0) << H.toStdString();
    const qsizetype Head = H.indexOf(QStringLiteral(">Head</div>"), Header);
    ASSERT_GE(Head, 0) << H.toStdString();
    EXPECT_FALSE(H.mid(Header, Head - Header).contains(QStringLiteral("</ol>"))) << H.toStdString();
    // This searches backwards from the header. A result of -1 would pass this line, and the next
    // one catches it, since the list's end must also come after the first item.
    EXPECT_LT(H.lastIndexOf(QStringLiteral("</ol>"), Header), Header);
    EXPECT_GT(H.lastIndexOf(QStringLiteral("</ol>"), Header), H.indexOf(u"Item"));
    // The header's own list ends before the header does.
    const qsizetype Own = H.indexOf(QStringLiteral("<div class=\"pageheader\" id=\"rId4\""));
    ASSERT_GE(Own, 0);
    // OwnEnd is the first closing div after the header's item. The slice ends 12 characters past
    // its start, six for that tag and six more, so the end of the list has to stand right before
    // it.
    const qsizetype OwnEnd = H.indexOf(QStringLiteral("</div>"), H.indexOf(u"Item", Own));
    EXPECT_TRUE(H.mid(Own, OwnEnd - Own + 12).contains(QStringLiteral("</ol></div>"))) << H.toStdString();
}

TEST(DocxSections, SelfReferencingHeaderRendersOnce)
{
    // Rendering rId3 reaches a w:sectPr inside header2.xml that names header2.xml again. Following
    // it would never end, so the inner reference must produce nothing, and each of the two outer
    // renderings shows the text once.
    const QString H =
        DocxBodyHTML("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/></w:sectPr>", Parts());
    EXPECT_EQ(H.count(QStringLiteral("Loop")), 2);  // once at the start, once at the end
}

TEST(DocxSections, DeletingAReferenceMarksItsParts)
{
    const auto Doc =
        LoadDocx(MakeDocx("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>", Parts()));
    // The path is followed from the part's root, and the cast gives null if the node were missing
    // or of another class, hence the assertion before its use.
    auto* Ref = dynamic_cast<TDOCXHeaderFooterNode*>(Doc->MainPart->NodebyName(u"w:body/w:sectPr/w:headerReference"));
    ASSERT_NE(Ref, nullptr);
    EXPECT_EQ(Ref->FileName(), QStringLiteral("word/header1.xml"));
    EXPECT_EQ(Ref->RelsFileName(), QStringLiteral("word/_rels/header1.xml.rels"));
    Ref->Delete();
    // Deleting marks the parts and keeps their entries in the catalogue, where at() must still
    // find them. Parts has no relationships file for header1.xml, yet an entry for one is expected
    // here as well. Ref is not touched after Delete, as its node has left the tree.
    EXPECT_TRUE(Doc->PartCatalog.at(QStringLiteral("word/header1.xml"))->Removed);
    EXPECT_TRUE(Doc->PartCatalog.at(QStringLiteral("word/_rels/header1.xml.rels"))->Removed);
    EXPECT_EQ(Doc->MainRelations->NodebyAttr(u"Id", u"rId1"), nullptr);
    EXPECT_EQ(Doc->MainPart->NodebyName(u"w:body/w:sectPr/w:headerReference"), nullptr);
}

// The running elements written at the body's start stand in the first
// section's margins, not at the page edge.
TEST(DocxSections, HeadersAtTheStartTakeTheFirstSectionsMargins)
{
    const QString H = DocxBodyHTML(
        "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/><w:pgMar w:top=\"1134\" "
        "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1701\"/></w:sectPr></w:pPr></w:p><w:p/><w:sectPr>"
        "<w:pgMar w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\"/></w:sectPr>",
        Parts());
    const qsizetype First = H.indexOf(QStringLiteral("class=\"pageheader\""));
    ASSERT_GE(First, 0) << H.toStdString();
    // The left margin is 1701 / 1440 * 96 = 113.4, so 113px, and the right one 76px. The last
    // section's 567 twips would give 38px, which tells the two apart. The 120 characters keep the
    // check near the start of the first header block.
    EXPECT_TRUE(H.mid(First, 120).contains(QStringLiteral("margin-left:113px;padding-right:76px;"))) << H.toStdString();
}

// A title page without a first-page header or footer, of its own section or
// of an earlier one, gets an empty first-page slot: the default one stays
// off it.
TEST(DocxSections, TitlePageWithoutFirstPageHeadersPrintsNone)
{
    const QString H = DocxBodyHTML("<w:p><w:r><w:t>body</w:t></w:r></w:p><w:sectPr><w:headerReference "
                                   "w:type=\"default\" r:id=\"rId1\"/><w:footerReference w:type=\"default\" "
                                   "r:id=\"rId2\"/><w:titlePg/></w:sectPr>",
                                   Parts());
    // The empty slots follow the default references and carry an empty ref with page:first.
    EXPECT_TRUE(H.contains(QStringLiteral("<header ref=\"rId1\"></header><footer ref=\"rId2\"></footer>"
                                          "<header ref=\"\" style=\"page:first\"></header>"
                                          "<footer ref=\"\" style=\"page:first\"></footer></doc-section>")))
        << H.toStdString();
    // A first-page header of its own: only the footer's slot is empty.
    const QString Own = DocxBodyHTML("<w:p/><w:sectPr><w:headerReference w:type=\"first\" r:id=\"rId1\"/>"
                                     "<w:footerReference w:type=\"default\" r:id=\"rId2\"/><w:titlePg/></w:sectPr>",
                                     Parts());
    // An empty header slot here would hide the first-page header that the section does have.
    EXPECT_FALSE(Own.contains(QStringLiteral("<header ref=\"\"")));
    EXPECT_TRUE(Own.contains(QStringLiteral("<footer ref=\"\" style=\"page:first\"></footer>"))) << Own.toStdString();
    // Without a title page nothing is added.
    EXPECT_FALSE(
        DocxBodyHTML("<w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>", Parts())
            .contains(QStringLiteral("ref=\"\"")));
}

// A section of several columns sets all of its content in them, from where
// it begins to its last paragraph; a section of one column adds no block.
TEST(DocxSections, ColumnsHoldTheWholeSection)
{
    // The column settings stand in the section's last paragraph, the one with "two", yet the block
    // must open before "one". The converter therefore has to know them before it writes the
    // section's first paragraph. The gap of 720 twips is 36pt, at 20 twips to the point.
    const QString H = DocxBodyHTML("<w:p><w:r><w:t>one</w:t></w:r></w:p>"
                                   "<w:p><w:pPr><w:sectPr><w:cols w:num=\"2\" w:space=\"720\" w:sep=\"1\"/>"
                                   "<w:type w:val=\"continuous\"/></w:sectPr></w:pPr><w:r><w:t>two</w:t></w:r></w:p>"
                                   "<w:p><w:r><w:t>three</w:t></w:r></w:p>"
                                   "<w:sectPr><w:cols w:space=\"720\"/><w:type w:val=\"continuous\"/></w:sectPr>");
    const QString Block =
        QStringLiteral("<div style=\"column-count:2;column-gap:36pt;column-rule:0.5pt solid #000000\">");
    ASSERT_EQ(H.count(Block), 1) << H.toStdString();
    const qsizetype Open = H.indexOf(Block), Close = H.indexOf(QStringLiteral("</div>"), H.indexOf(u"two"));
    EXPECT_LT(Open, H.indexOf(u"one"));
    EXPECT_LT(H.indexOf(u"two"), Close);
    EXPECT_LT(Close, H.indexOf(u"three"));
    // The last section has w:cols without w:num, which means one column.
    EXPECT_FALSE(H.contains(QStringLiteral("column-count:1")));
    // The last section's columns end with the body.
    const QString Last = DocxBodyHTML("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:sectPr><w:cols w:num=\"3\"/></w:sectPr>");
    // Without w:space and w:sep the style holds the count alone, with no gap or rule.
    EXPECT_TRUE(Last.contains(QStringLiteral("<div style=\"column-count:3\">"))) << Last.toStdString();
    // No paragraph ends this section, so equal numbers of opening and closing divs show that the
    // block was closed with the body.
    EXPECT_EQ(Last.count(QStringLiteral("<div")), Last.count(QStringLiteral("</div>")));
}
