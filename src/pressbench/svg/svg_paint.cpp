#include "pressbench/svg/svg_paint.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/svg/svg_clip_mask.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"

#include <cmath>

namespace {

bool Near(float A, float B)
{
    return std::fabs(A - B) <= 1e-4f;
}

float Arg(TTransformItem& Item, std::size_t I, bool Angle)
{
    if (I >= Item.Args.size())
        return 0;
    TMeasure& M = Item.Args[I];
    return Angle ? SvgSafeLength(M.FValue) : SvgMeasurePx(M);
}

// The element's matrix from its computed transform; identity without one.
THtMatrixData ElementMatrix(TElement& E)
{
    THtMatrixData M;
    TBaseElementStyle* S = E.BaseStyle();
    if (S && S->HasTransform()) {
        TTransform T;
        S->GetTransform(T, false);
        SvgMatrixFromTransform(T, M);
    }
    return M;
}

void PaintChildren(TElement& Parent, THtCanvas& Canvas, float Opacity, int Depth);

// Restores the canvas states a clip path and a mask saved, also when an
// exception passes.
struct TStatesToRestore
{
    THtCanvas& Canvas;
    int Count = 0;
    ~TStatesToRestore()
    {
        while (Count-- > 0)
            Canvas.RestoreState();
    }
};

void PaintShape(TSVGBaseElement& E, THtCanvas& Canvas, float Opacity)
{
    UpdateSvgStrokeCache(&E);
    if (auto* Rect = dynamic_cast<TSVGRectElement*>(&E))
        Rect->Paint(Canvas, Opacity);
    else if (auto* Ellipse = dynamic_cast<TSVGEllipseElement*>(&E)) {
        if (!Ellipse->LaidOut)
            Ellipse->CalcBoxes(nullptr);
        Ellipse->Paint(Canvas, Opacity);
    } else if (auto* Line = dynamic_cast<TSVGLineElement*>(&E))
        Line->Paint(Canvas, Opacity);
    else if (auto* Path = dynamic_cast<TSVGPathElement*>(&E))
        Path->Paint(Canvas, Opacity);
}

// Definitions, clip paths, symbols and the elements of later units paint
// nothing here.
bool PaintsNothing(const TElement& E)
{
    return dynamic_cast<const TSVGDefsElement*>(&E) || dynamic_cast<const TSVGClipPathElement*>(&E)
           || dynamic_cast<const TSVGSymbolElement*>(&E) || dynamic_cast<const TSVGUseElement*>(&E)
           || dynamic_cast<const TSVGTextElement*>(&E) || dynamic_cast<const TSVGImageElement*>(&E)
           || dynamic_cast<const TSVGForeignObject*>(&E);
}

void PaintContent(TSVGElement& Root, THtCanvas& Canvas, float CX, float CY, float Opacity, int Depth);

void PaintElement(TElement& E, THtCanvas& Canvas, float ParentOpacity, int Depth)
{
    if (Depth > SvgMaxDepth || PaintsNothing(E))
        return;
    TBaseElementStyle* S = E.BaseStyle();
    if (!S || S->Display() == dsNone)
        return;
    const float Opacity = Clamp01(S->Opacity()) * ParentOpacity;
    E.M = ElementMatrix(E);
    if (SvgMatrixCollapsed(E.M))
        return;
    const bool Transformed = E.M.Flags != mfIdentity;
    if (Transformed) {
        Canvas.SaveState();
        Canvas.MatrixTransform(E.M, true);
    }
    if (auto* Nested = dynamic_cast<TSVGElement*>(&E)) {
        float W = 0;
        float H = 0;
        bool Keep = true;
        Nested->GetNaturalSize(W, H, Keep);
        TMeasure L;
        TMeasure T;
        S->Left(L);
        S->Top(T);
        Nested->OuterRect = TRectF{0, 0, W, H};
        PaintContent(*Nested, Canvas, SvgMeasurePx(L), SvgMeasurePx(T), Opacity, Depth + 1);
    } else if (auto* Svg = dynamic_cast<TSVGBaseElement*>(&E)) {
        // Lines take neither a clip path nor a mask, ellipses only a mask.
        const bool Line = dynamic_cast<TSVGLineElement*>(Svg);
        const bool Ellipse = dynamic_cast<TSVGEllipseElement*>(Svg);
        TStatesToRestore Saved{Canvas};
        Saved.Count += !Line && !Ellipse && ApplySvgClipPath(Svg, Canvas);
        Saved.Count += !Line && ApplySvgMask(Svg, Canvas);
        if (!SvgHiddenByVisibility(Svg))
            PaintShape(*Svg, Canvas, Opacity);
        PaintChildren(E, Canvas, Opacity, Depth + 1);
    }
    if (Transformed)
        Canvas.RestoreState();
}

void PaintChildren(TElement& Parent, THtCanvas& Canvas, float Opacity, int Depth)
{
    for (THtNode* N = Parent.Count() > 0 ? Parent.GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* E = AsElement(N); E && !E->Tag().isEmpty())
            PaintElement(*E, Canvas, Opacity, Depth);
}

void PaintContent(TSVGElement& Root, THtCanvas& Canvas, float CX, float CY, float Opacity, int Depth)
{
    const float InnerW = Root.OuterRect.Right - Root.OuterRect.Left;
    const float InnerH = Root.OuterRect.Bottom - Root.OuterRect.Top;
    THtMatrixData M;
    double OX = 0;
    double OY = 0;
    if (Root.HasViewBox) {
        const double VbW = double(Root.ViewBox.Right) - Root.ViewBox.Left;
        const double VbH = double(Root.ViewBox.Bottom) - Root.ViewBox.Top;
        if (InnerW > VbW * Root.VXRatio)
            OX = (InnerW - VbW * Root.VXRatio) / 2;
        if (InnerH > VbH * Root.VYRatio)
            OY = (InnerH - VbH * Root.VYRatio) / 2;
        M.Translate(-Root.ViewBox.Left, -Root.ViewBox.Top);
    }
    if (Root.VXRatio != 1 || Root.VYRatio != 1)
        M.Scale(float(Root.VXRatio), float(Root.VYRatio));
    M.Translate(SvgSafeLength(CX + OX), SvgSafeLength(CY + OY));
    Canvas.SaveState();
    Canvas.MatrixTransform(M, true);
    PaintChildren(Root, Canvas, Opacity, Depth);
    Canvas.RestoreState();
}

}  // namespace

