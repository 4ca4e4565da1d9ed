// XML worksheets streamed into the current sheet: the sheet view, row and
// column formats, rows and cells, merged ranges and conditional formats.

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/base/sheet_number_format.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"
#include "pressbench/script/engine/expression.h"

#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

bool IsTrue(const QString& Value)
{
    return Value == u"1" || Value == u"true";
}

// Numbers of the file: "." is the decimal point whatever the locale.
bool ParseFileNumber(const QString& Text, double& Value)
{
    // Without this option a group separator would be accepted and 1,234 read as 1234. Value is
    // written even on failure, and the finite check turns away inf and nan.
    QLocale C = QLocale::c();
    C.setNumberOptions(QLocale::RejectGroupSeparator);
    bool Ok = false;
    Value = C.toDouble(Text, &Ok);
    return Ok && std::isfinite(Value);
}

// Signs, points and blanks do not count as digits, and empty text is refused. ReadCell uses this
// to keep plain integers as they were written.
bool IsDecimalDigits(const QString& Text)
{
    for (QChar C : Text)
        if (C < u'0' || C > u'9')
            return false;
    return !Text.isEmpty();
}

// Reads on until the element at Level has ended.
void SkipToLevel(THtSAXXMLParser& Parser, int Level)
{
    // Consumes the rest of an element that is given up early, so the caller resumes with what
    // follows it.
    while (Parser.Level >= Level && Parser.Next()) {
    }
}

// An empty or unlisted operator name falls back to equality.
QString ConditionOperator(const QString& Name)
{
    static const std::pair<const char*, const char*> Operators[] = {{"equal", "="},
                                                                    {"greaterThan", ">"},
                                                                    {"lessThan", "<"},
                                                                    {"greaterThanOrEqual", ">="},
                                                                    {"lessThanOrEqual", "<="},
                                                                    {"notEqual", "<>"}};
    for (const auto& [Key, Op] : Operators)
        if (Name == QLatin1String(Key))
            return QLatin1String(Op);
    return QStringLiteral("=");
}

}  // namespace

// Reads letters as a base 26 number and the rest as the row, both turned to count from 0. AB12
// gives 1 * 26 + 2 = 28, so column 27, and row 11. Text without letters or without a number gives
// a default reference. A0 gives row -1, so callers still have to check the range.
TXlsxCellRef ParseCellRef(QStringView Text)
{
    qsizetype i = 0;
    qint64 Column = 0;
    for (; i < Text.size(); ++i) {
        const QChar C = Text[i].toUpper();
        if (C < u'A' || C > u'Z')
            break;
        // Saturates, so that a long run of letters cannot overflow.
        Column = std::min<qint64>(Column * 26 + (C.unicode() - u'A' + 1), INT_MAX / 2);
    }
    bool Ok = false;
    const int Row = i > 0 ? Text.mid(i).toInt(&Ok) : 0;
    if (!Ok)
        return {};
    return {Row - 1, int(Column - 1)};
}

