/*
 * Checks the wizard pages for HTML conversion by a round trip: options are set, OpenPage builds
 * and loads a page over them, the test works the controls, and Save must write the expected values
 * back. Save is what moves edits into the options, so checks on the options follow it. Several
 * tests also look at what Save must leave alone, such as flags without a box or a format that is
 * not listed. The URL page additionally needs a project whose scheme names the converters, and
 * that project has to exist before the page is built.
 */
#include "snippetry/wizard/pages/html_pages.h"

#include "code_wizard_fixture.h"
#include "format_pages_fixture.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/options/project_data.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

namespace {

using THTM = THTMLConvertProperties;

// The JPEG entry has a name that differs from its value JPG. This lets the URL page test tell
// whether captions come from the name and the stored type is matched by the value.
const QByteArray WebScheme = R"(<?xml version="1.0"?>
<converters wizard="Weftmark">
  <convert name="URL" value="URL"/>
  <convert name="PDF" value="PDF"/>
  <convert name="JPEG" value="JPG"/>
  <convert name="TIFF" value="TIFF"/>
</converters>
)";

TEST(HtmlPages, RegisteredUnderTheirSchemeNames)
{
    const struct
    {
        const char* Name;
        const char* Heading;
    } Rows[] = {
        {"HTMURL", "Convert web page"},
        {"SelectTIFFile", "Select the destination folder for your output file."},
        {"HTMEngine", "Used HTML engine"},
        {"HTMOptions", "Set the html options"},
        {"HTMTextCodePage", "Choose text codepage"},
        {"ImageFormat", "Select output image format\nfor render HTML images"},
        {"HTMXLSConvertMethod", "Select the conversion method"},
        {"HTMTOC", "Set table of content properties"},
        {"HTMPDFQuality", "Set the quality settings"},
        {"HTMPDFWatermark", "Select watermark properties\nto resulting document"},
    };
    for (const auto& Row : Rows) {
        // Pages are looked up by name in the wizard manager, as a scheme would refer to them. The
        // check for null has to be an ASSERT, because the next line calls through the pointer.
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(QLatin1String(Row.Name));
        ASSERT_NE(FrameClass, nullptr) << Row.Name;
        EXPECT_EQ(FrameClass->Create(nullptr)->Label1->text(), QLatin1String(Row.Heading)) << Row.Name;
    }
}

TEST(HtmlPages, OptionsOfTheSetOrItsHtmlGroup)
{
    THTM Own;
    THTMLWizardTOCFrame Page;
    Page.SetProperties(&Own);
    EXPECT_EQ(Page.GetProperties(), &Own);
    TFormatTestProperties Other;
    THTMLWizardTOCFrame Foreign;
    // Setting a foreign option set is accepted; the error comes when the page asks for its HTML
    // options. This set has Paper, PDF, Doc, TIFF and TOC groups but none for HTML.
    Foreign.SetProperties(&Other);
    EXPECT_THROW(Foreign.GetProperties(), EConvertError);
}

