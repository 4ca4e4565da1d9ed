/*
 * Copies a document's outline tree node by node on construction and writes that copy back on
 * Restore with the same parent-first recursion.
 */
#include "snippetry/options/formats/pdf/outline_store.h"

#include "platform/pdfkit/pdf_kit_document.h"

namespace {

std::vector<TOutlineStore::TNode> Snapshot(const std::vector<TPdfKitOutline>& Items)
{
    std::vector<TOutlineStore::TNode> Nodes;
    Nodes.reserve(Items.size());
    for (const TPdfKitOutline& Item : Items)
        Nodes.push_back({{Item.Title, Item.Page}, Snapshot(Item.Children)});
    return Nodes;
}

void Rebuild(TPdfKitDocument& PDF, int Parent, const std::vector<TOutlineStore::TNode>& Nodes, double Top)
{
    for (const TOutlineStore::TNode& Node : Nodes) {
        // The id returned for the new item is the parent its children hang under, so an item has
        // to be added before its subtree.
        const int Id = PDF.NewOutline(Parent, Node.Outline.Title, Node.Outline.Page, Top);
        Rebuild(PDF, Id, Node.Children, Top);
    }
}

}  // namespace

TOutlineStore::TOutlineStore(TPdfKitDocument& PDF) : FPDF(PDF), FTree(Snapshot(PDF.Outlines()))
{}

void TOutlineStore::Restore()
{
    if (FPDF.PageCount() == 0)
        return;
    // The top of page 1 with the origin at its bottom left.
    const TPdfKitBox Box = FPDF.CropBox(1);
    // Top-level items get 0 as their parent.
    Rebuild(FPDF, 0, FTree, Box.Top);
}
