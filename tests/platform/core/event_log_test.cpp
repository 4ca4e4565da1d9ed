/*
 * Checks event reporting with writers installed by the test, then with the default syslog writer,
 * whose records are read back from a socket at /dev/log. SetEventLogWriter returns the writer it
 * replaces, which lets the first test nest two writers and put the earlier one back. The second
 * test needs syslog to be active again.
 */
#include "platform/core/event_log.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

TEST(EventLog, InstalledWriterReceivesEventsUntilSyslogIsRestored)
{
    QStringList First, Second;
    // The default writer is reported as an empty function, so false here means that nothing was
    // installed before.
    EXPECT_FALSE(bool(SetEventLogWriter(
        [&First](const QString& Source, const QString& Message) { First << Source + u':' + Message; })));
    ReportToEventLog("prog", "one");
    ReportToEventLog(QString(), "no source, no event");
    TEventLogWriter Previous = SetEventLogWriter(
        [&Second](const QString& Source, const QString& Message) { Second << Source + u':' + Message; });
    ASSERT_TRUE(bool(Previous));
    ReportToEventLog("prog", "two");
    SetEventLogWriter(std::move(Previous));
    ReportToEventLog("prog", "three");
    // An empty function brings syslog back. The writer holds a reference to the local list First,
    // so it must not stay installed after this test.
    EXPECT_TRUE(bool(SetEventLogWriter({})));

    EXPECT_EQ(First, QStringList({"prog:one", "prog:three"}));
    EXPECT_EQ(Second, QStringList({"prog:two"}));
}

// A datagram socket at /dev/log stands in for the log daemon, which the
// test machines lack; what the writer sends is read back from it.
class TLogDaemonStandIn
{
public:
    TLogDaemonStandIn()
    {
        // A log socket that already exists is left alone. FBound then stays false, which makes the
        // test skip and keeps the destructor from unlinking a path it did not create.
        if (QFileInfo::exists(QString::fromLatin1(Path)))
            return;
        FSocket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::strcpy(Address.sun_path, Path);
        if (FSocket >= 0 && ::bind(FSocket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0)
            FBound = true;
    }
    ~TLogDaemonStandIn()
    {
        if (FBound)
            ::unlink(Path);
        if (FSocket >= 0)
            ::close(FSocket);
    }
    bool Listening() const { return FBound; }
    // The next record that holds Text; empty when none came within 5 s.
    QByteArray RecordWith(const QByteArray& Text) const
    {
        pollfd Poll{FSocket, POLLIN, 0};
        // The 5 s apply to each wait, so an unrelated record starts them anew.
        while (::poll(&Poll, 1, 5000) == 1) {
            char Buffer[4096];
            // On a datagram socket one call takes one whole record; anything beyond the buffer
            // would be cut off.
            const ssize_t Size = ::recv(FSocket, Buffer, sizeof(Buffer), 0);
            if (Size <= 0)
                break;
            const QByteArray Record(Buffer, Size);
            if (Record.contains(Text))
                return Record;
        }
        return {};
    }

private:
    static constexpr char Path[] = "/dev/log";
    int FSocket = -1;
    bool FBound = false;
};

TEST(EventLog, SyslogWriterSendsTheMessageAsItIs)
{
    {
        // The inner scope removes the socket before the last report, which must find no daemon.
        const TLogDaemonStandIn Daemon;
        if (!Daemon.Listening())
            GTEST_SKIP() << "/dev/log is taken or not writable";
        // The percent signs must arrive unchanged, which shows that the message is not used as a
        // format string.
        ReportToEventLog("platform_tests", QStringLiteral("test event with %s and %n in it"));
        const QByteArray Record = Daemon.RecordWith("test event with %s and %n in it");
        ASSERT_FALSE(Record.isEmpty()) << "nothing reached the log";
        // Syslog computes the priority as facility * 8 + severity: 1 * 8 + 3 = 11.
        EXPECT_TRUE(Record.startsWith("<11>")) << "user facility, error level: " << Record.constData();
        EXPECT_TRUE(Record.contains("platform_tests[" + QByteArray::number(::getpid()) + "]: ")) << Record.constData();
    }
    // Without a log daemon the event is lost, never an error.
    EXPECT_NO_THROW(ReportToEventLog("platform_tests", QStringLiteral("lost event")));
}

}  // namespace
