/*
 * Builds small DOCX packages in memory, loads them and compares the result with exact text, HTML,
 * CSS and property values. MakeDocx takes the body markup and optional extra parts by name;
 * LoadDocx parses the bytes, and a second argument of true selects the text-only mode, whose text
 * is then read with GetText. Other tests hand a single XML node or string straight to a conversion
 * function, or use a TDOCXDocument that has loaded nothing. The comments part below is the one
 * piece of data that tests share.
 */
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_parse_style.h"

#include "pressbench/office/base/encrypted_package_builder.h"
#include "pressbench/office/docx/docx_test_package.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Used by both text-only tests; its word "remark" must come last in the expected text.
const QByteArray CommentsPart =
    DocxPart("w:comments", "<w:comment w:id=\"0\"><w:p><w:r><w:t>remark</w:t></w:r></w:p></w:comment>");

}  // namespace

TEST(DocxDocument, TextOnlyModeGivesBodyTextThenComments)
{
    const QByteArray Bytes =
        MakeDocx("<w:p><w:r><w:t>a&lt;b</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t>"
                 "</w:r></w:p></w:tc></w:tr></w:tbl>",
                 {{"word/comments.xml", CommentsPart}});
    // The second argument switches on the text-only mode.
    const auto Doc = LoadDocx(Bytes, true);
    QString Text;
    Doc->GetText(Text, {});
    // The entity comes out decoded as "<", and each paragraph ends with CR LF. The blank line
    // after "cell" comes from the table: body text without one runs on without a gap, as the next
    // test shows.
    EXPECT_EQ(Text, QStringLiteral("a<b\r\ncell\r\n\r\nremark\r\n"));
    EXPECT_EQ(Doc->MainPart, nullptr);  // nothing else of the package is read
}

// Footnotes and endnotes follow the body text; the separator lines of the
// notes parts hold no note text.
TEST(DocxDocument, TextOnlyModeGivesNotesAfterTheBody)
{
    // Both separator notes carry text of their own, "sep" and "cont", so a reader that fails to
    // skip them shows up in the compared string.
    const QByteArray Separators = "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/><w:t>sep</w:t>"
                                  "</w:r></w:p></w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\">"
                                  "<w:p><w:r><w:t>cont</w:t></w:r></w:p></w:footnote>";
    // Note 2 has an explicit type of "normal" and must still be read, so having a type attribute
    // is no reason to skip a note. Its two paragraphs give two lines.
    const QByteArray Footnotes = DocxPart(
        "w:footnotes", Separators
                           + "<w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>first note</w:t>"
                             "</w:r></w:p></w:footnote><w:footnote w:id=\"2\" w:type=\"normal\"><w:p><w:r>"
                             "<w:t>second</w:t></w:r></w:p><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote>");
    // Here id 1 belongs to a notice that is skipped, while in the footnotes id 1 is a real note.
    // The type decides, not the id.
    const QByteArray Endnotes = DocxPart("w:endnotes", "<w:endnote w:type=\"continuationNotice\" w:id=\"1\"/>"
                                                       "<w:endnote w:id=\"2\"><w:p><w:r><w:t>an endnote</w:t>"
                                                       "</w:r></w:p></w:endnote>");
    // The body refers to footnote 1 alone, yet footnote 2 is expected as well: the notes are taken
    // from their part and not by following references.
    const QByteArray Body = "<w:p><w:r><w:t>body</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>";
    struct TCase
    {
        TDocxEntries Parts;
        QString Text;
    };
    // The parts are independent of each other. With all three present the order is footnotes,
    // endnotes, comments; the last case has none and leaves the body text alone.
    const TCase Cases[] = {
        {{{"word/footnotes.xml", Footnotes}, {"word/endnotes.xml", Endnotes}, {"word/comments.xml", CommentsPart}},
         QStringLiteral("body\r\nfirst note\r\nsecond\r\nnote\r\nan endnote\r\nremark\r\n")},
        {{{"word/endnotes.xml", Endnotes}}, QStringLiteral("body\r\nan endnote\r\n")},
        {{}, QStringLiteral("body\r\n")},
    };
    for (const TCase& C : Cases) {
        QString Text;
        LoadDocx(MakeDocx(Body, C.Parts), true)->GetText(Text, {});
        EXPECT_EQ(Text, C.Text);
    }
}

