/*
 * Builds and reads item lists as byte blocks from an allocator that records the size of each live
 * block. The readers step from item to item through ILItemSize, which looks up the space left in
 * the block before it accepts a count, so the walk depends on lists lying in memory from
 * CoTaskMemAlloc; a pointer to other memory reads as an empty list. The block table is shared by
 * all threads and guarded by its mutex, but the list contents are not.
 */
#include "platform/core/item_id_list.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

namespace {

constexpr int CountSize = 2;
// The count covers its own two bytes and must fit 16 bits, which leaves 65533 bytes for the name.
constexpr int MaxSegmentBytes = 0xFFFF - CountSize;

// Live blocks of the task allocator by start address, so that readers know
// where a block ends.
struct TBlockTable
{
    QMutex Lock;
    std::map<std::uintptr_t, std::size_t> Sizes;
};

TBlockTable& Blocks()
{
    // Never destroyed: lists may still be freed while statics are torn down.
    static TBlockTable& Table = *new TBlockTable;
    return Table;
}

const quint8* Bytes(PCItemIDList List)
{
    return reinterpret_cast<const quint8*>(List);
}

// Reading single bytes fixes the byte order and needs no alignment, since an item may start at an
// odd address: 05 01 gives 0x0105.
quint16 ReadCount(const quint8* P)
{
    return quint16(P[0] | (P[1] << 8));
}

void WriteCount(quint8* P, quint16 Count)
{
    P[0] = quint8(Count & 0xFF);
    P[1] = quint8(Count >> 8);
}

bool IsPlainName(const QString& Segment)
{
    return !Segment.isEmpty() && Segment != QLatin1String(".") && Segment != QLatin1String("..")
           && !Segment.contains(QLatin1Char('/')) && !Segment.contains(QChar(0));
}

}  // namespace

void* CoTaskMemAlloc(std::size_t Size)
{
    // Two spare zero bytes past the block: a reader that trusts a list's
    // size including a terminator that the block lacks still reads memory
    // that is ours.
    if (Size > std::numeric_limits<std::size_t>::max() - CountSize)
        return nullptr;
    void* P = std::calloc(Size + CountSize, 1);
    if (!P)
        return nullptr;
    TBlockTable& Table = Blocks();
    QMutexLocker Locker(&Table.Lock);
    // Records the requested size without the spare bytes, so CoTaskMemAvail does not count them.
    Table.Sizes[reinterpret_cast<std::uintptr_t>(P)] = Size;
    return P;
}

void CoTaskMemFree(void* P)
{
    if (!P)
        return;
    TBlockTable& Table = Blocks();
    QMutexLocker Locker(&Table.Lock);
    // The entry goes before the memory does, under the same lock. Otherwise another thread could
    // be given the address again and have its new entry erased.
    if (Table.Sizes.erase(reinterpret_cast<std::uintptr_t>(P)) == 0)
        return;
    std::free(P);
}

std::size_t CoTaskMemAvail(const void* P)
{
    if (!P)
        return 0;
    const auto Address = reinterpret_cast<std::uintptr_t>(P);
    TBlockTable& Table = Blocks();
    QMutexLocker Locker(&Table.Lock);
    // Finds the first block that starts after Address; the one before it is the only block that
    // can hold it. This makes pointers into the middle of a list work too.
    auto It = Table.Sizes.upper_bound(Address);
    if (It == Table.Sizes.begin())
        return 0;
    --It;
    const std::uintptr_t End = It->first + It->second;
    return Address < End ? End - Address : 0;
}

int ILItemSize(PCItemIDList Item)
{
    const std::size_t Avail = CoTaskMemAvail(Item);
    if (Avail < CountSize)
        return 0;
    const int Count = ReadCount(Bytes(Item));
    // A count below 2 is the terminator or cannot even cover itself. Refusing it also guarantees
    // that walking loops move forward.
    if (Count < CountSize || std::size_t(Count) > Avail)
        return 0;
    return Count;
}

int ILContentSize(PCItemIDList List)
{
    int Total = 0;
    for (int Size; (Size = ILItemSize(List)) != 0;) {
        if (Size > std::numeric_limits<int>::max() - CountSize - Total)
            break;  // no list this long is sound; keep the size an int
        Total += Size;
        List = reinterpret_cast<PCItemIDList>(Bytes(List) + Size);
    }
    return Total;
}

PItemIDList ILFromSegments(const QStringList& Segments)
{
    QByteArray Data;
    for (const QString& Segment : Segments) {
        if (!IsPlainName(Segment))
            return nullptr;
        const QByteArray Name = Segment.toUtf8();
        // The limit applies to UTF-8 bytes, not characters, and keeps the cast to 16 bits below
        // from wrapping.
        if (Name.size() > MaxSegmentBytes)
            return nullptr;
        quint8 Count[CountSize];
        WriteCount(Count, quint16(Name.size() + CountSize));
        Data.append(reinterpret_cast<const char*>(Count), CountSize);
        Data.append(Name);
    }
    // Without segments this terminator is the whole list, which stands for "/".
    Data.append(CountSize, '\0');
    void* Block = CoTaskMemAlloc(std::size_t(Data.size()));
    if (Block)
        std::memcpy(Block, Data.constData(), std::size_t(Data.size()));
    return static_cast<PItemIDList>(Block);
}

bool ILSegments(PCItemIDList List, QStringList& Segments)
{
    Segments.clear();
    if (!List)
        return false;
    for (int Size; (Size = ILItemSize(List)) != 0;) {
        const auto* Name = reinterpret_cast<const char*>(Bytes(List) + CountSize);
        const QString Segment = QString::fromUtf8(Name, Size - CountSize);
        if (!IsPlainName(Segment)) {
            // Names accepted so far are dropped, so a caller that ignores the result does not get
            // half a path.
            Segments.clear();
            return false;
        }
        Segments.append(Segment);
        List = reinterpret_cast<PCItemIDList>(Bytes(List) + Size);
    }
    return true;
}

PItemIDList ILCreateFromPath(const QString& Path)
{
    if (!Path.startsWith(QLatin1Char('/')))
        return nullptr;
    // Cleaning resolves ".." before the split, so "/a//b/../c" yields the items "a" and "c".
    return ILFromSegments(QDir::cleanPath(Path).split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

bool SHGetPathFromIDList(PCItemIDList List, QString& Path)
{
    QStringList Segments;
    if (!ILSegments(List, Segments)) {
        Path.clear();
        return false;
    }
    // An empty list joins to nothing, which leaves "/".
    Path = QLatin1Char('/') + Segments.join(QLatin1Char('/'));
    return true;
}

QByteArray ILToBytes(PCItemIDList List)
{
    if (!List)
        return {};
    QByteArray Result(reinterpret_cast<const char*>(List), ILContentSize(List));
    Result.append(CountSize, '\0');
    return Result;
}

PItemIDList ILFromBytes(const QByteArray& Data)
{
    // When Data consists of whole items only, the two extra bytes hold the terminator.
    auto* Block = static_cast<quint8*>(CoTaskMemAlloc(std::size_t(Data.size()) + CountSize));
    if (!Block)
        return nullptr;
    std::memcpy(Block, Data.constData(), std::size_t(Data.size()));
    auto* List = reinterpret_cast<PItemIDList>(Block);
    const int Content = ILContentSize(List);
    // Clears everything behind the last whole item. For 03 00 61 09 00 the block has 7 bytes; the
    // first item takes 3, the count 9 exceeds the 4 left, and those 4 become zero.
    std::memset(Block + Content, 0, std::size_t(Data.size()) + CountSize - std::size_t(Content));
    return List;
}
