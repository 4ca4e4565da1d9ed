/*
 * Keeps a selection as two ends, each an element with a position, and answers what lies between
 * them in text mode or in cell mode. The stored ends may run backwards, which Inverted detects and
 * Invert undoes. SetStartElement and SetEndElement pass through NormalizeCells, which chooses the
 * mode and may move the ends. The membership tests build on one another, from PositionInSelection
 * through PartiallyInSelection and InSelection to InCellBlock for cells of one table. Order is
 * judged by Index, so the answers hold only while the indices follow document order. SaveSelection
 * and RestoreSelection carry the ends as numbers instead of element pointers.
 */
#include "pressbench/layout/selection.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const TTextElement* AsText(const TElement* E)
{
    return dynamic_cast<const TTextElement*>(E);
}

bool IsCellTag(const TElement* E)
{
    return E && (E->Tag() == u"td" || E->Tag() == u"th");
}

// The element itself when it is a "td" or "th", else its nearest such
// ancestor.
TElement* CellOf(TElement* E)
{
    while (E && !IsCellTag(E))
        E = E->Parent();
    return E;
}

TElement* LastDescendant(const TElement* E)
{
    return AsElement(E->Last());
}

// X lies in E's subtree (E included), by order keys.
bool Inside(const TElement* X, const TElement* E)
{
    if (!X || !E)
        return false;
    // The subtree is the closed Index range from E to its last descendant, so no climb through
    // parents is needed. With E at 5 and its last descendant at 9, an X at 7 is inside and one at
    // 10 is not.
    const TElement* L = LastDescendant(E);
    return E->Index <= X->Index && X->Index <= (L ? L->Index : E->Index);
}

// The position after the last character (text) or after the element.
int PositionAfter(const TElement* E)
{
    // A text whose last character is 3 gives 4, since a position stands before the character of
    // that number; an element that is not text has just 0 before it and 1 after it.
    return AsText(E) ? E->LastChar() + 1 : 1;
}

// The position of the first character (text) or before the element.
int PositionBefore(const TElement* E)
{
    const TTextElement* T = AsText(E);
    return T ? T->FirstChar() : 0;
}

bool IsBlankText(const THtNode* N)
{
    const auto* T = dynamic_cast<const TTextElement*>(N);
    return T && T->Content().trimmed().isEmpty();
}

const THtNode* FirstNonEmptyChild(const THtNode* P)
{
    for (int i = 0; i < P->Count(); ++i)
        if (const THtNode* C = P->GetNode(i); !IsBlankText(C))
            return C;
    return nullptr;
}

bool TagIn(const TElement* E, std::initializer_list<QStringView> Tags)
{
    return std::any_of(Tags.begin(), Tags.end(), [E](QStringView T) { return E->Tag() == T; });
}

// The first body element that is visible.
TElement* FirstVisibleAfter(const TElement* Body)
{
    for (TElement* E = NextElementInOrder(Body); E; E = NextElementInOrder(E))
        if (E->Visible())
            return E;
    return nullptr;
}

// The nearest enclosing cell (the element itself when it is one) whose
// table is Table.
const TElement* CellInTable(const TElement* E, const TElement* Table)
{
    const IHtTableQueries& Q = TableQueries();
    // The climb passes over cells of nested tables, so content of an inner table is judged by the
    // outer cell that holds it.
    for (; E; E = E->Parent())
        if (Q.IsTableCell(E) && Q.CellTable(E) == Table)
            return E;
    return nullptr;
}

// The first (last) cell of the table in document order.
const TElement* TableEdgeCell(const TElement* Table, bool Last)
{
    const TElement* Found = nullptr;
    const THtNode* End = Table->Last();
    // The walk stops after the table's last node so that it cannot run into the content behind the
    // table. Cells of nested tables are skipped because their CellTable differs.
    for (const THtNode* N = Table; N; N = N == End ? nullptr : N->NextNode()) {
        const TElement* E = AsElement(N);
        if (E && TableQueries().IsTableCell(E) && TableQueries().CellTable(E) == Table) {
            if (!Last)
                return E;
            Found = E;
        }
    }
    return Found;
}

}  // namespace

