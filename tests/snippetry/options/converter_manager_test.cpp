/*
 * Drives the registry of conversion tasks and the common behaviour of a task: destination checks,
 * progress, messages, combining, packing and downloads. The tests work on real files in a
 * temporary folder, and the task reads its options from the fixture's option set, so options are
 * set there before the call under test. A test task records its conversions, a recording
 * controller plays the host that answers questions, and a small loopback server stands in for the
 * web. Message handler, global registry and crash report lists are shared by the process and need
 * care between tests.
 */
#include "snippetry/options/converter_manager.h"

#include "common/test_files.h"
#include "platform/archives/archives.h"
#include "platform/core/crash_report.h"
#include "platform/net/http_client.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/property_walker.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// The inner end of the property path Title, Numeration, FileIndex that SetFileIndex fills in by
// name.
class TNumeration : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int FileIndex MEMBER FileIndex)

public:
    int FileIndex = 0;
};

class TTitle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Numeration READ Numeration)

public:
    // Returns the address of a member, so the pointer is valid as long as the title and must not
    // be deleted.
    QObject* Numeration() { return &FNumeration; }

private:
    TNumeration FNumeration;
};

// An option set with a convert type and a title with numbering.
class TTaskTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TConvertType ConvertType MEMBER ConvertType)
    Q_PROPERTY(QObject* Title READ Title)

public:
    // The combine function is looked up by the key without its prefix: ctZZTEST is registered as
    // "ZZTEST", and nothing here registers one for ctOTHER.
    enum TConvertType
    {
        ctZZTEST,
        ctOTHER
    };
    Q_ENUM(TConvertType)

    TConvertType ConvertType = ctZZTEST;
    QObject* Title() { return &FTitle; }

private:
    TTitle FTitle;
};

// Writes what it converts into Dest.
class TTestTask : public TCustomTask
{
public:
    using TCustomTask::AddBadHost;
    using TCustomTask::TCustomTask;

    // QFile does not create folders, so a destination file in a new folder proves that the caller
    // made the folder first. The call is recorded before the file is opened.
    TTaskResult Convert(const QString& Source, const QString& Dest, void*) override
    {
        Converted << Source + " -> " + Dest;
        QFile F(Dest);
        if (F.open(QIODevice::WriteOnly))
            F.write(Source.toUtf8());
        return trDone;
    }

    QStringList Converted;
};

// Adds nothing but a type of its own, so that a test can tell which of two registrations it got.
class TOtherTask : public TTestTask
{
public:
    using TTestTask::TTestTask;
};

// Answers every question as told and records what it was asked.
class TRecordingController : public ITaskController
{
public:
    TTaskResult Answer = trDone;
    QString RenameTo;
    int DialogButton = idOK;
    std::vector<int> Events;
    QString LastMessage;
    QString LastDialogCheckText;

    void AskExistingFile(TCustomTask&, QString& Dest, TTaskResult& Result) override
    {
        // An empty RenameTo means the name offered by the task is left alone.
        if (!RenameTo.isEmpty())
            Dest = RenameTo;
        Result = Answer;
    }

    void RunGUIEvent(TCustomTask&, int EventID, TTaskResult& Result, void* Data) override
    {
        // The event number decides what Data points to, so a cast may be made only after its
        // number was matched.
        Events.push_back(EventID);
        if (EventID == geMessage)
            LastMessage = static_cast<TGUIMessageData*>(Data)->Message;
        if (EventID == geWrongProduct)
            LastMessage = static_cast<TGUIWrongProduct*>(Data)->FileName;
        if (EventID == geTaskDialog) {
            auto* Dialog = static_cast<TGUITaskDialogData*>(Data);
            LastMessage = Dialog->Config->Content;
            LastDialogCheckText = Dialog->Config->VerificationText;
            // The pressed button goes back to the task through the same structure that brought the
            // dialog's texts.
            Dialog->Button = DialogButton;
        }
        Result = Answer;
    }
};

class ConverterManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path() + '/';
    }

    // Creates a file below the temporary folder, with subfolders allowed in the name, and returns
    // its full path.
    QString Make(const QString& Name, const QByteArray& Data = "x")
    {
        const QString Path = Root + Name;
        WriteTestFile(Path, Data);
        return Path;
    }

    QTemporaryDir Dir;
    QString Root;
    TTaskTestProperties Props;
};

