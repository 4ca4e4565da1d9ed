/*
 * Follows the print options from a single setter to the device mode a print job would use, with no
 * printer attached. The fixture installs a fake backend with four printers. The options select one
 * of them and hold the values, SetupPrinter copies them to the printing component and the device
 * mode, and Mode() reads the latter back. Further tests send the options through the XML store and
 * the command line and compare what returns. The backend, FormatSettings and PropertiesClass are
 * shared by the process, so the fixture resets them after each test.
 */
#include "common/source_folder.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"

#include "common/scoped_env.h"
#include "pdf_printer_fixture.h"
#include "platform/core/date_time.h"
#include "platform/crypto/data_protection.h"
#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/printer.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/formats/pdf/printers_info.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/options/xml_command_keys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Runs Action and returns the message of an exception of type E. If nothing is thrown the result
// is "no error", so a missing exception appears as a wrong text in the comparison. Exceptions of
// other types pass through and fail the test. E cannot be deduced from the argument and has to be
// named in the call.
template <class E>
QString MessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const E& Error) {
        return Error.Message();
    }
    return QStringLiteral("no error");
}

// The scheme as it ships, with its included fragments beside it.
QString ShippedPlatenScheme()
{
    // Five steps up lead from the folder of this source to the root of the tree, so the sources
    // must be present where the test runs.
    const QDir Here = QDir(SourceFolderOf(__FILE__));
    return QDir::cleanPath(Here.filePath(QStringLiteral("../../../../../resources/XML/Platen.xml")));
}

// Gives each test the same four printers. Three names contain "Office" and two contain "Laser", so
// exact and partial matching lead to different printers.
class PdfPrintOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        auto Backend = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("printed.pdf")));
        // The order of the printers counts: a fresh set of options starts with the first one, and
        // a partial name goes to the first printer that contains it.
        Backend->AddPrinter(QStringLiteral("Office Laser"), TFakePrinterBackend::OfficeCaps());
        Backend->AddPrinter(QStringLiteral("Mono Draft"), MonoCaps());
        Backend->AddPrinter(QStringLiteral("Office Laser Annex"), RollCaps());
        Backend->AddPrinter(QStringLiteral("Office"), TFakePrinterBackend::OfficeCaps());
        SetPrinterBackend(std::move(Backend));
        SavedFormat = FormatSettings();
    }

    // Runs after a failed assertion or an exception as well, so changed separators, a changed
    // properties class or the fake backend do not leak into the next test.
    void TearDown() override
    {
        FormatSettings() = SavedFormat;
        PropertiesClass = {};
        SetPrinterBackend(nullptr);
    }

    // Monochrome, simplex, portrait only, Letter by default.
    static TPrinterDeviceCaps MonoCaps()
    {
        TPrinterDeviceCaps Caps;
        // The ids follow the Windows DMPAPER numbers, where 1 is Letter and 9 is A4.
        Caps.Papers = {TFakePrinterBackend::Paper(1), TFakePrinterBackend::Paper(9)};
        Caps.Bins = {TFakePrinterBackend::Bin(QStringLiteral("Upper Tray"), 1)};
        Caps.Landscape = false;
        Caps.DefaultMode.dmPaperSize = 1;
        Caps.DefaultMode.dmColor = DMCOLOR_MONOCHROME;
        return Caps;
    }

    // A printer with a paper of the driver's own (id 300).
    static TPrinterDeviceCaps RollCaps()
    {
        TPrinterDeviceCaps Caps = TFakePrinterBackend::OfficeCaps();
        // The size is in tenths of a millimetre: 36 inches * 25.4 = 914.4 mm, hence 9144.
        Caps.Papers.push_back({QStringLiteral("Roll 36 in"), 300, QSize(9144, 12000), {}, "roll_36"});
        return Caps;
    }

    // ASSERT macros cannot be used in a function that returns a value. A missing device mode is
    // therefore reported by EXPECT_NE and replaced by an empty one, so that the caller goes on
    // without following a null pointer. None is static because a reference to it leaves the
    // function.
    static const TDeviceMode& Mode()
    {
        const TDeviceMode* Device = Printer().DeviceMode();
        EXPECT_NE(Device, nullptr);
        static const TDeviceMode None;
        return Device ? *Device : None;
    }

    // Declared before Config, whose initializer takes its path. Members are destroyed in reverse
    // order, so the folder is still there while Config exists.
    QTemporaryDir Dir;
    // Keeps the key file of password protection inside the test folder.
    TScopedEnv Config{"XDG_CONFIG_HOME", QFile::encodeName(Dir.path())};
    TFormatSettings SavedFormat;
};

