/*
 * Checks the code that writes a short note into a result file, from the request that is merely
 * recorded to the finished PDF, text, picture, office or zip file. The tests share a fixture that
 * supplies a temporary folder, and they read the results back through Qt, the PDF kit or command
 * line tools such as qpdf, pdftotext and unzip. For placement, PdfTextLines turns the word boxes
 * of pdftotext into lines, while rendered pages show where ink lies. The tools, and the DejaVu
 * fonts for two tests, must therefore be installed.
 */
#include "pressbench/support/empty_result_files.h"

#include "common/scoped_app_path.h"
#include "common/test_files.h"
#include "platform/pdfkit/pdf_test_files.h"

#include <QDir>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

// GoogleTest builds a fresh fixture for each test, so tests may reuse file names. The folder goes
// away with the fixture.
class EmptyResultFiles : public ::testing::Test
{
protected:
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    QTemporaryDir Dir;
};

TEST_F(EmptyResultFiles, DeferredModeOnlyRecordsPerThread)
{
    WriteTestFile(Path("kept.pdf"), "old");
    // The existing file must keep its old content although this call passes true as its third
    // argument. False here means that nothing was written.
    EXPECT_FALSE(WriteEmptyResultFile(Path("kept.pdf"), QStringLiteral("quota"), true));
    EXPECT_FALSE(WriteEmptyResultFile(Path("new.docx"), QStringLiteral("quota")));
    EXPECT_EQ(ReadTestFile(Path("kept.pdf")), "old");
    EXPECT_FALSE(QFileInfo::exists(Path("new.docx")));
    // The second request has replaced the first, so a caller sees the latest one.
    EXPECT_EQ(LastEmptyResultRequest().FileName, Path("new.docx"));
    // A new thread starts with an empty record even though this thread has just made two requests.
    // Joining at once makes the check finish before the test goes on.
    std::thread([] { EXPECT_TRUE(LastEmptyResultRequest().FileName.isEmpty()); }).join();
}

TEST_F(EmptyResultFiles, TextWritersPassTheirCheckers)
{
    // Quotes, an ampersand, angle brackets, a line break and a tab are what JSON and XML writers
    // have to escape.
    const QString Note = QStringLiteral("Line \"one\" & <two>\nSecond\tline");
    for (const char* Name : {"n.pdf", "n.json", "n.svg", "n.xml", "n.xhtml"})
        ASSERT_TRUE(WriteEmptyResultFileNow(Path(Name), Note)) << Name;
    EXPECT_EQ(PdfInfoField(Path("n.pdf"), QStringLiteral("Pages")), "1");
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path("n.pdf")});
    EXPECT_EQ(QJsonDocument::fromJson(ReadTestFile(Path("n.json"))).object()["Info"].toString(), Note);
    // With -r, jq prints the decoded string and adds a line feed, hence the extra character in the
    // expected text. A second parser thus confirms the escaping.
    EXPECT_EQ(RunTool(QStringLiteral("jq"), {QStringLiteral("-r"), QStringLiteral(".Info"), Path("n.json")}),
              Note + u'\n');
    for (const char* Name : {"n.svg", "n.xml", "n.xhtml"})
        RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path(Name)});
    // An extension without a writer gives false and must not leave a file behind.
    EXPECT_FALSE(WriteEmptyResultFileNow(Path("n.xyz"), Note));
    EXPECT_FALSE(QFileInfo::exists(Path("n.xyz")));
}

TEST_F(EmptyResultFiles, EmptyNoteAndHtml)
{
    // A null note is replaced by a fixed sentence. The HTML form ends its lines with CR LF, while
    // the text form below has neither a line end nor a byte order mark.
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("e.html"), QString()));
    EXPECT_EQ(ReadTestFile(Path("e.html")),
              "<html><head><meta charset=\"utf-8\"></head><body>\r\nThis is empty file<br>\r\n</body></html>\r\n");
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("e.txt"), QString()));
    EXPECT_EQ(ReadTestFile(Path("e.txt")), "This is empty file");
}

TEST_F(EmptyResultFiles, SvgWrapsAfterFiftyEightCharacters)
{
    // The limit is inclusive: 58 characters stay on one line. The other text has 29 + 1 + 29 = 59,
    // so it breaks at the blank, which is dropped.
    const QString Fits = QString(58, u'a');
    const QString Wraps = QString(29, u'b') + u' ' + QString(29, u'c');
    EXPECT_EQ(WrapSvgLines({Fits}), QStringList{Fits});
    EXPECT_EQ(WrapSvgLines({Wraps}), (QStringList{QString(29, u'b'), QString(29, u'c')}));
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("a.svg"), Fits));
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("b.svg"), Wraps));
    // The desc element tells the two cases apart: it appears once the note needs more than one
    // line.
    EXPECT_FALSE(ReadTestFile(Path("a.svg")).contains("<desc>"));
    EXPECT_TRUE(ReadTestFile(Path("b.svg")).contains("<desc>"));
    EXPECT_TRUE(ReadTestFile(Path("b.svg")).startsWith("\xEF\xBB\xBF<?xml"));
}

