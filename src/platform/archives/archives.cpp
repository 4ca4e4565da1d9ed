#include "platform/archives/archives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr qsizetype BufferSize = 64 * 1024;

struct TReadFree
{
    void operator()(archive* Archive) const { archive_read_free(Archive); }
};
struct TWriteFree
{
    void operator()(archive* Archive) const { archive_write_free(Archive); }
};
struct TEntryFree
{
    void operator()(archive_entry* Entry) const { archive_entry_free(Entry); }
};
using TReader = std::unique_ptr<archive, TReadFree>;
using TWriter = std::unique_ptr<archive, TWriteFree>;
using TEntryPtr = std::unique_ptr<archive_entry, TEntryFree>;

QString LibraryError(archive* Archive)
{
    const char* Text = archive_error_string(Archive);
    return Text ? QString::fromUtf8(Text) : QStringLiteral("unknown error");
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Closes a descriptor on every path out.
class TFd
{
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(TFd&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TFd& operator=(TFd&& Other) noexcept
    {
        std::swap(FFd, Other.FFd);
        return *this;
    }
    int Get() const { return FFd; }

private:
    int FFd;
};

[[noreturn]] void RefuseEntryName(const QString& Name)
{
    throw EArchiveError(
        QStringLiteral("The archive entry name \"%1\" is not a relative path inside the archive.").arg(Name));
}

// Splits an entry name into its folder segments. A backslash counts as a separator
// too, as archives made on Windows use it. Empty and "." segments vanish; an
// absolute name or a ".." segment would leave the destination and is refused.
QStringList SafeSegments(const QString& Name)
{
    QString Path = Name;
    Path.replace(u'\\', u'/');
    if (Path.startsWith(u'/'))
        RefuseEntryName(Name);
    QStringList Segments;
    for (const QString& Segment : Path.split(u'/', Qt::SkipEmptyParts)) {
        if (Segment == u"..")
            RefuseEntryName(Name);
        if (Segment != u".")
            Segments.append(Segment);
    }
    return Segments;
}

// Name of the single entry of a compressed file: the archive's name less its
// last extension.
QString RawEntryName(const QString& ArchiveName)
{
    const QString Name = QFileInfo(ArchiveName).fileName();
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot > 0 ? Name.left(Dot) : QStringLiteral("data");
}

TReader OpenReader(const QString& ArchiveName)
{
    TReader Reader(archive_read_new());
    if (!Reader)
        throw EArchiveError(QStringLiteral("Cannot read the archive %1: out of memory").arg(ArchiveName));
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
    archive_read_support_format_raw(A);
    archive_read_support_filter_gzip(A);
    archive_read_support_filter_bzip2(A);
    archive_read_support_filter_xz(A);
    archive_read_support_filter_lzma(A);
    archive_read_support_filter_compress(A);
    archive_read_support_filter_zstd(A);
    if (archive_read_open_filename(A, QFile::encodeName(ArchiveName).constData(), size_t(BufferSize)) != ARCHIVE_OK)
        throw EArchiveError(QStringLiteral("Cannot read the archive %1: %2").arg(ArchiveName, LibraryError(A)));
    return Reader;
}

struct TCheckedEntry
{
    QStringList Segments;
    qint64 Size = -1;
    bool IsFolder = false;
    bool HasModified = false;
    timespec Modified{};
};

// Walks the entries of one archive, refusing what may not be extracted and
// keeping the running totals within the limits.
class TArchiveWalk
{
public:
    TArchiveWalk(const QString& ArchiveName, const TArchiveLimits& Limits)
        : FName(ArchiveName), FLimits(Limits), FArchiveSize(std::max<qint64>(QFileInfo(ArchiveName).size(), 1)),
          FReader(OpenReader(ArchiveName))
    {}

    archive* Reader() const { return FReader.get(); }

    // Next entry, false at the end of the archive.
    bool Next(TCheckedEntry& Entry)
    {
        archive_entry* Header = nullptr;
        const int Result = archive_read_next_header(FReader.get(), &Header);
        if (Result == ARCHIVE_EOF)
            return false;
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
        if (Type == AE_IFLNK || archive_entry_hardlink(Header) || archive_entry_symlink(Header))
            throw EArchiveError(QStringLiteral("The archive entry \"%1\" is a link and is not extracted.").arg(Name));
        if (Type != AE_IFREG && Type != AE_IFDIR)
            throw EArchiveError(QStringLiteral("The archive entry \"%1\" is not a regular file.").arg(Name));
        Entry.IsFolder = Type == AE_IFDIR;
        Entry.Segments = SafeSegments(Name);
        if (Entry.Segments.isEmpty() && !Entry.IsFolder)
            RefuseEntryName(Name);
        Entry.HasModified = archive_entry_mtime_is_set(Header) != 0;
        Entry.Modified = {archive_entry_mtime(Header), archive_entry_mtime_nsec(Header)};
        Entry.Size = archive_entry_size_is_set(Header) ? qint64(archive_entry_size(Header)) : -1;
        if (Entry.Size > 0) {
            CheckEntrySize(Entry.Size, Name);
            FDeclared += Entry.Size;
            CheckTotal(FDeclared);
        }
        return true;
    }

    // Raise when one entry or everything unpacked so far is too large.
    void CheckEntrySize(qint64 Size, const QString& Name) const
    {
        if (Size > FLimits.MaxEntrySize)
            throw EArchiveError(QStringLiteral("The archive entry \"%1\" unpacks to more than %2 bytes.")
                                    .arg(Name)
                                    .arg(FLimits.MaxEntrySize));
    }
    void CheckTotal(qint64 Total) const
    {
        if (Total > FLimits.MaxTotalSize)
            throw EArchiveError(
                QStringLiteral("The archive %1 unpacks to more than %2 bytes.").arg(FName).arg(FLimits.MaxTotalSize));
        if (Total > FLimits.RatioFloor && Total / FArchiveSize > FLimits.MaxRatio)
            throw EArchiveError(
                QStringLiteral("The archive %1 expands more than %2 times its size.").arg(FName).arg(FLimits.MaxRatio));
    }

private:
    static QString EntryName(archive_entry* Header)
    {
        if (const char* Utf8 = archive_entry_pathname_utf8(Header))
            return QString::fromUtf8(Utf8);
        const char* Bytes = archive_entry_pathname(Header);
        return Bytes ? QString::fromUtf8(Bytes) : QString();
    }

    QString FName;
    TArchiveLimits FLimits;
    qint64 FArchiveSize;
    TReader FReader;
    int FCount = 0;
    qint64 FDeclared = 0;
};

bool WriteAll(int Fd, const char* Data, qsizetype Size)
{
    while (Size > 0) {
        const ssize_t Put = ::write(Fd, Data, size_t(Size));
        if (Put < 0 && errno == EINTR)
            continue;
        if (Put <= 0)
            return false;
        Data += Put;
        Size -= Put;
    }
    return true;
}

// Writes entries below one destination folder. Every step below the folder
// is opened without following links, so a link planted in the destination
// cannot redirect a write. What this writer made is undone on failure.
class TFolderWriter
{
public:
    explicit TFolderWriter(const QString& Folder) : FFolder(QDir(Folder).absolutePath())
    {
        if (!QDir().mkpath(FFolder))
            throw EArchiveError(QStringLiteral("Cannot create the folder %1.").arg(FFolder));
        FRoot = TFd(::open(QFile::encodeName(FFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (FRoot.Get() < 0)
            throw EArchiveError(QStringLiteral("Cannot open the folder %1: %2").arg(FFolder, SystemError()));
    }

    void MakeFolder(const QStringList& Segments) { OpenFolder(Segments, Segments.size()); }

    // Creates the file and hands back its descriptor; the name is recorded
    // first so that a failure later on removes it.
    TFd CreateFile(const QStringList& Segments, QString& FullName)
    {
        const TFd Parent = OpenFolder(Segments, Segments.size() - 1);
        FullName = FFolder + u'/' + Segments.join(u'/');
        TFd File(::openat(Parent.Get(), QFile::encodeName(Segments.last()).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (File.Get() < 0)
            throw EArchiveError(QStringLiteral("Cannot create the file %1: %2").arg(FullName, SystemError()));
        FFiles.append(FullName);
        return File;
    }

    const QStringList& Files() const { return FFiles; }

    void Undo()
    {
        for (const QString& File : std::as_const(FFiles))
            QFile::remove(File);
        for (auto It = FFolders.crbegin(); It != FFolders.crend(); ++It)
            QDir().rmdir(*It);
        FFiles.clear();
        FFolders.clear();
    }

private:
    TFd OpenFolder(const QStringList& Segments, qsizetype Count)
    {
        TFd Current(::dup(FRoot.Get()));
        QString Path = FFolder;
        for (qsizetype I = 0; I < Count; ++I) {
            const QByteArray Name = QFile::encodeName(Segments[I]);
            Path += u'/' + Segments[I];
            if (::mkdirat(Current.Get(), Name.constData(), 0777) == 0)
                FFolders.append(Path);
            else if (errno != EEXIST)
                throw EArchiveError(QStringLiteral("Cannot create the folder %1: %2").arg(Path, SystemError()));
            TFd Next(::openat(Current.Get(), Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (Next.Get() < 0)
                throw EArchiveError(QStringLiteral("Cannot open the folder %1: %2").arg(Path, SystemError()));
            Current = std::move(Next);
        }
        return Current;
    }

    QString FFolder;
    TFd FRoot;
    QStringList FFiles;
    QStringList FFolders;
};

void CopyEntryData(TArchiveWalk& Walk, const TCheckedEntry& Entry, int Fd, const QString& FullName, qint64& Total)
{
    QByteArray Buffer(BufferSize, Qt::Uninitialized);
    qint64 Written = 0;
    for (;;) {
        const la_ssize_t Got = archive_read_data(Walk.Reader(), Buffer.data(), size_t(Buffer.size()));
        if (Got == 0)
            break;
        if (Got < 0)
            throw EArchiveError(
                QStringLiteral("Cannot unpack %1: %2").arg(Entry.Segments.join(u'/'), LibraryError(Walk.Reader())));
        Written += Got;
        Total += Got;
        Walk.CheckEntrySize(Written, Entry.Segments.join(u'/'));
        Walk.CheckTotal(Total);
        if (!WriteAll(Fd, Buffer.constData(), Got))
            throw EArchiveError(QStringLiteral("Cannot write the file %1: %2").arg(FullName, SystemError()));
    }
}

}  // namespace

QList<TArchiveEntry> ListArchive(const QString& ArchiveName, const TArchiveLimits& Limits)
{
    TArchiveWalk Walk(ArchiveName, Limits);
    QList<TArchiveEntry> Entries;
    TCheckedEntry Entry;
    while (Walk.Next(Entry))
        if (!Entry.Segments.isEmpty())
            Entries.append({Entry.Segments.join(u'/'), Entry.IsFolder ? 0 : Entry.Size, Entry.IsFolder});
    return Entries;
}

QStringList UnpackArchive(const QString& ArchiveName, const QString& DestFolder, const TArchiveLimits& Limits)
{
    ListArchive(ArchiveName, Limits);  // refuse a hostile archive before writing anything
    TArchiveWalk Walk(ArchiveName, Limits);
    TFolderWriter Writer(DestFolder);
    try {
        TCheckedEntry Entry;
        qint64 Total = 0;
        while (Walk.Next(Entry)) {
            if (Entry.IsFolder) {
                Writer.MakeFolder(Entry.Segments);
                continue;
            }
            QString FullName;
            const TFd File = Writer.CreateFile(Entry.Segments, FullName);
            CopyEntryData(Walk, Entry, File.Get(), FullName, Total);
            if (Entry.HasModified) {
                const timespec Times[2] = {{0, UTIME_OMIT}, Entry.Modified};
                ::futimens(File.Get(), Times);
            }
        }
    } catch (...) {
        Writer.Undo();
        throw;
    }
    return Writer.Files();
}

namespace {

la_ssize_t WriteToDevice(archive*, void* Device, const void* Data, size_t Size)
{
    return static_cast<QSaveFile*>(Device)->write(static_cast<const char*>(Data), qint64(Size));
}

const char* ZipOptions(TZipMethod Method)
{
    switch (Method) {
    case TZipMethod::Store: return "zip:compression=store";
    case TZipMethod::Fastest: return "zip:compression=deflate,zip:compression-level=1";
    case TZipMethod::Normal: return "zip:compression=deflate,zip:compression-level=6";
    case TZipMethod::Best: break;
    }
    return "zip:compression=deflate,zip:compression-level=9";
}

void AddFileToZip(archive* Writer, const TPackItem& Item)
{
    const QString Name = SafeSegments(Item.EntryName).join(u'/');
    const QFileInfo Info(Item.FileName);
    QFile Source(Item.FileName);
    if (Name.isEmpty())
        RefuseEntryName(Item.EntryName);
    if (!Info.isFile() || !Source.open(QIODevice::ReadOnly))
        throw EArchiveError(QStringLiteral("Cannot read the file %1.").arg(Item.FileName));

    const TEntryPtr Entry(archive_entry_new());
    archive_entry_set_pathname_utf8(Entry.get(), Name.toUtf8().constData());
    archive_entry_set_filetype(Entry.get(), AE_IFREG);
    archive_entry_set_perm(Entry.get(), 0644);
    archive_entry_set_size(Entry.get(), Source.size());
    archive_entry_set_mtime(Entry.get(), Info.lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(Writer, Entry.get()) != ARCHIVE_OK)
        throw EArchiveError(QStringLiteral("Cannot add %1 to the archive: %2").arg(Name, LibraryError(Writer)));
    QByteArray Buffer(BufferSize, Qt::Uninitialized);
    for (qint64 Got; (Got = Source.read(Buffer.data(), Buffer.size())) != 0;) {
        if (Got < 0 || archive_write_data(Writer, Buffer.constData(), size_t(Got)) != Got)
            throw EArchiveError(QStringLiteral("Cannot add %1 to the archive: %2")
                                    .arg(Name, Got < 0 ? Source.errorString() : LibraryError(Writer)));
    }
}

}  // namespace

void PackZip(const QString& ZipName, const QList<TPackItem>& Items, TZipMethod Method)
{
    QSaveFile Target(ZipName);
    if (!Target.open(QIODevice::WriteOnly))
        throw EArchiveError(QStringLiteral("Cannot create the archive %1: %2").arg(ZipName, Target.errorString()));
    TWriter Writer(archive_write_new());
    archive* W = Writer.get();
    archive_write_set_bytes_in_last_block(W, 1);  // no padding after the end record
    if (archive_write_set_format_zip(W) != ARCHIVE_OK || archive_write_set_options(W, ZipOptions(Method)) != ARCHIVE_OK
        || archive_write_set_options(W, "zip:hdrcharset=UTF-8") != ARCHIVE_OK
        || archive_write_open(W, &Target, nullptr, WriteToDevice, nullptr) != ARCHIVE_OK)
        throw EArchiveError(QStringLiteral("Cannot create the archive %1: %2").arg(ZipName, LibraryError(W)));
    for (const TPackItem& Item : Items)
        AddFileToZip(W, Item);
    if (archive_write_close(W) != ARCHIVE_OK)
        throw EArchiveError(QStringLiteral("Cannot write the archive %1: %2").arg(ZipName, LibraryError(W)));
    if (!Target.commit())
        throw EArchiveError(QStringLiteral("Cannot write the archive %1: %2").arg(ZipName, Target.errorString()));
}