TEST_F(PdfPrintOptions, DefaultsWhereTheComponentDiffers)
{
    TPDFPrintProperties Props;
    // The component alone would print at actual size.
    EXPECT_EQ(Props.Scaling(), 0.0);
    // The factor 0 stands for fitting to the page; actual size is the factor 1.
    EXPECT_EQ(Props.GetScalingStr(), "psFitPage");
    EXPECT_TRUE(Props.AutoRotate());
    EXPECT_EQ(Props.GetPrinterName(), "Office Laser");
    EXPECT_EQ(Props.PrinterCount(), 4);
    EXPECT_TRUE(Props.IsColor());
    EXPECT_EQ(Props.DefPaperSize(), DMPAPER_A4);
    EXPECT_TRUE(Props.CanShowTitle());
    // One convert type: any text is accepted and changes nothing.
    Props.SetConvertTypeStr(QStringLiteral("tiff"));
    EXPECT_TRUE(Props.CanShowTitle());
}

TEST_F(PdfPrintOptions, PrinterNameExactPartialUnknown)
{
    struct TCase
    {
        QString Name;
        QString Selected;  // empty: the name is refused
        QString Error;
    };
    // Case is ignored. "laser" equals no name and is contained in two, so the printer added first
    // is taken, while "ANNEX" fits only one. A name beginning with two backslashes is refused as a
    // connection, with a message of its own.
    const std::vector<TCase> Cases = {
        // an exact name wins over the first printer containing it
        {"office", "Office", ""},
        {"OFFICE LASER", "Office Laser", ""},
        {"laser", "Office Laser", ""},
        {"ANNEX", "Office Laser Annex", ""},
        {"draft", "Mono Draft", ""},
        {"Plotter", "", "Invalid Printer: Plotter"},
        {"\\\\server\\queue", "", "Printer connections are not supported: \\\\server\\queue"},
    };
    for (const TCase& Case : Cases) {
        TPDFPrintProperties Props;
        // Mono Draft is the starting point because it differs from the other printers in colour
        // and default paper. An accepted name must change both, and a refused one must leave this
        // selection in place.
        Props.SetPrinterName(QStringLiteral("Mono Draft"));
        if (Case.Selected.isEmpty()) {
            EXPECT_EQ(MessageOf<Exception>([&] { Props.SetPrinterName(Case.Name); }), Case.Error)
                << Case.Name.toStdString();
            EXPECT_EQ(Props.GetPrinterName(), "Mono Draft") << Case.Name.toStdString();
            continue;
        }
        Props.SetPrinterName(Case.Name);
        EXPECT_EQ(Props.GetPrinterName(), Case.Selected) << Case.Name.toStdString();
        // the component and the device mode follow the printer
        EXPECT_EQ(Props.IsColor(), Case.Selected != "Mono Draft") << Case.Name.toStdString();
        EXPECT_EQ(Props.DefPaperSize(), Case.Selected == "Mono Draft" ? 1 : DMPAPER_A4) << Case.Name.toStdString();
    }
    // The loop catches the common base class Exception. These lines state the types by which a
    // caller can tell the two refusals apart.
    TPDFPrintProperties Props;
    EXPECT_THROW(Props.SetPrinterName(QStringLiteral("Plotter")), EInvalidPrinter);
    EXPECT_THROW(Props.SetPrinterName(QStringLiteral("\\\\server\\queue")), EPrinter);
}

