/*
 * Checks the doubly linked chain of line blocks and the code that walks it: words, line starts and
 * ends, the nearest block, visible neighbours and the selection. The later cases turn to TFlow,
 * which appends blocks to such a chain and keeps a record for each line. Positions, flags and line
 * numbers are mostly set by hand, so the expected answers do not depend on fonts or on a layout
 * run. Blocks come from a TChain when only links matter, from TTextPieces when they need text, and
 * from an element's own LineBlocks otherwise.
 */
#include "pressbench/css/css_font_faces.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"
#include "text_block_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Free-standing blocks owned by the test.
struct TChain
{
    // The blocks start without links, so that a test can build a broken or stale chain before it
    // calls Link or links them itself.
    explicit TChain(int N)
    {
        for (int i = 0; i < N; ++i)
            Blocks.push_back(std::make_unique<THtLineBlock>());
    }
    THtLineBlock* operator[](int i) const { return Blocks[std::size_t(i)].get(); }
    // Setting the next block also sets the way back, so one forward pass links both directions.
    // Zero or one block leaves nothing to do.
    void Link() const
    {
        for (std::size_t i = 1; i < Blocks.size(); ++i)
            Blocks[i - 1]->SetNextBlock(Blocks[i].get());
    }
    // The blocks are held by pointer because they link to each other by address, which must not
    // change when the vector grows.
    std::vector<std::unique_ptr<THtLineBlock>> Blocks;
};

}  // namespace

// B first follows C, and A is first followed by D. Linking A to B must therefore cut two old
// links, C to B and A to D, or two blocks would claim the same neighbour.
TEST(LineBlocks, SettingNextTakesTheBlockFromItsFormerNeighbours)
{
    TChain C(4);  // 0 = A, 1 = B, 2 = C, 3 = D
    C[2]->SetNextBlock(C[1]);
    C[0]->SetNextBlock(C[3]);
    C[0]->SetNextBlock(C[1]);
    EXPECT_EQ(C[2]->NextBlock(), nullptr);
    EXPECT_EQ(C[1]->PreviousBlock(), C[0]);
    EXPECT_EQ(C[0]->NextBlock(), C[1]);
    EXPECT_EQ(C[3]->PreviousBlock(), nullptr);
}

// A block that is its own neighbour would make every walk along the chain endless. The call throws
// before it changes anything, so the links made by Link are still there after both attempts.
TEST(LineBlocks, LinkingABlockToItselfIsAnAssertionFailure)
{
    TChain C(2);
    C.Link();
    for (const bool Next : {true, false}) {
        try {
            Next ? C[0]->SetNextBlock(C[0]) : C[0]->SetPreviousBlock(C[0]);
            ADD_FAILURE() << "no exception";
        } catch (const EHtLayoutAssertion& E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Assertion failure")));
        }
        EXPECT_EQ(C[0]->NextBlock(), C[1]);
        EXPECT_EQ(C[0]->PreviousBlock(), nullptr);
    }
}

TEST(LineBlocks, RemovingFromTheChain)
{
    TChain C(3);
    C.Link();
    // Removal closes the gap between the neighbours and clears both links of the removed block.
    C[1]->RemoveFromFlow();
    EXPECT_EQ(C[0]->NextBlock(), C[2]);
    EXPECT_EQ(C[2]->PreviousBlock(), C[0]);
    EXPECT_EQ(C[1]->NextBlock(), nullptr);
    EXPECT_EQ(C[1]->PreviousBlock(), nullptr);

    // Neighbours that do not point back stay as they are.
    TChain D(3);
    D.Link();
    D[0]->SetNextBlock(D[2]);  // D[1] keeps its stale links to D[0] only
    // D[0] already names D[2] as its next block, so removing D[1] must not write to that link.
    D[1]->RemoveFromFlow();
    EXPECT_EQ(D[0]->NextBlock(), D[2]);
    EXPECT_EQ(D[2]->PreviousBlock(), D[0]);
}

