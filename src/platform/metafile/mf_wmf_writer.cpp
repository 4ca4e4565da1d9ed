// Placeable Windows metafiles holding one picture.

#include "platform/metafile/mf_writer.h"

#include <QImage>
#include <QtEndian>

namespace {

// Byte buffer that appends integers in little-endian order on any host, as the WMF layout wants.
class TWords
{
public:
    void U16(quint16 Value) { Append(Value); }
    void I16(qint16 Value) { Append(quint16(Value)); }
    void U32(quint32 Value) { Append(Value); }
    void Bytes(const QByteArray& Data) { FData += Data; }
    const QByteArray& Data() const { return FData; }

private:
    template <class T>
    void Append(T Value)
    {
        char Buffer[sizeof(T)];
        qToLittleEndian(Value, Buffer);
        FData.append(Buffer, sizeof(T));
    }
    QByteArray FData;
};

// BITMAPINFOHEADER and bottom-up 24-bit rows padded to four bytes.
QByteArray Dib(const QImage& Image)
{
    const QImage Rgb = Image.convertToFormat(QImage::Format_RGB888);
    // Rounds the row length up to a multiple of four: a width of 5 has 15 bytes of pixels and a
    // stride of 16.
    const int Stride = (Rgb.width() * 3 + 3) & ~3;
    TWords Out;
    Out.U32(40);
    Out.U32(quint32(Rgb.width()));
    Out.U32(quint32(Rgb.height()));
    Out.U16(1);
    Out.U16(24);
    Out.U32(0);  // BI_RGB
    Out.U32(quint32(Stride * Rgb.height()));
    Out.U32(3780);  // 96 dpi in pixels per metre
    Out.U32(3780);
    Out.U32(0);
    Out.U32(0);
    QByteArray Rows(qsizetype(Stride) * Rgb.height(), '\0');
    for (int Y = 0; Y < Rgb.height(); ++Y) {
        // The positive height in the header means bottom-up, so output row 0 is the image's last
        // line.
        const uchar* Line = Rgb.constScanLine(Rgb.height() - 1 - Y);
        char* Row = Rows.data() + qsizetype(Y) * Stride;
        for (int X = 0; X < Rgb.width(); ++X) {
            // RGB888 has red first, the bitmap wants blue first.
            Row[X * 3] = char(Line[X * 3 + 2]);
            Row[X * 3 + 1] = char(Line[X * 3 + 1]);
            Row[X * 3 + 2] = char(Line[X * 3]);
        }
    }
    Out.Bytes(Rows);
    return Out.Data();
}

}  // namespace

// Builds the records before the headers, because the headers hold the total size and the size of
// the largest record.
QByteArray WriteBitmapWmf(const QImage& Image, QSize Size, quint16 UnitsPerInch)
{
    if (Image.isNull())
        return {};
    // Sizes are written as signed 16-bit values, so anything above 32767 would wrap.
    if (Size.isEmpty() || Size.width() > 32767 || Size.height() > 32767 || Image.width() > 32767
        || Image.height() > 32767)
        throw EMetafileError(QStringLiteral("Picture too large for a Windows metafile"));

    TWords Records;
    // SetWindowOrg (0, 0) and SetWindowExt: one unit per logical pixel
    Records.U32(5);
    // Record sizes count 16-bit words: 2 for the size, 1 for the function and 2 arguments make 5.
    Records.U16(0x020B);
    Records.I16(0);
    Records.I16(0);
    Records.U32(5);
    Records.U16(0x020C);
    // Arguments are stored last one first, so the height comes before the width.
    Records.I16(qint16(Size.height()));
    Records.I16(qint16(Size.width()));
    const QByteArray Bits = Dib(Image);
    // The fixed part is 14 words. A 1 by 1 image has 40 + 4 bytes of bitmap, 22 words, which gives
    // 36. The division leaves no remainder, since header and rows are multiples of four bytes.
    const quint32 StretchWords = quint32(3 + 2 + 1 + 8 + Bits.size() / 2);
    Records.U32(StretchWords);
    Records.U16(0x0F43);      // META_STRETCHDIB
    Records.U32(0x00CC0020);  // SRCCOPY
    Records.U16(0);           // DIB_RGB_COLORS
    // Source height, width, y and x, then the same four for the destination.
    Records.I16(qint16(Image.height()));
    Records.I16(qint16(Image.width()));
    Records.I16(0);
    Records.I16(0);
    Records.I16(qint16(Size.height()));
    Records.I16(qint16(Size.width()));
    Records.I16(0);
    Records.I16(0);
    Records.Bytes(Bits);
    Records.U32(3);  // META_EOF
    Records.U16(0);

    TWords Head;
    Head.U32(0x9AC6CDD7);
    Head.U16(0);
    Head.I16(0);
    Head.I16(0);
    Head.I16(qint16(Size.width()));
    Head.I16(qint16(Size.height()));
    Head.U16(UnitsPerInch);
    Head.U32(0);
    // The checksum is the XOR of the ten words before it: 4 + 2 + 8 + 2 + 4 = 20 bytes. It has to
    // be taken before anything else is appended to Head.
    quint16 Sum = 0;
    for (int I = 0; I < 10; ++I)
        Sum ^= qFromLittleEndian<quint16>(Head.Data().constData() + I * 2);
    Head.U16(Sum);
    // META_HEADER: memory metafile, 9 words, version 3
    Head.U16(1);
    Head.U16(9);
    Head.U16(0x0300);
    // Counts this 9-word header and the records, but not the placeable header in front.
    Head.U32(quint32(9 + Records.Data().size() / 2));
    Head.U16(0);
    // The bitmap record is the largest one: it has more than 14 words, the others have 5 or 3.
    Head.U32(StretchWords);
    Head.U16(0);
    return Head.Data() + Records.Data();
}
