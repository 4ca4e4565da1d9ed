/*
 * Writes documents encrypted with 40-bit and 128-bit RC4 and lets qpdf and pdfinfo judge them from
 * outside. EncryptedDoc builds the sample document: two Info strings and one filled rectangle,
 * which the tests look for again after decryption. The remaining tests cover the permission flags
 * and the combinations that must be refused with an exception.
 */
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_encryption.h"

#include "pdf_test_support.h"

#include <QFile>
#include <QRegularExpression>

namespace {

std::unique_ptr<TPdfDocument> EncryptedDoc(TPdfEncryptionLevel Level, const QString& User, const QString& Owner,
                                           TPdfEncryptionPermissions Permissions)
{
    // The encryption is given to the constructor, so it is in place before any string or page is
    // added.
    auto Doc = std::make_unique<TPdfDocument>(false, 0, false, TPdfEncryption::New(Level, User, Owner, Permissions));
    // One title character lies outside Latin-1, so it tests the Unicode string form. The subject
    // is plain ASCII, so its bytes would be found in the file if it were left unencrypted.
    Doc->Info()->SetTitle(QString::fromUtf8("Secret \u4E2D title"));
    Doc->Info()->SetSubject("plain subject");
    Doc->AddPage();
    Doc->Canvas()->Rectangle(10, 10, 200, 300);
    Doc->Canvas()->Fill();
    return Doc;
}

}  // namespace

TEST(PdfExportEncryption, PermissionValues)
{
    // The flags are a signed 32-bit number whose reserved high bits are set, hence the negative
    // values. With no rights, 40-bit gives -64 (0xFFFFFFC0) and 128-bit -3904 (0xFFFFF0C0),
    // because the larger revision has four more permission bits to clear. Printing adds 4: -3904 +
    // 4 = -3900.
    struct TCase
    {
        TPdfEncryptionLevel Level;
        TPdfEncryptionPermissions Permissions;
        qint32 P;
    } Cases[] = {{elRC4_40, PDF_PERMISSION_ALL, -4},
                 {elRC4_40, 0, -64},
                 {elRC4_128, 0, -3904},
                 {elRC4_128, PDF_PERMISSION_ALL, -4},
                 {elRC4_128, epPrinting, -3900}};
    for (const TCase& C : Cases) {
        auto Doc = EncryptedDoc(C.Level, "", "owner", C.Permissions);
        EXPECT_EQ(Doc->Encryption()->Flags(), C.P);
        EXPECT_EQ(Doc->FileFormat(), pdf14) << "encryption needs PDF 1.4";
    }
    // Level elNone yields no encryption object at all, whatever passwords are passed.
    EXPECT_EQ(TPdfEncryption::New(elNone, "", "owner", 0), nullptr);
    try {
        TPdfEncryption::New(elRC4_40, "user", "", 0);
        // Reached only if no exception came, so the missing error is reported.
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "TPdfEncryption expect a non void owner password");
    }
}

TEST(PdfExportEncryption, QpdfDecryptsWithThePasswords)
{
    // The cases cover an empty user password, a normal one and one of 33 characters. The standard
    // handler uses 32 bytes of a password, so the last has to be cut the same way by the writer
    // and by the tools.
    struct TCase
    {
        TPdfEncryptionLevel Level;
        QString User;
        const char* Revision;
        const char* KeyLength;
        bool Pdf15;
    } Cases[] = {{elRC4_40, "", "R = 2", "40", false},
                 {elRC4_128, "user", "R = 3", "128", false},
                 {elRC4_128, QString(33, u'x'), "R = 3", "128", true}};
    QTemporaryDir Dir;
    int N = 0;
    for (const TCase& C : Cases) {
        auto Doc = EncryptedDoc(C.Level, C.User, "owner", epPrinting | epContentCopy);
        Doc->SetGeneratePDF15File(C.Pdf15);
        const QString Name = QString("enc%1.pdf").arg(N++);
        // The PDF 1.5 form writes the cross-reference table as a stream, which must stay readable
        // without decryption.
        const QString Path = SaveAndCheck(*Doc, Dir, Name, {"--password=" + C.User});
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const QByteArray Data = File.readAll();
        EXPECT_FALSE(Data.contains("plain subject")) << "strings are encrypted";
        if (C.Pdf15) {
            EXPECT_TRUE(Data.contains("/Type/XRef"));
            EXPECT_FALSE(Data.contains("/ObjStm")) << "no object stream with encryption";
        }

        // Opened with the owner password here and with the user password below, so both ways in
        // are tested.
        const TToolRun Show = RunTool("qpdf", {"--password=owner", "--show-encryption", Path});
        EXPECT_EQ(Show.ExitCode, 0) << Show.Output.constData();
        EXPECT_TRUE(Show.Output.contains(C.Revision)) << Show.Output.constData();
        // Printing (4) and copying (16) are added to the base values: -64 + 20 = -44 and -3904 +
        // 20 = -3884.
        EXPECT_TRUE(Show.Output.contains(C.Level == elRC4_40 ? "P = -44" : "P = -3884")) << Show.Output.constData();
        EXPECT_TRUE(Show.Output.contains(QByteArray("extract for any purpose: allowed"))) << Show.Output.constData();
        EXPECT_TRUE(Show.Output.contains(QByteArray("modify other: not allowed"))) << Show.Output.constData();

        const QString Plain = Dir.filePath("plain" + Name);
        const TToolRun Decrypt = RunTool("qpdf", {"--password=" + C.User, "--decrypt", Path, Plain});
        EXPECT_EQ(Decrypt.ExitCode, 0) << Decrypt.Output.constData();
        // The QDF form expands the streams, so page operators can be searched as text.
        const TToolRun Qdf = RunTool("qpdf", {"--qdf", "--object-streams=disable", Plain, "-"});
        EXPECT_TRUE(Qdf.Output.contains("plain subject"));
        EXPECT_TRUE(Qdf.Output.contains("10 10 200 300 re")) << "the content stream decrypts";
        const QString Info = QString::fromUtf8(RunTool("pdfinfo", {"-upw", C.User, Path}).Output);
        EXPECT_TRUE(Info.contains(QString::fromUtf8("Secret \u4E2D title"))) << Info.toStdString();
        EXPECT_TRUE(Info.contains(QRegularExpression("Encrypted:\\s+yes \\(print:yes copy:yes change:no")))
            << Info.toStdString();
        // A wrong password must fail for every case, also where the user password is empty.
        EXPECT_NE(RunTool("qpdf", {"--password=wrong", "--check", Path}).ExitCode, 0);
    }
}

TEST(PdfExportEncryption, PdfAIsRefused)
{
    try {
        // The third argument asks for PDF/A, which is false in EncryptedDoc. The conflict is found
        // in the constructor, before there is a document to use.
        TPdfDocument Doc(false, 0, true, TPdfEncryption::New(elRC4_40, "", "owner", 0));
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "PDF/A not allowed when encryption is enabled");
    }
}
