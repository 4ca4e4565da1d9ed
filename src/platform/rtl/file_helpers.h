#pragma once
// Static file, folder and path utilities for script hosts, over Qt Core.
// Windows-only members keep their names with a Linux meaning: drives are
// the root folder, creation-time setters and encryption raise
// "not supported on this platform".

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TFile
{
    static bool Exists(const QString& Path);
    static void Delete(const QString& Path);  // raises EInOutError
    static void Copy(const QString& Source, const QString& Dest, bool Overwrite);
    static void Move(const QString& Source, const QString& Dest);
    static qint64 GetSize(const QString& Path);
    static double GetLastWriteTime(const QString& Path);  // day count
    static QString ReadAllText(const QString& Path);      // UTF-8; raises EFOpenError
    static QStringList ReadAllLines(const QString& Path);
    static QByteArray ReadAllBytes(const QString& Path);
    static void WriteAllText(const QString& Path, const QString& Contents);  // whole file replaced
    static void WriteAllLines(const QString& Path, const QStringList& Contents);
    static void WriteAllBytes(const QString& Path, const QByteArray& Bytes);
    static void AppendAllText(const QString& Path, const QString& Contents);
    static bool CreateSymLink(const QString& Link, const QString& Target);
    static QString GetSymLinkTarget(const QString& Link);
    static void Encrypt(const QString& Path);                       // not supported on this platform
    static void Decrypt(const QString& Path);                       // not supported on this platform
    static void SetCreationTime(const QString& Path, double Time);  // not supported on this platform
};

struct TDirectory
{
    static void CreateDirectory(const QString& Path);  // with missing parents
    static void Delete(const QString& Path, bool Recursive);
    static bool Exists(const QString& Path);
    static bool IsEmpty(const QString& Path);
    // Full names of the files (folders) directly inside Path matching the
    // wildcard Pattern ("*" for all), sorted by name.
    static QStringList GetFiles(const QString& Path, const QString& Pattern);
    static QStringList GetDirectories(const QString& Path, const QString& Pattern);
    static QString GetCurrentDirectory();
    static void SetCurrentDirectory(const QString& Path);
    static QString GetParent(const QString& Path);
    static void Move(const QString& Source, const QString& Dest);
    static QStringList GetLogicalDrives();  // the root folder
};

struct TPath
{
    static QString Combine(const QString& Path1, const QString& Path2);
    static QString GetExtension(const QString& FileName);  // with its dot
    static QString GetFileName(const QString& FileName);
    static QString GetFileNameWithoutExtension(const QString& FileName);
    static QString GetDirectoryName(const QString& FileName);
    static QString ChangeExtension(const QString& FileName, const QString& Extension);
    static bool HasExtension(const QString& FileName);
    static bool IsPathRooted(const QString& Path);  // begins with "/"
    static QString GetFullPath(const QString& Path);
    static QString GetTempPath();
    static QString GetHomePath();
    static QString GetDocumentsPath();
    static QString GetRandomFileName();
    static bool IsUNCPath(const QString&) { return false; }
    static QString GetExtendedPrefix(const QString&) { return {}; }
};
