/*
 * Runs the file enumerator over small trees in a temporary folder and compares what it reports
 * with what is on disk. A recording client turns each callback into an event text and copies the
 * enumerator's state at that moment; the tests then look at the events, the copies or both.
 * Recursion is the client's doing: it calls EnumFiles again from inside the folder callback. The
 * tests cover filters, links, aborting, cancelling, exceptions, path lists, item lists and dropped
 * data.
 */
#include "snippetry/foundation/file_enum.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// Records what an enumerator reports, as "file:<path>" and "folder:<path>"
// with paths relative to Root, and "done" when a folder's listing ends.
class TRecordingClient : public IFileEnumClient, public IFileEnumClientFolderDone, public IFileEnumClientAttach
{
public:
    explicit TRecordingClient(QString ARoot) : Root(std::move(ARoot)) {}

    QString Root;
    QStringList Events;
    // The maps are keyed by relative path, so a second report of the same path overwrites the
    // first, while Events keeps both.
    std::map<QString, int> Levels;       // path -> CurrentRecurseLevel when reported
    std::map<QString, TSearchRec> Recs;  // path -> CurrentSearchRec when reported
    std::map<QString, QString> Folders;  // path -> CurrentFolder when reported
    std::map<QString, bool> HadPIDL;     // path -> whether a list came with it
    bool bRecurse = false;               // list every reported folder in turn
    // Called after the report has been noted, so a file whose callback aborts or throws still
    // appears in Events.
    std::function<void(IFileEnum&, const QString&)> OnFile;
    // Set by the enumerators themselves through SetFileEnum; the client does not own it.
    IFileEnum* Attached = nullptr;

    void AddFile(IFileEnum& Enum, const QString& FileName, PCItemIDList PIDL) override
    {
        Note(Enum, QStringLiteral("file:"), FileName, PIDL);
        if (OnFile)
            OnFile(Enum, FileName);
    }

    void AddFolder(IFileEnum& Enum, const QString& Folder, PCItemIDList PIDL) override
    {
        Note(Enum, QStringLiteral("folder:"), Folder, PIDL);
        // The nested call runs while the outer listing is still in progress, which is what makes
        // the recursion level rise.
        if (bRecurse)
            Enum.EnumFiles(Folder);
    }

    void FolderDone(IFileEnum&) override { Events.append(QStringLiteral("done")); }

    IFileEnum* GetFileEnum() const override { return Attached; }
    void SetFileEnum(IFileEnum* Enum) override { Attached = Enum; }

    // With Root "/tmp/t/" the path "/tmp/t/one/mid.txt" becomes "one/mid.txt". A path outside Root
    // comes back unchanged.
    QString Relative(const QString& Path) const { return Path.startsWith(Root) ? Path.mid(Root.size()) : Path; }

    // The reported items without "done", sorted: the file system's order is
    // not fixed.
    QStringList Items() const
    {
        QStringList Result;
        for (const QString& Event : Events) {
            if (Event != u"done")
                Result.append(Event);
        }
        Result.sort();
        return Result;
    }

private:
    // Has to run inside the callback, because the enumerator describes the current entry only
    // while it is being reported.
    void Note(IFileEnum& Enum, const QString& Kind, const QString& Path, PCItemIDList PIDL)
    {
        const QString Rel = Relative(Path);
        Events.append(Kind + Rel);
        Levels[Rel] = Enum.CurrentRecurseLevel();
        // The record is copied, as the pointer is of no use after the callback. Without a record
        // no entry is made in Recs.
        if (const TSearchRec* Rec = Enum.CurrentSearchRec())
            Recs[Rel] = *Rec;
        Folders[Rel] = Relative(Enum.CurrentFolder());
        HadPIDL[Rel] = PIDL != nullptr;
    }
};

QStringList Sorted(QStringList List)
{
    List.sort();
    return List;
}

class FileEnum : public ::testing::Test
{
protected:
    QTemporaryDir Temp;
    QString Root;  // with a trailing "/"

    void SetUp() override
    {
        ASSERT_TRUE(Temp.isValid());
        // The separator belongs to Root so that cutting off its length leaves relative paths
        // without a leading slash.
        Root = Temp.path() + u'/';
    }

