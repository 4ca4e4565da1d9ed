/*
 * Checks what the cascade leaves on an element: which declaration wins, how var(), inherit and
 * revert are resolved, and on which physical side a direction-dependent property lands. The first
 * half is a table of pages, each with its own check. The tests after it look at summary fields, at
 * animations and pseudo-elements, and at documents that are changed and styled again. The small
 * readers at the top look at values declared on the element itself, so that a dropped declaration
 * can be told from one that merely lost its effect.
 */
#include "css_test_document.h"

#include "pressbench/css/animations.h"
#include "pressbench/css/cascade.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The parts are joined with + and not with arg, so percent signs in Css need no care. Leaving out
// the doctype puts the document in quirks mode.
QString CascadePage(const QString& Css, const QString& Body, bool Standards = true)
{
    return (Standards ? QStringLiteral("<!DOCTYPE html>") : QString()) + QStringLiteral("<html><head><style>") + Css
           + QStringLiteral("</style></head><body>") + Body + QStringLiteral("</body></html>");
}

// The set is asked first, so a property not marked in it counts as absent and the record is not
// looked up. Checks for a dropped declaration rely on the null.
const TCSSValue* Own(const TBaseElementStyle& S, TCSSProperty Id)
{
    return S.PropertySet.test(Id) ? S.FindPropById(Id) : nullptr;
}

// The pixel length an element declares for Id; -1 when it declares none.
float OwnPx(const TBaseElementStyle& S, TCSSProperty Id)
{
    const TCSSValue* V = Own(S, Id);
    if (!V)
        return -1;
    // GetValue works on a copy, as V points to a constant record.
    TMeasure M = V->Measure;
    return M.GetValue();
}

// Zero stands for no colour. An opaque colour cannot be mistaken for it, as its alpha byte is
// 0xFF.
quint32 OwnColor(TBaseElementStyle& S, TCSSProperty Id)
{
    quint32 C = 0;
    return S.GetColorProp(Id, C, false, false) ? C : 0;
}

struct TCascadeCase
{
    const char* Name;
    const char* Css;
    const char* Body;
    std::function<void(TCssTestDocument&)> Check;
};

class CssCascadeTable : public testing::TestWithParam<TCascadeCase>
{};

// Every case builds a document of its own in standards mode, so no case depends on another one or
// on their order.
TEST_P(CssCascadeTable, Computes)
{
    const TCascadeCase& C = GetParam();
    TCssTestDocument Doc(CascadePage(QString::fromUtf8(C.Css), QString::fromUtf8(C.Body)));
    C.Check(Doc);
}

