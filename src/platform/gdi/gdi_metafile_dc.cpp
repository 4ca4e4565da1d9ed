/*
 * Records drawing as an enhanced metafile by giving an ordinary device context a surface whose
 * paint device turns painting into metafile records. CreateEnhMetaFile wraps that surface in a DC
 * of kind OBJ_ENHMETADC, painting then goes through BeginPaint, and CloseEnhMetaFile finishes the
 * writer and deletes the DC. The kind check must come before each cast to the surface type, since
 * other DCs hold other surfaces.
 */
#include "platform/gdi/gdi_metafile_dc.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_emf_engine.h"
#include "platform/gdi/gdi_errors.h"

#include <cmath>

namespace {

class TGdiEmfSurface final : public TGdiDeviceSurface
{
public:
    TGdiEmfSurface(QSize Size, double Dpi) : FDevice(Size, Dpi), FDpi(Dpi) {}

    // The clip goes into the records; the painter's own clip only limits
    // what it renders into bitmaps.
    QPainter* BeginPaint(const std::optional<QPainterPath>& Clip) override
    {
        try {
            FDevice.SetClip(Clip);
        } catch (const EMetafileError&) {
            return nullptr;  // the metafile is full
        }
        return TGdiDeviceSurface::BeginPaint(Clip);
    }
    QRect Bounds() const override { return QRect(QPoint(0, 0), FDevice.Writer().Size()); }
    int DeviceCaps(int Index) const override
    {
        switch (Index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return int(std::lround(FDpi));
        // The size caps are in millimetres: 960 pixels at 96 dpi are 10 inches, so 254.
        case HORZSIZE: return int(std::lround(Bounds().width() * 25.4 / FDpi));
        case VERTSIZE: return int(std::lround(Bounds().height() * 25.4 / FDpi));
        default: return RasterDeviceCaps(Index, Bounds().size(), DT_RASDISPLAY);
        }
    }

    QByteArray Finish() { return FDevice.Writer().Finish(); }
    TEmfWriter& Writer() { return FDevice.Writer(); }

protected:
    QPaintDevice* PaintDevice() override { return &FDevice; }

private:
    mutable TEmfPaintDevice FDevice;
    double FDpi;
};

}  // namespace

HDC CreateEnhMetaFile(QSize Size, double Dpi)
{
    // The range is tested in negated form so that a NaN resolution, which fails both comparisons,
    // is refused too.
    if (Size.isEmpty() || !(Dpi >= 1 && Dpi <= 10000)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    return gdi::NewDC(OBJ_ENHMETADC, std::make_unique<TGdiEmfSurface>(Size, Dpi));
}

QByteArray CloseEnhMetaFile(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || D->DCKind != OBJ_ENHMETADC)
        return {};
    // Stays empty when Finish throws; the DC goes to DeleteDC either way, so the caller must not
    // use the handle again.
    QByteArray Bytes;
    try {
        Bytes = static_cast<TGdiEmfSurface&>(D->Surface()).Finish();
    } catch (const EMetafileError&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    DeleteDC(DC);
    return Bytes;
}

TEmfWriter* gdi::MetafileWriter(HDC DC)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || D->DCKind != OBJ_ENHMETADC)
        return nullptr;
    return &static_cast<TGdiEmfSurface&>(D->Surface()).Writer();
}
