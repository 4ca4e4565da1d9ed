#include "snippetry/foundation/temp_files.h"

#include "platform/core/errors.h"
#include "platform/core/shell_folder.h"
#include "platform/core/tick_count.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/shell_folders.h"

#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counters tried for the folder name before giving up.
constexpr int FolderNameAttempts = 100000;
constexpr qint64 CopyChunkSize = 64 * 1024;

struct TTempState
{
    QString Folder;  // empty until made
    // Declared last so that it goes first at exit, while Folder still names
    // what it has to delete.
    std::unique_ptr<TTempStore> Store;
};

TTempState& State()
{
    static TTempState Instance;
    return Instance;
}

// Copies Source into the new file Name, which nobody else may write; a
// failed copy leaves nothing behind.
void CopyToNewFile(QIODevice& Source, const QString& Name)
{
    const QByteArray Native = QFile::encodeName(Name);
    const int Fd = ::open(Native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Name, LastErrorText()));
    QFile Target;
    Target.open(Fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    try {
        QByteArray Buffer(CopyChunkSize, Qt::Uninitialized);
        qint64 Read;
        while ((Read = Source.read(Buffer.data(), CopyChunkSize)) > 0)
            if (Target.write(Buffer.constData(), Read) != Read)
                throw EWriteError(QStringLiteral("Stream write error. %1").arg(Target.errorString()));
        if (Read < 0)
            throw EReadError(QStringLiteral("Stream read error. %1").arg(Source.errorString()));
        if (!Target.flush())
            throw EWriteError(QStringLiteral("Stream write error. %1").arg(Target.errorString()));
    } catch (...) {
        Target.close();
        ::unlink(Native.constData());
        throw;
    }
}

}  // namespace

TTempFile::TTempFile(PCItemIDList APIDL, bool bCached) : FCached(bCached)
{
    if (bCached) {
        const ITempFilePtr Stored = GetTempStore().Get(APIDL);
        FFileName = Stored->FileName();
        FDisplayName = Stored->DisplayName();
        return;
    }
    std::unique_ptr<IShellFolder> Parent;
    PCItemIDList Last = nullptr;
    if (SHBindToParent(APIDL, Parent, Last))
        FDisplayName = GetItemDisplayName(Parent.get(), Last, true);
    FFileName = GetTempFileNameIn(GetTempStoreFolder(), ExtractFileExt(FDisplayName));
    if (!Parent)
        return;
    if (const std::unique_ptr<QIODevice> Stream = Parent->BindToStream(Last))
        CopyToNewFile(*Stream, FFileName);
}

TTempFile::~TTempFile()
{
    if (!FCached && !FFileName.isEmpty())
        ::unlink(QFile::encodeName(FFileName).constData());
}

TTempStore::~TTempStore()
{
    QString& Folder = State().Folder;
    if (!Folder.isEmpty())
        DeleteFolder(Folder, true, true);
    Folder.clear();
}

ITempFilePtr TTempStore::Get(PCItemIDList PIDL)
{
    const QByteArray Key = ILToBytes(PIDL);
    ITempFilePtr File;
    if (FFiles.Get(Key, File))
        return File;
    File = std::make_shared<TTempFile>(PIDL, false);
    FFiles.Add(Key, File);
    return File;
}

void TTempStore::Add(PCItemIDList PIDL, ITempFilePtr AFile)
{
    FFiles.Add(ILToBytes(PIDL), std::move(AFile));
}

TTempStore& GetTempStore()
{
    std::unique_ptr<TTempStore>& Store = State().Store;
    if (!Store)
        Store = std::make_unique<TTempStore>();
    return *Store;
}

void FreeTempStore()
{
    State().Store.reset();
}

QString GetTempStoreFolder()
{
    TTempState& Current = State();
    if (!Current.Folder.isEmpty())
        return Current.Folder;
    // The store removes the folder, so it has to exist before the folder does.
    GetTempStore();
    const QString Parent = GetTempFolder();
    ForceFolder(Parent);
    const QString Prefix = Parent + QString::number(QRandomGenerator::global()->bounded(2147483647u)) + u'_'
                           + QString::number(GetTickCount()) + u'_';
    // The system's temporary folder is shared: a name somebody made first,
    // perhaps as a link, is never used.
    for (int N = 0; N < FolderNameAttempts; ++N) {
        const QString Candidate = Prefix + QString::number(N).rightJustified(3, u'0') + QStringLiteral(".$$$");
        if (::mkdir(QFile::encodeName(Candidate).constData(), 0700) == 0) {
            Current.Folder = Candidate + u'/';
            return Current.Folder;
        }
        if (errno != EEXIST)
            throw EInOutError(QStringLiteral("Cannot create folder \"%1\". %2").arg(Candidate, LastErrorText()));
    }
    throw EInOutError(QStringLiteral("Cannot create folder \"%1\".").arg(Prefix + QStringLiteral("???.$$$")));
}
