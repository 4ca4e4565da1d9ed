// The GSUB walk over a layout, the feature masks and the ligature builder.

#include "pressbench/fonts/gsub_table.h"

#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/unicode_tables.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Rows in the feature tag table, the same numbers that Feature.TagIndex holds, so FeatureApplies
// can switch on them. LigaRow serves the ligature builder instead.
constexpr int FinaRow = FeatureRow("fina");
constexpr int InitRow = FeatureRow("init");
constexpr int ItalRow = FeatureRow("ital");
constexpr int LtraRow = FeatureRow("ltra");
constexpr int MediRow = FeatureRow("medi");
constexpr int RtlaRow = FeatureRow("rtla");
constexpr int LigaRow = FeatureRow("liga");
// Stops the build when a change to the tag table moves one of these rows.
static_assert(FinaRow == 30 && InitRow == 43 && ItalRow == 45 && LtraRow == 57 && MediRow == 61 && RtlaRow == 89
              && LigaRow == 53);

// Must stay the number that SubtableClass maps to TLigatureSubAdjustmentTable, since AddLigature
// looks for that class in lookups of this type.
constexpr quint16 LigatureLookupType = 4;

// The joining type of the nearest glyph from Index in steps of Step that is
// not transparent (T, or M for the Arabic marks); 0 at the end of the text.
quint8 NeighbourJoiningType(const THtLayout& Layout, int Index, int Step)
{
    // Starts one step away, so a glyph is never its own neighbour.
    for (int i = Index + Step; i >= 0 && std::size_t(i) < Layout.Glyphs.size(); i += Step) {
        const quint8 Type = JoiningTypeOf(Layout.Glyphs[std::size_t(i)].CodePoint);
        if (Type != 'T' && Type != 'M')
            return Type;
    }
    return 0;
}

// Whether the glyph joins the one before it and the one after it, by the
// joining types of Unicode: a right-joining letter never joins what
// follows, a left-joining one never what precedes.
struct TJoining
{
    bool Before;
    bool After;
};

// Both sides must agree to a join. After an R letter a D letter gets Before false, because R does
// not join what follows it. A C neighbour joins on either side, but a glyph of type C itself
// yields false for both.
TJoining JoiningAt(const THtLayout& Layout, int Index)
{
    const quint8 t = JoiningTypeOf(Layout.Glyphs[std::size_t(Index)].CodePoint);
    const quint8 Before = NeighbourJoiningType(Layout, Index, -1);
    const quint8 After = NeighbourJoiningType(Layout, Index, 1);
    return {(t == 'D' || t == 'R') && (Before == 'D' || Before == 'L' || Before == 'C'),
            (t == 'D' || t == 'L') && (After == 'D' || After == 'R' || After == 'C')};
}

// The number NN of a tag ssNN (1 to 20), 0 for other tags.
int StylisticSetOf(quint32 Tag)
{
    // A character below '0' gives a negative number and one above '9' more than 9; the test below
    // refuses both. "ss07" gives 7, while "ss00" and "ss21" give 0.
    const int Tens = int((Tag >> 8) & 0xFF) - '0';
    const int Ones = int(Tag & 0xFF) - '0';
    if ((Tag >> 16) != (quint32('s') << 8 | 's') || Tens < 0 || Tens > 9 || Ones < 0 || Ones > 9)
        return 0;
    const int Set = Tens * 10 + Ones;
    return Set >= 1 && Set <= 20 ? Set : 0;
}

// Sizes the mask array: the glyf table's count when the font has one, else the count from maxp.
// With neither, or without a font, 0 leaves the masks empty.
int FontGlyphCount(const TOTFFont* Font)
{
    if (!Font)
        return 0;
    if (Font->GlyfTable)
        return Font->GlyfTable->Count();
    return Font->MaxPTable ? Font->MaxPTable->numGlyphs : 0;
}

}  // namespace

// Maps a lookup type to the function that makes its subtable, for LoadLookups and for the type
// wrapped in an extension. Null means the type is not applied: the lookup then stays in the list
// without subtables.
TLookupSubtableClass TOTFGSUBTable::SubtableClass(quint16 LookupType) const
{
    switch (LookupType) {
    case 1: return &MakeLookupSubtable<TSingleSubLookupTable>;
    case 2: return &MakeLookupSubtable<TMultiSubLookupTable>;
    case 3: return &MakeLookupSubtable<TAlternateSubAdjustmentTable>;
    case 4: return &MakeLookupSubtable<TLigatureSubAdjustmentTable>;
    case 6: return &MakeLookupSubtable<TChainedSubTable>;
    case 7: return &MakeLookupSubtable<TExtSubTable>;
    default: return nullptr;
    }
}

