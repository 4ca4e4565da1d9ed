/*
 * Renders messages through the HTML task and compares the exact page: header rows, body,
 * attachment links and embedded pictures, then what the task adds to a context and writes to disk.
 * A test sets the fixture's options and calls Render, which makes a new task and leaves it in
 * Task. The tests of ConvertMail, Commit and GetCurrentFile go on with that task, so they must
 * render first.
 */
#include "fake_message.h"
#include "mail_html_fixture.h"

#include "common/test_png.h"
#include "snippetry/tasks/mail_html_task.h"
#include "snippetry/tasks/mail_msg_html.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compared as UTF-8 so that a failure shows the texts.
#define EXPECT_EQ_TEXT(A, B) EXPECT_EQ((A).toStdString(), (B).toStdString())

const QString HeadEnd = QStringLiteral("</head>\r\n");

// The page below its head, as text.
QString Page(const QByteArray& HTML)
{
    const QString Text = QString::fromUtf8(HTML);
    const qsizetype End = Text.indexOf(HeadEnd);
    // Text without a head comes back whole, so a failed comparison still shows what was rendered.
    return End < 0 ? Text : Text.mid(End + HeadEnd.size());
}

// The last item gets its CRLF too, since the page ends with one.
QString Lines(std::initializer_list<const char*> Items)
{
    QString Text;
    for (const char* Item : Items)
        Text += QString::fromUtf8(Item) + "\r\n";
    return Text;
}

TFakeMessagePtr PlainMessage()
{
    auto Msg = std::make_shared<TFakeMessage>();
    Msg->SenderRecipient = std::make_shared<TFakeRecipient>("Ann <ann@example.com>", "ann@example.com");
    // The ampersand here and the line end in the body are there to show escaping and line breaks
    // in the expected pages.
    Msg->SubjectText = "Hi & bye";
    Msg->Bodies[mbtText] = "Hello\r\nWorld";
    return Msg;
}

TEST_F(MailHtmlRenderer, HeadCarriesTheStyleSheet)
{
    SetFields(mitBody);
    const QString Text = QString::fromUtf8(Render(PlainMessage()));
    EXPECT_TRUE(Text.startsWith("<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\" />\r\n"
                                "<style type=\"text/css\">\r\n/* Modern */"));
    EXPECT_TRUE(Text.contains("}\r\n\r\n</style>\r\n</head>\r\n"));
}

TEST_F(MailHtmlRenderer, OnlyTheBody)
{
    SetFields(mitBody);
    // A line end becomes a break followed by CRLF; the last line gets no break.
    EXPECT_EQ_TEXT(Page(Render(PlainMessage())), Lines({"<div id=msg_body>", "Hello<br>\r\nWorld", "</div>"}));
}

TEST_F(MailHtmlRenderer, OnlyHeaders)
{
    SetFields(TMailFields(mitSender) | mitSubject | mitSenderIP);
    auto Msg = PlainMessage();
    Msg->IP = "10.0.0.1";
    // The row class alternates from odd to even. The link target is the whole sender text
    // percent-encoded with its @ kept, while the visible text has @ and the dot as numeric
    // entities. The address of the sender's host is added to the sender's row and gets none of its
    // own. Without a body there is no <hr> either.
    EXPECT_EQ_TEXT(
        Page(Render(Msg)),
        Lines({"<table id=header_table>",
               "<tr class=\"header_row_odd\" id=\"from_row\"><td id=from_caption nowrap width=15%>From: </td>"
               "<td id=from_text><a href=\"mailto:Ann%20%3Cann@example.com%3E\">Ann &lt;ann&#64;example&#46;com&gt;"
               "</a> [10.0.0.1]</td></tr>",
               "<tr class=\"header_row_even\" id=\"subject_row\"><td id=subject_caption nowrap width=15%>"
               "Subject: </td><td>Hi &amp; bye</td></tr>",
               "</table>"}));
}

TEST_F(MailHtmlRenderer, RecipientGroups)
{
    SetFields(TMailFields(mitRecipient) | mitCC | mitBCC | mitBody);
    auto Msg = PlainMessage();
    // Nobody is added to this list or to the BCC one. An empty To still gets a row with a blank
    // cell, while an empty BCC gets no row.
    Msg->List(mrtTo);
    Msg->AddRecipient(mrtCC, "Doe\\, John", "john@example.com");
    Msg->AddRecipient(mrtCC, "Roe\\, Jane", "jane@example.com");
    Msg->List(mrtBCC);
    // A group counts as one row in the odd and even alternation, so both CC rows have the same
    // class, and just the first shows the caption. No line end separates the rows of a group.
    EXPECT_EQ_TEXT(Page(Render(Msg)),
                   Lines({"<table id=header_table>",
                          "<tr class=\"header_row_odd\" id=\"to_row\"><td id=to_caption nowrap width=15%>To: </td>"
                          "<td id=empty_cell>&nbsp;</td></tr>",
                          "<tr class=\"header_row_even\" id=\"cc_row\"><td id=cc_caption nowrap width=15%>CC: </td>"
                          "<td id=to_text nowrap><a href=\"mailto:john@example.com\">Doe&#44; John</a></td></tr>"
                          "<tr class=\"header_row_even\" id=\"cc_row\"><td id=cc_caption /><td id=cc_text nowrap>"
                          "<a href=\"mailto:jane@example.com\">Roe&#92;&#44; Jane</a></td></tr>",
                          "</table>", "<hr>", "<div id=msg_body>", "Hello<br>\r\nWorld", "</div>"}));
}

