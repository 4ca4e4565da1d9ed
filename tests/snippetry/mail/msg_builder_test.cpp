/*
 * Builds one MSG file and one TNEF file with the test builders, writes each to a temporary folder
 * and runs an external command-line program on it. The MSG test then reads the file the program
 * wrote, while the TNEF test searches its printed listing. Both go through one runner that reports
 * failure as text, so a failed run shows up in the assertion message.
 */
#include "msg_builder.h"
#include "tnef_builder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Returns the program's standard output, or "failed: " plus its standard error. A program that
// can't be started also ends here, because waitForFinished then returns false; the exit code is
// looked at only after a finished run.
QString RunTool(const QString& Program, const QStringList& Args, const QString& Folder)
{
    QProcess Process;
    Process.setWorkingDirectory(Folder);
    Process.start(Program, Args);
    if (!Process.waitForFinished(60000) || Process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(Process.readAllStandardError());
    return QString::fromUtf8(Process.readAllStandardOutput());
}

// The helpers' files are what independent tools read.
TEST(OutlookMessage, MsgBuilderOutputConvertsWithMsgconvert)
{
    QTemporaryDir Dir;
    TMsgBuilder Msg;
    Msg.Set({{0x001A001E, "IPM.Note"},
             {0x0037001F, "Quarterly report"},
             {0x0C1A001F, "Ann Example"},
             {0x0C1F001F, "ann@example.org"},
             {0x1000001F, "See the numbers."}})
        .AddRecipient({{0x3001001F, "Bob"}, {0x3003001F, "bob@example.org"}, {0x0C150003, 1}})
        .AddAttachment("1,2,3\n", {{0x3707001F, "numbers.csv"}, {0x3704001F, "numbers.csv"}});
    Msg.SaveToFile(Dir.filePath("q.msg"));
    const QString Output = RunTool("msgconvert", {"--outfile", "q.eml", "q.msg"}, Dir.path());
    QFile Eml(Dir.filePath("q.eml"));
    ASSERT_TRUE(Eml.open(QIODevice::ReadOnly)) << Output.toStdString();
    const QByteArray Text = Eml.readAll();
    EXPECT_TRUE(Text.contains("Subject: Quarterly report")) << Text.constData();
    EXPECT_TRUE(Text.contains("numbers.csv"));
    EXPECT_TRUE(Text.contains("See the numbers."));
}

TEST(TnefReader, TnefBuilderOutputListsWithTnefTool)
{
    QTemporaryDir Dir;
    TTnefBuilder Tnef;
    // Length 6 takes the terminating NUL along with the five letters of "Hello".
    Tnef.AddAttribute(1, TnefAttr::Subject, QByteArray("Hello", 6))
        .AddMessageProps({{0x0037001F, "Hello"}})
        .AddAttachment("report.txt", "text", {{0x3707001F, "report.txt"}})
        .AddAttachment("photo.jpg", "jpeg");
    QFile File(Dir.filePath("winmail.dat"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Tnef.Bytes());
    File.close();
    const QString Listing = RunTool("tnef", {"--list", "-f", "winmail.dat"}, Dir.path());
    EXPECT_TRUE(Listing.contains("report.txt")) << Listing.toStdString();
    EXPECT_TRUE(Listing.contains("photo.jpg")) << Listing.toStdString();
}

}  // namespace
