/*
 * Builds small enhanced metafiles record by record, plays them onto PDF pages and checks the
 * operators that come out. The usual test fills a TEmfBuilder, passes its bytes to Played, which
 * parses and renders them onto a TTextPage, and then counts or searches operators in the returned
 * content stream. The record words follow the EMF layout: polyline, gradient and blit records
 * begin with four bounds words, 16-bit points carry x in the low half and y in the high half, and
 * an object is created in a slot before it is selected. Three tests draw through the DC of a
 * TPdfDocumentGDI instead and read the saved result back, partly with pdftotext and qpdf.
 */
#include "pressbench/pdfexport/pdf_document_gdi.h"
#include "pressbench/pdfexport/pdf_emf_player.h"
#include "pressbench/pdfexport/pdf_form.h"

#include "platform/metafile/mf_writer.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/gdi/gdi_text.h"

#include "pdf_emf_builder.h"
#include "pdf_text_page.h"

#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Record types as the file format numbers them.
enum : quint32
{
    EmrPolyPolyline16 = 90,
    EmrPolyline16 = 87,
    EmrSetMetaRgn = 28,
    EmrIntersectClipRect = 30,
    EmrExtSelectClipRgn = 75,
    EmrSaveDC = 33,
    EmrRestoreDC = 34,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrBitBlt = 76,
    EmrExtCreatePen = 95,
    EmrComment = 70,
    EmrGradientFill = 118,
    EmrSetWorldTransform = 35,
    EmrArc = 45,
    EmrSetTextAlign = 22
};

// Geometric pen, dash style and flat end cap in one style word, as GDI's ExtCreatePen takes them.
constexpr qint32 PsGeometricDashFlat = 0x00010000 | 1 | 0x200;

// What playing Emf onto a fresh page wrote into its content stream.
QByteArray Played(TTextPage& P, const QByteArray& Emf, const TPdfMetafileOptions& Options = {})
{
    RenderMetaFile(P.C(), TMetafile::FromBytes(Emf), Options);
    return P.Ops();
}

// The text-state values of Operator in Ops.
std::vector<double> OperandsOf(const QByteArray& Ops, const char* Operator)
{
    // The expression captures the one number directly before the operator and its line end, so
    // "105 Tz" yields 105. For an operator with several operands it would give just the last.
    // Operator goes into the pattern unescaped, so it must not hold characters special to regular
    // expressions.
    std::vector<double> Values;
    const QRegularExpression Re(QStringLiteral("([-0-9.]+) %1\\n").arg(QLatin1String(Operator)));
    for (auto It = Re.globalMatch(QString::fromLatin1(Ops)); It.hasNext();)
        Values.push_back(It.next().captured(1).toDouble());
    return Values;
}

// A Dx array of Count entries summing to Total.
std::vector<qint32> Spread(qint32 Total, int Count)
{
    // Integer division loses a remainder, which the last entry takes up so that the sum stays
    // exact: 758 over 10 gives nine entries of 75 and a last one of 83. Count must be at least 1,
    // for the division and for back().
    std::vector<qint32> Dx(size_t(Count), Total / Count);
    Dx.back() += Total - Total / Count * Count;
    return Dx;
}

}  // namespace

TEST(PdfExportEmf, DashedPenWithFlatCaps)
{
    TTextPage P;
    TEmfBuilder B;
    // The pen goes into slot 1 with width 2 and a solid brush colour. Colours are stored with red
    // in the low byte, so 0x0000FF must come out as "1 0 0 RG". The polyline has two points, (10,
    // 20) and (90, 80).
    B.Add(EmrExtCreatePen, {1, 0, 0, 0, 0, PsGeometricDashFlat, 2, 0, 0x0000FF, 0, 0})
        .Add(EmrSelectObject, {1})
        .Add(EmrPolyline16, {0, 0, 100, 100, 2, 10 | (20 << 16), 90 | (80 << 16)});
    const QByteArray Ops = Played(P, B.Bytes());
    EXPECT_TRUE(Ops.contains("[4 4 ] 0 d\n")) << Ops.constData();
    EXPECT_TRUE(Ops.contains("0 J\n")) << Ops.constData();
    EXPECT_TRUE(Ops.contains("1 0 0 RG\n")) << Ops.constData();
    // One path start and one stroke: the dashes come from the dash pattern, not from separate
    // short lines.
    EXPECT_EQ(CountOf(Ops, " m\n"), 1);
    EXPECT_EQ(CountOf(Ops, "S\n"), 1);
    SaveAndCheck(P.Doc, P.Dir, "dash.pdf");
}

