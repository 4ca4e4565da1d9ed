/*
 * Reads SVG path data from left to right and replays it as calls on a path. Run finds letters and
 * numbers, StartCommand switches the command, and Execute consumes the numbers of one step, so a
 * letter followed by several groups of numbers runs Execute once per group. Points of the C, S, Q
 * and T families collect in FBatch and reach the path when the next letter arrives or the text
 * ends; other commands call the path at once. Arcs go through the static helpers at the end, which
 * compute either a centre and angles or cubic points.
 */
#include "pressbench/canvas/path_data.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/css/measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Pi = M_PI;
constexpr double DegToRad = Pi / 180;

bool IsDigitChar(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A plus sign is not counted as a start: Run steps over it and then meets the digit, so "+5" still
// reads as 5.
bool StartsNumber(char16_t c)
{
    return c == u'-' || c == u'.' || IsDigitChar(c);
}

char16_t ToLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// A double as a path coordinate: values beyond the float range become
// infinite instead of being narrowed out of range.
float ToFloat(double Value)
{
    constexpr double Max = std::numeric_limits<float>::max();
    if (Value > Max)
        return std::numeric_limits<float>::infinity();
    if (Value < -Max)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and stays NaN.
    return float(Value);
}

// Finite for the exact arc conversion: a number of magnitude up to 1e9.
bool ArcFinite(double Value)
{
    // NaN compares false and is therefore rejected along with infinities.
    return std::fabs(Value) <= 1e9;
}

// (x1', y1'): the half chord from P to P0 rotated by -Phi (radians).
void HalfChord(double X0, double Y0, double X, double Y, double CosPhi, double SinPhi, double& x1, double& y1)
{
    // Turning by -Phi removes the tilt of the ellipse, so the callers can work with its axes along
    // x and y: P0 (10, 0), P (0, 0) and Phi 90 degrees give (0, -5).
    const double dx2 = (X0 - X) / 2;
    const double dy2 = (Y0 - Y) / 2;
    x1 = CosPhi * dx2 + SinPhi * dy2;
    y1 = -SinPhi * dx2 + CosPhi * dy2;
}

}  // namespace

// Each call starts a fresh reader whose current point is (0, 0), whatever the path already holds;
// relative coordinates at the start of the text count from there.
void THtPath::Parse(QStringView s)
{
    THtPathDataReader(*this, s).Run();
}

THtPathDataReader::THtPathDataReader(THtPath& APath, QStringView AText) : FPath(APath), FReader(AText.toString())
{}

void THtPathDataReader::Run()
{
    for (;;) {
        FReader.SkipBlanks();
        if (FReader.Empty())
            break;
        const char16_t c = FReader.Current().unicode();
        if (IsAsciiLetter(c)) {
            StartCommand(c);
        } else if (!StartsNumber(c)) {
            FReader.Skip(1);  // commas and plus signs between numbers
            continue;
        } else if (FCommand == u'z' || FCommand == 0) {
            // A close takes no number, so going on here would leave the number unread and the loop
            // would not advance.
            break;
        }
        const double X = FCommand == u'z' ? 0 : Num();
        // False comes from a letter Execute does not know; the flush below still runs.
        if (!Execute(X))
            break;
    }
    // No further letter will flush the last curve command, so its points are handed over here. The
    // current point is not needed any more.
    if (FCommand == u'c' || FCommand == u's')
        FlushBatch(u'c', false);
    else if (FCommand == u'q' || FCommand == u't')
        FlushBatch(u'q', false);
}

void THtPathDataReader::FlushBatch(char16_t AFamily, bool UpdateCurrent)
{
    const std::span<const TPointF> Points(FBatch);
    if (AFamily == u'c' && Points.size() >= 3)
        FPath.AddBeziers(Points);
    else if (AFamily == u'q' && Points.size() >= 2)
        FPath.AddQBeziers(Points);
    // In triples and pairs alike the control nearest the end sits just before the end point, so
    // one index serves both families. A following S or T mirrors it.
    if (UpdateCurrent && Points.size() >= 2) {
        FLastControl = Points[Points.size() - 2];
        FCurX = Points.back().X;
        FCurY = Points.back().Y;
    }
    // Points is a view of FBatch, so the clearing has to come after its last use.
    FBatch.clear();
}