// A few rules run through the table. A var() that is undefined or part of a cycle unsets the
// property and does not bring back an earlier declaration: 50px followed by var(--w) leaves no
// width. A fallback is used when the variable is missing, and inherit on a variable climbs to the
// ancestor that has a value. The more specific rule wins for z-index too, so 1 beats 3 there. A
// width of auto takes the property out of the set again.
const TCascadeCase CascadeCases[] = {
    {"AuthorColourDropsAgentImage", "#b { background-color: white }", "<button id=b>x</button><button id=c>y</button>",
     [](TCssTestDocument& D) {
         // A background colour from the page removes the picture that buttons get by default; the
         // button without such a colour keeps it.
         EXPECT_EQ(Own(D.Style("#b"), cspBackgroundImage), nullptr);
         EXPECT_NE(Own(D.Style("#c"), cspBackgroundImage), nullptr);
     }},
    {"ResolvedVarColourDropsAgentImage",
     ":root { --x: white } #b { background-color: var(--x) } #c { background-color: var(--none) }",
     "<button id=b>x</button><button id=c>y</button>",
     [](TCssTestDocument& D) {
         // The colour of the first button resolves and counts like a plain one. The second
         // variable is undefined, so no colour results and the default picture has to stay.
         EXPECT_EQ(Own(D.Style("#b"), cspBackgroundImage), nullptr);
         EXPECT_NE(Own(D.Style("#c"), cspBackgroundImage), nullptr);
     }},
    {"ColorRevertRestoresAgentColour", "hr { color: green } hr { color: revert } #s { color: green }",
     "<hr id=a><hr id=s>",
     [](TCssTestDocument& D) {
         // Revert goes back past every page rule to the default grey of hr, not to the green that
         // the page declared before it.
         EXPECT_EQ(OwnColor(D.Style("#a"), cspColor), 0xFF808080u);
         EXPECT_EQ(OwnColor(D.Style("#s"), cspColor), 0xFF008000u);
     }},
    {"AllRevertKeepsDirection", "p { margin-top: 5px; color: red; direction: rtl } p { all: revert }", "<p id=p>x</p>",
     [](TCssTestDocument& D) {
         TBaseElementStyle& S = D.Style("#p");
         // The shorthand all leaves out direction, so colour and margin are given up while
         // right-to-left from the earlier rule stays.
         EXPECT_EQ(Own(S, cspColor), nullptr);
         EXPECT_NE(OwnPx(S, cspMarginTop), 5.0f);
         EXPECT_EQ(S.CalculatedDirection, cdRTL);
     }},
    {"MarginInlineStartRtl", "#p { direction: rtl; margin-inline-start: 10px }", "<div id=p>x</div>",
     [](TCssTestDocument& D) {
         // In right-to-left text the inline start is the right side. The left margin must stay
         // undeclared, or both sides would be indented.
         EXPECT_EQ(OwnPx(D.Style("#p"), cspMarginRight), 10.0f);
         EXPECT_EQ(Own(D.Style("#p"), cspMarginLeft), nullptr);
     }},
    {"MarginInlineStartVerticalRl", "#p { writing-mode: vertical-rl; margin-inline-start: 10px }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_EQ(OwnPx(D.Style("#p"), cspMarginTop), 10.0f); }},
    {"InlineSizeVertical", "#p { writing-mode: vertical-lr; inline-size: 30px; block-size: 20px }", "<div id=p>x</div>",
     [](TCssTestDocument& D) {
         // In vertical writing the inline axis runs from top to bottom, so inline-size becomes the
         // height and block-size the width.
         EXPECT_EQ(OwnPx(D.Style("#p"), cspHeight), 30.0f);
         EXPECT_EQ(OwnPx(D.Style("#p"), cspWidth), 20.0f);
     }},
    {"InheritedDirectionMapsInsets", "#o { direction: rtl } #p { position: absolute; inset-inline-start: 4px }",
     "<div id=o><div id=p>x</div></div>", [](TCssTestDocument& D) { EXPECT_EQ(OwnPx(D.Style("#p"), cspRight), 4.0f); }},
    {"UndefinedVarUnsetsWidth", "#p { width: 50px; width: var(--w) }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_EQ(Own(D.Style("#p"), cspWidth), nullptr); }},
    {"VarFallback", "#p { width: var(--w, 5px) }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_EQ(OwnPx(D.Style("#p"), cspWidth), 5.0f); }},
    {"VarFromSheet", ":root { --w: 7px } #p { width: var(--w) }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_EQ(OwnPx(D.Style("#p"), cspWidth), 7.0f); }},
    {"VarCycleUnresolved", ":root { --a: var(--b); --b: var(--a) } #p { width: 9px; width: var(--a) }",
     "<div id=p>x</div>", [](TCssTestDocument& D) { EXPECT_EQ(Own(D.Style("#p"), cspWidth), nullptr); }},
    {"SelfVariableInheritClimbs", "",
     "<div style='--x: 7px'><div style='--x: inherit'><p id=p style='width: var(--x)'>x</p></div></div>",
     [](TCssTestDocument& D) { EXPECT_EQ(OwnPx(D.Style("#p"), cspWidth), 7.0f); }},
    {"BorderTopColorInheritsFromShorthand", "#o { border: 1px solid red } #p { border-top-color: inherit }",
     "<div id=o><div id=p>x</div></div>",
     [](TCssTestDocument& D) {
         // The parent has no border-top-color of its own; inherit has to find the red inside its
         // border shorthand.
         const TCSSValue* V = Own(D.Style("#p"), cspBorderTopColor);
         ASSERT_NE(V, nullptr);
         EXPECT_EQ(V->Tokens[0].Color, 0xFFFF0000u);
     }},
    {"WidthAutoAfterPercent", "#p { width: 50% } div#p { width: auto }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_FALSE(D.Style("#p").PropertySet.test(cspWidth)); }},
    {"HigherZIndexRuleWins", "div#p { z-index: 1 } #p { z-index: 3 }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_EQ(D.Style("#p").ZIndex, 1); }},
    {"ZIndexLimited", "#p { z-index: 1e9 } #q { z-index: -1e20 }", "<div id=p>x</div><div id=q>y</div>",
     [](TCssTestDocument& D) {
         // Values are limited to 100000000 in both directions; -1e20 would not fit a 32-bit
         // integer at all.
         EXPECT_EQ(D.Style("#p").ZIndex, 100000000);
         EXPECT_EQ(D.Style("#q").ZIndex, -100000000);
     }},
    {"ZIndexWithoutANumberIsIgnored", "#p { z-index: 2 } #p { z-index: #BBB500 }", "<div id=p>x</div>",
     [](TCssTestDocument& D) { EXPECT_EQ(D.Style("#p").ZIndex, 2); }},
    {"ClearOverridden", "#p { clear: left } div#p { clear: none } #q { clear: both }",
     "<div id=p>x</div><div id=q>y</div>",
     [](TCssTestDocument& D) {
         // The more specific none has to reset the field that left would have set, not just be
         // skipped.
         EXPECT_EQ(D.Style("#p").Clear, 0);
         EXPECT_EQ(D.Style("#q").Clear, 3);
     }},
    {"ImportantAuthorBeatsStyleAttribute", "#p { color: red !important }", "<p id=p style='color: blue'>x</p>",
     [](TCssTestDocument& D) { EXPECT_EQ(OwnColor(D.Style("#p"), cspColor), 0xFFFF0000u); }},
};

// Name becomes part of the test name, so names in the table have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(CssCascade, CssCascadeTable, testing::ValuesIn(CascadeCases),
                         [](const testing::TestParamInfo<TCascadeCase>& I) { return std::string(I.param.Name); });

struct TWeightCase
{
    const char* Value;
    THtFontStyles Expected;
};

TEST(CssCascade, FontWeightBits)
{
    // Numbers between the usual weights go to the lighter one below 400 and to the heavier one
    // above it: 250 counts as ultra light and 650 as bold. Normal weight, 400, sets no bit.
    const TWeightCase Cases[] = {
        {"400", {}},         {"650", {hfsBold}}, {"lighter", {hfsLight}}, {"bold", {hfsBold}},
        {"900", {hfsBlack}}, {"150", {hfsThin}}, {"550", {hfsSemibold}},  {"250", {hfsUltraLight}}};
    for (const TWeightCase& C : Cases) {
        TCssTestDocument Doc(CascadePage(QStringLiteral("#p { font-weight: %1; font-style: italic }").arg(C.Value),
                                         QStringLiteral("<p id=p>x</p>")));
        THtFontStyles Expected = C.Expected;
        // Weight and slope share one set. Comparing the whole set shows that neither displaces the
        // other and that no second weight bit is left behind.
        Expected += hfsItalic;
        EXPECT_EQ(Doc.Style("#p").CalculatedTextStyle, Expected) << C.Value;
    }
}

// The duration comes from a more specific rule than the shorthand. It has to change the transition
// that the shorthand made and not add another: the count stays 1, and 1s becomes 500 milliseconds.
TEST(CssCascade, TransitionDurationReachesDeclaredTransitions)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("#p { transition: color 1s } div#p { transition-duration: 0.5s }"),
                                     QStringLiteral("<div id=p>x</div>")));
    const TBaseElementStyle& S = Doc.Style("#p");
    ASSERT_TRUE(S.Transitions);
    ASSERT_EQ(S.Transitions->Count(), 1);
    EXPECT_EQ(S.Transitions->Objects(0)->Duration, 500);
}

TEST(CssCascade, EagerFieldsFollowHighestPriority)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("#p { position: sticky; white-space: pre; word-break: keep-all; "
                                                    "zoom: 150%; visibility: hidden; text-decoration: underline }"),
                                     QStringLiteral("<div id=p>x</div>")));
    const TBaseElementStyle& S = Doc.Style("#p");
    // Sticky ends up as epStatic in this field.
    EXPECT_EQ(S.FPosition, epStatic);
    EXPECT_EQ(S.WhiteSpace, wsPre);
    // One declaration feeds two fields, and both have to follow it.
    EXPECT_EQ(S.CalculatedWordBreak, wbKeepAll);
    EXPECT_TRUE(S.CalculatedKeepAll);
    EXPECT_FLOAT_EQ(S.Zoom(), 1.5f);
    EXPECT_EQ(S.Visibility, cvHidden);
    EXPECT_TRUE(S.CalculatedTextStyle.Contains(hfsUnderline));
}

