/*
 * Checks the predefined CMaps served by name and the reader of their binary form. Maps from
 * GetCMap are compared with code and value pairs that a Python script samples from poppler-data,
 * then examined for caching, code width and names without a map. The binary reader gets short
 * records written byte by byte, and its maps are sorted before they are decoded. GetCMap returns
 * pointers that the tests do not free.
 */
#include "common/source_folder.h"
#include "pressbench/fonts/predefined_cmaps.h"

#include "pressbench/canvas/cmap.h"

#include "font_test_support.h"
#include "shaping_test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

namespace {

class PredefinedCMaps : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { shapingtest::StartFontUnit(); }
};

// Sampled (code, value) pairs of the text CMap in poppler-data.
std::vector<std::pair<quint32, quint32>> Reference(const QString& Name, int Count)
{
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/predefined_cmap_reference.py");
    const fonttest::TToolResult R =
        fonttest::RunTool(QStringLiteral("/usr/bin/python3"), {Script, Name, QString::number(Count)});
    // Not fatal, since ASSERT cannot be used in a function that returns a value. After a failed
    // run the caller's check on the number of pairs reports the lack of data.
    EXPECT_TRUE(R.Started && R.ExitCode == 0) << R.Output.toStdString();
    std::vector<std::pair<quint32, quint32>> Pairs;
    for (const QString& Line : R.Output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList P = Line.split(u' ');
        // Lines without exactly two fields are passed over.
        if (P.size() == 2)
            Pairs.emplace_back(P[0].toUInt(), P[1].toUInt());
    }
    return Pairs;
}

TEST_F(PredefinedCMaps, SampledCodesAgreeWithPopplerData)
{
    // Takes in horizontal and vertical forms, with legacy, UCS-2, UTF-8, UTF-16 and UTF-32 codes.
    const char* Names[] = {"UniJIS-UCS2-H", "UniJIS-UCS2-V",  "90ms-RKSJ-H",   "UniJIS-UTF8-H", "Adobe-Japan1-6",
                           "GBK-EUC-H",     "GBK-EUC-V",      "UniGB-UCS2-H",  "GB-EUC-H",      "UniCNS-UTF32-H",
                           "B5pc-H",        "Adobe-GB1-UCS2", "UniKS-UTF16-H", "KSCms-UHC-H"};
    for (const char* Name : Names) {
        THtCMap* Map = GetCMap(QString::fromLatin1(Name));
        ASSERT_NE(Map, nullptr) << Name;
        const auto Pairs = Reference(QString::fromLatin1(Name), 5000);
        // With an empty sample the comparison below would pass without testing anything.
        EXPECT_GT(Pairs.size(), 100u) << Name;
        int Wrong = 0;
        // Wrong grows on a mismatch alone, so the total is complete while the first five are
        // printed.
        for (const auto& [Code, Value] : Pairs)
            if (Map->Decode(Code) != Value && ++Wrong <= 5)
                ADD_FAILURE() << Name << ": code " << std::hex << Code << " gives " << Map->Decode(Code) << ", not "
                              << Value;
        EXPECT_EQ(Wrong, 0) << Name;
    }
}

TEST_F(PredefinedCMaps, CacheIgnoresCaseAndServesTwoThreads)
{
    THtCMap* Usual = GetCMap(QStringLiteral("UniJIS-UCS2-H"));
    ASSERT_NE(Usual, nullptr);
    // The pointers must be equal, which shows that both spellings reach one cached map.
    EXPECT_EQ(GetCMap(QStringLiteral("unijis-ucs2-h")), Usual);
    // Each thread writes its own slot, and both are read after the joins, so no lock is needed. No
    // other test here asks for this map, so the threads can meet at its first load.
    THtCMap* Seen[2] = {};
    std::thread First([&] { Seen[0] = GetCMap(QStringLiteral("KSC-EUC-H")); });
    std::thread Second([&] { Seen[1] = GetCMap(QStringLiteral("ksc-euc-h")); });
    First.join();
    Second.join();
    // Two null pointers would also be equal, so null is ruled out first.
    ASSERT_NE(Seen[0], nullptr);
    EXPECT_EQ(Seen[0], Seen[1]);
}

