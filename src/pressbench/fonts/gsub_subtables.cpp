// Reading and applying the GSUB subtables of lookup types 1 to 4 and 6.

#include "pressbench/fonts/gsub_table.h"

#include <algorithm>

namespace {

// Nested lookups of chained rules stop at this depth.
constexpr int MaxNestingDepth = 8;

// Count offsets at R's position, each from Start to a glyph array (a count,
// then the ids).
std::vector<std::vector<quint16>> ReadGlyphSets(TOTFGPOSTable& Owner, TOTFReader& R, qsizetype Start, quint16 Count)
{
    // The result keeps the order of the offsets, because callers index the sets by coverage index.
    const std::vector<quint16> Offsets = Owner.ReadGlyphs(R, Count);
    std::vector<std::vector<quint16>> Sets;
    Sets.reserve(Offsets.size());
    for (quint16 Offset : Offsets) {
        TOTFReader S = ReaderAt(R, Start + Offset);
        Sets.push_back(Owner.ReadGlyphs(S, S.U16()));
    }
    return Sets;
}

// Glyph ids at First, First + 1, ... equal Glyphs (all inside the layout).
bool GlyphsMatch(const THtLayout& Layout, std::size_t First, const std::vector<quint16>& Glyphs)
{
    // Does no range check of its own, so the caller must have made sure that First + Glyphs.size()
    // is within the layout. An empty list matches.
    for (std::size_t j = 0; j < Glyphs.size(); ++j)
        if (Layout.Glyphs[First + j].GlyphId != Glyphs[j])
            return false;
    return true;
}

}  // namespace

void TSingleSubLookupTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Format = R.U16();
    const quint16 CoverageOffset = R.U16();
    // Any format other than 1 is read as a list of substitutes, one per coverage index.
    if (Format == 1)
        DeltaGlyphID = R.U16();
    else
        Substitutes = Owner.ReadGlyphs(R, R.U16());
    Coverage.Load(ReaderAt(R, Start + CoverageOffset), Owner, true);
}

bool TSingleSubLookupTable::Apply(THtLayout& Layout, int Index)
{
    THtLayoutGlyph* Glyph = GlyphAt(Layout, Index);
    const int k = Glyph ? Coverage.IndexOf(Glyph->GlyphId) : -1;
    if (k < 0)
        return false;
    if (Format == 1) {
        // The sum wraps at 65536, which is how a negative delta works: 10 with a delta of 65533
        // gives 7.
        Glyph->GlyphId = quint16(Glyph->GlyphId + DeltaGlyphID);
        return true;
    }
    // The coverage may list more glyphs than there are substitutes; those stay as they are.
    if (std::size_t(k) >= Substitutes.size())
        return false;
    Glyph->GlyphId = Substitutes[std::size_t(k)];
    return true;
}

void TMultiSubLookupTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Format = R.U16();
    const quint16 CoverageOffset = R.U16();
    const quint16 Count = R.U16();
    Sequences = ReadGlyphSets(Owner, R, Start, Count);
    Coverage.Load(ReaderAt(R, Start + CoverageOffset), Owner, true);
}

bool TMultiSubLookupTable::Apply(THtLayout& Layout, int Index)
{
    THtLayoutGlyph* Glyph = GlyphAt(Layout, Index);
    const int k = Glyph ? Coverage.IndexOf(Glyph->GlyphId) : -1;
    if (k < 0 || std::size_t(k) >= Sequences.size())
        return false;
    const std::vector<quint16>& Sequence = Sequences[std::size_t(k)];
    // An empty sequence would delete the glyph; a long one may not grow the
    // layout past the walk's bound.
    if (Sequence.empty() || Layout.Glyphs.size() + Sequence.size() - 1 > Owner.Walk.MaxGlyphs)
        return false;
    // Taken before the insertion, which may move the vector's storage and leave Glyph dangling.
    // The new glyphs inherit all fields but the id from this copy.
    THtLayoutGlyph Copy = *Glyph;
    Glyph->GlyphId = Sequence[0];
    std::vector<THtLayoutGlyph> Inserted(Sequence.size() - 1, Copy);
    for (std::size_t j = 1; j < Sequence.size(); ++j)
        Inserted[j - 1].GlyphId = Sequence[j];
    // Replacing one glyph by a sequence of three puts two after Index, so a layout of five grows
    // to seven and later indices shift by two.
    Layout.Glyphs.insert(Layout.Glyphs.begin() + Index + 1, Inserted.begin(), Inserted.end());
    return true;
}

void TAlternateSubAdjustmentTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Header.Format = R.U16();
    Header.CoverageOffset = R.U16();
    Header.SetCount = R.U16();
    AlternateSets = ReadGlyphSets(Owner, R, Start, Header.SetCount);
    Coverage.Load(ReaderAt(R, Start + Header.CoverageOffset), Owner, true);
}

bool TAlternateSubAdjustmentTable::Apply(THtLayout& Layout, int Index)
{
    THtLayoutGlyph* Glyph = GlyphAt(Layout, Index);
    const int k = Glyph ? Coverage.IndexOf(Glyph->GlyphId) : -1;
    if (k < 0 || std::size_t(k) >= AlternateSets.size() || AlternateSets[std::size_t(k)].empty())
        return false;
    // There is no way to choose among the alternates here; the first is taken.
    Glyph->GlyphId = AlternateSets[std::size_t(k)].front();
    return true;
}

void TLigatureSubAdjustmentTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Header.Format = R.U16();
    Header.CoverageOffset = R.U16();
    Header.SetCount = R.U16();
    for (const quint16 SetOffset : Owner.ReadGlyphs(R, Header.SetCount)) {
        TOTFReader S = ReaderAt(R, Start + SetOffset);
        // Ligature offsets count from the start of their set, while set offsets count from the
        // start of the subtable.
        const qsizetype SetStart = S.Pos();
        // Set stays valid through the inner loop because LigatureSets grows only in the outer one.
        TLigatureSet& Set = LigatureSets.emplace_back();
        for (const quint16 LigatureOffset : Owner.ReadGlyphs(S, S.U16())) {
            TOTFReader L = ReaderAt(S, SetStart + LigatureOffset);
            TLigature& Ligature = Set.emplace_back();
            Ligature.LigGlyph = L.U16();
            const quint16 Count = L.U16();
            // The stored count includes the first glyph, which the coverage has matched already. A
            // count of 0 would give -1, so it is raised to 0.
            Ligature.Components = Owner.ReadGlyphs(L, std::max<qint64>(Count - 1, 0));
        }
    }
    Coverage.Load(ReaderAt(R, Start + Header.CoverageOffset), Owner, true);
}

bool TLigatureSubAdjustmentTable::Apply(THtLayout& Layout, int Index)
{
    THtLayoutGlyph* Glyph = GlyphAt(Layout, Index);
    const int k = Glyph ? Coverage.IndexOf(Glyph->GlyphId) : -1;
    if (k < 0 || std::size_t(k) >= LigatureSets.size())
        return false;
    const std::size_t First = std::size_t(Index) + 1;
    // The first match in the font's order wins, so a longer ligature takes effect only if it comes
    // before a shorter one with the same beginning.
    for (const TLigature& Ligature : LigatureSets[std::size_t(k)]) {
        if (First + Ligature.Components.size() > Layout.Glyphs.size()
            || !GlyphsMatch(Layout, First, Ligature.Components))
            continue;
        // For f f i at index 0, First is 1 and two components match: the first f becomes the
        // ligature and the glyphs at 1 and 2 are erased. Glyph lies before the erased range, so it
        // is still valid here.
        Glyph->GlyphId = Ligature.LigGlyph;
        const auto From = Layout.Glyphs.begin() + qsizetype(First);
        Layout.Glyphs.erase(From, From + qsizetype(Ligature.Components.size()));
        return true;
    }
    return false;
}

