#include "bidi_test_line.h"
#include "pressbench/layout/bidi_reorder.h"
#include "pressbench/layout/element.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float NoLimit = 1e9f;

}  // namespace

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
    ASSERT_TRUE(ReorderBidiScopes(L.Owner(), L.Blocks.front(), L.Blocks.back(), NoLimit, false));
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
    EXPECT_FALSE(ReorderBidiScopes(Rtl.Owner(), Rtl.Blocks.front(), Rtl.Blocks.back(), NoLimit, true));
    TNestedLine Tab;
    Tab.Blocks[0]->Flags.Include(trfTab);
    EXPECT_FALSE(HasSameDirScopeRun(Tab.Owner(), Tab.Blocks.front(), Tab.Blocks.back(), false));
    EXPECT_FALSE(ReorderBidiScopes(Tab.Owner(), Tab.Blocks.front(), Tab.Blocks.back(), NoLimit, false));
    EXPECT_FLOAT_EQ(Tab.Blocks[1]->Left, 20);
    TNestedLine Flat;
    Flat.Blocks[2]->Bidi = bdRTL;  // no paragraph-direction text inside
    EXPECT_FALSE(ReorderBidiScopes(Flat.Owner(), Flat.Blocks.front(), Flat.Blocks.back(), NoLimit, false));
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
    ASSERT_TRUE(
        ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back(), NoLimit, true));
    const float Want[] = {0, -60, -40, -20};
    const int Levels[] = {2, 3, 4, 3};
    for (size_t i = 0; i < L.Blocks.size(); ++i) {
        EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << i;
        EXPECT_EQ(L.Blocks[i]->NestLvl, Levels[i]) << i;
    }
}

namespace {

// Makes a start or end mark of the inline element #Id and appends it.
THtLineBlock* AddMark(TBidiLine& L, const QString& Id, bool End, THtTextRunBidi Bidi, float Width = 0)
{
    TElement& E = ById(*L.Doc, Id);
    THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
    B->Flags = {End ? trfInlineEnd : trfInlineStart};
    B->Bidi = Bidi;
    B->LogicalWidth = Width;
    if (!L.Blocks.empty())
        L.Blocks.back()->SetNextBlock(B);
    L.Blocks.push_back(B);
    return B;
}

// Lays the blocks out left to right from 0 by their widths.
void PlaceInOrder(TBidiLine& L)
{
    float X = 0;
    for (THtLineBlock* B : L.Blocks) {
        B->Left = X;
        X += B->LogicalWidth;
    }
}

}  // namespace

TEST(BidiLines, MarksOfAnRtlSpanStandAtTheEdgesOfItsContent)
{
    const struct
    {
        float MarginLeft;
        std::vector<float> Left;
    } Cases[] = {
        // a span inside a dir="rtl" one; unequal sides: the start mark (its
        // left side) goes to the left
        {3, {0, 20, 65, 45, 25, 85, 90}},
        // equal sides of an rtl element: its end mark stands at the left
        {0, {0, 85, 65, 45, 25, 20, 90}},
    };
    for (const auto& C : Cases) {
        TBidiLine L(QStringLiteral("<p id=p><span id=a>ab</span><span dir=rtl><span id=r>x</span></span>"
                                   "<span id=c>cd</span></p>"));
        ById(*L.Doc, QStringLiteral("r")).MarginLeft = C.MarginLeft;
        L.Add(QStringLiteral("a"), bdLTR);
        AddMark(L, QStringLiteral("r"), false, bdRTL, 5);
        for (THtTextRunBidi Bidi : {bdRTL, bdLTR, bdRTL})
            L.Add(QStringLiteral("r"), Bidi);
        AddMark(L, QStringLiteral("r"), true, bdRTL, 5);
        L.Add(QStringLiteral("c"), bdLTR);
        for (THtLineBlock* B : L.Blocks)
            if (B->IsText())
                B->LogicalWidth = 20;
        PlaceInOrder(L);
        ASSERT_TRUE(
            ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back(), NoLimit, false))
            << C.MarginLeft;
        for (size_t i = 0; i < L.Blocks.size(); ++i)
            EXPECT_FLOAT_EQ(L.Blocks[i]->Left, C.Left[i]) << C.MarginLeft << " block " << i;
        const int Levels[] = {1, 2, 2, 3, 2, 2, 1};
        for (size_t i = 0; i < L.Blocks.size(); ++i)
            EXPECT_EQ(L.Blocks[i]->NestLvl, Levels[i]) << C.MarginLeft << " block " << i;
    }
}

