/*
 * Parses small HTML pages and checks what the computed-style getters report for one element. Page
 * wraps a style sheet and a body into a document, Doc.Style fetches the style by selector, and
 * lengths come back through a TMeasure out parameter whose GetValue gives pixels. Table-driven
 * tests build a fresh document per row, so no state passes between rows. No layout is run by the
 * tests, so one that needs container sizes writes them into the nodes first. The last test skips
 * the parser and links nodes and declarations by hand to reach a depth of 10000.
 */
#include "css_test_document.h"

#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

namespace {

// The two templates differ in the doctype alone, which is what switches the parsed document
// between standards and quirks mode.
const QString Standards = QStringLiteral("<!DOCTYPE html><html><head><style>%1</style></head><body>%2</body></html>");
const QString Quirky = QStringLiteral("<html><head><style>%1</style></head><body>%2</body></html>");

QString Page(const QString& Css, const QString& Body, bool Quirks = false)
{
    // Both strings go into a single arg call, so a "%1" or "%2" inside Css is not taken for a
    // placeholder, as it would be with two chained calls.
    return (Quirks ? Quirky : Standards).arg(Css, Body);
}

TEST(CssComputedStyle, DefaultsWithoutDeclarations)
{
    TCssTestDocument Doc(Page({}, QStringLiteral("<span id=s>x</span>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#s"));
    EXPECT_EQ(S.ListStyleType(), lstDisc);
    EXPECT_EQ(S.FlexShrink(), 1);
    EXPECT_EQ(S.FlexGrow(), 0);
    EXPECT_EQ(S.Opacity(), 1);
    EXPECT_EQ(S.ColumnCount(), 1);
    EXPECT_EQ(S.AlignSelf(), aiInherit);
    EXPECT_TRUE(S.ContentEditable());
    EXPECT_EQ(S.BorderTopWidthPx(), 0);
    TMeasure M;
    // M is reused from getter to getter, so each one has to overwrite unit and flags: muNone left
    // here by the line height must be muPX after MarginTop.
    S.LineHeight(M);
    EXPECT_EQ(M.FMUnit, muNone);
    EXPECT_FLOAT_EQ(M.FValue, 1.2f);
    S.MarginTop(M);
    EXPECT_EQ(M.FValue, 0);
    EXPECT_EQ(M.FMUnit, muPX);
    // The default top and left margins are both 0 but carry different flags: mfZero is clear on
    // the top margin and set on the left one. Code that tests mfZero cannot treat the two alike.
    EXPECT_TRUE(M.Flags.Has(mfNotAuto));
    EXPECT_FALSE(M.Flags.Has(mfZero));
    S.MarginLeft(M);
    EXPECT_TRUE(M.Flags.Has(mfZero));
    // Colours are packed with alpha in the top byte, so opaque black is 0xFF000000 and not 0.
    EXPECT_EQ(S.TextColor(), 0xFF000000u);
    EXPECT_EQ(S.FontFamily(), QStringLiteral("Times New Roman"));
}

TEST(CssComputedStyle, AspectRatioAndPage)
{
    struct TCase
    {
        const char* Css;
        float Ratio;
        int Page;
    };
    // Named pages share the integer with page numbers: "first" is simply 1, while "last" and "odd"
    // get negative codes that no ordinary page number collides with. For the ratio, a lone 4 means
    // 4 / 1, "auto 2" keeps the 2, and a zero divisor gives 0 instead of infinity.
    const TCase Cases[] = {{"aspect-ratio: 16 / 9; page: last", 16.0f / 9.0f, -9991},
                           {"aspect-ratio: auto 2; page: 3", 2, 3},
                           {"aspect-ratio: 4; page: first", 4, 1},
                           {"aspect-ratio: 3 / 0; page: odd", 0, -9992}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TCssTestDocument Doc(
            Page(QStringLiteral("#d{%1}").arg(QLatin1StringView(C.Css)), QStringLiteral("<div id=d></div>")));
        TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
        EXPECT_NEAR(S.AspectRatio(), C.Ratio, 1e-5);
        EXPECT_EQ(S.Page(), C.Page);
    }
}

TEST(CssComputedStyle, PaddingShorthandSides)
{
    // With three values the second serves both right and left, so the left side must read 2
    // although no fourth value is given.
    TCssTestDocument Doc(Page(QStringLiteral("#d{padding: 1px 2px 3px}"), QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    TMeasure M;
    S.PaddingTop(M);
    EXPECT_EQ(M.GetValue(), 1);
    S.PaddingRight(M);
    EXPECT_EQ(M.GetValue(), 2);
    S.PaddingBottom(M);
    EXPECT_EQ(M.GetValue(), 3);
    S.PaddingLeft(M);
    EXPECT_EQ(M.GetValue(), 2);
}

// An inline element in a standards document reports at least the lifted factor: line-height 1
// reads as 1.2. In quirks mode it stays 1.0, and LineHeightNoLift returns the declared 1.0 in both
// modes.
TEST(CssComputedStyle, LineHeightLiftOnInlineElements)
{
    struct TCase
    {
        bool Quirks;
        float Lifted;
    };
    for (const TCase C : {TCase{false, 1.2f}, TCase{true, 1.0f}}) {
        SCOPED_TRACE(C.Quirks);
        TCssTestDocument Doc(
            Page(QStringLiteral("#s{line-height: 1}"), QStringLiteral("<p><span id=s>x</span></p>"), C.Quirks));
        TBaseElementStyle& S = Doc.Style(QStringLiteral("#s"));
        TMeasure M;
        S.LineHeight(M);
        EXPECT_EQ(M.FMUnit, muNone);
        EXPECT_FLOAT_EQ(M.FValue, C.Lifted);
        S.LineHeightNoLift(M);
        EXPECT_FLOAT_EQ(M.FValue, 1.0f);
    }
}

// A line height without unit is inherited as a factor, not as pixels. #p therefore gets 2 x 20 =
// 40; had the parent's result been passed down, it would be 2 x 10 = 20.
TEST(CssComputedStyle, LineHeightFromAncestorResolvesAgainstOwnFont)
{
    TCssTestDocument Doc(Page(QStringLiteral("#d{line-height: 2; font-size: 10px} #p{font-size: 20px}"),
                              QStringLiteral("<div id=d><p id=p>x</p></div>")));
    TMeasure M;
    Doc.Style(QStringLiteral("#p")).LineHeight(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 40);
}

// The default size is 13 under monospace and 16 otherwise. The child that goes back to serif must
// return to 16, so the reduced 13 may not be inherited like a declared size.
TEST(CssComputedStyle, MonospaceFontSizeAndBack)
{
    TCssTestDocument Doc(Page(QStringLiteral("#m{font-family: monospace} #b{font-family: serif}"),
                              QStringLiteral("<div id=m><div id=b>x</div></div>")));
    EXPECT_FLOAT_EQ(Doc.Style(QStringLiteral("#m")).IntFontSize(), 13);
    EXPECT_FLOAT_EQ(Doc.Style(QStringLiteral("#b")).IntFontSize(), 16);
}

TEST(CssComputedStyle, FontSizeUnits)
{
    struct TCase
    {
        const char* Css;
        float Px;
    };
    // Percentages and em count from the parent's 10px, not from the element's own size: 150% is 15
    // and 2em is 20. Points convert at 96 / 72, so 12pt is 16, and the font shorthand sets the
    // size as well.
    const TCase Cases[] = {{"font-size: 20px", 20},
                           {"font-size: 150%", 15},
                           {"font-size: 2em", 20},
                           {"font-size: 12pt", 16},
                           {"font: 8px serif", 8}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TCssTestDocument Doc(Page(QStringLiteral("#o{font-size: 10px} #i{%1}").arg(QLatin1StringView(C.Css)),
                                  QStringLiteral("<div id=o><div id=i>x</div></div>")));
        EXPECT_FLOAT_EQ(Doc.Style(QStringLiteral("#i")).IntFontSize(), C.Px);
    }
}

TEST(CssComputedStyle, TextAlignMapsStartAndEndByDirection)
{
    struct TCase
    {
        const char* Css;
        THAlign Align;
    };
    const TCase Cases[] = {{"text-align: start", thLeft},
                           {"text-align: end", thRight},
                           {"direction: rtl; text-align: start", thRight},
                           {"text-align: center", thCenter}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        // The declarations sit on #d while the result is read from #p, so the mapping has to hold
        // for an inherited value: start under rtl arrives as thRight.
        TCssTestDocument Doc(Page(QStringLiteral("#d{%1}").arg(QLatin1StringView(C.Css)),
                                  QStringLiteral("<div id=d><p id=p>x</p></div>")));
        EXPECT_EQ(Doc.Style(QStringLiteral("#p")).TextAlign(), C.Align);
    }
}

// Blocks inside the center element get thXCenter, a value apart from the thCenter that the
// text-align keyword gives. The cell of a table in there falls back to thLeft.
TEST(CssComputedStyle, CenterElementCentresBlocksButNotTheTextOfItsTables)
{
    TCssTestDocument Doc(Page(QString(), QStringLiteral("<center><div id=d>x</div><table><tr><td id=c>y</td></tr>"
                                                        "</table></center>")));
    EXPECT_EQ(Doc.Style(QStringLiteral("#d")).TextAlign(), thXCenter);
    EXPECT_EQ(Doc.Style(QStringLiteral("#c")).TextAlign(), thLeft);
}

// The vertical-align is declared on the outer span and read from the b element nested in it, which
// has no declaration of its own. CSS does not inherit this property, so the getter must take it
// from the inline parent.
TEST(CssComputedStyle, VerticalAlignPassesSubToInlineChildren)
{
    TCssTestDocument Doc(
        Page(QStringLiteral("#a{vertical-align: sub}"), QStringLiteral("<p><span id=a><b id=b>x</b></span></p>")));
    EXPECT_EQ(Doc.Style(QStringLiteral("#b")).VerticalAlign(), vaSub);
}

TEST(CssComputedStyle, NumbersColoursAndTexts)
{
    TCssTestDocument Doc(Page(QStringLiteral("#d{opacity: .5; column-count: 2.5; transition-delay: 0.25s;"
                                             " color: #102030; flex-grow: 3; font-family: 'Open  Sans', serif}"),
                              QStringLiteral("<div id=d><span id=s>x</span></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    EXPECT_FLOAT_EQ(S.Opacity(), 0.5f);
    // A fractional count drops to the whole number below, 2.5 to 2, and the delay in the next line
    // is in milliseconds, 0.25s giving 250.
    EXPECT_EQ(S.ColumnCount(), 2);
    EXPECT_EQ(S.TransitionDelay(), 250);
    EXPECT_EQ(S.FlexGrow(), 3);
    EXPECT_EQ(S.TextColor(), 0xFF102030u);
    // No decoration colour is declared, so the getter falls back to the text colour.
    EXPECT_EQ(S.TextDecorationColor(), 0xFF102030u);
    TBaseElementStyle& Child = Doc.Style(QStringLiteral("#s"));
    EXPECT_EQ(Child.TextColor(), 0xFF102030u);
    // Opacity is not inherited and starts again at 1, while colour and font family pass to the
    // child. The family is the first of the list, without quotes and with its two inner spaces
    // kept.
    EXPECT_EQ(Child.Opacity(), 1);
    EXPECT_EQ(Child.FontFamily(), QStringLiteral("Open  Sans"));
}

TEST(CssComputedStyle, LengthsTakeTheirPercentageBases)
{
    TCssTestDocument Doc(Page(QStringLiteral("#c{width: 50%; height: 25%; margin-left: 10%; text-indent: 2em;"
                                             " font-size: 10px}"),
                              QStringLiteral("<div id=o><div id=c><p id=p>x</p></div></div>")));
    TStyledHTMLNode* Outer = Doc.Find(QStringLiteral("#o"));
    TStyledHTMLNode* Inner = Doc.Find(QStringLiteral("#c"));
    // This has to be an ASSERT: the lines after it dereference both pointers.
    ASSERT_TRUE(Outer && Inner);
    Outer->FInnerWidth = 400;
    Outer->FInnerHeight = 200;
    // Percentages are taken from the inner size of Container, so all three fields must be set
    // before the getters run. Width is then 50% of 400 = 200, height 25% of 200 = 50 and the left
    // margin 10% of 400 = 40.
    Inner->Container = Outer;
    TBaseElementStyle& S = *Inner->BaseStyle();
    TMeasure M;
    S.Width(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 200);
    S.Height(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 50);
    S.MarginLeft(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 40);
    // An em text-indent inherited from the declaring ancestor keeps its font.
    Doc.Style(QStringLiteral("#p")).TextIndent(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 20);
}

TEST(CssComputedStyle, KeywordsAndStructuredValues)
{
    TCssTestDocument Doc(
        Page(QStringLiteral("#d{overflow: hidden; float: right; column-rule: 2px dotted #00ff00;"
                            " -webkit-line-clamp: 3; -webkit-box-orient: vertical; display: -webkit-box;"
                            " list-style-type: square; container-type: inline-size}"),
             QStringLiteral("<div id=d><p id=p>x</p></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    EXPECT_EQ(S.OverflowX(), eoHidden);
    EXPECT_EQ(S.OverflowY(), eoHidden);
    EXPECT_EQ(S.Float(), fRight);
    TCSSColumnRule Rule;
    S.ColumnRule(Rule);
    EXPECT_EQ(Rule.Style, lsDotted);
    EXPECT_FLOAT_EQ(Rule.Width.GetValue(), 2);
    EXPECT_EQ(Rule.Color, 0xFF00FF00u);
    EXPECT_EQ(S.DudLineClamp(), 3);
    TBaseElementStyle& P = Doc.Style(QStringLiteral("#p"));
    EXPECT_EQ(P.ListStyleType(), lstSquare);
    // The list style is inherited by the paragraph; float is not and reads as fNone.
    EXPECT_EQ(P.Float(), fNone);
    TStyledHTMLNode* Div = Doc.Find(QStringLiteral("#d"));
    TStyledHTMLNode* Para = Doc.Find(QStringLiteral("#p"));
    // An inline-size container contains the inline axis only. The lookup that passes true finds
    // #d, and the one that passes false finds nothing.
    EXPECT_EQ(P.FindQueryContainer(Para, true), Div);
    EXPECT_EQ(P.FindQueryContainer(Para, false), nullptr);
}

TEST(CssComputedStyle, ShadowsAndTransforms)
{
    TCssTestDocument Doc(Page(QStringLiteral("#d{box-shadow: 2px 3px 4px; color: red; text-shadow: 1px 1px blue;"
                                             " transform: rotate(45deg)}"),
                              QStringLiteral("<div id=d><span id=s>x</span></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    TElementShadow Shadow;
    S.BoxShadow(Shadow);
    EXPECT_FLOAT_EQ(Shadow.X.GetValue(), 2);
    EXPECT_FLOAT_EQ(Shadow.Blur.GetValue(), 4);
    // The box shadow names no colour, so it takes the element's text colour, red.
    EXPECT_EQ(Shadow.Color, 0xFFFF0000u);
    EXPECT_FALSE(S.NoShadow());
    // text-shadow is inherited, so the span has one; box-shadow and transform are not.
    EXPECT_FALSE(Doc.Style(QStringLiteral("#s")).NoTextShadow());
    EXPECT_TRUE(Doc.Style(QStringLiteral("#s")).NoShadow());
    EXPECT_TRUE(S.HasTransform());
    EXPECT_FALSE(Doc.Style(QStringLiteral("#s")).HasTransform());
}

TEST(CssComputedStyle, BackfaceHiddenWhenTurnedAway)
{
    struct TCase
    {
        const char* Transform;
        bool Hidden;
    };
    // What counts is the side that faces the viewer: a turn of 180 degrees shows the back and
    // hides the element, one of 30 degrees still shows the front.
    const TCase Cases[] = {{"none", false}, {"rotateY(180deg)", true}, {"rotateY(30deg)", false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Transform);
        TCssTestDocument Doc(
            Page(QStringLiteral("#d{backface-visibility: hidden; transform: %1}").arg(QLatin1StringView(C.Transform)),
                 QStringLiteral("<div id=d></div>")));
        EXPECT_EQ(Doc.Style(QStringLiteral("#d")).BackfaceHidden(), C.Hidden);
    }
}

TEST(CssComputedStyle, ChangeDetectionSeesChangedValues)
{
    TCssTestDocument Doc(Page(QStringLiteral("#d{color: red; width: 10px}"), QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    // StyleChanged compares the current values with the snapshot taken here, so this call must
    // come first. Without a change in between, nothing is reported.
    S.SaveLastProps();
    bool Recalc = false;
    bool Repaint = false;
    EXPECT_FALSE(S.StyleChanged(Recalc, Repaint));
    EXPECT_FALSE(Repaint);
    EXPECT_EQ(S.GetLastColorProp(cspColor, false), 0xFFFF0000u);
    // This alters the snapshot and not the style: the saved width becomes 30 while the declared
    // one stays 10, which the next StyleChanged must report.
    S.SetLastPropValue(QStringLiteral("width"), 30);
    EXPECT_TRUE(S.StyleChanged(Recalc, Repaint));
    EXPECT_TRUE(Repaint);
    EXPECT_TRUE(S.SameAs(&S, false));
}

TEST(CssComputedStyle, PseudoClassChangesAreReported)
{
    TCssTestDocument Doc(Page({}, QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    // The return value tells whether the set changed. Applying hover a second time therefore gives
    // false, and removing it gives true again.
    EXPECT_TRUE(S.ApplyPseudoClass(pcHover, true));
    EXPECT_FALSE(S.ApplyPseudoClass(pcHover, true));
    EXPECT_TRUE(S.CurrentPC.Contains(pcHover));
    EXPECT_TRUE(S.ApplyPseudoClass(pcHover, false));
    EXPECT_FALSE(S.CurrentPC.Contains(pcHover));
}

TEST(CssComputedStyle, ResetKeepsPseudoClassesAndEmptiesProps)
{
    TCssTestDocument Doc(Page(QStringLiteral("#d{color: red}"), QStringLiteral("<div id=d></div>")));
    TBaseElementStyle& S = Doc.Style(QStringLiteral("#d"));
    S.ApplyPseudoClass(pcFocus, true);
    // The snapshot must exist before the reset, because Reset(false) is expected to keep it and
    // only Reset(true) drops it. The pseudo-class set outlives Reset(false) too.
    S.SaveLastProps();
    S.Reset(false);
    EXPECT_TRUE(S.FProps.empty());
    EXPECT_TRUE(S.PropertySet.none());
    EXPECT_FALSE(S.FLastProps.empty());
    EXPECT_TRUE(S.CurrentPC.Contains(pcFocus));
    EXPECT_EQ(S.Zoom(), 1.0f);
    S.Reset(true);
    EXPECT_TRUE(S.FLastProps.empty());
}

TEST(CssComputedStyle, WordBreakingPredicates)
{
    // A style with neither node nor document is enough here, since the predicates work from the
    // calculated fields set by hand.
    TBaseElementStyle S;
    S.CalculatedOw = wwBreakWord;
    EXPECT_EQ(S.EffectiveWordBreak(), wbBreakWord);
    EXPECT_TRUE(S.BreakWordIsSoft());
    // A break-word that comes from overflow-wrap is soft: it lets words break but does not reduce
    // the min-content width. The same wish from word-break, set in the next line, does reduce it.
    EXPECT_FALSE(S.CutsMinContent());
    S.CalculatedWbWord = true;
    EXPECT_TRUE(S.CutsMinContent());
    S.CalculatedOw = wwAnywhere;
    EXPECT_TRUE(S.CutsMinContent());
    // Before a font size is set the ex height is 11; afterwards it is half the size, 20 giving 10.
    EXPECT_EQ(S.ExHeight(), 11);
    S.SetIntFontSize(20);
    EXPECT_EQ(S.ExHeight(), 10);
}

}  // namespace

namespace {

// Hand-built: the HTML parser caps nesting far below this depth.
TEST(CssComputedStyle, DeepInheritingTreeNeedsNoStack)
{
    // Registration comes first because the FindCSSProperty lookups below depend on it.
    RegisterCSSProperties();
    const auto Inherit = [](const char16_t* Name) {
        TCSSValue V;
        V.Name = QString::fromUtf16(Name);
        V.Prop = FindCSSProperty(V.Name);
        V.IsInherit = true;
        TCSSToken T;
        T.CType = ctIdent;
        T.Name = QStringLiteral("inherit");
        T.Color = CSSInheritMark;
        V.Tokens.append(T);
        return V;
    };
    TCSSValue Align = Inherit(u"text-align");
    TCSSValue Size = Inherit(u"font-size");
    TCSSValue Right;
    Right.Name = QStringLiteral("text-align");
    Right.Prop = FindCSSProperty(Right.Name);
    TCSSToken R;
    R.CType = ctIdent;
    R.Name = QStringLiteral("right");
    // A keyword token carries its decoded enum value in Color, which is where TextAlign finds
    // thRight. Inherit puts CSSInheritMark into the same field.
    R.Color = thRight;
    Right.Tokens.append(R);

    // FProps holds plain pointers to the local values above, and all levels share Align and Size.
    // Root is declared after them, so the tree is destroyed before the values it points to.
    TCssTestNode Root;
    Root.CreateStyle();
    TBaseElementStyle* S = Root.BaseStyle();
    S->FProps = {&Right};
    // FProps and PropertySet have to be filled together, the bit saying that a declaration for the
    // property is in the list.
    S->PropertySet.set(cspTextAlign);
    S->SetIntFontSize(20);
    TStyledHTMLNode* Node = &Root;
    // Each new node becomes the parent of the next one. A getter that called itself once per
    // ancestor would nest 10000 calls deep, so the walk up to Root has to be a loop.
    for (int Level = 0; Level < 10000; ++Level) {
        Node = static_cast<TStyledHTMLNode*>(Node->AddChild(TCssTestNode::StaticClass()));
        Node->CreateStyle();
        S = Node->BaseStyle();
        S->FProps = {&Align, &Size};
        S->PropertySet.set(cspTextAlign).set(cspFontSize);
    }
    // Read from the deepest node, so both the alignment and the font size must come through all
    // levels from Root.
    EXPECT_EQ(S->TextAlign(), thRight);
    TMeasure M;
    S->FontSize(M);
    EXPECT_FLOAT_EQ(M.GetValue(), 20);
}

}  // namespace
