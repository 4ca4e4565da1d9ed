#pragma once
// Entry readers over a ZIP archive that repair stored entries written with
// a data descriptor whose recorded size took in the descriptor: such data
// run past the entry's size and are cut back when the descriptor that
// follows the real data carries the entry's CRC. Errors of the ZIP reader
// (a damaged archive, an index out of range) pass through unchanged.

#include "platform/zip/zip_reader.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// A data descriptor at Pos: "PK" 7 8 and CRC, or CRC alone.
bool DescriptorMatches(const QByteArray& Bytes, qint64 Pos, quint32 CRC);

void ZipReadEntry(TZipReader& Archive, int Index, QByteArray& Bytes);
// The entry of exactly that name; an absent name is index -1, which the
// ZIP reader refuses.
void ZipReadFile(TZipReader& Archive, const QString& FileName, QByteArray& Bytes);
// The entry's data as a stream owned by the caller, and its local header.
void ZipReadEntryStream(TZipReader& Archive, int Index, std::unique_ptr<QIODevice>& Stream, TZipHeader& LocalHeader);
void ExtractZipEntryByName(TZipReader& Archive, const QString& FileName, std::unique_ptr<QIODevice>& Stream,
                           TZipHeader& LocalHeader);