TEST(PdfExportEmf, PolyPolylineDrawsTwoOpenLines)
{
    TTextPage P;
    TEmfBuilder B;
    // After the bounds come the number of lines (2), the total of points (5) and the points per
    // line (2 and 3). The points follow in one run, so the second line starts at the third point,
    // (20, 0).
    B.Add(EmrPolyPolyline16, {0, 0, 100, 100, 2, 5, 2, 3, 0 | (0 << 16), 10 | (10 << 16), 20 | (0 << 16),
                              30 | (10 << 16), 40 | (0 << 16)});
    const QByteArray Ops = Played(P, B.Bytes());
    EXPECT_EQ(CountOf(Ops, " m\n"), 2) << Ops.constData();
    // A line of n points needs n - 1 segments: 1 for the first and 2 for the second. The missing
    // "h" shows that neither line is closed back to its start.
    EXPECT_EQ(CountOf(Ops, " l\n"), 3) << Ops.constData();
    EXPECT_EQ(CountOf(Ops, "S\n"), 2) << Ops.constData();
    EXPECT_FALSE(Ops.contains("h\n")) << Ops.constData();
}

TEST(PdfExportEmf, ArcsOverTheWholeCoordinateRange)
{
    // A box from the least to the greatest coordinate: its width is taken
    // without overflow and the arc is still stroked.
    TTextPage P;
    TEmfBuilder B;
    // The box is left, top, right, bottom, followed by the start and end points of the arc. Its
    // width is 4294967295, which no signed 32-bit integer can hold.
    B.Add(EmrArc, {std::numeric_limits<qint32>::min(), 0, std::numeric_limits<qint32>::max(), 100, 0, 0, 100, 0});
    const QByteArray Ops = Played(P, B.Bytes());
    EXPECT_EQ(CountOf(Ops, "S\n"), 1) << Ops.constData();
}

TEST(PdfExportEmf, TriangleGradientIsFlat)
{
    TTextPage P;
    TEmfBuilder B;
    // Three vertices (x, y, red/green, blue/alpha), one triangle.
    B.Add(EmrGradientFill,
          {0, 0, 100, 100, 3, 1, 2, 10, 10, 0xFF00, 0, 90, 10, 0xFF00 << 16, 0, 50, 90, 0, 0xFF00, 0, 1, 2});
    // In the record above, the words after the bounds are 3 vertices, 1 triangle and mode 2, the
    // triangle mode. Colour channels have 16 bits, two to a word with the first in the low half,
    // so the vertices are red, green and blue in turn. The last three words index them.
    const QByteArray Ops = Played(P, B.Bytes());
    // The whole triangle takes the colour of its first vertex, red, with one fill colour and one
    // fill. A shading would show up as the "sh" operator.
    EXPECT_TRUE(Ops.contains("1 0 0 rg\n")) << Ops.constData();
    EXPECT_EQ(CountOf(Ops, " rg\n"), 1) << Ops.constData();
    EXPECT_EQ(CountOf(Ops, "f\n"), 1) << Ops.constData();
    EXPECT_FALSE(Ops.contains(" sh")) << Ops.constData();
}

TEST(PdfExportEmf, SavedStatesAreBounded)
{
    // The limit lies between 31 and 32 open saves: 32 are refused with an exception, 31 play.
    TEmfBuilder Deep;
    for (int I = 0; I < 32; ++I)
        Deep.Add(EmrSaveDC, {});
    TTextPage P;
    EXPECT_THROW(Played(P, Deep.Bytes()), EPdfMetafileError);

    // This plays onto the page on which the refused file stopped. Saves left over from that file
    // would count towards the limit and make these 31 fail, so the player has to start from a
    // fresh state.
    TEmfBuilder Fine;
    for (int I = 0; I < 31; ++I)
        Fine.Add(EmrSaveDC, {});
    // The argument -1 restores the most recently saved state, so 31 of them unwind the saves
    // exactly.
    for (int I = 0; I < 31; ++I)
        Fine.Add(EmrRestoreDC, {-1});
    EXPECT_NO_THROW(Played(P, Fine.Bytes()));

    // A restore with nothing saved has no state to return to and is an error, not a record to
    // skip.
    TEmfBuilder Unbalanced;
    Unbalanced.Add(EmrRestoreDC, {-1});
    EXPECT_THROW(Played(P, Unbalanced.Bytes()), EPdfMetafileError);
    // The page is still usable and saves.
    SaveAndCheck(P.Doc, P.Dir, "states.pdf");
}

