// The paged PDF exporter on hand-built recorded pages.

#include "html_pdf_test_support.h"

#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/css/background_transform_shadow.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Pages of 794 x 1123 pixels are A4 portrait in points, the swapped size landscape.
TEST(HtmlPdfExporter, PageGeometryFollowsThePixelSize)
{
    struct TCase
    {
        qint32 W, H, PointsW, PointsH;
        const char* Matrix;
    };
    const TCase Cases[] = {{794, 1123, 596, 842, "0.750000 0.000000 0.000000 -0.750000 0.000000 842.000000 cm\n"},
                           {1123, 794, 842, 596, "0.750000 0.000000 0.000000 -0.750000 0.000000 596.000000 cm\n"},
                           {96, 192, 72, 144, "0.750000 0.000000 0.000000 -0.750000 0.000000 144.000000 cm\n"}};
    for (const TCase& C : Cases) {
        TExportFixture F;
        THtMetaList List(true);
        const QByteArray Ops = F.Render(List, C.W, C.H);
        const TPdfPage* Page = F.Exporter.PdfDocument()->RawPages().back();
        EXPECT_EQ(Page->PageWidth(), C.PointsW) << C.W << "x" << C.H;
        EXPECT_EQ(Page->PageHeight(), C.PointsH) << C.W << "x" << C.H;
        EXPECT_EQ(Page->PageLandscape(), C.W > C.H);
        EXPECT_TRUE(Ops.startsWith(QByteArray("q\n") + C.Matrix)) << Ops.constData();
        EXPECT_TRUE(Ops.endsWith("Q\n")) << Ops.constData();
    }
}

// A non-breaking space is shown as a space, and the record keeps the text it showed.
TEST(HtmlPdfExporter, NonBreakingSpacesBecomeSpaces)
{
    TExportFixture F;
    THtMetaList List(true);
    TTextRecs Texts;
    THtMetaTextRec& Rec = Texts.Add(List, QStringLiteral("x"));
    Rec.Text = QStringLiteral("one\u00A0two\u00A0three");
    F.Render(List);
    EXPECT_EQ(Rec.Text, QStringLiteral("one two three"));
    const TToolRun Text = RunTool("pdftotext", {F.SavedFile("nbsp.pdf"), "-"});
    EXPECT_TRUE(Text.Output.contains("one two three")) << Text.Output.constData();
}

// Letter spacing the layout measured is the run's character spacing, kept
// within what the writer accepts, and the next run starts without it.
TEST(HtmlPdfExporter, LetterSpacingBecomesTheRunsCharacterSpacing)
{
    const struct
    {
        float Spacing;
        double Written;  // 0: no spacing written
    } Cases[] = {{2.5f, 2.5}, {-1, -1}, {1000, 300}, {-1000, -30}, {std::nanf(""), 0}, {0, 0}};
    for (const auto& C : Cases) {
        TExportFixture F;
        THtMetaList List(true);
        TTextRecs Texts;
        THtTextStyle Style;
        Style.Color = 0xFF000000u;
        Style.LetterSpacing = C.Spacing;
        List.Add(
            std::make_unique<THtMetaTextRec>(QStringLiteral("spaced"), TRectF{20, 30, 200, 50}, &Texts.Font, Style));
        Texts.Add(List, QStringLiteral("plain"));
        const QByteArray Ops = F.Render(List);
        SCOPED_TRACE(C.Spacing);
        const qsizetype Set = Ops.indexOf("\n" + RealText(C.Written) + " Tc\n");
        if (C.Written == 0) {
            EXPECT_FALSE(Ops.contains("Tc\n")) << Ops.constData();
            continue;
        }
        const qsizetype Shown = Ops.indexOf("Tj");
        const qsizetype Reset = Ops.indexOf("\n0 Tc\n");
        ASSERT_GE(Set, 0) << Ops.constData();
        EXPECT_LT(Set, Shown) << Ops.constData();
        EXPECT_GT(Reset, Shown) << Ops.constData();
        EXPECT_LT(Reset, Ops.lastIndexOf("Tj")) << "the plain run shows without spacing";
    }
}

