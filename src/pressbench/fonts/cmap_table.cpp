/*
 * Reads, edits, queries and writes a font's character map: a directory of platform and encoding
 * records that point to subtables, each mapping character codes to glyphs in its own layout.
 * Loading reads the directory, picks a subtable class by the format word at each new offset and
 * lets that object decode itself. Saving goes the other way and fills in the directory last, once
 * the offsets are known. Glyph 0 stands for "not mapped" throughout, so lookups return 0 instead
 * of failing. Ranges are appended as they come, while the searches in formats 4 and 12 need
 * ascending end codes, so sorting must come between out-of-order additions and lookups. The table
 * owns its subtables and caches plain pointers to preferred ones, which are refreshed whenever the
 * list changes.
 */
#include "pressbench/fonts/cmap_table.h"

#include "pressbench/canvas/cmap.h"

#include <bit>
#include <unordered_set>

namespace {

// Seven 16-bit fields come before the end codes: format, length, language, doubled segment count
// and the three search values.
constexpr qint64 Format4HeaderSize = 14;

// Formats 12 and 13 share a class that tells them apart by its Format member, so the caller must
// set Format before the object is used or saved.
std::unique_ptr<TCMAPFormatTable> NewSubtable(quint16 Format)
{
    switch (Format) {
    case 0: return std::make_unique<TCMAPFormat0Table>();
    case 4: return std::make_unique<TCMAPFormat4Table>();
    case 6: return std::make_unique<TCMAPFormat6Table>();
    case 8: return std::make_unique<TCMAPFormat8Table>();
    case 10: return std::make_unique<TCMAPFormat10Table>();
    case 12:
    case 13: return std::make_unique<TCMAPFormat12Table>();
    case 14: return std::make_unique<TCMAPFormat14Table>();
    default: return std::make_unique<TCMAPFormatUnknownTable>(Format);
    }
}

void WriteGroups(QIODevice& S, const std::vector<TCMAPSequentialMapGroup>& Groups)
{
    WriteBELong(S, quint32(Groups.size()));
    for (const TCMAPSequentialMapGroup& G : Groups) {
        WriteBELong(S, G.StartCharCode);
        WriteBELong(S, G.EndCharCode);
        WriteBELong(S, G.StartGlyphID);
    }
}

std::vector<TCMAPSequentialMapGroup> ReadGroups(TOTFReader& R)
{
    // A group takes 12 bytes, three 32-bit values; that size goes to Bounded with the count read
    // from the data, before the vector is sized.
    std::vector<TCMAPSequentialMapGroup> Groups(std::size_t(R.Bounded(R.U32(), 12)));
    for (TCMAPSequentialMapGroup& G : Groups) {
        G.StartCharCode = R.U32();
        G.EndCharCode = R.U32();
        G.StartGlyphID = R.U32();
    }
    return Groups;
}

}  // namespace

// Format 0

void TCMAPFormat0Table::LoadFromStream(TOTFReader& R)
{
    R.U16();
    const quint16 Length = R.U16();
    Language = R.U16();
    // The header takes 6 of the Length bytes. A full table has 262, giving 256 glyphs; a Length of
    // 100 gives 94 and one below 6 gives none. Anything longer is cut to 256, and entries not read
    // keep the value they had.
    const int Count = Length < 263 ? std::max(int(Length) - 6, 0) : 256;
    for (int i = 0; i < Count; ++i)
        GlyphIds[std::size_t(i)] = R.U8();
}

void TCMAPFormat0Table::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, 0);
    WriteBEWord(S, 262);
    WriteBEWord(S, Language);
    S.write(reinterpret_cast<const char*>(GlyphIds.data()), qint64(GlyphIds.size()));
}

quint32 TCMAPFormat0Table::CharToGlyph(quint32 Code) const
{
    return Code < GlyphIds.size() ? GlyphIds[Code] : 0;
}

