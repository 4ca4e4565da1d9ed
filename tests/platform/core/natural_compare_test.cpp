/*
 * Checks NaturalCompare, which ignores case and compares runs of digits by their value, so a2
 * precedes a10. The table expects exactly -1, 0 or 1, and the second test uses the function as a
 * sort order.
 */
#include "platform/core/natural_compare.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(NaturalCompare, OrdersNamesLogically)
{
    struct TCase
    {
        const char* A;
        const char* B;
        int Expected;
    };
    // The 30-digit rows exceed 64 bits, so digit runs cannot simply be turned into integers.
    const std::vector<TCase> Cases = {
        {"a2.pdf", "a10.pdf", -1},
        {"x9", "x10", -1},
        {"A2.PDF", "a2.pdf", 0},
        {"Report", "report", 0},
        {"file", "file1", -1},
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abd", -1},
        {"a01", "a1", -1},    // equal numbers: more leading zeros first
        {"a001b", "a1a", 1},  // ... but only when nothing else decides
        {"a0", "a00", 1},
        {"1", "a", -1},
        {"a 2", "a10", -1},
        {"page2part10", "page2part9", 1},
        {"n123456789012345678901234567890", "n123456789012345678901234567891", -1},
        {"n99999999999999999999", "n100000000000000000000", -1},
        {"Ärger2", "ärger10", -1},
        {"v\u0663", "v12", -1},  // Arabic-Indic three
    };
    for (const TCase& Case : Cases) {
        const QString A = QString::fromUtf8(Case.A);
        const QString B = QString::fromUtf8(Case.B);
        EXPECT_EQ(NaturalCompare(A, B), Case.Expected) << Case.A << " vs " << Case.B;
        // Swapped arguments must give the opposite sign, or sorting would be unreliable.
        EXPECT_EQ(NaturalCompare(B, A), -Case.Expected) << Case.B << " vs " << Case.A;
    }
}

TEST(NaturalCompare, SortsAFolderListing)
{
    QStringList Names = {"a10.pdf", "b.pdf", "a2.pdf", "A1.pdf", "a1b.pdf", "a02.pdf"};
    std::sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) { return NaturalCompare(A, B) < 0; });
    // A1.pdf precedes a1b.pdf because the numbers tie and '.' sorts before 'b'; a02 precedes a2 by
    // its leading zero.
    EXPECT_EQ(Names, QStringList({"A1.pdf", "a1b.pdf", "a02.pdf", "a2.pdf", "a10.pdf", "b.pdf"}));
}

}  // namespace