TEST(HtmlPages, UrlPageListsTheSchemeTargetsButURL)
{
    // The page takes its targets from the project's scheme, so Project is declared before the page
    // and outlives it.
    TCodeTestProject Project{WebScheme, PropertiesClassOf<THTM>()};
    THTM Options;
    Options.SetConvertType(THTM::htJPG);
    const auto Page = OpenPage<THTMWizardURLFrame>(Options);
    EXPECT_EQ(Page->rgConvert->Items(), QStringList({"PDF", "JPEG", "TIFF"}));
    EXPECT_EQ(Page->rgConvert->ItemIndex(), 1) << "the JPEG item stands for JPG";
    EXPECT_EQ(Page->rgConvert->Columns(), 3);

    // Item 0 is PDF. The choice reaches the options with the first Save in the loop and is checked
    // after it.
    Page->rgConvert->SetItemIndex(0);
    const struct
    {
        const char* Typed;
        bool Next;
        const char* Stored;
    } Cases[] = {
        {"www.example.com/a.html", true, "http://www.example.com/a.html"},
        {"https://example.org/b", true, "https://example.org/b"},
        {"ftp://example.org/c", true, "ftp://example.org/c"},
        {"   ", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& Case : Cases) {
        Page->edURL->setText(QLatin1String(Case.Typed));
        EXPECT_EQ(Page->CanNext(), Case.Next) << Case.Typed;
        if (!Case.Stored)
            continue;
        Page->Save();
        // The address replaces the one saved before it. Without that, the list would hold two
        // entries after the second row.
        ASSERT_EQ(Options.List().Count(), 1) << Case.Typed;
        EXPECT_EQ(Options.List().Paths(0), QLatin1String(Case.Stored));
    }
    EXPECT_EQ(Options.ConvertType(), THTM::htPDF);

    const auto Reloaded = OpenPage<THTMWizardURLFrame>(Options);
    // The two blank rows came last but were not saved, so the ftp address is still the stored one.
    EXPECT_EQ(Reloaded->edURL->text(), QStringLiteral("ftp://example.org/c"));
    EXPECT_EQ(Reloaded->rgConvert->ItemIndex(), 0);
}

TEST(HtmlPages, UrlPageNeedsTheConverters)
{
    // The scheme is valid XML with a wizard element but no converters. The page must refuse it in
    // its constructor, with this message, rather than appear with an empty target list.
    TCodeTestProject Project{QByteArray("<?xml version=\"1.0\"?>\n<wizard caption=\"x\"/>\n"),
                             PropertiesClassOf<THTM>()};
    try {
        THTMWizardURLFrame Page;
        ADD_FAILURE() << "made without converters";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Can not init converters"));
    }
}

TEST(HtmlPages, TiffFileStoresSeparatePagesInverted)
{
    QTemporaryDir Dir;
    THTM Options;
    Options.SetDestination(Dir.filePath(QStringLiteral("out.tiff")));
    // The option and the box have opposite meanings: Multipage false means separate pages, so the
    // box is checked, and clearing it must store Multipage as true.
    Options.TIFF()->SetMultipage(false);
    const auto Page = OpenPage<THTMWizardSelectTIFFileFrame>(Options);
    EXPECT_TRUE(Page->cbTiffSeparatePages->isChecked());
    EXPECT_GT(Page->pnSubType->y(), Page->cbTiffSeparatePages->y()) << "the box gets a row of its own";
    Page->cbTiffSeparatePages->setChecked(false);
    Page->Save();
    EXPECT_TRUE(Options.TIFF()->Multipage());
}

TEST(HtmlPages, EngineWithoutTheChromeComponent)
{
    THTM Options;
    Options.SetEngine(THTM::hteInternal);
    const auto Page = OpenPage<THTMWizardEngineFrame>(Options);
    EXPECT_EQ(Page->rgEngine->ItemIndex(), 1);
    EXPECT_EQ(Page->rgEngine->Items().value(0), QStringLiteral("Chrome (download additional package)"));
    // isVisibleTo asks whether the button would appear together with the page, so the answer does
    // not depend on the page being on the screen.
    EXPECT_TRUE(Page->btnDownloadChrome->isVisibleTo(Page.get()));
    Page->Save();
    EXPECT_EQ(Options.Engine(), THTM::hteInternal);

    // Item 0 is Chrome. Save must end in EAbort, which keeps the wizard from going on with an
    // engine that is not there, and must leave the stored engine as it was. Since the selection
    // goes back to item 1, the next Save succeeds.
    Page->rgEngine->SetItemIndex(0);
    try {
        Page->Save();
        ADD_FAILURE() << "a Chrome engine that cannot be had was accepted";
    } catch (const EAbort& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("ChromeEngine"));
    }
    EXPECT_EQ(Page->rgEngine->ItemIndex(), 1) << "the page falls back to the internal engine";
    Page->Save();
    EXPECT_EQ(Options.Engine(), THTM::hteInternal);
}

