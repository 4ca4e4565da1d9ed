/*
 * Keeps the drawing state of device contexts and turns figures into QPainter calls on the surface
 * each one owns. The public calls resolve a handle to a TGdiDC, mostly through WithDC, and then
 * read or exchange fields of its state S, which SaveDC and RestoreDC copy as a whole. Pens and
 * brushes are held as object ids and looked up when a figure is drawn. While a path is open,
 * figures are recorded in device coordinates instead of being painted.
 */
#include "platform/gdi/gdi_dc.h"

#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_surface.h"

#include <cmath>

namespace {

// CurrentPen and BrushOf compare against these ids to recognise the stock objects whose colour
// comes from the DC's state rather than from the object.
const quint32 DCPenId = GetStockObject(DC_PEN).Id;
const quint32 DCBrushId = GetStockObject(DC_BRUSH).Id;

// Runs Change on the DC's state and answers its result, or Failed for an
// invalid handle.
template <class R, class F>
R WithDC(HDC Handle, R Failed, F&& Change)
{
    // R is deduced from Failed, so the type of that argument fixes the call's return type. gdi::DC
    // sets the error for a bad handle.
    TGdiDC* D = gdi::DC(Handle);
    return D ? Change(*D) : Failed;
}

// Field and Value must deduce the same T, so callers pass a value of the field's exact type.
template <class T>
T Exchange(T& Field, T Value)
{
    const T Old = Field;
    Field = Value;
    return Old;
}

}  // namespace

TGdiDC::TGdiDC(quint32 AKind, std::unique_ptr<TGdiSurface> ASurface)
    : TGdiObject(OBJ_DC), DCKind(AKind), FSurface(std::move(ASurface))
{
    // Selections are ids, not pointers; one that no longer resolves draws as no pen or no brush.
    S.Pen = GetStockObject(BLACK_PEN).Id;
    S.Brush = GetStockObject(WHITE_BRUSH).Id;
    if (AKind == OBJ_MEMDC)
        Bitmap = gdi::DefaultBitmap().Id;
}

TGdiDC::~TGdiDC() = default;

QImage* TGdiDC::Pixels()
{
    // A null image counts as no image, so callers have only one case to test.
    QImage* I = FSurface->Pixels();
    return I && !I->isNull() ? I : nullptr;
}

QTransform TGdiDC::Transform() const
{
    return S.World;
}

const TGdiPenObject* TGdiDC::PenObject() const
{
    return gdi::FindAs<TGdiPenObject>(S.Pen, OBJ_PEN);
}

QPen TGdiDC::CurrentPen() const
{
    const TGdiPenObject* P = PenObject();
    if (!P)
        return QPen(Qt::NoPen);
    QPen Pen = P->ToQPen(S.Pen == DCPenId ? S.DCPen : P->Color);
    // The limit belongs to the DC, not the pen, so it is applied on each lookup.
    Pen.setMiterLimit(S.MiterLimit);
    return Pen;
}

QBrush TGdiDC::CurrentBrush() const
{
    return BrushOf(S.Brush);
}

QBrush TGdiDC::BrushOf(quint32 Id) const
{
    const auto* B = gdi::FindAs<TGdiBrushObject>(Id, OBJ_BRUSH);
    if (!B)
        return QBrush(Qt::NoBrush);
    // The origin is in device pixels while the painter works in logical units, hence the inverse
    // transform. World is kept invertible by the calls that set it.
    return B->ToQBrush(Id == DCBrushId ? S.DCBrush : B->Color, Transform().inverted(), S.BrushOrg);
}

// Paints a figure or, while a path is open, only records it. Points are mapped to device units
// when recorded, so a later change of the transform leaves them in place. A closed figure records
// Fill when there is one, otherwise Outline; an open one is never filled.
bool TGdiDC::Figure(const QPainterPath* Fill, const QPainterPath& Outline, bool Closed)
{
    if (PathOpen) {
        Path.AddPath(Transform().map(Closed && Fill ? *Fill : Outline), Closed);
        return true;
    }
    return FillAndStroke(Closed ? Fill : nullptr, &Outline, CurrentBrush(), CurrentPen());
}

