#pragma once
// The file lists that outlive one message: the combine list and the files
// to be attached to a PDF output. Process-wide while a mail task exists;
// nested tasks share the lists of their owner.

#include "snippetry/options/formats/pdf/mail_combine_list.h"

#include <QList>
#include <QString>

#include <memory>

class TMailProperties;

struct TAttachFile
{
    QString Name;
    QString ContentType;
};

class TMailAttachFiles
{
public:
    TMailAttachFiles() = default;
    ~TMailAttachFiles() { Clear(); }
    TMailAttachFiles(const TMailAttachFiles&) = delete;
    TMailAttachFiles& operator=(const TMailAttachFiles&) = delete;

    void Add(const QString& AttachFileName, const QString& ContentType);
    const TAttachFile& GetFile(int Index) const { return FList.at(Index); }
    int Count() const { return static_cast<int>(FList.size()); }
    // Deletes every listed file from disk (failures ignored), then empties
    // the list.
    void Clear();

private:
    QList<TAttachFile> FList;
};

class TMailContextLink
{
public:
    void CreateLists();
    TMailCombineList* CombineList() const { return FCombineList.get(); }

private:
    std::unique_ptr<TMailCombineList> FCombineList;
};
using TMailContextLinkPtr = std::unique_ptr<TMailContextLink>;

class TMailContextManager
{
public:
    // Registers a task by its options and the slot for its own link: a task
    // with CombineFiles off and aotSeparateMsg on gets a link of its own.
    void Add(const TMailProperties& Options, TMailContextLinkPtr& TaskLink);
    // Frees the task's own link and unregisters it; the last one frees the
    // manager (this object is gone after the call then).
    void Remove(TMailContextLinkPtr& TaskLink);
    // The shared combine list when it exists, else the one of TaskLink (may
    // be null).
    TMailCombineList* CombineList(const TMailContextLink* TaskLink) const;
    // The shared attachment files, whatever the task.
    TMailAttachFiles& Attaches();

    TMailContextManager();
    ~TMailContextManager();
    TMailContextManager(const TMailContextManager&) = delete;
    TMailContextManager& operator=(const TMailContextManager&) = delete;

private:
    int FRefCount = 0;
    TMailContextLink FLink;
    std::unique_ptr<TMailAttachFiles> FFiles;
};

// The process-wide manager, made on first call.
TMailContextManager& MailContextManager();
// True while a manager exists (for tests of its lifetime).
bool MailContextManagerExists();
