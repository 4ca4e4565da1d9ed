#pragma once
// Property tables of the Office drawing layer's shape records, the record
// header every drawing record starts with, and reads from a record stream
// that fill with zeros where the stream ends.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;

struct TOfficeArtRecordHeader
{
    quint16 Version = 0;  // low 4 bits of the first word
    quint16 Instance = 0;
    quint16 Type = 0;
    quint32 Length = 0;
};

struct TOfficeArtProperty
{
    quint16 Id = 0;  // complex and blip flags cleared
    qint32 Value = 0;
    QByteArray Complex;
};
using TOfficeArtProperties = std::vector<TOfficeArtProperty>;

// Count bytes from the stream's position; the part past its end reads as
// zeros (the position still moves on by what was there).
QByteArray ReadOfficeArtBytes(QIODevice& Stream, qint64 Count);
quint16 ReadOfficeArtU16(QIODevice& Stream);
quint32 ReadOfficeArtU32(QIODevice& Stream);
TOfficeArtRecordHeader ReadOfficeArtHeader(QIODevice& Stream);

// Appends the table of an OPT record (its header already read) and leaves
// the stream at the record's end. Vertex and segment arrays are sized from
// their own array headers, never beyond the record.
void ReadOfficeArtProperties(TOfficeArtProperties& Properties, QIODevice& Stream, const TOfficeArtRecordHeader& Header);
// The last entry with the id; null when none.
const TOfficeArtProperty* FindOfficeArtProperty(const TOfficeArtProperties& Properties, int Id);
// 16.16 fixed point, the integer part signed.
double FixedToFloat(qint32 Value);

// A Macintosh PICT picture as HTML in the frame; empty when it cannot be
// rendered.
void PictImageToHtml(const QByteArray& Bytes, const QRectF& Rect, bool NoImages, QString& HTML);
