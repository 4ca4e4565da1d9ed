#pragma once
// Special folders by CSIDL number, over the XDG user folders. Folders of the
// shell that are no file-system folders (printers, network, recycle bin ...)
// do not exist here: their numbers are unknown like any other.

#include "platform/core/item_id_list.h"

#include <QString>

enum : int
{
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PROGRAMS = 0x0002,
    CSIDL_PERSONAL = 0x0005,
    CSIDL_STARTUP = 0x0007,
    CSIDL_MYDOCUMENTS = 0x000C,
    CSIDL_MYMUSIC = 0x000D,
    CSIDL_MYVIDEO = 0x000E,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_FONTS = 0x0014,
    CSIDL_APPDATA = 0x001A,
    CSIDL_LOCAL_APPDATA = 0x001C,
    CSIDL_INTERNET_CACHE = 0x0020,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,

    CSIDL_FLAG_CREATE = 0x8000,  // create the folder when it is missing
    CSIDL_FLAG_MASK = 0xFF00,
};

// The current path of the special folder CSIDL, without a trailing "/";
// false and an empty path for an unknown number, or when CSIDL_FLAG_CREATE
// is given and the folder cannot be created.
bool SHGetFolderPath(int CSIDL, QString& Path);
// The absolute identifier list of the special folder; null for an unknown
// number. The caller frees it with CoTaskMemFree.
PItemIDList SHGetSpecialFolderLocation(int CSIDL);
