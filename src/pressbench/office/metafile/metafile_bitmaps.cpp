// Bitmap records of the player (EMF blits, stretched DIBs, alpha blends,
// WMF DIB records) and the DIB helpers they share.

#include "pressbench/office/metafile/metafile_bitmaps.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/elements/gif/gif_image.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_reading.h"

#include <QBuffer>
#include <QtEndian>

#include <array>
#include <cstdlib>

namespace {

constexpr quint32 BI_RGB = 0, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5;
constexpr qint64 MaxDibPixels = 64000000;
constexpr quint8 RopSrcInvert = 0x66, RopSrcAnd = 0x88, RopSrcPaint = 0xEE;

quint8 RopCode(quint32 Rop)
{
    return quint8((Rop >> 16) & 0xFF);
}

struct TDibInfo
{
    quint32 Size = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    quint16 BitCount = 0;
    quint32 Compression = 0;
    quint32 SizeImage = 0;
    quint32 ClrUsed = 0;
};

// The BITMAPINFOHEADER at Pos of Bytes (zeros beyond).
TDibInfo DibInfoAt(const QByteArray& Bytes, qint64 Pos)
{
    auto U32 = [&](int Offset) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | ByteAt(Bytes, Pos + Offset + i, Bytes.size());
        return v;
    };
    TDibInfo D;
    D.Size = U32(0);
    D.Width = qint32(U32(4));
    D.Height = qint32(U32(8));
    D.BitCount = quint16(U32(14) & 0xFFFF);
    D.Compression = U32(16);
    D.SizeImage = U32(20);
    D.ClrUsed = U32(32);
    return D;
}

qint64 DibStride(qint64 Width, int BitCount)
{
    return ((std::abs(Width) * BitCount + 31) / 32) * 4;
}

bool Embedded(const TDibInfo& D)
{
    return D.Compression == BI_JPEG || D.Compression == BI_PNG;
}

QString EmbeddedType(const TDibInfo& D)
{
    return D.Compression == BI_JPEG ? QStringLiteral("JPEG") : QStringLiteral("PNG");
}

bool SameSign(qint32 A, qint32 B)
{
    return (A < 0) == (B < 0);
}

}  // namespace

bool Decode4BitDIB(QIODevice& Stream, const QByteArray& Data, bool Flip, THtBitmapData& Result)
{
    const qint64 Start = Stream.pos();
    const QByteArray Header = Stream.read(40);
    const TDibInfo D = DibInfoAt(Header, 0);
    const qint64 W = std::abs(qint64(D.Width)), H = std::abs(qint64(D.Height));
    const bool Applies = Header.size() == 40 && D.BitCount == 4 && D.Compression == BI_RGB && D.Size >= 40 && W > 0
                         && H > 0 && W * H <= MaxDibPixels;
    if (!Applies) {
        Stream.seek(Start);
        return false;
    }
    std::array<quint8, 64> Table{};
    const qint64 Colors = D.ClrUsed >= 1 && D.ClrUsed <= 16 ? D.ClrUsed : 16;
    Stream.seek(Start + D.Size);
    const QByteArray TableBytes = Stream.read(Colors * 4);
    std::copy(TableBytes.begin(), TableBytes.end(), Table.begin());
    const qint64 Stride = DibStride(W, 4);
    QByteArray Rows;
    if (Data.size() >= Stride * H) {
        Rows = Data;
    } else {
        const qint64 RowsAt = Start + D.Size + Colors * 4;
        if (Stream.size() - RowsAt < Stride * H || !Stream.seek(RowsAt)) {
            Stream.seek(Start);
            return false;
        }
        Rows = Stream.read(Stride * H);
    }
    Stream.seek(Start);
    if (Rows.size() < Stride * H)
        return false;
    Result.Create(qint32(W), qint32(H), 24);
    for (qint64 r = 0; r < H; ++r) {
        const auto* Src = reinterpret_cast<const quint8*>(Rows.constData()) + (Flip ? H - r - 1 : r) * Stride;
        uchar* Dst = Result.GetScanLine(qint32(r));
        for (qint64 j = 0; j < W; ++j) {
            const quint8 Byte = Src[j / 2];
            const int Index = j % 2 == 0 ? Byte >> 4 : Byte & 15;
            Dst[j * 3] = Table[size_t(Index) * 4];
            Dst[j * 3 + 1] = Table[size_t(Index) * 4 + 1];
            Dst[j * 3 + 2] = Table[size_t(Index) * 4 + 2];
        }
    }
    return true;
}

