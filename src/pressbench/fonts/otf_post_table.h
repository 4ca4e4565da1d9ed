#pragma once
// The post table. Read in full (glyph names of version 2.0 included), it is
// always written as version 3.0: the 32-byte header only.

#include "pressbench/fonts/otf_tables.h"

#include <vector>

class TOTFPostScriptTable : public TOTFTable
{
public:
    static constexpr quint32 Version20 = 0x00020000;
    static constexpr quint32 Version30 = 0x00030000;

    explicit TOTFPostScriptTable(TOTFFont* AFont) : TOTFTable(AFont, OTFTag("post")) {}
    void LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag) override;
    void SaveToStream(QIODevice& S) override;

    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(version), Visit(italicAngle), Visit(underlinePosition), Visit(underlineThickness);
        Visit(isFixedPitch), Visit(minMemType42), Visit(maxMemType42), Visit(minMemType1), Visit(maxMemType1);
    }

    quint32 version = Version30;
    qint32 italicAngle = 0;  // 16.16 fixed
    qint16 underlinePosition = 0;
    qint16 underlineThickness = 0;
    quint32 isFixedPitch = 0;
    quint32 minMemType42 = 0;
    quint32 maxMemType42 = 0;
    quint32 minMemType1 = 0;
    quint32 maxMemType1 = 0;
    // Version 2.0 only.
    quint16 numGlyphs = 0;
    std::vector<quint16> GlyphNameIndex;
    // One name per glyph whose index is above 257, in glyph order.
    std::vector<QByteArray> GlyphNames;
};