TEST(LineBlocks, FreedBlocksLeaveTheirChainEvenWhenTheContainerGoes)
{
    // Children are freed after their parent: a block freed then must not
    // stay in the chain of the blocks freed after it.
    for (const bool Destroying : {false, true}) {
        TElement Container(QStringLiteral("div"));
        auto* First = new TElement(QStringLiteral("span"));
        auto* Second = new TElement(QStringLiteral("span"));
        // The container owns the children from here on, so the test does not delete them.
        Container.AppendChild(First);
        Container.AppendChild(Second);
        THtLineBlock* A = First->LineBlocks->CreateBlock(First);
        THtLineBlock* B = Second->LineBlocks->CreateBlock(Second);
        A->SetNextBlock(B);
        // Both states are tried because the chain must be cleaned up in a normal clear and also
        // while the container is being torn down.
        Container.Flags.Set(efDestroying, Destroying);
        // This frees A while B is still alive. If B kept its link back, it would point to freed
        // memory.
        First->LineBlocks->Clear();
        EXPECT_EQ(B->PreviousBlock(), nullptr) << Destroying;
        // The flag is only simulated, so it is taken off again before the container is really
        // destroyed.
        Container.Flags.Exclude(efDestroying);
    }
    // A whole document with nested inline content goes without touching a
    // freed block (the sanitizer builds check it).
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p>a<b>b<i>c</i></b>d</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    TFlow* Flow = P.EnsureSelfFlow();
    Flow->Reset();
    WalkElements(&P, true, [&](TElement* E) {
        // The paragraph is the container of the flow, so only what lies inside it gets blocks.
        if (E != &P)
            Flow->AddBlock(E->LineBlocks->CreateBlock(E));
        return true;
    });
    EXPECT_NE(Flow->FirstBlock, nullptr);
}

// Left and Top are stored along the line, and the accessors turn them into page directions. In
// vertical writing X reads Top, Y reads Left, and the two sizes trade places.
TEST(LineBlocks, WritingModeAccessors)
{
    TElement E(QStringLiteral("span"));
    THtLineBlock B;
    B.E = &E;
    B.Left = 1;
    B.Top = 2;
    B.LogicalWidth = 30;
    B.LogicalHeight = 10;
    EXPECT_EQ(B.X(), 1);
    EXPECT_EQ(B.XSize(), 30);
    EXPECT_EQ(B.LogicalR(), (TRectF{1, 2, 31, 12}));

    E.Flags.Include(efVertical);
    EXPECT_EQ(B.X(), 2);
    EXPECT_EQ(B.Y(), 1);
    EXPECT_EQ(B.XSize(), 10);
    EXPECT_EQ(B.YSize(), 30);
    B.SetY(7);
    EXPECT_EQ(B.Left, 7);
    B.SetXSize(12);
    EXPECT_EQ(B.LogicalHeight, 12);
    // After the setters Left is 7, Top 2, LogicalWidth 30 and LogicalHeight 12, so the rectangle
    // runs from 2 to 2 + 12 = 14 across and from 7 to 7 + 30 = 37 down.
    EXPECT_EQ(B.LogicalR(), (TRectF{2, 7, 14, 37}));
}

TEST(LineBlocks, WordsSpanLettersForwardAndBackward)
{
    struct TCase
    {
        QString Text;
        // Pairs of one-based start and character count, one for each block.
        std::initializer_list<std::pair<int, int>> Pieces;
        // Index of the block that is asked; First and Last are the blocks where its word should
        // begin and end.
        int From;
        int First;
        int Last;
    };
    const TCase Cases[] = {
        {QStringLiteral("abc123"), {{1, 3}, {4, 3}}, 0, 0, 1},         // letters, then digits
        {QStringLiteral("abc123"), {{1, 3}, {4, 3}}, 1, 0, 1},         // back over the letters
        {QStringLiteral("123abc"), {{1, 3}, {4, 3}}, 1, 1, 1},         // digits in front end it
        {QStringLiteral("ab cd"), {{1, 2}, {3, 1}, {4, 2}}, 0, 0, 0},  // the blank piece
    };
    for (const TCase& C : Cases) {
        TTextPieces T(C.Text, C.Pieces);
        // The blank piece needs its space flags, because they are set by hand here. They keep "ab"
        // and "cd" apart.
        if (C.Text == u"ab cd")
            T.Block(1)->Flags = {trfText, trfSpace, trfBlank};
        THtWord W;
        ASSERT_TRUE(T.Block(C.From)->GetWord(W)) << C.Text.toStdString();
        EXPECT_EQ(W.StartBlock, T.Block(C.First)) << C.Text.toStdString();
        EXPECT_EQ(W.EndBlock, T.Block(C.Last)) << C.Text.toStdString();
        // Start is one-based and mid() is zero-based. For "abc123" the word runs from Start 1 to
        // LastChar 6, which gives mid(0, 6).
        EXPECT_EQ(W.Text(), C.Text.mid(W.StartBlock->Start - 1, W.EndBlock->LastChar() - W.StartBlock->Start + 1));
    }
    TTextPieces Blank(QStringLiteral(" "), {{1, 1}});
    Blank.Block(0)->Flags = {trfText, trfSpace};
    THtWord Untouched;
    // A blank has no word, and the failed call must leave the caller's result as it was.
    EXPECT_FALSE(Blank.Block(0)->GetWord(Untouched));
    EXPECT_EQ(Untouched.StartBlock, nullptr);
}

