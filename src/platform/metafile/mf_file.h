#pragma once
// Enhanced (EMF) and Windows (WMF, placeable or not) metafiles as a list of
// records. Reading checks every record against the data with libuemf's
// bounds-checked parsers before anything looks inside it, so a record in the
// list is safe to decode. The record list is also the model a writer
// appends to.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <vector>

// Malformed or unsupported metafile data.
DECLARE_EXCEPTION(EMetafileError, Exception)

enum class TMetafileKind : quint8
{
    Emf,
    Wmf
};

// One record: its type and its whole bytes (size and type fields
// included), little-endian as stored.
struct TMetafileRecord
{
    quint32 Type = 0;
    QByteArray Bytes;
};

class TMetafile
{
public:
    // The largest data and record count accepted.
    static constexpr qsizetype MaxBytes = qsizetype(256) << 20;
    static constexpr qsizetype MaxRecords = qsizetype(1) << 22;

    // Parses Data; raises EMetafileError when it is not a well-formed EMF
    // or WMF. Records after the end-of-file record are ignored.
    static TMetafile FromBytes(const QByteArray& Data);

    TMetafileKind Kind() const { return FKind; }
    const std::vector<TMetafileRecord>& Records() const { return FRecords; }
    // The picture's extent in logical units: EMF bounds (device units of
    // the reference device), WMF placeable bounding box; empty for a WMF
    // without placeable header.
    QRect Bounds() const { return FBounds; }
    // EMF frame in 0.01 mm; the placeable box converted for a WMF.
    QRect FrameHundredthMM() const { return FFrame; }
    // The size in pixels at 96 dpi that a picture object reports: the frame
    // converted to pixels (EMF) or the placeable box at its units per inch
    // (WMF); 0 x 0 when unknown.
    QSize Size() const { return FSize; }
    // WMF placeable units per inch (1440 when absent); EMF: 0.
    quint16 UnitsPerInch() const { return FInch; }

private:
    static TMetafile ReadEmf(const QByteArray& Data);
    static TMetafile ReadWmf(const QByteArray& Data);

    TMetafileKind FKind = TMetafileKind::Emf;
    std::vector<TMetafileRecord> FRecords;
    QRect FBounds;
    QRect FFrame;
    QSize FSize;
    quint16 FInch = 0;
};