void SvgMatrixFromTransform(TTransform& Transform, THtMatrixData& M, bool Legacy)
{
    M.Reset();
    for (auto It = Transform.Items.rbegin(); It != Transform.Items.rend(); ++It) {
        TTransformItem& F = *It;
        switch (F.Type) {
        case ttTranslate:
        case ttTranslate3d: M.Translate(Arg(F, 0, false), Arg(F, 1, false)); break;
        case ttTranslateX: M.Translate(Arg(F, 0, false), 0); break;
        case ttTranslateY: M.Translate(0, Arg(F, 0, false)); break;
        case ttRotate: {
            const float A = Arg(F, 0, true);
            if (F.Args.size() >= 3 && !Legacy) {
                const float BX = Arg(F, 1, false);
                const float BY = Arg(F, 2, false);
                M.Translate(-BX, -BY);
                if (std::fabs(A) > 1e-4f)
                    M.Rotate(A);
                M.Translate(BX, BY);
            } else if (std::fabs(A) > 1e-4f)
                M.Rotate(A);
            break;
        }
        case ttScale: {
            const float A = Arg(F, 0, true);
            const float B = F.Args.size() > 1 ? Arg(F, 1, true) : A;
            if (!(Near(A, 1) && Near(B, 1)))
                M.Scale(A, B);
            break;
        }
        case ttScaleX:
            if (!Near(Arg(F, 0, true), 1))
                M.Scale(Arg(F, 0, true), 1);
            break;
        case ttScaleY:
            if (!Near(Arg(F, 0, true), 1))
                M.Scale(1, Arg(F, 0, true));
            break;
        case ttMatrix: {
            THtMatrixData X;
            X.Init(Arg(F, 0, true), Arg(F, 1, true), Arg(F, 2, true), Arg(F, 3, true), Arg(F, 4, false),
                   Arg(F, 5, false));
            if (!Legacy)
                X.Multiply(M);
            M = X;
            break;
        }
        default: break;
        }
    }
    M.UpdateFlags();
}

bool SvgMatrixCollapsed(const THtMatrixData& M)
{
    if (M.Flags == mfIdentity)
        return false;
    const float A = std::fabs(M.M11()) + std::fabs(M.M12());
    const float B = std::fabs(M.M21()) + std::fabs(M.M22());
    // NaN terms collapse the element as well.
    return !(A > 1e-4f) || !(B > 1e-4f);
}

void PaintSvgRoot(TSVGElement& Root, THtCanvas& Canvas, float CX, float CY)
{
    PaintContent(Root, Canvas, CX, CY, Clamp01(Root.BaseStyle()->Opacity()), 0);
}
