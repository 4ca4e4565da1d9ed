/*
 * Runs TCustomConverter over real files in a temporary folder and checks what a run leaves behind:
 * results and their names, logs, trashed originals, archives and crash material. The fixture
 * registers TRunTask for RunTaskIndex and points the global Hooks at its own RunHooks. A test sets
 * RunHooks.Convert before Execute to choose what a conversion does, and reads the recorded calls
 * afterwards. Home, data and temporary folders are redirected below the same root, so the trash
 * and intermediate files can be inspected too. Smaller tests cover progress settings read from a
 * scheme and the virtual path kept with a file list entry.
 */
#include "snippetry/options/custom_converter.h"

#include "common/scoped_env.h"
#include "common/test_files.h"
#include "platform/archives/archives.h"
#include "platform/core/crash_report.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/property_walker.h"
#include "test_options.h"  // readable QString failures

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Index of the test task in the converter manager: ConvertTypeOrigin of the
// test options plus the ordinal of ctZZRUN.
constexpr quint8 RunTaskIndex = 250;

// Options that select the test task. ctZZRUN has ordinal 0, so it gives 250 + 0 = 250, the index
// the fixture registers; ctZZNONE gives 250 + 1 = 251, for which the fixture registers nothing.
// The order of the two values therefore matters.
class TRunProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TConvertType ConvertType MEMBER ConvertType)

public:
    enum TConvertType
    {
        ctZZRUN,
        ctZZNONE
    };
    // Makes the value names readable at run time. The tests meet this one again without its
    // prefix, as "ZZRUN", in the log and as the key of the combine function.
    Q_ENUM(TConvertType)

    TRunProperties() { DefaultExt = QStringLiteral("out"); }
    int ConvertTypeOrigin() override { return RunTaskIndex; }

    TConvertType ConvertType = ctZZRUN;
};

class TRunTask;

// What the test task and the combine function of "ZZRUN" do in one test.
struct TRunHooks
{
    // Replaces the default conversion (which writes "converted <name>").
    std::function<TTaskResult(TRunTask& Task, const QString& Source, const QString& Dest)> Convert;
    QStringList Converted;  // sources in the order they came
    int Combined = 0;       // calls of the combine function
};
// Points at the running test's RunHooks from SetUp to TearDown and is null otherwise. The
// converter creates the tasks itself, so this global is how they reach the fixture. They use it
// without a check, so a task may run only within that span.
TRunHooks* Hooks = nullptr;

class TRunTask : public TCustomTask
{
public:
    using TCustomTask::TCustomTask;

    TTaskResult Convert(const QString& Source, const QString& Dest, void*) override
    {
        // Recorded before the hook is called, so a source whose conversion throws or cancels is
        // still in the list. Tests compare this list with ConvertedCount to tell started files
        // from finished ones.
        Hooks->Converted << Source;
        if (Hooks->Convert)
            return Hooks->Convert(*this, Source, Dest);
        WriteTestFile(Dest, "converted " + ExtractNamePart(Source).toUtf8() + '\n');
        return trDone;
    }
};

// Joins the intermediate files of the task in their order.
void RegisterRunCombine()
{
    // The static initializer runs once per process, however many tests call SetUp. The function
    // stays registered after a test ends, so it captures nothing and looks up Hooks at each call.
    static const bool Registered = [] {
        ::ConverterManager().RegisterCombine(QStringLiteral("ZZRUN"), [](TCustomTask& Task, const QString& Dest) {
            ++Hooks->Combined;
            // Stays empty when the task has no list of files; the destination is then written
            // empty.
            QByteArray All;
            if (Task.CombineFiles())
                for (const TCustomTask::TCombineFile& File : *Task.CombineFiles())
                    All += ReadTestFile(File.FileName);
            WriteTestFile(Dest, All);
            return trDone;
        });
        return true;
    }();
    Q_UNUSED(Registered);
}

class TCountingConverter : public TCustomConverter
{
public:
    using TCustomConverter::TCustomConverter;
    // Counts the calls, so a test can see that the limit is announced once and not once for each
    // file left over.
    void LimitReached() override { ++Limits; }
    int Limits = 0;
};

// A project module that the tests fill by hand and make the process-wide
// one for their duration.
class TRunProjectData : public TProjectData
{
public:
    // Remembers the module that was current and puts it back on destruction. Nested objects must
    // therefore be destroyed in the reverse order of their creation, as local variables are.
    TRunProjectData() : FOld(ProjectData) { ProjectData = this; }
    ~TRunProjectData() override { ProjectData = FOld; }
    // Takes ownership of the tree, so the caller cannot use it afterwards.
    void SetScheme(std::unique_ptr<TxmlNode> Scheme) { FSchemeXML = std::move(Scheme); }

private:
    TProjectData* FOld;
};