// A Qt message handler is a plain function and cannot carry a capture, so the string to fill is
// reached through this pointer. Null means that nobody is listening.
QString* CapturedDebug = nullptr;

void CaptureDebug(QtMsgType, const QMessageLogContext&, const QString& Message)
{
    // Messages are joined without a separator; two of them reading "TTestTask" give
    // "TTestTaskTTestTask".
    if (CapturedDebug)
        *CapturedDebug += Message;
}

TEST_F(ConverterManager, TaskRegistrations)
{
    // A manager of its own keeps these registrations out of the global one.
    TConverterManager Manager;
    QString Debug;
    CapturedDebug = &Debug;
    const QtMessageHandler Old = qInstallMessageHandler(CaptureDebug);
    // The index is added to the base: 5 with base 100 registers the task as 105.
    Manager.RegisterTask({5}, 100, TaskClassOf<TTestTask>());
    EXPECT_EQ(Debug, "") << "registrations are silent by default";
    QLoggingCategory::setFilterRules(QStringLiteral("axsnippetry.tasks.debug=true"));
    Manager.RegisterTask({1, 3}, 100, TaskClassOf<TTestTask>());
    // An empty rule set takes the debug rule back, and the next lines restore the old handler and
    // clear the pointer before Debug goes away.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(Old);
    CapturedDebug = nullptr;
    EXPECT_EQ(Debug, "TTestTaskTTestTask");

    EXPECT_EQ(Manager.GetTask(101), TaskClassOf<TTestTask>());
    EXPECT_EQ(Manager.GetTask(103), TaskClassOf<TTestTask>());
    // Neither the gap between 101 and 103 nor the bare index without its base is registered.
    EXPECT_EQ(Manager.GetTask(102), nullptr);
    EXPECT_EQ(Manager.GetTask(1), nullptr);
    // A taken index is refused, by SetTask and RegisterTask alike, and the check after them shows
    // that the first class is still in place.
    EXPECT_THROW(Manager.SetTask(103, TaskClassOf<TOtherTask>()), EListError);
    EXPECT_THROW(Manager.RegisterTask({3}, 100, TaskClassOf<TOtherTask>()), EListError);
    EXPECT_EQ(Manager.GetTask(103), TaskClassOf<TTestTask>());

    // Forced registrations take the index as it is and replace.
    Manager.RegisterTaskForce({101, 7}, TaskClassOf<TOtherTask>());
    EXPECT_EQ(Manager.GetTask(101), TaskClassOf<TOtherTask>());
    EXPECT_EQ(Manager.GetTask(7), TaskClassOf<TOtherTask>());

    const std::unique_ptr<TCustomTask> Task = Manager.GetTask(7)->Create(&Props);
    EXPECT_NE(dynamic_cast<TOtherTask*>(Task.get()), nullptr);

    Manager.Clear();
    EXPECT_EQ(Manager.GetTask(101), nullptr);
}

TEST_F(ConverterManager, CombineRegistrations)
{
    TConverterManager Manager;
    Manager.RegisterCombine("PDF", [](TCustomTask&, const QString&) { return trSkip; });
    EXPECT_THROW(Manager.RegisterCombine("PDF", [](TCustomTask&, const QString&) { return trDone; }), EListError);
    // Convert types are matched exactly.
    EXPECT_EQ(Manager.GetCombine("pdf"), nullptr);
    ASSERT_NE(Manager.GetCombine("PDF"), nullptr);
    TTestTask Task(&Props);
    // The result trSkip belongs to the function registered first, so the refused second one left
    // no trace.
    EXPECT_EQ((*Manager.GetCombine("PDF"))(Task, "x"), trSkip);
}

