// Collapsed borders: each edge of the grid shows one border, the winner of
// the cells on both sides of it and of the rows and row groups whose edge
// it is. Every cell keeps half of its edges' widths, so a wide border never
// runs over the neighbouring cell's content.

#include "pressbench/elements/tables/table_borders.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/element_style.h"

#include <array>
#include <vector>

namespace {

using TSide = TTableCell::TCollapsedSide;

// 32 MB of slot pointers at most.
constexpr std::size_t MaxGridSlots = std::size_t(1) << 22;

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
    for (int Side = 0; Side < 4; ++Side) {
        const std::size_t i = std::size_t(Side);
        FOwnBorders[i] = BorderField(*this, Side);
        FCollapsedSides[i] = {FOwnBorders[i], lsNone, csCell};
    }
}

TTableCell::TCollapsedSide TTableCell::CollapsedSide(int Side) const
{
    TCollapsedSide Result = FCollapsedSides[std::size_t(Side & 3)];
    // The cell's own line style is read from its style when asked rather
    // than kept: most sides are the cell's own.
    if (Result.Source == csCell)
        Result.Style = Style() ? Style()->BorderSideStyle(Side & 3) : lsNone;
    return Result;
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
        FCollapsedSides[i] = {FOwnBorders[i], lsNone, csCell};
        const TSide FromRow = OnRowEdge[i] ? StyleSide(Side == 2 ? Bottom : Top, Side, csRow) : TSide{};
        TElement* Group = OnGroupEdge[i] ? (Side == 2 ? BottomGroup : TopGroup) : nullptr;
        const TSide FromGroup = Group ? StyleSide(Group, Side, csRowGroup) : TSide{};
        if (FromRow.Style == lsNone && FromGroup.Style == lsNone)
            continue;
        TSide Won{FOwnBorders[i], S ? S->BorderSideStyle(Side) : lsNone, csCell};
        for (const TSide& Other : {FromRow, FromGroup})
            if (CollapsedSideBeats(Other, Won))
                Won = Other;
        if (Won.Source != csCell)
            FCollapsedSides[i] = Won;
    }
}

void TTableElement::ResolveCollapsedBorders()
{
    // Vertical tables keep their cells' own sides.
    if (!FCollapsed || Flags.Has(efVertical))
        return;
    const int Rows = RowCount();
    const int Cols = ColCount();
    // The cell covering each slot of the grid, for the neighbours across
    // each edge; a grid too large to hold asks the rows instead.
    const std::size_t Slots = std::size_t(Rows) * std::size_t(std::max(Cols, 0));
    const bool Dense = Slots <= MaxGridSlots;
    std::vector<TTableCell*> Grid(Dense ? Slots : 0, nullptr);
    const auto At = [&](int Col, int RowIndex) -> TTableCell* {
        if (Col < 0 || Col >= Cols || RowIndex < 0 || RowIndex >= Rows)
            return nullptr;
        return Dense ? Grid[std::size_t(RowIndex) * std::size_t(Cols) + std::size_t(Col)] : CellAt(Col, RowIndex);
    };
    // One walk in document order: the cells above a cell and those to its
    // left are in the grid when it comes, and so are those to its right
    // that span down from earlier rows, so each edge is settled for both
    // its cells when the later of them comes.
    const auto Raise = [](TTableCell& C, int Side, float W) {
        float& F = BorderField(C, Side);
        if (W > F) {
            F = W;
            C.Style()->GeneralProps.Include(cgBorder);
        }
    };
    const auto Settle = [&Raise](TTableCell* A, int Side, TTableCell* B) {
        if (!B || B == A)
            return;
        const int Opposite = (Side + 2) % 4;
        Raise(*A, Side, B->CollapsedWidth(Opposite));
        Raise(*B, Opposite, A->CollapsedWidth(Side));
    };
    for (int r = 0; r < Rows; ++r) {
        const TTableRow* R = Row(r);
        for (int i = 0; i < R->Count(); ++i) {
            auto* Cell = AsTablePart<TTableCell>(R->GetNode(i));
            if (!Cell || Cell->Display() == dsNone)
                continue;
            Cell->FoldCollapsedSides(*this);
            for (int Side = 0; Side < 4; ++Side) {
                BorderField(*Cell, Side) = 0;
                Raise(*Cell, Side, Cell->CollapsedWidth(Side));
            }
            const int k = std::min(std::max(Cell->GetRowSpan(), 1), Rows - r);
            const int c = Cell->Col();
            const int s = std::max(Cell->ColSpan(), 1);
            for (int x = c; x < c + s; ++x)
                Settle(Cell, 0, At(x, r - 1));
            for (int y = r; y < r + k; ++y) {
                Settle(Cell, 3, At(c - 1, y));
                Settle(Cell, 1, At(c + s, y));
            }
            if (Dense)
                for (int y = r; y < r + k; ++y)
                    for (int x = c; x < c + s && x < Cols; ++x)
                        Grid[std::size_t(y) * std::size_t(Cols) + std::size_t(x)] = Cell;
        }
    }
}
