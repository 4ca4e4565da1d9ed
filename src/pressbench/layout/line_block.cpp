#include "pressbench/layout/line_block.h"

#include "pressbench/layout/element_style.h"

TRectF THtLineBlock::R() const
{
    if (E && E->Flags.Has(efVertical))
        return TRectF{Top, Left, Top + LogicalHeight, Left + LogicalWidth};
    return TRectF{Left, Top, Left + LogicalWidth, Top + LogicalHeight};
}

TWhiteSpace THtLineBlock::WhiteSpace() const
{
    if (!E)
        return wsNormal;
    if (E->IsLineBreak())
        return wsPreLine;
    if (!Flags.Has(trfText)) {
        const TDisplayStyle D = E->Display();
        if (D != dsInline && D != dsInlineBlock && D != dsInlineFlex && D != dsInlineTable)
            return wsNowrap;
    }
    const TElementStyle* S = E->Style();
    return S ? S->WhiteSpace : wsNormal;
}

bool THtLineBlock::CanBreakBefore() const
{
    return Flags.Has(trfBreakBefore) && WhiteSpace() != wsNowrap;
}

THtLineBlock* THtLineBlocks::CreateBlock(TElement* AE)
{
    auto Block = std::make_unique<THtLineBlock>();
    Block->E = AE;
    THtLineBlock* Result = Block.get();
    Add(Block.release());
    return Result;
}
