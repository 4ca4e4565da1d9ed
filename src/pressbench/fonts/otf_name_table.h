#pragma once
// The name table: naming records with their strings, written sorted with
// fresh offsets.

#include "pressbench/fonts/otf_tables.h"

#include <QString>

#include <vector>

struct TOTFNameRec
{
    quint16 platformID = 0;
    quint16 encodingID = 0;
    quint16 languageID = 0;
    quint16 nameID = 0;
    quint16 length = 0;
    quint16 offset = 0;
};

struct TOTFLangTagRec
{
    quint16 length = 0;
    quint16 offset = 0;
};

class TOTFNameTable : public TOTFTable
{
public:
    explicit TOTFNameTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("name")) {}
    // Records, the language tags of format 1, and for formats 0 and 1 each
    // record's string (cut to the table's bytes).
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // Sorted by platform, encoding, language and name ID; offsets follow one
    // another; equal strings are not shared.
    void SaveToStream(QIODevice& S) override;

    void Clear();
    void AddName(quint16 PlatformID, quint16 EncodingID, const QByteArray& Bytes, quint16 NameID, quint16 LanguageID);
    bool HasName(quint16 PlatformID, quint16 NameID) const;
    // Replaces the string of record Index, encoded by its platform.
    void SetNameString(std::size_t Index, const QString& Text);
    // Gives every naming record the family (or "(c)", "Regular") and adds
    // the Macintosh and Windows records 0 to 6 that are missing.
    void SetFontName(const QString& Family);

    quint16 format = 0;
    quint16 count = 0;
    quint16 stringOffset = 0;
    std::vector<TOTFNameRec> Records;
    quint16 langTagCount = 0;
    std::vector<TOTFLangTagRec> LangTags;
    // One per record, in record order.
    std::vector<QByteArray> Strings;
};

// Text as UTF-16BE bytes, and as one byte per UTF-16 code unit (the low byte).
QByteArray NameUTF16BE(const QString& Text);
QByteArray NameSingleBytes(const QString& Text);
