/*
 * Checks how mail options build file names from templates, for messages, contacts, attachments and
 * the default destination. Macros in brackets are replaced by message data, the result is cleaned
 * of characters that can't stand in a name and cut to a length limit, and then the extension is
 * added. For a single source InitDestination may need the message itself, which it requests over
 * the global message bus; the fixture puts its own bus there and a small subscriber plays the part
 * that opens mail. The last test uses a real mail file, because the source's name comes from the
 * request that opened it.
 */
#include "fake_mail_message.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/formats/pdf/eml_properties.h"
#include "snippetry/options/project_data.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Answers "request.mail" with a fixed message, or fails.
class TMailOpener
{
public:
    // Set by the test; handed out unchanged for each request, whatever source was asked for.
    IMailMessagePtr Msg;
    bool Fail = false;
    int Calls = 0;
    void Open(IMessageBusEx*, const QString&, void* Data)
    {
        // Counted before the failure check, so failed requests count too. Tests use the number to
        // see whether a message was opened again or kept.
        ++Calls;
        if (Fail)
            throw std::runtime_error("cannot open");
        // The bus passes the request as an untyped pointer; the answer is written into the
        // requester's own structure.
        static_cast<TMailMessage*>(Data)->Msg = Msg;
    }
};

class MailTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bus and the default folder are globals, so both are saved and then pointed at
        // members of this fixture. TearDown restores them before those members are destroyed.
        SavedBus = GlobalMessageBus;
        SavedDefault = DefaultFolder;
        GlobalMessageBus = &Bus;
        DefaultFolder = Dir.path();
        Props.SetConvertType(mctPDF);
    }
    void TearDown() override
    {
        GlobalMessageBus = SavedBus;
        DefaultFolder = SavedDefault;
    }
    // Changes the shared Props, so settings such as clearing subjects stay in force for later
    // calls within a test.
    QString Name(const QString& Template, const IMailMessagePtr& Msg, int Index = 1)
    {
        Props.SetFileNameTemplate(Template);
        return Props.GetFileNameByTemplate(Msg, Index);
    }
    // The mail index is fixed at 3 and the attachment index at 2; the expected names below contain
    // these numbers. The final null means that no separate attachment options apply.
    QString AttachName(const QString& Template, const QString& Attach, const IMailMessagePtr& Msg = nullptr)
    {
        Props.SetAttachNameTemplate(Template);
        return Props.GetAttachNameByTemplate(QStringLiteral("/in/Weekly mail.eml"), Msg, 3,
                                             std::make_shared<TFakeAttach>(Attach), 2, nullptr);
    }
    // The bus keeps a pointer to Opener, so the object must live as long as requests can arrive.
    void Subscribe(TMailOpener& Opener)
    {
        Bus.Subscribe(QStringLiteral("request.mail"), TMessageBusClientDataEvent(&Opener, &TMailOpener::Open), {});
    }

    QTemporaryDir Dir;
    TMessageBus Bus;
    IMessageBusEx* SavedBus = nullptr;
    QString SavedDefault;
    TMailProperties Props;
};

TEST_F(MailTemplates, SubjectCleaning)
{
    // Prefixes such as Re: and Fwd: are removed repeatedly and without regard to case. "Meeting:"
    // is not such a prefix, so it stays and its colon becomes an underscore. A subject of nothing
    // but "Re:" would end up empty, so it is kept as received.
    const std::pair<const char*, const char*> Cases[] = {
        {"Re: Fwd: Report", "Report.pdf"},
        {"Meeting: Monday", "Meeting_ Monday.pdf"},
        {"Re:", "Re_.pdf"},
        {"  RE:FW:  Budget 2024 ", "Budget 2024.pdf"},
    };
    for (const auto& [Subject, Expected] : Cases)
        EXPECT_EQ(Name(QStringLiteral("[subject]"), MakeMessage(QLatin1String(Subject))), QLatin1String(Expected))
            << Subject;
    // With cleaning off the prefixes stay, but characters not allowed in names are still replaced.
    Props.SetcmdClearSubject(false);
    EXPECT_EQ(Name(QStringLiteral("[subject]"), MakeMessage(QStringLiteral("Re: Fwd: Report"))),
              QStringLiteral("Re_ Fwd_ Report.pdf"));
}

