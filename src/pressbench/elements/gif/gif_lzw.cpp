/*
 * Implements GIF's LZW coding in both directions, on top of the format's length-prefixed
 * sub-blocks. For decoding, TGIFReader joins sub-blocks into plain bytes, TGIFBitReader cuts codes
 * out of them, and TLZWDecoder expands the codes into pixels that DecodeGifPixels places in rows.
 * For encoding, TLZWEncoder finds repeated strings, and TGIFEncoder packs their codes into bytes
 * that TGIFWriter splits into sub-blocks. Encoder and decoder must widen their codes at the same
 * point in the stream, or everything after it is misread.
 */
#include "pressbench/elements/gif/gif_lzw.h"

#include "pressbench/dom/ht_dictionary.h"

#include <cstring>

// ---- sub-block reader ----

TGIFReader::TGIFReader(QIODevice& Stream, int ABufferSize)
    : FStream(Stream), FBuffer(new char[ABufferSize]), FBufferSize(ABufferSize)
{}

// Moves unread bytes to the front and then adds whole sub-blocks while they fit. With 4096 bytes
// and blocks of 255, 16 blocks take 4080 and the next waits for a later call. A buffer shorter
// than 255 bytes could meet a block that never fits.
void TGIFReader::FillBuffer()
{
    if (FBufferCount > 0 && FData > 0)
        std::memmove(FBuffer.get(), FBuffer.get() + FData, FBufferCount);
    FData = 0;
    while (!FEOF && FBufferCount < FBufferSize) {
        char Length = 0;
        if (!FStream.getChar(&Length) || Length == 0) {
            FEOF = true;
            break;
        }
        qint64 Size = quint8(Length);
        // A truncated last block is cut to what the stream still holds.
        Size = std::min(Size, FStream.bytesAvailable());
        if (Size > FBufferSize - FBufferCount) {
            // Gives the length byte back, so that the next call starts at the block's beginning.
            FStream.seek(FStream.pos() - 1);
            break;
        }
        const qint64 Got = FStream.read(FBuffer.get() + FBufferCount, Size);
        if (Got > 0)
            FBufferCount += int(Got);
    }
}

// Returns fewer bytes than asked for only when the data has run out.
qint64 TGIFReader::Read(char* Buffer, qint64 Count)
{
    qint64 Done = 0;
    while (Done < Count) {
        if (FBufferCount == 0) {
            if (FEOF)
                break;
            FillBuffer();
            if (FBufferCount == 0)
                break;
        }
        const qint64 Take = std::min<qint64>(Count - Done, FBufferCount);
        std::memcpy(Buffer + Done, FBuffer.get() + FData, size_t(Take));
        FData += int(Take);
        FBufferCount -= int(Take);
        Done += Take;
    }
    return Done;
}

// Leaves the stream just after the zero-length terminator. If FEOF is already set, the terminator
// has been consumed, and skipping again would eat into the next GIF block.
void TGIFReader::SkipData()
{
    FData = 0;
    FBufferCount = 0;
    if (!FEOF) {
        char Length = 0;
        while (FStream.getChar(&Length) && Length != 0) {
            if (!FStream.seek(FStream.pos() + std::min<qint64>(quint8(Length), FStream.bytesAvailable())))
                break;
        }
    }
    FEOF = true;
}

// ---- sub-block writer ----

TGIFWriter::~TGIFWriter()
{
    // Slot 0 is kept for the length, so a count of 1 means no data. Flushing then would write a
    // zero length, which readers take as the end of the data.
    if (FBufferCount > 1)
        FlushBuffer();
}

// Puts the data length in front: a count of 11 writes the length 10 and ten bytes. A full buffer
// of 256 gives 255, the largest length one byte can hold.
void TGIFWriter::FlushBuffer()
{
    FBuffer[0] = char(FBufferCount - 1);
    FStream.write(FBuffer.data(), FBufferCount);
    FBufferCount = 1;
}

qint64 TGIFWriter::Write(const char* Buffer, qint64 Count)
{
    FNeedsFlush = true;
    for (qint64 Done = 0; Done < Count;) {
        const qint64 Take = std::min<qint64>(Count - Done, 256 - FBufferCount);
        std::memcpy(FBuffer.data() + FBufferCount, Buffer + Done, size_t(Take));
        FBufferCount += int(Take);
        Done += Take;
        if (FBufferCount == 256)
            FlushBuffer();
    }
    return Count;
}

void TGIFWriter::WriteByte(quint8 Value)
{
    const char C = char(Value);
    Write(&C, 1);
}

// ---- bit reader ----

TGIFBitReader::TGIFBitReader(QIODevice& AStream) : FStream(AStream, 4096)
{}

