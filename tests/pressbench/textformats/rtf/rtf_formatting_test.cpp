/*
 * Checks the style declarations, links, fields and lists written for small RTF fragments. Single
 * declarations are rows of one parameterised test that looks for a substring. The list tests
 * mostly check the start, the end and the number of list tags, because what can go wrong there is
 * where a list opens and closes. Link tags are also tested directly through HyperlinkStartTag.
 */
#include "pressbench/textformats/rtf/rtf_processor.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace {

using rtftest::Html;

struct TContainsCase
{
    const char* Rtf;
    const char* Expected;
};

class RtfFormatting : public ::testing::TestWithParam<TContainsCase>
{};

TEST_P(RtfFormatting, WritesDeclaration)
{
    const QString Out = Html(GetParam().Rtf);
    // The expected text is decoded as UTF-8 because the SimSun case spells its Chinese character
    // as raw bytes.
    EXPECT_TRUE(Out.contains(QString::fromUtf8(GetParam().Expected))) << Out.toStdString();
}

const char* const Colors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfFormatting,
    ::testing::Values(
        TContainsCase{"{\\rtf1 \\b text\\b0 x}", "<span  style=\"font-weight:bold;\">text</span><span >x</span>"},
        TContainsCase{"{\\rtf1 \\caps\\embo t}", "text-shadow:-1px -1px white;text-transform:uppercase;"},
        TContainsCase{"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 r\\cf0 n}",
                      "style=\"color:#ff0000;\">r</span><span >n</span>"},
        TContainsCase{"{\\rtf1 \\fs21 a}", "font-size:10.5pt;"},
        TContainsCase{"{\\rtf1 \\fi-360 a}", "text-indent:-18pt;"},
        TContainsCase{"{\\rtf1{\\fonttbl{\\f1\\fcharset134 SimSun;}{\\f1 Other;}}\\f1 \\'b0\\'a1}",
                      "font-family:'SimSun';\">\xe5\x95\x8a</span>"},
        TContainsCase{"{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}\\f1 x}", "font-family:'Times';"},
        TContainsCase{"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"page.html\" \\\\l \"sec\" \\\\o \"Tip\"}{\\fldrslt "
                      "Link}}}",
                      "<a href=\"page.html#sec\" title=\"Tip\"><span >Link</span></a>"},
        TContainsCase{"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"javascript:alert(1)\"}{\\fldrslt L}}}",
                      "<a><span >L</span></a>"},
        TContainsCase{"{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}",
                      "<p class=\"MsoNormal\"><span class=\"pagenum\"></span></p>"},
        TContainsCase{"{\\rtf1 Page \\chpgn  of}",
                      "<span >Page </span><span class=\"pagenum\"></span><span > of</span>"},
        TContainsCase{"{\\rtf1{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt}}}",
                      "<span style=\"font-family: Symbol\">&#183;</span>"},
        TContainsCase{"{\\rtf1 \\sl-360 a}", "line-height:18pt;"},
        TContainsCase{"{\\rtf1 \\sl240\\slmult1 a}", "line-height:normal;"},
        TContainsCase{"{\\rtf1 \\tx720\\tx720 a}", "tab-stops: 48px;"},
        TContainsCase{"{\\rtf1 \\ul u\\ul0 n}", "text-decoration:underline;\">u</span><span >n</span>"},
        TContainsCase{"{\\rtf1 \\ul\\strike s}", "text-decoration:line-through;"},
        TContainsCase{"{\\rtf1 \\up6 x}", "top:-3pt;"},
        TContainsCase{"{\\rtf1 \\fs20\\sub\\sub x\\nosupersub y}", "font-size:10pt;\">y"},
        TContainsCase{"{\\rtf1{\\stylesheet{\\s2\\qc\\b Heading 2;}{\\s2\\qr Other;}}\\s2 x}",
                      "<p class=\"MsoNormal\" style=\"text-align:center;\"><span >x</span>"},
        TContainsCase{"{\\rtf1 \\qc\\sa120\\sb240\\li720 x}",
                      "style=\"margin-bottom:8px;margin-left:48px;margin-top:16px;text-align:center;\""},
        TContainsCase{"{\\rtf1 \\pard\\brdrt\\brdrs\\brdrw30 x\\par}", "<div style=\"border-top:solid #000000 2px;\">"},
        TContainsCase{"{\\rtf1 a\\tab b\\line c}", "<span style=\"font-family: Arial\">\t</span><span >b</span><br>"}));

