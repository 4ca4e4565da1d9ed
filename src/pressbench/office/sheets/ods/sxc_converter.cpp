/*
 * Reads the first table of a spreadsheet's content part into rows of cells and writes them as one
 * HTML table. Parse loads the XML, walks columns, rows and cells in document order and applies the
 * merged spans last, when the used range is known. A shared budget is charged for new rows and
 * cells; when it cannot pay for a cell with text, FStopped ends the reading and the cut is
 * reported. GetHTML works from the finished grid alone, so Parse has to run first.
 */
#include "pressbench/office/sheets/ods/sxc_converter.h"

#include "platform/zip/zip_reader.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/base/sheet_guards.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultColumnWidth = 120;

// Null for a child without a tag, such as text between elements, so loops over the children must
// test the result.
THtXMLNode* ElementChild(const THtXMLNode* Node, int Index)
{
    auto* Child = static_cast<THtXMLNode*>(Node->GetNode(Index));
    return Child && !Child->Tag().isEmpty() ? Child : nullptr;
}

// Looks at direct children only. A null Node ends the loop at once and gives null.
THtXMLNode* FirstChildTagged(const THtXMLNode* Node, QStringView Tag)
{
    for (int i = 0; Node && i < Node->Count(); ++i)
        if (THtXMLNode* Child = ElementChild(Node, i); Child && Child->Tag() == Tag)
            return Child;
    return nullptr;
}

// A count attribute of at least 1; Limit caps it (files name repeats up to
// the whole sheet).
int CountAttribute(const THtXMLNode& Node, QStringView Name, int Limit)
{
    // Text that is no number and counts below 2 give 1, so callers can step by the result and
    // always move on. The cap is applied in 64 bits, before the cast to int: 5000000000 with a
    // Limit of 1000 gives 1000.
    bool Ok = false;
    const qint64 N = Node.GetAttribute(Name).trimmed().toLongLong(&Ok);
    return Ok && N > 1 ? int(std::min<qint64>(N, Limit)) : 1;
}

// Groups that only wrap columns or rows are read as their children.
bool IsGroup(const QString& Tag)
{
    return Tag == u"table:table-columns" || Tag == u"table:table-header-columns" || Tag == u"table:table-column-group"
           || Tag == u"table:table-rows" || Tag == u"table:table-header-rows" || Tag == u"table:table-row-group";
}

void FlattenGroups(THtXMLNode* Node, std::vector<THtXMLNode*>& Items)
{
    // Nested groups are opened in place, which keeps document order: ReadTable derives column and
    // row indexes from the position in Items.
    for (int i = 0; i < Node->Count(); ++i)
        if (THtXMLNode* Child = ElementChild(Node, i)) {
            if (IsGroup(Child->Tag()))
                FlattenGroups(Child, Items);
            else
                Items.push_back(Child);
        }
}

void AppendParagraphText(const THtXMLNode& Node, QString& Text)
{
    // The element's own text comes before that of its children. Spans, links and other unknown
    // elements are entered recursively, so their text lands where it stands in the paragraph.
    Text += Node.Content();
    for (int i = 0; i < Node.Count(); ++i) {
        const auto* Child = static_cast<const THtXMLNode*>(Node.GetNode(i));
        if (Child->Tag().isEmpty()) {
            if (Child->IsText())
                Text += Child->Content();
        } else if (Child->Tag() == u"text:s") {
            // A run of spaces is stored as one element with a count: a count of 3 adds three
            // spaces, and 1000 is the most one element can add.
            Text += QString(CountAttribute(*Child, u"text:c", 1000), u' ');
        } else if (Child->Tag() == u"text:tab") {
            Text += u'\t';
        } else if (Child->Tag() == u"text:line-break") {
            Text += u'\n';
        } else {
            AppendParagraphText(*Child, Text);
        }
    }
}

// Only the first paragraph of a cell is shown.
QString CellText(const THtXMLNode& Cell)
{
    // A cell without a paragraph gives an empty text, which ReadRow and ReadCell treat as an empty
    // cell.
    const THtXMLNode* Paragraph = FirstChildTagged(&Cell, u"text:p");
    return Paragraph ? OdfParagraphText(*Paragraph) : QString();
}

// Blanks and control characters only.
bool IsBlankText(const QString& Text)
{
    // Also true for an empty text. A no-break space (160) is above 32 and counts as content.
    return std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() <= 32; });
}

}  // namespace

