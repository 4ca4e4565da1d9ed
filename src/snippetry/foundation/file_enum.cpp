#include "snippetry/foundation/file_enum.h"

#include "platform/core/shell_folder.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/shell_folders.h"

#include <QDateTime>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString ZipExt = QStringLiteral("zip");

QByteArray NativeName(const QString& Path)
{
    return QFile::encodeName(Path);
}

template <class T>
T* QueryClient(const IFileEnumClientPtr& Client)
{
    return dynamic_cast<T*>(Client.get());
}

// Closes a directory stream when it goes out of scope, also when a client
// callback raises.
class TDirStream
{
public:
    explicit TDirStream(const QString& Folder) : FDir(::opendir(NativeName(Folder).constData())) {}
    ~TDirStream()
    {
        if (FDir)
            ::closedir(FDir);
    }
    TDirStream(const TDirStream&) = delete;
    TDirStream& operator=(const TDirStream&) = delete;

    DIR* Get() const { return FDir; }

private:
    DIR* FDir;
};

void FillSearchRec(const QString& Name, const struct stat& Info, TSearchRec& Rec)
{
    Rec.Name = Name;
    Rec.Attr = 0;
    if (S_ISDIR(Info.st_mode))
        Rec.Attr |= faDirectory;
    if (S_ISLNK(Info.st_mode))
        Rec.Attr |= faSymLink;
    if (Name.startsWith(u'.'))
        Rec.Attr |= faHidden;
    if (!(Info.st_mode & S_IWUSR))
        Rec.Attr |= faReadOnly;
    Rec.Size = S_ISDIR(Info.st_mode) ? 0 : qint64(Info.st_size);
    Rec.ModifiedMSecs = qint64(Info.st_mtim.tv_sec) * 1000 + Info.st_mtim.tv_nsec / 1000000;
}

bool IsSymLink(const QString& Path)
{
    struct stat Info;
    return ::lstat(NativeName(Path).constData(), &Info) == 0 && S_ISLNK(Info.st_mode);
}

