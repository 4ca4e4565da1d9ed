/*
 * Tests message boxes by way of a scripted recorder, the real box service without a screen, and
 * the choice between the two. The free function MessageDlg and MessageService() reach whichever
 * service is current, and a scoped recorder takes that place while it lives.
 */
#include "platform/ui/message_box_service.h"
#include "platform/ui/message_recorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using enum TMessageButton;

TEST(PlatformUi, DefaultButtonIsOkElseYesElseTheFirst)
{
    struct TCase
    {
        TMessageButtons Buttons;
        TMessageButton Expected;
    };
    // The place of OK or Yes in the list does not matter: {Cancel, OK} still gives OK. Only
    // without either of them does the order decide, so {Retry, Cancel} gives Retry. An empty list
    // counts as OK.
    for (const TCase& Case : std::vector<TCase>{{{}, OK},
                                                {{OK, Cancel}, OK},
                                                {{Cancel, OK}, OK},
                                                {{Yes, No}, Yes},
                                                {{No, Cancel, Yes}, Yes},
                                                {{Retry, Cancel}, Retry},
                                                {{Abort, Retry, Ignore}, Abort}}) {
        SCOPED_TRACE(Case.Buttons.size());
        EXPECT_EQ(DefaultMessageButton(Case.Buttons), Case.Expected);
    }
}

TEST(PlatformUi, RecorderAnswersBoxesFromItsScriptElseWithTheDefault)
{
    TScopedMessageRecorder Messages;
    Messages->Answer(Cancel);

    // A plain message takes no answer from the script, so the queued Cancel is still there for the
    // question below.
    MessageService().ShowMessage("plain");
    EXPECT_EQ(MessageDlg("Please, confirm", TMessageKind::Confirmation, {OK, Cancel}), Cancel);
    // The script is used up, so the default button answers: Yes, although No is listed first.
    EXPECT_EQ(MessageDlg("Again?", TMessageKind::Confirmation, {No, Yes}), Yes);
    EXPECT_EQ(MessageDlg("Failed", TMessageKind::Error), OK);
    EXPECT_EQ(Messages->Pending(), 0);

    EXPECT_EQ(Messages->Texts(), QStringList({"plain", "Please, confirm", "Again?", "Failed"}));
    const QList<TMessageCall>& Calls = Messages->Calls();
    EXPECT_EQ(Calls[0].Kind, TMessageKind::Information);
    EXPECT_EQ(Calls[1].Buttons, TMessageButtons({OK, Cancel}));
    EXPECT_EQ(Calls[3].Kind, TMessageKind::Error);
    EXPECT_EQ(Calls[3].Buttons, TMessageButtons({OK})) << "no buttons asked shows OK";
}

TEST(PlatformUi, MessageBoxesWithoutAScreenNeverWait)
{
    TMessageBoxService Boxes;
    Boxes.ShowMessage("shown on standard error");
    // No is passed as the default button and is returned, although the rule for an unnamed default
    // would pick Yes.
    EXPECT_EQ(Boxes.MessageDlg("Delete?", TMessageKind::Confirmation, {Yes, No}, No), No);
}

TEST(PlatformUi, InstallGuiServicesKeepsAnInstalledRecorder)
{
    {
        TScopedMessageRecorder Messages;
        // A recorder is already in place, so this call must not replace it.
        InstallGuiServices();
        EXPECT_EQ(&MessageService(), &*Messages);
    }
    // The recorder is gone and the default service is back, which is the state in which the next
    // call does install the boxes.
    ASSERT_EQ(&MessageService(), &DefaultMessageService());
    InstallGuiServices();
    EXPECT_NE(dynamic_cast<TMessageBoxService*>(&MessageService()), nullptr);
    SetMessageService(nullptr);
}

TEST(PlatformUi, MessageBoxCaptionsFollowTheKind)
{
    struct TCase
    {
        TMessageKind Kind;
        QString Caption;
    };
    // Confirmation is captioned with the shorter Confirm, and a custom box carries the name of the
    // application.
    for (const TCase& Case : std::vector<TCase>{{TMessageKind::Warning, "Warning"},
                                                {TMessageKind::Error, "Error"},
                                                {TMessageKind::Information, "Information"},
                                                {TMessageKind::Confirmation, "Confirm"},
                                                {TMessageKind::Custom, QCoreApplication::applicationName()}})
        EXPECT_EQ(MessageBoxCaption(Case.Kind), Case.Caption);
}

}  // namespace