TEST_F(EmptyResultFiles, Escapes)
{
    // RTF writes a character as a signed 16 bit number, so U+FFFD becomes 65533 - 65536 = -3. The
    // question mark is what a reader without Unicode support shows, and the blank after \tab ends
    // the control word.
    EXPECT_EQ(EscapeRtfText(QStringLiteral("\u00E9\uFFFD{\\}\t")), "\\u233?\\u-3?\\{\\\\\\}\\tab ");
    // TeX would join --, '' and !` into other characters. The empty group between the two halves
    // keeps them apart.
    EXPECT_EQ(EscapeLatexText(QStringLiteral("a--b #1 '' !` ~")), "a-{}-b \\#1 '{}' !{}` \\textasciitilde{}");
    EXPECT_EQ(EscapeJsonText(QStringLiteral("q\"\\\x01")), "q\\\"\\\\\\u0001");
    // The tab survives, while the control character and the line separator together leave a single
    // blank. The result stays on one line.
    EXPECT_EQ(EscapeSqlLine(QStringLiteral("a\tb\x01\u2028c")), "a\tb c");
    EXPECT_EQ(EscapeMarkupText(QStringLiteral("<a href=\"x\">&\x02\n")), "&lt;a href=&quot;x&quot;&gt;&amp; ");
}

TEST_F(EmptyResultFiles, MhtLinesStayWithinSeventySixCharacters)
{
    // Each letter is two bytes in UTF-8 and each byte takes three characters, so 200 letters give
    // 1200 characters and force soft line breaks. The blank before the line break and the final
    // tab must be encoded, because mail transport may strip white space at line ends.
    const QByteArray Encoded = QuotedPrintable(QString(200, QChar(0x00E9)).toUtf8() + " \r\nend\t");
    for (const QByteArray& Line : Encoded.split('\n'))
        EXPECT_LE(Line.size(), 77);  // 76 characters and the CR
    EXPECT_TRUE(Encoded.startsWith("=C3=A9"));
    EXPECT_TRUE(Encoded.contains("=20\r\nend=09"));
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("n.mht"), QStringLiteral("note")));
    EXPECT_TRUE(ReadTestFile(Path("n.mht")).contains("Content-Transfer-Encoding: quoted-printable"));
}

// The text pdftotext finds on Page.
QString PdfPageText(const QString& FileName, int Page)
{
    // Giving the same number as first and last page limits the output to that page. The call to
    // simplified() then removes the form feed and folds line breaks into blanks, so tests can
    // compare with plain text.
    const QString Number = QString::number(Page);
    return RunTool(QStringLiteral("pdftotext"), {"-f", Number, "-l", Number, FileName, "-"}).simplified();
}

// The lines of words pdftotext finds on page 1, top to bottom, in points
// from the top left corner.
struct TTextLine
{
    QString Text;
    // Left starts very high and Right and Bottom start at zero, so the first word's box replaces
    // them through min and max. Top is set when the line is opened.
    double Left = 1e9, Right = 0, Top = 0, Bottom = 0;
    double Centre() const { return (Left + Right) / 2; }
};

