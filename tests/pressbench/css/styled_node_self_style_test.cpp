/*
 * Checks how styled HTML nodes build, share and change their own style sheets, and how they handle
 * classes, presentational attributes, counters and selector queries. Many cases parse a short page
 * through TDoc, fetch nodes by id and act on them; others work on a single bare node. A node's own
 * sheet is joined from three texts: attribute hints, the style attribute and declarations added by
 * code. The fixture starts the CSS engine before each case and closes it afterwards. Cases that
 * touch computed styles must create them first, because parsing alone does not.
 */
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/presentational_hints.h"
#include "pressbench/css/selector_query.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/css/css_value_readers.h"

#include "pressbench/dom/ht_startup.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <limits>

namespace {

// A parsed tree of styled nodes.
struct TDoc
{
    explicit TDoc(const QString& Html) { Root.Parse(Html); }

    // The id must exist in the parsed page and belong to a styled node, because the pointer is
    // dereferenced after the check. The reference points into the tree and is usable only while
    // the node stays there.
    TStyledHTMLNode& Node(const QString& Id)
    {
        auto* N = dynamic_cast<TStyledHTMLNode*>(Root.FindNodebyAttr(u"", u"id", Id));
        EXPECT_TRUE(N) << Id.toStdString();
        return *N;
    }

    // Gives every node a computed style, as a cascade would.
    void CreateStyles()
    {
        HtWalkSubtree<char>(
            &Root,
            [](THtNode* N, char*, char&) {
                // The cast is unchecked, so every node in the tree, text included, has to be of
                // the styled type.
                static_cast<TStyledHTMLNode*>(N)->CreateStyle();
                return true;
            },
            [](THtNode*, char&) {});
    }

    TStyledHTMLNode Root;
};

// The engine unit is started for every case, as a program starts it.
template <class TBase>
class TStartedTest : public TBase
{
protected:
    // The HTML utilities are started once and stay up for later cases, hence the test before the
    // call. The CSS engine is started here each time and closed in TearDown. The base class is a
    // parameter so that plain and parameterised tests share this sequence.
    void SetUp() override
    {
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        InitCSSEngineUnit();
    }
    void TearDown() override { DoneCSSEngineUnit(); }
};

// This is a plain substring count: "color" would also be found inside "background-color", so
// callers must choose a text that is unambiguous in their case.
int Occurrences(const QString& Text, const QString& Part)
{
    return int(Text.count(Part));
}

// Ids are kept in list order, so comparing the result checks the order of the nodes as well as
// which ones were found.
QStringList Ids(const THtNodeListPtr& List)
{
    QStringList L;
    for (int i = 0; i < List->Count(); ++i)
        L << List->GetNode(i)->GetAttribute(u"id");
    return L;
}

}  // namespace

using CssSelfStyle = TStartedTest<::testing::Test>;

// ---------------------------------------------------------------------------
// Declarations added by code

TEST_F(CssSelfStyle, AddVirtualCSSReplacesEarlierDeclarations)
{
    TStyledHTMLNode N(QStringLiteral("div"));
    // Adding the same declaration twice must leave one copy.
    N.AddVirtualCSS(QStringLiteral("color:red"));
    N.AddVirtualCSS(QStringLiteral("color:red"));
    EXPECT_EQ(Occurrences(N.VirtualSelfStyle(), QStringLiteral("color")), 1) << N.VirtualSelfStyle().toStdString();
    // The new color pushes out the red one, while margin-top is simply added. The input has no
    // final semicolon but the stored text must end with one, so that further declarations can be
    // joined on.
    N.AddVirtualCSS(QStringLiteral("margin-top:2px; color:blue"));
    EXPECT_EQ(Occurrences(N.VirtualSelfStyle(), QStringLiteral("color")), 1);
    EXPECT_TRUE(N.VirtualSelfStyle().contains(QStringLiteral("blue")));
    EXPECT_FALSE(N.VirtualSelfStyle().contains(QStringLiteral("red")));
    EXPECT_TRUE(N.VirtualSelfStyle().endsWith(u';'));
}

TEST_F(CssSelfStyle, BlankVirtualCSSChangesNothing)
{
    TStyledHTMLNode N(QStringLiteral("div"));
    N.AddVirtualCSS(QStringLiteral("color:red"));
    const QString Before = N.VirtualSelfStyle();
    // The flag is set by hand so that a reset caused by the blank text would be noticed.
    N.Flags.Include(efSelfStyleProcessed);
    N.AddVirtualCSS(QStringLiteral(" \t\r\n"));
    EXPECT_EQ(N.VirtualSelfStyle(), Before);
    EXPECT_TRUE(N.Flags.Has(efSelfStyleProcessed));
}

