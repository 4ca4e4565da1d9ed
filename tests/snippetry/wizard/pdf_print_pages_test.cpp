/*
 * Tests the wizard pages that collect PDF printing options, running them against a fake printer
 * backend instead of a real device. The usual path is to set values on Props, build a page that
 * loads them into its controls, change the controls, call Save and read Props again. The printer
 * backend and the print dialog service are installed globally, so the tests put them in place
 * before a page needs them and take them out afterwards. A derived fixture adds a project with
 * command keys, for the tests that write the settings out as a command file.
 */
#include "snippetry/wizard/pages/pdf_print_pages.h"

#include "code_wizard_fixture.h"
#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/print_dialog.h"
#include "platform/printing/printer.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/combo_grid.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"
#include "snippetry/options/formats/pdf/printers_info.h"
#include "snippetry/wizard/custom_wizard.h"
#include "snippetry/wizard/pages/pdf_print_finish_page.h"
#include "snippetry/wizard/pages/pdf_print_multipage_page.h"
#include "snippetry/wizard/pages/pdf_print_tray_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Maps command-line keys to option properties for the command file tests. A property with subkeys
// is written by subkey name, so potPortrait becomes "-o portrait", while Range has none and is
// written as its value, "-rn "1-3"".
const QByteArray PrintScheme = R"(<cmd>
  <key name="rn" property="Range" desc="Print a set range of pages"/>
  <key name="o" property="Orientation" desc="Set paper orientation">
    <subkey name="portrait" value="potPortrait"/>
    <subkey name="landscape" value="potLandScape"/>
  </key>
  <key name="NumCopy" property="Copies" desc="How many copies to print"/>
</cmd>)";

// Stands in for the system print dialog. A test sets Accept and Copies beforehand to decide how
// the user answers, and reads Calls to see whether the dialog was opened at all.
class TFakePrintDialog : public IPrintDialogService
{
public:
    bool Execute(TPrintDialogRequest& Request) override
    {
        ++Calls;
        // Cancelling leaves Request untouched, so a copy count seen after a cancel cannot have
        // come from this dialog.
        if (Accept)
            Request.Copies = Copies;
        return Accept;
    }

    int Calls = 0;
    bool Accept = true;
    int Copies = 1;
};

// Gives each test its own temporary folder, two fake printers and a fresh set of print options.
// "Office Laser" is added first and is the one the pages show when a test has chosen no printer.
class PdfPrintPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder to write to.
        ASSERT_TRUE(Dir.isValid());
        auto Backend = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("printed.pdf")));
        Backend->AddPrinter(QStringLiteral("Office Laser"), TFakePrinterBackend::OfficeCaps());
        Backend->AddPrinter(QStringLiteral("Mono Draft"), MonoCaps());
        // The backend has to be in place before Props is created, because the options take their
        // printer and its capabilities from it.
        SetPrinterBackend(std::move(Backend));
        Props = std::make_unique<TPDFPrintProperties>();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the options go first, while the backend they were built on is
        // still installed. Then the fake is removed so that it does not outlast the test.
        Props.reset();
        SetPrinterBackend(nullptr);
    }

    // Letter and A4, Letter by default; one tray.
    static TPrinterDeviceCaps MonoCaps()
    {
        TPrinterDeviceCaps Caps;
        // Two papers are enough to tell this printer from the office one, which offers five. The
        // printer page test relies on that difference to see that the capabilities were read again
        // after a switch.
        Caps.Papers = {TFakePrinterBackend::Paper(1), TFakePrinterBackend::Paper(9)};
        Caps.Bins = {TFakePrinterBackend::Bin(QStringLiteral("Upper Tray"), 1)};
        Caps.DefaultMode.dmPaperSize = 1;
        return Caps;
    }

    // A page of class T over the print options, prepared and not yet loaded.
    template <class T>
    std::unique_ptr<T> MakePage()
    {
        // The order matters: the page is constructed, then given its options, then prepared, and
        // only after that may it be loaded. The page works on Props itself through a plain
        // pointer, so it has to be destroyed before TearDown releases Props; the tests keep pages
        // in local variables for that reason.
        auto Page = std::make_unique<T>();
        Page->AfterConstruction();
        Page->SetProperties(Props.get());
        Page->Prepare();
        return Page;
    }

    // Adds the Load step that copies the options into the controls. Values a test expects to see
    // on the page must therefore be set on Props before this call.
    template <class T>
    std::unique_ptr<T> LoadedPage()
    {
        auto Page = MakePage<T>();
        Page->Load();
        return Page;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TPDFPrintProperties> Props;
};

TEST_F(PdfPrintPages, RegisteredPagesAndTheirHeadings)
{
    // These names are the keys under which the page classes are registered, and the same ones a
    // wizard scheme gives in its class attribute. Renaming one breaks the schemes that use it.
    const std::vector<std::pair<QString, QString>> Pages = {
        {"PDFPrinterSelect", "Select printer to print"},
        {"PDFTray", "Select tray"},
        {"PDFColor", "Select printer color mode"},
        {"PDFPrintQuality", "Set printing quality"},
        {"PDFScaling", "Select scaling mode"},
        {"PDFOrientation", "Select paper orientation"},
        {"PDFPageRange", "Select pages to print"},
        {"PDFPrintMultipage", "Several pages on the one sheet"},
        {"PDFPrintSeparator", "Separate printed documents"},
        {"PDFPrintFinish", "All information is collected.\nYou can start printing pressing \"START\" button below."},
    };
    for (const auto& [Name, Heading] : Pages) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(Name);
        // A fatal check, because the next step calls Create through this pointer.
        ASSERT_NE(FrameClass, nullptr) << Name.toStdString();
        QWidget Owner;
        const auto Page = FrameClass->Create(&Owner);
        EXPECT_EQ(Page->Label1->text(), Heading);
    }
}

