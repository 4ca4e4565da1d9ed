#pragma once
// Pens, brushes and regions of the device-context layer, the stock objects
// and the live-object count. Every object a Create call makes stays in the
// process-wide table until DeleteObject; stock objects are never counted
// nor deleted. An object selected into a device context is not deleted
// (DeleteObject answers false), as the platform does.

#include "platform/gdi/gdi_types.h"

#include <QPainterPath>
#include <QRect>
#include <QtGlobal>

#include <vector>

// Cosmetic pens are one device pixel wide whatever the transform; their
// dashes are in device pixels. Geometric pens have a width, caps and joins
// in world units. A width of 0 (or 1) makes a cosmetic pen.
HPEN CreatePen(quint32 Style, qint32 Width, COLORREF Color);
// Style: type (PS_COSMETIC, PS_GEOMETRIC), line style, end cap and join
// bits. Brush: solid (or hatched) colour of the pen. A PS_USERSTYLE pen
// takes StyleCount (1 to 16) entries, dash, gap, dash..., in world units
// for a geometric pen; entries must not be negative and must not all be 0.
// Answers no handle for invalid arguments (last error
// ERROR_INVALID_PARAMETER) — a cosmetic pen must be 1 wide, solid-brushed
// and may only use the PS_SOLID to PS_ALTERNATE styles.
HPEN ExtCreatePen(quint32 Style, quint32 Width, const LOGBRUSH& Brush, quint32 StyleCount, const quint32* StyleEntries);

HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
// The bitmap's pixels are copied; the brush tiles them from the brush
// origin of the device context it fills on.
HBRUSH CreatePatternBrush(HBITMAP Bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& Brush);

HGDIOBJ GetStockObject(int Index);

// OBJ_* kind of a live handle, 0 for anything else.
quint32 GetObjectType(HGDIOBJ Object);
// Frees the object; false for a stock object, an unknown handle or an
// object selected into a device context.
bool DeleteObject(HGDIOBJ Object);
// The logical pen, brush or bitmap record of a handle; false when the
// handle is of another kind.
bool GetObject(HPEN Pen, LOGPEN& Out);
bool GetObject(HBRUSH Brush, LOGBRUSH& Out);
bool GetObject(HBITMAP Bitmap, BITMAP& Out);

// Live objects (pens, brushes, regions, bitmaps, fonts, device contexts) of
// the process: the stand-in for GetGuiResources(GR_GDIOBJECTS).
quint32 GetGuiResources(quint32 Flags);

// Regions: areas of device pixels. A pixel belongs to a region when its
// centre lies inside; rectangles keep their right and bottom edges out.
HRGN CreateRectRgn(qint32 Left, qint32 Top, qint32 Right, qint32 Bottom);
HRGN CreateRectRgnIndirect(const RECT& R);
// Dest becomes Src1 combined with Src2 (Src2 is ignored for RGN_COPY);
// answers the kind of the result or ERROR.
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
int OffsetRgn(HRGN Region, qint32 X, qint32 Y);
// The bounding box; an empty region gives (0, 0, 0, 0) and NULLREGION.
int GetRgnBox(HRGN Region, RECT& Box);
bool PtInRegion(HRGN Region, qint32 X, qint32 Y);
// Fills with the brush (no pen); the region is in device pixels.
bool FillRgn(HDC DC, HRGN Region, HBRUSH Brush);
// The region as a path of device pixels (for tests and the metafile DC).
QPainterPath RegionPath(HRGN Region);
