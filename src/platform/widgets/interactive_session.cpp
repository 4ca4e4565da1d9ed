#include "platform/widgets/interactive_session.h"

#include <QApplication>

bool InteractiveSession()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance())
           && QGuiApplication::platformName() != QLatin1String("offscreen");
}
