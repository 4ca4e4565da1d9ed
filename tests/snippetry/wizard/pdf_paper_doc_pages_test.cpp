/*
 * Checks the pages for paper size, margins, encryption, document information, compression,
 * signature, file combining and table of contents. The fixture owns one options object, with Paper
 * and PDF as shortcuts into it, and OpenPage loads a page from it. Tests edit the widgets, call
 * Save and compare the stored values. File, font and colour dialogs and message boxes are answered
 * by scoped recorders, which must exist before the action that opens them. Most settings are
 * stored at Save, but the contents page stores a chosen font or colour at once.
 */
#include "snippetry/wizard/pages/pdf_paper_doc_pages.h"

#include "format_pages_fixture.h"
#include "platform/core/errors.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/message_recorder.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/wizard/pages/paper_size_page.h"
#include "snippetry/wizard/pages/pdf_content_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace {

// Rows of the unit group and of the paper list, in the order the page fills them. A reordered list
// needs new numbers here. The pixel row exists only when the options allow sizes in pixels.
constexpr int InchesItem = 0;
constexpr int MMItem = 1;
constexpr int PixelsItem = 2;
constexpr int A4Row = 4;
constexpr int A5Row = 5;

class PdfPaperDocPages : public ::testing::Test
{
protected:
    // Must stay above the two references: members are initialised in the order they are declared,
    // and both references are taken from Options.
    TFormatTestProperties Options;
    TPaperProperties& Paper = *Options.Paper();
    TPDFFileProperties& PDF = *Options.PDF();
};