void TOTFGSUBTable::BuildGlyphFeatureMasks()
{
    // Starts again from zero bits, so a rebuild keeps no rows of earlier features.
    GlyphFeatureMasks.assign(std::size_t(FontGlyphCount(Font)), TGlyphFeatureMask{});
    if (GlyphFeatureMasks.empty())
        return;
    // A lookup marks the same glyphs for a tag however often features list
    // it, and a hostile font may list one large lookup thousands of times.
    std::unordered_set<quint32> Done;
    // The key puts the lookup above the low 8 bits that hold the row: lookup 5 under row 53 gives
    // 5 × 256 + 53 = 1333. The same lookup under another tag is a new key and is marked for that
    // row too.
    for (const TFeatureTableHeader& Feature : Features)
        for (quint16 LookupIndex : Feature.LookupIndices)
            if (const TLookupTable* Table = Lookup(LookupIndex);
                Table && Done.insert(quint32(LookupIndex) << 8 | Feature.TagIndex).second)
                for (int s = 0; s < Table->SubtableCount(); ++s)
                    Table->Subtable(s)->RemapGlyphs(Feature.TagIndex);
}

// Walks the glyphs in order, takes the language system for each code point and runs the lookups of
// its features that apply. The size is read again at each step because a substitution can change
// the number of glyphs.
void TOTFGSUBTable::ApplyToLayout(THtLayout& Layout)
{
    if (GlyphFeatureMasks.empty())
        BuildGlyphFeatureMasks();
    // No scripts were read or added, and LangSysOf would dereference the null pointer.
    if (!Scripts)
        return;
    // Must come before LangSysOf and ApplyLookup, which use the script cache and the apply budget
    // set here.
    StartWalk(Layout.Glyphs.size());
    for (std::size_t i = 0; i < Layout.Glyphs.size(); ++i) {
        const quint32 CodePoint = Layout.Glyphs[i].CodePoint;
        const quint16 GlyphId = Layout.Glyphs[i].GlyphId;
        // Quick way out for glyphs that no marked coverage holds. Code points from 0x10000 up go
        // on without this test.
        if (CodePoint < 0x10000 && !InGlyphSet(GlyphId))
            continue;
        const TOTFLang* Lang = LangSysOf(CodePoint);
        if (!Lang)
            continue;
        // Glyph and mask are taken before any substitution at i, so all features here are chosen
        // by the original glyph, while the lookups see the layout as already changed.
        const TGlyphFeatureMask* Mask = FeatureMaskOf(GlyphId);
        TFeatureSet Met{};
        for (quint16 FeatureIndex : Lang->FeatureIndices) {
            if (FeatureIndex >= Features.size())
                continue;
            const TFeatureTableHeader& Feature = Features[FeatureIndex];
            // The first feature of a row decides for this glyph, even when it turns out not to
            // apply.
            if (FeatureSetHas(Met, Feature.TagIndex))
                continue;
            FeatureSetInclude(Met, Feature.TagIndex);
            if (!FeatureApplies(Feature, Layout, int(i), Mask))
                continue;
            for (quint16 LookupIndex : Feature.LookupIndices)
                if (const TLookupTable* Table = Lookup(LookupIndex))
                    ApplyLookup(*Table, Layout, int(i), false);
        }
    }
}

bool TOTFGSUBTable::FeatureApplies(const TFeatureTableHeader& Feature, const THtLayout& Layout, int Index,
                                   const TGlyphFeatureMask* Mask) const
{
    // Stylistic sets are settled before the mask and Layout.Features are looked at. Set 3 tests
    // bit 2, the value 4.
    if (const int Set = StylisticSetOf(Feature.Tag))
        return Layout.StylisticSets & (1u << (Set - 1));
    const int Row = Feature.TagIndex;
    if (!FeatureSetHas(Layout.Features, Row) || !Mask || !FeatureSetHas(*Mask, Row))
        return false;
    const bool RightToLeft = Layout.Options & LayoutRightToLeft;
    switch (Row) {
    // In a run of three D letters the first joins only after (init), the second on both sides
    // (medi) and the last only before (fina). A lone letter gets none of the three forms.
    case FinaRow: {
        const TJoining J = JoiningAt(Layout, Index);
        return J.Before && !J.After;
    }
    case InitRow: {
        const TJoining J = JoiningAt(Layout, Index);
        return !J.Before && J.After;
    }
    case MediRow: {
        const TJoining J = JoiningAt(Layout, Index);
        return J.Before && J.After;
    }
    case ItalRow: return Layout.FallbackKey & LayoutItalicKey;
    case LtraRow: return !RightToLeft;
    case RtlaRow: return RightToLeft;
    default: return true;
    }
}