TEST(BidiLines, NestedDirAndBdoScopesReadInTheirOwnDirection)
{
    for (const char* Html : {"<p id=p><span id=a>ab</span><span id=o dir=rtl>x<span id=r dir=ltr>y</span></span></p>",
                             "<p id=p><span id=a>ab</span><bdo id=o dir=rtl>x<span id=r>y</span></bdo></p>",
                             "<p id=p><span id=a>ab</span><bdi id=o dir=rtl>x<span id=r>y</span></bdi></p>"}) {
        TBidiLine L(QString::fromUtf8(Html));
        L.Add(QStringLiteral("a"), bdLTR);
        L.Add(QStringLiteral("o"), bdRTL);
        L.Add(QStringLiteral("r"), bdLTR);  // English inside the rtl scope
        L.Add(QStringLiteral("o"), bdRTL);
        for (THtLineBlock* B : L.Blocks)
            B->LogicalWidth = 20;
        PlaceInOrder(L);
        ASSERT_TRUE(
            ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back(), NoLimit, false))
            << Html;
        const float Want[] = {0, 60, 40, 20};
        for (size_t i = 0; i < L.Blocks.size(); ++i)
            EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << Html << " block " << i;
    }
}

TEST(BidiLines, EdgeWidthsFollowTheVisualSidesOfTheContent)
{
    const struct
    {
        THtTextRunBidi Content;
        float StartWidth, EndWidth;
    } Cases[] = {
        {bdLTR, 5, 7},  // in order: the start mark carries the left side
        {bdRTL, 7, 5},  // reversed: the end mark stands at the left
    };
    for (const auto& C : Cases) {
        TBidiLine L(QStringLiteral("<p id=p><span id=s style=\"padding-left: 5px; padding-right: 7px\">x</span></p>"));
        THtLineBlock* Start = AddMark(L, QStringLiteral("s"), false, C.Content, 5);
        L.Add(QStringLiteral("s"), C.Content);
        L.Add(QStringLiteral("s"), C.Content);
        THtLineBlock* End = AddMark(L, QStringLiteral("s"), true, C.Content, 7);
        RedistributeEdgeWidths(Start, End, false);
        EXPECT_FLOAT_EQ(Start->LogicalWidth, C.StartWidth) << C.Content;
        EXPECT_FLOAT_EQ(End->LogicalWidth, C.EndWidth) << C.Content;
    }
}

TEST(BidiLines, EdgeWidthsStayWhenTheMarksDoNotCarryTheSides)
{
    // A negative margin: the marks keep the widths of their own sides.
    TBidiLine L(QStringLiteral("<p id=p><span id=s style=\"margin-left: -4px; padding-right: 7px\">x</span></p>"));
    THtLineBlock* Start = AddMark(L, QStringLiteral("s"), false, bdRTL, 1);
    L.Add(QStringLiteral("s"), bdRTL);
    THtLineBlock* End = AddMark(L, QStringLiteral("s"), true, bdRTL, 1);
    RedistributeEdgeWidths(Start, End, false);
    EXPECT_FLOAT_EQ(Start->LogicalWidth, -4);
    EXPECT_FLOAT_EQ(End->LogicalWidth, 7);
}

