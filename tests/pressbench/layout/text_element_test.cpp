/*
 * Checks how a text element turns its content into runs and line blocks, and how it measures and
 * splits them. Most tests parse a small page, lay out the direct text children of one element into
 * that element's flow, and read the resulting blocks along the flow's chain or by index from the
 * text. A test that changes a style recalculates styles before it lays out again. Starts of runs
 * and blocks count from 1 while strings are indexed from 0, hence the "Start - 1" in lookups.
 */
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/ladder/family_resolution.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <vector>

namespace {

// A document that measures text, parsed from Html.
std::unique_ptr<THtDocument> MeasuringDocument(const QString& Html)
{
    StartStyleUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
    Doc->DefaultFontName = QStringLiteral("DejaVu Sans");
    Doc->ParseStyles(QStringLiteral("body { font-size: 16px }"));
    Doc->Parse(Html);
    return Doc;
}

// Looks at direct children only, in document order; text inside a nested element such as a span is
// not found.
std::vector<TTextElement*> TextChildren(const TElement& E)
{
    std::vector<TTextElement*> Result;
    for (int i = 0; i < E.Count(); ++i)
        if (auto* T = dynamic_cast<TTextElement*>(E.ChildElement(i)))
            Result.push_back(T);
    return Result;
}

// Builds the blocks of E's text children into E's own flow.
TFlow* LayoutTexts(TElement& E)
{
    // The flow is emptied first, so a second layout of the same element builds its chain anew
    // instead of adding to the old one. The returned flow is the one E holds, and a later call for
    // E empties it again.
    TFlow* Flow = E.EnsureSelfFlow();
    Flow->Reset();
    for (TTextElement* T : TextChildren(E))
        T->CalcBoxes(Flow);
    return Flow;
}

std::vector<THtLineBlock*> BlocksOf(const TFlow& Flow)
{
    std::vector<THtLineBlock*> Result;
    // The limit of 1000 blocks ends the walk even if a faulty chain loops back on itself, so a
    // test fails on its counts instead of hanging.
    for (THtLineBlock* B = Flow.FirstBlock; B && Result.size() < 1000; B = B->NextBlock())
        Result.push_back(B);
    return Result;
}

TTextElement& FirstText(const THtDocument& Doc, const QString& Id)
{
    // at() throws when the element has no direct text child, which ends the test instead of
    // reading past an empty list. The result refers to the element inside Doc and must not outlive
    // it.
    return *TextChildren(ById(Doc, Id)).at(0);
}

}  // namespace

TEST(TextElement, LineBreakAndWordBreakElements)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>a<br>b<wbr>c</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    LayoutTexts(P);
    const std::vector<TTextElement*> Texts = TextChildren(P);
    // The br and the wbr are text elements too, so the children are a, br, b, wbr and c, at
    // indexes 0 to 4.
    ASSERT_EQ(Texts.size(), 5u);
    TTextElement* Br = Texts[1];
    EXPECT_EQ(Br->Content(), QStringLiteral("\n"));
    EXPECT_TRUE(Br->Flags.Has(efLineBreak));
    EXPECT_EQ(Br->WhiteSpace(), wsPreLine);
    ASSERT_EQ(Br->LineBlocks->Count(), 1);
    EXPECT_TRUE(Br->LineBlocks->GetBlock(0)->IsText());
    EXPECT_TRUE(Br->LineBlocks->GetBlock(0)->IsLineBreak());
    // A line break takes a width of 1 although it shows no glyph.
    EXPECT_EQ(Br->LineBlocks->GetBlock(0)->LogicalWidth, 1.0f);

    TTextElement* Wbr = Texts[3];
    EXPECT_EQ(Wbr->Content(), QStringLiteral("\u200B"));
    ASSERT_EQ(Wbr->LineBlocks->Count(), 1);
    const THtLineBlock* W = Wbr->LineBlocks->GetBlock(0);
    // The wbr holds a zero width space: it adds nothing to the line but permits a break after it.
    EXPECT_EQ(W->LogicalWidth, 0);
    EXPECT_TRUE(W->Flags.Has(trfBreakAfter));
    EXPECT_TRUE(IsZeroWidthWbr(W));
}

