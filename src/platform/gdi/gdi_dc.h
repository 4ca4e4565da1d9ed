#pragma once
// Device contexts over the shared QPainter/QImage core. A device context
// draws into an image (a memory DC's selected bitmap, or an image the
// caller keeps: a DIB section of a back-end bitmap, a window back buffer),
// onto a printer page (gdi_printer_dc.h) or into an enhanced metafile
// (gdi_metafile_dc.h). It keeps what the platform's context keeps: the
// selected pen, brush, bitmap and font, the DC pen and brush colours, the
// graphics mode and world transform (the mapping is MM_TEXT), the clip
// region in device pixels, the current position, the open path, the
// fill, arc, stretch and background modes, and a stack of saved states.
//
// Pixel conventions: a device pixel (x, y) covers [x, x+1) × [y, y+1).
// Figures (Rectangle, Ellipse, RoundRect, FillRect) cover the pixels from
// their left/top edge up to, not including, their right/bottom edge; lines
// (LineTo, Polyline) leave out their last pixel.

#include "platform/gdi/gdi_types.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <QtGlobal>

#include <memory>

// A memory DC; it draws into the bitmap selected into it (none at first:
// drawing does nothing until a bitmap is selected). Null answers a DC that
// matches the screen, as any DC does here.
HDC CreateCompatibleDC(HDC Reference);
// A DC drawing straight into Image, which the caller keeps alive and does
// not resize while the DC lives (the window back buffer and the DIB
// sections of back-end bitmaps). Image must be 32-bit premultiplied.
HDC CreateImageDC(QImage& Image);
// A DC for measuring: the screen (96 dpi, nothing is drawn).
HDC GetScreenDC();
// Deletes a DC made by the Create calls; its selected objects go back to
// being deletable.
bool DeleteDC(HDC DC);

// The selected object of that kind comes back (no handle on failure).
// Selecting a region makes a copy of it the clip (answers the region kind
// as an HGDIOBJ Id, or no handle). A bitmap can only be selected into a
// memory DC and into one DC at a time.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object);
HGDIOBJ GetCurrentObject(HDC DC, quint32 ObjectType);
// Colours of the stock DC_PEN and DC_BRUSH; the previous one comes back
// (CLR_INVALID on failure).
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
COLORREF SetDCPenColor(HDC DC, COLORREF Color);
COLORREF SetDCBrushColor(HDC DC, COLORREF Color);
COLORREF GetDCPenColor(HDC DC);
COLORREF GetDCBrushColor(HDC DC);
COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF SetBkColor(HDC DC, COLORREF Color);
int SetBkMode(HDC DC, int Mode);
quint32 SetTextAlign(HDC DC, quint32 Align);
quint32 GetTextAlign(HDC DC);
// The previous mode comes back; 0 on failure.
int SetPolyFillMode(HDC DC, int Mode);
int GetPolyFillMode(HDC DC);
int SetArcDirection(HDC DC, int Direction);
int GetArcDirection(HDC DC);
int SetStretchBltMode(HDC DC, int Mode);
int GetStretchBltMode(HDC DC);
bool SetMiterLimit(HDC DC, float Limit, float* Old);
// Origin of pattern and hatch brushes in device pixels.
bool SetBrushOrgEx(HDC DC, qint32 X, qint32 Y, POINT* Old);

// 1-based depth of the new saved state; 0 on failure.
int SaveDC(HDC DC);
// Which > 0: that saved state (it and later ones are dropped); < 0:
// relative to the current depth. False for a state that does not exist.
bool RestoreDC(HDC DC, int Which);

// World transforms need GM_ADVANCED; leaving it needs an identity
// transform (else the call fails, as on the platform).
int SetGraphicsMode(HDC DC, int Mode);
int GetGraphicsMode(HDC DC);
// Fails for a transform with a zero determinant and outside GM_ADVANCED.
bool SetWorldTransform(HDC DC, const XFORM& X);
bool GetWorldTransform(HDC DC, XFORM& X);
// MWT_LEFTMULTIPLY applies X before the current transform.
bool ModifyWorldTransform(HDC DC, const XFORM* X, quint32 Mode);
// Logical (world) to device and back, rounded half away from zero.
bool LPtoDP(HDC DC, POINT* Points, int Count);
bool DPtoLP(HDC DC, POINT* Points, int Count);

// Clipping; results are region kinds (ERROR on failure). A null region
// removes the clip (SelectClipRgn) or, with RGN_COPY, likewise.
int SelectClipRgn(HDC DC, HRGN Region);
int ExtSelectClipRgn(HDC DC, HRGN Region, int Mode);
// The rectangle is logical, transformed by the world transform.
int IntersectClipRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom);
int ExcludeClipRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom);
// The bounding box of what can be drawn, in logical units (the device
// box mapped back through the transform); without a clip the whole
// surface. NULLREGION for an empty clip.
int GetClipBox(HDC DC, RECT& Box);
// 1 and a copy of the clip in Region (which must exist), 0 without a clip,
// -1 on failure.
int GetClipRgn(HDC DC, HRGN Region);

int GetDeviceCaps(HDC DC, int Index);

bool MoveToEx(HDC DC, qint32 X, qint32 Y, POINT* Old);
bool GetCurrentPositionEx(HDC DC, POINT& P);

// Drawing with anti-aliasing or other painter features the context has no
// call for, on the context's surface: while the scope lives, Painter() is
// a painter on the DC's surface with the DC's clip (device pixels) and the
// DC's logical-to-device transform, no pen, no brush. Null for an
// invalid DC, a DC without surface (a memory DC without bitmap), or a DC
// whose clip is empty. The painter's state is dropped at the end of the
// scope; the DC's own state is unchanged. The DC must outlive the scope.
class TGdiPaintScope
{
public:
    explicit TGdiPaintScope(HDC DC);
    ~TGdiPaintScope();
    TGdiPaintScope(const TGdiPaintScope&) = delete;
    TGdiPaintScope& operator=(const TGdiPaintScope&) = delete;

    QPainter* Painter() const { return FPainter; }

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    QPainter* FPainter = nullptr;
};

// The pixels a DC draws into: its selected bitmap or the image it was
// created on; null for printer and metafile DCs and a memory DC without
// bitmap. Direct pixel access is allowed while no TGdiPaintScope is open.
QImage* DCImage(HDC DC);
