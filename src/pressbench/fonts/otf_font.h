#pragma once
// TOTFFont: one TrueType/OpenType font in memory, a list of table objects
// with the file header and table directory. Reads sfnt files and `ttcf`
// collections, writes sfnt files; WOFF reading and writing, the @font-face
// text and the conversion functions live in woff.cpp.

#include "pressbench/fonts/otf_tables.h"
#include "pressbench/fonts/text_layout.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TCFFFont;
class TFastString;
class THtBaseFont;
class THtCMap;
class TOTFCMAPTable;
class TOTFFontHeaderTable;
class TOTFHHeaderTable;
class TOTFMaxProfileTable;
class TOTFNameTable;
class TOTFHMetricsTable;
class TOTFOS2Table;
class TOTFPostScriptTable;
class TOTFLocaTable;
class TOTFGlyphTable;
class TOTFCPALTable;
class TOTFCOLRTable;
class TOTFGPOSTable;
class TOTFGSUBTable;
class TOTFKerningTable;

constexpr quint32 OTFTrueTypeVersion = 0x00010000;
constexpr quint32 OTFCFFVersion = OTFTag("OTTO");

// The sfnt offset table (12 bytes in the file), host order.
struct TOTFHeader
{
    quint32 Version = OTFTrueTypeVersion;
    quint16 NumTables = 0;
    quint16 SearchRange = 0;
    quint16 EntrySelector = 0;
    quint16 RangeShift = 0;
};

// One table directory entry (16 bytes in the file), host order.
struct TOTFTableRec
{
    quint32 Tag = 0;
    quint32 CheckSum = 0;
    quint32 Offset = 0;
    quint32 Length = 0;
};

// Raises EHtFontException "Font NAME is damaged: PROBLEM" ("Font file is
// damaged: ..." without a name).
[[noreturn]] void RaiseDamagedFont(const QString& Name, const QString& Problem);

// Sets NumTables and the binary-search fields for that many tables.
void SetSearchFields(TOTFHeader& Header, quint16 NumTables);
// The 12-byte header, big-endian.
void WriteSfntHeader(QIODevice& S, const TOTFHeader& Header);
// Directory entries, big-endian, 16 bytes each.
void WriteSfntDirectory(QIODevice& S, const std::vector<TOTFTableRec>& Directory);

class TOTFFont
{
public:
    TOTFFont();
    ~TOTFFont();
    TOTFFont(const TOTFFont&) = delete;
    TOTFFont& operator=(const TOTFFont&) = delete;

    // Creates a table of class T with this font as owner and appends it.
    template <class T, class... TArgs>
    T* CreateTable(TArgs&&... Args)
    {
        auto Table = std::make_unique<T>(this, std::forward<TArgs>(Args)...);
        T* Result = Table.get();
        AddTable(std::move(Table));
        return Result;
    }

    int TableCount() const { return int(FTables.size()); }
    // No range check: callers stay below TableCount.
    TOTFTable* GetTable(int Index) const { return FTables[std::size_t(Index)].get(); }
    // The first table with that tag, or null.
    TOTFTable* TableByTag(quint32 Tag) const;
    // Appends; the font owns the table from then on.
    void AddTable(std::unique_ptr<TOTFTable> Table);
    // Removes and frees; "Table not found" when the font does not hold it.
    void RemoveTable(TOTFTable* Table);
    // Removes without freeing and hands it back; null when not held.
    std::unique_ptr<TOTFTable> ExtractTable(TOTFTable* Table);
    // Removes and frees the first table with that tag, if any.
    void DeleteTable(quint32 Tag);

    bool IsTrueType() const { return Header.Version == OTFTrueTypeVersion; }
    void SetTrueType(bool Value) { Header.Version = Value ? OTFTrueTypeVersion : OTFCFFVersion; }

    // Prepare on every table in list order (the glyf table subsets there).
    void PrepareTables();
    // Sets the glyph's bit when GlyphSubset is not empty and long enough.
    void IncludeGlyph(quint32 GlyphId);
    // True when GlyphSubset is empty, or the glyph's bit exists and is set.
    bool GlyphIncluded(quint32 GlyphId) const;

    // Reads an sfnt file or a `ttcf` collection. FaceIndex selects the font
    // of a collection (its low 16 bits, as font matching reports it); a
    // negative index (document bytes) takes the last font. A single font
    // ignores the index.
    void LoadFromBytes(const QByteArray& Bytes, int FaceIndex = -1);
    // As LoadFromBytes, from the stream's position (a collection's data start
    // at position 0 of the stream).
    void LoadFromStream(QIODevice& S, int FaceIndex = -1);
    // Writes an sfnt file at the stream's position and leaves the stream
    // right after the table directory; the file ends at the stream's end.
    void SaveToStream(QIODevice& S);
    // The tables in the order the file writers put their data: the cached
    // OS/2, cmap, head, hhea, maxp, name, hmtx, glyf, loca, post, GPOS, GSUB
    // (those held by the font), then the others in list order.
    std::vector<TOTFTable*> WriteOrder() const;

    // WOFF files, @font-face rules and conversions (defined in woff.cpp).
    void LoadFromWOFF(QIODevice& S);
    void SaveToWOFF(QIODevice& S);
    QString AsFontFaceCSS(const QString& FamilyName);
    // Descriptors ("font-weight:bold;") follow the source.
    void WriteFontFaceCSS(const QString& FamilyName, TFastString& Builder, const QString& Descriptors = QString());
    // The conversions refuse a font that is not complete (CheckComplete).
    static QByteArray ConvertToWOFF(const QByteArray& FontData, const QString& FamilyName);
    static QByteArray ConvertFromWOFF(const QByteArray& FontData, const QString& FamilyName);