void THtPathDataReader::StartCommand(char16_t ALetter)
{
    // FLetter is still the previous letter here. The flush must come before the new letter is
    // stored and before the seeding below, because it updates the current point and FLastControl
    // that the seeding reads.
    switch (FLetter) {
    case u'C':
    case u'S':
    case u'c':
    case u's': FlushBatch(u'c', true); break;
    case u'Q':
    case u'T':
    case u'q':
    case u't': FlushBatch(u'q', true); break;
    default: FBatch.clear(); break;
    }
    FLetter = ALetter;
    FCommand = ToLower(ALetter);
    const TPointF Current{ToFloat(FCurX), ToFloat(FCurY)};
    // Only a curve of the same family is continued smoothly: a C ending at (10, 10) with last
    // control (8, 6) seeds (12, 14). After anything else the first control is the current point
    // itself.
    if (FCommand == u's')
        FBatch.push_back(FPrevCommand == u'c' || FPrevCommand == u's' ? Reflected(FLastControl) : Current);
    else if (FCommand == u't')
        FBatch.push_back(FPrevCommand == u'q' || FPrevCommand == u't' ? Reflected(FLastControl) : Current);
    FReader.Skip(1);
    FReader.SkipBlanks();
    if (!FAfterClose)
        return;
    // A move brings its own MoveTo, so the after-close state ends without returning to the old
    // start.
    if (FCommand == u'm') {
        FAfterClose = false;
    } else if (std::u16string_view(u"achlqstv").find(FCommand) != std::u16string_view::npos && !FReader.Empty()) {
        // The figure is reopened only if a number really follows the letter. The plus sign is
        // tested separately because StartsNumber leaves it out.
        const char16_t Next = FReader.Current().unicode();
        if (Next == u'+' || StartsNumber(Next)) {
            // A drawing command after a close starts where the closed figure began.
            FAfterClose = false;
            FPath.MoveTo(FStart.X, FStart.Y);
            // Marks the figure as open so that ExecuteArc does not issue a second MoveTo.
            FFigureOpen = true;
        }
    }
}

TPointF THtPathDataReader::Reflected(const TPointF& P) const
{
    return {ToFloat(2 * FCurX - P.X), ToFloat(2 * FCurY - P.Y)};
}

void THtPathDataReader::ToAbsolute(double& X, double& Y) const
{
    // The test looks at the letter as written; FCommand is lower-case and would make absolute
    // pairs relative too.
    if (Relative()) {
        X += FCurX;
        Y += FCurY;
    }
}

void THtPathDataReader::AddBatchPoint(double X, double Y)
{
    ToAbsolute(X, Y);
    FBatch.push_back({ToFloat(X), ToFloat(Y)});
}

bool THtPathDataReader::ReadFlag()
{
    // One character: set exactly when it is the digit 1 ("11" is two flags).
    return std::abs(FReader.ReadInt1()) == 1;
}

bool THtPathDataReader::Execute(double X)
{
    // The switch uses the letter with its case, since Relative depends on it. Further numbers of
    // the step are read inside the cases, X being already consumed by Run.
    switch (FLetter) {
    case u'M':
    case u'm': {
        double Y = Num();
        ToAbsolute(X, Y);
        FCurX = X;
        FCurY = Y;
        // Further pairs are line-tos.
        FLetter = FLetter == u'M' ? u'L' : u'l';
        FCommand = u'l';
        FStart = {ToFloat(X), ToFloat(Y)};
        FPath.MoveTo(FStart.X, FStart.Y);
        if (THtCustomPath* Twin = FPath.CustomPath())
            Twin->KeepMoveTo(FStart.X, FStart.Y);
        break;
    }
    case u'L':
    case u'l': {
        double Y = Num();
        ToAbsolute(X, Y);
        FCurX = X;
        FCurY = Y;
        FPath.LineTo(ToFloat(X), ToFloat(Y));
        break;
    }
    case u'H':
    case u'h':
        // The sum is kept in double and narrowed only for the call, so a long run of small steps
        // does not pile up float rounding.
        FCurX = Relative() ? FCurX + X : X;
        FPath.LineTo(ToFloat(FCurX), ToFloat(FCurY));
        break;
    case u'V':
    case u'v':
        // The single number of a V arrives in X although it is a y coordinate.
        FCurY = Relative() ? FCurY + X : X;
        FPath.LineTo(ToFloat(FCurX), ToFloat(FCurY));
        break;
    case u'C':
    case u'c':
        AddBatchPoint(X, Num());
        // Both controls and the end of a relative segment are offsets from its start, so the
        // current point moves only once a triple is complete. In "c1 1 2 2 3 0 1 1 2 2 3 0" the
        // second segment counts from (3, 0), and its first control is (4, 1).
        if (FLetter == u'c' && FBatch.size() % 3 == 0) {
            FCurX = FBatch.back().X;
            FCurY = FBatch.back().Y;
        }
        break;
    case u'S':
    case u's':
    case u'T':
    case u't': {
        // StartCommand has seeded the first control, so the first pass adds none. With current
        // point (10, 0) and last control (5, 10), "T20 0 30 0" starts from the seed (15, -10), and
        // the second pair gets (25, 10), mirrored about (20, 0).
        const bool Cubic = FCommand == u's';
        const double Y = Num();
        // The control point of a continued segment mirrors the one before.
        if (Cubic ? FBatch.size() % 3 == 0 : FBatch.size() >= 2)
            FBatch.push_back(Reflected(FBatch[FBatch.size() - 2]));
        AddBatchPoint(X, Y);
        if (!FFigureOpen)
            FStart = FBatch.back();
        // A T segment is complete after one pair, an S segment after two; the next mirroring needs
        // the new current point.
        if (!Cubic || FBatch.size() % 3 == 0) {
            FCurX = FBatch.back().X;
            FCurY = FBatch.back().Y;
        }
        break;
    }
    case u'Q':
    case u'q':
        AddBatchPoint(X, Num());
        if (FLetter == u'q' && FBatch.size() % 2 == 0) {
            FCurX = FBatch.back().X;
            FCurY = FBatch.back().Y;
        }
        break;
    case u'A':
    case u'a': ExecuteArc(X); break;
    case u'Z':
    case u'z':
        if (FFigureOpen) {
            FPath.CloseFigure();
            // The pen returns to the start of the figure, so relative coordinates after the close
            // count from there.
            FCurX = FStart.X;
            FCurY = FStart.Y;
            FFigureOpen = false;
            FAfterClose = true;
            FPrevCommand = u'z';
            // Returning here skips the common ending, which would mark the figure as open again.
            return true;
        }
        break;
    default: return false;
    }
    FFigureOpen = true;
    FPrevCommand = FCommand;
    return true;
}

