/*
 * Checks @property registration from both ends: the syntax string with the values it admits, and
 * the rule text with the record a parser collects from it. SyntaxSummary flattens a parsed syntax
 * into a short string, so that tables can state the expected result as text. ReadRecords runs
 * ReadPropertyRule on a fresh parser and reports both the records and the token type reading
 * stopped on, which shows how much input was consumed. The tests share no state.
 */
#include "pressbench/css/css_property_rule.h"

#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_parser.h"

#include "css_test_tokens.h"

#include <gtest/gtest.h>

namespace {

// Components as "kind[multiplier][:ident]" joined by spaces; "*" universal.
QString SyntaxSummary(const TCSSPropReg& Reg)
{
    // A universal syntax is written as a bare star before the components are looked at, so a
    // universal registration never shows what its component list holds.
    if (Reg.Universal)
        return QStringLiteral("*");
    QStringList Parts;
    for (const TCSSPropSynComp& C : Reg.Components) {
        QString S = QString::number(C.Kind);
        // A null character stands for no multiplier: "<length>" gives "3", while "<color>#" gives
        // "8#".
        if (!C.Multiplier.isNull())
            S += C.Multiplier;
        if (!C.Ident.isEmpty())
            S += u':' + C.Ident;
        Parts << S;
    }
    return Parts.join(u' ');
}

struct TSyntaxCase
{
    const char16_t* Text;
    const char16_t* Summary;  // null: the syntax fails
};

TEST(CssPropertyRule, ParseSyntaxAcceptsTypesLiteralsAndMultipliers)
{
    // Type names ignore case, so "<Length-Percentage>" still gives kind 7. "<transform-list>"
    // reads as kind 16 with a "+" already attached, and writing a further "#" or "+" after it
    // fails. An empty syntax fails too, and so does "a || b", because a component is missing
    // between the two bars.
    const TSyntaxCase Cases[] = {
        {u"<length>", u"3"},
        {u"  *  ", u"*"},
        {u"<color>#", u"8#"},
        {u"<color>+", u"8+"},
        {u"<Length-Percentage>", u"7"},
        {u"small | medium", u"1:small 1:medium"},
        {u"foo+ | <integer>", u"1+:foo 5"},
        {u"\u00e9-x_1", u"1:\u00e9-x_1"},
        {u"<transform-list>", u"16+"},
        {u"<transform-list>#", nullptr},
        {u"<transform-list>+", nullptr},
        {u"<foo>", nullptr},
        {u"<length>x", nullptr},
        {u"<length", nullptr},
        {u"1abc", nullptr},
        {u"a.b", nullptr},
        {u"+", nullptr},
        {u"a || b", nullptr},
        {u"", nullptr},
    };
    for (const TSyntaxCase& C : Cases) {
        // A new registration for each row keeps the components of one syntax out of the summary of
        // the next.
        TCSSPropReg Reg;
        const QString Text = QString::fromUtf16(C.Text);
        // One comparison covers both outcomes, as a null summary means the parse has to return
        // false. For those rows nothing is checked about what is left in Reg.
        ASSERT_EQ(Reg.ParseSyntax(Text), C.Summary != nullptr) << Text.toStdString();
        if (C.Summary) {
            EXPECT_EQ(SyntaxSummary(Reg), QString::fromUtf16(C.Summary)) << Text.toStdString();
        }
    }
}

struct TSyntaxMatchCase
{
    const char16_t* Syntax;
    const char16_t* Value;
    bool Matches;
};

TEST(CssPropertyRule, MatchesValuesAgainstTheSyntax)
{
    // The near misses mark the borders. Zero needs no unit as a length, but "10" does, and "90" is
    // no angle. Literal idents compare by exact case, so "Medium" fails against "medium", while
    // colour names and units ignore case. An integer is judged by how it is written: "5.0" and
    // "1e2" fail although both are whole numbers. A "#" list wants commas and a "+" list wants
    // none, and one item satisfies either.
    const TSyntaxMatchCase Cases[] = {
        {u"<length>", u"0", true},
        {u"<length>", u"-0.0", true},
        {u"<length>", u"10px", true},
        {u"<length>", u"1Q", true},
        {u"<length>", u"2em", true},
        {u"<length>", u"3dvmax", true},
        {u"<length>", u"10%", false},
        {u"<length>", u"10", false},
        {u"<length>", u"calc(1px + 2px)", true},
        {u"<length>", u"rgb(1, 2, 3)", false},
        {u"<length>", u"10px 2px", false},
        {u"<length>", u"", false},
        {u"<length>#", u"1px, 2px", true},
        {u"<length>#", u"1px,", false},
        {u"<length>+", u"1px 2px", true},
        {u"<length-percentage>", u"10%", true},
        {u"<color>#", u"red", true},
        {u"<color>#", u"#fff", true},
        {u"<color>#", u"rgb(1 2 3)", true},
        {u"<color>#", u"red, #fff, rgb(1 2 3)", true},
        {u"<color>#", u"red #fff", false},
        {u"<color>+", u"red #ffff rgb(1 2 3)", true},
        {u"<color>+", u"red, blue", false},
        {u"<color>", u"#fffff", false},
        {u"<color>", u"#ggg", false},
        {u"<color>", u"currentColor", true},
        {u"<color>", u"ButtonFace", true},
        {u"<color>", u"accentcolortext", true},
        {u"<color>", u"notacolor", false},
        {u"<color>", u"color-mix(in srgb, red, blue)", true},
        {u"small | medium", u"small", true},
        {u"small | medium", u"medium", true},
        {u"small | medium", u"Medium", false},
        {u"<integer>", u"5", true},
        {u"<integer>", u"+5", true},
        {u"<integer>", u"5.0", false},
        {u"<integer>", u"1e2", false},
        {u"<number>", u"1.5", true},
        {u"<number>", u"round(1.5)", true},
        {u"<percentage>", u"5%", true},
        {u"<angle>", u"90deg", true},
        {u"<angle>", u"1TURN", true},
        {u"<angle>", u"90", false},
        {u"<time>", u"2s", true},
        {u"<time>", u"5ms", true},
        {u"<resolution>", u"96dpi", true},
        {u"<resolution>", u"2x", true},
        {u"<custom-ident>", u"foo", true},
        {u"<custom-ident>", u"inherit", false},
        {u"<string>", u"'a'", true},
        {u"<url>", u"url(a.png)", true},
        {u"<url>", u"src(\"a.png\")", true},
        {u"<image>", u"linear-gradient(red, blue)", true},
        {u"<transform-function>", u"rotate(1deg)", true},
        {u"<transform-function>", u"rotate(1deg) scale(2)", false},
        {u"<transform-list>", u"rotate(1deg) scale(2)", true},
        {u"<transform-list>", u"none", false},
        {u"<number>", u"(1)", false},
        {u"*", u"anything { at all", true},
    };
    for (const TSyntaxMatchCase& C : Cases) {
        TCSSPropReg Reg;
        // A syntax that does not parse stops the test here, since matching against it would say
        // nothing about the value.
        ASSERT_TRUE(Reg.ParseSyntax(QString::fromUtf16(C.Syntax)));
        const QString Value = QString::fromUtf16(C.Value);
        EXPECT_EQ(Reg.Matches(ValueTokens(Value)), C.Matches)
            << QString::fromUtf16(C.Syntax).toStdString() << " / " << Value.toStdString();
    }
}

TEST(CssPropertyRule, ComputationallyDependentValues)
{
    // Substitution functions such as var() and env() count as dependent even with CheckUnits off,
    // in either letter case. Relative units count only with it on, which is why "1em" appears
    // twice with opposite answers. The calc() row shows that a unit inside a function is found as
    // well.
    const struct
    {
        const char* Value;
        bool CheckUnits;
        bool Dependent;
    } Cases[] = {{"var(--a)", false, true}, {"ENV(x)", false, true},         {"attr(x)", true, true},
                 {"1em", true, true},       {"1em", false, false},           {"2cqmin", true, true},
                 {"1px", true, false},      {"calc(1rlh + 1px)", true, true}};
    for (const auto& C : Cases)
        EXPECT_EQ(IsComputationallyDependent(ValueTokens(QString::fromLatin1(C.Value)), C.CheckUnits), C.Dependent)
            << C.Value;
}

// The record the parser collects from Text, which starts with "@property".
std::vector<TCSSPropRegRec> ReadRecords(const QString& Text, TCSSTokenType& After)
{
    TCSSParser Parser(Text, true);
    Parser.Next();
    ReadPropertyRule(Parser);
    // Read after the rule is done, so the caller can tell a consumed block from one the parser
    // stopped inside.
    After = Parser.Token().CType;
    // The parser is local to this function, so its records are copied out before it goes away.
    return Parser.PropRegs;
}

TEST(CssPropertyRule, ReadsTheRuleIntoARecord)
{
    TCSSTokenType After;
    const std::vector<TCSSPropRegRec> Recs = ReadRecords(
        QStringLiteral("@property --My-X /* c */ { syntax: '<length>'; inherits: False; initial-value: 0px }a"), After);
    ASSERT_EQ(Recs.size(), 1u);
    const TCSSPropRegRec& R = Recs.front();
    // The name is stored without its leading dashes and in lower case: "--My-X" becomes "my-x".
    EXPECT_EQ(R.Name, u"my-x");
    EXPECT_TRUE(R.SyntaxValid);
    EXPECT_EQ(R.Syntax, u"<length>");
    EXPECT_TRUE(R.InheritsValid);
    // The keyword is folded to lower case, so "False" in the rule is kept as "false".
    EXPECT_EQ(R.Inherits, u"false");
    EXPECT_TRUE(R.HasInitial);
    // The spaces around the value are not part of it: " 0px " leaves a single token. The size is
    // asserted because front() on an empty list is undefined.
    ASSERT_EQ(R.Initial.size(), 1);
    EXPECT_EQ(R.Initial.front().Name, u"0px");
    EXPECT_EQ(After, ctIdent);  // the token after the block
}

TEST(CssPropertyRule, DescriptorsAreCheckedOneByOne)
{
    // Each descriptor is judged apart from the others. A second syntax descriptor replaces a good
    // first one even when it is bad itself, as the unquoted <length> shows. A missing descriptor
    // leaves its flag false. The counts 0 and -1 differ: "initial-value: ;" is present but empty,
    // and -1 means no initial value was taken at all.
    const struct
    {
        const char* Block;
        bool SyntaxValid;
        bool InheritsValid;
        int InitialCount;  // -1: no initial value
    } Cases[] = {
        {"syntax: '*' !important; inherits: true", false, true, -1},
        {"syntax: '*'; syntax: <length>; inherits: true false", false, false, -1},
        {"syntax: '<length>' '*'; inherits: 'true'", false, false, -1},
        {"initial-value: {a} b; inherits: true", false, true, 4},
        {"initial-value: ; syntax: '*'", true, false, 0},
        {"SYNTAX: '*'; unknown: 1; inherits: true;", true, true, -1},
    };
    for (const auto& C : Cases) {
        TCSSTokenType After;
        const std::vector<TCSSPropRegRec> Recs =
            ReadRecords(QStringLiteral("@property --x { %1 }").arg(QLatin1String(C.Block)), After);
        // Bad descriptors do not suppress the record. It is still appended, and its flags tell
        // which parts can be used.
        ASSERT_EQ(Recs.size(), 1u) << C.Block;
        EXPECT_EQ(Recs.front().SyntaxValid, C.SyntaxValid) << C.Block;
        EXPECT_EQ(Recs.front().InheritsValid, C.InheritsValid) << C.Block;
        EXPECT_EQ(Recs.front().HasInitial ? int(Recs.front().Initial.size()) : -1, C.InitialCount) << C.Block;
    }
}

TEST(CssPropertyRule, PreludeMustNameOneCustomProperty)
{
    // A valid name followed by ";" or "}" still yields a record without any block. The semicolon
    // is consumed, but the closing brace is left as the current token for whoever reads the
    // enclosing block. A rejected prelude yields no record, yet its block is skipped: "x {}a" ends
    // on the ident "a", and the rows with nothing after the block end on ctUnknown.
    const struct
    {
        const char* Text;
        bool Appended;
        TCSSTokenType After;
    } Cases[] = {{"@property --x;a", true, ctIdent},       {"@property --x}", true, ctBlockEnd},
                 {"@property x {}a", false, ctIdent},      {"@property -- {}a", false, ctIdent},
                 {"@property --x y {}", false, ctUnknown}, {"@property --x 5 {}", false, ctUnknown},
                 {"@property {}", false, ctUnknown}};
    for (const auto& C : Cases) {
        TCSSTokenType After;
        EXPECT_EQ(ReadRecords(QString::fromLatin1(C.Text), After).size(), C.Appended ? 1u : 0u) << C.Text;
        EXPECT_EQ(After, C.After) << C.Text;
    }
}

}  // namespace
