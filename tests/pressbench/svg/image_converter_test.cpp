/*
 * Tests the image converter through its public calls: decoding to raw bitmaps, encoding, keying
 * out a colour, TIFF pages, file icons, and drawing HTML or SVG to pictures. The inputs are built
 * in memory, by Qt's image writer or byte by byte where the header must be exact, and PNG results
 * are read back by Qt. Many tests reuse one output variable on purpose, so a failing call has to
 * clear what the previous one left there. The fixture starts the SVG units before each test body
 * runs.
 */
#include "pressbench/svg/image_converter.h"

#include "pressbench/canvas/bitmap_data.h"

#include "../../common/tiff_bytes.h"
#include "svg_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Encodes to memory only. The writer's result is not checked here; empty data would show up in the
// test that uses it.
QByteArray Written(const QImage& Image, const char* Format)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter(&Buffer, Format).write(Image);
    return Bytes;
}

// A BMP of 2 x 1 pixels at Bits (4 or 32) bits, uncompressed, pixels as
// given after the palette (16 entries at 4 bits).
QByteArray HandMadeBmp(int Bits, const QByteArray& Row)
{
    // Offset is 14 bytes of file header, 40 of picture header and the palette: 118 at 4 bits, 54
    // at 32 bits. Row has to bring its own padding to a multiple of 4 bytes.
    const int Palette = Bits == 4 ? 16 * 4 : 0;
    const int Offset = 14 + 40 + Palette;
    QByteArray B(Offset, '\0');
    B[0] = 'B';
    B[1] = 'M';
    // Fields not written below stay zero, which for the compression field means uncompressed.
    qToLittleEndian<quint32>(quint32(Offset + Row.size()), B.data() + 2);
    qToLittleEndian<quint32>(quint32(Offset), B.data() + 10);
    qToLittleEndian<quint32>(40, B.data() + 14);
    qToLittleEndian<qint32>(2, B.data() + 18);
    qToLittleEndian<qint32>(1, B.data() + 22);
    qToLittleEndian<quint16>(1, B.data() + 26);
    qToLittleEndian<quint16>(quint16(Bits), B.data() + 28);
    // A grey ramp: entry 1 is 0x111111 and entry 15 is 0xFFFFFF.
    for (int i = 0; i < Palette / 4; ++i)
        qToLittleEndian<quint32>(quint32(i * 0x111111), B.data() + 54 + 4 * i);
    return B + Row;
}

// Data that is not a PNG gives a null image, whose size then fails the caller's check.
QImage Decoded(const QByteArray& Png)
{
    return QImage::fromData(Png, "PNG");
}

class HtImageConverter : public ::testing::Test
{
protected:
    void SetUp() override { StartSvgUnits(); }
    THtImageConverter C;
};

}  // namespace

