/*
 * Runs the PDF output options on documents and judges the outcome from outside, with qpdf, pdfinfo
 * and TPdfKitDocument. The first tests set a value and read back what the properties made of it.
 * The later ones let encryption, information, linearization or the initial view rewrite one of the
 * fixture's files and then inspect that file. Mixed has four pages, so an unchanged page count
 * shows that the content survived. Several tests apply step after step to the same file, so the
 * order inside a test matters.
 */
#include "snippetry/options/formats/pdf/pdf_file_properties.h"

#include "pdf_routines_fixture.h"
#include "platform/core/date_time.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"

#include <QFileInfo>

namespace {

// Adds calls of external tools to the routines fixture. The helpers hand back the tool's own text
// and the tests look for phrases in it, so they depend on the wording of qpdf and pdfinfo.
class PdfFileOptions : public PdfDocumentRoutines
{
protected:
    // qpdf's report on the encryption of FileName, opened with Password.
    QString ShowEncryption(const QString& FileName, const QString& Password) const
    {
        return RunTool(QStringLiteral("qpdf"),
                       {QStringLiteral("--show-encryption"), QStringLiteral("--password=") + Password, FileName});
    }
    // Without a password qpdf gets an empty --password=, which suits files that are not encrypted.
    QString Check(const QString& FileName, const QString& Password = {}) const
    {
        return RunTool(QStringLiteral("qpdf"),
                       {QStringLiteral("--check"), QStringLiteral("--password=") + Password, FileName});
    }
    // Opens the file with Password as user password and returns the trimmed rest of the first
    // matching line: "Pages:   4" gives "4" for the field Pages. A field that is not listed gives
    // a null string, so a comparison with an expected text fails.
    QString Info(const QString& FileName, const QString& Field, const QString& Password) const
    {
        const QStringList Lines =
            RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), Password, FileName}).split(u'\n');
        // The colon belongs to the match, so a longer field name that merely begins with Field is
        // passed over.
        for (const QString& Line : Lines)
            if (Line.startsWith(Field + u':'))
                return Line.mid(Field.size() + 1).trimmed();
        return {};
    }
    // Has to return void because ASSERT_TRUE leaves the function with a plain return. The
    // destructor of File closes it, so the bytes are on disk when the caller goes on.
    static void SaveText(const QString& FileName)
    {
        QFile File(FileName);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("not a PDF");
    }
};

TEST_F(PdfFileOptions, VersionTable)
{
    struct TCase
    {
        const char* Text;
        const char* Version;
        int Int;
    };
    // The short form "5" is completed to "1.5". The texts 1.7 and 2.0, a letter, an empty text and
    // a third part all end at 1.4. In each row the integer is the minor digit of the resulting
    // version, so 1.5 gives 5.
    const TCase Cases[] = {{"1.7", "1.4", 4}, {"2.0", "1.4", 4}, {"1.5", "1.5", 5}, {"5", "1.5", 5},
                           {"1.2", "1.2", 2}, {"1.x", "1.4", 4}, {"", "1.4", 4},    {"1.6.1", "1.4", 4}};
    for (const TCase& Case : Cases) {
        TPDFFileProperties Pdf;
        Pdf.SetVersion(QLatin1String(Case.Text));
        EXPECT_EQ(Pdf.Version(), QLatin1String(Case.Version)) << Case.Text;
        EXPECT_EQ(Pdf.VersionInt(), Case.Int) << Case.Text;
    }
    EXPECT_EQ(TPDFFileProperties().VersionInt(), 4) << "no version yet";
}

TEST_F(PdfFileOptions, PdfaConvertTypeMeansPdfWithPdfaAndNoEncryptionPage)
{
    // PDFA is a text for the convert type but no type of its own: it selects htPDF and switches on
    // the flag in the nested PDF options.
    THTMLConvertProperties Props;
    Props.SetConvertTypeStr(QStringLiteral("PDFA"));
    EXPECT_EQ(Props.ConvertType(), THTMLConvertProperties::htPDF);
    EXPECT_TRUE(Props.PDF()->PDFA());
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PDFEncryption")));
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PDFDocInfo")));
    // The encryption page follows the flag, so clearing it brings the page back. The lower-case
    // name shows that page names are matched without regard to case.
    Props.PDF()->SetPDFA(false);
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("pdfencryption")));
    Props.SetConvertTypeStr(QStringLiteral("doc"));
    EXPECT_FALSE(Props.PDF()->ShowWizardPage(QStringLiteral("PDFDocInfo"), &Props));
}