void THtPathDataReader::ExecuteArc(double Rx)
{
    const double Ry = Num();
    const double Phi = Num();
    // Flags may stand without separators, so they cannot be read with Num: "0110" after the
    // rotation means the flags 0 and 1, then x = 10.
    const bool LargeFlag = ReadFlag();
    const bool SweepFlag = ReadFlag();
    double X = Num();
    double Y = Num();
    ToAbsolute(X, Y);
    const float X0 = ToFloat(FCurX);
    const float Y0 = ToFloat(FCurY);
    float CX = 0;
    float CY = 0;
    float AStart = 0;
    float ASweep = 0;
    THtPath::CalcArc(X0, Y0, ToFloat(X), ToFloat(Y), ToFloat(Rx), ToFloat(Ry), ToFloat(Phi), LargeFlag, SweepFlag, CX,
                     CY, AStart, ASweep);
    // AddArc takes only an upright box, so a rotated arc has to become curves. An unrotated one
    // does so only when the centre form would stray too far.
    if (!SameFloat(ToFloat(Phi), 0) || THtPath::SvgArcRot0NeedsExact(FCurX, FCurY, X, Y, Rx, Ry)) {
        TPointFArray Points;
        const TSvgArcKind Kind =
            THtPath::SvgArcToBeziers(FCurX, FCurY, X, Y, Rx, Ry, Phi, LargeFlag, SweepFlag, Points);
        if (Kind != sakNone && !FFigureOpen)
            FPath.MoveTo(X0, Y0);
        if (Kind == sakLine)
            FPath.LineTo(ToFloat(X), ToFloat(Y));
        else if (Kind == sakCurves)
            FPath.AddBeziers(Points);
    } else if (std::isfinite(CX) && std::isfinite(CY) && std::isfinite(AStart) && std::isfinite(ASweep)) {
        const float rx = ToFloat(Rx);
        const float ry = ToFloat(Ry);
        // The radii as written are used, not the grown ones of CalcArc. The test above allows
        // that: it sends negative radii, and a growth of the larger radius beyond 0.1, to the
        // exact branch.
        FPath.AddArc(CX - rx, CY - ry, 2 * rx, 2 * ry, AStart, ASweep, 1);
    }
    // The current point moves to the end even if nothing was drawn, so later commands keep their
    // positions.
    FCurX = X;
    FCurY = Y;
    if (!FFigureOpen)
        FStart = {ToFloat(X), ToFloat(Y)};
}

