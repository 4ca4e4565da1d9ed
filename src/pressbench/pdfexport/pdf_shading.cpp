// Gradient brushes as axial and radial shadings with stitched stop functions.

#include "pressbench/pdfexport/pdf_shading.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/pdfexport/pdf_objects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The colour components of a stop: RGB, or its alpha alone for the soft
// mask of a translucent gradient.
std::unique_ptr<TPdfArray> ComponentArray(quint32 AColor, bool AAlpha)
{
    if (AAlpha)
        return TPdfArray::CreateReals(nullptr, {(AColor >> 24) / 255.0});
    return TPdfArray::CreateReals(
        nullptr, {((AColor >> 16) & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0, (AColor & 0xFF) / 255.0});
}

std::unique_ptr<TPdfArray> UnitDomain()
{
    return TPdfArray::CreateReals(nullptr, {0, 1});
}

// The linear interpolation between two stop colours.
std::unique_ptr<TPdfDictionary> SegmentFunction(quint32 AFrom, quint32 ATo, bool AAlpha)
{
    auto F = std::make_unique<TPdfDictionary>(nullptr);
    F->AddItem("FunctionType", 2);
    F->AddItem("Domain", UnitDomain());
    F->AddItem("C0", ComponentArray(AFrom, AAlpha));
    F->AddItem("C1", ComponentArray(ATo, AAlpha));
    F->AddItem("N", 1);
    return F;
}

struct TStops
{
    std::vector<float> Positions;
    std::vector<quint32> Colors;
};

// One segment per pair of neighbouring stops, stitched at the inner stop
// positions (clamped into 0..1 and kept ascending).
std::unique_ptr<TPdfDictionary> StopsFunction(const TStops& Stops, bool AAlpha)
{
    const std::vector<float>& Positions = Stops.Positions;
    const std::vector<quint32>& Colors = Stops.Colors;
    const std::size_t Count = std::min(Positions.size(), Colors.size());
    if (Count == 1)
        return SegmentFunction(Colors[0], Colors[0], AAlpha);
    if (Count == 2)
        return SegmentFunction(Colors[0], Colors[1], AAlpha);
    auto F = std::make_unique<TPdfDictionary>(nullptr);
    F->AddItem("FunctionType", 3);
    F->AddItem("Domain", UnitDomain());
    auto Functions = std::make_unique<TPdfArray>(nullptr);
    auto Bounds = std::make_unique<TPdfArray>(nullptr);
    auto Encode = std::make_unique<TPdfArray>(nullptr);
    double Last = 0;
    for (std::size_t i = 0; i + 1 < Count; ++i) {
        Functions->AddItem(SegmentFunction(Colors[i], Colors[i + 1], AAlpha));
        Encode->AddItem(std::make_unique<TPdfReal>(0));
        Encode->AddItem(std::make_unique<TPdfReal>(1));
        if (i + 2 < Count) {
            const double P = std::isfinite(Positions[i + 1]) ? Positions[i + 1] : Last;
            Last = std::clamp(P, Last, 1.0);
            Bounds->AddItem(std::make_unique<TPdfReal>(Last));
        }
    }
    F->AddItem("Functions", std::move(Functions));
    F->AddItem("Bounds", std::move(Bounds));
    F->AddItem("Encode", std::move(Encode));
    return F;
}

quint8 StopAlpha(quint32 AColor)
{
    return quint8(AColor >> 24);
}

// The colour at T between two stops as the screen blends them: with
// premultiplied components, so a transparent end takes the hue of the
// other one.
quint32 PremultipliedMix(quint32 AFrom, quint32 ATo, double T)
{
    const double A0 = StopAlpha(AFrom) / 255.0, A1 = StopAlpha(ATo) / 255.0;
    const double A = A0 + (A1 - A0) * T;
    quint32 Result = quint32(std::lround(A * 255)) << 24;
    for (const int Shift : {16, 8, 0}) {
        const double C0 = ((AFrom >> Shift) & 0xFF) * A0, C1 = ((ATo >> Shift) & 0xFF) * A1;
        const double C = A > 0 ? (C0 + (C1 - C0) * T) / A : 0;
        Result |= quint32(std::clamp<long>(std::lround(C), 0, 255)) << Shift;
    }
    return Result;
}

// The stops of a translucent gradient with premultiplied blending: a
// segment whose ends differ in alpha is cut into pieces short enough for
// the colour to be linear within each. A fully transparent end takes the
// other end's colour.
TStops PremultipliedStops(const std::vector<float>& Positions, const std::vector<quint32>& Colors)
{
    constexpr int Pieces = 8;
    const std::size_t Count = std::min(Positions.size(), Colors.size());
    TStops Result;
    for (std::size_t i = 0; i < Count; ++i) {
        quint32 Color = Colors[i];
        if (StopAlpha(Color) == 0) {
            const quint32 Next = i + 1 < Count ? Colors[i + 1] : 0;
            const quint32 Previous = i > 0 ? Colors[i - 1] : 0;
            Color = (StopAlpha(Next) ? Next : Previous) & 0x00FFFFFFu;
        }
        Result.Positions.push_back(Positions[i]);
        Result.Colors.push_back(Color);
        if (i + 1 == Count || StopAlpha(Colors[i]) == StopAlpha(Colors[i + 1]) || !(Positions[i + 1] > Positions[i]))
            continue;
        for (int k = 1; k < Pieces; ++k) {
            const double T = double(k) / Pieces;
            Result.Positions.push_back(float(Positions[i] + (Positions[i + 1] - Positions[i]) * T));
            Result.Colors.push_back(PremultipliedMix(Colors[i], Colors[i + 1], T));
        }
    }
    return Result;
}

bool HasTranslucentStop(const std::vector<quint32>& Colors)
{
    return std::any_of(Colors.begin(), Colors.end(), [](quint32 C) { return StopAlpha(C) != 255; });
}

// A shading of Type over Coords with the stops' colours (or alphas).
TPdfDictionary* AddShading(TPdfObjectMgr& Mgr, int Type, const std::vector<double>& Coords, const TStops& Stops,
                           bool AAlpha)
{
    auto CoordArray = std::make_unique<TPdfArray>(nullptr);
    for (const double V : Coords)
        CoordArray->AddItem(std::make_unique<TPdfReal>(V));
    auto* Shading = new TPdfDictionary(&Mgr);
    Mgr.AddObject(Shading);  // the table owns it
    Shading->AddItem("ShadingType", Type);
    Shading->AddItem("ColorSpace", AAlpha ? "DeviceGray" : "DeviceRGB");
    Shading->AddItem("Coords", std::move(CoordArray));
    Shading->AddItem("Function", StopsFunction(Stops, AAlpha));
    auto Extend = std::make_unique<TPdfArray>(nullptr);
    Extend->AddItem(std::make_unique<TPdfBoolean>(true));
    Extend->AddItem(std::make_unique<TPdfBoolean>(true));
    Shading->AddItem("Extend", std::move(Extend));
    return Shading;
}

bool AllFinite(std::initializer_list<double> Values)
{
    return std::all_of(Values.begin(), Values.end(), [](double V) { return std::isfinite(V); });
}

}  // namespace