TEST(TextElement, WordBreakInsideSvgHasNoContent)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>a</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    auto* Svg = new TElement(QStringLiteral("svg"));
    P.AppendChild(Svg);
    auto* Wbr = new TTextElement();
    Wbr->SetTag(QStringLiteral("wbr"));
    Svg->AppendChild(Wbr);
    // These elements were added after the page was parsed, so the style of the wbr is calculated
    // here by hand before its content is checked.
    Wbr->CalcStyle(Doc->Styles.get());
    EXPECT_TRUE(Wbr->Content().isEmpty());
    EXPECT_TRUE(Wbr->Empty);
    // Without content the layout creates no block at all, not even one of zero width.
    Wbr->CalcBoxes(P.EnsureSelfFlow());
    EXPECT_EQ(Wbr->LineBlocks->Count(), 0);
}

TEST(TextElement, WhiteSpaceCollapsesOrKeepsBlankRuns)
{
    struct TCase
    {
        const char* Style;
        int BlankCount;  // Count of the block after "a"
        bool Collapsible;
        int Blocks;
    };
    // Three blanks (space, tab, space) stand between the letters. Collapsed, they become one block
    // of one character, giving a, blank and b. Under pre-wrap each blank has its own block, giving
    // 1 + 3 + 1 = 5.
    for (const TCase& C : {TCase{"normal", 1, true, 3}, TCase{"nowrap", 1, true, 3}, TCase{"pre-wrap", 3, false, 5}}) {
        const auto Doc = MeasuringDocument(QStringLiteral("<p id=p style=\"white-space:%1\">a \t b</p>").arg(C.Style));
        TElement& P = ById(*Doc, QStringLiteral("p"));
        const std::vector<THtLineBlock*> Blocks = BlocksOf(*LayoutTexts(P));
        ASSERT_EQ(int(Blocks.size()), C.Blocks) << C.Style;
        const THtLineBlock* Blank = Blocks[1];
        EXPECT_EQ(Blank->Flags.Has(trfCollapsible), C.Collapsible) << C.Style;
        if (C.Blocks == 3) {
            EXPECT_EQ(Blank->Count, C.BlankCount) << C.Style;
            const TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
            ASSERT_GT(T.Font->SpaceWidth, 0);
            // The collapsed run is as wide as one space of the font, however many blanks were
            // written.
            EXPECT_NEAR(Blank->LogicalWidth, T.Font->SpaceWidth, 0.01) << C.Style;
        }
    }
}

TEST(TextElement, TabsUnderTabStopsMeasureTwentyFourAndCollapseNothing)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p style=\"tab-stops:100px\">a\t\t b</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    const std::vector<THtLineBlock*> Blocks = BlocksOf(*LayoutTexts(P));
    ASSERT_GE(Blocks.size(), 4u);
    const THtLineBlock* Tab = Blocks[1];
    ASSERT_TRUE(Tab->Flags.Has(trfTab));
    // The width is 24 for each tab in the block, so a block holding both tabs would measure 48.
    EXPECT_EQ(Tab->LogicalWidth, 24.0f * float(Tab->Count));
    EXPECT_TRUE(Tab->Flags.Has(trfCollapsible));
    EXPECT_FALSE(Blocks[2]->Flags.Has(trfHidden)) << "the blank after a tab is not hidden";
}