TEST_F(HtImageConverter, DecodesByThePixelFormatTable)
{
    // Nine pixels need a second byte in each row, so a width that is not a multiple of 8 is
    // covered.
    QImage Mono(9, 2, QImage::Format_Mono);
    Mono.fill(1);
    QImage Paletted(2, 1, QImage::Format_Indexed8);
    // One half transparent entry and one opaque one, to see whether palette alpha survives.
    Paletted.setColorTable({qRgba(10, 20, 30, 128), qRgb(200, 100, 50)});
    Paletted.setPixel(0, 0, 0);
    Paletted.setPixel(1, 0, 1);
    QImage Photo(3, 2, QImage::Format_RGB32);
    Photo.fill(qRgb(255, 255, 255));
    QImage Alpha(2, 2, QImage::Format_ARGB32);
    Alpha.fill(qRgba(0, 0, 255, 100));
    // 16 bits a channel, as scanners and image editors write them.
    QImage DeepGrey(2, 1, QImage::Format_Grayscale16);
    DeepGrey.fill(QColor(0x40, 0x40, 0x40));
    QImage DeepAlpha(2, 1, QImage::Format_RGBA64);
    DeepAlpha.fill(QColor(0x30, 0x20, 0x10, 0x80));
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        qint32 Bits;  // 0: True without pixels
    };
    // Bits is the depth of the decoded bitmap, not of the source: a palette PNG and 16-bit
    // channels both arrive as 32 bits, while 4-bit data stays at 4. The 32-bit BMP is accepted but
    // leaves no pixels.
    const TCase Cases[] = {
        {"1-bit", Written(Mono, "png"), 1},
        {"8-bit palette", Written(Paletted, "png"), 32},
        {"4-bit palette", HandMadeBmp(4, QByteArray("\x12\0\0\0", 4)), 4},
        {"JPEG", Written(Photo, "jpeg"), 24},
        {"ARGB", Written(Alpha, "png"), 32},
        {"32-bit RGB", HandMadeBmp(32, QByteArray(8, '\x40')), 0},
        {"16-bit grey", Written(DeepGrey, "png"), 32},
        {"16-bit RGBA", Written(DeepAlpha, "png"), 32},
    };
    for (const TCase& Case : Cases) {
        THtBitmapData Res;
        // JPEG and BMP data go through DecodePNG as well: the content decides how it is read, not
        // the name of the method.
        EXPECT_TRUE(C.DecodePNG(Case.Data, Res)) << Case.Name;
        EXPECT_EQ(Res.Width() > 0 ? Res.PixelBits() : 0, Case.Bits) << Case.Name;
    }
    // The palette's alpha reaches the 32-bit pixels: B, G, R, A.
    THtBitmapData Res;
    ASSERT_TRUE(C.DecodeGIF(Written(Paletted, "png"), Res));
    // Entry 0 is red 10, green 20, blue 30, alpha 128, stored as 1E 14 0A 80. The colours are not
    // multiplied by alpha; otherwise the 1E would be 0F.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Res.ScanLine(0)), 8),
              QByteArray("\x1E\x14\x0A\x80\x32\x64\xC8\xFF", 8));
    // Deep pixels come as B, G, R, A bytes too.
    ASSERT_TRUE(C.DecodePNG(Written(DeepGrey, "png"), Res));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Res.ScanLine(0)), 4), QByteArray("\x40\x40\x40\xFF", 4));
    ASSERT_TRUE(C.DecodePNG(Written(DeepAlpha, "png"), Res));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Res.ScanLine(0)), 4), QByteArray("\x10\x20\x30\x80", 4));
    // 4-bit data keeps its raw indices.
    ASSERT_TRUE(C.DecodeJPEG(HandMadeBmp(4, QByteArray("\x12\0\0\0", 4)), Res));
    // The high half of the byte is the left pixel: index 1, then index 2.
    EXPECT_EQ(Res.ScanLine(0)[0], 0x12);
    // Broken and truncated data: False without pixels.
    for (const QByteArray& Bad :
         {QByteArray("\x89PNG\r\n\x1a\n garbage"), Written(Photo, "jpeg").left(40), QByteArray()}) {
        // Res still holds the bitmap of the call before, so width 0 shows that a failure empties
        // it.
        EXPECT_FALSE(C.DecodePNG(Bad, Res));
        EXPECT_EQ(Res.Width(), 0);
    }
}

TEST_F(HtImageConverter, EncodesTheTableDepthsOnly)
{
    for (const qint32 Bits : {1, 4, 8, 16, 24, 32, 48}) {
        THtBitmapData Bitmap(5, 3, Bits);
        QByteArray Png, Jpeg;
        EXPECT_TRUE(C.EncodePNG(Bitmap, Png)) << Bits;
        EXPECT_EQ(Decoded(Png).size(), QSize(5, 3)) << Bits;
        EXPECT_TRUE(C.EncodeJPEG(Bitmap, Jpeg)) << Bits;
        EXPECT_TRUE(Jpeg.startsWith("\xFF\xD8")) << Bits;
    }
    // 12 bits is not among the supported depths. The encoder must refuse it and also clear the old
    // bytes in Res.
    THtBitmapData Twelve;
    Twelve.Create(4, 4, 12);
    QByteArray Res("stale");
    EXPECT_FALSE(C.EncodePNG(Twelve, Res));
    EXPECT_TRUE(Res.isEmpty());
    // 8-bit data takes the grey palette; 24-bit data is blue, green, red.
    THtBitmapData Grey(2, 1, 8);
    Grey.GetScanLine(0)[0] = 0x40;
    QByteArray Png;
    ASSERT_TRUE(C.EncodePNG(Grey, Png));
    EXPECT_EQ(Decoded(Png).pixel(0, 0), qRgb(0x40, 0x40, 0x40));
    THtBitmapData Colour(1, 1, 24);
    // Bytes 10 20 30 in memory are blue, green, red, so the pixel reads back as red 30, green 20,
    // blue 10.
    std::memcpy(Colour.GetScanLine(0), "\x10\x20\x30", 3);
    ASSERT_TRUE(C.EncodePNG(Colour, Png));
    EXPECT_EQ(Decoded(Png).pixel(0, 0), qRgb(0x30, 0x20, 0x10));
    // A decode and encode round trip keeps 32-bit pixels.
    QImage Alpha(3, 1, QImage::Format_ARGB32);
    // A low alpha of 77 would make rounding errors visible if the colours were multiplied by it on
    // the way.
    Alpha.fill(qRgba(9, 99, 199, 77));
    THtBitmapData Back;
    ASSERT_TRUE(C.DecodePNG(Written(Alpha, "png"), Back));
    ASSERT_TRUE(C.EncodePNG(Back, Png));
    EXPECT_EQ(Decoded(Png).convertToFormat(QImage::Format_ARGB32).pixel(2, 0), qRgba(9, 99, 199, 77));
}