// Returns the next code, lowest bits first, or -1 when too few bits are left.
int TGIFBitReader::ReadBits(int Bits)
{
    if (FLastBit - FStartBit <= Bits) {
        if (FEOF && FLastBit - FStartBit < Bits)
            return -1;
        if (!FEOF) {
            // Carries the last two bytes over, so a code that spans two reads stays in one piece.
            // With FLastBit 2048, FStartBit 2043 and 9 bits wanted, 5 bits remain; the start moves
            // to 2043 - 2032 = 11, and bits 11 to 15 are those same five.
            FBuffer[0] = FBuffer[FLastByte - 2];
            FBuffer[1] = FBuffer[FLastByte - 1];
            const qint64 Got = FStream.Read(reinterpret_cast<char*>(FBuffer.data()) + 2, 254);
            FStartBit -= FLastBit - 16;
            FLastByte = 2 + int(Got);
            FLastBit = 8 * FLastByte;
            FEOF = FStream.Eof();
            // A code that ends exactly on the last bit of the data is still one.
            if (FLastBit - FStartBit < Bits)
                return -1;
        }
    }
    const int First = FStartBit / 8;
    const int Last = (FStartBit + Bits - 1) / 8;
    quint32 Value = 0;
    // Joins the bytes the code touches, the last one on top. A 9-bit code at bit 11 uses bytes 1
    // and 2, is shifted down by 3 and masked with 0x1FF.
    for (int I = Last; I >= First; --I)
        Value = (Value << 8) | FBuffer[I];
    Value >>= FStartBit % 8;
    FStartBit += Bits;
    return int(Value & (0x7FFFu >> (15 - Bits)));
}

void TGIFBitReader::SkipData()
{
    FStream.SkipData();
    FEOF = true;
}

// ---- decoder ----

namespace {

// Expands codes into pixels one at a time. A table entry is a prefix code plus one last pixel, so
// a string unwinds backwards onto FStack and is then popped in the right order.
class TLZWDecoder
{
public:
    TLZWDecoder(QIODevice& Stream, int MinCodeSize) : FReader(Stream), FMinimum(MinCodeSize)
    {
        FClearCode = 1 << FMinimum;
        FEndCode = FClearCode + 1;
        ResetTable();
    }

    // The next pixel value, or -1 when the code stream ends.
    int Next();
    void Skip() { FReader.SkipData(); }

private:
    // For a minimum size of 8 the clear code is 256 and the end code 257, so new entries start at
    // 258, codes are 9 bits wide and widen at 512.
    void ResetTable()
    {
        FWidth = FMinimum + 1;
        FThreshold = 2 * FClearCode;
        FNextFree = FClearCode + 2;
        FStackTop = 0;
    }
    void Push(int Value)
    {
        if (FStackTop >= int(FStack.size()))
            throw EHtGIFException(QStringLiteral("Invalid GIF data"));
        FStack[FStackTop++] = quint8(Value);
    }
    int StartAfterClear();

    TGIFBitReader FReader;
    int FMinimum;
    int FClearCode = 0;
    int FEndCode = 0;
    int FWidth = 0;
    int FThreshold = 0;
    int FNextFree = 0;
    bool FFirst = true;
    int FPrevious = 0;
    int FFirstChar = 0;
    std::array<quint16, 4096> FPrefix{};
    std::array<quint8, 4096> FSuffix{};
    std::array<quint8, 8192> FStack{};
    int FStackTop = 0;
};

// Restarts the table and returns the first code after the clear directly as a pixel. That code has
// no predecessor, so it adds no entry; repeated clear codes are passed over.
int TLZWDecoder::StartAfterClear()
{
    FPrefix.fill(0);
    for (int I = 0; I < FClearCode; ++I)
        FSuffix[I] = quint8(I);
    ResetTable();
    int Code;
    do
        Code = FReader.ReadBits(FWidth);
    while (Code == FClearCode);
    if (Code == FEndCode || Code < 0)
        return -1;
    FPrevious = Code;
    FFirstChar = Code;
    return Code;
}

int TLZWDecoder::Next()
{
    if (FStackTop > 0)
        return FStack[--FStackTop];
    int Code;
    // The first call acts as if a clear code had been read, so the table is ready even when the
    // data doesn't begin with one.
    if (FFirst) {
        FFirst = false;
        Code = FClearCode;
    } else {
        Code = FReader.ReadBits(FWidth);
        if (Code < 0)
            return -1;
    }
    if (Code == FClearCode)
        return StartAfterClear();
    if (Code == FEndCode)
        return -1;
    const int Incoming = Code;
    // The code may name the entry about to be made: the previous string plus its own first pixel.
    // With a minimum size of 2, the codes 4, 1, 6 reach 6 while it is still free; it becomes 1
    // followed by 1.
    if (Code >= FNextFree) {
        Push(FFirstChar);
        Code = FPrevious;
    }
    while (Code >= FClearCode) {
        // Only a 12-bit minimum code size gives codes beyond the table.
        if (Code >= 4096)
            throw EHtGIFException(QStringLiteral("Invalid GIF data"));
        Push(FSuffix[Code]);
        if (FPrefix[Code] == Code)
            throw EHtGIFException(QStringLiteral("Circular decoder table entry"));
        Code = FPrefix[Code];
    }
    FFirstChar = FSuffix[Code];
    Push(FFirstChar);
    // Once all 4096 entries are used nothing is added, and the codes stay at 12 bits until the
    // next clear.
    if (FNextFree <= 4095) {
        FPrefix[FNextFree] = quint16(FPrevious);
        FSuffix[FNextFree] = quint8(FFirstChar);
        ++FNextFree;
        // The width grows as soon as the next free entry needs it: at 512 codes go from 9 to 10
        // bits. The second test stops the growth at 12 bits.
        if (FNextFree >= FThreshold && FThreshold <= 4095) {
            FThreshold *= 2;
            ++FWidth;
        }
    }
    FPrevious = Incoming;
    // The string's first pixel was pushed last, so it comes off first; later calls empty the rest
    // before another code is read.
    return FStack[--FStackTop];
}

}  // namespace