TEST(CssCascade, GeneralPropsFromWinners)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("#p { margin-left: 10%; padding-top: 2em; border: 2px solid; "
                                                    "background-color: transparent } #q { background-color: red }"),
                                     QStringLiteral("<div id=p>x</div><div id=q>y</div>")));
    const TBaseElementStyle& P = Doc.Style("#p");
    // GeneralProps tells which groups of properties matter on the element; RelativeProps marks
    // those that depend on another size, here the margin of 10% and the padding of 2em. The
    // percentage also sets MarginOfContainer. A transparent background does not count as one.
    EXPECT_TRUE(P.GeneralProps.Has(cgMargin));
    EXPECT_TRUE(P.RelativeProps.Has(cgMargin));
    EXPECT_TRUE(P.MarginOfContainer);
    EXPECT_TRUE(P.GeneralProps.Has(cgPadding));
    EXPECT_TRUE(P.RelativeProps.Has(cgPadding));
    EXPECT_TRUE(P.GeneralProps.Has(cgBorder));
    EXPECT_FALSE(P.GeneralProps.Has(cgBackground));
    EXPECT_TRUE(Doc.Style("#q").GeneralProps.Has(cgBackground));
}

// Whether a background is present: a picture counts beside a colour that
// is none, whatever the order of the declarations.
TEST(CssCascade, PictureKeepsTheBackgroundBesideNoColour)
{
    const struct
    {
        const char* Css;
        bool Present;
    } Cases[] = {
        {"background: transparent url(a.png)", true},
        {"background-color: transparent; background-image: url(a.png)", true},
        {"background-image: url(a.png); background-color: transparent", true},
        {"background-color: inherit; background-image: url(a.png)", true},
        {"background-color: inherit", false},
        {"background: red; background-color: transparent", false},
        {"background-color: transparent; background-color: red", true},
    };
    for (const auto& C : Cases) {
        // The extra div gives the element a parent without a background, so background-color:
        // inherit yields no colour and, by itself, no background.
        TCssTestDocument Doc(CascadePage(QStringLiteral("#p { %1 }").arg(QLatin1String(C.Css)),
                                         QStringLiteral("<div><div id=p>x</div></div>")));
        EXPECT_EQ(Doc.Style("#p").GeneralProps.Has(cgBackground), C.Present) << C.Css;
    }
}

