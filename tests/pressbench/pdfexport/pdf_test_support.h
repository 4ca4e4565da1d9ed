#pragma once
// Helpers of the PDF writer tests: the syntax an object writes, saved
// documents, and the qpdf and Poppler command-line tools.

#include "pressbench/pdfexport/pdf_document.h"

#include <QBuffer>
#include <QProcess>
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
