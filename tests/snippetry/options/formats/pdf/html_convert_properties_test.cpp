#include "snippetry/options/formats/pdf/html_convert_properties.h"

#include "pdf_routines_fixture.h"
#include "platform/printing/fake_printer_backend.h"
#include "platform/printing/printer.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"

#include <QTemporaryDir>

namespace {

using THTML = THTMLConvertProperties;

class HtmlConvertOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedDefault = DefaultFolder;
        SavedLast = LastDestinationFolder;
    }
    void TearDown() override
    {
        DefaultFolder = SavedDefault;
        LastDestinationFolder = SavedLast;
    }
    QString SavedDefault;
    QString SavedLast;
};

TEST_F(HtmlConvertOptions, DefaultsOfTheGroups)
{
    THTML Props;
    EXPECT_EQ(Props.ConvertType(), THTML::htDOC);
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("doc"));
    EXPECT_TRUE(Props.Paper()->Options().testFlag(ppoAutoRotate));
    EXPECT_TRUE(Props.Paper()->AvailableOptions().testFlag(ppoAutoRotate));
    EXPECT_TRUE(Props.TIFF()->CmdBreakByPages());
    EXPECT_TRUE(Props.TIFF()->Multipage());
    EXPECT_EQ(Props.TIFF()->Compression(), ioTIFF_G4FAX);
    EXPECT_TRUE(Props.JPEG()->CmdBreakByPages());
    EXPECT_TRUE(Props.Image()->CmdBreakByPages());
    EXPECT_EQ(Props.Picture()->SizeType(), pstSize);
    EXPECT_EQ(Props.RenderItemsStr(), QStringLiteral("text,images"));
    EXPECT_EQ(Props.BackgroundColor(), QStringLiteral("white"));
    EXPECT_EQ(Props.DUDMode(), THTML::dudGDI);
    EXPECT_EQ(Props.TOC()->LineColor(), RGBToColor(192, 192, 192));
    EXPECT_EQ(Props.TOC()->Font()->Name(), QStringLiteral("Calibri"));
    EXPECT_TRUE(Props.PropertyOptions().testFlag(potControlCombine));
    for (const char* Group : {"Paper", "PDF", "TIFF", "JPEG", "Image", "Picture", "Watermark", "Doc", "Title", "TOC"})
        EXPECT_NE(Props.FindProperty(QLatin1String(Group)), nullptr) << Group;
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Info")), nullptr) << "a sub-object of PDF, not of the set";
}

TEST_F(HtmlConvertOptions, ConvertTypeSideEffects)
{
    THTML Props;
    Props.SetConvertType(THTML::htXPS);
    EXPECT_EQ(Props.PDF()->FontEmbedding(), feFull);
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("xps"));
    Props.SetDUDMode(THTML::dudDX);
    Props.SetConvertType(THTML::htEMF);
    EXPECT_EQ(Props.DUDMode(), THTML::dudGDI);
    Props.SetConvertType(THTML::htJPG);
    EXPECT_EQ(Props.JPEG()->ImageOptions(), iffOneLongPage);
    EXPECT_EQ(Props.TIFF()->ImageOptions(), iffBreakByPages) << "only the current format";

    const char* Exts[] = {"doc", "pdf", "xlsx", "jpg", "tiff", "gif",   "png", "txt", "txt",
                          "rtf", "emf", "prn",  "svg", "html", "xhtml", "odt", "xps", "eml"};
    for (int Type = THTML::htDOC; Type <= THTML::htEML; ++Type) {
        Props.SetConvertType(THTML::THTMLConvertType(Type));
        EXPECT_EQ(Props.DefaultExt, QLatin1String(Exts[Type])) << Type;
    }
}

