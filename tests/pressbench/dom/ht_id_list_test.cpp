/*
 * Checks TIDList, a list of signed 32-bit IDs with an untyped object pointer beside each one. Much
 * of it turns on the Sorted switch: a sorted list picks the position itself and refuses positional
 * edits, an unsorted one takes them. Adding to a sorted list orders IDs as signed numbers, whereas
 * Sort and switching Sorted on order them as unsigned ones, and each order has its own search
 * method.
 */
#include "pressbench/dom/ht_id_list.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<std::int32_t> Ids(const TIDList& L)
{
    std::vector<std::int32_t> Result;
    for (int i = 0; i < L.Count(); ++i)
        Result.push_back(L.Get(i));
    return Result;
}

// The message must be the bare identifier, without the index that caused the error. An exception
// of another type isn't caught and fails the test by itself.
template <class TCall>
void ExpectIdListError(TCall Call, const char* Identifier)
{
    try {
        Call();
        ADD_FAILURE() << "no error, expected " << Identifier;
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), QString::fromLatin1(Identifier));
    }
}

// Holds a reference to the caller's counter, so the counter must outlive the objects.
struct TCounted
{
    explicit TCounted(int& ADeaths) : Deaths(ADeaths) {}
    ~TCounted() { ++Deaths; }
    int& Deaths;
};

}  // namespace

TEST(HtIdList, AddKeepsSignedOrderAndInsertionOrderOfEqualIds)
{
    // Both policies insert the repeated ID; dupIgnore doesn't drop it. The second 5 lands at index
    // 2, behind the equal one at index 1.
    for (const TDuplicates Policy : {dupAccept, dupIgnore}) {
        TIDList L;
        L.SetDuplicates(Policy);
        for (int Id : {7, 3, 5})
            L.Add(Id);
        EXPECT_EQ(Ids(L), (std::vector<std::int32_t>{3, 5, 7}));
        EXPECT_EQ(L.Add(5), 2);
        EXPECT_EQ(Ids(L), (std::vector<std::int32_t>{3, 5, 5, 7}));
    }
    TIDList Strict;
    Strict.SetDuplicates(dupError);
    for (int Id : {3, 5, 7})
        Strict.Add(Id);
    ExpectIdListError([&] { Strict.Add(5); }, "SDuplicateString");
    EXPECT_EQ(Strict.Count(), 3);

    // Equal IDs stay in insertion order, seen through their objects.
    std::mt19937 Random(3);
    TIDList L;
    std::vector<std::pair<std::int32_t, std::intptr_t>> Expected;
    for (std::intptr_t n = 1; n <= 500; ++n) {
        const auto Id = std::int32_t(Random() % 40) - 20;
        L.AddObject(Id, reinterpret_cast<void*>(n));
        Expected.emplace_back(Id, n);
    }
    std::stable_sort(Expected.begin(), Expected.end(), [](auto& A, auto& B) { return A.first < B.first; });
    for (int i = 0; i < L.Count(); ++i) {
        EXPECT_EQ(L.Get(i), Expected[i].first);
        EXPECT_EQ(L.GetObject(i), reinterpret_cast<void*>(Expected[i].second));
        EXPECT_EQ(L.List()[i].FTag, 0u);
    }
}

TEST(HtIdList, ErrorIdentifiers)
{
    TIDList L;
    // A new list starts out sorted, so a positional insert is refused even while it is empty and 0
    // would be a valid index.
    ExpectIdListError([&] { L.Insert(0, 1); }, "SSortedListError");
    L.Add(4);
    ExpectIdListError([&] { L.Put(0, 1); }, "SSortedListError");
    L.Add(8);
    ExpectIdListError([&] { L.Exchange(0, 1); }, "SSortedListError");
    ExpectIdListError([&] { L.Get(2); }, "SListIndexError");
    ExpectIdListError([&] { L.GetObject(-1); }, "SListIndexError");
    ExpectIdListError([&] { L.PutObject(2, nullptr); }, "SListIndexError");
    ExpectIdListError([&] { L.Delete(2); }, "SListIndexError");
    L.SetSorted(false);
    ExpectIdListError([&] { L.Insert(3, 1); }, "SListIndexError");
    ExpectIdListError([&] { L.Put(2, 1); }, "SListIndexError");
    // The list goes from 4, 8 to 4, 8, 1, then 9, 4, 8, 1, then 9, 5, 8, 1, and the exchange swaps
    // the ends. The object travels with its ID 9 to index 3.
    L.Insert(2, 1);  // Count itself is a valid insert position
    L.InsertObject(0, 9, &L);
    L.Put(1, 5);
    L.Exchange(0, 3);
    EXPECT_EQ(Ids(L), (std::vector<std::int32_t>{1, 5, 8, 9}));
    EXPECT_EQ(L.IndexOfObject(&L), 3);
    EXPECT_EQ(L.IndexOfObject(nullptr), 0);
}

