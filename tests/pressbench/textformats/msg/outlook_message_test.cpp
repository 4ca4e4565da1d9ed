/*
 * Builds Outlook message containers in memory with TMsgFile, loads them through TOutlookMessage
 * and checks the HTML, style sheet, fields and picture bytes that come out. Tests that need just
 * the HTML go through HtmlOf, which wraps Load; the others keep the document that Load returns.
 * Basic supplies a subject and a sender, and a test adds the properties it is about. Property tags
 * hold the property id in the upper four hex digits and the type in the lower four: 001F is a
 * Unicode string, 001E an 8-bit string, 0102 binary and 0003 a 32-bit integer. The last test
 * compares fields with an external tool and is skipped where that tool is not installed.
 */
#include "pressbench/textformats/msg/outlook_message.h"

#include "platform/lzfu/lzfu.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/format_qualifier.h"

#include "msg_test_builder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TOutlookMessage> Load(const QByteArray& Bytes, bool Embed = true)
{
    // Runs on every call, and some tests load several messages, so the initialisation has to
    // tolerate being repeated.
    InitHtUtilities();
    auto Doc = std::make_unique<TOutlookMessage>();
    // The options are set before the bytes are read, so they are already in force during loading.
    Doc->EmbedImages = Embed;
    // With embedding off, this prefix stands in front of the attachment index in an image source,
    // giving "pic:0" for the first attachment.
    Doc->ImagePath = QStringLiteral("pic:");
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

QString HtmlOf(const QByteArray& Bytes, bool Embed = true)
{
    QString Html;
    // The document is a temporary that is destroyed at the end of this statement; only the string
    // outlives it. Exceptions are not caught here, which DamagedContainerRaises relies on.
    Load(Bytes, Embed)->GetHTML(Html);
    return Html;
}

TMsgFile Basic()
{
    // There is no body, recipient or attachment here, so whatever a test finds of those comes from
    // its own additions.
    TMsgFile M;
    M.String(0x0037001F, QStringLiteral("Quarterly numbers"))
        .String(0x0042001F, QStringLiteral("Ann Sender"))
        .String(0x0065001F, QStringLiteral("ann@example.com"));
    return M;
}

TEST(MsgDocument, HeaderBlock)
{
    TMsgFile M = Basic();
    // The recipient carries both a plain address (3003) and an SMTP address (39FE). The expected
    // header shows the SMTP one, so 39FE has to win when both are present.
    M.String(0x3001001F, QStringLiteral("Bob"), TMsgFile::Recipient(0))
        .String(0x3003001F, QStringLiteral("bob@ex"), TMsgFile::Recipient(0))
        .String(0x39FE001F, QStringLiteral("bob@smtp.example"), TMsgFile::Recipient(0));
    const QString Html = HtmlOf(M.Bytes());
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<doc-section margins=\"0.5in 0.5in\"/> <div class=\"msg_head\"><div "
                                               "class=\"msg_from\">Ann Sender &lt;ann@example.com&gt;</div>")))
        << Html.toStdString();
    // The space before the closing tag is part of the output: it follows the recipient entry.
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"msg_to\">Bob &lt;bob@smtp.example&gt; </div>")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"msg_subject\">Quarterly numbers</div></div>")));
    QString Css;
    Load(M.Bytes())->GetStyles(Css);
    // Pins the exact length of the style sheet, so any edit to its text, even of one character,
    // needs a new number here.
    EXPECT_EQ(Css.size(), 246);
}

TEST(MsgDocument, BodiesRtfWinsAndPlainIsEscaped)
{
    TMsgFile Plain = Basic();
    Plain.String(0x1000001F, QStringLiteral("a < b & c"));
    EXPECT_TRUE(HtmlOf(Plain.Bytes())
                    .contains(QStringLiteral("<div class=\"doc_body part\"><pre>a &lt; b &amp; c</pre></div>")));
    // All three body properties are present at once: plain text (1000), HTML (1013) and compressed
    // RTF (1009). Only the RTF text may reach the output.
    TMsgFile All = Basic();
    All.String(0x1000001F, QStringLiteral("plain"))
        .Binary(0x10130102, "<p>html</p>")
        .Binary(0x10090102, LzfuCompress("{\\rtf1 rich\\par}"));
    const QString Html = HtmlOf(All.Bytes());
    EXPECT_TRUE(Html.contains(QStringLiteral("<span >rich</span>"))) << Html.toStdString();
    // The search covers the whole output, so the markup around the body may not contain this word
    // either.
    EXPECT_FALSE(Html.contains(QStringLiteral("html")));
    // Compressed bodies never carry page geometry of their own.
    EXPECT_FALSE(Html.contains(QStringLiteral("page-break")));
}

