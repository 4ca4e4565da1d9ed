// The GPOS walk and its subtables.

#include "pressbench/fonts/gpos_table.h"

#include <algorithm>
#include <bit>

namespace {

// Bit n of a value format belongs to Values[n], so these three go with Values[0] to Values[2].
constexpr quint16 XPlacementBit = 0x0001;
constexpr quint16 YPlacementBit = 0x0002;
constexpr quint16 XAdvanceBit = 0x0004;

}  // namespace

// Maps a lookup type to the function that makes its subtable. Types without a case give nullptr,
// so a new subtable class has to be entered here.
TLookupSubtableClass TOTFGPOSTable::SubtableClass(quint16 LookupType) const
{
    switch (LookupType) {
    case 1: return &MakeLookupSubtable<TSingleAdjustmentTable>;
    case 2: return &MakeLookupSubtable<TDoubleAdjustmentTable>;
    case 4: return &MakeLookupSubtable<TMarktoBaseAdjustmentTable>;
    default: return nullptr;
    }
}

void TOTFGPOSTable::ApplyToLayout(THtLayout& Layout)
{
    if (!Scripts)
        return;
    // Comes before any lookup is applied, since it sets up the walk for the layout's starting
    // glyph count.
    StartWalk(Layout.Glyphs.size());
    for (std::size_t i = 0; i < Layout.Glyphs.size(); ++i) {
        const quint32 CodePoint = Layout.Glyphs[i].CodePoint;
        // A cheap way out before the language lookup. Code points from 0x10000 up do not take it
        // and go on to LangSysOf.
        if (CodePoint < 0x10000 && !InGlyphSet(Layout.Glyphs[i].GlyphId))
            continue;
        const TOTFLang* Lang = LangSysOf(CodePoint);
        if (!Lang)
            continue;
        // Every feature applies, enabled or not; the first subtable that
        // changes the glyph ends its turn.
        bool Done = false;
        for (std::size_t f = 0; f < Lang->FeatureIndices.size() && !Done; ++f) {
            const quint16 FeatureIndex = Lang->FeatureIndices[f];
            if (FeatureIndex >= Features.size())
                continue;
            for (quint16 LookupIndex : Features[FeatureIndex].LookupIndices) {
                const TLookupTable* Table = Lookup(LookupIndex);
                // Done has to stop both loops: the break leaves this feature's lookups, and the
                // outer condition stops the remaining features.
                Done = Table && ApplyLookup(*Table, Layout, int(i), true);
                if (Done)
                    break;
            }
        }
    }
}

void TKerningValueRecord::Read(TOTFReader& R, quint16 AValueFormat)
{
    ValueFormat = AValueFormat;
    // Each set bit has a word in the stream, so the upper eight are read too, though not stored;
    // skipping them would shift all that follows. Format 0x0005 reads two words, into Values[0]
    // and Values[2].
    for (int Bit = 0; Bit < 16; ++Bit)
        if (ValueFormat & (1 << Bit)) {
            const qint16 Value = R.I16();
            if (Bit < 8)
                Values[Bit] = Value;
        }
}

void TKerningValueRecord::ApplyTo(THtLayoutGlyph& Glyph, float Scale) const
{
    if (ValueFormat & XPlacementBit)
        Glyph.XOffset += Scale * float(Values[0]);
    if (ValueFormat & YPlacementBit)
        Glyph.YOffset += Scale * float(Values[1]);
    if (ValueFormat & XAdvanceBit)
        Glyph.Advance += Scale * float(Values[2]);
}

void TSingleAdjustmentTable::LoadFromStream(TOTFReader R)
{
    // Offsets in the table count from its first byte, so the position is kept before anything is
    // read.
    const qsizetype Start = R.Pos();
    Header.Format = R.U16();
    Header.CoverageOffset = R.U16();
    Header.ValueFormat = R.U16();
    qint64 Count = 1;
    if (Header.Format == 2)
        Count = R.U16();
    else if (Header.Format != 1)
        throw EHtFontException(QStringLiteral("Unknown single position adjustment format"));
    // Two bytes per set bit. A value format of 0 makes records of no size, which cannot be bounded
    // by the data, so Count is then taken as it is.
    const qsizetype RecordSize = 2 * std::popcount(Header.ValueFormat);
    Count = std::min<qint64>(Count, RecordSize ? R.Bounded(Count, RecordSize) : Count);
    // The count is charged to the owner before memory is allocated for it.
    Owner.SpendItems(Count);
    Values.resize(std::size_t(Count));
    for (TKerningValueRecord& Value : Values)
        Value.Read(R, Header.ValueFormat);
    if (Header.CoverageOffset != 0)
        Coverage.Load(ReaderAt(R, Start + Header.CoverageOffset), Owner, true);
}

