/*
 * Decodes the pixel images met while walking a picture and writes them into the SVG body as image
 * elements with embedded data. ReadPixelImage unpacks bitmap or pixmap rows into a 32-bit raster
 * and encodes it as PNG, while ReadQuickTime checks a compressed payload, then embeds JPEG bytes
 * unchanged and converts raw pixels or TIFF to PNG. Both read from the shared cursor, so an image
 * that is not drawn must still be passed over to reach the next opcode. Damaged rows set the stop
 * flag, which Resynchronise clears if the same image header turns up again.
 */
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/metafile/pict_image.h"
#include "pressbench/office/metafile/pict_interpreter.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

namespace {

// Caps on decoded rasters: hostile sizes end the picture instead of
// allocating.
constexpr qint64 MaxRasterSide = 16384;
// Tighter than the side cap alone: 16384 by 4096 is exactly this many pixels and passes, 16384 by
// 4097 does not.
constexpr qint64 MaxRasterPixels = qint64(64) << 20;
// A run of two PackBits bytes stands for at most 128 bytes (256 for 16-bit
// units, counted from three bytes).
constexpr qint64 MaxPackBitsRatio = 86;

using TPalette = std::array<quint32, 256>;

// Negative sides count as zero, so a box without area is refused only when its other side exceeds
// the side cap.
bool RasterTooLarge(qint64 Width, qint64 Height)
{
    const qint64 W = std::max<qint64>(Width, 0), H = std::max<qint64>(Height, 0);
    return W * H * 4 > 0x7FFFFFFF || W > MaxRasterSide || H > MaxRasterSide || W * H > MaxRasterPixels;
}

quint32 Rgb(int R, int G, int B)
{
    return 0xFF000000u | (quint32(R) << 16) | (quint32(G) << 8) | quint32(B);
}

quint32 PaletteColor(quint16 R, quint16 G, quint16 B)
{
    return Rgb(R >> 8, G >> 8, B >> 8);
}

// Stores blue, green, red, alpha by shifting, so the layout in memory does not depend on the
// host's byte order.
void PutPixel(uchar* Row, qint64 X, quint32 Argb)
{
    uchar* P = Row + X * 4;
    P[0] = uchar(Argb);
    P[1] = uchar(Argb >> 8);
    P[2] = uchar(Argb >> 16);
    P[3] = uchar(Argb >> 24);
}

quint32 Rgb555(quint16 Word)
{
    // Spreads five bits over eight: 0 stays 0, 16 becomes 132 and 31 becomes 255, so full white
    // stays full white.
    const auto Widen = [](int V) { return V * 8 + V / 4; };
    return Rgb(Widen((Word >> 10) & 31), Widen((Word >> 5) & 31), Widen(Word & 31));
}

// Palette indices packed from the high bit, 16-bit 5-5-5 words, 24-bit RGB
// or 32-bit xRGB: the row formats that plain rows and raw pixels share.
void ConvertChunkyRow(const uchar* Src, qint64 Length, int Depth, qint64 Width, const TPalette& Palette, uchar* Row)
{
    if (Depth <= 8) {
        // Limits the loop to the pixels the source bytes hold: 3 bytes at depth 4 give 6 pixels,
        // and the rest of the scan line is left as it was.
        const qint64 N = std::min(Width, Length * 8 / Depth);
        for (qint64 x = 0; x < N; ++x) {
            const qint64 Bit = x * Depth;
            // At depth 4, pixel 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, so the low nibble
            // is the index. Depths 1, 2, 4 and 8 divide a byte evenly, so an index never straddles
            // two bytes.
            const int Index = (Src[Bit / 8] >> (8 - Depth - Bit % 8)) & ((1 << Depth) - 1);
            PutPixel(Row, x, Palette[std::size_t(Index)]);
        }
    } else if (Depth == 16) {
        const qint64 N = std::min(Width, Length / 2);
        for (qint64 x = 0; x < N; ++x)
            PutPixel(Row, x, Rgb555(quint16((Src[2 * x] << 8) | Src[2 * x + 1])));
    } else if (Depth == 24) {
        const qint64 N = std::min(Width, Length / 3);
        for (qint64 x = 0; x < N; ++x)
            PutPixel(Row, x, Rgb(Src[3 * x], Src[3 * x + 1], Src[3 * x + 2]));
    } else if (Depth == 32) {
        const qint64 N = std::min(Width, Length / 4);
        for (qint64 x = 0; x < N; ++x)
            PutPixel(Row, x, Rgb(Src[4 * x + 1], Src[4 * x + 2], Src[4 * x + 3]));
    }
}

// Unpacks one PackBits row of Unit-byte units into at most R bytes.
void UnpackBits(const uchar* Src, qint64 C, int Unit, uchar* Dest, qint64 R)
{
    qint64 s = 0, d = 0;
    while (s < C && d < R) {
        // A header below 128 announces h + 1 literal units; one above 128 repeats the next unit
        // 257 - h times, so 254 means three copies. 128 itself does nothing.
        const int h = Src[s++];
        if (h < 128) {
            const qint64 Run = qint64(h + 1) * Unit;
            // The copy is clipped to both buffers, but s and d still advance by the full run, so
            // an overlong run ends the loop.
            const qint64 N = std::min({Run, C - s, R - d});
            std::memcpy(Dest + d, Src + s, std::size_t(N));
            s += Run;
            d += Run;
        } else if (h > 128) {
            if (s + Unit > C)
                break;
            for (int i = 0; i < 257 - h && d + Unit <= R; ++i, d += Unit)
                std::memcpy(Dest + d, Src + s, std::size_t(Unit));
            s += Unit;
        }
    }
}

QString EncodedPng(const THtBitmapData& Raster, bool& Ok)
{
    QByteArray Png;
    const auto Converter = THtDocumentConverter::Pictova();
    Ok = Converter && Converter->EncodePNG(Raster, Png) && !Png.isEmpty();
    QString Escaped;
    EscapeHTMLText(Base64EncodeRaw(Ok ? Png : QByteArray()), -1, Escaped);
    return Escaped;
}

// The caller must already know that Offset + 1 lies inside the data. The uchar casts keep bytes
// from 0x80 up from being sign-extended.
quint16 At16(const QByteArray& B, qint64 Offset)
{
    return quint16((uchar(B[Offset]) << 8) | uchar(B[Offset + 1]));
}

quint32 At32(const QByteArray& B, qint64 Offset)
{
    return (quint32(At16(B, Offset)) << 16) | At16(B, Offset + 2);
}

quint32 At32LE(const QByteArray& B, qint64 Offset)
{
    return quint32(uchar(B[Offset])) | (quint32(uchar(B[Offset + 1])) << 8) | (quint32(uchar(B[Offset + 2])) << 16)
           | (quint32(uchar(B[Offset + 3])) << 24);
}

// Accepts the data only if its first directory lies wholly inside it and names a nonzero width, a
// nonzero height and strip or tile offsets. The pixel data is not examined.
bool LooksLikeTiff(const QByteArray& B)
{
    const qint64 Length = B.size();
    if (Length < 8)
        return false;
    const bool Big = B.startsWith("MM");
    if (!Big && !B.startsWith("II"))
        return false;
    const auto U16 = [&](qint64 O) { return Big ? At16(B, O) : quint16(uchar(B[O]) | (uchar(B[O + 1]) << 8)); };
    const auto U32 = [&](qint64 O) { return Big ? At32(B, O) : At32LE(B, O); };
    if (U16(2) != 42)
        return false;
    const qint64 F = U32(4);
    if (F <= 7 || F > Length - 2)
        return false;
    const qint64 N = U16(F);
    // Entries take 12 bytes each after the two-byte count, so F = 8 and N = 10 need at least 130
    // bytes. This check keeps the reads in the loop below in range.
    if (N == 0 || F + 2 + 12 * N > Length)
        return false;
    bool Width = false, Height = false, Strips = false;
    for (qint64 i = 0; i < N; ++i) {
        const qint64 E = F + 2 + 12 * i;
        const quint16 Tag = U16(E), Type = U16(E + 2);
        const quint32 Count = U32(E + 4);
        // A 16-bit value fills only the first two bytes of the four-byte field; reading all four
        // in big-endian data would turn 640 into 640 * 65536.
        const quint32 Value = Type == 3 ? U16(E + 8) : U32(E + 8);
        const bool Dimension = Count == 1 && (Type == 3 || Type == 4) && Value != 0;
        Width = Width || (Tag == 256 && Dimension);
        Height = Height || (Tag == 257 && Dimension);
        Strips = Strips || Tag == 273 || Tag == 324;
    }
    return Width && Height && Strips;
}

// Walks the marker segments up to the start of the scan and succeeds only if a frame header with
// nonzero sides came before it.
bool LooksLikeJpeg(const QByteArray& B)
{
    const qint64 Length = B.size();
    if (Length < 4 || uchar(B[0]) != 0xFF || uchar(B[1]) != 0xD8)
        return false;
    int Width = 0, Height = 0;
    qint64 i = 2;
    while (Length - i >= 2) {
        if (uchar(B[i]) != 0xFF)
            return false;
        const int M = uchar(B[i + 1]);
        if (M == 0xFF) {
            // Extra 0xFF bytes may pad a marker; a step of one lets the second 0xFF serve as the
            // start of the real one.
            i += 1;
        } else if (M == 0x01 || (M >= 0xD0 && M <= 0xD7)) {
            i += 2;
        } else if (M == 0xDA) {
            return Width > 0 && Height > 0;
        } else if (M == 0xD8 || M == 0xD9) {
            return false;
        } else {
            if (Length - i < 4)
                return false;
            const qint64 SegLength = At16(B, i + 2);
            // The length counts its own two bytes but not the marker, so it is at least 2 and the
            // step at the end of the loop adds 2 more.
            if (SegLength < 2 || i + 2 + SegLength > Length)
                return false;
            // C4, C8 and CC fall in this range without being frame headers. A frame header holds a
            // precision byte, then height, then width, hence the offsets 5 and 7.
            if (M >= 0xC0 && M <= 0xCF && M != 0xC4 && M != 0xC8 && M != 0xCC) {
                if (SegLength < 8)
                    return false;
                Height = At16(B, i + 5);
                Width = At16(B, i + 7);
            }
            i += SegLength + 2;
        }
    }
    return false;
}

// The raw-pixel payload of a compressed image as a raster; false when the
// description does not fit the data.
bool RawPixels(const QByteArray& Desc, const QByteArray& Data, qint64 Width, qint64 Height, THtBitmapData& Raster)
{
    const qint64 n = Desc.size();
    TPalette Palette;
    Palette.fill(0xFF000000u);
    if (Width <= 0 || Height <= 0 || RasterTooLarge(Width, Height))
        return false;
    // Desc must hold at least 86 bytes here; ReadQuickTime refuses shorter descriptions before it
    // calls.
    const int Depth = At16(Desc, 82);
    if (Depth != 1 && Depth != 2 && Depth != 4 && Depth != 8 && Depth != 16 && Depth != 24 && Depth != 32)
        return false;
    const qint64 MinRow = (Width * Depth + 7) / 8;
    // The row size is derived from the data size: 40 bytes in 10 rows give 4. Width 10 at depth 1
    // needs 2 bytes, so strides of 2 to 17 are accepted as padding and others are refused.
    const qint64 Stride = Data.size() / Height;
    if (Stride < MinRow || Stride >= MinRow + 16)
        return false;
    if (Depth <= 8) {
        if (At16(Desc, 84) != 0 || n < 94)
            return false;
        // Last is the number of the final entry, not a count: 1 means two entries and at least 110
        // bytes.
        const qint64 Last = At16(Desc, 92);
        if (n < (Last + 1) * 8 + 94)
            return false;
        const bool ByPosition = At16(Desc, 90) & 0x8000;
        for (qint64 i = 0; i <= Last; ++i) {
            const qint64 E = 94 + i * 8;
            // Entries either carry their own index or count by position. Indices above 255 are
            // dropped, and slots that no entry names stay opaque black.
            const qint64 Index = ByPosition ? i : At16(Desc, E);
            if (Index <= 255)
                Palette[std::size_t(Index)] = PaletteColor(At16(Desc, E + 2), At16(Desc, E + 4), At16(Desc, E + 6));
        }
    }
    Raster.Create(qint32(Width), qint32(Height), 32);
    const auto* Src = reinterpret_cast<const uchar*>(Data.constData());
    for (qint64 y = 0; y < Height; ++y)
        ConvertChunkyRow(Src + y * Stride, Stride, Depth, Width, Palette, Raster.GetScanLine(qint32(y)));
    return true;
}

}  // namespace

