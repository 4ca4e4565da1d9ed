#pragma once
// The cmap table: character codes to glyph ids. Every subtable format found
// in practice is read; formats 4 and 12 are also built (AddRange), the
// others are kept and written back. Subtables decode from the cmap table's
// own bytes, so no count or length can reach past them.

#include "pressbench/fonts/otf_tables.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class THtCMap;

// One encoding record (8 bytes in the file).
struct TCMAPEncodingRec
{
    quint16 PlatformID = 0;
    quint16 EncodingID = 0;
    quint32 Offset = 0;
};

class TCMAPFormatTable
{
public:
    explicit TCMAPFormatTable(quint16 AFormat = 0) : Format(AFormat) {}
    virtual ~TCMAPFormatTable() = default;
    TCMAPFormatTable(const TCMAPFormatTable&) = delete;
    TCMAPFormatTable& operator=(const TCMAPFormatTable&) = delete;

    // R stands at the subtable's first byte, over the cmap table's bytes.
    virtual void LoadFromStream(TOTFReader& /*R*/) {}
    virtual void SaveToStream(QIODevice& /*S*/) {}
    // The highest mapped code.
    virtual quint32 LastCode() const { return 0; }
    // Adds the mappings of Source (codes translated through Map when given).
    virtual void Import(const TCMAPFormatTable& /*Source*/, THtCMap* /*Map*/) {}
    // Every mapped glyph id moves up by one.
    virtual void OffsetGlyphs() {}
    virtual quint32 CharToGlyph(quint32 /*Code*/) const { return 0; }
    virtual quint32 GlyphToChar(quint32 /*Glyph*/) const { return 0; }
    virtual void AddRange(quint32 /*First*/, quint32 /*Last*/, quint32 /*Glyph*/) {}
    virtual void Sort() {}

    qint16 PlatformID = 0;
    qint16 EncodingID = 3;
    quint16 Format;
};

class TCMAPFormat0Table : public TCMAPFormatTable
{
public:
    TCMAPFormat0Table() : TCMAPFormatTable(0) {}
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;
    quint32 CharToGlyph(quint32 Code) const override;
    quint32 GlyphToChar(quint32 Glyph) const override;
    void AddRange(quint32 First, quint32 Last, quint32 Glyph) override;

    quint16 Language = 0;
    std::array<quint8, 256> GlyphIds{};
};

// One segment of a format-4 subtable. GlyphBase is the glyphIdArray index of
// StartCode's entry when IdRangeOffset is not 0: kept apart from the offset
// (which is relative to the segment's own position) so that adding, removing
// and sorting segments cannot change what a segment maps to.
struct TCMAPFormat4Segment
{
    quint16 EndCode = 0;
    quint16 StartCode = 0;
    qint16 IdDelta = 0;
    quint16 IdRangeOffset = 0;
    qint64 GlyphBase = 0;
};

class TCMAPFormat4Table : public TCMAPFormatTable
{
public:
    TCMAPFormat4Table() : TCMAPFormatTable(4) {}
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;
    quint32 LastCode() const override;
    void Import(const TCMAPFormatTable& Source, THtCMap* Map) override;
    void OffsetGlyphs() override;
    quint32 CharToGlyph(quint32 Code) const override;
    quint32 GlyphToChar(quint32 Glyph) const override;
    void AddRange(quint32 First, quint32 Last, quint32 Glyph) override;
    void Sort() override;

    // The glyph of a segment with a non-zero IdRangeOffset; 0 when the index
    // falls outside glyphIdArray on either side.
    quint32 RangeGlyph(const TCMAPFormat4Segment& Segment, quint32 CodeOffset) const;

    quint16 Language = 0;
    std::vector<TCMAPFormat4Segment> Segments;
    std::vector<quint16> GlyphIdArray;

private:
    void Merge();
};

class TCMAPFormat6Table : public TCMAPFormatTable
{
public:
    TCMAPFormat6Table() : TCMAPFormatTable(6) {}
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;
    quint32 LastCode() const override;
    quint32 CharToGlyph(quint32 Code) const override;

    quint16 Language = 0;
    quint16 FirstCode = 0;
    std::vector<quint16> GlyphIdArray;
};

struct TCMAPSequentialMapGroup
{
    quint32 StartCharCode = 0;
    quint32 EndCharCode = 0;
    quint32 StartGlyphID = 0;
};

class TCMAPFormat8Table : public TCMAPFormatTable
{
public:
    TCMAPFormat8Table() : TCMAPFormatTable(8) {}
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;

    quint32 Language = 0;
    QByteArray Is32;  // 8192 bytes
    std::vector<TCMAPSequentialMapGroup> Groups;
};

