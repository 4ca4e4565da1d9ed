#include "pressbench/elements/tables/table_paint.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/elements/tables/table_borders.h"
#include "pressbench/elements/tables/table_editing.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/overflow_scroll.h"
#include "pressbench/layout/paint/border_paint.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/inner_paint.h"

#include <QScopeGuard>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <vector>

bool PagedTableLayersOff()
{
    static std::once_flag Once;
    static bool Off = false;
    std::call_once(Once, [] { Off = qEnvironmentVariable("QM_NO_PAGEDTABLEZ") == u"1"; });
    return Off;
}

void FillBackgroundIn(TElement& E, const TRectF& R, const THtDrawInfo& DI)
{
    TElementStyle* S = E.Style();
    if (!S || S->Visibility != cvVisible)
        return;
    const TRectF Box = E.OuterRect;
    const TDisplayStyle Display = S->FDisplay;
    const auto Restore = qScopeGuard([&] {
        E.OuterRect = Box;
        S->FDisplay = Display;
    });
    E.OuterRect = R;
    if (Display == dsInline)
        S->FDisplay = dsBlock;
    E.FillBackground(DI);
}

namespace {

bool IsTableDisplay(const TElement& E)
{
    return E.Display() == dsTable || E.Display() == dsInlineTable;
}

bool OwnLevel(const TElement& E, const THtDrawInfo& DI)
{
    return E.Style() && E.Style()->ZIndex == DI.ZIndex;
}

// The offsets of E's content, from the offsets of its container.
THtDrawInfo InContent(const TElement& E, THtDrawInfo DI)
{
    E.LocalToDocument(DI.CX, DI.CY);
    return DI;
}

// The offsets adjusted for E's own positioning.
THtDrawInfo Positioned(const TElement& E, THtDrawInfo DI)
{
    E.ContainingBlockRect(DI);
    return DI;
}

// The offsets of the cells of R, from the offsets of the table's content.
THtDrawInfo CellOrigin(const TTableRow& R, const THtDrawInfo& D)
{
    return InContent(R, Positioned(R, D));
}

// Box, a row's rectangle in the frame Frame paints it with, narrowed to the
// border edges of its first and last cells: the spacing at the table's
// sides belongs to the table, so a row's picture starts at its first cell.
TRectF CellsExtent(const TTableRow& R, TRectF Box, const THtDrawInfo& Frame)
{
    const THtDrawInfo Cells = InContent(R, Frame);
    const float Shift = Cells.CX - Frame.CX;
    float Left = 0, Right = 0;
    bool Any = false;
    for (const TTableCell* C : RowCells(R)) {
        if (C->Display() != dsTableCell)
            continue;
        const TRectF B = C->BorderRect();
        Left = Any ? std::min(Left, B.Left + Shift) : B.Left + Shift;
        Right = Any ? std::max(Right, B.Right + Shift) : B.Right + Shift;
        Any = true;
    }
    if (Any && Left < Right) {
        Box.Left = Left;
        Box.Right = Right;
    }
    return Box;
}

// The area of row R's background under its cell C, in Frame: the cells'
// extent of the row, down to the bottom of C when C spans further rows.
TRectF RowAreaUnder(const TTableRow& R, const TRectF& Box, const THtDrawInfo& Frame, const TTableCell& C)
{
    TRectF Area = CellsExtent(R, Box, Frame);
    Area.Bottom = std::max(Area.Bottom, C.BorderRect().Bottom + InContent(R, Frame).CY - Frame.CY);
    return Area;
}

TTableRow* EdgeRow(const TElement& Group, bool Last)
{
    TTableRow* Result = nullptr;
    for (int i = 0; i < Group.Count(); ++i)
        if (auto* R = dynamic_cast<TTableRow*>(Group.GetNode(i)); R && R->Tag() == u"tr") {
            Result = R;
            if (!Last)
                break;
        }
    return Result;
}

// The default style lets cells inherit their row's colour; a cell with that
// colour alone and no picture of its own shows its row's whole background.
bool ShowsRowBackground(const TTableCell& C)
{
    const TElement* R = C.Parent();
    if (!R || C.Display() != dsTableCell || !R->Flags.Has(efHasBackground))
        return false;
    if (!C.Flags.Has(efHasBackground))
        return true;
    TElementStyle* S = C.Style();
    TElementStyle* RS = R->Style();
    return S && RS && !S->PropertySet.test(cspBackgroundImage) && S->BackgroundColor() == RS->BackgroundColor();
}

// The background of a row or row group under one of its cells: placed on
// the area's Box (in the coordinates D paints with), so that one picture
// runs across the cells, and cut to the cell C that paints with CD.
void FillBackgroundUnder(TElement& Area, const TRectF& Box, const THtDrawInfo& D, const TTableCell& C,
                         const THtDrawInfo& CD)
{
    THtCanvas* Surface = Area.Document ? Area.Document->Surface.get() : nullptr;
    if (!Surface)
        return;
    TCanvasStateGuard State(*Surface);
    Surface->IntersectClip(ShiftedRect(C.BorderRect(), CD.CX, CD.CY));
    FillBackgroundIn(Area, Box, D);
}

// Collapsed borders: whether side Side of cell C gives way to the side of
// Other that lies on the same edge. A hidden side hides the edge; a wider
// side wins, then the heavier line style, then a cell's own border over a
// row's and a row's over a row group's; on a full tie the cell to the left
// or above wins (OtherFirst). The sides are those the cells take from their
// own borders and those of their rows and row groups.
bool GivesWayTo(const TTableCell& C, int Side, const TTableCell& Other, bool OtherFirst)
{
    // Sides 0 top, 1 right, 2 bottom, 3 left, as the style numbers them.
    const TTableCell::TCollapsedSide Mine = C.CollapsedSide(Side);
    const TTableCell::TCollapsedSide Their = Other.CollapsedSide((Side + 2) % 4);
    if (CollapsedSideBeats(Their, Mine))
        return true;
    if (CollapsedSideBeats(Mine, Their))
        return false;
    if (Their.Style == lsNone || Their.Width <= 0)
        return false;
    // The enumeration runs from the cell outwards.
    if (Mine.Source != Their.Source)
        return Their.Source < Mine.Source;
    return OtherFirst;
}

TRectF Union(const TRectF& A, const TRectF& B)
{
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

// The table's box starts below its caption while its own background and
// border are painted.
class TCaptionShift
{
public:
    explicit TCaptionShift(TTableElement& T)
        : Table(T), Shift(T.Caption && T.Caption->Display() != dsNone ? T.Caption->CalcHeight() : 0)
    {
        Apply(Shift);
    }
    ~TCaptionShift() { Apply(-Shift); }
    TCaptionShift(const TCaptionShift&) = delete;
    TCaptionShift& operator=(const TCaptionShift&) = delete;

private:
    void Apply(float D)
    {
        if (D == 0)
            return;
        Table.OuterRect.Top += D;
        Table.CalcRects();
    }

    TTableElement& Table;
    float Shift;
};

void DrawShadows(TTableElement& T, const THtDrawInfo& DI)
{
    TElementStyle* S = T.Style();
    if (!S->PropertySet[cspBoxShadow])
        return;
    TElementShadow Shadow;
    S->BoxShadow(Shadow);
    if (!IsNoShadow(Shadow))
        T.DrawBoxShadow(DI, Shadow);
}

// Own background, shadow and border of the table, below its caption.
void DrawTableBox(TTableElement& T, const THtDrawInfo& DI, bool Border)
{
    const TCaptionShift Shift(T);
    DrawShadows(T, DI);
    T.FillBackground(DI);
    if (Border)
        T.DrawBorder(DI);
}

// The boxes of the columns below Described over rows First to Last, in the
// coordinates D paints with: as tall as the rows' cells, as wide as the
// cells that start in the column and span it alone. A column without such
// a cell has an empty box.
std::vector<TRectF> ColumnBoxes(TTableElement& T, int Described, int First, int Last, const THtDrawInfo& D)
{
    std::vector<TRectF> Boxes(std::size_t(Described), TRectF{});
    std::vector<bool> Known(std::size_t(Described), false);
    float Top = 0, Bottom = 0;
    bool AnyCell = false;
    for (int r = First; r <= Last; ++r) {
        const TTableRow& R = *T.Row(r);
        const THtDrawInfo CD = CellOrigin(R, D);
        for (const TTableCell* C : RowCells(R)) {
            const TRectF B = ShiftedRect(C->BorderRect(), CD.CX - D.CX, CD.CY - D.CY);
            Top = AnyCell ? std::min(Top, B.Top) : B.Top;
            Bottom = AnyCell ? std::max(Bottom, B.Bottom) : B.Bottom;
            AnyCell = true;
            if (C->Col() >= Described || C->ColSpan() != 1)
                continue;
            const auto i = std::size_t(C->Col());
            Boxes[i] = Known[i] ? Union(Boxes[i], B) : B;
            Known[i] = true;
        }
    }
    for (std::size_t i = 0; i < Boxes.size(); ++i)
        if (Known[i]) {
            Boxes[i].Top = Top;
            Boxes[i].Bottom = Bottom;
        }
    return Boxes;
}

// The "col" and "colgroup" backgrounds under every cell of the rows; a
// spanning cell takes those of its first column. As for row groups, one
// picture runs over the whole column or column group.
void DrawColumnBackgrounds(TTableElement& T, int First, int Last, const THtDrawInfo& D)
{
    const int Described = std::min(T.ColDescCount, int(T.ColDesc.size()));
    const auto Group = [](const TElement* Col) -> TElement* {
        TElement* P = Col->Parent();
        return P && P->Tag() == u"colgroup" ? P : nullptr;
    };
    const auto Source = [&](const TElement* Col) {
        if (!Col || Col->Display() == dsNone || (Col->Parent() && Col->Parent()->Display() == dsNone))
            return false;
        const TElement* G = Group(Col);
        return Col->Flags.Has(efHasBackground) || (G && G->Flags.Has(efHasBackground));
    };
    bool Any = false;
    for (int c = 0; c < Described && !Any; ++c)
        Any = Source(T.ColDesc[c]);
    if (!Any)
        return;
    // Each column's box, and the union of the boxes of its group's columns.
    const std::vector<TRectF> Columns = ColumnBoxes(T, Described, First, Last, D);
    std::vector<TRectF> Groups = Columns;
    for (int c = 0; c < Described;) {
        const TElement* G = T.ColDesc[std::size_t(c)] ? Group(T.ColDesc[std::size_t(c)]) : nullptr;
        int e = c + 1;
        while (G && e < Described && T.ColDesc[std::size_t(e)] && Group(T.ColDesc[std::size_t(e)]) == G)
            ++e;
        TRectF Area{};
        for (int k = c; k < e; ++k)
            if (const TRectF& B = Columns[std::size_t(k)]; B.Right > B.Left)
                Area = Area.Right > Area.Left ? Union(Area, B) : B;
        for (int k = c; k < e; ++k)
            Groups[std::size_t(k)] = Area;
        c = e;
    }
    for (int r = First; r <= Last; ++r) {
        const TTableRow& R = *T.Row(r);
        const THtDrawInfo CD = CellOrigin(R, D);
        for (TTableCell* C : RowCells(R)) {
            if (C->Col() >= Described || !Source(T.ColDesc[C->Col()]))
                continue;
            TElement* Col = T.ColDesc[C->Col()];
            // A cell spanning further columns shows its first column's
            // background over all of its box.
            const auto Paint = [&](TElement& Source, const TRectF& Area) {
                if (Area.Right > Area.Left)
                    FillBackgroundUnder(Source, Union(Area, ShiftedRect(C->BorderRect(), CD.CX - D.CX, CD.CY - D.CY)),
                                        D, *C, CD);
                else
                    FillBackgroundIn(Source, C->BorderRect(), CD);
            };
            if (TElement* G = Group(Col); G && G->Flags.Has(efHasBackground))
                Paint(*G, Groups[std::size_t(C->Col())]);
            if (Col->Flags.Has(efHasBackground))
                Paint(*Col, Columns[std::size_t(C->Col())]);
        }
    }
}

// Row-group backgrounds over runs of rows of one group: once over the run
// without spacing, else in every cell.
void DrawRowGroupBackgrounds(TTableElement& T, int First, int Last, const THtDrawInfo& D)
{
    const int Headers = int(T.Header.size());
    const auto GroupOf = [&](int r) -> TElement* {
        const int b = r - Headers;
        if (b >= 0 && T.TFoot && b >= T.TFootFrom && b <= T.TFootTo)
            return T.TFoot;
        return T.Row(r)->Parent();
    };
    const bool NoSpacing = T.HCellSpacing == 0 && T.VCellSpacing == 0;
    for (int r = First; r <= Last;) {
        TElement* G = GroupOf(r);
        int e = r;
        while (e < Last && GroupOf(e + 1) == G)
            ++e;
        if (G && G->Flags.Has(efHasBackground) && G->Display() == dsTableRowGroup) {
            const TRectF Box = NoSpacing ? Union(T.Row(r)->BorderRect(), T.Row(e)->BorderRect())
                                         : Union(CellsExtent(*T.Row(r), T.Row(r)->BorderRect(), D),
                                                 CellsExtent(*T.Row(e), T.Row(e)->BorderRect(), D));
            if (NoSpacing) {
                FillBackgroundIn(*G, Box, D);
            } else {
                for (int k = r; k <= e; ++k) {
                    const TTableRow& R = *T.Row(k);
                    const THtDrawInfo CD = CellOrigin(R, D);
                    for (TTableCell* C : RowCells(R))
                        FillBackgroundUnder(*G, Box, D, *C, Positioned(*C, CD));
                }
            }
        }
        r = e + 1;
    }
}

void DrawRowsOf(const std::vector<TTableRow*>& Rows, TFlow* Flow, const THtDrawInfo& L)
{
    for (TTableRow* R : Rows)
        if (R->VisibleInBand(L.CX, L.CY))
            R->Draw(Flow, L);
}

// The border of every row group around its rows.
void DrawGroupBorders(TTableElement& T, const THtDrawInfo& D, const THtDrawInfo& DI)
{
    for (TElement* G : T.TBodies) {
        G->Style()->CalculatedOpacity = T.Style()->CalculatedOpacity;
        if (!OwnLevel(*G, DI) || !G->Flags.Has(efHasBorder))
            continue;
        TTableRow* First = EdgeRow(*G, false);
        TTableRow* Last = EdgeRow(*G, true);
        if (!First)
            continue;
        G->OuterRect = First->OuterRect;
        G->OuterRect.Bottom = Last->OuterRect.Bottom;
        G->DrawBorder(D);
    }
}

// One z-layer of a continuous table: caption, row backgrounds at the
// table's own level, header rows, row-group borders, body rows.
void DrawLayer(TTableElement& T, int Z, const THtDrawInfo& D, const THtDrawInfo& DI)
{
    THtDrawInfo L = D;
    L.ZIndex = Z;
    TFlow* Flow = T.SelfFlow.get();
    if (T.Caption)
        T.Caption->Draw(Flow, L);
    const int Headers = int(T.Header.size());
    const bool Backgrounds = OwnLevel(T, DI) && IsTableDisplay(T);
    if (Headers > 0) {
        if (Backgrounds)
            T.DrawRowBackgrounds(0, Headers - 1, L);
        DrawRowsOf(T.Header, Flow, L);
    }
    if (T.Body.empty())
        return;
    if (Backgrounds)
        T.DrawRowBackgrounds(Headers, Headers + int(T.Body.size()) - 1, L);
    DrawGroupBorders(T, L, DI);
    DrawRowsOf(T.Body, Flow, L);
}

// A cell spanning down from an earlier page shows its background and
// border again over its rows on this page; its content does not repeat.
void RepaintCarriedSpans(TTableElement& T, const THtDrawInfo& D)
{
    const int Headers = int(T.Header.size());
    const int Rows = Headers + int(T.Body.size());
    TTableRow* PageFirst = T.Body[T.FFirstRow];
    std::set<TTableCell*> Done;
    for (int c = 0; c < T.ColCount(); ++c) {
        if (PageFirst->Cells(c))
            continue;
        TTableCell* Cell = nullptr;
        for (int b = T.FFirstRow - 1; b >= 0 && !Cell; --b)
            Cell = T.Body[b]->Cells(c);
        if (!Cell || Cell->GetRowSpan() < 2 || !Done.insert(Cell).second)
            continue;
        const int LastSpanned = std::min(Cell->GetRow() + Cell->GetRowSpan() - 1, Rows - 1);
        TTableRow* R = Cell->ParentRow();
        if (!R || LastSpanned < T.FFirstRow + Headers)
            continue;
        const TRectF RowBox = R->OuterRect;
        const TRectF CellBox = Cell->OuterRect;
        const auto Restore = qScopeGuard([&] {
            R->OuterRect = RowBox;
            Cell->OuterRect = CellBox;
        });
        R->OuterRect.Top = PageFirst->OuterRect.Top;
        const THtDrawInfo CD = CellOrigin(*R, D);
        // The cell's box lies in its row's content coordinates; rows after
        // this page have no place yet, so the box ends with the page's rows.
        const float RowContentTop = R->OuterRect.Top + R->TopDelta() + R->VDelta;
        const int LastShown = std::min(LastSpanned, T.FLastRow + Headers);
        Cell->OuterRect.Bottom = T.Row(LastShown)->OuterRect.Bottom - RowContentTop;
        const THtDrawInfo Own = Positioned(*Cell, CD);
        if (ShowsRowBackground(*Cell)) {
            const THtDrawInfo RD = Positioned(*R, D);
            FillBackgroundUnder(*R, RowAreaUnder(*R, R->OuterRect, RD, *Cell), RD, *Cell, Own);
        }
        Cell->FillBackground(Own);
        Cell->DrawBorder(Own);
    }
}

// Borders of the row groups that have rows on this page, around those rows.
void DrawPagedGroupBorders(TTableElement& T, const THtDrawInfo& D, int First, int Last)
{
    const int Headers = int(T.Header.size());
    for (TElement* G : T.TBodies) {
        if (!G->Flags.Has(efHasBorder))
            continue;
        TTableRow* FirstTr = EdgeRow(*G, false);
        TTableRow* LastTr = EdgeRow(*G, true);
        if (!FirstTr || T.FLastRow + Headers < FirstTr->Row || LastTr->Row < T.FFirstRow + Headers)
            continue;
        const TTableRow* Top = T.Row(std::max(FirstTr->Row, First + Headers));
        const TTableRow* Bottom = T.Row(std::min(LastTr->Row, Last + Headers));
        G->OuterRect = {FirstTr->OuterRect.Left, Top->OuterRect.Top, FirstTr->OuterRect.Right,
                        Bottom->OuterRect.Bottom};
        G->DrawBorder(D);
    }
}

void DrawPagedTable(TTableElement& T, const THtDrawInfo& D, const THtDrawInfo& DI)
{
    const bool Layered = T.Flags.Has(efStackingContext) && !PagedTableLayersOff();
    if (Layered && !OwnLevel(T, DI))
        return;
    const int Levels = Layered ? std::max(int(T.ZLayers.size()), 1) : 1;
    const auto Level = [&](int i) {
        THtDrawInfo L = D;
        if (Layered)
            L.ZIndex = i < int(T.ZLayers.size()) ? T.ZLayers[std::size_t(i)] : 0;
        return L;
    };
    if (!T.HeaderFit && !T.Body.empty())
        return;
    const bool BodyOnPage = T.FLastRow >= std::max(T.FFirstRow, 0);
    const bool HeaderOnPage = T.FLastHeaderRow >= T.FFirstHeaderRow;
    if (!BodyOnPage && !HeaderOnPage)
        return;
    const bool Own = OwnLevel(T, DI);
    if (Own)
        DrawTableBox(T, DI, true);
    if (T.Count() == 0)
        return;
    TFlow* Flow = T.EnsureSelfFlow();
    T.NotePagerWrite();
    T.FFirstRow = std::max(T.FFirstRow, 0);
    if (T.Caption && T.FFirstRow < 1)
        for (int i = 0; i < Levels; ++i)
            T.Caption->Draw(Flow, Level(i));

    const int Headers = int(T.Header.size());
    if ((T.HeaderRepeat || !T.HeaderFit) && Headers > 0) {
        const int LastHeader = std::min(T.FLastHeaderRow, Headers - 1);
        if (Own)
            T.DrawRowBackgrounds(T.FFirstHeaderRow, Headers - 1, D);
        for (int i = 0; i < Levels; ++i)
            for (int r = std::max(T.FFirstHeaderRow, 0); r <= LastHeader; ++r)
                T.Header[std::size_t(r)]->Draw(Flow, Level(i));
        T.AdvanceHeaderPageState();
    }

    if (!T.Body.empty()) {
        // Body rows of this page; the background ranges are table rows.
        const int First = T.FFirstRow;
        const int Last = std::min(T.FLastRow, int(T.Body.size()) - 1);
        const int CarryEnd = T.FCarryStart + T.FCarryCount;
        const auto Carried = [&](int b) { return T.FCarryCount >= 1 && b >= T.FCarryStart && b < CarryEnd; };
        if (Own && Last >= First) {
            RepaintCarriedSpans(T, D);
            if (T.FCarryCount >= 1) {
                T.DrawRowBackgrounds(First + Headers, T.FCarryStart - 1 + Headers, D);
                T.DrawRowBackgrounds(CarryEnd + Headers, Last + Headers, D);
            } else {
                T.DrawRowBackgrounds(First + Headers, Last + Headers, D);
            }
        }
        for (int i = 0; i < Levels; ++i)
            for (int b = First; b <= Last; ++b)
                if (!Carried(b))
                    T.Body[std::size_t(b)]->Draw(Flow, Level(i));
        if (Last >= First)
            DrawPagedGroupBorders(T, D, First, Last);
    }
    T.AdvanceBodyPageState();
}

}  // namespace

void DrawInsertionMarks(TTableElement& T, const THtDrawInfo& D)
{
    THtDocument* Doc = T.GetDocument();
    THtCanvas* C = Doc ? Doc->Surface.get() : nullptr;
    if (!C)
        return;
    const quint32 Colour = Doc->DesignerSelectionColor;
    const TRectF Box = T.BorderRect();
    const auto Knob = [&](float X, float Y) { C->FillEllipse(C->GetBrush(Colour), X - 8, Y - 8, 16, 16); };
    const auto Plus = [&](float X, float Y) {
        THtPen& Pen = C->GetPen(0xFFFFFFFFu, 3);
        C->DrawLine(Pen, X - 5, Y, X + 5, Y);
        C->DrawLine(Pen, X, Y - 5, X, Y + 5);
    };
    const int Rows = int(T.Header.size() + T.Body.size());
    if (T.AddRowMark >= 0 && Rows > 0 && T.AddColMark < 0) {
        const bool Below = T.AddRowMark >= Rows;
        const TTableRow* R = T.Row(Below ? Rows - 1 : T.AddRowMark);
        const float X = D.CX + R->OuterRect.Left;
        const float Y = D.CY + (Below ? R->OuterRect.Bottom : R->OuterRect.Top);
        Knob(X, Y);
        C->FillRectangle(C->GetBrush(Colour), X, Y - 1, Box.Right - Box.Left, 3);
        Plus(X, Y);
    }
    if (T.AddColMark >= 0 && T.Columns) {
        const float X = D.CX + T.Columns->ColLeft(T.AddColMark, 1);
        const float Y = D.CY - 8;
        Knob(X, Y);
        C->FillRectangle(C->GetBrush(Colour), X - 1, Y + 8, 3, Box.Bottom - Box.Top);
        Plus(X, Y);
    }
}

// ---------------------------------------------------------------------------
// TTableElement

void TTableElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    for (TElement* G : {THead, TFoot})
        if (G)
            G->Flags.Include(efDrawn);
    for (TElement* G : TBodies)
        G->Flags.Include(efDrawn);
    TElement::Draw(Flow, DI);
}

