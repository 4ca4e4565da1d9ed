/*
 * Wraps Qt's file, folder and path calls as static functions that keep no state of their own. Most
 * changing operations turn Qt's false result into an exception through Failed, while queries and
 * CreateSymLink hand back plain values. Whole-file reads share ReadWhole and whole-file writes
 * share WriteWhole, with text converted to and from UTF-8 around them. The path functions up to
 * IsPathRooted work on the string alone, take "/" as the one separator and never look at the disk.
 */
#include "file_helpers.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/core/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

[[noreturn]] void NotSupported(const QString& What)
{
    throw EInOutError(What + QStringLiteral(" is not supported on this platform"));
}

[[noreturn]] void Failed(const QString& What, const QString& Path)
{
    // Both values go in with one arg call, so a path that itself contains %2 is not taken for a
    // placeholder.
    throw EInOutError(QStringLiteral("%1 failed for \"%2\"").arg(What, Path));
}

QByteArray ReadWhole(const QString& Path)
{
    QFile F(Path);
    // Opened without text mode, so line endings arrive unchanged and ReadAllLines has to deal with
    // them.
    if (!F.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, F.errorString()));
    return F.readAll();
}

void WriteWhole(const QString& Path, const QByteArray& Bytes)
{
    SaveBytesReplacing(Path, Bytes);
}

QStringList Entries(const QString& Path, const QString& Pattern, QDir::Filters Filter)
{
    // entryList returns an empty list for a missing folder, so this check is what tells "not
    // found" from "no matches".
    if (!QFileInfo(Path).isDir())
        throw EInOutError(QStringLiteral("The specified path was not found: \"%1\"").arg(Path));
    QStringList R;
    const QDir D(Path);
    // Hidden entries are left out because the filter does not ask for them, and Qt matches name
    // patterns without regard to case, so *.txt also finds A.TXT. An empty pattern means all
    // names.
    for (const QString& Name :
         D.entryList({Pattern.isEmpty() ? QStringLiteral("*") : Pattern}, Filter | QDir::NoDotAndDotDot, QDir::Name))
        R << D.filePath(Name);
    return R;
}

}  // namespace

bool TFile::Exists(const QString& Path)
{
    return QFileInfo(Path).isFile();
}

void TFile::Delete(const QString& Path)
{
    if (!QFile::remove(Path))
        Failed(QStringLiteral("Delete"), Path);
}

void TFile::Copy(const QString& Source, const QString& Dest, bool Overwrite)
{
    // QFile::copy refuses an existing destination, so overwriting means removing it first; without
    // Overwrite an existing file raises.
    if (Overwrite && QFileInfo::exists(Dest))
        QFile::remove(Dest);
    if (!QFile::copy(Source, Dest))
        Failed(QStringLiteral("Copy"), Source);
}

void TFile::Move(const QString& Source, const QString& Dest)
{
    // QFile::rename does not replace an existing destination, so that case raises too.
    if (!QFile::rename(Source, Dest))
        Failed(QStringLiteral("Move"), Source);
}

qint64 TFile::GetSize(const QString& Path)
{
    const QFileInfo I(Path);
    // QFileInfo reports size 0 for a missing file; the check keeps that apart from a file that is
    // really empty.
    if (!I.isFile())
        Failed(QStringLiteral("GetSize"), Path);
    return I.size();
}

double TFile::GetLastWriteTime(const QString& Path)
{
    return QDateTimeToDateTime(QFileInfo(Path).lastModified());
}

QString TFile::ReadAllText(const QString& Path)
{
    return QString::fromUtf8(ReadWhole(Path));
}

QStringList TFile::ReadAllLines(const QString& Path)
{
    QString Text = ReadAllText(Path);
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The final newline ends the last line and does not start another: "a\r\nb\n" gives a and b.
    // Just one is removed, so blank lines before it survive.
    if (Text.endsWith(u'\n'))
        Text.chop(1);
    return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}

QByteArray TFile::ReadAllBytes(const QString& Path)
{
    return ReadWhole(Path);
}

void TFile::WriteAllText(const QString& Path, const QString& Contents)
{
    WriteWhole(Path, Contents.toUtf8());
}

void TFile::WriteAllLines(const QString& Path, const QStringList& Contents)
{
    // Every line gets a newline, the last included, which ReadAllLines takes off again. An empty
    // list writes an empty file instead of a single newline.
    WriteWhole(Path, Contents.isEmpty() ? QByteArray() : (Contents.join(u'\n') + u'\n').toUtf8());
}

void TFile::WriteAllBytes(const QString& Path, const QByteArray& Bytes)
{
    WriteWhole(Path, Bytes);
}

void TFile::AppendAllText(const QString& Path, const QString& Contents)
{
    QFile F(Path);
    // Append mode creates a missing file and adds at its end, without going through WriteWhole.
    if (!F.open(QIODevice::Append) || F.write(Contents.toUtf8()) < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, F.errorString()));
}

bool TFile::CreateSymLink(const QString& Link, const QString& Target)
{
    // Qt takes the existing target first and the new link second, the reverse of this function.
    // Failure is reported as false, not raised.
    return QFile::link(Target, Link);
}

