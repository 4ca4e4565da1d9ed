/*
 * Continues a CRC-32C over a byte range, with the processor's crc32 instruction where an x86-64
 * build finds SSE4.2 at run time and with a 256-entry table otherwise. Both loops work on the
 * inverted register, and Crc32C inverts the value on the way in and out. That lets the result for
 * one block be passed in as the start of the next.
 */
#include "pressbench/pdfexport/crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace {

constexpr std::array<quint32, 256> MakeTable()
{
    std::array<quint32, 256> Table{};
    for (quint32 I = 0; I < 256; ++I) {
        quint32 C = I;
        for (int K = 0; K < 8; ++K)
            C = (C & 1) ? (C >> 1) ^ 0x82F63B78u : C >> 1;
        Table[I] = C;
    }
    return Table;
}
constexpr std::array<quint32, 256> Table = MakeTable();

quint32 TableCrc(quint32 Crc, const uchar* P, qsizetype Size)
{
    for (; Size > 0; --Size)
        Crc = Table[(Crc ^ *P++) & 0xFF] ^ (Crc >> 8);
    return Crc;
}

#if defined(__x86_64__)
// The processor's crc32 instruction sums the same polynomial, eight bytes a
// step; the PDF census sums the text of every page.
__attribute__((target("sse4.2"))) quint32 HardwareCrc(quint32 Crc, const uchar* P, qsizetype Size)
{
    quint64 Wide = Crc;
    for (; Size >= 8; Size -= 8, P += 8) {
        quint64 Word;
        // memcpy reads the word without needing P to be aligned; the last 0 to 7 bytes go singly
        // below.
        std::memcpy(&Word, P, sizeof(Word));
        Wide = _mm_crc32_u64(Wide, Word);
    }
    Crc = quint32(Wide);
    for (; Size > 0; --Size)
        Crc = _mm_crc32_u8(Crc, *P++);
    return Crc;
}

bool HasHardwareCrc()
{
    static const bool Has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return Has;
}
#endif

}  // namespace

quint32 Crc32C(quint32 Crc, QByteArrayView Data)
{
    const auto* P = reinterpret_cast<const uchar*>(Data.data());
#if defined(__x86_64__)
    if (HasHardwareCrc())
        return ~HardwareCrc(~Crc, P, Data.size());
#endif
    return ~TableCrc(~Crc, P, Data.size());
}