// With keep-all, a Hangul syllable must offer no break on either side, while Latin letters in the
// same text keep the break flags of their runs.
TEST(TextElement, KeepAllHangulLosesItsBreaks)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p style=\"word-break:keep-all\">\uAC00 \uB098 a b</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    const std::vector<THtLineBlock*> Blocks = BlocksOf(*LayoutTexts(P));
    const TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    ASSERT_TRUE(T.Style()->CalculatedKeepAll);
    int Hangul = 0;
    int Latin = 0;
    for (const THtLineBlock* B : Blocks) {
        // Only blocks of a single character that is not a blank are counted; the text has two
        // Hangul syllables and two Latin letters of that kind.
        if (B->Count != 1 || B->Flags.Has(trfSpace))
            continue;
        const QChar C = T.Text().at(B->Start - 1);
        // U+AC00 is the first precomposed Hangul syllable, far above the Latin letters used here,
        // so one comparison tells the two apart.
        if (C.unicode() >= 0xAC00) {
            ++Hangul;
            EXPECT_FALSE(B->Flags.Has(trfBreakBefore));
            EXPECT_FALSE(B->Flags.Has(trfBreakAfter));
        } else {
            ++Latin;
        }
    }
    EXPECT_EQ(Hangul, 2);
    EXPECT_EQ(Latin, 2);
    // A Latin letter keeps the flags of its run.
    for (const THtLineBlock* B : Blocks)
        for (int i = 0; i < T.Runs()->Count(); ++i) {
            const THtTextRun* R = T.Runs()->GetRun(i);
            // A block and its run are matched by their common start; the letter a is the sample
            // for Latin.
            if (R->Start == B->Start && T.Text().at(B->Start - 1) == u'a') {
                EXPECT_EQ(B->Flags.Has(trfBreakBefore), R->Flags.Has(trfBreakBefore));
                EXPECT_EQ(B->Flags.Has(trfBreakAfter), R->Flags.Has(trfBreakAfter));
            }
        }
}

TEST(TextElement, SplittingNeverCutsACluster)
{
    const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString Accented = QStringLiteral("e\u0301");
    // The texts hold 12 plain letters, 8 surrogate pairs and 8 letters each followed by a
    // combining accent. In the last two a cluster is two UTF-16 units, so a cut at an odd unit
    // would fall inside one.
    for (const QString& Text : {QStringLiteral("abcdefghijkl"), Emoji.repeated(8), Accented.repeated(8)}) {
        const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>%1</p>").arg(Text));
        TElement& P = ById(*Doc, QStringLiteral("p"));
        LayoutTexts(P);
        TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
        ASSERT_EQ(T.LineBlocks->Count(), 1) << Text.toStdString();
        THtLineBlock* LB = T.LineBlocks->GetBlock(0);
        // SplitBlock shortens LB in place, so its full width and count are kept here to check the
        // sums and to restore the block between fractions.
        const float Whole = LB->LogicalWidth;
        const qint32 Count = LB->Count;
        for (const float Fraction : {0.1f, 0.33f, 0.5f, 0.77f}) {
            // The result is a new block with the tail of the text, or LB itself when no split was
            // made.
            THtLineBlock* V = T.SplitBlock(LB, Whole * Fraction);
            if (V == LB)
                continue;
            // A tail that starts with a low surrogate or with the accent would have lost the first
            // half of its cluster to LB.
            EXPECT_FALSE(T.Text().at(V->Start - 1).isLowSurrogate()) << Text.toStdString();
            EXPECT_NE(T.Text().at(V->Start - 1), QChar(0x0301)) << Text.toStdString();
            EXPECT_EQ(LB->Count + V->Count, Count);
            EXPECT_NEAR(LB->LogicalWidth + V->LogicalWidth, Whole, 0.01);
            // The tail must follow LB both in the chain of the flow and in the text's own block
            // list.
            EXPECT_EQ(LB->NextBlock(), V);
            EXPECT_EQ(T.LineBlocks->IndexOf(V), T.LineBlocks->IndexOf(LB) + 1);
            // Join again for the next fraction.
            LB->Count = Count;
            LB->LogicalWidth = Whole;
            // The tail is dropped so that the next fraction again splits one block covering the
            // whole text.
            T.LineBlocks->Remove(V);
        }
    }
}

