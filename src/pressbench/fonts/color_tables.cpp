/*
 * Parses palettes and colour glyph layers into records. Each loader lets the base class take the
 * table's bytes into Data, then runs a reader over them, following header offsets counted from the
 * start of the table. Counts taken from the file are cut to the bytes that are there before a
 * vector is sized, so a damaged count cannot force a huge allocation.
 */
#include "pressbench/fonts/color_tables.h"

void TOTFCPALTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    TOTFUnknownTable::LoadFromStream(S, ALength, ATag);
    TOTFReader R(Data);
    R.Get(Header.version), R.Get(Header.numPaletteEntries), R.Get(Header.numPalettes);
    R.Get(Header.numColorRecords), R.Get(Header.colorRecordsArrayOffset);
    ColorRecordIndices.clear();
    if (Header.numColorRecords != 0)
        ColorRecordIndices = R.Words(Header.numPalettes);
    if (Header.version == 1)
        R.Get(PaletteTypesArrayOffset), R.Get(PaletteLabelsArrayOffset), R.Get(PaletteEntryLabelsArrayOffset);
    // The seek must come before the bounding, which limits the count by what is left from the
    // first record on, at 4 bytes a record.
    R.Seek(qsizetype(Header.colorRecordsArrayOffset));
    ColorRecords.resize(std::size_t(R.Bounded(Header.numColorRecords, 4)));
    for (quint32& Color : ColorRecords) {
        // Kept in file byte order: the first byte (blue) lands lowest.
        const quint32 BigEndian = R.U32();
        // Hex bytes 10 20 30 FF are read as 0x102030FF and stored as 0xFF302010.
        Color = (BigEndian >> 24) | ((BigEndian >> 8) & 0xFF00) | ((BigEndian << 8) & 0xFF0000) | (BigEndian << 24);
    }
}

void TOTFCOLRTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    TOTFUnknownTable::LoadFromStream(S, ALength, ATag);
    TOTFReader R(Data);
    TOTFCOLRTableHeader& H = Header;
    R.Get(H.version), R.Get(H.numBaseGlyphRecords), R.Get(H.baseGlyphRecordsOffset), R.Get(H.layerRecordsOffset);
    R.Get(H.numLayerRecords);
    if (H.version >= 1) {
        R.Get(H.baseGlyphListOffset), R.Get(H.layerListOffset), R.Get(H.clipListOffset);
        R.Get(H.varIndexMapOffset), R.Get(H.itemVariationStoreOffset);
    }
    R.Seek(qsizetype(H.baseGlyphRecordsOffset));
    BaseGlyphRecords.resize(std::size_t(R.Bounded(H.numBaseGlyphRecords, 6)));
    for (TOTFBaseGlyphRecord& Rec : BaseGlyphRecords)
        R.Get(Rec.glyphID), R.Get(Rec.firstLayerIndex), R.Get(Rec.numLayers);
    R.Seek(qsizetype(H.layerRecordsOffset));
    LayerRecords.resize(std::size_t(R.Bounded(H.numLayerRecords, 4)));
    for (TOTFLayerRecord& Rec : LayerRecords)
        R.Get(Rec.glyphID), R.Get(Rec.paletteIndex);
    // Cleared before the version test, so that loading a version 0 table into a used object leaves
    // no old paint lists.
    BaseGlyphPaintRecords.clear();
    LayerPaintOffsets.clear();
    if (H.version < 1)
        return;
    if (H.baseGlyphListOffset != 0) {
        R.Seek(qsizetype(H.baseGlyphListOffset));
        // The list starts with its own 32-bit count, and reading it as the argument moves R to the
        // first record. A record takes 6 bytes in the file, a 16-bit id and a 32-bit offset.
        BaseGlyphPaintRecords.resize(std::size_t(R.Bounded(R.U32(), 6)));
        for (TOTFBaseGlyphPaintRecord& Rec : BaseGlyphPaintRecords)
            R.Get(Rec.glyphID), R.Get(Rec.paintOffset);
    }
    if (H.layerListOffset != 0) {
        R.Seek(qsizetype(H.layerListOffset));
        LayerPaintOffsets.resize(std::size_t(R.Bounded(R.U32(), 4)));
        for (quint32& Offset : LayerPaintOffsets)
            Offset = R.U32();
    }
}
