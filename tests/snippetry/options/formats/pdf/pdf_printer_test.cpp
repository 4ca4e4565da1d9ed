// The printer component without printing: capabilities, settings, the
// placement of a page and the choice of a tray.
#include "pdf_printer_fixture.h"

#include "snippetry/options/formats/pdf/pdf_printer.h"
#include "snippetry/options/formats/pdf/printers_info.h"

namespace {

// Checks the PDF printer component against a fake printer backend, with no job started. Selecting
// a printer by name or index changes the shared printer object and refreshes the component's
// capabilities, while the advanced settings write into the device mode of that printer object.
// Placement is arithmetic on device figures, a page size in points and the component's options, so
// it runs on made-up figures. Choosing a tray compares the page's area with the papers remembered
// per tray and puts the winning bin in the device mode.
TEST_F(PdfPrinterComponent, CapabilitiesOfTheCurrentPrinter)
{
    TgtPDFPrinter Component;
    // The reference stays bound while the printer changes: after the selection further down, the
    // same Caps shows the figures of Mono Draft.
    const TgtPrinterCapabilities& Caps = Component.PrinterCapabilities();
    EXPECT_TRUE(Caps.FColor);
    EXPECT_TRUE(Caps.FDuplex);
    EXPECT_TRUE(Caps.FLandscape);
    ASSERT_EQ(Caps.FPapers.Count(), 5);
    EXPECT_EQ(Caps.FPapers.GetPaper(0).Name, QStringLiteral("Letter"));
    EXPECT_EQ(Caps.FPapers.GetPaper(0).Size, 1);
    EXPECT_EQ(Caps.FPapers.GetPaper(3).Name, QStringLiteral("A4"));
    // Dimensions are in tenths of a millimetre: 2100 x 2970 is 210 x 297 mm.
    EXPECT_EQ(Caps.FPapers.GetPaper(3).Dim, (TPoint{2100, 2970}));
    ASSERT_EQ(Caps.FBinNames.size(), 4u);
    EXPECT_EQ(Caps.FBinNames[1].Name, QStringLiteral("Tray 1"));
    EXPECT_EQ(Caps.FBinNames[1].Id, 257);
    EXPECT_EQ(Caps.FBinNames[3].Id, 4);
    EXPECT_EQ(Component.GetInstalledPrinters(), Printer().Printers());

    ASSERT_TRUE(Component.SelectPrinterByName(QStringLiteral("Mono Draft")));
    EXPECT_EQ(Printer().PrinterName(), QStringLiteral("Mono Draft"));
    EXPECT_FALSE(Caps.FColor);
    EXPECT_FALSE(Caps.FDuplex);
    EXPECT_FALSE(Caps.FLandscape);
    EXPECT_EQ(Caps.FPapers.Count(), 2);
    EXPECT_EQ(Caps.FBinNames.size(), 2u);
}

// The rows share one component and build on each other: a refused index must leave the printer
// chosen before. With three printers the indices run from 0 to 2, so 3 and -2 are refused, while
// -1 is accepted.
TEST_F(PdfPrinterComponent, SelectingPrinters)
{
    TgtPDFPrinter Component;
    struct TCase
    {
        int Index;
        bool Selected;
        QString Current;
    };
    const std::vector<TCase> Cases = {
        {1, true, QStringLiteral("Mono Draft")},    {-2, false, QStringLiteral("Mono Draft")},
        {3, false, QStringLiteral("Mono Draft")},   {2, true, QStringLiteral("Office Laser Annex")},
        {-1, true, QStringLiteral("Office Laser")},  // the default printer
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Index);
        // A refusal is only a false result here; the printer object itself throws on a bad index.
        EXPECT_EQ(Component.SelectPrinterByIndex(Case.Index), Case.Selected);
        EXPECT_EQ(Printer().PrinterName(), Case.Current);
    }
    // Names match exactly, with regard to case.
    EXPECT_FALSE(Component.SelectPrinterByName(QStringLiteral("office laser annex")));
    EXPECT_FALSE(Component.SelectPrinterByName(QStringLiteral("Office")));
    EXPECT_TRUE(Component.SelectPrinterByName(QStringLiteral("Office Laser Annex")));
    EXPECT_EQ(Printer().PrinterIndex(), 2);
}