TEST(CssCascade, RestyleReusesRecords)
{
    TCssTestDocument Doc(
        CascadePage(QStringLiteral(":root { --w: 7px } #p { width: var(--w); margin-inline-start: 3px }"),
                    QStringLiteral("<div id=p>x</div>")));
    // The count is taken after the first styling. If a pass added new records in place of using
    // the old ones, the list would grow with every restyle.
    const std::size_t Owned = Doc.Style("#p").RecordsOrNone().VarOwned.size();
    Doc.Restyle();
    Doc.Restyle();
    EXPECT_EQ(Doc.Style("#p").RecordsOrNone().VarOwned.size(), Owned);
    // The values are checked as well, since a reused record must still hold the right length.
    EXPECT_EQ(OwnPx(Doc.Style("#p"), cspWidth), 7.0f);
    EXPECT_EQ(OwnPx(Doc.Style("#p"), cspMarginLeft), 3.0f);
}

// Per direction class: the physical sides that margin-inline-start and
// padding-inline-end land on, and the sides they leave free.
struct TTurnCase
{
    const char* Class;
    TCSSProperty Margin;
    TCSSProperty FreeMargin;
    TCSSProperty Padding;
    TCSSProperty FreePadding;
};

TEST(CssCascade, LogicalDeclarationsFollowARestyledDirection)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("#p { margin-inline-start: 3px; padding-inline-end: 4px }"
                                                    " .r { direction: rtl } .v { writing-mode: vertical-rl }"),
                                     QStringLiteral("<div id=p>x</div>")));
    // The start margin and the end padding lie at opposite ends of the line, so they swap sides
    // under rtl and move to top and bottom in vertical text. In the last row the free sides are
    // those that the first row used, which shows that no side stays set from another direction.
    const TTurnCase Cases[] = {
        {"", cspMarginLeft, cspMarginRight, cspPaddingRight, cspPaddingLeft},
        {"r", cspMarginRight, cspMarginLeft, cspPaddingLeft, cspPaddingRight},
        {"v", cspMarginTop, cspMarginLeft, cspPaddingBottom, cspPaddingRight},
    };
    std::size_t Owned = 0;
    // Twice round: the second turn finds every record the first one made.
    for (int Round = 0; Round < 2; ++Round) {
        for (const TTurnCase& C : Cases) {
            Doc.Find(QStringLiteral("#p"))->SetAttribute(QStringLiteral("class"), QString::fromLatin1(C.Class));
            // Changing the class attribute has no effect on the computed style until the document
            // is styled again.
            Doc.Restyle();
            const TBaseElementStyle& S = Doc.Style("#p");
            EXPECT_EQ(OwnPx(S, C.Margin), 3.0f) << C.Class;
            EXPECT_EQ(Own(S, C.FreeMargin), nullptr) << C.Class;
            EXPECT_EQ(OwnPx(S, C.Padding), 4.0f) << C.Class;
            EXPECT_EQ(Own(S, C.FreePadding), nullptr) << C.Class;
        }
        // By the end of the first round all three directions have been seen, so the second round
        // should find its records ready and leave the count alone.
        if (Round == 0)
            Owned = Doc.Style("#p").RecordsOrNone().VarOwned.size();
    }
    EXPECT_EQ(Doc.Style("#p").RecordsOrNone().VarOwned.size(), Owned);
}

