/*
 * Writes a document out as a zip package and supplies the starting package for imports. For each
 * part name the live tree is preferred, then the bytes held by a catalog item of Kind 1, then the
 * entry of the loaded archive. Content types go out first, the archive's entries follow in their
 * own order, and catalog parts the archive lacks come last. Written holds the names already sent,
 * so a part reached by more than one of these routes is stored once.
 */
#include "pressbench/office/docx/docx_package_writer.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/docx/docx_document.h"

#include "platform/zip/zip_writer.h"

#include <QBuffer>
#include <QFile>
#include <QSet>

#include <utility>
#include <vector>

namespace {

// The parts of the starting package, as they are named in the archive.
const char* const StartParts[] = {"[Content_Types].xml",          "_rels/.rels",     "word/document.xml",
                                  "word/_rels/document.xml.rels", "word/styles.xml", "word/numbering.xml"};

// The trees a document keeps for the whole of its life, by part name.
std::vector<std::pair<QString, const THtXMLNode*>> HeldTrees(const TDOCXDocument& D)
{
    // The pointers belong to the document. A tree that is null stays in the table, and its part
    // then falls back to stored or archived bytes.
    return {
        {QStringLiteral("[Content_Types].xml"), D.ContentTypesPart.get()},
        {QStringLiteral("word/document.xml"), D.MainPart.get()},
        {QStringLiteral("word/_rels/document.xml.rels"), D.MainRelations.get()},
        {QStringLiteral("word/styles.xml"), D.StylesPart.get()},
        {QStringLiteral("word/numbering.xml"), D.NumberingPart.get()},
        {QStringLiteral("word/settings.xml"), D.SettingsPart.get()},
        {QStringLiteral("word/comments.xml"), D.CommentsPart.get()},
        {QStringLiteral("word/fontTable.xml"), D.FontTablePart.get()},
        {QStringLiteral("word/_rels/fontTable.xml.rels"), D.FontTableRelations.get()},
        {QStringLiteral("word/theme/theme1.xml"), D.ThemePart.get()},
        {QStringLiteral("word/theme/_rels/theme1.xml.rels"), D.ThemeRelations.get()},
        {QStringLiteral("docProps/core.xml"), D.CorePropertiesPart.get()},
    };
}

// A name that an unpacker would place outside the package's folder.
bool LeavesPackage(const QString& Name)
{
    // The colon rules out drive letters such as "C:".
    if (Name.isEmpty() || Name.startsWith(u'/') || Name.startsWith(u'\\') || Name.contains(u':'))
        return true;
    // Backslashes count as separators too. Whole segments are compared, so "a..b.xml" passes while
    // "word/../x.xml" does not.
    const QStringList Segments = QString(Name).replace(u'\\', u'/').split(u'/');
    return Segments.contains(QStringLiteral("..")) || Segments.contains(QStringLiteral("."));
}

const THtFileCatalogItem* CatalogItem(const TDOCXDocument& D, const QString& Name)
{
    const auto It = D.PartCatalog.find(Name);
    return It == D.PartCatalog.end() ? nullptr : It->second.get();
}

class TPackageWriter
{
public:
    TPackageWriter(TDOCXDocument& Document, QIODevice& Out) : D(Document), Zip(Out) {}

    void Write()
    {
        const auto Trees = HeldTrees(D);
        const auto Tree = [&](const QString& Name) -> const THtXMLNode* {
            for (const auto& [PartName, Node] : Trees)
                if (PartName == Name)
                    return Node;
            return nullptr;
        };
        // The content types come first, as readers that stream expect.
        Put(QStringLiteral("[Content_Types].xml"), Tree(QStringLiteral("[Content_Types].xml")));
        const int Count = D.Package ? D.Package->FileCount() : 0;
        for (int i = 0; i < Count; ++i) {
            const QString Name = D.Package->FileInfo(i).FileName;
            // Taking the tree over the archived entry is what brings edits into the output.
            if (Tree(Name))
                Put(Name, Tree(Name));
            else
                Copy(Name, i);
        }
        // Adds the parts that exist only in the catalog; Skip drops those the loop above has
        // written.
        for (const auto& [Name, Item] : D.PartCatalog)
            if (Item->Kind == 1)
                Put(Name, Tree(Name));
        // Finish completes the archive, so it has to come after the last part.
        Zip.Finish();
    }

private:
    // Not a pure test: a false answer also records the name as written, so it must be called once,
    // right before the part is added. Removed parts and folder entries are passed over before the
    // name check, and a bad name among them does not stop the save.
    bool Skip(const QString& Name)
    {
        const THtFileCatalogItem* Item = CatalogItem(D, Name);
        if ((Item && Item->Removed) || Written.contains(Name) || Name.endsWith(u'/'))
            return true;
        if (LeavesPackage(Name))
            throw EHtOfficeException(QStringLiteral("Part name %1 leaves the package").arg(Name));
        Written.insert(Name);
        return false;
    }

    void Put(const QString& Name, const THtXMLNode* Node)
    {
        const THtFileCatalogItem* Item = CatalogItem(D, Name);
        // Returns before Skip can record the name. If the first Put finds no content types tree
        // and no stored bytes, the archive's own entry can therefore still be copied later.
        if (!Node && !(Item && Item->Kind == 1))
            return;
        if (Skip(Name))
            return;
        // Item is not null when Node is, thanks to the test above.
        Zip.Add(Name, Node ? Node->UTF8Code(true) : Item->Bytes);
    }

    void Copy(const QString& Name, int Index)
    {
        if (Skip(Name))
            return;
        const THtFileCatalogItem* Item = CatalogItem(D, Name);
        // Stored bytes replace the archived entry of the same name; Index is its position in the
        // loaded package.
        Zip.Add(Name, Item && Item->Kind == 1 ? Item->Bytes : D.Package->Read(Index));
    }

    TDOCXDocument& D;
    TZipWriter Zip;
    QSet<QString> Written;
};

}  // namespace

QByteArray DocxImportStartPackage()
{
    // Every import starts from the same package: it is packed once.
    static const QByteArray Package = [] {
        QList<QPair<QString, QByteArray>> Entries;
        for (const char* Part : StartParts) {
            QFile File(QStringLiteral(":/office/docx_import/") + QLatin1String(Part));
            // A throw here leaves the static uninitialised, so the next call tries again from the
            // first part.
            if (!File.open(QIODevice::ReadOnly))
                throw EHtOfficeException(
                    QStringLiteral("The DOCX starting part %1 is missing").arg(QLatin1String(Part)));
            Entries.append({QLatin1String(Part), File.readAll()});
        }
        return MakeZipArchive(Entries);
    }();
    return Package;
}

std::unique_ptr<TDOCXDocument> NewDocxImportDocument()
{
    // Each call returns a separate document; only the packed bytes are shared.
    auto Document = std::make_unique<TDOCXDocument>();
    Document->LoadfromBytes(DocxImportStartPackage());
    return Document;
}

void SaveDOCXPackage(TDOCXDocument& Document, QIODevice& Out)
{
    TPackageWriter(Document, Out).Write();
}

QByteArray DOCXPackageBytes(TDOCXDocument& Document)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    // The buffer writes straight into Bytes and has to be open before the save starts.
    Buffer.open(QIODevice::WriteOnly);
    SaveDOCXPackage(Document, Buffer);
    return Bytes;
}
