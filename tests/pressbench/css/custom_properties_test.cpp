/*
 * Checks which custom property declaration an element ends up with and what var() makes of it. The
 * lookup tests build a TVarDoc, a parsed node tree beside a parsed sheet, and ask FindVariableFor
 * directly without running a cascade. The substitution test instead styles a whole
 * TCssTestDocument and reads the width that results. A lookup also leaves the @property
 * registration it used in a shared slot, which some tests read straight afterwards.
 */
#include "pressbench/css/cascade.h"
#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/custom_properties.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "css_test_document.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

struct TVarDoc
{
    TVarDoc(const QString& Html, const QString& Css)
    {
        Root.Parse(Html);
        Sheet.Parse(Css);
        // Runs after parsing because it evaluates the media blocks of the sheet. The tests with
        // print blocks rely on it to leave those out.
        Sheet.TestMediaSets(TCSSMedia(), 800, 800, 600, 600);
    }

    TStyledHTMLNode* Node(const QString& Id)
    {
        // The id has to exist in the Html: a miss is recorded as a failure, but null is still
        // returned to the caller.
        auto* N = dynamic_cast<TStyledHTMLNode*>(Root.FindNodebyAttr(u"", u"id", Id));
        EXPECT_TRUE(N) << Id.toStdString();
        return N;
    }

    // The value text of --Name for the element; "-" when none applies.
    QString Value(const QString& Id, const QString& Name = "x")
    {
        // Name is given without its two dashes. A declaration that does not apply yields "-",
        // which keeps it apart from one with an empty value.
        TCSSVariable* V = nullptr;
        if (!FindVariableFor(Sheet, Name, Node(Id), V))
            return "-";
        QString Text;
        for (const TCSSToken& T : V->Tokens)
            Text += T.Name;
        return Text.trimmed();
    }

    TStyledHTMLNode Root;
    TCSSStyleSheet Sheet;
};

