// Big-document shapes converted through the program's entry keep their
// output: the small pages of the benchmark generator (generate_docs
// --fixtures, in scale/) give the page count and the pdftotext text
// committed beside them in NAME.expected ("pages N", then the text).
// nested_soup is made here: tag soup that nests deeper with every word.

#include "pdf_test_support.h"

#include "pressbench/app/startup.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QByteArray NestedSoup()
{
    static const char* const Tags[] = {"b", "i", "font", "div", "p", "span", "em", "u"};
    QByteArray Html = "<!DOCTYPE html>\n<html><body>\n";
    for (int i = 0; i < 3000; ++i) {
        Html += QByteArray("<") + Tags[i % 8] + ">word" + QByteArray::number(i) + ' ';
        if (i % 7 == 3)
            Html += QByteArray("</") + Tags[i * 3 % 8] + ">";
    }
    return Html + "\n";
}

class HtmlPdfScale : public testing::TestWithParam<const char*>
{};

TEST_P(HtmlPdfScale, PagesAndTextStayTheSame)
{
    InitializePressbenchUnits();
    ASSERT_TRUE(HtmlToPdfHook);
    const QDir Fixtures(QStringLiteral(HTML_PDF_FIXTURES_DIR "/scale"));
    const QString Name = QString::fromLatin1(GetParam());
    QFile Expected(Fixtures.filePath(Name + ".expected"));
    ASSERT_TRUE(Expected.open(QIODevice::ReadOnly)) << Name.toStdString();
    const QByteArray PagesLine = Expected.readLine().trimmed();
    ASSERT_TRUE(PagesLine.startsWith("pages ")) << PagesLine.constData();
    const QByteArray ExpectedText = Expected.readAll();

    QTemporaryDir Dir;
    QString Source = Fixtures.filePath(Name + ".html");
    if (Name == u"nested_soup") {
        Source = Dir.filePath(Name + ".html");
        QFile Page(Source);
        ASSERT_TRUE(Page.open(QIODevice::WriteOnly));
        Page.write(NestedSoup());
    }
    const QString Dest = Dir.filePath(Name + ".pdf");
    ASSERT_TRUE(HtmlToPdfHook(Source, Dest));
    const TToolRun Text = RunTool(QStringLiteral("pdftotext"), {"-enc", "UTF-8", Dest, "-"});
    ASSERT_EQ(Text.ExitCode, 0) << Text.Output.constData();
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(Text.Output.count('\f'), PagesLine.mid(6).toInt());
    EXPECT_EQ(Text.Output, ExpectedText);
}

INSTANTIATE_TEST_SUITE_P(GeneratedPages, HtmlPdfScale, testing::Values("rows_2000", "deep_soup", "nested_soup"),
                         [](const testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });

}  // namespace