    void Write(const QString& Rel, const QByteArray& Data = "x")
    {
        const QString Path = Root + Rel;
        // Missing parent folders are created too, so a single call for "one/two/deep.txt" builds
        // the whole branch.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path).path()));
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
    }

    void MakeDir(const QString& Rel) { ASSERT_TRUE(QDir().mkpath(Root + Rel)); }

    void Link(const QString& Target, const QString& Rel)
    {
        // The target need not exist, which lets a test create a dangling link.
        ASSERT_TRUE(QFile::link(Target, Root + Rel)) << qPrintable(Rel);
    }

    std::shared_ptr<TRecordingClient> NewClient() { return std::make_shared<TRecordingClient>(Root); }

    // Every report of EnumFilesByExt as "file:" or "folder:" + relative path.
    QStringList ByExt(const QString& Folder, const QString& Ext, bool bRecurse = false, bool* Result = nullptr)
    {
        QStringList Items;
        const bool Done = EnumFilesByExt(
            Folder,
            [&](IFileEnum& Enum, const QString& Path, bool IsFolder) {
                // Cuts by length without checking the start, so this helper suits only folders
                // below Root.
                Items.append((IsFolder ? QStringLiteral("folder:") : QStringLiteral("file:")) + Path.mid(Root.size()));
                if (IsFolder && bRecurse)
                    Enum.EnumFiles(Path);
            },
            Ext);
        if (Result)
            *Result = Done;
        return Sorted(Items);
    }
};

}  // namespace

// The extension is compared without regard to case, and it applies to files alone: "sub.pdf/" is
// reported under the "txt" filter. Without recursion the files inside the folders stay unreported.
TEST_F(FileEnum, ByExtReportsMatchingFilesAndEveryFolderOneLevelDeep)
{
    Write("a.txt");
    Write("b.TXT");
    Write("c.pdf");
    Write("noext");
    Write(".hidden.txt");
    Write("sub/d.txt");
    Write("sub.pdf/e.txt");

    bool Result = false;
    EXPECT_EQ(ByExt(Root, "txt", false, &Result),
              QStringList({"file:.hidden.txt", "file:a.txt", "file:b.TXT", "folder:sub.pdf/", "folder:sub/"}));
    EXPECT_TRUE(Result);

    // An empty extension lets every file through, including one that has no extension.
    EXPECT_EQ(ByExt(Root, "", false), QStringList({"file:.hidden.txt", "file:a.txt", "file:b.TXT", "file:c.pdf",
                                                   "file:noext", "folder:sub.pdf/", "folder:sub/"}));
    EXPECT_EQ(ByExt(Root, "txt", true),
              QStringList({"file:.hidden.txt", "file:a.txt", "file:b.TXT", "file:sub.pdf/e.txt", "file:sub/d.txt",
                           "folder:sub.pdf/", "folder:sub/"}));
}