TEST_F(HtmlConvertOptions, ConvertTypeTexts)
{
    THTML Props;
    Props.SetConvertTypeStr(QStringLiteral("pdf"));
    EXPECT_EQ(Props.ConvertType(), THTML::htPDF);
    Props.SetConvertTypeStr(QStringLiteral("url"));
    EXPECT_TRUE(Props.IsConvertURL());
    EXPECT_EQ(Props.ConvertType(), THTML::htPDF);
    Props.SetConvertTypeStr(QStringLiteral("TIFF"));
    EXPECT_EQ(Props.GetConvertTypeCmd(), QStringLiteral("TIFF"));
    EXPECT_THROW(Props.SetConvertTypeStr(QStringLiteral("bogus")), EConvertMethod);
}

TEST_F(HtmlConvertOptions, RenderItemsText)
{
    struct TCase
    {
        const char* Text;
        THTML::THTMRenderItems Items;
        const char* ReadBack;
    };
    const TCase Cases[] = {
        {"[shapes, images]", {THTML::ritShape, THTML::ritImages}, "shapes,images"},
        {"bogus", THTML::ritText, "text"},
        {"", THTML::ritText, "text"},
        {"IMAGES,Text", {THTML::ritText, THTML::ritImages}, "text,images"},
        {"x[text]shapes", THTML::ritText, "text"},
        {"sha pes", THTML::ritShape, "shapes"},
    };
    for (const TCase& Case : Cases) {
        THTML Props;
        Props.SetRenderItemsStr(QLatin1String(Case.Text));
        EXPECT_EQ(Props.RenderItems(), Case.Items) << Case.Text;
        EXPECT_EQ(Props.RenderItemsStr(), QLatin1String(Case.ReadBack)) << Case.Text;
    }
}

TEST_F(HtmlConvertOptions, WebAddressNamesTheDestination)
{
    QTemporaryDir Dir;
    DefaultFolder = Dir.path();
    struct TCase
    {
        const char* URL;
        const char* Name;
    };
    const TCase Cases[] = {
        {"https://example.com/search?q=a&b=c", "example.com\\search_q=a_b=c.pdf"},
        {"HTTP://example.com/", "example.com.pdf"},
        {"http://example.com/docs/page.html", "example.com\\docs_page.pdf"},
    };
    for (const TCase& Case : Cases) {
        THTML Props;
        Props.SetConvertType(THTML::htPDF);
        Props.List().Add(QLatin1String(Case.URL));
        ASSERT_TRUE(Props.InitDestination());
        EXPECT_EQ(Props.Destination(), Dir.path() + u'/' + QLatin1String(Case.Name)) << Case.URL;
    }
    EXPECT_EQ(THTML::URLToFileName(QStringLiteral("http://h/") + QString(300, u'a')).size(), 2 + 127);

    THTML Local;
    Local.SetConvertType(THTML::htPDF);
    Local.List().Add(Dir.filePath(QStringLiteral("page.html")));
    Local.InitDestination();
    EXPECT_EQ(Local.Destination(), Dir.filePath(QStringLiteral("page.pdf"))) << "the base rule";
}

TEST_F(HtmlConvertOptions, PdfImageDpiIsClamped)
{
    for (const auto& [Written, Stored] :
         {std::pair{20, 50}, std::pair{5000, 1200}, std::pair{300, 300}, std::pair{50, 50}, std::pair{1200, 1200}}) {
        THTML Props;
        Props.SetPDFImageDPI(Written);
        EXPECT_EQ(Props.PDFImageDPI(), Stored) << Written;
    }
}

TEST_F(HtmlConvertOptions, CombineControlFollowsEngineTargetAndCombining)
{
    THTML Props;
    Props.SetConvertType(THTML::htPDF);
    Props.SetDUDMode(THTML::dudDX);
    Props.SetCombineFiles(true);
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potControlCombine)) << "internal engine";
    EXPECT_EQ(Props.DUDMode(), THTML::dudGDI);
    Props.SetEngine(THTML::hteChrome);
    EXPECT_TRUE(Props.PropertyOptions().testFlag(potControlCombine));
    Props.SetConvertType(THTML::htRTF);
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potControlCombine));
    Props.SetConvertType(THTML::htPNG);
    EXPECT_TRUE(Props.PropertyOptions().testFlag(potControlCombine));
    Props.SetHeaderFileName(QStringLiteral("head.html"));
    EXPECT_EQ(Props.Engine(), THTML::hteInternal);
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potControlCombine));
    Props.SetCombineFiles(false);
    EXPECT_TRUE(Props.PropertyOptions().testFlag(potControlCombine));
    EXPECT_EQ(Props.ConvertTypeShift(), 1000);
}

