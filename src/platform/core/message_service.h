#pragma once
// The one way platform-level code shows a message to the user. Tests install
// a recorder so that no modal box ever waits for a click.

#include <QList>
#include <QString>

#include <memory>

// The kind of a message box (its icon and caption), in the order of the
// classic message-dialog types, so those convert with a static_cast.
enum class TMessageKind
{
    Warning,
    Error,
    Information,
    Confirmation,
    Custom,
};

// A button of a message box, and the answer that names the button pressed.
enum class TMessageButton
{
    OK,
    Cancel,
    Yes,
    No,
    Abort,
    Retry,
    Ignore,
    Close,
};

// Buttons in the order the box shows them.
using TMessageButtons = QList<TMessageButton>;

class IMessageService
{
public:
    virtual ~IMessageService() = default;
    // Shows Text in an information box with an OK button and waits for it.
    virtual void ShowMessage(const QString& Text) = 0;
    // Shows Text in a box of Kind offering Buttons and returns the one
    // pressed; Default is the button Enter presses. This base shows Text as
    // ShowMessage does and answers Default: right for a service that cannot
    // ask anybody.
    virtual TMessageButton MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons,
                                      TMessageButton Default);
};

// The installed service, else the default one: a line on standard error.
// Programs with windows install the message-box service at start.
IMessageService& MessageService();

// The default service itself, for services that fall back to it.
IMessageService& DefaultMessageService();

// Installs Service (null restores the default) and returns the one installed
// before (null when it was the default).
std::unique_ptr<IMessageService> SetMessageService(std::unique_ptr<IMessageService> Service);

// The classic default button of a box: OK when offered, else Yes, else the
// first button (OK for no buttons at all).
TMessageButton DefaultMessageButton(const TMessageButtons& Buttons);

// MessageService().MessageDlg with the classic default button; no buttons
// means a single OK.
TMessageButton MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons = {});

// Text as a box or a terminal shows it: the programs' messages break lines
// with CR (or CR LF), which become line feeds here.
QString MessageDisplayText(const QString& Text);