QString OdfParagraphText(const THtXMLNode& Paragraph)
{
    QString Text;
    AppendParagraphText(Paragraph, Text);
    return Text;
}

int OdfInchToPixels(const QString& Length)
{
    // OpenOffice 1 wrote "inch"; OpenDocument spells the unit "in".
    const qsizetype Unit = Length.endsWith(u"inch") ? 4 : Length.endsWith(u"in") ? 2 : 0;
    // -1 keeps an unreadable length apart from a real zero: ReadColumn then stays with its default
    // width, while ReadRow turns it into 0, meaning no height.
    if (Unit == 0)
        return -1;
    bool Ok = false;
    const double Inches = Length.chopped(Unit).trimmed().toDouble(&Ok);
    if (!Ok || !std::isfinite(Inches))
        return -1;
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // "1.5inch" gives 144, and a negative length gives 0.
    return int(std::nearbyint(std::clamp(Inches * 96, 0.0, 65535.0)));
}

TSXCConverter::TSXCConverter() = default;
TSXCConverter::~TSXCConverter() = default;

void TSXCConverter::Parse()
{
    TOODocument::Parse();
    // Set before any table is read, since CanMake and GetCell both work against this balance.
    FBudget = Limits.CellBudget;
    MainPart = LoadXMLPart(QStringLiteral("content.xml"));
    StylesPart = LoadXMLPart(QStringLiteral("styles.xml"));
    Body = MainPart->NodebyName(u"office:body");
    AutomaticStyles = MainPart->NodebyName(u"office:automatic-styles");
    if (!Body) {
        // An encrypted content part yields no body either, so the manifest decides which of the
        // two errors is raised.
        if (ContentEncrypted())
            throw EHtOfficeFileEncrypted(QStringLiteral("File is password protected"));
        throw EHtOfficeFileNoContent(
            QStringLiteral("The spreadsheet has no readable content: its content part is missing or damaged."));
    }
    // The table may sit inside office:spreadsheet or directly under the body. The loop ends at the
    // first one found.
    for (int i = 0; i < Body->Count(); ++i) {
        THtXMLNode* Child = ElementChild(Body, i);
        if (Child && Child->Tag() == u"office:spreadsheet")
            Child = FirstChildTagged(Child, u"table:table");
        if (Child && Child->Tag() == u"table:table") {
            ReadTable(Child);
            ReportSheetsLeftOut(*Child);
            break;
        }
    }
    // Without a table there are no spans, and this does nothing.
    ApplySpans();
}

void TSXCConverter::ReportSheetsLeftOut(const THtXMLNode& First)
{
    // The siblings are searched in whichever element holds the first table. Only the next table is
    // named, however many follow; one without a name is reported as sheet 2.
    const THtXMLNode* Holder = First.Parent();
    bool After = false;
    for (int i = 0; Holder && i < Holder->Count(); ++i) {
        const THtXMLNode* Child = ElementChild(Holder, i);
        if (Child == &First) {
            After = true;
        } else if (After && Child && Child->Tag() == u"table:table") {
            const QString Name = Child->GetAttribute(u"table:name");
            ReportCut(QStringLiteral("truncated at sheet %1: only the first sheet is converted")
                          .arg(Name.isEmpty() ? QStringLiteral("2") : u'"' + Name + u'"'));
            return;
        }
    }
}

bool TSXCConverter::ContentEncrypted()
{
    // A manifest that cannot be read from the archive counts as not encrypted, so Parse goes on to
    // raise its missing-content error instead of this one.
    try {
        const std::unique_ptr<THtXMLNode> Manifest = LoadXMLPart(QStringLiteral("META-INF/manifest.xml"));
        for (int i = 0; i < Manifest->Count(); ++i) {
            const THtXMLNode* Entry = ElementChild(Manifest.get(), i);
            if (Entry && Entry->Tag() == u"manifest:file-entry"
                && Entry->GetAttribute(u"manifest:full-path") == u"content.xml")
                return FirstChildTagged(Entry, u"manifest:encryption-data") != nullptr;
        }
    } catch (const EZipError&) {
    }
    return false;
}