TEST(PdfExportEmf, HugeHandleCountIsCappedByTheRecords)
{
    TTextPage P;
    TEmfBuilder B;
    // A pen in slot 2 fits a file of five records; one in slot 1000 does not.
    B.Add(EmrCreatePen, {2, 0, 3, 0, 0x00FF00})
        .Add(EmrCreatePen, {1000, 0, 3, 0, 0xFF0000})
        .Add(EmrSelectObject, {1000})
        .Add(EmrSelectObject, {2})
        .Add(EmrPolyline16, {0, 0, 100, 100, 2, 10 | (20 << 16), 90 | (80 << 16)});
    // Declared outside the assertion because the macro runs its statement in a block of its own,
    // and the result is needed afterwards.
    QByteArray Ops;
    // The header claims 2147483648 handles. Allocating a table of that size would fail or exhaust
    // memory, so the number of records has to bound it, since a record creates at most one object.
    ASSERT_NO_THROW(Ops = Played(P, B.Bytes(0x80000000u)));
    // The green pen of slot 2 draws the line. The blue pen of slot 1000 has no place in the table,
    // and neither creating nor selecting it may stop the playback.
    EXPECT_TRUE(Ops.contains("0 1 0 RG\n")) << Ops.constData();
    EXPECT_FALSE(Ops.contains("0 0 1 RG\n")) << Ops.constData();
}

TEST(PdfExportEmf, ClipAfterSetMetaRgnLeavesTextUnclipped)
{
    TPdfMetafileOptions Options;
    // Text clipping is forced on, so a missing clip in the first half comes from the state of the
    // regions and not from this option.
    Options.TextClipping = tcAlwaysClip;
    TEmfBuilder B;
    B.Font(1, -20, "Arial").Add(EmrSelectObject, {1});
    // The text at (100, 100) lies outside the 10 to 20 clip box. If the intersection were applied
    // to it, a clip operator would appear and the text would be hidden.
    B.Add(EmrSetMetaRgn, {}).Add(EmrIntersectClipRect, {10, 10, 20, 20}).Text(100, 100, "Free");
    TTextPage P;
    const QByteArray Free = Played(P, B.Bytes(), Options);
    EXPECT_FALSE(Free.contains("W\n")) << Free.constData();
    // Either show operator will do: Tj writes a plain string, TJ one with adjustments between
    // glyphs.
    EXPECT_TRUE(Free.contains("Tj") || Free.contains("TJ")) << Free.constData();

    // Selecting a region does clip.
    B.Add(EmrExtSelectClipRgn, {0, 5}).Text(100, 200, "Kept");
    // The builder keeps its earlier records, so this plays both texts, and a new page keeps the
    // first playback out of the count. The earlier records gave no clip above, so the single "W"
    // comes from the records added since.
    TTextPage Q;
    const QByteArray Clipped = Played(Q, B.Bytes(), Options);
    EXPECT_EQ(CountOf(Clipped, "W\n"), 1) << Clipped.constData();
}

TEST(PdfExportEmf, DxLetterSpacingWritesEachCharacter)
{
    // 10-unit text whose advances add 3 units to each character.
    TEmfBuilder B;
    // The four advances are one per character, in metafile units. At a height of 10 the 4 % bound
    // is 0.4 units, so an extra 3 per character is far above it and splits the text.
    B.Font(1, -10, "Arial").Add(EmrSelectObject, {1}).Text(50, 50, "abcd", {9, 9, 9, 9});
    TTextPage Shaped;
    Shaped.Doc.SetUseUniscribe(true);
    const QByteArray Ops = Played(Shaped, B.Bytes());
    // One text object for each of the four letters.
    EXPECT_EQ(CountOf(Ops, "BT\n"), 4) << Ops.constData();
    // Each at its Dx position: 9 units of 0.75 points apart.
    std::vector<double> X;
    const QRegularExpression Td(QStringLiteral("([-0-9.]+) [-0-9.]+ Td\\n"));
    for (auto It = Td.globalMatch(QString::fromLatin1(Ops)); It.hasNext();)
        X.push_back(It.next().captured(1).toDouble());
    ASSERT_EQ(X.size(), 4u);
    for (size_t I = 1; I < X.size(); ++I)
        EXPECT_NEAR(X[I] - X[I - 1], 6.75, 0.01);
    // The extra width must not be reached by stretching the glyphs instead.
    EXPECT_EQ(OperandsOf(Ops, "Tz").size(), 0u) << Ops.constData();
    // pdftotext may put spaces between letters that stand this far apart, so they are removed
    // before comparing.
    EXPECT_EQ(Shaped.ExtractedText("spaced.pdf").remove(' '), "abcd");

    // A spacing below 4 % of the height stays one text object.
    TEmfBuilder Tight;
    // At a height of 100 the bound is 4 units. Arial's own advances here are about 56, 56, 50 and
    // 56, so these add only one or two units per letter.
    Tight.Font(1, -100, "Arial").Add(EmrSelectObject, {1}).Text(50, 50, "abcd", {57, 57, 52, 57});
    TTextPage Near;
    Near.Doc.SetUseUniscribe(true);
    EXPECT_EQ(CountOf(Played(Near, Tight.Bytes()), "BT\n"), 1);
}

