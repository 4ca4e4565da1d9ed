#pragma once
// The source files of one option set: files from any number of folders,
// each folder stored once, with a common base folder that can be factored
// out, named data per file (custom info), and temporary files or folders
// that the list deletes when it goes.

#include "snippetry/foundation/custom_info.h"
#include "snippetry/foundation/data_list.h"
#include "snippetry/foundation/generic_hash.h"
#include "snippetry/foundation/temp_files.h"

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Info of an entry that stands for a shell item rather than a plain file:
// its data block holds one PItemIDList, owned by the block (a disposer for
// it is registered at start-up).
inline constexpr QLatin1String WinVirtualInfo("win_virtual");
// Makes the chain free a "win_virtual" block, an identifier list from the
// shell's allocator; done at start-up.
void RegisterWinVirtualDisposer();

// One entry of a file list, as a conversion opens it.
class IFile
{
public:
    virtual ~IFile() = default;
    virtual QString FileName() const = 0;
    virtual QString DisplayName() const = 0;
};
using IFilePtr = std::shared_ptr<IFile>;

class TFileList;

class TFile : public IFile
{
public:
    // A "win_virtual" entry is copied to a temporary file (which lives as
    // long as this object), named by the item; any other entry is its full
    // path. A ".lnk" file name is replaced by the link's target (empty when
    // it has none).
    TFile(const TFileList& AList, int Index);

    QString FileName() const override { return FFileName; }
    QString DisplayName() const override { return FDisplayName; }

private:
    QString FFileName;
    QString FDisplayName;
    ITempFilePtr FTempFile;
};

// The record of one entry.
struct TFileRec
{
    std::int32_t PathID = 0;                  // index into the folder list
    QString Name;                             // file name without folder
    std::unique_ptr<TCustomInfo> CustomInfo;  // null until first used
};

using TDestroyCustomInfoRef = std::function<void(void* Data)>;
// Negative, 0 or positive as the entry at Index1 sorts before, with or after
// the one at Index2.
using TFileListSortFunc = std::function<int(TFileList& List, int Index1, int Index2)>;
using TFileListNotifyEvent = std::function<void(TFileList* Sender)>;

class TFileList
{
public:
    TFileList();
    // Clears the list, then deletes the temporary entries (failures ignored).
    ~TFileList();
    TFileList(const TFileList&) = delete;
    TFileList& operator=(const TFileList&) = delete;

    // Appends FileName (split into folder and name; no check for
    // duplicates) and returns its index.
    int Add(const QString& FileName);
    // Add, and delete when the list goes: the file itself, or with bFolder
    // the whole folder that contains FileName.
    int AddTemp(const QString& FileName, bool bFolder);

    int Count() const { return FList.Count(); }
    // Folder + name; relative while a base folder is set.
    QString Files(int Index) const;
    // Replaces the name part only.
    void SetFiles(int Index, const QString& Value);
    // The full path: Files with the base folder in front unless absolute.
    QString Paths(int Index) const;
    IFilePtr RealPaths(int Index) const;
    QStringList GetStringList(bool bPaths) const;

    void Delete(int Index);
    // Ignored unless both indexes are valid and different.
    void Move(int IndexFrom, int IndexTo);
    // Unstable; only when there are two entries or more.
    void Sort(const TFileListSortFunc& SortFunc);
    void Clear();
    // Folders, entries (without custom info) and base folder of AList.
    void Assign(const TFileList& AList);

    // The first entry with FilePath's folder and name (without regard to
    // case); -1 when there is none or FilePath lies outside the base folder.
    int IndexOF(const QString& FilePath) const;
    void Remove(const QString& FileName);

    // Factors out the longest folder that all folders begin with; nothing
    // when a base folder is set already.
    void FindBasePath();
    // Puts the base folder back in front of the folders.
    void RemoveBasePath();
    const QString& BasePath() const { return FBasePath; }
    void SetBasePath(const QString& Value);

    // Extensions: ";"-separated, with or without dots.
    bool ExtensionExists(const QString& Extensions) const;

    // The entry's chain, made empty on first use.
    PCustomInfo CustomInfo(int Index);
    void* Info(int Index, const QString& Name);
    void SetInfo(int Index, const QString& Name, void* Data);
    // Releases the entry's chain (list callbacks, then disposers).
    void ClearInfo(int Index);
    // Called with an entry's data of Name before its chain is released.
    TDestroyCustomInfoRef OnDestroyCustomInfo(const QString& Name) const;
    void SetOnDestroyCustomInfo(const QString& Name, TDestroyCustomInfoRef Value);

    // Called after FindBasePath, SetBasePath and Assign.
    const TFileListNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TFileListNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    friend class TFile;

    struct TTempEntry
    {
        QString Name;
        bool bFolder;
    };

    TFileRec& Rec(int Index) const;
    int AddRec(std::int32_t PathID, const QString& Name);
    // Data of Name without making a chain.
    void* FindInfo(int Index, const QString& Name) const;
    void ReleaseInfo(TFileRec& Rec);
    void DoChange();

    TDataList FList;  // of TFileRec, constructed in place
    QStringList FPathID;
    // Full folder text -> index in FPathID. Folders that differ in case are
    // different folders here.
    QHash<QString, std::int32_t> FPaths;
    QString FBasePath;
    std::vector<TTempEntry> FDeleted;
    // Callbacks are never removed (an empty one stands for none), so the
    // table can be walked by index.
    THash<QString, TDestroyCustomInfoRef> FOnDestroyCustomInfo;
    TFileListNotifyEvent FOnChange;
};
