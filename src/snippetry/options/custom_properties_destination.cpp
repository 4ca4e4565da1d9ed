// The destination and the convert type of an option set.

#include "snippetry/options/custom_properties.h"

#include "platform/core/csidl_folders.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/shell_folders.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/options/property_walker.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

#include <algorithm>
#include <vector>

namespace {

const char* const ConvertTypeProperty = "ConvertType";

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    return FileName.chopped(ExtractFileExt(FileName).size()) + Ext;
}

bool IsFolder(const QString& Path)
{
    return !Path.isEmpty() && QFileInfo(Path).isDir();
}

bool IsLowerAscii(QChar Ch)
{
    return Ch >= u'a' && Ch <= u'z';
}

}  // namespace

// ------------------------------------------------------------ convert type

QString TCustomProperties::GetConvertTypeCmd() const
{
    QMetaProperty Prop;
    if (!FindPublishedProperty(metaObject(), QLatin1String(ConvertTypeProperty), Prop)
        || PropertyKind(Prop) != pkEnumeration)
        return {};
    QString Name = GetPropertyText(this, Prop);
    qsizetype Prefix = 0;
    while (Prefix < Name.size() && IsLowerAscii(Name[Prefix]))
        ++Prefix;
    return Name.mid(Prefix);
}

int TCustomProperties::MatchConvertType(const QString& V, const QString& Value) const
{
    QMetaProperty Prop;
    FindPublishedProperty(metaObject(), QLatin1String(ConvertTypeProperty), Prop);
    const QMetaEnum Enum = Prop.enumerator();
    std::vector<int> Keys;
    for (int I = 0; I < Enum.keyCount(); ++I)
        Keys.push_back(I);
    std::stable_sort(Keys.begin(), Keys.end(), [&Enum](int A, int B) { return Enum.value(A) < Enum.value(B); });
    for (int Key : Keys) {
        const QString Name = QString::fromLatin1(Enum.key(Key));
        const qsizetype At = Name.toLower().indexOf(V);
        if (At >= 1 && At + V.size() == Name.size() && IsLowerAscii(Name[At - 1]))
            return Key;
    }
    throw EConvertMethod(QStringLiteral("Invalid convert method: ") + Value);
}

void TCustomProperties::SetConvertTypeStr(const QString& Value)
{
    if (Value.isEmpty())
        return;
    if (FCTInterceptors && FCTInterceptors->Execute(Value))
        return;
    QMetaProperty Prop;
    if (!FindPublishedProperty(metaObject(), QLatin1String(ConvertTypeProperty), Prop)
        || PropertyKind(Prop) != pkEnumeration)
        return;
    QString V = Value;
    V.remove(u'_');
    V = V.toLower();
    if (FOnGetConvertType) {
        FOnGetConvertType(this, V);
        V = V.toLower();
    }
    const int Key = MatchConvertType(V, Value);
    SetPropertyText(this, Prop, QString::fromLatin1(Prop.enumerator().key(Key)));
    AdjustDestinationExt();
}

void TCustomProperties::AdjustDestinationExt()
{
    if (FList->Count() != 1 || FDestination.isEmpty())
        return;
    const QChar Last = LastCharOf(FDestination);
    if (Last == u'/' || Last == u':' || Last == u'\\' || IsFolder(ExcludeTrailingPathSeparator(FDestination)))
        return;
    SetDestination(ChangeFileExt(FDestination, u'.' + DefaultExt));
}

QString TCustomProperties::GetDefaultConvertType()
{
    const QString Ext = GetFileExtLower(FDestination);
    if (!Ext.isEmpty() || FList->Count() == 0)
        return Ext;
    return GetFileExtLower(FList->Paths(0));
}

// ------------------------------------------------------------ destination

void TCustomProperties::SetDestination(const QString& Value)
{
    FDestination = Value;
    LastDestinationFolder = IsFolder(Value) ? IncludeTrailingPathSeparator(Value) : ExtractFolderPart(Value);
}

QString TCustomProperties::GetDefaultFolder() const
{
    if (!DefaultFolder.isEmpty())
        return DefaultFolder;
    QString Documents;
    if (GetShellFolderPath(CSIDL_PERSONAL, Documents) && !Documents.isEmpty())
        return Documents;
    return QStringLiteral("/");
}

QString TCustomProperties::GetDestinationFolder() const
{
    if (!DefaultFolder.isEmpty())
        return IncludeTrailingPathSeparator(DefaultFolder);
    if (!LastDestinationFolder.isEmpty())
        return IncludeTrailingPathSeparator(LastDestinationFolder);
    const QString Base = FList->BasePath();
    if (Base.isEmpty() || IsFolderReadOnly(Base))
        return IncludeTrailingPathSeparator(GetDefaultFolder());
    return IncludeTrailingPathSeparator(Base);
}

bool TCustomProperties::InitDestination()
{
    const QString Folder = GetDestinationFolder();
    if (FList->Count() != 1) {
        SetDestination(Folder);
        return true;
    }
    // Without a base folder the list keeps the full path: only the name
    // goes into the destination folder.
    QString Name = FList->Files(0);
    if (IsAbsolutePath(Name))
        Name = ExtractNamePart(Name);
    SetDestination(Folder + ChangeFileExt(Name, u'.' + DefaultExt));
    return true;
}

void TCustomProperties::CmdSetDestination(const QString& Value, QString& CmdConvertType)
{
    const int Count = FList->Count();
    QString Destination;
    if (!ExtractFolderPart(Value).isEmpty() || Count == 0) {
        Destination = Value;
        if (Value.contains(u'*')) {
            Destination = ExtractFolderPart(Value);
            CmdConvertType = ExtractFileExt(Value).mid(1);
        }
    } else {
        Destination = ExtractFolderPart(FList->Paths(0)) + Value;
    }
    if (Count == 1 && (IsPathDelimiter(LastCharOf(Value)) || IsFolder(Value))) {
        QString Name = FKeepFolderStructure ? FList->Files(0) : ExtractNamePart(FList->Files(0));
        if (IsAbsolutePath(Name))
            Name = ExtractNamePart(Name);
        Destination = IncludeTrailingPathSeparator(Value) + ChangeFileExt(Name, u'.' + DefaultExt);
    }
    if (!IsAbsolutePath(Destination)) {
        const QString Base = IsFolder(DefaultFolder) ? DefaultFolder : QDir::currentPath();
        if (Destination.isEmpty() && Count == 1)
            Destination = ChangeFileExt(ExtractNamePart(FList->Files(0)), u'.' + DefaultExt);
        Destination = CollapseRelativePath(IncludeTrailingPathSeparator(Base) + Destination);
    }
    SetDestination(Destination);
}
