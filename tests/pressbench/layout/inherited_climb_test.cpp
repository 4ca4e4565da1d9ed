// Inherited values read through the remembered ancestor climbs: inside a
// layout window or a style pass they equal the values read outside one, and
// a restyle, a class change or a move is seen at once.

#include "pressbench/css/climb_memo.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Declarations at several depths of a deep chain of inline elements.
const char* const ChainPage = R"(<body style="color: #102030; font-family: Alphaface; line-height: 1.5">
<div id=outer style="direction: rtl; letter-spacing: 2px">
<span style="text-transform: uppercase"><b><i><em id=mid style="word-spacing: 3px; color: #405060"><u><s><small>
<span id=leaf>deep</span><span id=other>other</span></small></s></u></em></i></b></span></div>
<div id=elsewhere style="font-family: Betaface; color: #708090; line-height: 2"></div></body>)";

// One snapshot of a style's inherited values, compared as a whole. A field added here must also be
// filled in Read; left at its default it would be equal on both sides and hide a difference.
struct TReading
{
    QString FontFamily;
    quint32 Colour = 0;
    int Direction = 0;
    int TextTransform = 0;
    float LetterSpacing = 0;
    float WordSpacing = 0;
    float LineHeight = 0;

    // Floats are compared exactly too, so a remembered length has to be the identical value, with
    // no tolerance.
    bool operator==(const TReading&) const = default;
};

TReading Read(const THtDocument& Doc, const QString& Id)
{
    TElementStyle& S = StyleOf(Doc, Id);
    TReading R;
    R.FontFamily = S.FontFamily();
    R.Colour = S.TextColor();
    R.Direction = S.Direction();
    R.TextTransform = S.TextTransform();
    // One measure serves the three length getters in turn, so each number is copied out before the
    // next call writes over it.
    TMeasure M;
    S.LetterSpacing(M);
    R.LetterSpacing = M.GetValue();
    S.WordSpacing(M);
    R.WordSpacing = M.GetValue();
    S.LineHeight(M);
    R.LineHeight = M.GetValue();
    return R;
}

TEST(InheritedClimbs, WindowAnswersEqualThoseWithout)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(ChainPage));
    for (const char* Id : {"leaf", "other", "mid", "outer", "elsewhere"}) {
        const TReading Outside = Read(*Doc, QString::fromLatin1(Id));
        // Opened after the outside reading and closed at the end of the iteration, so the next
        // id's outside reading again happens with no window open.
        const TCSSClimbWindow Window;
        // Twice: the second reading comes from what the first remembered.
        EXPECT_EQ(Read(*Doc, QString::fromLatin1(Id)), Outside) << Id;
        EXPECT_EQ(Read(*Doc, QString::fromLatin1(Id)), Outside) << Id;
    }
    // Equal readings could still both be wrong, so the leaf is also checked against literals: the
    // font comes from body, the colour from mid (which hides body's #102030), the direction from
    // outer, and the upper case from the span between outer and mid.
    const TReading Leaf = Read(*Doc, QStringLiteral("leaf"));
    EXPECT_EQ(Leaf.FontFamily, QStringLiteral("Alphaface"));
    // The mask drops the top byte and leaves the three colour bytes to compare.
    EXPECT_EQ(Leaf.Colour & 0xFFFFFFu, 0x405060u);
    EXPECT_EQ(Leaf.Direction, cdRTL);
    EXPECT_EQ(Leaf.TextTransform, cttUpperCase);
}

// The window stays open over the restyle. At the first reading the leaf takes body's font; mid,
// which lies between them, then declares its own, so an answer kept from before would still say
// Alphaface.
TEST(InheritedClimbs, RestyleInsideAWindowIsSeen)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(ChainPage));
    const TCSSClimbWindow Window;
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Alphaface"));
    ById(*Doc, QStringLiteral("mid")).SetSelfStyle(QStringLiteral("font-family: Betaface; color: #405060"));
    Doc->RecalcStyles();
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Betaface"));
    // outer lies above mid, so its font still comes from body.
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("outer")).FontFamily(), QStringLiteral("Alphaface"));
}

// The move changes the leaf's ancestors without touching a declaration. Its colour #405060 came
// from mid; under elsewhere both colour and font have to come from that element.
TEST(InheritedClimbs, MoveInsideAWindowTakesTheNewParentsValues)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(ChainPage));
    const TCSSClimbWindow Window;
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).TextColor() & 0xFFFFFFu, 0x405060u);
    // The leaf's parent hands its children over.
    auto* Small = dynamic_cast<THtmlNode*>(ById(*Doc, QStringLiteral("leaf")).Parent());
    // The cast gives null if the parent is of another class; the assertion ends the test before
    // the pointer is used.
    ASSERT_TRUE(Small);
    Small->MoveChildrento(&ById(*Doc, QStringLiteral("elsewhere")), -1);
    Doc->RecalcStyles();
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).TextColor() & 0xFFFFFFu, 0x708090u);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Betaface"));
}

