#pragma once
// Small numeric and byte helpers of the metafile player.

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

// Halves to the even neighbour, saturating at the ends of the int range
// (NaN gives 0).
inline int RoundEven(double Value)
{
    if (std::isnan(Value))
        return 0;
    const double r = std::nearbyint(Value);
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(r);
}

// The byte at Pos, 0 outside the data or at or past Limit.
inline quint8 ByteAt(const QByteArray& Data, qint64 Pos, qint64 Limit)
{
    if (Pos < 0 || Pos >= Limit || Pos >= Data.size())
        return 0;
    return quint8(Data[qsizetype(Pos)]);
}

// The little-endian T at Offset of Bytes, 0 when it does not lie inside.
template <class T>
T ValueAt(const QByteArray& Bytes, qsizetype Offset)
{
    if (Offset < 0 || Offset + qsizetype(sizeof(T)) > Bytes.size())
        return T(0);
    return qFromLittleEndian<T>(Bytes.constData() + Offset);
}
