/*
 * Reads the tables of a TrueType or OpenType font to serve a PDF writer: which glyph and width
 * each character has, a reduced copy of the font, and the text behind glyphs that shaping
 * produced. Character maps come from cmap, head, hhea and hmtx and are cached per face. For shaped
 * glyphs, RegisterShapedGlyphText looks for text first in the reversed character map and then
 * backwards through the GSUB substitutions. Glyphs that could be either of two letters are set
 * aside until ResolveGlyphTextChoices picks by the evidence the document has gathered, so it has
 * to run after the glyphs are registered. Most of the lazily built state sits in the object behind
 * fWinAnsiFont, which the font objects share.
 */
#include "pressbench/pdfexport/pdf_truetype.h"

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_fonts.h"
#include "pressbench/pdfexport/pdf_geometry.h"
#include "pressbench/pdfexport/pdf_xref.h"
#include "pressbench/pdfexport/sfnt_bytes.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font_object.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace {

// Bounds the memory one font's substitutions can take: the count runs over all its lookups
// together, and reaching it ends the parse with the edges gathered so far.
constexpr int MaxGsubEdges = 3000000;
// 128 MiB; ReadFontTable treats a larger table as absent.
constexpr qsizetype MaxTableSize = 0x8000000;

// Glyph of each coverage index (empty on a malformed table).
std::vector<quint16> Coverage(const TBytes& T, qint64 At)
{
    std::vector<quint16> Glyphs;
    const qint64 Format = T.U16(At), Count = T.U16(At + 2);
    if (Format == 1) {
        // Format 1 lists the glyphs one by one, so the position in the list is the coverage index.
        for (qint64 i = 0; i < Count; ++i) {
            const qint64 G = T.U16(At + 4 + 2 * i);
            if (G < 0)
                return {};
            Glyphs.push_back(quint16(G));
        }
    } else if (Format == 2) {
        for (qint64 r = 0; r < Count; ++r) {
            // Format 2 holds ranges of first glyph, last glyph and the coverage index of the
            // first. A range 10 to 12 with index 3 puts glyphs 10, 11 and 12 at places 3, 4 and 5;
            // places no range covers stay 0.
            const qint64 Rec = At + 4 + 6 * r;
            const qint64 Start = T.U16(Rec), End = T.U16(Rec + 2), Index = T.U16(Rec + 4);
            if (Index < 0 || End < Start || Index + (End - Start) >= 65536)
                return {};
            if (Glyphs.size() < size_t(Index + End - Start + 1))
                Glyphs.resize(size_t(Index + End - Start + 1));
            for (qint64 g = Start; g <= End; ++g)
                Glyphs[size_t(Index + g - Start)] = quint16(g);
        }
    }
    return Glyphs;
}

// Turns GSUB subtables into reversed edges, from the glyph a substitution produces (Dst) to the
// glyph it started from (Src). It holds references only, so the table bytes and both lists must
// outlive it.
struct TGsubParser
{
    const TBytes& T;
    std::vector<TPdfGsubEdge>& Edges;
    std::vector<quint16>& Comp;

    // Kind is 0 for a one-to-one or alternate substitution, 1 for a ligature, 2 for the first
    // glyph of a one-to-many sequence and 3 for its later glyphs. A pair out of range, such as a
    // negative failed read or a Dst of 0, is dropped but still returns true; false means the cap
    // is reached.
    bool Add(qint64 Dst, qint64 Src, quint8 Kind, quint8 Prio, quint16 CompCount = 0, quint32 CompAt = 0)
    {
        if (int(Edges.size()) >= MaxGsubEdges)
            return false;
        if (Dst >= 1 && Dst <= 0xFFFF && Src >= 0 && Src <= 0xFFFF)
            Edges.push_back(TPdfGsubEdge{quint16(Dst), Kind, Prio, quint16(Src), CompCount, CompAt});
        return true;
    }

    // False ends the parse (malformed data or the edge cap).
    bool Subtable(int Type, qint64 At, quint8 Prio)
    {
        const qint64 Format = T.U16(At);
        const std::vector<quint16> Cov = Coverage(T, At + T.U16(At + 2));
        if (Format < 0 || T.U16(At + 2) < 0)
            return false;
        switch (Type) {
        case 1:
            if (Format == 1) {
                const qint64 Delta = T.U16(At + 4);
                if (Delta < 0)
                    return false;
                // The delta wraps at 16 bits, so it can also lower a glyph number: glyph 5 with
                // delta 0xFFFE gives 3.
                for (quint16 s : Cov)
                    if (s != 0 && !Add((s + Delta) & 0xFFFF, s, 0, Prio))
                        return false;
            } else if (Format == 2) {
                const qint64 Count = T.U16(At + 4);
                // Substitutes run parallel to the coverage, so the shorter of the two lists ends
                // the loop.
                for (qint64 i = 0; i < Count && i < qint64(Cov.size()); ++i)
                    if (!Add(T.U16(At + 6 + 2 * i), Cov[size_t(i)], 0, Prio))
                        return false;
            }
            return true;
        case 2:
        case 3: {
            const qint64 Count = T.U16(At + 4);
            for (qint64 i = 0; i < Count && i < qint64(Cov.size()); ++i) {
                const qint64 Seq = At + T.U16(At + 6 + 2 * i);
                const qint64 N = T.U16(Seq);
                if (N < 0)
                    return false;
                for (qint64 k = 0; k < N; ++k) {
                    // Alternates (type 3) each stand for the whole source glyph. In a sequence
                    // (type 2) the first glyph carries the source's text and the later ones get
                    // Kind 3, which GlyphText skips, so the text isn't written once per glyph.
                    const quint8 Kind = Type == 3 ? 0 : k == 0 ? 2 : 3;
                    if (!Add(T.U16(Seq + 2 + 2 * k), Cov[size_t(i)], Kind, Prio))
                        return false;
                }
            }
            return true;
        }
        case 4: {
            const qint64 Count = T.U16(At + 4);
            for (qint64 i = 0; i < Count && i < qint64(Cov.size()); ++i) {
                const qint64 Set = At + T.U16(At + 6 + 2 * i);
                const qint64 Ligs = T.U16(Set);
                for (qint64 l = 0; l < Ligs; ++l) {
                    const qint64 Lig = Set + T.U16(Set + 2 + 2 * l);
                    const qint64 Glyph = T.U16(Lig), N = T.U16(Lig + 2);
                    // N counts the first component, which is in the coverage and not in the
                    // record. Testing the last component's read is enough, since the others lie
                    // before it; a bad ligature is skipped without ending the parse.
                    if (Glyph < 0 || N < 1 || N > 16 || (N > 1 && T.U16(Lig + 2 + 2 * (N - 1)) < 0))
                        continue;
                    // Components are stored back to back in Comp and the edge keeps their start
                    // and count. A ligature of three glyphs added when Comp has 10 entries gets
                    // CompAt 10 and fills places 10 to 12.
                    const quint32 CompAt = quint32(Comp.size());
                    Comp.push_back(Cov[size_t(i)]);
                    for (qint64 k = 1; k < N; ++k)
                        Comp.push_back(quint16(T.U16(Lig + 2 + 2 * k)));
                    if (!Add(Glyph, Cov[size_t(i)], 1, Prio, quint16(N), CompAt))
                        return false;
                }
            }
            return true;
        }
        case 8: {
            // Reverse chaining substitution: the backtrack and lookahead coverage offsets are
            // stepped over to reach the substitutes. The context is ignored, as the edge only
            // records which glyph can come from which.
            qint64 P = At + 4;
            const qint64 Back = T.U16(P);
            P += 2 + 2 * Back;
            const qint64 Ahead = T.U16(P);
            P += 2 + 2 * Ahead;
            const qint64 Count = T.U16(P);
            if (Back < 0 || Ahead < 0 || Count < 0)
                return false;
            for (qint64 i = 0; i < Count && i < qint64(Cov.size()); ++i)
                if (!Add(T.U16(P + 2 + 2 * i), Cov[size_t(i)], 0, Prio))
                    return false;
            return true;
        }
        // Contextual lookups (types 5 and 6) name other lookups to apply and hold no glyph pairs
        // themselves; those lookups are walked in their own right.
        default: return true;
        }
    }
};

}  // namespace