TEST_F(PdfPrinterComponent, ComponentWithoutPrintersStillWorks)
{
    SetPrinterBackend(std::make_unique<TFakePrinterBackend>(OutputFile(), Dpi));
    TgtPDFPrinter Component;
    EXPECT_EQ(Component.PrinterCapabilities().FPapers.Count(), 0);
    EXPECT_TRUE(Component.PrinterCapabilities().FBinNames.empty());
    // No device mode: the quality is not taken.
    Component.AdvancedPrinterSettings().SetPrintQuality(pqDraft);
    // The setter had nowhere to write and kept nothing, so the getter still answers pqHigh and not
    // the pqDraft just asked for.
    EXPECT_EQ(Component.AdvancedPrinterSettings().PrintQuality(), pqHigh);
    EXPECT_FALSE(Component.SelectPrinterByIndex(0));
}

// Lookups follow different rules: Find and FindIndex compare the whole name without regard to
// case, or the exact id, while FindLike looks for a part of the name with regard to case. Among
// several matches the entry added first wins.
TEST_F(PdfPrinterComponent, PaperListLookups)
{
    TPaperList List;
    EXPECT_EQ(List.FindIndex(QStringLiteral("A4")), -1);
    EXPECT_EQ(List.FindIndex(9), -1);
    List.Add(QStringLiteral("Letter"), 1, {2159, 2794});
    List.Add(QStringLiteral("A4"), 9, {2100, 2970});
    List.Add(QStringLiteral("A4 Small"), 10, {2100, 2970});
    // Add accepts a name that differs from an earlier one only by case. A search for the whole
    // name stops at the earlier entry, so this one is found by its id 300.
    List.Add(QStringLiteral("a4"), 300, {2100, 2970});
    EXPECT_EQ(List.Count(), 4);
    EXPECT_EQ(List.FindIndex(QStringLiteral("a4")), 1);  // the first, without regard to case
    EXPECT_EQ(List.FindIndex(QStringLiteral("Tabloid")), -1);
    EXPECT_EQ(List.FindIndex(300), 3);
    ASSERT_NE(List.Find(QStringLiteral("A4 SMALL")), nullptr);
    EXPECT_EQ(List.Find(QStringLiteral("A4 SMALL"))->Size, 10);
    EXPECT_EQ(List.Find(10)->Name, QStringLiteral("A4 Small"));
    EXPECT_EQ(List.Find(11), nullptr);
    // Contains, with regard to case.
    ASSERT_NE(List.FindLike(QStringLiteral("Small")), nullptr);
    EXPECT_EQ(List.FindLike(QStringLiteral("Small"))->Size, 10);
    EXPECT_EQ(List.FindLike(QStringLiteral("a")), List.Find(10));  // "A4 Small" before "a4"
    EXPECT_EQ(List.FindLike(QStringLiteral("small")), nullptr);
    EXPECT_THROW(List.GetPaper(4), EListError);
    EXPECT_THROW(List.GetPaper(-1), EListError);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
}