// Underlines and line-throughs take the run's decoration colour and style:
// dotted and dashed lines dash, a wavy line zigzags, a double line is two.
TEST(HtmlPdfExporter, TextDecorationsKeepTheirColourAndStyle)
{
    const struct
    {
        TCSSTextDecorationStyle Style;
        const char* Expected;
        int Lines;  // line-to segments
    } Cases[] = {
        {tsSolid, "1 w\n", 1},  {tsDotted, "[1 1 ] 0 d", 1}, {tsDashed, "[3 2 ] 0 d", 1},
        {tsDouble, "1 w\n", 2}, {tsWavy, "1 w\n", 60},  // 180 pixels in half waves of 3
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(int(C.Style));
        TExportFixture F;
        THtMetaList List(true);
        TTextRecs Texts;
        THtTextStyle Style;
        Style.Color = 0xFF000000u;
        Style.DecorationColor = 0xFFFF0000u;
        Style.DecorationStyle = C.Style;
        auto* Rec = static_cast<THtMetaTextRec*>(List.Add(std::make_unique<THtMetaTextRec>(
            QStringLiteral("decorated"), TRectF{20, 30, 200, 50}, &Texts.Font, Style)));
        Rec->FontStyle += hfsUnderline;
        const QByteArray Ops = F.Render(List);
        EXPECT_TRUE(Ops.contains("1 0 0 RG\n")) << Ops.constData();
        EXPECT_TRUE(Ops.contains(C.Expected)) << Ops.constData();
        EXPECT_EQ(Ops.count(" l\n"), C.Lines) << Ops.constData();
    }
}

// Half-transparent text shares one state per page; the next page makes its own.
TEST(HtmlPdfExporter, TextOpacitySharesOneStatePerPage)
{
    TExportFixture F;
    TTextRecs Texts;
    THtMetaList First(true), Second(true);
    Texts.Add(First, QStringLiteral("first"), 0xFF000000u, 0.5f);
    Texts.Add(First, QStringLiteral("second"), 0xFF000000u, 0.5f);
    Texts.Add(Second, QStringLiteral("third"), 0xFF000000u, 0.5f);

    const QByteArray Page1 = F.Render(First);
    EXPECT_EQ(Page1.count("/GS1 gs\n"), 2) << Page1.constData();
    // State names count on through the document: GS0 (opaque) and GS1 on the
    // first page, GS0 and GS3 on the second.
    const QByteArray Page2 = F.Render(Second);
    EXPECT_EQ(Page2.count("/GS3 gs\n"), 1) << Page2.constData();
    EXPECT_FALSE(Page2.contains("/GS1 gs")) << Page2.constData();

    const QByteArray Half = RealText(128 / 255.0);
    const QByteArray Pdf = F.Saved();
    EXPECT_EQ(Pdf.count("/ca " + Half + "/CA " + Half), 2) << "one state per page";
}

// A filled triangle in Brush.
void AddFilledTriangle(THtMetaList& List, std::unique_ptr<THtBrush> Brush)
{
    auto Path = std::make_unique<THtCustomPath>();
    Path->MoveTo(10, 10);
    Path->LineTo(100, 10);
    Path->LineTo(100, 80);
    Path->CloseFigure();
    List.Add(std::make_unique<THtMetaPathRec>(std::move(Path), std::move(Brush), nullptr, true));
}

// A triangle filled with a vertical gradient from red over Middle to green.
void AddGradientTriangle(THtMetaList& List, quint32 Middle)
{
    auto Brush = std::make_unique<THtBrush>();
    Brush->CreateGradient(TRectF{10, 10, 100, 80}, 0, 0, 90, TRectF{10, 10, 100, 80});
    Brush->SetGradientColors({0, 0.5f, 1}, {0xFFFF0000u, Middle, 0xFF00FF00u});
    AddFilledTriangle(List, std::move(Brush));
}

