// Tables under the pointer: the designer's insertion marks, row resizing
// and hit testing, column resizing, and header cells dragged onto other
// header cells or onto the grouping box.

#include "pressbench/elements/tables/table_editing.h"
#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/mouse_walk.h"

#include <cmath>

namespace {

bool Within(float V, float Low, float High)
{
    return V >= Low && V <= High;
}

// The table's CSS width and "width" attribute give way to its columns.
void DropTableWidth(TTableElement& T)
{
    T.ClearCSS(QStringLiteral("width"), true);
    RemoveAttr(T, u"width");
}

// Clears the tracking flags for both directions. The document's SizingElement is dropped only
// while it still names E, so the sizing of another element is left alone.
void EndTracking(TElement& E)
{
    E.Flags.Exclude(efHSizeTracking);
    E.Flags.Exclude(efVSizeTracking);
    if (E.GetDocument() && E.GetDocument()->SizingElement == &E)
        E.GetDocument()->SizingElement = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Designer insertion marks

bool TTableElement::MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State)
{
    // The base walk alone decides the return value; the marks below change the table's own fields
    // and the document, not the result.
    const bool Result = TElement::MouseMove(X, Y, DI, Outside, State);
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    if (!S || !Doc)
        return Result;
    THtDrawInfo D = DI;
    ContainingBlockRect(D);
    const float PX = float(X);
    const float PY = float(Y);
    // LX and LY are measured from the table's own box and serve the overflow test: a pointer
    // beyond the edge of a clipping table, or one with the left or right button down, leaves the
    // marks as they were.
    const float LX = PX - D.CX - OuterRect.Left;
    const float LY = PY - D.CY - OuterRect.Top;
    const bool OutX = S->OverflowX() != eoVisible && !Within(LX, 0, CalcWidth());
    const bool OutY = S->OverflowY() != eoVisible && !Within(LY, 0, CalcHeight());
    if (OutX || OutY || !Doc->DesignerGrid || (State & (ssLeft | ssRight)))
        return Result;
    // The old marks are kept for comparison, so a repaint is asked for when a mark moves and not
    // on each pointer step.
    const int OldRow = AddRowMark;
    const int OldCol = AddColMark;
    AddRowMark = -1;
    AddColMark = -1;
    LocalToDocument(D.CX, D.CY);
    // A row mark is the number of rows above it: 0 at the table's top edge, i + 1 near the bottom
    // of row i. With D.CX at 100 the strip runs from X = 80 to 108, and a pointer within 10 px of
    // the bottom of row 2 gives mark 3.
    if (Doc->HostOptions.Has(hoAddRowMarks) && Within(PX, D.CX - 20, D.CX + 8)) {
        if (Within(PY, D.CY - 2, D.CY + 10)) {
            AddRowMark = 0;
        } else {
            const int Rows = int(Header.size() + Body.size());
            for (int i = 0; i < Rows && AddRowMark < 0; ++i) {
                const TTableRow* R = Row(i);
                THtDrawInfo RD = D;
                R->ContainingBlockRect(RD);
                if (std::fabs(R->OuterRect.Bottom + RD.CY - PY) <= 10)
                    AddRowMark = i + 1;
            }
        }
    }
    // Column marks are looked for only when no row mark was found, so the two are not set
    // together. The loop runs up to and including ColCount(), which gives a mark behind the last
    // column.
    if (AddRowMark < 0 && Doc->HostOptions.Has(hoAddColMarks) && Columns && Within(PY, D.CY - 10, D.CY))
        for (int i = 0; i <= ColCount() && AddColMark < 0; ++i)
            if (std::fabs(Columns->ColLeft(i, 1) + D.CX - PX) <= 8)
                AddColMark = i;
    if (AddRowMark != OldRow || AddColMark != OldCol)
        Doc->NeedRepaint = true;
    if (AddRowMark >= 0 || AddColMark >= 0) {
        Doc->ActiveTable = this;
        Doc->Event.Target = this;
    }
    return Result;
}

// ---------------------------------------------------------------------------
// Rows

bool TTableRow::CanResizeAt(float DY, float DX, float Y, float X) const
{
    // Answers False in one case: the pointer is on the row's bottom edge and over a cell that
    // spans several rows, whose bottom is not this row's edge. A point away from the edge answers
    // True, so callers that care about the edge test it themselves.
    const TRectF Box = BorderRect();
    if (!(std::fabs(DY + OuterRect.Bottom - Y) < 5 && Within(X, DX + Box.Left, DX + Box.Right)))
        return true;
    // The cells lie in the row's content coordinates.
    const float CellX = DX + OuterRect.Left + LeftDelta();
    for (int i = 0; i < Count(); ++i)
        if (auto* C = dynamic_cast<const TTableCell*>(GetNode(i)); C && C->Display() != dsNone) {
            const TRectF R = C->BorderRect();
            if (Within(X, CellX + R.Left, CellX + R.Right))
                return C->GetRowSpan() < 2;
        }
    return true;
}

bool TTableRow::MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State)
{
    const bool Result = TElement::MouseMove(X, Y, DI, Outside, State);
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    if (!S || !Doc || !Doc->EnableResize)
        return Result;
    const TElementResize Resize = S->Resize();
    if (Resize != erBoth && Resize != erVertical)
        return Result;
    THtDrawInfo D = DI;
    ContainingBlockRect(D);
    // Runs after the base walk, so that the default cursor set here stands where the row's edge
    // cannot be dragged.
    if (std::fabs(D.CY + OuterRect.Bottom - float(Y)) < 5 && !CanResizeAt(D.CY, D.CX, float(Y), float(X)))
        Doc->Cursor = crDefault;
    return Result;
}