// The keyword values with a remembered climb that the line readings miss.
std::vector<int> ReadKeywords(const THtDocument& Doc, const QString& Id)
{
    // Casting to int lets enums of different types share one vector. Values are told apart by
    // position alone, in the order of the calls here.
    const TElementStyle& S = StyleOf(Doc, Id);
    return {int(S.TextAlign()), int(S.BorderCollapse()), int(S.ListStyleType()), int(S.ListStylePosition()),
            int(S.VerticalAlign())};
}

// An edit after the climbs were remembered, and the page that edit makes.
struct TEditCase
{
    const char* Name;
    std::function<void(THtDocument&)> Edit;
    // Has to describe the state Edit leaves behind, since a fresh document of this page supplies
    // the expected values.
    QString EditedPage;
};

// Builds the edited page by text replacement. From must match ChainPage to the letter: when
// nothing matches, the page comes back unchanged and the fresh document would lack the edit.
QString ChainWith(const char* From, const char* To)
{
    QString Page = QString::fromLatin1(ChainPage);
    Page.replace(QString::fromLatin1(From), QString::fromLatin1(To));
    return Page;
}

std::vector<TEditCase> EditCases()
{
    // The inner lambda keeps the two pointers, not copies of the text, so it has to be given
    // strings that outlive the case list, such as literals.
    const auto Restyle = [](const char* Id, const char* Style) {
        return [Id, Style](THtDocument& Doc) {
            ById(Doc, QString::fromLatin1(Id)).SetSelfStyle(QString::fromLatin1(Style));
        };
    };
    return {
        {"ancestor restyled", Restyle("mid", "font-family: Gammaface; color: #111111; line-height: 3"),
         ChainWith("style=\"word-spacing: 3px; color: #405060\"",
                   "style=\"font-family: Gammaface; color: #111111; line-height: 3\"")},
        {"far ancestor restyled", Restyle("outer", "direction: ltr; letter-spacing: 5px; text-transform: lowercase"),
         ChainWith("style=\"direction: rtl; letter-spacing: 2px\"",
                   "style=\"direction: ltr; letter-spacing: 5px; text-transform: lowercase\"")},
        {"class change on an ancestor",
         [](THtDocument& Doc) {
             // Matches .big in EditSheet. Under the CSS cascade mid's inline colour and word
             // spacing outrank the sheet, so below mid the font turns to Deltaface while the
             // colour stays #405060.
             ById(Doc, QStringLiteral("mid")).SetAttribute(QStringLiteral("class"), QStringLiteral("big"));
         },
         ChainWith("<em id=mid ", "<em id=mid class=big ")},
        {"hover on an ancestor",
         [](THtDocument& Doc) { StyleOf(Doc, QStringLiteral("mid")).ApplyPseudoClass(pcHover, true); },
         ChainWith("<em id=mid ", "<em id=mid class=hov ")},
        {"sibling restyled", Restyle("other", "color: #222222; word-spacing: 9px"),
         ChainWith("<span id=other>", "<span id=other style=\"color: #222222; word-spacing: 9px\">")},
    };
}

// The second rule gives #mid:hover and .hov the same declarations, so a static page with class hov
// can stand for a hovered mid. The selectors differ in specificity, which changes nothing here
// because no other rule of this sheet matches mid in that case.
const char* const EditSheet =
    ".big { font-family: Deltaface; color: #333333; word-spacing: 7px; direction: ltr;"
    " text-align: right; border-collapse: collapse; list-style: square inside; vertical-align: super }"
    "#mid:hover, .hov { font-family: Epsilonface; color: #444444; line-height: 4; text-align: center;"
    " vertical-align: sub }";

