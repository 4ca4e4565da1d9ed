#include "pressbench/textformats/msg/outlook_message.h"

#include "platform/lzfu/lzfu.h"
#include "pressbench/dom/ht_startup.h"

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
    InitHtUtilities();
    auto Doc = std::make_unique<TOutlookMessage>();
    Doc->EmbedImages = Embed;
    Doc->ImagePath = QStringLiteral("pic:");
    Doc->LoadfromBytes(Bytes);
    return Doc;
}

QString HtmlOf(const QByteArray& Bytes, bool Embed = true)
{
    QString Html;
    Load(Bytes, Embed)->GetHTML(Html);
    return Html;
}

TMsgFile Basic()
{
    TMsgFile M;
    M.String(0x0037001F, QStringLiteral("Quarterly numbers"))
        .String(0x0042001F, QStringLiteral("Ann Sender"))
        .String(0x0065001F, QStringLiteral("ann@example.com"));
    return M;
}

TEST(MsgDocument, HeaderBlock)
{
    TMsgFile M = Basic();
    M.String(0x3001001F, QStringLiteral("Bob"), TMsgFile::Recipient(0))
        .String(0x3003001F, QStringLiteral("bob@ex"), TMsgFile::Recipient(0))
        .String(0x39FE001F, QStringLiteral("bob@smtp.example"), TMsgFile::Recipient(0));
    const QString Html = HtmlOf(M.Bytes());
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<doc-section margins=\"0.5in 0.5in\"/> <div class=\"msg_head\"><div "
                                               "class=\"msg_from\">Ann Sender &lt;ann@example.com&gt;</div>")))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"msg_to\">Bob &lt;bob@smtp.example&gt; </div>")));
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"msg_subject\">Quarterly numbers</div></div>")));
    QString Css;
    Load(M.Bytes())->GetStyles(Css);
    EXPECT_EQ(Css.size(), 246);
}

TEST(MsgDocument, BodiesRtfWinsAndPlainIsEscaped)
{
    TMsgFile Plain = Basic();
    Plain.String(0x1000001F, QStringLiteral("a < b & c"));
    EXPECT_TRUE(HtmlOf(Plain.Bytes())
                    .contains(QStringLiteral("<div class=\"doc_body part\"><pre>a &lt; b &amp; c</pre></div>")));
    TMsgFile All = Basic();
    All.String(0x1000001F, QStringLiteral("plain"))
        .Binary(0x10130102, "<p>html</p>")
        .Binary(0x10090102, LzfuCompress("{\\rtf1 rich\\par}"));
    const QString Html = HtmlOf(All.Bytes());
    EXPECT_TRUE(Html.contains(QStringLiteral("<span >rich</span>"))) << Html.toStdString();
    EXPECT_FALSE(Html.contains(QStringLiteral("html")));
    // Compressed bodies never carry page geometry of their own.
    EXPECT_FALSE(Html.contains(QStringLiteral("page-break")));
}

TEST(MsgDocument, MelaBodyAndHtmlCharset)
{
    QByteArray Mela(16, '\0');
    qToLittleEndian<quint32>(0x414C454D, Mela.data() + 8);
    TMsgFile M = Basic();
    M.Binary(0x10090102, Mela + "{\\rtf1 stored}");
    EXPECT_TRUE(HtmlOf(M.Bytes()).contains(QStringLiteral("<span >stored</span>")));
    TMsgFile Latin = Basic();
    Latin.Binary(0x10130102, "<p>caf\xe9</p>");
    EXPECT_TRUE(HtmlOf(Latin.Bytes()).contains(QString::fromUtf8("<p>caf\xc3\xa9</p>")));
}

TEST(MsgDocument, BodyPicturesFromAttachments)
{
    TMsgFile M = Basic();
    M.Binary(0x10130102, "<img src=\"cid:pic1\"><img src=\"CID:pic1\">")
        .Binary(0x37010102, "PNGDATA", TMsgFile::Attachment(0))
        .String(0x3712001F, QStringLiteral("pic1"), TMsgFile::Attachment(0));
    const QString Embedded = HtmlOf(M.Bytes());
    EXPECT_TRUE(Embedded.contains(QStringLiteral("<img src=\"data:image/bitmap;base64,UE5HREFUQQ==\">")));
    EXPECT_TRUE(Embedded.contains(QStringLiteral("<img src=\"CID:pic1\">")));
    EXPECT_TRUE(HtmlOf(M.Bytes(), false).contains(QStringLiteral("<img src=\"pic:0\">")));
    auto Doc = Load(M.Bytes());
    QByteArray Bytes;
    Doc->GetImageBytes(QStringLiteral("abc"), Bytes);
    EXPECT_EQ(Bytes, "PNGDATA");
    Doc->GetImageBytes(QStringLiteral("-1"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
}

TEST(MsgDocument, EmbeddedPlaceholders)
{
    TMsgFile M = Basic();
    M.Binary(0x10130102, "<img alt=\"\" src=\"_embedded\"/><img alt=\"\" src=\"_embedded\"/>")
        .Binary(0x37010102, "OBJ", TMsgFile::Attachment(0))
        .Int(0x370B0003, 1, TMsgFile::Attachment(0));
    EXPECT_TRUE(HtmlOf(M.Bytes()).contains(
        QStringLiteral("<img alt=\"\" src=\"data:image/bitmap;base64,T0JK\"/><img alt=\"\"/>")));
}

TEST(MsgDocument, LengthsComeFromThePropertyArrayAndStayInTheStream)
{
    TMsgFile M;
    M.Binary(0x0037001E, QByteArray("Hi there\0junk", 13)).Int(0x0037001E, 1000).Int(0x3FFD0003, 1252);
    EXPECT_TRUE(HtmlOf(M.Bytes()).contains(QStringLiteral("msg_subject\">Hi there</div>")));
}

TEST(MsgDocument, DamagedContainerRaises)
{
    EXPECT_ANY_THROW(HtmlOf("not a compound file at all, just text"));
}

TEST(MsgDocument, AgreesWithMsgconvert)
{
    const QString Tool = QStandardPaths::findExecutable(QStringLiteral("msgconvert"));
    if (Tool.isEmpty())
        GTEST_SKIP() << "msgconvert is not installed";
    // The tool reads the sender from the sender properties, the fallback here.
    TMsgFile M;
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
    F.close();
    QProcess P;
    P.setWorkingDirectory(Dir.path());
    P.start(Tool, {QStringLiteral("--outfile"), Dir.filePath(QStringLiteral("m.eml")), Msg});
    ASSERT_TRUE(P.waitForFinished(60000));
    QFile Eml(Dir.filePath(QStringLiteral("m.eml")));
    ASSERT_TRUE(Eml.open(QIODevice::ReadOnly)) << P.readAllStandardError().toStdString();
    const QString Mail = QString::fromUtf8(Eml.readAll());
    auto Doc = Load(M.Bytes());
    EXPECT_TRUE(Mail.contains(QStringLiteral("Subject: ") + Doc->Subject)) << Mail.toStdString();
    EXPECT_TRUE(Mail.contains(QStringLiteral("From: ") + Doc->SenderName + QStringLiteral(" <") + Doc->SenderAddress))
        << Mail.toStdString();
    EXPECT_TRUE(Mail.contains(QStringLiteral("Body line")));
}

}  // namespace