TEST(TextElement, ShortOrNarrowBlocksAreNotSplit)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>abc</p>"));
    LayoutTexts(ById(*Doc, QStringLiteral("p")));
    TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    THtLineBlock* LB = T.LineBlocks->GetBlock(0);
    // A block of one character has nothing to give to a second block, so the same block comes
    // back.
    LB->Count = 1;
    EXPECT_EQ(T.SplitBlock(LB, 1), LB);
    LB->Count = 3;
    // Here the count would allow a split, but the block is only 7.5 wide, which is too narrow.
    LB->LogicalWidth = 7.5f;
    EXPECT_EQ(T.SplitBlock(LB, 3), LB);
    // A split before the first character would leave an empty head, so this too returns the block
    // itself.
    EXPECT_EQ(T.SplitBlockAtChar(LB, 0), LB);
    EXPECT_EQ(T.LineBlocks->Count(), 1);
}

// A huge font makes widths beyond float range: the split still lands
// inside the block.
TEST(TextElement, SplitsOfWidthsBeyondFloatRange)
{
    // Against an infinite width a plain ratio is of no use: 1e30 divided by infinity is 0, and
    // infinity divided by infinity is not a number. Both offsets must still give a split with at
    // least one character on each side.
    for (const float Offset : {1e30f, std::numeric_limits<float>::infinity()}) {
        const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>abcdef</p>"));
        LayoutTexts(ById(*Doc, QStringLiteral("p")));
        TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
        THtLineBlock* LB = T.LineBlocks->GetBlock(0);
        LB->LogicalWidth = std::numeric_limits<float>::infinity();
        THtLineBlock* V = T.SplitBlock(LB, Offset);
        ASSERT_NE(V, LB);
        EXPECT_GE(LB->Count, 1);
        EXPECT_GE(V->Count, 1);
        // All six letters of "abcdef" are still there, none lost or counted twice.
        EXPECT_EQ(LB->Count + V->Count, 6);
    }
}

// Within a run of typed blanks all but the last become no-break spaces, so "a   b" is stored with
// two of them and one plain space. A single blank at the start or end of the text becomes a
// no-break space as well, since a plain one there could collapse away.
TEST(TextElement, EditedSpacesDoNotCollapse)
{
    struct TCase
    {
        const char* Typed;
        const char16_t* Stored;
    };
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>x</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    LayoutTexts(P);
    TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    for (const TCase& C : {TCase{"a  b", u"a\u00A0 b"}, TCase{"a   b", u"a\u00A0\u00A0 b"}, TCase{" a", u"\u00A0a"},
                           TCase{"a ", u"a\u00A0"}}) {
        T.SetAndPrepareContent(QString::fromLatin1(C.Typed));
        EXPECT_EQ(T.Content(), QString::fromUtf16(C.Stored)) << C.Typed;
        EXPECT_EQ(T.Text(), T.Content());
        // The new text is stored but not yet prepared, which leaves the measuring to the next
        // layout.
        EXPECT_FALSE(T.TextFlags.Has(tfTextPrepared));
    }
}

TEST(TextElement, RelativeFontSizesAreResolvedEveryTime)
{
    const auto Doc = MeasuringDocument(
        QStringLiteral("<p id=r style=\"font-size:150%\">a</p><p id=f style=\"font-size:20px\">b</p>"));
    // 150% depends on the parent's size and must be marked relative; 20px does not. In both cases
    // the layout leaves no font change pending.
    for (const auto& [Id, Relative] : {std::pair{"r", true}, std::pair{"f", false}}) {
        LayoutTexts(ById(*Doc, QString::fromLatin1(Id)));
        const TTextElement& T = FirstText(*Doc, QString::fromLatin1(Id));
        ASSERT_NE(T.Font, nullptr);
        EXPECT_EQ(T.TextFlags.Has(tfRelativeFont), Relative) << Id;
        EXPECT_FALSE(T.TextFlags.Has(tfFontChanged));
    }
}

