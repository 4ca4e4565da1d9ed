/*
 * Draws on the PDF canvas and compares the operators it writes, in their exact order, together
 * with the fonts, images, brushes and annotations collected beside them. The page fixture owns the
 * font collection and the image list that its canvas fills, and begins the scene before a test
 * draws. Image tests depend on a converter that a scope object registers, and it has to be in
 * place when the image is created. The canvas writes page content and not a whole file, so
 * TOnePagePdf wraps a fixture into a PDF, which the last test checks with external tools and pixel
 * by pixel.
 */
#include "common/test_png.h"
#include "common/tool_run.h"
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/fonts/installed_fonts.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/layout/png_test_converter.h"
#include "pressbench/script/pdf/pdf_canvas.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// TOnePagePdf embeds the font file of this family, so the pages it writes have to be drawn with
// the same one.
const QString Sans = QStringLiteral("DejaVu Sans");

// A 1 x 1 GIF whose only pixel is red.
QByteArray RedGif()
{
    static const unsigned char Bytes[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,  0,
                                          0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, ';'};
    // The size is passed because the data holds zero bytes, where a C string would end.
    return QByteArray(reinterpret_cast<const char*>(Bytes), sizeof(Bytes));
}

// A canvas with its own font collection and image list, its scene begun on
// a view port Width x Height pixels.
struct TPageFixture
{
    explicit TPageFixture(int Width = 200, int Height = 100)
    {
        THtCanvasScene Scene;
        Scene.Init({0, 0, Width, Height}, nullptr);
        // Beginning the scene already writes the page's first matrix, so Content is not empty when
        // a test starts drawing.
        Canvas.BeginScene(Scene);
    }

    // The cast to a reference throws if the collection hands out a font of another class, so a
    // test can't go on with a wrong one.
    THtFontPDF& Font(float Size, THtFontStyles Style = {})
    {
        return dynamic_cast<THtFontPDF&>(*Fonts.GetFont(Sans, Style, {}, Size));
    }

    QByteArray Content() const { return Canvas.Data(); }

    THtPDFFontCollection Fonts;
    THtObjectList<THtImage> Images{true};
    // Declared last because it takes the addresses of the two lists: it is built after them and
    // destroyed before them.
    THtPDFCanvas Canvas{&Fonts, &Images};
};

// A converter that decodes GIF and encodes JPEG with Qt's image readers
// and writers, 32-bit rows as the engine's converter hands them over.
class TGifJpegConverter : public TPNGTestConverter
{
public:
    // Converting a null image gives a null image, so one check covers data that Qt can't read. Res
    // is not touched in that case.
    bool DecodeGIF(const QByteArray& Data, THtBitmapData& Res) override
    {
        const QImage Image = QImage::fromData(Data, "GIF").convertToFormat(QImage::Format_ARGB32);
        if (Image.isNull())
            return false;
        Res.Create(Image.width(), Image.height(), 32);
        // Copies row by row at 4 bytes a pixel, so the two bitmaps need not agree on the distance
        // between their rows.
        for (int Y = 0; Y < Image.height(); ++Y)
            std::memcpy(Res.GetScanLine(Y), Image.constScanLine(Y), std::size_t(Image.width()) * 4);
        return true;
    }
    bool EncodeJPEG(const THtBitmapData& ABitmap, QByteArray& Res) override
    {
        // RGB32 has the same 4-byte pixels but ignores the alpha byte, which JPEG has no place
        // for.
        QImage Image(ABitmap.Width(), ABitmap.Height(), QImage::Format_RGB32);
        for (int Y = 0; Y < ABitmap.Height(); ++Y)
            std::memcpy(Image.scanLine(Y), ABitmap.ScanLine(Y), std::size_t(ABitmap.Width()) * 4);
        QBuffer Buffer(&Res);
        Buffer.open(QIODevice::WriteOnly);
        return Image.save(&Buffer, "JPEG");
    }
};

// Registers the converter for the test's lifetime.
struct TConverterScope
{
    // Registration is global, so the destructor undoes it even when an ASSERT leaves the test
    // early. The test of an unconverted GIF relies on no converter being left behind.
    TConverterScope() { THtDocumentConverter::RegisterPictova(std::make_shared<TGifJpegConverter>()); }
    ~TConverterScope() { THtDocumentConverter::UnRegisterPictova(); }
};