QString TFile::GetSymLinkTarget(const QString& Link)
{
    // Empty when the path is not a symbolic link.
    return QFileInfo(Link).symLinkTarget();
}

void TFile::Encrypt(const QString&)
{
    NotSupported(QStringLiteral("Encrypt"));
}

void TFile::Decrypt(const QString&)
{
    NotSupported(QStringLiteral("Decrypt"));
}

void TFile::SetCreationTime(const QString&, double)
{
    NotSupported(QStringLiteral("SetCreationTime"));
}

void TDirectory::CreateDirectory(const QString& Path)
{
    if (!QDir().mkpath(Path))
        Failed(QStringLiteral("CreateDirectory"), Path);
}

void TDirectory::Delete(const QString& Path, bool Recursive)
{
    // rmdir removes only an empty folder, so a folder with content raises unless Recursive is set.
    if (!(Recursive ? QDir(Path).removeRecursively() : QDir().rmdir(Path)))
        Failed(QStringLiteral("Delete"), Path);
}

bool TDirectory::Exists(const QString& Path)
{
    return QFileInfo(Path).isDir();
}

bool TDirectory::IsEmpty(const QString& Path)
{
    return QDir(Path).isEmpty();
}

QStringList TDirectory::GetFiles(const QString& Path, const QString& Pattern)
{
    return Entries(Path, Pattern, QDir::Files);
}

QStringList TDirectory::GetDirectories(const QString& Path, const QString& Pattern)
{
    return Entries(Path, Pattern, QDir::Dirs);
}

QString TDirectory::GetCurrentDirectory()
{
    return QDir::currentPath();
}

void TDirectory::SetCurrentDirectory(const QString& Path)
{
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // everywhere in it.
    if (!QDir::setCurrent(Path))
        Failed(QStringLiteral("SetCurrentDirectory"), Path);
}

QString TDirectory::GetParent(const QString& Path)
{
    // cleanPath drops a trailing slash first; without it the parent of /a/b/ would come out as
    // /a/b instead of /a.
    return QFileInfo(QDir::cleanPath(Path)).path();
}

void TDirectory::Move(const QString& Source, const QString& Dest)
{
    if (!QDir().rename(Source, Dest))
        Failed(QStringLiteral("Move"), Source);
}

QStringList TDirectory::GetLogicalDrives()
{
    return {QStringLiteral("/")};
}

QString TPath::Combine(const QString& Path1, const QString& Path2)
{
    // A rooted second path replaces the first: /a with /b gives /b, while /a or /a/ with b gives
    // /a/b.
    if (Path1.isEmpty() || IsPathRooted(Path2))
        return Path2;
    return Path1.endsWith(u'/') ? Path1 + Path2 : Path1 + u'/' + Path2;
}

QString TPath::GetExtension(const QString& FileName)
{
    // Only the last path part is searched, so the dot in /a.b/c is not an extension. The last dot
    // counts: x.tar.gz gives .gz, and .profile is all extension.
    const QString Name = GetFileName(FileName);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot < 0 ? QString() : Name.mid(Dot);
}

QString TPath::GetFileName(const QString& FileName)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole name; a path
    // ending in a slash gives an empty one.
    return FileName.mid(FileName.lastIndexOf(u'/') + 1);
}

QString TPath::GetFileNameWithoutExtension(const QString& FileName)
{
    const QString Name = GetFileName(FileName);
    return Name.left(Name.size() - GetExtension(Name).size());
}

QString TPath::GetDirectoryName(const QString& FileName)
{
    const qsizetype Slash = FileName.lastIndexOf(u'/');
    // A file directly under the root keeps the slash as its folder: /x gives "/", and a bare x
    // gives an empty string.
    return Slash < 0 ? QString() : Slash == 0 ? QStringLiteral("/") : FileName.left(Slash);
}

QString TPath::ChangeExtension(const QString& FileName, const QString& Extension)
{
    // The new extension may come with or without its dot: a/b.txt with md or .md gives a/b.md, and
    // an empty one just removes the old.
    const QString Base = FileName.left(FileName.size() - GetExtension(FileName).size());
    if (Extension.isEmpty())
        return Base;
    return Extension.startsWith(u'.') ? Base + Extension : Base + u'.' + Extension;
}

bool TPath::HasExtension(const QString& FileName)
{
    // A lone dot at the end, as in "x.", is returned by GetExtension but does not count here.
    return GetExtension(FileName).size() > 1;
}

bool TPath::IsPathRooted(const QString& Path)
{
    return Path.startsWith(u'/');
}

QString TPath::GetFullPath(const QString& Path)
{
    // Relative paths are resolved against the current folder; the file need not exist.
    return QFileInfo(Path).absoluteFilePath();
}

QString TPath::GetTempPath()
{
    return QDir::tempPath() + u'/';
}

QString TPath::GetHomePath()
{
    return QDir::homePath();
}

QString TPath::GetDocumentsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TPath::GetRandomFileName()
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString R;
    // Eight characters, a dot and three more. The bound of 36 covers the letters and digits but
    // not the array's closing zero. Only a name is made, no file.
    for (int i = 0; i < 12; ++i)
        R += QLatin1Char(i == 8 ? '.' : Letters[QRandomGenerator::global()->bounded(36)]);
    return R;
}
