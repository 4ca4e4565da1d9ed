/*
 * Turns SVG shape elements into geometry, paints that geometry and tests points against it.
 * Attributes land in the element's style or in radius fields, some by way of virtual CSS, and are
 * read back later to build OuterRect or, for paths, BasePath. DrawInline sets up clip or mask and
 * hands over to Paint, which gets a fill brush and a stroke pen from shared helpers and draws
 * fill, then stroke, then gradient stroke; lines go through Draw and have a stroke only. Hit tests
 * lean on the same state, so OuterRect has to be current before they run. Stroke width and opacity
 * come from values cached on the style, which must be filled beforehand.
 */
#include "pressbench/svg/svg_shapes.h"

#include "pressbench/svg/svg_clip_mask.h"
#include "pressbench/svg/svg_gradients.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_pattern_fill.h"
#include "pressbench/svg/svg_patterns.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/svg/svg_style.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Scales only the top byte, the alpha, and leaves the three colour bytes alone. The product is
// rounded, not truncated: 0x80FF0000 with a factor of 0.5 gives 128 * 0.5 = 64, so 0x40FF0000. A
// small factor can round a visible colour to alpha 0, which the callers treat as nothing to paint.
quint32 ScaleAlpha(quint32 Color, float Factor)
{
    const float A = float(Color >> 24) * Clamp01(Factor);
    return (quint32(std::lround(A)) << 24) | (Color & 0xFFFFFFu);
}

float MeasurePx(TMeasure M)
{
    return SvgMeasurePx(M);
}

// The point through the inverse of the element's own transform.
TPointF UntransformedPoint(const TElement* E, float X, float Y)
{
    TPointF P{X, Y};
    if (E->M.Flags != mfIdentity) {
        THtMatrixData Inv = E->M;
        // Inverse works on a copy, so the element's matrix stays as it is. When it reports failure
        // the point is returned unmapped.
        if (Inv.Inverse())
            P = Inv.TransformPoint(P);
    }
    return P;
}

bool InRect(const TRectF& R, float X, float Y)
{
    // Left and top edges belong to the rectangle, right and bottom do not. A rectangle with no
    // width or height, or one turned inside out by a negative Grown, therefore contains no point.
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

TRectF Grown(const TRectF& R, float D)
{
    return TRectF{R.Left - D, R.Top - D, R.Right + D, R.Bottom + D};
}

// The path class of the document's canvas; nil without one (recorded
// paths then).
THtPathClass DocumentPathClass(const TElement* E)
{
    const THtDocument* Doc = E->GetDocument();
    return Doc && Doc->CanvasClass() ? Doc->CanvasClass()->PathClass() : nullptr;
}

// Attributes of rx and ry; function expressions go to CSS as rx/ry.
void ParseRadiusAttribute(TSVGBaseElement& E, const QString& Param, const QString& Value, TSvgLengthAttr& Attr)
{
    Attr = ParseSvgLengthAttr(Value);
    if (Attr.IsFunction)
        E.AddVirtualCSS(Param + QStringLiteral(": ") + CloseOpenParens(Value));
}

// When exactly one axis is given the other takes its value.
void CompleteRadii(bool HasX, bool HasY, float& RX, float& RY)
{
    // With both or neither given, RX and RY stay as they came in.
    if (HasX && !HasY)
        RY = RX;
    else if (HasY && !HasX)
        RX = RY;
}

}  // namespace

// Runs clockwise from the end of the top left corner. Each arc covers 90 degrees of an ellipse of
// 2 * RX by 2 * RY tucked into its corner, with angle 0 pointing right and 90 down. For a
// rectangle (0, 0, 100, 50) with radii 10 and 5 the top edge goes from (10, 0) to (90, 0), and the
// first arc sits in the box at (80, 0) sized 20 by 10. Radii must not exceed half the sides, or
// the straight edges run backwards; ResolveRectRadii sees to that.
void RoundedRectPath(THtPath& Path, const TRectF& R, float RX, float RY)
{
    const float L = R.Left;
    const float T = R.Top;
    const float Rt = R.Right;
    const float B = R.Bottom;
    Path.MoveTo(L + RX, T);
    Path.LineTo(Rt - RX, T);
    Path.AddArc(Rt - 2 * RX, T, 2 * RX, 2 * RY, 270, 90, 1);
    Path.LineTo(Rt, B - RY);
    Path.AddArc(Rt - 2 * RX, B - 2 * RY, 2 * RX, 2 * RY, 0, 90, 1);
    Path.LineTo(L + RX, B);
    Path.AddArc(L, B - 2 * RY, 2 * RX, 2 * RY, 90, 90, 1);
    Path.LineTo(L, T + RY);
    Path.AddArc(L, T, 2 * RX, 2 * RY, 180, 90, 1);
    Path.CloseFigure();
}

