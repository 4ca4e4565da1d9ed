/*
 * Builds one path in three forms side by side: rounded points in a GDI path bracket on a private
 * memory DC, float geometry in FGPath, and FCustomPath. EnsureEnded closes the bracket, copies its
 * points and types into vectors and gives up the DC; bounds, replay, cloning and the region read
 * those vectors. Reading therefore ends the path, and adding more needs a new bracket from
 * BeginPath or Clear. The flag "first" and the shortcut fields let a path made of one rectangle or
 * rounded rectangle be replayed by a single GDI call.
 */
#include "pressbench/canvas/gdi/path_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_paths.h"
#include "platform/gdi/gdi_shapes.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/dom/ht_text.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <limits>

namespace {

qint32 HalfAway(float V)
{
    // MoveTo, LineTo and AddLine round through here; rectangles, arcs and curves go through
    // GdiRound.
    return RoundHalfAway(double(V));
}

POINT RoundedPoint(const TPointF& P)
{
    return POINT{GdiRound(P.X), GdiRound(P.Y)};
}

}  // namespace

THtPathGDI::THtPathGDI(bool AForClip) : THtPath(AForClip)
{
    // The extra unit that clip paths add to the right and bottom of rectangles: X = 10 and w = 20
    // give a right edge of 30, or 31 for a clip path.
    fCD = AForClip ? 1 : 0;
    FCustomPath = new THtCustomPath(AForClip);
    // The path is open for drawing from the start, so calling BeginPath before the path has ended
    // throws.
    BeginPath();
}

THtPathGDI::~THtPathGDI()
{
    FreeDevicePath();
    DeleteRegion();
}

THtClassRef<THtPath> THtPathGDI::StaticClass()
{
    return HtClassOf<THtPath, THtPathGDI>();
}

void THtPathGDI::SetForClip(bool Value)
{
    THtPath::SetForClip(Value);
    FCustomPath->SetForClip(Value);
    // Only shapes added from now on use the new value; points already recorded do not move.
    fCD = Value ? 1 : 0;
}

void THtPathGDI::SetFillModeWinding(bool Value)
{
    FGPath.SetWinding(Value);
    FModeWinding = Value;
}

int THtPathGDI::PolyFillMode() const
{
    // Even-odd takes precedence over the winding mode.
    return FModeWinding && !EvenOdd() ? WINDING : ALTERNATE;
}

void THtPathGDI::OpenDevicePath()
{
    if (!FDevice.TempDC)
        FDevice.TempDC = CreateCompatibleDC(HDC());
    // AddArc changes the DC's arc direction and Clear reuses the DC, so each bracket sets it
    // again.
    SetArcDirection(FDevice.TempDC, AD_CLOCKWISE);
    Win32Check(::BeginPath(FDevice.TempDC));
}

void THtPathGDI::FreeDevicePath()
{
    // After EnsureEnded there is no DC left and nothing to do.
    if (!FDevice.TempDC)
        return;
    ::EndPath(FDevice.TempDC);
    DeleteDC(FDevice.TempDC);
    FDevice.TempDC = HDC();
}

void THtPathGDI::DeleteRegion() const
{
    // The region is a cache, which is why a const method may drop it.
    if (FDevice.Region)
        DeleteObject(FDevice.Region);
    FDevice.Region = HRGN();
}

void THtPathGDI::BeginPath()
{
    FGPath.Reset();
    if (FDevice.TempDC)
        throw EHtCanvasError(QStringLiteral("Duplicate call to BeginPath"));
    OpenDevicePath();
    FDevice.Ended = false;
    first = true;
    FCustomPath->BeginPath();
}

void THtPathGDI::EndPath()
{
    if (FDevice.Ended)
        return;
    EnsureEnded();
    FCustomPath->EndPath();
}

void THtPathGDI::EnsureEnded() const
{
    if (FDevice.Ended)
        return;
    FDevice.Ended = true;
    // The local owner frees the DC even when the check below throws, and clearing TempDC keeps the
    // destructor from deleting it a second time.
    const TOwnedDC DC(FDevice.TempDC);
    FDevice.TempDC = HDC();
    Win32Check(::EndPath(DC));
    // The first GetPath call, with size 0, only returns the number of points; its error value -1
    // is treated as an empty path.
    const int Count = std::max(GetPath(DC, nullptr, nullptr, 0), 0);
    FDevice.Points.assign(size_t(Count), POINT());
    FDevice.Types.assign(size_t(Count), 0);
    if (Count > 0)
        GetPath(DC, FDevice.Points.data(), FDevice.Types.data(), Count);
}

