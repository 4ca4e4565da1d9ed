/*
 * Follows selectors from text to match result. Token lists go through BuildSelector, and the
 * resulting TCSSSelector is checked for its parts, specificity and written form before it is
 * tested against small trees of TTestNode. A selector is held by its rightmost compound, and
 * Left() leads from there towards the start of the text. Later tests read whole rules through
 * TCSSParser, where selectors also gain positions in the sheet and scope adjustments. The last
 * ones feed oversized and broken input, which has to end in a bounded result.
 */
#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_selector_reader.h"
#include "pressbench/css/css_test_tokens.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

// The tokens of a selector as the prelude reader collects them.
TCSSTokens SelectorTokens(const QString& Text)
{
    TCSSTokens Tokens;
    for (const TCSSToken& T : TokenizeAll(Text))
        if (T.CType != ctComment && T.CType != ctSlash)
            Tokens.append(T);
    // Only trailing spaces go; inner ones must stay because a space can be the descendant
    // combinator. Text made of spaces alone ends up as an empty list, which the loop condition
    // allows for.
    while (!Tokens.isEmpty() && Tokens.last().CType == ctSpace)
        Tokens.removeLast();
    return Tokens;
}

// The two results are independent. An unreadable attribute condition gives a selector with Invalid
// set, too many compounds give no selector with Invalid set, and an empty token list gives no
// selector with Invalid clear.
struct TSelectorRead
{
    std::unique_ptr<TCSSSelector> S;
    bool Invalid = false;
};

TSelectorRead ReadSelector(const QString& Text, bool UserAgent = false)
{
    TSelectorRead R;
    R.S = BuildSelector(SelectorTokens(Text), UserAgent, R.Invalid);
    return R;
}

// For selectors that are expected to read cleanly; others go through ReadSelector. The checks are
// EXPECT because ASSERT needs a function returning void, so after a failed read the caller still
// receives whatever was built, which may be null.
std::unique_ptr<TCSSSelector> Sel(const QString& Text)
{
    TSelectorRead R = ReadSelector(Text);
    EXPECT_FALSE(R.Invalid) << Text.toStdString();
    EXPECT_TRUE(R.S) << Text.toStdString();
    return std::move(R.S);
}

// Characters below 0x20 are put in angle brackets, so texts that differ only in control characters
// can be told apart in a failure message.
std::string Printable(const QString& S)
{
    QString Out;
    for (const QChar c : S)
        Out += c.unicode() < 0x20 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
    return Out.toStdString();
}

// An element with class records and a chosen quirks state.
class TTestNode : public TStyledHTMLNode
{
public:
    explicit TTestNode(const QString& ATag, bool AQuirks = false) : TStyledHTMLNode(ATag), FQuirks(AQuirks) {}

    bool IsQuirksMode() const override { return FQuirks; }
    void SetClasses(const QStringList& Names)
    {
        // The given names replace the earlier ones, so a second call does not add to the first.
        FClassHashes.clear();
        for (const QString& N : Names)
            FClassHashes.push_back(TCSSClassRec::FromText(N));
    }
    void SetValueless(const QString& Name)
    {
        // The attribute is stored with its own name as value and then flagged. A selector such as
        // [disabled=""] can therefore match only if the flag is honoured and the stored text
        // ignored. SetAttr has to come first, as Find looks up the entry it made.
        SetAttr(Name, Name);
        int Index = 0;
        Attributes()->Find(Name, Index);
        Attributes()->GetItem(Index)->Valueless = true;
    }

private:
    bool FQuirks;
};

// Appends a new element child to Parent and answers it.
TTestNode* AddElement(THtNode& Parent, const QString& Tag, bool Quirks = false)
{
    auto Child = std::make_unique<TTestNode>(Tag, Quirks);
    TTestNode* P = Child.get();
    // The unique_ptr gives up the node to Parent, and the pointer returned below does not own it.
    // It is usable only while the tree is alive, so Parent must outlive every use of it.
    Parent.AddNode(Child.release());
    P->SetParent(&Parent);
    return P;
}

// Adds a node that is not an element, which lets a test show that sibling positions count elements
// alone.
void AddText(THtNode& Parent)
{
    auto Text = std::make_unique<THtmlNode>();
    THtmlNode* P = Text.get();
    Parent.AddNode(Text.release());
    P->SetParent(&Parent);
}

