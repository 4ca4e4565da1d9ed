#pragma once
// Archive sources and packed results over libarchive. Archives come from
// outside: every entry name is confined to the destination folder, links and
// special files are refused, and sizes, entry counts and the expansion ratio
// are bounded, so a hostile archive ends in EArchiveError and never writes
// outside the folder it is unpacked into.

#include "platform/core/errors.h"

#include <QList>
#include <QString>
#include <QStringList>

DECLARE_EXCEPTION(EArchiveError, Exception)

struct TArchiveLimits
{
    int MaxEntries = 100000;
    qint64 MaxEntrySize = qint64(4) << 30;   // bytes of one unpacked entry
    qint64 MaxTotalSize = qint64(16) << 30;  // bytes of all unpacked entries
    // Unpacked bytes per byte of archive; checked once RatioFloor bytes are out.
    qint64 MaxRatio = 1000;
    qint64 RatioFloor = qint64(64) << 20;
};

struct TArchiveEntry
{
    QString Name;      // relative path inside the archive, "/"-separated
    qint64 Size = -1;  // unpacked size, -1 when the archive does not say
    bool IsFolder = false;
};

// Lists the entries of ArchiveName (ZIP, TAR, 7z, RAR, CPIO, LHA, each
// optionally compressed, or a single gzip/bzip2/xz/lzma/compress file).
// Raises EArchiveError for an unreadable archive, a file that is no archive,
// or an entry that extracting would refuse.
QList<TArchiveEntry> ListArchive(const QString& ArchiveName, const TArchiveLimits& Limits = {});

// Extracts every entry of ArchiveName below DestFolder (created when
// missing) and returns the full names of the files written, in archive
// order. The whole archive is checked before anything is written; a limit
// overrun found while unpacking removes the files written by this call.
// A single compressed file is written under the archive's name less its
// last extension ("report.pdf.gz" gives "report.pdf").
QStringList UnpackArchive(const QString& ArchiveName, const QString& DestFolder, const TArchiveLimits& Limits = {});

// ZIP compression: store only, or deflate at a fast, normal or best level.
enum class TZipMethod
{
    Store,
    Fastest,
    Normal,
    Best
};

struct TPackItem
{
    QString FileName;   // file on disk
    QString EntryName;  // relative "/"-separated name inside the archive
};

// Writes a ZIP archive ZipName holding Items under their entry names
// (UTF-8). ZipName is replaced only when the whole archive was written.
// Raises EArchiveError for an entry name that is empty, absolute or holds a
// ".." segment, for a source that is not a readable regular file, and for
// write failures.
void PackZip(const QString& ZipName, const QList<TPackItem>& Items, TZipMethod Method = TZipMethod::Normal);
