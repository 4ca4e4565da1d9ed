#pragma once
// Surfaces of raster device contexts (internal): an image the caller keeps,
// or the bitmap selected into a memory DC.

#include "platform/gdi/gdi_dc_object.h"

class TGdiImageSurface final : public TGdiDeviceSurface
{
public:
    // Image may be null (a memory DC without bitmap); ScreenCaps: the
    // device figures are the screen's rather than the image's.
    TGdiImageSurface(QImage* AImage, bool AScreenCaps) : FImage(AImage), FScreenCaps(AScreenCaps) {}

    void SetImage(QImage* AImage) { FImage = AImage; }
    QImage* Pixels() override { return FImage; }
    QRect Bounds() const override { return FImage ? FImage->rect() : QRect(); }
    int DeviceCaps(int Index) const override;

protected:
    QPaintDevice* PaintDevice() override { return FImage && !FImage->isNull() ? FImage : nullptr; }

private:
    QImage* FImage;
    bool FScreenCaps;
};

// The size of the screen the layer reports (the primary screen when there
// is one, else 1920 × 1080).
QSize GdiScreenSize();