// The suite set-up runs once before the first of these tests, so they all share a single
// registration of the properties.
class CssSelector : public ::testing::Test
{
protected:
    // Rules read through the parser compile their declarations.
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

// ---------------------------------------------------------------------------
// Reading

TEST_F(CssSelector, CombinatorsFromTheLeft)
{
    auto S = Sel(u"a > b + c ~ d"_qs);
    std::vector<const TCSSSelector*> Chain;
    // The walk starts at "d" and goes left, so inserting at the front puts the compounds back in
    // source order.
    for (const TCSSSelector* P = S.get(); P; P = P->Left())
        Chain.insert(Chain.begin(), P);
    ASSERT_EQ(Chain.size(), 4u);
    const QStringList Tags{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    // A combinator is stored on the compound to its right: "b" holds ccChild for "a > b". The
    // leftmost compound has nothing before it and shows ccDescendant, so that value alone does not
    // prove there is a left part.
    const std::vector<int> Combinators{ccDescendant, ccChild, ccNextSibling, ccFollowingSibling};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Chain[i]->Tag, Tags[qsizetype(i)]);
        EXPECT_EQ(Chain[i]->Combinator, Combinators[i]);
    }
    EXPECT_EQ(Sel(u"a b"_qs)->Combinator, ccDescendant);
    // A comment between two type names leaves a descendant step.
    auto C = Sel(u"a/* x */b"_qs);
    EXPECT_EQ(C->Tag, u"b"_qs);
    ASSERT_TRUE(C->Left());
    EXPECT_EQ(C->Left()->Tag, u"a"_qs);
}

TEST_F(CssSelector, UniversalLeftMatchesEveryElement)
{
    auto S = Sel(u"* > p"_qs);
    ASSERT_TRUE(S->Left());
    EXPECT_TRUE(S->Left()->Universal);
    // With no other part beside the star, the compound needs no look at the node.
    EXPECT_EQ(S->Left()->TestVariant(), TCSSTestVariant::Always);
    TTestNode Node(u"section"_qs);
    EXPECT_TRUE(S->Left()->Test(Node, {}));
}

TEST_F(CssSelector, CompoundParts)
{
    auto S = Sel(u"DIV#Main.x.Y:hover::before"_qs);
    // Type names are folded to lower case while ids keep theirs. A class keeps both: o as written
    // and s in lower case, which the quirks comparison relies on.
    EXPECT_EQ(S->Tag, u"div"_qs);
    EXPECT_EQ(S->Id, u"Main"_qs);
    ASSERT_EQ(S->Classes.size(), 2u);
    EXPECT_EQ(S->Classes[1].o, u"Y"_qs);
    EXPECT_EQ(S->Classes[1].s, u"y"_qs);
    // Pseudo-elements and pseudo-classes share one set. FirstPseudo remembers which was written
    // first, as the set itself has no order.
    EXPECT_EQ(S->Pseudo, (TCSSPseudo{pcHover, pcBefore}));
    EXPECT_EQ(S->FirstPseudo, pcHover);
    EXPECT_EQ(S->PseudoCount, 2);
    // The subject keeps the source positions of the selector text.
    EXPECT_EQ(S->StartPos, 1);
    // Positions count from 1 and the end is inclusive. The text has 26 characters, so the end is
    // the last letter of "before" and not the start of that token.
    EXPECT_EQ(S->EndPos, 26);
}

TEST_F(CssSelector, AttributeTextTable)
{
    const QString Sep(CSSAttrSeparator);
    const QString Flag(CSSAttrFlag);
    const QString Bad(CSSAttrInvalid);
    struct TCase
    {
        QString Text;
        bool UserAgent;
        QString AttrText;
        bool Invalid;
    };
    // AttrText joins the conditions of a compound with the separator and puts the flag mark before
    // a case letter, which is stored in lower case. A bad condition is replaced by the invalid
    // mark in its own place: [a][b c] keeps "a" and marks only the second. The "s" flag and an
    // unquoted number are accepted for user agent sheets alone. Quoted values containing one of
    // the three marks are refused, because "x", separator, "y" would otherwise split into two
    // conditions when compiled.
    const std::vector<TCase> Cases = {
        {u"[data-x]"_qs, false, u"data-x"_qs, false},
        {u"[lang|=en i]"_qs, false, u"lang|=en"_qs + Flag + u"i"_qs, false},
        {u"[lang|=en I]"_qs, false, u"lang|=en"_qs + Flag + u"i"_qs, false},
        {u"[title=\"a b\"]"_qs, false, u"title=a b"_qs, false},
        {u"[ a $= b ]"_qs, false, u"a$=b"_qs, false},
        {u"[a][b=c]"_qs, false, u"a"_qs + Sep + u"b=c"_qs, false},
        {u"[*|a]"_qs, false, u"a"_qs, false},
        {u"[|a=b]"_qs, false, u"a=b"_qs, false},
        {u"[a b]"_qs, false, Bad, true},
        {u"[a=]"_qs, false, Bad, true},
        {u"[=b]"_qs, false, Bad, true},
        {u"[a=\"x\" z]"_qs, false, Bad, true},
        {u"[a][b c]"_qs, false, u"a"_qs + Sep + Bad, true},
        {u"[type=a s]"_qs, false, Bad, true},
        {u"[type=a s]"_qs, true, u"type=a"_qs + Flag + u"s"_qs, false},
        {u"[x=1]"_qs, false, Bad, true},
        {u"[x=1]"_qs, true, u"x=1"_qs, false},
        {u"[a=\"x"_qs + Sep + u"y\"]"_qs, false, Bad, true},
        {u"[a=\"x"_qs + Flag + u"i\"]"_qs, false, Bad, true},
        {u"[a=\"x"_qs + Bad + u"\"]"_qs, false, Bad, true},
        {u"[a\\=b]"_qs, false, Bad, true},
    };
    for (const TCase& C : Cases) {
        TSelectorRead R = ReadSelector(C.Text, C.UserAgent);
        // Even a bad condition yields a selector object, so a null here is a different failure
        // from Invalid.
        ASSERT_TRUE(R.S) << Printable(C.Text);
        EXPECT_EQ(Printable(R.S->AttrText), Printable(C.AttrText)) << Printable(C.Text);
        EXPECT_EQ(R.Invalid, C.Invalid) << Printable(C.Text);
    }
}