void TOTFGSUBTable::AddLigature(quint32 ScriptTag, std::span<const quint16> Glyphs, quint16 LigGlyph,
                                int ComponentCount)
{
    // front() below needs at least one glyph.
    if (Glyphs.empty())
        return;
    if (!Scripts)
        Scripts = std::make_unique<THtIdObjectDictionary<TOTFScript>>(16, true);
    TOTFScript* Script = nullptr;
    if (!Scripts->TryGetObject(std::int32_t(ScriptTag), Script)) {
        auto Created = std::make_unique<TOTFScript>();
        Created->Tag = ScriptTag;
        Script = Created.get();
        Scripts->AddObject(std::int32_t(ScriptTag), Created.release());
    }
    // LangSysOf also picks the last language system, so the ligature lands where the walk will
    // look for it.
    if (Script->LangSystems.empty()) {
        Script->LangSystems.push_back({PackScriptTag("dflt"), 0, 0, {}});
        Script->DefaultLangSys = 0;
    }
    TLookupTable& Lookup = LigatureLookup(LigaFeature(Script->LangSystems.back()));
    const quint16 First = Glyphs.front();
    // Reuses the subtable that already covers the first glyph, so ligatures with the same start
    // share one set.
    TLigatureSubAdjustmentTable* Subtable = nullptr;
    for (int s = 0; s < Lookup.SubtableCount() && !Subtable; ++s) {
        auto* Candidate = dynamic_cast<TLigatureSubAdjustmentTable*>(Lookup.Subtable(s));
        if (Candidate && Candidate->Coverage.IndexOf(First) >= 0)
            Subtable = Candidate;
    }
    if (!Subtable) {
        auto Created = std::make_unique<TLigatureSubAdjustmentTable>(*this);
        Created->Header.Format = 1;
        Created->Coverage.Format = 1;
        Created->Coverage.AddGlyph(First);
        Created->LigatureSets.resize(1);
        Subtable = Created.get();
        Lookup.AddSubtable(std::move(Created));
    }
    // Coverage index k and ligature set k belong together, so the sets must reach at least to k.
    const std::size_t k = std::size_t(Subtable->Coverage.IndexOf(First));
    if (Subtable->LigatureSets.size() <= k)
        Subtable->LigatureSets.resize(k + 1);
    // Keeps the copy inside Glyphs: with {10, 20, 30} a count of 5 becomes 2 and stores {20, 30},
    // a count of 1 stores {20}.
    const std::size_t Components = std::size_t(std::clamp<qsizetype>(ComponentCount, 0, Glyphs.size() - 1));
    Subtable->LigatureSets[k].push_back({LigGlyph, {Glyphs.begin() + 1, Glyphs.begin() + 1 + Components}});
    // Without the mark ApplyToLayout would pass over this glyph for code points below 0x10000.
    MarkGlyph(First);
}

TFeatureTableHeader& TOTFGSUBTable::LigaFeature(TOTFLang& Lang)
{
    for (quint16 FeatureIndex : Lang.FeatureIndices)
        if (FeatureIndex < Features.size() && Features[FeatureIndex].TagIndex == LigaRow)
            return Features[FeatureIndex];
    // The reference returned is into Features and holds only until that list grows again;
    // LigatureLookup adds to Lookups alone.
    TFeatureTableHeader& Feature = Features.emplace_back();
    Feature.Tag = OTFTag("liga");
    Feature.TagIndex = LigaRow;
    Lang.FeatureIndices.push_back(quint16(Features.size() - 1));
    return Feature;
}

TLookupTable& TOTFGSUBTable::LigatureLookup(TFeatureTableHeader& Feature)
{
    for (quint16 LookupIndex : Feature.LookupIndices)
        if (TLookupTable* Table = Lookup(LookupIndex); Table && Table->LookupType == LigatureLookupType)
            return *Table;
    // The table lives on the heap, so the reference returned outlasts growth of Lookups.
    auto& Table = Lookups.emplace_back(std::make_unique<TLookupTable>());
    Table->LookupType = LigatureLookupType;
    Feature.LookupIndices.push_back(quint16(Lookups.size() - 1));
    Feature.LookupCount = quint16(Feature.LookupIndices.size());
    return *Table;
}