TEST_F(ConverterManager, EndCombineCallsTheFunctionOfTheConvertType)
{
    // The registered function stays in the global manager after this test, so it must not use
    // locals of the test; a static outlives them.
    static QStringList Calls;
    // The initializer of a static runs once in the process. Registering the same convert type a
    // second time would throw EListError.
    static const bool Registered = [] {
        ::ConverterManager().RegisterCombine("ZZTEST", [](TCustomTask&, const QString& Dest) {
            Calls << Dest;
            return trCancel;
        });
        return true;
    }();
    ASSERT_TRUE(Registered);
    TXMLLog Log;
    Log.Open(Root + "log.xml");
    Props.SetXMLLog(&Log);
    TTestTask Task(&Props);
    Task.StartCombine(Root + "all.pdf");
    EXPECT_EQ(Task.Destination(), Root + "all.pdf");
    // trCancel is used because a task without a combine function returns trDone; the two cases
    // cannot be mixed up.
    EXPECT_EQ(Task.EndCombine(Root + "all.pdf"), trCancel);
    EXPECT_EQ(Calls, QStringList({Root + "all.pdf"}));
    TxmlNode* Combine = Log.XML()->Find("combine");
    // The lookups go down the log level by level, and a failed one ends the test before a null
    // node is used.
    ASSERT_NE(Combine, nullptr);
    TxmlNode* Destination = Combine->Find("destination");
    ASSERT_NE(Destination, nullptr);
    ASSERT_NE(Destination->Find("file"), nullptr);
    EXPECT_EQ(Destination->Find("file")->GetValues("path"), Root + "all.pdf");

    Props.ConvertType = TTaskTestProperties::ctOTHER;
    EXPECT_EQ(Task.EndCombine(Root + "all.pdf"), trDone);
    EXPECT_EQ(Calls.size(), 1);
    // Log is destroyed at the end of this body while Props lives on in the fixture, so the pointer
    // is taken back first.
    Props.SetXMLLog(nullptr);
}

TEST_F(ConverterManager, DoProgressArithmetic)
{
    struct TCase
    {
        int Steps, Step, Percent, Expected;
    };
    // The percentage is limited to 0 to 100 and then placed within its step: step 2 of 2 at 50 is
    // (100 + 50) / 2 = 75. Step 3 of 3 at 0 is 200 / 3, cut to 66.
    const std::vector<TCase> Cases = {
        {2, 2, 50, 75}, {2, 1, 50, 25}, {1, 1, 100, 100}, {1, 1, 150, 100}, {4, 1, -50, 0}, {3, 3, 0, 66},
    };
    for (const TCase& C : Cases) {
        TTestTask Task(&Props);
        // A value the arithmetic cannot produce, so a handler that was not called shows up as a
        // failure.
        int Reported = -1;
        Task.SetOnProgress([&Reported](TCustomTask&, int Percent, bool&) { Reported = Percent; });
        Task.SetProgressSteps(C.Steps);
        Task.SetProgressStep(C.Step);
        bool Cancel = false;
        Task.DoProgress(C.Percent, Cancel);
        EXPECT_EQ(Reported, C.Expected) << C.Steps << " " << C.Step << " " << C.Percent;
        EXPECT_FALSE(Task.IsCanceled());
    }
}

TEST_F(ConverterManager, CancelIsSticky)
{
    TTestTask Task(&Props);
    int Calls = 0;
    // Asks to cancel in the first call and withdraws it in the second. The task must stay
    // cancelled all the same.
    Task.SetOnProgress([&Calls](TCustomTask&, int, bool& Cancel) { Cancel = ++Calls == 1; });
    bool Cancel = false;
    Task.DoProgress(10, Cancel);
    EXPECT_TRUE(Task.IsCanceled());
    Cancel = false;
    Task.DoProgress(20, Cancel);
    EXPECT_TRUE(Task.IsCanceled());

    // Without a handler the answer is the task's state.
    TTestTask Child(&Props);
    Task.SetOnProgress({});
    Cancel = false;
    Task.DoProgress(30, Cancel);
    EXPECT_TRUE(Cancel);
    Cancel = false;
    // The second task shares the option set but not the cancelled state, which belongs to the
    // single task.
    Child.DoProgress(30, Cancel);
    EXPECT_FALSE(Cancel);
}

TEST_F(ConverterManager, CreateChildSharesControllerAndProgress)
{
    auto Controller = std::make_shared<TRecordingController>();
    TTestTask Owner(&Props);
    Owner.SetController(Controller);
    int Reported = -1;
    Owner.SetOnProgress([&Reported](TCustomTask&, int Percent, bool&) { Reported = Percent; });
    TTaskTestProperties Other;
    const auto Child = TCustomTask::CreateChild<TTestTask>(Owner, &Other);
    EXPECT_EQ(Child->Controller(), Controller);
    EXPECT_EQ(Child->Properties(), &Other);
    bool Cancel = false;
    // The child has no handler of its own; the call arrives at the handler of the owner with the
    // value unchanged.
    Child->DoProgress(40, Cancel);
    EXPECT_EQ(Reported, 40);
    // Without an option set in the call the child takes that of its owner.
    EXPECT_EQ(TCustomTask::CreateChild<TTestTask>(Owner)->Properties(), &Props);
}