TEST_F(CssSelector, NotLists)
{
    auto Two = Sel(u"p:not(.a, .b)"_qs);
    ASSERT_EQ(Two->NotSelectors.size(), 2u);
    EXPECT_EQ(Two->NotSelectors[0]->Classes[0].s, u"a"_qs);
    EXPECT_EQ(Two->NotSelectors[1]->Classes[0].s, u"b"_qs);
    // The arguments live in NotSelectors alone; the :not itself leaves no trace among the
    // pseudo-classes.
    EXPECT_TRUE(Two->Pseudo.IsEmpty());

    // An argument that starts with a combinator cannot be read, yet it keeps its place in the list
    // as an empty compound. Sel also checks that this does not mark the whole selector invalid.
    auto Bad = Sel(u":not(> a)"_qs);
    ASSERT_EQ(Bad->NotSelectors.size(), 1u);
    EXPECT_EQ(Bad->NotSelectors[0]->AsString(), QString());

    // With no argument at all there is no list to keep, and the :not counts as an unknown
    // pseudo-class instead.
    auto Empty = Sel(u"a:not()"_qs);
    EXPECT_TRUE(Empty->NotSelectors.empty());
    EXPECT_EQ(Empty->Pseudo, TCSSPseudo{pcUnknown});

    auto Complex = Sel(u":not(ul > li.x, [a=b] em)"_qs);
    ASSERT_EQ(Complex->NotSelectors.size(), 2u);
    // Each argument is held by its own rightmost compound, so "ul > li.x" is reached through "li",
    // just as at the top level.
    const TCSSSelector& Li = *Complex->NotSelectors[0];
    EXPECT_EQ(Li.Combinator, ccChild);
    ASSERT_TRUE(Li.Left());
    EXPECT_EQ(Li.Left()->Tag, u"ul"_qs);
    const TCSSSelector& Em = *Complex->NotSelectors[1];
    ASSERT_TRUE(Em.Left());
    ASSERT_EQ(Em.Left()->Conditions.size(), 1u);  // compiled for the matcher
    EXPECT_EQ(Em.Left()->Conditions[0].Value, u"b"_qs);
    EXPECT_EQ(Em.TestVariant(), TCSSTestVariant::General);

    // Unreadable parts become empty compounds; an unreadable condition
    // still marks the selector.
    for (const QString& Arg : {u"a >"_qs, u"a > > b"_qs, u"[a b]"_qs, u""_qs, u"a*"_qs, u"%"_qs}) {
        TSelectorRead R = ReadSelector(u":not(b, "_qs + Arg + u")"_qs);
        ASSERT_TRUE(R.S) << Arg.toStdString();
        // Of these arguments the unreadable attribute condition is the only one that sets Invalid.
        EXPECT_EQ(R.Invalid, Arg == u"[a b]") << Arg.toStdString();
        ASSERT_EQ(R.S->NotSelectors.size(), 2u) << Arg.toStdString();
        EXPECT_EQ(R.S->NotSelectors[1]->AsString(), QString()) << Arg.toStdString();
    }
}

TEST_F(CssSelector, PseudoNames)
{
    // Letter case and the hyphen are both optional in a pseudo-class name.
    for (const QString& Name : {u"first-child"_qs, u"firstchild"_qs, u"FIRST-CHILD"_qs}) {
        TCSSSelector S;
        S.AddPseudo(Name);
        EXPECT_EQ(S.Pseudo, TCSSPseudo{pcFirstChild}) << Name.toStdString();
    }
    TCSSSelector S;
    S.AddPseudo(u"is"_qs);
    S.AddPseudo(u"hover"_qs);
    S.AddPseudo(u"hover"_qs);
    EXPECT_EQ(S.Pseudo, (TCSSPseudo{pcUnknown, pcHover}));
    // The repeated hover is not counted again. The unknown name is counted, so two distinct
    // entries at 16 each give the specificity of 32 below.
    EXPECT_EQ(S.PseudoCount, 2);
    EXPECT_EQ(S.FirstPseudo, pcUnknown);
    EXPECT_EQ(S.Specificity(), 32u);
}

TEST_F(CssSelector, ClassesCountedAsWritten)
{
    TCSSSelector S;
    S.AddClass(u" a "_qs);
    S.AddClass(u"a"_qs);
    S.AddClass(u"A"_qs);
    // All three spellings are stored, but ClassCount is the number of distinct names by exact
    // case, here "a" and "A". Surrounding spaces are trimmed first, and the hash ignores case, so
    // both names share one.
    EXPECT_EQ(S.Classes.size(), 3u);
    EXPECT_EQ(S.ClassCount, 2);
    EXPECT_EQ(S.Classes[0].o, u"a"_qs);
    EXPECT_EQ(S.Classes[2].hash, S.Classes[0].hash);
}

