/*
 * Checks how direction classes are given to characters, text blocks and whole lines. The first
 * tests call single helpers on one text block, on a stack of formatting characters, or on
 * hand-made lists of bracket slots and classes. The later ones build a TBidiLine from a small HTML
 * paragraph, add blocks by element id with a starting class, and compare the classes left on the
 * blocks after resolution. The classes are rewritten in place, so the order is build, add in text
 * order, resolve, then read. Where a line depends on the text before it, an extra first block is
 * added and ResolveLineBidi starts at the second.
 */
#include "bidi_test_line.h"
#include "pressbench/layout/bidi_line_scopes.h"
#include "pressbench/layout/bidi_resolve.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"
#include "text_block_chain.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// A text element holding Text with one text block over all of it.
struct TTextBlock : TTextPieces
{
    // Positions start at 1 here, so for "(12)" the pair is {1, 4}. The base is built before the
    // member, which lets the initializer fetch block 0; the call needs the TTextPieces prefix
    // because the member Block hides the function of the same name.
    explicit TTextBlock(const QString& Text) : TTextPieces(Text, {{1, int(Text.size())}}), Block(TTextPieces::Block(0))
    {}
    THtLineBlock* Block;
};

// Takes a single UTF-16 unit, so a character above U+FFFF cannot be repeated with it.
QString Repeat(char16_t Ch, int N)
{
    return QString(N, QChar(Ch));
}

}  // namespace

// The digits are the cases to watch: U+0660, an Arabic-Indic digit, counts as rtl, while U+06F5
// from the extended set is weak like u'5'. The marks U+200E and U+200F are strong, but the
// combining accent U+0300 is neutral.
TEST(BidiLines, StrongClassesOfCharacters)
{
    const struct
    {
        char16_t Ch;
        THtTextRunBidi Want;
    } Cases[] = {{u'a', bdLTR},       {u'Z', bdLTR},       {u'5', bdWeakLRT},   {u'!', bdNeutral},
                 {0x00AA, bdLTR},     {0x00E9, bdLTR},     {0x4E00, bdLTR},     {0xFF70, bdLTR},
                 {0x05D0, bdRTL},     {0x0627, bdRTL},     {0x0660, bdRTL},     {0x200F, bdRTL},
                 {0xFEFC, bdRTL},     {0x00B2, bdWeakLRT}, {0x06F5, bdWeakLRT}, {0xFF10, bdWeakLRT},
                 {0x2000, bdNeutral}, {0x0300, bdNeutral}, {0x200E, bdLTR}};
    // The cast to int makes a failing character print as a number, in hex to match the table.
    for (const auto& C : Cases)
        EXPECT_EQ(StrongBidiClass(QChar(C.Ch)), C.Want) << std::hex << int(C.Ch);
}

// A block counts as strong when it holds marks of one direction and nothing else: mixing U+200E
// with U+200F, or adding a letter, gives neutral. Nine marks are neutral too, so there is a length
// limit, which these cases do not fix exactly.
TEST(BidiLines, MarkBlocksCountByTheirMarks)
{
    const struct
    {
        QString Text;
        THtTextRunBidi Want;
    } Cases[] = {{Repeat(0x200E, 2), bdLTR},      {Repeat(0x200F, 1), bdRTL}, {Repeat(0x061C, 3), bdRTL},
                 {U(u"\u200E\u200F"), bdNeutral}, {U(u"\u200Ea"), bdNeutral}, {Repeat(0x200E, 9), bdNeutral}};
    // The TTextBlock is a temporary that lives until the end of the full expression, so it still
    // exists while MarkClass reads its block.
    for (const auto& C : Cases)
        EXPECT_EQ(MarkClass(TTextBlock(C.Text).Block), C.Want) << C.Text.size();
}