void THtPathGDI::Clear()
{
    FGPath.Reset();
    FGPath.SetWinding(FModeWinding);
    // Ends the open bracket so that OpenDevicePath can start a new one on the same DC; the new
    // bracket discards the old points.
    if (FDevice.TempDC)
        ::EndPath(FDevice.TempDC);
    // The cached region belongs to the old points.
    DeleteRegion();
    OpenDevicePath();
    FDevice.Points.clear();
    FDevice.Types.clear();
    ClearShortcut();
    fHasCurves = false;
    FDevice.Ended = false;
    first = true;
    FCustomPath->Clear();
}

std::unique_ptr<THtPath> THtPathGDI::Clone() const
{
    // Cloning ends the source path as well. The device points are then copied as they are, without
    // being rounded a second time.
    EnsureEnded();
    auto Result = std::make_unique<THtPathGDI>(ForClip());
    Result->FModeWinding = FModeWinding;
    Result->SetEvenOdd(EvenOdd());
    if (!FDevice.Points.empty())
        Win32Check(
            PolyDraw(Result->FDevice.TempDC, FDevice.Points.data(), FDevice.Types.data(), int(FDevice.Points.size())));
    Result->FCustomPath->AddPath(*FCustomPath);
    Result->first = first;
    Result->EndPath();
    Result->fSealedClone = true;
    return Result;
}

void THtPathGDI::CloseFigure()
{
    FGPath.CloseFigure();
    Win32Check(::CloseFigure(FDevice.TempDC));
    FCustomPath->CloseFigure();
}

void THtPathGDI::MoveTo(float CX, float CY)
{
    // A new figure; an open one stays open (strokes must not close it).
    FGPath.StartFigure();
    // The zero-length line gives FGPath a last point for the next LineTo to start from. "first" is
    // left alone, so an open path with nothing but a MoveTo still counts as empty.
    FGPath.AddLine(QPointF(CX, CY), QPointF(CX, CY));
    MoveToEx(FDevice.TempDC, HalfAway(CX), HalfAway(CY), nullptr);
    FCustomPath->MoveTo(CX, CY);
}

void THtPathGDI::LineTo(float X, float Y)
{
    const QPointF To(X, Y);
    // Without a last point the line starts at its own end and has no length.
    FGPath.AddLine(FGPath.LastPoint().value_or(To), To);
    ClearShortcut();
    Win32Check(::LineTo(FDevice.TempDC, HalfAway(X), HalfAway(Y)));
    first = false;
    FCustomPath->LineTo(X, Y);
}

void THtPathGDI::AddLine(float x1, float y1, float x2, float y2)
{
    ClearShortcut();
    FGPath.AddLine(QPointF(x1, y1), QPointF(x2, y2));
    if (x1 != x2 && y1 != y2) {
        // Sloping lines set the curve flag too; axis-parallel ones do not.
        fHasCurves = true;
        MoveToEx(FDevice.TempDC, HalfAway(x1), HalfAway(y1), nullptr);
        Win32Check(::LineTo(FDevice.TempDC, HalfAway(x2), HalfAway(y2)));
    } else {
        // Axis-parallel lines land on the pixel the coordinate starts.
        MoveToEx(FDevice.TempDC, HalfAway(x1 - 0.5f), HalfAway(y1 - 0.5f), nullptr);
        ::LineTo(FDevice.TempDC, HalfAway(x2 - 0.5f), HalfAway(y2 - 0.5f));
    }
    first = false;
    FCustomPath->AddLine(x1, y1, x2, y2);
}

void THtPathGDI::AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float AWidth)
{
    ClearShortcut();
    FGPath.AddArc(QRectF(X, Y, w, h), StartAngle, SweepAngle);
    fHasCurves = true;
    const TPointF C{float(GdiRound(X + w / 2 - 0.5f)), float(GdiRound(Y + h / 2 - 0.5f))};
    const HDC DC = FDevice.TempDC;
    if (w == h) {
        // The tenth keeps odd widths off a rounding tie: a width of 21 gives 10.4 and so a radius
        // of 10.
        const float r = w / 2 - 0.1f;
        // AngleArc first draws a line from the current position to the start of the arc. For the
        // first shape the position is moved there, so no stray line appears; later arcs are joined
        // on purpose.
        if (first) {
            const TPointF P = GetPositionForAngle(StartAngle, C, float(GdiRound(r)), float(GdiRound(h / 2 - 0.1f)));
            MoveToEx(DC, GdiRound(P.X), GdiRound(P.Y), nullptr);
        }
        // AngleArc counts angles counterclockwise, hence both signs are turned: start 0 and sweep
        // 90 become 0 and -90. The radius is unsigned and must not go below 0.
        AngleArc(DC, qint32(C.X), qint32(C.Y), quint32(std::max(GdiRound(r), 0)), -StartAngle, -SweepAngle);
    } else {
        // ArcTo uses the two points only as directions from the centre, so they may lie on a
        // circle and need not be on the ellipse.
        const float R = float(GdiRound(std::max(w, h) / 2));
        const POINT A = RoundedPoint(GetPositionForAngle(StartAngle, C, R, R));
        const POINT B = RoundedPoint(GetPositionForAngle(double(StartAngle) + SweepAngle, C, R, R));
        // ArcTo has no sweep sign, so the direction carries it.
        SetArcDirection(DC, SweepAngle < 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE);
        ArcTo(DC, GdiRound(X - 0.01f), GdiRound(Y - 0.01f), GdiRound(X + w - 0.01f), GdiRound(Y + h - 0.01f), A.X, A.Y,
              B.X, B.Y);
    }
    first = false;
    FCustomPath->AddArc(X, Y, w, h, StartAngle, SweepAngle, AWidth);
}

