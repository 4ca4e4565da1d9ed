// The line layout pass end to end: small documents laid out through
// THtDocument::CalcSize with a measuring canvas, checked by the texts and
// positions of their lines. The text is DejaVu Sans Mono at 10px, so every
// character is about 6.02px wide.

#include "style_test_document.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/hyphenation.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_pass.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_pass.h"
#include "pressbench/layout/text_element.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A fixed-width font and zero margins let the expected breaks be worked out from character counts
// alone.
const QString MonoSheet = QStringLiteral("body{margin:0;font:10px 'DejaVu Sans Mono'}p{margin:0}");

std::unique_ptr<THtDocument> LaidOut(const QString& Html, int Width, const QString& Css = {},
                                     const std::function<void(THtDocument&)>& Options = {})
{
    // The style units have to be started before a document is made. Options runs before the styles
    // and the markup are parsed, so a switch set there is in force for the whole layout.
    StartStyleUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    Doc->SharedStyles = false;
    if (Options)
        Options(*Doc);
    // The caller's sheet comes after the common one, so on equal specificity its rules win.
    Doc->ParseStyles(MonoSheet + Css);
    Doc->Parse(Html);
    Doc->CalcSize(Width, 600);
    return Doc;
}

TFlow& FlowOf(const THtDocument& Doc, const QString& Id)
{
    // Throws instead of returning null, so a wrong id or an element without a flow ends the one
    // test with a message rather than a crash.
    TFlow* F = ById(Doc, Id).SelfFlow.get();
    if (!F)
        throw std::invalid_argument("no flow in #" + Id.toStdString());
    return *F;
}

// The blocks of line I: from its first box up to the next line's.
template <class TVisit>
void ForEachBlockOfLine(TFlow& F, int I, TVisit Visit)
{
    // F.Line is the index of the last line, so only the lines before it have a successor to stop
    // at. For the last line End stays null and the LastBlock check ends the walk.
    const THtLineBlock* End = I < F.Line ? F.FLines[std::size_t(I + 1)].FirstBox : nullptr;
    int Steps = 0;
    // The step limit ends the loop if the chain of blocks is ever linked into a circle, so a
    // broken layout gives a failed test and not a hang. A line of more than 100000 blocks would be
    // cut short.
    for (THtLineBlock* B = F.FLines[std::size_t(I)].FirstBox; B && B != End && Steps < 100000;
         B = B->NextBlock(), ++Steps) {
        // The visit comes before the LastBlock check, so the flow's last block is visited too.
        Visit(B);
        if (B == F.LastBlock)
            break;
    }
}

// The texts of the flow's lines, white space at the ends trimmed.
QStringList LineTexts(TFlow& F)
{
    QStringList Lines;
    for (int I = 0; I <= F.Line; ++I) {
        QString Text;
        // Forced breaks and zero-width wbr blocks take part in the line but are left out of its
        // text, so the expected strings hold only the words and spaces.
        ForEachBlockOfLine(F, I, [&Text](THtLineBlock* B) {
            if (B->IsText() && !B->IsLineBreak() && !IsZeroWidthWbr(B))
                Text += B->DisplayText();
        });
        // A line without text is kept as an empty string, so the index in the list equals the line
        // index. Trimming removes white space but not a soft hyphen, which is why that case
        // expects it at the end of its first line.
        Lines << Text.trimmed();
    }
    return Lines;
}

// The last text block of line I.
THtLineBlock* LastTextOfLine(TFlow& F, int I)
{
    // Stays null when the line has no text block, so callers check the result before they use it.
    THtLineBlock* Last = nullptr;
    ForEachBlockOfLine(F, I, [&Last](THtLineBlock* B) {
        if (B->IsText())
            Last = B;
    });
    return Last;
}

// A case's name as a test name: anything but letters and digits becomes "_".
template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& I)
{
    QString N = QString::fromUtf8(I.param.Name);
    // Test names in gtest may hold only letters, digits and underscores. Two cases whose names
    // differ only in other characters would end up with the same name, which gtest rejects.
    N.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return N.toStdString();
}