TEST(DocxDocument, PackageWithoutStylesConverts)
{
    const auto Doc =
        LoadDocx(MakeDocx("<w:p><w:pPr><w:pStyle w:val=\"Missing\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>"));
    // A package without a styles part still gets a placeholder node, so StylesPart can be
    // dereferenced. A paragraph naming an unknown style converts as usual, and the lookup answers
    // null.
    EXPECT_EQ(Doc->StylesPart->Tag(), QStringLiteral("dummy"));
    EXPECT_EQ(Doc->FindStyle(QStringLiteral("Missing")), nullptr);
    EXPECT_TRUE(Doc->HTML.AsString().contains(QStringLiteral(">x</div>")));
    EXPECT_TRUE(Doc->CSSText.contains(QStringLiteral("@page{size:")));
}

TEST(DocxDocument, Measures)
{
    // A point is 20 twips, but the fraction of a point is dropped first: 12.5pt counts as 12 and
    // gives 240, not 250. A number without a unit is already in twips and must be whole, so "1.5"
    // gives 0.
    EXPECT_EQ(ParseTwipsOrPt(QStringLiteral("12.5pt")), 240);
    EXPECT_EQ(ParseTwipsOrPt(QStringLiteral("240")), 240);
    EXPECT_EQ(ParseTwipsOrPt(QStringLiteral("1.5")), 0);
    // Line spacing is divided by 20 and keeps its fraction: 250.4 / 20 = 12.52. Negative values
    // pass through, and text that is no number gives an empty string instead of a zero height.
    EXPECT_EQ(DocxLineSpacingToCss(QStringLiteral("240")), QStringLiteral("12pt"));
    EXPECT_EQ(DocxLineSpacingToCss(QStringLiteral("250.4")), QStringLiteral("12.52pt"));
    EXPECT_EQ(DocxLineSpacingToCss(QStringLiteral("-40")), QStringLiteral("-2pt"));
    EXPECT_EQ(DocxLineSpacingToCss(QStringLiteral("abc")), QString());
    const auto Border = THtXMLNode::Create(QStringLiteral("<w:top w:val=\"double\" w:color=\"auto\" w:sz=\"12\"/>"));
    // Border sizes are eighths of a point, so 12 gives 1.5pt and 4 gives .5pt, written without a
    // leading zero. The colour "auto" becomes black by name, a missing colour becomes #000000, and
    // "double" is drawn solid.
    EXPECT_EQ(TDOCXDocument::BorderToCss(Border.get()), QStringLiteral("solid black 1.5pt"));
    const auto Plain = THtXMLNode::Create(QStringLiteral("<w:top w:val=\"dotted\" w:sz=\"4\"/>"));
    EXPECT_EQ(TDOCXDocument::BorderToCss(Plain.get()), QStringLiteral("dotted #000000 .5pt"));
    // Word draws a border without a width at its thinnest.
    for (const char* Size : {"", " w:sz=\"0\""}) {
        const auto Thin = THtXMLNode::Create(QStringLiteral("<w:bottom w:val=\"single\"%1/>").arg(QLatin1String(Size)));
        // A missing size and a size of 0 must give the same result, from both functions.
        EXPECT_EQ(TDOCXDocument::BorderToCss(Thin.get()), QStringLiteral("solid #000000 .25pt")) << Size;
        EXPECT_EQ(DocxBorderValue(Thin.get()), QStringLiteral("solid #000000 .25pt")) << Size;
    }
}

TEST(DocxDocument, PagesHintTakesAtMostFiveDigits)
{
    // Blanks around the number are ignored. Six digits give 0 and are not cut to the first five,
    // and a single letter spoils the whole value. 0 therefore means that there is no usable hint.
    const struct
    {
        const char* Pages;
        int Hint;
    } Cases[] = {{"12", 12}, {" 99999 ", 99999}, {"123456", 0}, {"1a", 0}, {"", 0}};
    for (const auto& Case : Cases) {
        const QByteArray App = QByteArray("<Properties><Pages>") + Case.Pages + "</Pages></Properties>";
        const auto Doc = LoadDocx(MakeDocx("<w:p/>", {{"docProps/app.xml", App}}));
        EXPECT_EQ(Doc->PagesHint, Case.Hint) << Case.Pages;
    }
}

TEST(DocxDocument, CorePropertiesAndABadDate)
{
    // The modified date is deliberately unreadable. It must end as an invalid date without
    // disturbing the other properties or failing the load.
    const QByteArray Core =
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\">"
        "<dc:creator>Ann</dc:creator><dc:title>Plan</dc:title><cp:keywords>k</cp:keywords>"
        "<dcterms:created>2024-02-03T04:05:06Z</dcterms:created><dcterms:modified>yesterday</dcterms:modified>"
        "</cp:coreProperties>";
    const auto Doc = LoadDocx(MakeDocx("<w:p/>", {{"docProps/core.xml", Core}}));
    EXPECT_EQ(Doc->Author, QStringLiteral("Ann"));
    EXPECT_EQ(Doc->Title, QStringLiteral("Plan"));
    EXPECT_EQ(Doc->Keywords, QStringLiteral("k"));
    EXPECT_EQ(Doc->Created.toString(Qt::ISODate), QStringLiteral("2024-02-03T04:05:06Z"));
    EXPECT_FALSE(Doc->Modified.isValid());
}