quint32 TCMAPFormat0Table::GlyphToChar(quint32 Glyph) const
{
    // The lowest code wins when several share the glyph. The result 0 can mean either code 0 or no
    // match, and since entries are bytes, a glyph above 255 is not found.
    const auto It = std::find(GlyphIds.begin(), GlyphIds.end(), Glyph);
    return It == GlyphIds.end() ? 0 : quint32(It - GlyphIds.begin());
}

void TCMAPFormat0Table::AddRange(quint32 First, quint32 Last, quint32 Glyph)
{
    // Codes past 255 have no slot and are dropped: a range 250 to 300 starting at glyph 10 fills
    // 250 to 255 with 10 to 15.
    for (quint32 Code = First; Code <= std::min<quint32>(Last, 255); ++Code)
        GlyphIds[Code] = quint8(Glyph + (Code - First));
}

// Format 4

void TCMAPFormat4Table::LoadFromStream(TOTFReader& R)
{
    // Kept so that the size of glyphIdArray can be worked out below: it has no count of its own
    // and is what remains of Length after the four segment arrays.
    const qsizetype Start = R.Pos();
    R.U16();
    const quint16 Length = R.U16();
    Language = R.U16();
    const qint64 SegCount = R.U16() / 2;
    R.Skip(6);  // searchRange, entrySelector, rangeShift: recomputed on writing
    const std::vector<quint16> EndCodes = R.Words(SegCount);
    R.Skip(2);
    const std::vector<quint16> StartCodes = R.Words(SegCount);
    const std::vector<quint16> Deltas = R.Words(SegCount);
    const std::vector<quint16> RangeOffsets = R.Words(SegCount);
    GlyphIdArray = R.Words((qint64(Length) - (R.Pos() - Start)) / 2);
    // A segment exists only when the data holds all four of its values.
    const std::size_t Count = std::min({EndCodes.size(), StartCodes.size(), Deltas.size(), RangeOffsets.size()});
    Segments.resize(Count);
    for (std::size_t i = 0; i < Count; ++i) {
        TCMAPFormat4Segment& Segment = Segments[i];
        Segment.EndCode = EndCodes[i];
        Segment.StartCode = StartCodes[i];
        Segment.IdDelta = qint16(Deltas[i]);
        Segment.IdRangeOffset = RangeOffsets[i];
        // The file's offset counts bytes from the segment's own slot, and SegCount - i slots lie
        // between there and glyphIdArray. Subtracting them gives an index into the array: with 3
        // segments, segment 1 and offset 4, 4 / 2 - (3 - 1) = 0, the first entry. Unlike the raw
        // offset, this index stays right when the number of segments changes. It can be negative,
        // which RangeGlyph checks.
        Segment.GlyphBase = RangeOffsets[i] / 2 - (SegCount - qint64(i));
    }
}

