// Bookmarks: the anchors that the table of contents and internal links
// point to.

#include "pressbench/office/docx/tree/docx_nodes.h"

void WriteBookmarkAnchor(const QString& Name, TFastString& AOut)
{
    AOut.Add(QStringView(u"<a class=\"bookmark\""));
    DocxAttr(AOut, u"id", Name);
    DocxAttr(AOut, u"data-toc-id", Name);
    AOut.Add(QStringView(u"></a>"));
}

void TDOCXBookmarkNode::AsHTML(TFastString& AOut)
{
    // HTML does not allow an anchor directly inside a table row, and browsers would move it out of
    // the table. The children are written either way.
    if (!Parent() || Parent()->Tag() != u"w:tr")
        WriteBookmarkAnchor(BookmarkName(), AOut);
    ChildrenHTML(AOut);
}

QString TDOCXBookmarkNode::Text() const
{
    QString Result;
    const QString Id = BookmarkId();
    // Ends of other bookmarks are passed over, so overlapping ranges work. If no end has this id,
    // the walk runs to the last node.
    for (const THtNode* N = NextNode(); N; N = N->NextNode()) {
        if (N->Tag() == u"w:t")
            Result += N->Content();
        else if (N->Tag() == u"w:br")
            Result += QStringLiteral("\r\n");
        else if (N->Tag() == u"w:bookmarkEnd" && N->GetAttribute(u"w:id") == Id)
            break;
    }
    return Result;
}
