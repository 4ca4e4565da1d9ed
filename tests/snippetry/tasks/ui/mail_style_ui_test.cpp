// The mail style pages and their dialogs, offscreen.

#include "common/test_files.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/message_recorder.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/ui/css_tune_dialog.h"
#include "snippetry/tasks/ui/mail_css_page.h"
#include "snippetry/tasks/ui/mail_header_footer_pages.h"
#include "snippetry/tasks/ui/mail_style_dialog.h"
#include "snippetry/wizard/mail_pages_fixture.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void RegisterReaders()
{
    RegisterEmlMailReader();
    RegisterFileMailMsgRequest();
}

// Runs Action on the modal dialog of type T once it is shown.
template <class T>
void WhenShown(std::function<void(T&)> Action)
{
    QTimer::singleShot(0, [Action] {
        auto* Dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_TRUE(Dialog) << "no dialog";
        Action(*Dialog);
    });
}

void ClickCell(TMailStyleGrid* Grid, int Index)
{
    const QPointF At = Grid->CellRect(Index).center();
    QMouseEvent Press(QEvent::MouseButtonPress, At, Grid->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Grid, &Press);
}

QTreeWidgetItem* FindNode(QTreeWidget* Tree, const QString& Text)
{
    const QList<QTreeWidgetItem*> Found = Tree->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
    return Found.isEmpty() ? nullptr : Found.front();
}

}  // namespace

TEST(CssTuneDialog, BuiltInStyleSavesOnlyUnderANewName)
{
    TScopedDialogRecorder Dialogs;
    QTemporaryDir Dir;
    TCSSTuneDialog Dialog;
    Dialog.LoadSheet(QStringLiteral("res://MAILCSS2"));
    EXPECT_FALSE(Dialog.bnOK->isEnabled());
    QTreeWidgetItem* Caption = FindNode(Dialog.Tree, QStringLiteral("#from_caption"));
    ASSERT_TRUE(Caption);
    ASSERT_TRUE(Caption->parent());
    EXPECT_EQ(Caption->parent()->text(0), QStringLiteral("#from_row"));
    ASSERT_TRUE(Caption->parent()->parent());
    EXPECT_EQ(Caption->parent()->parent()->text(0), QStringLiteral("#header_table"));

    Dialog.Tree->setCurrentItem(Caption);
    Dialog.bnAlignCenter->click();
    EXPECT_EQ(Dialog.FocusedItem()->Alignment, TCSSItem::taCenter);
    const QString Target = Dir.filePath(QStringLiteral("mine"));
    Dialogs->AnswerFile(TDialogKind::Save, Target);
    Dialog.btnSaveAs->click();
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls()[0].Title, QStringLiteral("Save css file as"));
    EXPECT_EQ(Dialogs->Calls()[0].FileName, QStringLiteral("MAILCSS2 (modified).css"));
    EXPECT_EQ(Dialog.FileName(), Target + QStringLiteral(".css"));
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ReadTestFile(Target + QStringLiteral(".css"))
                    .contains("#from_caption {\r\n        font-weight: bold;\r\n        text-align: center;\r\n"));
}

TEST(CssTuneDialog, FileStylesSaveInPlaceAndProposeTheirName)
{
    TScopedDialogRecorder Dialogs;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("look.css"));
    WriteTestFile(File, "p { color: red; }\r\n");
    QString Name = File;
    WhenShown<TCSSTuneDialog>([&](TCSSTuneDialog& Dialog) {
        EXPECT_TRUE(Dialog.bnOK->isEnabled()) << "a file style can be saved";
        Dialog.edFontHeight->setValue(14);
        Dialog.bnOK->click();
    });
    ASSERT_TRUE(TCSSTuneDialog::Open(Name));
    EXPECT_EQ(Name, File);
    EXPECT_EQ(ReadTestFile(File),
              "p {\r\n        font-size: 14px;\r\n        color: red;\r\n        text-align: left;\r\n}\r\n");

    TCSSTuneDialog Dialog;
    Dialog.LoadSheet(File);
    Dialogs->AnswerCancel(TDialogKind::Save);
    Dialog.btnSaveAs->click();
    EXPECT_EQ(Dialogs->Calls().back().FileName, Dir.filePath(QStringLiteral("look (modified).css")));
}