class CssCustomProperties : public testing::Test
{
public:
    // Done once before the first test of the suite; no test here registers the properties itself.
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

struct TVarCase
{
    const char* Name;
    const char* Html;
    const char* Css;
    const char* Expected;  // "id=value" pairs, "-" for none
};

// An element's own declaration beats that of an ancestor whatever their order in the sheet. In
// ClassRules, ab takes 2 from its own class although it lies inside a, while in has no rule and
// takes 1 from a. An unregistered inherit falls back to the older declaration on the same element,
// and initial ends the search before the div's 1 is reached.
const TVarCase ScopeTable[] = {
    {"ClassRules",
     "<div class=a id=a><p class=b id=ab></p><span id=in></span></div><p class=b id=b><i class=a id=ba></i></p>",
     ".a {--x: 1} .b {--x: 2}", "a=1 ab=2 in=1 b=2 ba=1"},
    // Rules with combinators are tested, not taken to apply everywhere.
    {"ChildCombinator", "<div><p id=child><b id=below></b></p></div><p id=other></p>", "div > p {--x: 1}",
     "child=1 below=1 other=-"},
    {"NearestBeatsNewer", "<div class=outer id=o><p id=p></p></div>", "p {--x: near} .outer {--x: far}",
     "p=near o=far"},
    {"Root", "<html><body><p id=p></p></body></html>", ":root {--x: r}", "p=r"},
    {"NotArgument", "<p class=y id=y></p><p id=n></p>", "p:not(.y) {--x: 1}", "y=- n=1"},
    {"UnregisteredInheritUsesOlder", "<p id=p></p>", "p {--x: old} p {--x: inherit}", "p=old"},
    {"InitialAnswersNothing", "<div><p id=p></p></div>", "div {--x: 1} p {--x: initial}", "p=-"},
    {"ExcludedMedia", "<p id=p></p>", "p {--x: 1} @media print { p {--x: 2} }", "p=1"},
    {"Undefined", "<p id=p></p>", "p {--y: 1}", "p=-"},
};

TEST_F(CssCustomProperties, NearestApplicableDeclarationWins)
{
    for (const TVarCase& C : ScopeTable) {
        SCOPED_TRACE(C.Name);
        TVarDoc Doc(QString::fromUtf8(C.Html), QString::fromUtf8(C.Css));
        // Pairs are split at blanks and then at the equals sign, so an expected value can contain
        // neither.
        for (const QString& Pair : QString::fromUtf8(C.Expected).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList Parts = Pair.split(u'=');
            EXPECT_EQ(Doc.Value(Parts[0]), Parts[1]) << C.Name << " " << Pair.toStdString();
        }
    }
}

TEST_F(CssCustomProperties, HoverRuleAppliesOnlyWhileHovered)
{
    TVarDoc Doc("<p id=p></p>", "p:hover {--x: 1}");
    EXPECT_EQ(Doc.Value("p"), "-");
    TStyledHTMLNode* P = Doc.Node("p");
    // The style has to be created before the pseudo-class can be set on it in the next statement.
    // No restyle follows: the second lookup must test the hover rule afresh.
    P->CreateStyle();
    P->BaseStyle()->CurrentPC += pcHover;
    EXPECT_EQ(Doc.Value("p"), "1");
}

TEST_F(CssCustomProperties, NonInheritingRegistrationAppliesToTheElementOnly)
{
    TVarDoc Doc("<div id=d><p id=p></p></div>",
                "@property --x {syntax: '*'; inherits: false; initial-value: init} div {--x: 1}");
    EXPECT_EQ(Doc.Value("d"), "1");
    // With inherits set to false, the paragraph gets the registered initial value, not the 1
    // declared on its parent.
    EXPECT_EQ(Doc.Value("p"), "init");
    // The slot still holds the registration found by the last lookup, with the name stored without
    // dashes.
    EXPECT_TRUE(CSSRegistrationSlot());
    EXPECT_EQ(CSSRegistrationSlot()->Name, "x");
}

// For a registered property, inherit skips the older --x: 2 on the same element and takes the
// parent's 1, even though the property does not inherit by itself. The unregistered case in the
// table above goes the other way.
TEST_F(CssCustomProperties, RegisteredInheritRestartsAtTheParent)
{
    TVarDoc Doc("<div id=d><p id=p></p></div>",
                "@property --x {syntax: '*'; inherits: false; initial-value: init} div {--x: 1} p {--x: 2} "
                "p {--x: inherit}");
    EXPECT_EQ(Doc.Value("p"), "1");
}

TEST_F(CssCustomProperties, RegistrationInExcludedMediaIsSkipped)
{
    // The print registration comes later and would win with b if its media block were not left
    // out.
    TVarDoc Doc("<p id=p></p>", "@property --x {syntax: '*'; inherits: false; initial-value: a} "
                                "@media print { @property --x {syntax: '*'; inherits: false; initial-value: b} }");
    EXPECT_EQ(Doc.Value("p"), "a");
    TVarDoc Plain("<p id=p></p>", "p {--y: 1}");
    // The value is ignored; the lookup of x is made for its effect on the slot, which must be
    // emptied when the sheet registers nothing.
    Plain.Value("p");
    EXPECT_FALSE(CSSRegistrationSlot());
}

TEST_F(CssCustomProperties, SelfStyleDeclarations)
{
    TVarDoc Doc("<div id=d style='--x: 1'><p id=p style='--x: inherit'><b id=b style='--x: initial'></b></p></div>",
                "");
    // Style attributes have to be built into sheets of their own, node by node, before
    // FindSelfVariable can search them.
    for (const char* Id : {"d", "p", "b"})
        Doc.Node(Id)->BuildSelfStyleSheet();
    TCSSVariable* Decl = nullptr;
    // The inherit on p leads on to the parent, so the declaration returned is the 1 of d.
    EXPECT_EQ(FindSelfVariable("x", Doc.Node("p"), Decl, false), svFound);
    ASSERT_TRUE(Decl);
    EXPECT_EQ(Decl->Tokens.first().Name, "1");
    // With the last argument true, the inherit is not followed to d and nothing is found.
    EXPECT_EQ(FindSelfVariable("x", Doc.Node("p"), Decl, true), svNone);
    // An explicit initial is told apart from a missing declaration, which gives svNone.
    EXPECT_EQ(FindSelfVariable("x", Doc.Node("b"), Decl, false), svInitial);
    EXPECT_EQ(FindSelfVariable("y", Doc.Node("b"), Decl, false), svNone);
}

// The lookup climbs from the deepest div, and a descendant selector may climb again from every
// level. Done naively, 10000 levels would cost about 50 million steps. No span or section exists,
// so neither rule can match and no early hit shortens the search. There is no time check; lost
// bounds would show as a slow run.
TEST_F(CssCustomProperties, DeepTreeLookupStaysBounded)
{
    TStyledHTMLNode Root;
    THtNode* Parent = &Root;
    for (int i = 0; i < 10000; ++i) {
        Parent = Parent->AddChild(TStyledHTMLNode::StaticClass());
        Parent->SetTag("div");
    }
    TCSSStyleSheet Sheet;
    Sheet.Parse("span div div {--x: 1} section > div {--x: 2}");
    TCSSVariable* V = nullptr;
    EXPECT_FALSE(FindVariableFor(Sheet, "x", static_cast<TStyledHTMLNode*>(Parent), V));
}

// The width the cascade leaves on #t, as text; "-" when none.
QString CascadedWidth(const QString& Css)
{
    TCssTestDocument Doc("<!DOCTYPE html><html><head><style>" + Css
                         + "</style></head><body><p id=t></p></body></html>");
    const TCSSValue* V = Doc.Style("#t").FindPropById(cspWidth);
    if (!V)
        return "-";
    QString Text;
    for (const TCSSToken& T : V->Tokens)
        Text += T.Name;
    return Text.trimmed();
}

TEST_F(CssCustomProperties, VarSubstitution)
{
    // Each variable refers to the one before it, so --v20 needs twenty steps to reach 1px. The
    // rows using --v20 and --v40 expect the depth limit to lie between the two: the first
    // resolves, the second takes its fallback of 9px.
    QString Chain = "#t {--v0: 1px";
    for (int i = 1; i <= CSSVarDepthLimit + 8; ++i)
        Chain += QStringLiteral("; --v%1: var(--v%2)").arg(i).arg(i - 1);
    // Stored values keep no white space: twice this is above the token limit.
    const QString Words = QString("a ").repeated(CSSVarTokenLimit / 2 + 50);
    // In the last row --t alone is within the token limit, but --u doubles it to the limit plus
    // 100, so --u fails and the fallback 2px is used. The row with --a and --b is a cycle, which
    // must end in the fallback too.
    const struct
    {
        QString Css;
        QString Width;
    } Cases[] = {
        {"#t {--w: 5px; width: var(--w)}", "5px"},
        {"body {--w: 6px} #t {width: var(--w)}", "6px"},
        {"#t {width: var(--none, 7px)}", "7px"},
        {"#t {--a: var(--b); --b: var(--a); width: var(--a, 3px)}", "3px"},
        {Chain + "; width: var(--v20)}", "1px"},
        {Chain + "; width: var(--v40, 9px)}", "9px"},
        {"#t {--t: " + Words + "; --u: var(--t) var(--t); width: var(--u, 2px)}", "2px"},
    };
    for (const auto& C : Cases) {
        // Shortened because the chain and the repeated words make very long sheets.
        SCOPED_TRACE(C.Css.left(80).toStdString());
        EXPECT_EQ(CascadedWidth(C.Css), C.Width);
    }
    // Undefined without fallback: the declaration is dropped or unset.
    const QString Undefined = CascadedWidth("#t {width: var(--none)}");
    EXPECT_TRUE(Undefined == "-" || Undefined == "auto") << Undefined.toStdString();
}

}  // namespace
