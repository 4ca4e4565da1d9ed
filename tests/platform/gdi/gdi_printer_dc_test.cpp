/*
 * Draws through a printer DC while a print job runs against a fake backend, then checks the
 * recorded job, the device values and the page count of the PDF. The fixture installs the fake for
 * each test and puts the previous backend back afterwards. The DC can be made before the job, but
 * drawing succeeds only between BeginDoc and EndDoc.
 */
#include "gdi_test_support.h"

#include "platform/gdi/gdi_printer_dc.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/printer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class GdiPrinterDC : public TGdiTest
{
protected:
    void SetUp() override
    {
        TGdiTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        auto Fake = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("printed.pdf")), 150);
        Fake->AddPrinter(QStringLiteral("Office"), TFakePrinterBackend::OfficeCaps());
        // The plain pointer is taken before ownership moves away in the next line. It is valid
        // only until TearDown replaces the backend.
        Backend = Fake.get();
        FPrevious = SetPrinterBackend(std::move(Fake));
        // Follows each change of backend, here and in TearDown, so that the printer object does
        // not go on with what it knew of the old one.
        Printer().Forget();
    }
    void TearDown() override
    {
        SetPrinterBackend(std::move(FPrevious));
        Printer().Forget();
        TGdiTest::TearDown();
    }

    // Closes the output first so that pdfinfo reads a finished file. A sink that does not close, a
    // missing or failing tool and unexpected output all answer -1, which no page count can equal.
    int PdfPages()
    {
        if (!Backend->CloseSink())
            return -1;
        QProcess Info;
        Info.start(QStringLiteral("pdfinfo"), {Dir.filePath(QStringLiteral("printed.pdf"))});
        if (!Info.waitForFinished(30000) || Info.exitCode() != 0)
            return -1;
        const auto M = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(Info.readAllStandardOutput()));
        return M.hasMatch() ? M.captured(1).toInt() : -1;
    }

    QTemporaryDir Dir;
    TFakePrinterBackend* Backend = nullptr;
    std::unique_ptr<IPrinterBackend> FPrevious;
};

}  // namespace

TEST_F(GdiPrinterDC, DrawsOnThePagesOfTheRunningJob)
{
    const HDC DC = CreatePrinterDC();
    EXPECT_FALSE(Rectangle(DC, 0, 0, 10, 10));  // no job yet
    Printer().SetTitle(QStringLiteral("Shapes"));
    Printer().BeginDoc();
    // The resolution matches the 150 that SetUp passes to the fake backend.
    EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSX), 150);
    EXPECT_EQ(GetDeviceCaps(DC, TECHNOLOGY), int(DT_RASPRINTER));
    EXPECT_GT(GetDeviceCaps(DC, PHYSICALWIDTH), GetDeviceCaps(DC, HORZRES));
    EXPECT_GE(GetDeviceCaps(DC, SHADEBLENDCAPS), 1);
    EXPECT_TRUE(Rectangle(DC, 10, 10, 200, 100));
    Printer().NewPage();
    // The same DC carries on to the new page; none has to be created per page.
    EXPECT_TRUE(Ellipse(DC, 10, 10, 200, 100));
    Printer().EndDoc();
    EXPECT_TRUE(DeleteDC(DC));
    ASSERT_EQ(Backend->Jobs().size(), 1u);
    EXPECT_EQ(Backend->Jobs()[0].Title, "Shapes");
    // BeginDoc opens the first page and NewPage the second.
    EXPECT_EQ(PdfPages(), 2);
}

TEST_F(GdiPrinterDC, ClipBoxIsThePrintableArea)
{
    const HDC DC = CreatePrinterDC();
    Printer().BeginDoc();
    RECT Box;
    // No clip has been set, so the box is the whole printable area, a single rectangle.
    EXPECT_EQ(GetClipBox(DC, Box), SIMPLEREGION);
    EXPECT_EQ(Box.Right, GetDeviceCaps(DC, HORZRES));
    EXPECT_EQ(Box.Bottom, GetDeviceCaps(DC, VERTRES));
    Printer().Abort();
    DeleteDC(DC);
}