// A clip to a path clips to its outline, by the path's fill rule; a clip
// to a rectangle stays a rectangle.
TEST(HtmlPdfExporter, PathClipsClipToTheirOutline)
{
    for (const bool EvenOdd : {false, true}) {
        SCOPED_TRACE(EvenOdd);
        TExportFixture F;
        THtMetaList List(true);
        auto Path = std::make_unique<THtCustomPath>();
        Path->MoveTo(10, 10);
        Path->LineTo(100, 10);
        Path->LineTo(100, 80);
        Path->CloseFigure();
        Path->SetEvenOdd(EvenOdd);
        List.Add(std::make_unique<THtMetaStateRec>(true));
        List.Add(std::make_unique<THtMetaClipRec>(TRectF(), std::move(Path)));
        List.Add(std::make_unique<THtMetaClipRec>(TRectF{0, 0, 50, 40}, nullptr));
        List.Add(std::make_unique<THtMetaStateRec>(false));

        const QByteArray Ops = F.Render(List);
        EXPECT_TRUE(Ops.contains(EvenOdd ? "10 10 m\n100 10 l\n100 80 l\nh\nW*\nn\n"
                                         : "10 10 m\n100 10 l\n100 80 l\nh\nW\nn\n"))
            << Ops.constData();
        EXPECT_TRUE(Ops.contains(" re\nh\nW\nn\n")) << Ops.constData();
    }
}

// A gradient fills its path through an axial shading clipped to the path;
// its stops become a stitching function.
TEST(HtmlPdfExporter, GradientFillIsAShading)
{
    TExportFixture F;
    THtMetaList List(true);
    AddGradientTriangle(List, 0xFF0000FFu);

    const QByteArray Ops = F.Render(List);
    EXPECT_TRUE(Ops.contains("/GS0 gs\n1 0 0 rg\n")) << Ops.constData();
    EXPECT_TRUE(Ops.contains("W\nn\n/Sh")) << Ops.constData();
    EXPECT_TRUE(Ops.contains(" sh\n")) << Ops.constData();
    EXPECT_FALSE(Ops.contains("f\n")) << Ops.constData();
    const QByteArray Pdf = F.Saved();
    EXPECT_TRUE(Pdf.contains("/ShadingType 2")) << Pdf.constData();
    EXPECT_TRUE(Pdf.contains("/FunctionType 3")) << Pdf.constData();
    EXPECT_TRUE(Pdf.contains("/Bounds[0.5]")) << Pdf.constData();
    EXPECT_FALSE(Pdf.contains("/SMask")) << Pdf.constData();
}

// A gradient with translucent stops paints its colours through a soft mask
// made of a grey shading of its alphas; the mask's state is opaque, so the
// alphas count once. A stop between two of other alphas is cut into
// pieces for the premultiplied blend.
TEST(HtmlPdfExporter, TranslucentGradientStopsBecomeASoftMask)
{
    TExportFixture F;
    THtMetaList List(true);
    AddGradientTriangle(List, 0x400000FFu);

    const QByteArray Ops = F.Render(List);
    const QRegularExpression MaskThenShading("W\nn\n/GS(\\d+) gs\n/Sh\\d+ sh\n");
    const QRegularExpressionMatch Match = MaskThenShading.match(QString::fromLatin1(Ops));
    ASSERT_TRUE(Match.hasMatch()) << Ops.constData();
    const QByteArray Pdf = F.Saved();
    EXPECT_TRUE(Pdf.contains("/ca 1/CA 1/SMask<</Type/Mask/S/Luminosity/G ")) << Pdf.constData();
    EXPECT_TRUE(Pdf.contains("/Group<</Type/Group/S/Transparency/CS/DeviceGray>>")) << Pdf.constData();
    EXPECT_TRUE(Pdf.contains("/ColorSpace/DeviceGray")) << Pdf.constData();
    // The colour and the alpha shading: each 2 x 8 pieces, stitched.
    EXPECT_EQ(Pdf.count("/FunctionType 3"), 2) << Pdf.constData();
    EXPECT_EQ(Pdf.count("/FunctionType 2"), 32) << Pdf.constData();
    EXPECT_TRUE(Pdf.contains("/C0[" + RealText(64 / 255.0) + "]")) << Pdf.constData();
}

