/*
 * Checks the wizard pages on which the user picks where converted mail goes: one file, a folder, a
 * combined file or a mail store. Source names go into the options list and a destination into
 * Options, then the opened page proposes names, refuses bad ones through CanNext or
 * CheckCombinedName, and stores the result in Save. Files that a test needs on disk lie in the
 * fixture's temporary folder, while the /data/inbox paths serve only as names. DefaultFolder is a
 * global that the fixture sets and restores, so a test may change it freely.
 */
#include "snippetry/wizard/pages/mail_destination_pages.h"

#include "mail_pages_fixture.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class MailDestinationPages : public TMailPagesTest
{};

TEST_F(MailDestinationPages, EveryPageIsRegistered)
{
    // The wizard finds its pages by these strings, so a renamed or unregistered page shows up only
    // at run time. The name is printed on failure because the loop shares one check.
    for (const char* Name :
         {"MailSelectFile", "MailSelectSingleFile", "EMLSelectFile", "MailSelectFolder", "EMLSelectFolder", "SelectPST",
          "SelectMBox", "FileNameTemplate", "MailAttachOptions", "MailAttachSave", "MailAttachConvert", "MailFilter",
          "MailFields", "MailHTMLOptions", "MailTextOptions"})
        EXPECT_NE(WizardManager().GetFrameClass(QLatin1String(Name)), nullptr) << Name;
}

TEST_F(MailDestinationPages, SingleFileTemplateModeChecksTheFolder)
{
    // One source only: the page for a single file lets the user choose between a fixed name and a
    // template inside a folder.
    Options.List().Add(Dir.filePath(QStringLiteral("in.eml")));
    Options.SetDestination(Dir.filePath(QStringLiteral("out.pdf")));
    const auto Page = OpenMailPage<TMailWizardSingleFileFrame>(Options);
    ASSERT_TRUE(Page->rbFileName->isChecked());
    EXPECT_FALSE(Page->edFolder->isEnabled());
    // The folder edit is filled from the destination's folder even while it is disabled, so
    // switching to the template mode finds a usable value.
    EXPECT_EQ(Page->edFolder->text(), Dir.path() + u'/');

    // Emptied before the switch, so that CanNext has something to refuse in template mode.
    Page->edFolder->clear();
    Page->rbTemplate->click();
    EXPECT_FALSE(Page->edFileName->isEnabled());
    EXPECT_FALSE(Page->CanNext());
    EXPECT_EQ(Page->lbError->text(), QStringLiteral("File name can not be empty"));
    EXPECT_GT(Page->lbError->y(), Page->edFolder->y()) << "the reason shows under the folder edit";

    Page->edFolder->setText(Dir.path());
    EXPECT_TRUE(Page->CanNext());
    // Set after loading, so the page must clear it itself: a single item stored by template is not
    // a combined file.
    Options.SetCombineFiles(true);
    Page->Save();
    EXPECT_TRUE(Options.UseFileNameTemplate());
    EXPECT_TRUE(Options.UseTemplateForSingleItem());
    EXPECT_FALSE(Options.CombineFiles());
    // The edit was given the folder without a trailing slash. Save adds it, which marks the
    // destination as a folder and not a file.
    EXPECT_EQ(Options.Destination(), Dir.path() + u'/');

    // Going back to the fixed name must reset both template flags, or the name typed by the user
    // would be passed over.
    Page->rbFileName->click();
    Page->Save();
    EXPECT_FALSE(Options.UseFileNameTemplate());
    EXPECT_FALSE(Options.UseTemplateForSingleItem());
}

TEST_F(MailDestinationPages, SourceButtonOnlyOnTheEmlPages)
{
    // Each temporary page lives to the end of its statement, long enough for the check. isHidden
    // is used because the pages are never shown.
    EXPECT_TRUE(OpenMailPage<TMailWizardFileFrame>(Options)->btnUseSource->isHidden());
    EXPECT_FALSE(OpenMailPage<TEMLWizardFileFrame>(Options)->btnUseSource->isHidden());
    EXPECT_TRUE(OpenMailPage<TMailWizardFolderFrame>(Options)->btnUseSource->isHidden());
    EXPECT_FALSE(OpenMailPage<TEMLWizardFolderFrame>(Options)->btnUseSource->isHidden());
}