TEST_F(ConverterManager, CheckDestinationFileModes)
{
    struct TCase
    {
        TCheckFileMode Mode;
        bool WithController;
        TTaskResult Answer;
        TTaskResult Expected;
        bool StillThere;
    };
    // In ask mode without a controller the file is overwritten; with one, its answer decides. The
    // existing file is deleted just in the cases that end in trDone.
    const std::vector<TCase> Cases = {
        {cfmSkip, false, trDone, trSkip, true},       {cfmCancel, false, trDone, trCancel, true},
        {cfmOverwrite, false, trDone, trDone, false}, {cfmAsk, false, trDone, trDone, false},
        {cfmAsk, true, trSkip, trSkip, true},         {cfmAsk, true, trDone, trDone, false},
    };
    for (const TCase& C : Cases) {
        // Made anew for the case, because some of the cases delete it.
        const QString Dest = Make("out/a.pdf");
        Props.SetCheckFileMode(C.Mode);
        TTestTask Task(&Props);
        auto Controller = std::make_shared<TRecordingController>();
        Controller->Answer = C.Answer;
        if (C.WithController)
            Task.SetController(Controller);
        // The check may change the name it is given, so it gets a copy and Dest stays available
        // for comparison.
        QString Name = Dest;
        EXPECT_EQ(Task.CheckDestinationFile(Name, true), C.Expected) << int(C.Mode);
        EXPECT_EQ(Name, Dest);
        EXPECT_EQ(QFile::exists(Dest), C.StillThere) << int(C.Mode);
    }

    // Without the delete flag nothing is deleted.
    const QString Dest = Make("out/b.pdf");
    Props.SetCheckFileMode(cfmOverwrite);
    TTestTask Task(&Props);
    QString Name = Dest;
    EXPECT_EQ(Task.CheckDestinationFile(Name, false), trDone);
    EXPECT_TRUE(QFile::exists(Dest));
    // A missing destination needs nothing.
    Name = Root + "out/none.pdf";
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trDone);
}

TEST_F(ConverterManager, CheckDestinationFileKeepsExtensionAndRenames)
{
    const QString Dest = Make("out/a.pdf");
    Props.SetCheckFileMode(cfmAsk);
    TTestTask Task(&Props);
    auto Controller = std::make_shared<TRecordingController>();
    Controller->RenameTo = Root + "out/other.txt";
    Task.SetController(Controller);
    QString Name = Dest;
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trDone);
    // The host chose other.txt, but the extension of the original destination is kept. The old
    // file is not deleted, since the new name no longer refers to it.
    EXPECT_EQ(Name, Root + "out/other.pdf");
    EXPECT_TRUE(QFile::exists(Dest));

    // Rename mode keeps the existing file and picks a free name.
    Props.SetCheckFileMode(cfmRename);
    Name = Dest;
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trDone);
    // The counter starts at 000 and has three digits.
    EXPECT_EQ(Name, Root + "out/a (000).pdf");
    EXPECT_TRUE(QFile::exists(Dest));
}

TEST_F(ConverterManager, CombinedIntermediatesAreNotChecked)
{
    const QString Dest = Make("out/a.pdf");
    Props.SetCheckFileMode(cfmSkip);
    Props.SetCombineFiles(true);
    // With combining on and this flag off, the single files are just parts of a later result. Skip
    // mode would otherwise answer trSkip here, and the delete flag would matter.
    Props.SetPropertyOptions(Props.PropertyOptions() & ~TPropertyOptions(potControlCombine));
    TTestTask Task(&Props);
    Task.SetFileIndex(1);
    QString Name = Dest;
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trDone);
    EXPECT_TRUE(QFile::exists(Dest));
}

