/*
 * Reads the fixed header at the start of a Word stream into a TWordFib and maps language ids to
 * Windows code pages. ReadFib loads the 32-byte base first, because IsWord6 is answered from it,
 * and then either takes one flat block from offset 0 again or walks three counted arrays that
 * follow one another. Bytes the stream does not hold read as zero, so a short stream gives zero
 * fields and no error.
 */
#include "pressbench/office/word/word_fib.h"

#include "pressbench/office/word/word_bytes.h"

#include <QIODevice>

#include <algorithm>
#include <initializer_list>

namespace {

// Reads Size bytes; what the stream does not hold stays zero.
QByteArray ReadPadded(QIODevice& Stream, int Size)
{
    QByteArray Bytes = Stream.read(Size);
    if (Bytes.size() < Size)
        Bytes.append(QByteArray(Size - Bytes.size(), '\0'));
    return Bytes;
}

quint16 ReadU16(QIODevice& Stream)
{
    return TWordFib::U16(ReadPadded(Stream, 2), 0);
}

void Skip(QIODevice& Stream, qint64 Bytes)
{
    if (Bytes > 0)
        Stream.seek(std::min(Stream.pos() + Bytes, Stream.size()));
}

bool LidIn(unsigned Lid, std::initializer_list<unsigned> Values)
{
    return std::find(Values.begin(), Values.end(), Lid) != Values.end();
}

}  // namespace

quint16 TWordFib::U16(const QByteArray& Bytes, int Offset)
{
    return wordbytes::U16(Bytes, Offset);
}

quint32 TWordFib::U32(const QByteArray& Bytes, int Offset)
{
    return wordbytes::U32(Bytes, Offset);
}

void ReadFib(QIODevice& Stream, TWordFib& Fib)
{
    Stream.seek(0);
    Fib.FibBase = ReadPadded(Stream, TWordFib::FibBaseSize);
    if (Fib.IsWord6()) {
        Stream.seek(0);
        Fib.Word6Fib = ReadPadded(Stream, TWordFib::Word6FibSize);
        return;
    }
    const int Csw = ReadU16(Stream);
    for (int i = 0; i < Csw; ++i) {
        // A count above the array's size is stored up to that size and the rest skipped, so that
        // the next count is read at its right place. With Csw 16, i stops at 14 and Skip moves on
        // 2 * 2 = 4 bytes.
        if (i >= TWordFib::MaxRgW) {
            Skip(Stream, 2 * qint64(Csw - i));
            break;
        }
        Fib.FibRgW[std::size_t(i)] = ReadU16(Stream);
    }
    const int Cslw = ReadU16(Stream);
    for (int i = 0; i < Cslw; ++i) {
        if (i >= TWordFib::MaxRgLw) {
            Skip(Stream, 4 * qint64(Cslw - i));
            break;
        }
        Fib.FibRgLw[std::size_t(i)] = TWordFib::U32(ReadPadded(Stream, 4), 0);
    }
    // Nothing is read behind the pairs, so capping the count is enough and no skip is needed.
    // Entries past a smaller count keep what Fib already held.
    const int Pairs = std::min<int>(ReadU16(Stream), TWordFib::MaxRgFcLcb);
    for (int i = 0; i < Pairs; ++i) {
        const QByteArray Pair = ReadPadded(Stream, 8);
        Fib.FibRgFcLcb[std::size_t(i)] = {TWordFib::U32(Pair, 0), TWordFib::U32(Pair, 4)};
    }
}

unsigned CodePageOfLid(unsigned Lid)
{
    if (LidIn(Lid, {1025, 1056, 1065, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 12361, 13313,
                    14337, 16385}))
        return 1256;
    if (LidIn(Lid, {1026, 1049, 1058, 1059, 1071, 1087, 1088, 1092, 1104, 2092, 2115, 3098}))
        return 1251;
    if (LidIn(Lid, {1029, 1038, 1045, 1048, 1050, 1051, 1052, 1060, 2074}))
        return 1250;
    if (Lid == 1032)
        return 1253;
    if (Lid == 1037)
        return 1255;
    if (LidIn(Lid, {1055, 1068, 1091}))
        return 1254;
    if (LidIn(Lid, {1061, 1062, 1063}))
        return 1257;
    if (Lid == 1066)
        return 1258;
    // Every id not listed above, 0 included, ends up here.
    return 1252;
}
