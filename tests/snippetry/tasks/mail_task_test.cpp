/*
 * Drives a mail conversion through a test task that writes the message's subject as its output and
 * records its commits. A run takes the message from the source chain or requests it on the bus,
 * puts it to the filter, and then renders and commits it, either at once or, for combined HTML, at
 * the end. Messages are built in memory and the output goes to a temporary folder of the test.
 * Name building, dates, macros and the source kept for a failed conversion are called directly on
 * the task.
 */
#include "test_mail_task.h"

#include "common/test_files.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/project_data.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class MailTask : public ::testing::Test
{
protected:
    // File name templates are off, so a destination is used as the test gives it; the test of
    // templates turns them on.
    MailTask()
    {
        Options.SetConvertType(mctHTML);
        Options.SetFileNameTemplate({});
        Options.SetUseFileNameTemplate(false);
    }

    QString Out(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    // Tasks point to these options. They are local to the test bodies, so they end before the
    // fixture does.
    TMailProperties Options;
};

// Fills the message of every "request.mail" record with Msg.
class TRequestAnswer
{
public:
    // The subscription holds the address of this object, so it must stay where it is and end
    // before the bus.
    TRequestAnswer(IMessageBusEx& Bus, IMailMessagePtr Msg) : FBus(Bus), FMsg(std::move(Msg))
    {
        FBus.Subscribe(QStringLiteral("request.mail"), Event(), {});
    }
    // Event() builds an equal pair of object and method on each call, which lets the bus find the
    // subscription again.
    ~TRequestAnswer() { FBus.Unsubscribe(Event()); }

    int Requests = 0;

private:
    TMessageBusClientDataEvent Event() { return {this, &TRequestAnswer::Receive}; }
    void Receive(IMessageBusEx*, const QString&, void* Data)
    {
        ++Requests;
        // Data comes untyped; the cast relies on publishers of "request.mail" passing a
        // TMailMessage.
        static_cast<TMailMessage*>(Data)->Msg = FMsg;
    }

    IMessageBusEx& FBus;
    IMailMessagePtr FMsg;
};

}  // namespace

