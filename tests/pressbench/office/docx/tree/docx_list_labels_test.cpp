/*
 * Covers the labels of numbered and bulleted paragraphs, from formatting a counter value to the
 * span in the finished HTML. Level, NumberingOf, Item and LabelsHtml build a package with one
 * numbering, and the tests vary a single level or paragraph in it. The other tests call the parts
 * directly: the label text, its measured width, the width of the surrounding cell and the tab
 * stops. Expected widths depend on the DejaVu fonts being installed.
 */
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/label_measure.h"
#include "pressbench/office/docx/docx_numbering.h"
#include "pressbench/office/docx/docx_test_package.h"
#include "pressbench/office/docx/tree/list_labels.h"
#include "pressbench/office/docx/tree/tab_stops.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A level of abstract numbering 1 (numId 1) with its text, format, indent
// and label font.
QByteArray Level(int L, const char* Format, const char* Text, const char* Ind, const char* Font, const char* Extra = "")
{
    // The level always starts at 1. Extra goes between the level text and the paragraph
    // properties, which is where w:isLgl, w:suff or w:lvlJc are put by the tests.
    return "<w:lvl w:ilvl=\"" + QByteArray::number(L) + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"" + Format
           + "\"/><w:lvlText w:val=\"" + Text + "\"/>" + Extra + "<w:pPr><w:ind " + Ind + "/></w:pPr><w:rPr>"
           + "<w:rFonts w:ascii=\"" + Font + "\" w:hAnsi=\"" + Font + "\"/></w:rPr></w:lvl>";
}

QByteArray NumberingOf(const QByteArray& Levels)
{
    // The w:num with id 1 points to the abstract numbering with id 1; items name the former,
    // levels belong to the latter.
    return DocxPart("w:numbering", "<w:abstractNum w:abstractNumId=\"1\">" + Levels
                                       + "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>");
}

// Props is placed in front of w:numPr in the paragraph properties and is used to add single
// elements such as w:bidi.
QByteArray Item(int Level, const char* Text, const QByteArray& Props = {})
{
    return "<w:p><w:pPr>" + Props + "<w:numPr><w:ilvl w:val=\"" + QByteArray::number(Level)
           + "\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>" + Text + "</w:t></w:r></w:p>";
}

QString LabelsHtml(const QByteArray& Levels, const QByteArray& Body, const QByteArray& Styles = {})
{
    // The styles part is added only when there are styles, so the other tests run on a package
    // without one.
    TDocxEntries Parts{{"word/numbering.xml", NumberingOf(Levels)}};
    if (!Styles.isEmpty())
        Parts.append({"word/styles.xml", DocxPart("w:styles", Styles)});
    return DocxBodyHTML(Body, Parts);
}

// Hanging is the room for the label to the left of the text. 360 twips are 18pt (24px), enough for
// "1."; 2 twips are 0.1pt, which no visible label fits into. Both keep the text itself at 360
// twips.
const char* Hanging360 = "w:left=\"360\" w:hanging=\"360\"";
const char* Hanging2 = "w:left=\"360\" w:hanging=\"2\"";

}  // namespace

TEST(DocxParagraphs, LabelNumberFormats)
{
    // Letters repeat after z and do not count on as in a spreadsheet: 27 is the first letter
    // twice, 28 the second letter twice, and 53 = 2 * 26 + 1 the first letter three times. Zero is
    // a valid decimal but has no letter. The none and circle formats have no number text.
    const struct
    {
        int Format;
        int Value;
        const char* Text;
    } Cases[] = {{lstDecimal, 0, "0"},       {lstDecimal, 12, "12"},    {lstLowerAlpha, 27, "aa"},
                 {lstLowerAlpha, 53, "aaa"}, {lstLowerAlpha, 28, "bb"}, {lstUpperAlpha, 2, "B"},
                 {lstLowerRoman, 4, "iv"},   {lstUpperRoman, 9, "IX"},  {lstLowerAlpha, 0, ""},
                 {lstNone, 3, ""},           {lstCircle, 1, ""}};
    for (const auto& C : Cases)
        EXPECT_EQ(NumberText(C.Format, C.Value), QString::fromLatin1(C.Text)) << C.Format << ' ' << C.Value;
}