TEST(BidiLines, LastStrongScanStopsAtFormattingAndForeignSurrogates)
{
    const struct
    {
        const char16_t* Text;
        // How many characters the scan may look at. With 2, "xyz   " ends inside its three
        // trailing spaces and stays undecided; with 3, "xyz" is settled at once by the z.
        int Budget;
        bool ArabicAsNeutral;
        THtTextRunBidi Want;
        bool Undecided;
    } Cases[] = {
        {u"abc \u05D0!", 4096, false, bdRTL, false},
        {u"\u05D0 abc.", 4096, false, bdLTR, false},
        {u"12, 3", 4096, false, bdWeakLRT, false},
        {u"xyz   ", 2, false, bdNeutral, true},
        {u"xyz", 3, false, bdLTR, false},
        {u"a\u202B", 4096, false, bdNeutral, true},
        {u"a\U0001F600", 4096, false, bdLTR, false},
        {u"a\U00010400", 4096, false, bdNeutral, true},
        {u"a\u0660", 4096, false, bdRTL, false},
        {u"a\u0660", 4096, true, bdLTR, false},
    };
    for (const auto& C : Cases) {
        TTextBlock T(U(C.Text));
        // LastStrongClass changes the budget it is given, so each case works on its own copy.
        int Budget = C.Budget;
        EXPECT_EQ(LastStrongClass(T.Block, Budget, C.ArabicAsNeutral), C.Want) << qPrintable(U(C.Text));
        // A negative budget is how the scan reports that it gave up. The class alone does not say
        // so, since the undecided cases simply return bdNeutral.
        EXPECT_EQ(Budget < 0, C.Undecided) << qPrintable(U(C.Text));
    }
}

// A lone "$" is both a terminator block and a European number block, but five of them are no
// longer a terminator block. A separator may stand inside a number, as in "1,234.5", but not lead
// it, as in ",12". A space breaks a European number block and not an Arabic one.
TEST(BidiLines, NumberTerminatorAndBracketBlocks)
{
    const struct
    {
        const char16_t* Text;
        // OneBracket means exactly one bracket in the block, whatever else is there: "a("
        // qualifies and "(a)" does not. BracketFirst asks whether a bracket comes before the first
        // strong character, so "a(" fails it.
        bool Terminator, EuropeanNumber, ArabicNumber, OneBracket, AnyBracket, BracketFirst;
    } Cases[] = {
        {u"$", true, true, false, false, false, false},
        {u"$$$$$", false, true, false, false, false, false},
        {u"1,234.5", false, true, false, false, false, false},
        {u"12%", false, true, false, false, false, false},
        {u",12", false, false, false, false, false, false},
        {u"1 2", false, false, false, false, false, false},
        {u"\u0661 \u0662", false, false, true, false, false, false},
        {u"a\u0661", false, false, false, false, false, false},
        {u"(", false, false, false, true, true, true},
        {u"(a)", false, false, false, false, true, true},
        {u"a(", false, false, false, true, true, false},
    };
    for (const auto& C : Cases) {
        TTextBlock T(U(C.Text));
        // Opening and Opens are there because BracketBlock needs somewhere to write; this test
        // looks at its return value alone.
        char16_t Opening = 0;
        bool Opens = false;
        EXPECT_EQ(IsTerminatorBlock(T.Block), C.Terminator) << qPrintable(U(C.Text));
        EXPECT_EQ(IsEuropeanNumberBlock(T.Block), C.EuropeanNumber) << qPrintable(U(C.Text));
        EXPECT_EQ(IsArabicNumberBlock(T.Block), C.ArabicNumber) << qPrintable(U(C.Text));
        EXPECT_EQ(BracketBlock(T.Block, Opening, Opens), C.OneBracket) << qPrintable(U(C.Text));
        EXPECT_EQ(HasBracket(T.Block), C.AnyBracket) << qPrintable(U(C.Text));
        EXPECT_EQ(BracketBeforeStrong(T.Block), C.BracketFirst) << qPrintable(U(C.Text));
    }
}

