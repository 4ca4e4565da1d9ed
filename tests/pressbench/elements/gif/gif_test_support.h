/*
 * Produces GIF input for the tests and turns results into plain vectors and strings that can be
 * compared. TGifBuilder appends blocks to Data in call order and compresses pixels through Encode;
 * Load then hands the bytes to an image, while AddFrame builds a frame directly and skips the
 * stream. The builder does not check the order or content of blocks, so broken streams can be made
 * on purpose. Random input depends only on its seed.
 */
#pragma once
// Building GIF images and byte streams for the GIF suites.

#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"
#include "pressbench/elements/gif/gif_lzw.h"

#include <QBuffer>
#include <QByteArray>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace gif_test {

// Takes int so that values such as 0xFF need no cast in the braces. Only the low eight bits of a
// value are kept.
inline QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray Result;
    for (const int V : Values)
        Result.append(char(V));
    return Result;
}

// The LZW data of Pixels as a frame writes it: minimum code size, sub-blocks, terminator.
inline QByteArray Encode(const std::vector<quint8>& Pixels, int Width, int Height, int Bits, int MaxColor)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TLZWEncoder Encoder;
    // Height comes before Width here, unlike in the helper's own parameters. The pixels are
    // compressed in the order given, so interlaced rows must be rearranged beforehand.
    Encoder.Compress(Buffer, Bits, MaxColor, Pixels.data(), Height, Width);
    return Buffer.data();
}

// Decodes LZW data (minimum code size first) into Width x Height pixels of Fill.
inline std::vector<quint8> Decode(const QByteArray& Data, int Width, int Height, bool Interlaced = false,
                                  quint8 Fill = 0)
{
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    char MinCode = 0;
    // DecodeGifPixels takes the minimum code size as an argument and expects the buffer to stand
    // at the first sub-block, so the byte is consumed here.
    Buffer.getChar(&MinCode);
    // Filled beforehand, so that a Fill value absent from the data marks pixels that were never
    // decoded.
    std::vector<quint8> Pixels(size_t(Width) * size_t(Height), Fill);
    DecodeGifPixels(Buffer, MinCode, Pixels.data(), Width, Height, Interlaced);
    return Pixels;
}

// Errors raised while loading pass on to the caller, who can wrap the call in GifError.
inline void Load(THtGifImage& Image, const QByteArray& Data)
{
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    Image.LoadFromStream(Buffer);
}

inline std::vector<quint8> RandomPixels(size_t Count, int Colors, unsigned Seed)
{
    // The standard fixes the sequence of mt19937 for a seed, and the plain remainder keeps it the
    // same with any library. Colors must not be 0, and above 256 the values would wrap.
    std::mt19937 Random(Seed);
    std::vector<quint8> Pixels(Count);
    for (quint8& P : Pixels)
        P = quint8(Random() % unsigned(Colors));
    return Pixels;
}