// Works on tables as 16-bit words, so byte offsets of the font format are halved: segment count at
// byte 6 is word 3. Chars and Wide of the result run parallel, one entry per mapped code in
// segment order. A table that can't be used gives empty lists, though Symbol may already be set.
TFormat4Map ReadFormat4Map(const std::vector<quint16>& fcmap, const std::vector<quint16>& fhead,
                           const std::vector<quint16>& fhhea, const std::vector<quint16>& fhmtx, bool FixedPitch)
{
    TFormat4Map Map;
    const qint64 CmapWords = qint64(fcmap.size()) - 1;
    // The arrays end in an extra zero word, which this bound leaves out; -1 marks a read outside
    // the table.
    const auto W = [](const std::vector<quint16>& T, qint64 At) -> qint64 {
        return At >= 0 && At < qint64(T.size()) - 1 ? T[size_t(At)] : -1;
    };
    qint64 Offset = 0;
    const qint64 Records = W(fcmap, 1);
    for (qint64 i = 0; i < Records; ++i) {
        const qint64 Rec = 2 + 4 * i;
        if (W(fcmap, Rec + 3) < 0)
            break;
        if (W(fcmap, Rec) != 3)
            continue;
        const qint64 Encoding = W(fcmap, Rec + 1);
        // A Unicode map (encoding 1) ends the search and overrides a symbol map (encoding 0) found
        // earlier; a symbol map alone is kept as fallback.
        if (Encoding == 0 || Encoding == 1) {
            Map.Symbol = Encoding == 0;
            Offset = (W(fcmap, Rec + 2) << 16) | W(fcmap, Rec + 3);
            if (Encoding == 1)
                break;
        }
    }
    if (Offset == 0 || Offset / 2 >= CmapWords)
        return Map;
    // Subtables may start at odd offsets (PostScript-flavoured fonts have
    // them): the words are then read again from that byte on.
    std::vector<quint16> Shifted;
    if (Offset % 2) {
        QByteArray Bytes(qsizetype(2 * CmapWords), '\0');
        for (qint64 i = 0; i < CmapWords; ++i)
            qToBigEndian(fcmap[size_t(i)], Bytes.data() + 2 * i);
        Shifted = FontTableWords(Bytes.mid(qsizetype(Offset)));
    }
    // After the shift the subtable begins at word 0 of Shifted, otherwise at half its byte offset
    // in the original words.
    const std::vector<quint16>& Cmap = Offset % 2 ? Shifted : fcmap;
    const qint64 Fmt4 = Offset % 2 ? 0 : Offset / 2;
    if (W(Cmap, Fmt4) != 4)
        return Map;
    const qint64 SegCount = W(Cmap, Fmt4 + 3) / 2;
    // Four parallel arrays of SegCount words follow the seven header words; the extra 1 steps over
    // the padding word between end and start codes.
    const qint64 EndCode = Fmt4 + 7, StartCode = EndCode + SegCount + 1, IdDelta = StartCode + SegCount,
                 IdRangeOffset = IdDelta + SegCount;
    if (SegCount <= 0 || IdRangeOffset + SegCount > qint64(Cmap.size()) - 1 || fhead.size() < 2 || fhhea.size() < 2
        || fhmtx.size() < 2)
        return Map;
    const quint32 UnitsPerEm = quint32(std::max<qint64>(0, W(fhead, 9)));
    int Shift = -1;
    // Finds the highest set bit from 14 down to 4. For 2048 units Shift is 11 and widths use a
    // shift; for 1000 it is 9, which isn't an exact power, so they are divided. Below 16 units
    // Shift stays -1 and widths remain 0.
    for (int Bit = 14; Bit >= 4 && Shift < 0; --Bit)
        if (UnitsPerEm & (1u << Bit))
            Shift = Bit;
    const bool PowerOfTwo = Shift >= 0 && UnitsPerEm == (1u << Shift);
    // The word count of the array with its trailing zero word.
    const qint64 HmtxWords = qint64(fhmtx.size());
    qint64 NumberOfHMetrics = std::max<qint64>(0, W(fhhea, 17));
    // Keeps each advance and side bearing pair inside the table. With 9 words including the
    // trailing zero, a claimed count of 5 is cut to 4.
    if (2 * NumberOfHMetrics >= HmtxWords)
        NumberOfHMetrics = (HmtxWords - 1) / 2;
    // Glyphs past the last full metric share its advance, the way monospaced fonts save space.
    const qint64 LastAdvance = std::max<qint64>(0, W(fhmtx, NumberOfHMetrics > 0 ? 2 * (NumberOfHMetrics - 1) : 0));
    for (qint64 j = 0; j < SegCount; ++j) {
        const qint64 End = W(Cmap, EndCode + j), Start = W(Cmap, StartCode + j);
        const qint64 Delta = W(Cmap, IdDelta + j), RangeOffset = W(Cmap, IdRangeOffset + j);
        for (qint64 k = Start; k <= End; ++k) {
            qint64 Glyph;
            if (RangeOffset == 0)
                Glyph = (Delta + k) & 0xFFFF;
            else {
                // The range offset counts in bytes from its own word in the array, hence the
                // position IdRangeOffset + j as the base. The delta is added only to a glyph other
                // than 0, because 0 means the character is missing and must stay so.
                Glyph = W(Cmap, IdRangeOffset + j + RangeOffset / 2 + (k - Start));
                if (Glyph < 0)
                    continue;
                if (Glyph != 0)
                    Glyph = (Glyph + Delta) & 0xFFFF;
            }
            quint16 Width = 0;
            // A missing glyph gets width 0, except in a fixed pitch font, where it is as wide as
            // the others.
            if (Shift >= 0 && (Glyph != 0 || FixedPitch)) {
                const quint32 Advance =
                    quint32(Glyph < NumberOfHMetrics ? std::max<qint64>(0, W(fhmtx, 2 * Glyph)) : LastAdvance);
                // Scales to thousandths of the em, rounding down: an advance of 1229 at 2048 units
                // per em gives 600.
                Width = quint16(PowerOfTwo ? (Advance * 1000u) >> Shift : (Advance * 1000u) / UnitsPerEm);
            }
            Map.Chars.push_back(char16_t(k));
            Map.Wide.push_back(TUsedWide{Width, quint16(Glyph)});
        }
    }
    return Map;
}