TEST_F(PdfPrintPages, OtherOptionSetsAreRefused)
{
    TCodeTestProperties Other;
    TWizardPDFPrintColorFrame Page;
    Page.AfterConstruction();
    // Handing over a foreign option set is accepted here; the type is checked when PrintProperties
    // asks for the print options, and that call throws.
    Page.SetProperties(&Other);
    EXPECT_THROW(Page.PrintProperties(), EConvertError);
}

TEST_F(PdfPrintPages, PrinterPageListsAndSelectsPrinters)
{
    const auto Page = LoadedPage<TWizardPDFPrintSelectPrinterFrame>();
    EXPECT_EQ(Page->rgPrinter->Items(), QStringList({"Office Laser", "Mono Draft"}));
    // 40 pixels a printer, but never shorter than the group's title and rows need
    EXPECT_EQ(Page->rgPrinter->height(), std::max(2 * 40, Page->rgPrinter->sizeHint().height()));
    EXPECT_EQ(Page->rgPrinter->ItemIndex(), 0);

    Page->rgPrinter->SetItemIndex(1);
    Page->Save();
    // Save has two effects: the name is stored in the options and the shared Printer() switches to
    // the same device. With "Mono Draft" at index 1, both must agree.
    EXPECT_EQ(Props->GetPrinterName(), "Mono Draft");
    EXPECT_EQ(Printer().PrinterIndex(), 1);
    // the component now knows the other printer's papers
    EXPECT_EQ(Props->Printer().PrinterCapabilities().FPapers.Count(), 2);

    // A second page is built from the same options to show that the choice survives leaving the
    // page and coming back.
    const auto Again = LoadedPage<TWizardPDFPrintSelectPrinterFrame>();
    EXPECT_EQ(Again->rgPrinter->ItemIndex(), 1);
}

TEST_F(PdfPrintPages, NoPrinterLeavesEverythingEmpty)
{
    // A backend without printers replaces the one from SetUp. Props is then created anew so that
    // it starts out with no printer.
    SetPrinterBackend(std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("none.pdf"))));
    Props = std::make_unique<TPDFPrintProperties>();
    // Values that the empty lists cannot show. They are there to prove that saving a page with
    // nothing selected keeps the stored paper and tray instead of overwriting them with an empty
    // choice.
    Props->SetPaperSize(5);
    Props->SetPrinterBinIndex(258);

    const auto Printers = LoadedPage<TWizardPDFPrintSelectPrinterFrame>();
    EXPECT_EQ(Printers->rgPrinter->Count(), 0);
    Printers->Save();

    const auto Scale = LoadedPage<TWizardPDFPrintScaleFrame>();
    EXPECT_EQ(Scale->cbPaper->count(), 0);
    Scale->Save();
    const auto Tray = LoadedPage<TWizardPDFPrintBINFrame>();
    EXPECT_EQ(Tray->Grid->rowCount(), 0);
    Tray->Save();
    EXPECT_EQ(Props->PaperSize(), 5);
    EXPECT_EQ(Props->PrinterBinIndex(), 258);
}

TEST_F(PdfPrintPages, ColorAndQualityBindings)
{
    struct TRow
    {
        TgtPrintQuality Quality;
        TgtColorMode Color;
        int QualityItem;
        int ColorItem;
    };
    // The items follow the order high, medium, low, draft, so pqLow is item 2 and pqDraft item 3.
    // Medium is missing here because the save step below covers it. For colour, item 0 is cmColor
    // and item 1 cmMonochrome.
    const std::vector<TRow> Rows = {
        {pqHigh, cmColor, 0, 0},
        {pqLow, cmMonochrome, 2, 1},
        {pqDraft, cmColor, 3, 0},
    };
    for (const TRow& Row : Rows) {
        Props->SetPrintQuality(Row.Quality);
        Props->SetColor(Row.Color);
        const auto Quality = LoadedPage<TWizardPDFPrintQualityFrame>();
        EXPECT_EQ(Quality->rgQuality->ItemIndex(), Row.QualityItem);
        EXPECT_EQ(Quality->rgColor->ItemIndex(), Row.ColorItem);
        // The colour mode can be edited on two pages, the quality page and the colour page. Both
        // are loaded from the same option and have to show the same item.
        const auto Color = LoadedPage<TWizardPDFPrintColorFrame>();
        EXPECT_EQ(Color->rgColorMode->ItemIndex(), Row.ColorItem);
    }

    const auto Quality = LoadedPage<TWizardPDFPrintQualityFrame>();
    Quality->rgQuality->SetItemIndex(1);
    Quality->rgColor->SetItemIndex(1);
    Quality->Save();
    EXPECT_EQ(Props->PrintQuality(), pqMedium);
    EXPECT_EQ(Props->Color(), cmMonochrome);

    // This page is loaded after the quality page has saved monochrome, so choosing item 0 is a
    // real change back to colour.
    const auto Color = LoadedPage<TWizardPDFPrintColorFrame>();
    Color->rgColorMode->SetItemIndex(0);
    Color->Save();
    EXPECT_EQ(Props->Color(), cmColor);
}

