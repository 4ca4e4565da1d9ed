/*
 * Exercises listing, unpacking and packing of archives on real files in a temporary folder.
 * WriteArchive makes the input with libarchive directly, so names and links that PackZip would
 * refuse can still be put into an archive. Tree then shows what an operation left on disk, which
 * matters as much as the exception: a refused archive must leave neither files nor folders behind.
 * The packing tests go the other way and check that a failed PackZip creates no archive and keeps
 * an existing one.
 */
#include "platform/archives/archives.h"

#include "common/full_disk.h"
#include "common/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class TKind
{
    File,
    Folder,
    Symlink,
    Hardlink
};

struct TItem
{
    // Written to the archive as given. A folder may end in a slash, as "docs/" does below.
    QByteArray Name;
    // Left empty for folders and links, in which case WriteArchive writes a header and no body.
    QByteArray Data;
    TKind Kind = TKind::File;
    QByteArray Target;  // of links
};

enum class TFormat
{
    Zip,
    TarGz,
    Gz  // a single compressed file
};

// Builds an archive with libarchive's writer, hostile names included.
void WriteArchive(const QString& FileName, TFormat Format, const std::vector<TItem>& Items)
{
    // The deleter frees the writer on every way out, including the early return of a failed
    // ASSERT.
    std::unique_ptr<archive, decltype(&archive_write_free)> Writer(archive_write_new(), archive_write_free);
    archive* W = Writer.get();
    if (Format == TFormat::Zip)
        archive_write_set_format_zip(W);
    else {
        // Both remaining formats go through gzip. They differ in what is inside: a tar with names
        // and kinds, or the bare bytes of a single entry, whose name is not kept.
        archive_write_add_filter_gzip(W);
        if (Format == TFormat::TarGz)
            archive_write_set_format_pax_restricted(W);
        else
            archive_write_set_format_raw(W);
    }
    archive_write_set_bytes_in_last_block(W, 1);
    ASSERT_EQ(archive_write_open_filename(W, QFile::encodeName(FileName).constData()), ARCHIVE_OK);
    for (const TItem& Item : Items) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> Entry(archive_entry_new(), archive_entry_free);
        archive_entry* E = Entry.get();
        archive_entry_set_pathname(E, Item.Name.constData());
        archive_entry_set_perm(E, 0644);
        switch (Item.Kind) {
        case TKind::File:
            archive_entry_set_filetype(E, AE_IFREG);
            // The size must be set before the header is written, because a tar header carries it
            // in front of the data.
            archive_entry_set_size(E, Item.Data.size());
            break;
        case TKind::Folder: archive_entry_set_filetype(E, AE_IFDIR); break;
        case TKind::Symlink:
            archive_entry_set_filetype(E, AE_IFLNK);
            archive_entry_set_symlink(E, Item.Target.constData());
            break;
        case TKind::Hardlink:
            // A hard link is a regular file entry that also names a target, unlike a symlink,
            // which has a file type of its own.
            archive_entry_set_filetype(E, AE_IFREG);
            archive_entry_set_hardlink(E, Item.Target.constData());
            break;
        }
        ASSERT_EQ(archive_write_header(W, E), ARCHIVE_OK) << Item.Name.constData();
        if (!Item.Data.isEmpty()) {
            ASSERT_EQ(archive_write_data(W, Item.Data.constData(), size_t(Item.Data.size())), Item.Data.size());
        }
    }
    // The end of the archive is written on close, so an error can still show up here.
    ASSERT_EQ(archive_write_close(W), ARCHIVE_OK);
}