struct TLineCase
{
    const char* Name;
    const char* Html;  // the paragraph #p inside the body
    // The width decides the breaks at about 6.02px a character: at 60px "aaaa bbbb" takes about
    // 54px and fits, while a third word would need about 84px. At 40px break-all fits six letters
    // (36px) but not seven (42px).
    int Width;
    // The whole list is compared, so a missing or extra line fails as well as a wrong text.
    QStringList Lines;
};

class LineLayoutTexts : public testing::TestWithParam<TLineCase>
{};

TEST_P(LineLayoutTexts, BreaksWhereAllowed)
{
    const TLineCase& C = GetParam();
    auto Doc = LaidOut(QString::fromUtf8(C.Html), C.Width);
    EXPECT_EQ(LineTexts(FlowOf(*Doc, QStringLiteral("p"))), C.Lines) << C.Name;
}

// 4-letter words are about 24px, a word and its space about 30px.
INSTANTIATE_TEST_SUITE_P(
    LineLayout, LineLayoutTexts,
    testing::Values(
        TLineCase{"fits", "<p id=p>aaaa bbbb cccc</p>", 100, {"aaaa bbbb cccc"}},
        TLineCase{"wraps at spaces", "<p id=p>aaaa bbbb cccc</p>", 60, {"aaaa bbbb", "cccc"}},
        TLineCase{"one word a line", "<p id=p>aaaa bbbb cccc</p>", 40, {"aaaa", "bbbb", "cccc"}},
        TLineCase{"overlong word stays whole", "<p id=p>aaaaaaaaaaaa bb</p>", 40, {"aaaaaaaaaaaa", "bb"}},
        TLineCase{"forced break", "<p id=p>aa<br>bb cc</p>", 200, {"aa", "bb cc"}},
        TLineCase{"wbr breaks a word", "<p id=p>aaaaaa<wbr>bbbbbb</p>", 50, {"aaaaaa", "bbbbbb"}},
        TLineCase{"wbr unused when it fits", "<p id=p>aaa<wbr>bbb</p>", 200, {"aaabbb"}},
        TLineCase{
            "nowrap keeps the line", "<p id=p style='white-space:nowrap'>aaaa bbbb cccc</p>", 40, {"aaaa bbbb cccc"}},
        TLineCase{"nowrap span moves whole",
                  "<p id=p>aaaa <span style='white-space:nowrap'>bbbb cccc</span></p>",
                  70,
                  {"aaaa", "bbbb cccc"}},
        TLineCase{"break-all splits at the width",
                  "<p id=p style='word-break:break-all'>aaaaaaaaaa</p>",
                  40,
                  {"aaaaaa", "aaaa"}},
        TLineCase{"overflow-wrap splits an overlong word",
                  "<p id=p style='overflow-wrap:anywhere'>aa bbbbbbbbbb</p>",
                  40,
                  {"aa", "bbbbbb", "bbbb"}},
        TLineCase{"one character never splits", "<p id=p style='word-break:break-all'>x</p>", 3, {"x"}},
        TLineCase{"soft hyphen breaks a word",
                  "<p id=p>aaaaaa\xC2\xAD"
                  "bbbbbb</p>",
                  50,
                  {"aaaaaa\xC2\xAD", "bbbbbb"}},
        TLineCase{"pre keeps lines", "<p id=p style='white-space:pre'>aaaa bbbb\ncccc</p>", 30, {"aaaa bbbb", "cccc"}},
        TLineCase{
            "pre-wrap wraps", "<p id=p style='white-space:pre-wrap'>aaaa bbbb cccc</p>", 60, {"aaaa bbbb", "cccc"}}),
    CaseName<TLineCase>);

