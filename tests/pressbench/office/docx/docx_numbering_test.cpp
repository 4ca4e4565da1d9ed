/*
 * Checks list numbering read from a DOCX package: the counters, the label texts, the CSS marker
 * rules and the HTML lists made from them. Most tests fetch a numbering by its id from a loaded
 * document, advance a level and then read the label, since the label reflects the counters at that
 * moment. The last test goes through the document body instead and looks at the written HTML.
 */
#include "pressbench/office/docx/docx_numbering.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// Ids 7 and 8 point at the same abstract numbering, which lets a test see shared counters. Level
// 99 and the id with a brace are there as input that must be ignored or kept out of the CSS.
const QByteArray Numbering = DocxPart(
    "w:numbering",
    "<w:abstractNum w:abstractNumId=\"3\">"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"5\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.%2.\"/></w:lvl>"
    "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/><w:rPr><w:rFonts "
    "w:ascii=\"Symbol\"/></w:rPr></w:lvl>"
    "<w:lvl w:ilvl=\"3\"><w:numFmt w:val=\"decimalZero\"/><w:lvlText w:val=\"%4)\"/></w:lvl>"
    "<w:lvl w:ilvl=\"4\"><w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"(&quot;%5&lt;\"/></w:lvl>"
    "<w:lvl w:ilvl=\"99\"><w:numFmt w:val=\"decimal\"/></w:lvl>"
    "</w:abstractNum>"
    "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"3\"/></w:num>"
    "<w:num w:numId=\"8\"><w:abstractNumId w:val=\"3\"/></w:num>"
    "<w:num w:numId=\"x}\"><w:abstractNumId w:val=\"3\"/></w:num>");

std::unique_ptr<TDOCXDocument> Load()
{
    return LoadDocx(MakeDocx("<w:p/>", {{"word/numbering.xml", Numbering}}));
}

}  // namespace

TEST(DocxNumbering, SharedAbstractNumberingCountsOn)
{
    const auto Doc = Load();
    TDOCXNumbering* First = Doc->GetNumbering(QStringLiteral("7"));
    First->Advance(0);
    First->Advance(0);
    // Fetching the second numbering must not reset the count: two steps through 7 and one through
    // 8 give 3, seen from both objects.
    TDOCXNumbering* Second = Doc->GetNumbering(QStringLiteral("8"));
    EXPECT_EQ(Doc->GetNumbering(QStringLiteral("7")), First);
    Second->Advance(0);
    EXPECT_EQ(Second->GetLabel(0), QStringLiteral("3. "));
    EXPECT_EQ(First->Counter[0], 3);
}

TEST(DocxNumbering, DeeperLevelsRestart)
{
    const auto Doc = Load();
    TDOCXNumbering* N = Doc->GetNumbering(QStringLiteral("7"));
    N->Advance(0);
    N->Advance(1);
    // Level 1 declares a start of 5, yet a bare Advance counts it from 1. The start value shows up
    // in the body test, where the label is 2.5.
    EXPECT_EQ(N->GetLabel(1), QStringLiteral("1.1. "));
    N->Advance(1);
    EXPECT_EQ(N->GetLabel(1), QStringLiteral("1.2. "));
    // A step on level 0 clears the deeper counter, so the next label is 2.1 and not 2.3.
    N->Advance(0);
    N->Advance(1);
    EXPECT_EQ(N->GetLabel(1), QStringLiteral("2.1. "));
}