// A GIF is converted during this call, so a converter registered later comes too late for the
// image.
std::unique_ptr<THtImage> ImageOf(const QByteArray& Bytes)
{
    return THtImage::CreateFromBytes(THtImagePDF::StaticClass(), Bytes);
}

// Color is 0xRRGGBB: 0x0000FF comes out as "0 0 1 rg".
THtTextStyle TextColored(quint32 Color)
{
    THtTextStyle Style;
    Style.Color = Color;
    return Style;
}

TEST(HtPdfCanvas, BeginsThePageAtItsHeightInPoints)
{
    // The matrix scales pixels to points by 0.75 and turns the y axis downwards. Its last number,
    // the page height, is Pixels * 0.75 rounded to a whole number: 100 gives 75, and a pixel y of
    // 0 lands at the top edge.
    struct TCase
    {
        int Pixels;
        QByteArray Start;
    };
    const TCase Cases[] = {
        {1123, "0.75 0 0 -0.75 0 842 cm "},  // 842.25
        {100, "0.75 0 0 -0.75 0 75 cm "},
        {2, "0.75 0 0 -0.75 0 2 cm "},  // 1.5: halves go to even
        {6, "0.75 0 0 -0.75 0 4 cm "},  // 4.5
    };
    for (const TCase& C : Cases) {
        const TPageFixture Page(794, C.Pixels);
        EXPECT_EQ(Page.Content(), C.Start) << C.Pixels;
    }
}

TEST(HtPdfCanvas, RunsOnOneLineShareATextObject)
{
    TPageFixture Page;
    THtFontPDF& Font = Page.Font(16);
    Page.Canvas.DrawString("Hello", {10, 20, 50, 40}, Font, TextColored(0), 1, -1);
    // The last two arguments are a start counted from 1 and a length, so 7 and 5 pick "World" out
    // of "Hello World". A length of -1 above takes the whole string.
    Page.Canvas.DrawString("Hello World", {50, 20, 90, 40}, Font, TextColored(0x0000FF), 7, 5);
    // Cuts off the page's opening matrix, so that the counts cover the text part alone.
    const QByteArray Text = Page.Content().mid(Page.Content().indexOf("q 1 0 0 -1 0 "));
    EXPECT_EQ(Text.count("BT "), 1);
    EXPECT_EQ(Text.count("Tf "), 1);
    EXPECT_EQ(Text.count("Td "), 2);
    EXPECT_EQ(Text.count("Tj "), 2);
    // The matrix moves the origin to the top of the line, 20, and turns the y axis up again, since
    // the page matrix would otherwise put the glyphs upside down.
    EXPECT_TRUE(Text.startsWith("q 1 0 0 -1 0 20 cm 0 0 0 rg BT /F0 16 Tf 10 ")) << Text.toStdString();
    // The second run: only its colour, then a move relative to the first
    // run's x with no vertical move, and the five glyphs of "World".
    const QByteArray Second = Text.mid(Text.indexOf("Tj ") + 3);
    EXPECT_TRUE(Second.startsWith("0 0 1 rg 40 0 Td <")) << Second.toStdString();
    // A glyph is written as a two-byte code of four hex digits, so five glyphs make 20 characters
    // between the brackets. The move of 40 before them is the difference of the left edges, 50 -
    // 10.
    EXPECT_EQ(Second.indexOf('>') - Second.indexOf('<') - 1, 5 * 4);

    // The baseline lies one ascent below the top of the line.
    QBuffer Move;
    Move.open(QIODevice::WriteOnly);
    // Built with the canvas's kind of writer, so that the ascent is formatted and rounded as in
    // the content. It is negative because y runs upwards inside the text block.
    THtPDFWriter(&Move).Float(10).Float(-Font.Ascent).Name("Td ");
    const QByteArray FirstMove = Move.data();
    EXPECT_TRUE(Text.contains(FirstMove)) << Text.toStdString();

    const TPDFFontData& Data = *Font.FontData;
    // The range starts at the space, though neither run draws one. Its end is "r", the highest
    // character in "Hello" and "World".
    EXPECT_EQ(Data.CIDMin, quint32(' '));
    EXPECT_EQ(Data.CIDMax, quint32('r'));
    EXPECT_LE(Data.GIDMin, Data.GIDMax);
    // The last glyph of the range is marked for embedding and the one after it is not.
    EXPECT_TRUE(Data.OTFFont->GlyphIncluded(Data.GIDMax));
    EXPECT_FALSE(Data.OTFFont->GlyphIncluded(Data.GIDMax + 1));
}

