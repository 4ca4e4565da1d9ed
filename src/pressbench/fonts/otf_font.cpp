/*
 * Turns an sfnt file, or one face of a collection, into a list of owned table objects and writes
 * such a list back as an sfnt file. Loading runs in stages: pick the face, read the directory,
 * create the table objects, parse the ones others depend on, parse the rest, then convert CFF
 * outlines if needed. FTables owns the tables, while the typed pointers such as HeadTable only
 * point into it and are set by BindTables. Offsets and lengths from the file are cut to the stream
 * size, and a byte budget limits how much overlapping entries can read. Saving lays out the data
 * first and fills in the directory afterwards, so it needs a seekable device.
 */
#include "pressbench/fonts/otf_font.h"

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/color_tables.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/kern_table.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_name_table.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/fonts/otf_post_table.h"

#include <QBuffer>

#include <algorithm>
#include <bit>
#include <unordered_set>

namespace {

constexpr quint32 CollectionTag = OTFTag("ttcf");
// Both the collection header and the sfnt header take 12 bytes, so the two readers share this
// size.
constexpr qint64 HeaderSize = 12;
constexpr qint64 DirectoryEntrySize = 16;

// The table object for a directory entry; null for a table that is dropped.
std::unique_ptr<TOTFTable> NewTableFor(TOTFFont* Font, quint32 Tag)
{
    switch (Tag) {
    case OTFTag("cmap"): return std::make_unique<TOTFCMAPTable>(Font);
    case OTFTag("head"): return std::make_unique<TOTFFontHeaderTable>(Font);
    case OTFTag("hhea"): return std::make_unique<TOTFHHeaderTable>(Font);
    case OTFTag("hmtx"): return std::make_unique<TOTFHMetricsTable>(Font);
    case OTFTag("maxp"): return std::make_unique<TOTFMaxProfileTable>(Font);
    case OTFTag("name"): return std::make_unique<TOTFNameTable>(Font);
    case OTFTag("OS/2"): return std::make_unique<TOTFOS2Table>(Font);
    case OTFTag("post"): return std::make_unique<TOTFPostScriptTable>(Font);
    case OTFTag("loca"): return std::make_unique<TOTFLocaTable>(Font);
    case OTFTag("glyf"): return std::make_unique<TOTFGlyphTable>(Font);
    case OTFTag("COLR"): return std::make_unique<TOTFCOLRTable>(Font);
    case OTFTag("CPAL"): return std::make_unique<TOTFCPALTable>(Font);
    case OTFTag("GPOS"): return std::make_unique<TOTFGPOSTable>(Font);
    case OTFTag("GSUB"): return std::make_unique<TOTFGSUBTable>(Font);
    case OTFTag("kern"): return std::make_unique<TOTFKerningTable>(Font);
    // A null here makes LoadFromStream skip the entry, so the table is neither held nor written
    // back.
    case OTFTag("FFTM"): return nullptr;
    default:
        // `CFF ` keeps its bytes like any other tag.
        return std::make_unique<TOTFUnknownTable>(Font, Tag);
    }
}

template <class T>
void Bind(T*& Reference, TOTFTable* Table)
{
    // The cast gives null both for a missing table and for one of another class, so a typed
    // reference never points at an object of the wrong type.
    Reference = dynamic_cast<T*>(Table);
}

}  // namespace

void RaiseDamagedFont(const QString& Name, const QString& Problem)
{
    throw EHtFontException(
        QStringLiteral("Font %1 is damaged: %2").arg(Name.isEmpty() ? QStringLiteral("file") : Name, Problem));
}

void SetSearchFields(TOTFHeader& Header, quint16 NumTables)
{
    Header.NumTables = NumTables;
    // With 12 tables the power is 8, so SearchRange is 128, EntrySelector 3 and RangeShift 192 -
    // 128 = 64. With no tables the power is 0 and the three fields become 0; the tests keep
    // bit_width(0) - 1 from giving -1.
    const quint16 Power = NumTables ? quint16(std::bit_floor(NumTables)) : 0;
    Header.SearchRange = quint16(16 * Power);
    Header.EntrySelector = quint16(Power ? std::bit_width(Power) - 1 : 0);
    Header.RangeShift = quint16(16 * NumTables - Header.SearchRange);
}

void WriteSfntHeader(QIODevice& S, const TOTFHeader& Header)
{
    WriteBELong(S, Header.Version);
    WriteBEWord(S, Header.NumTables);
    WriteBEWord(S, Header.SearchRange);
    WriteBEWord(S, Header.EntrySelector);
    WriteBEWord(S, Header.RangeShift);
}