TEST_F(PdfFileOptions, IsEncryptStaysOnceAPasswordWasGiven)
{
    // An empty password on a fresh object does not turn encryption on, the first filled one does.
    // Clearing the password afterwards is no way back.
    TPDFEncryptProperties Encrypt;
    Encrypt.SetOwnerPassword(QString());
    EXPECT_FALSE(Encrypt.IsEncrypt());
    Encrypt.SetOwnerPassword(QStringLiteral("secret"));
    EXPECT_TRUE(Encrypt.IsEncrypt());
    Encrypt.SetOwnerPassword(QString());
    EXPECT_TRUE(Encrypt.IsEncrypt());
    TPDFEncryptProperties ByUser;
    ByUser.SetUserPassword(QStringLiteral("u"));
    EXPECT_TRUE(ByUser.IsEncrypt());
    EXPECT_EQ(ByUser.Strength(), es128RC);
}

TEST_F(PdfFileOptions, SplitSizeText)
{
    // FormatSettings is shared by the whole process and decides the separators in texts such as
    // "1.5M". It is saved here and put back in the last line, which is reached even after a failed
    // EXPECT.
    const TFormatSettings Saved = FormatSettings();
    FormatSettings() = TFormatSettings::Invariant();
    struct TCase
    {
        const char* Text;
        qint64 Bytes;
    };
    // Suffixes count in steps of 1024: 1.5M is 1.5 * 1024 * 1024 = 1572864 and 10k is 10 * 1024.
    // 2G is 2147483648, one more than a signed 32-bit integer holds, so the size has to stay 64
    // bits wide throughout.
    for (const TCase& Case : {TCase{"1.5M", 1572864}, TCase{"10k", 10240}, TCase{"2G", 2147483648}, TCase{"512", 512},
                              TCase{"garbage", 0}}) {
        TPDFFileProperties Pdf;
        Pdf.SetcmdSplitSize(QLatin1String(Case.Text));
        EXPECT_EQ(Pdf.SplitSize(), Case.Bytes) << Case.Text;
    }
    TPDFFileProperties Pdf;
    EXPECT_EQ(Pdf.cmdSplitSize(), QStringLiteral("0"));
    Pdf.SetSplitSize(512);
    EXPECT_EQ(Pdf.cmdSplitSize(), QStringLiteral("512"));
    // The text made from a size must parse back to the same size. 1572864 is exactly 1.5 *
    // 1048576, so the two decimals of "1.50 MB" lose nothing.
    for (qint64 Bytes : {1000, 4096, 1572864}) {
        Pdf.SetSplitSize(Bytes);
        Pdf.SetcmdSplitSize(Pdf.cmdSplitSize());
        EXPECT_EQ(Pdf.SplitSize(), Bytes) << "read back";
    }
    Pdf.SetSplitSize(1572864);
    EXPECT_EQ(Pdf.cmdSplitSize(), QStringLiteral("1.50 MB"));
    FormatSettings() = Saved;
}

TEST_F(PdfFileOptions, EncryptFileUsesTheStrengthAndTheOwnerPasswordForAnEmptyUserPassword)
{
    TPDFFileProperties Pdf;
    Pdf.EncryptFile(Mixed);
    EXPECT_TRUE(Check(Mixed).contains(QStringLiteral("File is not encrypted"))) << "no owner password, no change";

    // Only the owner password is given, and qpdf must then report it as the user password too. R =
    // 6 is the revision that goes with AES-256. No permission was granted, so printing in high
    // resolution is refused.
    Pdf.Encrypt()->SetOwnerPassword(QStringLiteral("owner"));
    Pdf.Encrypt()->SetStrength(es256AES);
    Pdf.EncryptFile(Mixed);
    const QString Report = ShowEncryption(Mixed, QStringLiteral("owner"));
    EXPECT_TRUE(Report.contains(QStringLiteral("R = 6"))) << Report.toStdString();
    EXPECT_TRUE(Report.contains(QStringLiteral("User password = owner"))) << Report.toStdString();
    EXPECT_TRUE(Report.contains(QStringLiteral("print high resolution: not allowed")));
    EXPECT_EQ(Info(Mixed, QStringLiteral("Pages"), QStringLiteral("owner")), QStringLiteral("4"));
}