TEST(DocxParagraphs, LabelTextFromLevelText)
{
    const auto Doc = LoadDocx(MakeDocx(
        "<w:p/>",
        {{"word/numbering.xml", NumberingOf(Level(0, "lowerRoman", "%1.", Hanging360, "DejaVu Sans")
                                            + Level(1, "decimal", "%1.%2.", Hanging360, "DejaVu Sans", "<w:isLgl/>")
                                            + Level(2, "decimal", "%4)", Hanging360, "DejaVu Sans"))}}));
    TDOCXNumbering* Num = Doc->GetNumbering(QStringLiteral("1"));
    // The counters are set by hand, as no paragraph in this document uses the numbering.
    // LevelLabelText only reads them.
    Num->Counter[0] = 3;
    Num->Counter[1] = 1;
    // Level 1 combines both counters. w:isLgl turns the lower-roman 3 of level 0 into a decimal,
    // which the label of level 0 itself, checked further down, does not do.
    const TDOCXLabelText Second = LevelLabelText(*Num, 1);
    EXPECT_TRUE(Second.Ok);
    EXPECT_EQ(Second.Full, QStringLiteral("3.1."));  // legal numbering: the roman level as decimal
    // The partial text fills in only the level's own number and leaves the placeholder of the
    // upper level. Two blanks follow it.
    EXPECT_EQ(Second.Partial, QStringLiteral("%1.1.  "));
    EXPECT_EQ(LevelLabelText(*Num, 0).Full, QStringLiteral("iii."));
    EXPECT_FALSE(LevelLabelText(*Num, 2).Ok);  // refers to a deeper level
}

TEST(DocxParagraphs, WideLabelGetsSpanAndTab)
{
    // "1." fits into the 18pt of hanging indent, so the list marker of the HTML list is enough and
    // no span is written.
    const QString Narrow = LabelsHtml(Level(0, "decimal", "%1.", Hanging360, "DejaVu Sans"), Item(0, "a"));
    EXPECT_FALSE(Narrow.contains(QStringLiteral("<span"))) << Narrow.toStdString();
    EXPECT_TRUE(Narrow.contains(QStringLiteral(">a</li>")));

    // "Chapter 1:" cannot fit into 0.1pt, so the label is written as text with a tab and the
    // list's own marker is switched off. The second item shows that the number still advances.
    const QString Wide =
        LabelsHtml(Level(0, "decimal", "Chapter %1:", Hanging2, "DejaVu Sans"), Item(0, "a") + Item(0, "b"));
    EXPECT_TRUE(Wide.contains(QStringLiteral("Chapter 1:&#9;</span>a</li>"))) << Wide.toStdString();
    EXPECT_TRUE(Wide.contains(QStringLiteral("Chapter 2:&#9;</span>b</li>")));
    EXPECT_TRUE(Wide.contains(QStringLiteral("list-style-type:none")));
    // The tab has to end where the text starts: 360 twips are 18pt or 24px. Beyond that stop the
    // default distance of 720 twips applies, which is 48px.
    EXPECT_TRUE(Wide.contains(QStringLiteral("tab-stops:left 24px ;"))) << Wide.toStdString();
    EXPECT_TRUE(Wide.contains(QStringLiteral("tab-interval:48px;")));
}

TEST(DocxParagraphs, LabelsThatGetNoSpan)
{
    // Each case takes the wide label of the test above and breaks one condition for writing it as
    // text, so a failure points to that condition.
    const struct
    {
        QByteArray Levels;
        QByteArray Body;
    } Cases[] = {
        // A symbol-font label.
        {Level(0, "decimal", "Chapter %1:", Hanging2, "Symbol"), Item(0, "a")},
        // A level text naming a deeper level.
        {Level(0, "decimal", "Chapter %2:", Hanging2, "DejaVu Sans"), Item(0, "a")},
        // Centred label.
        {Level(0, "decimal", "Chapter %1:", Hanging2, "DejaVu Sans", "<w:lvlJc w:val=\"center\"/>"), Item(0, "a")},
        // Right-to-left paragraph.
        {Level(0, "decimal", "Chapter %1:", Hanging2, "DejaVu Sans"), Item(0, "a", "<w:bidi/>")},
        // Bullets never.
        {Level(0, "bullet", "Chapter", Hanging2, "DejaVu Sans"), Item(0, "a")},
    };
    for (const auto& C : Cases) {
        const QString H = LabelsHtml(C.Levels, C.Body);
        // Only the ending with a tab is excluded. A label may still be written in a span of
        // another form, as bullets are.
        EXPECT_FALSE(H.contains(QStringLiteral("&#9;</span>"))) << H.toStdString();
    }
}

