/*
 * Holds the cell grid of one worksheet and turns it into an HTML table or plain text. Loading code
 * fills the grid through GetCell, then column ranges, merges and drawings are applied to it. For
 * output, HiddenRowMap and LastColumn settle which rows and columns are shown, and each visible
 * cell is written with its format, merged borders, spans and drawings. Formats are looked up by
 * number and cached for the length of one rendering. SheetsToHTML and SheetsToText join the sheets
 * of a workbook, the former with one text allowance shared by all of them.
 */
#include "pressbench/office/sheets/excel/excel_sheet.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/sheets/excel/excel_cell_fit.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"
#include "pressbench/office/sheets/excel/sheet_page.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"
#include "pressbench/office/word/word_sections.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Stands in a cell's Xf when the cell names no format; the row's or column's format then applies
// through DefaultXf.
constexpr quint16 NoXf = 0xFFFF;
// Zero-based, so ApplyMerges accepts 256 columns.
constexpr int MaxBinaryColumn = 255;
// Columns that drawings may add beyond the cells: a picture a few screens
// wide, not a hostile reach to the last column.
constexpr qint64 MaxDrawingColumns = 256;

bool IsBlank(const QString& Text)
{
    return Text.trimmed().isEmpty();
}

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

// The sheet division's margin and padding, left and right together.
constexpr double SheetBoxSides = 64;

// How a cell format lets text run on over the empty cells to its right:
// the share of the text's width that lies right of the cell's left edge
// (none for wrapped and right-aligned text, half for centred text).
struct TTextRun
{
    // TextReach multiplies the estimated text width by this; 0 takes the cell out of the page
    // width altogether.
    double Share = 1;
    // Used when the format gives no readable font size.
    double FontPixels = 15;
};

// Reads alignment, wrapping and font size from a format's CSS. A size in points becomes pixels at
// 4/3, so 12pt gives 16; any other value loses its last two characters and counts as pixels. An
// empty or unreadable size leaves the default.
TTextRun TextRunOf(const TCSSStyleSet& Set)
{
    TTextRun Run;
    const QString Align = Set.GetValue(u"text-align");
    if (Set.GetValue(u"white-space").startsWith(u"pre-wrap") || Align.startsWith(u"right")
        || Align.startsWith(u"justify"))
        Run.Share = 0;
    else if (Align.startsWith(u"center"))
        Run.Share = 0.5;
    const QString Size = Set.GetValue(u"font-size");
    bool Ok = false;
    const double Value = Size.left(Size.size() - 2).toDouble(&Ok);
    if (Ok && Value > 0)
        Run.FontPixels = Size.endsWith(u"pt") ? Value * 4 / 3 : Value;
    return Run;
}

// A generous width of a cell's text in pixels: no face is measured here,
// and a page a little too wide loses nothing where one too narrow cuts.
double EstimatedTextWidth(const TExcelCell& Cell, double FontPixels)
{
    // Characters from U+1100 on count as a full em and the others as 0.6. "Total" at 15 pixels
    // gives 5 * 0.6 * 15 + 6 = 51. In rich text everything between angle brackets is markup and
    // adds no width.
    double Ems = 0;
    bool InTag = false;
    for (const QChar Ch : Cell.Text) {
        if (Cell.Rich && (Ch == u'<' || Ch == u'>'))
            InTag = Ch == u'<';
        else if (!InTag)
            Ems += Ch.unicode() >= 0x1100 ? 1.0 : 0.6;
    }
    return Ems * FontPixels + 6;
}

// Runs of blank rows or columns longer than these are left out of the
// table: a sheet's cells may begin at its last row and column, and only
// blank pages would print before them. Shorter runs space the sheet as
// its author laid it out.
constexpr int MaxBlankRows = 1000;
constexpr int MaxBlankColumns = 256;

// Decides whether a cell keeps its row and column out of the blank runs. Format 0 and NoXf do not
// count as a format of the cell's own, so cells that were merely created on the way to a farther
// column stay blank.
bool CellHolds(const TExcelCell& C)
{
    return !C.Text.isEmpty() || !C.AnchorHtml.isEmpty() || C.Covered || C.ColSpan > 1 || C.RowSpan > 1
           || !C.Style.isEmpty() || (C.Xf != NoXf && C.Xf != 0);
}

// Marks the entries of every run of unused ones longer than MaxRun.
std::vector<bool> LongBlankRuns(const std::vector<bool>& Used, std::size_t MaxRun)
{
    std::vector<bool> Dropped(Used.size(), false);
    for (std::size_t i = 0; i < Used.size();) {
        std::size_t End = i;
        while (End < Used.size() && !Used[End])
            ++End;
        // A run of exactly MaxRun entries stays; with a limit of 256, 256 blank columns are kept
        // and 257 are dropped whole.
        if (End - i > MaxRun)
            std::fill(Dropped.begin() + std::ptrdiff_t(i), Dropped.begin() + std::ptrdiff_t(End), true);
        // On a used entry End equals i, so the step of one is needed for the loop to advance.
        i = std::max(End, i + 1);
    }
    return Dropped;
}

// One flag per row and per column, true where it is left out. Both vectors stay empty when nothing
// may be dropped, which InRun reads as false for every index.
struct TBlankRuns
{
    std::vector<bool> Rows;
    std::vector<bool> Columns;
};