// --- emptiness and order

bool TDocSelection::Empty() const
{
    // One whole cell has the same start and end element yet is a real selection, so in this mode
    // positions are not compared.
    if (CellMode && SingleTable && StartElement == EndElement)
        return !StartElement;
    return !StartElement || !EndElement || (StartElement == EndElement && StartPos == EndPos);
}

void TDocSelection::Clear()
{
    // Emptiness must be tested before the ends are dropped; a selection that showed nothing causes
    // no repaint.
    if (!Empty() && FDocument) {
        FDocument->NeedRepaint = true;
        FDocument->fCacheReady = false;
    }
    StartElement = nullptr;
    EndElement = nullptr;
    StartPos = 0;
    EndPos = 0;
    CellMode = false;
    SingleTable = false;
}

bool TDocSelection::Inverted() const
{
    if (Empty())
        return false;
    return StartElement->Index > EndElement->Index || (StartElement == EndElement && EndPos < StartPos);
}

void TDocSelection::Invert()
{
    std::swap(StartElement, EndElement);
    std::swap(StartPos, EndPos);
}

// NormalizeCells may replace the element just stored by its enclosing cell and reset both
// positions, so the field need not equal Value afterwards.
void TDocSelection::SetStartElement(TElement* Value)
{
    StartElement = Value;
    NormalizeCells();
}

void TDocSelection::SetEndElement(TElement* Value)
{
    EndElement = Value;
    NormalizeCells();
}

// Brings the mode and the ends into agreement after an end has changed. Ends in two different
// cells always give cell mode with the cells themselves as ends, while two ends in one cell stay
// in the mode they were in.
void TDocSelection::NormalizeCells()
{
    if (!StartElement)
        CellMode = false;
    if (!StartElement || !EndElement) {
        SingleTable = false;
        return;
    }
    const IHtTableQueries& Q = TableQueries();
    TElement* S = CellOf(StartElement);
    TElement* E = CellOf(EndElement);
    if (S && E && S != E) {
        TElement* TS = Q.CellTable(S);
        TElement* TE = Q.CellTable(E);
        // Ends in nested tables lift the inner one to the outer table's cell.
        if (TS != TE && TS && TE) {
            // The lift climbs one nesting level. When the start lies in a table nested in the
            // end's cell, the lifted start is that very cell, so both ends become equal and the
            // whole outer cell is selected.
            if (Inside(TS, TE)) {
                if (TElement* Outer = CellOf(S->Parent()))
                    S = Outer;
            } else if (Inside(TE, TS)) {
                if (TElement* Outer = CellOf(E->Parent()))
                    E = Outer;
            }
        }
        CellMode = true;
        StartElement = S;
        EndElement = E;
        SingleTable = Q.CellTable(S) == Q.CellTable(E);
        // Whole cells need no character offsets; 0 and 1 stand before and after the cell, which
        // also keeps the selection from running backwards within a single cell.
        StartPos = 0;
        // This must come after SingleTable has been worked out from the lifted cells, not from the
        // ends the caller set.
        EndPos = 1;
    } else if (S && S == E && CellMode) {
        StartElement = S;
        EndElement = S;
        SingleTable = true;
        StartPos = 0;
        EndPos = 1;
    } else {
        // SingleTable is cleared first because FullSelected, called below, reads it and would
        // otherwise take the path for a block of cells.
        SingleTable = false;
        if (!S && !E)
            CellMode = false;
        // A selection entering a table from outside turns to cell mode once a neighbour of the end
        // cell is wholly covered; until then it selects text within the cell. FullSelected answers
        // false for null, so a cell without a neighbour is harmless.
        if (E && !S && (FullSelected(Q.NextCell(E)) || FullSelected(Q.PreviousCell(E))))
            CellMode = true;
    }
}

