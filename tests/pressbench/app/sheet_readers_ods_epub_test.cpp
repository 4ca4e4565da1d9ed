// Files made by LibreOffice and pandoc (tests/pressbench/office/sheets/ods/ and
// epub/fixtures/make_fixtures.sh) converted by type through the converters
// the program's start-up registers: the spreadsheet's cell texts against
// LibreOffice's csv, the book's text against pandoc's plain text.

#include "end_to_end_test_support.h"
#include "program_suites.h"
#include "sheet_csv.h"

#include "common/source_folder.h"
#include "common/test_files.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/node_model.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString OdsNormalized(const QString& Text)
{
    return Text.simplified();
}

using TTableGrid = std::vector<QStringList>;

// The table of the HTML as a grid: the row-number column left out, spans
// laid out over the cells they cover.
TTableGrid OdsHtmlGrid(const QString& Html)
{
    THtmlNode Root;
    Root.Parse(Html);
    TTableGrid Grid;
    std::vector<std::vector<bool>> Taken;
    for (THtNode* N = Root.NextNode(); N; N = N->NextNode()) {
        if (N->Tag() != u"tr")
            continue;
        const std::size_t R = Grid.size();
        Grid.emplace_back();
        Taken.resize(std::max(Taken.size(), R + 1));
        int Column = -1;  // the row number
        for (int i = 0; i < N->Count(); ++i) {
            auto* Td = static_cast<THtmlNode*>(N->GetNode(i));
            if (Td->Tag() != u"td")
                continue;
            if (Column < 0) {
                Column = 0;
                continue;
            }
            while (std::size_t(Column) < Taken[R].size() && Taken[R][std::size_t(Column)])
                ++Column;
            const int Cols = std::max(1, Td->GetAttribute(u"colspan").toInt());
            const int Rows = std::max(1, Td->GetAttribute(u"rowspan").toInt());
            for (int r = 0; r < Rows; ++r) {
                Taken.resize(std::max(Taken.size(), R + std::size_t(r) + 1));
                auto& Line = Taken[R + std::size_t(r)];
                Line.resize(std::max(Line.size(), std::size_t(Column + Cols)));
                for (int c = 0; c < Cols; ++c)
                    Line[std::size_t(Column + c)] = true;
            }
            while (Grid[R].size() < Column)
                Grid[R] << QString();
            Grid[R] << Td->GetInnerText();
            for (int c = 1; c < Cols; ++c)
                Grid[R] << QString();
            Column += Cols;
        }
    }
    return Grid;
}

QString ConvertByType(const QByteArray& Bytes, const QString& Type)
{
    QBuffer Input;
    Input.setData(Bytes);
    Input.open(QIODevice::ReadOnly);
    return THtDocumentConverter::StreamtoHTML(Input, Type);
}

// The LibreOffice spreadsheet as an OpenOffice 1 package: the sheet
// directly in the body, the older namespaces and media type.
QByteArray AsSxc(const QByteArray& Ods)
{
    QBuffer Input;
    Input.setData(Ods);
    Input.open(QIODevice::ReadOnly);
    TZipReader Package(Input);
    QString Content = QString::fromUtf8(Package.Read(Package.IndexOf(QStringLiteral("content.xml"))));
    Content.remove(QStringLiteral("<office:spreadsheet>")).remove(QStringLiteral("</office:spreadsheet>"));
    Content.replace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"),
                    QStringLiteral("http://openoffice.org/2000/office"));
    Content.replace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"),
                    QStringLiteral("http://openoffice.org/2000/table"));
    Content.replace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"),
                    QStringLiteral("http://openoffice.org/2000/text"));
    return MakeZipArchive({{QStringLiteral("mimetype"), "application/vnd.sun.xml.calc"},
                           {QStringLiteral("content.xml"), Content.toUtf8()}});
}

// Every cell of LibreOffice's csv has our text, whitespace normalised.
void ExpectCsvCells(const QString& Html, const char* Kind)
{
    const sheetcsv::TGrid Sheets = sheetcsv::ParseCsv(
        QString::fromUtf8(ReadTestFile(Fixture(QStringLiteral("sheets/ods"), QStringLiteral("calc.csv")))));
    ASSERT_EQ(Sheets.size(), 1u);
    const TTableGrid& Csv = Sheets[0];
    const TTableGrid Ours = OdsHtmlGrid(Html);
    ASSERT_GE(Csv.size(), 8u);
    ASSERT_GE(Ours.size(), Csv.size()) << Kind;
    int Matched = 0;
    for (std::size_t r = 0; r < Csv.size(); ++r)
        for (qsizetype c = 0; c < Csv[r].size(); ++c) {
            const QString Mine = c < Ours[r].size() ? Ours[r][c] : QString();
            EXPECT_EQ(OdsNormalized(Mine), OdsNormalized(Csv[r][c])) << Kind << " row " << r << " column " << c;
            Matched += Csv[r][c].isEmpty() ? 0 : 1;
        }
    EXPECT_GE(Matched, 21) << Kind;
    EXPECT_FALSE(Html.contains(QStringLiteral("second sheet"))) << Kind;
}

