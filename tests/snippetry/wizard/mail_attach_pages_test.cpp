/*
 * Checks that the attachment pages and the advanced attachment dialog carry mail options to their
 * widgets and back. A test puts values into the fixture's Options, opens a page or dialog over
 * them, looks at the widgets, changes some and saves, then reads Options again. Pages write back
 * through Save, the dialog writes its tabs back through SaveTabs. Options lives as long as the
 * test, so the second half of a test starts from what the first half stored. The help dialog is
 * checked by itself, without options.
 */
#include "snippetry/wizard/pages/mail_attach_pages.h"

#include "mail_pages_fixture.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/wizard/pages/mail_attach_pages_dialog.h"
#include "snippetry/wizard/pages/mail_attach_pages_help.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

class MailAttachPages : public TMailPagesTest
{
protected:
    // Without Ext the group item itself is the answer, with Ext the matching child below it. The
    // tests use the result without a null check, so the texts they pass must exist in the tree,
    // spelled exactly as in column 0.
    static QTreeWidgetItem* Row(QTreeWidget* Tree, const QString& Group, const QString& Ext = {})
    {
        for (int G = 0; G < Tree->topLevelItemCount(); ++G) {
            QTreeWidgetItem* Item = Tree->topLevelItem(G);
            if (Item->text(0) != Group)
                continue;
            if (Ext.isEmpty())
                return Item;
            for (int E = 0; E < Item->childCount(); ++E)
                if (Item->child(E)->text(0) == Ext)
                    return Item->child(E);
        }
        return nullptr;
    }
};

TEST_F(MailAttachPages, OptionsPageStoresTheChoice)
{
    // Both flags belong to converting and aotInfo is absent, so the page must come up with
    // rbConvert checked and the details box clear.
    Options.SetAttach({aotConvertDocuments, aotConvertMsg});
    const auto Page = OpenMailPage<TMailWizardAttachOptionsFrame>(Options);
    EXPECT_TRUE(Page->rbConvert->isChecked());
    EXPECT_FALSE(Page->cbAttachDetails->isChecked());

    Page->cbAttachDetails->setChecked(true);
    Page->rbIgnore->setChecked(true);
    Page->Save();
    // Ignoring has no flag of its own: both convert flags are gone and only the details flag is
    // left.
    EXPECT_EQ(Options.Attach(), TAttachOptions(aotInfo));
    Page->rbSave->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.Attach(), TAttachOptions({aotInfo, aotSave}));
    Page->rbConvert->setChecked(true);
    Page->Save();
    // These two getters decide which follow-up page appears, so they must change as soon as the
    // choice is saved.
    EXPECT_TRUE(Options.wizardShowAttachConvert()) << "the convert page follows the choice";
    EXPECT_FALSE(Options.wizardShowAttachSave());
}

TEST_F(MailAttachPages, SavePageAndAttachToPDF)
{
    Options.SetAttach({aotSave, aotAttachPDF});
    // With no mail fields there is no message PDF to hold the attachments. The page then shows the
    // separate files choice although aotAttachPDF is stored.
    Options.SetFields({});
    Options.SetAttachNameTemplate(QStringLiteral("[attach]"));
    auto Page = OpenMailPage<TMailWizardAttachSaveFrame>(Options);
    EXPECT_FALSE(Page->rbAttachToPDF->isEnabled()) << "only attachments: nothing to attach them to";
    EXPECT_TRUE(Page->rbSeparateAttach->isChecked());
    EXPECT_TRUE(Page->edAttachTemplate->isEnabled());
    // The two trailing blanks are there to be trimmed: the stored template ends at the bracket.
    Page->edAttachTemplate->setText(QStringLiteral("[mail]_[attach]  "));
    Page->cbAttachUnpack->setChecked(true);
    Page->Save();
    EXPECT_TRUE(Options.Attach().testFlag(aotAttachPDF)) << "left as it was";
    EXPECT_TRUE(Options.Attach().testFlag(aotUnpack));
    EXPECT_EQ(Options.AttachNameTemplate(), QStringLiteral("[mail]_[attach]"));

    // A body gives the attachments something to go into. The aotAttachPDF flag that the first Save
    // left alone now selects rbAttachToPDF, which needs no file name template.
    Options.SetFields({mitBody});
    Page = OpenMailPage<TMailWizardAttachSaveFrame>(Options);
    EXPECT_TRUE(Page->rbAttachToPDF->isChecked());
    EXPECT_FALSE(Page->edAttachTemplate->isEnabled());
    // The page reacts to click() as to a user's press. A plain setChecked would emit toggled but
    // not clicked.
    Page->rbSeparateAttach->click();
    EXPECT_TRUE(Page->edAttachTemplate->isEnabled());
    Page->Save();
    EXPECT_FALSE(Options.Attach().testFlag(aotAttachPDF));
}