TEST(BidiLines, ClosingBracketsNameTheirOpening)
{
    char16_t Opening = 0;
    // Starts as the opposite of the first expected value, so the check for false passes only if
    // BracketOf really writes it.
    bool Opens = true;
    // A closing bracket reports its opening partner, U+FF3B for U+FF3D, so both halves of a pair
    // carry the same character and can be matched by equality. An opening bracket reports itself.
    // The assertion stops the test here because the outputs mean nothing after a failure.
    ASSERT_TRUE(BracketOf(QChar(0xFF3D), Opening, Opens));
    EXPECT_EQ(Opening, char16_t(0xFF3B));
    EXPECT_FALSE(Opens);
    ASSERT_TRUE(BracketOf(QChar(0x27EC), Opening, Opens));
    EXPECT_EQ(Opening, char16_t(0x27EC));
    EXPECT_TRUE(Opens);
    EXPECT_FALSE(BracketOf(QChar(u'<'), Opening, Opens));
}

TEST(BidiLines, BlocksOutsideTheirTextAnswerNo)
{
    TTextBlock T(U(u"(12)"));
    // The text has 4 characters, so a count of 9 reaches past its end. HasBracket must then answer
    // no although the text starts with a bracket.
    T.Block->Count = 9;
    EXPECT_FALSE(HasBracket(T.Block));
    EXPECT_FALSE(IsEuropeanNumberBlock(T.Block));
    T.Block->Count = 4;
    // The count is valid again at this point, so the empty flags alone must turn the answer to no.
    T.Block->Flags = {};
    EXPECT_FALSE(HasBracket(T.Block));
}

// The stack holds at most 126 entries and does not count what it ignores. After 127 embeddings the
// depth is 126, and the single PDF removes a real entry and leaves 125.
TEST(BidiLines, The127thEmbeddingIsIgnoredAndItsPdfPopsThe126th)
{
    THtExplicitBidiStack Stack;
    for (int i = 0; i < 127; ++i)
        Stack.Apply(QChar(0x202A));
    EXPECT_EQ(Stack.Depth(), 126);
    EXPECT_EQ(Stack.Innermost().Scope, 126);
    EXPECT_TRUE(Stack.Apply(QChar(0x202C)));
    EXPECT_EQ(Stack.Depth(), 125);
    EXPECT_EQ(Stack.Innermost().Scope, 125);
    EXPECT_EQ(Stack.Outermost().Kind, bskEmbed);
    EXPECT_EQ(Stack.Outermost().Dir, bdLTR);
    // Apply returns whether the character was a formatting one, so an ordinary letter gives false.
    EXPECT_FALSE(Stack.Apply(QChar(u'a')));
}

TEST(BidiLines, IsolatesCloseOnlyWithTheirTerminator)
{
    THtExplicitBidiStack Stack;
    Stack.Apply(QChar(0x202E));  // RLO
    Stack.Apply(QChar(0x2068));  // FSI
    Stack.Apply(QChar(0x202B));  // RLE
    Stack.Apply(QChar(0x202C));  // PDF closes the RLE
    EXPECT_EQ(Stack.Depth(), 2);
    Stack.Apply(QChar(0x202C));  // an isolate on top: nothing
    EXPECT_EQ(Stack.Depth(), 2);
    EXPECT_EQ(Stack.Innermost().Kind, bskIsolate);
    // FSI takes its direction from the text that follows it, which the stack does not see, so the
    // entry stays neutral.
    EXPECT_EQ(Stack.Innermost().Dir, bdNeutral);
    // Raises the depth to 3, so that the PDI below has an unclosed embedding to remove along with
    // the isolate, going from 3 to 1.
    Stack.Apply(QChar(0x202A));
    Stack.Apply(QChar(0x2069));  // PDI pops through the isolate
    EXPECT_EQ(Stack.Depth(), 1);
    EXPECT_EQ(Stack.Outermost().Kind, bskOverride);
    EXPECT_EQ(Stack.Outermost().Dir, bdRTL);
    Stack.Apply(QChar(0x2069));  // no isolate open: nothing
    EXPECT_EQ(Stack.Depth(), 1);
    Stack.Apply(QChar(0x202C));
    EXPECT_EQ(Stack.Depth(), 0);
    // Outermost may be asked on an empty stack and then returns an entry of kind bskNone with
    // scope 0.
    EXPECT_EQ(Stack.Outermost().Kind, bskNone);
    EXPECT_EQ(Stack.Outermost().Scope, 0);
}

