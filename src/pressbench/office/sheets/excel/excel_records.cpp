/*
 * Reads little-endian values and strings out of workbook records. TExcelRecord works at fixed
 * positions in one record and builds its wider reads on U8, so bytes past the end count as zero.
 * TExcelChainReader keeps a moving position instead and goes through Advance to the next
 * continuation, raising an error when the chain ends; Chars changes records by itself, because a
 * string resumes there with a new width byte.
 */
#include "pressbench/office/sheets/excel/excel_records.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/text_decoders.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

quint8 TExcelRecord::U8(int At) const
{
    return At >= 0 && At < Data.size() ? quint8(Data[At]) : 0;
}

quint16 TExcelRecord::U16(int At) const
{
    return quint16(U8(At) | (U8(At + 1) << 8));
}

quint32 TExcelRecord::U32(int At) const
{
    return quint32(U16(At)) | (quint32(U16(At + 2)) << 16);
}

double TExcelRecord::F64(int At) const
{
    quint64 Bits = 0;
    for (int i = 7; i >= 0; --i)
        Bits = (Bits << 8) | U8(At + i);
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    return Value;
}

QString TExcelRecord::Biff8Chars(int At, int Count) const
{
    if (!(U8(At) & 1))
        return QString::fromLatin1(Data.mid(At + 1, Count));
    // Only whole characters inside the data count: with 10 bytes and the flag at 2, 7 bytes remain
    // and at most 3 characters are read.
    const int Shown = std::max(0, std::min(Count, (Size() - At - 1) / 2));
    QString Text(Shown, Qt::Uninitialized);
    for (int i = 0; i < Shown; ++i)
        Text[i] = QChar(U16(At + 1 + 2 * i));
    return Text;
}

TExcelChainReader::TExcelChainReader(const TExcelRecord* First, int Position, QString EndMessage)
    : FRecord(First), FPosition(Position), FEndMessage(std::move(EndMessage))
{}

void TExcelChainReader::Fail() const
{
    throw EHtOfficeFileCorrupted(FEndMessage);
}

// Loops rather than steps once, so that empty records are passed over and a start position beyond
// the first record carries on into the next. On false FRecord stays on the last record.
bool TExcelChainReader::Advance()
{
    while (FRecord && FPosition >= FRecord->Size()) {
        if (!FRecord->Continuation)
            return false;
        FPosition -= FRecord->Size();
        FRecord = FRecord->Continuation;
    }
    return FRecord != nullptr;
}

bool TExcelChainReader::More()
{
    return Advance();
}

quint8 TExcelChainReader::U8()
{
    if (!Advance())
        Fail();
    return quint8(FRecord->Data[FPosition++]);
}

// Built from single-byte reads, so the two bytes may lie in different records.
quint16 TExcelChainReader::U16()
{
    const quint16 Low = U8();
    return quint16(Low | (U8() << 8));
}

quint32 TExcelChainReader::U32()
{
    const quint32 Low = U16();
    return Low | (quint32(U16()) << 16);
}

void TExcelChainReader::Skip(qint64 Count)
{
    while (Count > 0) {
        if (!Advance())
            Fail();
        const qint64 Step = std::min<qint64>(Count, FRecord->Size() - FPosition);
        FPosition += int(Step);
        Count -= Step;
    }
}

QString TExcelChainReader::Chars(int Count, bool TwoByte, unsigned CodePage)
{
    const bool BeganTwoByte = TwoByte;
    QString Result;
    QByteArray Narrow;  // one-byte characters not yet decoded
    auto FlushNarrow = [&] {
        if (Narrow.isEmpty())
            return;
        // One-byte pieces are gathered across records before decoding, since a multi-byte
        // character of the code page may be split between two of them.
        Result += BeganTwoByte ? QString::fromLatin1(Narrow) : BytesToUnicode(Narrow, CodePage);
        Narrow.clear();
    };
    while (Count > 0) {
        if (FPosition >= FRecord->Size()) {
            if (!FRecord->Continuation)
                Fail();
            FRecord = FRecord->Continuation;
            FPosition = 0;
            // An empty continuation has no width byte; the loop moves on to the one after it with
            // the width unchanged.
            if (FRecord->Size() == 0)
                continue;
            TwoByte = FRecord->Data[FPosition++] != 0;
        }
        const int Available = FRecord->Size() - FPosition;
        const int Width = TwoByte ? 2 : 1;
        const int Take = std::min(Count, Available / Width);
        const char* P = FRecord->Data.constData() + FPosition;
        if (TwoByte) {
            // The pending one-byte text comes before this part and has to be added first.
            FlushNarrow();
            QString Part(Take, Qt::Uninitialized);
            for (int i = 0; i < Take; ++i)
                Part[i] = QChar(quint16(quint8(P[2 * i]) | (quint8(P[2 * i + 1]) << 8)));
            Result += Part;
        } else {
            Narrow.append(P, Take);
        }
        Count -= Take;
        // A character cut by the record end cannot be read: drop its byte.
        FPosition = Take == Available / Width ? FRecord->Size() : FPosition + Take * Width;
    }
    FlushNarrow();
    return Result;
}
