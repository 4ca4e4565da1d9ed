#include "snippetry/mail/kol_str_list.h"

#include <gtest/gtest.h>

#include <cstdint>

using kol::TList;
using kol::TStrList;

namespace {

void* P(std::intptr_t N)
{
    return reinterpret_cast<void*>(N);
}

void AddNumbers(TList& List, int From, int To)
{
    for (int i = From; i < To; ++i)
        List.Add(P(i + 1));
}

// Every item i holds i + 1 after the operations under test, or the list
// matches Expected.
void ExpectItems(const TList& List, const std::vector<std::intptr_t>& Expected)
{
    ASSERT_EQ(List.Count(), int(Expected.size()));
    for (int i = 0; i < List.Count(); ++i)
        ASSERT_EQ(List.Get(i), P(Expected[i])) << "item " << i;
}

std::vector<std::intptr_t> Numbers(int Count)
{
    std::vector<std::intptr_t> Result(Count);
    for (int i = 0; i < Count; ++i)
        Result[i] = i + 1;
    return Result;
}

}  // namespace

TEST(KolStrList, The257thAddOpensTheSecondBlock)
{
    TList List;
    AddNumbers(List, 0, 256);
    EXPECT_EQ(List.BlockCount(), 0);
    List.Add(P(257));
    ASSERT_EQ(List.BlockCount(), 2);
    EXPECT_EQ(List.BlockUsed(0), 256);
    EXPECT_EQ(List.BlockUsed(1), 1);
    EXPECT_EQ(List.Get(256), P(257));
    EXPECT_EQ(List.Get(-1), nullptr);
    EXPECT_EQ(List.Get(257), nullptr);
    EXPECT_EQ(List.Last(), P(257));
}

TEST(KolStrList, InsertIntoFullBlockSplitsAndOptimizeRepacks)
{
    TList List;
    AddNumbers(List, 0, 600);
    std::vector<std::intptr_t> Expected = Numbers(600);
    List.Insert(100, P(-1));
    Expected.insert(Expected.begin() + 100, -1);
    EXPECT_TRUE(List.NotOptimized());
    EXPECT_EQ(List.BlockUsed(0), 101);
    List.Insert(0, P(-2));
    Expected.insert(Expected.begin(), -2);
    List.Insert(List.Count(), P(-3));
    Expected.push_back(-3);
    ExpectItems(List, Expected);

    List.OptimizeForRead();
    EXPECT_FALSE(List.NotOptimized());
    for (int b = 0; b + 1 < List.BlockCount(); ++b)
        EXPECT_EQ(List.BlockUsed(b), 256);
    ExpectItems(List, Expected);
}

TEST(KolStrList, DeleteRangeAcrossBlocks)
{
    struct TCase
    {
        int Idx, Len;
    };
    for (const TCase& C :
         {TCase{250, 10}, TCase{200, 400}, TCase{0, 256}, TCase{500, 1000}, TCase{-1, 5}, TCase{10, 0}}) {
        TList List;
        AddNumbers(List, 0, 700);
        std::vector<std::intptr_t> Expected = Numbers(700);
        List.DeleteRange(C.Idx, C.Len);
        if (C.Idx >= 0 && C.Len > 0) {
            const int Len = std::min(C.Len, 700 - C.Idx);
            Expected.erase(Expected.begin() + C.Idx, Expected.begin() + C.Idx + Len);
        }
        ExpectItems(List, Expected);
        List.OptimizeForRead();
        ExpectItems(List, Expected);
    }
}

TEST(KolStrList, FlatListOperations)
{
    TList List;
    List.SetUseBlocks(false);
    AddNumbers(List, 0, 300);
    EXPECT_EQ(List.BlockCount(), 0);
    List.Swap(0, 299);
    EXPECT_EQ(List.Get(0), P(300));
    List.MoveItem(0, 5);
    EXPECT_EQ(List.Get(5), P(300));
    EXPECT_EQ(List.IndexOf(P(300)), 5);
    List.Remove(P(300));
    EXPECT_EQ(List.IndexOf(P(300)), -1);
    List.SetCount(10);
    EXPECT_EQ(List.Count(), 10);
    List.SetAddBy(0);
    EXPECT_EQ(List.AddBy(), 1);
}

