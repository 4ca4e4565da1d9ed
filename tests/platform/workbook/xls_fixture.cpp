/*
 * Builds the file from the inside out: cells become records with a type and a length, the records
 * one workbook stream, and the stream the tail of a compound file. After a 512-byte header come
 * the FAT in sector 0, the directory in sector 1 and the stream from sector 2 on. Header, FAT and
 * directory each depend on these positions, so a change of layout must reach all three.
 */
#include "xls_fixture.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr int SectorSize = 512;
// Streams below this size would go to the mini stream, which this writer
// does not make.
constexpr int MiniStreamCutoff = 4096;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 FatSector = 0xFFFFFFFD;

class TWriter
{
public:
    TWriter() : FStream(&FData, QIODevice::WriteOnly) { FStream.setByteOrder(QDataStream::LittleEndian); }
    TWriter& U8(int V) { return FStream << quint8(V), *this; }
    TWriter& U16(int V) { return FStream << quint16(V), *this; }
    TWriter& U32(quint32 V) { return FStream << V, *this; }
    TWriter& F64(double V)
    {
        FStream.setFloatingPointPrecision(QDataStream::DoublePrecision);
        return FStream << V, *this;
    }
    TWriter& Raw(const QByteArray& V) { return FStream.writeRawData(V.constData(), int(V.size())), *this; }
    const QByteArray& Data() const { return FData; }

private:
    // Declared before FStream, which is constructed on its address.
    QByteArray FData;
    QDataStream FStream;
};

QByteArray Record(int Type, const QByteArray& Body)
{
    return TWriter().U16(Type).U16(int(Body.size())).Raw(Body).Data();
}

QByteArray Bof(int Kind)
{
    return Record(0x0809, TWriter().U16(0x0600).U16(Kind).U16(0).U16(0).U32(0).U32(6).Data());
}

QByteArray Sheet(int Rows, int Columns, const QList<TXlsCell>& Cells)
{
    QByteArray Data = Bof(0x10) + Record(0x0200, TWriter().U32(0).U32(quint32(Rows)).U16(0).U16(Columns).U16(0).Data());
    for (const TXlsCell& Cell : Cells) {
        TWriter Body;
        Body.U16(Cell.Row).U16(Cell.Column).U16(0);
        if (Cell.Value.typeId() == QMetaType::QString) {
            // The flag byte 0 below means one byte per character, so a text must be Latin-1 and
            // its byte count is also its character count.
            const QByteArray Text = Cell.Value.toString().toLatin1();
            Data += Record(0x0204, Body.U16(int(Text.size())).U8(0).Raw(Text).Data());
        } else {
            Data += Record(0x0203, Body.F64(Cell.Value.toDouble()).Data());
        }
    }
    return Data + Record(0x000A, {});
}

QByteArray Workbook(const QByteArray& SheetData)
{
    const QByteArray Name = "Sheet1";
    const QByteArray Head = Bof(0x05) + Record(0x0042, TWriter().U16(1200).Data());
    // The sheet starts after Head, the BoundSheet record (4 bytes of type and length, 8 fixed, the
    // name) and a closing record of 4: 26 + 4 + 8 + 6 + 4 = 48.
    const int SheetOffset = int(Head.size()) + 4 + 8 + int(Name.size()) + 4;
    const QByteArray BoundSheet =
        Record(0x0085, TWriter().U32(quint32(SheetOffset)).U8(0).U8(0).U8(int(Name.size())).U8(0).Raw(Name).Data());
    QByteArray Stream = Head + BoundSheet + Record(0x000A, {}) + SheetData;
    // Padding to the cutoff keeps a short stream in ordinary sectors; rounding up then fills the
    // last sector, so 5000 bytes become 10 sectors or 5120 bytes.
    const int Size = std::max<int>(int(Stream.size()), MiniStreamCutoff);
    Stream.resize((Size + SectorSize - 1) / SectorSize * SectorSize, '\0');
    return Stream;
}

// An entry takes 128 bytes, so the four that MakeXls joins fill one sector exactly.
QByteArray DirectoryEntry(const QString& Name, int Type, quint32 Child, quint32 Start, quint32 Size)
{
    TWriter Entry;
    for (int I = 0; I < 32; ++I)
        Entry.U16(I < Name.size() ? Name.at(I).unicode() : 0);
    // The length is in bytes and counts the ending zero: "Workbook" gives (8 + 1) * 2 = 18.
    Entry.U16(Name.isEmpty() ? 0 : int(Name.size() + 1) * 2).U8(Type).U8(1);
    Entry.U32(FreeSector).U32(FreeSector).U32(Child);
    Entry.Raw(QByteArray(36, '\0')).U32(Start).U32(Size).U32(0);
    return Entry.Data();
}

}  // namespace

QByteArray MakeXls(int Rows, int Columns, const QList<TXlsCell>& Cells)
{
    const QByteArray Stream = Workbook(Sheet(Rows, Columns, Cells));
    const int StreamSectors = int(Stream.size()) / SectorSize;

    TWriter Header;
    Header.Raw(QByteArray::fromHex("D0CF11E0A1B11AE1")).Raw(QByteArray(16, '\0'));
    Header.U16(0x3E).U16(3).U16(0xFFFE).U16(9).U16(6).Raw(QByteArray(6, '\0'));
    Header.U32(0).U32(1).U32(1).U32(0).U32(MiniStreamCutoff).U32(EndOfChain).U32(0).U32(EndOfChain).U32(0);
    Header.U32(0);
    for (int I = 1; I < 109; ++I)
        Header.U32(FreeSector);

    TWriter Fat;
    Fat.U32(FatSector).U32(EndOfChain);
    for (int I = 0; I < StreamSectors; ++I)
        Fat.U32(I + 1 < StreamSectors ? quint32(3 + I) : EndOfChain);
    while (Fat.Data().size() < SectorSize)
        Fat.U32(FreeSector);

    const QByteArray Directory = DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0)
                                 + DirectoryEntry(QStringLiteral("Workbook"), 2, FreeSector, 2, quint32(Stream.size()))
                                 + DirectoryEntry({}, 0, FreeSector, 0, 0) + DirectoryEntry({}, 0, FreeSector, 0, 0);
    return Header.Data() + Fat.Data() + Directory + Stream;
}
