#pragma once
// Hand-made LZX streams for the decoder and archive tests.

#include <cstdint>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// Writes bits most significant first into 16-bit little-endian words, as
// the decoder reads them.
class TBitWriter
{
public:
    void Put(std::uint32_t Value, int Count)
    {
        for (int I = Count - 1; I >= 0; --I) {
            FWord = std::uint16_t(FWord << 1 | ((Value >> I) & 1u));
            if (++FBits == 16)
                Flush();
        }
    }
    // Pads to a whole word.
    void Align()
    {
        if (FBits > 0)
            Put(0, 16 - FBits);
    }
    void Raw(const TBytes& Bytes) { Out.insert(Out.end(), Bytes.begin(), Bytes.end()); }
    void Raw32(std::uint32_t V)
    {
        for (int B = 0; B < 4; ++B)
            Out.push_back(std::uint8_t(V >> (8 * B)));
    }
    TBytes Out;

private:
    void Flush()
    {
        Out.push_back(std::uint8_t(FWord & 0xFF));
        Out.push_back(std::uint8_t(FWord >> 8));
        FWord = 0;
        FBits = 0;
    }
    std::uint16_t FWord = 0;
    int FBits = 0;
};

// A stored block: type and length, padding to a word, the three repeated
// offsets, the data and a padding byte after odd data.
inline void PutStoredBlock(TBitWriter& W, const TBytes& Data, std::uint32_t R0 = 1)
{
    W.Put(3, 3);
    W.Put(std::uint32_t(Data.size()) >> 8, 16);
    W.Put(std::uint32_t(Data.size()) & 0xFF, 8);
    W.Align();
    W.Raw32(R0);
    W.Raw32(1);
    W.Raw32(1);
    W.Raw(Data);
    if (Data.size() & 1)
        W.Out.push_back(0);
}
