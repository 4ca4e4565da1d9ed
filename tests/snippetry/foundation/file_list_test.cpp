/*
 * Tests of a file list that stores paths as folder and name, can factor a common base path out of
 * the folders, and hangs chains of custom data on its entries; further tests cover temporary
 * files, file objects and a list of fixed-size records. Each test gets a fresh temporary folder T
 * and an emptied log, Disposed(), to which the disposer registered for "test.counted" appends the
 * values it sees. That log shows when data is released and in what order. GetStringList(false)
 * gives entries as stored, relative to the base where possible, and GetStringList(true) gives full
 * paths.
 */
#include "snippetry/foundation/file_list.h"

#include "platform/core/item_id_list.h"
#include "snippetry/foundation/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Data blocks of the info "test.counted" hold an int; its disposer counts
// the values it sees.
QList<int>& Disposed()
{
    // A local static is built on first use and lives on across tests, so SetUp has to empty it.
    static QList<int> Values;
    return Values;
}

const QString Counted = QStringLiteral("test.counted");

void* CountedData(int Value)
{
    auto* Block = static_cast<int*>(AllocCustomInfoData(sizeof(int)));
    *Block = Value;
    return Block;
}

class FileList : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    QString T;  // the temporary folder, without a trailing "/"

    static void SetUpTestSuite()
    {
        // Registered once for the suite. The name arrives in lower case even when the data was set
        // under "TEST.COUNTED", and the check inside relies on that.
        RegisterCustomInfoDispose(Counted, [](const QString& Name, void* Data) {
            EXPECT_EQ(Name, Counted);
            Disposed() << *static_cast<int*>(Data);
        });
    }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        T = Dir.path();
        Disposed().clear();
    }

    // Creates the folders on the way, since opening a file for writing does not, and returns the
    // full path. The file is closed, and so flushed, when File goes out of scope at the return.
    QString Make(const QString& Relative, const QByteArray& Content = "x")
    {
        const QString Path = T + u'/' + Relative;
        QDir().mkpath(QFileInfo(Path).path());
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Content);
        return Path;
    }
};

TEST_F(FileList, FindBasePathFactorsOutTheCommonFolder)
{
    struct TCase
    {
        QStringList Files;     // relative to T when they begin with "/"
        QString Base;          // relative to T when it begins with "/"
        QStringList Relative;  // Files afterwards
    };
    // The base ends at a folder boundary, not at the last equal character: "/ab/" and "/ac/" share
    // "/a", yet the base is "/".
    const TCase Cases[] = {
        {{"/a/x.pdf", "/a/b/y.pdf", "/a/c/z.pdf"}, "/a/", {"x.pdf", "b/y.pdf", "c/z.pdf"}},
        {{"/a/b/y.pdf", "/a/x.pdf"}, "/a/", {"b/y.pdf", "x.pdf"}},
        {{"/ab/x.pdf", "/ac/y.pdf"}, "/", {"ab/x.pdf", "ac/y.pdf"}},
        {{"/Docs/x.pdf", "/docs/y.pdf"}, "/", {"Docs/x.pdf", "docs/y.pdf"}},  // two folders here
        {{"/a/x.pdf", "/a/y.pdf"}, "/a/", {"x.pdf", "y.pdf"}},
        {{"/a/x.pdf", "relative.pdf"}, "", {"/a/x.pdf", "relative.pdf"}},
        {{"/a/b/c/x.pdf", "/a/b/cd/y.pdf", "/a/e/z.pdf"}, "/a/", {"b/c/x.pdf", "b/cd/y.pdf", "e/z.pdf"}},
    };
    const auto Full = [this](const QString& S) { return S.startsWith(u'/') ? T + S : S; };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Files.join(u' ').toStdString());
        TFileList List;
        int Changes = 0;
        List.SetOnChange([&Changes](TFileList*) { ++Changes; });
        QStringList Paths;
        for (const QString& File : Case.Files)
            List.Add(Paths.emplace_back(Full(File)));
        List.FindBasePath();
        // The handler was set before the Add calls, so a count of one shows that Add does not
        // notify and FindBasePath does so once.
        EXPECT_EQ(Changes, 1);
        EXPECT_EQ(List.BasePath(), Full(Case.Base));
        QStringList Relative = Case.Relative;
        for (QString& File : Relative)
            File = Full(File);
        EXPECT_EQ(List.GetStringList(false), Relative);
        EXPECT_EQ(List.GetStringList(true), Paths);
    }
}

