// Painting of the pages of fixtures/browser/ against the boxes the browser
// gave for them (NAME.tsv, made by box_reference/make_reference.sh).

#include "box_dump.h"

#include "common/test_files.h"
#include "platform/graphics/gfx_target.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

bool Reddish(QRgb C)
{
    return qRed(C) > 200 && qGreen(C) < 60 && qBlue(C) < 60;
}

// Whether some pixel of row Y between Left and Right is red.
bool RowHasRed(const QImage& Image, int Y, double Left, double Right)
{
    for (int X = std::max(0, int(std::ceil(Left))); X < std::min(Image.width(), int(Right)); ++X)
        if (Reddish(Image.pixel(X, Y)))
            return true;
    return false;
}

}  // namespace

TEST(LayoutBrowserGeometry, InlineBackgroundsFillTheBrowserBoxesOfTheirLines)
{
    const QString Page = QStringLiteral(LAYOUT_REFERENCE_DIR "/fixtures/browser/inline_background");
    const std::vector<TBoxDumpRow> Browser =
        ParseBoxDump(QString::fromUtf8(ReadTestFile(Page + QStringLiteral(".tsv"))));
    auto Doc = LaidOutHtmlFile(Page + QStringLiteral(".html"), 800, 600);
    QImage Image(800, 100, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    TGfxDeviceTarget Target(Image);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    Doc->Draw(&Target, TRect{0, 0, 800, 100});

    std::vector<TBoxDumpRow> Spans;
    std::copy_if(Browser.begin(), Browser.end(), std::back_inserter(Spans),
                 [](const TBoxDumpRow& Row) { return Row.Kind == u"span"; });
    ASSERT_EQ(Spans.size(), 3u);
    // Every glyph row of the spans' lines is backed by their background...
    for (const TBoxDumpRow& Line : Browser) {
        for (const TBoxDumpRow& Span : Spans) {
            if (!Line.IsLine() || Line.Y < Span.Y || Line.Y + Line.Height > Span.Y + Span.Height)
                continue;
            for (int Y = int(std::ceil(Line.Y)) + 1; Y < int(Line.Y + Line.Height) - 1; ++Y) {
                EXPECT_TRUE(RowHasRed(Image, Y, Span.X, Span.X + Span.Width)) << "no background at y " << Y;
            }
        }
    }
    // ...and no other row is painted.
    for (int Y = 0; Y < Image.height(); ++Y) {
        const bool InSpan = std::any_of(Spans.begin(), Spans.end(), [Y](const TBoxDumpRow& Span) {
            return Y >= Span.Y - 1 && Y <= Span.Y + Span.Height + 1;
        });
        if (!InSpan) {
            EXPECT_FALSE(RowHasRed(Image, Y, 0, Image.width())) << "background outside the spans at y " << Y;
        }
    }
}
