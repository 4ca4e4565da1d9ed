#pragma once
// The record stream of binary workbook parts: a record type of one or two
// bytes, a size of one to four bytes of seven bits each, then the data.
// Records come from outside: a record's data never reaches past the part,
// reads past a record's data give zeros, and string lengths are checked
// against the bytes the record holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

struct TXlsbRecordHeader
{
    int Type = 0;
    qint64 Size = 0;
};

// The header at Pos, which moves past it; false when the part has ended.
bool XlsbReadRecordHeader(const QByteArray& Bytes, qsizetype& Pos, TXlsbRecordHeader& Header);

class TXlsbRecord
{
public:
    explicit TXlsbRecord(QByteArrayView AData) : FData(AData) {}

    qsizetype Size() const { return FData.size(); }
    quint8 U8(qsizetype At) const;
    quint16 U16(qsizetype At) const;
    quint32 U32(qsizetype At) const;
    qint32 I32(qsizetype At) const { return qint32(U32(At)); }
    qint16 I16(qsizetype At) const { return qint16(U16(At)); }
    double F64(qsizetype At) const;

private:
    QByteArrayView FData;
};

// A wide string at Pos (a 32-bit length in UTF-16 units, then the units);
// Pos moves past it. Length -1 or below gives empty text; a length past the
// record keeps the units the record holds.
QString XlsbReadWideString(const TXlsbRecord& Record, qsizetype& Pos);

// Calls Handle for every record of the part, in order.
void ForEachXlsbRecord(const QByteArray& Bytes, const std::function<void(int Type, const TXlsbRecord& Record)>& Handle);