// The flag sets are changed box by box and not rebuilt from the boxes. A flag that has no box on
// the page therefore has to survive Save.
TEST(HtmlPages, OptionBoxesChangeOnlyTheirMembers)
{
    THTM Options;
    Options.SetConvertType(THTM::htPDF);
    Options.SetLoadOptions({THTM::hotNoBkgnd, THTM::hotJavascript});
    Options.SetPDFOptions({THTM::hpoIntelligentShrinking, THTM::hpoGrayscale});
    // The engine is set on the options directly, so the component check of the engine page plays
    // no part here.
    Options.SetEngine(THTM::hteChrome);
    Options.SetLoadDelay(5);
    const auto Page = OpenPage<THTMWizardOptionsFrame>(Options);
    EXPECT_TRUE(Page->gbPDF->isVisibleTo(Page.get()));
    EXPECT_TRUE(Page->cbNoBkgnd->isChecked());
    EXPECT_TRUE(Page->cbJavascript->isChecked());
    EXPECT_FALSE(Page->cbLoadImages->isChecked());
    EXPECT_TRUE(Page->cbGrayscale->isChecked());
    EXPECT_TRUE(Page->edDelay->isEnabled());
    Page->cbNoBkgnd->setChecked(false);
    Page->cbFitLargeImages->setChecked(true);
    Page->edDelay->SetValue(7);
    Page->Save();
    // Two load flags were set and one box was cleared, so NoBkgnd is gone and Javascript remains.
    EXPECT_EQ(Options.LoadOptions(), THTM::THTMLoadOptions(THTM::hotJavascript));
    EXPECT_TRUE(Options.PDFOptions().testFlag(THTM::hpoIntelligentShrinking)) << "a member without a box stays";
    EXPECT_EQ(Options.ViewOptions(), THTM::THTMViewOptions(THTM::htvFitImages));
    EXPECT_EQ(Options.LoadDelay(), 7);

    Options.SetConvertType(THTM::htJPG);
    Options.SetEngine(THTM::hteInternal);
    // A second page is opened because target and engine changed in the options; it has to show the
    // new state from its own loading.
    const auto Internal = OpenPage<THTMWizardOptionsFrame>(Options);
    EXPECT_FALSE(Internal->gbPDF->isVisibleTo(Internal.get()));
    EXPECT_FALSE(Internal->edDelay->isEnabled());
    EXPECT_FALSE(Internal->lbDelay->isEnabled());
    // A value can still be put into the disabled field from code. Save must ignore it, so the 7
    // from the first page stays and 30 is dropped.
    Internal->edDelay->SetValue(30);
    Internal->Save();
    EXPECT_EQ(Options.LoadDelay(), 7) << "the delay is only for the Chrome engine";
}

TEST(HtmlPages, TextCodePageAndTocAreBound)
{
    THTM Options;
    Options.SetTextCodePage(THTM::hcpUnicode);
    Options.SetTextJustify(false);
    const auto Page = OpenPage<THTMWizardTextCodePageFrame>(Options);
    // The item index follows the code page: 1 stands for Unicode and 2 for UTF-8.
    EXPECT_EQ(Page->rgCodepage->ItemIndex(), 1);
    EXPECT_FALSE(Page->cbJustify->isChecked());
    Page->rgCodepage->SetItemIndex(2);
    Page->cbJustify->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.TextCodePage(), THTM::hcpUTF8);
    EXPECT_TRUE(Options.TextJustify());

    const auto Toc = OpenPage<THTMLWizardTOCFrame>(Options);
    EXPECT_FALSE(Toc->cbTOC->isChecked());
    Toc->cbTOC->setChecked(true);
    Toc->Save();
    EXPECT_TRUE(Options.TOC()->Visible());
}