quint32 DibAverageColor(const QByteArray& Record)
{
    constexpr quint32 Grey = 0xFF808080u;
    auto U32 = [&](qint64 Pos) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | ByteAt(Record, Pos + i, Record.size());
        return v;
    };
    const quint32 Usage = U32(12), OffBmi = U32(16), OffBits = U32(24);
    if (Usage != 0 || OffBmi == 0 || qint64(OffBmi) + 40 > Record.size())
        return Grey;
    const TDibInfo D = DibInfoAt(Record, OffBmi);
    const int Bits = D.BitCount;
    if ((Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32) || D.Compression != BI_RGB)
        return Grey;
    const qint64 W = std::abs(qint64(D.Width)), H = std::abs(qint64(D.Height));
    if (W == 0 || H == 0 || W * H > 0x1000000)
        return Grey;
    qint64 TableSize = 0;
    if (Bits <= 8) {
        TableSize = qint64(1) << Bits;
        if (D.ClrUsed > 0 && D.ClrUsed <= quint32(TableSize))
            TableSize = D.ClrUsed;
    }
    const qint64 TableAt = qint64(OffBmi) + D.Size;
    const qint64 Stride = DibStride(W, Bits);
    if (TableAt + TableSize * 4 > Record.size() || OffBits == 0 || qint64(OffBits) + Stride * H > Record.size())
        return Grey;
    const auto* Bytes = reinterpret_cast<const quint8*>(Record.constData());
    quint64 R = 0, G = 0, B = 0;
    for (qint64 y = 0; y < H; ++y) {
        const quint8* Row = Bytes + OffBits + y * Stride;
        for (qint64 x = 0; x < W; ++x) {
            if (Bits <= 8) {
                const qint64 Bit = x * Bits;
                const int Index = (Row[Bit / 8] >> (8 - Bits - Bit % 8)) & ((1 << Bits) - 1);
                if (Index >= TableSize)
                    continue;
                const quint8* e = Bytes + TableAt + Index * 4;
                B += e[0];
                G += e[1];
                R += e[2];
            } else {
                const quint8* p = Row + x * (Bits / 8);
                B += p[0];
                G += p[1];
                R += p[2];
            }
        }
    }
    const quint64 N = quint64(W * H);
    return 0xFF000000u | quint32((R / N) << 16) | quint32((G / N) << 8) | quint32(B / N);
}

bool KeyOutColor(THtBitmapData& Bitmap, bool KeyWhite)
{
    const int Bits = Bitmap.PixelBits();
    if ((Bits != 24 && Bits != 32) || Bitmap.Width() <= 0 || Bitmap.Height() <= 0)
        return true;
    const quint8 Key = KeyWhite ? 0xFF : 0x00;
    THtBitmapData Copy(Bitmap.Width(), Bitmap.Height(), 32);
    bool Opaque = false;
    const int In = Bits / 8;
    for (qint32 y = 0; y < Bitmap.Height(); ++y) {
        const uchar* s = Bitmap.ScanLine(y);
        uchar* d = Copy.GetScanLine(y);
        for (qint32 x = 0; x < Bitmap.Width(); ++x) {
            const uchar* p = s + qint64(x) * In;
            uchar* q = d + qint64(x) * 4;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            const bool Keyed = p[0] == Key && p[1] == Key && p[2] == Key;
            q[3] = Keyed ? 0 : 255;
            Opaque = Opaque || !Keyed;
        }
    }
    Bitmap = std::move(Copy);
    return Opaque;
}

