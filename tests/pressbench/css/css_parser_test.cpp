/*
 * Feeds short style sheets to TCSSParser and compares what it reads with expected text. ReadAll
 * calls ReadRule until it returns false and moves the kept sections out of the parser into
 * TReadRule, which flattens selectors and declarations to strings. The parser stays in the fixture
 * after that loop, so a test can still look at its imports, media sets and nesting state, and
 * media set pointers in the rules stay valid. The next ReadAll replaces the parser, so results
 * must be checked before it. The last two tests build a parser of their own and call its
 * lower-level readers directly.
 */
#include "style_sheet_test_support.h"

#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_selector.h"

#include "pressbench/dom/container_queries.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// One rule as ReadRule handed it over, with the keyframes name it was read in.
struct TReadRule
{
    // Moved out of the parser, so it outlives the next ReadRule. Its MediaSet is a raw pointer and
    // may lead to a set that the parser owns.
    std::unique_ptr<TCSSSection> Section;
    QString KeyframesName;

    QStringList Selectors() const
    {
        QStringList L;
        for (const TCSSSelector* S : Section->Selectors)
            L << S->AsString();
        return L;
    }
    // "name=token token" per declaration, important ones marked with "!".
    QStringList Declarations() const
    {
        QStringList L;
        for (const TCSSValue& V : Section->Values) {
            QStringList Tokens;
            for (const TCSSToken& T : V.Tokens)
                Tokens << T.Name;
            // The name keeps the case it was written in, so "COLOR: red" gives "COLOR=red". The
            // mark follows the last token without a space: "width: 10px !IMPORTANT" gives
            // "width=10px!".
            L << V.NameToken.Name + u'=' + Tokens.join(u' ') + (V.Important ? QStringLiteral("!") : QString());
        }
        return L;
    }
};

class CssParser : public ::testing::Test
{
protected:
    // GoogleTest runs this once before the first test of the suite, so the property table is
    // filled before a declaration is read.
    static void SetUpTestSuite() { RegisterCSSProperties(); }

    // Every rule with selectors or declarations, in order.
    std::vector<TReadRule> ReadAll(const QString& Text)
    {
        // Assigning the new parser destroys the previous one together with its OwnedMediaSets,
        // which leaves media set pointers from an earlier call dangling.
        Parser = std::make_unique<TCSSParser>(Text, true);
        std::vector<TReadRule> Rules;
        // ReadRule can return true with nothing in Section, and such rules are dropped here. A
        // rule with a selector but no declarations is kept. The move leaves Parser->Section null,
        // so after the loop tests must not rely on it.
        while (Parser->ReadRule())
            if (!Parser->Section->Selectors.IsEmpty() || !Parser->Section->Values.empty())
                Rules.push_back({std::move(Parser->Section), Parser->KeyframesName});
        return Rules;
    }

    std::unique_ptr<TCSSParser> Parser;
};

