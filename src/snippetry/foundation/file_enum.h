#pragma once
// Lists the files and folders a user names (a folder, a list of paths, an
// identifier list, a drop, a data object) and reports each one to a client.
// Sub-folders are reported, not entered: the client calls EnumFiles again
// for the ones it wants, so depth and order are its choice. Symlinks play the
// part of shell links; a folder is listed at most once per enumerator, however
// it is reached.

#include "platform/core/date_time.h"
#include "platform/core/item_id_list.h"
#include "snippetry/foundation/file_filters.h"

#include <QFlags>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <utility>

class QMimeData;

enum TFileEnumFlagType
{
    feResolveShortcuts = 0x1,  // a symlink entry counts as its target
    feProcessZip = 0x2,        // a ".zip" path given directly is skipped, a ".zip" item listed as a shell folder
    feZipAsFolders = 0x4,      // ".zip" entries are reported as folders
};
Q_DECLARE_FLAGS(TFileEnumFlags, TFileEnumFlagType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileEnumFlags)

// Attribute bits of a directory entry.
enum : int
{
    faReadOnly = 0x01,
    faHidden = 0x02,  // the name begins with "."
    faDirectory = 0x10,
    faSymLink = 0x400,
};

// The directory entry being reported. Entries made up for shell items carry
// only a name and attributes (size -1 for files).
struct TSearchRec
{
    QString Name;
    int Attr = 0;
    qint64 Size = 0;
    qint64 ModifiedMSecs = 0;  // since the epoch, UTC

    // The modification time in local time.
    TDateTime TimeStamp() const;
};

using TLoadProgressEvent = std::function<void(const QString& Folder, bool& bCancel)>;
using TFilterItemEvent = std::function<void(const QString& Path, bool& Accept)>;

class IFileEnumClient;
using IFileEnumClientPtr = std::shared_ptr<IFileEnumClient>;

// A drop: the dropped entries are the local files of its text/uri-list.
struct TDropTarget
{
    const QMimeData* Data = nullptr;
};

class IFileEnum
{
public:
    static constexpr const char* IID = "{43724755-2BE9-4D0D-A33E-A5EEE2DD8274}";

    virtual ~IFileEnum() = default;

    virtual TLoadProgressEvent GetOnProgress() const = 0;
    virtual void SetOnProgress(TLoadProgressEvent Event) = 0;
    // Not owned; null accepts every file.
    virtual TFileFilter* GetFilter() const = 0;
    virtual void SetFilter(TFileFilter* Filter) = 0;
    virtual TFilterItemEvent GetOnFilterItem() const = 0;
    virtual void SetOnFilterItem(TFilterItemEvent Event) = 0;
    virtual IFileEnumClientPtr GetClient() const = 0;
    virtual TFileEnumFlags GetFlags() const = 0;
    virtual void SetFlags(TFileEnumFlags Flags) = 0;

    // The entries of Folder (with a trailing delimiter), one level deep.
    virtual void EnumFiles(const QString& Folder) = 0;
    // A shell item: a file or a folder's entries.
    virtual void EnumFiles(PCItemIDList PIDL) = 0;
    // Every dropped item, as EnumFiles(PIDL).
    virtual void EnumFiles(const TDropTarget& Target) = 0;
    // The local files of a drag-and-drop or clipboard data object.
    virtual void EnumFiles(const QMimeData* DataObject) = 0;
    // Each path: a folder is listed, a file reported.
    virtual void EnumFiles(const QStringList& Files) = 0;

    // Ends the loop of the current folder and of the folders above it.
    virtual void Abort() = 0;
    // The entry being reported; null outside AddFile and AddFolder.
    virtual const TSearchRec* CurrentSearchRec() const = 0;
    // 0 for the entries of a folder given directly, 1 one level below, ...
    virtual int CurrentRecurseLevel() const = 0;
    virtual QString CurrentFolder() const = 0;
    // Whether OnProgress cancelled a folder.
    virtual bool Canceled() const = 0;
};

using IFileEnumPtr = std::shared_ptr<IFileEnum>;

// Receives what an enumerator finds. PIDL is the item's absolute identifier
// list for shell items and null for file-system entries; it is valid only
// during the call.
class IFileEnumClient
{
public:
    static constexpr const char* IID = "{9179836B-A235-4691-8C5C-A5296ED59C84}";

    virtual ~IFileEnumClient() = default;
    virtual void AddFile(IFileEnum& Enum, const QString& FileName, PCItemIDList PIDL) = 0;
    // Folder carries a trailing delimiter (empty for a virtual shell folder).
    virtual void AddFolder(IFileEnum& Enum, const QString& Folder, PCItemIDList PIDL) = 0;
};

// Optional, for clients that want to know their enumerator: a new enumerator
// attaches itself, and a destroyed one detaches itself while still attached.
class IFileEnumClientAttach
{
public:
    static constexpr const char* IID = "{BF7C1D1A-9D02-4FFD-8C67-9BF66A6BEDFE}";

