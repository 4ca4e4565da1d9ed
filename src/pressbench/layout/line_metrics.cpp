#include "pressbench/layout/line_metrics.h"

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
    const auto* T = dynamic_cast<const TTextElement*>(E);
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

// The line-height of a text block's element in px; 0 when not declared.
float TextLineHeight(const TElement* E)
{
    bool Unitless = false;
    float Value = 0;
    if (!DeclaredLineHeight(E, Unitless, Value))
        return 0;
    return Unitless ? Value * E->Style()->IntFontSize() : Value;
}

// What one block gives the line-height strut of a finished line.
float StrutOf(const THtLineBlock* B, bool Unitless, float Value)
{
    if (B->E->IsReplacedElement()
        || (!B->IsText() && (B->E->Display() == dsInlineBlock || B->E->Display() == dsInlineFlex)))
        return B->LogicalHeight;
    if (!Unitless)
        return Value;
    const bool Hidden = B->Flags.Has(trfHidden);
    if (B->IsText())
        return !Hidden && (!B->Flags.Has(trfBlank) || KeepsSpaces(B->E)) ? B->E->Style()->IntFontSize() * Value : 0;
    const bool Plain = !Hidden && !B->Flags.Has(trfOutofFlow) && !B->Flags.Has(trfBlank);
    const TDisplayStyle D = B->E->Display();
    return Plain && (D == dsInlineBlock || D == dsInlineTable) ? B->LogicalHeight : 0;
}

const THtLineBlock* NextOnLine(const THtLineBlock* B, const THtLineBlock* Last, int& Steps)
{
    if (B == Last || ++Steps > LineBlockWalkLimit)
        return nullptr;
    return B->NextBlock();
}

}  // namespace

void FinishLineMetrics(const THtLineSize& Size, float& TopExtra, float& Natural)
{
    Natural = Size.Ascent + Size.Descent;
    const float Leading = std::max(Natural, Size.Inner) - Natural;
    const float Ascent = Size.Ascent + Leading / 2;
    const float Descent = Size.Descent + Leading / 2;
    TopExtra = std::max(Size.MarginAscent - Ascent, Size.AboveTop);
    const float BottomExtra = std::max(Size.MarginDescent - Descent, Size.BelowBottom);
    const float Rest = Size.Outer - (Ascent + Descent + TopExtra + BottomExtra);
    if (Rest > 0)
        TopExtra += Rest / 2;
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
    const auto& F = ABlock->Flags;
    const bool TextBlank = ABlock->IsText() && F.Has(trfBlank) && KeepsSpaces(ABlock->E);
    if ((F.Has(trfInlineStart) || F.Has(trfInlineEnd) || F.Has(trfBlank)) && !F.Has(trfLineBreak) && !TextBlank)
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
        if (ABlock->IsText()) {
            Size.Ascent = std::max(ABlock->Ascent, Size.Ascent);
            Size.Descent = std::max(ABlock->Descent() + ABlock->LogicalHeight / 4, Size.Descent);
        }
        break;
    case vaSuper:
        if (ABlock->IsText()) {
            Size.Ascent = std::max(ABlock->LogicalHeight / 4 + ABlock->Ascent, Size.Ascent);
            Size.Descent = std::max(ABlock->Descent(), Size.Descent);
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
        const float Height = TextLineHeight(E);
        if (Height > 0)
            Size.Inner = std::max(Height, Size.Inner);
    }
    return true;
}

void TFlow::FinishLineSize(THtLineInfo* ALine, THtLineSize& Size, THtLineBlock* FirstBox, THtLineBlock* LastBox,
                           bool HasVisibleText, bool HasAtomic)
{
    Size.Inner = std::max(Size.Ascent + Size.Descent, Size.Inner);
    Size.NegBelow = 0;
    bool OwnerUnitless = false;
    float OwnerValue = 0;
    if ((HasVisibleText || HasAtomic) && DeclaredLineHeight(Owner, OwnerUnitless, OwnerValue)) {
        float H = 0;
        const TElement* Read = nullptr;  // the element whose line-height is held
        bool Unitless = false;
        float Value = 0;
        bool Declared = false;
        int Steps = 0;
        for (const THtLineBlock* B = FirstBox; B; B = NextOnLine(B, LastBox, Steps)) {
            if (!B->InFlow() || !B->E)
                continue;
            if (B->E != Read) {
                Read = B->E;
                Declared = DeclaredLineHeight(Read, Unitless, Value);
            }
            if (Declared)
                H = std::max(H, StrutOf(B, Unitless, Value));
        }
        Size.Inner = HasAtomic ? std::max(H, Size.Inner) : H;
    }
    const float Leading = Size.Inner - (Size.Ascent + Size.Descent);
    if (Leading != 0) {
        Size.Ascent += Leading / 2;
        Size.Descent += Leading / 2;
        if (Size.Descent < 0) {
            Size.Ascent += Size.Descent;
            Size.Descent = 0;
        }
        if (Size.Ascent < 0) {
            Size.Descent += Size.Ascent;
            Size.Ascent = 0;
        }
    }
    Size.AboveTop = std::max(Size.MarginAscent - Size.Ascent, Size.AboveTop);
    Size.BelowBottom = std::max(Size.MarginDescent - Size.Descent, Size.BelowBottom);
    const float Rest = Size.Outer - (Size.Ascent + Size.Descent + Size.AboveTop + Size.BelowBottom);
    if (Rest > 0) {
        Size.AboveTop += Rest / 2;
        Size.BelowBottom += Rest / 2;
    }
    ALine->Height = std::max(Size.Ascent + Size.Descent + Size.NegBelow, 0.0f);
    ALine->Ascent = Size.Ascent;
    ALine->TopMargin = Size.AboveTop;
    ALine->BottomMargin = Size.BelowBottom;
}
