#include "pressbench/layout/local_files.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_files_urls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

std::atomic<qint64> HtLocalFileSizeCap{qint64(64) * 1024 * 1024};

bool IsReadableLocalFile(const QString& FileName)
{
    if (FileName.isEmpty())
        return false;
    const QFileInfo Info(FileName);
    // QFileInfo follows links: the target must be a plain file.
    return Info.isFile() && Info.size() <= HtLocalFileSizeCap.load();
}

bool ReadLocalFile(const QString& FileName, QByteArray& Data)
{
    Data.clear();
    if (!IsReadableLocalFile(FileName))
        return false;
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        return false;
    // The file may have grown since the test: never read past the cap. A
    // read of the cap itself would reserve the whole cap for every file.
    Data = F.read(std::min(F.size(), HtLocalFileSizeCap.load()));
    return true;
}

bool ReadLocalTextFile(const QString& FileName, QString& Text)
{
    Text.clear();
    if (!IsReadableLocalFile(FileName))
        return false;
    try {
        Text = LoadTextFile(FileName);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

namespace {

[[noreturn]] void CannotRead(const QString& FileName, const QString& Reason)
{
    throw EFOpenError(QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(FileName), Reason));
}

QString LimitText(qint64 ALimit)
{
    return ALimit >= (1 << 20) ? QStringLiteral("%1 MB").arg(ALimit >> 20) : QStringLiteral("%1 bytes").arg(ALimit);
}

}  // namespace

void CheckDocumentText(const QString& ABaseFile, qint64 ALength, qint64 ALimit)
{
    if (ALength == 0)
        CannotRead(ABaseFile, QStringLiteral("the document is empty"));
    if (ALimit > 0 && ALength > ALimit)
        CannotRead(ABaseFile, QStringLiteral("the document is larger than the limit of %1").arg(LimitText(ALimit)));
}

void CheckDocumentSource(const QString& FileName, qint64 ALimit)
{
    struct stat St;
    // stat follows links: the target is what is read.
    if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &St) != 0)
        CannotRead(FileName, QString::fromLocal8Bit(std::strerror(FileName.isEmpty() ? ENOENT : errno)));
    if (S_ISDIR(St.st_mode))
        CannotRead(FileName, QStringLiteral("it is a folder"));
    // Devices and pipes never end or block: refused before any byte is read.
    if (!S_ISREG(St.st_mode))
        CannotRead(FileName, QStringLiteral("it is a device, a pipe or a socket, not a file"));
    if (St.st_size == 0)
        CannotRead(FileName, QStringLiteral("the file is empty"));
    if (ALimit > 0 && St.st_size > ALimit)
        CannotRead(FileName, QStringLiteral("the file is larger than the limit of %1").arg(LimitText(ALimit)));
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        CannotRead(FileName, F.errorString());
}

QString ReadDocumentSource(const QString& FileName, qint64 ALimit)
{
    CheckDocumentSource(FileName, ALimit);
    try {
        return LoadTextFile(FileName);
    } catch (const Exception& E) {
        CannotRead(FileName, E.Message());
    }
}
