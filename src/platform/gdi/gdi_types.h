#pragma once
// Records, handles and constants of the device-context layer. Handles are
// small typed numbers into the process-wide object table: a stale or
// foreign handle finds nothing, so every call answers failure instead of
// touching freed memory. Points and rectangles are the classic integer
// records of the core (a rectangle's right and bottom edges are exclusive);
// colours are 0x00BBGGRR.

#include "platform/core/graphics_types.h"

#include <QTransform>
#include <QtGlobal>

using COLORREF = quint32;
using POINT = TPoint;
using RECT = TRect;
using SIZE = TSize;

constexpr COLORREF RGB(quint8 R, quint8 G, quint8 B)
{
    return COLORREF(R) | (COLORREF(G) << 8) | (COLORREF(B) << 16);
}

// Kinds of objects in the table (GetObjectType answers them).
enum : quint32
{
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
    OBJ_MEMDC = 10,
    OBJ_EXTPEN = 11,
    OBJ_ENHMETADC = 12
};

struct HGDIOBJ
{
    quint32 Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(HGDIOBJ, HGDIOBJ) = default;
};

// A handle of one kind; converts to HGDIOBJ, and back only explicitly
// (FromObject keeps the number; the table checks the kind on use).
template <quint32 Kind>
struct TGdiHandle
{
    quint32 Id = 0;
    explicit operator bool() const { return Id != 0; }
    operator HGDIOBJ() const { return HGDIOBJ{Id}; }
    static TGdiHandle FromObject(HGDIOBJ H) { return TGdiHandle{H.Id}; }
    friend bool operator==(TGdiHandle, TGdiHandle) = default;
};

using HPEN = TGdiHandle<OBJ_PEN>;
using HBRUSH = TGdiHandle<OBJ_BRUSH>;
using HBITMAP = TGdiHandle<OBJ_BITMAP>;
using HRGN = TGdiHandle<OBJ_REGION>;
using HFONT = TGdiHandle<OBJ_FONT>;
using HDC = TGdiHandle<OBJ_DC>;

// The six terms of a world transform: a point (x, y) maps to
// (x·eM11 + y·eM21 + eDx, x·eM12 + y·eM22 + eDy).
struct XFORM
{
    float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
    friend bool operator==(const XFORM&, const XFORM&) = default;
};
QTransform ToQTransform(const XFORM& X);
XFORM FromQTransform(const QTransform& T);

struct LOGPEN
{
    quint32 lopnStyle = 0;
    POINT lopnWidth;  // X is the width
    COLORREF lopnColor = 0;
};

struct LOGBRUSH
{
    quint32 lbStyle = 0;
    COLORREF lbColor = 0;
    quintptr lbHatch = 0;  // hatch style; for BS_PATTERN an HBITMAP's Id
};

// Vertex colours are 16-bit channels (8-bit value in the high byte).
struct TRIVERTEX
{
    qint32 x = 0;
    qint32 y = 0;
    quint16 Red = 0;
    quint16 Green = 0;
    quint16 Blue = 0;
    quint16 Alpha = 0;
};

struct GRADIENT_RECT
{
    quint32 UpperLeft = 0;
    quint32 LowerRight = 0;
};

struct GRADIENT_TRIANGLE
{
    quint32 Vertex1 = 0;
    quint32 Vertex2 = 0;
    quint32 Vertex3 = 0;
};

struct BLENDFUNCTION
{
    quint8 BlendOp = 0;  // AC_SRC_OVER
    quint8 BlendFlags = 0;
    quint8 SourceConstantAlpha = 255;
    quint8 AlphaFormat = 0;  // 0 or AC_SRC_ALPHA (premultiplied source)
};

// A 32-bit device-independent bitmap as CreateDIBSection and StretchDIBits
// take it; a negative height means top-down rows.
struct BITMAPINFOHEADER
{
    qint32 biWidth = 0;
    qint32 biHeight = 0;
    quint16 biBitCount = 32;
};

struct BITMAP
{
    qint32 bmWidth = 0;
    qint32 bmHeight = 0;
    qint32 bmWidthBytes = 0;
    quint16 bmBitsPixel = 32;
    void* bmBits = nullptr;  // top-down rows of premultiplied B, G, R, A
};

enum : quint8
{
    AC_SRC_OVER = 0,
    AC_SRC_ALPHA = 1
};

// Point types of paths (GetPath, PolyDraw).
enum : quint8
{
    PT_CLOSEFIGURE = 0x01,
    PT_LINETO = 0x02,
    PT_BEZIERTO = 0x04,
    PT_MOVETO = 0x06
};

// Stock objects.
enum : int
{
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    DC_BRUSH = 18,
    DC_PEN = 19
};

// Pen styles.
enum : quint32
{
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    PS_USERSTYLE = 7,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0x0000000F,
    PS_ENDCAP_ROUND = 0x00000000,
    PS_ENDCAP_SQUARE = 0x00000100,
    PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00,
    PS_JOIN_ROUND = 0x00000000,
    PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000,
    PS_JOIN_MASK = 0x0000F000,
    PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000,
    PS_TYPE_MASK = 0x000F0000
};

// Brush styles and hatches.
enum : quint32
{
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = BS_NULL,
    BS_HATCHED = 2,
    BS_PATTERN = 3
};
enum : quint32
{
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5
};

// Region results and combination modes.
enum : int
{
    ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3
};
enum : int
{
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5
};

// Modes of the device context.
enum : int
{
    GM_COMPATIBLE = 1,
    GM_ADVANCED = 2,
    MM_TEXT = 1,
    ALTERNATE = 1,
    WINDING = 2,
    AD_COUNTERCLOCKWISE = 1,
    AD_CLOCKWISE = 2,
    TRANSPARENT = 1,
    OPAQUE = 2,
    BLACKONWHITE = 1,
    COLORONCOLOR = 3,
    HALFTONE = 4
};
enum : quint32
{
    MWT_IDENTITY = 1,
    MWT_LEFTMULTIPLY = 2,
    MWT_RIGHTMULTIPLY = 3
};
// Text alignment (stored for the text calls).
enum : quint32
{
    TA_LEFT = 0,
    TA_UPDATECP = 1,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24
};

// Raster operations of BitBlt and StretchBlt (only copies are supported).
constexpr quint32 SRCCOPY = 0x00CC0020;

enum : quint32
{
    GRADIENT_FILL_RECT_H = 0,
    GRADIENT_FILL_RECT_V = 1,
    GRADIENT_FILL_TRIANGLE = 2
};

// GetDeviceCaps indexes.
enum : int
{
    TECHNOLOGY = 2,
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
    SHADEBLENDCAPS = 120
};
// TECHNOLOGY values and SHADEBLENDCAPS bits.
enum : int
{
    DT_RASDISPLAY = 1,
    DT_RASPRINTER = 2,
    DT_METAFILE = 5,
    SB_NONE = 0,
    SB_CONST_ALPHA = 1,
    SB_PIXEL_ALPHA = 2,
    SB_GRAD_RECT = 0x10,
    SB_GRAD_TRI = 0x20
};

// GetGuiResources: the process's live GDI objects.
enum : quint32
{
    GR_GDIOBJECTS = 0
};
