/*
 * Checks which declarations rule matching collects for an element, and in what order, by parsing
 * small documents and sheets and comparing the weight list with expected text. Most tests go
 * through TMatchDoc, which holds one tree and one sheet and looks elements up by id; others fill a
 * weight list directly, to combine several sheets, read keys or pass a pseudo-element. The last
 * three build very deep or very wide trees node by node and put a time limit on the lookups. The
 * fixture registers the CSS properties once, before the first sheet is parsed.
 */
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_map.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

// A parsed document and an author sheet.
struct TMatchDoc
{
    TMatchDoc(const QString& Html, const QString& Css)
    {
        Root.Parse(Html);
        Sheet.Parse(Css);
    }

    TStyledHTMLNode& Node(const QString& Id)
    {
        auto* N = dynamic_cast<TStyledHTMLNode*>(Root.FindNodebyAttr(u"", u"id", Id));
        EXPECT_TRUE(N) << Id.toStdString();
        return *N;
    }

    // The declarations collected for the element, in weight-list order.
    QStringList Collected(const QString& Id, TCSSPseudo Pseudo = {})
    {
        // A new list for every call, so one lookup can't add to the next. Only the Main rules are
        // searched; ::before rules are kept in Sheet.Before and need a direct call.
        TCSSWeightList WL;
        GetElementSelectors(Sheet.Main.get(), Node(Id), WL, Pseudo);
        return Texts(WL);
    }

    static QStringList Texts(const TCSSWeightList& WL)
    {
        QStringList L;
        for (int i = 0; i < WL.Count(); ++i)
            L << WL.Value(i)->AsString();
        return L;
    }

    TStyledHTMLNode Root;
    TCSSStyleSheet Sheet;
};