TEST_F(MailTemplates, HostileSubjects)
{
    const QString Long(100000, u'x');
    EXPECT_EQ(Name(QStringLiteral("[subject:150]"), MakeMessage(Long)), QString(150, u'x') + QStringLiteral(".pdf"));
    // Without a length in the macro the general limit applies; the 4 extra characters are ".pdf".
    EXPECT_EQ(Name(QStringLiteral("[subject]"), MakeMessage(Long)).size(), TMailProperties::MaxNameLength + 4);
    QElapsedTimer Timer;
    Timer.start();
    // 100000 characters made of 50000 prefixes. The time limit below guards against prefix removal
    // whose cost grows with the square of the length.
    const QString Prefixes = QStringLiteral("a:").repeated(50000);
    EXPECT_EQ(Name(QStringLiteral("[subject]"), MakeMessage(Prefixes)).size(), TMailProperties::MaxNameLength + 4)
        << "only prefixes: the subject as received";
    EXPECT_LT(Timer.elapsed(), 5000);
    const QString Controls = Name(QStringLiteral("[subject]"), MakeMessage(QStringLiteral("a\tb\x01c/d")));
    // A slash left in the name would be taken as a folder separator.
    EXPECT_FALSE(Controls.contains(u'/'));
    EXPECT_FALSE(Controls.contains(QChar(1)));
}

TEST_F(MailTemplates, IndexesAndAttachmentMacro)
{
    const auto Msg = MakeMessage(QStringLiteral("s"));
    // [nn] pads to two digits, [n] does not pad, and a number after the colon sets the width.
    EXPECT_EQ(Name(QStringLiteral("[nn]"), Msg, 5), QStringLiteral("05.pdf"));
    EXPECT_EQ(Name(QStringLiteral("[nn:3]"), Msg, 5), QStringLiteral("005.pdf"));
    EXPECT_EQ(Name(QStringLiteral("[n]"), Msg, 5), QStringLiteral("5.pdf"));
    EXPECT_EQ(Name(QStringLiteral("[mail_index:4]"), Msg, 5), QStringLiteral("0005.pdf"));
    // The text after the colon appears only if the message has an attachment, so the same template
    // gives two names before and after one is added.
    EXPECT_EQ(Name(QStringLiteral("x[ifattach:_att]"), Msg), QStringLiteral("x.pdf"));
    Msg->AttachList->Items.push_back(std::make_shared<TFakeAttach>(QStringLiteral("a.doc")));
    EXPECT_EQ(Name(QStringLiteral("x[ifattach:_att]"), Msg), QStringLiteral("x_att.pdf"));
    // An unknown macro disappears together with its brackets.
    EXPECT_EQ(Name(QStringLiteral("[unknown]x"), Msg), QStringLiteral("x.pdf"));
    // An empty template gives an empty name, without even the extension, so callers can tell that
    // there is none.
    EXPECT_TRUE(Name(QString(), Msg).isEmpty());
}

TEST_F(MailTemplates, PeopleAndDates)
{
    const auto Msg = MakeMessage(QStringLiteral("s"));
    // The first value is empty, so [sender] shows the second, Bob B. The recipient below has both,
    // and [Recipient.Name] takes the first, Ann.
    Msg->SenderValue = std::make_shared<TFakeRecipient>(QString(), QStringLiteral("Bob B"), QStringLiteral("b@x.org"));
    Msg->To->Items.push_back(
        std::make_shared<TFakeRecipient>(QStringLiteral("Ann"), QStringLiteral("Ann A"), QStringLiteral("a@x.org")));
    EXPECT_EQ(Name(QStringLiteral("[sender] to [Recipient.Name]"), Msg), QStringLiteral("Bob B to Ann.pdf"));
    EXPECT_EQ(Name(QStringLiteral("[sender.email] [recipient.email:1]"), Msg), QStringLiteral("b@x.org a.pdf"));
    EXPECT_EQ(Name(QStringLiteral("d[date]"), Msg), QStringLiteral("d.pdf")) << "no date";
    // Until now the message had no date, and the macro left nothing behind.
    Msg->DateValue = EncodeDate(2019, 1, 31);
    EXPECT_EQ(Name(QStringLiteral("[date:yyyymmdd]"), Msg), QStringLiteral("20190131.pdf"));
}