std::vector<TXlsxCellRange> ParseSqref(const QString& Text)
{
    const TXlsxLimits Limits;
    // "A" and "3" alone (in "A:B" and "3:3") stand for whole columns and rows.
    auto End = [&Limits](QStringView Item, bool Last) {
        // A complete reference is tried first, so the whole-column and whole-row readings apply
        // only where it fails.
        TXlsxCellRef Ref = ParseCellRef(Item);
        if (!IsBadCellRef(Ref.Row, Ref.Column))
            return Ref;
        // Adding a row number lets ParseCellRef read a bare column: B becomes B1, column 1. As the
        // left end it then starts at row 0, as the right end it reaches the last row.
        const TXlsxCellRef Column = ParseCellRef(Item.toString() + u'1');
        bool Ok = false;
        // Text that is no number gives 0 - 1 = -1 here, with Ok false.
        const int Row = Item.toInt(&Ok) - 1;
        if (!Item.isEmpty() && Item[0].isLetter() && !IsBadCellRef(Column.Row, Column.Column))
            return TXlsxCellRef{Last ? Limits.MaxRows - 1 : 0, Column.Column};
        if (Ok && Row >= 0)
            return TXlsxCellRef{Row, Last ? Limits.MaxColumns - 1 : 0};
        return TXlsxCellRef{};
    };
    std::vector<TXlsxCellRange> Ranges;
    for (const QString& Item : Text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype Colon = Item.indexOf(u':');
        // The column and row shorthand is accepted only around a colon; a single item must be a
        // complete reference.
        const QStringView Left = Colon < 0 ? QStringView(Item) : QStringView(Item).left(Colon);
        const TXlsxCellRef First = Colon < 0 ? ParseCellRef(Left) : End(Left, false);
        const TXlsxCellRef Last = Colon < 0 ? First : End(QStringView(Item).mid(Colon + 1), true);
        // A bad range is dropped by itself, and the others in the list still count.
        if (IsBadCellRef(First.Row, First.Column) || IsBadCellRef(Last.Row, Last.Column)
            || std::max(First.Row, Last.Row) >= Limits.MaxRows
            || std::max(First.Column, Last.Column) >= Limits.MaxColumns)
            continue;
        // Orders the corners, so C5:A1 gives rows 0 to 4 and columns 0 to 2.
        Ranges.push_back({std::min(First.Row, Last.Row), std::max(First.Row, Last.Row),
                          std::min(First.Column, Last.Column), std::max(First.Column, Last.Column)});
    }
    return Ranges;
}

// Streams the part once, in document order, into FCurrentSheet, which must be set before. The
// handlers consume their own elements and leave the parser behind them. A part that is not in the
// package leaves the sheet as it is.
void TXLSXDocument::LoadWorksheet(const QString& Path)
{
    if (Package->IndexOf(Path) < 0)
        return;
    std::unique_ptr<QIODevice> Stream;
    TZipHeader Header;
    ExtractZipEntryByName(*Package, Path, Stream, Header);
    THtSAXXMLParser Parser(Stream.get(), heUTF8);
    TExcelSheet& S = *FCurrentSheet;
    bool DrawingRead = false;
    while (Parser.Next()) {
        if (Parser.EventType() != seTagStart)
            continue;
        const QString& Name = Parser.TagNS();
        if (Name == u"sheetView") {
            // Grid lines are switched off only by an explicit 0; without the attribute they show.
            FShowGridLines = Parser.GetAttr(u"showGridLines") != u"0";
            Parser.SkipLevel();
        } else if (Name == u"sheetFormatPr") {
            double Points = 0;
            ParseFileNumber(Parser.GetAttr(u"defaultRowHeight"), Points);
            // Points become pixels at 96 to the inch: 15 points give 20. The clamp keeps the cast
            // to int within range.
            S.DefaultRowHeight = int(std::clamp(std::nearbyint(Points * 96 / 72), 0.0, 10000.0));
            S.RowsHiddenByDefault = IsTrue(Parser.GetAttr(u"zeroHeight"));
            // Columns without a width of their own: in characters, as the
            // widths of the column list.
            double Characters = 0;
            if (ParseFileNumber(Parser.GetAttr(u"defaultColWidth"), Characters) && Characters > 0) {
                // Counts 7 pixels to a character, so 8.43 gives 59.
                S.DefaultColumnWidth = int(std::clamp(std::nearbyint(Characters * 7), 1.0, 1e6));
                // The dimension before may have made columns already; the
                // column list is applied after the cells.
                for (TExcelCol& Column : S.Columns)
                    Column.Width = float(S.DefaultColumnWidth);
            }
        } else if (Name == u"dimension") {
            const QString Ref = Parser.GetAttr(u"ref");
            // Takes the corner after the colon. Without a colon indexOf gives -1, so the text is
            // read from its start and A1 works as well.
            const TXlsxCellRef Last = ParseCellRef(QStringView(Ref).mid(Ref.indexOf(u':') + 1));
            // The announced size is taken only as far as the budget allows.
            if (!IsBadRef(Last.Row, Last.Column) && (qint64(Last.Row) + 1) * (Last.Column + 1) <= FCellsLeft) {
                // Columns are only added here, never removed.
                if (S.Columns.size() < std::size_t(Last.Column) + 1)
                    S.Columns.resize(std::size_t(Last.Column) + 1, TExcelCol{64, false, 0});
                if (Last.Row >= S.RowCount)
                    S.SetRowCount(std::min(MaxItems, Last.Row + 1));
            }
        } else if (Name == u"cols") {
            ReadColumns(Parser);
        } else if (Name == u"sheetData") {
            ReadSheetData(Parser);
        } else if (Name == u"mergeCells" && !TextOnly) {
            // Text extraction has no use for spans or rule styles, so both lists are left out
            // there.
            ReadMergeCells(Parser);
        } else if (Name == u"conditionalFormatting" && !TextOnly) {
            ReadConditionalFormatting(Parser);
        } else if (Name == u"drawing" && FReadDrawings && ImagesEnabled && !DrawingRead) {
            // A worksheet has one drawing part.
            DrawingRead = true;
            // The relations file is named after the sheet: sheet1.xml has its own in
            // _rels/sheet1.xml.rels.
            const auto Relations =
                LoadXMLPartAs<TOORelations>(QStringLiteral("xl/worksheets/_rels/")
                                            + Path.mid(Path.lastIndexOf(u'/') + 1) + QStringLiteral(".rels"));
            Relations->BaseFolder = QStringLiteral("xl/worksheets/");
            if (const THtXMLNode* Relation = Relations->NodebyAttr(u"Id", Parser.GetAttr(u"r:id"))) {
                const QString Part = Relations->RelativetoAbsolute(Relation->GetAttribute(u"Target"));
                const std::unique_ptr<THtXMLNode> Tree = LoadXMLPart(Part);
                // ReadDrawing gets the bare file name, from which it builds the path of the
                // drawing's own relations. The schema puts the drawing after the cells, so the
                // trim at the end of ReadSheetData does not remove rows made for anchors.
                ReadDrawing(Tree.get(), Part.mid(Part.lastIndexOf(u'/') + 1));
            }
        }
    }
}

