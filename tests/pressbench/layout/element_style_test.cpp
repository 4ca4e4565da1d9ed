/*
 * Tests the values a style computes on small parsed documents: font choice, var() resolution, font
 * measures, brushes and CSS transitions. Tests that need real fonts use FontDocument, which gives
 * the document a canvas class, while the transition tests do with StyledDocument. A transition
 * takes two style passes: the first gives the old values and Restyle the new ones, after which
 * TransitionOf finds the record and its Animator the running animation, which the document counts.
 * Time is moved on by calling NextStep directly.
 */
#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/animations.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/dom/animated_values.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

std::unique_ptr<THtDocument> FontDocument(const QString& Css, const QString& Html)
{
    StartStyleUnits();
    // The canvas class is what gives the document a font collection; GetFont answers null without
    // one. The styles are parsed ahead of the HTML, so they are in place when the elements arrive.
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
    Doc->DefaultFontName = QStringLiteral("DejaVu Sans");
    Doc->ParseStyles(Css);
    Doc->Parse(Html);
    return Doc;
}

TCSSTokens Tokenize(const QString& Text)
{
    TCSSTokenizer Tokenizer(Text, true);
    TCSSTokens Tokens;
    // A false from NextToken is not yet the end, so the loop stops only when Eof is set as well.
    // Steps that leave a token of unknown type add nothing.
    while (Tokenizer.NextToken() || !Tokenizer.Eof)
        if (Tokenizer.Token.CType != ctUnknown)
            Tokens.append(Tokenizer.Token);
    return Tokens;
}

// The text of the tokens Style's var() resolution leaves for Value.
QString Resolved(TElementStyle& Style, const QString& Value)
{
    const TCSSTokens Tokens = Tokenize(Value);
    TCSSTokenSequence Seq;
    Seq.InitStore(Tokens);
    Style.ResolveVarReference(Seq);
    QString Text;
    // Reads from the sequence's current position and allows for a null store, which gives an empty
    // text. Token names are joined with nothing between them.
    for (qint32 i = Seq.Index; Seq.FPTokens && i < Seq.FPTokens->size(); ++i)
        Text += (*Seq.FPTokens)[i].Name;
    return Text;
}

}  // namespace

TEST(ElementStyle, FontFamilyFallsThroughToAnInstalledFamily)
{
    struct TCase
    {
        // Holds the id of the paragraph to look at, not CSS text.
        const char* Declaration;
        const char* Family;
    };
    const auto Doc =
        FontDocument(QString(), QStringLiteral("<p id=a style=\"font-family:NoSuchFaceXq, 'DejaVu Sans'\">a</p>"
                                               "<p id=b style=\"font-family:NoSuchFaceXq, NoSuchFaceYq\">b</p>"
                                               "<p id=c style=\"font-family:inherit\">c</p>"));
    // None of b's families is installed, so the last name in its list is the answer. Paragraph c
    // has no styled parent to inherit from and ends at the document's default font.
    for (const TCase& C : {TCase{"a", "DejaVu Sans"}, TCase{"b", "NoSuchFaceYq"}, TCase{"c", "DejaVu Sans"}})
        EXPECT_EQ(StyleOf(*Doc, QString::fromLatin1(C.Declaration)).FontFamily(), QString::fromLatin1(C.Family))
            << C.Declaration;
}

TEST(ElementStyle, InheritedFontFamilyIsTheDocumentDefault)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p style=\"font-family:inherit\">a</p>"));
    // Changed after parsing on purpose: the inherited default must be looked up when it is asked
    // for, not fixed while the document is parsed.
    Doc->DefaultFontName = QStringLiteral("DejaVu Serif");
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("p")).FontFamily(), QStringLiteral("DejaVu Serif"));
}