TEST_F(PdfPaperDocPages, PaperListTextsInEveryUnit)
{
    struct TCase
    {
        TPaperUnit Units;
        int Row;
        QString Text;
    };
    // Inches are shown with one decimal: 297 mm divided by 25.4 is 11.69, shown as 11.7. Points
    // have no texts of their own and use the inch form.
    const std::vector<TCase> Cases = {
        {puMM, A4Row, "A4 210 mm x 297 mm"},    {puPixels, A4Row, "A4 793 px x 1123 px"},
        {puInches, A4Row, "A4 8.3\" x 11.7\""}, {puPoints, A4Row, "A4 8.3\" x 11.7\""},
        {puMM, 7, "Letter 216 mm x 279 mm"},    {puInches, 0, "A0 33.1\" x 46.8\""},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(CommonPaperTexts(Case.Units).value(Case.Row), Case.Text);
    EXPECT_EQ(CommonPaperTexts(puMM).size(), 9);
}

TEST_F(PdfPaperDocPages, SizeOutsideTheTableLoadsAsCustomWithA4Shown)
{
    // B4 is not among the nine listed papers. The page treats it as custom and leaves A4 in the
    // disabled list, so there is a sensible row if the user switches back.
    Paper.SetSize(papB4);
    const auto Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_TRUE(Page->rbCustom->isChecked());
    EXPECT_EQ(Page->cbPapers->currentIndex(), A4Row);
    EXPECT_FALSE(Page->cbPapers->isEnabled());
    EXPECT_TRUE(Page->edWidth->isEnabled());
}

TEST_F(PdfPaperDocPages, CommonSizeLandscapeIsStored)
{
    Paper.SetUnits(puMM);
    const auto Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_EQ(Page->rgUnits->ItemIndex(), MMItem);
    EXPECT_EQ(Page->cbPapers->currentText(), "A4 210 mm x 297 mm");
    EXPECT_TRUE(Page->rbCommon->isChecked());
    Page->cbPapers->setCurrentIndex(A5Row);
    // The enum value is used directly as the row, so the order of the radio buttons must follow
    // the enum. The unit and compression groups are used in a similar way.
    Page->rgOrientation->SetItemIndex(poLandscape);
    Page->Save();
    EXPECT_EQ(Paper.Size(), papA5);
    EXPECT_EQ(Paper.Orientation(), poLandscape);
    EXPECT_EQ(Paper.Units(), puMM);
}

TEST_F(PdfPaperDocPages, AutosizeThenCommonLoadsAsCommon)
{
    // Available options decide which controls are offered, while SetOptions says which of them are
    // on.
    Paper.SetAvailableOptions(ppoFitToPage | ppoAutosize | ppoAutoRotate);
    Paper.SetOptions(ppoAutosize);
    auto Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_TRUE(Page->rbAutosize->isChecked());
    EXPECT_FALSE(Page->cbFitPage->isEnabled());
    // Checking one radio button clears the other, and with autosize gone, fitting to the page has
    // a meaning again.
    Page->rbCommon->setChecked(true);
    EXPECT_TRUE(Page->cbFitPage->isEnabled());
    Page->cbAutoRotate->setChecked(true);
    Page->Save();
    // Save must remove the autosize flag. If it stayed, the reopened page would show rbAutosize
    // again and the user's choice of a common size would be lost.
    EXPECT_FALSE(Paper.Options().testFlag(ppoAutosize));
    EXPECT_TRUE(Paper.Options().testFlag(ppoAutoRotate));
    Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_TRUE(Page->rbCommon->isChecked());
}

TEST_F(PdfPaperDocPages, OptionalControlsFollowTheOfferedOptions)
{
    Paper.SetAvailableOptions({});
    auto Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_TRUE(Page->cbFitPage->isHidden());
    EXPECT_TRUE(Page->rbAutosize->isHidden());
    EXPECT_TRUE(Page->cbAutoRotate->isHidden());
    // Inches and millimetres are always there. Pixels come as a third row with
    // pwoAllowSizeInPixels below.
    EXPECT_EQ(Page->rgUnits->Count(), 2);
    EXPECT_TRUE(Page->lbComment->isHidden());

    Paper.SetWizardOptions(pwoAllowSizeInPixels | pwoCommentFormats);
    Paper.SetUnits(puPixels);
    // The controls are set up when a page is opened, so the new offer needs a new page.
    Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_EQ(Page->rgUnits->Count(), 3);
    EXPECT_EQ(Page->rgUnits->ItemIndex(), PixelsItem);
    EXPECT_FALSE(Page->lbComment->isHidden());
    EXPECT_EQ(Page->lbWInch->text(), "pixels");
}

TEST_F(PdfPaperDocPages, CustomSizeConvertsBetweenUnits)
{
    Paper.SetSize(papCustom);
    // Custom sizes are kept in inches whatever unit the page shows.
    Paper.CustomPaperSize = {10, 5};
    const auto Page = OpenPage<TPaperSizeWizardFrame>(Options);
    EXPECT_DOUBLE_EQ(Page->edWidth->Value(), 10);
    EXPECT_EQ(Page->lbWInch->text(), "inch");
    Page->rgUnits->SetItemIndex(MMItem);
    // 10 inches times 25.4 is 254 mm, and 5 inches is 127 mm. The numbers in the edits are
    // converted, not just their labels.
    EXPECT_DOUBLE_EQ(Page->edWidth->Value(), 254);
    EXPECT_DOUBLE_EQ(Page->edHeight->Value(), 127);
    EXPECT_EQ(Page->lbHInch->text(), "mm");
    EXPECT_EQ(Page->cbPapers->itemText(A4Row), "A4 210 mm x 297 mm");
    // 127 mm is 5 inches. Save must convert back, or 127 would be stored as inches. The height was
    // not touched and must come back as the 5 it started from.
    Page->edWidth->SetValue(127);
    Page->Save();
    EXPECT_EQ(Paper.Size(), papCustom);
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Width, 5);
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Height, 5);
    EXPECT_EQ(Paper.Units(), puMM);
    // The page stays usable after Save, and its edit goes back to inches from the millimetres on
    // show.
    Page->rgUnits->SetItemIndex(InchesItem);
    EXPECT_DOUBLE_EQ(Page->edWidth->Value(), 5);
}

TEST_F(PdfPaperDocPages, MarginsMoveBothWays)
{
    Paper.SetMarginIdx(pmLeft, 0.5);
    Paper.SetMarginIdx(pmBottom, 1.2);
    const auto Page = OpenPage<TPaperMarginWizardFrame>(Options);
    EXPECT_DOUBLE_EQ(Page->Margins.edLeft->Value(), 0.5);
    EXPECT_DOUBLE_EQ(Page->Margins.edBottom->Value(), 1.2);
    Page->Margins.edTop->SetValue(2.5);
    // Far above the limit, to show that the edit itself cuts the value to 1000 before Save reads
    // it.
    Page->Margins.edRight->SetValue(5000);
    Page->Save();
    EXPECT_DOUBLE_EQ(Paper.GetMarginIdx(pmTop), 2.5);
    EXPECT_DOUBLE_EQ(Paper.GetMarginIdx(pmRight), 1000) << "the edits stop at 1000";
    EXPECT_DOUBLE_EQ(Paper.GetMarginIdx(pmLeft), 0.5);
}

