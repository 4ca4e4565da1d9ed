#include "pressbench/layout/local_files.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_files_urls.h"

#include <QFile>
#include <QFileInfo>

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
    // The file may have grown since the test: never read past the cap.
    Data = F.read(HtLocalFileSizeCap.load());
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