TEST_F(MailDestinationPages, CombineModeProposesAndChecksTheName)
{
    const QString Source = QStringLiteral("/data/inbox/a.eml");
    Options.List().Add(Source);
    Options.List().Add(QStringLiteral("/data/inbox/b.eml"));
    // The fixture points DefaultFolder at the temporary folder. Clearing it leaves the page with
    // no folder to put before the proposed name.
    DefaultFolder.clear();
    const auto Page = OpenMailPage<TMailWizardFolderFrame>(Options);
    ASSERT_TRUE(Page->rbSeparate->isChecked());
    EXPECT_FALSE(Page->edFileName->isEnabled());

    Page->edFolder->clear();
    Page->rbCombine->click();
    // The name comes from the folder the sources share: /data/inbox/a.eml and b.eml give "inbox",
    // and the output type adds ".pdf".
    EXPECT_EQ(Page->edFileName->text(), QStringLiteral("inbox.pdf")) << "no folder and no default folder";
    EXPECT_FALSE(Page->edFolder->isEnabled());
    EXPECT_FALSE(Page->cbKeepStructure->isEnabled());

    // Differs from the first source only in the case of its letters, so the comparison with the
    // sources must ignore case.
    Page->edFileName->setText(QStringLiteral("/DATA/inbox/A.eml"));
    EXPECT_FALSE(Page->CheckCombinedName());
    EXPECT_EQ(Page->lbError->text(), QStringLiteral("Can not convert file to itself"));
    // Blanks alone count as an empty name.
    Page->edFileName->setText(QStringLiteral("  "));
    EXPECT_FALSE(Page->CheckCombinedName());
    EXPECT_EQ(Page->lbError->text(), QStringLiteral("File name can not be empty"));

    Page->edFileName->setText(Dir.filePath(QStringLiteral("all.pdf")));
    EXPECT_TRUE(Page->CheckCombinedName());
    Page->Save();
    EXPECT_TRUE(Options.CombineFiles());
    EXPECT_EQ(Options.Destination(), Dir.filePath(QStringLiteral("all.pdf")));
}

TEST_F(MailDestinationPages, FolderProposalUsesTheFolderEdit)
{
    Options.List().Add(QStringLiteral("/data/inbox/a.eml"));
    Options.List().Add(QStringLiteral("/data/inbox/b.eml"));
    // The folder edit now has a value, so the proposal becomes that folder plus inbox.pdf instead
    // of the bare name.
    Options.SetDestination(Dir.path() + u'/');
    const auto Page = OpenMailPage<TMailWizardFolderFrame>(Options);
    Page->rbCombine->click();
    EXPECT_EQ(Page->edFileName->text(), Dir.filePath(QStringLiteral("inbox.pdf")));
    // The proposed file name stays behind in its edit. In separate mode Save must take the folder
    // and not that name.
    Page->rbSeparate->click();
    Page->cbKeepStructure->setChecked(false);
    Page->Save();
    EXPECT_FALSE(Options.CombineFiles());
    EXPECT_FALSE(Options.KeepFolderStructure());
    EXPECT_EQ(Options.Destination(), Dir.path() + u'/');
}

TEST_F(MailDestinationPages, StoresKeepTheirDestination)
{
    const QString Store = Dir.filePath(QStringLiteral("archive.pst"));
    // Opened for writing only to create the file. The page has to find an existing store at this
    // path.
    QFile File(Store);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    Options.SetConvertType(mctPST);
    Options.SetDestination(Store);
    const auto Pst = OpenMailPage<TMailWizardPSTFileFrame>(Options);
    EXPECT_EQ(Pst->edFileName->text(), Store) << "an existing store is not renamed";
    EXPECT_TRUE(Pst->cbCopyDateStamps->isHidden());
    EXPECT_EQ(Pst->Label1->text(), QStringLiteral("Select the destination"));

    Options.SetConvertType(mctMBox);
    // Cleared beforehand to show that saving the mail box page turns combining on by itself: all
    // messages go into one file.
    Options.SetCombineFiles(false);
    Options.SetDestination(Dir.filePath(QStringLiteral("all.mbox")));
    const auto MBox = OpenMailPage<TMailWizardMBoxFileFrame>(Options);
    MBox->Save();
    EXPECT_TRUE(Options.CombineFiles());
    EXPECT_FALSE(Options.UseFileNameTemplate());
}

TEST_F(MailDestinationPages, StoresAreChosenWithoutOverwritePrompt)
{
    Options.SetDestination(Dir.filePath(QStringLiteral("out.pdf")));
    const auto File = OpenMailPage<TMailWizardFileFrame>(Options);
    // The three pages share one Options object. When the buttons are pressed its type is mctMBox
    // for all of them, so their different prompts cannot come from the current type.
    Options.SetConvertType(mctPST);
    const auto Pst = OpenMailPage<TMailWizardPSTFileFrame>(Options);
    Options.SetConvertType(mctMBox);
    const auto MBox = OpenMailPage<TMailWizardMBoxFileFrame>(Options);
    // Records the dialog calls instead of opening real dialogs, which would wait for a user.
    TScopedDialogRecorder Dialogs;
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (TMailWizardFileFrame* Page :
         {File.get(), static_cast<TMailWizardFileFrame*>(Pst.get()), static_cast<TMailWizardFileFrame*>(MBox.get())})
        Page->edFileNameButtonClick();
    const QList<TDialogCall>& Calls = Dialogs->Calls();
    // Fatal, because the indexes 0 to 2 below need three recorded calls. The order is that of the
    // pages in the loop.
    ASSERT_EQ(Calls.size(), 3);
    EXPECT_TRUE(Calls[0].OverwritePrompt) << "a message file asks before replacing";
    EXPECT_FALSE(Calls[1].OverwritePrompt) << "an existing PST store may be chosen";
    EXPECT_FALSE(Calls[2].OverwritePrompt) << "an existing mail box may be chosen";
    for (const TDialogCall& Call : Calls)
        EXPECT_EQ(Call.Kind, TDialogKind::Save);
}

}  // namespace
