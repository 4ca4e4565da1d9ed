#include "snippetry/mail/eml_mail_message.h"
#include "snippetry/mail/mail_date.h"
#include "snippetry/mail/mail_string_list.h"

#include "platform/mime/mime_message.h"
#include "platform/strings/string_list.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace {

// Holds a message read through the line-list constructor.
class TStreamMessageOwner : public IInterface
{
public:
    TStreamMessageOwner(QIODevice& Stream, bool bAttachNeeded)
        : FMsg(std::make_unique<TCleverMailMessage>(*this, Stream, bAttachNeeded))
    {}
    std::unique_ptr<TCleverMailMessage> FMsg;
};

IMailMessagePtr OpenStream(const QByteArray& Source, bool bAttachNeeded = true)
{
    QBuffer Buffer;
    Buffer.setData(Source);
    Buffer.open(QIODevice::ReadOnly);
    auto Owner = std::make_shared<TStreamMessageOwner>(Buffer, bAttachNeeded);
    return queryInterface<IMailMessage>(Owner->FMsg->Counted());
}

IMailMessagePtr OpenText(const QByteArray& Source)
{
    QBuffer Buffer;
    Buffer.setData(Source);
    Buffer.open(QIODevice::ReadOnly);
    return CreateEMLMessageFromStream(Buffer);
}

// Base64 lines of Size bytes of a repeating pattern, and the bytes.
QByteArray PatternBytes(qsizetype Size)
{
    QByteArray Data(Size, Qt::Uninitialized);
    for (qsizetype i = 0; i < Size; ++i)
        Data[i] = char((i * 7 + i / 251) & 0xFF);
    return Data;
}

QByteArray Base64Lines(const QByteArray& Data)
{
    const QByteArray Text = Data.toBase64();
    QByteArray Result;
    Result.reserve(Text.size() + Text.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < Text.size(); i += 76)
        Result += Text.mid(i, 76) + "\r\n";
    return Result;
}

QByteArray Multipart(const QByteArray& Header, const QList<QByteArray>& Parts)
{
    QByteArray Result = Header + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"SEP\"\r\n\r\n";
    for (const QByteArray& Part : Parts)
        Result += "--SEP\r\n" + Part + "\r\n";
    return Result + "--SEP--\r\n";
}

QByteArray Attachment(const QByteArray& Type, const QByteArray& Disposition, const QByteArray& Data)
{
    return "Content-Type: " + Type + "\r\nContent-Disposition: " + Disposition
           + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(Data);
}

QByteArray ReadAll(QIODevice* Device)
{
    return Device ? Device->readAll() : QByteArray("<null>");
}

// Announces more bytes than it delivers.
class TShortStream : public QIODevice
{
public:
    TShortStream(qint64 Announced, qint64 Delivered) : FAnnounced(Announced), FDelivered(Delivered)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return FAnnounced; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override
    {
        const qint64 N = qMin(MaxSize, FDelivered - FServed);
        std::fill(Data, Data + N, 'a');
        FServed += N;
        return N;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 FAnnounced, FDelivered, FServed = 0;
};

}  // namespace

