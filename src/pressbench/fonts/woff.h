#pragma once
// WOFF 1.0 files: the header and table entries. TOTFFont's WOFF reader and
// writer, its @font-face text and the conversion functions (declared with
// TOTFFont) are defined in woff.cpp.

#include "pressbench/fonts/otf_font.h"

constexpr quint32 WOFFSignature = OTFTag("wOFF");
constexpr qint64 WOFFHeaderSize = 44;
constexpr qint64 WOFFEntrySize = 20;
// Tables shorter than this are stored as they are.
constexpr quint32 WOFFMinCompressedLength = 256;
// The decoded tables of one WOFF file may not add up to more than this:
// a small file cannot inflate without bound.
constexpr qint64 WOFFInflationBudget = qint64(256) << 20;

struct TWOFFHeader
{
    quint32 Signature = WOFFSignature;
    quint32 Flavor = 0;
    quint32 Length = 0;
    quint16 NumTables = 0;
    quint16 Reserved = 0;
    quint32 TotalSfntSize = 0;
    quint16 MajorVersion = 1;
    quint16 MinorVersion = 0;
    quint32 MetaOffset = 0;
    quint32 MetaLength = 0;
    quint32 MetaOrigLength = 0;
    quint32 PrivOffset = 0;
    quint32 PrivLength = 0;

    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(Signature), Visit(Flavor), Visit(Length), Visit(NumTables), Visit(Reserved), Visit(TotalSfntSize);
        Visit(MajorVersion), Visit(MinorVersion), Visit(MetaOffset), Visit(MetaLength), Visit(MetaOrigLength);
        Visit(PrivOffset), Visit(PrivLength);
    }
};

struct TWOFFTableEntry
{
    quint32 Tag = 0;
    quint32 Offset = 0;
    quint32 CompLength = 0;
    quint32 OrigLength = 0;
    quint32 OrigChecksum = 0;

    template <class F>
    void VisitFields(F&& Visit)
    {
        Visit(Tag), Visit(Offset), Visit(CompLength), Visit(OrigLength), Visit(OrigChecksum);
    }
};

// Text as the inside of a single-quoted CSS string: quotes, backslashes,
// "<" and control characters escaped, so a family name from a document
// ends the string only where the rule does.
QString CSSSingleQuotedText(const QString& Text);