TEST(KolStrList, AssignCopiesBlocks)
{
    TList Source;
    AddNumbers(Source, 0, 520);
    Source.Insert(3, P(-1));
    TList Copy;
    Copy.Assign(Source);
    std::vector<std::intptr_t> Expected = Numbers(520);
    Expected.insert(Expected.begin() + 3, -1);
    ExpectItems(Copy, Expected);
    Source.Put(3, P(-5));
    EXPECT_EQ(Copy.Get(3), P(-1));
}

TEST(KolStrList, StringsGetPutDelete)
{
    TStrList List;
    EXPECT_EQ(List.Get(0), QByteArray());
    for (int i = 0; i < 300; ++i)
        List.Add(QByteArray::number(i));
    List.Insert(1, "");
    EXPECT_EQ(List.Get(1), QByteArray());
    EXPECT_EQ(List.Get(300), "299");
    EXPECT_EQ(List.Get(-1), QByteArray());
    EXPECT_EQ(List.Get(301), QByteArray());
    List.Put(0, "zero");
    List.Delete(1);
    EXPECT_EQ(List.Get(0), "zero");
    EXPECT_EQ(List.Get(1), "1");
    EXPECT_EQ(List.Count(), 300);
    EXPECT_EQ(List.IndexOf_Fast("299"), 299);
    EXPECT_EQ(List.IndexOf_Fast("29"), 29);
    List.DeleteLast();
    EXPECT_EQ(List.Count(), 299);
}

TEST(KolStrList, ZeroByteInsideAnAddedLineIsKept)
{
    TStrList List;
    List.Add(QByteArray("a\0b", 3));
    EXPECT_EQ(List.Get(0), QByteArray("a\0b", 3));
}

TEST(KolStrList, SetTextCutsLinesAtCarriageReturns)
{
    struct TCase
    {
        QByteArray Text;
        std::vector<QByteArray> Lines;
    };
    const TCase Cases[] = {
        {"a\r\nb\r", {"a", "b"}},
        {"a\nb", {"a\nb"}},
        {"a\r\rb", {"a", "", "b"}},
        {"", {}},
    };
    for (const TCase& C : Cases) {
        TStrList List;
        List.SetText(C.Text, false);
        ASSERT_EQ(List.Count(), int(C.Lines.size())) << C.Text.toStdString();
        for (int i = 0; i < List.Count(); ++i)
            EXPECT_EQ(List.Get(i), C.Lines[i]);
    }
}

TEST(KolStrList, SetTextOwnershipWithPutAndAppend)
{
    TStrList List;
    List.Add("own");
    List.SetText("a\r\nb", true);
    EXPECT_FALSE(List.InTextBuffer(0));
    EXPECT_TRUE(List.InTextBuffer(1));
    // Appending moves the buffer; its strings follow it.
    List.SetText("c\rd", true);
    EXPECT_EQ(List.Text(), "own\r\na\r\nb\r\nc\r\nd\r\n");
    EXPECT_TRUE(List.InTextBuffer(2));
    List.Put(1, "A");
    EXPECT_FALSE(List.InTextBuffer(1));
    EXPECT_EQ(List.Get(1), "A");
    EXPECT_EQ(List.Get(2), "b");
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.Get(0), QByteArray());
}

TEST(KolStrList, AssignIndexOfAndMove)
{
    TStrList Source;
    Source.SetText("alpha\r\nbeta\r\n\r\ngamma");
    TStrList Copy;
    Copy.Add("dropped");
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Text(), Source.Text());
    EXPECT_EQ(Copy.IndexOf("be"), 1);  // compares up to the shorter string
    EXPECT_EQ(Copy.IndexOf(""), 2);
    EXPECT_EQ(Copy.IndexOf("b"), -1);
    Copy.Move(0, 3);
    EXPECT_EQ(Copy.Get(3), "alpha");
    Copy.Remove("gamma");
    EXPECT_EQ(Copy.Count(), 3);
}
