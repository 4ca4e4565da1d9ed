#pragma once
// CRC-32C (Castagnoli), continued from a previous value; Crc32C(0, Data)
// is the standard checksum of Data.

#include <QByteArrayView>

quint32 Crc32C(quint32 Crc, QByteArrayView Data);