void TSXCConverter::ReadTable(THtXMLNode* Table)
{
    std::vector<THtXMLNode*> Items;
    // From here on columns and rows form one flat list, with At moving through the columns first
    // and then the rows.
    FlattenGroups(Table, Items);
    if (Items.empty())
        return;
    FSheetName = Table->GetAttribute(u"table:name");
    const std::size_t Last = Items.size() - 1;
    std::size_t At = 0;
    while (At < Last && Items[At]->Tag() != u"table:table-column")
        ++At;
    int Column = 0;
    for (; At < Last && Items[At]->Tag() == u"table:table-column"; ++At)
        ReadColumn(Items[At], Column);
    // ReadRow returns the number of sheet rows an element stands for, so Row stays right across
    // repeated rows that create nothing.
    int Row = 0;
    for (; At <= Last && !FStopped && Row < Limits.MaxRows; ++At)
        Row += ReadRow(Items[At], Row);
    // A stop for the budget has already reported its own cut; only rows left over at the row limit
    // need this check.
    if (!FStopped)
        ReportRowsBeyondSheet(Items, At);
}

void TSXCConverter::ReportRowsBeyondSheet(const std::vector<THtXMLNode*>& Items, std::size_t At)
{
    // Empty rows past the limit lose nothing. The first cell with text settles the matter, and one
    // report covers all that follow.
    for (; At < Items.size(); ++At)
        for (int i = 0; i < Items[At]->Count(); ++i)
            if (const THtXMLNode* Cell = ElementChild(Items[At], i); Cell && !CellText(*Cell).isEmpty()) {
                ReportBeyondSheet(*this, QStringLiteral("row ") + CutCount(qint64(Limits.MaxRows) + 1), FSheetName,
                                  Limits.MaxRows, Limits.MaxColumns);
                return;
            }
}

void TSXCConverter::ReadColumn(THtXMLNode* Element, int& Column)
{
    // The second bound keeps Column within the limit: with a limit of 1024, a repeat of 100 at
    // column 1020 shrinks to 4, and at column 1024 to 0, which drops the element.
    const int Repeat = std::min(CountAttribute(*Element, u"table:number-columns-repeated", Limits.MaxColumns),
                                Limits.MaxColumns - Column);
    if (Repeat <= 0)
        return;
    float Width = DefaultColumnWidth;
    if (const THtXMLNode* Style = AutomaticStyle(Element->GetAttribute(u"table:style-name")))
        for (int i = 0; i < Style->Count(); ++i)
            if (const THtXMLNode* Child = ElementChild(Style, i); Child && Child->HasAttribute(u"style:column-width")) {
                // The first child that has a width decides, even when its length cannot be read
                // and the default remains.
                if (const int Pixels = OdfInchToPixels(Child->GetAttribute(u"style:column-width")); Pixels >= 0)
                    Width = float(Pixels);
                break;
            }
    Columns.resize(std::size_t(Column + Repeat), TExcelCol{float(DefaultColumnWidth), false, 0});
    for (int i = 0; i < Repeat; ++i)
        Columns[std::size_t(Column + i)].Width = Width;
    Column += Repeat;
}