TEST(ElementStyle, VarChainsAndCyclesEnd)
{
    QString Css = QStringLiteral(":root{--c0: red;");
    // Each name refers to the one before it. --short goes through --c3, --c2, --c1 and --c0 to
    // red, while from --c17 the chain is too long to get there.
    for (int i = 1; i <= 17; ++i)
        Css += QStringLiteral("--c%1: var(--c%2);").arg(i).arg(i - 1);
    Css += QStringLiteral("--x: var(--y); --y: var(--x); --short: var(--c3);}");
    const auto Doc = FontDocument(Css, QStringLiteral("<p id=p>a</p>"));
    TElementStyle& S = StyleOf(*Doc, QStringLiteral("p"));
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--short)")), QStringLiteral("red"));
    EXPECT_NE(Resolved(S, QStringLiteral("var(--c17)")), QStringLiteral("red")) << "17 names are one too many";
    // What remains is the unresolved reference without its opening "var(". --x led to --y and that
    // led back to --x, where the resolution gave up.
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--x)")), QStringLiteral("--x)"))
        << "the cycle stops on the name met again";
    // The fallback must read the same with or without a space after the comma, so no blank may
    // lead the result.
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--none, blue)")), QStringLiteral("blue"));
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--none,blue)")), QStringLiteral("blue"));
}

TEST(ElementStyle, VariablesComeFromTheDocumentSheet)
{
    const auto Doc =
        FontDocument(QStringLiteral(".k{--gap: 4px}"), QStringLiteral("<p id=p class=k>a</p><p id=q>b</p>"));
    TCSSTokens Tokens;
    // The name is given without its leading dashes: gap finds --gap.
    EXPECT_TRUE(StyleOf(*Doc, QStringLiteral("p")).GetVariable(QStringLiteral("gap"), Tokens));
    ASSERT_FALSE(Tokens.isEmpty());
    // Tokens still holds the value found above, so this also shows that a failed lookup empties
    // it.
    EXPECT_FALSE(StyleOf(*Doc, QStringLiteral("q")).GetVariable(QStringLiteral("gap"), Tokens));
    EXPECT_TRUE(Tokens.isEmpty());
}

TEST(ElementStyle, FontOfTheStyle)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p style=\"font-size:20px\">a</p>"));
    THtFont* Font = StyleOf(*Doc, QStringLiteral("p")).GetFont();
    ASSERT_NE(Font, nullptr);
    EXPECT_FLOAT_EQ(Font->Height(), 20.0f);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("p")).GetFont(), Font) << "the collection keeps one font per key";

    // without a default canvas class, which an earlier test may have set
    const THtCanvasClass Earlier = std::exchange(DefaultCanvasClass, nullptr);
    const auto Plain = StyledDocument(QString(), QStringLiteral("<p id=p>a</p>"));
    EXPECT_EQ(StyleOf(*Plain, QStringLiteral("p")).GetFont(), nullptr) << "no font collection without a canvas";
    // A failed EXPECT does not leave the function, so later tests get their canvas class back even
    // then.
    DefaultCanvasClass = Earlier;
}

TEST(ElementStyle, ExHeightRatioIsCachedInItsRange)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p style=\"font-size:20px\">a</p>"));
    TElementStyle& S = StyleOf(*Doc, QStringLiteral("p"));
    // Zero marks the ratio as not yet computed, so the next call has to work it out even if
    // styling has already asked for it.
    S.FExRatio = 0;
    const float Ratio = S.ExHeightRatio();
    EXPECT_GE(Ratio, 0.2f);
    EXPECT_LE(Ratio, 0.9f);
    EXPECT_EQ(S.FExRatio, Ratio);
    S.FExRatio = 0.95f;  // a cached value is answered as it is
    EXPECT_EQ(S.ExHeightRatio(), 0.95f);
}

TEST(ElementStyle, BackgroundBrushTakesTheOpacity)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p>a</p>"));
    TElementStyle& S = StyleOf(*Doc, QStringLiteral("p"));
    THtBrush* Brush = S.CreateBGColorBrush(0xFF102030u, 0.5f);
    ASSERT_NE(Brush, nullptr);
    // Alpha 0xFF at half opacity is 127.5, which comes out as 0x80, and the colour part is
    // untouched. An opacity of 1 leaves the colour's own alpha of 0x40 as it was.
    EXPECT_EQ(Brush->Color(), 0x80102030u);
    EXPECT_EQ(S.CreateBGColorBrush(0x40102030u, 1.0f)->Color(), 0x40102030u);
}