TEST(CssTuneDialog, InvalidElementIsShownAndTheDialogSurvives)
{
    TScopedMessageRecorder Messages;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("bad.css"));
    WriteTestFile(File, "a { color: red; }\r\nb { font-weight bold; }\r\n");
    TCSSTuneDialog Dialog;
    Dialog.LoadSheet(File);
    EXPECT_EQ(Messages->Texts(), QStringList{QStringLiteral("Invalid CSS element: font-weight bold")});
    EXPECT_TRUE(FindNode(Dialog.Tree, QStringLiteral("a")));
    EXPECT_EQ(Dialog.CSS().Get(QStringLiteral("a"))->FontColor, 0x0000FF);
}

TEST(MailStyleDialog, UnknownStyleSelectsTheTopLeftAndOKWaitsForAChoice)
{
    RegisterReaders();
    TMailProperties Options;
    Options.SetCSSStyleName(QStringLiteral("NoSuchStyle"));
    TMailStyleDialog Dialog;
    ASSERT_EQ(Dialog.Styles().size(), 4u);
    EXPECT_EQ(Dialog.Styles()[1].Caption, QStringLiteral("Classic"));
    Dialog.Prepare(Options);
    EXPECT_EQ(Dialog.View->Selected(), 0);
    EXPECT_FALSE(Dialog.btnOk->isEnabled());
    EXPECT_FALSE(Dialog.imgPreview->pixmap().isNull());

    Options.SetCSSStyleName(QStringLiteral("mailcss4"));
    Dialog.Prepare(Options);
    EXPECT_EQ(Dialog.View->Selected(), 3) << "bottom right";
}

// The large preview is fitted into the image as the layout sizes it, at any
// size of the dialog: not into the size the image had before the layout.
TEST(MailStyleDialog, PreviewIsFittedToThePaneAsLaidOut)
{
    RegisterReaders();
    TMailProperties Options;
    TMailStyleDialog Dialog;
    Dialog.Prepare(Options);
    Dialog.show();
    for (const QSize Size : {QSize(833, 616), QSize(1200, 800), QSize(700, 500)}) {
        SCOPED_TRACE(Size.width());
        Dialog.resize(Size);
        QApplication::processEvents();
        const QSize Pane = Dialog.imgPreview->size();
        EXPECT_GT(Pane.width(), Size.width() - TMailStyleGrid::CellWidth * 2 - 80)
            << "the image takes the rest of the row";
        EXPECT_EQ(Dialog.imgPreview->pixmap().size(), Pane);
    }
    Dialog.hide();
}

TEST(MailStyleDialog, OKStoresTheChosenStyle)
{
    RegisterReaders();
    TMailProperties Options;
    Options.SetUseExternalCSS(true);
    WhenShown<TMailStyleDialog>([](TMailStyleDialog& Dialog) {
        ClickCell(Dialog.View, 2);
        EXPECT_TRUE(Dialog.btnOk->isEnabled());
        Dialog.btnOk->click();
    });
    ASSERT_TRUE(TMailStyleDialog::Open(Options));
    EXPECT_FALSE(Options.UseExternalCSS());
    EXPECT_EQ(Options.CSSStyleName(), QStringLiteral("MAILCSS3"));
}

TEST(MailStyleDialog, EditingAndSavingClosesWithSixAndSetsTheExternalFile)
{
    RegisterReaders();
    TScopedDialogRecorder Dialogs;
    QTemporaryDir Dir;
    TMailProperties Options;
    Options.SetCSSStyleName(QStringLiteral("MAILCSS2"));
    const QString Target = Dir.filePath(QStringLiteral("edited.css"));
    Dialogs->AnswerFile(TDialogKind::Save, Target);
    WhenShown<TMailStyleDialog>([](TMailStyleDialog& Dialog) {
        WhenShown<TCSSTuneDialog>([](TCSSTuneDialog& Editor) {
            EXPECT_EQ(Editor.FileName(), QStringLiteral("res://MAILCSS2"));
            Editor.btnSaveAs->click();
        });
        Dialog.btnTune->click();
        EXPECT_EQ(Dialog.result(), TMailStyleDialog::mrEdited);
    });
    ASSERT_TRUE(TMailStyleDialog::Open(Options));
    EXPECT_TRUE(Options.UseExternalCSS());
    EXPECT_EQ(Options.ExternalCSSFile(), Target);
    EXPECT_EQ(Options.CSSStyleName(), QStringLiteral("MAILCSS2")) << "kept";
    EXPECT_TRUE(ReadTestFile(Target).startsWith("body {"));
}