TEST(TextElement, RunsAreReusedAndMeasuredAgainAfterAFontChange)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p style=\"font-size:16px\">abc def</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    LayoutTexts(P);
    TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    // The pointers and the width from the first layout are kept to tell reused objects from newly
    // made ones.
    const THtTextRuns* Runs = T.Runs();
    const THtLineBlock* First = T.LineBlocks->GetBlock(0);
    const float Narrow = First->LogicalWidth;
    ASSERT_GT(Narrow, 0);

    // Nothing changed in between, so this layout must return the same runs, the same first block
    // and the same width.
    LayoutTexts(P);
    EXPECT_EQ(T.Runs(), Runs);
    EXPECT_EQ(T.LineBlocks->GetBlock(0), First);
    EXPECT_EQ(First->LogicalWidth, Narrow);

    P.SetSelfStyle(QStringLiteral("font-size:32px"));
    // The new size has to be calculated into the styles before the layout, or the text would be
    // measured at 16px again.
    Doc->RecalcStyles();
    LayoutTexts(P);
    EXPECT_EQ(T.Runs(), Runs) << "the runs stay, only their widths change";
    // Going from 16px to 32px doubles the width of "abc"; a difference of up to one unit is
    // allowed.
    EXPECT_NEAR(T.LineBlocks->GetBlock(0)->LogicalWidth, 2 * Narrow, 1.0);
}

// The run objects stay in one list that is refilled when the content changes, so each object must
// agree with the slot at its index.
TEST(TextElement, RunObjectsFollowTheRunSlots)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p style=\"font-size:16px\">ab cd</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    LayoutTexts(P);
    TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    const THtTextRuns* Runs = T.Runs();
    ASSERT_NE(Runs, nullptr);
    const struct
    {
        const char* Content;
        // Words and the blanks between them are separate runs: "ab cd" gives 3 and "one two three"
        // gives 5. The order makes the list first shrink from 3 to 1 and then grow to 5, so stale
        // or missing objects would show.
        int Count;
    } Cases[] = {{"ab cd", 3}, {"x", 1}, {"one two three", 5}};
    for (const auto& Case : Cases) {
        T.SetContent(QString::fromLatin1(Case.Content));
        LayoutTexts(P);
        ASSERT_EQ(T.Runs(), Runs) << Case.Content;
        // The counts are asserted before the loop because it uses the run index for the slots as
        // well.
        ASSERT_EQ(Runs->Count(), Case.Count) << Case.Content;
        ASSERT_EQ(T.RunSlots().size(), std::size_t(Case.Count)) << Case.Content;
        for (int i = 0; i < Runs->Count(); ++i) {
            const TTextRunSlot& S = T.RunSlots()[std::size_t(i)];
            EXPECT_EQ(Runs->GetRun(i)->Start, S.Start) << Case.Content;
            EXPECT_EQ(Runs->GetRun(i)->Count, S.Count) << Case.Content;
            EXPECT_EQ(Runs->GetRun(i)->LogicalWidth, S.LogicalWidth) << Case.Content;
            EXPECT_EQ(Runs->GetRun(i)->Flags.Has(trfSpace), S.Flags.Has(trfSpace)) << Case.Content;
        }
        EXPECT_GT(T.RunSlots()[0].LogicalWidth, 0) << "the first word is measured: " << Case.Content;
    }
}