TEST_F(ConverterManager, DestinationThatIsASource)
{
    const QString Source = Make("in/a.pdf");
    // Being in the source list is what protects the file: overwrite mode together with the delete
    // flag would otherwise remove the source before it is read.
    Props.List().Add(Source);
    Props.SetCheckFileMode(cfmOverwrite);
    Props.SetPropertyOptions(Props.PropertyOptions() | potAutoRenameIfExists);
    TTestTask Task(&Props);
    QString Name = Source;
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trDone);
    EXPECT_EQ(Name, Root + "in/a (000).pdf");
    // With 000 taken on disk, the next free number is used.
    Make("in/a (000).pdf");
    Name = Source;
    Task.CheckDestinationFile(Name, true);
    EXPECT_EQ(Name, Root + "in/a (001).pdf");
    EXPECT_TRUE(QFile::exists(Source));

    // Without auto-rename the host is told; its "done" counts as skip.
    Props.SetPropertyOptions(Props.PropertyOptions() & ~TPropertyOptions(potAutoRenameIfExists));
    Name = Source;
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trSkip);
    auto Controller = std::make_shared<TRecordingController>();
    Task.SetController(Controller);
    // The controller answers trDone by default. That must not let the conversion go on over its
    // own source, so it becomes trSkip, while trCancel below is passed on as it is.
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trSkip);
    EXPECT_EQ(Controller->LastMessage,
              Source + "\rCan not convert file to itself\rPlease, select another folder for output files");
    Controller->Answer = trCancel;
    EXPECT_EQ(Task.CheckDestinationFile(Name, true), trCancel);
    EXPECT_TRUE(QFile::exists(Source));
}

TEST_F(ConverterManager, DoConvertMakesTheFolderAndRecordsIntermediates)
{
    const QString Source = Make("in/a.doc");
    Props.SetCombineFiles(true);
    Props.SetPropertyOptions(Props.PropertyOptions() & ~TPropertyOptions(potControlCombine));
    TTestTask Task(&Props);
    EXPECT_FALSE(Task.IsNeedCombine());
    // Two folder levels are missing, and both have to be created before Convert opens the file.
    const QString Dest = Root + "new/deep/a.pdf";
    EXPECT_EQ(Task.DoConvert(Source, Dest, nullptr), trDone);
    EXPECT_EQ(Task.Converted, QStringList({Source + " -> " + Dest}));
    EXPECT_TRUE(QFile::exists(Dest));
    EXPECT_EQ(Task.Destination(), Dest);
    // Fatal on failure, because front() must not be called on an empty list.
    ASSERT_TRUE(Task.IsNeedCombine());
    EXPECT_EQ(Task.CombineFiles()->front().FileName, Dest);
    EXPECT_EQ(Task.CombineFiles()->front().Source->SourceFile(), Source);

    // A destination the check refuses is not converted.
    Props.SetCheckFileMode(cfmSkip);
    Props.SetCombineFiles(false);
    TTestTask Task2(&Props);
    // The first task has already written Dest, so skip mode now finds an existing file, and
    // Convert is not reached.
    EXPECT_EQ(Task2.DoConvert(Source, Dest, nullptr), trSkip);
    EXPECT_TRUE(Task2.Converted.isEmpty());

    // Clearing deletes the recorded files from the disk as well as emptying the list.
    Task.ClearCombineFiles();
    EXPECT_FALSE(QFile::exists(Dest));
    EXPECT_FALSE(Task.IsNeedCombine());
}

TEST_F(ConverterManager, MessagesWithAndWithoutController)
{
    TTestTask Task(&Props);
    EXPECT_EQ(Task.ShowMessage("m", mtError), trSkip);
    EXPECT_EQ(Task.ShowMessage("id", "m", mtError), trSkip);
    EXPECT_EQ(Task.ShowWrongProduct(Root + "x.abc"), trSkip);
    // Of the three calls above, one adds to the error count.
    EXPECT_EQ(Props.LogInfo[liError], 1);

    auto Controller = std::make_shared<TRecordingController>();
    Task.SetController(Controller);
    Controller->Answer = trDone;
    EXPECT_EQ(Task.ShowMessage("hello", mtWarning), trDone);
    EXPECT_EQ(Controller->LastMessage, "hello");
    EXPECT_EQ(Task.ShowWrongProduct("w.abc"), trDone);
    EXPECT_EQ(Controller->LastMessage, "w.abc");
    Controller->DialogButton = idCancel;
    // For a dialog the button decides and not Answer, which is still trDone: cancel gives
    // trCancel, and OK, further down, gives trSkip.
    EXPECT_EQ(Task.ShowMessage("id", "dialog", mtError), trCancel);
    EXPECT_EQ(Controller->LastMessage, "dialog");
    EXPECT_EQ(Controller->LastDialogCheckText, "Do not stop on this error");
    Controller->DialogButton = idOK;
    EXPECT_EQ(Task.ShowMessage("id", "dialog", mtError), trSkip);
    // A message without an id arrives as a plain message event, one with an id as a task dialog.
    EXPECT_EQ(Controller->Events, std::vector<int>({geMessage, geWrongProduct, geTaskDialog, geTaskDialog}));
}