// Without stops a gradient keeps the flat fill of its first colour.
TEST(HtmlPdfExporter, GradientWithoutStopsIsPaintedFlat)
{
    TExportFixture F;
    THtMetaList List(true);
    auto Brush = std::make_unique<THtBrush>();
    Brush->Kind = hbGradient;
    Brush->GradientColors = {0xFFFF0000u, 0x400000FFu};
    AddFilledTriangle(List, std::move(Brush));

    const QByteArray Ops = F.Render(List);
    EXPECT_TRUE(Ops.contains("/GS1 gs\n1 0 0 rg\n")) << Ops.constData();
    EXPECT_TRUE(Ops.contains("f\n")) << Ops.constData();
    EXPECT_FALSE(Ops.contains(" sh\n")) << Ops.constData();
}

// Dash patterns: pen styles in whole pixels (not scaled by the width), SVG
// strokes in absolute lengths.
TEST(HtmlPdfExporter, DashPatternsOfPens)
{
    struct TCase
    {
        THtPenStyle Style;
        bool Svg;
        std::vector<float> RelativeDashes;
        float Width;
        const char* Dash;
        const char* LineWidth;
        bool Closed;  // a closed line is stroked back to its start
    };
    const TCase Cases[] = {{hpsDash, false, {}, 3, "[4 4 ] 0 d\n", "3 w\n", false},
                           {hpsDot, false, {}, 1, "[1 1 ] 0 d\n", "1 w\n", false},
                           {hpsDashDot, false, {}, 2, "[4 1 1 1 ] 0 d\n", "2 w\n", false},
                           {hpsSolid, false, {}, 1, "[] 0 d\n", "1 w\n", true},
                           {hpsSolid, true, {2, 1}, 2, "[4 2 ] 0 d\n", "2 w\n", false},
                           {hpsSolid, true, {1.25f, 0.5f}, 2, "[2.5 1 ] 0 d\n", "2 w\n", false}};
    for (const TCase& C : Cases) {
        TExportFixture F;
        THtMetaList List(true);
        THtPen Pen;
        Pen.Create(0xFF000000u, C.Width);
        Pen.SetStyle(C.Style);
        Pen.SetSvgStroke(C.Svg);
        if (!C.RelativeDashes.empty())
            Pen.AssignDashes(C.RelativeDashes);
        List.Add(std::make_unique<THtMetaLineRec>(Pen, 10, 10, 200, 10));
        const QByteArray Ops = F.Render(List);
        EXPECT_TRUE(Ops.contains(C.Dash)) << C.Dash << " in " << Ops.constData();
        EXPECT_TRUE(Ops.contains(C.LineWidth)) << C.LineWidth << " in " << Ops.constData();
        EXPECT_EQ(Ops.contains(" l\nh\nS\n"), C.Closed) << Ops.constData();
    }
}