TEST(LineLayout, SoftHyphenAtTheLineEndMarksTheBlock)
{
    auto Doc = LaidOut(QString::fromUtf8("<p id=p>aaaaaa\xC2\xAD"
                                         "bbbbbb</p>"),
                       50);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1);
    ASSERT_NE(LastTextOfLine(F, 0), nullptr);
    // Six letters and a hyphen take about 42px of the 50px, while the full twelve need about 72px,
    // so the break falls at the soft hyphen. The flag belongs only to the line that ends there,
    // not to the one that follows.
    EXPECT_TRUE(LastTextOfLine(F, 0)->Flags.Has(trfHyphen));
    EXPECT_FALSE(LastTextOfLine(F, 1)->Flags.Has(trfHyphen));
}

TEST(LineLayout, HyphenationSplitsAtAKnownPosition)
{
    StartStyleUnits();
    // The word must be registered before the layout that looks it up, which is why the units are
    // started here already and not left to LaidOut. Position 5 is the one-based index of the first
    // letter after the break, so "abcd" stays and "efghij" moves down.
    THtLanguage::GetLanguage(QStringLiteral("x-lines"))->AddHyphenation(QStringLiteral("abcdefghij"), {5});
    auto Doc = LaidOut(QStringLiteral("<p id=p lang=x-lines style='word-break:hyphens;hyphens:auto'>abcdefghij</p>"),
                       45, QStringLiteral("p{word-break:hyphens}"));
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    // The ten letters need about 60px and do not fit 45px; four letters and a hyphen take about
    // 30px.
    EXPECT_EQ(LineTexts(F), QStringList({QStringLiteral("abcd"), QStringLiteral("efghij")}));
    ASSERT_NE(LastTextOfLine(F, 0), nullptr);
    EXPECT_TRUE(LastTextOfLine(F, 0)->Flags.Has(trfHyphen));
}

TEST(LineLayout, TextIndentOnlyOnTheFirstLine)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p style='text-indent:30px'>aaaa bbbb cccc</p>"), 60);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1);
    // The indent uses 30px of the first line, so only one word of 24px fits beside it. The second
    // line has the full 60px and takes both remaining words, about 54px; an indent repeated there
    // would force a third line.
    EXPECT_EQ(LineTexts(F), QStringList({QStringLiteral("aaaa"), QStringLiteral("bbbb cccc")}));
    EXPECT_NEAR(F.FLines[0].FirstBox->Left, 30, 0.5);
    EXPECT_NEAR(F.FLines[1].FirstBox->Left, 0, 0.5);
}

TEST(LineLayout, LinesStackDownwards)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p>aaaa bbbb cccc</p><p id=q>dd</p>"), 40);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 2);
    EXPECT_GT(F.FLines[0].Height, 5);
    // Each line starts where the one before it ends, without gap or overlap, so the paragraph is
    // as high as its three equal lines and #q follows at once.
    EXPECT_NEAR(F.FLines[1].Y, F.FLines[0].Y + F.FLines[0].Height, 0.5);
    EXPECT_NEAR(F.FLines[2].Y, F.FLines[1].Y + F.FLines[1].Height, 0.5);
    const TElement& P = ById(*Doc, QStringLiteral("p"));
    const TElement& Q = ById(*Doc, QStringLiteral("q"));
    EXPECT_NEAR(P.GetBoundingClientRect().Bottom - P.GetBoundingClientRect().Top, 3 * F.FLines[0].Height, 1);
    EXPECT_NEAR(Q.GetBoundingClientRect().Top, P.GetBoundingClientRect().Bottom, 0.5);
}

TEST(LineLayout, JustifiedTwiceGivesTheSameSpaces)
{
    // Collects the widths of the space blocks of the first line only, since the last line of a
    // justified paragraph is not stretched.
    const auto SpaceWidths = [](THtDocument& Doc) {
        std::vector<float> W;
        TFlow& F = FlowOf(Doc, QStringLiteral("p"));
        ForEachBlockOfLine(F, 0, [&W](THtLineBlock* B) {
            if (B->Flags.Has(trfSpace))
                W.push_back(B->LogicalWidth);
        });
        return W;
    };
    auto Doc = LaidOut(QStringLiteral("<p id=p style='text-align:justify'>aa bb cc dd ee ff gg hh</p>"), 100);
    const std::vector<float> First = SpaceWidths(*Doc);
    ASSERT_FALSE(First.empty());
    // Fourteen characters up to "ee" take about 84px, and " ff" would pass 100px. The 16px left
    // over go to four spaces, so each grows from about 6px to about 10px.
    EXPECT_GT(First.front(), 7) << "the first line is stretched";
    // The second pass runs over a document that is already justified. It has to start from the
    // natural widths again; adding to the stretched ones would change the spaces with every
    // layout.
    Doc->CalcSize(100, 600);
    EXPECT_EQ(SpaceWidths(*Doc), First);
}