TEST_F(CssSelfStyle, AddVirtualCSS2ReplacesTheNamedProperty)
{
    TStyledHTMLNode N(QStringLiteral("div"));
    N.AddVirtualCSS2(QStringLiteral("width"), QStringLiteral("10px"));
    N.AddVirtualCSS2(QStringLiteral("width"), QStringLiteral("20px"));
    // A value of nothing but spaces adds no declaration, so height must not appear at all.
    N.AddVirtualCSS2(QStringLiteral("height"), QStringLiteral("   "));
    EXPECT_EQ(Occurrences(N.VirtualSelfStyle(), QStringLiteral("width")), 1);
    EXPECT_TRUE(N.VirtualSelfStyle().contains(QStringLiteral("20px")));
    EXPECT_FALSE(N.VirtualSelfStyle().contains(QStringLiteral("height")));
}

TEST_F(CssSelfStyle, SheetHoldsHintsThenStyleAttributeThenVirtual)
{
    // One declaration from each source: bgcolor becomes a background-color hint, color comes from
    // the style attribute and margin-left is added by code.
    TDoc D(QStringLiteral("<div id=a bgcolor=red style=\"color:green\"></div>"));
    TStyledHTMLNode& A = D.Node(QStringLiteral("a"));
    A.AddVirtualCSS(QStringLiteral("margin-left:3px"));
    A.BuildSelfStyleSheet();
    ASSERT_TRUE(A.SelfStyleSheet);
    EXPECT_TRUE(A.Flags.Has(efSelfStyleProcessed));
    const QString Text = A.SelfStyleSheet->AsInlineString();
    // Among otherwise equal declarations the later one wins in CSS, so this order lets the style
    // attribute override hints and added declarations override both.
    const auto Bg = Text.indexOf(QStringLiteral("background-color"));
    const auto Colour = Text.indexOf(QStringLiteral("color:green"));
    const auto Margin = Text.indexOf(QStringLiteral("margin-left"));
    // Only the first position needs a check against -1. The two comparisons that follow then prove
    // that the other texts were found too.
    ASSERT_GE(Bg, 0) << Text.toStdString();
    EXPECT_LT(Bg, Colour);
    EXPECT_LT(Colour, Margin);
}

TEST_F(CssSelfStyle, SharedSheetIsCopiedOnWrite)
{
    TDoc D(QStringLiteral("<p id=a style=\"color:green\"></p><p id=b style=\"color:green\"></p>"));
    TStyledHTMLNode& A = D.Node(QStringLiteral("a"));
    TStyledHTMLNode& B = D.Node(QStringLiteral("b"));
    A.BuildSelfStyleSheet();
    B.ShareSelfStyleSheet(A);
    // This extra pointer keeps the sheet alive for inspection after B has moved to its own. It
    // does not affect RefCounter, which is kept separately and counts sharers beyond the first
    // holder: two nodes give 1.
    const std::shared_ptr<TCSSStyleSheet> Shared = A.SelfStyleSheet;
    ASSERT_EQ(B.SelfStyleSheet, Shared);
    EXPECT_EQ(Shared->RefCounter, 1);

    // Writing through B must first give it a copy. The copy keeps the color and gains the margin,
    // while A's sheet stays unchanged and its counter drops from 1 to 0.
    B.AddCSS(QStringLiteral("margin-top:4px"), false, 0);
    EXPECT_NE(B.SelfStyleSheet, Shared);
    EXPECT_EQ(Shared->RefCounter, 0);
    EXPECT_FALSE(Shared->AsInlineString().contains(QStringLiteral("margin-top")));
    EXPECT_TRUE(B.SelfStyleSheet->AsInlineString().contains(QStringLiteral("margin-top")));
    EXPECT_TRUE(B.SelfStyleSheet->AsInlineString().contains(QStringLiteral("color")));
}

