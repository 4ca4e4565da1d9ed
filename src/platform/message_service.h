#pragma once
// The one way platform-level code shows a message to the user. Tests install
// a recorder so that no modal box ever waits for a click.

#include <QString>

#include <memory>

class IMessageService
{
public:
    virtual ~IMessageService() = default;
    // Shows Text in an information box with an OK button and waits for it.
    virtual void ShowMessage(const QString& Text) = 0;
};

// The installed service, else the default one (a message box; on a platform
// without a screen, a line on standard error instead of a box nobody can close).
IMessageService& MessageService();

// Installs Service (null restores the default) and returns the one installed
// before (null when it was the default).
std::unique_ptr<IMessageService> SetMessageService(std::unique_ptr<IMessageService> Service);