TEST_F(FileList, FindBasePathDoesNothingWithoutFoldersOrWithABase)
{
    TFileList List;
    int Changes = 0;
    List.SetOnChange([&Changes](TFileList*) { ++Changes; });
    List.FindBasePath();
    EXPECT_EQ(Changes, 0);

    List.Add(T + "/a/b/x.pdf");
    List.SetBasePath(T);
    EXPECT_EQ(List.BasePath(), T + u'/');
    List.Add(T + "/a/b/y.pdf");
    // Both files lie in "/a/b/" below T, but a base that is already set is kept and no change is
    // reported.
    List.FindBasePath();
    EXPECT_EQ(List.BasePath(), T + u'/');
    EXPECT_EQ(List.Files(0), "a/b/x.pdf");
    EXPECT_EQ(Changes, 1);
}

TEST_F(FileList, BasePathCanBeSetAndRemovedWithoutLosingPaths)
{
    TFileList List;
    List.Add(T + "/a/x.pdf");
    List.Add("/elsewhere/y.pdf");
    List.SetBasePath(T + "/a");
    EXPECT_EQ(List.GetStringList(false), QStringList({"x.pdf", "/elsewhere/y.pdf"}));
    // A folder added while the base is set is kept in full.
    List.Add("/later/z.pdf");
    List.Add(T + "/a/w.pdf");  // a known folder
    const QStringList Paths = {T + "/a/x.pdf", "/elsewhere/y.pdf", "/later/z.pdf", T + "/a/w.pdf"};
    EXPECT_EQ(List.GetStringList(true), Paths);

    // The base goes back into the folders that were stored relative to it; those kept in full must
    // not get it.
    List.RemoveBasePath();
    EXPECT_TRUE(List.BasePath().isEmpty());
    EXPECT_EQ(List.GetStringList(false), Paths);
    EXPECT_EQ(List.GetStringList(true), Paths);
}