    virtual ~IFileEnumClientAttach() = default;
    virtual IFileEnum* GetFileEnum() const = 0;
    virtual void SetFileEnum(IFileEnum* Enum) = 0;
};

// Optional: told when the listing of one folder has ended.
class IFileEnumClientFolderDone
{
public:
    static constexpr const char* IID = "{0BB56943-EB6F-4B5E-937C-8F4F46C8C751}";

    virtual ~IFileEnumClientFolderDone() = default;
    virtual void FolderDone(IFileEnum& Enum) = 0;
};

class TFileEnum final : public IFileEnum
{
public:
    explicit TFileEnum(IFileEnumClientPtr Client);
    ~TFileEnum() override;
    TFileEnum(const TFileEnum&) = delete;
    TFileEnum& operator=(const TFileEnum&) = delete;

    TLoadProgressEvent GetOnProgress() const override { return FOnProgress; }
    void SetOnProgress(TLoadProgressEvent Event) override { FOnProgress = std::move(Event); }
    TFileFilter* GetFilter() const override { return FFilter; }
    void SetFilter(TFileFilter* Filter) override { FFilter = Filter; }
    TFilterItemEvent GetOnFilterItem() const override { return FOnFilterItem; }
    void SetOnFilterItem(TFilterItemEvent Event) override { FOnFilterItem = std::move(Event); }
    IFileEnumClientPtr GetClient() const override { return FClient; }
    TFileEnumFlags GetFlags() const override { return FFlags; }
    void SetFlags(TFileEnumFlags Flags) override { FFlags = Flags; }

    void EnumFiles(const QString& Folder) override;
    void EnumFiles(PCItemIDList PIDL) override;
    void EnumFiles(const TDropTarget& Target) override;
    void EnumFiles(const QMimeData* DataObject) override;
    void EnumFiles(const QStringList& Files) override;

    void Abort() override { FAbort = true; }
    const TSearchRec* CurrentSearchRec() const override { return FSearchRec; }
    int CurrentRecurseLevel() const override { return FCurrentRecurseLevel > 1 ? FCurrentRecurseLevel - 1 : 0; }
    QString CurrentFolder() const override { return FCurrentFolder; }
    bool Canceled() const override { return FCanceled; }

private:
    class TStateScope;

    // The filter's answer for Path, and the answer after OnFilterItem.
    bool FilterAccepts(const QString& Path) const;
    bool ItemAccepted(const QString& Path, bool Accept) const;
    // Adds Folder to the folders listed; false when it was there already.
    bool FirstVisit(const QString& Folder);
    void ListFolder(const QString& Folder);
    void ListEntry(const QString& Folder, const QString& Prefix, int DirFd, const char* RawName, unsigned char Type);
    void ListShellFolder(PCItemIDList PIDL);
    // One path of a list: a folder is listed, an accepted file reported.
    void EnumPath(const QString& Path);
    void Report(const QString& Path, bool bFolder, PCItemIDList PIDL);
    void NotifyFolderDone();

    IFileEnumClientPtr FClient;
    TFileFilter* FFilter = nullptr;
    TLoadProgressEvent FOnProgress;
    TFilterItemEvent FOnFilterItem;
    // Folders already listed: by device and inode, so that a folder reached
    // under another spelling or through a link counts as the same; by text
    // for names that do not exist.
    std::set<std::pair<quint64, quint64>> FFolderIds;
    QSet<QString> FMissingFolders;
    const TSearchRec* FSearchRec = nullptr;
    QString FCurrentFolder;
    int FCurrentRecurseLevel = 0;
    bool FAbort = false;
    bool FCanceled = false;
    TFileEnumFlags FFlags = feResolveShortcuts;
};

// Called for every item an enumerator reports.
using TEnumProc = std::function<void(IFileEnum& Enum, const QString& Path, bool IsFolder)>;

// The ready-made client: forwards every item to one callback.
class TEnumListClient final : public IFileEnumClient
{
public:
    explicit TEnumListClient(TEnumProc Proc) : FProc(std::move(Proc)) {}

    void AddFile(IFileEnum& Enum, const QString& FileName, PCItemIDList PIDL) override;
    void AddFolder(IFileEnum& Enum, const QString& Folder, PCItemIDList PIDL) override;

private:
    TEnumProc FProc;
};

// Lists Folder (with a trailing delimiter) through a TEnumListClient over
// Proc, with the files filtered by the extension list Ext when it is not
// empty. Sub-folders are reported to Proc, which may call EnumFiles on them.
// False when a folder was cancelled through OnProgress (which Proc may set
// on the enumerator).
bool EnumFilesByExt(const QString& Folder, const TEnumProc& Proc, const QString& Ext);