TEST_F(PdfPaperDocPages, EncryptionConfirmation)
{
    struct TCase
    {
        bool Encrypt;
        QString Owner, OwnerConfirm, User, UserConfirm;
        QString Message;  // empty: saved
    };
    // Empty passwords agree with their empty confirmations, so encryption without a password is
    // accepted. A wrong owner or user confirmation has its own message. In the last case both
    // confirmations are wrong, but encryption is off, so nothing is compared and no password is
    // kept.
    const std::vector<TCase> Cases = {
        {true, "", "", "", "", ""},
        {true, "secret", "secret", "", "", ""},
        {true, "secret", "secrets", "", "", "Owner password not successfully confirmed!"},
        {true, "secret", "secret", "user", "other", "User password not successfully confirmed!"},
        {false, "secret", "wrong", "user", "", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Owner.toStdString() + "/" + Case.OwnerConfirm.toStdString());
        // Each case gets its own options, so passwords stored by one case cannot make the next one
        // pass.
        TFormatTestProperties Fresh;
        TPDFEncryptProperties& Encrypt = *Fresh.PDF()->Encrypt();
        const auto Page = OpenPage<TWizardPDFEncyptionFrame>(Fresh);
        Page->cbEncrypt->setChecked(Case.Encrypt);
        EXPECT_EQ(Page->gbEncryption->isEnabled(), Case.Encrypt);
        Page->edOwnerPassword->setText(Case.Owner);
        Page->edOwnerConfirm->setText(Case.OwnerConfirm);
        Page->edUserPassword->setText(Case.User);
        Page->edUserConfirm->setText(Case.UserConfirm);
        TScopedMessageRecorder Messages;
        if (!Case.Message.isEmpty()) {
            // The check must come before the first write: after the abort the options still say
            // that nothing is encrypted.
            EXPECT_THROW(Page->Save(), EAbort);
            EXPECT_EQ(Messages->Texts(), QStringList{Case.Message});
            EXPECT_FALSE(Encrypt.IsEncrypt());
            continue;
        }
        Page->Save();
        EXPECT_TRUE(Messages->Texts().isEmpty());
        EXPECT_EQ(Encrypt.IsEncrypt(), Case.Encrypt);
        // With encryption off, the typed passwords are dropped and empty ones stored.
        EXPECT_EQ(Encrypt.OwnerPassword(), Case.Encrypt ? Case.Owner : QString());
        EXPECT_EQ(Encrypt.UserPassword(), Case.Encrypt ? Case.User : QString());
    }
}

TEST_F(PdfPaperDocPages, PermissionsStoredOnlyWhenEncrypting)
{
    TPDFEncryptProperties& Encrypt = *PDF.Encrypt();
    // No call here switches encryption on. Permissions and an owner password in the options are
    // enough for the box to load checked.
    Encrypt.SetUserPermissions(eupPrint | eupHighResPrint);
    Encrypt.SetOwnerPassword("owner");
    const auto Page = OpenPage<TWizardPDFEncyptionFrame>(Options);
    EXPECT_TRUE(Page->cbEncrypt->isChecked());
    EXPECT_EQ(Page->edOwnerPassword->text(), "owner");
    // The confirmation is never filled in from the stored password, so it has to be typed again
    // before an encrypting save.
    EXPECT_TRUE(Page->edOwnerConfirm->text().isEmpty());
    EXPECT_EQ(Page->edOwnerPassword->echoMode(), QLineEdit::Password);
    const QStringList Captions = {"Copy",
                                  "Modify",
                                  "Print",
                                  "Form Fill",
                                  "Annotation",
                                  "Accessibility",
                                  "Document Assembly",
                                  "High Resolution Print"};
    for (int I = 0; I < Captions.size(); ++I) {
        EXPECT_EQ(Page->cbPermissions[I]->text(), Captions[I]);
        // The boxes stand in the order of the captions: 2 is Print and 7 is High Resolution Print,
        // the two permissions set above.
        EXPECT_EQ(Page->cbPermissions[I]->isChecked(), I == 2 || I == 7) << I;
    }
    // Without this line the empty confirmation would differ from "owner" and Save would abort.
    Page->edOwnerConfirm->setText("owner");
    Page->cbPermissions[0]->setChecked(true);
    Page->Save();
    EXPECT_EQ(Encrypt.UserPermissions(), eupCopy | eupPrint | eupHighResPrint);

    // Switching encryption off clears what was stored before as well, not only what was changed on
    // the page. The box ticked next must have no effect.
    Page->cbEncrypt->setChecked(false);
    Page->cbPermissions[1]->setChecked(true);
    Page->Save();
    EXPECT_EQ(Encrypt.UserPermissions(), TPDFUserPermissions());
    EXPECT_FALSE(Encrypt.IsEncrypt());
    EXPECT_TRUE(Encrypt.OwnerPassword().isEmpty());
}

