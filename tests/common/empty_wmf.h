#pragma once
// The smallest metafile the player draws: a WMF header and its end record.

#include <QByteArray>

inline QByteArray EmptyWmf()
{
    // Memory metafile, a header of 9 words, version 3.0, 12 words in all, no
    // objects, the largest record 3 words; then the end record.
    const unsigned char Bytes[] = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    return QByteArray(reinterpret_cast<const char*>(Bytes), sizeof Bytes);
}