// Starts at the rightmost point, which is angle 0 of the arc. The sweep stops 0.1 degree short of
// a full turn, so the arc's two ends stay distinct, and CloseFigure bridges the gap.
void EllipsePath(THtPath& Path, const TRectF& R)
{
    Path.MoveTo(R.Right, R.Top + (R.Bottom - R.Top) / 2);
    Path.AddArc(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, 0, 359.9f, 1);
    Path.CloseFigure();
}

// Fills FStrokeWidth and FStrokeOpacity. HasSvgStroke, ConfigureSvgPen and MakeSvgStrokePen read
// these as they stand and do not refresh them, so call this after a change to the stroke style and
// before using them.
void UpdateSvgStrokeCache(TSVGBaseElement* E)
{
    E->SvgStyle()->CacheStrokeValues();
}

bool HasSvgStroke(TSVGBaseElement* E)
{
    TSVGElementStyle* S = E->SvgStyle();
    if (SvgColorIsNone(S->Stroke) || S->FStrokeWidth == 0)
        return false;
    // Tests the alpha after rounding: an opaque stroke at opacity 0.001 gives 255 * 0.001 = 0.255,
    // which rounds to 0 and counts as no stroke. The style's own opacity is used here, whereas
    // MakeSvgStrokePen takes the opacity its caller passes.
    return (ScaleAlpha(S->Stroke, S->FStrokeOpacity * std::min(1.0f, S->Opacity())) >> 24) != 0;
}

// Alpha plays no part, so a fully transparent fill colour still makes the interior of a shape
// respond to hit tests. A paint reference counts as a fill without being looked up.
bool HasSvgFill(TSVGBaseElement* E)
{
    TSVGElementStyle* S = E->SvgStyle();
    return !S->FillUrl.isEmpty() || !SvgColorIsNone(S->Fill);
}

THtBrush* MakeSvgFillBrush(TSVGBaseElement* E, THtCanvas& Canvas, const TRectF& R, float Opacity)
{
    TSVGElementStyle* S = E->SvgStyle();
    // A paint reference wins over the fill colour, even when no brush comes back for it. Callers
    // use that null together with a non-empty FillUrl as the cue to paint pattern content
    // themselves.
    if (!S->FillUrl.isEmpty())
        return SvgPaintServerBrush(Canvas, E, R, S->FillOpacity());
    if (SvgColorIsNone(S->Fill))
        return nullptr;
    const quint32 Color = ScaleAlpha(S->Fill, S->FillOpacity() * Clamp01(Opacity));
    // Comparing with 0xFFFFFF asks whether the alpha byte is non-zero. An opaque fill with fill
    // opacity 0.5 and Opacity 0.5 has alpha 255 * 0.25 = 63.75, rounded to 64, and gets a brush.
    return Color > 0xFFFFFFu ? &Canvas.GetBrush(Color) : nullptr;
}

void ConfigureSvgPen(const TSVGElementStyle& S, THtPen& Pen)
{
    Pen.SetSvgStroke(true);
    Pen.SetLineJoin(S.StrokeLineJoin);
    Pen.SetLineCap(S.StrokeLineCap);
    Pen.SetWidth(S.FStrokeWidth);
    // The style is const here; the offset is measured on a local copy.
    TMeasure Offset = S.StrokeDashOffset;
    Pen.SetDashOffset(SvgMeasurePx(Offset));
    if (S.StrokeDashArray && !S.StrokeDashArray->empty())
        Pen.SetDashes(*S.StrokeDashArray);
}

THtPen* MakeSvgStrokePen(TSVGBaseElement* E, THtCanvas& Canvas, float Opacity)
{
    TSVGElementStyle* S = E->SvgStyle();
    if (SvgColorIsNone(S->Stroke))
        return nullptr;
    const quint32 Color = ScaleAlpha(S->Stroke, S->FStrokeOpacity * Clamp01(Opacity));
    if ((Color >> 24) == 0)
        return nullptr;
    // The width of 1 is only a starting value, since ConfigureSvgPen sets the cached stroke width
    // right after. A cached width of 0 is not rejected here, so a caller that cares has to check
    // Pen->Width().
    THtPen& Pen = Canvas.GetPen(Color, 1);
    ConfigureSvgPen(*S, Pen);
    return &Pen;
}

// --- rect

void TSVGRectElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Param, Value);
    if (Param == u"rx") {
        ParseRadiusAttribute(*this, Param, Value, RxAttr);
        // The radius is kept in two forms: RxAttr goes through ResolveSvgRadius for normal
        // drawing, while RxNumber serves only AddToPath with bounding box units.
        RxNumber = SvgPlainNumber(Value);
    } else if (Param == u"ry") {
        ParseRadiusAttribute(*this, Param, Value, RyAttr);
        RyNumber = SvgPlainNumber(Value);
    }
}