TEST(HtmlPdfExporter, DashNumbersAndAlphas)
{
    const std::pair<double, const char*> Numbers[] = {{4, "4"}, {2.5, "2.5"}, {0, "0"}, {1.125, "1.125"}, {10, "10"}};
    for (const auto& [Value, Text] : Numbers)
        EXPECT_EQ(FormatDashNumber(Value), QByteArray(Text)) << Value;
    struct TAlpha
    {
        quint32 Color;
        float Opacity;
        quint8 Alpha;
    };
    const TAlpha Alphas[] = {{0xFF000000u, 0.5f, 128},
                             {0x80000000u, 1.00005f, 128},
                             {0xFF000000u, 2, 255},
                             {0xFF000000u, 0, 0},
                             {0x40000000u, 0.5f, 32}};
    for (const TAlpha& A : Alphas)
        EXPECT_EQ(AlphaWithOpacity(A.Color, A.Opacity), A.Alpha) << std::hex << A.Color << " " << A.Opacity;
    EXPECT_EQ(AlphaOfOpacity(1.5f), 255);
    EXPECT_EQ(AlphaOfOpacity(-1), 0);
    EXPECT_EQ(AlphaOfOpacity(0.5f), 128);
}

// Quadratic curves are not drawn: such a path paints an empty path.
TEST(HtmlPdfExporter, QuadraticOnlyPathIsEmpty)
{
    TExportFixture F;
    THtMetaList List(true);
    auto Path = std::make_unique<THtCustomPath>();
    THtPathRec& Rec = Path->Add();
    Rec.Kind = prQCurveto;
    Rec.Points = {{10, 10}, {50, 80}, {90, 10}, {120, 40}};
    THtPen Pen;
    Pen.Create(0xFF000000u, 1);
    List.Add(std::make_unique<THtMetaPathRec>(std::move(Path), nullptr, Pen.Clone(), false));
    const QByteArray Ops = F.Render(List);
    for (const char* Op : {" m\n", " l\n", " c\n", " v\n"})
        EXPECT_FALSE(Ops.contains(Op)) << Op << " in " << Ops.constData();
    EXPECT_TRUE(Ops.contains("S\n")) << Ops.constData();
}

// One picture drawn on two pages is written once; a GIF is not drawn.
TEST(HtmlPdfExporter, PictureIsWrittenOncePerDocument)
{
    TExportFixture F;
    const std::unique_ptr<THtImage> Png = DecodedImage(PngBytes(4, 3, 0xFFFF0000u));
    const std::unique_ptr<THtImage> Gif = DecodedImage(GifBytes());
    ASSERT_TRUE(Png && Png->GetStream());
    ASSERT_TRUE(Gif && Gif->GetStream());
    THtMetaList First(true), Second(true);
    First.Add(std::make_unique<THtMetaImageRec>(Png.get(), TRectF{0, 0, 4, 3}, TRectF{10, 10, 50, 40}, 1.0f));
    First.Add(std::make_unique<THtMetaImageRec>(Gif.get(), TRectF{0, 0, 1, 1}, TRectF{60, 10, 70, 20}, 1.0f));
    Second.Add(std::make_unique<THtMetaImageRec>(Png.get(), TRectF{0, 0, 4, 3}, TRectF{20, 20, 60, 50}, 0.5f));

    // The GIF is drawn too, as its own picture.
    const QByteArray Page1 = F.Render(First);
    const QByteArray Page2 = F.Render(Second);
    EXPECT_EQ(Page1.count(" Do\n"), 2) << Page1.constData();
    EXPECT_TRUE(Page1.contains("/HtImg0 Do")) << Page1.constData();
    EXPECT_TRUE(Page1.contains("/HtImg1 Do")) << Page1.constData();
    EXPECT_TRUE(Page2.contains("/HtImg0 Do")) << Page2.constData();
    EXPECT_FALSE(Page2.contains("/HtImg2")) << Page2.constData();
    EXPECT_EQ(F.Exporter.ImageCount(), 2);
    const QString Path = F.SavedFile("images.pdf");
    const TToolRun List = RunTool("pdfimages", {"-list", Path});
    EXPECT_EQ(QString::fromUtf8(List.Output).count(QRegularExpression(QStringLiteral("\\n\\s+\\d+\\s+\\d+\\s+image"))),
              3)
        << "the PNG listed once per page, one object: " << List.Output.constData();
}