TEST_F(HtImageConverter, MakeTransparentKeysOutOneColour)
{
    QImage White(4, 4, QImage::Format_RGB32);
    White.fill(Qt::white);
    // A black pixel has the colour value 0, so it would be keyed out if 0 were taken as a colour.
    White.setPixel(0, 0, qRgb(0, 0, 0));
    // Colour 0 means none.
    QByteArray Data = Written(White, "png");
    // The comparison is byte for byte: the data must not even be encoded again.
    const QByteArray Original = Data;
    QString Ext = QStringLiteral("JPG");
    C.MakeTransparent(nullptr, Data, Ext, 0);
    EXPECT_EQ(Data, Original);
    // A JPEG becomes a PNG (all white, which JPEG keeps exactly).
    White.fill(Qt::white);
    Data = Written(White, "jpeg");
    // Both Data and Ext are changed in place; the extension has to follow the new format, as JPEG
    // cannot hold transparency.
    C.MakeTransparent(nullptr, Data, Ext, 0xFFFFFF);
    EXPECT_EQ(Ext, "PNG");
    QImage Out = Decoded(Data);
    ASSERT_FALSE(Out.isNull());
    EXPECT_EQ(qAlpha(Out.pixel(3, 3)), 0);
    // A PNG without alpha keys the colour, in the platform's order (red low).
    QImage Red(2, 1, QImage::Format_RGB32);
    Red.setPixel(0, 0, qRgb(255, 0, 0));
    Red.setPixel(1, 0, qRgb(0, 0, 255));
    Data = Written(Red, "png");
    Ext = QStringLiteral("png");
    // With red in the low byte, 0x0000FF is pure red. The left pixel turns transparent and the
    // blue one stays opaque.
    C.MakeTransparent(nullptr, Data, Ext, 0x0000FF);
    Out = Decoded(Data);
    EXPECT_EQ(qAlpha(Out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(Out.pixel(1, 0)), 255);
    // The data was a PNG before and after, so the extension keeps its lower case.
    EXPECT_EQ(Ext, "png");
    // A PNG with alpha keeps its pixels.
    QImage Alpha(1, 1, QImage::Format_ARGB32);
    // The pixel is opaque and equal to the key colour, so only the presence of an alpha channel
    // can protect it.
    Alpha.fill(qRgba(255, 0, 0, 255));
    Data = Written(Alpha, "png");
    C.MakeTransparent(nullptr, Data, Ext, 0x0000FF);
    EXPECT_EQ(qAlpha(Decoded(Data).pixel(0, 0)), 255);
    // Other data is left alone.
    Data = QByteArray("GIF89a....");
    C.MakeTransparent(nullptr, Data, Ext, 0x0000FF);
    EXPECT_EQ(Data, "GIF89a....");
}

TEST_F(HtImageConverter, TiffPagesBecomePngsInOrder)
{
    QByteArray Tiff = MultiPageTiff(3);
    QBuffer Stream(&Tiff);
    Stream.open(QIODevice::ReadOnly);
    TBytesArray Res;
    ASSERT_TRUE(C.DecodeTiff(Stream, Res));
    // Needed before the loop, which indexes three entries without a check of its own.
    ASSERT_EQ(Res.size(), 3u);
    for (int Page = 0; Page < 3; ++Page)
        EXPECT_EQ(Decoded(Res[size_t(Page)]).width(), Page + 1);
    // The length is given because the text contains a null byte, where the literal would otherwise
    // end. The first four bytes are a valid TIFF signature, so the failure comes from what
    // follows.
    QByteArray Junk("II*\0junk junk junk", 18);
    QBuffer Bad(&Junk);
    Bad.open(QIODevice::ReadOnly);
    EXPECT_FALSE(C.DecodeTiff(Bad, Res));
    EXPECT_TRUE(Res.empty());
}

TEST_F(HtImageConverter, OtherOperationsAnswerNothing)
{
    // The data is passed by reference, so it is checked after the calls to show that it was left
    // as it was.
    QByteArray Data("emf");
    EXPECT_TRUE(C.EMFtoSVG(nullptr, Data, 10, 10, QString(), false).isEmpty());
    EXPECT_TRUE(C.WMZtoSVG(nullptr, Data, 10, 10, QString()).isEmpty());
    EXPECT_EQ(Data, "emf");
    EXPECT_FALSE(C.DecodeJPEG2000(Data));
    EXPECT_EQ(Data, "emf");
}

TEST_F(HtImageConverter, FileIconsComeFromTheIconTheme)
{
    QTemporaryDir Themes;
    const QString Theme = Themes.filePath(QStringLiteral("probe"));
    ASSERT_TRUE(QDir().mkpath(Theme + QStringLiteral("/16x16/mimetypes")));
    QFile Index(Theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(Index.open(QIODevice::WriteOnly));
    // The smallest index that describes one folder of fixed 16-pixel icons. The icon itself is
    // named after the MIME type of a .txt file.
    Index.write("[Icon Theme]\nName=probe\nDirectories=16x16/mimetypes\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n");
    Index.close();
    QImage Icon(16, 16, QImage::Format_ARGB32);
    Icon.fill(qRgb(0, 128, 0));
    ASSERT_TRUE(Icon.save(Theme + QStringLiteral("/16x16/mimetypes/text-plain.png")));
    // Search paths and theme name are global to the process. The icons are fetched between the
    // change and the restore, and checked only afterwards.
    const QStringList OldPaths = QIcon::themeSearchPaths();
    const QString OldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({Themes.path()});
    QIcon::setThemeName(QStringLiteral("probe"));
    // Size 0 asks for the icon's own size; 32 below is twice what the theme offers.
    const QImage Own = Decoded(C.FileIcon(QStringLiteral("notes.txt"), 0));
    const QImage Large = Decoded(C.FileIcon(QStringLiteral("notes.txt"), 32));
    const QByteArray Unknown = C.FileIcon(QStringLiteral("file.qmnoext"), 16);
    QIcon::setThemeSearchPaths(OldPaths);
    QIcon::setThemeName(OldTheme);
    EXPECT_EQ(Own.size(), QSize(16, 16));
    EXPECT_EQ(Own.pixel(8, 8), qRgb(0, 128, 0));
    EXPECT_EQ(Large.size(), QSize(32, 32)) << "the small icon stretched";
    EXPECT_TRUE(Unknown.isEmpty());
}

TEST_F(HtImageConverter, HtmlToPngSizesAndPaintsThePicture)
{
    const QString Green = QStringLiteral("<html><body style=\"margin:0;background:#00ff00\">x</body></html>");
    const THtGetImageData NoImages;
    // A limit of 0 means none, and a page size of 0 takes the default of 794 x 1119. A single
    // limit scales both sides: a height of 100 for a 400 x 200 page gives 200 x 100.
    struct TCase
    {
        qint32 MaxWidth, MaxHeight, PageWidth, PageHeight;
        QSize Size;
    };
    // 1119 x 397 / 794 = 559.5 rounds to even.
    for (const TCase& Case :
         {TCase{0, 0, 0, 0, {794, 1119}}, TCase{397, 0, 0, 0, {397, 560}}, TCase{0, 100, 400, 200, {200, 100}}}) {
        QByteArray Png;
        ASSERT_TRUE(C.HTMLtoPNG(nullptr, Green, Case.MaxWidth, Case.MaxHeight, Case.PageWidth, Case.PageHeight,
                                NoImages, Png, true));
        const QImage Picture = Decoded(Png);
        EXPECT_EQ(Picture.size(), Case.Size);
        EXPECT_EQ(Picture.pixel(5, 5), qRgb(0, 255, 0));
    }
    // Not paged: the first page of the print layout only.
    QString Long =
        QStringLiteral("<html><body style=\"margin:0\"><div style=\"height:50px;background:#0000ff\"></div>");
    // Enough lines to fill several pages, so the height limit checked below holds only if the
    // later pages are left out.
    for (int i = 0; i < 300; ++i)
        Long += QStringLiteral("<p>line %1</p>").arg(i);
    QByteArray Png;
    ASSERT_TRUE(C.HTMLtoPNG(nullptr, Long + QStringLiteral("</body></html>"), 0, 0, 0, 0, NoImages, Png, false));
    const QImage First = Decoded(Png);
    EXPECT_GT(First.width(), 700);
    EXPECT_LT(First.height(), 1200);
    // Row 20 lies inside the 50 pixel high blue bar at the top of the page, and the middle column
    // keeps clear of the side edges.
    EXPECT_EQ(First.pixel(First.width() / 2, 20), qRgb(0, 0, 255));
    // Pictures beyond the caps are refused.
    EXPECT_FALSE(C.HTMLtoPNG(nullptr, Green, 0, 0, 100000, 100000, NoImages, Png, true));
    // Png held the picture of the call before and must be emptied by the refusal.
    EXPECT_TRUE(Png.isEmpty());
}

TEST_F(HtImageConverter, HtmlToSvgWritesOnePictureOrOnePerPage)
{
    // The attribute value is a"<b once the HTML is parsed. It has to be escaped again on output,
    // or the quote would end the attribute early.
    const QString Html = QStringLiteral(
        "<html><body style=\"font:16px DejaVu Sans\"><p _toc_id=\"a&quot;&lt;b\">Heading</p></body></html>");
    const QString Svg = C.HTMLtoSVG(Html, QStringLiteral(".x{}"), 300, 200, false);
    EXPECT_TRUE(Svg.startsWith(QStringLiteral(
        R"(<svg version="1.0" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
        R"(width="300" height="200"><style>.x{} text {white-space:pre})")))
        << Svg.left(200).toStdString();
    EXPECT_TRUE(Svg.endsWith(QStringLiteral("</svg>")));
    EXPECT_TRUE(Svg.contains(QStringLiteral("_toc_id=\"a&quot;&lt;b\""))) << Svg.toStdString();
    // With paging the style is written once, in front of a body that holds one div with its own
    // svg per page, instead of inside a single svg.
    const QString Paged = C.HTMLtoSVG(Html, QStringLiteral(".x{}"), 300, 200, true);
    EXPECT_TRUE(Paged.startsWith(QStringLiteral("<style>.x{} text {white-space:pre}\r\n")))
        << Paged.left(100).toStdString();
    EXPECT_TRUE(Paged.contains(QStringLiteral("</style><body><div class=\"part\"><svg")));
    EXPECT_TRUE(Paged.endsWith(QStringLiteral("</div></body>")));
}

TEST_F(HtImageConverter, SvgToEmfRecordsTheDrawing)
{
    const QString Svg = QStringLiteral(
        "<svg width=\"100\" height=\"60\"><rect x=\"10\" y=\"10\" width=\"50\" height=\"30\" fill=\"red\"/></svg>");
    // Width and Height are passed by reference: a given width is a request, and a height of 0 is
    // to be worked out.
    qint32 Width = 120;
    qint32 Height = 0;
    const QByteArray Emf = C.SVGtoEMF(nullptr, Svg, Width, Height);
    // 88 bytes is the size of the basic EMF header, so the reads at offsets 0 and 40 stay inside
    // the data.
    ASSERT_GE(Emf.size(), 88);
    EXPECT_EQ(qFromLittleEndian<quint32>(Emf.constData()), 1u) << "the header record";
    EXPECT_EQ(Emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_GT(Height, 0) << "filled in from the content";
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("p.emf")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Emf);
    File.close();
    // An outside converter reads the file, which checks the records after the header too. The
    // program has to be installed on the machine, or the wait below fails.
    QProcess Conv;
    Conv.start(QStringLiteral("emf2svg-conv"),
               {QStringLiteral("-i"), File.fileName(), QStringLiteral("-o"), Dir.filePath(QStringLiteral("p.svg"))});
    ASSERT_TRUE(Conv.waitForFinished(60000));
    EXPECT_EQ(Conv.exitCode(), 0) << Conv.readAllStandardError().constData();
    QFile Out(Dir.filePath(QStringLiteral("p.svg")));
    ASSERT_TRUE(Out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Out.readAll().contains("<svg"));
}