TRectF TSVGRectElement::Geometry()
{
    TSVGElementStyle* S = SvgStyle();
    TMeasure W;
    TMeasure H;
    S->Width(W);
    S->Height(H);
    const float X = MeasurePx(S->X);
    const float Y = MeasurePx(S->Y);
    // Each far edge is summed in double and passed through SvgSafeLength before it becomes a
    // float.
    return TRectF{X, Y, SvgSafeLength(double(X) + MeasurePx(W)), SvgSafeLength(double(Y) + MeasurePx(H))};
}

// The order matters: a missing radius is copied first and both are limited to half the sides
// afterwards. With only rx = 15 on a 100 by 20 rectangle, RY becomes 15 and is then cut to 10;
// limiting first would let the copied 15 through. The callers start both radii at 0.
void TSVGRectElement::ResolveRectRadii(const TRectF& R, float& RX, float& RY)
{
    const bool HasX = ResolveSvgRadius(this, RxAttr, 0, RX);
    const bool HasY = ResolveSvgRadius(this, RyAttr, 1, RY);
    CompleteRadii(HasX, HasY, RX, RY);
    RX = std::min(RX, (R.Right - R.Left) / 2);
    RY = std::min(RY, (R.Bottom - R.Top) / 2);
}

void TSVGRectElement::AddToPath(THtPath& Path, int /*Depth*/)
{
    const TRectF R = Geometry();
    // These radii skip ResolveRectRadii, so neither copying to the other axis nor the limit of
    // half a side applies to them.
    if (ClipUnitsBoundingBox) {  // raw numbers, unscaled
        if (std::fabs(RxNumber) <= 1e-4f && std::fabs(RyNumber) <= 1e-4f)
            Path.AddRectangle(R);
        else
            Path.AddRoundRect(R, RxNumber, RyNumber);
        return;
    }
    float RX = 0;
    float RY = 0;
    ResolveRectRadii(R, RX, RY);
    // Corners are round only if both radii are positive; a zero on either axis gives square
    // corners.
    if (RX > 0 && RY > 0)
        Path.AddRoundRect(R, RX, RY);
    else
        Path.AddRectangle(R);
}

void TSVGRectElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    THtCanvas* Surface = SvgSurface(this);
    if (!Surface)
        return;
    // Saved has to stay alive until Paint is done, because the clip and mask are set up through
    // it.
    TSvgSavedStates Saved(Surface);
    ApplySvgClipAndMask(this, Saved);
    Paint(*Surface, Style()->CalculatedOpacity, Flow, &DI);
}