TEST(DocxParagraphs, HeadingNumberSpan)
{
    // The numbering hangs on the style and not on the paragraph, so the heading gets its number
    // only if the style's w:numPr is followed. The style name "heading 1" makes it an h1.
    const QByteArray Styles = "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
                              "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                              "</w:style>";
    const QByteArray Heading = "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Intro</w:t></w:r></w:p>";
    // The heading occurs twice to show that numbers coming from a style count on as well.
    const QString Tab = LabelsHtml(Level(0, "decimal", "%1.", Hanging360, "DejaVu Sans"), Heading + Heading, Styles);
    EXPECT_TRUE(Tab.contains(QStringLiteral("1.&#9;</span>Intro</h1>"))) << Tab.toStdString();
    EXPECT_TRUE(Tab.contains(QStringLiteral("2.&#9;</span>Intro</h1>")));
    // With w:suff set to space the number is followed by a blank in place of the tab. The level
    // text "%1" has no full stop, so the label is just "I".
    const QString Space = LabelsHtml(
        Level(0, "upperRoman", "%1", Hanging360, "DejaVu Sans", "<w:suff w:val=\"space\"/>"), Heading, Styles);
    EXPECT_TRUE(Space.contains(QStringLiteral("I </span>Intro</h1>"))) << Space.toStdString();
}

TEST(DocxParagraphs, EmptyRightToLeftItemIndents)
{
    // The paragraph has no runs, only a right-to-left mark. The 720 twips of left indent (36pt)
    // appear as text-indent while both margins are zero, and a non-breaking space gives the empty
    // item a line.
    const QString H = LabelsHtml(Level(0, "decimal", "%1.", "w:left=\"720\" w:hanging=\"0\"", "DejaVu Sans"),
                                 "<w:p><w:pPr><w:bidi/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"
                                 "<w:rPr><w:rtl/></w:rPr></w:pPr></w:p>");
    EXPECT_TRUE(H.contains(QStringLiteral("margin-left:0pt;"))) << H.toStdString();
    EXPECT_TRUE(H.contains(QStringLiteral("margin-right:0pt;")));
    EXPECT_TRUE(H.contains(QStringLiteral("text-indent:36pt;")));
    EXPECT_TRUE(H.contains(QStringLiteral("direction:rtl;")));
    EXPECT_TRUE(H.contains(QStringLiteral("&nbsp;</li>")));
}

TEST(DocxParagraphs, LabelFillsNarrowCell)
{
    const auto Doc = LoadDocx(MakeDocx(
        "<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w=\"300\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc><w:tc><w:tcPr><w:tcW "
        "w:w=\"9000\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>"));
    // The path takes the first match at each step, which is the paragraph of the 300 twips cell.
    auto* Narrow = dynamic_cast<TDOCXPNode*>(Doc->MainPart->NodebyName(u"w:body/w:tbl/w:tr/w:tc/w:p"));
    ASSERT_NE(Narrow, nullptr);
    // Goes up from the paragraph to its cell and row, then down to the second cell. Child 1 of
    // that cell is its paragraph, because child 0 is w:tcPr.
    auto* Wide = dynamic_cast<TDOCXPNode*>(Narrow->Parent()->Parent()->GetNode(1)->GetNode(1));
    ASSERT_NE(Wide, nullptr);
    // The path accepts direct children of the body only, so it skips the paragraphs in the table
    // and finds the one after it.
    auto* Outside = dynamic_cast<TDOCXPNode*>(Doc->MainPart->NodebyName(u"w:body/w:p"));
    // The label is measured in the font of this set, so it names one of the installed test fonts.
    TCSSStyleSet Set;
    Set.SetValue(QStringLiteral("font-family"), QStringLiteral("DejaVu Sans"));
    double Width = 0;
    ASSERT_TRUE(CellContentWidth(Narrow, Width));
    // 300 twips are 15pt, and the margins take 0.75pt on each side, which leaves 13.5pt for the
    // label and the text.
    EXPECT_NEAR(Width, 15 - 2 * 0.75, 0.01);  // 1 px default margin each side
    EXPECT_TRUE(LabelFillsLine(Narrow, QStringLiteral("12345. "), Set));
    EXPECT_FALSE(LabelFillsLine(Wide, QStringLiteral("1. "), Set));
    // A bullet given as a character reference and a label of nothing but blanks and zero-width
    // spaces never count as filling the line, even in the narrow cell. Outside a table there is no
    // cell width to fill, so the answer is false as well.
    EXPECT_FALSE(LabelFillsLine(Narrow, QStringLiteral("&#9679; "), Set));
    EXPECT_FALSE(LabelFillsLine(Narrow, QStringLiteral(" \u200B"), Set));
    EXPECT_FALSE(LabelFillsLine(Outside, QStringLiteral("12345. "), Set));
}

