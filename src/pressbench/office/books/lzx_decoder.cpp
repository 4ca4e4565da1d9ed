/*
 * Decodes LZX data frame by frame into a sliding window and copies each finished frame out of it.
 * Decompress reads the stream header once after a reset, then alternates between block headers,
 * which rebuild the Huffman trees or load stored offsets, and runs of bytes that fill the window.
 * Blocks, window, repeated offsets and code lengths outlive a call, so frames have to arrive in
 * stream order from the last Reset; only the bit reader is new each time. Bad data surfaces in two
 * ways that callers must both handle: a failure code, or ELZXException when code lengths do not
 * form a tree.
 */
#include "pressbench/office/books/lzx_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

constexpr int MainTreeSymbols = 656;
constexpr int MainTreeBits = 12;
constexpr int LengthTreeSymbols = 250;
constexpr int LengthTreeBits = 12;
constexpr int SecondaryLengths = 249;
constexpr int AlignedSymbols = 8;
constexpr int AlignedBits = 7;
constexpr int PreTreeSymbols = 20;
constexpr int PreTreeBits = 6;
// Delta-coded runs may write up to 51 lengths past the last symbol.
constexpr int LengthRoom = 802;
constexpr int ClearedLengths = 801;
constexpr int MaxCodeBits = 16;
// Calls are translated only in the first frames of a stream.
constexpr std::uint32_t MaxTranslatedFrames = 32768;

enum TBlockType
{
    btNone = 0,
    btVerbatim = 1,
    btAligned = 2,
    btUncompressed = 3
};

// For each position slot, the number of extra offset bits and the first value it covers. Slots go
// in pairs of equal width: slots 8 and 9 have 3 extra bits and start at 16 and 24. The width stops
// growing at 17 bits.
struct TPositionTables
{
    std::array<std::uint8_t, 51> ExtraBits{};
    std::array<std::uint32_t, 51> Base{};
    TPositionTables()
    {
        int Extra = 0;
        for (int I = 0; I < 51; I += 2) {
            ExtraBits[I] = std::uint8_t(Extra);
            if (I + 1 < 51)
                ExtraBits[I + 1] = std::uint8_t(Extra);
            if (I != 0 && Extra < 17)
                ++Extra;
        }
        for (int I = 1; I < 51; ++I)
            Base[I] = Base[I - 1] + (1u << ExtraBits[I - 1]);
    }
};

const TPositionTables& PositionTables()
{
    static const TPositionTables Tables;
    return Tables;
}

[[noreturn]] void InvalidData()
{
    throw ELZXException(QStringLiteral("Invalid LZX Data"));
}

std::uint32_t ReadLE32(const std::uint8_t* P)
{
    return std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 | std::uint32_t(P[3]) << 24;
}

}  // namespace

// The bit reader of one call. Bytes past the input read as zero; the caller
// checks how far past the end the position went.
struct TLZXDecoder::TBits
{
    const std::uint8_t* Input;
    qint64 Length;
    qint64 Position = 0;
    // Unread bits sit at the top: the next bit of the stream is bit 31, and Count tells how many
    // are valid.
    std::uint32_t Buffer = 0;
    int Count = 0;