void TChainedSubTable::LoadFromStream(TOTFReader R)
{
    // A copy from before the format word is read. The format loaders read that word again and need
    // the subtable's start as the base of their offsets. Formats other than 1 and 3 load nothing
    // and do not apply.
    TOTFReader Body = R;
    Format = R.U16();
    if (Format == 1)
        LoadFormat1(Body);
    else if (Format == 3)
        LoadFormat3(Body);
}

std::vector<TSequenceLookupRecord> TChainedSubTable::ReadLookupRecords(TOTFReader& R)
{
    // Each record is two words, read as one flat array and then paired up. If an odd number of
    // words comes back, the last one is dropped.
    const std::vector<quint16> Words = Owner.ReadGlyphs(R, 2 * qint64(R.U16()));
    std::vector<TSequenceLookupRecord> Records(Words.size() / 2);
    for (std::size_t j = 0; j < Records.size(); ++j)
        Records[j] = {Words[2 * j], Words[2 * j + 1]};
    return Records;
}

void TChainedSubTable::LoadFormat1(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Format1.Format = R.U16();
    const quint16 CoverageOffset = R.U16();
    for (const quint16 SetOffset : Owner.ReadGlyphs(R, R.U16())) {
        TOTFReader S = ReaderAt(R, Start + SetOffset);
        const qsizetype SetStart = S.Pos();
        auto& Rules = Format1.RuleSets.emplace_back();
        for (const quint16 RuleOffset : Owner.ReadGlyphs(S, S.U16())) {
            TOTFReader Q = ReaderAt(S, SetStart + RuleOffset);
            TChainedSeqRule& Rule = Rules.emplace_back();
            // The four arrays follow one another with their own counts, so each can be found only
            // by reading the ones before it, in this order.
            Rule.Backtrack = Owner.ReadGlyphs(Q, Q.U16());
            // The count includes the glyph matched by the coverage, so Input starts with the
            // second glyph. A count of 0 is treated like 1.
            Rule.Input = Owner.ReadGlyphs(Q, std::max<qint64>(Q.U16() - 1, 0));
            Rule.Lookahead = Owner.ReadGlyphs(Q, Q.U16());
            Rule.LookupRecords = ReadLookupRecords(Q);
        }
    }
    Format1.Coverage.Load(ReaderAt(R, Start + CoverageOffset), Owner, true);
}

void TChainedSubTable::LoadFormat3(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Format3.Format = R.U16();
    // Backtrack, input and lookahead is the order in the stream, and the lookup records come right
    // after the third list. Only the first input coverage is loaded with true, being the one
    // tested against the glyph at Index.
    for (auto* Coverages : {&Format3.Backtrack, &Format3.Input, &Format3.Lookahead}) {
        const std::vector<quint16> Offsets = Owner.ReadGlyphs(R, R.U16());
        Coverages->resize(Offsets.size());
        for (std::size_t j = 0; j < Offsets.size(); ++j)
            (*Coverages)[j].Load(ReaderAt(R, Start + Offsets[j]), Owner, Coverages == &Format3.Input && j == 0);
    }
    Format3.LookupRecords = ReadLookupRecords(R);
}

// Touches just the coverage for the glyph at Index, the same one the loaders pass true for. An
// empty input list has no front to remap.
void TChainedSubTable::RemapGlyphs(int TagIndex)
{
    if (Format == 1)
        RemapCoverage(Format1.Coverage, TagIndex);
    else if (Format == 3 && !Format3.Input.empty())
        RemapCoverage(Format3.Input.front(), TagIndex);
}

bool TChainedSubTable::Apply(THtLayout& Layout, int Index)
{
    // The one check of Index for both formats, which then use it on Layout.Glyphs directly.
    if (!GlyphAt(Layout, Index))
        return false;
    if (Format == 1)
        return ApplyFormat1(Layout, Index);
    return Format == 3 && ApplyFormat3(Layout, Index);
}