TEST(DocxParagraphs, LabelWidthsThroughTheCache)
{
    const QString Text = QStringLiteral("Chapter 12:");
    // The width in the regular face is the base for the checks below: bold must be wider, and a
    // font list that ends in this family must give the same value. A family that is not installed
    // measures 0.
    const double Plain = GdiTextWidth(QStringLiteral("DejaVu Sans"), false, false, Text, 10);
    EXPECT_GT(Plain, 30);
    EXPECT_GT(GdiTextWidth(QStringLiteral("DejaVu Sans"), true, false, Text, 10), Plain);
    EXPECT_EQ(GdiTextWidth(QStringLiteral("No Such Family Here"), false, false, Text, 10), 0);
    // A family that is not installed is skipped for the next one.
    EXPECT_EQ(FontListTextWidth(QStringLiteral("'No Such Family Here', DejaVu Sans"), false, false, Text, 10), Plain);
    // An unclosed quote makes the list unusable: the result is 0 although an installed family is
    // named after the comma.
    EXPECT_EQ(FontListTextWidth(QStringLiteral("'Unclosed, DejaVu Sans"), false, false, Text, 10), 0);

    // The locks are created before the first cached measurement and freed after the measuring
    // fonts are released. Keep the calls in this order.
    CreateOfficeLocks();
    // These are eight families in the regular face; the bold italic call in the loop adds the
    // ninth combination.
    const QString Families[] = {QStringLiteral("DejaVu Sans"),      QStringLiteral("DejaVu Serif"),
                                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Mono"),
                                QStringLiteral("No Such Family A"), QStringLiteral("No Such Family B")};
    // Nine combinations: the ninth evicts the oldest; every answer stays
    // that of an uncached measurement.
    for (int Round = 0; Round < 2; ++Round) {
        for (const QString& F : Families)
            EXPECT_EQ(CachedTextWidth(F, false, false, Text, 10), GdiTextWidth(F, false, false, Text, 10))
                << F.toStdString();
        EXPECT_EQ(CachedTextWidth(Families[0], true, true, Text, 10), GdiTextWidth(Families[0], true, true, Text, 10));
    }
    // An empty family name and a font size of 0 both give a width of 0, without any measuring
    // error.
    EXPECT_EQ(CachedTextWidth(QString(), false, false, Text, 10), 0);
    EXPECT_EQ(CachedTextWidth(Families[0], false, false, Text, 0), 0);
    ReleaseMeasuringFonts();
    FreeOfficeLocks();
}

