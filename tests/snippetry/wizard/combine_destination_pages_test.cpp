/*
 * Checks the wizard pages where the user either combines all output into one file or gets a
 * separate document per source. A test fills an option set, opens a page over it, changes the
 * edits, reads CanNext() and the error label, and calls Save() to see what comes back in the
 * options. Options have to be complete before the page is opened, because the page takes its mode
 * and first proposal from them at that moment. Three pages share the TCombiDestination part, so
 * their common rules run over a table of cases; the folder page has the controls itself and is
 * tested on its own. DefaultFolder is global and is restored by the test that changes it.
 */
#include "snippetry/wizard/pages/combine_destination_pages.h"

#include "format_pages_fixture.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/pdf_convert_properties.h"
#include "snippetry/options/formats/pdf/xls_convert_properties.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using THTM = THTMLConvertProperties;

// One of the three combine pages over an option set of its own.
struct TCombiCase
{
    const char* Name;
    // Makes a new option set per call, so no row sees the settings of the row before.
    std::function<std::unique_ptr<TCustomProperties>()> MakeOptions;
    // Turns combining on or off in the way the option set needs; it is a function because the PDF
    // options use a setter of their own.
    std::function<void(TCustomProperties&, bool)> SetCombine;
    // The page works on the option set it is given. The tests declare the options before the page,
    // so the page is destroyed first.
    std::function<std::unique_ptr<TCommonWizardFrame>(TCustomProperties&)> Open;
    // Gives access to the shared part of a page. It may be called only with a page that Open of
    // the same case returned.
    std::function<TCombiDestination&(TCommonWizardFrame&)> Part;
};

// Hides the page and option types behind plain functions so that one loop can run over different
// classes. The static_cast does no check at run time, hence the rule that Part gets only pages
// opened by the same case.
template <class TPage, class TOptions>
TCombiCase CombiCase(const char* Name, std::function<void(TCustomProperties&, bool)> SetCombine)
{
    return {Name, [] { return std::make_unique<TOptions>(); }, std::move(SetCombine),
            [](TCustomProperties& Options) -> std::unique_ptr<TCommonWizardFrame> { return OpenPage<TPage>(Options); },
            [](TCommonWizardFrame& Page) -> TCombiDestination& { return static_cast<TPage&>(Page).FPart; }};
}

std::vector<TCombiCase> CombiPages()
{
    // Serves the spreadsheet and the SelectCombi page. The PDF page is driven by SetCombineImage
    // instead, which needs the cast to the concrete options.
    const auto CombineFiles = [](TCustomProperties& Options, bool Value) { Options.SetCombineFiles(Value); };
    return {
        CombiCase<TXLSWizardCombiDestinationFrame, TXLSConvertProperties>("SelectXLSCombi", CombineFiles),
        CombiCase<TPDFWizardCombiFrame, TPDFConvertProperties>(
            "PDFSelectCombi", [](TCustomProperties& Options,
                                 bool Value) { static_cast<TPDFConvertProperties&>(Options).SetCombineImage(Value); }),
        CombiCase<THTMWizardCombiDestinationFrame, THTM>("SelectCombi", CombineFiles),
    };
}

// Gives each test a temporary folder with an empty source file in it. The pages work from its name
// and folder, so the content does not matter.
class CombineDestinationPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its folder and file.
        ASSERT_TRUE(Dir.isValid());
        Source = Dir.filePath(QStringLiteral("report.xls"));
        QFile File(Source);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }

    QTemporaryDir Dir;
    QString Source;
    TScopedDialogRecorder Dialogs;
};

// A scheme names its pages by string, so the registered name, the class behind it and the heading
// are checked together.
TEST_F(CombineDestinationPages, RegisteredUnderTheirSchemeNames)
{
    const struct
    {
        const char* Name;
        const char* Class;
        const char* Heading;
    } Rows[] = {
        {"SelectXLSCombi", "TXLSWizardCombiDestinationFrame",
         "You can place the resulting files into one document or each excel file to a separate document."},
        {"PDFSelectCombi", "TPDFWizardCombiFrame",
         "Place the resulting files into one document or each pdf file to a separate document?"},
        {"SelectCombi", "THTMWizardCombiDestinationFrame",
         "This file format can support multi-page files. Select file to combine images into or folder to place "
         "converted documents"},
        {"SelectFolderCombine", "TWizardFolderCombineFrame", "Select the destination folder for your output files."},
    };
    for (const auto& Row : Rows) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(QLatin1String(Row.Name));
        // An unknown name gives null, and the lines below dereference the result.
        ASSERT_NE(FrameClass, nullptr) << Row.Name;
        EXPECT_EQ(FrameClass->ClassName, QLatin1String(Row.Class));
        EXPECT_EQ(FrameClass->Create(nullptr)->Label1->text(), QLatin1String(Row.Heading)) << Row.Name;
    }
}