TEST_F(MailHtmlRenderer, AttachmentsInTwoListsShareIndexAndClass)
{
    SetFields(mitSubject);
    SetAttach(TAttachOptions(aotInfo) | aotConvertMsg | aotSave);
    auto Msg = PlainMessage();
    Msg->AddAttach("a.txt", "a");
    Msg->AddAttach("b.pdf", "b");
    Msg->AddAttach("inner.eml")->Message = PlainMessage();
    // The three attachments count as one header row: they follow the odd subject row, all have the
    // even class, and the caption stands in the first alone. A name has its dot as an entity in
    // the visible text but is left plain in the link.
    EXPECT_EQ_TEXT(Page(Render(Msg, true)),
                   Lines({"<table id=header_table>",
                          "<tr class=\"header_row_odd\" id=\"subject_row\"><td id=subject_caption nowrap width=15%>"
                          "Subject: </td><td>Hi &amp; bye</td></tr>",
                          "<tr class=\"header_row_even\" id=\"attach_row\" ><td id=attach_caption>Attachments: </td>"
                          "<td><a href=\"a.txt\">a&#46;txt</a></td></tr>",
                          "<tr class=\"header_row_even\" id=\"attach_row\"><td id=attach_caption /><td id=attach_text>"
                          "<a href=\"b.pdf\">b&#46;pdf</a></td></tr>",
                          "<tr class=\"header_row_even\" id=\"attach_row\"><td id=attach_caption /><td id=attach_text>"
                          "<a href=\"inner.eml\">inner&#46;eml</a></td></tr>",
                          "</table>"}));
}

TEST_F(MailHtmlRenderer, HTMLBodyLinksAndClosingTag)
{
    SetFields(mitBody);
    auto Msg = PlainMessage();
    // The body has an invisible left-to-right mark right after the address and a closing tag
    // without its bracket. The mark ends the link and comes out as a space, the tag is completed,
    // and the address inside src is not turned into a link.
    Msg->Bodies[mbtHTML] =
        QString("<p>Visit http://a.org/x") + QChar(0x200E) + "now</p><img src=\"https://b.org/i.png\"></html";
    EXPECT_EQ_TEXT(Page(Render(Msg)), Lines({"<div id=msg_body>",
                                             "<p>Visit <A HRef='http://a.org/x'>http://a.org/x</A> now</p>"
                                             "<img src=\"https://b.org/i.png\"></html>",
                                             "</div>"}));
}

TEST_F(MailHtmlRenderer, CidReplacedByDataURI)
{
    SetFields(mitBody);
    Props.SetFormatOptions(Props.FormatOptions() | fotHTMLEmbedImages);
    auto Msg = PlainMessage();
    // One reference is quoted and one is not, in different letter case; both are replaced and both
    // come out quoted.
    Msg->Bodies[mbtHTML] = "<p>Logo</p><img src=\"CID:Logo1\"><img src=cid:logo1>";
    const QByteArray PNG = PngBytes();
    Msg->AddAttach("logo.png", PNG, "logo1")->Type = "image/png";
    const QString URI = "data:image/png;base64," + QString::fromLatin1(PNG.toBase64());
    EXPECT_EQ_TEXT(Page(Render(Msg, true)),
                   Lines({"<div id=msg_body>",
                          qPrintable("<p>Logo</p><img src=\"" + URI + "\"><img src=\"" + URI + "\">"), "</div>"}));
}

TEST_F(MailHtmlRenderer, UnreadablePictureHasNoDataURI)
{
    Props.SetFormatOptions(Props.FormatOptions() | fotHTMLEmbedImages);
    TFakeAttach Attach;
    Attach.Data = "not a picture";
    // Data that can't be read as a picture gives an empty string and not a URI around unusable
    // bytes.
    EXPECT_EQ(TMailMsgHTML::DataURI(Attach, Props), "");
    Attach.Data = PngBytes();
    // iVBOR is how the PNG signature begins in base64.
    EXPECT_TRUE(TMailMsgHTML::DataURI(Attach, Props).startsWith("data:image/png;base64,iVBOR"));
}