// The same test as in MouseMove, here with the row's real position, so that a drag cannot start
// where the plain cursor is shown.
void TTableRow::BeginSizing(bool Horizontal, bool Vertical, float Y, float X)
{
    if (CanResizeAt(GetRealTop(), GetRealLeft(), Y, X))
        TElement::BeginSizing(Horizontal, Vertical, Y, X);
}

// A row that is being sized claims the pointer wherever it is. Otherwise the row is hit through
// its children, not by itself: with SelfOnly the answer is False.
bool TTableRow::ContainsPoint(bool SelfOnly, bool Outside, float RealTop, float RealLeft, float Y, float X)
{
    if (Flags.Has(efHSizeTracking) || Flags.Has(efVSizeTracking))
        return true;
    if (Display() == dsNone)
        return false;
    TRectF R = OuterRect;
    // A spanning cell reaches below its row, so the tested box is extended to the last spanned
    // row. Row 2 with a largest span of 3 reaches to row 4, or to the table's last row if that
    // comes first.
    if (Table && MaxRowSpan() > 1) {
        const int Rows = int(Table->Header.size() + Table->Body.size());
        const int Last = std::min(Row + MaxRowSpan() - 1, Rows - 1);
        if (Last > Row)
            R.Bottom = std::max(R.Bottom, Table->Row(Last)->OuterRect.Bottom);
    }
    if (!Within(X - RealLeft, R.Left, R.Right) || !Within(Y - RealTop, R.Top, R.Bottom) || SelfOnly)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (TElement* C = ChildElement(i); C && !C->Flags.Has(efText) && C->HitTest(false, Outside, Y, X))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Column resizing

void TTableCell::SetUserWidth(qint32 Value)
{
    // The cell's own table is set first and whatever happens next; tables with the same id follow
    // only for a cell of one column.
    SetColumnUserWidth(Value);
    TTableElement* T = Table();
    const QString Id = T ? T->GetAttribute(u"id") : QString();
    if (Id.isEmpty() || ColSpan() != 1 || !Document)
        return;
    // Tables sharing the id keep their columns aligned.
    const int Col = this->Col() + ColSpan() - 1;
    // The tables are collected before a width is set, so the walk through the tree is over by the
    // time columns change.
    std::vector<TTableElement*> Twins;
    for (THtNode* N = Document->FindNodebyAttr(u"table", u"id", Id); N; N = N->NextNode())
        if (auto* Other = dynamic_cast<TTableElement*>(N); Other && Other != T && Other->GetAttribute(u"id") == Id)
            Twins.push_back(Other);
    for (TTableElement* Other : Twins) {
        TTableCell* Cell = Other->Header.empty() ? Other->BodyCell(Col) : Other->HeaderCell(Col);
        if (Cell)
            Cell->SetColumnUserWidth(Value);
    }
}

// Value is the cell's inner width. It ends up in the last column the cell covers; the columns
// before it keep their widths.
void TTableCell::SetColumnUserWidth(qint32 Value)
{
    TTableElement* T = Table();
    if (!T)
        return;
    // The column list must match the grid before it is indexed by Col(), so it is rebuilt when it
    // is absent or its count differs.
    if (!T->Columns || T->Columns->Count() != T->ColCount())
        T->PrepareColumns();
    TTableColumns& Cs = *T->Columns;
    if (Col() >= T->ColDescCount || Col() >= int(T->ColDesc.size()) || !T->ColDesc[std::size_t(Col())])
        Cs.PrepareColTags();
    const int Last = Col() + ColSpan() - 1;
    if (Last >= Cs.Count() - 1) {
        // The last column: every column keeps its width in pixels.
        for (TTableColumn& C : Cs.Cols) {
            C.DefaultUnit = muPX;
            C.SetPixels(float(C.Width.GetZoomedValue()));
            Cs.UpdateColTags();
        }
        DropTableWidth(*T);
    }
    // What the earlier spanned columns take is subtracted. With an inner delta of 10, a Value of
    // 200 and a first column of 80 px, the second column gets 10 + 200 - 80 = 130.
    float Others = 0;
    for (int c = Col(); c < Last && c < Cs.Count(); ++c)
        Others += Cs.Cols[std::size_t(c)].Pixels();
    Cs.SetColumnWidth(Last, InnerDeltaX() + float(Value) - Others);
}

void TTableElement::ApplyUserSize()
{
    // Read before the base operation ends the sizing.
    const qint32 UserWidth = GetUserWidth();
    TElement::ApplyUserSize();
    if (!Columns || Columns->Count() != ColCount())
        PrepareColumns();
    if (!Columns || Columns->Count() == 0)
        return;
    Columns->PrepareColTags();
    // The flags, not the counters: the column tags made every column fixed.
    if (Columns->FlagCount({cfAuto, cfPercent}) == 0) {
        // With no automatic or percentage column to take up the difference, the last column does.
        // A user width of 500 with columns of 460 in total and a last column of 100 gives it 500 -
        // 460 + 100 = 140; it does not go below its minimum width.
        TTableColumn& Last = Columns->Cols.back();
        const float W = float(UserWidth) - Columns->TotalPixels() + Last.Pixels();
        Columns->SetColumnWidth(Columns->Count() - 1, std::max(W, Last.MinWidth));
    }
    // The dragged width now lives in the columns, so the table's own declaration is removed.
    ClearCSS(QStringLiteral("width"), true);
    ClearCSS(QStringLiteral("resize"), true);
}

void TTableCell::ApplyUserSize()
{
    // The width went to the columns already; the cell keeps no size of its own.
    if (TTableElement* T = Table(); T && Col() + ColSpan() >= T->ColCount())
        DropTableWidth(*T);
    // The base method is not called here, so the tracking has to be ended explicitly.
    EndTracking(*this);
    NotifyParent(this, 1, 0);
}

// ---------------------------------------------------------------------------
// Header cells dropped

void TTableCell::EndDrag(int X, int Y)
{
    // A header cell has two drop targets, tried in this order: another header cell of the same
    // container moves the column, and the grouping box groups the table by it.
    TElement::EndDrag(X, Y);
    TTableElement* T = Table();
    if (Tag() != u"th" || !T || !Document)
        return;
    THtLineBlock* Block = nullptr;
    ::GetLineBlockAt(*Document, QStringLiteral("th"), QString(), Block, float(Y), float(X));
    auto* Target = dynamic_cast<TTableCell*>(Block ? Block->E : nullptr);
    if (Target && Target != this && Target->Container == Container) {
        T->MoveColumn(Col(), Target->Col());
        return;
    }
    Block = nullptr;
    const QString BoxClass = QStringLiteral("table-group-box");
    ::GetLineBlockAt(*Document, QStringLiteral("div"), BoxClass, Block, float(Y), float(X));
    TElement* Box = Block ? Block->E : nullptr;
    // The box is accepted while it has at most one child; with more the drop does nothing.
    if (!Box || !Box->HasClass(BoxClass) || Box->Count() > 1)
        return;
    // The tag names the column the table is grouped by.
    TElement* GroupTag = Box->AppendChild(NewTableElement(*Box, QStringLiteral("div")));
    const QString Attrs = Attributes() ? Attributes()->AsString() : QString();
    // Both markers are filled by one arg() call, which replaces them in a single pass. With two
    // chained calls, a "%2" inside the attributes would be taken for the second marker.
    GroupTag->SetOuterHTML(QStringLiteral("<div %1>%2</div>").arg(Attrs, GetInnerHTML()));
    if (TElement* Link = AsElement(GroupTag->NodebyName(u"a")))
        RemoveAttr(*Link, u"onclick");
    // The cell keeps its id; the copy must not take it over.
    RemoveAttr(*GroupTag, u"id");
    GroupTag->SetStyleClass(QStringLiteral("group-tag"));
    // Grouping comes after the tag has been built, since the tag copies the cell's attributes and
    // content as they are before the table changes.
    T->Group(Col());
    MarkDocumentStale(*T, true, true, false);
}