void TCMAPFormat4Table::SaveToStream(QIODevice& S)
{
    // Merge compares only codes and deltas, so it must not run on segments that read from
    // glyphIdArray. Where all of them are plain delta segments, sorting first puts ranges appended
    // by AddRange in order and brings neighbours together for merging.
    if (std::none_of(Segments.begin(), Segments.end(), [](const auto& Seg) { return Seg.IdRangeOffset != 0; })) {
        Sort();
        Merge();
    }
    const qint64 SegCount = qint64(Segments.size());
    // The header stores twice the segment count in 16 bits, and 0x7FFF doubled is 65534, the
    // largest even value that fits.
    if (SegCount > 0x7FFF)
        throw EHtFontException(QStringLiteral("Character map too large for format 4"));
    // The search fields derive from the largest power of two not above the segment count. Five
    // segments give Power 4, EntrySelector 2, SearchRange 8 and a range shift of 10 - 8 = 2. With
    // no segments Power is 0, and the test below keeps EntrySelector from becoming -1.
    const quint16 Power = quint16(std::bit_floor(quint16(SegCount)));
    const quint16 EntrySelector = quint16(Power ? std::bit_width(Power) - 1 : 0);
    const quint16 SearchRange = quint16(2 * Power);
    // The extra 2 bytes are the zero word between end and start codes; each segment adds four
    // 16-bit values.
    const qint64 Length = Format4HeaderSize + 2 + 8 * SegCount + 2 * qint64(GlyphIdArray.size());
    WriteBEWord(S, 4);
    // A glyphIdArray too long for the 16-bit field: readers take the data to
    // the table's end, as with the fonts that come that way.
    WriteBEWord(S, quint16(std::min<qint64>(Length, 0xFFFF)));
    WriteBEWord(S, Language);
    WriteBEWord(S, quint16(2 * SegCount));
    WriteBEWord(S, SearchRange);
    WriteBEWord(S, EntrySelector);
    WriteBEWord(S, quint16(2 * SegCount - SearchRange));
    TOTFWriter W;
    for (const TCMAPFormat4Segment& Seg : Segments)
        W.Put(Seg.EndCode);
    W.Put(quint16(0));
    for (const TCMAPFormat4Segment& Seg : Segments)
        W.Put(Seg.StartCode);
    for (const TCMAPFormat4Segment& Seg : Segments)
        W.Put(Seg.IdDelta);
    for (qint64 i = 0; i < SegCount; ++i) {
        // Reverses the GlyphBase calculation of loading, with the current segment count. The lower
        // bound of 1 matters because an offset of 0 would turn the segment into a delta segment
        // for readers.
        const TCMAPFormat4Segment& Seg = Segments[std::size_t(i)];
        // The offset is relative to the segment's own slot.
        W.Put(Seg.IdRangeOffset ? quint16(std::clamp<qint64>(2 * (Seg.GlyphBase + SegCount - i), 1, 0xFFFF))
                                : quint16(0));
    }
    S.write(W.Data);
    WriteBEWords(S, GlyphIdArray);
}

quint32 TCMAPFormat4Table::LastCode() const
{
    // The last segment is taken to be the closing one at 0xFFFF, so the highest real code ends the
    // segment before it. Fewer than two segments give 0.
    return Segments.size() < 2 ? 0 : Segments[Segments.size() - 2].EndCode;
}

// Copies a format 6 or format 0 subtable code by code, passing each code through Map when there is
// one; other sources add only the closing segment. Mapped codes may arrive out of order, so
// CharToGlyph can be relied on only after sorting, which SaveToStream does. The closing glyph
// 0x10000 yields delta 1, and 0xFFFF + 1 wraps to 0 in 16 bits.
void TCMAPFormat4Table::Import(const TCMAPFormatTable& Source, THtCMap* Map)
{
    const auto AddCode = [&](quint32 Code, quint32 Glyph) {
        const quint32 Mapped = Map ? Map->Decode(Code) : Code;
        AddRange(Mapped, Mapped, Glyph);
    };
    if (const auto* F6 = dynamic_cast<const TCMAPFormat6Table*>(&Source)) {
        for (std::size_t i = 0; i < F6->GlyphIdArray.size(); ++i)
            AddCode(F6->FirstCode + quint32(i), F6->GlyphIdArray[i]);
    } else if (const auto* F0 = dynamic_cast<const TCMAPFormat0Table*>(&Source)) {
        for (quint32 Code = 0; Code < F0->GlyphIds.size(); ++Code)
            if (F0->GlyphIds[Code] != 0)
                AddCode(Code, F0->GlyphIds[Code]);
    }
    // The closing segment maps 0xFFFF to glyph 0.
    AddRange(0xFFFF, 0xFFFF, 0x10000);
}

// Shifts the mapping up by one glyph through the deltas alone. This also covers segments with a
// range offset, because RangeGlyph adds the delta to their nonzero entries; glyphIdArray itself
// stays unchanged.
void TCMAPFormat4Table::OffsetGlyphs()
{
    for (TCMAPFormat4Segment& Seg : Segments)
        Seg.IdDelta = qint16(Seg.IdDelta + 1);
}