TEST_F(FileEnum, ReportsDescribeTheEntryTheFolderAndTheDepth)
{
    Write("top.txt", "12345");
    Write(".dot");
    Write("one/mid.txt");
    Write("one/two/deep.txt", "ab");

    const auto Client = NewClient();
    Client->bRecurse = true;
    TFileEnum Enum(Client);
    Enum.EnumFiles(Root);

    EXPECT_EQ(Client->Items(), QStringList({"file:.dot", "file:one/mid.txt", "file:one/two/deep.txt", "file:top.txt",
                                            "folder:one/", "folder:one/two/"}));
    // One "done" for each listed folder: the root, "one/" and "one/two/".
    EXPECT_EQ(Client->Events.count(QStringLiteral("done")), 3);
    // A folder is reported at the level of the listing that contains it, its content one level
    // deeper: "one/" has level 0 and "one/mid.txt" level 1.
    const std::vector<std::tuple<QString, int, QString>> Expected = {
        {"top.txt", 0, ""},
        {"one/", 0, ""},
        {"one/mid.txt", 1, "one/"},
        {"one/two/", 1, "one/"},
        {"one/two/deep.txt", 2, "one/two/"},
    };
    for (const auto& [Path, Level, Folder] : Expected) {
        EXPECT_EQ(Client->Levels[Path], Level) << qPrintable(Path);
        EXPECT_EQ(Client->Folders[Path], Folder) << qPrintable(Path);
        EXPECT_FALSE(Client->HadPIDL[Path]);
    }
    EXPECT_EQ(Client->Recs["top.txt"].Name, QStringLiteral("top.txt"));
    EXPECT_EQ(Client->Recs["top.txt"].Size, 5);
    EXPECT_EQ(Client->Recs["top.txt"].Attr & (faDirectory | faHidden), 0);
    EXPECT_EQ(Client->Recs["one/two/deep.txt"].Size, 2);
    EXPECT_NE(Client->Recs["one/"].Attr & faDirectory, 0);
    EXPECT_NE(Client->Recs[".dot"].Attr & faHidden, 0);
    const TDateTime Stamp = Client->Recs["top.txt"].TimeStamp();
    // The stamps count in days, so 1/86400 allows a difference of one second.
    EXPECT_NEAR(Stamp, QDateTimeToDateTime(QFileInfo(Root + "top.txt").lastModified()), 1.0 / 86400);

    // Outside the reports nothing is described.
    EXPECT_EQ(Enum.CurrentSearchRec(), nullptr);
    EXPECT_EQ(Enum.CurrentRecurseLevel(), 0);
}

// Two links give the tree a loop and a second entrance. The enumerator has to recognise a folder
// by its real location, or the recursion would go round the loop.
TEST_F(FileEnum, AFolderIsListedOnceHoweverItIsReached)
{
    Write("a.txt");
    Write("sub/b.txt");
    Link(Root, "sub/back");       // a loop up to the root
    Link(Root + "sub", "again");  // a second way into sub

    const auto Client = NewClient();
    Client->bRecurse = true;
    TFileEnum Enum(Client);
    std::map<QString, int> Progress;
    // Counting by canonical path puts all spellings of a folder under one key, so a second visit
    // by another route would show as a count of 2.
    Enum.SetOnProgress([&](const QString& Folder, bool&) { ++Progress[QDir(Folder).canonicalPath()]; });
    Enum.EnumFiles(Root);
    // Other spellings of listed folders are recognised too.
    Enum.EnumFiles(Root + "sub/../");
    Enum.EnumFiles(Root + "again/");
    Enum.EnumFiles(QStringList({Root + "again", Root + "sub"}));

    EXPECT_EQ(Client->Items().count(QStringLiteral("file:a.txt")), 1);
    EXPECT_EQ(Client->Items().count(QStringLiteral("file:sub/b.txt")), 1);
    // Only the root and "sub" are ever listed; the repeated calls add neither a progress call nor
    // a "done".
    EXPECT_EQ(Client->Events.count(QStringLiteral("done")), 2);
    EXPECT_EQ(Progress.size(), 2u);
    for (const auto& [Folder, Count] : Progress)
        EXPECT_EQ(Count, 1) << qPrintable(Folder);
}

TEST_F(FileEnum, LinksCountAsTheirTargetsOnlyWhenResolved)
{
    Write("outside/x.txt");
    Write("real.pdf");
    Write("inside/keep");
    // The link names deliberately carry other extensions than their targets, so the results show
    // which of the two names the filter was given.
    Link(Root + "outside", "inside/folder.txt");
    Link(Root + "real.pdf", "inside/file.txt");
    // When links are resolved this one passes the "txt" filter because of its missing target's
    // name, yet it is reported under its own path.
    Link(Root + "nowhere.txt", "inside/dangling.pdf");

    struct TCase
    {
        TFileEnumFlags Flags;
        const char* Ext;
        QStringList Expected;
    };
    const std::vector<TCase> Cases = {
        // The folder link becomes the folder; a file link is tested by its target's name.
        {feResolveShortcuts, "pdf", {"file:inside/file.txt", "folder:outside/"}},
        {feResolveShortcuts, "txt", {"file:inside/dangling.pdf", "folder:outside/"}},
        // Unresolved, every link is a file of its own name.
        {{}, "pdf", {"file:inside/dangling.pdf"}},
        {{}, "txt", {"file:inside/file.txt", "file:inside/folder.txt"}},
    };
    for (const TCase& Case : Cases) {
        const auto Client = NewClient();
        TFileEnum Enum(Client);
        TFileFilter Filter(QString::fromUtf8(Case.Ext));
        Enum.SetFilter(&Filter);
        Enum.SetFlags(Case.Flags);
        Enum.EnumFiles(Root + "inside/");
        EXPECT_EQ(Client->Items(), Case.Expected) << int(Case.Flags) << " " << Case.Ext;
    }
}