bool IsExistingFolder(const QString& Path)
{
    struct stat Info;
    return ::stat(NativeName(Path).constData(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

}  // namespace

TDateTime TSearchRec::TimeStamp() const
{
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(ModifiedMSecs));
}

// Saves what describes the current entry and the level, and puts them back
// when a listing or report ends, normally or by an exception of the client.
class TFileEnum::TStateScope
{
public:
    explicit TStateScope(TFileEnum& Owner)
        : FOwner(Owner), FLevel(Owner.FCurrentRecurseLevel), FSearchRec(Owner.FSearchRec), FFolder(Owner.FCurrentFolder)
    {}
    ~TStateScope()
    {
        FOwner.FCurrentRecurseLevel = FLevel;
        FOwner.FSearchRec = FSearchRec;
        FOwner.FCurrentFolder = FFolder;
    }
    TStateScope(const TStateScope&) = delete;
    TStateScope& operator=(const TStateScope&) = delete;

private:
    TFileEnum& FOwner;
    int FLevel;
    const TSearchRec* FSearchRec;
    QString FFolder;
};

TFileEnum::TFileEnum(IFileEnumClientPtr Client) : FClient(std::move(Client))
{
    if (auto* Attach = QueryClient<IFileEnumClientAttach>(FClient))
        Attach->SetFileEnum(this);
}

TFileEnum::~TFileEnum()
{
    auto* Attach = QueryClient<IFileEnumClientAttach>(FClient);
    if (Attach && Attach->GetFileEnum() == this)
        Attach->SetFileEnum(nullptr);
}

bool TFileEnum::FilterAccepts(const QString& Path) const
{
    return !FFilter || FFilter->IsValidFile(Path);
}

bool TFileEnum::ItemAccepted(const QString& Path, bool Accept) const
{
    if (FOnFilterItem)
        FOnFilterItem(Path, Accept);
    return Accept;
}

bool TFileEnum::FirstVisit(const QString& Folder)
{
    if (const std::optional<TFolderId> Id = FolderIdentity(Folder))
        return FFolderIds.insert(*Id).second;
    if (FMissingFolders.contains(Folder))
        return false;
    FMissingFolders.insert(Folder);
    return true;
}

void TFileEnum::Report(const QString& Path, bool bFolder, PCItemIDList PIDL)
{
    if (!FClient)
        return;
    if (bFolder)
        FClient->AddFolder(*this, Path, PIDL);
    else
        FClient->AddFile(*this, Path, PIDL);
}

void TFileEnum::NotifyFolderDone()
{
    if (auto* Done = QueryClient<IFileEnumClientFolderDone>(FClient))
        Done->FolderDone(*this);
}

void TFileEnum::EnumFiles(const QString& Folder)
{
    // Shell namespace items ("::{GUID}") have no counterpart in this file
    // system: the shell cannot parse them, so nothing is listed.
    if (Folder.startsWith(u"::{"))
        return;
    FAbort = false;
    if (!FirstVisit(Folder))
        return;
    if (FOnProgress) {
        bool bCancel = false;
        FOnProgress(Folder, bCancel);
        if (bCancel) {
            FCanceled = true;
            return;
        }
    }
    ListFolder(Folder);
}

void TFileEnum::ListFolder(const QString& Folder)
{
    TStateScope Scope(*this);
    ++FCurrentRecurseLevel;
    const QString Prefix = IncludeTrailingPathSeparator(Folder);
    const TDirStream Dir(Prefix);
    const int DirFd = Dir.Get() ? ::dirfd(Dir.Get()) : -1;
    while (DirFd >= 0) {
        const dirent* Entry = ::readdir(Dir.Get());
        if (!Entry)
            break;
        const char* RawName = Entry->d_name;
        if (RawName[0] == '.' && (RawName[1] == 0 || (RawName[1] == '.' && RawName[2] == 0)))
            continue;
        ListEntry(Folder, Prefix, DirFd, RawName, Entry->d_type);
        if (FAbort)
            break;
    }
    NotifyFolderDone();
}

void TFileEnum::ListEntry(const QString& Folder, const QString& Prefix, int DirFd, const char* RawName,
                          unsigned char Type)
{
    struct stat Info;
    bool bStated = false;
    if (Type == DT_UNKNOWN) {
        // Some file systems leave the type to a stat of the entry.
        if (::fstatat(DirFd, RawName, &Info, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        bStated = true;
        Type = S_ISDIR(Info.st_mode) ? DT_DIR : S_ISLNK(Info.st_mode) ? DT_LNK : DT_REG;
    }
    const QString Name = QFile::decodeName(RawName);
    QString Path = Prefix + Name;
    QString TestPath = Path;
    bool bFolder = Type == DT_DIR;
    if (Type == DT_LNK && (FFlags & feResolveShortcuts)) {
        const QString Target = ResolveShellLink(Path);
        if (!Target.isEmpty() && IsExistingFolder(Target)) {
            Path = Target;
            bFolder = true;
        } else if (!Target.isEmpty()) {
            TestPath = Target;
        }
    }
    if ((FFlags & feZipAsFolders) && !bFolder && IsFileExt(Path, ZipExt))
        bFolder = true;
    // The filter goes first, so rejected files cost no stat.
    const bool bFiltered = bFolder || FilterAccepts(TestPath);
    if (!bFiltered && !FOnFilterItem)
        return;
    // An entry gone since it was read is skipped.
    if (!bStated && ::fstatat(DirFd, RawName, &Info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    TSearchRec Rec;
    FillSearchRec(Name, Info, Rec);
    FSearchRec = &Rec;
    FCurrentFolder = Folder;
    if (bFolder)
        Report(IncludeTrailingPathSeparator(Path), true, nullptr);
    else if (ItemAccepted(TestPath, bFiltered))
        Report(Path, false, nullptr);
    FSearchRec = nullptr;
}

void TFileEnum::EnumPath(const QString& Path)
{
    TStateScope Scope(*this);
    FCurrentRecurseLevel = 0;
    QString Item = Path;
    const QString Bare = ExcludeTrailingPathSeparator(Path);
    if (IsSymLink(Bare))
        Item = ExcludeTrailingPathSeparator(ResolveShellLink(Bare));
    if (IsExistingFolder(Item)) {
        EnumFiles(IncludeTrailingPathSeparator(Item));
        return;
    }
    if ((FFlags & feProcessZip) && IsFileExt(Item, ZipExt))
        return;
    if (!ItemAccepted(Item, FilterAccepts(Item)))
        return;
    struct stat Info;
    if (::stat(NativeName(Item).constData(), &Info) != 0)
        return;
    TSearchRec Rec;
    FillSearchRec(ExtractNamePart(Item), Info, Rec);
    FSearchRec = &Rec;
    FCurrentFolder = Item;
    Report(Item, false, nullptr);
}

void TFileEnum::ListShellFolder(PCItemIDList PIDL)
{
    const std::unique_ptr<IShellFolder> Folder = SHGetDesktopFolder()->BindToObject(PIDL);
    if (!Folder)
        return;
    TStateScope Scope(*this);
    ++FCurrentRecurseLevel;
    // Hidden children are not asked for. The abort mark is not consulted here.
    for (const TItemIDListPtr& Child : Folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)) {
        const unsigned Attributes = Folder->GetAttributesOf(Child.get());
        const TItemIDListPtr Absolute(ConcatItemIDLists(PIDL, Child.get()));
        if (!Attributes || !Absolute)
            continue;  // gone since it was listed
        TSearchRec Rec;
        Rec.Name = GetItemParsingName(Folder.get(), Child.get());
        FSearchRec = &Rec;
        FCurrentFolder.clear();
        if (Attributes & SFGAO_FOLDER) {
            Rec.Attr = faDirectory;
            QString Text;
            if (Attributes & SFGAO_FILESYSTEM)
                Text = IncludeTrailingPathSeparator(Rec.Name);
            else if (!SHGetPathFromIDList(Absolute.get(), Text))
                Text.clear();
            Report(Text, true, Absolute.get());
        } else if (ItemAccepted(Rec.Name, FilterAccepts(Rec.Name))) {
            Rec.Size = -1;
            Report(Rec.Name, false, Absolute.get());
        }
        FSearchRec = nullptr;
    }
    NotifyFolderDone();
}

void TFileEnum::EnumFiles(PCItemIDList PIDL)
{
    if (!PIDL)
        return;
    QString Path;
    if (!SHGetPathFromIDList(PIDL, Path) || ((FFlags & feProcessZip) && IsFileExt(Path, ZipExt)))
        ListShellFolder(PIDL);
    else
        EnumPath(Path);
}

void TFileEnum::EnumFiles(const TDropTarget& Target)
{
    FAbort = false;
    if (!Target.Data)
        return;
    for (const QUrl& Url : Target.Data->urls()) {
        // A remote item has no identifier list here: nothing to list.
        const TItemIDListPtr List(Url.isLocalFile() ? ILCreateFromPath(Url.toLocalFile()) : nullptr);
        EnumFiles(List.get());
        if (FAbort)
            break;
    }
}

void TFileEnum::EnumFiles(const QMimeData* DataObject)
{
    if (!DataObject || !DataObject->hasUrls())
        return;
    QStringList Files;
    for (const QUrl& Url : DataObject->urls()) {
        if (Url.isLocalFile())
            Files.append(Url.toLocalFile());
    }
    if (!Files.isEmpty())
        EnumFiles(Files);
}

void TFileEnum::EnumFiles(const QStringList& Files)
{
    FAbort = false;
    for (const QString& File : Files) {
        EnumPath(File);
        if (FAbort)
            break;
    }
}

void TEnumListClient::AddFile(IFileEnum& Enum, const QString& FileName, PCItemIDList)
{
    FProc(Enum, FileName, false);
}

void TEnumListClient::AddFolder(IFileEnum& Enum, const QString& Folder, PCItemIDList)
{
    FProc(Enum, Folder, true);
}

bool EnumFilesByExt(const QString& Folder, const TEnumProc& Proc, const QString& Ext)
{
    std::unique_ptr<TFileFilter> Filter;
    if (!Ext.isEmpty())
        Filter = std::make_unique<TFileFilter>(Ext);
    // Declared after the filter, so the enumerator never outlives it.
    TFileEnum Enum(std::make_shared<TEnumListClient>(Proc));
    Enum.SetFilter(Filter.get());
    Enum.EnumFiles(Folder);
    return !Enum.Canceled();
}
