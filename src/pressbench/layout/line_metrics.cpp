#include "pressbench/layout/line_metrics.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/line_box_metrics.h"
#include "pressbench/css/float_map.h"
#include "pressbench/css/measure.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>

namespace {

bool IsInlineBox(const TElement* E)
{
    const TDisplayStyle D = E->Display();
    return D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

// A non-text inline block, inline flex box or inline table.
bool IsAtomicBox(const THtLineBlock* B)
{
    return !B->IsText() && B->E && IsInlineBox(B->E);
}

bool KeepsSpaces(const TElement* E)
{
    const auto* T = AsTextElement(E);
    if (!T)
        return false;
    const TWhiteSpace W = T->WhiteSpace();
    return W == wsNowrap || W == wsPre || W == wsPreWrap;
}

// The element's declared line-height: Factor for a unitless one, else Px.
bool DeclaredLineHeight(const TElement* E, bool& Unitless, float& Value)
{
    TElementStyle* S = E ? E->Style() : nullptr;
    if (!S)
        return false;
    TMeasure M;
    S->LineHeight(M);
    if (M.GetAuto() || M.Flags.Has(mfInitial) || M.Flags.Has(mfInherit))
        return false;
    Unitless = M.FMUnit == muNone;
    Value = Unitless ? M.FValue : M.GetValue();
    return true;
}

// The line-height of a text block's element in px; NoLineHeight when not
// declared (0 is a line-height of its own).
float TextLineHeight(const TElement* E)
{
    bool Unitless = false;
    float Value = 0;
    if (!DeclaredLineHeight(E, Unitless, Value))
        return NoLineHeight;
    return Unitless ? Value * E->Style()->IntFontSize() : Value;
}

const THtLineBlock* NextOnLine(const THtLineBlock* B, const THtLineBlock* Last, int& Steps)
{
    if (B == Last || ++Steps > LineBlockWalkLimit)
        return nullptr;
    return B->NextBlock();
}

// Whether a block enters the line's metrics: inline start and end marks
// and collapsible blanks do not.
bool AddsToLine(const THtLineBlock* B)
{
    const auto& F = B->Flags;
    const bool TextBlank = B->IsText() && F.Has(trfBlank) && KeepsSpaces(B->E);
    return !(F.Has(trfInlineStart) || F.Has(trfInlineEnd) || F.Has(trfBlank)) || F.Has(trfLineBreak) || TextBlank;
}

// The descent of a text block's font; the block's own when it has none.
float FontDescent(const THtLineBlock* B)
{
    const auto* T = AsTextElement(B->E);
    const float Descent = T && T->Font ? T->Font->Descent : 0;
    return Descent > 0 && Descent < B->LogicalHeight ? Descent : B->Descent();
}

// Blocks aligned by their baseline: text also when raised or lowered.
bool OnBaseline(const THtLineBlock* B)
{
    return B->VAlign == vaBaseLine || (B->IsText() && (B->VAlign == vaSub || B->VAlign == vaSuper));
}

// The height a block aligned otherwise still asks of the line.
float OffBaselineHeight(const THtLineBlock* B)
{
    if (B->IsText())
        return TextLineHeight(B->E);
    return B->E->IsReplacedElement() || IsInlineBox(B->E) ? B->LogicalHeight : 0;
}

// Every text block keeps the half-leading of its own line-height around its
// own ascent and descent, so a large font with a small line-height can still
// make the line taller, and a raised or lowered one keeps its room; atomic
// boxes on the baseline keep their own height. The line spans them all.
void LeadedExtents(const THtLineBlock* First, const THtLineBlock* Last, THtLineSize& Size)
{
    float Above = 0;
    float Below = 0;
    float Least = 0;
    bool Seen = false;
    int Steps = 0;
    TTextHeightMemo TextHeight;
    for (const THtLineBlock* B = First; B; B = NextOnLine(B, Last, Steps)) {
        if (!B->InFlow() || !B->E || !AddsToLine(B))
            continue;
        if (!OnBaseline(B)) {
            Least = std::max(Least, OffBaselineHeight(B));
            continue;
        }
        float BlockAbove = B->Ascent;
        float BlockBelow = B->Descent();
        const float Declared = B->IsText() ? TextHeight.For(B->E) : NoLineHeight;
        if (Declared >= 0) {
            // The leading sits around the font's own descent: the block's
            // ascent is rounded up for the baseline and would push the
            // line-height box down by the rounding.
            const float HalfLeading = (Declared - B->LogicalHeight) / 2;
            BlockBelow = FontDescent(B) + HalfLeading;
            BlockAbove = Declared - BlockBelow;
        }
        const float Raise = BaselineRaise(B);
        BlockAbove += Raise;
        BlockBelow -= Raise;
        Above = Seen ? std::max(Above, BlockAbove) : BlockAbove;
        Below = Seen ? std::max(Below, BlockBelow) : BlockBelow;
        Seen = true;
    }
    Size.Ascent = Above;
    Size.Descent = Below;
    Size.Inner = std::max(Above + Below, Least);
}

// Turns the collected metrics into the line's: the owner's line-height
// (per block, see LeadedExtents) and the leading split in halves, then the
// room margins of atomic boxes ask above and below.
void LeadLine(const TElement* Owner, const THtLineBlock* First, const THtLineBlock* Last, bool HasVisibleText,
              bool HasAtomic, THtLineSize& Size)
{
    Size.Inner = std::max(Size.Ascent + Size.Descent, Size.Inner);
    Size.NegBelow = 0;
    bool OwnerUnitless = false;
    float OwnerValue = 0;
    const bool Leaded = (HasVisibleText || HasAtomic) && DeclaredLineHeight(Owner, OwnerUnitless, OwnerValue);
    if (Leaded)
        LeadedExtents(First, Last, Size);
    const float Leading = Size.Inner - (Size.Ascent + Size.Descent);
    Size.Ascent += Leading / 2;
    Size.Descent += Leading / 2;
    // A line-height below the font's leaves a negative extent: the line box
    // keeps the baseline where the half-leading puts it, and the glyphs
    // stand out of it.
    if (!Leaded && Size.Descent < 0) {
        Size.Ascent += Size.Descent;
        Size.Descent = 0;
    }
    if (!Leaded && Size.Ascent < 0) {
        Size.Descent += Size.Ascent;
        Size.Ascent = 0;
    }
    Size.AboveTop = std::max(Size.MarginAscent - std::max(Size.Ascent, 0.0f), Size.AboveTop);
    Size.BelowBottom = std::max(Size.MarginDescent - std::max(Size.Descent, 0.0f), Size.BelowBottom);
    const float Rest = Size.Outer - (Size.Ascent + Size.Descent + Size.AboveTop + Size.BelowBottom);
    if (Rest > 0) {
        Size.AboveTop += Rest / 2;
        Size.BelowBottom += Rest / 2;
    }
}

}  // namespace

float TTextHeightMemo::For(const TElement* E)
{
    if (E != Of) {
        Of = E;
        Height = TextLineHeight(E);
    }
    return Height;
}

float BaselineRaise(const THtLineBlock* B)
{
    if (B->VAlign != vaSuper && B->VAlign != vaSub)
        return 0;
    // The shift follows the font of the box the raised one sits in (a text
    // block's own element is the text, its parent the aligned box).
    const TElement* Aligned = B->E && B->IsText() ? B->E->Parent() : B->E;
    const TElement* Around = Aligned ? Aligned->Parent() : nullptr;
    const TElementStyle* S = Around ? Around->Style() : nullptr;
    const float Shift = S && S->IntFontSize() > 0 ? SuperSubBaselineShift(B->VAlign == vaSuper, S->IntFontSize())
                                                  : B->LogicalHeight / 4;
    return B->VAlign == vaSuper ? Shift : -Shift;
}

void FinishLineMetrics(const TElement* Owner, const THtLineBlock* First, const THtLineBlock* Last, bool HasVisibleText,
                       bool HasAtomic, THtLineSize Size, float& TopExtra, float& Natural)
{
    Natural = Size.Ascent + Size.Descent;
    LeadLine(Owner, First, Last, HasVisibleText, HasAtomic, Size);
    TopExtra = Size.AboveTop;
}

void PlainTextAscentDescent(const THtLineBlock* First, const THtLineBlock* Last, float& Ascent, float& Descent)
{
    Ascent = 0;
    Descent = 0;
    int Steps = 0;
    for (const THtLineBlock* B = First; B; B = NextOnLine(B, Last, Steps)) {
        const auto& F = B->Flags;
        if (!F.Has(trfText) || F.Has(trfHidden) || F.Has(trfBlank) || F.Has(trfOutofFlow) || F.Has(trfInlineStart)
            || F.Has(trfInlineEnd) || B->VAlign != vaBaseLine)
            continue;
        Ascent = std::max(Ascent, B->Ascent);
        Descent = std::max(Descent, B->Descent());
    }
}

bool TFlow::AddBlockToLineSize(THtLineInfo* ALine, THtLineBlock* ABlock, THtLineSize& Size)
{
    if (!AddsToLine(ABlock))
        return false;
    Size.HasContent = true;
    Size.InlDepth = 0;
    Size.StrutDone = true;
    Size.Legacy = Size.Legacy || ABlock->IsText();
    Size.Boxed = true;

    TElement* E = ABlock->E;
    Size.Inner = std::max(ABlock->LogicalHeight, Size.Inner);
    if (E)
        Size.Outer = std::max(E->CalcHeight(), Size.Outer);
    const bool Atomic = IsAtomicBox(ABlock);
    switch (ABlock->VAlign) {
    case vaBaseLine:
        Size.Ascent = std::max(ABlock->Ascent, Size.Ascent);
        Size.Descent = std::max(ABlock->Descent(), Size.Descent);
        if (Atomic) {
            Size.MarginAscent = std::max(ABlock->Ascent + E->MarginTop, Size.MarginAscent);
            Size.MarginDescent = std::max(ABlock->Descent() + E->MarginBottom, Size.MarginDescent);
        }
        break;
    case vaBottom:
    case vaTextBottom:
        if (Atomic)
            Size.BelowBottom = std::max(E->MarginBottom, Size.BelowBottom);
        break;
    case vaSub:
    case vaSuper:
        if (ABlock->IsText()) {
            const float Raise = BaselineRaise(ABlock);
            Size.Ascent = std::max(ABlock->Ascent + std::max(Raise, 0.0f), Size.Ascent);
            Size.Descent = std::max(ABlock->Descent() - std::min(Raise, 0.0f), Size.Descent);
        }
        break;
    case vaTextTop:
        if (Atomic)
            Size.AboveTop = std::max(E->MarginTop, Size.AboveTop);
        break;
    case vaTop:
    case vaMiddle: break;
    }
    if (ALine)
        ALine->Height = Size.InnerHeight();
    if (!ABlock->IsText() && Owner && StartsFloatContext(Owner))
        FContentBottom = std::max(Size.MarginHeight(), FContentBottom);
    if (ABlock->IsText()) {
        const float Height = Size.TextHeight.For(E);
        if (Height > 0)
            Size.Inner = std::max(Height, Size.Inner);
    }
    return true;
}

void TFlow::FinishLineSize(THtLineInfo* ALine, THtLineSize& Size, THtLineBlock* FirstBox, THtLineBlock* LastBox,
                           bool HasVisibleText, bool HasAtomic)
{
    LeadLine(Owner, FirstBox, LastBox, HasVisibleText, HasAtomic, Size);
    ALine->Height = std::max(Size.Ascent + Size.Descent + Size.NegBelow, 0.0f);
    ALine->Ascent = Size.Ascent;
    ALine->TopMargin = Size.AboveTop;
    ALine->BottomMargin = Size.BelowBottom;
}