// --- membership

bool TDocSelection::InSelection(const TElement* E) const
{
    if (!E || Empty())
        return false;
    if (CellMode && SingleTable)
        return InCellBlock(E);
    const TElement* RS = RealStartElement();
    const TElement* RE = RealEndElement();
    // Outside a block of cells, membership is the Index range between the ends, corrected below
    // for ends that touch their element without taking any of it.
    bool In = RS->Index <= E->Index && E->Index <= RE->Index;
    // Position 1 stands behind a replaced element, so a selection starting there does not include
    // it.
    if (E == RS && E->IsReplacedElement() && RealStartPos() == 1)
        In = false;
    if (const TTextElement* T = AsText(E); T && E == RE && RealEndPos() < T->FirstChar())
        In = false;
    // The contents of the end cell have a higher Index than the cell and fall out of the range
    // above, though the whole cell is selected.
    if (!In && CellMode && E->Index > RE->Index && Inside(E, RE))
        In = true;
    return In;
}

bool TDocSelection::InCellBlock(const TElement* E) const
{
    const IHtTableQueries& Q = TableQueries();
    const TElement* S = RealStartElement();
    const TElement* En = RealEndElement();
    TElement* Table = Q.CellTable(S);
    const int Row0 = std::min(Q.CellRowIndex(S), Q.CellRowIndex(En));
    const int Row1 = std::max(Q.CellRowIndex(S), Q.CellRowIndex(En));
    const int Col0 = std::min(Q.CellColumn(S), Q.CellColumn(En));
    // The right edge includes the column span: a cell in column 2 with span 3 reaches column 4,
    // and the wider of the two ends counts.
    const int Col1 = std::max(Q.CellColumn(S) + Q.CellColSpan(S) - 1, Q.CellColumn(En) + Q.CellColSpan(En) - 1);
    // A col has no cell around it, so its column is the number of col siblings before it; each one
    // counts as a single column.
    if (E->Tag() == u"col" && E->Parent() == Table) {
        int Before = 0;
        for (const THtNode* N = E->PreviousSibling(); N; N = N->PreviousSibling())
            Before += N->Tag() == u"col" ? 1 : 0;
        return Before >= Col0 && Before <= Col1;
    }
    // The table itself comes before its cells in Index and so lands here. It counts as selected
    // only if the block runs from row 0, column 0 to the last row and column, spans included: an
    // end cell in row 2 with row span 2 closes a table of 4 rows.
    if (E->Index < S->Index || (E->Index > En->Index && !Inside(E, En))) {
        return E == Table && Q.CellRowIndex(S) == 0 && Q.CellColumn(S) == 0
               && Q.CellRowIndex(En) + Q.CellRowSpan(En) == Q.RowCount(Table)
               && Q.CellColumn(En) + Q.CellColSpan(En) == Q.ColumnCount(Table);
    }
    // The first cell found tells which table the row belongs to. A row of a nested table falls
    // through and is judged by the outer cell around it.
    if (Q.IsTableRow(E)) {
        const TElement* AnyCell = nullptr;
        for (int i = 0; i < E->Count() && !AnyCell; ++i)
            if (const TElement* C = E->ChildElement(i); C && Q.IsTableCell(C))
                AnyCell = C;
        if (AnyCell ? Q.CellTable(AnyCell) == Table : Inside(E, Table))
            return Q.RowIndex(E) >= Row0 && Q.RowIndex(E) <= Row1;
    }
    // Content of the table that lies in none of its cells is not part of the block.
    const TElement* Cell = CellInTable(E, Table);
    if (!Cell)
        return false;
    // A cell counts by the row and column it begins in; its own spans do not bring it into the
    // block.
    const int Row = Q.CellRowIndex(Cell);
    const int Col = Q.CellColumn(Cell);
    return Row >= Row0 && Row <= Row1 && Col >= Col0 && Col <= Col1;
}