// Every file and folder below Folder, relative to it, sorted.
QStringList Tree(const QString& Folder)
{
    // A folder that does not exist gives an empty list, just like an empty one, so callers can
    // compare with an empty list in both cases.
    QStringList Names;
    // Hidden and System bring in dot files and broken symlinks, so that leftovers of those kinds
    // are seen too. Links to folders are listed but not entered.
    QDirIterator It(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (It.hasNext())
        Names.append(QDir(Folder).relativeFilePath(It.next()));
    // The iterator promises no order, so sorting makes the comparisons repeatable.
    Names.sort();
    return Names;
}

class Archives : public ::testing::Test
{
protected:
    // Must stay above Dest, whose initializer calls it. Each test gets a fresh folder, removed
    // with the fixture; Dest itself is not created here.
    QTemporaryDir Dir;
    // The destination sits one level down so that an escape would land in
    // Dir, where the test can see it.
    QString Dest = Dir.filePath(QStringLiteral("out"));
    QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
};

TEST_F(Archives, ZipAndTarGzUnpackIntoTheFolder)
{
    const std::vector<TItem> Items = {
        {"docs/", {}, TKind::Folder, {}},     {"docs/a.txt", "alpha", TKind::File, {}},
        {"./b.txt", "beta", TKind::File, {}}, {"deep/er/c.txt", QByteArray(100000, 'c'), TKind::File, {}},
        {"empty.txt", {}, TKind::File, {}},
    };
    for (const auto& [Format, Name] : {std::pair{TFormat::Zip, "in.zip"}, std::pair{TFormat::TarGz, "in.tar.gz"}}) {
        SCOPED_TRACE(Name);
        WriteArchive(Path(Name), Format, Items);
        // The listing keeps the archive's order and holds the folder too, hence five entries.
        // Names come out normalized: "docs/" loses its slash and "./b.txt" its leading dot part.
        QList<TArchiveEntry> Listed = ListArchive(Path(Name));
        ASSERT_EQ(Listed.size(), 5);
        EXPECT_EQ(Listed[0].Name, QStringLiteral("docs"));
        EXPECT_TRUE(Listed[0].IsFolder);
        EXPECT_EQ(Listed[2].Name, QStringLiteral("b.txt"));
        EXPECT_EQ(Listed[3].Size, 100000);

        // Only files are returned, as full paths in archive order, so the five entries give four
        // paths. The folder "deep/er" has no entry of its own and has to be created for c.txt.
        const QStringList Files = UnpackArchive(Path(Name), Dest);
        EXPECT_EQ(Files,
                  QStringList({Dest + "/docs/a.txt", Dest + "/b.txt", Dest + "/deep/er/c.txt", Dest + "/empty.txt"}));
        EXPECT_EQ(ReadTestFile(Dest + "/docs/a.txt"), "alpha");
        EXPECT_EQ(ReadTestFile(Dest + "/deep/er/c.txt"), QByteArray(100000, 'c'));
        EXPECT_EQ(ReadTestFile(Dest + "/empty.txt"), "");
        // The second format must start without the files of the first, or it could pass on what
        // they left.
        ASSERT_TRUE(QDir(Dest).removeRecursively());
    }
}

TEST_F(Archives, SingleCompressedFileTakesTheArchiveName)
{
    // The raw format drops the entry name "data", so the output name can only come from the
    // archive: "report.pdf.gz" without ".gz" is "report.pdf".
    WriteArchive(Path("report.pdf.gz"), TFormat::Gz, {{"data", "%PDF-1.4 body", TKind::File, {}}});
    EXPECT_EQ(UnpackArchive(Path("report.pdf.gz"), Dest), QStringList(Dest + "/report.pdf"));
    EXPECT_EQ(ReadTestFile(Dest + "/report.pdf"), "%PDF-1.4 body");
}

TEST_F(Archives, FileThatIsNoArchiveIsRefused)
{
    WriteTestFile(Path("plain.zip"), "just some text, not an archive");
    EXPECT_THROW(ListArchive(Path("plain.zip")), EArchiveError);
    // A file that cannot be opened raises the same exception type as one with the wrong content.
    EXPECT_THROW(UnpackArchive(Path("missing.zip"), Dest), EArchiveError);
}

struct THostileCase
{
    const char* Name;
    TFormat Format;
    std::vector<TItem> Items;
    // Empty braces in the table give default limits, so those cases must fail for their names,
    // links or paths and not for a tight limit.
    TArchiveLimits Limits;
};

// Builds limits that are tight in chosen places only. Just the expansion ratio case passes the
// last two values; the others keep a ratio of 1000 and a floor of 1 << 30.
TArchiveLimits Small(int Entries, qint64 EntrySize, qint64 Total, qint64 Ratio = 1000, qint64 Floor = 1 << 30)
{
    TArchiveLimits Limits;
    Limits.MaxEntries = Entries;
    Limits.MaxEntrySize = EntrySize;
    Limits.MaxTotalSize = Total;
    Limits.MaxRatio = Ratio;
    Limits.RatioFloor = Floor;
    return Limits;
}

TEST_F(Archives, HostileArchivesWriteNothing)
{
    // Put first in many cases, so that an acceptable entry precedes the bad one and must not
    // survive the refusal either.
    const TItem Good{"good.txt", "fine", TKind::File, {}};
    // Sizes are picked so that one limit is crossed at a time. In "total too large", 3000 bytes
    // fit the entry limit of 4096, but 3000 + 3000 = 6000 passes the total of 5000. In "entry too
    // large", 5000 passes 4096 while the total stays far below 1 << 20. The deep folder path has
    // 40 parts of 121 characters, 4840 in all before the file name.
    const std::vector<THostileCase> Cases = {
        {"parent in zip", TFormat::Zip, {Good, {"../x", "evil", TKind::File, {}}}, {}},
        {"parent inside path", TFormat::TarGz, {Good, {"a/../../x", "evil", TKind::File, {}}}, {}},
        {"backslash parent", TFormat::Zip, {Good, {"..\\x", "evil", TKind::File, {}}}, {}},
        {"absolute in tar", TFormat::TarGz, {Good, {"/etc/x", "evil", TKind::File, {}}}, {}},
        {"symlink", TFormat::TarGz, {Good, {"x", {}, TKind::Symlink, "/etc/passwd"}}, {}},
        {"symlink in zip", TFormat::Zip, {Good, {"x", {}, TKind::Symlink, "../x"}}, {}},
        {"hard link", TFormat::TarGz, {Good, {"x", {}, TKind::Hardlink, "good.txt"}}, {}},
        {"too many entries", TFormat::Zip, {Good, Good, {"c", "c", TKind::File, {}}}, Small(2, 1000, 1000)},
        {"entry too large",
         TFormat::TarGz,
         {Good, {"big", QByteArray(5000, 'b'), TKind::File, {}}},
         Small(10, 4096, 1 << 20)},
        {"total too large",
         TFormat::Zip,
         {{"a", QByteArray(3000, 'a'), TKind::File, {}}, {"b", QByteArray(3000, 'b'), TKind::File, {}}},
         Small(10, 4096, 5000)},
        {"expansion ratio",
         TFormat::TarGz,
         {Good, {"zeros", QByteArray(1 << 20, '\0'), TKind::File, {}}},
         Small(10, 1 << 30, 1 << 30, 50, 4096)},
        {"unknown size of a compressed file",
         TFormat::Gz,
         {{"data", QByteArray(1 << 20, 'z'), TKind::File, {}}},
         Small(10, 1 << 30, 100000)},
        // Folders whose paths are longer than the system takes in one name,
        // then an entry below a file, which fails while writing.
        {"deep folders before a failed entry",
         TFormat::Zip,
         {{(QByteArray(120, 'd') + '/').repeated(40) + "x.txt", "x", TKind::File, {}},
          {"f", "f", TKind::File, {}},
          {"f/g", "g", TKind::File, {}}},
         {}},
    };
    for (const THostileCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The ending matters for the single compressed file, because its output name is taken from
        // the archive's name.
        const QString Archive = Path(Case.Format == TFormat::Gz ? "hostile.gz" : "hostile.arc");
        WriteArchive(Archive, Case.Format, Case.Items);
        EXPECT_THROW(UnpackArchive(Archive, Dest, Case.Limits), EArchiveError);
        EXPECT_EQ(Tree(Dest), QStringList()) << "nothing may stay in the destination";
        QStringList Around = Tree(Dir.path());
        // Dest may or may not exist after a refusal; both are fine as long as it is empty. Once it
        // is taken out, only the archive may remain.
        Around.removeAll(QStringLiteral("out"));
        EXPECT_EQ(Around, QStringList(QFileInfo(Archive).fileName())) << "nothing may land beside it";
        // Removed so that the next case finds nothing but its own archive in Dir.
        QFile::remove(Archive);
    }
    // Dir cannot show where an absolute name would land, so that place is checked by itself.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/x")));
}

TEST_F(Archives, LinkPlantedInTheDestinationIsNotFollowed)
{
    const QString Outside = Path("outside");
    QDir().mkpath(Outside);
    QDir().mkpath(Dest);
    // The first argument is the target, the second the link. This one stands for a folder on the
    // way to an entry, the next for the entry's own file.
    ASSERT_TRUE(QFile::link(Outside, Dest + "/sub"));
    // The target does not exist yet, so writing through this link would create it in Outside and
    // show up in Tree.
    ASSERT_TRUE(QFile::link(Outside + "/target.txt", Dest + "/file.txt"));
    // The names are harmless in themselves. What has to cause the refusal is the link already
    // lying in Dest.
    for (const char* Name : {"sub/x.txt", "file.txt"}) {
        SCOPED_TRACE(Name);
        WriteArchive(Path("planted.zip"), TFormat::Zip, {{Name, "evil", TKind::File, {}}});
        EXPECT_THROW(UnpackArchive(Path("planted.zip"), Dest), EArchiveError);
        EXPECT_EQ(Tree(Outside), QStringList());
    }
}

TEST_F(Archives, PackZipRoundTripsEntryNames)
{
    WriteTestFile(Path("src/one.pdf"), "first");
    WriteTestFile(Path("src/sub/two.pdf"), QByteArray(50000, 'z'));
    WriteTestFile(Path("src/Übersicht.pdf"), "third");
    const QString Zip = Path("result.zip");
    // The entry names are given separately from the source paths, and the list order becomes the
    // entry order, which the index checks below rely on.
    PackZip(Zip,
            {{Path("src/one.pdf"), QStringLiteral("one.pdf")},
             {Path("src/sub/two.pdf"), QStringLiteral("sub/two.pdf")},
             {Path("src/Übersicht.pdf"), QStringLiteral("Übersicht.pdf")}},
            TZipMethod::Best);
    const QList<TArchiveEntry> Entries = ListArchive(Zip);
    ASSERT_EQ(Entries.size(), 3);
    EXPECT_EQ(Entries[1].Name, QStringLiteral("sub/two.pdf"));
    EXPECT_EQ(Entries[2].Name, QStringLiteral("Übersicht.pdf"));
    // 50000 equal bytes shrink to well under 10000, so this tells Best from Store.
    EXPECT_LT(QFileInfo(Zip).size(), 10000) << "compressed";
    UnpackArchive(Zip, Dest);
    EXPECT_EQ(ReadTestFile(Dest + "/sub/two.pdf"), QByteArray(50000, 'z'));
    EXPECT_EQ(ReadTestFile(Dest + "/Übersicht.pdf"), "third");

    // Packs over the existing archive, which is replaced. Stored, the 50000 bytes plus headers
    // must exceed 50000.
    PackZip(Zip, {{Path("src/sub/two.pdf"), QStringLiteral("two.pdf")}}, TZipMethod::Store);
    EXPECT_GT(QFileInfo(Zip).size(), 50000) << "stored";
}

TEST_F(Archives, PackZipRefusesUnsafeNamesAndMissingFiles)
{
    WriteTestFile(Path("a.pdf"), "a");
    const QString Zip = Path("result.zip");
    // The first three names climb out or are absolute and the fourth is empty. The last two have
    // good names but a source that is missing or is a folder.
    for (const auto& [File, Entry] : std::vector<std::pair<QString, QString>>{
             {Path("a.pdf"), QStringLiteral("../a.pdf")},
             {Path("a.pdf"), QStringLiteral("/tmp/a.pdf")},
             {Path("a.pdf"), QStringLiteral("x/../../a.pdf")},
             {Path("a.pdf"), QString()},
             {Path("missing.pdf"), QStringLiteral("m.pdf")},
             {Dir.path(), QStringLiteral("folder")},
         }) {
        SCOPED_TRACE(Entry.toStdString());
        // The valid entry comes first, so the failure may come after packing has begun and the
        // archive must still not appear.
        EXPECT_THROW(PackZip(Zip, {{Path("a.pdf"), QStringLiteral("ok.pdf")}, {File, Entry}}), EArchiveError);
        EXPECT_FALSE(QFile::exists(Zip)) << "no half-written archive";
    }
}

// A write that fails (here past a file-size limit, as on a full disk)
// fails the archive with the system's reason; the older archive stays.
TEST_F(Archives, PackZipThatCannotBeWrittenKeepsTheOlderArchive)
{
    WriteTestFile(Path("big.pdf"), QByteArray(50000, 'z'));
    const QString Zip = Path("result.zip");
    WriteTestFile(Zip, "older archive");
    try {
        // Store matters here: 50000 stored bytes must cross the limit of 20000, while compressed
        // they would fit. The limit ends with the try block, before the checks below.
        const TFileSizeLimit Limit(20000);
        PackZip(Zip, {{Path("big.pdf"), QStringLiteral("big.pdf")}}, TZipMethod::Store);
        // Reached only if PackZip returns normally, which would mean that the failed write went
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EArchiveError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("cannot write %1: File too large").arg(Zip));
    }
    EXPECT_EQ(ReadTestFile(Zip), "older archive");
    // The listing also shows that no partly written file was left next to the archive.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), (QStringList{"big.pdf", "result.zip"}));
}

}  // namespace