TEST(MsgDocument, MelaBodyAndHtmlCharset)
{
    // A compressed RTF body starts with a 16-byte header whose third 32-bit field names the
    // storage kind. Written little-endian at offset 8, the value gives the bytes "MELA", meaning
    // the text is stored uncompressed. The size and checksum fields stay zero, so the text must be
    // found without relying on them.
    QByteArray Mela(16, '\0');
    qToLittleEndian<quint32>(0x414C454D, Mela.data() + 8);
    TMsgFile M = Basic();
    M.Binary(0x10090102, Mela + "{\\rtf1 stored}");
    EXPECT_TRUE(HtmlOf(M.Bytes()).contains(QStringLiteral("<span >stored</span>")));
    TMsgFile Latin = Basic();
    // The byte E9 is a small e with acute in the Western single-byte code page. Neither the HTML
    // nor the message names a charset, so the reader has to fall back to that code page; read as
    // UTF-8 the byte would be invalid.
    Latin.Binary(0x10130102, "<p>caf\xe9</p>");
    EXPECT_TRUE(HtmlOf(Latin.Bytes()).contains(QString::fromUtf8("<p>caf\xc3\xa9</p>")));
}

TEST(MsgDocument, BodyPicturesFromAttachments)
{
    TMsgFile M = Basic();
    // The two references differ only in the case of the scheme. The lower-case one is replaced by
    // the attachment whose content id (3712) matches, and the upper-case one passes through as
    // written.
    M.Binary(0x10130102, "<img src=\"cid:pic1\"><img src=\"CID:pic1\">")
        .Binary(0x37010102, "PNGDATA", TMsgFile::Attachment(0))
        .String(0x3712001F, QStringLiteral("pic1"), TMsgFile::Attachment(0));
    const QString Embedded = HtmlOf(M.Bytes());
    // The seven data bytes become twelve base64 characters, two of them padding. The media type is
    // the same fixed one whatever the bytes are.
    EXPECT_TRUE(Embedded.contains(QStringLiteral("<img src=\"data:image/bitmap;base64,UE5HREFUQQ==\">")));
    EXPECT_TRUE(Embedded.contains(QStringLiteral("<img src=\"CID:pic1\">")));
    EXPECT_TRUE(HtmlOf(M.Bytes(), false).contains(QStringLiteral("<img src=\"pic:0\">")));
    auto Doc = Load(M.Bytes());
    QByteArray Bytes;
    // Text that is not a number counts as index 0 and so returns the first attachment.
    Doc->GetImageBytes(QStringLiteral("abc"), Bytes);
    EXPECT_EQ(Bytes, "PNGDATA");
    // A negative index is out of range. The buffer still holds the previous picture, so the call
    // must clear it and not just return.
    Doc->GetImageBytes(QStringLiteral("-1"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
}

TEST(MsgDocument, EmbeddedPlaceholders)
{
    TMsgFile M = Basic();
    // Two placeholders share a single attachment. The first takes its bytes; the second finds none
    // left and loses its src attribute while the tag itself stays.
    M.Binary(0x10130102, "<img alt=\"\" src=\"_embedded\"/><img alt=\"\" src=\"_embedded\"/>")
        .Binary(0x37010102, "OBJ", TMsgFile::Attachment(0))
        .Int(0x370B0003, 1, TMsgFile::Attachment(0));
    EXPECT_TRUE(HtmlOf(M.Bytes()).contains(
        QStringLiteral("<img alt=\"\" src=\"data:image/bitmap;base64,T0JK\"/><img alt=\"\"/>")));
}

TEST(MsgDocument, LengthsComeFromThePropertyArrayAndStayInTheStream)
{
    TMsgFile M;
    // The stream holds 13 bytes: eight of text, a zero byte and four more. The length is passed
    // explicitly because a plain literal would end at the zero. The integer entry for the same tag
    // claims 1000, far past the stream's end, so reading has to stop at the stream and the text at
    // the zero byte.
    M.Binary(0x0037001E, QByteArray("Hi there\0junk", 13)).Int(0x0037001E, 1000).Int(0x3FFD0003, 1252);
    EXPECT_TRUE(HtmlOf(M.Bytes()).contains(QStringLiteral("msg_subject\">Hi there</div>")));
}

// Stream and storage names compare without regard to case.
TEST(MsgDocument, NamesInAnyCase)
{
    TMsgFile M = Basic();
    M.String(0x1000001F, QStringLiteral("body text"))
        .String(0x3001001F, QStringLiteral("Bob"), TMsgFile::Recipient(0))
        .String(0x3707001F, QStringLiteral("notes.txt"), TMsgFile::Attachment(0));
    // Not const, because Respell changes the names inside these bytes.
    QByteArray File = M.Bytes();
    // Only letter case changes, including that of the hex digits in a tag. Name lengths and the
    // directory order, which compares upper-cased names, therefore stay valid. The attachment
    // storage keeps its spelling, so both styles occur in one file.
    const std::pair<const char*, const char*> Names[] = {
        {"__substg1.0_0037001F", "__SUBSTG1.0_0037001f"},
        {"__substg1.0_1000001F", "__Substg1.0_1000001f"},
        {"__properties_version1.0", "__PROPERTIES_VERSION1.0"},
        {"__recip_version1.0_#00000000", "__RECIP_VERSION1.0_#00000000"},
        {"__substg1.0_3001001F", "__substg1.0_3001001f"},
    };
    // A count of zero would mean the name was not found, and the test would then pass without
    // having tried the other spelling.
    for (const auto& [Name, Spelled] : Names)
        EXPECT_GT(TCfbBuilder::Respell(File, QString::fromLatin1(Name), QString::fromLatin1(Spelled)), 0) << Name;
    auto Doc = Load(File);
    EXPECT_EQ(Doc->Subject, QStringLiteral("Quarterly numbers"));
    EXPECT_EQ(Doc->BodyHTML, QStringLiteral("<pre>body text</pre>"));
    // ASSERT and not EXPECT, since the next line indexes the vector and must not run when it is
    // empty.
    ASSERT_EQ(Doc->Recipients.size(), 1u);
    EXPECT_EQ(Doc->Recipients[0].first, QStringLiteral("Bob"));
    ASSERT_EQ(Doc->Attachments.size(), 1u);
    EXPECT_EQ(Doc->Attachments[0].LongFileName, QStringLiteral("notes.txt"));
}

// A message attached as a message object: its header block and body follow
// the main body under the attachment's head line.
TEST(MsgDocument, AttachedMessageObjectIsShown)
{
    TMsgFile M = Basic();
    const QString Attachment = TMsgFile::Attachment(0);
    // Path of the message storage inside the attachment. Inner properties use it directly, and
    // inner recipients append their own storage name after a slash.
    const QString Inner = TMsgFile::AttachedMessage(Attachment);
    M.String(0x1000001F, QStringLiteral("outer body"))
        .Int(0x37050003, 5, Attachment)
        .String(0x3001001F, QStringLiteral("Fwd: Report"), Attachment)
        .String(0x0037001F, QStringLiteral("Report"), Inner)
        .String(0x0042001F, QStringLiteral("Carol"), Inner)
        .String(0x0065001F, QStringLiteral("carol@example.com"), Inner)
        .String(0x1000001F, QStringLiteral("inner <body>"), Inner)
        .String(0x3001001F, QStringLiteral("Dave"), Inner + u'/' + TMsgFile::Recipient(0))
        .String(0x39FE001F, QStringLiteral("dave@example.com"), Inner + u'/' + TMsgFile::Recipient(0));
    const QString Html = HtmlOf(M.Bytes());
    const QString Expected = QStringLiteral(
        "<pre>outer body</pre></div><div class=\"msg_attachment_head\">Fwd: Report</div><div class=\"msg_head\">"
        "<div class=\"msg_from\">Carol &lt;carol@example.com&gt;</div><div class=\"msg_to\">Dave "
        "&lt;dave@example.com&gt; </div><div class=\"msg_subject\">Report</div></div><div class=\"doc_body "
        "part\"><pre>inner &lt;body&gt;</pre></div>");
    EXPECT_TRUE(Html.endsWith(Expected)) << Html.toStdString();
    // The page setup element belongs to the main message; an attached one must not write a second.
    EXPECT_EQ(Html.count(QStringLiteral("<doc-section")), 1);
    // The main message keeps only its own recipients and subject.
    auto Doc = Load(M.Bytes());
    EXPECT_EQ(Doc->Subject, QStringLiteral("Quarterly numbers"));
    // Dave is stored under the inner message, so he must not leak into the outer list.
    EXPECT_TRUE(Doc->Recipients.empty());
    ASSERT_EQ(Doc->Attachments.size(), 1u);
    // An embedded message is a storage and not a byte stream, so the attachment has no data of its
    // own.
    EXPECT_TRUE(Doc->Attachments[0].Data.isEmpty());
}

// Messages attached inside attached messages are shown a few levels deep.
TEST(MsgDocument, AttachedMessagesStopAtTheNestingLimit)
{
    TMsgFile M = Basic();
    QString Storage;
    // Each round extends the path by one more attachment, so level 1 is the message attached to
    // the main one and level 2 is attached to level 1. The chain ends one level past the limit.
    for (int Level = 1; Level <= TOutlookMessage::MaxEmbeddingDepth + 1; ++Level) {
        Storage = TMsgFile::AttachedMessage((Storage.isEmpty() ? QString() : Storage + u'/') + TMsgFile::Attachment(0));
        M.String(0x0037001F, QStringLiteral("level %1").arg(Level), Storage);
    }
    auto Doc = Load(M.Bytes());
    QString Html;
    Doc->GetHTML(Html);
    // The surrounding characters in the pattern keep "level 1" from matching a longer number such
    // as "level 10".
    for (int Level = 1; Level <= TOutlookMessage::MaxEmbeddingDepth; ++Level)
        EXPECT_TRUE(Html.contains(QStringLiteral(">level %1</div>").arg(Level))) << Level;
    EXPECT_FALSE(Html.contains(QStringLiteral("level %1").arg(TOutlookMessage::MaxEmbeddingDepth + 1)));
    // The cut is also reported on the document, so a caller can tell that something was left out.
    EXPECT_TRUE(Doc->Truncated);
}

// An Internet mail text attached as it was received: named by its MIME tag,
// or by format detection when it begins with a sender line.
TEST(MsgDocument, AttachedMailTextIsShown)
{
    // The case without a MIME tag depends on this registration, as only format detection can
    // recognise it.
    THtDocumentConverter::RegisterFormatQualifier(std::make_shared<THtFormatQualifier>());
    const QByteArray Mail = "Received: from relay.example.com\r\nFrom: Eve <eve@example.com>\r\n"
                            "To: Frank <frank@example.com>\r\nSubject: Minutes\r\n\r\nSee you & bye.\r\n";
    struct TCase
    {
        QByteArray Data;
        const char* MimeTag;
    };
    // The first two cases differ only in the case of the tag. The third has no tag and opens with
    // the sender line.
    const TCase Cases[] = {
        {Mail, "message/rfc822"},
        {Mail, "Message/RFC822"},
        {"From: Eve <eve@example.com>\r\nSubject: Minutes\r\n\r\n" + QByteArray(600, 'x'), ""},
    };
    for (const TCase& C : Cases) {
        TMsgFile M = Basic();
        M.Binary(0x37010102, C.Data, TMsgFile::Attachment(0))
            .String(0x3707001F, QStringLiteral("minutes.eml"), TMsgFile::Attachment(0));
        // The third case gets no MIME property at all, which is not the same as an empty one.
        if (*C.MimeTag)
            M.String(0x370E001F, QString::fromLatin1(C.MimeTag), TMsgFile::Attachment(0));
        const QString Html = HtmlOf(M.Bytes());
        EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"msg_attachment_head\">minutes.eml</div><div "
                                                 "class=\"msg_head\"><div class=\"msg_from\">Eve "
                                                 "&lt;eve@example.com&gt;</div>")))
            << Html.toStdString();
        EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"msg_subject\">Minutes</div>"))) << C.MimeTag;
    }
    // Here the attachment has no file name; the mail must still be shown, with its recipient and
    // its escaped body.
    TMsgFile M = Basic();
    M.Binary(0x37010102, Mail, TMsgFile::Attachment(0))
        .String(0x370E001F, QStringLiteral("message/rfc822"), TMsgFile::Attachment(0));
    const QString Html = HtmlOf(M.Bytes());
    EXPECT_TRUE(Html.contains(QStringLiteral("Frank &lt;frank@example.com&gt; </div>"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<pre>See you &amp; bye."))) << Html.toStdString();
    // An attachment of no known kind stays out.
    TMsgFile Other = Basic();
    // The same text as before, but it opens with a Received line and is tagged as plain text, so
    // neither way of recognising a mail applies.
    Other.Binary(0x37010102, Mail, TMsgFile::Attachment(0))
        .String(0x370E001F, QStringLiteral("text/plain"), TMsgFile::Attachment(0));
    EXPECT_FALSE(HtmlOf(Other.Bytes()).contains(QStringLiteral("msg_attachment_head\">")));
}

TEST(MsgDocument, DamagedContainerRaises)
{
    // Any exception type is accepted, and it may come from loading or from writing the HTML.
    EXPECT_ANY_THROW(HtmlOf("not a compound file at all, just text"));
}

TEST(MsgDocument, AgreesWithMsgconvert)
{
    const QString Tool = QStandardPaths::findExecutable(QStringLiteral("msgconvert"));
    if (Tool.isEmpty())
        GTEST_SKIP() << "msgconvert is not installed";
    // The tool reads the sender from the sender properties, the fallback here.
    TMsgFile M;
    // The name property 0042 used elsewhere is absent, so SenderName has to come from 0C1A.
    M.String(0x0037001F, QStringLiteral("Quarterly numbers"))
        .String(0x0C1A001F, QStringLiteral("Ann Sender"))
        .String(0x0C1F001F, QStringLiteral("ann@example.com"))
        .String(0x0065001F, QStringLiteral("ann@example.com"))
        .String(0x1000001F, QStringLiteral("Body line"));
    QTemporaryDir Dir;
    const QString Msg = Dir.filePath(QStringLiteral("m.msg"));
    QFile F(Msg);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(M.Bytes());
    // Closing flushes the buffered bytes to disk; without it the tool could read an incomplete
    // file.
    F.close();
    QProcess P;
    P.setWorkingDirectory(Dir.path());
    P.start(Tool, {QStringLiteral("--outfile"), Dir.filePath(QStringLiteral("m.eml")), Msg});
    ASSERT_TRUE(P.waitForFinished(60000));
    QFile Eml(Dir.filePath(QStringLiteral("m.eml")));
    // A failed conversion shows up as a missing output file, and the tool's error output is then
    // printed.
    ASSERT_TRUE(Eml.open(QIODevice::ReadOnly)) << P.readAllStandardError().toStdString();
    const QString Mail = QString::fromUtf8(Eml.readAll());
    auto Doc = Load(M.Bytes());
    // The expected text is built from the loaded fields and not from literals, so both readers
    // must agree on them.
    EXPECT_TRUE(Mail.contains(QStringLiteral("Subject: ") + Doc->Subject)) << Mail.toStdString();
    EXPECT_TRUE(Mail.contains(QStringLiteral("From: ") + Doc->SenderName + QStringLiteral(" <") + Doc->SenderAddress))
        << Mail.toStdString();
    EXPECT_TRUE(Mail.contains(QStringLiteral("Body line")));
}

}  // namespace