// Builds a scheme with general values on the "converters" node and one "convert" child for each
// type. PDF overrides caption and style; TXT carries nothing but its name, so it shows what is
// taken from the parent.
std::unique_ptr<TxmlNode> ProgressScheme()
{
    auto Scheme = std::make_unique<TxmlNode>();
    TxmlNode* Converters = Scheme->Add("converters");
    Converters->SetValues("progress", "Working");
    Converters->SetValues("progressname", "bar");
    TxmlNode* Pdf = Converters->Add("convert");
    Pdf->SetValues("value", "PDF");
    Pdf->SetValues("progress", "Printing");
    Pdf->SetValues("progresstype", "SINGLE");
    Converters->Add("convert")->SetValues("value", "TXT");
    return Scheme;
}

class ConversionRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Ends with a slash, so the tests append relative names directly.
        Root = Dir.path() + u'/';
        // A private trash: the home and the data folder on the same volume
        // as the sources.
        QDir().mkpath(Root + "home/.local/share");
        // Intermediate files of combining and the saved properties are looked for here, through
        // TMPDIR below.
        QDir().mkpath(Root + "tmp");
        Home.emplace("HOME", QFile::encodeName(Root + "home"));
        DataHome.emplace("XDG_DATA_HOME", QFile::encodeName(Root + "home/.local/share"));
        TempDir.emplace("TMPDIR", QFile::encodeName(Root + "tmp"));
        ::ConverterManager().RegisterTaskForce({RunTaskIndex}, TaskClassOf<TRunTask>());
        RegisterRunCombine();
        // RunHooks is a member of the fixture, so a test can still replace its contents with
        // RunHooks = {} without making this pointer stale.
        Hooks = &RunHooks;
        // Both lists outlive a single test. Entries left by an earlier one would break the checks
        // for exact or empty crash material.
        AttachmentList().clear();
        ReportLines().clear();
    }

    void TearDown() override
    {
        ::ConverterManager().RegisterTaskForce({RunTaskIndex}, nullptr);
        // Reset before the fixture and its RunHooks are destroyed, so the pointer never outlives
        // its target.
        Hooks = nullptr;
        AttachmentList().clear();
        ReportLines().clear();
    }

    // Writes the sources (paths below Root) and lists them; the list's base
    // folder is found when asked.
    QStringList AddSources(const QStringList& Names, bool FindBase = true)
    {
        // Collects the full paths in list order, the order in which the tests expect the
        // conversions.
        QStringList Paths;
        for (const QString& Name : Names) {
            // The text holds the path below Root, so a file found later in the trash or under
            // another name can be traced back to its source.
            WriteTestFile(Root + Name, "source " + Name.toUtf8());
            Props.List().Add(Root + Name);
            Paths << Root + Name;
        }
        if (FindBase)
            Props.List().FindBasePath();
        return Paths;
    }

    // Follows the trash layout of the Linux desktops, with the files below XDG_DATA_HOME. It looks
    // for the plain file name, so sources checked this way need distinct names even when their
    // folders differ.
    QString TrashFile(const QString& Name) const { return Root + "home/.local/share/Trash/files/" + Name; }

    // Declared first and so destroyed last: the environment overrides and the properties go before
    // the folder is removed.
    QTemporaryDir Dir;
    QString Root;
    std::optional<TScopedEnv> Home;
    std::optional<TScopedEnv> DataHome;
    std::optional<TScopedEnv> TempDir;
    TRunHooks RunHooks;
    TRunProperties Props;
};