std::vector<TTextLine> PdfTextLines(const QString& FileName)
{
    // The groups are left, top, right, bottom and the word itself. The word is taken as it stands
    // in the HTML, so entities are not decoded.
    static const QRegularExpression Word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString Html = RunTool(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", FileName, "-"});
    std::vector<TTextLine> Lines;
    for (auto It = Word.globalMatch(Html); It.hasNext();) {
        const QRegularExpressionMatch Match = It.next();
        const double Top = Match.captured(2).toDouble();
        // A word joins the current line if its top is within one point of the top of that line's
        // first word. Tops of 100 and 100.5 share a line, 100 and 112 do not. This relies on the
        // words of a line following one another in the output.
        if (Lines.empty() || std::abs(Lines.back().Top - Top) > 1) {
            Lines.emplace_back();
            Lines.back().Top = Top;
        } else {
            Lines.back().Text += u' ';
        }
        TTextLine& Line = Lines.back();
        Line.Text += Match.captured(5);
        Line.Left = std::min(Line.Left, Match.captured(1).toDouble());
        Line.Right = std::max(Line.Right, Match.captured(3).toDouble());
        Line.Bottom = std::max(Line.Bottom, Match.captured(4).toDouble());
    }
    return Lines;
}

TEST_F(EmptyResultFiles, PdfNoteStampsTheFirstPageOfAnExistingFile)
{
    // The two pages differ in size, so a later check can tell which of them a new page was
    // modelled on.
    WriteTestPdf(Path("two.pdf"), {{595, 842, "First page", 0}, {612, 792, "Second page", 0}});
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("two.pdf"), QStringLiteral("Stamped note")));
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path("two.pdf")});
    EXPECT_EQ(PdfInfoField(Path("two.pdf"), QStringLiteral("Pages")), "2");
    const QString First = PdfPageText(Path("two.pdf"), 1);
    EXPECT_TRUE(First.contains("First page")) << First.toStdString();
    EXPECT_TRUE(First.contains("Stamped note")) << First.toStdString();
    EXPECT_EQ(PdfPageText(Path("two.pdf"), 2), "Second page");
    // Centred, its baseline a fifth of the page's height below the top.
    const std::vector<TTextLine> Lines = PdfTextLines(Path("two.pdf"));
    // The page's own text is one line and the note is the other. The assertion also guards the
    // index used below.
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[1].Text, "Stamped note");
    EXPECT_NEAR(Lines[1].Centre(), 595 / 2.0, 1);
    // A fifth of 842 is 168.4. The line must begin above 153.4 and end below 168.4, so the
    // baseline lies inside its box and the text is more than 15 points high.
    EXPECT_LT(Lines[1].Top, 842 / 5.0 - 15);
    EXPECT_GT(Lines[1].Bottom, 842 / 5.0);
    // The page's own drawing stays below the note.
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Path("two.pdf")));
    // At 72 dpi a pixel equals a point, so the rectangle can be read as page points from the top
    // left corner.
    EXPECT_GT(InkShare(Doc.RenderPageToImage(1, 72), QRect(45, 105, 110, 70)), 0.95);

    // With AddPage the note goes on a new last page of the first page's size.
    ASSERT_TRUE(WritePdfNote(Path("two.pdf"), QStringLiteral("Added note"), true));
    // The document has to be loaded again because the file was rewritten after the first load.
    ASSERT_TRUE(Doc.LoadFromFile(Path("two.pdf")));
    ASSERT_EQ(Doc.PageCount(), 3);
    EXPECT_EQ(Doc.ViewedPageSize(3), QSizeF(595, 842));
    EXPECT_EQ(PdfPageText(Path("two.pdf"), 3), "Added note");
    EXPECT_FALSE(PdfPageText(Path("two.pdf"), 1).contains("Added note"));
}

TEST_F(EmptyResultFiles, LongPdfNotesAreWrappedWithinTheMarginsAndShrunk)
{
    // Numbered words make a lost, doubled or swapped word visible when the lines are joined again.
    QStringList Words;
    for (int I = 0; I < 150; ++I)
        Words.append(QStringLiteral("word%1").arg(I));
    const QString Note = Words.join(u' ');
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("long.pdf"), Note));
    const std::vector<TTextLine> Lines = PdfTextLines(Path("long.pdf"));
    // More than ten lines prove the wrapping, and they also keep the division by the line count
    // less one away from zero.
    ASSERT_GT(Lines.size(), 10u);
    QStringList Read;
    for (const TTextLine& Line : Lines) {
        Read.append(Line.Text);
        // No line may start left of 99 points or end right of 595 - 99 = 496.
        EXPECT_GE(Line.Left, 99);
        EXPECT_LE(Line.Right, 595 - 99);
        EXPECT_NEAR(Line.Centre(), 595 / 2.0, 1);
    }
    EXPECT_EQ(Read.join(u' '), Note);
    // An even size between the largest and the smallest whose lines, 1.2
    // sizes apart, fit between the first baseline and 40 points above the
    // bottom.
    const double Pitch = (Lines.back().Top - Lines.front().Top) / double(Lines.size() - 1);
    const double Size = Pitch / 1.2;
    EXPECT_NEAR(Size, std::round(Size / 2) * 2, 0.05);
    // Together with the even step, these bounds admit sizes from 12 to 30.
    EXPECT_LT(Size, 31);
    EXPECT_GT(Size, 11);
    EXPECT_LT(Lines.front().Top, 842 / 5.0);
    EXPECT_GT(Lines.front().Bottom, 842 / 5.0);
    // The room is 842 - 168.4 - 40 = 633.6 points, which holds 44 lines at a pitch of 14.4. The
    // 0.1 allows for rounding in the reported boxes.
    EXPECT_LE(Lines.size() * Pitch, 842 - 842 / 5.0 - 40 + 0.1);
}

