/*
 * Checks the TNEF reader against streams made with TTnefBuilder. Most tests pass the bytes to
 * OpenTnef and look at the result through the mail interfaces; a few load a TTnefFile directly to
 * see single properties. The cases run from message values, senders and attachments to embedded
 * messages, and then to damaged, huge and too deeply nested input. Damage before the first
 * complete attribute raises an exception, while later damage keeps what was read and leaves a read
 * note. The embedded-message test swaps the global OpenMailMessageFromStream and has to put it
 * back.
 */
#include "tnef_builder.h"

#include "platform/compound_file/compound_file.h"
#include "platform/lzfu/lzfu.h"
#include "platform/mapi/msg_file.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/mail/tnef_file_msg.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QTemporaryDir>

namespace {

// Stands in for the mail-file request that owns the reader.
struct TTnefController : IInterface
{
    std::unique_ptr<TTNEFFileMsg> Reader;
};

// The buffer and its bytes are locals that end with this call, so the reader must take in what it
// needs while it is constructed.
IMailMessagePtr OpenTnef(QByteArray Bytes)
{
    QBuffer Source(&Bytes);
    Source.open(QIODevice::ReadOnly);
    const auto Controller = std::make_shared<TTnefController>();
    Controller->Reader = std::make_unique<TTNEFFileMsg>(*Controller, &Source, QStringLiteral("winmail.dat"));
    // The returned pointer refers to the reader but shares ownership of the controller. The
    // controller therefore lives as long as the message does, and the reader's reference to it
    // stays valid.
    return {Controller, Controller->Reader.get()};
}

TTnefBuilder SampleTnef()
{
    TTnefBuilder Tnef;
    Tnef.AddMessageProps({{0x0037001F, "Status"},
                          {0x0C1A001F, QString::fromUtf16(u"Ann Example\0 <ann@example.org>", 30)},
                          {0x00390040, QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC)},
                          {0x10090102, LzfuCompress("{\\rtf1\\ansi\\fromhtml1 {\\*\\htmltag64 <p>}Hi}")}})
        .AddRecipients({{{0x3001001F, "Bob"}, {0x39FE001F, "bob@example.org"}}})
        .AddAttachment("notes.txt", "some notes", {{0x3712001F, " cid1 "}});
    return Tnef;
}