TEST_F(CssSelfStyle, SharerLettingGoUncountsItself)
{
    TDoc D(QStringLiteral("<p id=a style=\"color:green\"></p><p id=b></p>"));
    TStyledHTMLNode& A = D.Node(QStringLiteral("a"));
    TStyledHTMLNode& B = D.Node(QStringLiteral("b"));
    A.BuildSelfStyleSheet();
    B.ShareSelfStyleSheet(A);
    // The first holder lets go: the sheet stays alive for the other, which
    // now owns it alone and may change it in place.
    const std::shared_ptr<TCSSStyleSheet> Shared = A.SelfStyleSheet;
    // Freeing also clears the processed flag, so the node no longer counts as having its sheet
    // built.
    A.FreeSelfStyleSheet();
    EXPECT_FALSE(A.SelfStyleSheet);
    EXPECT_FALSE(A.Flags.Has(efSelfStyleProcessed));
    // The counter falls from 1 to 0 whichever node leaves, here the one that built the sheet. At 0
    // the remaining holder writes without copying.
    EXPECT_EQ(Shared->RefCounter, 0);
    B.AddCSS(QStringLiteral("margin-top:4px"), false, 0);
    EXPECT_EQ(B.SelfStyleSheet, Shared);
}

TEST_F(CssSelfStyle, AddCSSWritesTheStyleAttributeAndClearsComputedValues)
{
    TStyledHTMLNode N(QStringLiteral("div"));
    N.CreateStyle();
    // Stands in for a finished cascade: one computed property and the calculated flag are set, so
    // that clearing them can be observed.
    N.BaseStyle()->PropertySet.set(std::size_t(cspColor));
    N.Flags.Include(efStyleCalculated);
    N.AddCSS(QStringLiteral("color:red"), true, 0);
    EXPECT_TRUE(N.SelfStyle().contains(QStringLiteral("color:red"))) << N.SelfStyle().toStdString();
    EXPECT_TRUE(N.BaseStyle()->PropertySet.none());
    EXPECT_FALSE(N.Flags.Has(efStyleCalculated));

    // The property must leave both the style attribute text and the sheet; leaving it in either
    // would keep the two out of step.
    N.ClearCSS(QStringLiteral("color"), true);
    EXPECT_FALSE(N.SelfStyle().contains(QStringLiteral("color")));
    EXPECT_TRUE(N.SelfStyleSheet->ValuebyName(u"color").isEmpty());
}

TEST_F(CssSelfStyle, AddCSSRecursiveSkipsInlineSubtrees)
{
    TDoc D(QStringLiteral("<div id=a><span id=s><b id=b></b></span><p id=p></p></div>"));
    // The display values below are written into the computed styles, so these have to exist first.
    D.CreateStyles();
    D.Node(QStringLiteral("a")).BaseStyle()->FDisplay = dsBlock;
    D.Node(QStringLiteral("p")).BaseStyle()->FDisplay = dsBlock;
    // The b element is a block and would qualify on its own. It is skipped because the walk does
    // not enter its parent span, whose display was not set to block.
    D.Node(QStringLiteral("b")).BaseStyle()->FDisplay = dsBlock;
    D.Node(QStringLiteral("a")).AddCSSRecursive(QStringLiteral("color:red"), false);
    EXPECT_TRUE(D.Node(QStringLiteral("a")).SelfStyleSheet);
    EXPECT_TRUE(D.Node(QStringLiteral("p")).SelfStyleSheet);
    EXPECT_FALSE(D.Node(QStringLiteral("s")).SelfStyleSheet);
    EXPECT_FALSE(D.Node(QStringLiteral("b")).SelfStyleSheet);
}

// ---------------------------------------------------------------------------
// Classes

TEST_F(CssSelfStyle, ClassRecordsKeepTheWrittenNames)
{
    // The double space in one attribute and the tab in the other each act as a single separator,
    // so no empty class records arise.
    TDoc D(QStringLiteral("<p id=a class=\"First  Second\"></p><p id=b class=\"one\ttwo\"></p>"));
    const auto& A = D.Node(QStringLiteral("a")).ClassHashes();
    ASSERT_EQ(A.size(), 2u);
    EXPECT_EQ(A[0].s, u"first");
    EXPECT_EQ(A[0].o, u"First");
    EXPECT_EQ(A[1].s, u"second");
    EXPECT_EQ(A[1].o, u"Second");
    // The hash is that of the lower-case name, so names that differ only in case give equal
    // hashes.
    EXPECT_EQ(A[1].hash, TCSSClassRec::FromText(QStringLiteral("second")).hash);
    EXPECT_TRUE(D.Node(QStringLiteral("a")).HasClass(QStringLiteral("first")));
    // The given name is compared with the lower-case form as it stands, so callers have to pass
    // lower case to get a match.
    EXPECT_FALSE(D.Node(QStringLiteral("a")).HasClass(QStringLiteral("First")));

    TStyledHTMLNode& B = D.Node(QStringLiteral("b"));
    EXPECT_EQ(B.ClassHashes().size(), 2u);
    EXPECT_TRUE(B.Flags.Has(efMultiClass));
}

