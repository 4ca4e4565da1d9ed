/*
 * Checks the log that writes tab-separated lines to a file or to a standard handle and counts
 * errors, warnings and successes. A line passes the verbosity filter and goes to the target; if it
 * cannot be written, it is reported to the event log instead of raising. Counting does not depend
 * on the writing. The fixture swaps the process-wide message service and event log writer for ones
 * that collect into its own lists, and puts the old ones back afterwards.
 */
#include "snippetry/foundation/text_log.h"

#include "common/message_log.h"
#include "common/test_files.h"
#include "platform/core/date_time.h"
#include "platform/core/event_log.h"
#include "platform/core/message_service.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// The lines of a log file without their CR LF ends; none when there is no file.
QStringList LogLines(const QString& FileName)
{
    // A missing file reads as empty bytes. The last line end is cut off first, as split would
    // otherwise add an empty line, and empty text is handled apart because splitting it gives one
    // empty string.
    QString Text = QString::fromUtf8(ReadTestFile(FileName, QByteArray()));
    if (Text.endsWith(QLatin1String("\r\n")))
        Text.chop(2);
    return Text.isEmpty() ? QStringList() : Text.split(QStringLiteral("\r\n"));
}

// Sends what the standard handle Fd receives to a file for the life of the
// object.
class TCapturedHandle
{
public:
    TCapturedHandle(int Fd, const QString& FileName) : FFd(Fd), FFileName(FileName)
    {
        // Output still buffered belongs to the old target, so it is flushed before the descriptor
        // is switched.
        std::fflush(nullptr);
        FSaved = ::dup(Fd);
        // Target closes at the end of the constructor, but dup2 has made Fd a duplicate of its
        // own, which stays open.
        QFile Target(FileName);
        Target.open(QIODevice::WriteOnly);
        ::dup2(Target.handle(), Fd);
    }
    ~TCapturedHandle() { Restore(); }

    // May be called more than once: FSaved becomes -1 after the first call, so the destructor
    // neither restores nor closes the saved descriptor again. The captured bytes are returned each
    // time.
    QByteArray Restore()
    {
        if (FSaved >= 0) {
            // Pushes out what stdio still holds while the descriptor leads to the capture file.
            std::fflush(nullptr);
            ::dup2(FSaved, FFd);
            ::close(FSaved);
            FSaved = -1;
        }
        return ReadTestFile(FFileName);
    }

private:
    int FFd;
    QString FFileName;
    int FSaved = -1;
};

class TextLog : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    QStringList Messages;
    QList<QPair<QString, QString>> Events;
    std::unique_ptr<IMessageService> SavedMessages;
    TEventLogWriter SavedWriter;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The setter returns the service it replaces, and the fixture owns it until TearDown hands
        // it back.
        SavedMessages = SetMessageService(std::make_unique<TMessageLog>(Messages));
        SavedWriter = SetEventLogWriter([this](const QString& Source, const QString& Message) {
            Events.append({Source, Message});
        });
    }
    void TearDown() override
    {
        SetMessageService(std::move(SavedMessages));
        // The test's writer captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        SetEventLogWriter(std::move(SavedWriter));
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
};

