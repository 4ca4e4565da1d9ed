// The mail-file request: format detection by content and extension.

#include "msg_builder.h"
#include "tnef_builder.h"

#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/mail/mime_file_msg.h"

#include <QDir>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray Eml = "From: ann@example.com\r\nSubject: Plain mail\r\n\r\nHello\r\n";

// A multipart mail whose one part is a base64 attachment that is itself a complete MIME entity.
// Opening it should lead to the inner text, not to this outer shell.
const QByteArray SmimeWrapper =
    "From: ann@example.com\r\nSubject: Signed\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
    "Content-Type: application/pkcs7-mime; name=\"SMIME.P7M\"\r\nContent-Disposition: attachment; "
    "filename=\"SMIME.P7M\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    + QByteArray("Content-Type: text/plain\r\n\r\nInner text\r\n").toBase64() + "\r\n--b--\r\n";

// Gives each test a temporary folder and freshly registered hooks. The hooks are global function
// pointers, so they are saved before and put back after every test.
class MailRequest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saving has to come first, because the registration below overwrites both pointers.
        FSavedOpen = OpenMailMessageFromStream;
        FSavedExt = GetExtMessage;
        RegisterFileMailMsgRequest();
    }
    void TearDown() override
    {
        OpenMailMessageFromStream = FSavedOpen;
        GetExtMessage = FSavedExt;
    }

    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before a
    // request opens the path. A folder inside Name must already exist.
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        const QString Path = FDir.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
        return Path;
    }

    // Requests are made as shared objects because the tests pass them to queryInterface as shared
    // pointers.
    static std::shared_ptr<TFileMailMsgRequest> Request(const QString& Path)
    {
        return std::make_shared<TFileMailMsgRequest>(Path, true);
    }

    static QByteArray MsgBytes(const QString& Subject)
    {
        TMsgBuilder B;
        B.Set(0x0037001F, Subject).Set(0x1000001F, QStringLiteral("Body of ") + Subject);
        return B.Bytes();
    }

    QTemporaryDir FDir;
    TOpenMailMessageFromStream FSavedOpen = nullptr;
    TGetExtMessage FSavedExt = nullptr;
};

// Leaves a trace of having run. The MIME reader takes its subject from the file name without the
// last extension, so "file.abc.seen" yields a subject ending in ".abc", which the plain name would
// not.
TAggregatedPtr RecordingProvider(IInterface& Controller, const QString& FileName, QIODevice* Stream, bool)
{
    return CreateMimeFileMsg(Controller, FileName + QStringLiteral(".seen"), Stream, true);
}

}  // namespace

TEST_F(MailRequest, RegistrationInstallsTheFullDetection)
{
    // Cleared first, so the equalities below can only hold if the registration sets both hooks
    // again.
    OpenMailMessageFromStream = nullptr;
    GetExtMessage = nullptr;
    RegisterFileMailMsgRequest();
    EXPECT_EQ(OpenMailMessageFromStream, &OpenMailFromStream);
    EXPECT_EQ(GetExtMessage, &TFileMailMsgRequest::GetExtMessage);
    // Providers are looked up with the dot, and upper case finds them too.
    EXPECT_NE(TFileMailMsgRequest::Providers().Get(QStringLiteral(".P7M")), nullptr);
}

