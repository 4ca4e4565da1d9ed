#pragma once
// Runs the command-line conversion tools as the user runs them: child
// processes on files the tests write, judged by exit code, message and the
// files left behind.

#include "common/test_files.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline const QString DocToHtml = QStringLiteral(DOC_TO_HTML_RUN);
inline const QString DocToPdf = QStringLiteral(DOC_TO_PDF_RUN);
inline const QString HtmlToPdf = QStringLiteral(HTML_TO_PDF_RUN);

struct TToolResult
{
    int ExitCode = -1;  // -1 when the tool crashed or was stopped
    QString Errors;     // what it printed to stderr
    qint64 Milliseconds = 0;
};

TToolResult RunTool(const QString& Program, const QStringList& Arguments, int TimeoutMs = 120000);

// The tool ended with AExitCode, printed exactly the line AMessage and left
// no file ADest (none is checked when ADest is empty).
void ExpectRefused(const TToolResult& ARun, int AExitCode, const QString& AMessage, const QString& ADest);

// The text of a PDF as pdftotext reads it; empty when it cannot.
QString PdfText(const QString& Pdf);
// Whether qpdf finds the file a sound PDF.
bool PdfChecks(const QString& Pdf);
// The number of pictures pdfimages lists in a PDF.
int PdfImageCount(const QString& Pdf);

class DocumentConversionTools : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    QString Path(const QString& Name) const { return Folder.filePath(Name); }
    // locked/older.html holding "older content" in a folder its owner may
    // not write; the file itself read-only when AReadOnly. Unlocked again at
    // the end of the test.
    QString LockedDestination(bool AReadOnly)
    {
        const QString Dst = Path(QStringLiteral("locked/older.html"));
        WriteTestFile(Dst, "older content");
        if (AReadOnly)
            QFile::setPermissions(Dst, QFileDevice::ReadOwner);
        QFile::setPermissions(Path(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return Dst;
    }
    void TearDown() override
    {
        QFile::setPermissions(Path(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Writes a source file into the test's folder; its path.
    QString Source(const QString& Name, const QByteArray& Data) const
    {
        WriteTestFile(Path(Name), Data);
        return Path(Name);
    }

    QTemporaryDir Folder;
};