// Word's private-use codes of a symbol font that is not installed are
// measured as the characters they stand for, in the family around it; an
// installed family keeps its codes.
TEST(TextElement, CodesOfAMissingSymbolFontAreMeasuredAsTheirCharacters)
{
    const struct
    {
        const char* Family;
        const char16_t* Codes;
        const char16_t* Mapped;
    } Cases[] = {
        {"Symbol", u"\uF0B7 a\uF0A5", u"\u2022 \u03B1\u221E"},
        {"Wingdings", u"\uF0A7\uF076\uF0FC", u"\u25AA\u2756\u2714"},
        {"'Wingdings 3', serif", u"\uF022", u"\u2B62"},
        {"'DejaVu Sans', Symbol", u"\uF0B7", u"\uF0B7"},
    };
    for (const bool SymbolInstalled : {false, true}) {
        // Without it Symbol lands on a stand-in, as fontconfig's aliases do.
        const auto Face = [SymbolInstalled](const QString& Name) {
            // DejaVu Sans resolves to itself. Symbol resolves to itself only when it counts as
            // installed and otherwise to another name, and every other family resolves to nothing.
            if (Name.compare(u"DejaVu Sans", Qt::CaseInsensitive) == 0)
                return Name;
            if (Name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
                return SymbolInstalled ? Name : QStringLiteral("Standard Symbols PS");
            return QString();
        };
        SetFamilyResolutionSystem({[Face](const QString& Name) { return !Face(Name).isEmpty(); }, Face});
        for (const auto& C : Cases) {
            const QString Family = QString::fromLatin1(C.Family);
            const QString Codes = QString::fromUtf16(C.Codes);
            // Codes survive when Symbol itself is installed. In the last case they survive either
            // way, because DejaVu Sans comes first in the list and is found, and there the mapped
            // text equals the codes already.
            const bool Kept = SymbolInstalled && Family == u"Symbol";
            const QString Mapped = Kept ? Codes : QString::fromUtf16(C.Mapped);
            // Mapped text is drawn in the family around the symbol font.
            const QString MappedStyle =
                Mapped == Codes ? QStringLiteral(" style=\"font-family:%1\"").arg(Family) : QString();
            // The page holds the codes in the span c and the expected characters in the span m. If
            // the two texts are the same, m also gets the family of c, so that both are measured
            // under equal conditions.
            const auto Doc = MeasuringDocument(QStringLiteral("<p><span id=c style=\"font-family:%1\">%2</span>"
                                                              "<span id=m%3>%4</span></p>")
                                                   .arg(Family, Codes, MappedStyle, Mapped));
            TElement& CodeSpan = ById(*Doc, QStringLiteral("c"));
            TElement& MappedSpan = ById(*Doc, QStringLiteral("m"));
            LayoutTexts(CodeSpan);
            LayoutTexts(MappedSpan);
            const TTextElement& T = FirstText(*Doc, QStringLiteral("c"));
            const TTextElement& M = FirstText(*Doc, QStringLiteral("m"));
            EXPECT_EQ(T.Text(), Mapped) << C.Family << " installed " << SymbolInstalled;
            // The fonts are compared as pointers: both spans must end up with the very same font
            // object, not just a similar one.
            EXPECT_EQ(T.Font, M.Font) << C.Family;
            ASSERT_EQ(T.RunSlots().size(), M.RunSlots().size()) << C.Family;
            for (std::size_t i = 0; i < T.RunSlots().size(); ++i)
                EXPECT_EQ(T.RunSlots()[i].LogicalWidth, M.RunSlots()[i].LogicalWidth) << C.Family << " run " << i;
        }
    }
    // The replaced lookup is shared, so it is reset here; otherwise later tests would resolve
    // their fonts through these few names.
    SetFamilyResolutionSystem({});
}

// Three text elements, "ab cd", the br and "ef", fill one flow. Their blocks are ab, blank, cd,
// break and ef, and the chain must run across the borders between the elements.
TEST(TextElement, BlocksOfAContainerFormOneChain)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>ab cd<br>ef</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    const TFlow* Flow = LayoutTexts(P);
    const std::vector<THtLineBlock*> Blocks = BlocksOf(*Flow);
    ASSERT_EQ(Blocks.size(), 5u);
    EXPECT_EQ(Flow->LastBlock, Blocks.back());
    // BlocksOf followed the forward links, so this checks that each backward link leads to the
    // same neighbour.
    for (std::size_t i = 1; i < Blocks.size(); ++i)
        EXPECT_EQ(Blocks[i]->PreviousBlock(), Blocks[i - 1]);
    EXPECT_EQ(Blocks[1]->Text(), QStringLiteral(" "));
    EXPECT_TRUE(Blocks[3]->IsLineBreak());
    EXPECT_EQ(Blocks[0]->LineStart(), Blocks[0]);
    EXPECT_EQ(Blocks[4]->DisplayText(), QStringLiteral("ef"));
}

