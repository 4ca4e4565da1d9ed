#pragma once
// TrueType outlines: the loca and glyf tables. Glyph bytes are kept as read
// and written back with a fresh loca; subsetting empties unused glyphs but
// never renumbers them. GlyphFromPath builds simple glyphs from recorded
// paths (cubic curves become quadratic ones).

#include "pressbench/fonts/otf_tables.h"

#include <limits>
#include <vector>

class THtCustomPath;

// loca: numGlyphs + 1 offsets in the short (offset / 2) or long form.
class TOTFLocaTable : public TOTFTable
{
public:
    explicit TOTFLocaTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("loca")) {}
    // The form from head.indexToLocFormat; maxp.numGlyphs + 1 offsets (cut
    // to the table's bytes). Read it after head and maxp.
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // The array of the current form, as the glyf writer left it.
    void SaveToStream(QIODevice& S) override;

    // Byte offset of entry Index in the current form; entries past the
    // array answer the last one (0 when there is none).
    quint32 GlyphOffset(std::size_t Index) const;
    std::size_t EntryCount() const { return IsShort ? ShortOffsets.size() : LongOffsets.size(); }

    bool IsShort = true;
    std::vector<quint16> ShortOffsets;
    std::vector<quint32> LongOffsets;
};

struct TOTFGlyphPoint
{
    qint16 x = 0;  // relative to the previous point (the first to 0, 0)
    qint16 y = 0;
    quint8 OnCurve = 0;
    quint8 EndOfContour = 0;
};

struct TOTFGlyph
{
    static constexpr qint32 NoAdvanceWidth = std::numeric_limits<qint32>::max();

    bool IsComposite() const { return numberOfContours == -1; }

    qint16 numberOfContours = 0;  // -1: composite
    qint16 xMin = 0;
    qint16 yMin = 0;
    qint16 xMax = 0;
    qint16 yMax = 0;
    // The bytes after the 10-byte header, big-endian, written back as they are.
    QByteArray Data;
    // Decoded form of an outline built by GlyphFromPath; empty for glyphs
    // read from a file.
    std::vector<quint16> EndPoints;
    std::vector<TOTFGlyphPoint> Points;
    std::vector<quint8> Flags;
    std::vector<quint8> Instructions;
    bool Empty = false;
    bool Used = false;
    qint32 AdvanceWidth = NoAdvanceWidth;
    qint32 LeftSideBearing = 0;
};

class TOTFGlyphTable : public TOTFTable
{
public:
    explicit TOTFGlyphTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("glyf")) {}
    // One glyph per loca interval (maxp.numGlyphs, cut to the loca entries
    // the font has). Read it after loca.
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // The included, non-empty glyphs, each padded to 4 bytes; fills the
    // font's loca table (when there is one) with their offsets.
    void SaveToStream(QIODevice& S) override;
    // KeepComponents, then every glyph not Used becomes Empty.
    void Prepare() override;

    int Count() const { return int(Glyphs.size()); }
    // The non-empty glyphs' data plus 10 bytes each stay below 65000 bytes.
    bool ShortLocaFits() const;
    // Marks the components of every used composite as used, also those
    // reached through another composite (a visited set ends cycles).
    void KeepComponents();

    std::vector<TOTFGlyph> Glyphs;
};

// Component glyph ids of a composite glyph's data, in record order.
std::vector<quint16> CompositeGlyphComponents(const TOTFGlyph& Glyph);
// Replaces the glyph by a simple glyph of the path's outline (font units,
// y upwards).
void GlyphFromPath(TOTFGlyph& Glyph, const THtCustomPath& Path);
// Appends a component with word x/y offsets; LastComponent clears the
// more-components flag.
void AddCompositeComponent(TOTFGlyph& Glyph, quint16 GlyphId, qint16 XOffset, qint16 YOffset, bool LastComponent);