TEST(DocxParagraphs, LabelTabStopsAndTabOffset)
{
    // The stops are out of order and mixed on purpose: one with the old kind num, a bar, a clear,
    // and one whose position has a unit.
    const auto Doc = LoadDocx(
        MakeDocx("<w:p><w:pPr><w:tabs><w:tab w:val=\"num\" w:pos=\"720\"/><w:tab w:val=\"right\" w:pos=\"1440\"/>"
                 "<w:tab w:val=\"bar\" w:pos=\"100\"/><w:tab w:val=\"clear\" w:pos=\"2000\"/><w:tab w:val=\"center\" "
                 "w:pos=\"3pt\"/></w:tabs><w:ind w:left=\"360\"/></w:pPr></w:p>"));
    auto* P = dynamic_cast<TDOCXPNode*>(Doc->MainPart->NodebyName(u"w:body/w:p"));
    ASSERT_NE(P, nullptr);
    TDOCXLabelTabs Tabs;
    CollectLabelTabs(P->NodebyName(u"w:pPr/w:tabs"), Tabs);
    // The collected stops are sorted by position. 3pt become 60 twips and num is stored as left,
    // while bar and clear leave no entry.
    EXPECT_EQ(Tabs.Positions, (std::vector<int>{60, 720, 1440}));
    EXPECT_EQ(Tabs.Kinds,
              (std::vector<QString>{QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right")}));
    // Setting clear removes the stop at exactly that position, and another kind replaces the one
    // already there without adding a second. Clearing position 5, where no stop exists, changes
    // nothing.
    SetLabelTabStop(Tabs, QStringLiteral("clear"), 720);
    SetLabelTabStop(Tabs, QStringLiteral("decimal"), 1440);
    SetLabelTabStop(Tabs, QStringLiteral("clear"), 5);
    EXPECT_EQ(Tabs.Positions, (std::vector<int>{60, 1440}));
    EXPECT_EQ(Tabs.Kinds[1], QStringLiteral("decimal"));
    // A paragraph without w:tabs passes null here, which keeps the stops collected so far.
    CollectLabelTabs(nullptr, Tabs);
    EXPECT_EQ(Tabs.Positions.size(), 2u);

    // Stops 48 px, 96 px right, 7 px (bar), 0 px ("3pt" is no integer);
    // start indent 24 px; tabs past the stops advance 48 px each.
    EXPECT_EQ(P->TabOffset(0), 48 - 24);
    EXPECT_EQ(P->TabOffset(1), 48 - 24);  // a right stop keeps the last position
    EXPECT_EQ(P->TabOffset(5), 2 * 48 - 24);
}

// A bullet written as text carries its own font and size: the level's run
// properties over the paragraph mark's, whatever the item's runs say.
TEST(DocxParagraphs, BulletLabelCarriesTheLevelsFontAndSize)
{
    // The three levels define less and less: font and size, font only, nothing. What a level
    // leaves open has to come from the paragraph mark.
    const QByteArray Levels =
        "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/><w:rPr><w:rFonts "
        "w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/><w:sz w:val=\"16\"/></w:rPr></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/><w:rPr><w:rFonts "
        "w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/></w:rPr></w:lvl>"
        "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"-\"/></w:lvl>";
    // The mark is 40 half-points (20pt) and red, the run Arial at 32 half-points (16pt). The
    // values differ everywhere, so the size found in the CSS tells its source.
    const auto Bullet = [](int L) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(L)
               + "\"/><w:numId w:val=\"1\"/></w:numPr><w:rPr><w:sz w:val=\"40\"/><w:color w:val=\"FF0000\"/></w:rPr>"
                 "</w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"32\"/></w:rPr>"
                 "<w:t>Item</w:t></w:r></w:p>";
    };
    const auto Doc = LoadDocx(MakeDocx(Bullet(0) + Bullet(1) + Bullet(2) + "<w:p><w:r><w:t>End</w:t></w:r></w:p>",
                                       {{"word/numbering.xml", NumberingOf(Levels)}}));
    const QString H = Doc->HTML.AsString();
    const struct
    {
        // The level's 16 half-points give 8pt for the first bullet; the other two fall back to the
        // mark's 20pt. A null family means that the level names none and nothing is checked.
        const char* Label;
        const char* Family;
        const char* Size;
    } Cases[] = {
        {"<span style=\"font-family: 'Symbol'\">&#61623;</span> </span>", "Symbol", "8pt"},
        {"o </span>", "Courier New", "20pt"},
        {"- </span>", nullptr, "20pt"},
    };
    // Matches from the li tag to the start of the label. The end anchor makes sure that the span
    // found is the one directly around the label and not an earlier one.
    const QRegularExpression LabelClass(QStringLiteral("<li[^>]*><span class=\"(\\w+)\"( style=\"([^\"]*)\")?>$"));
    qsizetype From = 0;
    for (const auto& C : Cases) {
        // The search goes on behind the previous label, so a short one such as "o </span>" is not
        // found too early.
        const qsizetype End = H.indexOf(QString::fromLatin1(C.Label), From);
        ASSERT_GE(End, 0) << C.Label << "\n" << H.toStdString();
        const qsizetype Start = H.lastIndexOf(QStringLiteral("<li"), End);
        const QRegularExpressionMatch M = LabelClass.match(H.mid(Start, End - Start));
        ASSERT_TRUE(M.hasMatch()) << H.mid(Start, End - Start).toStdString();
        const qsizetype Rule = Doc->CSSText.indexOf(u'.' + M.captured(1) + u'{');
        ASSERT_GE(Rule, 0) << Doc->CSSText.toStdString();
        // The properties may be in the class rule or in the inline style, so both are joined
        // before looking for them. An absent style attribute adds an empty string.
        const QString Css = Doc->CSSText.mid(Rule, Doc->CSSText.indexOf(u'}', Rule) - Rule) + M.captured(3);
        EXPECT_TRUE(Css.contains(QStringLiteral("font-size:") + QString::fromLatin1(C.Size))) << Css.toStdString();
        EXPECT_TRUE(Css.contains(QStringLiteral("color:#ff0000"))) << Css.toStdString();
        if (C.Family) {
            EXPECT_TRUE(Css.contains(QString::fromLatin1(C.Family))) << Css.toStdString();
        }
        // Arial and 16pt belong to the item's run only, so finding either means that the label
        // took its font from the text.
        EXPECT_FALSE(Css.contains(QStringLiteral("Arial")) || Css.contains(QStringLiteral("16pt")))
            << "not the runs' font: " << Css.toStdString();
        From = End + 1;
    }
}
