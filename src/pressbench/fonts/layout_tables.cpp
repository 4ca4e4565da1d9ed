/*
 * Loads the scripts, features and lookups shared by the layout tables and drives the application
 * of lookups. LoadFromStream clears the old state and ReadTable follows the three list offsets;
 * the subclass's SubtableClass decides which subtable classes are made. An item budget set in
 * ReadTable is spent by the readers, and running out of it throws. Applying has a budget of its
 * own: StartWalk must run before LangSysOf and ApplyLookup. Feature tags become row numbers
 * through a dictionary shared by all tables and guarded by the font data lock.
 */
#include "pressbench/fonts/layout_tables.h"

#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/unicode_tables.h"

#include <QtEndian>

#include <algorithm>
#include <mutex>

namespace {

// Packs each name with its first character in the top byte, so "liga" becomes 0x6C696761, the
// value a big-endian read of the tag gives. The casts to quint8 keep a negative char from
// spreading its sign into the upper bits.
constexpr std::array<TFeatureDictionaryRec, FeatureTagCount> MakeFeatureRecs()
{
    std::array<TFeatureDictionaryRec, FeatureTagCount> Recs{};
    for (int Row = 0; Row < FeatureTagCount; ++Row) {
        const char* Name = FeatureTagNames[Row];
        Recs[std::size_t(Row)] = {quint32(quint8(Name[0])) << 24 | quint32(quint8(Name[1])) << 16
                                      | quint32(quint8(Name[2])) << 8 | quint32(quint8(Name[3])),
                                  Row};
    }
    return Recs;
}

// The dictionary stores pointers to these records, so they must have static lifetime.
constexpr std::array<TFeatureDictionaryRec, FeatureTagCount> FeatureRecs = MakeFeatureRecs();

// Built on first need under the exclusive lock, then only read until ReleaseFeatureDictionary.
std::unique_ptr<THtIdPointerDictionary> FeatureDictionary;

// Null before the font unit starts (readers of single tables in tools and
// tests), which then search the constant table.
const THtIdPointerDictionary* EnsureFeatureDictionary()
{
    if (!FontsUnitStarted())
        return nullptr;
    std::shared_mutex& Lock = FontDataLock();
    {
        std::shared_lock Reader(Lock);
        if (FeatureDictionary)
            return FeatureDictionary.get();
    }
    std::unique_lock Writer(Lock);
    // Tested again because another thread may have built it between the release of the shared lock
    // and the grant of this one.
    if (!FeatureDictionary) {
        auto Dictionary = std::make_unique<THtIdPointerDictionary>(128);
        for (const TFeatureDictionaryRec& Rec : FeatureRecs)
            Dictionary->AddPointer(std::int32_t(Rec.Tag), const_cast<TFeatureDictionaryRec*>(&Rec));
        FeatureDictionary = std::move(Dictionary);
    }
    return FeatureDictionary.get();
}

// Versions 1.0 and 1.1 of the layout-table header.
constexpr quint16 SupportedMajorVersion = 1;
constexpr quint16 LookupFlagUseMarkFilteringSet = 0x0010;
// Items one table may decode per byte it holds.
constexpr qint64 ItemsPerByte = 16;

}  // namespace

// Both searches give the same row; the linear one only does without the dictionary. A tag in
// neither gets OtherFeatureRow.
int FeatureTagIndex(quint32 Tag)
{
    const THtIdPointerDictionary* Dictionary = EnsureFeatureDictionary();
    if (!Dictionary) {
        const auto It = std::find_if(FeatureRecs.begin(), FeatureRecs.end(),
                                     [Tag](const TFeatureDictionaryRec& Rec) { return Rec.Tag == Tag; });
        return It != FeatureRecs.end() ? It->Row : OtherFeatureRow;
    }
    void* Rec = nullptr;
    if (Dictionary->TryGetPointer(std::int32_t(Tag), Rec))
        return static_cast<const TFeatureDictionaryRec*>(Rec)->Row;
    return OtherFeatureRow;
}

// Takes no lock, and FeatureTagIndex uses the dictionary after letting go of its own, so no lookup
// may be running when this is called.
void ReleaseFeatureDictionary()
{
    FeatureDictionary.reset();
}

