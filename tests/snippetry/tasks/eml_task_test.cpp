/*
 * Builds messages in memory, writes them out as EML and has Python's email package read the files
 * back, so that a separate parser judges the MIME structure. The fixture's WriteAndDump takes one
 * message through SetMessage, CreateContext, ConvertMail and Commit, then DumpWithPython runs the
 * script on the written file and returns what it printed. The tests compare that dump as a whole
 * or look for pieces of it. Tests that need the interpreter skip themselves when it is absent; the
 * last two call the address and header helpers directly.
 */
#include "fake_message.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/mail_eml_task.h"
#include "snippetry/tasks/mail_info.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Prints the parsed message as Python's email package sees it: the main
// fields, then the part tree with file names and the related part's type.
const char* const PythonDump = R"(
import sys, email, email.policy
msg = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
for name in ('From', 'To', 'Cc', 'Subject', 'X-Mailer'):
    print(name + ': ' + str(msg.get(name, '')))
print('Date set: ' + str(msg.get('Date') is not None))
def walk(part, depth):
    line = '  ' * depth + part.get_content_type()
    if part.get_filename():
        line += ' ' + part.get_filename()
    if part.get_param('type'):
        line += ' type=' + part.get_param('type')
    if part.get('Content-ID'):
        line += ' id=' + part.get('Content-ID')
    print(line)
    if part.get_content_type() == 'text/plain' and depth > 0:
        print('  ' * depth + '| ' + part.get_content().strip())
    if part.is_multipart():
        for child in part.get_payload():
            walk(child, depth + 1)
walk(msg, 0)
)";

const char* const Python = "/usr/bin/python3";
// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself: in a
// helper it would leave just the helper, and in one that returns a value it would not compile.
#define REQUIRE_PYTHON()                                                                                               \
    if (!QFile::exists(Python))                                                                                        \
    GTEST_SKIP() << "no Python to read the message back"

// Standard error is appended to the output, so a Python traceback shows up in the failed
// comparison instead of an unexplained empty text.
QString DumpWithPython(const QString& EMLFile, const QTemporaryDir& Dir)
{
    const QString Script = Dir.filePath("dump.py");
    QFile File(Script);
    File.open(QIODevice::WriteOnly);
    File.write(PythonDump);
    // Closing flushes the script to disk; the Python process started next reads it from there.
    File.close();
    QProcess Process;
    Process.start(Python, {Script, EMLFile});
    Process.waitForFinished(60000);
    return QString::fromUtf8(Process.readAllStandardOutput() + Process.readAllStandardError());
}

// Each call makes a new message, so a test may change the result or nest it in another message
// without touching earlier ones.
TFakeMessagePtr InnerMessage()
{
    auto Inner = std::make_shared<TFakeMessage>();
    Inner->SenderRecipient = std::make_shared<TFakeRecipient>("inner@example.com", "inner@example.com");
    Inner->SubjectText = "Inner";
    Inner->Bodies[mbtText] = "inner text";
    return Inner;
}

// Puts one example of each case into a single message: a caption that needs quotes, one that
// already holds its address, a bare name, a non-ASCII subject, both body kinds and three kinds of
// attachment.
TFakeMessagePtr RichMessage()
{
    auto Msg = std::make_shared<TFakeMessage>();
    Msg->SenderRecipient = std::make_shared<TFakeRecipient>("Doe, John", "john@example.com");
    Msg->AddRecipient(mrtTo, "Mary <mary@example.com>", "mary@example.com");
    Msg->AddRecipient(mrtCC, "Bob", "bob@example.com");
    Msg->SubjectText = QString::fromUtf8("Grüße");
    // Of these headers the expected dump keeps X-Mailer alone: the subject comes from SubjectText,
    // and the root type is the multipart/mixed that the task generates.
    Msg->HeaderText = "X-Mailer: Test 1\r\nSubject: old\r\nContent-Type: application/ms-tnef; name=\"winmail.dat\"\r\n";
    Msg->Bodies[mbtText] = "plain text";
    Msg->Bodies[mbtHTML] = "<p>html</p><img src=\"cid:pic1\">";
    // The fraction is part of a day, so 0.25 means 06:00. The dump prints whether a date is there,
    // not its value, which keeps the test free of time zones.
    Msg->Dates[mdClientSubmit] = EncodeDate(2024, 3, 4) + 0.25;
    // The ID matches the cid:pic1 in the HTML body. In the expected tree this picture sits in
    // multipart/related next to the bodies, while the PDF, which has no ID, sits directly under
    // multipart/mixed.
    Msg->AddAttach("pic.png", "png-bytes", "pic1")->Type = "image/png";
    Msg->AddAttach("report.pdf", "%PDF-1.4")->Type = "application/pdf";
    // An attachment with a Message is written as message/rfc822, and its name changes from
    // inner.msg to inner.eml.
    Msg->AddAttach("inner.msg")->Message = InnerMessage();
    return Msg;
}

class EmlTask : public testing::Test
{
protected:
    EmlTask() { Props.SetConvertType(mctEML); }

    // Converts Msg with the EML task and reads the file back.
    QString WriteAndDump(const IMailMessagePtr& Msg)
    {
        TMailEMLTask Task(&Props);
        Task.SetMessage(Msg);
        const TMailContextPtr Context = Task.CreateContext();
        // EXPECT is needed here, because the ASSERT macros return without a value and this method
        // returns a string.
        EXPECT_EQ(Task.ConvertMail(Context.get()), trDone);
        // No code in the fixture makes the "out" folder, so the file can be read back only if
        // Commit creates it.
        const QString Dest = Dir.filePath("out/message.eml");
        EXPECT_EQ(Task.Commit(Context.get(), Dest), trDone);
        return DumpWithPython(Dest, Dir);
    }

