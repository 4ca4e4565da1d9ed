#pragma once
// The records of a binary workbook stream: type, length, data and the
// CONTINUE records that extend them, with reads that give zero past the end
// of the data, and a reader that walks a record and its continuations as one
// byte sequence (shared strings, formula strings).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

constexpr quint16 XlsBof = 0x0809;
constexpr quint16 XlsEof = 0x000A;
constexpr quint16 XlsContinue = 0x003C;
constexpr quint16 XlsFilePass = 0x002F;
constexpr quint16 XlsXf = 0x00E0;
constexpr quint16 XlsFont = 0x0031;
constexpr quint16 XlsSst = 0x00FC;
constexpr quint16 XlsPalette = 0x0092;
constexpr quint16 XlsXfExt = 0x087D;
constexpr quint16 XlsString = 0x0207;

class TExcelRecord
{
public:
    quint16 RecordType = 0;
    quint16 Length = 0;
    qint32 Offset = 0;
    QByteArray Data;
    TExcelRecord* Continuation = nullptr;
    int Index = 0;

    quint8 U8(int At) const;
    quint16 U16(int At) const;
    qint16 I16(int At) const { return qint16(U16(At)); }
    quint32 U32(int At) const;
    double F64(int At) const;
    int Size() const { return int(Data.size()); }
    // A BIFF8 string of Count characters whose flag byte is at At (bit 0
    // two-byte characters, else one-byte ones widened), cut to the data.
    QString Biff8Chars(int At, int Count) const;
};

using TExcelRecords = std::vector<std::unique_ptr<TExcelRecord>>;

// A byte reader over a record and its continuation chain. Reads that run
// out of records raise EHtOfficeFileCorrupted with the given message.
class TExcelChainReader
{
public:
    TExcelChainReader(const TExcelRecord* First, int Position, QString EndMessage);

    quint8 U8();
    quint16 U16();
    quint32 U32();
    void Skip(qint64 Count);
    // Count characters; at each record change the first byte of the next
    // record gives the width of the rest (0 one-byte, else two-byte).
    // One-byte characters are decoded in CodePage while the string began
    // with them, else widened.
    QString Chars(int Count, bool TwoByte, unsigned CodePage);
    // Whether another byte can be read.
    bool More();

private:
    bool Advance();
    [[noreturn]] void Fail() const;

    const TExcelRecord* FRecord;
    int FPosition;
    QString FEndMessage;
};