TEST(HtPdfCanvas, ClosesTheTextObjectBeforeOtherDrawing)
{
    TPageFixture Page;
    Page.Canvas.DrawString("Hi", {10, 20, 50, 40}, Page.Font(16), TextColored(0), 1, -1);
    Page.Canvas.FillRectangle(Page.Canvas.GetBrush(0xFF0000), 1, 2, 3, 4);
    // A path can't be built inside a PDF text object, so ET and Q have to come before the
    // rectangle.
    EXPECT_TRUE(Page.Content().endsWith("Tj ET Q\r1 2 3 4 re 1 0 0 rg f ")) << Page.Content().toStdString();

    // A new line opens a new text object.
    Page.Canvas.DrawString("Hi", {10, 20, 50, 40}, Page.Font(16), TextColored(0), 1, -1);
    Page.Canvas.DrawString("Hi", {10, 40, 50, 60}, Page.Font(16), TextColored(0), 1, -1);
    // The rectangle ended the first text object and the change of line the second. The third is
    // still open, hence three BT but two ET.
    EXPECT_EQ(Page.Content().count("BT "), 3);
    EXPECT_EQ(Page.Content().count("ET Q\r"), 2);
}

TEST(HtPdfCanvas, UnderlinesAtTheBottomOfTheRun)
{
    TPageFixture Page;
    THtTextStyle Style = TextColored(0);
    Style.DecorationColor = 0xFF0000;
    Page.Canvas.DrawString("Hi", {10, 20, 50, 40}, Page.Font(16, {hfsUnderline}), Style, 1, -1);
    // The line takes the decoration colour, not the text colour, and runs from the left to the
    // right edge of the box, 10 to 50, at its bottom, 40.
    EXPECT_TRUE(Page.Content().endsWith("Tj ET Q\r1 0 0 RG 1 w 10 40 m 50 40 l S ")) << Page.Content().toStdString();
}

TEST(HtPdfCanvas, WritesShapesAndPaths)
{
    TPageFixture Page;
    THtPen& Pen = Page.Canvas.GetPen(0x000000, 2);
    // A stroke lies half on each side of its path, so a 2 wide pen moves the path in by 1: the
    // corner 10 becomes 11, and 100 x 50 becomes 98 x 48. The stroke then fills the given
    // rectangle without crossing it.
    Page.Canvas.DrawRectangle(Pen, 10, 10, 100, 50);
    EXPECT_TRUE(Page.Content().endsWith("11 11 98 48 re 0 0 0 RG 2 w S ")) << Page.Content().toStdString();

    THtCustomPath Path;
    Path.MoveTo(1, 2);
    Path.LineTo(3, 4);
    Path.CloseFigure();
    Page.Canvas.IntersectClip(Path);
    // W makes the path the clip, and n ends it without painting.
    EXPECT_TRUE(Page.Content().endsWith("1 2 m 3 4 l h W n ")) << Page.Content().toStdString();

    // A gradient is collected and painted as a shading clipped by the path.
    THtBrush Gradient;
    Gradient.CreateGradient({0, 0, 10, 10}, 0xFF0000, 0x0000FF, 0, {0, 0, 10, 10});
    Page.Canvas.FillPath(Gradient, Path);
    // q and Q keep the clip to this one fill. /B0 names the shading by its index in Brushes, where
    // the gradient has just become the first entry.
    EXPECT_TRUE(Page.Content().endsWith("h q W n /B0 sh Q ")) << Page.Content().toStdString();
    EXPECT_EQ(Page.Canvas.Brushes.Count(), 1);

    // Converted colours replace the colour operators.
    Page.Canvas.SetColorConversion([](quint32, QString& Operands) {
        Operands = QStringLiteral("0 0 0 1");
        return true;
    });
    Page.Canvas.DrawPath(Pen, Path);
    // Four operands go out with K, the CMYK stroke operator, where the same pen wrote "0 0 0 RG"
    // before.
    EXPECT_TRUE(Page.Content().endsWith("h 0 0 0 1 K 2 w S ")) << Page.Content().toStdString();
}

