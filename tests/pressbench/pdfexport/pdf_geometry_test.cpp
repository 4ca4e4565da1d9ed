/*
 * Checks the geometry helpers of the PDF export on small cases that can be worked out by hand:
 * ellipse arcs as drawing steps, chained transforms, face indexes in font collections and printer
 * resolution. The arc and transform tests are pure arithmetic. The resolution tests depend on a
 * printer backend, one on a fake that it installs and takes out again, the other on a CUPS
 * scheduler.
 */
#include "pressbench/pdfexport/pdf_geometry.h"

#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/printer_backend.h"
#include "platform/printing/printer_resolution.h"

#include "common/cups_required.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

int Count(const teaDrawArray& Steps, tcaRes Res)
{
    return int(std::count_if(Steps.begin(), Steps.end(), [Res](const teaDrawtype& S) { return S.res == Res; }));
}

}  // namespace

TEST(PdfExportGeometry, FullCircleSixteenCurves)
{
    teaDrawArray Steps;
    // A size of 101 gives a radius of (101 - 1) / 2 = 50. Equal start and end points mean the full
    // circle, not an empty arc.
    ASSERT_TRUE(EllipseArcSteps(50, 50, 101, 101, 100, 50, 100, 50, false, 0, Steps));
    EXPECT_EQ(Count(Steps, caCurve), 16);
    EXPECT_EQ(Steps.front().res, caMoveto);
    EXPECT_NEAR(Steps.front().pts[0].x(), 100, 1e-4);
    EXPECT_NEAR(Steps.back().pts[2].x(), 100, 1e-3);
    EXPECT_NEAR(Steps.back().pts[2].y(), 50, 1e-3);
    // Every curve end lies on the circle.
    for (const teaDrawtype& S : Steps) {
        if (S.res != caCurve)
            continue;
        // In a curve step pts[2] is the end point and the two before it are control points; moves
        // and lines use pts[0].
        EXPECT_NEAR(std::hypot(S.pts[2].x() - 50, S.pts[2].y() - 50), 50, 1e-3);
    }
}

TEST(PdfExportGeometry, QuarterArcAndKinds)
{
    teaDrawArray Steps;
    ASSERT_TRUE(EllipseArcSteps(50, 50, 101, 101, 100, 50, 50, 0, false, 0, Steps));
    // A quarter takes 4 curves as the circle takes 16, one for each 22.5 degrees. With the flag
    // false the arc runs from the second point, (50, 0), to the first, (100, 50).
    EXPECT_EQ(Count(Steps, caCurve), 4);
    EXPECT_NEAR(Steps.front().pts[0].x(), 50, 1e-4);
    EXPECT_NEAR(Steps.front().pts[0].y(), 0, 1e-4);
    EXPECT_NEAR(Steps.back().pts[2].x(), 100, 1e-3);

    // Kind 3 is a pie: from the centre by a line to the arc, and back by a line. Steps is reused,
    // so a call must replace what the last one left.
    ASSERT_TRUE(EllipseArcSteps(50, 50, 101, 101, 100, 50, 50, 0, false, 3, Steps));
    EXPECT_EQ(Steps.front().res, caMoveto);
    EXPECT_EQ(Steps.front().pts[0], QPointF(50, 50));
    EXPECT_EQ(Steps[1].res, caLine);
    EXPECT_EQ(Steps.back().res, caLine);
    EXPECT_EQ(Steps.back().pts[0], QPointF(50, 50));

    // With the flag true the arc runs from the first point to the second. Kind 1 joins by a line
    // and ends by setting the position.
    ASSERT_TRUE(EllipseArcSteps(50, 50, 101, 101, 100, 50, 50, 0, true, 1, Steps));
    EXPECT_EQ(Steps.front().res, caLine);
    EXPECT_EQ(Steps.front().pts[0], QPointF(100, 50));
    EXPECT_EQ(Steps.back().res, caPosition);
    EXPECT_EQ(Steps.back().pts[0], QPointF(50, 0));

    // Kind 4 closes the arc with a straight line to its own start.
    ASSERT_TRUE(EllipseArcSteps(50, 50, 101, 101, 100, 50, 50, 0, true, 4, Steps));
    EXPECT_EQ(Steps.back().res, caLine);
    EXPECT_EQ(Steps.back().pts[0], Steps.front().pts[0]);
    // A size of 1 leaves a radius of 0, so there is nothing to draw.
    EXPECT_FALSE(EllipseArcSteps(0, 0, 1, 1, 1, 0, 0, 1, true, 0, Steps));
}

