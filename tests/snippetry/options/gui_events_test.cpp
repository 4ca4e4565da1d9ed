/*
 * Checks the manager that maps event numbers to handler factories, the conversion between font
 * styles and letters, and the common dialogs. A handler exists only during one ExecuteEvent call,
 * so it writes what it saw into a TProbe that the test owns and reads afterwards. The dialog tests
 * create real widgets and therefore need a QApplication.
 */
#include "snippetry/options/common_dialog.h"
#include "snippetry/options/gui_events.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Records what it was given and that it was destroyed.
struct TProbe
{
    int Created = 0;
    int Destroyed = 0;
    void* Sender = nullptr;
    void* Data = nullptr;
};

class TProbeHandler : public IGUIEventHandler
{
public:
    TProbeHandler(TProbe& Probe, int Result) : FProbe(Probe), FResult(Result) { ++FProbe.Created; }
    ~TProbeHandler() override { ++FProbe.Destroyed; }
    int Execute(void* Sender, void* Data) override
    {
        FProbe.Sender = Sender;
        FProbe.Data = Data;
        return FResult;
    }

private:
    // A reference to the test's own object, which must outlive the handler because the destructor
    // still writes to it.
    TProbe& FProbe;
    int FResult;
};

TEST(GuiEvents, UnregisteredEventAnswersOneAndCreatesNothing)
{
    TGUIObjectManager Manager;
    TProbe Probe;
    // The factory captures Probe by reference and runs later, so registering alone leaves Created
    // at 0.
    Manager.RegisterGUI(3, [&] { return std::make_unique<TProbeHandler>(Probe, 7); });
    int Data = 0;
    for (int ID : {1, 15, 0, -1})
        EXPECT_EQ(Manager.ExecuteEvent(nullptr, ID, &Data), 1) << ID;
    EXPECT_EQ(Probe.Created, 0);
    EXPECT_EQ(GUIObjectManager().ExecuteEvent(nullptr, 15, &Data), 1) << "nothing registers in this program";
}

TEST(GuiEvents, FirstRegistrationRunsWithSenderAndData)
{
    TGUIObjectManager Manager;
    TProbe First;
    TProbe Second;
    Manager.RegisterGUI(9, [&] { return std::make_unique<TProbeHandler>(First, 2); });
    // A second registration for the same number has no effect: the answer is 2 from the first
    // handler, not 0.
    Manager.RegisterGUI(9, [&] { return std::make_unique<TProbeHandler>(Second, 0); });
    int Sender = 0;
    int Data = 0;
    EXPECT_EQ(Manager.ExecuteEvent(&Sender, 9, &Data), 2);
    EXPECT_EQ(First.Sender, &Sender);
    EXPECT_EQ(First.Data, &Data);
    EXPECT_EQ(First.Created, 1);
    EXPECT_EQ(First.Destroyed, 1) << "the handler lives for the call only";
    EXPECT_EQ(Second.Created, 0);
}

TEST(GuiEvents, FontStyleLetters)
{
    // Letters always come out in the order B, I, U, S.
    const std::vector<std::pair<TFontStyles, const char*>> ToText = {
        {fsBold | fsStrikeOut, "BS"},
        {{}, ""},
        {fsStrikeOut | fsUnderline | fsItalic | fsBold, "BIUS"},
        {fsItalic, "I"},
    };
    for (const auto& [Style, Text] : ToText)
        EXPECT_EQ(FontStyleToText(Style), QString::fromLatin1(Text)) << Text;

    // Reading ignores case, order and unknown characters. "italic" gives italic alone, because t,
    // a, l and c mean nothing and the second i repeats the first.
    const std::vector<std::pair<const char*, TFontStyles>> FromText = {
        {"sub", fsUnderline | fsStrikeOut | fsBold},
        {"BS", fsBold | fsStrikeOut},
        {"italic", fsItalic},
        {"xyz", {}},
        {"", {}},
        {"[b,i]", fsBold | fsItalic},
    };
    for (const auto& [Text, Style] : FromText)
        EXPECT_EQ(TextToFontStyle(QString::fromLatin1(Text)), Style) << Text;
}

TEST(GuiEvents, StandardDialogButtonsCloseIt)
{
    for (const char* Name : {"btnOk", "btnCancel"}) {
        TCommonStandardDialog Dialog;
        auto* Button = Dialog.findChild<QPushButton*>(QString::fromLatin1(Name));
        ASSERT_NE(Button, nullptr) << Name;
        Dialog.show();
        // click() calls the connected slots directly, so the dialog is already closed on the next
        // line without an event loop.
        Button->click();
        EXPECT_FALSE(Dialog.isVisible());
        EXPECT_EQ(Dialog.result(), Button == Dialog.btnOk ? QDialog::Accepted : QDialog::Rejected) << Name;
    }
    TCommonStandardDialog Dialog;
    EXPECT_TRUE(Dialog.btnOk->isDefault());
    EXPECT_EQ(Dialog.btnOk->text(), QStringLiteral("&OK"));
    EXPECT_EQ(Dialog.btnCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_NE(Dialog.findChild<QFrame*>(QStringLiteral("pnBkgnd")), nullptr);
    EXPECT_NE(Dialog.findChild<QWidget*>(QStringLiteral("pnButtons")), nullptr);
}

TEST(GuiEvents, DialogFontIsTahomaThirteenPixelsScaled)
{
    // The size grows in proportion to the resolution: 13 * 192 / 96 = 26.
    EXPECT_EQ(TCommonDialog::ScaledFontPixels(96), 13);
    EXPECT_EQ(TCommonDialog::ScaledFontPixels(144), 20);  // 19.5 rounds up
    EXPECT_EQ(TCommonDialog::ScaledFontPixels(192), 26);

    TCommonDialog Dialog;
    const int Dpi = qRound(Dialog.screen()->logicalDotsPerInchY());
    EXPECT_EQ(Dialog.font().pixelSize(), TCommonDialog::ScaledFontPixels(Dpi));
    // Tahoma is not installed on every system; without it the dialog has to use the general system
    // font.
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        EXPECT_EQ(Dialog.font().family(), QStringLiteral("Tahoma"));
    else
        EXPECT_EQ(Dialog.font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

}  // namespace
