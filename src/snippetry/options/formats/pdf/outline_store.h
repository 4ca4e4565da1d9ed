#pragma once
// A snapshot of a document's outline tree that can be rebuilt in the
// document after its pages were replaced.

#include <QString>

#include <vector>

class TPdfKitDocument;

struct TPDFOutline
{
    QString Title;
    int Page = 0;  // 0: the item leads to no page
};

// axPressbench has a class of this name with rules of its own; ours lives
// in a namespace so that the two never meet at link time.
namespace snippetry {

class TOutlineStore
{
public:
    struct TNode
    {
        TPDFOutline Outline;
        std::vector<TNode> Children;
    };

    // Takes the snapshot of PDF's outlines; PDF must outlive the store.
    explicit TOutlineStore(TPdfKitDocument& PDF);

    // Adds the stored tree to the outlines of PDF's current document, every
    // item leading to the top of its page, measured on page 1. A document
    // without pages gets nothing.
    void Restore();

    const std::vector<TNode>& Tree() const { return FTree; }

private:
    TPdfKitDocument& FPDF;
    std::vector<TNode> FTree;
};

}  // namespace snippetry

using snippetry::TOutlineStore;
