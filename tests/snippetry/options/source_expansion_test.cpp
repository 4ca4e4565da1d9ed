/*
 * Checks how a source text (a file name, folder, mask, link, URL or archive) becomes a list of
 * files. TTestExpansion answers the questions of TSourceExpansion from plain fields, which a test
 * sets before it starts an expansion. The fixture creates real files below a temporary folder and
 * turns the resulting list back into short names for comparison. Expansions add to the list, so
 * tests with several cases clear it in between. Archives are written directly with libarchive,
 * which allows entry names and links that must be refused.
 */
#include "snippetry/options/source_expansion.h"

#include "common/test_files.h"
#include "platform/archives/archives.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/foundation/xml_log.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The key table's part, with its key values set by the tests.
class TTestExpansion : public TSourceExpansion
{
public:
    // Base has to end in a slash, because relative paths are appended to it as they are.
    explicit TTestExpansion(QString Base) : FBase(std::move(Base)) {}

    TFileList List;
    bool Recursive = false;
    TSortCriteria Criteria = scUnsorted;
    QString Extensions;
    // While this is null a missing source raises EFileNotFound; with an open log it is recorded
    // there instead.
    TXMLLog* Log = nullptr;
    int Resets = 0;

    QString GetSourceExtensions() const override { return Extensions; }

protected:
    TFileList& SourceList() override { return List; }
    QString ExpandRelativePath(const QString& Path) override
    {
        // Absolute paths and web addresses pass unchanged. With the base "/tmp/t/", "one.pdf"
        // becomes "/tmp/t/one.pdf".
        return Path.startsWith('/') || Path.startsWith("http") ? Path : FBase + Path;
    }
    void ResetSources() override
    {
        // Counted so that a test can tell a fresh start from an expansion that only adds to the
        // list.
        ++Resets;
        List.Clear();
    }
    bool IsRecursive() const override { return Recursive; }
    TSortCriteria SourceSortCriteria() const override { return Criteria; }
    TXMLLog* SourceXMLLog() const override { return Log; }

private:
    QString FBase;
};

// Filled by position as {name, data, link target}, so the order of the fields matters.
struct TArchiveItem
{
    QString Name;
    QByteArray Data;
    QString LinkTarget;  // a symlink entry when set
};

// Writes an archive with libarchive's writer: "zip", "tar", "tar.bz2" or a
// single compressed file "gz".
void WriteArchive(const QString& FileName, const QString& Kind, const std::vector<TArchiveItem>& Items)
{
    archive* A = archive_write_new();
    if (Kind == "zip") {
        archive_write_set_format_zip(A);
    } else if (Kind == "gz") {
        // The raw format holds the bytes of a single entry without an entry header, so "gz" takes
        // exactly one item and does not keep its name.
        archive_write_set_format_raw(A);
        archive_write_add_filter_gzip(A);
    } else {
        // "tar" and "tar.bz2" share this format; the second only adds compression around it.
        archive_write_set_format_pax_restricted(A);
        if (Kind == "tar.bz2")
            archive_write_add_filter_bzip2(A);
    }
    // A fatal assertion such as this one needs a function that returns void.
    ASSERT_EQ(archive_write_open_filename(A, QFile::encodeName(FileName).constData()), ARCHIVE_OK);
    for (const TArchiveItem& Item : Items) {
        archive_entry* E = archive_entry_new();
        archive_entry_set_pathname(E, Item.Name.toUtf8().constData());
        archive_entry_set_perm(E, 0644);
        if (!Item.LinkTarget.isEmpty()) {
            archive_entry_set_filetype(E, AE_IFLNK);
            archive_entry_set_symlink(E, Item.LinkTarget.toUtf8().constData());
            // A link entry has a target and no contents, so its size is zero and the data step
            // below is skipped.
            archive_entry_set_size(E, 0);
        } else {
            archive_entry_set_filetype(E, AE_IFREG);
            // The size belongs to the entry header and must be known before the header is written.
            archive_entry_set_size(E, Item.Data.size());
        }
        archive_write_header(A, E);
        if (Item.LinkTarget.isEmpty())
            archive_write_data(A, Item.Data.constData(), size_t(Item.Data.size()));
        archive_entry_free(E);
    }
    // Closing writes the end of the archive, for a zip its central directory, so it has to come
    // before the file is read.
    archive_write_close(A);
    archive_write_free(A);
}

