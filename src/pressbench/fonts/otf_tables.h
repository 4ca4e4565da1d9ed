#pragma once
// The table base of an OpenType font, the raw-bytes table, and the bounded
// big-endian routines every table reader and writer uses. Values are
// converted to host order right after reading and back while writing, so
// table objects always hold host-order values.
//
// Fonts come from documents: a reader never trusts a count or an offset. It
// reads its table's bytes (cut to the data the stream holds) and decodes
// them through TOTFReader, which answers zero past the end, and it sizes
// arrays from what the bytes can hold, never from a header count alone.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <vector>

class TOTFFont;

// Every failure of the font files.
DECLARE_EXCEPTION(EHtFontException, Exception)

// A tag as one number with the first letter in the top byte, so that tags
// compare as unsigned numbers in the order of their letters.
constexpr quint32 OTFTag(const char (&Letters)[5])
{
    return quint32(quint8(Letters[0])) << 24 | quint32(quint8(Letters[1])) << 16 | quint32(quint8(Letters[2])) << 8
           | quint32(quint8(Letters[3]));
}
// The four letters of a tag.
QString OTFTagName(quint32 Tag);

// Byte order of arrays of 16-bit or 32-bit values, in place, between file
// order and host order (the same operation both ways).
void SwapWords(quint16* Data, std::size_t Count);
void SwapLongs(quint32* Data, std::size_t Count);

// Bytes from the stream's position to its end (0 when past it).
qint64 BytesLeft(const QIODevice& S);
// Up to Count bytes from the stream; what the stream cannot give is missing
// from the answer (Count is cut to the data before anything is allocated).
QByteArray ReadBytes(QIODevice& S, qint64 Count);

void WriteBEInt16(QIODevice& S, qint16 Value);
void WriteBEWord(QIODevice& S, quint16 Value);
void WriteBELong(QIODevice& S, quint32 Value);
void WriteZeros(QIODevice& S, qint64 Count);
// Zero bytes until (position - Start) is a multiple of 4.
void PadToLong(QIODevice& S, qint64 Start);
// Writes Bytes at Position, then returns to the position the stream had.
void WriteAt(QIODevice& S, QByteArrayView Bytes, qint64 Position);
// When Count > 0: sizes A to Count (cut to the values the stream holds) and
// reads them; otherwise A is left alone.
void ReadBEWords(QIODevice& S, std::vector<quint16>& A, qint64 Count);
void WriteBEWords(QIODevice& S, const std::vector<quint16>& A);
// A 16-bit count, then the values; a count of 0 leaves A as it was.
void ReadCountedBEWords(QIODevice& S, std::vector<quint16>& A);
void WriteCountedBEWords(QIODevice& S, const std::vector<quint16>& A);

// Big-endian decoding over a table's bytes. Reads past the end answer 0 (and
// move the position on), which is how a short table reads as zero-filled.
class TOTFReader
{
public:
    explicit TOTFReader(QByteArrayView AData, qsizetype APos = 0) : FData(AData), FPos(APos) {}

    qsizetype Pos() const { return FPos; }
    void Seek(qsizetype APos) { FPos = APos; }
    void Skip(qsizetype Count) { FPos += Count; }
    // Bytes from the position to the end, 0 when past it.
    qsizetype Left() const { return FPos < 0 || FPos >= FData.size() ? 0 : FData.size() - FPos; }
    // Count cut to the number of ItemSize-byte items left in the data.
    qsizetype Bounded(qint64 Count, qsizetype ItemSize) const;

    quint8 U8();
    quint16 U16();
    qint16 I16() { return qint16(U16()); }
    quint32 U32();
    qint64 I64();
    // Up to Count bytes (cut to the data); the position moves by Count.
    QByteArray Bytes(qint64 Count);
    // Count values (cut to the data), each read as U16.
    std::vector<quint16> Words(qint64 Count);

    // Field visitors of fixed records (see TOTFWriter::Put).
    void Get(quint8& V) { V = U8(); }
    void Get(quint16& V) { V = U16(); }
    void Get(qint16& V) { V = I16(); }
    void Get(quint32& V) { V = U32(); }
    void Get(qint32& V) { V = qint32(U32()); }
    void Get(qint64& V) { V = I64(); }

private:
    QByteArrayView FData;
    qsizetype FPos;
};

// Big-endian encoding into a byte array; a fixed record is written through
// the same field visitor that reads it (TOTFReader::Get).
class TOTFWriter
{
public:
    void Put(quint8 V) { Data.append(char(V)); }
    void Put(quint16 V);
    void Put(qint16 V) { Put(quint16(V)); }
    void Put(quint32 V);
    void Put(qint32 V) { Put(quint32(V)); }
    void Put(qint64 V);

    QByteArray Data;
};

// A fixed record through its VisitFields: decoded from bytes (zero past
// their end) or encoded.
template <class T>
void ReadFields(T& Record, TOTFReader& R)
{
    Record.VisitFields([&R](auto& Field) { R.Get(Field); });
}
template <class T>
void ReadFields(T& Record, QByteArrayView Bytes)
{
    TOTFReader R(Bytes);
    ReadFields(Record, R);
}
template <class T>
QByteArray FieldBytes(T& Record)
{
    TOTFWriter W;
    Record.VisitFields([&W](auto& Field) { W.Put(Field); });
    return W.Data;
}

// A table of a font. The font owns its tables (TOTFFont::CreateTable,
// TOTFFont::AddTable); Font may be null for a free-standing table.
class TOTFTable
{
public:
    TOTFTable(TOTFFont* AFont, quint32 ATag) : Font(AFont), Tag(ATag) {}
    virtual ~TOTFTable() = default;
    TOTFTable(const TOTFTable&) = delete;
    TOTFTable& operator=(const TOTFTable&) = delete;

    // The stream stands at the table's first byte; ALength is the directory
    // length. The base records the tag and the loaded flag; every override
    // calls it first.
    virtual void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag);
    // Writes the table at the stream's position (the base writes nothing).
    virtual void SaveToStream(QIODevice& S);
    // Called by TOTFFont::PrepareTables before a save.
    virtual void Prepare() {}

    TOTFFont* Font;
    qint32 Offset = 0;
    quint32 Length = 0;
    bool Loaded = false;
    bool Written = false;
    quint32 Tag;

protected:
    // The base step of LoadFromStream plus the table's bytes, up to ALength
    // and cut to the data.
    QByteArray LoadBytes(QIODevice& S, quint32 ALength, quint32 ATag);
};

// A table kept as its bytes: written back unchanged. The base of the tables
// whose bytes are the truth for writing (CPAL, COLR, and the layout tables).
class TOTFUnknownTable : public TOTFTable
{
public:
    using TOTFTable::TOTFTable;
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    void SaveToStream(QIODevice& S) override;

    QByteArray Data;
};