// The rows up to LastRow and the columns up to LastCol that lie in long
// runs holding nothing: no text, picture, merge or format. A sheet with an
// overlay keeps its grid, which the overlay is placed on.
TBlankRuns BlankRuns(const TExcelSheet& S, int LastRow, int LastCol)
{
    TBlankRuns Runs;
    if (!S.OverlayHtml.isEmpty() || LastRow < 0 || LastCol < 0)
        return Runs;
    std::vector<bool> UsedRows(std::size_t(LastRow) + 1, false);
    std::vector<bool> UsedColumns(std::size_t(LastCol) + 1, false);
    // A column format shows in empty cells too, so such a column counts as used.
    for (int c = 0; c <= LastCol && std::size_t(c) < S.Columns.size(); ++c)
        UsedColumns[std::size_t(c)] = S.Columns[std::size_t(c)].Xf != 0;
    // Rows that a drawing reaches into are kept even when their cells are empty.
    for (int r = 0; r <= LastRow && r < S.DrawingRows; ++r)
        UsedRows[std::size_t(r)] = true;
    for (int r = 0; r <= LastRow; ++r) {
        if (std::size_t(r) >= S.Rows.size())
            continue;
        const TExcelRow& Row = S.Rows[std::size_t(r)];
        if (Row.HasFormat && Row.Xf != 0)
            UsedRows[std::size_t(r)] = true;
        for (int c = 0; c < int(Row.Cells.size()); ++c) {
            const TExcelCell& Cell = Row.Cells[std::size_t(c)];
            if (!CellHolds(Cell))
                continue;
            // A picture keeps the rows and columns it covers.
            const int Down = std::min(LastRow, r + std::max<int>(Cell.AnchorRows, 1) - 1);
            // Only the drawing's height is spread downwards here. The lower rows of a merge are
            // kept by their own Covered cells, which CellHolds accepts.
            for (int k = r; k <= Down; ++k)
                UsedRows[std::size_t(k)] = true;
            // Sideways both the merge and the drawing count, whichever reaches farther, cut at
            // LastCol.
            const int Reach = std::min(LastCol, c + std::max<int>({Cell.ColSpan, Cell.AnchorColumns, 1}) - 1);
            for (int k = c; k <= Reach; ++k)
                UsedColumns[std::size_t(k)] = true;
        }
    }
    Runs.Rows = LongBlankRuns(UsedRows, MaxBlankRows);
    Runs.Columns = LongBlankRuns(UsedColumns, MaxBlankColumns);
    return Runs;
}

bool InRun(const std::vector<bool>& Run, int Index)
{
    return Index >= 0 && std::size_t(Index) < Run.size() && Run[std::size_t(Index)];
}

}  // namespace

// FFormats is null when the document does not supply cell formats itself; FormatCss then takes
// them from the XLSX styles, and DefaultXf leaves format 0 as it is.
TExcelSheet::TExcelSheet(THtOfficeDocument* ADocument)
    : FDocument(ADocument), FFormats(dynamic_cast<ISheetCellFormats*>(ADocument))
{}

// Gives the cell for writing and creates whatever is missing: the row, the cells from column 0 up
// to this one, and columns of default width. A reference that names no cell is refused before
// anything is allocated. The returned reference holds only until a later call makes Rows or the
// row's cells grow.
TExcelCell& TExcelSheet::GetCell(int Row, int Column)
{
    if (IsBadCellRef(Row, Column))
        throw EHtOfficeFileCorrupted(QStringLiteral("The worksheet is corrupted: a cell reference names no cell"));
    if (Rows.size() < std::size_t(Row) + 1)
        Rows.resize(std::size_t(Row) + 16);
    if (Row >= RowCount)
        RowCount = Row;
    std::vector<TExcelCell>& Cells = Rows[std::size_t(Row)].Cells;
    if (Cells.size() < std::size_t(Column) + 1)
        Cells.resize(std::size_t(Column) + 1);
    if (Columns.size() < std::size_t(Column) + 1)
        Columns.resize(std::size_t(Column) + 1, TExcelCol{float(DefaultColumnWidth), false, 0});
    MaxColumnUsed = std::max(MaxColumnUsed, Column);
    return Cells[std::size_t(Column)];
}

// Grows Rows with 64 spare entries but never shrinks it, so Rows can be longer than RowCount;
// loops over shown rows take the smaller of the two or test the index.
void TExcelSheet::SetRowCount(int N)
{
    RowCount = N;
    if (N > 0 && Rows.size() < std::size_t(N))
        Rows.resize(std::size_t(N) + 64);
}

int TExcelSheet::RowHeightPixels(int Row) const
{
    return Row >= 0 && std::size_t(Row) < Rows.size() ? TwipsToPixels(Rows[std::size_t(Row)].Height) : 0;
}

// Heights are stored at 15 units to the pixel, so 20 pixels become 300. The field has 16 bits,
// which holds 4369 pixels at most. A row that does not exist is ignored rather than created.
void TExcelSheet::SetRowHeightPixels(int Row, int Pixels)
{
    if (Row >= 0 && std::size_t(Row) < Rows.size())
        Rows[std::size_t(Row)].Height = quint16(Pixels * 15);
}

// Looks at the row's own flag alone; IsRowHidden also takes the sheet's default into account.
bool TExcelSheet::IsRowFlagHidden(int Row) const
{
    return Row >= 0 && std::size_t(Row) < Rows.size() && (Rows[std::size_t(Row)].Flags & 0x20);
}

// The format from the low 12 bits of the raw row field, whether or not HasFormat is set. CellXf
// falls back to it when it is asked not to resolve defaults, while DefaultXf reads the row's Xf.
int TExcelSheet::RowXf(int Row) const
{
    return Row >= 0 && std::size_t(Row) < Rows.size() ? Rows[std::size_t(Row)].RawXf & 0x0FFF : 0;
}

// When rows are hidden by default, a row without a record of its own is hidden, as is one beyond
// the end of Rows. A row that is present goes by its own flag.
bool TExcelSheet::IsRowHidden(int Index) const
{
    if (Index < 0 || std::size_t(Index) >= Rows.size())
        return RowsHiddenByDefault;
    const TExcelRow& R = Rows[std::size_t(Index)];
    return (R.Flags & 0x20) || (RowsHiddenByDefault && !R.Present);
}

bool TExcelSheet::IsColumnHidden(int Column) const
{
    return Column >= 0 && std::size_t(Column) < Columns.size() && Columns[std::size_t(Column)].Hidden;
}

// Both ends are inclusive and cut to the known columns. Last below First gives 0, which happens
// for a drawing that spans no columns.
double TExcelSheet::ColumnsWidth(int First, int Last) const
{
    double Sum = 0;
    const int End = std::min<int>(Last, int(Columns.size()) - 1);
    for (int c = std::max(First, 0); c <= End; ++c)
        Sum += Columns[std::size_t(c)].Width;
    return Sum;
}

// Changes only columns that exist already, so it has to run after the cells have been read; a
// column created later gets the default width. Where ranges overlap, the later one wins.
void TExcelSheet::ApplyColumnInfo()
{
    for (const TExcelColumnRange& Range : ColumnRanges) {
        const int End = std::min<int>(Range.Last, int(Columns.size()) - 1);
        for (int c = std::max(Range.First, 0); c <= End; ++c)
            Columns[std::size_t(c)] = TExcelCol{Range.Width, Range.Hidden, Range.Xf};
    }
}