TEST(PdfExportEmf, GlyphAdvancesOfAnySizeStayInRange)
{
    // Glyph indexes whose advances add up far beyond int: each placed
    // advance, and the current position the text moves on, is kept within
    // int instead of overflowing.
    constexpr quint32 GlyphIndexes = 0x10;
    // With this alignment the text starts at the current position and moves it on by its advances,
    // so the sum of the advances is stored as well as used for placing.
    constexpr qint32 UpdateCurrentPosition = 1;
    // Three of these add up to 6442450941, three times what an int can hold.
    const qint32 Most = std::numeric_limits<qint32>::max();
    TEmfBuilder B;
    B.Font(1, -10, "Arial").Add(EmrSelectObject, {1}).Add(EmrSetTextAlign, {UpdateCurrentPosition});
    // With the glyph index option the three characters are taken as glyph numbers, not as text to
    // be mapped through the font.
    B.Text(50, 50, "$$$", {Most, Most, Most}, GlyphIndexes);
    TTextPage P;
    EXPECT_EQ(CountOf(Played(P, B.Bytes()), "BT\n"), 1);
}

TEST(PdfExportEmf, HorizontalScalingOutsideTheKerningBounds)
{
    const QString Text = "HHHHHHHHHH";
    LOGFONTW Font;
    Font.lfHeight = -100;
    Font.lfFaceName = "Arial";
    // The natural width in metafile units, as the player measures it.
    TTextPage Measure;
    // Points per metafile unit: 0.75 at 96 pixels per inch. The font size is multiplied by it and
    // the measured width divided by it, which brings the width back into the units of the Dx
    // array.
    const float Scale = 72.0f / float(Measure.Doc.ScreenLogPixels());
    ASSERT_TRUE(Measure.C().SetFont(Measure.Doc.DC(), Font, 100 * Scale));
    const float W = std::round(Measure.C().UnicodeTextWidth(reinterpret_cast<const char16_t*>(Text.utf16())) / Scale);
    // Guards the ratios below: with a zero or tiny width the rounding to whole units would swamp a
    // difference of 1 or 5 %.
    ASSERT_GT(W, 100);

    // Ratio is the wanted width relative to the natural one, and Scaled tells whether that is
    // enough for horizontal scaling.
    struct TCase
    {
        double Ratio;
        bool Scaled;
    };
    for (const TCase& C : {TCase{1.01, false}, TCase{1.05, true}, TCase{0.95, true}}) {
        TEmfBuilder B;
        B.Font(1, -100, "Arial").Add(EmrSelectObject, {1});
        // For a natural width of 722, the ratio 1.05 asks for 758 units in total. That is 104.99 %
        // of the natural width, so rounding to whole units stays well inside the tolerance of 0.3.
        B.Text(10, 200, Text, Spread(qint32(std::lround(W * C.Ratio)), int(Text.size())));
        TTextPage P;
        const QByteArray Ops = Played(P, B.Bytes());
        const std::vector<double> Tz = OperandsOf(Ops, "Tz");
        // A deviation of 1 % is left alone, so no scaling operator may appear.
        if (!C.Scaled) {
            EXPECT_TRUE(Tz.empty()) << C.Ratio << Ops.constData();
            continue;
        }
        // Horizontal scaling outlasts the text object in PDF. It therefore has to be written
        // twice, once with the wanted value and once to put 100 back, or later text would be
        // stretched too.
        ASSERT_EQ(Tz.size(), 2u) << C.Ratio << Ops.constData();
        EXPECT_NEAR(Tz[0], C.Ratio * 100, 0.3) << Ops.constData();
        EXPECT_EQ(Tz[1], 100);  // reset after the text
    }
}