// A picture with see-through pixels keeps them as a soft mask; an opaque
// one needs none.
TEST(HtmlPdfExporter, SeeThroughPicturesKeepTheirAlpha)
{
    TExportFixture F;
    const std::unique_ptr<THtImage> Clear = DecodedImage(PngBytes(4, 3, 0x80FF0000u));
    const std::unique_ptr<THtImage> Opaque = DecodedImage(PngBytes(4, 3, 0xFF00FF00u));
    ASSERT_TRUE(Clear && Clear->GetStream() && Opaque && Opaque->GetStream());
    THtMetaList Page(true);
    Page.Add(std::make_unique<THtMetaImageRec>(Clear.get(), TRectF{0, 0, 4, 3}, TRectF{10, 10, 50, 40}, 1.0f));
    Page.Add(std::make_unique<THtMetaImageRec>(Opaque.get(), TRectF{0, 0, 4, 3}, TRectF{60, 10, 100, 40}, 1.0f));
    F.Render(Page);
    const TToolRun List = RunTool("pdfimages", {"-list", F.SavedFile("alpha.pdf")});
    const QString Out = QString::fromUtf8(List.Output);
    EXPECT_EQ(Out.count(QRegularExpression(QStringLiteral("\\n\\s+\\d+\\s+\\d+\\s+image"))), 2) << Out.toStdString();
    EXPECT_EQ(Out.count(QRegularExpression(QStringLiteral("\\n\\s+\\d+\\s+\\d+\\s+smask"))), 1) << Out.toStdString();
}

// A picture of one colour under varying alpha (as a shadow is) keeps that
// colour as one pixel and its alpha as a soft mask of its own size; a
// picture of two colours keeps its pixels.
TEST(HtmlPdfExporter, OneColourPicturesWriteTheirAlphaOnly)
{
    QImage Fading(40, 30, QImage::Format_ARGB32);
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 40; ++X)
            Fading.setPixel(X, Y, qRgba(200, 30, 60, X * 6));
    QImage TwoColours = Fading;
    TwoColours.setPixel(20, 10, qRgba(0, 200, 0, 120));
    const struct
    {
        const QImage& Picture;
        const char* Colours;
    } Cases[] = {{Fading, "1\\s+1"}, {TwoColours, "40\\s+30"}};
    for (const auto& C : Cases) {
        TExportFixture F;
        const std::unique_ptr<THtImage> Picture = DecodedImage(PngBytes(C.Picture));
        ASSERT_TRUE(Picture && Picture->GetStream());
        THtMetaList Page(true);
        Page.Add(std::make_unique<THtMetaImageRec>(Picture.get(), TRectF{0, 0, 40, 30}, TRectF{10, 10, 50, 40}, 1.0f));
        F.Render(Page);
        const QString Out = QString::fromUtf8(RunTool("pdfimages", {"-list", F.SavedFile("fading.pdf")}).Output);
        const QString Image = QStringLiteral("\\n\\s+\\d+\\s+\\d+\\s+image\\s+%1\\s").arg(QLatin1String(C.Colours));
        EXPECT_EQ(Out.count(QRegularExpression(Image)), 1) << Out.toStdString();
        EXPECT_EQ(Out.count(QRegularExpression(QStringLiteral("\\n\\s+\\d+\\s+\\d+\\s+smask\\s+40\\s+30\\s"))), 1)
            << Out.toStdString();
    }
}