TEST(HtmlPages, ImageFormatItems)
{
    // An Item of -1 means that the page has no entry for the stored format and selects nothing.
    // Saving then must not overwrite it: a stored GIF is still GIF afterwards.
    const struct
    {
        THTM::TgtOutputImageFormat Stored;
        int Item;
    } Cases[] = {
        {THTM::ifBMP, 0},  {THTM::ifJPEG, 1}, {THTM::ifCCITT3, 2},    {THTM::ifCCITT4, 3},
        {THTM::ifGIF, -1}, {THTM::ifPNG, -1}, {THTM::ifMetafile, -1},
    };
    for (const auto& Case : Cases) {
        // New options for each row keep one format from leaking into the next.
        THTM Options;
        Options.SetOutputImageFormat(Case.Stored);
        const auto Page = OpenPage<THTMWizardImageFormatFrame>(Options);
        EXPECT_EQ(Page->rgImageFormat->ItemIndex(), Case.Item) << int(Case.Stored);
        Page->Save();
        EXPECT_EQ(Options.OutputImageFormat(), Case.Stored) << "an unlisted format stays";
    }
    THTM Options;
    const auto Page = OpenPage<THTMWizardImageFormatFrame>(Options);
    Page->rgImageFormat->SetItemIndex(1);
    // This resolution goes to the Picture group, unlike the one on the PDF quality page, which is
    // stored as PDFImageDPI.
    Page->edImageDPI->SetValue(150);
    Page->Save();
    EXPECT_EQ(Options.OutputImageFormat(), THTM::ifJPEG);
    EXPECT_EQ(Options.Picture()->DPI(), 150);
}

TEST(HtmlPages, SpreadsheetMethod)
{
    THTM Options;
    const auto Page = OpenPage<THTMXLSConvertMethodWizardFrame>(Options);
    // New options start with the complex method. The test then goes to the simple one and back on
    // the same page, so both directions are saved.
    EXPECT_TRUE(Page->rbComplex->isChecked());
    Page->rbSimple->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.XLSConvertMethod(), THTM::hxmSimpleTable);
    Page->rbComplex->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.XLSConvertMethod(), THTM::hxmComplex);
}

TEST(HtmlPages, PdfQuality)
{
    THTM Options;
    // Forms has no box used here and must survive, LowQuality is cleared through its box, and
    // EnlargeImages is added. The final set is thus Forms and EnlargeImages.
    Options.SetPDFOptions({THTM::hpoForms, THTM::hpoLowQuality});
    Options.JPEG()->SetQuality(60);
    const auto Page = OpenPage<THTMWizardPDFQualityFrame>(Options);
    EXPECT_TRUE(Page->cbLowquality->isChecked());
    EXPECT_FALSE(Page->cbGrayscale->isChecked());
    EXPECT_EQ(Page->Quality.Bar->value(), 60);
    // The values 600 and 100 are the defaults of a new option set, as the test has not touched
    // them yet.
    EXPECT_EQ(Page->edImageDPI->Value(), 600);
    EXPECT_EQ(Page->edZoom->Value(), 100);
    EXPECT_EQ(Page->edZoom->Increment(), 10);
    Page->cbLowquality->setChecked(false);
    Page->cbEnlargeImages->setChecked(true);
    Page->Quality.Bar->setValue(90);
    Page->edZoom->SetValue(150);
    Page->edImageDPI->SetValue(300);
    Page->Save();
    EXPECT_EQ(Options.PDFOptions(), THTM::THTMPDFOptions({THTM::hpoForms, THTM::hpoEnlargeImages}));
    EXPECT_EQ(Options.JPEG()->Quality(), 90);
    EXPECT_EQ(Options.Zoom(), 150);
    EXPECT_EQ(Options.PDFImageDPI(), 300);
}