TEST_F(HtmlConvertOptions, WizardAnswers)
{
    THTML Props;
    Props.SetConvertType(THTML::htTIFF);
    EXPECT_TRUE(Props.IsSelectFolder());
    Props.List().Add(QStringLiteral("/in/a.html"));
    EXPECT_TRUE(Props.IsSelectTIFFile());
    EXPECT_FALSE(Props.IsSelectFile());
    EXPECT_FALSE(Props.IsSelectFolder());
    Props.List().Add(QStringLiteral("/in/b.html"));
    EXPECT_TRUE(Props.IsSelectCombi());
    EXPECT_FALSE(Props.IsSelectFolder());
    Props.SetConvertType(THTML::htPNG);
    EXPECT_FALSE(Props.IsSelectCombi());
    EXPECT_TRUE(Props.IsSelectFolder());
    EXPECT_TRUE(Props.IsShowRender());
    EXPECT_TRUE(Props.wizardShowConvertEngine());
    EXPECT_TRUE(Props.wizardShowImagePages()) << "PNG is laid out by the image options";

    Props.SetConvertType(THTML::htPDF);
    EXPECT_TRUE(Props.IsShowImageFormat());
    EXPECT_TRUE(Props.IsShowJPEGQuality());
    EXPECT_FALSE(Props.IsShowBmpPixelFormat());
    Props.SetOutputImageFormat(THTML::ifBMP);
    EXPECT_TRUE(Props.IsShowBmpPixelFormat());
    EXPECT_FALSE(Props.wizardShowImagePages()) << "the PDF options are no image layout";
    Props.SetRenderItemsStr(QStringLiteral("text"));
    EXPECT_FALSE(Props.IsShowImageFormat());
    EXPECT_FALSE(Props.IsShowTOC());
    Props.SetCombineFiles(true);
    EXPECT_TRUE(Props.IsShowTOC());
    Props.SetConvertType(THTML::htDOC);
    EXPECT_TRUE(Props.wizardShowDocCombineOptions());
    EXPECT_FALSE(Props.IsShowBkgnd());
    Props.SetConvertType(THTML::htEML);
    EXPECT_FALSE(Props.wizardShowOptions());
}

TEST_F(HtmlConvertOptions, WizardPageRules)
{
    THTML Props;
    Props.SetConvertType(THTML::htPDF);
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PDFCompression")));
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("Header")));
    Props.SetConvertType(THTML::htDOC);
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("Header")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("footer")));
    Props.SetConvertType(THTML::htTIFF);
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("JPEGPages")));
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PaperSize")));
    Props.TIFF()->SetCmdBreakByPages(false);
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PaperSize")));
    Props.SetConvertType(THTML::htJPG);
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PaperMargins"))) << "JPG makes one long image";
    Props.JPEG()->SetCmdBreakByPages(true);
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PaperMargins")));
    Props.SetConvertType(THTML::htPNG);
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PaperSize")));
}

TEST_F(HtmlConvertOptions, TextOptions)
{
    THTML Props;
    Props.SetPageHeader(QStringLiteral("NONE"));
    EXPECT_EQ(Props.PageHeader(), QString());
    Props.SetPageFooter(QStringLiteral("&p of &P"));
    EXPECT_EQ(Props.PageFooter(), QStringLiteral("&p of &P"));
    Props.SetPageFooter(QStringLiteral("Null"));
    EXPECT_EQ(Props.PageFooter(), QString());
    Props.SetBackgroundImage(QStringLiteral("paper.png"));
    EXPECT_EQ(Props.BkgndType(), THTML::hbtImage);
    EXPECT_EQ(Props.BackgroundColor(), QString());
    Props.SetBackgroundColor(QStringLiteral("#102030"));
    EXPECT_EQ(Props.BkgndType(), THTML::hbtColor);
    EXPECT_EQ(Props.BkgndColor(), RGBToColor(0x10, 0x20, 0x30));
    Props.SetCmdBackgroundOff(true);
    EXPECT_TRUE(Props.LoadOptions().testFlag(THTML::hotNoBkgnd));
    Props.SetCmdPDFEnlargeImage(true);
    EXPECT_TRUE(Props.PDFOptions().testFlag(THTML::hpoEnlargeImages));
    Props.SetCmdFitImages(true);
    EXPECT_EQ(Props.ViewOptions(), THTML::THTMViewOptions(THTML::htvFitImages));
}

