// Document-order walks over the chains of nested flows, lines and words.

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <cmath>

namespace {

// Tab, line feed, carriage return, space, no-break space, the ASCII
// punctuation, the ellipsis and "*<>" (so '<' and '>' occur twice).
const QString WordSeparators = QStringLiteral("\t\n\r \u00A0+-,.:;/\\=[]()!~<>\"|?\u2026*<>");

bool IsWordSeparator(QChar C)
{
    // Apostrophe and underscore are not in the set, so "don't" is one word, while the hyphen
    // splits "well-known" in two.
    return WordSeparators.contains(C);
}

bool IsBlankChar(QChar C)
{
    // Narrower than the separators: a click on a comma is not a click on a blank, so SelectWordAt
    // does not give up on it.
    return C == u'\t' || C == u' ' || C == QChar(0x00A0);
}

bool IsWordPiece(const THtLineBlock* B)
{
    // Only flags are looked at, so digits or punctuation pass too; GetWord therefore also asks
    // IsLetters and IsNumbers about the neighbours.
    return B->IsText() && !B->Flags.Has(trfSpace) && !B->Flags.Has(trfBlank) && !B->Flags.Has(trfLineBreak)
           && !B->Flags.Has(trfHidden);
}

bool IsInlineMarker(const THtLineBlock* B)
{
    return B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd);
}

bool IsRoot(const TStyledHTMLNode* C)
{
    // The outermost node is its own container, so a climb that did not stop here would stay on it
    // until the step limit. C must not be null; the loops test that first.
    return C == C->Container;
}

TElement* OwnFlowElement(const THtLineBlock* B)
{
    // The flow may still have no blocks, so callers check FirstBlock or LastBlock before they
    // descend.
    return B->E && B->E->SelfFlow ? B->E : nullptr;
}

// A neighbour that continues the word on the same logical line.
bool ContinuesWord(const THtLineBlock* From, const THtLineBlock* B)
{
    // The container is compared and not the line number, so a word that wraps softly still
    // continues.
    return B && !B->IsLineBreak() && B->SameBlock(From);
}

