#pragma once
// Builds small EMF files for tests with libuemf's record writers: a header
// for a picture of a given pixel size at 96 dpi, then appended records.

#include <uemf.h>

#include <QByteArray>
#include <QSize>
#include <QtEndian>

class TEmfBuilder
{
public:
    // The frame of Size pixels at 96 dpi, in 0.01 mm.
    explicit TEmfBuilder(QSize Size)
    {
        // The track needs a file name; nothing is written to it.
        emf_start("/dev/null", 1 << 16, 1 << 16, &FTrack);
        const U_RECTL Bounds = rectl_set(U_POINTL{0, 0}, U_POINTL{Size.width() - 1, Size.height() - 1});
        const U_RECTL Frame = rectl_set(U_POINTL{0, 0}, U_POINTL{qint32(qint64(Size.width()) * 2540 / 96 + 1),
                                                                 qint32(qint64(Size.height()) * 2540 / 96 + 1)});
        // A reference device of 96 dpi: 960 pixels in 254 mm.
        Add(U_EMRHEADER_set(Bounds, Frame, nullptr, 0, nullptr, sizel_set(960, 960), sizel_set(254, 254), 0));
    }
    ~TEmfBuilder() { emf_free(&FTrack); }
    TEmfBuilder(const TEmfBuilder&) = delete;
    TEmfBuilder& operator=(const TEmfBuilder&) = delete;

    TEmfBuilder& Add(char* Record)
    {
        emf_append(reinterpret_cast<U_ENHMETARECORD*>(Record), FTrack, 1);
        return *this;
    }
    TEmfBuilder& SolidBrush(quint32 Index, quint8 R, quint8 G, quint8 B)
    {
        Add(U_EMRCREATEBRUSHINDIRECT_set(Index, logbrush_set(U_BS_SOLID, U_RGB(R, G, B), 0)));
        return Add(U_EMRSELECTOBJECT_set(Index));
    }
    TEmfBuilder& NoPen() { return Add(U_EMRSELECTOBJECT_set(U_NULL_PEN)); }
    TEmfBuilder& Rect(qint32 L, qint32 T, qint32 R, qint32 B)
    {
        return Add(U_EMRRECTANGLE_set(rectl_set(U_POINTL{L, T}, U_POINTL{R, B})));
    }
    // The bytes with the end-of-file record.
    QByteArray Finish()
    {
        Add(U_EMREOF_set(0, nullptr, FTrack));
        return QByteArray(FTrack->buf, qsizetype(FTrack->used));
    }

private:
    EMFTRACK* FTrack = nullptr;
};