TEST(HtmlPages, WatermarkPositionButtonsShowTheirPosition)
{
    THTM Options;
    const auto Page = OpenPage<THTMWizardPDFWatermarkFrame>(Options);
    const QStringList Names = {"Left top",     "Center top",  "Right top",     "Left center", "Center",
                               "Right center", "Left bottom", "Center bottom", "Right bottom"};
    QList<QImage> Pictures;
    // Button ids run from 1 to 9, row by row from the top left, while the list of names starts at
    // 0, hence Tag - 1.
    for (int Tag = 1; Tag <= 9; ++Tag) {
        const QAbstractButton* Button = Page->Positions->button(Tag);
        ASSERT_NE(Button, nullptr) << Tag;
        EXPECT_EQ(Button->toolTip(), Names.at(Tag - 1));
        EXPECT_EQ(Button->accessibleName(), Names.at(Tag - 1));
        ASSERT_FALSE(Button->icon().isNull()) << Tag;
        Pictures << Button->icon().pixmap(Button->iconSize()).toImage();
    }
    // Comparing each picture with those behind it covers all 36 pairs of the nine buttons once,
    // which catches two positions sharing an icon.
    for (int I = 0; I < Pictures.size(); ++I)
        for (int J = I + 1; J < Pictures.size(); ++J)
            EXPECT_NE(Pictures.at(I), Pictures.at(J)) << "positions " << I + 1 << " and " << J + 1 << " look alike";
}

TEST(HtmlPages, WatermarkPositionsAndFontSize)
{
    THTM Options;
    Options.Watermark()->SetText(QStringLiteral("DRAFT"));
    Options.Watermark()->SetRange(QStringLiteral("1-5,10"));
    Options.Watermark()->SetVertPos(wvpCenter);
    Options.Watermark()->SetHorizPos(whpCenter);
    Options.Watermark()->Font()->SetSize(36);
    Options.Watermark()->Font()->SetStyle({fsBold, fsItalic});
    const auto Page = OpenPage<THTMWizardPDFWatermarkFrame>(Options);
    // The id is row * 3 + column + 1, with both counted from 0. Centre and centre give 1 * 3 + 1 +
    // 1 = 5.
    EXPECT_EQ(Page->Positions->checkedId(), 5);
    EXPECT_EQ(Page->edText->text(), QStringLiteral("DRAFT"));
    EXPECT_EQ(Page->edRange->text(), QStringLiteral("1-5,10"));
    EXPECT_EQ(Page->edFontSize->currentText(), QStringLiteral("36"));

    // Position 5 is left out because the page started on it and the check above covers it. Bottom
    // left, for example, is 2 * 3 + 0 + 1 = 7.
    const struct
    {
        int Tag;
        TWatermarkVerticalPosition Vert;
        TWatermarkHorizontalPosition Horiz;
    } Cases[] = {
        {1, wvpTop, whpLeft},     {2, wvpTop, whpCenter},  {3, wvpTop, whpRight},     {4, wvpCenter, whpLeft},
        {6, wvpCenter, whpRight}, {7, wvpBottom, whpLeft}, {8, wvpBottom, whpCenter}, {9, wvpBottom, whpRight},
    };
    for (const auto& Case : Cases) {
        Page->Positions->button(Case.Tag)->click();
        Page->Save();
        EXPECT_EQ(Options.Watermark()->VertPos(), Case.Vert) << Case.Tag;
        EXPECT_EQ(Options.Watermark()->HorizPos(), Case.Horiz) << Case.Tag;
    }
    // Bold and italic were set before loading, and saving this page resets them although no
    // control was touched for it.
    EXPECT_EQ(Options.Watermark()->Font()->Style(), TFontStyles()) << "the style is emptied";
    // The size field takes free text. Text that is no number falls back to 12, not to the 36
    // loaded before.
    Page->edFontSize->setCurrentText(QStringLiteral("big"));
    Page->Save();
    EXPECT_EQ(Options.Watermark()->Font()->Size(), 12);
}

}  // namespace