bool TDocSelection::PartiallyInSelection(const TElement* E) const
{
    if (!E || Empty())
        return false;
    if (InSelection(E))
        return true;
    // A text holds no other elements, so if it is not in the selection it cannot contain an end
    // either.
    if (AsText(E))
        return false;
    const IHtTableQueries& Q = TableQueries();
    if (CellMode) {
        const TElement* T = E;
        // No end lies in the subtree of a col, so the last test would miss it; in cell mode it
        // counts through the table it describes.
        if (E->Tag() == u"col")
            while (T && !Q.IsTable(T))
                T = T->Parent();
        if (T && Q.IsTable(T) && (T == Q.CellTable(RealStartElement()) || T == Q.CellTable(RealEndElement())))
            return true;
    }
    return Inside(RealStartElement(), E) || Inside(RealEndElement(), E);
}

bool TDocSelection::PositionInSelection(const TElement* E, int Position) const
{
    if (!PartiallyInSelection(E))
        return false;
    // Both limits are inclusive: with an end position of 5, position 5 is in the selection and 6
    // is not.
    if (E == RealStartElement() && Position < RealStartPos())
        return false;
    return !(E == RealEndElement() && Position > RealEndPos());
}

// Tells whether all of E is covered. In text mode this compares E's first and last content with
// the ends, after moving the start outwards over wrappers that begin at the same character.
bool TDocSelection::FullSelected(const TElement* E) const
{
    if (!E || Empty())
        return false;
    const TElement* RS = RealStartElement();
    const TElement* RE = RealEndElement();
    if (E == RE && dynamic_cast<const TImageElement*>(E))
        return true;
    if (CellMode) {
        if (SingleTable)
            return InSelection(E);
        // A table that begins with the start cell is covered if the selection leaves it or ends in
        // its last cell.
        if (TableQueries().IsTable(E) && TableEdgeCell(E, false) == RS)
            return !Inside(RE, E) || TableEdgeCell(E, true) == RE;
        return (RS->Index < E->Index && E->Index < RE->Index) || (E->Index > RE->Index && Inside(E, RE));
    }
    qint64 StartIndex = RS->Index;
    const TTextElement* StartText = AsText(RS);
    const THtNode* StartParent = RS->Parent();
    if (Inside(RS, E) && StartText && StartParent && FirstNonEmptyChild(StartParent) == RS
        && RealStartPos() <= StartText->FirstChar()) {
        // A selection from the first character of a wrapped text covers
        // the wrappers too.
        const TElement* N = RS->Parent();
        // Take a p at Index 5 holding only a b at 6 whose only text is at 7, selected from its
        // first character. The climb goes from the b to the p, and StartIndex drops from 7 to 5,
        // so the p passes the Index test at the end. A wrapper with a second child stops the
        // climb.
        while (N && N != E && TagIn(N, {u"b", u"i", u"u", u"s", u"span", u"li", u"a"}) && N->Count() == 1)
            N = N->Parent();
        if (N) {
            const bool ReachedE =
                N == E && TagIn(E, {u"b", u"i", u"u", u"s", u"a", u"span", u"li", u"p", u"blockquote", u"div"});
            // The climb may stop below E at a wrapper with several children; if that is E's first
            // child that is not blank, the selection still begins where E begins. A td or tr does
            // not extend it this way.
            const bool FirstOfE = N->Parent() == E && FirstNonEmptyChild(E) == N
                                  && (CellMode || (N->Tag() != u"td" && N->Tag() != u"tr"));
            if (ReachedE || FirstOfE)
                StartIndex = E->Index;
        }
    }
    if (const TTextElement* T = AsText(E)) {
        const bool FromStart = E->Index > RS->Index || (E == RS && RealStartPos() <= T->FirstChar());
        // The end position must lie behind the last character: a text with characters 1 to 3 is
        // covered to its end from position 4 on.
        const bool ToEnd = E->Index < RE->Index || (E == RE && T->LastChar() < RealEndPos());
        return FromStart && ToEnd;
    }
    const TElement* L = LastDescendant(E);
    return E->Index >= StartIndex && (L->Index < RE->Index || (L == RE && RE->LastChar() < RealEndPos()));
}

