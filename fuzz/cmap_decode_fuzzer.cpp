// Character-code maps built from untrusted font and PDF data, and the byte
// strings of PDF text decoded through them. The first byte gives the number
// of ranges (low six bits), whether they are inserted in order (0x40) and
// IsIdentity (0x80); then 13 bytes per range: start, end and base as 32-bit
// big-endian values and a tag (bit 0: a ligature, bit 1: a glyph name). The
// rest is the text, decoded as two-byte and one-byte codes.

#include "fuzz_support.h"

#include "pressbench/canvas/cmap.h"

namespace {

constexpr size_t RangeBytes = 13;

quint32 BigEndian32(const uint8_t* P)
{
    return quint32(P[0]) << 24 | quint32(P[1]) << 16 | quint32(P[2]) << 8 | quint32(P[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const uint8_t Head = Data[0];
    size_t Pos = 1;
    THtCMap Map;
    Map.IsIdentity = (Head & 0x80) != 0;
    for (int I = 0; I < (Head & 0x3F) && Pos + RangeBytes <= Size; ++I, Pos += RangeBytes) {
        const uint8_t* R = Data + Pos;
        const QString Ligature = (R[12] & 1) ? QStringLiteral("ffi") : QString();
        const QString Name = (R[12] & 2) ? QStringLiteral("g%1").arg(R[12] >> 2) : QString();
        if (Head & 0x40)
            Map.InsertRec(BigEndian32(R), BigEndian32(R + 4), qint32(BigEndian32(R + 8)), Ligature, Name);
        else
            Map.AddRec(BigEndian32(R), BigEndian32(R + 4), qint32(BigEndian32(R + 8)), Ligature, Name);
    }
    if (!(Head & 0x40))
        Map.Sort();
    Map.CIDShift = qint32(Head) * 977;

    const QByteArray Text = fuzz::Bytes(Data + Pos, Size - Pos);
    fuzz::Check(Map.DecodeBytes(Text).size() >= (Text.size() + 1) / 2, "a two-byte code decoded to nothing");
    fuzz::Check(Map.DecodeANSIBytes(Text).size() >= Text.size(), "a byte decoded to nothing");
    for (const char C : Text)
        Map.Decode(quint32(uchar(C)) * 0x01010101u);

    // The text's last four bytes, when it has them, bound the one-to-one test.
    const qint32 LastChar = Text.size() < 4 ? 0 : qint32(BigEndian32(Data + Size - 4));
    Map.Unambiguous(LastChar);
    Map.UnambiguousNames();
    Map.HasSupplementaryPlane();
    fuzz::Check(Map.CIDCount() >= 0, "negative code count");
    Map.BaseMin();
    THtCMap Copy;
    Copy.Assign(Map, LastChar);
    Copy.DecodeBytes(Text);
    Copy.Sort();
    Copy.DecodeANSIBytes(Text);
    return 0;
}
