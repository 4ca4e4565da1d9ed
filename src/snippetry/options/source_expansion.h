#pragma once
// Turns the loosely written source arguments of a converter command line (a
// file, a link, a folder, a mask, a ";"-list of these, a URL, an archive or a
// list file) into the source file list. Files found in one folder are
// ordered by TSortFileList; archives are unpacked by TUnpackFiles into
// temporary files that the file list deletes when it goes.

#include "platform/core/errors.h"
#include "snippetry/foundation/file_enum.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFileList;
class TXMLLog;

// A source that matches nothing, or a list file that is missing.
DECLARE_EXCEPTION(EFileNotFound, Exception)

// The values 0 to 3 of the key "sort".
enum TSortCriteria
{
    scUnsorted,
    scName,
    scDate,
    scNumbers
};

// The files found in one folder, put in order by one criterion.
class TSortFileList
{
public:
    explicit TSortFileList(TSortCriteria Criteria);
    ~TSortFileList();
    TSortFileList(const TSortFileList&) = delete;
    TSortFileList& operator=(const TSortFileList&) = delete;

    TSortCriteria Criteria() const { return FCriteria; }
    int Count() const { return int(FFiles.size()); }

    // FileName is a full path; SearchRec gives its modification time.
    void Add(const QString& FileName, const TSearchRec& SearchRec);
    // Not stable: entries that compare equal end in no fixed order.
    void Sort();
    // Sorts, then appends the full names to List.
    void AssignTo(TFileList& List);
    void Clear();

private:
    struct TEntry;

    // Negative, 0 or positive; names are compared without their folder.
    int Compare(const TEntry& A, const TEntry& B) const;

    std::vector<std::unique_ptr<TEntry>> FFiles;
    TSortCriteria FCriteria;
};

class TSourceExpansion;

// Expands an archive source into temporary entries of a file list.
class TUnpackFiles
{
public:
    // Into the key table's file list, taking its source extensions.
    TUnpackFiles(TSourceExpansion& Keys, const QString& ArchiveName);
    // DefFilter: ";"-separated extensions to take, empty for all.
    TUnpackFiles(TFileList& List, const QString& DefFilter, const QString& ArchiveName);

    // Unpacks into a new folder under the process's temporary folder and adds
    // the accepted files as temporary entries; an inner ".tar" is expanded in
    // turn and then deleted. Archive errors (EArchiveError) pass through.
    void Extract();

    // Inner archives expanded within one another at most this deep.
    static constexpr int MaxNesting = 8;

private:
    TUnpackFiles(TFileList& List, const QString& DefFilter, const QString& ArchiveName, int Depth);

    TFileList& FList;
    QString FDefFilter;
    QString FArchiveName;
    int FDepth;
};

using TCreateFileListEvent = std::function<void(TSourceExpansion& Sender, const QString& Source)>;

// The source expansion of a command-key table. The key table derives from it
// and supplies the file list, its path rules and the values of its keys.
class TSourceExpansion
{
public:
    virtual ~TSourceExpansion() = default;

    // A source that matches nothing is not an error.
    bool IgnoreInvalidSource = false;

    // When assigned, replaces the built-in expansion.
    const TCreateFileListEvent& OnCreateFileList() const { return FOnCreateFileList; }
    void SetOnCreateFileList(TCreateFileListEvent Value) { FOnCreateFileList = std::move(Value); }

    // Expands one source argument into the file list.
    void CreateFileList(const QString& FilePath);
    // One entry of a list file, or a destination taken as a source.
    void AddFileToList(const QString& FileName);
    // ResetSources, then CreateFileList for every line.
    void xCreateFileList(const QStringList& SourceFiles);
    // One entry a line (surrounding double quotes removed, empty lines
    // skipped), then the file list finds its common base folder. Raises
    // EFOpenError when the file cannot be read.
    void LoadListFile(const QString& FileName);

    // Sets up the process-wide archive name filter; safe to call again.
    static void InitArchiveFilter();
    // An existing file whose name has an archive extension, or a ZIP
    // archive with exactly one entry whatever its name.
    virtual bool IsArchive(const QString& FileName);
    // Unpacks the archive into temporary entries of the file list.
    virtual void ExtractArchive(const QString& ArchiveName);
    // ";"-separated extensions that a folder source takes; empty for all.
    virtual QString GetSourceExtensions() const { return {}; }

protected:
    friend class TUnpackFiles;

    virtual TFileList& SourceList() = 0;
    // A relative path made absolute (or kept, as the table's rules say).
    virtual QString ExpandRelativePath(const QString& Path) = 0;
    virtual void ResetSources() = 0;
    // The key "-r" or "-Recurse" was given.
    virtual bool IsRecursive() const = 0;
    // The key "sort" through its value table; scUnsorted when not given.
    virtual TSortCriteria SourceSortCriteria() const = 0;
    // The option set's XML log, or null.
    virtual TXMLLog* SourceXMLLog() const = 0;

private:
    TCreateFileListEvent FOnCreateFileList;
};
