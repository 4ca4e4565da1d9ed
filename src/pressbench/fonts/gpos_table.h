#pragma once
// Glyph positioning: the GPOS subtables that are applied (single and pair
// adjustments, mark-to-base attachment). The table class and its walk are
// TOTFGPOSTable (layout_tables.h, gpos_table.cpp).

#include "pressbench/fonts/layout_tables.h"

// An OpenType value record: the format it was read with and the eight
// values in bit order (XPlacement, YPlacement, XAdvance, YAdvance and four
// device offsets); only the first three are used.
struct TKerningValueRecord
{
    void Read(TOTFReader& R, quint16 AValueFormat);
    // Moves the glyph by the placements and widens it by the advance, each
    // × Scale.
    void ApplyTo(THtLayoutGlyph& Glyph, float Scale) const;

    quint16 ValueFormat = 0;
    qint16 Values[8] = {};
};

struct TSinglePosLookupHeader
{
    quint16 Format = 0;
    quint16 CoverageOffset = 0;
    quint16 ValueFormat = 0;
};

// Type 1.
class TSingleAdjustmentTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;

    TSinglePosLookupHeader Header;
    std::vector<TKerningValueRecord> Values;
    TCoverageTable Coverage;
};

struct TDoublePosLookupHeader
{
    quint16 Format = 0;
    quint16 CoverageOffset = 0;
    quint16 ValueFormat1 = 0;
    quint16 ValueFormat2 = 0;
};

struct TKerningPairValueRecord
{
    quint16 SecondGlyph = 0;
    TKerningValueRecord First;
    TKerningValueRecord Second;
};

// Type 2: glyph pairs (format 1). Class pairs (format 2) are read without
// coverage or pairs and never apply.
class TDoubleAdjustmentTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;

    TDoublePosLookupHeader Header;
    // Per coverage index, ascending by the second glyph.
    std::vector<std::vector<TKerningPairValueRecord>> PairSets;
    TCoverageTable Coverage;
};

struct TGlyphAnchor
{
    // Reads the anchor at R's position.
    void Read(TOTFReader R);

    bool Present = false;  // false for an anchor offset of 0
    quint16 Format = 0;
    qint16 X = 0;
    qint16 Y = 0;
    quint16 AnchorPoint = 0;
    quint16 XDevice = 0;
    quint16 YDevice = 0;
};

struct TMarktoBaseLookupHeader
{
    quint16 Format = 0;
    quint16 MarkCoverageOffset = 0;
    quint16 BaseCoverageOffset = 0;
    quint16 MarkClassCount = 0;
    quint16 MarkArrayOffset = 0;
    quint16 BaseArrayOffset = 0;
};

struct TMarkRecord
{
    quint16 MarkClass = 0;
    TGlyphAnchor Anchor;
};

// Type 4.
class TMarktoBaseAdjustmentTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;

    TMarktoBaseLookupHeader Header;
    TCoverageTable MarkCoverage;
    TCoverageTable BaseCoverage;
    std::vector<TMarkRecord> Marks;
    // Per base coverage index, one anchor per mark class.
    std::vector<std::vector<TGlyphAnchor>> BaseAnchors;
};
