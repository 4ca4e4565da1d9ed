/*
 * Builds the row and column model of a table from its child elements and renews it as content and
 * styles change. Prepare wraps loose content in rows, sorts the children into header, body and
 * column lists, and ends with AssignCellColumns, which numbers the rows and gives the cells their
 * columns. Lookups by row and column rest on those lists and numbers, so they are meaningful only
 * after Prepare. Header rows count first, then body rows, with the first footer's rows at the end
 * of the body list. A row whose display changes while styles are computed flags its table, and the
 * table's CalcStyle then prepares again.
 */
#include "pressbench/elements/tables/table_model.h"

#include "pressbench/css/css_font_faces.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/measure.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

TTableRow* AsRow(THtNode* N)
{
    return AsTablePart<TTableRow>(N);
}

TTableCell* AsCell(THtNode* N)
{
    return AsTablePart<TTableCell>(N);
}

// A null element counts as not hidden, so callers can pass THead or TFoot unchecked.
bool Hidden(const TElement* E)
{
    return E && E->Display() == dsNone;
}

// The strict integer of an attribute, Default when it is none.
int AttrIntDef(const TElement* E, QStringView Name, int Default)
{
    return E->HasAttribute(Name) ? HtStrToIntDef(E->GetAttribute(Name), Default) : Default;
}

bool TagAmong(const TElement* E, std::initializer_list<QStringView> Tags)
{
    return std::find(Tags.begin(), Tags.end(), QStringView(E->Tag())) != Tags.end();
}

// Children the table lays out as rows, groups, columns or caption, and
// those that show nothing of their own.
bool TablePartOrHidden(const TElement* E)
{
    // A tag that starts with an exclamation mark is markup such as a comment or doctype, so it is
    // not wrapped as content.
    return E->ClassType() == TTableRow::StaticClass() || E->Tag().startsWith(u'!')
           || TagAmong(E, {u"tr", u"thead", u"tbody", u"tfoot", u"col", u"colgroup", u"caption", u"script", u"style",
                           u"template", u"noscript"});
}

// Looks at direct children only; a row nested deeper does not count.
bool HoldsRows(const TElement* E)
{
    for (int i = 0; i < E->Count(); ++i)
        if (AsRow(E->GetNode(i)))
            return true;
    return false;
}

// Text or an element of the table's own content that no row holds: CSS shows
// it in an anonymous row and cell. An element around rows (a form) stays.
bool LooseContent(TElement* E)
{
    if (E->Flags.Has(efText))
        return !IsBlankStr(E->Content());
    if (TablePartOrHidden(E) || HoldsRows(E))
        return false;
    // These elements show something even without text, so they count as loose when empty. Another
    // element, such as a span, needs text that is not blank.
    return TagAmong(E, {u"img", u"input", u"select", u"textarea", u"button", u"svg", u"canvas", u"iframe", u"object",
                        u"video"})
           || !IsBlankStr(E->TextContent());
}

}  // namespace

// Reads the integer at the start of S and ignores what follows it: "12px" gives 12, "-3" gives -3,
// and both "$1F" and "0x1F" give 31. Control characters and blanks before the sign are skipped.
int LeadingAttrInt(QStringView S, int Default)
{
    qsizetype i = 0;
    while (i < S.size() && S[i].unicode() <= 0x20)
        ++i;
    bool Negative = false;
    if (i < S.size() && (S[i] == u'-' || S[i] == u'+'))
        Negative = S[i++] == u'-';
    int Base = 10;
    if (i < S.size() && S[i] == u'$') {
        Base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == u'0' && (S[i + 1] == u'x' || S[i + 1] == u'X')) {
        Base = 16;
        i += 2;
    }
    qint64 Value = 0;
    bool Digit = false;
    for (; i < S.size(); ++i) {
        // Decimal digits are limited to ASCII because isDigit also accepts the digits of other
        // scripts.
        const int D =
            Base == 16 ? HexDigitValue(S[i]) : (S[i].isDigit() && S[i].unicode() < 128 ? S[i].digitValue() : -1);
        if (D < 0)
            break;
        Digit = true;
        // Saturates instead of overflowing.
        Value = std::min<qint64>(Value * Base + D, std::numeric_limits<int>::max());
    }
    // A sign or a hex prefix alone is no number, so "0x" gives Default and not 0.
    if (!Digit)
        return Default;
    // Value is at most the largest int, so its negation fits an int too.
    return int(Negative ? -Value : Value);
}

