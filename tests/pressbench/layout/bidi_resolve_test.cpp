#include "pressbench/layout/bidi_reorder.h"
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
    explicit TTextBlock(const QString& Text) : TTextPieces(Text, {{1, int(Text.size())}}), Block(TTextPieces::Block(0))
    {}
    THtLineBlock* Block;
};

QString U(const char16_t* S)
{
    return QString::fromUtf16(S);
}

QString Repeat(char16_t Ch, int N)
{
    return QString(N, QChar(Ch));
}

}  // namespace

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
    for (const auto& C : Cases)
        EXPECT_EQ(StrongBidiClass(QChar(C.Ch)), C.Want) << std::hex << int(C.Ch);
}

TEST(BidiLines, MarkBlocksCountByTheirMarks)
{
    const struct
    {
        QString Text;
        THtTextRunBidi Want;
    } Cases[] = {{Repeat(0x200E, 2), bdLTR},      {Repeat(0x200F, 1), bdRTL}, {Repeat(0x061C, 3), bdRTL},
                 {U(u"\u200E\u200F"), bdNeutral}, {U(u"\u200Ea"), bdNeutral}, {Repeat(0x200E, 9), bdNeutral}};
    for (const auto& C : Cases)
        EXPECT_EQ(MarkClass(TTextBlock(C.Text).Block), C.Want) << C.Text.size();
}

TEST(BidiLines, LastStrongScanStopsAtFormattingAndForeignSurrogates)
{
    const struct
    {
        const char16_t* Text;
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
        int Budget = C.Budget;
        EXPECT_EQ(LastStrongClass(T.Block, Budget, C.ArabicAsNeutral), C.Want) << qPrintable(U(C.Text));
        EXPECT_EQ(Budget < 0, C.Undecided) << qPrintable(U(C.Text));
    }
}

TEST(BidiLines, NumberTerminatorAndBracketBlocks)
{
    const struct
    {
        const char16_t* Text;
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
    bool Opens = true;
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
    T.Block->Count = 9;
    EXPECT_FALSE(HasBracket(T.Block));
    EXPECT_FALSE(IsEuropeanNumberBlock(T.Block));
    T.Block->Count = 4;
    T.Block->Flags = {};
    EXPECT_FALSE(HasBracket(T.Block));
}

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
    EXPECT_EQ(Stack.Innermost().Dir, bdNeutral);
    Stack.Apply(QChar(0x202A));
    Stack.Apply(QChar(0x2069));  // PDI pops through the isolate
    EXPECT_EQ(Stack.Depth(), 1);
    EXPECT_EQ(Stack.Outermost().Kind, bskOverride);
    EXPECT_EQ(Stack.Outermost().Dir, bdRTL);
    Stack.Apply(QChar(0x2069));  // no isolate open: nothing
    EXPECT_EQ(Stack.Depth(), 1);
    Stack.Apply(QChar(0x202C));
    EXPECT_EQ(Stack.Depth(), 0);
    EXPECT_EQ(Stack.Outermost().Kind, bskNone);
    EXPECT_EQ(Stack.Outermost().Scope, 0);
}

TEST(BidiLines, BracketPairsFollowTheirContentAndWhatPrecedes)
{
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
        ResolveBracketPairs(Slots, bdRTL);
        EXPECT_EQ(Slots[1].Bidi, C.Want);
        EXPECT_EQ(Slots[3].Bidi, C.Want);
    }
}

TEST(BidiLines, The64thOpenBracketEndsPairing)
{
    const THtBracketSlot Open{bdNeutral, true, u'[', true}, Close{bdNeutral, true, u'[', false};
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
    A.Block->SetNextBlock(nullptr);
}

namespace {

// A line of one text block per child element of #p (its first text node),
// each starting with the class Bidi as shaping gives it.
struct TBidiLine
{
    explicit TBidiLine(const QString& Html) : Doc(StyledDocument({}, Html)), Flow(&ById(*Doc, QStringLiteral("p"))) {}
    void Add(const QString& Id, THtTextRunBidi Bidi)
    {
        TElement* Text = AsElement(ById(*Doc, Id).GetNode(0));
        THtLineBlock* B = Text->LineBlocks->CreateBlock(Text);
        B->Start = 1;
        B->Count = int(Text->Content().size());
        B->Flags = {trfText};
        B->Bidi = Bidi;
        if (!Blocks.empty())
            Blocks.back()->SetNextBlock(B);
        Blocks.push_back(B);
    }
    std::vector<THtTextRunBidi> Resolve()
    {
        ResolveLineBidi(&Flow, Blocks.front(), Blocks.back());
        std::vector<THtTextRunBidi> Out;
        for (THtLineBlock* B : Blocks)
            Out.push_back(B->Bidi);
        return Out;
    }