// The blocks cover 10 to 30 and 30 to 50. The search covers the chain in both directions from the
// block asked: 0 lies left of everything and gives the first block, 35 falls inside the second.
TEST(LineBlocks, NearestToALeftPointIsTheFirstBlock)
{
    TTextPieces T(QStringLiteral("abcdef"), {{1, 3}, {4, 3}});
    T.Block(0)->Left = 10;
    T.Block(0)->LogicalWidth = 20;
    T.Block(1)->Left = 30;
    T.Block(1)->LogicalWidth = 20;
    EXPECT_EQ(T.Block(1)->Nearestto(0), T.Block(0));
    EXPECT_EQ(T.Block(0)->Nearestto(35), T.Block(1));
}

TEST(LineBlocks, NextVisiblePassesHiddenEmptyAndForeignFloats)
{
    const auto Doc =
        StyledDocument(QString(), QStringLiteral("<p id=p>a<span id=f style=\"float:left\">x</span>b</p>"));
    TElement& F = ById(*Doc, QStringLiteral("f"));
    TTextPieces T(QStringLiteral("abc"), {{1, 1}, {2, 0}, {2, 1}, {3, 1}, {3, 1}});
    T.Block(1)->Flags = {trfText};  // an empty text piece
    T.Block(2)->Flags = {trfText, trfHidden};
    // A floated child of another element, then a line break.
    THtLineBlock Float;
    Float.E = &F;
    Float.Flags = {trfOutofFlow};
    // The float goes between the hidden piece and the line break, so a walk from either side has
    // to pass three blocks in a row. The break itself counts as visible and ends the walk.
    T.Block(2)->SetNextBlock(&Float);
    Float.SetNextBlock(T.Block(3));
    T.Block(3)->Flags = {trfText, trfLineBreak};
    EXPECT_EQ(T.Block(0)->NextVisible(), T.Block(3));
    EXPECT_EQ(T.Block(3)->PreviousVisible(), T.Block(0));
    // Float is declared after T and so is destroyed first; it leaves the chain while its
    // neighbours are still alive.
    Float.RemoveFromFlow();
}

TEST(LineBlocks, SelectingTheWordAtAPosition)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p></p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    auto* T = new TTextElement();
    P.AppendChild(T);
    T->SetContent(QStringLiteral("one two.three"));
    THtLineBlock* B = T->LineBlocks->CreateBlock(T);
    B->Start = 1;
    B->Count = 13;
    B->Flags = {trfText};

    Doc->Selection.Clear();
    // Positions are one-based, so 4 is the blank after "one".
    B->SelectWordAt(4, true, true);  // the blank: nothing changes
    EXPECT_TRUE(Doc->Selection.Empty());

    B->SelectWordAt(6, true, true);
    EXPECT_EQ(Doc->Selection.StartElement, T);
    EXPECT_EQ(Doc->Selection.StartPos, 5);
    EXPECT_EQ(Doc->Selection.EndElement, T);
    // The end lies one past the last letter: "two" covers 5 to 7 and ends at 8.
    EXPECT_EQ(Doc->Selection.EndPos, 8);

    // The full stop at 8 separates words, so "three" starts at 9 and, with its last letter at 13,
    // ends at 14.
    B->SelectWordAt(11, true, true);
    EXPECT_EQ(Doc->Selection.StartPos, 9);
    EXPECT_EQ(Doc->Selection.EndPos, 14);
}

TEST(LineBlocks, ListsFindBlocksByLine)
{
    TElement E(QStringLiteral("span"));
    EXPECT_EQ(E.LineBlocks->GetLineBlock(0), nullptr);
    THtLineBlock* A = E.LineBlocks->CreateBlock(&E);
    THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
    B->Line = 2;
    EXPECT_EQ(E.LineBlocks->GetLineBlock(0), A);
    EXPECT_EQ(E.LineBlocks->GetLineBlock(2), B);
    // The match is exact: a line without a block gives null, not the block of a nearby line.
    EXPECT_EQ(E.LineBlocks->GetLineBlock(1), nullptr);
}

