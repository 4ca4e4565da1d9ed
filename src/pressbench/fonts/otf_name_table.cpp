/*
 * Keeps the name table as two parallel vectors, Records and Strings, in which equal indexes belong
 * together. Loading fetches each string through its record's offset; saving sorts both vectors
 * alike and lays the string bytes out anew. SetFontName rewrites existing records through
 * SetNameString, then fills the gaps with HasName and AddName. Record offsets are settled only on
 * save, so editing code mainly has to keep the two vectors in step.
 */
#include "pressbench/fonts/otf_name_table.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

constexpr quint16 PlatformUnicode = 0;
constexpr quint16 PlatformMacintosh = 1;
constexpr quint16 PlatformISO = 2;
constexpr quint16 PlatformWindows = 3;
constexpr quint16 LanguageEnglishUS = 1033;

}  // namespace

// A character beyond U+FFFF is two code units in a QString and so takes four bytes.
QByteArray NameUTF16BE(const QString& Text)
{
    TOTFWriter W;
    for (QChar C : Text)
        W.Put(quint16(C.unicode()));
    return W.Data;
}

QByteArray NameSingleBytes(const QString& Text)
{
    QByteArray Bytes;
    for (QChar C : Text)
        Bytes.append(char(C.unicode() & 0xFF));
    return Bytes;
}

void TOTFNameTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    TOTFReader R(D);
    R.Get(format);
    R.Get(count);
    R.Get(stringOffset);
    Records.resize(std::size_t(R.Bounded(count, 12)));
    for (TOTFNameRec& Rec : Records) {
        R.Get(Rec.platformID), R.Get(Rec.encodingID), R.Get(Rec.languageID);
        R.Get(Rec.nameID), R.Get(Rec.length), R.Get(Rec.offset);
    }
    // Skips the header and all declared records, even if fewer were stored: with 3 records the
    // language tag count sits at byte 6 + 36 = 42.
    R.Seek(6 + 12 * qsizetype(count));
    if (format == 1) {
        R.Get(langTagCount);
        LangTags.resize(std::size_t(R.Bounded(langTagCount, 4)));
        for (TOTFLangTagRec& Tag : LangTags)
            R.Get(Tag.length), R.Get(Tag.offset);
    }
    // Gives each record an empty string first, so the vectors match in size even for a format
    // whose strings are not read.
    Strings.assign(Records.size(), QByteArray());
    if (format > 1)
        return;
    for (std::size_t i = 0; i < Records.size(); ++i) {
        // Record offsets count from stringOffset, which counts from the table's start: 42 and 10
        // lead to byte 52. A reader per record lets strings lie in any order or overlap.
        TOTFReader StringReader(D, qsizetype(stringOffset) + Records[i].offset);
        Strings[i] = StringReader.Bytes(Records[i].length);
    }
}

void TOTFNameTable::SaveToStream(QIODevice& S)
{
    // Sorts indexes instead of records, so that one order can be applied to both vectors. The sort
    // is stable: records with equal keys keep their relative order.
    std::vector<std::size_t> Order(Records.size());
    std::iota(Order.begin(), Order.end(), 0);
    std::stable_sort(Order.begin(), Order.end(), [this](std::size_t A, std::size_t B) {
        const TOTFNameRec& L = Records[A];
        const TOTFNameRec& R = Records[B];
        return std::tie(L.platformID, L.encodingID, L.languageID, L.nameID)
               < std::tie(R.platformID, R.encodingID, R.languageID, R.nameID);
    });
    std::vector<TOTFNameRec> SortedRecords;
    std::vector<QByteArray> SortedStrings;
    for (std::size_t i : Order) {
        SortedRecords.push_back(Records[i]);
        // A record without an entry in Strings gets an empty string, which restores one string per
        // record.
        SortedStrings.push_back(i < Strings.size() ? Strings[i] : QByteArray());
    }
    Records = std::move(SortedRecords);
    Strings = std::move(SortedStrings);

    count = quint16(Records.size());
    // The strings begin right after the records and, in format 1, the tag count and tags: 3
    // records and 2 tags give 8 + 36 + 8 = 52, and 3 records in format 0 give 42.
    stringOffset = quint16(format == 1 ? 8 + 12 * count + 4 * langTagCount : 6 + 12 * count);
    TOTFWriter W;
    W.Put(format), W.Put(count), W.Put(stringOffset);
    quint16 Offset = 0;
    for (std::size_t i = 0; i < Records.size(); ++i) {
        TOTFNameRec& Rec = Records[i];
        // Strings of 4, 6 and 2 bytes get the offsets 0, 4 and 10, matching the order in which
        // they are appended below.
        Rec.offset = Offset;
        Rec.length = quint16(Strings[i].size());
        Offset = quint16(Offset + Rec.length);
        W.Put(Rec.platformID), W.Put(Rec.encodingID), W.Put(Rec.languageID);
        W.Put(Rec.nameID), W.Put(Rec.length), W.Put(Rec.offset);
    }
    if (format == 1) {
        W.Put(langTagCount);
        for (const TOTFLangTagRec& Tag : LangTags)
            W.Put(Tag.length), W.Put(Tag.offset);
    }
    for (const QByteArray& String : Strings)
        W.Data.append(String);
    S.write(W.Data);
}

