// Presentations made by LibreOffice from written flat decks and by pandoc
// (tests/pressbench/office/slides/pptx/fixtures/make_fixtures.sh) converted through
// the "PPTX" converter that the program's start-up registers: slide,
// picture and table counts, and the slide texts against pdftotext's text of
// LibreOffice's own PDF of each deck.

#include "end_to_end_test_support.h"

#include "common/source_folder.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"
#include "program_suites.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString PptxFixture(const QString& Name)
{
    // Resolved from this source file's folder, so the working directory of the test run does not
    // matter.
    return SourceFolderOf(__FILE__) + QStringLiteral("/../office/slides/pptx/fixtures/") + Name;
}

// Words in order, blank separated, without bullets and list numbers
// (pdftotext places those after their paragraphs).
QString PptxWords(QString Text)
{
    // Ampersands are decoded last, after SlideTexts has handled the other references. Text written
    // as "&amp;amp;lt;" thus ends as the literal "&amp;lt;" and not as "<".
    Text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // The no-break space is listed separately because "\s" matches only ASCII white space by
    // default.
    static const QRegularExpression Blank(QStringLiteral("[\\s\\x{00A0}]+"));
    // The anchors make this match whole words only: "3." is dropped as a list number, while "3.5"
    // stays.
    static const QRegularExpression Label(QStringLiteral("^(\\d+\\.|[\\x{2022}\\x{25CF}\\x{25AA}\\x{2013}])$"));
    QStringList Result;
    for (const QString& W : Text.split(Blank, Qt::SkipEmptyParts))
        if (!Label.match(W).hasMatch())
            Result << W;
    return Result.join(u' ');
}

// The text of each slide div of the HTML.
QStringList SlideTexts(const QString& Html)
{
    static const QRegularExpression Tag(QStringLiteral("<[^>]*>"));
    QStringList Slides = Html.split(QStringLiteral("<div class=\"slide part\""));
    // The first piece is what stands before the first slide. Splitting yields at least one piece,
    // so there is one to remove even for empty HTML.
    Slides.removeFirst();
    for (QString& S : Slides) {
        // The split cut through the opening tag, so each piece begins with the rest of its
        // attributes up to the ">".
        S = S.mid(S.indexOf(u'>') + 1);
        // Keeps neighbouring paragraphs apart once the tags are gone:
        // "<div>One</div><div>Two</div>" gives "One Two" and not "OneTwo".
        S.replace(QStringLiteral("</div>"), QStringLiteral(" </div>"));
        // Must come before "&amp;lt;" and "&amp;gt;" are decoded, or a "<" from the slide's own
        // text could be taken for the start of a tag.
        S.remove(Tag);
        S.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        static const QRegularExpression Reference(QStringLiteral("&#(\\d+);"));
        // Each pass replaces one reference and searches again from the start, as the positions
        // have moved; the text gets shorter every time, so the loop ends. "&amp;#8226;" becomes
        // U+2022, which PptxWords then drops as a bullet.
        for (auto M = Reference.match(S); M.hasMatch(); M = Reference.match(S))
            S.replace(M.capturedStart(), M.capturedLength(), QChar(M.captured(1).toInt()));
    }
    return Slides;
}

