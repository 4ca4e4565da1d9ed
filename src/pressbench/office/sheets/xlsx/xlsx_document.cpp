/*
 * Turns a spreadsheet package into sheets, and those into HTML, text and CSS. Parse brings XML and
 * binary workbooks to the same trees, indexes the styles, loads the shared strings and then reads
 * the sheets in workbook order. While a sheet is read, FCurrentSheet points at it and the Reserve
 * methods weigh its growth against FCellsLeft, a budget the whole document shares;
 * CloseSheetBudget then takes off what the sheet used. The output methods work on what Parse left
 * behind.
 */
#include "pressbench/office/sheets/xlsx/xlsx_document.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/base/zip_entries.h"

#include <QIODevice>

namespace {

const QString SheetRules = QStringLiteral(
    ".sheet {font-size:11px;min-width:210mm;padding:16px;margin:16px;vertical-align:top;color:black;background:"
    "white} .sheettable td{white-space:pre-wrap;overflow:hidden;vertical-align: "
    "bottom;word-break:break-word}.sheettable .xp{white-space:pre;overflow:visible}.sheettable "
    ".xr{text-align:right}.sheettable .xhp{overflow:hidden;white-space:pre}.sheettable "
    ".xhr{text-align:right}.sheettable .xhpr{white-space:pre;text-align:right}.sheettable "
    ".xpr{white-space:pre;overflow:visible;text-align:right}");

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

}  // namespace

QString XlsxElementText(THtSAXXMLParser& Parser)
{
    // The loop tests the level before it asks for the next event, so it stops on the element's own
    // end tag and leaves what follows unread. Text inside nested elements is joined in too.
    const int Level = Parser.Level;
    QString Text;
    while (Parser.Level >= Level && Parser.Next())
        if (Parser.EventType() == seText)
            Text += Parser.Text();
    return Text;
}

