/*
 * Routes each message to one service held in a function-local static pointer, falling back to a
 * static stderr service while that pointer is null. The free MessageDlg settles the buttons and
 * the default answer, then hands both to whichever service MessageService() picks at that moment.
 */
#include "platform/core/message_service.h"

#include <cstdio>

namespace {

class TDefaultMessageService : public IMessageService
{
public:
    void ShowMessage(const QString& Text) override
    {
        std::fprintf(stderr, "%s\n", MessageDisplayText(Text).toLocal8Bit().constData());
    }
};

std::unique_ptr<IMessageService>& Installed()
{
    static std::unique_ptr<IMessageService> Service;
    return Service;
}

}  // namespace

TMessageButton IMessageService::MessageDlg(const QString& Text, TMessageKind, const TMessageButtons&,
                                           TMessageButton Default)
{
    ShowMessage(Text);
    return Default;
}

IMessageService& DefaultMessageService()
{
    static TDefaultMessageService Default;
    return Default;
}

IMessageService& MessageService()
{
    if (Installed())
        return *Installed();
    return DefaultMessageService();
}

std::unique_ptr<IMessageService> SetMessageService(std::unique_ptr<IMessageService> Service)
{
    // After the swap the parameter holds the former service, so returning it passes ownership to
    // the caller; dropping the result destroys that service.
    std::swap(Installed(), Service);
    return Service;
}

TMessageButton DefaultMessageButton(const TMessageButtons& Buttons)
{
    if (Buttons.isEmpty() || Buttons.contains(TMessageButton::OK))
        return TMessageButton::OK;
    if (Buttons.contains(TMessageButton::Yes))
        return TMessageButton::Yes;
    return Buttons.first();
}

TMessageButton MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons)
{
    const TMessageButtons Shown = Buttons.isEmpty() ? TMessageButtons{TMessageButton::OK} : Buttons;
    return MessageService().MessageDlg(Text, Kind, Shown, DefaultMessageButton(Shown));
}

QString MessageDisplayText(const QString& Text)
{
    QString Result = Text;
    // The pair goes first: replacing lone CR before it would turn one CR LF into two line feeds.
    Result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Result.replace(u'\r', u'\n');
    return Result;
}
