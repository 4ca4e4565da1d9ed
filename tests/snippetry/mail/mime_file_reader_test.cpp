/*
 * Checks the reader for MIME files such as .p7m: bodies, attachments, message values and the
 * placeholder shown for encrypted content. Each source goes through CreateMimeFileMsg with an
 * owner as controller, and the tests then work on the IMailMessage obtained from it. Encrypted
 * input is made with the openssl program, so that must be available; the other sources are written
 * out in the tests.
 */
#include "snippetry/mail/mime_file_msg.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Owns a MIME file reader made through the provider.
class TMimeOwner : public IInterface
{
public:
    // The owner holds the part, while pointers to the part count on the owner, so the two live and
    // end together.
    TAggregatedPtr FReader;
};

// Buffer and the local owner pointer both end with this function. The returned message must
// therefore keep the owner alive and no longer need the buffer.
IMailMessagePtr OpenMime(const QByteArray& Source, const QString& FileName = QStringLiteral("/Mail/file.p7m"))
{
    QBuffer Buffer;
    Buffer.setData(Source);
    Buffer.open(QIODevice::ReadOnly);
    Buffer.seek(Source.size() / 2);  // the reader starts from the beginning
    auto Owner = std::make_shared<TMimeOwner>();
    // The owner must already be in a shared pointer, since the pointer from Counted() shares its
    // count.
    Owner->FReader = CreateMimeFileMsg(*Owner, FileName, &Buffer, false);
    return queryInterface<IMailMessage>(Owner->FReader->Counted());
}

const QString EncryptedHtml = QStringLiteral("<h1 style=\"color:red\">This message is encrypted</h1>");

// Runs openssl with Args in Folder; fails the test when it does not succeed.
void RunOpenSsl(const QString& Folder, const QStringList& Args)
{
    QProcess Process;
    Process.setWorkingDirectory(Folder);
    Process.start(QStringLiteral("openssl"), Args);
    // Also false when the program could not be started at all. The wait is limited to 60 seconds.
    ASSERT_TRUE(Process.waitForFinished(60000)) << "openssl did not finish";
    ASSERT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
}

QByteArray ReadFile(const QString& FileName)
{
    QFile File(FileName);
    // Gives an empty array when the file cannot be opened, so a missing openssl result reaches the
    // reader as empty input.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

}  // namespace

TEST(MimeFileReader, EncryptedFilesShowThePlaceholderBodies)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString F = Dir.path();
    // Makes a throwaway key and certificate; -nodes leaves the key without a passphrase, so
    // openssl does not stop to ask for one.
    RunOpenSsl(F, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out", "cert.pem", "-subj",
                   "/CN=test", "-days", "1"});
    QFile Plain(F + "/plain.txt");
    ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
    Plain.write("Content-Type: text/plain\r\n\r\nsecret text\r\n");
    // Closing writes out the buffered bytes before openssl reads the file.
    Plain.close();
    // The same content is encrypted twice: first as bare binary DER, then as S/MIME text with mail
    // headers. Both show the placeholder, but only the second has a named part that is listed as
    // an attachment.
    RunOpenSsl(F, {"cms", "-encrypt", "-in", "plain.txt", "-outform", "DER", "-out", "binary.p7m", "cert.pem"});
    RunOpenSsl(F, {"cms", "-encrypt", "-in", "plain.txt", "-out", "smime.p7m", "cert.pem"});

    const auto Binary = OpenMime(ReadFile(F + "/binary.p7m"));
    EXPECT_EQ(Binary->Body(mbtText), "This message is encrypted");
    EXPECT_EQ(Binary->Body(mbtHTML), EncryptedHtml);
    EXPECT_EQ(Binary->Body(mbtRTF), "");
    EXPECT_EQ(Binary->Attaches()->Count(), 0);

    const auto Smime = OpenMime(ReadFile(F + "/smime.p7m"));
    EXPECT_EQ(Smime->Body(mbtText), "This message is encrypted");
    EXPECT_EQ(Smime->Body(mbtHTML), EncryptedHtml);
    ASSERT_EQ(Smime->Attaches()->Count(), 1);
    EXPECT_EQ(Smime->Attaches()->GetAttach(0)->FileName(), "smime.p7m");
}

TEST(MimeFileReader, OnlyEncryptedContentCountsAsEncrypted)
{
    const auto Plain = OpenMime("Content-Type: text/plain\r\n\r\njust text\r\n");
    EXPECT_EQ(Plain->Body(mbtText), "just text\n");
    EXPECT_EQ(Plain->Body(mbtHTML), "");
    // This pkcs7-mime content is declared as signed-data, so it must not get the placeholder and
    // its text body stays empty.
    const auto Opaque = OpenMime("Content-Type: application/pkcs7-mime; smime-type=signed-data; name=smime.p7m\r\n"
                                 "Content-Transfer-Encoding: base64\r\n\r\nAAECAw==\r\n");
    EXPECT_EQ(Opaque->Body(mbtText), "");
    // For PGP the multipart/encrypted type is enough; the payload "xxxx" is not real encrypted
    // data.
    const auto Pgp = OpenMime("Content-Type: multipart/encrypted; protocol=\"application/pgp-encrypted\"; "
                              "boundary=\"E\"\r\n\r\n--E\r\nContent-Type: application/pgp-encrypted\r\n\r\n"
                              "Version: 1\r\n--E\r\nContent-Type: application/octet-stream\r\n\r\nxxxx\r\n--E--\r\n");
    EXPECT_EQ(Pgp->Body(mbtText), "This message is encrypted");
}