// --- the player's bitmap records

void THtEMFImage::WriteImage(const TPoint& A, const TPoint& B, const QString& Type, const QByteArray& File, bool Aspect)
{
    TFastString& Out = *FOutput;
    Out.Add(u"<image ").Add(BoxAttributes(A, B));
    if (Aspect)
        Out.Add(u" preserveAspectRatio=\"none\"");
    Out.Add(u" xlink:href=\"data:image/").Add(Type).Add(u";base64,").Add(Base64EncodeRaw(File)).Add(u"\"/>");
}

void THtEMFImage::WriteEmbeddedImage(const QString& Type, const QByteArray& File)
{
    FOutput->Add(u"<image xlink:href=\"data:image/").Add(Type).Add(u";base64,").Add(Base64EncodeRaw(File)).Add(u"\"/>");
}

bool THtEMFImage::EncodeBitmap(THtBitmapData& Bitmap, quint32 Rop, QString& Type, QByteArray& File)
{
    const quint8 Code = RopCode(Rop);
    if ((Code == RopSrcInvert || Code == RopSrcAnd || Code == RopSrcPaint) && !KeyOutColor(Bitmap, Code == RopSrcAnd))
        return false;
    THtDocumentConverter::Pictova()->EncodePNG(Bitmap, File);
    Type = QStringLiteral("PNG");
    return true;
}

bool THtEMFImage::EncodeDIB(qint64 HeaderPos, const QByteArray& Pixels, bool Flip, quint32 Rop, bool GifTransparent,
                            QString& Type, QByteArray& File)
{
    // The reads of the decoders end with the current record.
    const QByteArray Visible = QByteArray::fromRawData(FData.constData(), std::min<qint64>(FLimit, FData.size()));
    QBuffer Stream;
    Stream.setData(Visible);
    Stream.open(QIODevice::ReadOnly);
    if (HeaderPos < 0 || HeaderPos >= Visible.size() || !Stream.seek(HeaderPos))
        return false;
    try {
        if (THtDocumentConverter::Pictova()) {
            THtBitmapData Bitmap;
            if (!Decode4BitDIB(Stream, Pixels, Flip, Bitmap)) {
                Stream.seek(HeaderPos);
                Bitmap.LoadfromDIB(Stream, Pixels, 24, Flip);
            }
            return EncodeBitmap(Bitmap, Rop, Type, File);
        }
        THtGifImage::ConvertDIB(Stream, File, false, GifTransparent);
        Type = QStringLiteral("GIF");
        return true;
    } catch (const std::exception&) {
        return false;  // a damaged bitmap is skipped, the picture goes on
    }
}

void THtEMFImage::DrawDIB(int X, int Y, const QByteArray& Pixels, int Height, int Width)
{
    const quint32 Rop = FPendingRop;
    FPendingRop = 0;
    bool Flip = Height > 0;
    const qint64 HeaderPos = FPos;
    const QByteArray HeaderBytes = BytesAt(HeaderPos, 40);
    const TDibInfo D = DibInfoAt(HeaderBytes, 0);
    QByteArray Data = Pixels;
    if (D.Height < 0) {
        Flip = Height <= 0;
        const int Bits = D.BitCount;
        const bool KnownBits = Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
        if (D.SizeImage == 0 && Data.isEmpty() && D.Size >= 40
            && (D.Compression == BI_RGB || D.Compression == BI_BITFIELDS) && KnownBits) {
            qint64 Table = D.ClrUsed ? D.ClrUsed : (Bits <= 8 ? qint64(1) << Bits : 0);
            if (D.Compression == BI_BITFIELDS && D.Size == 40)
                Table += 3;
            const qint64 Length = DibStride(D.Width, Bits) * std::abs(qint64(D.Height));
            const qint64 At = HeaderPos + D.Size + Table * 4;
            if (Holds(At, Length))
                Data = BytesAt(At, Length);
        }
    }
    QString Type;
    QByteArray File;
    if (!EncodeDIB(HeaderPos, Data, Flip, Rop, true, Type, File))
        return;
    WriteImage(ToDevice(X, Y), ToDevice(double(X) + Width, double(Y) + Height), Type, File, true);
}