void THtPathGDI::AddBeziers(std::span<const TPointF> Points)
{
    ClearShortcut();
    if (!Points.empty()) {
        std::vector<QPointF> GP;
        GP.reserve(Points.size() + 1);
        // FGPath needs the start point in front, while PolyBezierTo starts from the DC's current
        // position. It must be read before FCustomPath receives the new points below. Each curve
        // takes three points: six make two curves, with seven entries in GP.
        const TPointF Start = FCustomPath->LastPoint();
        GP.emplace_back(Start.X, Start.Y);
        for (const TPointF& P : Points)
            GP.emplace_back(P.X, P.Y);
        FGPath.AddBeziers(GP);
        fHasCurves = true;
        std::vector<POINT> Device;
        Device.reserve(Points.size());
        for (const TPointF& P : Points)
            Device.push_back(RoundedPoint(P));
        Win32Check(PolyBezierTo(FDevice.TempDC, Device.data(), int(Device.size())));
    }
    // An empty list still drops the shortcut and marks the path as begun.
    first = false;
    FCustomPath->AddBeziers(Points);
}

void THtPathGDI::NoteShortcut(const RECT& R, qint32 RadiusX, qint32 RadiusY, bool Round)
{
    // The shortcut holds only for a path that consists of this one shape, so "first" is read
    // before it is cleared; a second shape finds it False and leaves no shortcut.
    const bool WasFirst = first;
    ClearShortcut();
    first = false;
    if (!WasFirst)
        return;
    fRect = R;
    fRadiusX = RadiusX;
    fRadiusY = RadiusY;
    (Round ? fIsRoundRect : fIsRect) = true;
}

void THtPathGDI::AddRectangle(float X, float Y, float w, float h)
{
    FGPath.AddRectangle(QRectF(X, Y, w, h));
    const RECT R{GdiRound(X), GdiRound(Y), GdiRound(X + w) + fCD, GdiRound(Y + h) + fCD};
    Win32Check(Rectangle(FDevice.TempDC, R.Left, R.Top, R.Right, R.Bottom));
    NoteShortcut(R, 0, 0, false);
    FCustomPath->AddRectangle(X, Y, w, h);
}

void THtPathGDI::AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY)
{
    fHasCurves = true;
    // These are full corner widths, with the radius capped at half the side: w = 100 and RadiusX =
    // 80 give 100. When both reach the full side, the shape is a whole ellipse.
    const float rx = 2 * std::min(RadiusX, w / 2);
    const float ry = 2 * std::min(RadiusY, h / 2);
    if (rx == w && ry == h) {
        FGPath.StartFigure();
        FGPath.AddArc(QRectF(X, Y, w, h), 0, 360);
        FGPath.CloseFigure();
    } else {
        const QRectF B(X - 0.5f, Y - 0.5f, w, h);
        // The quarter arcs run clockwise from the top right corner, so each one ends on the side
        // where the next begins.
        FGPath.StartFigure();
        FGPath.AddArc(QRectF(B.right() - rx, B.top(), rx, ry), 270, 90);
        FGPath.AddArc(QRectF(B.right() - rx, B.bottom() - ry, rx, ry), 0, 90);
        FGPath.AddArc(QRectF(B.left(), B.bottom() - ry, rx, ry), 90, 90);
        FGPath.AddArc(QRectF(B.left(), B.top(), rx, ry), 180, 90);
        FGPath.CloseFigure();
    }
    // The hundredth pulls exact halves down: 10.5 becomes 10.49 and rounds to 10.
    const RECT R{GdiRound(X - 0.01f), GdiRound(Y - 0.01f), GdiRound(X + w - 0.01f) + fCD,
                 GdiRound(Y + h - 0.01f) + fCD};
    // RoundRect expects the width and height of the corner ellipse, so a radius of 4 is passed as
    // 8.
    const qint32 EW = GdiRound(2 * RadiusX);
    const qint32 EH = GdiRound(2 * RadiusY);
    Win32Check(RoundRect(FDevice.TempDC, R.Left, R.Top, R.Right, R.Bottom, EW, EH));
    // The replayed shortcut leaves out the clip path's extra unit.
    NoteShortcut(RECT{R.Left, R.Top, R.Right - fCD, R.Bottom - fCD}, EW, EH, true);
    FCustomPath->AddRoundRect(X, Y, w, h, RadiusX, RadiusY);
}