namespace {

// The map of the font selected into DC; null without a character map.
std::shared_ptr<const TFormat4Map> ReadSelectedFormat4Map(HDC DC, bool FixedPitch)
{
    std::vector<quint16> fcmap, fhead, fhhea, fhmtx;
    if (!ReadFontTable(DC, MAKE_TABLE_TAG('c', 'm', 'a', 'p'), fcmap))
        return nullptr;
    // A missing table leaves its words empty, and the lists with them.
    ReadFontTable(DC, MAKE_TABLE_TAG('h', 'e', 'a', 'd'), fhead);
    ReadFontTable(DC, MAKE_TABLE_TAG('h', 'm', 't', 'x'), fhmtx);
    ReadFontTable(DC, MAKE_TABLE_TAG('h', 'h', 'e', 'a'), fhhea);
    return std::make_shared<const TFormat4Map>(ReadFormat4Map(fcmap, fhead, fhhea, fhmtx, FixedPitch));
}

// Maps of installed faces, shared by the documents of the process: each
// document's fonts would otherwise walk the same tables again. An entry
// holds its face weakly, so a face freed and another made at its address
// is read anew.
struct TFormat4MapCache
{
    struct TEntry
    {
        // The weak reference also lets Add recognise entries whose face is gone and drop them.
        std::weak_ptr<TTextFace> Face;
        // Part of the key, because the width stored for missing glyphs depends on it.
        bool FixedPitch = false;
        std::shared_ptr<const TFormat4Map> Map;
    };
    static constexpr size_t MaxEntries = 32;
    // Guards Entries; it is not held while the font tables are read.
    std::mutex Lock;
    std::vector<TEntry> Entries;

    std::shared_ptr<const TFormat4Map> Find(const TTextFaceRef& Face, bool FixedPitch)
    {
        const std::lock_guard<std::mutex> Guard(Lock);
        // An expired entry locks to null and so can't match, given that the caller passes a face
        // that isn't null.
        for (const TEntry& E : Entries)
            if (E.FixedPitch == FixedPitch && E.Face.lock() == Face)
                return E.Map;
        return nullptr;
    }

    void Add(const TTextFaceRef& Face, bool FixedPitch, std::shared_ptr<const TFormat4Map> Map)
    {
        const std::lock_guard<std::mutex> Guard(Lock);
        // Dead entries go first, so a live map is evicted only when 32 live ones remain. Eviction
        // takes the oldest entry, not the least used; fonts still holding that map keep it through
        // their shared pointer.
        std::erase_if(Entries, [](const TEntry& E) { return E.Face.expired(); });
        if (Entries.size() >= MaxEntries)
            Entries.erase(Entries.begin());
        Entries.push_back({Face, FixedPitch, std::move(Map)});
    }
};

std::shared_ptr<const TFormat4Map> SelectedFormat4Map(HDC DC, bool FixedPitch)
{
    static TFormat4MapCache Cache;
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    const TTextFaceRef Face = Font ? Font->Face() : nullptr;
    // Without a face or a file name the tables are read each time and nothing is cached.
    if (!Face || Face->FileName().isEmpty())
        return ReadSelectedFormat4Map(DC, FixedPitch);
    if (std::shared_ptr<const TFormat4Map> Map = Cache.Find(Face, FixedPitch))
        return Map;
    std::shared_ptr<const TFormat4Map> Map = ReadSelectedFormat4Map(DC, FixedPitch);
    // A failed read is not stored, so the next font with this face tries again.
    if (Map)
        Cache.Add(Face, FixedPitch, Map);
    return Map;
}

}  // namespace

