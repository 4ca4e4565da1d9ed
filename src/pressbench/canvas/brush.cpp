/*
 * Implements a brush that is set up in steps and then queried for its linear gradient. An
 * initialiser sets Kind together with the fields of that kind, and SetGradientColors afterwards
 * stores the stops, padded so that they run from 0 to 1. CalcGradientRect and CalcGradientColor
 * work from Angle, FillRect and those stops, and rely on Angle having been brought into 0..360.
 * Clone replays the same steps on a blank brush of the same class.
 */
#include "pressbench/canvas/brush.h"

#include "pressbench/canvas/path.h"
#include "pressbench/css/measure.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DegToRad = M_PI / 180;

// Brings a gradient angle into 0..360 as repeated adding or subtracting of
// 360 would (720 gives 360), in bounded time; a non-finite angle gives 0.
float NormalizeGradientAngle(float AAngle)
{
    if (!std::isfinite(AAngle))
        return 0;
    if (AAngle < 0) {
        // std::fmod keeps the sign of its argument: -450 gives -90 and so 270, while -360 gives a
        // zero that is not below 0 and stays 0.
        const float R = std::fmod(AAngle, 360.0f);
        return R < 0 ? R + 360 : 0;
    }
    if (AAngle > 360) {
        const float R = std::fmod(AAngle, 360.0f);
        return R == 0 ? 360 : R;
    }
    return AAngle;
}

// Blends the four bytes separately, F = 0 giving C1 and F = 1 giving C2. The bytes are held as
// signed ints because B - A may be negative: from 10 to 5 at F = 0.5 the step -2.5 rounds to -2,
// giving 8. The clamp stops a channel from spilling into its neighbour when F lies outside 0..1.
quint32 InterpolateColor(quint32 C1, quint32 C2, double F)
{
    quint32 Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const int A = int((C1 >> Shift) & 0xFF);
        const int B = int((C2 >> Shift) & 0xFF);
        const double Channel = A + std::nearbyint((B - A) * F);
        Result |= quint32(std::clamp(Channel, 0.0, 255.0)) << Shift;
    }
    return Result;
}

}  // namespace

THtClassRef<THtBrush> THtBrush::ClassType() const
{
    return HtClassOf<THtBrush, THtBrush>();
}

// Resets only the kind, colour and matrix; stops and gradient geometry from an earlier use stay in
// their fields.
THtBrush& THtBrush::Create(quint32 AColor)
{
    Kind = hbSolid;
    SetColor(AColor);
    FMatrix.Reset();
    return *this;
}

THtBrush& THtBrush::CreateGradient(const TRectF& R, quint32, quint32, float AAngle, const TRectF& AFillRect)
{
    Kind = hbGradient;
    Angle = NormalizeGradientAngle(AAngle);
    GradientRect = R;
    FillRect = AFillRect;
    FMatrix.Reset();
    return *this;
}

THtBrush& THtBrush::CreateRadialGradient(float AOffsetX, float AOffsetY, float ACx, float ACy, float AFX, float AFY,
                                         float ARadius, const THtMatrixData& AMatrix)
{
    Kind = hbRadial;
    OffsetX = AOffsetX;
    OffsetY = AOffsetY;
    CX = ACx;
    CY = ACy;
    FX = AFX;
    FY = AFY;
    Radius = ARadius;
    FMatrix = AMatrix;
    return *this;
}

void THtBrush::SetGradientColors(const std::vector<float>& Positions, const std::vector<quint32>& Colors)
{
    // Stops pair a position with a colour: an unpaired tail is dropped so
    // that every reader may index both arrays alike.
    const std::size_t Count = std::min(Positions.size(), Colors.size());
    GradientPositions.assign(Positions.begin(), Positions.begin() + std::ptrdiff_t(Count));
    GradientColors.assign(Colors.begin(), Colors.begin() + std::ptrdiff_t(Count));
    // An empty list still clears the old stops, and front() and back() below need at least one
    // element.
    if (Count == 0)
        return;
    // Stops 0.25 and 0.5 with colours a and b become 0, 0.25, 0.5, 1 with a, a, b, b. Both arrays
    // grow together, so their indices keep matching.
    if (!SameFloat(GradientPositions.back(), 1)) {
        GradientPositions.push_back(1);
        GradientColors.push_back(GradientColors.back());
    }
    if (!SameFloat(GradientPositions.front(), 0)) {
        GradientPositions.insert(GradientPositions.begin(), 0);
        GradientColors.insert(GradientColors.begin(), GradientColors.front());
    }
}

