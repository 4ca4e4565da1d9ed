/*
 * Feeds small WordprocessingML bodies through the DOCX reader and checks the HTML and CSS that
 * come out for runs: spans, symbols, breaks, content controls, embedded objects and complex-script
 * formatting. Most tests wrap a fragment with RunsHtml and look for a piece of markup, so they
 * don't depend on the rest of the page. The complex-script tests go through FirstSpanRule instead,
 * because a run's formatting may sit in a generated class or in the span's own style. One test
 * installs a global converter hook and has to take it out again before it ends.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The package gets one style, Strong, with an id and no properties, so that a run can refer to a
// style that exists.
QString RunsHtml(const QByteArray& Body)
{
    return DocxBodyHTML(Body, {{"word/styles.xml", DocxPart("w:styles", "<w:style w:styleId=\"Strong\"/>")}});
}

}  // namespace

TEST(DocxRuns, SpansClassesAndSymbols)
{
    EXPECT_TRUE(RunsHtml("<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>s</w:t></w:r></w:p>")
                    .contains(QStringLiteral("<span class=\"s_Strong\">s</span>")));
    // The escaped bytes are U+F061 and U+F080, private-use codes by which Symbol text addresses
    // its glyphs. With w:ascii set to Symbol the first must come out as the Greek alpha U+03B1 and
    // the second as the entity squ, not as the raw codes.
    const QString Sym =
        RunsHtml("<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr><w:t>\xEF\x81\xA1\xEF\x82\x80</w:t>"
                 "</w:r></w:p>");
    EXPECT_TRUE(Sym.contains(QString::fromUtf8("\u03B1&squ;</span>"))) << Sym.toStdString();
    // A tab is written as character 9 followed by 8203, the zero-width space.
    EXPECT_TRUE(RunsHtml("<w:p><w:r><w:tab/></w:r></w:p>").contains(QStringLiteral("&#9;&#8203;")));
    // An empty w:rPr must not open a span: the text has to stand directly between the end of a tag
    // and the paragraph's closing div.
    EXPECT_TRUE(
        RunsHtml("<w:p><w:r><w:rPr></w:rPr><w:t>plain</w:t></w:r></w:p>").contains(QStringLiteral(">plain</div>")));
}

TEST(DocxRuns, TextElements)
{
    // Each Run is placed in a paragraph of its own. With a font other than Symbol the code stays
    // as it is, F0E8 being 61672; without a font F041 loses its F000 offset and gives 65; with
    // Symbol F061 is translated to 945, the Greek alpha, and the font becomes Cambria. A w:checked
    // without a value counts as checked, and a value of 0 clears it.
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
        EXPECT_TRUE(
            RunsHtml(QByteArray("<w:p><w:r>") + Case.Run + "</w:r></w:p>").contains(QString::fromUtf8(Case.Html)))
            << Case.Run;
}

TEST(DocxRuns, BreaksAndRedundantPageBreaks)
{
    const QByteArray Page = "<w:p><w:r><w:t>x</w:t><w:br w:type=\"page\"/></w:r></w:p>";
    const QByteArray SectionBreak = "<w:p><w:pPr><w:sectPr/></w:pPr></w:p>";
    // The two calls differ in the type of the section that follows the break, given by the
    // w:sectPr at the end of the body. Without a type that section starts on a new page anyway, so
    // the explicit page break before it is dropped; a continuous section starts no page, so the
    // break has to be written.
    EXPECT_FALSE(RunsHtml(Page + SectionBreak + "<w:sectPr/>").contains(QStringLiteral("page-break-before")));
    EXPECT_TRUE(RunsHtml(Page + SectionBreak + "<w:sectPr><w:type w:val=\"continuous\"/></w:sectPr>")
                    .contains(QStringLiteral("<div style=\"page-break-before: always;\"></div>")));
    EXPECT_TRUE(RunsHtml("<w:p><w:r><w:t>a</w:t><w:br/><w:cr/></w:r></w:p>").contains(QStringLiteral("a<br/><br/>")));
}

TEST(DocxRuns, ContentControlsAndAltChunks)
{
    EXPECT_TRUE(RunsHtml("<w:sdt><w:sdtPr><w:id w:val=\"123\"/></w:sdtPr><w:sdtContent><w:p/></w:sdtContent></w:sdt>")
                    .contains(QStringLiteral("<div class=\"sdt\" sd-id=\"123\">")));
    // With no w:id the sd-id attribute is still written, but empty, and a control without
    // w:sdtContent gives an empty div. The quote in the tag is decoded on reading and has to be
    // escaped again inside the attribute.
    EXPECT_TRUE(RunsHtml("<w:sdt><w:sdtPr><w:tag w:val=\"a&quot;b\"/></w:sdtPr></w:sdt>")
                    .contains(QStringLiteral("<div class=\"sdt\" sd-id=\"\" sd-tag=\"a&quot;b\"></div>")));
    // The first chunk has a relationship id, the second has none. No converter is set for the
    // first conversion, so no converted text may appear.
    const QByteArray Chunk = "<w:altChunk r:id=\"rId5\"/><w:altChunk/>";
    EXPECT_FALSE(RunsHtml(Chunk).contains(QStringLiteral("chunk:")));
    QStringList Calls;
    // The hook is global and holds a reference to the local Calls, so it must be cleared before
    // this test returns; a later conversion would otherwise write to a list that is gone.
    DocxAltChunkConverter = [&Calls](const QString& Name, const QByteArray& Bytes, QString& Out) {
        Calls << Name + u'=' + QString::fromLatin1(Bytes);
        Out = QStringLiteral("<p>chunk:") + Name + QStringLiteral("</p>");
        return true;
    };
    const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId5\" Target=\"chunk.rtf\"/></Relationships>";
    const QString H = DocxBodyHTML(Chunk, {{"word/_rels/document.xml.rels", Rels}, {"word/chunk.rtf", "{\\rtf1 x}"}});
    DocxAltChunkConverter = nullptr;
    // The target chunk.rtf is resolved against the word folder. The chunk without an id still
    // reaches the converter, with an empty name and no bytes, which the lambda records as a lone
    // equals sign.
    EXPECT_EQ(Calls, QStringList({QStringLiteral("word/chunk.rtf={\\rtf1 x}"), QStringLiteral("=")}));
    EXPECT_TRUE(H.contains(QStringLiteral("<p>chunk:word/chunk.rtf</p><p>chunk:</p>")));
}

TEST(DocxRuns, RunOutsideAParagraphHasNoParagraph)
{
    // The tree is built from a string without loading a document, which is why StartDocxTree is
    // called here directly.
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
    // The shape's style is kept except that position:absolute becomes position:static, and the
    // decoded quote and angle bracket are escaped again so that they can't end the attribute. The
    // three bytes PNG are UE5H in base64. The object's own text is left out because the picture
    // stands for it.
    const QString H = DocxBodyHTML("<w:p><w:r><w:object><v:shape style=\"width:10pt;position:absolute&quot;&gt;\">"
                                   "<v:imagedata r:id=\"rId7\"/></v:shape><w:t>not shown</w:t></w:object></w:r></w:p>",
                                   {{"word/_rels/document.xml.rels", Rels}, {"word/media/p.png", "PNG"}});
    EXPECT_TRUE(H.contains(QStringLiteral("<img alt=\"\" style=\"width:10pt;position:static&quot;&gt;\" "
                                          "src=\"data:image/bitmap;base64,UE5H\">")))
        << H.toStdString();
    EXPECT_FALSE(H.contains(QStringLiteral("not shown")));
}

namespace {

// The declarations of the first span of a one-paragraph document: its
// class's rule and its own style; empty when it has no span.
QString FirstSpanRule(const QString& Paragraph, const QByteArray& Styles)
{
    auto Doc = LoadDocx(MakeDocx("<w:p>" + Paragraph.toUtf8() + "</w:p>", {{"word/styles.xml", Styles}}));
    const QString Html = Doc->HTML.AsString();
    // Class and style are both optional, but the pattern expects them in this order, straight
    // after the tag name.
    const QRegularExpressionMatch M =
        QRegularExpression(QStringLiteral("<span(?: class=\"([^\"]+)\")?(?: style=\"([^\"]*)\")?")).match(Html);
    if (!M.hasMatch())
        return QString();
    QString Rule;
    if (M.hasCaptured(1)) {
        const QString Css = Doc->CSSText;
        // When the span has several classes the last one is looked up. The rule is cut from its
        // selector up to the first closing brace, so declarations of other classes can't satisfy a
        // check.
        Rule = Css.mid(Css.indexOf(u'.' + M.captured(1).split(u' ').last() + u'{'));
        Rule.truncate(Rule.indexOf(u'}'));
    }
    // Spaces are removed from the inline style so that callers can search for name:value without a
    // space, wherever the declaration was written.
    return Rule + u' ' + M.captured(2).remove(u' ');
}

}  // namespace

TEST(DocxRuns, ComplexScriptTextTakesItsOwnSize)
{
    // Defaults of 11 pt with complex-script text at 14 pt; a paragraph style
    // whose base sets 18 pt for complex-script text only.
    const QByteArray Styles = DocxPart(
        "w:styles", "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/><w:szCs w:val=\"28\"/></w:rPr>"
                    "</w:rPrDefault></w:docDefaults>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"ArBase\"><w:rPr><w:szCs w:val=\"36\"/></w:rPr></w:style>"
                    "<w:style w:type=\"paragraph\" w:styleId=\"Ar\"><w:basedOn w:val=\"ArBase\"/></w:style>");
    const QString Arabic = QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627");
    // The text decides which size counts: Arabic letters take w:szCs, Latin ones w:sz. The digits
    // 42 belong to neither script, and there w:rtl makes the run complex-script, so 30 gives 15pt.
    // The style Ar sets no size itself, so its 18pt has to be found through w:basedOn, ahead of
    // the 14pt default.
    const struct
    {
        const char* Name;
        QString Paragraph;
        const char* Size;  // the run's font size, or nullptr for none of its own
    } Cases[] = {
        {"Arabic text, sizes from the defaults", "<w:r><w:t>" + Arabic + "</w:t></w:r>", "14pt"},
        {"Arabic text, own sizes",
         "<w:r><w:rPr><w:sz w:val=\"20\"/><w:szCs w:val=\"30\"/></w:rPr><w:t>" + Arabic + "</w:t></w:r>", "15pt"},
        {"Latin text keeps w:sz", "<w:r><w:rPr><w:szCs w:val=\"30\"/></w:rPr><w:t>Latin</w:t></w:r>", nullptr},
        {"digits of a right-to-left run", "<w:r><w:rPr><w:rtl/><w:szCs w:val=\"30\"/></w:rPr><w:t>42</w:t></w:r>",
         "15pt"},
        {"the paragraph style's base", "<w:pPr><w:pStyle w:val=\"Ar\"/></w:pPr><w:r><w:t>" + Arabic + "</w:t></w:r>",
         "18pt"},
        {"equal sizes add nothing",
         "<w:r><w:rPr><w:sz w:val=\"30\"/><w:szCs w:val=\"30\"/></w:rPr><w:t>" + Arabic + "</w:t></w:r>", "15pt"},
    };
    for (const auto& C : Cases) {
        const QString Rule = FirstSpanRule(C.Paragraph, Styles);
        // A paragraph without a span gives an empty rule, which passes this check too.
        if (!C.Size)
            EXPECT_FALSE(Rule.contains(QStringLiteral("font-size"))) << C.Name << ": " << Rule.toStdString();
        else
            EXPECT_TRUE(Rule.contains(QStringLiteral("font-size:") + QString::fromLatin1(C.Size)))
                << C.Name << ": " << Rule.toStdString();
    }
}

TEST(DocxRuns, ComplexScriptTextTakesItsOwnBoldAndItalic)
{
    const QByteArray Styles = DocxPart(
        "w:styles", "<w:style w:type=\"paragraph\" w:styleId=\"Head\"><w:rPr><w:b/><w:bCs/></w:rPr></w:style>");
    const QString Arabic = QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627");
    // Absent is searched for in the whole rule, so "normal" also excludes font-style:normal. In
    // the last case the style makes both scripts bold, so the run needs no font-weight of its own;
    // its w:sz is there to produce a span that can be inspected.
    const struct
    {
        const char* Name;
        QString Paragraph;
        const char* Present;  // in the run's rule
        const char* Absent;
    } Cases[] = {
        {"w:b alone leaves Arabic upright and light", "<w:r><w:rPr><w:b/><w:i/></w:rPr><w:t>" + Arabic + "</w:t></w:r>",
         "font-weight:normal", "bold"},
        {"w:bCs alone makes Arabic bold", "<w:r><w:rPr><w:bCs/><w:iCs/></w:rPr><w:t>" + Arabic + "</w:t></w:r>",
         "font-weight:bold", "normal"},
        {"Latin text keeps w:b", "<w:r><w:rPr><w:b/></w:rPr><w:t>Latin</w:t></w:r>", "font-weight:bold", "normal"},
        {"a style setting both",
         "<w:pPr><w:pStyle w:val=\"Head\"/></w:pPr><w:r><w:rPr><w:sz w:val=\"30\"/></w:rPr>"
         "<w:t>"
             + Arabic + "</w:t></w:r>",
         "font-size", "font-weight"},
    };
    for (const auto& C : Cases) {
        const QString Rule = FirstSpanRule(C.Paragraph, Styles);
        EXPECT_TRUE(Rule.contains(QString::fromLatin1(C.Present))) << C.Name << ": " << Rule.toStdString();
        EXPECT_FALSE(Rule.contains(QString::fromLatin1(C.Absent))) << C.Name << ": " << Rule.toStdString();
    }
}
