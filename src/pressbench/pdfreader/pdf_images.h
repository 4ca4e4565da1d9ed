#pragma once
// Image XObjects and inline images: the samples decoded through the stream
// filters and the image decoders, converted through the colour space, with
// Decode, image masks, colour keys, stencil masks and soft masks applied,
// encoded as PNG or JPEG and written as an SVG image element.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/dom/ht_geometry.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TPDFColorSpace;
class TPDFDictionary;
class TPDFDocument;
class TPDFOutput;
class TPDFProcessor;
class TPDFStreamObject;

enum TPDFImageDecoder : quint8
{
    pidOther = 0,
    pidJPEG = 1,
    pidCCITT = 3,
    pidJBIG2 = 4,
    pidJPX = 5
};

class TPDFImage
{
public:
    // The stream's data must be decoded (EnsureDecoded) before.
    TPDFImage(TPDFStreamObject* AStream, TPDFDictionary* AResources);
    ~TPDFImage();
    TPDFImage(const TPDFImage&) = delete;
    TPDFImage& operator=(const TPDFImage&) = delete;

    bool HasMask() const;
    bool IsImageMask() const;
    // A JPEG the reader can pass on as it is.
    bool KeepsSourceBytes() const;
    THtBitmapData& Bitmap();
    void DecodePixels();
    bool ApplyMasks(TPDFDictionary* MaskResources);
    // Decodes, masks and encodes once; failures leave no bytes.
    void Prepare(quint32 FillColor);
    // The pixels as PNG (Masked) or JPEG through the image converter.
    void Encode(bool Masked);
    void Draw(TPDFOutput& Output, TPDFProcessor& Processor);

    TPDFStreamObject* Stream;
    TPDFDocument* Document;
    bool Decoded = false;
    TPDFDictionary* Resources;
    int Width = 0;
    int Height = 0;
    std::unique_ptr<TPDFColorSpace> ColorSpace;
    QByteArray ImageBytes;
    QString Filter;
    int Components = 1;
    int BitsPerComponent = 8;
    quint8 DecoderKind = pidOther;
    bool Prepared = false;

private:
    // EHtOfficeFileCorrupted for a size beyond the reader's pixel limit.
    static void CheckPixels(qint64 W, qint64 H);
    void DecodeJPX(const QByteArray& Data);
    bool ApplyJPXAlpha();

    std::unique_ptr<THtBitmapData> FBitmap;
    // The soft mask of a JPEG 2000 image with SMaskInData.
    QByteArray FJPXAlpha;
};