void THtEMFImage::BitBltRecord(bool Stretch, qint64 Start)
{
    FlushPath(true, true);
    Skip(16);
    const qint32 XDest = I32(), YDest = I32(), CxDest = I32(), CyDest = I32();
    const quint32 Rop = U32();
    Skip(8 + 24 + 4 + 4);  // source origin, transform, background, usage
    const quint32 OffBmi = U32();
    U32();
    const quint32 OffBits = U32(), CbBits = U32();
    if (Stretch)
        Skip(8);
    if (OffBmi != 0) {
        const QByteArray Pixels = BytesAt(Start + OffBits, CbBits);
        const TDibInfo D = DibInfoAt(BytesAt(Start + OffBmi, 40), 0);
        if (Embedded(D)) {
            WriteEmbeddedImage(EmbeddedType(D), Pixels);
            return;
        }
        FPendingRop = Rop;
        FPos = Start + OffBmi;
        DrawDIB(XDest, YDest, Pixels, CyDest, CxDest);
        return;
    }
    quint32 Color = 0;
    if (Rop < 0x10000)
        Color = 0xFF000000u;
    else if (RopCode(Rop) == 0xF0 || RopCode(Rop) == 0xFB)
        Color = ResolveBrushColor(FState);
    else if (RopCode(Rop) == 0xFF)
        Color = 0xFFFFFFFFu;
    FillRectCrisp(XDest, YDest, double(XDest) + CxDest, double(YDest) + CyDest, Color);
}

void THtEMFImage::StretchDIBitsRecord(qint64 Start)
{
    FlushPath(true, true);
    PlayStretchDIBits(Start, false);
}