// The proposal is the source's folder and base name with the default extension, whether that is
// given with or without a dot. With xls it would be report.xls, the source itself, so it becomes
// report (converted).xls.
TEST_F(CombineDestinationPages, CombineModeProposesAFileBesideTheSource)
{
    const struct
    {
        const char* DefaultExt;
        const char* Proposed;
    } Exts[] = {{"pdf", "report.pdf"}, {".pdf", "report.pdf"}, {"xls", "report (converted).xls"}};
    for (const TCombiCase& Case : CombiPages()) {
        for (const auto& Ext : Exts) {
            SCOPED_TRACE(std::string(Case.Name) + " " + Ext.DefaultExt);
            const auto Options = Case.MakeOptions();
            // List, mode and extension all feed the proposal, so they are set before the page
            // opens.
            Options->List().Add(Source);
            Case.SetCombine(*Options, true);
            Options->DefaultExt = QLatin1String(Ext.DefaultExt);
            const auto Page = Case.Open(*Options);
            TCombiDestination& Part = Case.Part(*Page);
            EXPECT_TRUE(Part.rbCombine->isChecked());
            EXPECT_EQ(Part.edFileName->text(), Dir.filePath(QLatin1String(Ext.Proposed)));
            EXPECT_TRUE(Part.edFileName->isEnabled());
            // Only the edit of the chosen mode is enabled.
            EXPECT_FALSE(Part.edFolder->isEnabled());
            EXPECT_TRUE(Page->CanNext());
            EXPECT_TRUE(Part.lbError->text().isEmpty());
        }
    }
}

// A destination that ends in a separator is a folder: out/ gives out/report.pdf. Otherwise it is a
// file whose base name is kept and whose extension is replaced: out/all.txt gives out/all.pdf. The
// folder out is not created, so the proposal does not depend on it.
TEST_F(CombineDestinationPages, CombineModeProposalFromTheDestination)
{
    const struct
    {
        QString Destination;
        QString Proposed;
    } Cases[] = {
        {Dir.filePath(QStringLiteral("out/")), Dir.filePath(QStringLiteral("out/report.pdf"))},
        {Dir.filePath(QStringLiteral("out/all.txt")), Dir.filePath(QStringLiteral("out/all.pdf"))},
    };
    for (const auto& Case : Cases) {
        THTM Options;
        Options.List().Add(Source);
        Options.SetCombineFiles(true);
        Options.SetDestination(Case.Destination);
        Options.DefaultExt = QStringLiteral("pdf");
        const auto Page = OpenPage<THTMWizardCombiDestinationFrame>(Options);
        EXPECT_EQ(Page->FPart.edFileName->text(), Case.Proposed);
    }
}

// Changing the text is enough to run the check; no Save or Next is needed to see the error or the
// blocked step.
TEST_F(CombineDestinationPages, FileNameChecks)
{
    for (const TCombiCase& Case : CombiPages()) {
        SCOPED_TRACE(Case.Name);
        const auto Options = Case.MakeOptions();
        Options->List().Add(Source);
        Case.SetCombine(*Options, true);
        const auto Page = Case.Open(*Options);
        TCombiDestination& Part = Case.Part(*Page);
        // The upper-case path still counts as the source, so the comparison ignores case even
        // where the file system does not.
        Part.edFileName->setText(Source.toUpper());
        EXPECT_EQ(Part.lbError->text(), QStringLiteral("Can not convert file to itself"));
        EXPECT_FALSE(Page->CanNext());
        Part.edFileName->setText(QString());
        EXPECT_FALSE(Part.lbError->text().isEmpty());
        EXPECT_FALSE(Page->CanNext());
        // A name that is neither empty nor the source passes, and its extension need not belong to
        // the page's format.
        Part.edFileName->setText(Dir.filePath(QStringLiteral("all.out")));
        EXPECT_TRUE(Page->CanNext());
    }
}