TEST(BidiLines, BracketPairsFollowTheirContentAndWhatPrecedes)
{
    // The closing slot also carries u'(', as BracketOf reports it; the last field alone tells
    // opening from closing.
    const THtBracketSlot Open{bdNeutral, true, u'(', true}, Close{bdNeutral, true, u'(', false};
    const auto Slot = [](THtTextRunBidi B) { return THtBracketSlot{B, false, 0, false}; };
    const struct
    {
        THtTextRunBidi Before, Inside, Want;
    } Cases[] = {
        {bdRTL, bdRTL, bdRTL},      // content of the paragraph direction
        {bdLTR, bdLTR, bdLTR},      // content and text before are ltr
        {bdRTL, bdLTR, bdRTL},      // ltr content after rtl text
        {bdNeutral, bdLTR, bdRTL},  // nothing before: the paragraph's
        {bdNeutral, bdNeutral, bdNeutral},
    };
    for (const auto& C : Cases) {
        std::vector<THtBracketSlot> Slots{Slot(C.Before), Open, Slot(C.Inside), Close};
        // The paragraph is rtl in each case, so an ltr result has to come from the content
        // together with the text before the bracket.
        ResolveBracketPairs(Slots, bdRTL);
        EXPECT_EQ(Slots[1].Bidi, C.Want);
        EXPECT_EQ(Slots[3].Bidi, C.Want);
    }
}

TEST(BidiLines, The64thOpenBracketEndsPairing)
{
    const THtBracketSlot Open{bdNeutral, true, u'[', true}, Close{bdNeutral, true, u'[', false};
    // With 63 open brackets the closing one pairs with the innermost and takes ltr from the
    // content between them. One more opening bracket ends the pairing, and the closing one stays
    // neutral.
    for (int Opens : {63, 64}) {
        std::vector<THtBracketSlot> Slots(size_t(Opens), Open);
        Slots.push_back({bdLTR, false, 0, false});
        Slots.push_back(Close);
        ResolveBracketPairs(Slots, bdLTR);
        EXPECT_EQ(Slots.back().Bidi, Opens == 63 ? bdLTR : bdNeutral) << Opens;
    }
}

TEST(BidiLines, LineRunsTakeTheirNeighboursClasses)
{
    const struct
    {
        THtTextRunBidi Base;
        // A neutral between equal classes takes that class; between different ones, or at the
        // start, it takes the base. In the fourth case a number between ltr runs of an rtl line
        // stays weak. In the last one the number after rtl text becomes ltr, yet the neutral
        // behind it still takes rtl from the text before the number.
        std::vector<THtTextRunBidi> In, Want;
    } Cases[] = {
        {bdLTR, {bdWeakLRT, bdNeutral, bdRTL}, {bdLTR, bdLTR, bdRTL}},
        {bdRTL, {bdNeutral, bdNeutral}, {bdRTL, bdRTL}},
        {bdRTL,
         {bdNeutral, bdRTL, bdNeutral, bdLTR, bdNeutral, bdLTR, bdRTL},
         {bdRTL, bdRTL, bdRTL, bdLTR, bdLTR, bdLTR, bdRTL}},
        {bdRTL, {bdLTR, bdWeakLRT, bdLTR, bdRTL}, {bdLTR, bdWeakLRT, bdLTR, bdRTL}},
        {bdLTR, {bdRTL, bdWeakLRT, bdNeutral}, {bdRTL, bdLTR, bdRTL}},
    };
    for (const auto& C : Cases) {
        std::vector<THtTextRunBidi> Classes = C.In;
        ResolveLineRuns(Classes, C.Base);
        EXPECT_EQ(Classes, C.Want);
    }
}

