#pragma once
// The kern table: format-0 pair kerning in the 16-bit-version layout (a
// table in the 32-bit-version layout reads as having no subtables). The raw
// bytes stay in Data and are what is written back.

#include "pressbench/fonts/otf_tables.h"
#include "pressbench/fonts/text_layout.h"

#include <vector>

struct TKernHeader
{
    quint16 Version = 0;
    quint16 TableCount = 0;
};

struct TKernTableRec
{
    quint16 Version = 0;
    quint16 Length = 0;
    quint16 Coverage = 0;
};

struct TKernSubtable0Header
{
    quint16 PairCount = 0;
    quint16 SearchRange = 0;
    quint16 EntrySelector = 0;
    quint16 RangeShift = 0;
};

struct TKerningPairRec
{
    quint32 Key = 0;  // left glyph × 65536 + right glyph
    qint16 Value = 0;
};

struct TKernSubtable
{
    TKernTableRec Rec;
    TKernSubtable0Header Header;
    std::vector<TKerningPairRec> Pairs;  // ascending keys, as the font stores them
};

class TOTFKerningTable : public TOTFUnknownTable
{
public:
    // A table of this many subtables or more is refused.
    static constexpr int MaxSubtables = 256;

    explicit TOTFKerningTable(TOTFFont* AFont) : TOTFUnknownTable(AFont, OTFTag("kern")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // Sets the XOffset of the second glyph of each kerned pair.
    void ApplyToLayout(THtLayout& Layout) const;

    TKernHeader Header;
    std::vector<TKernSubtable> Subtables;
};