int XlsxIntOr(const QString& Text, int Default)
{
    bool Ok = false;
    // Blanks around the number are dropped; empty text, a fraction such as 12.5 and a number too
    // large for int give Default.
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

bool IsTaglessNode(const THtNode* Node)
{
    return Node && Node->Tag().isEmpty();
}

QString GetChildRelId(const THtXMLNode* Node, int Index)
{
    const THtNode* Child = Node ? Node->GetNode(Index) : nullptr;
    return Child && Child->Attributes() ? Child->GetAttribute(u"r:id") : QString();
}

TXLSXDocument::TXLSXDocument() = default;

TXLSXDocument::~TXLSXDocument() = default;

TOfficeObject* TXLSXDocument::GetPart(int Index)
{
    if (Index < 0 || Index >= SheetCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FSheets[std::size_t(Index)].get();
}

std::vector<THtXMLNode*> ElementChildren(const THtXMLNode* Node)
{
    std::vector<THtXMLNode*> List;
    // A null Node gives an empty list. Leaving out text nodes keeps positions equal to element
    // numbers, whatever line breaks stand between the entries.
    if (Node)
        for (int i = 0; i < Node->Count(); ++i)
            if (!IsTaglessNode(Node->GetNode(i)))
                List.push_back(Node->Nodes(i));
    return List;
}

int TXLSXDocument::CellXfCount() const
{
    return int(FXfList.size());
}

void TXLSXDocument::Parse()
{
    TOODocument::Parse();
    // The budgets are set once per document, not per sheet, so many small sheets together meet the
    // same limits as one large one.
    FCellsLeft = Limits.CellBudget;
    FChecksLeft = Limits.ConditionalChecks;
    FMergesLeft = Limits.MergedCells;
    if (!TextOnly) {
        ThemePart = LoadXMLPart(QStringLiteral("xl/theme/theme1.xml"));
        ThemeRelations = LoadXMLPartAs<TOORelations>(QStringLiteral("xl/theme/_rels/theme1.xml.rels"));
        ThemeRelations->BaseFolder = QStringLiteral("xl/theme/");
    }
    // This one part decides the format: a package that held both workbook parts would be read as
    // binary.
    FBinary = Package->IndexOf(QStringLiteral("xl/workbook.bin")) >= 0;
    if (FBinary) {
        MainPart = LoadBinaryPart(QStringLiteral("xl/workbook.bin"), ConvertBinaryWorkbook);
        StylesPart = LoadBinaryPart(QStringLiteral("xl/styles.bin"), ConvertBinaryStyles);
        MainRelations = LoadXMLPartAs<TOORelations>(QStringLiteral("xl/_rels/workbook.bin.rels"));
    } else {
        MainPart = LoadXMLPart(QStringLiteral("xl/workbook.xml"));
        StylesPart = LoadXMLPart(QStringLiteral("xl/styles.xml"));
        MainRelations = LoadXMLPartAs<TOORelations>(QStringLiteral("xl/_rels/workbook.xml.rels"));
    }
    FNumFmts = StylesPart->NodebyNameNS(u"numFmts");
    MainRelations->BaseFolder = QStringLiteral("xl/");
    FSheetsNode = MainPart->NodebyNameNS(u"sheets");
    // Day 0 of a 1904 workbook is 1 January 1904, which the 1900 count numbers 1462; that
    // difference is the date base.
    if (const THtXMLNode* Pr = MainPart->NodebyNameNS(u"workbookPr")) {
        const QString Date1904 = Pr->GetAttribute(u"date1904").trimmed();
        FDateBase = Date1904 == u"1" || Date1904.compare(u"true", Qt::CaseInsensitive) == 0 ? 1462 : 0;
    }
    if (!FSheetsNode)
        throw EHtOfficeFileCorrupted(QStringLiteral("Sheets node not not found in XLSX"));
    if (THtXMLNode* Colors = StylesPart->NodebyNameNS(u"colors"))
        if (THtXMLNode* List = Colors->NodebyNameNS(u"indexedColors"))
            ReadIndexedColors(List);
    FCellXfs = StylesPart->NodebyNameNS(u"cellXfs");
    FFills = StylesPart->NodebyNameNS(u"fills");
    FFonts = StylesPart->NodebyNameNS(u"fonts");
    IndexStyles();
    // The binary shared strings take their run fonts from the styles.
    if (FBinary)
        LoadBinarySharedStrings();
    else
        LoadSharedStrings();
    // Text nodes are counted by i too, so it fits Nodes and GetChildRelId but is not the sheet
    // number; the loop below numbers the sheets by their place in FSheets.
    for (int i = 0; i < FSheetsNode->Count(); ++i)
        if (!IsTaglessNode(FSheetsNode->GetNode(i)))
            ReadSheet(FSheetsNode->Nodes(i), GetChildRelId(FSheetsNode, i));
    for (std::size_t i = 0; i < FSheets.size(); ++i)
        FSheets[i]->Number = int(i);
}

void TXLSXDocument::ReadSheet(THtXMLNode* SheetNode, const QString& RelId)
{
    const QString FileName = MainRelations->GetFileName(RelId);
    if (FileName.isEmpty())
        throw EHtOfficeFileCorrupted(QStringLiteral("Relation for sheet %1 not found").arg(RelId));
    // The sheet goes into FSheets first because the readers write through FCurrentSheet, which
    // does not own it.
    FSheets.push_back(std::make_unique<TExcelSheet>(this));
    FCurrentSheet = FSheets.back().get();
    FCurrentSheet->DefaultColumnWidth = 64;
    FCurrentSheet->Name = SheetNode->GetAttribute(u"name");
    FUsedRows = 0;
    FBeyondSheetReported = false;
    FFirstRow = FFirstColumn = INT_MAX;
    FHeldCells = 0;
    if (FBinary) {
        // A binary worksheet that the package lacks leaves the sheet empty, and reading goes on.
        if (Package->IndexOf(FileName) >= 0) {
            QByteArray Bytes;
            ZipReadFile(*Package, FileName, Bytes);
            ReadBinaryWorksheet(Bytes);
        }
    } else {
        LoadWorksheet(FileName);
    }
    // Has to run before the next ReadSheet resets the counters, or this sheet would cost nothing.
    CloseSheetBudget();
    FCurrentSheet->Gridlines = FShowGridLines;
    FCurrentSheet->ApplyColumnInfo();
    for (TExcelCol& Col : FCurrentSheet->Columns)
        if (Col.Width == 0)
            Col.Width = 64;
    FCurrentSheet->LiftAnchorsFromHiddenRows();
}

namespace {

// Rows times columns of the range from the first cell to the last; 0 before
// the first cell.
qint64 UsedArea(qint64 FirstRow, qint64 EndRow, qint64 FirstColumn, qint64 EndColumn)
{
    // The end values are one past the last row and column. The arithmetic is 64-bit because
    // 1048576 rows times 16384 columns is 17179869184, more than an int holds.
    return FirstRow < EndRow && FirstColumn < EndColumn ? (EndRow - FirstRow) * (EndColumn - FirstColumn) : 0;
}

}  // namespace

// Charges the larger of the two measures that ReserveCell tests. With a single cell at B3 the used
// range is 1 cell, but the grid holds A3, B3 and the 2 rows above, so 4 are taken. With row
// records and no cells, FFirstRow is still INT_MAX and the charge is FUsedRows.
void TXLSXDocument::CloseSheetBudget()
{
    const qint64 Area = UsedArea(FFirstRow, FUsedRows, FFirstColumn, qint64(FCurrentSheet->MaxColumnUsed) + 1);
    const qint64 Held = FHeldCells + std::min(FFirstRow, FUsedRows);
    FCellsLeft = std::max<qint64>(0, FCellsLeft - std::max(Area, Held));
}

bool TXLSXDocument::IsBadRef(int Row, int Column) const
{
    return IsBadCellRef(Row, Column) || Row >= Limits.MaxRows || Column >= Limits.MaxColumns;
}

void TXLSXDocument::ReportBeyondSheetOnce(const QString& Where)
{
    if (FBeyondSheetReported)
        return;
    FBeyondSheetReported = true;
    ReportBeyondSheet(*this, Where, FCurrentSheet->Name, Limits.MaxRows, Limits.MaxColumns);
}

// Two measures: the used range, which the HTML table spans, and what the
// grid holds from A1 on: the cells of each row from its first column, and
// the rows before the first cell. A sheet whose cells begin far from A1
// costs what it holds, not the area from A1.
bool TXLSXDocument::ReserveCell(int Row, int Column)
{
    const TExcelSheet& S = *FCurrentSheet;
    // Both measures are worked out as they would be with the new cell, and the members change
    // after the test, so a refused cell leaves the counters as they were.
    const qint64 Area = UsedArea(std::min(FFirstRow, Row), std::max<qint64>(FUsedRows, qint64(Row) + 1),
                                 std::min(FFirstColumn, Column), std::max<qint64>(S.MaxColumnUsed, Column) + 1);
    // Cells the row already has are not counted again: with 3 of them, column 5 adds 6 - 3 = 3 and
    // column 1 adds none. The cell has to be created before the row's next call, or its cells
    // count twice.
    const qint64 RowCells = std::size_t(Row) < S.Rows.size() ? qint64(S.Rows[std::size_t(Row)].Cells.size()) : 0;
    const qint64 Cells = FHeldCells + std::max<qint64>(0, qint64(Column) + 1 - RowCells);
    if (Area > FCellsLeft || Cells + std::min(FFirstRow, Row) > FCellsLeft) {
        ReportCellBudgetCut(*this, Row, Column, S.Name, Limits.CellBudget);
        return false;
    }
    FFirstRow = std::min(FFirstRow, Row);
    FFirstColumn = std::min(FFirstColumn, Column);
    FHeldCells = Cells;
    return true;
}

bool TXLSXDocument::ReserveRow(int Row)
{
    // Tests without changing a counter. Before the first cell the area is 0 and the row index
    // itself is the cost, so a row record at index 5000 needs 5000 cells left.
    const qint64 Area = UsedArea(FFirstRow, std::max<qint64>(FUsedRows, qint64(Row) + 1), FFirstColumn,
                                 qint64(FCurrentSheet->MaxColumnUsed) + 1);
    if (Area > FCellsLeft || FHeldCells + std::min(FFirstRow, Row) > FCellsLeft) {
        ReportCellBudgetCut(*this, Row, 0, FCurrentSheet->Name, Limits.CellBudget);
        return false;
    }
    return true;
}

// A merge may reach left of or above the first cell, and the table spans
// what it reaches: the used range grows by it, within the budget.
bool TXLSXDocument::ReserveMerge(const TXlsxCellRange& Range)
{
    // Just the top and left edges can move; the range's last row and column are not looked at. If
    // the used range is D5 to F10 and a merge starts at B2, the area grows from 6 times 3 to 9
    // times 5, from 18 to 45.
    const int FirstRow = std::min(FFirstRow, Range.FirstRow);
    const int FirstColumn = std::min(FFirstColumn, Range.FirstColumn);
    if (UsedArea(FirstRow, FUsedRows, FirstColumn, qint64(FCurrentSheet->MaxColumnUsed) + 1) > FCellsLeft)
        return false;
    FFirstRow = FirstRow;
    FFirstColumn = FirstColumn;
    return true;
}

TExcelCell& TXLSXDocument::EnsureCell(int Row, int Column)
{
    // The check comes before the rows grow, so a wild row number never reaches SetRowCount. The
    // budget is not consulted here: ReserveCell has to be asked first.
    if (IsBadRef(Row, Column))
        throw EHtOfficeFileCorrupted(QStringLiteral("The worksheet is corrupted: a cell reference names no cell"));
    TExcelSheet& S = *FCurrentSheet;
    if (Row >= S.RowCount)
        S.SetRowCount(Row + 1);
    return S.GetCell(Row, Column);
}

void TXLSXDocument::LoadSharedStrings()
{
    const QString Name = QStringLiteral("xl/sharedStrings.xml");
    if (Package->IndexOf(Name) < 0)
        return;
    std::unique_ptr<QIODevice> Stream;
    TZipHeader Header;
    ExtractZipEntryByName(*Package, Name, Stream, Header);
    THtSAXXMLParser Parser(Stream.get(), heUTF8);
    bool Found = false;
    // Matching the end of the tag accepts a namespace prefix, as in x:sst.
    while (!Found && Parser.Next())
        Found = Parser.EventType() == seTagStart && Parser.Tag().endsWith(QLatin1String("sst"));
    if (!Found)
        return;
    // The table grows with the items read: its announced count is not
    // trusted with memory.
    const int SstLevel = Parser.Level;
    while (Parser.Next() && Parser.Level >= SstLevel) {
        // Direct children of the table are the items. Each becomes one entry, empty or not,
        // because cells name a string by its position.
        if (Parser.EventType() != seTagStart || Parser.Level != SstLevel + 1)
            continue;
        TExcelSharedString Entry;
        XlsxReadStringItem(Parser, Entry.Text, Entry.Rich);
        FSharedStrings.push_back(std::move(Entry));
    }
}

void TXLSXDocument::XlsxReadStringItem(THtSAXXMLParser& Parser, QString& Text, bool& Rich)
{
    // Text is plain until the first run is met and HTML from then on; Rich tells which. RunLevel
    // and PropertiesLevel hold the parser level of the open r and rPr elements, 0 for none, and
    // TagOpen means the run's style attribute is still being written.
    Text.clear();
    Rich = false;
    const int ItemLevel = Parser.Level;
    int RunLevel = 0, PropertiesLevel = 0;
    bool TagOpen = false, Color = false, Bold = false, Italic = false;
    qsizetype Shown = 0;
    while (Parser.Next() && Parser.Level >= ItemLevel) {
        if (Parser.EventType() == seTagEnd) {
            // Properties lie inside the run, so their end is tested first. What they left unset is
            // written out, or the run would inherit it from the cell: a bold run with nothing else
            // set gets color:#000000; and font-style:normal; as well.
            if (PropertiesLevel && Parser.Level < PropertiesLevel) {
                PropertiesLevel = 0;
                if (!Color)
                    Text += QStringLiteral("color:#000000;");
                if (!Bold)
                    Text += QStringLiteral("font-weight:normal;");
                if (!Italic)
                    Text += QStringLiteral("font-style:normal;");
            } else if (RunLevel && Parser.Level < RunLevel) {
                RunLevel = 0;
                if (TagOpen)
                    Text += QStringLiteral("\">");
                TagOpen = false;
                Text += QStringLiteral("</span>");
            }
            continue;
        }
        if (Parser.EventType() != seTagStart)
            continue;
        const QString& Name = Parser.TagNS();
        if (Name == u"rPh" || Name == u"phoneticPr") {
            // Phonetic hints carry t elements of their own, which would otherwise be added to the
            // visible text.
            Parser.SkipLevel();
        } else if (Name == u"t") {
            const QString Part = CellTextPart(*this, XlsxElementText(Parser), Shown);
            if (!Rich) {
                Text += Part;
                continue;
            }
            // The first text of a run ends its style attribute; a second t in the same run finds
            // TagOpen false and just adds its text.
            if (TagOpen)
                Text += QStringLiteral("\">");
            TagOpen = false;
            Text += Escaped(Part);
        } else if (TextOnly) {
            // Text-only reading never opens a run, so the parts are joined as plain text and Rich
            // stays false.
            continue;
        } else if (Name == u"r" && !RunLevel) {
            // Text before the first run is markup from here on.
            if (!Rich)
                Text = Escaped(Text);
            Rich = true;
            RunLevel = Parser.Level;
            Text += QStringLiteral("<span style=\"");
            TagOpen = true;
            Color = Bold = Italic = false;
        } else if (Name == u"rPr" && RunLevel) {
            PropertiesLevel = Parser.Level;
        } else if (PropertiesLevel && TagOpen) {
            const QString Value = Parser.GetAttr(u"val");
            // A size that IsSafeCssValue refuses matches none of the later names and is left out,
            // because it would go unquoted into the style.
            if (Name == u"sz" && IsSafeCssValue(Value)) {
                Text += QStringLiteral("font-size:") + Value + QStringLiteral("pt;");
            } else if (Name == u"rFont") {
                Text += QStringLiteral("font-family:'") + CssEscapeFontFamily(Value, false) + QStringLiteral("';");
            } else if (Name == u"b") {
                Text += QStringLiteral("font-weight:bold;");
                Bold = true;
            } else if (Name == u"i") {
                Text += QStringLiteral("font-style:italic;");
                Italic = true;
            } else if (Name == u"color") {
                const QString Css = XlsxColorFromParser(*this, Parser);
                // Without a colour, Color stays false and the end of the properties writes black.
                if (!Css.isEmpty()) {
                    Text += QStringLiteral("color:") + Css + u';';
                    Color = true;
                }
            }
        }
    }
    if (RunLevel) {
        // A run cut off by the end of the input still closes.
        if (TagOpen)
            Text += QStringLiteral("\">");
        Text += QStringLiteral("</span>");
    }
}

void TXLSXDocument::GetHTML(QString& Result)
{
    SheetsToHTML(*this, FSheets, Result);
}

void TXLSXDocument::GetText(QString& Result, const THtTextCallback& OnText)
{
    SheetsToText(FSheets, OnText, Result);
}

void TXLSXDocument::GetStyles(QString& CSS)
{
    TFastString Out(65535);
    Out.Add(SheetRules);
    // Font 0 is the workbook's own default: the cells that name no other
    // font print in it, not in the engine's.
    TCSSStyleSet DefaultFont;
    FontStyle(QStringLiteral("0"), DefaultFont);
    if (const QString Css = DefaultFont.AsString(); !Css.isEmpty())
        Out.Add(u".sheettable td{").Add(Css).Add(u"}");
    // The class number is the index in cellXfs. The two classes in the selector outrank the td
    // rule above, so a format's own font wins over the default one.
    for (int N = 0; N < CellXfCount(); ++N) {
        TCSSStyleSet Set;
        int NumFmtId = 0;
        CellXFStyle(N, NumFmtId, Set);
        Out.Add(u".sheettable .x").Add(N).Add(u"{").Add(Set.AsString()).Add(u"}\r\n");
    }
    CSS = Out.AsString();
}

void XlsxDefaultFontStyle(THtOfficeDocument& Document, TCSSStyleSet& Set)
{
    if (auto* Workbook = dynamic_cast<TXLSXDocument*>(&Document))
        Workbook->FontStyle(QStringLiteral("0"), Set);
}

bool XlsxCellXFStyle(THtOfficeDocument& Document, int Xf, TCSSStyleSet& Set)
{
    auto* Workbook = dynamic_cast<TXLSXDocument*>(&Document);
    // The range is checked here because CellXFStyle takes a valid index; the number format it
    // hands back is dropped.
    if (!Workbook || Xf < 0 || Xf >= Workbook->CellXfCount())
        return false;
    int NumFmtId = 0;
    Workbook->CellXFStyle(Xf, NumFmtId, Set);
    return true;
}