TEST_F(CssSelector, SpecificityTable)
{
    struct TCase
    {
        QString Text;
        quint32 Specificity;
    };
    // An id weighs 256, a class, attribute or pseudo 16, and a type name 1. The first row is 256
    // for #a, 16 for .b, 1 for p and 16 for :first-child, together 289. Repeated classes add up, a
    // repeated pseudo-class does not, and :not adds nothing whatever it contains. The weights
    // share one number without separate columns, so sixteen type names reach the weight of one
    // class.
    const std::vector<TCase> Cases = {
        {u"#a .b > p:first-child"_qs, 289},
        {u"*"_qs, 0},
        {u":not(#x)"_qs, 0},
        {u".a.a"_qs, 32},
        {u"a:hover:hover"_qs, 17},
        {u"[a][b=c]"_qs, 32},
        {u"p::before"_qs, 17},
        {u"a b c d e f g h i j k l m n o p"_qs, 16},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Sel(C.Text)->Specificity(), C.Specificity) << C.Text.toStdString();
    auto Adjusted = Sel(u".a"_qs);
    // The adjustment is added to a signed sum: 16 - 40 would be -24, and the unsigned result stops
    // at 0 rather than wrapping to a huge weight.
    Adjusted->WeightAdjust = -40;
    EXPECT_EQ(Adjusted->Specificity(), 0u);
    Adjusted->WeightAdjust = 16;
    EXPECT_EQ(Adjusted->Specificity(), 32u);
}

TEST_F(CssSelector, TextForm)
{
    struct TCase
    {
        QString Text;
        QString Written;
    };
    // The written form is normalised, not a copy. Pseudo-classes come out in a fixed order, so
    // :first-child moves ahead of :nth-child, and "odd" becomes "2n+1". Values that cannot stand
    // as an identifier, such as "-1", "2" or the empty string, keep their quotes, while -x needs
    // none. Every "<" is escaped as "\3c " so that the text cannot contain a closing style tag.
    const std::vector<TCase> Cases = {
        {u"a > b.x:hover"_qs, u"a>b.x:Hover"_qs},
        {u"A  B + C ~ D"_qs, u"a b+c~d"_qs},
        {u"#Id.CLS"_qs, u"#Id.cls"_qs},
        {u"p:not(.b, .c)"_qs, u"p:not(.b,.c)"_qs},
        {u"li:nth-child(2n+1):first-child"_qs, u"li:FirstChild:NthChild(2n+1)"_qs},
        {u"li:nth-of-type(-n + 3)"_qs, u"li:NthOfType(-n+3)"_qs},
        {u"li:nth-child(odd)"_qs, u"li:NthChild(2n+1)"_qs},
        {u"li:nth-child(4)"_qs, u"li:NthChild(4)"_qs},
        {u"[data-x][lang|=en i]"_qs, u"[data-x][lang|=en i]"_qs},
        {u"[title=\"a b\"]"_qs, u"[title=\"a b\"]"_qs},
        {u"[title=\"</style>\"]"_qs, u"[title=\"\\3c /style>\"]"_qs},
        {u"a::after"_qs, u"a:After"_qs},
        {u"[a=\"-1\"][b=-x][c=\"2\"][d=\"\"]"_qs, u"[a=\"-1\"][b=-x][c=\"2\"][d=\"\"]"_qs},
        {u"\\3cx#\\3c.\\3c"_qs, u"\\3c x#\\3c .\\3c "_qs},
    };
    for (const TCase& C : Cases) {
        const QString Written = Sel(C.Text)->AsString();
        EXPECT_EQ(Written, C.Written) << C.Text.toStdString();
        // The written text reads back to the same selector.
        EXPECT_EQ(Sel(Written)->AsString(), Written) << C.Text.toStdString();
    }
    // The "s" flag has to be read in user agent mode, and it survives into the written form.
    TSelectorRead UA = ReadSelector(u"[type=a s]"_qs, true);
    EXPECT_EQ(UA.S->AsString(), u"[type=a s]"_qs);
}