TEST_F(PdfPrintPages, ScalingPageTable)
{
    struct TRow
    {
        double Scaling;
        int PaperSize;
        int ScalingItem;  // 0 None, 1 Fit to page
        QString Paper;    // selected on loading
        double SavedScaling;
    };
    // A scaling of 0.0 means fit to page and any other factor in the table counts as "None". For
    // example, 0.5 with paper 9 loads as item 0 with A4 and is saved as 1.0, so the factor 0.5 is
    // lost once the page is saved.
    const std::vector<TRow> Rows = {
        {0.0, 0, 1, "A4", 0.0},  // the printer's default paper
        {1.0, 5, 0, "Legal", 1.0},
        {0.5, 9, 0, "A4", 1.0},   // any factor loads as "None" and saves as actual size
        {2.0, 70, 0, "A4", 1.0},  // a paper the printer lacks: its default one
    };
    for (const TRow& Row : Rows) {
        Props->SetScaling(Row.Scaling);
        Props->SetPaperSize(Row.PaperSize);
        const auto Page = LoadedPage<TWizardPDFPrintScaleFrame>();
        EXPECT_EQ(Page->rgScaling->ItemIndex(), Row.ScalingItem) << Row.Scaling;
        EXPECT_EQ(Page->cbPaper->currentText(), Row.Paper) << Row.PaperSize;
        Page->Save();
        EXPECT_EQ(Props->Scaling(), Row.SavedScaling);
        // Save stores the number of the paper that is shown, even when loading had to fall back.
        // Paper 70 is unknown to the printer, so the page selects its default and that paper's
        // number replaces 70.
        EXPECT_EQ(Props->PaperSize(), Page->cbPaper->currentData().toInt());
    }

    const auto Page = LoadedPage<TWizardPDFPrintScaleFrame>();
    // A repeated Load, as happens when the user returns to a page, must empty the paper list
    // before filling it; otherwise the five papers would be listed twice.
    Page->Load();
    EXPECT_EQ(Page->cbPaper->count(), 5) << "each paper listed once";
    Page->rgScaling->SetItemIndex(1);
    Page->cbPaper->setCurrentIndex(Page->cbPaper->findText(QStringLiteral("Letter")));
    Page->Save();
    EXPECT_EQ(Props->Scaling(), 0.0);
    EXPECT_EQ(Props->PaperSize(), 1);
}

TEST_F(PdfPrintPages, OrientationPage)
{
    Props->SetAutoRotate(true);
    auto Page = LoadedPage<TWizardPDFPrintOrinentationFrame>();
    EXPECT_TRUE(Page->rbAuto->isChecked());
    EXPECT_TRUE(Page->rbPortrait->isChecked());
    // With automatic rotation the portrait and landscape buttons still show the stored orientation
    // but cannot be changed.
    EXPECT_FALSE(Page->rbPortrait->isEnabled());
    EXPECT_FALSE(Page->rbLandscape->isEnabled());

    // The order of the two clicks matters: click() does nothing on a disabled button, and
    // landscape stays disabled until rbSet is chosen.
    Page->rbSet->click();
    EXPECT_TRUE(Page->rbLandscape->isEnabled());
    Page->rbLandscape->click();
    Page->Save();
    EXPECT_FALSE(Props->AutoRotate());
    EXPECT_EQ(Props->Orientation(), potLandScape);

    Page = LoadedPage<TWizardPDFPrintOrinentationFrame>();
    EXPECT_TRUE(Page->rbSet->isChecked());
    EXPECT_TRUE(Page->rbLandscape->isChecked());
    EXPECT_TRUE(Page->rbLandscape->isEnabled());

    // back to automatic rotation: the orientation stays as it was
    Page->rbAuto->click();
    EXPECT_FALSE(Page->rbPortrait->isEnabled());
    // setChecked works on a disabled button where click() would not. The controls now say portrait
    // while automatic rotation is on, which shows that Save leaves the stored orientation alone in
    // that mode.
    Page->rbPortrait->setChecked(true);
    Page->Save();
    EXPECT_TRUE(Props->AutoRotate());
    EXPECT_EQ(Props->Orientation(), potLandScape);
}

TEST_F(PdfPrintPages, PageRangePage)
{
    struct TRow
    {
        QString Range;
        bool AllPages;  // chosen before saving
        QString Typed;
        QString Saved;
    };
    // The radio button decides and the text comes second. With "1-3" typed but all pages chosen,
    // the saved range is empty, and an empty range is how the options express all pages.
    const std::vector<TRow> Rows = {
        {"", false, "2, 4-", "2, 4-"},  // stored as typed, not checked here
        {"1-3", true, "1-3", ""},
        {"7", false, "", ""},  // "Pages" with nothing typed means all pages
    };
    for (const TRow& Row : Rows) {
        Props->SetRange(Row.Range);
        const auto Page = LoadedPage<TWizardPDFPrinterRangeFrame>();
        // The initial choice is derived from the range alone: empty selects all pages, anything
        // else selects "Pages".
        EXPECT_EQ(Page->rbAllPages->isChecked(), Row.Range.isEmpty());
        EXPECT_EQ(Page->rbPages->isChecked(), !Row.Range.isEmpty());
        EXPECT_EQ(Page->edPages->text(), Row.Range);
        (Row.AllPages ? Page->rbAllPages : Page->rbPages)->setChecked(true);
        Page->edPages->setText(Row.Typed);
        Page->Save();
        EXPECT_EQ(Props->Range(), Row.Saved);
    }
}

