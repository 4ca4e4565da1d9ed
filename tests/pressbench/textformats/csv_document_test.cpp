/*
 * Loads CSV bytes into a TCSVDocument, has it write HTML and compares the result with the expected
 * rows. The plain tests go through CsvHtml, or through Rows when the fixed wrapper is of no
 * interest. The large inputs are sized from TTextDocument::ChunkSize so that rows cross the places
 * where more text is read. The limit tests go through LimitedCsv, which also returns the cuts
 * noted in the shared conversion report and the longest text held during the run. That report and
 * the conversion limits outlive a test, so they are reset or restored around each use.
 */
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/support/html_to_pdf_hook.h"
#include "pressbench/textformats/csv_document.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Rows removes this prefix by its length without comparing it. The text itself is checked where
// the whole HTML is compared, so a change in the writer's head has to be repeated here.
const QString Head =
    QStringLiteral("<style>.csv {border-collapse:collapse} .csv td {padding: 3px; border: solid #eee 1px}</style>"
                   "<div class=\"part docbody\">");

// The utilities are initialised before the document is created, and the bytes are loaded before
// GetHTML is asked for the result.
QString CsvHtml(const QByteArray& Bytes)
{
    InitHtUtilities();
    TCSVDocument Doc;
    Doc.LoadfromBytes(Bytes);
    QString Html;
    Doc.GetHTML(Html);
    return Html;
}

// The table rows of the HTML, without the fixed head and tail.
QString Rows(const QByteArray& Bytes)
{
    QString Html = CsvHtml(Bytes);
    Html.remove(0, Head.size());
    // All table openings are removed, so rows split over several tables would come out as one run.
    // The closing tags are chopped once because they are written once, at the end.
    Html.remove(QStringLiteral("<table class=\"csv\">"));
    Html.chop(QStringLiteral("</table></div>").size());
    return Html;
}

}  // namespace

TEST(CSVDocument, TheSeparatorIsTheCommonerOneOutsideQuotes)
{
    // In the third case the two semicolons are inside quotes and do not count, so the single comma
    // wins. In the fourth the three commas of the second line come too late to matter.
    const struct
    {
        QByteArray Text;
        char Separator;
    } Cases[] = {
        {"a;b;c,d\n", ';'},
        {"a,b;c\n", ','},
        {"\"x;y;z\",w\n", ','},
        {"a;b\n1,2,3,4\n", ';'},               // the first line with a separator decides
        {"title\nno separators\na;b\n", ';'},  // lines without either are passed over
        {"a;b,c;d,e", ','},                    // a tie keeps ","
        {"", ','},
    };
    for (const auto& Case : Cases) {
        TCSVDocument Doc;
        Doc.LoadfromBytes(Case.Text);
        // The separator is known after loading, before any HTML is requested.
        EXPECT_EQ(Doc.Separator(), QChar(Case.Separator)) << Case.Text.toStdString();
    }
}