TEST_F(CssSelfStyle, AddAndRemoveClass)
{
    TStyledHTMLNode N(QStringLiteral("p"));
    N.AddClass(QStringLiteral("big"));
    N.AddClass(QStringLiteral("Red"));
    // A class that is already present is not added again, so two records remain from three calls.
    N.AddClass(QStringLiteral("big"));
    EXPECT_EQ(N.StyleClass().trimmed(), u"big Red");
    EXPECT_EQ(N.ClassHashes().size(), 2u);
    // Unlike HasClass, removal ignores case: RED takes out the class written as Red.
    N.RemoveClass(QStringLiteral("RED"));
    EXPECT_EQ(N.StyleClass(), u"big");
    EXPECT_EQ(N.ClassHashes().size(), 1u);
    // The flag marks more than one class and must be cleared when the second last removal leaves a
    // single one.
    EXPECT_FALSE(N.Flags.Has(efMultiClass));
}

// ---------------------------------------------------------------------------
// Presentational attributes

struct THintCase
{
    // The markup has to contain an element with id a, because the test looks that node up.
    const char* Html;
    const char* Expected;  // in the node's hint declarations; empty: none
};

class CssSelfStyleHints : public TStartedTest<::testing::TestWithParam<THintCase>>
{};

TEST_P(CssSelfStyleHints, AttributeBecomesHint)
{
    TDoc D(QString::fromUtf8(GetParam().Html));
    const QString Hints = D.Node(QStringLiteral("a")).HintSelfStyle();
    const QString Expected = QString::fromUtf8(GetParam().Expected);
    // Every string contains the empty string, so the cases that expect no hint need a check of
    // their own.
    if (Expected.isEmpty())
        EXPECT_TRUE(Hints.isEmpty()) << Hints.toStdString();
    else
        EXPECT_TRUE(Hints.contains(Expected)) << Hints.toStdString();
}

// The element matters as well as the attribute: align gives a hint on div but none on table, and
// leftmargin counts on body but not on div. Keywords are lower-cased, bare numbers get px, and an
// unknown valign value gives no declaration.
INSTANTIATE_TEST_SUITE_P(CssSelfStyle, CssSelfStyleHints,
                         ::testing::Values(THintCase{"<div id=a align=Center></div>", "text-align:xcenter;"},
                                           THintCase{"<div id=a align=right></div>", "text-align:right;"},
                                           THintCase{"<table id=a align=center></table>", ""},
                                           THintCase{"<div id=a bgcolor=#ff0000></div>", "background-color:#ff0000;"},
                                           THintCase{"<div id=a background=x.png></div>",
                                                     "background-image:url(\"x.png\");"},
                                           THintCase{"<div id=a dir=RTL></div>", "direction:rtl;"},
                                           THintCase{"<div id=a valign=Text-Top></div>", "vertical-align:text-top;"},
                                           THintCase{"<div id=a valign=sideways></div>", ""},
                                           THintCase{"<body id=a marginwidth=4></body>", "margin-right:4px;"},
                                           THintCase{"<body id=a leftmargin=3></body>", "margin-left:3px;"},
                                           THintCase{"<div id=a leftmargin=3></div>", ""},
                                           THintCase{"<div id=a nowrap></div>", "white-space:nowrap;"},
                                           THintCase{"<textarea id=a wrap=soft></textarea>", "white-space:pre-wrap;"},
                                           THintCase{"<font id=a face=\"Times New Roman, serif\"></font>",
                                                     "font-family:'Times New Roman', serif;"}));

TEST_F(CssSelfStyle, FontSizeAttributeUsesTheLegacyScale)
{
    TDoc D(QStringLiteral("<font id=a size=5></font><p id=b size=5></p>"));
    const QString Keyword = LegacyFontSizeKeyword(u"5");
    // With an empty keyword the search below would look for "font-size:" alone and accept any
    // size, so the case stops here instead.
    ASSERT_FALSE(Keyword.isEmpty());
    EXPECT_TRUE(D.Node(QStringLiteral("a")).HintSelfStyle().contains(QStringLiteral("font-size:") + Keyword));
    // The same size attribute on a paragraph gives no hint.
    EXPECT_TRUE(D.Node(QStringLiteral("b")).HintSelfStyle().isEmpty());
}