TEST_F(MailAttachPages, ConvertPageRoundTrip)
{
    // Neither a separate nor an attach flag is set, which the page shows as rbInsert.
    Options.SetAttach({aotConvertDocuments, aotAttachesFirst});
    auto Page = OpenMailPage<TMailWizardAttachConvertFrame>(Options);
    EXPECT_TRUE(Page->rbInsert->isChecked());
    EXPECT_TRUE(Page->cbAttachesFirst->isChecked());
    EXPECT_TRUE(Page->cbAttachesFirst->isEnabled());
    // The page is never shown, so isVisible would be false for all its widgets. isHidden tells
    // whether this one was hidden by itself.
    EXPECT_TRUE(Page->cbSeparateFileEachAttach->isHidden()) << "only for TIFF";
    Page->rbSeparate->click();
    // Putting attachments first makes sense only when they are inserted into the message output,
    // so the box goes grey with the separate choice.
    EXPECT_FALSE(Page->cbAttachesFirst->isEnabled());
    Page->edAttachTemplate->setText(QStringLiteral("att_[attach]"));
    Page->Save();
    EXPECT_TRUE(Options.Attach().testFlag(aotSeparateDocuments));
    EXPECT_EQ(Options.AttachNameTemplate(), QStringLiteral("att_[attach]"));
    Page = OpenMailPage<TMailWizardAttachConvertFrame>(Options);
    EXPECT_TRUE(Page->rbSeparate->isChecked());

    // The stored flag asks for attaching to a PDF, which TIFF output cannot offer. The button must
    // be hidden and also lose its check, or a choice the user cannot see would be in force.
    Options.SetConvertType(mctTIFF);
    Options.SetAttach({aotConvertDocuments, aotAttachPDF});
    Page = OpenMailPage<TMailWizardAttachConvertFrame>(Options);
    EXPECT_TRUE(Page->rbAttach->isHidden());
    EXPECT_FALSE(Page->rbAttach->isChecked());
}

