#pragma once
// Glyph substitution: the GSUB table, its walk over a layout (script,
// language system and features chosen per glyph, joining conditions of
// cursive scripts, stylistic sets through the layout's mask), the subtables
// of the lookup types that are applied, and the builder that adds ligatures
// to a table made in memory.

#include "pressbench/fonts/layout_tables.h"

#include <span>

class TOTFGSUBTable : public TOTFGPOSTable
{
public:
    explicit TOTFGSUBTable(TOTFFont* AFont) : TOTFGPOSTable(AFont, OTFTag("GSUB")) {}

    TLookupSubtableClass SubtableClass(quint16 LookupType) const override;
    // Substitutes glyphs of the layout; builds the feature masks first when
    // they are empty.
    void ApplyToLayout(THtLayout& Layout) override;
    // One mask per glyph of the font, with the row of every feature set for
    // the glyphs its lookups cover.
    void BuildGlyphFeatureMasks();
    // Adds the ligature of Glyphs (the first glyph, then ComponentCount
    // components) to the liga feature of the script's last language
    // system, creating what is missing. ScriptTag is packed like ScriptTags.
    void AddLigature(quint32 ScriptTag, std::span<const quint16> Glyphs, quint16 LigGlyph, int ComponentCount);

private:
    // Whether the feature applies at glyph Index (the joining conditions,
    // ital, ltra and rtla; stylistic sets through the layout's mask).
    bool FeatureApplies(const TFeatureTableHeader& Feature, const THtLayout& Layout, int Index,
                        const TGlyphFeatureMask* Mask) const;
    TFeatureTableHeader& LigaFeature(TOTFLang& Lang);
    TLookupTable& LigatureLookup(TFeatureTableHeader& Feature);
};

// Type 1.
class TSingleSubLookupTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;
    void RemapGlyphs(int TagIndex) override { RemapCoverage(Coverage, TagIndex); }

    quint16 Format = 0;
    quint16 DeltaGlyphID = 0;
    std::vector<quint16> Substitutes;
    TCoverageTable Coverage;
};

// Type 2.
class TMultiSubLookupTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;
    void RemapGlyphs(int TagIndex) override { RemapCoverage(Coverage, TagIndex); }

    quint16 Format = 0;
    TCoverageTable Coverage;
    std::vector<std::vector<quint16>> Sequences;
};

struct TAlternateSubHeader
{
    quint16 Format = 0;
    quint16 CoverageOffset = 0;
    quint16 SetCount = 0;
};

// Type 3.
class TAlternateSubAdjustmentTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;
    void RemapGlyphs(int TagIndex) override { RemapCoverage(Coverage, TagIndex); }

    TAlternateSubHeader Header;
    TCoverageTable Coverage;
    std::vector<std::vector<quint16>> AlternateSets;
};

struct TLigature
{
    quint16 LigGlyph = 0;
    std::vector<quint16> Components;  // the glyphs after the first
};
using TLigatureSet = std::vector<TLigature>;

struct TLigatureSubHeader
{
    quint16 Format = 0;
    quint16 CoverageOffset = 0;
    quint16 SetCount = 0;
};

// Type 4.
class TLigatureSubAdjustmentTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;
    void RemapGlyphs(int TagIndex) override { RemapCoverage(Coverage, TagIndex); }

    TLigatureSubHeader Header;
    TCoverageTable Coverage;
    std::vector<TLigatureSet> LigatureSets;
};

struct TSequenceLookupRecord
{
    quint16 SequenceIndex = 0;
    quint16 LookupListIndex = 0;
};

struct TChainedSeqRule
{
    std::vector<quint16> Backtrack;
    std::vector<quint16> Input;  // after the first glyph
    std::vector<quint16> Lookahead;
    std::vector<TSequenceLookupRecord> LookupRecords;
};

struct TChainedSub61Header
{
    quint16 Format = 0;
    TCoverageTable Coverage;
    std::vector<std::vector<TChainedSeqRule>> RuleSets;
};

struct TChainedSub63Header
{
    quint16 Format = 0;
    std::vector<TCoverageTable> Backtrack;
    std::vector<TCoverageTable> Input;
    std::vector<TCoverageTable> Lookahead;
    std::vector<TSequenceLookupRecord> LookupRecords;
};

// Type 6, formats 1 and 3; another format never applies.
class TChainedSubTable : public TLookupSubtable
{
public:
    using TLookupSubtable::TLookupSubtable;
    bool Apply(THtLayout& Layout, int Index) override;
    void LoadFromStream(TOTFReader R) override;
    void RemapGlyphs(int TagIndex) override;

    quint16 Format = 0;
    TChainedSub61Header Format1;
    TChainedSub63Header Format3;

private:
    void LoadFormat1(TOTFReader R);
    void LoadFormat3(TOTFReader R);
    bool ApplyFormat1(THtLayout& Layout, int Index);
    bool ApplyFormat3(THtLayout& Layout, int Index);
    void ApplyLookupRecords(const std::vector<TSequenceLookupRecord>& Records, THtLayout& Layout, int Index);
    std::vector<TSequenceLookupRecord> ReadLookupRecords(TOTFReader& R);
};
