#pragma once
// Shell item identifier lists. Every shell item here is a file, so a list is
// a path: one item per path segment, each a 16-bit little-endian byte count
// that includes the count itself followed by the segment in UTF-8, and a zero
// count as terminator. An absolute list starts at "/"; the empty list (the
// terminator alone) is "/" itself.
//
// Lists live in blocks of the shell's task allocator. Lists can come from
// outside, so every reader stays inside the block that holds the pointer:
// an item whose count runs past the block ends the list.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>

struct ITEMIDLIST;  // opaque: the bytes described above
using PItemIDList = ITEMIDLIST*;
using PCItemIDList = const ITEMIDLIST*;

// The shell's task allocator. Blocks are zero-filled; a failed allocation
// gives null. Freeing null, or a pointer that is not the start of a live
// block, does nothing.
void* CoTaskMemAlloc(std::size_t Size);
void CoTaskMemFree(void* P);
// Bytes from P to the end of the live block that holds P; 0 when P lies in
// no live block.
std::size_t CoTaskMemAvail(const void* P);

struct TCoTaskMemDeleter
{
    void operator()(void* P) const { CoTaskMemFree(P); }
};
using TItemIDListPtr = std::unique_ptr<ITEMIDLIST, TCoTaskMemDeleter>;

// Byte count of the item at Item when the whole item lies inside its block;
// 0 for null, for the terminator and for an item that cannot be read whole
// (each of which ends a list).
int ILItemSize(PCItemIDList Item);
// Sum of the byte counts of the items of List up to its end (terminator not
// counted); 0 for null.
int ILContentSize(PCItemIDList List);

// A new list of one item per segment; null when a segment is not a plain
// name (empty, ".", "..", holding "/" or #0), is too long for an item, or the
// allocation fails.
PItemIDList ILFromSegments(const QStringList& Segments);
// The segments of List; false when a segment is not a plain name, so that
// a list from outside never names a path outside its folder.
bool ILSegments(PCItemIDList List, QStringList& Segments);

// Absolute path <-> absolute list. The path is cleaned first; a path that
// is not absolute gives null.
PItemIDList ILCreateFromPath(const QString& Path);
bool SHGetPathFromIDList(PCItemIDList List, QString& Path);

// The bytes of List, terminator included; the items that can be read whole
// followed by a zero count; empty for null.
QByteArray ILToBytes(PCItemIDList List);
// A list in a new block from bytes of outside origin, cut where an item
// cannot be read whole, with its own terminator; null when the allocation
// fails.
PItemIDList ILFromBytes(const QByteArray& Bytes);
