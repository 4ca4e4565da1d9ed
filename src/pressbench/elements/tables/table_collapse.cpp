// Collapsed borders: each edge of the grid shows one border, the winner of
// the cells on both sides of it and of the rows and row groups whose edge
// it is. Every cell keeps half of its edges' widths, so a wide border never
// runs over the neighbouring cell's content.

#include "pressbench/elements/tables/table_borders.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/element_style.h"

#include <array>

namespace {

using TSide = TTableCell::TCollapsedSide;

float& BorderField(TElement& E, int Side)
{
    return Side == 0 ? E.BorderTop : Side == 1 ? E.BorderRight : Side == 2 ? E.BorderBottom : E.BorderLeft;
}

float BorderWidthPx(TElementStyle& S, int Side)
{
    return Side == 0   ? S.BorderTopWidthPx()
           : Side == 1 ? S.BorderRightWidthPx()
           : Side == 2 ? S.BorderBottomWidthPx()
                       : S.BorderLeftWidthPx();
}

// Side Side of a row's or row group's own border, as its style gives it.
TSide StyleSide(TElement* E, int Side, TTableCell::TCollapsedSource Source)
{
    TElementStyle* S = E ? E->Style() : nullptr;
    if (!S || !S->GeneralProps.Has(cgBorder))
        return {};
    const TLineStyle Style = S->BorderSideStyle(Side);
    if (Style == lsNone)
        return {};
    return {Style == lsHidden ? 0.0f : BorderWidthPx(*S, Side), Style, Source};
}

TElement* GroupOf(const TTableElement& T, const TTableRow* R)
{
    TElement* P = R ? R->Parent() : nullptr;
    return P && P != &T ? P : nullptr;
}

}  // namespace

bool CollapsedSideBeats(const TTableCell::TCollapsedSide& A, const TTableCell::TCollapsedSide& B)
{
    if (B.Style == lsHidden)
        return false;
    if (A.Style == lsHidden)
        return true;
    if (A.Style == lsNone || A.Width <= 0)
        return false;
    if (A.Width != B.Width)
        return A.Width > B.Width;
    return LineStyleWeight(A.Style) > LineStyleWeight(B.Style);
}

void TTableCell::NoteOwnBorders()
{
    // Until the table resolves its edges, each side is the cell's own.
    TElementStyle* S = Style();
    for (int Side = 0; Side < 4; ++Side) {
        const std::size_t i = std::size_t(Side);
        FOwnBorders[i] = BorderField(*this, Side);
        FCollapsedSides[i] = {FOwnBorders[i], S ? S->BorderSideStyle(Side) : lsNone, csCell};
    }
}

TElement* TTableCell::CollapsedSideSource(int Side)
{
    const TCollapsedSource Source = FCollapsedSides[std::size_t(Side & 3)].Source;
    if (Source == csCell)
        return this;
    TTableElement* T = Table();
    TTableRow* R = ParentRow();
    if (T && Side == 2 && R)
        R = T->Row(std::min(GetRow() + GetRowSpan() - 1, T->RowCount() - 1));
    return Source == csRow ? static_cast<TElement*>(R) : (T ? GroupOf(*T, R) : nullptr);
}

void TTableCell::FoldCollapsedSides(TTableElement& T)
{
    TElementStyle* S = Style();
    const int r = GetRow();
    const int Last = std::min(r + GetRowSpan() - 1, T.RowCount() - 1);
    TTableRow* Top = T.Row(r);
    TTableRow* Bottom = T.Row(Last);
    TElement* TopGroup = GroupOf(T, Top);
    TElement* BottomGroup = GroupOf(T, Bottom);
    const bool GroupStarts = r == 0 || GroupOf(T, T.Row(r - 1)) != TopGroup;
    const bool GroupEnds = Last == T.RowCount() - 1 || GroupOf(T, T.Row(Last + 1)) != BottomGroup;
    const std::array<bool, 4> OnRowEdge{true, Col() + ColSpan() >= T.ColCount(), true, Col() == 0};
    const std::array<bool, 4> OnGroupEdge{GroupStarts, OnRowEdge[1], GroupEnds, OnRowEdge[3]};
    for (int Side = 0; Side < 4; ++Side) {
        const std::size_t i = std::size_t(Side);
        TSide Won{FOwnBorders[i], S ? S->BorderSideStyle(Side) : lsNone, csCell};
        TTableRow* Row = Side == 2 ? Bottom : Top;
        TElement* Group = Side == 2 ? BottomGroup : TopGroup;
        if (OnRowEdge[i])
            if (const TSide Own = StyleSide(Row, Side, csRow); CollapsedSideBeats(Own, Won))
                Won = Own;
        if (OnGroupEdge[i] && Group)
            if (const TSide Own = StyleSide(Group, Side, csRowGroup); CollapsedSideBeats(Own, Won))
                Won = Own;
        FCollapsedSides[i] = Won;
    }
}

void TTableElement::ResolveCollapsedBorders()
{
    // Vertical tables keep their cells' own sides.
    if (!FCollapsed || Flags.Has(efVertical))
        return;
    std::vector<TTableCell*> Cells;
    for (int r = 0; r < RowCount(); ++r) {
        const TTableRow* R = Row(r);
        for (int i = 0; i < R->Count(); ++i)
            if (auto* Cell = AsTablePart<TTableCell>(R->GetNode(i)); Cell && Cell->Display() != dsNone) {
                Cell->FoldCollapsedSides(*this);
                Cells.push_back(Cell);
            }
    }
    // Both cells of an edge keep the width of the edge's winner.
    for (TTableCell* Cell : Cells) {
        const int r = Cell->GetRow();
        const int k = std::max(Cell->GetRowSpan(), 1);
        const int c = Cell->Col();
        const int s = std::max(Cell->ColSpan(), 1);
        std::array<float, 4> W{};
        for (int Side = 0; Side < 4; ++Side)
            W[std::size_t(Side)] = Cell->CollapsedSide(Side).Width;
        const auto Across = [&](TTableCell* Other, int Side) {
            if (Other && Other != Cell)
                W[std::size_t(Side)] = std::max(W[std::size_t(Side)], Other->CollapsedSide((Side + 2) % 4).Width);
        };
        for (int i = c; i < c + s; ++i) {
            Across(r > 0 ? CellAt(i, r - 1) : nullptr, 0);
            Across(r + k < RowCount() ? CellAt(i, r + k) : nullptr, 2);
        }
        for (int i = r; i < r + k && i < RowCount(); ++i) {
            Across(c > 0 ? CellAt(c - 1, i) : nullptr, 3);
            Across(c + s < ColCount() ? CellAt(c + s, i) : nullptr, 1);
        }
        bool Any = false;
        for (int Side = 0; Side < 4; ++Side) {
            BorderField(*Cell, Side) = W[std::size_t(Side)];
            Any = Any || W[std::size_t(Side)] != 0;
        }
        if (Any)
            Cell->Style()->GeneralProps.Include(cgBorder);
    }
}