void TTableElement::DrawBlock(TFlow* Flow, const THtDrawInfo& DI)
{
    DrawTable(Flow, DI);
}

void TTableElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    DrawTable(Flow, DI);
}

void TTableElement::DrawTable(TFlow* /*Flow*/, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    if (!S || !Document || !Document->Surface)
        return;
    if (!Document->Paged && !IsTableDisplay(*this)) {
        const bool Clips = S->OverflowY() != eoVisible || S->OverflowX() != eoVisible;
        const TRectF Box = BorderRect();
        if (Clips && Box.Bottom - Box.Top == 0)
            return;
    }
    const THtDrawInfo D = InContent(*this, DI);
    if (Document->Paged) {
        DrawPagedTable(*this, D, DI);
        return;
    }
    // A stacking context paints all its layers when its own level comes.
    const bool Own = OwnLevel(*this, DI);
    if (Flags.Has(efStackingContext) && !Own)
        return;
    if (Own)
        DrawTableBox(*this, DI, false);
    if (Count() > 0) {
        if (Flags.Has(efStackingContext) && !ZLayers.empty())
            for (const int Z : ZLayers)
                DrawLayer(*this, Z, D, DI);
        else
            DrawLayer(*this, D.ZIndex, D, DI);
    }
    if (Own && Flags.Has(efHasBorder)) {
        const TCaptionShift Shift(*this);
        DrawBorder(DI);
    }
    if (Flags.Has(efDesignerSelected))
        DrawDesignerSelection(DI);
    DrawInsertionMarks(*this, D);
    if (Own && OverflowData)
        OverflowData->Updatepos();
}

