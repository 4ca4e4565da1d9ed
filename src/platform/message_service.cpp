#include "platform/message_service.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

class TDefaultMessageService : public IMessageService
{
public:
    void ShowMessage(const QString& Text) override
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())
            && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QMessageBox::information(nullptr, QCoreApplication::applicationName(), Text);
            return;
        }
        std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
    }
};

std::unique_ptr<IMessageService>& Installed()
{
    static std::unique_ptr<IMessageService> Service;
    return Service;
}

}  // namespace

IMessageService& MessageService()
{
    static TDefaultMessageService Default;
    if (Installed())
        return *Installed();
    return Default;
}

std::unique_ptr<IMessageService> SetMessageService(std::unique_ptr<IMessageService> Service)
{
    std::swap(Installed(), Service);
    return Service;
}
