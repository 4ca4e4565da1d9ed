#include "snippetry/wizard/wizard_manager.h"

#include "snippetry/wizard/common_wizard_frame.h"
#include "wizard_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Every page class name that schemes may use.
const QStringList KnownPageNames = {"Cmd",
                                    "ConvertType",
                                    "PDFTray",
                                    "PDFColor",
                                    "PDFPrintFinish",
                                    "PDFPrintMultipage",
                                    "PDFOrientation",
                                    "PDFPrintQuality",
                                    "PDFScaling",
                                    "PDFPrinterSelect",
                                    "PDFPrintSeparator",
                                    "Header",
                                    "Footer",
                                    "FooterImage",
                                    "HeaderImage",
                                    "axGenerateScript",
                                    "axSelectLanguage",
                                    "PDFPageRange",
                                    "SelectFile",
                                    "MailSelectFile",
                                    "MailSelectSingleFile",
                                    "EMLSelectFile",
                                    "SelectFolder",
                                    "MailSelectFolder",
                                    "EMLSelectFolder",
                                    "SelectPST",
                                    "SelectMBox",
                                    "DocCombineOptions",
                                    "FileNameTemplate",
                                    "MailAttachOptions",
                                    "MailFilter",
                                    "MailFields",
                                    "MailAttachSave",
                                    "MailAttachConvert",
                                    "MailHTMLOptions",
                                    "MailTextOptions",
                                    "MailCSS",
                                    "MailHeader",
                                    "MailFooter",
                                    "PDFContent",
                                    "PaperMargins",
                                    "PaperSize",
                                    "PDFCompression",
                                    "PDFEncryption",
                                    "PDFDocInfo",
                                    "PDFSign",
                                    "TIFFColors",
                                    "TIFFCompression",
                                    "TIFFJPEGColorSpace",
                                    "TIFFJPEGQuality",
                                    "TIFFPhotometInterpret",
                                    "finish",
                                    "SelectXLSCombi",
                                    "XLSTemplate",
                                    "SQLScriptType",
                                    "XLSPaper",
                                    "XLSDocPaper",
                                    "XLSProps",
                                    "XLSTextProps",
                                    "XLSFixedWidth",
                                    "XLSXMLExport",
                                    "XLSTools",
                                    "XLSPDFFonts",
                                    "AccessDB",
                                    "XLSTableOptions",
                                    "PDFSelectCombi",
                                    "PDFPageBreak",
                                    "PDFCSVFormat",
                                    "PDFPCLOptions",
                                    "PDFRender",
                                    "PDFOCRLanguage",
                                    "PDFPagePart",
                                    "PDFRotate",
                                    "PDFExtractPages",
                                    "PDFOptions",
                                    "PictureSize",
                                    "JPEGQuality",
                                    "JPEGColorSpace",
                                    "PDFTIFFCombine",
                                    "PDFImageCombine",
                                    "PDFFileTemplate",
                                    "HTMURL",
                                    "SelectTIFFile",
                                    "SelectCombi",
                                    "HTMEngine",
                                    "HTMOptions",
                                    "HTMTextCodePage",
                                    "ImageFormat",
                                    "HTMXLSConvertMethod",
                                    "HTMTOC",
                                    "ImagePages",
                                    "HTMPDFQuality",
                                    "HTMPDFWatermark",
                                    "HTMLProperties",
                                    "DocTIFFOptions",
                                    "TextProperties",
                                    "DocFont",
                                    "SelectFolderCombine",
                                    "TxtCodepage",
                                    "TextFont"};

// The pages built so far: all but the mail layout pages.
const QStringList BuiltPageNames = [] {
    QStringList Names = KnownPageNames;
    for (const char* Name : {"MailCSS", "MailHeader", "MailFooter"})
        Names.removeAll(QLatin1String(Name));
    return Names;
}();

class TOtherTestPage : public TWizardTestPage
{
public:
    using TWizardTestPage::TWizardTestPage;
};

TEST(PageRegistry, LaterRegistrationWinsAndNamesIgnoreCase)
{
    TScopedPages Pages;
    const TWizardFrameClass First = FrameClassOf<TWizardTestPage>();
    const TWizardFrameClass Second = FrameClassOf<TOtherTestPage>();
    EXPECT_EQ(First->ClassName, QStringLiteral("TWizardTestPage"));
    EXPECT_EQ(Second->ClassName, QStringLiteral("TOtherTestPage"));

    Pages.Register(QStringLiteral("RegistryProbe"), First);
    EXPECT_EQ(WizardManager().GetFrameClass(QStringLiteral("registryprobe")), First);
    RegisterWizardFrame(QStringLiteral("REGISTRYPROBE"), Second);
    EXPECT_EQ(WizardManager().GetFrameClass(QStringLiteral("RegistryProbe")), Second);
    EXPECT_EQ(WizardManager().Names().filter(QStringLiteral("registryprobe"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(WizardManager().GetFrameClass(QStringLiteral("RegistryProbeNot")), nullptr);

    const auto Page = Second->Create(nullptr);
    ASSERT_NE(dynamic_cast<TOtherTestPage*>(Page.get()), nullptr);
    EXPECT_EQ(static_cast<TOtherTestPage*>(Page.get())->Inits, 1) << "Init runs once the page is made";
}

TEST(PageRegistry, EveryRegisteredPageIsKnownAndMakesItsPage)
{
    const QStringList Registered = WizardManager().Names();
    for (const QString& Name : BuiltPageNames)
        EXPECT_TRUE(Registered.contains(Name, Qt::CaseInsensitive)) << Name.toStdString() << " is not registered";
    for (const QString& Name : Registered) {
        EXPECT_TRUE(KnownPageNames.contains(Name, Qt::CaseInsensitive)) << Name.toStdString() << " is no page name";
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(Name);
        ASSERT_NE(FrameClass, nullptr);
        QWidget Owner;
        const auto Page = FrameClass->Create(&Owner);
        EXPECT_NE(Page, nullptr) << Name.toStdString();
    }
}

TEST(PageRegistry, ClassManagerKeepsTheFirstClass)
{
    TClassManager Manager;
    Manager.RegisterClass(QStringLiteral("Widget"), &QWidget::staticMetaObject);
    Manager.RegisterClass(QStringLiteral("WIDGET"), &QObject::staticMetaObject);
    EXPECT_EQ(Manager.GetClass(QStringLiteral("widget")), &QWidget::staticMetaObject);
    EXPECT_EQ(Manager.GetClass(QStringLiteral("Other")), nullptr);
    EXPECT_EQ(ClassManager().GetClass(QStringLiteral("Widget")), nullptr) << "nothing fills the program's registry";
}

}  // namespace
