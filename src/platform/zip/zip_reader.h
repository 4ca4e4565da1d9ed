#pragma once
// ZIP archives read over a random-access stream: the central directory with
// every entry's header, each entry's local header, and entry data stored or
// deflated. Archives come from outside: offsets and sizes are checked
// against the real data, nothing is allocated from a size field before the
// bytes exist, and inflation is bounded by the entry's declared size, an
// absolute limit and a ratio to the compressed size.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QIODevice;

// A damaged or unsupported archive, or an entry past the limits.
DECLARE_EXCEPTION(EZipError, Exception)

// The header of an entry, from the central directory or from the local
// header in front of the entry's data.
struct TZipHeader
{
    quint16 MadeByVersion = 0;
    quint16 RequiredVersion = 0;
    quint16 Flag = 0;
    quint16 CompressionMethod = 0;
    quint32 ModifiedDateTime = 0;  // DOS time in the low, date in the high half
    quint32 CRC32 = 0;
    qint64 CompressedSize = 0;
    qint64 UncompressedSize = 0;
    qint64 LocalHeaderOffset = 0;  // central directory only
    QString FileName;
};

// Flag bit 3: CRC and sizes follow the data in a data descriptor.
constexpr quint16 ZipFlagDataDescriptor = 0x0008;
constexpr quint32 ZipDataDescriptorSignature = 0x08074B50;

struct TZipLimits
{
    int MaxEntries = 1000000;
    qint64 MaxEntrySize = qint64(1) << 30;  // bytes of one inflated entry
    // Inflated bytes per compressed byte, checked above RatioFloor bytes.
    qint64 MaxRatio = 1000;
    qint64 RatioFloor = qint64(1) << 20;
};

class TZipReader
{
public:
    // Reads the central directory of the archive that fills Stream (not
    // owned; it must stay open and seekable). EZipError for no archive or a
    // damaged directory.
    explicit TZipReader(QIODevice& Stream, const TZipLimits& Limits = {});
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    int FileCount() const { return int(FHeaders.size()); }
    // The central-directory header; EZipError outside 0 .. FileCount() - 1.
    const TZipHeader& FileInfo(int Index) const;
    // The first entry of exactly that name, -1 when none.
    int IndexOf(const QString& Name) const;
    QStringList FileNames() const;

    // The entry's data (EZipError for damaged data or a limit passed).
    QByteArray Read(int Index);
    QByteArray Read(int Index, TZipHeader& LocalHeader);
    // The data as a read-only device owned by the caller.
    std::unique_ptr<QIODevice> ReadStream(int Index, TZipHeader& LocalHeader);

private:
    void ReadDirectory();
    qint64 DataStart(int Index, TZipHeader& LocalHeader);
    QByteArray ReadAt(qint64 Offset, qint64 Count);

    QIODevice& FStream;
    TZipLimits FLimits;
    qint64 FSize = 0;
    QList<TZipHeader> FHeaders;
    QHash<QString, int> FIndex;
};