// ---------------------------------------------------------------------------
// TTableElement

TTableElement::TTableElement()
{
    if (TElementStyle* S = Style())
        S->FDisplay = dsTable;
}

// The limit itself is refused: the largest count a table can have is MaxTableColumns - 1. A
// negative value becomes 0.
void TTableElement::SetColCount(int Value)
{
    if (Value >= MaxTableColumns)
        throw Exception(QStringLiteral("Too many table columns"));
    FColCount = quint16(std::max(Value, 0));
}

void TTableElement::ClearRows()
{
    FIgnoreMarkLast = UnknownRowMark;
    Header.clear();
    Body.clear();
    TBodies.clear();
    THead = nullptr;
    TFoot = nullptr;
    TableFlags = {};
    FRowCount = 0;
    ColDescCount = 0;
    ColDesc.clear();
}

// The index given here follows the order of adding. If a tbody stands before the thead it differs
// from the final order, which AssignCellColumns sets with the header rows first.
void TTableElement::AddRow(TTableRow* R, std::vector<TTableRow*>& List)
{
    R->Table = this;
    R->Row = FRowCount++;
    List.push_back(R);
}

void TTableElement::AddGroupRows(TElement* Group, std::vector<TTableRow*>& List)
{
    // Only row elements carry Row and Table: other children that display as
    // rows are left out.
    for (int i = 0; i < Group->Count(); ++i)
        if (TTableRow* R = AsRow(Group->GetNode(i)); R && R->Display() == dsTableRow)
            AddRow(R, List);
}

// Notes Col once for each column it describes. With two columns noted and span="3", entries 2, 3
// and 4 point to Col and the count becomes 5. A span of zero or less describes no column.
void TTableElement::AddColDesc(TElement* Col)
{
    const int Span = AttrIntDef(Col, u"span", 1);
    if (Span < 1)
        return;
    // Checked before growing: a hostile span must not size the array.
    if (qint64(ColDescCount) + Span >= MaxTableColumns)
        throw Exception(QStringLiteral("Too many table columns"));
    if (int(ColDesc.size()) < ColDescCount + Span)
        ColDesc.resize(ColDescCount + Span);
    std::fill(ColDesc.begin() + ColDescCount, ColDesc.begin() + ColDescCount + Span, Col);
    ColDescCount += Span;
}

// Fallback for a caption that the table's own lookup did not find: the header group is tried
// first, then the first body.
void TTableElement::FindCaption()
{
    for (TElement* Group : {THead, TBodies.empty() ? nullptr : TBodies.front()})
        if (!Caption && Group)
            Caption = AsElement(Group->NodebyName(u"caption"));
}

std::unique_ptr<TElement> TTableElement::CreatePart(const QString& PartTag)
{
    if (Document)
        return Document->CreateElement(PartTag);
    std::unique_ptr<THtNode> N = GetElementClass(PartTag)->Create();
    // When the class made for the tag is no element, N keeps that node and frees it, and a plain
    // TElement takes its place. The caller owns the result.
    std::unique_ptr<TElement> E(AsElement(N.get()) ? AsElement(N.release()) : new TElement());
    E->SetTag(PartTag);
    return E;
}

void TTableElement::StyleNewPart(TElement* Part)
{
    if (Document && Document->Styles)
        Part->CalcStyle(Document->Styles.get());
    // The new part now stands between the table and its content, so it takes over the table's
    // marks for floats and out-of-flow elements.
    for (const TElementFlag F : {efHasOutOfFlowElements, efHasFloatElements})
        if (Flags.Has(F))
            Part->Flags.Include(F);
}