bool TSingleAdjustmentTable::Apply(THtLayout& Layout, int Index)
{
    THtLayoutGlyph* Glyph = GlyphAt(Layout, Index);
    const int k = Glyph ? Coverage.IndexOf(Glyph->GlyphId) : -1;
    if (k < 0)
        return false;
    // Format 1 has one record for all covered glyphs, format 2 one per coverage index. The check
    // below covers an index with no record.
    const std::size_t Record = Header.Format == 1 ? 0 : std::size_t(k);
    if (Record >= Values.size())
        return false;
    Values[Record].ApplyTo(*Glyph, LayoutScale(Layout));
    // Counts as a change even when the record's values are all zero, so it ends the glyph's turn
    // in the walk.
    return true;
}

void TDoubleAdjustmentTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Header.Format = R.U16();
    Header.CoverageOffset = R.U16();
    Header.ValueFormat1 = R.U16();
    Header.ValueFormat2 = R.U16();
    if (Header.Format != 1)
        return;  // class pairs: class definitions and counts are not used
    // The second glyph's id plus both value records: with formats 0x0004 and 0 a pair takes 2 + 2
    // * 1 = 4 bytes.
    const qsizetype PairSize = 2 + 2 * (std::popcount(Header.ValueFormat1) + std::popcount(Header.ValueFormat2));
    for (const quint16 SetOffset : Owner.ReadGlyphs(R, R.U16())) {
        TOTFReader S = ReaderAt(R, Start + SetOffset);
        const qsizetype Count = S.Bounded(S.U16(), PairSize);
        Owner.SpendItems(Count);
        // A set is added for each offset, even one with no pairs, because Apply picks the set by
        // coverage index.
        auto& Pairs = PairSets.emplace_back(std::size_t(Count));
        for (TKerningPairValueRecord& Pair : Pairs) {
            Pair.SecondGlyph = S.U16();
            Pair.First.Read(S, Header.ValueFormat1);
            Pair.Second.Read(S, Header.ValueFormat2);
        }
    }
    Coverage.Load(ReaderAt(R, Start + Header.CoverageOffset), Owner, true);
}

bool TDoubleAdjustmentTable::Apply(THtLayout& Layout, int Index)
{
    THtLayoutGlyph* Glyph = GlyphAt(Layout, Index);
    // The last glyph has no successor and so starts no pair. The sum is made in 64 bits so that it
    // cannot overflow.
    THtLayoutGlyph* Next = GlyphAt(Layout, qint64(Index) + 1);
    const int k = Glyph && Next ? Coverage.IndexOf(Glyph->GlyphId) : -1;
    if (k < 0 || std::size_t(k) >= PairSets.size())
        return false;
    const auto& Pairs = PairSets[std::size_t(k)];
    // The binary search depends on the pairs being in ascending order of SecondGlyph, and it may
    // stop at a larger id, hence the comparison after it.
    const auto It =
        std::lower_bound(Pairs.begin(), Pairs.end(), Next->GlyphId,
                         [](const TKerningPairValueRecord& Pair, quint16 G) { return Pair.SecondGlyph < G; });
    if (It == Pairs.end() || It->SecondGlyph != Next->GlyphId)
        return false;
    const float Scale = LayoutScale(Layout);
    It->First.ApplyTo(*Glyph, Scale);
    // Next still gets its own turn as the first glyph of a pair, so in a run of three the middle
    // glyph can be adjusted twice.
    It->Second.ApplyTo(*Next, Scale);
    return true;
}

// Takes the reader by value, so the caller's position does not move. Apply uses X and Y; the
// fields of formats 2 and 3 are only stored.
void TGlyphAnchor::Read(TOTFReader R)
{
    Present = true;
    Format = R.U16();
    X = R.I16();
    Y = R.I16();
    if (Format == 2) {
        AnchorPoint = R.U16();
    } else if (Format == 3) {
        XDevice = R.U16();
        YDevice = R.U16();
    }
}