TEST_F(MailTemplates, MacrosKeptForLaterAndCuts)
{
    const auto Msg = MakeMessage(QStringLiteral("Report"));
    // Page macros can't be filled in yet and must come through with their brackets intact.
    EXPECT_EQ(Name(QStringLiteral("[page] [subject]"), Msg), QStringLiteral("[page] Report.pdf"));
    // A colon can't stay in a file name, so a numeric argument is carried on with "=" in its
    // place. In "last page:x" the argument is no number, and the colon becomes an underscore like
    // elsewhere.
    EXPECT_EQ(Name(QStringLiteral("[dest_index:2]-[attach:3]"), Msg), QStringLiteral("[dest_index=2]-[attach=3].pdf"));
    EXPECT_EQ(Name(QStringLiteral("p[last page:x]"), Msg), QStringLiteral("p[last page_x].pdf"));
    const QString Long = Name(QString(300, u'y'), Msg);
    EXPECT_EQ(Long, QString(250, u'y') + QStringLiteral(".pdf"));
    Props.SetUseFileNameTemplate(false);
    // With the template switched off, the name comes from the destination, without its folder.
    Props.SetDestination(QStringLiteral("/out/fixed.pdf"));
    EXPECT_EQ(Props.GetFileNameByTemplate(Msg, 1), QStringLiteral("fixed.pdf"));
}

TEST_F(MailTemplates, BodyMacro)
{
    const auto Msg = MakeMessage(QStringLiteral("s"));
    Msg->HTMLBody = QStringLiteral("<p>Order 1234 shipped</p>");
    // The text after the colon is a regular expression, and its first group becomes the name.
    // There is no plain text yet, so the HTML body is searched.
    EXPECT_EQ(Name(QStringLiteral("[body:Order (\\d+)]"), Msg), QStringLiteral("1234.pdf"));
    Msg->TextBody = QStringLiteral("Invoice 77 of Order 55");
    // Plain text is now used in place of the HTML, where Order is followed by 1234. "/2" picks the
    // second group, 55.
    EXPECT_EQ(Name(QStringLiteral("[body:Invoice (\\d+) of Order (\\d+)/2]"), Msg), QStringLiteral("55.pdf"));
    EXPECT_EQ(Name(QStringLiteral("[body:Invoice \\d+/3]"), Msg), QStringLiteral("Invoice 77.pdf"))
        << "no such group: the whole match";
    EXPECT_EQ(Name(QStringLiteral("x[body:(]"), Msg), QStringLiteral("x.pdf")) << "does not compile";
    EXPECT_EQ(Name(QStringLiteral("x[body:z*]"), Msg), QStringLiteral("x.pdf")) << "empty matches are skipped";

    // Nested repeats can split forty letters in an exponential number of ways before failing at
    // the "!". The search has to give up within the time limit and count as no match.
    Msg->TextBody = QString(40, u'a') + u'!';
    QElapsedTimer Timer;
    Timer.start();
    EXPECT_EQ(Name(QStringLiteral("x[body:(a+)+$]"), Msg), QStringLiteral("x.pdf"));
    EXPECT_LT(Timer.elapsed(), 10000);
}

TEST_F(MailTemplates, ContactNames)
{
    auto Contact = std::make_shared<TFakeContact>();
    Contact->Fields[cfEMail] = QStringLiteral("c@x.org");
    Contact->Fields[cfNickName] = QStringLiteral("  Nick ");
    Contact->Fields[cfBusinessPhone] = QStringLiteral("555");
    Props.SetConvertType(mctVCard);
    // The nickname is preferred to the address and the phone number, with its outer spaces
    // trimmed. FileAs, added next, goes before the nickname.
    EXPECT_EQ(Props.GetFileNameByTemplate(Contact, 7), QStringLiteral("Nick.vcf"));
    Contact->Fields[cfFileAs] = QStringLiteral("Doe, John");
    EXPECT_EQ(Props.GetFileNameByTemplate(Contact, 7), QStringLiteral("Doe, John.vcf"));
    // With no usable field, the index makes the name.
    EXPECT_EQ(Props.GetFileNameByTemplate(std::make_shared<TFakeContact>(), 7), QStringLiteral("Contact 7.vcf"));
}

