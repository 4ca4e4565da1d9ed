/*
 * Creates, queries and deletes pens, brushes and regions, and combines and fills regions. The
 * create functions check their arguments, build an object and put it into the table last, so a
 * refused call leaves nothing behind. Later calls look the handle up again by number and kind and
 * fail when that finds nothing. Regions hold painter paths in device pixels, and the functions
 * that change or measure one finish by classifying its path as empty, rectangular or complex.
 */
#include "platform/gdi/gdi_objects.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"

#include <QPolygonF>

#include <cmath>

namespace {

template <class H>
H Handle(std::unique_ptr<TGdiObject> Object)
{
    return H{gdi::Insert(std::move(Object))};
}

HPEN Invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
}

TGdiRegionObject* Region(HRGN R)
{
    auto* O = gdi::FindAs<TGdiRegionObject>(R.Id, OBJ_REGION);
    if (!O)
        SetLastError(ERROR_INVALID_HANDLE);
    return O;
}

// Emptiness is judged by pixels, not by the path: a sliver that yields no pixel box is a
// NULLREGION.
int KindOf(const QPainterPath& Path)
{
    if (gdi::PixelBox(Path).isEmpty())
        return NULLREGION;
    return gdi::IsRectPath(Path.simplified(), nullptr) ? SIMPLEREGION : COMPLEXREGION;
}

HRGN NewRegion(QPainterPath Path)
{
    return Handle<HRGN>(std::make_unique<TGdiRegionObject>(std::move(Path)));
}

}  // namespace

HPEN CreatePen(quint32 Style, qint32 Width, COLORREF Color)
{
    const quint32 Line = Style & PS_STYLE_MASK;
    if (Line > PS_INSIDEFRAME)
        return Invalid();
    auto P = std::make_unique<TGdiPenObject>();
    // Wide solid pens are geometric with round caps and joins.
    const bool Wide = Width > 1 && (Line == PS_SOLID || Line == PS_INSIDEFRAME);
    // No cap or join bits are set here, and ToQPen reads their absence as round. A PS_SOLID pen of
    // width 5 is kept as geometric and 5 wide, a PS_DASH pen of width 5 as cosmetic and 1 wide.
    P->Style = (Wide ? PS_GEOMETRIC : PS_COSMETIC) | (Line == PS_INSIDEFRAME ? PS_SOLID : Line);
    P->Width = Wide ? Width : 1;
    P->Color = Color & 0xFFFFFF;
    return Handle<HPEN>(std::move(P));
}

HPEN ExtCreatePen(quint32 Style, quint32 Width, const LOGBRUSH& Brush, quint32 StyleCount, const quint32* StyleEntries)
{
    const quint32 Line = Style & PS_STYLE_MASK;
    const bool Geometric = (Style & PS_TYPE_MASK) == PS_GEOMETRIC;
    const bool User = Line == PS_USERSTYLE;
    if (Line > PS_ALTERNATE || (Style & PS_TYPE_MASK) > PS_GEOMETRIC)
        return Invalid();
    if (!Geometric && (Width != 1 || Brush.lbStyle != BS_SOLID || Line == PS_INSIDEFRAME))
        return Invalid();
    if (Geometric && Line == PS_ALTERNATE)
        return Invalid();
    if (User != (StyleCount > 0) || StyleCount > 16 || (User && !StyleEntries))
        return Invalid();
    auto P = std::make_unique<TGdiPenObject>();
    if (User) {
        P->User.assign(StyleEntries, StyleEntries + StyleCount);
        bool Any = false;
        for (quint32 E : P->User)
            Any = Any || E > 0;
        if (!Any)
            return Invalid();
    }
    P->Style = Style;
    P->Width = Geometric ? Width : 1;
    P->Color = Brush.lbStyle == BS_NULL ? 0 : Brush.lbColor & 0xFFFFFF;
    // The line style alone is swapped for PS_NULL; type, cap and join bits stay. A cosmetic pen
    // cannot get here, as the check above demands BS_SOLID of it.
    if (Brush.lbStyle == BS_NULL)
        P->Style = (P->Style & ~quint32(PS_STYLE_MASK)) | PS_NULL;
    P->Extended = true;
    return Handle<HPEN>(std::move(P));
}

