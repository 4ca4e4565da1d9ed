// Outlook items: reader choice, sender and recipients, attachment names and
// the copy into the Internet message model.

#include "outlook_fixture.h"

#include "platform/mapi/tnef_file.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/mail/outlook_attachment.h"
#include "tnef_builder.h"

#include <QtEndian>

namespace {

const quint32 Subject = 0x0037001F;
const quint32 LongName = 0x3707001F;
const quint32 DisplayTo = 0x0E04001F;

// The message a request makes of the item.
IMailMessagePtr OpenItem(const TMsgBuilder& Builder)
{
    // This runs before every open, many times in one process, so registering again must do no
    // harm.
    RegisterFileMailMsgRequest();
    QByteArray Bytes = Builder.Bytes();
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    // Bytes and Stream end with this function, so the returned message must not depend on them
    // when tests read its bodies and attachments later.
    return OpenMailFromStream(Stream);
}

QStringList AttachNames(const IMailMessagePtr& Msg)
{
    QStringList Names;
    for (int i = 0; i < Msg->Attaches()->Count(); ++i)
        Names << Msg->Attaches()->GetAttach(i)->FileName();
    return Names;
}

}  // namespace

TEST(OutlookMessage, TnefSignatureSearch)
{
    // Pairs of signature offset and expected result. The results fit a search in steps of four
    // bytes within the first 1024: 1020 is the last place where the 4-byte signature fits, 1024
    // lies beyond, and 1022 and 5 are off the step.
    const std::vector<std::pair<int, qint64>> Cases = {{0, 0}, {1020, 1020}, {1024, -1}, {1022, -1}, {5, -1}};
    for (const auto& [Offset, Found] : Cases) {
        QByteArray Bytes(2000, 'x');
        qToLittleEndian<quint32>(TnefSignature, Bytes.data() + Offset);
        QBuffer Stream(&Bytes);
        Stream.open(QIODevice::ReadOnly);
        Stream.seek(0);
        EXPECT_EQ(FindTnefSignature(Stream), Found) << Offset;
        EXPECT_EQ(TOutlookMessage::IsStorage(Stream), Found >= 0) << Offset;
        // Both calls must put the stream back at the start, since a load that follows reads from
        // there.
        EXPECT_EQ(Stream.pos(), 0);
    }
}

// One object is loaded three times in a row, so each load must replace the reader and the
// properties of the one before.
TEST(OutlookMessage, ReaderFollowsTheSource)
{
    TTnefBuilder Tnef;
    Tnef.AddMessageProps({{Subject, QStringLiteral("From TNEF")}});
    TOutlookMessage Msg;
    // Eight leading bytes move the signature to offset 8, where the search still finds it; the
    // reader then has to start from there and not from the beginning of the stream.
    QByteArray Bytes = QByteArray(8, 'x') + Tnef.Bytes();
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(Msg.LoadFromStream(Stream));
    EXPECT_EQ(Msg.Subject(), "From TNEF");
    EXPECT_NE(dynamic_cast<TTnefFile*>(&Msg.Msg()), nullptr);

    TMsgBuilder B;
    B.Set(Subject, QStringLiteral("From MSG"));
    QByteArray MsgBytes = B.Bytes();
    QBuffer MsgStream(&MsgBytes);
    MsgStream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(Msg.LoadFromStream(MsgStream));
    EXPECT_EQ(Msg.Subject(), "From MSG");

    // 600 bytes keep the whole 512-byte compound file header but little after it. The source is
    // still recognised by its signature, and the failure comes only when its contents are read.
    // The subject of the previous load must not survive.
    QByteArray Broken = MsgBytes.left(600);
    QBuffer BrokenStream(&Broken);
    BrokenStream.open(QIODevice::ReadOnly);
    EXPECT_FALSE(Msg.LoadFromStream(BrokenStream));
    EXPECT_TRUE(Msg.Subject().isEmpty()) << "a failed load leaves the reader reset";
}

