#pragma once
// Routines over shell item identifier lists and special folders. None of
// them raises: failures give empty texts, null lists or false.

#include "platform/core/item_id_list.h"
#include "platform/core/shell_folder.h"

#include <QString>

// The shell's task allocator; lists made here come from it, and whoever
// receives one frees it with FreeShellMem.
void FreeShellMem(void* P);
void* AllocShellMem(qsizetype Size);

// The item after Item; null at the end of the list (terminator, or an item
// that cannot be read whole).
PCItemIDList NextItemID(PCItemIDList Item);
PItemIDList NextItemID(PItemIDList Item);
// The byte counts of all items plus 2 for the terminator; 0 for null.
int GetItemIDListSize(PCItemIDList List);
// A new list: the items of First (null allowed) followed by those of Second
// and a terminator; null when the allocation fails.
PItemIDList ConcatItemIDLists(PCItemIDList First, PCItemIDList Second);

// The text of a display-name result, cut at its first #0. A shell-allocated
// text is freed (and the pointer cleared); an offset text is read inside
// Item only.
QString StrRetToText(STRRET& StrRet, PCItemIDList Item);
// The display name of Item in Folder: for parsing, or as shown inside the
// folder; empty when the shell gives none.
QString GetItemDisplayName(const IShellFolder* Folder, PCItemIDList Item, bool bForParsing);
QString GetItemParsingName(const IShellFolder* Folder, PCItemIDList Item);

// The path of the special folder CSIDL (no trailing delimiter, empty on
// failure) and its identifier list (null when it has none; the caller frees
// it). The result tells whether the path was found.
bool GetShellFolderPathAndIDList(int CSIDL, QString& Path, PItemIDList& List);
bool GetShellFolderPath(int CSIDL, QString& Path);