// Puts each run of loose children into one new row with one cell. For the children text, blank
// text, img, tr, the first three go into the new row and the old tr follows it. Blank text after
// the last loose child stays in the table.
void TTableElement::WrapLooseContent()
{
    for (int i = 0; i < Count(); ++i) {
        TElement* First = ChildElement(i);
        if (!First || !LooseContent(First))
            continue;
        // The run goes on over blank text up to the last loose child.
        int Last = i;
        for (int k = i + 1; k < Count(); ++k) {
            TElement* E = ChildElement(k);
            if (E && LooseContent(E))
                Last = k;
            else if (!E || !E->Flags.Has(efText))
                break;
        }
        // The run is collected before the tree changes, because inserting the row at i shifts the
        // indexes of the children after it.
        std::vector<TElement*> Run;
        for (int k = i; k <= Last; ++k)
            Run.push_back(ChildElement(k));
        TElement* R = InsertBefore(First, CreatePart(QStringLiteral("tr")).release());
        TElement* Cell = R->AppendChild(CreatePart(QStringLiteral("td")).release());
        for (TElement* E : Run)
            Cell->AppendChild(E);
        StyleNewPart(R);
    }
}

// Moves the rows that stand directly in the table into a new tbody. Body keeps pointing to the
// same rows, so their order and indexes hold. Afterwards TBodies is not empty, which CalcStyle
// takes as the sign that Prepare has run.
void TTableElement::CreateImplicitBody()
{
    TElement* Group = AppendChild(CreatePart(QStringLiteral("tbody")).release());
    TBodies.push_back(Group);
    StyleNewPart(Group);
    Group->AppendChildren(std::vector<TElement*>(Body.begin(), Body.end()));
}

// Rebuilds the whole model from the children, so it can be run again after any change. Wrapping
// comes before the scan, so that the new rows are collected like the others.
void TTableElement::Prepare()
{
    ClearRows();
    WrapLooseContent();
    Caption = AsElement(NodebyName(u"caption"));
    for (int i = 0; i < Count(); ++i) {
        TElement* E = ChildElement(i);
        if (!E || E->Flags.Has(efText))
            continue;
        const QString& T = E->Tag();
        if (E->ClassType() == TTableRow::StaticClass()) {
            AddRow(static_cast<TTableRow*>(E), Body);
        } else if (T == u"thead") {
            THead = E;
            AddGroupRows(E, Header);
        } else if (T == u"tbody") {
            TBodies.push_back(E);
            AddGroupRows(E, Body);
        } else if (T == u"tfoot" && !TFoot) {
            TFoot = E;  // its rows go below every body, wherever it stands
        } else if (T == u"tfoot") {
            TBodies.push_back(E);  // a later footer is one more body
            AddGroupRows(E, Body);
        } else if (T == u"col") {
            AddColDesc(E);
        } else if (T == u"colgroup") {
            for (int k = 0; k < E->Count(); ++k)
                if (TElement* C = E->ChildElement(k); C && C->Tag() == u"col")
                    AddColDesc(C);
        }
    }
    FindCaption();
    // Has to come before the footer rows are added: at this point Body holds only rows that stand
    // directly in the table, and later it would also pull the footer's rows out of the tfoot.
    if (TBodies.empty())
        CreateImplicitBody();
    if (TFoot) {
        // Marks the footer rows within Body, both ends included. With five body rows and two
        // footer rows the range is 5 to 6; a footer without rows gives an end one below the start.
        TFootFrom = int(Body.size());
        AddGroupRows(TFoot, Body);
        TFootTo = int(Body.size()) - 1;
    }
    // A table with header rows alone treats them as body rows, so Header is empty from here on.
    if (Body.empty() && !Header.empty())
        std::swap(Header, Body);
    AssignCellColumns();
}