TEST_F(ConverterManager, GetUniDestination)
{
    TTestTask Task(&Props);
    Task.Destinations() << "/o/a.pdf"
                        << "/o/b (1).pdf"
                        << "/o/b.pdf";
    // The names are compared with the task's own list; none of these files has to exist. For b.pdf
    // the first candidate, b (1).pdf, is in the list too, so the result is b (2).pdf.
    EXPECT_EQ(Task.GetUniDestination("/o/c.pdf"), "/o/c.pdf");
    EXPECT_EQ(Task.GetUniDestination("/o/a.pdf"), "/o/a (1).pdf");
    EXPECT_EQ(Task.GetUniDestination("/o/b.pdf"), "/o/b (2).pdf");
}

TEST_F(ConverterManager, IsURL)
{
    EXPECT_TRUE(TCustomTask::IsURL("HTTPS://x"));
    EXPECT_TRUE(TCustomTask::IsURL("http://x"));
    EXPECT_FALSE(TCustomTask::IsURL("ftp://x"));
    // The scheme has to stand at the very start of the text, and ftp does not count as a URL here.
    EXPECT_FALSE(TCustomTask::IsURL("/http://x"));
}

TEST_F(ConverterManager, SetFileIndexNumbersTheTitle)
{
    TTestTask Task(&Props);
    Task.SetFileIndex(7);
    EXPECT_EQ(Task.FileIndex(), 7);
    EXPECT_EQ(Props.Title()->property("Numeration").value<QObject*>()->property("FileIndex").toInt(), 7);
    // A set without a Title property must not cause an error; the index is then kept in the task
    // alone.
    TCustomProperties Plain;
    TTestTask Task2(&Plain);
    Task2.SetFileIndex(3);
    EXPECT_EQ(Task2.FileIndex(), 3);
}

QStringList ZipEntries(const QString& ZipName)
{
    QStringList Names;
    for (const TArchiveEntry& Entry : ListArchive(ZipName))
        Names << Entry.Name;
    // Sorted so that the comparison does not depend on the order of the entries in the archive.
    Names.sort();
    return Names;
}

TEST_F(ConverterManager, PackFilesIntoFolderArchive)
{
    const QString Out = Root + "out/";
    const QString A = Make("out/a.pdf");
    const QString B = Make("out/sub/b.pdf");
    Props.SetDestination(Out);
    TTestTask Task(&Props);
    // The destination is a folder, so the archive gets the fixed name archive.zip inside it and
    // the entries keep their path below that folder.
    Task.SetDestination(Out);
    Task.Destinations() << A << B;
    const QString Cwd = QDir::currentPath();
    Task.PackFiles(TZipMethod::Best);
    // Packing must leave the current folder of the process as it was.
    EXPECT_EQ(QDir::currentPath(), Cwd);
    ASSERT_TRUE(QFile::exists(Out + "archive.zip"));
    EXPECT_EQ(ZipEntries(Out + "archive.zip"), QStringList({"a.pdf", "sub/b.pdf"}));
    // Packed files are removed from the disk and from the list; what remains is the archive.
    EXPECT_FALSE(QFile::exists(A));
    EXPECT_FALSE(QFile::exists(B));
    EXPECT_TRUE(Task.Destinations().isEmpty());
}