// --- whole-document operations

void TDocSelection::SelectAll()
{
    // Without a visible element in the body, the present selection stays as it is.
    TElement* Body = FDocument ? FDocument->BodyElement : nullptr;
    TElement* First = Body ? FirstVisibleAfter(Body) : nullptr;
    if (!First)
        return;
    TElement* Last = LastDescendant(Body);
    CellMode = false;
    SingleTable = false;
    // The fields are written directly, not through the setters, so that a document beginning and
    // ending in table cells does not switch to cell mode.
    StartElement = First;
    StartPos = PositionBefore(First);
    EndElement = Last;
    EndPos = PositionAfter(Last);
}

bool TDocSelection::AllSelected() const
{
    TElement* Body = FDocument ? FDocument->BodyElement : nullptr;
    if (Empty() || !Body)
        return false;
    const TElement* RE = RealEndElement();
    // A start position of 0 or 1 is accepted, which covers the start before an element and the
    // first character of a text.
    return RealStartElement() == FirstVisibleAfter(Body) && RealStartPos() <= 1 && RE == LastDescendant(Body)
           && RealEndPos() >= RE->LastChar();
}

// Moves the ends inwards to elements that sit on lines. The ends are put in order first, because
// the start only moves forwards and the end only backwards.
void TDocSelection::ShrinktoText()
{
    if (Empty() || CellMode)
        return;
    if (Inverted())
        Invert();
    TElement* Body = FDocument ? FDocument->BodyElement : nullptr;
    // With both ends on the body the loops below would stop at once, so the end is first moved to
    // the body's last descendant.
    if (Body && StartElement == Body && EndElement == Body) {
        EndElement = LastDescendant(Body);
        EndPos = PositionAfter(EndElement);
    }
    // A start behind the last character takes nothing of that text, for example position 4 after
    // characters 1 to 3. It moves on only within the same container, so it does not jump to
    // another block.
    if (const TTextElement* T = AsText(StartElement); T && StartElement != EndElement && StartPos > T->LastChar()) {
        TElement* N = StartElement->NextLineElement();
        if (N && N->Container == StartElement->Container) {
            StartElement = N;
            StartPos = 1;
        }
    }
    while (StartElement != EndElement && !StartElement->IsLineElement()) {
        TElement* N = NextElementInOrder(StartElement);
        if (!N)
            break;
        StartElement = N;
        StartPos = 1;
    }
    while (EndElement != StartElement && !EndElement->IsLineElement()) {
        TElement* P = PreviousElementInOrder(EndElement);
        if (!P)
            break;
        EndElement = P;
        EndPos = PositionAfter(P);
    }
    // The ends were moved without the setters, so the cell rules are applied once here; ends in
    // two different cells then become a cell selection.
    NormalizeCells();
}

void TDocSelection::SaveSelection()
{
    FSavedCellMode = CellMode;
    if (Empty()) {
        // The value -1 marks an empty selection, and RestoreSelection answers it with Clear.
        FSavedStart = -1;
        FSavedEnd = -1;
        return;
    }
    if (CellMode) {
        const auto LinePosition = [](TElement* Cell) {
            TElement* N = Cell->NextLineElement();
            // The next line element of an empty cell lies behind the cell; the Inside test then
            // falls back to the cell itself, so that the saved place is not in another cell.
            return (N && Inside(N, Cell) ? N : Cell)->AbsoluteLinePosition();
        };
        FSavedStart = LinePosition(StartElement);
        FSavedEnd = LinePosition(EndElement);
        return;
    }
    FSavedStart = AbsoluteStart();
    FSavedEnd = AbsoluteEnd();
}

