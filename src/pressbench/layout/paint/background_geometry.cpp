#include "pressbench/layout/paint/background_geometry.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_errors.h"

#include <algorithm>
#include <array>

namespace {

TElementStyle& StyleOf(TElement& Element)
{
    TElementStyle* S = Element.Style();
    if (!S || !Element.Document || !Element.Document->CanvasClass())
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    return *S;
}

std::unique_ptr<THtPath> NewWindingPath(TElement& Element)
{
    std::unique_ptr<THtPath> Path = Element.Document->CanvasClass()->PathClass()->Create();
    Path->SetFillModeWinding(true);
    return Path;
}

// The clockwise outline from the top edge with one arc per rounded corner
// (top-left, top-right, bottom-right, bottom-left), closed.
void ClockwiseOutline(THtPath& Path, const TRectF& R, const THtCornerRadii& C)
{
    Path.StartFigure();
    Path.MoveTo(R.Left + C[0].Rx, R.Top);
    Path.LineTo(R.Right - C[1].Rx, R.Top);
    if (C[1].Rx > 0 && C[1].Ry > 0)
        Path.AddArc(R.Right - 2 * C[1].Rx, R.Top, 2 * C[1].Rx, 2 * C[1].Ry, 270, 90, 1);
    Path.LineTo(R.Right, R.Bottom - C[2].Ry);
    if (C[2].Rx > 0 && C[2].Ry > 0)
        Path.AddArc(R.Right - 2 * C[2].Rx, R.Bottom - 2 * C[2].Ry, 2 * C[2].Rx, 2 * C[2].Ry, 0, 90, 1);
    Path.LineTo(R.Left + C[3].Rx, R.Bottom);
    if (C[3].Rx > 0 && C[3].Ry > 0)
        Path.AddArc(R.Left, R.Bottom - 2 * C[3].Ry, 2 * C[3].Rx, 2 * C[3].Ry, 90, 90, 1);
    Path.LineTo(R.Left, R.Top + C[0].Ry);
    if (C[0].Rx > 0 && C[0].Ry > 0)
        Path.AddArc(R.Left, R.Top, 2 * C[0].Rx, 2 * C[0].Ry, 180, 90, 1);
    Path.CloseFigure();
}

THtCornerRadii CornerLengths(TElementStyle& S)
{
    THtCornerRadii Radii;
    for (int Corner = 0; Corner < 4; ++Corner) {
        TMeasure X, Y;
        S.BorderCornerRadius(Corner, X, Y);
        Radii[std::size_t(Corner)] = {X.GetValue(), Y.GetValue()};
    }
    return Radii;
}

bool IsPlainBox(TElementStyle& S, float H)
{
    return S.BorderOneRadius(H, 0, 0);
}

}  // namespace

void CornerRadiiPath(THtPath& Path, const TRectF& R, const THtCornerRadii& Radii)
{
    ClockwiseOutline(Path, R, Radii);
}

std::unique_ptr<THtPath> RoundedBoxPath(TElement& Element, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    std::unique_ptr<THtPath> Path = NewWindingPath(Element);
    const float W = R.Right - R.Left, Ht = R.Bottom - R.Top;
    if (!(W > 0 && Ht > 0))
        return Path;
    const float H = std::min(W, Ht) / 2;
    if (IsPlainBox(S, H)) {
        Path->AddRectangle(R);
        return Path;
    }
    THtCornerRadii Pairs;
    if (S.BorderCornerRadii(Pairs, Ht, W)) {
        CornerRadiiPath(*Path, R, Pairs);
        return Path;
    }
    float RX, RY;
    S.MaxBorderRadiusXY(RX, RY);
    RX = std::min(RX, H);
    RY = std::min(RY, H);
    if (S.BorderOneRadius(H, RX, RY)) {
        Path->AddRoundRect(R, RX, RY);
        Path->CloseFigure();
        return Path;
    }
    THtCornerRadii Radii = CornerLengths(S);
    for (THtCornerRadius& C : Radii)
        C.Rx = C.Ry = std::min(C.Rx, H);
    ClockwiseOutline(*Path, R, Radii);
    return Path;
}

