#pragma once
// Running a command-line tool from a test.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The exit code of a tool and its standard output; a tool that does not
// start fails the test.
inline int RunTool(const QString& Program, const QStringList& Arguments, QByteArray& Output)
{
    QProcess Process;
    Process.start(Program, Arguments);
    EXPECT_TRUE(Process.waitForFinished(60000)) << Program.toStdString() << " did not run";
    Output = Process.readAllStandardOutput() + Process.readAllStandardError();
    return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
}
