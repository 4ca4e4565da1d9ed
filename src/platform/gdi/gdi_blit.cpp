/*
 * Creates 32-bit premultiplied bitmaps and copies pixel rectangles between device contexts. The
 * transfers share one path: the destination handle is resolved, the source rectangle is copied
 * into a TTransfer, mirrored where the call allows negative sizes, and Draw paints it through the
 * destination's transform. Because the source is copied out before painting starts, a DC can be
 * blitted onto itself. Failures are reported through SetLastError and an empty handle, false or 0,
 * while a transfer with nothing to paint mostly counts as success.
 */
#include "platform/gdi/gdi_blit.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"

#include <cmath>
#include <limits>

namespace {

HBITMAP NewBitmap(qint32 Width, qint32 Height)
{
    // The product is taken in 64 bits: 70000 × 70000 is 4.9 billion and would overflow a 32-bit
    // int before the limit could refuse it.
    if (Width <= 0 || Height <= 0 || qint64(Width) * Height > gdi::MaxPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
    // QImage leaves new pixels uninitialised, so they are set to transparent black.
    Image.fill(0);
    return HBITMAP{gdi::Insert(std::make_unique<TGdiBitmapObject>(std::move(Image)))};
}

bool Invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// What a transfer draws: pixels into a logical destination rectangle.
struct TTransfer
{
    // Already mirrored and cut to the source rectangle; Draw scales them to Dest.
    QImage Pixels;
    QRectF Dest;
    bool Smooth = false;
    bool Replace = false;  // SRCCOPY: the pixels replace the destination's
    // 0 to 1; Draw fades the pixels only below 1.
    double Opacity = 1;
};

bool Draw(TGdiDC& D, const TTransfer& T)
{
    // Nothing to paint is a success, not an error.
    if (T.Pixels.isNull() || T.Dest.isEmpty())
        return true;
    const QTransform M = D.Transform();
    // Only raster surfaces know replacing; elsewhere the copy is drawn over.
    const bool Replace = T.Replace && D.Pixels();
    // The constant alpha goes into the pixels: metafiles and printers have
    // no painter opacity.
    QImage Pixels = T.Pixels;
    // DestinationIn multiplies colour and alpha by the fill's alpha: at Opacity 128 / 255 an
    // opaque pixel ends with alpha 128. The conversion comes first because RGB32 pixels have no
    // alpha channel to fade. Painting on the local QImage detaches it, so T.Pixels stays as it
    // was.
    if (T.Opacity < 1) {
        Pixels = Pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter Fade(&Pixels);
        Fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        Fade.fillRect(Pixels.rect(), QColor(0, 0, 0, int(std::lround(T.Opacity * 255))));
    }
    return D.Paint([&](QPainter& P) {
        P.setTransform(M);
        P.setRenderHint(QPainter::SmoothPixmapTransform, T.Smooth);
        // Source mode writes the alpha too, so transparent source pixels erase what lies below
        // instead of leaving it visible.
        if (Replace)
            P.setCompositionMode(QPainter::CompositionMode_Source);
        P.drawImage(T.Dest, Pixels);
    });
}

// The source rectangle's pixels (logical coordinates of Src), mirrored as
// the signs of the sizes ask; Inside: the rectangle must lie inside the
// source pixels.
bool SourcePixels(HDC Src, qint32 X, qint32 Y, qint32 Width, qint32 Height, bool Inside, QImage& Out)
{
    TGdiDC* S = gdi::DC(Src);
    if (!S)
        return false;
    QImage* Pixels = S->Pixels();
    if (!Pixels) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Negative sizes are normalised here, so Out is unmirrored until the caller applies Oriented.
    // For a rotated source DC mapRect gives the bounding box of the rectangle.
    const QRect R = gdi::AlignedRect(S->Transform().mapRect(QRectF(X, Y, Width, Height).normalized()));
    if (R.isEmpty() || (Inside && !Pixels->rect().contains(R)))
        return Invalid();
    // Checked after mapping, because a scaling transform can turn a small logical rectangle into a
    // huge device one.
    if (qint64(R.width()) * R.height() > gdi::MaxPixels)
        return Invalid();
    // The copy shares nothing with the source, which is what lets source and destination be the
    // same DC. Where R reaches past the image, QImage::copy fills with zero pixels.
    Out = Pixels->copy(R);
    return !Out.isNull();
}

// Sizes with signs: mirrored copies when destination and source differ.
QImage Oriented(const QImage& Pixels, qint32 Width, qint32 Height, qint32 WidthSrc, qint32 HeightSrc)
{
    // Two negative signs cancel: Width -10 with WidthSrc 10 mirrors horizontally, -10 with -10
    // does not. BitBlt passes the same sizes twice and so never mirrors.
    return Pixels.mirrored((Width < 0) != (WidthSrc < 0), (Height < 0) != (HeightSrc < 0));
}

bool Stretch(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc,
             qint32 WidthSrc, qint32 HeightSrc, quint32 Rop)
{
    TGdiDC* D = gdi::DC(Dest);
    // For a bad handle gdi::DC has already set the error, so only the unsupported Rop goes through
    // Invalid.
    if (!D || Rop != SRCCOPY)
        return D ? Invalid() : false;
    if (Width == 0 || Height == 0 || WidthSrc == 0 || HeightSrc == 0)
        return true;
    TTransfer T;
    if (!SourcePixels(Src, XSrc, YSrc, WidthSrc, HeightSrc, false, T.Pixels))
        return false;
    T.Pixels = Oriented(T.Pixels, Width, Height, WidthSrc, HeightSrc);
    // The sign is used up by the mirroring; X 10 with Width -4 covers 6 to 10.
    T.Dest = QRectF(X, Y, Width, Height).normalized();
    T.Smooth = D->S.StretchMode == HALFTONE;
    T.Replace = true;
    return Draw(*D, T);
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER& Info, void** Bits)
{
    // The smallest qint32 has no positive counterpart, so it is refused before std::abs sees it.
    if (Info.biBitCount != 32 || Info.biHeight == std::numeric_limits<qint32>::min()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const HBITMAP B = NewBitmap(Info.biWidth, std::abs(Info.biHeight));
    // bits() detaches a shared image, so the address is that of the bitmap's own pixels.
    if (Bits)
        *Bits = B ? BitmapImage(B)->bits() : nullptr;
    return B;
}

HBITMAP CreateCompatibleBitmap(HDC, qint32 Width, qint32 Height)
{
    return NewBitmap(Width, Height);
}

HBITMAP CreateBitmapFromImage(const QImage& Image)
{
    // Tested before the conversion, so an oversized image is refused without allocating its copy.
    if (Image.isNull() || qint64(Image.width()) * Image.height() > gdi::MaxPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    QImage Copy = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (Copy.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
    // A converted image may still share the caller's pixels.
    Copy.detach();
    return HBITMAP{gdi::Insert(std::make_unique<TGdiBitmapObject>(std::move(Copy)))};
}

QImage* BitmapImage(HBITMAP Bitmap)
{
    auto* B = gdi::FindAs<TGdiBitmapObject>(Bitmap.Id, OBJ_BITMAP);
    return B ? &B->Image : nullptr;
}

bool BitBlt(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc, quint32 Rop)
{
    return Stretch(Dest, X, Y, Width, Height, Src, XSrc, YSrc, Width, Height, Rop);
}

bool StretchBlt(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc,
                qint32 WidthSrc, qint32 HeightSrc, quint32 Rop)
{
    return Stretch(Dest, X, Y, Width, Height, Src, XSrc, YSrc, WidthSrc, HeightSrc, Rop);
}

bool AlphaBlend(HDC Dest, qint32 X, qint32 Y, qint32 Width, qint32 Height, HDC Src, qint32 XSrc, qint32 YSrc,
                qint32 WidthSrc, qint32 HeightSrc, BLENDFUNCTION Blend)
{
    TGdiDC* D = gdi::DC(Dest);
    if (!D)
        return false;
    // Negative source origins are refused in logical units, before the source transform is
    // applied; SourcePixels then checks the mapped rectangle against the bitmap.
    if (Width <= 0 || Height <= 0 || WidthSrc <= 0 || HeightSrc <= 0 || Blend.BlendOp != AC_SRC_OVER || XSrc < 0
        || YSrc < 0)
        return Invalid();
    TTransfer T;
    if (!SourcePixels(Src, XSrc, YSrc, WidthSrc, HeightSrc, true, T.Pixels))
        return false;
    // Without per-pixel alpha the source counts as opaque.
    if (!(Blend.AlphaFormat & AC_SRC_ALPHA))
        T.Pixels = T.Pixels.convertToFormat(QImage::Format_RGB32);
    T.Dest = QRectF(X, Y, Width, Height);
    T.Smooth = D->S.StretchMode == HALFTONE;
    T.Opacity = Blend.SourceConstantAlpha / 255.0;
    // A constant alpha of 0 succeeds without painting, but only after the arguments and the source
    // have been checked.
    return Blend.SourceConstantAlpha == 0 || Draw(*D, T);
}

int StretchDIBits(HDC DC, qint32 XDest, qint32 YDest, qint32 DestWidth, qint32 DestHeight, qint32 XSrc, qint32 YSrc,
                  qint32 SrcWidth, qint32 SrcHeight, const void* Bits, const BITMAPINFOHEADER& Info, quint32 Rop)
{
    TGdiDC* D = gdi::DC(DC);
    // Widened before abs, so the smallest biHeight is handled without overflow.
    const qint64 Rows = std::abs(qint64(Info.biHeight));
    if (!D || !Bits || Rop != SRCCOPY || Info.biBitCount != 32 || Info.biWidth <= 0 || Rows == 0
        || qint64(Info.biWidth) * Rows > gdi::MaxPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Wraps Bits without copying them; RGB32 ignores each pixel's fourth byte and treats it as
    // opaque.
    const QImage Rgb(static_cast<const uchar*>(Bits), Info.biWidth, int(Rows), qsizetype(Info.biWidth) * 4,
                     QImage::Format_RGB32);
    // Source rows are counted top-down in both row orders.
    const QImage Top = Info.biHeight > 0 ? Rgb.mirrored(false, true) : Rgb;
    const QRect Src = QRect(XSrc, YSrc, SrcWidth, SrcHeight).normalized();
    if (Src.isEmpty() || DestWidth == 0 || DestHeight == 0)
        return 0;
    TTransfer T;
    T.Pixels = Oriented(Top.copy(Src), DestWidth, DestHeight, SrcWidth, SrcHeight);
    T.Dest = QRectF(XDest, YDest, DestWidth, DestHeight).normalized();
    T.Smooth = D->S.StretchMode == HALFTONE;
    T.Replace = true;
    // Counts source rows, not painted ones: 20 source rows stretched to 40 answer 20.
    return Draw(*D, T) ? Src.height() : 0;
}
