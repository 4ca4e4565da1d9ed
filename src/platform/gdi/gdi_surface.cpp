/*
 * Supplies what raster surfaces share: device figures computed from a pixel size at a fixed 96
 * dpi, a painter that can be opened in nested pairs, and helpers that convert between real-valued
 * geometry and whole pixels. BeginPaint creates the painter at the outermost level and saves its
 * state at inner ones, counted in FDepth, and EndPaint undoes one level. Clips go through
 * GdiApplyClip, which uses IsRectPath to find plain rectangles.
 */
#include "platform/gdi/gdi_surface.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int ScreenDpi = 96;

int Millimetres(int Pixels, int Dpi)
{
    // At 96 dpi, 1920 pixels give 508 mm.
    return int(std::lround(Pixels * 25.4 / Dpi));
}

}  // namespace

int TGdiSurface::DeviceCaps(int Index) const
{
    return RasterDeviceCaps(Index, Bounds().size(), DT_RASDISPLAY);
}

int RasterDeviceCaps(int Index, QSize Size, int Technology)
{
    switch (Index) {
    case TECHNOLOGY: return Technology;
    case HORZSIZE: return Millimetres(Size.width(), ScreenDpi);
    case VERTSIZE: return Millimetres(Size.height(), ScreenDpi);
    case HORZRES: return Size.width();
    case VERTRES: return Size.height();
    case BITSPIXEL: return 32;
    case LOGPIXELSX:
    case LOGPIXELSY: return ScreenDpi;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    default: return 0;
    }
}

QSize GdiScreenSize()
{
    // The cast rules out a process with no application object or a non-GUI one, where there is no
    // screen to ask.
    const QScreen* Screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return Screen && !Screen->size().isEmpty() ? Screen->size() : QSize(1920, 1080);
}

int TGdiImageSurface::DeviceCaps(int Index) const
{
    return RasterDeviceCaps(Index, FScreenCaps ? GdiScreenSize() : Bounds().size(), DT_RASDISPLAY);
}

QPainter* TGdiDeviceSurface::BeginPaint(const std::optional<QPainterPath>& Clip)
{
    // A paint device takes one active painter at a time, so a nested call reuses the running one,
    // without its transform and clip.
    if (FDepth > 0) {
        FPainter->save();
        FPainter->resetTransform();
        FPainter->setClipping(false);
    } else {
        QPaintDevice* Device = PaintDevice();
        if (!Device)
            return nullptr;
        FPainter.emplace();
        if (!FPainter->begin(Device)) {
            FPainter.reset();
            return nullptr;
        }
    }
    // Counted only on success: a call that returned null must not be followed by EndPaint.
    ++FDepth;
    GdiApplyClip(*FPainter, Clip);
    return &*FPainter;
}

void TGdiDeviceSurface::EndPaint()
{
    if (--FDepth > 0)
        FPainter->restore();
    else
        FPainter.reset();
}

void GdiApplyClip(QPainter& Painter, const std::optional<QPainterPath>& Clip)
{
    // No value means no limit; an empty path is still set as a clip.
    if (!Clip)
        return;
    QRectF R;
    if (gdi::IsRectPath(*Clip, &R))
        Painter.setClipRect(R);
    else
        Painter.setClipPath(*Clip);
}

namespace gdi {

qint32 ToInt(double V)
{
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(V))
        return 0;
    return qint32(std::round(std::clamp(V, double(INT32_MIN), double(INT32_MAX))));
}

QRect AlignedRect(const QRectF& R)
{
    // Room is left so that widths stay inside the range.
    constexpr double Limit = 1 << 30;
    return R.intersected(QRectF(-Limit, -Limit, 2 * Limit, 2 * Limit)).toAlignedRect();
}

QRect PixelBox(const QPainterPath& Path)
{
    if (Path.isEmpty())
        return {};
    // An extent from 0.5 to 2.5 gives pixels 0 and 1: a centre on the left edge counts, one on the
    // right edge does not. From 0.6 to 1.4 no centre is inside, and the result is empty.
    const QRectF B = Path.boundingRect();
    // Pixels whose centres lie inside: from ceil(edge - 0.5).
    const QRect Box(QPoint(ToInt(std::ceil(B.left() - 0.5)), ToInt(std::ceil(B.top() - 0.5))),
                    QPoint(ToInt(std::ceil(B.right() - 0.5)) - 1, ToInt(std::ceil(B.bottom() - 0.5)) - 1));
    return Box.isValid() ? Box : QRect();
}

QPainterPath RectPath(const QRectF& R)
{
    QPainterPath P;
    if (!R.isEmpty())
        P.addRect(R);
    return P;
}

bool IsRectPath(const QPainterPath& Path, QRectF* R)
{
    // Four elements are a rectangle without the line back to its start, five include it.
    const int N = Path.elementCount();
    if (N != 5 && N != 4)
        return false;
    QPointF Pts[5];
    for (int I = 0; I < N; ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        if (I > 0 && !E.isLineTo())
            return false;
        Pts[I] = E;
    }
    if (N == 5 && Pts[4] != Pts[0])
        return false;
    // Sides alternate between horizontal and vertical.
    const bool FirstHorizontal = Pts[0].y() == Pts[1].y();
    for (int I = 0; I < 4; ++I) {
        const QPointF A = Pts[I], B = Pts[(I + 1) % 4];
        const bool Horizontal = (I % 2 == 0) == FirstHorizontal;
        // Compared exactly, so a slightly rotated rectangle is refused; R is then left untouched.
        if (Horizontal ? A.y() != B.y() : A.x() != B.x())
            return false;
    }
    if (R)
        *R = QRectF(Pts[0], Pts[2]).normalized();
    return true;
}

}  // namespace gdi