    std::uint8_t ByteAt(qint64 I) const { return I < Length ? Input[I] : 0; }
    // Refills by little-endian 16-bit words: bytes 34 12 (hex) put 0x1234 in the top half of an
    // empty buffer. N must not exceed 17, as a word can only be placed while Count is at most 16.
    void Ensure(int N)
    {
        while (Count < N) {
            const std::uint32_t Word = std::uint32_t(ByteAt(Position)) | std::uint32_t(ByteAt(Position + 1)) << 8;
            Buffer |= Word << (16 - Count);
            Count += 16;
            Position += 2;
        }
    }
    std::uint32_t Peek(int N) const { return N == 0 ? 0 : Buffer >> (32 - N); }
    void Remove(int N)
    {
        Buffer = N >= 32 ? 0 : Buffer << N;
        Count -= N;
    }
    std::uint32_t Read(int N)
    {
        if (N == 0)
            return 0;
        Ensure(N);
        const std::uint32_t Value = Peek(N);
        Remove(N);
        return Value;
    }
    void Clear()
    {
        Buffer = 0;
        Count = 0;
    }
    // Looks up the next TableBits bits directly. A value below Symbols is the decoded symbol; a
    // larger one is a node whose children stand at twice its number and the entry after, picked by
    // the next bit. False means that 16 bits led to no symbol.
    bool Symbol(const TTree& Tree, int& Sym)
    {
        Ensure(MaxCodeBits);
        std::uint32_t I = Tree.Table[Peek(Tree.TableBits)];
        for (int Bit = Tree.TableBits; I >= std::uint32_t(Tree.Symbols); ++Bit) {
            if (Bit >= MaxCodeBits)
                return false;
            const std::size_t Next = (std::size_t(I) << 1) | ((Buffer >> (31 - Bit)) & 1u);
            if (Next >= Tree.Table.size())
                return false;
            I = Tree.Table[Next];
        }
        Sym = int(I);
        Remove(Tree.Lengths[I]);
        return true;
    }
};

TLZXDecoder::TTree::TTree(int ASymbols, int ATableBits, int ALengthRoom)
    : Symbols(ASymbols), TableBits(ATableBits), Lengths(std::size_t(ALengthRoom), 0),
      Table((std::size_t(1) << ATableBits) + std::size_t(ASymbols) * 2, 0)
{}

void TLZXDecoder::TTree::Build()
{
    const std::uint32_t TableMask = 1u << TableBits;
    std::uint32_t Pos = 0;
    std::uint32_t BitMask = TableMask >> 1;
    // Nodes are numbered from half the direct table, so the children of the first one land right
    // behind it: for 12 bits, node 2048 has its children at 4096 and 4097. Those numbers also
    // exceed any symbol, which is how Symbol tells them apart.
    std::uint32_t NextNode = BitMask;
    int BitNum = 1;
    for (; BitNum <= TableBits; ++BitNum, BitMask >>= 1)
        for (int Sym = 0; Sym < Symbols; ++Sym) {
            if (Lengths[std::size_t(Sym)] != BitNum)
                continue;
            if (Pos + BitMask > TableMask)
                InvalidData();
            // A short code owns every entry that begins with it: in a 12-bit table a 3-bit code
            // fills 512 entries.
            std::fill_n(Table.begin() + Pos, BitMask, std::uint16_t(Sym));
            Pos += BitMask;
        }
    if (Pos == TableMask)
        return;
    std::fill(Table.begin() + Pos, Table.begin() + TableMask, std::uint16_t(0));
    // Longer codes continue as binary tree nodes behind the direct table.
    std::uint32_t LongPos = Pos << 16;
    // Positions now carry 16 fraction bits: the upper part indexes the direct table, the lower
    // bits give the path below it. A 13-bit code in a 12-bit table therefore advances by half an
    // entry, 0x8000.
    const std::uint32_t LongMask = TableMask << 16;
    BitMask = 1u << 15;
    for (; BitNum <= MaxCodeBits; ++BitNum, BitMask >>= 1)
        for (int Sym = 0; Sym < Symbols; ++Sym) {
            if (Lengths[std::size_t(Sym)] != BitNum)
                continue;
            std::size_t Leaf = LongPos >> 16;
            for (int Fill = 0; Fill < BitNum - TableBits; ++Fill) {
                if (Table[Leaf] == 0) {
                    if ((std::size_t(NextNode) << 1) + 1 >= Table.size())
                        InvalidData();
                    Table[std::size_t(NextNode) << 1] = 0;
                    Table[(std::size_t(NextNode) << 1) + 1] = 0;
                    Table[Leaf] = std::uint16_t(NextNode++);
                }
                Leaf = std::size_t(Table[Leaf]) << 1;
                if ((LongPos >> (15 - Fill)) & 1u)
                    ++Leaf;
                if (Leaf >= Table.size())
                    InvalidData();
            }
            Table[Leaf] = std::uint16_t(Sym);
            LongPos += BitMask;
            if (LongPos > LongMask)
                InvalidData();
        }
    if (LongPos == LongMask)
        return;
    // A code that leaves gaps is rejected, with one exception: a tree with no lengths at all, such
    // as the length tree of a block without long matches.
    for (int Sym = 0; Sym < Symbols; ++Sym)
        if (Lengths[std::size_t(Sym)] != 0)
            InvalidData();
}