TEST(PdfExportEmf, RotatedWorldTurnsTheText)
{
    // A quarter turn: the baseline runs down the metafile and down the page.
    auto Bits = [](float F) {
        // Records are built from 32-bit integers, so the float's bit pattern is copied unchanged.
        // A cast would convert the value instead.
        qint32 I;
        std::memcpy(&I, &F, 4);
        return I;
    };
    TEmfBuilder B;
    B.Font(1, -20, "Arial").Add(EmrSelectObject, {1});
    // The six words are the matrix row by row and then the offset. A point (x, y) goes to (300 -
    // y, 100 + x), so (10, 0) on the baseline lands at (300, 110), further down as metafile y
    // grows downwards.
    B.Add(EmrSetWorldTransform, {Bits(0), Bits(1), Bits(-1), Bits(0), Bits(300), Bits(100)}).Text(0, 0, "Turned");
    TTextPage P;
    const QByteArray Ops = Played(P, B.Bytes());
    // PDF's y axis points up, so the downward baseline becomes the direction (0, -1) in the text
    // matrix. Td can only move text, so the turn needs Tm.
    EXPECT_TRUE(
        QString::fromLatin1(Ops).contains(QRegularExpression(QStringLiteral("\\n0 -1 1 0 [-0-9.]+ [-0-9.]+ Tm\\n"))))
        << Ops.constData();
    EXPECT_FALSE(Ops.contains(" Td\n")) << Ops.constData();
    EXPECT_EQ(P.ExtractedText("turned.pdf"), "Turned");
}

TEST(PdfExportEmf, LinkCommentsMakeAnnotations)
{
    // The comment data is one kind byte, four words for the rectangle and then the target as plain
    // bytes, 23 bytes in all. The record puts that length in front.
    QByteArray Data(1, char(pgcLink));
    Data += TEmfBuilder::Words({10, 10, 60, 60}) + QByteArray("target");
    TEmfBuilder B;
    B.Add(EmrComment, TEmfBuilder::Word(qint32(Data.size())) + Data);
    TTextPage P;
    Played(P, B.Bytes());
    EXPECT_TRUE(P.C().Page()->ValueByName("Annots"));
}

TEST(PdfExportEmf, JpegCommentsOnlyFromOwnMetafiles)
{
    QTemporaryDir Dir;
    const QString Jpeg = Dir.filePath("p.jpg");
    QImage Image(4, 4, QImage::Format_RGB32);
    Image.fill(Qt::red);
    ASSERT_TRUE(Image.save(Jpeg, "JPEG"));
    // The same layout as a link comment, but the trailing bytes are the path of a JPEG file, which
    // the player would have to open itself.
    QByteArray Data(1, char(pgcJpegDirect));
    Data += TEmfBuilder::Words({10, 10, 60, 60}) + Jpeg.toUtf8();
    TEmfBuilder B;
    B.Add(EmrComment, TEmfBuilder::Word(qint32(Data.size())) + Data);

    // Default options: the comment is passed over, and neither an image name nor an image object
    // results.
    TTextPage Foreign;
    EXPECT_FALSE(Played(Foreign, B.Bytes()).contains("HtImgJpg")) << "a file named by outside data is not read";
    EXPECT_EQ(Foreign.Doc.XObjectCount(), 0);

    // The same bytes with OwnMetafile set. This flag alone decides whether the path is followed.
    TTextPage Own;
    TPdfMetafileOptions Options;
    Options.OwnMetafile = true;
    EXPECT_TRUE(Played(Own, B.Bytes(), Options).contains("/HtImgJpg"));
    EXPECT_EQ(Own.Doc.XObjectCount(), 1);
    SaveAndCheck(Own.Doc, Own.Dir, "jpeg.pdf");
}

