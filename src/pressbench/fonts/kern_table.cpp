/*
 * Decodes the kern table into sorted pair lists and applies them to a layout. Loading keeps the
 * raw bytes in Data and fills Subtables, which ApplyToLayout then searches for each two
 * neighbouring glyphs.
 */
#include "pressbench/fonts/kern_table.h"

#include "pressbench/fonts/otf_font.h"

#include <algorithm>

namespace {

// A 4-byte key and a 2-byte value.
constexpr qsizetype PairSize = 6;
// Coverage flag bits below this value mark a format-0 body.
constexpr quint16 Format0FlagLimit = 16;

}  // namespace

void TOTFKerningTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    TOTFUnknownTable::LoadFromStream(S, ALength, ATag);
    Subtables.clear();
    // Subtables stays empty here, so ApplyToLayout moves nothing.
    if (Font && Font->RawLayoutTables)
        return;
    TOTFReader R(Data);
    Header.Version = R.U16();
    Header.TableCount = R.U16();
    if (Header.Version >= 2 || Header.TableCount == 0)
        return;
    if (Header.TableCount >= MaxSubtables)
        throw EHtFontException(QStringLiteral("Too many kern subtables"));
    // Subtables may overlap; together they decode at most the pairs the
    // table's bytes could hold six times over.
    qsizetype PairsLeft = Data.size();
    for (int n = 0; n < Header.TableCount; ++n) {
        const qsizetype Start = R.Pos();
        TKernSubtable& Subtable = Subtables.emplace_back();
        // Braces evaluate left to right, so the fields are read in file order.
        Subtable.Rec = {R.U16(), R.U16(), R.U16()};
        if ((Subtable.Rec.Coverage & 0xFF) < Format0FlagLimit) {
            TKernSubtable0Header& H = Subtable.Header;
            H = {R.U16(), R.U16(), R.U16(), R.U16()};
            const qsizetype Count = R.Bounded(H.PairCount, PairSize);
            PairsLeft -= Count;
            if (PairsLeft < 0)
                throw EHtFontException(QStringLiteral("Layout table kern is too large"));
            Subtable.Pairs.resize(std::size_t(Count));
            for (TKerningPairRec& Pair : Subtable.Pairs) {
                Pair.Key = R.U32();
                Pair.Value = R.I16();
            }
        }
        // Goes by the stated length, which also steps over bodies that were not decoded.
        R.Seek(Start + Subtable.Rec.Length);
    }
}

void TOTFKerningTable::ApplyToLayout(THtLayout& Layout) const
{
    const float Scale = LayoutScale(Layout);
    for (std::size_t i = 0; i + 1 < Layout.Glyphs.size(); ++i) {
        // Glyphs 3 and 5 give 3 × 65536 + 5 = 196613. The binary search relies on ascending keys.
        const quint32 Key = quint32(Layout.Glyphs[i].GlyphId) << 16 | Layout.Glyphs[i + 1].GlyphId;
        for (const TKernSubtable& Subtable : Subtables) {
            const auto It = std::lower_bound(Subtable.Pairs.begin(), Subtable.Pairs.end(), Key,
                                             [](const TKerningPairRec& Pair, quint32 K) { return Pair.Key < K; });
            if (It != Subtable.Pairs.end() && It->Key == Key) {
                // The first subtable holding the pair wins; later ones are not added.
                Layout.Glyphs[i + 1].XOffset = Scale * float(It->Value);
                break;
            }
        }
    }
}