TEST_F(CssSelfStyle, ColourTagBecomesSpan)
{
    // The part of the tag name after the colon becomes the color value. It is stored with the
    // declarations added by code, not with the hints.
    TDoc D(QStringLiteral("<p><c:red id=a>warm</c:red></p>"));
    TStyledHTMLNode& A = D.Node(QStringLiteral("a"));
    EXPECT_EQ(A.Tag(), u"span");
    EXPECT_TRUE(A.VirtualSelfStyle().contains(QStringLiteral("color:red;"))) << A.VirtualSelfStyle().toStdString();
}

TEST_F(CssSelfStyle, SetAttributeReadsTheHint)
{
    TStyledHTMLNode N(QStringLiteral("div"));
    // The sheet is built first, so the attribute arrives on a node that has already been
    // processed.
    N.BuildSelfStyleSheet();
    EXPECT_TRUE(N.SetAttribute(QStringLiteral("bgcolor"), QStringLiteral("blue")));
    EXPECT_TRUE(N.HintSelfStyle().contains(QStringLiteral("background-color:blue;")));
    EXPECT_TRUE(N.VirtualSelfStyle().isEmpty());
    // Setting the attribute again must replace its earlier hint instead of adding a second one.
    N.SetAttribute(QStringLiteral("bgcolor"), QStringLiteral("green"));
    EXPECT_EQ(Occurrences(N.HintSelfStyle(), QStringLiteral("background-color")), 1);
}

struct TFaceCase
{
    const char* Value;
    const char* Family;
};

class CssSelfStyleFaces : public TStartedTest<::testing::TestWithParam<TFaceCase>>
{};

TEST_P(CssSelfStyleFaces, FaceListConversion)
{
    EXPECT_EQ(FaceAttrToFontFamily(QString::fromUtf8(GetParam().Value)), QString::fromUtf8(GetParam().Family));
}

// Ordinary names are put in single quotes, generic ones are lower-cased and left bare. A blank
// item between two commas is dropped, as in the Segoe UI case, and a name with an apostrophe gets
// double quotes so that the apostrophe does not end the string.
INSTANTIATE_TEST_SUITE_P(CssSelfStyle, CssSelfStyleFaces,
                         ::testing::Values(TFaceCase{"Times New Roman, serif", "'Times New Roman', serif"},
                                           TFaceCase{"'Arial'", "''Arial''"}, TFaceCase{" MonoSpace ", "monospace"},
                                           TFaceCase{"Verdana", "'Verdana'"},
                                           TFaceCase{"\"Segoe UI\" , , SANS-SERIF", "'Segoe UI', sans-serif"},
                                           TFaceCase{"O'Neil, cursive", "\"O'Neil\", cursive"},
                                           TFaceCase{" , ", "' , '"}));

// ---------------------------------------------------------------------------
// Tag repairs

TEST_F(CssSelfStyle, NestedBodyAndHtmlAreRenamed)
{
    TStyledHTMLNode Root;
    Root.Parse(QStringLiteral("<html><body><div><html><body>x</body></html></div></body></html>"));
    // The inner html and body elements are found under new names, so a search for body can reach
    // only the outer one.
    const THtNode* Inner = Root.FindNode(u"xhtml");
    ASSERT_TRUE(Inner);
    EXPECT_TRUE(Inner->FindNode(u"xbody"));
    // The outer pair must keep its names and its nesting.
    EXPECT_EQ(Root.FindNode(u"body")->Parent()->Tag(), u"html");
}

// ---------------------------------------------------------------------------
// Counters

struct TCounterCase
{
    TListStyleType Type;
    qint32 Value;
    const char* Text;
};

class CssSelfStyleCounters : public TStartedTest<::testing::TestWithParam<TCounterCase>>
{};

TEST_P(CssSelfStyleCounters, CounterText)
{
    // The conversion needs only a type and a number, so it is called without a node.
    EXPECT_EQ(TStyledHTMLNode::CounterText(GetParam().Type, GetParam().Value), QString::fromUtf8(GetParam().Text));
}