void TMarktoBaseAdjustmentTable::LoadFromStream(TOTFReader R)
{
    const qsizetype Start = R.Pos();
    Header.Format = R.U16();
    Header.MarkCoverageOffset = R.U16();
    Header.BaseCoverageOffset = R.U16();
    Header.MarkClassCount = R.U16();
    Header.MarkArrayOffset = R.U16();
    Header.BaseArrayOffset = R.U16();
    // The last argument is true for the coverage tested against the glyph at Index. Here that is
    // the base, since the mark is the glyph after it.
    MarkCoverage.Load(ReaderAt(R, Start + Header.MarkCoverageOffset), Owner, false);
    BaseCoverage.Load(ReaderAt(R, Start + Header.BaseCoverageOffset), Owner, true);

    TOTFReader M = ReaderAt(R, Start + Header.MarkArrayOffset);
    const qsizetype MarkStart = M.Pos();
    // Each mark record is 4 bytes, a class and an anchor offset. That offset counts from the start
    // of the mark array, not of the subtable.
    const qsizetype MarkCount = M.Bounded(M.U16(), 4);
    Owner.SpendItems(MarkCount);
    Marks.resize(std::size_t(MarkCount));
    for (TMarkRecord& Mark : Marks) {
        Mark.MarkClass = M.U16();
        if (const quint16 Offset = M.U16())
            Mark.Anchor.Read(ReaderAt(M, MarkStart + Offset));
    }

    TOTFReader B = ReaderAt(R, Start + Header.BaseArrayOffset);
    const qsizetype BaseStart = B.Pos();
    const quint16 BaseCount = B.U16();
    // The product needs 64 bits, as 65535 * 65535 does not fit in an int.
    const std::vector<quint16> Offsets = Owner.ReadGlyphs(B, qint64(BaseCount) * Header.MarkClassCount);
    const std::size_t Classes = Header.MarkClassCount;
    // Offsets lie base by base: with two classes, base 1 and class 1 is Offsets[3]. The division
    // drops an incomplete last row, and the test avoids dividing by zero classes.
    BaseAnchors.resize(Classes ? Offsets.size() / Classes : 0);
    for (std::size_t b = 0; b < BaseAnchors.size(); ++b) {
        BaseAnchors[b].resize(Classes);
        for (std::size_t c = 0; c < Classes; ++c)
            if (const quint16 Offset = Offsets[b * Classes + c])
                BaseAnchors[b][c].Read(ReaderAt(B, BaseStart + Offset));
    }
}

bool TMarktoBaseAdjustmentTable::Apply(THtLayout& Layout, int Index)
{
    // Only direct neighbours are joined: the base at Index and the mark right after it.
    THtLayoutGlyph* Base = GlyphAt(Layout, Index);
    THtLayoutGlyph* Mark = GlyphAt(Layout, qint64(Index) + 1);
    if (!Base || !Mark)
        return false;
    const int m = MarkCoverage.IndexOf(Mark->GlyphId);
    const int b = BaseCoverage.IndexOf(Base->GlyphId);
    if (m < 0 || b < 0 || std::size_t(m) >= Marks.size() || std::size_t(b) >= BaseAnchors.size())
        return false;
    const TMarkRecord& Record = Marks[std::size_t(m)];
    if (Record.MarkClass >= BaseAnchors[std::size_t(b)].size())
        return false;
    const TGlyphAnchor& A = Record.Anchor;
    const TGlyphAnchor& B = BaseAnchors[std::size_t(b)][Record.MarkClass];
    if (!A.Present || !B.Present)
        return false;
    // The mark's anchor lands on the base's: the mark is drawn after the
    // base's advance, and the layout's y runs downward.
    const float Scale = LayoutScale(Layout);
    // With anchors at 300 on the base and 50 on the mark, scale 0.01 and advance 6, the shift is
    // 2.5 - 6 = -3.5. Heights of 700 and 500 give -2, which is up. Advance is read as it stands,
    // including adjustments already made to the base.
    Mark->XOffset += Scale * float(B.X - A.X) - Base->Advance;
    Mark->YOffset += Scale * float(A.Y - B.Y);
    return true;
}
