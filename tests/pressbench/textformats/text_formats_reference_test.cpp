// The readers against outside references: pandoc's plain text of a book,
// Python's csv module on a large generated file (run live), the pixmap that
// netpbm made a picture from, and extract_chmLib's copy of every archive
// entry. The committed references come from
// fixtures/make_reference_fixtures.sh.

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/books/chm_file.h"
#include "pressbench/office/books/fb2_document.h"
#include "pressbench/office/metafile/pict_image.h"
#include "pressbench/svg/image_converter.h"
#include "pressbench/textformats/csv_document.h"

#include "pressbench/office/books/chm_test_archives.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

const QString ReferenceDir = QStringLiteral(TEXTFORMATS_FIXTURES_DIR "/reference");

class TextFormatsReference : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        InitHtUtilities();
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    }
    static void TearDownTestSuite() { THtDocumentConverter::UnRegisterPictova(); }
};

// Cells end with a unit separator, rows with a record separator: the
// generated fields hold no control characters but tabs.
constexpr char16_t CellEnd = 0x1F;
constexpr char16_t RowEnd = 0x1E;

class TCellRecorder : public TCSVDocument
{
public:
    QString Cells;

protected:
    void BeginRow() override {}
    void AddCell(const QString& Cell) override { Cells.append(Cell).append(QChar(CellEnd)); }
    void EndRow() override { Cells.append(QChar(RowEnd)); }
};

// Prints the rows of the file in the recorder's form.
const char* PythonCells = R"(
import csv, sys
out = sys.stdout.buffer
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        out.write("".join(cell + "\x1f" for cell in row).encode("utf-8") + b"\x1e")
)";

// Fields the two readers agree on: unquoted text with semicolons, tabs,
// stray quotes and characters of every UTF-8 length; quoted text with
// separators and doubled quotes; empty fields. No trailing separator, no
// empty line, no line break inside quotes.
class TCsvGenerator
{
public:
    QByteArray Bytes;

    QByteArray Field(int MaxLength)
    {
        static const char* const Pieces[] = {
            "alpha", "beta", ";", " ", "\t", "caf\xC3\xA9", "\xE2\x82\xAC", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
            "x\"y",  "42",   "-"};
        QByteArray Text;
        const int Count = Pick(MaxLength);
        for (int i = 0; i < Count; ++i)
            Text += Pieces[Pick(int(std::size(Pieces)))];
        switch (Pick(6)) {
        case 0: return {};
        case 1: return "\"" + Text.replace("\"", "") + "," + Text.replace("\"", "") + "\"";
        case 2: return "\"" + Text.replace("\"", "\"\"") + "\"\"\"";
        default: return Text.startsWith('"') ? "x" + Text : Text;
        }
    }
    void Row(const QByteArray& Line) { Bytes += Line + (Pick(10) == 0 ? "\r\n" : "\n"); }
    // A quoted field of Length characters with separators and doubled quotes.
    static QByteArray LongField(int Length) { return "\"" + QByteArray("a;b,c\"\"d ").repeated(Length / 8) + "\""; }
    int Pick(int Below) { return int(FRandom() % unsigned(Below)); }

private:
    std::mt19937 FRandom{20261219};
};

QByteArray GeneratedCsv(int Lines)
{
    TCsvGenerator G;
    G.Row("id,name,caf\xC3\xA9,value,note");
    // The first refill comes once fewer than 16000 characters are left of
    // the first 512000-byte chunk: a row starting 20000 ASCII characters
    // before that chunk's end runs across it. Rows are shorter than the
    // margin, so the padding row is never empty.
    constexpr qsizetype LongRowStart = 512000 - 20000;
    constexpr qsizetype Margin = 1000;
    bool LongRowWritten = false;
    for (int Line = 1; Line < Lines; ++Line) {
        if (!LongRowWritten && G.Bytes.size() >= LongRowStart - Margin) {
            const qsizetype Pad = LongRowStart - G.Bytes.size() - 1;
            G.Bytes += QByteArray(Pad, 'p') + "\n";
            G.Row("long," + TCsvGenerator::LongField(40000) + ",end");
            LongRowWritten = true;
            continue;
        }
        if (Line % 50000 == 0) {
            G.Row(QByteArray::number(Line) + "," + TCsvGenerator::LongField(16000 + G.Pick(30000)));
            continue;
        }
        QByteArray Row = QByteArray::number(Line);
        const int Fields = 1 + G.Pick(6);
        for (int F = 0; F < Fields; ++F)
            Row += "," + G.Field(6);
        if (Row.endsWith(','))
            Row += "z";  // a trailing separator adds no cell here
        G.Row(Row);
    }
    return G.Bytes;
}