TEST_F(MailAttachPages, DocumentTreeStates)
{
    TMailAttachAdvancedDialog Dialog;
    Dialog.Open(&Options);
    QTreeWidget* Tree = Dialog.DocsFrame->tvDocs;
    // A fatal check, because the lookups below rely on the tree having been filled.
    ASSERT_EQ(Tree->topLevelItemCount(), 12);
    EXPECT_EQ(Row(Tree, QStringLiteral("PDF"))->checkState(0), Qt::Checked);
    EXPECT_EQ(Row(Tree, QStringLiteral("Mail"))->checkState(0), Qt::Unchecked) << "no extensions";
    EXPECT_EQ(Row(Tree, QStringLiteral("Zip"))->checkState(0), Qt::Unchecked);

    // rtf is cleared before doc on purpose. The saved text "doc;rtf;" then proves that the list
    // follows the tree and not the order of the clicks.
    Row(Tree, QStringLiteral("Word"), QStringLiteral("rtf"))->setCheckState(0, Qt::Unchecked);
    Row(Tree, QStringLiteral("Word"), QStringLiteral("doc"))->setCheckState(0, Qt::Unchecked);
    // odt in the same group is still checked, so the group is neither fully on nor off.
    EXPECT_EQ(Row(Tree, QStringLiteral("Word"))->checkState(0), Qt::PartiallyChecked);
    Dialog.DocsFrame->cbManualSelect->setChecked(true);
    Dialog.SaveTabs();
    EXPECT_EQ(Options.ExcludeAttachDocuments(), QStringLiteral("doc;rtf;")) << "tree order";
    EXPECT_TRUE(Options.Attach().testFlag(aotManualSelect));

    // A second dialog over the same Options shows that the excluded list alone is enough to
    // rebuild the check marks, the half-checked group included.
    TMailAttachAdvancedDialog Again;
    Again.Open(&Options);
    QTreeWidget* Reopened = Again.DocsFrame->tvDocs;
    EXPECT_EQ(Row(Reopened, QStringLiteral("Word"))->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Row(Reopened, QStringLiteral("Word"), QStringLiteral("odt"))->checkState(0), Qt::Checked);
    EXPECT_EQ(Row(Reopened, QStringLiteral("Word"), QStringLiteral("doc"))->checkState(0), Qt::Unchecked);

    // Clearing a group must reach its children, because the saved list is made of extensions and
    // not of group names.
    Row(Reopened, QStringLiteral("Excel"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Row(Reopened, QStringLiteral("Excel"), QStringLiteral("ods"))->checkState(0), Qt::Unchecked);
    // Checking everything also drops the doc and rtf exclusions stored earlier: an empty list
    // means that nothing is excluded. SaveTabs may be called again on the same dialog, and each
    // call replaces the list.
    Again.DocsFrame->CheckAll(true);
    Again.SaveTabs();
    EXPECT_TRUE(Options.ExcludeAttachDocuments().isEmpty());
    Again.DocsFrame->CheckAll(false);
    Again.SaveTabs();
    EXPECT_TRUE(Options.ExcludeAttachDocuments().startsWith(QStringLiteral("pdf;xps;")));
}

TEST_F(MailAttachPages, UnsupportedAndProblemTabs)
{
    // Unsupported and problem attachments have their own option objects. Only the first is set
    // here, so the problem tab shows its default, rbSeparate.
    Options.UnsupportedAttach()->SetOptions(aotAttachPDF);
    TMailAttachAdvancedDialog Dialog;
    Dialog.Open(&Options);
    EXPECT_TRUE(Dialog.UnsupportedFrame->rbAttach->isChecked());
    EXPECT_FALSE(Dialog.UnsupportedFrame->edAttachTemplate->isEnabled());
    EXPECT_TRUE(Dialog.ProblemFrame->rbSeparate->isChecked());
    Dialog.ProblemFrame->rbIgnore->click();
    Dialog.ProblemFrame->edAttachTemplate->setText(QStringLiteral("bad_[attach]"));
    Dialog.SaveTabs();
    // Ignoring is stored as an empty flag set, yet the template typed on the same tab is still
    // kept.
    EXPECT_EQ(Options.ProblemAttach()->Options(), TAttachOptions());
    EXPECT_EQ(Options.ProblemAttach()->FileNameTemplate(), QStringLiteral("bad_[attach]"));
    // SaveTabs writes the other tab too, and a tab the user did not touch must give back what it
    // loaded.
    EXPECT_EQ(Options.UnsupportedAttach()->Options(), TAttachOptions(aotAttachPDF));

    // The attach flag is still stored. With TIFF its button is hidden and the tab falls back to
    // rbIgnore.
    Options.SetConvertType(mctTIFF);
    TMailAttachAdvancedDialog Tiff;
    Tiff.Open(&Options);
    EXPECT_TRUE(Tiff.UnsupportedFrame->rbAttach->isHidden());
    EXPECT_TRUE(Tiff.UnsupportedFrame->rbIgnore->isChecked());
}

TEST_F(MailAttachPages, TemplateHelp)
{
    TAttachTemplateHelpDialog Help;
    // The test goes on right after this call, so ShowHelp must not wait for the user to close the
    // dialog.
    Help.ShowHelp();
    EXPECT_EQ(Help.windowTitle(), QStringLiteral("Attachment's file name template"));
    EXPECT_TRUE(Help.GetHelpText().startsWith(QStringLiteral("Give attachments new descriptive names.")));
    // Read as plain text, so the check does not depend on how the help is marked up.
    EXPECT_TRUE(Help.View->toPlainText().contains(QStringLiteral("[attach_index]")));
}

}  // namespace
