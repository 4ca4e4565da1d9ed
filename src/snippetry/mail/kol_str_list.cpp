/*
 * Keeps lists of raw pointers and, on top of them, lists of byte strings. The pointer list is flat
 * at first and becomes a chain of 256-slot blocks when an add or insert finds 256 items with
 * blocks enabled; it goes back to flat storage only through Clear. Lookups in uneven blocks walk
 * from a remembered block, which code that shifts items must keep true or reset. The string list
 * owns what its pointers address: a string inside the shared text buffer is freed with that
 * buffer, one outside it is freed alone. Its own count moves in step with the pointer list's.
 */
#include "snippetry/mail/kol_str_list.h"

#include <algorithm>
#include <cstring>

namespace kol {

namespace {

std::unique_ptr<void* []> NewBlockItems() { return std::make_unique<void*[]>(TList::BlockSize); }

}  // namespace

// --- TList

bool TList::InBlockMode() const
{
    // The chain itself is the mode flag: with no blocks the items are in FItems, even if
    // FUseBlocks is true.
    return !FBlockList.empty();
}

bool TList::BlockModeForAdd() const
{
    // Turning FUseBlocks off keeps a flat list flat but does not dissolve an existing chain.
    return InBlockMode() || (FUseBlocks && FCount >= BlockSize);
}

void TList::Clear()
{
    FItems.reset();
    FBlockList.clear();
    FCount = 0;
    FCapacity = 0;
    FLastKnownBlockIdx = 0;
    FLastKnownCountBefore = 0;
    FNotOptimized = false;
}

void TList::Reserve(int Slots)
{
    // Slots must be at least FCount, since items beyond it are not copied while FCount stays as it
    // was.
    auto Items = std::make_unique<void*[]>(Slots);
    std::copy_n(FItems.get(), std::min(FCount, Slots), Items.get());
    FItems = std::move(Items);
    FCapacity = Slots;
}

// The flat array becomes full blocks of 256 (a flat list that outgrew 256
// while blocks were off is cut into several).
void TList::ConvertToBlocks()
{
    // With 600 items this makes blocks of 256, 256 and 88. BlockModeForAdd lets it run only from
    // 256 items on, so Add can call back() straight after.
    for (int Start = 0; Start < FCount; Start += BlockSize) {
        TBlock Block{NewBlockItems(), std::min(BlockSize, FCount - Start)};
        std::copy_n(FItems.get() + Start, Block.Used, Block.Items.get());
        FBlockList.push_back(std::move(Block));
    }
    FItems.reset();
    FCapacity = 0;
}

void TList::Add(void* Value)
{
    if (!BlockModeForAdd()) {
        if (FCount == FCapacity)
            Reserve(FCount + FAddBy);
        FItems[FCount++] = Value;
        return;
    }
    if (!InBlockMode())
        ConvertToBlocks();
    // Appending shifts no item, so the remembered block and FNotOptimized stay valid. Gaps in
    // earlier blocks are not filled here.
    if (FBlockList.back().Used == BlockSize)
        FBlockList.push_back({NewBlockItems(), 0});
    TBlock& Block = FBlockList.back();
    Block.Items[Block.Used++] = Value;
    ++FCount;
}

// The walk may start at the remembered block because its start count is still right; a smaller Idx
// restarts it at block 0. With blocks of 200, 44 and 256, Idx 210 passes the first, stops in the
// second and returns 1 with CountBefore 200. Although const, the method stores the new position,
// so reads change it.
int TList::FindBlock(int Idx, int& CountBefore) const
{
    int B = FLastKnownBlockIdx;
    CountBefore = FLastKnownCountBefore;
    if (B >= BlockCount() || Idx < CountBefore) {
        B = 0;
        CountBefore = 0;
    }
    for (; B < BlockCount(); ++B) {
        if (Idx < CountBefore + FBlockList[B].Used) {
            FLastKnownBlockIdx = B;
            FLastKnownCountBefore = CountBefore;
            return B;
        }
        CountBefore += FBlockList[B].Used;
    }
    return -1;
}

void* TList::Get(int Idx) const
{
    if (Idx < 0 || Idx >= FCount)
        return nullptr;
    if (!InBlockMode())
        return FItems[Idx];
    // While each block before the last is full, division finds the slot: Idx 600 is block 2, slot
    // 88.
    if (!FNotOptimized)
        return FBlockList[Idx / BlockSize].Items[Idx % BlockSize];
    int CountBefore = 0;
    const int B = FindBlock(Idx, CountBefore);
    return FBlockList[B].Items[Idx - CountBefore];
}

// The address holds only until storage changes: growth, conversion, an insert, a delete or
// repacking can move the item or free its array.
void** TList::ItemAddress(int Idx)
{
    if (Idx < 0 || Idx >= FCount)
        return nullptr;
    if (!InBlockMode())
        return &FItems[Idx];
    int CountBefore = 0;
    const int B = FindBlock(Idx, CountBefore);
    return &FBlockList[B].Items[Idx - CountBefore];
}

void TList::Put(int Idx, void* Value)
{
    if (void** Slot = ItemAddress(Idx))
        *Slot = Value;
}

void TList::Insert(int Idx, void* Value)
{
    if (Idx < 0 || Idx > FCount)
        return;
    if (!BlockModeForAdd()) {
        if (FCount == FCapacity)
            Reserve(FCount + FAddBy);
        // Copying from the back keeps the overlapping tail intact as it moves up one slot.
        std::copy_backward(FItems.get() + Idx, FItems.get() + FCount, FItems.get() + FCount + 1);
        FItems[Idx] = Value;
        ++FCount;
        return;
    }
    if (!InBlockMode())
        ConvertToBlocks();
    InsertIntoBlocks(Idx, Value);
    ++FCount;
}

// Puts the item into the block found for Idx and splits that block if it is full; the caller
// raises FCount. Only items from Idx on change place, so the start count of that block stays right
// and can be remembered.
void TList::InsertIntoBlocks(int Idx, void* Value)
{
    int B = FLastKnownBlockIdx;
    int CountBefore = FLastKnownCountBefore;
    if (B >= BlockCount() || Idx < CountBefore) {
        B = 0;
        CountBefore = 0;
    }
    // The block holding Idx, or at whose end Idx lies while it has room.
    for (; B < BlockCount(); ++B) {
        const int Used = FBlockList[B].Used;
        if (Idx < CountBefore + Used || (Idx == CountBefore + Used && Used < BlockSize))
            break;
        CountBefore += Used;
    }
    // Reached when Idx is the end of the list and the last block is full.
    if (B == BlockCount())
        FBlockList.push_back({NewBlockItems(), 0});
    const int K = Idx - CountBefore;
    // Taken after the push_back, which can move the blocks. The insert below can do so too, so
    // Block must not be used after it.
    TBlock& Block = FBlockList[B];
    if (Block.Used == BlockSize) {
        // With K = 100 the tail takes 156 items and this block keeps 100 plus the new one, so the
        // 257 items lie in 101 + 156 slots.
        TBlock Tail{NewBlockItems(), BlockSize - K};
        std::copy_n(Block.Items.get() + K, Tail.Used, Tail.Items.get());
        Block.Items[K] = Value;
        Block.Used = K + 1;
        FBlockList.insert(FBlockList.begin() + B + 1, std::move(Tail));
        // Idx / 256 may now name the wrong block, so Get has to walk.
        FNotOptimized = true;
    } else {
        std::copy_backward(Block.Items.get() + K, Block.Items.get() + Block.Used, Block.Items.get() + Block.Used + 1);
        Block.Items[K] = Value;
        ++Block.Used;
    }
    FLastKnownBlockIdx = B;
    FLastKnownCountBefore = CountBefore;
}

// Takes from each block its share of the range. With blocks of 256, 256 and 88, deleting 356 items
// from index 200 takes 56 from the first, removes the second whole and takes 44 from the third,
// leaving 200 and 44.
void TList::DeleteRange(int Idx, int Len)
{
    if (Len <= 0 || Idx < 0 || Idx >= FCount)
        return;
    // Subtracting cannot overflow here, where Idx + Len could.
    Len = std::min(Len, FCount - Idx);
    if (!InBlockMode()) {
        std::copy(FItems.get() + Idx + Len, FItems.get() + FCount, FItems.get() + Idx);
        FCount -= Len;
        return;
    }
    int CountBefore = 0;
    int B = FindBlock(Idx, CountBefore);
    // Earlier remembered positions may now be wrong.
    FLastKnownBlockIdx = 0;
    FLastKnownCountBefore = 0;
    int Pos = Idx - CountBefore;
    while (Len > 0 && B < BlockCount()) {
        TBlock& Block = FBlockList[B];
        const int N = std::min(Len, Block.Used - Pos);
        if (N == Block.Used) {
            // B stays put, as the next block has slid into its place.
            FBlockList.erase(FBlockList.begin() + B);
        } else {
            std::copy(Block.Items.get() + Pos + N, Block.Items.get() + Block.Used, Block.Items.get() + Pos);
            Block.Used -= N;
            FNotOptimized = true;
            ++B;
        }
        Len -= N;
        FCount -= N;
        Pos = 0;
    }
    if (FBlockList.empty())
        Clear();
}

int TList::IndexOf(const void* Value) const
{
    if (!InBlockMode()) {
        const auto End = FItems.get() + FCount;
        const auto It = std::find(FItems.get(), End, Value);
        return It == End ? -1 : static_cast<int>(It - FItems.get());
    }
    int CountBefore = 0;
    for (const TBlock& Block : FBlockList) {
        const auto End = Block.Items.get() + Block.Used;
        const auto It = std::find(Block.Items.get(), End, Value);
        if (It != End)
            return CountBefore + static_cast<int>(It - Block.Items.get());
        CountBefore += Block.Used;
    }
    return -1;
}

void TList::Remove(const void* Value)
{
    // A missing value gives -1, which DeleteRange ignores.
    Delete(IndexOf(Value));
}

void* TList::Last() const
{
    return Get(FCount - 1);
}

void TList::Swap(int Idx1, int Idx2)
{
    void** A = ItemAddress(Idx1);
    void** B = ItemAddress(Idx2);
    if (A && B)
        std::swap(*A, *B);
}

void TList::MoveItem(int OldIdx, int NewIdx)
{
    if (OldIdx == NewIdx || NewIdx >= FCount || OldIdx < 0 || OldIdx >= FCount || NewIdx < 0)
        return;
    // NewIdx counts positions after the removal: moving 0 to 2 in a, b, c, d gives b, c, a, d.
    void* Item = Get(OldIdx);
    Delete(OldIdx);
    Insert(NewIdx, Item);
}

void TList::Assign(const TList& SrcList)
{
    // Clear would empty the source if both were the same list.
    if (&SrcList == this)
        return;
    Clear();
    FUseBlocks = SrcList.FUseBlocks;
    FAddBy = SrcList.FAddBy;
    if (SrcList.InBlockMode()) {
        for (const TBlock& Block : SrcList.FBlockList) {
            TBlock Copy{NewBlockItems(), Block.Used};
            std::copy_n(Block.Items.get(), Block.Used, Copy.Items.get());
            FBlockList.push_back(std::move(Copy));
        }
        FNotOptimized = SrcList.FNotOptimized;
        FCapacity = SrcList.FCapacity;
    } else if (SrcList.FCount > 0) {
        Reserve(SrcList.FCount);
        std::copy_n(SrcList.FItems.get(), SrcList.FCount, FItems.get());
    }
    FCount = SrcList.FCount;
}

void TList::AddItems(const std::vector<void*>& AItems)
{
    const int N = static_cast<int>(AItems.size());
    // A batch that fits in 256 slots gets one allocation; a bigger one grows through Add, which
    // can switch to blocks.
    if (!BlockModeForAdd() && FCount + N <= BlockSize)
        SetCapacity(FCount + N);
    for (void* Item : AItems)
        Add(Item);
}

void TList::OptimizeForRead()
{
    if (!InBlockMode() || !FNotOptimized)
        return;
    std::vector<TBlock> Packed;
    Packed.reserve((FCount + BlockSize - 1) / BlockSize);
    int Index = 0;
    for (const TBlock& Block : FBlockList)
        for (int i = 0; i < Block.Used; ++i, ++Index) {
            // A new block starts at every 256th item, so blocks of 200, 44 and 100 become 256 and
            // 88.
            if (Index % BlockSize == 0)
                Packed.push_back({NewBlockItems(), 0});
            TBlock& Target = Packed.back();
            Target.Items[Target.Used++] = Block.Items[i];
        }
    FBlockList = std::move(Packed);
    FLastKnownBlockIdx = 0;
    FLastKnownCountBefore = 0;
    FNotOptimized = false;
}

void TList::SetCount(int Value)
{
    if (Value >= 0 && Value < FCount)
        DeleteRange(Value, FCount - Value);
}

void TList::SetCapacity(int Value)
{
    if (InBlockMode()) {
        FCapacity = std::min(Value, BlockSize);
        return;
    }
    const int Slots = std::max(Value, FCount);
    if (Slots != FCapacity)
        Reserve(Slots);
}

// --- TStrList
//
// A string of its own is one allocation: a length prefix, the bytes and a
// terminating zero, so that a zero byte inside a line does not cut it. A
// string in the text buffer ends at its first zero.

namespace {

constexpr size_t PrefixSize = sizeof(qint32);

// P must come from NewString; a slice of the text buffer has no prefix in front of it.
qint32 OwnLength(const char* P)
{
    qint32 Length = 0;
    std::memcpy(&Length, P - PrefixSize, PrefixSize);
    return Length;
}

}  // namespace

TStrList::TStrList() = default;

TStrList::~TStrList()
{
    Clear();
}

TList& TStrList::List()
{
    if (!fList) {
        fList = std::make_unique<TList>();
        // Set here because SetUseBlocks may have been called while no list existed, and Clear
        // drops the list.
        fList->SetUseBlocks(fUseBlocks);
    }
    return *fList;
}

// This test decides how a string is freed and read, so fTextBuf and fTextSiz must describe the
// buffer the slices point into whenever it runs.
bool TStrList::InBuffer(const char* P) const
{
    const char* Buf = fTextBuf.get();
    return Buf && P >= Buf && P < Buf + fTextSiz;
}

// Returns the address of the first byte, not of the allocation: "abc" takes 4 + 3 + 1 bytes and
// the result points at offset 4. FreeString steps back by the same amount, since delete[] needs
// the start.
char* TStrList::NewString(const QByteArray& S)
{
    const qint32 Length = static_cast<qint32>(S.size());
    char* Base = new char[PrefixSize + Length + 1];
    std::memcpy(Base, &Length, PrefixSize);
    std::memcpy(Base + PrefixSize, S.constData(), Length);
    Base[PrefixSize + Length] = '\0';
    return Base + PrefixSize;
}

void TStrList::FreeString(char* P) const
{
    if (P && !InBuffer(P))
        delete[](P - PrefixSize);
}

void TStrList::Insert(int Idx, const QByteArray& S)
{
    // Checked before NewString, since TList silently ignores a bad index and the new string would
    // have no owner.
    if (Idx < 0 || Idx > fCount)
        return;
    List().Insert(Idx, NewString(S));
    ++fCount;
}

int TStrList::Add(const QByteArray& S)
{
    const int Idx = fCount;
    Insert(Idx, S);
    return Idx;
}

const char* TStrList::GetPChars(int Idx) const
{
    return fList ? static_cast<const char*>(fList->Get(Idx)) : nullptr;
}

QByteArray TStrList::Get(int Idx) const
{
    const char* P = GetPChars(Idx);
    if (!P)
        return {};
    return InBuffer(P) ? QByteArray(P) : QByteArray(P, OwnLength(P));
}

bool TStrList::InTextBuffer(int Idx) const
{
    return InBuffer(GetPChars(Idx));
}

void TStrList::Put(int Idx, const QByteArray& Value)
{
    if (Idx < 0 || Idx >= fCount)
        return;
    // A slice is left alone here; its bytes stay in the buffer until Clear.
    FreeString(static_cast<char*>(fList->Get(Idx)));
    fList->Put(Idx, NewString(Value));
}

void TStrList::Delete(int Idx)
{
    if (Idx < 0 || Idx >= fCount)
        return;
    FreeString(static_cast<char*>(fList->Get(Idx)));
    fList->Delete(Idx);
    --fCount;
}

void TStrList::DeleteLast()
{
    Delete(fCount - 1);
}

void TStrList::Remove(const QByteArray& Value)
{
    // Matches as IndexOf does, so the entry deleted can be a prefix of Value or a longer string
    // that starts with it.
    Delete(IndexOf(Value));
}

void TStrList::Clear()
{
    // The strings go first: with fTextBuf already reset, FreeString would take slices for separate
    // allocations and delete[] inside the old buffer.
    for (int i = fCount - 1; i >= 0; --i)
        FreeString(static_cast<char*>(fList->Get(i)));
    fList.reset();
    fTextBuf.reset();
    fTextSiz = 0;
    fCount = 0;
}

int TStrList::IndexOf(const QByteArray& S) const
{
    // The first two bytes with their terminator decide first, then the bytes
    // up to the end of the shorter string.
    const auto ByteAt = [](const char* P, qsizetype Length, qsizetype I) { return I < Length ? P[I] : '\0'; };
    for (int i = 0; i < fCount; ++i) {
        const QByteArray P = Get(i);
        if (ByteAt(P.data(), P.size(), 0) != ByteAt(S.data(), S.size(), 0))
            continue;
        // For S = "ab", the entry "abc" passes and matches on the shared two bytes, while "a"
        // fails here because its terminator meets the b.
        if (!S.isEmpty() && ByteAt(P.data(), P.size(), 1) != ByteAt(S.data(), S.size(), 1))
            continue;
        const qsizetype N = std::min(P.size(), S.size());
        if (std::memcmp(P.constData(), S.constData(), N) == 0)
            return i;
    }
    return -1;
}

int TStrList::IndexOf_Fast(const QByteArray& S) const
{
    for (int i = 0; i < fCount; ++i)
        if (Get(i) == S)
            return i;
    return -1;
}

void TStrList::Move(int CurIndex, int NewIndex)
{
    if (fList)
        fList->MoveItem(CurIndex, NewIndex);
}

QByteArray TStrList::Text() const
{
    QByteArray Result;
    for (int i = 0; i < fCount; ++i) {
        Result += Get(i);
        Result += "\r\n";
    }
    return Result;
}

void TStrList::SetText(const QByteArray& S, bool Append2List)
{
    if (!Append2List)
        Clear();
    if (S.isEmpty())
        return;
    // Appending builds one bigger buffer, because InBuffer knows a single range. Old bytes keep
    // their offsets, so a slice moves by adding its offset to the new start.
    const size_t OldSize = fTextSiz;
    const size_t NewSize = OldSize + S.size() + 1;
    auto NewBuf = std::make_unique<char[]>(NewSize);
    if (OldSize > 0) {
        std::memcpy(NewBuf.get(), fTextBuf.get(), OldSize);
        for (int i = 0; i < fCount; ++i) {
            const char* P = static_cast<const char*>(fList->Get(i));
            // This must happen while fTextBuf is still the old buffer, which both InBuffer and the
            // offset need.
            if (InBuffer(P))
                fList->Put(i, NewBuf.get() + (P - fTextBuf.get()));
        }
    }
    std::memcpy(NewBuf.get() + OldSize, S.constData(), S.size());
    NewBuf[NewSize - 1] = '\0';
    fTextBuf = std::move(NewBuf);
    fTextSiz = NewSize;

    char* P = fTextBuf.get() + OldSize;
    char* const End = fTextBuf.get() + NewSize - 1;
    // For a, CR, LF, b the first pass adds a, turns the CR into a zero and steps over the LF; the
    // second adds b and finds no CR. Text ending in CR LF leaves P at End, so no empty last line
    // is added.
    while (P < End) {
        List().Add(P);
        ++fCount;
        char* Cr = static_cast<char*>(std::memchr(P, '\r', End - P));
        if (!Cr)
            break;
        *Cr = '\0';
        P = Cr + 1;
        if (P < End && *P == '\n')
            ++P;
    }
}

void TStrList::AddStrings(const TStrList& Strings)
{
    // Text() builds a full copy first, so a list can be appended to itself. The lines arrive as
    // slices of this list's buffer, and one that contains a CR is cut there.
    SetText(Strings.Text(), true);
}

void TStrList::Assign(const TStrList& Strings)
{
    if (&Strings == this)
        return;
    Clear();
    AddStrings(Strings);
}

void TStrList::OptimizeForRead()
{
    if (fList)
        fList->OptimizeForRead();
}

bool TStrList::UseBlocks() const
{
    return fUseBlocks;
}

void TStrList::SetUseBlocks(bool Value)
{
    fUseBlocks = Value;
    if (fList)
        fList->SetUseBlocks(Value);
}

}  // namespace kol
