#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/svg_canvas.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/flow.h"

void TElement::DrawIdAnchors()
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!Surface)
        return;
    // SVG output has no named destinations of its own.
    const bool Linkable = !dynamic_cast<THtSVGCanvas*>(Surface);
    const bool PlainInline = Display() == dsInline && !IsReplacedElement();
    const auto* Owner = dynamic_cast<const TElement*>(Container);
    const TFlow* OwnerFlow = Owner ? Owner->SelfFlow.get() : nullptr;
    const auto Register = [&](const QString& Name) {
        const int First = StartLine();
        for (int Line = First; Line <= EndLine(); ++Line) {
            TRectF R = Rects(Line - First);
            if (Linkable && PlainInline && R.Bottom == R.Top && OwnerFlow && Line >= 0 && Line < OwnerFlow->LineCount())
                R.Top = R.Bottom = OwnerFlow->FLines[std::size_t(Line)].Y;
            const float DX = GetSurfaceLeft();
            const float DY = GetSurfaceTop();
            Surface->DrawLink(TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}, Name, true);
        }
    };
    const QString Id = GetAttribute(u"id");
    if (!Id.isEmpty())
        Register(Id);
    const QString Name = GetAttribute(u"name");
    if (Linkable && Tag() == u"a" && !Name.isEmpty() && Name != Id)
        Register(Name);
}