TEST(DocxDocument, ObfuscatedFontsAreXoredOverAtMost32Bytes)
{
    const QString Key = QStringLiteral("{00112233-4455-6677-8899-AABBCCDDEEFF}");
    // XOR over zero bytes leaves the key stream itself in the buffer. The stream is the GUID's
    // bytes from last to first: byte 0 is 0xFF, byte 15 is 0x00, and byte 16 starts again at 0xFF.
    // A buffer shorter than 32 bytes is processed up to its end.
    QByteArray Short(20, '\0');
    ASSERT_TRUE(DocxDeobfuscateFont(Short, Key));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(quint8(Short[i]), quint8(0xFF - (i % 16) * 0x11)) << i;
    // Byte 31 is the last one changed: 31 % 16 = 15 picks the key byte 0x00. From byte 32 on the
    // data stays as it was.
    QByteArray Long(40, '\0');
    ASSERT_TRUE(DocxDeobfuscateFont(Long, Key));
    EXPECT_EQ(quint8(Long[31]), 0x00);
    EXPECT_EQ(Long.mid(32), QByteArray(8, '\0'));
    // A key that does not parse as a GUID is reported by the return value, not by an exception.
    QByteArray Bad(4, 'x');
    EXPECT_FALSE(DocxDeobfuscateFont(Bad, QStringLiteral("{not-a-guid}")));
}

TEST(DocxDocument, EmbeddedFontBecomesFontFaceAndBadFontsAreSkipped)
{
    // The test needs this font installed at this path and fails at the assertion otherwise.
    QFile Font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_TRUE(Font.open(QIODevice::ReadOnly));
    QByteArray Bytes = Font.readAll();
    const QString Key = QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    DocxDeobfuscateFont(Bytes, Key);  // the same XOR obfuscates
    // The first entry has neither a key nor font data behind it; the second has both. The "<" in
    // its name checks the escaping in the CSS.
    const QByteArray Table = DocxPart("w:fonts", "<w:font w:name=\"Broken\"><w:embedRegular r:id=\"rId1\"/></w:font>"
                                                 "<w:font w:name=\"My&lt;Font\"><w:embedBold r:id=\"rId2\" w:fontKey=\""
                                                     + Key.toUtf8() + "\"/></w:font>");
    const QByteArray Rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Target=\"fonts/bad.odttf\"/>"
                            "<Relationship Id=\"rId2\" Target=\"fonts/good.odttf\"/></Relationships>";
    const auto Doc = LoadDocx(MakeDocx("<w:p/>", {{"word/fontTable.xml", Table},
                                                  {"word/_rels/fontTable.xml.rels", Rels},
                                                  {"word/fonts/bad.odttf", "not a font"},
                                                  {"word/fonts/good.odttf", Bytes}}));
    // The broken font is dropped without stopping the one after it.
    EXPECT_EQ(Doc->CSSText.count(QStringLiteral("@font-face")), 1);
    const QString Rule = Doc->CSSText.mid(Doc->CSSText.indexOf(QStringLiteral("@font-face")), 40);
    // The backslash after "My" begins the CSS escape for "<", so the character cannot appear raw
    // in the style text.
    EXPECT_TRUE(Rule.startsWith(QStringLiteral("@font-face {font-family: 'My\\"))) << Rule.toStdString();
    EXPECT_FALSE(Doc->CSSText.contains(QStringLiteral("My<Font")));
}

TEST(DocxDocument, MathToMathML)
{
    InitHtUtilities();
    TDOCXDocument Doc;
    const auto Fraction = THtXMLNode::Create(QStringLiteral(
        "<m:oMathPara><m:oMath><m:f><m:num><m:r><m:t>a</m:t></m:r></m:num><m:den><m:r><m:t>b&lt;c</m:t></m:r>"
        "</m:den></m:f></m:oMath></m:oMathPara>"));
    QString Html;
    // The paragraph wrapper adds no element of its own. Text is escaped again on output, so
    // "b&lt;c" stays valid markup.
    Doc.MathToMathML(Fraction.get(), Html);
    EXPECT_EQ(Html, QStringLiteral("<math><mfrac><mrow><mi>a</mi></mrow><mrow><mi>b&lt;c</mi></mrow></mfrac></math>"));
    const auto Radical = THtXMLNode::Create(
        QStringLiteral("<m:oMath><m:rad><m:radPr/><m:deg/><m:e><m:r><m:t>x</m:t></m:r></m:e></m:rad></m:oMath>"));
    // The same string is passed again and holds just the second formula afterwards: the call
    // replaces its content and does not append. An empty degree selects msqrt.
    Doc.MathToMathML(Radical.get(), Html);
    EXPECT_EQ(Html, QStringLiteral("<math><msqrt><mrow><mi>x</mi></mrow></msqrt></math>"));
}

