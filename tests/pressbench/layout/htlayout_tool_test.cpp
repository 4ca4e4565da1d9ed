/*
 * Checks the box dump both through the library functions and through the htlayout program run as a
 * separate process. The in-process tests lay out a file, turn it into rows with DumpBoxTree, and
 * format or parse those rows as tab-separated text. The process tests write their input into a
 * temporary folder, start the program and compare its standard output, exit code or PNG. What the
 * program prints has to equal what the library produces for the same file and viewport, so its
 * default size matters here.
 */
#include "box_dump.h"

#include "common/test_files.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// These values repeat the font shorthand, the width and the words in TwoLineParagraph, and have to
// change together with it.
constexpr double LineHeight = 20;
constexpr double ParagraphWidth = 120;
const QString FirstLine = QStringLiteral("alpha beta");
const QString SecondLine = QStringLiteral("gamma delta");

// "alpha beta gamma delta" in a paragraph that holds only "alpha beta" on
// its first line, 30 px below the top.
QByteArray TwoLineParagraph()
{
    // The line break and the two spaces in the source collapse to one space, so it is the 120 px
    // width that breaks the line and not the newline.
    return "<!DOCTYPE html><html><head><style>body { margin: 0; font: 16px/20px \"DejaVu Sans\" }"
           " p { margin: 30px 0 0 10px; width: 120px }</style></head>"
           "<body><p>alpha beta\n  gamma delta</p></body></html>";
}

double TextWidth(const QString& Text)
{
    QFont Font(QStringLiteral("DejaVu Sans"));
    // A pixel size matches the 16px of the style sheet whatever the resolution of the screen is.
    Font.setPixelSize(16);
    return QFontMetricsF(Font).horizontalAdvance(Text);
}

QByteArray RunHtLayout(const QStringList& Arguments, int& ExitCode)
{
    QProcess Process;
    Process.start(QStringLiteral(HTLAYOUT_PATH), Arguments);
    // A timeout marks the test as failed but doesn't leave the function, so the caller still gets
    // an exit code and whatever was printed.
    if (!Process.waitForFinished(60000))
        ADD_FAILURE() << "htlayout did not finish";
    ExitCode = Process.exitCode();
    return Process.readAllStandardOutput();
}

}  // namespace

TEST(HtLayoutTool, TwoLineParagraphFieldByField)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("two_lines.html"));
    WriteTestFile(File, TwoLineParagraph());
    auto Doc = LaidOutHtmlFile(File, 400, 300);
    const std::vector<TBoxDumpRow> Rows = DumpBoxTree(*Doc);
    // This one has to stop the test, because the rows are read by fixed index below: three boxes,
    // then two lines.
    ASSERT_EQ(Rows.size(), 5u) << FormatBoxDump(Rows).toStdString();

    const struct
    {
        int Depth;
        const char16_t* Kind;
    } Kinds[] = {{0, u"html"}, {1, u"body"}, {2, u"p"}, {3, u"#line"}, {3, u"#line"}};
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        EXPECT_EQ(Rows[i].Page, 0) << i;
        EXPECT_EQ(Rows[i].Depth, Kinds[i].Depth) << i;
        EXPECT_EQ(Rows[i].Kind, QString::fromUtf16(Kinds[i].Kind)) << i;
    }
    EXPECT_DOUBLE_EQ(Rows[0].Width, 400);
    const TBoxDumpRow& P = Rows[2];
    EXPECT_NEAR(P.X, 10, 0.01);
    EXPECT_NEAR(P.Y, 30, 0.01);
    EXPECT_NEAR(P.Width, ParagraphWidth, 0.01);
    // The height is the two 20 px lines only. The 30 px top margin shows up in Y instead.
    EXPECT_NEAR(P.Height, 2 * LineHeight, 0.01);
    EXPECT_TRUE(P.Text.isEmpty());

    const QString Texts[] = {FirstLine, SecondLine};
    for (int Line = 0; Line < 2; ++Line) {
        const TBoxDumpRow& Row = Rows[std::size_t(3 + Line)];
        SCOPED_TRACE(Line);
        EXPECT_EQ(Row.Text, Texts[Line]);
        EXPECT_NEAR(Row.X, 10, 0.01) << "left-aligned ink starts at the content edge";
        // The expected width is that of the words alone, so the space at which the line breaks
        // must not be counted.
        EXPECT_NEAR(Row.Width, TextWidth(Texts[Line]), 0.5);
        // the glyph box sits in the 20 px line with half the leading above
        EXPECT_NEAR(Row.Y, 30 + Line * LineHeight, 1.0);
        EXPECT_GT(Row.Height, 16);
        EXPECT_LE(Row.Height, LineHeight);
    }
    // Each Y may be off by up to 1 px because of the font's leading, but that offset is the same
    // on both lines, so their distance can be checked closely.
    EXPECT_NEAR(Rows[4].Y - Rows[3].Y, LineHeight, 0.01);
}

