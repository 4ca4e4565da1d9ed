/*
 * Moves big-endian font data between streams, byte arrays and host-order values, and gives tables
 * their default load and save. Reading takes two steps: ReadBytes cuts a request to what the
 * stream holds, then TOTFReader decodes those bytes and answers zero past their end. The stream
 * writers swap a value just before it goes out, while TOTFWriter builds the same byte order in
 * memory.
 */
#include "pressbench/fonts/otf_tables.h"

#include <QtEndian>

#include <algorithm>

QString OTFTagName(quint32 Tag)
{
    QString Name;
    // The top byte gives the first letter, so 0x636D6170 becomes "cmap".
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Name += QChar(ushort((Tag >> Shift) & 0xFF));
    return Name;
}

void SwapWords(quint16* Data, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i)
        Data[i] = qbswap(Data[i]);
}

void SwapLongs(quint32* Data, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i)
        Data[i] = qbswap(Data[i]);
}

qint64 BytesLeft(const QIODevice& S)
{
    return std::max<qint64>(0, S.size() - S.pos());
}

QByteArray ReadBytes(QIODevice& S, qint64 Count)
{
    return S.read(std::clamp<qint64>(Count, 0, BytesLeft(S)));
}

void WriteBEWord(QIODevice& S, quint16 Value)
{
    const quint16 BE = qToBigEndian(Value);
    S.write(reinterpret_cast<const char*>(&BE), 2);
}

void WriteBEInt16(QIODevice& S, qint16 Value)
{
    WriteBEWord(S, quint16(Value));
}

void WriteBELong(QIODevice& S, quint32 Value)
{
    const quint32 BE = qToBigEndian(Value);
    S.write(reinterpret_cast<const char*>(&BE), 4);
}

void WriteZeros(QIODevice& S, qint64 Count)
{
    if (Count > 0)
        S.write(QByteArray(Count, '\0'));
}

void PadToLong(QIODevice& S, qint64 Start)
{
    // The outer remainder turns a full step of 4 into 0: 6 bytes written give 2 zeros, 8 give
    // none.
    WriteZeros(S, (4 - (S.pos() - Start) % 4) % 4);
}

void WriteAt(QIODevice& S, QByteArrayView Bytes, qint64 Position)
{
    const qint64 Old = S.pos();
    S.seek(Position);
    S.write(Bytes.data(), Bytes.size());
    S.seek(Old);
}

void ReadBEWords(QIODevice& S, std::vector<quint16>& A, qint64 Count)
{
    if (Count <= 0)
        return;
    const QByteArray Raw = ReadBytes(S, Count * 2);
    A = TOTFReader(Raw).Words(Count);
}

void WriteBEWords(QIODevice& S, const std::vector<quint16>& A)
{
    // Swaps a copy, because A must stay in host order for its owner.
    std::vector<quint16> BE(A);
    SwapWords(BE.data(), BE.size());
    S.write(reinterpret_cast<const char*>(BE.data()), qint64(BE.size() * 2));
}

void ReadCountedBEWords(QIODevice& S, std::vector<quint16>& A)
{
    const QByteArray Raw = ReadBytes(S, 2);
    ReadBEWords(S, A, TOTFReader(Raw).U16());
}

void WriteCountedBEWords(QIODevice& S, const std::vector<quint16>& A)
{
    WriteBEWord(S, quint16(A.size()));
    WriteBEWords(S, A);
}

qsizetype TOTFReader::Bounded(qint64 Count, qsizetype ItemSize) const
{
    // Divides the bytes left instead of multiplying Count, so a huge Count cannot overflow; 7
    // bytes left hold 3 two-byte items.
    return qsizetype(std::clamp<qint64>(Count, 0, Left() / std::max<qsizetype>(ItemSize, 1)));
}

quint8 TOTFReader::U8()
{
    const quint8 Value = Left() >= 1 ? quint8(FData[FPos]) : 0;
    FPos += 1;
    return Value;
}

quint16 TOTFReader::U16()
{
    const quint16 Value = Left() >= 2 ? qFromBigEndian<quint16>(FData.data() + FPos) : 0;
    FPos += 2;
    return Value;
}

quint32 TOTFReader::U32()
{
    const quint32 Value = Left() >= 4 ? qFromBigEndian<quint32>(FData.data() + FPos) : 0;
    FPos += 4;
    return Value;
}

qint64 TOTFReader::I64()
{
    // The high half needs its own statement: C++ does not fix the order in which the operands of |
    // run.
    const quint64 High = U32();
    return qint64(High << 32 | U32());
}

QByteArray TOTFReader::Bytes(qint64 Count)
{
    const qsizetype Taken = Bounded(Count, 1);
    // Past the end Taken is 0, and a start of 0 keeps sliced within its allowed range.
    QByteArray Result = FData.sliced(Left() ? FPos : 0, Taken).toByteArray();
    FPos += qsizetype(std::max<qint64>(Count, 0));
    return Result;
}

std::vector<quint16> TOTFReader::Words(qint64 Count)
{
    std::vector<quint16> Result(std::size_t(Bounded(Count, 2)));
    for (quint16& Value : Result)
        Value = U16();
    // Moves past the values the data lacked, so the position ends Count * 2 further on: for Count
    // 5 with 7 bytes left, 3 values are read and 4 bytes skipped.
    const qint64 Skipped = Count - qint64(Result.size());
    if (Skipped > 0)
        FPos += qsizetype(Skipped * 2);
    return Result;
}

void TOTFWriter::Put(quint16 V)
{
    Put(quint8(V >> 8));
    Put(quint8(V));
}

void TOTFWriter::Put(quint32 V)
{
    Put(quint16(V >> 16));
    Put(quint16(V));
}

void TOTFWriter::Put(qint64 V)
{
    Put(quint32(quint64(V) >> 32));
    Put(quint32(V));
}

void TOTFTable::LoadFromStream(QIODevice& /*S*/, quint32 /*ALength*/, quint32 ATag)
{
    Tag = ATag;
    Loaded = true;
}

void TOTFTable::SaveToStream(QIODevice& /*S*/)
{}

QByteArray TOTFTable::LoadBytes(QIODevice& S, quint32 ALength, quint32 ATag)
{
    // The qualified name prevents virtual dispatch; a plain call would reach the override that
    // called LoadBytes and recurse without end.
    TOTFTable::LoadFromStream(S, ALength, ATag);
    return ReadBytes(S, ALength);
}

void TOTFUnknownTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    Data = LoadBytes(S, ALength, ATag);
}

void TOTFUnknownTable::SaveToStream(QIODevice& S)
{
    S.write(Data);
}