TEST_F(ConverterManager, PackFilesNames)
{
    struct TCase
    {
        QString PackFileName;
        QString Expected;
    };
    // An empty name gives the destination's own name with the extension zip. A relative name is
    // taken from the folder of the destination, and "packs/.." cancels out although no packs
    // folder was made. An absolute name is used as it is.
    const std::vector<TCase> Cases = {
        {"", "out/x.zip"},
        {"packs/../r.zip", "out/r.zip"},
        {"../zips/r.zip", "zips/r.zip"},
        {Root + "abs.zip", "abs.zip"},
    };
    for (const TCase& C : Cases) {
        // Both files are made again for the case, because packing deletes what it packed.
        const QString X = Make("out/x.pdf");
        const QString Y = Make("elsewhere/y.pdf");
        QDir().mkpath(Root + "zips");
        Props.SetDestination(X);
        Props.SetPackFileName(C.PackFileName);
        TTestTask Task(&Props);
        Task.SetDestination(X);
        Task.Destinations() << X << Y;
        Task.PackFiles(TZipMethod::Fastest);
        ASSERT_TRUE(QFile::exists(Root + C.Expected)) << C.PackFileName.toStdString();
        // A file outside the base folder goes in by its name alone.
        EXPECT_EQ(ZipEntries(Root + C.Expected), QStringList({"x.pdf", "y.pdf"}));
        QFile::remove(Root + C.Expected);
    }
}

TEST_F(ConverterManager, PackFilesNeedsDestinations)
{
    const QString X = Make("out/x.pdf");
    TTestTask Task(&Props);
    Task.Destinations() << X;
    Task.PackFiles(TZipMethod::Normal);  // the option set has no destination
    EXPECT_TRUE(QFile::exists(X));
    EXPECT_FALSE(QFile::exists(Root + "out/x.zip"));
}

TEST_F(ConverterManager, CrashHandlersLimitAttachments)
{
    const QString Small = Make("small.log");
    const QString Big = Make("big.bin");
    const QString JustBelow = Make("below.bin");
    // The limit itself is already too much: a file of exactly this size is left out, and one byte
    // less is accepted.
    ASSERT_TRUE(QFile::resize(Big, MaxCrashAttachmentSize));
    ASSERT_TRUE(QFile::resize(JustBelow, MaxCrashAttachmentSize - 1));
    // One name per line. Blanks around a name are cut off, and empty lines and missing files are
    // passed over.
    AttachmentList() = "  " + Small + "  \r\n\r\n" + Big + "\r\n" + Root + "missing.txt\r\n" + JustBelow;
    ReportLines() = QStringList({"Source = a", "Destination = b"});

    const TCrashReport Report = CollectCrashReport();
    EXPECT_TRUE(Report.Lines.contains("Source = a"));
    EXPECT_TRUE(Report.Lines.contains("Destination = b"));
    // Collecting takes the lines over and empties the list, so they cannot turn up in a later
    // report.
    EXPECT_TRUE(ReportLines().isEmpty());
    EXPECT_TRUE(Report.Attachments.contains(Small));
    EXPECT_TRUE(Report.Attachments.contains(JustBelow));
    EXPECT_FALSE(Report.Attachments.contains(Big));
    EXPECT_FALSE(Report.Attachments.contains(Root + "missing.txt"));
    // Nobody listed this file; the collection adds it by itself.
    EXPECT_TRUE(Report.Attachments.contains(GetTempFolder() + "Properties.xml"));
    // The list is shared by the process and is not emptied by the collection step's caller, so the
    // test does it.
    AttachmentList().clear();
}

// Serves one canned HTTP response on a loopback port.
class TOneShotServer
{
public:
    explicit TOneShotServer(QByteArray Response) : FResponse(std::move(Response))
    {
        FSocket = socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, which lets the system pick a free one; getsockname then tells
        // which it was.
        sockaddr_in Addr{};
        Addr.sin_family = AF_INET;
        Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FSocket, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr);
        socklen_t Len = sizeof Addr;
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&Addr), &Len);
        FPort = ntohs(Addr.sin_port);
        // Listening starts before the constructor returns, so a client can connect at once even if
        // the thread has not reached accept yet.
        listen(FSocket, 1);
        // The thread uses the object through this, so the object must stay in place until the
        // destructor has joined it.
        FThread = std::thread([this] {
            const int Client = accept(FSocket, nullptr, nullptr);
            if (Client < 0)
                return;
            char Buffer[4096];
            QByteArray Request;
            // Reads up to the blank line that ends the request header, which may arrive in several
            // pieces. An error or an early end stops the loop.
            while (!Request.contains("\r\n\r\n")) {
                const ssize_t n = read(Client, Buffer, sizeof Buffer);
                if (n <= 0)
                    break;
                Request.append(Buffer, n);
            }
            (void)!write(Client, FResponse.constData(), size_t(FResponse.size()));
            close(Client);
        });
    }
    ~TOneShotServer()
    {
        // Wakes a thread that still waits in accept because no client came; without it the join
        // could wait for ever. The socket is closed last, when the thread no longer uses it.
        shutdown(FSocket, SHUT_RDWR);
        FThread.join();
        close(FSocket);
    }
    QString Url(const QString& Path) const { return QString("http://127.0.0.1:%1%2").arg(FPort).arg(Path); }