TEST(HtPdfCanvas, WritesStatesTransformsAndArcs)
{
    TPageFixture Page;
    // Content up to here is the page's opening matrix, which the comparisons below leave out.
    const qsizetype Start = Page.Content().size();
    Page.Canvas.SaveState();
    THtMatrixData M;
    M.Init(2, 0, 0, 2, 5, 6);
    Page.Canvas.MatrixTransform(M, true);
    Page.Canvas.RestoreState();
    Page.Canvas.RestoreState();  // nothing saved: no unbalanced Q
    // The transform sits between q and Q, so restoring the state takes it back.
    EXPECT_EQ(Page.Content().mid(Start), "q 2 0 0 2 5 6 cm Q ");

    THtCustomPath Arc;
    // A quarter of the circle in a 10 x 10 box: centre 5,5 and radius 5, so angle 0 starts at
    // 10,5. One cubic curve is enough for 90 degrees.
    Arc.AddArc(0, 0, 10, 10, 0, 90, 1);
    Page.Canvas.DrawPath(Page.Canvas.GetPen(0, 1), Arc);
    const QByteArray Written = Page.Content().mid(Start);
    EXPECT_TRUE(Written.contains("Q 10 5 l ")) << Written.toStdString();
    EXPECT_EQ(Written.count(" c "), 1) << Written.toStdString();
}

TEST(HtPdfCanvas, IsForOutputOnly)
{
    TPageFixture Page;
    EXPECT_THROW(THtPDFCanvas::StaticClass()->AllFonts(), EHtCanvasError);
    // Measuring gives 0 instead of an error, unlike listing the fonts, so layout has to get its
    // text widths elsewhere.
    EXPECT_EQ(THtPDFCanvas::StaticClass()->MeasureString("Text", Page.Font(12), {}, 1, 1, -1), 0);

    THtCustomPath Quadratic;
    // The record is filled in by hand to get a quadratic curve. PDF has operators for cubic curves
    // only, and the canvas throws rather than convert it.
    THtPathRec& Rec = Quadratic.Add();
    Rec.Kind = prQCurveto;
    Rec.Points = {{1, 1}, {2, 2}};
    EXPECT_THROW(Page.Canvas.FillPath(Page.Canvas.GetBrush(0), Quadratic), EHtCanvasError);

    // A generic family still gets a font program.
    const auto& Mono = dynamic_cast<THtFontPDF&>(*Page.Fonts.GetFont("monospace", {}, {}, 12));
    ASSERT_NE(Mono.FontData, nullptr);
    EXPECT_GT(Mono.FontData->OTFFont->UnitsPerEm(), 0);
}

TEST(HtPdfCanvas, EmbedsAnImageOnce)
{
    TPageFixture Page;
    const std::unique_ptr<THtImage> Image = ImageOf(PngBytes());
    Page.Canvas.DrawImage(*Image, {10, 20, 30, 40}, 1);
    Page.Canvas.DrawImage(*Image, {50, 20, 70, 40}, 1);
    EXPECT_EQ(Page.Images.Count(), 1);
    // Both places refer to /Im0, the first entry of the image list, so the second drawing adds an
    // operator but no data.
    EXPECT_EQ(Page.Content().count("cm /Im0 Do Q\r"), 2);
    // An image fills the unit square with its first row at the top. The matrix stretches it to 20
    // x 20 and, because y runs down on this page, starts at the bottom edge 40 and goes up by 20.
    EXPECT_TRUE(Page.Content().contains("q 20 0 0 -20 10 40 cm /Im0 Do Q\r")) << Page.Content().toStdString();
    EXPECT_EQ(Page.Images[0]->AsBytes(), PngBytes());
}

