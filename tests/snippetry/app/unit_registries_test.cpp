// After start-up every registry of axSnippetry holds exactly what its units
// register; finalization takes back what it registered.

#include "snippetry/app/option_classes.h"
#include "snippetry/app/startup.h"
#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/project_data.h"
#include "snippetry/tasks/html_emf_task.h"
#include "snippetry/tasks/mail_task.h"
#include "snippetry/wizard/about_box.h"
#include "snippetry/wizard/wizard_manager.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Every page class name that schemes may use.
const QStringList PageNames = {"Cmd",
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

// The registry is compared with this list as a whole, so an option class that is added or removed
// there needs the same change here. The order is free, since both sides are sorted first.
const QStringList OptionClassNames = {"THTMLConvertProperties",  "TPDFPrintProperties",   "TEMLProperties",
                                      "TXLSConvertProperties",   "TPDFConvertProperties", "TDocConvertProperties",
                                      "TImageConvertProperties", "TCADConvertProperties"};

// Convert-type indexes of the mail-to-HTML, mail-to-EML and HTML-to-EMF tasks.
const QList<int> TaskIndexes = {0, 9, HTMLEMFConvertType};

// Takes the list by value, so the constant lists above stay as written while the copy is sorted.
QStringList Sorted(QStringList Names)
{
    // Ignoring case only affects the order: "finish" lands between "FileNameTemplate" and "Footer"
    // instead of after all the capitalised names. The comparison of the sorted lists still tells
    // upper from lower case.
    Names.sort(Qt::CaseInsensitive);
    return Names;
}

}  // namespace

// Goes through a full cycle of finalizing and initializing. The empty state is checked first, so
// that everything found afterwards must come from the one InitializeSnippetryUnits call in
// between.
TEST(SnippetryUnits, StartupFillsEveryRegistryWithExactlyItsEntries)
{
    // The test environment has already started the units, so they are taken down here before
    // anything is counted. This also shows that finalization empties the registries and resets the
    // hooks.
    FinalizeSnippetryUnits();
    EXPECT_TRUE(WizardManager().Names().isEmpty());
    EXPECT_TRUE(ConverterManager().TaskIndexes().isEmpty());
    EXPECT_TRUE(OptionClasses().Names().isEmpty());
    EXPECT_EQ(AboutFormClass, nullptr);
    // The hook is tested as a truth value: false means that no check is installed, which is the
    // state finalization must leave.
    EXPECT_FALSE(SchemeCheckHook());
    EXPECT_EQ(OpenMailMessageFromStream, nullptr);

    // Besides filling the registries for the checks below, this leaves the units running again for
    // the tests that follow.
    InitializeSnippetryUnits();
    // Equality of the whole lists catches a missing page, an unexpected one and one listed twice.
    // A new page class therefore has to be entered in PageNames as well.
    EXPECT_EQ(Sorted(WizardManager().Names()), Sorted(PageNames));
    // The list of names alone does not show that a name leads to a frame class, so each one is
    // also looked up.
    for (const QString& Name : PageNames)
        EXPECT_NE(WizardManager().GetFrameClass(Name), nullptr) << Name.toStdString();
    // Unlike the names, the indexes are compared unsorted, so TaskIndexes has to keep the order in
    // which the manager returns them.
    EXPECT_EQ(ConverterManager().TaskIndexes(), TaskIndexes);
    // The list of indexes would look the same if the two mail tasks had changed places, so the
    // class behind each index is checked by its name.
    EXPECT_EQ(ConverterManager().GetTask(0)->ClassName, "TMailHTMLTask");
    EXPECT_EQ(ConverterManager().GetTask(9)->ClassName, "TMailEMLTask");
    EXPECT_TRUE(EMLTaskClass) << "attached messages are saved through the EML task";
    // Combines are looked up by a format name and not by a convert-type index, so the index list
    // above says nothing about them.
    EXPECT_NE(ConverterManager().GetCombine(QStringLiteral("PDF")), nullptr);
    EXPECT_EQ(Sorted(OptionClasses().Names()), Sorted(OptionClassNames));
    EXPECT_NE(AboutFormClass, nullptr);
    EXPECT_NE(ConverterKeyHooks().ShowAbout, nullptr);
    // From here on the hooks that were empty after finalization are checked again, now expecting
    // each to be set. Only their presence is tested, not which function they hold.
    EXPECT_TRUE(SchemeCheckHook());
    EXPECT_NE(OpenMailMessageFromStream, nullptr);
    EXPECT_NE(GetExtMessage, nullptr);
}

// Starting the units again while they are running must leave the registries as they were, without
// a finalization in between.
TEST(SnippetryUnits, SecondStartupRegistersNothingTwice)
{
    // The units may be running already, from the environment or from the test before. Two calls in
    // a row make sure that at least one of them is a repeat, even when this test runs alone.
    InitializeSnippetryUnits();
    InitializeSnippetryUnits();
    // Counts are enough here because the test above compares the names themselves; a page listed a
    // second time would make the list longer than PageNames.
    EXPECT_EQ(WizardManager().Names().size(), PageNames.size());
    // The indexes are compared in full, so a repeated 0 or 9 would show as an extra element.
    EXPECT_EQ(ConverterManager().TaskIndexes(), TaskIndexes);
    EXPECT_EQ(OptionClasses().Names().size(), OptionClassNames.size());
}