// Expands both coverage formats into one flat glyph list whose positions are the coverage indices.
// The reader comes by value, so the caller's position does not move.
void TCoverageTable::Load(TOTFReader R, TOTFGPOSTable& Owner, bool MarkGlyphs)
{
    Glyphs.clear();
    if (R.Left() < 2)
        return;
    Format = R.U16();
    const quint16 Count = R.U16();
    if (Format == 1) {
        Glyphs = Owner.ReadGlyphs(R, Count);
    } else if (Format == 2) {
        for (qsizetype n = R.Bounded(Count, 6); n > 0; --n) {
            const quint16 Start = R.U16();
            const quint16 End = R.U16();
            R.Skip(2);  // start coverage index
            // A reversed range adds nothing; its length would otherwise come out zero or negative.
            if (End < Start)
                continue;
            // Charged before the glyphs are stored: the range 10 to 12 costs 3 items. Six bytes
            // can name 65536 glyphs, so the byte count alone would not limit memory.
            Owner.SpendItems(End - Start + 1);
            // An int counter, because a quint16 one would wrap after 65535 and never pass an End
            // of that value.
            for (int Glyph = Start; Glyph <= End; ++Glyph)
                Glyphs.push_back(quint16(Glyph));
        }
    } else {
        throw EHtFontException(QStringLiteral("Incorrect coverate format %1").arg(Format));
    }
    // Feeds the glyph set that ApplyToLayout asks before doing any work on a glyph.
    if (MarkGlyphs)
        for (quint16 Glyph : Glyphs)
            Owner.MarkGlyph(Glyph);
}

// Gives the coverage index, or -1 when the glyph is not covered. The binary search needs Glyphs in
// ascending order.
int TCoverageTable::IndexOf(quint16 Glyph) const
{
    const auto It = std::lower_bound(Glyphs.begin(), Glyphs.end(), Glyph);
    return It != Glyphs.end() && *It == Glyph ? int(It - Glyphs.begin()) : -1;
}

// Keeps the order and adds no duplicate. Inserting shifts the indices behind it: adding 7 to {5,
// 9} moves 9 from index 1 to 2, so data kept by coverage index must shift along.
void TCoverageTable::AddGlyph(quint16 Glyph)
{
    const auto It = std::lower_bound(Glyphs.begin(), Glyphs.end(), Glyph);
    if (It == Glyphs.end() || *It != Glyph)
        Glyphs.insert(It, Glyph);
}

void TLookupSubtable::RemapCoverage(const TCoverageTable& Coverage, int TagIndex) const
{
    // Glyph numbers beyond the font's count have no mask and are passed over.
    for (quint16 Glyph : Coverage.Glyphs)
        if (Glyph < Owner.GlyphFeatureMasks.size())
            FeatureSetInclude(Owner.GlyphFeatureMasks[Glyph], TagIndex);
}

TOTFGPOSTable::TOTFGPOSTable(TOTFFont* AFont, quint32 ATag) : TOTFUnknownTable(AFont, ATag)
{}

TOTFGPOSTable::~TOTFGPOSTable() = default;

void TOTFGPOSTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    TOTFUnknownTable::LoadFromStream(S, ALength, ATag);
    // Cleared before the raw check, so a reload never leaves the old table's contents behind.
    Scripts.reset();
    Features.clear();
    Lookups.clear();
    GlyphSet.reset();
    GlyphFeatureMasks.clear();
    if (Font && Font->RawLayoutTables)
        return;
    ReadTable();
}

void TOTFGPOSTable::ReadTable()
{
    // A table of 1000 bytes may decode 16000 items plus MinItems. This must be set before the
    // lists are read, since they spend from it.
    FItemsLeft = ItemsPerByte * Data.size() + MinItems;
    TOTFReader R(Data);
    const quint16 Major = R.U16();
    const quint16 Minor = R.U16();
    // Leaves Scripts null, which ApplyToLayout takes as nothing to do.
    if (Major != SupportedMajorVersion)
        return;
    const quint16 ScriptList = R.U16();
    const quint16 FeatureList = R.U16();
    const quint16 LookupList = R.U16();
    if (Minor >= 1)
        R.Skip(4);  // feature variations, not used
    Scripts = std::make_unique<THtIdObjectDictionary<TOTFScript>>(16, true);
    ReadScripts(ReaderAt(R, ScriptList));
    ReadFeatures(ReaderAt(R, FeatureList));
    LoadLookups(ReaderAt(R, LookupList));
}