TEST_F(PdfPrintPages, EnteringThePageListChoosesPages)
{
    const auto Page = LoadedPage<TWizardPDFPrinterRangeFrame>();
    ASSERT_TRUE(Page->rbAllPages->isChecked());
    // The focus event is sent directly, so the page need not be visible or active. sendEvent
    // delivers it before returning, which is why the result can be checked on the next line.
    QFocusEvent FocusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(Page->edPages, &FocusIn);
    EXPECT_TRUE(Page->rbPages->isChecked());
}

TEST_F(PdfPrintPages, MultipagePreviewCells)
{
    // There is an 8 pixel margin around and between the cells. Across, 300 less four margins is
    // 268, and a third of that rounds to 89; down, 200 less three margins is 176, half of which is
    // 88.
    EXPECT_EQ(MultipageCellSize(QSize(300, 200), 3, 2), QSize(89, 88));
    // 0.5 rounds to the even neighbour
    EXPECT_EQ(MultipageCellSize(QSize(35, 35), 2, 2), QSize(6, 6));  // 5.5
    // Here 37 less three margins of 8 leaves 13, and half of that is 6.5, which goes down to 6,
    // while 7.5 below goes up to 8.
    EXPECT_EQ(MultipageCellSize(QSize(37, 37), 2, 2), QSize(6, 6));  // 6.5
    EXPECT_EQ(MultipageCellSize(QSize(39, 39), 2, 2), QSize(8, 8));  // 7.5

    const QImage Preview = DrawMultipagePreview(QSize(300, 200), 3, 2);
    const QRgb Outline = qRgb(0x55, 0xAA, 0xFF);
    const QRgb Fill = qRgb(255, 255, 240);
    const QRgb White = qRgb(255, 255, 255);
    struct TPixel
    {
        int X, Y;
        QRgb Color;
    };
    // Each entry checks one side of an edge. Cells are 89 wide with 8 between them, so the first
    // covers columns 8 to 96, the second starts at 105 and the third ends at 290. Down, the rows
    // cover 8 to 95 and 104 to 191, which makes (290, 191) the last pixel of the last cell.
    const std::vector<TPixel> Pixels = {
        {7, 7, White},     {8, 8, Outline},     {9, 9, Fill},      {96, 50, Outline},  // last column of cell 1
        {97, 50, White},   {105, 50, Outline},  {8, 95, Outline},  {8, 96, White},
        {8, 104, Outline}, {290, 191, Outline}, {291, 191, White}, {150, 150, Fill},
    };
    for (const TPixel& Pixel : Pixels)
        EXPECT_EQ(Preview.pixel(Pixel.X, Pixel.Y), Pixel.Color) << Pixel.X << "," << Pixel.Y;
}

TEST_F(PdfPrintPages, MultipagePageLoadSaveAndSpacing)
{
    // The text form is columns, then rows: "3x2" is three across and two down.
    Props->Multipage()->SetcmdOptionsStr(QStringLiteral("3x2"));
    Props->Multipage()->SetXSpace(0.25);
    Props->Multipage()->SetYSpace(1.5);
    Props->SetPaperSize(8);
    const auto Page = LoadedPage<TWizardPDFPrinterMultiPageFrame>();
    EXPECT_EQ(Page->edPerWidth->Value(), 3);
    EXPECT_EQ(Page->edPerHeight->Value(), 2);
    EXPECT_DOUBLE_EQ(Page->edXSpace->Value(), 0.25);
    EXPECT_DOUBLE_EQ(Page->edYSpace->Value(), 1.5);
    EXPECT_EQ(Page->cbPaper->currentText(), "A3");
    EXPECT_EQ(Page->imgPreview->pixmap().size(), QSize(300, 200));
    // Column 105 in row 8 is the top left corner of the second cell, so an outline pixel there
    // shows that the picture was drawn for three columns.
    EXPECT_EQ(Page->imgPreview->pixmap().toImage().pixel(105, 8), qRgb(0x55, 0xAA, 0xFF));

    struct TRow
    {
        int Cols, Rows;
        bool Spaced;
    };
    // Spacing makes sense once there is more than one cell in either direction, so only 1x1
    // disables its controls. The last row returns to 1x1 to show that they are disabled again and
    // do not merely start that way.
    for (const TRow& Row : std::vector<TRow>{{1, 1, false}, {2, 1, true}, {1, 2, true}, {1, 1, false}}) {
        Page->edPerWidth->SetValue(Row.Cols);
        Page->edPerHeight->SetValue(Row.Rows);
        for (QWidget* Control : {static_cast<QWidget*>(Page->edXSpace), static_cast<QWidget*>(Page->lbXSpace),
                                 static_cast<QWidget*>(Page->edYSpace), static_cast<QWidget*>(Page->lbYSpace)})
            EXPECT_EQ(Control->isEnabled(), Row.Spaced) << Row.Cols << "x" << Row.Rows;
        // a change outside loading is saved at once
        EXPECT_EQ(Props->Multipage()->Cols(), Row.Cols);
        EXPECT_EQ(Props->Multipage()->Rows(), Row.Rows);
        // The options offer the scaling page only for a single page per sheet. This holds without
        // a call to Save, because the grid has already been written by the change itself.
        EXPECT_EQ(Props->WizardShowScaling(), !Row.Spaced);
    }

    Page->edPerWidth->SetValue(4);
    Page->edXSpace->SetValue(0.75);
    Page->cbPaper->setCurrentIndex(Page->cbPaper->findText(QStringLiteral("A5")));
    Page->Save();
    // The loop ended at 1x1, so the grid is now 4x1. A single row is left out of the text form,
    // giving "4" rather than "4x1".
    EXPECT_EQ(Props->Multipage()->cmdOptionsStr(), "4");
    EXPECT_DOUBLE_EQ(Props->Multipage()->XSpace(), 0.75);
    EXPECT_EQ(Props->PaperSize(), 11);
}