bool TChainedSubTable::ApplyFormat1(THtLayout& Layout, int Index)
{
    const int k = Format1.Coverage.IndexOf(Layout.Glyphs[std::size_t(Index)].GlyphId);
    if (k < 0 || std::size_t(k) >= Format1.RuleSets.size())
        return false;
    const std::size_t i = std::size_t(Index);
    for (const TChainedSeqRule& Rule : Format1.RuleSets[std::size_t(k)]) {
        const std::size_t B = Rule.Backtrack.size();
        // Input leaves out the first glyph, so N is the full input length and the lookahead starts
        // at i + N.
        const std::size_t N = Rule.Input.size() + 1;
        // With i = 2, N = 2 and one lookahead glyph the last index used is 4, so the layout needs
        // five glyphs. This has to come before GlyphsMatch, which does not check the range.
        if (i < B || i + N - 1 + Rule.Lookahead.size() >= Layout.Glyphs.size())
            continue;
        if (!GlyphsMatch(Layout, i + 1, Rule.Input) || !GlyphsMatch(Layout, i + N, Rule.Lookahead))
            continue;
        bool BacktrackMatches = true;
        // Backtrack runs away from the input: entry 0 is compared with the glyph at i - 1, entry 1
        // with the one at i - 2.
        for (std::size_t j = 0; j < B && BacktrackMatches; ++j)
            BacktrackMatches = Layout.Glyphs[i - 1 - j].GlyphId == Rule.Backtrack[j];
        if (!BacktrackMatches)
            continue;
        ApplyLookupRecords(Rule.LookupRecords, Layout, Index);
        // The first matching rule settles the matter, whether or not its lookups changed anything.
        return true;
    }
    return false;
}

bool TChainedSubTable::ApplyFormat3(THtLayout& Layout, int Index)
{
    const std::size_t i = std::size_t(Index);
    const std::size_t B = Format3.Backtrack.size();
    const std::size_t N = Format3.Input.size();
    // Makes sure that all indices used below exist, from i - B up to the last lookahead glyph.
    if (i < B || i + N + Format3.Lookahead.size() > Layout.Glyphs.size())
        return false;
    const auto Covered = [&Layout](const TCoverageTable& Coverage, std::size_t At) {
        return Coverage.IndexOf(Layout.Glyphs[At].GlyphId) >= 0;
    };
    // Unlike format 1, Input includes the glyph at Index, so its coverages start at i and not at i
    // + 1.
    for (std::size_t j = 0; j < N; ++j)
        if (!Covered(Format3.Input[j], i + j))
            return false;
    for (std::size_t j = 0; j < B; ++j)
        if (!Covered(Format3.Backtrack[j], i - 1 - j))
            return false;
    for (std::size_t j = 0; j < Format3.Lookahead.size(); ++j)
        if (!Covered(Format3.Lookahead[j], i + N + j))
            return false;
    ApplyLookupRecords(Format3.LookupRecords, Layout, Index);
    return true;
}

void TChainedSubTable::ApplyLookupRecords(const std::vector<TSequenceLookupRecord>& Records, THtLayout& Layout,
                                          int Index)
{
    TOTFGPOSTable::TWalkLimits& Walk = Owner.Walk;
    // Without this, a lookup whose records lead back to itself could recurse without end. At the
    // limit the records are skipped, yet the calling rule still counts as applied.
    if (Walk.Depth >= MaxNestingDepth)
        return;
    ++Walk.Depth;
    for (const TSequenceLookupRecord& Record : Records) {
        // Records run in order on the layout as the earlier ones left it. If one merges or adds
        // glyphs, the position of the next refers to the changed sequence. A missing lookup is
        // skipped.
        if (const TLookupTable* Lookup = Owner.Lookup(Record.LookupListIndex))
            Owner.ApplyLookup(*Lookup, Layout, Index + Record.SequenceIndex, false);
    }
    // Pairs with the increment above, so sibling lookups start at the same depth.
    --Walk.Depth;
}
