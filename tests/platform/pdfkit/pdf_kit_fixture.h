#pragma once
// The fixture of the kit's suite: a temporary folder holding a PDF of mixed
// page sizes and a rotated page.

#include "platform/pdfkit/pdf_test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class PdfKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Mixed = Dir.filePath("mixed.pdf");
        WriteTestPdf(Mixed, MixedTestPages());
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    void WriteBytes(const QString& Name, const QByteArray& Bytes) const
    {
        QFile File(Path(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }

    QByteArray ReadBytes(const QString& FileName) const
    {
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        return File.readAll();
    }

    // A one-page PDF with the given MediaBox, written by hand (qpdf
    // rebuilds the cross-reference table it leaves out).
    QString HandWrittenPdf(const QString& Name, const QByteArray& MediaBox) const
    {
        const QByteArray Text = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                                "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox "
                                + MediaBox + " >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
        WriteBytes(Name, Text);
        return Path(Name);
    }

    QTemporaryDir Dir;
    QString Mixed;
};
