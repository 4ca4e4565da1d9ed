/*
 * Feeds small RTF strings through the document loader and compares the HTML, document properties
 * and style sheet that come out. The parameterised cases call Html(), which builds a fresh
 * document each time, so no state passes from one to the next. The later tests cover deeply nested
 * groups, the line spacing helpers and row definitions met inside field instructions.
 */
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace {

using rtftest::Html;

// Rtf is the complete input and Html the exact output, compared as whole strings, so even the two
// blanks before a style attribute count.
struct TBodyCase
{
    const char* Rtf;
    const char* Html;
};

class RtfProcessor : public ::testing::TestWithParam<TBodyCase>
{};

TEST_P(RtfProcessor, Body)
{
    EXPECT_EQ(Html(GetParam().Rtf), QString::fromUtf8(GetParam().Html));
}

// A missing closing brace still gives the text, while text after the last closing brace is
// dropped. An unknown word after \* hides its group; without \* its text stays visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfProcessor,
    ::testing::Values(
        TBodyCase{"{\\rtf1 {\\b bold} plain}",
                  "<p class=\"MsoNormal\"><span  style=\"font-weight:bold;\">bold</span><span > plain</span></p>"},
        TBodyCase{"{\\rtf1 Hello}", "<p class=\"MsoNormal\"><span >Hello</span></p>"},
        TBodyCase{"{\\rtf1 Hello", "<p class=\"MsoNormal\"><span >Hello</span></p>"},
        TBodyCase{"{\\rtf1 a}}b", "<p class=\"MsoNormal\"><span >a</span></p>"},
        TBodyCase{"{\\rtf1 a\\par\\par}",
                  "<p class=\"MsoNormal\"><span >a</span></p><p class=\"MsoNormal\">&nbsp;</p>"},
        TBodyCase{"{\\rtf1 {\\*\\unknowndest hidden}{\\unknownword visible}}",
                  "<p class=\"MsoNormal\"><span >visible</span></p>"},
        TBodyCase{"{\\rtf1 a\\\nb}", "<p class=\"MsoNormal\"><span >a</span><br/><span >b</span></p>"},
        TBodyCase{"{\\rtf1 a\\~b}", "<p class=\"MsoNormal\"><span >a&nbsp;b</span></p>"},
        TBodyCase{"{\\rtf1 {\\*\\info{\\title A}{\\author B}}x}", "<p class=\"MsoNormal\"><span >x</span></p>"},
        TBodyCase{"{\\rtf1 {\\*\\htmltag <b>}x}", "<b><p class=\"MsoNormal\"><span >x</span></p>"}));

TEST(RtfProcessorGroups, InfoSetsProperties)
{
    auto Doc = rtftest::Load("{\\rtf1{\\*\\info{\\title A}{\\author B}{\\keywords K}}}");
    EXPECT_EQ(Doc->Title, QStringLiteral("A"));
    EXPECT_EQ(Doc->Author, QStringLiteral("B"));
    EXPECT_EQ(Doc->Keywords, QStringLiteral("K"));
}

TEST(RtfProcessorGroups, DeepNestingIsRefused)
{
    // The braces balance, so depth alone brings on the error.
    const QByteArray Rtf = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    try {
        Html(Rtf);
        FAIL() << "no error";
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("RTF groups are nested too deeply"));
    }
}

TEST(RtfProcessorGroups, NestedFieldInstructionsAreBounded)
{
    // Each round opens two groups, the field and its instruction, so the text x sits 20000 groups
    // below the outer one. Unlike the plain groups above, this input has to load without an
    // exception.
    QByteArray Rtf = "{\\rtf1 ";
    for (int i = 0; i < 10000; ++i)
        Rtf += "{\\field{\\*\\fldinst ";
    Rtf += "x";
    for (int i = 0; i < 10000; ++i)
        Rtf += "}}";
    Rtf += " tail}";
    EXPECT_NO_THROW(Html(Rtf));
}

TEST(RtfProcessorGroups, DocumentStyleSheet)
{
    EXPECT_TRUE(rtftest::Styles("{\\rtf1 x}").contains(QStringLiteral(".docbody {}")));
    // \deff0 picks font 0 of the table; without it the rule body stays empty.
    EXPECT_TRUE(rtftest::Styles("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}} x}")
                    .contains(QStringLiteral(".docbody {font-family: 'Arial'}")));
    EXPECT_TRUE(rtftest::Styles("{\\rtf1 x}").startsWith(QStringLiteral("@page {size: ")));
    // An RTF colour number keeps red in its low byte, so 255 comes out as #ff0000.
    EXPECT_TRUE(rtftest::Styles("{\\rtf1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}}}x}")
                    .contains(QStringLiteral(".docbody {;background: #ff0000}")));
}

TEST(RtfProcessorGroups, LineSpacingOperations)
{
    // Heights are in twips, 20 to a point: -360 gives 18 points and the 99 leaves no trace. With
    // the flag at 1, 240 is a single line, so 360 means 1.5 lines and 12 points become 18.
    EXPECT_EQ(RTFLineSpacingRule(-360, 0), 1);
    EXPECT_EQ(RTFLineHeightPt(1, -360, 99), 18);
    EXPECT_EQ(RTFLineSpacingRule(360, 1), 3);
    EXPECT_EQ(RTFLineHeightPt(3, 360, 12), 18);
    EXPECT_EQ(RTFLineSpacingRule(240, 1), 0);
    EXPECT_EQ(FormatPt(13.8), QStringLiteral("13.8pt"));
    EXPECT_EQ(FormatPt(12), QStringLiteral("12pt"));
}

TEST(RtfProcessorGroups, RowDefinitionsInsideFieldInstructionsEndWithThem)
{
    // The row begun inside the instruction must not swallow what follows: r and x still join in
    // one span although \cellx200 stands between them. The second field hides a shape's text in
    // its instruction, and its result t must still appear.
    const QString Out = Html("{\\rtf1{\\field{\\*\\fldinst \\trowd\\cellx100}{\\fldrslt r}}\\cellx200 x\\par"
                             "{\\field{\\*\\fldinst {\\shp{\\*\\shpinst{\\shptxt s}}}}{\\fldrslt t}}}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<span >rx</span>"))) << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("<span >t</span>")));
}

}  // namespace
