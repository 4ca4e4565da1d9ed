#include "snippetry/options/scheme_xml.h"

#include "platform/core/message_service.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/property_walker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <vector>

namespace {

// The documents being loaded, outermost first; an include of one of them
// would never end.
QStringList& LoadingDocuments()
{
    static QStringList Documents;
    return Documents;
}

// What the includes of the outermost load have brought in so far: includes
// that each name the next one twice double with every level.
struct TExpansion
{
    int Includes = 0;
    qint64 Bytes = 0;
};

TExpansion& Expansion()
{
    static TExpansion Current;
    return Current;
}

// An outermost load or expansion starts counting afresh.
void StartExpansion()
{
    if (LoadingDocuments().isEmpty())
        Expansion() = TExpansion();
}

class TLoadingGuard
{
public:
    explicit TLoadingGuard(const QString& Key) { LoadingDocuments().append(Key); }
    ~TLoadingGuard() { LoadingDocuments().removeLast(); }
    TLoadingGuard(const TLoadingGuard&) = delete;
    TLoadingGuard& operator=(const TLoadingGuard&) = delete;
};

// Resources are looked up without regard to case, so are documents.
QString DocumentKey(const QString& Path)
{
    return QDir::cleanPath(Path).toLower();
}

bool FileExists(const QString& Path)
{
    return QFileInfo(Path).isFile();
}

// The bytes of the file Path, else of the resource named after it.
qint64 DocumentSize(const QString& Path)
{
    if (FileExists(Path))
        return QFileInfo(Path).size();
    return QFile(SchemeResourcePath(SchemeResourceName(Path))).size();
}

void CountInclude(const QString& FileValue, const QString& Path)
{
    TExpansion& Counted = Expansion();
    Counted.Bytes += DocumentSize(Path);
    if (++Counted.Includes > MaxSchemeIncludes || Counted.Bytes > MaxSchemeExpansionBytes)
        throw EIncludeError(QStringLiteral("Scheme include expansion too large: ") + FileValue);
}

std::unique_ptr<TxmlNode> ReadDocument(const QString& Path)
{
    if (FileExists(Path))
        return LoadXmlFile(Path);
    const QString ResourceName = SchemeResourceName(Path);
    QFile Resource(SchemeResourcePath(ResourceName));
    if (!Resource.open(QIODevice::ReadOnly)) {
        MessageService().ShowMessage(QCoreApplication::applicationFilePath() + QStringLiteral(": Can not load XML ")
                                     + ResourceName);
        throw EResNotFound(QStringLiteral("Resource ") + ResourceName + QStringLiteral(" not found"));
    }
    TxmlParser Parser;
    Parser.LoadFromBytes(Resource.readAll());
    return Parser.ReleaseRoot();
}

bool IsActiveInclude(const TxmlNode* Include)
{
    const QString Condition = Include->GetValues("if").trimmed();
    if (Condition.isEmpty())
        return true;
    if (!ProjectData)
        return false;
    QMetaProperty Property;
    if (!FindPublishedProperty(ProjectData->metaObject(), Condition, Property))
        return false;
    const QVariant Value = Property.read(ProjectData);
    switch (PropertyKind(Property)) {
    case pkBoolean: return Value.toBool();
    case pkEnumeration:
    case pkInteger:
    case pkInt64:
    case pkChar: return Value.toLongLong() != 0;
    default: return false;
    }
}

// The document an active include names: beside the including document,
// else in its "Formats/" folder, else the built-in resource.
QString IncludePath(const QString& FileValue, const QString& BaseFolder)
{
    QString File;
    if (FileValue.startsWith('[') && ProjectData)
        File = ProjectData->ExpandIncludeName(FileValue) + QStringLiteral(".xml");
    else
        File = ExtractFileBaseName(FileValue, true) + QStringLiteral(".xml");
    const QString Beside = BaseFolder + File;
    if (FileExists(Beside))
        return Beside;
    const QString InFormats = BaseFolder + QStringLiteral("Formats/") + File;
    if (FileExists(InFormats))
        return InFormats;
    if (SchemeXmlExists(Beside))
        return Beside;
    throw EIncludeError(QStringLiteral("Can not find include file ") + FileValue);
}

// Replaces the include at Index by the top-level nodes of its document;
// the number of nodes put in its place.
int ExpandInclude(TxmlNode* Node, int Index, const QString& BaseFolder)
{
    const QString FileValue = Node->GetNodes(Index)->GetValues("file");
    const QString Path = IncludePath(FileValue, BaseFolder);
    if (LoadingDocuments().contains(DocumentKey(Path)))
        throw EIncludeError(QStringLiteral("Include file ") + FileValue + QStringLiteral(" includes itself"));
    CountInclude(FileValue, Path);
    const std::unique_ptr<TxmlNode> Document = LoadSchemeXml(Path);
    int Inserted = 0;
    while (Document->Count() > 0) {
        Node->Add(Document->GetNodes(0)->Detach());
        Node->Move(Node->Count() - 1, Index + 1 + Inserted);
        ++Inserted;
    }
    Node->Delete(Index);
    return Inserted;
}

}  // namespace

QString SchemeResourcePath(const QString& ResourceName)
{
    return QStringLiteral(":/xml/") + ResourceName;
}

QString SchemeResourceName(const QString& Path)
{
    return ExtractNamePart(Path).remove('.').toUpper();
}

bool SchemeXmlExists(const QString& Path)
{
    if (FileExists(Path))
        return true;
    QString Name = ExtractNamePart(Path);
    const int Dot = Name.indexOf('.');
    if (Dot >= 0)
        Name.remove(Dot, 1);
    return QFile::exists(SchemeResourcePath(Name.toUpper()));
}

std::unique_ptr<TxmlNode> LoadSchemeXml(const QString& Path)
{
    StartExpansion();
    const TLoadingGuard Guard(DocumentKey(Path));
    std::unique_ptr<TxmlNode> Document = ReadDocument(Path);
    ExpandIncludes(Document.get(), ExtractFolderPart(Path));
    return Document;
}

void ExpandIncludes(TxmlNode* Node, const QString& BaseFolder)
{
    StartExpansion();
    // a walk with a stack of its own: scheme files may come from the user
    struct TFrame
    {
        TxmlNode* Node;
        int Index;
    };
    std::vector<TFrame> Stack{{Node, 0}};
    while (!Stack.empty()) {
        TFrame& Frame = Stack.back();
        if (Frame.Index >= Frame.Node->Count()) {
            Stack.pop_back();
            continue;
        }
        TxmlNode* Child = Frame.Node->GetNodes(Frame.Index);
        if (Child->NodeType() == xnComment) {
            ++Frame.Index;
        } else if (!Child->IsName("include")) {
            ++Frame.Index;
            Stack.push_back({Child, 0});
        } else if (IsActiveInclude(Child)) {
            Frame.Index += ExpandInclude(Frame.Node, Frame.Index, BaseFolder);
        } else {
            Frame.Node->Delete(Frame.Index);
        }
    }
}
