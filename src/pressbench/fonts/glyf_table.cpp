/*
 * Cuts the glyf table into glyphs at the loca offsets and writes them back with new offsets.
 * Loading depends on order: loca takes its form from head and its count from maxp, and glyf needs
 * loca. When saving, the glyf writer fills the loca arrays, so loca must be written after it. For
 * a subset, Prepare follows component references from the used glyphs and empties the rest; ids
 * stay in place because composites name their components by index.
 */
#include "pressbench/fonts/glyf_table.h"

#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"

#include <algorithm>

namespace {

constexpr qsizetype GlyphHeaderSize = 10;
constexpr qint64 ShortLocaLimit = 65000;

constexpr quint16 ArgsAreWords = 0x0001;
constexpr quint16 ArgsAreXYValues = 0x0002;
constexpr quint16 HaveScale = 0x0008;
constexpr quint16 MoreComponents = 0x0020;
constexpr quint16 HaveXYScale = 0x0040;
constexpr quint16 HaveTwoByTwo = 0x0080;

// Calls Visit(glyph id) for each component record of a composite glyph's
// data while a record's first 6 bytes lie inside the data; with
// StopAtLast it also stops after the record without MORE_COMPONENTS.
template <class F>
void ForEachComponent(const QByteArray& Data, bool StopAtLast, F&& Visit)
{
    TOTFReader R(Data);
    while (R.Left() >= 6) {
        const quint16 Flags = R.U16();
        Visit(R.U16());
        // The two arguments are words or bytes, and an optional transform of one, two or four
        // 16-bit values follows. With flags 0x0029 (words, scale, more) the record takes 4 + 4 + 2
        // = 10 bytes, and the next one starts there.
        R.Skip((Flags & ArgsAreWords) ? 4 : 2);
        if (Flags & HaveScale)
            R.Skip(2);
        else if (Flags & HaveXYScale)
            R.Skip(4);
        else if (Flags & HaveTwoByTwo)
            R.Skip(8);
        if (StopAtLast && !(Flags & MoreComponents))
            return;
    }
}

}  // namespace

void TOTFLocaTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    TOTFReader R(D);
    IsShort = !(Font && Font->HeadTable && Font->HeadTable->indexToLocFormat != 0);
    // One entry more than there are glyphs, because the end of a glyph is the start of the next.
    // Without maxp the count is 1, which delimits no glyph.
    const qint64 Count = qint64(Font && Font->MaxPTable ? Font->MaxPTable->numGlyphs : 0) + 1;
    if (IsShort) {
        ShortOffsets = R.Words(Count);
        return;
    }
    LongOffsets.resize(std::size_t(R.Bounded(Count, 4)));
    for (quint32& Offset : LongOffsets)
        Offset = R.U32();
}

void TOTFLocaTable::SaveToStream(QIODevice& S)
{
    if (IsShort) {
        WriteBEWords(S, ShortOffsets);
        return;
    }
    for (quint32 Offset : LongOffsets)
        WriteBELong(S, Offset);
}

quint32 TOTFLocaTable::GlyphOffset(std::size_t Index) const
{
    const std::size_t Count = EntryCount();
    if (Count == 0)
        return 0;
    Index = std::min(Index, Count - 1);
    // Short entries hold half the byte offset, so an entry of 100 answers 200.
    return IsShort ? 2 * quint32(ShortOffsets[Index]) : LongOffsets[Index];
}

void TOTFGlyphTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    const TOTFLocaTable* Loca = Font ? Font->LocaTable : nullptr;
    const std::size_t NumGlyphs = Font && Font->MaxPTable ? Font->MaxPTable->numGlyphs : 0;
    const std::size_t Entries = Loca ? Loca->EntryCount() : 0;
    // Entries delimit one glyph fewer than their number: 5 glyphs in maxp but 4 loca entries give
    // 3 glyphs. Without a loca the list is empty, so the loop below never reaches the null
    // pointer.
    Glyphs.assign(std::min(NumGlyphs, Entries > 0 ? Entries - 1 : 0), TOTFGlyph());
    // Overlapping loca intervals must not let a small table allocate
    // without bound.
    qint64 Budget = 2 * qint64(D.size()) + GlyphHeaderSize * qint64(Glyphs.size());
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        TOTFGlyph& G = Glyphs[i];
        const qint64 Start = Loca->GlyphOffset(i);
        const qint64 End = Loca->GlyphOffset(i + 1);
        if (Start == End) {
            G.Empty = true;
            continue;
        }
        TOTFReader R(D, qsizetype(Start));
        R.Get(G.numberOfContours), R.Get(G.xMin), R.Get(G.yMin), R.Get(G.xMax), R.Get(G.yMax);
        // An interval that runs backwards or is shorter than the header gives a glyph without
        // Data, not a negative length.
        G.Data = R.Bytes(std::max<qint64>(0, End - Start - GlyphHeaderSize));
        Budget -= GlyphHeaderSize + G.Data.size();
        if (Budget < 0)
            throw EHtFontException(QStringLiteral("Incorrect glyph offsets"));
    }
}

