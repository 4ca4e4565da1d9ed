#pragma once
// The entry walk shared by the archive readers (to a folder and into
// memory): opens an archive from a file or from bytes, checks every entry
// name and kind, and keeps the running sizes within the limits.

#include "platform/archives/archives.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <functional>
#include <memory>

namespace ArchiveDetail {

inline constexpr qsizetype BufferSize = 64 * 1024;

struct TReadFree
{
    void operator()(archive* Archive) const { archive_read_free(Archive); }
};
using TReader = std::unique_ptr<archive, TReadFree>;

QString LibraryError(archive* Archive);
[[noreturn]] void RefuseEntryName(const QString& Name);
// The folder segments of an entry name ("\" separates too); empty and "."
// segments vanish; an absolute name or a ".." segment is refused.
QStringList SafeSegments(const QString& Name);

struct TCheckedEntry
{
    QStringList Segments;
    qint64 Size = -1;
    bool IsFolder = false;
    bool HasModified = false;
    timespec Modified{};
};

// Where an archive is read from: a file, or bytes in memory (kept by the
// caller while the walk lives) named for messages and single compressed
// files. A memory walk cleans hostile entry names instead of refusing them.
struct TArchiveSource
{
    QString Name;
    const QByteArray* Data = nullptr;
};

// Walks the entries of one archive, refusing what may not be extracted and
// keeping the running totals within the limits.
class TArchiveWalk
{
public:
    TArchiveWalk(const TArchiveSource& Source, const TArchiveLimits& Limits);

    archive* Reader() const { return FReader.get(); }
    // Next entry, false at the end of the archive.
    bool Next(TCheckedEntry& Entry);
    // Reads the data of Entry in pieces, each checked against the limits
    // (Total counts the whole walk) before Put receives it.
    void ReadData(const TCheckedEntry& Entry, qint64& Total, const std::function<void(const char*, qsizetype)>& Put);
    // Raise when one entry or everything unpacked so far is too large.
    void CheckEntrySize(qint64 Size, const QString& Name) const;
    void CheckTotal(qint64 Total) const;

private:
    QString FName;
    bool FCleanNames;
    TArchiveLimits FLimits;
    qint64 FArchiveSize;
    TReader FReader;
    int FCount = 0;
    qint64 FDeclared = 0;
};

}  // namespace ArchiveDetail