quint32 TCMAPFormat4Table::RangeGlyph(const TCMAPFormat4Segment& Segment, quint32 CodeOffset) const
{
    // CodeOffset is the distance from the segment's start code. An index outside the array gives
    // glyph 0, and a stored 0 means unmapped, so the delta must not be added to it.
    const qint64 Index = Segment.GlyphBase + qint64(CodeOffset);
    if (Index < 0 || Index >= qint64(GlyphIdArray.size()))
        return 0;
    const quint16 Glyph = GlyphIdArray[std::size_t(Index)];
    return Glyph == 0 ? 0 : quint16(Glyph + Segment.IdDelta);
}

quint32 TCMAPFormat4Table::CharToGlyph(quint32 Code) const
{
    // Finds the first segment whose end code reaches Code, which needs segments in ascending order
    // without overlap. The bounds are signed so that an empty list starts with Hi at -1 and skips
    // the loop. Delta sums wrap at 16 bits: code 65 with delta -29 gives glyph 36.
    qint64 Lo = 0;
    qint64 Hi = qint64(Segments.size()) - 1;
    while (Lo <= Hi) {
        const qint64 Mid = (Lo + Hi) / 2;
        const TCMAPFormat4Segment& Seg = Segments[std::size_t(Mid)];
        if (Seg.EndCode < Code)
            Lo = Mid + 1;
        else if (Seg.StartCode <= Code)
            return Seg.IdRangeOffset == 0 ? quint16(Code + quint32(Seg.IdDelta))
                                          : RangeGlyph(Seg, Code - Seg.StartCode);
        else
            Hi = Mid - 1;
    }
    return 0;
}

quint32 TCMAPFormat4Table::GlyphToChar(quint32 Glyph) const
{
    // Delta segments are tried first since each is solved by one subtraction: glyph 36 with delta
    // -29 gives code 65, which counts only if it lies in the segment. Segments using glyphIdArray
    // have to be scanned entry by entry.
    for (const TCMAPFormat4Segment& Seg : Segments) {
        const quint16 Code = quint16(Glyph - quint32(Seg.IdDelta));
        if (Seg.IdRangeOffset == 0 && Seg.StartCode <= Code && Code <= Seg.EndCode)
            return Code;
    }
    const qint64 ArraySize = qint64(GlyphIdArray.size());
    for (const TCMAPFormat4Segment& Seg : Segments) {
        if (Seg.IdRangeOffset == 0 || Seg.EndCode < Seg.StartCode)
            continue;
        // Only the codes whose entry lies inside glyphIdArray can answer.
        const qint64 First = std::max<qint64>(0, -Seg.GlyphBase);
        // With GlyphBase -2, five array entries and a segment of ten codes, the offsets tried run
        // from 2 to min(9, 6) = 6.
        const qint64 Last = std::min<qint64>(Seg.EndCode - Seg.StartCode, ArraySize - 1 - Seg.GlyphBase);
        for (qint64 Offset = First; Offset <= Last; ++Offset)
            if (RangeGlyph(Seg, quint32(Offset)) == Glyph)
                return quint32(Seg.StartCode + Offset);
    }
    return 0;
}

void TCMAPFormat4Table::AddRange(quint32 First, quint32 Last, quint32 Glyph)
{
    // Codes beyond 16 bits do not exist in this format.
    if (First > 0xFFFF)
        return;
    Last = std::min<quint32>(Last, 0xFFFF);
    // A range starting past the last segment's end is appended without a scan, which keeps
    // ascending additions cheap. Otherwise an exact match gets the new delta, a smaller range
    // inside a segment is ignored, and segments that overlap in part are removed whole before the
    // new one is added.
    if (!Segments.empty() && Segments.back().EndCode >= First) {
        for (TCMAPFormat4Segment& Seg : Segments)
            if (Seg.StartCode <= First && Last <= Seg.EndCode) {
                if (Seg.StartCode == First && Seg.EndCode == Last)
                    Seg.IdDelta = qint16(Glyph - First);
                return;
            }
        std::erase_if(Segments, [&](const auto& Seg) { return Seg.StartCode <= Last && Seg.EndCode >= First; });
    }
    // The delta is kept modulo 65536, so it may be negative; the zero range offset marks a plain
    // delta segment.
    Segments.push_back({quint16(Last), quint16(First), qint16(Glyph - First), 0, 0});
}

