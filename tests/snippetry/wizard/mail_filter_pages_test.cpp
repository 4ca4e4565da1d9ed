/*
 * Checks the pages for the message filter, the mail fields, and the HTML and text output settings.
 * A test stores values in Options, opens a page with OpenMailPage, works its widgets and calls
 * Save, then compares what Options holds. Loading happens inside the page's update bracket, which
 * matters for the filter page: text typed by the user switches the filter on, text put in by Load
 * does not. Saving the fields page may ask a question, so a message recorder supplies the answer
 * there.
 */
#include "snippetry/wizard/pages/mail_filter_pages.h"

#include "mail_pages_fixture.h"
#include "platform/ui/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

namespace {

class MailFilterPages : public TMailPagesTest
{};

TEST_F(MailFilterPages, FilterLoadsEnabledWithoutKeywords)
{
    Options.Filter()->SetEnabled(true);
    const auto Page = OpenMailPage<TMailWizardFilterFrame>(Options);
    EXPECT_TRUE(Page->cbEnabled->isChecked());
    EXPECT_TRUE(Page->edtSender->isEnabled());
    EXPECT_TRUE(Page->gbDates->isEnabled());
    EXPECT_EQ(Page->cbQuickDates->count(), 0);
    // Switched off first, so that the text set next has something to switch on again. setText
    // works on a disabled edit and still emits textChanged.
    Page->cbEnabled->click();
    EXPECT_FALSE(Page->edtBody->isEnabled());
    Page->edtSubject->setText(QStringLiteral("invoice"));
    EXPECT_TRUE(Page->cbEnabled->isChecked()) << "typing a keyword enables the filter";
    EXPECT_TRUE(Page->edtBody->isEnabled());
}

TEST_F(MailFilterPages, FilterDatesAndKeywords)
{
    // The filter object belongs to Options, so the same pointer shows the stored values both
    // before and after Save.
    TMsgFilterProperties* Filter = Options.Filter();
    Filter->SetSender(QStringLiteral("bob"));
    Filter->SetAttachments(mfaExclude);
    // Only the end date is set. The start date stays 0, which the page shows as an unchecked date
    // edit.
    Filter->SetToDate(EncodeDate(2020, 5, 17));
    const auto Page = OpenMailPage<TMailWizardFilterFrame>(Options);
    EXPECT_FALSE(Page->cbEnabled->isChecked()) << "loading does not count as typing";
    EXPECT_EQ(Page->edtSender->text(), QStringLiteral("bob"));
    EXPECT_EQ(Page->cbAttach->currentIndex(), 2);
    EXPECT_FALSE(Page->edFromdate->Checked());
    EXPECT_TRUE(Page->edToDate->Checked());
    EXPECT_EQ(Page->edToDate->Date(), QDate(2020, 5, 17));

    Page->edFromdate->SetChecked(true);
    Page->edFromdate->SetDate(QDate(2019, 1, 31));
    // Clearing the check is how a date is removed: Save stores 0 whatever day the edit still
    // holds.
    Page->edToDate->SetChecked(false);
    Page->edtBody->setText(QStringLiteral("total"));
    Page->Save();
    EXPECT_EQ(Filter->FromDate(), EncodeDate(2019, 1, 31));
    EXPECT_EQ(Filter->ToDate(), 0);
    EXPECT_EQ(Filter->Body(), QStringLiteral("total"));
    // Nobody ticked the box. The text put into edtBody after loading did it.
    EXPECT_TRUE(Filter->Enabled());
    EXPECT_EQ(Filter->Attachments(), mfaExclude);
}

TEST_F(MailFilterPages, FieldsFollowTheBoxes)
{
    // mitDateUTC without the date field itself: the UTC box has nothing to qualify and goes grey,
    // but keeps its check.
    Options.SetFields({mitSender, mitDateUTC, mitRFCHeaders});
    const auto Page = OpenMailPage<TMailWizardItemsFrame>(Options);
    EXPECT_TRUE(Page->cbSender->isChecked());
    EXPECT_TRUE(Page->cbDateUTC->isChecked());
    EXPECT_FALSE(Page->cbDateUTC->isEnabled()) << "no date";
    EXPECT_TRUE(Page->cbSenderIP->isEnabled());
    EXPECT_TRUE(Page->cbRFCHeaders->isChecked());
    Page->cbCC->setChecked(true);
    Page->cbDisableInet->setChecked(true);
    Page->Save();
    // The saved set is built from check marks, not from enabled boxes. Otherwise mitDateUTC would
    // be lost just by opening and saving the page.
    EXPECT_EQ(Options.Fields(), TMailFields({mitSender, mitCC, mitDateUTC, mitRFCHeaders}))
        << "a disabled box still saves";
    EXPECT_TRUE(Options.HTMLProperties()->DisableINet());
}

TEST_F(MailFilterPages, NoFieldsNeedsConfirmation)
{
    Options.SetFields({mitSender, mitRFCHeaders});
    Options.SetAttach({aotSave, aotAttachPDF});
    const auto Page = OpenMailPage<TMailWizardItemsFrame>(Options);
    // Sender was the only one of the nine ordinary fields. mitRFCHeaders is still checked but does
    // not count as content, so Save must ask.
    Page->cbSender->setChecked(false);
    {
        // Held in its own block, so that this recorder is gone before the second one is set up
        // with another answer.
        TScopedMessageRecorder Messages;
        Messages->Answer(TMessageButton::Cancel);
        // Cancel leaves Save by an exception, which must come before anything is written to
        // Options.
        EXPECT_THROW(Page->Save(), EAbort);
        EXPECT_EQ(Messages->Texts(),
                  QStringList{QStringLiteral("Please, confirm that you don't want to convert email bodies, "
                                             "attachments only")});
    }
    EXPECT_TRUE(Options.Attach().testFlag(aotAttachPDF)) << "Cancel changes nothing";
    EXPECT_TRUE(Options.Fields().testFlag(mitSender));

    TScopedMessageRecorder Messages;
    Messages->Answer(TMessageButton::OK);
    Page->Save();
    // The mask 0x3FF & ~0x80 is 0x37F: bits 0 to 6, 8 and 9, which makes nine.
    EXPECT_FALSE(Options.Fields() & TMailFields::fromInt(0x3FF & ~0x80)) << "none of the nine fields";
    // Dropped although its box is still checked. With attachments only there is no message text to
    // put headers on, and no message PDF for aotAttachPDF either.
    EXPECT_FALSE(Options.Fields().testFlag(mitRFCHeaders));
    EXPECT_FALSE(Options.Attach().testFlag(aotAttachPDF));
    EXPECT_TRUE(Options.OnlyAttachments());
}

TEST_F(MailFilterPages, UnknownFieldBox)
{
    QCheckBox Box;
    // FieldOf finds the field from the object name, with "cb" replaced by "mit". A box renamed in
    // the form would therefore lose its field and end in this error.
    Box.setObjectName(QStringLiteral("cbColour"));
    // Caught by hand because the message text is checked too. FAIL leaves the test if nothing is
    // thrown.
    try {
        TMailWizardItemsFrame::FieldOf(&Box);
        FAIL() << "no field named mitColour";
    } catch (const EMailFieldError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Can not determine mail field for control cbColour"));
    }
}

TEST_F(MailFilterPages, FormatPages)
{
    Options.SetFormatOptions(fotXHTML);
    const auto Html = OpenMailPage<TMailWizardHTMLOptionsFrame>(Options);
    EXPECT_FALSE(Html->cbBuiltInImages->isChecked());
    Html->cbBuiltInImages->setChecked(true);
    Html->Save();
    // The flag stored before the page was opened must survive beside the new one.
    EXPECT_EQ(Options.FormatOptions(), TFormatOptions({fotXHTML, fotHTMLEmbedImages}));

    Options.Text()->SetCodePage(TTXTFileProperties::tcpUnicode);
    const auto Text = OpenMailPage<TMailWizardTextOptionsFrame>(Options);
    EXPECT_EQ(Text->cbCodepage->count(), 3);
    EXPECT_EQ(Text->cbCodepage->currentText(), QStringLiteral("Unicode"));
    // The list row stands for the code page, so the order of the three rows decides what is
    // stored: row 2 gives tcpUTF8.
    Text->cbCodepage->setCurrentIndex(2);
    Text->cbUseHTMLBody->setChecked(true);
    Text->Save();
    EXPECT_EQ(Options.Text()->CodePage(), TTXTFileProperties::tcpUTF8);
    EXPECT_TRUE(Options.cmdTextUseHTMLBody());
}

}  // namespace
