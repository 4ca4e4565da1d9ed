/*
 * Turns an element's CSS gradient into a flat list of colours and positions, then samples it in
 * software or paints it through canvas brushes. BuildGradStops comes first: the samplers and brush
 * makers read its THtGradStops and do not go back to the style. When sampling, TGradientPositioner
 * maps a box point to a position t, GradientColorAt maps t to a colour, and TColorSums averages
 * the colours. The radial brush made here has one radius, so an ellipse is painted as a circle
 * under a vertically scaled canvas matrix.
 */
#include "pressbench/layout/paint/gradient_raster.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/measure_base_guard.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Sqrt2 = 1.4142135623730951;
constexpr double DegToRad = M_PI / 180;

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double Value)
{
    return int(std::nearbyint(IntRange(Value)));
}

// The gradient position t of a box point measured from its top-left.
class TGradientPositioner
{
public:
    // Keeps a reference to Stops, so the stops must outlive the positioner.
    TGradientPositioner(const THtGradStops& Stops, double W, double H)
        : FStops(Stops), FElliptic(IsEllipticGradient(Stops)), FW(W), FH(H)
    {
        const double A = double(Stops.Angle) * DegToRad;
        FSin = std::sin(A);
        FCos = std::cos(A);
        // Length of the gradient line, chosen so that t runs from 0 to 1 between opposite corners:
        // W at 90 degrees, H at 0, and about 141.4 at 45 degrees in a 100 x 100 box.
        FL = std::fabs(W * FSin) + std::fabs(H * FCos);
    }

    float At(double X, double Y) const
    {
        if (FStops.Radial) {
            const double DX = X - FStops.CX;
            double DY = Y - FStops.CY;
            // Scaling the vertical distance turns the ellipse into a circle of the horizontal
            // radius. With radii 100 and 50, a point 25 below the centre gets DY = 50 and so t =
            // 0.5.
            if (FElliptic)
                DY = DY * FStops.Radius / FStops.RadiusY;
            else if (FStops.Radius <= 0)
                return 0;
            return float(std::sqrt(DX * DX + DY * DY) / FStops.Radius);
        }
        // A box without extent along the line has no direction to measure, so it takes the middle
        // of the gradient instead of dividing by zero.
        if (FL <= 0)
            return 0.5f;
        // The point is projected on the direction from the box centre. The cosine term is
        // subtracted because Y grows downwards: at angle 0 the top edge gives 1 and the bottom
        // edge 0.
        return float((FSin * (X - FW / 2) - FCos * (Y - FH / 2)) / FL + 0.5);
    }

private:
    const THtGradStops& FStops;
    bool FElliptic;
    double FW, FH, FSin, FCos, FL;
};

// Alpha-weighted sums of sampled colours.
struct TColorSums
{
    double A = 0, R = 0, G = 0, B = 0;

    void Add(quint32 C)
    {
        // Weighting by alpha keeps transparent samples from tinting the mean with their hidden
        // colour.
        const double Alpha = C >> 24;
        A += Alpha;
        R += ((C >> 16) & 0xFF) * Alpha;
        G += ((C >> 8) & 0xFF) * Alpha;
        B += (C & 0xFF) * Alpha;
    }
    // 0 below half an alpha step; Count is the number of samples.
    quint32 Mean(double Count) const
    {
        if (A < 0.5)
            return 0;
        const auto Byte = [](double V) { return quint32(std::min(255, RoundEven(V))); };
        // Alpha is averaged over the samples but the colours over the alpha sum. One opaque red
        // and one transparent sample give alpha 127.5, rounded to 128, with red still at 255.
        return Byte(A / Count) << 24 | Byte(R / A) << 16 | Byte(G / A) << 8 | Byte(B / A);
    }
};

// Throws instead of returning null, so callers may use the reference unchecked.
TElementStyle& StyleOf(TElement& Element)
{
    TElementStyle* S = Element.Style();
    if (!S)
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    return *S;
}

THtCanvas& SurfaceOf(TElement& Element)
{
    if (!Element.Document || !Element.Document->Surface)
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    return *Element.Document->Surface;
}

std::unique_ptr<THtPath> RectPath(TElement& Element, const TRectF& R)
{
    std::unique_ptr<THtPath> Path = CanvasClassOf(Element)->PathClass()->Create();
    Path->SetFillModeWinding(true);
    Path->AddRectangle(R);
    return Path;
}

