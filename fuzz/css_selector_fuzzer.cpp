// Selector text from documents: every rule prelude of the input read through
// the style-sheet parser (the user-agent reading when the input starts with
// "!"), each selector's specificity and text form, the text form read back,
// and the compound tests of its whole chain and :not arguments against a
// small element tree.

#include "fuzz_support.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/styled_node.h"

#include <memory>
#include <vector>

namespace {

// Checks that two matching routines agree: TestChain walks each parsed selector's chain and traps
// when Test and TestGeneral differ for a node and pseudo state. The nodes come from one static
// tree, built on the first input and only read afterwards. Each selector is also written out and
// parsed again, but that second result is not compared, so it only exercises the writer and
// parser.
class TFuzzNode : public TStyledHTMLNode
{
public:
    TFuzzNode(const QString& ATag, bool AQuirks) : TStyledHTMLNode(ATag), FQuirks(AQuirks) {}
    bool IsQuirksMode() const override { return FQuirks; }
    void AddClassRec(const QString& Name) { FClassHashes.push_back(TCSSClassRec::FromText(Name)); }

private:
    bool FQuirks;
};

// ul > (li.a#x[lang=en-GB], text, li.A.b[type=TEXT][disabled], svg > rect[type=text])
struct TTree
{
    TTree()
    {
        Root.SetAttr(QStringLiteral("id"), QStringLiteral("root"));
        TFuzzNode* First = Add(Root, QStringLiteral("li"), false);
        First->AddClassRec(QStringLiteral("a"));
        First->SetAttr(QStringLiteral("id"), QStringLiteral("x"));
        First->SetAttr(QStringLiteral("lang"), QStringLiteral("en-GB"));
        // This plain node separates the two li elements and is not entered in Nodes, so it is a
        // sibling but never a test subject.
        auto Text = std::make_unique<THtmlNode>();
        Root.AddNode(Text.release());
        // The only quirks node; its upper-case class and type value let letter case make a
        // difference to matching.
        TFuzzNode* Second = Add(Root, QStringLiteral("li"), true);
        Second->AddClassRec(QStringLiteral("A"));
        Second->AddClassRec(QStringLiteral("b"));
        Second->SetAttr(QStringLiteral("type"), QStringLiteral("TEXT"));
        Second->SetAttr(QStringLiteral("disabled"), QString());
        TFuzzNode* Svg = Add(Root, QStringLiteral("svg"), false);
        Add(*Svg, QStringLiteral("rect"), false)->SetAttr(QStringLiteral("type"), QStringLiteral("text"));
    }

    // The raw pointer is taken before release() hands the child to the parent, so it can still be
    // linked, listed and returned.
    TFuzzNode* Add(TFuzzNode& Parent, const QString& Tag, bool Quirks)
    {
        auto Child = std::make_unique<TFuzzNode>(Tag, Quirks);
        TFuzzNode* P = Child.get();
        Parent.AddNode(Child.release());
        P->SetParent(&Parent);
        Nodes.push_back(P);
        return P;
    }

    TFuzzNode Root{QStringLiteral("ul"), false};
    // Must stay declared after Root, whose address it takes. The constructor body then appends
    // four elements, making five.
    std::vector<const TFuzzNode*> Nodes{&Root};
};

void TestChain(const TCSSSelector& Subject, const TTree& Tree)
{
    // No state, two states together, and every bit set.
    const std::vector<TCSSPseudo> States = {{}, {pcHover, pcBefore}, TCSSPseudo::FromBits(0xFFFFFFFF)};
    // A chain of two compounds gives 2 x 5 nodes x 3 states = 30 comparisons.
    for (const TCSSSelector* S = &Subject; S; S = S->Left())
        for (const TFuzzNode* Node : Tree.Nodes)
            for (const TCSSPseudo State : States) {
                if (S->Test(*Node, State) != S->TestGeneral(*Node, State))
                    __builtin_trap();
                // Arguments of :not are only run, without a comparison or a walk along their own
                // chains.
                for (const auto& Arg : S->NotSelectors)
                    Arg->Test(*Node, State);
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    static const bool Registered = (RegisterCSSProperties(), true);
    (void)Registered;
    static const TTree Tree;
    QString Text = fuzz::Text(Data, Size);
    const bool UserAgent = Text.startsWith(u'!');
    TCSSParser Parser(Text, true);
    // Set before the first ReadRule so that it governs the whole text; the leading "!" stays in
    // the text.
    Parser.UserAgent = UserAgent;
    while (Parser.ReadRule()) {
        for (const TCSSSelector* S : Parser.Section->Selectors) {
            S->Specificity();
            const QString Written = S->AsString();
            // The text form is only a prelude, so an empty block completes the rule: "ul > li"
            // becomes "ul > li{}".
            TCSSParser Again(Written + QStringLiteral("{}"), true);
            Again.UserAgent = UserAgent;
            Again.ReadRule();
            TestChain(*S, Tree);
        }
    }
    return 0;
}