TEST_F(PdfPrintPages, MultipageLoadingSavesNothing)
{
    Props->Multipage()->SetcmdOptionsStr(QStringLiteral("2x2"));
    const auto Page = MakePage<TWizardPDFPrinterMultiPageFrame>();
    Page->edPerWidth->SetValue(5);  // before loading: saved as a change
    ASSERT_EQ(Props->Multipage()->Cols(), 5);
    // The options are changed behind the page, so the edit still holds 5 when Load starts. Had
    // Load saved while filling the controls, the old value could have found its way back into the
    // options.
    Props->Multipage()->SetCols(3);
    Props->SetPaperSize(0);
    Page->Load();
    // loading fills the edits without writing back (the paper stays unchosen)
    EXPECT_EQ(Props->PaperSize(), 0);
    EXPECT_EQ(Page->edPerWidth->Value(), 3);
}

TEST_F(PdfPrintPages, TrayGridRowsAndRememberedPapers)
{
    // Trays are identified by the printer's own bin number, not by their row. Bin 258 is "Tray 2",
    // the third one listed, so row 2 receives the focus.
    Props->SetPrinterBinIndex(258);
    Props->SetChoosePaperSource(true);
    auto Page = LoadedPage<TWizardPDFPrintBINFrame>();
    TComboGrid* Grid = Page->Grid;
    ASSERT_EQ(Grid->rowCount(), 4);
    const QStringList Names = {"Automatically Select", "Tray 1", "Tray 2", "Manual Feed"};
    const QStringList Bins = {"7", "257", "258", "4"};
    for (int Row = 0; Row < 4; ++Row) {
        EXPECT_EQ(Grid->CellText(Row, TWizardPDFPrintBINFrame::ColName), Names[Row]);
        EXPECT_EQ(Grid->CellText(Row, TWizardPDFPrintBINFrame::ColBin), Bins[Row]);
        EXPECT_EQ(Grid->CellText(Row, TWizardPDFPrintBINFrame::ColPaper), "");
    }
    EXPECT_EQ(Grid->FocusedRow(), 2);
    EXPECT_EQ(Grid->ComboColumn(), TWizardPDFPrintBINFrame::ColPaper);
    // The list starts with an empty entry, which lets the user clear a paper again, followed by
    // the papers of the current printer.
    EXPECT_EQ(Grid->ComboItems(), QStringList({"", "Letter", "Legal", "A3", "A4", "A5"}));
    EXPECT_TRUE(Page->cbChoose->isChecked());

    // Papers are remembered as soon as a cell edit is accepted, without Save. They are filed under
    // the printer's name and then the tray's name, not by row or bin number.
    Grid->AcceptEdit(1, TWizardPDFPrintBINFrame::ColPaper, QStringLiteral("A4"));
    Grid->AcceptEdit(3, TWizardPDFPrintBINFrame::ColPaper, QStringLiteral("Legal"));
    TPDFPrinterInfo* Remembered = Props->PrintersInfo().Find(QStringLiteral("Office Laser"));
    EXPECT_EQ(Remembered->Find(QStringLiteral("Tray 1"))->Paper(), "A4");
    EXPECT_EQ(Remembered->Find(QStringLiteral("Manual Feed"))->Paper(), "Legal");
    // choosing the empty entry forgets the paper
    Grid->AcceptEdit(3, TWizardPDFPrintBINFrame::ColPaper, QString());
    EXPECT_EQ(Remembered->Find(QStringLiteral("Manual Feed"))->Paper(), "");

    Grid->SetFocusedRow(3);
    Page->cbChoose->setChecked(false);
    Page->Save();
    // Save translates the focused row back into a bin number: row 3 is "Manual Feed", bin 4.
    EXPECT_EQ(Props->PrinterBinIndex(), 4);
    EXPECT_FALSE(Props->ChoosePaperSource());

    // The new page rebuilds its grid, so the A4 it shows for "Tray 1" must come from the
    // remembered printer information.
    Page = LoadedPage<TWizardPDFPrintBINFrame>();
    EXPECT_EQ(Page->Grid->CellText(1, TWizardPDFPrintBINFrame::ColPaper), "A4");
    EXPECT_EQ(Page->Grid->FocusedRow(), 3);
}

TEST_F(PdfPrintPages, TrayGridWithoutCurrentTrayFocusesNothing)
{
    // No tray has bin number 0, so no row matches. Save must then leave the number as it is and
    // not take the first tray.
    Props->SetPrinterBinIndex(0);
    const auto Page = LoadedPage<TWizardPDFPrintBINFrame>();
    EXPECT_EQ(Page->Grid->FocusedRow(), -1);
    Page->Save();
    EXPECT_EQ(Props->PrinterBinIndex(), 0);
}