void TSVGRectElement::Paint(THtCanvas& Canvas, float Opacity, TFlow* Flow, const THtDrawInfo* DI)
{
    // Rebuilt from the style at each paint, so a drag offset is added to fresh geometry and does
    // not pile up. ContainsPoint reads this field, which means hits follow the rectangle as last
    // painted, dragged position included.
    OuterRect = Geometry();
    if (Flags.Has(efDragMoved) && Document) {
        // Drag distances are divided by the canvas scale to get shape units: a drag of 30 at scale
        // 2 moves the rectangle by 15. A scale that is not positive counts as 1, which also avoids
        // a division by zero.
        const float Scale = Canvas.CurrentScale() > 0 ? Canvas.CurrentScale() : 1;
        const float DX = float(Document->DragX) / Scale;
        const float DY = float(Document->DragY) / Scale;
        OuterRect = TRectF{OuterRect.Left + DX, OuterRect.Top + DY, OuterRect.Right + DX, OuterRect.Bottom + DY};
    }
    const TRectF& R = OuterRect;
    THtBrush* Brush = MakeSvgFillBrush(this, Canvas, R, Opacity);
    THtPen* Pen = MakeSvgStrokePen(this, Canvas, Opacity);
    // The stroke outline is R grown by half the pen width: (10, 10, 50, 30) with a pen of 4 is
    // drawn as (8, 8, 52, 32). The fill keeps to R itself.
    const float Half = Pen ? Pen->Width() * 0.5f : 0;
    float RX = 0;
    float RY = 0;
    ResolveRectRadii(R, RX, RY);
    const bool Rounded = RX > 0 && RY > 0;
    std::unique_ptr<THtPath> Outline;
    // The outline is needed only to confine an image or pattern fill to round corners. Square
    // corners leave it null, and R alone describes the area.
    if (Rounded && (Brush || (DI && !SvgStyle()->FillUrl.isEmpty()))) {
        Outline = Canvas.ClassType()->PathClass()->Create();
        RoundedRectPath(*Outline, R, RX, RY);
    }
    // Painted ahead of the stroke so that the stroke lies on top. Without DI, as when Paint is
    // called for a canvas alone, pattern content is left out.
    if (!Brush && DI && !SvgStyle()->FillUrl.isEmpty())
        PaintSvgPattern(this, Flow, *DI, Outline.get());
    const bool Stroke = Pen && !FillMatchesOpaqueStroke(Brush, *Pen);
    if (Rounded) {
        // FillWithImageBrush returns true when it has dealt with the fill; the plain fill below is
        // for the other brushes.
        if (Brush && !FillWithImageBrush(this, Canvas, *Brush, Outline.get()))
            Canvas.FillRoundRect(*Brush, R, RX, RY);
        if (Stroke)
            Canvas.RoundRect(*Pen, Grown(R, Half), RX, RY);
    } else {
        if (Brush && !FillWithImageBrush(this, Canvas, *Brush, nullptr))
            Canvas.FillRectangle(*Brush, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        if (Stroke) {
            const TRectF G = Grown(R, Half);
            Canvas.DrawRectangle(*Pen, G.Left, G.Top, G.Right - G.Left, G.Bottom - G.Top);
        }
    }
    StrokeSvgWithGradient(Canvas, this, R, nullptr);
}

bool TSVGRectElement::ContainsPoint(bool /*SelfOnly*/, bool Outside, float X, float Y)
{
    if (Outside || BaseStyle()->Display() == dsNone)
        return false;
    const TSVGElementStyle* S = SvgStyle();
    const float W = HasSvgStroke(this) ? S->FStrokeWidth : 0;
    const TRectF R = Grown(OuterRect, W / 2);
    const TPointF P = UntransformedPoint(this, X, Y);
    if (!InRect(R, P.X, P.Y))
        return false;
    if (HasSvgFill(this))
        return true;
    // Without a fill only the stroke band counts. For a side from 10 to 50 and a stroke of 4, R
    // spans 8 to 52 and the hole 12 to 48. If the stroke is wider than the rectangle the hole
    // turns inside out, InRect is false for it, and the whole area is hit.
    return W > 0 && !InRect(Grown(R, -W), P.X, P.Y);
}

// --- ellipse and circle

void TSVGEllipseElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Param, Value);
    // The style's X and Y hold the centre for ellipses and circles, not the top left corner as for
    // rectangles.
    TSVGElementStyle* S = SvgStyle();
    if (Param == u"cx")
        S->X.Parse(Value);
    else if (Param == u"cy")
        S->Y.Parse(Value);
    else if (Param == u"rx" || Param == u"ry") {
        TSvgLengthAttr& Attr = Param == u"rx" ? RxAttr : RyAttr;
        // A circle keeps its radii in CSS width and height, so rx and ry are sent there; its
        // ResolveEllipseRadii is empty and does not look at RxAttr or RyAttr.
        if (dynamic_cast<TSVGCircleElement*>(this)) {
            Attr = ParseSvgLengthAttr(Value);
            AddVirtualCSS2(Param == u"rx" ? QStringLiteral("width") : QStringLiteral("height"), Value);
        } else
            ParseRadiusAttribute(*this, Param, Value, Attr);
    }
}

// The radius is stored in width and height as it is, not doubled, because CalcBoxes reads those
// two as radii. With r = 20 both radii become 20 and the box is 40 wide.
void TSVGCircleElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TSVGEllipseElement::ParseAttribute(Param, Value);
    if (Param == u"r") {
        AddVirtualCSS2(QStringLiteral("width"), Value);
        AddVirtualCSS2(QStringLiteral("height"), Value);
    }
}

void TSVGEllipseElement::ResolveEllipseRadii(float& RX, float& RY)
{
    // Discards the width and height that CalcBoxes put in, so a plain ellipse takes its radii from
    // rx and ry alone. The circle's empty override is what lets those values survive.
    RX = RY = 0;
    const bool HasX = ResolveSvgRadius(this, RxAttr, 0, RX);
    const bool HasY = ResolveSvgRadius(this, RyAttr, 1, RY);
    CompleteRadii(HasX, HasY, RX, RY);
}