TEST_F(MailRequest, DetectionTable)
{
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        QString Subject;  // of the message
        bool HasMessage4;
    };
    // Content can outweigh the name: mail text is opened without an extension and even as .msg. An
    // Outlook file cut to 700 bytes still gives a message, with an empty subject. The last four
    // rows go to the MIME reader, whose subject is the file name; that is why signed.eml expects
    // "signed" and not the header's "Signed".
    const std::vector<TCase> Cases = {
        {"Letter.EML", Eml, "Plain mail", true},
        {"noextension", Eml, "Plain mail", true},
        {"item.msg", MsgBytes("Outlook item"), "Outlook item", true},
        {"text.msg", Eml, "Plain mail", true},
        {"broken.msg", MsgBytes("x").left(700), "", true},
        {"data.P7M", "Content-Type: text/plain\r\n\r\nx\r\n", "data", false},
        {"data.smime", "Content-Type: text/plain\r\n\r\nx\r\n", "data", false},
        {"data.Mime", "Content-Type: text/plain\r\n\r\nx\r\n", "data", false},
        {"signed.eml", SmimeWrapper, "signed", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const auto R = Request(Write(QString::fromLatin1(Case.Name), Case.Bytes));
        const IMailMessagePtr Msg = R->GetMsg();
        ASSERT_TRUE(Msg);
        EXPECT_EQ(Msg->Subject(), Case.Subject);
        EXPECT_EQ(R->GetMsg(), Msg) << "opened once";
        // Asked after GetMsg, when the kind of reader behind the request is settled. The MIME
        // reader does not offer this interface.
        EXPECT_EQ(queryInterface<IMailMessage4>(R) != nullptr, Case.HasMessage4);
        EXPECT_TRUE(R->AttachesLoaded());
    }
}

TEST_F(MailRequest, OutlookItemKeepsItsRtfBody)
{
    TMsgBuilder B;
    B.Set(0x0037001F, QStringLiteral("Rich")).SetRtf("{\\rtf1\\ansi Rich \\b text\\b0}");
    const auto R = Request(Write("rich.msg", B.Bytes()));
    // Querying the request for IMailMessage opens the message by itself; no GetMsg call is needed
    // first.
    const IMailMessagePtr Msg = queryInterface<IMailMessage>(R);
    ASSERT_TRUE(Msg);
    EXPECT_TRUE(Msg->Body(mbtRTF).startsWith("{\\rtf1\\ansi Rich")) << Msg->Body(mbtRTF).toStdString();
    // The item has neither a plain nor an HTML body, so this HTML must be derived from the RTF.
    EXPECT_TRUE(Msg->Body(mbtHTML).contains("text")) << Msg->Body(mbtHTML).toStdString();
}

TEST_F(MailRequest, SmimeWrapperStaysAlive)
{
    const auto R = Request(Write("signed.eml", SmimeWrapper));
    const IMailMessagePtr Msg = R->GetMsg();
    ASSERT_TRUE(Msg);
    // The text comes from the attachment inside the wrapper, so the wrapper's data must still be
    // usable after detection has finished.
    EXPECT_TRUE(Msg->Body(mbtText).contains("Inner text")) << Msg->Body(mbtText).toStdString();
    EXPECT_EQ(R->GetMsg(), Msg);
}

TEST_F(MailRequest, UnknownExtensionRaises)
{
    const QString Path = Write("report.txt", "text");
    const auto R = Request(Path);
    // Caught by hand because the text, which includes the full path, is checked as well as the
    // type.
    try {
        R->GetMsg();
        FAIL() << "no error";
    } catch (const EInvalidMailFormat& E) {
        EXPECT_EQ(E.Message(), "Can not determine format of file " + Path);
    }
    // With a known extension but no file, the open error comes through rather than the format
    // error.
    EXPECT_THROW(Request(FDir.filePath("missing.eml"))->GetMsg(), EFOpenError);
}

TEST_F(MailRequest, RegisteredProviderByExtension)
{
    // The list may mix commas and semicolons, and the empty entry between the two does no harm.
    // Names are given without a dot, and "ABC" matches file.abc.
    TFileMailMsgRequest::RegisterProvider(QStringLiteral("xyz,;ABC"), RecordingProvider);
    // The request is a temporary that ends with this statement, so the message alone must keep
    // what it reads from alive.
    const IMailMessagePtr Msg = Request(Write("file.abc", "Content-Type: text/plain\r\n\r\nx\r\n"))->GetMsg();
    ASSERT_TRUE(Msg);
    EXPECT_TRUE(Msg->Subject().endsWith(".abc")) << Msg->Subject().toStdString();
}

