/*
 * Checks the store that copies items into a temporary folder and hands out one shared copy per
 * item. A test writes a source file, turns its path into an item ID list and asks the store for
 * the copy, then looks at the file's name, content and lifetime. The store is shared by the whole
 * process, so the fixture frees it before and after each test while TMPDIR points to a folder of
 * the test's own.
 */
#include "snippetry/foundation/temp_files.h"

#include "common/scoped_env.h"
#include "common/test_files.h"
#include "snippetry/foundation/file_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

// Runs each test with the system's temporary folder inside a folder of its
// own and a fresh store, which is freed at the end.
class TempFiles : public ::testing::Test
{
protected:
    QTemporaryDir Sources;
    QTemporaryDir SystemTemp;
    // Optional because the override has to begin in SetUp and end in TearDown at a chosen moment,
    // after the store is freed.
    std::optional<TScopedEnv> TmpDir;

    void SetUp() override
    {
        ASSERT_TRUE(Sources.isValid() && SystemTemp.isValid());
        // TMPDIR is changed before the store is freed, so that the folder made on next use lies
        // inside SystemTemp.
        TmpDir.emplace("TMPDIR", SystemTemp.path().toUtf8());
        FreeTempStore();
    }
    void TearDown() override
    {
        // The store has to go while TMPDIR still names this test's folder; only then is the
        // override dropped.
        FreeTempStore();
        TmpDir.reset();
    }

    // Writing the same name again replaces the content, which is how a test changes an item after
    // it was copied.
    QString Source(const QString& Name, const QByteArray& Content)
    {
        const QString Path = Sources.filePath(Name);
        WriteTestFile(Path, Content);
        return Path;
    }

    // The returned pointer owns the list; the store and TTempFile are given only the raw pointer
    // from get().
    static TItemIDListPtr ListOf(const QString& Path) { return TItemIDListPtr(ILCreateFromPath(Path)); }
};

TEST_F(TempFiles, StoreFolderIsPrivateAndNamedAfterRandomTickAndCounter)
{
    const QString Folder = GetTempStoreFolder();
    EXPECT_EQ(GetTempStoreFolder(), Folder);  // made once
    const QString Temp = GetTempFolder();
    ASSERT_TRUE(Folder.startsWith(Temp));
    // The part behind the temporary folder is two numbers and a three-digit counter, then ".$$$"
    // and a slash. With that slash at the end, a file name can be appended directly.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+_\\d+_\\d{3}\\.\\$\\$\\$/$")).match(Folder.mid(Temp.size())).hasMatch())
        << Folder.toStdString();
    struct stat Info;
    ASSERT_EQ(::stat(QFile::encodeName(Folder).constData(), &Info), 0);
    EXPECT_TRUE(S_ISDIR(Info.st_mode));
    // The mask keeps the permission bits only; 0700 means that nobody but the owner can list or
    // enter the folder.
    EXPECT_EQ(Info.st_mode & 0777, 0700u);
}

TEST_F(TempFiles, SameItemTwiceGivesTheSameCopy)
{
    const QString Path = Source("report.pdf", "%PDF-1.4 content");
    const TItemIDListPtr First = ListOf(Path);
    const TItemIDListPtr Second = ListOf(Path);  // equal bytes, another block
    ASSERT_TRUE(First && Second);

    const ITempFilePtr A = GetTempStore().Get(First.get());
    const ITempFilePtr B = GetTempStore().Get(Second.get());
    // The two lists have different addresses, so this holds only if the store finds items by the
    // content of the list.
    EXPECT_EQ(A, B);
    EXPECT_EQ(A->DisplayName(), Path);
    EXPECT_TRUE(A->FileName().startsWith(GetTempStoreFolder()));
    // The store is fresh, so its first copy gets the counter 000; the extension comes from the
    // item.
    EXPECT_TRUE(A->FileName().endsWith(QLatin1String("_000.pdf"))) << A->FileName().toStdString();
    EXPECT_EQ(ReadTestFile(A->FileName()), "%PDF-1.4 content");

    // A later change of the item is not seen.
    Source("report.pdf", "changed");
    EXPECT_EQ(ReadTestFile(GetTempStore().Get(First.get())->FileName()), "%PDF-1.4 content");
}

TEST_F(TempFiles, NamesThatDifferInCaseAreDifferentItems)
{
    // The two names are separate files on a case-sensitive file system, so a lookup that folds
    // case would return the wrong content for one of them.
    const TItemIDListPtr Upper = ListOf(Source("Note.txt", "upper"));
    const TItemIDListPtr Lower = ListOf(Source("note.txt", "lower"));
    const ITempFilePtr A = GetTempStore().Get(Upper.get());
    const ITempFilePtr B = GetTempStore().Get(Lower.get());
    EXPECT_NE(A, B);
    EXPECT_EQ(ReadTestFile(A->FileName()), "upper");
    EXPECT_EQ(ReadTestFile(B->FileName()), "lower");
}

