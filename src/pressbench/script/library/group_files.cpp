// Group 8: the static directory, path and file utilities.

#include "library_support.h"

#include "platform/rtl/file_helpers.h"

namespace {

const THostClass& DescribeDirectory()
{
    using D = TDirectory;
    THostClass& H = THostRegistry::Instance().AddType(QStringLiteral("TDirectory"));
    const QStringList P{QStringLiteral("Path")};
    const QStringList PP{QStringLiteral("Path"), QStringLiteral("SearchPattern")};
    THostClassBuilder<D>(H)
        .Static(QStringLiteral("CreateDirectory"), &D::CreateDirectory, P)
        .Static(
            QStringLiteral("Delete"), +[](const QString& Path) { D::Delete(Path, false); }, P)
        .Static(QStringLiteral("Delete"), &D::Delete, {QStringLiteral("Path"), QStringLiteral("Recursive")})
        .Static(QStringLiteral("Exists"), &D::Exists, P)
        .Static(QStringLiteral("IsEmpty"), &D::IsEmpty, P)
        .Static(
            QStringLiteral("GetFiles"), +[](const QString& Path) { return D::GetFiles(Path, QString()); }, P)
        .Static(QStringLiteral("GetFiles"), &D::GetFiles, PP)
        .Static(
            QStringLiteral("GetDirectories"), +[](const QString& Path) { return D::GetDirectories(Path, QString()); },
            P)
        .Static(QStringLiteral("GetDirectories"), &D::GetDirectories, PP)
        .Static(QStringLiteral("GetCurrentDirectory"), &D::GetCurrentDirectory)
        .Static(QStringLiteral("SetCurrentDirectory"), &D::SetCurrentDirectory, P)
        .Static(QStringLiteral("GetParent"), &D::GetParent, P)
        .Static(QStringLiteral("Move"), &D::Move, {QStringLiteral("SourceDirName"), QStringLiteral("DestDirName")})
        .Static(QStringLiteral("GetLogicalDrives"), &D::GetLogicalDrives)
        .Static(
            QStringLiteral("IsRelativePath"), +[](const QString& Path) { return !TPath::IsPathRooted(Path); }, P);
    return H;
}

const THostClass& DescribePath()
{
    using T = TPath;
    THostClass& H = THostRegistry::Instance().AddType(QStringLiteral("TPath"));
    const QStringList F{QStringLiteral("FileName")};
    THostClassBuilder<T>(H)
        .Static(QStringLiteral("Combine"), &T::Combine, {QStringLiteral("Path1"), QStringLiteral("Path2")})
        .Static(QStringLiteral("GetExtension"), &T::GetExtension, F)
        .Static(QStringLiteral("GetFileName"), &T::GetFileName, F)
        .Static(QStringLiteral("GetFileNameWithoutExtension"), &T::GetFileNameWithoutExtension, F)
        .Static(QStringLiteral("GetDirectoryName"), &T::GetDirectoryName, F)
        .Static(QStringLiteral("ChangeExtension"), &T::ChangeExtension,
                {QStringLiteral("Path"), QStringLiteral("Extension")})
        .Static(QStringLiteral("HasExtension"), &T::HasExtension, F)
        .Static(QStringLiteral("IsPathRooted"), &T::IsPathRooted, F)
        .Static(
            QStringLiteral("IsRelativePath"), +[](const QString& Path) { return !T::IsPathRooted(Path); }, F)
        .Static(QStringLiteral("IsUNCPath"), &T::IsUNCPath, F)
        .Static(QStringLiteral("GetExtendedPrefix"), &T::GetExtendedPrefix, F)
        .Static(QStringLiteral("GetFullPath"), &T::GetFullPath, F)
        .Static(QStringLiteral("GetTempPath"), &T::GetTempPath)
        .Static(QStringLiteral("GetHomePath"), &T::GetHomePath)
        .Static(QStringLiteral("GetDocumentsPath"), &T::GetDocumentsPath)
        .Static(QStringLiteral("GetRandomFileName"), &T::GetRandomFileName)
        .Static(
            QStringLiteral("Exists"),
            +[](const QString& Path) { return TFile::Exists(Path) || TDirectory::Exists(Path); }, F);
    return H;
}

const THostClass& DescribeFile()
{
    using T = TFile;
    THostClass& H = THostRegistry::Instance().AddType(QStringLiteral("TFile"));
    const QStringList P{QStringLiteral("Path")};
    const QStringList PC{QStringLiteral("Path"), QStringLiteral("Contents")};
    const QStringList SD{QStringLiteral("SourceFileName"), QStringLiteral("DestFileName")};
    THostClassBuilder<T>(H)
        .Static(QStringLiteral("Exists"), &T::Exists, P)
        .Static(QStringLiteral("Delete"), &T::Delete, P)
        .Static(
            QStringLiteral("Copy"), +[](const QString& S, const QString& D) { T::Copy(S, D, false); }, SD)
        .Static(QStringLiteral("Copy"), &T::Copy, SD + QStringList{QStringLiteral("Overwrite")})
        .Static(QStringLiteral("Move"), &T::Move, SD)
        .Static(QStringLiteral("GetSize"), &T::GetSize, P)
        .Static(
            QStringLiteral("GetLastWriteTime"),
            +[](const QString& Path) { return THostDateTime{T::GetLastWriteTime(Path)}; }, P)
        .Static(QStringLiteral("ReadAllText"), &T::ReadAllText, P)
        .Static(QStringLiteral("ReadAllLines"), &T::ReadAllLines, P)
        .Static(
            QStringLiteral("ReadAllBytes"),
            +[](const QString& Path) {
                QList<int> Bytes;
                for (const char C : T::ReadAllBytes(Path))
                    Bytes.push_back(quint8(C));
                return Bytes;
            },
            P)
        .Static(QStringLiteral("WriteAllText"), &T::WriteAllText, PC)
        .Static(QStringLiteral("WriteAllLines"), &T::WriteAllLines, PC)
        .Static(QStringLiteral("WriteAllBytes"),
                +[](const QString& Path, const QList<int>& Bytes) {
                    QByteArray Raw;
                    for (const int B : Bytes)
                        Raw.push_back(char(B & 0xFF));
                    T::WriteAllBytes(Path, Raw);
                },
                {QStringLiteral("Path"), QStringLiteral("Bytes")})
        .Static(QStringLiteral("AppendAllText"), &T::AppendAllText, PC)
        .Static(QStringLiteral("CreateSymLink"), &T::CreateSymLink, {QStringLiteral("Link"), QStringLiteral("Target")})
        .Static(QStringLiteral("GetSymLinkTarget"), &T::GetSymLinkTarget, {QStringLiteral("FileName")})
        .Static(QStringLiteral("Encrypt"), &T::Encrypt, P)
        .Static(QStringLiteral("Decrypt"), &T::Decrypt, P)
        .Static(QStringLiteral("SetCreationTime"),
                +[](const QString& Path, THostDateTime D) { T::SetCreationTime(Path, D.Days); },
                {QStringLiteral("Path"), QStringLiteral("CreationTime")});
    return H;
}

}  // namespace

void RegisterFileSystemGroup(TLibraryRegistrar& R)
{
    R.Helper(QStringLiteral("TDirectory"), DescribeDirectory(), capFile);
    R.Helper(QStringLiteral("TPath"), DescribePath(), capFile);
    R.Helper(QStringLiteral("TFile"), DescribeFile(), capFile);
}