// Only collects the ranges; they are applied later. The file counts columns from 1, so min 2 and
// max 4 are stored as 1 and 3. The loop ends when the parser leaves the level of the list.
void TXLSXDocument::ReadColumns(THtSAXXMLParser& Parser)
{
    const int Level = Parser.Level;
    while (Parser.Next() && Parser.Level >= Level) {
        if (Parser.EventType() != seTagStart)
            continue;
        double Width = 0;
        ParseFileNumber(Parser.GetAttr(u"width"), Width);
        FCurrentSheet->ColumnRanges.push_back(
            {XlsxIntOr(Parser.GetAttr(u"min"), 0) - 1, XlsxIntOr(Parser.GetAttr(u"max"), 0) - 1,
             XlsxIntOr(Parser.GetAttr(u"style"), 0), float(std::clamp(Width * 7, 0.0, 1e6)),
             IsTrue(Parser.GetAttr(u"hidden"))});
    }
}

// Reads rows until the data ends, the row cap or cell budget is reached, or misplaced nesting is
// met. FUsedRows records how far real content goes and sets the final size of the grid.
void TXLSXDocument::ReadSheetData(THtSAXXMLParser& Parser)
{
    TExcelSheet& S = *FCurrentSheet;
    const int DataLevel = Parser.Level;
    // PreviousRow starts at -1 so that a first row without a number gets -1 + 2 - 1 = 0.
    int HiddenSeen = 0, VisibleSeen = 0, PreviousRow = -1;
    bool Stop = false;
    while (!Stop && Parser.Next() && Parser.Level >= DataLevel) {
        if (Parser.EventType() != seTagStart)
            continue;
        if (Parser.TagNS() != u"row") {
            Parser.SkipLevel();
            continue;
        }
        // "r" counts from 1; a row without a usable one follows the row
        // before it.
        const int Row = XlsxIntOr(Parser.GetAttr(u"r"), PreviousRow + 2) - 1;
        // Kept for rows that are skipped below too, so the next row without a number still counts
        // on from here.
        PreviousRow = Row;
        const bool Hidden = IsTrue(Parser.GetAttr(u"hidden"));
        if (IsBadRef(Row, 0)) {
            // Only a row that is a valid address but lies beyond what this sheet may hold is
            // reported; a malformed number is skipped silently.
            if (!IsBadCellRef(Row, 0))
                ReportBeyondSheetOnce(QStringLiteral("row ") + CutCount(qint64(Row) + 1));
            Parser.SkipLevel();
            continue;
        }
        // Only the cell data is given up here. SkipToLevel reads to the end of sheetData, so
        // LoadWorksheet still reaches the merges and conditional formats after it.
        if (RowBeyondPreviewCap(Row, MaxItems, HiddenSeen, S.RowsHiddenByDefault, Hidden, VisibleSeen)) {
            ReportRowCapCut(*this, Row, S.Name, MaxItems);
            Parser.SkipLevel();
            SkipToLevel(Parser, DataLevel);
            break;
        }
        // A refused reservation ends the data in the same orderly way.
        if (!ReserveRow(Row)) {
            Parser.SkipLevel();
            SkipToLevel(Parser, DataLevel);
            break;
        }
        // Rows may come out of order, so the mark only ever rises.
        FUsedRows = std::max(FUsedRows, Row + 1);
        if (Row >= S.RowCount)
            S.SetRowCount(Row + 1);
        // R is for the row's own attributes alone. Once cells are read it must not be used, since
        // a cell may name a later row and make S.Rows grow.
        TExcelRow& R = S.Rows[std::size_t(Row)];
        R.Present = true;
        if (Hidden)
            R.Flags |= 0x20;
        Hidden ? ++HiddenSeen : ++VisibleSeen;
        // Hidden rows past the cap keep their entry, so row numbers stay right, but their cells
        // are not read.
        if (Hidden && Row >= MaxItems) {
            Parser.SkipLevel();
            continue;
        }
        if (IsTrue(Parser.GetAttr(u"customHeight"))) {
            double Points = 0;
            ParseFileNumber(Parser.GetAttr(u"ht"), Points);
            // Stored in twentieths of a point: 15 points give 300. The clamp fits the value into
            // quint16.
            R.Height = quint16(std::clamp(std::nearbyint(Points * 20), 0.0, 65535.0));
        }
        if (IsTrue(Parser.GetAttr(u"customFormat"))) {
            R.HasFormat = true;
            // The row's s attribute counts only together with customFormat.
            R.Xf = XlsxIntOr(Parser.GetAttr(u"s"), 0);
        }
        const int RowLevel = Parser.Level;
        // ReadCell moves both on. Column starts at -1 so that a first cell without a reference
        // lands in column 0.
        int CellRow = Row, Column = -1;
        while (Parser.Next() && Parser.Level >= RowLevel) {
            if (Parser.EventType() != seTagStart)
                continue;
            if (Parser.TagNS() == u"row" || (Parser.TagNS() == u"c" && !ReadCell(Parser, CellRow, Column))) {
                // A row inside a row or a cell inside a cell ends the data.
                Stop = true;
                break;
            }
            // ReadCell has consumed a cell by now, so only foreign elements are skipped.
            if (Parser.TagNS() != u"c")
                Parser.SkipLevel();
        }
    }
    // Drops rows that the dimension announced but nothing used: a size of 500 rows with data down
    // to row 20 leaves 20.
    S.Rows.resize(std::size_t(FUsedRows));
    S.RowCount = FUsedRows;
}

