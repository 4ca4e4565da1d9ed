#include "snippetry/foundation/file_list.h"

#include "platform/core/item_id_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/hash_tables.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

static_assert(alignof(TFileRec) <= alignof(std::max_align_t), "records are calloc'ed blocks");

// The length of the folder text that Folder and Candidate share, cut back
// to a delimiter where they differ. Folders that differ in case are
// different folders here.
qsizetype CommonFolderLength(const QString& Candidate, const QString& Folder)
{
    const qsizetype Shorter = std::min(Candidate.size(), Folder.size());
    qsizetype I = 0;
    while (I < Shorter && Candidate[I] == Folder[I])
        ++I;
    if (I == Shorter)
        return Shorter;
    while (I > 0 && !IsPathDelimiter(Candidate[I - 1]))
        --I;
    return I;
}

}  // namespace

TFile::TFile(const TFileList& AList, int Index)
{
    if (void* Data = AList.FindInfo(Index, WinVirtualInfo)) {
        FTempFile = std::make_shared<TTempFile>(*static_cast<PItemIDList*>(Data), false);
        FDisplayName = FTempFile->DisplayName();
        FFileName = FTempFile->FileName();
    } else {
        FFileName = AList.Paths(Index);
        FDisplayName = FFileName;
    }
    if (IsFileExt(FFileName, QStringLiteral(".lnk")))
        FFileName = ResolveShellLink(FFileName);
}

TFileList::TFileList()
    : FList(sizeof(TFileRec), TClearDataRef([this](void* Data) {
                auto* Record = static_cast<TFileRec*>(Data);
                ReleaseInfo(*Record);
                Record->~TFileRec();
            }))
{}

TFileList::~TFileList()
{
    Clear();
    for (const TTempEntry& Entry : FDeleted) {
        if (Entry.bFolder)
            DeleteFolder(ExtractFolderPart(Entry.Name), true, true);
        else
            QFile::remove(Entry.Name);
    }
}

TFileRec& TFileList::Rec(int Index) const
{
    return *static_cast<TFileRec*>(FList.GetItem(Index));
}

int TFileList::AddRec(std::int32_t PathID, const QString& Name)
{
    TFileRec Record;
    Record.PathID = PathID;
    Record.Name = Name;
    // The block is zero-filled; the record is built in it without a throw.
    new (FList.Add()) TFileRec(std::move(Record));
    return Count() - 1;
}

int TFileList::Add(const QString& FileName)
{
    const QString Folder = ExtractFolderPart(FileName);
    std::int32_t PathID = FPaths.value(Folder, -1);
    if (PathID < 0) {
        PathID = std::int32_t(FPathID.size());
        FPathID.append(Folder);
        FPaths.insert(Folder, PathID);
    }
    return AddRec(PathID, ExtractNamePart(FileName));
}

int TFileList::AddTemp(const QString& FileName, bool bFolder)
{
    FDeleted.push_back({FileName, bFolder});
    return Add(FileName);
}

QString TFileList::Files(int Index) const
{
    const TFileRec& Record = Rec(Index);
    return FPathID[Record.PathID] + Record.Name;
}

void TFileList::SetFiles(int Index, const QString& Value)
{
    Rec(Index).Name = ExtractNamePart(Value);
}

QString TFileList::Paths(int Index) const
{
    const QString File = Files(Index);
    return IsAbsolutePath(File) ? File : FBasePath + File;
}

IFilePtr TFileList::RealPaths(int Index) const
{
    return std::make_shared<TFile>(*this, Index);
}

QStringList TFileList::GetStringList(bool bPaths) const
{
    QStringList Result;
    Result.reserve(Count());
    for (int I = 0; I < Count(); ++I)
        Result.append(bPaths ? Paths(I) : Files(I));
    return Result;
}

void TFileList::Delete(int Index)
{
    FList.Delete(Index);
}

void TFileList::Move(int IndexFrom, int IndexTo)
{
    if (IndexFrom == IndexTo || IndexFrom < 0 || IndexTo < 0 || IndexFrom >= Count() || IndexTo >= Count())
        return;
    FList.Move(IndexFrom, IndexTo);
}