class CssMatching : public testing::Test
{
public:
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

struct TMatchCase
{
    const char* Name;
    const char* Html;
    const char* Css;
    // Either id list may be empty: SkipEmptyParts then yields no ids and the loop over it does
    // nothing.
    const char* Matching;  // ids that get the rule, space-separated
    const char* Missing;   // ids that do not
};

// Each sheet must hold a single rule setting color to red, since the loop compares with that one
// text. In NextSibling the text between p1 and p2 does not break adjacency, while p3 comes right
// after the ul and misses. In BacktrackAfterChild the walk up from t passes the span, then takes
// the inner div, whose parent has class x.
const TMatchCase MatchTable[] = {
    {"IdThenClass", "<div id=a><p class=b id=in></p></div><p class=b id=out></p>", "#a .b {color: red}", "in", "out a"},
    {"NotAlone", "<p id=plain></p><p class=x id=x></p><div id=d></div>", ":not(.x) {color: red}", "plain d", "x"},
    {"NextSibling", "<div><p id=p1></p>text<p id=p2></p><ul id=u></ul><p id=p3></p></div>", "p + p {color: red}", "p2",
     "p1 p3"},
    {"FollowingSibling", "<div><ul id=u0></ul><p id=p1></p><span></span><ul id=u1></ul><ul id=u2></ul></div>",
     "p ~ ul {color: red}", "u1 u2", "u0"},
    {"Descendant", "<div><section><p id=deep></p></section><p id=near></p></div><p id=top></p>", "div p {color: red}",
     "deep near", "top"},
    {"Child", "<div><section><p id=deep></p></section><p id=near></p></div>", "div > p {color: red}", "near", "deep"},
    {"BacktrackAfterChild", "<div class=x><div><span><b id=t></b></span></div></div>", ".x > div b {color: red}", "t",
     ""},
    {"NotWithCombinator", "<div class=x><p id=in></p></div><p id=out></p>", "p:not(.x p) {color: red}", "out", "in"},
    {"PseudoElementAloneNeverReached", "<p id=p></p>", "::before {color: red}", "", "p"},
};

TEST_F(CssMatching, RuleReachesExactlyTheMatchingElements)
{
    for (const TMatchCase& C : MatchTable) {
        SCOPED_TRACE(C.Name);
        TMatchDoc Doc(QString::fromUtf8(C.Html), QString::fromUtf8(C.Css));
        // Comparing the whole list also catches a declaration collected twice.
        for (const QString& Id : QString::fromUtf8(C.Matching).split(u' ', Qt::SkipEmptyParts))
            EXPECT_EQ(Doc.Collected(Id), QStringList{"color:red;"}) << C.Name << " " << Id.toStdString();
        for (const QString& Id : QString::fromUtf8(C.Missing).split(u' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(Doc.Collected(Id).isEmpty()) << C.Name << " " << Id.toStdString();
    }
}

TEST_F(CssMatching, EqualKeysKeepRuleOrder)
{
    // Both rules have the same specificity, so only their place in the sheet can order them.
    TMatchDoc Doc("<p id=p></p>", "p {color: red} p {color: blue}");
    EXPECT_EQ(Doc.Collected("p"), (QStringList{"color:red;", "color:blue;"}));
}

TEST_F(CssMatching, HigherSpecificitySortsLater)
{
    // The sheet lists the rules from highest to lowest specificity, so plain source order would
    // give the reverse of the expected list.
    TMatchDoc Doc("<p id=p class=c></p>", "#p {color: green} .c {color: blue} p {color: red}");
    EXPECT_EQ(Doc.Collected("p"), (QStringList{"color:red;", "color:blue;", "color:green;"}));
}

TEST_F(CssMatching, RuleReachedThroughTwoClassesAddsOnce)
{
    // The element carries both classes, so the one declaration can be reached by two selectors of
    // equal weight. The list drops a repeat of the same declaration under the same key.
    TMatchDoc Doc("<p id=p class='a b'></p>", ".a, .b {color: red}");
    EXPECT_EQ(Doc.Collected("p"), QStringList{"color:red;"});
}

TEST_F(CssMatching, HoverRuleOnlyWhileHovered)
{
    TMatchDoc Doc("<p id=p></p>", ":hover {color: red}");
    EXPECT_TRUE(Doc.Collected("p").isEmpty());
    TStyledHTMLNode& P = Doc.Node("p");
    // The style has to exist before the hover state can be set through BaseStyle().
    P.CreateStyle();
    P.BaseStyle()->CurrentPC += pcHover;
    EXPECT_EQ(Doc.Collected("p"), QStringList{"color:red;"});
}

TEST_F(CssMatching, BeforeFamilyNeedsThePseudoElement)
{
    TMatchDoc Doc("<p id=p></p>", "p::before {color: red}");
    TCSSWeightList WL;
    GetElementSelectors(Doc.Sheet.Before.get(), Doc.Node("p"), WL, {pcBefore});
    EXPECT_EQ(TMatchDoc::Texts(WL), QStringList{"color:red;"});
    TCSSPseudo Families;
    // Reports which pseudo-element families have a rule for the element; the exact comparison
    // means no other family may be reported.
    GetElementPseudoClasses(Doc.Sheet, Doc.Node("p"), Families);
    EXPECT_EQ(Families, TCSSPseudo{pcBefore});
}

TEST_F(CssMatching, ExcludedMediaAddsNothing)
{
    TMatchDoc Doc("<p id=p></p>", "@media print { p {color: red} }");
    Doc.Sheet.TestMediaSets(TCSSMedia(), 800, 800, 600, 600);
    EXPECT_TRUE(Doc.Collected("p").isEmpty());
}

TEST_F(CssMatching, ImportantKeys)
{
    // Supplies only the element; its own sheet is empty, so every entry comes from the three
    // sheets below. The margin shorthand arrives as four declarations, all with key ff000001
    // although the universal selector has no specificity.
    TMatchDoc Doc("<p id=p></p>", "");
    TCSSStyleSheet UA;
    UA.SelectorCounter = CSSOrderUserAgent;
    UA.Parse("p {color: red !important}", CSSWeightUserAgent);
    TCSSStyleSheet Author;
    Author.Parse("* {margin: 0 !important}", 0);
    TCSSStyleSheet Attribute;
    Attribute.ParseValues("color: blue; width: 5px !important", CSSWeightStyleAttribute);

    TCSSWeightList WL;
    GetElementSelectors(UA.Main.get(), Doc.Node("p"), WL);
    GetElementSelectors(Author.Main.get(), Doc.Node("p"), WL);
    // Takes no element: the style attribute's declarations have no selector to match.
    GetAllSelectors(Attribute, WL);
    QStringList Entries;
    for (int i = 0; i < WL.Count(); ++i)
        Entries << QStringLiteral("%1 %2").arg(WL.Key(i), 0, 16).arg(WL.Value(i)->AsString());
    // The style attribute's normal declaration shares the lowest important
    // key with important user-agent ones and follows them by order.
    EXPECT_EQ(Entries,
              (QStringList{"ff000000 color:red!important;", "ff000000 color:blue;", "ff000001 margin-top:0!important;",
                           "ff000001 margin-right:0!important;", "ff000001 margin-bottom:0!important;",
                           "ff000001 margin-left:0!important;", "ffffffff width:5px!important;"}));
}

TEST_F(CssMatching, WeightListInsertsAfterEqualKeyAndOrder)
{
    TCSSWeightList WL;
    // The list is compared by address, so the values can stay empty.
    TCSSValue A, B, C, D;
    // Key decides first, then order, then time of insertion. B goes to the front because key 1 is
    // below 5, despite its order 9; C with order 1 goes before A; D ties with A on both and lands
    // after it.
    WL.AddWeighted(5, 2, &A);
    WL.AddWeighted(1, 9, &B);
    WL.AddWeighted(5, 1, &C);
    WL.AddWeighted(5, 2, &D);
    WL.AddWeighted(5, 7, &A);  // same key, same declaration: ignored
    // A is accepted again because the key differs. The key must compare as unsigned: read as a
    // signed number it would be -1 and sort first.
    WL.AddWeighted(0xFFFFFFFF, 0, &A);
    const std::vector<TCSSValue*> Expected{&B, &C, &A, &D, &A};
    ASSERT_EQ(WL.Count(), int(Expected.size()));
    for (int i = 0; i < WL.Count(); ++i)
        EXPECT_EQ(WL.Value(i), Expected[size_t(i)]) << i;
    EXPECT_EQ(WL.Key(4), 0xFFFFFFFFu);
}

TEST_F(CssMatching, AnimationStepDeclarations)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse("@keyframes k { from {color: red} 50% {color: lime; width: 5px} to {color: blue} }");
    TCSSWeightList WL;
    // The step is a zero-based index, so 1 is the 50% block. Index 3 is past the three steps and,
    // like an unknown name, gives false.
    EXPECT_TRUE(GetAnimationSelectors(Sheet, "k", 1, WL));
    EXPECT_EQ(TMatchDoc::Texts(WL), (QStringList{"color:lime;", "width:5px;"}));
    EXPECT_EQ(WL.Key(0), CSSKeyImportant);
    EXPECT_FALSE(GetAnimationSelectors(Sheet, "k", 3, WL));
    EXPECT_FALSE(GetAnimationSelectors(Sheet, "none", 0, WL));
}

// A chain of Depth nested elements of Tag, the innermost first in the answer.
std::vector<TStyledHTMLNode*> DeepChain(TStyledHTMLNode& Root, int Depth, const QString& Tag)
{
    std::vector<TStyledHTMLNode*> Chain;
    THtNode* Parent = &Root;
    for (int i = 0; i < Depth; ++i) {
        auto* N = static_cast<TStyledHTMLNode*>(Parent->AddChild(TStyledHTMLNode::StaticClass()));
        N->SetTag(Tag);
        Chain.push_back(N);
        Parent = N;
    }
    // Built from the outside in, so after the reversal front() is the deepest element.
    std::reverse(Chain.begin(), Chain.end());
    return Chain;
}

TEST_F(CssMatching, DeepTreeAndLongChainsStayBounded)
{
    TStyledHTMLNode Root;
    const std::vector<TStyledHTMLNode*> Chain = DeepChain(Root, 10000, "div");
    // No element is a span, so this chain of 200 div compounds can never match, however many
    // ancestors are tried.
    QString Long = "span";
    for (int i = 0; i < 200; ++i)
        Long += " div";
    TCSSStyleSheet Sheet;
    Sheet.Parse(Long + " {color: red} div > div div > div div {color: blue} div div {color: green}");
    QElapsedTimer Timer;
    Timer.start();
    // Samples 104 elements at different depths; the time limit covers them all together.
    for (size_t i = 0; i < Chain.size(); i += 97) {
        TCSSWeightList WL;
        GetElementSelectors(Sheet.Main.get(), *Chain[i], WL);
    }
    TCSSWeightList Innermost;
    GetElementSelectors(Sheet.Main.get(), *Chain.front(), Innermost);
    // Green comes first although its rule is last in the sheet: two type selectors weigh less than
    // five.
    EXPECT_EQ(TMatchDoc::Texts(Innermost), (QStringList{"color:green;", "color:blue;"}));
    EXPECT_LT(Timer.elapsed(), 20000);
}

TEST_F(CssMatching, ChildCombinatorsUnderDeepDescendantsAreMemoised)
{
    // Every ancestor is a candidate left of each descendant combinator; the
    // failed pairs are remembered, so one test stays far below the cap.
    TStyledHTMLNode Root;
    const std::vector<TStyledHTMLNode*> Chain = DeepChain(Root, 3000, "div");
    TCSSStyleSheet Sheet;
    // The tree has neither span nor html elements, so both rules can fail only at their leftmost
    // compound.
    Sheet.Parse("span > div div > div div > div div {color: red} html > div div > div div {color: blue}");
    TCSSWeightList WL;
    QElapsedTimer Timer;
    Timer.start();
    GetElementSelectors(Sheet.Main.get(), *Chain.front(), WL);
    EXPECT_TRUE(WL.Count() == 0);
    EXPECT_LT(Timer.elapsed(), 5000);
}

TEST_F(CssMatching, LongSiblingRunsStayBounded)
{
    TStyledHTMLNode Root;
    THtNode* Body = Root.AddChild(TStyledHTMLNode::StaticClass());
    Body->SetTag("body");
    THtNode* Last = nullptr;
    for (int i = 0; i < 10000; ++i) {
        Last = Body->AddChild(TStyledHTMLNode::StaticClass());
        // 9999 p elements followed by one span, all children of body.
        Last->SetTag(i < 9999 ? "p" : "span");
    }
    TCSSStyleSheet Sheet;
    // Without an x element the first rule has to fail. The second holds: the span directly follows
    // a p that has other p elements before it.
    Sheet.Parse("x ~ p ~ p ~ p ~ span {color: red} p ~ p + span {color: blue}");
    QElapsedTimer Timer;
    Timer.start();
    TCSSWeightList WL;
    GetElementSelectors(Sheet.Main.get(), *static_cast<TStyledHTMLNode*>(Last), WL);
    EXPECT_EQ(TMatchDoc::Texts(WL), QStringList{"color:blue;"});
    EXPECT_LT(Timer.elapsed(), 5000);
}

}  // namespace