// The abort comes from the nested listing of "sub", but it must also end the listing of the root
// that is waiting around it.
TEST_F(FileEnum, AbortEndsTheCurrentLoopAndTheLoopsAbove)
{
    for (int I = 0; I < 5; ++I) {
        Write(QStringLiteral("f%1.txt").arg(I));
        Write(QStringLiteral("sub/g%1.txt").arg(I));
    }
    const auto Client = NewClient();
    Client->bRecurse = true;
    Client->OnFile = [](IFileEnum& Enum, const QString& Path) {
        // Files of the root do not match, so the abort strikes only once the recursion has reached
        // "sub".
        if (Path.contains(u"/sub/"))
            Enum.Abort();
    };
    TFileEnum Enum(Client);
    Enum.EnumFiles(Root);

    // Nothing is reported after the first file of sub.
    const auto Aborted = std::find_if(Client->Events.cbegin(), Client->Events.cend(),
                                      [](const QString& Event) { return Event.startsWith(u"file:sub/"); });
    ASSERT_NE(Aborted, Client->Events.cend());
    // The order of entries is not fixed, so some root files may come before the abort. After it
    // only the "done" of listings that are being left may follow.
    for (auto It = Aborted + 1; It != Client->Events.cend(); ++It)
        EXPECT_EQ(*It, QStringLiteral("done"));
    EXPECT_EQ(Client->Items().filter(QRegularExpression("^file:sub/")).size(), 1);
    // Aborting is kept apart from cancelling, so the cancelled state must not be set.
    EXPECT_FALSE(Enum.Canceled());
}

TEST_F(FileEnum, AbortStopsAListOfPaths)
{
    Write("a/1.txt");
    Write("b/2.txt");
    const auto Client = NewClient();
    Client->OnFile = [](IFileEnum& Enum, const QString&) { Enum.Abort(); };
    TFileEnum Enum(Client);
    // The abort happens while the first folder is being listed and must also drop the rest of the
    // list, so "b" is never opened.
    Enum.EnumFiles(QStringList({Root + "a", Root + "b"}));
    EXPECT_EQ(Client->Items(), QStringList({"file:a/1.txt"}));
}

TEST_F(FileEnum, CancellingInOnProgressSkipsTheFolder)
{
    Write("a.txt");
    Write("sub/b.txt");
    QStringList Items;
    const bool Result = EnumFilesByExt(
        Root,
        [&](IFileEnum& Enum, const QString& Path, bool IsFolder) {
            Items.append(Path.mid(Root.size()));
            if (IsFolder) {
                // The handler is set only when "sub/" is reported, after the listing of the root
                // has begun. Only the nested folder is therefore cancelled, yet the whole call
                // returns false.
                Enum.SetOnProgress([](const QString&, bool& bCancel) { bCancel = true; });
                Enum.EnumFiles(Path);
            }
        },
        "txt");
    EXPECT_FALSE(Result);
    EXPECT_EQ(Sorted(Items), QStringList({"a.txt", "sub/"}));

    // A cancelled folder is neither listed nor finished.
    const auto Client = NewClient();
    TFileEnum Enum(Client);
    QStringList Asked;
    Enum.SetOnProgress([&](const QString& Folder, bool& bCancel) {
        Asked.append(Folder);
        bCancel = true;
    });
    Enum.EnumFiles(Root);
    EXPECT_TRUE(Enum.Canceled());
    EXPECT_TRUE(Client->Events.isEmpty());
    // The progress handler is asked before anything is listed, and just once for the folder.
    EXPECT_EQ(Asked, QStringList({Root}));
}