// The number of pages is not known while text is measured, so a running element reserves room for
// it as zeros: with 3 digits, "$$|$#" is as wide as "000".
TEST(TextElement, PageCountPlaceholdersMeasureAsZeros)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<div id=h style=\"position:running\">$$|$#</div><p id=p>000</p>"
                                                      "<p id=q>$$|$#</p>"));
    // The digit count has to be set before the first layout, since the widths are taken from it.
    Doc->PageCountDigits = 3;
    const auto Width = [&](const char* Id) {
        TFlow* Flow = LayoutTexts(ById(*Doc, QString::fromLatin1(Id)));
        float Sum = 0;
        for (const THtLineBlock* B : BlocksOf(*Flow))
            Sum += B->LogicalWidth;
        return Sum;
    };
    const float Zeros = Width("p");
    ASSERT_GT(Zeros, 0);
    EXPECT_NEAR(Width("h"), Zeros, 0.01) << "a running element reserves the digits";
    // The paragraph q is no running element, so its five characters count as they stand and come
    // out wider than three zeros.
    EXPECT_GT(Width("q"), Zeros + 1) << "elsewhere the placeholder is measured as written";
}

TEST(TextElement, AutomaticDirectionAndSvgAncestors)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<div dir=\" AUTO \"><span id=a>a</span></div><p id=b>b</p>"
                                                      "<p id=c style=\"unicode-bidi:plaintext\">c</p>"));
    // The span takes the automatic direction from the div around it, and the value matches despite
    // its capitals and the blanks around it. The paragraph c gets it from unicode-bidi instead,
    // without a dir attribute.
    EXPECT_TRUE(UsesAutoDirection(&ById(*Doc, QStringLiteral("a"))));
    EXPECT_FALSE(UsesAutoDirection(&ById(*Doc, QStringLiteral("b"))));
    EXPECT_TRUE(UsesAutoDirection(&ById(*Doc, QStringLiteral("c"))));

    // This tree belongs to no document; the check needs only the tags of the ancestors.
    TElement Svg(QStringLiteral("svg"));
    auto* Foreign = new TElement(QStringLiteral("foreignObject"));
    auto* Inner = new TElement(QStringLiteral("span"));
    auto* Direct = new TElement(QStringLiteral("text"));
    Svg.AppendChild(Foreign);
    Foreign->AppendChild(Inner);
    Svg.AppendChild(Direct);
    EXPECT_TRUE(IsInsideSvg(Direct));
    EXPECT_FALSE(IsInsideSvg(Inner)) << "a foreign object ends the SVG";
    EXPECT_FALSE(IsInsideSvg(&ById(*Doc, QStringLiteral("b"))));
}

// The blanks on both sides of the newline may collapse, but the newline between them must survive
// as exactly one line break.
TEST(TextElement, PreLineKeepsLineBreaksAfterBlanks)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p style=\"white-space:pre-line\">a \n  b</p>"));
    const std::vector<THtLineBlock*> Blocks = BlocksOf(*LayoutTexts(ById(*Doc, QStringLiteral("p"))));
    int Breaks = 0;
    for (const THtLineBlock* B : Blocks)
        Breaks += B->IsLineBreak() ? 1 : 0;
    EXPECT_EQ(Breaks, 1);
}

