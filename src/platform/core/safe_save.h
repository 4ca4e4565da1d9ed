#pragma once
// Replacing a file so that it is never left partial: the bytes go to a new
// file beside the destination, every write and the final flush to disk are
// checked, and only a complete file takes the destination's place. The new
// file has no name while it is written, so that a process killed during a
// save leaves nothing behind; where the file system has no unnamed files it
// is named DEST.PID.HEX.tmp, and a later save of DEST removes those whose
// writer is gone. When the folder forbids the new file but the destination
// itself may be written, the bytes are staged in the system's temporary
// folder and copied over it, the copy checked by its size.
//
// A failure raises EFCreateError "cannot write DEST: REASON" (the system's
// text of the error, such as "No space left on device") and leaves an older
// destination as it was.

#include <QIODevice>
#include <QString>

#include <functional>

using TSaveWriter = std::function<void(QIODevice& AFile)>;

// AWrite writes the whole content into the device it is given; whether it
// checks its writes or not, a failed one fails the save. An exception of
// AWrite discards the temporary file and propagates.
void SaveFileReplacing(const QString& ADest, const TSaveWriter& AWrite);
// SaveFileReplacing with the bytes ABytes.
void SaveBytesReplacing(const QString& ADest, const QByteArray& ABytes);

// Raises the error SaveFileReplacing would raise for a destination it
// cannot replace, before any work: ADest is a folder, its folder does not
// exist, or the folder cannot be written and ADest is not a file that may
// be written in place.
void CheckFileReplaceable(const QString& ADest);
// Raises EFCreateError "cannot write DEST: REASON".
[[noreturn]] void RaiseCannotWrite(const QString& ADest, const QString& AReason);