TEST_F(PdfPrintOptions, PaperSizeStrTable)
{
    struct TCase
    {
        QString Text;
        int PaperSize;  // -1: refused
        // Filled only for texts with two dimensions. Its presence also states the expected value
        // of UseUserPaperSize.
        std::optional<TPoint> Custom;
        QString Error;
    };
    // An x with a character on either side, even a blank, makes a size of the text, so " x297" and
    // "12 x " fail as sizes. With the x at one end, as in "x12" or "A4x", the text is taken for a
    // name. "ps10X14" is nevertheless found as a name. The unit does not alter the numbers: "210mm
    // x 297mm" gives 210 and 297. A plain number is the paper id, with 0 refused, and 256 is
    // DMPAPER_USER.
    const std::vector<TCase> Cases = {
        {"2100x2970", 256, TPoint{2100, 2970}, ""},
        {"210 X 297", 256, TPoint{210, 297}, ""},
        {"210mm x 297mm", 256, TPoint{210, 297}, ""},
        {" x297", -1, {}, "invalid custom paper size  x297"},
        {"12 x ", -1, {}, "invalid custom paper size 12 x "},
        {"x12", -1, {}, "Invalid paper name x12"},
        {"A4x", -1, {}, "Invalid paper name A4x"},
        {"A4", 9, {}, ""},
        {"a4", 9, {}, ""},
        {"legal", 5, {}, ""},
        {"9", 9, {}, ""},
        {"300", 300, {}, ""},
        {"0", -1, {}, "Invalid paper name 0"},
        // the key's own names for papers the driver spells otherwise
        {"EnvDL", 27, {}, ""},
        {"Tabloid", 3, {}, ""},
        {"ps10X14", 16, {}, ""},
        {"Custom", -1, {}, "Invalid paper name Custom"},
    };
    for (const TCase& Case : Cases) {
        TPDFPrintProperties Props;
        Props.SetPaperSize(5);
        if (Case.PaperSize < 0) {
            // Either exception type is accepted here and the message decides. The two lines after
            // the loop state which type belongs to which kind of text.
            try {
                Props.SetPaperSizeStr(Case.Text);
                ADD_FAILURE() << "no exception for " << Case.Text.toStdString();
            } catch (const EInvalidPaperSize& E) {
                EXPECT_EQ(E.Message(), Case.Error);
            } catch (const EInvalidPaperNameError& E) {
                EXPECT_EQ(E.Message(), Case.Error);
            }
            // a refused text changes nothing
            EXPECT_EQ(Props.PaperSize(), 5) << Case.Text.toStdString();
            EXPECT_FALSE(Props.UseUserPaperSize) << Case.Text.toStdString();
            continue;
        }
        Props.SetPaperSizeStr(Case.Text);
        EXPECT_EQ(Props.PaperSize(), Case.PaperSize) << Case.Text.toStdString();
        EXPECT_EQ(Props.UseUserPaperSize, Case.Custom.has_value()) << Case.Text.toStdString();
        if (Case.Custom) {
            EXPECT_EQ(Props.UserPaperSize, *Case.Custom) << Case.Text.toStdString();
        }
        // The text serves for setting only. After a successful call it reads as empty, and the
        // result is found in PaperSize and UserPaperSize.
        EXPECT_TRUE(Props.PaperSizeStr().isEmpty());
    }
    TPDFPrintProperties Props;
    EXPECT_THROW(Props.SetPaperSizeStr(QStringLiteral(" x297")), EInvalidPaperSize);
    EXPECT_THROW(Props.SetPaperSizeStr(QStringLiteral("x12")), EInvalidPaperNameError);
}

TEST_F(PdfPrintOptions, ScalingStrInPointAndCommaLocales)
{
    for (const QChar Separator : {QChar(u'.'), QChar(u',')}) {
        FormatSettings().DecimalSeparator = Separator;
        // The two separators change places, so in the second pass the point is the thousands
        // separator and "1.25" must still be read as 1.25.
        FormatSettings().ThousandSeparator = Separator == u'.' ? u',' : u'.';
        const QString Label = QStringLiteral("separator ") + Separator;
        struct TCase
        {
            QString Written;
            double Scaling;
            QString Read;
        };
        // Point and comma are both accepted in either locale, and reading uses the current
        // separator. 1.005 is kept in full but reads as "1", so the text can be less exact than
        // the factor. psNone sets 1 and reads as empty, while an empty or unknown text ends at 0,
        // which reads as psFitPage.
        const std::vector<TCase> Cases = {
            {"1.25", 1.25, QStringLiteral("1") + Separator + "25"},
            {"1,25", 1.25, QStringLiteral("1") + Separator + "25"},
            {"0.5", 0.5, QStringLiteral("0") + Separator + "5"},
            {"2", 2, "2"},
            {"1.005", 1.005, "1"},
            {"psfitpage", 0, "psFitPage"},
            {"psNone", 1, ""},
            {"", 0, "psFitPage"},
            {"half", 0, "psFitPage"},
        };
        for (const TCase& Case : Cases) {
            TPDFPrintProperties Props;
            // No row results in 3, so a setter that did nothing would be noticed.
            Props.SetScaling(3);
            Props.SetScalingStr(Case.Written);
            SCOPED_TRACE(Case.Written.toStdString() + ", " + Label.toStdString());
            EXPECT_DOUBLE_EQ(Props.Scaling(), Case.Scaling);
            EXPECT_EQ(Props.GetScalingStr(), Case.Read);
            EXPECT_EQ(Props.Printer().Scaling(), Case.Scaling) << "the component holds the value";
        }
        // what is read in this locale is read back to the same factor
        TPDFPrintProperties Props;
        Props.SetScaling(1.25);
        const QString Text = Props.GetScalingStr();
        // Overwrites the factor, so that the 1.25 expected below can only come from the text.
        Props.SetScaling(0);
        Props.SetScalingStr(Text);
        EXPECT_DOUBLE_EQ(Props.Scaling(), 1.25) << Label.toStdString();
    }
}