// Block's line carried outward to the flow of Container; false when a
// block-level element lies between.
bool CarryLine(const THtLineBlock* Block, const TStyledHTMLNode* Container, qint32& Line)
{
    Line = Block->Line;
    const TElement* X = Block->E;
    for (int Steps = 0; X && X->Container != Container; ++Steps) {
        X = X->Parent();
        if (!X || Steps >= LineBlockWalkLimit || (X->IsBlock() && X != Container))
            return false;
        Line += X->StartLine();
    }
    if (!X)
        return false;
    Line += X->StartLine();
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Document order

THtLineBlock* THtLineBlock::Next() const
{
    // Nested content comes right after the block that holds it. For A, B holding b1 and b2, then
    // C, the order is A, B, b1, b2, C.
    if (const TElement* Own = OwnFlowElement(this); Own && Own->SelfFlow->FirstBlock)
        return Own->SelfFlow->FirstBlock;
    if (NextBlock())
        return NextBlock();
    int Steps = 0;
    for (const TStyledHTMLNode* C = E ? E->Container : nullptr; C && !IsRoot(C) && Steps < LineBlockWalkLimit;
         C = C->Container, ++Steps) {
        const TElement* CE = AsElement(C);
        // An element can have several blocks in the outer chain; the walk goes on after the last
        // of them, or it would return to pieces already passed.
        if (CE && CE->LineBlocks && CE->LineBlocks->Count() > 0 && CE->LineBlocks->Last()->NextBlock())
            return CE->LineBlocks->Last()->NextBlock();
    }
    return nullptr;
}

THtLineBlock* THtLineBlock::Previous() const
{
    // Going back from C in the example at Next gives b2, b1, A: a block whose flow has content is
    // entered at its deepest end and is not itself an answer.
    if (THtLineBlock* P = PreviousBlock())
        return OwnFlowElement(P) ? P->Last() : P;
    int Steps = 0;
    for (const TStyledHTMLNode* C = E ? E->Container : nullptr; C && !IsRoot(C) && Steps < LineBlockWalkLimit;
         C = C->Container, ++Steps) {
        const TElement* CE = AsElement(C);
        const THtLineBlock* First = CE ? CE->FirstRun() : nullptr;
        // Last returns the block itself when it has no flow of its own, so no test is needed here.
        if (First && First->PreviousBlock())
            return First->PreviousBlock()->Last();
    }
    return nullptr;
}

THtLineBlock* THtLineBlock::Last() const
{
    auto* B = const_cast<THtLineBlock*>(this);
    for (int Steps = 0; Steps < LineBlockWalkLimit; ++Steps) {
        const TElement* Own = OwnFlowElement(B);
        if (!Own || !Own->SelfFlow->LastBlock)
            break;
        B = Own->SelfFlow->LastBlock;
        // LastBlock need not be the end of its chain, so the links are followed further before the
        // next level is entered. Both loops share one step count.
        while (B->NextBlock() && ++Steps < LineBlockWalkLimit)
            B = B->NextBlock();
    }
    return B;
}

THtLineBlock* THtLineBlock::WalkVisible(bool Forward) const
{
    THtLineBlock* B = Forward ? Next() : Previous();
    for (int Steps = 0; B && Steps < LineBlockWalkLimit; ++Steps) {
        const bool Shown = !B->Flags.Has(trfHidden) && B->IsLineElement();
        // Out-of-flow content of other elements is passed over, but another block of the starting
        // element is accepted even when that element is out of flow.
        const bool ForeignOutOfFlow = B->E && B->E->OutofFlow() && B->E != E;
        // A line break may have no characters and still has to be reported, because LineStart and
        // LineEnd stop at it.
        const bool EmptyText = B->IsText() && !B->IsLineBreak() && B->Count == 0;
        if (Shown && !ForeignOutOfFlow && !EmptyText)
            return B;
        B = Forward ? B->Next() : B->Previous();
    }
    return nullptr;
}

THtLineBlock* THtLineBlock::NextVisible() const
{
    return WalkVisible(true);
}

THtLineBlock* THtLineBlock::PreviousVisible() const
{
    return WalkVisible(false);
}

// ---------------------------------------------------------------------------
// Lines

bool THtLineBlock::SameLine(const THtLineBlock* Block) const
{
    if (!Block || !E || !Block->E)
        return false;
    const TStyledHTMLNode* Mine = E->Container;
    const TStyledHTMLNode* Theirs = Block->E->Container;
    // Line numbers can be compared directly only within one container; otherwise one container has
    // to enclose the other block.
    if (Mine == Theirs)
        return Line == Block->Line;
    qint32 Carried = 0;
    if (Mine && Block->E->HasAsParent(Mine))
        return CarryLine(Block, Mine, Carried) && Carried == Line;
    if (Theirs && E->HasAsParent(Theirs))
        return CarryLine(this, Theirs, Carried) && Carried == Block->Line;
    // Two flows side by side, neither inside the other, do not share a line by this test.
    return false;
}

THtLineBlock* THtLineBlock::LineStart() const
{
    auto* Result = const_cast<THtLineBlock*>(this);
    // Each candidate is compared with the starting block, not with its neighbour, and the line
    // break that ends the line before stops the walk.
    for (THtLineBlock* B = PreviousVisible(); B && !B->IsLineBreak() && B->SameLine(this); B = B->PreviousVisible())
        Result = B;
    return Result;
}

THtLineBlock* THtLineBlock::LineEnd() const
{
    auto* Remembered = const_cast<THtLineBlock*>(this);
    THtLineBlock* B = NextVisible();
    while (B && !B->IsLineBreak() && B->SameLine(this)) {
        Remembered = B;
        B = B->NextVisible();
    }
    // The break that stopped the walk is the answer only when the last block is not text: text,
    // image, break gives the break, while image, text, break gives the text.
    if (B && B->IsLineBreak() && !Remembered->IsText())
        return B;
    return Remembered;
}

THtLineBlock* THtLineBlock::WrappedLineStart() const
{
    auto* Result = const_cast<THtLineBlock*>(this);
    // SameBlock replaces the line test of LineStart, so the walk crosses soft wraps and ends at a
    // forced break or at a block of another container.
    for (THtLineBlock* B = PreviousVisible(); B && !B->IsLineBreak() && B->SameBlock(this); B = B->PreviousVisible())
        Result = B;
    return Result;
}

THtLineBlock* THtLineBlock::Nearestto(float AX) const
{
    // Left is relative to the element, so the document coordinate is converted once before any
    // comparison.
    if (E)
        AX -= E->GetRealLeft();
    auto* B = const_cast<THtLineBlock*>(this);
    int Steps = 0;
    while (B->PreviousBlock() && ++Steps < LineBlockWalkLimit)
        B = B->PreviousBlock();
    // After the rewind to the start of the chain, blocks of other elements are skipped until the
    // first one of E. The step count is shared by all the loops here.
    while (B->E != E && B->NextBlock() && ++Steps < LineBlockWalkLimit)
        B = B->NextBlock();
    const bool RTL = E && E->Style() && E->Style()->CalculatedDirection == cdRTL;
    if ((!RTL && B->Left > AX) || (RTL && AX > B->Left))
        return B;
    while (B->NextBlock() && ++Steps < LineBlockWalkLimit) {
        // Rounding outwards closes the fractional gaps between neighbours: Left 10.4 with width
        // 20.3 accepts 10 to 31.
        if (B->E == E && std::trunc(B->Left) <= AX && AX <= std::ceil(B->Left + B->LogicalWidth))
            return B;
        B = B->NextBlock();
    }
    // The last block of the chain is not tested in the loop but returned here, so a point past
    // every block still gets an answer.
    return B;
}

QString THtLineBlock::FullLineText() const
{
    const THtLineBlock* EndBlock = LineEnd();
    QString Result;
    const THtLineBlock* B = LineStart();
    for (int Steps = 0; B && Steps < LineBlockWalkLimit; ++Steps) {
        // LineEnd is found over visible blocks, but Next also stops at hidden ones, so their text
        // is part of the result.
        Result += B->Text();
        if (B == EndBlock)
            break;
        B = B->Next();
    }
    return Result;
}

// ---------------------------------------------------------------------------
// Words

bool THtLineBlock::GetWord(THtWord& W) const
{
    if (!IsWordPiece(this))
        return false;
    auto* First = const_cast<THtLineBlock*>(this);
    int Steps = 0;
    // Backward only letters extend the word, forward digits do as well: "abc" followed by "12" is
    // one word from either block, while "12" followed by "abc" gives just "abc" when asked from
    // "abc". Inline markers are stepped over, so a word goes on across a change of inline element.
    for (THtLineBlock* P = First->PreviousBlock();
         P && ((IsWordPiece(P) && P->IsLetters()) || IsInlineMarker(P)) && ++Steps < LineBlockWalkLimit;
         P = P->PreviousBlock())
        First = P;
    // The forward scan starts again from First. A starting block of punctuation after letters is
    // therefore left out of the word, since it fails the letter and digit test.
    THtLineBlock* Final = First;
    for (THtLineBlock* N = Final->NextBlock();
         N && ((IsWordPiece(N) && (N->IsLetters() || N->IsNumbers())) || IsInlineMarker(N))
         && ++Steps < LineBlockWalkLimit;
         N = N->NextBlock())
        Final = N;
    W.StartBlock = First;
    W.EndBlock = Final;
    return true;
}

// In one block holding "one two", a click on position 6 scans back from 5, finds the space at 4
// and sets StartPos to 5. Forward nothing is found up to 7, so with no text following EndPos
// becomes 8, one past the word.
void THtLineBlock::SelectWordEdge(qint32 CharPos, bool Forward)
{
    THtDocument* Doc = E ? E->Document : nullptr;
    THtLineBlock* B = this;
    // Backward the scan starts before the clicked character, forward on it.
    qint32 From = Forward ? CharPos : CharPos - 1;
    for (int Steps = 0; Doc && Steps < LineBlockWalkLimit; ++Steps) {
        const QString& S = B->E->Content();
        // The range is clamped to the content, so that at(i - 1) stays within the string even if
        // the block reaches past it.
        const qint32 Lo = std::max(B->Start, qint32(1));
        const qint32 Hi = std::min(B->LastChar(), qint32(S.size()));
        // Positions are 1-based, which leaves 0 free to mean that no separator was found.
        qint32 Found = 0;
        if (Forward) {
            for (qint32 i = std::max(From, Lo); i <= Hi && Found == 0; ++i)
                Found = IsWordSeparator(S.at(i - 1)) ? i : 0;
        } else {
            for (qint32 i = std::min(From, Hi); i >= Lo && Found == 0; --i)
                Found = IsWordSeparator(S.at(i - 1)) ? i : 0;
        }
        THtLineBlock* N = Found ? nullptr : (Forward ? B->Next() : B->Previous());
        if (N && N->E && N->IsText() && !N->IsLineBreak() && N->SameLine(B)) {
            // An empty neighbour ends the selection change.
            if (N->Count <= 0)
                return;
            B = N;
            // The scan resumes at the edge of the neighbour that touches the block just left.
            From = Forward ? N->Start : N->LastChar();
            continue;
        }
        if (Forward) {
            Doc->Selection.EndElement = B->E;
            // EndPos is exclusive, so the separator's own position ends the word; a start found at
            // a separator needs the plus one below.
            Doc->Selection.EndPos = Found ? Found : B->LastChar() + 1;
        } else {
            Doc->Selection.StartElement = B->E;
            Doc->Selection.StartPos = Found ? Found + 1 : B->Start;
        }
        return;
    }
}

void THtLineBlock::SelectWordAt(qint32 CharPos, bool ALeft, bool ARight)
{
    THtLineBlock* B = this;
    // An empty block hands the click on to the following block of the
    // same logical line.
    for (int Steps = 0; B && Steps < LineBlockWalkLimit; ++Steps) {
        if (CharPos <= B->LastChar() && B->Count > 0)
            break;
        // Only a request for both sides may move on to the next block. A one-sided request with
        // CharPos past the block returns with the selection unchanged.
        THtLineBlock* N = ALeft && ARight ? B->Next() : nullptr;
        if (!ContinuesWord(B, N))
            return;
        B = N;
        CharPos = N->Start;
    }
    THtDocument* Doc = B && B->E ? B->E->Document : nullptr;
    if (!Doc)
        return;
    const QString& S = B->E->Content();
    if (CharPos < 1 || CharPos > S.size())
        return;
    if (ALeft && ARight) {
        // A click on a blank selects nothing. One-sided requests skip these tests and scan from
        // wherever they are.
        if (IsBlankChar(S.at(CharPos - 1)))
            return;
        // With a blank just before it, the clicked character begins the word; the backward scan is
        // dropped and the selection's start stays as it was.
        if (B->Start < CharPos && IsBlankChar(S.at(CharPos - 2)))
            ALeft = false;
        // At the first character of a block that continues nothing, the start is already known and
        // is written directly instead of being scanned for.
        if (CharPos == B->Start && !ContinuesWord(B, B->Previous())) {
            Doc->Selection.StartPos = B->Start;
            Doc->Selection.StartElement = B->E;
            ALeft = false;
        }
    }
    if (ALeft)
        B->SelectWordEdge(CharPos, false);
    if (ARight)
        B->SelectWordEdge(CharPos, true);
}

QString THtWord::Text() const
{
    QString Result;
    const THtLineBlock* B = StartBlock;
    for (int Steps = 0; B && Steps < LineBlockWalkLimit; ++Steps) {
        Result += B->Text();
        if (B == EndBlock)
            break;
        // NextBlock and not Next, because GetWord builds a word along one chain and nested flows
        // are no part of it.
        B = B->NextBlock();
    }
    return Result;
}

int THtWord::AbsoluteStart() const
{
    return StartBlock && StartBlock->E ? StartBlock->E->AbsoluteLinePosition() + StartBlock->Start : 0;
}

int THtWord::AbsoluteEnd() const
{
    // This end is inclusive: a line position of 100 with Start 5 and Count 3 gives 105 for the
    // start and 107 here, whereas Select stores an end one past the last character.
    return EndBlock && EndBlock->E ? EndBlock->E->AbsoluteLinePosition() + EndBlock->LastChar() : 0;
}

void THtWord::Select() const
{
    THtDocument* Doc = StartBlock && StartBlock->E ? StartBlock->E->Document : nullptr;
    // Everything is checked before the first write, so a word lacking a block does not leave a
    // half-changed selection.
    if (!Doc || !EndBlock)
        return;
    Doc->Selection.StartElement = StartBlock->E;
    Doc->Selection.StartPos = StartBlock->Start;
    Doc->Selection.EndElement = EndBlock->E;
    Doc->Selection.EndPos = EndBlock->LastChar() + 1;
}

bool THtWord::InSelection() const
{
    const THtDocument* Doc = StartBlock && StartBlock->E ? StartBlock->E->Document : nullptr;
    if (!Doc || Doc->Selection.Empty())
        return false;
    const TDocSelection& Sel = Doc->Selection;
    // When only one end of the selection is set, it stands for both, and the range shrinks to that
    // element.
    const TElement* First = Sel.StartElement ? Sel.StartElement : Sel.EndElement;
    const TElement* Last = Sel.EndElement ? Sel.EndElement : Sel.StartElement;
    // Ordering by Index makes a backward selection work too: a start at 9 and an end at 4 cover 4
    // to 9.
    const qint64 Low = std::min(First->Index, Last->Index);
    const qint64 High = std::max(First->Index, Last->Index);
    // The selection holds the elements from its start to its end in
    // document order.
    const auto Selected = [&](const TElement* E) {
        return E && (E == First || E == Last || (E->Index >= Low && E->Index <= High));
    };
    int Steps = 0;
    for (const THtLineBlock* B = StartBlock; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        // Whole elements are compared, not character positions, so a word counts even if other
        // characters of its element are the selected ones. Testing before the end check includes
        // EndBlock.
        if (Selected(B->E))
            return true;
        if (B == EndBlock)
            break;
    }
    return false;
}
