#pragma once
// THtPath: the abstract geometry that canvases fill, stroke, clip to and
// hit-test. Every back-end has its own path class; a device path may keep a
// recorded twin (THtCustomPath, see custom_path.h) so that its geometry can
// also be written as SVG path data, measured and replayed. The class also
// carries the ellipse helpers that convert between angle conventions and turn
// arcs into cubic Bezier segments. Coordinates are canvas units, angles
// degrees unless stated.

#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

struct THtMatrixData;
class THtCustomPath;

using TPointFArray = std::vector<TPointF>;

// Result of SvgArcToBeziers.
enum TSvgArcKind : quint8
{
    sakNone,   // nothing to draw
    sakLine,   // draw a straight line to the end point
    sakCurves  // cubic Bezier points were produced
};

class THtPath
{
public:
    explicit THtPath(bool AForClip = false);
    // A device path frees its recorded twin (never itself).
    virtual ~THtPath();
    THtPath(const THtPath&) = delete;
    THtPath& operator=(const THtPath&) = delete;

    bool ForClip() const { return FForClip; }
    // Paths made through a class reference start blank; readers of stored
    // paths set the flag afterwards.
    virtual void SetForClip(bool Value) { FForClip = Value; }
    virtual bool GetFillModeWinding() const { return FFillModeWindings; }
    virtual void SetFillModeWinding(bool Value) { FFillModeWindings = Value; }
    bool EvenOdd() const { return FEvenOdd; }
    virtual void SetEvenOdd(bool Value) { FEvenOdd = Value; }
    // The recorded twin; a THtCustomPath answers itself. May be null.
    THtCustomPath* CustomPath() const { return FCustomPath; }
    // Set by the replay of a recorded clip when the rebuilt device path
    // cannot carry the recorded geometry exactly.
    bool ClipTransferLossy() const { return FClipTransferLossy; }
    void SetClipTransferLossy(bool Value) { FClipTransferLossy = Value; }

    virtual void BeginPath() {}
    virtual void EndPath() {}
    virtual void Clear() = 0;
    // A new path of the same class with the same content.
    virtual std::unique_ptr<THtPath> Clone() const = 0;
    virtual void StartFigure() {}
    virtual void CloseFigure() {}
    // MoveTo(x1, y1), then LineTo(x2, y2).
    virtual void AddLine(float x1, float y1, float x2, float y2);
    // An arc of the ellipse inscribed in (X, Y, w, h) from StartAngle,
    // sweeping SweepAngle degrees (positive is clockwise on the y-down
    // canvas). Callers pass Width 1; the recorded path does not store it.
    virtual void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float Width) = 0;
    // Here: four lines from (X, Y) clockwise, without a close.
    virtual void AddRectangle(float X, float Y, float w, float h);
    // Four edges and four quarter arcs (the arc boxes limited to the box),
    // without a close.
    virtual void AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY);
    // Cubic Bezier triples (control, control, end) from the current point.
    virtual void AddBeziers(std::span<const TPointF> /*Points*/) {}
    // Quadratic pairs (control, end), converted to cubic triples and handed
    // to AddBeziers in one call.
    virtual void AddQBeziers(std::span<const TPointF> Points);
    virtual void AddPath(const THtPath& APath) = 0;
    // Bounds, transformed by M when given.
    virtual void GetBounds(TRectF& R, const THtMatrixData* M) const = 0;
    virtual void Transform(const THtMatrixData& M) = 0;
    virtual void MoveTo(float CX, float CY) = 0;
    virtual void LineTo(float X, float Y) = 0;
    // Here: an arc of 359.9 degrees from 0.
    virtual void AddEllipse(float X, float Y, float w, float h);
    // Appends the geometry of SVG path data; never raises (defined with the
    // path-data reader in path_data.cpp).
    virtual void Parse(QStringView s);
    virtual bool Empty() const { return false; }
    // The twin's path data, empty without a twin.
    virtual QString AsString() const;

    void AddRectangle(const TRectF& R);
    void AddRoundRect(const TRectF& R, float RadiusX, float RadiusY);

    // Polar angle (radians, 0 .. 2*pi) of the point at parametric angle
    // Angle on the ellipse with radii Rx, Ry.
    static float XEllipse(float Angle, float Rx, float Ry);
    // The inverse: the parametric angle of the point at polar angle Angle.
    static float XCircle(float Angle, float Rx, float Ry);
    // Center + (RadiusX*cos a, RadiusY*sin a), Angle in degrees (parametric).
    static TPointF GetPositionForAngle(double Angle, const TPointF& Center, float RadiusX, float RadiusY);
    // Cubic approximation of an arc of the ellipse centred at (CX, CY), angles
    // in radians (parametric): 3n + 1 points for n quarter segments at most;
    // a zero or non-finite sweep leaves Pts unchanged. Sweeps beyond one full
    // turn are reduced to one turn plus the remainder (same end point).
    static void ArctoBezier(float CX, float CY, float RX, float RY, double StartAngle, double SweepAngle,
                            TPointFArray& Pts);

    // SVG arc notation helpers of the path-data reader (defined in
    // path_data.cpp). CalcArc: centre parameters, angles in degrees.
    static void CalcArc(float X0, float Y0, float X, float Y, float Rx, float Ry, float Phi, bool LargeFlag,
                        bool SweepFlag, float& CX, float& CY, float& AStart, float& ASweep);
    // Exact conversion into 3n Bezier points (no start point), the last one
    // exactly (X, Y).
    static TSvgArcKind SvgArcToBeziers(double X0, double Y0, double X, double Y, double Rx, double Ry, double Phi,
                                       bool LargeFlag, bool SweepFlag, TPointFArray& Points);
    // True when an unrotated arc must not be drawn as a centre-parameter arc.
    static bool SvgArcRot0NeedsExact(double X0, double Y0, double X, double Y, double Rx, double Ry);

protected:
    // Back-ends point this at the twin they own; THtCustomPath at itself.
    THtCustomPath* FCustomPath = nullptr;

private:
    bool FForClip;
    bool FFillModeWindings = false;
    bool FEvenOdd = false;
    bool FClipTransferLossy = false;
};
