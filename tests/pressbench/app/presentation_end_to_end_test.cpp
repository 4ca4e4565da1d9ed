// LibreOffice-made presentations and a document with drawn shapes
// (tests/pressbench/office/slides/ppt/fixtures, made once by make_fixtures.sh)
// through the converters the start-up registers: slides, pictures and
// shapes, and the text against pdftotext's of LibreOffice's own PDF.

#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"
#include "program_suites.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The path climbs from the metafile fixtures to the slide fixtures. A file that cannot be opened
// gives empty bytes, which the callers pass on as empty input.
QByteArray PptFixture(const QString& Name)
{
    QFile F(QStringLiteral(METAFILE_FIXTURES_DIR "/../../../office/slides/ppt/fixtures/") + Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// HTML comes from the registry's own function, while text is asked of the converter registered for
// Type. A type without a converter gives an empty string for text.
QString ConvertPpt(const QString& Name, const QString& Type, bool Text = false)
{
    QBuffer Input;
    Input.setData(PptFixture(Name));
    Input.open(QIODevice::ReadOnly);
    if (!Text)
        return THtDocumentConverter::StreamtoHTML(Input, Type);
    const auto Converter = THtDocumentConverter::GetConverter(Type);
    return Converter ? Converter->StreamtoText(Input, nullptr, nullptr) : QString();
}

// Cuts at everything that is neither a letter nor a digit and ignores case, so bullets,
// punctuation and line breaks do not count: "Text-box 1" becomes "text", "box", "1".
QStringList PptWords(const QString& Text)
{
    return Text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts);
}

}  // namespace

TEST_F(PresentationsEndToEnd, DeckHasItsSlidesShapesAndPictures)
{
    const QString Html = ConvertPpt(QStringLiteral("deck.ppt"), QStringLiteral("PPT"));
    ASSERT_FALSE(Html.isEmpty());
    // Exact counts catch a slide, picture or shape that is drawn twice as well as one that is
    // lost.
    EXPECT_EQ(Html.count(u"<div class=\"slide part\""), 3);
    EXPECT_EQ(Html.count(u"<img "), 1);
    EXPECT_TRUE(Html.contains(u"src=\"data:image/png;base64,"));
    // The red box, the grouped square and ellipse, and the closing ellipse.
    EXPECT_EQ(Html.count(u"background: #ff0000;"), 2) << Html.toStdString();
    EXPECT_EQ(Html.count(u"background: #00a000;"), 2);
    // A border radius of 50% is how CSS turns a box into an ellipse, so this counts the ellipses
    // of the deck.
    EXPECT_EQ(Html.count(u"border-radius: 50%;"), 2);
    EXPECT_TRUE(Html.contains(u"font-weight:bold;"));
}

TEST_F(PresentationsEndToEnd, DeckTextEqualsTheReference)
{
    const QString Text = ConvertPpt(QStringLiteral("deck.ppt"), QStringLiteral("PPT"), true);
    // The words are compared in order, so text that moves to another place in the deck fails too.
    EXPECT_EQ(PptWords(Text), PptWords(QString::fromUtf8(PptFixture(QStringLiteral("deck.pdf.txt")))))
        << Text.toStdString();
}

TEST_F(PresentationsEndToEnd, DocumentShowsItsRectangleAndTextBox)
{
    const QString Html = ConvertPpt(QStringLiteral("shapes.doc"), QStringLiteral("DOC"));
    EXPECT_TRUE(Html.contains(u"background: #ff0000;")) << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"border-top: solid #000080 1px;"));
    EXPECT_TRUE(Html.contains(u"Text in a box"));
    const QString Text = ConvertPpt(QStringLiteral("shapes.doc"), QStringLiteral("DOC"), true);
    QStringList Expected = PptWords(QString::fromUtf8(PptFixture(QStringLiteral("shapes.pdf.txt"))));
    QStringList Got = PptWords(Text);
    // Sorting takes the position of the text out of the comparison, so the text box may come
    // before or after the body text. Repeated words still count: one lost or doubled word makes
    // the lists differ.
    std::sort(Expected.begin(), Expected.end());
    std::sort(Got.begin(), Got.end());
    EXPECT_EQ(Got, Expected) << Text.toStdString();
}