TEST(CssCascade, DeepVariableChainsAreBounded)
{
    // Each variable refers to the one before it, so --v20 takes twenty steps down to 1px and still
    // resolves. At forty steps the chain is given up, and the width is unset although 9px was
    // declared first.
    QString Css = QStringLiteral(":root { --v0: 1px;");
    for (int I = 1; I <= 40; ++I)
        Css += QStringLiteral(" --v%1: var(--v%2);").arg(I).arg(I - 1);
    Css += QStringLiteral(" --big: a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a;");
    // Here the length grows and not just the depth. Every level doubles the one before, starting
    // with two copies of --big, so --g11 would expand to 4096 copies. A limit on depth alone would
    // let such a chain become very long with few steps.
    QString Grow = QStringLiteral("--g0: var(--big) var(--big);");
    for (int I = 1; I < 12; ++I)
        Grow += QStringLiteral(" --g%1: var(--g%2) var(--g%2);").arg(I).arg(I - 1);
    Css += Grow
           + QStringLiteral("} #a { width: var(--v20) } #b { width: 9px; width: var(--v40) } "
                            "#c { width: 9px; width: var(--g11) }");
    TCssTestDocument Doc(CascadePage(Css, QStringLiteral("<div id=a></div><div id=b></div><div id=c></div>")));
    EXPECT_EQ(OwnPx(Doc.Style("#a"), cspWidth), 1.0f);
    EXPECT_EQ(Own(Doc.Style("#b"), cspWidth), nullptr);
    EXPECT_EQ(Own(Doc.Style("#c"), cspWidth), nullptr);
}

TEST(CssCascade, MonospaceFontSizeAndBack)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("code span { font-family: serif }"),
                                     QStringLiteral("<code id=c>x<span id=s>y</span></code>")));
    // The default monospace font of code brings a smaller size, 13 in place of 16.
    EXPECT_FLOAT_EQ(Doc.Style("#c").IntFontSize(), 13.0f);
    // The span goes back to a serif font and must return to 16, not inherit the reduced 13 from
    // its parent.
    EXPECT_FLOAT_EQ(Doc.Style("#s").IntFontSize(), 16.0f);
}

TEST(CssCascade, LineHeightLiftByMode)
{
    for (const bool Standards : {true, false}) {
        TCssTestDocument Doc(
            CascadePage(QStringLiteral("span { line-height: 1 }"), QStringLiteral("<span id=s>x</span>"), Standards));
        // The rest of the loop makes sense only if the doctype really selected the mode.
        ASSERT_EQ(Doc.Quirks(), !Standards);
        TMeasure Lifted;
        TMeasure Plain;
        Doc.Style("#s").LineHeight(Lifted);
        Doc.Style("#s").LineHeightNoLift(Plain);
        // A line height of 1 is raised to 1.2 in standards mode and left alone in quirks mode. The
        // second accessor gives the declared 1 in both.
        EXPECT_FLOAT_EQ(Lifted.FValue, Standards ? 1.2f : 1.0f);
        EXPECT_FLOAT_EQ(Plain.FValue, 1.0f);
    }
}

