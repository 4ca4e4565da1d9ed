#pragma once
// JBIG2 images (ITU-T T.88, the embedded organisation PDF uses): the
// segments of a JBIG2Decode stream and its JBIG2Globals into one 1-bit
// page. Arithmetic coding only: symbol dictionaries, text regions,
// immediate generic regions, refinement inside them.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/dom/ht_dictionary.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TJBIG2Decoder;
class TJBIG2Region;

// A 1-bit bitmap, 1 black, leftmost pixel in bit 7.
class TJBIG2Image : public THtBitmapData
{
public:
    TJBIG2Image();
    TJBIG2Image(qint32 AWidth, qint32 AHeight);
    ~TJBIG2Image() override;

    // The page of Data (after Globals when given), every byte inverted so
    // that 1 is white. "Invalid JBIG2 image" for damaged or unsupported data.
    static QByteArray Decode(const QByteArray& Data, const QByteArray& Globals);

    void DecodeSegments(const QByteArray& Bytes);

    int Pixel(qint32 X, qint32 Y) const
    {
        if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
            return 0;
        return (quint8(FData.constData()[qsizetype(Y) * FStride + (X >> 3)]) >> (7 - (X & 7))) & 1;
    }
    void SetPixelBit(qint32 X, qint32 Y, int Bit)
    {
        auto* P = reinterpret_cast<quint8*>(FData.data()) + qsizetype(Y) * FStride + (X >> 3);
        const quint8 Mask = quint8(0x80 >> (X & 7));
        *P = Bit ? quint8(*P | Mask) : quint8(*P & ~Mask);
    }
    void Fill(int Bit) { FData.fill(Bit ? char(0xFF) : char(0)); }
    // Draws Region at (X, Y); nothing before the page has its size.
    void CombineRegion(const TJBIG2Image& Region, qint32 X, qint32 Y, int Operator);
    void CopyRow(qint32 From, qint32 To);

    // Decisions left to the image's decoders.
    qint64 Steps;

private:
    struct TJBIG2Segment;
    std::unique_ptr<THtIdObjectDictionary<TJBIG2Segment>> FSegments;
    std::vector<std::unique_ptr<TJBIG2Segment>> FDuplicates;
};

// A bitmap of a checked size.
std::unique_ptr<TJBIG2Image> NewJBIG2Bitmap(qint64 Width, qint64 Height, qint64 MaxPixels);