TEST(CSVDocument, FieldsAndRows)
{
    // An empty field gives an empty cell at the start or in the middle of a row, but a separator
    // at the very end adds none. Text between a closing quote and the next separator is dropped. A
    // quote that is not closed ends with its line, so "next" becomes a row of its own. Blank lines
    // give no row. In the last case three semicolons beat one comma, which stays in the text as
    // "b,c".
    const struct
    {
        QByteArray Text;
        QString Rows;
    } Cases[] = {
        {"a,,b", "<tr><td>a</td><td></td><td>b</td></tr>"},
        {"a,b,", "<tr><td>a</td><td>b</td></tr>"},
        {",a", "<tr><td></td><td>a</td></tr>"},
        {"\"x\"\"y\",z", "<tr><td>x\"y</td><td>z</td></tr>"},
        {"\"ab\"c", "<tr><td>ab</td><td>c</td></tr>"},
        {"\"open,end\nnext", "<tr><td>open,end</td></tr><tr><td>next</td></tr>"},
        // A quoted field keeps its line breaks up to the closing quote.
        {"\"New\nYork\",42\nx", "<tr><td>New<br>York</td><td>42</td></tr><tr><td>x</td></tr>"},
        {"\"a\r\nb\"\"c\"\"\r\r\nd\",e", "<tr><td>a<br>b\"c\"<br><br>d</td><td>e</td></tr>"},
        {"a\tb,c", "<tr><td>a\tb</td><td>c</td></tr>"},
        {" x , y ", "<tr><td> x </td><td> y </td></tr>"},
        {"1,2\r\n\r\n\n3,4\r\n", "<tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr>"},
        {"<b>&amp;,\"a<b\"", "<tr><td>&lt;b&gt;&amp;amp;</td><td>a&lt;b</td></tr>"},
        {"a;b,c;d;e", "<tr><td>a</td><td>b,c</td><td>d</td><td>e</td></tr>"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Rows(Case.Text), Case.Rows) << Case.Text.toStdString();
}

TEST(CSVDocument, EveryThousandRowsStartANewTable)
{
    QByteArray Text;
    for (int I = 1; I <= 2500; ++I)
        Text += QByteArray::number(I) + ",x\n";
    const QString Html = CsvHtml(Text);
    EXPECT_TRUE(Html.startsWith(Head + QStringLiteral("<table class=\"csv\"><tr><td>1</td>")));
    // Rows 1, 1001 and 2001 open a table, which makes three openings for 2500 rows against a
    // single closing tag.
    EXPECT_EQ(Html.count(QStringLiteral("<table class=\"csv\">")), 3);
    EXPECT_EQ(Html.count(QStringLiteral("</table>")), 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("</tr><table class=\"csv\"><tr><td>1001</td>")));
    EXPECT_TRUE(Html.contains(QStringLiteral("</tr><table class=\"csv\"><tr><td>2001</td>")));
    EXPECT_TRUE(Html.endsWith(QStringLiteral("<tr><td>2500</td><td>x</td></tr></table></div>")));

    QByteArray Exactly;
    for (int I = 1; I <= 2000; ++I)
        Exactly += "r,s\n";
    // A new table opens when its first row arrives, not when the previous one is full, so exactly
    // 2000 rows make two. With no rows at all there is no opening, yet the closing tags are still
    // written.
    EXPECT_EQ(CsvHtml(Exactly).count(QStringLiteral("<table class=\"csv\">")), 2);
    EXPECT_EQ(CsvHtml({}), Head + QStringLiteral("</table></div>"));
}

TEST(CSVDocument, LargeFilesRefillTheTextWithoutLosingRows)
{
    // Multi-byte text makes every chunk decode to fewer characters than it
    // has bytes; the rows must still come out whole and in order.
    for (const QByteArray& Word : {QByteArray("plain"), QStringLiteral("\u6F22\u5B57\u00E9").toUtf8()}) {
        // The second word has 3 characters in 8 bytes. The quoted field contains the separator, so
        // a refill that lost track of an open quote would split it and change the counts below.
        QByteArray Text;
        int Count = 0;
        while (Text.size() < 3 * TTextDocument::ChunkSize)
            Text += QByteArray::number(++Count) + ";" + Word + ";\"q;" + Word + "\"\n";
        InitHtUtilities();
        TCSVDocument Doc;
        Doc.LoadfromBytes(Text);
        QString Html;
        Doc.GetHTML(Html);
        const QString Cells = QStringLiteral("<td>") + QString::fromUtf8(Word) + QStringLiteral("</td><td>q;")
                              + QString::fromUtf8(Word) + QStringLiteral("</td></tr>");
        EXPECT_EQ(Html.count(QStringLiteral("<tr>")), Count);
        EXPECT_EQ(Html.count(Cells), Count);
        // The number of the last row shows that the end of the input was reached.
        EXPECT_TRUE(Html.contains(QStringLiteral("<tr><td>%1</td>").arg(Count)));
        EXPECT_LT(Doc.Text().size(), TTextDocument::ChunkSize + 16000) << "the text never holds the whole file";
    }
}

TEST(CSVDocument, RowsLongerThanTheRefillMarginStayWhole)
{
    // Rows of 20000 and of 1.5 chunks of characters, each starting where
    // more than the margin is left, run past the text read so far.
    const QByteArray Short = "a," + QByteArray(20000, 's') + ",z\n";
    // This field alone is longer than a chunk, so reading one more chunk is not enough to complete
    // its row.
    const QByteArray Long = "b,\"" + QByteArray(3 * TTextDocument::ChunkSize / 2, 'l') + "\",z\n";
    QByteArray Text;
    while (Text.size() < 2 * TTextDocument::ChunkSize)
        Text += Short;
    Text += Long + Short;
    const QString Html = CsvHtml(Text);
    // No quoted field here contains a line break, so line ends and rows are equal in number. The
    // count of short rows is one less because of the single long row.
    EXPECT_EQ(Html.count(QStringLiteral("<tr>")), Text.count('\n'));
    EXPECT_EQ(Html.count(QStringLiteral("<tr><td>a</td><td>") + QString(20000, u's')
                         + QStringLiteral("</td><td>z</td></tr>")),
              Text.count('\n') - 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("<tr><td>b</td><td>") + QString(3 * TTextDocument::ChunkSize / 2, u'l')
                              + QStringLiteral("</td><td>z</td></tr>")));
}