void TDocSelection::RestoreSelection()
{
    if (FSavedStart < 0) {
        Clear();
        return;
    }
    // SetAbsolute reads CellMode to decide about places on the border of two elements, so the mode
    // is cleared before the ends are looked up.
    CellMode = false;
    SingleTable = false;
    SetAbsoluteStart(FSavedStart);
    SetAbsoluteEnd(FSavedEnd);
    if (FSavedCellMode) {
        CellMode = true;
        // The lookup lands on elements within the cells, so each end is lifted back to its cell.
        // If either end has no cell around it, the selection goes on in text mode.
        for (TElement** End : {&StartElement, &EndElement})
            if (TElement* Cell = CellOf(*End))
                *End = Cell;
        CellMode = IsCellTag(StartElement) && IsCellTag(EndElement);
    }
}

// --- absolute positions

int TDocSelection::AbsoluteStart() const
{
    if (Empty())
        return 0;
    const TElement* E = RealStartElement();
    const TTextElement* T = AsText(E);
    // VisibleCharIndex turns the text position into an offset from the element's line position;
    // SetAbsolute goes the other way with CharIndex.
    return E->AbsoluteLinePosition() + (T ? T->VisibleCharIndex(RealStartPos()) : RealStartPos());
}

int TDocSelection::AbsoluteEnd() const
{
    if (Empty())
        return 0;
    const TElement* E = RealEndElement();
    const TTextElement* T = AsText(E);
    return E->AbsoluteLinePosition() + (T ? T->VisibleCharIndex(RealEndPos()) : RealEndPos());
}

void TDocSelection::SetAbsoluteStart(int Value)
{
    SetAbsolute(Value, false);
}

void TDocSelection::SetAbsoluteEnd(int Value)
{
    SetAbsolute(Value, true);
}

// Walks the document's elements and subtracts each one's delta until the rest falls within an
// element. With deltas 5 and 4, a start of 7 leaves 2 after the first element and lands in the
// second.
void TDocSelection::SetAbsolute(int Value, bool IsEnd)
{
    if (!FDocument)
        return;
    int A = Value;
    bool Found = false;
    TElement* Last = nullptr;
    WalkElements(FDocument, false, [&](TElement* E) {
        if (Found)
            return false;
        Last = E;
        const int D = E->AbsolutePositionDelta();
        const TTextElement* T = AsText(E);
        // In text mode a start exactly on the border stays with the earlier element.
        if (!IsEnd && (A - D < 0 || (!CellMode && A == D))) {
            StartElement = E;
            StartPos = T ? std::max(T->CharIndex(A), T->FirstChar()) : std::max(A, 0);
            Found = true;
        } else if (IsEnd && (A - D < 0 || (!CellMode && A - D <= 1))) {
            EndElement = E;
            EndPos = T ? T->CharIndex(A) : (A - D < 0 ? D - A : A - D);
            Found = true;
        } else {
            A -= D;
        }
        return !Found;
    });
    // A value beyond the document's content falls back to the last element visited.
    if (!Found && Last) {
        (IsEnd ? EndElement : StartElement) = Last;
        (IsEnd ? EndPos : StartPos) = Last->LastChar();
    }
}

// --- text

QString TDocSelection::Text() const
{
    if (Empty())
        return QString();
    QString Result;
    const TElement* RE = RealEndElement();
    for (TElement* E = RealStartElement(); E; E = NextElementInOrder(E)) {
        if (auto* T = dynamic_cast<TTextElement*>(E)) {
            // The text's selected range is brought up to date just before SelectedText is read
            // from it.
            T->GetSelectionRange();
            Result += T->SelectedText();
        }
        if (E == RE)
            break;
    }
    return Result;
}

