// The command-line conversion tools, run as the user runs them: child
// processes on files the tests write, judged by exit code, message and the
// files left behind.

#include "common/test_png.h"
#include "common/zip_bytes.h"
#include "conversion_tool_runs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Name is the file name the data is written under, so its extension tells the tool which format to
// read. Data is kept as bytes and reaches the file as it stands.
struct TTextFormatCase
{
    const char* Name;
    QByteArray Data;
    const char* Expected;  // a text the output holds
};

// One small file of each text format the registry reads.
const std::vector<TTextFormatCase>& TextFormatCases()
{
    // Built on the first call and shared by reference afterwards. Other tests take the CSV sample
    // as entry 1 and the FB2 sample as entry 2, so a new format belongs at the end of the list.
    static const std::vector<TTextFormatCase> Cases{
        {"notes.txt", "Plain words of a text file\nsecond line\n", "Plain words of a text file"},
        {"table.csv", "City,Count\nLisbon,1024\nOslo,77\n", "Lisbon"},
        {"book.fb2",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook "
         "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><body><section><p>A paragraph of the "
         "book</p></section></body></FictionBook>",
         "A paragraph of the book"},
        {"readme.md", "# Heading of notes\n\nSome *emphasised* words.\n", "Heading of notes"},
    };
    return Cases;
}

}  // namespace

TEST_F(DocumentConversionTools, ConvertsEachTextFormatToHtml)
{
    for (const TTextFormatCase& Case : TextFormatCases()) {
        SCOPED_TRACE(Case.Name);
        const QString Src = Source(QString::fromLatin1(Case.Name), Case.Data);
        // The source's full name stays in the output name, as in table.csv.html, so the cases do
        // not write over each other.
        const QString Dst = Path(QString::fromLatin1(Case.Name) + QStringLiteral(".html"));
        const TToolResult Run = RunTool(DocToHtml, {Src, Dst});
        EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
        const QByteArray Bytes = ReadTestFile(Dst);
        // A browser opening the file reads it as UTF-8.
        EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF"));
        const QString Html = QString::fromUtf8(Bytes);
        EXPECT_TRUE(Html.contains(QString::fromLatin1(Case.Expected))) << Html.toStdString();
        // The words alone would also be found in a plain copy of the source; a tag shows that
        // markup was written.
        EXPECT_TRUE(Html.contains(u'<'));
        // One report line: the format, the converter and the size.
        EXPECT_EQ(Run.Errors.count(u'\n'), 1) << Run.Errors.toStdString();
        // The format and converter names differ from case to case, so just the fixed text before
        // them is matched.
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("format \""))) << Run.Errors.toStdString();
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("converter T"))) << Run.Errors.toStdString();
        // The reported size must equal the size of the file on disk, which includes the three
        // bytes of the UTF-8 mark at its start.
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("%1 bytes").arg(QFileInfo(Dst).size())))
            << Run.Errors.toStdString();
    }
}

TEST_F(DocumentConversionTools, TextOptionWritesPlainText)
{
    // The FB2 sample has a p tag in its own source, so a tag that slipped through into the text
    // would be noticed below.
    const QString Src = Source(QStringLiteral("book.fb2"), TextFormatCases()[2].Data);
    const QString Dst = Path(QStringLiteral("book.txt"));
    const TToolResult Run = RunTool(DocToHtml, {QStringLiteral("--text"), Src, Dst});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    const QByteArray Bytes = ReadTestFile(Dst);
    // The mark that HTML output starts with is not wanted in plain text, where another program
    // could take it for part of the first word.
    EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF"));
    const QString Text = QString::fromUtf8(Bytes);
    EXPECT_TRUE(Text.contains(QStringLiteral("A paragraph of the book"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("<p"))) << Text.toStdString();
    EXPECT_TRUE(Run.Errors.contains(QStringLiteral("bytes of text"))) << Run.Errors.toStdString();
}

// A file whose extension names no format converts only with --format.
TEST_F(DocumentConversionTools, FormatOptionForcesTheConverter)
{
    // The content is good CSV, so the name is the one thing that keeps the first run from
    // converting it. The second run reads the same file unchanged.
    const QString Src = Source(QStringLiteral("export.dat"), "Name,Price\nApples,3\n");
    const QString Dst = Path(QStringLiteral("export.html"));
    ExpectRefused(RunTool(DocToHtml, {Src, Dst}), 2, QStringLiteral("no converter for %1 (format \"dat\")").arg(Src),
                  Dst);

    // The report repeats the format as typed, CSV in capitals, while the refusal above names the
    // format after the extension, dat.
    const TToolResult Forced = RunTool(DocToHtml, {QStringLiteral("--format"), QStringLiteral("CSV"), Src, Dst});
    EXPECT_EQ(Forced.ExitCode, 0) << Forced.Errors.toStdString();
    const QString Html = QString::fromUtf8(ReadTestFile(Dst));
    // A table element shows that the rows were split into cells and not passed on as text. The
    // case of the tag does not matter here.
    EXPECT_TRUE(Html.contains(QStringLiteral("<table"), Qt::CaseInsensitive)) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("Apples")));
    EXPECT_TRUE(Forced.Errors.contains(QStringLiteral("format \"CSV\", converter TCSVDocument")))
        << Forced.Errors.toStdString();
}