TEST(DocxNumbering, LabelsAndMarkerRules)
{
    const auto Doc = Load();
    TDOCXNumbering* N = Doc->GetNumbering(QStringLiteral("7"));
    for (int i = 0; i < 3; ++i)
        N->Advance(0);
    EXPECT_EQ(N->GetLabel(0), QStringLiteral("3. "));
    EXPECT_TRUE(
        Doc->CSSText.contains(QStringLiteral(".lfm7_0 li::marker {content:counter(list-item, decimal) \".  \"}")));
    // In the marker rule just the level's own placeholder becomes a counter. The parent's %1 stays
    // as text, while GetLabel fills it in.
    EXPECT_TRUE(Doc->CSSText.contains(
        QStringLiteral(".lfm7_1 li::marker {content:\"%1.\" counter(list-item, decimal) \".  \"}")));
    // The label's quote and "<" cannot leave the CSS string.
    EXPECT_TRUE(Doc->CSSText.contains(
        QStringLiteral(".lfm7_4 li::marker {content:\"(\\22 \" counter(list-item, upper-alpha) \"\\3c   \"}")))
        << Doc->CSSText.toStdString();
    N->Advance(4);
    // GetLabel returns HTML, so the same characters come out as entities here and as hex escapes
    // in the CSS.
    EXPECT_EQ(N->GetLabel(4), QStringLiteral("(&quot;A&lt; "));
    // A numbering id that is not decimal gets no selector.
    Doc->GetNumbering(QStringLiteral("x}"));
    EXPECT_FALSE(Doc->CSSText.contains(QStringLiteral(".lfmx")));
}

TEST(DocxNumbering, SymbolBulletAndUnknownFormats)
{
    const auto Doc = Load();
    TDOCXNumbering* N = Doc->GetNumbering(QStringLiteral("7"));
    EXPECT_TRUE(N->IsBulletLevel(2));
    EXPECT_EQ(N->GetLabel(2), QStringLiteral("<span style=\"font-family: 'Symbol'\">&#61623;</span> "));
    // The decimalZero format has no list style here: it maps to lstNone, and no marker rule is
    // written for that level.
    EXPECT_EQ(N->Format[3], int(lstNone));
    EXPECT_FALSE(Doc->CSSText.contains(QStringLiteral(".lfm7_3")));
    EXPECT_FALSE(N->IsBulletLevel(99));
    N->Advance(99);  // outside the 21 levels: touches nothing
    EXPECT_EQ(N->GetLabel(-1), QStringLiteral(" "));
}

TEST(DocxNumbering, MissingNumHasEmptyLevels)
{
    const auto Doc = Load();
    // An unknown id still yields an object, not null. Its Num is null and its label falls back to
    // a bullet, though IsBulletLevel stays false.
    TDOCXNumbering* N = Doc->GetNumbering(QStringLiteral("42"));
    EXPECT_EQ(N->Num, nullptr);
    EXPECT_EQ(N->GetLabel(0), QStringLiteral("&#9679; "));
    EXPECT_FALSE(N->IsBulletLevel(0));
}

TEST(DocxNumbering, ListsInTheBody)
{
    const QByteArray Item0 = "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>"
                             "<w:r><w:t>a</w:t></w:r></w:p>";
    const QByteArray Item1 = "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>"
                             "<w:r><w:t>b</w:t></w:r></w:p>";
    const QByteArray Plain = "<w:p><w:r><w:t>p</w:t></w:r></w:p>";
    // The level 0 items count 1, 2, 3 and, after the plain paragraph, 4; the nested item between 2
    // and 3 gets 2.5.
    const QString Html =
        LoadDocx(MakeDocx(Item0 + Item0 + Item1 + Item0 + Plain + Item0, {{"word/numbering.xml", Numbering}}))
            ->HTML.AsString();
    // The nested list is expected as a direct child of the outer list, after the closed item, not
    // inside it.
    const QString Ol0 = QStringLiteral("<ol start=\"1\" class=\"lfm7_0\" style=\"list-style-position:inside;"
                                       "marker-offset:1em;list-style-type:decimal;\">");
    EXPECT_TRUE(Html.contains(
        Ol0 + QStringLiteral("<li class=\"docpara \">a</li><li class=\"docpara \">a</li><ol start=\"5\"")))
        << Html.toStdString();
    // Without a hanging indent the second level's label is written inline.
    EXPECT_TRUE(Html.contains(QStringLiteral("<span>2.5.&#9;</span>b</li></ol><li class=\"docpara \">a</li></ol>")))
        << Html.toStdString();
    // After the interruption the list goes on as paragraphs with labels.
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"docpara \">4. a</div>")));
}