// Lists the rows in the order an interlaced GIF stores them: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1. Height 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; zero or less
// gives an empty list.
std::vector<int> GifInterlacedRows(int Height)
{
    std::vector<int> Rows;
    Rows.reserve(size_t(std::max(Height, 0)));
    int Row = 0, Step = 8, Pass = 0;
    for (int I = 0; I < Height; ++I) {
        Rows.push_back(Row);
        Row += Step;
        // A loop, not a single test, because short images skip whole passes: with height 2, row 0
        // is followed directly by row 1.
        while (Row >= Height && I + 1 < Height) {
            if (Pass > 0)
                Step /= 2;
            ++Pass;
            Row = Step / 2;
        }
    }
    return Rows;
}

// Data must hold Width * Height bytes, and rows end up top to bottom even when interlaced. If the
// codes end early, the remaining pixels keep the values they had.
void DecodeGifPixels(QIODevice& Stream, int MinCodeSize, quint8* Data, int Width, int Height, bool Interlaced)
{
    TLZWDecoder Decoder(Stream, MinCodeSize);
    const auto FillRow = [&](quint8* Row) {
        for (int X = 0; X < Width; ++X) {
            const int Value = Decoder.Next();
            if (Value < 0)
                return false;
            Row[X] = quint8(Value);
        }
        return true;
    };
    if (Interlaced) {
        for (const int Row : GifInterlacedRows(Height))
            if (!FillRow(Data + qint64(Row) * Width))
                break;
    } else {
        for (int Row = 0; Row < Height; ++Row)
            if (!FillRow(Data + qint64(Row) * Width))
                break;
    }
    // Passes over leftover sub-blocks, so the stream stands at the next GIF block.
    Decoder.Skip();
}

// ---- encoder ----

void TGIFEncoder::Compress(QIODevice& AStream, int ABitsPerPixel, int AMaxColor, const quint8* AData, int AHeight,
                           int AWidth)
{
    MaxColor = AMaxColor;
    // GIF allows no minimum code size below 2, so a 1-bit image is coded with 2: the clear code is
    // 4, the end code 5, and codes start 3 bits wide.
    BitsPerPixel = std::max(ABitsPerPixel, 2);
    const char MinCode = char(BitsPerPixel);
    AStream.write(&MinCode, 1);
    InitialBitsPerCode = BitsPerPixel + 1;
    BitsPerCode = InitialBitsPerCode;
    MaxCode = (1 << BitsPerCode) - 1;
    ClearCode = 1 << (InitialBitsPerCode - 1);
    EOFCode = ClearCode + 1;
    BaseCode = ClearCode + 2;
    OutputBucket = 0;
    OutputBits = 0;
    Data = AData;
    Width = AWidth;
    Height = AHeight;
    Pixel = 0;
    PixelsLeft = qint64(AWidth) * AHeight;
    {
        // The inner scope matters: the writer's destructor sends the last partial sub-block, which
        // has to happen before the terminator is written below.
        TGIFWriter Writer(AStream);
        GIFStream = &Writer;
        try {
            // Without pixels just the end code is written, which still makes a complete data
            // section.
            if (Data != nullptr && Width > 0 && Height > 0)
                DoCompress();
            Output(EOFCode);
        } catch (...) {
            GIFStream = nullptr;
            throw;
        }
        GIFStream = nullptr;
    }
    const char Terminator = 0;
    AStream.write(&Terminator, 1);
}