TEST(DocxDocument, TocEntriesFromParagraphsAndHyperlinks)
{
    // The level is the digit in the style name, whose case does not matter: "TOC2" gives 2 and
    // "toc1" gives 1. "TOC10" is not taken as an entry, which leaves two.
    const auto Doc = LoadDocx(MakeDocx(
        "<w:p><w:pPr><w:pStyle w:val=\"TOC2\"/></w:pPr><w:hyperlink w:anchor=\"_Toc9\"><w:r><w:t>Intro</w:t></w:r>"
        "<w:r><w:rPr><w:webHidden/></w:rPr><w:t>7</w:t></w:r><w:r><w:t>part</w:t></w:r></w:hyperlink></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"toc1\"/></w:pPr><w:r><w:t>A&amp;B</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"TOC10\"/></w:pPr><w:r><w:t>no</w:t></w:r></w:p>"));
    ASSERT_EQ(Doc->TOC.size(), 2u);
    // The run marked webHidden, here the page number 7, is left out, and the runs on either side
    // of it come out with a blank between them.
    EXPECT_EQ(Doc->TOC[0].Text, QStringLiteral("Intro part"));
    EXPECT_EQ(Doc->TOC[0].Anchor, QStringLiteral("_Toc9"));
    EXPECT_EQ(Doc->TOC[0].Level, 2);
    // Entry text is kept escaped, as HTML, not as plain text.
    EXPECT_EQ(Doc->TOC[1].Text, QStringLiteral("A&amp;B"));
    EXPECT_EQ(Doc->TOC[1].Level, 1);
}

TEST(DocxDocument, EvenAndOddHeadersSetting)
{
    // The element without a value means on. The comparison with the off words respects case, so
    // "off" turns the setting off while "False" does not. A missing element means off.
    const struct
    {
        const char* Settings;
        bool Expected;
    } Cases[] = {{"<w:evenAndOddHeaders/>", true},
                 {"<w:evenAndOddHeaders w:val=\"1\"/>", true},
                 {"<w:evenAndOddHeaders w:val=\"0\"/>", false},
                 {"<w:evenAndOddHeaders w:val=\"off\"/>", false},
                 {"<w:evenAndOddHeaders w:val=\"False\"/>", true},
                 {"", false}};
    for (const auto& Case : Cases) {
        const auto Doc = LoadDocx(MakeDocx("<w:p/>", {{"word/settings.xml", DocxPart("w:settings", Case.Settings)}}));
        EXPECT_EQ(DocxEvenAndOddHeaders(Doc.get()), Case.Expected) << Case.Settings;
    }
    // A null document is allowed and counts as the setting being off.
    EXPECT_FALSE(DocxEvenAndOddHeaders(nullptr));
}

TEST(DocxDocument, EncryptedPackageOpensWithTheDefaultPassword)
{
    const QByteArray Zip = MakeDocx("<w:p><w:r><w:t>secret text</w:t></w:r></w:p>");
    // No password is passed to LoadDocx, so the loader has to try the default one by itself.
    const auto Doc = LoadDocx(encrypted_package::MakeStandardPackage(Zip, OfficeDefaultPassword()));
    EXPECT_TRUE(Doc->HTML.AsString().contains(QStringLiteral("secret text")));
}

TEST(DocxDocument, ListStackPopOnEmptyRaises)
{
    InitHtUtilities();
    TDOCXDocument Doc;
    // EXPECT_THROW checks the type alone. The inner handler compares the message and then
    // rethrows; without the rethrow nothing would leave the statement and the test would fail.
    EXPECT_THROW(
        {
            try {
                Doc.PopListStack();
            } catch (const EListError& E) {
                EXPECT_STREQ(E.what(), "Pop from empty DOCX list stack");
                throw;
            }
        },
        EListError);
}

TEST(DocxDocument, PartsNestedTooDeepRaiseToTheCaller)
{
    // The tags are never closed, so the depth grows to 100000. The parser's own exception has to
    // leave LoadfromBytes and must not be swallowed as an unreadable part.
    QByteArray Deep;
    for (int i = 0; i < 100000; ++i)
        Deep += "<w:sdt>";
    StartDocxTree();
    TDOCXDocument Doc;
    EXPECT_THROW(Doc.LoadfromBytes(MakeDocx(Deep)), EHtXMLTooDeep);
}