TEST_F(PdfFileOptions, FixProducerEncryptsWithPermissionsAndWritesTheInformation)
{
    TPDFFileProperties Pdf;
    Pdf.Encrypt()->SetOwnerPassword(QStringLiteral("boss"));
    Pdf.Encrypt()->SetUserPassword(QStringLiteral("reader"));
    Pdf.Encrypt()->SetUserPermissions({eupPrint, eupCopy});
    Pdf.Info()->Title = QStringLiteral("Quarterly");
    Pdf.Info()->Producer.clear();
    // With a null second argument the title comes from the object's own Info(), and its cleared
    // producer is replaced by the default name.
    Pdf.FixProducer(Mixed, nullptr);
    const QString Report = ShowEncryption(Mixed, QStringLiteral("boss"));
    // The strength was left at its default, which qpdf reports as R = 4. Of the permissions,
    // eupPrint gives printing in low resolution only.
    EXPECT_TRUE(Report.contains(QStringLiteral("R = 4"))) << Report.toStdString();
    EXPECT_TRUE(Report.contains(QStringLiteral("User password = reader")));
    EXPECT_TRUE(Report.contains(QStringLiteral("print low resolution: allowed")));
    EXPECT_TRUE(Report.contains(QStringLiteral("print high resolution: not allowed")));
    EXPECT_TRUE(Report.contains(QStringLiteral("extract for any purpose: allowed")));
    EXPECT_TRUE(Report.contains(QStringLiteral("modify other: not allowed")));
    EXPECT_EQ(Info(Mixed, QStringLiteral("Title"), QStringLiteral("reader")), QStringLiteral("Quarterly"));
    EXPECT_EQ(Info(Mixed, QStringLiteral("Producer"), QStringLiteral("reader")), QStringLiteral("Brevanta"));
    EXPECT_TRUE(Check(Mixed, QStringLiteral("reader")).contains(QStringLiteral("No syntax or stream encoding errors")));
}

TEST_F(PdfFileOptions, FixProducerWithoutPasswordsWritesTheGivenInformation)
{
    TPDFFileProperties Pdf;
    // The title in Pdf.Info() was not set, so "Plain" in the file can only come from this object.
    TPDFInfoProperties Given;
    Given.Title = QStringLiteral("Plain");
    Pdf.FixProducer(Mixed, &Given);
    EXPECT_TRUE(Check(Mixed).contains(QStringLiteral("File is not encrypted")));
    EXPECT_EQ(PdfInfoField(Mixed, QStringLiteral("Title")), QStringLiteral("Plain"));
}

TEST_F(PdfFileOptions, LinearizeReplacesTheFileOnlyWhenAskedFor)
{
    TPDFFileProperties Pdf;
    // Without poLinearized not one byte may change, so the whole content is compared.
    const QByteArray Before = ReadBytes(Mixed);
    Pdf.Linearize(Mixed);
    EXPECT_EQ(ReadBytes(Mixed), Before);
    Pdf.SetOptions(Pdf.Options() | poLinearized);
    Pdf.Linearize(Mixed);
    EXPECT_TRUE(Check(Mixed).contains(QStringLiteral("File is linearized")));
    EXPECT_EQ(PdfInfoField(Mixed, QStringLiteral("Pages")), QStringLiteral("4"));

    // An encrypted file is opened with the owner password and stays encrypted.
    Pdf.Encrypt()->SetOwnerPassword(QStringLiteral("own"));
    Pdf.Encrypt()->SetUserPassword(QStringLiteral("usr"));
    // This call has to come first: it encrypts Outlined, so that Linearize meets a protected file.
    Pdf.FixProducer(Outlined, nullptr);
    Pdf.Linearize(Outlined);
    const QString Report = Check(Outlined, QStringLiteral("usr"));
    EXPECT_TRUE(Report.contains(QStringLiteral("File is linearized"))) << Report.toStdString();
    EXPECT_TRUE(ShowEncryption(Outlined, QStringLiteral("own")).contains(QStringLiteral("User password = usr")));

    const QString NotPdf = Path("notes.pdf");
    SaveText(NotPdf);
    // The flag is still set, so Linearize does try this file. It must neither throw nor replace
    // content that is no PDF.
    Pdf.Linearize(NotPdf);
    EXPECT_EQ(ReadBytes(NotPdf), QByteArray("not a PDF"));
}

