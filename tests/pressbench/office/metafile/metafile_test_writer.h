#pragma once
// Metafiles for the player's tests: EMF records from libuemf's record
// makers or written raw (the malformed ones), WMF and EMF+ records raw.

#include "pressbench/office/metafile/emf_player.h"

#include <uemf.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace metafile_test {

// Little-endian fields appended in order.
class TBytes
{
public:
    TBytes& u8(quint8 v) { return raw(&v, 1); }
    TBytes& u16(quint16 v) { return le(v); }
    TBytes& i16(qint16 v) { return le(v); }
    TBytes& u32(quint32 v) { return le(v); }
    TBytes& i32(qint32 v) { return le(v); }
    TBytes& f32(float v)
    {
        quint32 r;
        std::memcpy(&r, &v, 4);
        return le(r);
    }
    TBytes& utf16(const QString& s)
    {
        for (const QChar c : s)
            u16(c.unicode());
        return *this;
    }
    TBytes& bytes(const QByteArray& b)
    {
        Data += b;
        return *this;
    }
    TBytes& zeros(int n)
    {
        Data += QByteArray(n, '\0');
        return *this;
    }
    TBytes& raw(const void* p, int n)
    {
        Data.append(static_cast<const char*>(p), n);
        return *this;
    }
    QByteArray Data;

private:
    template <class T>
    TBytes& le(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        return raw(b, sizeof(T));
    }
};

// An enhanced metafile: header, records, EMR_EOF.
class TEmfBuilder
{
public:
    // Bounds in device pixels; FrameDevice false leaves szlDevice zero so
    // that the picture sizes itself from its bounds.
    explicit TEmfBuilder(U_RECTL Bounds = {0, 0, 100, 100}, bool FrameDevice = false, quint16 Handles = 16)
    {
        TBytes H;
        H.u32(1).u32(108);
        H.i32(Bounds.left).i32(Bounds.top).i32(Bounds.right).i32(Bounds.bottom);
        // 1024 pixels per 320 mm: the frame is the bounds in 0.01 mm.
        H.i32(Bounds.left * 3125 / 100).i32(Bounds.top * 3125 / 100);
        H.i32(Bounds.right * 3125 / 100).i32(Bounds.bottom * 3125 / 100);
        H.u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(Handles).u16(0);
        H.u32(0).u32(0).u32(0);
        H.i32(FrameDevice ? 1024 : 0).i32(FrameDevice ? 768 : 0).i32(320).i32(240);
        H.u32(0).u32(0).u32(0).i32(320000).i32(240000);
        Data = H.Data;
        Records = 1;
    }
    // A record made by libuemf (freed here).
    TEmfBuilder& Add(char* Record)
    {
        const quint32 Size = qFromLittleEndian<quint32>(Record + 4);
        Data.append(Record, Size);
        std::free(Record);
        ++Records;
        return *this;
    }
    // A raw record: type, size (8 + payload unless given) and payload.
    TEmfBuilder& Raw(quint32 Type, const QByteArray& Payload, qint64 Size = -1)
    {
        TBytes R;
        R.u32(Type).u32(quint32(Size < 0 ? 8 + Payload.size() : Size)).bytes(Payload);
        Data += R.Data;
        ++Records;
        return *this;
    }
    // EMF+ records inside one EMR_COMMENT.
    TEmfBuilder& EmfPlus(const QByteArray& Records)
    {
        TBytes P;
        P.u32(quint32(Records.size() + 4)).u32(0x2B464D45).bytes(Records);
        return Raw(70, P.Data);
    }
    QByteArray Finish()
    {
        TBytes Eof;
        Eof.u32(0).u32(0x10).u32(20);
        Raw(14, Eof.Data);
        qToLittleEndian<quint32>(quint32(Data.size()), Data.data() + 48);
        qToLittleEndian<quint32>(Records, Data.data() + 52);
        return Data;
    }
    QByteArray Data;
    quint32 Records = 0;
};

// One EMF+ record: type, flags, size, data size and data.
inline QByteArray EmfPlusRecord(quint16 Type, quint16 Flags, const QByteArray& Payload)
{
    TBytes R;
    R.u16(Type).u16(Flags).u32(quint32(12 + Payload.size())).u32(quint32(Payload.size())).bytes(Payload);
    return R.Data;
}

// A Windows metafile with an optional placeable header.
class TWmfBuilder
{
public:
    TWmfBuilder& Record(quint16 Function, const QByteArray& Params)
    {
        TBytes R;
        R.u32(quint32(3 + Params.size() / 2)).u16(Function).bytes(Params);
        Body += R.Data;
        return *this;
    }
    QByteArray Finish(quint16 Objects = 16, quint16 Version = 0x0300, quint16 Type = 1) const
    {
        QByteArray All = Body;
        TBytes Eof;
        Eof.u32(3).u16(0);
        All += Eof.Data;
        TBytes H;
        H.u16(Type).u16(9).u16(Version).u32(quint32((18 + All.size()) / 2)).u16(Objects).u32(16).u16(0);
        return H.Data + All;
    }
    QByteArray Placeable(qint16 Right, qint16 Bottom, quint16 UnitsPerInch) const
    {
        TBytes P;
        P.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(Right).i16(Bottom).u16(UnitsPerInch).u32(0).u16(0);
        return P.Data + Finish();
    }
    QByteArray Body;
};

inline U_RECTL Rect(int l, int t, int r, int b)
{
    return U_RECTL{l, t, r, b};
}

// A BITMAPINFOHEADER and the bytes after it.
inline QByteArray DibHeader(qint32 Width, qint32 Height, quint16 Bits, quint32 Compression = 0, quint32 SizeImage = 0,
                            quint32 ClrUsed = 0)
{
    TBytes B;
    B.u32(40).i32(Width).i32(Height).u16(1).u16(Bits).u32(Compression).u32(SizeImage).i32(0).i32(0).u32(ClrUsed).u32(0);
    return B.Data;
}

// The player's SVG of a metafile.
inline QString Play(const QByteArray& Bytes, const TRect& Rect = {}, const QString& Style = QString(),
                    bool TextOnly = false)
{
    return THtEMFImage::MetafileToHTML(Bytes, Rect, Style, TextOnly);
}

}  // namespace metafile_test