TEST_F(CssSelector, CompileAttributesTable)
{
    const QString Sep(CSSAttrSeparator);
    const QString Flag(CSSAttrFlag);
    TCSSSelector S;
    // Seven separators join eight conditions, set by hand so that Compile is tested apart from the
    // reader.
    S.AttrText = u"Type=TEXT"_qs + Sep + u"lang|=en"_qs + Flag + u"i"_qs + Sep + u"type^=a"_qs + Flag + u"s"_qs + Sep
                 + u"data-x"_qs + Sep + QString(CSSAttrInvalid) + Sep + u"a~=b"_qs + Sep + u"a$=b"_qs + Sep
                 + u"a*=b"_qs;
    S.Compile();
    ASSERT_EQ(S.Conditions.size(), 8u);
    struct TExpect
    {
        QString Name;
        QString Value;
        quint8 Op;
        bool IgnoreCase, Invalid, HtmlCase;
    };
    // HtmlCase is set for names whose values HTML compares without case, here type and lang. The
    // "s" flag turns it off, which is why the third entry differs from the first, while "i" sets
    // IgnoreCase and leaves it on. Names keep their letter case, and the invalid mark compiles to
    // a condition flagged Invalid rather than being dropped.
    const std::vector<TExpect> Expected = {
        {u"Type"_qs, u"TEXT"_qs, coEquals, false, false, true},
        {u"lang"_qs, u"en"_qs, coDashMatch, true, false, true},
        {u"type"_qs, u"a"_qs, coPrefix, false, false, false},
        {u"data-x"_qs, QString(), coPresence, false, false, false},
        {QString(CSSAttrInvalid), QString(), coEquals, false, true, false},
        {u"a"_qs, u"b"_qs, coWord, false, false, false},
        {u"a"_qs, u"b"_qs, coSuffix, false, false, false},
        {u"a"_qs, u"b"_qs, coContains, false, false, false},
    };
    for (size_t i = 0; i < Expected.size(); ++i) {
        const TCSSCondition& C = S.Conditions[i];
        EXPECT_EQ(C.Name, Expected[i].Name) << i;
        EXPECT_EQ(C.Value, Expected[i].Value) << i;
        EXPECT_EQ(C.Op, Expected[i].Op) << i;
        EXPECT_EQ(C.IgnoreCase, Expected[i].IgnoreCase) << i;
        EXPECT_EQ(C.Invalid, Expected[i].Invalid) << i;
        EXPECT_EQ(C.HtmlCase, Expected[i].HtmlCase) << i;
    }
    // The list of such attributes does not include id, and the lookup itself ignores case.
    EXPECT_FALSE(IsHtmlCaseAttribute(u"id"_qs));
    EXPECT_TRUE(IsHtmlCaseAttribute(u"ACCEPT-CHARSET"_qs));
}

TEST_F(CssSelector, OperatorTable)
{
    struct TCase
    {
        quint8 Op;
        // A is the value on the element and C the one in the selector.
        QString A, C;
        bool Matches;
    };
    // An empty selector value matches nothing for the word, prefix, suffix and contains operators,
    // although every string begins with the empty one. Equality still accepts two empty strings.
    // The word operator splits on runs of white space, so a value holding a space can never be one
    // of the words. The dash operator wants the whole value or a dash right after it, so "english"
    // is not "en".
    const std::vector<TCase> Cases = {
        {coDashMatch, u"en"_qs, u"en"_qs, true},       {coDashMatch, u"en-GB"_qs, u"en"_qs, true},
        {coDashMatch, u"english"_qs, u"en"_qs, false}, {coWord, u"a  b\tc"_qs, u"b"_qs, true},
        {coWord, u"a b"_qs, u"a b"_qs, false},         {coWord, u"a b"_qs, QString(), false},
        {coPrefix, u"abc"_qs, QString(), false},       {coPrefix, u"abc"_qs, u"ab"_qs, true},
        {coSuffix, u"abc"_qs, u"bc"_qs, true},         {coSuffix, u"abc"_qs, QString(), false},
        {coContains, u"abc"_qs, u"b"_qs, true},        {coContains, u"abc"_qs, QString(), false},
        {coEquals, QString(), QString(), true},        {coEquals, u"a"_qs, u"A"_qs, false},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CSSConditionOpMatches(C.Op, C.A, C.C), C.Matches)
            << int(C.Op) << " " << C.A.toStdString() << " " << C.C.toStdString();
}

// ---------------------------------------------------------------------------
// The compound test

TEST_F(CssSelector, ClassTest)
{
    // Matching needs the distinct names, one here, while specificity counts both as written. If
    // the test compared the written count with the node's, an element with the single class "a"
    // would fail.
    auto Twice = Sel(u".a.a"_qs);
    EXPECT_EQ(Twice->ClassCount, 1);
    EXPECT_EQ(Twice->Specificity(), 32u);
    TTestNode Only(u"p"_qs);
    Only.SetClasses({u"a"_qs});
    EXPECT_TRUE(Twice->Test(Only, {}));

    auto Upper = Sel(u".Big"_qs);
    TTestNode Standards(u"p"_qs, false);
    TTestNode Quirks(u"p"_qs, true);
    Standards.SetClasses({u"big"_qs});
    Quirks.SetClasses({u"big"_qs});
    // Hash and lower-case text agree for "Big" and "big", so neither can tell the two apart. Only
    // the text as written separates them, and it decides on the node outside quirks mode.
    EXPECT_EQ(Upper->Classes[0].hash, Standards.ClassHashes()[0].hash);
    EXPECT_EQ(Upper->Classes[0].s, Standards.ClassHashes()[0].s);
    EXPECT_TRUE(Upper->Test(Quirks, {}));
    EXPECT_FALSE(Upper->Test(Standards, {}));

    auto Both = Sel(u".a.b"_qs);
    EXPECT_FALSE(Both->Test(Only, {}));
}