// The first save, with false, records the classes before the pass in IsoWas; the second, with
// true, records those after it in IsoNow. Restoring puts the old class back where the block still
// has the class the pass gave it. A returns from ltr to rtl, while B was set to rtl later and
// keeps that. IsoNow ends equal to the saved class on both.
TEST(BidiLines, RestoringAnIsolatePassKeepsLaterChanges)
{
    TTextBlock A(U(u"a")), B(U(u"b"));
    A.Block->SetNextBlock(B.Block);
    A.Block->Bidi = bdRTL;
    B.Block->Bidi = bdNeutral;
    SaveIsolateBidi(A.Block, B.Block, false);
    A.Block->Bidi = bdLTR;
    B.Block->Bidi = bdLTR;
    SaveIsolateBidi(A.Block, B.Block, true);
    EXPECT_EQ(A.Block->IsoWas, bdRTL);
    EXPECT_EQ(A.Block->IsoNow, bdLTR);
    B.Block->Bidi = bdRTL;  // changed after the pass
    RestoreIsolateBidi(A.Block, B.Block);
    EXPECT_EQ(A.Block->Bidi, bdRTL);
    EXPECT_EQ(A.Block->IsoNow, bdRTL);
    EXPECT_EQ(B.Block->Bidi, bdRTL);
    EXPECT_EQ(B.Block->IsoNow, bdNeutral);
    // B goes out of scope before A, so the link is cut while both blocks still exist.
    A.Block->SetNextBlock(nullptr);
}

TEST(BidiLines, NumbersAndSignsFollowRightToLeftText)
{
    // The spans get the ids s0, s1 and so on, which Add uses to find them. The number takes rtl
    // from the Hebrew word across the neutral block, and the sign then follows the number.
    TBidiLine L(Spans(QStringLiteral("rtl"), {u"\u05E9\u05DC\u05D5\u05DD", u"x", u"123", u"$"}));
    L.Add(QStringLiteral("s0"), bdRTL);
    L.Add(QStringLiteral("s1"), bdNeutral);  // stands for a space
    L.Add(QStringLiteral("s2"), bdWeakLRT);
    L.Add(QStringLiteral("s3"), bdNeutral);
    // The parentheses around the vector keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(L.Resolve(), (std::vector<THtTextRunBidi>{bdRTL, bdRTL, bdRTL, bdRTL}));
}

TEST(BidiLines, ParenthesisedWordsInRightToLeftParagraphs)
{
    const struct
    {
        const char* Dir;
        THtTextRunBidi Before, Inside;
        std::vector<THtTextRunBidi> Want;
    } Cases[] = {
        // ltr text after rtl text: the brackets take the paragraph's class
        {"rtl", bdRTL, bdLTR, {bdRTL, bdRTL, bdLTR, bdRTL}},
        // ltr before and inside: the brackets go with the ltr text
        {"rtl", bdLTR, bdLTR, {bdLTR, bdLTR, bdLTR, bdLTR}},
        // content of the paragraph direction
        {"rtl", bdLTR, bdRTL, {bdLTR, bdRTL, bdRTL, bdRTL}},
        {"ltr", bdLTR, bdRTL, {bdLTR, bdLTR, bdRTL, bdLTR}},
    };
    for (const auto& C : Cases) {
        TBidiLine L(Spans(QLatin1String(C.Dir), {u"w", u"(", u"x", u")"}));
        L.Add(QStringLiteral("s0"), C.Before);
        L.Add(QStringLiteral("s1"), bdNeutral);
        L.Add(QStringLiteral("s2"), C.Inside);
        L.Add(QStringLiteral("s3"), bdNeutral);
        EXPECT_EQ(L.Resolve(), C.Want) << C.Dir << " " << C.Before << " " << C.Inside;
    }
}

