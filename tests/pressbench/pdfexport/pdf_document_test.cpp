/*
 * Builds small documents in memory, saves them to a file or device, and checks the result both as
 * raw bytes and through the outside readers pdfinfo and qpdf. Text searches in the bytes pin the
 * layout, while the tools confirm that a separate parser agrees on page count, page size and
 * metadata. A direct save has a fixed order: begin, then add, draw and flush page by page, then
 * end. The failure tests cover calls out of that order and saves that must leave an existing file
 * as it was.
 */
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_encryption.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "pdf_test_support.h"

#include "common/full_disk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Extra options go before the path. The exit code is dropped, so a failed run shows up only as
// text the caller does not find.
QString PdfInfo(const QString& Path, const QStringList& Extra = {})
{
    return QString::fromUtf8(RunTool("pdfinfo", Extra + QStringList{Path}).Output);
}

}  // namespace

TEST(PdfExportDocument, EmptyOnePageFile)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    Doc.AddPage();
    const QString Path = SaveAndCheck(Doc, Dir, "empty.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Data = File.readAll();
    EXPECT_TRUE(Data.startsWith("%PDF-1.3\n"));
    EXPECT_TRUE(Data.contains("\nxref\n0 "));
    EXPECT_TRUE(Data.contains("/Count 1"));
    EXPECT_TRUE(Data.endsWith("%%EOF\n"));
    const QString Info = PdfInfo(Path);
    EXPECT_TRUE(Info.contains(QRegularExpression("Producer:\\s+Quillmark PDF engine 1.18.7650"))) << Info.toStdString();
    EXPECT_TRUE(Info.contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_TRUE(Info.contains("595 x 842 pts"));
}

TEST(PdfExportDocument, Pdf15WithObjectStream)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    Doc.SetGeneratePDF15File(true);
    Doc.AddPage();
    Doc.Canvas()->Rectangle(10, 10, 100, 100);
    Doc.Canvas()->Fill();
    const QString Path = SaveAndCheck(Doc, Dir, "v15.pdf");
    const TToolRun Json = RunTool("qpdf", {"--json=2", "--json-key=qpdf", Path});
    ASSERT_EQ(Json.ExitCode, 0);
    EXPECT_TRUE(Json.Output.contains("/ObjStm"));
    EXPECT_TRUE(Json.Output.contains("/XRef"));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Data = File.readAll();
    // The second line is a PDF comment made of four bytes above 127, which lets transfer tools
    // recognise the file as binary.
    EXPECT_TRUE(Data.startsWith("%PDF-1.5\n%\xF1\xF2\xF3\xF4\n"));
    EXPECT_FALSE(Data.contains("/Type/Catalog"));  // compressed in the object stream
    // startxref names the cross-reference stream's own offset.
    const qsizetype At = Data.lastIndexOf("startxref\n") + 10;
    // The 10 is the length of "startxref\n", so At is the first digit of the offset. With
    // "startxref\n812\n%%EOF" the text up to the next line break gives 812.
    const qint64 XrefAt = Data.mid(At, Data.indexOf('\n', At) - At).toLongLong();
    // The window is only 40 bytes, so an offset that is off by more than a little misses the
    // object header.
    EXPECT_TRUE(Data.mid(XrefAt, 40).contains(" 0 obj\n<<"));
    EXPECT_TRUE(Data.mid(XrefAt, 400).contains("/Type/XRef"));
    EXPECT_TRUE(PdfInfo(Path).contains(QRegularExpression("PDF version:\\s+1.5")));
}

TEST(PdfExportDocument, MisuseMessages)
{
    TPdfDocument Doc;
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadWrite);
    try {
        Doc.SaveToStream(&Buffer);
        // Reached only when nothing was thrown; without it a save that succeeds would pass the
        // test unnoticed.
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "GetPage");
    }
    // The failed save leaves the document usable: the same object takes a page and goes through a
    // direct save below.
    Doc.AddPage();
    EXPECT_THROW(Doc.SaveToStreamDirectEnd(), EPdfInvalidOperation);
    EXPECT_THROW(Doc.SaveToStreamDirectPageFlush(), EPdfInvalidOperation);
    Doc.SaveToStreamDirectBegin(&Buffer);
    try {
        Doc.SaveToStreamDirectBegin(&Buffer);
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "SaveToStreamDirectBegin called twice");
    }
    // The refused second begin does not cancel the first, so this end still succeeds, and only the
    // next one throws.
    Doc.SaveToStreamDirectEnd();
    EXPECT_THROW(Doc.SaveToStreamDirectEnd(), EPdfInvalidOperation);
}