// A cell of several lines that crosses the end of the text read so far
// stays whole; so does a cell of many short lines, read in linear time.
TEST(CSVDocument, QuotedLineBreaksAcrossTheRefillAndManyLines)
{
    QByteArray Text;
    // The filler rows are 16 bytes long, so they stop 85 to 100 bytes before the end of the chunk.
    // The 400 lines of the next cell take 3890 bytes and therefore cross it.
    while (Text.size() < TTextDocument::ChunkSize - 100)
        Text += "row,filler text\n";
    const int Before = int(Text.count('\n'));
    QByteArray Cell;
    for (int i = 0; i < 400; ++i)
        Cell += "line " + QByteArray::number(i) + "\r\n";
    Text += "x,\"" + Cell + "end\",y\n";
    // Replacing each pair "ww" by "w" and a line end turns 400000 bytes into 200000 one-letter
    // lines within one field.
    Text += "\"" + QByteArray(200000 * 2, 'w').replace("ww", "w\n") + "\",z\n";
    const QString Html = CsvHtml(Text);
    QString Lines = QString::fromLatin1(Cell);
    Lines.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    EXPECT_TRUE(
        Html.contains(QStringLiteral("<tr><td>x</td><td>") + Lines + QStringLiteral("end</td><td>y</td></tr>")));
    QString Many;
    for (int i = 0; i < 200000; ++i)
        Many += QStringLiteral("w<br>");
    EXPECT_TRUE(Html.contains(QStringLiteral("<tr><td>") + Many + QStringLiteral("</td><td>z</td></tr>")));
    // The two big cells hold 200400 line breaks between them but add just two rows.
    EXPECT_EQ(Html.count(QStringLiteral("<tr>")), Before + 2);
}

namespace {

// The HTML of Bytes read within Limits, with the cuts the reading reported.
struct TLimitedCsv
{
    QString Html;
    QStringList Cuts;
    // The largest text size, in characters, seen when a cell was added; it stays 0 if no cell was.
    qsizetype LongestText = 0;
};

// Samples the size of the text held whenever a cell is added. A look after GetHTML would show just
// the final state and miss a peak in the middle of the run.
class TWatchedCSVDocument : public TCSVDocument
{
public:
    qsizetype LongestText = 0;

protected:
    void AddCell(const QString& Cell) override
    {
        LongestText = std::max(LongestText, Text().size());
        // The base class still receives the cell, so the HTML is the same as without the watching.
        TCSVDocument::AddCell(Cell);
    }
};

TLimitedCsv LimitedCsv(const QByteArray& Bytes, const TCSVLimits& Limits)
{
    InitHtUtilities();
    // The report is shared, so cuts left by an earlier conversion would otherwise appear in this
    // result. The cuts are copied out before the second reset clears them for the next user.
    ResetConversionReport();
    TWatchedCSVDocument Doc;
    Doc.Limits = Limits;
    Doc.LoadfromBytes(Bytes);
    TLimitedCsv Result;
    Doc.GetHTML(Result.Html);
    Result.Cuts = ConversionReport().Cuts;
    Result.LongestText = Doc.LongestText;
    ResetConversionReport();
    return Result;
}

}  // namespace