TEST_F(PredefinedCMaps, CodeSpaceWidthsAndAbsentNames)
{
    // 90ms-RKSJ-H mixes one-byte and two-byte codes, and the wider one counts.
    const std::pair<const char*, int> Widths[] = {{"H", 2}, {"Hankaku", 1}, {"Roman", 1}, {"90ms-RKSJ-H", 2}};
    for (const auto& [Name, Width] : Widths) {
        THtCMap* Map = GetCMap(QString::fromLatin1(Name));
        ASSERT_NE(Map, nullptr) << Name;
        EXPECT_EQ(Map->CodeSpaceBytes, Width) << Name;
    }
    // A name without a map gives null and no exception, for Identity-H as for an invented name.
    EXPECT_EQ(GetCMap(QStringLiteral("Identity-H")), nullptr);
    EXPECT_EQ(GetCMap(QStringLiteral("NoSuchCMap")), nullptr);
    // Unicode sequences longer than four bytes have no binary form.
    EXPECT_EQ(GetCMap(QStringLiteral("Adobe-Japan1-UCS2")), nullptr);
}

TEST_F(PredefinedCMaps, GBMapsDecodeToUnicode)
{
    // 0xB0A1 is the first hanzi of GB 2312 (U+554A); UniGB keeps CIDs.
    EXPECT_EQ(GetCMap(QStringLiteral("GBK-EUC-H"))->Decode(0xB0A1), 0x554Au);
    EXPECT_EQ(GetCMap(QStringLiteral("GB-EUC-H"))->Decode(0xB0A1), 0x554Au);
    // The reverse of the lines above: the Unicode value goes in as the code and CID 940 comes out.
    EXPECT_EQ(GetCMap(QStringLiteral("UniGB-UCS2-H"))->Decode(0x554A), 940u);
}

// Narrows each int to a char, so bytes above 127 can be written as plain hex numbers.
QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray B;
    for (const int V : Values)
        B += char(V);
    return B;
}

TEST_F(PredefinedCMaps, BinaryRecords)
{
    // Sequential type-2 record: codes 0x41.. with CIDs moving by the signed
    // number + 1: 10, 11 (0 -> +0), 10 (3 -> -2), 14 (6 -> +3).
    THtCMap Seq;
    // Byte 0x50 holds type 2 in its top three bits, the sequential flag 0x10, and the code length
    // less one in the low four bits. Then come the count 4, the first code and the first CID. The
    // sums are 10+0+1=11, 11-2+1=10 and 10+3+1=14.
    ReadBinaryCMap(Bytes({0, 0x50, 4, 0x41, 10, 0, 3, 6}), Seq);
    Seq.Sort();
    EXPECT_EQ(Seq.Decode(0x41), 10u);
    EXPECT_EQ(Seq.Decode(0x42), 11u);
    EXPECT_EQ(Seq.Decode(0x43), 10u);
    EXPECT_EQ(Seq.Decode(0x44), 14u);
    // Code-space record ending above 255, a skipped type-7 record, a range
    // record and a two-byte base-128 number (0x81 0x00 = 128).
    THtCMap Map;
    // The code space starts at 0x8140 and its end is stored as a distance of 128, giving 0x81C0.
    // The two bytes of the type-7 record must be stepped over, or the range record 0x60 would be
    // read from the wrong place.
    ReadBinaryCMap(Bytes({0, 0x01, 1, 0x81, 0x40, 0x81, 0x00, 0xE0, 2, 9, 9, 0x60, 1, 0x20, 5, 0x81, 0x00}), Map);
    Map.Sort();
    EXPECT_EQ(Map.CodeSpaceBytes, 2);
    // The range runs from 0x20 to 0x25 with values from 128, so 0x22 gives 128+2. 0x26 is one past
    // its end and gives 0.
    EXPECT_EQ(Map.Decode(0x22), 130u);
    EXPECT_EQ(Map.Decode(0x26), 0u);
    // 0xC0 is type 6, which the reader refuses. 0x44 is type 2 with 4 in its low bits, which means
    // five-byte codes.
    const std::pair<QByteArray, const char*> Broken[] = {
        {Bytes({0, 0xC0}), "Incorrect rectype in BCMap"},
        {Bytes({0, 0x44, 1, 1, 2, 3, 4, 5}), "Wrong datasize in BCMAP"},
    };
    for (const auto& [Data, Message] : Broken) {
        THtCMap M;
        try {
            ReadBinaryCMap(Data, M);
            ADD_FAILURE() << Message;
        } catch (const EHtFontException& E) {
            EXPECT_EQ(E.Message(), QString::fromLatin1(Message));
        }
    }
}

}  // namespace
