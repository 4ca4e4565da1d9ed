#include "pressbench/canvas/canvas.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"

#include <cmath>

namespace {

// The joint matrix of E or of the nearest ancestor that has one.
const THtCustomMatrix* NearestJointMatrix(const TElement* E)
{
    for (; E; E = E->Parent())
        if (E->MJoint)
            return E->MJoint.get();
    return nullptr;
}

}  // namespace

TPoint TElement::ClientToDestCanvas(const TPoint& P) const
{
    const float DX = Document ? Document->FDocOffsetX : 0;
    const float DY = Document ? Document->FDocOffsetY : 0;
    const float Scale = Document && Document->Surface ? Document->Surface->ScaleFactor() : 1.0f;
    return TPoint{int(std::lround((GetRealLeft() + float(P.X) + DX) * Scale)),
                  int(std::lround((GetRealTop() + float(P.Y) + DY) * Scale))};
}

TPointF TElement::ClienttoDocument(const TPointF& P) const
{
    TPointF R{GetRealLeft() + P.X + OuterRect.Left, GetRealTop() + P.Y + OuterRect.Top};
    // The nearest container with a transform; the root ends the walk.
    for (const TStyledHTMLNode* C = Container; C; C = C->Container) {
        if (const TElement* E = dynamic_cast<const TElement*>(C); E && E->MJoint)
            return E->MJoint->TransformPoint(R);
        if (C == C->Container)
            break;
    }
    return R;
}

TRectF TElement::GetBoundingClientRect() const
{
    TRectF R = BorderRect();
    const float X = GetSurfaceLeft();
    const float Y = GetSurfaceTop();
    R = TRectF{R.Left + X, R.Top + Y, R.Right + X, R.Bottom + Y};
    if (const THtCustomMatrix* Joint = NearestJointMatrix(this))
        R = Joint->TransformRect(R);
    if (Document && Document->Surface)
        R = Document->Surface->RootMatrix.TransformRect(R);
    return R;
}

void TElement::ApplyUserSize()
{
    TElementStyle* S = Style();
    const TBoxSizing Sizing = S ? S->BoxSizing() : bsContentbox;
    const bool AddInner = Sizing == bsBorderbox || Sizing == bsPaddingbox;
    QString Declarations;
    if (const qint32 W = GetUserWidth(); W > 0)
        Declarations += QStringLiteral("width:%1px;").arg(W + (AddInner ? qint32(std::lround(InnerDeltaX())) : 0));
    if (const qint32 H = GetUserHeight(); H > 0)
        Declarations += QStringLiteral("height:%1px;").arg(H + (AddInner ? qint32(std::lround(InnerDeltaY())) : 0));
    if (!Declarations.isEmpty())
        AddCSS(Declarations, true, 0);
    NotifyParent(this, 1, 0);
    // The sizing ends with the size written.
    Flags.Exclude(efHSizeTracking);
    Flags.Exclude(efVSizeTracking);
    if (Document && Document->SizingElement == this)
        Document->SizingElement = nullptr;
}