// The flags tell which optional fields the data contains and must match it exactly, since a field
// is located only by reading those before it. Without HasRects nothing is drawn; the call then
// just moves the cursor over the image.
void TPictInterpreter::ReadPixelImage(bool HasColorTable, bool HasBaseAddress, bool HasRects, bool HasMode,
                                      bool HasMask)
{
    const qint64 P0 = In.Pos;
    if (HasBaseAddress)
        In.Skip(4);
    // The top bit tells a pixmap from a plain bitmap and the low 14 bits are the row size: 0x8064
    // is a pixmap with 100-byte rows.
    const quint16 RowBytesWord = In.U16();
    const bool IsPixMap = RowBytesWord & 0x8000;
    const qint64 RowBytes = RowBytesWord & 0x3FFF;
    qint16 Bounds[4];
    for (qint16& Edge : Bounds)
        Edge = In.S16();
    quint16 PackType = 0, PixelSize = 1, CompCount = 1;
    TPalette Palette;
    Palette.fill(0xFF000000u);
    if (IsPixMap) {
        In.Skip(2);  // version
        PackType = In.U16();
        In.Skip(12);  // pack size, resolutions
        In.Skip(2);   // pixel type
        PixelSize = In.U16();
        CompCount = In.U16();
        In.Skip(14);  // component size, plane bytes, colour table handle, reserved
        if (HasColorTable) {
            In.Skip(6);
            const qint64 Last = In.U16();
            // Colours are stored by position. Entries past 255 are still read, to keep the cursor
            // in step, and the loop also ends when the data does.
            for (qint64 i = 0; i <= Last && In.Left() > 0; ++i) {
                In.Skip(2);
                const quint16 R = In.U16(), G = In.U16(), B = In.U16();
                if (i < 256)
                    Palette[std::size_t(i)] = PaletteColor(R, G, B);
            }
        }
    } else {
        // A plain bitmap has no colour table: bit 0 is white and bit 1 is the black from the fill
        // above.
        Palette[0] = 0xFFFFFFFFu;
    }
    qint16 Dest[4] = {0, 0, 0, 0};
    if (HasRects) {
        In.Skip(8);
        for (qint16& Edge : Dest)
            Edge = In.S16();
    }
    if (HasMode)
        In.Skip(2);
    // The size word counts its own two bytes, which have just been read.
    if (HasMask)
        In.Skip(qint64(In.U16()) - 2);

    const qint64 Width = Bounds[3] - Bounds[1], Height = Bounds[2] - Bounds[0];
    // Rows shorter than 8 bytes are stored plain whatever the pack type says.
    const bool Packed = !(RowBytes < 8 || PackType == 1 || (PixelSize == 32 && PackType == 2));
    const int Unit = Packed && PixelSize == 16 ? 2 : 1;
    const int Components = CompCount == 3 || CompCount == 4 ? CompCount : 3;
    // R is the size of one unpacked row. Packed 32-bit rows hold one plane per component, so width
    // 100 with four components gives 400 bytes; pack type 2 leaves out the pad byte and gives 300.
    qint64 R = RowBytes;
    if (PixelSize == 32 && Packed)
        R = Width < 1 ? 0 : Width * Components;
    else if (PixelSize == 32 && PackType == 2)
        R = Width < 1 ? 0 : Width * 3;
    // Rows the data cannot hold, even packed at the best run ratio, would
    // only make a few bytes allocate and encode a huge raster.
    const qint64 MostRowBytes = Packed ? MaxPackBitsRatio * In.Left() : In.Left();
    // One row of slack is allowed: with 10 packed bytes left and R = 100 the limit is 860 + 100,
    // so nine rows pass and ten stop the picture.
    if (In.Left() <= 0 || RasterTooLarge(Width, Height) || std::max<qint64>(Height, 0) * R > MostRowBytes + R) {
        Stop = true;
        return;
    }
    // A box without width still has its rows read, to move the cursor, so its sides are clamped to
    // zero here.
    THtBitmapData Raster(qint32(std::max<qint64>(Width, 0)), qint32(std::max<qint64>(Height, 0)), 32);
    std::vector<uchar> Row(std::size_t(R + 1));
    std::vector<uchar> PackedRow;
    for (qint64 y = 0; y < Height; ++y) {
        // Cleared for each row, so bytes that a short row does not supply are zero instead of
        // leftovers from the row above.
        std::fill(Row.begin(), Row.end(), uchar(0));
        qint64 C = R, G = 0;
        if (Packed) {
            if (In.Left() < (RowBytes > 250 ? 2 : 1))
                break;
            C = RowBytes > 250 ? In.U16() : In.U8();
            // For R = 100 a packed size above 202 is taken as damage. The rows decoded so far are
            // kept and can still be drawn.
            if (C > 2 * R + 2) {
                Stop = true;
                break;
            }
            if (PackedRow.size() < std::size_t(C))
                PackedRow.resize(std::size_t(C));
            G = In.Read(PackedRow.data(), C);
            UnpackBits(PackedRow.data(), G, Unit, Row.data(), R);
        } else {
            G = In.Read(Row.data(), R);
        }
        if (Width >= 1) {
            uchar* Out = Raster.GetScanLine(qint32(y));
            const uchar* Src = Row.data();
            if (PixelSize == 32 && Packed) {
                // The planes lie one after another, and a fourth component comes first and is
                // skipped: at width 100, Base is 100 and red, green and blue start at 100, 200 and
                // 300.
                const qint64 Base = (Components - 3) * Width;
                for (qint64 x = 0; x < Width; ++x)
                    PutPixel(Out, x, Rgb(Src[Base + x], Src[Base + Width + x], Src[Base + 2 * Width + x]));
            } else if (PixelSize == 32 && PackType == 2) {
                ConvertChunkyRow(Src, R, 24, Width, Palette, Out);
            } else if (PixelSize == 1 || PixelSize == 2 || PixelSize == 4 || PixelSize == 8 || PixelSize == 16
                       || PixelSize == 32) {
                ConvertChunkyRow(Src, R, PixelSize, Width, Palette, Out);
            }
        }
        // Tested after the row is converted, so the part of a truncated last row that was read
        // still shows.
        if (G < C)
            break;
    }

    if (HasRects && Doc.GetImagesEnabled() && Width > 0 && Height > 0) {
        bool Ok = false;
        const QString Data = EncodedPng(Raster, Ok);
        CloseLinePath();
        Body.s(QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                   .arg(Dest[1])
                   .arg(Dest[0])
                   .arg(Dest[3] - Dest[1])
                   .arg(Dest[2] - Dest[0]));
        Body.s(u" xlink:href=\"data:image/png;base64,").s(Data).s(u"\"/>");
    }
    // The signature covers the opcode, row bytes and bounds (12 bytes), then the optional base
    // address and the 36 bytes of pixmap fields before the colour table, 52 at most.
    if (Stop && HasRects)
        Resynchronise(P0, 12 + (HasBaseAddress ? 4 : 0) + (IsPixMap ? 36 : 0), In.Pos);
}

