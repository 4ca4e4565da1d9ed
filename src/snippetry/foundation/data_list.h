#pragma once
// An ordered list of fixed-size records, each a zero-filled memory block
// that the list owns. A clear callback sees every record before it is
// freed, so records may hold objects constructed in place that the callback
// destroys.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class TDataList;

using TClearDataEvent = std::function<void(TDataList* Sender, void* Data)>;
using TClearDataRef = std::function<void(void* Data)>;
using TCopyDataRef = std::function<void(const void* Source, void* Dest)>;
// A plain comparison function converts to it as well.
using TDataCompareRef = std::function<int(const void* Item1, const void* Item2)>;

class TDataList
{
    struct TFreeRecord
    {
        void operator()(void* P) const;
    };
    using TRecord = std::unique_ptr<void, TFreeRecord>;

public:
    explicit TDataList(std::size_t DataSize);
    TDataList(std::size_t DataSize, TClearDataEvent OnClearData);
    TDataList(std::size_t DataSize, TClearDataRef OnDestroyData);
    // Clears the list.
    ~TDataList();
    TDataList(const TDataList&) = delete;
    TDataList& operator=(const TDataList&) = delete;

    std::size_t DataSize() const { return FDataSize; }
    int Count() const { return int(FLst.size()); }
    void* GetItem(int Index) const;
    void* operator[](int Index) const { return GetItem(Index); }
    // Walks the records in order, yielding each record's block.
    class TItemIterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = void*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void*;

        TItemIterator() = default;
        explicit TItemIterator(std::vector<TRecord>::const_iterator It) : FIt(It) {}

        void* operator*() const { return FIt->get(); }
        TItemIterator& operator++()
        {
            ++FIt;
            return *this;
        }
        TItemIterator operator++(int)
        {
            TItemIterator Old = *this;
            ++FIt;
            return Old;
        }
        friend bool operator==(const TItemIterator&, const TItemIterator&) = default;

    private:
        std::vector<TRecord>::const_iterator FIt;
    };
    struct TItems
    {
        TItemIterator Begin;
        TItemIterator End;
        TItemIterator begin() const { return Begin; }
        TItemIterator end() const { return End; }
    };
    // The records in order, for range-for.
    TItems Items() const { return {TItemIterator(FLst.begin()), TItemIterator(FLst.end())}; }

    // A new zero-filled record at the end. Raises std::bad_alloc when no
    // memory is left.
    void* Add();
    // Removes the record, passes it to the clear callback and frees it.
    void Delete(int Index);
    // Delete of the record at Data, when it is listed.
    void Remove(void* Data);
    // Every record in order: clear callback, free; then the list is empty.
    void Clear();

    void Move(int Index, int NewIndex);
    void Exchange(int Index1, int Index2);
    // Orders the records by Compare (negative, 0, positive); not stable.
    void Sort(const TDataCompareRef& Compare);

    // Appends one new record per record of List, filled by CopyData, or with
    // the bytes of the source when CopyData is empty.
    void Assign(const TDataList& List, const TCopyDataRef& CopyData = {});

    // Destroys List with ClearData as its clear callback, so that every record
    // passes ClearData first; nothing for a null list.
    static void Release(std::unique_ptr<TDataList>& List, TClearDataRef ClearData);

    void SetOnClearData(TClearDataEvent Value) { FOnClearData = std::move(Value); }
    void SetOnClearDataRef(TClearDataRef Value) { FOnClearDataRef = std::move(Value); }

private:
    void ClearRecord(void* Data);
    void CheckIndex(int Index) const;

    std::size_t FDataSize;
    std::vector<TRecord> FLst;
    TClearDataEvent FOnClearData;
    TClearDataRef FOnClearDataRef;
};