// Uses only Stops.Radius; an elliptical gradient comes out circular unless the caller scales the
// canvas. CX and CY are in canvas coordinates, not relative to the box.
std::unique_ptr<THtBrush> CircularBrush(TElement& Element, float OffsetX, float OffsetY, float CX, float CY,
                                        const THtGradStops& Stops, const TRectF& FillRect)
{
    std::unique_ptr<THtBrush> Brush = CanvasClassOf(Element)->BrushClass()->Create();
    Brush->CreateRadialGradient(OffsetX, OffsetY, CX, CY, CX, CY, Stops.Radius, THtMatrixData());
    Brush->FillRect = FillRect;
    Brush->SetGradientColors(Stops.Pos, Stops.Colors);
    return Brush;
}

}  // namespace

// Explicit radii (5) are read from the style; the other keywords derive them from the centre's
// distances to the sides: 1 the nearest sides, 3 the farthest sides, 2 the nearest corner,
// anything else the farthest corner.
void RadialEndingShape(TElement& Element, float& RX, float& RY, float W, float H, float CX, float CY)
{
    TGradient& G = StyleOf(Element).Background()->Gradient;
    // Absolute values keep the distances usable for a centre outside the box: CX = -20 in a width
    // of 100 gives 20 and 120.
    const float DL = std::fabs(CX), DR = std::fabs(W - CX), DT = std::fabs(CY), DB = std::fabs(H - CY);
    const bool Circle = G.Shape == 1 || (G.Shape == 0 && G.SizeKeyword == 5 && G.RadiusCount == 1);
    // An ellipse through the corner keeps the proportions of the side distances, which takes a
    // factor of the square root of 2 on both radii. For distances 30 and 40 the circle has radius
    // 50, the ellipse about 42.4 and 56.6. Nearly equal distances take the circle branch so that
    // both radii are identical, since IsEllipticGradient compares them exactly.
    const auto Corner = [&](float DX, float DY) {
        if (Circle || SameFloat(DX, DY))
            RX = RY = float(std::sqrt(double(DX) * DX + double(DY) * DY));
        else {
            RX = float(DX * Sqrt2);
            RY = float(DY * Sqrt2);
        }
    };
    switch (G.SizeKeyword) {
    case 5: {
        TElementStyle& S = StyleOf(Element);
        // Percentage radii resolve against the box width and height respectively, so both values
        // must be read while the guards are in scope.
        TMeasureBaseGuard GX(G.RadiusX, &W, &S);
        TMeasureBaseGuard GY(G.RadiusY, &H, &S);
        RX = std::max(0.0f, G.RadiusX.GetValue());
        RY = Circle || G.RadiusCount < 2 ? RX : std::max(0.0f, G.RadiusY.GetValue());
        break;
    }
    case 1:
        RX = std::min(DL, DR);
        RY = std::min(DT, DB);
        if (Circle)
            RX = RY = std::min(RX, RY);
        break;
    case 3:
        RX = std::max(DL, DR);
        RY = std::max(DT, DB);
        if (Circle)
            RX = RY = std::max(RX, RY);
        break;
    case 2: Corner(std::min(DL, DR), std::min(DT, DB)); break;
    default: Corner(std::max(DL, DR), std::max(DT, DB)); break;
    }
}

