/*
 * Images are built from QImage pixels or from JPEG bytes, written out as PDF streams and compared
 * byte by byte with what the source held. The first tests need no document: they look at the
 * attributes of a TPdfImage and let StreamData take its raw content. The later ones go through
 * TPdfDocument, where a page is added before an image is drawn and the image is then found again
 * by its name. Two of them also save the document and let pdfimages list its images, so an outside
 * reader judges the file.
 */
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_image.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "pdf_test_support.h"

#include <QBuffer>

namespace {

// The uncompressed content of an image stream.
QByteArray StreamData(TPdfStream& Stream)
{
    // With no filter set the content is written as it stands, so callers can compare plain bytes.
    // The call changes the stream, and writing uses up its content, so a stream can be read this
    // way only once.
    Stream.SetFilter(QByteArray());
    const QByteArray Out = WrittenBy(Stream);
    const qsizetype Start = Out.indexOf("stream\n") + 7;
    // The end is searched from the back, because pixel or JPEG data may itself hold the keyword.
    return Out.mid(Start, Out.lastIndexOf("\nendstream") - Start);
}

QByteArray Jpeg(const QImage& Image)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "jpeg", 80);
    return Data;
}

// The offset of the first frame header (C0) of a JPEG made by QImage.
qsizetype FrameMarker(const QByteArray& Data)
{
    // The result points at the 0xFF byte. The marker code follows at +1 and the component count at
    // +9, behind two bytes of length, one of precision, two of height and two of width.
    return Data.indexOf("\xFF\xC0");
}

}  // namespace

TEST(PdfExportImages, ThirtyTwoBitPixelsLoseAlpha)
{
    QImage Image(1, 1, QImage::Format_ARGB32);
    uchar* P = Image.scanLine(0);
    // On a little-endian machine a 32-bit pixel lies in memory as blue, green, red, alpha. So 10,
    // 20, 30 must come out reversed, as 1E 14 0A, and the fourth byte must vanish.
    P[0] = 10;  // blue
    P[1] = 20;
    P[2] = 30;
    P[3] = 0xFF;
    TPdfImage Pdf(nullptr, TPdfBitmap(Image), true);
    EXPECT_EQ(StreamData(Pdf), QByteArray("\x1E\x14\x0A"));
    EXPECT_EQ(Pdf.Attributes().PdfNameByName("ColorSpace")->Value, "DeviceRGB");
}

// Every direct colour format comes out as R, G, B bytes, alpha left out,
// over rows longer than the writer's buffer.
TEST(PdfExportImages, DirectColourRowsComeOutAsRedGreenBlue)
{
    for (const QImage::Format Format :
         {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_BGR888, QImage::Format_RGB888}) {
        QImage Image(300, 3, Format);
        QByteArray Expected;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                // Each channel steps at its own rate, so swapped channels or shifted pixels show:
                // X = 1, Y = 0 gives red 7, green 13, blue 29 and alpha 65.
                const QRgb C = qRgba((X * 7 + Y) & 255, (X * 13) & 255, (X * 29 + Y * 5) & 255, (X + 64) & 255);
                Image.setPixel(X, Y, C);
                // The expected bytes are read back from the image, so they follow what the format
                // stored and not what was asked for.
                const QRgb Stored = Image.pixel(X, Y);
                Expected += char(qRed(Stored));
                Expected += char(qGreen(Stored));
                Expected += char(qBlue(Stored));
            }
        TPdfImage Pdf(nullptr, TPdfBitmap(Image), true);
        EXPECT_EQ(StreamData(Pdf), Expected) << int(Format);
    }
}

