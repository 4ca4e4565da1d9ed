/*
 * Starts the conversion tools and the PDF utilities as child processes, waits for each to end and
 * turns exit state and output into values that tests can compare.
 */
#include "conversion_tool_runs.h"

#include <QElapsedTimer>
#include <QProcess>

TToolResult RunTool(const QString& Program, const QStringList& Arguments, int TimeoutMs)
{
    QProcess Process;
    // The environment set on a process replaces the inherited one, so it starts as a copy;
    // "offscreen" lets Qt programs run without a display.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Process.setProcessEnvironment(Env);
    QElapsedTimer Timer;
    Timer.start();
    Process.start(Program, Arguments);
    TToolResult Result;
    if (!Process.waitForFinished(TimeoutMs)) {
        Process.kill();
        // Waits for the killed process to be gone; it then counts as crashed, and ExitCode stays
        // -1.
        Process.waitForFinished();
        ADD_FAILURE() << Program.toStdString() << " did not end within " << TimeoutMs << " ms";
    }
    Result.Milliseconds = Timer.elapsed();
    Result.Errors = QString::fromLocal8Bit(Process.readAllStandardError());
    if (Process.exitStatus() == QProcess::NormalExit)
        Result.ExitCode = Process.exitCode();
    return Result;
}

void ExpectRefused(const TToolResult& ARun, int AExitCode, const QString& AMessage, const QString& ADest)
{
    EXPECT_EQ(ARun.ExitCode, AExitCode);
    // The whole of stderr is compared, so even one extra warning line fails the test.
    EXPECT_EQ(ARun.Errors, AMessage + u'\n');
    if (!ADest.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(ADest)) << ADest.toStdString();
    }
}

QString PdfText(const QString& Pdf)
{
    QProcess Process;
    Process.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    Process.waitForFinished(60000);
    return QString::fromUtf8(Process.readAllStandardOutput());
}

bool PdfChecks(const QString& Pdf)
{
    QProcess Process;
    Process.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf});
    Process.waitForFinished(60000);
    // qpdf also exits with a non-zero code for mere warnings, so a file with warnings does not
    // pass.
    return Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

int PdfImageCount(const QString& Pdf)
{
    QProcess Process;
    Process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
    Process.waitForFinished(60000);
    const QStringList Lines = QString::fromUtf8(Process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Five lines mean three pictures; with no output the difference is -2, which qMax turns into
    // 0.
    return qMax(0, int(Lines.size()) - 2);  // two heading lines
}