TEST(HtLayoutTool, PrintsTheDumpTabSeparatedWithTwoDecimals)
{
    // The values are chosen to need rounding: 30.125 prints as 30.13 and 81.999 as 82.00. The
    // first row has no text but still ends in a tab, so its last column is present and empty.
    const std::vector<TBoxDumpRow> Rows = {{0, 0, QStringLiteral("html"), 0, 0, 400, 70.5, QString()},
                                           {0, 3, QStringLiteral("#line"), 10, 30.125, 81.999, 19, FirstLine}};
    const QString Dump = FormatBoxDump(Rows);
    EXPECT_EQ(Dump, QStringLiteral("0\t0\thtml\t0.00\t0.00\t400.00\t70.50\t\n"
                                   "0\t3\t#line\t10.00\t30.13\t82.00\t19.00\talpha beta\n"));
    const std::vector<TBoxDumpRow> Back = ParseBoxDump(Dump);
    ASSERT_EQ(Back.size(), 2u);
    EXPECT_EQ(Back[1].Text, FirstLine);
    EXPECT_TRUE(Back[1].IsLine());
    EXPECT_DOUBLE_EQ(Back[1].Y, 30.13);
    // Precision is lost only in the first print. Rows that were read back print to the same text
    // again.
    EXPECT_EQ(FormatBoxDump(Back), Dump);
}

TEST(HtLayoutTool, MalformedDumpRowsAreRejected)
{
    // In order: the text column is missing, a coordinate is not a number, the kind is empty, and
    // there is one column too many.
    const char* Rows[] = {"0\t0\thtml\t0\t0\t1\t1", "0\t0\thtml\t0\tx\t1\t1\t", "0\t0\t\t0\t0\t1\t1\t",
                          "0\t0\thtml\t0\t0\t1\t1\t\textra"};
    for (const char* Row : Rows)
        EXPECT_THROW(ParseBoxDump(QString::fromUtf8(Row)), std::invalid_argument) << Row;
}

TEST(HtLayoutTool, LineTextsCollapseWhiteSpace)
{
    // Runs of white space become one space and vanish at the ends, and a soft hyphen is dropped. A
    // no-break space is kept, so it isn't treated as white space here.
    const struct
    {
        const char16_t* Text;
        const char16_t* Normalized;
    } Cases[] = {
        {u"  a \t\n b  ", u"a b"},
        {u"soft\u00ADhy", u"softhy"},
        {u"keep\u00A0nbsp", u"keep\u00A0nbsp"},
        {u" \r\f ", u""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(NormalizedDumpText(QString::fromUtf16(Case.Text)), QString::fromUtf16(Case.Normalized));
}

TEST(HtLayoutTool, CommandLinePrintsTheSameDump)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("two_lines.html"));
    WriteTestFile(File, TwoLineParagraph());
    int ExitCode = -1;
    const QByteArray Printed = RunHtLayout({QStringLiteral("--width"), QStringLiteral("400"), File}, ExitCode);
    EXPECT_EQ(ExitCode, 0);
    // The program was given only a width, so 600 has to match its default height.
    auto Doc = LaidOutHtmlFile(File, 400, 600);
    EXPECT_EQ(QString::fromUtf8(Printed), FormatBoxDump(DumpBoxTree(*Doc)));
}