TEST_F(CssSelector, AttributeTest)
{
    TTestNode Root(u"div"_qs);
    TTestNode* Input = AddElement(Root, u"input"_qs);
    Input->SetAttr(u"type"_qs, u"text"_qs);
    Input->SetValueless(u"disabled"_qs);
    Input->SetAttr(u"lang"_qs, u"en-GB"_qs);
    TTestNode* Svg = AddElement(Root, u"svg"_qs);
    // The rect lies below an svg element, where the HTML rule for ignoring the case of attribute
    // values does not apply.
    TTestNode* InSvg = AddElement(*Svg, u"rect"_qs);
    InSvg->SetAttr(u"type"_qs, u"text"_qs);

    struct TCase
    {
        QString Text;
        bool UserAgent;
        bool OnInput, InsideSvg;
    };
    // The first row tells the two nodes apart: [type=TEXT] matches the input through the HTML rule
    // and misses the rect. The "s" flag makes both miss, and "i" makes both match. Attribute names
    // ignore case on both. In the last row the readable condition holds on both nodes, yet the
    // unreadable one beside it fails the whole compound.
    const std::vector<TCase> Cases = {
        {u"[type=TEXT]"_qs, false, true, false},        {u"[type=TEXT s]"_qs, true, false, false},
        {u"[type=TEXT i]"_qs, false, true, true},       {u"[TYPE=text]"_qs, false, true, true},
        {u"[disabled]"_qs, false, true, false},         {u"[disabled=\"\"]"_qs, false, true, false},
        {u"[lang|=en]"_qs, false, true, false},         {u"[lang|=english]"_qs, false, false, false},
        {u"[type~=\"te xt\"]"_qs, false, false, false}, {u"[type^=\"\"]"_qs, false, false, false},
        {u"[missing]"_qs, false, false, false},         {u"[type=text][lang]"_qs, false, true, false},
        {u"[type=text][a b]"_qs, false, false, false},
    };
    for (const TCase& C : Cases) {
        TSelectorRead R = ReadSelector(C.Text, C.UserAgent);
        ASSERT_TRUE(R.S) << C.Text.toStdString();
        EXPECT_EQ(R.S->Test(*Input, {}), C.OnInput) << C.Text.toStdString();
        EXPECT_EQ(R.S->Test(*InSvg, {}), C.InsideSvg) << C.Text.toStdString();
    }
    // A node on which no attribute was ever set has to fail the test in the ordinary way.
    TTestNode Bare(u"p"_qs);
    EXPECT_FALSE(Sel(u"[a]"_qs)->Test(Bare, {}));
}

// Positions 1..8 of element children (text nodes between them) that a
// selector matches.
QString MatchedPositions(const QString& Text, TCSSPseudo State = {})
{
    TTestNode Parent(u"ul"_qs);
    std::vector<TTestNode*> Items;
    for (int i = 0; i < 8; ++i) {
        // A text node goes in front of each element. If these were counted, the first element
        // would be at position 2 and :nth-child(odd) would find nothing.
        AddText(Parent);
        // The second element is a "p" among "li" siblings, so positions by type differ from plain
        // ones. The "li" items sit at 1, 3, 4, 5, 6, 7 and 8, and every second of them gives 3, 5
        // and 7.
        Items.push_back(AddElement(Parent, i == 1 ? u"p"_qs : u"li"_qs));
    }
    auto S = Sel(Text);
    QStringList Hits;
    for (int i = 0; i < 8; ++i)
        if (S->Test(*Items[size_t(i)], State))
            Hits << QString::number(i + 1);
    return Hits.join(u',');
}