TEST_F(PdfPrintPages, SeparatorPage)
{
    struct TRow
    {
        TPrintSeparator Separator;
        bool Document;
    };
    // The document name and page range are set once and stay the same for each separator kind.
    // They are shown even when their controls are disabled, so switching the kind does not lose
    // them.
    Props->SetSeparatorDocName(QStringLiteral("/docs/sep.pdf"));
    Props->SetSeparatorPageRange(QStringLiteral("1-2"));
    for (const TRow& Row : std::vector<TRow>{{TPDFPrintProperties::psNone, false},
                                             {TPDFPrintProperties::psBlank, false},
                                             {TPDFPrintProperties::psDocument, true}}) {
        Props->SetSeparator(Row.Separator);
        const auto Page = LoadedPage<TWizardPDFPrintSeparatorFrame>();
        EXPECT_EQ(Page->rbNothing->isChecked(), Row.Separator == TPDFPrintProperties::psNone);
        EXPECT_EQ(Page->rbBlank->isChecked(), Row.Separator == TPDFPrintProperties::psBlank);
        EXPECT_EQ(Page->rbDocument->isChecked(), Row.Document);
        for (QWidget* Control : {static_cast<QWidget*>(Page->lbDocName), static_cast<QWidget*>(Page->edDocName),
                                 static_cast<QWidget*>(Page->lbPageRange), static_cast<QWidget*>(Page->edPageRange)})
            EXPECT_EQ(Control->isEnabled(), Row.Document);
        EXPECT_EQ(Page->edDocName->text(), "/docs/sep.pdf");
        EXPECT_EQ(Page->edPageRange->text(), "1-2");
    }

    const auto Page = LoadedPage<TWizardPDFPrintSeparatorFrame>();
    TScopedDialogRecorder Dialogs;
    // Answers are used up in the order they are queued: the first click is cancelled and must keep
    // the old name, the second picks a file.
    Dialogs->AnswerCancel(TDialogKind::Open);
    Dialogs->AnswerFile(TDialogKind::Open, QStringLiteral("/other/cover.pdf"));
    Page->edDocNameButtonClick();
    EXPECT_EQ(Page->edDocName->text(), "/docs/sep.pdf");
    Page->edDocNameButtonClick();
    EXPECT_EQ(Page->edDocName->text(), "/other/cover.pdf");
    ASSERT_EQ(Dialogs->Calls().size(), 2);
    EXPECT_EQ(Dialogs->Calls()[0].Title, "Open PDF Document...");
    EXPECT_EQ(Dialogs->Calls()[0].Filter, "Adobe PDF files (*.pdf)|*.pdf|Any files (*.*)|*.*");
    // The dialog is offered the name currently in the edit, so the user starts from the document
    // chosen before.
    EXPECT_EQ(Dialogs->Calls()[0].FileName, "/docs/sep.pdf");

    // The loop left the separator at psDocument, so the controls are enabled until this click.
    Page->rbBlank->click();
    EXPECT_FALSE(Page->edDocName->isEnabled());
    Page->edPageRange->setText(QStringLiteral("3"));
    Page->Save();
    EXPECT_EQ(Props->Separator(), TPDFPrintProperties::psBlank);
    // Name and range are stored although a blank sheet is chosen and their edits are disabled,
    // ready for a later switch back to a document.
    EXPECT_EQ(Props->SeparatorDocName(), "/other/cover.pdf");
    EXPECT_EQ(Props->SeparatorPageRange(), "3");
}

TEST_F(PdfPrintPages, FinishPageSummary)
{
    struct TRow
    {
        int Files;
        QString Text;
    };
    // Zero takes the plural form as well; only exactly one file gives "1 document".
    for (const TRow& Row : std::vector<TRow>{{0, "0 documents"}, {1, "1 document"}, {2, "2 documents"}}) {
        Props->List().Clear();
        for (int I = 0; I < Row.Files; ++I)
            Props->List().Add(QStringLiteral("/docs/%1.pdf").arg(I));
        const auto Page = LoadedPage<TWizardPDFPrintFinishFrame>();
        EXPECT_EQ(Page->lbDocuments->text(), Row.Text);
        EXPECT_EQ(Page->lbPrinter->text(), "Office Laser");
    }
}

TEST_F(PdfPrintPages, FinishPageSettingsDialog)
{
    auto Owned = std::make_unique<TFakePrintDialog>();
    // The plain pointer is kept so that the test can change the answers after ownership has moved
    // to the service. It is valid until the previous service is put back at the end of the test.
    TFakePrintDialog* Dialog = Owned.get();
    auto Previous = SetPrintDialogService(std::move(Owned));
    const auto Page = LoadedPage<TWizardPDFPrintFinishFrame>();

    Props->SetCopies(2);
    Dialog->Accept = false;
    Page->bnSettings->click();
    EXPECT_EQ(Dialog->Calls, 1);
    // AdvancedSetup records that the dialog was accepted, so a cancel must leave it off along with
    // the copy count.
    EXPECT_FALSE(Props->AdvancedSetup);
    EXPECT_EQ(Props->Copies(), 2);

    Dialog->Accept = true;
    Dialog->Copies = 3;
    Page->bnSettings->click();
    EXPECT_TRUE(Props->AdvancedSetup);
    EXPECT_EQ(Props->Copies(), 3);
    // The accepted count of 3 is kept in the options, while the printer's own dialog data stays at
    // one copy.
    EXPECT_EQ(Props->Printer().Dialog().Copies, 1);
    SetPrintDialogService(std::move(Previous));
}

