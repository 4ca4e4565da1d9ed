/*
 * Loads and saves four tables that lean on one another through the shared Font pointer. Loading
 * hmtx takes its two array lengths from hhea and maxp, so both have to be loaded before it. Saving
 * works the other way round: hhea counts the hmtx records, and head, hhea and maxp measure the
 * outlines in glyf, so those two tables need their final content before the writers run.
 */
#include "pressbench/fonts/otf_metric_tables.h"

#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

qint64 SecondsSince1904(const QDateTime& T)
{
    static const QDateTime Epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    // Relabels the local date and time as UTC without converting them, which keeps zone offsets
    // and daylight saving out of the difference: 1904-01-02 00:00 in any zone gives 86400.
    const QDateTime WallClock(T.date(), T.time(), Qt::UTC);
    return std::llround(double(Epoch.msecsTo(WallClock)) / 1000.0);
}

void TOTFFontHeaderTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    ReadFields(*this, LoadBytes(S, ALength, ATag));
}

void TOTFFontHeaderTable::SaveToStream(QIODevice& S)
{
    if (Font && Font->GlyfTable) {
        xMin = yMin = 32767;
        xMax = yMax = 0;
        for (const TOTFGlyph& G : Font->GlyfTable->Glyphs) {
            xMin = std::min(xMin, G.xMin);
            yMin = std::min(yMin, G.yMin);
            xMax = std::max(xMax, G.xMax);
            yMax = std::max(yMax, G.yMax);
        }
        // Readers of loca take 0 as 16-bit offsets and 1 as 32-bit ones, so this has to agree with
        // the form in which loca is written.
        indexToLocFormat = Font->GlyfTable->ShortLocaFits() ? 0 : 1;
    }
    // A Clock that returns a fixed time makes the saved bytes repeatable.
    created = modified = SecondsSince1904(Clock ? Clock() : QDateTime::currentDateTime());
    S.write(FieldBytes(*this));
}

void TOTFHHeaderTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    ReadFields(*this, LoadBytes(S, ALength, ATag));
}

void TOTFHHeaderTable::SaveToStream(QIODevice& S)
{
    advanceWidthMax = 0;
    minLeftSideBearing = minRightSideBearing = 32767;
    xMaxExtent = 0;
    numberOfHMetrics = 0;
    if (Font && Font->HMtxTable) {
        const std::vector<TOTFHMetricsRec>& Metrics = Font->HMtxTable->HMetrics;
        numberOfHMetrics = quint16(Metrics.size());
        const std::size_t GlyphCount = Font->GlyfTable ? Font->GlyfTable->Glyphs.size() : 0;
        // Metrics and glyphs pair up by index, so the shorter list ends the loop.
        for (std::size_t i = 0; i < std::min(Metrics.size(), GlyphCount); ++i) {
            const TOTFHMetricsRec& M = Metrics[i];
            const TOTFGlyph& G = Font->GlyfTable->Glyphs[i];
            const int Extent = G.xMax - G.xMin;
            advanceWidthMax = std::max(advanceWidthMax, M.advanceWidth);
            minLeftSideBearing = std::min(minLeftSideBearing, M.leftSideBearing);
            // What the advance leaves after the left bearing and the outline: 600 - 50 - 480 = 70,
            // while xMaxExtent for the same glyph is 50 + 480 = 530. The sums are done in int
            // before narrowing.
            minRightSideBearing =
                qint16(std::min<int>(minRightSideBearing, M.advanceWidth - M.leftSideBearing - Extent));
            xMaxExtent = qint16(std::max<int>(xMaxExtent, M.leftSideBearing + Extent));
        }
    }
    S.write(FieldBytes(*this));
}

void TOTFMaxProfileTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    TOTFReader R(D);
    R.Get(version);
    R.Get(numGlyphs);
    // Zeroing the fields in the other case keeps values of an earlier load from lingering.
    if (version == Version10)
        VisitVersion1([&R](quint16& Field) { R.Get(Field); });
    else
        VisitVersion1([](quint16& Field) { Field = 0; });
}

void TOTFMaxProfileTable::SaveToStream(QIODevice& S)
{
    if (Font && Font->GlyfTable) {
        const std::vector<TOTFGlyph>& Glyphs = Font->GlyfTable->Glyphs;
        numGlyphs = quint16(Glyphs.size());
        // Starting at 0 keeps the negative contour count of composite glyphs out of the unsigned
        // field.
        qint16 Contours = 0;
        for (const TOTFGlyph& G : Glyphs) {
            Contours = std::max(Contours, G.numberOfContours);
            // End points are the index of each contour's last point, so the last one plus 1 is the
            // point count: 3 and 7 mean 8 points.
            if (!G.EndPoints.empty())
                maxPoints = quint16(std::max<int>(maxPoints, G.EndPoints.back() + 1));
        }
        maxContours = quint16(Contours);
    }
    const QByteArray Bytes = FieldBytes(*this);
    // Version 0.5 stops after version (4 bytes) and numGlyphs (2 bytes).
    S.write(version == Version05 ? Bytes.first(6) : Bytes);
}

void TOTFHMetricsTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    TOTFReader R(D);
    const int LongCount = Font && Font->HHeaTable ? Font->HHeaTable->numberOfHMetrics : 0;
    const int GlyphCount = Font && Font->MaxPTable ? Font->MaxPTable->numGlyphs : 0;
    HMetrics.resize(std::size_t(R.Bounded(LongCount, 4)));
    for (TOTFHMetricsRec& M : HMetrics) {
        R.Get(M.advanceWidth);
        R.Get(M.leftSideBearing);
    }
    // The bearings start after the declared number of long metrics, not the number stored above: 3
    // of them put the start at byte 12.
    R.Seek(qsizetype(LongCount) * 4);
    // With 5 glyphs and 3 long metrics, 2 bearings follow.
    LeftSideBearings.resize(std::size_t(R.Bounded(GlyphCount - LongCount, 2)));
    for (qint16& Bearing : LeftSideBearings)
        R.Get(Bearing);
}

// The split between the two arrays is not marked in these bytes; readers find it through
// numberOfHMetrics, so hhea must be saved from the same HMetrics.
void TOTFHMetricsTable::SaveToStream(QIODevice& S)
{
    TOTFWriter W;
    for (const TOTFHMetricsRec& M : HMetrics) {
        W.Put(M.advanceWidth);
        W.Put(M.leftSideBearing);
    }
    for (qint16 Bearing : LeftSideBearings)
        W.Put(Bearing);
    S.write(W.Data);
}