TEST_F(DocumentConversionTools, CsvBecomesAPagedPdf)
{
    const QString Src = Source(QStringLiteral("table.csv"), TextFormatCases()[1].Data);
    const QString Dst = Path(QStringLiteral("table.pdf"));
    const TToolResult Run = RunTool(DocToPdf, {Src, Dst});
    // An assertion, because without a PDF each check that follows would fail for the same reason
    // and hide the message.
    ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    EXPECT_TRUE(ReadTestFile(Dst).startsWith("%PDF-"));
    EXPECT_TRUE(PdfChecks(Dst));
    const QString Text = PdfText(Dst);
    // The two words come from the two cells of one row, so a lost column fails the test as well as
    // a lost row.
    EXPECT_TRUE(Text.contains(QStringLiteral("Lisbon")) && Text.contains(QStringLiteral("1024"))) << Text.toStdString();
    EXPECT_TRUE(Run.Errors.contains(QStringLiteral("bytes of PDF"))) << Run.Errors.toStdString();
}

// A code line far wider than the page wraps in print instead of being cut
// at the page's edge.
TEST_F(DocumentConversionTools, WideMarkdownCodeKeepsEveryWordInThePdf)
{
    // Four leading spaces make this an indented code block in Markdown. After the indent the line
    // is 422 characters long: start takes 5, word0 to word9 with their blanks 60, word10 to word59
    // 350, and the blank with finish 7.
    QByteArray Line = "    start";
    for (int i = 0; i < 60; ++i)
        Line += " word" + QByteArray::number(i);
    const QString Src = Source(QStringLiteral("code.md"), "# Code\n\n" + Line + " finish\n");
    const QString Dst = Path(QStringLiteral("code.pdf"));
    const TToolResult Run = RunTool(DocToPdf, {Src, Dst});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    const QString Text = PdfText(Dst);
    // Words from the beginning, the middle and the end: a line cut at the page's edge would still
    // hold start but lose finish.
    for (const char* Word : {"start", "word30", "word59", "finish"})
        EXPECT_TRUE(Text.contains(QLatin1String(Word))) << Word << "\n" << Text.toStdString();
}

// The HTML reads as if it stood beside the source: a picture there is
// found; the source's folder is left as it was.
TEST_F(DocumentConversionTools, PictureBesideTheSourceAppearsInThePdf)
{
    QImage Picture(64, 48, QImage::Format_RGB32);
    Picture.fill(Qt::darkGreen);
    // The picture is saved before the folder is listed, so it belongs to the state the runs must
    // leave unchanged.
    ASSERT_TRUE(Picture.save(Path(QStringLiteral("pic.png"))));
    // The bare file name can be resolved only against the folder of the source, not against the
    // tool's working folder or a temporary one.
    const QString Markdown = Source(QStringLiteral("notes.md"), "# Picture\n\n![green](pic.png)\n\nBelow it.\n");
    const QString Html =
        Source(QStringLiteral("page.html"), "<html><body><p>Page</p><img src=\"pic.png\"></body></html>");
    // Hidden entries are listed too, so a working file with a leading dot left beside the source
    // shows up in the comparison at the end. Both sources are written by now and count as present.
    const QStringList Before = QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& Src : {Markdown, Html}) {
        SCOPED_TRACE(Src.toStdString());
        const QString Dst = Src + QStringLiteral(".pdf");
        const TToolResult Run = RunTool(DocToPdf, {Src, Dst});
        ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
        EXPECT_GE(PdfImageCount(Dst), 1);
        // The PDF is the one file a run should add; with it removed, the last listing can be
        // compared with the first as a whole.
        QFile::remove(Dst);
    }
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), Before);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("pic.png"))).isFile());
}