// Reads one cell and its display text. Row and Column carry the position from cell to cell. False
// means that the whole sheet data must end, because the budget refused the cell or a row or cell
// was nested in it; a skipped or empty cell still gives true.
bool TXLSXDocument::ReadCell(THtSAXXMLParser& Parser, int& Row, int& Column)
{
    // A cell without a reference follows the one before it in its row.
    const QString Ref = Parser.GetAttr(u"r");
    TXlsxCellRef At{Row, Column + 1};
    if (!Ref.isEmpty())
        At = ParseCellRef(Ref);
    Column = At.Column;
    if (IsBadRef(At.Row, At.Column)) {
        if (!IsBadCellRef(At.Row, At.Column))
            ReportBeyondSheetOnce(QStringLiteral("cell ") + Ref);
        Parser.SkipLevel();
        return true;
    }
    // Later cells without a reference stay in the row this one named.
    Row = At.Row;
    if (!ReserveCell(At.Row, At.Column))
        return false;
    FUsedRows = std::max(FUsedRows, At.Row + 1);
    TExcelCell& Cell = EnsureCell(At.Row, At.Column);
    int NumFmt = 0;
    if (!TextOnly) {
        const int Xf = XlsxIntOr(Parser.GetAttr(u"s"), 0);
        // An index that does not fit gives format 0. The value 0xFFFF fits but is not looked up,
        // so NumFmt stays 0.
        Cell.Xf = quint16(Xf >= 0 && Xf <= 0xFFFF ? Xf : 0);
        if (Cell.Xf != 0xFFFF)
            NumFmt = EffectiveNumFmt(Cell.Xf);
    }
    const QString T = Parser.GetAttr(u"t");
    // 0 is a shared string, 1 a number, 2 a Boolean and 3 an error. Everything else, including a
    // missing t, starts as 7 and may still turn out to be a number below.
    const quint8 Type = T == u"b" ? 2 : T == u"e" ? 3 : T == u"n" ? 1 : T == u"s" ? 0 : 7;
    const bool IsText = Type == 0 || T == u"str" || T == u"inlineStr";
    QString Value;
    bool Rich = false;
    int SharedIndex = -1;
    const int CellLevel = Parser.Level;
    while (Parser.Next() && Parser.Level >= CellLevel) {
        if (Parser.EventType() != seTagStart)
            continue;
        const QString& Name = Parser.TagNS();
        if (Name == u"row" || Name == u"c")
            return false;
        if (Name == u"v") {
            Value = XlsxElementText(Parser);
            if (Type == 0) {
                // The element holds an index into the shared strings. One that is unreadable or
                // past the end gives empty text, and the cell is then left without content.
                const int Index = XlsxIntOr(Value, -1);
                const bool Known = Index >= 0 && Index < int(FSharedStrings.size());
                Value = Known ? FSharedStrings[std::size_t(Index)].Text : QString();
                Rich = Known && FSharedStrings[std::size_t(Index)].Rich;
                SharedIndex = Known ? Index : -1;
            }
        } else if (Name == u"is") {
            XlsxReadStringItem(Parser, Value, Rich);
        } else {
            Parser.SkipLevel();
        }
    }
    // A cell without a value keeps its format, so borders and fills still show.
    if (Value.isEmpty())
        return true;
    if (!Rich)
        CutCellText(*this, Value);
    // Value is about to become display text, while the number has to come from what the file
    // holds: 0.5 shown as 50% must keep the value 0.5.
    const QString Raw = Value;
    quint8 Kind = Type;
    if (Type == 2) {
        // A Boolean shows as the spreadsheet shows it, whatever its format.
        Value = Value.trimmed() == u"0" || Value.trimmed().compare(u"false", Qt::CaseInsensitive) == 0
                    ? QStringLiteral("FALSE")
                    : QStringLiteral("TRUE");
    } else if (IsText) {
        // A string stays a string: its text is never read as a number.
        if (NumFmt != 0 && !Rich)
            Value =
                SharedIndex >= 0 ? FormattedSharedString(SharedIndex, NumFmt) : FormatCellValue(Value, NumFmt, true);
    } else if (NumFmt == 0) {
        double Number = 0;
        // A run of digits is shown exactly as written, so long identifiers do not pass through a
        // double and lose digits. Other numbers get the General text.
        if (IsDecimalDigits(Value)) {
            Kind = 1;
        } else if (ParseFileNumber(Value, Number)) {
            Value = SheetGeneralText(Number, 5);
            Kind = 1;
        }
    } else {
        Value = FormatCellValue(Value, NumFmt, IsText);
        // The format decides the kind, so a number shown by a date format does not count as a
        // plain number. Ids up to 70 are looked up among the built-in formats, higher ones among
        // the workbook's own.
        Kind = NumFmt <= 70 ? quint8(BuiltinNumberFormat(NumFmt).Kind) : CustomFormatKind(NumFmt);
    }
    Cell.Text = Value;
    Cell.Rich = Rich;
    Cell.Kind = Kind;
    Cell.General = Kind == 1 && NumFmt == 0 && !IsText;
    // Only cells of kind 1 get a numeric Value; ApplyConditionalRule compares the others by their
    // text.
    if (Kind == 1)
        ParseFileNumber(Raw, Cell.Value);
    return true;
}