TEST(PdfExportDocument, DirectSaveFlushesPages)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("direct.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    TPdfDocument Doc;
    Doc.SaveToStreamDirectBegin(&File);
    for (int I = 0; I < 3; ++I) {
        Doc.AddPage();
        Doc.Canvas()->MoveTo(0, 0);
        Doc.Canvas()->LineTo(100, 100 + I);
        Doc.Canvas()->Stroke();
        // Only the second page passes true, so both argument values run within one file.
        Doc.SaveToStreamDirectPageFlush(I == 1);
        // The content went to the file and left the page.
        EXPECT_EQ(Doc.Canvas()->Contents()->Writer().Position(), 0);
    }
    Doc.SaveToStreamDirectEnd();
    // Closing writes out what QFile still buffers; qpdf opens the file by path and would otherwise
    // see it cut short.
    File.close();
    const TToolRun Check = RunTool("qpdf", {"--check", Path});
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
    EXPECT_TRUE(PdfInfo(Path).contains(QRegularExpression("Pages:\\s+3\\n")));
}

TEST(PdfExportDocument, PaperSizesAndLandscape)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    Doc.SetDefaultPageLandscape(true);
    EXPECT_EQ(Doc.DefaultPageWidth(), 842u);
    EXPECT_EQ(Doc.DefaultPageHeight(), 595u);
    // Asking for landscape again must not swap the sides back: the width stays 842.
    Doc.SetDefaultPageLandscape(true);
    EXPECT_EQ(Doc.DefaultPageWidth(), 842u);
    Doc.AddPage();
    EXPECT_TRUE(PdfInfo(SaveAndCheck(Doc, Dir, "landscape.pdf")).contains("842 x 595 pts"));
    Doc.SetDefaultPaperSize(psLetter);
    // Choosing a paper size sets its upright width, 612, even though landscape was asked for
    // before.
    EXPECT_EQ(Doc.DefaultPageWidth(), 612u);
    // Changing one side by hand is enough to turn the named paper size into psUserDefined.
    Doc.SetDefaultPageHeight(700);
    EXPECT_EQ(Doc.DefaultPaperSize(), psUserDefined);
}

TEST(PdfExportDocument, FailingSaveKeepsOldFile)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("old.pdf");
    {
        QFile Old(Path);
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        Old.write("old content");
    }
    TPdfDocument Doc;  // no page: the save fails
    // SaveToStream throws for a document without pages, whereas SaveToFile reports the same
    // failure as false.
    EXPECT_FALSE(Doc.SaveToFile(Path));
    QFile Old(Path);
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), "old content");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
    EXPECT_FALSE(Doc.SaveToFile(Dir.filePath("missing/folder/x.pdf")));

    // A write that fails (past a file-size limit, as on a full disk) fails
    // the save of a complete document too.
    TPdfDocument Full;
    Full.AddPage();
    // Starts as true so that the check below passes only if SaveToFile really returned false.
    bool Saved = true;
    {
        // The block confines the limit, since the last save of this test has to succeed on the
        // same path.
        const TFileSizeLimit Limit(100);
        Saved = Full.SaveToFile(Path);
    }
    EXPECT_FALSE(Saved);
    ASSERT_TRUE(Old.seek(0));
    EXPECT_EQ(Old.readAll(), "old content");
    EXPECT_TRUE(Full.SaveToFile(Path)) << "within the limit the same document is saved";
}

TEST(PdfExportDocument, InfoFields)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    // The second character lies outside Latin-1, so the title survives only if it is stored as
    // Unicode.
    Doc.Info()->SetTitle(QString::fromUtf8("Caf\u00E9 \u4E2D"));
    Doc.Info()->SetAuthor("Ann");
    EXPECT_EQ(Doc.Info()->Author(), "Ann");
    // Neither date is set here: a new document already has a creation date, but no modification
    // date.
    EXPECT_TRUE(Doc.Info()->CreationDate().isValid());
    EXPECT_FALSE(Doc.Info()->ModDate().isValid());
    Doc.AddPage();
    const QString Path = SaveAndCheck(Doc, Dir, "info.pdf");
    const QString Info = PdfInfo(Path);
    EXPECT_TRUE(Info.contains(QString::fromUtf8("Caf\u00E9 \u4E2D"))) << Info.toStdString();
    EXPECT_TRUE(Info.contains(QRegularExpression("Author:\\s+Ann")));
}