TEST_F(PdfPrintPages, PagesRunInsideTheWizard)
{
    const auto Scheme = ParseScheme(R"(<wizard>
        <page class="PDFPrinterSelect" caption="Printer"/>
        <page class="Header" caption="Header"/>
        <page class="HeaderImage" caption="Header image"/>
        <page class="Footer" caption="Footer"/>
        <page class="FooterImage" caption="Footer image"/>
        <page class="PDFOrientation" caption="Orientation"/>
        <page class="PDFTray" caption="Tray"/>
        <page class="PDFPageRange" caption="Pages to print"/>
        <page class="PDFPrintMultipage" caption="Multipage"/>
        <page class="PDFScaling" caption="Scaling"/>
        <page class="PDFColor" caption="Color"/>
        <page class="PDFPrintQuality" caption="Quality"/>
        <page class="PDFPrintSeparator" caption="Separator"/>
        <page class="PDFPrintFinish" caption="Finish"/>
    </wizard>)");
    // The expected frame classes, in the order of the scheme's pages. The loop below also takes
    // its number of steps from this list, so a page added to the scheme needs an entry here too.
    const QStringList Classes = {"TWizardPDFPrintSelectPrinterFrame", "TWizardHeaderFrame",
                                 "TWizardHeaderImageFrame",           "TWizardFooterFrame",
                                 "TWizardFooterImageFrame",           "TWizardPDFPrintOrinentationFrame",
                                 "TWizardPDFPrintBINFrame",           "TWizardPDFPrinterRangeFrame",
                                 "TWizardPDFPrinterMultiPageFrame",   "TWizardPDFPrintScaleFrame",
                                 "TWizardPDFPrintColorFrame",         "TWizardPDFPrintQualityFrame",
                                 "TWizardPDFPrintSeparatorFrame",     "TWizardPDFPrintFinishFrame"};
    Props->List().Add(QStringLiteral("/docs/a.pdf"));  // START needs a source
    TScopedMessageRecorder Messages;
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    QStringList Seen;
    // The callback plays the user while the wizard runs. It finds controls by object name, so it
    // needs no knowledge of which page is current and acts only where a control of that name
    // exists.
    const bool Started = RunWizard(Wizard, Props.get(), [&] {
        for (int Step = 0; Step < Classes.size(); ++Step) {
            QWidget* Page = Wizard.CurrentFrame();
            Seen << QString::fromLatin1(Page->metaObject()->className());
            if (auto* Set = Page->findChild<QRadioButton*>(QStringLiteral("rbSet"))) {
                Set->click();
                Page->findChild<QRadioButton*>(QStringLiteral("rbLandscape"))->click();
            }
            if (auto* Pages = Page->findChild<QRadioButton*>(QStringLiteral("rbPages"))) {
                Pages->click();
                Page->findChild<QLineEdit*>(QStringLiteral("edPages"))->setText(QStringLiteral("1-3"));
            }
            // Next is clicked one time fewer than there are pages, leaving the last page current
            // when bnFinish is clicked.
            if (Step + 1 < Classes.size())
                Wizard.bnNext->click();
        }
        Wizard.bnFinish->click();
    });
    EXPECT_TRUE(Started);
    EXPECT_EQ(Seen, Classes);
    EXPECT_TRUE(Messages->Texts().isEmpty()) << Messages->Texts().join(u'\n').toStdString();
    EXPECT_FALSE(Props->AutoRotate());
    EXPECT_EQ(Props->Orientation(), potLandScape);
    EXPECT_EQ(Props->Range(), "1-3");
}

// Adds what the finish page needs to write a command file: a project whose command keys come from
// PrintScheme, plus a range and a destination whose treatment in the file can be checked.
class PdfPrintPagesBatFile : public PdfPrintPages
{
protected:
    void SetUp() override
    {
        PdfPrintPages::SetUp();
        Project = std::make_unique<TCodeTestProject>(PrintScheme, PropertiesClassOf<TPDFPrintProperties>());
        ProjectData->CheckCommandKeys();
        Keys = dynamic_cast<TConverterCommandKeys*>(ProjectData->CommandKeys.get());
        ASSERT_NE(Keys, nullptr);
        // Remembers which options the key table belongs to before anything is saved, so that
        // ExpectGivenBack can tell whether the table was returned to its owner.
        TableOwner = Keys->Properties();
        Props->SetRange(QStringLiteral("1-3"));
        Props->SetDestination(QStringLiteral("/out/printed"));
    }

    void TearDown() override
    {
        // The project is released before the base class releases the options and the printer
        // backend, the reverse of SetUp.
        Project.reset();
        PdfPrintPages::TearDown();
    }

    // The command file written for a save dialog answered with Answer.
    QByteArray SaveBat(const QString& Answer, const QString& Expected)
    {
        // Answer is what the user enters in the dialog and Expected is the file that should
        // result; they differ when the page has to add the extension. The project and options are
        // checked for being restored before the file is read.
        const auto Page = LoadedPage<TWizardPDFPrintFinishFrame>();
        TScopedDialogRecorder Dialogs;
        Dialogs->AnswerFile(TDialogKind::Save, Answer);
        Page->btnSaveBatClick();
        EXPECT_EQ(Dialogs->Calls().size(), 1);
        // EXPECT_EQ does not stop the test, so this guards the access to the first call when no
        // dialog was opened.
        if (!Dialogs->Calls().isEmpty()) {
            EXPECT_EQ(Dialogs->Calls()[0].Filter, "Command files (*.bat)|*.bat|Any files (*.*)|*.*");
            EXPECT_EQ(Dialogs->Calls()[0].FileName, "Convert.bat");
        }
        ExpectGivenBack();
        return ReadTestFile(Expected, QByteArray());  // empty when nothing was written
    }

