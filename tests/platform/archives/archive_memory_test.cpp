/*
 * Runs small ZIPs, built by MakeZipBytes, through UnpackArchiveToMemory and checks what reaches
 * its callback. Unpack gathers the delivered entries for the tests that expect success. For the
 * refusals only the exception counts, since it leaves Unpack before any result is returned.
 */
#include "platform/archives/archive_memory.h"

#include "common/zip_bytes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Both lists grow together, so the same index means the same entry.
struct TUnpacked
{
    QStringList Names;
    QList<QByteArray> Data;
};

TUnpacked Unpack(const QByteArray& Zip, const TArchiveLimits& Limits = MemoryArchiveLimits())
{
    TUnpacked Result;
    UnpackArchiveToMemory(
        QStringLiteral("test.zip"), Zip,
        [&Result](const QString& Name, QByteArray Data) {
            Result.Names.append(Name);
            Result.Data.append(Data);
        },
        Limits);
    return Result;
}

}  // namespace

TEST(ArchiveMemory, EntriesComeOutInOrderWithTheirBytes)
{
    const TUnpacked Out = Unpack(MakeZipBytes({{"a.txt", "alpha"}, {"dir/b.txt", "beta"}}));
    EXPECT_EQ(Out.Names, QStringList({"a.txt", "dir/b.txt"}));
    EXPECT_EQ(Out.Data, QList<QByteArray>({"alpha", "beta"}));
}

TEST(ArchiveMemory, HostileNamesAreCleaned)
{
    // Backslashes count as separators. Dot parts are dropped, not resolved: "a/./../../b/c.txt"
    // keeps its "a" and becomes "a/b/c.txt".
    const TUnpacked Out = Unpack(
        MakeZipBytes({{"..\\..\\x.txt", "1"}, {"../y.txt", "2"}, {"/etc/z.txt", "3"}, {"a/./../../b/c.txt", "4"}}));
    EXPECT_EQ(Out.Names, QStringList({"x.txt", "y.txt", "etc/z.txt", "a/b/c.txt"}));
}

TEST(ArchiveMemory, LimitsRefuseBombs)
{
    TArchiveLimits Count = MemoryArchiveLimits();
    Count.MaxEntries = 2;
    EXPECT_THROW(Unpack(MakeZipBytes({{"1", "a"}, {"2", "b"}, {"3", "c"}}), Count), EArchiveError);

    TArchiveLimits Size = MemoryArchiveLimits();
    Size.MaxEntrySize = 10;
    EXPECT_THROW(Unpack(MakeZipBytes({{"big", QByteArray(11, 'x')}}), Size), EArchiveError);

    TArchiveLimits Total = MemoryArchiveLimits();
    // 8 + 8 = 16 bytes pass 15, though neither entry does so alone.
    Total.MaxTotalSize = 15;
    EXPECT_THROW(Unpack(MakeZipBytes({{"1", QByteArray(8, 'x')}, {"2", QByteArray(8, 'y')}}), Total), EArchiveError);

    // Four MiB of zeros pack to a few KiB: far above the default ratio.
    const QByteArray Zeros(qsizetype(4) << 20, '\0');
    // Deflate must be on here, as stored zeros would not expand at all.
    EXPECT_THROW(Unpack(MakeZipBytes({{"zeros", Zeros}}, true)), EArchiveError);
}

TEST(ArchiveMemory, DataThatIsNoArchiveIsRefused)
{
    EXPECT_THROW(Unpack("just some text, not an archive"), EArchiveError);
    // The first 40 bytes begin like a ZIP but lack the central directory at its end.
    EXPECT_THROW(Unpack(MakeZipBytes({{"a.txt", "alpha"}}).left(40)), EArchiveError);
}
