/*
 * Walks, measures and joins shell item identifier lists, and turns the shell's name results and
 * special folders into Qt strings. Sizes are in bytes and come from the item-list helpers, and
 * reads are bounded by them. Lists built here come from the task allocator and pass to the caller,
 * who frees them with FreeShellMem.
 */
#include "snippetry/foundation/shell_folders.h"

#include "platform/core/code_page.h"
#include "platform/core/csidl_folders.h"

#include <cstring>

namespace {

constexpr int TerminatorSize = 2;

// UTF-16 text of at most Bytes bytes at P (any alignment), cut at #0.
QString WideTextAt(const void* P, std::size_t Bytes)
{
    QString Result;
    const auto* Data = static_cast<const char*>(P);
    // A trailing odd byte is left out: with Bytes = 5 the loop reads at 0 and 2 and stops at 4.
    // With 0 bytes P is not touched.
    for (std::size_t I = 0; I + sizeof(char16_t) <= Bytes; I += sizeof(char16_t)) {
        char16_t Unit;
        std::memcpy(&Unit, Data + I, sizeof(Unit));
        if (Unit == 0)
            break;
        Result.append(QChar(Unit));
    }
    return Result;
}

}  // namespace

void FreeShellMem(void* P)
{
    CoTaskMemFree(P);
}

void* AllocShellMem(qsizetype Size)
{
    return Size < 0 ? nullptr : CoTaskMemAlloc(std::size_t(Size));
}

// After the last item this returns the terminator, not null; null comes from the call after that.
PCItemIDList NextItemID(PCItemIDList Item)
{
    const int Size = ILItemSize(Item);
    if (Size == 0)
        return nullptr;
    return reinterpret_cast<PCItemIDList>(reinterpret_cast<const quint8*>(Item) + Size);
}

PItemIDList NextItemID(PItemIDList Item)
{
    return const_cast<PItemIDList>(NextItemID(static_cast<PCItemIDList>(Item)));
}

// Items of 20 and 30 bytes give 52; a list with no items gives 2.
int GetItemIDListSize(PCItemIDList List)
{
    return List ? ILContentSize(List) + TerminatorSize : 0;
}

PItemIDList ConcatItemIDLists(PCItemIDList First, PCItemIDList Second)
{
    // Only the items that can be read whole are copied, and the terminator
    // is written here, so the new list is sound whatever the sources hold.
    const int FirstSize = ILContentSize(First);
    const int SecondSize = ILContentSize(Second);
    auto* Result = static_cast<quint8*>(AllocShellMem(FirstSize + SecondSize + TerminatorSize));
    if (!Result)
        return nullptr;
    // The size tests keep a null source away from memcpy, which does not allow one even for 0
    // bytes.
    if (FirstSize)
        std::memcpy(Result, First, std::size_t(FirstSize));
    if (SecondSize)
        std::memcpy(Result + FirstSize, Second, std::size_t(SecondSize));
    return reinterpret_cast<PItemIDList>(Result);  // the block is zero-filled: terminator in place
}

QString StrRetToText(STRRET& StrRet, PCItemIDList Item)
{
    switch (StrRet.uType) {
    case STRRET_WSTR: {
        // The text is copied before its block is freed, and the cleared pointer keeps a later
        // cleanup from freeing it twice.
        const QString Result = WideTextAt(StrRet.pOleStr, CoTaskMemAvail(StrRet.pOleStr));
        CoTaskMemFree(StrRet.pOleStr);
        StrRet.pOleStr = nullptr;
        return Result;
    }
    case STRRET_OFFSET: {
        const int Size = ILItemSize(Item);
        // Also keeps the subtraction below from wrapping: size 20 and offset 4 leave 16 bytes,
        // while size 0 rejects every offset.
        if (StrRet.uOffset >= unsigned(Size))
            return {};
        return WideTextAt(reinterpret_cast<const char*>(Item) + StrRet.uOffset, std::size_t(Size) - StrRet.uOffset);
    }
    case STRRET_CSTR:
        return AnsiToUnicode(QByteArray(StrRet.cStr, qsizetype(strnlen(StrRet.cStr, sizeof(StrRet.cStr)))));
    default: return {};
    }
}

QString GetItemDisplayName(const IShellFolder* Folder, PCItemIDList Item, bool bForParsing)
{
    if (!Folder)
        return {};
    STRRET Name{};
    const unsigned Flags = (bForParsing ? SHGDN_FORPARSING : SHGDN_INFOLDER) | SHGDN_INCLUDE_NONFILESYS;
    if (!Folder->GetDisplayNameOf(Item, Flags, Name))
        return {};
    // An offset result points into the item, so this must be the same Item that the folder was
    // asked about.
    return StrRetToText(Name, Item);
}

QString GetItemParsingName(const IShellFolder* Folder, PCItemIDList Item)
{
    return GetItemDisplayName(Folder, Item, true);
}

bool GetShellFolderPathAndIDList(int CSIDL, QString& Path, PItemIDList& List)
{
    const bool Found = SHGetFolderPath(CSIDL, Path);
    if (!Found)
        Path.clear();
    // Fetched even when there is no path, so the caller has a list to free whatever the result.
    // The old value of List is overwritten, not freed.
    List = SHGetSpecialFolderLocation(CSIDL);
    return Found;
}

bool GetShellFolderPath(int CSIDL, QString& Path)
{
    PItemIDList List = nullptr;
    const bool Found = GetShellFolderPathAndIDList(CSIDL, Path, List);
    FreeShellMem(List);
    return Found;
}