void THtEMFImage::PlayStretchDIBits(qint64 Start, bool Replaying)
{
    FPos = Start + 8;
    const qint64 P = FPos;
    Skip(16);
    const qint32 XDest = I32(), YDest = I32();
    I32();
    I32();
    I32();
    const qint32 CySrc = I32();
    const quint32 OffBmi = U32();
    U32();
    const quint32 OffBits = U32(), CbBits = U32();
    U32();
    const quint32 Rop = U32();
    const qint32 CxDest = I32(), CyDest = I32();
    const quint8 Code = RopCode(Rop);
    if (Code == RopSrcPaint && !Replaying) {
        FHeldPos = P;
        FHeldEnd = FLimit;
        FHeldOffBmi = OffBmi;
        FHeldOffBits = OffBits;
        FHeldCbBits = CbBits;
        FHeldCxDest = CxDest;
        FHeldCyDest = CyDest;
        return;
    }
    if (FHeldPos > 0 && P != FHeldPos && !(Code == RopSrcAnd && CxDest == FHeldCxDest)) {
        const qint64 Limit = FLimit;
        FLimit = FHeldEnd;
        const qint64 Held = FHeldPos;
        FHeldPos = -1;
        PlayStretchDIBits(Held - 8, true);
        FLimit = Limit;
    }
    const QByteArray Pixels = BytesAt(Start + OffBits, CbBits);
    const TDibInfo D = DibInfoAt(BytesAt(Start + OffBmi, 40), 0);
    if (Embedded(D)) {
        WriteEmbeddedImage(EmbeddedType(D), Pixels);
        return;
    }
    const bool Flip = SameSign(CySrc, CyDest) != (D.Height < 0);
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    QString Type;
    QByteArray File;
    if (Converter && Code == RopSrcAnd && FHeldPos > 0) {
        const QByteArray Visible = QByteArray::fromRawData(FData.constData(), std::min<qint64>(FLimit, FData.size()));
        const QByteArray HeldVisible =
            QByteArray::fromRawData(FData.constData(), std::min<qint64>(FHeldEnd, FData.size()));
        const qint64 HeldStart = FHeldPos - 8;
        const TDibInfo HeldInfo = DibInfoAt(HeldVisible, HeldStart + FHeldOffBmi);
        try {
            QBuffer Stream, HeldStream;
            Stream.setData(Visible);
            HeldStream.setData(HeldVisible);
            Stream.open(QIODevice::ReadOnly);
            HeldStream.open(QIODevice::ReadOnly);
            THtBitmapData Bitmap, Mask;
            Stream.seek(Start + OffBmi);
            if (!Decode4BitDIB(Stream, Pixels, Flip, Bitmap)) {
                Stream.seek(Start + OffBmi);
                Bitmap.LoadfromDIB(Stream, Pixels, 24, Flip);
            }
            HeldStream.seek(HeldStart + FHeldOffBmi);
            const QByteArray HeldPixels = HeldVisible.mid(HeldStart + FHeldOffBits, FHeldCbBits);
            Mask.LoadfromDIB(HeldStream, HeldPixels, 8, SameSign(CySrc, CyDest) != (HeldInfo.Height < 0));
            // Direct-colour masks give their first sample as the alpha.
            if (Mask.PixelBits() == 24)
                Mask.Convertto32(nullptr);
            // The bitmap stays in the blue, green, red order the encoder
            // reads: swapping it to red first would exchange red and blue.
            Bitmap.Convertto32(nullptr);
            Bitmap.ApplyMask(Mask);
            Converter->EncodePNG(Bitmap, File);
            Type = QStringLiteral("PNG");
        } catch (const std::exception&) {
            return;
        }
    } else if (Converter) {
        if (!EncodeDIB(Start + OffBmi, Pixels, Flip, Rop, false, Type, File))
            return;
    } else {
        if (!EncodeDIB(Start + OffBmi, Pixels, SameSign(CySrc, CyDest), Rop, false, Type, File))
            return;
    }
    WriteImage(ToDevice(XDest, YDest), ToDevice(double(XDest) + CxDest, double(YDest) + CyDest), Type, File, false);
}

void THtEMFImage::AlphaBlendRecord(qint64 Start)
{
    FlushPath(true, true);
    Skip(16);
    const qint32 XDest = I32(), YDest = I32(), CxDest = I32(), CyDest = I32();
    const quint32 Blend = U32();
    const qint32 XSrc = I32(), YSrc = I32();
    Skip(24 + 4 + 4);
    const quint32 OffBmi = U32();
    U32();
    const quint32 OffBits = U32(), CbBits = U32();
    const qint32 CxSrc = I32(), CySrc = I32();
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (OffBmi == 0 || CbBits == 0 || !Converter || !Holds(Start + OffBmi, 40) || !Holds(Start + OffBits, CbBits))
        return;
    const quint32 SourceAlpha = (Blend >> 16) & 0xFF;
    const bool Premultiplied = (Blend >> 24) & 1;
    const TDibInfo D = DibInfoAt(BytesAt(Start + OffBmi, 40), 0);
    const qint64 W = std::abs(qint64(D.Width)), H = std::abs(qint64(D.Height));
    const bool Direct =
        D.BitCount == 32 && (D.Compression == BI_RGB || D.Compression == BI_BITFIELDS) && W != 0 && H != 0;
    if (!Direct || W * H > MaxDibPixels || CbBits < W * 4 * H) {
        const QByteArray Pixels = BytesAt(Start + OffBits, CbBits);
        if (D.BitCount >= 1 && D.BitCount <= 32 && !Embedded(D)) {
            FPos = Start + OffBmi;
            DrawDIB(XDest, YDest, Pixels, CyDest, CxDest);
        }
        return;
    }
    const qint64 X0 = std::clamp<qint64>(XSrc, 0, W - 1), Y0 = std::clamp<qint64>(YSrc, 0, H - 1);
    const qint64 CropW = CxSrc > 0 && CxSrc < W - X0 ? CxSrc : W - X0;
    const qint64 CropH = CySrc > 0 && CySrc < H - Y0 ? CySrc : H - Y0;
    const QByteArray Pixels = BytesAt(Start + OffBits, W * 4 * H);
    const auto* Src = reinterpret_cast<const quint8*>(Pixels.constData());
    THtBitmapData Bitmap(qint32(CropW), qint32(CropH), 32);
    for (qint64 r = 0; r < CropH; ++r) {
        const qint64 SrcRow = D.Height < 0 ? Y0 + r : H - Y0 - r - 1;
        const quint8* s = Src + SrcRow * W * 4 + X0 * 4;
        uchar* d = Bitmap.GetScanLine(qint32(r));
        for (qint64 c = 0; c < CropW; ++c, s += 4, d += 4) {
            const quint32 a = Premultiplied ? s[3] : 255;
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                d[k] = Premultiplied && a < 255 ? uchar(std::min<quint32>(255, s[k] * 255 / a)) : s[k];
            d[3] = uchar(a * SourceAlpha / 255);
        }
    }
    QByteArray File;
    if (!Converter->EncodePNG(Bitmap, File))
        return;
    WriteImage(ToDevice(XDest, YDest), ToDevice(double(XDest) + CxDest, double(YDest) + CyDest), QStringLiteral("PNG"),
               File, true);
}