// Does its whole job while being constructed: it copies the character map of the font selected in
// the document's DC into aUnicodeTTF. That font must therefore be selected beforehand. Without a
// map the font's fields are left untouched.
TPdfTTF::TPdfTTF(TPdfFontTrueType* aUnicodeTTF)
{
    TPdfFontTrueType& U = *aUnicodeTTF;
    const std::shared_ptr<const TFormat4Map> Map = SelectedFormat4Map(U.fDoc->DC(), U.fFixedWidth);
    if (!Map)
        return;
    U.fIsSymbolFont = Map->Symbol;
    U.fUsedWideChar = Map->Chars;
    U.fUsedWide = Map->Wide;
}

bool TPdfFontTrueType::CffOutlines()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    // fCffOutlines is 0 while unknown, 1 for no CFF table and 2 for one, so the font is asked
    // once.
    if (W->fCffOutlines == 0) {
        const HDC DC = CreateCompatibleDC(HDC());
        SelectObject(DC, W->fHGDI);
        const quint32 Size = GetFontData(DC, MAKE_TABLE_TAG('C', 'F', 'F', ' '), 0, nullptr, 0);
        DeleteDC(DC);
        W->fCffOutlines = Size != GDI_ERROR && Size > 0 ? 2 : 1;
    }
    return W->fCffOutlines == 2;
}

// Returns the raw bytes of one table through a temporary DC, or an empty array when the table is
// absent, too large or not read in full. Callers need no separate error check.
QByteArray TPdfFontTrueType::ReadFontTable(quint32 Tag) const
{
    const HDC DC = CreateCompatibleDC(HDC());
    SelectObject(DC, fWinAnsiFont->fHGDI);
    QByteArray Data;
    const quint32 Size = GetFontData(DC, Tag, 0, nullptr, 0);
    if (Size != GDI_ERROR && Size > 0 && Size <= quint32(MaxTableSize)) {
        Data.resize(qsizetype(Size));
        if (GetFontData(DC, Tag, 0, Data.data(), Size) != Size)
            Data.clear();
    }
    DeleteDC(DC);
    return Data;
}

// Finds the glyph of a code point beyond the 16-bit range through the font's format 12 map, or 0
// when there is none. The first call locates the subtable and keeps the cmap bytes; later ones go
// straight to the search.
quint16 TPdfFontTrueType::AstralGlyph(char32_t aCodePoint)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    if (!W->fCmap12Read) {
        // Set before the search, so a font without such a map isn't read again for each character.
        W->fCmap12Read = true;
        W->fCmap12 = ReadFontTable(MAKE_TABLE_TAG('c', 'm', 'a', 'p'));
        const TBytes T{W->fCmap12};
        const qint64 Records = W->fCmap12.size() > 4 ? T.U16(2) : 0;
        for (qint64 i = 0; i < Records; ++i) {
            const qint64 Rec = 4 + 8 * i;
            if (T.U32(Rec + 4) < 0)
                break;
            const qint64 Offset = T.U32(Rec + 4);
            // Platform 3 with encoding 10 is the full Unicode map. The 16 bytes are the subtable's
            // header, which must fit before the group count is read from it.
            if (T.U16(Rec) == 3 && T.U16(Rec + 2) == 10 && Offset + 16 <= W->fCmap12.size() && T.U16(Offset) == 12) {
                W->fCmap12Ofs = quint32(Offset);
                break;
            }
        }
        if (W->fCmap12Ofs == 0)
            W->fCmap12.clear();
    }
    if (W->fCmap12Ofs == 0)
        return 0;
    const TBytes T{W->fCmap12};
    const qint64 Groups = T.U32(W->fCmap12Ofs + 12);
    // The whole group array is checked once here, so the reads in the search stay inside the
    // table.
    if (Groups <= 0 || W->fCmap12Ofs + 16 + 12 * Groups > W->fCmap12.size())
        return 0;
    qint64 Lo = 0, Hi = Groups - 1;
    // Binary search, which relies on the groups being sorted by start code as the format demands.
    // A group from 0x1F600 to 0x1F64F starting at glyph 500 gives 503 for 0x1F603.
    while (Lo <= Hi) {
        const qint64 Mid = (Lo + Hi) / 2;
        const qint64 Group = W->fCmap12Ofs + 16 + 12 * Mid;
        const qint64 Start = T.U32(Group), End = T.U32(Group + 4);
        if (aCodePoint < Start)
            Hi = Mid - 1;
        else if (aCodePoint <= End) {
            const qint64 Glyph = T.U32(Group + 8) + (aCodePoint - Start);
            return Glyph > 0xFFFF ? 0 : quint16(Glyph);
        } else
            Lo = Mid + 1;
    }
    return 0;
}