TEST(HtPdfCanvas, EmbedsGifAsJpeg)
{
    // Without a converter the image has nothing to embed.
    const std::unique_ptr<THtImage> Unconverted = ImageOf(RedGif());
    EXPECT_TRUE(Unconverted->IsValid());
    EXPECT_EQ(Unconverted->GetStream(), nullptr);

    const TConverterScope Converter;
    const std::unique_ptr<THtImage> Image = ImageOf(RedGif());
    // The image has been turned into a JPEG by the time it is created; drawing plays no part in
    // it.
    ASSERT_EQ(Image->ImageType, hitJPEG);
    EXPECT_TRUE(Image->IsValid());
    EXPECT_TRUE(THtImage::IsJPEG(Image->AsBytes()));
    EXPECT_EQ(Image->Width, 1);
}

TEST(HtPdfCanvas, SharesFontDataPerFamilyAndStyle)
{
    TPageFixture Page;
    const THtFontPDF& Ten = Page.Font(10);
    const THtFontPDF& Twelve = Page.Font(12);
    const THtFontPDF& Underlined = Page.Font(12, {hfsUnderline});
    const THtFontPDF& Bold = Page.Font(10, {hfsBold});
    EXPECT_NE(&Ten, &Twelve);
    // The size is a matter of the font object, not of the data, so both sizes share one entry and
    // the name F0.
    EXPECT_EQ(Ten.FontData, Twelve.FontData);
    EXPECT_EQ(Ten.ID, QStringLiteral("F0"));
    EXPECT_EQ(Twelve.ID, QStringLiteral("F0"));
    // An underline is drawn as a line of its own and needs no other font program; bold does and
    // becomes F1.
    EXPECT_EQ(Underlined.FontData, Twelve.FontData);
    EXPECT_NE(Bold.FontData, Ten.FontData);
    EXPECT_EQ(Bold.ID, QStringLiteral("F1"));
    EXPECT_EQ(Page.Fonts.FontDataCount(), 2);
    EXPECT_GT(Twelve.Ascent, Ten.Ascent);
    // The margin of 0.01 allows for float rounding, so a line height equal to ascent plus descent
    // passes.
    EXPECT_GT(Ten.LineHeight, Ten.Ascent + Ten.Descent - 0.01f);
}

TEST(HtPdfCanvas, AddsLinksAsAnnotations)
{
    TPageFixture Page(200, 100);  // 75 points high
    Page.Canvas.DrawLink({20, 40, 60, 80}, "https://example.org/", false);
    // A link to an anchor inside the document adds no annotation, so the count stays at 1.
    Page.Canvas.DrawLink({0, 0, 10, 10}, "anchor", true);
    ASSERT_EQ(Page.Canvas.Annotations.Count(), 1);
    const THtPDFAnnotaion& Link = *Page.Canvas.Annotations[0];
    // In points with y running up: left 20 * 0.75 = 15, top 75 - 40 * 0.75 = 45, right 60 * 0.75 =
    // 45, bottom 75 - 80 * 0.75 = 15.
    EXPECT_EQ(Link.R, (TRectF{15, 45, 45, 15}));
    EXPECT_EQ(Link.Destination, QStringLiteral("https://example.org/"));
}

// The page content with its fonts and images as a one-page PDF.
class TOnePagePdf
{
public:
    explicit TOnePagePdf(QIODevice& AFile) : File(AFile), W(&AFile) { W.WriteHeader(); }