TEST(HtIdList, SortComparesUnsignedWhileAddComparesSigned)
{
    TIDList L;
    L.SetSorted(false);
    for (int Id : {5, -1, 0, 3, -7, 3})
        L.Add(Id);
    EXPECT_EQ(Ids(L), (std::vector<std::int32_t>{5, -1, 0, 3, -7, 3}));
    // Read as unsigned, -7 is 4294967289 and -1 is 4294967295, so both go behind 5. Sorted stays
    // off afterwards.
    L.Sort();
    EXPECT_FALSE(L.Sorted());
    EXPECT_EQ(Ids(L), (std::vector<std::int32_t>{0, 3, 3, 5, -7, -1}));
    int Index = -1;
    EXPECT_TRUE(L.FindCardinal(std::uint32_t(-7), Index));
    EXPECT_EQ(Index, 4);
    // A failed search still sets Index to the place where the value would go: 4 belongs at index
    // 3, before 5.
    EXPECT_FALSE(L.FindCardinal(4, Index));
    EXPECT_EQ(Index, 3);

    TIDList Signed;
    for (int Id : {5, -1, 0, 3, -7})
        Signed.Add(Id);
    EXPECT_EQ(Ids(Signed), (std::vector<std::int32_t>{-7, -1, 0, 3, 5}));
    EXPECT_TRUE(Signed.Find(-1, Index));
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(Signed.Find(4, Index));
    EXPECT_EQ(Index, 4);
    EXPECT_EQ(Signed.IndexOf(3), 3);
    EXPECT_EQ(Signed.IndexOf(2), -1);

    // Switching Sorted on sorts the same way.
    TIDList Later;
    // Sorting is off while adding, so the IDs stay in random order and SetSorted(true) has to do
    // all the work.
    Later.SetSorted(false);
    std::mt19937 Random(11);
    std::vector<std::uint32_t> Expected;
    for (int i = 0; i < 3000; ++i) {
        const auto Id = std::int32_t(Random());
        Later.Add(Id);
        Expected.push_back(std::uint32_t(Id));
    }
    Later.SetSorted(true);
    EXPECT_TRUE(Later.Sorted());
    std::sort(Expected.begin(), Expected.end());
    for (int i = 0; i < Later.Count(); ++i)
        ASSERT_EQ(std::uint32_t(Later.Get(i)), Expected[i]) << i;
}

TEST(HtIdList, CapacityGrowthAndClearing)
{
    TIDList L;
    std::vector<int> Capacities;
    for (int i = 0; i < 100; ++i) {
        L.Add(i);
        if (Capacities.empty() || Capacities.back() != L.Capacity())
            Capacities.push_back(L.Capacity());
    }
    // Growth is by 4 at first, then by 16, and later by a quarter, cut to a whole number: 76 + 19
    // is 95 and 95 + 23 is 118.
    EXPECT_EQ(Capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    // A capacity below Count is raised to Count, so no entry is lost.
    L.SetCapacity(10);
    EXPECT_EQ(L.Capacity(), 100);
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(L.Capacity(), 100);
    TIDList Preset(50);
    EXPECT_EQ(Preset.Capacity(), 50);
    L.Delete(L.Add(1));
    EXPECT_EQ(L.Count(), 0);
}

TEST(HtIdList, FreeObjectsLeavesThePointers)
{
    int Deaths = 0;
    TIDList L;
    for (int i = 0; i < 3; ++i)
        L.AddObject(i, new TCounted(Deaths));
    // The list stores untyped pointers, so the caller names the type whose destructor is to run.
    // The entries keep their old addresses, which may be compared with null but not followed.
    L.FreeObjects<TCounted>();
    EXPECT_EQ(Deaths, 3);
    EXPECT_EQ(L.Count(), 3);
    EXPECT_NE(L.GetObject(0), nullptr);
}