// Looks up without creating, unlike GetCell: null means the position was never filled.
const TExcelCell* TExcelSheet::CellAt(int Row, int Column) const
{
    if (Row < 0 || Column < 0 || std::size_t(Row) >= Rows.size())
        return nullptr;
    const std::vector<TExcelCell>& Cells = Rows[std::size_t(Row)].Cells;
    return std::size_t(Column) < Cells.size() ? &Cells[std::size_t(Column)] : nullptr;
}

// Data holds a 16-bit count, then 8 bytes for each merge: first row, last row, first column, last
// column. Rows from Threshold on are cut off. CellBudget belongs to the caller and shrinks with
// each accepted merge, so it can limit several calls together; a merge too large for what is left
// is reported and skipped, and later smaller ones may still fit.
void TExcelSheet::ApplyMerges(const QByteArray& Data, int Threshold, qint64& CellBudget)
{
    auto U16 = [&](int At) { return int(qFromLittleEndian<quint16>(Data.constData() + At)); };
    if (Data.size() < 2)
        return;
    const int Count = U16(0);
    // U16 does not check its position, so the loop ends at the last complete entry: 20 bytes hold
    // two merges even if the count says three.
    for (int i = 0; i < Count && 2 + 8 * (i + 1) <= Data.size(); ++i) {
        const int At = 2 + 8 * i;
        const int FirstRow = U16(At), FirstCol = U16(At + 4);
        int LastRow = U16(At + 2), LastCol = U16(At + 6);
        if (FirstRow >= Threshold || FirstCol > MaxBinaryColumn)
            continue;
        LastCol = std::min(LastCol, MaxBinaryColumn);
        // With 40 rows in use, a merge of a whole column from row 0 ends at row 39. The anchor's
        // own row and column are always kept, even past the content.
        LastRow = std::min(LastRow, Threshold - 1);
        // A merge of whole columns or rows reaches no further than the cells
        // the sheet holds, so that the grid stays the size of its content.
        LastRow = std::min(LastRow, std::max(FirstRow, RowCount - 1));
        LastCol = std::min(LastCol, std::max(FirstCol, MaxColumnUsed));
        if (LastRow < FirstRow || LastCol < FirstCol)
            continue;
        // Merges may not cover more cells than a workbook can reasonably show.
        // Covering a cell creates its row's cells from column 0 on.
        const qint64 Area = qint64(LastRow - FirstRow + 1) * (LastCol + 1);
        if (Area > CellBudget) {
            ReportMergeBudgetCut(*FDocument, FirstRow, FirstCol, Name);
            continue;
        }
        CellBudget -= Area;
        // The anchor is filled in completely before the loop below, because GetCell there may
        // reallocate the cells and invalidate this reference.
        TExcelCell& Anchor = GetCell(FirstRow, FirstCol);
        Anchor.ColSpan = qint16(LastCol - FirstCol + 1);
        Anchor.RowSpan = LastRow - FirstRow + 1;
        // An earlier, overlapping merge may have covered this cell, which would keep it from being
        // shown.
        Anchor.Covered = false;
        for (int r = FirstRow; r <= LastRow; ++r)
            for (int c = FirstCol; c <= LastCol; ++c)
                if (r != FirstRow || c != FirstCol)
                    GetCell(r, c).Covered = true;
    }
}

// A merge that starts in a hidden row would vanish with that row, so its anchor moves to the first
// shown row inside the merge. It relies on the merges and the row flags being complete. The old
// anchor becomes a covered cell without spans.
void TExcelSheet::LiftAnchorsFromHiddenRows()
{
    const int Limit = std::min<int>(RowCount, int(Rows.size()));
    for (int i = 0; i < Limit; ++i) {
        if (!IsRowHidden(i))
            continue;
        for (std::size_t c = 0; c < Rows[std::size_t(i)].Cells.size(); ++c) {
            TExcelCell& Cell = Rows[std::size_t(i)].Cells[c];
            if (Cell.Covered || Cell.RowSpan <= 1)
                continue;
            // The last row of the merge that really exists; if all rows up to it are hidden, the
            // anchor stays where it is.
            const int Last =
                int(std::min<qint64>({qint64(i) + Cell.RowSpan, qint64(RowCount), qint64(Rows.size())})) - 1;
            int j = i + 1;
            while (j <= Last && IsRowHidden(j))
                ++j;
            if (j > Last || Rows[std::size_t(j)].Cells.size() <= c)
                continue;
            TExcelCell& Target = Rows[std::size_t(j)].Cells[c];
            TExcelCell Moved = Cell;
            // The rows passed over come off the span: an anchor in row 2 spanning 4 rows, with
            // rows 2 and 3 hidden, moves to row 4 and spans 4 + 2 - 4 = 2.
            Moved.RowSpan = Cell.RowSpan + i - j;
            Moved.Covered = false;
            // The target cell is overwritten, so a drawing anchored there is taken along unless
            // the moved cell has one of its own.
            if (Moved.AnchorHtml.isEmpty()) {
                Moved.AnchorHtml = Target.AnchorHtml;
                Moved.AnchorColumns = Target.AnchorColumns;
                Moved.AnchorRows = Target.AnchorRows;
            }
            // Has to be recorded before the target is overwritten: MergedBorderCss still needs the
            // target's former format for the bottom border.
            const TExcelLiftedAnchor Lifted{j, int(c), i, Target.Xf};
            Target = std::move(Moved);
            // Several hidden rows can lift to the same shown row with their columns out of order.
            // Inserting in place keeps the list sorted by row and column, as the binary search in
            // FindLifted requires.
            auto Pos = std::lower_bound(LiftedAnchors.begin(), LiftedAnchors.end(), Lifted,
                                        [](const TExcelLiftedAnchor& A, const TExcelLiftedAnchor& B) {
                                            return A.Row != B.Row ? A.Row < B.Row : A.Column < B.Column;
                                        });
            LiftedAnchors.insert(Pos, Lifted);
            Cell.Covered = true;
            Cell.ColSpan = 0;
            Cell.RowSpan = 0;
        }
    }
    LiftedAnchors.shrink_to_fit();
}

const TExcelLiftedAnchor* TExcelSheet::FindLifted(int Row, int Column) const
{
    auto Pos = std::lower_bound(LiftedAnchors.begin(), LiftedAnchors.end(), std::pair(Row, Column),
                                [](const TExcelLiftedAnchor& A, const std::pair<int, int>& Key) {
                                    return A.Row != Key.first ? A.Row < Key.first : A.Column < Key.second;
                                });
    return Pos != LiftedAnchors.end() && Pos->Row == Row && Pos->Column == Column ? &*Pos : nullptr;
}