TEST_F(ConversionRun, ConvertsNamesLogsStampsAndTrashesOriginals)
{
    // b.doc lies one folder deeper. The base folder is in/, so its result must appear as
    // out/sub/b.out while the other two go directly into out/.
    const QStringList Sources = AddSources({"in/a.doc", "in/sub/b.doc", "in/c.doc"});
    // A date long past, so a match cannot come from the time at which the result was written.
    const QDateTime Old(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const QString& Source : Sources) {
        // setFileTime needs an open file, and ReadWrite opens it without cutting off the contents
        // that are compared later.
        QFile File(Source);
        ASSERT_TRUE(File.open(QIODevice::ReadWrite));
        ASSERT_TRUE(File.setFileTime(Old, QFileDevice::FileModificationTime));
    }
    Props.SetDestination(Root + "out/");
    Props.SetLogFileName(Root + "log.txt");
    Props.SetLogVerbosity(TLogOptionNames::lvDetail);
    Props.SetXMLLogFileName(Root + "log.xml");
    Props.SetCopyDateStamps(true);
    Props.SetDeleteOriginals(true);

    TCustomConverter Converter(&Props);
    QStringList Completed;
    Converter.SetOnComplete([&](TCustomConverter& Sender, const QString& Dest) {
        EXPECT_EQ(&Sender, &Converter);
        Completed << Dest;
    });
    ASSERT_TRUE(Converter.Execute());

    const QStringList Expected = {Root + "out/a.out", Root + "out/sub/b.out", Root + "out/c.out"};
    EXPECT_EQ(Converter.ConvertedCount(), 3);
    EXPECT_EQ(RunHooks.Converted, Sources);
    EXPECT_EQ(Completed, Expected);
    EXPECT_EQ(ReadTestFile(Expected[1]), "converted b.doc\n");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(Expected[i]).lastModified(), Old) << i;
        // The originals are in the trash, not gone.
        EXPECT_FALSE(QFile::exists(Sources[i])) << i;
        // For the second file this expects the trashed b.doc to read "source in/sub/b.doc", which
        // proves that the original itself was moved and not a result.
        EXPECT_EQ(ReadTestFile(TrashFile(ExtractNamePart(Sources[i]))),
                  "source " + Sources[i].mid(Root.size()).toUtf8());
    }

    const QString Log = QString::fromUtf8(ReadTestFile(Root + "log.txt"));
    EXPECT_EQ(Log.count("operation completed successfully"), 3);
    EXPECT_TRUE(Log.contains(Sources[2]));

    // Read from the tree the properties hold after the run, not from the file on disk.
    const TxmlNode* Files = Props.XMLLog()->XML()->Find("files");
    ASSERT_NE(Files, nullptr);
    ASSERT_EQ(Files->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TxmlNode* File = Files->GetNodes(i);
        EXPECT_EQ(File->GetValues("path"), Sources[i]);
        EXPECT_EQ(File->GetValues("type"), "doc");
        EXPECT_EQ(File->GetValues("result"), "success");
        EXPECT_EQ(File->GetValues("destination"), Expected[i]);
    }
    // Nothing failed: no crash material.
    EXPECT_TRUE(ReportLines().isEmpty());
}

TEST_F(ConversionRun, CombinesAndTrashesTheOriginalsAtTheEnd)
{
    const QStringList Sources = AddSources({"in/a.doc", "in/b.doc", "in/c.doc"});
    // With potControlCombine set, each task is given the final destination. Taking it out sends
    // each result to an intermediate file first and leaves the joining to the registered combine
    // function.
    Props.SetPropertyOptions(Props.PropertyOptions() & ~TPropertyOptions(potControlCombine));
    Props.SetCombineFiles(true);
    Props.SetDeleteOriginals(true);
    Props.SetDestination(Root + "all.out");
    Props.SetXMLLogFileName(Root + "log.xml");
    // Deletion waits for the combined file.
    RunHooks.Convert = [&](TRunTask&, const QString& Source, const QString& Dest) {
        for (const QString& Original : Sources)
            EXPECT_TRUE(QFile::exists(Original));
        WriteTestFile(Dest, ExtractNamePart(Source).toUtf8() + ';');
        return trDone;
    };

    TCustomConverter Converter(&Props);
    QStringList Completed;
    Converter.SetOnComplete([&](TCustomConverter&, const QString& Dest) { Completed << Dest; });
    ASSERT_TRUE(Converter.Execute());

    EXPECT_EQ(RunHooks.Combined, 1);
    // The parts carry their source names, so this checks the order of joining as well as its
    // completeness.
    EXPECT_EQ(ReadTestFile(Root + "all.out"), "a.doc;b.doc;c.doc;");
    // Intermediate files went with the task.
    EXPECT_TRUE(QDir(Root + "tmp").entryList({"combine*"}, QDir::Files).isEmpty());
    ASSERT_FALSE(Completed.isEmpty());
    // Only the last report is pinned; the test leaves open whether the intermediate files are
    // reported as well.
    EXPECT_EQ(Completed.last(), Root + "all.out");
    for (const QString& Source : Sources) {
        EXPECT_FALSE(QFile::exists(Source));
        EXPECT_TRUE(QFile::exists(TrashFile(ExtractNamePart(Source))));
    }
    EXPECT_EQ(Props.LogInfo[liSuccess], 1);  // "combine complete" only
    const TxmlNode* Combine = Props.XMLLog()->XML()->Find("combine");
    ASSERT_NE(Combine, nullptr);
    ASSERT_NE(Combine->Find("destination"), nullptr);
    EXPECT_EQ(Combine->Find("destination")->Find("file")->GetValues("path"), Root + "all.out");
    ASSERT_NE(Combine->Find("source"), nullptr);
    EXPECT_EQ(Combine->Find("source")->Count(), 3);
}

