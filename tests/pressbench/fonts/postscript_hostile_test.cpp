// Programs and CMap data from documents: whatever they hold, a run ends in
// bounded time and memory with the processor's or the reader's exception.

#include "pressbench/fonts/font_resources.h"
#include "pressbench/fonts/predefined_cmaps.h"

#include "pressbench/canvas/cmap.h"

#include "ps_test_support.h"
#include "shaping_test_support.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Nested eexec sections, each holding the next one.
QByteArray NestedEexec(int Depth)
{
    QByteArray Section = "/x 1 def";
    for (int i = 0; i < Depth; ++i)
        // Trailing blanks: a cipher ending in trailer bytes loses only them.
        Section = "currentfile eexec\r" + pstest::Encrypt("seed" + Section + "    ", EexecKey);
    return Section;
}

TEST(PostScriptHostile, ProgramsEndWithEPSException)
{
    const QByteArray Programs[] = {
        "0 0 0 {} for",
        "1 0 5 {pop} for",
        "1 1 2000000000 {pop} for",
        "/a {a} def a",
        "/a {a a} def a",
        "/a {1 a} def a",
        "/a {{a} exec} def a",
        "0 1 200000 {} for",
        "1000000 array",
        "-1 array",
        "1000000000 string",
        "0 1 1000 {pop 60000 array pop} for",
        "0 1 1000000 {pop 1 dict pop} for",
        "2 array dup 1000000 5 put",
        "2 array 70000 get",
        "2 array -1 get",
        "1e30 1e30 mul cvi",
        "(abc) 5 get",
        QByteArray(300000, '{'),
        QByteArray(300000, '['),
        NestedEexec(MaxPSNesting + 5),
    };
    for (const QByteArray& Program : Programs) {
        const auto P = pstest::Processor(Program);
        EXPECT_THROW(P->Execute(), EPSException) << Program.left(60).constData();
    }
    // Nesting below the limit still works.
    const auto P = pstest::Processor(NestedEexec(MaxPSNesting / 4));
    P->Execute();
    EXPECT_EQ(P->SystemDict().NumberOf(u"x", 0), 1);
}

TEST(PostScriptHostile, EachCallGetsItsOwnBudget)
{
    const auto P = pstest::Processor("{1 add}", true);
    P->OperationBudget = 100;
    P->Execute();
    const PPSStackItem Proc = P->Stack().Pop();
    P->Stack().SetNumber(psiNumber, 0);
    for (int i = 0; i < 1000; ++i)
        P->ExecuteProc(Proc);
    EXPECT_EQ(P->Stack().Peek(0)->GetNumber(), 1000);
}

// Flips a few bytes of Data at places chosen by the generator.
QByteArray Mutated(QByteArray Data, QRandomGenerator& Random, int Flips)
{
    for (int i = 0; i < Flips && !Data.isEmpty(); ++i)
        Data[Random.bounded(int(Data.size()))] = char(Random.bounded(256));
    return Data;
}

TEST(PostScriptHostile, MutatedType1ProgramsEndInTime)
{
    const QByteArray Program = pstest::PFBProgram(pstest::NimbusSansPFB);
    ASSERT_FALSE(Program.isEmpty());
    QRandomGenerator Random(23);
    for (int Round = 0; Round < 40; ++Round) {
        const auto P = pstest::Processor(Mutated(Program, Random, 1 + Round % 8));
        try {
            P->ReadFont();
        } catch (const EHtFontException&) {
        }
    }
}

TEST(PostScriptHostile, BrokenBinaryCMapsRaise)
{
    auto Bytes = [](std::initializer_list<int> Values) {
        QByteArray B;
        for (const int V : Values)
            B += char(V);
        return B;
    };
    const QByteArray Cases[] = {
        // a base-128 number past 32 bits
        Bytes({0, 0x60, 1, 0x20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1}),
        // a count no data backs
        Bytes({0, 0x40, 0x8F, 0xFF, 0xFF, 0x7F, 0x20, 1}),
        // a skipped record longer than the data
        Bytes({0, 0xE3, 0x8F, 0x7F}),
        // codes past 32 bits
        Bytes({0, 0x63, 1, 0xFF, 0xFF, 0xFF, 0xF0, 0x7F, 1}),
    };
    for (const QByteArray& Data : Cases) {
        THtCMap Map;
        EXPECT_THROW(ReadBinaryCMap(Data, Map), EHtFontException) << Data.toHex().constData();
    }
    // One range of 16 million codes is more than a conversion to Unicode may expand.
    shapingtest::StartFontUnit();
    const QByteArray Huge = Bytes({0, 0x62, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1});
    EXPECT_NE(ParseCMapResource(Huge, false), nullptr);
    EXPECT_THROW(ParseCMapResource(Huge, true), EHtFontException);
}

TEST(PostScriptHostile, MutatedBinaryCMapsEndInTime)
{
    shapingtest::StartFontUnit();
    QByteArray Data;
    ASSERT_TRUE(TryReadFontResource(QStringLiteral("CGBK-EUC-H"), Data));
    QRandomGenerator Random(115);
    for (int Round = 0; Round < 200; ++Round) {
        try {
            ParseCMapResource(Mutated(Data, Random, 1 + Round % 16), true);
        } catch (const EHtFontException&) {
        }
    }
}

}  // namespace