// Rebuilds the font with just the tables listed in Kept, in the order of the source directory. It
// returns the input unchanged when it is too short or when seven or fewer of those tables are
// found.
QByteArray StripFontTables(const QByteArray& FontData)
{
    static const std::array<quint32, 10> Kept = {
        MAKE_TABLE_TAG('h', 'e', 'a', 'd'), MAKE_TABLE_TAG('c', 'v', 't', ' '), MAKE_TABLE_TAG('f', 'p', 'g', 'm'),
        MAKE_TABLE_TAG('p', 'r', 'e', 'p'), MAKE_TABLE_TAG('h', 'h', 'e', 'a'), MAKE_TABLE_TAG('m', 'a', 'x', 'p'),
        MAKE_TABLE_TAG('h', 'm', 't', 'x'), MAKE_TABLE_TAG('c', 'm', 'a', 'p'), MAKE_TABLE_TAG('l', 'o', 'c', 'a'),
        MAKE_TABLE_TAG('g', 'l', 'y', 'f')};
    if (FontData.size() < 13)
        return FontData;
    const TBytes T{FontData};
    std::vector<qint64> Entries;
    const qint64 NumTables = T.U16(4);
    for (qint64 i = 0; i < NumTables; ++i) {
        const qint64 Entry = 12 + 16 * i;
        // An entry that points outside the data ends the scan, and the tables found before it
        // still count.
        const qint64 Offset = T.U32(Entry + 8), Length = T.U32(Entry + 12);
        if (Length < 0 || Offset + Length > FontData.size())
            break;
        if (std::find(Kept.cbegin(), Kept.cend(), quint32(T.U32(Entry))) != Kept.cend())
            Entries.push_back(Entry);
    }
    const int Count = int(Entries.size());
    if (Count <= 7)
        return FontData;
    int Selector = 0;
    // Selector becomes the base-2 logarithm of Count, rounded down. For 10 tables it is 3, which
    // makes the search range 128 and the range shift 160 - 128 = 32.
    while ((2 << Selector) <= Count)
        ++Selector;
    QByteArray Out(12 + 16 * Count, '\0');
    Out.replace(0, 4, QByteArrayView(FontData.constData(), 4));
    PutU16(Out, 4, quint16(Count));
    PutU16(Out, 6, quint16(16 << Selector));
    PutU16(Out, 8, quint16(Selector));
    PutU16(Out, 10, quint16(Count * 16 - (16 << Selector)));
    qsizetype HeadAt = -1;
    for (int i = 0; i < Count; ++i) {
        const qint64 Entry = Entries[size_t(i)];
        const qsizetype Dir = 12 + 16 * i;
        Out.replace(Dir, 16, QByteArrayView(FontData.constData() + Entry, 16));
        // The table is appended at the current end, so that size is its new offset. The copied
        // entry keeps tag, checksum and length, which remain valid because the table's bytes don't
        // change.
        PutU32(Out, Dir + 8, quint32(Out.size()));
        if (T.U32(Entry) == MAKE_TABLE_TAG('h', 'e', 'a', 'd'))
            HeadAt = Out.size();
        Out += FontData.mid(T.U32(Entry + 8), T.U32(Entry + 12));
        // Pads to a multiple of four, which keeps each table aligned and lets the next offset be
        // taken from the size.
        Out += QByteArray((4 - Out.size() % 4) % 4, '\0');
    }
    // The file's checksum is the sum over header and directory plus the checksums of the tables,
    // taken from the directory instead of being summed again. It has to come after the offsets are
    // written, since they are part of the sum.
    quint32 Sum = 0;
    for (qsizetype At = 0; At < 12 + 16 * Count; At += 4)
        Sum += qFromBigEndian<quint32>(Out.constData() + At);
    for (int i = 0; i < Count; ++i)
        Sum += qFromBigEndian<quint32>(Out.constData() + 12 + 16 * i + 4);
    // The adjustment field lies at byte 8 of head and holds the format's fixed constant minus the
    // file sum.
    if (HeadAt >= 0 && HeadAt + 12 <= Out.size())
        PutU32(Out, HeadAt + 8, 0xB1B0AFBAu - Sum);
    return Out;
}

// Builds the table that leads from character codes to glyphs, two big-endian bytes per code. Codes
// below fNumGlyphs map to themselves, and the aliases then give further codes to glyphs. An
// alias's Cid must be below Codes for its entry to fall inside the map.
TPdfStream* TPdfFontTrueType::CidToGidMapStream()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    const int Codes = std::max(0, W->fNumGlyphs) + int(W->fCidAlias.size());
    QByteArray Map(2 * Codes, '\0');
    for (int Code = 0; Code < W->fNumGlyphs; ++Code)
        PutU16(Map, 2 * Code, quint16(Code));
    for (const TPdfCidAlias& Alias : W->fCidAlias)
        PutU16(Map, 2 * qsizetype(Alias.Cid), Alias.Glyph);
    auto* Stream = new TPdfStream(fDoc);
    // The predictor is undone as part of decoding a filter, so it is used only when the stream has
    // one; maps under 50 codes stay plain.
    if (!Stream->Filter().isEmpty() && Map.size() >= 100) {
        // One PNG row with the Sub filter: deltas compress far better.
        QByteArray Row(Map.size() + 1, '\0');
        Row[0] = 1;
        // Each byte is reduced by the one two places before, the same half of the previous entry.
        // Entries 5 and 6 are 00 05 00 06, so the second becomes 00 01, and the identity part
        // turns into a long repetition.
        for (qsizetype i = 0; i < Map.size(); ++i)
            Row[i + 1] = char(uchar(Map[i]) - (i >= 2 ? uchar(Map[i - 2]) : 0));
        Map = Row;
        auto Parms = std::make_unique<TPdfDictionary>(fDoc->Xref());
        Parms->AddItem("Predictor", 11);
        // Two components of 8 bits make one map entry a pixel, which is what sets the filter's
        // distance of two bytes.
        Parms->AddItem("Colors", 2);
        Parms->AddItem("BitsPerComponent", 8);
        Parms->AddItem("Columns", Codes);
        Stream->Attributes().AddItem("DecodeParms", std::move(Parms));
    }
    Stream->Writer().Add(Map);
    return Stream;
}

// Inverts the Unicode font's character map. fRevBase gets the first ordinary character of a glyph
// and fRevForm its preferred presentation form. With U+0020 and U+00A0 on one glyph, the space
// wins because it is met first.
void TPdfFontTrueType::BuildReverseMaps()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    if (W->fRevBuilt)
        return;
    W->fRevBuilt = true;
    const TPdfFontTrueType* U = CreateUnicodeFont();
    quint16 MaxGlyph = 0;
    for (const TUsedWide& Entry : U->fUsedWide)
        MaxGlyph = std::max(MaxGlyph, Entry.Glyph);
    W->fRevBase.assign(size_t(MaxGlyph) + 1, 0);
    W->fRevForm.assign(size_t(MaxGlyph) + 1, 0);
    for (size_t i = 0; i < U->fUsedWide.size(); ++i) {
        const quint16 Glyph = U->fUsedWide[i].Glyph;
        const char16_t Ch = U->fUsedWideChar[i];
        if (Glyph == 0)
            continue;
        const int Class = PresentationFormClass(Ch);
        if (Class >= 0) {
            char16_t& Form = W->fRevForm[Glyph];
            // A lower class wins: Arabic forms B, then the Hebrew and Arabic forms A block, then
            // Latin ligatures. Within a class the first one stays.
            if (Form == 0 || Class < PresentationFormClass(Form))
                Form = Ch;
            // Each form is kept, not just the preferred one, because ArabicPersianChoice needs to
            // see two letters sharing a glyph.
            W->fFormChars.push_back(TPdfFormChar{Glyph, Ch});
        } else if (W->fRevBase[Glyph] == 0)
            W->fRevBase[Glyph] = Ch;
    }
}