void TSVGEllipseElement::CalcBoxes(TFlow* Flow)
{
    TSVGElementStyle* S = SvgStyle();
    TMeasure W;
    TMeasure H;
    S->Width(W);
    S->Height(H);
    RadiusXPx = MeasurePx(W);
    RadiusYPx = MeasurePx(H);
    ResolveEllipseRadii(RadiusXPx, RadiusYPx);
    const float CX = MeasurePx(S->X);
    const float CY = MeasurePx(S->Y);
    // The inner size is rounded to whole pixels while OuterRect keeps the fraction: a radius of
    // 10.3 gives an inner width of 21 but a box 20.6 wide.
    FInnerWidth = float(std::lround(IntRange(2.0 * RadiusXPx)));
    FInnerHeight = float(std::lround(IntRange(2.0 * RadiusYPx)));
    OuterRect = TRectF{CX - RadiusXPx, CY - RadiusYPx, CX + RadiusXPx, CY + RadiusYPx};
    // Only a call with a flow counts as layout. After CalcBoxes(nullptr) the flag is false, so
    // BoxForUse, AddToPath and DrawInline compute the box anew each time until a real layout has
    // run.
    LaidOut = Flow != nullptr;
}

void TSVGEllipseElement::BoxForUse()
{
    if (!LaidOut && IsSvgRenderable(this))
        CalcBoxes(nullptr);
}

void TSVGEllipseElement::AddToPath(THtPath& Path, int /*Depth*/)
{
    if (!LaidOut)
        CalcBoxes(nullptr);
    if (ClipUnitsBoundingBox) {
        TSVGElementStyle* S = SvgStyle();
        const float CX = SvgMeasurePx(S->X), CY = SvgMeasurePx(S->Y);
        Path.AddEllipse(CX - RadiusXPx, CY - RadiusYPx, 2 * RadiusXPx, 2 * RadiusYPx);
        return;
    }
    const TRectF& R = OuterRect;
    // EllipsePath is kept for positive radii; otherwise a zero-sized ellipse at the centre goes
    // into the path.
    if (RadiusXPx > 0 && RadiusYPx > 0)
        EllipsePath(Path, R);
    else
        Path.AddEllipse((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, 0, 0);
}

void TSVGEllipseElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    THtCanvas* Surface = SvgSurface(this);
    if (!Surface)
        return;
    // Must come before the visibility check, which would otherwise judge an OuterRect that was
    // never computed.
    if (!LaidOut)
        CalcBoxes(nullptr);
    if (!Surface->DocumentRectInView(OuterRect))
        return;
    TSvgSavedStates Saved(Surface);
    ApplySvgClipAndMask(this, Saved, false);
    Paint(*Surface, Style()->CalculatedOpacity, Flow, &DI);
}

void TSVGEllipseElement::Paint(THtCanvas& Canvas, float Opacity, TFlow* Flow, const THtDrawInfo* DI)
{
    // Unlike the rectangle, this does not recompute the box. Whoever calls Paint directly has to
    // run CalcBoxes or BoxForUse first.
    const TRectF& R = OuterRect;
    const float W = R.Right - R.Left;
    const float H = R.Bottom - R.Top;
    THtBrush* Brush = MakeSvgFillBrush(this, Canvas, R, Opacity);
    std::unique_ptr<THtPath> Outline;
    if (Brush || (DI && !SvgStyle()->FillUrl.isEmpty())) {
        Outline = Canvas.ClassType()->PathClass()->Create();
        EllipsePath(*Outline, R);
    }
    if (Brush && !FillWithImageBrush(this, Canvas, *Brush, Outline.get()))
        Canvas.FillEllipse(*Brush, R.Left, R.Top, W, H);
    if (!Brush && DI && !SvgStyle()->FillUrl.isEmpty())
        PaintSvgPattern(this, Flow, *DI, Outline.get());
    if (THtPen* Pen = MakeSvgStrokePen(this, Canvas, Opacity)) {
        const TSVGElementStyle* S = SvgStyle();
        // Dashes follow an arc that starts at angle 0, the rightmost point, and stops just short
        // of a full turn. That gives the dash pattern a definite starting place.
        if (S->StrokeDashArray && !S->StrokeDashArray->empty())
            Canvas.DrawArc(*Pen, R.Left, R.Top, W, H, 0, 359.9999f);
        else
            Canvas.DrawEllipse(*Pen, R.Left, R.Top, W, H);
    }
    StrokeSvgWithGradient(Canvas, this, R, nullptr);
}