// The format of a position whose cell has none. A row with a format wins over the column even if
// its number is 0. For documents that ask for it, a result of 0 becomes 15.
int TExcelSheet::DefaultXf(int Row, int Column) const
{
    int Xf = 0;
    if (Row >= 0 && std::size_t(Row) < Rows.size() && Rows[std::size_t(Row)].HasFormat)
        Xf = Rows[std::size_t(Row)].Xf;
    else if (Column >= 0 && std::size_t(Column) < Columns.size())
        Xf = Columns[std::size_t(Column)].Xf;
    if (Xf == 0 && FFormats && FFormats->ResolvesZeroXfTo15())
        Xf = 15;
    return Xf;
}

// The cell's own format, if it has one. Otherwise Resolve selects the full fallback through row
// and column, and without it the raw row format is used.
int TExcelSheet::CellXf(int Row, int Column, bool Resolve) const
{
    const TExcelCell* Cell = CellAt(Row, Column);
    if (Cell && Cell->Xf != NoXf)
        return Cell->Xf;
    return Resolve ? DefaultXf(Row, Column) : RowXf(Row);
}

void TExcelSheet::FormatCss(int Xf, TCSSStyleSet& Set) const
{
    if (FFormats)
        FFormats->CellFormatCss(Xf, Set);
    else
        XlsxCellXFStyle(*FDocument, Xf, Set);
}

// The farthest right edge, in pixels, that text is expected to reach. Only the last cell with text
// in each row matters, since nothing after it stops its text. Numbers and covered cells are passed
// over. Centred text estimated at 300 pixels in a column starting at 200 reaches 200 + 0.5 * 300 =
// 350. ColumnLeft needs an entry for every column up to LastCol.
double TExcelSheet::TextReach(const std::vector<double>& ColumnLeft, const std::function<bool(int)>& RowShown,
                              int LastRow, int LastCol) const
{
    std::map<int, TTextRun> Runs;
    double Reach = 0;
    for (int r = 0; r <= LastRow && std::size_t(r) < Rows.size(); ++r) {
        if (!RowShown(r))
            continue;
        const std::vector<TExcelCell>& Cells = Rows[std::size_t(r)].Cells;
        int c = std::min<int>(LastCol, int(Cells.size()) - 1);
        while (c >= 0 && Cells[std::size_t(c)].Text.isEmpty())
            --c;
        if (c < 0 || Cells[std::size_t(c)].Kind != 0 || Cells[std::size_t(c)].Covered)
            continue;
        // Many cells share a format, so its CSS is built and read once for each number.
        const int Xf = CellXf(r, c, true);
        auto Run = Runs.find(Xf);
        if (Run == Runs.end()) {
            TCSSStyleSet Set;
            FormatCss(Xf, Set);
            Run = Runs.emplace(Xf, TextRunOf(Set)).first;
        }
        if (Run->second.Share > 0)
            Reach = std::max(Reach, ColumnLeft[std::size_t(c)]
                                        + Run->second.Share
                                              * EstimatedTextWidth(Cells[std::size_t(c)], Run->second.FontPixels));
    }
    return Reach;
}

// Collects what a format says about one border side. The cache is keyed by format alone, so each
// side needs a cache of its own.
QString TExcelSheet::BorderSideCss(int Xf, const QString& Side, TSideCache& Cache)
{
    auto Found = Cache.find(Xf);
    if (Found != Cache.end())
        return Found->second;
    // Starts by switching the side off, so that the anchor's own border disappears when this
    // format has none; declarations added after it override it.
    QString Text = QStringLiteral("border-") + Side + QStringLiteral(":none;");
    TCSSStyleSet Set;
    FormatCss(Xf, Set);
    const QString Own = QStringLiteral("border-") + Side;
    for (int i = 0; i < Set.Count(); ++i) {
        const TCSSStyleSetRec& Item = Set.Item(i);
        if (Item.Value.isEmpty())
            continue;
        if (Item.Name == u"border")
            Text += Own + u':' + Item.Value + u';';
        else if (Item.Name == Own || Item.Name.startsWith(Own + u'-'))
            Text += Item.Name + u':' + Item.Value + u';';
    }
    Cache.emplace(Xf, Text);
    return Text;
}

// HTML draws a merged cell with the anchor's format alone, while the sheet takes the right and
// bottom borders from the cells at those edges. This gives the declarations that make up the
// difference, or nothing when the edge cells would look the same as the anchor.
QString TExcelSheet::MergedBorderCss(int Row, int Column, TSideCache& Bottom, TSideCache& Right, bool Resolve)
{
    const TExcelCell* Cell = CellAt(Row, Column);
    if (!Cell)
        return {};
    const TExcelLiftedAnchor* Lifted = Cell->RowSpan > 0 ? FindLifted(Row, Column) : nullptr;
    if (Cell->ColSpan <= 1 && Cell->RowSpan <= 1 && !Lifted)
        return {};
    const int E = CellXf(Row, Column, Resolve);
    QString Text;
    if (Cell->ColSpan > 1) {
        // The other cells of a lifted merge's top row stayed in the hidden row, so the right edge
        // is looked up there.
        const int G = CellXf(Lifted ? Lifted->SourceRow : Row, Column + Cell->ColSpan - 1, Resolve);
        const QString Side = QStringLiteral("right");
        if (G != E && BorderSideCss(G, Side, Right) != BorderSideCss(E, Side, Right))
            Text = BorderSideCss(G, Side, Right);
    }
    const qint64 LastRow = qint64(Row) + Cell->RowSpan - 1;
    if (LastRow >= 0 && LastRow < qint64(Rows.size())) {
        int H;
        // With one row left, the bottom edge cell is the very cell the anchor was moved onto; its
        // former format survives only in the lifted entry.
        if (Lifted && Cell->RowSpan == 1) {
            H = Lifted->Xf;
            if (H >= NoXf)
                H = Resolve ? DefaultXf(Lifted->Row, Column) : RowXf(Lifted->Row);
        } else {
            H = CellXf(int(LastRow), Column, Resolve);
        }
        const QString Side = QStringLiteral("bottom");
        if (H != E && BorderSideCss(H, Side, Bottom) != BorderSideCss(E, Side, Bottom))
            Text += BorderSideCss(H, Side, Bottom);
    }
    return Text;
}