// A setter is checked in both places it touches: the device mode, where the value and its bit in
// dmFields must appear, and the settings' own values, read by the getters after the loop.
TEST_F(PdfPrinterComponent, SettingsWriteTheDeviceMode)
{
    TgtPDFPrinter Component;
    TgtAdvancedPrinterSettings& Settings = Component.AdvancedPrinterSettings();
    struct TCase
    {
        const char* Name;
        std::function<void()> Set;
        quint32 Field;
        std::function<int(const TDeviceMode&)> Read;
        int Expected;
    };
    const auto Duplex = [](const TDeviceMode& Mode) { return Mode.dmDuplex; };
    const auto Source = [](const TDeviceMode& Mode) { return Mode.dmDefaultSource; };
    const auto Orientation = [](const TDeviceMode& Mode) { return Mode.dmOrientation; };
    const auto Quality = [](const TDeviceMode& Mode) { return Mode.dmPrintQuality; };
    const auto Colour = [](const TDeviceMode& Mode) { return Mode.dmColor; };
    const std::vector<TCase> Cases = {
        {"duplex vertical", [&] { Settings.SetDuplexPrintingMode(dpmVertical); }, DM_DUPLEX, Duplex, DMDUP_VERTICAL},
        {"duplex horizontal", [&] { Settings.SetDuplexPrintingMode(dpmHorizontal); }, DM_DUPLEX, Duplex,
         DMDUP_HORIZONTAL},
        {"duplex none", [&] { Settings.SetDuplexPrintingMode(dpmNone); }, DM_DUPLEX, Duplex, DMDUP_SIMPLEX},
        {"bin by name", [&] { Settings.SetBinName(QStringLiteral("tray 2")); }, DM_DEFAULTSOURCE, Source, 258},
        {"bin by id", [&] { Settings.SetBinIndex(4); }, DM_DEFAULTSOURCE, Source, 4},
        {"landscape", [&] { Settings.SetOrientation(potLandScape); }, DM_ORIENTATION, Orientation, DMORIENT_LANDSCAPE},
        {"portrait", [&] { Settings.SetOrientation(potPortrait); }, DM_ORIENTATION, Orientation, DMORIENT_PORTRAIT},
        {"high", [&] { Settings.SetPrintQuality(pqHigh); }, DM_PRINTQUALITY, Quality, -4},
        {"medium", [&] { Settings.SetPrintQuality(pqMedium); }, DM_PRINTQUALITY, Quality, -3},
        {"low", [&] { Settings.SetPrintQuality(pqLow); }, DM_PRINTQUALITY, Quality, -2},
        {"draft", [&] { Settings.SetPrintQuality(pqDraft); }, DM_PRINTQUALITY, Quality, -1},
        {"colour", [&] { Settings.SetColor(cmColor); }, DM_COLOR, Colour, DMCOLOR_COLOR},
        {"monochrome", [&] { Settings.SetColor(cmMonochrome); }, DM_COLOR, Colour, DMCOLOR_MONOCHROME},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Starts the row on a reset mode, so a bit in dmFields left by an earlier row cannot make
        // it pass.
        Printer().ResetDeviceMode();
        Case.Set();
        const TDeviceMode& Mode = *Printer().DeviceMode();
        EXPECT_TRUE(Mode.dmFields & Case.Field);
        EXPECT_EQ(Case.Read(Mode), Case.Expected);
    }
    // Resetting the device mode did not touch the settings' own values. SetBinIndex(4) ran after
    // SetBinName and left the name alone, so the name is still the text as passed in, while the
    // index is 4.
    EXPECT_EQ(Settings.BinName(), QStringLiteral("tray 2"));
    EXPECT_EQ(Settings.BinIndex(), 4);
    EXPECT_EQ(Settings.DuplexPrintingMode(), dpmNone);
    EXPECT_EQ(Settings.Orientation(), potPortrait);
    EXPECT_EQ(Settings.PrintQuality(), pqDraft);
    EXPECT_EQ(Settings.Color(), cmMonochrome);
}

// Mono Draft has no duplex, landscape, colour or Tray 1. A refusal must leave nothing half
// written, so after the failed calls the whole device mode is compared with a copy taken at the
// start.
TEST_F(PdfPrinterComponent, SettingsRefuseWhatThePrinterCannotDo)
{
    TgtPDFPrinter Component;
    ASSERT_TRUE(Component.SelectPrinterByName(QStringLiteral("Mono Draft")));
    TgtAdvancedPrinterSettings& Settings = Component.AdvancedPrinterSettings();
    const TDeviceMode Before = *Printer().DeviceMode();
    // Returns the exception's message, or a marker text when nothing is raised, so a missing
    // exception shows as a text mismatch. It catches the base class, hence the EXPECT_THROW checks
    // for the particular classes.
    const auto Message = [](const std::function<void()>& Call) {
        try {
            Call();
        } catch (const Exception& Error) {
            return Error.Message();
        }
        return QStringLiteral("<no error>");
    };
    EXPECT_THROW(Settings.SetDuplexPrintingMode(dpmVertical), EUnsupportedDuplexError);
    // Even dpmNone is refused: the printer's ability is checked, not the mode asked for.
    EXPECT_EQ(Message([&] { Settings.SetDuplexPrintingMode(dpmNone); }),
              QStringLiteral("Printer does not support duplex printing"));
    EXPECT_THROW(Settings.SetBinName(QStringLiteral("Tray 1")), EInvalidBinNameError);
    EXPECT_EQ(Message([&] { Settings.SetBinName(QStringLiteral("Tray 1")); }),
              QStringLiteral("Invalid Bin Name or Bin Name does not exist! "));
    EXPECT_THROW(Settings.SetOrientation(potLandScape), EUnsupportedLandScapeError);
    EXPECT_EQ(Message([&] { Settings.SetOrientation(potLandScape); }),
              QStringLiteral("Printer does not LandScape Printing"));
    EXPECT_THROW(Settings.SetColor(cmColor), EUnsupportedColorError);
    EXPECT_EQ(Message([&] { Settings.SetColor(cmColor); }), QStringLiteral("Printer does not support Color printing "));
    // A bin id the printer lacks changes nothing and raises nothing.
    EXPECT_NO_THROW(Settings.SetBinIndex(257));
    EXPECT_EQ(Settings.BinIndex(), 0);
    EXPECT_EQ(*Printer().DeviceMode(), Before);
    EXPECT_EQ(Settings.Orientation(), potPortrait);
    // cmColor is the answer as long as no SetColor has succeeded, so it does not tell whether the
    // printer can print colour.
    EXPECT_EQ(Settings.Color(), cmColor);

    // What the printer can do goes through.
    Settings.SetColor(cmMonochrome);
    Settings.SetOrientation(potPortrait);
    Settings.SetBinName(QStringLiteral("MANUAL FEED"));
    EXPECT_EQ(Printer().DeviceMode()->dmDefaultSource, 4);
    EXPECT_EQ(Printer().DeviceMode()->dmColor, DMCOLOR_MONOCHROME);
}