// A background layer is placed and tiled as on screen and cut to its box.
// The picture is 8 x 3 pixels, red on its left half and blue on its right;
// its box is 20 x 3 at (10, 10). Repeated, it is one tiling pattern whose
// tiles keep the picture's size; not repeated, it is drawn once.
TEST(HtmlPdfExporter, BackgroundPicturesTileAtTheirOwnSize)
{
    QImage Halves(8, 3, QImage::Format_RGB32);
    Halves.fill(qRgb(255, 0, 0));
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 4; X < 8; ++X)
            Halves.setPixel(X, Y, qRgb(0, 0, 255));
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Halves.save(&Buffer, "PNG");
    const std::unique_ptr<THtImage> Picture = DecodedImage(Png);
    ASSERT_TRUE(Picture && Picture->GetStream());
    const QRgb Red = qRgb(255, 0, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);
    const struct
    {
        TBackgroundRepeat Repeat;
        QRgb At15, At27, At31;  // pixels of the middle row, away from colour edges
    } Cases[] = {{brRepeatX, Blue, Red, White}, {brNoRepeat, Blue, White, White}};
    for (const auto& C : Cases) {
        TExportFixture F;
        TElementBackground Background;
        Background.Repeat = C.Repeat;
        THtMetaList Page(true);
        Page.Add(
            std::make_unique<THtMetaFillImageRec>(TRectF{10, 10, 30, 13}, Picture.get(), 0, 0, Background, 1.0f, 0));
        const QByteArray Content = F.Render(Page);
        EXPECT_TRUE(Content.contains("10 10 20 3 re\nh\nW")) << "cut to the box: " << Content.constData();
        EXPECT_EQ(Content.count(" scn\n"), C.Repeat == brRepeatX ? 1 : 0) << Content.constData();
        const QString Path = F.SavedFile(QStringLiteral("tiles.pdf"));
        const TToolRun Raster = RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", Path, Path});
        ASSERT_EQ(Raster.ExitCode, 0) << Raster.Output.constData();
        const QImage Image(Path + ".png");
        ASSERT_FALSE(Image.isNull());
        EXPECT_EQ(Image.pixel(15, 11), C.At15) << C.Repeat;
        EXPECT_EQ(Image.pixel(27, 11), C.At27) << C.Repeat;
        EXPECT_EQ(Image.pixel(31, 11), C.At31) << C.Repeat;
    }
}

// A recorded picture is drawn from its own records, clipped and scaled into
// the destination; one that holds itself stops at a fixed depth.
TEST(HtmlPdfExporter, RecordedPictureIsReplayedAndSelfReferenceStops)
{
    TExportFixture F;
    THtImage Picture;
    Picture.Width = 100;
    Picture.Height = 50;
    THtMetaList Inner(true);
    Picture.Meta = &Inner;
    Picture.SharedMeta = true;  // Inner is this test's
    TTextRecs Texts;
    Texts.Add(Inner, QStringLiteral("inside"));
    Inner.Add(std::make_unique<THtMetaImageRec>(&Picture, TRectF{0, 0, 100, 50}, TRectF{0, 0, 50, 25}, 1.0f));
    THtMetaList Page(true);
    Page.Add(std::make_unique<THtMetaImageRec>(&Picture, TRectF{0, 0, 100, 50}, TRectF{10, 20, 210, 120}, 1.0f));
    const QByteArray Ops = F.Render(Page);
    EXPECT_TRUE(Ops.contains("10 20 200 100 re\nh\nW\nn\n2.000000 0.000000 0.000000 2.000000 10.000000 20.000000 cm\n"))
        << Ops.constData();
    EXPECT_EQ(Ops.count("(inside) Tj"), 16) << "the depth limit";
    EXPECT_EQ(Ops.count("q\n"), Ops.count("Q\n"));
    Picture.Meta = nullptr;
}