TEST(LineLayout, JustifyGivesATab24PixelsBeforeStretching)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p style='text-align:justify;white-space:pre-wrap'>a\t\tb</p>"), 400);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    bool Seen = false;
    ForEachBlockOfLine(F, 0, [&Seen](THtLineBlock* B) {
        if (B->Flags.Has(trfTab)) {
            Seen = true;
            // Both tab characters sit in one block, so its width is 2 * 24 = 48. The paragraph's
            // only line is also its last, so no stretching is added.
            EXPECT_FLOAT_EQ(B->LogicalWidth, 48);
        }
    });
    EXPECT_TRUE(Seen);
}

TEST(LineLayout, HangingPreWrapSpacesDoNotWrap)
{
    // The two words take about 54px and the ten spaces about 60px more. Counted as normal text,
    // the spaces would overflow 60px and open a second line.
    auto Doc = LaidOut(QStringLiteral("<p id=p style='white-space:pre-wrap'>aaaa bbbb          </p>"), 60);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    EXPECT_EQ(F.Line, 0) << "trailing spaces hang past the line end";
    EXPECT_EQ(LineTexts(F), QStringList({QStringLiteral("aaaa bbbb")}));
}

TEST(LineLayout, TrailingCollapsibleSpaceHangs)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p>aaaa bbbb cccc</p>"), 60);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1);
    THtLineBlock* Last = nullptr;
    // Each visit overwrites the last, so the block left at the end is the line's final one,
    // whatever its kind; here that must be the blank after "bbbb".
    ForEachBlockOfLine(F, 0, [&Last](THtLineBlock* B) { Last = B; });
    ASSERT_NE(Last, nullptr);
    EXPECT_TRUE(Last->Flags.Has(trfBlank));
    EXPECT_TRUE(Last->HangMark);
    // A hanging blank is expected to carry a negative width, so code that reads LogicalWidth of
    // blocks has to allow for values below zero.
    EXPECT_LT(Last->LogicalWidth, 0);
}

TEST(LineLayout, LineBesideAFloatMovesDownWhenItDoesNotFit)
{
    // The float leaves 100 - 60 = 40px beside it, too little for the word of about 60px. The word
    // cannot be split, so the line moves down to where the full width is free.
    auto Doc = LaidOut(QStringLiteral("<div id=p><div id=f style='float:left;width:60px;height:30px'></div>"
                                      "aaaaaaaaaa bb</div>"),
                       100);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    const TElement& Float = ById(*Doc, QStringLiteral("f"));
    EXPECT_NEAR(Float.OuterRect.Left, 0, 0.5);
    // The word's line is searched for by its text, since a line without text may come before it.
    // The value -1 means not found and stops the test before it is used as an index.
    int WordLine = -1;
    for (int I = 0; I <= F.Line; ++I)
        if (LineTexts(F)[I].startsWith(u"aaaaaaaaaa"))
            WordLine = I;
    ASSERT_GE(WordLine, 0);
    EXPECT_GE(F.FLines[std::size_t(WordLine)].Y, 29.5) << "the 60px word moves below the 30px float";
}

TEST(LineLayout, TextWrapsBesideAFloat)
{
    auto Doc = LaidOut(QStringLiteral("<div id=p><div style='float:left;width:40px;height:30px'></div>"
                                      "aaaa bbbb</div>"),
                       100);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    QStringList Texts = LineTexts(F);
    // Lines without text are dropped, so the check does not depend on whether the float gets a
    // line entry of its own.
    Texts.removeAll(QString());
    EXPECT_EQ(Texts, QStringList({QStringLiteral("aaaa bbbb")}));
    // The text is expected on the flow's last line. Its two words take about 54px of the 60px
    // right of the float, so they need not move down.
    THtLineBlock* Word = LastTextOfLine(F, F.Line);
    ASSERT_NE(Word, nullptr);
    EXPECT_GE(Word->Left, 40 - 0.5) << "the line starts right of the float";
}