void WriteSfntDirectory(QIODevice& S, const std::vector<TOTFTableRec>& Directory)
{
    for (const TOTFTableRec& Rec : Directory) {
        WriteBELong(S, Rec.Tag);
        WriteBELong(S, Rec.CheckSum);
        WriteBELong(S, Rec.Offset);
        WriteBELong(S, Rec.Length);
    }
}

TOTFFont::TOTFFont() = default;
TOTFFont::~TOTFFont() = default;

TOTFTable* TOTFFont::TableByTag(quint32 Tag) const
{
    for (const auto& Table : FTables)
        if (Table->Tag == Tag)
            return Table.get();
    return nullptr;
}

void TOTFFont::AddTable(std::unique_ptr<TOTFTable> Table)
{
    // The owner is set again here because a table taken out of another font with ExtractTable
    // still points at that font.
    Table->Font = this;
    FTables.push_back(std::move(Table));
}

void TOTFFont::RemoveTable(TOTFTable* Table)
{
    // The extracted pointer is a temporary of this condition, so the table is freed as soon as the
    // test is done. Table must not be used afterwards.
    if (!ExtractTable(Table))
        throw EHtFontException(QStringLiteral("Table not found"));
}

std::unique_ptr<TOTFTable> TOTFFont::ExtractTable(TOTFTable* Table)
{
    const auto It =
        std::find_if(FTables.begin(), FTables.end(), [Table](const auto& Held) { return Held.get() == Table; });
    if (It == FTables.end())
        return nullptr;
    // Ownership has to leave the slot before the erase, which would otherwise destroy the table.
    std::unique_ptr<TOTFTable> Result = std::move(*It);
    FTables.erase(It);
    return Result;
}

void TOTFFont::DeleteTable(quint32 Tag)
{
    if (TOTFTable* Table = TableByTag(Tag))
        RemoveTable(Table);
}

void TOTFFont::PrepareTables()
{
    for (const auto& Table : FTables)
        Table->Prepare();
}

void TOTFFont::IncludeGlyph(quint32 GlyphId)
{
    // Glyph 19 is bit 3 of byte 2. A glyph beyond the array is ignored; the set never grows here,
    // so its size must be fixed before glyphs are included.
    if (qsizetype(GlyphId / 8) < GlyphSubset.size())
        GlyphSubset[GlyphId / 8] = char(GlyphSubset[GlyphId / 8] | (1 << (GlyphId % 8)));
}

bool TOTFFont::GlyphIncluded(quint32 GlyphId) const
{
    if (GlyphSubset.isEmpty())
        return true;
    return qsizetype(GlyphId / 8) < GlyphSubset.size() && (GlyphSubset[GlyphId / 8] & (1 << (GlyphId % 8)));
}

void TOTFFont::LoadFromBytes(const QByteArray& Bytes, int FaceIndex)
{
    // QBuffer takes a pointer to a non-const array, hence the local copy, which shares its bytes
    // with the argument.
    QByteArray Data(Bytes);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    LoadFromStream(Buffer, FaceIndex);
}

void TOTFFont::ReadCollectionHeader(QIODevice& S, int FaceIndex)
{
    const qint64 Start = S.pos();
    const QByteArray Raw = ReadBytes(S, HeaderSize);
    TOTFReader R(Raw);
    const quint32 Tag = R.U32();
    R.Skip(4);  // major and minor version; the signature fields of version 2 are not used
    const quint32 NumFonts = R.U32();
    if (Tag != CollectionTag || NumFonts == 0) {
        // Not a usable collection: the bytes just read belong to the sfnt header, so ReadDirectory
        // must find the stream where it began.
        S.seek(Start);
        return;
    }
    // An index of 0x10002 selects font 2, since the high 16 bits are dropped. NumFonts - 1 cannot
    // wrap, as zero fonts returned above.
    const quint32 Index = FaceIndex < 0 ? NumFonts - 1 : quint32(FaceIndex) & 0xFFFF;
    if (Index >= NumFonts)
        throw EHtFontException(QStringLiteral("Font %1 not found in font collection").arg(Index));
    // The offset list follows the 12-byte header with 4 bytes per font, so font 2 has its offset
    // at Start + 20. Positions are cut to the stream size, and an offset missing from a short file
    // reads as zero.
    S.seek(std::min(Start + HeaderSize + 4 * qint64(Index), S.size()));
    const QByteArray OffsetBytes = ReadBytes(S, 4);
    S.seek(std::min<qint64>(TOTFReader(OffsetBytes).U32(), S.size()));
}