bool TSVGEllipseElement::ContainsPoint(bool /*SelfOnly*/, bool Outside, float X, float Y)
{
    if (Outside || BaseStyle()->Display() == dsNone)
        return false;
    // Mapped like rectangles and paths, so that a transformed circle is hit
    // where it is painted.
    const TPointF P = UntransformedPoint(this, X, Y);
    X = P.X;
    Y = P.Y;
    const TSVGElementStyle* S = SvgStyle();
    const bool Stroke = HasSvgStroke(this);
    const float Half = Stroke ? S->FStrokeWidth / 2 : 0;
    const bool InBox = InRect(Grown(OuterRect, Half), X, Y);
    // Outside the stroked box the answer is no. With a radius of practically zero the box itself
    // decides, since the ellipse equation below would divide by almost nothing.
    if (!InBox || RadiusXPx <= 1e-5f || RadiusYPx <= 1e-5f)
        return InBox;
    const double CX = (double(OuterRect.Left) + OuterRect.Right) / 2;
    const double CY = (double(OuterRect.Top) + OuterRect.Bottom) / 2;
    // Q is at most 1 for points inside the ellipse whose radii are grown by A and B. For radii of
    // 10 and a stroke of 4 without fill, the outer test uses 12 and the inner one 8. A point 9
    // from the centre gives 0.56 and 1.27 and hits the ring; one 7 away gives 0.77 on the inner
    // test and misses.
    auto Q = [&](double A, double B) {
        const double DX = (X - CX) / (RadiusXPx + A);
        const double DY = (Y - CY) / (RadiusYPx + B);
        return DX * DX + DY * DY;
    };
    const bool Fill = HasSvgFill(this);
    if (Fill)
        return Q(Half, Half) <= 1;
    if (!Stroke)
        return InBox;
    if (Q(Half, Half) > 1)
        return false;
    // A stroke this wide reaches the centre, so there is no hole. Leaving here also keeps the
    // radii in the inner test from being zero or negative.
    if (RadiusXPx <= Half + 1e-5f || RadiusYPx <= Half + 1e-5f)
        return true;
    return Q(-Half, -Half) > 1;
}

// --- line

void TSVGLineElement::ParseAttribute(const QString& Param, const QString& Value)
{
    // The first point goes straight to the style's X and Y. The second travels as the CSS
    // properties right and bottom, and EndPoints reads it back from there, so the two methods must
    // agree on these names.
    TSVGBaseElement::ParseAttribute(Param, Value);
    TSVGElementStyle* S = SvgStyle();
    if (Param == u"x1")
        S->X.Parse(Value);
    else if (Param == u"y1")
        S->Y.Parse(Value);
    else if (Param == u"x2")
        AddVirtualCSS2(QStringLiteral("right"), Value);
    else if (Param == u"y2")
        AddVirtualCSS2(QStringLiteral("bottom"), Value);
}

void TSVGLineElement::EndPoints(TPointF& P1, TPointF& P2)
{
    TSVGElementStyle* S = SvgStyle();
    P1 = TPointF{MeasurePx(S->X), MeasurePx(S->Y)};
    TMeasure R;
    TMeasure B;
    // Right and bottom serve here as the plain coordinates of the second point, not as distances
    // from the container's far edges. The container's inner size is passed along for the lookup,
    // or null if there is no container.
    S->GetMeasure(cspRight, R, true, false, Container ? Container->InnerWidthRef() : nullptr);
    S->GetMeasure(cspBottom, B, true, false, Container ? &Container->FInnerHeight : nullptr);
    P2 = TPointF{SvgMeasurePx(R), SvgMeasurePx(B)};
}

void TSVGLineElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    TSVGBaseElement::Draw(Flow, DI);
    // Set before the early returns, so a line that is hidden or has no surface is still marked as
    // drawn.
    Flags.Include(efDrawn);
    Flags.Include(efCompletelyDrawn);
    THtCanvas* Surface = SvgSurface(this);
    TElementStyle* S = Style();
    if (!Surface || !S || SvgHiddenByVisibility(this))
        return;
    const bool Transformed = S->HasTransform();
    if (Transformed && !ApplyTransform(DI.CX, DI.CY))
        return;
    // Created only after ApplyTransform has succeeded, so a failed one is not followed by
    // RestoreTransform. From here on the transform is undone however the function ends.
    const auto Done = qScopeGuard([&] {
        if (Transformed)
            RestoreTransform();
    });
    // Has to run before CalculatedOpacity is read for Paint.
    UpdateSvgOpacity(*this);
    Paint(*Surface, S->CalculatedOpacity);
}