TEST_F(FileList, IndexOfFindsByFullPathWhateverTheCaseOfTheName)
{
    TFileList List;
    List.Add(T + "/a/Report.PDF");
    List.Add(T + "/a/b/y.pdf");
    List.Add(T + "/a/report.pdf");  // no duplicate check: the first wins
    List.FindBasePath();
    ASSERT_EQ(List.BasePath(), T + "/a/");

    struct TCase
    {
        QString Path;
        int Index;
    };
    // "report.pdf" equals the third entry exactly, yet the answer is 0, because names are compared
    // without case and the lowest matching index is returned.
    const TCase Cases[] = {
        {T + "/a/report.pdf", 0},    {T + "/a/REPORT.pdf", 0},
        {T + "/a/B/Y.PDF", 1},  // folders below the base without case too
        {T + "/a/c/y.pdf", -1},      {T + "/a/missing.pdf", -1},
        {"/outside/report.pdf", -1}, {T.toUpper() + "/A/report.pdf", -1},  // the base is compared with case
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(List.IndexOF(Case.Path), Case.Index) << Case.Path.toStdString();

    List.Remove(T + "/a/b/y.pdf");
    List.Remove("/outside/y.pdf");
    EXPECT_EQ(List.GetStringList(false), QStringList({"Report.PDF", "report.pdf"}));
}

TEST_F(FileList, EditingEntries)
{
    TFileList List;
    for (const char* Name : {"c.doc", "a.doc", "b.doc", "d.doc"})
        List.Add(T + "/" + Name);
    List.SetFiles(0, "/ignored/folder/e.doc");  // the name part only
    EXPECT_EQ(List.Paths(0), T + "/e.doc");

    // Takes "e.doc" out and puts it last, giving a, b, d, e. With four entries the highest index
    // is 3, so the next call is out of range.
    List.Move(0, 3);
    List.Move(0, 4);   // ignored
    List.Move(-1, 2);  // ignored
    List.Move(1, 1);   // ignored
    const auto Names = [&List] {
        QStringList Result;
        for (const QString& Path : List.GetStringList(true))
            Result << QFileInfo(Path).fileName();
        return Result;
    };
    EXPECT_EQ(Names(), QStringList({"a.doc", "b.doc", "d.doc", "e.doc"}));

    // The comparison is given two indexes and reads the names from the list itself; the minus sign
    // makes the order descending.
    List.Sort([](TFileList& L, int A, int B) { return -L.Files(A).compare(L.Files(B)); });
    EXPECT_EQ(Names(), QStringList({"e.doc", "d.doc", "b.doc", "a.doc"}));
    List.Delete(1);
    EXPECT_EQ(Names(), QStringList({"e.doc", "b.doc", "a.doc"}));
}

TEST_F(FileList, SortOrdersManyEntries)
{
    TFileList List;
    QStringList Expected;
    for (int I = 0; I < 200; ++I) {
        // 7919 leaves 119 when divided by 200 and shares no factor with it, so the loop yields
        // each number from 0 to 199 once, in mixed order: 000, 119, 038. Padding to three digits
        // makes text order equal number order.
        const QString Name = QStringLiteral("%1.txt").arg((I * 7919) % 200, 3, 10, QLatin1Char('0'));
        List.Add(T + u'/' + Name);
        Expected << Name;
    }
    Expected.sort();
    List.Sort([](TFileList& L, int A, int B) { return L.Files(A).compare(L.Files(B)); });
    QStringList Names;
    for (const QString& File : List.GetStringList(false))
        Names << QFileInfo(File).fileName();
    EXPECT_EQ(Names, Expected);
}

TEST_F(FileList, AssignCopiesFoldersEntriesAndBaseButNoCustomInfo)
{
    TFileList Source;
    Source.Add(T + "/a/x.pdf");
    Source.Add(T + "/a/b/y.pdf");
    Source.FindBasePath();
    // This block stays with Source; a copied pointer would be released by both lists.
    Source.SetInfo(0, Counted, CountedData(1));

    TFileList Copy;
    Copy.Add("/old/file.txt");
    int Changes = 0;
    Copy.SetOnChange([&Changes](TFileList*) { ++Changes; });
    Copy.Assign(Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Copy.BasePath(), Source.BasePath());
    EXPECT_EQ(Copy.GetStringList(false), Source.GetStringList(false));
    EXPECT_EQ(Copy.Info(0, Counted), nullptr);
    EXPECT_EQ(Copy.IndexOF(T + "/a/b/y.pdf"), 1);
    Copy.Add(T + "/a/b/z.pdf");  // the folder is known: stored relative
    EXPECT_EQ(Copy.Files(2), "b/z.pdf");

    // Assigning a list to itself must leave it alone; clearing the target first would lose the
    // three entries.
    Copy.Assign(Copy);
    EXPECT_EQ(Copy.Count(), 3);
}

TEST_F(FileList, ExtensionExists)
{
    TFileList List;
    List.Add(T + "/a/Report.PDF");
    List.Add(T + "/a.dir/noext");
    struct TCase
    {
        QString Mask;
        bool bFound;
    };
    const TCase Cases[] = {
        {"pdf", true}, {".pdf", true}, {"doc;;Pdf", true}, {"doc;txt", false}, {"", false}, {"dir", false},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(List.ExtensionExists(Case.Mask), Case.bFound) << Case.Mask.toStdString();
}

TEST_F(FileList, InfoReadLeavesAnEmptyChainAndSettingTwiceDisposesTheFirst)
{
    TFileList List;
    List.Add(T + "/x.pdf");
    EXPECT_EQ(List.Info(0, Counted), nullptr);
    // An entry hands out a chain head even with no data set; id 0 in FName marks a node that no
    // name uses yet.
    const PCustomInfo Chain = List.CustomInfo(0);
    ASSERT_NE(Chain, nullptr);
    EXPECT_EQ(Chain->FName, 0);
    EXPECT_EQ(Chain->FData, nullptr);
    EXPECT_EQ(Chain->FNext, nullptr);

    List.SetInfo(0, Counted, CountedData(1));
    List.SetInfo(0, Counted.toUpper(), CountedData(2));  // names without case
    EXPECT_EQ(Disposed(), QList<int>({1}));
    EXPECT_EQ(*static_cast<int*>(List.Info(0, Counted)), 2);
    EXPECT_EQ(List.CustomInfo(0), Chain);
    EXPECT_EQ(Chain->FNext, nullptr);  // the head took the name

    List.ClearInfo(0);
    EXPECT_EQ(Disposed(), QList<int>({1, 2}));
    EXPECT_EQ(List.Info(0, Counted), nullptr);
}

TEST_F(FileList, ChainsAreReleasedThroughListCallbacksThenDisposers)
{
    QStringList Calls;
    {
        TFileList List;
        List.SetOnDestroyCustomInfo("test.plain", [&Calls](void* Data) {
            Calls << QStringLiteral("plain %1").arg(*static_cast<int*>(Data));
            FreeCustomInfoData(Data);  // no disposer is registered for it
        });
        List.SetOnDestroyCustomInfo(
            Counted, [&Calls](void* Data) { Calls << QStringLiteral("counted %1").arg(*static_cast<int*>(Data)); });
        EXPECT_TRUE(bool(List.OnDestroyCustomInfo("TEST.PLAIN")));
        EXPECT_FALSE(bool(List.OnDestroyCustomInfo("test.other")));
        for (int I = 0; I < 4; ++I)
            List.Add(T + QStringLiteral("/f%1.txt").arg(I));
        List.SetInfo(0, Counted, CountedData(10));
        List.SetInfo(0, "test.plain", CountedData(11));
        List.SetInfo(1, Counted, CountedData(20));
        List.SetInfo(2, Counted, CountedData(30));
        List.SetInfo(3, Counted, CountedData(40));

        List.Delete(1);
        EXPECT_EQ(Disposed(), QList<int>({20}));
        List.Clear();
        EXPECT_EQ(Disposed(), QList<int>({20, 10, 30, 40}));
        EXPECT_EQ(List.Count(), 0);

        List.Add(T + "/g.txt");
        List.SetInfo(0, Counted, CountedData(50));
        // With the callback gone, 50 reaches only the disposer when the list is destroyed, so it
        // is missing from Calls.
        List.SetOnDestroyCustomInfo(Counted, {});  // none any more
    }
    EXPECT_EQ(Disposed(), QList<int>({20, 10, 30, 40, 50}));
    // For the first entry "plain 11" comes before "counted 10" although it was set later: the node
    // behind the head is released first.
    EXPECT_EQ(Calls, QStringList({"counted 20", "plain 11", "counted 10", "counted 30", "counted 40"}));
}

TEST_F(FileList, SetCustomInfoOnNoChainRaises)
{
    try {
        SetCustomInfo(nullptr, Counted, nullptr);
        FAIL() << "no exception";
    } catch (const ECustomInfoError& E) {
        EXPECT_EQ(E.Message(), "Custom data list not assigned");
    }
}

TEST_F(FileList, CustomInfoChainKeepsEntriesPerName)
{
    std::unique_ptr<TCustomInfo> Head = NewCustomInfo(QString(), nullptr);
    void* Plain = AllocCustomInfoData(4);
    SetCustomInfo(Head.get(), "test.first", Plain);
    // "test.first" took the unused head, so the second name gets a new node, which is what the
    // call returns.
    const PCustomInfo Second = SetCustomInfo(Head.get(), Counted, CountedData(7));
    EXPECT_EQ(Head->FNext.get(), Second);
    EXPECT_EQ(FindCustomInfo(Head.get(), "TEST.FIRST"), Plain);
    EXPECT_EQ(CustomInfoName(CustomInfoId("Test.First")), "test.first");
    EXPECT_EQ(CustomInfoId(QString()), 0);
    EXPECT_EQ(FindCustomInfo(Head.get(), "test.absent"), nullptr);

    // The head itself survives, as the unique_ptr owns it, but the nodes behind it are destroyed;
    // Second must not be used after this.
    DisposeCustomInfo(Head.get());
    EXPECT_EQ(Disposed(), QList<int>({7}));
    EXPECT_EQ(Head->FNext, nullptr);
    EXPECT_EQ(Head->FData, nullptr);
    FreeCustomInfoData(Plain);  // no disposer: still the setter's
}

TEST_F(FileList, TemporaryEntriesAreDeletedWithTheList)
{
    const QString Unpacked = Make("unpacked/inner/doc.txt");
    Make("unpacked/other.txt");
    const QString Single = Make("single.tmp");
    const QString Kept = Make("kept.txt");
    {
        TFileList List;
        // The path need not exist, since the file really lies in "inner"; with true, the whole
        // folder that the path names goes, "other.txt" included.
        List.AddTemp(T + "/unpacked/doc.txt", true);  // the folder that holds it
        List.AddTemp(Single, false);
        List.Add(Kept);
        EXPECT_EQ(List.Count(), 3);
        // Clear drops the entries but not the temporary files; those wait for the list's
        // destructor.
        List.Clear();
        EXPECT_TRUE(QFileInfo::exists(Unpacked));
        List.AddTemp(T + "/never-made.txt", false);  // failures are ignored
    }
    EXPECT_FALSE(QFileInfo::exists(T + "/unpacked"));
    EXPECT_FALSE(QFileInfo::exists(Single));
    EXPECT_TRUE(QFileInfo::exists(Kept));
}

TEST_F(FileList, RealPathsOfPlainEntriesLinksAndShellItems)
{
    const QString Plain = Make("docs/a.pdf", "plain");
    const QString Target = Make("docs/target.doc", "target");
    ASSERT_TRUE(QFile::link(Target, T + "/docs/shortcut.lnk"));
    const QString Broken = Make("docs/broken.lnk", "not a link");
    const QString Virtual = Make("archive/inside.xls", "cells");

    TFileList List;
    List.Add(Plain);
    List.Add(T + "/docs/shortcut.lnk");
    List.Add(Broken);
    List.Add(T + "/archive/shown-name.xls");
    // The block holds a pointer to an identifier list, not the list itself, so releasing the entry
    // has to free two pieces of memory.
    auto* Block = static_cast<PItemIDList*>(AllocCustomInfoData(sizeof(PItemIDList)));
    *Block = ILCreateFromPath(Virtual);
    List.SetInfo(3, WinVirtualInfo, Block);
    List.FindBasePath();

    struct TCase
    {
        QString FileName;
        QString DisplayName;
    };
    // A link's file name is its target, while the display name stays the path in the list.
    const TCase Cases[] = {
        {Plain, Plain},
        {Target, T + "/docs/shortcut.lnk"},
        {QString(), Broken},
    };
    for (int I = 0; I < 3; ++I) {
        const IFilePtr File = List.RealPaths(I);
        EXPECT_EQ(File->FileName(), Cases[I].FileName) << I;
        EXPECT_EQ(File->DisplayName(), Cases[I].DisplayName) << I;
    }

    QString Copy;
    {
        // "shown-name.xls" does not exist; the identifier list decides which file is meant, and
        // its content is handed out as a copy under another path.
        const IFilePtr File = List.RealPaths(3);
        EXPECT_EQ(File->DisplayName(), Virtual);
        Copy = File->FileName();
        EXPECT_NE(Copy, Virtual);
        // Declared after File, so it is closed before File goes and takes the copy with it.
        QFile Read(Copy);
        ASSERT_TRUE(Read.open(QIODevice::ReadOnly));
        EXPECT_EQ(Read.readAll(), "cells");
    }
    EXPECT_FALSE(QFileInfo::exists(Copy));  // the copy goes with the file object

    // The identifier list goes with the entry, through the registered disposer.
    const PItemIDList Item = *Block;
    ASSERT_GT(CoTaskMemAvail(Item), 0u);
    List.ClearInfo(3);
    EXPECT_EQ(CoTaskMemAvail(Item), 0u);
    FreeTempStore();
}

TEST_F(FileList, DataListRecordsAndCallbacks)
{
    QList<int> Cleared;
    auto List = std::make_unique<TDataList>(
        sizeof(int), [&Cleared](TDataList*, void* Data) { Cleared << *static_cast<int*>(Data); });
    for (int Value : {3, 1, 2, 5}) {
        int* Record = static_cast<int*>(List->Add());
        EXPECT_EQ(*Record, 0);  // zero-filled
        *Record = Value;
    }
    const auto Values = [](const TDataList& L) {
        QList<int> Result;
        for (void* Record : L.Items())
            Result << *static_cast<int*>(Record);
        return Result;
    };
    List->Sort([](const void* A, const void* B) { return *static_cast<const int*>(A) - *static_cast<const int*>(B); });
    EXPECT_EQ(Values(*List), QList<int>({1, 2, 3, 5}));
    // The target index counts after the record has been taken out: moving 1 from index 0 to 2 in
    // 1, 2, 3, 5 gives 2, 3, 1, 5.
    List->Move(0, 2);
    EXPECT_EQ(Values(*List), QList<int>({2, 3, 1, 5}));
    List->Move(3, 0);
    EXPECT_EQ(Values(*List), QList<int>({5, 2, 3, 1}));
    List->Exchange(0, 3);
    EXPECT_EQ(Values(*List), QList<int>({1, 2, 3, 5}));
    EXPECT_THROW(List->GetItem(4), EListError);

    List->Remove(List->GetItem(1));
    List->Remove(&Cleared);  // not listed: nothing
    EXPECT_EQ(Cleared, QList<int>({2}));

    TDataList Copy(sizeof(int));
    Copy.Assign(*List);
    // Assign appends, so the second call adds 10, 30 and 50 behind 1, 3 and 5; the function fills
    // each new record in place of a plain copy.
    Copy.Assign(*List, [](const void* Source, void* Dest) {
        *static_cast<int*>(Dest) = *static_cast<const int*>(Source) * 10;
    });
    EXPECT_EQ(Values(Copy), QList<int>({1, 3, 5, 10, 30, 50}));

    QList<int> Released;
    // The callback given here is used in place of the list's own, which is why Cleared still holds
    // only 2 afterwards. List is set to null, so a second release does nothing.
    TDataList::Release(List, [&Released](void* Data) { Released << *static_cast<int*>(Data); });
    EXPECT_EQ(List, nullptr);
    EXPECT_EQ(Released, QList<int>({1, 3, 5}));
    EXPECT_EQ(Cleared, QList<int>({2}));
    TDataList::Release(List, {});  // a null list: nothing
}

}  // namespace
