/*
 * Checks TakeProcessSnapshot twice: on a small process folder built by hand, where the expected
 * entries are known, and on the live system. WriteProc lays out one process folder and Stat
 * composes the line that goes into it.
 */
#include "platform/processes/process_snapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void WriteProc(const QTemporaryDir& Root, const QString& Pid, const QByteArray& Stat, const QByteArray& Comm)
{
    ASSERT_TRUE(QDir(Root.path()).mkpath(Pid));
    QFile StatFile(Root.filePath(Pid + QStringLiteral("/stat")));
    ASSERT_TRUE(StatFile.open(QIODevice::WriteOnly));
    StatFile.write(Stat);
    // An empty Comm leaves the comm file out, which makes the name in stat the one source left.
    if (Comm.isEmpty())
        return;
    QFile CommFile(Root.filePath(Pid + QStringLiteral("/comm")));
    ASSERT_TRUE(CommFile.open(QIODevice::WriteOnly));
    CommFile.write(Comm);
}

// Follows the Linux stat layout: state, parent, then the fields up to priority 20, nice 0 and the
// thread count. That 20 is what BasePriority is compared with.
QByteArray Stat(qint64 Pid, const QByteArray& Name, qint64 Parent, int Threads)
{
    return QByteArray::number(Pid) + " (" + Name + ") S " + QByteArray::number(Parent)
           + " 1 1 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 " + QByteArray::number(Threads) + " 0 12345\n";
}

TEST(ProcessSnapshot, ReadsIdsParentsThreadsAndNames)
{
    QTemporaryDir Root;
    WriteProc(Root, QStringLiteral("1"), Stat(1, "init", 0, 1), "init\n");
    // A name with blanks and parentheses; comm is gone (the process ended).
    WriteProc(Root, QStringLiteral("42"), Stat(42, "odd (name) x", 1, 7), {});
    // No id or bracketed name can be read from this line, so process 43 must be missing from the
    // list, as must "self" and 44.
    WriteProc(Root, QStringLiteral("43"), "garbage", "x\n");
    ASSERT_TRUE(QDir(Root.path()).mkpath(QStringLiteral("self")));
    ASSERT_TRUE(QDir(Root.path()).mkpath(QStringLiteral("44")));  // vanished before its stat was read

    QList<TProcessEntry> List = TakeProcessSnapshot(Root.path());
    // Sorted here so that the checks by index do not depend on folder order.
    std::sort(List.begin(), List.end(), [](const auto& A, const auto& B) { return A.ProcessId < B.ProcessId; });
    ASSERT_EQ(List.size(), 2);
    EXPECT_EQ(List.at(0).ExeFile, "init");
    EXPECT_EQ(List.at(1).ProcessId, 42);
    EXPECT_EQ(List.at(1).ParentProcessId, 1);
    EXPECT_EQ(List.at(1).ThreadCount, 7);
    EXPECT_EQ(List.at(1).BasePriority, 20);
    // The name itself holds a closing parenthesis, so it has to run to the last one in the line.
    EXPECT_EQ(List.at(1).ExeFile, "odd (name) x");
}

TEST(ProcessSnapshot, LiveTableHoldsThisProcess)
{
    const QList<TProcessEntry> List = TakeProcessSnapshot();
    const auto Self = std::find_if(List.begin(), List.end(),
                                   [](const TProcessEntry& E) { return E.ProcessId == CurrentProcessId(); });
    ASSERT_NE(Self, List.end());
    EXPECT_GT(Self->ThreadCount, 0);
    EXPECT_TRUE(TakeProcessSnapshot(QStringLiteral("/nonexistent/proc")).isEmpty());
}

}  // namespace