// Collects codes from the low bits up and writes each full byte. Codes 4 and then 1 at 3 bits give
// 4 + (1 << 3) = 12 with 6 bits pending. The end code also pushes out the last, partly filled
// byte.
void TGIFEncoder::Output(int Code)
{
    OutputBucket &= (1u << OutputBits) - 1;
    OutputBucket |= quint32(Code) << OutputBits;
    OutputBits += BitsPerCode;
    while (OutputBits >= 8) {
        GIFStream->WriteByte(quint8(OutputBucket));
        OutputBucket >>= 8;
        OutputBits -= 8;
    }
    if (Code == EOFCode && OutputBits > 0) {
        GIFStream->WriteByte(quint8(OutputBucket));
        OutputBits = 0;
    }
}

TLZWEncoder::TLZWEncoder() = default;
TLZWEncoder::~TLZWEncoder() = default;

// The width changes after the code is written, so a clear code still goes out in the old width.
// FreeEntry is checked before the caller adds its next entry, which matches the decoder, whose
// table runs one entry behind.
void TLZWEncoder::Output(int Code)
{
    TGIFEncoder::Output(Code);
    if (ClearFlag) {
        BitsPerCode = InitialBitsPerCode;
        MaxCode = (1 << BitsPerCode) - 1;
        ClearFlag = false;
    } else if (FreeEntry > MaxCode) {
        ++BitsPerCode;
        // At 12 bits the limit is set to a value FreeEntry never exceeds, so codes don't widen
        // further.
        MaxCode = BitsPerCode == 12 ? 4096 : (1 << BitsPerCode) - 1;
    }
}

void TLZWEncoder::Clear()
{
    ClearFlag = true;
    Output(ClearCode);
    HashTable->Clear(8192);
    FreeEntry = quint16(ClearCode + 2);
}

int TLZWEncoder::NextPixel()
{
    const int Value = Data[Pixel++];
    --PixelsLeft;
    // Valid indices run from 0 to MaxColor - 1; a larger one would have no colour when the file is
    // read back.
    if (Value >= MaxColor)
        throw EHtGIFException(QStringLiteral("Color not in color table"));
    return Value;
}

namespace {

// The table probes from a key's low bits: prefix * 256 + pixel would crowd
// every code of one pixel into a few runs. The mix is a bijection, so keys
// stay distinct.
std::int32_t LZWKey(int Prefix, int Pixel)
{
    std::uint32_t K = std::uint32_t(Prefix) << 8 | std::uint32_t(Pixel);
    K ^= K >> 16;
    // The multiplier is odd, so the product can be undone modulo 2^32 and no two keys merge.
    K *= 0x45D9F3Bu;
    K ^= K >> 16;
    return std::int32_t(K);
}

}  // namespace

// Extends the current string while the table knows it, otherwise writes its code and starts again
// from the pixel that broke the match. Four pixels of 1 at 2 bits give 4, 1, 6, 1, and Compress
// adds the end code 5. Needs at least one pixel, which Compress checks.
void TLZWEncoder::DoCompress()
{
    HashTable = std::make_unique<THtIdPointerDictionary>(8192);
    struct TFreeTable
    {
        std::unique_ptr<THtIdPointerDictionary>& Table;
        // Also frees the table when NextPixel throws.
        ~TFreeTable() { Table.reset(); }
    } FreeAtEnd{HashTable};
    Clear();
    int Prefix = NextPixel();
    while (PixelsLeft > 0) {
        const int P = NextPixel();
        const std::int32_t Key = LZWKey(Prefix, P);
        void* Found = nullptr;
        if (HashTable->TryGetPointer(Key, Found)) {
            Prefix = int(reinterpret_cast<std::intptr_t>(Found));
            continue;
        }
        Output(Prefix);
        Prefix = P;
        // Clears the table instead of adding an entry once FreeEntry reaches 4095, so codes stay
        // within 12 bits. The pending pixel carries over as the first prefix of the new table.
        if (FreeEntry >= 4095)
            Clear();
        else {
            // The pointer slot holds the code itself as an integer; it is never dereferenced.
            HashTable->AddPointer(Key, reinterpret_cast<void*>(std::intptr_t(FreeEntry)));
            ++FreeEntry;
        }
    }
    // The last string is still pending when the pixels run out.
    Output(Prefix);
}