// These settings are built by the caller without naming a printer. Once the component owns them, a
// bin name must still be looked up among the current printer's bins, so Tray 1 becomes id 257.
TEST_F(PdfPrinterComponent, ReplacedSettingsAnswerFromThePrinter)
{
    TgtPDFPrinter Component;
    Component.SetAdvancedPrinterSettings(std::make_unique<TgtAdvancedPrinterSettings>());
    Component.AdvancedPrinterSettings().SetBinName(QStringLiteral("Tray 1"));
    EXPECT_EQ(Printer().DeviceMode()->dmDefaultSource, 257);
}

// Points become pixels first: 360 points at 100 dpi are 500. Coordinates count from the printable
// area, so the sheet's corner lies at -40, -50, and centring on the sheet gives X = (900 - 500) /
// 2 - 40 = 160. Once SetAlignMargin is called, even with agDefault, the printable area is the
// frame and X becomes (800 - 500) / 2 = 150.
TEST_F(PdfPrinterComponent, PlacementArithmetic)
{
    // 100 dpi; the printable area is 800 x 1000 pixels and 200 x 250 mm (4
    // pixels a millimetre) on a sheet of 900 x 1100 with borders 40 left,
    // 50 top, 60 right, 50 bottom.
    const TDeviceCaps Device{100, 100, 200, 250, 800, 1000, 900, 1100, 40, 50};
    struct TCase
    {
        const char* Name;
        std::function<void(TgtPDFPrinter&)> Set;
        bool Landscape;
        double PageWidth, PageHeight;  // points
        int W, H, X, Y;
        TRect Target;
    };
    // Scaling takes -1 for actual size, 0 to fit the printable area and a positive value as a
    // factor. Fitting keeps the proportions: 1152 x 2160 points are 1600 x 3000 pixels, brought to
    // 800 x 1500 by the width and then to 533 x 1000 by the height.
    const auto Scaled = [](double Value) { return [Value](TgtPDFPrinter& P) { P.SetScaling(Value); }; };
    const std::vector<TCase> Cases = {
        {"actual size, centred", Scaled(-1), false, 360, 720, 500, 1000, 160, 0, {160, 0, 660, 1000}},
        {"factor", Scaled(0.5), false, 360, 720, 250, 500, 285, 250, {285, 250, 535, 750}},
        {"fit: twice as wide halves both sides", Scaled(0), false, 1152, 360, 800, 250, 10, 375, {10, 375, 810, 625}},
        {"fit: still too tall shrinks further", Scaled(0), false, 1152, 2160, 533, 1000, 143, 0, {143, 0, 676, 1000}},
        {"fit: small page grows to the width", Scaled(0), false, 288, 360, 800, 1000, 10, 0, {10, 0, 810, 1000}},
        {"left top",
         [](TgtPDFPrinter& P) { P.SetAlignDoc(agLeftTop); },
         false,
         360,
         720,
         500,
         1000,
         -40,
         -50,
         {-40, -50, 460, 950}},
        {"right bottom",
         [](TgtPDFPrinter& P) { P.SetAlignDoc(agRightBottom); },
         false,
         360,
         360,
         500,
         500,
         360,
         550,
         {360, 550, 860, 1050}},
        {"right, vertically centred",
         [](TgtPDFPrinter& P) { P.SetAlignDoc(agRight); },
         false,
         360,
         360,
         500,
         500,
         360,
         250,
         {360, 250, 860, 750}},
        {"bottom, horizontally centred",
         [](TgtPDFPrinter& P) { P.SetAlignDoc(agBottom); },
         false,
         360,
         360,
         500,
         500,
         160,
         550,
         {160, 550, 660, 1050}},
        {"inside the printable area",
         [](TgtPDFPrinter& P) {
             // The margin alignment replaces the document alignment: right bottom within 800
             // pixels would give X = 300, but 0 is expected.
             P.SetAlignDoc(agRightBottom);
             P.SetAlignMargin(agLeftTop);
         },
         false,
         360,
         720,
         500,
         1000,
         0,
         0,
         {0, 0, 500, 1000}},
        {"centred inside the printable area",
         [](TgtPDFPrinter& P) { P.SetAlignMargin(agDefault); },
         false,
         360,
         360,
         500,
         500,
         150,
         250,
         {150, 250, 650, 750}},
        {"offsets in millimetres",
         [](TgtPDFPrinter& P) {
             P.SetxOffset(10);
             P.SetyOffset(-5);
         },
         false,
         360,
         720,
         500,
         1000,
         200,
         -20,
         {200, -20, 700, 980}},
        {"margins: far ones added to the far edges",
         [](TgtPDFPrinter& P) {
             // The margins become 20, 40, 8 and 12 pixels. The near ones move the left and top
             // edges to 180 and 40; the far ones push the right and bottom edges out to 668 and
             // 1012. X and Y leave margins out.
             P.SetLeftMargin(5);
             P.SetTopMargin(10);
             P.SetRightMargin(2);
             P.SetBottomMargin(3);
         },
         false,
         360,
         720,
         500,
         1000,
         160,
         0,
         {180, 40, 668, 1012}},
        {"landscape printer turns a portrait page",
         Scaled(-1),
         true,
         360,
         720,
         1000,
         500,
         -90,
         250,
         {-90, 250, 910, 750}},
        {"landscape printer without auto-rotation",
         [](TgtPDFPrinter& P) { P.SetAutoRotate(false); },
         true,
         360,
         720,
         500,
         1000,
         160,
         0,
         {160, 0, 660, 1000}},
        {"empty media box", Scaled(-1), false, 0, 0, 1, 1, 409, 499, {409, 499, 410, 500}},
        {"huge media box",
         Scaled(-1),
         false,
         1e6,
         1e6,
         1'000'000,
         1'000'000,
         -499'590,
         -499'500,
         {-499'590, -499'500, 500'410, 500'500}},
        {"huge factor",
         Scaled(1e9),
         false,
         360,
         720,
         1'000'000,
         1'000'000,
         -499'590,
         -499'500,
         {-499'590, -499'500, 500'410, 500'500}},
    };
    // The last rows hold the limits: an empty media box still gets one pixel a side, and a side
    // stops at 1,000,000 pixels, although 1e6 points would be about 1,388,889. X follows from the
    // capped size: (900 - 1,000,000) / 2 - 40 = -499,590.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TgtPDFPrinter Component;
        Case.Set(Component);
        // Device stays the same for the landscape rows; the flag alone makes a 500 x 1000 page
        // 1000 x 500, which overhangs the sheet: (900 - 1000) / 2 - 40 = -90.
        const TPagePlacement Place =
            Component.ComputePlacement(Device, Case.Landscape, Case.PageWidth, Case.PageHeight);
        // In the result these two are the printable area in pixels, not the PDF page passed in.
        EXPECT_EQ(Place.PageWidth, 800);
        EXPECT_EQ(Place.PageHeight, 1000);
        EXPECT_EQ(Place.W, Case.W);
        EXPECT_EQ(Place.H, Case.H);
        EXPECT_EQ(Place.X, Case.X);
        EXPECT_EQ(Place.Y, Case.Y);
        EXPECT_EQ(Place.Target, Case.Target);
    }
}