TEST(LineLayout, FloatAtLineWiderThanTheRoomMovesBelowTheLine)
{
    auto Doc = LaidOut(QStringLiteral("<div id=p>aaaaaaaaaa<div id=f float-atx=1 "
                                      "style='float:left;width:60px;height:20px'></div> bb</div>"),
                       100);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    const TElement& Float = ById(*Doc, QStringLiteral("f"));
    // The letters already on the line take about 60px, and the float's 60px would bring it to
    // 120px of 100px. The float must therefore start at or below the bottom of the first line,
    // with half a pixel for rounding.
    EXPECT_GE(Float.OuterRect.Top, F.FLines[0].Y + F.FLines[0].Height - 0.5);
}

TEST(LineLayout, InlineBlockGoesToTheNextLineWhenItOverflows)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p>aaaa <span id=ib style='display:inline-block;width:50px;height:10px'>"
                                      "</span></p>"),
                       60);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    // The word and its space take about 30px, and the 50px box would end at about 80px. The box
    // counts as one unit that cannot be split, so it moves to the start of the second line.
    EXPECT_EQ(F.Line, 1);
    const TElement& IB = ById(*Doc, QStringLiteral("ib"));
    EXPECT_NEAR(IB.OuterRect.Left, 0, 0.5);
    EXPECT_GE(IB.OuterRect.Top, F.FLines[1].Y - 0.5);
}

TEST(LineLayout, BlockChildrenStandOnLinesOfTheirOwn)
{
    auto Doc = LaidOut(QStringLiteral("<div id=p>aa<div id=c>bb</div>cc</div>"), 200);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    // The inline text before and after the child cannot share its line, so the flow has three:
    // "aa", the div itself and "cc". Only the middle one is a block line, and its first box stands
    // for the child element, not for the child's text.
    ASSERT_EQ(F.Line, 2);
    EXPECT_FALSE(F.FLines[0].IsBlock);
    EXPECT_TRUE(F.FLines[1].IsBlock);
    EXPECT_EQ(F.FLines[1].FirstBox->E, &ById(*Doc, QStringLiteral("c")));
    EXPECT_FALSE(F.FLines[2].IsBlock);
}

TEST(LineLayout, LastChildBottomMarginIsCountedOnce)
{
    auto Doc = LaidOut(QStringLiteral("<div id=o style='margin-bottom:20px'><div id=c style='margin-bottom:20px'>"
                                      "aa</div></div><div id=n>bb</div>"),
                       200);
    const TElement& C = ById(*Doc, QStringLiteral("c"));
    const TElement& O = ById(*Doc, QStringLiteral("o"));
    const TElement& N = ById(*Doc, QStringLiteral("n"));
    const float LineHeight = C.InnerHeight();
    // The parent has no bottom border or padding, so the child's 20px margin joins the parent's
    // own instead of adding to its inner height. The larger of the two counts, so #n starts 20px
    // below the text and not 40px.
    EXPECT_NEAR(O.InnerHeight(), LineHeight, 0.5) << "the child's margin collapses through the parent";
    EXPECT_NEAR(N.GetBoundingClientRect().Top, LineHeight + 20, 0.5);
}

TEST(LineLayout, LastChildBottomMarginCollapsesThroughAParentWithoutOne)
{
    auto Doc =
        LaidOut(QStringLiteral("<div id=o><div id=c style='height:30px;margin-bottom:20px'></div>"
                               "<div style='position:absolute'></div></div><div id=n style='height:10px'></div>"),
                200);
    const TElement& O = ById(*Doc, QStringLiteral("o"));
    EXPECT_NEAR(O.InnerHeight(), 30, 0.5) << "an absolute box after the child does not keep the margin inside";
    // The parent declares no bottom margin; the layout gives it the child's 20px, and #n then
    // starts at 30 + 20 = 50px. An absolute box is out of the flow and so does not separate the
    // child's margin from the parent's edge.
    EXPECT_NEAR(O.MarginBottom, 20, 0.5);
    EXPECT_NEAR(ById(*Doc, QStringLiteral("n")).GetBoundingClientRect().Top, 50, 0.5);
}