bool TGdiDC::FillAndStroke(const QPainterPath* Fill, const QPainterPath* Outline, const QBrush& Brush, const QPen& Pen)
{
    const bool Filling = Fill && Brush.style() != Qt::NoBrush;
    const bool Stroking = Outline && Pen.style() != Qt::NoPen;
    // With a null brush and a null pen the call succeeds without starting a painter.
    if (!Filling && !Stroking)
        return true;
    const QTransform T = Transform();
    return Paint([&](QPainter& P) {
        if (Filling) {
            // The fill rule is set on a copy, as the caller's path is const. Filling comes first
            // so that the outline lies on top, and without a pen because the stroke may follow a
            // different path.
            QPainterPath Shape = *Fill;
            Shape.setFillRule(FillRule());
            P.setTransform(T);
            P.setPen(Qt::NoPen);
            P.setBrush(Brush);
            P.drawPath(Shape);
        }
        if (Stroking) {
            // Aliased painters put a line at integer x on pixel x.
            P.setTransform(T);
            P.setBrush(Qt::NoBrush);
            P.setPen(Pen);
            P.drawPath(*Outline);
        }
    });
}

namespace gdi {

// Sets the error itself, so callers can simply return their failure value.
TGdiDC* DC(HDC Handle)
{
    auto* D = FindAs<TGdiDC>(Handle.Id, OBJ_DC);
    if (!D)
        SetLastError(ERROR_INVALID_HANDLE);
    return D;
}

HDC NewDC(quint32 Kind, std::unique_ptr<TGdiSurface> Surface)
{
    return HDC{Insert(std::make_unique<TGdiDC>(Kind, std::move(Surface)))};
}

}  // namespace gdi

HDC CreateCompatibleDC(HDC)
{
    return gdi::NewDC(OBJ_MEMDC, std::make_unique<TGdiImageSurface>(nullptr, true));
}

HDC CreateImageDC(QImage& Image)
{
    if (Image.format() != QImage::Format_ARGB32_Premultiplied) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    // The kind is OBJ_DC, so SelectObject refuses to select a bitmap here and the surface stays on
    // Image.
    return gdi::NewDC(OBJ_DC, std::make_unique<TGdiImageSurface>(&Image, false));
}

HDC GetScreenDC()
{
    return gdi::ScreenDC();
}

bool DeleteDC(HDC DC)
{
    // The order matters: stock ids are refused first, then gdi::DC makes sure the id is a DC, so a
    // pen or bitmap id cannot be erased through this call.
    return !gdi::IsStock(DC.Id) && gdi::DC(DC) && gdi::Erase(DC.Id);
}

HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object)
{
    TGdiDC* D = gdi::DC(DC);
    // Kind 0 asks for an object of whatever kind; the switch below sorts them.
    TGdiObject* O = gdi::Find(Object.Id, 0);
    if (!D || !O) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    switch (O->Kind) {
    case OBJ_PEN: return HGDIOBJ{Exchange(D->S.Pen, Object.Id)};
    case OBJ_BRUSH: return HGDIOBJ{Exchange(D->S.Brush, Object.Id)};
    case OBJ_FONT: return HGDIOBJ{Exchange(D->S.Font, Object.Id)};
    // The Id returned is a region kind, not an object, so it must not be passed back to
    // SelectObject to restore the old clip.
    case OBJ_REGION: return HGDIOBJ{quint32(ExtSelectClipRgn(DC, HRGN{Object.Id}, RGN_COPY))};
    case OBJ_BITMAP: {
        if (D->DCKind != OBJ_MEMDC)
            return {};
        // Selecting the same bitmap again into its own DC is allowed. Stock bitmaps are exempt
        // from the one-DC rule.
        for (TGdiObject* Other : gdi::DeviceContexts())
            if (Other != D && static_cast<TGdiDC*>(Other)->Bitmap == Object.Id && !gdi::IsStock(Object.Id))
                return {};
        QImage& Pixels = static_cast<TGdiBitmapObject*>(O)->Image;
        // The surface points at the image inside the bitmap object, so the object must outlive the
        // selection. The cast relies on OBJ_MEMDC contexts having a TGdiImageSurface, as
        // CreateCompatibleDC gives them. A null image leaves the DC with nothing to draw into.
        static_cast<TGdiImageSurface&>(D->Surface()).SetImage(Pixels.isNull() ? nullptr : &Pixels);
        return HGDIOBJ{Exchange(D->Bitmap, Object.Id)};
    }
    default: return {};
    }
}

