/*
 * Steps through an archive with libarchive one header at a time and raises EArchiveError for an
 * entry it will not pass on. The source picks the name policy: a file on disk has absolute and
 * ".." names refused, bytes in memory have them cleaned. Next must have returned true before
 * ReadData is called, since both move the same reader and the data comes from the entry whose
 * header was read last. Sizes meet the same limits twice, first as the headers declare them and
 * then as the bytes come out.
 */
#include "platform/archives/archive_walk.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ArchiveDetail {

namespace {

// Splits an entry name into its folder segments. A backslash counts as a
// separator too, as archives made on Windows use it. Empty and "." segments
// vanish. Refuse decides what happens to an absolute name or a ".."
// segment, which would leave the destination: refused, or dropped.
QStringList Segments(const QString& Name, bool Refuse)
{
    QString Path = Name;
    Path.replace(u'\\', u'/');
    if (Path.startsWith(u'/') && Refuse)
        RefuseEntryName(Name);
    QStringList Result;
    for (const QString& Segment : Path.split(u'/', Qt::SkipEmptyParts)) {
        if (Segment == u".." && Refuse)
            RefuseEntryName(Name);
        // A dropped ".." does not take its parent with it: "a/../b" gives a, b and not b.
        if (Segment != u"." && Segment != u"..")
            Result.append(Segment);
    }
    return Result;
}

// Name of the single entry of a compressed file: the archive's name less its
// last extension.
QString RawEntryName(const QString& ArchiveName)
{
    const QString Name = QFileInfo(ArchiveName).fileName();
    const qsizetype Dot = Name.lastIndexOf(u'.');
    // Both ".gz" (dot at 0) and a name without a dot (-1) would leave no usable stem, so they
    // become "data".
    return Dot > 0 ? Name.left(Dot) : QStringLiteral("data");
}

TReader OpenReader(const TArchiveSource& Source)
{
    TReader Reader(archive_read_new());
    if (!Reader)
        throw EArchiveError(QStringLiteral("Cannot read the archive %1: out of memory").arg(Source.Name));
    archive* A = Reader.get();
    // Formats that only carry their own data: readers such as mtree pull
    // content from the local disk and stay off.
    archive_read_support_format_zip(A);
    archive_read_support_format_tar(A);
    archive_read_support_format_cpio(A);
    archive_read_support_format_7zip(A);
    archive_read_support_format_rar(A);
    archive_read_support_format_rar5(A);
    archive_read_support_format_lha(A);
    archive_read_support_format_cab(A);
    // Raw takes a stream no other format claims, which lets a single compressed file through; Next
    // turns away plain bytes that end up here.
    archive_read_support_format_raw(A);
    archive_read_support_filter_gzip(A);
    archive_read_support_filter_bzip2(A);
    archive_read_support_filter_xz(A);
    archive_read_support_filter_lzma(A);
    archive_read_support_filter_compress(A);
    archive_read_support_filter_zstd(A);
    const int Opened =
        Source.Data ? archive_read_open_memory(A, Source.Data->constData(), size_t(Source.Data->size()))
                    : archive_read_open_filename(A, QFile::encodeName(Source.Name).constData(), size_t(BufferSize));
    if (Opened != ARCHIVE_OK)
        throw EArchiveError(QStringLiteral("Cannot read the archive %1: %2").arg(Source.Name, LibraryError(A)));
    return Reader;
}

QString EntryName(archive_entry* Header)
{
    // Null when the stored name cannot be converted; the bytes are then decoded as they are. An
    // entry without a name gives an empty string, which Next refuses for a file.
    if (const char* Utf8 = archive_entry_pathname_utf8(Header))
        return QString::fromUtf8(Utf8);
    const char* Bytes = archive_entry_pathname(Header);
    return Bytes ? QString::fromUtf8(Bytes) : QString();
}

}  // namespace

QString LibraryError(archive* Archive)
{
    const char* Text = archive_error_string(Archive);
    return Text ? QString::fromUtf8(Text) : QStringLiteral("unknown error");
}

void RefuseEntryName(const QString& Name)
{
    throw EArchiveError(
        QStringLiteral("The archive entry name \"%1\" is not a relative path inside the archive.").arg(Name));
}

QStringList SafeSegments(const QString& Name)
{
    return Segments(Name, true);
}

// The archive size is kept at 1 or more because CheckTotal divides by it, and an empty or missing
// file reports 0.
TArchiveWalk::TArchiveWalk(const TArchiveSource& Source, const TArchiveLimits& Limits)
    : FName(Source.Name), FCleanNames(Source.Data != nullptr), FLimits(Limits),
      FArchiveSize(std::max<qint64>(Source.Data ? Source.Data->size() : QFileInfo(Source.Name).size(), 1)),
      FReader(OpenReader(Source))
{}