TEST_F(MailTask, MakeUniqueNameCountsPerBaseName)
{
    TTestMailTask Task(&Options);
    // The rows run in order on one task and build on each other: /o/a is used twice before the
    // .pdf row, which therefore gets (2). "Message" has no earlier row and still gets (1), so that
    // name is numbered from its first use.
    const struct
    {
        QString Name;
        bool WholePath;
        QString Expected;
    } Cases[] = {
        {"/o/a.html", true, "/o/a.html"},
        {"/o/a.html", true, "/o/a (1).html"},
        {"/o/a.pdf", true, "/o/a (2).pdf"},  // another extension shares the base name
        {"/p/a.html", true, "/p/a.html"},
        {"/o/b.txt", false, "/o/b.txt"},
        {"/p/b.txt", false, "/p/b (1).txt"},  // without the path the folder does not count
        {"/o/Message.html", false, "/o/Message (1).html"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Task.MakeUniqueName(Case.Name, Case.WholePath), Case.Expected) << Case.Name.toStdString();
}

TEST_F(MailTask, MakeUniqueNameCutsOnlyTheNamePart)
{
    TTestMailTask Task(&Options);
    const QString Folder = QStringLiteral("/") + QString(200, u'f') + u'/';
    // The 200 characters of the folder do not count against the name. The name is cut to 245
    // characters, which with ".txt" makes 249, and the extension survives.
    EXPECT_EQ(Task.MakeUniqueName(Folder + QString(300, u'n') + QStringLiteral(".txt"), true),
              Folder + QString(245, u'n') + QStringLiteral(".txt"));
}

TEST_F(MailTask, ShortenPathComponents)
{
    // A part of 300 characters is cut to 250: a folder to 250 of its own, a file to 245 plus the
    // five of ".html". One of 255 characters is still kept whole.
    const QString Long(300, u'x');
    const struct
    {
        QString Path, Expected;
    } Cases[] = {
        {"/a/b.txt", "/a/b.txt"},
        {"/" + Long + "/b.txt", "/" + Long.left(250) + "/b.txt"},
        {"/a/" + Long + ".html", "/a/" + Long.left(245) + ".html"},
        {"/a/" + QString(255, u'y'), "/a/" + QString(255, u'y')},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ShortenPathComponents(Case.Path), Case.Expected);
}

TEST_F(MailTask, TemplateNamesAreMadeUniqueUnlessAMacroIsLeft)
{
    Options.SetUseFileNameTemplate(true);
    Options.SetFileNameTemplate(QStringLiteral("[subject]"));
    TTestMailTask Task(&Options);
    Task.SetMessage(NewTestMessage(QStringLiteral("Hello")));
    const QString Dest = Out(QStringLiteral("x.html"));
    // The template replaces just the base name; the folder and the extension come from the
    // destination passed in.
    EXPECT_EQ(Task.GetMailDestination(Dest), Out(QStringLiteral("Hello.html")));
    EXPECT_EQ(Task.GetMailDestination(Dest), Out(QStringLiteral("Hello (1).html")));
    EXPECT_EQ(Task.GetMailDestination(Dest), Out(QStringLiteral("Hello (2).html")));

    // "[page]" stays in the name as an open macro. Such a name is not final, so asking again must
    // return it unchanged instead of counting up.
    Options.SetFileNameTemplate(QStringLiteral("[page]"));
    EXPECT_EQ(Task.GetMailDestination(Dest), Out(QStringLiteral("[page].html")));
    EXPECT_EQ(Task.GetMailDestination(Dest), Out(QStringLiteral("[page].html")));
}

TEST_F(MailTask, SourceWithoutMailEntryIsNotSupported)
{
    TTestMailTask Task(&Options);
    // A null chain and a chain entry without a message both end in a skip, before anything is
    // rendered.
    EXPECT_EQ(Task.DoConvert(QStringLiteral("a.txt"), Out(QStringLiteral("a.html")), nullptr), trSkip);
    TMailSourceInfo Empty(nullptr);
    EXPECT_EQ(Task.DoConvert(QStringLiteral("a.eml"), Out(QStringLiteral("a.html")), Empty.Chain()), trSkip);
    EXPECT_EQ(Task.Rendered, 0);
}

TEST_F(MailTask, ConvertsAPreloadedMessage)
{
    TTestMailTask Task(&Options);
    TMailSourceInfo Source(NewTestMessage(QStringLiteral("First")));
    const QString Dest = Out(QStringLiteral("sub/first.html"));
    ASSERT_EQ(Task.Convert(QStringLiteral("first.eml"), Dest, Source.Chain()), trDone);
    EXPECT_EQ(ReadTestFile(Dest), "First");
    EXPECT_EQ(Task.Destinations(), QStringList{Dest});
    // Both the source entry and the task must let go of the message, or a long run would keep its
    // messages in memory.
    EXPECT_FALSE(Source.Msg()) << "released after a normal end";
    EXPECT_FALSE(Task.Msg());
}

TEST_F(MailTask, MessageComesThroughTheRequestSubscriber)
{
    TMessageBus Bus;
    IMessageBusEx* Saved = std::exchange(GlobalMessageBus, &Bus);
    {
        // Declared before the task, so it is destroyed after it and can answer for the task's
        // whole life; it unsubscribes while the local bus still exists.
        TRequestAnswer Answer(Bus, NewTestMessage(QStringLiteral("Requested")));
        TTestMailTask Task(&Options);
        TMailSourceInfo Source(nullptr);
        EXPECT_EQ(Task.DoConvert(QStringLiteral("r.eml"), Out(QStringLiteral("r.html")), Source.Chain()), trDone);
        EXPECT_EQ(Answer.Requests, 1);
        EXPECT_EQ(ReadTestFile(Out(QStringLiteral("r.html"))), "Requested");
    }
    GlobalMessageBus = Saved;
}

TEST_F(MailTask, FilteredMessageIsSkippedWithoutAFolder)
{
    Options.Filter()->SetEnabled(true);
    Options.Filter()->SetSubject(QStringLiteral("invoice"));
    TTestMailTask Task(&Options);
    TMailSourceInfo Source(NewTestMessage(QStringLiteral("Holiday")));
    // The filter has to decide before the folder "new" is made, or skipped messages would leave
    // empty folders behind.
    EXPECT_EQ(Task.DoConvert(QStringLiteral("h.eml"), Out(QStringLiteral("new/h.html")), Source.Chain()), trSkip);
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("new"))));
}