class SourceExpansion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The trailing slash lets the tests join names by simple addition, and TTestExpansion
        // relies on it too.
        Root = Dir.path() + '/';
        Keys = std::make_unique<TTestExpansion>(Root);
        // Runs before every test, so it has to bear being called repeatedly in one process.
        TSourceExpansion::InitArchiveFilter();
    }

    // Name may contain folders, as in "in/b.pdf". The full path is returned for use as a source or
    // link target.
    QString Make(const QString& Name, const QByteArray& Data = "x")
    {
        const QString Path = Root + Name;
        WriteTestFile(Path, Data);
        return Path;
    }

    // The list's entries relative to Root (temporary entries by name only).
    QStringList Names() const
    {
        QStringList Result;
        for (int i = 0; i < Keys->List.Count(); ++i) {
            QString P = Keys->List.Paths(i);
            // "/tmp/t/in/a.pdf" becomes "in/a.pdf" when Root is "/tmp/t/". Unpacked files lie
            // elsewhere and keep just their file name, since their folder is not known beforehand.
            Result << (P.startsWith(Root) ? P.mid(Root.size()) : QFileInfo(P).fileName());
        }
        return Result;
    }

    // Turns the outcome into a text that a table can hold. Only EFileNotFound is caught; another
    // exception fails the test.
    QString Error(const QString& Source)
    {
        try {
            Keys->CreateFileList(Source);
        } catch (const EFileNotFound& E) {
            return E.Message();
        }
        return "no error";
    }

    QTemporaryDir Dir;
    QString Root;
    // Created in SetUp because it needs Root, which is not known before then.
    std::unique_ptr<TTestExpansion> Keys;
};

TEST_F(SourceExpansion, MaskListKeepsTheOrderOfItsParts)
{
    Make("in/b.pdf");
    Make("in/a.pdf");
    Make("in/c.txt");
    Make("in2/a.doc");
    // The parts keep their order while the matches within one part are sorted: a.pdf comes before
    // b.pdf although it was created later. The blank after the semicolon is not part of the second
    // path.
    Keys->CreateFileList(Root + "in/*.pdf; " + Root + "in2/a.doc");
    EXPECT_EQ(Names(), QStringList({"in/a.pdf", "in/b.pdf", "in2/a.doc"}));
}

TEST_F(SourceExpansion, RelativeSourcesAreExpandedAndFilesTakenAsTheyAre)
{
    Make("one.pdf");
    Keys->CreateFileList("one.pdf");
    // A web address is taken without looking for a file, and this second call adds to the list.
    Keys->CreateFileList("https://host/a.pdf");
    ASSERT_EQ(Keys->List.Count(), 2);
    EXPECT_EQ(Keys->List.Paths(0), Root + "one.pdf");
    EXPECT_EQ(Keys->List.Paths(1), "https://host/a.pdf");
}

