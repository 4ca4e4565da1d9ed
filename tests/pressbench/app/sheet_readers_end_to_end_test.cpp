// Workbooks made by LibreOffice and openpyxl, and a binary workbook written
// by tests/pressbench/office/sheets/xlsx/fixtures/make_fixtures.sh, converted by
// type through the registry after the program's start-up: every sheet's
// cell texts against LibreOffice's csv of that sheet, and the plain text.

#include "end_to_end_test_support.h"
#include "program_suites.h"
#include "sheet_csv.h"

#include "common/source_folder.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/office_document.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString XlsxFixture(const QString& Name)
{
    return SourceFolderOf(__FILE__) + QStringLiteral("/../office/sheets/xlsx/fixtures/") + Name;
}

QString Normalized(QString Text)
{
    Text.replace(QChar(0xA0), u' ');
    return Text.simplified();
}

QString InnerText(QString Html)
{
    static const QRegularExpression Tag(QStringLiteral("<[^>]*>"));
    Html.remove(Tag);
    Html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    Html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    Html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    Html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    Html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Normalized(Html);
}

// The cell texts of every sheet division, without the objects anchored in
// them: a cell spanning columns is followed by empty ones for the columns
// it covers.
sheetcsv::TGrid HtmlGrid(const QString& Html)
{
    static const QRegularExpression Row(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Cell(QStringLiteral("<td([^>]*)>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Span(QStringLiteral("colspan=\"(\\d+)\""));
    static const QRegularExpression Anchored(QStringLiteral("<div style=\"position:absolute.*</div>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    sheetcsv::TGrid Grid;
    QStringList Sheets = Html.split(QStringLiteral("<div class=\"part sheet\">"));
    Sheets.removeFirst();
    for (const QString& Sheet : Sheets) {
        Grid.emplace_back();
        for (auto R = Row.globalMatch(Sheet); R.hasNext();) {
            QStringList Cells;
            const QString Inside = R.next().captured(1);
            for (auto C = Cell.globalMatch(Inside); C.hasNext();) {
                const auto M = C.next();
                Cells << InnerText(M.captured(2).remove(Anchored));
                const auto Colspan = Span.match(M.captured(1));
                for (int k = 1; Colspan.hasMatch() && k < Colspan.captured(1).toInt(); ++k)
                    Cells << QString();
            }
            Grid.back().push_back(Cells);
        }
    }
    return Grid;
}

// Booleans show as 1 and 0 in XML workbooks; LibreOffice writes their names.
// A value too wide for its column shows number signs, as LibreOffice shows
// it, where the csv has the value.
bool SameSheetCell(const QString& Ours, const QString& Reference)
{
    if (sheetcsv::SameCell(Ours, Reference))
        return true;
    if (!Ours.isEmpty() && !Reference.isEmpty() && Ours == QString(Ours.size(), u'#'))
        return true;
    return (Reference == u"TRUE" && Ours == u"1") || (Reference == u"FALSE" && Ours == u"0");
}

static QString Convert(const QString& File, const QString& Type, bool Text)
{
    QByteArray Bytes = ReadAll(XlsxFixture(File));
    EXPECT_FALSE(Bytes.isEmpty()) << File.toStdString();
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    if (Text)
        return THtDocumentConverter::GetConverter(Type)->StreamtoText(Buffer, nullptr, nullptr);
    return THtDocumentConverter::StreamtoHTML(Buffer, Type);
}

// Every cell of every sheet's csv against ours; answers the non-empty
// cells that matched.
static int CompareWithCsv(const QString& Book, const QString& Type, const QStringList& SheetNames)
{
    SCOPED_TRACE(Book.toStdString());
    const QString Html = Convert(Book, Type, false);
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<style>.sheet {"))) << Html.left(80).toStdString();
    const sheetcsv::TGrid Ours = HtmlGrid(Html);
    EXPECT_EQ(Ours.size(), std::size_t(SheetNames.size()));
    const QString Base = Book.left(Book.lastIndexOf(u'.'));
    int Matched = 0;
    for (int s = 0; s < SheetNames.size() && std::size_t(s) < Ours.size(); ++s) {
        const sheetcsv::TGrid Csv = sheetcsv::ParseCsv(
            QString::fromUtf8(ReadAll(XlsxFixture(Base + u'.' + SheetNames[s] + QStringLiteral(".csv")))));
        EXPECT_EQ(Csv.size(), 1u);
        EXPECT_TRUE(Html.contains(QStringLiteral("<h2 class=\"sheetname\">") + SheetNames[s]));
        for (std::size_t r = 0; r < Csv[0].size(); ++r)
            for (qsizetype c = 0; c < Csv[0][r].size(); ++c) {
                const QString Reference = Normalized(Csv[0][r][c]);
                const bool Present = r < Ours[std::size_t(s)].size() && c < Ours[std::size_t(s)][r].size();
                const QString Mine = Present ? Ours[std::size_t(s)][r][c] : QString();
                EXPECT_TRUE(SameSheetCell(Mine, Reference))
                    << SheetNames[s].toStdString() << " row " << r << " col " << c << ": ours \"" << Mine.toStdString()
                    << "\", LibreOffice \"" << Reference.toStdString() << "\"";
                Matched += Reference.isEmpty() ? 0 : 1;
            }
    }
    return Matched;
}

// The plain text holds every text cell of the book's csv in order (text
// mode reads no number formats: numbers show their stored values).
static void TextHoldsTheCells(const QString& Book, const QString& Type, const QStringList& SheetNames)
{
    const QString Text = Normalized(Convert(Book, Type, true));
    const QString Base = Book.left(Book.lastIndexOf(u'.'));
    qsizetype From = 0;
    for (const QString& Sheet : SheetNames) {
        const sheetcsv::TGrid Csv =
            sheetcsv::ParseCsv(QString::fromUtf8(ReadAll(XlsxFixture(Base + u'.' + Sheet + QStringLiteral(".csv")))));
        for (const QStringList& Row : Csv[0])
            for (const QString& Cell : Row) {
                const QString Word = Normalized(Cell);
                static const QRegularExpression Letter(QStringLiteral("^\\D*$"));
                if (Word.isEmpty() || !Letter.match(Word).hasMatch() || Word == u"TRUE" || Word == u"FALSE")
                    continue;
                const qsizetype At = Text.indexOf(Word, From);
                EXPECT_GE(At, 0) << Book.toStdString() << ": \"" << Word.toStdString() << "\" after " << From;
                if (At >= 0)
                    From = At + Word.size();
            }
    }
}

}  // namespace

TEST_F(SheetReadersEndToEnd, StartUpRegistersTheSpreadsheetPackageReader)
{
    for (const char* Type : {"XLSX", "XLSB"}) {
        const auto Converter = THtDocumentConverter::GetConverter(QLatin1String(Type));
        ASSERT_NE(Converter, nullptr) << Type;
        EXPECT_STREQ(static_cast<const THtOfficeDocumentClass*>(Converter->DocumentClass())->ClassName,
                     "TXLSXDocument");
    }
}

TEST_F(SheetReadersEndToEnd, LibreOfficeWorkbookMatchesItsCsv)
{
    EXPECT_GE(CompareWithCsv(QStringLiteral("calc.xlsx"), QStringLiteral("XLSX"),
                             {QStringLiteral("Stock"), QStringLiteral("Notes")}),
              25);
    TextHoldsTheCells(QStringLiteral("calc.xlsx"), QStringLiteral("XLSX"),
                      {QStringLiteral("Stock"), QStringLiteral("Notes")});
}

TEST_F(SheetReadersEndToEnd, OpenpyxlWorkbookMatchesItsCsv)
{
    EXPECT_GE(CompareWithCsv(QStringLiteral("openpyxl.xlsx"), QStringLiteral("XLSX"),
                             {QStringLiteral("Orders"), QStringLiteral("Words")}),
              45);
    TextHoldsTheCells(QStringLiteral("openpyxl.xlsx"), QStringLiteral("XLSX"),
                      {QStringLiteral("Orders"), QStringLiteral("Words")});
    const QString Html = Convert(QStringLiteral("openpyxl.xlsx"), QStringLiteral("XLSX"), false);
    // The rich string keeps its runs, the conditional format styles the
    // amounts above 100, and each cell format has its class.
    EXPECT_TRUE(Html.contains(QStringLiteral("font-weight:bold;font-size:11pt;font-family:'Calibri';color:#000000;"
                                             "font-style:normal;\">bold</span>")));
    EXPECT_EQ(Html.count(QStringLiteral("style=\"background-color:#FFC7CE;color:#9C0006;\"")), 2);
    EXPECT_TRUE(Html.contains(QStringLiteral(".sheettable .x1{")));
}

TEST_F(SheetReadersEndToEnd, BinaryWorkbookMatchesItsCsv)
{
    EXPECT_GE(CompareWithCsv(QStringLiteral("values.xlsb"), QStringLiteral("XLSB"), {QStringLiteral("Fruit")}), 13);
    TextHoldsTheCells(QStringLiteral("values.xlsb"), QStringLiteral("XLSB"), {QStringLiteral("Fruit")});
}

TEST_F(SheetReadersEndToEnd, LibreOfficeDrawingsSitInTheirAnchorCells)
{
    EXPECT_GE(CompareWithCsv(QStringLiteral("drawing.xlsx"), QStringLiteral("XLSX"), {QStringLiteral("Drawing")}), 2);
    const QString Html = Convert(QStringLiteral("drawing.xlsx"), QStringLiteral("XLSX"), false);
    // The picture fills B2 to C5 and the rectangle with its text sits in D8,
    // each in its anchor cell's positioned division.
    static const QRegularExpression Row(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QStringList Rows;
    for (auto R = Row.globalMatch(Html); R.hasNext();)
        Rows << R.next().captured(1);
    ASSERT_GE(Rows.size(), 8);
    EXPECT_EQ(Html.count(QStringLiteral("<img ")), 1);
    // The rectangle, the arrow and the group's two members.
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"shape\"")), 4);
    EXPECT_TRUE(Html.contains(QStringLiteral("<path fill=\"#c9211e\" stroke=\"none\""))) << "the arrowhead";
    EXPECT_EQ(Html.count(QStringLiteral("background: #77bc65")), 2);
    EXPECT_TRUE(Rows[1].contains(QStringLiteral("src=\"data:image/bitmap;base64,iVBORw0KGgo")));
    EXPECT_TRUE(Rows[7].contains(QStringLiteral("<div class=\"shape\"")));
    EXPECT_TRUE(Rows[7].contains(QStringLiteral(">Shape text</span>")));
    EXPECT_TRUE(Rows[7].contains(QStringLiteral("background: #729fcf")));
}