    // Object numbers are settled before anything is written, so that an object can refer to later
    // ones. A font takes four numbers and the images follow: with one font and one image, the font
    // has 5 to 8 and the image 9.
    void Write(const TPageFixture& Page, float WidthPt, float HeightPt)
    {
        const int Fonts = Page.Fonts.FontDataCount();
        const int Images = Page.Images.Count();
        const int FirstFont = 5;  // 1 catalog, 2 pages, 3 page, 4 content
        const int FirstImage = FirstFont + 4 * Fonts;
        Object(1).Name("<</Type /Catalog /Pages 2 0 R>>");
        Object(2).Name("<</Type /Pages /Kids [3 0 R] /Count 1>>");
        Object(3).Name("<</Type /Page /Parent 2 0 R /MediaBox [0 0 ").Float(WidthPt).Float(HeightPt);
        W.Name("] /Contents 4 0 R /Resources <</Font <<");
        // The names /F and /Im with their index have to match those the canvas has put into the
        // content.
        for (int i = 0; i < Fonts; ++i)
            W.Name("/F").Int(i).Int(FirstFont + 4 * i).Name("0 R ");
        W.Name(">> /XObject <<");
        for (int i = 0; i < Images; ++i)
            W.Name("/Im").Int(i).Int(FirstImage + i).Name("0 R ");
        W.Name(">>>>>>");
        Stream(4, Page.Content());
        for (int i = 0; i < Fonts; ++i)
            FontObjects(FirstFont + 4 * i, Page.Fonts.FontData(i));
        for (int i = 0; i < Images; ++i) {
            // The dictionary declares DCTDecode, so the image list may hold nothing but JPEG data
            // here.
            const THtImage& Image = *Page.Images[i];
            Object(FirstImage + i).Name("<</Type /XObject /Subtype /Image /Width ").Int(Image.Width);
            W.Name("/Height ").Int(Image.Height).Name("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode");
            Stream(-1, Image.AsBytes());
        }
        // Object ends the object before it, so the last one has to be ended by hand before the
        // trailer.
        W.Name("\nendobj\n");
        W.WriteTrailer(1);
    }

private:
    // Ends the previous object and starts object ID.
    THtPDFWriter& Object(int ID)
    {
        // Object 1 follows the file header and has no object before it to end.
        if (ID > 1)
            W.Name("\nendobj\n");
        // The offset has to be taken before the object's first byte is written. W and File share
        // one device, so File.pos() is where W writes next.
        W.AddXRef(ID, 0, File.pos());
        return W.Int(ID).Int(0).Name("obj\n");
    }

    // A stream object (ID < 0: the dictionary is already open).
    void Stream(int ID, const QByteArray& Data)
    {
        if (ID >= 0)
            Object(ID).Name("<<");
        // The length counts the data bytes alone, without the line ends around them. The data goes
        // straight to the file because it may be binary.
        W.Name("/Length ").Int(Data.size()).Name(">>\nstream\n");
        File.write(Data);
        W.Name("\nendstream");
    }

    // Type 0 font, its CID font, descriptor and font file, with the widths
    // of the glyphs drawn.
    void FontObjects(int ID, const TPDFFontData& Data)
    {
        const TOTFFont& OTF = *Data.OTFFont;
        // Identity-H reads two bytes as a code and the identity map takes that code as the glyph
        // number, which fits the four hex digits per glyph in the content.
        Object(ID).Name("<</Type /Font /Subtype /Type0 /BaseFont /Embedded /Encoding /Identity-H /DescendantFonts [");
        W.Int(ID + 1).Name("0 R]>>");
        Object(ID + 1).Name("<</Type /Font /Subtype /CIDFontType2 /BaseFont /Embedded /CIDToGIDMap /Identity ");
        W.Name("/CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor ");
        W.Int(ID + 2).Name("0 R /W [").Int(Data.GIDMin).Name("[");
        // The array gives consecutive widths from GIDMin on, so no glyph in between may be left
        // out. PDF counts 1000 units to the em: an advance of 1024 at 2048 units per em is written
        // as 500.
        for (quint32 Glyph = Data.GIDMin; Glyph <= Data.GIDMax; ++Glyph)
            W.Int(OTF.AdvanceWidth(Glyph) * 1000 / OTF.UnitsPerEm());
        W.Name("]]>>");
        Object(ID + 2).Name("<</Type /FontDescriptor /FontName /Embedded /Flags 32 /FontBBox [0 -250 1000 950] ");
        W.Name("/ItalicAngle 0 /Ascent 950 /Descent -250 /CapHeight 700 /StemV 80 /FontFile2 ").Int(ID + 3);
        W.Name("0 R>>");
        // The regular style is embedded whatever Data describes, so pages written here have to
        // keep to plain text in this family.
        const QByteArray FontFile = THtFontManager::GetFont(Sans, {});
        Object(ID + 3).Name("<</Length1 ").Int(FontFile.size());
        Stream(-1, FontFile);
    }