class TCMAPFormat10Table : public TCMAPFormatTable
{
public:
    TCMAPFormat10Table() : TCMAPFormatTable(10) {}
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;
    quint32 CharToGlyph(quint32 Code) const override;

    quint32 Length = 0;
    quint32 Language = 0;
    quint32 StartCharCode = 0;
    std::vector<quint16> Glyphs;
};

// Formats 12 and 13 (looked up alike).
class TCMAPFormat12Table : public TCMAPFormatTable
{
public:
    TCMAPFormat12Table() : TCMAPFormatTable(12) { EncodingID = 4; }
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;
    quint32 LastCode() const override { return HighestCode; }
    quint32 CharToGlyph(quint32 Code) const override;
    quint32 GlyphToChar(quint32 Glyph) const override;
    void AddRange(quint32 First, quint32 Last, quint32 Glyph) override;
    void Sort() override;

    quint32 Language = 0;
    std::vector<TCMAPSequentialMapGroup> Groups;
    quint32 HighestCode = 0;
};

class TCMAPFormat14Table : public TCMAPFormatTable
{
public:
    TCMAPFormat14Table() : TCMAPFormatTable(14) {}
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;

    std::vector<QByteArray> VarSelectorRecords;  // 11 bytes each
    QByteArray Rest;
};

class TCMAPFormatUnknownTable : public TCMAPFormatTable
{
public:
    using TCMAPFormatTable::TCMAPFormatTable;
    void LoadFromStream(TOTFReader& R) override;
    void SaveToStream(QIODevice& S) override;

    QByteArray Data;  // the bytes after format and length
};

class TOTFCMAPTable : public TOTFTable
{
public:
    explicit TOTFCMAPTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("cmap")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    void SaveToStream(QIODevice& S) override;

    int Count() const { return int(FSubtables.size()); }
    // No range check: callers stay below Count.
    TCMAPFormatTable* GetSubtable(int Index) const { return FSubtables[std::size_t(Index)].get(); }
    // Appends; the cmap owns the subtable from then on.
    TCMAPFormatTable* AddSubtable(std::unique_ptr<TCMAPFormatTable> Subtable);
    void DeleteFormat(quint16 AFormat);
    // Removes every subtable of another format (100 empties the table).
    void KeepFormat(quint16 AFormat);
    TCMAPFormatTable* FindFormat(quint16 AFormat) const;
    quint32 LastCode() const;
    // The last subtable with a glyph for the code wins.
    quint32 CharToGlyph(quint32 Code) const;

    // One glyph per code point of Count UTF-16 units of Text from Start (a
    // surrogate pair is one code point): Glyphs is sized to Count, then cut
    // to the code points found. TGlyph has CodePoint and GlyphId fields. A
    // cmap without subtables gives no glyphs.
    template <class TGlyph>
    void MapText(QStringView Text, qsizetype Start, qsizetype Count, std::vector<TGlyph>& Glyphs) const
    {
        const TCMAPFormatTable* Subtable = MapSubtable();
        Glyphs.clear();
        if (!Subtable)
            return;
        Glyphs.reserve(std::size_t(std::max<qsizetype>(Count, 0)));
        ForEachCodePoint(Text, Start, Count, [&](quint32 CodePoint) {
            TGlyph& Glyph = Glyphs.emplace_back();
            Glyph.CodePoint = CodePoint;
            Glyph.GlyphId = decltype(Glyph.GlyphId)(Subtable->CharToGlyph(CodePoint));
        });
    }

    quint16 Version = 0;
    std::vector<TCMAPEncodingRec> Records;
    // Preferred subtables (null when none), refreshed on every change.
    TCMAPFormatTable* Format12 = nullptr;
    TCMAPFormatTable* Format4 = nullptr;
    TCMAPFormatTable* Format0 = nullptr;
    TCMAPFormatTable* Format6 = nullptr;

private:
    void RefreshPreferred();
    // Format 12, else format 4, else the first subtable; null when empty.
    const TCMAPFormatTable* MapSubtable() const;
    template <class F>
    static void ForEachCodePoint(QStringView Text, qsizetype Start, qsizetype Count, F&& Visit)
    {
        const qsizetype End = std::min(Text.size(), Start + std::max<qsizetype>(Count, 0));
        for (qsizetype i = std::max<qsizetype>(Start, 0); i < End; ++i) {
            quint32 Code = Text[i].unicode();
            // A high surrogate pairs only with a low one; alone it maps as itself.
            if (Code >= 0xD800 && Code <= 0xDBFF && i + 1 < End && Text[i + 1].isLowSurrogate()) {
                Code = 0x10000 + ((Code - 0xD800) << 10) + (Text[i + 1].unicode() - 0xDC00);
                ++i;
            }
            Visit(Code);
        }
    }

    std::vector<std::unique_ptr<TCMAPFormatTable>> FSubtables;
};
