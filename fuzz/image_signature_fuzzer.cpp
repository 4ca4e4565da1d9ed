// Image bytes of unknown origin: format recognition by signature, and the
// view box and preserveAspectRatio of an SVG root read from the same bytes
// as text (the fit of the packed value into a target is checked too).

#include "fuzz_support.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/image_placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    THtImage Image;
    Image.LoadFromBytes(Bytes, false);
    fuzz::Check(Image.ImageType <= hitTIFF, "image type out of range");
    THtImage::IsRasterImage(Bytes);
    THtImage::IsWebP(Bytes);
    THtImage::IsMetafile(Bytes);
    QByteArray Decoded;
    THtImage::DecodeWebPBytes(Bytes, Decoded);
    fuzz::Check(Decoded == Bytes, "no decoder, yet the bytes changed");

    const quint32 Ratio = ReadSvgAspectRatio(fuzz::Text(Data, Size));
    fuzz::Check(
        Ratio == 0
            || ((Ratio & 0xFF) == 1 && ((Ratio >> 8) & 0xFF) <= 2 && ((Ratio >> 16) & 0xFF) <= 2 && (Ratio >> 24) <= 2),
        "malformed aspect ratio");
    THtViewBoxFit Fit;
    if (FitViewBox(Ratio, 100, 50, 200, 300, Fit))
        fuzz::Check(Fit.sx > 0 && Fit.sy > 0, "fit with a non-positive scale");
    return 0;
}