void TTableElement::FillBackground(const THtDrawInfo& DI)
{
    TElement::FillBackground(DI);
    if (!IsTableDisplay(*this))
        DrawRowBackgrounds(0, RowCount() - 1, InContent(*this, DI));
}

void TTableElement::DrawBorder(const THtDrawInfo& DI)
{
    // Cell borders drawn from the border attributes cover the table's own.
    if (FBorderCoveredByCells && HasBorderAttrs() && Document && ColumnCount() < 2
        && (Document->Paged || !Document->ShowPageBreaks))
        return;
    TElement::DrawBorder(DI);
}

void TTableElement::DrawRowBackgrounds(int First, int Last, const THtDrawInfo& D)
{
    First = std::max(First, 0);
    Last = std::min(Last, int(Header.size() + Body.size()) - 1);
    if (Last < First)
        return;
    DrawColumnBackgrounds(*this, First, Last, D);
    DrawRowGroupBackgrounds(*this, First, Last, D);
    // Without spacing a row paints its background once over its cells;
    // with spacing, in each cell that shows it.
    if (HCellSpacing == 0)
        for (int r = First; r <= Last; ++r)
            if (TTableRow* R = Row(r); R->Flags.Has(efHasBackground))
                R->FillBackground(Positioned(*R, D));
    const bool Paged = Document && Document->Paged;
    for (int r = First; r <= Last; ++r) {
        TTableRow& R = *Row(r);
        const THtDrawInfo RD = Positioned(R, D);
        if ((!Paged && !R.VisibleInBand(RD.CX, RD.CY)) || R.Count() == 0)
            continue;
        const THtDrawInfo CD = InContent(R, RD);
        for (TTableCell* C : RowCells(R)) {
            if (C->Display() != dsTableCell)
                continue;
            const THtDrawInfo Own = Positioned(*C, CD);
            // Without spacing the row's fill covers its cells, but not the
            // rows a spanning cell reaches into.
            if ((HCellSpacing != 0 || C->GetRowSpan() > 1) && ShowsRowBackground(*C))
                FillBackgroundUnder(R, RowAreaUnder(R, R.OuterRect, RD, *C), RD, *C, Own);
            C->FillBackground(Own);
        }
    }
}

