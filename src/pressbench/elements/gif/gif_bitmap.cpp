/*
 * Stores pixels in one unpadded byte buffer and converts between such bitmaps, DIB rows and the
 * palette indices of GIF frames. A frame builds its bitmap from its indices on first request and
 * keeps it; importing goes the other way, filling the frame's indices and colour table from a
 * bitmap, after a colour reduction if that has no palette format. Changing width, height or format
 * resizes the buffer, so all three have to be settled before pixels are written or row pointers
 * taken.
 */
#include "pressbench/elements/gif/gif_bitmap.h"

#include "pressbench/elements/gif/gif_extensions.h"
#include "pressbench/elements/gif/gif_quantize.h"

#include <QtEndian>
#include <bit>
#include <cstring>

// Formats without a case of their own, 1 and 4 bits among them, take 4 bytes a pixel.
int TGifBitmap::PixelSize() const
{
    switch (FPixelFormat) {
    case gpf8bit: return 1;
    case gpf16bit: return 2;
    case gpf24bit: return 3;
    default: return 4;
    }
}

void TGifBitmap::Resize()
{
    // The limit is the byte size of MaxPixels pixels of 4 bytes. Existing bytes are not rearranged
    // for a new row length and added ones are not initialised, so old pixels lose their meaning
    // here.
    const qint64 Size = qint64(FWidth) * FHeight * PixelSize();
    if (FWidth < 0 || FHeight < 0 || Size > GifLimits().MaxPixels * 4)
        throw EHtGIFException(QStringLiteral("Invalid image size"));
    FData.resize(Size);
}

void TGifBitmap::SetWidth(int Value)
{
    FWidth = Value;
    Resize();
}

void TGifBitmap::SetHeight(int Value)
{
    FHeight = Value;
    Resize();
}

void TGifBitmap::SetPixelFormat(THtGIFPixelFormat Value)
{
    if (Value == FPixelFormat)
        return;
    FPixelFormat = Value;
    Resize();
}

quint8* TGifBitmap::ScanLine(int Row)
{
    // Row is not checked. After Assign the bytes are shared, and data() makes this bitmap's own
    // copy before handing out a writable pointer; the const overload does not copy.
    return reinterpret_cast<quint8*>(FData.data()) + qint64(Row) * FWidth * PixelSize();
}

const quint8* TGifBitmap::ScanLine(int Row) const
{
    return reinterpret_cast<const quint8*>(FData.constData()) + qint64(Row) * FWidth * PixelSize();
}

quint32 TGifBitmap::GetPixel(int Col, int Row) const
{
    if (Col < 0 || Row < 0 || Col >= FWidth || Row >= FHeight)
        return 0;
    const quint8* P = ScanLine(Row) + qint64(Col) * PixelSize();
    switch (FPixelFormat) {
    case gpf8bit: return P[0];
    case gpf16bit: return quint32(P[0]) | (quint32(P[1]) << 8);
    case gpf24bit: return quint32(P[0]) | (quint32(P[1]) << 8) | (quint32(P[2]) << 16);
    default: return 0;
    }
}

quint32 TGifBitmap::TransparentColor() const
{
    // An index past the palette means its last entry, the same clamping that THtGIFFrame::Bitmap
    // applies to pixels: with 4 colours, index 9 gives entry 3.
    if (FTransparent && FTransparentIndex >= 0 && !FPalette.empty())
        return GIFColorToColor(FPalette[size_t(std::min<int>(FTransparentIndex, int(FPalette.size()) - 1))]);
    return FTransparentColor;
}

// The transparency settings are not taken over; the target keeps its own.
void TGifBitmap::Assign(const TGifBitmap& Source)
{
    if (&Source == this)
        return;
    FData = Source.FData;
    FPalette = Source.FPalette;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FPixelFormat = Source.FPixelFormat;
}

void TGifBitmap::FillRect(const QRect& Rect, quint32 AColor)
{
    const int Left = std::max(Rect.left(), 0), Top = std::max(Rect.top(), 0);
    // The edges are exclusive and computed from the width and height, because QRect::right() and
    // bottom() name the last column and row inside.
    const int Right = std::min(Rect.left() + Rect.width(), FWidth);
    const int Bottom = std::min(Rect.top() + Rect.height(), FHeight);
    if (FPixelFormat != gpf24bit && FPixelFormat != gpf32bit)
        return;
    for (int Y = Top; Y < Bottom; ++Y) {
        quint8* P = ScanLine(Y);
        for (int X = Left; X < Right; ++X) {
            // The low byte of AColor comes first in memory, so in a 24-bit bitmap it is the blue
            // one.
            if (FPixelFormat == gpf24bit) {
                P[X * 3] = quint8(AColor);
                P[X * 3 + 1] = quint8(AColor >> 8);
                P[X * 3 + 2] = quint8(AColor >> 16);
            } else
                qToLittleEndian(AColor, P + X * 4);
        }
    }
}

void TGifBitmap::Fill(quint32 AColor)
{
    FillRect(QRect(0, 0, FWidth, FHeight), AColor);
}

