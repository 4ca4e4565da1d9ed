// LZFu bodies: the input is a compressed RTF body. Decompression either
// fails with no output or stays within the declared size; whatever it
// gives compresses and inflates back unchanged.

#include "fuzz_support.h"

#include "platform/lzfu/lzfu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Input = fuzz::Bytes(Data, Size);
    quint32 Declared = 0;
    const bool SizeKnown = LzfuGetUncompressedSize(Input, Declared);
    QByteArray Rtf;
    if (!LzfuDecompress(Input, Rtf)) {
        fuzz::Check(Rtf.isEmpty(), "failed decompression left output");
        return 0;
    }
    fuzz::Check(SizeKnown && quint32(Rtf.size()) <= Declared, "output beyond the declared size");
    if (Rtf.size() <= 1024) {  // the greedy compressor is slow on long texts
        QByteArray Again;
        fuzz::Check(LzfuDecompress(LzfuCompress(Rtf), Again) && Again == Rtf, "round trip changed the text");
    }
    return 0;
}