// "#name" links reach the anchor "name"; other links carry a URI action whose
// non-Latin characters survive as percent-encoded UTF-8.
TEST(HtmlPdfExporter, LinksMeetAnchorsAndKeepNonLatinAddresses)
{
    EXPECT_EQ(UriActionText(QStringLiteral("https://example.org/a b")), QByteArray("https://example.org/a%20b"));
    EXPECT_EQ(UriActionText(QStringLiteral("http://x.org/\u00E9")), QByteArray("http://x.org/%C3%A9"));

    TExportFixture F;
    THtMetaList First(true), Second(true);
    First.Add(std::make_unique<THtMetaLinkRec>(TRectF{10, 10, 110, 30}, QStringLiteral("#chapter"), false));
    First.Add(
        std::make_unique<THtMetaLinkRec>(TRectF{10, 40, 110, 60}, QStringLiteral("https://example.org/статья"), false));
    Second.Add(std::make_unique<THtMetaLinkRec>(TRectF{0, 500, 10, 520}, QStringLiteral("chapter"), true));
    F.Render(First);
    F.Render(Second);
    const QString Path = F.SavedFile("links.pdf");
    const QByteArray Pdf = [&Path] {
        QFile File(Path);
        File.open(QIODevice::ReadOnly);
        return File.readAll();
    }();
    EXPECT_EQ(Pdf.count("/Dest["), 1) << "the internal link reaches its anchor:\n" << Pdf.constData();
    EXPECT_EQ(Pdf.count("/S/URI"), 1) << Pdf.constData();
    const TToolRun Dests = RunTool("pdfinfo", {"-dests", Path});
    EXPECT_TRUE(Dests.Output.contains("\"#chapter\"")) << Dests.Output.constData();
    const TToolRun Urls = RunTool("pdfinfo", {"-url", Path});
    EXPECT_TRUE(Urls.Output.contains("https://example.org/%D1%81%D1%82%D0%B0%D1%82%D1%8C%D1%8F"))
        << Urls.Output.constData();
}

quint32 TestTick = 0;
quint32 TestTickSource()
{
    return TestTick;
}

// Once the time limit has passed, the page in hand is still drawn but not
// counted, and the answer stops the export.
TEST(HtmlPdfExporter, TimeLimitStopsAfterThePageInHand)
{
    TExportFixture F;
    F.Exporter.SetTimeLimit(1000, 50, &TestTickSource);
    THtMetaList List(true);
    TestTick = 1010;
    EXPECT_TRUE(F.Exporter.RenderPage(List, 794, 1123));
    EXPECT_EQ(F.Exporter.Page(), 0);
    TestTick = 1100;
    EXPECT_FALSE(F.Exporter.RenderPage(List, 794, 1123));
    EXPECT_EQ(F.Exporter.Page(), 0) << "the late page is not counted";
    EXPECT_EQ(F.Exporter.PdfDocument()->RawPages().size(), 2u) << "but it is drawn";
}

// A restore without a saved state ends the export with a clear exception
// after the page's own closing restore.
TEST(HtmlPdfExporter, RestoreWithoutSaveAbortsTheExport)
{
    TExportFixture F;
    THtMetaList List(true);
    List.Add(std::make_unique<THtMetaStateRec>(true));
    List.Add(std::make_unique<THtMetaStateRec>(false));
    List.Add(std::make_unique<THtMetaStateRec>(false));
    try {
        F.Render(List);
        FAIL() << "the unmatched restore must raise";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("restore"))) << E.what();
    }
    EXPECT_EQ(F.Exporter.PageIndex(), 1);
    EXPECT_TRUE(F.Ops().endsWith("Q\n")) << F.Ops().constData();
    EXPECT_EQ(F.Ops().count("q\n"), F.Ops().count("Q\n")) << F.Ops().constData();
}

// Saves a page leaves open are closed with the page.
TEST(HtmlPdfExporter, OpenSavesAreClosedWithThePage)
{
    TExportFixture F;
    THtMetaList List(true);
    for (int i = 0; i < 3; ++i)
        List.Add(std::make_unique<THtMetaStateRec>(true));
    List.Add(std::make_unique<THtMetaStateRec>(false));
    const QByteArray Ops = F.Render(List);
    EXPECT_EQ(Ops.count("q\n"), 4) << Ops.constData();
    EXPECT_EQ(Ops.count("Q\n"), 4) << Ops.constData();
}

}  // namespace