std::unique_ptr<THtPath> RoundedBoxPathXY(TElement& Element, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    std::unique_ptr<THtPath> Path = NewWindingPath(Element);
    const float W = R.Right - R.Left, Ht = R.Bottom - R.Top;
    if (!(W > 0 && Ht > 0))
        return Path;
    if (IsPlainBox(S, std::min(W, Ht) / 2)) {
        Path->AddRectangle(R);
        return Path;
    }
    THtCornerRadii Radii = CornerLengths(S);
    for (THtCornerRadius& C : Radii) {
        C.Rx = std::min(C.Rx, W);
        C.Ry = std::min(C.Ry, Ht);
    }
    const bool Shared = std::all_of(Radii.begin(), Radii.end(), [&](const THtCornerRadius& C) {
        return C.Rx == Radii[0].Rx && C.Ry == Radii[0].Ry;
    });
    if (Shared) {
        Path->AddRoundRect(R, std::min(Radii[0].Rx, W / 2), std::min(Radii[0].Ry, Ht / 2));
        Path->CloseFigure();
        return Path;
    }
    ClockwiseOutline(*Path, TRectF{R.Left, R.Top, R.Right - 1, R.Bottom - 1}, Radii);
    return Path;
}

bool DefiniteHeight(TElement& Element, float& H)
{
    H = 0;
    TElementStyle* S = Element.Style();
    if (!S || !S->PropertySet.test(cspHeight))
        return false;
    TMeasure M;
    S->Height(M);
    static constexpr std::array Absolute{muPX, muIN, muMM, muPt, muCM, muPC};
    if (M.GetAuto() || M.Calc || std::find(Absolute.begin(), Absolute.end(), M.FMUnit) == Absolute.end())
        return false;
    const float Value = M.GetValue();
    if (!(Value > 0))
        return false;
    H = std::min(Value, 1000000.0f);
    return true;
}

int PageBackgroundRect(TElement& Element, TRectF& R)
{
    R = TRectF();
    THtDocument* Doc = Element.Document;
    TElementStyle* S = Element.Style();
    if (!Doc || &Element != Doc || !S || !Doc->Paged || Doc->Page < 0 || S->Position() == epAbsolute
        || S->Position() == epFixed || S->HasTransform())
        return 0;
    const THtPageMargins& M = Doc->PageMargins;
    R = TRectF{0, 0, Doc->PageWidthPixels - float(M.Left) - float(M.Right),
               Doc->PageHeightPixels - float(M.Top) - float(M.Bottom)};
    const quint32 Color = S->BackgroundColor();
    if (R.Right < 1 || R.Bottom < 1 || Color == CSSNoColor || (Color >> 24) == 0 || Color == 0xFFFFFFFFu)
        return 0;
    return (Color >> 24) == 0xFF ? 1 : 2;
}

TRectF BackgroundOriginRect(TElement& Element, const THtDrawInfo& DI)
{
    TElementStyle& S = StyleOf(Element);
    TRectF R;
    switch (S.BackgroundOrigin()) {
    case boContentBox: R = Element.InnerRect(); break;
    case boBorderBox: R = Element.BorderRect(); break;
    default: R = Element.PaddingRect(); break;
    }
    return TRectF{R.Left + DI.CX, R.Top + DI.CY, R.Right + DI.CX, R.Bottom + DI.CY};
}

void FillBackgroundColor(TElement& Element, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    const quint32 Color = S.BackgroundColor();
    if (Color == CSSNoColor || (Color >> 24) == 0 || !Element.Document->Surface)
        return;
    THtBrush* Brush = S.CreateBGColorBrush(Color, S.CalculatedOpacity);
    THtCanvas& Surface = *Element.Document->Surface;
    Surface.SetSmoothingMode(false);
    Surface.FillRectangle(*Brush, R);
    Surface.SetSmoothingMode(true);
}