// The transport headers are taken over, but the item's own properties win: the subject property
// replaces the "Subject: old" line, while X-Custom stays. The sender's IP address is the one in
// brackets in the Received line.
TEST(OutlookMessage, CopyKeepsHeadersSubjectAndSender)
{
    TMsgBuilder B;
    B.Set(Subject, QStringLiteral("Gr\u00FC\u00DFe"))
        .Set(MapiTags::TransportMessageHeaders,
             QStringLiteral("Received: from x ([10.1.2.3]) by y; Mon, 1 Jan 2024 10:00:00 +0000\r\n"
                            "Subject: old\r\nX-Custom: kept\r\n"))
        .Set(MapiTags::SentRepresentingName, QStringLiteral("Ann Smith"))
        .Set(0x5D01001F, QStringLiteral("ann@example.com"))
        // A fraction past the second: the header gives the second it falls in.
        .Set(MapiTags::ClientSubmitTime, QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0, 600), Qt::UTC));
    const IMailMessagePtr Msg = OpenItem(B);
    ASSERT_TRUE(Msg);
    EXPECT_EQ(Msg->Subject(), QStringLiteral("Gr\u00FC\u00DFe"));
    EXPECT_EQ(Msg->Sender()->EMail(), "ann@example.com");
    EXPECT_EQ(Msg->Sender()->Name(), "Ann Smith");
    EXPECT_EQ(Msg->SenderIP(), "10.1.2.3");
    EXPECT_TRUE(Msg->Headers().contains("X-Custom: kept"));
    EXPECT_FALSE(Msg->Headers().contains("Subject: old"));
    // 08:30:00.600 must give 08:30:00; rounding to the nearest second would give 08:30:01.
    EXPECT_EQ(DateTimeToQDateTime(Msg->Date(mdClientSubmit)).toUTC(),
              QDateTime(QDate(2024, 3, 5), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(Msg->Body(mbtText), " \r\n") << "a message without bodies gets a single space (one line)";
}

// Images may share a name and are marked inline. Other attachments get a number before the
// extension when the name is taken, and the comparison ignores case: "B.TXT" collides with "b.txt"
// and becomes "B (1).TXT", keeping its own capitals.
TEST(OutlookMessage, ImagesAndUniqueAttachmentNames)
{
    TMsgBuilder B;
    for (const char* Name : {"photo.jpg", "photo.jpg", "a.txt", "a.txt", "b.txt", "B.TXT", "report.pdf"})
        B.AddAttachment(QByteArray("data of ") + Name, {{LongName, QString::fromLatin1(Name)}});
    const IMailMessagePtr Msg = OpenItem(B);
    const QStringList Names = AttachNames(Msg);
    EXPECT_EQ(Names.count("photo.jpg"), 2) << Names.join(u',').toStdString();
    for (const char* Name : {"a.txt", "a (1).txt", "b.txt", "B (1).TXT", "report.pdf"})
        EXPECT_TRUE(Names.contains(QString::fromLatin1(Name))) << Name << ": " << Names.join(u',').toStdString();
    // Attachments are looked up by name, so the test assumes nothing about their order. The
    // content check shows that a renamed attachment still carries its own data.
    for (int i = 0; i < Msg->Attaches()->Count(); ++i) {
        const IMailAttachPtr Attach = Msg->Attaches()->GetAttach(i);
        if (Attach->FileName() == "B (1).TXT") {
            EXPECT_EQ(Attach->Content()->readAll(), "data of B.TXT");
        } else if (Attach->FileName() == "photo.jpg") {
            EXPECT_EQ(Attach->ContentDisposition(), "inline");
        }
    }
}

// Covers where a name comes from: an embedded message is named after its subject, an encoded word
// is decoded even with ".txt" directly behind it, and %20 becomes a space. In "50%.txt" no two hex
// digits follow the percent sign, so it stays. An attachment without a name is numbered from one:
// index 4 gives "Attachment 5".
TEST(OutlookMessage, AttachmentNames)
{
    TMsgBuilder Inner;
    Inner.Set(MapiTags::MessageClass, QStringLiteral("IPM.Note")).Set(Subject, QStringLiteral("Minutes"));
    TMsgBuilder B;
    B.AddEmbedded(Inner, {})
        .AddAttachment("x", {{LongName, QStringLiteral("=?utf-8?B?w6lsw6hu?=.txt")}})
        .AddAttachment("x", {{LongName, QStringLiteral("file%20name.txt")}})
        .AddAttachment("x", {{LongName, QStringLiteral("50%.txt")}})
        .AddAttachment("x", {});
    const auto Item = LoadOutlookItem(B);
    const TMapiMessage& Msg = Item->Msg();
    QStringList Names;
    for (int i = 0; i < Msg.GetAttachmentCount(); ++i)
        Names << TOutlookAttachment::FileName(Msg, *Msg.GetAttachment(i), i);
    EXPECT_EQ(Names, QStringList({"Minutes.msg", QStringLiteral("\u00E9l\u00E8n.txt"), "file name.txt", "50%.txt",
                                  "Attachment 5"}));
    // Only the attachment made by AddEmbedded counts as mail; the second one holds plain data.
    EXPECT_TRUE(TOutlookAttachment::IsMail(*Msg.GetAttachment(0)));
    EXPECT_FALSE(TOutlookAttachment::IsMail(*Msg.GetAttachment(1)));
}

TEST(OutlookMessage, EmbeddedMessageOpensAsMail)
{
    TMsgBuilder Inner;
    Inner.Set(MapiTags::MessageClass, QStringLiteral("IPM.Note"))
        .Set(Subject, QStringLiteral("Minutes"))
        .Set(0x1000001F, QStringLiteral("inner text"));
    TMsgBuilder B;
    B.AddEmbedded(Inner, {});
    const IMailMessagePtr Msg = OpenItem(B);
    ASSERT_EQ(Msg->Attaches()->Count(), 1);
    const IMailAttachPtr Attach = Msg->Attaches()->GetAttach(0);
    EXPECT_EQ(Attach->FileName(), "Minutes.msg");
    const IMailMessagePtr Embedded = Attach->AsMailMessage();
    ASSERT_TRUE(Embedded);
    EXPECT_EQ(Embedded->Subject(), "Minutes");
    // Trimmed because the text body may end with a line break that the inner message didn't have.
    EXPECT_EQ(Embedded->Body(mbtText).trimmed(), "inner text");
}

// The same compound file is attached under two names. As "object.bin" it is taken for a wrapper
// and only its CONTENTS stream is saved; as "sheet.xls" it is a document itself and must be saved
// whole. The third attachment has the signature but no valid structure behind it, so its bytes are
// written unchanged and Save still succeeds.
TEST(OutlookMessage, EmbeddedCompoundObjectGivesItsContents)
{
    auto Writer = TStorageWriter::CreateInMemory();
    Writer->WriteStream(QStringLiteral("CONTENTS"), "inner bytes");
    Writer->Close();
    TMsgBuilder B;
    B.AddAttachment(Writer->Bytes(), {{LongName, QStringLiteral("object.bin")}})
        .AddAttachment(Writer->Bytes(), {{LongName, QStringLiteral("sheet.xls")}})
        .AddAttachment(QByteArray(CompoundFileSignature, 8) + "broken", {{LongName, QStringLiteral("bad.bin")}});
    const auto Item = LoadOutlookItem(B);
    const std::vector<QByteArray> Expected = {"inner bytes", Writer->Bytes(),
                                              QByteArray(CompoundFileSignature, 8) + "broken"};
    for (int i = 0; i < 3; ++i) {
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        const TMapiProperty& Attach = *Item->Msg().GetAttachment(i);
        EXPECT_TRUE(TOutlookAttachment::Save(Attach, TOutlookAttachment::FileName(Item->Msg(), Attach, i), Out));
        EXPECT_EQ(Out.data(), Expected[size_t(i)]) << i;
    }
}

// Without an address type the address isn't accepted as an Internet address, so SenderEmail is
// empty and the name shows it in brackets instead. With the type SMTP the address is returned
// directly. A NUL inside the name is dropped and the text after it kept.
TEST(OutlookMessage, SenderResolution)
{
    TMsgBuilder Ex;
    Ex.Set(MapiTags::SenderName, QStringLiteral("Someone"))
        .Set(MapiTags::SenderEmailAddress, QStringLiteral("someone@example.com"));
    const auto ExItem = LoadOutlookItem(Ex);
    EXPECT_EQ(ExItem->SenderEmail(), "") << "passed to the resolver, which is not there";
    EXPECT_EQ(ExItem->SenderName(), "Someone [someone@example.com]");

    TMsgBuilder Smtp;
    Smtp.Set(0x0065001E, QStringLiteral("rep@example.com"))
        .Set(0x0064001E, QStringLiteral("SMTP"))
        .Set(0x0042001F, QStringLiteral("Rep\u0000resentative"));
    const auto SmtpItem = LoadOutlookItem(Smtp);
    EXPECT_EQ(SmtpItem->SenderEmail(), "rep@example.com");
    EXPECT_EQ(SmtpItem->SenderName(), "Representative");
}

// Ann has no recipient entry, so her name comes back unchanged. "bob" matches without regard to
// case, and the result uses the spelling of the entry. Carl's main address is an Exchange one, so
// the separate SMTP property supplies the address.
TEST(OutlookMessage, RecipientResolution)
{
    TMsgBuilder B;
    B.Set(DisplayTo, QStringLiteral("Ann; Bob"))
        .AddRecipient({{0x3001001F, QStringLiteral("Bob")},
                       {0x3002001E, QStringLiteral("SMTP")},
                       {0x3003001E, QStringLiteral("bob@example.com")}})
        .AddRecipient({{0x3001001F, QStringLiteral("Carl")},
                       {0x3002001E, QStringLiteral("EX")},
                       {0x3003001E, QStringLiteral("/O=ORG/CN=CARL")},
                       {0x39FE001E, QStringLiteral("carl@example.com")}});
    const auto Item = LoadOutlookItem(B);
    EXPECT_EQ(Item->ResolveRecipientAddress("Ann"), "Ann");
    EXPECT_EQ(Item->ResolveRecipientAddress("bob"), "Bob <bob@example.com>");
    EXPECT_EQ(Item->ResolveRecipientAddress("Carl"), "Carl <carl@example.com>") << "the SMTP property as fallback";

    const IMailMessagePtr Msg = OpenItem(B);
    const IMailRecipientListPtr To = Msg->Recipients(mrtTo);
    // Carl has a recipient entry but isn't named in DisplayTo, so he isn't in the To list.
    ASSERT_EQ(To->Count(), 2);
    EXPECT_EQ(To->GetRecipient(0)->Caption(), "Ann");
    EXPECT_EQ(To->GetRecipient(1)->EMail(), "bob@example.com");
    EXPECT_EQ(To->GetRecipient(1)->Name(), "Bob");
}

TEST(OutlookMessage, SenderAddressWithoutResolver)
{
    const QString Dn = QStringLiteral("/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ANN");
    // Base properties of every case below: both the represented and the actual sender have only an
    // Exchange address, so an Internet address has to be found elsewhere in the item.
    const TMsgProps ExSender = {{MapiTags::SentRepresentingName, QStringLiteral("Lee, Ann")},
                                {0x0064001F, QStringLiteral("EX")},
                                {0x0065001F, Dn},
                                {0x0C1E001F, QStringLiteral("EX")},
                                {MapiTags::SenderEmailAddress, Dn}};
    struct TCase
    {
        const char* What;
        TMsgProps Props;
        TMsgProps Recipient;
        QString Email;
    };
    // The first From line is folded over two lines and has a comma inside the quoted name, so it
    // must be unfolded first and not be split at the comma. The second case writes the Exchange
    // address in lower case, so it matches only if case is ignored. In the third, From has a name
    // but no address, and the result stays empty.
    const TCase Cases[] = {
        {"folded From of the transport headers",
         {{MapiTags::TransportMessageHeaders,
           QStringLiteral("Received: by x\r\nFrom: \"Lee, Ann\"\r\n\t<ann@example.com>\r\nTo: bob@example.com\r\n")}},
         {},
         "ann@example.com"},
        {"a recipient with the same Exchange address",
         {},
         {{0x3001001F, QStringLiteral("Lee, Ann")},
          {0x3002001F, QStringLiteral("EX")},
          {0x3003001F, Dn.toLower()},
          {0x39FE001F, QStringLiteral("ann@example.com")}},
         "ann@example.com"},
        {"no Internet address anywhere",
         {{MapiTags::TransportMessageHeaders, QStringLiteral("From: Ann Lee\r\n")}},
         {},
         ""},
    };
    for (const TCase& C : Cases) {
        TMsgBuilder B;
        // The case's properties are added to the base ones; an empty list adds nothing.
        B.Set(ExSender).Set(C.Props);
        if (!C.Recipient.empty())
            B.AddRecipient(C.Recipient);
        EXPECT_EQ(LoadOutlookItem(B)->SenderEmail(), C.Email) << C.What;
        const IMailRecipientPtr From = OpenItem(B)->Sender();
        EXPECT_EQ(From->Name(), "Lee, Ann") << C.What;
        // Checks the opened mail as well as the item, because the copy must not fill an empty
        // address with some other text.
        EXPECT_EQ(From->EMail(), C.Email) << C.What << ": no display name or Exchange address in its place";
    }

    // Once SenderEmail yields the address, the name must not repeat it in brackets. An Exchange
    // address never goes into the brackets, even when no Internet address is known.
    TMsgBuilder Smtp;
    Smtp.Set(MapiTags::SenderName, QStringLiteral("Bob"))
        .Set(0x0C1E001F, QStringLiteral("SMTP"))
        .Set(MapiTags::SenderEmailAddress, QStringLiteral("bob@example.com"));
    EXPECT_EQ(LoadOutlookItem(Smtp)->SenderEmail(), "bob@example.com");
    EXPECT_EQ(LoadOutlookItem(Smtp)->SenderName(), "Bob") << "the address once, on the From line";
    TMsgBuilder Ex;
    Ex.Set(MapiTags::SenderName, QStringLiteral("Someone")).Set(MapiTags::SenderEmailAddress, Dn);
    EXPECT_EQ(LoadOutlookItem(Ex)->SenderName(), "Someone") << "no Exchange address in brackets";
}

// Each case puts one display name into the To text and gives the name and address expected for it.
// An empty Recipient means that no recipient entry is added, so the display text is all there is
// to go by.
TEST(OutlookMessage, RecipientAddressText)
{
    struct TCase
    {
        QString Display;
        TMsgProps Recipient;
        QString Name;
        QString Email;
    };
    const TCase Cases[] = {
        // Exchange address with the SMTP property beside it.
        {QStringLiteral("Lee, Ann"),
         {{0x3001001F, QStringLiteral("Lee, Ann")},
          {0x3002001F, QStringLiteral("EX")},
          {0x3003001F, QStringLiteral("/o=Org/cn=Recipients/cn=ann")},
          {0x39FE001F, QStringLiteral("ann@example.com")}},
         QStringLiteral("Lee, Ann"),
         QStringLiteral("ann@example.com")},
        // Exchange address alone: the name without address.
        {QStringLiteral("Carl"),
         {{0x3001001F, QStringLiteral("Carl")},
          {0x3002001F, QStringLiteral("EX")},
          {0x3003001F, QStringLiteral("/o=Org/cn=Recipients/cn=carl")}},
         QStringLiteral("Carl"),
         QString()},
        // SMTP type without the e-mail address property.
        {QStringLiteral("Dora"),
         {{0x3001001F, QStringLiteral("Dora")},
          {0x3002001F, QStringLiteral("SMTP")},
          {0x39FE001F, QStringLiteral("dora@example.com")}},
         QStringLiteral("Dora"),
         QStringLiteral("dora@example.com")},
        // No recipient of that name.
        {QStringLiteral("New Outlook User"), {}, QStringLiteral("New Outlook User"), QString()},
        // A name that reads like an address list.
        {QStringLiteral("\u5F35 Chang@FT (Home)"),
         {{0x3001001F, QStringLiteral("\u5F35 Chang@FT (Home)")},
          {0x3002001F, QStringLiteral("SMTP")},
          {0x3003001F, QStringLiteral("chang@example.com")}},
         QStringLiteral("\u5F35 Chang@FT (Home)"),
         QStringLiteral("chang@example.com")},
        // A one-off address as display name.
        {QStringLiteral("'eve@example.com'"), {}, QString(), QStringLiteral("eve@example.com")},
    };
    for (const TCase& C : Cases) {
        TMsgBuilder B;
        // Between two others, so that the item must not run into its neighbours.
        B.Set(DisplayTo, QStringLiteral("First; ") + C.Display + QStringLiteral("; Last"));
        if (!C.Recipient.empty())
            B.AddRecipient(C.Recipient);
        const IMailRecipientListPtr To = OpenItem(B)->Recipients(mrtTo);
        // The count must hold before entries 1 and 2 are read, so a wrong split ends the test
        // here.
        ASSERT_EQ(To->Count(), 3) << C.Display.toStdString();
        EXPECT_EQ(To->GetRecipient(0)->Name(), "First");
        EXPECT_EQ(To->GetRecipient(1)->Name(), C.Name) << C.Display.toStdString();
        EXPECT_EQ(To->GetRecipient(1)->EMail(), C.Email) << C.Display.toStdString();
        EXPECT_EQ(To->GetRecipient(2)->Name(), "Last");
        EXPECT_EQ(To->GetRecipient(2)->EMail(), "");
    }
}