// --- WMF records with a bitmap

void THtEMFImage::WmfDIBBitBltRecord(qint64 Start)
{
    FPos = Start + 6;
    const quint32 Rop = U32();
    I16();
    I16();
    const qint16 Height = I16(), Width = I16(), YDest = I16(), XDest = I16();
    const qint64 HeaderPos = FPos;
    const TDibInfo D = DibInfoAt(BytesAt(HeaderPos, 40), 0);
    const QByteArray Pixels = BytesAt(HeaderPos + 40, D.SizeImage);
    if (Embedded(D)) {
        WriteEmbeddedImage(EmbeddedType(D), Pixels);
        return;
    }
    if (D.BitCount < 1 || D.BitCount > 32)
        return;
    FPendingRop = Rop;
    DrawDIB(XDest, YDest, Pixels, Height, Width);
}

void THtEMFImage::WmfStretchedDIB(qint64 Size, int FixedBytes, quint32 Rop, int DestHeight, int DestWidth, int YDest,
                                  int XDest)
{
    const qint64 HeaderPos = FPos;
    const TDibInfo D = DibInfoAt(BytesAt(HeaderPos, 40), 0);
    if (Embedded(D)) {
        WriteEmbeddedImage(EmbeddedType(D), BytesAt(HeaderPos + D.Size, Size - qint64(D.Size) - FixedBytes));
        return;
    }
    FPendingRop = Rop;
    DrawDIB(XDest, YDest, QByteArray(), DestHeight, DestWidth);
}

void THtEMFImage::WmfDIBStretchBltRecord(qint64 Start, qint64 Size)
{
    FlushPath(true, true);
    FPos = Start + 6;
    const quint32 Rop = U32();
    Skip(8);  // source height, width, y, x
    const qint16 DestHeight = I16(), DestWidth = I16(), YDest = I16(), XDest = I16();
    WmfStretchedDIB(Size, 26, Rop, DestHeight, DestWidth, YDest, XDest);
}

void THtEMFImage::WmfStretchDIBRecord(qint64 Start, qint64 Size)
{
    FlushPath(true, true);
    FPos = Start + 6;
    const quint32 Rop = U32();
    U16();    // colour usage
    Skip(8);  // source height, width, y, x
    const qint16 DestHeight = I16(), DestWidth = I16(), YDest = I16(), XDest = I16();
    WmfStretchedDIB(Size, 28, Rop, DestHeight, DestWidth, YDest, XDest);
}