void TXLSXDocument::ReadMergeCells(THtSAXXMLParser& Parser)
{
    // Only merges set spans, so nothing needs clearing first: clearing the
    // grid for every merge list would make a list of empty lists quadratic.
    TExcelSheet& S = *FCurrentSheet;
    // RowCount and MaxColumnUsed have to be final by now, as the ranges are cut to them; the
    // schema puts the merges after the cells.
    const int Level = Parser.Level;
    while (Parser.Next() && Parser.Level >= Level) {
        if (Parser.EventType() != seTagStart || Parser.TagNS() != u"mergeCell")
            continue;
        const QString Ref = Parser.GetAttr(u"ref");
        const qsizetype Colon = Ref.indexOf(u':');
        // A reference to a single cell merges nothing.
        if (Colon < 0)
            continue;
        const TXlsxCellRef First = ParseCellRef(QStringView(Ref).left(Colon));
        const TXlsxCellRef Last = ParseCellRef(QStringView(Ref).mid(Colon + 1));
        if (IsBadRef(First.Row, First.Column) || IsBadRef(Last.Row, Last.Column) || First.Row >= S.RowCount)
            continue;
        // Merges cover only the used range, so they never grow the grid.
        if (First.Column > S.MaxColumnUsed)
            continue;
        // Cut to the used grid: A1:C1000 on a sheet of 20 rows ends at row 19.
        const TXlsxCellRange Range{First.Row, std::min(Last.Row, S.RowCount - 1), First.Column,
                                   std::min(Last.Column, S.MaxColumnUsed)};
        // Drops references whose corners are reversed, which the cut above does not put in order.
        if (Range.LastRow < Range.FirstRow || Range.LastColumn < Range.FirstColumn)
            continue;
        ApplyMerge(Range);
    }
}