TEST_F(SourceExpansion, FolderTakesSubfoldersOnlyWithRecursion)
{
    Make("src/b.pdf");
    Make("src/a.doc");
    Make("src/x.txt");
    // Office programs create such "~$" files beside an open document. Their extension matches, so
    // they have to be left out by the start of their name, in subfolders as well.
    Make("src/~$a.doc");
    Make("src/sub10/c.pdf");
    Make("src/sub2/d.pdf");
    Make("src/sub2/~$d.pdf");
    Keys->Extensions = "pdf;doc";

    struct TCase
    {
        bool Recursive;
        QString Source;
        QStringList Expected;
    };
    // A trailing slash makes no difference. With recursion a mask applies in the subfolders too,
    // and sub2 comes before sub10 because digits are compared as numbers.
    const std::vector<TCase> Cases = {
        {false, Root + "src", {"src/a.doc", "src/b.pdf"}},
        {false, Root + "src/", {"src/a.doc", "src/b.pdf"}},
        {true, Root + "src", {"src/a.doc", "src/b.pdf", "src/sub2/d.pdf", "src/sub10/c.pdf"}},
        {true, Root + "src/*.pdf", {"src/b.pdf", "src/sub2/d.pdf", "src/sub10/c.pdf"}},
    };
    for (const TCase& C : Cases) {
        Keys->List.Clear();
        Keys->Recursive = C.Recursive;
        Keys->CreateFileList(C.Source);
        EXPECT_EQ(Names(), C.Expected) << C.Source.toStdString() << " recursive " << C.Recursive;
    }
}

TEST_F(SourceExpansion, FolderWithoutSourceExtensionsTakesEveryFile)
{
    Make("f/a.xyz");
    Make("f/noext");
    // With no extensions set nothing is filtered, so even a file without an extension is taken.
    Keys->CreateFileList(Root + "f");
    EXPECT_EQ(Names(), QStringList({"f/a.xyz", "f/noext"}));
}

TEST_F(SourceExpansion, LinkedFolderLoopEndsTheScan)
{
    Make("loop/a.pdf");
    // The link points to the folder that contains it, so loop/again/again/... never ends unless
    // the scan notices that it has been there. The file must also be listed only once.
    ASSERT_TRUE(QFile::link(Root + "loop", Root + "loop/again"));
    Keys->Recursive = true;
    Keys->CreateFileList(Root + "loop");
    EXPECT_EQ(Names(), QStringList({"loop/a.pdf"}));
}

TEST_F(SourceExpansion, SortCriteria)
{
    Make("s/a10.pdf");
    Make("s/a2.pdf");
    Make("s/B1.pdf");
    Make("s/c.pdf");
    struct TCase
    {
        TSortCriteria Criteria;
        QStringList Expected;
    };
    // All three orders can be told apart. The unsorted one puts a2 before a10 by number; scName
    // compares character by character, so "a10" precedes "a2"; scNumbers goes by the number alone,
    // with c.pdf, which has none, ahead of 1, 2 and 10. In the first two B1 stands between a and
    // c, so case is ignored.
    const std::vector<TCase> Cases = {
        {scUnsorted, {"s/a2.pdf", "s/a10.pdf", "s/B1.pdf", "s/c.pdf"}},
        {scName, {"s/a10.pdf", "s/a2.pdf", "s/B1.pdf", "s/c.pdf"}},
        {scNumbers, {"s/c.pdf", "s/B1.pdf", "s/a2.pdf", "s/a10.pdf"}},
    };
    for (const TCase& C : Cases) {
        Keys->List.Clear();
        Keys->Criteria = C.Criteria;
        Keys->CreateFileList(Root + "s");
        EXPECT_EQ(Names(), C.Expected) << int(C.Criteria);
    }
}

TEST_F(SourceExpansion, DateSortComparesWholeDays)
{
    // Taken once, so that all file times are offsets from the same moment.
    const QDateTime Now = QDateTime::currentDateTime();
    const std::vector<std::pair<QString, QDateTime>> Files = {
        {"d/new.pdf", Now},
        {"d/old.pdf", Now.addDays(-5)},
        {"d/mid.pdf", Now.addDays(-2)},
        {"d/mid2.pdf", Now.addDays(-2).addSecs(60)},
    };
    for (const auto& [Name, Time] : Files) {
        QFile F(Make(Name));
        // Qt sets a file time only through an open file.
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        ASSERT_TRUE(F.setFileTime(Time, QFileDevice::FileModificationTime));
    }
    Keys->Criteria = scDate;
    Keys->CreateFileList(Root + "d");
    const QStringList Result = Names();
    // Has to be fatal, because first() and last() below need a list that is not empty.
    ASSERT_EQ(Result.size(), 4);
    EXPECT_EQ(Result.first(), "d/old.pdf");
    EXPECT_EQ(Result.last(), "d/new.pdf");
    // The two files a minute apart may come in either order.
    EXPECT_TRUE(Result.mid(1, 2).contains("d/mid.pdf") && Result.mid(1, 2).contains("d/mid2.pdf"));
}

