#pragma once
// Helpers of the PDF writer tests: the syntax an object writes, saved
// documents, and the qpdf and Poppler command-line tools.

#include "pressbench/pdfexport/pdf_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct TToolRun
{
    int ExitCode = -1;
    QByteArray Output;  // stdout and stderr
};

inline TToolRun RunTool(const QString& Program, const QStringList& Args)
{
    QProcess Process;
    Process.setProcessChannelMode(QProcess::MergedChannels);
    Process.start(Program, Args);
    TToolRun Run;
    if (!Process.waitForFinished(60000))
        return Run;
    Run.ExitCode = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    Run.Output = Process.readAll();
    return Run;
}

// The syntax an object writes inline (through a writer without document).
inline QByteArray WrittenBy(TPdfObject& Object, TPdfDocument* Doc = nullptr)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    TPdfWrite W(Doc, &Buffer);
    Object.WriteTo(W);
    W.Save();
    return Data;
}

inline QByteArray SavedBytes(TPdfDocument& Doc)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    Doc.SaveToStream(&Buffer);
    return Data;
}

// Saves Doc into Dir and expects qpdf --check to accept it; returns the path.
inline QString SaveAndCheck(TPdfDocument& Doc, const QTemporaryDir& Dir, const QString& Name,
                            const QStringList& ExtraQpdfArgs = {})
{
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Doc.SaveToFile(Path));
    const TToolRun Check = RunTool("qpdf", ExtraQpdfArgs + QStringList{"--check", Path});
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
    return Path;
}

// Runs the tests Filter of this executable in a child process whose
// fontconfig knows only the font folders Dirs, with the variable Flag set,
// and expects them to pass.
inline void RunWithFontFolders(const QStringList& Dirs, const char* Flag, const QString& Filter)
{
    QTemporaryDir Dir;
    QFile Conf(Dir.filePath("fonts.conf"));
    ASSERT_TRUE(Conf.open(QIODevice::WriteOnly));
    QByteArray Text = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const QString& Folder : Dirs)
        Text += "<dir>" + Folder.toUtf8() + "</dir>\n";
    Conf.write(Text + "<cachedir>" + Dir.path().toUtf8() + "/cache</cachedir>\n</fontconfig>\n");
    Conf.close();
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("FONTCONFIG_FILE", Conf.fileName());
    Env.insert(Flag, "1");
    Child.setProcessEnvironment(Env);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + Filter});
    ASSERT_TRUE(Child.waitForFinished(60000));
    const QByteArray Output = Child.readAll();
    EXPECT_EQ(Child.exitCode(), 0) << Output.constData();
    EXPECT_TRUE(Output.contains("[  PASSED  ]")) << Output.constData();
    EXPECT_FALSE(Output.contains("[  FAILED  ]")) << Output.constData();
}