// The first block lies in two nested rtl elements. Asked against ltr, the search must return the
// outer one, o, and not the nearer i; asked against rtl it finds nothing, as both agree with that
// direction.
TEST(BidiLines, OppositeDirElementIsTheOutermost)
{
    TBidiLine L(QStringLiteral("<p id=p><span id=o dir=rtl>a<span id=i dir=rtl>b</span></span>"
                               "<span id=l dir=ltr>c</span></p>"));
    L.Add(QStringLiteral("i"), bdLTR);
    L.Add(QStringLiteral("l"), bdLTR);
    const TElement* Owner = &ById(*L.Doc, QStringLiteral("p"));
    EXPECT_EQ(OppositeDirElement(L.Blocks[0], bdLTR, Owner), &ById(*L.Doc, QStringLiteral("o")));
    EXPECT_EQ(OppositeDirElement(L.Blocks[0], bdRTL, Owner), nullptr);
    EXPECT_EQ(OppositeDirElement(L.Blocks[1], bdLTR, Owner), nullptr);
    EXPECT_EQ(OppositeDirElement(L.Blocks[1], bdRTL, Owner), &ById(*L.Doc, QStringLiteral("l")));
}

TEST(BidiLines, BrokenChainResetsThePen)
{
    TBidiLine L(Spans(QStringLiteral("ltr"), {u"a", u"b"}));
    L.Add(QStringLiteral("s0"), bdLTR);
    L.Add(QStringLiteral("s1"), bdRTL);
    // Cuts the chain, so that walking from the first block never reaches the last one passed
    // below.
    L.Blocks[0]->SetNextBlock(nullptr);
    // Any value other than 0 would do; it makes the reset visible.
    L.Flow.FPenX = 40;
    ResolveLineBidi(&L.Flow, L.Blocks[0], L.Blocks[1]);
    EXPECT_EQ(L.Flow.FPenX, 0);
}

TEST(BidiLines, NeutralsBetweenTwoClassesAndMarkBlocks)
{
    const struct
    {
        const char* Dir;
        std::initializer_list<const char16_t*> Texts;
        std::vector<THtTextRunBidi> In, Want;
    } Cases[] = {
        // a neutral between different directions takes the paragraph's
        {"ltr", {u"abc", u"x", u"\u05D0"}, {bdLTR, bdNeutral, bdRTL}, {bdLTR, bdLTR, bdRTL}},
        // a block of LRM marks is strong ltr, and the number follows it
        {"ltr", {u"\u05D0", u"\u200E", u"12"}, {bdRTL, bdNeutral, bdWeakLRT}, {bdRTL, bdLTR, bdLTR}},
    };
    for (const auto& C : Cases) {
        TBidiLine L(Spans(QLatin1String(C.Dir), C.Texts));
        for (size_t i = 0; i < C.In.size(); ++i)
            L.Add(QStringLiteral("s%1").arg(i), C.In[i]);
        EXPECT_EQ(L.Resolve(), C.Want);
    }
}

TEST(BidiLines, LeadingNeutralsFollowThePreviousLine)
{
    for (THtTextRunBidi Previous : {bdLTR, bdRTL}) {
        // The paragraph is rtl, so an ltr result for the dash can only come from the line before.
        // The first text is chosen to match the class its block is given.
        TBidiLine L(Spans(QStringLiteral("rtl"), {Previous == bdLTR ? u"prev" : u"\u05D0", u"-", u"abc"}));
        L.Add(QStringLiteral("s0"), Previous);  // the end of the line before
        L.Add(QStringLiteral("s1"), bdNeutral);
        L.Add(QStringLiteral("s2"), bdLTR);
        ResolveLineBidi(&L.Flow, L.Blocks[1], L.Blocks[2]);
        EXPECT_EQ(L.Blocks[1]->Bidi, Previous) << Previous;
        EXPECT_EQ(L.Blocks[2]->Bidi, bdLTR);
    }
}