// True when the character map alone says something about the glyph. Being const it doesn't build
// the maps, so BuildReverseMaps must have run; the same goes for GlyphIsArabicFormB.
bool TPdfFontTrueType::GlyphHasReverseText(quint16 Glyph) const
{
    const TPdfFontTrueType* W = fWinAnsiFont;
    return Glyph < W->fRevBase.size() && (W->fRevBase[Glyph] != 0 || W->fRevForm[Glyph] != 0);
}

bool TPdfFontTrueType::GlyphIsArabicFormB(quint16 Glyph) const
{
    const TPdfFontTrueType* W = fWinAnsiFont;
    return Glyph < W->fRevForm.size() && W->fRevForm[Glyph] != 0 && PresentationFormClass(W->fRevForm[Glyph]) == 0;
}

// Reads the font's GSUB table once into fGsubEdges, grouped by produced glyph. Without a usable
// table the start index is still filled with zeros, so lookups find an empty range.
void TPdfFontTrueType::BuildGsubEdges()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    if (W->fGsubBuilt)
        return;
    W->fGsubBuilt = true;
    const QByteArray Gsub = ReadFontTable(MAKE_TABLE_TAG('G', 'S', 'U', 'B'));
    const TBytes T{Gsub};
    const qint64 FeatureList = T.U16(6), LookupList = T.U16(8);
    const qint64 LookupCount = T.U16(LookupList);
    if (Gsub.size() > 9 && FeatureList >= 1 && LookupList >= 1 && LookupCount >= 1 && LookupCount <= 20000) {
        // 7 marks a lookup that no feature names and ranks behind the 5 that GsubFeaturePriority
        // gives at worst. A lookup used by several features takes the best, that is lowest, of
        // their priorities.
        std::vector<quint8> Prio(size_t(LookupCount), 7);
        const qint64 Features = T.U16(FeatureList);
        for (qint64 f = 0; f < Features; ++f) {
            const qint64 Rec = FeatureList + 2 + 6 * f;
            if (T.U16(Rec + 4) < 0)
                break;
            const quint8 P = quint8(GsubFeaturePriority(Gsub.mid(Rec, 4)));
            const qint64 Feature = FeatureList + T.U16(Rec + 4);
            const qint64 Count = T.U16(Feature + 2);
            for (qint64 i = 0; i < Count; ++i) {
                const qint64 Lookup = T.U16(Feature + 4 + 2 * i);
                if (Lookup >= 0 && Lookup < LookupCount)
                    Prio[size_t(Lookup)] = std::min(Prio[size_t(Lookup)], P);
            }
        }
        TGsubParser Parser{T, W->fGsubEdges, W->fGsubComp};
        bool Going = true;
        for (qint64 l = 0; l < LookupCount && Going; ++l) {
            const qint64 Lookup = LookupList + T.U16(LookupList + 2 + 2 * l);
            const qint64 Type = T.U16(Lookup), SubCount = T.U16(Lookup + 4);
            if (Type < 1 || Type > 8 || SubCount < 1)
                continue;
            for (qint64 s = 0; s < SubCount && Going; ++s) {
                const qint64 SubOffset = T.U16(Lookup + 6 + 2 * s);
                if (SubOffset < 0) {
                    Going = false;
                    break;
                }
                qint64 Sub = Lookup + SubOffset;
                qint64 SubType = Type;
                // An extension lookup wraps a subtable of another type behind a 32-bit offset,
                // counted from the wrapper itself. A wrapper inside a wrapper is skipped.
                if (Type == 7) {
                    const qint64 Ext = T.U16(Sub + 2), Offset = T.U32(Sub + 4);
                    if (T.U16(Sub) != 1 || Ext < 1 || Ext > 8 || Ext == 7 || Offset < 0)
                        continue;
                    Sub += Offset;
                    SubType = Ext;
                }
                Going = Parser.Subtable(int(SubType), Sub, Prio[size_t(l)]);
            }
        }
    }
    // Counting sort by Dst, stable within one glyph.
    W->fGsubStart.assign(65537, 0);
    for (const TPdfGsubEdge& Edge : W->fGsubEdges)
        ++W->fGsubStart[size_t(Edge.Dst) + 1];
    for (size_t g = 1; g < W->fGsubStart.size(); ++g)
        W->fGsubStart[g] += W->fGsubStart[g - 1];
    std::vector<TPdfGsubEdge> Sorted(W->fGsubEdges.size());
    // A copy serves as the write positions, as fGsubStart itself must keep the range starts. The
    // component lists need no sorting, since edges refer to them by index.
    std::vector<qint32> Next(W->fGsubStart.cbegin(), W->fGsubStart.cend() - 1);
    for (const TPdfGsubEdge& Edge : W->fGsubEdges)
        Sorted[size_t(Next[Edge.Dst]++)] = Edge;
    W->fGsubEdges.swap(Sorted);
}

