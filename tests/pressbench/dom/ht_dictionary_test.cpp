/*
 * Exercises hash tables with open addressing and a power-of-two number of slots, keyed by integer
 * or by name. A lookup answers the slot of a present key and a negative code for an absent one;
 * KeyAt and ValueAt take such slots. A slot number may be stale after any change, since inserts
 * push entries along, deletions pull them back and growth rehomes them. The ownership tests store
 * TTracked objects and count their destructions to show who frees what and when.
 */
#include "pressbench/dom/ht_dictionary.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <new>
#include <random>
#include <vector>

namespace {

// An object that reports its destruction.
struct TTracked
{
    TTracked(QString AName, int& ADeaths) : Name(std::move(AName)), Deaths(ADeaths) {}
    ~TTracked() { ++Deaths; }
    QString Name;
    // Refers to a counter in the test, which must outlive the object because the destructor writes
    // to it.
    int& Deaths;
};

// The view points into the object's own string, so it is valid only while the object lives and
// keeps its name.
QStringView TrackedName(const TTracked& T)
{
    return T.Name;
}

std::int32_t ConstantHash(const QChar*, int)
{
    return 7;
}

// Turns a number into a distinct pointer value that the tests only compare and never dereference.
void* Ptr(std::intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// Keys in slot order of a pointer table; empty slots give "-".
std::vector<QString> Layout(const THtIdPointerDictionary& D)
{
    std::vector<QString> Slots;
    for (int i = 0; i < D.Capacity(); ++i)
        Slots.push_back(D.IsEmptySlot(i) ? QStringLiteral("-") : QString::number(D.KeyAt(i)));
    return Slots;
}

// Every run is ordered: a slot's occupant is at most one probe further
// from its home than the occupant before it.
template <class TTable>
void ExpectRobinHoodOrder(const TTable& D)
{
    // A key's home slot is (key + 1) & mask, and this counts the steps from there, wrapping past
    // the end. With mask 7, key 8 has home 1 and is one step away in slot 2. It suits only tables
    // that store keys unmixed.
    auto Distance = [&](int i) { return (i - D.KeyAt(i) - 1) & D.Mask(); };
    for (int i = 0; i < D.Capacity(); ++i) {
        // Runs may continue from the last slot into slot 0, hence the mask.
        const int Next = (i + 1) & D.Mask();
        if (D.IsEmptySlot(Next))
            continue;
        // After an empty slot a run starts at its home; inside a run the
        // distance grows by at most one.
        const int Limit = D.IsEmptySlot(i) ? 0 : Distance(i) + 1;
        // A larger jump would mean that an entry passed an occupant nearer its home without taking
        // the slot, and a lookup that stops early there would miss it.
        EXPECT_LE(Distance(Next), Limit) << "slot " << Next;
    }
}

}  // namespace

TEST(HtDictionary, HashFunctions)
{
    struct TCase
    {
        QString Text;
        // The hashes return signed values; comparing them as unsigned lets constants with the top
        // bit set be written directly.
        std::uint32_t Mul;
        std::uint32_t RS;
    };
    const std::vector<TCase> Cases = {
        {"", 0, 0},
        {"a", 0x170C96F0, 0x61},
        {"copy", 0x304B41E1, 0x782CB4CD},
        {"Hello, world", 0xF4D19604, 0x88FE8F5A},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(std::uint32_t(HashStrMul(C.Text.constData(), int(C.Text.size()))), C.Mul) << C.Text.toStdString();
        EXPECT_EQ(std::uint32_t(HashStrRS(C.Text.constData(), int(C.Text.size()))), C.RS) << C.Text.toStdString();
    }
}

TEST(HtDictionary, CapacityForRequests)
{
    struct TCase
    {
        int Request;
        int Count;
        int Capacity;
    };
    // The load limit rises from 3/4 to 7/8 beyond 100000 items, so 100001 needs fewer slots than
    // 100000: 7/8 of 131072 is 114688, but 3/4 is only 98304. A request of 0 still gives 4 slots,
    // and 2^30 is the largest size.
    const std::vector<TCase> Cases = {
        {0, 0, 4},       {3, 0, 8},           {6, 0, 16},          {100, 0, 256},
        {2125, 0, 4096}, {0, 100000, 262144}, {0, 100001, 131072}, {1 << 30, 0, 1 << 30},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(HtDictionaryCapacity(C.Request, C.Count), C.Capacity) << C.Request << "/" << C.Count;
    EXPECT_THROW(HtDictionaryCapacity((1 << 30) + 1, 0), std::bad_alloc);
}

TEST(HtDictionary, GrowsAtThreeQuarters)
{
    THtIdPointerDictionary D(0);
    EXPECT_EQ(D.Capacity(), 4);
    EXPECT_EQ(D.GrowThreshold(), 3);
    for (int Key = 1; Key <= 3; ++Key)
        D.AddPointer(Key, Ptr(Key));
    EXPECT_EQ(D.Capacity(), 4);
    // The threshold is a number of entries the table may hold, so 3 still fit and the fourth
    // insert doubles it.
    D.AddPointer(4, Ptr(4));
    EXPECT_EQ(D.Capacity(), 8);
    EXPECT_EQ(D.GrowThreshold(), 6);
    // The new mask changes home slots, so the older keys must be found again after the move.
    for (int Key = 1; Key <= 4; ++Key)
        EXPECT_GE(D.FindSlot(Key), 0) << Key;
    D.AddPointer(5, Ptr(5));
    D.AddPointer(6, Ptr(6));
    EXPECT_EQ(D.Capacity(), 8);
    D.AddPointer(7, Ptr(7));
    EXPECT_EQ(D.Capacity(), 16);
}

TEST(HtDictionary, LargeTablesGrowAtSevenEighths)
{
    TShaIntegerBox Box(0, true);
    int Key = 0;
    // 7/8 of 262144 is 229376, so the loop stops with the table exactly at its limit and the next
    // Add has to double it.
    while (Box.Count() < 229376)
        Box.Add(Key++);
    // Past 100000 items the 262144-slot table fills to 87.5 % before growing.
    EXPECT_EQ(Box.Capacity(), 262144);
    Box.Add(Key++);
    EXPECT_EQ(Box.Capacity(), 524288);
    std::int32_t Value = -1;
    // The stride samples keys across the whole range without looking up all 229377.
    for (int k = 0; k < Key; k += 997)
        EXPECT_TRUE(Box.TryGetValue(k, Value)) << k;
    // A found key answers 0; starting from -1 shows that the call wrote the result.
    EXPECT_EQ(Value, 0);
}

TEST(HtDictionary, SlotCodes)
{
    // Four slots give mask 3, so key 5 has home (5 + 1) & 3 = 2 and the answer for its absence is
    // ~2 = -3. The complement keeps slot 0 unambiguous, as ~0 is -1 while plain negation would
    // leave 0.
    THtIdPointerDictionary D(0);
    // An empty table answers "absent" at the key's home slot.
    EXPECT_EQ(D.FindSlot(5), ~((5 + 1) & D.Mask()));
    EXPECT_EQ(D.AddPointer(-1, Ptr(1)), 0);  // key -1 lives at home slot 0
    EXPECT_EQ(D.AddPointer(0, Ptr(2)), 1);
    EXPECT_EQ(D.FindSlot(-1), 0);
    EXPECT_EQ(D.FindSlot(0), 1);
    // AddPointer overwrites and answers the same slot.
    EXPECT_EQ(D.AddPointer(0, Ptr(3)), 1);
    EXPECT_EQ(D.ValueAt(1), Ptr(3));
    EXPECT_EQ(D.Count(), 2);
    EXPECT_LT(D.FindSlot(1), 0);
}

TEST(HtDictionary, RobinHoodPlacementEarlyExitAndBackwardShift)
{
    THtIdPointerDictionary D(4);
    ASSERT_EQ(D.Capacity(), 8);
    // Key 1 sits at its home slot 2; keys 0 and 8 (home slot 1) push it on.
    D.AddPointer(1, Ptr(1));
    D.AddPointer(0, Ptr(10));
    // Key 8 finds key 0 at home in slot 1, a tie, and moves on. In slot 2 it is one step from home
    // while key 1 is at home, so it takes that slot and key 1 moves to slot 3.
    D.AddPointer(8, Ptr(80));
    EXPECT_EQ(Layout(D), (std::vector<QString>{"-", "0", "8", "1", "-", "-", "-", "-"}));
    ExpectRobinHoodOrder(D);

    // Key 16 (home 1) is absent: the probe stops at key 1 in slot 3, which is
    // nearer its home than the probe, although the slot is not empty.
    EXPECT_EQ(D.FindSlot(16), ~3);
    void* P = nullptr;
    EXPECT_TRUE(D.TryGetPointer(0, P));
    EXPECT_EQ(P, Ptr(10));
}

TEST(HtDictionary, DeletionShiftsRunsBack)
{
    int Deaths = 0;
    THtIdObjectDictionary<TTracked> D(4, true);
    // Keys 0, 8 and 16 share home 1, key 1 has home 2 and key 2 has home 3, so together they form
    // one run from slot 1 to slot 5. Five entries stay below the growth limit of 6.
    for (int Key : {1, 0, 8, 16, 2})
        D.AddObject(Key, new TTracked(QString::number(Key), Deaths));
    ASSERT_EQ(D.Capacity(), 8);
    std::vector<int> Keys;
    // -99 marks an empty slot and is not a key used here.
    for (int i = 0; i < D.Capacity(); ++i)
        Keys.push_back(D.IsEmptySlot(i) ? -99 : D.KeyAt(i));
    EXPECT_EQ(Keys, (std::vector<int>{-99, 0, 8, 16, 1, 2, -99, -99}));

    // Each entry behind the gap moves back one slot, nearer its home, up to the empty slot that
    // ends the run. Leaving a hole instead would cut keys 16, 1 and 2 off from lookups that stop
    // at an empty slot.
    D.DeleteObject(8);
    EXPECT_EQ(Deaths, 1);
    Keys.clear();
    for (int i = 0; i < D.Capacity(); ++i)
        Keys.push_back(D.IsEmptySlot(i) ? -99 : D.KeyAt(i));
    EXPECT_EQ(Keys, (std::vector<int>{-99, 0, 16, 1, 2, -99, -99, -99}));
    for (int Key : {0, 16, 1, 2}) {
        TTracked* T = nullptr;
        ASSERT_TRUE(D.TryGetObject(Key, T)) << Key;
        EXPECT_EQ(T->Name, QString::number(Key));
    }
}

TEST(HtDictionary, RandomInsertAndDeleteKeepEveryKeyFindable)
{
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 Random(99);
    int Deaths = 0;
    THtIdObjectDictionary<TTracked> D(0, true);
    std::map<int, QString> Reference;
    std::uniform_int_distribution<int> KeyOf(-300, 300);
    for (int Step = 0; Step < 30000; ++Step) {
        // Multiples of 32 share their low bits: up to 32 slots give all keys one home, and 512
        // slots give only 16 homes. That forces long runs, where displacement and back-shifting do
        // the most work.
        const int Key = KeyOf(Random) * 32;
        if (Random() % 2 == 0) {
            // The reference map is changed first, and its answer says whether the table must
            // return an object.
            const bool Present = Reference.erase(Key) == 1;
            TTracked* T = D.ExtractObject(Key);
            EXPECT_EQ(T != nullptr, Present) << Key;
            // Extraction passes ownership to the caller even from an owning table; for an absent
            // key this deletes null, which does nothing.
            delete T;
        } else if (!Reference.count(Key)) {
            Reference[Key] = QString::number(Step);
            EXPECT_GE(D.AddObject(Key, new TTracked(QString::number(Step), Deaths)), 0);
        }
        if (Step % 3000 == 0)
            ExpectRobinHoodOrder(D);
    }
    ExpectRobinHoodOrder(D);
    EXPECT_EQ(D.Count(), int(Reference.size()));
    for (const auto& [K, Name] : Reference) {
        TTracked* T = nullptr;
        ASSERT_TRUE(D.TryGetObject(K, T)) << K;
        EXPECT_EQ(T->Name, Name);
    }
    // Every stored object is visited once by NextObject.
    int Pos = 0;
    int Visited = 0;
    // Pos is the caller's cursor, starting at 0 and advanced by each call; null ends the walk with
    // Pos at the capacity.
    while (D.NextObject(Pos))
        ++Visited;
    EXPECT_EQ(Visited, D.Count());
    EXPECT_EQ(Pos, D.Capacity());
}

TEST(HtDictionary, CapacityAboveTwoToTheThirtyLeavesTheTableUnchanged)
{
    int Deaths = 0;
    THtIdObjectDictionary<TTracked> D(0, true);
    for (int Key = 0; Key < 10; ++Key)
        D.AddObject(Key, new TTracked("x", Deaths));
    const int Capacity = D.Capacity();
    // Both calls must reject the size before changing anything. Clear in particular may not free
    // its objects first, which the count of 0 deaths confirms.
    EXPECT_THROW(D.Rehash((1 << 30) + 1), std::bad_alloc);
    EXPECT_THROW(D.Clear((1 << 30) + 1), std::bad_alloc);
    EXPECT_EQ(D.Capacity(), Capacity);
    EXPECT_EQ(D.Count(), 10);
    EXPECT_EQ(Deaths, 0);
    for (int Key = 0; Key < 10; ++Key)
        EXPECT_GE(D.FindSlot(Key), 0);
}

TEST(HtDictionary, OwningAndNonOwningIntegerTables)
{
    for (const bool Owning : {true, false}) {
        SCOPED_TRACE(Owning);
        int Deaths = 0;
        // Declared after Deaths because the objects it frees at the end of each pass still count
        // there, after the last expectation has been checked.
        std::vector<std::unique_ptr<TTracked>> Keep;  // frees what a non-owning table leaves
        auto Make = [&](const char* Name) {
            auto* T = new TTracked(Name, Deaths);
            if (!Owning)
                Keep.emplace_back(T);
            return T;
        };
        {
            THtIdObjectDictionary<TTracked> D(0, Owning);
            TTracked* First = Make("first");
            EXPECT_GE(D.AddObject(1, First), 0);

            // AddObject of a present key keeps the stored object.
            std::unique_ptr<TTracked> Rejected(new TTracked("rejected", Deaths));
            // A negative answer means nothing was stored, so the caller keeps the object even when
            // the table is an owning one.
            EXPECT_LT(D.AddObject(1, Rejected.get()), 0);
            TTracked* Stored = nullptr;
            D.TryGetObject(1, Stored);
            EXPECT_EQ(Stored, First);
            Rejected.reset();
            EXPECT_EQ(Deaths, 1);

            // SetObject replaces; an owning table frees the old object.
            D.SetObject(1, Make("second"));
            EXPECT_EQ(Deaths, Owning ? 2 : 1);
            // Freeing the old object without comparing pointers first would leave the table
            // holding a dead one.
            D.SetObject(1, D.ValueAt(D.FindSlot(1)));  // the same object stays alive
            EXPECT_EQ(Deaths, Owning ? 2 : 1);

            D.SetObject(2, Make("third"));
            std::unique_ptr<TTracked> Extracted(D.ExtractObject(2));
            // In the non-owning run Keep already owns "third", so the second owner must let go or
            // it would be deleted twice.
            if (!Owning)
                Extracted.release();
            EXPECT_EQ(Deaths, Owning ? 2 : 1);
            EXPECT_EQ(D.ExtractObject(2), nullptr);

            D.SetObject(3, Make("fourth"));
            D.DeleteObject(3);
            EXPECT_EQ(Deaths, Owning ? 3 : 1);

            D.SetObject(4, Make("fifth"));
            D.Clear(0);
            EXPECT_EQ(D.Count(), 0);
            // Clear frees "second" and "fifth", taking the owning count from 3 to 5; otherwise
            // only "rejected" has died.
            EXPECT_EQ(Deaths, Owning ? 5 : 1);

            // Left in place so that the table's destructor has an object to deal with.
            D.SetObject(5, Make("sixth"));
        }
        // The owning run also counts "third", freed by its extractor.
        EXPECT_EQ(Deaths, Owning ? 7 : 1);
    }
}

TEST(HtDictionary, StringKeysReplaceOnAdd)
{
    int Deaths = 0;
    // A constant hash makes every name collide: only the names tell them apart.
    for (const THtHashFunc Hash : {THtHashFunc(nullptr), THtHashFunc(&ConstantHash), THtHashFunc(&HashStrRS)}) {
        Deaths = 0;
        {
            THtObjectDictionary<TTracked> D(0, Hash, &TrackedName, true);
            // "alpha" and "Alpha" count as two names, because comparison is case-sensitive.
            for (const char* Name : {"alpha", "beta", "gamma", "delta", "Alpha"})
                D.AddNamed(new TTracked(Name, Deaths));
            EXPECT_EQ(D.Count(), 5);

            auto* Replacement = new TTracked("beta", Deaths);
            // Adding a present name replaces the object and frees the old one, whereas AddObject
            // on an integer-keyed table refuses the new one.
            const int Slot = D.AddObject(QStringLiteral("beta"), Replacement);
            EXPECT_GE(Slot, 0);
            EXPECT_EQ(D.ValueAt(Slot), Replacement);
            EXPECT_EQ(D.Count(), 5);
            EXPECT_EQ(Deaths, 1);

            // Re-adding the stored object does not free it.
            D.AddObject(QStringLiteral("beta"), Replacement);
            EXPECT_EQ(Deaths, 1);

            const QString Key = "gamma";
            // The hash must come from this table, since the loop gives each one a different
            // function.
            const std::int32_t H = D.Hash(Key);
            EXPECT_GE(D.FindSlot(H, Key), 0);
            EXPECT_GE(D.FindSlotBuf(H, Key.constData(), 5), 0);
            EXPECT_LT(D.FindSlot(H, u"Gamma"), 0);
            EXPECT_EQ(D.GetObject(u"ALPHA"), nullptr);
            EXPECT_EQ(D.GetObject(u"Alpha")->Name, "Alpha");

            std::unique_ptr<TTracked> Taken(D.ExtractObject(u"delta"));
            ASSERT_TRUE(Taken);
            EXPECT_EQ(Deaths, 1);
            D.DeleteObject(u"alpha");
            EXPECT_EQ(Deaths, 2);
            EXPECT_EQ(D.GetObject(u"alpha"), nullptr);
            EXPECT_NE(D.GetObject(u"Alpha"), nullptr);
        }
        EXPECT_EQ(Deaths, 6);  // every object once, delta through Taken
    }
}

TEST(HtDictionary, PointerDictionaryByName)
{
    struct TRec
    {
        QString Name;
        int Value;
    };
    static const TRec Recs[] = {{"red", 1}, {"green", 2}, {"blue", 3}};
    // The table holds untyped pointers, so this callback is what tells it how to get a record's
    // name.
    THtPointerDictionary D(3, &HashStrRS, [](const void* R) { return QStringView(static_cast<const TRec*>(R)->Name); });
    for (const TRec& R : Recs)
        D.AddPointer(D.Hash(R.Name), R.Name, const_cast<TRec*>(&R));
    void* P = nullptr;
    ASSERT_TRUE(D.TryGetPointer(u"green", P));
    EXPECT_EQ(static_cast<TRec*>(P)->Value, 2);
    const QString Buffer = "xxbluexx";
    // The key is four characters inside a longer buffer, so it needs neither its own string nor a
    // terminator.
    ASSERT_TRUE(D.TryGetPointer(Buffer.constData() + 2, 4, P));
    EXPECT_EQ(static_cast<TRec*>(P)->Value, 3);
    EXPECT_FALSE(D.TryGetPointer(u"Blue", P));
    // A miss resets the output to null, so the pointer from the earlier hit does not linger.
    EXPECT_EQ(P, nullptr);
    // Adding a present name overwrites its value in the same slot.
    const int Slot = D.FindSlot(D.Hash(u"red"), u"red");
    EXPECT_EQ(D.AddPointer(D.Hash(u"red"), u"red", const_cast<TRec*>(&Recs[2])), Slot);
    EXPECT_EQ(D.Count(), 3);
}

TEST(HtDictionary, StringListOwnsItsPairs)
{
    int Deaths = 0;
    {
        THtStringList<TTracked> L(0, true);
        auto* A = new TTracked("a", Deaths);
        // The name is kept in the list's pair and is independent of the object's own Name, here
        // "a" under "one".
        L.AddObject("one", A);
        L.AddObject("two", new TTracked("b", Deaths));
        EXPECT_TRUE(L.Contains(u"one"));
        EXPECT_FALSE(L.Contains(u"One"));
        EXPECT_EQ(L.GetObject(u"one"), A);
        EXPECT_EQ(L.GetObject(u"three"), nullptr);

        // The same object under the same name again: the old pair goes, the
        // object stays alive in the new one.
        L.AddObject("one", A);
        EXPECT_EQ(Deaths, 0);
        EXPECT_EQ(L.GetObject(u"one")->Name, "a");

        // Another object replaces and frees the old pair with its object.
        L.AddObject("one", new TTracked("c", Deaths));
        EXPECT_EQ(Deaths, 1);
        EXPECT_EQ(L.Count(), 2);
    }
    // "a" died when it was replaced; "b" and "c" go with the list.
    EXPECT_EQ(Deaths, 3);

    int Kept = 0;
    // This object is on the stack, so a list that tried to delete it would corrupt memory and not
    // merely miscount.
    TTracked Outside("outside", Kept);
    {
        THtStringList<TTracked> L(4, false);
        L.AddObject("x", &Outside);
    }
    EXPECT_EQ(Kept, 0);
}

TEST(HtDictionary, IntegerBox)
{
    for (const bool Mix : {false, true}) {
        TShaIntegerBox Box;
        // Sets the size and the key mode before the first Add.
        Box.Init(16, Mix);
        EXPECT_GE(Box.Add(42), 0);
        EXPECT_LT(Box.Add(42), 0);
        EXPECT_EQ(Box.Count(), 1);
        std::int32_t Value = -1;
        EXPECT_TRUE(Box.TryGetValue(42, Value));
        EXPECT_EQ(Value, 0);
        EXPECT_FALSE(Box.TryGetValue(43, Value));
        const int Slot = Box.FindSlot(42);
        ASSERT_GE(Slot, 0);
        // With mixing on, the slot holds the mixed key, although Add and FindSlot take the plain
        // one. Code that reads KeyAt must allow for this.
        EXPECT_EQ(Box.KeyAt(Slot), Mix ? TShaIntegerBox::Mix(42) : 42);
    }
    // Fixed results pin the mixing function, so a change to it shows up even if lookups still
    // work.
    EXPECT_EQ(std::uint32_t(TShaIntegerBox::Mix(1)), 0xA3200CF0u);
    EXPECT_EQ(std::uint32_t(TShaIntegerBox::Mix(12345)), 0x9D22BEF9u);
}