TEST(PdfExportEmf, MetafilePagesReachTheSavedText)
{
    TPdfDocumentGDI Doc;
    QTemporaryDir Dir;
    for (const QString& Line : {QStringLiteral("First page text"), QStringLiteral("Zweite Seite")}) {
        Doc.AddPage();
        // The drawing goes to a DC that belongs to the current page, so it is fetched anew after
        // each AddPage.
        const HDC DC = Doc.VCLCanvas();
        ASSERT_TRUE(DC);
        // This corresponds to A4 at 96 pixels per inch: 595 by 842 points times 96 / 72 gives
        // 793.3 by 1122.7, rounded to whole pixels.
        EXPECT_EQ(Doc.VCLCanvasSize(), QSize(793, 1123));
        LOGFONTW Font;
        Font.lfHeight = -24;
        Font.lfFaceName = "Liberation Sans";
        const HFONT F = CreateFontIndirectW(Font);
        SelectObject(DC, F);
        RECT Box{100, 100, 700, 150};
        ASSERT_GT(DrawTextW(DC, Line, Box, DT_SINGLELINE | DT_NOCLIP), 0);
        Rectangle(DC, 100, 200, 300, 300);
    }
    // No call here turns the drawing into page content. The first page has to be converted by the
    // next AddPage or by saving, the last one by saving.
    const QString Path = SaveAndCheck(Doc, Dir, "pages.pdf");
    const TToolRun Run = RunTool("pdftotext", {"-enc", "UTF-8", Path, "-"});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    const QString Text = QString::fromUtf8(Run.Output);
    EXPECT_TRUE(Text.contains("First page text")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Zweite Seite")) << Text.toStdString();
    EXPECT_LT(Text.indexOf("First"), Text.indexOf("Zweite"));
}

TEST(PdfExportEmf, RecordedShapesKeepTheirColours)
{
    TPdfDocumentGDI Doc;
    // Without compression the content stream stands in the file as plain text, so its operators
    // can be searched in the raw bytes.
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    const HDC DC = Doc.VCLCanvas();
    // Colour values have red in the low byte and blue in the third, so the brush is red and the
    // pen blue. The fill must use "rg" and the outline "RG", not the other way round.
    const HBRUSH Red = CreateSolidBrush(0x0000FF);
    const HPEN Blue = CreatePen(PS_SOLID, 3, 0xFF0000);
    SelectObject(DC, Red);
    SelectObject(DC, Blue);
    ASSERT_TRUE(Rectangle(DC, 100, 100, 300, 200));
    QTemporaryDir Dir;
    const QString Path = SaveAndCheck(Doc, Dir, "shapes.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    EXPECT_TRUE(Bytes.contains("1 0 0 rg\n")) << Bytes.left(2000).constData();
    EXPECT_TRUE(Bytes.contains("0 0 1 RG\n")) << Bytes.left(2000).constData();
    DeleteObject(Red);
    DeleteObject(Blue);
}

TEST(PdfExportEmf, PagesFlushedOneByOne)
{
    TPdfDocumentGDI Doc;
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    // The assertion returns from the lambda alone, not from the test. A failed draw is reported,
    // and the steps after it still run.
    auto Draw = [&](const QString& Line) {
        Doc.AddPage();
        RECT Box{100, 100, 700, 150};
        ASSERT_GT(DrawTextW(Doc.VCLCanvas(), Line, Box, DT_SINGLELINE | DT_NOCLIP), 0);
    };
    Draw("Flushed first");
    // The first page is drawn before the direct save begins. From here each page is flushed before
    // the next is added, and End comes after the last flush to complete the file.
    Doc.SaveToStreamDirectBegin(&Buffer);
    Doc.SaveToStreamDirectPageFlush(true);
    Draw("Flushed second");
    Doc.SaveToStreamDirectPageFlush(true);
    Doc.SaveToStreamDirectEnd();
    QTemporaryDir Dir;
    // The document was written to memory, and the external tools need it as a file on disk.
    QFile File(Dir.filePath("flushed.pdf"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Data);
    File.close();
    const TToolRun Check = RunTool("qpdf", {"--check", File.fileName()});
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
    const TToolRun Run = RunTool("pdftotext", {"-enc", "UTF-8", File.fileName(), "-"});
    const QString Text = QString::fromUtf8(Run.Output);
    EXPECT_TRUE(Text.contains("Flushed first")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Flushed second")) << Text.toStdString();
}

TEST(PdfExportEmf, BitmapRecordsBecomeImages)
{
    QImage Image(8, 4, QImage::Format_RGB32);
    Image.fill(qRgb(0, 128, 255));
    const QByteArray Emf = WriteBitmapEmf(Image);
    TTextPage P;
    const QByteArray Ops = Played(P, Emf);
    // The bitmap is stored once as an object of the document, and the page refers to it with one
    // "Do".
    EXPECT_EQ(P.Doc.XObjectCount(), 1);
    EXPECT_EQ(CountOf(Ops, " Do\n"), 1) << Ops.constData();
    // The same picture again reuses the image.
    Played(P, Emf);
    EXPECT_EQ(P.Doc.XObjectCount(), 1);
    SaveAndCheck(P.Doc, P.Dir, "bitmap.pdf");
}

// Corners and sizes near the ends of the int range (the far edge beyond
// it) play without overflow, each filling one rectangle.
TEST(PdfExportEmf, BitBlockCornersAtTheEndsOfTheRange)
{
    // The raster operation that fills with the selected brush and needs no source, which is why
    // the source fields of the blit are all zero.
    constexpr qint32 PatCopy = 0x00F00021;
    // The first value puts the right edge at 1387134976 + 1159725056 = 2546860032, above the int
    // maximum of 2147483647. The second starts next to the least int, and the last puts the corner
    // at zero with the same huge size.
    for (const qint32 X : {1387134976, -2147483647, 0}) {
        TEmfBuilder B;
        B.Add(EmrCreateBrushIndirect, {1, 0, 0x0000FF, 0}).Add(EmrSelectObject, {1});
        B.Add(EmrBitBlt,
              {0, 0, 10, 10, X, X, 1159725056, 2147483647, PatCopy, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        TTextPage P;
        const QByteArray Ops = Played(P, B.Bytes());
        EXPECT_EQ(CountOf(Ops, " re\n"), 1) << X << "\n" << Ops.constData();
    }
}

TEST(PdfExportEmf, FormXObjectFromAMetafile)
{
    TPdfDocumentGDI Doc;
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    // The metafile's size, which must come back as the form's bounding box, 0 0 200 100.
    TEmfBuilder B(200, 100);
    B.Add(EmrPolyline16, {0, 0, 100, 100, 2, 10 | (20 << 16), 90 | (80 << 16)});
    B.Font(1, -20, "Liberation Sans").Add(EmrSelectObject, {1}).Text(20, 40, "Form text");
    auto* Form = new TPdfForm(&Doc, TMetafile::FromBytes(B.Bytes()));
    // The name given here is the one DrawXObject uses, so the form is registered before it is
    // drawn.
    Doc.RegisterXObject(Form, "Frm1");
    Doc.Canvas()->DrawXObject(50, 50, 1, 1, "Frm1");  // a form is drawn at its own size
    QTemporaryDir Dir;
    const QString Path = SaveAndCheck(Doc, Dir, "form.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    EXPECT_TRUE(Bytes.contains("/Subtype/Form")) << "form dictionary";
    EXPECT_TRUE(Bytes.contains("/BBox[0 0 200 100]"));
    EXPECT_TRUE(Bytes.contains("/Matrix [1 0 0 1 0 0]"));
    // The text stands in the form's own stream and not in the page's, so finding it shows that the
    // form is drawn and that its font is usable from there.
    const TToolRun Run = RunTool("pdftotext", {"-enc", "UTF-8", Path, "-"});
    EXPECT_TRUE(QString::fromUtf8(Run.Output).contains("Form text")) << Run.Output.constData();
}

TEST(PdfExportEmf, DamagedFilesFailCleanly)
{
    TEmfBuilder B;
    B.Add(EmrPolyline16, {0, 0, 100, 100, 2, 10 | (20 << 16), 90 | (80 << 16)});
    const QByteArray Good = B.Bytes();
    // Cut inside the header: no metafile. Cut inside a record: the records
    // before it play.
    EXPECT_THROW(TMetafile::FromBytes(Good.left(50)), EMetafileError);
    TTextPage P;
    // With an end record of 20 bytes, taking off 24 also cuts the last word of the polyline.
    EXPECT_NO_THROW(Played(P, Good.left(Good.size() - 24)));
    // A point count beyond the record's end skips the record.
    TEmfBuilder Lying;
    // The record claims 1000000 points, 4000000 bytes, but holds a single one.
    Lying.Add(EmrPolyline16, {0, 0, 100, 100, 1000000, 10 | (20 << 16)});
    TTextPage Q;
    EXPECT_NO_THROW(Played(Q, Lying.Bytes()));
    EXPECT_FALSE(Q.Ops().contains(" l\n"));
}
