#pragma once
// GIF data sub-blocks and the LZW codec of frame pixel data.

#include "pressbench/elements/gif/gif_types.h"

#include <QIODevice>
#include <array>
#include <memory>

class THtIdPointerDictionary;

// Reads the payload of consecutive data sub-blocks as one byte stream.
class TGIFReader
{
public:
    TGIFReader(QIODevice& Stream, int ABufferSize);

    // Up to Count payload bytes; fewer only when the data has ended.
    qint64 Read(char* Buffer, qint64 Count);
    // Drops what is buffered and skips the remaining sub-blocks.
    void SkipData();
    bool Eof() const { return FEOF && FBufferCount == 0; }

private:
    void FillBuffer();

    QIODevice& FStream;
    std::unique_ptr<char[]> FBuffer;
    int FData = 0;
    int FBufferSize;
    int FBufferCount = 0;
    bool FEOF = false;
};

// Writes a byte stream as data sub-blocks of at most 255 bytes; the last
// block is flushed on destruction (no terminator: the caller writes it).
class TGIFWriter
{
public:
    explicit TGIFWriter(QIODevice& Stream) : FStream(Stream) {}
    ~TGIFWriter();
    TGIFWriter(const TGIFWriter&) = delete;
    TGIFWriter& operator=(const TGIFWriter&) = delete;

    qint64 Write(const char* Buffer, qint64 Count);
    void WriteByte(quint8 Value);

private:
    void FlushBuffer();

    QIODevice& FStream;
    std::array<char, 256> FBuffer{};
    int FBufferCount = 1;
    bool FNeedsFlush = false;
};

// Codes of 1..12 bits, least significant bit first, from data sub-blocks.
class TGIFBitReader
{
public:
    explicit TGIFBitReader(QIODevice& AStream);

    // The next code, or -1 when fewer than Bits bits are left.
    int ReadBits(int Bits);
    void SkipData();
    bool Eof() const { return FEOF; }

private:
    TGIFReader FStream;
    std::array<quint8, 256> FBuffer{};
    int FStartBit = 16;
    int FLastBit = 16;
    int FLastByte = 2;
    bool FEOF = false;
};

// Decodes the code stream that follows the minimum code size byte into Data
// (Width x Height bytes, filled with the background index by the caller),
// de-interlacing rows; skips the remaining sub-blocks afterwards.
void DecodeGifPixels(QIODevice& Stream, int MinCodeSize, quint8* Data, int Width, int Height, bool Interlaced);

// Order in which the rows of an interlaced frame of Height rows are stored.
std::vector<int> GifInterlacedRows(int Height);

// The LZW encoder of frame pixel data.
class TGIFEncoder
{
public:
    virtual ~TGIFEncoder() = default;

    // Writes the minimum code size byte, the code stream as sub-blocks and
    // the zero terminator.
    void Compress(QIODevice& AStream, int ABitsPerPixel, int AMaxColor, const quint8* AData, int AHeight, int AWidth);

protected:
    virtual void Output(int Code);
    virtual void Clear() = 0;
    virtual void DoCompress() = 0;

    int MaxColor = 0;
    int BitsPerPixel = 0;
    const quint8* Data = nullptr;
    int Width = 0;
    int Height = 0;
    TGIFWriter* GIFStream = nullptr;
    quint32 OutputBucket = 0;
    int OutputBits = 0;
    bool ClearFlag = false;
    int BitsPerCode = 0;
    int InitialBitsPerCode = 0;
    int MaxCode = 0;
    int ClearCode = 0;
    int EOFCode = 0;
    int BaseCode = 0;
    qint64 Pixel = 0;
    qint64 PixelsLeft = 0;
};

class TLZWEncoder : public TGIFEncoder
{
public:
    TLZWEncoder();
    ~TLZWEncoder() override;

protected:
    void Output(int Code) override;
    void Clear() override;
    void DoCompress() override;

private:
    int NextPixel();

    quint16 FreeEntry = 0;
    std::unique_ptr<THtIdPointerDictionary> HashTable;
};