TEST(RtfFormattingTables, ColourTableCarriesComponents)
{
    // A semicolon ends a colour entry without resetting its components. Entry 0 sets red to 255;
    // entry 1 adds green and keeps the red, giving ffff00 and not 00ff00.
    EXPECT_TRUE(Html("{\\rtf1{\\colortbl\\red255;\\green255;}\\cf1 x}").contains(QStringLiteral("color:#ffff00;")));
}

TEST(RtfFormattingFields, InjectedSymbolTextIsDropped)
{
    // A SYMBOL field expects a character number, so text in that place must not reach the HTML.
    const QString Out = Html("{\\rtf1{\\field{\\*\\fldinst SYMBOL <script>alert(1)</script>}{\\fldrslt}}}");
    EXPECT_FALSE(Out.contains(QStringLiteral("<script")));
}

TEST(RtfFormattingFields, HyperlinkTags)
{
    // The address goes into an attribute, so the ampersand is escaped.
    EXPECT_EQ(HyperlinkStartTag(QStringLiteral("HYPERLINK \"a&b\"")), QStringLiteral("<a href=\"a&amp;b\">"));
    // With only a bookmark switch, the link points inside the same document.
    EXPECT_EQ(HyperlinkStartTag(QStringLiteral("HYPERLINK \\l \"only\"")), QStringLiteral("<a href=\"#only\">"));
    // Browsers ignore a leading space and a tab inside a scheme, so the check has to see through
    // both. The tag stays, without an address, so that its closing tag still has a partner.
    EXPECT_EQ(HyperlinkStartTag(QStringLiteral("HYPERLINK \" java\tscript:x\"")), QStringLiteral("<a>"));
}

TEST(RtfFormattingLists, MissingOverrideLeavesListOut)
{
    // No list tables are present, so \\ls3 refers to nothing and the paragraph must come out as an
    // ordinary one.
    const QString Out = Html("{\\rtf1\\pard\\ls3 x\\par}");
    EXPECT_FALSE(Out.contains(QStringLiteral("<li")));
    EXPECT_FALSE(Out.contains(QStringLiteral("<ul")));
}

// Body is appended to a fixed pair of list tables; Start is the expected marker and End the
// expected tail of the output.
struct TListCase
{
    const char* Body;
    const char* Start;
    const char* End;
};

class RtfListBounds : public ::testing::TestWithParam<TListCase>
{};

// One list opens and closes; the first item's level gives the marker.
TEST_P(RtfListBounds, OneListAroundTheItems)
{
    // Level 0 of the list is decimal (levelnfc0) and level 1 a bullet (levelnfc23). Overrides 0
    // and 1 both point to this list, so the marker depends on the item's level and not on the
    // override used.
    const QString Out = Html(QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc23}"
                                        "\\listid5}}{\\listoverridetable{\\listoverride\\listid5\\ls0}"
                                        "{\\listoverride\\listid5\\ls1}}")
                             + GetParam().Body + "}");
    EXPECT_TRUE(Out.startsWith(QStringLiteral("<ul class=\"MsoNormal\" style=\"list-style-type:") + GetParam().Start))
        << Out.toStdString();
    // Items that begin at level 1 must not be wrapped in an extra list for the unused level 0.
    EXPECT_EQ(Out.count(QStringLiteral("<ul")), 1);
    EXPECT_TRUE(Out.endsWith(QString::fromUtf8(GetParam().End)));
}

// In the second case both items are at level 1, hence the disc. Both tails check that the list is
// closed before the plain paragraph and not after it.
INSTANTIATE_TEST_SUITE_P(Cases, RtfListBounds,
                         ::testing::Values(
                             // Some writers number their overrides from 0.
                             TListCase{"\\pard\\ls0 a\\par\\pard b\\par", "decimal;",
                                       "</li></ul><p class=\"MsoNormal\"><span >b</span></p>"},
                             TListCase{"\\pard\\ls1\\ilvl1 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard end\\par", "disc;",
                                       "<span >b</span></li></ul><p class=\"MsoNormal\"><span >end</span></p>"}));

TEST(RtfFormattingLists, InterruptedListCountsOn)
{
    // Items a and b take numbers 1 and 2 through override 1. Item x uses override 2 of the same
    // list at level 1 and interrupts the run, so c has to reopen level 0 at 3.
    const QString Out = Html("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc0}\\listid5}}"
                             "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}{\\listoverride\\listid5\\ls2}}"
                             "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls2\\ilvl1 x\\par\\pard\\ls1 c\\par"
                             "\\pard\\ls1\\ilvl1 d\\par\\pard\\ls1 e\\par\\pard\\ls1\\ilvl1 f\\par}");
    // Only the list reopened for c carries a start number; the nested lists begin at their
    // default.
    EXPECT_EQ(Out.count(QStringLiteral(" start=")), 1) << Out.toStdString();
    // c goes on from b; f, after e, starts its level again.
    EXPECT_TRUE(Out.contains(QStringLiteral("padding-left:14px;\" start=\"3\"><li class=\"MsoNormal\" "
                                            "style=\"margin-left:0px;\"><span >c</span>")));
}

