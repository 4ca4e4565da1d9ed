/*
 * Tests the character map that turns codes into Unicode values through sorted ranges. Records are
 * added, Sort orders them and builds a direct table for the low codes, and Find and Decode use
 * that table first and a bisection for codes past it. The tests compare both paths, the one-to-one
 * checks and the byte decoding with fixed cases, and with slow but simple counterparts on random
 * ranges. Random tests use constant seeds, so a failing round can be repeated.
 */
#include "pressbench/canvas/cmap.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <random>
#include <vector>

namespace {

// One range to add. End is inclusive, and Start maps to Base, the next code to Base + 1 and so on.
struct TRange
{
    quint32 Start;
    quint32 End;
    quint32 Base;
    QString Ligature;
    QString Name;
};

// A sorted map of the ranges, added in reverse order.
void Fill(THtCMap& Map, const std::vector<TRange>& Ranges)
{
    // Adding in reverse gives Sort real work, so indices expected by the tests refer to the sorted
    // order and not to the order of the list.
    for (auto It = Ranges.rbegin(); It != Ranges.rend(); ++It)
        Map.AddRec(It->Start, It->End, qint32(It->Base), It->Ligature, It->Name);
    Map.Sort();
}

// Takes single UTF-16 units, so that surrogate halves can be written out one by one.
QString Units(std::initializer_list<char16_t> Chars)
{
    QString S;
    for (const char16_t C : Chars)
        S += QChar(C);
    return S;
}

TEST(CharCodeMap, SortBuildsTheDirectTableFromTheLowestCode)
{
    THtCMap Map;
    Fill(Map, {{0x20, 0x7E, 0x20, {}, {}}, {0x80, 0x80, 0x20AC, {}, {}}});
    EXPECT_EQ(Map.Records()[0].CStart, 0x20u);
    EXPECT_EQ(Map.MapLow(), 0x20u);
    // MapHi is one past the last code in the table, here 0x80 + 1. An entry is found at code minus
    // MapLow and holds a record index, or -1 for a gap such as 0x7F.
    EXPECT_EQ(Map.MapHi(), 0x81u);
    EXPECT_EQ(Map.MapEntry(0x41 - 0x20), 0);
    EXPECT_EQ(Map.MapEntry(0x7F - 0x20), -1);
    EXPECT_EQ(Map.Find(0x41), &Map.Records()[0]);
    EXPECT_EQ(Map.Find(0x7F), nullptr);
    EXPECT_EQ(Map.Decode(0x80), 0x20ACu);
    // A code without a record decodes to 0, or to itself once IsIdentity is set.
    EXPECT_EQ(Map.Decode(0x10), 0u);
    Map.IsIdentity = true;
    EXPECT_EQ(Map.Decode(0x10), 0x10u);
}

TEST(CharCodeMap, CodesPastTheTableAreFoundByBisection)
{
    THtCMap Map;
    Fill(Map, {{0x100, 0x2FF, 0x1000, {}, {}}, {0x300, 0x3FF, 0x5000, {}, {}}});
    // The records reach 0x3FF but the table stops 256 codes after its lowest one. Code 0x250
    // therefore leaves the table while still in the first record: 0x1000 + (0x250 - 0x100) =
    // 0x1150.
    EXPECT_EQ(Map.MapHi(), 0x200u);
    EXPECT_EQ(Map.MapEntry(0x50), 0);
    EXPECT_EQ(Map.Decode(0x150), 0x1050u);
    EXPECT_EQ(Map.Decode(0x250), 0x1150u);
    EXPECT_EQ(Map.Decode(0x310), 0x5010u);
    EXPECT_EQ(Map.Find(0x400), nullptr);
    EXPECT_EQ(Map.Find(0xFF), nullptr);
}

TEST(CharCodeMap, LaterOverlappingRecordWinsInTheTable)
{
    THtCMap Map;
    Map.AddRec(0x10, 0x20, 0x100);
    // This record lies inside the first one. Code 0x18 would otherwise give 0x108, and its
    // neighbours must go on using the first record.
    Map.AddRec(0x18, 0x18, 0x900);
    Map.Sort();
    EXPECT_EQ(Map.Decode(0x17), 0x107u);
    EXPECT_EQ(Map.Decode(0x18), 0x900u);
    EXPECT_EQ(Map.Decode(0x19), 0x109u);
}

TEST(CharCodeMap, TableAndBisectionAgreeWithALinearSearch)
{
    std::mt19937 Random(20261217);
    for (int Round = 0; Round < 50; ++Round) {
        THtCMap Map;
        std::vector<TRange> Ranges;
        quint32 Next = Random() % 64;
        for (int I = 0; I < 40; ++I) {
            const quint32 Length = Random() % 24;  // 0 gives single codes
            Ranges.push_back({Next, Next + Length, quint32(Random() % 0x20000), {}, {}});
            // The step is at least Length + 1, so ranges may touch but never overlap, and a code
            // has at most one matching record.
            Next += Length + 1 + Random() % 16;
        }
        std::shuffle(Ranges.begin(), Ranges.end(), Random);
        Fill(Map, Ranges);
        // The loop covers the codes before the first range, the gaps, and some codes past the last
        // range.
        for (quint32 C = 0; C < Next + 8; ++C) {
            const THtCMapRec* Expected = nullptr;
            for (const THtCMapRec& R : Map.Records())
                if (R.CStart <= C && C <= R.CEnd)
                    Expected = &R;
            // Pointers are compared, so finding a different record with the same target would also
            // fail.
            ASSERT_EQ(Map.Find(C), Expected) << "round " << Round << " code " << C;
        }
    }
}

TEST(CharCodeMap, EmptyRecordsAndTheLastCodeAreSafe)
{
    THtCMap Map;
    Map.AddRec(5, 4, 1);  // empty
    // The range ends at the largest 32-bit code, where one past the end would wrap to 0. The last
    // code must still give 0 + 0x7F.
    Map.AddRec(0xFFFFFF80, 0xFFFFFFFF, 0);
    Map.Sort();
    EXPECT_EQ(Map.Find(5), nullptr);
    EXPECT_EQ(Map.Decode(0xFFFFFFFF), 0x7Fu);
    EXPECT_EQ(Map.Decode(0xFFFFFF80), 0u);
}

TEST(CharCodeMap, InsertRecKeepsLookupsRight)
{
    THtCMap Map;
    Fill(Map, {{0x20, 0x30, 0x100, {}, {}}, {0x40, 0x50, 0x200, {}, {}}});
    // The table's indices would name shifted records after an insertion.
    const PCMAPRec Inserted = Map.InsertRec(0x00, 0x10, 0x300);
    EXPECT_EQ(Inserted, &Map.Records()[0]);
    // The insertion moved this code's record from index 0 to 1. A table still naming index 0 would
    // use the new record and give 0x321.
    EXPECT_EQ(Map.Decode(0x21), 0x101u);
    EXPECT_EQ(Map.Decode(0x41), 0x201u);
    EXPECT_EQ(Map.Decode(0x01), 0x301u);

    Map.Clear();
    EXPECT_EQ(Map.Count(), 0);
    // Records inserted out of order are put in their sorted place at once, so lookups work here
    // without a call to Sort.
    Map.InsertRec(0x5000, 0x5010, 0x41);
    Map.InsertRec(0x10, 0x10, 0x42);
    Map.InsertRec(0x300, 0x3FF, 0x43);
    for (const quint32 C : {0x5005u, 0x10u, 0x3FFu})
        EXPECT_NE(Map.Find(C), nullptr) << C;
    EXPECT_EQ(Map.Records()[1].CStart, 0x300u);
}

struct TByteDecodeCase
{
    const char* Label;
    QByteArray Bytes;
    // True reads one byte per code, false reads two bytes with the high one first.
    bool Ansi;
    QString Expected;
};

TEST(CharCodeMap, DecodesByteStrings)
{
    THtCMap Map;
    Fill(Map, {{0x41, 0x42, 0x61, {}, {}},
               {0x43, 0x43, 0, QStringLiteral("ffi"), {}},
               {0x44, 0x44, 0x1F600, {}, {}},
               {0x45, 0x45, 0x110000, {}, {}},
               {0x0102, 0x0102, 0x263A, {}, {}}});
    // The shift applies only to codes without a record: 0x0001 - 0x42 is -0x41, which wraps to
    // 0xFFBF in 16 bits. Code 0x41 has a record and still gives "a".
    Map.CIDShift = -0x42;
    // The lengths are given explicitly because the byte strings contain zero bytes, which would
    // end a C string. An odd last byte counts as a code of its own, and a target above 0x10FFFF
    // becomes U+FFFD.
    const std::vector<TByteDecodeCase> Cases = {
        {"two-byte codes and an odd last byte", QByteArray("\x00\x41\x42", 3), false, QStringLiteral("ab")},
        {"ligature", QByteArray("\x00\x43", 2), false, QStringLiteral("ffi")},
        {"surrogate pair", QByteArray("\x00\x44", 2), false, Units({0xD83D, 0xDE00})},
        {"target beyond Unicode", QByteArray("\x00\x45", 2), false, Units({0xFFFD})},
        {"two-byte record", QByteArray("\x01\x02", 2), false, Units({0x263A})},
        {"shifted codes wrap", QByteArray("\x00\x01", 2), false, Units({0xFFBF})},
        {"bytes one by one", QByteArray("\x41\x43\x01", 3), true, QStringLiteral("affi") + Units({0xFFBF})},
        {"empty", QByteArray(), false, QString()},
    };
    for (const TByteDecodeCase& Case : Cases) {
        const QString Got = Case.Ansi ? Map.DecodeANSIBytes(Case.Bytes) : Map.DecodeBytes(Case.Bytes);
        EXPECT_EQ(Got, Case.Expected) << Case.Label;
    }
}

struct TOneToOneCase
{
    const char* Label;
    std::vector<TRange> Ranges;
    // 0 stands for the limit 0xFFFF. A range ending past the limit is left out as a whole.
    qint32 LastChar;
    bool Expected;
};

TEST(CharCodeMap, Unambiguous)
{
    const QString Liga = QStringLiteral("fi");
    // Two codes with one target make the map ambiguous, except for the targets 32, 126 and 8226.
    // In the overlap case 1 to 10 give 60 to 69, which meets 65 to 67. In the wrapping case code
    // 0x1D gives 0xFFFFFFF8 + 13, which is 5 in 32 bits and meets code 0x30. The huge ranges need
    // a test that works on intervals to finish quickly.
    const std::vector<TOneToOneCase> Cases = {
        {"no records", {}, 0, true},
        {"two spaces", {{1, 1, 32, {}, {}}, {2, 2, 32, {}, {}}}, 0, true},
        {"two bullets and tildes", {{1, 2, 8226, {}, {}}, {3, 3, 8226, {}, {}}, {4, 5, 126, {}, {}}}, 0, true},
        {"two A", {{1, 1, 65, {}, {}}, {2, 2, 65, {}, {}}}, 0, false},
        {"overlapping ranges", {{1, 10, 60, {}, {}}, {20, 22, 65, {}, {}}}, 0, false},
        {"range past LastChar", {{1, 1, 65, {}, {}}, {0xFFF0, 0x10000, 65, {}, {}}}, 0, true},
        {"LastChar given", {{1, 1, 65, {}, {}}, {0xFFF0, 0x10000, 65, {}, {}}}, 0x10000, false},
        {"ligature skipped", {{1, 1, 65, {}, {}}, {2, 2, 65, Liga, {}}}, 0, true},
        {"zero base skipped", {{0, 0, 0, {}, {}}, {5, 5, 0, {}, {}}}, 0, true},
        {"targets from 0x100000 ignored", {{1, 1, 0x100000, {}, {}}, {2, 2, 0x100000, {}, {}}}, 0, true},
        {"targets wrap past 2^32", {{0x10, 0x20, 0xFFFFFFF8, {}, {}}, {0x30, 0x30, 5, {}, {}}}, 0, false},
        {"huge range", {{0x100, 0x7FFFFFFF, 0x100, {}, {}}, {0, 0, 0x200, {}, {}}}, 0x7FFFFFFF, false},
        {"huge distinct ranges", {{0x100, 0x7FFFFFFF, 0x100, {}, {}}, {0, 0, 0x20, {}, {}}}, 0x7FFFFFFF, true},
    };
    for (const TOneToOneCase& Case : Cases) {
        THtCMap Map;
        Fill(Map, Case.Ranges);
        EXPECT_EQ(Map.Unambiguous(Case.LastChar), Case.Expected) << Case.Label;
    }
}

TEST(CharCodeMap, UnambiguousNames)
{
    const QString A = QStringLiteral("A"), B = QStringLiteral("B");
    // Records are visited from last to first, which explains the uneven pair: a target named A
    // that then turns up unnamed fails, while one first seen unnamed may still get a name.
    // LastChar is not used here.
    const std::vector<TOneToOneCase> Cases = {
        {"same name twice", {{1, 1, 65, {}, A}, {2, 2, 65, {}, A}}, 0, true},
        {"two names", {{1, 1, 65, {}, A}, {2, 2, 65, {}, B}}, 0, false},
        {"names of other targets", {{1, 1, 65, {}, A}, {2, 2, 66, {}, B}}, 0, true},
        {"a named target loses its name", {{1, 1, 65, {}, {}}, {2, 2, 65, {}, A}}, 0, false},
        {"an unnamed target gets a name", {{1, 1, 65, {}, A}, {2, 2, 65, {}, {}}}, 0, true},
        {"ligature skipped", {{1, 1, 65, {}, A}, {2, 2, 65, QStringLiteral("x"), B}}, 0, true},
        {"targets from 0x100000 ignored", {{1, 1, 0x100000, {}, A}, {2, 2, 0x100000, {}, B}}, 0, true},
    };
    for (const TOneToOneCase& Case : Cases) {
        THtCMap Map;
        Fill(Map, Case.Ranges);
        EXPECT_EQ(Map.UnambiguousNames(), Case.Expected) << Case.Label;
    }
}

// The one-to-one tests as a flag array over every code, visiting the records
// from the last to the first.
bool NaiveUnambiguous(const THtCMap& Map)
{
    std::map<quint32, int> Seen;
    for (auto It = Map.Records().rbegin(); It != Map.Records().rend(); ++It) {
        if (It->CEnd > 0xFFFF || It->CBase == 0)
            continue;
        for (quint64 C = It->CStart; C <= It->CEnd; ++C) {
            // The sum wraps in 32 bits on purpose of the comparison: a base near 2^32 must reach
            // small targets just as in the map.
            const quint32 U = quint32(C) + It->CBase - It->CStart;
            if (U < 0x100000 && Seen[U]++ > 0 && U != 32 && U != 126 && U != 8226)
                return false;
        }
    }
    return true;
}

bool NaiveUnambiguousNames(const THtCMap& Map)
{
    std::map<quint32, QString> Names;
    // The inner counter has 64 bits, so the loop would also end for a range that closes at
    // 0xFFFFFFFF.
    for (auto It = Map.Records().rbegin(); It != Map.Records().rend(); ++It)
        for (quint64 C = It->CStart; C <= It->CEnd; ++C) {
            const quint32 U = quint32(C) + It->CBase - It->CStart;
            if (U >= 0x100000)
                continue;
            if (!Names[U].isEmpty() && Names[U] != It->Name)
                return false;
            // The name is overwritten even by an empty one, but an earlier non-empty name has
            // already failed the check above in that case.
            Names[U] = It->Name;
        }
    return true;
}

TEST(CharCodeMap, OneToOneTestsMatchACodeByCodeCount)
{
    std::mt19937 Random(7);
    const QString Names[] = {QString(), QStringLiteral("a"), QStringLiteral("b")};
    int Ambiguous = 0;
    for (int Round = 0; Round < 400; ++Round) {
        THtCMap Map;
        const int Count = 1 + int(Random() % 6);
        for (int I = 0; I < Count; ++I) {
            const quint32 Start = Random() % 40;
            // About one base in five lies just below 2^32, so that some targets wrap to small
            // values and meet those of other records.
            const quint32 Base = Random() % 5 == 0 ? 0xFFFFFFF0 + Random() % 16 : Random() % 60;
            Map.AddRec(Start, Start + Random() % 12, qint32(Base), {}, Names[Random() % 3]);
        }
        // Both sides walk the records in order, and the result for names depends on that order, so
        // the map is sorted before comparing.
        Map.Sort();
        ASSERT_EQ(Map.Unambiguous(0), NaiveUnambiguous(Map)) << "round " << Round;
        ASSERT_EQ(Map.UnambiguousNames(), NaiveUnambiguousNames(Map)) << "round " << Round;
        Ambiguous += NaiveUnambiguous(Map) ? 0 : 1;
    }
    // Guards the comparison itself: random maps that were all ambiguous or all unambiguous would
    // test one answer only.
    EXPECT_GT(Ambiguous, 0);
    EXPECT_LT(Ambiguous, 400);
}

TEST(CharCodeMap, AssignCopiesTheRangesUpToLastChar)
{
    THtCMap Source;
    Fill(Source, {{0x20, 0x7E, 0x20, {}, {}}, {0xFFFF, 0x10005, 0x41, {}, {}}, {0x10000, 0x10010, 0x61, {}, {}}});
    Source.IsIdentity = true;
    Source.CIDShift = 3;

    THtCMap Map;
    Fill(Map, {{0, 0x300, 0x500, {}, {}}});
    Map.Assign(Source, 0);
    // A range is taken if it starts at or below the limit, so 0xFFFF to 0x10005 is copied in full
    // while the one starting at 0x10000 is not. The flag IsIdentity comes along, the shift of 3
    // does not.
    ASSERT_EQ(Map.Count(), 2);
    EXPECT_EQ(Map.Records()[1].CStart, 0xFFFFu);
    EXPECT_TRUE(Map.IsIdentity);
    EXPECT_EQ(Map.CIDShift, 0);
    // The old table must not answer for the copied records.
    EXPECT_EQ(Map.Decode(0x41), 0x41u);
    // No copied record holds 0x200, so the identity flag answers. The old range would have given
    // 0x700.
    EXPECT_EQ(Map.Decode(0x200), 0x200u);

    Map.Assign(Source, 0x10000);
    EXPECT_EQ(Map.Count(), 3);
}

TEST(CharCodeMap, Summaries)
{
    THtCMap Map;
    EXPECT_EQ(Map.BaseMin(), 0xFFFF);
    EXPECT_EQ(Map.CIDCount(), 0);
    EXPECT_EQ(Map.CodeSpaceBytes, 1);
    Fill(Map,
         {{1, 10, 0x10000, {}, QStringLiteral("one")}, {20, 20, 0x300, QStringLiteral("ffl"), {}}, {30, 2, 5, {}, {}}});
    // Ten codes plus one; the range from 30 to 2 is empty and adds nothing. Its base 5 still
    // counts for BaseMin below.
    EXPECT_EQ(Map.CIDCount(), 11);
    EXPECT_EQ(Map.BaseMin(), 5);
    EXPECT_TRUE(Map.HasSupplementaryPlane());

    // An unlikely index shows that a failed search leaves the variable untouched. Names are
    // compared with regard to case.
    qint32 Index = -7;
    EXPECT_TRUE(Map.FindLigature(QStringLiteral("ffl"), Index));
    EXPECT_EQ(Index, 1);
    EXPECT_TRUE(Map.FindName(QStringLiteral("one"), Index));
    EXPECT_EQ(Index, 0);
    Index = -7;
    EXPECT_FALSE(Map.FindName(QStringLiteral("ONE"), Index));
    EXPECT_EQ(Index, -7);

    THtCMap Whole;
    Whole.AddRec(0, 0xFFFFFFFF, 0);
    // The range holds 2^32 codes, so the count stops at the largest qint32 instead of overflowing.
    EXPECT_EQ(Whole.CIDCount(), 0x7FFFFFFF);
}

}  // namespace
