/*
 * Reads and writes WOFF fonts and builds @font-face rules with the font embedded as base64.
 * Reading unpacks the tables into an sfnt file in memory and gives that to LoadFromStream, so
 * table parsing stays in one place. Writing reserves room for the header and entries, writes the
 * tables in WriteOrder, then goes back and fills the front in, which needs a seekable stream. The
 * two conversion functions run both steps on a font object of their own, so no font of the
 * caller's changes.
 */
#include "pressbench/fonts/woff.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_zip.h"
#include "pressbench/fonts/otf_name_table.h"

#include <QBuffer>

#include <algorithm>
#include <functional>

namespace {

constexpr qint64 SfntHeaderSize = 12;
constexpr qint64 SfntEntrySize = 16;
// No deflate stream inflates by more than this factor (plus its header).
constexpr qint64 MaxInflationRatio = 1032;

[[noreturn]] void IncorrectWOFF()
{
    throw EHtFontException(QStringLiteral("Incorrect WOFF file"));
}

// One table's sfnt bytes from its WOFF entry.
QByteArray DecodeTable(const QByteArray& Input, const TWOFFTableEntry& Entry)
{
    // The end of the table is computed in 64 bits, so a large Offset plus CompLength can't wrap
    // round and pass. The last test limits what an entry may claim before ZDecompress is given
    // OrigLength: 10 stored bytes may stand for at most 10 * 1032 + 64 = 10384.
    if (qint64(Entry.Offset) + Entry.CompLength > Input.size() || Entry.CompLength > Entry.OrigLength
        || Entry.OrigLength > qint64(Entry.CompLength) * MaxInflationRatio + 64)
        IncorrectWOFF();
    const QByteArray Stored = Input.mid(Entry.Offset, Entry.CompLength);
    // Equal lengths are how WOFF marks a table stored without compression, so these bytes must not
    // go through ZDecompress.
    if (Entry.CompLength == Entry.OrigLength)
        return Stored;
    THtBytes Table;
    try {
        THtZIP::ZDecompress(Stored, Table, Entry.OrigLength);
    } catch (const EZDecompressionError&) {
        IncorrectWOFF();
    }
    // The directory and the offsets of later tables are built from OrigLength, so a stream that
    // inflates to fewer bytes can't be accepted either.
    if (Table.size() != qsizetype(Entry.OrigLength))
        IncorrectWOFF();
    return Table;
}

// The stored form of a table's bytes: compressed only when that helps.
QByteArray StoredForm(const QByteArray& Table)
{
    if (Table.size() < qsizetype(WOFFMinCompressedLength))
        return Table;
    THtBytes Compressed;
    THtZIP::Compress(Table, Compressed);
    // The comparison is strict because DecodeTable takes equal lengths for an uncompressed table;
    // a compressed result of the same length would be read back raw.
    return Compressed.size() < Table.size() ? Compressed : Table;
}

QByteArray BufferBytes(const std::function<void(QIODevice&)>& Write)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    Write(Buffer);
    return Data;
}

QString WOFFBase64(TOTFFont& Font)
{
    return Base64EncodeRaw(BufferBytes([&Font](QIODevice& S) { Font.SaveToWOFF(S); }));
}

// A private font read from Data, renamed when a family is given, written by
// Save.
QByteArray Convert(const QByteArray& Data, const QString& FamilyName, bool FromWOFF, bool ToWOFF)
{
    TOTFFont Font;
    Font.RawLayoutTables = true;
    // QBuffer needs a pointer to a byte array that isn't const, so it gets a copy, which shares
    // its bytes with Data.
    QByteArray Input(Data);
    QBuffer Buffer(&Input);
    Buffer.open(QIODevice::ReadOnly);
    if (FromWOFF)
        Font.LoadFromWOFF(Buffer);
    else
        Font.LoadFromStream(Buffer);
    // Documents hand the result to the platform's font loader as a whole.
    Font.CheckComplete(FamilyName);
    // The rename comes between loading and saving so that the written name table carries it; an
    // empty FamilyName keeps the font's own names.
    if (!FamilyName.isEmpty())
        Font.NameTable->SetFontName(FamilyName);
    return BufferBytes([&](QIODevice& S) {
        if (ToWOFF)
            Font.SaveToWOFF(S);
        else
            Font.SaveToStream(S);
    });
}

}  // namespace

QString CSSSingleQuotedText(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        // The space after an escape ends its hex digits: an apostrophe followed by "a" becomes
        // "\27 a", while "\27a" would be read as one other character. NUL is written as the
        // replacement character, which is what CSS makes of an escaped zero.
        if (U == 0)
            Result += QStringLiteral("\\FFFD ");
        else if (U < 0x20 || U == 0x7F || U == u'\'' || U == u'\\' || U == u'<')
            Result += u'\\' + QString::number(U, 16).toUpper() + u' ';
        else
            Result += C;
    }
    return Result;
}