// No source is added to the list here, so separate mode has to get by with the folder alone.
TEST_F(CombineDestinationPages, SeparateModeChecksTheFolder)
{
    for (const TCombiCase& Case : CombiPages()) {
        SCOPED_TRACE(Case.Name);
        const auto Options = Case.MakeOptions();
        Case.SetCombine(*Options, false);
        Options->SetDestination(Dir.path());
        const auto Page = Case.Open(*Options);
        TCombiDestination& Part = Case.Part(*Page);
        EXPECT_TRUE(Part.rbSeparate->isChecked());
        EXPECT_EQ(Part.edFolder->text(), Dir.path());
        EXPECT_TRUE(Part.edFolder->isEnabled());
        EXPECT_FALSE(Part.edFileName->isEnabled());
        EXPECT_TRUE(Page->CanNext());
        // nothing, not even root, creates files in /proc
        Part.edFolder->setText(QStringLiteral("/proc"));
        // The typed folder stays in the edit and blocks the next step; compare the next test,
        // where an unusable folder comes from the options.
        EXPECT_EQ(Part.lbError->text(), QStringLiteral("Can not create files in this folder"));
        EXPECT_FALSE(Page->CanNext());
    }
}

// A stored folder that cannot be written to is replaced while the page opens, so the user does not
// start with an error. The check is only that another, non-empty folder is shown, since its path
// depends on the machine.
TEST_F(CombineDestinationPages, UnusableFolderFallsBackToDocuments)
{
    for (const TCombiCase& Case : CombiPages()) {
        SCOPED_TRACE(Case.Name);
        const auto Options = Case.MakeOptions();
        Case.SetCombine(*Options, false);
        Options->SetDestination(QStringLiteral("/proc"));
        const auto Page = Case.Open(*Options);
        EXPECT_NE(Case.Part(*Page).edFolder->text(), QStringLiteral("/proc"));
        EXPECT_FALSE(Case.Part(*Page).edFolder->text().isEmpty());
    }
}

// The options start in combine mode with no destination, so the folder edit is empty until its
// mode is chosen for the first time.
TEST_F(CombineDestinationPages, SwitchingModesFillsTheEmptyEdit)
{
    TXLSConvertProperties Options;
    Options.List().Add(Source);
    Options.SetCombineFiles(true);
    Options.DefaultExt = QStringLiteral("csv");
    const auto Page = OpenPage<TXLSWizardCombiDestinationFrame>(Options);
    Page->FPart.rbSeparate->click();
    // The folder is taken from the source file and gets a trailing separator.
    EXPECT_EQ(Page->FPart.edFolder->text(), Dir.path() + u'/');
    EXPECT_TRUE(Page->CanNext());
    // Save stores the mode together with the destination that belongs to it, so the destination is
    // a folder here and a file after the switch back.
    Page->Save();
    EXPECT_FALSE(Options.CombineFiles());
    EXPECT_EQ(Options.Destination(), Dir.path() + u'/');
    Page->FPart.rbCombine->click();
    Page->Save();
    EXPECT_TRUE(Options.CombineFiles());
    EXPECT_EQ(Options.Destination(), Dir.filePath(QStringLiteral("report.csv")));
}

// In separate mode the typed extension goes into both DefaultExt and the file name template:
// [Name].pdf with txt becomes [Name].txt.
TEST_F(CombineDestinationPages, PdfSeparateModeGivesTheTemplateTheExtension)
{
    TPDFConvertProperties Options;
    Options.SetCombineImage(false);
    Options.SetDestination(Dir.path());
    Options.SetFileNameTemplate(QStringLiteral("[Name].pdf"));
    Options.DefaultExt = QStringLiteral("pdf");
    const auto Page = OpenPage<TPDFWizardCombiFrame>(Options);
    EXPECT_EQ(Page->edDefaultExt->text(), QStringLiteral("pdf"));
    EXPECT_TRUE(Page->edDefaultExt->isEnabled());
    Page->edDefaultExt->setText(QStringLiteral("txt"));
    Page->Save();
    EXPECT_EQ(Options.FileNameTemplate(), QStringLiteral("[Name].txt"));
    EXPECT_EQ(Options.DefaultExt, QStringLiteral("txt"));
    EXPECT_FALSE(Options.CombineFiles());

    Page->FPart.rbCombine->click();
    // A combined file has its whole name typed by the user, so the extension edit is switched off.
    EXPECT_FALSE(Page->edDefaultExt->isEnabled());
    Page->FPart.edFileName->setText(Dir.filePath(QStringLiteral("all.pdf")));
    Page->Save();
    // Combining PDF output shows in three options at once, and all three have to agree after Save.
    EXPECT_TRUE(Options.CombineImage());
    EXPECT_TRUE(Options.SingleImage());
    EXPECT_TRUE(Options.CombineFiles());
    EXPECT_EQ(Options.Destination(), Dir.filePath(QStringLiteral("all.pdf")));
}