namespace {

// The transition record filed under Name on Id's style, nil when none.
TCSSTransition* TransitionOf(const THtDocument& Doc, const QString& Id, const QString& Name)
{
    const TElementStyle& S = StyleOf(Doc, Id);
    // A style may have no transition list at all, which counts the same as a name that is not in
    // it.
    const int i = S.Transitions ? S.Transitions->IndexOf(Name) : -1;
    return i < 0 ? nullptr : S.Transitions->Objects(i);
}

// Gives the element a new style attribute and restyles the document.
void Restyle(THtDocument& Doc, const QString& Id, const QString& Css)
{
    // The new text takes the place of the old attribute, which is why the tests repeat the
    // transition declaration in each call.
    ById(Doc, Id).SetSelfStyle(Css);
    Doc.RecalcStyles();
}

}  // namespace

TEST(ElementStyle, ColourTransitionsStartFromTransparentWhite)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p style=\"transition: color 1s\">a</p>"));
    EXPECT_EQ(Doc->AnimationCount(), 0) << "the first style pass has no previous values";
    Restyle(*Doc, QStringLiteral("p"), QStringLiteral("transition: color 1s; color: #ff0000"));
    const TCSSTransition* T = TransitionOf(*Doc, QStringLiteral("p"), QStringLiteral("color"));
    ASSERT_NE(T, nullptr);
    ASSERT_TRUE(T->Running);
    const auto* A = dynamic_cast<const TAnimatedColor*>(T->Animator);
    ASSERT_NE(A, nullptr);
    // The first style sets no colour, so the start is white with an alpha of zero and not a colour
    // taken from elsewhere.
    EXPECT_EQ(A->StartValue, 0x00FFFFFFu);
    EXPECT_EQ(A->EndValue, 0xFFFF0000u);
    // Milliseconds: the declared 1s gives 1000.
    EXPECT_EQ(A->AllTime, 1000);
    EXPECT_EQ(Doc->AnimationCount(), 1);

    // Heading for the same colour again starts nothing new.
    Restyle(*Doc, QStringLiteral("p"), QStringLiteral("transition: color 1s; color: #ff0000; margin-left: 1px"));
    // The added margin makes the new style differ, but the colour still heads for red, so the very
    // same animation object must still be running.
    EXPECT_EQ(T->Animator, A);
    EXPECT_EQ(Doc->AnimationCount(), 1);
}

TEST(ElementStyle, NoTransitionsWhilePagedOrWithoutAnimations)
{
    // Each lambda has a type of its own and a braced list needs a single one, hence the
    // std::function around both.
    for (const auto& Setup : {std::function<void(THtDocument&)>([](THtDocument& D) { D.Paged = true; }),
                              std::function<void(THtDocument&)>([](THtDocument& D) { D.EnableAnimations = false; })}) {
        const auto Doc =
            StyledDocument(QString(), QStringLiteral("<p id=p style=\"transition: width 1s; width: 10px\">a</p>"));
        // Applied after the first style pass, so it is the change from 10px to 20px that meets the
        // setting.
        Setup(*Doc);
        Restyle(*Doc, QStringLiteral("p"), QStringLiteral("transition: width 1s; width: 20px"));
        EXPECT_EQ(Doc->AnimationCount(), 0);
        const TCSSTransition* T = TransitionOf(*Doc, QStringLiteral("p"), QStringLiteral("width"));
        // The declaration may have left a record for width; what matters is that it is not
        // running.
        EXPECT_TRUE(!T || !T->Running);
    }
}

