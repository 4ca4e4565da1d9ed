/*
 * Drives a button edit and an HTML label the way a user would and checks the signals they raise.
 * Clicks, key events and link activations are sent straight to the widgets. The label test swaps
 * the shell launcher for a recorder, so links are logged instead of opened, and puts the former
 * launcher back before it checks the logs.
 */
#include "platform/widgets/button_edit.h"
#include "platform/widgets/html_label.h"

#include "platform/core/shell_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

namespace {

TEST(PlatformWidgets, ButtonEditRaisesButtonClickFromMouseAndKeyboard)
{
    TButtonEdit Edit;
    Edit.SetButtonCaption("Browse");
    EXPECT_EQ(Edit.Button()->text(), "Browse");
    int Clicks = 0;
    QObject::connect(&Edit, &TButtonEdit::ButtonClick, [&Clicks] { ++Clicks; });

    Edit.Button()->click();
    // Alt+Down counts as a button click and plain Down does not: one mouse click plus one Alt+Down
    // gives the expected 2.
    QKeyEvent AltDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(&Edit, &AltDown);
    QKeyEvent PlainDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&Edit, &PlainDown);
    EXPECT_EQ(Clicks, 2);

    Edit.resize(200, 24);
    Edit.show();
    // QRect::right() is left + width - 1, so in an edit 200 pixels wide the last usable column is
    // 199.
    EXPECT_LE(Edit.Button()->geometry().right(), Edit.width() - 1);
    EXPECT_GE(Edit.textMargins().right(), Edit.Button()->width()) << "typed text never runs under the button";
}

class TRecordingLauncher : public IShellLauncher
{
public:
    // Keeps a reference, so the log has to outlive the launcher.
    explicit TRecordingLauncher(QStringList& Log) : FLog(Log) {}
    bool OpenUrl(const QUrl& Url) override
    {
        FLog << Url.toString();
        return true;
    }
    bool StartDetached(const QString&, const QStringList&, const QString&) override { return false; }
    bool ShowItem(const QString&) override { return false; }

private:
    QStringList& FLog;
};

TEST(PlatformWidgets, HtmlLabelReportsLinksAndOpensThemWhenAsked)
{
    QStringList Opened;
    auto Previous = SetShellLauncher(std::make_unique<TRecordingLauncher>(Opened));
    THtmlLabel Label("<b>Visit</b> <a href=\"https://example.com/a?b=1\">us</a>");
    EXPECT_EQ(Label.textFormat(), Qt::RichText);
    QStringList Clicked;
    QObject::connect(&Label, &THtmlLabel::LinkClick, [&Clicked](const QString& Href) { Clicked << Href; });

    emit Label.linkActivated("https://example.com/a?b=1");
    // From here a link is still reported through LinkClick but not passed to the launcher, hence
    // two entries in Clicked and one in Opened.
    Label.SetOpenLinks(false);
    emit Label.linkActivated("mailto:someone@example.com");
    SetShellLauncher(std::move(Previous));

    EXPECT_EQ(Clicked, QStringList({"https://example.com/a?b=1", "mailto:someone@example.com"}));
    EXPECT_EQ(Opened, QStringList({"https://example.com/a?b=1"}));
}

}  // namespace
