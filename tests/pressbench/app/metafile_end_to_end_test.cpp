// Metafile pictures played through the hook the readers call, after the
// program's start-up: an OLE object's presentation EMF, and EMF and WMF
// drawings exported by LibreOffice (and one EMF by Inkscape), rendered and compared with what
// emf2svg-conv makes of the same drawings.

#include "end_to_end_test_support.h"

#include "common/cfb_builder.h"
#include "common/coarse_difference.h"
#include "common/tool_run.h"
#include "platform/metafile/mf_writer.h"
#include "pressbench/app/reader_startup.h"
#include "pressbench/app/startup.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/textformats/text_document.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPen>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The folder is a string literal defined by the build, joined with the slash at compile time.
QString MetafileFixture(const QString& Name)
{
    return QStringLiteral(METAFILE_FIXTURES_DIR "/") + Name;
}

// The text of every text element, in order.
QString SvgText(const QString& Svg)
{
    // Matches only elements that hold bare text; one with nested tags is passed over. The pieces
    // are joined without a separator, so a string drawn in several runs still compares as one.
    static const QRegularExpression Element(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    QString Text;
    for (auto It = Element.globalMatch(Svg); It.hasNext();)
        Text += It.next().captured(1);
    return Text;
}

// rsvg-convert's rendering at Width x Height on white.
QImage Render(const QString& SvgFile, int Width, int Height)
{
    QByteArray Out;
    const QString Png = SvgFile + QStringLiteral(".png");
    EXPECT_EQ(RunTool(QStringLiteral("rsvg-convert"),
                      {QStringLiteral("-w"), QString::number(Width), QStringLiteral("-h"), QString::number(Height),
                       QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), Png, SvgFile},
                      Out),
              0)
        << Out.toStdString();
    // When the tool fails there is no picture to load and the result is a null image, which the
    // caller checks for. The common pixel format lets two renderings be compared directly.
    return QImage(Png).convertToFormat(QImage::Format_RGB32);
}

// Start-up runs once for the whole suite, before its first test, and the tests share the hooks it
// installs.
class MetafileEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitializePressbenchUnits(); }
};

}  // namespace

TEST_F(MetafileEndToEnd, OleObjectPresentationPlaysThroughTheReader)
{
    // The reader plays the picture through this hook, so without it the rest of the test would
    // have nothing to check.
    ASSERT_TRUE(OfficeHooks().MetafileToHTML);
    TEmfWriter Writer(QSize(200, 100));
    // Pen and brush are selected before the path is drawn, because the final stroke-and-fill
    // record uses whichever are current then.
    Writer.SelectObject(Writer.CreatePen(QPen(Qt::black, 0)));
    Writer.SelectObject(Writer.CreateBrush(QBrush(QColor(0, 128, 0))));
    QPainterPath Box;
    Box.addRect(QRectF(20, 10, 100, 50));
    Writer.Path(Box);
    Writer.StrokeAndFillPath(QRectF(0, 0, 200, 100));
    QBuffer Ole;
    Ole.setData(OlePresentationObject(14, Writer.Finish()));  // an enhanced metafile
    // QBuffer refuses setData() while it is open, so the bytes go in first.
    Ole.open(QIODevice::ReadOnly);
    TTextDocument Reader;
    QString Html;
    // The size and the style given here have to come back as attributes of the svg element.
    Reader.ReadEmbeddedOle(Ole, 200, 100, QStringLiteral("position: absolute;"), Html);
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<svg "))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("width=\"200\" height=\"100\"")));
    EXPECT_TRUE(Html.contains(QStringLiteral("style=\"position: absolute;\"")));
    // The brush colour in hex: 128 is 0x80, so (0, 128, 0) reads #008000.
    EXPECT_TRUE(Html.contains(QStringLiteral("fill=\"#008000\"")));
    EXPECT_TRUE(Html.endsWith(QStringLiteral("</svg>")));
}

TEST_F(MetafileEndToEnd, LibreOfficeDrawingsMatchOtherRenderers)
{
    struct TCase
    {
        const char* File;
        const char* Text;
    };
    // An empty text means that the SVG may hold no text at all, not that the text goes unchecked.
    const TCase Cases[] = {
        {"lo_shapes.emf", ""},   {"lo_text.emf", "Hello Metafile"},
        {"lo_shapes.wmf", ""},   {"lo_text.wmf", "Hello Metafile"},
        {"ink_drawing.emf", ""},  // Inkscape writes its text as outlines
    };
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.File);
        const QString Name = QString::fromLatin1(C.File);
        const QByteArray Bytes = ReadAll(MetafileFixture(Name));
        ASSERT_FALSE(Bytes.isEmpty());
        const QString Svg = OfficeHooks().MetafileToHTML(Bytes, QRectF(), QString(), false);
        ASSERT_TRUE(Svg.startsWith(QStringLiteral("<svg "))) << Svg.toStdString();
        EXPECT_EQ(SvgText(Svg), QString::fromLatin1(C.Text)) << Svg.toStdString();

        // The full name stays in the file name, so lo_text.emf and lo_text.wmf get separate
        // outputs although both are compared with the same EMF.
        const QString Ours = Dir.filePath(Name + QStringLiteral(".ours.svg"));
        QFile Out(Ours);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Svg.toUtf8());
        // Closed before the renderer starts, since buffered bytes might not have reached the file
        // yet.
        Out.close();
        // The reference: emf2svg-conv's SVG of the drawing's EMF export (a
        // WMF is compared with its twin EMF).
        const QString Emf = MetafileFixture(Name.left(Name.size() - 4) + QStringLiteral(".emf"));
        const QString Theirs = Dir.filePath(Name + QStringLiteral(".ref.svg"));
        QByteArray Log;
        ASSERT_EQ(
            RunTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), Emf, QStringLiteral("-o"), Theirs}, Log), 0)
            << Log.toStdString();
        // Both are rendered by the same tool at the same size, so what differs comes from the two
        // SVGs and not from the rasterizer.
        const QImage A = Render(Ours, 320, 240), B = Render(Theirs, 320, 240);
        ASSERT_FALSE(A.isNull());
        ASSERT_FALSE(B.isNull());
        // A tolerance and not equality: two converters describe the same drawing with slightly
        // different shapes and edges.
        EXPECT_LT(CoarseDifference(A, B), 0.08) << Ours.toStdString();
    }
}

// The hook is shared by the whole process, so the reader unit is started again at the end;
// otherwise tests that run later would find it empty.
TEST_F(MetafileEndToEnd, ReaderShutDownClearsTheHook)
{
    DoneDocumentReaderUnit();
    EXPECT_FALSE(OfficeHooks().MetafileToHTML);
    InitDocumentReaderUnit();
    EXPECT_TRUE(OfficeHooks().MetafileToHTML);
}
