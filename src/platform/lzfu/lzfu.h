#pragma once
// LZFu, the compression of Outlook RTF bodies: a 16-byte header (compressed
// size, raw size, "LZFu" or "MELA", CRC-32 of the data) followed by LZ77
// runs over a 4096-byte dictionary primed with a fixed RTF prefix.

#include <QByteArray>

// The raw size a header may declare before it is refused.
inline constexpr quint32 DefaultMaxLzfuSize = quint32(64) << 20;

// The uncompressed size the header declares; false when the header is
// short, of an unknown kind, or declares more than MaxSize.
bool LzfuGetUncompressedSize(const QByteArray& Compressed, quint32& Size, quint32 MaxSize = DefaultMaxLzfuSize);
// Decompresses the whole body; false (Rtf empty) on a bad header, a CRC
// mismatch, truncated data or output beyond the declared size.
bool LzfuDecompress(const QByteArray& Compressed, QByteArray& Rtf, quint32 MaxSize = DefaultMaxLzfuSize);
// The message-reader form: no size or CRC checks, a "MELA" body is the rest
// of the data unchanged, and output stops at MaxSize and at nine times the
// input; false only for a header of an unknown kind.
bool LzfuDecompressLenient(const QByteArray& Compressed, QByteArray& Rtf, quint32 MaxSize = DefaultMaxLzfuSize);
// Compresses Rtf ("LZFu" with CRC) with greedy dictionary matches.
QByteArray LzfuCompress(const QByteArray& Rtf);