void TCMAPFormat4Table::Sort()
{
    // A stable sort leaves segments with equal end codes in the order they were added, and Merge
    // then keeps the earlier of two with the same range.
    std::stable_sort(Segments.begin(), Segments.end(),
                     [](const auto& A, const auto& B) { return A.EndCode < B.EndCode; });
}

// Expects sorted segments. Repeats of a range are dropped, and a segment starting right after its
// predecessor with the same delta extends it: 10 to 12 and 13 to 20, both with delta 5, become 10
// to 20.
void TCMAPFormat4Table::Merge()
{
    std::vector<TCMAPFormat4Segment> Merged;
    for (const TCMAPFormat4Segment& Seg : Segments) {
        if (!Merged.empty()) {
            TCMAPFormat4Segment& Prev = Merged.back();
            if (Prev.StartCode == Seg.StartCode && Prev.EndCode == Seg.EndCode)
                continue;
            if (quint32(Prev.EndCode) + 1 == Seg.StartCode && Prev.IdDelta == Seg.IdDelta) {
                Prev.EndCode = Seg.EndCode;
                continue;
            }
        }
        Merged.push_back(Seg);
    }
    Segments = std::move(Merged);
}

// Format 6

void TCMAPFormat6Table::LoadFromStream(TOTFReader& R)
{
    R.Skip(4);  // format, length
    Language = R.U16();
    FirstCode = R.U16();
    GlyphIdArray = R.Words(R.U16());
}

void TCMAPFormat6Table::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, 6);
    // The 10 bytes are five 16-bit fields, the last being the entry count that WriteCountedBEWords
    // puts before the glyphs.
    WriteBEWord(S, quint16(10 + 2 * GlyphIdArray.size()));
    WriteBEWord(S, Language);
    WriteBEWord(S, FirstCode);
    WriteCountedBEWords(S, GlyphIdArray);
}

quint32 TCMAPFormat6Table::LastCode() const
{
    // Worked out in signed 64 bits because an empty array with FirstCode 0 gives -1, which becomes
    // 0. A first code of 32 with 95 entries gives 126.
    return quint32(std::max<qint64>(0, qint64(FirstCode) + qint64(GlyphIdArray.size()) - 1));
}

quint32 TCMAPFormat6Table::CharToGlyph(quint32 Code) const
{
    // The lower bound is tested first, since the unsigned subtraction would wrap for a smaller
    // code.
    return Code >= FirstCode && Code - FirstCode < GlyphIdArray.size() ? GlyphIdArray[Code - FirstCode] : 0;
}

// Format 8

void TCMAPFormat8Table::LoadFromStream(TOTFReader& R)
{
    R.Skip(8);  // format, reserved, length
    Language = R.U32();
    // One bit for each 16-bit value, 65536 / 8 = 8192 bytes, kept as raw data.
    Is32 = R.Bytes(8192);
    Groups = ReadGroups(R);
}

void TCMAPFormat8Table::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, 8);
    WriteBEWord(S, 0);
    WriteBELong(S, quint32(16 + 8192 + 12 * Groups.size()));
    WriteBELong(S, Language);
    // Padded or cut to exactly 8192 bytes, so the groups start where the layout puts them and the
    // length written above holds.
    S.write(Is32.leftJustified(8192, '\0', true));
    WriteGroups(S, Groups);
}

// Format 10

void TCMAPFormat10Table::LoadFromStream(TOTFReader& R)
{
    R.Skip(4);  // format, reserved
    Length = R.U32();
    Language = R.U32();
    StartCharCode = R.U32();
    Glyphs = R.Words(R.U32());
}

void TCMAPFormat10Table::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, 10);
    WriteBEWord(S, 0);
    // Written as stored, not recomputed from Glyphs, so code that changes the glyph list must set
    // Length as well.
    WriteBELong(S, Length);
    WriteBELong(S, Language);
    WriteBELong(S, StartCharCode);
    WriteBELong(S, quint32(Glyphs.size()));
    WriteBEWords(S, Glyphs);
}

