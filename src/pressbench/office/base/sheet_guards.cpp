/*
 * Applies the readers' limits and words the messages about what was left out. Cuts after which
 * reading goes on are passed to the document's ReportCut, whereas HTML beyond the hard ceiling
 * throws EHtOfficeTooLarge. The sheet reports go through ReportSheetCut, and zero-based rows and
 * columns are named from one, as a spreadsheet shows them.
 */
#include "pressbench/office/base/sheet_guards.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/office/base/office_document.h"

#include <algorithm>

QString CellTextPart(THtOfficeDocument& Document, const QString& Part, qsizetype& Shown)
{
    // After 32,760 characters a part of ten keeps seven. The inner maximum gives 0, not a negative
    // length, once Shown has passed the limit.
    qsizetype Keep = std::min<qsizetype>(Part.size(), std::max<qsizetype>(MaxCellTextCharacters - Shown, 0));
    if (Keep < Part.size()) {
        // The cut repeats for every long cell; the report keeps it once.
        Document.ReportCut(QStringLiteral("truncated at %1 characters of a cell: cell text limit")
                               .arg(CutCount(MaxCellTextCharacters)));
        // A cut inside a surrogate pair would leave half a character, so the first half goes too.
        if (Keep > 0 && Part[Keep].isLowSurrogate() && Part[Keep - 1].isHighSurrogate())
            --Keep;
    }
    Shown += Keep;
    return Keep < Part.size() ? Part.left(Keep) : Part;
}

void CutCellText(THtOfficeDocument& Document, QString& Text)
{
    if (Text.size() <= MaxCellTextCharacters)
        return;
    qsizetype Shown = 0;
    Text = CellTextPart(Document, Text, Shown);
}

bool IsBadCellRef(int Row, int Column)
{
    return Row < 0 || Column < 0;
}

void CheckHtmlSizeLimit(long long Length, long long Extra)
{
    // The sum is 64-bit, so it can exceed the limit without wrapping; exactly the limit still
    // passes.
    if (Length + Extra > MaxHtmlCharacters)
        throw EHtOfficeTooLarge(
            QStringLiteral("The document is too large to be converted to HTML: more than %1 characters")
                .arg(MaxHtmlCharacters));
}

void CheckHtmlLength(long long Length)
{
    CheckHtmlSizeLimit(Length, 0);
}

bool SheetPreviewCapReached(THtOfficeDocument& Document, long long Length, long long Extra, const QString& SheetName)
{
    // With nothing written yet the cap never applies, so the first content gets through however
    // large Extra is.
    if (Length >= 1 && Length + Extra > Document.MaxHtmlLength) {
        Document.ReportCut(QStringLiteral("truncated at sheet \"%1\": preview cap of %2 characters")
                               .arg(SheetName, CutCount(Document.MaxHtmlLength)));
        return true;
    }
    return false;
}

QString SheetColumnName(int Column)
{
    QString Letters;
    // The letters have no zero digit, hence C - 1 in both steps: column 27 starts with C = 28,
    // gives "B", then "A", and reads "AB". The 64-bit counter allows the largest int plus one, and
    // a negative column gives no letters.
    for (qint64 C = qint64(Column) + 1; C > 0; C = (C - 1) / 26)
        Letters.prepend(QChar(u'A' + int((C - 1) % 26)));
    return Letters;
}

QString SheetCellName(int Row, int Column)
{
    return SheetColumnName(Column) + QString::number(qint64(Row) + 1);
}

void ReportSheetCut(THtOfficeDocument& Document, const QString& Where, const QString& SheetName, const QString& Limit)
{
    Document.ReportCut(QStringLiteral("truncated at %1 of sheet \"%2\": %3").arg(Where, SheetName, Limit));
}

void ReportCellBudgetCut(THtOfficeDocument& Document, int Row, int Column, const QString& SheetName, qint64 Budget)
{
    ReportSheetCut(Document, QStringLiteral("cell ") + SheetCellName(Row, Column), SheetName,
                   QStringLiteral("cell limit of %1 cells").arg(CutCount(Budget)));
}

void ReportRowCapCut(THtOfficeDocument& Document, int Row, const QString& SheetName, int Limit)
{
    ReportSheetCut(Document, QStringLiteral("row ") + CutCount(qint64(Row) + 1), SheetName,
                   QStringLiteral("preview cap of %1 rows").arg(CutCount(Limit)));
}

void ReportMergeBudgetCut(THtOfficeDocument& Document, int Row, int Column, const QString& SheetName)
{
    ReportSheetCut(Document, QStringLiteral("merge ") + SheetCellName(Row, Column), SheetName,
                   QStringLiteral("merged-cell limit, left unmerged"));
}

void ReportBeyondSheet(THtOfficeDocument& Document, const QString& Where, const QString& SheetName, int MaxRows,
                       int MaxColumns)
{
    ReportSheetCut(
        Document, Where, SheetName,
        QStringLiteral("sheet limit of %1 rows and %2 columns").arg(CutCount(MaxRows), CutCount(MaxColumns)));
}

bool RowBeyondPreviewCap(int Row, int Limit, int HiddenRowsSeen, bool RowsHiddenByDefault, bool RowHidden,
                         int VisibleRowsSeen)
{
    // A hidden row takes no room in the preview, so it is never beyond the cap.
    if (RowHidden)
        return false;
    if (RowsHiddenByDefault)
        return VisibleRowsSeen >= Limit;
    // With three hidden rows before it and a limit of 10, row 12 has nine visible rows ahead and
    // is shown; row 13 has ten and is not.
    return Row - HiddenRowsSeen >= Limit;
}