TEST(BidiLines, ObjectsFollowTheExplicitScopesAroundThem)
{
    const struct
    {
        const char* Dir;
        std::initializer_list<const char16_t*> Texts;
        std::vector<THtTextRunBidi> In;
        // Index of the text the object follows. The object adds one block to the line, so with 1
        // the blocks are s0, s1, o, s2 and the object is at index 2.
        int ObjectAfter;
        THtTextRunBidi Object;  // as shaping gives it
        THtTextRunBidi Want;
    } Cases[] = {
        // right after U+2067: the object reads with the isolate's text
        {"ltr", {u"abc", u"\u2067", u"\u05D0\u2069", u"def"}, {bdLTR, bdNeutral, bdRTL, bdLTR}, 1, bdNeutral, bdRTL},
        // inside U+2066..U+2069 of an rtl paragraph, with the isolate's text
        {"rtl", {u"\u05D0", u"\u2066", u"x\u2069", u"\u05D1"}, {bdRTL, bdNeutral, bdLTR, bdRTL}, 1, bdNeutral, bdLTR},
        // an override forces its direction on a strong object
        {"ltr", {u"abc", u"\u202E", u"\u202Cdef"}, {bdLTR, bdNeutral, bdLTR}, 1, bdLTR, bdRTL},
        // between RLE and PDF the object takes its rtl neighbours' class
        {"ltr", {u"\u202B\u05D0", u"\u05D1\u202C"}, {bdRTL, bdRTL}, 0, bdNeutral, bdRTL},
    };
    int Case = 0;
    for (const auto& C : Cases) {
        // SpansIn places the object in the markup by the same index that the loop below uses for
        // AddObject; the two must agree to keep the blocks in text order.
        TBidiLine L(SpansIn(QStringLiteral("dir=") + QLatin1String(C.Dir), C.Texts, C.ObjectAfter));
        for (size_t i = 0; i < C.In.size(); ++i) {
            L.Add(QStringLiteral("s%1").arg(i), C.In[i]);
            if (int(i) == C.ObjectAfter)
                L.AddObject(QStringLiteral("o"), C.Object);
        }
        L.Resolve();
        EXPECT_EQ(L.Blocks[size_t(C.ObjectAfter) + 1]->Bidi, C.Want) << "case " << Case++;
    }
}

TEST(BidiLines, AnObjectStartingALineReadsInThePreviousLinesDirection)
{
    for (THtTextRunBidi Previous : {bdLTR, bdRTL}) {
        // The first text stays "prev" even when its block is given rtl, so the expected class
        // follows the block's class and not its letters.
        TBidiLine L(SpansIn(QStringLiteral("dir=ltr"), {u"prev", u"\u05D1"}, 0));
        L.Add(QStringLiteral("s0"), Previous);  // the end of the line before
        L.AddObject(QStringLiteral("o"), bdNeutral);
        L.Add(QStringLiteral("s1"), bdRTL);
        ResolveLineBidi(&L.Flow, L.Blocks[1], L.Blocks[2]);
        EXPECT_EQ(L.Blocks[1]->Bidi, Previous) << Previous;
    }
}

TEST(BidiLines, IsolatesAreNumberedByElementAndFormattingScope)
{
    TBidiLine L(QStringLiteral("<p id=p><span id=a>x</span><span id=b>\u2067y</span><span id=c>z</span>"
                               "<span id=d>\u2069w</span><bdi id=e>u</bdi><bdi id=f>t</bdi>"
                               "<span id=g style=\"unicode-bidi: embed\" dir=rtl>v</span>"
                               "<span id=h>\u2068\u202Bs</span></p>"));
    for (const char* Id : {"a", "b", "c", "d", "e", "f", "g", "h"})
        L.Add(QLatin1String(Id), bdLTR);
    std::vector<THtBlockScope> Scopes;
    RecordLineScopes(L.Blocks, std::vector<bool>(L.Blocks.size()), &ById(*L.Doc, QStringLiteral("p")), Scopes);
    // U+2067 in b opens isolate 1, which still holds c, and U+2069 in d closes it. Each bdi gets a
    // number of its own, 2 and 3, though they are neighbours. The embedding in g is no isolate and
    // stays 0, and U+2068 in h opens number 4.
    const int Numbers[] = {0, 1, 1, 0, 2, 3, 0, 4};
    for (size_t i = 0; i < Scopes.size(); ++i)
        EXPECT_EQ(Scopes[i].IsoNumber, Numbers[i]) << i;
    EXPECT_EQ(Scopes[1].IsoDir, bdRTL);
    EXPECT_EQ(Scopes[4].IsoDir, bdLTR);
    EXPECT_EQ(Scopes[4].IsoElement, &ById(*L.Doc, QStringLiteral("e")));
    // An embedding made by markup shows in Embedded and MarkupDir instead of an isolate number.
    EXPECT_TRUE(Scopes[6].Embedded);
    EXPECT_EQ(Scopes[6].MarkupDir, bdRTL);
    // U+2068 then U+202B: the isolate is outermost, the embedding innermost.
    EXPECT_EQ(Scopes[7].Outer.Kind, bskIsolate);
    EXPECT_EQ(Scopes[7].Outer.Dir, bdNeutral);
    EXPECT_EQ(Scopes[7].Inner.Kind, bskEmbed);
    EXPECT_EQ(Scopes[7].Inner.Dir, bdRTL);
}