void TOTFGPOSTable::ReadScripts(TOTFReader R)
{
    const qsizetype ListStart = R.Pos();
    for (qsizetype n = R.Bounded(R.U16(), 6); n > 0; --n) {
        auto Script = std::make_unique<TOTFScript>();
        // Script and language tags are kept byte-swapped, unlike feature tags: "latn" is read as
        // 0x6C61746E and stored as 0x6E74616C. Keys used to search Scripts need the same form.
        Script->Tag = qbswap(R.U32());
        TOTFReader T = ReaderAt(R, ListStart + R.U16());
        const qsizetype ScriptStart = T.Pos();
        const quint16 DefaultOffset = T.U16();
        const qsizetype LangCount = T.Bounded(T.U16(), 6);
        SpendItems(LangCount);
        for (qsizetype k = 0; k < LangCount; ++k) {
            const quint32 Tag = qbswap(T.U32());
            Script->LangSystems.push_back(ReadLangSys(ReaderAt(T, ScriptStart + T.U16()), Tag));
        }
        // The default language system goes last because LangSysOf takes the last entry. After two
        // listed languages it gets index 2; without a default the last listed language is used.
        if (DefaultOffset != 0) {
            Script->LangSystems.push_back(ReadLangSys(ReaderAt(T, ScriptStart + DefaultOffset), 0));
            Script->DefaultLangSys = int(Script->LangSystems.size()) - 1;
        }
        // A tag listed twice keeps its first script.
        const quint32 Tag = Script->Tag;
        // Ownership passes only when the dictionary accepts the script; a refused duplicate is
        // freed by the unique_ptr.
        if (Scripts->AddObject(std::int32_t(Tag), Script.get()) >= 0)
            Script.release();
    }
}

TOTFLang TOTFGPOSTable::ReadLangSys(TOTFReader R, quint32 Tag)
{
    TOTFLang Lang;
    Lang.Tag = Tag;
    Lang.LookupOrder = R.U16();
    Lang.ReqFeatureIndex = R.U16();
    // ReadGlyphs serves for any list of 16-bit numbers, so these indices count against the budget
    // too.
    Lang.FeatureIndices = ReadGlyphs(R, R.U16());
    return Lang;
}

void TOTFGPOSTable::ReadFeatures(TOTFReader R)
{
    const qsizetype ListStart = R.Pos();
    const qsizetype Count = R.Bounded(R.U16(), 6);
    SpendItems(Count);
    Features.resize(std::size_t(Count));
    for (TFeatureTableHeader& Feature : Features) {
        Feature.Tag = R.U32();
        Feature.TagIndex = quint8(FeatureTagIndex(Feature.Tag));
        TOTFReader F = ReaderAt(R, ListStart + R.U16());
        Feature.FeatureParams = F.U16();
        Feature.LookupCount = F.U16();
        Feature.LookupIndices = ReadGlyphs(F, Feature.LookupCount);
    }
}

void TOTFGPOSTable::LoadLookups(TOTFReader R)
{
    const qsizetype ListStart = R.Pos();
    const std::vector<quint16> Offsets = ReadGlyphs(R, R.U16());
    // Every lookup is stored, even one whose type has no class, because features refer to lookups
    // by position in this list.
    for (quint16 Offset : Offsets) {
        auto Lookup = std::make_unique<TLookupTable>();
        TOTFReader L = ReaderAt(R, ListStart + Offset);
        const qsizetype LookupStart = L.Pos();
        Lookup->LookupType = L.U16();
        Lookup->LookupFlag = L.U16();
        Lookup->SubTableCount = L.U16();
        const std::vector<quint16> SubtableOffsets = ReadGlyphs(L, Lookup->SubTableCount);
        // The field follows the subtable offsets, so it can only be read once they have been.
        if (Lookup->LookupFlag & LookupFlagUseMarkFilteringSet)
            Lookup->MarkFilteringSet = L.U16();
        if (const TLookupSubtableClass Class = SubtableClass(Lookup->LookupType))
            for (quint16 SubtableOffset : SubtableOffsets) {
                std::unique_ptr<TLookupSubtable> Subtable = Class(*this);
                // Subtable offsets count from the start of the lookup, not from the list.
                Subtable->LoadFromStream(ReaderAt(L, LookupStart + SubtableOffset));
                Lookup->AddSubtable(std::move(Subtable));
            }
        Lookups.push_back(std::move(Lookup));
    }
}