int TSXCConverter::ReadRow(THtXMLNode* Element, int Row)
{
    const int Repeat =
        std::min(CountAttribute(*Element, u"table:number-rows-repeated", Limits.MaxRows), Limits.MaxRows - Row);
    // Covered and spanned cells make a row count as filled even without text, because ReadCell
    // must still record their spans and extend the used range.
    bool Empty = true;
    for (int i = 0; i < Element->Count() && Empty; ++i)
        if (const THtXMLNode* Cell = ElementChild(Element, i))
            Empty = Cell->Tag() != u"table:covered-table-cell" && !Cell->HasAttribute(u"table:number-columns-spanned")
                    && !Cell->HasAttribute(u"table:number-rows-spanned") && CellText(*Cell).isEmpty();
    // Empty rows repeated down the sheet only move the index on.
    if (Empty && Repeat > 1)
        return Repeat;
    // -1 leaves the row's stored height untouched. That is also the outcome for a row marked as
    // optimal height, which is left to fit its content; the mark on the style itself goes before
    // the one on its properties.
    int Height = -1;
    if (const THtXMLNode* Style = AutomaticStyle(Element->GetAttribute(u"table:style-name")))
        if (const auto* Properties = static_cast<const THtXMLNode*>(Style->FirstChildTag())) {
            const QString Optimal = Style->HasAttribute(u"style:use-optimal-row-height")
                                        ? Style->GetAttribute(u"style:use-optimal-row-height")
                                        : Properties->GetAttribute(u"style:use-optimal-row-height");
            if (Optimal != u"true")
                Height = std::max(0, OdfInchToPixels(Properties->GetAttribute(u"style:row-height")));
        }
    // The price of one more pass over the row. A row with 3 children repeated 100 times pays 99
    // times 3 for the rereading, besides the cells it creates.
    const qint64 Children = Element->Count();
    for (int r = Row; r < Row + Repeat && !FStopped; ++r) {
        // An empty row the budget cannot pay for loses nothing but its height.
        if (Empty ? !Affordable(r, 0) : !CanMake(r, 0))
            break;
        // Each repeat reads the row's cells again: the budget pays for it.
        if (r > Row && (FBudget -= Children) < 0) {
            FStopped = true;
            ReportCellBudgetCut(*this, r, 0, FSheetName, Limits.CellBudget);
            break;
        }
        // The row is created here even if no cell follows, so that its height has a place. It
        // costs one unit per new row, the same as in GetCell.
        if (std::size_t(r) >= Rows.size()) {
            FBudget -= qint64(r + 1) - qint64(Rows.size());
            Rows.resize(std::size_t(r) + 1);
        }
        // Heights are stored in fifteenths of a pixel: 20 pixels become 300, and GetHTML divides
        // by 15 again. The cap keeps the value within 16 bits, at 4369 pixels.
        if (Height >= 0)
            Rows[std::size_t(r)].Height = quint16(std::min(Height * 15, 65535));
        int Column = 0;
        for (int i = 0; i < Element->Count() && !FStopped; ++i)
            if (THtXMLNode* Cell = ElementChild(Element, i)) {
                if (Column >= Limits.MaxColumns) {
                    // Past the last column: only a cell with text is a loss,
                    // and the first one says where it begins.
                    if (CellText(*Cell).isEmpty())
                        continue;
                    // The flag lasts beyond this row, so a sheet with many overlong rows is
                    // reported once.
                    if (!FBeyondSheetReported)
                        ReportBeyondSheet(*this, QStringLiteral("cell ") + SheetCellName(r, Column), FSheetName,
                                          Limits.MaxRows, Limits.MaxColumns);
                    FBeyondSheetReported = true;
                    break;
                }
                const int Cells = std::min(CountAttribute(*Cell, u"table:number-columns-repeated", Limits.MaxColumns),
                                           Limits.MaxColumns - Column);
                ReadCell(Cell, r, Column, Cells);
                // Empty cells move the column on as well; otherwise later cells in the row would
                // shift to the left.
                Column += Cells;
            }
    }
    return Repeat;
}

void TSXCConverter::ReadCell(THtXMLNode* Element, int Row, int Column, int Repeat)
{
    const QString Text = CellText(*Element);
    const int ColSpan = CountAttribute(*Element, u"table:number-columns-spanned", Limits.MaxColumns);
    const int RowSpan = CountAttribute(*Element, u"table:number-rows-spanned", Limits.MaxRows);
    // Cells under a span belong to the used range even when empty; other
    // empty cells, however often repeated, create nothing.
    if (Element->Tag() == u"table:covered-table-cell" || ColSpan > 1 || RowSpan > 1) {
        // ApplySpans cuts spans at this used range, so covered cells have to widen it even though
        // they create nothing here.
        FUsedRows = std::max(FUsedRows, Row + 1);
        FUsedColumns = std::max(FUsedColumns, Column + Repeat);
    }
    // Only noted for now: how far a span may reach depends on rows not yet read.
    if (ColSpan > 1 || RowSpan > 1)
        FSpans.push_back({Row, Column, RowSpan, ColSpan});
    if (Text.isEmpty())
        return;
    for (int c = Column; c < Column + Repeat; ++c) {
        // Asked before each cell, because GetCell charges the budget without checking it.
        if (!CanMake(Row, c))
            return;
        GetCell(Row, c).Text = Text;
    }
    FUsedRows = std::max(FUsedRows, Row + 1);
    FUsedColumns = std::max(FUsedColumns, Column + Repeat);
}