// Entry r counts the hidden rows before row r, with one more entry for the total. With 5 rows, of
// which 1 and 3 are hidden, the map is 0, 0, 1, 1, 2, 2. Row r is hidden exactly where entry r is
// less than entry r + 1. An empty map means that no row is hidden, and callers must test for that
// before indexing.
std::vector<int> TExcelSheet::HiddenRowMap() const
{
    int First = -1;
    for (int r = 0; r < RowCount && First < 0; ++r)
        if (IsRowHidden(r))
            First = r;
    if (First < 0)
        return {};
    std::vector<int> Map(std::size_t(RowCount) + 1, 0);
    int Hidden = 0;
    for (int r = First; r < RowCount; ++r) {
        Map[std::size_t(r)] = Hidden;
        if (IsRowHidden(r))
            ++Hidden;
    }
    Map[std::size_t(RowCount)] = Hidden;
    return Map;
}

// Takes the hidden rows out of a span. With the map 0, 0, 1, 1, 2, 2, a span of 4 from row 0
// becomes 4 + 0 - 2 = 2. Spans running past the end are measured against the total, and an empty
// map leaves the span alone.
int TExcelSheet::VisibleRowSpan(const std::vector<int>& Map, int Row, int Span) const
{
    const int LastIndex = int(Map.size()) - 1;
    if (Map.empty() || Span <= 0 || Row >= LastIndex)
        return Span;
    return Span + Map[std::size_t(Row)] - Map[std::size_t(std::min<qint64>(qint64(Row) + Span, LastIndex))];
}

// The last column worth showing. It begins with the widest row or drawing, cut to the known
// columns, and is then pulled back to where content ends. If there are no columns at all the
// result is -1, and the callers' loops do nothing.
int TExcelSheet::LastColumn(const std::vector<int>& Map) const
{
    int Last = 0;
    for (const TExcelRow& R : Rows) {
        Last = std::max(Last, int(R.Cells.size()) - 1);
        // A drawing reaches as far as its anchor: its columns are shown.
        for (std::size_t c = 0; c < R.Cells.size(); ++c)
            if (!R.Cells[c].AnchorHtml.isEmpty())
                Last = std::max(Last, int(c) + R.Cells[c].AnchorColumns - 1);
    }
    Last = std::min(Last, int(Columns.size()) - 1);
    auto Used = [](const TExcelCell& C) { return !C.Text.isEmpty() || C.Covered || !C.AnchorHtml.isEmpty(); };
    const int Rowsn = std::min<int>(RowCount, int(Rows.size()));
    if (!Map.empty()) {
        int UsedLast = 0;
        for (int r = 0; r < Rowsn; ++r) {
            // Content in a hidden row must not widen the table.
            if (Map[std::size_t(r)] < Map[std::size_t(r) + 1])
                continue;
            const std::vector<TExcelCell>& Cells = Rows[std::size_t(r)].Cells;
            for (int c = 0; c < int(Cells.size()); ++c)
                if (Used(Cells[std::size_t(c)]))
                    UsedLast = std::max(UsedLast, Cells[std::size_t(c)].AnchorHtml.isEmpty()
                                                      ? c
                                                      : c + Cells[std::size_t(c)].AnchorColumns);
        }
        Last = std::min(Last, UsedLast);
    } else {
        std::vector<bool> Filled(std::size_t(std::max(Last + 1, 0)), false);
        for (int r = 0; r < Rowsn; ++r) {
            const std::vector<TExcelCell>& Cells = Rows[std::size_t(r)].Cells;
            for (int c = 0; c < int(Cells.size()) && c <= Last; ++c) {
                const TExcelCell& C = Cells[std::size_t(c)];
                if (!Used(C))
                    continue;
                const int Reach =
                    C.AnchorHtml.isEmpty() ? c : std::min(Last, c + std::max<int>(C.AnchorColumns - 1, 0));
                for (int k = c; k <= Reach; ++k)
                    Filled[std::size_t(k)] = true;
            }
        }
        // Drops empty columns from the right but keeps column 0.
        while (Last > 0 && !Filled[std::size_t(Last)])
            --Last;
    }
    return Last;
}

// Text or drawings in hidden columns do not count, nor does text of white space alone. A row
// outside Rows is empty.
bool TExcelSheet::RowEmpty(int Row) const
{
    if (Row < 0 || std::size_t(Row) >= Rows.size())
        return true;
    const std::vector<TExcelCell>& Cells = Rows[std::size_t(Row)].Cells;
    for (int c = 0; c < int(Cells.size()); ++c)
        if (!IsColumnHidden(c) && (!IsBlank(Cells[std::size_t(c)].Text) || !Cells[std::size_t(c)].AnchorHtml.isEmpty()))
            return false;
    return true;
}

// A covered or missing cell is not written. An anchor in a hidden column still is, as long as
// another column of its span is shown: with ColSpan 3 at hidden column 1, a shown column 2 is
// enough.
bool TExcelSheet::CellVisible(int Row, int Column, int LastCol) const
{
    const TExcelCell* Cell = CellAt(Row, Column);
    if (!Cell || Cell->Covered)
        return false;
    if (!IsColumnHidden(Column))
        return true;
    const int Reach = std::min(LastCol, Column + std::max<int>(Cell->ColSpan, 1) - 1);
    for (int c = Column + 1; c <= Reach; ++c)
        if (!IsColumnHidden(c))
            return true;
    return false;
}

// Makes room for a drawing whose last row is the zero-based LargestToRow. Growth of more than 5000
// rows or 250000 cells is refused and leaves DrawingRows as it was; a sheet 100 columns wide may
// thus gain 2500 rows. DrawingRows then protects these empty rows from being trimmed by
// GetHTMLWithin and BlankRuns.
void TExcelSheet::ExtendRowsForDrawing(int LargestToRow)
{
    const int Target = int(std::min<qint64>(qint64(LargestToRow) + 1, FDocument->MaxItems));
    if (Target <= 0)
        return;
    if (RowCount < Target) {
        const qint64 Added = qint64(Target) - RowCount;
        const qint64 ColumnCount =
            std::max<qint64>(1, std::min<qint64>(qint64(MaxColumnUsed) + 1, FDocument->MaxColumns));
        if (Added >= 5001 || Added * ColumnCount > 250000)
            return;
        SetRowCount(Target);
    }
    DrawingRows = std::max(DrawingRows, Target);
}