TEST_F(CssSelector, NthPositions)
{
    struct TCase
    {
        QString Text;
        QString Positions;
    };
    // Fractions round to the nearest whole number, so 2.6 selects the third child. Positions start
    // at 1, so for 2n-1 the step n = 0 gives -1 and selects nothing. The keywords are
    // case-sensitive here, unlike pseudo-class names. Malformed arguments, and a coefficient too
    // large for the number type, match no child rather than every child.
    const std::vector<TCase> Cases = {
        {u":nth-child(even)"_qs, u"2,4,6,8"_qs}, {u":nth-child(odd)"_qs, u"1,3,5,7"_qs},
        {u":nth-child(3)"_qs, u"3"_qs},          {u":nth-child(2.6)"_qs, u"3"_qs},
        {u":nth-child(2n+1)"_qs, u"1,3,5,7"_qs}, {u":nth-child(2n + 1)"_qs, u"1,3,5,7"_qs},
        {u":nth-child(3n)"_qs, u"3,6"_qs},       {u":nth-child(-n+3)"_qs, u"1,2,3"_qs},
        {u":nth-child(n+6)"_qs, u"6,7,8"_qs},    {u":nth-child(+n)"_qs, u"1,2,3,4,5,6,7,8"_qs},
        {u":nth-child(2n-1)"_qs, u"1,3,5,7"_qs}, {u":nth-child(0n+5)"_qs, u"5"_qs},
        {u":nth-child(ODD)"_qs, QString()},      {u":nth-child(foo)"_qs, QString()},
        {u":nth-child(2 n)"_qs, QString()},      {u":nth-child(- n)"_qs, QString()},
        {u":nth-child()"_qs, QString()},         {u":nth-child(99999999999n)"_qs, QString()},
        {u"li:nth-of-type(2n)"_qs, u"3,5,7"_qs}, {u":nth-child(odd):hover"_qs, QString()},
        {u":first-child"_qs, QString()},         {u":is(li)"_qs, QString()},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(MatchedPositions(C.Text), C.Positions) << C.Text.toStdString();
    EXPECT_EQ(MatchedPositions(u":nth-child(odd):hover"_qs, {pcHover}), u"1,3,5,7"_qs);
    // Unlike the nth forms, :first-child is not worked out from the tree. It is looked up in the
    // state passed in, so all eight children match when the caller sets it and none do otherwise.
    EXPECT_EQ(MatchedPositions(u":first-child"_qs, {pcFirstChild}), u"1,2,3,4,5,6,7,8"_qs);
}

TEST_F(CssSelector, VariantsAnswerAsTheGeneralTest)
{
    struct TCase
    {
        QString Text;
        TCSSTestVariant Variant;
    };
    using enum TCSSTestVariant;
    // A variant names a shortcut for a compound holding exactly those kinds of parts; other
    // mixtures fall back to General. An explicit star beside a class is enough to lose the
    // shortcut, and so is an nth argument.
    const std::vector<TCase> Cases = {
        {u"*"_qs, Always},
        {u"p"_qs, TypeOnly},
        {u"#x"_qs, IdOnly},
        {u".a"_qs, ClassesOnly},
        {u"p.a"_qs, TypeAndClasses},
        {u"[id]:hover"_qs, PseudoAndAttributes},
        {u"[id]"_qs, AttributesOnly},
        {u".a:hover"_qs, ClassesAndPseudo},
        {u"p:hover"_qs, General},
        {u"p::before"_qs, General},
        {u"p#x"_qs, General},
        {u"*.a"_qs, General},
        {u"p.a:hover"_qs, General},
        {u"[id].a"_qs, General},
        {u":nth-child(2n)"_qs, General},
    };
    TTestNode Parent(u"div"_qs);
    std::vector<TTestNode*> Nodes;
    for (const QString& Tag : {u"p"_qs, u"span"_qs, u"p"_qs}) {
        TTestNode* N = AddElement(Parent, Tag);
        Nodes.push_back(N);
    }
    // The nodes differ in type, id and classes, so the shortcuts meet both hits and misses: the
    // first has id x and class a, the second two classes and no id, the third id y and no class.
    Nodes[0]->SetAttr(u"id"_qs, u"x"_qs);
    Nodes[0]->SetClasses({u"a"_qs});
    Nodes[1]->SetClasses({u"a"_qs, u"b"_qs});
    Nodes[2]->SetAttr(u"id"_qs, u"y"_qs);
    const std::vector<TCSSPseudo> States = {{}, {pcHover}, {pcBefore}, {pcHover, pcBefore}};
    for (const TCase& C : Cases) {
        auto S = Sel(C.Text);
        EXPECT_EQ(S->TestVariant(), C.Variant) << C.Text.toStdString();
        // Three nodes with four states make twelve comparisons for each selector. A shortcut may
        // be faster than TestGeneral but must give the same answer, whatever that answer is.
        for (const TTestNode* N : Nodes)
            for (const TCSSPseudo State : States)
                EXPECT_EQ(S->Test(*N, State), S->TestGeneral(*N, State)) << C.Text.toStdString();
    }
}

// ---------------------------------------------------------------------------
// Reading preludes through the parser

// The selectors of every rule of Text, "|" between rules, ", " between
// selectors; a rule without declarations is marked "!".
QString RuleSelectors(const QString& Text, bool UserAgent = false)
{
    TCSSParser Parser(Text, true);
    // Has to be set before the first ReadRule, since it changes which attribute conditions are
    // accepted.
    Parser.UserAgent = UserAgent;
    QStringList Rules;
    // Section describes the rule just read, so its selectors are written out before the next call.
    while (Parser.ReadRule()) {
        QStringList Names;
        for (const TCSSSelector* S : Parser.Section->Selectors)
            Names << S->AsString();
        QString Rule = Names.join(u", "_qs);
        if (Parser.Section->Values.empty())
            Rule += u'!';
        Rules << Rule;
    }
    return Rules.join(u'|');
}

TEST_F(CssSelector, PreludesThroughTheParser)
{
    struct TCase
    {
        QString Text;
        bool UserAgent;
        QString Rules;
    };
    // An unreadable condition is written as "[]". The expected text "[], i!|p" thus means two
    // rules: the first keeps both selectors but loses its declarations, and the second is
    // unaffected.
    const std::vector<TCase> Cases = {
        {u"a, b > c { color: red }"_qs, false, u"a, b>c"_qs},
        {u"p:not(.a, .b), q { color: red }"_qs, false, u"p:not(.a,.b), q"_qs},
        {u"a/**/b { color: red }"_qs, false, u"a b"_qs},
        // Broken preludes are skipped to the end of their block.
        {u"a; b { color: red } i { color: red }"_qs, false, u"i"_qs},
        {u"a url(x) { color: red } i { color: red }"_qs, false, u"i"_qs},
        // Unreadable selectors keep the rule's selectors but drop its declarations.
        {u"[a b], i { color: red } p { color: red }"_qs, false, u"[], i!|p"_qs},
        {u"[type=a s] { color: red }"_qs, false, u"[]!"_qs},
        {u"[type=a s] { color: red }"_qs, true, u"[type=a s]"_qs},
        // "first" names no pseudo-class of elements.
        {u"@page:first { margin: 1in }"_qs, false, u"@page:Unknown"_qs},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(RuleSelectors(C.Text, C.UserAgent).toStdString(), C.Rules.toStdString()) << C.Text.toStdString();
}

TEST_F(CssSelector, PreludePositions)
{
    TCSSParser Parser(u"  a > b ,  c.d  { color: red }"_qs, true);
    ASSERT_TRUE(Parser.ReadRule());
    const TCSSSelectors& List = Parser.Section->Selectors;
    ASSERT_EQ(List.Count(), 2);
    // Positions count from 1 within the sheet, so the two leading spaces put "a" at 3.
    // BlockStartPos is the start of the prelude too, not the brace at 17.
    EXPECT_EQ(List.StartPos, 3);
    EXPECT_EQ(Parser.Section->BlockStartPos, 3);
    EXPECT_EQ(List[0]->StartPos, 3);
    EXPECT_EQ(List[0]->EndPos, 7);
    EXPECT_EQ(List[1]->StartPos, 12);
    EXPECT_EQ(List[1]->EndPos, 14);
    // The list ends with its last selector at 14; the two spaces before the brace are not
    // included.
    EXPECT_EQ(List.EndPos, 14);
}

TEST_F(CssSelector, ScopedSelectorsAreNested)
{
    TCSSParser Parser(u"@scope (.card) { .title { color: red } :scope > p { color: red } }"_qs, true);
    std::vector<std::pair<QString, qint32>> Seen;
    while (Parser.ReadRule())
        for (const TCSSSelector* S : Parser.Section->Selectors) {
            EXPECT_TRUE(S->Nested);
            Seen.emplace_back(S->AsString(), S->WeightAdjust);
        }
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].first, u".card .title"_qs);
    // The scope root .card is put in front of .title for matching only. Its 16 is taken off again,
    // so the selector weighs 32 - 16 = 16, the same as .title alone.
    EXPECT_EQ(Seen[0].second, -16);
    EXPECT_EQ(Seen[1].first, u".card>p"_qs);
    // Here :scope was written out and .card takes its place. A pseudo-class and a class both weigh
    // 16, so nothing needs to be taken off.
    EXPECT_EQ(Seen[1].second, 0);
}