TEST(ElementStyle, InterruptedTransitionRestartsFromTheAnimatedValue)
{
    const auto Doc = StyledDocument(
        QString(), QStringLiteral("<div id=d style=\"transition: width 1s linear; width: 100px\">a</div>"));
    Restyle(*Doc, QStringLiteral("d"), QStringLiteral("transition: width 1s linear; width: 200px"));
    TCSSTransition* T = TransitionOf(*Doc, QStringLiteral("d"), QStringLiteral("width"));
    ASSERT_NE(T, nullptr);
    auto* First = dynamic_cast<TAnimatedFloat*>(T->Animator);
    ASSERT_NE(First, nullptr);
    EXPECT_FLOAT_EQ(First->StartValue, 100);
    EXPECT_FLOAT_EQ(First->EndValue, 200);
    // Half of the second under linear timing: 100 + (200 - 100) * 0.5 = 150.
    First->NextStep(500);
    EXPECT_NEAR(T->CurrentValue, 150, 1);
    TMeasure Width;
    StyleOf(*Doc, QStringLiteral("d")).Width(Width);
    EXPECT_NEAR(Width.GetValue(), 150, 1) << "the style reads the running value";

    Restyle(*Doc, QStringLiteral("d"), QStringLiteral("transition: width 1s linear; width: 50px"));
    // The record T is kept across the restyle and only its Animator changes, so T can be read
    // again, while First belongs to the interrupted run and is not used from here on.
    const auto* Second = dynamic_cast<const TAnimatedFloat*>(T->Animator);
    ASSERT_NE(Second, nullptr);
    // Starting at 150 keeps the width continuous; from 200 it would jump outward before shrinking
    // to 50.
    EXPECT_NEAR(Second->StartValue, 150, 1) << "not the old computed 200";
    EXPECT_FLOAT_EQ(Second->EndValue, 50);
    EXPECT_EQ(Doc->AnimationCount(), 1) << "the interrupted animation left the document";
}

TEST(ElementStyle, TransitionAllFilesARecordPerChangedProperty)
{
    const auto Doc = StyledDocument(
        QString(), QStringLiteral("<p id=p style=\"transition: all 2s; opacity: 1; background-color: #000000\">a</p>"));
    Restyle(*Doc, QStringLiteral("p"), QStringLiteral("transition: all 2s; opacity: 0.5; background-color: #000000"));
    const TCSSTransition* Opacity = TransitionOf(*Doc, QStringLiteral("p"), QStringLiteral("opacity"));
    ASSERT_NE(Opacity, nullptr);
    EXPECT_TRUE(Opacity->Running);
    EXPECT_EQ(Opacity->Duration, 2000);
    EXPECT_EQ(TransitionOf(*Doc, QStringLiteral("p"), QStringLiteral("background-color")), nullptr)
        << "an unchanged colour starts nothing";
    // The declared name "all" has a record too, but it never runs here: the changed property gets
    // a running record under its own name.
    EXPECT_FALSE(TransitionOf(*Doc, QStringLiteral("p"), QStringLiteral("all"))->Running);

    Restyle(*Doc, QStringLiteral("p"), QStringLiteral("transition: all 2s; opacity: 0.5; background-color: #0000ff"));
    const TCSSTransition* Back = TransitionOf(*Doc, QStringLiteral("p"), QStringLiteral("background-color"));
    ASSERT_NE(Back, nullptr);
    EXPECT_TRUE(Back->Running);
    const auto* Colour = dynamic_cast<const TAnimatedColor*>(Back->Animator);
    ASSERT_NE(Colour, nullptr);
    // The old style had a background of its own, so the start is that black and not a transparent
    // colour.
    EXPECT_EQ(Colour->StartValue, 0xFF000000u);
    EXPECT_EQ(Colour->EndValue, 0xFF0000FFu);
    // The opacity animation still counts, as no step has been taken since it started, and the
    // background colour adds the second.
    EXPECT_EQ(Doc->AnimationCount(), 2);

    // Elements that go take their animations with them.
    TElement& P = ById(*Doc, QStringLiteral("p"));
    P.Parent()->DeleteChild(&P);
    EXPECT_EQ(Doc->AnimationCount(), 0);
}