// A merge is applied whole or not at all. When the budget does not cover its area it is reported
// and the cells stay separate.
void TXLSXDocument::ApplyMerge(const TXlsxCellRange& Range)
{
    // Widened to 64 bits first, because the product of rows and columns can exceed an int.
    const qint64 Area =
        (qint64(Range.LastRow) - Range.FirstRow + 1) * (qint64(Range.LastColumn) - Range.FirstColumn + 1);
    // The area is compared first, so an oversized merge never reaches ReserveMerge.
    if (Area > FMergesLeft || !ReserveMerge(Range)) {
        ReportMergeBudgetCut(*this, Range.FirstRow, Range.FirstColumn, FCurrentSheet->Name);
        return;
    }
    FMergesLeft -= Area;
    for (int r = Range.FirstRow; r <= Range.LastRow; ++r) {
        // Called for its effect, not its result: the row has to reach the last column before it is
        // indexed below. Cells is taken only afterwards, since growing would invalidate it.
        FCurrentSheet->GetCell(r, Range.LastColumn);
        std::vector<TExcelCell>& Cells = FCurrentSheet->Rows[std::size_t(r)].Cells;
        // All cells but the top left one are marked as covered. B2:D4 covers 8 cells and gives the
        // anchor spans of 3 by 3.
        for (int c = Range.FirstColumn; c <= Range.LastColumn; ++c)
            if (r != Range.FirstRow || c != Range.FirstColumn)
                Cells[std::size_t(c)].Covered = true;
    }
    TExcelCell& Anchor = EnsureCell(Range.FirstRow, Range.FirstColumn);
    Anchor.ColSpan = qint16(Range.LastColumn - Range.FirstColumn + 1);
    Anchor.RowSpan = Range.LastRow - Range.FirstRow + 1;
}

