// The chain test with combinators against a plain reading of the selector
// rules: a tabled (memoised, never giving up) evaluation of "this compound
// and all left of it hold on this node", on trees deep enough for the
// matcher's failure memo and walk cut-offs to take part.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_map.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The reference: the selector rules read literally, each (compound, node)
// answer computed once.
class TReferenceMatcher
{
public:
    bool Matches(const TCSSSelector& X, const TStyledHTMLNode& N)
    {
        const auto Key = std::make_pair(&X, &N);
        if (const auto It = FKnown.find(Key); It != FKnown.end())
            return It->second;
        const bool Result = CompoundHolds(X, N) && (!X.Left() || LeftHolds(X, N));
        FKnown[Key] = Result;
        return Result;
    }

private:
    bool CompoundHolds(const TCSSSelector& X, const TStyledHTMLNode& N)
    {
        if (!X.Test(N, {}))
            return false;
        for (const auto& A : X.NotSelectors)
            if (A->Left() ? Matches(*A, N) : A->Test(N, {}))
                return false;
        return true;
    }

    static std::vector<const TStyledHTMLNode*> ElementsBefore(const TStyledHTMLNode& N)
    {
        std::vector<const TStyledHTMLNode*> Before;  // nearest first
        const THtNode* Parent = N.Parent();
        for (int i = N.NodeIndex() - 1; Parent && i >= 0; --i)
            if (const auto* S = dynamic_cast<const TStyledHTMLNode*>(Parent->GetNode(i)); S && !S->Tag().isEmpty())
                Before.push_back(S);
        return Before;
    }

    bool LeftHolds(const TCSSSelector& X, const TStyledHTMLNode& N)
    {
        const TCSSSelector& L = *X.Left();
        switch (X.Combinator) {
        case ccChild: return N.StyledParent() && Matches(L, *N.StyledParent());
        case ccDescendant:
            for (const TStyledHTMLNode* A = N.StyledParent(); A; A = A->StyledParent())
                if (Matches(L, *A))
                    return true;
            return false;
        case ccNextSibling: {
            const auto Before = ElementsBefore(N);
            return !Before.empty() && Matches(L, *Before.front());
        }
        default:
            for (const TStyledHTMLNode* S : ElementsBefore(N))
                if (Matches(L, *S))
                    return true;
            return false;
        }
    }

    std::map<std::pair<const TCSSSelector*, const TStyledHTMLNode*>, bool> FKnown;
};

void CollectElements(const THtNode& N, std::vector<const TStyledHTMLNode*>& Out)
{
    for (int i = 0; i < N.Count(); ++i) {
        const THtNode* C = N.GetNode(i);
        if (const auto* S = dynamic_cast<const TStyledHTMLNode*>(C); S && !S->Tag().isEmpty())
            Out.push_back(S);
        CollectElements(*C, Out);
    }
}

std::vector<const TCSSSelector*> SheetSelectors(const TCSSStyleSheet& Sheet)
{
    std::vector<const TCSSSelector*> All;
    for (const TCSSStyleMap* Map : {Sheet.Main->TagMap.get(), Sheet.Main->ClassMap.get()})
        for (const TCSSSelectors* Bucket : Map ? Map->Buckets() : std::vector<TCSSSelectors*>())
            for (const TCSSSelector* S : *Bucket)
                All.push_back(S);
    return All;
}

// Nested elements with a few tags and classes and runs of siblings, from a
// fixed pseudo-random sequence; Depth levels, Width siblings a level.
QString MixedTree(int Depth, int Width)
{
    static const char* const Tags[] = {"div", "p", "span", "section"};
    static const char* const Classes[] = {"a", "b", "c", "a b", "b c"};
    quint32 R = 12345;
    const auto Next = [&R] {
        R = R * 1103515245u + 12345u;
        return (R >> 16) & 0x7fff;
    };
    QString Html = "<body>";
    QStringList Close;
    for (int Level = 0; Level < Depth; ++Level) {
        for (int k = 0; k < Width - 1; ++k) {
            const QString Tag = Tags[Next() % 4];
            Html += QStringLiteral("<%1 class='%2'></%1>").arg(Tag, Classes[Next() % 5]);
        }
        const QString Tag = Level % 7 == 3 ? QStringLiteral("section") : QString(Tags[Next() % 3]);
        Html += QStringLiteral("<%1 class='%2'>").arg(Tag, Classes[Next() % 5]);
        Close.prepend(QStringLiteral("</%1>").arg(Tag));
    }
    return Html + Close.join(QString()) + "</body>";
}