void BuildGradStops(TElement& Element, THtGradStops& Stops, float W, float H)
{
    TElementStyle& S = StyleOf(Element);
    TGradient& G = S.Background()->Gradient;
    // Clears whatever an earlier call left, so a caller may reuse the same object.
    Stops = THtGradStops();
    Stops.Radial = G.Kind == 1;
    Stops.Angle = G.Angle;
    const std::size_t Count = G.Stops.size();
    Stops.Colors.assign(Count, 0);
    Stops.Pos.assign(Count, 0);
    const double A = double(Stops.Angle) * DegToRad;
    // Must stay the same formula as the line length in TGradientPositioner, or stops given as
    // lengths would land at the wrong t.
    float L = float(std::fabs(std::sin(A) * W) + std::fabs(std::cos(A) * H));
    bool Degenerate = false;
    if (Stops.Radial) {
        {
            TMeasureBaseGuard GX(G.CenterX, &W);
            TMeasureBaseGuard GY(G.CenterY, &H);
            Stops.CX = G.CenterX.GetValue();
            Stops.CY = G.CenterY.GetValue();
        }
        RadialEndingShape(Element, Stops.Radius, Stops.RadiusY, W, H, Stops.CX, Stops.CY);
        // Written as a negated conjunction so that a NaN radius also counts as degenerate. The
        // first test also keeps the ratios from dividing by zero.
        Degenerate = !(Stops.Radius >= 0.001f && Stops.RadiusY >= 0.001f && Stops.RadiusY / Stops.Radius >= 1e-4f
                       && Stops.RadiusY / Stops.Radius <= 10000);
    }
    const float Base = Stops.Radial ? Stops.Radius : L;
    float Largest = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        TGradientStop& Stop = G.Stops[i];
        Stop.Position.Style = &S;  // em positions resolve against the element, and stay so
        TMeasureBaseGuard Guard(Stop.Position, &Base);
        // The element's opacity is folded into the stop colours here, so painting with them must
        // not apply it again.
        Stops.Colors[i] = ScaleColorAlpha(Stop.Color, S.CalculatedOpacity);
        float P = 0;
        // A bare zero after the first stop moves up to the largest position so far, which makes a
        // hard edge: after a stop at 0.3 it also lands at 0.3. On a base of half a pixel or less
        // the other stops stay at 0.
        if (Stop.BareZero)
            P = i == 0 ? 0 : Largest;
        else if (Base > 0.5f)
            P = !Stops.Radial && Stop.Position.FMUnit == muPercent && Stop.Position.FValue == 100
                    ? 1.0f
                    : Stop.Position.GetValue() / Base;
        Stops.Pos[i] = P;
        Largest = i == 0 ? P : std::max(Largest, P);
    }
    // Radial positions past 1 are brought back into range by growing the radii instead: positions
    // 0 and 2 with radius 100 become 0 and 1 with radius 200, the same picture.
    if (Stops.Radial && !Degenerate) {
        float M = 1;
        for (float P : Stops.Pos)
            M = std::max(M, P);
        if (M > 1) {
            for (float& P : Stops.Pos)
                P /= M;
            Stops.Radius *= M;
            Stops.RadiusY *= M;
        }
    } else if (Stops.Radial && Count > 0) {
        // A degenerate ending shape shows just the last colour, as a single stop with harmless
        // radii of 1.
        Stops.Colors = {Stops.Colors.back()};
        Stops.Pos = {0};
        Stops.Radius = Stops.RadiusY = 1;
    }
}

quint32 GradientColorAt(const THtGradStops& Stops, float T)
{
    const std::size_t Count = Stops.Colors.size();
    if (Count == 0)
        return 0;
    if (Count == 1 || T <= Stops.Pos[0])
        return Stops.Colors[0];
    std::size_t i = 0;
    // Moves on when T equals a stop's position, so of several stops at one position the last wins:
    // with 0, 0.5, 0.5, 1 and T = 0.5 the third stop is chosen. T beyond the last stop keeps the
    // last colour.
    while (i < Count - 1 && T >= Stops.Pos[i + 1])
        ++i;
    if (i == Count - 1)
        return Stops.Colors[i];
    if (SameFloat(Stops.Pos[i + 1], Stops.Pos[i]))
        return Stops.Colors[i];
    const double F = (double(T) - Stops.Pos[i]) / (double(Stops.Pos[i + 1]) - Stops.Pos[i]);
    quint32 Result = 0;
    // The four channels, alpha included, are interpolated unpremultiplied. From 10 to 20 at F =
    // 0.25 the step of 2.5 rounds to 2, giving 12.
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const int C0 = int(Stops.Colors[i] >> Shift & 0xFF);
        const int C1 = int(Stops.Colors[i + 1] >> Shift & 0xFF);
        Result |= quint32(std::clamp(C0 + RoundEven((C1 - C0) * F), 0, 255)) << Shift;
    }
    return Result;
}

quint32 GradientMeanColor(const THtGradStops& Stops, float W, float H)
{
    const TGradientPositioner Position(Stops, W, H);
    TColorSums Sums;
    for (int Row = 0; Row < 12; ++Row)
        for (int Column = 0; Column < 12; ++Column) {
            // Samples sit at cell centres: in a box 120 wide they run from 5 to 115. The divisor
            // 144 below is the 12 x 12 samples.
            const float X = (float(Column) + 0.5f) / 12 * W;
            const float Y = (float(Row) + 0.5f) / 12 * H;
            Sums.Add(GradientColorAt(Stops, Position.At(X, Y)));
        }
    return Sums.Mean(144);
}

// Pixels must have room for PixW * PixH values. The box is stretched to the pixel grid separately
// on each axis.
bool RasterizeGradientTile(const THtGradStops& Stops, int PixW, int PixH, float W, float H, int Samples,
                           quint32* Pixels)
{
    const TGradientPositioner Position(Stops, W, H);
    const int S = std::max(1, Samples);
    bool Painted = false;
    for (int Row = 0; Row < PixH; ++Row)
        for (int Column = 0; Column < PixW; ++Column) {
            TColorSums Sums;
            for (int k = 0; k < S; ++k) {
                // Sub-samples are spread evenly inside the pixel: two samples in row 0 of 10 rows
                // for H = 20 lie at 0.5 and 1.5.
                const double Y = ((k + 0.5) / S + Row) / PixH * H;
                for (int j = 0; j < S; ++j)
                    Sums.Add(GradientColorAt(Stops, Position.At(((j + 0.5) / S + Column) / PixW * W, Y)));
            }
            const quint32 C = Sums.Mean(double(S) * S);
            // The casts come before the multiplication so that the index of a large tile is not
            // computed in int.
            Pixels[std::size_t(Row) * std::size_t(PixW) + std::size_t(Column)] = C;
            Painted = Painted || C != 0;
        }
    return Painted;
}