TEST_F(MailTemplates, AttachmentNames)
{
    EXPECT_EQ(AttachName(QStringLiteral("[mail]\\[attach]"), QStringLiteral("report.doc")),
              QStringLiteral("Weekly mail\\report.doc"));
    // 03 is the mail index 3 padded to two digits, 2 the attachment index. Cutting to three
    // letters affects the base name and leaves .doc in place.
    EXPECT_EQ(AttachName(QStringLiteral("[mail_index:2]_[attach_index]_[attach:3]"), QStringLiteral("report.doc")),
              QStringLiteral("03_2_rep.doc"));
    // An attachment without a name is called after its index.
    EXPECT_EQ(AttachName(QStringLiteral("[attach]"), QString()), QStringLiteral("attach 2"));
    EXPECT_EQ(AttachName(QStringLiteral("[mail]/"), QStringLiteral("a.txt")), QStringLiteral("Weekly mail/a.txt"))
        << "an empty name part takes the attachment's name";
    EXPECT_EQ(AttachName(QString(), QStringLiteral("a?.txt")), QStringLiteral("a_.txt"));
    // The limit of 250 applies before the extension, so a long name doesn't lose its .txt.
    EXPECT_EQ(AttachName(QStringLiteral("[attach]"), QString(300, u'n') + QStringLiteral(".txt")),
              QString(250, u'n') + QStringLiteral(".txt"));

    // An attachment stored inside the PDF needs no folder, so the template is ignored.
    Props.SetAttach({aotAttachPDF});
    EXPECT_EQ(AttachName(QStringLiteral("[mail]\\[attach]"), QStringLiteral("a.txt")), QStringLiteral("a.txt"))
        << "attached to the PDF: its own name";
    Props.SetAttach({aotSave});

    // Options passed with the call take the place of the template set in Props.
    TMailAttachProperties Own;
    Own.SetFileNameTemplate(QStringLiteral("problem_[attach]"));
    EXPECT_EQ(Props.GetAttachNameByTemplate(QStringLiteral("m.eml"), nullptr, 1,
                                            std::make_shared<TFakeAttach>(QStringLiteral("x.pdf")), 1, &Own),
              QStringLiteral("problem_x.pdf"));
}

TEST_F(MailTemplates, AttachmentNamesStayInsideTheFolder)
{
    const auto Msg = MakeMessage(QStringLiteral("../../etc"));
    // Both the templates and the inserted values, subject and attachment name alike, may contain
    // separators and dots.
    const std::pair<const char*, const char*> Cases[] = {
        {"/[attach]", "../../passwd"}, {"\\\\[attach]", "..\\..\\x.txt"}, {"[subject]/[attach]", "a.txt"},
        {"../[attach]", "a.txt"},      {"x/./../[attach]", "b"},
    };
    for (const auto& [Template, Attach] : Cases) {
        const QString Result = AttachName(QLatin1String(Template), QLatin1String(Attach), Msg);
        // A leading separator would make the name absolute and detach it from the target folder.
        // The parts are then split at both kinds of slash, because "." or ".." between either kind
        // would change the folder.
        EXPECT_FALSE(Result.startsWith(u'/') || Result.startsWith(u'\\')) << qPrintable(Result);
        for (const QString& Segment : Result.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
            EXPECT_TRUE(Segment != u".." && Segment != u".") << qPrintable(Result);
    }
}

TEST_F(MailTemplates, DefaultDestinations)
{
    const QString Folder = Props.GetDestinationFolder();
    // With no sources to take a name from, PST falls back to a fixed one. The folder already ends
    // with a separator, so the name is simply appended.
    Props.SetConvertType(mctPST);
    EXPECT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.Destination(), Folder + QStringLiteral("Outlook.pst"));
    Props.List().Add(QStringLiteral("/data/Archive/a.eml"));
    Props.List().Add(QStringLiteral("/data/Archive/b.eml"));
    // Works out the sources' common folder, whose last part, Archive, names the mbox file. It has
    // to run after the sources are added.
    Props.List().FindBasePath();
    Props.SetConvertType(mctMBox);
    EXPECT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.Destination(), Folder + QStringLiteral("Archive.mbox"));

    TMailProperties Card;
    Card.SetConvertType(mctVCard);
    Card.List().Add(QStringLiteral("/data/cards/a.vcf"));
    EXPECT_TRUE(Card.InitDestination());
    // Cards go next to their source, and the destination is a folder, not a file.
    EXPECT_EQ(Card.Destination(), QStringLiteral("/data/cards/"));
}

