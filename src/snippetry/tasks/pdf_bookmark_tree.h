#pragma once
// The bookmarks of a merged PDF: one per source file, optional folder
// bookmarks and the sources' own outlines, each at the page where it begins
// in the merged document; written as the merged file's outline, and drawn
// as a table of contents on pages inserted after the cover pages.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TPDFBookmarkProperties;
class TPDFContentProperties;
namespace snippetry {
class TxPDF;
}
using snippetry::TxPDF;
struct TPdfKitOutline;

struct TPDFBookmark
{
    QString Caption;
    int Page = 0;  // 1-based, in the merged document before cover and contents pages
};

class TPDFBookmarkTree
{
public:
    struct TNode
    {
        TPDFBookmark Bookmark;
        std::vector<std::unique_ptr<TNode>> Children;
    };
    // Sender, file name, message.
    using TErrorEvent = std::function<void(TPDFBookmarkTree& Sender, const QString& FileName, const QString& Message)>;

    // The list file is read when BType is btList and BFile exists.
    TPDFBookmarkTree(const TPDFBookmarkProperties& AProperties, const QString& ABasePath);
    ~TPDFBookmarkTree();
    TPDFBookmarkTree(const TPDFBookmarkTree&) = delete;
    TPDFBookmarkTree& operator=(const TPDFBookmarkTree&) = delete;

    // Adds the next file of the merge. RealFileName (the name shown) defaults
    // to FileName; FilePageCount 0 lets the tree count the pages. False (and
    // OnError) when the file cannot be loaded; it then adds no pages.
    bool Add(const QString& FileName, const QString& RealFileName = {}, int FilePageCount = 0);
    void Clear();
    void CorrectPage(int CoverPages) { FCoverPages = CoverPages; }
    // Writes the outline into the PDF file; Engine 0 and 1 both go through
    // the kit. With btNone the file is rewritten without outlines.
    void Save(const QString& FileName, int Engine);
    // Replaces the outlines of the open document by the tree.
    void Save(TxPDF& Document);
    // Draws the table of contents on pages inserted after the cover pages and
    // answers their number.
    int PaintContent(const TPDFContentProperties& Prop, TxPDF& Document);

    const std::vector<std::unique_ptr<TNode>>& Roots() const { return FTree.Children; }
    int LastPage() const { return FLastPage; }
    void SetOnError(TErrorEvent Value) { FOnError = std::move(Value); }

private:
    QString TitleOf(const QString& RealFileName, bool Loaded) const;
    TNode& FolderNode(const QString& RealFileName);
    void ImportOutlines(const std::vector<TPdfKitOutline>& Items, TNode& Parent);
    void SaveNodes(TxPDF& Document, const TNode& Node, int ParentId, double Top) const;

    const TPDFBookmarkProperties& FProperties;
    TNode FTree;
    TErrorEvent FOnError;
    int FLastPage = 0;
    int FFileIndex = 0;
    QHash<QString, TNode*> FFolders;
    QStringList FBookmarkList;
    QString FBasePath;
    int FCoverPages = 0;
    std::unique_ptr<TxPDF> FPDF;
};