// Roman numerals cover 1 to 3999: 0 gives an empty text and 4000 falls back to decimal. Letters
// count in base 26 without a zero digit: 52 is 1 * 26 + 26, so "az", and 702 is 26 * 26 + 26, so
// "ZZ", after which 703 needs a third letter. Zero and negative numbers stay decimal for letters.
INSTANTIATE_TEST_SUITE_P(
    CssSelfStyle, CssSelfStyleCounters,
    ::testing::Values(TCounterCase{lstUpperRoman, 1994, "MCMXCIV"}, TCounterCase{lstUpperRoman, 0, ""},
                      TCounterCase{lstLowerRoman, 7, "vii"}, TCounterCase{lstUpperRoman, 3999, "MMMCMXCIX"},
                      TCounterCase{lstUpperRoman, 4000, "4000"},
                      TCounterCase{lstUpperRoman, std::numeric_limits<qint32>::max(), "2147483647"},
                      TCounterCase{lstLowerAlpha, 1, "a"}, TCounterCase{lstLowerAlpha, 26, "z"},
                      TCounterCase{lstLowerAlpha, 27, "aa"}, TCounterCase{lstLowerLatin, 52, "az"},
                      TCounterCase{lstLowerAlpha, 53, "ba"}, TCounterCase{lstUpperAlpha, 702, "ZZ"},
                      TCounterCase{lstUpperLatin, 703, "AAA"},
                      TCounterCase{lstLowerAlpha, std::numeric_limits<qint32>::max(), "fxshrxw"},
                      TCounterCase{lstLowerAlpha, 0, "0"}, TCounterCase{lstUpperAlpha, -3, "-3"},
                      TCounterCase{lstDecimal, -12, "-12"}, TCounterCase{lstDisc, 5, "5"}));

TEST_F(CssSelfStyle, IncrementCounterPrefersThePrecedingSibling)
{
    TDoc D(QStringLiteral("<div id=p><h1 id=s></h1><h2 id=n></h2></div>"));
    TStyledHTMLNode& P = D.Node(QStringLiteral("p"));
    TStyledHTMLNode& S = D.Node(QStringLiteral("s"));
    // Both the parent and the sibling before n hold the counter. The sibling's must go from 3 to 4
    // while the parent's stays at 10.
    P.SetCounter(QStringLiteral("c"), 10);
    S.SetCounter(QStringLiteral("c"), 3);
    EXPECT_TRUE(S.Flags.Has(efHasCounters));
    EXPECT_FALSE(D.Node(QStringLiteral("n")).Flags.Has(efHasCounters));
    D.Node(QStringLiteral("n")).IncrementCounter(QStringLiteral("c"));
    EXPECT_EQ(S.Counters[0].Value, 4);
    EXPECT_EQ(P.Counters[0].Value, 10);
    // Incrementing a counter that exists nowhere does not create one on the node.
    D.Node(QStringLiteral("n")).IncrementCounter(QStringLiteral("missing"));
    EXPECT_TRUE(D.Node(QStringLiteral("n")).Counters.empty());
}

TEST_F(CssSelfStyle, IncrementCounterSeesCountersMadeAfterAnEarlierSearch)
{
    TDoc D(QStringLiteral("<div id=p><h1 id=a></h1><h2></h2><h3 id=n></h3></div>"));
    TStyledHTMLNode& P = D.Node(QStringLiteral("p"));
    TStyledHTMLNode& A = D.Node(QStringLiteral("a"));
    TStyledHTMLNode& N = D.Node(QStringLiteral("n"));
    P.SetCounter(QStringLiteral("c"), 10);
    // No sibling has the counter yet, so the search goes on to the parent and raises 10 to 11.
    N.IncrementCounter(QStringLiteral("c"));
    EXPECT_EQ(P.Counters[0].Value, 11);
    // The siblings before n were searched once; a counter made on one of
    // them afterwards must still be found first.
    A.SetCounter(QStringLiteral("c"), 0);
    N.IncrementCounter(QStringLiteral("c"));
    EXPECT_EQ(A.Counters[0].Value, 1);
    EXPECT_EQ(P.Counters[0].Value, 11);
    // So must the parent's once that sibling leaves the tree.
    P.DeleteChild(&A);
    N.IncrementCounter(QStringLiteral("c"));
    // The count continues from the parent's own 11; the value held by the removed sibling plays no
    // part.
    EXPECT_EQ(P.Counters[0].Value, 12);
}