void TPictInterpreter::Resynchronise(qint64 OpcodeStart, qint64 SignatureLength, qint64 From)
{
    // OpcodeStart is the position just after the two-byte opcode, hence the step back.
    const QByteArray Signature = In.Slice(OpcodeStart - 2, SignatureLength);
    if (Signature.size() != SignatureLength)
        return;
    const uchar* Data = In.Bytes();
    const auto* Sig = reinterpret_cast<const uchar*>(Signature.constData());
    // Keeps candidates an even distance from the first opcode: with OpcodeStart 100 and From 137
    // the search begins at 138.
    qint64 q = From + ((From - OpcodeStart) & 1);
    for (; q + SignatureLength <= In.Size(); q += 2) {
        if (Data[q] == Sig[0] && Data[q + 1] == Sig[1]
            && std::memcmp(Data + q, Sig, std::size_t(SignatureLength)) == 0) {
            In.Seek(q);
            Stop = false;
            return;
        }
    }
    In.Seek(From);
}

void TPictInterpreter::SkipFollowingBitmap()
{
    const qint64 End = In.Pos;
    // The next opcode is looked for at an even offset, so an odd End moves up by one.
    const qint64 E = End + (End & 1);
    if (In.Size() - E < 6)
        return;
    In.Seek(E);
    const quint16 W1 = In.U16(), W2 = In.U16(), W3 = In.U16();
    if (W1 == 7 && W2 == 0x00AE) {
        In.Seek(E + 6 + W3);
    } else if (W1 == 0x0098 && !(W2 & 0x8000)) {
        In.Seek(E + 2);
        const bool Images = Doc.GetImagesEnabled();
        // With images off the rows are decoded only to move the cursor. The setting belongs to the
        // document, so it is put back afterwards.
        Doc.SetImagesEnabled(false);
        ReadPixelImage(true, false, true, true, false);
        Doc.SetImagesEnabled(Images);
    } else {
        // Neither form matched, so the words just peeked at are given back to the opcode walk.
        In.Seek(End);
    }
}