TEST_F(CssParser, SelectorListSharesOneDeclarationBlock)
{
    const auto Rules = ReadAll(QStringLiteral("a, b { x: 1 }"));
    ASSERT_EQ(Rules.size(), 1u);
    EXPECT_EQ(Rules[0].Selectors(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Rules[0].Declarations(), QStringList{QStringLiteral("x=1")});
    // Selectors point back to their section. Moving the unique_ptr hands over ownership without
    // changing the section's address, so these pointers still match.
    for (const TCSSSelector* S : Rules[0].Section->Selectors)
        EXPECT_EQ(S->Section, Rules[0].Section.get());
    EXPECT_EQ(Rules[0].Section->MediaSet, DefaultMediaSet());
}

// A later declaration replaces an earlier one of the same name unless the earlier one is important
// and the later one is not. So red then blue leaves blue, while "red !important" then blue leaves
// both. Names are compared with their case: COLOR and color stay side by side.
TEST_F(CssParser, DeclarationBlocks)
{
    // An unknown word after "!" stays as a plain token, and a declaration with no value or a bad
    // name is dropped without harming the next. Some display values also touch a second property:
    // flex adds dud-webkit-box=no and passes on its importance, while -webkit-inline-box leaves
    // only dud-webkit-box=yes.
    const struct
    {
        const char16_t* Text;
        QStringList Expected;
    } Cases[] = {
        {u"a { color: red; color: blue }", {QStringLiteral("color=blue")}},
        {u"a { color: red !important; color: blue }", {QStringLiteral("color=red!"), QStringLiteral("color=blue")}},
        {u"a { color: red; color: blue ! important }", {QStringLiteral("color=blue!")}},
        {u"a { COLOR: red; color: blue }", {QStringLiteral("COLOR=red"), QStringLiteral("color=blue")}},
        {u"a { x: 10px !foo; height: 5px }", {QStringLiteral("x=10px foo"), QStringLiteral("height=5px")}},
        {u"a { width: 10px !IMPORTANT }", {QStringLiteral("width=10px!")}},
        {u"a { margin: /* gap */ 0 auto }", {QStringLiteral("margin=0 auto")}},
        {u"a { color: ; *zoom: 1; top: 1px }", {QStringLiteral("top=1px")}},
        {u"a { @x y; top: 1px }", {QStringLiteral("top=1px")}},
        {u"a { top: 1px { left: 2px } }", {}},
        {u"a { display: -webkit-inline-box; top: 0 }", {QStringLiteral("dud-webkit-box=yes"), QStringLiteral("top=0")}},
        {u"a { display: flex !important }", {QStringLiteral("display=flex!"), QStringLiteral("dud-webkit-box=no!")}},
        {u"a { display: bogus }", {}},
        {u"a { width: calc(100% - 10px) }", {QStringLiteral("width=calc ( 100% - 10px )")}},
    };
    for (const auto& C : Cases) {
        const QString Text = QString::fromUtf16(C.Text);
        SCOPED_TRACE(Text.toStdString());
        const auto Rules = ReadAll(Text);
        // A lower bound is enough, as only the first rule is compared. Cases that expect no
        // declarations still get here, because the selector "a" keeps their rule in the list.
        ASSERT_GE(Rules.size(), 1u);
        EXPECT_EQ(Rules[0].Declarations(), C.Expected);
    }
}

TEST_F(CssParser, NestedBlockEndsItsRuleAndAStrayBraceResets)
{
    // "e: f }" is a broken prelude: nothing of it survives.
    const auto Rules = ReadAll(QStringLiteral("a { b { c: d } e: f } g { h: i }"));
    // The inner block gives no rule of its own: "a" comes back empty, and reading picks up again
    // at "g" after the stray brace.
    ASSERT_EQ(Rules.size(), 2u);
    EXPECT_EQ(Rules[0].Selectors(), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(Rules[0].Declarations().isEmpty());
    EXPECT_EQ(Rules.back().Selectors(), QStringList{QStringLiteral("g")});
    EXPECT_EQ(Rules.back().Declarations(), QStringList{QStringLiteral("h=i")});
}

// ReadAll filters out empty sections, so this checks that no content comes back, not how often
// ReadRule returned true.
TEST_F(CssParser, LoneClosingBraceYieldsNothing)
{
    EXPECT_TRUE(ReadAll(QStringLiteral("}")).empty());
    EXPECT_TRUE(ReadAll(QString()).empty());
    EXPECT_TRUE(ReadAll(QStringLiteral("  /* only a comment */ ")).empty());
}

TEST_F(CssParser, MediaBlocksGiveTheirRulesTheirSet)
{
    const auto Rules = ReadAll(QStringLiteral("@media print { a { x: 1 } } b { y: 2 }"));
    ASSERT_EQ(Rules.size(), 2u);
    const TCSSMediaSet* Print = Rules[0].Section->MediaSet;
    // Sets are told apart by address, so a rule outside @media must hold the very pointer that
    // DefaultMediaSet returns.
    ASSERT_NE(Print, DefaultMediaSet());
    EXPECT_TRUE(Print->Media & MediaBit(cmPrint));
    EXPECT_EQ(Rules[1].Section->MediaSet, DefaultMediaSet());
    // One @media block adds one owned set. The default set used by "b" is not in this list.
    ASSERT_EQ(Parser->OwnedMediaSets.size(), 1u);
    EXPECT_EQ(Parser->OwnedMediaSets[0].get(), Print);
}

TEST_F(CssParser, NestedMediaSetsChainToTheEnclosingOne)
{
    const auto Rules = ReadAll(QStringLiteral("@media screen { @media (min-width: 100px) { a { x: 1 } } b { y: 2 } }"));
    ASSERT_EQ(Rules.size(), 2u);
    const TCSSMediaSet* Inner = Rules[0].Section->MediaSet;
    ASSERT_NE(Inner->Next, nullptr);
    // The rule "b" follows the inner block but is still inside the outer one, so its set is the
    // one that the inner set must link to. The outer set ends the chain with null, not with the
    // default set.
    EXPECT_EQ(Inner->Next, Rules[1].Section->MediaSet);
    EXPECT_EQ(Rules[1].Section->MediaSet->Next, nullptr);
}

// The semicolon ends the at-rule, so "print" must not carry over to the rule that follows.
TEST_F(CssParser, MediaPreludeEndedBySemicolonHasNoBlock)
{
    const auto Rules = ReadAll(QStringLiteral("@media print; a { x: 1 }"));
    ASSERT_EQ(Rules.size(), 1u);
    EXPECT_EQ(Rules[0].Section->MediaSet, DefaultMediaSet());
}

TEST_F(CssParser, ConditionalAndUnknownAtRules)
{
    // A failed condition or an unknown at-rule loses its whole block, nested rules included, and
    // reading goes on at "b". A semicolon inside parentheses, as in "@foo (a; b)", does not end
    // the prelude, whereas a bare one does. @layer lets its rules through and may also come
    // without a block.
    const struct
    {
        const char16_t* Text;
        QStringList Selectors;  // of the rules read, in order
    } Cases[] = {
        {u"@supports (display: block) { a { x: 1 } } b { y: 2 }", {QStringLiteral("a"), QStringLiteral("b")}},
        {u"@supports (display: nonsense-value) { a { x: 1 } } b { y: 2 }", {QStringLiteral("b")}},
        {u"@supports not (display: block) { a { x: 1 } } b { y: 2 }", {QStringLiteral("b")}},
        {u"@foo bar { a { x: 1 } c { z: 3 } } b { y: 2 }", {QStringLiteral("b")}},
        {u"@foo (a; b) { a { x: 1 } } b { y: 2 }", {QStringLiteral("b")}},
        {u"@foo bar; b { y: 2 }", {QStringLiteral("b")}},
        {u"@layer base { a { x: 1 } } @layer x, y; b { y: 2 }", {QStringLiteral("a"), QStringLiteral("b")}},
        {u"@charset \"utf-8\"; b { y: 2 }", {QStringLiteral("b")}},
    };
    for (const auto& C : Cases) {
        const QString Text = QString::fromUtf16(C.Text);
        SCOPED_TRACE(Text.toStdString());
        QStringList Selectors;
        for (const TReadRule& R : ReadAll(Text))
            Selectors << R.Selectors();
        EXPECT_EQ(Selectors, C.Selectors);
        // Groups that were entered must have been left again by the end of the text, or rules
        // after them would be read in the wrong context.
        EXPECT_TRUE(Parser->Frames.empty());
        EXPECT_EQ(Parser->GroupDepth, 0);
    }
}

TEST_F(CssParser, GroupRulesNestedTooDeepAreSkippedWhole)
{
    // The last accepted depth stands next to the first refused one, and 5000 sends thousands of
    // nested groups through the parser.
    for (const int Depth : {MaxGroupDepth, MaxGroupDepth + 1, 5000}) {
        SCOPED_TRACE(Depth);
        QString Text;
        for (int i = 0; i < Depth; ++i)
            Text += QStringLiteral("@supports (display: block) { ");
        Text += QStringLiteral("a { x: 1 } ");
        // Exactly as many closing braces as groups opened, so "b" stands at top level. It is found
        // only if skipping matches the braces of the groups it passes over.
        Text += QString(Depth, u'}');
        Text += QStringLiteral(" b { y: 2 }");
        QStringList Selectors;
        for (const TReadRule& R : ReadAll(Text))
            Selectors << R.Selectors();
        if (Depth <= MaxGroupDepth)
            EXPECT_EQ(Selectors, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        else
            EXPECT_EQ(Selectors, QStringList{QStringLiteral("b")});
    }
}

TEST_F(CssParser, ScopePrefixesItsRulesAndAdjustsTheirWeight)
{
    const auto Rules = ReadAll(QStringLiteral("@scope (.card) { .title { x: 1 } :scope > p { y: 2 } & em { z: 3 } } "
                                              "@scope (.a, .b) { i { w: 4 } } u { v: 5 }"));
    ASSERT_EQ(Rules.size(), 5u);
    const TCSSSelector* Title = Rules[0].Section->Selectors.First();
    EXPECT_EQ(Title->AsString(), QStringLiteral(".card .title"));
    // An implied scope root must not add weight. The two classes in ".card .title" count 16 each,
    // and the -16 takes the root's share off again, which leaves 16. Where the rule names :scope
    // itself, the root counts and the adjustment is 0.
    EXPECT_EQ(Title->WeightAdjust, -16);
    EXPECT_TRUE(Title->Nested);
    EXPECT_EQ(Title->Specificity(), 16u);
    const TCSSSelector* Scoped = Rules[1].Section->Selectors.First();
    EXPECT_EQ(Scoped->AsString(), QStringLiteral(".card>p"));
    EXPECT_EQ(Scoped->WeightAdjust, 0);
    EXPECT_EQ(Rules[2].Section->Selectors.First()->AsString(), QStringLiteral(".card em"));
    // A root list with a comma scopes nothing.
    const TCSSSelector* Plain = Rules[3].Section->Selectors.First();
    EXPECT_EQ(Plain->AsString(), QStringLiteral("i"));
    EXPECT_FALSE(Plain->Nested);
    EXPECT_EQ(Rules[4].Selectors(), QStringList{QStringLiteral("u")});
    // A prefix left behind after the block would be put before later selectors such as "u".
    EXPECT_TRUE(Parser->NestPrefix.isEmpty());
}

// A missing root, an empty root or limit, or a stray word after the root makes the prelude
// invalid. The block is then skipped rather than read without a scope, so "a" must not show up.
TEST_F(CssParser, ScopePreludesThatAreNotAcceptedSkipTheirBlock)
{
    for (const char16_t* Text : {u"@scope { a { x: 1 } } b { y: 2 }", u"@scope to (.x) { a { x: 1 } } b { y: 2 }",
                                 u"@scope (.a) foo { a { x: 1 } } b { y: 2 }", u"@scope () { a { x: 1 } } b { y: 2 }",
                                 u"@scope (.a) to () { a { x: 1 } } b { y: 2 }"}) {
        SCOPED_TRACE(QString::fromUtf16(Text).toStdString());
        const auto Rules = ReadAll(QString::fromUtf16(Text));
        ASSERT_EQ(Rules.size(), 1u);
        EXPECT_EQ(Rules[0].Selectors(), QStringList{QStringLiteral("b")});
    }
    // A well-formed limit is accepted, and the selector is prefixed with the root alone.
    const auto Limited = ReadAll(QStringLiteral("@scope (.a) to (.b) { i { x: 1 } }"));
    ASSERT_EQ(Limited.size(), 1u);
    EXPECT_EQ(Limited[0].Selectors(), QStringList{QStringLiteral(".a i")});
}

TEST_F(CssParser, ScopeRootSpecificityIsThatOfItsFirstSelector)
{
    // An id counts 256 and a class 16, which makes 272. In a list the first selector decides, even
    // if a later one weighs more: "p, #x" gives 1. An empty root gives 0.
    EXPECT_EQ(ScopeRootSpecificity(QStringLiteral("#a .b"), true), 272);
    EXPECT_EQ(ScopeRootSpecificity(QStringLiteral("p, #x"), true), 1);
    EXPECT_EQ(ScopeRootSpecificity(QString(), true), 0);
}

TEST_F(CssParser, ImportsOutsideConditionalGroupsOnly)
{
    // The rules returned are ignored, since imports are collected in Parser->Imports. Of four
    // imports the two inside @supports and @scope are left out, while the one inside @media stays.
    ReadAll(QStringLiteral("@import url(a.css) print, screen; @media screen { @import \"b.css\"; } "
                           "@supports (display: block) { @import 'c.css'; } @scope (.x) { @import 'd.css'; } "
                           "a { x: 1 }"));
    ASSERT_EQ(Parser->Imports.size(), 2u);
    EXPECT_EQ(Parser->Imports[0].Url.CType, ctURI);
    EXPECT_EQ(Parser->Imports[0].Url.Name, QStringLiteral("a.css"));
    QStringList Media;
    for (const TCSSToken& T : Parser->Imports[0].Media)
        Media << T.Name;
    // The comma between the media names is not among the tokens.
    EXPECT_EQ(Media, QStringList({QStringLiteral("print"), QStringLiteral("screen")}));
    EXPECT_EQ(Parser->Imports[1].Url.Name, QStringLiteral("b.css"));
}

TEST_F(CssParser, KeyframeStepsAreReadUnderTheirName)
{
    // Steps come back as ordinary rules with the step as their selector, so the keyframes name is
    // what sets them apart. It must be empty again for "a" after the block.
    const auto Rules = ReadAll(QStringLiteral("@keyframes spin { from { x: 0 } 50% { x: 1 } to { x: 2 } } a { y: 1 }"));
    ASSERT_EQ(Rules.size(), 4u);
    const QStringList Steps{QStringLiteral("from"), QStringLiteral("50%"), QStringLiteral("to")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Rules[std::size_t(i)].KeyframesName, QStringLiteral("spin"));
        EXPECT_EQ(Rules[std::size_t(i)].Selectors(), QStringList{Steps[i]});
    }
    EXPECT_TRUE(Rules[3].KeyframesName.isEmpty());
}

TEST_F(CssParser, FontFaceAndPagePreludesAreSelectors)
{
    const auto Rules = ReadAll(QStringLiteral("@font-face { font-family: x } @page { margin: 0 }"));
    ASSERT_EQ(Rules.size(), 2u);
    EXPECT_TRUE(Rules[0].Section->FontFace);
    // The at-word, with its "@", serves as the tag. FontFace is a separate flag that @page does
    // not set.
    EXPECT_EQ(Rules[0].Section->Selectors.First()->Tag, QStringLiteral("@font-face"));
    EXPECT_FALSE(Rules[1].Section->FontFace);
    EXPECT_EQ(Rules[1].Section->Selectors.First()->Tag, QStringLiteral("@page"));
}

TEST_F(CssParser, UnreadableSelectorDropsTheDeclarations)
{
    const auto Rules = ReadAll(QStringLiteral("a, [a b] { x: 1 } c { y: 2 }"));
    ASSERT_EQ(Rules.size(), 2u);
    // One unreadable selector costs the whole rule its declarations, even though "a" is readable.
    // Both list entries remain, and the next rule is not affected.
    EXPECT_EQ(Rules[0].Section->Selectors.Count(), 2);
    EXPECT_TRUE(Rules[0].Declarations().isEmpty());
    EXPECT_EQ(Rules[1].Declarations(), QStringList{QStringLiteral("y=2")});
}

TEST_F(CssParser, ContainerBlocksChainTheirPreludes)
{
    const auto Rules =
        ReadAll(QStringLiteral("@container (min-width: 10px) { @container side (min-width: 20px) { a { x: 1 } } } "
                               "b { y: 2 } @container (bogus-feature) { c { z: 3 } }"));
    // The unknown feature makes the parser skip its block, so "c" is missing here and its prelude
    // is not among the two stored ones.
    ASSERT_EQ(Rules.size(), 2u);
    const THtContainerPrelude* Inner = Rules[0].Section->ContainerRule;
    ASSERT_NE(Inner, nullptr);
    // Outer links the inner prelude to the enclosing one. The rule "b" comes after both blocks and
    // so has no container.
    EXPECT_NE(Inner->Outer, nullptr);
    EXPECT_EQ(Rules[1].Section->ContainerRule, nullptr);
    EXPECT_EQ(Parser->ContainerPreludes.size(), 2u);
}

TEST_F(CssParser, StyleAttributeDeclarationList)
{
    TCSSParser P(QStringLiteral("color: red; margin: 0 } top: 1px"), true);
    // ReadDeclarations stores into Section, so the caller has to create one when ReadRule is not
    // used.
    P.Section = std::make_unique<TCSSSection>();
    P.ReadDeclarations();
    // Reading stops at the closing brace, so "top" is not taken. The brace also completes "margin:
    // 0", which has no semicolon.
    ASSERT_EQ(P.Section->Values.size(), 2u);
    EXPECT_EQ(P.Section->Values[1].NameToken.Name, QStringLiteral("margin"));
}

TEST_F(CssParser, ReadAllTokensHandsOutTheRest)
{
    TCSSParser P(QStringLiteral("a b"), true);
    TCSSTokens Tokens;
    P.ReadAllTokens(Tokens);
    // The blank between the names is a token of its own, which puts "b" at index 2, and no end
    // marker is added.
    ASSERT_EQ(Tokens.size(), 3);
    EXPECT_EQ(Tokens[2].Name, QStringLiteral("b"));
}

}  // namespace