namespace {

// One colour component of a bit-field pixel, scaled to 0..255.
quint8 MaskedComponent(quint32 Pixel, quint32 Mask)
{
    // An empty mask has to leave early: its shift would be 32 and Max would be 0, the divisor
    // below.
    if (Mask == 0)
        return 0;
    const int Shift = std::countr_zero(Mask);
    const quint32 Max = Mask >> Shift;
    // Half of Max is added to round to nearest. For mask 0x07E0 Shift is 5 and Max 63, so a
    // component of 32 gives (8160 + 31) / 63 = 130. The product needs 64 bits for wide masks.
    return quint8((quint64((Pixel & Mask) >> Shift) * 255 + Max / 2) / Max);
}

}  // namespace

void TGifBitmap::SetBits(const QByteArray& AData, int ABitsPerPixel, bool Flip, const TDIBMasks* Masks)
{
    if (ABitsPerPixel < 8 && ABitsPerPixel != 1 && ABitsPerPixel != 4)
        return;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, rounded up to 128,
    // or 16 bytes.
    const qint64 Stride = ((qint64(FWidth) * ABitsPerPixel + 31) & ~qint64(31)) / 8;
    // Depths copied unchanged rely on the caller having set the matching pixel format. The others
    // get theirs here, before the first ScanLine, since the change resizes the buffer.
    const bool Copied = ABitsPerPixel >= 8 && ABitsPerPixel != 16 && ABitsPerPixel != 32;
    if (!Copied)
        SetPixelFormat(ABitsPerPixel >= 16 ? gpf24bit : gpf8bit);
    // Only complete rows are read; when AData runs short, the remaining rows of the bitmap are
    // left as they were.
    for (int I = 0; I < FHeight && (I + 1) * Stride <= AData.size(); ++I) {
        const auto* Src = reinterpret_cast<const quint8*>(AData.constData()) + I * Stride;
        quint8* Dst = ScanLine(Flip ? FHeight - 1 - I : I);
        if (Copied) {
            std::memcpy(Dst, Src, size_t(std::min<qint64>(qint64(FWidth) * PixelSize(), Stride)));
            continue;
        }
        // The leftmost pixel sits in the highest bits: in a 4-bit row, X = 3 is the low half of
        // byte 1.
        for (int X = 0; X < FWidth; ++X) {
            if (ABitsPerPixel == 1)
                Dst[X] = (Src[X / 8] >> (7 - X % 8)) & 1;
            else if (ABitsPerPixel == 4)
                Dst[X] = (Src[X / 2] >> (X % 2 == 0 ? 4 : 0)) & 0x0F;
            else if (Masks != nullptr) {
                // Only 16 and 32 bits get this far, as 1 and 4 are handled above and the copied
                // depths have left the loop body.
                const quint32 Pixel = ABitsPerPixel == 16 ? qFromLittleEndian<quint16>(Src + X * 2)
                                                          : qFromLittleEndian<quint32>(Src + X * 4);
                for (int C = 0; C < 3; ++C)  // red, green, blue
                    Dst[X * 3 + 2 - C] = MaskedComponent(Pixel, (*Masks)[size_t(C)]);
            } else if (ABitsPerPixel == 16) {
                const quint32 Pixel = qFromLittleEndian<quint16>(Src + X * 2);
                for (int C = 0; C < 3; ++C) {
                    // Red is in bits 10 to 14, then green, then blue. Repeating the top bits fills
                    // the byte, so 31 becomes 255 and 16 becomes 132.
                    const quint32 V = (Pixel >> (10 - 5 * C)) & 0x1F;
                    Dst[X * 3 + 2 - C] = quint8((V << 3) | (V >> 2));
                }
            } else
                std::memcpy(Dst + X * 3, Src + X * 4, 3);
        }
    }
}

// The constructor does all the work and keeps nothing, so a temporary is enough to prepare a
// bitmap.
TDIBWriter::TDIBWriter(TGifBitmap& ABitmap, const TGIFPalette& APalette, int AHeight, int AWidth,
                       THtGIFPixelFormat APixelFormat)
{
    if (APixelFormat != gpf8bit && APixelFormat != gpf24bit)
        throw EHtGIFException(QStringLiteral("Unsupported PixelFormat"));
    if (AWidth == 0 || AHeight == 0)
        throw EHtGIFException(QStringLiteral("Invalid image dimensions"));
    ABitmap.SetHeight(AHeight);
    ABitmap.SetWidth(AWidth);
    ABitmap.SetPixelFormat(APixelFormat);
    ABitmap.SetPalette(APalette);
}

// ---- frames and bitmaps ----

TGifBitmap* THtGIFFrame::Bitmap()
{
    // The frame owns the result; a pointer to it ends with the next SetBitmap, Assign or
    // SetHasBitmap(false). An empty frame without a bitmap gives null.
    if (FBitmap || Empty())
        return FBitmap.get();
    auto Result = std::make_unique<TGifBitmap>();
    const TGIFPalette FramePalette = Palette();
    TDIBWriter(*Result, FramePalette, Height(), Width(), gpf8bit);
    Result->SetTransparent(Transparent());
    if (Transparent())
        Result->SetTransparentIndex(FGCE->TransparentColorIndex());
    // Indices past the palette are drawn with its last colour. An empty palette makes Top wrap
    // from -1 to 255, which leaves the indices unchanged.
    const quint8 Top = quint8(int(FramePalette.size()) - 1);
    for (int Y = 0; Y < Height(); ++Y) {
        const quint8* Src = FData.data() + size_t(Y) * size_t(Width());
        quint8* Dst = Result->ScanLine(Y);
        for (int X = 0; X < Width(); ++X)
            Dst[X] = Src[X] < Top ? Src[X] : Top;
    }
    FBitmap = std::move(Result);
    return FBitmap.get();
}