TEST_F(SourceExpansion, SortFileListSortsManyEqualDatesSafely)
{
    TSortFileList Sorted(scDate);
    TSearchRec Rec;
    const qint64 Start = QDateTime::currentMSecsSinceEpoch();
    // Time stamps an hour apart: every neighbour compares equal, the ends do not.
    for (int i = 0; i < 500; ++i) {
        // 7919 and 500 share no factor, so the remainders run through 0 to 499 once each in
        // scattered order: 0, 419, 338 and so on. The times span 499 hours, nearly 21 days. "Equal
        // within a day" does not carry over from neighbour to neighbour, which is more than
        // std::sort tolerates in a comparison.
        Rec.ModifiedMSecs = Start + qint64((i * 7919) % 500) * 3600 * 1000;
        // No such files exist; the sort has only the times in Rec to go by.
        Sorted.Add(QString("/x/%1.pdf").arg(i), Rec);
    }
    TFileList List;
    Sorted.AssignTo(List);
    // Only the count is checked: no entry may be lost or doubled, while the order of near-equal
    // dates is left open.
    EXPECT_EQ(List.Count(), 500);
}

TEST_F(SourceExpansion, SourcesThatMatchNothing)
{
    Make("e/a.txt");
    // Made directly, because Make would put a file into the folder.
    QDir().mkpath(Root + "empty");
    Keys->Extensions = "pdf";
    struct TCase
    {
        QString Source;
        QString Message;
    };
    // A mask is reported with folder and mask, a folder by its path, and a plain name as a mask
    // that found nothing, even if its folder is missing. Folder "e" does hold a.txt, but with the
    // extension set to "pdf" that counts as nothing found.
    const std::vector<TCase> Cases = {
        {Root + "e/*.pdf", "No files found in the folder\r\n" + Root + "e/*.pdf\rmatching mask\r\n*.pdf"},
        {Root + "e", "No files found in the folder\r\n" + Root + "e"},
        {Root + "empty/", "No files found in the folder\r\n" + Root + "empty/"},
        {Root + "e/missing.pdf", "No files found matching mask\r\n" + Root + "e/missing.pdf"},
        {Root + "nofolder/x.pdf", "No files found matching mask\r\n" + Root + "nofolder/x.pdf"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Error(C.Source), C.Message);

    Keys->IgnoreInvalidSource = true;
    EXPECT_EQ(Error(Root + "e/missing.pdf"), "no error");
    // Only names are forgiven; masks and folders still have to match.
    EXPECT_NE(Error(Root + "e/*.pdf"), "no error");
    // A forgiven name adds no entry; it is just passed over.
    EXPECT_EQ(Keys->List.Count(), 0);
}

TEST_F(SourceExpansion, OpenXmlLogRecordsTheMissingSource)
{
    TXMLLog Log;
    Log.Open(Root + "log.xml");
    Keys->Log = &Log;
    // The open log takes the place of the exception, so the call returns normally.
    EXPECT_EQ(Error(Root + "missing.pdf"), "no error");
    TxmlNode* Source = Log.CurrentSource();
    ASSERT_NE(Source, nullptr);
    EXPECT_EQ(Source->GetValues("path"), Root + "missing.pdf");
    EXPECT_EQ(Source->GetValues("result"), "cancel");
    TxmlNode* Info = Source->Find("error");
    ASSERT_NE(Info, nullptr);
    // The path is stored in its own attribute, so the text is only the first line of the message
    // that would have been thrown.
    EXPECT_EQ(Info->Value(), "No files found matching mask");
}

TEST_F(SourceExpansion, ListFileEntriesWithQuotes)
{
    Make("with space/a b.pdf");
    Make("plain.pdf");
    Make("lst/c.pdf");
    // Mixes a quoted path with a blank in it, an empty line, both kinds of line end, and a folder,
    // which is expanded into the files it holds.
    const QString ListFile = Make(
        "files.txt", ("\"" + Root + "with space/a b.pdf\"\r\n\r\n" + Root + "plain.pdf\n" + Root + "lst\n").toUtf8());
    Keys->LoadListFile(ListFile);
    EXPECT_EQ(Names(), QStringList({"with space/a b.pdf", "plain.pdf", "lst/c.pdf"}));
    // The list found its common base folder.
    EXPECT_EQ(Keys->List.BasePath(), Root);
    // A list file that cannot be opened raises another exception than a source that is not found.
    EXPECT_THROW(Keys->LoadListFile(Root + "nolist.txt"), EFOpenError);
}

TEST_F(SourceExpansion, xCreateFileListStartsAfresh)
{
    Make("a.pdf");
    Make("b.pdf");
    Keys->CreateFileList(Root + "a.pdf");
    // If the list were not emptied first, a.pdf from the earlier call would remain as a third
    // entry. The given order, b before a, is kept.
    Keys->xCreateFileList({Root + "b.pdf", Root + "a.pdf"});
    EXPECT_EQ(Keys->Resets, 1);
    EXPECT_EQ(Names(), QStringList({"b.pdf", "a.pdf"}));
}

TEST_F(SourceExpansion, OnCreateFileListReplacesTheExpansion)
{
    QStringList Seen;
    Keys->SetOnCreateFileList([&Seen](TSourceExpansion&, const QString& Source) { Seen << Source; });
    Keys->CreateFileList("x/*.pdf");
    // The handler receives the path already made absolute. Folder x does not exist and still
    // nothing is thrown, so the usual search did not run.
    EXPECT_EQ(Seen, QStringList({Root + "x/*.pdf"}));
    EXPECT_EQ(Keys->List.Count(), 0);
}

TEST_F(SourceExpansion, SymlinkSourceResolvesItsTarget)
{
    const QString Target = Make("real/t.pdf");
    ASSERT_TRUE(QFile::link(Target, Root + "short.lnk"));
    Keys->AddFileToList(Root + "short.lnk");
    // The list holds the file the link points to, not the link.
    EXPECT_EQ(Names(), QStringList({"real/t.pdf"}));
    // A ".lnk" that is no link at all adds nothing; a link to a missing
    // file is reported as that file.
    Make("plain.lnk");
    Keys->AddFileToList(Root + "plain.lnk");
    EXPECT_EQ(Keys->List.Count(), 1);
    ASSERT_TRUE(QFile::link(Root + "gone.pdf", Root + "broken.lnk"));
    EXPECT_THROW(Keys->AddFileToList(Root + "broken.lnk"), EFileNotFound);
    EXPECT_EQ(Keys->List.Count(), 1);
}

TEST_F(SourceExpansion, IsArchive)
{
    const QString Zip1 = Root + "data.bin";
    WriteArchive(Zip1, "zip", {{"inner.pdf", "pdf data", {}}});
    const QString Zip2 = Root + "two.bin";
    WriteArchive(Zip2, "zip", {{"a.pdf", "a", {}}, {"b.pdf", "b", {}}});
    Make("named.tgz", "not really");
    // Begins with the signature of a zip file but holds nothing after it, so the first bytes alone
    // must not decide.
    Make("plain.pdf", "PK\x03\x04");
    struct TCase
    {
        QString Name;
        bool Archive;
    };
    // A known archive extension is enough for an existing file, whatever it contains. Under
    // another name the contents count, and only a zip with a single entry qualifies: data.bin
    // does, two.bin does not. A missing file and a path ending in a slash are never archives.
    const std::vector<TCase> Cases = {
        {Zip1, true},
        {Zip2, false},
        {Root + "named.tgz", true},
        {Root + "plain.pdf", false},
        {Root + "missing.zip", false},
        {Root + "folder.zip/", false},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Keys->IsArchive(C.Name), C.Archive) << C.Name.toStdString();
}

TEST_F(SourceExpansion, OneEntryZipUnderAnotherNameIsUnpacked)
{
    const QString Zip = Root + "data.bin";
    WriteArchive(Zip, "zip", {{"inner.pdf", "pdf data", {}}});
    QString Extracted;
    {
        // A separate object in an inner block, since its end is what triggers the deletion checked
        // afterwards.
        TTestExpansion Keys2(Root);
        Keys2.CreateFileList(Zip);
        ASSERT_EQ(Keys2.List.Count(), 1);
        Extracted = Keys2.List.Paths(0);
        EXPECT_EQ(QFileInfo(Extracted).fileName(), "inner.pdf");
        EXPECT_TRUE(Extracted.startsWith(GetTempStoreFolder()));
        QFile F(Extracted);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), "pdf data");
    }
    // The list deletes its temporary entries.
    EXPECT_FALSE(QFile::exists(Extracted));
}