void THtPath::CalcArc(float X0, float Y0, float X, float Y, float Rx, float Ry, float Phi, bool LargeFlag,
                      bool SweepFlag, float& CX, float& CY, float& AStart, float& ASweep)
{
    // These defaults, the start point and a zero sweep, are the answer for coinciding end points
    // or a zero radius.
    CX = X0;
    CY = Y0;
    AStart = 0;
    ASweep = 0;
    if ((SameFloat(X, X0) && SameFloat(Y, Y0)) || Rx == 0 || Ry == 0)
        return;
    float rx = std::fabs(Rx);
    float ry = std::fabs(Ry);
    const float PhiRad = float(Phi * DegToRad);
    const float CosPhi = std::cos(PhiRad);
    const float SinPhi = std::sin(PhiRad);
    const float dx2 = (X0 - X) / 2;
    const float dy2 = (Y0 - Y) / 2;
    const float x1 = CosPhi * dx2 + SinPhi * dy2;
    const float y1 = -SinPhi * dx2 + CosPhi * dy2;
    float rx2 = rx * rx;
    float ry2 = ry * ry;
    const float Lambda = SameFloat(rx2, 0) || SameFloat(ry2, 0) ? 0 : x1 * x1 / rx2 + y1 * y1 / ry2;
    // Radii too short to span the chord grow until they just fit: radii 5 over a chord of 20 give
    // Lambda 4, so both become 10 and the centre falls on the middle of the chord.
    if (Lambda > 1) {
        rx *= std::sqrt(Lambda);
        ry *= std::sqrt(Lambda);
        rx2 = rx * rx;
        ry2 = ry * ry;
    }
    const float q = (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / (rx2 * y1 * y1 + ry2 * x1 * x1);
    // After growing, q is about zero and rounding can push it below, where the root would be NaN.
    float Coef = q <= 0 ? 0 : std::sqrt(q);
    // Two centres fit the chord and the flags pick one. From (10, 0) to (0, 10) with radii 10,
    // large 0 and sweep 1, Coef stays 1, the centre is (0, 0), and the arc starts at 0 and sweeps
    // 90 degrees.
    if (LargeFlag == SweepFlag)
        Coef = -Coef;
    const float cx1 = Coef * rx * y1 / ry;
    const float cy1 = -Coef * ry * x1 / rx;
    CX = CosPhi * cx1 - SinPhi * cy1 + (X0 + X) / 2;
    CY = SinPhi * cx1 + CosPhi * cy1 + (Y0 + Y) / 2;

    const float ux = (x1 - cx1) / rx;
    const float uy = (y1 - cy1) / ry;
    const float vx = (-x1 - cx1) / rx;
    const float vy = (-y1 - cy1) / ry;
    const float LenU = std::hypot(ux, uy);
    const float LenV = std::hypot(vx, vy);
    float Theta1 = std::acos(std::clamp(ux / LenU, -1.0f, 1.0f));
    if (uy < 0)
        Theta1 = -Theta1;
    if (Theta1 < 0)
        Theta1 += float(2 * Pi);
    float Delta = std::acos(std::clamp((ux * vx + uy * vy) / (LenU * LenV), -1.0f, 1.0f));
    if (ux * vy - uy * vx < 0)
        Delta = -Delta;
    // Theta1 and Delta are parametric, whereas the results are polar. Theta1 lies in 0 .. 2*pi and
    // Delta within half a turn, so their sum needs at most the single normalising step of
    // EllipseAngle.
    const float Start = XEllipse(Theta1, rx, ry);
    const float End = XEllipse(Theta1 + Delta, rx, ry);
    float Sweep = End - Start;
    // Both angles lie in 0 .. 2*pi, so one turn is enough to give the sweep its demanded sign: 270
    // to 90 degrees is -180, or 180 with SweepFlag set.
    if (!SweepFlag && Sweep > 0)
        Sweep -= float(2 * Pi);
    else if (SweepFlag && Sweep < 0)
        Sweep += float(2 * Pi);
    AStart = float(Start / DegToRad);
    ASweep = float(Sweep / DegToRad);
}

TSvgArcKind THtPath::SvgArcToBeziers(double X0, double Y0, double X, double Y, double Rx, double Ry, double Phi,
                                     bool LargeFlag, bool SweepFlag, TPointFArray& Points)
{
    Points.clear();
    if (!ArcFinite(X0) || !ArcFinite(Y0) || !ArcFinite(X) || !ArcFinite(Y))
        return sakLine;
    if (X == X0 && Y == Y0)
        return sakNone;
    if (!ArcFinite(Rx) || !ArcFinite(Ry) || !ArcFinite(Phi))
        return sakLine;
    double rx = std::fabs(Rx);
    double ry = std::fabs(Ry);
    if (rx < 1e-9 || ry < 1e-9)
        return sakLine;
    const double PhiRad = Phi * DegToRad;
    const double CosPhi = std::cos(PhiRad);
    const double SinPhi = std::sin(PhiRad);
    double x1;
    double y1;
    HalfChord(X0, Y0, X, Y, CosPhi, SinPhi, x1, y1);
    const double Lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    double Coef = 0;
    // For radii that have to grow, Coef stays 0 and the centre is the middle of the chord.
    if (Lambda > 1) {
        rx *= std::sqrt(Lambda);
        ry *= std::sqrt(Lambda);
    } else if (Lambda < 1e-30) {
        return sakLine;
    } else {
        Coef = std::sqrt((1 - Lambda) / Lambda);
        if (LargeFlag == SweepFlag)
            Coef = -Coef;
    }
    const double cx1 = Coef * rx * y1 / ry;
    const double cy1 = -Coef * ry * x1 / rx;
    const double CX = CosPhi * cx1 - SinPhi * cy1 + (X0 + X) / 2;
    const double CY = SinPhi * cx1 + CosPhi * cy1 + (Y0 + Y) / 2;
    // The angles stay parametric, because the points below are mapped from the unit circle.
    const double Theta1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double Delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - Theta1;
    if (SweepFlag && Delta < 0)
        Delta += 2 * Pi;
    else if (!SweepFlag && Delta > 0)
        Delta -= 2 * Pi;

    // The small deduction keeps a quarter turn that rounding made slightly too long in one
    // segment; the lower bound of 1 prevents a division by zero.
    const int n = std::max(1, int(std::ceil(std::fabs(Delta) / (Pi / 2) - 1e-6)));
    const double Step = Delta / n;
    // Length of the control handles on the unit circle, about 0.5523 for a quarter turn. It takes
    // the sign of Step, so both directions share the formulas below.
    const double t = std::tan(Step / 4) * 4 / 3;
    const auto Map = [&](double ux, double uy) {
        return TPointF{float(CX + rx * ux * CosPhi - ry * uy * SinPhi),
                       float(CY + rx * ux * SinPhi + ry * uy * CosPhi)};
    };
    Points.reserve(std::size_t(3 * n));
    for (int i = 0; i < n; ++i) {
        const double a = Theta1 + i * Step;
        const double b = a + Step;
        Points.push_back(Map(std::cos(a) - t * std::sin(a), std::sin(a) + t * std::cos(a)));
        Points.push_back(Map(std::cos(b) + t * std::sin(b), std::sin(b) - t * std::cos(b)));
        Points.push_back(Map(std::cos(b), std::sin(b)));
    }
    // Replaces the rounded end by the given one, so that the next command continues without a gap.
    Points.back() = {float(X), float(Y)};
    return sakCurves;
}

bool THtPath::SvgArcRot0NeedsExact(double X0, double Y0, double X, double Y, double Rx, double Ry)
{
    if (!ArcFinite(X0) || !ArcFinite(Y0) || !ArcFinite(X) || !ArcFinite(Y) || !ArcFinite(Rx) || !ArcFinite(Ry))
        return true;
    if ((X == X0 && Y == Y0) || Rx < 1e-9 || Ry < 1e-9)
        return true;
    double u = (X0 - X) / 2 / Rx;
    double v = (Y0 - Y) / 2 / Ry;
    const double Lambda = u * u + v * v;
    if (Lambda < 1e-7)
        return true;
    const double s = std::sqrt(Lambda);
    const double m = std::max(Rx, Ry);
    // The radii would have to grow, or are huge against the chord.
    if ((s - 1) * m > 0.1 || 1.5e-8 * m / s > 0.1)
        return true;
    double k = 0;
    if (Lambda >= 1) {
        u /= s;
        v /= s;
    } else {
        k = std::sqrt((1 - Lambda) / Lambda);
    }
    // How far a point of the centre-parameter arc strays from the true one.
    const auto Dev = [Rx, Ry](double a, double c) {
        // Compares the true point (Rx*a, Ry*c) with the one found by using its polar angle as a
        // parametric angle. For a circle e equals the radius and the result is about 0; radii 20
        // and 10 at 45 degrees give about 4.56.
        const double e = std::hypot(Rx * a, Ry * c);
        if (e < 1e-9)
            return 0.0;
        return std::hypot(Rx * a * (Rx - e) / e, Ry * c * (Ry - e) / e);
    };
    // These are the two arc ends for one of the possible centres. The other centre gives the same
    // pairs negated, with equal deviations, so the flags are not needed.
    return Dev(u - k * v, k * u + v) > 0.1 || Dev(-u - k * v, k * u - v) > 0.1;
}