TEST(LineLayout, MillionCharacterWordStaysOneOverlongLine)
{
    // The word is about 6 million pixels wide on a 300px line. It has no place to break, so it
    // overflows as one line and only "b" goes to the next.
    const QString Word(1000000, u'a');
    auto Doc = LaidOut(QStringLiteral("<p id=p>") + Word + QStringLiteral(" b</p>"), 300);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1);
    EXPECT_EQ(LineTexts(F)[1], u"b");
}

TEST(LineLayout, MillionCharacterWordBrokenEverywhere)
{
    const QString Word(1000000, u'a');
    auto Doc = LaidOut(QStringLiteral("<p id=p style='word-break:break-all'>") + Word + QStringLiteral("</p>"), 3000);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    // About 498 letters fit 3000px, which gives roughly 2000 lines; the bound of 1000 leaves room
    // for small differences in the measured widths.
    EXPECT_GT(F.Line, 1000);
    // Equal letters on equally wide lines must break at the same count, so an error that adds up
    // from line to line would show here.
    EXPECT_EQ(LineTexts(F)[0].size(), LineTexts(F)[1].size());
}

// The first text block of line I that holds Text.
const THtLineBlock* TextOnLine(TFlow& F, int I, const QString& Text)
{
    // The block's text has to match in full, so a word that was split over two blocks is not found
    // and the result is null. When several blocks match, the first in block order is kept.
    const THtLineBlock* Found = nullptr;
    ForEachBlockOfLine(F, I, [&](THtLineBlock* B) {
        if (!Found && B->IsText() && B->DisplayText() == Text)
            Found = B;
    });
    return Found;
}

struct TTabWrapCase
{
    const char* Name;
    const char* Style;  // added to the paragraph's tab settings
    float WordLeft;     // where the word after the tab starts on line 2
    // Counts tab characters, not blocks, because one block can hold several tabs.
    qint32 TabCharsOnFirstLine;
};

class LineLayoutTabWrap : public testing::TestWithParam<TTabWrapCase>
{};

// "ab" ends at about 12px, two tabs reach 50px and 100px, the 8-letter word
// (about 48px) overflows a 140px line but fits after one stop on a fresh one.
TEST_P(LineLayoutTabWrap, WordAfterATabKeepsItsStop)
{
    const TTabWrapCase& C = GetParam();
    const QString Style =
        QStringLiteral("white-space:pre-wrap;tab-origin:0;tab-stops:50px 100px 150px;") + QString::fromUtf8(C.Style);
    // Without tab wrap both tabs stay on the first line and the word starts the second at 0. With
    // it the second tab moves down with the word and reaches the 50px stop, and the word ends at
    // about 98px, inside the 140px.
    auto Doc = LaidOut(QStringLiteral("<p id=p style='%1'>ab\t\tcdefghij</p>").arg(Style), 140);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1) << C.Name;
    EXPECT_EQ(LineTexts(F)[0], u"ab") << C.Name;
    const THtLineBlock* Word = TextOnLine(F, 1, QStringLiteral("cdefghij"));
    ASSERT_TRUE(Word) << C.Name;
    EXPECT_NEAR(Word->Left, C.WordLeft, 0.6) << C.Name;
    // Sums over all tab blocks of the line, so the result holds whether or not the run of tabs was
    // split into several blocks.
    qint32 TabChars = 0;
    ForEachBlockOfLine(F, 0, [&TabChars](THtLineBlock* B) {
        if (B->Flags.Has(trfTab))
            TabChars += B->Count;
    });
    EXPECT_EQ(TabChars, C.TabCharsOnFirstLine) << C.Name;
}

