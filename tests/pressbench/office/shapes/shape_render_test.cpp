// Rendered geometry checked at the pixel level: the SVG a shape writes is
// rasterised by rsvg-convert and probed.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/preset_shapes.h"
#include "pressbench/office/shapes/shape_geometry.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test builds an svg string with Geometry, turns it into a QImage with Rasterise and probes
// single pixels through Near. GoogleTest makes a new fixture object per test, so the directory and
// the file counter start afresh each time.
class DrawingMLRender : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so Rasterise can rely on a directory
    // that exists.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // The svg as a standalone file, rasterised at its own size on white.
    QImage Rasterise(QString Svg)
    {
        // A standalone file is parsed as strict XML, which needs the namespaces declared; svg
        // embedded in HTML does without them. The trailing space in the pattern limits the match
        // to an opening tag that has attributes.
        Svg.replace(QStringLiteral("<svg "), QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "));
        // XML predefines only five entities, and nbsp is not among them, so the named form would
        // stop the parser; the numeric reference means the same character.
        Svg.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));
        Svg.replace(QStringLiteral("<div "), QStringLiteral("<div xmlns=\"http://www.w3.org/1999/xhtml\" "));
        // The number goes up before use, giving shape1.svg, shape2.svg and so on, so several
        // pictures in one test do not overwrite each other.
        const QString File = Dir.filePath(QStringLiteral("shape%1.svg").arg(++Count));
        QFile Out(File);
        EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Svg.toUtf8());
        // Closing flushes the buffered text to disk before the other process opens the file.
        Out.close();
        QProcess Tool;
        Tool.start(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), File + u".png"_s, File});
        EXPECT_TRUE(Tool.waitForFinished(60000));
        // On failure the message carries both the tool's error output and the svg it was given.
        EXPECT_EQ(Tool.exitCode(), 0) << Tool.readAllStandardError().toStdString() << Svg.toStdString();
        return QImage(File + u".png"_s).convertToFormat(QImage::Format_RGB32);
    }

    // The box starts at the origin, so pixel coordinates in the picture are also shape
    // coordinates. Fill may be a colour, a complete gradient element or a data URI; the tests use
    // all three.
    QString Geometry(const QString& Preset, float W, float H, const QString& Fill, const QString& Stroke,
                     const TOOSrcRect& Crop = {}, const TOOLineEnd& Tail = {})
    {
        // The result of FindShape is dereferenced at once, so Preset has to be a name the library
        // knows.
        TOOShape Shape(OOShapeLibrary().FindShape(Preset)->Code(), QString());
        Shape.TailEnd = Tail;
        Shape.ArrowStrokeWidth = 2;
        QString Svg;
        int Counter = 0;
        Shape.ToSVG({0, 0, W, H}, Fill, Svg, 0, QString(), QString(), Crop, Counter, QStringLiteral("2px"), Stroke);
        return Svg;
    }

    // The limit is strict and applies per channel: against 255 a value of 216 passes and 215 does
    // not. This absorbs antialiasing and rounding.
    static bool Near(QRgb P, QColor C)
    {
        return std::abs(qRed(P) - C.red()) < 40 && std::abs(qGreen(P) - C.green()) < 40
               && std::abs(qBlue(P) - C.blue()) < 40;
    }

    QTemporaryDir Dir;
    int Count = 0;
};

