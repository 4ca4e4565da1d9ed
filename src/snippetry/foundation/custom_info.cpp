/*
 * Keeps data under names in a linked chain of entries. Two process-wide tables serve all chains:
 * one turns names into ids, the other holds a release function per id. That function is looked up
 * when data is replaced or a chain is disposed, so it has to be registered by then.
 */
#include "snippetry/foundation/custom_info.h"

#include "snippetry/foundation/generic_hash.h"

#include <QStringList>

#include <cstdlib>
#include <utility>

namespace {

// Info names by id and ids by name; lives from program start to its end.
class TInfoHash
{
public:
    // The empty name takes index 0, so the first real name gets id 1.
    TInfoHash() : FNames{QString()} {}

    std::int32_t Id(const QString& Name)
    {
        if (Name.isEmpty())
            return 0;
        std::int32_t Result = 0;
        if (FIds.Get(Name, Result))
            return Result;
        // The new id is the index at which the name is appended below; both containers must grow
        // together or ids would give wrong names.
        Result = std::int32_t(FNames.size());
        FIds.Add(Name, Result);
        FNames.append(Name);
        return Result;
    }

    QString GetName(std::int32_t Id) const { return Id >= 0 && Id < FNames.size() ? FNames[Id] : QString(); }

private:
    THash<QString, std::int32_t> FIds;
    QStringList FNames;  // index = id; the first spelling of a name
};

// Built on first call, so it is ready even for code that runs during static initialization.
TInfoHash& InfoHash()
{
    static TInfoHash Instance;
    return Instance;
}

using TCustomInfoDispose = THash<std::int32_t, TDisposeInfoRef>;

TCustomInfoDispose& Disposers()
{
    static TCustomInfoDispose Instance;
    return Instance;
}

// Releases the data of one entry through its disposer, then frees the block;
// data without a disposer stays with whoever set it.
void DisposeInfoData(TCustomInfo& Entry)
{
    // The entry lets go of the block first, so it never points at released data, even while the
    // disposer runs. Without a disposer the pointer is dropped here too.
    void* Data = std::exchange(Entry.FData, nullptr);
    if (!Data)
        return;
    const TDisposeInfoRef Dispose = Disposers().Get(Entry.FName);
    if (!Dispose)
        return;
    Dispose(CustomInfoName(Entry.FName), Data);
    FreeCustomInfoData(Data);
}

PCustomInfo FindEntry(PCustomInfo Chain, std::int32_t Id)
{
    for (PCustomInfo Entry = Chain; Entry; Entry = Entry->FNext.get())
        if (Entry->FName == Id)
            return Entry;
    return nullptr;
}

}  // namespace

void* AllocCustomInfoData(std::size_t Size)
{
    // At least one byte is requested, because calloc may answer null for size 0 and null should
    // mean failure.
    return std::calloc(Size ? Size : 1, 1);
}

void FreeCustomInfoData(void* Data)
{
    std::free(Data);
}

std::int32_t CustomInfoId(const QString& Name)
{
    return InfoHash().Id(Name);
}

QString CustomInfoName(std::int32_t Id)
{
    return InfoHash().GetName(Id);
}

std::unique_ptr<TCustomInfo> NewCustomInfo(const QString& Name, void* Data)
{
    auto Entry = std::make_unique<TCustomInfo>();
    Entry->FName = CustomInfoId(Name);
    Entry->FData = Data;
    return Entry;
}

PCustomInfo SetCustomInfo(PCustomInfo Chain, const QString& Name, void* Data)
{
    if (!Chain)
        throw ECustomInfoError(QStringLiteral("Custom data list not assigned"));
    const std::int32_t Id = CustomInfoId(Name);
    // An empty head is claimed here, so the loop below matches it at once.
    if (Chain->FName == 0)
        Chain->FName = Id;
    PCustomInfo Entry = Chain;
    for (;; Entry = Entry->FNext.get()) {
        if (Entry->FName == Id) {
            // Setting the block already stored must not release it, or the entry would keep a dead
            // pointer.
            if (Entry->FData != Data)
                DisposeInfoData(*Entry);
            Entry->FData = Data;
            return Entry;
        }
        if (!Entry->FNext)
            break;
    }
    Entry->FNext = NewCustomInfo(Name, Data);
    return Entry->FNext.get();
}

void* FindCustomInfo(PCustomInfo Chain, const QString& Name)
{
    // Looking for a name never used before also assigns it an id.
    const PCustomInfo Entry = FindEntry(Chain, CustomInfoId(Name));
    return Entry ? Entry->FData : nullptr;
}

void DisposeCustomInfo(PCustomInfo Chain)
{
    if (!Chain)
        return;
    for (PCustomInfo Entry = Chain; Entry; Entry = Entry->FNext.get())
        DisposeInfoData(*Entry);
    // Unlinked one by one, so a long chain does not unwind recursively.
    std::unique_ptr<TCustomInfo> Rest = std::move(Chain->FNext);
    while (Rest)
        Rest = std::move(Rest->FNext);
}

void RegisterCustomInfoDispose(const QString& Name, TDisposeInfoRef Proc)
{
    Disposers().Add(CustomInfoId(Name), std::move(Proc));
}