TEST(EmlReader, PlainTextWithXHtmlIsTheHtmlBodyWithCharacterReferences)
{
    const auto Msg = OpenStream(QByteArray("Subject: x\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                           "Content-Transfer-Encoding: 8bit\r\n\r\n<x-html>caf\xC3\xA9</x-html>\r\n"));
    EXPECT_EQ(Msg->Body(mbtHTML), "<x-html>caf&#233;</x-html>\r\n");
    const auto Lines = queryInterface<IMailMessage4>(Msg)->BodyStrings(mbtHTML);
    ASSERT_TRUE(Lines);
    EXPECT_EQ(Lines->Get(0), "<x-html>caf&#233;</x-html>");
    EXPECT_EQ(HTMLEncodeNonASCII(QString::fromUtf8("\xF0\x9F\x98\x80")), "&#55357;&#56832;");
}

TEST(EmlReader, HtmlAttachmentIsTheHtmlBodyOnlyWithoutTextPart)
{
    const QByteArray Html = Attachment("text/html", "attachment; filename=page.html", "<p>hi</p>");
    const auto Only = OpenStream(Multipart("Subject: a\r\n", {Html}));
    EXPECT_EQ(Only->Body(mbtHTML), "<p>hi</p>\r\n");
    const QByteArray Text = "Content-Type: text/plain\r\n\r\nplain words";
    const auto WithText = OpenStream(Multipart("Subject: b\r\n", {Text, Html}));
    EXPECT_EQ(WithText->Body(mbtHTML), "");
    EXPECT_EQ(queryInterface<IMailMessage4>(WithText)->BodyStrings(mbtHTML), nullptr);
    EXPECT_EQ(WithText->Body(mbtText), "plain words\r\n");
    EXPECT_EQ(WithText->Attaches()->Count(), 1);
}

TEST(EmlReader, SenderRepairedFromReturnPath)
{
    struct TCase
    {
        QByteArray Header;
        QString Name, EMail, Caption;
    };
    const TCase Cases[] = {
        {"From: John Smith\r\nReturn-Path: <js@example.com>\r\n", "John Smith", "<js@example.com>",
         "\"John Smith\" <<js@example.com>>"},
        {"Return-Path: <js@example.com>\r\n", "", "<js@example.com>", "<js@example.com>"},
        {"From: Ann <ann@example.com>\r\nReturn-Path: <js@example.com>\r\n", "Ann", "ann@example.com",
         "Ann <ann@example.com>"},
        {"From: ann@example.com\r\nReturn-Path: <js@example.com>\r\n", "", "ann@example.com", "ann@example.com"},
    };
    for (const TCase& Case : Cases) {
        const auto Sender = OpenStream(Case.Header + "Subject: s\r\n\r\nbody\r\n")->Sender();
        EXPECT_EQ(Sender->Name(), Case.Name) << Case.Header.constData();
        EXPECT_EQ(Sender->EMail(), Case.EMail) << Case.Header.constData();
        EXPECT_EQ(Sender->Caption(), Case.Caption) << Case.Header.constData();
        EXPECT_EQ(Sender->EMailType(), matSMTP);
    }
}

TEST(EmlReader, SenderIPFromTheLowestReceivedHopElseOriginatingIP)
{
    const QByteArray Hops = "Received: from c.example (c [10.0.0.3]) by d.example; Mon, 3 Jun 2019 10:00:00 +0000\r\n"
                            "Received: from b.example (b [10.0.0.2])\r\n by c.example\r\n"
                            "Received: from a.example (a [192.168.1.7]) by b.example\r\n";
    const QByteArray Origin = "X-Originating-IP: [81.2.3.4]\r\n";
    EXPECT_EQ(OpenStream(Hops + Origin + "\r\nx\r\n")->SenderIP(), "192.168.1.7");
    EXPECT_EQ(OpenStream("Received: from a.example by b.example\r\n" + Origin + "\r\nx\r\n")->SenderIP(), "81.2.3.4");
    EXPECT_EQ(OpenStream(QByteArray("Subject: none\r\n\r\nx\r\n"))->SenderIP(), "");
    EXPECT_EQ(ExtractIPAddress("from x ([1:2:3:4:5:6:7:8])"), "1:2:3:4:5:6:7:8");
    EXPECT_EQ(GetUnfoldedHeader({"Received: from b", " by c", "\tby d"}, 0), "from bby c");
}

TEST(EmlReader, LargeAttachmentInATempFileSmallOneInMemory)
{
    const QByteArray Big = PatternBytes(20 * 1024 * 1024);
    const QByteArray Small = PatternBytes(1024 * 1024);
    const auto Msg = OpenStream(Multipart(
        "Subject: big\r\n", {
                                Attachment("application/octet-stream", "attachment; filename=big.bin", Big),
                                Attachment("application/octet-stream", "attachment; filename=small.bin", Small),
                            }));
    const auto List = Msg->Attaches();
    ASSERT_EQ(List->Count(), 2);
    QIODevice* BigContent = List->GetAttach(0)->Content();
    QIODevice* SmallContent = List->GetAttach(1)->Content();
    EXPECT_NE(dynamic_cast<QFile*>(BigContent), nullptr);
    EXPECT_EQ(dynamic_cast<QBuffer*>(BigContent), nullptr);
    EXPECT_NE(dynamic_cast<QBuffer*>(SmallContent), nullptr);
    EXPECT_TRUE(ReadAll(BigContent) == Big);
    EXPECT_TRUE(ReadAll(SmallContent) == Small);
}

TEST(EmlReader, UnwantedAttachmentsAreListedWithoutContent)
{
    const QByteArray Source =
        Multipart("Subject: filter\r\n", {"Content-Type: text/plain\r\n\r\nhello",
                                          Attachment("application/pdf", "attachment; filename=report.pdf", "%PDF-1.4"),
                                          Attachment("image/png", "inline; filename=logo.png", "PNGDATA"),
                                          "Content-Type: message/disposition-notification\r\n\r\nReporting-UA: x"});
    const auto Filtered = OpenStream(Source, false)->Attaches();
    ASSERT_EQ(Filtered->Count(), 2);
    EXPECT_EQ(Filtered->GetAttach(0)->FileName(), "report.pdf");
    EXPECT_EQ(Filtered->GetAttach(0)->Content(), nullptr);
    EXPECT_EQ(Filtered->GetAttach(1)->FileName(), "logo.png");
    EXPECT_EQ(ReadAll(Filtered->GetAttach(1)->Content()), "PNGDATA");
    const auto All = OpenStream(Source, true)->Attaches();
    ASSERT_EQ(All->Count(), 2);
    EXPECT_EQ(ReadAll(All->GetAttach(0)->Content()), "%PDF-1.4");
    EXPECT_THROW(All->GetAttach(2), EListError);
}

TEST(EmlReader, EmlxPropertyListIsStripped)
{
    TMailStringList Lines;
    Lines.SetText("120\nSubject: s\n\nbody\n<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<PLIST version=\"1.0\">\n"
                  "<dict/>\n</plist>\n\n");
    StripEmlxPlist(Lines);
    EXPECT_EQ(Lines.ToStringList(), QStringList({"120", "Subject: s", "", "body"}));
    TMailStringList Short;
    Short.SetText("x\n<plist a>\n</plist>");
    StripEmlxPlist(Short);
    EXPECT_EQ(Short.GetCount(), 3);
    const auto Msg =
        OpenStream("42\r\nSubject: s\r\n\r\nbody\r\n<?xml?>\r\n<!DOCTYPE plist>\r\n<plist v>\r\n</plist>\r\n");
    EXPECT_EQ(Msg->Subject(), "s");
    EXPECT_EQ(Msg->Headers(), "Subject: s\r\n");
    EXPECT_EQ(Msg->Body(mbtText), "body\r\n");
}

TEST(EmlReader, X500RecipientBecomesItsFirstCommonName)
{
    const auto Msg =
        OpenStream(QByteArray("To: Bob <bob@example.com>, /O=ORG/OU=SITE/CN=RECIPIENTS/CN=JSMITH\r\n"
                              "Cc: /o=ORG/cn=Mary\r\nBcc: team: x@example.com, Y <y@example.com>;\r\n\r\nx\r\n"));
    const auto To = Msg->Recipients(mrtTo);
    ASSERT_EQ(To->Count(), 2);
    EXPECT_EQ(To->GetRecipient(0)->Caption(), "Bob <bob@example.com>");
    EXPECT_EQ(To->GetRecipient(1)->Caption(), "RECIPIENTS");
    EXPECT_EQ(Msg->Recipients(mrtTo)->Count(), 2);
    EXPECT_EQ(Msg->Recipients(mrtCC)->GetRecipient(0)->EMail(), "Mary");
    EXPECT_EQ(queryInterface<IMailRecipientList2>(To)->Caption(0), "Bob <bob@example.com>,RECIPIENTS");
    EXPECT_EQ(queryInterface<IMailRecipientList2>(Msg->Recipients(mrtBCC))->Caption(0),
              "x@example.com,Y <y@example.com>");
    EXPECT_EQ(Msg->Recipients(mrtOriginator), nullptr);
    EXPECT_EQ(Msg->Recipients(mrtUnknown), nullptr);
}

TEST(EmlReader, NameWithoutExtensionGetsTheDefaultOfItsType)
{
    const auto List = OpenStream(Multipart("Subject: n\r\n",
                                           {Attachment("text/plain", "attachment; filename=\"note  \"", "n"),
                                            Attachment("application/x-unknown-kind", "attachment; filename=raw", "r")}))
                          ->Attaches();
    ASSERT_EQ(List->Count(), 2);
    EXPECT_EQ(List->GetAttach(0)->FileName(), "note.txt");
    EXPECT_EQ(List->GetAttach(1)->FileName(), "raw");
}

TEST(EmlReader, HeadersSubjectDateAndPartValues)
{
    const auto Msg = OpenText("Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\nDate: Mon, 3 Jun 2019 10:00:00 +0000\r\n"
                              "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"SEP\"\r\n\r\n"
                              "--SEP\r\nContent-Type: text/plain\r\n\r\nbody\r\n"
                              "--SEP\r\nContent-Type: image/gif; name=a.gif\r\nContent-ID: <img1@x>\r\n"
                              "Content-Location: http://example.com/a.gif \r\n\r\nGIF\r\n--SEP--\r\n");
    ASSERT_TRUE(Msg);
    EXPECT_EQ(Msg->Subject(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                "e"));
    EXPECT_TRUE(Msg->Headers().startsWith("Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\nDate: "));
    EXPECT_TRUE(Msg->Headers().endsWith("boundary=\"SEP\"\r\n"));
    TDateTime Expected = 0, Offset = 0;
    ParseEMLDate("Mon, 3 Jun 2019 10:00:00 +0000", Expected, Offset);
    EXPECT_DOUBLE_EQ(Msg->Date(mdClientSubmit), Expected);
    EXPECT_EQ(Msg->Date(mdDelivery), 0);
    const auto Image = Msg->Attaches()->GetAttach(0);
    EXPECT_EQ(Image->ContentID(), "img1@x");
    EXPECT_EQ(Image->ContentType(), "image/gif");
    EXPECT_EQ(Image->ContentLocation(), "http://example.com/a.gif");
    EXPECT_EQ(Image->ContentDisposition(), "");
    EXPECT_EQ(Msg->Body(mbtRTF), "");
    EXPECT_TRUE(queryInterface<IMailMessage4>(Msg));
}

TEST(EmlReader, RejectedDateFallsBackToReceivedThenNoDate)
{
    const QStringList Received = {"Received: from a by b; Tue, 4 Jun 2019 08:30:00 +0000"};
    TDateTime Expected = 0, Offset = 0;
    ParseEMLDate("Tue, 4 Jun 2019 08:30:00 +0000", Expected, Offset);
    EXPECT_DOUBLE_EQ(GetMessageDate(Received), Expected);
    EXPECT_DOUBLE_EQ(GetMessageDate(QStringList{"Date: 2019-06-03T10:00:00Z"} + Received), Expected);
    EXPECT_EQ(GetMessageDate({"Date: 2019-06-03T10:00:00Z", "Subject: x"}), 0);
}

// Without a date the message says so, and does not take the time it was read.
TEST(EmlReader, MessageWithoutDateHasNone)
{
    const auto Msg = OpenStream("From: a@example.com\r\nSubject: undated\r\n\r\nbody\r\n");
    EXPECT_EQ(Msg->Subject(), "undated");
    for (const TMailDateType Type : {mdClientSubmit, mdDelivery, mdCreation})
        EXPECT_EQ(Msg->Date(Type), 0);
}

TEST(EmlReader, StreamThatStopsEarly)
{
    TShortStream Stream(10000, 8192);
    try {
        TStreamMessageOwner Owner(Stream, true);
        FAIL() << "no error";
    } catch (const EFileReadError& E) {
        EXPECT_EQ(E.Message(), "Can not read stream");
    }
}

TEST(EmlReader, RegistrationInstallsTheEmlReader)
{
    OpenMailMessageFromStream = nullptr;
    RegisterEmlMailReader();
    EXPECT_EQ(OpenMailMessageFromStream, &CreateEMLMessageFromStream);
}

TEST(EmlReader, EmbeddedMessagesOpenUpToTheDepthLimit)
{
    RegisterEmlMailReader();
    QByteArray Source = "Subject: level 20\r\n\r\ninnermost\r\n";
    for (int Level = 19; Level >= 0; --Level)
        Source = QByteArray("Subject: level ") + QByteArray::number(Level)
                 + "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"L" + QByteArray::number(Level)
                 + "\"\r\n\r\n--L" + QByteArray::number(Level) + "\r\nContent-Type: message/rfc822\r\n\r\n" + Source
                 + "\r\n--L" + QByteArray::number(Level) + "--\r\n";
    IMailMessagePtr Msg = OpenStream(Source);
    int Opened = 0;
    while (Msg && Msg->Attaches()->Count() > 0) {
        const IMailAttachPtr Attach = Msg->Attaches()->GetAttach(0);
        EXPECT_EQ(Attach->ContentType(), "message/rfc822");
        Msg = Attach->AsMailMessage();
        if (Msg) {
            EXPECT_EQ(Msg->Subject(), QStringLiteral("level %1").arg(++Opened));
            EXPECT_EQ(Attach->AsMailMessage(), Msg);
        }
    }
    EXPECT_EQ(Opened, MaxMailNestingDepth);
}

TEST(EmlReader, MalformedMimeGivesWhatIsRecovered)
{
    const auto Msg = OpenStream(QByteArray("Subject: broken\r\nContent-Type: multipart/mixed; boundary=\"X\"\r\n\r\n"
                                           "--X\r\nContent-Type: text/plain\r\n\r\nstill here\r\n--X\r\nContent-Type"));
    EXPECT_EQ(Msg->Subject(), "broken");
    EXPECT_TRUE(Msg->Body(mbtText).startsWith("still here"));
    EXPECT_EQ(OpenStream({})->Subject(), "");
    EXPECT_EQ(OpenStream({})->Sender()->Caption(), "");
}

// White space between adjacent encoded words goes, around plain words and
// across folds it stays; each base64 word is read by itself.
TEST(EmlReader, EncodedWordsOfAFoldedSubject)
{
    const struct
    {
        QByteArray Header;
        QString Subject;
    } Cases[] = {
        {"=?UTF-8?B?TXlTdXJ2ZXk=?=\r\n =?UTF-8?B?LmNvbTog?=\r\n =?UTF-8?B?WW91IGhhdmUg?=\r\n "
         "=?UTF-8?B?YSBzdXJ2ZXkg?=\r\n"
         " =?UTF-8?B?d2FpdGluZw==?=\r\n =?UTF-8?B?ISA=?=\r\n =?UTF-8?Q?91123105?=\r\n =?UTF-8?B?"
         "?=\r\n ",
         "MySurvey.com: You have a survey waiting! 91123105"},
        {"=?utf-8?q?a?= b =?utf-8?q?c?=\r\n\t=?utf-8?q?d?=", "a b cd"},
        {"plain\r\n folded  words", "plain folded  words"},
        {"=?iso-8859-1?q?Gr=FC=DFe?= aus =?utf-8?b?S8O2bG4=?=", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                                                  "e aus K\xC3\xB6ln")},
        // One character split over two words of its charset.
        {"=?utf-8?b?w6k=?= =?utf-8?q?=C3?= =?utf-8?q?=A9t=C3=A9?=", QString::fromUtf8("\xC3\xA9\xC3\xA9t\xC3\xA9")},
        {"=?utf-8?q?not a word?= =?bad", "=?utf-8?q?not a word?= =?bad"},
    };
    for (const auto& Case : Cases) {
        const auto Msg = OpenStream("Subject: " + Case.Header + "\r\nFrom: a@example.com\r\n\r\nbody\r\n");
        EXPECT_EQ(Msg->Subject(), Case.Subject) << Case.Header.toStdString();
    }
}

// A group without members names no recipient; a group's members are
// recipients; an encoded name keeps its comma.
TEST(EmlReader, GroupsAndEncodedNamesInAddressLists)
{
    const auto Msg =
        OpenStream("From: =?UTF-8?B?TXlTdXJ2ZXk=?=\r\n =?UTF-8?B?LmNvbSAmIEM=?=\r\n =?UTF-8?B?YXJvbA==?=\r\n"
                   " <carol@example.com>\r\nTo: undisclosed recipients: ;\r\n"
                   "Cc: Team: ann@example.com, \"Bo B\" <bo@example.com>;, =?utf-8?q?Doe=2C_Jo?= "
                   "<jo@example.com>\r\nSubject: s\r\n\r\nbody\r\n");
    EXPECT_EQ(Msg->Sender()->Name(), "MySurvey.com & Carol");
    EXPECT_EQ(Msg->Sender()->EMail(), "carol@example.com");
    EXPECT_EQ(Msg->Recipients(mrtTo)->Count(), 0);
    const IMailRecipientListPtr Cc = Msg->Recipients(mrtCC);
    ASSERT_EQ(Cc->Count(), 3);
    EXPECT_EQ(Cc->GetRecipient(0)->EMail(), "ann@example.com");
    EXPECT_EQ(Cc->GetRecipient(1)->Name(), "Bo B");
    EXPECT_EQ(Cc->GetRecipient(2)->Name(), "Doe, Jo");
    EXPECT_EQ(Cc->GetRecipient(2)->EMail(), "jo@example.com");
}

// Hostile sizes are read within bounds: a 10 MB header of word starts, and
// multiparts nested 10,000 deep (the parts below the depth limit are left).
TEST(EmlReader, HugeHeaderAndDeepNestingAreReadWithinBounds)
{
    // Word starts that never end, then a 10 MB run of words.
    QByteArray Starts;
    QByteArray Words;
    while (Starts.size() < 10 * 1024 * 1024) {
        Starts += "=?a?q?c";
        Words += "=?utf-8?q?x?= ";
    }
    const auto Long = OpenStream("Subject: " + Starts + "\r\nFrom: a@example.com\r\n\r\nbody\r\n");
    // The fields are read up to their limit; the header lines stay whole.
    EXPECT_TRUE(Long->Subject().startsWith("=?a?q?c=?a?q?c"));
    EXPECT_LE(Long->Subject().size(), MaxMimeHeaderField);
    EXPECT_TRUE(Long->Body(mbtText).startsWith("body"));
    EXPECT_GT(Long->Headers().size(), Starts.size());
    const auto Run = OpenStream("Subject: " + Words + "\r\nFrom: a@example.com\r\n\r\nbody\r\n");
    EXPECT_GT(Run->Subject().size(), MaxMimeHeaderField / 20);
    EXPECT_TRUE(Run->Subject().startsWith(QString(MaxMimeHeaderField / 20, u'x')));
    EXPECT_EQ(Run->Sender()->EMail(), "a@example.com");

    QByteArray Deep = "Subject: deep\r\nContent-Type: multipart/mixed; boundary=\"b0\"\r\n\r\n";
    QByteArray Tail;
    for (int Level = 1; Level < 10000; ++Level) {
        Deep += "--b" + QByteArray::number(Level - 1) + "\r\nContent-Type: multipart/mixed; boundary=\"b"
                + QByteArray::number(Level) + "\"\r\n\r\n";
        Tail.prepend("--b" + QByteArray::number(Level - 1) + "--\r\n");
    }
    const auto Nested =
        OpenStream(Deep + "--b9999\r\nContent-Type: text/plain\r\n\r\ninnermost\r\n--b9999--\r\n" + Tail);
    EXPECT_EQ(Nested->Subject(), "deep");
    EXPECT_EQ(Nested->Body(mbtText), "");
}
