#pragma once
// Archives unpacked into memory, for archives that arrive as bytes (mail
// attachments). Entry names are cleaned rather than refused: an absolute
// start, "..", "." and empty segments are dropped ("..\..\x.txt" gives
// "x.txt"), so a name can never leave the place it is saved to. Sizes, the
// entry count and the expansion ratio are bounded; an overrun raises
// EArchiveError and nothing is handed out after it.

#include "platform/archives/archives.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Limits for unpacking into memory.
TArchiveLimits MemoryArchiveLimits();

// Receives one file entry: its cleaned "/"-separated name and its bytes.
using TMemoryEntryEvent = std::function<void(const QString& EntryName, QByteArray Data)>;

// Unpacks every file entry of the archive in Data (Name names it in messages
// and names the entry of a single compressed file) and hands each to
// OnEntry in archive order. Raises EArchiveError for data that is no archive,
// a damaged archive or a limit overrun.
void UnpackArchiveToMemory(const QString& Name, const QByteArray& Data, const TMemoryEntryEvent& OnEntry,
                           const TArchiveLimits& Limits = MemoryArchiveLimits());
