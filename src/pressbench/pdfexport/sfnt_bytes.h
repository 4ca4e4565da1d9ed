/*
 * Reads and patches big-endian integers at byte offsets; reads return qint64, so -1 can't be
 * confused with any 32-bit value.
 */
#pragma once
// Big-endian access to font file bytes.

#include <QByteArray>
#include <QtEndian>

// Reads that answer -1 outside the data.
struct TBytes
{
    // Only a reference: the array must outlive this object.
    const QByteArray& B;
    qint64 U8(qint64 At) const { return At >= 0 && At < B.size() ? qint64(quint8(B[At])) : -1; }
    qint64 U16(qint64 At) const
    {
        return At >= 0 && At + 2 <= B.size() ? qint64(qFromBigEndian<quint16>(B.constData() + At)) : -1;
    }
    qint64 U32(qint64 At) const
    {
        return At >= 0 && At + 4 <= B.size() ? qint64(qFromBigEndian<quint32>(B.constData() + At)) : -1;
    }
};

// The caller must have sized B to hold At + 2 bytes.
inline void PutU16(QByteArray& B, qsizetype At, quint16 V)
{
    qToBigEndian(V, B.data() + At);
}
inline void PutU32(QByteArray& B, qsizetype At, quint32 V)
{
    qToBigEndian(V, B.data() + At);
}
