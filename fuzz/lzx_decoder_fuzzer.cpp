// Bytes through the LZX decoder. The first byte picks the window size and
// the number of frames, the second the frame length (1 to 128 bytes, or
// steps of 256 bytes up to 32 KB); the rest is the compressed stream, of
// which each frame is given the part from its share of the input on.

#include "fuzz_support.h"

#include "pressbench/office/books/lzx_decoder.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
        return 0;
    const int WindowBits = TLZXDecoder::MinWindowBits + Data[0] % 7;
    const int Frames = 1 + (Data[0] / 7) % 4;
    const int FrameLength = Data[1] < 128 ? Data[1] + 1 : (Data[1] - 127) * 256;
    const int Input = int(Size - 2);
    std::vector<std::uint8_t> Output(std::size_t(FrameLength), 0);
    try {
        TLZXDecoder Decoder(WindowBits);
        for (int F = 0; F < Frames; ++F) {
            const int Skip = int(qint64(Input) * F / Frames);
            Decoder.Decompress(Data + 2 + Skip, Output.data(), FrameLength, Input - Skip);
        }
    } catch (const ELZXException&) {
    }
    return 0;
}
