// Workbooks made by xlwt and LibreOffice (tests/pressbench/office/sheets/excel/
// fixtures/make_fixtures.sh) converted through the "XLS" converter that the
// program's start-up registers: their cell texts against the committed csv
// texts of xls2csv and LibreOffice.

#include "end_to_end_test_support.h"
#include "sheet_csv.h"

#include "common/source_folder.h"
#include "pressbench/app/reader_startup.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sheetcsv::ParseCsv;
using sheetcsv::SameCell;
using sheetcsv::TGrid;

QString OurCell(TExcelDocument& Doc, std::size_t Sheet, std::size_t Row, std::size_t Col)
{
    if (Sheet >= Doc.Sheets.size())
        return {};
    const TExcelSheet& S = *Doc.Sheets[Sheet];
    if (Row >= S.Rows.size() || Col >= S.Rows[Row].Cells.size())
        return {};
    return S.Rows[Row].Cells[Col].Text;
}

// Every cell of the xls2csv grid matches ours, or (first sheet) the one of
// LibreOffice's csv; xls2csv's own date texts ("03-02-28") are not dates
// of the workbook and are left out. Answers the cells that matched.
int CompareWithReferences(const QString& Book, int MinimumCells)
{
    InitHtUtilities();
    TExcelDocument Doc;
    Doc.SetTextOnly(true);
    Doc.LoadfromBytes(ReadAll(Fixture(QStringLiteral("sheets/excel"), Book + QStringLiteral(".xls"))));
    const TGrid Catdoc = ParseCsv(
        QString::fromUtf8(ReadAll(Fixture(QStringLiteral("sheets/excel"), Book + QStringLiteral(".xls2csv")))));
    const TGrid Calc =
        ParseCsv(QString::fromUtf8(ReadAll(Fixture(QStringLiteral("sheets/excel"), Book + QStringLiteral(".lo.csv")))));
    static const QRegularExpression CatdocDate(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d$"));
    EXPECT_EQ(Doc.Sheets.size(), Catdoc.size()) << Book.toStdString();
    int Matched = 0;
    for (std::size_t s = 0; s < Catdoc.size(); ++s)
        for (std::size_t r = 0; r < Catdoc[s].size(); ++r)
            for (qsizetype c = 0; c < Catdoc[s][r].size(); ++c) {
                const QString Ref = Catdoc[s][r][c];
                const QString Ours = OurCell(Doc, s, r, std::size_t(c));
                const bool ByCalc =
                    s == 0 && r < Calc[0].size() && c < Calc[0][r].size() && SameCell(Ours, Calc[0][r][c]);
                if (SameCell(Ours, Ref) || ByCalc) {
                    Matched += Ref.isEmpty() ? 0 : 1;
                    continue;
                }
                EXPECT_TRUE(CatdocDate.match(Ref).hasMatch())
                    << Book.toStdString() << " sheet " << s << " row " << r << " col " << c << ": ours \""
                    << Ours.toStdString() << "\", xls2csv \"" << Ref.toStdString() << "\"";
            }
    EXPECT_GE(Matched, MinimumCells) << Book.toStdString();
    return Matched;
}

}  // namespace

TEST(ExcelEndToEnd, XlwtWorkbookMatchesXls2csv)
{
    CompareWithReferences(QStringLiteral("xlwt"), 25);
}

TEST(ExcelEndToEnd, LibreOfficeWorkbookMatchesXls2csv)
{
    CompareWithReferences(QStringLiteral("calc"), 15);
}

TEST(ExcelEndToEnd, RegistryAnswersTheWorkbookReader)
{
    THtDocumentConverter::Finalize();
    DoneDocumentReaderUnit();
    InitDocumentReaderUnit();
    InitHtUtilities();
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("XLS"));
    ASSERT_NE(Converter, nullptr);
    EXPECT_STREQ(static_cast<const THtOfficeDocumentClass*>(Converter->DocumentClass())->ClassName, "TExcelDocument");
    // The LibreOffice-made fixture of the format detection test: a csv of
    // "a,b,c" and "1,2,3" lines.
    QFile Table(Fixture(QStringLiteral("base"), QStringLiteral("table.xls")));
    ASSERT_TRUE(Table.open(QIODevice::ReadOnly));
    const QString Text = Converter->StreamtoText(Table, nullptr, nullptr);
    EXPECT_EQ(Text.count(QStringLiteral("a b c 1 2 3 ")), 60);
}