HBRUSH CreateSolidBrush(COLORREF Color)
{
    return CreateBrushIndirect(LOGBRUSH{BS_SOLID, Color, 0});
}

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color)
{
    if (Hatch < int(HS_HORIZONTAL) || Hatch > int(HS_DIAGCROSS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return CreateBrushIndirect(LOGBRUSH{BS_HATCHED, Color, quintptr(Hatch)});
}

HBRUSH CreatePatternBrush(HBITMAP Bitmap)
{
    // The bitmap's number travels in lbHatch, which holds a hatch index for BS_HATCHED;
    // CreateBrushIndirect reads it back by style.
    return CreateBrushIndirect(LOGBRUSH{BS_PATTERN, 0, Bitmap.Id});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& Brush)
{
    auto B = std::make_unique<TGdiBrushObject>();
    B->Style = Brush.lbStyle;
    B->Color = Brush.lbColor & 0xFFFFFF;
    switch (Brush.lbStyle) {
    case BS_SOLID:
    case BS_NULL: break;
    case BS_HATCHED:
        if (Brush.lbHatch > HS_DIAGCROSS) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return {};
        }
        B->Hatch = int(Brush.lbHatch);
        break;
    case BS_PATTERN: {
        const auto* Bitmap = gdi::FindAs<TGdiBitmapObject>(quint32(Brush.lbHatch), OBJ_BITMAP);
        if (!Bitmap || Bitmap->Image.isNull()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return {};
        }
        B->Pattern = Bitmap->Image.copy();
        break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return {};
    }
    return Handle<HBRUSH>(std::move(B));
}

quint32 GetObjectType(HGDIOBJ Object)
{
    const TGdiObject* O = gdi::Find(Object.Id, 0);
    if (!O)
        return 0;
    if (O->Kind == OBJ_PEN && static_cast<const TGdiPenObject*>(O)->Extended)
        return OBJ_EXTPEN;
    // A DC is found under OBJ_DC; its finer kind, such as OBJ_ENHMETADC, is in DCKind.
    return O->Kind == OBJ_DC ? static_cast<const TGdiDC*>(O)->DCKind : O->Kind;
}

bool DeleteObject(HGDIOBJ Object)
{
    const TGdiObject* O = gdi::Find(Object.Id, 0);
    if (!O || O->Kind == OBJ_DC || gdi::IsStock(Object.Id))
        return false;
    // No use count is kept: each live DC, the screen included, is asked whether it has this number
    // selected.
    for (TGdiObject* D : gdi::DeviceContexts()) {
        const auto* DC = static_cast<const TGdiDC*>(D);
        if (DC->S.Pen == Object.Id || DC->S.Brush == Object.Id || DC->S.Font == Object.Id || DC->Bitmap == Object.Id)
            return false;
    }
    return gdi::Erase(Object.Id);
}

bool GetObject(HPEN Pen, LOGPEN& Out)
{
    const auto* P = gdi::FindAs<TGdiPenObject>(Pen.Id, OBJ_PEN);
    if (!P)
        return false;
    Out = LOGPEN{P->Style & PS_STYLE_MASK, POINT{qint32(P->Width), 0}, P->Color};
    return true;
}

bool GetObject(HBRUSH Brush, LOGBRUSH& Out)
{
    const auto* B = gdi::FindAs<TGdiBrushObject>(Brush.Id, OBJ_BRUSH);
    if (!B)
        return false;
    // A pattern brush answers lbHatch 0, as the number of its bitmap is not kept.
    Out = LOGBRUSH{B->Style, B->Color, quintptr(B->Hatch)};
    return true;
}

bool GetObject(HBITMAP Bitmap, BITMAP& Out)
{
    auto* B = gdi::FindAs<TGdiBitmapObject>(Bitmap.Id, OBJ_BITMAP);
    if (!B)
        return false;
    // bits() detaches the image from other QImage copies, so writes through the pointer reach this
    // bitmap's own pixels. The bitmap still owns that memory.
    Out = BITMAP{B->Image.width(), B->Image.height(), qint32(B->Image.bytesPerLine()), 32,
                 B->Image.isNull() ? nullptr : B->Image.bits()};
    return true;
}

quint32 GetGuiResources(quint32 Flags)
{
    return Flags == GR_GDIOBJECTS ? gdi::LiveCount() : 0;
}

HRGN CreateRectRgn(qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    return NewRegion(gdi::RectPath(QRectF(QPointF(Left, Top), QPointF(Right, Bottom)).normalized()));
}

HRGN CreateRectRgnIndirect(const RECT& R)
{
    return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
}

int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode)
{
    TGdiRegionObject* D = Region(Dest);
    const TGdiRegionObject* A = Region(Src1);
    // Src2 is not even looked up for RGN_COPY, so a null handle there is no error; A only fills
    // the slot for the test below.
    const TGdiRegionObject* B = Mode == RGN_COPY ? A : Region(Src2);
    if (!D || !A || !B)
        return ERROR;
    // The result is built aside, so Dest may be one of the sources and stays as it was when the
    // mode is unknown.
    QPainterPath R;
    switch (Mode) {
    case RGN_AND: R = A->Path.intersected(B->Path); break;
    case RGN_OR: R = A->Path.united(B->Path); break;
    case RGN_XOR: R = A->Path.united(B->Path).subtracted(A->Path.intersected(B->Path)); break;
    case RGN_DIFF: R = A->Path.subtracted(B->Path); break;
    case RGN_COPY: R = A->Path; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
    }
    D->Path = R;
    return KindOf(D->Path);
}

int OffsetRgn(HRGN Region, qint32 X, qint32 Y)
{
    TGdiRegionObject* R = ::Region(Region);
    if (!R)
        return ERROR;
    R->Path.translate(X, Y);
    return KindOf(R->Path);
}

int GetRgnBox(HRGN Region, RECT& Box)
{
    const TGdiRegionObject* R = ::Region(Region);
    if (!R)
        return ERROR;
    const QRect B = gdi::PixelBox(R->Path);
    // QRect::right() is the last pixel inside, RECT's right edge the first outside: a box from 0
    // that is 10 wide has right() 9 and answers 10.
    Box = B.isEmpty() ? RECT{} : RECT{B.left(), B.top(), B.right() + 1, B.bottom() + 1};
    return KindOf(R->Path);
}

bool PtInRegion(HRGN Region, qint32 X, qint32 Y)
{
    const TGdiRegionObject* R = ::Region(Region);
    // Tests the pixel's centre: in a region from 0 to 10, pixel 9 (9.5) is in and pixel 10 (10.5)
    // is out.
    return R && R->Path.contains(QPointF(X + 0.5, Y + 0.5));
}

bool FillRgn(HDC DC, HRGN Region, HBRUSH Brush)
{
    TGdiDC* D = gdi::DC(DC);
    const TGdiRegionObject* R = ::Region(Region);
    const auto* B = gdi::FindAs<TGdiBrushObject>(Brush.Id, OBJ_BRUSH);
    if (!D || !R || !B)
        return false;
    // The stock DC brush takes its colour from this DC. The transform is the identity because the
    // region is in device pixels already.
    const QBrush Fill =
        B->ToQBrush(Brush.Id == GetStockObject(DC_BRUSH).Id ? D->S.DCBrush : B->Color, QTransform(), D->S.BrushOrg);
    return D->Paint([&](QPainter& P) { P.fillPath(R->Path, Fill); });
}

QPainterPath RegionPath(HRGN Region)
{
    const TGdiRegionObject* R = ::Region(Region);
    return R ? R->Path : QPainterPath();
}