// Words of a text: runs of letters and digits, so that list bullets and
// table rules of the plain text fall away.
QStringList EpubWords(const QString& Text)
{
    QStringList Result;
    static const QRegularExpression Word(QStringLiteral("[\\p{L}\\p{N}]+"));
    for (auto It = Word.globalMatch(Text); It.hasNext();)
        Result << It.next().captured();
    return Result;
}

}  // namespace

TEST_F(SheetReadersEndToEnd, LibreOfficeSpreadsheetMatchesItsCsv)
{
    const QByteArray Ods = ReadTestFile(Fixture(QStringLiteral("sheets/ods"), QStringLiteral("calc.ods")));
    ASSERT_FALSE(Ods.isEmpty());
    const QString Html = ConvertByType(Ods, QStringLiteral("SXC"));
    ExpectCsvCells(Html, "ODS");
    // The merged heading; the column widths of 1.5 and 1 inch.
    EXPECT_TRUE(Html.contains(QStringLiteral("colspan=\"4\">Stock list</td>")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<col width=\"144\"/><col width=\"96\"/><col width=\"96\"/>"
                                             "<col width=\"96\"/></colgroup>")))
        << qPrintable(Html);
    QBuffer Input;
    Input.setData(Ods);
    Input.open(QIODevice::ReadOnly);
    EXPECT_EQ(THtDocumentConverter::GetStreamFormat(Input), QStringLiteral("SXC"));
}

TEST_F(SheetReadersEndToEnd, OpenOfficePackageOfTheSpreadsheetMatchesTheSameCsv)
{
    ExpectCsvCells(ConvertByType(AsSxc(ReadTestFile(Fixture(QStringLiteral("sheets/ods"), QStringLiteral("calc.ods")))),
                                 QStringLiteral("SXC")),
                   "SXC");
}

// The text of the book's spine documents holds pandoc's text of the book,
// word for word in order.
TEST_F(SheetReadersEndToEnd, PandocBookTextMatchesPandocsPlainText)
{
    const QByteArray Epub = ReadTestFile(Fixture(QStringLiteral("books"), QStringLiteral("book.epub")));
    ASSERT_FALSE(Epub.isEmpty());
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("EPUB"));
    ASSERT_NE(Converter, nullptr);
    QBuffer Input;
    Input.setData(Epub);
    Input.open(QIODevice::ReadOnly);
    const QString Text = Converter->StreamtoText(Input, {}, {});
    const QString Ours = EpubWords(Text).join(u' ');
    const QString Pandoc =
        EpubWords(QString::fromUtf8(ReadTestFile(Fixture(QStringLiteral("books"), QStringLiteral("book.txt")))))
            .join(u' ');
    ASSERT_GT(Pandoc.size(), 200);
    // pandoc writes a picture's alternative text in brackets where the
    // book has its caption; the caption is the same text.
    EXPECT_TRUE(Ours.contains(Pandoc)) << "ours:   " << Ours.toStdString() << "\npandoc: " << Pandoc.toStdString();
    EXPECT_TRUE(Ours.startsWith(QStringLiteral("The Test Book")));
}

// The book as HTML: one style element with the embedded font as WOFF,
// one docbody division with the chapters in order and the picture inline.
TEST_F(SheetReadersEndToEnd, PandocBookAsHtml)
{
    const QString Html = ConvertByType(ReadTestFile(Fixture(QStringLiteral("books"), QStringLiteral("book.epub"))),
                                       QStringLiteral("EPUB"));
    EXPECT_EQ(Html.count(QStringLiteral("<style>")), 1);
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"part docbody\">")), 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("data:font/woff;base64,d09GR")));
    EXPECT_TRUE(Html.contains(QStringLiteral("src=\"data:image/bitmap;base64,iVBORw0KGgo")));
    const qsizetype One = Html.indexOf(QStringLiteral("First Chapter")),
                    Two = Html.indexOf(QStringLiteral("Second Chapter")),
                    Three = Html.indexOf(QStringLiteral("Third Chapter"));
    EXPECT_TRUE(One > 0 && One < Two && Two < Three);
    THtmlNode Root;
    Root.Parse(Html);
    EXPECT_TRUE(OdsNormalized(Root.GetInnerText()).contains(QStringLiteral("Zürich, Ελληνικά.")));
}
