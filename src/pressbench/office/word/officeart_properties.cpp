/*
 * Reads the drawing layer's records: an eight-byte header first, then a table of six-byte entries,
 * then the complex data those entries announce. Small fixed-size values go through one read that
 * fills with zeros at the stream's end, so a cut record yields zeros rather than an error. A
 * property table may be built up over several calls, and a lookup answers the entry added last.
 */
#include "pressbench/office/word/officeart_properties.h"

#include "pressbench/office/metafile/metafile_html.h"
#include "pressbench/office/word/word_bytes.h"

#include <QIODevice>

#include <algorithm>
#include <exception>

namespace {

constexpr int VerticesProperty = 0x0145;
constexpr int SegmentsProperty = 0x0146;
constexpr quint16 ComplexFlag = 0x8000;

}  // namespace

QByteArray ReadOfficeArtBytes(QIODevice& Stream, qint64 Count)
{
    if (Count <= 0)
        return {};
    const qint64 Left = std::max<qint64>(0, Stream.size() - Stream.pos());
    QByteArray Bytes = Stream.read(std::min(Count, Left));
    // Zero-filled, bounded: a length field never sizes more than the stream holds plus the fill.
    if (Bytes.size() < Count && Count <= (qint64(1) << 20))
        Bytes.resize(Count, '\0');
    return Bytes;
}

quint16 ReadOfficeArtU16(QIODevice& Stream)
{
    return wordbytes::U16(ReadOfficeArtBytes(Stream, 2), 0);
}

quint32 ReadOfficeArtU32(QIODevice& Stream)
{
    return wordbytes::U32(ReadOfficeArtBytes(Stream, 4), 0);
}

TOfficeArtRecordHeader ReadOfficeArtHeader(QIODevice& Stream)
{
    const QByteArray B = ReadOfficeArtBytes(Stream, 8);
    TOfficeArtRecordHeader H;
    const quint16 First = wordbytes::U16(B, 0);
    // The first word packs two numbers: 0x0A3F gives version 0xF and instance 0xA3.
    H.Version = First & 0xF;
    H.Instance = First >> 4;
    H.Type = wordbytes::U16(B, 2);
    H.Length = wordbytes::U32(B, 4);
    return H;
}

void ReadOfficeArtProperties(TOfficeArtProperties& Properties, QIODevice& Stream, const TOfficeArtRecordHeader& Header)
{
    const qint64 End = Stream.pos() + qint64(Header.Length);
    const qint64 Limit = std::min<qint64>(End, Stream.size());
    const std::size_t First = Properties.size();
    std::vector<bool> Complex;
    // The header's instance is the number of entries; a table cut short ends at its last whole
    // entry.
    for (int i = 0; i < Header.Instance && Stream.pos() + 6 <= Limit; ++i) {
        const QByteArray Entry = ReadOfficeArtBytes(Stream, 6);
        TOfficeArtProperty P;
        const quint16 Id = wordbytes::U16(Entry, 0);
        P.Id = Id;
        P.Value = qint32(wordbytes::U32(Entry, 2));
        Properties.push_back(P);
        Complex.push_back(Id & ComplexFlag);
    }
    // Complex data follow the whole table in entry order, so they are read in a second pass. The
    // index is taken from First because Complex knows just this call's entries.
    for (std::size_t i = First; i < Properties.size(); ++i) {
        TOfficeArtProperty& P = Properties[i];
        const int Id = P.Id & 0x3FFF;
        if (Complex[i - First]) {
            qint64 Size = quint32(P.Value);
            if (Id == VerticesProperty || Id == SegmentsProperty) {
                const qint64 At = Stream.pos();
                const QByteArray Head = ReadOfficeArtBytes(Stream, 6);
                Stream.seek(At);
                const quint16 ElementSize = wordbytes::U16(Head, 4);
                // Six header bytes plus the elements; 0xFFF0 stands for four-byte elements, so 10
                // points take 10 * 4 + 6 = 46 bytes.
                Size = qint64(wordbytes::U16(Head, 0)) * (ElementSize == 0xFFF0 ? 4 : ElementSize) + 6;
            }
            const qint64 Left = std::max<qint64>(0, Limit - Stream.pos());
            P.Complex = Stream.read(std::min(Size, Left));
        }
        P.Id = quint16(Id);
    }
    Stream.seek(std::min<qint64>(End, Stream.size()));
}

const TOfficeArtProperty* FindOfficeArtProperty(const TOfficeArtProperties& Properties, int Id)
{
    for (auto It = Properties.rbegin(); It != Properties.rend(); ++It)
        if (It->Id == Id)
            return &*It;
    return nullptr;
}

double FixedToFloat(qint32 Value)
{
    // 0xFFFF8000 gives -1 + 32768 / 65536 = -0.5: the fraction is added upwards even below zero.
    return qint16(quint16(quint32(Value) >> 16)) + (quint32(Value) & 0xFFFF) / 65536.0;
}

void PictImageToHtml(const QByteArray& Bytes, const QRectF& Rect, bool NoImages, QString& HTML)
{
    HTML.clear();
    try {
        HTML = PictBytesToHTML(Bytes, Rect, QString(), NoImages);
    } catch (const std::exception&) {
        HTML.clear();
    }
}
