#include "pressbench/pdfexport/crc32c.h"

#include <array>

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

}  // namespace

quint32 Crc32C(quint32 Crc, QByteArrayView Data)
{
    Crc = ~Crc;
    for (char C : Data)
        Crc = Table[(Crc ^ uchar(C)) & 0xFF] ^ (Crc >> 8);
    return ~Crc;
}