// Word's bullets and symbol text in Symbol and Wingdings, fonts this
// machine lacks, reach the PDF as the characters they stand for.
TEST_F(DocumentConversionTools, SymbolFontCharactersReachThePdf)
{
    const QByteArray Ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    // One bullet level of a numbering definition. Code is the bullet in UTF-8, a private-use
    // character that has a meaning only together with the font named beside it.
    const auto Level = [](int L, const char* Code, const char* Font) {
        return "<w:lvl w:ilvl=\"" + QByteArray::number(L) + "\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"" + Code
               + "\"/><w:rPr><w:rFonts w:ascii=\"" + Font + "\" w:hAnsi=\"" + Font + "\"/></w:rPr></w:lvl>";
    };
    // A list paragraph at level L. Its text holds no bullet, so one seen in the PDF must have come
    // from the numbering definition.
    const auto Item = [](int L, const char* Text) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(L)
               + "\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>" + Text + "</w:t></w:r></w:p>";
    };
    // The items refer to numbering 1, which points to abstract numbering 0. Its level 0 has the
    // Symbol bullet, expected as U+2022, and its level 1 the Wingdings bullet, expected as U+25AA.
    const QByteArray Numbering = "<w:numbering " + Ns + "><w:abstractNum w:abstractNumId=\"0\">"
                                 + Level(0, "\xEF\x82\xB7", "Symbol") + Level(1, "\xEF\x82\xA7", "Wingdings")
                                 + "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                                   "</w:numbering>";
    const QByteArray Document = "<w:document " + Ns + "><w:body>" + Item(0, "First item") + Item(0, "Second item")
                                + Item(1, "Inner item")
                                + "<w:p><w:r><w:t>After</w:t></w:r></w:p></w:body></w:document>";
    // The relationship entry ties the document to its numbering part; a reader that follows
    // relationships would not find the bullets without it.
    const QString Docx =
        Source(QStringLiteral("bullets.docx"),
               MakeZipBytes({{"word/document.xml", Document},
                             {"word/numbering.xml", Numbering},
                             {"word/_rels/document.xml.rels",
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                              "relationships/numbering\" Target=\"numbering.xml\"/></Relationships>"}}));
    // Symbol is addressed in two ways: by private-use codes, where F0B7 becomes a bullet and F0A5
    // an infinity sign, and by the plain letter a, which becomes alpha. The word greek stands
    // outside the span and must stay in Latin letters.
    const QString Html = Source(QStringLiteral("symbols.html"),
                                "<html><body><p><span style=\"font-family:Symbol\">&#xF0B7; a&#xF0A5;</span> greek</p>"
                                "<p><span style=\"font-family:Wingdings\">&#xF0A7;&#xF076;&#xF0FC;&#xF0A8;</span> "
                                "dingbats</p></body></html>");
    // Two routes to a PDF are covered: a Word document through the document tool and a page
    // through the HTML tool. The expected lines are UTF-16 so that the symbols can be written as
    // code points.
    const struct
    {
        QString Tool;
        QString Source;
        std::vector<const char16_t*> Lines;
    } Cases[] = {
        {DocToPdf, Docx, {u"\u2022 First item", u"\u2022 Second item", u"\u25AA Inner item"}},
        {HtmlToPdf, Html, {u"\u2022 \u03B1\u221E greek", u"\u25AA\u2756\u2714\u25FB dingbats"}},
    };
    for (const auto& C : Cases) {
        const QString Dst = C.Source + QStringLiteral(".pdf");
        const TToolResult Run = RunTool(C.Tool, {C.Source, Dst});
        ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
        // Lines without blanks: the extractor guesses the blanks from the gaps.
        const auto Packed = [](QString L) { return L.remove(u' '); };
        QStringList Lines = PdfText(Dst).split(u'\n', Qt::SkipEmptyParts);
        for (QString& L : Lines)
            L = Packed(L);
        // Whole lines are compared, both sides without blanks: a bullet, a blank and First item
        // are matched as one run of characters. A symbol left unconverted or an extra character on
        // the line therefore fails.
        for (const char16_t* Line : C.Lines)
            EXPECT_TRUE(Lines.contains(Packed(QString::fromUtf16(Line))))
                << QString::fromUtf16(Line).toStdString() << " in\n"
                << Lines.join(u'\n').toStdString();
    }
}