TEST(BidiLines, LtrLinesWithRtlScopesEndingInNeutralsAreResolvedAgain)
{
    const struct
    {
        const char* Html;
        std::vector<THtTextRunBidi> In;
        bool Want;
    } Cases[] = {
        // the scope ends on the line in a neutral
        {"<span id=s0>ab</span><span dir=rtl><span id=s1>\u05D0</span><span id=s2>!</span></span>",
         {bdLTR, bdRTL, bdNeutral},
         true},
        // ... or starts with one
        {"<span id=s0>ab</span><span dir=rtl><span id=s1>(</span><span id=s2>\u05D0</span></span>",
         {bdLTR, bdNeutral, bdRTL},
         true},
        // strong at both ends
        {"<span id=s0>ab</span><span dir=rtl><span id=s1>\u05D0</span><span id=s2>\u05D1</span></span>",
         {bdLTR, bdRTL, bdRTL},
         false},
        // a neutral block holding a digit
        {"<span id=s0>ab</span><span dir=rtl><span id=s1>\u05D0</span><span id=s2>!1</span></span>",
         {bdLTR, bdRTL, bdNeutral},
         false},
        // a number with no ltr text before it in the scope
        {"<span id=s0>ab</span><span dir=rtl><span id=s1>12</span><span id=s2>!</span></span>",
         {bdLTR, bdWeakLRT, bdNeutral},
         false},
        // unicode-bidi: normal declared on the scope
        {"<span id=s0>ab</span><span dir=rtl style=\"unicode-bidi: normal\"><span id=s1>\u05D0</span>"
         "<span id=s2>!</span></span>",
         {bdLTR, bdRTL, bdNeutral},
         false},
    };
    for (const auto& C : Cases) {
        TBidiLine L(QStringLiteral("<p id=p>%1</p>").arg(QString::fromUtf8(C.Html)));
        for (size_t i = 0; i < C.In.size(); ++i)
            L.Add(QStringLiteral("s%1").arg(i), C.In[i]);
        EXPECT_EQ(LtrLineHasRtlScope(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back()), C.Want)
            << C.Html;
    }
    TBidiLine Tab(QStringLiteral("<p id=p><span dir=rtl><span id=s0>\u05D0</span><span id=s1>!</span></span></p>"));
    Tab.Add(QStringLiteral("s0"), bdRTL);
    Tab.Add(QStringLiteral("s1"), bdNeutral);
    Tab.Blocks[0]->Flags.Include(trfTab);
    EXPECT_FALSE(LtrLineHasRtlScope(&ById(*Tab.Doc, QStringLiteral("p")), Tab.Blocks.front(), Tab.Blocks.back()));
}

TEST(BidiLines, TrailingNoBreakSpaceWidensTheElementsAroundIt)
{
    // In nested rtl elements a no-break space at the line end stays there;
    // a plain span round it pulls its enclosing span's edge along, unless
    // its markup is more than plain inline content.
    const struct
    {
        const char* Style;
        bool Widens;
    } Cases[] = {
        {"background: red", true},
        // a plain span ending in the no-break space shows it as well
        {"", true},
        // the inline style read as declarations: a block-like display
        {"background: red; DISPLAY : Flex", false},
        {"background: red; float: left", true},
        {"background: red; writing-mode: vertical-rl", false},
    };
    for (const auto& C : Cases) {
        TBidiLine L(QStringLiteral("<p id=p><span id=a>ab</span><span dir=rtl><span id=r dir=rtl>x<span id=d "
                                   "style=\"%1\">&nbsp;</span></span></span></p>")
                        .arg(QLatin1String(C.Style)));
        L.Add(QStringLiteral("a"), bdLTR);
        AddMark(L, QStringLiteral("r"), false, bdRTL, 1);
        L.Add(QStringLiteral("r"), bdRTL);
        L.Add(QStringLiteral("r"), bdLTR);
        AddMark(L, QStringLiteral("d"), false, bdNeutral, 1);
        L.Add(QStringLiteral("d"), bdNeutral);
        L.Blocks.back()->Flags.Include(trfBlank);
        AddMark(L, QStringLiteral("d"), true, bdNeutral, 1);
        AddMark(L, QStringLiteral("r"), true, bdNeutral, 1);
        for (THtLineBlock* B : L.Blocks)
            if (B->IsText())
                B->LogicalWidth = 20;
        PlaceInOrder(L);
        ASSERT_TRUE(
            ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back(), NoLimit, false))
            << C.Style;
        // ab, r's end mark, xy, the Hebrew word, d's end mark, the space,
        // d's start mark, then r's start mark (or r's start mark right after
        // its content when r is not widened)
        const std::vector<float> Want = C.Widens ? std::vector<float>{0, 83, 41, 21, 82, 62, 61, 20}
                                                 : std::vector<float>{0, 61, 41, 21, 83, 63, 62, 20};
        for (size_t i = 0; i < L.Blocks.size(); ++i)
            EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << C.Style << " block " << i;
    }
}