// Only the column list grows, not the cells of the rows; GetHTMLWithin fills the missing positions
// with empty cells.
void TExcelSheet::ExtendColumnsForDrawing(int LargestToColumn)
{
    const qint64 Target = std::min<qint64>(qint64(LargestToColumn) + 1, FDocument->MaxColumns);
    const qint64 Added = Target - qint64(Columns.size());
    if (Added <= 0 || Added > MaxDrawingColumns || Added * std::max(RowCount, 1) > 250000)
        return;
    Columns.resize(std::size_t(Target), TExcelCol{float(DefaultColumnWidth), false, 0});
}

// Looks from Column up to, but not including, NextVisible: drawings anchored at cells that are not
// written themselves belong to the written cell before them.
bool TExcelSheet::HasAnchoredObjects(int Row, int Column, int NextVisible) const
{
    for (int i = Column; i < NextVisible; ++i)
        if (const TExcelCell* Cell = CellAt(Row, i); Cell && !Cell->AnchorHtml.isEmpty())
            return true;
    return false;
}

// Places each drawing in a box relative to the cell at Column. A drawing anchored two columns
// farther, with columns 64 pixels wide, gets a left offset of 128. The height adds up the shown
// rows under the anchor, each at least 16 pixels, and ends with the sheet.
void TExcelSheet::AnchoredObjectsHtml(int Row, int Column, int NextVisible, TFastString& Out) const
{
    for (int i = Column; i < NextVisible; ++i) {
        const TExcelCell* Cell = CellAt(Row, i);
        if (!Cell || Cell->AnchorHtml.isEmpty())
            continue;
        const long Width = std::max(0L, std::lround(ColumnsWidth(i, i + Cell->AnchorColumns - 1)));
        long Height = 0;
        const int EndRow = int(std::min<qint64>(qint64(Row) + Cell->AnchorRows, RowCount));
        // A row of no height of its own shows at the default height.
        for (int r = Row; r < EndRow; ++r)
            if (!IsRowHidden(r))
                Height += std::max(RowHeightPixels(r) ? RowHeightPixels(r) : DefaultRowHeight, 16);
        const long Left = i == Column ? 0 : std::lround(ColumnsWidth(Column, i - 1));
        Out.Add(QStringLiteral("<div style=\"position:absolute;width:%1px;height:%2px;left:%3px;top:0px;\">")
                    .arg(Width)
                    .arg(std::max(0L, Height))
                    .arg(Left));
        Out.Add(Cell->AnchorHtml).Add(u"</div>");
    }
}

bool TExcelSheet::ShowsNothing() const
{
    if (!OverlayHtml.isEmpty())
        return false;
    for (const TExcelRow& Row : Rows)
        for (const TExcelCell& Cell : Row.Cells)
            if (!Cell.Text.isEmpty())
                return false;
    return true;
}

// Renders the sheet alone with a full text allowance; when the allowance runs out, the HTML holds
// the part written until then.
void TExcelSheet::GetHTML(QString& HTML)
{
    qint64 TextLeft = MaxSheetHtmlTextCharacters;
    GetHTMLWithin(HTML, TextLeft);
}