TLZXDecoder::TLZXDecoder(int WindowBits)
    : FMainTree(MainTreeSymbols, MainTreeBits, LengthRoom), FLengthTree(LengthTreeSymbols, LengthTreeBits, LengthRoom),
      FAlignedTree(AlignedSymbols, AlignedBits, AlignedSymbols), FPreTree(PreTreeSymbols, PreTreeBits, PreTreeSymbols)
{
    if (WindowBits < MinWindowBits || WindowBits > MaxWindowBits)
        InvalidData();
    FWindowSize = 1u << WindowBits;
    try {
        FWindow.assign(FWindowSize, 0);
    } catch (const std::bad_alloc&) {
        throw ELZXOutOfMemory(QStringLiteral("Cannot initialize LZX"));
    }
    // Window sizes of 15 to 19 bits have two slots per bit, 30 to 38; the two largest have 42 and
    // 50. A 15-bit window thus has 256 + 8 * 30 = 496 main elements.
    FPositionSlots = WindowBits == 21 ? 50 : WindowBits == 20 ? 42 : WindowBits * 2;
    FMainElements = 256 + 8 * FPositionSlots;
    Reset();
}

// Window bytes are left as they are. The code lengths must go back to zero, because the next block
// header codes its lengths as differences from them.
void TLZXDecoder::Reset()
{
    FR0 = FR1 = FR2 = 1;
    FHeaderRead = false;
    FFramesRead = 0;
    FBlockRemaining = 0;
    FBlockType = btNone;
    FIntelCurrentPosition = 0;
    FIntelStarted = false;
    FWindowPosition = 0;
    std::fill_n(FMainTree.Lengths.begin(), ClearedLengths, std::uint8_t(0));
    std::fill_n(FLengthTree.Lengths.begin(), ClearedLengths, std::uint8_t(0));
}

bool TLZXDecoder::ReadLengths(TBits& Bits, TTree& Tree, int First, int Last)
{
    for (int I = 0; I < PreTreeSymbols; ++I)
        FPreTree.Lengths[std::size_t(I)] = std::uint8_t(Bits.Read(4));
    FPreTree.Build();
    auto& Lengths = Tree.Lengths;
    auto Put = [&](int& X, int Value) {
        if (X < int(Lengths.size()))
            Lengths[std::size_t(X)] = std::uint8_t(Value);
        ++X;
    };
    // Differences wrap modulo 17, the number of possible lengths 0 to 16: a current length of 3
    // and a code of 5 give 15.
    auto Delta = [](int Current, int Z) { return Current - Z < 0 ? Current - Z + 17 : Current - Z; };
    for (int X = First; X < Last;) {
        int Z;
        if (!Bits.Symbol(FPreTree, Z))
            return false;
        if (Z == 17 || Z == 18) {
            int Zeros = Z == 17 ? int(Bits.Read(4)) + 4 : int(Bits.Read(5)) + 20;
            while (Zeros-- > 0)
                Put(X, 0);
        } else if (Z == 19) {
            // Code 19 repeats one new length 4 or 5 times. It is worked out from the old length at
            // X alone, before Put overwrites it.
            int Same = int(Bits.Read(1)) + 4;
            if (!Bits.Symbol(FPreTree, Z))
                return false;
            const int Value = Delta(Lengths[std::size_t(X)], Z);
            while (Same-- > 0)
                Put(X, Value);
        } else {
            Put(X, Delta(Lengths[std::size_t(X)], Z));
        }
    }
    return true;
}