TEST_F(MailRequest, ContactsAnswerAfterTheFirstQuery)
{
    // The message class marks this item as a contact. The attachment named ContactPicture.jpg
    // carries the bytes later expected as the avatar.
    TMsgBuilder B;
    B.Set(0x001A001E, QStringLiteral("IPM.Contact"))
        .Set(0x3001001F, QStringLiteral("Ann Smith"))
        .AddAttachment("PICTURE", {{0x3707001F, QStringLiteral("ContactPicture.jpg")}});
    // Declared in this order because the buffer points at Bytes and the request reads from the
    // buffer, so each must outlive the next.
    QByteArray Bytes = B.Bytes();
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    const auto R = std::make_shared<TFileMailMsgRequest>(Stream);
    // Whether the source holds a contact is known only after opening, and a query for IContact
    // does not open it.
    EXPECT_EQ(queryInterface<IContact>(R), nullptr) << "not before the message was asked for";
    const IMailMessagePtr Msg = queryInterface<IMailMessage>(R);
    ASSERT_TRUE(Msg);
    EXPECT_EQ(Msg->Attaches()->Count(), 0) << "the message of a contact is empty";
    const IContactPtr Contact = queryInterface<IContact>(R);
    ASSERT_TRUE(Contact);
    EXPECT_EQ(Contact->GetField(cfFullName), "Ann Smith");
    EXPECT_EQ(Contact->GetField(cfAvatar).toByteArray(), "PICTURE");

    const auto Vcf = Request(Write("card.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Jones\r\nEND:VCARD\r\n"));
    EXPECT_EQ(queryInterface<IContact>(Vcf), nullptr);
    // GetMsg opens the source just as the IMailMessage query did above, and from then on the
    // contact answers.
    ASSERT_TRUE(Vcf->GetMsg());
    ASSERT_TRUE(queryInterface<IContact>(Vcf));
    EXPECT_EQ(queryInterface<IContact>(Vcf)->GetField(cfFullName), "Bob Jones");
}

TEST_F(MailRequest, StorageAndStreamSources)
{
    const auto Storage = std::make_shared<TFileMailMsgRequest>(TStorage::OpenBytes(MsgBytes("From storage")));
    ASSERT_TRUE(Storage->GetMsg());
    EXPECT_EQ(Storage->GetMsg()->Subject(), "From storage");

    // QBuffer needs an array it may modify, so the constant is copied.
    QByteArray Text = Eml;
    QBuffer Stream(&Text);
    Stream.open(QIODevice::ReadOnly);
    // No file name is passed, so the content has to decide the format.
    const IMailMessagePtr Msg = OpenMailFromStream(Stream);
    ASSERT_TRUE(Msg);
    EXPECT_EQ(Msg->Subject(), "Plain mail");
}

TEST_F(MailRequest, TnefFilesAndAttachments)
{
    TTnefBuilder Tnef;
    Tnef.AddMessageProps({{0x0037001F, QStringLiteral("Via TNEF")}});
    const QString Folder = FDir.filePath("in");
    // Write does not create folders, so this must come before it.
    QDir().mkpath(Folder);
    const IMailMessagePtr Msg = Request(Write("in/WINMAIL.DAT", Tnef.Bytes()))->GetMsg();
    ASSERT_TRUE(Msg) << "the name part decides, whatever the folder";
    EXPECT_EQ(Msg->Subject(), "Via TNEF");

    QByteArray Bytes = Tnef.Bytes();
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    // Serves merely as the controller for the part made below; no file of this name is written.
    const auto Owner = std::make_shared<TFileMailMsgRequest>(QStringLiteral("owner.eml"), true);
    const TAggregatedPtr Ext = TFileMailMsgRequest::GetExtMessage(*Owner, QStringLiteral("winmail.dat"), Stream);
    ASSERT_TRUE(Ext);
    // The counted pointer relies on the controller, so Owner has to be alive while the extracted
    // message is used.
    EXPECT_EQ(queryInterface<IMailMessage>(Ext->Counted())->Subject(), "Via TNEF");
    // The stream still belongs to a TNEF file, yet the name notes.txt yields null: the name is
    // what decides here.
    EXPECT_EQ(TFileMailMsgRequest::GetExtMessage(*Owner, QStringLiteral("notes.txt"), Stream), nullptr);
}
