/*
 * Wraps the archive functions in an open, use and close cycle guarded by FMode. Add only notes
 * files in FPending, and nothing is packed until Close, so a source file must still exist then.
 * Listing and extracting work from the archive on disk and do not see pending files.
 */
#include "zip_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

TZipFile::~TZipFile()
{
    try {
        Close();
    } catch (const Exception&) {  // a destructor must not throw; Close reports to callers who call it
    }
}

void TZipFile::Open(const QString& ZipFileName, int OpenMode)
{
    // Finishes the previous archive first, which may write it and may raise before the new name is
    // taken.
    Close();
    if (OpenMode < zmRead || OpenMode > zmWrite)
        throw EArchiveError(QStringLiteral("Invalid zip open mode %1").arg(OpenMode));
    FName = ZipFileName;
    FMode = TZipMode(OpenMode);
    if (FMode != zmWrite)
        (void)ListArchive(FName);  // an unreadable archive fails here
}

void TZipFile::Close()
{
    // The pending list and the mode are reset before packing, so if PackZip raises, the object is
    // already closed and the destructor does not try again. An archive opened with zmWrite is
    // packed even with no files added, one opened with zmReadWrite only when there are some.
    const QList<TPackItem> Items = std::exchange(FPending, {});
    const bool Write = FMode == zmWrite || (FMode == zmReadWrite && !Items.isEmpty());
    FMode = zmClosed;
    if (Write)
        PackZip(FName, Items);
}

void TZipFile::NeedMode(bool Write) const
{
    // zmReadWrite passes both checks; zmRead refuses Add, and zmWrite refuses listing and
    // extracting.
    if (FMode == zmClosed || (Write && FMode == zmRead) || (!Write && FMode == zmWrite))
        throw EArchiveError(QStringLiteral("Zip file is not open for this operation"));
}

void TZipFile::Add(const QString& FileName, const QString& ArchiveFileName)
{
    NeedMode(true);
    FPending.push_back({FileName, ArchiveFileName.isEmpty() ? QFileInfo(FileName).fileName() : ArchiveFileName});
}

QStringList TZipFile::FileNames() const
{
    NeedMode(false);
    QStringList R;
    for (const TArchiveEntry& E : ListArchive(FName))
        if (!E.IsFolder)
            R << E.Name;
    return R;
}

void TZipFile::ExtractAll(const QString& Path)
{
    NeedMode(false);
    (void)UnpackArchive(FName, Path);
}

void TZipFile::Extract(const QString& FileName, const QString& Path)
{
    if (!FileNames().contains(FileName))
        throw EArchiveError(QStringLiteral("File \"%1\" not found in zip file").arg(FileName));
    // The archive layer unpacks whole archives, confined to their folder.
    QTemporaryDir Temp;
    if (!Temp.isValid())
        throw EArchiveError(QStringLiteral("Cannot create a temporary folder"));
    (void)UnpackArchive(FName, Temp.path());
    const QString Target = QDir(Path).filePath(FileName);
    QDir().mkpath(QFileInfo(Target).path());
    // QFile::copy does not overwrite, so an existing target has to go first.
    QFile::remove(Target);
    if (!QFile::copy(QDir(Temp.path()).filePath(FileName), Target))
        throw EArchiveError(QStringLiteral("Cannot write \"%1\"").arg(Target));
}

bool TZipFile::IsValid(const QString& ZipFileName)
{
    try {
        (void)ListArchive(ZipFileName);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