TEST_F(MailTask, CombinedHTMLRendersIntoOneContext)
{
    Options.SetCombineFiles(true);
    TTestMailTask Task(&Options);
    const QString Dest = Out(QStringLiteral("all.html"));
    Task.StartCombine(Dest);
    TMailSourceInfo A(NewTestMessage(QStringLiteral("A"))), B(NewTestMessage(QStringLiteral("B")));
    Task.SetFileIndex(0);
    EXPECT_EQ(Task.DoConvert(QStringLiteral("a.eml"), Dest, A.Chain()), trDone);
    Task.SetFileIndex(1);
    EXPECT_EQ(Task.DoConvert(QStringLiteral("b.eml"), Dest, B.Chain()), trDone);
    // Both messages go into one open output, so there is nothing to commit until EndCombine().
    EXPECT_TRUE(Task.Commits.isEmpty());
    EXPECT_EQ(Task.EndCombine(Dest), trDone);
    EXPECT_EQ(Task.Commits, QStringList{Dest});
    EXPECT_EQ(ReadTestFile(Dest), "A\nB");
}

TEST_F(MailTask, CombinedPDFLikeOutputCommitsEachMessage)
{
    Options.SetConvertType(mctPDF);
    Options.SetCombineFiles(true);
    TTestMailTask Task(&Options);
    const QString Dest = Out(QStringLiteral("all.pdf"));
    Task.StartCombine(Dest);
    TMailSourceInfo A(NewTestMessage(QStringLiteral("A"))), B(NewTestMessage(QStringLiteral("B")));
    EXPECT_EQ(Task.DoConvert(QStringLiteral("a.eml"), Out(QStringLiteral("a.pdf")), A.Chain()), trDone);
    EXPECT_EQ(Task.DoConvert(QStringLiteral("b.eml"), Out(QStringLiteral("b.pdf")), B.Chain()), trDone);
    // Here each message is committed to a file of its own straight away, and the task collects the
    // files in CombineFiles().
    EXPECT_EQ(Task.Commits, QStringList({Out(QStringLiteral("a.pdf")), Out(QStringLiteral("b.pdf"))}));
    // the combine at the end of the run gets both files
    ASSERT_NE(Task.CombineFiles(), nullptr);
    ASSERT_EQ(Task.CombineFiles()->size(), 2u);
    EXPECT_EQ(Task.CombineFiles()->at(1).FileName, Out(QStringLiteral("b.pdf")));
    EXPECT_EQ(Task.EndCombine(Dest), trDone);
    // EndCombine() adds no commit of its own in this mode; the count stays at two.
    EXPECT_EQ(Task.Commits.size(), 2);
}

TEST_F(MailTask, DatesPrintShiftedToUTCOnRequest)
{
    TTestMailTask Task(&Options);
    // A TDateTime counts days, so a date and a time of day, which is a fraction of a day, can
    // simply be added.
    const TDateTime Local = EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0);
    // Zero means that there is no date and gives an empty text.
    EXPECT_EQ(Task.FormatMailDate(0), QString());
    EXPECT_EQ(Task.FormatMailDate(Local), FormatDateTime(QStringLiteral("c"), Local));
    Options.SetFields(Options.Fields() | mitDateUTC);
    // The offset is in seconds and a day has 86400 of them. Two hours east of UTC, 7200 / 86400 is
    // taken off, and 12:00 becomes 10:00.
    const TDateTime UTC = Local - DateTimeToQDateTime(Local).offsetFromUtc() / 86400.0;
    EXPECT_EQ(Task.FormatMailDate(Local), FormatDateTime(QStringLiteral("c"), UTC) + QStringLiteral(" UTC"));
}