INSTANTIATE_TEST_SUITE_P(LineLayout, LineLayoutTabWrap,
                         testing::Values(TTabWrapCase{"without tab wrap the tab ends the line", "", 0, 2},
                                         TTabWrapCase{"tab wrap splits the tab", "tab-wrap:1px", 50, 1}),
                         CaseName<TTabWrapCase>);

TEST(LineLayout, RightAlignedTabWrapMovesTheTabWholeWithItsSkippedStops)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p style='white-space:pre-wrap;tab-origin:0;tab-wrap:1px;text-align:right;"
                                      "tab-stops:50px 100px 150px'>ab\t\tcdefghij</p>"),
                       140);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1);
    EXPECT_EQ(LineTexts(F)[0], u"ab");
    const THtLineBlock* Tab = nullptr;
    ForEachBlockOfLine(F, 1, [&Tab](THtLineBlock* B) {
        if (B->Flags.Has(trfTab))
            Tab = B;
    });
    ASSERT_TRUE(Tab);
    // Unlike in the left-aligned case above, the run is not split: both tab characters move to the
    // second line in one block, and TabSkip records the one stop already used.
    EXPECT_EQ(Tab->Count, 2);
    EXPECT_EQ(Tab->TabSkip, 1) << "the stop passed on the first line is not jumped again";
}

TEST(LineLayout, TabWrapWithoutRoomOnAFreshLineEndsAtTheTab)
{
    // 20 letters (about 120px) after one stop at 50px do not fit 140px.
    auto Doc = LaidOut(QStringLiteral("<p id=p style='white-space:pre-wrap;tab-origin:0;tab-wrap:1px;"
                                      "tab-stops:50px 100px'>ab\t\tcdefghijklmnopqrstuv</p>"),
                       140);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    ASSERT_EQ(F.Line, 1);
    const THtLineBlock* Word = TextOnLine(F, 1, QStringLiteral("cdefghijklmnopqrstuv"));
    ASSERT_TRUE(Word);
    // The word alone fits the fresh line when it starts at 0, so the tab stays behind as it does
    // without tab wrap. Keeping the stop would end the word at about 170px.
    EXPECT_NEAR(Word->Left, 0, 0.6);
}

// A right stop at 200px puts "cd" at its end, beyond the 100px line.
TEST(LineLayout, RightTabSegmentMayUseTheRoomUpToTheDocumentEdge)
{
    const QString Html = QStringLiteral("<div style='width:100px'><p id=p style='white-space:pre-wrap;tab-origin:0;"
                                        "tab-stops:right 200px'>ab\tcd</p></div>");
    // Both layouts have the same 100px paragraph and differ only in the document width, so the
    // document edge must be what decides. The segment ends at 200px, which lies inside 400px but
    // outside 150px.
    auto Wide = LaidOut(Html, 400);
    EXPECT_EQ(FlowOf(*Wide, QStringLiteral("p")).Line, 0) << "the document has room up to 200px";
    auto Narrow = LaidOut(Html, 150);
    TFlow& F = FlowOf(*Narrow, QStringLiteral("p"));
    EXPECT_GT(F.Line, 0) << "the segment end lies beyond the document";
    EXPECT_EQ(LineTexts(F).back(), u"cd");
}

TEST(LineLayout, NoWrapRunsWholeKeepsANowrapRunFromBreakAll)
{
    // The nowrap run of 16 letters needs about 96px and fits no 60px line. It either has to be cut
    // by the inherited break-all or has to overflow on a line of its own.
    const QString Html = QStringLiteral(
        "<p id=p style='word-break:break-all'>aa <span style='white-space:nowrap'>bbbbbbbbbbbbbbbb</span></p>");
    auto Split = LaidOut(Html, 60);
    EXPECT_TRUE(LineTexts(FlowOf(*Split, QStringLiteral("p")))[0].startsWith(u"aa b"))
        << "break-all cuts the run by default";
    // NoWrapRunKept is set by the layout, not by the caller: it reports that a run was really kept
    // whole, so it stays false here.
    EXPECT_FALSE(Split->NoWrapRunKept);

    // The switch has to be set through Options, because LaidOut has already run the layout when it
    // returns.
    auto Whole = LaidOut(Html, 60, {}, [](THtDocument& D) { D.NoWrapRunsWhole = true; });
    EXPECT_EQ(LineTexts(FlowOf(*Whole, QStringLiteral("p"))), QStringList({"aa", "bbbbbbbbbbbbbbbb"}));
    EXPECT_TRUE(Whole->NoWrapRunKept);
}