void TFileList::Sort(const TFileListSortFunc& SortFunc)
{
    if (Count() <= 1)
        return;
    // Quicksort with the middle element as pivot; SortFunc compares by index,
    // so the pivot's index follows it when it is exchanged.
    const std::function<void(int, int)> QuickSort = [&](int L, int R) {
        int I;
        do {
            I = L;
            int J = R;
            int P = (L + R) >> 1;
            do {
                while (SortFunc(*this, I, P) < 0)
                    ++I;
                while (SortFunc(*this, J, P) > 0)
                    --J;
                if (I <= J) {
                    if (I != J)
                        FList.Exchange(I, J);
                    if (P == I)
                        P = J;
                    else if (P == J)
                        P = I;
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                QuickSort(L, J);
            L = I;
        } while (I < R);
    };
    QuickSort(0, Count() - 1);
}

void TFileList::Clear()
{
    FBasePath.clear();
    FList.Clear();
    FPaths.clear();
    FPathID.clear();
}

void TFileList::Assign(const TFileList& AList)
{
    if (&AList != this) {
        Clear();
        FPathID = AList.FPathID;
        FPaths = AList.FPaths;
        for (int I = 0; I < AList.Count(); ++I) {
            const TFileRec& Source = AList.Rec(I);
            AddRec(Source.PathID, Source.Name);
        }
        FBasePath = AList.FBasePath;
    }
    DoChange();
}

int TFileList::IndexOF(const QString& FilePath) const
{
    if (!FBasePath.isEmpty() && !FilePath.startsWith(FBasePath))
        return -1;
    // Every folder whose full text matches without regard to case (folders
    // added in full while the base is set included).
    const QString Folder = ExtractFolderPart(FilePath);
    std::vector<bool> FolderMatches(std::size_t(FPathID.size()));
    bool bAnyFolder = false;
    for (qsizetype I = 0; I < FPathID.size(); ++I) {
        const QString& Stored = FPathID[I];
        const QString Full = IsAbsolutePath(Stored) ? Stored : FBasePath + Stored;
        FolderMatches[std::size_t(I)] = Full.compare(Folder, Qt::CaseInsensitive) == 0;
        bAnyFolder = bAnyFolder || FolderMatches[std::size_t(I)];
    }
    if (!bAnyFolder)
        return -1;
    const QLocale Locale;
    const QString Name = Locale.toLower(ExtractNamePart(FilePath));
    for (int I = 0; I < Count(); ++I) {
        const TFileRec& Record = Rec(I);
        if (FolderMatches[std::size_t(Record.PathID)] && Locale.toLower(Record.Name) == Name)
            return I;
    }
    return -1;
}

void TFileList::Remove(const QString& FileName)
{
    const int Index = IndexOF(FileName);
    if (Index >= 0)
        Delete(Index);
}

void TFileList::FindBasePath()
{
    if (!FBasePath.isEmpty() || FPathID.isEmpty())
        return;
    QString Candidate = FPathID.first();
    for (qsizetype I = 1; I < FPathID.size() && !Candidate.isEmpty(); ++I)
        Candidate.truncate(CommonFolderLength(Candidate, FPathID[I]));
    if (!Candidate.isEmpty()) {
        FBasePath = Candidate;
        for (QString& Folder : FPathID)
            Folder.remove(0, Candidate.size());
    }
    DoChange();
}

void TFileList::RemoveBasePath()
{
    // Folders added in full while the base was set stay as they are.
    for (QString& Folder : FPathID)
        if (!IsAbsolutePath(Folder))
            Folder.prepend(FBasePath);
    FBasePath.clear();
}

void TFileList::SetBasePath(const QString& Value)
{
    RemoveBasePath();
    FBasePath = IncludeTrailingPathSeparator(Value);
    for (QString& Folder : FPathID)
        if (Folder.startsWith(FBasePath))
            Folder.remove(0, FBasePath.size());
    DoChange();
}

bool TFileList::ExtensionExists(const QString& Extensions) const
{
    TWideStringHash Wanted;
    Wanted.LoadFileMask(Extensions);
    for (int I = 0; I < Count(); ++I) {
        const QString Ext = ExtractFileExt(Files(I));
        if (!Ext.isEmpty() && Wanted.Exists(Ext))
            return true;
    }
    return false;
}

PCustomInfo TFileList::CustomInfo(int Index)
{
    TFileRec& Record = Rec(Index);
    if (!Record.CustomInfo)
        Record.CustomInfo = std::make_unique<TCustomInfo>();
    return Record.CustomInfo.get();
}

void* TFileList::Info(int Index, const QString& Name)
{
    return FindCustomInfo(CustomInfo(Index), Name);
}

void TFileList::SetInfo(int Index, const QString& Name, void* Data)
{
    SetCustomInfo(CustomInfo(Index), Name, Data);
}

void* TFileList::FindInfo(int Index, const QString& Name) const
{
    return FindCustomInfo(Rec(Index).CustomInfo.get(), Name);
}

void TFileList::ClearInfo(int Index)
{
    ReleaseInfo(Rec(Index));
}

void TFileList::ReleaseInfo(TFileRec& Record)
{
    if (!Record.CustomInfo)
        return;
    const PCustomInfo Chain = Record.CustomInfo.get();
    for (int I = 0; I < FOnDestroyCustomInfo.Count(); ++I) {
        const TDestroyCustomInfoRef& Callback = FOnDestroyCustomInfo.GetValue(I);
        if (!Callback)
            continue;
        if (void* Data = FindCustomInfo(Chain, FOnDestroyCustomInfo.GetKey(I)))
            Callback(Data);
    }
    DisposeCustomInfo(Chain);
    Record.CustomInfo.reset();
}

TDestroyCustomInfoRef TFileList::OnDestroyCustomInfo(const QString& Name) const
{
    return FOnDestroyCustomInfo.Get(Name);
}

void TFileList::SetOnDestroyCustomInfo(const QString& Name, TDestroyCustomInfoRef Value)
{
    FOnDestroyCustomInfo.Put(Name, std::move(Value));
}

void TFileList::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

void RegisterWinVirtualDisposer()
{
    RegisterCustomInfoDispose(WinVirtualInfo,
                              [](const QString&, void* Data) { CoTaskMemFree(*static_cast<PItemIDList*>(Data)); });
}