    std::unique_ptr<THtDocument> Doc;
    TFlow Flow;
    std::vector<THtLineBlock*> Blocks;
};

QString Spans(const QString& Dir, std::initializer_list<const char16_t*> Texts)
{
    QString Html = QStringLiteral("<p id=p dir=%1>").arg(Dir);
    int i = 0;
    for (const char16_t* T : Texts)
        Html += QStringLiteral("<span id=s%1>%2</span>").arg(i++).arg(U(T));
    return Html + QStringLiteral("</p>");
}

}  // namespace

TEST(BidiLines, NumbersAndSignsFollowRightToLeftText)
{
    TBidiLine L(Spans(QStringLiteral("rtl"), {u"\u05E9\u05DC\u05D5\u05DD", u"x", u"123", u"$"}));
    L.Add(QStringLiteral("s0"), bdRTL);
    L.Add(QStringLiteral("s1"), bdNeutral);  // stands for a space
    L.Add(QStringLiteral("s2"), bdWeakLRT);
    L.Add(QStringLiteral("s3"), bdNeutral);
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
    L.Blocks[0]->SetNextBlock(nullptr);
    L.Flow.FPenX = 40;
    ResolveLineBidi(&L.Flow, L.Blocks[0], L.Blocks[1]);
    EXPECT_EQ(L.Flow.FPenX, 0);
}

