// The mouse-move walk of an svg element: its content is drawn outside the
// layout flow, so the walk looks inside only when the mouse is over the box.

#include "pressbench/layout/draw_info.h"
#include "pressbench/svg/svg_root.h"

bool TSVGElement::MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State)
{
    const float PX = float(X);
    const float PY = float(Y);
    if (PX < DI.CX + OuterRect.Left || PX > DI.CX + OuterRect.Right || PY < DI.CY + OuterRect.Top
        || PY > DI.CY + OuterRect.Bottom)
        return false;
    Flags.Include(efHasOutOfFlowElements);
    return TElement::MouseMove(X, Y, DI, Outside, State);
}