// The index of the first row where the two recordings differ.
qsizetype FirstDifferentRow(const QString& A, const QString& B)
{
    const qsizetype Common = std::min(A.size(), B.size());
    qsizetype At = 0;
    while (At < Common && A[At] == B[At])
        ++At;
    return QStringView(A).left(At).count(QChar(RowEnd));
}

QString RowText(const QString& Cells, qsizetype Row)
{
    return Cells.split(QChar(RowEnd)).value(Row).left(300).replace(QChar(CellEnd), u'|');
}

}  // namespace

TEST_F(TextFormatsReference, BookTextEqualsPandocPlainText)
{
    QFile Book(ReferenceDir + QStringLiteral("/book.fb2"));
    ASSERT_TRUE(Book.open(QIODevice::ReadOnly));
    const QString Text = TFB2Document::StaticClass().StreamtoText(Book, {}, {});
    const QString Pandoc = QString::fromUtf8(FileBytes(ReferenceDir + QStringLiteral("/book.txt")));
    ASSERT_FALSE(Pandoc.isEmpty());
    EXPECT_EQ(Text.simplified().toStdString(), Pandoc.simplified().toStdString());
}

TEST_F(TextFormatsReference, CsvCellsEqualPythonCsv)
{
    const QByteArray Csv = GeneratedCsv(600000);
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("cells.csv"));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly) && File.write(Csv) == Csv.size());
    File.close();

    QProcess Python;
    Python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(PythonCells), Path});
    ASSERT_TRUE(Python.waitForFinished(120000)) << "python3 did not run";
    ASSERT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
    const QString Expected = QString::fromUtf8(Python.readAllStandardOutput());

    TCellRecorder Ours;
    Ours.LoadfromFile(Path);
    QString Html;
    Ours.GetHTML(Html);
    ASSERT_EQ(Ours.Separator(), u',');
    ASSERT_EQ(Expected.count(QChar(RowEnd)), 600000 + 1);  // the padding row
    if (Ours.Cells != Expected) {
        const qsizetype Row = FirstDifferentRow(Ours.Cells, Expected);
        FAIL() << "row " << Row << "\n ours:   " << RowText(Ours.Cells, Row).toStdString()
               << "\n python: " << RowText(Expected, Row).toStdString();
    }
}

TEST_F(TextFormatsReference, PicturePixelsEqualTheNetpbmSource)
{
    TPictImage Picture;
    Picture.LoadfromFile(ReferenceDir + QStringLiteral("/picture.pict"));
    QString Html;
    Picture.GetHTML(Html);
    const QRegularExpressionMatch Png =
        QRegularExpression(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=]+)")).match(Html);
    ASSERT_TRUE(Png.hasMatch()) << Html.left(400).toStdString();
    const QImage Ours =
        QImage::fromData(Base64DecodeToBytes(Png.captured(1)), "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage Source = QImage(ReferenceDir + QStringLiteral("/picture.ppm")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Source.isNull());
    ASSERT_EQ(Ours.size(), Source.size());
    for (int Y = 0; Y < Source.height(); ++Y)
        for (int X = 0; X < Source.width(); ++X)
            ASSERT_EQ(Ours.pixel(X, Y), Source.pixel(X, Y)) << X << "," << Y;
}

TEST_F(TextFormatsReference, ArchiveEntriesEqualExtractChmLib)
{
    QFile Archive(QStringLiteral(BOOKS_FIXTURES_DIR "/help.chm"));
    ASSERT_TRUE(Archive.open(QIODevice::ReadOnly));
    TCHMFile File(&Archive, Archive.fileName());
    ASSERT_TRUE(File.ReadHeaders());
    File.LoadDirectory();
    // The files of the archive: no storage internals, no folders.
    QStringList Ours;
    int Pos = 0;
    while (const TCHMContentObject* Entry = File.Directory.NextObject(Pos))
        if (!Entry->Name.startsWith(u"::") && !Entry->Name.endsWith(u'/'))
            Ours << Entry->Name;
    QStringList Extracted;
    const QString Root = ReferenceDir + QStringLiteral("/help/");
    QDirIterator Files(Root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (Files.hasNext())
        Extracted << Files.next().mid(Root.size());
    Ours.sort();
    Extracted.sort();
    ASSERT_EQ(Ours, Extracted);
    for (const QString& Name : Extracted) {
        QByteArray Bytes;
        File.GetEntryBytes(Name, Bytes);
        EXPECT_EQ(Bytes, FileBytes(Root + Name)) << Name.toStdString();
    }
}