bool TArchiveWalk::Next(TCheckedEntry& Entry)
{
    archive_entry* Header = nullptr;
    const int Result = archive_read_next_header(FReader.get(), &Header);
    if (Result == ARCHIVE_EOF)
        return false;
    // Warnings and retries rank above this bound, so an entry with a minor defect is still used.
    if (Result < ARCHIVE_WARN)
        throw EArchiveError(QStringLiteral("Cannot read the archive %1: %2").arg(FName, LibraryError(Reader())));
    const bool Raw = (archive_format(Reader()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAW;
    if (Raw && archive_filter_code(Reader(), 0) == ARCHIVE_FILTER_NONE)
        throw EArchiveError(QStringLiteral("%1 is not an archive.").arg(FName));
    if (++FCount > FLimits.MaxEntries)
        throw EArchiveError(
            QStringLiteral("The archive %1 holds more than %2 entries.").arg(FName).arg(FLimits.MaxEntries));

    const QString Name = Raw ? RawEntryName(FName) : EntryName(Header);
    const auto Type = archive_entry_filetype(Header);
    // A hard link can carry the type of a regular file, so the type test below would not stop it.
    if (Type == AE_IFLNK || archive_entry_hardlink(Header) || archive_entry_symlink(Header))
        throw EArchiveError(QStringLiteral("The archive entry \"%1\" is a link and is not extracted.").arg(Name));
    if (Type != AE_IFREG && Type != AE_IFDIR)
        throw EArchiveError(QStringLiteral("The archive entry \"%1\" is not a regular file.").arg(Name));
    Entry.IsFolder = Type == AE_IFDIR;
    Entry.Segments = Segments(Name, !FCleanNames);
    // A folder such as "./" may come out empty and then stands for the root. A file needs a name,
    // so one called ".." is refused even where names are cleaned.
    if (Entry.Segments.isEmpty() && !Entry.IsFolder)
        RefuseEntryName(Name);
    Entry.HasModified = archive_entry_mtime_is_set(Header) != 0;
    Entry.Modified = {archive_entry_mtime(Header), archive_entry_mtime_nsec(Header)};
    // An entry of unknown size passes here with -1 and is bounded only while ReadData unpacks it.
    Entry.Size = archive_entry_size_is_set(Header) ? qint64(archive_entry_size(Header)) : -1;
    if (Entry.Size > 0) {
        CheckEntrySize(Entry.Size, Name);
        // Kept apart from the caller's Total, so a walk that reads no data is bounded too.
        FDeclared += Entry.Size;
        CheckTotal(FDeclared);
    }
    return true;
}

void TArchiveWalk::ReadData(const TCheckedEntry& Entry, qint64& Total,
                            const std::function<void(const char*, qsizetype)>& Put)
{
    const QString Name = Entry.Segments.join(u'/');
    QByteArray Buffer(BufferSize, Qt::Uninitialized);
    qint64 Read = 0;
    for (;;) {
        const la_ssize_t Got = archive_read_data(Reader(), Buffer.data(), size_t(Buffer.size()));
        if (Got == 0)
            break;
        if (Got < 0)
            throw EArchiveError(QStringLiteral("Cannot unpack %1: %2").arg(Name, LibraryError(Reader())));
        Read += Got;
        Total += Got;
        // Checked before Put, so the piece that crosses a limit is never handed on.
        CheckEntrySize(Read, Name);
        CheckTotal(Total);
        Put(Buffer.constData(), qsizetype(Got));
    }
}

void TArchiveWalk::CheckEntrySize(qint64 Size, const QString& Name) const
{
    if (Size > FLimits.MaxEntrySize)
        throw EArchiveError(QStringLiteral("The archive entry \"%1\" unpacks to more than %2 bytes.")
                                .arg(Name)
                                .arg(FLimits.MaxEntrySize));
}

void TArchiveWalk::CheckTotal(qint64 Total) const
{
    if (Total > FLimits.MaxTotalSize)
        throw EArchiveError(
            QStringLiteral("The archive %1 unpacks to more than %2 bytes.").arg(FName).arg(FLimits.MaxTotalSize));
    // Below the floor the ratio is ignored, as small archives may compress very well. With a floor
    // of 1 MiB, a ratio of 200 and an archive of 10000 bytes, 2009999 bytes still pass because the
    // division rounds down to 200, and 2010000 raise.
    if (Total > FLimits.RatioFloor && Total / FArchiveSize > FLimits.MaxRatio)
        throw EArchiveError(
            QStringLiteral("The archive %1 expands more than %2 times its size.").arg(FName).arg(FLimits.MaxRatio));
}

}  // namespace ArchiveDetail
