#pragma once
// The object model of the OpenType layout tables GSUB and GPOS: scripts
// with their language systems, features, lookups and lookup subtables,
// coverage tables, the glyph set and the per-glyph feature masks, and the
// feature-tag table that numbers features. The subtables of each lookup type
// live in gsub_table and gpos_table.
//
// The tables come from documents: every offset and count is read through
// TOTFReader over the table's bytes (zero past their end), arrays are sized
// from what the bytes hold, and the items one table may decode are capped
// by a multiple of its size, so that offsets shared many times over cannot
// make a small table allocate without bound. Tables are written back from
// the bytes they were read from.

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/fonts/otf_tables.h"
#include "pressbench/fonts/text_layout.h"

#include <array>
#include <bitset>
#include <memory>
#include <vector>

inline constexpr int FeatureTagCount = 120;

// The feature-tag table; the row number is a feature's TagIndex.
inline constexpr char FeatureTagNames[FeatureTagCount][5] = {
    "aalt", "abvf", "abvm", "abvs", "afrc", "akhn", "blwf", "blwm", "blws", "calt", "case", "ccmp", "cfar", "chws",
    "cjct", "clig", "cpct", "cpsp", "cswh", "curs", "c2pc", "c2sc", "dist", "dlig", "dnom", "dtls", "expt", "falt",
    "fin2", "fin3", "fina", "flac", "frac", "fwid", "half", "haln", "halt", "hist", "hkna", "hlig", "hngl", "hojo",
    "hwid", "init", "isol", "ital", "jalt", "jp78", "jp83", "jp90", "jp04", "kern", "lfbd", "liga", "ljmo", "lnum",
    "locl", "ltra", "ltrm", "mark", "med2", "medi", "mgrk", "mkmk", "mset", "nalt", "nlck", "nukt", "numr", "onum",
    "opbd", "ordn", "ornm", "palt", "pcap", "pkna", "pnum", "pref", "pres", "pstf", "psts", "pwid", "qwid", "rand",
    "rclt", "rkrf", "rlig", "rphf", "rtbd", "rtla", "rtlm", "ruby", "rvrn", "salt", "sinf", "size", "smpl", "ssty",
    "subs", "sups", "swsh", "titl", "tjmo", "tnam", "tnum", "trad", "twid", "unic", "valt", "vatu", "vchw", "vert",
    "vhal", "vjmo", "vkna", "vkrn", "vpal", "vrt2", "zero", "othe"};

// The row of a tag of the table at compile time (the last row when absent).
constexpr int FeatureRow(const char* Name)
{
    for (int Row = 0; Row < FeatureTagCount; ++Row) {
        const char* Tag = FeatureTagNames[Row];
        if (Tag[0] == Name[0] && Tag[1] == Name[1] && Tag[2] == Name[2] && Tag[3] == Name[3])
            return Row;
    }
    return FeatureTagCount - 1;
}

inline constexpr int OtherFeatureRow = FeatureTagCount - 1;

struct TFeatureDictionaryRec
{
    quint32 Tag;  // first letter in the top byte
    int Row;
};

// The row of a feature tag (first letter in the top byte); OtherFeatureRow
// for tags the table does not hold (smcp, ssNN, cvNN, ...). The dictionary
// behind it is built once, on first use, under FontDataLock.
int FeatureTagIndex(quint32 Tag);
// Frees the dictionary (font shut-down); the next call builds it again.
void ReleaseFeatureDictionary();

class TOTFGPOSTable;

// A reader over Base's bytes at Position (offsets from font data may point
// past the bytes, which then read as zeros).
inline TOTFReader ReaderAt(const TOTFReader& Base, qsizetype Position)
{
    TOTFReader R = Base;
    R.Seek(Position);
    return R;
}
// The glyph at Index, or null when Index is outside the layout (positions
// from font data can be).
inline THtLayoutGlyph* GlyphAt(THtLayout& Layout, qint64 Index)
{
    return Index >= 0 && std::size_t(Index) < Layout.Glyphs.size() ? &Layout.Glyphs[std::size_t(Index)] : nullptr;
}