quint32 TCMAPFormat10Table::CharToGlyph(quint32 Code) const
{
    return Code >= StartCharCode && Code - StartCharCode < Glyphs.size() ? Glyphs[Code - StartCharCode] : 0;
}

// Formats 12 and 13

void TCMAPFormat12Table::LoadFromStream(TOTFReader& R)
{
    R.Skip(8);  // format, reserved, length
    Language = R.U32();
    Groups = ReadGroups(R);
    // Takes the last group to hold the highest code, which is true when the groups are in
    // ascending order. AddRange uses the value to skip its scan.
    HighestCode = Groups.empty() ? 0 : Groups.back().EndCharCode;
}

void TCMAPFormat12Table::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, Format);
    WriteBEWord(S, 0);
    WriteBELong(S, quint32(16 + 12 * Groups.size()));
    WriteBELong(S, Language);
    WriteGroups(S, Groups);
}

quint32 TCMAPFormat12Table::CharToGlyph(quint32 Code) const
{
    // The binary search needs groups sorted by end code. Unlike format 4, saving does not sort, so
    // Sort must be called after ranges were added out of order.
    const auto It = std::lower_bound(Groups.begin(), Groups.end(), Code,
                                     [](const auto& G, quint32 C) { return G.EndCharCode < C; });
    if (It == Groups.end() || It->StartCharCode > Code)
        return 0;
    // Format 13 maps every code of a group to the same glyph.
    if (Format == 13)
        return quint16(It->StartGlyphID);
    // For a group from 0x10000 with first glyph 500, code 0x10003 gives 503.
    return quint16(Code - It->StartCharCode + It->StartGlyphID);
}

quint32 TCMAPFormat12Table::GlyphToChar(quint32 Glyph) const
{
    for (const TCMAPSequentialMapGroup& G : Groups) {
        // Computed in 64 bits so that a large start glyph plus a long range cannot wrap. A format
        // 13 group has a single glyph, so only its first code is ever returned.
        const quint64 LastGlyph =
            Format == 13 ? G.StartGlyphID : quint64(G.StartGlyphID) + (quint64(G.EndCharCode) - G.StartCharCode);
        if (G.StartGlyphID <= Glyph && Glyph <= LastGlyph)
            return G.StartCharCode + (Glyph - G.StartGlyphID);
    }
    return 0;
}

void TCMAPFormat12Table::AddRange(quint32 First, quint32 Last, quint32 Glyph)
{
    // A range starting above HighestCode cannot lie inside a known group, so the scan is skipped.
    // A range wholly inside one is ignored and the existing mapping stays; any other is appended
    // without joining it to its neighbours.
    if (HighestCode >= First && std::any_of(Groups.begin(), Groups.end(), [&](const auto& G) {
            return G.StartCharCode <= First && Last <= G.EndCharCode;
        }))
        return;
    Groups.push_back({First, Last, Glyph});
    HighestCode = std::max(HighestCode, Last);
}

void TCMAPFormat12Table::Sort()
{
    std::stable_sort(Groups.begin(), Groups.end(),
                     [](const auto& A, const auto& B) { return A.EndCharCode < B.EndCharCode; });
}

// Format 14

void TCMAPFormat14Table::LoadFromStream(TOTFReader& R)
{
    R.U16();
    const quint32 Length = R.U32();
    const qsizetype Count = R.Bounded(R.U32(), 11);
    VarSelectorRecords.resize(std::size_t(Count));
    for (QByteArray& Record : VarSelectorRecords)
        Record = R.Bytes(11);
    // What follows the 10-byte header and the 11-byte records is kept undecoded: a Length of 60
    // with 2 records leaves 28 bytes. Offsets inside the records count from the subtable's start,
    // so they hold on saving only while the number of records stays the same.
    Rest = R.Bytes(qint64(Length) - 10 - 11 * qint64(Count));
}