TEST(PdfExportGeometry, Transforms)
{
    const TXForm Scale{2, 0, 0, 3, 10, 20};
    const TXForm Move{1, 0, 0, 1, 5, 6};
    TXForm R;
    // The first transform is applied first: 10 * 1 + 5 = 15 and 20 * 1 + 6 = 26. The other way
    // round the scale also acts on the move: 5 * 2 + 10 = 20 and 6 * 3 + 20 = 38.
    ChainXForms(Scale, Move, R);
    EXPECT_FLOAT_EQ(R.eM11, 2);
    EXPECT_FLOAT_EQ(R.eDx, 15);
    EXPECT_FLOAT_EQ(R.eDy, 26);
    ChainXForms(Move, Scale, R);
    EXPECT_FLOAT_EQ(R.eDx, 20);
    EXPECT_FLOAT_EQ(R.eDy, 38);
    float Sx, Sy, Oy, Ox;
    // The offsets come back with y before x.
    XFormScaleOffset(&Scale, Sx, Sy, Oy, Ox);
    EXPECT_EQ(QList<float>({Sx, Sy, Oy, Ox}), QList<float>({2, 3, 20, 10}));
    XFormScaleOffset(nullptr, Sx, Sy, Oy, Ox);
    EXPECT_EQ(QList<float>({Sx, Sy, Oy, Ox}), QList<float>({1, 1, 0, 0}));
    ResetXForm(R);
    EXPECT_EQ(R.eM12, 0);
    EXPECT_EQ(R.eM22, 1);
}

TEST(PdfExportGeometry, CollectionFaceIndex)
{
    // No call expects 99, so a result that was not written would show.
    quint16 Index = 99;
    EXPECT_TRUE(CollectionFaceIndex("MS PGothic", Index, 3));
    EXPECT_EQ(Index, 1);
    EXPECT_TRUE(CollectionFaceIndex(QString::fromUtf8("新細明體"), Index, 3));
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(CollectionFaceIndex("Arial", Index, 3));
    EXPECT_FALSE(CollectionFaceIndex("cambria math", Index, 1));
    EXPECT_TRUE(CollectionFaceIndex("Cambria Math", Index, 2));
}

TEST(PdfExportGeometry, DefaultPrinterDpi)
{
    QTemporaryDir Dir;
    auto Fake = std::make_unique<TFakePrinterBackend>(Dir.filePath("sink.pdf"), 600);
    // Taken before the move below, to add a printer once the backend is installed.
    TFakePrinterBackend* Backend = Fake.get();
    auto Old = SetPrinterBackend(std::move(Fake));
    EXPECT_EQ(DefaultPrinterDpi(), QPoint(300, 300)) << "no printer";
    Backend->AddPrinter("Office", TFakePrinterBackend::OfficeCaps());
    EXPECT_EQ(DefaultPrinterDpi(), QPoint(600, 600));
    // Puts the former backend back for later tests. The checks above are EXPECT, so a failure
    // still reaches this line.
    SetPrinterBackend(std::move(Old));
}

// Only where the scheduler holds the test queue that scripts/start-cups.sh sets up.
TEST(PdfExportGeometry, CupsQueueResolution)
{
    QPoint Dpi;
    // Unknown and empty names must fail with or without a scheduler, so they come before the skip.
    EXPECT_FALSE(CupsPrinterResolution("no-such-queue-here", Dpi));
    EXPECT_FALSE(CupsPrinterResolution(QString(), Dpi));
    if (!CupsPrinterResolution("pressbench-test", Dpi))
        SKIP_OR_FAIL_WITHOUT_CUPS("no CUPS scheduler with the queue pressbench-test");
    EXPECT_EQ(Dpi, QPoint(300, 300));
}