TEST_F(EmptyResultFiles, NoteWrapping)
{
    // In a fixed width font a line's width is its character count times one advance. The assertion
    // below stops the test if a proportional font was substituted.
    QFont Font(QStringLiteral("DejaVu Sans Mono"));
    Font.setPixelSize(10);
    const QFontMetricsF Metrics(Font);
    const double Char = Metrics.horizontalAdvance(u'a');
    ASSERT_EQ(Metrics.horizontalAdvance(QStringLiteral("a b")), 3 * Char);
    struct TCase
    {
        QString Note;
        double Width;  // in characters
        QStringList Lines;
    };
    // "aaaa bbbb" is nine characters wide, so it fits a width of 9 and breaks at 8.9. Repeated
    // blanks become one, a word wider than the line stays whole, and CR LF counts as one break. A
    // note of one blank still yields one empty line.
    const std::vector<TCase> Cases{
        {"aaaa bbbb cccc", 9, {"aaaa bbbb", "cccc"}},
        {"aaaa bbbb cccc", 8.9, {"aaaa", "bbbb", "cccc"}},
        {"aaaa  bbbb", 20, {"aaaa bbbb"}},
        {"longerthanwidth b", 5, {"longerthanwidth", "b"}},
        {"one\r\n\ntwo three", 20, {"one", "", "two three"}},
        {" ", 20, {""}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(WrapNoteText(Case.Note, Case.Width * Char, Metrics), Case.Lines) << Case.Note.toStdString();
}

TEST_F(EmptyResultFiles, PdfNoteFontFileAndLogo)
{
    const QString FontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    ASSERT_TRUE(QFileInfo::exists(FontFile));
    QImage Logo(40, 20, QImage::Format_RGB32);
    Logo.fill(Qt::black);
    // The logo is found by this file name in the application folder, which the block below points
    // at the temporary folder.
    ASSERT_TRUE(Logo.save(Path("LogoSite.bmp"), "BMP"));
    {
        // The override ends with this block, so plain.pdf is written without a logo and serves as
        // the counterpart.
        const TScopedAppPath AppPath(Dir.path());
        ASSERT_TRUE(WritePdfNote(Path("font.pdf"), QStringLiteral("Serif note"), false, FontFile));
    }
    ASSERT_TRUE(WritePdfNote(Path("plain.pdf"), QStringLiteral("Plain note")));
    const auto Fonts = [](const QString& FileName) { return RunTool(QStringLiteral("pdffonts"), {FileName}); };
    EXPECT_TRUE(Fonts(Path("font.pdf")).contains("DejaVuSerif")) << Fonts(Path("font.pdf")).toStdString();
    EXPECT_FALSE(Fonts(Path("plain.pdf")).contains("DejaVuSerif"));
    EXPECT_EQ(PdfPageText(Path("font.pdf"), 1), "Serif note");
    // The logo: centred, its top twice its height above the bottom.
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Path("font.pdf")));
    const QImage Page = Doc.RenderPageToImage(1, 72);
    // The logo measures 40 by 20 points, so it spans 277.5 to 317.5 across and 802 to 822 down.
    // The rectangle lies just inside, which leaves out blended edge pixels. The strip checked next
    // ends just above it.
    EXPECT_GT(InkShare(Page, QRect(279, 803, 36, 18)), 0.95);
    EXPECT_EQ(InkShare(Page, QRect(0, 780, 595, 20)), 0);
    ASSERT_TRUE(Doc.LoadFromFile(Path("plain.pdf")));
    EXPECT_EQ(InkShare(Doc.RenderPageToImage(1, 72), QRect(0, 700, 595, 142)), 0);
}

TEST_F(EmptyResultFiles, PdfNoteMakesANewA4FileWhenThereIsNone)
{
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("new.pdf"), QStringLiteral("Only the note")));
    EXPECT_EQ(PdfInfoField(Path("new.pdf"), QStringLiteral("Pages")), "1");
    EXPECT_TRUE(PdfInfoField(Path("new.pdf"), QStringLiteral("Page size")).startsWith("595 x 842 pts"));
    EXPECT_EQ(PdfPageText(Path("new.pdf"), 1), "Only the note");
}