// The initialiser for the kind runs first so that a subclass can set up its own state; the
// remaining fields are then copied one by one, since each initialiser fills only some of them.
std::unique_ptr<THtBrush> THtBrush::Clone() const
{
    auto Result = ClassType()->Create();
    switch (Kind) {
    case hbGradient: Result->CreateGradient(GradientRect, 0, 0, Angle, FillRect); break;
    case hbRadial: Result->CreateRadialGradient(OffsetX, OffsetY, CX, CY, FX, FY, Radius, FMatrix); break;
    default: Result->Create(Color()); break;
    }
    // An image brush went through the default case, where Create made it solid, so the kind has to
    // be set again.
    Result->Kind = Kind;
    Result->OffsetX = OffsetX;
    Result->OffsetY = OffsetY;
    Result->CX = CX;
    Result->CY = CY;
    Result->FX = FX;
    Result->FY = FY;
    Result->Radius = Radius;
    Result->Angle = Angle;
    Result->GradientRect = GradientRect;
    // Must follow the initialisers, because Create and CreateGradient reset the matrix.
    Result->SetMatrix(FMatrix);
    Result->ExactGeometry = ExactGeometry;
    if (!GradientPositions.empty())
        Result->SetGradientColors(GradientPositions, GradientColors);
    return Result;
}

TRectF THtBrush::CalcGradientRect() const
{
    if (ExactGeometry)
        return GradientRect;
    const double W = double(FillRect.Right) - FillRect.Left;
    const double H = double(FillRect.Bottom) - FillRect.Top;
    const TPointF Center{float((double(FillRect.Left) + FillRect.Right) / 2),
                         float((double(FillRect.Top) + FillRect.Bottom) / 2)};
    const double HalfDiagonal = std::hypot(W, H) / 2;
    // The CSS angle (0 up) in the convention of GetPositionForAngle (0 right).
    const double A = std::fmod(double(Angle) + 270, 360);
    double F = std::atan2(H, W) / DegToRad;
    if (F < 0)
        F += 360;
    // G is the angle between the gradient direction and the box diagonal of the same quadrant.
    // Projecting the half diagonal onto the direction gives half the line: a 100 x 100 box at CSS
    // 90 has A = 0, F = 45, G = 45 and 70.7 x cos 45 = 50, so the line is 100 long.
    double G;
    if (A <= 90)
        G = std::fabs(A - F);
    else if (A <= 180)
        G = std::fabs(A - (180 - F));
    else if (A <= 270)
        G = std::fabs(A - (180 + F));
    else
        G = std::fabs(A - (360 - F));
    const float HalfLength = float(std::fabs(std::cos(G * DegToRad)) * HalfDiagonal);
    const TPointF Start = THtPath::GetPositionForAngle(A + 180, Center, HalfLength, HalfLength);
    const TPointF End = THtPath::GetPositionForAngle(A, Center, HalfLength, HalfLength);
    return {Start.X, Start.Y, End.X, End.Y};
}

quint32 THtBrush::CalcGradientColor(float X, float Y)
{
    if (GradientColors.size() < 2)
        return GradientColors.empty() ? Color() : GradientColors.front();
    const std::size_t Count = std::min(GradientColors.size(), GradientPositions.size());
    if (Count == 0)
        return GradientColors.front();
    if (Angle < 0)
        Angle = NormalizeGradientAngle(Angle);

    // Measures from the corner where the gradient of this quadrant starts, so both components are
    // non-negative for a point inside FillRect.
    TPointF Offset;
    if (Angle <= 90)
        Offset = {X - FillRect.Left, FillRect.Bottom - Y};
    else if (Angle <= 180)
        Offset = {X - FillRect.Left, Y - FillRect.Top};
    else if (Angle <= 270)
        Offset = {FillRect.Right - X, Y - FillRect.Top};
    else
        Offset = {FillRect.Right - X, FillRect.Bottom - Y};
    THtMatrixData Rotation;
    Rotation.Reset();
    Rotation.Rotate(Angle <= 180 ? 90 - Angle : Angle - 90);
    const float Along = Rotation.TransformPoint(Offset).X;

    const float Width = std::fabs(FillRect.Right - FillRect.Left);
    double T = Width == 0 ? 0 : std::fabs(Along) / Width;
    // A NaN would fail both comparisons below and reach the integer conversion in
    // InterpolateColor.
    if (!std::isfinite(T))
        T = 0;
    const std::vector<float>& P = GradientPositions;
    const std::vector<quint32>& C = GradientColors;
    if (T <= P[0])
        return C[0];
    // Finds the last stop at or before T. With stops 0, 0.5, 0.5, 1 and T = 0.5 it ends on the
    // second 0.5, which makes a hard colour edge.
    std::size_t i = 0;
    while (i + 1 < Count && P[i + 1] <= T)
        ++i;
    if (i + 1 == Count)
        return C[i];
    // Nearly equal positions would make the divisor below vanish.
    if (SameFloat(P[i], P[i + 1]))
        return C[i];
    return InterpolateColor(C[i], C[i + 1], (T - P[i]) / (double(P[i + 1]) - P[i]));
}