// Writes the whole sheet and takes the characters of each cell off TextLeft, which the caller may
// carry on to the next sheet. The result is false when the allowance ended the sheet early; HTML
// is still a closed table then. With Section given, the page size goes there instead of into the
// HTML, so that the caller can place it before the sheet.
bool TExcelSheet::GetHTMLWithin(QString& HTML, qint64& TextLeft, QString* Section)
{
    const std::vector<int> Map = HiddenRowMap();
    auto HiddenInMap = [&](int r) { return !Map.empty() && Map[std::size_t(r)] < Map[std::size_t(r) + 1]; };
    int LastCol = LastColumn(Map);
    if (LastCol >= FDocument->MaxColumns) {
        LastCol = FDocument->MaxColumns - 1;
        ReportSheetCut(*FDocument, QStringLiteral("column ") + SheetColumnName(LastCol + 1), Name,
                       QStringLiteral("preview cap of %1 columns").arg(CutCount(FDocument->MaxColumns)));
    }
    int LastRow = RowCount - 1;
    // Empty rows at the end are trimmed only above index 1000 and never from rows a drawing needs.
    // One empty row is kept after the content: if row 1200 is the last one filled, the table ends
    // at 1201.
    while (LastRow > 1000 && LastRow >= DrawingRows && RowEmpty(LastRow))
        --LastRow;
    LastRow = std::min(LastRow + 1, RowCount - 1);
    const TBlankRuns Blank = BlankRuns(*this, LastRow, LastCol);
    const auto Shown = [&](int c) { return !IsColumnHidden(c) && !InRun(Blank.Columns, c); };
    // Every row walks these instead of the whole width: a far cell with
    // long blank runs before it would cost rows times columns.
    std::vector<int> ShownColumns;
    double TableWidth = 0;
    std::vector<double> ColumnLeft(std::size_t(LastCol) + 1);
    for (int c = 0; c <= LastCol; ++c) {
        // A column that is left out has no width and starts where the next shown one does.
        ColumnLeft[std::size_t(c)] = TableWidth;
        if (!Shown(c))
            continue;
        ShownColumns.push_back(c);
        if (std::size_t(c) < Columns.size())
            TableWidth += Columns[std::size_t(c)].Width;
    }
    // Text that runs on past the last column prints as well.
    const double Reach = TextReach(
        ColumnLeft, [&](int r) { return !HiddenInMap(r) && !InRun(Blank.Rows, r); }, LastRow, LastCol);

    TFastString Out(128000);
    if (DefaultRowHeight)
        Out.Add(u"<style> #sheet").Add(Number).Add(u" tr {height:").Add(DefaultRowHeight).Add(u"px}</style>");
    // The page has to hold the wider of table and running text, plus the 50 pixel heading column
    // and the box sides: 850 with headings gives 850 + 50 + 64 = 964.
    const QString Page = SheetPageSize(PageSize, std::max(TableWidth, Reach) + (ShowHeadings ? 50 : 0) + SheetBoxSides);
    if (Section)
        *Section = Page;
    else if (!Page.isEmpty())
        Out.Add(u"<doc-section size=\"").Add(Page).Add(u"\"></doc-section>");
    if (!Name.isEmpty())
        Out.Add(u"<h2 class=\"sheetname\">").Add(Escaped(Name)).Add(u"</h2>");
    if (!OverlayHtml.isEmpty())
        Out.Add(u"<div style=\"position:absolute\">").Add(OverlayHtml).Add(u"</div>");
    Out.Add(u"<table class=\"sheettable\" id=\"sheet")
        .Add(Number)
        .Add(u"\" style=\"font-size: 11px;border-collapse: collapse; table-layout: fixed;");
    if (TableWidth > 1)
        Out.Add(u"width:").Add(FloatToStrDec(2, TableWidth)).Add(u"px;");
    Out.Add(u"\"");
    if (ShowHeadings)
        Out.Add(u" border=\"1\" bordercolor=\"#eee\"");
    Out.Add(u"><colgroup>");
    if (ShowHeadings)
        Out.Add(u"<col width=\"50\"/>");
    for (const int c : ShownColumns) {
        const long W = std::size_t(c) < Columns.size() ? std::lround(Columns[std::size_t(c)].Width) : 0;
        if (W == 0)
            Out.Add(u"<col/>");
        else
            Out.Add(u"<col width=\"").Add(int(W)).Add(u"\"/>");
    }
    Out.Add(u"</colgroup>");

    TSideCache BottomCache, RightCache;
    TNumberFit Fit;
    // The base font has to be set before the first number is fitted, because FittedNumber builds
    // each format's font on it and then keeps the result.
    if (!FFormats) {
        TCSSStyleSet DefaultFont;
        XlsxDefaultFontStyle(*FDocument, DefaultFont);
        Fit.Base = CellFontOf(DefaultFont, Fit.Base);
    }
    bool Whole = true;
    for (int r = 0; r <= LastRow && Whole; ++r) {
        if (HiddenInMap(r) || InRun(Blank.Rows, r))
            continue;
        Out.Add(u"<tr ");
        const int H = RowHeightPixels(r);
        if (H != 0 && H < DefaultRowHeight)
            Out.Add(u"style=\"min-height:0px;height:").Add(H).Add(u"px\"");
        else if (H != 0 && H != DefaultRowHeight)
            Out.Add(u"style=\"height:").Add(H).Add(u"px\"");
        Out.Add(u">\r\n");
        if (ShowHeadings)
            Out.Add(u"<td style=\"font-size: 10px; color: gray\">").Add(r + 1).Add(u"</td>");
        const int CellCount = std::size_t(r) < Rows.size() ? int(Rows[std::size_t(r)].Cells.size()) : 0;
        for (int c = 0; c <= LastCol && c < CellCount; ++c) {
            if (!CellVisible(r, c, LastCol) || InRun(Blank.Columns, c))
                continue;
            const TExcelCell& Cell = Rows[std::size_t(r)].Cells[std::size_t(c)];
            // A cell is written in full or not at all. The check comes before its tag is opened,
            // so the row and the table can still be closed properly.
            if (Cell.Text.size() > TextLeft) {
                ReportSheetCut(
                    *FDocument, QStringLiteral("cell ") + SheetCellName(r, c), Name,
                    QStringLiteral("cell text limit of %1 characters").arg(CutCount(MaxSheetHtmlTextCharacters)));
                Whole = false;
                break;
            }
            TextLeft -= Cell.Text.size();
            Out.Add(u"<td class=\"x").Add(Cell.Xf == NoXf ? DefaultXf(r, c) : int(Cell.Xf));
            const TExcelCell* Next = CellAt(r, c + 1);
            // The class tells whether text stands to the right. A cell beside an empty one, or one
            // with drawings, gets xp, and xpr if it is numeric; a number beside a filled cell gets
            // xr, and other text there gets neither.
            if (c == CellCount - 1 || !Next || Next->Text.isEmpty() || !Cell.AnchorHtml.isEmpty()) {
                Out.Add(u" xp");
                if (IsNumericKind(Cell.Kind))
                    Out.AddChar(u'r');
            } else if (IsNumericKind(Cell.Kind)) {
                Out.Add(u" xr");
            }
            Out.AddChar(u'"');
            // Finds the next cell that will be written; drawings anchored at the covered or hidden
            // ones in between go into this cell.
            int NextVisible = c + 1;
            while (NextVisible <= LastCol && NextVisible < CellCount && !CellVisible(r, NextVisible, LastCol))
                ++NextVisible;
            // Only a cell that holds drawings is positioned: positioned
            // cells would be placed again on every page.
            QString Style =
                HasAnchoredObjects(r, c, NextVisible) ? QStringLiteral("position:relative;") + Cell.Style : Cell.Style;
            QString Borders;
            EscapeHTMLText(MergedBorderCss(r, c, BottomCache, RightCache, true), -1, Borders);
            if (!Borders.isEmpty()) {
                // Cell styles need not end in a semicolon, and without one the first border
                // declaration would merge with the last of the style.
                if (!Style.isEmpty() && !Style.endsWith(u';'))
                    Style += u';';
                Style += Borders;
            }
            if (!Style.isEmpty())
                Out.Add(u" style=\"").Add(Style).AddChar(u'"');
            const int RowSpan = VisibleRowSpan(Map, r, Cell.RowSpan);
            if (RowSpan > 1)
                Out.Add(u" rowspan=\"").Add(RowSpan).AddChar(u'"');
            int ColSpan = 0;
            const int Reach = std::min(LastCol, c + std::max<int>(Cell.ColSpan, 1) - 1);
            // Counts only shown columns, to match the colgroup. Columns in blank runs need no
            // test, as BlankRuns treats all columns of a merge as used.
            for (int k = c; k <= Reach; ++k)
                if (!IsColumnHidden(k))
                    ++ColSpan;
            if (ColSpan > 1)
                Out.Add(u" colspan=\"").Add(ColSpan).AddChar(u'"');
            Out.AddChar(u'>');
            AnchoredObjectsHtml(r, c, NextVisible, Out);
            // Rich text already is markup and goes out unchanged. Numbers are fitted to the width
            // of the shown columns they span, then escaped like plain text.
            if (Cell.Rich)
                Out.Add(Cell.Text);
            else if (IsNumericKind(Cell.Kind))
                Out.Add(Escaped(FittedNumber(Cell, r, c, Reach, Fit)));
            else
                Out.Add(Escaped(Cell.Text));
            Out.Add(u"</td>");
        }
        // Positions past the row's stored cells get empty cells, so that row and column formats
        // still show there. ShownColumns is ascending, which lower_bound relies on; a row that was
        // cut short gets none.
        if (Whole)
            for (auto c = std::lower_bound(ShownColumns.begin(), ShownColumns.end(), CellCount);
                 c != ShownColumns.end(); ++c)
                Out.Add(u"<td class=\"x").Add(DefaultXf(r, *c)).Add(u"\"></td>");
        Out.Add(u"</tr>\r\n");
        // Checked after every row, so that an oversized sheet is noticed while it grows and not
        // only once it is complete.
        CheckHtmlLength(Out.TotalLength());
    }
    Out.Add(u"</table>");
    CheckHtmlLength(Out.TotalLength());
    HTML = Out.AsString();
    return Whole;
}