// Accepts plain sfnt data too: without a full WOFF header and its signature, the stream goes back
// to where it was and LoadFromStream reads it.
void TOTFFont::LoadFromWOFF(QIODevice& S)
{
    const qint64 Start = S.pos();
    const QByteArray HeaderBytes = ReadBytes(S, WOFFHeaderSize);
    TOTFReader HR(HeaderBytes);
    TWOFFHeader WOFF;
    ReadFields(WOFF, HR);
    if (HeaderBytes.size() < WOFFHeaderSize || WOFF.Signature != WOFFSignature) {
        S.seek(Start);
        LoadFromStream(S);
        return;
    }
    // Entry offsets count from the start of the WOFF data.
    S.seek(Start);
    const QByteArray Input = ReadBytes(S, BytesLeft(S));
    TOTFReader ER(Input, WOFFHeaderSize);
    std::vector<TWOFFTableEntry> Entries(std::size_t(ER.Bounded(WOFF.NumTables, WOFFEntrySize)));
    qint64 Inflated = 0;
    for (TWOFFTableEntry& Entry : Entries) {
        ReadFields(Entry, ER);
        // The sum is kept in 64 bits and checked while the entries are read, so a file over the
        // budget is refused before the first table is decoded.
        Inflated += Entry.OrigLength;
        if (Inflated > WOFFInflationBudget)
            IncorrectWOFF();
    }
    QByteArray Sfnt;
    QBuffer Out(&Sfnt);
    Out.open(QIODevice::ReadWrite);
    Header.Version = WOFF.Flavor;
    SetSearchFields(Header, quint16(Entries.size()));
    WriteSfntHeader(Out, Header);
    // Holds the place of the directory, which can be written only when the table offsets are
    // known. With 10 tables the first one starts at 12 + 10 * 16 = 172.
    WriteZeros(Out, SfntEntrySize * qint64(Entries.size()));
    std::vector<TOTFTableRec> SfntDirectory;
    for (const TWOFFTableEntry& Entry : Entries) {
        // Out.pos() is taken before the table is written, so it is the table's offset in the
        // rebuilt file; the padding below puts the next one on a multiple of four.
        SfntDirectory.push_back({Entry.Tag, Entry.OrigChecksum, quint32(Out.pos()), Entry.OrigLength});
        Out.write(DecodeTable(Input, Entry));
        PadToLong(Out, 0);
    }
    Out.seek(SfntHeaderSize);
    WriteSfntDirectory(Out, SfntDirectory);
    Out.seek(0);
    LoadFromStream(Out);
}

void TOTFFont::SaveToWOFF(QIODevice& S)
{
    // The font may start in the middle of S, so offsets, padding and Length are all counted from
    // here.
    const qint64 Start = S.pos();
    TWOFFHeader WOFF;
    WOFF.Flavor = Header.Version;
    WOFF.NumTables = quint16(TableCount());
    S.write(FieldBytes(WOFF));
    WriteZeros(S, WOFFEntrySize * TableCount());
    PadToLong(S, Start);
    // Cleared first, so that marks left by an earlier save don't count for this one; below, a
    // table is marked once it has been serialized.
    for (const auto& Table : FTables)
        Table->Written = false;
    std::vector<TWOFFTableEntry> Entries;
    qint64 SfntTableBytes = 0;
    for (TOTFTable* Table : WriteOrder()) {
        PadToLong(S, Start);
        const QByteArray Bytes = BufferBytes([Table](QIODevice& T) { Table->SaveToStream(T); });
        const QByteArray Stored = StoredForm(Bytes);
        Entries.push_back({Table->Tag, quint32(S.pos() - Start), quint32(Stored.size()), quint32(Bytes.size()), 0});
        // Counts the table as it would lie in an sfnt file, rounded up to four bytes. Tables of 10
        // and 256 bytes give a TotalSfntSize of 12 + 2 * 16 + 12 + 256 = 312.
        SfntTableBytes += (Bytes.size() + 3) / 4 * 4;
        Table->Written = true;
        S.write(Stored);
    }
    PadToLong(S, Start);
    const qint64 End = S.pos();
    WOFF.Length = quint32(End - Start);
    WOFF.TotalSfntSize = quint32(SfntHeaderSize + SfntEntrySize * qint64(Entries.size()) + SfntTableBytes);
    // Sorts the entries by tag after the tables are written; their offsets stay right because the
    // data doesn't move.
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& A, const auto& B) { return A.Tag < B.Tag; });
    QByteArray Front = FieldBytes(WOFF);
    for (TWOFFTableEntry& Entry : Entries)
        Front += FieldBytes(Entry);
    // Overwrites the zeros reserved above, so Front must be exactly as long as they are:
    // WriteOrder has to yield TableCount() tables. The stream is then left after the font.
    WriteAt(S, Front, Start);
    S.seek(End);
}

QString TOTFFont::AsFontFaceCSS(const QString& FamilyName)
{
    // The family name needs escaping but the data doesn't: the base64 alphabet has no quote or
    // backslash.
    return QStringLiteral("@font-face {font-family: '") + CSSSingleQuotedText(FamilyName)
           + QStringLiteral("'; src:url('data:font/woff;base64,") + WOFFBase64(*this)
           + QStringLiteral("') format('woff');}");
}

void TOTFFont::WriteFontFaceCSS(const QString& FamilyName, TFastString& Builder, const QString& Descriptors)
{
    // Descriptors goes in unescaped after the src declaration, so it must be well-formed
    // declarations.
    Builder.Add(QStringLiteral("@font-face {font-family: '"))
        .Add(CSSSingleQuotedText(FamilyName))
        .Add(QStringLiteral("';src:url('data:font/woff;base64,"))
        .Add(WOFFBase64(*this))
        .Add(QStringLiteral("') format('woff');"))
        .Add(Descriptors)
        .Add(u"}");
}

QByteArray TOTFFont::ConvertToWOFF(const QByteArray& FontData, const QString& FamilyName)
{
    return Convert(FontData, FamilyName, false, true);
}

QByteArray TOTFFont::ConvertFromWOFF(const QByteArray& FontData, const QString& FamilyName)
{
    return Convert(FontData, FamilyName, true, false);
}