void TSXCConverter::ApplySpans()
{
    qint64 SpanBudget = Limits.CellBudget;
    for (const TSpan& Span : FSpans) {
        // Spans can be declared far past the data, so they end at the used range but always keep
        // their own first row. A span at row 2 over 1000 rows with 5 used rows ends at min(1002,
        // 5) - 1 = 4, a RowSpan of 3.
        const int LastRow = std::min(Span.Row + Span.Rows, std::max(FUsedRows, Span.Row + 1)) - 1;
        const int LastColumn = std::min(Span.Column + Span.Columns, std::max(FUsedColumns, Span.Column + 1)) - 1;
        // Covering creates every cell of the rows up to the span's last column.
        const qint64 Area = qint64(LastRow - Span.Row + 1) * (LastColumn + 1);
        // Spans over cells that exist cost nothing to create but still
        // take their time: they pay from a budget of their own.
        if (Area > FBudget || Area > SpanBudget) {
            // Only this span is dropped, its cells staying separate; a smaller one later in the
            // list may still fit.
            ReportMergeBudgetCut(*this, Span.Row, Span.Column, FSheetName);
            continue;
        }
        SpanBudget -= Area;
        // Everything is written to the anchor before the covering loop, since GetCell may grow the
        // vectors there and leave this reference dangling.
        TExcelCell& Anchor = GetCell(Span.Row, Span.Column);
        // An earlier overlapping span may have covered this cell, and GetHTML would then leave out
        // the anchor along with its text.
        Anchor.Covered = false;
        Anchor.ColSpan = qint16(std::min(LastColumn - Span.Column + 1, 0x7FFF));
        Anchor.RowSpan = LastRow - Span.Row + 1;
        for (int r = Span.Row; r <= LastRow; ++r)
            for (int c = Span.Column; c <= LastColumn; ++c)
                if (r != Span.Row || c != Span.Column)
                    GetCell(r, c).Covered = true;
    }
}

bool TSXCConverter::Affordable(int Row, int Column) const
{
    // With 10 rows present, asking for row 12, column 4 needs 3 new rows and 5 new cells, 8 units
    // in all. Nothing is charged here.
    const qint64 NewRows = std::max<qint64>(0, qint64(Row) + 1 - qint64(Rows.size()));
    const qint64 Have = std::size_t(Row) < Rows.size() ? qint64(Rows[std::size_t(Row)].Cells.size()) : 0;
    const qint64 NewCells = std::max<qint64>(0, qint64(Column) + 1 - Have);
    // The table writes every row as wide as the widest: a row of one cell
    // under a row of 16,384 costs 16,384 cells of HTML.
    const qint64 Area =
        std::max<qint64>(qint64(Rows.size()), qint64(Row) + 1) * std::max<qint64>(FWidestRow, qint64(Column) + 1);
    return NewRows + NewCells <= FBudget && Area <= Limits.CellBudget;
}

bool TSXCConverter::CanMake(int Row, int Column)
{
    // A position outside the sheet is refused without a report and without stopping; only an
    // exhausted budget sets FStopped.
    if (IsBadCellRef(Row, Column) || Row >= Limits.MaxRows || Column >= Limits.MaxColumns)
        return false;
    if (Affordable(Row, Column))
        return true;
    FStopped = true;
    ReportCellBudgetCut(*this, Row, Column, FSheetName, Limits.CellBudget);
    return false;
}

// Creates the row and the cells up to Column as needed and charges the budget for the growth. The
// reference holds only until a later call makes a vector grow.
TExcelCell& TSXCConverter::GetCell(int Row, int Column)
{
    if (IsBadCellRef(Row, Column))
        throw EHtOfficeFileCorrupted(QStringLiteral("The worksheet is corrupted: a cell reference names no cell"));
    if (std::size_t(Row) >= Rows.size()) {
        FBudget -= qint64(Row) + 1 - qint64(Rows.size());
        Rows.resize(std::size_t(Row) + 1);
    }
    std::vector<TExcelCell>& Cells = Rows[std::size_t(Row)].Cells;
    if (std::size_t(Column) >= Cells.size()) {
        FBudget -= qint64(Column) + 1 - qint64(Cells.size());
        Cells.resize(std::size_t(Column) + 1);
        // Affordable multiplies this width by the row count to estimate the HTML table, so it must
        // follow each growth of a row.
        FWidestRow = std::max(FWidestRow, qint64(Cells.size()));
    }
    return Cells[std::size_t(Column)];
}