TEST_F(MailHtmlRenderer, ImageTableFitsPicturesToThePaper)
{
    SetFields(mitSubject);
    SetAttach(aotEmbedImages);
    Props.SetFormatOptions(Props.FormatOptions() | fotHTMLEmbedImages);
    auto Msg = PlainMessage();
    const QByteArray PNG = PngBytes();
    // The body does not refer to this picture, so it is shown in the image table after the
    // headers.
    Msg->AddAttach("photo.png", PNG)->Type = "image/png";
    // The local variable hides the function of the same name, hence the :: here and below.
    const QString Page = ::Page(Render(Msg, true));
    EXPECT_TRUE(
        Page.endsWith(Lines({"</table>", "<table id=image_table>",
                             qPrintable("<tr><td><img class=mail_image width=4 height=2 src=\"data:image/png;base64,"
                                        + QString::fromLatin1(PNG.toBase64()) + "\"></td></tr>"),
                             "</table>"})))
        << Page.toStdString();

    Props.SetConvertType(mctPDF);
    EXPECT_TRUE(::Page(Render(Msg, true)).contains("<img class=mail_image width=4 height=2 src=\"attach://0\">"));
}

TEST_F(MailHtmlRenderer, TextLinesThroughTheMessageReader)
{
    SetFields(mitBody);
    QByteArray EML = "From: a@b.c\r\nSubject: s\r\nContent-Type: text/plain\r\n\r\nfirst\r\n";
    // A run of 3000 blank lines is expected to shrink to one, while the run of 900 further down is
    // kept in full.
    for (int I = 0; I < 3000; ++I)
        EML += "\r\n";
    EML += "second\r\n";
    for (int I = 0; I < 900; ++I)
        EML += "\r\n";
    EML += "third\r\n";
    const QString Body = Page(Render(ParseEMLText(EML)));
    EXPECT_TRUE(Body.startsWith("<div id=msg_body>\r\nfirst<br>\r\n<br>\r\nsecond<br>\r\n"))
        << Body.left(80).toStdString();
    // One break each for first, the shrunken run, second and third, plus the 900 kept lines, makes
    // 904. One more is allowed if a blank line follows third.
    EXPECT_EQ(Body.count("<br>"), 1 + 1 + 1 + 900 + 1 + (Body.contains("third<br>\r\n<br>") ? 1 : 0));
}

TEST_F(MailHtmlRenderer, NothingToShowAddsNoPage)
{
    SetFields(mitBody);
    auto Msg = std::make_shared<TFakeMessage>();
    // A paragraph with nothing but a space counts as an empty body.
    Msg->Bodies[mbtHTML] = "<p> </p>";
    EXPECT_TRUE(Render(Msg).isEmpty());
    const TMailContextPtr Context = Task->CreateContext();
    // A message with nothing to show is not an error: the result is trDone and the context just
    // gets no page.
    EXPECT_EQ(Task->ConvertMail(Context.get()), trDone);
    EXPECT_TRUE(static_cast<TMailHTMLContext&>(*Context).Pages.isEmpty());

    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("empty.html");
    // Committing a context without pages succeeds as well.
    EXPECT_EQ(Task->Commit(Context.get(), Dest), trDone);
    EXPECT_EQ(QFile(Dest).size(), 0);
}

TEST_F(MailHtmlRenderer, CommitWritesEveryPageWithCRLF)
{
    SetFields(mitBody);
    Render(PlainMessage());
    const TMailContextPtr Context = Task->CreateContext();
    Task->ConvertMail(Context.get());
    // Converting the same message twice puts two pages into one context.
    Task->ConvertMail(Context.get());
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("two.html");
    // A combined run commits after its last message was released.
    Task->SetMessage(nullptr);
    EXPECT_EQ(Task->Commit(Context.get(), Dest), trDone);
    QFile File(Dest);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // Each page is followed by CRLF, the last one too. LastHTML still holds the page although the
    // message has been released.
    EXPECT_EQ(File.readAll(), Task->LastHTML() + "\r\n" + Task->LastHTML() + "\r\n");
}

TEST_F(MailHtmlRenderer, CurrentFileKeepsTheLastPage)
{
    SetFields(mitBody);
    Render(PlainMessage());
    // GetCurrentFile returns text in which CRLF ends the first entry; the path is the part before
    // it.
    const QString FileName = Task->GetCurrentFile().section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(FileName.endsWith("/Message.html")) << FileName.toStdString();
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), Task->LastHTML());
}

TEST_F(MailHtmlRenderer, PreviewListsEveryAttachmentUnsorted)
{
    SetFields(mitSubject);
    SetAttach(aotInfo);
    auto Msg = PlainMessage();
    Msg->AddAttach("photo.png", PngBytes())->Type = "image/png";
    Msg->AddAttach("inner.eml")->Message = PlainMessage();
    Task = std::make_unique<TMailHTMLTask>(&Props);
    QByteArray HTML;
    // Called in place of Render, because the preview takes the message itself and
    // PrepareAttachments is not run.
    Task->PreparePreview(Msg, HTML);
    const QString Text = Page(HTML);
    // The options save attachments of HTML output, so the rows link them.
    EXPECT_TRUE(Text.contains("<td><a href=\"photo.png\">photo&#46;png</a></td></tr>\r\n")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("<td id=attach_text><a href=\"inner.eml\">inner&#46;eml</a></td></tr>\r\n"));
    // The preview also counts as the last page of the task.
    EXPECT_EQ(Task->LastHTML(), HTML);
}

}  // namespace