TEST_F(DocumentConversionTools, UnknownTypeConvertsNothing)
{
    // The bytes are all of value 1, so the content gives no hint of a format and the name has an
    // extension no converter claims.
    const QString Src = Source(QStringLiteral("blob.xyz"), QByteArray(700, '\x01'));
    for (const QString& Tool : {DocToHtml, DocToPdf}) {
        SCOPED_TRACE(Tool.toStdString());
        const QString Dst = Path(QStringLiteral("blob.out"));
        // Exit code 2 says that no converter was found, which a caller can tell from 1, the code
        // of a conversion or a file access that failed.
        ExpectRefused(RunTool(Tool, {Src, Dst}), 2, QStringLiteral("no converter for %1 (format \"xyz\")").arg(Src),
                      Dst);
    }
}

// Sources that cannot be converted are refused with one line naming them,
// and an older destination stays as it was.
TEST_F(DocumentConversionTools, BadSourcesLeaveTheDestinationAlone)
{
    // A folder with the name of a text file: its extension is accepted, so the refusal has to come
    // from what it is.
    QDir(Folder.path()).mkdir(QStringLiteral("folder.txt"));
    // A truncated container fails in its reader (1), or finds no reader (2)
    // while that reader is not built.
    const int ReaderFailure = -2;
    // ExitCode is the single code expected, or the marker for two accepted codes. The marker is
    // negative and so cannot equal an exit code a child process returns.
    struct TCase
    {
        QString Src;
        int ExitCode;
    };
    // The explicit length of 8 matters for the container stubs: without it the docx bytes would
    // end at the first zero and be 5 long. The xls stub is its 8-byte signature filled up with
    // zeros to 600. The device would supply bytes without end if it were read.
    const std::vector<TCase> Cases{
        {Path(QStringLiteral("missing.txt")), 1},
        {Source(QStringLiteral("empty.txt"), {}), 1},
        {Path(QStringLiteral("folder.txt")), 1},
        {QStringLiteral("/dev/zero"), 1},
        {Source(QStringLiteral("cut.docx"), QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)), ReaderFailure},
        {Source(QStringLiteral("cut.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8).leftJustified(600, '\0')),
         ReaderFailure},
    };
    // All twelve runs, six sources by two tools, aim at this one file, so its content is checked
    // after each of them.
    const QString Dst = Source(QStringLiteral("older.html"), "older content");
    for (const QString& Tool : {DocToHtml, DocToPdf})
        for (const TCase& Case : Cases) {
            SCOPED_TRACE((Tool + u' ' + Case.Src).toStdString());
            const TToolResult Run = RunTool(Tool, {Case.Src, Dst}, 30000);
            if (Case.ExitCode == ReaderFailure)
                EXPECT_TRUE(Run.ExitCode == 1 || Run.ExitCode == 2) << Run.Errors.toStdString();
            else
                EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Run.Errors.toStdString();
            EXPECT_EQ(Run.Errors.count(u'\n'), 1) << Run.Errors.toStdString();
            EXPECT_TRUE(Run.Errors.contains(Case.Src)) << Run.Errors.toStdString();
            EXPECT_EQ(ReadTestFile(Dst), "older content");
        }
    // Hidden files are included in the search: a refused run must also remove a temporary file it
    // had begun beside the destination.
    EXPECT_EQ(QDir(Folder.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DocumentConversionTools, DestinationInAMissingFolderIsRefused)
{
    const QString Src = Source(QStringLiteral("notes.txt"), "words");
    for (const QString& Tool : {DocToHtml, DocToPdf, HtmlToPdf}) {
        SCOPED_TRACE(Tool.toStdString());
        // Three folder levels are missing. The check that the first was not created shows that the
        // tools do not make folders on the way to the destination.
        const QString Dst = Path(QStringLiteral("no/such/folder/out.html"));
        const TToolResult Run = RunTool(Tool, {Src, Dst});
        EXPECT_EQ(Run.ExitCode, 1);
        // Just the beginning of the message is fixed; the reason after the colon is left open.
        EXPECT_TRUE(Run.Errors.startsWith(QStringLiteral("cannot write %1: ").arg(Dst))) << Run.Errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("no"))));
    }
}

