#pragma once
// A ZIP archive opened for reading (entries listed, extracted below a folder
// that they never leave) or for writing (files added, the archive written
// when closed). Reading and writing go through the archive layer's limits.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/archives/archives.h"

class TZipFile : public QObject
{
    Q_OBJECT

public:
    enum TZipMode
    {
        zmClosed,
        zmRead,
        zmReadWrite,
        zmWrite
    };

    TZipFile() = default;
    ~TZipFile() override;

    void Open(const QString& ZipFileName, int OpenMode);
    // Writes the archive when it was opened for writing.
    void Close();
    // Mode zmWrite: the file under ArchiveFileName (its name when empty).
    void Add(const QString& FileName, const QString& ArchiveFileName);
    QStringList FileNames() const;
    int FileCount() const { return int(FileNames().size()); }
    // Entry FileName to Path/FileName; raises EArchiveError for an entry
    // that does not exist or would leave Path.
    void Extract(const QString& FileName, const QString& Path);
    void ExtractAll(const QString& Path);
    static bool IsValid(const QString& ZipFileName);

private:
    void NeedMode(bool Write) const;

    QString FName;
    TZipMode FMode = zmClosed;
    QList<TPackItem> FPending;
};