TEST_F(PdfPrintOptions, MultipageCmdOptionsStr)
{
    struct TCase
    {
        int Cols, Rows;
        QString Written;
        QString Read;
        int NewCols, NewRows;
    };
    // The text is applied on top of the present columns and rows, and a part that is no number
    // keeps its old value: "ax3" on 5x1 gives 5x3, and "many" leaves 2x2. A text without an x sets
    // the columns only, so "3" on 1x2 gives 3x2. On reading, a single row is left out and 2x1
    // becomes "2".
    const std::vector<TCase> Cases = {
        {1, 1, "2x1", "2", 2, 1},       {1, 2, "3", "3x2", 3, 2},   {1, 1, "2x3", "2x3", 2, 3},
        {1, 1, " 4 X 2 ", "4x2", 4, 2}, {5, 1, "ax3", "5x3", 5, 3}, {1, 4, "2xb", "2x4", 2, 4},
        {2, 2, "many", "2x2", 2, 2},    {2, 2, "1", "1x2", 1, 2},
    };
    for (const TCase& Case : Cases) {
        TPDFMultipageProperties Multipage;
        Multipage.SetCols(Case.Cols);
        Multipage.SetRows(Case.Rows);
        Multipage.SetcmdOptionsStr(Case.Written);
        EXPECT_EQ(Multipage.cmdOptionsStr(), Case.Read) << Case.Written.toStdString();
        EXPECT_EQ(Multipage.Layout().Cols, Case.NewCols) << Case.Written.toStdString();
        EXPECT_EQ(Multipage.Layout().Rows, Case.NewRows) << Case.Written.toStdString();
    }
}

TEST_F(PdfPrintOptions, WizardShowScalingOnlyForOnePageASheet)
{
    // On fresh options the rows are 1, so "1" means one page a sheet, just like "1x1".
    const std::vector<std::pair<QString, bool>> Cases = {{"2x1", false}, {"1", true}, {"1x2", false}, {"1x1", true}};
    for (const auto& [Layout, Shown] : Cases) {
        TPDFPrintProperties Props;
        Props.Multipage()->SetcmdOptionsStr(Layout);
        EXPECT_EQ(Props.WizardShowScaling(), Shown) << Layout.toStdString();
        // The value must also be reachable by name through the meta object, with the same result
        // as the getter.
        EXPECT_EQ(Props.property("WizardShowScaling").toBool(), Shown);
    }
}

TEST_F(PdfPrintOptions, OrientationColourAndQualityGoToThePrinter)
{
    TPDFPrintProperties Props;
    Props.SetOrientation(potLandScape);
    EXPECT_EQ(Props.Orientation(), potLandScape);
    EXPECT_FALSE(Props.AutoRotate()) << "a chosen orientation ends the automatic one";
    // Orientation and quality reach the device mode at once, without a call of SetupPrinter.
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
    Props.SetPrintQuality(pqDraft);
    EXPECT_EQ(Mode().dmPrintQuality, DMRES_DRAFT);

    Props.SetPrinterName(QStringLiteral("Mono Draft"));
    // The accepted orientation above switched this off. Without setting it again, the check after
    // the exception would say nothing.
    Props.SetAutoRotate(true);
    // This printer has neither landscape nor colour, and the two refusals differ. The orientation
    // throws and leaves AutoRotate as it was, whereas a refused colour is seen only by reading
    // Color() back.
    EXPECT_THROW(Props.SetOrientation(potLandScape), EUnsupportedLandScapeError);
    EXPECT_TRUE(Props.AutoRotate());
    Props.SetColor(cmMonochrome);
    EXPECT_EQ(Props.Color(), cmMonochrome);
    Props.SetColor(cmColor);  // refused by the printer, silently
    EXPECT_EQ(Props.Color(), cmMonochrome);
    EXPECT_EQ(Mode().dmColor, DMCOLOR_MONOCHROME);
}