TEST_F(MailTask, ReceivedMacroTakesTheDeliveryDate)
{
    TTestMailTask Task(&Options);
    const TFakeMessagePtr Msg = NewTestMessage(QStringLiteral("M"));
    Task.SetMessage(Msg);
    TMacro Macro{QStringLiteral("received"), QStringLiteral("yyyy-mm-dd"), {}};
    // The task answers the macros of the options' title, so the test calls that handler as the
    // title would. Without a delivery date the macro falls back to a different one.
    Options.Title()->OnGetMacro()(nullptr, Macro, 1, 1, {});
    EXPECT_EQ(Macro.Value, FormatDateTime(QStringLiteral("yyyy-mm-dd"), 45000.5));
    Msg->Dates.insert(mdDelivery, EncodeDate(2020, 2, 3));
    Options.Title()->OnGetMacro()(nullptr, Macro, 1, 1, {});
    EXPECT_EQ(Macro.Value, QStringLiteral("2020-02-03"));

    int Others = 0;
    // A macro that the task does not fill itself, such as "page", is passed on to the handlers
    // added here.
    Task.MacroEvents().push_back([&Others](TCommentProperties*, TMacro&, int, int, const QString&) { ++Others; });
    TMacro Page{QStringLiteral("page"), {}, {}};
    Options.Title()->OnGetMacro()(nullptr, Page, 1, 1, {});
    EXPECT_EQ(Others, 1);
}

TEST_F(MailTask, AttachedMessagesStopAtTheDepthCap)
{
    Options.SetConvertType(mctPDF);
    Options.SetAttach(TAttachOptions(aotConvertMsg));
    TTestMailTask Task(&Options);
    // A message that carries itself as an attached message.
    const TFakeMessagePtr Msg = NewTestMessage(QStringLiteral("Loop"));
    Msg->AddAttach(QStringLiteral("loop.eml"), "x")->Message = Msg;
    TMailSourceInfo Source(Msg);
    // The counter is static, so it also takes in the commits of attached messages and has to start
    // from zero here.
    TTestMailTask::AllCommits = 0;
    EXPECT_EQ(Task.DoConvert(QStringLiteral("loop.eml"), Out(QStringLiteral("loop.pdf")), Source.Chain()), trDone);
    // One commit is for the outer message and one for each level of attached messages down to the
    // cap; without the cap this loop would not end.
    EXPECT_EQ(TTestMailTask::AllCommits, 1 + MaxMailNestingDepth);
    Msg->AttachList->Items.clear();  // breaks the reference cycle
}

TEST_F(MailTask, ExceptionSourceSavesOnlyForeignSources)
{
    TTestMailTask Task(&Options);
    // With no message loaded there is nothing to save, so the path comes back as it is.
    EXPECT_EQ(Task.GetExceptionSource(QStringLiteral("/x/a.txt")), QStringLiteral("/x/a.txt"));
    Task.SetMessage(NewTestMessage(QStringLiteral("Saved")));
    // A .msg file, in capitals or not, already is a single message and is named as it stands. A
    // .pst file is a store of messages, so the current one is written to a file of its own.
    EXPECT_EQ(Task.GetExceptionSource(QStringLiteral("/x/a.MSG")), QStringLiteral("/x/a.MSG"));
    const QString Saved = Task.GetExceptionSource(QStringLiteral("/x/a.pst"));
    EXPECT_TRUE(QFileInfo(Saved).fileName().startsWith(QLatin1String("mail")));
    EXPECT_TRUE(ReadTestFile(Saved).contains("Subject: Saved"));
    QFile::remove(Saved);
}