TEST(PdfExportImages, IndexedAndMasked)
{
    QImage Four(3, 2, QImage::Format_Indexed8);
    Four.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    Four.fill(1);
    TPdfBitmap Bitmap(Four);
    // Only the label says four bits; the QImage keeps one byte for each pixel. The 3 x 2 pixels
    // must therefore give six bytes of index 1, neither packed in pairs nor padded to QImage's
    // four-byte rows.
    Bitmap.PixelFormat = pf4bit;
    TPdfImage Indexed(nullptr, Bitmap, true);
    const QByteArray Space = WrittenBy(*Indexed.Attributes().ValueByName("ColorSpace"));
    EXPECT_TRUE(Space.startsWith("[/Indexed/DeviceRGB 255 <FF0000 00FF00 000000 ")) << Space.constData();
    // 1794 is 256 palette entries of six hex digits and a space, 1792 characters, plus the two
    // angle brackets.
    EXPECT_EQ(Space.size(), qsizetype(QByteArray("[/Indexed/DeviceRGB 255 ]").size() + 1794));
    EXPECT_EQ(StreamData(Indexed), QByteArray(6, '\x01'));

    // A decoded 8-bit picture gets the platform's full palette ...
    TPdfBitmap Decoded(Four);
    EXPECT_EQ(Decoded.Image.colorCount(), 256);
    TPdfImage FromDecoded(nullptr, Decoded, true);
    EXPECT_EQ(StreamData(FromDecoded), QByteArray(6, '\x01'));
    // ... a bitmap whose palette is cut short afterwards is refused.
    TPdfBitmap Short(Four);
    // The table is replaced after construction because the TPdfBitmap constructor has already
    // widened it to 256 entries; a short table passed in earlier would not stay short.
    Short.Image.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    try {
        TPdfImage Bad(nullptr, Short, true);
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "TPdfImage");
    }

    QImage Rgb(2, 1, QImage::Format_BGR888);
    Rgb.setPixel(0, 0, qRgb(1, 2, 3));
    Rgb.setPixel(1, 0, qRgb(1, 2, 3));
    TPdfBitmap Keyed(Rgb);
    Keyed.TransparentFixed = true;
    Keyed.TransparentColor = qRgb(255, 0, 255);
    TPdfImage Masked(nullptr, Keyed, true);
    // The mask holds a lowest and a highest value for red, green and blue in turn, so the single
    // colour 255, 0, 255 gives three pairs of equal numbers. The pixel bytes are not touched by
    // it.
    EXPECT_EQ(WrittenBy(*Masked.Attributes().ValueByName("Mask")), "[255 255 0 0 255 255]");
    EXPECT_EQ(StreamData(Masked), QByteArray("\x01\x02\x03\x01\x02\x03"));
}

TEST(PdfExportImages, JpegMarkersDecideSizeAndColourSpace)
{
    QImage Colour(7, 5, QImage::Format_RGB32);
    Colour.fill(Qt::red);
    const QByteArray Baseline = Jpeg(Colour);
    QImage Grey(4, 3, QImage::Format_Grayscale8);
    Grey.fill(128);
    const QByteArray GreyJpeg = Jpeg(Grey);

    // Data is taken by value, so the baseline JPEG stays intact for the other cases. Only the
    // marker code changes: C2 must still be read as a frame header, C9 must not.
    auto Patched = [](QByteArray Data, char Marker) {
        Data[FrameMarker(Data) + 1] = Marker;
        return Data;
    };
    QByteArray Cmyk = Baseline;
    // Only the header claims four components, the scan data stays as it was. The colour space must
    // follow from this byte.
    Cmyk[FrameMarker(Cmyk) + 9] = 4;  // component count
    // Adobe's marker (APP14) ahead of the frame: inverted inks.
    QByteArray AdobeCmyk = Cmyk;
    // Offset 2 is just behind the two-byte start marker. The segment is 2 marker bytes plus the 14
    // its length field counts, 16 in all, a size that must be given because the data holds zero
    // bytes. The literal is split so that the A of Adobe is not read as part of the hex escape
    // before it.
    AdobeCmyk.insert(2, QByteArray("\xFF\xEE\x00\x0E"
                                   "Adobe\x00\x64\x00\x00\x00\x00\x00",
                                   16));

    // One JPEG and what its headers must yield. Width 0 stands for data that gives no usable
    // frame, such as the last case, whose segment claims 65535 bytes in a file of six.
    struct TCase
    {
        QByteArray Data;
        int Width;
        const char* ColorSpace;
        const char* Decode;
    } Cases[] = {{Baseline, 7, "DeviceRGB", ""},
                 {Patched(Baseline, '\xC2'), 7, "DeviceRGB", ""},
                 {Patched(Baseline, '\xC9'), 0, nullptr, ""},
                 {GreyJpeg, 4, "DeviceGray", ""},
                 {Cmyk, 7, "DeviceCMYK", ""},
                 {AdobeCmyk, 7, "DeviceCMYK", "[1 0 1 0 1 0 1 0]"},
                 {QByteArray("\xFF\xD8\xFF\xE0\xFF\xFF", 6), 0, nullptr, ""}};
    for (const TCase& C : Cases)
        for (const bool Direct : {true, false}) {
            auto Image = Direct ? TPdfImage::CreateJpegDirect(nullptr, C.Data, true)
                                : TPdfImage::CreateJpeg(nullptr, C.Data, true);
            if (C.Width == 0) {
                // Without a frame header the direct way still returns an image, but one with no
                // Subtype. For the other way it is enough here that the call does not throw.
                if (Direct) {
                    EXPECT_EQ(Image->Attributes().ValueByName("Subtype"), nullptr);
                }
                continue;
            }
            EXPECT_EQ(Image->PixelWidth(), C.Width);
            const TPdfName* Space = Image->Attributes().PdfNameByName("ColorSpace");
            EXPECT_EQ(Space ? Space->Value : QByteArray(), QByteArray(C.ColorSpace));
            TPdfObject* Decode = Image->Attributes().ValueByName("Decode");
            EXPECT_EQ(Decode ? WrittenBy(*Decode) : QByteArray(), QByteArray(C.Decode));
            EXPECT_EQ(StreamData(*Image), C.Data) << "the bytes pass through";
        }
}