// Red, green, blue and white.
inline const TGIFPalette Colours{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Entry 1 of 16 is {17, 7, 254}. Blue differs for up to 256 entries, so a wrong index always shows
// as a wrong colour. The green part wraps from entry 37 on, where 259 becomes 3. A Count of 1
// divides by 1 instead of 0.
inline TGIFPalette GreyPalette(int Count)
{
    TGIFPalette Palette;
    for (int I = 0; I < Count; ++I)
        Palette.push_back({quint8(I * 255 / std::max(Count - 1, 1)), quint8(I * 7), quint8(255 - I)});
    return Palette;
}

// A frame of Width x Height with a local table of Colors entries and the
// given pixels.
inline THtGIFFrame* AddFrame(THtGifImage& Image, int Width, int Height, const std::vector<quint8>& Pixels, int Colors,
                             int Left = 0, int Top = 0)
{
    auto* Frame = new THtGIFFrame(&Image);
    Frame->ColorTable().ImportPalette(GreyPalette(Colors));
    // The size has to be set before the copy, which writes through Data() unchecked: Pixels must
    // not hold more than Width * Height values.
    Frame->SetBounds(Left, Top, Width, Height);
    std::copy(Pixels.begin(), Pixels.end(), Frame->Data());
    return Frame;
}

inline std::vector<quint8> FramePixels(const THtGIFFrame& Frame)
{
    return std::vector<quint8>(Frame.Data(), Frame.Data() + Frame.DataSize());
}

// The screen colour of every pixel of frame Index (0x00BBGGRR).
inline std::vector<quint32> FrameColors(THtGifImage& Image, int Index)
{
    THtGIFFrame& Frame = *Image.Frames().Frames(Index);
    // Either the frame's own table or the global one, so the colours can be compared before and
    // after a table moves between the two.
    const TGIFColorTable& Table = Frame.ActiveColorTable();
    std::vector<quint32> Colors;
    for (qint64 I = 0; I < Frame.DataSize(); ++I)
        Colors.push_back(GIFColorToColor(Table.Colors(Frame.Data()[I])));
    return Colors;
}

// Writes GIF streams block by block, as the tests want them.
class TGifBuilder
{
public:
    TGifBuilder& Header(int Width, int Height, const TGIFPalette& Global, const char* Signature = "GIF89a",
                        int Aspect = 0)
    {
        // Copies exactly six bytes, so Signature must be at least that long.
        Data.append(Signature, 6);
        Word(Width);
        Word(Height);
        // The low three bits hold the table bits minus one: four colours need 2 bits and give
        // 0x81. Without a table the byte is 0.
        Data.append(char(Global.empty() ? 0 : 0x80 | (TableBits(Global) - 1)));
        Data.append('\0');
        Data.append(char(Aspect));
        Table(Global);
        return *this;
    }
    TGifBuilder& Raw(const QByteArray& Bytes)
    {
        Data.append(Bytes);
        return *this;
    }
    // Pixels in display order; Interlaced stores them in pass order.
    TGifBuilder& Image(int Left, int Top, int Width, int Height, const std::vector<quint8>& Pixels, int Bits,
                       bool Interlaced = false, const TGIFPalette& Local = {})
    {
        Data.append(',');
        Word(Left);
        Word(Top);
        Word(Width);
        Word(Height);
        // 0x40 marks interlacing: a local table of two colours in an interlaced frame gives 0xC0.
        Data.append(char((Local.empty() ? 0 : 0x80 | (TableBits(Local) - 1)) | (Interlaced ? 0x40 : 0)));
        Table(Local);
        std::vector<quint8> Stored = Pixels;
        if (Interlaced) {
            size_t Out = 0;
            // The list names the display row for each stored row; a height of 5 is stored as 0, 4,
            // 2, 1, 3.
            for (const int Row : GifInterlacedRows(Height))
                for (int X = 0; X < Width; ++X)
                    Stored[Out++] = Pixels[size_t(Row) * size_t(Width) + size_t(X)];
        }
        // Pixel values must be below 1 << Bits.
        Data.append(Encode(Stored, Width, Height, Bits, 1 << Bits));
        return *this;
    }
    TGifBuilder& Loop(int Loops)
    {
        // The count is stored low byte first after the sub-block size 3 and the id 1, so Loops
        // must fit in 16 bits.
        return Raw(Bytes(
            {'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, Loops & 0xFF, Loops >> 8, 0}));
    }
    TGifBuilder& Control(int Disposal, int Delay, int Transparent = -1)
    {
        // A flag bit says whether there is a transparent colour, because index 0 is a valid one:
        // disposal 1 with transparent index 0 gives (1 << 2) | 1 = 5, and -1 leaves the flag
        // clear.
        return Raw(Bytes({'!', 0xF9, 4, (Disposal << 2) | (Transparent >= 0 ? 1 : 0), Delay & 0xFF, Delay >> 8,
                          std::max(Transparent, 0), 0}));
    }
    TGifBuilder& Trailer() { return Raw(QByteArray(1, ';')); }

    // Readable at any point, so a test can take a stream before its trailer is written.
    QByteArray Data;

private:
    // Smallest table size that holds the palette: 3 colours give 2 bits. It starts at 1 because a
    // GIF table has at least two entries. More than 256 colours would not fit the three-bit size
    // field.
    static int TableBits(const TGIFPalette& Palette)
    {
        int Bits = 1;
        while ((1u << Bits) < Palette.size())
            ++Bits;
        return Bits;
    }
    void Word(int Value)
    {
        // Low byte first: 300 becomes 0x2C, 0x01.
        Data.append(char(Value & 0xFF));
        Data.append(char((Value >> 8) & 0xFF));
    }
    void Table(const TGIFPalette& Palette)
    {
        if (Palette.empty())
            return;
        // A reader takes the table length from the flags, so the table is filled up to the power
        // of two: 3 colours are written as 4 entries.
        const size_t Size = size_t(1) << TableBits(Palette);
        for (size_t I = 0; I < Size; ++I) {
            const TGIFColor C = I < Palette.size() ? Palette[I] : TGIFColor{};
            Data.append(char(C.Red));
            Data.append(char(C.Green));
            Data.append(char(C.Blue));
        }
    }
};

// The text of the GIF error Action raises ("" when none).
template <class F>
QString GifError(F&& Action)
{
    // Only GIF errors become text; any other exception passes through.
    try {
        Action();
    } catch (const EHtGIFException& E) {
        return E.Message();
    }
    return {};
}

}  // namespace gif_test
