/*
 * Checks two containers: THtObjectList, a list of typed pointers, and TFastStringList, which pairs
 * strings with optional objects. Both take a flag that decides whether they own what they hold,
 * and the tests prove it by counting destructor runs in TItem. Removal comes in two kinds,
 * deleting, which frees an owned item, and extracting, which hands it back to the caller.
 */
#include "pressbench/dom/ht_lists.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

namespace {

struct TItem
{
    TItem(int AValue, int& ADeaths) : Value(AValue), Deaths(ADeaths) {}
    ~TItem() { ++Deaths; }
    int Value;
    int& Deaths;
};

// Records every change it is told about.
class TWatchedList : public THtObjectList<TItem>
{
public:
    using THtObjectList::THtObjectList;
    // Clears the list while this class is still alive. In the base destructor, virtual calls no
    // longer reach the override below, and the last deletions would go unrecorded.
    ~TWatchedList() override { Clear(); }
    std::vector<std::pair<int, TListNotification>> Log;

protected:
    void Notify(TItem* Item, TListNotification Action) override
    {
        // The value is read before the base method runs, because an owning list may free the item
        // there.
        Log.emplace_back(Item->Value, Action);
        THtObjectList::Notify(Item, Action);
    }
};

template <class TCall>
void ExpectListError(TCall Call, const QString& Message)
{
    try {
        Call();
        ADD_FAILURE() << "no error, expected " << Message.toStdString();
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), Message);
    }
}

}  // namespace

TEST(HtLists, OwningListFreesWhatItDeletes)
{
    int Deaths = 0;
    {
        THtObjectList<TItem> L(true);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(L.Add(new TItem(i, Deaths)), i);
        L.Delete(0);
        EXPECT_EQ(Deaths, 1);
        TItem* Two = L[1];
        EXPECT_EQ(L.Extract(Two), Two);
        // An extracted item belongs to the caller, so it needs a new owner at once. The list now
        // holds 1, 3, 4.
        std::unique_ptr<TItem> Keep(Two);
        EXPECT_EQ(Deaths, 1);
        EXPECT_EQ(L.Remove(L.Last()), 2);
        EXPECT_EQ(Deaths, 2);
        // Replacing an entry frees the old one, here item 1, and leaves 9 and 3.
        L.Put(0, new TItem(9, Deaths));
        EXPECT_EQ(Deaths, 3);
        EXPECT_EQ(L.Count(), 2);
    }
    // Three were freed inside the block; at its end the list frees its last two and Keep frees
    // item 2.
    EXPECT_EQ(Deaths, 6);

    Deaths = 0;
    std::vector<std::unique_ptr<TItem>> Owned;
    {
        THtObjectList<TItem> L(false);
        for (int i = 0; i < 3; ++i) {
            Owned.push_back(std::make_unique<TItem>(i, Deaths));
            L.Add(Owned.back().get());
        }
        L.Delete(1);
        L.Clear();
    }
    EXPECT_EQ(Deaths, 0);
}

TEST(HtLists, ObjectListPositionsAndErrors)
{
    int Deaths = 0;
    THtObjectList<TItem> L(true);
    TItem* A = new TItem(1, Deaths);
    L.Add(A);
    L.Add(new TItem(2, Deaths));
    // An owning list doesn't guard against the same pointer twice, so one of the two entries has
    // to be extracted before the list goes, or the item would be deleted twice.
    L.Add(A);
    L.Insert(0, new TItem(0, Deaths));
    EXPECT_EQ(L.IndexOf(A), 1);
    EXPECT_EQ(L.IndexOfItem(A, FromEnd), 3);
    EXPECT_EQ(L.ExtractItem(A, FromEnd), A);
    EXPECT_EQ(L.Count(), 3);
    // The values go from 0, 1, 2 to 2, 1, 0 with the exchange, and the move then gives 1, 2, 0.
    L.Exchange(0, 2);
    L.Move(0, 1);
    std::vector<int> Values;
    for (TItem* I : L)
        Values.push_back(I->Value);
    EXPECT_EQ(Values, (std::vector<int>{1, 2, 0}));
    L.Sort([](const TItem* X, const TItem* Y) { return X->Value - Y->Value; });
    EXPECT_EQ(L.First()->Value, 0);
    EXPECT_EQ(L.Last()->Value, 2);
    ExpectListError([&] { L.Get(3); }, "List index out of bounds (3)");
    ExpectListError([&] { L.Delete(-1); }, "List index out of bounds (-1)");
    ExpectListError([&] { L.Insert(5, nullptr); }, "List index out of bounds (5)");
    EXPECT_EQ(L.Remove(nullptr), -1);
    THtObjectList<TItem> Empty(true);
    ExpectListError([&] { Empty.First(); }, "List index out of bounds (0)");
}