void TOTFGlyphTable::SaveToStream(QIODevice& S)
{
    const qint64 Start = S.pos();
    const bool IsShort = Font && Font->HeadTable ? Font->HeadTable->indexToLocFormat == 0 : ShortLocaFits();
    std::vector<quint32> Offsets(Glyphs.size() + 1);
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        const TOTFGlyph& G = Glyphs[i];
        // Recorded before the skip below, so a glyph left out gets the same offset as its
        // successor. The loader reads such an equal pair as an empty glyph.
        Offsets[i] = quint32(S.pos() - Start);
        if (G.Empty || (Font && !Font->GlyphIncluded(quint32(i))))
            continue;
        TOTFWriter W;
        W.Put(G.numberOfContours), W.Put(G.xMin), W.Put(G.yMin), W.Put(G.xMax), W.Put(G.yMax);
        S.write(W.Data);
        S.write(G.Data);
        // Padding is counted from the table's start, which keeps every offset a multiple of 4;
        // halving it for the short form then loses nothing.
        PadToLong(S, Start);
    }
    Offsets.back() = quint32(S.pos() - Start);
    TOTFLocaTable* Loca = Font ? Font->LocaTable : nullptr;
    if (!Loca)
        return;
    Loca->IsShort = IsShort;
    Loca->ShortOffsets.clear();
    Loca->LongOffsets.clear();
    if (!IsShort) {
        Loca->LongOffsets = std::move(Offsets);
        return;
    }
    Loca->ShortOffsets.reserve(Offsets.size());
    for (quint32 Offset : Offsets)
        Loca->ShortOffsets.push_back(quint16(Offset / 2));
}

void TOTFGlyphTable::Prepare()
{
    // Must run before the loop, which would otherwise empty components that only a used composite
    // refers to.
    KeepComponents();
    for (TOTFGlyph& G : Glyphs)
        if (!G.Used) {
            // An emptied glyph has the all-zero box of an empty one.
            G = TOTFGlyph();
            G.Empty = true;
        }
}

bool TOTFGlyphTable::ShortLocaFits() const
{
    qint64 Sum = 0;
    for (const TOTFGlyph& G : Glyphs) {
        if (G.Empty)
            continue;
        Sum += G.Data.size() + GlyphHeaderSize;
        if (Sum > ShortLocaLimit)
            break;
    }
    // Padding is not in the sum, but it adds at most 3 bytes to a glyph of at least 10. Below
    // 65000 the padded size thus stays under 84500, well within the 2 * 65535 = 131070 that short
    // offsets reach.
    return Sum < ShortLocaLimit;
}

void TOTFGlyphTable::KeepComponents()
{
    // Every composite reached from a used glyph is walked once, whatever its
    // id, so nested components are kept and cycles end.
    std::vector<bool> Visited(Glyphs.size(), false);
    std::vector<std::size_t> Pending;
    for (std::size_t i = 0; i < Glyphs.size(); ++i)
        if (Glyphs[i].Used && Glyphs[i].IsComposite()) {
            // Marked when pushed, not when popped, so a glyph enters Pending at most once. A
            // composite that names itself is found visited and the loop ends.
            Visited[i] = true;
            Pending.push_back(i);
        }
    while (!Pending.empty()) {
        const std::size_t Index = Pending.back();
        Pending.pop_back();
        // Stops at the last record because instruction bytes can follow it, and they would be
        // taken for component ids.
        ForEachComponent(Glyphs[Index].Data, true, [&](quint16 Component) {
            // An id past the glyph list comes from the file and is ignored, as it would index
            // outside both vectors.
            if (Component >= Glyphs.size())
                return;
            Glyphs[Component].Used = true;
            if (!Visited[Component] && Glyphs[Component].IsComposite()) {
                Visited[Component] = true;
                Pending.push_back(Component);
            }
        });
    }
}

std::vector<quint16> CompositeGlyphComponents(const TOTFGlyph& Glyph)
{
    std::vector<quint16> Components;
    ForEachComponent(Glyph.Data, false, [&Components](quint16 Component) { Components.push_back(Component); });
    return Components;
}

void AddCompositeComponent(TOTFGlyph& Glyph, quint16 GlyphId, qint16 XOffset, qint16 YOffset, bool LastComponent)
{
    Glyph.numberOfContours = -1;
    TOTFWriter W;
    // Gives 0x0023 for a component with others to follow and 0x0003 for the last one. Records are
    // appended in call order, so only the final call may pass LastComponent; KeepComponents does
    // not look beyond that record.
    W.Put(quint16(ArgsAreWords | ArgsAreXYValues | (LastComponent ? 0 : MoreComponents)));
    W.Put(GlyphId), W.Put(XOffset), W.Put(YOffset);
    Glyph.Data.append(W.Data);
}