TEST(PdfExportImages, BitmapReusedAcrossDraws)
{
    QTemporaryDir Dir;
    QImage Picture(16, 8, QImage::Format_RGB32);
    Picture.fill(qRgb(0, 128, 255));
    const TPdfBitmap Bitmap(Picture);
    for (bool NoReuse : {false, true}) {
        TPdfDocument Doc;
        Doc.SetForceNoBitmapReuse(NoReuse);
        Doc.AddPage();
        const TPdfBox At{10, 10, 160, 80};
        const QByteArray First = Doc.CreateOrGetImage(&Bitmap, &At);
        const TPdfBox Again{200, 200, 16, 8};
        const TPdfBox Clip{200, 200, 8, 8};
        // The second draw differs in place and size and adds a clip. None of that may prevent
        // reuse, since the picture itself is the same.
        const QByteArray Second = Doc.CreateOrGetImage(&Bitmap, &Again, &Clip);
        EXPECT_EQ(First, "HtImg0");
        EXPECT_EQ(Second, NoReuse ? "HtImg1" : "HtImg0");
        EXPECT_EQ(Doc.XObjectCount(), NoReuse ? 2 : 1);
        EXPECT_EQ(Doc.CreateOrGetImage(nullptr), QByteArray());
        const QString Path = SaveAndCheck(Doc, Dir, NoReuse ? "two.pdf" : "one.pdf");
        const QByteArray List = RunTool("pdfimages", {"-list", Path}).Output;
        EXPECT_EQ(List.count("\n   1 "), 2) << List.constData();
        // Drawn twice; with reuse both draws name the same object.
        const QList<QByteArray> Lines = List.split('\n');
        ASSERT_GE(Lines.size(), 4);
        // After simplified() single spaces part the columns, and the eleventh, index 10, is the
        // object number.
        const QByteArray Object1 = Lines[2].simplified().split(' ').value(10);
        const QByteArray Object2 = Lines[3].simplified().split(' ').value(10);
        EXPECT_EQ(Object1 == Object2, !NoReuse) << List.constData();
    }
}

TEST(PdfExportImages, ForcedJpegQuality)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    // The quality is set before the image is made, because the image is encoded when it is
    // created.
    Doc.SetForceJPEGCompression(60);
    Doc.AddPage();
    QImage Picture(20, 10, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    const TPdfBitmap Bitmap(Picture);
    const TPdfBox At{0, 0, 20, 10};
    Doc.CreateOrGetImage(&Bitmap, &At);
    auto* Image = dynamic_cast<TPdfImage*>(Doc.GetXObject("HtImg0"));
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->Filter(), "DCTDecode");
    const QByteArray List = RunTool("pdfimages", {"-list", SaveAndCheck(Doc, Dir, "jpeg.pdf")}).Output;
    EXPECT_TRUE(List.contains("jpeg")) << List.constData();
}

TEST(PdfExportImages, XObjectRegistration)
{
    TPdfDocument Doc;
    Doc.AddPage();
    QImage Picture(2, 2, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    auto* Image = new TPdfImage(&Doc, TPdfBitmap(Picture), true);
    EXPECT_EQ(Doc.AddXObject("Pic", Image), 0);
    try {
        Doc.AddXObject("Pic", new TPdfImage(&Doc, TPdfBitmap(Picture), false));
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "AddXObject: dup name Pic");
    }
    // A second registration of the same object is no error: it returns -1 and leaves the first
    // name in place.
    EXPECT_EQ(Doc.RegisterXObject(Image, "Other"), -1) << "already named";
    // A bare TPdfXObject has no Type entry, and registration looks at that entry, not at the C++
    // class.
    auto* Untyped = new TPdfXObject(&Doc);
    try {
        Doc.RegisterXObject(Untyped, "U");
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "RegisterXObject: no XObject");
    }
    auto* Plain = new TPdfXObject(&Doc);
    Plain->Attributes().AddItem("Type", "XObject");
    try {
        Doc.RegisterXObject(nullptr, "X");
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "RegisterXObject: no AObject");
    }
    // Index 1 directly follows Pic at 0, which shows that the refused calls before it left no
    // entry behind.
    EXPECT_EQ(Doc.RegisterXObject(Plain, "Plain"), 1);
    auto* Dup = new TPdfXObject(&Doc);
    Dup->Attributes().AddItem("Type", "XObject");
    try {
        Doc.RegisterXObject(Dup, "Plain");
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "RegisterXObject: dup name Plain");
    }
    EXPECT_EQ(Doc.GetXObjectIndex("Plain"), 1);
    // A lookup answers an unknown name with null, while drawing by such a name throws.
    EXPECT_EQ(Doc.GetXObject("None"), nullptr);
    try {
        Doc.Canvas()->DrawXObject(0, 0, 1, 1, "None");
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "DrawXObject: unknown None");
    }
}