class CssSelectorChain : public testing::Test
{
public:
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

struct TChainCase
{
    const char* Name;
    int Depth;
    int Width;
    const char* Selectors;  // one rule each
};

const TChainCase ChainTable[] = {
    {"DescendantThenChild", 120, 3, "div .a > p, section div > .b span, .a .b > .c, div p > span"},
    {"SiblingsUnderDescendants", 100, 4, "div ~ p .a, .a ~ .b > span, section .c + .a, p + div ~ span .b"},
    {"ChildRunsUnderDescendants", 150, 2,
     "div > div .a > .b div > p, section > .a .b > .c > span, .a > .b .c > .a .b, body .a > div > span section"},
    {"Negations", 120, 3, ":not(.a) > .b, div :not(.c p) ~ span, section :not(div) .a > p, .b:not(span) .c"},
    {"UniversalsUnderDescendants", 150, 2,
     ".c > * .a > * .b > * .c > * .a > * .b > * .c > * .a > * span, div > * * > .b * > :not(.a) * > p div,"
     " section > * ~ * .a > * + * .b * ~ .c"},
    {"LongMixedChains", 200, 2,
     ".a .b > .c .a > .b .c .a > .b, div .b > p .a ~ span, section > div .a div > p .b span,"
     " .a ~ .b .c ~ .a .b ~ span, body > .a section .b > div .c span"},
};

TEST_F(CssSelectorChain, MixedCombinatorsAgreeWithTheRules)
{
    for (const TChainCase& C : ChainTable) {
        SCOPED_TRACE(C.Name);
        TStyledHTMLNode Root;
        Root.Parse(MixedTree(C.Depth, C.Width));
        TCSSStyleSheet Sheet;
        Sheet.Parse(QString::fromUtf8(C.Selectors).replace(QStringLiteral(","), QStringLiteral("{color:red} "))
                    + "{color:red}");
        std::vector<const TStyledHTMLNode*> Elements;
        CollectElements(Root, Elements);
        const std::vector<const TCSSSelector*> Selectors = SheetSelectors(Sheet);
        ASSERT_GE(Selectors.size(), 3u);
        ASSERT_GE(Elements.size(), size_t(C.Depth));
        TReferenceMatcher Reference;
        int Hits = 0;
        // Alone, and as the tests of one style pass sharing what they learn.
        for (const bool Shared : {false, true}) {
            std::optional<TSelectorMatchPass> Pass;
            if (Shared)
                Pass.emplace();
            for (const TCSSSelector* S : Selectors)
                for (const TStyledHTMLNode* E : Elements) {
                    const bool Expected = Reference.Matches(*S, *E);
                    Hits += Expected;
                    EXPECT_EQ(TestElement(*E, *S), Expected) << S->AsString().toStdString() << " shared " << Shared;
                }
        }
        EXPECT_GT(Hits, 0);
    }
}

// Compound I (0 the leftmost) of a chain of Count: the tag Pattern holds
// at I modulo its length, joined by " > " after compounds at odd positions.
QString PatternChain(const QString& Pattern, int Count)
{
    QString Chain;
    for (int i = 0; i < Count; ++i) {
        if (i > 0)
            Chain += i % 2 ? " > " : " ";
        Chain += Pattern[i % Pattern.size()] == u'd' ? "div" : "p";
    }
    return Chain;
}

// Root parsed as a body holding 300 nested elements, one letter of Letters
// a level (d div, p p) in turn; its elements in document order.
std::vector<const TStyledHTMLNode*> DeepTree(TStyledHTMLNode& Root, const QString& Letters)
{
    QString Html = "<body>";
    for (int i = 0; i < 300; ++i)
        Html += Letters[i % Letters.size()] == u'd' ? "<div>" : "<p>";
    Root.Parse(Html);
    std::vector<const TStyledHTMLNode*> Elements;
    CollectElements(Root, Elements);
    return Elements;
}

struct TDeepCase
{
    const char* Name;
    const char* Tree;     // one letter a level from the root: d div, p p
    const char* Pattern;  // of the chain, as PatternChain reads it
    int Compounds;
};

const TDeepCase DeepTable[] = {
    {"AllDivs", "d", "d", 250},
    {"SparseP", "ddddddp", "dddp", 200},
    {"EveryThirdP", "ddp", "ddp", 240},
    {"PairsOfP", "ddddpp", "ddpp", 120},
};

TEST_F(CssSelectorChain, LongChainsOnDeepTreesAnswer)
{
    // Hundreds of compounds joined by alternating child and descendant
    // combinators against a 300-deep tree: every ancestor is a candidate at
    // every descendant combinator.
    int Hits = 0;
    for (const TDeepCase& C : DeepTable) {
        SCOPED_TRACE(C.Name);
        TStyledHTMLNode Root;
        const std::vector<const TStyledHTMLNode*> Elements = DeepTree(Root, QString::fromUtf8(C.Tree));
        ASSERT_EQ(Elements.size(), 301u);
        TCSSStyleSheet Sheet;
        Sheet.Parse(PatternChain(QString::fromUtf8(C.Pattern), C.Compounds) + " {color: red}");
        const std::vector<const TCSSSelector*> Selectors = SheetSelectors(Sheet);
        ASSERT_EQ(Selectors.size(), 1u);
        TReferenceMatcher Reference;
        for (const bool Shared : {false, true}) {
            std::optional<TSelectorMatchPass> Pass;
            if (Shared)
                Pass.emplace();
            for (const TStyledHTMLNode* E : Elements) {
                const bool Expected = Reference.Matches(*Selectors[0], *E);
                Hits += Expected;
                EXPECT_EQ(TestElement(*E, *Selectors[0]), Expected)
                    << Elements.size() - 1 - (&E - Elements.data()) << " shared " << Shared;
            }
        }
    }
    EXPECT_GT(Hits, 0);
}

TEST_F(CssSelectorChain, ASharedPassForgetsWhatATreeEditChanges)
{
    // A long chain fails at the deepest element until one ancestor gets the
    // class the chain asks for; the pass must not answer from before the edit.
    TStyledHTMLNode Root;
    const std::vector<const TStyledHTMLNode*> Elements = DeepTree(Root, QStringLiteral("d"));
    ASSERT_EQ(Elements.size(), 301u);
    TCSSStyleSheet Sheet;
    Sheet.Parse(".k " + PatternChain(QStringLiteral("d"), 200) + " {color: red}");
    const std::vector<const TCSSSelector*> Selectors = SheetSelectors(Sheet);
    ASSERT_EQ(Selectors.size(), 1u);
    const TStyledHTMLNode& Deepest = *Elements.back();
    const TSelectorMatchPass Pass;
    EXPECT_FALSE(TestElement(Deepest, *Selectors[0]));
    const_cast<TStyledHTMLNode*>(Elements[1])->SetAttribute(QStringLiteral("class"), QStringLiteral("k"));
    EXPECT_TRUE(TestElement(Deepest, *Selectors[0]));
}

}  // namespace
