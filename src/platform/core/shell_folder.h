#pragma once
// Shell folders over the file system. Every shell item is a file or a
// directory, so the namespace root (the desktop folder) is "/", a folder is
// a directory, and an item relative to a folder is the list of the path
// segments below it (see item_id_list.h).

#include "platform/core/item_id_list.h"

#include <QIODevice>
#include <memory>
#include <vector>

// Display-name flags.
enum : unsigned
{
    SHGDN_NORMAL = 0x0000,
    SHGDN_INFOLDER = 0x0001,
    SHGDN_FOREDITING = 0x1000,
    SHGDN_INCLUDE_NONFILESYS = 0x2000,
    SHGDN_FORADDRESSBAR = 0x4000,
    SHGDN_FORPARSING = 0x8000,
};

// Item attributes.
enum : unsigned
{
    SFGAO_LINK = 0x00010000,
    SFGAO_HIDDEN = 0x00080000,
    SFGAO_STREAM = 0x00400000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
};

// What EnumObjects lists.
enum : unsigned
{
    SHCONTF_FOLDERS = 0x0020,
    SHCONTF_NONFOLDERS = 0x0040,
    SHCONTF_INCLUDEHIDDEN = 0x0080,
};

// A display-name result: a UTF-16 text from the task allocator that the
// receiver frees (STRRET_WSTR), a byte offset of a UTF-16 text inside the
// item (STRRET_OFFSET), or 8-bit text in the ANSI code page (STRRET_CSTR).
enum : unsigned
{
    STRRET_WSTR = 0,
    STRRET_OFFSET = 1,
    STRRET_CSTR = 2
};
struct STRRET
{
    unsigned uType;
    union
    {
        char16_t* pOleStr;
        unsigned uOffset;
        char cStr[260];
    };
};

class IShellFolder
{
public:
    virtual ~IShellFolder() = default;
    // Item is relative to this folder (the empty list is the folder itself).
    // False when the item cannot be named.
    virtual bool GetDisplayNameOf(PCItemIDList Item, unsigned Flags, STRRET& Name) const = 0;
    // SFGAO_ flags of the item; 0 when it does not exist.
    virtual unsigned GetAttributesOf(PCItemIDList Item) const = 0;
    // The children in name order, each a one-item list relative to this
    // folder; hidden ones only with SHCONTF_INCLUDEHIDDEN.
    virtual std::vector<TItemIDListPtr> EnumObjects(unsigned Flags) const = 0;
    // The item as a folder; null when it is no folder.
    virtual std::unique_ptr<IShellFolder> BindToObject(PCItemIDList Item) const = 0;
    // A stream on the item's content, open for reading; null when the item
    // cannot be read.
    virtual std::unique_ptr<QIODevice> BindToStream(PCItemIDList Item) const = 0;
};

// The namespace root.
std::unique_ptr<IShellFolder> SHGetDesktopFolder();
// The folder that holds the last item of the absolute List, and that item
// (a pointer into List); false for the empty list or a list that names no
// path.
bool SHBindToParent(PCItemIDList List, std::unique_ptr<IShellFolder>& Parent, PCItemIDList& Last);