TEST_F(ConversionRun, PacksTheResultsUnlessCancelled)
{
    struct TCase
    {
        const char* Name;
        bool CancelByResult;    // the second file answers trCancel
        bool CancelByProgress;  // the second file's progress handler cancels
        bool Combine;
    };
    // Each way of cancelling is tried with and without combining, because the two differ in when
    // originals are deleted. The single whole run is the counterpart in which packing has to
    // happen.
    const std::vector<TCase> Cases = {
        {"whole run", false, false, false},
        {"cancel result", true, false, false},
        {"cancel progress", false, true, false},
        {"cancel result, combine", true, false, true},
        {"cancel progress, combine", false, true, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A folder for each case, so an archive or result from the previous case cannot satisfy a
        // check.
        QTemporaryDir CaseDir(Root + "case-XXXXXX");
        const QString Base = CaseDir.path() + u'/';
        // Clears the hook and both counters, which would otherwise add up over the cases.
        RunHooks = {};
        TRunProperties P;
        for (const char* Name : {"a.doc", "b.doc", "c.doc"}) {
            WriteTestFile(Base + "in/" + Name, "x");
            P.List().Add(Base + "in/" + Name);
        }
        P.List().FindBasePath();
        P.SetDestination(Base + "out/");
        // A bare name: the archive is expected in the out/ folder, beside the results.
        P.SetPackFileName("all.zip");
        P.SetDeleteOriginals(true);
        if (Case.Combine) {
            P.SetPropertyOptions(P.PropertyOptions() & ~TPropertyOptions(potControlCombine));
            P.SetCombineFiles(true);
            P.SetDestination(Base + "out/all.out");
        }
        RunHooks.Convert = [&](TRunTask& Task, const QString& Source, const QString& Dest) {
            WriteTestFile(Dest, "y");
            if (!Source.endsWith("b.doc"))
                return trDone;
            if (Case.CancelByProgress) {
                bool Cancel = false;
                Task.DoProgress(50, Cancel);
            }
            // In the progress cases the task still answers trDone, so the run has to stop because
            // of the handler's Cancel alone.
            return Case.CancelByResult ? trCancel : trDone;
        };
        TCustomConverter Converter(&P);
        // Called only in the progress cases, since no other case reports progress. The percentage
        // must arrive exactly as the task gave it.
        Converter.SetOnProgress([&](TCustomConverter& Sender, int Percent, bool& Cancel) {
            EXPECT_EQ(&Sender, &Converter);
            EXPECT_EQ(Percent, 50);
            Cancel = true;
        });
        const bool Cancelled = Case.CancelByResult || Case.CancelByProgress;
        EXPECT_EQ(Converter.Execute(), !Cancelled);
        // The second of three files cancels and is itself recorded, so a cancelled run shows 2 and
        // c.doc is never started.
        EXPECT_EQ(RunHooks.Converted.size(), Cancelled ? 2 : 3);
        EXPECT_EQ(P.LogInfo[liWarning], Cancelled ? 1 : 0);
        // Zero in all cases: the whole run does not combine, and both combining cases are
        // cancelled before the joining.
        EXPECT_EQ(RunHooks.Combined, 0);
        EXPECT_EQ(QFile::exists(Base + "out/all.zip"), !Cancelled);
        // A cancelled run keeps what was finished. Without combining, a.out is there and a.doc has
        // already been deleted, as originals go file by file. With combining, a.doc must still
        // exist, because its contents have not reached a combined file.
        if (Cancelled) {
            if (!Case.Combine) {
                EXPECT_TRUE(QFile::exists(Base + "out/a.out"));
            }
            // Deferred deletion (combining) never happened.
            EXPECT_EQ(QFile::exists(Base + "in/a.doc"), Case.Combine);
            continue;
        }
        QStringList Entries;
        for (const TArchiveEntry& Entry : ListArchive(Base + "out/all.zip"))
            Entries << Entry.Name;
        // Sorted because the order of entries in the archive is not part of the check.
        Entries.sort();
        EXPECT_EQ(Entries, QStringList({"a.out", "b.out", "c.out"}));
        // Packing moves the results: once in the archive, they are gone from the folder.
        EXPECT_FALSE(QFile::exists(Base + "out/a.out"));
    }
}

TEST_F(ConversionRun, LimitCountStopsTheRun)
{
    AddSources({"in/1.doc", "in/2.doc", "in/3.doc", "in/4.doc", "in/5.doc"});
    Props.SetDestination(Root + "out/");
    Props.SetLimitCount(2);
    TCountingConverter Converter(&Props);
    // Reaching the limit is not a failure: Execute still returns true, although three of the five
    // files were left alone.
    EXPECT_TRUE(Converter.Execute());
    EXPECT_EQ(Converter.ConvertedCount(), 2);
    EXPECT_EQ(RunHooks.Converted.size(), 2);
    EXPECT_EQ(Converter.Limits, 1);
    EXPECT_FALSE(QFile::exists(Root + "out/3.out"));

    // Counting starts again with every run.
    Props.SetLimitCount(1);
    // The first run left 1.out behind, so the second must be allowed to overwrite it.
    Props.SetCheckFileMode(cfmOverwrite);
    EXPECT_TRUE(Converter.Execute());
    // One, not three: the two conversions of the first run are not carried over.
    EXPECT_EQ(Converter.ConvertedCount(), 1);
}

// Asks for names without running a conversion, so each case shows the naming rules by themselves.
TEST_F(ConversionRun, DestinationNames)
{
    struct TCase
    {
        const char* Name;
        // Many cases have a second source only because a lone file follows rules of its own. For
        // one source, a destination without a closing slash or mask is the result's full name, so
        // named.pdf keeps its extension.
        QStringList Sources;  // below Root unless a web address
        bool FindBase;
        QString Destination;  // "{R}" stands for Root
        bool Keep;
        // 0 keeps the whole path below the base, 1 keeps the name alone, and 2 keeps the first
        // folder of the full path.
        int Level;
        // Counted from zero. An index past the end gives the destination folder without a file
        // name.
        int Index;
        QString Expected;  // "{R}" Root, "{T}" the temporary folder, "{S}" Root's first folder
        // Runs after the other settings and before the converter is created; empty when a case
        // needs nothing more.
        std::function<void(TRunProperties&, const QString& Root)> Prepare;
    };
    // With a/b/c/x.doc and a/y.doc the base is a/, so level 0 leaves b/c/x.doc and gives
    // out/b/c/x.out. Without a base the list holds absolute names, and only x.out remains. A
    // virtual path replaces the real folders, and leading ".." parts are dropped: "../../etc"
    // becomes out/etc/. In a web address "?" turns into "_", and a caption after ">" takes the
    // place of the name. If a folder already has the result's name, a digit is added, as in
    // x0.out.
    const std::vector<TCase> Cases = {
        {"level 0 keeps the path below the base",
         {"a/b/c/x.doc", "a/y.doc"},
         true,
         "{R}out/",
         true,
         0,
         0,
         "{R}out/b/c/x.out",
         {}},
        {"level 1 keeps the name", {"a/b/c/x.doc", "a/y.doc"}, true, "{R}out/", true, 1, 0, "{R}out/x.out", {}},
        {"level 2 keeps the first folder",
         {"a/b/c/x.doc", "a/y.doc"},
         true,
         "{R}out/",
         true,
         2,
         0,
         "{R}out/{S}/x.out",
         {}},
        {"without structure", {"a/b/c/x.doc", "a/y.doc"}, true, "{R}out/", false, 0, 0, "{R}out/x.out", {}},
        {"absolute list names keep only the name",
         {"a/b/x.doc", "a/y.doc"},
         false,
         "{R}out/",
         true,
         0,
         0,
         "{R}out/x.out",
         {}},
        {"no destination: beside the source", {"a/b/x.doc", "a/y.doc"}, true, "", true, 0, 0, "{R}a/b/x.out", {}},
        {"index beyond the list", {"a/x.doc", "a/y.doc"}, true, "{R}out/", true, 0, 5, "{R}out/", {}},
        {"virtual path",
         {"a/x.doc", "a/y.doc"},
         true,
         "{R}out/",
         true,
         0,
         0,
         "{R}out/Inbox/2024/x.out",
         [](TRunProperties& P, const QString&) { SetVirtualPathInfo(P.List(), 0, "Inbox/2024"); }},
        {"virtual path never climbs out",
         {"a/x.doc", "a/y.doc"},
         true,
         "{R}out/",
         true,
         0,
         0,
         "{R}out/etc/x.out",
         [](TRunProperties& P, const QString&) { SetVirtualPathInfo(P.List(), 0, "../../etc"); }},
        {"web address",
         {"https://example.com/page?id=1", "a/y.doc"},
         false,
         "{R}out/",
         true,
         0,
         0,
         "{R}out/page_id=1.out",
         {}},
        {"web address with caption",
         {"https://example.com/p > My Title", "a/y.doc"},
         false,
         "{R}out/",
         true,
         0,
         0,
         "{R}out/My Title.out",
         {}},
        {"mask destination, several sources",
         {"a/x.doc", "a/y.doc"},
         true,
         "{R}out/*.out",
         true,
         0,
         1,
         "{R}out/y.out",
         {}},
        {"one source, no destination", {"in/x.doc"}, true, "", true, 0, 0, "{R}in/x.out", {}},
        {"one source, result name taken by a folder",
         {"in/x.doc"},
         true,
         "",
         true,
         0,
         0,
         "{R}in/x0.out",
         [](TRunProperties&, const QString& Root) { QDir().mkpath(Root + "in/x.out"); }},
        {"one source, mask destination", {"in/report.doc"}, true, "{R}out/*.out", true, 0, 0, "{R}out/report.out", {}},
        {"one source, folder destination", {"in/x.doc"}, true, "{R}out/", true, 0, 0, "{R}out/x.out", {}},
        {"one source, file destination", {"in/x.doc"}, true, "{R}out/named.pdf", true, 0, 0, "{R}out/named.pdf", {}},
        {"combine into the destination",
         {"a/x.doc", "a/y.doc"},
         true,
         "{R}all.out",
         true,
         0,
         1,
         "{R}all.out",
         [](TRunProperties& P, const QString&) { P.SetCombineFiles(true); }},
        {"combine through the temporary folder",
         {"a/x.doc", "a/y.doc"},
         true,
         "{R}all.out",
         true,
         0,
         1,
         "{T}combine1.out",
         [](TRunProperties& P, const QString&) {
             // Without this option the result goes to an intermediate file numbered by its place
             // in the list: index 1 gives combine1.out.
             P.SetPropertyOptions(P.PropertyOptions() & ~TPropertyOptions(potControlCombine));
             P.SetCombineFiles(true);
         }},
    };
    // For a Root of "/tmp/abc/", section 0 is the empty text before the first slash and section 1
    // is "tmp". Level 2 thus counts from the top of the file system, not from the base folder.
    const QString FirstFolder = Root.section(u'/', 1, 1);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TRunProperties P;
        for (const QString& Source : Case.Sources) {
            if (TCustomTask::IsURL(Source)) {
                // Added as it stands: an address has no file to write below Root.
                P.List().Add(Source);
            } else {
                WriteTestFile(Root + Source, "x");
                P.List().Add(Root + Source);
            }
        }
        if (Case.FindBase)
            P.List().FindBasePath();
        P.SetDestination(QString(Case.Destination).replace("{R}", Root));
        P.SetKeepFolderStructure(Case.Keep);
        P.SetKeepFolderLevel(Case.Level);
        if (Case.Prepare)
            Case.Prepare(P, Root);
        TCustomConverter Converter(&P);
        // {T} is Root + "tmp/" because SetUp points TMPDIR there.
        const QString Expected =
            QString(Case.Expected).replace("{R}", Root).replace("{T}", Root + "tmp/").replace("{S}", FirstFolder);
        EXPECT_EQ(Converter.GetDestinationName(Case.Index), Expected);
        // Also removes the folder in/x.out that one case creates, so that later cases do not find
        // the name taken.
        QDir(Root + "in").removeRecursively();
    }
}