TEST_F(SourceExpansion, InnerTarIsExpandedAndRemoved)
{
    const QString Tar = Root + "inner.tar";
    WriteArchive(Tar, "tar", {{"deep/x.pdf", "x", {}}, {"y.txt", "y", {}}});
    QFile TarFile(Tar);
    ASSERT_TRUE(TarFile.open(QIODevice::ReadOnly));
    const QString Zip = Root + "outer.zip";
    // The tar goes in as plain bytes between two ordinary entries, so both levels have to pass the
    // extension filter: a.pdf and x.pdf stay, b.doc and y.txt do not.
    WriteArchive(Zip, "zip", {{"a.pdf", "a", {}}, {"inner.tar", TarFile.readAll(), {}}, {"b.doc", "b", {}}});

    Keys->Extensions = "pdf";
    Keys->AddFileToList(Zip);
    QStringList Got = Names();
    // Sorted because the order of unpacked files is not part of what is checked.
    Got.sort();
    EXPECT_EQ(Got, QStringList({"a.pdf", "x.pdf"}));
    const QString ExtractFolder = QFileInfo(Keys->List.Paths(0)).path();
    EXPECT_FALSE(QFile::exists(ExtractFolder + "/inner.tar"));
}

TEST_F(SourceExpansion, UnpackWithoutFilterTakesEverything)
{
    WriteArchive(Root + "report.pdf.gz", "gz", {{"report.pdf", "compressed pdf", {}}});
    WriteArchive(Root + "mixed.zip", "zip", {{"a.txt", "a", {}}, {"b/c.bin", "c", {}}});
    TFileList List;
    // The unpacker is a temporary that is gone at the end of the statement. The files outlive it,
    // as the read below shows, so their lifetime does not hang on it.
    TUnpackFiles(List, QString(), Root + "report.pdf.gz").Extract();
    TUnpackFiles(List, QString(), Root + "mixed.zip").Extract();
    QStringList Got;
    for (int i = 0; i < List.Count(); ++i)
        Got << QFileInfo(List.Paths(i)).fileName();
    EXPECT_EQ(Got, QStringList({"report.pdf", "a.txt", "c.bin"}));
    QFile F(List.Paths(0));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), "compressed pdf");
}