TEST_F(TempFiles, ItemWithoutExtensionGivesANameEndingInALoneDot)
{
    const TItemIDListPtr Item = ListOf(Source("README", "text"));
    const ITempFilePtr Copy = GetTempStore().Get(Item.get());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("_\\d{3}\\.$")).match(Copy->FileName()).hasMatch())
        << Copy->FileName().toStdString();
    EXPECT_EQ(ReadTestFile(Copy->FileName()), "text");
}

TEST_F(TempFiles, UnreadableItemLeavesTheCopyUnwritten)
{
    const QString Missing = Sources.filePath("missing.doc");
    const TItemIDListPtr Item = ListOf(Missing);
    // Neither a missing file nor a null item raises. The object still has a file name, with the
    // item's extension where there is one, but nothing exists under it.
    TTempFile Copy(Item.get(), false);
    EXPECT_EQ(Copy.DisplayName(), Missing);
    EXPECT_TRUE(Copy.FileName().endsWith(QLatin1String(".doc")));
    EXPECT_FALSE(QFileInfo::exists(Copy.FileName()));

    TTempFile Nothing(nullptr, false);
    EXPECT_TRUE(Nothing.DisplayName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Nothing.FileName()));
}

TEST_F(TempFiles, OwnCopyGoesWithItsObjectCachedOneStaysWithTheStore)
{
    const TItemIDListPtr Item = ListOf(Source("a.xls", "cells"));
    QString Own;
    {
        // With false the object makes a copy of its own and deletes it when destroyed. With true,
        // as below, it uses the store's file and leaves it in place.
        TTempFile Copy(Item.get(), false);
        Own = Copy.FileName();
        EXPECT_EQ(ReadTestFile(Own), "cells");
    }
    EXPECT_FALSE(QFileInfo::exists(Own));

    QString Stored;
    {
        TTempFile Mirror(Item.get(), true);
        Stored = Mirror.FileName();
        EXPECT_EQ(Stored, GetTempStore().Get(Item.get())->FileName());
        EXPECT_NE(Stored, Own);
    }
    EXPECT_EQ(ReadTestFile(Stored), "cells");
}

TEST_F(TempFiles, AddKeepsTheFirstCopyOfAnItem)
{
    const TItemIDListPtr Item = ListOf(Source("x.rtf", "{\\rtf1}"));
    const ITempFilePtr First = GetTempStore().Get(Item.get());
    // The item already has an entry, so the new copy is not taken and Get goes on returning the
    // first one.
    GetTempStore().Add(Item.get(), std::make_shared<TTempFile>(Item.get(), false));
    EXPECT_EQ(GetTempStore().Get(Item.get()), First);
}

TEST_F(TempFiles, FreeingTheStoreRemovesTheFolderAndEveryCopy)
{
    const TItemIDListPtr Item = ListOf(Source("m.eml", "From: a"));
    const ITempFilePtr Copy = GetTempStore().Get(Item.get());
    const QString Folder = GetTempStoreFolder();
    // The store knows nothing of this file, so it disappears only if the whole folder is removed
    // rather than just the known copies.
    QFile Extra(Folder + "left-behind.tmp");
    ASSERT_TRUE(Extra.open(QIODevice::WriteOnly));
    Extra.close();
    ASSERT_TRUE(QFileInfo::exists(Copy->FileName()));

    FreeTempStore();
    EXPECT_FALSE(QFileInfo::exists(Folder));
    // Copy is still held here, yet its file is gone: holding the pointer does not protect the file
    // from FreeTempStore.
    EXPECT_FALSE(QFileInfo::exists(Copy->FileName()));
    EXPECT_TRUE(QDir(GetTempFolder()).isEmpty());

    // The next use starts a new folder.
    const QString Next = GetTempStoreFolder();
    EXPECT_NE(Next, Folder);
    EXPECT_TRUE(QFileInfo(Next).isDir());
}

TEST_F(TempFiles, FolderThatCannotBeMadeRaises)
{
    // The temporary folder now names a plain file, under which no folder can be created.
    qputenv("TMPDIR", QFile::encodeName(Sources.filePath("plain")));
    Source("plain", "not a folder");
    EXPECT_THROW(GetTempStoreFolder(), EInOutError);
}

}  // namespace
