/*
 * Checks how paragraphs become HTML blocks: lists, headings, empty paragraphs, section breaks,
 * shared borders, frames, shading and tab stops. Most tests build a body from small XML pieces,
 * convert it together with a common numbering part and search the HTML for exact fragments.
 * Lengths in the XML are mostly twentieths of a point, so the expected values are 1/20 of them in
 * pt, or 1/15 in px for tab stops.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// List 1 has two levels, labelled "1." and "a)". List 2 is a bullet list whose label is a plain
// "-". The tests pick between them by numId.
const QByteArray Numbering = DocxPart(
    "w:numbering",
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
    "</w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%2)\"/></w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"2\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"-\"/>"
    "</w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num>");

// Level counts from 0, as w:ilvl does. Text goes into the XML unescaped, so it must not hold
// markup characters.
QByteArray ListItem(int Num, int Level, const char* Text)
{
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(Level) + "\"/><w:numId w:val=\""
           + QByteArray::number(Num) + "\"/></w:numPr></w:pPr><w:r><w:t>" + Text + "</w:t></w:r></w:p>";
}

// Styles is the inner XML of the styles part; the w:styles root is added here, so a caller must
// not pass a finished part. When it is empty the package gets no styles part.
QString ParagraphsHtml(const QByteArray& Body, const QByteArray& Styles = {})
{
    TDocxEntries Parts{{"word/numbering.xml", Numbering}};
    if (!Styles.isEmpty())
        Parts.append({"word/styles.xml", DocxPart("w:styles", Styles)});
    return DocxBodyHTML(Body, Parts);
}

}  // namespace

TEST(DocxParagraphs, NestedListsOpenAndClose)
{
    const QString H =
        ParagraphsHtml(ListItem(1, 0, "a") + ListItem(1, 0, "b") + ListItem(1, 1, "c") + ListItem(1, 0, "d"));
    // One <ol> belongs to a, b and d and the other to c. The inner list opens after the closed
    // <li> of b, as its sibling, and d carries on in the outer list without a new <ol>.
    EXPECT_EQ(H.count(QStringLiteral("<ol ")), 2);
    EXPECT_TRUE(H.contains(QStringLiteral("<li class=\"docpara \">b</li><ol start=\"1\" class=\"lfm1_1\"")));
    EXPECT_TRUE(H.contains(QStringLiteral("<li class=\"docpara \">c</li></ol><li class=\"docpara \">d</li>")))
        << H.toStdString();
}

// A list item is a paragraph: it keeps the document's paragraph defaults
// (font and size) beside its own style, and only its label carries the
// level's font.
TEST(DocxParagraphs, ListItemsKeepTheParagraphDefaults)
{
    // The size is in half points, so w:sz 22 becomes the 11pt expected in the style sheet.
    const QByteArray Styles = DocxPart(
        "w:styles",
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/><w:sz w:val=\"22\"/>"
        "</w:rPr></w:rPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name "
        "w:val=\"List Paragraph\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:style>");
    const QByteArray Item = "<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
                            "w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>item</w:t></w:r></w:p>";
    // This loads the document directly because the defaults end up in CSSText, which the HTML
    // alone would not show. Styles is already a complete part here, so it can't go through
    // ParagraphsHtml.
    const auto Doc = LoadDocx(MakeDocx(Item + "<w:p><w:r><w:t>after</w:t></w:r></w:p>",
                                       {{"word/numbering.xml", Numbering}, {"word/styles.xml", Styles}}));
    const QString H = Doc->HTML.AsString();
    EXPECT_TRUE(H.contains(QStringLiteral("<li class=\"docpara s_ListParagraph\""))) << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral("<div class=\"docpara \">after</div>"))) << H.toStdString();
    EXPECT_TRUE(Doc->CSSText.contains(QStringLiteral(".docpara {font-family:'Calibri';font-size:11pt;")))
        << Doc->CSSText.toStdString();
}

TEST(DocxParagraphs, InterruptedListsContinueWithLabels)
{
    const QString H = ParagraphsHtml(ListItem(1, 0, "a") + ListItem(1, 0, "b") + "<w:p><w:r><w:t>p</w:t></w:r></w:p>"
                                     + ListItem(1, 0, "c"));
    // After the plain paragraph the list is not reopened: c becomes an ordinary block with its
    // label written as text. The count still goes on from a = 1 and b = 2, hence "3.".
    EXPECT_TRUE(H.contains(QStringLiteral("<div class=\"docpara \">3. c</div>"))) << H.toStdString();
    // Changing to another list with nothing in between closes the <ol> and opens a <ul>. The "-"
    // is written as text, so the browser's own bullet is switched off.
    const QString Two = ParagraphsHtml(ListItem(1, 0, "a") + ListItem(2, 0, "x"));
    EXPECT_TRUE(Two.contains(QStringLiteral("</ol><ul style=\"list-style-type:none\"><li class=\"docpara \">- x</li>")))
        << Two.toStdString();
}

TEST(DocxParagraphs, HeadingsTocAndStyles)
{
    const QString H = ParagraphsHtml("<w:p><w:pPr><w:pStyle w:val=\"Title1\"/></w:pPr><w:r><w:t>t</w:t></w:r></w:p>"
                                     "<w:p><w:pPr><w:pStyle w:val=\"Heading 3\"/></w:pPr><w:r><w:t>h</w:t></w:r></w:p>",
                                     "<w:style w:styleId=\"Title1\"><w:name w:val=\"Heading 2\"/></w:style>"
                                     "<w:style w:styleId=\"Heading 3\"/>");
    // The heading level of Title1 can come only from its name, "Heading 2", since its id says
    // nothing about a level.
    EXPECT_TRUE(H.contains(QStringLiteral("<h2 class=\"s_Title1\">t</h2>")));
    // This style has no name, so its id supplies the level. The space in the id becomes an
    // underscore, as a space would split the class attribute in two.
    EXPECT_TRUE(H.contains(QStringLiteral("<h3 class=\"s_Heading_3\">h</h3>")));
}

TEST(DocxParagraphs, EmptyParagraphsAndSections)
{
    const QString H = ParagraphsHtml(
        "<w:p><w:r/><w:r><w:t>late</w:t></w:r></w:p><w:p><w:pPr><w:sectPr><w:pgSz w:w=\"12240\" "
        "w:h=\"15840\"/></w:sectPr></w:pPr></w:p><w:p/><w:sectPr><w:type w:val=\"nextPage\"/></w:sectPr>");
    // The empty run comes first in the XML, yet its &nbsp; is expected after the text that follows
    // it.
    EXPECT_TRUE(H.contains(QStringLiteral("<div class=\"docpara \">late&nbsp;</div>")));
    // A paragraph without text still gets a &nbsp; so that the block carrying the page break isn't
    // empty.
    EXPECT_TRUE(H.contains(QStringLiteral("style=\"page-break-after:always;\">&nbsp;</div>")));
}

TEST(DocxParagraphs, SharedBordersAndFrames)
{
    const QByteArray Styles = "<w:style w:styleId=\"Box\"><w:pPr><w:pBdr><w:top w:val=\"single\" w:sz=\"4\"/></w:pBdr>"
                              "</w:pPr></w:style>";
    const QByteArray Boxed = "<w:p><w:pPr><w:pStyle w:val=\"Box\"/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>";
    const QByteArray Framed = "<w:p><w:pPr><w:framePr w:w=\"2000\" w:x=\"100\"/></w:pPr><w:r><w:t>f</w:t></w:r></w:p>";
    // Equal neighbours share one wrapper: two boxed paragraphs give one border and two framed ones
    // give one frame, hence both counts of 1. The border width is in eighths of a point, so 4
    // gives .5pt.
    const QString H = ParagraphsHtml(Boxed + Boxed + Framed + Framed, Styles);
    EXPECT_EQ(H.count(QStringLiteral("<div style=\"border-top:solid #000000 .5pt;\">")), 1) << H.toStdString();
    EXPECT_EQ(H.count(QStringLiteral("<div style=\"left:5pt;width:100pt;\">")), 1);
}

TEST(DocxParagraphs, FramesKeepTheirRoomUnlessPlacedOnThePage)
{
    // A frame placed against the page stands there; one placed against its
    // paragraph keeps its room in the flow, so the text after it is not
    // written over it, and its page offset counts from the left margin.
    const QByteArray Section = "<w:sectPr><w:pgMar w:left=\"1440\" w:top=\"1440\" w:right=\"1440\" "
                               "w:bottom=\"1440\"/></w:sectPr>";
    // Against the page, x 1800 is 90pt and y 200 is 10pt. With just the horizontal anchor on the
    // page, the left margin is taken off: (1800 - 1440) / 20 = 18pt, and y and height are not
    // written. The last row has neither an anchor nor a y, and gets no position at all.
    const struct
    {
        const char* Frame;
        const char* Css;
    } Cases[] = {
        {"w:w=\"2000\" w:h=\"400\" w:x=\"1800\" w:y=\"200\" w:vAnchor=\"page\" w:hAnchor=\"page\"",
         "position:absolute;left:90pt;top:10pt;width:100pt;height:20pt;"},
        {"w:w=\"2000\" w:h=\"400\" w:x=\"1800\" w:y=\"200\" w:hAnchor=\"page\"",
         "position:relative;left:18pt;width:100pt;"},
        {"w:w=\"2000\" w:x=\"100\" w:y=\"200\" w:vAnchor=\"text\"", "position:relative;left:5pt;width:100pt;"},
        {"w:w=\"2000\" w:x=\"100\"", "left:5pt;width:100pt;"},
    };
    for (const auto& C : Cases) {
        const QByteArray Framed =
            QByteArray("<w:p><w:pPr><w:framePr ") + C.Frame + "/></w:pPr><w:r><w:t>f</w:t></w:r></w:p>";
        const QString H = ParagraphsHtml(Framed + Section);
        // The pattern includes the closing quote, so a declaration added after the expected ones
        // fails the test too.
        EXPECT_TRUE(H.contains(QStringLiteral("<div style=\"%1\">").arg(QLatin1String(C.Css)))) << H.toStdString();
    }
}

TEST(DocxParagraphs, DarkShadingGivesWhiteText)
{
    const QString H = ParagraphsHtml("<w:p><w:pPr><w:shd w:fill=\"101010\"/></w:pPr><w:r><w:t>d</w:t></w:r></w:p>");
    // The run sets no colour of its own; the white comes from the dark fill alone.
    EXPECT_TRUE(H.contains(QStringLiteral("background-color:#101010;color:white;")));
}

TEST(DocxParagraphs, TabStops)
{
    const QString Own =
        ParagraphsHtml("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/><w:tab w:val=\"clear\" "
                       "w:pos=\"9000\"/></w:tabs></w:pPr><w:r><w:t>x</w:t></w:r></w:p>");
    // 720 / 15 = 48px and 9000 / 15 = 600px. The paragraph has no tab character, and the stops are
    // listed with their kinds, "clear" included.
    EXPECT_TRUE(Own.contains(QStringLiteral("tab-stops:left 48px clear 600px ;")));
    const QString Chain =
        ParagraphsHtml("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/><w:tab w:val=\"center\" "
                       "w:pos=\"1080\"/><w:tab w:val=\"left\" w:pos=\"1440\"/></w:tabs></w:pPr><w:r><w:tab/>"
                       "<w:t>x</w:t></w:r></w:p>");
    // Here the text does hold a tab, and the output takes another form: an interval and an origin
    // are added, and left stops lose their kind while "center" keeps it.
    EXPECT_TRUE(
        Chain.contains(QStringLiteral("tab-interval:48px;tab-origin:0px;tab-stops:48px center 72px left 96px;")))
        << Chain.toStdString();
    const QString Hanging =
        ParagraphsHtml("<w:p><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr><w:r><w:tab/></w:r></w:p>");
    // No stops are defined, so the left indent of a hanging paragraph serves as one: 720 / 15 =
    // 48px.
    EXPECT_TRUE(Hanging.contains(QStringLiteral("tab-stops:48px;")));
    const QString Cell =
        ParagraphsHtml("<w:tbl><w:tr><w:tc><w:p><w:pPr><w:tabs><w:tab w:val=\"decimal\" w:pos=\"1440\"/>"
                       "</w:tabs></w:pPr><w:r><w:t>1.5</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
    // Inside a table cell the list starts with "cell", and the decimal stop is kept although the
    // text has no tab character.
    EXPECT_TRUE(Cell.contains(QStringLiteral("tab-stops:cell decimal 96px ;")));
}