TEST_F(FileEnum, MissingFoldersAndVanishedEntriesAreSkipped)
{
    const auto Client = NewClient();
    TFileEnum Enum(Client);
    QStringList Asked;
    Enum.SetOnProgress([&](const QString& Folder, bool&) { Asked.append(Folder); });
    Enum.EnumFiles(Root + "missing/");
    // The repeated call adds nothing: a missing folder is remembered like a listed one, after a
    // single progress call and a single "done".
    Enum.EnumFiles(Root + "missing/");
    // A name of this form is passed over entirely, without a progress call or a "done".
    Enum.EnumFiles(QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\"));
    EXPECT_EQ(Client->Events, QStringList({"done"}));
    EXPECT_EQ(Asked, QStringList({Root + "missing/"}));

    // Files deleted while their folder is listed are not reported.
    for (int I = 0; I < 50; ++I)
        Write(QStringLiteral("v/%1.txt").arg(I));
    const auto Deleting = NewClient();
    // Whichever file is reported first deletes all the others. The enumerator may have read their
    // names already, so it has to notice that they are gone before reporting them.
    Deleting->OnFile = [this](IFileEnum&, const QString& Path) {
        // entryList returns a finished list, so removing files inside the loop does not disturb
        // it.
        for (const QString& Name : QDir(Root + "v").entryList(QDir::Files)) {
            if (Root + "v/" + Name != Path)
                QFile::remove(Root + "v/" + Name);
        }
    };
    TFileEnum Second(Deleting);
    Second.EnumFiles(Root + "v/");
    EXPECT_EQ(Deleting->Items().size(), 1);
}

// The exception leaves through two nested EnumFiles calls, for "a/x/" and "a/". Both must undo
// their changes to the level and the current record on the way out.
TEST_F(FileEnum, ClientExceptionsPassThroughAndLeaveTheEnumeratorSound)
{
    Write("a/x/1.txt");
    Write("b/2.txt");
    const auto Client = NewClient();
    Client->bRecurse = true;
    Client->OnFile = [](IFileEnum&, const QString& Path) {
        if (Path.endsWith(u"1.txt"))
            throw std::runtime_error("client failure");
    };
    TFileEnum Enum(Client);
    EXPECT_THROW(Enum.EnumFiles(Root + "a/"), std::runtime_error);
    EXPECT_TRUE(Client->Items().contains(QStringLiteral("file:a/x/1.txt")));
    EXPECT_EQ(Enum.CurrentRecurseLevel(), 0);
    EXPECT_EQ(Enum.CurrentSearchRec(), nullptr);

    // The same enumerator is used again, to show that the failed run does not block later ones.
    Enum.EnumFiles(Root + "b/");
    EXPECT_TRUE(Client->Items().contains(QStringLiteral("file:b/2.txt")));
}

// Entries of a list are treated by what they are: files pass the filter and are reported, folders
// are listed, and missing paths are skipped.
TEST_F(FileEnum, PathListsReportFilesAndListFolders)
{
    Write("a.txt");
    Write("b.pdf");
    Write("pack.zip");
    Write("dir/c.txt");
    Link(Root + "a.txt", "link");
    Link(Root + "dir", "dirlink");

    struct TCase
    {
        TFileEnumFlags Flags;
        QStringList Expected;
    };
    // "a.txt" appears twice because "link" leads to it as well, and "dir/c.txt" comes from listing
    // the target of "dirlink". With feProcessZip "pack.zip" is no longer reported as a file; it
    // holds just an "x", so nothing from inside it appears either.
    const std::vector<TCase> Cases = {
        // Links in a list are followed whatever the flags; the file keeps its target's name.
        {{}, {"file:a.txt", "file:a.txt", "file:dir/c.txt", "file:pack.zip"}},
        {feProcessZip, {"file:a.txt", "file:a.txt", "file:dir/c.txt"}},
    };
    for (const TCase& Case : Cases) {
        const auto Client = NewClient();
        TFileEnum Enum(Client);
        TFileFilter Filter(QStringLiteral("txt;zip"));
        Enum.SetFilter(&Filter);
        Enum.SetFlags(Case.Flags);
        Enum.EnumFiles(QStringList({Root + "a.txt", Root + "b.pdf", Root + "pack.zip", Root + "missing.txt",
                                    Root + "link", Root + "dirlink"}));
        EXPECT_EQ(Client->Items(), Case.Expected) << int(Case.Flags);
        EXPECT_EQ(Client->Levels["a.txt"], 0);
        // For a file named in a list the current folder is the path of the file itself, not the
        // folder that contains it.
        EXPECT_EQ(Client->Folders["a.txt"], QStringLiteral("a.txt"));
        EXPECT_EQ(Client->Recs["a.txt"].Name, QStringLiteral("a.txt"));
    }
}

TEST_F(FileEnum, ZipFilesCanBeReportedAsFolders)
{
    Write("pack.zip");
    Write("a.txt");
    const auto Client = NewClient();
    TFileEnum Enum(Client);
    Enum.SetFlags(feZipAsFolders);
    Enum.EnumFiles(Root);
    // The flag changes only the kind of report, with a trailing slash as for a real folder. The
    // client does not recurse, so the file is not opened here.
    EXPECT_EQ(Client->Items(), QStringList({"file:a.txt", "folder:pack.zip/"}));
}

TEST_F(FileEnum, FilterItemEventHasTheLastWord)
{
    Write("a.txt");
    Write("b.txt");
    Write("c.pdf");
    const auto Client = NewClient();
    TFileEnum Enum(Client);
    TFileFilter Filter(QStringLiteral("txt"));
    Enum.SetFilter(&Filter);
    // The event receives the filter's verdict in Accept and can turn it either way: "a.txt" passes
    // and is refused, "c.pdf" fails and is let in. "b.txt" is left alone and keeps the filter's
    // answer.
    Enum.SetOnFilterItem([&](const QString& Path, bool& Accept) {
        // The event may rely on the current record, just as the client's callbacks do.
        EXPECT_NE(Enum.CurrentSearchRec(), nullptr);
        if (Path.endsWith(u"a.txt"))
            Accept = false;
        if (Path.endsWith(u"c.pdf"))
            Accept = true;
    });
    Enum.EnumFiles(Root);
    EXPECT_EQ(Client->Items(), QStringList({"file:b.txt", "file:c.pdf"}));
}

TEST_F(FileEnum, IdentifierListsOfPathsAndShellFolders)
{
    Write("a.txt");
    // "box.zip" is an ordinary folder with an archive's name, which gives the shell listing some
    // children without building an archive.
    Write("box.zip/inner.txt");
    Write("box.zip/.secret.txt");
    Write("box.zip/skip.pdf");
    Write("box.zip/nested/deep.txt");

    const auto Client = NewClient();
    TFileEnum Enum(Client);
    TFileFilter Filter(QStringLiteral("txt"));
    Enum.SetFilter(&Filter);
    // The smart pointer keeps the item list; the enumerator is only lent the raw pointer for the
    // call.
    const TItemIDListPtr File(ILCreateFromPath(Root + "a.txt"));
    Enum.EnumFiles(File.get());
    EXPECT_EQ(Client->Items(), QStringList({"file:a.txt"}));
    // A plain file takes the way of an ordinary path, so no item list comes with the report.
    EXPECT_FALSE(Client->HadPIDL["a.txt"]);

    // A ".zip" item with feProcessZip is listed as a shell folder: hidden
    // children are left out, every item comes with its list.
    Client->Events.clear();
    Enum.SetFlags(feProcessZip);
    const TItemIDListPtr Box(ILCreateFromPath(Root + "box.zip"));
    Enum.EnumFiles(Box.get());
    // "skip.pdf" fails the filter. "nested/" is reported but not entered, because bRecurse is off.
    EXPECT_EQ(Client->Items(), QStringList({"file:box.zip/inner.txt", "folder:box.zip/nested/"}));
    EXPECT_EQ(Client->Events.count(QStringLiteral("done")), 1);
    EXPECT_TRUE(Client->HadPIDL["box.zip/inner.txt"]);
    EXPECT_TRUE(Client->HadPIDL["box.zip/nested/"]);
    // Records of shell items differ from those of files on disk: the size is -1 and Name holds the
    // full path.
    EXPECT_EQ(Client->Recs["box.zip/inner.txt"].Size, -1);
    EXPECT_EQ(Client->Recs["box.zip/inner.txt"].Name, Root + "box.zip/inner.txt");
    EXPECT_NE(Client->Recs["box.zip/nested/"].Attr & faDirectory, 0);
    // In a shell listing the current folder reads as empty, not as "box.zip/".
    EXPECT_EQ(Client->Folders["box.zip/inner.txt"], QString());
    EXPECT_EQ(Client->Levels["box.zip/inner.txt"], 0);

    // Without the flag the same item is an ordinary folder.
    Client->Events.clear();
    Enum.SetFlags({});
    // The shell listing above did not mark the folder as visited, so the same enumerator lists it
    // now. Hidden files are included this time, and the filter still drops "skip.pdf".
    Enum.EnumFiles(Box.get());
    EXPECT_EQ(Client->Items(),
              QStringList({"file:box.zip/.secret.txt", "file:box.zip/inner.txt", "folder:box.zip/nested/"}));

    Client->Events.clear();
    // The cast picks the overload for item lists, as a bare nullptr would fit other pointer
    // overloads too. A null list gives no event, not even "done".
    Enum.EnumFiles(PCItemIDList(nullptr));
    EXPECT_TRUE(Client->Events.isEmpty());
}

TEST_F(FileEnum, DropsAndDataObjectsGiveTheirLocalFiles)
{
    Write("a.txt");
    Write("b.pdf");
    Write("dir/c.txt");
    QMimeData Data;
    // The web address has no local file behind it and must be left out, while "dir" is listed like
    // a folder in a path list.
    Data.setUrls({QUrl::fromLocalFile(Root + "a.txt"), QUrl::fromLocalFile(Root + "b.pdf"),
                  QUrl::fromLocalFile(Root + "dir"), QUrl(QStringLiteral("https://example.com/d.txt"))});
    TFileFilter Filter(QStringLiteral("txt"));

    // A drop and a bare data object have to give the same items, so both ways run with the same
    // data and filter.
    for (const bool bDrop : {false, true}) {
        const auto Client = NewClient();
        TFileEnum Enum(Client);
        Enum.SetFilter(&Filter);
        if (bDrop)
            Enum.EnumFiles(TDropTarget{&Data});
        else
            Enum.EnumFiles(&Data);
        EXPECT_EQ(Client->Items(), QStringList({"file:a.txt", "file:dir/c.txt"})) << bDrop;
    }

    QMimeData TextOnly;
    // The text is the path of an existing file, but only URLs count as files, so nothing may be
    // reported.
    TextOnly.setText(Root + "a.txt");
    const auto Client = NewClient();
    TFileEnum Enum(Client);
    Enum.EnumFiles(&TextOnly);
    Enum.EnumFiles(TDropTarget{&TextOnly});
    Enum.EnumFiles(static_cast<const QMimeData*>(nullptr));
    EXPECT_TRUE(Client->Events.isEmpty());
}

// The client remembers one enumerator at a time. Creating one attaches it; destroying one detaches
// it only if it is still the attached one.
TEST_F(FileEnum, EnumeratorsAttachToTheirClient)
{
    const auto Client = NewClient();
    {
        TFileEnum First(Client);
        EXPECT_EQ(Client->Attached, &First);
        EXPECT_EQ(First.GetClient(), Client);
        // A new enumerator resolves links unless its flags are changed.
        EXPECT_EQ(First.GetFlags(), TFileEnumFlags(feResolveShortcuts));
        {
            TFileEnum Second(Client);
            EXPECT_EQ(Client->Attached, &Second);
        }
        // Destroying the second enumerator leaves the client with none; the first is not attached
        // again by itself.
        EXPECT_EQ(Client->Attached, nullptr);
        Client->Attached = &First;
        auto Third = std::make_unique<TFileEnum>(Client);
        // Creating Third has just attached it, so First is put back by hand to make Third a
        // stranger to the client before it goes.
        Client->Attached = &First;
        Third.reset();  // not attached any more: leaves the client alone
        EXPECT_EQ(Client->Attached, &First);
    }
    // First was attached when its scope ended, so its destructor cleared the pointer.
    EXPECT_EQ(Client->Attached, nullptr);
}