bool IsGradientBrush(const THtBrush& Brush)
{
    return (Brush.Kind == hbGradient || Brush.Kind == hbRadial) && !Brush.GradientColors.empty()
           && !Brush.GradientPositions.empty();
}

TPdfGradientShading CreateGradientShading(TPdfObjectMgr& Mgr, const THtBrush& Brush, TPdfRadialPlacement Placement)
{
    TPdfGradientShading Result;
    if (!IsGradientBrush(Brush))
        return Result;
    std::vector<double> Coords;
    int Type = 2;
    if (Brush.Kind == hbGradient) {
        // The line runs through the centre of the filled box, so that its two
        // farthest corners project onto the ends, as on screen.
        const TRectF& R = Brush.FillRect;
        const double W = std::max(double(R.Right) - R.Left, 1.0);
        const double H = std::max(double(R.Bottom) - R.Top, 1.0);
        const double A = (double(Brush.Angle) - 90) * std::numbers::pi / 180;
        const double Dx = std::cos(A);
        const double Dy = std::sin(A);
        const double Half = (std::fabs(W * Dx) + std::fabs(H * Dy)) / 2;
        const double Cx = R.Left + W / 2;
        const double Cy = R.Top + H / 2;
        if (!AllFinite({Cx, Cy, Half, Dx, Dy}))
            return Result;
        Coords = {Cx - Dx * Half, Cy - Dy * Half, Cx + Dx * Half, Cy + Dy * Half};
    } else {
        Type = 3;
        double Cx = Brush.CX;
        double Cy = Brush.CY;
        double Fx = Brush.FX;
        double Fy = Brush.FY;
        if (Placement == TPdfRadialPlacement::RectangleOffset) {
            Cx += Brush.OffsetX;
            Cy += Brush.OffsetY;
            Fx = Cx;
            Fy = Cy;
        } else if (Brush.Matrix().Flags != mfIdentity) {
            Result.Matrix = Brush.Matrix();
            Result.Transformed = true;
        }
        const double Radius = std::max(0.0f, Brush.Radius);
        if (!AllFinite({Cx, Cy, Fx, Fy, Radius}) || Radius == 0)
            return Result;
        Coords = {Fx, Fy, 0, Cx, Cy, Radius};
    }
    if (!HasTranslucentStop(Brush.GradientColors)) {
        Result.Shading = AddShading(Mgr, Type, Coords, TStops{Brush.GradientPositions, Brush.GradientColors}, false);
        return Result;
    }
    const TStops Stops = PremultipliedStops(Brush.GradientPositions, Brush.GradientColors);
    Result.Shading = AddShading(Mgr, Type, Coords, Stops, false);
    Result.AlphaShading = AddShading(Mgr, Type, Coords, Stops, true);
    return Result;
}