bool IsEllipticGradient(const THtGradStops& Stops)
{
    return Stops.Radial && Stops.Radius > 0 && Stops.RadiusY > 0 && Stops.Radius != Stops.RadiusY;
}

std::unique_ptr<THtBrush> CreateGradientBrush(TElement& Element, const TRectF& R, const THtGradStops& Stops)
{
    if (Stops.Radial)
        return CircularBrush(Element, R.Left, R.Top, R.Left + Stops.CX, R.Top + Stops.CY, Stops, R);
    std::unique_ptr<THtBrush> Brush = CanvasClassOf(Element)->BrushClass()->Create();
    Brush->CreateGradient(R, 0, 0, Stops.Angle, R);
    Brush->SetGradientColors(Stops.Pos, Stops.Colors);
    return Brush;
}

void PaintEllipticGradient(TElement& Element, const TRectF& R, const THtGradStops& Stops)
{
    THtCanvas& Surface = SurfaceOf(Element);
    const float CX = R.Left + Stops.CX, CY = R.Top + Stops.CY;
    const float K = Stops.RadiusY / Stops.Radius;
    // The matrix below shrinks or stretches Y by K around the centre, so the filled rectangle gets
    // the inverse first. With K = 0.5, CY = 50 and R from 0 to 100, it spans -50 to 150 and lands
    // back on 0 to 100. Stops must be elliptic, or K may divide by zero.
    const TRectF Stretched{R.Left, CY + (R.Top - CY) / K, R.Right, CY + (R.Bottom - CY) / K};
    THtMatrixData M;
    M.Translate(-CX, -CY);
    M.Scale(1, K);
    M.Translate(CX, CY);
    std::unique_ptr<THtBrush> Brush = CircularBrush(Element, Stretched.Left, Stretched.Top, CX, CY, Stops, Stretched);
    std::unique_ptr<THtPath> Path = RectPath(Element, Stretched);
    TCanvasStateGuard State(Surface);
    Surface.MatrixTransform(M, true);
    Surface.FillPath(*Brush, *Path);
}

bool NeedsRadialShapePainter(TElement& Element, float W, float H)
{
    TGradient& G = StyleOf(Element).Background()->Gradient;
    // One stop position in a unit other than percent is enough to ask for this painter.
    for (const TGradientStop& Stop : G.Stops)
        if (Stop.Position.FMUnit != muPercent)
            return true;
    float CX, CY;
    {
        TMeasureBaseGuard GX(G.CenterX, &W);
        TMeasureBaseGuard GY(G.CenterY, &H);
        CX = G.CenterX.GetValue();
        CY = G.CenterY.GetValue();
    }
    float RX, RY;
    RadialEndingShape(Element, RX, RY, W, H, CX, CY);
    const double DX = std::max(CX, W - CX), DY = std::max(CY, H - CY);
    // Distance from the centre to the farthest corner. A centred 100 x 100 box gives about 70.7,
    // so a nearest-side circle of radius 50 needs this painter while a farthest-corner one does
    // not.
    const double R0 = std::sqrt(DX * DX + DY * DY);
    return RX != RY || std::fabs(RX - R0) > 0.001;
}

void PaintRadialGradient(TElement& Element, const TRectF& R, THtPath* Path)
{
    THtGradStops Stops;
    BuildGradStops(Element, Stops, R.Right - R.Left, R.Bottom - R.Top);
    if (Stops.Colors.empty())
        return;
    THtCanvas& Surface = SurfaceOf(Element);
    if (IsEllipticGradient(Stops)) {
        // PaintEllipticGradient fills the whole of R, so the wanted shape has to be set as a clip
        // beforehand. The circular case below can fill the path directly.
        TCanvasStateGuard State(Surface);
        if (Path)
            Surface.IntersectClip(*Path);
        else
            Surface.IntersectClip(R);
        PaintEllipticGradient(Element, R, Stops);
        return;
    }
    std::unique_ptr<THtBrush> Brush = CreateGradientBrush(Element, R, Stops);
    if (Path) {
        Surface.FillPath(*Brush, *Path);
        return;
    }
    std::unique_ptr<THtPath> Box = RectPath(Element, R);
    Surface.FillPath(*Brush, *Box);
}
