#pragma once
// The fixture of the PDF routine tests: a temporary folder with a PDF of
// mixed page sizes and a rotated page, and one with nested outlines.

#include "platform/pdfkit/pdf_test_files.h"
#include "qstring_test_support.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PdfDocumentRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Mixed = Path("mixed.pdf");
        WriteTestPdf(Mixed, MixedTestPages());
        Outlined = Path("outlined.pdf");
        TPdfKitDocument Doc;
        ASSERT_TRUE(Doc.LoadFromFile(Mixed));
        const int Part = Doc.NewOutline(0, "Part one", 1, 595);
        Doc.NewOutline(Part, "Landscape", 2, 595);
        const int Turned = Doc.NewOutline(Part, "Turned", 3, 792);
        Doc.NewOutline(Turned, "Deep", 3, 792);
        Doc.NewOutline(0, "Part two", 4, 842);
        ASSERT_TRUE(Doc.SetInformation("Title", "Outlined"));
        ASSERT_TRUE(Doc.SaveToFile(Outlined));
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    QByteArray ReadBytes(const QString& FileName) const
    {
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        return File.readAll();
    }

    // Grows a PDF to exactly Size bytes with a comment after its end.
    void PadTo(const QString& FileName, qint64 Size) const
    {
        QFile File(FileName);
        ASSERT_TRUE(File.open(QIODevice::Append));
        const qint64 Missing = Size - File.size();
        ASSERT_GE(Missing, 2);
        File.write("%" + QByteArray(Missing - 2, 'x') + "\n");
    }

    QStringList FilesInDir() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir Dir;
    QString Mixed;
    QString Outlined;
};
