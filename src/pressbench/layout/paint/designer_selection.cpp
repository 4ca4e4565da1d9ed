#include "pressbench/layout/paint/designer_selection.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/paint/background_paint.h"

#include <cmath>

namespace {

quint32 WithAlpha(quint32 Color, quint32 Alpha)
{
    return (Color & 0x00FFFFFFu) | Alpha << 24;
}

}  // namespace

int SizingHandleSize(double SceneScale)
{
    return SceneScale > 0 ? int(std::nearbyint(5 / std::sqrt(SceneScale))) : 5;
}

void TElement::SelectionFrameRect(TRectF& R) const
{
    R = Display() != dsInline ? OuterRect : Rects(0);
    const TElementStyle* S = Style();
    const THtDocument* Doc = Document;
    if (!S || !Doc || S->Resize() == erNone || Doc->SizingHandle == 0 || Doc->SizingElement != this)
        return;
    const int Edge = Doc->SizingHandle;
    if (const float W = float(UserWidth()); W > 0) {
        if (Edge == 1 || Edge == 4 || Edge == 6)
            R.Left = R.Right - W;
        else if (Edge == 3 || Edge == 5 || Edge == 8)
            R.Right = R.Left + W;
    }
    if (const float H = float(UserHeight()); H > 0) {
        if (Edge >= 1 && Edge <= 3)
            R.Top = R.Bottom - H;
        else if (Edge >= 6 && Edge <= 8)
            R.Bottom = R.Top + H;
    }
}

void TElement::DrawDesignerSelection(const THtDrawInfo& DI)
{
    THtDocument* Doc = Document;
    TElementStyle* S = Style();
    if (!Doc || !S || !Doc->Surface || (Doc->DesignerSelectionColor >> 24) == 0)
        return;
    THtCanvas& C = *Doc->Surface;
    const quint32 Selection = Doc->DesignerSelectionColor;
    TRectF Frame;
    SelectionFrameRect(Frame);
    Frame = TRectF{Frame.Left + DI.CX, Frame.Top + DI.CY, Frame.Right + DI.CX, Frame.Bottom + DI.CY};
    const bool Cell = IsTableCellBox(*this);
    const TElementResize Resize = S->Resize();
    const float W = Frame.Right - Frame.Left, H = Frame.Bottom - Frame.Top;
    if (Doc->HighlightCurrentBlock && Doc->Selection.Empty()) {
        if ((Resize == erNone || Cell) && W > 2 && H > 2)
            C.FillRectangle(C.GetBrush(AdaptBackColor(WithAlpha(Selection, 0x10))),
                            TRectF{Frame.Left + 1, Frame.Top + 1, Frame.Right - 1, Frame.Bottom - 1});
        THtPen& Pen = C.GetPen(AdaptForeColor(WithAlpha(Selection, 0x80)), 1);
        C.SetSmoothingMode(false);
        if (!Cell)
            C.DrawRectangle(Pen, Frame);
    }
    if (Resize != erNone && !Cell && Doc->EnableResize) {
        const quint32 Colour =
            Doc->SizingFreeAspect ? FreeAspectHandleColor : SystemColorToARGB(QStringLiteral("highlight"));
        const int Size = SizingHandleSize(C.Scene.Scale);
        const float MidX = (Frame.Left + Frame.Right) / 2, MidY = (Frame.Top + Frame.Bottom) / 2;
        if (!(Tag() == u"img" && Doc->ProportionalImageResize)) {
            if (Resize == erBoth || Resize == erHorizontal) {
                DrawSizingHandle(Size, Colour, false, MidY, Frame.Left);
                DrawSizingHandle(Size, Colour, false, MidY, Frame.Right);
            }
            if (Resize == erBoth || Resize == erVertical) {
                DrawSizingHandle(Size, Colour, false, Frame.Top, MidX);
                DrawSizingHandle(Size, Colour, false, Frame.Bottom, MidX);
            }
        }
        if (Resize == erBoth) {
            C.DrawRectangle(C.GetPen(AdaptForeColor(Colour), 1), Frame);
            DrawSizingHandle(Size, Colour, false, Frame.Top + 1, Frame.Left + 1);
            DrawSizingHandle(Size, Colour, false, Frame.Top + 1, Frame.Right - 1);
            DrawSizingHandle(Size, Colour, false, Frame.Bottom - 1, Frame.Left + 1);
            DrawSizingHandle(Size, Colour, false, Frame.Bottom - 1, Frame.Right - 1);
        }
    }
    C.SetSmoothingMode(true);
}

void TElement::DrawSizingHandle(int Size, quint32 Colour, bool Round, float Y, float X)
{
    if (!Document || !Document->Surface)
        return;
    THtCanvas& C = *Document->Surface;
    const float S = float(Size);
    if (Round) {
        C.FillEllipse(C.GetBrush(AdaptBackColor(Colour)), X - S, Y - S, 2 * S, 2 * S);
        const float Half = S / 2;
        C.FillEllipse(C.GetBrush(AdaptBackColor(LightenColor(Colour, 60))), X - 1 - Half, Y - 1 - Half, Half + 1,
                      Half + 1);
        return;
    }
    const TRectF R{X - S, Y - S, X + S, Y + S};
    C.FillRectangle(C.GetBrush(AdaptBackColor(WithAlpha(Colour, 0x50))), R);
    C.DrawRectangle(C.GetPen(AdaptForeColor(Colour), 1), R);
}

void TElement::DrawDesignerGrid(const THtDrawInfo& DI)
{
    if (!Document || !Document->Surface)
        return;
    const TRectF B = BorderRect();
    const TRectF R{B.Left + DI.CX - 0.5f, B.Top + DI.CY - 0.5f, B.Right + DI.CX + 0.5f, B.Bottom + DI.CY + 0.5f};
    THtCanvas& C = *Document->Surface;
    C.DrawRectangle(C.GetPen(AdaptForeColor(DesignerGridColor), 1), R);
}