void THtGIFFrame::SetBitmap(const TGifBitmap* Value)
{
    FBitmap.reset();
    if (Value != nullptr)
        Assign(*Value);
}

// Dropping the bitmap keeps the frame's indices, from which Bitmap() can build it again.
void THtGIFFrame::SetHasBitmap(bool Value)
{
    if (Value)
        Bitmap();
    else
        FBitmap.reset();
}

void THtGIFFrame::Assign(const TGifBitmap& Source)
{
    Clear();
    // The bounds come before the import, which takes its row length and row count from them.
    SetBounds(Left(), Top(), std::abs(Source.Width()), Source.Height());
    ImportBitmap(Source);
}

void THtGIFFrame::ImportBitmap(const TGifBitmap& Source)
{
    THtGIFPixelFormat Format = Source.PixelFormat();
    FBitmap = std::make_unique<TGifBitmap>();
    if (Format == gpf1bit || Format == gpf4bit || Format == gpf8bit)
        FBitmap->Assign(Source);
    else {
        TGifBitmap Work;
        Work.Assign(Source);
        TColorReduction Reduction = FImage->ColorReduction();
        // Without a palette to map to, the octree picks one.
        if (Reduction == rmPalette && Source.Palette().empty())
            Reduction = rmQuantize;
        FBitmap = ReduceColors(Work, Reduction, FImage->DitherMode(),
                               Reduction == rmPalette ? Source.Palette() : TGIFPalette(), FImage->ReductionBits());
        Format = FBitmap->PixelFormat();
    }
    AllocateData();
    if (Format != gpf1bit && Format != gpf4bit && Format != gpf8bit)
        Format = gpf24bit;
    FBitmap->SetPixelFormat(Format);
    const TGifBitmap& Bits = *FBitmap;
    const int W = Width(), H = std::min(Height(), Bits.Height());
    // With 1 or 8 bits the palette is imported as a whole and the indices keep their values; an
    // 8-bit index beyond a short palette becomes 0, such as 20 with 16 colours.
    if (Format == gpf1bit || Format == gpf8bit) {
        FColorTable.ImportPalette(Bits.Palette());
        const int Colors = int(Bits.Palette().size());
        for (int Y = 0; Y < H; ++Y) {
            const quint8* Src = Bits.ScanLine(Y);
            quint8* Dst = FData.data() + size_t(Y) * size_t(W);
            for (int X = 0; X < W && X < Bits.Width(); ++X) {
                quint8 Index = Format == gpf1bit ? (Src[X / 8] >> (7 - X % 8)) & 1 : Src[X];
                if (Format == gpf8bit && Colors < 256 && Index >= Colors)
                    Index = 0;
                Dst[X] = Index;
            }
        }
    } else {
        // The last 8 distinct colours and their indices spare runs of similar pixels a search of
        // the colour table. The ninth replaces the first. RecentCount keeps unused slots, which
        // are zero, from matching black.
        std::array<std::pair<quint32, quint8>, 8> Recent{};
        int RecentCount = 0, RecentNext = 0;
        const int Size = Bits.PixelSize();
        for (int Y = 0; Y < H; ++Y) {
            const quint8* Src = Bits.ScanLine(Y);
            quint8* Dst = FData.data() + size_t(Y) * size_t(W);
            for (int X = 0; X < W && X < Bits.Width(); ++X) {
                const quint8* P = Src + X * Size;
                // The pixel bytes are blue, green, red, while Color has red in its low byte.
                const quint32 Color = quint32(P[2]) | (quint32(P[1]) << 8) | (quint32(P[0]) << 16);
                int Index = -1;
                for (int I = 0; I < RecentCount && Index < 0; ++I)
                    if (Recent[size_t(I)].first == Color)
                        Index = Recent[size_t(I)].second;
                if (Index < 0) {
                    Index = FColorTable.AddUnique(ColorToGIFColor(Color));
                    Recent[size_t(RecentNext)] = {Color, quint8(Index)};
                    RecentNext = (RecentNext + 1) % 8;
                    RecentCount = std::min(RecentCount + 1, 8);
                }
                Dst[X] = quint8(Index);
            }
        }
    }
    // The transparent colour is looked up by value in the table just filled, so this has to come
    // last; if the table lacks it, no index is made transparent.
    if (Source.Transparent() && (Format == gpf1bit || Format == gpf4bit || Format == gpf8bit)) {
        const int Index = FColorTable.IndexOf(ColorToGIFColor(Source.TransparentColor()));
        if (Index >= 0)
            MakeTransparent(Index);
    }
}