TEST(CSVDocument, FieldsPastTheLengthLimitAreCutAndReported)
{
    // Fields of several chunks without a line end, plain and in an open
    // quote: the text read stays one chunk and a margin, the field its limit.
    const QByteArray Run(5 * TTextDocument::ChunkSize / 2, 'x');
    // The limit counts characters after unquoting: the 20 inner quotes of the third case are ten
    // doubled ones and give ten characters, which just fit. After a cut, reading goes on behind
    // the field, so "b" and "c" still come out.
    const struct
    {
        QByteArray Text;
        QString Rows;
    } Cases[] = {
        {"a," + Run + ",b\nc", "<tr><td>a</td><td>xxxxxxxxxx</td><td>b</td></tr><tr><td>c</td></tr>"},
        {"a,\"" + Run, "<tr><td>a</td><td>xxxxxxxxxx</td></tr>"},
        {"\"" + QByteArray(20, '"') + "\",z", "<tr><td>\"\"\"\"\"\"\"\"\"\"</td><td>z</td></tr>"},
        {"\"0123456789\",z", "<tr><td>0123456789</td><td>z</td></tr>"},
    };
    TCSVLimits Limits;
    Limits.MaxFieldChars = 10;
    for (const auto& Case : Cases) {
        const TLimitedCsv Csv = LimitedCsv(Case.Text, Limits);
        QString Rows = Csv.Html.mid(Head.size());
        Rows.remove(QStringLiteral("<table class=\"csv\">"));
        Rows.chop(QStringLiteral("</table></div>").size());
        EXPECT_EQ(Rows, Case.Rows) << Case.Text.left(40).toStdString();
        EXPECT_LT(Csv.LongestText, TTextDocument::ChunkSize + 16000) << Case.Text.left(40).toStdString();
        // The two cases built from Run are the only ones over 30 bytes; the others have 24 and 14
        // and must report nothing.
        const bool Cut = Case.Text.size() > 30;
        EXPECT_EQ(Csv.Cuts, Cut ? QStringList{QStringLiteral("field truncated at 10 characters: field length limit")}
                                : QStringList())
            << Case.Text.left(40).toStdString();
    }
}

TEST(CSVDocument, RowsAndColumnsPastTheSheetLimitsAreLeftOutAndReported)
{
    TCSVLimits Limits;
    Limits.MaxRows = 3;
    Limits.MaxColumns = 2;
    const TLimitedCsv Wide = LimitedCsv("a,b,c,d\ne,f\n", Limits);
    EXPECT_TRUE(Wide.Html.contains(QStringLiteral("<tr><td>a</td><td>b</td></tr><tr><td>e</td><td>f</td></tr>")));
    // Two cells are left out but one cut is reported, naming the last column kept.
    EXPECT_EQ(Wide.Cuts, QStringList{QStringLiteral("truncated at column 2: sheet column limit")});

    const TLimitedCsv Long = LimitedCsv("1\n2\n3\n4\n5\n", Limits);
    EXPECT_EQ(Long.Html, Head
                             + QStringLiteral("<table class=\"csv\"><tr><td>1</td></tr><tr><td>2</td></tr>"
                                              "<tr><td>3</td></tr></table></div>"));
    EXPECT_EQ(Long.Cuts, QStringList{QStringLiteral("truncated at row 3: sheet row limit")});
    // A cut is reported when something is left out, not when the limit is reached.
    EXPECT_TRUE(LimitedCsv("1\n2\n3\n", Limits).Cuts.isEmpty()) << "exactly the limit is the whole file";
}

TEST(CSVDocument, TheConversionLimitsBoundTheSourceAndTheMemory)
{
    InitHtUtilities();
    // Limits refers to the shared settings, so assigning to it changes them for later conversions
    // too; Saved is a copy to put back.
    THtmlToPdfLimits& Limits = HtmlToPdfLimits();
    const THtmlToPdfLimits Saved = Limits;
    Limits.SourceLimitBytes = 1 << 20;
    TCSVDocument Large;
    try {
        // One byte over 1 MB has to throw, and the same size without that byte has to load.
        Large.LoadfromBytes(QByteArray((1 << 20) + 1, 'a'));
        ADD_FAILURE() << "a source past the limit was read";
    } catch (const EHtOfficeTooLarge& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("the file is larger than the limit of 1 MB"));
    }
    TCSVDocument AtLimit;
    EXPECT_NO_THROW(AtLimit.LoadfromBytes(QByteArray(1 << 20, 'a')));

    // A ceiling the process is past already stops the table at its start.
    Limits = Saved;
    Limits.MemoryLimitBytes = 1;
    const TLimitedCsv Csv = LimitedCsv("a,b\nc,d\n", {});
    Limits = Saved;
    EXPECT_EQ(Csv.Html, Head + QStringLiteral("</table></div>"));
    // Row 0 means that the stop came before the first row, which is also why no table is opened.
    EXPECT_EQ(Csv.Cuts, QStringList{QStringLiteral("truncated at row 0: memory limit")});
}