    // Writing the command file may borrow the key table and change the destination only for its
    // duration. Both have to be back afterwards, including when writing fails with an exception.
    void ExpectGivenBack()
    {
        EXPECT_EQ(Keys->Properties(), TableOwner);
        EXPECT_EQ(Props->Destination(), "/out/printed");
    }

    // The command line starts with the running program's own full path, in quotes so that spaces
    // in it do no harm.
    QString Program() const { return u'"' + QCoreApplication::applicationFilePath() + u'"'; }

    std::unique_ptr<TCodeTestProject> Project;
    TConverterCommandKeys* Keys = nullptr;
    TCustomProperties* TableOwner = nullptr;
};

TEST_F(PdfPrintPagesBatFile, OneSourceIsQuotedWithItsFullPath)
{
    // The space and the non-ASCII letter in the name show that the path is quoted and that the
    // file is written as UTF-8.
    Props->List().Add(Dir.filePath(QStringLiteral("docs/Übersicht 1.pdf")));
    const QString Name = Dir.filePath(QStringLiteral("print"));
    const QByteArray Bytes = SaveBat(Name, Name + ".bat");
    const QString Line = Program() + QStringLiteral(" \"") + Dir.filePath(QStringLiteral("docs/Übersicht 1.pdf"))
                         + QStringLiteral("\" ");
    ASSERT_TRUE(Bytes.endsWith("\r\n")) << Bytes.constData();
    // Together with the check above, this means the file holds exactly one line, ended by CR LF.
    EXPECT_EQ(Bytes.count("\r\n"), 1);
    const QString Text = QString::fromUtf8(Bytes);
    EXPECT_TRUE(Text.startsWith(Line)) << Bytes.constData();
    EXPECT_TRUE(Text.contains(QStringLiteral("-rn \"1-3\""))) << Bytes.constData();
    EXPECT_TRUE(Text.contains(QStringLiteral("-o portrait"))) << Bytes.constData();
    // The destination set in SetUp is left out of the command, yet SaveBat has just checked that
    // the options still hold it.
    EXPECT_FALSE(Text.contains(QStringLiteral("/out/printed"))) << Bytes.constData();
}

TEST_F(PdfPrintPagesBatFile, SeveralSourcesGiveTheirBaseFolder)
{
    struct TRow
    {
        bool BaseSet;  // the list has factored out its base folder
    };
    for (const TRow& Row : std::vector<TRow>{{true}, {false}}) {
        Props->List().Clear();
        // The list is shared by both rows, so a base folder found in the first must be cleared
        // before the second.
        Props->List().SetBasePath(QString());
        Props->List().Add(Dir.filePath(QStringLiteral("docs/a.pdf")));
        Props->List().Add(Dir.filePath(QStringLiteral("docs/sub/b.pdf")));
        if (Row.BaseSet)
            Props->List().FindBasePath();
        const QString Name = Dir.filePath(QStringLiteral("several.bat"));
        const QString Text = QString::fromUtf8(SaveBat(Name, Name));
        // Both files lie under docs/, one of them in a subfolder, so their common folder is given
        // once instead of each name. The closing quote followed by " -" shows that options come
        // next and no file names follow.
        EXPECT_TRUE(Text.startsWith(Program() + QStringLiteral(" \"") + Dir.filePath(QStringLiteral("docs/"))
                                    + QStringLiteral("\" -")))
            << Text.toStdString();
    }
}

TEST_F(PdfPrintPagesBatFile, ExtensionOnlyWhenTheNameHasNone)
{
    Props->List().Add(QStringLiteral("/docs/a.pdf"));
    // "run" has no extension and becomes "run.bat", while "run.cmd" keeps its own; the last check
    // rules out a second extension being appended.
    EXPECT_FALSE(SaveBat(Dir.filePath(QStringLiteral("run")), Dir.filePath(QStringLiteral("run.bat"))).isEmpty());
    EXPECT_FALSE(SaveBat(Dir.filePath(QStringLiteral("run.cmd")), Dir.filePath(QStringLiteral("run.cmd"))).isEmpty());
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("run.cmd.bat"))));
}

TEST_F(PdfPrintPagesBatFile, CancelledOrUnwritableChangesNothing)
{
    Props->List().Add(QStringLiteral("/docs/a.pdf"));
    const auto Page = LoadedPage<TWizardPDFPrintFinishFrame>();
    TScopedDialogRecorder Dialogs;
    Dialogs->AnswerCancel(TDialogKind::Save);
    Page->btnSaveBatClick();
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).filter(QStringLiteral(".bat")).isEmpty());

    Dialogs->AnswerFile(TDialogKind::Save, Dir.filePath(QStringLiteral("missing/folder/run.bat")));
    // The folder does not exist, so creating the file throws. The key table and the destination
    // must still be restored on this path, which is why the check follows the exception.
    EXPECT_THROW(Page->btnSaveBatClick(), EFCreateError);
    ExpectGivenBack();
}

}  // namespace