TEST_F(ConversionRun, InputOutputErrorEndsTheRunAfterAMessage)
{
    // Stands in for the user interface: it keeps the message texts and answers each event with
    // trDone, so the run never waits for anyone.
    class TController : public ITaskController
    {
    public:
        void AskExistingFile(TCustomTask&, QString&, TTaskResult&) override {}
        void RunGUIEvent(TCustomTask&, int EventID, TTaskResult& Result, void* Data) override
        {
            // Data is untyped, so it is cast only once the event is known to be a message.
            if (EventID == geMessage)
                Messages << static_cast<TGUIMessageData*>(Data)->Message;
            Result = trDone;
        }
        QStringList Messages;
    };
    const auto Controller = std::make_shared<TController>();
    const QStringList Sources = AddSources({"in/a.doc", "in/b.doc", "in/c.doc"});
    Props.SetDestination(Root + "out/");
    Props.SetPackAfterConvert(true);
    Props.SetLogFileName(Root + "log.txt");
    RunHooks.Convert = [](TRunTask&, const QString& Source, const QString& Dest) -> TTaskResult {
        if (Source.endsWith("b.doc"))
            throw EInOutError("Disk full");
        WriteTestFile(Dest, "y");
        return trDone;
    };
    TCustomConverter Converter(&Props);
    Converter.SetController(Controller);
    EXPECT_FALSE(Converter.Execute());
    // a.doc is finished, b.doc throws after it was recorded, and c.doc is never started: one
    // converted, two begun.
    EXPECT_EQ(Converter.ConvertedCount(), 1);
    EXPECT_EQ(RunHooks.Converted.size(), 2);
    EXPECT_EQ(Controller->Messages, QStringList({"Disk full"}));
    const QString Log = QString::fromUtf8(ReadTestFile(Root + "log.txt"));
    // The log has to name the pair that was being worked on, not the last one that succeeded.
    EXPECT_TRUE(Log.contains("Source=" + Sources[1])) << Log.toStdString();
    EXPECT_TRUE(Log.contains("Destination=" + Root + "out/b.out"));
    // Handled: no crash material, no packing of a broken run.
    EXPECT_FALSE(QFile::exists(Root + "tmp/" + PropertiesXmlName));
    EXPECT_TRUE(ReportLines().isEmpty());
    EXPECT_TRUE(QFile::exists(Root + "out/a.out"));
}

