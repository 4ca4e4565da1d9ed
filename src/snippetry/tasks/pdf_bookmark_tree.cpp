#include "snippetry/tasks/pdf_bookmark_tree.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

TPDFBookmarkTree::TPDFBookmarkTree(const TPDFBookmarkProperties& AProperties, const QString& ABasePath)
    : FProperties(AProperties), FBasePath(ABasePath), FPDF(std::make_unique<TxPDF>())
{
    if (FProperties.BType() != btList || !QFileInfo::exists(FProperties.BFile()))
        return;
    QFile List(FProperties.BFile());
    if (!List.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream Stream(&List);
    while (!Stream.atEnd())
        FBookmarkList.append(Stream.readLine());
}

TPDFBookmarkTree::~TPDFBookmarkTree() = default;

void TPDFBookmarkTree::Clear()
{
    FLastPage = 0;
    FFileIndex = 0;
    FTree.Children.clear();
    FFolders.clear();
}

QString TPDFBookmarkTree::TitleOf(const QString& RealFileName, bool Loaded) const
{
    const QString Name = ExtractFileBaseName(RealFileName, false);
    switch (FProperties.BType()) {
    case btTitle: {
        const QString Title = Loaded ? FPDF->Information(QStringLiteral("Title")).trimmed() : QString();
        return Title.isEmpty() ? Name : Title;
    }
    case btList:
        if (FFileIndex < FBookmarkList.size() && !FBookmarkList.at(FFileIndex).isEmpty())
            return FBookmarkList.at(FFileIndex);
        return Name;
    default: return Name;
    }
}

TPDFBookmarkTree::TNode& TPDFBookmarkTree::FolderNode(const QString& RealFileName)
{
    static const QRegularExpression Delimiters(QStringLiteral("[\\\\/:]"));
    const QStringList Parts =
        ExtractFolderPart(RealFileName).mid(FBasePath.size()).split(Delimiters, Qt::SkipEmptyParts);
    TNode* Parent = &FTree;
    QString Path;
    for (const QString& Part : Parts) {
        Path += (Path.isEmpty() ? QString() : QStringLiteral("\\")) + Part;
        TNode*& Folder = FFolders[Path];
        if (!Folder) {
            auto Node = std::make_unique<TNode>();
            Node->Bookmark = {Part, FLastPage + 1};
            Folder = Node.get();
            Parent->Children.push_back(std::move(Node));
        }
        Parent = Folder;
    }
    return *Parent;
}

void TPDFBookmarkTree::ImportOutlines(const std::vector<TPdfKitOutline>& Items, TNode& Parent)
{
    for (const TPdfKitOutline& Item : Items) {
        auto Node = std::make_unique<TNode>();
        Node->Bookmark = {Item.Title, FLastPage + Item.Page};
        ImportOutlines(Item.Children, *Node);
        Parent.Children.push_back(std::move(Node));
    }
}

bool TPDFBookmarkTree::Add(const QString& FileName, const QString& RealFileName, int FilePageCount)
{
    const QString Real = RealFileName.isEmpty() ? FileName : RealFileName;
    const bool WantOutlines = FProperties.BType() != btNone && FProperties.FileBookmarks().testFlag(fbtPDFBookmarks);
    int Pages = FilePageCount;
    // The title and the outlines need the document; the page count alone
    // is cheap as well, since the kit reads lazily.
    const bool Load = Pages <= 0 || WantOutlines || FProperties.BType() == btTitle;
    std::vector<TPdfKitOutline> Outlines;
    if (Load) {
        if (!FPDF->LoadFromFile(FileName, QString())) {
            if (FOnError)
                FOnError(*this, FileName, FPDF->LastErrorStr());
            return false;
        }
        Pages = FPDF->PageCount();
        if (WantOutlines)
            Outlines = FPDF->Outlines();
    }
    if (Pages % 2 == 1)
        Pages += FProperties.OddPageCount();

    const QString Title = TitleOf(Real, Load);
    TNode* Parent = &FTree;
    if (!Title.isEmpty() && FProperties.FileBookmarks().testFlag(fbtFolders))
        Parent = &FolderNode(Real);
    const bool TitledOutline =
        WantOutlines && Outlines.size() == 1 && Outlines.front().Title.compare(Title, Qt::CaseInsensitive) == 0;
    const bool NoFileName = FProperties.BType() == btFile && FProperties.FileBookmarks().testFlag(fbtNoFileName);
    if (!NoFileName && !TitledOutline) {
        auto Node = std::make_unique<TNode>();
        Node->Bookmark = {Title, FLastPage + 1};
        TNode* Added = Node.get();
        Parent->Children.push_back(std::move(Node));
        Parent = Added;
    }
    if (WantOutlines && (Outlines.size() > 1 || TitledOutline))
        ImportOutlines(Outlines, *Parent);
    ++FFileIndex;
    FLastPage += Pages;
    return true;
}

void TPDFBookmarkTree::SaveNodes(TxPDF& Document, const TNode& Node, int ParentId, double Top) const
{
    for (const auto& Child : Node.Children) {
        const int Id = Document.NewOutline(ParentId, Child->Bookmark.Caption, Child->Bookmark.Page + FCoverPages, Top);
        SaveNodes(Document, *Child, Id, Top);
    }
}

void TPDFBookmarkTree::Save(TxPDF& Document)
{
    if (Document.PageCount() == 0)
        return;
    const double Top = Document.PageHeight(1);
    Document.ClearOutlines();
    SaveNodes(Document, FTree, 0, Top);
}

void TPDFBookmarkTree::Save(const QString& FileName, int Engine)
{
    Q_UNUSED(Engine);
    if (FProperties.BType() != btNone) {
        if (FPDF->LoadFromFile(FileName, QString())) {
            Save(*FPDF);
            FPDF->SaveToFile(FileName);
        }
        return;
    }
    // Rewritten from a moved copy: only the pages go over.
    TxPDF Source;
    if (!Source.LoadFromFile(FileName, QString()))
        return;
    const int Count = Source.PageCount();
    const QString Moved = ExtractFolderPart(FileName) + QStringLiteral("~") + ExtractNamePart(FileName);
    QFile::remove(Moved);
    if (!QFile::rename(FileName, Moved))
        return;
    TxPDF Extract;
    bool Done = Extract.LoadFromFile(Moved, QString());
    if (Done) {
        TxPDF Pages;
        QList<int> All;
        for (int Page = 1; Page <= Count; ++Page)
            All.append(Page);
        Done = Pages.CopyPages(Extract, All) && Pages.SaveToFile(FileName);
    }
    if (Done)
        QFile::remove(Moved);
    else
        QFile::rename(Moved, FileName);
}
