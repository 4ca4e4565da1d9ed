// Form XObjects, inline images, shared image decoding and shadings.

#include "pdf_image_test_support.h"

#include "pressbench/pdfreader/pdf_color_spaces.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_images.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Renders a one-page PDF and returns its SVG. Object 5 is the form /Fm, object 6 a 1 x 1 gray
// image /Im, and /D a graphics state with the Darken blend mode. The form's own resources name
// object 5 again, so its content can invoke itself. FormDict is added to the form's dictionary.
// The document ends with the call unless Keep takes it over.
QString FormPage(const QByteArray& Content, const QByteArray& FormDict, const QByteArray& FormContent,
                 std::unique_ptr<TPDFDocument>* Keep = nullptr)
{
    RegisterTestImageConverter();
    TOnePage Page;
    Page.Resources = "<< /XObject << /Fm 5 0 R /Im 6 0 R >> /ExtGState << /D << /BM /Darken >> >> >>";
    Page.Content = Content;
    Page.Builder.SetStream(5, "/Type /XObject /Subtype /Form /Resources << /XObject << /Fm 5 0 R >> >> " + FormDict,
                           FormContent);
    Page.Builder.SetStream(6,
                           "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8",
                           QByteArray("\x40", 1));
    auto Doc = LoadPdf(Page.Build());
    const QString Svg = PageSVG(*Doc);
    if (Keep)
        *Keep = std::move(Doc);
    return Svg;
}

}  // namespace

TEST(PdfXObjects, FormMatrixScalesItsContent)
{
    const QString Plain = FormPage("/Fm Do", "", "0 0 10 10 re f");
    const QString Double = FormPage("/Fm Do", "/Matrix [2 0 0 2 0 0]", "0 0 10 10 re f");
    // The side of 10 points becomes 10 * 96 / 72 = 13.3333 pixels, and the matrix doubles it to
    // 26.6667.
    EXPECT_TRUE(Plain.contains(u"h13.3333 "_s)) << Plain.toStdString();
    EXPECT_TRUE(Double.contains(u"h26.6667 "_s)) << Double.toStdString();
}

TEST(PdfXObjects, DarkenFormPaintsNothingAndSelfPaintingFormStops)
{
    EXPECT_FALSE(FormPage("/D gs /Fm Do", "", "0 0 10 10 re f").contains(u"<path"_s));
    // The hook's lambda captures nothing, so the counter has to be static. It is set back to 0
    // because a static keeps its value when the test is repeated in one process.
    static int Reports = 0;
    Reports = 0;
    SetPDFPageDiagnosticHook([](const QString&) { ++Reports; });
    // The form paints its square and then invokes itself. The inner call is reported once and
    // dropped, while the square stays.
    const QString Svg = FormPage("/Fm Do", "", "0 0 10 10 re f /Fm Do");
    SetPDFPageDiagnosticHook(nullptr);
    EXPECT_TRUE(Svg.contains(u"<path"_s));
    EXPECT_EQ(Reports, 1);
}

TEST(PdfXObjects, ImagePaintedTwiceIsDecodedOnce)
{
    std::unique_ptr<TPDFDocument> Doc;
    const QString Svg = FormPage("q 10 0 0 10 0 0 cm /Im Do Q q 10 0 0 10 50 0 cm /Im Do Q", "", "", &Doc);
    EXPECT_EQ(Svg.count(u"<image"_s), 2);
    // Both /Im operators draw an image element, but the document holds a single decoded entry for
    // object 6.
    EXPECT_EQ(Doc->Images.size(), 1u);
}

TEST(PdfXObjects, InlineImages)
{
    RegisterTestImageConverter();
    const struct
    {
        // Width is the expected width of the decoded image. In the second case 4 x 1 samples of 8
        // bits make 4 data bytes, which are "aEI" and a space.
        QByteArray Content;
        int Width;
    } Cases[] = {
        {QByteArray("q 20 0 0 10 0 0 cm BI /CS /G /W 2 /H 1 /BPC 8 ID ") + QByteArray("\x00\xFF", 2)
             + "\nEI Q 0 0 1 1 re f",
         2},
        // "EI" inside the data without a line break before it is data.
        {QByteArray("BI /CS /G /W 4 /H 1 /BPC 8 ID aEI \nEI 0 0 1 1 re f"), 4},
    };
    for (const auto& C : Cases) {
        const QString Svg = OnePageSVG(C.Content);
        const QStringList URIs = ImageURIs(Svg);
        ASSERT_EQ(URIs.size(), 1) << Svg.toStdString();
        EXPECT_EQ(DecodeURI(URIs[0]).width(), C.Width);
        EXPECT_TRUE(Svg.contains(u"<path"_s));  // the content goes on after EI
    }
    // In an image mask a 0 bit paints with the fill colour and a 1 bit leaves the page alone. 0x0F
    // is 00001111, so pixel 0 is red and pixel 7 transparent.
    const QString Mask = OnePageSVG("1 0 0 rg 8 0 0 1 0 0 cm BI /IM true /W 8 /H 1 ID \x0F\nEI");
    // value(0) gives an empty string when there is no image, so the check below fails with the SVG
    // printed instead of an index error.
    const QImage Red = DecodeURI(ImageURIs(Mask).value(0));
    ASSERT_EQ(Red.width(), 8) << Mask.toStdString();
    EXPECT_EQ(qRed(Red.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(Red.pixel(7, 0)), 0);
}

TEST(PdfXObjects, TypeTwoShadingGoesFromRedToBlue)
{
    TPDFDocument Doc;
    TPDFDeviceRGBColorSpace Space(&Doc);
    TPDFTokenizer T("<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>");
    // Steps onto the opening token, from which ReadPDFObject reads the dictionary.
    T.Next();
    const TPDFObjectPtr Function = ReadPDFObject(T, &Doc);
    quint32 Start = 0, End = 0;
    ShadingFunctionColors(Function.get(), Space, Start, End);
    // Colours are 0xAARRGGBB: C0 [1 0 0] is the opaque red start and C1 [0 0 1] the opaque blue
    // end.
    EXPECT_EQ(Start, 0xFFFF0000u);
    EXPECT_EQ(End, 0xFF0000FFu);
}