TEST_F(ConversionRun, OtherFailuresLeaveCrashMaterialAndPassOn)
{
    struct TCase
    {
        const char* Name;
        bool DebugAV;
        QString Message;
    };
    const std::vector<TCase> Cases = {
        {"failing task", false, "Bad number"},
        {"debug access violation", true, "Debug AV"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        RunHooks = {};
        // Otherwise the file saved by the first case would satisfy the second case's check.
        QFile::remove(Root + "tmp/" + PropertiesXmlName);
        TRunProperties P;
        WriteTestFile(Root + "in/a.doc", "x");
        WriteTestFile(Root + "in/b.doc", "x");
        P.List().Add(Root + "in/a.doc");
        P.List().Add(Root + "in/b.doc");
        P.SetDestination(Root + "out/");
        P.SetLogFileName(Root + "log.txt");
        P.SetDoAccessViolation(Case.DebugAV);
        RunHooks.Convert = [](TRunTask&, const QString& Source, const QString& Dest) -> TTaskResult {
            if (Source.endsWith("b.doc"))
                throw EConvertError("Bad number");
            WriteTestFile(Dest, "y");
            return trDone;
        };
        // The debug access violation ends the run at the first file, before the hook could throw
        // for b.doc. That is why the expected source differs between the cases.
        const QString Failing = Root + (Case.DebugAV ? "in/a.doc" : "in/b.doc");

        TCustomConverter Converter(&P);
        QString Caught;
        try {
            Converter.Execute();
        } catch (const Exception& E) {
            // Stays empty if nothing is thrown, so the comparison below also catches a swallowed
            // exception.
            Caught = E.Message();
            EXPECT_EQ(Case.DebugAV, dynamic_cast<const EAccessViolation*>(&E) != nullptr);
        }
        EXPECT_EQ(Caught, Case.Message);

        const QByteArray Saved = ReadTestFile(Root + "tmp/" + PropertiesXmlName);
        EXPECT_TRUE(Saved.contains("ZZRUN")) << Saved.toStdString();
        // The source being converted and the log file, sorted and joined by line breaks as the
        // list holds them. The saved properties are not among them and appear only in the
        // collected report below.
        QStringList Expected = {Failing, Root + "log.txt"};
        Expected.sort();
        EXPECT_EQ(AttachmentList(), Expected.join("\r\n"));
        EXPECT_TRUE(ReportLines().contains("Source = " + Failing));
        EXPECT_EQ(P.LogInfo[liError], 1);

        // The crash report picks up what the run left.
        const TCrashReport Report = CollectCrashReport();
        EXPECT_TRUE(Report.Lines.contains("Source = " + Failing));
        EXPECT_TRUE(Report.Attachments.contains(Failing));
        EXPECT_TRUE(Report.Attachments.contains(Root + "log.txt"));
        EXPECT_TRUE(Report.Attachments.contains(Root + "tmp/" + PropertiesXmlName));
        // Collecting takes the lines out, so the second case starts without those of the first.
        EXPECT_TRUE(ReportLines().isEmpty());
    }
}

TEST_F(ConversionRun, ArchiveSourcesAreConvertedByTheirContents)
{
    // Archives unpack into the process's own temporary folder, made once
    // below the system's: it must not lie in this test's folder.
    TempDir.reset();
    WriteTestFile(Root + "pack/inner1.doc", "1");
    WriteTestFile(Root + "pack/inner2.doc", "2");
    // No base folder is looked for, and the archive joins the list after this file, so its
    // contents must come after plain.doc.
    AddSources({"in/plain.doc"}, false);
    PackZip(Root + "in/bundle.zip",
            {{Root + "pack/inner1.doc", "inner1.doc"}, {Root + "pack/inner2.doc", "inner2.doc"}});
    Props.List().Add(Root + "in/bundle.zip");
    Props.SetDestination(Root + "out/");
    TCustomConverter Converter(&Props);
    EXPECT_TRUE(Converter.Execute());
    QStringList Names;
    // Names only, as the test does not know the folder the archive is unpacked into.
    for (const QString& Source : std::as_const(RunHooks.Converted))
        Names << ExtractNamePart(Source);
    // The archive is replaced by its entries at its own place in the list, and is not converted
    // itself.
    EXPECT_EQ(Names, QStringList({"plain.doc", "inner1.doc", "inner2.doc"}));
    EXPECT_TRUE(QFile::exists(Root + "out/inner2.out"));
    EXPECT_FALSE(QFile::exists(Root + "out/bundle.out"));
}

TEST_F(ConversionRun, WithoutATaskClassNothingRuns)
{
    AddSources({"in/a.doc"});
    // Selects index 251, which has no task class; Execute must then return false without starting
    // a file.
    Props.ConvertType = TRunProperties::ctZZNONE;
    TCustomConverter Converter(&Props);
    EXPECT_FALSE(Converter.Execute());
    EXPECT_TRUE(RunHooks.Converted.isEmpty());
}

TEST_F(ConversionRun, SourceNamedByTheFirstDestinationGoesFirst)
{
    // a.doc's result would be a.out, itself a source: a.out is converted
    // first, before anything is written under its name.
    AddSources({"in/a.doc", "in/a.out"});
    Props.SetDestination(Root + "in/");
    // Allows a free name to be chosen. a.out would be written onto itself and becomes "a
    // (000).out"; then a.doc finds both names taken and gets "a (001).out". The source a.out keeps
    // its contents.
    Props.SetPropertyOptions(Props.PropertyOptions() | potAutoRenameIfExists);
    TCustomConverter Converter(&Props);
    EXPECT_TRUE(Converter.Execute());
    EXPECT_EQ(RunHooks.Converted, QStringList({Root + "in/a.out", Root + "in/a.doc"}));
    EXPECT_EQ(ReadTestFile(Root + "in/a.out"), "source in/a.out");
    EXPECT_EQ(ReadTestFile(Root + "in/a (000).out"), "converted a.out\n");
    EXPECT_EQ(ReadTestFile(Root + "in/a (001).out"), "converted a.doc\n");
}

TEST_F(ConversionRun, ProgressPropertiesFromTheScheme)
{
    const std::unique_ptr<TxmlNode> Scheme = ProgressScheme();
    struct TCase
    {
        QString ConvertType;
        bool WithScheme;
        QString Caption;
        TProgressStyle Style;
        QString Name;
    };
    // PDF uses its own caption and style. TXT falls back to "Working" from the parent node and to
    // the double style. Without a scheme the built-in caption remains and the name is empty. The
    // bar's name comes from the parent for both types.
    const std::vector<TCase> Cases = {
        {"PDF", true, "Printing", psSingle, "bar"},
        {"TXT", true, "Working", psDouble, "bar"},
        {"PDF", false, "Converting", psDouble, ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.ConvertType.toStdString());
        TProgressProperties Progress;
        Progress.Load(Case.ConvertType, Case.WithScheme ? Scheme.get() : nullptr);
        EXPECT_EQ(Progress.Caption(), Case.Caption);
        EXPECT_EQ(Progress.Style(), Case.Style);
        EXPECT_EQ(Progress.Name(), Case.Name);
    }

    // The project module's scheme, once there is a module.
    TProgressProperties Progress;
    // Without a scheme argument the current project module is asked. None has been set up by this
    // test yet, so the built-in caption is expected.
    Progress.Load("PDF");
    EXPECT_EQ(Progress.Caption(), "Converting");
    // Created only here because its constructor makes it the current module at once.
    TRunProjectData Module;
    Module.SetScheme(ProgressScheme());
    Progress.Load("PDF");
    EXPECT_EQ(Progress.Caption(), "Printing");
}

TEST_F(ConversionRun, CommandLineRunLogsTheConvertType)
{
    AddSources({"in/a.doc"});
    Props.SetDestination(Root + "out/");
    Props.SetLogVerbosity(TLogOptionNames::lvDetail);
    TRunProjectData Module;
    TCustomConverter Converter(&Props);
    for (const bool CommandLine : {false, true}) {
        SCOPED_TRACE(CommandLine);
        // Having command keys is what marks the run as started from the command line; nothing else
        // in the module differs between the two passes.
        Module.CommandKeys = CommandLine ? std::make_unique<TCommandKeys>(&Props) : nullptr;
        // A log for each pass, so that a line from one cannot show up in the check of the other.
        Props.SetLogFileName(Root + (CommandLine ? "cmd.txt" : "wizard.txt"));
        // Both passes write the same a.out, so the second has to be allowed to replace it.
        Props.SetCheckFileMode(cfmOverwrite);
        EXPECT_TRUE(Converter.Execute());
        const QString Log = QString::fromUtf8(ReadTestFile(Props.LogFileName()));
        EXPECT_EQ(Log.contains("\"Properties\"\t\"Convert to: ZZRUN\""), CommandLine) << Log.toStdString();
    }
}

// The path block belongs to the entry's chain: replacing it, clearing the
// entry's info, deleting the entry and dropping the list each release it
// (LeakSanitizer reports any block left behind).
TEST(VirtualPathInfo, BlockIsReleasedWithItsEntry)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TFileList& List)> Drop;
        int Count;          // entries left
        QString Remaining;  // the first entry's path afterwards
    };
    const std::vector<TCase> Cases = {
        {"replaced", [](TFileList& List) { SetVirtualPathInfo(List, 0, "Archive"); }, 1, "Archive"},
        {"info cleared", [](TFileList& List) { List.ClearInfo(0); }, 1, ""},
        {"entry deleted", [](TFileList& List) { List.Delete(0); }, 0, ""},
        {"list cleared", [](TFileList& List) { List.Clear(); }, 0, ""},
        {"list destroyed", [](TFileList&) {}, 1, "Inbox/2024"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Declared inside the loop, so the list is destroyed at the end of each pass. The "list
        // destroyed" case does nothing else and relies on this.
        TFileList List;
        List.Add("/tmp/in/mail.eml");
        SetVirtualPathInfo(List, 0, "Inbox/2024");
        EXPECT_EQ(GetVirtualPathInfo(List, 0), "Inbox/2024");
        Case.Drop(List);
        // Ends the test on a wrong count, before entry 0 of a list that may be empty is read.
        ASSERT_EQ(List.Count(), Case.Count);
        if (Case.Count > 0) {
            EXPECT_EQ(GetVirtualPathInfo(List, 0), Case.Remaining);
        }
    }
}

}  // namespace

#include "custom_converter_test.moc"
