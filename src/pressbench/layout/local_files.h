#pragma once
// Reading the local files a document names (URL resolution, linked and
// imported sheets, fonts): only regular files no larger than the size cap
// are read, so that devices, pipes and folders named by hostile markup give
// nothing instead of blocking or filling memory.

#include <QByteArray>
#include <QString>

#include <atomic>

// The size cap in bytes of files named by documents (default 64 MiB).
extern std::atomic<qint64> HtLocalFileSizeCap;

// A regular file (after links) whose size is within the cap.
bool IsReadableLocalFile(const QString& FileName);
// The bytes of the file; False (Data empty) when it is not readable as above
// or reading fails.
bool ReadLocalFile(const QString& FileName, QByteArray& Data);
// The text of the file with its byte-order mark deciding the encoding;
// False (Text empty) when it is not readable.
bool ReadLocalTextFile(const QString& FileName, QString& Text);

// The main document a conversion starts from has a limit of its own: a
// file that is missing, cannot be opened, is a folder, a device, a pipe or
// a socket, is empty or larger than ALimit bytes raises EFOpenError
// "cannot read FILE: REASON".
void CheckDocumentSource(const QString& FileName, qint64 ALimit);
// The same for a document held in memory, ALength characters long, that
// stands for the file ABaseFile: empty or over the limit raises EFOpenError.
void CheckDocumentText(const QString& ABaseFile, qint64 ALength, qint64 ALimit);
// CheckDocumentSource, then the text of the file as ReadLocalTextFile
// decodes it.
QString ReadDocumentSource(const QString& FileName, qint64 ALimit);