void TDocSelection::SetText(const QString& Value)
{
    if (CellMode || Empty())
        return;
    if (Inverted())
        Invert();
    // An end before the first character of the next line element takes nothing of it, so it is
    // pulled back to the end of the start element; otherwise the test for a single text below
    // would refuse the change.
    if (EndPos == 0 && EndElement->PreviousLineElement() == StartElement) {
        EndElement = StartElement;
        EndPos = PositionAfter(StartElement);
    }
    auto* T = dynamic_cast<TTextElement*>(StartElement);
    if (!T || StartElement != EndElement)
        return;
    QString S = T->Content();
    // Positions count from 1 and the string from 0: positions 3 to 5 in "abcdef" give From 2 and
    // Count 2, replacing "cd". Clamping keeps both within the content.
    const int From = std::clamp(RealStartPos() - 1, 0, int(S.size()));
    const int Count = std::clamp(RealEndPos() - RealStartPos(), 0, int(S.size()) - From);
    S.replace(From, Count, Value);
    T->SetAndPrepareContent(S);
    if (FDocument)
        FDocument->Refresh();
}

// --- cells and structure

TElement* TDocSelection::SelectedTable() const
{
    return CellMode && SingleTable && StartElement ? TableQueries().CellTable(StartElement) : nullptr;
}

int TDocSelection::SelectedRows() const
{
    if (!SelectedTable())
        return 0;
    const IHtTableQueries& Q = TableQueries();
    // Ends in rows 1 and 3 give 3 rows.
    return Q.CellRowIndex(RealEndElement()) - Q.CellRowIndex(RealStartElement()) + 1;
}

int TDocSelection::SelectedCols() const
{
    if (!SelectedTable())
        return 0;
    if (StartElement == EndElement)
        return 1;
    const IHtTableQueries& Q = TableQueries();
    const TElement* RE = RealEndElement();
    // The end cell's span counts: from column 1 to an end cell in column 2 with span 2 gives 3
    // columns.
    return Q.CellColumn(RE) + Q.CellColSpan(RE) - Q.CellColumn(RealStartElement());
}

TElement* TDocSelection::FirstCell() const
{
    if (Empty())
        return nullptr;
    const TElement* RE = RealEndElement();
    // The search only goes forwards from the start, so a cell that merely encloses the start
    // element is not found.
    for (TElement* E = RealStartElement(); E; E = NextElementInOrder(E)) {
        if (TableQueries().IsTableCell(E))
            return E;
        if (E == RE)
            break;
    }
    return nullptr;
}

TElement* TDocSelection::LastCell() const
{
    TElement* Cell = FirstCell();
    const TElement* RE = RealEndElement();
    // Continues from cell to cell while the next one does not begin behind the end; without a
    // first cell the result is null.
    for (TElement* N = Cell ? TableQueries().NextCell(Cell) : nullptr; N && N->Index <= RE->Index;
         N = TableQueries().NextCell(N))
        Cell = N;
    return Cell;
}

TElement* TDocSelection::TopCell() const
{
    TElement* S = StartElement ? CellOf(StartElement) : nullptr;
    // Both ends must have the same nearest cell; an end in a table nested within the other's cell
    // gives null.
    return S && EndElement && CellOf(EndElement) == S ? S : nullptr;
}

bool TDocSelection::IsTopSelectedCell(const TElement* E) const
{
    const IHtTableQueries& Q = TableQueries();
    if (!CellMode || !E || !Q.IsTableCell(E) || !StartElement || !EndElement)
        return false;
    const TElement* T = Q.CellTable(E);
    const TElement* TS = Q.CellTable(StartElement);
    const TElement* TE = Q.CellTable(EndElement);
    // A cell of a table nested in one of the ends' tables is not a top cell, since the outer cell
    // already stands for it.
    return T == TS || T == TE || (!Inside(E, TS) && !Inside(E, TE));
}

TElement* TDocSelection::LastSelected() const
{
    if (Empty())
        return nullptr;
    TElement* RE = RealEndElement();
    // An end at or before the first character takes nothing of that text, so the last selected
    // element is the one before it on a line.
    if (const TTextElement* T = AsText(RE); T && RealEndPos() <= T->FirstChar())
        return RE->PreviousLineElement();
    return RE;
}