// Adds up the shown columns from Column to LastSpanned and lets the fitter choose a text for that
// width: two columns of 64 pixels leave 126. The font of each format is worked out once and kept
// in Fit for the rest of the sheet.
QString TExcelSheet::FittedNumber(const TExcelCell& Cell, int Row, int Column, int LastSpanned, TNumberFit& Fit) const
{
    double Width = 0;
    for (int k = Column; k <= LastSpanned; ++k) {
        if (IsColumnHidden(k))
            continue;
        // A column of unknown width: the number is left as it is.
        if (std::size_t(k) >= Columns.size() || Columns[std::size_t(k)].Width <= 0)
            return Cell.Text;
        Width += Columns[std::size_t(k)].Width;
    }
    const int Xf = Cell.Xf == NoXf ? DefaultXf(Row, Column) : int(Cell.Xf);
    auto Font = Fit.Fonts.find(Xf);
    if (Font == Fit.Fonts.end()) {
        TCSSStyleSet Set;
        FormatCss(Xf, Set);
        Font = Fit.Fonts.emplace(Xf, CellFontOf(Set, Fit.Base)).first;
    }
    // The text may reach into the cell's padding, where its box clips it.
    return Fit.Fitter.Fit(Cell.Text, Cell.Value, Cell.General, Font->second, Width - 2);
}

// Uses the same rules for hidden rows and visible cells as the HTML, but trims all empty rows at
// the end down to the first. The text of drawings comes before that of the cell holding them.
// OnText is called after each shown row with the sheet's text so far, and ends the sheet by
// returning false.
void TExcelSheet::GetText(QString& Text, const THtTextCallback& OnText)
{
    const std::vector<int> Map = HiddenRowMap();
    const int LastCol = LastColumn(Map);
    int LastRow = RowCount - 1;
    while (LastRow > 0 && RowEmpty(LastRow))
        --LastRow;
    TFastString Out;
    for (int r = 0; r <= LastRow; ++r) {
        if (!Map.empty() && Map[std::size_t(r)] < Map[std::size_t(r) + 1])
            continue;
        const int CellCount = std::size_t(r) < Rows.size() ? int(Rows[std::size_t(r)].Cells.size()) : 0;
        for (int c = 0; c <= LastCol && c < CellCount; ++c) {
            if (!CellVisible(r, c, LastCol))
                continue;
            int NextVisible = c + 1;
            while (NextVisible <= LastCol && NextVisible < CellCount && !CellVisible(r, NextVisible, LastCol))
                ++NextVisible;
            for (int i = c; i < NextVisible; ++i) {
                const TExcelCell* Anchored = CellAt(r, i);
                if (!Anchored || Anchored->AnchorHtml.isEmpty())
                    continue;
                // A drawing is stored as HTML, so it is parsed to get at its text alone.
                THtmlNode Root;
                Root.Parse(Anchored->AnchorHtml);
                Out.Add(Root.GetInnerText()).AddChar(u' ');
            }
            const TExcelCell& Cell = Rows[std::size_t(r)].Cells[std::size_t(c)];
            if (!Cell.Rich)
                Out.Add(Cell.Text).AddChar(u' ');
        }
        // Many cells may show one long shared string.
        CheckHtmlLength(Out.TotalLength());
        if (OnText && !OnText(this, Out))
            break;
    }
    Text = Out.AsString();
}

void SheetsToHTML(THtOfficeDocument& Document, const TExcelSheets& Sheets, QString& Result)
{
    TFastString Out;
    // One allowance for all sheets: what the first uses is missing for the next, and the sheet
    // that exhausts it is still added as far as it got, as the last one.
    qint64 TextLeft = MaxSheetHtmlTextCharacters;
    bool First = true;
    bool Sized = false;  // a sheet before has set a page of its own
    for (const auto& Sheet : Sheets) {
        QString Html;
        QString Section;
        const bool Whole = Sheet->GetHTMLWithin(Html, TextLeft, &Section);
        // The sheet is rendered first because its size decides whether it fits. At the cap the
        // loop ends and the sheets gathered before remain the result.
        if (SheetPreviewCapReached(Document, Out.TotalLength(), Html.size() + 20, Sheet->Name))
            break;
        CheckHtmlSizeLimit(Out.TotalLength(), Html.size() + 20);
        // Every sheet that shows something prints from a page of its own,
        // sized for it: a page takes the size of a section met before it
        // begins, so the section stands before the sheet; after a sized
        // sheet, one without a size goes back to the exporter's A4 page.
        // An empty sheet stays on the page before, as it prints nothing.
        if (!Sheet->ShowsNothing()) {
            if (!Section.isEmpty() || Sized)
                Out.Add(u"<doc-section size=\"")
                    .Add(Section.isEmpty() ? QStringLiteral("A4 portrait") : Section)
                    .Add(u"\"></doc-section>");
            Sized = Sized || !Section.isEmpty();
            // The break stands between sheets that show something, so none comes before the first
            // of them.
            if (!First)
                Out.Add(u"<div style=\"page-break-before:always\"></div>");
            First = false;
        }
        Out.Add(u"<div class=\"part sheet\">").Add(Html).Add(u"</div>");
        if (!Whole)
            break;
    }
    Result = Out.AsString();
}

void SheetsToText(const TExcelSheets& Sheets, const THtTextCallback& OnText, QString& Result)
{
    TFastString Out;
    for (const auto& Sheet : Sheets) {
        QString Text;
        Sheet->GetText(Text, OnText);
        // Tested before the text is added, with one character more for the line end.
        CheckHtmlSizeLimit(Out.TotalLength(), Text.size() + 1);
        Out.Add(Text).Add(u"\r\n");
    }
    Result = Out.AsString();
}