// The two groups hold 126 PDFs in total, exactly enough for the 126 embeddings that were accepted.
// If the 127th were kept as well, one would still be open at "y" and the last check would fail.
TEST(BidiLines, The127thEmbeddingOfALineIsIgnored)
{
    // 127 LREs, one PDF, then text: 125 entries stay open.
    TBidiLine L(QStringLiteral("<p id=p><span id=a>%1</span><span id=b>\u202Cx</span><span id=c>%2y</span></p>")
                    .arg(Repeat(0x202A, 127), Repeat(0x202C, 125)));
    for (const char* Id : {"a", "b", "c"})
        L.Add(QLatin1String(Id), bdLTR);
    std::vector<THtBlockScope> Scopes;
    RecordLineScopes(L.Blocks, std::vector<bool>(3), &ById(*L.Doc, QStringLiteral("p")), Scopes);
    EXPECT_EQ(Scopes[1].Outer.Scope, 1);
    EXPECT_EQ(Scopes[1].Inner.Kind, bskEmbed);
    EXPECT_EQ(Scopes[2].Outer.Kind, bskNone);  // all closed before "y"
}

TEST(BidiLines, ALeadingNumberContinuesTheRtlTextOfTheLineBefore)
{
    const struct
    {
        const char* Style;
        std::initializer_list<const char16_t*> Texts;
        // Want has one entry fewer than In, because the first block belongs to the line before and
        // is not compared.
        std::vector<THtTextRunBidi> In, Want;
    } Cases[] = {
        // a declared ltr paragraph: the number and its sign follow the Hebrew
        // text of the line before
        {"direction: ltr",
         {u"\u05D0", u"123", u"$", u" ", u"abc"},
         {bdRTL, bdWeakLRT, bdNeutral, bdNeutral, bdLTR},
         {bdRTL, bdRTL, bdLTR, bdLTR}},
        // without a declared direction the number reads in the paragraph's
        {"",
         {u"\u05D0", u"123", u"$", u" ", u"abc"},
         {bdRTL, bdWeakLRT, bdNeutral, bdNeutral, bdLTR},
         {bdLTR, bdLTR, bdLTR, bdLTR}},
        // a bracket in the number's block leaves it undecided
        {"direction: ltr",
         {u"\u05D0", u"(1", u"$", u" ", u"abc"},
         {bdRTL, bdWeakLRT, bdNeutral, bdNeutral, bdLTR},
         {bdLTR, bdLTR, bdLTR, bdLTR}},
    };
    for (const auto& C : Cases) {
        TBidiLine L(SpansIn(QStringLiteral("style=\"%1\"").arg(QLatin1String(C.Style)), C.Texts));
        for (size_t k = 0; k < C.In.size(); ++k)
            L.Add(QStringLiteral("s%1").arg(k), C.In[k]);
        ResolveLineBidi(&L.Flow, L.Blocks[1], L.Blocks.back());  // the first block ends the line before
        std::vector<THtTextRunBidi> Got;
        for (size_t k = 1; k < L.Blocks.size(); ++k)
            Got.push_back(L.Blocks[k]->Bidi);
        // The second text is printed because the style alone does not tell the first case from the
        // last: "123" against "(1".
        EXPECT_EQ(Got, C.Want) << C.Style << " " << qPrintable(U(*(C.Texts.begin() + 1)));
    }
}