private:
    QByteArray FResponse;
    int FSocket = -1;
    int FPort = 0;
    std::thread FThread;
};

// Builds a complete reply. ExtraHeader has to be empty or end with its own line break, as the next
// header line follows directly.
QByteArray Response(const QByteArray& ExtraHeader, const QByteArray& Body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(Body.size()) + "\r\n" + ExtraHeader
           + "Connection: close\r\n\r\n" + Body;
}

TEST_F(ConverterManager, DownloadFileNamesItByTheCleanedExtension)
{
    struct TCase
    {
        QByteArray Header;
        QString DefaultExt;
        QString ExpectedExt;
    };
    // The extension comes from the file name in the header, whose field name may be in capitals. A
    // name without one falls back to the default, which gets a dot if it lacks it, and a colon in
    // the extension turns into an underscore.
    const std::vector<TCase> Cases = {
        {"Content-Disposition: attachment; filename=\"report.docx\"\r\n", "pdf", ".docx"},
        {"CONTENT-DISPOSITION: attachment; filename=\"a/b.exe\"\r\n", "pdf", ".exe"},
        {"Content-Disposition: attachment; filename=\"../../x\"\r\n", "pdf", ".pdf"},
        {"Content-Disposition: attachment; filename=\"..\\\\..\\\\y.p:df\"\r\n", ".htm", ".p_df"},
        {"", ".htm", ".htm"},
    };
    QStringList Files;
    {
        TTestTask Task(&Props);
        for (const TCase& C : Cases) {
            // The server answers a single request, so the case needs its own.
            TOneShotServer Server(Response(C.Header, "body bytes"));
            QString FileName, Headers;
            Task.DownloadFile(Server.Url("/get"), C.DefaultExt, FileName, Headers);
            Files << FileName;
            // Folder parts in the sent name, such as "../../x", have no effect on where the file
            // is put.
            EXPECT_EQ(ExtractFolderPart(FileName), GetTempFolder()) << C.Header.constData();
            EXPECT_TRUE(ExtractNamePart(FileName).startsWith("tmp"));
            EXPECT_EQ(ExtractFileExt(FileName), C.ExpectedExt) << C.Header.constData();
            EXPECT_TRUE(Headers.startsWith("HTTP/1.1 200"));
            QFile F(FileName);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            EXPECT_EQ(F.readAll(), "body bytes");
        }
    }
    // The downloads go with the task.
    for (const QString& FileName : Files)
        EXPECT_FALSE(QFile::exists(FileName)) << FileName.toStdString();
}

TEST_F(ConverterManager, LoadToStream)
{
    TTestTask Task(&Props);
    QBuffer Local;
    Local.open(QIODevice::ReadWrite);
    Task.LoadToStream(Make("local.txt", "local data"), Local);
    // The stream is set back to its start after loading, so the caller can read it straight away.
    EXPECT_EQ(Local.pos(), 0);
    EXPECT_EQ(Local.readAll(), "local data");

    TOneShotServer Server(Response("", "remote data"));
    QBuffer Remote;
    Remote.open(QIODevice::ReadWrite);
    Task.LoadToStream(Server.Url("/r"), Remote);
    EXPECT_EQ(Remote.pos(), 0);
    EXPECT_EQ(Remote.readAll(), "remote data");

    // Added with capitals and asked for in small letters: host names are compared without regard
    // to case.
    Task.AddBadHost("Bad.Example");
    QBuffer Refused;
    Refused.open(QIODevice::ReadWrite);
    try {
        Task.LoadToStream("http://bad.example/x", Refused);
        // Reached only if the call returned normally, which would otherwise go unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EInternetError& E) {
        EXPECT_EQ(E.ErrorCode(), InternetErrorTimeout);
        EXPECT_EQ(E.Message(), InternetErrorText(InternetErrorTimeout));
    }
}

}  // namespace

#include "converter_manager_test.moc"