TEST(CssCascade, AnimationStepAppliedOnTop)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("@keyframes k { from { width: 10px } to { width: 20px } } "
                                                    "#p { width: 5px; animation: k 1s infinite }"),
                                     QStringLiteral("<div id=p>x</div>")));
    // No time has passed yet, so the first step of the animation applies and its 10px covers the
    // declared 5px.
    EXPECT_EQ(OwnPx(Doc.Style("#p"), cspWidth), 10.0f);
    Doc.Animates = false;
    // The switch takes effect with the next styling. The declared 5px must come back, so the
    // animation step may not have overwritten it for good.
    Doc.Restyle();
    EXPECT_EQ(OwnPx(Doc.Style("#p"), cspWidth), 5.0f);
}

TEST(CssCascade, AnimationNoLongerDeclaredIsDropped)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("@keyframes k { from { width: 10px } }"),
                                     QStringLiteral("<div id=p style='animation: k 1s'>x</div>")));
    // The next line shares the animation, so it has to exist at this point.
    ASSERT_TRUE(Doc.Style("#p").Animation);
    // What the animation thread holds while it advances.
    const TCSSAnimationRef Held = Doc.Style("#p").Animation.Share();
    TStyledHTMLNode* P = Doc.Find(QStringLiteral("#p"));
    P->SetAttribute(QStringLiteral("style"), QStringLiteral("color: red"));
    // The flag is cleared by hand so that the next styling reads the new text of the style
    // attribute.
    P->Flags.Exclude(efSelfStyleProcessed);
    Doc.Restyle();
    EXPECT_FALSE(Doc.Style("#p").Animation);
    // A count of 1 means that the element has let go of the animation and Held is the last owner.
    EXPECT_EQ(Held.use_count(), 1);
    // An animation that was dropped must not go on for a holder that still advances it: either
    // Advance reports false or Running does. Running is asked only after Advance has returned
    // true.
    EXPECT_FALSE(Held->Advance(10) && Held->Running());
}

}  // namespace

namespace {

TEST(CssCascade, HostileDocumentsFinish)
{
    // Ten thousand nested elements inherit colours and look up a variable. Work that climbed to
    // the root from every element would take about 50 million steps, and a deep recursion could
    // exhaust the stack. The point is that styling, one advance and the release of the document
    // come to an end.
    const QString Deep = QStringLiteral("<!DOCTYPE html><style>div div div { padding-inline-end: 1px; color: inherit; "
                                        "border-top-color: inherit; width: var(--w, 2em) } div { --w: 3px }</style>")
                         + QStringLiteral("<div>").repeated(10000) + QStringLiteral("x");
    TCssTestDocument Doc(Deep);
    Doc.Advance(16);
    EXPECT_NE(Doc.Find(QStringLiteral("div")), nullptr);
}

}  // namespace

namespace {

TEST(CssCascade, PseudoElementBoxes)
{
    TCssTestDocument Doc(CascadePage(QStringLiteral("p { font-weight: bold } p::before { color: red } "
                                                    "#p::after { width: 3px } li::marker { color: blue }"),
                                     QStringLiteral("<p id=p>x</p><ul><li id=l>y</li></ul>")));
    TBaseElementStyle& Before = Doc.PseudoStyle(QStringLiteral("#p"), pcBefore);
    EXPECT_EQ(OwnColor(Before, cspColor), 0xFFFF0000u);
    // The box before the paragraph declares no weight and gets bold from the paragraph it belongs
    // to.
    EXPECT_TRUE(Before.CalculatedTextStyle.Contains(hfsBold));
    // The width was declared for the box after the paragraph and must not reach the one before it.
    EXPECT_EQ(Own(Before, cspWidth), nullptr);
    EXPECT_EQ(OwnPx(Doc.PseudoStyle(QStringLiteral("#p"), pcAfter), cspWidth), 3.0f);
    EXPECT_EQ(OwnColor(Doc.PseudoStyle(QStringLiteral("#l"), pcMarker), cspColor), 0xFF0000FFu);
    // Nor may the red of a pseudo-element leak into the style of the paragraph itself.
    EXPECT_EQ(Own(Doc.Style("#p"), cspColor), nullptr);
}

}  // namespace