TEST(LineBlocks, BlockFlagsFollowTheElement)
{
    const auto Doc = StyledDocument(
        QString(), QStringLiteral("<div id=d>x</div><div id=a style=\"position:absolute\">y</div><span id=i>w</span>"));
    struct TCase
    {
        const char* Id;
        THtTextRunFlags Flags;
    };
    for (const TCase& C : {TCase{"d", {trfBlock}}, TCase{"a", {trfBlock, trfOutofFlow}}, TCase{"i", {}}}) {
        TElement& E = ById(*Doc, QString::fromLatin1(C.Id));
        // Blocks the element may already have are dropped, so that the flags come from a newly
        // created one.
        E.LineBlocks->Clear();
        EXPECT_EQ(E.LineBlocks->CreateBlock(&E)->Flags, C.Flags) << C.Id;
    }
}

TEST(LineBlocks, FlowLineRecords)
{
    TElement E(QStringLiteral("div"));
    TFlow* Flow = E.EnsureSelfFlow();
    // A new flow already has its first line, so index 0 is valid and -1 and 1 are the nearest bad
    // ones on either side.
    ASSERT_EQ(Flow->LineCount(), 1);
    for (const int Bad : {-1, 1}) {
        try {
            Flow->GetLine(Bad);
            ADD_FAILURE() << Bad;
        } catch (const ERangeError& Error) {
            EXPECT_EQ(Error.Message(), QStringLiteral("flow line index out of range"));
        }
    }
    Flow->GetLine(0)->Align = thCenter;
    Flow->GetLine(0)->Height = 12;
    // The new line takes over the alignment of the one before and starts at its bottom, 0 + 12.
    // The content bottom moves down with it.
    Flow->NextLine();
    EXPECT_EQ(Flow->LineCount(), 2);
    EXPECT_EQ(Flow->Line, 1);
    EXPECT_EQ(Flow->GetCurrentLine()->Align, thCenter);
    EXPECT_EQ(Flow->GetCurrentLine()->Y, 12);
    EXPECT_EQ(Flow->FContentBottom, 12);
}

TEST(LineBlocks, FlowChainsAddedBlocks)
{
    TElement E(QStringLiteral("div"));
    TFlow* Flow = E.EnsureSelfFlow();
    TChain C(3);
    // Unless adding cuts this link, the three blocks would form a ring and a walk to the end of
    // the chain would never stop.
    C[2]->SetNextBlock(C[0]);  // a stale link from an earlier layout
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Flow->AddBlock(C[i]));
    EXPECT_EQ(Flow->FirstBlock, C[0]);
    EXPECT_EQ(Flow->LastBlock, C[2]);
    EXPECT_EQ(C[0]->PreviousBlock(), nullptr);
    EXPECT_EQ(C[0]->NextBlock(), C[1]);
    EXPECT_EQ(C[2]->NextBlock(), nullptr);
    EXPECT_FALSE(Flow->IsLineStart());
    Flow->Reset();
    EXPECT_TRUE(Flow->IsLineStart());
}

TEST(LineBlocks, InsideMarkerListItemIndentsItsFirstLine)
{
    const auto Doc =
        StyledDocument(QString(), QStringLiteral("<ul><li id=in style=\"list-style-position:inside\">a</li>"
                                                 "<li id=out>b</li></ul>"));
    // The inside marker takes 20 from the first line, which counts in the minimum width as well as
    // in the indent. An outside marker takes nothing.
    for (const auto& [Id, Indent] : {std::pair{"in", 20}, std::pair{"out", 0}}) {
        TFlow* Flow = ById(*Doc, QString::fromLatin1(Id)).EnsureSelfFlow();
        Flow->Reset();
        EXPECT_EQ(Flow->MinWidth, float(Indent)) << Id;
        EXPECT_EQ(Flow->TextIndent, Indent) << Id;
        EXPECT_EQ(Flow->FlexPureMin, -1.0f);
    }
}

TEST(LineBlocks, ContentRectWidensToWholePixels)
{
    TElement E(QStringLiteral("div"));
    TFlow* Flow = E.EnsureSelfFlow();
    Flow->UpdateContentRect(TRectF{-1.5f, 0.5f, 10.2f, 7.25f});
    // Left and top lose their fraction toward zero, -1.5 to -1 and 0.5 to 0. The right edge goes
    // up from 10.2 to 11, while the bottom stays at 7.25.
    EXPECT_EQ(Flow->ContentRect, (TRectF{-1, 0, 11, 7.25f}));
}