void TCMAPFormat14Table::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, 14);
    WriteBELong(S, quint32(10 + 11 * VarSelectorRecords.size() + std::size_t(Rest.size())));
    WriteBELong(S, quint32(VarSelectorRecords.size()));
    for (const QByteArray& Record : VarSelectorRecords)
        S.write(Record);
    S.write(Rest);
}

// Unknown formats

void TCMAPFormatUnknownTable::LoadFromStream(TOTFReader& R)
{
    R.U16();
    // The length field counts itself and the format word, hence the 4 bytes taken off here and
    // added back on saving.
    Data = R.Bytes(qint64(R.U16()) - 4);
}

void TCMAPFormatUnknownTable::SaveToStream(QIODevice& S)
{
    WriteBEWord(S, Format);
    WriteBEWord(S, quint16(Data.size() + 4));
    S.write(Data);
}

// The table

void TOTFCMAPTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray Data = LoadBytes(S, ALength, ATag);
    TOTFReader R(Data);
    Version = R.U16();
    Records.resize(std::size_t(R.Bounded(R.U16(), 8)));
    for (TCMAPEncodingRec& Rec : Records) {
        Rec.PlatformID = R.U16();
        Rec.EncodingID = R.U16();
        Rec.Offset = R.U32();
    }
    FSubtables.clear();
    std::unordered_set<quint32> Offsets;
    // Subtables at different offsets that claim the same bytes could make a
    // small table decode into large ones.
    const qint64 Budget = 2 * qint64(Data.size()) + 4096;
    qint64 Decoded = 0;
    for (const TCMAPEncodingRec& Rec : Records) {
        // Several records may share one subtable. It is decoded once, under the platform and
        // encoding of the first record, so there can be fewer subtables than records.
        if (!Offsets.insert(Rec.Offset).second)
            continue;
        // An offset past the end is pulled back to the end of the data. The format is read with a
        // throwaway reader because the subtable's own loader starts again at the format word.
        const qsizetype Start = qsizetype(std::min<qint64>(Rec.Offset, Data.size()));
        const quint16 Format = TOTFReader(Data, Start).U16();
        std::unique_ptr<TCMAPFormatTable> Subtable = NewSubtable(Format);
        Subtable->PlatformID = qint16(Rec.PlatformID);
        Subtable->EncodingID = qint16(Rec.EncodingID);
        Subtable->Format = Format;
        TOTFReader Sub(Data, Start);
        Subtable->LoadFromStream(Sub);
        // Counts the bytes each loader moved over, held within the data. A 1000-byte table may
        // decode 6096 bytes in total before it is rejected.
        Decoded += std::clamp<qint64>(Sub.Pos(), Start, Data.size()) - Start;
        if (Decoded > Budget)
            throw EHtFontException(QStringLiteral("Character map subtables overlap"));
        FSubtables.push_back(std::move(Subtable));
    }
    RefreshPreferred();
}

