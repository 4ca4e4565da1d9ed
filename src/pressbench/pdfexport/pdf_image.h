#pragma once
// Image XObjects: bitmaps written as RGB or indexed pixels, JPEG data passed
// through unchanged (or encoded anew at the document's forced quality).

#include "pressbench/pdfexport/pdf_objects.h"

#include <QImage>

#include <array>

enum TPdfPixelFormat
{
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// A bitmap as the platform's pictures hand it over: the pixels, their
// declared format and an optional fixed transparent colour.
struct TPdfBitmap
{
    TPdfBitmap() = default;
    // The format follows the image: Mono 1 bit, Indexed8 8 bits, BGR888 24
    // bits, RGB32 and ARGB32 32 bits, RGB555 15 and RGB16 16 bits; other
    // formats count as device bitmaps.
    explicit TPdfBitmap(QImage AImage);
    QImage Image;
    TPdfPixelFormat PixelFormat = pfDevice;
    bool TransparentFixed = false;
    QRgb TransparentColor = 0;
};

using TPdfImageHash = std::array<quint32, 4>;

struct TJpegSize
{
    int Width = 0, Height = 0, BitsPerPixel = 0;
    // An Adobe (APP14) marker came before the frame: its CMYK samples are
    // stored inverted.
    bool Adobe = false;
};

class TPdfImage : public TPdfXObject
{
public:
    TPdfImage(TPdfDocument* aDoc, const TPdfBitmap& aImage, bool DontAddToFXref);
    // A JPEG picture: its bytes are copied, or encoded anew when the document
    // forces a JPEG quality.
    static std::unique_ptr<TPdfImage> CreateJpeg(TPdfDocument* aDoc, const QByteArray& aJpeg, bool DontAddToFXref);
    // JPEG bytes kept as they are; data without a frame header gives an empty
    // stream without image entries.
    static std::unique_ptr<TPdfImage> CreateJpegDirect(TPdfDocument* aDoc, const QByteArray& aJpegFile,
                                                       bool DontAddToFXref);
    static std::unique_ptr<TPdfImage> CreateJpegDirect(TPdfDocument* aDoc, const QString& aJpegFileName,
                                                       bool DontAddToFXref);

    // The colours of a picture with an alpha channel as RGB pixels and its
    // alpha as a DeviceGray soft mask, so translucent pixels blend.
    static std::unique_ptr<TPdfImage> CreateWithAlpha(TPdfDocument* aDoc, const QImage& aImage, bool DontAddToFXref);

    int PixelWidth() const { return fPixelWidth; }
    int PixelHeight() const { return fPixelHeight; }
    const TPdfImageHash& Hash() const { return fHash; }
    void SetHash(const TPdfImageHash& Hash) { fHash = Hash; }

private:
    TPdfImage(TPdfDocument* aDoc, bool DontAddToFXref) : TPdfXObject(aDoc, DontAddToFXref) {}
    void SetImageEntries(const char* ColorSpace);
    // The stream and entries of a JPEG passed through as it is, its colour
    // space from its components.
    void SetJpegData(const QByteArray& Jpeg, const TJpegSize& Size);
    void WriteIndexed(const QImage& Image, TPdfPixelFormat Format);
    int fPixelWidth = 0;
    int fPixelHeight = 0;
    TPdfImageHash fHash{};
};

// Walks the JPEG markers up to the first baseline, extended, progressive or
// lossless frame header (C0 to C3); false when there is none.
bool GetJpegSize(QByteArrayView Data, TJpegSize& Size);

// Reads an image under the size and allocation limits of document pictures;
// a null image when the data is not one.
QImage ReadDocumentImage(const QByteArray& Data);
// Whether some pixel of Image is not fully opaque.
bool HasSeeThroughPixels(const QImage& Image);