// Checks every size and offset before the payload is used. The cursor is not put back when the
// result is false.
bool TPictInterpreter::ReadQuickTime()
{
    if (In.Left() < 4)
        return false;
    const qint64 L = In.U32();
    const qint64 Begin = In.Pos, End = Begin + L;
    // 154 is the 68 fixed bytes plus the 86 bytes of the shortest description.
    if (L < 154 || End > In.Size())
        return false;
    const quint16 Version = In.U16();
    qint32 M[9];  // a, b, u, c, d, v, tx, ty, w
    for (qint32& V : M)
        V = In.S32();
    const qint64 Matte = In.U32();
    In.Skip(10);
    qint16 Src[4];  // top, left, bottom, right
    for (qint16& Edge : Src)
        Edge = In.S16();
    In.Skip(4);
    const qint64 Mask = In.U32();
    // The sums are 64-bit, so two huge 32-bit sizes cannot wrap around and seem to fit.
    if (Version != 0 || L - 68 < Matte + Mask + 86)
        return false;
    qint16 MaskRect[4] = {0, 0, 0, 0};
    if (Mask != 0) {
        if (Mask < 10)
            return false;
        In.Seek(Begin + 68 + Matte + 2);
        for (qint16& Edge : MaskRect)
            Edge = In.S16();
    }
    const qint64 D = Begin + 68 + Matte + Mask;
    const QByteArray Head = In.Slice(D, 86);
    if (Head.size() < 86)
        return false;
    const qint64 DescSize = At32(Head, 0);
    const quint32 Codec = At32(Head, 4);
    const qint64 Width = qint16(At16(Head, 32)), Height = qint16(At16(Head, 34));
    const qint64 DataSize = At32(Head, 44);
    constexpr quint32 Jpeg = 0x6A706567, Raw = 0x72617720, Tiff = 0x74696666;
    if ((Codec != Jpeg && Codec != Raw && Codec != Tiff) || DescSize < 86 || D + DescSize > End || Width <= 0
        || Height <= 0)
        return false;
    const qint64 DataStart = D + DescSize;
    // With a zero DataSize the payload is taken to run to the end of the record.
    const qint64 DataEnd = DataSize != 0 ? DataStart + DataSize : End;
    const qint64 Length = DataEnd - DataStart;
    if (DataEnd > End || Length < 4 || Length > 0x1FFFFFFF)
        return false;
    if (Src[0] < 0 || Src[0] >= Src[2] || Src[2] > Height || Src[1] < 0 || Src[1] >= Src[3] || Src[3] > Width)
        return false;
    // Only positive scaling and a shift are accepted, as the image element below has just a
    // position and a size. 0x40000000 is 1.0 with 30 fraction bits.
    if (M[0] <= 0 || M[4] <= 0 || M[1] != 0 || M[3] != 0 || M[2] != 0 || M[5] != 0 || M[8] != 0x40000000)
        return false;
    QByteArray Data = In.Slice(DataStart, Length);
    if (Data.size() != Length)
        return false;
    const bool Images = Doc.GetImagesEnabled();
    QString Type = QStringLiteral("image/jpeg");
    // With images off the payload is still checked, but the conversion to PNG is skipped.
    if (Codec == Raw) {
        THtBitmapData Raster;
        if (!RawPixels(In.Slice(D, DescSize), Data, Width, Height, Raster))
            return false;
        if (Images) {
            QByteArray Png;
            const auto Converter = THtDocumentConverter::Pictova();
            if (!Converter || !Converter->EncodePNG(Raster, Png) || Png.isEmpty())
                return false;
            Data = Png;
            Type = QStringLiteral("image/png");
        }
    } else if (Codec == Tiff) {
        if (!LooksLikeTiff(Data))
            return false;
        if (Images) {
            const auto Converter = THtDocumentConverter::Pictova();
            QBuffer Buffer(&Data);
            Buffer.open(QIODevice::ReadOnly);
            TBytesArray Pages;
            if (!Converter || !Converter->DecodeTiff(Buffer, Pages) || Pages.empty() || Pages[0].isEmpty())
                return false;
            Data = Pages[0];
            Type = QStringLiteral("image/png");
        }
    } else if (!LooksLikeJpeg(Data)) {
        return false;
    }

    // These are 16.16 fixed-point values: 0x8000 is 0.5, so with Tx = 10 a width of 200 spans 10
    // to 110.
    const double A = M[0] / 65536.0, Dd = M[4] / 65536.0, Tx = M[6] / 65536.0, Ty = M[7] / 65536.0;
    const double X0 = Tx, Y0 = Ty, X1 = Tx + Width * A, Y1 = Ty + Height * Dd;
    double Cx0 = Tx + A * Src[1], Cy0 = Ty + Dd * Src[0], Cx1 = Tx + A * Src[3], Cy1 = Ty + Dd * Src[2];
    if (Mask != 0) {
        // The mask narrows the clip by its bounding box only, which is used without the matrix.
        Cx0 = std::max<double>(Cx0, MaskRect[1]);
        Cy0 = std::max<double>(Cy0, MaskRect[0]);
        Cx1 = std::min<double>(Cx1, MaskRect[3]);
        Cy1 = std::min<double>(Cy1, MaskRect[2]);
    }
    if (Images && Cx1 > Cx0 && Cy1 > Cy0) {
        CloseLinePath();
        // The whole image is placed and the clip hides the rest: in the case above, source columns
        // 20 to 180 show only 20 to 100.
        const bool Clipped = Cx0 > X0 || Cy0 > Y0 || X1 > Cx1 || Y1 > Cy1;
        if (Clipped)
            AddClipPath(Cx0, Cy0, Cx1, Cy1);
        QString Encoded;
        EscapeHTMLText(Base64EncodeRaw(Data), -1, Encoded);
        Body.s(u"<image x=\"")
            .s(FloatToStrDec(2, X0))
            .s(u"\" y=\"")
            .s(FloatToStrDec(2, Y0))
            .s(u"\" width=\"")
            .s(FloatToStrDec(2, X1 - X0))
            .s(u"\" height=\"")
            .s(FloatToStrDec(2, Y1 - Y0))
            .s(u"\" preserveAspectRatio=\"none\" xlink:href=\"data:")
            .s(Type)
            .s(u";base64,")
            .s(Encoded)
            .s(u"\"/>");
        if (Clipped)
            Body.s(u"</g>");
    }
    // Continues after the record wherever the reads above stopped, even if nothing was drawn.
    In.Seek(End);
    SkipFollowingBitmap();
    return true;
}
