#pragma once
// The path of the GDI canvas. Every figure operation is recorded three
// times: in a painter path (for anti-aliased drawing), as a device-context
// path in a private memory DC (for GDI filling, stroking, clipping and
// regions, read back as integer points with PT_* types when the path ends),
// and in the recorded twin (SVG path data and exact re-parsing). A path that
// is one rectangle or rounded rectangle remembers that shape, so that it
// replays as Rectangle or RoundRect instead of a polygon.

#include "platform/gdi/gdi_types.h"
#include "platform/graphics/gfx_path.h"
#include "pressbench/canvas/class_ref.h"
#include "pressbench/canvas/path.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class THtPathGDI : public THtPath
{
public:
    // Creates the recorded twin and begins the device path.
    explicit THtPathGDI(bool AForClip = false);
    ~THtPathGDI() override;

    static THtClassRef<THtPath> StaticClass();

    // A clip path's rectangles reach one unit further right and down.
    void SetForClip(bool Value) override;
    bool GetFillModeWinding() const override { return FModeWinding; }
    void SetFillModeWinding(bool Value) override;
    // EHtCanvasError "Duplicate call to BeginPath" while a path is open.
    void BeginPath() override;
    // Reads the points back and frees the memory DC; nothing once ended.
    void EndPath() override;
    void Clear() override;
    // A path ended at once, with the points of this one and no curves flag.
    std::unique_ptr<THtPath> Clone() const override;
    void CloseFigure() override;
    void AddLine(float x1, float y1, float x2, float y2) override;
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float AWidth) override;
    void AddRectangle(float X, float Y, float w, float h) override;
    void AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY) override;
    void AddBeziers(std::span<const TPointF> Points) override;
    // APath must be a THtPathGDI (else EHtInvalidCast).
    void AddPath(const THtPath& APath) override;
    // Ends the path; the integer points' bounds, all zero when empty. M is
    // not used.
    void GetBounds(TRectF& R, const THtMatrixData* M) const override;
    // Existing painter and twin points move; device geometry added later
    // goes through M.
    void Transform(const THtMatrixData& M) override;
    void MoveTo(float CX, float CY) override;
    void LineTo(float X, float Y) override;
    // No points once ended; before, no figure operation yet.
    bool Empty() const override;
    using THtPath::AddRectangle;
    using THtPath::AddRoundRect;

    // ALTERNATE or WINDING for the device context.
    int PolyFillMode() const;
    // Replays the ended path into DC (Rectangle, RoundRect or PolyDraw),
    // bracketed by BeginPath/EndPath on DC when Bracket; nothing without
    // points. Failing calls raise EOSError.
    void Replay(HDC DC, bool Bracket) const;
    // The path's region (path coordinates), built once; null when empty.
    HRGN Region() const;

    const std::vector<POINT>& Points() const;
    const std::vector<quint8>& PointTypes() const;
    qint32 PointCount() const { return qint32(Points().size()); }
    bool HasCurves() const { return fHasCurves; }
    bool IsRectShortcut() const { return fIsRect; }
    bool IsRoundRectShortcut() const { return fIsRoundRect; }
    bool SealedClone() const { return fSealedClone; }
    bool Ended() const { return FDevice.Ended; }
    const TGfxPath& GPath() const { return FGPath; }

private:
    // The device path state changes when a const query ends the path.
    struct TDevicePath
    {
        HDC TempDC;
        std::vector<POINT> Points;
        std::vector<quint8> Types;
        bool Ended = false;
        HRGN Region;
    };

    void EnsureEnded() const;
    void ClearShortcut() { fIsRect = fIsRoundRect = false; }
    // A rectangle or rounded rectangle (Radius 0: plain) as the first figure.
    void NoteShortcut(const RECT& R, qint32 RadiusX, qint32 RadiusY, bool Round);
    void DeleteRegion() const;
    void OpenDevicePath();
    void FreeDevicePath();

    mutable TDevicePath FDevice;
    TGfxPath FGPath;
    bool FModeWinding = false;
    bool first = true;
    bool fSealedClone = false;
    qint32 fCD = 0;
    RECT fRect;
    qint32 fRadiusX = 0;
    qint32 fRadiusY = 0;
    bool fIsRoundRect = false;
    bool fIsRect = false;
    bool fHasCurves = false;
};