    // TrueType fonts from CFF and Type 1 programs, and rebuilt character maps
    // (cff_to_truetype.cpp).
    //
    // Builds TrueType outlines and the missing tables from the parsed
    // program; fills in the program's missing strings in place.
    void CreateFromCFF(TCFFFont& CFF);
    // Makes the font a TrueType font with a character map from Map (the
    // subtables are kept without one) and completes its missing tables from
    // the base font.
    void RebuildCMap(const THtBaseFont& BaseFont, const THtCMap* Map);
    // sfnt bytes to WOFF bytes with the character map rebuilt from Map; the
    // base font's metrics, or the font's own ones when none is given.
    static QByteArray ReplaceCMapToWOFF(const QByteArray& FontData, const THtBaseFont* BaseFont, const THtCMap* Map);

    // Text shaping (text_layout.cpp). The PDF writer's canvas calls
    // LayoutText, then ResolveFallbackGlyphs when it answered false, then
    // ApplyFeatures.
    //
    // Fills the layout with one glyph per code point of the text (UTF-16)
    // and the default features; true when every character got a glyph.
    bool LayoutText(QStringView Text, THtLayout& Layout, float Size);
    // The same for Count UTF-16 units from the 1-based position First.
    bool LayoutChars(QStringView Text, qsizetype First, THtLayout& Layout, float Size, qsizetype Count);
    // Asks the callback for a font for each glyph still missing.
    void ResolveFallbackGlyphs(THtLayout& Layout, const TFallbackFontFunc& Callback, THtCanvas* Canvas);
    // GSUB, advances, kerning (kern table, unless GPOS has a kern feature)
    // and GPOS, as the layout's options allow.
    void ApplyFeatures(THtLayout& Layout);
    // Each glyph's advance from the hmtx table of its own font.
    void SetAdvances(THtLayout& Layout);
    // Raises the damaged-font error (RaiseDamagedFont) for the first of the
    // tags whose table the font does not reference.
    void RequireTables(const QString& Name, std::initializer_list<quint32> Tags) const;
    // What a renderer needs of a font handed to it as a whole: head, hhea,
    // maxp, hmtx, cmap, name, post and OS/2, outlines with at least one
    // glyph and units per em from 16 to 16384; raises the damaged-font error
    // naming the first fault otherwise.
    void CheckComplete(const QString& Name) const;

    // Font-wide metrics at Size units per em; Descent is positive for a
    // descender below the baseline.
    float Ascent(float Size) const;
    float Descent(float Size) const;
    // head.unitsPerEm; 2048 without a head table.
    int UnitsPerEm() const;
    // Font units; 0 without long metrics.
    quint16 AdvanceWidth(quint32 GlyphId) const;

    // Kern, GPOS and GSUB tables keep their bytes only (nothing is parsed).
    bool RawLayoutTables = false;
    TOTFHeader Header;
    std::vector<TOTFTableRec> Directory;
    QString FontName;
    // Bit set over glyph ids (bit g mod 8 of byte g div 8); empty = all.
    QByteArray GlyphSubset;

    // Not owning: each is null or a table of the list. Removing a table does
    // not clear its reference; the caller does.
    TOTFCMAPTable* CMapTable = nullptr;
    TOTFFontHeaderTable* HeadTable = nullptr;
    TOTFHHeaderTable* HHeaTable = nullptr;
    TOTFMaxProfileTable* MaxPTable = nullptr;
    TOTFNameTable* NameTable = nullptr;
    TOTFHMetricsTable* HMtxTable = nullptr;
    TOTFOS2Table* OS2Table = nullptr;
    TOTFPostScriptTable* PostTable = nullptr;
    TOTFLocaTable* LocaTable = nullptr;
    TOTFGlyphTable* GlyfTable = nullptr;
    TOTFGPOSTable* GPOSTable = nullptr;
    TOTFGSUBTable* GSUBTable = nullptr;
    TOTFKerningTable* KernTable = nullptr;
    TOTFUnknownTable* CFFTable = nullptr;
    TOTFCPALTable* CPALTable = nullptr;
    TOTFCOLRTable* COLRTable = nullptr;

private:
    // Positions the stream at the chosen font of a collection; otherwise
    // leaves it where it was.
    void ReadCollectionHeader(QIODevice& S, int FaceIndex);
    void ReadDirectory(QIODevice& S);
    // Binds the cached references in the order later tables need them.
    void BindTables(QIODevice& S);
    // The first table with the tag, read from the stream when it has data
    // and was not read yet; raises for a missing required table.
    TOTFTable* FindTable(QIODevice& S, quint32 Tag, bool Required);
    void LoadTable(QIODevice& S, TOTFTable& Table);
    // Step 6 of the reader: TrueType outlines from the `CFF ` table, each tag
    // kept once (cff_to_truetype.cpp).
    void ConvertCFFOutlines(QIODevice& S);
    // The cached reference of a table tag; null for a tag without one.
    const TOTFTable* ReferencedTable(quint32 Tag) const;

    std::vector<std::unique_ptr<TOTFTable>> FTables;
    // Bytes read into tables so far: overlapping directory entries cannot
    // make a small file allocate without bound.
    qint64 FBytesRead = 0;
    qint64 FByteBudget = 0;
};
