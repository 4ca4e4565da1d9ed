#pragma once
// An allocation-frugal list pair for the lines of large mail sources.
// TList holds untyped pointers in one flat array until it grows past 256
// items, then in a chain of fixed blocks of 256, so growing never copies a
// huge array. TStrList keeps each line as one zero-terminated 8-bit string,
// either its own allocation or a slice of one shared text buffer.
//
// These TList/TStrList are this unit's own and unrelated to other classes of
// the same names.

#include <QByteArray>

#include <memory>
#include <vector>

namespace kol {

class TList
{
public:
    static constexpr int BlockSize = 256;

    TList() = default;
    ~TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    void Clear();
    void Add(void* Value);
    void Insert(int Idx, void* Value);
    int IndexOf(const void* Value) const;
    void Delete(int Idx) { DeleteRange(Idx, 1); }
    void DeleteRange(int Idx, int Len);
    void Remove(const void* Value);
    void* Last() const;
    void Swap(int Idx1, int Idx2);
    void MoveItem(int OldIdx, int NewIdx);
    // Clears, then copies the items (in block mode, block by block).
    void Assign(const TList& SrcList);
    void AddItems(const std::vector<void*>& AItems);
    // The address of the item's slot; null out of range.
    void** ItemAddress(int Idx);
    // In block mode after splits or deletes: repacks into full blocks so
    // reads find an item by division.
    void OptimizeForRead();

    // Null out of range.
    void* Get(int Idx) const;
    // Ignored out of range.
    void Put(int Idx, void* Value);

    int Count() const { return FCount; }
    // Only shrinks.
    void SetCount(int Value);
    int Capacity() const { return FCapacity; }
    // Block mode records min(Value, 256); flat mode reallocates to
    // max(Value, Count) slots.
    void SetCapacity(int Value);
    int AddBy() const { return FAddBy; }
    void SetAddBy(int Value) { FAddBy = Value < 1 ? 1 : Value; }
    bool UseBlocks() const { return FUseBlocks; }
    void SetUseBlocks(bool Value) { FUseBlocks = Value; }

    // For tests of the block layout.
    int BlockCount() const { return static_cast<int>(FBlockList.size()); }
    int BlockUsed(int Block) const { return FBlockList[Block].Used; }
    bool NotOptimized() const { return FNotOptimized; }

private:
    struct TBlock
    {
        std::unique_ptr<void*[]> Items;
        int Used = 0;
    };

    bool InBlockMode() const;
    bool BlockModeForAdd() const;
    void ConvertToBlocks();
    void Reserve(int Slots);
    // The block holding Idx, starting from the remembered block; sets
    // CountBefore to the items before it. -1 when none holds it.
    int FindBlock(int Idx, int& CountBefore) const;
    void InsertIntoBlocks(int Idx, void* Value);

    std::unique_ptr<void*[]> FItems;
    int FCount = 0;
    int FCapacity = 0;
    int FAddBy = 4;
    bool FUseBlocks = true;
    std::vector<TBlock> FBlockList;
    mutable int FLastKnownBlockIdx = 0;
    mutable int FLastKnownCountBefore = 0;
    bool FNotOptimized = false;
};

class TStrList
{
public:
    TStrList();
    ~TStrList();
    TStrList(const TStrList&) = delete;
    TStrList& operator=(const TStrList&) = delete;

    int Add(const QByteArray& S);
    void AddStrings(const TStrList& Strings);
    void Assign(const TStrList& Strings);
    void Clear();
    void Delete(int Idx);
    void Remove(const QByteArray& Value);
    void DeleteLast();
    // First string that starts like S and agrees with it up to the end of the
    // shorter of the two; an empty S finds the first empty string.
    int IndexOf(const QByteArray& S) const;
    // First string equal to S byte by byte.
    int IndexOf_Fast(const QByteArray& S) const;
    void Insert(int Idx, const QByteArray& S);
    void Move(int CurIndex, int NewIndex);
    // Adds the lines of S, cut in place in the shared text buffer: a CR ends
    // a line and an LF right after it is skipped; a lone LF stays in the line.
    void SetText(const QByteArray& S, bool Append2List);
    void OptimizeForRead();

    // Empty out of range.
    QByteArray Get(int Idx) const;
    void Put(int Idx, const QByteArray& Value);
    // The raw zero-terminated string; null out of range.
    const char* GetPChars(int Idx) const;
    int Count() const { return fCount; }

    // Every string followed by CR LF.
    QByteArray Text() const;
    void SetText(const QByteArray& S) { SetText(S, false); }
    bool UseBlocks() const;
    void SetUseBlocks(bool Value);

    // For tests of ownership: the string lies in the shared text buffer.
    bool InTextBuffer(int Idx) const;

private:
    bool InBuffer(const char* P) const;
    void FreeString(char* P) const;
    static char* NewString(const QByteArray& S);
    TList& List();

    std::unique_ptr<TList> fList;  // made on first insertion
    int fCount = 0;
    std::unique_ptr<char[]> fTextBuf;
    size_t fTextSiz = 0;
    bool fUseBlocks = true;
};

}  // namespace kol
