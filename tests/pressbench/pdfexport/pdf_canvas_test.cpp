/*
 * Compares the content operators the PDF canvas writes with expected strings. Most drawing runs
 * through a helper that makes a fresh one-page document, hands its canvas to a callback and
 * returns the page's stream as text, so no case sees another's graphics state. Tests that also
 * look at state beside the stream, such as the saved fill, the device mapping or the measuring
 * values, hold the document themselves. Nothing is saved to disk here, and the font used is just a
 * resource name written out.
 */
#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document.h"

#include "pdf_test_support.h"

#include <functional>

namespace {

// What Draw writes into the content stream of a fresh page.
QByteArray Operators(const std::function<void(TPdfCanvas&)>& Draw, bool OptionalContent = false)
{
    TPdfDocument Doc;
    if (OptionalContent)
        Doc.SetUseOptionalContent(true);
    Doc.AddPage();
    Draw(*Doc.Canvas());
    return Doc.Canvas()->Contents()->Writer().ToPDFString();
}

}  // namespace

TEST(PdfExportCanvas, OperatorStrings)
{
    struct TCase
    {
        std::function<void(TPdfCanvas&)> Draw;
        const char* Text;
    } Cases[] = {
        {[](TPdfCanvas& C) { C.SetDash({}, 0); }, "[] 0 d\n"},
        {[](TPdfCanvas& C) {
             // The lengths 0 and 3 come out as an empty array, which is a solid line, while the
             // phase 1 is still written.
             C.SetDash({0, 3}, 1);
         },
         "[] 1 d\n"},
        {[](TPdfCanvas& C) {
             C.SetDash({3, 2}, 0);
         },
         "[3 2 ] 0 d\n"},
        {[](TPdfCanvas& C) {
             // A value equal to the current one writes nothing, so two calls leave one operator.
             // Word space and leading below follow the same rule.
             C.SetCharSpace(1.5);
             C.SetCharSpace(1.5);
         },
         "1.5 Tc\n"},
        {[](TPdfCanvas& C) {
             C.SetWordSpace(2);
             C.SetWordSpace(2);
         },
         "2 Tw\n"},
        {[](TPdfCanvas& C) {
             C.SetLeading(12);
             C.SetLeading(12);
         },
         "12 TL\n"},
        {[](TPdfCanvas& C) { C.SetHorizontalScaling(500); }, "500 Tz\n"},
        {[](TPdfCanvas& C) { C.ConcatToCTM(1, 0, 0, 1, 2.5, 3, 2); }, "1.00 0.00 0.00 1.00 2.50 3.00 cm\n"},
        {[](TPdfCanvas& C) {
             C.SetLineCap(lcRound_End);
             C.SetLineJoin(ljBevelJoin);
             C.SetFlat(3);
         },
         "1 J\n2 j\n3 i\n"},
        {[](TPdfCanvas& C) {
             C.SetLineWidth(0.5);
             C.SetMiterLimit(10);
         },
         "0.5 w\n10 M\n"},
        {[](TPdfCanvas& C) {
             C.MoveTo(1, 2);
             C.LineTo(3.25, 4);
             C.Closepath();
             C.Stroke();
         },
         "1 2 m\n3.25 4 l\nh\nS\n"},
        {[](TPdfCanvas& C) {
             C.CurveToV(1, 2, 3, 4);
             C.CurveToY(5, 6, 7, 8);
             C.EoFill();
         },
         "1 2 3 4 v\n5 6 7 8 y\nf*\n"},
        {[](TPdfCanvas& C) {
             C.Rectangle(0, 0, 10, 20);
             C.EoClip();
             C.NewPath();
         },
         "0 0 10 20 re\nW*\nn\n"},
        {[](TPdfCanvas& C) {
             C.SetFontAndSize("F0", 12);
             C.SetTextRise(3);
             C.MoveTextPoint(1, 2);
         },
         "/F0 12 Tf\n3 Ts\n1 2 Td\n"},
        {[](TPdfCanvas& C) {
             C.SetTextMatrix(1, 0, 0, 1, 72, 720);
             C.MoveToNextLine();
             C.SetTextRenderingMode(trStroke);
         },
         "1 0 0 1 72 720 Tm\nT*\n1 Tr\n"},
        {[](TPdfCanvas& C) {
             // Colours hold red in the lowest byte: 0x0000FF is written as 1 0 0 and 0xFF0000 as 0
             // 0 1.
             C.SetRGBFillColor(0x0000FF);
             C.SetRGBStrokeColor(0xFF0000);
         },
         "1 0 0 rg\n0 0 1 RG\n"},
        {[](TPdfCanvas& C) {
             // Components are percentages, so 50 is written as 0.5 and 25 as 0.25.
             C.SetCMYKFillColor(100, 50, 0, 25);
             C.SetCMYKStrokeColor(0, 0, 0, 100);
         },
         "1 0.5 0 0.25 k\n0 0 0 1 K\n"},
        {[](TPdfCanvas& C) {
             C.BeginMarkedContent();
             C.EndMarkedContent();
         },
         ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Operators(C.Draw), QByteArray(C.Text));
    // The same two calls that write nothing in the table above give a BMC and EMC pair once the
    // document uses optional content.
    EXPECT_EQ(Operators(
                  [](TPdfCanvas& C) {
                      C.BeginMarkedContent();
                      C.EndMarkedContent();
                  },
                  true),
              "/OC BMC\nEMC\n");
}

TEST(PdfExportCanvas, HorizontalScalingClampedForMeasuring)
{
    TPdfDocument Doc;
    Doc.AddPage();
    Doc.Canvas()->SetHorizontalScaling(500);
    // The stream takes 500 as given (see the table above), but the value the page measures with
    // stops at 300. Character space is not clamped: 400 raises.
    EXPECT_EQ(Doc.Canvas()->Page()->HorizontalScaling(), 300);
    EXPECT_THROW(Doc.Canvas()->SetCharSpace(400), EPdfInvalidValue);
}

TEST(PdfExportCanvas, FillStateFollowsSaveRestore)
{
    TPdfDocument Doc;
    TPdfPage* Page = Doc.AddPage();
    TPdfCanvas& C = *Doc.Canvas();
    C.SetRGBFillColor(0x123456);
    C.GSave();
    C.SetCMYKFillColor(1, 2, 3, 4);
    // FillKind is 2 after a CMYK colour and 1 after an RGB one. The restore must bring back both
    // the kind and the RGB value.
    EXPECT_EQ(Page->FFakeBoldGS.FillKind, 2);
    C.GRestore();
    EXPECT_EQ(Page->FFakeBoldGS.FillKind, 1);
    EXPECT_EQ(Page->FFakeBoldGS.FillRGB, 0x123456);
    C.SetTextRenderingMode(trFillStrokeClipping);
    // There is no saved state left to return to, so the text mode is kept, yet the Q operator is
    // still written, as the stream's end shows.
    C.GRestore();  // unbalanced: the state stays
    EXPECT_EQ(Page->FFakeBoldGS.TextRender, trFillStrokeClipping);
    EXPECT_TRUE(C.Contents()->Writer().ToPDFString().endsWith("Q\n6 Tr\nQ\n"));
}

TEST(PdfExportCanvas, EllipseOpenRoundRectClosed)
{
    const QByteArray Ellipse = Operators([](TPdfCanvas& C) { C.Ellipse(0, 0, 100, 50); });
    EXPECT_EQ(Ellipse.count("c\n"), 4);
    // The control points use the usual circle factor of about 0.5523: 25 - 25 * 0.5523 = 11.19 and
    // 50 - 50 * 0.5523 = 22.39.
    EXPECT_TRUE(Ellipse.startsWith("0 25 m\n0 11.19 22.39 0 50 0 c\n")) << Ellipse.constData();
    EXPECT_FALSE(Ellipse.contains("h\n"));
    const QByteArray Round = Operators([](TPdfCanvas& C) { C.RoundRect(0, 0, 100, 50, 10, 10); });
    EXPECT_EQ(Round.count("c\n"), 4);
    EXPECT_EQ(Round.count("l\n"), 4);
    // The corner arguments are diameters: 10 gives a radius of 5, so the first edge runs from 5 to
    // 95 and the curve's control point is 95 + 5 * 0.5523 = 97.76.
    EXPECT_TRUE(Round.startsWith("5 0 m\n95 0 l\n97.76 0 100 2.24 100 5 c\n")) << Round.constData();
    EXPECT_TRUE(Round.endsWith("h\n"));
}

TEST(PdfExportCanvas, DeviceMapping)
{
    TPdfDocument Doc;
    Doc.AddPage();
    TPdfCanvas& C = *Doc.Canvas();
    const TPdfRect R = C.RectToDevice(QRect(QPoint(0, 0), QPoint(10, 10)), false);
    // Device y grows downward and PDF y upward from the page height of 842. The corner at 10 maps
    // to 9, so the bottom is 842 - 9; the flag swaps top and bottom.
    EXPECT_EQ(R.Right, 9);
    EXPECT_EQ(R.Bottom, 842 - 9);
    EXPECT_EQ(R.Top, 842);
    const TPdfRect N = C.RectToDevice(QRect(QPoint(0, 0), QPoint(10, 10)), true);
    EXPECT_EQ(N.Top, 842 - 9);
    EXPECT_EQ(N.Bottom, 842);
    C.FWinSize = QSize(100, 100);
    C.FViewSize = QSize(50, 200);
    C.FWorldFactorX = 2;
    C.FOffsetXDef = 1;
    // X is 10 * 2 * 50 / 100 + 1 = 11, with the offset added after scaling. Y has no world factor
    // set: 10 * 200 / 100 = 20 below the top.
    EXPECT_FLOAT_EQ(C.DeviceX(10), 11);
    EXPECT_FLOAT_EQ(C.DeviceY(10), 842 - 20);
    EXPECT_EQ(NormalizeRect(QRect(QPoint(5, 6), QPoint(1, 2))), QRect(QPoint(1, 2), QPoint(5, 6)));
}

TEST(PdfExportCanvas, ArcReplaysTheSteps)
{
    QPoint Position(-1, -1);
    const QByteArray Pie =
        Operators([&](TPdfCanvas& C) { C.ArcDevice(50, 50, 101, 101, 100, 50, 50, 0, false, 3, Position); });
    // The centre (50, 50) is 50 792 on the page, since 842 - 50 = 792. The pie leaves it for 50
    // 842, draws four curves and comes back to it.
    EXPECT_TRUE(Pie.startsWith("50 792 m\n50 842 l\n")) << Pie.constData();
    EXPECT_EQ(Pie.count("c\n"), 4);
    EXPECT_TRUE(Pie.endsWith("50 792 l\n"));
    const QByteArray ArcTo =
        Operators([&](TPdfCanvas& C) { C.ArcDevice(50, 50, 101, 101, 100, 50, 50, 0, true, 1, Position); });
    EXPECT_TRUE(ArcTo.startsWith("100 792 l\n"));
    // The last argument returns the pen position in device units, here the point (50, 0), not the
    // page's 50 842.
    EXPECT_EQ(Position, QPoint(50, 0));
}

TEST(PdfExportCanvas, NoPageNoOutput)
{
    TPdfDocument Doc;
    TPdfCanvas& C = *Doc.Canvas();
    // Without a page the stream is null, so drawing calls have to return before touching it.
    // Asking for the page itself raises instead.
    EXPECT_EQ(C.Contents(), nullptr);
    C.MoveTo(1, 1);  // inert
    C.GSave();
    try {
        C.Page();
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "GetPage");
    }
}