TEST_F(DocumentConversionTools, WrongCommandLinesEndWithCode2)
{
    const QString Src = Source(QStringLiteral("notes.txt"), "words");
    const QString Dst = Path(QStringLiteral("out.html"));
    // In order: no path, one path, three paths, an unknown option, a limit that is not a number, a
    // negative limit, and an option at the end with its value missing.
    const std::vector<QStringList> Cases{
        {},
        {Src},
        {Src, Dst, Dst},
        {QStringLiteral("--unknown"), Src, Dst},
        {QStringLiteral("--time-limit"), QStringLiteral("soon"), Src, Dst},
        {QStringLiteral("--memory-limit"), QStringLiteral("-5"), Src, Dst},
        {Src, Dst, QStringLiteral("--format")},
    };
    for (const QStringList& Args : Cases) {
        SCOPED_TRACE(Args.join(u' ').toStdString());
        const TToolResult Run = RunTool(DocToHtml, Args);
        EXPECT_EQ(Run.ExitCode, 2);
        EXPECT_TRUE(Run.Errors.contains(QStringLiteral("usage: doc_to_html_run"))) << Run.Errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Dst));
    }
    // The same two options with good values convert the file, so the refusals above are due to the
    // values and not to the options.
    const TToolResult Limited =
        RunTool(DocToHtml, {QStringLiteral("--time-limit"), QStringLiteral("30"), QStringLiteral("--memory-limit"),
                            QStringLiteral("2048"), Src, Dst});
    EXPECT_EQ(Limited.ExitCode, 0) << Limited.Errors.toStdString();
}

// The reader's conversion stops at the time limit of the command line.
TEST_F(DocumentConversionTools, TimeLimitStopsALongConversion)
{
    // Each paragraph takes 58 characters plus the digits of its number, so the source comes to
    // about 77 MB. The emphasis and the link give the reader work in every paragraph, which keeps
    // it busy beyond the limit of one second.
    QByteArray Text;
    for (int i = 0; i < 1200000; ++i)
        Text += "Paragraph " + QByteArray::number(i) + " with *some* **markdown** and [a link](x.html)\n\n";
    const QString Src = Source(QStringLiteral("long.md"), Text);
    const QString Dst = Path(QStringLiteral("long.html"));
    const TToolResult Run = RunTool(DocToHtml, {QStringLiteral("--time-limit"), QStringLiteral("1"), Src, Dst});
    ExpectRefused(Run, 1, QStringLiteral("%1 was not converted: it took longer than the time limit of 1 s").arg(Src),
                  Dst);
    // The bound is far above the limit because the time also covers starting the tool and reading
    // the source. It shows that the run was stopped and did not go on to the end.
    EXPECT_LT(Run.Milliseconds, 20000);
}