TEST(HtLists, SubclassesSeeEveryChange)
{
    int Deaths = 0;
    {
        TWatchedList L(true);
        L.Add(new TItem(1, Deaths));
        L.Add(new TItem(2, Deaths));
        std::unique_ptr<TItem> Out(L.Extract(L[0]));
        // Put is logged as two changes, the old item deleted and then the new one added.
        L.Put(0, new TItem(3, Deaths));
        L.Clear();
        EXPECT_EQ(L.Log,
                  (std::vector<std::pair<int, TListNotification>>{
                      {1, lnAdded}, {2, lnAdded}, {1, lnExtracted}, {2, lnDeleted}, {3, lnAdded}, {3, lnDeleted}}));
        // Items 2 and 3 died in the list. Item 1 was extracted and lives until Out goes at the end
        // of the block.
        EXPECT_EQ(Deaths, 2);
    }
    EXPECT_EQ(Deaths, 3);
}

TEST(HtLists, FastStringListSearchesByBuffer)
{
    TFastStringList<> L;
    L.SetSorted(true);
    for (const char* s : {"delta", "alpha", "Beta", "", "alphabet", "gamma"})
        L.Add(s);
    std::vector<QString> Order;
    for (const auto& Item : L.List())
        Order.push_back(Item.Str);
    // The order follows character codes, with B at 66 before a at 97, and a prefix comes before
    // the longer word.
    EXPECT_EQ(Order, (std::vector<QString>{"", "Beta", "alpha", "alphabet", "delta", "gamma"}));

    const QString Buffer = "xxalphabetxx";
    int Index = -7;
    // Searches by pointer and length, so a piece of a larger buffer needs no terminator: 5
    // characters match alpha, 8 match alphabet.
    EXPECT_TRUE(L.FindPChar(Buffer.constData() + 2, 5, Index));
    EXPECT_EQ(Index, 2);
    EXPECT_TRUE(L.FindPChar(Buffer.constData() + 2, 8, Index));
    EXPECT_EQ(Index, 3);
    Index = -7;
    EXPECT_FALSE(L.FindPChar(Buffer.constData() + 2, 6, Index));
    // Unlike the ID list's search, a miss leaves Index alone, so callers can't use it as an insert
    // position.
    EXPECT_EQ(Index, -7);
    EXPECT_TRUE(L.FindPChar(Buffer.constData(), 0, Index));
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(L.IndexOf(u"gamma"), 5);
    EXPECT_EQ(L.IndexOf(u"Gamma"), -1);
}

TEST(HtLists, FastStringListDuplicatesAndOwnership)
{
    int Deaths = 0;
    {
        TFastStringList<TItem> L(true);
        L.SetSorted(true);
        EXPECT_EQ(L.AddObject("b", new TItem(1, Deaths)), 0);
        EXPECT_EQ(L.AddObject("a", new TItem(2, Deaths)), 0);
        // Ignored: the existing index comes back and nothing is added.
        std::unique_ptr<TItem> Spare(new TItem(3, Deaths));
        // The list doesn't take the ignored object, so Spare must stay its owner; it is released
        // only for the next call, which does add it.
        EXPECT_EQ(L.AddObject("b", Spare.get()), 1);
        EXPECT_EQ(L.Count(), 2);
        L.SetDuplicates(dupAccept);
        // The new entry goes in front of the equal one, at index 1.
        EXPECT_EQ(L.AddObject("b", Spare.release()), 1);
        EXPECT_EQ(L.Count(), 3);
        L.SetDuplicates(dupError);
        ExpectListError([&] { L.Add("a"); }, "String list does not allow duplicates");
        ExpectListError([&] { L.Insert(0, "z"); }, "Operation not allowed on sorted list");
        ExpectListError([&] { L.Strings(3); }, "List index out of bounds (3)");
        EXPECT_EQ(Deaths, 0);
    }
    EXPECT_EQ(Deaths, 3);

    Deaths = 0;
    // Lives on the stack, so a list that tried to free it would be deleting memory that never came
    // from new.
    TItem Outside(0, Deaths);
    {
        TFastStringList<TItem> L(false);
        L.AddObject("x", &Outside);
        L.Insert(0, "y", &Outside);
        EXPECT_EQ(L.Strings(0), "y");
        L.Delete(0);
        EXPECT_EQ(L.Count(), 1);
    }
    EXPECT_EQ(Deaths, 0);

    TFastStringList<TItem> Freed;
    Freed.AddObject("k", new TItem(5, Deaths));
    // Deletes the objects and empties the list too, so no stale pointers remain.
    Freed.FreeListObjects();
    EXPECT_EQ(Deaths, 1);
    EXPECT_EQ(Freed.Count(), 0);
}