TEST(HtLayoutTool, BadCommandLines)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("a.html"));
    WriteTestFile(File, "<p>a</p>");
    // Exit code 2 stands for a wrong command line: no file, a missing or invalid value, an unknown
    // option or a second file. Exit code 1 means that the arguments were fine but the file doesn't
    // exist.
    const struct
    {
        QStringList Arguments;
        int ExitCode;
    } Cases[] = {
        {{}, 2},
        {{QStringLiteral("--width")}, 2},
        {{QStringLiteral("--width"), QStringLiteral("0"), File}, 2},
        {{QStringLiteral("--width"), QStringLiteral("wide"), File}, 2},
        {{QStringLiteral("--depth"), QStringLiteral("3"), File}, 2},
        {{File, File}, 2},
        {{Dir.filePath(QStringLiteral("missing.html"))}, 1},
    };
    for (const auto& Case : Cases) {
        int ExitCode = -1;
        // Usage and error texts go to standard error, so a caller that reads the dump gets nothing
        // at all.
        EXPECT_TRUE(RunHtLayout(Case.Arguments, ExitCode).isEmpty()) << Case.Arguments.join(u' ').toStdString();
        EXPECT_EQ(ExitCode, Case.ExitCode) << Case.Arguments.join(u' ').toStdString();
    }
}

TEST(HtLayoutTool, SvgPictureWithTextMeasuresItsText)
{
    QTemporaryDir Dir;
    WriteTestFile(Dir.filePath(QStringLiteral("label.svg")),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"40\">"
                  "<text x=\"4\" y=\"24\" font-size=\"16\">Label</text></svg>");
    const QString File = Dir.filePath(QStringLiteral("picture.html"));
    WriteTestFile(File, "<!DOCTYPE html><html><body style=\"margin:0\"><img src=\"label.svg\"></body></html>");
    for (const QStringList& Mode : {QStringList(), QStringList{QStringLiteral("--paged")}}) {
        // The process is run here directly because RunHtLayout gives back only standard output,
        // and this test also searches the error text.
        QProcess Process;
        Process.start(QStringLiteral(HTLAYOUT_PATH), Mode + QStringList{File});
        ASSERT_TRUE(Process.waitForFinished(60000));
        const QString Errors = QString::fromUtf8(Process.readAllStandardError());
        EXPECT_EQ(Process.exitCode(), 0) << Errors.toStdString();
        EXPECT_FALSE(Errors.contains(QStringLiteral("abstract"))) << Errors.toStdString();
        const std::vector<TBoxDumpRow> Rows = ParseBoxDump(QString::fromUtf8(Process.readAllStandardOutput()));
        const auto Img = std::find_if(Rows.begin(), Rows.end(), [](const TBoxDumpRow& R) { return R.Kind == u"img"; });
        ASSERT_NE(Img, Rows.end()) << Mode.join(u' ').toStdString();
        // The picture has no size in the HTML, so 120 by 40 comes from the attributes of the SVG
        // root.
        EXPECT_NEAR(Img->Width, 120, 0.01);
        EXPECT_NEAR(Img->Height, 40, 0.01);
    }
}

// A page shorter than the viewport is painted a viewport high, as a browser
// window shows it; a longer one whole.
TEST(HtLayoutTool, PngCoversAtLeastTheViewport)
{
    QTemporaryDir Dir;
    const struct
    {
        const char* Body;
        int Height;
    } Cases[] = {
        {"<div style=\"height: 50px; background: blue\"></div>", 300},
        {"<div style=\"float: left; height: 100.4px; width: 10px; background: blue\"></div>", 300},
        {"<div style=\"height: 450px; background: blue\"></div>", 450},
    };
    for (const auto& Case : Cases) {
        const QString File = Dir.filePath(QStringLiteral("page.html"));
        WriteTestFile(File,
                      QByteArray("<!DOCTYPE html><html><body style=\"margin: 0\">") + Case.Body + "</body></html>");
        const QString Out = Dir.filePath(QStringLiteral("png"));
        int ExitCode = -1;
        RunHtLayout({QStringLiteral("--width"), QStringLiteral("200"), QStringLiteral("--height"),
                     QStringLiteral("300"), QStringLiteral("--png"), Out, File},
                    ExitCode);
        // Every case writes to the same page-1.png, so a run that failed could leave the picture
        // of the case before it in place. The exit code shows that this one was written.
        EXPECT_EQ(ExitCode, 0) << Case.Body;
        const QImage Png(Out + QStringLiteral("/page-1.png"));
        EXPECT_EQ(Png.width(), 200) << Case.Body;
        EXPECT_EQ(Png.height(), Case.Height) << Case.Body;
    }
}
