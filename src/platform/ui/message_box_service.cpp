#include "platform/ui/message_box_service.h"

#include "platform/ui/dialog_service.h"
#include "platform/widgets/interactive_session.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

constexpr std::pair<TMessageButton, QMessageBox::StandardButton> ButtonTable[] = {
    {TMessageButton::OK, QMessageBox::Ok},         {TMessageButton::Cancel, QMessageBox::Cancel},
    {TMessageButton::Yes, QMessageBox::Yes},       {TMessageButton::No, QMessageBox::No},
    {TMessageButton::Abort, QMessageBox::Abort},   {TMessageButton::Retry, QMessageBox::Retry},
    {TMessageButton::Ignore, QMessageBox::Ignore}, {TMessageButton::Close, QMessageBox::Close},
};

QMessageBox::StandardButton ToStandard(TMessageButton Button)
{
    for (const auto& [Ours, Standard] : ButtonTable)
        if (Ours == Button)
            return Standard;
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(TMessageKind Kind)
{
    switch (Kind) {
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Error: return QMessageBox::Critical;
    case TMessageKind::Information: return QMessageBox::Information;
    case TMessageKind::Confirmation: return QMessageBox::Question;
    case TMessageKind::Custom: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString MessageBoxCaption(TMessageKind Kind)
{
    switch (Kind) {
    case TMessageKind::Warning: return QStringLiteral("Warning");
    case TMessageKind::Error: return QStringLiteral("Error");
    case TMessageKind::Information: return QStringLiteral("Information");
    case TMessageKind::Confirmation: return QStringLiteral("Confirm");
    case TMessageKind::Custom: break;
    }
    return QCoreApplication::applicationName();
}

void TMessageBoxService::ShowMessage(const QString& Text)
{
    if (!InteractiveSession()) {
        DefaultMessageService().ShowMessage(Text);
        return;
    }
    QMessageBox Box(QMessageBox::NoIcon, QCoreApplication::applicationName(), MessageDisplayText(Text), QMessageBox::Ok,
                    QApplication::activeWindow());
    Box.exec();
}

TMessageButton TMessageBoxService::MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons,
                                              TMessageButton Default)
{
    if (!InteractiveSession())
        return DefaultMessageService().MessageDlg(Text, Kind, Buttons, Default);
    const TMessageButtons Shown = Buttons.isEmpty() ? TMessageButtons{TMessageButton::OK} : Buttons;
    QMessageBox Box(IconOf(Kind), MessageBoxCaption(Kind), MessageDisplayText(Text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (TMessageButton Button : Shown)
        Box.addButton(ToStandard(Button));
    Box.setDefaultButton(ToStandard(Default));
    const int Pressed = Box.exec();
    for (const auto& [Ours, Standard] : ButtonTable)
        if (Standard == Pressed && Shown.contains(Ours))
            return Ours;
    // Closed without a button (Escape with no Cancel offered, for one).
    return Shown.contains(TMessageButton::Cancel) ? TMessageButton::Cancel : Default;
}

void InstallGuiServices()
{
    PickColorsThroughDialogService();
    auto Previous = SetMessageService(std::make_unique<TMessageBoxService>());
    if (Previous)
        SetMessageService(std::move(Previous));
}
