/*
 * Feeds style sheets to the mail preview and inspects its two results: the HTML page as text and
 * the rendered picture as pixels. The sheets come from the program's resources or are typed into
 * the test. For the pixel checks the recorded picture is replayed into a white bitmap and the
 * pixels that meet a condition are counted, so lower bounds are enough and no reference image is
 * needed. The fixture registers the mail readers before a test renders anything.
 */
#include "snippetry/tasks/mail_preview.h"

#include "fake_message.h"

#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/css_loader.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QString BuiltInSheet(int N)
{
    QFile Sheet(QStringLiteral(":/rcdata/MAILCSS%1").arg(N));
    EXPECT_TRUE(Sheet.open(QIODevice::ReadOnly));
    return QString::fromLatin1(Sheet.readAll());
}

QImage Drawn(const QPicture& Picture)
{
    QImage Image(Picture.boundingRect().size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the white fill makes whatever the picture leaves
    // unpainted count as background.
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.drawPicture(0, 0, Picture);
    return Image;
}

int CountPixels(const QImage& Image, const std::function<bool(QColor)>& Test)
{
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += Test(Image.pixelColor(X, Y)) ? 1 : 0;
    return Count;
}

class MailPreview : public ::testing::Test
{
protected:
    void SetUp() override { RegisterMailReaders(); }
};

}  // namespace

TEST_F(MailPreview, TheSampleMessageShowsItsHeaderRowsAndText)
{
    const QString HTML = QString::fromUtf8(MailPreviewHTML(BuiltInSheet(1)));
    for (const char* Row : {"id=\"from_row\"", "id=\"to_row\"", "id=\"date_row\"", "id=\"subject_row\""})
        EXPECT_TRUE(HTML.contains(QLatin1String(Row))) << Row;
    EXPECT_TRUE(HTML.contains(QLatin1String("Test message for preview")));
    EXPECT_TRUE(HTML.contains(QLatin1String("Lorem ipsum dolor sit amet")));
}

TEST_F(MailPreview, PlaceholdersAreFilledFromTheDefaultPaper)
{
    const QString HTML = QString::fromUtf8(MailPreviewHTML(QStringLiteral("#msg_body { max-width: [pagewidth]; }")));
    EXPECT_FALSE(HTML.contains(QLatin1String("[pagewidth]")));
    TMailProperties Defaults;
    Defaults.SetUseExternalCSS(true);
    // The text after "internal:" is the sheet itself, so loading it yields nothing but the number
    // that stands in for the placeholder.
    Defaults.SetExternalCSSFile(QStringLiteral("internal:[pagewidth]"));
    const QString Width = CSSLoader().Load(Defaults);
    ASSERT_FALSE(Width.isEmpty());
    EXPECT_TRUE(HTML.contains(QStringLiteral("max-width: ") + Width + u';')) << Width.toStdString();
}

TEST_F(MailPreview, EveryBuiltInSheetGivesAPicture)
{
    for (int N = 1; N <= 4; ++N) {
        const TMailPreview Preview = RenderMailPreview(BuiltInSheet(N));
        EXPECT_FALSE(Preview.Picture.boundingRect().isEmpty()) << N;
        // The signature of an EMF header follows the record type, the record size and two
        // rectangles: 4 + 4 + 16 + 16 = 40 bytes.
        EXPECT_EQ(Preview.Metafile.mid(40, 4), " EMF") << N;
        const QImage Image = Drawn(Preview.Picture);
        EXPECT_GT(CountPixels(Image, [](QColor C) { return C != Qt::white; }), 1000) << N;
    }
}

// The sheet's row rules ("header_row_odd" without a dot) name no element, so
// the rows keep the page's white; its frames are Moccasin.
TEST_F(MailPreview, ClassicShowsItsMoccasinFramesAndDarkText)
{
    const QImage Image = Drawn(RenderMailPreview(BuiltInSheet(2)).Picture);
    // The colour must match exactly, so blended edge pixels do not count.
    EXPECT_GT(CountPixels(Image, [](QColor C) { return C == QColor(255, 228, 181); }), 500) << "Moccasin frames";
    EXPECT_GT(CountPixels(Image, [](QColor C) { return C.red() < 80 && C.green() < 80 && C.blue() < 80; }), 200)
        << "dark text";
}