void TOTFFont::ReadDirectory(QIODevice& S)
{
    const QByteArray Raw = ReadBytes(S, HeaderSize);
    TOTFReader R(Raw);
    Header.Version = R.U32();
    Header.NumTables = R.U16();
    Header.SearchRange = R.U16();
    Header.EntrySelector = R.U16();
    Header.RangeShift = R.U16();
    const QByteArray Entries = ReadBytes(S, DirectoryEntrySize * Header.NumTables);
    TOTFReader E(Entries);
    // Header.NumTables keeps the count from the file, while Directory holds only entries whose
    // bytes were there.
    Directory.resize(std::size_t(E.Bounded(Header.NumTables, DirectoryEntrySize)));
    for (TOTFTableRec& Rec : Directory) {
        Rec.Tag = E.U32();
        Rec.CheckSum = E.U32();
        Rec.Offset = E.U32();
        Rec.Length = E.U32();
    }
}

void TOTFFont::LoadFromStream(QIODevice& S, int FaceIndex)
{
    const qint64 DataSize = S.size();
    FBytesRead = 0;
    // In a file of 1000 bytes, two entries that each span the whole file still pass, but a third
    // brings the sum to 3000 and raises in LoadTable.
    FByteBudget = 2 * DataSize;
    ReadCollectionHeader(S, FaceIndex);
    ReadDirectory(S);
    for (const TOTFTableRec& Rec : Directory) {
        std::unique_ptr<TOTFTable> Table = NewTableFor(this, Rec.Tag);
        if (!Table)
            continue;
        // A length beyond the data is cut to it.
        const qint64 Available = std::max<qint64>(0, DataSize - qint64(Rec.Offset));
        // With 1000 bytes of data, an entry at 900 of length 300 gets length 100. One at 5000 gets
        // offset 1000 and length 0, so it stays in the list but is never read.
        Table->Offset = qint32(std::min<qint64>(Rec.Offset, DataSize));
        Table->Length = quint32(std::min<qint64>(Rec.Length, Available));
        AddTable(std::move(Table));
    }
    // This must wait until every table object exists, because FindTable looks tables up in the
    // list and not in the directory.
    BindTables(S);
    // Picks up what BindTables did not ask for: tags without a cached reference, and second tables
    // of a tag, since TableByTag finds only the first.
    for (const auto& Table : FTables)
        if (!Table->Loaded && Table->Length > 0)
            LoadTable(S, *Table);
    if (Header.Version != OTFTrueTypeVersion && CFFTable)
        ConvertCFFOutlines(S);
}

void TOTFFont::BindTables(QIODevice& S)
{
    const bool HasCFF = TableByTag(OTFTag("CFF ")) != nullptr;
    // The order matters, not the directory's own: loca needs the glyph count of maxp and the
    // offset format of head, hmtx needs the metric count of hhea, and glyf needs loca. A CFF table
    // excuses missing maxp, head and hhea, but loca is excused only by the version in the header.
    Bind(MaxPTable, FindTable(S, OTFTag("maxp"), !HasCFF));
    Bind(HeadTable, FindTable(S, OTFTag("head"), !HasCFF));
    Bind(HHeaTable, FindTable(S, OTFTag("hhea"), !HasCFF));
    Bind(LocaTable, FindTable(S, OTFTag("loca"), Header.Version != OTFCFFVersion));
    Bind(HMtxTable, FindTable(S, OTFTag("hmtx"), false));
    Bind(GlyfTable, FindTable(S, OTFTag("glyf"), false));
    Bind(OS2Table, FindTable(S, OTFTag("OS/2"), false));
    Bind(CMapTable, FindTable(S, OTFTag("cmap"), false));
    Bind(NameTable, FindTable(S, OTFTag("name"), false));
    Bind(PostTable, FindTable(S, OTFTag("post"), false));
    Bind(GPOSTable, FindTable(S, OTFTag("GPOS"), false));
    Bind(GSUBTable, FindTable(S, OTFTag("GSUB"), false));
    Bind(KernTable, FindTable(S, OTFTag("kern"), false));
    Bind(CFFTable, FindTable(S, OTFTag("CFF "), false));
    Bind(COLRTable, FindTable(S, OTFTag("COLR"), false));
    Bind(CPALTable, FindTable(S, OTFTag("CPAL"), false));
}

TOTFTable* TOTFFont::FindTable(QIODevice& S, quint32 Tag, bool Required)
{
    TOTFTable* Table = TableByTag(Tag);
    if (!Table) {
        if (Required)
            throw EHtFontException(QStringLiteral("Required table %1 not found in font file").arg(OTFTagName(Tag)));
        return nullptr;
    }
    // A table of length 0 is returned unread, so it still satisfies Required.
    if (!Table->Loaded && Table->Length > 0)
        LoadTable(S, *Table);
    return Table;
}

void TOTFFont::LoadTable(QIODevice& S, TOTFTable& Table)
{
    // The length is charged before the read, so a table over the budget raises before its bytes
    // are fetched.
    FBytesRead += Table.Length;
    if (FBytesRead > FByteBudget)
        throw EHtFontException(QStringLiteral("Font tables overlap"));
    S.seek(Table.Offset);
    Table.LoadFromStream(S, Table.Length, Table.Tag);
}