TEST_F(HtmlConvertOptions, PrinterNameSearch)
{
    QTemporaryDir Dir;
    auto Backend = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("out.pdf")));
    SetPrinterBackend(std::move(Backend));
    THTML Props;
    EXPECT_EQ(Props.PrinterName(), QString()) << "no printer installed";

    Backend = std::make_unique<TFakePrinterBackend>(Dir.filePath(QStringLiteral("out.pdf")));
    for (const char* Name : {"Office Laser", "Mono Draft", "Office Laser Annex"})
        Backend->AddPrinter(QLatin1String(Name), TFakePrinterBackend::OfficeCaps());
    Backend->SetDefaultPrinter(QStringLiteral("Office Laser"));
    SetPrinterBackend(std::move(Backend));
    EXPECT_EQ(Props.PrinterName(), QStringLiteral("Office Laser"));
    Props.SetPrinterName(QStringLiteral("office laser annex"));
    EXPECT_EQ(Props.PrinterName(), QStringLiteral("Office Laser Annex")) << "exact name first";
    Props.SetPrinterName(QStringLiteral("MONO"));
    EXPECT_EQ(Props.PrinterName(), QStringLiteral("Mono Draft"));
    Props.SetPrinterName(QStringLiteral("laser"));
    EXPECT_EQ(Props.PrinterName(), QStringLiteral("Office Laser")) << "the first that contains it";
    try {
        Props.SetPrinterName(QStringLiteral("Plotter"));
        ADD_FAILURE() << "no such printer";
    } catch (const EInvalidPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Invalid Printer: Plotter"));
    }
    EXPECT_THROW(Props.SetPrinterName(QStringLiteral("\\\\server\\queue")), EPrinter);
    SetPrinterBackend(nullptr);
}

TEST_F(HtmlConvertOptions, OptionsSurviveTheSettingsStore)
{
    THTML Props;
    Props.SetConvertType(THTML::htTIFF);
    Props.SetZoom(150);
    Props.SetSitePass(QStringLiteral("hunter2"));
    Props.PDF()->Encrypt()->SetOwnerPassword(QStringLiteral("boss"));
    Props.Watermark()->SetText(QStringLiteral("Draft"));
    Props.TIFF()->SetCompression(ioTIFF_LZW);
    Props.TOC()->SetVisible(true);
    Props.SetBackgroundColor(QStringLiteral("red"));
    TxmlNode Root;
    TXMLIni Ini(&Root);
    Ini.OpenKey(QStringLiteral("properties"), true);
    Props.SaveToIni(Ini);

    THTML Copy;
    Copy.LoadFromIni(Ini);
    EXPECT_EQ(Copy.ConvertType(), THTML::htDOC) << "the convert type is not persisted";
    EXPECT_EQ(Copy.Zoom(), 150);
    EXPECT_EQ(Copy.SitePass(), QStringLiteral("hunter2"));
    EXPECT_EQ(Copy.PDF()->Encrypt()->OwnerPassword(), QStringLiteral("boss"));
    EXPECT_EQ(Copy.Watermark()->Text(), QStringLiteral("Draft"));
    EXPECT_EQ(Copy.TIFF()->Compression(), ioTIFF_LZW);
    EXPECT_TRUE(Copy.TOC()->Visible());
    EXPECT_EQ(Copy.BackgroundColor(), QStringLiteral("white")) << "the background colour is not persisted";
}

}  // namespace
