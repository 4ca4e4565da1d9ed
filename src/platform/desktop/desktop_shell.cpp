/*
 * Supplies the launcher for programs with windows: links open through Qt's desktop services,
 * programs start through QProcess, and the file manager is asked over D-Bus to select a file. When
 * that request cannot be made or is not answered properly, ShowItem returns false and
 * ShowInFileManager opens the folder instead.
 */
#include "platform/desktop/desktop_shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

// The longest time ShowItem may block its caller; a call that times out yields an error message,
// not a reply, and so counts as false.
constexpr int ShowItemTimeoutMs = 2000;

// Connecting to a session bus that does not exist may make the D-Bus library
// start one on its own (autolaunch); ask only when a bus is announced.
bool SessionBusAnnounced()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Without the address variable, a bus is recognised by its socket, such as
    // "/run/user/1000/bus".
    const QString RuntimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !RuntimeDir.isEmpty() && QFileInfo::exists(RuntimeDir + QStringLiteral("/bus"));
}

class TDesktopShellLauncher : public IShellLauncher
{
public:
    bool OpenUrl(const QUrl& Url) override { return QDesktopServices::openUrl(Url); }

    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString& WorkingFolder) override
    {
        return QProcess::startDetached(Program, Arguments, WorkingFolder);
    }

    bool ShowItem(const QString& FileName) override
    {
        if (!SessionBusAnnounced())
            return false;
        QDBusConnection Bus = QDBusConnection::sessionBus();
        if (!Bus.isConnected())
            return false;
        QDBusMessage Call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        Call << QStringList{QUrl::fromLocalFile(FileName).toString()} << QString();
        return Bus.call(Call, QDBus::Block, ShowItemTimeoutMs).type() == QDBusMessage::ReplyMessage;
    }
};

}  // namespace

std::unique_ptr<IShellLauncher> CreateDesktopShellLauncher()
{
    return std::make_unique<TDesktopShellLauncher>();
}

void InstallDesktopShell()
{
    // The previous launcher is known only by replacing it. If there was one, such as a test's
    // recorder, it is put back and the new one is destroyed, so calling this twice keeps the
    // first.
    auto Previous = SetShellLauncher(CreateDesktopShellLauncher());
    if (Previous)
        SetShellLauncher(std::move(Previous));
}
