/*
 * Checks the wizard pages that ask for a destination file or folder, and the path helpers beneath
 * them. The helper tests go through tables of paths and the exact error texts. The page tests open
 * a page on an option set, edit its controls, and compare the error label, the result of CanNext
 * and what Save writes back. They work on real files in a temporary folder, because the proposed
 * names depend on what already exists there.
 */
#include "snippetry/wizard/pages/destination_pages.h"

#include "format_pages_fixture.h"
#include "platform/core/errors.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/wizard/pages/wizard_file_helper.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <vector>

namespace {

// Gives each test its own folder tree, with a source in/a.eml and an empty folder out. The global
// DefaultFolder is emptied for the test and restored after it, since several pages read or set it.
class DestinationPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs without its
        // folders. They must exist before Touch, because opening a file for writing does not
        // create its folder.
        ASSERT_TRUE(Dir.isValid());
        SavedDefault = DefaultFolder;
        DefaultFolder.clear();
        ASSERT_TRUE(QDir().mkpath(Path("in")));
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        Touch("in/a.eml");
    }
    void TearDown() override { DefaultFolder = SavedDefault; }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    void Touch(const QString& Name) const
    {
        // Creates an empty file, or empties one that is there, and closes it on leaving the
        // function. The assertion ends only this helper, not the test that called it.
        QFile File(Path(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    // The only source in/a.eml with its folder as the base folder.
    void AddSource()
    {
        // The file has to be in the list before FindBasePath works out the folder from it.
        Options.List().Add(Path("in/a.eml"));
        Options.List().FindBasePath();
    }

    QTemporaryDir Dir;
    QString SavedDefault;
    TFormatTestProperties Options;
};

// Also checks at each call that the two results agree: a path is valid exactly when the error text
// is empty.
QString CheckPathError(const QString& Path)
{
    QString Error;
    const bool Valid = TWizardPathHelper::CheckPath(Path, Error);
    EXPECT_EQ(Valid, Error.isEmpty()) << Path.toStdString();
    return Error;
}

TEST_F(DestinationPages, CheckPathRulesOnLinuxPaths)
{
    // C++ escaping doubles each backslash. "\\server" is one backslash and a name, which is
    // refused, while the share path really begins with two and passes. A leading digit or dot
    // makes a relative name invalid, and blanks alone count as empty.
    const std::vector<std::pair<QString, QString>> Cases = {
        {"", "File name can not be empty"},
        {"   ", "File name can not be empty"},
        {"/tmp/a|b.pdf", "Invalid characters in the path"},
        {"/tmp/a*.pdf", "Invalid characters in the path"},
        {"/tmp/a?.pdf", "Invalid characters in the path"},
        {"/tmp/a\tb.pdf", "Invalid characters in the path"},
        {"1report.pdf", "Invalid path"},
        {".report.pdf", "Invalid path"},
        {"\\server", "Invalid network path"},
        {"\\a", "Invalid network path"},
        {"\\\\server\\share\\a.pdf", ""},
        {"report.pdf", ""},
        {"/tmp/report.pdf", ""},
        // no drives here: a drive letter is a relative name
        {"Q:\\out\\a.pdf", ""},
    };
    for (const auto& [Path, Expected] : Cases)
        EXPECT_EQ(CheckPathError(Path), Expected) << Path.toStdString();
    // Neither new nor deeper exists, so the check has to cope with a path of which only the first
    // part is on the disk. Path is the fixture's method again here; inside the loop the name meant
    // the string of the row.
    EXPECT_FALSE(TWizardPathHelper::IsOnReadOnlyMount(Path("out/new/deeper/x.pdf")));
}

TEST_F(DestinationPages, CheckFileNameRules)
{
    AddSource();
    // A folder that looks like a file name, for the row in which the name is already taken by a
    // folder.
    ASSERT_TRUE(QDir().mkpath(Path("out/taken.pdf")));
    // A slash, a colon or a backslash at the end all mean that no file name was given. The
    // comparison with the source ignores case, so IN/A.EML is refused even though Linux would see
    // another file. A folder that does not exist yet is no error.
    const std::vector<std::pair<QString, QString>> Cases = {
        {Path("out/"), "Please, point out the file name"},
        {Path("out") + ":", "Please, point out the file name"},
        {Path("out") + "\\", "Please, point out the file name"},
        // nothing, not even root, creates files in /proc
        {"/proc/out.pdf", "Can not create files in this folder"},
        {Path("out/taken.pdf"), "The folder with such name already exists"},
        {Path("in/a.eml"), "Can not convert file to itself"},
        {Path("IN/A.EML"), "Can not convert file to itself"},
        {Path("out/a.pdf"), ""},
        {Path("missing/a.pdf"), ""},
        {"1bad.pdf", "Invalid path"},
    };
    QLineEdit Edit;
    for (const auto& [Text, Expected] : Cases) {
        Edit.setText(Text);
        // Declared anew for each row, so an empty text comes from this call and not from an
        // earlier one.
        QString Error;
        EXPECT_EQ(TWizardFileHelper::CheckFileName(&Edit, &Options, Error), Expected.isEmpty()) << Text.toStdString();
        EXPECT_EQ(Error, Expected) << Text.toStdString();
    }
}

TEST_F(DestinationPages, CheckFolderRules)
{
    // As with file names, a folder that does not exist yet is accepted. The last three rows expect
    // the same texts that CheckPath gives, including the one that speaks of a file name.
    const std::vector<std::pair<QString, QString>> Cases = {
        {Path("out"), ""},
        {Path("not/yet"), ""},
        {"/proc", "Can not create files in this folder"},
        {"", "File name can not be empty"},
        {"9lives", "Invalid path"},
        {"\\x", "Invalid network path"},
    };
    QLineEdit Edit;
    for (const auto& [Text, Expected] : Cases) {
        Edit.setText(Text);
        QString Error;
        EXPECT_EQ(TWizardFolderHelper::CheckFolder(&Edit, &Options, Error), Expected.isEmpty()) << Text.toStdString();
        EXPECT_EQ(Error, Expected) << Text.toStdString();
    }
}

TEST_F(DestinationPages, PrepareNameGoesBeforeTheExtension)
{
    EXPECT_EQ(TWizardFileHelper::PrepareName("/out/report.pdf"), "/out/report (converted).pdf");
    EXPECT_EQ(TWizardFileHelper::PrepareName("/out/report"), "/out/report (converted)");
    // The mark is added again to a name that already has it; there is no counter. This is what
    // lets repeated renaming reach a free name.
    EXPECT_EQ(TWizardFileHelper::PrepareName("/out/report (converted).pdf"), "/out/report (converted) (converted).pdf");
}

TEST_F(DestinationPages, FilePageProposesAFreeNameWhateverTheDotOfTheExtension)
{
    AddSource();
    // The slash at the end leaves a folder without a name, so the page has to propose one: the
    // source's base name with the default extension.
    Options.SetDestination(Path("out") + '/');
    for (const QString& Ext : {QStringLiteral("pdf"), QStringLiteral(".pdf")}) {
        SCOPED_TRACE(Ext.toStdString());
        Options.DefaultExt = Ext;
        // The proposal is made when the page opens, so each step opens a new page after adding a
        // file. With a.pdf on the disk the next page offers "a (converted).pdf", and with that one
        // taken too, the mark appears twice.
        EXPECT_EQ(OpenPage<TWizardFileFrame>(Options)->edFileName->text(), Path("out/a.pdf"));
        Touch("out/a.pdf");
        EXPECT_EQ(OpenPage<TWizardFileFrame>(Options)->edFileName->text(), Path("out/a (converted).pdf"));
        Touch("out/a (converted).pdf");
        const auto Page = OpenPage<TWizardFileFrame>(Options);
        EXPECT_EQ(Page->edFileName->text(), Path("out/a (converted) (converted).pdf"));
        EXPECT_TRUE(Page->CanNext());
        EXPECT_TRUE(Page->lbError->text().isEmpty());
        // Both names must be free again, or the second form of the extension would not start from
        // a.pdf.
        QFile::remove(Path("out/a.pdf"));
        QFile::remove(Path("out/a (converted).pdf"));
    }
}

TEST_F(DestinationPages, ValidateFileNameRenamesOnlyWhatRenamingCures)
{
    AddSource();
    QLineEdit Edit;
    for (const QString& Ext : {QStringLiteral("eml"), QStringLiteral(".eml")}) {
        Options.DefaultExt = Ext;
        Edit.clear();
        // the proposal is the source itself, then a free name
        TWizardFileHelper::ValidateFileName(&Edit, &Options, Path("in"));
        EXPECT_EQ(Edit.text(), Path("in/a (converted).eml"));
    }
    // a name is left alone
    Edit.setText(Path("out/mine.txt"));
    TWizardFileHelper::ValidateFileName(&Edit, &Options, Path("in"));
    EXPECT_EQ(Edit.text(), Path("out/mine.txt"));
    // renaming cannot make /proc writable: the loop ends at once
    Edit.setText(Path("out") + '/');
    // The given folder replaces the one in the field, which makes the proposal /proc/a.pdf. It is
    // refused for its folder, not its name, so it must come back without the mark.
    Options.DefaultExt = "pdf";
    TWizardFileHelper::ValidateFileName(&Edit, &Options, "/proc");
    EXPECT_EQ(Edit.text(), "/proc/a.pdf");
    // no folder given: the default folder
    DefaultFolder = Path("out");
    Edit.clear();
    // The empty folder argument selects DefaultFolder, set just above.
    TWizardFileHelper::ValidateFileName(&Edit, &Options, {});
    EXPECT_EQ(Edit.text(), Path("out/a.pdf"));
}

TEST_F(DestinationPages, InvalidFileNameKeepsThePageAndShowsTheReason)
{
    AddSource();
    Options.SetDestination(Path("out/result.pdf"));
    const auto Page = OpenPage<TWizardFileFrame>(Options);
    // Differs from the source a.eml only in case, which is enough to be refused.
    Page->edFileName->setText(Path("in/A.eml"));
    EXPECT_FALSE(Page->CanNext());
    EXPECT_EQ(Page->lbError->text(), "Can not convert file to itself");
    // A refused name must leave the options untouched: Save throws before the old destination is
    // replaced.
    EXPECT_THROW(Page->Save(), EAbort);
    EXPECT_EQ(Options.Destination(), Path("out/result.pdf"));

    Page->edFileName->setText(Path("out/other.pdf"));
    Page->cbCopyDateStamps->setChecked(true);
    // With this flag set, the file page's Save has to leave CombineFiles on. The folder page's
    // Save turns it off.
    Options.SetPropertyOptions(Options.PropertyOptions() | potAlwaysCombine);
    Page->Save();
    EXPECT_EQ(Options.Destination(), Path("out/other.pdf"));
    EXPECT_TRUE(Options.CopyDateStamps());
    EXPECT_TRUE(Options.CombineFiles());
}

TEST_F(DestinationPages, UseSourceFolderAndSetDefault)
{
    AddSource();
    Options.SetDestination(Path("out/result.pdf"));
    const auto Page = OpenPage<TWizardFileFrame>(Options);
    // Only the folder changes and the name result.pdf stays. Once that file exists in the source
    // folder, a second click has to move on to a free name.
    Page->btnUseSource->click();
    EXPECT_EQ(Page->edFileName->text(), Path("in/result.pdf"));
    Touch("in/result.pdf");
    Page->btnUseSource->click();
    EXPECT_EQ(Page->edFileName->text(), Path("in/result (converted).pdf"));
    Page->bnSetDefault->click();
    EXPECT_EQ(DefaultFolder, Path("in") + '/');

    // the "." button sits left of "..." and puts the sources' folder in
    // front of the name
    Page->show();
    // The positions compared below exist only after the page has been shown and its events
    // handled.
    QCoreApplication::processEvents();
    auto* Current = Page->edFileName->findChild<QToolButton*>(CurrentFolderButtonName);
    ASSERT_NE(Current, nullptr);
    EXPECT_EQ(Current->text(), ".");
    EXPECT_EQ(Current->width(), 19);
    // QRect::right() is the last column inside the rectangle, one less than left plus width.
    // Adding 1 gives the column where the next button must begin.
    EXPECT_EQ(Current->geometry().right() + 1, Page->edFileName->Button()->x());
    Page->edFileName->setText(Path("out/x.pdf"));
    Current->click();
    EXPECT_EQ(Page->edFileName->text(), Path("in/x.pdf"));
}

TEST_F(DestinationPages, TimeStampBoxOnlyForFileDestinations)
{
    Options.SetPropertyOptions(potFiles | potFileDestination);
    // isHidden is asked because the page is not on the screen: isVisible would be false for the
    // box in either case.
    EXPECT_FALSE(OpenPage<TWizardFileFrame>(Options)->cbCopyDateStamps->isHidden());
    Options.SetPropertyOptions(potFiles);
    const auto Folder = OpenPage<TWizardFolderFrame>(Options);
    EXPECT_TRUE(Folder->cbCopyDateStamps->isHidden());
    // the controls below take its room
    const auto Full = [&] {
        // A second folder page, opened with the box in place, supplies the positions to compare
        // with. The field below must have moved up by exactly the height of the box.
        Options.SetPropertyOptions(potFiles | potFileDestination);
        return OpenPage<TWizardFolderFrame>(Options);
    }();
    const int Room = Full->cbCopyDateStamps->height();
    EXPECT_EQ(Folder->edDefaultExt->y(), Full->edDefaultExt->y() - Room);
}

TEST_F(DestinationPages, FolderPageFallsBackToTheDefaultFolderAndSaves)
{
    AddSource();
    DefaultFolder = Path("out");
    // The leading digit makes this path invalid, so the page must propose the default folder
    // instead.
    Options.SetDestination("9invalid/");
    Options.DefaultExt = "pdf";
    const auto Page = OpenPage<TWizardFolderFrame>(Options);
    EXPECT_TRUE(Page->objectName().isEmpty());
    EXPECT_EQ(Page->edFolder->text(), Path("out"));
    EXPECT_TRUE(Page->CanNext());
    EXPECT_EQ(Page->edDefaultExt->text(), "pdf");

    Page->edFolder->setText("\\bad");
    EXPECT_FALSE(Page->CanNext());
    EXPECT_EQ(Page->lbError->text(), "Invalid network path");
    EXPECT_THROW(Page->Save(), EAbort);

    Page->btnUseSource->click();
    EXPECT_EQ(Page->edFolder->text(), Path("in") + '/');
    Page->edDefaultExt->setText("txt");
    Page->cbKeepStructure->setChecked(false);
    // Switched on just before saving, to show that Save on the folder page switches it off.
    Options.SetCombineFiles(true);
    Page->Save();
    EXPECT_EQ(Options.Destination(), Path("in") + '/');
    EXPECT_EQ(Options.DefaultExt, "txt");
    EXPECT_FALSE(Options.KeepFolderStructure());
    EXPECT_FALSE(Options.CombineFiles());
    Page->bnSetDefault->click();
    EXPECT_EQ(DefaultFolder, Path("in") + '/');
}

TEST_F(DestinationPages, DoubtfulDestinationsAreTakenWithAWarning)
{
    ASSERT_TRUE(QDir().mkpath(Path("locked")));
    // Leaves the folder readable but not writable for its owner. Write permission is given back at
    // the end of the test.
    ASSERT_TRUE(QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    const QString Relative = "Relative path: the converter takes it from the folder it runs in";
    const QString Locked = "Nobody may write into this folder but the administrator";
    struct TCase
    {
        QString Folder;
        QString Line;
    };
    const std::vector<TCase> Cases = {
        {Path("not/yet"), ""},
        {Path("out"), ""},
        {"out/sub", Relative},
        {Path("locked"), Locked},
    };
    // Both pages are opened once and reused for all rows, so a warning from one row must be gone
    // when the next one expects an empty label.
    const auto Folders = OpenPage<TWizardFolderFrame>(Options);
    const auto Files = OpenPage<TWizardFileFrame>(Options);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Folder.toStdString());
        Folders->edFolder->setText(Case.Folder);
        // root may write anywhere, so the locked folder can pass the write probe
        if (Case.Line == Locked && !Folders->CanNext())
            continue;
        EXPECT_TRUE(Folders->CanNext()) << Folders->lbError->text().toStdString();
        // Text in the label does not mean refusal: for "out/sub" CanNext is true while the label
        // carries the warning. The file page gets a name in the same folder and must come to the
        // same verdict.
        EXPECT_EQ(Folders->lbError->text(), Case.Line);
        Files->edFileName->setText(Case.Folder + "/a.pdf");
        EXPECT_TRUE(Files->CanNext()) << Files->lbError->text().toStdString();
        EXPECT_EQ(Files->lbError->text(), Case.Line);
    }
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DestinationPages, BrowseButtonsUseTheDialogService)
{
    TScopedDialogRecorder Dialogs;
    Options.DefaultExt = "pdf";
    Options.SetDestination(Path("out/result.pdf"));
    const auto Page = OpenPage<TWizardFileFrame>(Options);
    // The answer has to be in place before the button signal, which asks the dialog service at
    // once.
    Dialogs->AnswerFile(TDialogKind::Save, Path("out/chosen"));
    emit Page->edFileName->ButtonClick();
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls()[0].Filter, "pdf files (*.pdf)|*.pdf|Any file (*.*)|*.*");
    EXPECT_EQ(Dialogs->Calls()[0].FileName, "result.pdf");
    // The chosen name has no extension, so the page adds the default one: "chosen" becomes
    // "chosen.pdf".
    EXPECT_EQ(Page->edFileName->text(), Path("out/chosen.pdf"));

    const auto Folder = OpenPage<TWizardFolderFrame>(Options);
    Dialogs->AnswerFolder(Path("in"));
    emit Folder->edFolder->ButtonClick();
    // The recorder keeps the calls of both pages, so the folder dialog is the last one, not the
    // first.
    EXPECT_EQ(Dialogs->Calls().last().Title, "Destination folder");
    EXPECT_EQ(Folder->edFolder->text(), Path("in"));
}

}  // namespace