// Hebrew words inside an isolate are still shown right to left.
TEST(LineLayout, RightToLeftWordsInsideAnIsolateStayReversed)
{
    auto Doc = LaidOut(QString::fromUtf8("<p id=p>ab <bdi>\xD7\x90\xD7\x91 \xD7\x92\xD7\x93</bdi> cd</p>"), 400);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    // First and Second follow the order in the source; on screen the second word must stand to the
    // left of the first.
    const THtLineBlock* First = TextOnLine(F, 0, QString::fromUtf8("\xD7\x90\xD7\x91"));
    const THtLineBlock* Second = TextOnLine(F, 0, QString::fromUtf8("\xD7\x92\xD7\x93"));
    ASSERT_TRUE(First && Second);
    EXPECT_LT(Second->Left, First->Left);
    // Both words still stand right of "ab", so the reversal stays inside the isolate and does not
    // move it within the left-to-right paragraph.
    EXPECT_GT(std::min(First->Left, Second->Left), TextOnLine(F, 0, QStringLiteral("ab"))->Left);
}

TEST(LineLayout, InstalledAtLayoutStartUp)
{
    StartStyleUnits();
    // SetLinePass puts in the new pass and hands back the one that was set, so an empty pass is
    // installed here just to read the current one.
    THtLinePass Previous = SetLinePass({});
    // A check that does not end the test on failure, so the line below still runs. The pass is
    // shared by the whole program, and later tests could not lay out lines if it stayed empty.
    EXPECT_TRUE(bool(Previous)) << "the layout unit's start-up installs the line pass";
    SetLinePass(std::move(Previous));
}

}  // namespace

TEST(LineLayout, VerticalWritingSwapsTheAxes)
{
    auto Doc = LaidOut(QStringLiteral("<p id=p style='writing-mode:vertical-lr;height:40px'>aaaa bbbb</p>"), 300);
    TFlow& F = FlowOf(*Doc, QStringLiteral("p"));
    // The nine characters need about 54px along the vertical axis and only 40px are given, so the
    // second word goes to a new line. Both lines start at Top 0 and differ in Left.
    ASSERT_EQ(F.Line, 1) << "the 40px height is the line length";
    const THtLineBlock* First = F.FLines[0].FirstBox;
    const THtLineBlock* Second = F.FLines[1].FirstBox;
    ASSERT_TRUE(First && Second);
    EXPECT_NEAR(First->Top, 0, 0.5);
    EXPECT_NEAR(Second->Top, 0, 0.5);
    EXPECT_GT(Second->Left, First->Left) << "lines advance along x";
}

// A vertical block takes as much room in its horizontal flow as its
// columns of lines are wide: the block after it starts below them.
TEST(LineLayout, VerticalBlockTakesTheWidthOfItsLinesInTheFlow)
{
    auto Doc = LaidOut(QStringLiteral("<div id=v style='writing-mode:vertical-lr;line-height:20px;border:2px solid'>"
                                      "aaaa bbbb cccc</div><div id=n>next</div>"),
                       300);
    const TElement& V = ById(*Doc, QStringLiteral("v"));
    const TElement& Next = ById(*Doc, QStringLiteral("n"));
    // The three 20px columns take 60px and the borders 4px more, so the test asks for at least
    // 60px and not for an exact width.
    EXPECT_GE(V.OuterRect.Right - V.OuterRect.Left, 3 * 20) << "three columns of lines";
    EXPECT_GE(Next.OuterRect.Top, V.OuterRect.Right - V.OuterRect.Left - 0.5);
}