TEST_F(SourceExpansion, DeeplyNestedTarsAreRefused)
{
    QString Inner = Root + "level0.tar";
    WriteArchive(Inner, "tar", {{"x.pdf", "x", {}}});
    // Level N wraps the archive of level N-1, so the last one consists of MaxNesting + 1 archives.
    // If MaxNesting were 3, level3 would hold level2, level1 and level0, four in all.
    for (int Level = 1; Level <= TUnpackFiles::MaxNesting; ++Level) {
        QFile F(Inner);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QString Outer = Root + QString("level%1.tar").arg(Level);
        WriteArchive(Outer, "tar", {{QString("level%1.tar").arg(Level - 1), F.readAll(), {}}});
        Inner = Outer;
    }
    TFileList List;
    EXPECT_THROW(TUnpackFiles(List, "pdf", Inner).Extract(), EArchiveError);
    // One level less is fine.
    TFileList List2;
    // Unpacks the archive from the round before the last, which is exactly MaxNesting deep, so
    // both sides of the limit are covered.
    TUnpackFiles(List2, "pdf", Root + QString("level%1.tar").arg(TUnpackFiles::MaxNesting - 1)).Extract();
    ASSERT_EQ(List2.Count(), 1);
    EXPECT_EQ(QFileInfo(List2.Paths(0)).fileName(), "x.pdf");
}

