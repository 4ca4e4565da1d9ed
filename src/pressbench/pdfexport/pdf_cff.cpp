#include "pressbench/pdfexport/pdf_cff.h"

#include "pressbench/pdfexport/sfnt_bytes.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {

constexpr quint32 CffTag = 0x43464620;   // "CFF "
constexpr quint32 HeadTag = 0x68656164;  // "head"

// The directory entry of Tag, or -1.
qint64 TableEntry(const TBytes& T, quint32 Tag)
{
    const qint64 NumTables = T.U16(4);
    for (qint64 i = 0; i < NumTables; ++i)
        if (T.U32(12 + 16 * i) == qint64(Tag))
            return 12 + 16 * i;
    return -1;
}

// An INDEX at At: where its items start (offsets are relative to the byte
// before) and where it ends.
struct TCffIndex
{
    qint64 Count = 0;
    qint64 DataBase = 0;  // offset 1 lies here
    qint64 OffSize = 0;
    qint64 OffsetsAt = 0;
    qint64 End = 0;
};

std::optional<TCffIndex> ReadIndex(const TBytes& T, qint64 At, qint64 Limit)
{
    TCffIndex I;
    I.Count = T.U16(At);
    if (I.Count < 0)
        return std::nullopt;
    if (I.Count == 0) {
        I.End = At + 2;
        return I;
    }
    I.OffSize = T.U8(At + 2);
    if (I.OffSize < 1 || I.OffSize > 4)
        return std::nullopt;
    I.OffsetsAt = At + 3;
    I.DataBase = I.OffsetsAt + (I.Count + 1) * I.OffSize - 1;
    qint64 Last = 0;
    for (qint64 k = 0; k < I.OffSize; ++k) {
        const qint64 Byte = T.U8(I.OffsetsAt + I.Count * I.OffSize + k);
        if (Byte < 0)
            return std::nullopt;
        Last = Last * 256 + Byte;
    }
    I.End = I.DataBase + Last;
    if (Last < 1 || I.End > Limit)
        return std::nullopt;
    return I;
}

qint64 IndexOffset(const TBytes& T, const TCffIndex& I, qint64 Item)
{
    qint64 Value = 0;
    for (qint64 k = 0; k < I.OffSize; ++k)
        Value = Value * 256 + T.U8(I.OffsetsAt + Item * I.OffSize + k);
    return I.DataBase + Value;
}

// What the charset rewrite needs of the Top DICT.
struct TTopDict
{
    bool CidKeyed = false;
    qint64 Charset = -1;
    qint64 CharStrings = -1;
};

// Reads the integer operands of the DICT in [At, End); real numbers are
// skipped. False on a malformed DICT.
bool ReadTopDict(const TBytes& T, qint64 At, qint64 End, TTopDict& D)
{
    qint64 Operand = 0;
    while (At < End) {
        const qint64 b0 = T.U8(At);
        if (b0 < 0)
            return false;
        if (b0 <= 21) {
            const qint64 Op = b0 == 12 ? 1200 + T.U8(At + 1) : b0;
            At += b0 == 12 ? 2 : 1;
            if (Op == 1230)
                D.CidKeyed = true;
            else if (Op == 15)
                D.Charset = Operand;
            else if (Op == 17)
                D.CharStrings = Operand;
            continue;
        }
        if (b0 == 28) {
            Operand = qint16(T.U16(At + 1));
            At += 3;
        } else if (b0 == 29) {
            Operand = qint32(T.U32(At + 1));
            At += 5;
        } else if (b0 == 30) {
            // A real: nibbles up to the end marker 0xF.
            ++At;
            for (;; ++At) {
                const qint64 b = T.U8(At);
                if (b < 0)
                    return false;
                if ((b & 0x0F) == 0x0F || (b >> 4) == 0x0F)
                    break;
            }
            ++At;
        } else if (b0 >= 32 && b0 <= 246) {
            Operand = b0 - 139;
            At += 1;
        } else if (b0 >= 247 && b0 <= 250) {
            Operand = (b0 - 247) * 256 + T.U8(At + 1) + 108;
            At += 2;
        } else if (b0 >= 251 && b0 <= 254) {
            Operand = -(b0 - 251) * 256 - T.U8(At + 1) - 108;
            At += 2;
        } else
            return false;
    }
    return true;
}