THtXMLNode* TSXCConverter::AutomaticStyle(const QString& Name)
{
    if (Name.isEmpty() || !AutomaticStyles)
        return nullptr;
    // The index is built on the first lookup and then reused for every row and column. Where a
    // name occurs twice, the first style wins.
    if (!FStylesIndexed) {
        FStylesIndexed = true;
        for (int i = 0; i < AutomaticStyles->Count(); ++i)
            if (THtXMLNode* Style = ElementChild(AutomaticStyles, i)) {
                const QString StyleName = Style->GetAttribute(u"style:name");
                if (!FStyles.contains(StyleName))
                    FStyles.insert(StyleName, Style);
            }
    }
    // An unknown name gives null, and the callers then keep their defaults.
    return FStyles.value(Name);
}

void TSXCConverter::GetHTML(QString& HTML)
{
    std::size_t Widest = 0;
    for (const TExcelRow& Row : Rows)
        Widest = std::max(Widest, Row.Cells.size());
    // -1 means neither cells nor columns, leaving just the column of row numbers. Columns without
    // any cell still give one column.
    const int LastColumn = Widest == 0 && Columns.empty() ? -1 : std::max(0, int(Widest) - 1);
    int LastRow = int(Rows.size()) - 1;
    auto RowBlank = [&](int r) {
        return std::all_of(Rows[std::size_t(r)].Cells.begin(), Rows[std::size_t(r)].Cells.end(),
                           [](const TExcelCell& C) { return IsBlankText(C.Text); });
    };
    // Blank rows at the end are dropped except for one. With 10 rows and the last text in row
    // index 3, LastRow falls from 9 to 3 and then rises to 4.
    while (LastRow > 0 && RowBlank(LastRow))
        --LastRow;
    if (LastRow >= 0 && LastRow + 1 < int(Rows.size()))
        ++LastRow;

    TFastString Out;
    Out.Add(u"<style> body {font-size: 11px;} td {white-space: pre-wrap} </style> ");
    Out.Add(
        u"<table style=\"border-collapse: collapse; table-layout: fixed;width:0px;\"><colgroup><col width=\"50\"/>");
    for (int c = 0; c <= LastColumn; ++c) {
        // Columns the file does not describe, because its cells reach further than its column
        // elements, get the default width.
        const float Width = std::size_t(c) < Columns.size() ? Columns[std::size_t(c)].Width : DefaultColumnWidth;
        Out.Add(u"<col width=\"").Add(int(std::nearbyint(Width))).Add(u"\"/>");
    }
    Out.Add(u"</colgroup>");
    QString Escaped;
    for (int r = 0; r <= LastRow; ++r) {
        const TExcelRow& Row = Rows[std::size_t(r)];
        // Checked before the row is added, with an estimate of 16 characters per cell and 80 for
        // the row itself. The text of each cell is checked separately below.
        CheckHtmlSizeLimit(Out.TotalLength(), qint64(Row.Cells.size()) * 16 + 80);
        Out.Add(u"<tr ");
        if (Row.Height != 0)
            Out.Add(u"style=\"height: ").Add(int(std::nearbyint(Row.Height / 15.0))).Add(u"px\"");
        Out.Add(u"><td style=\"font-size: 10px; color: gray\">").Add(r + 1).Add(u"</td>");
        const int Have = std::min(int(Row.Cells.size()), LastColumn + 1);
        for (int c = 0; c < Have; ++c) {
            const TExcelCell& Cell = Row.Cells[std::size_t(c)];
            // The anchor's rowspan and colspan already fill this place; a td here would push the
            // rest of the row to the right.
            if (Cell.Covered)
                continue;
            Out.Add(u"<td ");
            if (Cell.RowSpan > 1)
                Out.Add(u" rowspan=\"").Add(int(Cell.RowSpan)).AddChar(u'"');
            if (Cell.ColSpan > 1)
                Out.Add(u" colspan=\"").Add(int(Cell.ColSpan)).AddChar(u'"');
            EscapeHTMLEntities(Cell.Text, -1, Escaped);
            CheckHtmlSizeLimit(Out.TotalLength(), Escaped.size() + 16);
            Out.AddChar(u'>').Add(Escaped).Add(u"</td>");
        }
        // Short rows are filled up to the full width: 2 cells with a LastColumn of 4 get 3 empty
        // ones.
        for (int c = Have; c <= LastColumn; ++c)
            Out.Add(u"<td></td>");
        Out.Add(u"</tr>");
    }
    Out.Add(u"</table>");
    HTML = Out.AsString();
}