// ---------------------------------------------------------------------------
// TTableRow and TTableCell

void TTableRow::DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI)
{
    // A row prints all of its cells on every page it shows on; one outside
    // a table is a block and goes on where the last page stopped.
    if (SelfFlow && Table)
        SelfFlow->FirstBlocktoPrint = SelfFlow->FirstBlock;
    TElement::DrawInnerElements(Flow, DI);
}

bool TTableRow::VisibleInBand(float CX, float CY) const
{
    TRectF R = BorderRect();
    if (Table && MaxRowSpan() > 1) {
        const int Rows = int(Table->Header.size() + Table->Body.size());
        const int Last = std::min(Row + MaxRowSpan() - 1, Rows - 1);
        if (Last > Row)
            R.Bottom = std::max(R.Bottom, Table->Row(Last)->BorderRect().Bottom);
    }
    return RectInView({R.Left + CX, R.Top + CY, R.Right + CX, R.Bottom + CY});
}

void TTableCell::DrawBorder(const THtDrawInfo& DI)
{
    TTableElement* T = Table();
    if (!T || !T->Collapsed() || Display() != dsTableCell || !Style()) {
        TElement::DrawBorder(DI);
        return;
    }
    const int Row = GetRow();
    const int Rows = T->RowCount();
    // The cells across the top, right, bottom and left edge.
    const std::array<TTableCell*, 4> Across{
        Row > 0 ? T->CellAt(Col(), Row - 1) : nullptr,
        Col() + ColSpan() < T->ColCount() ? T->CellAt(Col() + ColSpan(), Row) : nullptr,
        Row + GetRowSpan() < Rows ? T->CellAt(Col(), Row + GetRowSpan()) : nullptr,
        Col() > 0 ? T->CellAt(Col() - 1, Row) : nullptr,
    };
    std::array<float*, 4> Widths{&BorderTop, &BorderRight, &BorderBottom, &BorderLeft};
    std::array<float, 4> Kept{};
    for (std::size_t Side = 0; Side < 4; ++Side)
        Kept[Side] = *Widths[Side];
    const auto Restore = qScopeGuard([&] {
        for (std::size_t Side = 0; Side < 4; ++Side)
            *Widths[Side] = Kept[Side];
    });
    std::array<float, 4> Shown = Kept;
    for (std::size_t Side = 0; Side < 4; ++Side) {
        // A side without a border of its own has only the width the edge
        // took from a neighbour (a cell spanning several beside it is
        // compared with one of them): the neighbour draws its own line.
        const TCollapsedSide Mine = CollapsedSide(int(Side));
        if (Mine.Style == lsHidden || (Mine.Source == csCell && Mine.Width <= 0))
            Shown[Side] = 0;
        else if (TTableCell* Other = Across[Side]; Other && Other != this && Other->Style()
                                                   && GivesWayTo(*this, int(Side), *Other, Side == 0 || Side == 3))
            Shown[Side] = 0;
    }
    // Each element whose border won a side draws those sides in its own
    // style: the cell, its row or its row group.
    std::array<TElement*, 4> From{};
    for (std::size_t Side = 0; Side < 4; ++Side)
        From[Side] = Shown[Side] > 0 ? CollapsedSideSource(int(Side)) : nullptr;
    for (std::size_t First = 0; First < 4; ++First) {
        TElement* E = From[First];
        const auto Drawn = From.begin() + std::ptrdiff_t(First);
        if (!E || std::find(From.begin(), Drawn, E) != Drawn)
            continue;
        for (std::size_t Side = 0; Side < 4; ++Side)
            *Widths[Side] = From[Side] == E ? Shown[Side] : 0;
        if (E == this)
            TElement::DrawBorder(DI);
        else if (TElementStyle* S = E->Style())
            DrawBorderInStyle(*this, *S, DI);
    }
}

void TTableCell::FillBackground(const THtDrawInfo& DI)
{
    // The row paints what a cell shows of its background (the table's
    // background pass); the cell paints only a background of its own.
    if (!ShowsRowBackground(*this))
        TElement::FillBackground(DI);
}