TEST_F(PdfPaperDocPages, DocumentInformationAndInitialView)
{
    PDF.Info()->Author = "Ann";
    PDF.Info()->Title = "Report";
    // poFitToPage is not touched through this page. It is set so that the check after Save can
    // show it was not wiped along with poLinearized.
    PDF.SetOptions(poFitToPage | poLinearized);
    PDF.View()->SetPageMode(ppmShowThumbnails);
    auto Page = OpenPage<TWizardPdfDocInfoFrame>(Options);
    EXPECT_EQ(Page->cbPageLayout->count(), 7);
    EXPECT_EQ(Page->cbPageLayout->itemText(6), "No preference");
    EXPECT_EQ(Page->cbPageMode->count(), 6);
    EXPECT_EQ(Page->cbPageMode->itemText(5), "Attachments panel visible");
    EXPECT_EQ(Page->cbDefaultZoom->count(), 11);
    EXPECT_EQ(Page->cbDefaultZoom->itemText(1), "Fit in windows");
    EXPECT_EQ(Page->cbDefaultZoom->itemText(10), "400%");
    EXPECT_EQ(Page->edAuthor->text(), "Ann");
    EXPECT_EQ(Page->edTitle->text(), "Report");
    EXPECT_TRUE(Page->cbLinearized->isChecked());
    EXPECT_FALSE(Page->cbNonSearch->isChecked());
    EXPECT_FALSE(Page->cbFontEmbedding->isChecked());
    // The combo rows are compared with enum values directly, so the texts must be added in the
    // order of the enums.
    EXPECT_EQ(Page->cbPageLayout->currentIndex(), plNoPreference);
    EXPECT_EQ(Page->cbPageMode->currentIndex(), ppmShowThumbnails);
    EXPECT_FALSE(Page->cbPDFA->isHidden());

    Page->edKeywords->setText("a, b");
    Page->cbNonSearch->setChecked(true);
    Page->cbLinearized->setChecked(false);
    Page->cbFontEmbedding->setChecked(true);
    Page->cbPDFA->setChecked(true);
    Page->cbDefaultZoom->setCurrentIndex(pzm150);
    Page->Save();
    EXPECT_EQ(PDF.Info()->Keywords, "a, b");
    // Only the flags behind the changed boxes move: linearized goes, not searchable comes, and fit
    // to page stays.
    EXPECT_EQ(PDF.Options(), poFitToPage | poNoSearchable);
    // The check box knows only on and off, and on is stored as embedding a subset.
    EXPECT_EQ(PDF.FontEmbedding(), feSubset);
    EXPECT_TRUE(PDF.PDFA());
    EXPECT_EQ(PDF.View()->PageZoom(), pzm150);

    // The page asks for the features when it is opened, hence the new page.
    PDF.SetFeatures(0);
    Page = OpenPage<TWizardPdfDocInfoFrame>(Options);
    EXPECT_TRUE(Page->cbPDFA->isHidden()) << "PDF/A only where the product supports it";
}