// Finds a glyph's text from its own character, else from its presentation form, else by following
// substitutions back to glyphs that have one. With Normalize false a glyph known just by a form
// gives nothing. Empty means no text was found.
QString TPdfFontTrueType::GlyphText(quint16 Glyph, int Depth, bool Normalize)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    // Substitutions can form cycles, which the depth limit ends. The budget bounds the total
    // number of calls across all branches and must be set by the outermost caller.
    if (Depth > 8 || W->fGsubBudget <= 0)
        return QString();
    --W->fGsubBudget;
    BuildReverseMaps();
    if (Glyph < W->fRevBase.size() && W->fRevBase[Glyph] != 0)
        return QString(QChar(W->fRevBase[Glyph]));
    if (Glyph < W->fRevForm.size() && W->fRevForm[Glyph] != 0)
        return Normalize ? NormalizePresentationForm(W->fRevForm[Glyph]) : QString();
    BuildGsubEdges();
    const qint32 First = W->fGsubStart[Glyph];
    // At most the first 32 edges of a glyph are looked at, matching the size of Tried.
    const qint32 Last = std::min(W->fGsubStart[size_t(Glyph) + 1], First + 32);
    std::array<bool, 32> Tried{};
    for (;;) {
        int Best = -1;
        for (qint32 e = First; e < Last; ++e) {
            const TPdfGsubEdge& Edge = W->fGsubEdges[size_t(e)];
            if (Tried[size_t(e - First)] || Edge.Kind == 3)
                continue;
            // Priorities stay below 8, so the kind decides first: a plain substitution of priority
            // 5 ranks 5, ahead of a ligature of priority 1 at 9. On a tie the earlier edge wins.
            const int Rank = Edge.Kind * 8 + Edge.Prio;
            if (Best < 0 || Rank < W->fGsubEdges[size_t(Best)].Kind * 8 + W->fGsubEdges[size_t(Best)].Prio)
                Best = e;
        }
        if (Best < 0)
            return QString();
        Tried[size_t(Best - First)] = true;
        const TPdfGsubEdge Edge = W->fGsubEdges[size_t(Best)];
        QString Text;
        if (Edge.Kind == 1) {
            for (quint16 c = 0; c < Edge.CompCount; ++c) {
                const QString Part = GlyphText(W->fGsubComp[Edge.Comp + c], Depth + 1, Normalize);
                // A ligature needs text for each component; with one missing, the partial text is
                // dropped and the next best edge is tried.
                if (Part.isEmpty()) {
                    Text.clear();
                    break;
                }
                Text += Part;
            }
        } else
            Text = GlyphText(Edge.Src, Depth + 1, Normalize);
        if (!Text.isEmpty())
            return Text;
    }
}

// Detects a glyph that the font uses for two letters which look alike, so the character map can't
// tell which was meant. For instance, U+FEF3 normalizes to U+064A and U+FBFE to U+06CC; if both
// lead to this glyph, Choice gets the two letters and the caller decides later.
bool TPdfFontTrueType::ArabicPersianChoice(quint16 Glyph, TPdfGlyphTextChoice& Choice) const
{
    const TPdfFontTrueType* W = fWinAnsiFont;
    char16_t Arabic = 0, Persian = 0;
    bool Heh = false;
    bool UrduHeh = Glyph < W->fRevBase.size() && W->fRevBase[Glyph] == 0x06BE;
    for (const TPdfFormChar& Form : W->fFormChars) {
        if (Form.Glyph != Glyph)
            continue;
        const QString N = NormalizePresentationForm(Form.Ch);
        if (N.size() != 1)
            continue;
        const char16_t C = N[0].unicode();
        if ((C == 0x0643 || C == 0x064A) && !Arabic)
            Arabic = C;
        if ((C == 0x06A9 || C == 0x06CC) && !Persian)
            Persian = C;
        // Heh counts only through a form of class 0, while U+06BE may come from the glyph's
        // ordinary character or from a form.
        Heh = Heh || (C == 0x0647 && PresentationFormClass(Form.Ch) == 0);
        UrduHeh = UrduHeh || C == 0x06BE;
    }
    if ((Arabic == 0x064A && Persian == 0x06CC) || (Arabic == 0x0643 && Persian == 0x06A9)) {
        Choice = TPdfGlyphTextChoice{Glyph, QString(QChar(Arabic)), QString(QChar(Persian)), false};
        return true;
    }
    if (Heh && UrduHeh) {
        // The Persian field carries the Urdu letter here; the last flag tells
        // ResolveGlyphTextChoices which evidence to ask for.
        Choice = TPdfGlyphTextChoice{Glyph, QStringLiteral("\u0647"), QStringLiteral("\u06BE"), true};
        return true;
    }
    return false;
}

// Works out the text of glyphs that shaping put out and stores it where the character map has no
// ordinary character. On the way it notes Persian and Urdu letters in the document, which later
// settle the ambiguous glyphs.
void TPdfFontTrueType::RegisterShapedGlyphText(const quint16* Glyphs, int Count)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    for (int i = 0; i < Count; ++i) {
        const quint16 Glyph = Glyphs[i];
        if (Glyph == 0)
            continue;
        // fGlyphTextTried is kept sorted for this search and the insertion below. It also holds
        // glyphs that gave no text, so the costly search runs once per glyph.
        const auto Tried = std::lower_bound(W->fGlyphTextTried.begin(), W->fGlyphTextTried.end(), Glyph);
        if (Tried != W->fGlyphTextTried.end() && *Tried == Glyph)
            continue;
        W->fGlyphTextTried.insert(Tried, Glyph);
        if (FindGlyphLogicalText(Glyph) >= 0)
            continue;
        BuildReverseMaps();
        const char16_t Base = Glyph < W->fRevBase.size() ? W->fRevBase[Glyph] : 0;
        TPdfGlyphTextChoice Choice;
        // U+06BE is let through although it is an ordinary character, because its glyph may also
        // serve as an Arabic heh.
        if ((Base == 0 || Base == 0x06BE) && ArabicPersianChoice(Glyph, Choice)) {
            W->fGlyphChoices.push_back(Choice);
            continue;
        }
        if (Base != 0) {
            if (IsPersianLetter(Base))
                fDoc->SetGlyphPersianEvidence();
            // A glyph that is also an Arabic form B may stand for plain Arabic text, so it proves
            // nothing about Urdu.
            if (IsUrduLetter(Base) && !GlyphIsArabicFormB(Glyph))
                fDoc->SetGlyphUrduEvidence();
            continue;
        }
        // Each glyph starts with a fresh allowance, so one costly glyph doesn't starve the next.
        W->fGsubBudget = 4000;
        QString Text = GlyphText(Glyph, 0, true);
        if (Text.isEmpty())
            continue;
        const char16_t Form = Glyph < W->fRevForm.size() ? W->fRevForm[Glyph] : 0;
        if (Text.size() == 1 && IsPersianLetter(Text[0].unicode()))
            fDoc->SetGlyphPersianEvidence();
        if (Text.size() == 1 && IsUrduLetter(Text[0].unicode()) && Form != 0)
            fDoc->SetGlyphUrduEvidence();
        if (Text.size() == 1 && Text[0].unicode() == Form)
            continue;
        // Stores right-to-left text in reversed order: U+FEFB expands to U+0644 U+0627 and is kept
        // as U+0627 U+0644. Reversing single units is sound because the ranges tested hold no
        // surrogates.
        if (Text.size() >= 2 && IsRightToLeftText(Text))
            std::reverse(Text.begin(), Text.end());
        AddGlyphLogicalText(Glyph, Text);
    }
}