HGDIOBJ GetCurrentObject(HDC DC, quint32 ObjectType)
{
    return WithDC(DC, HGDIOBJ{}, [&](TGdiDC& D) {
        switch (ObjectType) {
        case OBJ_PEN: return HGDIOBJ{D.S.Pen};
        case OBJ_BRUSH: return HGDIOBJ{D.S.Brush};
        case OBJ_FONT: return HGDIOBJ{D.S.Font};
        case OBJ_BITMAP: return HGDIOBJ{D.Bitmap};
        default: return HGDIOBJ{};
        }
    });
}

COLORREF SetDCPenColor(HDC DC, COLORREF Color)
{
    // The mask drops the top byte, 0x12345678 becoming 0x345678, so a stored colour can never be
    // mistaken for CLR_INVALID.
    return WithDC(DC, CLR_INVALID, [&](TGdiDC& D) { return Exchange(D.S.DCPen, Color & 0xFFFFFF); });
}

COLORREF SetDCBrushColor(HDC DC, COLORREF Color)
{
    return WithDC(DC, CLR_INVALID, [&](TGdiDC& D) { return Exchange(D.S.DCBrush, Color & 0xFFFFFF); });
}

COLORREF GetDCPenColor(HDC DC)
{
    return WithDC(DC, CLR_INVALID, [](TGdiDC& D) { return D.S.DCPen; });
}

COLORREF GetDCBrushColor(HDC DC)
{
    return WithDC(DC, CLR_INVALID, [](TGdiDC& D) { return D.S.DCBrush; });
}

COLORREF SetTextColor(HDC DC, COLORREF Color)
{
    return WithDC(DC, CLR_INVALID, [&](TGdiDC& D) { return Exchange(D.S.TextColor, Color & 0xFFFFFF); });
}

COLORREF SetBkColor(HDC DC, COLORREF Color)
{
    return WithDC(DC, CLR_INVALID, [&](TGdiDC& D) { return Exchange(D.S.BkColor, Color & 0xFFFFFF); });
}

int SetBkMode(HDC DC, int Mode)
{
    // Checked before the handle; 0 is no valid mode, so it can stand for failure.
    if (Mode != TRANSPARENT && Mode != OPAQUE)
        return 0;
    return WithDC(DC, 0, [&](TGdiDC& D) { return Exchange(D.S.BkMode, Mode); });
}

quint32 SetTextAlign(HDC DC, quint32 Align)
{
    // The flags are stored unchecked. Failure is all ones because 0 is a valid alignment, left and
    // top.
    return WithDC(DC, quint32(0xFFFFFFFF), [&](TGdiDC& D) { return Exchange(D.S.TextAlign, Align); });
}

quint32 GetTextAlign(HDC DC)
{
    return WithDC(DC, quint32(0xFFFFFFFF), [](TGdiDC& D) { return D.S.TextAlign; });
}

int SetPolyFillMode(HDC DC, int Mode)
{
    if (Mode != ALTERNATE && Mode != WINDING)
        return 0;
    return WithDC(DC, 0, [&](TGdiDC& D) { return Exchange(D.S.FillMode, Mode); });
}

int GetPolyFillMode(HDC DC)
{
    return WithDC(DC, 0, [](TGdiDC& D) { return D.S.FillMode; });
}

int SetArcDirection(HDC DC, int Direction)
{
    if (Direction != AD_CLOCKWISE && Direction != AD_COUNTERCLOCKWISE)
        return 0;
    return WithDC(DC, 0, [&](TGdiDC& D) { return Exchange(D.S.ArcDirection, Direction); });
}

int GetArcDirection(HDC DC)
{
    return WithDC(DC, 0, [](TGdiDC& D) { return D.S.ArcDirection; });
}