TEST_F(TextLog, LineHasKindTimeQuotedFileAndMessageInUtf8)
{
    const QString Name = Path("logs/deeper/run.log");  // folders are made
    TxLogFile Log(Name);
    // The stamp has whole seconds and the clock may tick during Add, so the time is taken on both
    // sides and either one is accepted.
    const QString Before = FormatDateTime(QStringLiteral("ddddd tt"), Now());
    Log.Add(liError, QStringLiteral("/src/Über \"a\".doc"), QStringLiteral("Zugriff verweigert"));
    const QString After = FormatDateTime(QStringLiteral("ddddd tt"), Now());

    const QByteArray Bytes = ReadTestFile(Name);
    EXPECT_TRUE(Bytes.endsWith("\r\n"));
    const QStringList Fields = LogLines(Name).value(0).split(u'\t');
    ASSERT_EQ(Fields.size(), 4);
    EXPECT_EQ(Fields[0], "error");
    EXPECT_TRUE(Fields[1] == Before || Fields[1] == After) << Fields[1].toStdString();
    // Quotes inside a file name are written as they are, neither doubled nor escaped; tabs
    // separate the fields.
    EXPECT_EQ(Fields[2], QStringLiteral("\"/src/Über \"a\".doc\""));
    EXPECT_EQ(Fields[3], "\"Zugriff verweigert\"");
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TextLog, VerbosityDecidesWhatIsWrittenButEverythingIsCounted)
{
    struct TCase
    {
        TLogVerbosity Verbosity;
        TLogInfo Info;
        bool bWritten;
    };
    // lvError lets errors and warnings through, and lvDetail adds messages and successes. Debug
    // lines are written at neither level.
    const TCase Cases[] = {
        {lvError, liError, true},    {lvError, liWarning, true},  {lvError, liMessage, false},
        {lvError, liSuccess, false}, {lvError, liDebug, false},   {lvDetail, liError, true},
        {lvDetail, liWarning, true}, {lvDetail, liMessage, true}, {lvDetail, liSuccess, true},
        {lvDetail, liDebug, false},
    };
    int N = 0;
    for (const TCase& Case : Cases) {
        const QString Name = Path(QStringLiteral("v%1.log").arg(++N));
        TxLogFile Log;
        Log.SetVerbosity(Case.Verbosity);
        Log.SetFilename(Name);
        Log.Add(Case.Info, QStringLiteral("f.pdf"), QStringLiteral("m"));
        const QStringList Lines = LogLines(Name);
        SCOPED_TRACE(N);
        EXPECT_EQ(Lines.size(), Case.bWritten ? 1 : 0);
        if (Case.bWritten) {
            EXPECT_TRUE(Lines[0].startsWith(LogInfoText(Case.Info) + u'\t'));
        }
        // These hold for unwritten lines as well: a success under lvError leaves no line but still
        // counts as 1.
        EXPECT_EQ(Log.Errors(), Case.Info == liError ? 1 : 0);
        EXPECT_EQ(Log.Warnings(), Case.Info == liWarning ? 1 : 0);
        EXPECT_EQ(Log.Successes(), Case.Info == liSuccess ? 1 : 0);
    }
}

TEST_F(TextLog, RepeatedSuccessForTheSameFileIsIgnoredUntilAnotherFileSucceeds)
{
    const QString Name = Path("success.log");
    TxLogFile Log;
    Log.SetVerbosity(lvDetail);
    Log.SetFilename(Name);
    // The log compares only with the last file that succeeded: of a, a, b, a, a it keeps a, b, a,
    // which makes three. A repeat is neither written nor counted.
    for (const char* File : {"a.pdf", "a.pdf", "b.pdf", "a.pdf", "a.pdf"})
        Log.Add(liSuccess, QString::fromLatin1(File), QStringLiteral("done"));
    // An error for the same file does not break the run of successes.
    Log.Add(liError, QStringLiteral("a.pdf"), QStringLiteral("late"));
    Log.Add(liSuccess, QStringLiteral("a.pdf"), QStringLiteral("done"));

    EXPECT_EQ(Log.Successes(), 3);
    EXPECT_EQ(Log.Errors(), 1);
    QStringList Files;
    // Takes the kind and the file name and skips field 1, the time, which differs from run to run.
    for (const QString& Line : LogLines(Name))
        Files << Line.section(u'\t', 0, 0) + u' ' + Line.section(u'\t', 2, 2);
    EXPECT_EQ(Files, QStringList({"success \"a.pdf\"", "success \"b.pdf\"", "success \"a.pdf\"", "error \"a.pdf\""}));
}

TEST_F(TextLog, NewFilenameZeroesTheCounters)
{
    TxLogFile Log(Path("one.log"));
    Log.Add(liError, "x", "y");
    Log.Add(liWarning, "x", "y");
    // Raises a counter directly, without a file name or message, so the sum is 3 after two added
    // lines.
    Log.IncSummary(liSuccess);
    EXPECT_EQ(Log.Errors() + Log.Warnings() + Log.Successes(), 3);
    Log.SetFilename(Path("two.log"));
    EXPECT_EQ(Log.Errors() + Log.Warnings() + Log.Successes(), 0);
}

TEST_F(TextLog, StandardHandlesAreTargetsInAnyCaseUntilAFileIsSet)
{
    struct TCase
    {
        const char* Target;
        int Fd;
    };
    for (const TCase& Case : {TCase{"STDOUT", STDOUT_FILENO}, TCase{"StdErr", STDERR_FILENO}}) {
        SCOPED_TRACE(Case.Target);
        const QString Captured = Path(QString::fromLatin1(Case.Target) + ".captured");
        const QString Later = Path(QString::fromLatin1(Case.Target) + ".log");
        QByteArray Output;
        {
            // Declared before the log, so the handle is already redirected for the first line and
            // the capture outlives the log.
            TCapturedHandle Capture(Case.Fd, Captured);
            TxLogFile Log(QString::fromLatin1(Case.Target));
            Log.AddRaw(QStringLiteral("first ü"));
            Log.Add(liWarning, "w.doc", "careful");
            // From here on lines go to the file; "second" must no longer reach the handle.
            Log.SetFilename(Later);
            Log.AddRaw(QStringLiteral("second"));
            Output = Capture.Restore();
        }
        EXPECT_TRUE(Output.startsWith("first \xC3\xBC\r\nwarning\t")) << Output.constData();
        EXPECT_TRUE(Output.endsWith("\t\"w.doc\"\t\"careful\"\r\n")) << Output.constData();
        EXPECT_FALSE(Output.contains("second"));
        EXPECT_EQ(ReadTestFile(Later), "second\r\n");
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(Case.Target))));
    }
}