struct TConverted
{
    QString Html;
    QString Text;
    QStringList ReferencePages;
};
static TConverted ConvertPptx(const QString& Deck)
{
    TConverted Out;
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("PPTX"));
    // The function returns a value, which rules out ASSERT here; the check after it ends the
    // conversion with empty results instead.
    EXPECT_NE(Converter, nullptr);
    if (!Converter)
        return Out;
    QBuffer Stream;
    Stream.setData(ReadAll(PptxFixture(Deck + QStringLiteral(".pptx"))));
    Stream.open(QIODevice::ReadOnly);
    Out.Html = THtDocumentConverter::StreamtoHTML(Stream, QStringLiteral("PPTX"));
    // The HTML conversion has read from the stream, so it is rewound before the text conversion
    // uses it.
    Stream.seek(0);
    Out.Text = Converter->StreamtoText(Stream, nullptr, nullptr);
    // pdftotext ends each page with a form feed, so the pieces are the pages of the reference, one
    // per slide.
    Out.ReferencePages =
        QString::fromUtf8(ReadAll(PptxFixture(Deck + QStringLiteral(".pdf.txt")))).split(u'\f', Qt::SkipEmptyParts);
    // White space left after the last form feed would otherwise count as one more page and upset
    // the comparison of the counts.
    while (!Out.ReferencePages.isEmpty() && Out.ReferencePages.back().trimmed().isEmpty())
        Out.ReferencePages.removeLast();
    return Out;
}
static void ExpectSameText(const TConverted& C)
{
    const QStringList Ours = SlideTexts(C.Html);
    // The loop indexes both lists, so it must not start when the counts differ.
    ASSERT_EQ(Ours.size(), C.ReferencePages.size());
    QStringList All;
    for (qsizetype i = 0; i < Ours.size(); ++i) {
        EXPECT_EQ(PptxWords(Ours[i]), PptxWords(C.ReferencePages[i])) << "slide " << i;
        All << PptxWords(C.ReferencePages[i]);
    }
    // The plain text is compared over the whole deck, with the slides' words joined in order. This
    // covers StreamtoText, while the loop above covers the HTML.
    EXPECT_EQ(PptxWords(C.Text), All.join(u' '));
}

}  // namespace

TEST_F(PresentationsEndToEnd, TitlesBulletsNumbersAndATable)
{
    const TConverted C = ConvertPptx(QStringLiteral("text"));
    EXPECT_EQ(C.Html.count(QStringLiteral("<div class=\"slide part\"")), 3);
    EXPECT_EQ(C.Html.count(QStringLiteral("<table ")), 1);
    EXPECT_EQ(C.Html.count(QStringLiteral("<td ")), 9);
    EXPECT_EQ(C.Html.count(QStringLiteral("<img")), 0);
    // PptxWords leaves list numbers out of the text comparison, so the first and the last are
    // looked for in the HTML here.
    EXPECT_TRUE(C.Html.contains(QStringLiteral(">1.</span>"))) << C.Html.toStdString();
    EXPECT_TRUE(C.Html.contains(QStringLiteral(">3.</span>")));
    ExpectSameText(C);
}

TEST_F(PresentationsEndToEnd, PictureGroupAndMetafile)
{
    const TConverted C = ConvertPptx(QStringLiteral("figures"));
    EXPECT_EQ(C.Html.count(QStringLiteral("<div class=\"slide part\"")), 3);
    EXPECT_EQ(C.Html.count(QStringLiteral("<img")), 1);
    // Together with the count before it, this says that the single picture is a PNG embedded in
    // the page.
    EXPECT_EQ(C.Html.count(QStringLiteral("src=\"data:image/PNG;base64,")), 1);
    EXPECT_EQ(C.Html.count(QStringLiteral("class=\"groupshape\"")), 1);
    // The EMF picture, stored by LibreOffice as WMF, is played into SVG.
    EXPECT_EQ(C.Html.count(QStringLiteral("<svg")), 1);
    EXPECT_EQ(C.Html.count(QStringLiteral("<table ")), 0);
    ExpectSameText(C);
}

TEST_F(PresentationsEndToEnd, PandocDeckWithPlaceholders)
{
    const TConverted C = ConvertPptx(QStringLiteral("pandoc"));
    EXPECT_EQ(C.Html.count(QStringLiteral("<div class=\"slide part\"")), 5);
    EXPECT_EQ(C.Html.count(QStringLiteral("<table ")), 1);
    EXPECT_EQ(C.Html.count(QStringLiteral("<td ")), 6);
    // Bullets and numbers come from the layout and master placeholders.
    EXPECT_TRUE(C.Html.contains(QStringLiteral(">3.</span>"))) << C.Html.toStdString();
    // The bullet may be written as a numeric reference or as the character itself; either is
    // accepted.
    EXPECT_TRUE(C.Html.contains(QStringLiteral("&#8226;</span>")) || C.Html.contains(QStringLiteral("\u2022</span>")));
    ExpectSameText(C);
}
