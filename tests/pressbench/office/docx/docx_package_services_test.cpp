/*
 * Checks three edits on package XML: registering image content types, adding list numberings and
 * moving paragraphs out of places where a table may not hold them. Each test runs the edit on a
 * small tree and compares the serialised result, so the order of nodes and attributes counts. In
 * the expected strings attributes stand in alphabetical order, whatever their order in the input.
 */
#include "pressbench/office/docx/docx_package_services.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

TEST(DocxDocument, ImageContentTypesAreAddedOnce)
{
    InitHtUtilities();
    auto Types =
        THtXMLNode::Create(QStringLiteral("<Types><Default Extension=\"png\" ContentType=\"image/png\"/></Types>"));
    AddImageContentTypes(Types.get(), QStringLiteral("word/media/a.png"));
    AddImageContentTypes(Types.get(), QStringLiteral("word/media/b.jpeg"));
    AddImageContentTypes(Types.get(), QStringLiteral("word/media/c.jpeg"));
    // The extension is matched without regard to case, so PNG finds the existing png entry. The
    // second jpeg adds nothing either.
    AddImageContentTypes(Types.get(), QStringLiteral("word/media/d.PNG"));
    EXPECT_EQ(Types->Code().toStdString(),
              QStringLiteral("<Types><Default ContentType=\"image/png\" Extension=\"png\"/>"
                             "<Default ContentType=\"image/jpeg\" Extension=\"jpeg\"/></Types>")
                  .toStdString());
}

TEST(DocxDocument, ListNumberingsTakeFreeIds)
{
    const auto Doc = LoadDocx(MakeDocx(
        "<w:p/>",
        {{"word/numbering.xml",
          DocxPart("w:numbering", "<w:abstractNum w:abstractNumId=\"0\"/><w:abstractNum w:abstractNumId=\"02\"/>"
                                  "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                                  "<w:num w:numId=\"3\"/>")}}));
    // Number ids 1 and 3 are taken, so the first new one fills the gap with 2 and the next gets 4.
    THtXMLNode* First = AddListNumbering(Doc.get(), lstDisc);
    EXPECT_EQ(First->Code(), QStringLiteral("<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"));
    // The new abstract numbering is the sibling directly before the number that refers to it.
    const THtXMLNode* Abstract = First->Parent()->Nodes(First->NodeIndex() - 1);
    EXPECT_EQ(Abstract->Code().toStdString(),
              QStringLiteral("<w:abstractNum w:abstractNumId=\"1\"><w:multiLevelType w:val=\"multilevel\"/>"
                             "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:lvlText w:val=\"\u2022\"/>"
                             "<w:numFmt w:val=\"bullet\"/><w:pPr><w:tabs><w:tab w:pos=\"720\" w:val=\"num\"/></w:tabs>"
                             "<w:ind w:hanging=\"360\" w:left=\"720\"/></w:pPr></w:lvl></w:abstractNum>")
                  .toStdString());
    THtXMLNode* Second = AddListNumbering(Doc.get(), lstUpperRoman);
    EXPECT_EQ(Second->GetAttribute(u"w:numId"), QStringLiteral("4"));
    // The existing id 02 does not block 2, because it is a different text.
    EXPECT_EQ(Second->NodebyName(u"w:abstractNumId")->GetAttribute(u"w:val"), QStringLiteral("2"));
    EXPECT_TRUE(Doc->NumberingPart->Code().contains(
        QStringLiteral("<w:lvlText w:val=\"%1.\"/><w:numFmt w:val=\"upperRoman\"/>")));
}

TEST(DocxDocument, StrayTableParagraphsMoveBeforeTheTable)
{
    InitHtUtilities();
    auto Body = THtXMLNode::Create(
        QStringLiteral("<w:body><w:p><w:r><w:t>first</w:t></w:r></w:p><w:tbl><w:p><w:r><w:t>stray</w:t></w:r></w:p>"
                       "<w:tr><w:p><w:r><w:t> "
                       "</w:t></w:r></w:p><w:tc><w:p/></w:tc><w:p><w:bookmarkStart/></w:p></w:tr></w:tbl></w:body>"));
    // The stray paragraph and the one with a bookmark go before the table in their old order,
    // after the text that already preceded it. The paragraph holding just a space is dropped, and
    // the empty one inside the cell stays, since a cell is its proper place.
    MoveStrayTableParagraphs(Body.get());
    EXPECT_EQ(Body->Code(),
              QStringLiteral("<w:body><w:p><w:r><w:t>first</w:t></w:r></w:p><w:p><w:r><w:t>stray</w:t></w:r>"
                             "</w:p><w:p><w:bookmarkStart/></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr>"
                             "</w:tbl></w:body>"));
}