// Walks the rows from top to bottom and places each visible cell in the next column not covered
// from above. Say row 0 holds A with rowspan 2 and B, and row 1 holds C. A gets column 0 and
// leaves SpanLeft[0] at 1, and B gets column 1. In row 1 column 0 is passed and counted down to 0,
// so C gets column 1.
void TTableElement::AssignCellColumns()
{
    // Rows still covered below, per column.
    std::vector<quint16> SpanLeft;
    const auto Covered = [&SpanLeft](int c) { return c < int(SpanLeft.size()) ? SpanLeft[c] : quint16(0); };
    // The next column that no span from above covers, uncovering one row of
    // each covered column passed.
    const auto Advance = [&](int c) {
        for (++c; c < ColCount() && Covered(c) != 0; ++c)
            --SpanLeft[c];
        return c;
    };
    SetColCount(0);
    const int Rows = int(Header.size() + Body.size());
    for (int r = 0; r < Rows; ++r) {
        TTableRow* R = Row(r);
        // Must be set before the cells are read, since GetRowSpan uses the row's index to cut a
        // span at the table's end.
        R->Row = r;
        int c = -1;
        for (int i = 0; i < R->Count(); ++i) {
            TTableCell* Cell = AsCell(R->GetNode(i));
            if (!Cell || Hidden(Cell))
                continue;
            c = Advance(c);
            if (c == ColCount())
                SetColCount(c + 1);
            Cell->SetCol(c);
            // A cell past the column limit raises before its span is noted.
            if (c + 1 >= ColCount())
                SetColCount(c + 1);
            const int Span = Cell->ColSpan();
            const int RowSpan = Cell->GetRowSpan();
            // Keeps SpanLeft within the column limit however wide the colspan is.
            const int Last = std::min(c + Span - 1, MaxTableColumns - 1);
            if (int(SpanLeft.size()) <= Last)
                SpanLeft.resize(Last + 1);
            // The cell's own row is not counted, so rowspan 1 stores 0, which means not covered.
            std::fill(SpanLeft.begin() + c, SpanLeft.begin() + Last + 1, quint16(std::min(RowSpan - 1, 0xFFFF)));
            c += Span - 1;
            // A colspan at the end of a row adds columns only where col elements describe them. A
            // lone cell with colspan 3 gives one column, or three when three are described. A
            // further cell after it would get column 3 and raise the count to 4.
            if (c >= ColCount() && c < int(ColDesc.size()))
                SetColCount(c + 1);
            if (Span > 1)
                TableFlags.Include(tfHasColspans);
            if (RowSpan > 1)
                TableFlags.Include(tfHasRowspans);
        }
        if (ColCount() < int(ColDesc.size()))
            SetColCount(int(ColDesc.size()));
        // Spans that cover the columns right after the last cell must be counted down for this row
        // too, or they would reach one row too far.
        if (c < ColCount() - 1)
            Advance(c);
    }
}

// One index runs through both lists: with one header row, index 3 is Body[2]. An index outside
// both raises through at().
TTableRow* TTableElement::Row(int Index) const
{
    const int Headers = int(Header.size());
    return Index < Headers ? Header.at(Index) : Body.at(Index - Headers);
}

// Finds only cells that start in this row. Where a rowspan from above covers the place the result
// is null; CellAt also finds those cells.
TTableCell* TTableElement::GetCells(int ACol, int ARow) const
{
    if (ARow >= RowCount())
        throw ERangeError(QStringLiteral("Table row index out of range"));
    return Row(ARow)->Cells(ACol);
}

// Goes up to the nearest row with a cell in this column, and that cell alone decides. A cell in
// row 2 with rowspan 3 is found for rows 2 to 4, as 2 + 3 > 4; for row 5 the result is null.
TTableCell* TTableElement::CellAt(int ACol, int ARowIndex) const
{
    for (int r = std::min(ARowIndex, int(Header.size() + Body.size()) - 1); r >= 0; --r)
        if (TTableCell* Cell = Row(r)->Cells(ACol))
            return r + Cell->GetRowSpan() > ARowIndex ? Cell : nullptr;
    return nullptr;
}