TEST_F(EmptyResultFiles, PdfNoteRaisesTheKitsErrors)
{
    struct TCase
    {
        const char* Name;
        QByteArray Content;
        int Code;
    };
    // A folder bearing a PDF name exists but cannot be read as a file, which gives a different
    // error from damaged content.
    QDir(Dir.path()).mkdir("folder.pdf");
    const std::vector<TCase> Cases{{"text.pdf", "this is no PDF file\n", pkeDamaged},
                                   {"empty.pdf", "", pkeDamaged},
                                   {"folder.pdf", {}, pkeOpenInput}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (!QFileInfo(Path(Case.Name)).isDir())
            WriteTestFile(Path(Case.Name), Case.Content);
        // Reaching the failure line means that nothing was thrown. An exception of another type is
        // not caught here and is reported by GoogleTest itself.
        try {
            WriteEmptyResultFileNow(Path(Case.Name), QStringLiteral("note"));
            ADD_FAILURE() << "no error raised";
        } catch (const EPdfKitError& Error) {
            EXPECT_EQ(Error.Message(), PdfKitErrorText(Case.Code));
        }
        if (!QFileInfo(Path(Case.Name)).isDir()) {
            // A failed call must leave the file's bytes as they were.
            EXPECT_EQ(ReadTestFile(Path(Case.Name)), Case.Content);
        }
    }
}

TEST_F(EmptyResultFiles, PicturesAreRenderedNotePages)
{
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("n.png"), QStringLiteral("no picture")));
    // A page of 595 by 842 points, scaled by 96/72, gives 793.3 by 1122.7, which rounds to these
    // pixels.
    EXPECT_EQ(QImage(Path("n.png")).size(), QSize(793, 1123));
    EXPECT_FALSE(QFileInfo::exists(Path("n.png_.pdf")));
}

}  // namespace

namespace {

TEST_F(EmptyResultFiles, OfficePackagesAreValid)
{
    const QString Note = QStringLiteral("First & <line>\n\nThird");
    for (const char* Name : {"n.docx", "n.xlsx", "n.odt", "n.ods"}) {
        SCOPED_TRACE(Name);
        // An existing file must be replaced completely, since leftover bytes could spoil the
        // package.
        WriteTestFile(Path(Name), "old content");
        ASSERT_TRUE(WriteEmptyResultFileNow(Path(Name), Note));
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), Path(Name)});
    }
    // OpenDocument packages begin with their stored media type.
    EXPECT_EQ(ReadTestFile(Path("n.odt")).mid(30, 8), "mimetype");
    EXPECT_TRUE(ReadTestFile(Path("n.odt")).contains("application/vnd.oasis.opendocument.text"));
    const QString Office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice the test ends here and passes on the package checks alone.
    if (Office.isEmpty())
        return;
    // A profile of its own, so that other LibreOffice runs do not take the conversion over.
    const QString Profile = QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(Path("profile")).toString();
    for (const char* Name : {"n.docx", "n.odt"}) {
        RunTool(Office, {Profile, "--headless", "--convert-to", "txt:Text", "--outdir", Path("txt"), Path(Name)});
        // Both documents convert to n.txt in the same folder, so the result has to be read before
        // the next conversion. The spreadsheets below use a folder each instead.
        const QString Text =
            QString::fromUtf8(ReadTestFile(Path("txt/") + QFileInfo(Name).completeBaseName() + ".txt"));
        EXPECT_TRUE(Text.contains(QStringLiteral("First & <line>"))) << Name << Text.toStdString();
        EXPECT_TRUE(Text.contains(QStringLiteral("Third"))) << Name;
    }
    for (const char* Name : {"n.xlsx", "n.ods"}) {
        RunTool(Office, {Profile, "--headless", "--convert-to", "csv", "--outdir", Path(QStringLiteral("csv_") + Name),
                         Path(Name)});
        const QString Csv = QString::fromUtf8(ReadTestFile(Path(QStringLiteral("csv_") + Name + "/n.csv")));
        EXPECT_TRUE(Csv.contains(QStringLiteral("First & <line>"))) << Name << Csv.toStdString();
    }
}

TEST_F(EmptyResultFiles, MetafileTargetsGetAZippedNote)
{
    // The unfinished metafile must disappear, and a zip archive with the same base name takes its
    // place.
    WriteTestFile(Path("pic.emf"), "partial");
    ASSERT_TRUE(WriteEmptyResultFileNow(Path("pic.emf"), QStringLiteral("no metafile")));
    EXPECT_FALSE(QFileInfo::exists(Path("pic.emf")));
    EXPECT_FALSE(QFileInfo::exists(Path("pic.zip.part")));
    // With -p, unzip prints just the entry's bytes, so the output can be compared with the note
    // exactly.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), Path("pic.zip"), QStringLiteral("pic.txt")}),
              "no metafile");
}

}  // namespace
