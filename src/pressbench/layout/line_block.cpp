/*
 * Links placed blocks into chains, derives their flags, geometry and break rules from the element
 * they belong to, and fills the list that owns them. The two link setters call each other until
 * both directions agree, and the destructor unlinks through RemoveFromFlow. The element has to be
 * set before flags or geometry are asked for, because both read it; CreateBlock keeps to that
 * order. Positions are stored in line terms, swapped for vertical elements by the accessors and
 * mapped to the document by RealRect. The predicates at the end look backwards along a chain with
 * a bounded number of steps.
 */
#include "pressbench/layout/line_block.h"

#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/text_element.h"

namespace {

// The setters call this before they touch a link, so a throw leaves the chain as it was. A null
// Value passes, since it is how a link is cut.
void AssertNotSelf(const THtLineBlock* Block, const THtLineBlock* Value)
{
    if (Block == Value)
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
}

bool IsInlineLevelDisplay(TDisplayStyle D)
{
    return D == dsInline || D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

// One flag for the whole process, set and not cleared here. Relaxed order makes the flag itself
// atomic but orders no other memory, so reading true says nothing about the visibility of a
// block's fields.
std::atomic<bool>& TabBlockFlag()
{
    static std::atomic<bool> Made{false};
    return Made;
}

}  // namespace

void NoteTabBlock()
{
    TabBlockFlag().store(true, std::memory_order_relaxed);
}

bool TabBlocksMade()
{
    return TabBlockFlag().load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Life and links

THtLineBlock::~THtLineBlock()
{
    // Also inside a subtree being freed: the node tree frees children after
    // their parent, so a block left linked would be reached after its end.
    RemoveFromFlow();
}

void THtLineBlock::SetNextBlock(THtLineBlock* Value)
{
    AssertNotSelf(this, Value);
    // The old successor must lose its back link first, or it would go on naming this block as its
    // predecessor.
    if (FNextBlock && FNextBlock != Value)
        FNextBlock->FPreviousBlock = nullptr;
    FNextBlock = Value;
    // The test ends the mutual recursion. With A.SetNextBlock(B), B.SetPreviousBlock(A) first cuts
    // B from its old predecessor, then finds that A already points to B and stops.
    if (Value && Value->FPreviousBlock != this)
        Value->SetPreviousBlock(this);
}

void THtLineBlock::SetPreviousBlock(THtLineBlock* Value)
{
    AssertNotSelf(this, Value);
    if (FPreviousBlock && FPreviousBlock != Value)
        FPreviousBlock->FNextBlock = nullptr;
    FPreviousBlock = Value;
    if (Value && Value->FNextBlock != this)
        Value->SetNextBlock(this);
}

// In a chain A, B, C, removing B makes A and C neighbours. Both links of B end up null, so a
// second call changes nothing.
void THtLineBlock::RemoveFromFlow()
{
    if (FPreviousBlock && FPreviousBlock->FNextBlock == this)
        FPreviousBlock->FNextBlock = FNextBlock;
    if (FNextBlock && FNextBlock->FPreviousBlock == this)
        FNextBlock->FPreviousBlock = FPreviousBlock;
    FPreviousBlock = nullptr;
    FNextBlock = nullptr;
}

void THtLineBlock::UpdateFlags()
{
    // The whole set is replaced, so flags such as trfText or trfHidden that were added earlier are
    // lost; add them after this call.
    Flags = THtTextRunFlags();
    if (!E)
        return;
    if (E->IsBlock()) {
        Flags.Include(trfBlock);
        if (E->OutofFlow())
            Flags.Include(trfOutofFlow);
    } else if (!E->Flags.Has(efText) && E->OutofFlow()) {
        // A text element that is not a block does not get this flag, even when OutofFlow holds for
        // it.
        Flags.Include(trfOutofFlow);
    }
}

// ---------------------------------------------------------------------------
// Geometry

bool THtLineBlock::Vertical() const
{
    // A block without an element counts as horizontal.
    return E && E->Flags.Has(efVertical);
}

// For a vertical element with Left 10, Top 40, LogicalWidth 60 and LogicalHeight 15, X is 40, Y is
// 10, XSize is 15 and YSize is 60; LogicalR is then (40, 10, 55, 70).
float THtLineBlock::X() const
{
    return Vertical() ? Top : Left;
}

float THtLineBlock::Y() const
{
    return Vertical() ? Left : Top;
}

float THtLineBlock::XSize() const
{
    return Vertical() ? LogicalHeight : LogicalWidth;
}

float THtLineBlock::YSize() const
{
    return Vertical() ? LogicalWidth : LogicalHeight;
}

// The writing mode at the time of the call picks the field, so E must be set first: with E null
// this writes Left, while X() reads Top once E is vertical.
void THtLineBlock::SetX(float Value)
{
    (Vertical() ? Top : Left) = Value;
}

void THtLineBlock::SetY(float Value)
{
    (Vertical() ? Left : Top) = Value;
}

void THtLineBlock::SetXSize(float Value)
{
    (Vertical() ? LogicalHeight : LogicalWidth) = Value;
}

void THtLineBlock::SetYSize(float Value)
{
    (Vertical() ? LogicalWidth : LogicalHeight) = Value;
}

TRectF THtLineBlock::LogicalR() const
{
    // Painting asks this for every word: the writing mode is read once.
    if (Vertical())
        return TRectF{Top, Left, Top + LogicalHeight, Left + LogicalWidth};
    return TRectF{Left, Top, Left + LogicalWidth, Top + LogicalHeight};
}

TRectF THtLineBlock::RealRect() const
{
    const TRectF R = LogicalR();
    if (!E)
        return R;
    const TPointF TopLeft = E->ClienttoDocument(TPointF{R.Left, R.Top});
    const TPointF BottomRight = E->ClienttoDocument(TPointF{R.Right, R.Bottom});
    return TRectF{TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}

// ---------------------------------------------------------------------------
// Queries

bool THtLineBlock::IsLineElement() const
{
    return IsText() || (E && E->IsLineElement());
}

qint32 THtLineBlock::VisibleLength() const
{
    // A replaced element counts as one character, and it is tested first, so the hidden flag does
    // not turn it into 0.
    if (E && E->IsReplacedElement())
        return 1;
    return Flags.Has(trfHidden) ? 0 : Count;
}

bool THtLineBlock::IsLetters() const
{
    if (!IsText() || Start <= 0 || !E || Start > E->Content().size())
        return false;
    // The first character stands for the whole block: "a1" counts as letters, "1a" does not.
    return E->Content().at(Start - 1).isLetter();
}

bool THtLineBlock::IsNumbers() const
{
    if (!IsText() || Start <= 0 || !E || Start > E->Content().size())
        return false;
    const QChar C = E->Content().at(Start - 1);
    // Only ASCII digits count; digits of other scripts are neither letters nor numbers for these
    // two queries.
    return C >= u'0' && C <= u'9';
}

bool THtLineBlock::CanBreakAfter() const
{
    if (!Flags.Has(trfBreakAfter) || !E)
        return false;
    // A line break element allows the break whatever its white-space rule says, so this comes
    // before the nowrap test.
    if (E->Flags.Has(efLineBreak))
        return true;
    if (!IsText() && !IsInlineLevelDisplay(E->Display()))
        return false;
    const TElementStyle* S = E->Style();
    return !S || S->WhiteSpace != wsNowrap;
}

TWhiteSpace THtLineBlock::WhiteSpace() const
{
    if (!E)
        return wsNormal;
    if (E->IsLineBreak())
        return wsPreLine;
    // Answering nowrap for a block-level box makes CanBreakBefore refuse, matching the refusal in
    // CanBreakAfter.
    if (!IsText() && !IsInlineLevelDisplay(E->Display()))
        return wsNowrap;
    const TElementStyle* S = E->Style();
    return S ? S->WhiteSpace : wsNormal;
}

bool THtLineBlock::CanBreakBefore() const
{
    // Without an element WhiteSpace answers normal, so the flag alone decides here, whereas
    // CanBreakAfter refuses.
    return Flags.Has(trfBreakBefore) && WhiteSpace() != wsNowrap;
}

QString THtLineBlock::Text() const
{
    if (!E || Count <= 0 || Start <= 0)
        return QString();
    // Start is 1-based: for the content "one two" with Start 5 and Count 3, mid(4, 3) gives "two".
    return E->Content().mid(Start - 1, Count);
}

QString THtLineBlock::DisplayText() const
{
    const QStringView View = DisplayView();
    // A view that is not empty proves that E is a text element, so the dereference below needs no
    // test.
    if (View.isEmpty())
        return QString();
    // The whole text is shared, not copied.
    const QString& Whole = AsTextElement(E)->Text();
    return View.size() == Whole.size() ? Whole : View.toString();
}

QStringView THtLineBlock::DisplayView() const
{
    const auto* T = AsTextElement(E);
    if (IsLineBreak() || !T || Count <= 0 || Start <= 0)
        return {};
    return QStringView(T->Text()).mid(Start - 1, Count);
}

bool THtLineBlock::SameBlock(const THtLineBlock* ABlock) const
{
    return ABlock && E && ABlock->E && E->Container == ABlock->E->Container;
}

// ---------------------------------------------------------------------------
// The list

THtLineBlock* THtLineBlocks::CreateBlock(TElement* AE)
{
    // The new block joins the owning list only; its chain links stay null until a setter is
    // called.
    auto Block = std::make_unique<THtLineBlock>();
    Block->E = AE;
    // The raw pointer is taken before release, which empties Block and hands ownership to the
    // list.
    THtLineBlock* Result = Block.get();
    Add(Block.release());
    Result->UpdateFlags();
    return Result;
}

THtLineBlock* THtLineBlocks::GetLineBlock(qint32 ALine) const
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->Line == ALine)
            return Get(i);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Shared predicates

bool IsZeroWidthWbr(const THtLineBlock* Block)
{
    // Null answers false, which spares both wbr walks below a null test of their own.
    return Block && Block->LogicalWidth == 0 && Block->IsText() && Block->E && Block->E->Tag() == u"wbr";
}

bool WbrFollowsBreak(const THtLineBlock* Block)
{
    if (!IsZeroWidthWbr(Block))
        return false;
    const THtLineBlock* B = Block->PreviousBlock();
    for (int Steps = 0; B && Steps < LineBlockWalkLimit
                        && (B->Flags.Has(trfOutofFlow) || B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd)
                            || IsZeroWidthWbr(B));
         ++Steps)
        B = B->PreviousBlock();
    // Reaching the start of the chain counts as following a break. For a break, an inline start
    // and two wbr blocks, the second wbr skips back to the break and gives true.
    return !B || B->Flags.Has(trfLineBreak) || B->Flags.Has(trfBlock) || B->Flags.Has(trfCollapsible);
}

bool WbrHasNoInkSince(const THtLineBlock* Block, const THtLineBlock* Until)
{
    if (!IsZeroWidthWbr(Block))
        return false;
    int Steps = 0;
    for (const THtLineBlock* B = Block; B && Steps < LineBlockWalkLimit; B = B->PreviousBlock(), ++Steps) {
        // Until is tested before its width, so its own ink does not count. If Until is not met,
        // the answer covers everything back to the start of the chain.
        if (B == Until)
            return true;
        if (!B->Flags.Has(trfHidden) && !B->Flags.Has(trfOutofFlow) && B->LogicalWidth > 0)
            return false;
    }
    return true;
}

void ResetIsolation(THtLineBlock* Block)
{
    Block->IsoWas = Block->Bidi;
    Block->IsoNow = Block->Bidi;
}

bool IsLineStop(const THtLineBlock* Block)
{
    // Block must not be null here, unlike in the wbr predicates.
    return Block->IsLineBreak() || Block->Flags.Has(trfBlock);
}