// Format and language tags stay as they are.
void TOTFNameTable::Clear()
{
    Records.clear();
    Strings.clear();
}

void TOTFNameTable::AddName(quint16 PlatformID, quint16 EncodingID, const QByteArray& Bytes, quint16 NameID,
                            quint16 LanguageID)
{
    // The offset of 0 is a placeholder until SaveToStream assigns one.
    Records.push_back({PlatformID, EncodingID, LanguageID, NameID, quint16(Bytes.size()), 0});
    // Brings Strings to the number of earlier records, so the new string lands at the new record's
    // index.
    Strings.resize(Records.size() - 1);
    Strings.push_back(Bytes);
}

// Encoding and language are ignored, so a match in any language counts.
bool TOTFNameTable::HasName(quint16 PlatformID, quint16 NameID) const
{
    return std::any_of(Records.begin(), Records.end(),
                       [&](const TOTFNameRec& Rec) { return Rec.platformID == PlatformID && Rec.nameID == NameID; });
}

void TOTFNameTable::SetNameString(std::size_t Index, const QString& Text)
{
    if (Index >= Records.size())
        return;
    Strings.resize(Records.size());
    const TOTFNameRec& Rec = Records[Index];
    switch (Rec.platformID) {
    case PlatformUnicode:
    case PlatformISO:
    case PlatformWindows: Strings[Index] = NameUTF16BE(Text); break;
    // Macintosh encoding 0 is Roman, with one byte per character; the other encodings get two-byte
    // text here.
    case PlatformMacintosh: Strings[Index] = Rec.encodingID != 0 ? NameUTF16BE(Text) : NameSingleBytes(Text); break;
    // Any other platform keeps its string and length untouched.
    default: return;
    }
    Records[Index].length = quint16(Strings[Index].size());
}

void TOTFNameTable::SetFontName(const QString& Family)
{
    // IDs 1, 3, 4, 6, 16 and 21 are family, unique, full and PostScript names and take the family;
    // 2, 17 and 22 are style names. Others, such as the version string (5), keep their text.
    for (std::size_t i = 0; i < Records.size(); ++i) {
        switch (Records[i].nameID) {
        case 0: SetNameString(i, QStringLiteral("(c)")); break;
        case 1:
        case 3:
        case 4:
        case 6:
        case 16:
        case 21: SetNameString(i, Family); break;
        case 2:
        case 17:
        case 22: SetNameString(i, QStringLiteral("Regular")); break;
        default: break;
        }
        // Turns the Windows symbol encoding into Unicode BMP. Both hold UTF-16BE, so the string
        // needs no conversion.
        if (Records[i].platformID == PlatformWindows && Records[i].encodingID == 0)
            Records[i].encodingID = 1;
    }
    // Indexed by name ID, so ID 5 gets "1.0". These texts go only into records added below, after
    // the loop has rewritten the existing ones.
    const QString Defaults[7] = {
        QStringLiteral("(c)"), Family, QStringLiteral("Regular"), QStringLiteral("DUD"), Family,
        QStringLiteral("1.0"), Family};
    for (quint16 Id = 0; Id < 7; ++Id)
        if (!HasName(PlatformMacintosh, Id))
            AddName(PlatformMacintosh, 0, NameSingleBytes(Defaults[Id]), Id, 0);
    for (quint16 Id = 0; Id < 7; ++Id)
        if (!HasName(PlatformWindows, Id))
            AddName(PlatformWindows, 1, NameUTF16BE(Defaults[Id]), Id, LanguageEnglishUS);
}