// Indices come from the font and may lie outside the list, so callers must test for null.
TLookupTable* TOTFGPOSTable::Lookup(int Index) const
{
    return Index >= 0 && Index < LookupCount() ? Lookups[std::size_t(Index)].get() : nullptr;
}

const TOTFLang* TOTFGPOSTable::LangSysOf(quint32 CodePoint)
{
    const int Class = ScriptClassOf(CodePoint);
    // Neighbouring characters mostly share a script, so the dictionary is searched only when the
    // class changes. Scripts must not be null here.
    if (Class != FScriptClass) {
        FScriptClass = Class;
        Scripts->TryGetObject(std::int32_t(ScriptTagOf(Class)), FScript);
    }
    return FScript && !FScript->LangSystems.empty() ? &FScript->LangSystems.back() : nullptr;
}

bool TOTFGPOSTable::HasFeatureRow(int Row) const
{
    return std::any_of(Features.begin(), Features.end(),
                       [Row](const TFeatureTableHeader& Feature) { return Feature.TagIndex == Row; });
}

void TOTFGPOSTable::SpendItems(qint64 Items)
{
    // A negative count costs nothing, so it cannot give budget back.
    FItemsLeft -= std::max<qint64>(Items, 0);
    if (FItemsLeft < 0)
        throw EHtFontException(QStringLiteral("Layout table %1 is too large").arg(OTFTagName(Tag)));
}

std::vector<quint16> TOTFGPOSTable::ReadGlyphs(TOTFReader& R, qint64 Count)
{
    SpendItems(R.Bounded(Count, 2));
    return R.Words(Count);
}

void TOTFGPOSTable::StartWalk(std::size_t Count)
{
    // Bounds that no font in use comes near: a layout grows to 64 times its
    // glyphs, and a walk applies 4096 subtables per glyph. A short text
    // counts as 64 glyphs for the applies: a hostile font's loops then cost
    // milliseconds, not the tenth of a second of a thousand glyphs.
    constexpr std::size_t GrowthFactor = 64;
    constexpr std::size_t MinGlyphs = 1024;
    constexpr std::size_t MinApplyGlyphs = 64;
    constexpr std::size_t AppliesPerGlyph = 4096;
    // For 10 glyphs the limits are 1024 glyphs and 64 × 4096 = 262144 applies; for 100 glyphs they
    // are 6400 and 409600.
    Walk.MaxGlyphs = std::max(MinGlyphs, Count * GrowthFactor);
    Walk.AppliesLeft = qint64(std::max(MinApplyGlyphs, Count) * AppliesPerGlyph);
    Walk.Depth = 0;
    // Makes the first LangSysOf call search Scripts again instead of using a pointer from an
    // earlier walk.
    FScriptClass = -1;
    FScript = nullptr;
}

// Runs the subtables in order at one position and tells whether one of them changed the layout.
// With StopAtFirst the first change ends the run.
bool TOTFGPOSTable::ApplyLookup(const TLookupTable& Table, THtLayout& Layout, int Index, bool StopAtFirst)
{
    bool Changed = false;
    for (int s = 0; s < Table.SubtableCount() && !(StopAtFirst && Changed); ++s) {
        // Running out is no error: the remaining subtables are left out and the changes made so
        // far stay.
        if (--Walk.AppliesLeft < 0)
            break;
        // Apply stands left of the || so that it still runs after an earlier subtable has changed
        // something.
        Changed = Table.Subtable(s)->Apply(Layout, Index) || Changed;
    }
    return Changed;
}

// Without a wrapped subtable nothing applies and the result is false.
bool TExtSubTable::Apply(THtLayout& Layout, int Index)
{
    return Subtable && Subtable->Apply(Layout, Index);
}

void TExtSubTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Format = R.U16();
    ExtensionLookupType = R.U16();
    const quint32 Offset = R.U32();
    // An extension of an extension is not allowed and would read itself
    // again and again.
    constexpr quint16 ExtensionType = 7;
    const TLookupSubtableClass Class =
        ExtensionLookupType == ExtensionType ? nullptr : Owner.SubtableClass(ExtensionLookupType);
    if (!Class)
        return;
    Subtable = Class(Owner);
    // The 32-bit offset counts from the start of this extension subtable, which is why Start is
    // taken before the first read.
    Subtable->LoadFromStream(ReaderAt(R, Start + qsizetype(Offset)));
}

void TExtSubTable::RemapGlyphs(int TagIndex)
{
    if (Subtable)
        Subtable->RemapGlyphs(TagIndex);
}
