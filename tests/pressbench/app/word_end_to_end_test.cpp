// LibreOffice-made Word documents (tests/pressbench/office/word/fixtures,
// made once by make_fixtures.sh) through the "DOC" converter the start-up
// registers: their structure, and their text against antiword's.

#include "end_to_end_test_support.h"

#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString WordFixture(const QString& Name)
{
    // The Word fixtures sit beside the Word reader's tests.
    return QStringLiteral(METAFILE_FIXTURES_DIR "/../../../office/word/fixtures/") + Name;
}

QString ConvertDoc(const QString& Name)
{
    QBuffer Input;
    Input.setData(ReadAll(WordFixture(Name + QStringLiteral(".doc"))));
    Input.open(QIODevice::ReadOnly);
    return THtDocumentConverter::StreamtoHTML(Input, QStringLiteral("DOC"));
}

// The words of a text, lower-cased: letters and digits only.
QStringList Words(QString Text)
{
    Text.replace(QChar(0x00A0), u' ');
    QStringList Out;
    for (const QString& W :
         Text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts))
        Out << W;
    return Out;
}

// antiword's text without its own marks: picture and note markers, note and
// text-box separators and the outline numbers it puts before headings.
QStringList AntiwordWords(const QString& Name)
{
    QString Text = QString::fromUtf8(ReadAll(WordFixture(Name + QStringLiteral(".antiword.txt"))));
    Text.remove(QRegularExpression(QStringLiteral("\\[(pic|\\d+)\\]")));
    Text.remove(QRegularExpression(QStringLiteral("(?m)^\\d+ (?=\\p{L})")));
    return Words(Text);
}

// The document's text as a reader sees it: the inner text of the body and
// of the text boxes, with the running headers and footers and the styles
// left out.
QStringList BodyWords(const QString& Html)
{
    THtmlNode Root;
    Root.Parse(Html);
    THtNode* Body = Root.FindNodebyAttr(u"div", u"class", u"part docbody");
    if (!Body)
        return {};
    return Words(Body->AsHtmlNode()->GetInnerText());
}

int CountOf(const QString& Html, const QString& Tag)
{
    return int(Html.count(QRegularExpression(QStringLiteral("<") + Tag + QStringLiteral("[ >]"))));
}

// The program's start-up, as the conversion tools run it.
class WordEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitializePressbenchUnits(); }
};

}  // namespace

// Plain, Unicode, styled and list documents give antiword's words in order.
TEST_F(WordEndToEnd, TextEqualsAntiword)
{
    for (const char* Name : {"plain", "unicode", "styles", "lists", "pandoc_list"}) {
        const QString Html = ConvertDoc(QLatin1String(Name));
        EXPECT_EQ(BodyWords(Html), AntiwordWords(QLatin1String(Name))) << Name;
    }
}

// The list documents by structure: every list paragraph an item, numbered
// items in ordered lists.
TEST_F(WordEndToEnd, ListDocumentStructure)
{
    struct
    {
        const char* Name;
        int Items;
        int Ordered;
    } Cases[] = {{"lists", 15, 9}, {"pandoc_list", 7, 6}};
    for (const auto& C : Cases) {
        const QString Html = ConvertDoc(QLatin1String(C.Name));
        EXPECT_EQ(CountOf(Html, QStringLiteral("li")), C.Items) << C.Name;
        EXPECT_EQ(CountOf(Html, QStringLiteral("ol")), C.Ordered) << C.Name;
        EXPECT_EQ(CountOf(Html, QStringLiteral("ul")), 0) << C.Name;
    }
}

// The feature document: lists, a merged table, a note, headers
// and footers, a picture, a text box and a section in columns.
TEST_F(WordEndToEnd, FeatureDocumentStructure)
{
    const QString Html = ConvertDoc(QStringLiteral("features"));
    EXPECT_EQ(CountOf(Html, QStringLiteral("table")), 1);
    EXPECT_EQ(CountOf(Html, QStringLiteral("td")), 7) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("colspan=\"2\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("rowspan=\"2\"")));
    EXPECT_EQ(CountOf(Html, QStringLiteral("li")), 7);
    EXPECT_GE(CountOf(Html, QStringLiteral("ol")), 2);
    EXPECT_EQ(CountOf(Html, QStringLiteral("ul")), 1);
    EXPECT_EQ(Html.count(QStringLiteral("float:footnote")), 1);
    EXPECT_TRUE(Html.contains(QStringLiteral("The footnote body text.")));
    EXPECT_TRUE(Html.contains(QStringLiteral("href=\"https://example.org/page\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("class=\"pageheader\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("class=\"pagefooter\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("First page header")));
    EXPECT_TRUE(Html.contains(QStringLiteral("pagenum")));
    EXPECT_TRUE(Html.contains(QStringLiteral("pagecount")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<img")));
    EXPECT_TRUE(Html.contains(QStringLiteral("Text box words")));
    EXPECT_TRUE(Html.contains(QStringLiteral("column-count:2")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<doc-section")));
}

// The feature document's body text is antiword's, less what antiword adds
// (the note and text-box texts it prints after the body) and the date, which
// the date field gives anew.
TEST_F(WordEndToEnd, FeatureDocumentText)
{
    const QString Html = ConvertDoc(QStringLiteral("features"));
    QStringList Expected = AntiwordWords(QStringLiteral("features"));
    // The note's body sits at its mark, which antiword shows after the body.
    QString Body = Html;
    Body.remove(QRegularExpression(QStringLiteral("<span style=\"float:footnote[^\"]*\">.*?</span></span>")));
    QStringList Ours = BodyWords(Body);
    // The field's words run up to the list that follows it ("1 1 27" on the
    // first of January).
    const auto DropDate = [](QStringList& W) {
        const qsizetype At = W.indexOf(QStringLiteral("date"));
        if (At >= 0)
            while (At + 1 < W.size() && W[At + 1] != u"lists")
                W.removeAt(At + 1);
    };
    DropDate(Expected);
    DropDate(Ours);
    // Text boxes: antiword puts them at the end, the body in place.
    for (const char* Part : {"Text box words"}) {
        const QStringList Seq = Words(QLatin1String(Part));
        for (qsizetype i = 0; i + Seq.size() <= Ours.size(); ++i)
            if (Ours.mid(i, Seq.size()) == Seq) {
                Ours.remove(i, Seq.size());
                break;
            }
    }
    Expected = Expected.mid(0, Expected.size() - 7);
    EXPECT_EQ(Ours.join(u' ').toStdString(), Expected.join(u' ').toStdString());
}
