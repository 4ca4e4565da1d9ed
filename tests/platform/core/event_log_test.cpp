#include "platform/core/event_log.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(EventLog, InstalledWriterReceivesEventsUntilSyslogIsRestored)
{
    QStringList First, Second;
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
    EXPECT_TRUE(bool(SetEventLogWriter({})));

    EXPECT_EQ(First, QStringList({"prog:one", "prog:three"}));
    EXPECT_EQ(Second, QStringList({"prog:two"}));
}

TEST(EventLog, SyslogWriterNeverFails)
{
    // Without a running syslog daemon the event is lost, never an error.
    ReportToEventLog("platform_tests", QStringLiteral("test event with %s and %n in it"));
    SUCCEED();
}

}  // namespace