void TOTFCMAPTable::SaveToStream(QIODevice& S)
{
    // Must come before the loop below, since Mirrored holds indexes into FSubtables that a later
    // deletion would shift.
    if (FindFormat(4) || FindFormat(12))
        DeleteFormat(0);
    // The second record under which a subtable is also found.
    std::vector<std::pair<std::size_t, TCMAPEncodingRec>> Mirrored;
    for (std::size_t i = 0; i < FSubtables.size(); ++i) {
        const TCMAPFormatTable& Sub = *FSubtables[i];
        // Unicode platform 0 and Windows platform 3 are paired: format 4 is listed under 0/3 and
        // 3/1, other formats under 3/10 or 0/4 as the counterpart.
        const bool IsFormat4 = Sub.Format == 4;
        if (Sub.PlatformID == 0 && Sub.EncodingID >= 3)
            Mirrored.push_back({i, {3, quint16(IsFormat4 ? 1 : 10), 0}});
        else if (Sub.PlatformID == 3 && (Sub.EncodingID == 1 || Sub.EncodingID == 10))
            Mirrored.push_back({i, {0, quint16(IsFormat4 ? 3 : 4), 0}});
    }
    const qint64 Start = S.pos();
    const std::size_t NumTables = FSubtables.size() + Mirrored.size();
    WriteBEWord(S, 0);
    WriteBEWord(S, quint16(NumTables));
    // Holds the place of the directory, 8 bytes a record, because the offsets are known only after
    // the subtables are written. WriteAt fills it in at the end, past the 4 bytes of version and
    // count.
    WriteZeros(S, 8 * qint64(NumTables));
    Records.clear();
    for (const auto& Sub : FSubtables) {
        Records.push_back({quint16(Sub->PlatformID), quint16(Sub->EncodingID), quint32(S.pos() - Start)});
        Sub->SaveToStream(S);
    }
    // Index fits both lists because the loop above added one record per subtable in the same
    // order. A mirrored record reuses that offset, so no data is written twice.
    for (auto& [Index, Rec] : Mirrored) {
        Rec.Offset = Records[Index].Offset;
        Records.push_back(Rec);
    }
    TOTFWriter W;
    for (const TCMAPEncodingRec& Rec : Records) {
        W.Put(Rec.PlatformID);
        W.Put(Rec.EncodingID);
        W.Put(Rec.Offset);
    }
    WriteAt(S, W.Data, Start + 4);
}

// Takes ownership; the returned pointer is valid until the subtable is deleted or the table is
// loaded again.
TCMAPFormatTable* TOTFCMAPTable::AddSubtable(std::unique_ptr<TCMAPFormatTable> Subtable)
{
    TCMAPFormatTable* Result = Subtable.get();
    FSubtables.push_back(std::move(Subtable));
    RefreshPreferred();
    return Result;
}

void TOTFCMAPTable::DeleteFormat(quint16 AFormat)
{
    // The cached format pointers may refer to a subtable erased here, so they must be refreshed
    // before anything uses them.
    std::erase_if(FSubtables, [AFormat](const auto& Sub) { return Sub->Format == AFormat; });
    RefreshPreferred();
}

void TOTFCMAPTable::KeepFormat(quint16 AFormat)
{
    std::erase_if(FSubtables, [AFormat](const auto& Sub) { return Sub->Format != AFormat; });
    RefreshPreferred();
}

TCMAPFormatTable* TOTFCMAPTable::FindFormat(quint16 AFormat) const
{
    for (const auto& Sub : FSubtables)
        if (Sub->Format == AFormat)
            return Sub.get();
    return nullptr;
}

quint32 TOTFCMAPTable::LastCode() const
{
    // Returns the first nonzero answer in list order, not the highest code over the subtables.
    for (const auto& Sub : FSubtables)
        if (const quint32 Code = Sub->LastCode())
            return Code;
    return 0;
}

quint32 TOTFCMAPTable::CharToGlyph(quint32 Code) const
{
    // Searches from the back, so a subtable added later takes precedence; one that gives glyph 0
    // passes the code on to those before it.
    for (auto It = FSubtables.rbegin(); It != FSubtables.rend(); ++It)
        if (const quint32 Glyph = (*It)->CharToGlyph(Code))
            return Glyph;
    return 0;
}

void TOTFCMAPTable::RefreshPreferred()
{
    Format12 = FindFormat(12);
    Format0 = FindFormat(0);
    Format6 = FindFormat(6);
    Format4 = nullptr;
    // A format 4 subtable for Windows is preferred to one for another platform, wherever it stands
    // in the list; without one, the first of format 4 serves.
    for (const auto& Sub : FSubtables)
        if (Sub->Format == 4 && Sub->PlatformID == 3) {
            Format4 = Sub.get();
            break;
        }
    if (!Format4)
        Format4 = FindFormat(4);
}

// Format 12 comes first as it can hold codes beyond 16 bits, then format 4, then whatever subtable
// is first. The result is null when there are none.
const TCMAPFormatTable* TOTFCMAPTable::MapSubtable() const
{
    if (Format12)
        return Format12;
    if (Format4)
        return Format4;
    return FSubtables.empty() ? nullptr : FSubtables.front().get();
}
