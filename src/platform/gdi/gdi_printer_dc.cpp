/*
 * Lets DC drawing reach the printer: a paint borrows the job's canvas painter, sets its world
 * transform to identity, applies the DC's clip and later hands the painter back in its earlier
 * state. BeginPaint and EndPaint form a save and restore pair around FPainter, which is set only
 * in between. Size and resolution queries read the printer's capabilities anew on each call.
 */
#include "platform/gdi/gdi_printer_dc.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_dc_object.h"
#include "platform/printing/printer.h"

namespace {

class TGdiPrinterSurface final : public TGdiSurface
{
public:
    QPainter* BeginPaint(const std::optional<QPainterPath>& Clip) override
    {
        // Without a running job there is no page to paint on; null tells the caller so.
        if (!Printer().Printing())
            return nullptr;
        try {
            FPainter = &Printer().Canvas();
        } catch (const EPrinter&) {
            return nullptr;
        }
        // The page painter maps onto the printable area below its world
        // transform; the world transform starts at identity here.
        FPainter->save();
        FPainter->setWorldTransform(QTransform());
        GdiApplyClip(*FPainter, Clip);
        return FPainter;
    }
    void EndPaint() override
    {
        // Needs a BeginPaint that returned a painter before it; otherwise FPainter is null here.
        FPainter->restore();
        FPainter = nullptr;
    }
    QRect Bounds() const override
    {
        const TDeviceCaps C = Printer().DeviceCaps();
        // Starts at 0, 0 because coordinates count from the corner of the printable area, not of
        // the sheet.
        return QRect(0, 0, C.HorzRes, C.VertRes);
    }
    int DeviceCaps(int Index) const override
    {
        const TDeviceCaps C = Printer().DeviceCaps();
        switch (Index) {
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZSIZE: return C.HorzSize;
        case VERTSIZE: return C.VertSize;
        case HORZRES: return C.HorzRes;
        case VERTRES: return C.VertRes;
        case BITSPIXEL: return 24;
        case LOGPIXELSX: return C.LogPixelsX;
        case LOGPIXELSY: return C.LogPixelsY;
        case PHYSICALWIDTH: return C.PhysicalWidth;
        case PHYSICALHEIGHT: return C.PhysicalHeight;
        case PHYSICALOFFSETX: return C.PhysicalOffsetX;
        case PHYSICALOFFSETY: return C.PhysicalOffsetY;
        case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
        default: return 0;
        }
    }

private:
    QPainter* FPainter = nullptr;
};

}  // namespace

HDC CreatePrinterDC()
{
    return gdi::NewDC(OBJ_DC, std::make_unique<TGdiPrinterSurface>());
}