TEST_F(CssSelfStyle, HugeCounterDoesNotOverflow)
{
    TStyledHTMLNode N(QStringLiteral("p"));
    // Adding 1 to the largest qint32 would be signed overflow, which is undefined in C++, so the
    // counter has to stay at its maximum.
    N.SetCounter(QStringLiteral("c"), std::numeric_limits<qint32>::max());
    N.IncrementCounter(QStringLiteral("c"));
    EXPECT_EQ(N.Counters[0].Value, std::numeric_limits<qint32>::max());
}

// ---------------------------------------------------------------------------
// Queries and the debug dump

TEST_F(CssSelfStyle, QueryFirstOnlyFindsTheNestedParagraph)
{
    TDoc D(QStringLiteral("<div id=d><p id=p1></p></div><p id=p2></p><span id=s class=x></span>"));
    D.CreateStyles();
    // Nodes are visited in document order, depth first, so p1 inside the div comes before the
    // later top-level p2.
    EXPECT_EQ(Ids(D.Root.GetJQueryList(QStringLiteral("p"), true)), QStringList{QStringLiteral("p1")});
    EXPECT_EQ(Ids(D.Root.GetJQueryList(QStringLiteral("p"), false)),
              (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    // The result follows document order, not the order of the selector list: p1 matches the second
    // selector but is listed first.
    EXPECT_EQ(Ids(D.Root.GetJQueryList(QStringLiteral(".x, div > p"), false)),
              (QStringList{QStringLiteral("p1"), QStringLiteral("s")}));
    // A selector that cannot be parsed gives an empty list, not a null pointer.
    EXPECT_EQ(D.Root.GetJQueryList(QStringLiteral("{"), false)->Count(), 0);
    // A query looks only at what lies below its starting node, so the div does not find itself.
    EXPECT_EQ(D.Node(QStringLiteral("d")).GetJQueryList(QStringLiteral("div"), false)->Count(), 0);
    const IHtNodeListPtr I = D.Root.JQuery(QStringLiteral("#p2"), false);
    ASSERT_TRUE(I);
    EXPECT_EQ(I->GetCount(), 1);
}

TEST_F(CssSelfStyle, QueryListsSkipNodesWithoutStyle)
{
    // CreateStyles is left out on purpose: the paragraph exists, but a list query passes over
    // nodes that have no computed style.
    TDoc D(QStringLiteral("<p id=p1></p>"));
    EXPECT_EQ(D.Root.GetJQueryList(QStringLiteral("p"), false)->Count(), 0);
}

TEST_F(CssSelfStyle, QueryProcedureStopsTheWalk)
{
    TDoc D(QStringLiteral("<p id=p1></p><p id=p2></p><p id=p3></p>"));
    QStringList Seen;
    // The callback form also reaches nodes without a computed style, as none were created here.
    D.Root.JQuery(QStringLiteral("p"), [&](THtNode* N, bool& ContinueFlag) {
        Seen << N->GetAttribute(u"id");
        // The flag stays true after the first paragraph and becomes false after the second, since
        // 2 < 2 does not hold, so p3 is never visited.
        ContinueFlag = Seen.size() < 2;
    });
    EXPECT_EQ(Seen, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
}

TEST_F(CssSelfStyle, DebugPrintEscapesContent)
{
    // Parsing turns the entities into real angle brackets, so the dump has to escape the text
    // again when writing it.
    TDoc D(QStringLiteral("<div id=a class=\"k\">&lt;script&gt;x</div>"));
    TStyledHTMLNode& A = D.Node(QStringLiteral("a"));
    // Fractions are rounded to the nearest whole number in the dump: 1.4 is shown as 1 and 2.6 as
    // 3.
    A.OuterRect = {1.4f, 2.6f, 10, 20};
    QStringList L;
    A.DebugPrint(QStringLiteral(" "), L);
    // One line is expected for the div and one for its text, indented by two more spaces. The case
    // stops if the count differs, because both entries are indexed below.
    ASSERT_EQ(L.size(), 2);
    EXPECT_EQ(L[0], u"&nbsp;<b>div</b>.k#a<span color=\"green\"></span> [0, 0] (1, 3, 10, 20)<br>");
    EXPECT_TRUE(L[1].startsWith(u"&nbsp;&nbsp;&nbsp;<b></b>"));
    EXPECT_TRUE(L[1].contains(u"&lt;script&gt;x")) << L[1].toStdString();
    EXPECT_FALSE(L[1].contains(u"<script>"));
}