TEST(TnefReader, MessageValues)
{
    const IMailMessagePtr Msg = OpenTnef(SampleTnef().Bytes());
    ASSERT_TRUE(Msg);
    EXPECT_EQ(Msg->Subject(), "Status");
    EXPECT_EQ(Msg->SenderIP(), "");
    // The sample sets a single time, property 0x0039, the client submit time. The delivery date is
    // expected to fall back on it.
    EXPECT_EQ(DateTimeToQDateTime(Msg->Date(mdDelivery)).toUTC(), QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(Msg->Date(mdCreation), Msg->Date(mdClientSubmit));
    // The recipient table is read but no list is offered.
    for (const TMailRecipientType Type : {mrtOriginator, mrtTo, mrtCC, mrtBCC, mrtUnknown})
        EXPECT_FALSE(Msg->Recipients(Type));
    // The RTF wraps HTML: it gives the HTML body and no RTF body.
    EXPECT_TRUE(Msg->Body(mbtHTML).contains("<p>")) << Msg->Body(mbtHTML).toStdString();
    EXPECT_EQ(Msg->Body(mbtRTF), "");
}

// Level-1 attributes stand for their MAPI properties; a property block
// that sets the same property wins.
TEST(TnefReader, MessageAttributes)
{
    const auto Le16 = [](quint16 V) { return QByteArray(reinterpret_cast<const char*>(&V), 2); };
    // Length 4 takes in the closing NUL, as 21 does for the 20 characters of the address below.
    const QByteArray Name = QByteArray("Ann", 4);
    const QByteArray Address = QByteArray("SMTP:ann@example.org", 21);
    // The leading words come to 4, 8 + 4 + 21 = 33, 4 and 21. The last two tell the reader where
    // the name ends and the address begins.
    const QByteArray Triple = Le16(4) + Le16(quint16(8 + Name.size() + Address.size())) + Le16(quint16(Name.size()))
                              + Le16(quint16(Address.size())) + Name + Address;
    QByteArray Date;
    for (const quint16 V : {2023, 12, 24, 18, 5, 9, 0})
        Date += Le16(V);
    TTnefBuilder Tnef;
    // The subject attribute precedes the property block in the stream, so "Old" has already been
    // read when "New" arrives.
    Tnef.AddAttribute(1, TnefAttr::From, Triple)
        .AddAttribute(1, TnefAttr::Subject, QByteArray("Old", 4))
        .AddAttribute(1, TnefAttr::DateSent, Date)
        .AddAttribute(1, TnefAttr::Body, "Plain text")
        .AddMessageProps({{0x0037001F, "New"}});
    const IMailMessagePtr Msg = OpenTnef(Tnef.Bytes());
    EXPECT_EQ(Msg->Sender()->Caption(), "Ann");
    EXPECT_EQ(Msg->Subject(), "New");
    // The attribute is a row of plain numbers without a time zone, and it is compared with a local
    // time, unlike the UTC value in the sample.
    EXPECT_EQ(DateTimeToQDateTime(Msg->Date(mdClientSubmit)), QDateTime(QDate(2023, 12, 24), QTime(18, 5, 9)));
    EXPECT_EQ(Msg->Body(mbtText), "Plain text");

    // Read below the mail interfaces, the address has lost both its "SMTP:" prefix and its NUL.
    TTnefFile File;
    File.LoadFromBytes(Tnef.Bytes());
    EXPECT_EQ(File.GetStringValue(0x0C1F001E, mffExact), "ann@example.org");
}

TEST(TnefReader, SenderCaptions)
{
    struct TCase
    {
        QString SenderName;
        QString Caption, Name, EMail;
    };
    // In the first row a NUL separates the name from the bracketed address (3 + 1 + 18 = 22
    // characters). The caption drops the NUL and keeps both parts, while Name and EMail get one
    // each. A bare address serves as caption, name and e-mail alike.
    const TCase Cases[] = {
        {QString::fromUtf16(u"Ann\0 <ann@example.org>", 22), "Ann <ann@example.org>", "Ann", "ann@example.org"},
        {"bob@example.org", "bob@example.org", "bob@example.org", "bob@example.org"},
    };
    for (const TCase& Case : Cases) {
        TTnefBuilder Tnef;
        Tnef.AddMessageProps({{0x0C1A001F, Case.SenderName}});
        // The message is a temporary that is released at the end of this statement, so the
        // recipient has to remain usable without it.
        const IMailRecipientPtr Sender = OpenTnef(Tnef.Bytes())->Sender();
        EXPECT_EQ(Sender->Caption(), Case.Caption);
        EXPECT_EQ(Sender->Name(), Case.Name);
        EXPECT_EQ(Sender->EMail(), Case.EMail);
        EXPECT_EQ(Sender->EMailType(), matSMTP);
    }
}

TEST(TnefReader, FileAttachments)
{
    const IMailAttachListPtr List = OpenTnef(SampleTnef().Bytes())->Attaches();
    ASSERT_EQ(List->Count(), 1);
    EXPECT_THROW(List->GetAttach(1), EListError);
    const IMailAttachPtr Attach = List->GetAttach(0);
    EXPECT_EQ(Attach->FileName(), "notes.txt");
    // The spaces around the ID are kept; the reader does not trim it.
    EXPECT_EQ(Attach->ContentID(), " cid1 ");
    EXPECT_EQ(Attach->ContentType(), "");
    QIODevice* Content = Attach->Content();
    ASSERT_TRUE(Content);
    // Asking again gives the same device, so callers share its read position.
    EXPECT_EQ(Content, Attach->Content());
    // The device is handed out standing at its end, 10 being the length of "some notes". A caller
    // that reads without seeking to 0 first gets nothing.
    EXPECT_EQ(Content->pos(), 10);
    Content->seek(0);
    EXPECT_EQ(Content->readAll(), "some notes");
    EXPECT_FALSE(Attach->AsMailMessage());
    // Each GetAttach is a new object with its own content.
    EXPECT_NE(List->GetAttach(0)->Content(), Content);
}

// RecordStream leaves the bytes here for the test. Clear it before each use, or content from an
// earlier call could pass for new.
QByteArray GivenToRequest;

IMailMessagePtr RecordStream(QIODevice& Stream)
{
    // readAll begins at the current position, so the storage check in the test also depends on the
    // stream being handed over at its start.
    GivenToRequest = Stream.readAll();
    return nullptr;
}

TEST(TnefReader, EmbeddedMessageIsOpenedAsMsgFile)
{
    TTnefBuilder Inner;
    Inner.AddMessageProps({{0x001A001E, "IPM.Note"}, {0x0037001E, "Minutes"}});
    TTnefBuilder Outer;
    // The attachment's own name is empty, so the file name has to come from the inner subject:
    // "Minutes" plus ".msg".
    Outer.AddEmbedded(Inner, {{0x3001001E, ""}});
    const IMailAttachPtr Attach = OpenTnef(Outer.Bytes())->Attaches()->GetAttach(0);
    EXPECT_EQ(Attach->FileName(), "Minutes.msg");

    // The opener is global to the process. It is restored before the next ASSERT, because a failed
    // ASSERT leaves the test at once and later tests would then run with the recorder.
    const TOpenMailMessageFromStream Saved = OpenMailMessageFromStream;
    OpenMailMessageFromStream = RecordStream;
    GivenToRequest.clear();
    Attach->AsMailMessage();
    OpenMailMessageFromStream = Saved;
    // What went in was an inner TNEF stream, but what the opener receives is a compound file, so
    // the reader converts the message on the way.
    ASSERT_TRUE(IsStorageBytes(GivenToRequest));
    TMsgFile Msg;
    QBuffer Stream(&GivenToRequest);
    Stream.open(QIODevice::ReadOnly);
    Msg.LoadFromStream(Stream);
    EXPECT_EQ(Msg.Subject(), "Minutes");

    // Through the full detection the content opens as an Outlook item, once.
    OpenMailMessageFromStream = OpenMailFromStream;
    // The recorder returned null the first time, and this call must still try again: a failed
    // opening is not remembered. A successful one is, as the last check shows by getting the same
    // object after the opener has been restored.
    const IMailMessagePtr Opened = Attach->AsMailMessage();
    OpenMailMessageFromStream = Saved;
    ASSERT_TRUE(Opened);
    EXPECT_EQ(Opened->Subject(), "Minutes");
    EXPECT_EQ(Attach->AsMailMessage(), Opened);
}

TEST(TnefReader, CorruptInputRaises)
{
    const QByteArray Good = SampleTnef().Bytes();
    // The three inputs are too short, lack the signature, or are cut in the first attribute. For
    // the last, the header takes 6 bytes and the attribute's level, ID and size take 9, so 17
    // bytes leave only 2 of its 4 data bytes.
    for (const QByteArray& Bytes : {QByteArray("x"), Good.mid(4), Good.left(17)}) {
        SCOPED_TRACE(Bytes.toHex().toStdString());
        EXPECT_THROW(OpenTnef(Bytes), Exception);
    }
}

QString ReadNoteOf(const IMailMessagePtr& Msg)
{
    // The note is an interface of its own. The fallback text keeps a message without that
    // interface apart from one whose note is empty.
    const IMailReadNotePtr Note = queryInterface<IMailReadNote>(Msg);
    return Note ? Note->ReadNote() : QStringLiteral("(no note interface)");
}

// Bytes too few for an attribute (a stray line end) end the stream; a
// damaged attribute after good ones keeps what was read, and says where.
TEST(TnefReader, TrailingBytesAndDamageAfterGoodAttributes)
{
    const QByteArray Good = SampleTnef().Bytes();
    // Even an attribute without data takes 11 bytes: level 1, ID 4, size 4 and checksum 2. Tails
    // of 2 and 10 bytes therefore cannot hold one, and they leave no note.
    for (const QByteArray& Tail : {QByteArray("\r\n"), QByteArray(10, '\0')}) {
        const IMailMessagePtr Msg = OpenTnef(Good + Tail);
        EXPECT_EQ(Msg->Subject(), "Status");
        EXPECT_EQ(Msg->Attaches()->Count(), 1);
        EXPECT_EQ(ReadNoteOf(Msg), "");
    }
    // The attribute announces 0x3E8 = 1000 bytes but only the 9 of "shortdata" follow. The
    // explicit length 18 is needed because the literal contains NULs. The expected position is
    // where this attribute starts, not where its data runs out.
    const QByteArray Damaged = Good + QByteArray("\x02\x01\x90\x06\x00\xE8\x03\x00\x00shortdata", 18);
    const QString Expected = QStringLiteral("damaged TNEF data at byte %1: the rest was left out").arg(Good.size());
    const IMailMessagePtr Msg = OpenTnef(Damaged);
    EXPECT_EQ(Msg->Subject(), "Status");
    EXPECT_EQ(Msg->Attaches()->GetAttach(0)->FileName(), "notes.txt");
    EXPECT_EQ(ReadNoteOf(Msg), Expected);
    // Cut inside its last attribute, the sample keeps its message values.
    const IMailMessagePtr Cut = OpenTnef(Good.left(Good.size() - 7));
    // The 7 bytes cut off are the 2 of the checksum and the last 5 of the attachment's property
    // block. The message properties lie before that and survive.
    EXPECT_EQ(Cut->Subject(), "Status");
    EXPECT_TRUE(ReadNoteOf(Cut).startsWith("damaged TNEF data at byte ")) << ReadNoteOf(Cut).toStdString();

    // Opened through the request as the program does, under another name.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("message.tnef");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Damaged);
    // Closing writes out buffered data, so the request finds the complete file.
    File.close();
    const auto Request = std::make_shared<TFileMailMsgRequest>(Path, true);
    const IMailMessagePtr Opened = Request->GetMsg();
    ASSERT_TRUE(Opened);
    EXPECT_EQ(Opened->Subject(), "Status");
    EXPECT_EQ(ReadNoteOf(Opened), Expected);
}

// A million attributes: ones without a meaning here are read through, the
// attachments stop at the property limit with a note.
TEST(TnefReader, MillionAttributesAreReadWithinTheLimit)
{
    TTnefBuilder Plain = SampleTnef();
    TTnefBuilder Attachments = SampleTnef();
    // Each round adds 12 bytes to either stream, 11 for the frame and 1 of data. In the second
    // stream each of these attributes starts another attachment, which is what uses up the limit.
    for (int i = 0; i < 1000000; ++i) {
        Plain.AddAttribute(1, 0x00069999, "x");
        Attachments.AddAttribute(2, TnefAttr::AttachRendData, "x");
    }
    const IMailMessagePtr Read = OpenTnef(Plain.Bytes());
    EXPECT_EQ(Read->Subject(), "Status");
    EXPECT_EQ(ReadNoteOf(Read), "");
    const IMailMessagePtr Cut = OpenTnef(Attachments.Bytes());
    EXPECT_EQ(Cut->Subject(), "Status");
    EXPECT_LT(Cut->Attaches()->Count(), MaxTnefProperties);
    EXPECT_TRUE(
        ReadNoteOf(Cut).startsWith(QStringLiteral("more than %1 properties in the TNEF data").arg(MaxTnefProperties)))
        << ReadNoteOf(Cut).toStdString();
}

TEST(TnefReader, NestingBeyondTheLimitIsNoMessage)
{
    TTnefBuilder Message;
    Message.AddMessageProps({{0x001A001E, "IPM.Note"}, {0x0037001E, "Deep"}});
    // Wraps the message two levels deeper than the limit. With a limit of 3, for example, 5
    // embedded levels would be written and 3 counted below.
    for (int Level = 0; Level < MaxMapiTreeDepth + 2; ++Level) {
        TTnefBuilder Outer;
        Outer.AddMessageProps({{0x001A001E, "IPM.Note"}}).AddEmbedded(Message);
        // Moving is fine here because AddEmbedded has already copied the previous bytes into
        // Outer.
        Message = std::move(Outer);
    }
    TTnefFile File;
    File.LoadFromBytes(Message.Bytes());
    // Count the embedded messages that were read.
    const TMapiProperty* Object = File.GetAttachment(0)->Find(0x3701000D, mffExact);
    int Depth = 0;
    // Each step goes from an embedded message to the attachment among its properties, and from
    // there to that attachment's object. The walk ends at an object without sub-properties, which
    // is how a level beyond the limit shows up.
    while (Object && Object->HasSubProps()) {
        ++Depth;
        const auto& Subs = Object->SubProps();
        const auto Next =
            std::find_if(Subs.begin(), Subs.end(), [](const auto& P) { return P->Category() == mpcAttachment; });
        Object = Next == Subs.end() ? nullptr : (*Next)->Find(0x3701000D, mffExact);
    }
    EXPECT_EQ(Depth, MaxMapiTreeDepth);
}

}  // namespace