// Glyph ids of a coverage table, ascending as the font stores them.
struct TCoverageTable
{
    // Reads the coverage at R's position. A position past the data reads as
    // an empty coverage; a format other than 1 or 2 raises "Incorrect
    // coverate format N". With MarkGlyphs every glyph enters Owner.GlyphSet.
    void Load(TOTFReader R, TOTFGPOSTable& Owner, bool MarkGlyphs);
    // Binary search; -1 when absent.
    int IndexOf(quint16 Glyph) const;
    // Inserts the glyph in order unless present.
    void AddGlyph(quint16 Glyph);

    quint16 Format = 0;
    std::vector<quint16> Glyphs;
};

struct TOTFLang
{
    quint32 Tag = 0;  // packed like ScriptTags; 0 for the default language system
    quint16 LookupOrder = 0;
    quint16 ReqFeatureIndex = 0;
    std::vector<quint16> FeatureIndices;
};

struct TOTFScript
{
    quint32 Tag = 0;  // packed like ScriptTags
    int DefaultLangSys = -1;
    std::vector<TOTFLang> LangSystems;  // the default one last
};

struct TFeatureTableHeader
{
    quint16 FeatureParams = 0;
    quint16 LookupCount = 0;
    quint32 Tag = 0;  // first letter in the top byte
    quint8 TagIndex = OtherFeatureRow;
    std::vector<quint16> LookupIndices;
};

// One subtable of a lookup; Owner is the table that holds it.
class TLookupSubtable
{
public:
    explicit TLookupSubtable(TOTFGPOSTable& AOwner) : Owner(AOwner) {}
    virtual ~TLookupSubtable() = default;
    TLookupSubtable(const TLookupSubtable&) = delete;
    TLookupSubtable& operator=(const TLookupSubtable&) = delete;

    // True when the subtable changed the glyph at Index.
    virtual bool Apply(THtLayout& /*Layout*/, int /*Index*/) { return false; }
    // R stands at the subtable's first byte; offsets count from there.
    virtual void LoadFromStream(TOTFReader R) = 0;
    // Sets the feature row's bit in Owner.GlyphFeatureMasks for every glyph
    // of the main coverage.
    virtual void RemapGlyphs(int /*TagIndex*/) {}

    TOTFGPOSTable& Owner;

protected:
    void RemapCoverage(const TCoverageTable& Coverage, int TagIndex) const;
};

using TLookupSubtableClass = std::unique_ptr<TLookupSubtable> (*)(TOTFGPOSTable& Owner);

// The class function of a subtable class T.
template <class T>
std::unique_ptr<TLookupSubtable> MakeLookupSubtable(TOTFGPOSTable& Owner)
{
    return std::make_unique<T>(Owner);
}

struct TLookupTableHeader
{
    quint16 LookupType = 0;
    quint16 LookupFlag = 0;  // read, without effect on shaping
    quint16 SubTableCount = 0;
};

class TLookupTable : public TLookupTableHeader
{
public:
    int SubtableCount() const { return int(FSubtables.size()); }
    // No range check: callers stay below SubtableCount.
    TLookupSubtable* Subtable(int Index) const { return FSubtables[std::size_t(Index)].get(); }
    void AddSubtable(std::unique_ptr<TLookupSubtable> Subtable) { FSubtables.push_back(std::move(Subtable)); }

    quint16 MarkFilteringSet = 0;

private:
    std::vector<std::unique_ptr<TLookupSubtable>> FSubtables;
};

// A 128-bit set of feature rows per glyph.
using TGlyphFeatureMask = std::array<quint8, 16>;