TEST_F(PdfFileOptions, UpdateDocumentSetsTheInitialView)
{
    TPDFViewProperties View;
    EXPECT_TRUE(View.IsDefault());
    View.SetPageMode(ppmFullScreen);
    View.SetPageLayout(plTwoColumnsOddLeft);
    View.SetPageZoom(pzm150);
    EXPECT_FALSE(View.IsDefault());
    View.UpdateDocument(Mixed);
    {
        TPdfKitDocument Doc;
        ASSERT_TRUE(Doc.LoadFromFile(Mixed));
        EXPECT_EQ(Doc.PageMode(), 3);
        EXPECT_EQ(Doc.PageLayout(), 2);
        int Page = 0, Zoom = 0;
        ASSERT_TRUE(Doc.OpenAction(Page, Zoom));
        EXPECT_EQ(Page, 1);
        EXPECT_EQ(Zoom, 150);
    }
    EXPECT_TRUE(Check(Mixed).contains(QStringLiteral("No syntax or stream encoding errors")));

    struct TCase
    {
        TPDFZoomMode Zoom;
        int Kit;
    };
    // Fitting modes come back as negative numbers and fixed ones as a percentage. The document is
    // changed in memory and not saved, so Mixed keeps its 150 percent for the steps below.
    for (const TCase Case : {TCase{pzmFitWindow, -1}, TCase{pzmFitWidth, -2}, TCase{pzm10, 10}, TCase{pzm400, 400}}) {
        View.SetPageZoom(Case.Zoom);
        TPdfKitDocument Doc;
        ASSERT_TRUE(Doc.LoadFromFile(Mixed));
        View.UpdateDocument(Doc);
        int Page = 0, Zoom = 0;
        ASSERT_TRUE(Doc.OpenAction(Page, Zoom));
        EXPECT_EQ(Zoom, Case.Kit);
    }

    // The default zoom by file writes mode and layout and keeps the open action.
    View.SetPageZoom(pzmDefault);
    View.SetPageMode(ppmShowOutlines);
    View.SetPageLayout(plNoPreference);
    View.UpdateDocument(Mixed);
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    EXPECT_EQ(Doc.PageMode(), 1);
    EXPECT_EQ(Doc.PageLayout(), -1);
    int Page = 0, Zoom = 0;
    EXPECT_TRUE(Doc.OpenAction(Page, Zoom));
    // With pzmDefault the two overloads differ: the one for files kept the action written at the
    // start of this test, this one removes it from Doc.
    View.UpdateDocument(Doc);
    EXPECT_FALSE(Doc.OpenAction(Page, Zoom)) << "a loaded document loses it";

    const QString NotPdf = Path("view.pdf");
    SaveText(NotPdf);
    View.UpdateDocument(NotPdf);
    EXPECT_EQ(ReadBytes(NotPdf), QByteArray("not a PDF"));
}

TEST_F(PdfFileOptions, SignNeedsFileStorePasswordAndField)
{
    // The test creates no id.pfx, so IsSign goes by the filled texts and not by the presence of
    // the file.
    TPDFSignProperties Sign;
    Sign.PFXFile = QStringLiteral("id.pfx");
    Sign.PFXPassword = QStringLiteral("p");
    EXPECT_FALSE(Sign.IsSign());
    Sign.SignName = QStringLiteral("Signature1");
    EXPECT_TRUE(Sign.IsSign());
}

}  // namespace