bool TLZXDecoder::ReadBlockHeader(TBits& Bits)
{
    // This needs the type and length of the block just finished, so it comes before the new ones
    // are read. A stored block of odd length is followed by a pad byte, and the bits buffered
    // before it no longer match the position.
    if (FBlockType == btUncompressed) {
        if (FBlockLength & 1u)
            ++Bits.Position;
        Bits.Clear();
    }
    FBlockType = int(Bits.Read(3));
    const std::uint32_t High = Bits.Read(16);
    FBlockLength = High << 8 | Bits.Read(8);
    FBlockRemaining = FBlockLength;
    switch (FBlockType) {
    case btAligned:
        for (int I = 0; I < AlignedSymbols; ++I)
            FAlignedTree.Lengths[std::size_t(I)] = std::uint8_t(Bits.Read(3));
        FAlignedTree.Build();
        [[fallthrough]];
    case btVerbatim:
        if (!ReadLengths(Bits, FMainTree, 0, 256) || !ReadLengths(Bits, FMainTree, 256, FMainElements))
            return false;
        FMainTree.Build();
        if (FMainTree.Lengths[0xE8] != 0)
            FIntelStarted = true;
        if (!ReadLengths(Bits, FLengthTree, 0, SecondaryLengths))
            return false;
        FLengthTree.Build();
        return true;
    case btUncompressed:
        FIntelStarted = true;
        Bits.Ensure(16);
        // Stored data starts on a word boundary after 1 to 16 padding bits. With 5 bits left the
        // refill gives 21, one word too many, so the position steps back; with none left, the word
        // just loaded is the padding.
        if (Bits.Count > 16)
            Bits.Position -= 2;
        if (Bits.Position + 12 > Bits.Length)
            return false;
        FR0 = ReadLE32(Bits.Input + Bits.Position);
        FR1 = ReadLE32(Bits.Input + Bits.Position + 4);
        FR2 = ReadLE32(Bits.Input + Bits.Position + 8);
        Bits.Position += 12;
        return true;
    default: return false;
    }
}

bool TLZXDecoder::DecodeCompressedRun(TBits& Bits, int Run)
{
    const TPositionTables& Tables = PositionTables();
    while (Run > 0) {
        int Sym;
        if (!Bits.Symbol(FMainTree, Sym))
            return false;
        if (Sym < 256) {
            FWindow[FWindowPosition++] = std::uint8_t(Sym);
            --Run;
            continue;
        }
        // The low three bits hold the length header, the rest the slot: 291 - 256 = 35 gives
        // header 3, so 5 bytes, and slot 4.
        Sym -= 256;
        int MatchLength = Sym & 7;
        if (MatchLength == 7) {
            int Extra;
            if (!Bits.Symbol(FLengthTree, Extra))
                return false;
            MatchLength += Extra;
        }
        MatchLength += 2;
        const int Slot = Sym >> 3;
        std::uint32_t Offset;
        if (Slot == 0) {
            Offset = FR0;
        } else if (Slot == 1) {
            Offset = FR1;
            FR1 = FR0;
            FR0 = Offset;
        } else if (Slot == 2) {
            Offset = FR2;
            FR2 = FR0;
            FR0 = Offset;
        } else {
            const int Extra = Tables.ExtraBits[std::size_t(Slot)];
            // The first three values belong to the repeated offsets, hence the 2: slot 3 means
            // offset 1, and slot 8 covers 16 - 2 = 14 up to 21.
            Offset = Tables.Base[std::size_t(Slot)] - 2;
            if (FBlockType == btAligned) {
                if (Extra >= 3) {
                    Offset += Bits.Read(Extra - 3) << 3;
                    int Aligned;
                    if (!Bits.Symbol(FAlignedTree, Aligned))
                        return false;
                    Offset += std::uint32_t(Aligned);
                } else if (Extra > 0) {
                    Offset += Bits.Read(Extra);
                } else {
                    Offset = 1;
                }
            } else {
                Offset += Bits.Read(Extra);
            }
            FR2 = FR1;
            FR1 = FR0;
            FR0 = Offset;
        }
        // An offset beyond the window (possible only from a stored block's
        // repeated offsets) would read outside it.
        if (Offset > FWindowSize || FWindowPosition + std::uint32_t(MatchLength) > FWindowSize)
            return false;
        const qint64 Source = qint64(FWindowPosition) - Offset;
        // Byte by byte on purpose, since source and target may overlap: offset 1 with length 5
        // repeats the last byte five times.
        for (int I = 0; I < MatchLength; ++I) {
            const qint64 From = Source + I;
            FWindow[FWindowPosition + std::uint32_t(I)] = FWindow[std::size_t(From < 0 ? From + FWindowSize : From)];
        }
        FWindowPosition += std::uint32_t(MatchLength);
        Run -= MatchLength;
    }
    return true;
}