// Remembered answers forget an edit: inside a window, inside a style pass
// (which keeps what it learns across the restyles it runs) and outside both,
// the edited tree reads like a fresh document of the edited page.
TEST(InheritedClimbs, EditedTreeReadsLikeAFreshDocument)
{
    // 0 runs with neither a window nor a pass, 1 inside a window, 2 inside a style pass.
    for (int Scope = 0; Scope < 3; ++Scope)
        for (const TEditCase& C : EditCases()) {
            SCOPED_TRACE(testing::Message() << C.Name << " scope " << Scope);
            // A new document per case keeps one edit from showing up in the next.
            const auto Doc = StyledDocument(QString::fromLatin1(EditSheet), QString::fromLatin1(ChainPage));
            // Optionals let one body serve the three scopes. Declared after Doc, they are
            // destroyed before it, and the one that is filled stays open across the edit and the
            // comparison.
            std::optional<TCSSClimbWindow> Window;
            std::optional<TCSSStylePass> Pass;
            if (Scope == 1)
                Window.emplace();
            if (Scope == 2)
                Pass.emplace();
            const char* const Ids[] = {"leaf", "other", "mid", "outer"};
            for (const char* Id : Ids) {
                // The results are thrown away: these calls are made so that answers get remembered
                // and the edit has something stale to clear.
                Read(*Doc, QString::fromLatin1(Id));
                ReadKeywords(*Doc, QString::fromLatin1(Id));
            }
            C.Edit(*Doc);
            Doc->RecalcStyles();
            // Built after the edit, so none of its elements was read before it. It is read in the
            // same scope as Doc.
            const auto Fresh = StyledDocument(QString::fromLatin1(EditSheet), C.EditedPage);
            for (const char* Id : Ids) {
                EXPECT_EQ(Read(*Doc, QString::fromLatin1(Id)), Read(*Fresh, QString::fromLatin1(Id))) << Id;
                EXPECT_EQ(ReadKeywords(*Doc, QString::fromLatin1(Id)), ReadKeywords(*Fresh, QString::fromLatin1(Id)))
                    << Id;
            }
        }
}

// Declarations dropped from an ancestor whose answers a descendant already
// took are seen below at once, before any restyle.
TEST(InheritedClimbs, DeclarationsDroppedAboveAReadAreSeenBelow)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(ChainPage));
    const TCSSStylePass Pass;
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).TextColor() & 0xFFFFFFu, 0x405060u);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).Direction(), cdRTL);
    TCSSproperties Dropped;
    // One set serves both elements although each declares just one of the two: mid the colour,
    // outer the direction.
    Dropped.set(cspColor).set(cspDirection);
    StyleOf(*Doc, QStringLiteral("mid")).DeleteProps(Dropped);
    StyleOf(*Doc, QStringLiteral("outer")).DeleteProps(Dropped);
    // With mid's colour gone the climb goes on to body's #102030. No ancestor declares a direction
    // any more, so that falls back to left-to-right.
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).TextColor() & 0xFFFFFFu, 0x102030u);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).Direction(), cdLTR);
}

struct TVAlignCase
{
    const char* Html;
    TVAlign Expected;
};

// sub and super reach inline descendants only, through inline boxes alone.
TEST(InheritedClimbs, VerticalAlignPassesOnlyThroughInlineBoxes)
{
    // The last four expect the baseline for different reasons: the declaring box is a block, a
    // block stands in between, a nearer middle hides the super, and nothing is declared.
    const TVAlignCase Cases[] = {
        {"<p><span style='vertical-align: super'><b><i id=t>x</i></b></span></p>", vaSuper},
        {"<p><span style='vertical-align: sub'><span id=t>x</span></span></p>", vaSub},
        {"<div style='vertical-align: super'><p><span id=t>x</span></p></div>", vaBaseLine},
        {"<p><span style='vertical-align: super'><span style='display: block'><i id=t>x</i></span></span></p>",
         vaBaseLine},
        {"<p><span style='vertical-align: super'><span style='vertical-align: middle'><i id=t>x</i></span></span></p>",
         vaBaseLine},
        {"<p><span id=t>x</span></p>", vaBaseLine},
    };
    for (const TVAlignCase& C : Cases) {
        SCOPED_TRACE(C.Html);
        const auto Doc = StyledDocument(QString(), QString::fromLatin1(C.Html));
        EXPECT_EQ(StyleOf(*Doc, QStringLiteral("t")).VerticalAlign(), C.Expected);
        const TCSSClimbWindow Window;
        // The first reading in the window may have to climb, the second can use what it kept; both
        // must agree with the one taken outside.
        EXPECT_EQ(StyleOf(*Doc, QStringLiteral("t")).VerticalAlign(), C.Expected);
        EXPECT_EQ(StyleOf(*Doc, QStringLiteral("t")).VerticalAlign(), C.Expected);
    }
}

// A parent restyled after only its own values were read forgets them
// without the climbs of the rest of the tree being needed again.
TEST(InheritedClimbs, StyleReadOnlyByItselfForgetsItsOwnAnswers)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(ChainPage));
    const TCSSStylePass Pass;
    // mid is the one element read before the restyle, so no descendant has asked for a value
    // through it yet.
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("mid")).FontFamily(), QStringLiteral("Alphaface"));
    ById(*Doc, QStringLiteral("mid")).SetSelfStyle(QStringLiteral("font-family: Betaface"));
    Doc->RecalcStyles();
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("mid")).FontFamily(), QStringLiteral("Betaface"));
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Betaface"));
    // elsewhere declares this font itself, so the match owes nothing to mid.
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("elsewhere")).FontFamily(), QStringLiteral("Betaface"));
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("outer")).FontFamily(), QStringLiteral("Alphaface"));
}

}  // namespace