TEST(BidiLines, TrailingNoBreakSpaceStaysWhenTheNextLinesBreakWouldFit)
{
    // ab, then in nested rtl spans the inner one's start mark, Hebrew, an
    // English word, a no-break space and its end mark: 82 px. The next line
    // starts with the span #n inside the outer one. When its first character allows a break and would still
    // fit, the space keeps to the line end and the span's start mark stands
    // before it; otherwise the span's edges enclose the space.
    const struct
    {
        const char16_t* Next;
        float Avail;
        bool Stays;
    } Cases[] = {
        {u"\u2010next", 100, true},
        {u"\u2010next", 82, true},
        {u"\u2010next", 80, false},
        {u"next", 100, false},
    };
    for (const auto& C : Cases) {
        TBidiLine L(QStringLiteral("<p id=p><span id=a>ab</span><span dir=rtl><span id=r dir=rtl>x<span "
                                   "id=s>&nbsp;</span></span><span id=n>%1</span></span></p>")
                        .arg(U(C.Next)));
        L.Add(QStringLiteral("a"), bdLTR);
        AddMark(L, QStringLiteral("r"), false, bdRTL, 1);
        L.Add(QStringLiteral("r"), bdRTL);
        L.Add(QStringLiteral("r"), bdLTR);
        L.Add(QStringLiteral("s"), bdNeutral);
        L.Blocks.back()->Flags.Include(trfBlank);
        AddMark(L, QStringLiteral("r"), true, bdNeutral, 1);
        L.Add(QStringLiteral("n"), bdLTR);
        for (THtLineBlock* B : L.Blocks)
            if (B->IsText())
                B->LogicalWidth = 20;
        PlaceInOrder(L);
        THtLineBlock* LastBox = L.Blocks[L.Blocks.size() - 2];
        ASSERT_TRUE(ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), LastBox, C.Avail, false))
            << C.Avail;
        // ab, r's start mark, Hebrew, the English word, the space, r's end mark
        const std::vector<float> Want =
            C.Stays ? std::vector<float>{0, 61, 41, 21, 62, 20} : std::vector<float>{0, 81, 41, 21, 61, 20};
        for (size_t i = 0; i + 1 < L.Blocks.size(); ++i)
            EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << C.Avail << " block " << i;
    }
}

TEST(BidiLines, EmbeddingCharactersInsideAnRtlSpanKeepTheirRunsInOrder)
{
    // U+202A..U+202E around the English word: it resolves and reads left to
    // right inside the reversed Hebrew run.
    for (const char16_t* Word : {u"\u202Aabc\u202C", u"\u202Dabc\u202C", u"\u202B\u202Aabc\u202C\u202C"}) {
        TBidiLine L(QStringLiteral("<p id=p><span id=a>ab</span><span dir=rtl><span id=s1>\u05D0</span>"
                                   "<span id=s2>%1</span><span id=s3>\u05D1</span></span></p>")
                        .arg(U(Word)));
        L.Add(QStringLiteral("a"), bdLTR);
        L.Add(QStringLiteral("s1"), bdRTL);
        L.Add(QStringLiteral("s2"), bdLTR);
        L.Add(QStringLiteral("s3"), bdRTL);
        EXPECT_EQ(L.Resolve(), (std::vector<THtTextRunBidi>{bdLTR, bdRTL, bdLTR, bdRTL}));
        for (THtLineBlock* B : L.Blocks)
            B->LogicalWidth = 20;
        PlaceInOrder(L);
        ASSERT_TRUE(
            ReorderBidiScopes(&ById(*L.Doc, QStringLiteral("p")), L.Blocks.front(), L.Blocks.back(), NoLimit, false));
        const float Want[] = {0, 60, 40, 20};
        for (size_t i = 0; i < L.Blocks.size(); ++i)
            EXPECT_FLOAT_EQ(L.Blocks[i]->Left, Want[i]) << i;
    }
}
