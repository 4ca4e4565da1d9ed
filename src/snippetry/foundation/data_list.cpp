/*
 * Stores each record in its own heap block and keeps only owning pointers in a vector. Growing,
 * sorting or moving records therefore leaves their addresses valid until they are deleted. Every
 * removal, including destruction, hands the record to the clear callback before its memory is
 * freed.
 */
#include "snippetry/foundation/data_list.h"

#include "platform/core/errors.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

void TDataList::TFreeRecord::operator()(void* P) const
{
    std::free(P);
}

TDataList::TDataList(std::size_t DataSize) : FDataSize(DataSize)
{}

TDataList::TDataList(std::size_t DataSize, TClearDataEvent OnClearData)
    : FDataSize(DataSize), FOnClearData(std::move(OnClearData))
{}

TDataList::TDataList(std::size_t DataSize, TClearDataRef OnDestroyData)
    : FDataSize(DataSize), FOnClearDataRef(std::move(OnDestroyData))
{}

TDataList::~TDataList()
{
    Clear();
}

void TDataList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void* TDataList::GetItem(int Index) const
{
    CheckIndex(Index);
    return FLst[std::size_t(Index)].get();
}

void* TDataList::Add()
{
    // Zero-filled, and never of size 0, so every record has its own address.
    TRecord Record(std::calloc(FDataSize ? FDataSize : 1, 1));
    if (!Record)
        throw std::bad_alloc();
    FLst.push_back(std::move(Record));
    return FLst.back().get();
}

void TDataList::ClearRecord(void* Data)
{
    // At most one callback runs; the event with the sender takes precedence when both are set.
    if (FOnClearData)
        FOnClearData(this, Data);
    else if (FOnClearDataRef)
        FOnClearDataRef(Data);
}

void TDataList::Delete(int Index)
{
    CheckIndex(Index);
    // Taken out of the list first, so the callback already sees the list without it. The block is
    // freed on leaving the function, after the callback.
    const TRecord Record = std::move(FLst[std::size_t(Index)]);
    FLst.erase(FLst.begin() + Index);
    ClearRecord(Record.get());
}

void TDataList::Remove(void* Data)
{
    const auto It = std::find_if(FLst.begin(), FLst.end(), [Data](const TRecord& R) { return R.get() == Data; });
    if (It != FLst.end())
        Delete(int(It - FLst.begin()));
}

void TDataList::Clear()
{
    // The callback must not add or delete records here, as that would upset the running iteration.
    for (TRecord& Record : FLst) {
        ClearRecord(Record.get());
        Record.reset();
    }
    FLst.clear();
}

void TDataList::Move(int Index, int NewIndex)
{
    // Equal indices return before the range checks, so they never raise.
    if (Index == NewIndex)
        return;
    CheckIndex(Index);
    CheckIndex(NewIndex);
    const auto From = FLst.begin() + Index;
    const auto To = FLst.begin() + NewIndex;
    // With A B C D, moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D.
    if (Index < NewIndex)
        std::rotate(From, From + 1, To + 1);
    else
        std::rotate(To, From, From + 1);
}

void TDataList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FLst[std::size_t(Index1)], FLst[std::size_t(Index2)]);
}

void TDataList::Sort(const TDataCompareRef& Compare)
{
    std::sort(FLst.begin(), FLst.end(),
              [&Compare](const TRecord& A, const TRecord& B) { return Compare(A.get(), B.get()) < 0; });
}

void TDataList::Assign(const TDataList& List, const TCopyDataRef& CopyData)
{
    // Sources are taken first, so a list may be assigned to itself.
    std::vector<const void*> Sources;
    Sources.reserve(List.FLst.size());
    for (const TRecord& Record : List.FLst)
        Sources.push_back(Record.get());
    for (const void* Source : Sources) {
        // Add may regrow the vector, but the source blocks stay where they are. Without CopyData
        // the smaller size counts: 8 bytes copied into a 12-byte record leave its last 4 zero.
        void* Dest = Add();
        if (CopyData)
            CopyData(Source, Dest);
        else
            std::memcpy(Dest, Source, std::min(FDataSize, List.FDataSize));
    }
}

void TDataList::Release(std::unique_ptr<TDataList>& List, TClearDataRef ClearData)
{
    if (!List)
        return;
    // Left set, the event would take precedence and ClearData would never be called.
    List->FOnClearData = nullptr;
    List->FOnClearDataRef = std::move(ClearData);
    List.reset();
}