// The check box is the opposite of the Multipage option: Multipage off shows it checked, and
// clearing it saves Multipage as on.
TEST_F(CombineDestinationPages, SelectCombiSeparateTiffPages)
{
    THTM Options;
    Options.SetConvertType(THTM::htTIFF);
    Options.SetCombineFiles(false);
    Options.TIFF()->SetMultipage(false);
    Options.SetDestination(Dir.path());
    auto Page = OpenPage<THTMWizardCombiDestinationFrame>(Options);
    // The page is never shown, so isVisible() would be false for each control. isVisibleTo() tells
    // whether the box would appear with its page.
    EXPECT_TRUE(Page->cbTiffSeparatePages->isVisibleTo(Page.get()));
    EXPECT_TRUE(Page->cbTiffSeparatePages->isEnabled());
    EXPECT_TRUE(Page->cbTiffSeparatePages->isChecked());
    Page->cbTiffSeparatePages->setChecked(false);
    Page->Save();
    EXPECT_TRUE(Options.TIFF()->Multipage());

    Page->FPart.rbCombine->click();
    EXPECT_FALSE(Page->cbTiffSeparatePages->isEnabled());
    EXPECT_FALSE(Page->cbTiffSeparatePages->isChecked());
    Page->FPart.edFileName->setText(Dir.filePath(QStringLiteral("all.tiff")));
    // Multipage is turned off behind the page's back, so the check after Save proves that
    // combining turns it on by itself: one file has to hold all the pages.
    Options.TIFF()->SetMultipage(false);
    Page->Save();
    EXPECT_TRUE(Options.CombineFiles());
    EXPECT_TRUE(Options.TIFF()->Multipage());

    Options.SetConvertType(THTM::htPDF);
    // Whether the box appears is read from the target format when a page opens, hence a new page
    // after the change to PDF.
    Page = OpenPage<THTMWizardCombiDestinationFrame>(Options);
    EXPECT_FALSE(Page->cbTiffSeparatePages->isVisibleTo(Page.get()));
}

// The default extension is added to a bare name (all gives all.csv), a doubled one is reduced
// (all.csv.csv gives all.csv), and a different one is left alone (all.txt).
TEST_F(CombineDestinationPages, SpreadsheetSaveDialog)
{
    TXLSConvertProperties Options;
    Options.SetCombineFiles(true);
    Options.DefaultExt = QStringLiteral("csv");
    const auto Page = OpenPage<TXLSWizardCombiDestinationFrame>(Options);
    const struct
    {
        QString Answer;
        QString Result;
    } Cases[] = {
        {Dir.filePath(QStringLiteral("all")), Dir.filePath(QStringLiteral("all.csv"))},
        {Dir.filePath(QStringLiteral("all.csv.csv")), Dir.filePath(QStringLiteral("all.csv"))},
        {Dir.filePath(QStringLiteral("all.txt")), Dir.filePath(QStringLiteral("all.txt"))},
    };
    for (const auto& Case : Cases) {
        // Starting from the same name in each round shows that the result comes from the answer
        // and not from the round before.
        Page->FPart.edFileName->setText(Dir.filePath(QStringLiteral("start.csv")));
        Dialogs->AnswerFile(TDialogKind::Save, Case.Answer);
        Page->edFileNameButtonClick();
        EXPECT_EQ(Page->FPart.edFileName->text(), Case.Result);
    }
    // value(0) returns an empty record if no dialog was opened, so a missing call shows as a
    // failed comparison and not as an access out of range.
    EXPECT_EQ(Dialogs->Calls().value(0).Title, QStringLiteral("Combine to..."));
    EXPECT_EQ(Dialogs->Calls().value(0).Filter, QStringLiteral("Any file (*.*)|*.*"));
    EXPECT_EQ(Dialogs->Calls().value(0).FileName, Dir.filePath(QStringLiteral("start.csv")));
}

