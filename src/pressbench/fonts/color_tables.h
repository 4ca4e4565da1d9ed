#pragma once
// Colour font tables: CPAL (palettes) and COLR (colour glyph layers and, from
// version 1, paint graphs). Both are parsed into records and keep their raw
// bytes, which are what is written back.

#include "pressbench/fonts/otf_tables.h"

#include <vector>

struct TOTFCPALTableHeader
{
    quint16 version = 0;
    quint16 numPaletteEntries = 0;
    quint16 numPalettes = 0;
    quint16 numColorRecords = 0;
    quint32 colorRecordsArrayOffset = 0;
};

class TOTFCPALTable : public TOTFUnknownTable
{
public:
    explicit TOTFCPALTable(TOTFFont* AFont) : TOTFUnknownTable(AFont, OTFTag("CPAL")) {}
    // Records that the counts and offsets place beyond the data are left
    // out; the font still loads.
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;

    TOTFCPALTableHeader Header;
    // First colour record of each palette.
    std::vector<quint16> ColorRecordIndices;
    // Version 1; read, not followed.
    quint32 PaletteTypesArrayOffset = 0;
    quint32 PaletteLabelsArrayOffset = 0;
    quint32 PaletteEntryLabelsArrayOffset = 0;
    // The file's bytes blue, green, red, alpha: blue low, alpha high.
    std::vector<quint32> ColorRecords;
};

struct TOTFCOLRTableHeader
{
    quint16 version = 0;
    quint16 numBaseGlyphRecords = 0;
    quint32 baseGlyphRecordsOffset = 0;
    quint32 layerRecordsOffset = 0;
    quint16 numLayerRecords = 0;
    // Version 1 and above; the last three are read and not followed.
    quint32 baseGlyphListOffset = 0;
    quint32 layerListOffset = 0;
    quint32 clipListOffset = 0;
    quint32 varIndexMapOffset = 0;
    quint32 itemVariationStoreOffset = 0;
};

struct TOTFBaseGlyphRecord
{
    quint16 glyphID = 0;
    quint16 firstLayerIndex = 0;
    quint16 numLayers = 0;
};

struct TOTFLayerRecord
{
    quint16 glyphID = 0;
    quint16 paletteIndex = 0;
};

struct TOTFBaseGlyphPaintRecord
{
    quint16 glyphID = 0;
    quint32 paintOffset = 0;
};

class TOTFCOLRTable : public TOTFUnknownTable
{
public:
    explicit TOTFCOLRTable(TOTFFont* AFont) : TOTFUnknownTable(AFont, OTFTag("COLR")) {}
    // As CPAL, records beyond the data are left out; a version-1 list
    // offset of 0 is an absent, empty list.
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;

    TOTFCOLRTableHeader Header;
    std::vector<TOTFBaseGlyphRecord> BaseGlyphRecords;
    std::vector<TOTFLayerRecord> LayerRecords;
    // Version 1 and above; the paint tables themselves are not read.
    std::vector<TOTFBaseGlyphPaintRecord> BaseGlyphPaintRecords;
    std::vector<quint32> LayerPaintOffsets;
};