TEST(MailPages, PagesAreRegistered)
{
    for (const char* Name : {"MailCSS", "MailHeader", "MailFooter"})
        EXPECT_TRUE(WizardManager().GetFrameClass(QString::fromLatin1(Name))) << Name;
}

TEST(MailPages, HeaderAndFooterEditTheHTMLTitle)
{
    TMailProperties Options;
    const auto Header = OpenMailPage<TMailWizardHeaderFrame>(Options);
    EXPECT_EQ(Header->Comment(), Options.HTMLProperties()->Title()->Header());
    EXPECT_EQ(Header->lblMarginY->text(), QStringLiteral("Top:"));
    const auto Footer = OpenMailPage<TMailWizardFooterFrame>(Options);
    EXPECT_EQ(Footer->Comment(), Options.HTMLProperties()->Title()->Footer());
    EXPECT_EQ(Footer->cbComment->text(), QStringLiteral("Footer:"));
}

TEST(MailPages, CSSPageLoadsRadiosAndEditsAndSaves)
{
    RegisterReaders();
    TScopedDialogRecorder Dialogs;
    QTemporaryDir Dir;
    TMailProperties Options;
    Options.SetCSSStyleName(QStringLiteral("MAILCSS2"));
    Options.SetExternalCSSFile(QStringLiteral("ElFileNameEdit1"));
    const auto Page = OpenMailPage<TMailWizardCSSFrame>(Options);
    EXPECT_TRUE(Page->rbInternal->isChecked());
    EXPECT_TRUE(Page->bnStyle->isEnabled());
    EXPECT_EQ(Page->lbCurrentStyle->text(), QStringLiteral("Current style: Classic"));
    EXPECT_FALSE(Page->imgPreview->pixmap().isNull());
    EXPECT_EQ(Page->edCSS->text(), QString()) << "an \"ElFile\" name shows as empty";
    EXPECT_FALSE(Page->btnEditExternalCSS->isEnabled());

    const QString File = Dir.filePath(QStringLiteral("my.css"));
    Page->rbExternal->click();
    EXPECT_FALSE(Page->bnStyle->isEnabled());
    EXPECT_FALSE(Page->pnPreview->isVisibleTo(Page.get()));
    Page->edCSS->setText(Dir.filePath(QStringLiteral("missing.css")));
    EXPECT_FALSE(Page->btnEditExternalCSS->isEnabled()) << "no such file";
    WriteTestFile(File, "p { color: red; }");
    Dialogs->AnswerFile(TDialogKind::Open, File);
    Page->rbInternal->click();
    Page->edCSSButtonClick();
    EXPECT_EQ(Dialogs->Calls().back().Title, QStringLiteral("Open CSS file"));
    EXPECT_TRUE(Page->rbExternal->isChecked());
    EXPECT_TRUE(Page->btnEditExternalCSS->isEnabled());

    Page->cbGoogleEmoji->setChecked(true);
    Page->Save();
    EXPECT_TRUE(Options.UseExternalCSS());
    EXPECT_EQ(Options.ExternalCSSFile(), File);
    EXPECT_TRUE(Options.HTMLProperties()->CmdGoogleEmoji());

    const auto Again = OpenMailPage<TMailWizardCSSFrame>(Options);
    EXPECT_TRUE(Again->rbExternal->isChecked());
    EXPECT_EQ(Again->edCSS->text(), File);
    EXPECT_TRUE(Again->cbGoogleEmoji->isChecked());
}

TEST(MailPages, EditOpensTheEditorOnTheExternalFile)
{
    RegisterReaders();
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("ext.css"));
    WriteTestFile(File, "p { font-size: 10px; }");
    TMailProperties Options;
    Options.SetUseExternalCSS(true);
    Options.SetExternalCSSFile(File);
    const auto Page = OpenMailPage<TMailWizardCSSFrame>(Options);
    ASSERT_TRUE(Page->btnEditExternalCSS->isEnabled());
    WhenShown<TCSSTuneDialog>([](TCSSTuneDialog& Editor) {
        Editor.bnFontBold->click();
        Editor.bnOK->click();
    });
    Page->btnEditExternalCSS->click();
    EXPECT_EQ(Page->edCSS->text(), File);
    EXPECT_TRUE(ReadTestFile(File).contains("font-weight: bold;"));
}