TEST_F(SourceExpansion, HostileArchivesAreRefused)
{
    const QString Outside = Root + "outside/";
    QDir().mkpath(Outside);
    // Climbs to the file system root and then follows the absolute path down again; Outside begins
    // with a slash, so the two join correctly.
    const QString Escape = "../../../../../../../../../../.." + Outside + "evil.pdf";
    struct TCase
    {
        QString Name;
        std::vector<TArchiveItem> Items;
    };
    // Covers a long climb, a single step up, an absolute name and a link that points outside. In
    // dotdot.tar a good entry comes first, so it must be dropped again when the second one is
    // refused.
    const std::vector<TCase> Cases = {
        {"dotdot.tar", {{"ok.pdf", "a", {}}, {Escape, "evil", {}}}},
        {"dotdot2.zip", {{"../evil.pdf", "evil", {}}}},
        {"absolute.tar", {{Outside + "evil.pdf", "evil", {}}}},
        {"link.tar", {{"link.pdf", {}, Outside + "evil.pdf"}, {"ok.pdf", "a", {}}}},
    };
    // Other files may already lie in this folder, so the check at the end compares with this state
    // and does not expect it to be empty.
    const QStringList Before = QDir(GetTempStoreFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const TCase& C : Cases) {
        WriteArchive(Root + C.Name, C.Name.endsWith("zip") ? "zip" : "tar", C.Items);
        Keys->List.Clear();
        EXPECT_THROW(Keys->CreateFileList(Root + C.Name), EArchiveError) << C.Name.toStdString();
        EXPECT_EQ(Keys->List.Count(), 0);
        EXPECT_FALSE(QFileInfo::exists(Outside + "evil.pdf")) << C.Name.toStdString();
        // A single step up from an unpack folder directly below the temporary store would end
        // here.
        EXPECT_FALSE(QFileInfo::exists(GetTempStoreFolder() + "evil.pdf"));
    }
    // The unpack folders of the refused archives are gone as well.
    EXPECT_EQ(QDir(GetTempStoreFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), Before);
}

TEST_F(SourceExpansion, DecompressionBombIsRefused)
{
    // 80 MiB of zeros packed into a few hundred bytes.
    const QString Bomb = Root + "bomb.tar.bz2";
    WriteArchive(Bomb, "tar.bz2", {{"zeros.pdf", QByteArray(80 << 20, '\0'), {}}});
    // Makes sure that the archive itself is small: under 64 KiB for 83,886,080 bytes of contents,
    // a ratio above 1280 to 1. The refusal then has to come from what it expands to.
    ASSERT_LT(QFileInfo(Bomb).size(), 64 * 1024);
    EXPECT_THROW(Keys->CreateFileList(Bomb), EArchiveError);
    EXPECT_EQ(Keys->List.Count(), 0);
}

}  // namespace
