#pragma once
// Small geometry services shared by table layout and paging.

#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/line_block.h"

// The element's first line block follows its outer rectangle.
inline void SyncTableBlock(TElement* E)
{
    if (THtLineBlock* B = E->FirstRun()) {
        B->Left = E->OuterRect.Left;
        B->Top = E->OuterRect.Top;
        B->SetXSize(E->CalcWidth());
        B->SetYSize(E->CalcHeight());
    }
}

// Moves E's outer rectangle to (X, Y) keeping its size.
inline void MoveTableBox(TElement* E, float X, float Y)
{
    E->OffsetRects(X - E->OuterRect.Left, Y - E->OuterRect.Top);
    SyncTableBlock(E);
}

inline void SetTableBoxBottom(TElement* E, float Bottom)
{
    E->OuterRect.Bottom = Bottom;
    E->CalcRects();
    SyncTableBlock(E);
}

inline bool TableBoxAvoidsBreak(const TElement* E)
{
    return E->Style() && E->Style()->PageBreakInside() == pbAvoid;
}