TEST_F(PdfPaperDocPages, CompressionSignatureAndCombineOptions)
{
    const auto Compression = OpenPage<TWizardPDFCompressionFrame>(Options);
    EXPECT_EQ(Compression->rgCompression->ItemIndex(), hcMaximum);
    Compression->rgCompression->SetItemIndex(hcFastest);
    Compression->Save();
    EXPECT_EQ(PDF.Compression(), hcFastest);

    PDF.Sign()->Location = "Here";
    const auto Sign = OpenPage<TWizardPDFSignFrame>(Options);
    EXPECT_EQ(Sign->edLocation->text(), "Here");
    EXPECT_EQ(Sign->edPFXPassword->echoMode(), QLineEdit::Password);
    // A signature is optional: the user can go on although no certificate file has been chosen.
    EXPECT_TRUE(Sign->CanNext());
    TScopedDialogRecorder Dialogs;
    // Queued before the button is pressed. The click then gets this path at once, and Save stores
    // it from the edit.
    Dialogs->AnswerFiles({"/certs/me.pfx"});
    emit Sign->edSertificate->ButtonClick();
    // value(0) gives an empty record if no dialog was asked for, so the comparison fails without
    // reading past the list.
    EXPECT_EQ(Dialogs->Calls().value(0).Title, "Open sertificate file");
    EXPECT_EQ(Dialogs->Calls().value(0).Filter, "PFX files (*.pfx)|*.pfx|Any files (*.*)|*.*");
    Sign->edPFXPassword->setText("pfx");
    Sign->edSignName->setText("Field1");
    Sign->Save();
    EXPECT_EQ(PDF.Sign()->PFXFile, "/certs/me.pfx");
    EXPECT_EQ(PDF.Sign()->PFXPassword, "pfx");
    EXPECT_EQ(PDF.Sign()->SignName, "Field1");

    const auto Combine = OpenPage<TDocFileCombineOptionsWizardFrame>(Options);
    EXPECT_TRUE(Combine->cbTOC->isChecked());
    EXPECT_FALSE(Combine->cbEveryFileNewPage->isChecked());
    Combine->cbTOC->setChecked(false);
    Combine->cbEveryFileNewPage->setChecked(true);
    Combine->Save();
    // The whole set is compared, which also proves that the contents flag, on by default, was
    // taken out.
    EXPECT_EQ(Options.Doc()->CombineOptions(), TCombineDocOptions(cdoEveryFileNewPage));
}

TEST_F(PdfPaperDocPages, TableOfContentsPage)
{
    TPDFContentProperties& TOC = *Options.TOC();
    TOC.Font()->SetName("Calibri");
    TOC.Font()->SetSize(11);
    const auto Page = OpenPage<TWizardPDFContentFrame>(Options);
    // The contents are off by default, and then the settings below the box are greyed out though
    // still filled in.
    EXPECT_FALSE(Page->cbVisible->isChecked());
    EXPECT_FALSE(Page->gb1->isEnabled());
    EXPECT_FALSE(Page->gbMargins->isEnabled());
    EXPECT_EQ(Page->lbFont->text(), "Calibri, 11pt");
    EXPECT_EQ(Page->rgLineStyle->ItemIndex(), lsDot);
    EXPECT_EQ(Page->rgLineStyle->Columns(), 3);
    Page->cbVisible->setChecked(true);
    EXPECT_TRUE(Page->gb1->isEnabled());

    TScopedDialogRecorder Dialogs;
    TFontDialogData Font;
    Font.Font = QFont("Arial", 14);
    Font.Font.setBold(true);
    Font.Color = 0x0000FF;
    // Both answers are waiting before the buttons are pressed, one for the font dialog and one for
    // the colour dialog.
    Dialogs->AnswerFont(Font);
    Dialogs->AnswerColor(0x00FF00);
    Page->btnFont->click();
    Page->btnLineColor->click();
    EXPECT_EQ(Page->lbFont->text(), "Arial, 14pt");
    // Checked before Save is called: the font, its style and both colours go into the options as
    // soon as their dialogs are answered.
    EXPECT_TRUE(TOC.Font()->Style().testFlag(fsBold));
    EXPECT_EQ(TOC.Font()->Color(), TColor(0x0000FF));
    EXPECT_EQ(TOC.LineColor(), TColor(0x00FF00));

    Page->rgLineStyle->SetItemIndex(lsSolid);
    Page->Margins.edTop->SetValue(1.5);
    // The line style, the margins and the visible flag wait for this call, unlike the font and the
    // colours.
    Page->Save();
    EXPECT_TRUE(TOC.Visible());
    EXPECT_EQ(TOC.LineStyle(), lsSolid);
    EXPECT_DOUBLE_EQ(TOC.GetMarginIdx(cmTop), 1.5);
}

TEST_F(PdfPaperDocPages, MissingOptionGroupIsAnError)
{
    TWizardTestProperties Other;
    // Built step by step and not through OpenPage, so that the exception can be pinned to Prepare.
    // Setting foreign properties is accepted, and the missing PDF group is noticed only when the
    // page prepares itself.
    auto Page = std::make_unique<TWizardPDFCompressionFrame>();
    Page->AfterConstruction();
    Page->SetProperties(&Other);
    EXPECT_THROW(Page->Prepare(), EConvertError);
}

}  // namespace