// A single header row also matches a cell whose colspan covers the column. With several rows, the
// search goes from the lowest row up and takes only a cell that starts in the column.
TTableCell* TTableElement::HeaderCell(int ACol) const
{
    if (Header.empty())
        return nullptr;
    if (Header.size() == 1)
        return Header.front()->Cells(ACol);
    for (auto R = Header.rbegin(); R != Header.rend(); ++R)
        for (int i = 0; i < (*R)->Count(); ++i)
            if (TTableCell* Cell = AsCell((*R)->GetNode(i));
                Cell && Cell->Display() == dsTableCell && Cell->Col() == ACol)
                return Cell;
    return nullptr;
}

TTableCell* TTableElement::BodyCell(int ACol) const
{
    for (auto R = Body.rbegin(); R != Body.rend(); ++R)
        if (TTableCell* Cell = (*R)->Cells(ACol))
            return Cell;
    return nullptr;
}

// Null as well when a rowspan from above covers the last column in the last row.
TTableCell* TTableElement::LastCell() const
{
    if (RowCount() == 0 || ColCount() == 0)
        return nullptr;
    return GetCells(ColCount() - 1, RowCount() - 1);
}

int TTableElement::HeaderHeight() const
{
    if (Header.empty())
        return 0;
    const float H = Header.back()->OuterRect.Bottom - Header.front()->OuterRect.Top;
    return int(std::lround(IntRange(H))) - (FCollapsed ? 1 : 0);
}

void TTableElement::AfterParse()
{
    TElement::AfterParse();
    // The rows are all there once the table's own parse ends.
    Prepare();
}

void TTableElement::SetInnerHTML(const QString& Value)
{
    // The lists hold plain pointers to rows in the old content, so they are emptied before that
    // content is replaced.
    ClearRows();
    TElement::SetInnerHTML(Value);
    Prepare();
}

void TTableElement::SetOuterHTML(const QString& Value)
{
    TElement::SetOuterHTML(Value);
    Prepare();
}

bool TTableElement::RowGroupHidden() const
{
    return Hidden(THead) || Hidden(TFoot) || std::any_of(TBodies.begin(), TBodies.end(), Hidden);
}

bool TTableElement::CalcStyle(TCSSStyleSheet* Styles)
{
    // A table that another table's start closed had no parse end to prepare
    // it; its loose content needs its rows before the children are styled.
    if (TBodies.empty()) {
        WrapLooseContent();
        TableFlags.Include(tfNeedPrepare);
    }
    // Checked before and after the styles are computed, so that a group which becomes hidden and
    // one which stops being hidden both lead to a new Prepare.
    bool HiddenGroup = RowGroupHidden();
    const bool Result = TElement::CalcStyle(Styles);
    HiddenGroup = HiddenGroup || RowGroupHidden();
    // A cell may have been hidden or shown by the new styles, and hidden cells take no column.
    if (RowCount() > 0)
        AssignCellColumns();
    TElementStyle* S = Style();
    if (S->FDisplay != dsTable && S->FDisplay != dsInlineTable)
        Flags.Include(efHasBackground);
    FCollapsed = S->BorderCollapse() == bcCollapse;
    if (!FCollapsed && CellBorderWidth > 0)
        BorderWidth = CellBorderWidth;
    NotePagerWrite();
    // Page-to-page state counted with the old styles no longer applies, so paging starts again at
    // the first row with nothing carried over.
    FFirstRow = 0;
    FFirstHeaderRow = 0;
    FPrevLastRow = -1;
    FPrevHeaderRow = -1;
    FCarryRows = 0;
    FCarryCount = 0;
    FSpanGroupOpen = false;
    // Whatever display the styles give a group, it is laid out as a row group unless it is hidden.
    for (TElement* Group : TBodies)
        if (!Hidden(Group))
            Group->Style()->FDisplay = dsTableRowGroup;
    for (TElement* Group : {THead, TFoot})
        if (Group && !Hidden(Group))
            Group->Style()->FDisplay = dsTableRowGroup;
    // Runs after the base call because AddGroupRows picks rows by their computed display. Rows
    // have set tfNeedPrepare by then if their display changed.
    if (HiddenGroup || TableFlags.Has(tfNeedPrepare)) {
        Prepare();
        TableFlags.Exclude(tfNeedPrepare);
    }
    FFixedLayout = S->TableLayout() == tlFixed;
    // Read after Prepare, which decides whether Header is empty.
    FSpanToLastRow = Header.empty() && GetAttribute(u"data-dud-rowspan") == u"last";
    return Result;
}

void TTableElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TElement::ParseAttribute(Param, Value);
    if (Param == u"cellspacing") {
        // The attribute is a bare number, so cellspacing="4" becomes a border-spacing of 4px.
        AddVirtualCSS2(QStringLiteral("border-spacing"), Value + QStringLiteral("px"));
    } else if (Param == u"cellpadding") {
        // A value that is no integer (or none) reads as no attribute.
        if (!HtTryStrToInt(Value, CellPadding))
            CellPadding = DefaultCellPadding;
    } else if (Param == u"bordercolor") {
        AddVirtualCSS2(QStringLiteral("border-color"), Value);
        ApplyBorderAttributes();
    } else if (Param == u"border" || Param == u"frame" || Param == u"rules") {
        ApplyBorderAttributes();
    } else if (Param == u"bgcolor") {
        AddVirtualCSS2(QStringLiteral("background-color"), Value);
    }
}

// ---------------------------------------------------------------------------
// TTableRow

TTableRow::TTableRow()
{
    if (TElementStyle* S = Style())
        S->FDisplay = dsTableRow;
}

// A cell matches every column its colspan covers: one at column 1 with colspan 2 is returned for 1
// and 2.
TTableCell* TTableRow::Cells(int Index) const
{
    for (int i = 0; i < Count(); ++i)
        if (TTableCell* Cell = AsCell(GetNode(i));
            Cell && Cell->Col() <= Index && Index <= Cell->Col() + Cell->ColSpan() - 1)
            return Cell;
    return nullptr;
}

// Heights are kept from rowspan 2 upwards, so rowspan 3 is read from slot 1. A span with no noted
// height gives 0.
float TTableRow::GetSpanHeight(int ARowSpan) const
{
    const int i = ARowSpan - 2;
    return i >= 0 && i < MaxRowSpan() - 1 ? (*FSpanHeights)[std::size_t(i)] : 0.0f;
}

void TTableRow::SetSpanHeight(int ARowSpan, float Value)
{
    if (ARowSpan < 2)
        return;
    // The array is made only when a height for a rowspan is first set. Setting span 4 first gives
    // three slots, with spans 2 and 3 at 0.
    if (!FSpanHeights)
        FSpanHeights = std::make_unique<std::vector<float>>();
    if (int(FSpanHeights->size()) < ARowSpan - 1)
        FSpanHeights->resize(std::size_t(ARowSpan - 1), 0.0f);
    (*FSpanHeights)[std::size_t(ARowSpan - 2)] = Value;
}

// Starts from ContentHeight, since cells without a rowspan have no slot in the array.
float TTableRow::MaxSpanHeight() const
{
    float Result = ContentHeight;
    if (FSpanHeights)
        for (const float H : *FSpanHeights)
            Result = std::max(Result, H);
    return Result;
}