TEST_F(MailTemplates, OneSourceOpensItsMessage)
{
    TMailProperties One;
    One.List().Add(QStringLiteral("/data/in/first.eml"));
    // The default template needs the subject and date, so without an answer to the request no name
    // can be built.
    EXPECT_FALSE(One.InitDestination()) << "nobody opens the message";

    TMailOpener Opener;
    Opener.Msg = MakeMessage(QStringLiteral("Re: Hello"));
    Subscribe(Opener);
    One.SetFileNameTemplate(QStringLiteral("[subject]"));
    EXPECT_TRUE(One.InitDestination());
    EXPECT_EQ(One.Destination(), One.GetDestinationFolder() + QStringLiteral("Hello.pdf"));
    // The second call must reuse the message from the first one, as the counter shows.
    EXPECT_TRUE(One.InitDestination());
    EXPECT_EQ(Opener.Calls, 1) << "the message is kept";

    // The message has no date, so the template yields nothing and the source's base name, first,
    // is used.
    One.SetFileNameTemplate(QStringLiteral("[date]"));
    EXPECT_TRUE(One.InitDestination());
    EXPECT_EQ(One.Destination(), One.GetDestinationFolder() + QStringLiteral("first.pdf")) << "no name left";

    TMailProperties Failing;
    Failing.List().Add(QStringLiteral("/data/in/bad.eml"));
    // The exception thrown by the subscriber must surface as a false result, not escape from
    // InitDestination.
    Opener.Fail = true;
    EXPECT_FALSE(Failing.InitDestination());
}

TEST_F(MailTemplates, EmlSourceNameMacro)
{
    TMailOpener Opener;
    Opener.Msg = MakeMessage(QStringLiteral("s"));
    Subscribe(Opener);
    TEMLProperties Eml;
    Eml.List().Add(QStringLiteral("/data/in/letter.eml"));
    EXPECT_TRUE(Eml.InitDestination());
    EXPECT_EQ(Eml.Destination(), Eml.GetDestinationFolder() + QStringLiteral("letter.pdf")) << "base default";
    // The name of the source is enough here, so the message isn't opened.
    EXPECT_EQ(Opener.Calls, 0);

    Eml.SetConvertType(mctXLS);
    // The subject forces the message to be opened. [name] is empty, because the fake message
    // didn't come from a request that knows its file, which leaves "_s".
    Eml.SetFileNameTemplate(QStringLiteral("[name]_[subject]"));
    EXPECT_TRUE(Eml.InitDestination());
    EXPECT_EQ(Eml.Destination(), Eml.GetDestinationFolder() + QStringLiteral("_s.xlsx"))
        << "a message no mail-file request opened has no file name";

    // Recomputing the base path marks the list as changed, so the kept message is dropped and
    // requested a second time.
    Eml.List().FindBasePath();
    Eml.InitDestination();
    EXPECT_EQ(Opener.Calls, 2) << "a changed list opens its messages again";
}

TEST_F(MailTemplates, EmlNameMacrosFollowTheRequest)
{
    const QString Path = Dir.filePath(QStringLiteral("Opened Letter.eml"));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("Subject: Hello\r\n\r\nbody\r\n");
    File.close();
    // The message is obtained from a request for a real file, so its name can be traced back to
    // that path.
    const auto Request = std::make_shared<TFileMailMsgRequest>(Path, false);
    const IMailMessagePtr Msg = queryInterface<IMailMessage>(Request);
    ASSERT_NE(Msg, nullptr);

    TEMLProperties Eml;
    // [name] and [mail] give the same result here, and case doesn't matter.
    for (const char* Template : {"[name]", "[NAME]", "[mail]", "[Mail]"}) {
        Eml.SetFileNameTemplate(QLatin1String(Template));
        EXPECT_EQ(Eml.GetFileNameByTemplate(Msg, 0), QStringLiteral("Opened Letter.pdf")) << Template;
    }
    Eml.SetFileNameTemplate(QStringLiteral("[name]-[subject]"));
    EXPECT_EQ(Eml.GetFileNameByTemplate(Msg, 0), QStringLiteral("Opened Letter-Hello.pdf"));

    QFile Stream(Path);
    ASSERT_TRUE(Stream.open(QIODevice::ReadOnly));
    // Built on the open file instead of a path. The subject can still be read, but [name] is left
    // empty, which gives "-Hello".
    const auto StreamRequest = std::make_shared<TFileMailMsgRequest>(Stream);
    EXPECT_EQ(Eml.GetFileNameByTemplate(queryInterface<IMailMessage>(StreamRequest), 0), QStringLiteral("-Hello.pdf"))
        << "a stream has no file name";
}

}  // namespace