void TSVGLineElement::Paint(THtCanvas& Canvas, float Opacity)
{
    TPointF A;
    TPointF B;
    EndPoints(A, B);
    if (THtPen* Pen = MakeSvgStrokePen(this, Canvas, Opacity))
        Canvas.DrawLine(*Pen, A.X, A.Y, B.X, B.Y);
    if (SvgStyle()->StrokeUrl.isEmpty())
        return;
    std::unique_ptr<THtPath> Segment = Canvas.ClassType()->PathClass()->Create();
    Segment->MoveTo(A.X, A.Y);
    Segment->LineTo(B.X, B.Y);
    // The end points may come in either order, hence min and max: a line from (50, 10) to (10, 10)
    // spans (10, 10, 50, 10). For horizontal and vertical lines the span has no height or width,
    // so the segment is passed as well.
    const TRectF Span{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    StrokeSvgWithGradient(Canvas, this, Span, Segment.get());
}

bool TSVGLineElement::ContainsPoint(bool /*SelfOnly*/, bool Outside, float X, float Y)
{
    if (Outside || BaseStyle()->Display() == dsNone)
        return false;
    // A thin or unstroked line is tested with a tolerance of 4, so that a hairline can still be
    // picked.
    const float Tolerance = std::max(HasSvgStroke(this) ? SvgStyle()->FStrokeWidth : 0.0f, 4.0f);
    TPointF A;
    TPointF B;
    EndPoints(A, B);
    return SvgLineHitTest(Tolerance, TPointF{X, Y}, A, B);
}

// --- path, polyline and polygon

void TSVGPathElement::ParsePath(const QString& APath)
{
    // A class that is already set is kept. EnsurePathFor relies on this to choose the class before
    // it rebuilds.
    if (!PathClass)
        PathClass = DocumentPathClass(this);
    if (PathClass)
        BasePath = PathClass->Create();
    else
        BasePath = std::make_unique<THtCustomPath>();
    const TSVGElementStyle* S = SvgStyle();
    BasePath->SetFillModeWinding(S->FillRule == frNonZero);
    BasePath->SetEvenOdd(S->FillRule == frEvenOdd);
    BasePath->Parse(APath);
    // Culling, painting and hit tests use these bounds, so any change of path data has to go
    // through here.
    BasePath->GetBounds(OuterRect, nullptr);
    BuiltFillRule = S->FillRule;
}

void TSVGPathElement::BuildPath()
{
    ParsePath(GetAttribute(u"d"));
    // Only a recorded THtCustomPath can tell whether it is a rectangle. With other path classes
    // PathIsRect is false and FillSvgPath takes the general path fill.
    const auto* Recorded = dynamic_cast<const THtCustomPath*>(BasePath.get());
    PathIsRect = Recorded && Recorded->IsRect();
}

void TSVGPathElement::EnsurePath()
{
    // Accepts an existing path of whatever class, which is enough for clipping, statistics and hit
    // tests. BasePath can still be null afterwards, since a polyline with empty points builds
    // nothing.
    if (!BasePath)
        BuildPath();
}

void TSVGPathElement::EnsurePathFor(const THtCanvas& Canvas)
{
    const THtPathClass Wanted = Canvas.ClassType()->PathClass();
    if (BasePath && PathClass == Wanted)
        return;
    // Must be set before BuildPath, because ParsePath looks up the document's class only while
    // this is null.
    PathClass = Wanted;
    BuildPath();
}

void TSVGPathElement::AddToPath(THtPath& Path, int /*Depth*/)
{
    EnsurePath();
    if (BasePath)
        Path.AddPath(*BasePath);
}

void TSVGPathElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    THtCanvas* Surface = SvgSurface(this);
    if (!Surface)
        return;
    // Comes before culling because parsing the path is what sets OuterRect.
    EnsurePathFor(*Surface);
    if (!BasePath || !Surface->DocumentRectInView(OuterRect))
        return;
    TSvgSavedStates Saved(Surface);
    ApplySvgClipAndMask(this, Saved);
    Paint(*Surface, Style()->CalculatedOpacity, Flow, &DI);
}

void TSVGPathElement::Paint(THtCanvas& Canvas, float Opacity, TFlow* Flow, const THtDrawInfo* DI)
{
    // Needed again although DrawInline has done it, since Paint can be called directly with a
    // canvas of another path class. When the class already fits, this returns at once.
    EnsurePathFor(Canvas);
    if (!BasePath)
        return;
    const TSVGElementStyle* S = SvgStyle();
    const bool Crisp = S->ShapeRendering == srCrispEdges;
    Canvas.SetSmoothingMode(!Crisp);
    // Puts smoothing back on at every exit, so crisp edges do not carry over to what is painted
    // next.
    const auto Smooth = qScopeGuard([&] {
        if (Crisp)
            Canvas.SetSmoothingMode(true);
    });
    THtBrush* Brush = MakeSvgFillBrush(this, Canvas, OuterRect, Opacity);
    // The fill rule is applied again at each paint, so a changed rule takes effect without parsing
    // the path anew.
    BasePath->SetFillModeWinding(S->FillRule != frEvenOdd);
    BasePath->SetEvenOdd(S->FillRule == frEvenOdd);
    // With no brush, pattern content is tried instead, except for an even-odd path with more than
    // one move-to, which gets none.
    if (Brush)
        FillSvgPath(Canvas, *Brush);
    else if (DI && !S->FillUrl.isEmpty() && !(S->FillRule == frEvenOdd && CountSvgMoveTos(GetAttribute(u"d")) > 1))
        PaintSvgPattern(this, Flow, *DI, BasePath.get());
    if (THtPen* Pen = MakeSvgStrokePen(this, Canvas, Opacity)) {
        // A path without area shows its outline even in the fill's colour.
        if (Pen->Width() > 0 && FillMatchesOpaqueStroke(Brush, *Pen) && SvgPathIsFlat(BasePath.get()))
            Brush = nullptr;
        // Brush may just have been cleared, so the comparison is made again. The fill is already
        // on the canvas; clearing the pointer only affects this decision.
        if (!FillMatchesOpaqueStroke(Brush, *Pen))
            Canvas.DrawPath(*Pen, *BasePath);
    }
    StrokeSvgWithGradient(Canvas, this, OuterRect, BasePath.get());
}