bool TTableRow::CalcStyle(TCSSStyleSheet* Styles)
{
    const TDisplayStyle Before = Display();
    const bool Result = TElement::CalcStyle(Styles);
    if (!Table) {
        // The table is either the row's container or, for a row within a group, the container of
        // that group.
        auto* C = dynamic_cast<TElement*>(Container);
        Table = dynamic_cast<TTableElement*>(C);
        if (!Table && C)
            Table = dynamic_cast<TTableElement*>(C->Container);
    }
    // A row outside a table is laid out as a plain block.
    if (!Table) {
        if (Display() != dsNone)
            Style()->FDisplay = dsBlock;
        return Result;
    }
    if (Display() != dsNone)
        Style()->FDisplay = dsTableRow;
    // Rows other than hidden ones were just set to dsTableRow, so a difference here usually means
    // the row was hidden or shown. The table collects rows by display and must do so again.
    if (Display() != Before)
        Table->TableFlags.Include(tfNeedPrepare);
    return Result;
}

// ---------------------------------------------------------------------------
// TTableCell

TTableCell::TTableCell()
{
    if (TElementStyle* S = Style())
        S->FDisplay = dsBlock;
}

// Null when the parent is not displayed as a row, for example when it is hidden.
TTableRow* TTableCell::ParentRow() const
{
    TElement* P = Parent();
    return P && P->Display() == dsTableRow ? AsRow(P) : nullptr;
}

TTableElement* TTableCell::Table() const
{
    if (TTableRow* R = ParentRow(); R && R->Table)
        return R->Table;
    return dynamic_cast<TTableElement*>(UpTo(u"table"));
}

// Unlike ParentRow this ignores the parent's display; a cell outside a row reports 0.
int TTableCell::GetRow() const
{
    const TTableRow* R = AsRow(Parent());
    return R ? R->Row : 0;
}

int TTableCell::GetRowSpan() const
{
    if (!HasAttribute(u"rowspan"))
        return 1;
    // A missing number, zero or a negative value counts as 1.
    int Result = LeadingAttrInt(GetAttribute(u"rowspan"), 0);
    if (Result <= 0)
        Result = 1;
    // Cuts the span at the table's last row: rowspan 9 in row 2 of a four-row table gives 2.
    if (const TTableRow* R = ParentRow(); R && R->Table)
        Result = std::min(Result, R->Table->RowCount() - R->Row);
    return std::max(Result, 1);
}

TTableCell* TTableCell::GetNextRowCell() const
{
    for (THtNode* N = NextSibling(); N; N = N->NextSibling())
        if (TTableCell* Cell = AsCell(N))
            return Cell;
    return nullptr;
}

TTableCell* TTableCell::GetPreviousRowCell() const
{
    for (THtNode* N = PreviousSibling(); N; N = N->PreviousSibling())
        if (TTableCell* Cell = AsCell(N))
            return Cell;
    return nullptr;
}

// Goes on to column 0 of the next row after the row's last cell. The result is null after the last
// row, or where a rowspan from above covers that column.
TTableCell* TTableCell::GetNextCell() const
{
    if (TTableCell* Cell = GetNextRowCell())
        return Cell;
    const TTableElement* T = Table();
    const int R = GetRow();
    return T && R < T->RowCount() - 1 ? T->Row(R + 1)->Cells(0) : nullptr;
}

// Mirror of GetNextCell: before the row's first cell it goes to whichever cell covers the last
// column of the row above, if there is one.
TTableCell* TTableCell::GetPreviousCell() const
{
    if (TTableCell* Cell = GetPreviousRowCell())
        return Cell;
    const TTableElement* T = Table();
    const int R = GetRow();
    return T && R > 0 ? T->Row(R - 1)->Cells(T->ColCount() - 1) : nullptr;
}

void TTableCell::ParseAttribute(const QString& Param, const QString& Value)
{
    TElement::ParseAttribute(Param, Value);
    if (int N = 0; Param == u"colspan" && HtTryStrToInt(Value, N))
        FColSpan = quint16(std::clamp(N, 1, MaxCellColSpan));
    else if (Param == u"bgcolor")
        AddVirtualCSS2(QStringLiteral("background-color"), Value);
    else if (Param == u"cellpadding" && HtTryStrToInt(Value, N))
        AddVirtualCSS2(QStringLiteral("padding"), QString::number(N) + QStringLiteral("px"));
}