// Finds the nearest element holding both ends. It needs a start element and throws without one; a
// missing end counts as equal to the start.
TElement* TDocSelection::TopElement() const
{
    if (!StartElement)
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    TElement* RS = RealStartElement();
    const TElement* RE = RealEndElement() ? RealEndElement() : RS;
    TElement* E = AsText(RS) ? RS->Parent() : RS;
    while (E && !Inside(RE, E))
        E = E->Parent();
    // An inline element with a single child gives way to its parent: when the text of a b that
    // fills a p is selected, the result is the p.
    while (E && E->Parent() && E->Parent()->Parent() && E->Count() == 1
           && (E->Display() == dsInline || E->Display() == dsInlineBlock))
        E = E->Parent();
    while (E && (E->Display() == dsTableRow || E->Display() == dsTableRowGroup))
        E = E->Parent();
    return E ? E : FDocument;
}

// --- counting

int TDocSelection::SelectedFontCount() const
{
    if (Empty())
        return 0;
    QSet<QString> Names;
    const TElement* RE = RealEndElement();
    for (TElement* E = RealStartElement(); E; E = NextElementInOrder(E)) {
        if (const TTextElement* T = AsText(E); T && T->Font)
            Names.insert(T->Font->Family().toUpper());
        if (E == RE)
            break;
    }
    return int(Names.size());
}

int TDocSelection::VisibleLength() const
{
    if (Empty())
        return 0;
    const TElement* RS = RealStartElement();
    const TElement* RE = RealEndElement();
    const TTextElement* TS = AsText(RS);
    const TTextElement* TE = AsText(RE);
    const THtLineBlock* B = TS ? TS->CharBlock(RealStartPos()) : RS->FirstRun();
    const THtLineBlock* EndBlock = TE ? TE->CharBlock(RealEndPos()) : RE->FirstRun();
    if (!B)
        return 0;
    // Both ends in one block: the characters between them.
    if (TS && B == EndBlock)
        return std::max(0, RealEndPos() - RealStartPos());
    // The start block counts from the start position to its end: with last character 10 and start
    // 8 that is 3.
    int Count = RS->IsReplacedElement() ? 1 : (TS ? std::max(0, B->LastChar() - RealStartPos() + 1) : 0);
    int Steps = 0;
    for (const THtLineBlock* N = B->Next(); N && Steps < LineBlockWalkLimit; N = N->Next(), ++Steps) {
        if (N == EndBlock) {
            if (RE->IsReplacedElement())
                Count += 1;
            else if (TE)
                Count += std::max(0, RealEndPos() - N->Start);
            break;
        }
        if (!N->Flags.Has(trfHidden))
            Count += N->VisibleLength();
    }
    return Count;
}

// --- touch handles

bool TDocSelection::AtPoint(float X, float Y, bool& Left) const
{
    if (Empty())
        return false;
    const float Scale = FDocument && FDocument->Scene.Scale > 0 ? FDocument->Scene.Scale : 1.0f;
    // The reach shrinks as the scale grows: 30 at scale 1, 15 at scale 4. A scale of zero or less
    // counts as 1.
    const float T = std::round(30.0f / std::sqrt(Scale));
    const float LX = std::round(LeftPoint.X);
    const float RX = std::round(RightPoint.X);
    // Between two handles at the same height the horizontally nearer one wins, and a tie goes to
    // the right one.
    if (X >= std::min(LX, RX) && X <= std::max(LX, RX) && LeftPoint.Y == RightPoint.Y) {
        if (std::abs(Y - LeftPoint.Y) > T)
            return false;
        Left = std::abs(X - LeftPoint.X) < std::abs(X - RightPoint.X);
        return true;
    }
    const auto Near = [&](const TPointF& P) { return std::abs(X - P.X) <= T && std::abs(Y - P.Y) <= T; };
    // The right handle is tested first, so it wins where the reach of both overlaps. Left is
    // written only when the result is true.
    if (Near(RightPoint)) {
        Left = false;
        return true;
    }
    if (Near(LeftPoint)) {
        Left = true;
        return true;
    }
    return false;
}