TEST(LineBlocks, FlowFindsTheNearestChildOnALine)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p><span id=a>x</span><span id=b>y</span>"
                                                              "<span id=c style=\"position:absolute\">z</span></p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    const struct
    {
        const char* Id;
        TRectF R;
    } Parts[] = {{"a", {0, 0, 10, 10}}, {"b", {20, 0, 30, 10}}, {"c", {11, 0, 19, 10}}};
    for (const auto& Part : Parts) {
        TElement& E = ById(*Doc, QString::fromLatin1(Part.Id));
        E.OuterRect = Part.R;
        E.LineBlocks->CreateBlock(&E);
    }
    const TFlow* Flow = P.EnsureSelfFlow();
    EXPECT_EQ(Flow->GetLineElement(0, 25), &ById(*Doc, QStringLiteral("b")));
    // The point 14 lies inside c, which is positioned and so left out. Of the others a ends 4 away
    // and b starts 6 away, so a is nearer.
    EXPECT_EQ(Flow->GetLineElement(0, 14), &ById(*Doc, QStringLiteral("a"))) << "positioned children do not count";
    EXPECT_EQ(Flow->GetLineElement(0, -5), &ById(*Doc, QStringLiteral("a")));
    EXPECT_EQ(Flow->GetLineElement(1, 5), nullptr);
}

TEST(LineBlocks, LinesOfBlocksInOneContainer)
{
    TTextPieces T(QStringLiteral("ab cd\nef"), {{1, 2}, {3, 1}, {4, 2}, {6, 1}, {7, 2}});
    T.Block(3)->Flags = {trfText, trfLineBreak};
    T.Block(4)->Line = 1;
    EXPECT_TRUE(T.Block(0)->SameLine(T.Block(2)));
    EXPECT_FALSE(T.Block(0)->SameLine(T.Block(4)));
    EXPECT_EQ(T.Block(2)->LineStart(), T.Block(0));
    // The line ends before its break, which is why the full text has no newline in it either.
    EXPECT_EQ(T.Block(0)->LineEnd(), T.Block(2));
    EXPECT_EQ(T.Block(4)->LineStart(), T.Block(4)) << "a line break ends the walk back";
    EXPECT_EQ(T.Block(1)->FullLineText(), QStringLiteral("ab cd"));
    THtWord W{T.Block(2), T.Block(2)};
    EXPECT_EQ(W.Text(), QStringLiteral("cd"));
}

// The block flag stops a line even on a box that is out of flow, but being out of flow is not
// enough alone.
TEST(LineBlocks, LineStopsAreBreaksAndBlockBoxes)
{
    struct TCase
    {
        THtTextRunFlags Flags;
        bool Stop;
    };
    for (const TCase& C :
         {TCase{{trfText, trfLineBreak}, true}, TCase{{trfBlock}, true}, TCase{{trfBlock, trfOutofFlow}, true},
          TCase{{trfText}, false}, TCase{{trfOutofFlow}, false}, TCase{{trfInlineStart}, false}}) {
        THtLineBlock B;
        B.Flags = C.Flags;
        EXPECT_EQ(IsLineStop(&B), C.Stop);
    }
}

TEST(LineBlocks, WordsInTheSelection)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=a>one</p><p id=b>two</p><p id=c>three</p>"));
    const auto TextOf = [&Doc](const char* Id) { return ById(*Doc, QString::fromLatin1(Id)).ChildElement(0); };
    // The test's own list holds these blocks. It is declared after the document and so goes before
    // the elements its blocks refer to.
    THtLineBlocks Blocks;
    THtLineBlock* A = Blocks.CreateBlock(TextOf("a"));
    THtLineBlock* C = Blocks.CreateBlock(TextOf("c"));
    const THtWord WordA{A, A};
    const THtWord WordC{C, C};
    EXPECT_FALSE(WordA.InSelection()) << "an empty selection holds nothing";
    Doc->Selection.StartElement = TextOf("a");
    // The selection now ends in the second paragraph, so the word in the third lies past it until
    // the end is moved there.
    Doc->Selection.EndElement = TextOf("b");
    EXPECT_TRUE(WordA.InSelection());
    EXPECT_FALSE(WordC.InSelection());
    Doc->Selection.EndElement = TextOf("c");
    EXPECT_TRUE(WordC.InSelection());
}
