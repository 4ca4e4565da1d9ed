/*
 * Carries an output from its temporary name to its final one and checks finished ZIP files. A
 * writer takes the name from PartName, then calls CommitPart on success or DiscardPart to drop the
 * file.
 */
#include "pressbench/support/part_files.h"

#include "pressbench/support/file_util.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

const QString PartSuffix = QStringLiteral(".part");

constexpr qint64 EndRecordSize = 22;
constexpr qint64 MaxCommentSize = 65535;
const QByteArray EndRecordSignature = QByteArrayLiteral("PK\x05\x06");

}  // namespace

QString PartName(const QString& FileName)
{
    return FileName.isEmpty() ? FileName : FileName + PartSuffix;
}

bool CommitPart(const QString& PartFile, const QString& FinalFile)
{
    if (PartFile.isEmpty() || PartFile.compare(FinalFile, Qt::CaseInsensitive) == 0)
        return !FinalFile.isEmpty();
    if (!QFileInfo(PartFile).isFile())
        return false;
    // rename replaces an existing FinalFile in one step, but fails across file systems, so both
    // names should lie on the same one.
    if (std::rename(QFile::encodeName(PartFile).constData(), QFile::encodeName(FinalFile).constData()) == 0)
        return true;
    QFile::remove(PartFile);
    return false;
}

void DiscardPart(const QString& FileName)
{
    // The size test spares a file named just ".part".
    if (FileName.size() > PartSuffix.size() && FileName.endsWith(PartSuffix, Qt::CaseInsensitive)
        && QFileInfo(FileName).isFile())
        QFile::remove(FileName);
}

bool IsCompleteZip(const QString& FileName)
{
    const qint64 Size = GetFileSize64(FileName);
    if (Size < EndRecordSize || !QFileInfo(FileName).isFile())
        return false;
    QByteArray Tail;
    try {
        const auto Stream = OpenNoAtimeStream(FileName);
        // The record can start at most 22 + 65535 = 65557 bytes before the end, so no more is
        // read.
        const qint64 Count = std::min(Size, EndRecordSize + MaxCommentSize);
        if (!Stream->seek(Size - Count))
            return false;
        Tail = Stream->read(Count);
    } catch (const EStreamError&) {
        return false;
    }
    const qint64 Length = Tail.size();
    for (qint64 At = Length - EndRecordSize; At >= 0; --At) {
        if (Tail.at(At) != 'P' || Tail.mid(At, 4) != EndRecordSignature)
            continue;
        // The comment length is little-endian at offset 20. With a 5-byte comment the record
        // starts at Length - 27, and 22 + 5 reaches the end; a signature inside the comment
        // normally fails this test and the search goes on.
        const qint64 Comment = quint8(Tail.at(At + 20)) | (quint8(Tail.at(At + 21)) << 8);
        if (At + EndRecordSize + Comment == Length)
            return true;
    }
    return false;
}

bool ShiftPageAnnotations(TPdfKitDocument& Document, int Page, double DX, double DY, double Scale)
{
    return Document.ShiftPageAnnotations(Page, DX, DY, Scale);
}
