#pragma once
// Real files for shell items, so that a converter can open them: an item's
// content is copied into a file in a temporary folder of the process. A
// process-wide store keeps one copy per item and removes the whole folder
// when the program ends.

#include "platform/core/item_id_list.h"
#include "snippetry/foundation/hash_container.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ITempFile
{
public:
    virtual ~ITempFile() = default;
    // The item's name as the shell gives it for parsing (its full path).
    virtual QString DisplayName() const = 0;
    // The full path of the temporary copy.
    virtual QString FileName() const = 0;
};
using ITempFilePtr = std::shared_ptr<ITempFile>;

class TTempFile : public ITempFile
{
public:
    // bCached: mirrors the store's copy of the item (made when missing) and
    // owns nothing. Otherwise copies the item's content into a new file of
    // the process's temporary folder, owned by this object; raises when that
    // file cannot be created or written. An item that cannot be named or read
    // leaves the display name empty or the copy unwritten.
    TTempFile(PCItemIDList APIDL, bool bCached);
    // Deletes an owned copy; failures are ignored.
    ~TTempFile() override;
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    QString DisplayName() const override { return FDisplayName; }
    QString FileName() const override { return FFileName; }

private:
    QString FFileName;
    QString FDisplayName;
    bool FCached;
};

// Copies by the bytes of an item's identifier list. The bytes compare
// exactly: names that differ only in case are different files here.
class TTempFileHash : public TCustomHash<QByteArray, ITempFilePtr, TAnsiTextKeys>
{
public:
    TTempFileHash() : TCustomHash(TAnsiTextKeys{true}) {}
};

class TTempStore
{
public:
    TTempStore() = default;
    // Deletes the temporary folder of the process with everything in it
    // (when it was made), then releases the stored copies.
    ~TTempStore();
    TTempStore(const TTempStore&) = delete;
    TTempStore& operator=(const TTempStore&) = delete;

    // The stored copy of the item, made and stored on first request. Later
    // changes of the item are not seen.
    ITempFilePtr Get(PCItemIDList PIDL);
    // An item already stored keeps its first copy.
    void Add(PCItemIDList PIDL, ITempFilePtr AFile);

private:
    TTempFileHash FFiles;
};

// The process-wide store, made on first call.
TTempStore& GetTempStore();
// Frees the store (as at program end): the temporary folder goes with it,
// and the next use starts a new store and folder.
void FreeTempStore();

// The temporary folder of the process with a trailing "/", made on first
// call inside the system's temporary folder:
// <random>_<tick count>_<000..>.$$$ . The folder is made with mode 0700 and
// never taken over: a name that exists already is skipped. Raises
// EInOutError when no folder can be made.
QString GetTempStoreFolder();
