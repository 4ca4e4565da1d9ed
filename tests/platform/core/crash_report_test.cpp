/*
 * Checks the two halves of crash reporting apart from each other. CollectCrashReport passes a
 * TCrashReport through the registered handlers, and WriteCrashReport turns such a report into a
 * folder holding report.txt and copies of the attachments. The first test registers handlers
 * through THandlerScope, since a registration would otherwise outlast it; the second fills its
 * report by hand.
 */
#include "platform/core/crash_report.h"

#include "common/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one in a
// failed comparison.
QString ReadText(const QString& FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QStringLiteral("<missing>");
}

// Removes the handlers a test added, so that tests stay independent.
struct THandlerScope
{
    std::vector<int> Ids;
    // Returns the new id, so a test can remove one handler early. The destructor then passes that
    // id to RemoveCrashReportHandler again, which must do no harm.
    int Add(TCrashReportHandler Handler) { return Ids.emplace_back(AddCrashReportHandler(std::move(Handler))); }
    ~THandlerScope()
    {
        for (int Id : Ids)
            RemoveCrashReportHandler(Id);
    }
};

TEST(CrashReport, HandlersFillTheReportInOrder)
{
    THandlerScope Scope;
    Scope.Add([](TCrashReport& Report) { Report.Lines << QStringLiteral("Source = a.doc"); });
    const int Removed = Scope.Add([](TCrashReport& Report) { Report.Lines << QStringLiteral("removed"); });
    // A handler that throws must not stop the ones after it; a line containing "failed" appears in
    // its place.
    Scope.Add([](TCrashReport&) { throw std::runtime_error("handler fault"); });
    Scope.Add([](TCrashReport& Report) {
        Report.Lines << QStringLiteral("Destination = a.pdf");
        Report.Attachments << QStringLiteral("/tmp/Properties.xml");
    });
    RemoveCrashReportHandler(Removed);

    const TCrashReport Report = CollectCrashReport();
    ASSERT_EQ(Report.Lines.size(), 3);
    EXPECT_EQ(Report.Lines[0], QStringLiteral("Source = a.doc"));
    EXPECT_TRUE(Report.Lines[1].contains(QLatin1String("failed")));
    EXPECT_EQ(Report.Lines[2], QStringLiteral("Destination = a.pdf"));
    EXPECT_EQ(Report.Attachments, QStringList(QStringLiteral("/tmp/Properties.xml")));
}

TEST(CrashReport, WritesTheReportAndCopiesSmallAttachments)
{
    QTemporaryDir Dir;
    const QString In = Dir.filePath(QStringLiteral("in"));
    WriteTestFile(In + "/small.log", QByteArray(99, 's'));
    // The limit passed below is 100 and is exclusive: 99 bytes are copied, 100 are already too
    // large.
    WriteTestFile(In + "/limit.log", QByteArray(100, 'l'));
    WriteTestFile(In + "/other/small.log", "second of that name");
    WriteTestFile(In + "/report.txt", "an attachment named like the report");

    TCrashReport Report;
    Report.Lines = {QStringLiteral("Source = C/in/a.doc"), QStringLiteral("Destination = C/out/a.pdf")};
    // Each entry meets another case: copied, too large, missing, blank, a name taken by an earlier
    // copy, and a name taken by the report itself.
    Report.Attachments = {In + "/small.log",    In + "/limit.log",       In + "/missing.log",
                          QStringLiteral("  "), In + "/other/small.log", In + "/report.txt"};
    const QString Out = Dir.filePath(QStringLiteral("report"));
    const QString FileName = WriteCrashReport(Out, QStringLiteral("Access violation"), Report, 100);

    EXPECT_EQ(FileName, Out + "/report.txt");
    QStringList Copied = QDir(Out).entryList(QDir::Files, QDir::Name);
    // A clash puts a number before the extension, so small.log becomes "small (1).log". The blank
    // entry leaves no file.
    EXPECT_EQ(Copied, QStringList({QStringLiteral("report (1).txt"), QStringLiteral("report.txt"),
                                   QStringLiteral("small (1).log"), QStringLiteral("small.log")}));
    EXPECT_EQ(ReadText(Out + "/small (1).log"), QStringLiteral("second of that name"));
    EXPECT_EQ(ReadText(Out + "/report (1).txt"), QStringLiteral("an attachment named like the report"));

    const QString Text = ReadText(FileName);
    // Attachments that were not copied are still listed with the reason, so the reader of the
    // report knows what is absent.
    for (const QString& Expected : {QStringLiteral("Error: Access violation"),
                                    QStringLiteral("Custom text:\nSource = C/in/a.doc\nDestination = C/out/a.pdf\n"),
                                    In + "/limit.log (too large)", In + "/missing.log (missing)"})
        EXPECT_TRUE(Text.contains(Expected)) << Expected.toStdString() << "\n" << Text.toStdString();
}

}  // namespace