TEST(MimeFileReader, SignedMultipartHasTextBodyAndSignatureAttachment)
{
    const auto Msg = OpenMime("MIME-Version: 1.0\r\nContent-Type: multipart/signed; "
                              "protocol=\"application/pkcs7-signature\"; micalg=sha-256; boundary=\"S\"\r\n\r\n"
                              "--S\r\nContent-Type: text/plain; charset=iso-8859-1\r\n\r\nSigned caf\xE9\r\n"
                              "--S\r\nContent-Type: application/pkcs7-signature; name=\"smime.p7s\"\r\n"
                              "Content-Transfer-Encoding: base64\r\n"
                              "Content-Disposition: attachment; filename=\"smime.p7s\"\r\n\r\nAAECAw==\r\n--S--\r\n");
    // The byte E9 is read in the part's iso-8859-1 and becomes an accented e. The line break
    // before a boundary belongs to the boundary, so the text has no line end, unlike the
    // single-part "just text\n".
    EXPECT_EQ(Msg->Body(mbtText), QString::fromUtf8("Signed caf\xC3\xA9"));
    const auto List = Msg->Attaches();
    ASSERT_EQ(List->Count(), 1);
    const auto Signature = List->GetAttach(0);
    EXPECT_EQ(Signature->FileName(), "smime.p7s");
    EXPECT_EQ(Signature->ContentType(), "application/pkcs7-signature");
    EXPECT_EQ(Signature->ContentDisposition(), "attachment");
    EXPECT_EQ(Signature->ContentLocation(), "");
    EXPECT_EQ(Signature->AsMailMessage(), nullptr);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // already end.
    EXPECT_EQ(Signature->Content()->readAll(), QByteArray("\x00\x01\x02\x03", 4));
    // Valid indexes run from 0 to Count() - 1, so with one attachment both 1 and -1 raise.
    EXPECT_THROW(List->GetAttach(1), EArgumentOutOfRangeException);
    EXPECT_THROW(List->GetAttach(-1), EArgumentOutOfRangeException);
}

TEST(MimeFileReader, TextAndHtmlPartsInTheirCharsets)
{
    // The plain part names no charset, and its byte 0x80 is expected as the euro sign, as in
    // Windows-1252. The HTML part uses its declared UTF-8, and its type is matched despite the
    // capitals.
    const auto Msg = OpenMime("MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"A\"\r\n\r\n"
                              "--A\r\nContent-Type: text/plain\r\n\r\nprice 5\x80\r\n"
                              "--A\r\nContent-Type: TEXT/HTML; charset=utf-8\r\n\r\n<p>\xE2\x82\xAC</p>\r\n--A--\r\n");
    EXPECT_EQ(Msg->Body(mbtText), QString::fromUtf8("price 5\xE2\x82\xAC"));
    EXPECT_EQ(Msg->Body(mbtHTML), QString::fromUtf8("<p>\xE2\x82\xAC</p>"));
    EXPECT_EQ(Msg->Body(mbtRTF), "");
    EXPECT_EQ(Msg->Attaches()->Count(), 0);
}

TEST(MimeFileReader, MessageValuesAndSubjectFromTheFileName)
{
    const auto Msg = OpenMime("Content-Type: text/plain\r\n\r\nx\r\n", QStringLiteral("/Mail/Offer 2019.p7m"));
    // Folder and last extension are dropped; an empty file name gives an empty subject.
    EXPECT_EQ(Msg->Subject(), "Offer 2019");
    EXPECT_EQ(OpenMime("x", QString())->Subject(), "");
    EXPECT_EQ(Msg->Sender()->Caption(), "");
    EXPECT_EQ(Msg->Sender()->EMailType(), matSMTP);
    EXPECT_EQ(Msg->SenderIP(), "");
    EXPECT_EQ(Msg->Headers(), "");
    // Without a date the value is 0, not the current time.
    EXPECT_EQ(Msg->Date(mdClientSubmit), 0);
    for (const TMailRecipientType Type : {mrtOriginator, mrtTo, mrtCC, mrtBCC, mrtUnknown})
        EXPECT_EQ(Msg->Recipients(Type), nullptr);
    // The attachment list is one object that repeated calls share.
    EXPECT_EQ(Msg->Attaches(), Msg->Attaches());
    EXPECT_FALSE(queryInterface<IMailMessage4>(Msg));
}

TEST(MimeFileReader, ContentReadTwiceContinues)
{
    const auto Msg = OpenMime("MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"M\"\r\n\r\n"
                              "--M\r\nContent-Type: application/octet-stream\r\n"
                              "Content-Disposition: attachment; filename=data.bin\r\n\r\n0123456789\r\n--M--\r\n");
    const auto List = Msg->Attaches();
    ASSERT_EQ(List->Count(), 1);
    // Every call makes a new attachment object; both are alive during the comparison, so their
    // addresses must differ.
    EXPECT_NE(List->GetAttach(0), List->GetAttach(0));
    // The content stream is shared between those objects and keeps its position: the first read
    // takes "0123" and the next goes on with "4567". A caller that wants the data from the start
    // has to seek first.
    EXPECT_EQ(List->GetAttach(0)->Content()->read(4), "0123");
    EXPECT_EQ(List->GetAttach(0)->Content()->read(4), "4567");
}