// ---------------------------------------------------------------------------
// Hostile input

TEST_F(CssSelector, CompoundCap)
{
    QStringList Parts;
    for (int i = 0; i < CSSMaxCompounds; ++i)
        Parts << u"a"_qs;
    // The limit itself is still allowed; refusal starts above it.
    TSelectorRead AtCap = ReadSelector(Parts.join(u' '));
    ASSERT_TRUE(AtCap.S);
    EXPECT_FALSE(AtCap.Invalid);
    EXPECT_EQ(AtCap.S->ChainLength(), CSSMaxCompounds);

    for (int i = 0; i < 5000; ++i)
        Parts << u"b"_qs;
    // Parts now holds 5000 compounds more than the limit. No partial chain is handed back: the
    // selector is null and marked invalid.
    TSelectorRead Over = ReadSelector(Parts.join(u" > "));
    EXPECT_FALSE(Over.S);
    EXPECT_TRUE(Over.Invalid);

    // The same bound inside a :not argument: the part is unreadable.
    auto Not = Sel(u":not("_qs + Parts.join(u' ') + u")"_qs);
    ASSERT_EQ(Not->NotSelectors.size(), 1u);
    EXPECT_EQ(Not->NotSelectors[0]->ChainLength(), 1);
}

TEST_F(CssSelector, StrayTokensEndReading)
{
    // Unmatched brackets, missing closers and symbols with no meaning in a selector. What is read
    // from them is left open: the loop asks only that reading ends with a selector whose chain is
    // short. Invalid is not checked for these texts.
    for (const QString& Text : {u"a ) b"_qs, u"a ] b"_qs, u": : ."_qs, u"a(b"_qs, u"[a"_qs, u":nth-child(2n"_qs,
                                u"a:not(b"_qs, u"%$#@!"_qs}) {
        bool Invalid = false;
        auto S = BuildSelector(SelectorTokens(Text), false, Invalid);
        ASSERT_TRUE(S) << Text.toStdString();
        EXPECT_LE(S->ChainLength(), 8) << Text.toStdString();
    }
    bool Invalid = false;
    // No tokens means no selector, but also no error, so a null result alone is not proof of a bad
    // selector.
    EXPECT_FALSE(BuildSelector({}, false, Invalid));
    EXPECT_FALSE(Invalid);
}

}  // namespace