// OffX and OffY are the device's near borders; ExtraX and ExtraY are the far ones, worked out as
// 900 - 800 - 40 = 60 and 1100 - 1000 - 50 = 50. Margins in millimetres are multiplied by 4.
TEST_F(PdfPrinterComponent, PlacementBordersAndMarginsInPixels)
{
    const TDeviceCaps Device{100, 100, 200, 250, 800, 1000, 900, 1100, 40, 50};
    TgtPDFPrinter Component;
    Component.SetLeftMargin(3);
    Component.SetBottomMargin(7);
    TPagePlacement Place = Component.ComputePlacement(Device, false, 72, 72);
    EXPECT_EQ(Place.OffX, 40);
    EXPECT_EQ(Place.OffY, 50);
    EXPECT_EQ(Place.ExtraX, 60);
    EXPECT_EQ(Place.ExtraY, 50);
    EXPECT_EQ(Place.LeftMargin, 12);
    EXPECT_EQ(Place.BottomMargin, 28);
    EXPECT_EQ(Place.Align, agDefault);
    Component.SetAlignMargin(agTop);
    Place = Component.ComputePlacement(Device, false, 72, 72);
    EXPECT_EQ(Place.OffX + Place.OffY + Place.ExtraX + Place.ExtraY, 0);
    EXPECT_EQ(Place.Align, agTop);
}