// A second list table that redefines a list after an override named it
// leaves the override with the list it named.
TEST(RtfFormattingLists, RedefinedListKeepsTheOverridesList)
{
    // The first table makes list 7 decimal and the second makes it a bullet list. The override
    // stands between them, so it must be bound to the list when it is read; a lookup by id at the
    // time of use could find the bullet version.
    const QString Out = Html("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid7}}"
                             "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                             "{\\*\\listtable{\\list{\\listlevel\\levelnfc23}\\listid7}}"
                             "\\pard\\ls1 a\\par}");
    EXPECT_TRUE(Out.contains(QStringLiteral("list-style-type:decimal;"))) << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("<span >a</span>")));
}

TEST(RtfFormattingLists, NestedItems)
{
    const QByteArray Rtf = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc4}\\listid5}}"
                           "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}"
                           "\\pard\\ls1\\ilvl0 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls1\\ilvl0 c\\par}";
    // The whole output is compared, to fix where the tags nest. The list for b sits inside the
    // item for a, which has no end tag of its own: HTML lets the next item or the end of the list
    // close it. Returning to level 0 closes the inner list only, so c joins the outer one.
    EXPECT_EQ(Html(Rtf),
              QStringLiteral("<ul class=\"MsoNormal\" style=\"list-style-type:decimal;padding-left:14px;\">"
                             "<li class=\"MsoNormal\" style=\"margin-left:0px;\"><span >a</span>"
                             "<ul class=\"MsoNormal\" style=\"list-style-type:lower-alpha;padding-left:14px;\">"
                             "<li class=\"MsoNormal\" style=\"margin-left:0px;\"><span >b</span></li></ul>"
                             "<li class=\"MsoNormal\" style=\"margin-left:0px;\"><span >c</span></li></ul>"));
}

// A list with one bullet level and its override, shared by the tests below, which append it right
// after the opening of the document.
const char* const ListTables = "{\\*\\listtable{\\list{\\listlevel\\levelnfc23}\\listid5}}"
                               "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}";

TEST(RtfFormattingLists, ParagraphOutsideTheListEndsIt)
{
    const QString Out = Html(QByteArray("{\\rtf1") + ListTables
                             + "\\pard\\ls1 a\\par\\pard after\\par\\pard\\ls1 b\\par\\pard end\\par}");
    // Neither plain paragraph lies inside a list.
    EXPECT_EQ(Out.count(QStringLiteral("<ul")), 2) << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("</ul><p class=\"MsoNormal\"><span >after</span></p><ul")));
    EXPECT_TRUE(Out.endsWith(QStringLiteral("</ul><p class=\"MsoNormal\"><span >end</span></p>")));
}

TEST(RtfFormattingLists, StyleBorderDoesNotReachTheNextStyle)
{
    // Only the first style has a bottom border. Border settings left over from reading it would
    // show up on both list items, which use the second style.
    const QString Out = Html(QByteArray("{\\rtf1{\\stylesheet{\\s1\\brdrb\\brdrth Heading;}{\\s2\\li720 List;}}")
                             + ListTables + "\\pard\\s1 head\\par\\pard\\s2\\ls1 a\\par\\pard\\s2\\ls1 b\\par}");
    // The single match belongs to the heading, as the check on the start of the output confirms.
    EXPECT_EQ(Out.count(QStringLiteral("border-bottom")), 1) << Out.toStdString();
    EXPECT_TRUE(Out.startsWith(QStringLiteral("<div style=\"border-bottom:solid #000000 2px;\"><p")));
}

TEST(RtfFormattingLists, OldStyleBullet)
{
    // The older \\pn group describes the bullet in the paragraph itself, so a list item must
    // appear although there are no list tables. The marker is then set on the item and not on the
    // list.
    EXPECT_TRUE(
        Html("{\\rtf1{\\pn\\pnlvlblt{\\pntxtb x}}a\\par}")
            .contains(QStringLiteral("<li class=\"MsoNormal\" style=\"list-style-type:disc;margin-left:0px;\">")));
}

}  // namespace