void THtPathGDI::AddPath(const THtPath& APath)
{
    const auto* Other = dynamic_cast<const THtPathGDI*>(&APath);
    if (!Other)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    FGPath.AddPath(Other->FGPath, true);
    fHasCurves = fHasCurves || Other->fHasCurves;
    if (Other->FDevice.Ended && !Other->FDevice.Points.empty())
        Win32Check(PolyDraw(FDevice.TempDC, Other->FDevice.Points.data(), Other->FDevice.Types.data(),
                            int(Other->FDevice.Points.size())));
    // As the first content, the other path brings its shortcut along; after earlier shapes a
    // shortcut would replay only part of the path, so it is cleared.
    if (first) {
        fRect = Other->fRect;
        fRadiusX = Other->fRadiusX;
        fRadiusY = Other->fRadiusY;
        fIsRect = Other->fIsRect;
        fIsRoundRect = Other->fIsRoundRect;
    } else {
        ClearShortcut();
    }
    first = false;
    FCustomPath->AddPath(*Other->FCustomPath);
}

void THtPathGDI::GetBounds(TRectF& R, const THtMatrixData* /*M*/) const
{
    // The box covers the device points including Bezier control points, so it can be larger than
    // the visible curve. The matrix is ignored, and an empty path gives an empty box.
    EnsureEnded();
    R = TRectF();
    if (FDevice.Points.empty())
        return;
    qint64 MinX = std::numeric_limits<qint32>::max(), MinY = MinX;
    qint64 MaxX = std::numeric_limits<qint32>::min(), MaxY = MaxX;
    for (const POINT& P : FDevice.Points) {
        MinX = std::min<qint64>(MinX, P.X);
        MinY = std::min<qint64>(MinY, P.Y);
        MaxX = std::max<qint64>(MaxX, P.X);
        MaxY = std::max<qint64>(MaxY, P.Y);
    }
    R = TRectF{float(MinX), float(MinY), float(MaxX), float(MaxY)};
}

void THtPathGDI::Transform(const THtMatrixData& M)
{
    FGPath.Transform(QTransform(M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy()));
    if (FDevice.TempDC) {
        if (GetGraphicsMode(FDevice.TempDC) != GM_ADVANCED)
            SetGraphicsMode(FDevice.TempDC, GM_ADVANCED);
        const XFORM X = ToXFORM(M);
        // Left multiplication applies M before the transform already set on the DC.
        Win32Check(ModifyWorldTransform(FDevice.TempDC, &X, MWT_LEFTMULTIPLY));
    }
    FCustomPath->Transform(M);
}

bool THtPathGDI::Empty() const
{
    // While the bracket is open, "first" answers, so that asking does not end the path.
    return FDevice.Ended ? FDevice.Points.empty() : first;
}

const std::vector<POINT>& THtPathGDI::Points() const
{
    EnsureEnded();
    return FDevice.Points;
}

const std::vector<quint8>& THtPathGDI::PointTypes() const
{
    EnsureEnded();
    return FDevice.Types;
}

void THtPathGDI::Replay(HDC DC, bool Bracket) const
{
    EnsureEnded();
    // Returns before a bracket is opened, so an empty path leaves the DC as it was.
    if (FDevice.Points.empty())
        return;
    if (Bracket)
        Win32Check(::BeginPath(DC));
    // The stored points are used only when no shortcut holds. Without Bracket the shape goes
    // straight to the DC, or into a path the caller has opened.
    if (fIsRect)
        Win32Check(Rectangle(DC, fRect.Left, fRect.Top, fRect.Right, fRect.Bottom));
    else if (fIsRoundRect)
        Win32Check(RoundRect(DC, fRect.Left, fRect.Top, fRect.Right, fRect.Bottom, fRadiusX, fRadiusY));
    else
        Win32Check(PolyDraw(DC, FDevice.Points.data(), FDevice.Types.data(), int(FDevice.Points.size())));
    if (Bracket)
        Win32Check(::EndPath(DC));
}

HRGN THtPathGDI::Region() const
{
    // Built once and kept until DeleteRegion; a path without points gives a null handle. The path
    // owns the region, so callers must not delete it.
    if (FDevice.Region || Points().empty())
        return FDevice.Region;
    const TOwnedDC DC(CreateCompatibleDC(HDC()));
    // PathToRegion reads the DC's fill mode, so it has to be set before the conversion.
    SetPolyFillMode(DC, PolyFillMode());
    Replay(DC, true);
    FDevice.Region = PathToRegion(DC);
    return FDevice.Region;
}
