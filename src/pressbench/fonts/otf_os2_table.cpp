/*
 * Converts the OS/2 table between its version-dependent length in the file and a full record in
 * memory. Loading pads the bytes to full size before the fields are read; saving builds all fields
 * and cuts the result to the version's length.
 */
#include "pressbench/fonts/otf_os2_table.h"

#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"

#include <algorithm>

namespace {

constexpr qsizetype FullSize = 100;

// Bytes of the record a table of this version holds in the file.
qsizetype ReadSize(quint16 Version)
{
    // Version 0 gives 78, version 1 gives 86, versions 2 to 4 give 96 and version 5 gives 100.
    return 78 + (Version >= 1 ? 8 : 0) + (Version >= 2 ? 10 : 0) + (Version > 4 ? 4 : 0);
}

qsizetype WriteSize(quint16 Version)
{
    if (Version == 1)
        return 86;
    return Version >= 5 ? FullSize : 96;
}

}  // namespace

void TOTFOS2Table::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    const quint16 Version = TOTFReader(D).U16();
    // The bytes of later versions stay zero even when the table holds more.
    QByteArray Record = D.first(std::min(D.size(), ReadSize(Version)));
    // Zero padding also covers a table shorter than its version calls for.
    Record.resize(FullSize, '\0');
    ReadFields(*this, Record);
}

void TOTFOS2Table::SaveToStream(QIODevice& S)
{
    // A nonzero average is kept as it is. Otherwise glyphs without an outline are left out:
    // advances 500, 600 and an empty 250 average to 550.
    if (xAvgCharWidth == 0 && Font && Font->HMtxTable) {
        const std::vector<TOTFHMetricsRec>& Metrics = Font->HMtxTable->HMetrics;
        const std::size_t GlyphCount = Font->GlyfTable ? Font->GlyfTable->Glyphs.size() : 0;
        qint64 Sum = 0;
        qint64 Count = 0;
        for (std::size_t i = 0; i < std::min(Metrics.size(), GlyphCount); ++i)
            if (!Font->GlyfTable->Glyphs[i].Empty) {
                Sum += Metrics[i].advanceWidth;
                ++Count;
            }
        if (Count > 0)
            xAvgCharWidth = qint16(Sum / Count);
    }
    S.write(FieldBytes(*this).first(WriteSize(version)));
}