const TOTFTable* TOTFFont::ReferencedTable(quint32 Tag) const
{
    switch (Tag) {
    case OTFTag("cmap"): return CMapTable;
    case OTFTag("head"): return HeadTable;
    case OTFTag("hhea"): return HHeaTable;
    case OTFTag("hmtx"): return HMtxTable;
    case OTFTag("maxp"): return MaxPTable;
    case OTFTag("name"): return NameTable;
    case OTFTag("OS/2"): return OS2Table;
    case OTFTag("post"): return PostTable;
    case OTFTag("loca"): return LocaTable;
    case OTFTag("glyf"): return GlyfTable;
    case OTFTag("CFF "): return CFFTable;
    // RequireTables treats null as missing, so asking it for a tag not listed here, such as GPOS,
    // raises even when the font holds that table.
    default: return nullptr;
    }
}

void TOTFFont::RequireTables(const QString& Name, std::initializer_list<quint32> Tags) const
{
    for (const quint32 Tag : Tags)
        if (!ReferencedTable(Tag))
            RaiseDamagedFont(Name, QStringLiteral("no %1 table").arg(OTFTagName(Tag).trimmed()));
}

void TOTFFont::CheckComplete(const QString& Name) const
{
    // This call must come first: it raises when head is missing, so HeadTable can be used below
    // without a null test. GlyfTable still needs one, because a font flavoured CFF may have none.
    RequireTables(Name, {OTFTag("head"), OTFTag("hhea"), OTFTag("maxp"), OTFTag("hmtx"), OTFTag("cmap"), OTFTag("name"),
                         OTFTag("post"), OTFTag("OS/2")});
    // CFF outlines are TrueType ones once read; a font still flavoured CFF
    // had none to convert.
    if (IsTrueType())
        RequireTables(Name, {OTFTag("glyf"), OTFTag("loca")});
    else
        RequireTables(Name, {OTFTag("CFF ")});
    if (GlyfTable && GlyfTable->Count() == 0)
        RaiseDamagedFont(Name, QStringLiteral("no glyphs"));
    if (HeadTable->unitsPerEm < 16 || HeadTable->unitsPerEm > 16384)
        RaiseDamagedFont(Name, QStringLiteral("units per em out of range"));
}

std::vector<TOTFTable*> TOTFFont::WriteOrder() const
{
    const TOTFTable* const Fixed[] = {OS2Table,  CMapTable, HeadTable, HHeaTable, MaxPTable, NameTable,
                                      HMtxTable, GlyfTable, LocaTable, PostTable, GPOSTable, GSUBTable};
    std::vector<TOTFTable*> Order;
    // Only addresses are compared, so a null reference matches nothing. Listed keeps a table
    // written through its reference from being added again by the second loop.
    std::unordered_set<const TOTFTable*> Listed;
    // A reference is written only while the font still holds its table.
    for (const TOTFTable* Table : Fixed)
        for (const auto& Held : FTables)
            if (Held.get() == Table && Listed.insert(Table).second)
                Order.push_back(Held.get());
    for (const auto& Held : FTables)
        if (Listed.insert(Held.get()).second)
            Order.push_back(Held.get());
    return Order;
}

void TOTFFont::SaveToStream(QIODevice& S)
{
    const qint64 Start = S.pos();
    SetSearchFields(Header, quint16(TableCount()));
    WriteSfntHeader(S, Header);
    // Offsets and lengths are known only once the data is written, so zeros hold the directory's
    // place until the end.
    WriteZeros(S, DirectoryEntrySize * TableCount());
    Directory.clear();
    // Cleared for the whole list beforehand, so that during the loop the flag tells which tables
    // this save has already put into the stream.
    for (const auto& Table : FTables)
        Table->Written = false;
    for (TOTFTable* Table : WriteOrder()) {
        // Padding goes in before TableStart is taken, so it counts towards no table's length. With
        // two tables the first starts at 12 + 32 = 44; if it has 5 bytes, it ends at 49 and the
        // next starts at 52.
        PadToLong(S, Start);
        const qint64 TableStart = S.pos();
        Table->SaveToStream(S);
        Directory.push_back({Table->Tag, 0, quint32(TableStart - Start), quint32(S.pos() - TableStart)});
        Table->Written = true;
    }
    // Only the directory is sorted; the data stays in write order. Tags compare as numbers, so
    // capitals come before small letters, and tables sharing a tag keep the order they were
    // written in.
    std::stable_sort(Directory.begin(), Directory.end(),
                     [](const TOTFTableRec& A, const TOTFTableRec& B) { return A.Tag < B.Tag; });
    S.seek(Start + HeaderSize);
    WriteSfntDirectory(S, Directory);
}