    TMailProperties Props;
    QTemporaryDir Dir;
};

// Two spaces of indentation stand for one level of nesting. The lines with a bar are the contents
// of text/plain parts below the root, which is how "inner text" shows that the nested message
// arrived whole.
TEST_F(EmlTask, PartTreeAndFieldsParseBack)
{
    REQUIRE_PYTHON();
    EXPECT_EQ(WriteAndDump(RichMessage()).toStdString(),
              QString::fromUtf8("From: \"Doe, John\" <john@example.com>\n"
                                "To: Mary <mary@example.com>\n"
                                "Cc: Bob <bob@example.com>\n"
                                "Subject: Grüße\n"
                                "X-Mailer: Test 1\n"
                                "Date set: True\n"
                                "multipart/mixed\n"
                                "  multipart/related type=multipart/alternative\n"
                                "    multipart/alternative\n"
                                "      text/plain\n"
                                "      | plain text\n"
                                "      text/html\n"
                                "    image/png pic.png id=<pic1>\n"
                                "  application/pdf report.pdf\n"
                                "  message/rfc822 inner.eml\n"
                                "    text/plain\n"
                                "    | inner text\n")
                  .toStdString());
}

// With the text body empty, the task still writes multipart/alternative and fills the text/plain
// part with a note for readers that show no HTML.
TEST_F(EmlTask, HTMLWithoutTextGetsTheReaderNote)
{
    REQUIRE_PYTHON();
    auto Msg = InnerMessage();
    Msg->Bodies[mbtText].clear();
    Msg->Bodies[mbtHTML] = "<p>only html</p>";
    const QString Dump = WriteAndDump(Msg);
    EXPECT_TRUE(Dump.contains("multipart/alternative\n  text/plain\n  | This message is written in HTML."))
        << Dump.toStdString();
    // The caption equals the address here, so the address stands alone, without a name or angle
    // brackets.
    EXPECT_TRUE(Dump.contains("From: inner@example.com\n"));
}

// Both messages are converted into the same context before the single Commit, and the file must
// carry the subject of the first.
TEST_F(EmlTask, OnlyTheFirstMessageOfACombinedContextIsWritten)
{
    REQUIRE_PYTHON();
    TMailEMLTask Task(&Props);
    const TMailContextPtr Context = Task.CreateContext();
    for (const char* Subject : {"first", "second"}) {
        auto Msg = InnerMessage();
        Msg->SubjectText = Subject;
        Task.SetMessage(Msg);
        Task.ConvertMail(Context.get());
    }
    const QString Dest = Dir.filePath("combined.eml");
    Task.Commit(Context.get(), Dest);
    const QString Dump = DumpWithPython(Dest, Dir);
    EXPECT_TRUE(Dump.contains("Subject: first\n")) << Dump.toStdString();
}

// Builds a chain of 40 messages, each attached to the one before. The count must lie strictly
// between 0 and 40, so the test proves that a limit exists without fixing its value.
TEST_F(EmlTask, NestedMessagesStopAtTheDepthLimit)
{
    REQUIRE_PYTHON();
    TFakeMessagePtr Top = InnerMessage();
    TFakeMessagePtr Current = Top;
    for (int Level = 0; Level < 40; ++Level) {
        auto Next = InnerMessage();
        // The attachment has raw bytes as well as a message, so there is content to write once the
        // limit stops the nesting and the part becomes application/octet-stream.
        Current->AddAttach(QStringLiteral("level%1.msg").arg(Level), "raw")->Message = Next;
        Current = Next;
    }
    const QString Dump = WriteAndDump(Top);
    const qsizetype Nested = Dump.count("message/rfc822");
    EXPECT_GT(Nested, 0);
    EXPECT_LT(Nested, 40);
    EXPECT_TRUE(Dump.contains("application/octet-stream level")) << "the deepest one stays an attachment";
}

// Captions with a comma or semicolon get quotes, a caption already in quotes is not quoted twice,
// and one that already contains the address does not get it again. "none" is no address, so the
// caption is left alone.
TEST_F(EmlTask, AddressTexts)
{
    const std::tuple<const char*, const char*, const char*> Cases[] = {
        {"Doe, John", "john@example.com", "\"Doe, John\" <john@example.com>"},
        {"A; B", "ab@example.com", "\"A; B\" <ab@example.com>"},
        {"\"Doe, John\"", "john@example.com", "\"Doe, John\" <john@example.com>"},
        {"John <john@example.com>", "john@example.com", "John <john@example.com>"},
        {"Nobody", "none", "Nobody"},
    };
    for (const auto& [Caption, Address, Text] : Cases) {
        TFakeRecipient Recipient(Caption, Address);
        EXPECT_EQ(RecipientAddressText(Recipient), Text) << Caption;
    }
}

// In the first case the whole value, name parameter included, gives way to multipart/mixed and the
// line before it stays. The other two inputs, one with a lower-case header name and one with a
// space in the file name, must come back unchanged.
TEST_F(EmlTask, FixTNEFContentType)
{
    EXPECT_EQ(FixTNEFContentType("A: 1\r\nContent-Type: application/ms-tnef; name=\"winmail.dat\"\r\n"),
              "A: 1\r\nContent-Type: multipart/mixed\r\n");
    const QString Lower = "content-type: application/ms-tnef; name=\"winmail.dat\"";
    EXPECT_EQ(FixTNEFContentType(Lower), Lower);
    EXPECT_EQ(FixTNEFContentType("Content-Type: application/ms-tnef; name=\"a b.dat\""),
              "Content-Type: application/ms-tnef; name=\"a b.dat\"");
}

}  // namespace