int SetStretchBltMode(HDC DC, int Mode)
{
    // A range test is enough because the four modes are numbered consecutively.
    if (Mode < BLACKONWHITE || Mode > HALFTONE)
        return 0;
    return WithDC(DC, 0, [&](TGdiDC& D) { return Exchange(D.S.StretchMode, Mode); });
}

int GetStretchBltMode(HDC DC)
{
    return WithDC(DC, 0, [](TGdiDC& D) { return D.S.StretchMode; });
}

bool SetMiterLimit(HDC DC, float Limit, float* Old)
{
    // Written as a negation so that NaN is refused too; Limit < 1 would let it through.
    if (!(Limit >= 1))
        return false;
    return WithDC(DC, false, [&](TGdiDC& D) {
        const float Previous = Exchange(D.S.MiterLimit, Limit);
        if (Old)
            *Old = Previous;
        return true;
    });
}

bool SetBrushOrgEx(HDC DC, qint32 X, qint32 Y, POINT* Old)
{
    return WithDC(DC, false, [&](TGdiDC& D) {
        const QPoint Previous = Exchange(D.S.BrushOrg, QPoint(X, Y));
        if (Old)
            *Old = POINT{Previous.x(), Previous.y()};
        return true;
    });
}

int SaveDC(HDC DC)
{
    return WithDC(DC, 0, [](TGdiDC& D) {
        // Only S is saved. The selected bitmap and the open path live outside it and are not
        // brought back by RestoreDC.
        D.Saved.push_back(D.S);
        return int(D.Saved.size());
    });
}

bool RestoreDC(HDC DC, int Which)
{
    return WithDC(DC, false, [&](TGdiDC& D) {
        const qint64 Depth = qint64(D.Saved.size());
        // With three saved states, -1 gives 3 and -3 gives 1, while -4 gives 0 and fails. The
        // 64-bit type keeps the sum from overflowing for extreme values of Which.
        const qint64 Target = Which < 0 ? Depth + Which + 1 : Which;
        if (Which == 0 || Target < 1 || Target > Depth)
            return false;
        // Copied before the resize, which destroys the entry. Restoring state 2 of 3 leaves one
        // saved state.
        D.S = D.Saved[size_t(Target - 1)];
        D.Saved.resize(size_t(Target - 1));
        return true;
    });
}

int SetGraphicsMode(HDC DC, int Mode)
{
    if (Mode != GM_COMPATIBLE && Mode != GM_ADVANCED)
        return 0;
    return WithDC(DC, 0, [&](TGdiDC& D) {
        // Together with the GM_ADVANCED checks in the transform setters, this keeps World an
        // identity whenever the mode is GM_COMPATIBLE.
        if (Mode == GM_COMPATIBLE && !D.S.World.isIdentity())
            return 0;
        return Exchange(D.S.GraphicsMode, Mode);
    });
}

int GetGraphicsMode(HDC DC)
{
    return WithDC(DC, 0, [](TGdiDC& D) { return D.S.GraphicsMode; });
}