// The button stores a folder in both modes. From a combined file it takes the path part, so
// sub/all.pdf gives sub/; a plain folder gets the trailing separator it lacks.
TEST_F(CombineDestinationPages, SetDefaultFolders)
{
    // Other tests in the process read the same global, so the old value is kept here and put back
    // at the end.
    const QString Saved = DefaultFolder;
    const QString Folder = Dir.path() + u'/';
    const QString InSub = Dir.filePath(QStringLiteral("sub/"));
    for (const bool Combine : {false, true}) {
        SCOPED_TRACE(Combine);
        THTM Html;
        Html.SetCombineFiles(Combine);
        Html.SetDestination(Combine ? InSub + QStringLiteral("all.pdf") : Dir.path());
        const auto HtmlPage = OpenPage<THTMWizardCombiDestinationFrame>(Html);
        HtmlPage->bnSetDefault->click();
        EXPECT_EQ(DefaultFolder, Combine ? InSub : Folder);

        TXLSConvertProperties Sheets;
        Sheets.SetCombineFiles(Combine);
        Sheets.SetDestination(Combine ? InSub + QStringLiteral("all.csv") : Folder);
        const auto SheetPage = OpenPage<TXLSWizardCombiDestinationFrame>(Sheets);
        SheetPage->btnSetDefault->click();
        EXPECT_EQ(DefaultFolder, Combine ? InSub : Folder);
    }
    DefaultFolder = Saved;
}

// Goes through both modes on one page, with a Save after each, so leftovers of the first mode
// would show in the second.
TEST_F(CombineDestinationPages, FolderCombineChoosesAFileOrAFolder)
{
    TFormatTestProperties Options;
    Options.List().Add(Source);
    Options.DefaultExt = QStringLiteral("pdf");
    Options.SetDestination(Dir.path() + u'/');
    Options.SetCombineFiles(true);
    auto Page = OpenPage<TWizardFolderCombineFrame>(Options);
    EXPECT_FALSE(Page->cbCopyDateStamps->isVisibleTo(Page.get()));
    EXPECT_TRUE(Page->rbCombine->isChecked());
    EXPECT_TRUE(Page->edFileName->isEnabled());
    EXPECT_FALSE(Page->edFolder->isEnabled());
    // Keeping the folder structure makes sense only for separate files, so it is off while
    // combining.
    EXPECT_FALSE(Page->cbKeepStructure->isEnabled());
    EXPECT_TRUE(Page->edFileName->text().startsWith(Dir.path() + u'/')) << Page->edFileName->text().toStdString();
    EXPECT_TRUE(Page->edFileName->text().endsWith(QStringLiteral(".pdf")));
    EXPECT_GT(Page->edFolder->y(), Page->rbSeparate->y()) << "the choice lies above the folder controls";
    EXPECT_TRUE(Page->CanNext());
    Page->edFileName->setText(Source);
    EXPECT_FALSE(Page->CanNext());
    EXPECT_EQ(Page->lbError->text(), QStringLiteral("Can not convert file to itself"));
    Page->edFileName->setText(Dir.filePath(QStringLiteral("all.pdf")));
    EXPECT_TRUE(Page->CanNext());
    Page->Save();
    EXPECT_TRUE(Options.CombineFiles());
    EXPECT_EQ(Options.Destination(), Dir.filePath(QStringLiteral("all.pdf")));

    Page->rbSeparate->click();
    EXPECT_TRUE(Page->edFolder->isEnabled());
    EXPECT_FALSE(Page->edFileName->isEnabled());
    Page->cbKeepStructure->setChecked(false);
    // The folder is typed without a trailing separator, and Save adds it to the destination.
    Page->edFolder->setText(Dir.path());
    EXPECT_TRUE(Page->CanNext());
    Page->Save();
    EXPECT_FALSE(Options.CombineFiles());
    EXPECT_FALSE(Options.KeepFolderStructure());
    EXPECT_EQ(Options.Destination(), Dir.path() + u'/');
}

// The button changes only the folder part: /tmp/elsewhere/all.pdf keeps all.pdf and moves to the
// folder shown in edFolder.
TEST_F(CombineDestinationPages, FolderCombineUseSourceKeepsTheFileName)
{
    TFormatTestProperties Options;
    Options.List().Add(Source);
    Options.SetCombineFiles(true);
    Options.SetDestination(QStringLiteral("/tmp/"));
    const auto Page = OpenPage<TWizardFolderCombineFrame>(Options);
    Page->edFileName->setText(QStringLiteral("/tmp/elsewhere/all.pdf"));
    Page->btnUseSource->click();
    // The helper adds a separator only where one is lacking, so the expected path is right whether
    // or not the folder edit ends in one.
    EXPECT_EQ(Page->edFileName->text(), IncludeTrailingPathSeparator(Page->edFolder->text()) + "all.pdf");
}

}  // namespace