TEST_F(PdfPrintOptions, SetupPrinterCopiesEverything)
{
    TPDFPrintProperties Props;
    Props.SetPrinterName(QStringLiteral("Office"));
    // Margins and offsets get different numbers from 1 to 6, so that two values swapped on the way
    // to the component show up.
    Props.SetTopMargin(1);
    Props.SetBottomMargin(2);
    Props.SetLeftMargin(3);
    Props.SetRightMargin(4);
    Props.SetxOffset(5);
    Props.SetyOffset(6);
    Props.SetMediaBox(true);
    Props.SetAlignDoc(agLeftTop);
    Props.SetAlignMargin(agBottom);
    Props.SetDebug(true);
    Props.SetPrintMethod(1);
    Props.SetRotate(90);
    Props.SetWatermark(QStringLiteral("DRAFT"));
    Props.SetWatermarkAngle(45);
    Props.SetWatermarkFont(QStringLiteral("Arial"));
    Props.SetWatermarkFontSize(30);
    Props.SetWatermarkPosition(agRightBottom);
    Props.SetRange(QStringLiteral("2-3"));
    Props.SetPass(QStringLiteral("pw"));
    Props.SetCopies(3);
    Props.SetPrintPage(ppLandscape);
    Props.Title()->Header()->SetText(QStringLiteral("Head [page]"));
    Props.Title()->Header()->SetPosition(cpLeft);
    Props.Title()->Footer()->SetText(QStringLiteral("Foot"));
    Props.Title()->Footer()->SetVisible(false);
    // The title has one numeration for header and footer. The component keeps these three values
    // with each of them, which is why the loop below checks both.
    Props.Title()->Numeration()->SetStart(7);
    Props.Title()->Numeration()->SetLen(3);
    Props.Title()->Numeration()->SetContinuePrevDoc(true);
    Props.SetOrientation(potLandScape);
    Props.SetColor(cmMonochrome);
    Props.SetPrintQuality(pqLow);
    Props.SetChoosePaperSource(true);
    Props.SetDuplexPrintingMode(dpmVertical);
    // Blanks at the ends and case do not matter: this finds "Tray 2", which arrives in the device
    // mode as source 258.
    Props.SetPrinterBinName(QStringLiteral("  tray 2 "));
    Props.SetJobTitle(QStringLiteral("Quarterly"));
    Props.SetPaperSizeStr(QStringLiteral("A3"));
    Props.Multipage()->SetcmdOptionsStr(QStringLiteral("2x2"));
    // selecting the printer again drops what the device mode had
    Printer().ResetDeviceMode();

    // The setters had already written some values to the device mode, and the reset above dropped
    // them. What is found there below must therefore come from this call.
    Props.SetupPrinter();
    TxPDFPrinter& C = Props.Printer();
    EXPECT_FALSE(C.ShowSetupDialog());
    EXPECT_EQ(
        std::vector<int>({C.TopMargin(), C.BottomMargin(), C.LeftMargin(), C.RightMargin(), C.xOffset(), C.yOffset(),
                          C.PrintMethod(), C.RotatePage(), C.WatermarkAngle(), C.WatermarkFontSize(), C.NumCopies()}),
        std::vector<int>({1, 2, 3, 4, 5, 6, 1, 90, 45, 30, 3}));
    EXPECT_TRUE(C.MediaBox());
    EXPECT_TRUE(C.Debug());
    EXPECT_EQ(C.AlignDoc(), agLeftTop);
    EXPECT_EQ(C.AlignMargin(), agBottom);
    EXPECT_EQ(C.Watermark(), "DRAFT");
    EXPECT_EQ(C.WatermarkFont(), "Arial");
    EXPECT_EQ(C.WatermarkPosition(), agRightBottom);
    EXPECT_EQ(C.Range(), "2-3");
    EXPECT_EQ(C.Pass(), "pw");
    EXPECT_EQ(C.PrintPage(), ppLandscape);
    EXPECT_EQ(C.Title(), "Quarterly");
    EXPECT_EQ(C.Header().Text, "Head [page]");
    EXPECT_EQ(C.Header().Position, cpLeft);
    EXPECT_TRUE(C.Header().Visible);
    EXPECT_EQ(C.Footer().Text, "Foot");
    EXPECT_FALSE(C.Footer().Visible);
    for (const TgtPDFPrinter::TCommentProperties* Comment : {&C.Header(), &C.Footer()}) {
        EXPECT_EQ(Comment->Start, 7);
        EXPECT_EQ(Comment->Len, 3);
        EXPECT_TRUE(Comment->ContinuePrevDoc);
    }
    // The component points to the layout inside the options. The options must live as long as the
    // component uses it, and a later change of columns or rows is seen without another
    // SetupPrinter.
    EXPECT_EQ(C.Multipage(), &Props.Multipage()->Layout()) << "shared, not copied";
    EXPECT_EQ(C.Multipage()->Rows, 2);
    EXPECT_EQ(C.PDFPrinterInfo(), Props.PrintersInfo().Find(QStringLiteral("Office")));
    EXPECT_TRUE(C.AdvancedPrinterSettings().ChoosePaperSource());
    EXPECT_EQ(C.DuplexPrintingMode(), dpmVertical);
    EXPECT_EQ(C.AdvancedPrinterSettings().BinName(), "Tray 2");

    const TDeviceMode& Device = Mode();
    EXPECT_EQ(Device.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Device.dmPrintQuality, DMRES_LOW);
    EXPECT_EQ(Device.dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(Device.dmDuplex, DMDUP_VERTICAL);
    EXPECT_EQ(Device.dmDefaultSource, 258);
    // Paper 8 is A3, chosen above by its name.
    EXPECT_EQ(Device.dmPaperSize, 8);
}

TEST_F(PdfPrintOptions, SetupPrinterResolutionTraysAndPapers)
{
    // Set changes the options before SetupPrinter and Check looks at the outcome. Functions are
    // used because the rows look at different fields.
    struct TCase
    {
        QString Printer;
        std::function<void(TPDFPrintProperties&)> Set;
        std::function<void(const TDeviceMode&, TPDFPrintProperties&)> Check;
    };
    const std::vector<TCase> Cases = {
        {"Office", [](TPDFPrintProperties& P) { P.SetResolution(600); },
         [](const TDeviceMode& M, TPDFPrintProperties& P) {
             // A driver heeds only the fields named in dmFields, so both flags are needed beside
             // the values. A positive dmPrintQuality is a number of dots per inch, while the DMRES
             // constants are negative.
             EXPECT_EQ(M.dmFields & (DM_PRINTQUALITY | DM_YRESOLUTION), DM_PRINTQUALITY | DM_YRESOLUTION);
             EXPECT_EQ(M.dmPrintQuality, 600);
             EXPECT_EQ(M.dmYResolution, 600);
             EXPECT_EQ(P.Printer().Resolution(), 600);
         }},
        {"Office", [](TPDFPrintProperties& P) { P.SetPrinterBinName(QStringLiteral("MANUAL")); },
         [](const TDeviceMode& M, TPDFPrintProperties& P) {
             // The text "MANUAL" finds the bin called "Manual Feed", and the component reports
             // that full name and not the text given. Source 4 is DMBIN_MANUAL.
             EXPECT_EQ(M.dmDefaultSource, 4);
             EXPECT_EQ(P.Printer().AdvancedPrinterSettings().BinName(), "Manual Feed");
         }},
        {"Office", [](TPDFPrintProperties& P) { P.SetPrinterBinIndex(257); },
         [](const TDeviceMode& M, TPDFPrintProperties&) { EXPECT_EQ(M.dmDefaultSource, 257); }},
        {"Office", [](TPDFPrintProperties& P) { P.SetPrinterBinName(QStringLiteral("   ")); },
         [](const TDeviceMode& M, TPDFPrintProperties&) { EXPECT_EQ(M.dmDefaultSource, 7); }},
        // a custom paper wins over a paper chosen later
        {"Office",
         [](TPDFPrintProperties& P) {
             P.SetPaperSizeStr(QStringLiteral("1000x1500"));
             P.SetPaperSizeStr(QStringLiteral("A5"));
         },
         [](const TDeviceMode& M, TPDFPrintProperties&) {
             // A custom size needs all three fields: the id DMPAPER_USER and both dimensions. The
             // first number of "1000x1500" is the width, the second the length.
             EXPECT_EQ(M.dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH),
                       DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
             EXPECT_EQ(M.dmPaperSize, DMPAPER_USER);
             EXPECT_EQ(M.dmPaperWidth, 1000);
             EXPECT_EQ(M.dmPaperLength, 1500);
         }},
        // a driver's own paper goes as a custom size of its dimensions
        {"Annex",
         [](TPDFPrintProperties& P) {
             P.SetPaperSizeStr(QStringLiteral("roll 36 IN"));
             P.SetOrientation(potLandScape);
         },
         [](const TDeviceMode& M, TPDFPrintProperties& P) {
             EXPECT_EQ(P.PaperSize(), 300);
             EXPECT_EQ(M.dmPaperSize, DMPAPER_USER);
             // Landscape is carried by dmOrientation alone. Width and length stay as the driver
             // lists them, 9144 and 12000, and are not swapped.
             EXPECT_EQ(M.dmOrientation, DMORIENT_LANDSCAPE);
             EXPECT_EQ(M.dmPaperWidth, 9144);
             EXPECT_EQ(M.dmPaperLength, 12000);
         }},
        // no paper chosen: the printer's default stays
        {"draft", [](TPDFPrintProperties&) {},
         [](const TDeviceMode& M, TPDFPrintProperties&) { EXPECT_EQ(M.dmPaperSize, 1); }},
    };
    int Row = 0;
    for (const TCase& Case : Cases) {
        // The rows have no label, so the counter tells in a failure message which one it was.
        SCOPED_TRACE(::testing::Message() << "row " << Row++);
        TPDFPrintProperties Props;
        // The printer comes first because paper names are looked up at the selected printer: "roll
        // 36 IN" is a paper of the annex.
        Props.SetPrinterName(Case.Printer);
        Case.Set(Props);
        Props.SetupPrinter();
        Case.Check(Mode(), Props);
    }

    TPDFPrintProperties Props;
    Props.SetPrinterName(QStringLiteral("Office"));
    // The setter accepts an unknown bin, and the error comes only with SetupPrinter. Its message
    // shows the name trimmed and in lower case.
    Props.SetPrinterBinName(QStringLiteral(" Envelope Feeder "));
    EXPECT_EQ(MessageOf<EInvalidBinNameError>([&] { Props.SetupPrinter(); }), "Invalid bin name: envelope feeder");
}

TEST_F(PdfPrintOptions, AdvancedSetupKeepsTheDialogsChoices)
{
    TPDFPrintProperties Props;
    // With this flag SetupPrinter does not copy these options: the margin of 12 and the 4 copies
    // set below stay in the options, and the component keeps its own 0 and 1.
    Props.AdvancedSetup = true;
    Props.SetTopMargin(12);
    Props.SetCopies(4);
    Props.SetupPrinter();
    EXPECT_FALSE(Props.Printer().ShowSetupDialog());
    EXPECT_EQ(Props.Printer().TopMargin(), 0);
    EXPECT_EQ(Props.Printer().NumCopies(), 1);
}

TEST_F(PdfPrintOptions, PasswordProtectedInTheStoreButPlainInTheCommandLine)
{
    TxmlNode Root;
    // Ini works on Root through the pointer, so the stored values can be examined as nodes without
    // a file. Root has to outlive it.
    TXMLIni Ini(&Root);
    ASSERT_TRUE(Ini.OpenKey(QStringLiteral("properties"), true));
    {
        TPDFPrintProperties Props;
        Props.SetPass(QStringLiteral("s3cret pass"));
        Props.SetPrinterName(QStringLiteral("Office"));
        Props.SetOrientation(potLandScape);
        // The order matters here, as SetOrientation switches AutoRotate off. Loading the same pair
        // of values must not fall into that trap either.
        Props.SetAutoRotate(true);
        Props.Multipage()->SetcmdOptionsStr(QStringLiteral("3x2"));
        TPDFPrinterInfo* Office = Props.PrintersInfo().Find(QStringLiteral("Office"));
        // The paper of a tray belongs to the information about the printer and not to an option of
        // its own. It still has to be saved and loaded together with the options.
        Office->Find(QStringLiteral("Tray 1"))->SetPaper(QStringLiteral("A3"));
        Props.SaveToIni(Ini);
    }
    TxmlNode* Key = Root.FindNode("properties");
    ASSERT_NE(Key, nullptr);
    const QString Stored = Key->GetValues("Pass");
    EXPECT_TRUE(IsProtectedData(Stored));
    EXPECT_FALSE(Stored.contains(QStringLiteral("s3cret")));
    // These names can be read as properties but have no place in the store. The test asks whether
    // the entry exists, so an entry with an empty value would fail as well.
    for (const char* Absent : {"PrintMethod", "PaperSizeStr", "WizardShowScaling", "PrinterCount", "IsColor"})
        EXPECT_FALSE(Key->ValueExists(QByteArray(Absent))) << Absent;
    ASSERT_NE(Key->FindNode("Multipage"), nullptr);
    EXPECT_FALSE(Key->FindNode("Multipage")->ValueExists("cmdOptionsStr"));
    EXPECT_NE(Key->FindNode("printers"), nullptr) << "the trays are kept beside the options";

    TPDFPrintProperties Loaded;
    Loaded.LoadFromIni(Ini);
    EXPECT_EQ(Loaded.Pass(), "s3cret pass");
    EXPECT_EQ(Loaded.GetPrinterName(), "Office");
    EXPECT_EQ(Loaded.Orientation(), potLandScape);
    EXPECT_TRUE(Loaded.AutoRotate()) << "the stored orientation does not undo the stored AutoRotate";
    EXPECT_EQ(Loaded.Multipage()->cmdOptionsStr(), "3x2");
    EXPECT_EQ(Loaded.PrintersInfo().Find(QStringLiteral("Office"))->Find(QStringLiteral("Tray 1"))->Paper(), "A3");

    // a value stored in plain before is still read
    Ini.WriteString(QStringLiteral("Pass"), QStringLiteral("plain old"));
    // Loaded still holds the first password, so the new text shows that the value was read again
    // and taken as it stands.
    Loaded.LoadFromIni(Ini);
    EXPECT_EQ(Loaded.Pass(), "plain old");

    // The keys create their options from this class, so it has to be set before Keys is built. The
    // cast of Properties() below depends on it.
    PropertiesClass = PropertiesClassOf<TPDFPrintProperties>();
    TxmlParser Parser;
    Parser.LoadFromBytes(
        QByteArray(R"(<cmd options="no_destination"><key name="pw" property="Pass" desc="Password"/></cmd>)"));
    const std::unique_ptr<TxmlNode> Cmd = Parser.ReleaseRoot();
    TXMLCommandKeys Keys(Cmd->FindNode("cmd"), nullptr, nullptr);
    auto* Props = qobject_cast<TPDFPrintProperties*>(Keys.Properties());
    ASSERT_NE(Props, nullptr);
    Props->SetPass(QStringLiteral("s3cret pass"));
    // The command line carries the password in readable form, and in quotes because it contains a
    // blank.
    EXPECT_TRUE(Keys.GenerateCommandLine().contains(QStringLiteral("-pw \"s3cret pass\"")))
        << Keys.GenerateCommandLine().toStdString();
}

TEST_F(PdfPrintOptions, CommandLineParsesAndComesBack)
{
    const QString SchemeFile = ShippedPlatenScheme();
    ASSERT_TRUE(QFile::exists(SchemeFile)) << SchemeFile.toStdString();
    // Owns the nodes whose addresses the keys receive, so it must stay alive as long as Keys and
    // Again.
    const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(SchemeFile);
    PropertiesClass = PropertiesClassOf<TPDFPrintProperties>();
    const QString Source = Dir.filePath(QStringLiteral("report.pdf"));
    {
        // The scope closes the file, so that the source is on disk before a command line names it.
        QFile File(Source);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("%PDF-1.4\n");
    }
    // Called twice, so that the second command line meets options the first one has not touched.
    auto MakeKeys = [&] {
        return std::make_unique<TXMLCommandKeys>(Scheme->FindNode("cmd"), Scheme->FindNode("filter"),
                                                 Scheme->FindNode("converters"));
    };
    const std::unique_ptr<TXMLCommandKeys> Keys = MakeKeys();
    // The quoted path is the source and becomes the single entry of the list. The comma in 2,4
    // belongs to the value of -rn and does not end it.
    Keys->ProcessCommandLine(QStringLiteral("prog \"%1\" -p \"Office\" -rn 2,4 -o landscape -NumCopy 2 "
                                            "-multipage 2x1 -HeadText \"Page [page]\" -ps A4 -s 0.5")
                                 .arg(Source));
    auto* Props = qobject_cast<TPDFPrintProperties*>(Keys->Properties());
    ASSERT_NE(Props, nullptr);
    EXPECT_EQ(Props->List().Count(), 1);
    EXPECT_EQ(Props->GetPrinterName(), "Office");
    EXPECT_EQ(Props->Range(), "2,4");
    EXPECT_EQ(Props->Orientation(), potLandScape);
    EXPECT_FALSE(Props->AutoRotate());
    EXPECT_EQ(Props->Copies(), 2);
    EXPECT_EQ(Props->Multipage()->Cols(), 2);
    EXPECT_EQ(Props->Multipage()->Rows(), 1);
    // Two columns put two pages on a sheet, so the wizard does not offer the scaling, although -s
    // has set a factor.
    EXPECT_FALSE(Props->WizardShowScaling());
    EXPECT_EQ(Props->Title()->Header()->Text(), "Page [page]");
    EXPECT_EQ(Props->PaperSize(), DMPAPER_A4);
    EXPECT_DOUBLE_EQ(Props->Scaling(), 0.5);

    // The line is built anew from the options and need not repeat the input: "Office" loses its
    // quotes because it has no blank, and 2x1 is written as 2.
    const QString Generated = Keys->GenerateCommandLine();
    for (const char* Part :
         {"-p Office", "-rn 2,4", "-o landscape", "-NumCopy 2", "-multipage 2", "-HeadText \"Page [page]\"", "-ar:off"})
        EXPECT_TRUE(Generated.contains(QLatin1String(Part))) << Part << " in " << Generated.toStdString();

    // the generated line gives the same options to a fresh set
    const std::unique_ptr<TXMLCommandKeys> Again = MakeKeys();
    // The program name and the source are put in front of the generated options. Generated is
    // appended after arg(), so a percent sign in it could not be taken for a placeholder.
    Again->ProcessCommandLine(QStringLiteral("prog \"%1\" ").arg(Source) + Generated);
    auto* Copy = qobject_cast<TPDFPrintProperties*>(Again->Properties());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->GetPrinterName(), "Office");
    EXPECT_EQ(Copy->Range(), "2,4");
    EXPECT_EQ(Copy->Orientation(), potLandScape);
    EXPECT_FALSE(Copy->AutoRotate());
    EXPECT_EQ(Copy->Copies(), 2);
    EXPECT_EQ(Copy->Multipage()->cmdOptionsStr(), "2");
    EXPECT_EQ(Copy->Title()->Header()->Text(), "Page [page]");

    // Takes the parsed values the last step, to the component and the device mode. Mode() reads
    // the one shared printer, which Copy has used in the meantime, so it is checked after this
    // call.
    Props->SetupPrinter();
    TxPDFPrinter& C = Props->Printer();
    EXPECT_EQ(C.Range(), "2,4");
    EXPECT_EQ(C.NumCopies(), 2);
    EXPECT_EQ(C.Multipage()->Cols, 2);
    EXPECT_EQ(C.Header().Text, "Page [page]");
    EXPECT_DOUBLE_EQ(C.Scaling(), 0.5);
    EXPECT_FALSE(C.AutoRotate());
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Mode().dmPaperSize, DMPAPER_A4);
}

}  // namespace