// The Office Laser's trays: automatic, Tray 1, Tray 2, manual.
class TTrayFixture
{
public:
    explicit TTrayFixture(TgtPDFPrinter& Component)
    {
        // Info starts empty, so Find has to create the entry it is asked for. The component works
        // on that same entry, which is why the bins it looks up can be counted in Info afterwards.
        Component.SetPDFPrinterInfo(Info.Find(QStringLiteral("Office Laser")));
    }
    void Load(const QString& Bin, const QString& Paper)
    {
        Info.Find(QStringLiteral("Office Laser"))->Find(Bin)->SetPaper(Paper);
    }

    TPDFPrintersInfo Info;
};

// The remembered paper with the area closest to the page's wins, unless it is too far off. For the
// A5 page of 249,900 square points, Letter with about 484,700 is closer than A3 with about
// 1,002,800.
TEST_F(PdfPrinterComponent, TrayByPageSize)
{
    TxPDF Doc;
    // A4, A3, A5, a small label and Letter.
    MakeDocument(Doc, {{595, 842, "A4", 0},
                       {842, 1191, "A3", 0},
                       {420, 595, "A5", 0},
                       {100, 100, "Label", 0},
                       {612, 792, "Letter", 0}});
    struct TCase
    {
        const char* Name;
        // The order of loading does not settle a tie: with A4 in three trays, Tray 1 is loaded
        // last and still wins, because it comes first among the printer's bins.
        std::vector<std::pair<QString, QString>> Trays;  // remembered papers
        int Page;
        int ExpectedBin;  // 0: none chosen
    };
    const std::vector<TCase> Cases = {
        {"exact area beats a larger paper", {{"Tray 1", "A3"}, {"Tray 2", "A4"}}, 1, 258},
        {"the larger page finds the larger paper", {{"Tray 1", "A3"}, {"Tray 2", "A4"}}, 2, 257},
        {"closest area wins, also when smaller", {{"Tray 1", "A3"}, {"Tray 2", "Letter"}}, 3, 258},
        {"nine page areas away never wins", {{"Tray 1", "A4"}, {"Tray 2", "A3"}}, 4, 0},
        {"first of equally close trays", {{"Tray 2", "A4"}, {"Manual Feed", "a4"}, {"Tray 1", "A4"}}, 1, 257},
        {"unknown paper names are passed over", {{"Tray 1", "Tabloid"}, {"Tray 2", "Letter"}}, 5, 258},
        {"no paper remembered", {}, 1, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The device mode outlives the component, so the bin chosen by the row before has to be
        // cleared.
        Printer().ResetDeviceMode();
        TgtPDFPrinter Component;
        TTrayFixture Trays(Component);
        for (const auto& [Bin, Paper] : Case.Trays)
            Trays.Load(Bin, Paper);
        Component.SetPDFDocument2(&Doc);
        Component.SelectPage(Case.Page);
        Component.ChoosePaperSourceByPDFPageSize();
        EXPECT_EQ(Component.AdvancedPrinterSettings().BinIndex(), Case.ExpectedBin);
        EXPECT_EQ(Printer().DeviceMode()->dmDefaultSource, Case.ExpectedBin == 0 ? 7 : Case.ExpectedBin);
        // Every tray was looked up, so the memory now knows all four.
        EXPECT_EQ(Trays.Info.Find(QStringLiteral("Office Laser"))->Bins().Count(), 4);
    }
}

}  // namespace