TEST(BidiLines, VisualOrderReversesFromTheHighestLevel)
{
    const struct
    {
        std::vector<int> Levels, Order;
    } Cases[] = {
        {{0, 1, 1, 2, 1, 0}, {0, 4, 3, 2, 1, 5}},
        {{0, 1, 2, 2, 1}, {0, 4, 2, 3, 1}},
        {{1, 1, 1}, {2, 1, 0}},
        {{0, 0}, {0, 1}},
        {{2, 2, 1}, {2, 0, 1}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(VisualOrder(C.Levels), C.Order);
}

namespace {

// "ab" then, inside a dir="rtl" span, Arabic, an English word, Arabic and
// a trailing space: 20 px each, placed left to right.
struct TNestedLine : TBidiLine
{
    TNestedLine() : TBidiLine(QStringLiteral("<p id=p><span id=a>ab</span><span id=r dir=rtl>x</span></p>"))
    {
        Add(QStringLiteral("a"), bdLTR);
        for (THtTextRunBidi C : {bdRTL, bdLTR, bdRTL, bdNeutral})
            Add(QStringLiteral("r"), C);
        Blocks.back()->Flags.Include(trfBlank);
        for (size_t i = 0; i < Blocks.size(); ++i) {
            Blocks[i]->Left = 20 * float(i);
            Blocks[i]->LogicalWidth = 20;
        }
    }
    const TElement* Owner() const { return &ById(*Doc, QStringLiteral("p")); }
};

}  // namespace

TEST(BidiLines, EnglishInsideAnRtlSpanReadsLeftToRight)
{
    TNestedLine L;
    EXPECT_TRUE(HasSameDirScopeRun(L.Owner(), L.Blocks.front(), L.Blocks.back(), false));
    ASSERT_TRUE(ReorderBidiScopes(L.Owner(), L.Blocks.front(), L.Blocks.back(), false));
    const float Want[] = {0, 60, 40, 20, 80};  // the space stays at the end
    const int Levels[] = {1, 2, 3, 2, 1};
    for (size_t i = 0; i < L.Blocks.size(); ++i) {
        EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << i;
        EXPECT_EQ(L.Blocks[i]->NestLvl, Levels[i]) << i;
    }
}

TEST(BidiLines, LinesWithTabsOrTheOtherDirectionAreNotReordered)
{
    TNestedLine Rtl;
    EXPECT_FALSE(HasSameDirScopeRun(Rtl.Owner(), Rtl.Blocks.front(), Rtl.Blocks.back(), true));
    EXPECT_FALSE(ReorderBidiScopes(Rtl.Owner(), Rtl.Blocks.front(), Rtl.Blocks.back(), true));
    TNestedLine Tab;
    Tab.Blocks[0]->Flags.Include(trfTab);
    EXPECT_FALSE(HasSameDirScopeRun(Tab.Owner(), Tab.Blocks.front(), Tab.Blocks.back(), false));
    EXPECT_FALSE(ReorderBidiScopes(Tab.Owner(), Tab.Blocks.front(), Tab.Blocks.back(), false));
    EXPECT_FLOAT_EQ(Tab.Blocks[1]->Left, 20);
    TNestedLine Flat;
    Flat.Blocks[2]->Bidi = bdRTL;  // no paragraph-direction text inside
    EXPECT_FALSE(ReorderBidiScopes(Flat.Owner(), Flat.Blocks.front(), Flat.Blocks.back(), false));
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
        TBidiLine L(Spans(QStringLiteral("rtl"), {u"prev", u"x", u"abc"}));
        L.Add(QStringLiteral("s0"), Previous);  // the end of the line before
        L.Add(QStringLiteral("s1"), bdNeutral);
        L.Add(QStringLiteral("s2"), bdLTR);
        ResolveLineBidi(&L.Flow, L.Blocks[1], L.Blocks[2]);
        EXPECT_EQ(L.Blocks[1]->Bidi, Previous) << Previous;
        EXPECT_EQ(L.Blocks[2]->Bidi, bdLTR);
    }
}

TEST(BidiLines, LeadingStartMarkTakesTheParagraphClass)
{
    const struct
    {
        const char* Padding;
        THtTextRunBidi EndClass, Want;
    } Cases[] = {
        {"0 5px", bdLTR, bdLTR},  // own content: the border side stays at the start
        {"0 5px", bdRTL, bdRTL},  // the content goes the other way
        {"0", bdLTR, bdRTL},      // nothing to keep in place
    };
    for (const auto& C : Cases) {
        TBidiLine L(
            QStringLiteral("<p id=p><span id=s style=\"padding: %1\">x</span></p>").arg(QLatin1String(C.Padding)));
        TElement& Span = ById(*L.Doc, QStringLiteral("s"));
        THtLineBlock* Start = Span.LineBlocks->CreateBlock(&Span);
        Start->Flags = {trfInlineStart};
        Start->Bidi = bdRTL;
        Start->LogicalWidth = 5;
        L.Blocks.push_back(Start);
        L.Add(QStringLiteral("s"), bdRTL);
        THtLineBlock* End = Span.LineBlocks->CreateBlock(&Span);
        End->Flags = {trfInlineEnd};
        End->Bidi = C.EndClass;
        L.Blocks.back()->SetNextBlock(End);
        L.Blocks.push_back(End);
        FixLeadingEdgeClasses(Start, End, &ById(*L.Doc, QStringLiteral("p")), false);
        EXPECT_EQ(Start->Bidi, C.Want) << C.Padding << " " << C.EndClass;
        EXPECT_EQ(Start->IsoWas, C.Want == bdLTR ? bdRTL : bdLTR) << C.Padding;
    }
}

TEST(BidiLines, RtlLinesReorderFromTheirRightEdge)
{
    TBidiLine L(QStringLiteral("<p id=p dir=rtl><span id=a>a</span><span id=l dir=ltr>x</span></p>"));
    L.Add(QStringLiteral("a"), bdRTL);
    for (THtTextRunBidi C : {bdLTR, bdRTL, bdLTR})
        L.Add(QStringLiteral("l"), C);
    for (size_t i = 0; i < L.Blocks.size(); ++i) {
        L.Blocks[i]->Left = -20 * float(i);  // right edges from the line's right end
        L.Blocks[i]->LogicalWidth = 20;
    }
    ASSERT_TRUE(ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back(), true));
    const float Want[] = {0, -60, -40, -20};
    const int Levels[] = {2, 3, 4, 3};
    for (size_t i = 0; i < L.Blocks.size(); ++i) {
        EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << i;
        EXPECT_EQ(L.Blocks[i]->NestLvl, Levels[i]) << i;
    }
}