void TLZXDecoder::TranslateCalls(std::uint8_t* Output, int OutLength)
{
    if (OutLength <= 6 || !FIntelStarted) {
        FIntelCurrentPosition = std::int32_t(std::uint32_t(FIntelCurrentPosition) + std::uint32_t(OutLength));
        return;
    }
    qint64 Current = FIntelCurrentPosition;
    FIntelCurrentPosition = std::int32_t(std::uint32_t(FIntelCurrentPosition) + std::uint32_t(OutLength));
    const qint64 FileSize = FIntelFileSize;
    for (int I = 0; I < OutLength - 10;) {
        if (Output[I++] != 0xE8) {
            ++Current;
            continue;
        }
        const qint64 Absolute = std::int32_t(ReadLE32(Output + I));
        if (Absolute >= -Current && Absolute < FileSize) {
            // With Current at 1000 and a file size of 10000, an operand of 5000 becomes 4000 and
            // one of -100 becomes 9900.
            const std::uint32_t Relative = std::uint32_t(Absolute >= 0 ? Absolute - Current : Absolute + FileSize);
            for (int B = 0; B < 4; ++B)
                Output[I + B] = std::uint8_t(Relative >> (8 * B));
        }
        I += 4;
        Current += 5;
    }
}

int TLZXDecoder::Decompress(const std::uint8_t* Input, std::uint8_t* Output, int OutLength, int InLength)
{
    if (OutLength <= 0 || std::uint32_t(OutLength) > FWindowSize || InLength < 0)
        return DecompressFailed;
    TBits Bits{Input, InLength};
    if (!FHeaderRead) {
        if (Bits.Read(1)) {
            const std::uint32_t High = Bits.Read(16);
            FIntelFileSize = std::int32_t(High << 16 | Bits.Read(16));
        } else {
            FIntelFileSize = 0;
        }
        FHeaderRead = true;
    }
    std::uint32_t Left = std::uint32_t(OutLength);
    while (Left > 0) {
        if (FBlockRemaining == 0 && !ReadBlockHeader(Bits))
            return DecompressFailed;
        // The reader may be one word past the end as long as that word is still unread in the
        // buffer.
        if (Bits.Position > InLength && (Bits.Position > InLength + 2 || Bits.Count < 16))
            return DecompressFailed;
        while (FBlockRemaining > 0 && Left > 0) {
            const std::uint32_t Run = std::min(FBlockRemaining, Left);
            FBlockRemaining -= Run;
            Left -= Run;
            FWindowPosition &= FWindowSize - 1;
            if (FWindowPosition + Run > FWindowSize)
                return DecompressFailed;
            if (FBlockType == btUncompressed) {
                if (Bits.Position + Run > InLength)
                    return DecompressFailed;
                std::memcpy(FWindow.data() + FWindowPosition, Input + Bits.Position, Run);
                Bits.Position += Run;
                FWindowPosition += Run;
            } else if (!DecodeCompressedRun(Bits, int(Run))) {
                return DecompressFailed;
            }
        }
    }
    // Bytes past the input read as zeros. Up to 2 missing bytes plus the
    // 2-byte look-ahead of the bit reader are tolerated; codes that ran on
    // further are not trusted.
    if (Bits.Position > InLength + 4)
        return DecompressFailed;
    const std::uint32_t End = FWindowPosition == 0 ? FWindowSize : FWindowPosition;
    if (End < std::uint32_t(OutLength))
        return DecompressFailed;
    // Calls are translated in the copy only. The window must keep the untranslated bytes, because
    // later matches refer to them.
    std::memcpy(Output, FWindow.data() + End - OutLength, std::size_t(OutLength));
    if (FFramesRead < MaxTranslatedFrames && FIntelFileSize != 0)
        TranslateCalls(Output, OutLength);
    if (FFramesRead < MaxTranslatedFrames)
        ++FFramesRead;
    return DecompressOk;
}