    // Refers to the caller's device, which has to stay open and outlive this object.
    QIODevice& File;
    THtPDFWriter W;
};

TEST(HtPdfCanvas, AssembledPageRendersWithTools)
{
    const TConverterScope Converter;
    TPageFixture Page(200, 100);
    Page.Canvas.FillRectangle(Page.Canvas.GetBrush(0x0000FF), 10, 10, 50, 30);
    Page.Canvas.DrawRectangle(Page.Canvas.GetPen(0x00FF00, 4), 70, 10, 20, 30);
    const std::unique_ptr<THtImage> Gif = ImageOf(RedGif());
    Page.Canvas.DrawImage(*Gif, {100, 10, 140, 50}, 1);
    const THtFontPDF& Font = Page.Font(24);
    // The line box is exactly as high as ascent plus descent, so ink outside it would show a wrong
    // baseline.
    const float LineBottom = 60 + Font.Ascent + Font.Descent;
    Page.Canvas.DrawString("Mgy", {10, 60, 190, LineBottom}, Font, TextColored(0), 1, -1);
    // The text was drawn last and its text object is still open, so the scene has to end before
    // the content is put into a file.
    Page.Canvas.EndScene();

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QFile File(Dir.filePath("page.pdf"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // 200 x 100 pixels at 0.75 points each.
    TOnePagePdf(File).Write(Page, 150, 75);
    // Flushes the file for the tools, which open it by name.
    File.close();

    QByteArray Output;
    EXPECT_EQ(RunTool("qpdf", {"--check", File.fileName()}, Output), 0) << Output.toStdString();
    EXPECT_TRUE(Output.contains("No syntax or stream encoding errors")) << Output.toStdString();
    const QString Png = Dir.filePath("page");
    // At 96 dpi the 150 x 75 points give 200 x 100 pixels again, so the probes use canvas
    // coordinates. -singlefile keeps the page number out of the output name.
    ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", File.fileName(), Png}, Output), 0)
        << Output.toStdString();
    const QImage Pixels(Png + ".png");
    ASSERT_EQ(Pixels.size(), QSize(200, 100));

    struct TProbe
    {
        int X, Y;
        QRgb Color;
    };
    const TProbe Probes[] = {
        {30, 25, qRgb(0, 0, 255)},      // the fill
        {5, 5, qRgb(255, 255, 255)},    // outside everything
        {71, 25, qRgb(0, 255, 0)},      // the stroke, inside its rectangle
        {80, 25, qRgb(255, 255, 255)},  // inside the stroked rectangle
        {120, 30, qRgb(255, 0, 0)},     // the GIF, stretched
    };
    for (const TProbe& P : Probes) {
        const QRgb Got = Pixels.pixel(P.X, P.Y);
        // The tolerance of 24 takes in JPEG loss and smoothed edges.
        EXPECT_NEAR(qRed(Got), qRed(P.Color), 24) << P.X << "," << P.Y;
        EXPECT_NEAR(qGreen(Got), qGreen(P.Color), 24) << P.X << "," << P.Y;
        EXPECT_NEAR(qBlue(Got), qBlue(P.Color), 24) << P.X << "," << P.Y;
    }

    // The text, descenders included, lies inside its line box.
    const int Bottom = int(std::ceil(LineBottom));
    // Counts dark pixels in and around the line box. The scan starts at row 55, below the shapes,
    // which end at 50, and five rows above the box, so that ink rising out of it is noticed.
    int Inside = 0, Outside = 0;
    for (int y = 55; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(Pixels.pixel(x, y)) < 128)
                ++(y >= 60 && y <= Bottom ? Inside : Outside);
    // More than 100 dark pixels show that the text was really painted; without this an empty page
    // would pass the check for ink outside.
    EXPECT_GT(Inside, 100);
    EXPECT_EQ(Outside, 0);
}

}  // namespace