TEST(TextElement, ASpentBudgetLeavesTheTextToPrepareAgain)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>%1</p>").arg(QStringLiteral("ab ").repeated(100)));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    T.SetContent(T.Content());  // measure again on the next layout
    Doc->SetLayoutBudgetMS(1);
    // The flag is set by hand, so the result does not depend on how fast the machine measures the
    // text.
    Doc->LayoutTimedOut = true;  // as if the budget ran out
    LayoutTexts(P);
    // An interrupted text must not count as prepared, or later layouts would go on using its
    // incomplete widths.
    EXPECT_FALSE(T.TextFlags.Has(tfTextPrepared));

    // With a budget of 0 the same text is prepared in full by the next layout.
    Doc->SetLayoutBudgetMS(0);
    LayoutTexts(P);
    EXPECT_TRUE(T.TextFlags.Has(tfTextPrepared));
    // A block near the end of the text has a width, so the measuring went through all the words
    // and did not stop early.
    EXPECT_GT(T.LineBlocks->GetBlock(T.LineBlocks->Count() - 2)->LogicalWidth, 0);
}

TEST(TextElement, TemplatesTakeTheirContentFromTheDocument)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p><xtemplate id=t>user</xtemplate></p>"));
    TTextElement& T = FirstText(*Doc, QStringLiteral("t"));
    EXPECT_EQ(T.Template(), u"user") << "a text inside xtemplate keeps its content as template";
    QStringList Asked;
    // The handler records each template it is asked for and gives a fixed answer, which becomes
    // the content of the text.
    Doc->OnGetParam = [&Asked](TElement*, const QString& Template) {
        Asked << Template;
        return QStringLiteral("Ann Lee");
    };
    TFlow* Flow = ById(*Doc, QStringLiteral("t")).EnsureSelfFlow();
    T.CalcBoxes(Flow);
    EXPECT_EQ(T.Content(), u"Ann Lee");
    EXPECT_EQ(T.Text(), u"Ann Lee");
    EXPECT_EQ(T.Template(), u"user") << "the template survives the expansion";
    EXPECT_FALSE(Asked.isEmpty());
    // Every request must carry the template. If the expanded content were passed instead, a
    // repeated request would ask for the previous answer.
    EXPECT_TRUE(std::all_of(Asked.begin(), Asked.end(), [](const QString& A) { return A == u"user"; }));
    ASSERT_NE(T.FirstRun(), nullptr);

    // Without a handler the content stays.
    Doc->OnGetParam = nullptr;
    // New content set with no handler present must reach the text unchanged.
    T.SetContent(QStringLiteral("plain"));
    T.CalcBoxes(Flow);
    EXPECT_EQ(T.Text(), u"plain");
}

TEST(TextElement, VisibleWithItsParentUnlessOneCollapsedBlank)
{
    const auto Doc = MeasuringDocument(QStringLiteral("<p id=p>a</p><p id=h style=\"display:none\">b</p>"));
    TTextElement& T = FirstText(*Doc, QStringLiteral("p"));
    // No layout has run, so the text has no blocks yet; that alone does not make it invisible.
    EXPECT_TRUE(T.Visible());
    EXPECT_FALSE(FirstText(*Doc, QStringLiteral("h")).Visible()) << "the parent is not visible";
    // The block is made by hand to get exactly one hidden block, the state of a blank that
    // collapsed away.
    THtLineBlock* Blank = T.LineBlocks->CreateBlock(&T);
    Blank->Flags = {trfText, trfHidden};
    EXPECT_FALSE(T.Visible()) << "one collapsed blank";
    // A second block is enough to make the text visible again, although the first is still hidden.
    T.LineBlocks->CreateBlock(&T);
    EXPECT_TRUE(T.Visible());
}
