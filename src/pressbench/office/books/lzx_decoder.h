#pragma once
// Decompression of LZX streams as compiled-help archives store them: one
// frame of output per call, with the sliding window, the repeated offsets and
// the code lengths carried from frame to frame until the next reset.

#include "platform/core/errors.h"

#include <cstdint>
#include <vector>

// Inconsistent Huffman code lengths.
DECLARE_EXCEPTION(ELZXException, Exception)
// The window could not be allocated.
DECLARE_EXCEPTION(ELZXOutOfMemory, Exception)

class TLZXDecoder
{
public:
    static constexpr int MinWindowBits = 15;
    static constexpr int MaxWindowBits = 21;
    static constexpr int DecompressOk = 0;
    static constexpr int DecompressFailed = 2;

    // Window bits outside 15..21 raise ELZXException.
    explicit TLZXDecoder(int WindowBits);

    void Reset();
    // Decodes exactly OutLength bytes into Output (written only on success).
    int Decompress(const std::uint8_t* Input, std::uint8_t* Output, int OutLength, int InLength);

    int PositionSlots() const { return FPositionSlots; }
    int MainElements() const { return FMainElements; }

private:
    // A Huffman decode table: a direct table of 2^TableBits entries followed
    // by the tree nodes of the longer codes.
    struct TTree
    {
        TTree(int ASymbols, int ATableBits, int ALengthRoom);
        int Symbols;
        int TableBits;
        std::vector<std::uint8_t> Lengths;
        std::vector<std::uint16_t> Table;
        void Build();
    };
    struct TBits;

    bool ReadLengths(TBits& Bits, TTree& Tree, int First, int Last);
    bool ReadBlockHeader(TBits& Bits);
    bool DecodeCompressedRun(TBits& Bits, int Run);
    void TranslateCalls(std::uint8_t* Output, int OutLength);

    std::vector<std::uint8_t> FWindow;
    std::uint32_t FWindowSize = 0;
    std::uint32_t FWindowPosition = 0;
    std::uint32_t FR0 = 1, FR1 = 1, FR2 = 1;
    bool FHeaderRead = false;
    std::int32_t FIntelFileSize = 0;
    std::int32_t FIntelCurrentPosition = 0;
    bool FIntelStarted = false;
    std::uint32_t FFramesRead = 0;
    int FBlockType = 0;
    std::uint32_t FBlockLength = 0;
    std::uint32_t FBlockRemaining = 0;
    int FPositionSlots = 0;
    int FMainElements = 0;
    TTree FMainTree;
    TTree FLengthTree;
    TTree FAlignedTree;
    TTree FPreTree;
};