// GPOS, and the base of GSUB. The raw bytes stay in Data and are what is
// written back.
class TOTFGPOSTable : public TOTFUnknownTable
{
public:
    explicit TOTFGPOSTable(TOTFFont* AFont, quint32 ATag = OTFTag("GPOS"));
    ~TOTFGPOSTable() override;

    // The raw bytes, then (unless the font keeps its layout tables raw) the
    // header, scripts, features and lookups.
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // R stands at the lookup list.
    virtual void LoadLookups(TOTFReader R);
    // The subtable class of a lookup type, or null.
    virtual TLookupSubtableClass SubtableClass(quint16 LookupType) const;
    // Positions the glyphs of the layout (gpos_table.cpp).
    virtual void ApplyToLayout(THtLayout& Layout);

    int LookupCount() const { return int(Lookups.size()); }
    // Null for an index beyond the lookup list.
    TLookupTable* Lookup(int Index) const;
    // The last language system (the default one when there is one) of the
    // script of the code point's class; null when the table has no such
    // script or the script no language system.
    const TOTFLang* LangSysOf(quint32 CodePoint);
    // True when a feature of the table has the row.
    bool HasFeatureRow(int Row) const;

    // Counts Items decoded items against the table's budget; raises when
    // the table decodes far more than its bytes hold.
    void SpendItems(qint64 Items);
    // Count glyph ids at R's position (cut to the data), spent on the budget.
    std::vector<quint16> ReadGlyphs(TOTFReader& R, qint64 Count);
    // Marks the glyph of a coverage in GlyphSet.
    void MarkGlyph(quint16 Glyph) { GlyphSet.set(Glyph); }
    bool InGlyphSet(quint16 Glyph) const { return GlyphSet.test(Glyph); }
    // The feature mask of a glyph; null at or beyond the font's glyph count.
    const TGlyphFeatureMask* FeatureMaskOf(quint16 Glyph) const
    {
        return Glyph < GlyphFeatureMasks.size() ? &GlyphFeatureMasks[Glyph] : nullptr;
    }

    // Null when the table has no scripts (not parsed, or a major version
    // other than 1).
    std::unique_ptr<THtIdObjectDictionary<TOTFScript>> Scripts;
    std::vector<TFeatureTableHeader> Features;
    std::vector<std::unique_ptr<TLookupTable>> Lookups;
    std::bitset<0x10000> GlyphSet;
    std::vector<TGlyphFeatureMask> GlyphFeatureMasks;

    // Limits of one walk over a layout, set by ApplyToLayout: how far the
    // glyph array may grow, how many subtable applications are left and how
    // deep nested lookups nest now.
    struct TWalkLimits
    {
        std::size_t MaxGlyphs = 0;
        qint64 AppliesLeft = 0;
        int Depth = 0;
    } Walk;

    // Applies the lookup's subtables at Index in order, each counted against
    // the walk's budget (none once it is spent); with StopAtFirst the first
    // that changes the glyph ends the lookup. True when one changed it.
    bool ApplyLookup(const TLookupTable& Table, THtLayout& Layout, int Index, bool StopAtFirst);

protected:
    // Sets the limits for a walk over a layout of Count glyphs.
    void StartWalk(std::size_t Count);

private:
    void ReadTable();
    void ReadScripts(TOTFReader R);
    void ReadFeatures(TOTFReader R);
    TOTFLang ReadLangSys(TOTFReader R, quint32 Tag);

    // Items any table may decode; one read from bytes gets more per byte.
    static constexpr qint64 MinItems = 1 << 20;
    qint64 FItemsLeft = MinItems;
    // The script chosen for the previous glyph, reused while the class stays.
    int FScriptClass = -1;
    TOTFScript* FScript = nullptr;
};

// GSUB type 7: a subtable of another lookup type at a 32-bit offset; the
// calls pass on to it.
class TExtSubTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;
    void RemapGlyphs(int TagIndex) override;

    quint16 Format = 0;
    quint16 ExtensionLookupType = 0;
    std::unique_ptr<TLookupSubtable> Subtable;
};