bool SetWorldTransform(HDC DC, const XFORM& X)
{
    const QTransform T = ToQTransform(X);
    // A singular or non-finite matrix has no usable inverse, which BrushOf and DPtoLP need.
    if (!std::isfinite(T.determinant()) || T.determinant() == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return WithDC(DC, false, [&](TGdiDC& D) {
        if (D.S.GraphicsMode != GM_ADVANCED)
            return false;
        D.S.World = T;
        return true;
    });
}

bool GetWorldTransform(HDC DC, XFORM& X)
{
    return WithDC(DC, false, [&](TGdiDC& D) {
        X = FromQTransform(D.S.World);
        return true;
    });
}

bool ModifyWorldTransform(HDC DC, const XFORM* X, quint32 Mode)
{
    return WithDC(DC, false, [&](TGdiDC& D) {
        if (D.S.GraphicsMode != GM_ADVANCED)
            return false;
        // X is not read for this mode and may be null.
        if (Mode == MWT_IDENTITY) {
            D.S.World = QTransform();
            return true;
        }
        if (!X || (Mode != MWT_LEFTMULTIPLY && Mode != MWT_RIGHTMULTIPLY))
            return false;
        const QTransform M = ToQTransform(*X);
        // Qt applies the left factor first. With World moving by 100 and X scaling by 2, x = 10
        // becomes 120 for MWT_LEFTMULTIPLY and 220 for MWT_RIGHTMULTIPLY.
        const QTransform R = Mode == MWT_LEFTMULTIPLY ? M * D.S.World : D.S.World * M;
        // The product is tested, not just X: two invertible matrices can still overflow or
        // underflow together. On failure World keeps its old value.
        if (!std::isfinite(R.determinant()) || R.determinant() == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        D.S.World = R;
        return true;
    });
}

namespace {

qint32 RoundAway(double V)
{
    return gdi::ToInt(V);
}

// Converts the points in place and leaves them untouched on failure. A null Points is accepted
// when Count is 0. Rounding makes round trips inexact: at scale 0.5, 3 maps to 1.5, is stored as 2
// and comes back as 4.
bool MapPoints(HDC DC, POINT* Points, int Count, bool ToDevice)
{
    if (Count < 0 || (Count > 0 && !Points))
        return false;
    return WithDC(DC, false, [&](TGdiDC& D) {
        bool Invertible = true;
        const QTransform T = ToDevice ? D.Transform() : D.Transform().inverted(&Invertible);
        if (!Invertible)
            return false;
        for (int I = 0; I < Count; ++I) {
            const QPointF P = T.map(QPointF(Points[I].X, Points[I].Y));
            Points[I] = POINT{RoundAway(P.x()), RoundAway(P.y())};
        }
        return true;
    });
}

}  // namespace

bool LPtoDP(HDC DC, POINT* Points, int Count)
{
    return MapPoints(DC, Points, Count, true);
}

bool DPtoLP(HDC DC, POINT* Points, int Count)
{
    return MapPoints(DC, Points, Count, false);
}

int GetDeviceCaps(HDC DC, int Index)
{
    return WithDC(DC, 0, [&](TGdiDC& D) { return D.Surface().DeviceCaps(Index); });
}

bool MoveToEx(HDC DC, qint32 X, qint32 Y, POINT* Old)
{
    return WithDC(DC, false, [&](TGdiDC& D) {
        const QPointF Previous = Exchange(D.S.Position, QPointF(X, Y));
        if (Old)
            *Old = POINT{RoundAway(Previous.x()), RoundAway(Previous.y())};
        // An open path holds device coordinates, as in Figure, so the new position is mapped
        // before it is added.
        if (D.PathOpen)
            D.Path.MoveTo(D.ToDevice(D.S.Position));
        return true;
    });
}

bool GetCurrentPositionEx(HDC DC, POINT& P)
{
    return WithDC(DC, false, [&](TGdiDC& D) {
        P = POINT{RoundAway(D.S.Position.x()), RoundAway(D.S.Position.y())};
        return true;
    });
}

QImage* DCImage(HDC DC)
{
    // The cast gives WithDC its return type; a bare nullptr would deduce std::nullptr_t.
    return WithDC(DC, static_cast<QImage*>(nullptr), [](TGdiDC& D) { return D.Pixels(); });
}

struct TGdiPaintScope::TImpl
{
    // Set only once BeginPaint has given a painter, so the destructor knows whether an EndPaint is
    // due.
    TGdiDC* DC = nullptr;
};

TGdiPaintScope::TGdiPaintScope(HDC DC) : FImpl(std::make_unique<TImpl>())
{
    TGdiDC* D = gdi::DC(DC);
    // An unset clip means unrestricted drawing, whereas an empty one means nothing can be drawn;
    // only the latter stops here.
    if (!D || (D->S.Clip && D->S.Clip->isEmpty()))
        return;
    FPainter = D->Surface().BeginPaint(D->S.Clip);
    if (!FPainter)
        return;
    FImpl->DC = D;
    FPainter->setTransform(D->Transform());
    FPainter->setPen(Qt::NoPen);
    FPainter->setBrush(Qt::NoBrush);
}

TGdiPaintScope::~TGdiPaintScope()
{
    // Balances a successful BeginPaint. The DC is reached through a plain pointer, so deleting it
    // inside the scope would leave this dangling.
    if (FPainter && FImpl->DC)
        FImpl->DC->Surface().EndPaint();
}