// A PNG of two halves: red on the left, blue on the right.
QString HalvesPng()
{
    // Columns 0 to 9 are red and 10 to 19 blue, so the edge lies at exactly half the width.
    QImage Image(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            Image.setPixel(x, y, x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(Bytes.toBase64());
}

}  // namespace

TEST_F(DrawingMLRender, FilledPresets)
{
    const QImage Rect = Rasterise(Geometry(QStringLiteral("rect"), 100, 50, QStringLiteral("#ff0000"), QString()));
    // Fatal on purpose: the probes below only make sense inside a picture of this size.
    ASSERT_EQ(Rect.size(), QSize(100, 50));
    EXPECT_TRUE(Near(Rect.pixel(50, 25), Qt::red));
    EXPECT_TRUE(Near(Rect.pixel(2, 2), Qt::red));

    const QImage Ellipse =
        Rasterise(Geometry(QStringLiteral("ellipse"), 100, 60, QStringLiteral("#00ff00"), QStringLiteral("#000000")));
    EXPECT_TRUE(Near(Ellipse.pixel(50, 30), Qt::green));
    EXPECT_TRUE(Near(Ellipse.pixel(3, 3), Qt::white));
    // White has a red value of 255, so a value under 128 shows that the shape reaches the top
    // edge. Taking the lower of two rows tolerates antialiasing in one of them.
    EXPECT_LT(std::min(qRed(Ellipse.pixel(50, 0)), qRed(Ellipse.pixel(50, 1))), 128);

    // The triangle's apex is at the top centre: the top corners stay white.
    const QImage Triangle =
        Rasterise(Geometry(QStringLiteral("triangle"), 100, 60, QStringLiteral("#0000ff"), QString()));
    EXPECT_TRUE(Near(Triangle.pixel(50, 50), Qt::blue));
    EXPECT_TRUE(Near(Triangle.pixel(5, 5), Qt::white));
    EXPECT_TRUE(Near(Triangle.pixel(95, 5), Qt::white));
}

TEST_F(DrawingMLRender, GradientFill)
{
    const QImage Image = Rasterise(Geometry(
        QStringLiteral("rect"), 100, 40,
        QStringLiteral("<linearGradient id=\"g7\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0%\" "
                       "stop-color=\"#000000\"/><stop offset=\"100%\" stop-color=\"#ffffff\"/></linearGradient>"),
        QString()));
    // The ramp runs from 0 to 255 over 100 pixels, so column 5 should be near 14 and column 95
    // near 243.
    EXPECT_LT(qRed(Image.pixel(5, 20)), 40);
    EXPECT_GT(qRed(Image.pixel(95, 20)), 215);
    EXPECT_NEAR(qRed(Image.pixel(50, 20)), 128, 30);
}

TEST_F(DrawingMLRender, PictureFillWithCrop)
{
    const QString Png = HalvesPng();
    const QImage Whole = Rasterise(Geometry(QStringLiteral("rect"), 100, 50, Png, QString()));
    EXPECT_TRUE(Near(Whole.pixel(20, 25), Qt::red));
    EXPECT_TRUE(Near(Whole.pixel(80, 25), Qt::blue));
    // Cutting the left 60 % leaves only blue.
    const QImage Cropped = Rasterise(Geometry(QStringLiteral("rect"), 100, 50, Png, QString(), {60000, 0, 0, 0}));
    // Crop values are thousandths of a percent, so 60000 removes source columns 0 to 11. The
    // remaining 12 to 19 are stretched over the full width, hence blue at both ends.
    EXPECT_TRUE(Near(Cropped.pixel(5, 25), Qt::blue));
    EXPECT_TRUE(Near(Cropped.pixel(95, 25), Qt::blue));
    // Cutting the right 60 % leaves only red.
    const QImage Left = Rasterise(Geometry(QStringLiteral("rect"), 100, 50, Png, QString(), {0, 0, 60000, 0}));
    EXPECT_TRUE(Near(Left.pixel(95, 25), Qt::red));
}

TEST_F(DrawingMLRender, ArrowheadAtTheTail)
{
    const QImage Image = Rasterise(
        Geometry(QStringLiteral("straightConnector1"), 200, 40, QString(), QStringLiteral("#000000"), {}, {1, 2, 2}));
    // The large triangle (5 x 2.65 px wide at 2 px) covers the end; the
    // thin line does not reach that far from the diagonal.
    int Dark = 0;
    // The window holds 15 x 10 = 150 pixels at the bottom right corner, where the line from the
    // top left ends.
    for (int y = 30; y < 40; ++y)
        for (int x = 185; x < 200; ++x)
            Dark += qRed(Image.pixel(x, y)) < 100;
    EXPECT_GT(Dark, 20);
    // The diagonal crosses the centre between two pixel rows, so either one may be the black one.
    EXPECT_TRUE(Near(Image.pixel(100, 20), Qt::black) || Near(Image.pixel(100, 19), Qt::black));
    EXPECT_TRUE(Near(Image.pixel(190, 5), Qt::white));
}
