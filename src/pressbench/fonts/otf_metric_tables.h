#pragma once
// The header and metric tables: head, hhea, maxp and hmtx. The writers of
// head, hhea and maxp recompute their derived fields from the font's glyf
// and hmtx tables first.

#include "pressbench/fonts/otf_tables.h"

#include <QDateTime>

#include <functional>
#include <vector>

// head (54 bytes).
class TOTFFontHeaderTable : public TOTFTable
{
public:
    explicit TOTFFontHeaderTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("head")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // Bounding box and loca form from the glyf table, created and modified
    // from Clock, then the 54 bytes.
    void SaveToStream(QIODevice& S) override;

    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(majorVersion), Visit(minorVersion), Visit(fontRevision), Visit(checkSumAdjustment);
        Visit(magicNumber), Visit(flags), Visit(unitsPerEm), Visit(created), Visit(modified);
        Visit(xMin), Visit(yMin), Visit(xMax), Visit(yMax), Visit(macStyle), Visit(lowestRecPPEM);
        Visit(fontDirectionHint), Visit(indexToLocFormat), Visit(glyphDataFormat);
    }

    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    quint32 fontRevision = 0;
    quint32 checkSumAdjustment = 0;
    quint32 magicNumber = 0;
    quint16 flags = 0;
    quint16 unitsPerEm = 0;
    qint64 created = 0;  // seconds since 1904-01-01 00:00
    qint64 modified = 0;
    qint16 xMin = 0;
    qint16 yMin = 0;
    qint16 xMax = 0;
    qint16 yMax = 0;
    quint16 macStyle = 0;
    quint16 lowestRecPPEM = 0;
    qint16 fontDirectionHint = 0;
    qint16 indexToLocFormat = 0;
    qint16 glyphDataFormat = 0;

    // "Now" for created and modified (local wall-clock time); empty means
    // the system clock.
    std::function<QDateTime()> Clock;
};

// Seconds from 1904-01-01 00:00 to the wall-clock time of T, rounded.
qint64 SecondsSince1904(const QDateTime& T);

// hhea (36 bytes).
class TOTFHHeaderTable : public TOTFTable
{
public:
    explicit TOTFHHeaderTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("hhea")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // Extents and numberOfHMetrics from hmtx and glyf, then the 36 bytes.
    void SaveToStream(QIODevice& S) override;

    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(majorVersion), Visit(minorVersion), Visit(ascender), Visit(descender), Visit(lineGap);
        Visit(advanceWidthMax), Visit(minLeftSideBearing), Visit(minRightSideBearing), Visit(xMaxExtent);
        Visit(caretSlopeRise), Visit(caretSlopeRun), Visit(caretOffset);
        for (qint16& R : reserved)
            Visit(R);
        Visit(metricDataFormat), Visit(numberOfHMetrics);
    }

    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    qint16 ascender = 0;
    qint16 descender = 0;
    qint16 lineGap = 0;
    quint16 advanceWidthMax = 0;
    qint16 minLeftSideBearing = 0;
    qint16 minRightSideBearing = 0;
    qint16 xMaxExtent = 0;
    qint16 caretSlopeRise = 0;
    qint16 caretSlopeRun = 0;
    qint16 caretOffset = 0;
    qint16 reserved[4] = {};
    qint16 metricDataFormat = 0;
    quint16 numberOfHMetrics = 0;
};

// maxp: 6 bytes for version 0.5, 32 bytes for version 1.0.
class TOTFMaxProfileTable : public TOTFTable
{
public:
    static constexpr quint32 Version05 = 0x00005000;
    static constexpr quint32 Version10 = 0x00010000;

    explicit TOTFMaxProfileTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("maxp")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    // numGlyphs, maxContours and maxPoints from glyf, then the record.
    void SaveToStream(QIODevice& S) override;

    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(version), Visit(numGlyphs);
        VisitVersion1(Visit);
    }
    template <class F>
    void VisitVersion1(F&& Visit)
    {
        Visit(maxPoints), Visit(maxContours), Visit(maxCompositePoints), Visit(maxCompositeContours);
        Visit(maxZones), Visit(maxTwilightPoints), Visit(maxStorage), Visit(maxFunctionDefs);
        Visit(maxInstructionDefs), Visit(maxStackElements), Visit(maxSizeOfInstructions);
        Visit(maxComponentElements), Visit(maxComponentDepth);
    }

    quint32 version = Version10;
    quint16 numGlyphs = 0;
    quint16 maxPoints = 0;
    quint16 maxContours = 0;
    quint16 maxCompositePoints = 0;
    quint16 maxCompositeContours = 0;
    quint16 maxZones = 0;
    quint16 maxTwilightPoints = 0;
    quint16 maxStorage = 0;
    quint16 maxFunctionDefs = 0;
    quint16 maxInstructionDefs = 0;
    quint16 maxStackElements = 0;
    quint16 maxSizeOfInstructions = 0;
    quint16 maxComponentElements = 0;
    quint16 maxComponentDepth = 0;
};

struct TOTFHMetricsRec
{
    quint16 advanceWidth = 0;
    qint16 leftSideBearing = 0;
};

// hmtx: numberOfHMetrics (hhea) long metrics, then numGlyphs (maxp) minus
// that many side bearings. Read it after hhea and maxp.
class TOTFHMetricsTable : public TOTFTable
{
public:
    explicit TOTFHMetricsTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("hmtx")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    void SaveToStream(QIODevice& S) override;

    std::vector<TOTFHMetricsRec> HMetrics;
    std::vector<qint16> LeftSideBearings;
};
