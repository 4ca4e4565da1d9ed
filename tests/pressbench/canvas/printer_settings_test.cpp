// Papers, bins and device-mode edits of the current printer, on the fake
// printers.
#include "gp_print_support.h"

#include "platform/printing/printer.h"
#include "pressbench/canvas/gdiplus/printer_gp.h"

namespace {

// Exercises the static printer calls that list papers and bins and edit the device mode of the
// current printer. Each test first installs a fake printer from a set of capabilities, or none at
// all, because the calls take no printer argument. Queries return their results through lists and
// reference parameters, while edits write into the device mode that Printer() holds.
class PrinterSettings : public TGPPrinterTest
{};

}  // namespace

TEST_F(PrinterSettings, PapersComeInDriverOrderInMillimetres)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    InstallPrinter(&Caps);
    const THtPapers Papers = THtPrinter::ListPapers();
    ASSERT_EQ(Papers.size(), Caps.Papers.size());
    for (size_t i = 0; i < Papers.size(); ++i) {
        EXPECT_EQ(Papers[i].ID, Caps.Papers[i].Id);
        EXPECT_EQ(Papers[i].Name, Caps.Papers[i].Name);
    }
    EXPECT_FLOAT_EQ(Papers[3].SizeMM.X, 209.9f);
    EXPECT_FLOAT_EQ(Papers[3].SizeMM.Y, 297.0f);
}

TEST_F(PrinterSettings, PaperSizesMatchWithinTheToleranceWithoutTurning)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    InstallPrinter(&Caps);
    quint16 Id = 0;
    float W = 0;
    float H = 0;
    // The width differs by 0.1, which is within the tolerance of 1. The size handed back is the
    // driver's 209.9, not the 210 asked for.
    ASSERT_TRUE(THtPrinter::HasPaperSize(210, 297, Id, W, H, 1));
    EXPECT_EQ(Id, DMPAPER_A4);
    EXPECT_FLOAT_EQ(W, 209.9f);
    EXPECT_FLOAT_EQ(H, 297.0f);
    // This marker value shows that a failed search leaves the caller's Id alone.
    Id = 77;
    // The same sheet turned by 90 degrees does not count as a match.
    EXPECT_FALSE(THtPrinter::HasPaperSize(297, 210, Id, W, H, 1));
    // A tolerance of 0.05 is smaller than the difference of 0.1 in width.
    EXPECT_FALSE(THtPrinter::HasPaperSize(210, 297, Id, W, H, 0.05f));
    EXPECT_EQ(Id, 77);
    EXPECT_FALSE(THtPrinter::SupportsCustomPaperSize());
}

TEST_F(PrinterSettings, BinsReplaceTheListOnlyWhenThereAreSome)
{
    const TPrinterDeviceCaps Office = OfficeA4Caps();
    InstallPrinter(&Office);
    THtBins Bins{{QStringLiteral("Old"), 1}};
    THtPrinter::ListBins(Bins);
    ASSERT_EQ(Bins.size(), 4u);
    EXPECT_EQ(Bins[1].Name, QStringLiteral("Tray 1"));
    EXPECT_EQ(Bins[1].ID, 257);

    TPrinterDeviceCaps NoBins = Office;
    NoBins.Bins.clear();
    InstallPrinter(&NoBins);
    THtPrinter::ListBins(Bins);
    // A printer without bins leaves the four entries of the previous printer in the list, so
    // callers cannot take the list as proof that bins exist.
    EXPECT_EQ(Bins.size(), 4u);
}

TEST_F(PrinterSettings, EditsChangeTheDeviceModeOfTheNextJob)
{
    TPrinterDeviceCaps Caps = OfficeA4Caps();
    // Custom sizes count as supported once the driver lists a paper with the user-defined id.
    Caps.Papers.push_back(TPrinterPaperInfo{QStringLiteral("Custom"), DMPAPER_USER, QSize(1000, 1000), {}, "custom"});
    InstallPrinter(&Caps);
    ASSERT_TRUE(THtPrinter::SupportsCustomPaperSize());
    // The reference points at the printer's own device mode, so each later edit shows in it
    // directly.
    TDeviceMode& Mode = *Printer().DeviceMode();
    // Clearing the flags first means that the bits found below were set by the calls under test.
    Mode.dmFields = 0;

    THtPrinter::SetCustomPaperSize(100.25f, 150);
    EXPECT_EQ(Mode.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(Mode.dmPaperWidth, 1002);  // 1002.5 rounds to even
    EXPECT_EQ(Mode.dmPaperLength, 1500);
    // Size, length and width must all be flagged, since a driver reads only the device-mode
    // members whose bits are set.
    EXPECT_EQ(Mode.dmFields, DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);

    THtPrinter::SetPaperSize(DMPAPER_A4);
    EXPECT_EQ(Mode.dmPaperSize, DMPAPER_A4);
    THtPrinter::SelectBin(258);
    EXPECT_EQ(Mode.dmDefaultSource, 258);
    EXPECT_TRUE(Mode.dmFields & DM_DEFAULTSOURCE);

    THtPrinter::SetOrientation(1);
    EXPECT_EQ(Mode.dmOrientation, DMORIENT_LANDSCAPE);
    THtPrinter::SetOrientation(0);
    EXPECT_EQ(Mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_TRUE(Mode.dmFields & DM_ORIENTATION);
}

TEST_F(PrinterSettings, WithoutAPrinterNothingHappens)
{
    InstallPrinter(nullptr);
    EXPECT_TRUE(THtPrinter::ListPapers().empty());
    THtBins Bins{{QStringLiteral("Kept"), 3}};
    THtPrinter::ListBins(Bins);
    // The entry survives for the same reason as above: nothing was listed, so nothing is replaced.
    EXPECT_EQ(Bins.size(), 1u);
    quint16 Id = 5;
    float W = 1;
    float H = 2;
    EXPECT_FALSE(THtPrinter::HasPaperSize(210, 297, Id, W, H, 1));
    EXPECT_FALSE(THtPrinter::SupportsCustomPaperSize());
    // With no device mode to write to, these edits must return quietly.
    THtPrinter::SetCustomPaperSize(100, 100);
    THtPrinter::SetOrientation(1);
    THtPrinter::Reset();
    EXPECT_EQ(Printer().DeviceMode(), nullptr);
}
