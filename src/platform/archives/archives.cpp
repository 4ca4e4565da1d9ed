#include "platform/archives/archives.h"

#include "platform/archives/archive_walk.h"

#include "platform/core/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace ArchiveDetail;

namespace {

struct TWriteFree
{
    void operator()(archive* Archive) const { archive_write_free(Archive); }
};
struct TEntryFree
{
    void operator()(archive_entry* Entry) const { archive_entry_free(Entry); }
};
using TWriter = std::unique_ptr<archive, TWriteFree>;
using TEntryPtr = std::unique_ptr<archive_entry, TEntryFree>;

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

// The path below the destination of one archive entry, shared by the
// folders and the file made for it.
using TSharedPath = std::shared_ptr<const QStringList>;

// A descriptor that walks the folders below a root: a move to a folder near
// the last one goes up through ".." and down by name, so no step names a
// whole path (the paths of a deep archive can be longer than one call takes).
class TFolderCursor
{
public:
    explicit TFolderCursor(int Root) : FRoot(Root), FCurrent(::dup(Root)) {}

    // The descriptor of the folder (*Path)[0, Count) below the root; -1 when
    // a step cannot be opened (the cursor then starts at the root again).
    int Open(const TSharedPath& Path, qsizetype Count)
    {
        const qsizetype Shorter = std::min(Count, FDepth);
        qsizetype Common = 0;
        if (Path == FPath)
            Common = Shorter;
        else
            while (Common < Shorter && (*FPath)[Common] == (*Path)[Common])
                ++Common;
        for (; FDepth > Common; --FDepth)
            if (!Step(QByteArrayLiteral("..")))
                return Restart();
        FPath = Path;
        for (; FDepth < Count; ++FDepth)
            if (!Step(QFile::encodeName((*Path)[FDepth])))
                return Restart();
        return FCurrent.Get();
    }

private:
    bool Step(const QByteArray& Name)
    {
        TFd Next(::openat(FCurrent.Get(), Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (Next.Get() < 0)
            return false;
        FCurrent = std::move(Next);
        return true;
    }
    int Restart()
    {
        FCurrent = TFd(::dup(FRoot));
        FPath.reset();
        FDepth = 0;
        return -1;
    }

    int FRoot;
    TFd FCurrent;
    TSharedPath FPath;  // the cursor is at (*FPath)[0, FDepth)
    qsizetype FDepth = 0;
};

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

    void MakeFolder(const QStringList& Segments)
    {
        TSharedPath Path;
        OpenFolder(Segments, Segments.size(), Path);
    }

    // Creates the file and hands back its descriptor; the name is recorded
    // first so that a failure later on removes it.
    TFd CreateFile(const QStringList& Segments, QString& FullName)
    {
        TSharedPath Path;
        const TFd Parent = OpenFolder(Segments, Segments.size() - 1, Path);
        FullName = FFolder + u'/' + Segments.join(u'/');
        TFd File(::openat(Parent.Get(), QFile::encodeName(Segments.last()).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (File.Get() < 0)
            throw EArchiveError(QStringLiteral("Cannot create the file %1: %2").arg(FullName, SystemError()));
        FFiles.append(FullName);
        FMade.push_back({Shared(Path, Segments), Segments.size(), false});
        return File;
    }

    const QStringList& Files() const { return FFiles; }

    // Removes what this writer made, newest first, each through the
    // descriptor of its folder.
    void Undo()
    {
        TFolderCursor Cursor(FRoot.Get());
        for (auto It = FMade.crbegin(); It != FMade.crend(); ++It) {
            const int Folder = Cursor.Open(It->Path, It->Count - 1);
            if (Folder >= 0)
                ::unlinkat(Folder, QFile::encodeName((*It->Path)[It->Count - 1]).constData(),
                           It->IsFolder ? AT_REMOVEDIR : 0);
        }
        FFiles.clear();
        FMade.clear();
    }

private:
    // A file or folder this writer made: (*Path)[0, Count) below the root.
    struct TMade
    {
        TSharedPath Path;
        qsizetype Count = 0;
        bool IsFolder = false;
    };

    static const TSharedPath& Shared(TSharedPath& Path, const QStringList& Segments)
    {
        if (!Path)
            Path = std::make_shared<const QStringList>(Segments);
        return Path;
    }

    // Opens (making what is missing) the folder Segments[0, Count); Path
    // shares Segments with the records of the folders made.
    TFd OpenFolder(const QStringList& Segments, qsizetype Count, TSharedPath& Path)
    {
        TFd Current(::dup(FRoot.Get()));
        for (qsizetype I = 0; I < Count; ++I) {
            const QByteArray Name = QFile::encodeName(Segments[I]);
            if (::mkdirat(Current.Get(), Name.constData(), 0777) == 0)
                FMade.push_back({Shared(Path, Segments), I + 1, true});
            else if (errno != EEXIST)
                Fail(QStringLiteral("Cannot create the folder %1: %2"), Segments, I + 1);
            TFd Next(::openat(Current.Get(), Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (Next.Get() < 0)
                Fail(QStringLiteral("Cannot open the folder %1: %2"), Segments, I + 1);
            Current = std::move(Next);
        }
        return Current;
    }
    // Raises Message for the folder Segments[0, Count) with the system's error.
    [[noreturn]] void Fail(const QString& Message, const QStringList& Segments, qsizetype Count) const
    {
        const QString Error = SystemError();
        throw EArchiveError(Message.arg(FFolder + u'/' + Segments.first(Count).join(u'/'), Error));
    }

    QString FFolder;
    TFd FRoot;
    QStringList FFiles;
    std::vector<TMade> FMade;  // in the order made
};

void CopyEntryData(TArchiveWalk& Walk, const TCheckedEntry& Entry, int Fd, const QString& FullName, qint64& Total)
{
    Walk.ReadData(Entry, Total, [&](const char* Data, qsizetype Size) {
        if (!WriteAll(Fd, Data, Size))
            throw EArchiveError(QStringLiteral("Cannot write the file %1: %2").arg(FullName, SystemError()));
    });
}

}  // namespace

QList<TArchiveEntry> ListArchive(const QString& ArchiveName, const TArchiveLimits& Limits)
{
    TArchiveWalk Walk({ArchiveName}, Limits);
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
    TArchiveWalk Walk({ArchiveName}, Limits);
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
    return static_cast<QIODevice*>(Device)->write(static_cast<const char*>(Data), qint64(Size));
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
    const auto Pack = [&](QIODevice& Target) {
        TWriter Writer(archive_write_new());
        archive* W = Writer.get();
        archive_write_set_bytes_in_last_block(W, 1);  // no padding after the end record
        if (archive_write_set_format_zip(W) != ARCHIVE_OK
            || archive_write_set_options(W, ZipOptions(Method)) != ARCHIVE_OK
            || archive_write_set_options(W, "zip:hdrcharset=UTF-8") != ARCHIVE_OK
            || archive_write_open(W, &Target, nullptr, WriteToDevice, nullptr) != ARCHIVE_OK)
            throw EArchiveError(QStringLiteral("Cannot create the archive %1: %2").arg(ZipName, LibraryError(W)));
        for (const TPackItem& Item : Items)
            AddFileToZip(W, Item);
        if (archive_write_close(W) != ARCHIVE_OK)
            throw EArchiveError(QStringLiteral("Cannot write the archive %1: %2").arg(ZipName, LibraryError(W)));
    };
    // The entries stream into the file; a failed write or flush is an
    // archive error like any other.
    try {
        SaveFileReplacing(ZipName, Pack);
    } catch (const EFCreateError& E) {
        throw EArchiveError(E.Message());
    }
}