// Permission checks mean nothing to root; the unprivileged run of the test
// executable makes them.
TEST_F(DocumentConversionTools, UnwritableDestinationAndUnreadableSource)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    const QString Src = Source(QStringLiteral("notes.txt"), "words");
    // With true the old file itself refuses writing as well; the next test passes false and
    // expects its file to be replaced.
    const QString Dst = LockedDestination(true);
    const QString Secret = Source(QStringLiteral("secret.txt"), "words");
    // Write permission alone takes reading away from the owner too, so the source exists but
    // cannot be opened for reading.
    QFile::setPermissions(Secret, QFileDevice::WriteOwner);
    for (const QString& Tool : {DocToHtml, DocToPdf, HtmlToPdf}) {
        SCOPED_TRACE(Tool.toStdString());
        ExpectRefused(RunTool(Tool, {Src, Dst}), 1, QStringLiteral("cannot write %1: Permission denied").arg(Dst), {});
        ExpectRefused(RunTool(Tool, {Secret, Path(QStringLiteral("out"))}), 1,
                      QStringLiteral("cannot read %1: Permission denied").arg(Secret), Path(QStringLiteral("out")));
    }
    // The locked folder must hold the old file and nothing more, hidden entries included, after
    // three refused runs.
    EXPECT_EQ(QDir(Path(QStringLiteral("locked"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("older.html")});
    EXPECT_EQ(ReadTestFile(Dst), "older content");
}

// A file the user may write in a folder they may not is still replaced.
TEST_F(DocumentConversionTools, WritableFileInALockedFolderIsReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    const QString Src = Source(QStringLiteral("notes.txt"), "fresh words");
    // A locked folder takes no new entries, so a temporary file cannot be made there and renamed
    // over the old one: the tool has to write into the existing file.
    const QString Dst = LockedDestination(false);
    const TToolResult Run = RunTool(DocToHtml, {Src, Dst});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    EXPECT_TRUE(ReadTestFile(Dst).contains("fresh words"));
}

// Adds nothing to the fixture. The separate suite name lets a test filter pick out the tests of
// this one tool.
class HtmlToPdfRunTool : public DocumentConversionTools
{};

// The plain success that the refusals below are measured against: the same tool and the same kind
// of command line, with a page it can read.
TEST_F(HtmlToPdfRunTool, GoodConversionDeliversThePdf)
{
    const QString Src =
        Source(QStringLiteral("page.html"), "<html><body><h1>Title words</h1><p>Body</p></body></html>");
    const QString Dst = Path(QStringLiteral("page.pdf"));
    const TToolResult Run = RunTool(HtmlToPdf, {Src, Dst});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    EXPECT_TRUE(PdfChecks(Dst));
    EXPECT_TRUE(PdfText(Dst).contains(QStringLiteral("Title words")));
}

TEST_F(HtmlToPdfRunTool, MissingSourceIsNamed)
{
    const QString Src = Path(QStringLiteral("missing.html"));
    const QString Dst = Path(QStringLiteral("out.pdf"));
    // The text after the path is the system's own for a file that does not exist, so the user can
    // tell this from a lack of permission.
    ExpectRefused(RunTool(HtmlToPdf, {Src, Dst}), 1,
                  QStringLiteral("cannot read %1: No such file or directory").arg(Src), Dst);
}

// A device would be read for ever: it is refused before any work.
TEST_F(HtmlToPdfRunTool, DeviceSourceIsRefusedAtOnce)
{
    const QString Dst = Path(QStringLiteral("zero.pdf"));
    const TToolResult Run = RunTool(HtmlToPdf, {QStringLiteral("/dev/zero"), Dst}, 20000);
    ExpectRefused(Run, 1, QStringLiteral("cannot read /dev/zero: it is not a regular file"), Dst);
    // The device has no end, so a tool that began to read it would run past this bound; a refusal
    // based on the kind of file comes well within it.
    EXPECT_LT(Run.Milliseconds, 10000);
}

// The destination is the source by its own name, by another spelling and
// through a link: refused, the source unchanged.
TEST_F(HtmlToPdfRunTool, DestinationThatIsTheSourceIsRefused)
{
    // Kept in a variable because the source is compared with it byte by byte after every attempt.
    const QByteArray Page = "<html><body><p>Keep me</p></body></html>";
    const QString Src = Source(QStringLiteral("page.html"), Page);
    // The link carries a PDF name, so by its name it looks like an ordinary destination while it
    // leads to the source.
    ASSERT_TRUE(QFile::link(Src, Path(QStringLiteral("link.pdf"))));
    // Comparing path texts would catch the first of these at most. The second has an extra dot
    // folder and the third another name, so the tool has to recognise the file behind the path.
    const QStringList Dests{Src, Folder.path() + QStringLiteral("/./page.html"), Path(QStringLiteral("link.pdf"))};
    for (const QString& Dst : Dests) {
        SCOPED_TRACE(Dst.toStdString());
        ExpectRefused(RunTool(HtmlToPdf, {Src, Dst}), 1,
                      QStringLiteral("cannot write %1: it is the source itself").arg(Dst), {});
        EXPECT_EQ(ReadTestFile(Src), Page);
    }
}

// A conversion that fails says why, not only that it failed.
TEST_F(HtmlToPdfRunTool, FailureGivesItsReason)
{
    // One table of 20000 rows and 40000 cells, meant to take longer than the single second the
    // tool is given.
    QByteArray Page = "<html><body><table>";
    for (int Row = 0; Row < 20000; ++Row)
        Page += "<tr><td>cell " + QByteArray::number(Row) + "</td><td><b>bold</b> and <i>more</i> text</td></tr>";
    Page += "</table></body></html>";
    const QString Src = Source(QStringLiteral("long.html"), Page);
    const QString Dst = Path(QStringLiteral("long.pdf"));
    const TToolResult Run = RunTool(HtmlToPdf, {QStringLiteral("--time-limit"), QStringLiteral("1"), Src, Dst});
    EXPECT_EQ(Run.ExitCode, 1) << Run.Errors.toStdString();
    EXPECT_EQ(Run.Errors.count(u'\n'), 1) << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Errors.contains(Src)) << Run.Errors.toStdString();
    // This is the message with no reason in it. The line must name the source and differ from this
    // one; the wording of the reason is left open.
    EXPECT_NE(Run.Errors, QStringLiteral("%1 was not converted\n").arg(Src));
    EXPECT_FALSE(QFileInfo::exists(Dst));
}
