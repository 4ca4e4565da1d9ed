/*
 * Converts small WordprocessingML fragments to HTML and looks for the expected markup in the
 * result. Html packs a body together with a styles part; tests that need relationships or media
 * call DocxBodyHTML with their own parts. One test builds a node tree directly instead, to reach a
 * run that has no paragraph around it.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

QString Html(const QByteArray& Body)
{
    // Defines the style "Strong", which the first test refers to and expects back as the class
    // s_Strong.
    return DocxBodyHTML(Body, {{"word/styles.xml", DocxPart("w:styles", "<w:style w:styleId=\"Strong\"/>")}});
}

}  // namespace

TEST(DocxRuns, SpansClassesAndSymbols)
{
    EXPECT_TRUE(Html("<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>s</w:t></w:r></w:p>")
                    .contains(QStringLiteral("<span class=\"s_Strong\">s</span>")));
    // The text holds U+F061 and U+F080 in UTF-8. Under the Symbol font they must come out as a
    // Greek alpha and &squ; rather than as private-use characters.
    const QString Sym =
        Html("<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr><w:t>\xEF\x81\xA1\xEF\x82\x80</w:t>"
             "</w:r></w:p>");
    EXPECT_TRUE(Sym.contains(QString::fromUtf8("\u03B1&squ;</span>"))) << Sym.toStdString();
    EXPECT_TRUE(Html("<w:p><w:r><w:tab/></w:r></w:p>").contains(QStringLiteral("&#9;&#8203;")));
    EXPECT_TRUE(Html("<w:p><w:r><w:rPr></w:rPr><w:t>plain</w:t></w:r></w:p>").contains(QStringLiteral(">plain</div>")));
}

TEST(DocxRuns, TextElements)
{
    // With a named font the code is kept: F0E8 is 61672. Without one F000 is taken off, so F041
    // becomes 65. Symbol characters are mapped to Unicode, F061 to 945. A checked element without
    // a value means on.
    const struct
    {
        const char* Run;
        const char* Html;
    } Cases[] = {
        {"<w:sym w:font=\"Wingdings\" w:char=\"F0E8\"/>", "<span style=\"font-family: 'Wingdings'\">&#61672;</span>"},
        {"<w:sym w:char=\"F041\"/>", "&#65;"},
        {"<w:sym w:font=\"Symbol\" w:char=\"F061\"/>", "<span style=\"font-family: Cambria\">&#945;</span>"},
        {"<w:checkBox><w:checked/></w:checkBox>", "&#9745;"},
        {"<w:checkBox><w:checked w:val=\"0\"/></w:checkBox>", "&#9744;"},
        {"<w:t>a&lt;b&amp;</w:t>", "a&lt;b&amp;"},
    };
    for (const auto& Case : Cases)
        EXPECT_TRUE(Html(QByteArray("<w:p><w:r>") + Case.Run + "</w:r></w:p>").contains(QString::fromUtf8(Case.Html)))
            << Case.Run;
}

TEST(DocxRuns, BreaksAndRedundantPageBreaks)
{
    const QByteArray Page = "<w:p><w:r><w:t>x</w:t><w:br w:type=\"page\"/></w:r></w:p>";
    const QByteArray SectionBreak = "<w:p><w:pPr><w:sectPr/></w:pPr></w:p>";
    // A section that starts on a new page makes the page break before it redundant. A continuous
    // one does not, so there the break has to stay. The type is taken from the section that
    // follows.
    EXPECT_FALSE(Html(Page + SectionBreak + "<w:sectPr/>").contains(QStringLiteral("page-break-before")));
    EXPECT_TRUE(Html(Page + SectionBreak + "<w:sectPr><w:type w:val=\"continuous\"/></w:sectPr>")
                    .contains(QStringLiteral("<div style=\"page-break-before: always;\"></div>")));
    EXPECT_TRUE(Html("<w:p><w:r><w:t>a</w:t><w:br/><w:cr/></w:r></w:p>").contains(QStringLiteral("a<br/><br/>")));
}

TEST(DocxRuns, ContentControlsAndAltChunks)
{
    EXPECT_TRUE(Html("<w:sdt><w:sdtPr><w:id w:val=\"123\"/></w:sdtPr><w:sdtContent><w:p/></w:sdtContent></w:sdt>")
                    .contains(QStringLiteral("<div class=\"sdt\" sd-id=\"123\">")));
    // A missing id still gives an empty sd-id, and the quote in the tag stays escaped within its
    // attribute.
    EXPECT_TRUE(Html("<w:sdt><w:sdtPr><w:tag w:val=\"a&quot;b\"/></w:sdtPr></w:sdt>")
                    .contains(QStringLiteral("<div class=\"sdt\" sd-id=\"\" sd-tag=\"a&quot;b\"></div>")));
    const QByteArray Chunk = "<w:altChunk r:id=\"rId5\"/><w:altChunk/>";
    EXPECT_FALSE(Html(Chunk).contains(QStringLiteral("chunk:")));
    QStringList Calls;
    // The converter is a global hook and this lambda refers to the local Calls, so it has to be
    // cleared before the test ends.
    DocxAltChunkConverter = [&Calls](const QString& Name, const QByteArray& Bytes, QString& Out) {
        Calls << Name + u'=' + QString::fromLatin1(Bytes);
        Out = QStringLiteral("<p>chunk:") + Name + QStringLiteral("</p>");
        return true;
    };
    const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId5\" Target=\"chunk.rtf\"/></Relationships>";
    const QString H = DocxBodyHTML(Chunk, {{"word/_rels/document.xml.rels", Rels}, {"word/chunk.rtf", "{\\rtf1 x}"}});
    DocxAltChunkConverter = nullptr;
    // The second chunk has no relationship id, yet the converter is still called, with an empty
    // name and no bytes.
    EXPECT_EQ(Calls, QStringList({QStringLiteral("word/chunk.rtf={\\rtf1 x}"), QStringLiteral("=")}));
    EXPECT_TRUE(H.contains(QStringLiteral("<p>chunk:word/chunk.rtf</p><p>chunk:</p>")));
}

TEST(DocxRuns, RunOutsideAParagraphHasNoParagraph)
{
    StartDocxTree();
    auto Tree = THtXMLNode::Create<TDOCXNode>(QStringLiteral("<w:body><w:r/></w:body>"));
    auto* Run = dynamic_cast<TDOCXRNode*>(Tree->NodebyName(u"w:r"));
    ASSERT_NE(Run, nullptr);
    EXPECT_THROW(Run->Para(), EHtOfficeFileCorrupted);
}

TEST(DocxRuns, EmbeddedObjectShowsItsPictureWithAnEscapedStyle)
{
    const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId7\" Target=\"media/p.png\"/></Relationships>";
    const QString H = DocxBodyHTML("<w:p><w:r><w:object><v:shape style=\"width:10pt;position:absolute&quot;&gt;\">"
                                   "<v:imagedata r:id=\"rId7\"/></v:shape><w:t>not shown</w:t></w:object></w:r></w:p>",
                                   {{"word/_rels/document.xml.rels", Rels}, {"word/media/p.png", "PNG"}});
    // Absolute positioning is turned into static, and the quote and bracket are escaped again so
    // that they cannot end the attribute. UE5H is "PNG" in base64.
    EXPECT_TRUE(H.contains(QStringLiteral("<img alt=\"\" style=\"width:10pt;position:static&quot;&gt;\" "
                                          "src=\"data:image/bitmap;base64,UE5H\">")))
        << H.toStdString();
    EXPECT_FALSE(H.contains(QStringLiteral("not shown")));
}