// The first text stored for a glyph stays; later ones are ignored, as are glyph 0, empty text, a
// lone control character and text over 8 units.
void TPdfFontTrueType::AddGlyphLogicalText(quint16 Glyph, const QString& Text)
{
    if (Glyph == 0 || Text.isEmpty() || Text.size() > 8 || (Text.size() == 1 && Text[0].unicode() < 0x20)
        || FindGlyphLogicalText(Glyph) >= 0)
        return;
    fWinAnsiFont->fGlyphLogicalText.push_back(TPdfGlyphLogicalText{Glyph, Text});
}

// Returns the index into fGlyphLogicalText, or -1. Index 0 is a hit, so callers compare with >= 0.
int TPdfFontTrueType::FindGlyphLogicalText(quint16 Glyph) const
{
    const std::vector<TPdfGlyphLogicalText>& Texts = fWinAnsiFont->fGlyphLogicalText;
    for (size_t i = 0; i < Texts.size(); ++i)
        if (Texts[i].Glyph == Glyph)
            return int(i);
    return -1;
}

// Evidence belongs to the document, so letters seen in one font can decide the glyphs of another.
// Glyphs that already have text keep it, and clearing the list makes a second call harmless.
void TPdfFontTrueType::ResolveGlyphTextChoices()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    for (const TPdfGlyphTextChoice& Choice : W->fGlyphChoices) {
        const bool Evidence = Choice.Urdu ? fDoc->GlyphUrduEvidence() : fDoc->GlyphPersianEvidence();
        AddGlyphLogicalText(Choice.Glyph, Evidence ? Choice.Persian : Choice.Arabic);
    }
    W->fGlyphChoices.clear();
}

// Groups presentation forms by preference, lower being better, with -1 for an ordinary character.
// BuildReverseMaps depends on both the order and the sign.
int PresentationFormClass(char16_t Ch)
{
    if (Ch >= 0xFB00 && Ch <= 0xFB06)
        return 2;
    if (Ch >= 0xFB1D && Ch <= 0xFDFF)
        return 1;
    if (Ch >= 0xFE70 && Ch <= 0xFEFF)
        return 0;
    return -1;
}

// The letters peh, tcheh, jeh, keheh, gaf and Farsi yeh, which the basic Arabic alphabet lacks.
bool IsPersianLetter(char16_t Ch)
{
    return Ch == 0x067E || Ch == 0x0686 || Ch == 0x0698 || Ch == 0x06A9 || Ch == 0x06AF || Ch == 0x06CC;
}

bool IsUrduLetter(char16_t Ch)
{
    // Inclusive ranges, covering letters and some of their presentation forms. None of the letters
    // IsPersianLetter accepts is among them, so a letter counts for one kind of evidence at most.
    static constexpr char16_t Ranges[][2] = {{0x0679, 0x0679}, {0x0688, 0x0688}, {0x0691, 0x0691}, {0x0695, 0x0695},
                                             {0x06B5, 0x06B5}, {0x06BA, 0x06BA}, {0x06BE, 0x06BE}, {0x06C1, 0x06C3},
                                             {0x06C6, 0x06C8}, {0x06CB, 0x06CB}, {0x06CE, 0x06CE}, {0x06D2, 0x06D3},
                                             {0x06D5, 0x06D5}, {0xFB66, 0xFB69}, {0xFB88, 0xFB89}, {0xFB8C, 0xFB8D},
                                             {0xFB9E, 0xFB9F}, {0xFBA6, 0xFBB1}, {0xFBD7, 0xFBDC}, {0xFBDE, 0xFBDF}};
    return std::any_of(std::begin(Ranges), std::end(Ranges),
                       [Ch](const char16_t* R) { return Ch >= R[0] && Ch <= R[1]; });
}

// Each unit must lie in a Hebrew, Arabic or related block, so a single space, European digit or
// Latin letter makes it false. Empty text is false too.
bool IsRightToLeftText(QStringView Text)
{
    return !Text.isEmpty() && std::all_of(Text.begin(), Text.end(), [](QChar C) {
        const char16_t u = C.unicode();
        return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
    });
}

// Replaces a presentation form by the ordinary letters it stands for, so U+FB01 gives "fi". An
// empty result means that there is nothing simpler to offer.
QString NormalizePresentationForm(char16_t Ch)
{
    const QString Source(QChar{Ch});
    QString Result = Source.normalized(QString::NormalizationForm_KC);
    if (Result.isEmpty() || Result.size() > 32 || Result == Source)
        return QString();
    // Isolated marks decompose into a space and the mark. U+FE76 gives U+0020 U+064E, and dropping
    // the space leaves just the mark.
    if (Result.size() >= 2 && Result[0] == u' ' && Result[1].unicode() >= 0x0300 && Result[1].unicode() <= 0x065F)
        Result.remove(0, 1);
    return Result;
}

// Ranks features by how directly their output stands for the source letters, with lower tried
// first: positional forms, then ligatures, composition, contextual and optional ones, local forms
// and the rest. Results must stay below 8, or they would spill into the next kind in GlyphText.
int GsubFeaturePriority(QByteArrayView Tag)
{
    if (Tag == "calt" || Tag == "dlig")
        return 3;
    if (Tag == "ccmp")
        return 2;
    if (Tag == "clig" || Tag == "liga" || Tag == "rlig")
        return 1;
    if (Tag == "fina" || Tag == "init" || Tag == "isol" || Tag == "medi")
        return 0;
    if (Tag == "locl")
        return 4;
    return 5;
}