TEST_F(TextLog, OverwriteEmptiesTheOldLogAppendKeepsIt)
{
    struct TCase
    {
        TLogMode Mode;
        bool bOldGoneAfterSet;
        QByteArray Final;
    };
    const TCase Cases[] = {
        {lmOverwrite, true, "new\r\n"},
        {lmAppend, false, "old\r\nnew\r\n"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(int(Case.Mode));
        const QString Name = Path(QStringLiteral("mode%1.log").arg(int(Case.Mode)));
        {
            QFile Old(Name);
            ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
            Old.write("old\r\n");
        }
        TxLogFile Log;
        // The mode has to be set before the file name, because SetFilename is where an old file is
        // deleted or kept.
        Log.SetMode(Case.Mode);
        Log.SetFilename(Name);
        // With lmOverwrite the old log is gone as soon as the name is set, even if no line ever
        // follows.
        EXPECT_EQ(!QFileInfo::exists(Name), Case.bOldGoneAfterSet);
        Log.AddRaw("new");
        EXPECT_EQ(ReadTestFile(Name), Case.Final);
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TextLog, FolderThatCannotBeMadeIsShownAndLinesGoToTheEventLog)
{
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    const QString Blocker = Path("plain-file");
    {
        QFile File(Blocker);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    const QString Name = Blocker + "/sub/run.log";
    TxLogFile Log(Name);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(Blocker)) << Messages[0].toStdString();
    // The name is kept despite the failure, so later lines still try this target.
    EXPECT_EQ(Log.Filename(), Name);

    Log.Add(liError, "a.pdf", "failed");  // no exception: the line is dropped
    EXPECT_EQ(Log.Errors(), 1);
    ASSERT_EQ(Events.size(), 1);
    // The event source is the name of the running program, read here from the link that Linux
    // keeps for the process.
    EXPECT_EQ(Events[0].first, QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName());
    EXPECT_TRUE(Events[0].second.contains(Name)) << Events[0].second.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Name));
}

TEST_F(TextLog, LogWithoutTargetReportsEachLine)
{
    TxLogFile Log;
    // Without a target, both a formatted and a raw line are reported, one event each, and the
    // warning is still counted.
    Log.Add(liWarning, "a", "b");
    Log.AddRaw("raw");
    EXPECT_EQ(Events.size(), 2);
    EXPECT_EQ(Log.Warnings(), 1);
}

TEST_F(TextLog, LinesOfConcurrentWritersStayWhole)
{
    const QString Name = Path("shared.log");
    TxLogFile Log(Name);
    TxLogFile Other(Name);  // a second log on the same file, with its own lock
    constexpr int PerThread = 200;
    // Long text makes it likely that a write done in pieces is torn by another thread, which the
    // check of both line ends would show.
    const QString Long(300, u'x');
    auto Write = [&](TxLogFile& Target, const QString& Tag) {
        for (int I = 0; I < PerThread; ++I)
            Target.Add(liError, Tag, Long);
    };
    // std::thread copies its arguments, so the logs are passed by std::ref to make two threads
    // share the same object.
    std::thread A(Write, std::ref(Log), QStringLiteral("a"));
    std::thread B(Write, std::ref(Log), QStringLiteral("b"));
    std::thread C(Write, std::ref(Other), QStringLiteral("c"));
    A.join();
    B.join();
    C.join();

    const QStringList Lines = LogLines(Name);
    // Three threads write 200 lines each, so 600 must arrive; a lost or split line changes the
    // number.
    ASSERT_EQ(Lines.size(), 3 * PerThread);
    for (const QString& Line : Lines)
        ASSERT_TRUE(Line.startsWith("error\t") && Line.endsWith(u'"' + Long + u'"')) << Line.toStdString();
    // Threads A and B share this log, giving 400 errors; the lines of Other are counted in its own
    // object only.
    EXPECT_EQ(Log.Errors(), 2 * PerThread);
}

}  // namespace