void TXLSXDocument::ReadConditionalFormatting(THtSAXXMLParser& Parser)
{
    // The attribute belongs to the element the parser stands on now, so it must be read before the
    // first Next.
    const std::vector<TXlsxCellRange> Ranges = ParseSqref(Parser.GetAttr(u"sqref"));
    const int Level = Parser.Level;
    while (Parser.Next() && Parser.Level >= Level) {
        if (Parser.EventType() != seTagStart || Parser.TagNS() != u"cfRule")
            continue;
        // Other rule types are read through as well, to keep the parser in step, but they are not
        // applied.
        const bool CellIs = Parser.GetAttr(u"type") == u"cellIs";
        // Builds a script expression: greaterThan with the formula 100 becomes value>100.
        QString Expression = QStringLiteral("value") + ConditionOperator(Parser.GetAttr(u"operator"));
        const int DxfId = XlsxIntOr(Parser.GetAttr(u"dxfId"), 0);
        const int RuleLevel = Parser.Level;
        // Only a formula that is the first child is used; a second one, or whatever else follows,
        // is skipped.
        bool First = true;
        while (Parser.Next() && Parser.Level >= RuleLevel) {
            if (Parser.EventType() != seTagStart)
                continue;
            if (First && Parser.TagNS() == u"formula")
                Expression += XlsxElementText(Parser);
            else
                Parser.SkipLevel();
            First = false;
        }
        if (CellIs)
            ApplyConditionalRule(Ranges, Expression, DxfId);
    }
}

// Tests the rule on every cell of its ranges. A match replaces the cell's Style, so of several
// matching rules the last one read wins.
void TXLSXDocument::ApplyConditionalRule(const std::vector<TXlsxCellRange>& Ranges, const QString& Expression,
                                         int DxfId)
{
    const QString Css = DifferentialFormatCss(DxfId);
    // An unknown format gives empty CSS, which would wipe the style set by an earlier rule.
    if (DxfId < 0 || DxfId >= int(FDxfList.size()))
        return;
    TExcelSheet& S = *FCurrentSheet;
    try {
        // Compiled once for the rule; only the variable changes from cell to cell.
        const auto Rule = TScriptExpression::CreateAndParse(Expression, THtScriptProfile::Document);
        // Only cells already read are tested: a rule over whole columns
        // creates nothing.
        for (const TXlsxCellRange& Range : Ranges) {
            // The sizes become int before the subtraction, so an empty sheet gives -1 and the loop
            // does not run.
            const int LastRow = std::min<int>(Range.LastRow, int(S.Rows.size()) - 1);
            for (int r = Range.FirstRow; r <= LastRow; ++r) {
                std::vector<TExcelCell>& Cells = S.Rows[std::size_t(r)].Cells;
                const int LastColumn = std::min<int>(Range.LastColumn, int(Cells.size()) - 1);
                for (int c = Range.FirstColumn; c <= LastColumn; ++c) {
                    // The count is a member shared by the rules. When it runs out, cells already
                    // styled keep their style.
                    if (FChecksLeft <= 0)
                        return;
                    --FChecksLeft;
                    TExcelCell& Cell = Cells[std::size_t(c)];
                    // Numbers are compared as numbers and the rest as displayed text, so value>100
                    // sees 20 as less than 100, not as a later string.
                    Rule->SetVar(QStringLiteral("value"), Cell.Kind == 1 ? Variant(Cell.Value) : Variant(Cell.Text));
                    if (Rule->Calc().ToBool())
                        Cell.Style = Css;
                }
            }
        }
    } catch (const std::exception&) {
        // A rule that does not compile or evaluate is left out.
    }
}