void TSVGPathElement::FillSvgPath(THtCanvas& Canvas, THtBrush& Brush)
{
    Brush.FillRect = OuterRect;
    if (Brush.Kind == hbImage && Brush.Image && !SvgPatternImageDisabled()) {
        // An image that cannot be drawn leaves the path unfilled, with no fallback to a plain
        // fill.
        if (!SvgImageDrawable(*Brush.Image, GetDocument()))
            return;
        Canvas.SaveState();
        const auto Restore = qScopeGuard([&] { Canvas.RestoreState(); });
        // The clip is what confines the tiles, or the single image drawn into OuterRect when
        // tiling reports false, to the shape. It has to lie between SaveState and the restore, or
        // it would also cut off the stroke that follows.
        Canvas.IntersectClip(*BasePath);
        if (!PaintSvgImagePattern(this, Canvas, *Brush.Image))
            Canvas.DrawImage(*Brush.Image, OuterRect, Style() ? Style()->CalculatedOpacity : 1);
        return;
    }
    if (PathIsRect)
        Canvas.FillRectangle(Brush, OuterRect.Left, OuterRect.Top, OuterRect.Right - OuterRect.Left,
                             OuterRect.Bottom - OuterRect.Top);
    else
        Canvas.FillPath(Brush, *BasePath);
}

bool TSVGPathElement::ContainsPoint(bool /*SelfOnly*/, bool Outside, float X, float Y)
{
    if (Outside || BaseStyle()->Display() == dsNone)
        return false;
    const TPointF P = UntransformedPoint(this, X, Y);
    EnsurePath();
    if (!BasePath || !InRect(OuterRect, P.X, P.Y))
        return false;
    // At least 2, so that thin outlines can be picked. It matters only for the outline test of
    // unfilled paths.
    const float Tolerance = std::max(HasSvgStroke(this) ? SvgStyle()->FStrokeWidth : 0.0f, 2.0f);
    const THtDocument* Doc = GetDocument();
    // Without a canvas class there is nobody to ask about native paths. A recorded path answers
    // for itself, whether or not the element has a fill; any other kind is never hit.
    if (!Doc || !Doc->CanvasClass()) {
        const auto* Recorded = dynamic_cast<const THtCustomPath*>(BasePath.get());
        return Recorded && Recorded->ContainsPoint(P.X, P.Y);
    }
    return HasSvgFill(this) ? Doc->CanvasClass()->PointInPath(P.X, P.Y, *BasePath)
                            : Doc->CanvasClass()->PointOnPath(P.X, P.Y, *BasePath, Tolerance);
}

void TSVGPathElement::GetStats(TSVGStats& Stats, int /*Depth*/)
{
    ++Stats.Primitives;
    // Elements with any other tag, polylines included, are counted as polygons.
    if (Tag() == u"path")
        ++Stats.Paths;
    else
        ++Stats.Polygons;
    EnsurePath();
    const auto* Recorded = dynamic_cast<const THtCustomPath*>(BasePath.get());
    if (!Recorded)
        return;
    // A record without points, such as a closing one, still counts as 1. Points are added only for
    // recorded paths.
    for (int I = 0; I < Recorded->Count(); ++I)
        Stats.Points += std::max<qint32>(1, qint32(Recorded->GetRec(I).Points.size()));
}

void TSVGPolyLineElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TSVGPathElement::ParseAttribute(Param, Value);
    // Rebuilds at once, so a later change of points replaces the earlier path. BuildPath reads the
    // attribute through GetAttribute, not from Value, hence the base call first.
    if (Param == u"points")
        BuildPath();
}

void TSVGPolyLineElement::BuildPath()
{
    const QString Points = GetAttribute(u"points");
    if (Points.isEmpty())
        return;
    // The points become path data: "0,0 10,0 10,10" turns into "M0,0 10,0 10,10", where pairs
    // after the first are implicit line-tos. A polygon gets a final z to close it; a polyline
    // stays open.
    ParsePath(Tag() == u"polygon" ? u'M' + Points + u'z' : u'M' + Points);
}