// The size of the charset at At covering Glyphs glyphs, or -1.
qint64 CharsetSize(const TBytes& T, qint64 At, qint64 Glyphs)
{
    const qint64 Format = T.U8(At);
    if (Format == 0)
        return 1 + 2 * (Glyphs - 1);
    if (Format != 1 && Format != 2)
        return -1;
    const qint64 Entry = Format == 1 ? 3 : 4;
    qint64 Covered = 0;
    qint64 Pos = At + 1;
    while (Covered < Glyphs - 1) {
        const qint64 Left = Format == 1 ? T.U8(Pos + 2) : T.U16(Pos + 2);
        if (Left < 0)
            return -1;
        Covered += Left + 1;
        Pos += Entry;
    }
    return Pos - At;
}

// The sum of the big-endian words from At on; bytes past Length or past the
// data count as the zero padding of the last word.
quint32 Checksum(const QByteArray& B, qint64 At, qint64 Length)
{
    const qint64 End = std::min<qint64>(At + Length, B.size());
    const auto* P = reinterpret_cast<const uchar*>(B.constData());
    quint32 Sum = 0;
    qint64 i = std::max<qint64>(At, 0);
    for (; i + 4 <= End; i += 4)
        Sum += qFromBigEndian<quint32>(P + i);
    quint32 Last = 0;
    for (int k = 0; k < 4 && i < End; ++k, ++i)
        Last |= quint32(P[i]) << (24 - 8 * k);
    return Sum + Last;
}

}  // namespace

bool HasCffOutlines(const QByteArray& Font)
{
    return TableEntry(TBytes{Font}, CffTag) >= 0;
}

QByteArray CffCidsAsGlyphIds(const QByteArray& Font)
{
    const TBytes F{Font};
    const qint64 Entry = TableEntry(F, CffTag);
    const qint64 Base = F.U32(Entry + 8);
    const qint64 Length = F.U32(Entry + 12);
    if (Entry < 0 || Base < 0 || Length < 4 || Base + Length > Font.size())
        return Font;
    const QByteArray Cff = Font.mid(Base, Length);
    const TBytes T{Cff};
    const auto Names = ReadIndex(T, T.U8(2), Cff.size());
    const auto Tops = Names ? ReadIndex(T, Names->End, Cff.size()) : std::nullopt;
    TTopDict Top;
    if (!Tops || Tops->Count < 1
        || !ReadTopDict(T, IndexOffset(T, *Tops, 0), std::min(IndexOffset(T, *Tops, 1), Tops->End), Top))
        return Font;
    if (!Top.CidKeyed || Top.Charset <= 2 || Top.CharStrings <= 0)
        return Font;
    const auto CharStrings = ReadIndex(T, Top.CharStrings, Cff.size());
    const qint64 Glyphs = CharStrings ? CharStrings->Count : 0;
    const qint64 OldSize = Glyphs > 0 ? CharsetSize(T, Top.Charset, Glyphs) : -1;
    if (OldSize < 1 || Top.Charset + OldSize > Cff.size())
        return Font;
    // The identity charset in the smallest format that fits where the old
    // one was: format 0 lists every CID (the old format 0 has that size),
    // format 1 and 2 take one range.
    QByteArray Charset;
    const qint64 Left = Glyphs - 2;
    if (T.U8(Top.Charset) == 0 || Glyphs == 1) {
        Charset = QByteArray(1 + 2 * (Glyphs - 1), '\0');
        for (qint64 g = 1; g < Glyphs; ++g)
            PutU16(Charset, 1 + 2 * (g - 1), quint16(g));
    } else if (Left <= 255 && OldSize >= 4) {
        Charset = QByteArray(4, '\0');
        Charset[0] = 1;
        PutU16(Charset, 1, 1);
        Charset[3] = char(Left);
    } else if (OldSize >= 5) {
        Charset = QByteArray(5, '\0');
        Charset[0] = 2;
        PutU16(Charset, 1, 1);
        PutU16(Charset, 3, quint16(Left));
    } else
        return Font;
    QByteArray Out = Font;
    Out.replace(Base + Top.Charset, Charset.size(), Charset);
    // The rest of the old charset is no longer read.
    Out.replace(Base + Top.Charset + Charset.size(), OldSize - Charset.size(),
                QByteArray(OldSize - Charset.size(), '\0'));
    PutU32(Out, Entry + 4, Checksum(Out, Base, Length));
    const qint64 Head = TableEntry(F, HeadTag);
    const qint64 HeadAt = F.U32(Head + 8);
    if (Head >= 0 && HeadAt >= 0 && HeadAt + 12 <= Out.size()) {
        PutU32(Out, HeadAt + 8, 0);
        PutU32(Out, HeadAt + 8, 0xB1B0AFBAu - Checksum(Out, 0, Out.size()));
    }
    return Out;
}
