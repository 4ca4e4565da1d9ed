/*
 * Checks the rules that the string, integer and generic hash tables share, and those in which they
 * differ. Many tests put tables of unrelated types behind closures that run the same steps and
 * return a comparable answer, so one loop can check them all. Entries live in numbered slots: some
 * tables close the gap after a deletion, others leave a marked slot for a later key, and access by
 * index depends on which kind it is. Ownership is observed from outside, through objects that
 * count their destruction and through reference counts.
 */
#include "snippetry/foundation/generic_hash.h"
#include "snippetry/foundation/hash_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts its destructions, so tests see which objects a table freed.
class TCounted
{
public:
    // The counter is held by reference and must outlive the object, which is why the tests declare
    // it before the table that may free the object.
    explicit TCounted(int& Freed) : FFreed(Freed) {}
    ~TCounted() { ++FFreed; }

private:
    int& FFreed;
};

QByteArray Utf8(const char* Text)
{
    return QByteArray(Text);
}

QString Wide(const char* Utf8Text)
{
    return QString::fromUtf8(Utf8Text);
}

// Keys of slots 0..Count-1, joined by ",".
template <class Table>
QString SlotKeys(const Table& Hash)
{
    // Walks exactly Count() slots, so it suits only tables without marked slots. With a gap, the
    // last keys would lie beyond Count() and reading the gap would throw.
    QStringList Keys;
    for (int I = 0; I < Hash.Count(); ++I) {
        const auto& Key = Hash.GetKey(I);
        // Decided at compile time for each table type. The reference and const have to be stripped
        // first, or the comparison with QByteArray would never hold.
        if constexpr (std::is_same_v<std::decay_t<decltype(Key)>, QByteArray>)
            Keys << QString::fromUtf8(Key);
        else
            Keys << Key;
    }
    return Keys.join(QLatin1Char(','));
}

// ---- case rules ----

// Adds the first key to a fresh table and answers whether the second one finds it.
using TKeyProbe = std::function<bool(const QByteArray& First, const QByteArray& Second)>;

// Takes a function that creates the table, not a table, so that each probe starts empty; a key
// left from an earlier pair could otherwise be found by mistake. The returned closure holds a copy
// of Create, as it outlives the call.
template <class Table>
TKeyProbe WideProbe(std::function<std::unique_ptr<Table>()> Create)
{
    return [Create](const QByteArray& First, const QByteArray& Second) {
        const auto Hash = Create();
        Hash->Add(QString::fromUtf8(First), {});
        return Hash->Exists(QString::fromUtf8(Second));
    };
}

// Passes the bytes on undecoded, so keys that are not valid UTF-8 reach the table as they are.
template <class Table>
TKeyProbe AnsiProbe(std::function<std::unique_ptr<Table>()> Create)
{
    return [Create](const QByteArray& First, const QByteArray& Second) {
        const auto Hash = Create();
        Hash->Add(First, {});
        return Hash->Exists(Second);
    };
}

struct TCaseTable
{
    const char* Name;
    bool Wide;             // UTF-16 keys (the texts below are their UTF-8 form)
    bool CaseInsensitive;  // expected rule
    TKeyProbe Probe;
};

std::vector<TCaseTable> CaseTables()
{
    // The flags do not agree between classes. The second argument of TWideStringObjectHash is true
    // for case-sensitive keys, whereas the one argument of TStringStringHash is true for
    // case-insensitive ones. TStringObjectHash takes only the ownership flag and ignores case.
    return {
        {"TWideStringObjectHash case-sensitive", true, false, WideProbe<TWideStringObjectHash<TCounted>>([] {
             return std::make_unique<TWideStringObjectHash<TCounted>>(false, true);
         })},
        {"TWideStringObjectHash case-insensitive", true, true, WideProbe<TWideStringObjectHash<TCounted>>([] {
             return std::make_unique<TWideStringObjectHash<TCounted>>(false, false);
         })},
        {"TWideStringIntegerHash", true, true,
         WideProbe<TWideStringIntegerHash>([] { return std::make_unique<TWideStringIntegerHash>(); })},
        {"TWideStringHash", true, true,
         [](const QByteArray& First, const QByteArray& Second) {
             // A set stores keys without values, so its Add does not fit WideProbe and the steps
             // are written out here.
             TWideStringHash Hash;
             Hash.Add(QString::fromUtf8(First));
             return Hash.Exists(QString::fromUtf8(Second));
         }},
        {"THash<QString,int>", true, true,
         WideProbe<THash<QString, int>>([] { return std::make_unique<THash<QString, int>>(); })},
        {"TStringStringHash case-sensitive", false, false,
         AnsiProbe<TStringStringHash>([] { return std::make_unique<TStringStringHash>(false); })},
        {"TStringStringHash case-insensitive", false, true,
         AnsiProbe<TStringStringHash>([] { return std::make_unique<TStringStringHash>(true); })},
        {"TStringObjectHash", false, true,
         AnsiProbe<TStringObjectHash<TCounted>>([] { return std::make_unique<TStringObjectHash<TCounted>>(false); })},
        {"THash<QByteArray,int>", false, true,
         AnsiProbe<THash<QByteArray, int>>([] { return std::make_unique<THash<QByteArray, int>>(); })},
    };
}

struct TKeyPair
{
    const char* First;
    const char* Second;
    bool SameWithoutCase;  // one entry under a case-insensitive rule
    bool WideOnly = false;
    // For pairs with bytes that are not valid UTF-8. Decoding would turn both "\xFF" and "\xFE"
    // into the same replacement character, and two different keys would become equal before the
    // table saw them.
    bool AnsiOnly = false;
};

TEST(HashTables, KeysCompareByTheCaseRuleOfTheirTable)
{
    // The literal for "Straße" is split because the "e" after "\x9F" would be read as another hex
    // digit.
    const std::vector<TKeyPair> Pairs = {
        {"Abc", "aBC", true},
        {"", "", true},
        {"", "a", false},
        {"abc", "abcd", false},
        {"\xC3\x84rger", "\xC3\xA4RGER", true},  // Ärger / äRGER
        {"Stra\xC3\x9F"
         "e",
         "STRASSE", false},                                              // ß does not fold to ss
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82", true},  // ΣΑΣ / σας (final sigma)
        {"\xE2\x84\xAA", "k", true},                                     // Kelvin sign folds to k
        {"\xFF", "\xFE", false, false, true},                            // stray bytes stay apart
        {"\xC3", "\xC3", true, false, true},                             // a cut sequence is still a key
        {"\xC1\x81", "a", false, false, true},                           // an overlong form is no letter
        {"x\xC3\x84", "X\xC3\xA4", true, false, true},
    };
    for (const TCaseTable& Table : CaseTables()) {
        for (const TKeyPair& Pair : Pairs) {
            if ((Pair.WideOnly && !Table.Wide) || (Pair.AnsiOnly && Table.Wide))
                continue;
            // Compared as byte arrays, since == on the two pointers would compare addresses.
            // Identical keys must be found in every table; others only if both the table and the
            // pair ignore case, so "Abc" and "aBC" match in TWideStringIntegerHash but not in a
            // case-sensitive table.
            const bool Identical = QByteArray(Pair.First) == QByteArray(Pair.Second);
            const bool Expected = Identical || (Table.CaseInsensitive && Pair.SameWithoutCase);
            EXPECT_EQ(Table.Probe(Pair.First, Pair.Second), Expected)
                << Table.Name << ": \"" << Pair.First << "\" vs \"" << Pair.Second << "\"";
        }
    }
}

TEST(HashTables, CaseInsensitiveTablesKeepTheFirstSpelling)
{
    TWideStringIntegerHash Numbers;
    Numbers.Add(QStringLiteral("Report"), 1);
    // A second Add under another spelling changes nothing: neither the key "Report" nor the number
    // 1.
    Numbers.Add(QStringLiteral("REPORT"), 2);
    EXPECT_EQ(Numbers.Count(), 1);
    EXPECT_EQ(Numbers.GetKey(0), QStringLiteral("Report"));
    EXPECT_EQ(Numbers.Get(QStringLiteral("report")), 1);

    TStringStringHash Texts(true);
    Texts.Add(Utf8("\xC3\x84pfel"), Utf8("first"));
    // Replacing the value leaves the key as first written, so GetKey still answers with the
    // capital letter.
    Texts.SetValue(Utf8("\xC3\xA4PFEL"), Utf8("second"));
    EXPECT_EQ(Texts.Count(), 1);
    EXPECT_EQ(Texts.GetKey(0), Utf8("\xC3\x84pfel"));
    EXPECT_EQ(Texts.GetValue(0), Utf8("second"));

    TWideStringHash Set;
    // Add returns the address of the stored key, or null if the key was already there. KeyPointer
    // finds the same address from any spelling, which gives access to the stored one.
    const QString* Stored = Set.Add(QStringLiteral(".Doc"));
    ASSERT_NE(Stored, nullptr);
    EXPECT_EQ(*Stored, QStringLiteral(".Doc"));
    EXPECT_EQ(Set.Add(QStringLiteral(".DOC")), nullptr);
    EXPECT_EQ(Set.KeyPointer(QStringLiteral(".doc")), Stored);
    EXPECT_EQ(Set.KeyPointer(QStringLiteral(".pdf")), nullptr);
}

// ---- Add keeps, replacing operations replace ----

struct TReplaceCase
{
    const char* Name;
    // Adds "1" under a key, adds "2" under it, then replaces with "3";
    // answers the value seen after each step.
    std::function<QStringList()> Run;
};

TEST(HashTables, AddKeepsThePresentValueAndReplacingOperationsReplace)
{
    // Values come back as text so that tables of strings and of numbers can be compared with the
    // same list. The replacing method is called SetValue, Update or Put depending on the class.
    // Where case is ignored, the steps vary the spelling to show that they meet the same entry.
    const std::vector<TReplaceCase> Cases = {
        {"TIntegerWideStringHash.SetValue",
         [] {
             TIntegerWideStringHash H;
             H.Add(7, QStringLiteral("1"));
             const QString A = H.Get(7);
             H.Add(7, QStringLiteral("2"));
             const QString B = H.Get(7);
             H.SetValue(7, QStringLiteral("3"));
             return QStringList{A, B, H.Get(7)};
         }},
        {"TWideStringIntegerHash.Update",
         [] {
             TWideStringIntegerHash H;
             H.Add(QStringLiteral("k"), 1);
             const auto A = H.Get(QStringLiteral("k"));
             H.Add(QStringLiteral("K"), 2);
             const auto B = H.Get(QStringLiteral("k"));
             H.Update(QStringLiteral("K"), 3);
             return QStringList{QString::number(A), QString::number(B), QString::number(H.Get(QStringLiteral("k")))};
         }},
        {"TStringStringHash.SetValue",
         [] {
             TStringStringHash H(false);
             H.Add("k", "1");
             const QByteArray A = H.Get("k");
             H.Add("k", "2");
             const QByteArray B = H.Get("k");
             H.SetValue("k", "3");
             return QStringList{QString::fromUtf8(A), QString::fromUtf8(B), QString::fromUtf8(H.Get("k"))};
         }},
        {"TIntegerIntegerHash.Put",
         [] {
             TIntegerIntegerHash H;
             // A negative key, which must work like any other.
             H.Add(-4, 1);
             const int A = H.Get(-4);
             H.Add(-4, 2);
             const int B = H.Get(-4);
             H.Put(-4, 3);
             return QStringList{QString::number(A), QString::number(B), QString::number(H.Get(-4))};
         }},
        {"THash<QByteArray,int>.Put",
         [] {
             THash<QByteArray, int> H;
             H.Add("Key", 1);
             const int A = H.Get("key");
             H.Add("KEY", 2);
             const int B = H.Get("key");
             H.Put("kEY", 3);
             return QStringList{QString::number(A), QString::number(B), QString::number(H.Get("key"))};
         }},
    };
    for (const TReplaceCase& Case : Cases)
        EXPECT_EQ(Case.Run(), (QStringList{"1", "1", "3"})) << Case.Name;
}

TEST(HashTables, AbsentKeysGiveTheEmptyValue)
{
    TIntegerWideStringHash Texts;
    Texts.Add(1, QStringLiteral("one"));
    // A failed lookup has to overwrite the output, or the caller would go on with the old text.
    QString Text = QStringLiteral("stale");
    EXPECT_FALSE(Texts.Get(2, Text));
    EXPECT_TRUE(Text.isEmpty());
    EXPECT_TRUE(Texts.Get(1, Text));
    EXPECT_EQ(Text, QStringLiteral("one"));

    TIntegerPointerHash Pointers;
    // A local variable, so the table may only store its address and must never free it.
    int Target = 0;
    Pointers.Add(5, &Target);
    EXPECT_EQ(Pointers.Get(5), &Target);
    EXPECT_EQ(Pointers.Get(6), nullptr);
    Pointers.Delete(6);  // absent: nothing happens
    Pointers.Delete(5);
    EXPECT_FALSE(Pointers.Exists(5));
    EXPECT_EQ(Pointers.Count(), 0);

    THash<QString, std::shared_ptr<int>> Interfaces;
    // Filled before the lookup, to show that a miss also drops the reference the caller held.
    std::shared_ptr<int> Ref = std::make_shared<int>(1);
    EXPECT_FALSE(Interfaces.Get(QStringLiteral("none"), Ref));
    EXPECT_EQ(Ref, nullptr);
}

TEST(HashTables, IncCountsFromTheStoredNumber)
{
    TWideStringIntegerHash Counts;
    // An absent key counts from 0, so the first Inc creates it with 1.
    Counts.Inc(QStringLiteral("new"));
    EXPECT_EQ(Counts.Get(QStringLiteral("new")), 1);
    Counts.Add(QStringLiteral("Five"), 5);
    // Raises the entry stored as "Five" from 5 to 6 and adds none, which the count of 2 confirms.
    Counts.Inc(QStringLiteral("FIVE"));
    EXPECT_EQ(Counts.Get(QStringLiteral("five")), 6);
    EXPECT_EQ(Counts.Count(), 2);
}

// ---- deletion, slots and compaction ----

struct TCompactCase
{
    const char* Name;
    // Fills the keys a..e, deletes "c" and answers the slot keys.
    std::function<QString()> Run;
};

TEST(HashTables, CompactingDeletesKeepTheOrderOfTheRemainingSlots)
{
    const QStringList Keys = {"a", "b", "c", "d", "e"};
    // The key "c" sits in slot 2. When it goes, "d" and "e" move down to slots 2 and 3, so an
    // index read before the deletion may now mean another entry. Moving the last entry into the
    // gap would give "a,b,e,d" and fail.
    const std::vector<TCompactCase> Cases = {
        {"TWideStringObjectHash.Delete",
         [&] {
             TWideStringObjectHash<TCounted> H(false, false);
             for (const QString& K : Keys)
                 H.Add(K, nullptr);
             H.Delete(QStringLiteral("C"));
             // No slot below Count() may be marked, so loops over these tables need no check for
             // gaps.
             for (int I = 0; I < H.Count(); ++I)
                 EXPECT_FALSE(H.IsDeleted(I));
             return SlotKeys(H);
         }},
        {"TStringObjectHash.Delete(Key)",
         [&] {
             TStringObjectHash<TCounted> H(false);
             for (const QString& K : Keys)
                 H.Add(K, nullptr);
             // Wrapped as a QByteArray to pick the overload that takes a key; the one with a plain
             // number takes a slot.
             H.Delete(QByteArray("C"));
             return SlotKeys(H);
         }},
        {"TStringObjectHash.Delete(Index)",
         [&] {
             TStringObjectHash<TCounted> H(false);
             for (const QString& K : Keys)
                 H.Add(K, nullptr);
             H.Delete(2);
             return SlotKeys(H);
         }},
        {"TWideStringIntegerHash.Delete",
         [&] {
             TWideStringIntegerHash H;
             for (const QString& K : Keys)
                 H.Add(K, 0);
             H.Delete(QStringLiteral("c"));
             for (int I = 0; I < H.Count(); ++I)
                 EXPECT_FALSE(H.IsDeleted(I));
             return SlotKeys(H);
         }},
        {"TWideStringHash.Remove",
         [&] {
             TWideStringHash H;
             H.LoadStrings(Keys);
             H.Remove(QStringLiteral("c"));
             return SlotKeys(H);
         }},
    };
    for (const TCompactCase& Case : Cases)
        EXPECT_EQ(Case.Run(), QStringLiteral("a,b,d,e")) << Case.Name;
}

TEST(HashTables, PlainDeletesMarkSlotsThatNewKeysReuse)
{
    TIntegerIntegerHash H;
    // Puts the keys 1 to 5 into slots 0 to 4, so key 2 is in slot 1 and key 4 in slot 3.
    for (int Key = 1; Key <= 5; ++Key)
        H.Add(Key, Key * 10);
    H.Delete(2);
    H.Delete(4);
    // Count() covers only the live entries, although slot 4 is still in use. It is therefore no
    // upper bound for slot numbers in this table.
    EXPECT_EQ(H.Count(), 3);
    EXPECT_THROW(H.GetValue(1), EHashError);
    EXPECT_THROW(H.GetKey(3), EHashError);

    // The most recently deleted slot is taken first.
    H.Add(40, 400);
    // Slot 3 was freed last and went to the key 40, which leaves slot 1 for the key 20. Slot order
    // is then no longer the order of adding.
    H.Add(20, 200);
    EXPECT_EQ(H.GetKey(3), 40);
    EXPECT_EQ(H.GetValue(3), 400);
    EXPECT_EQ(H.GetKey(1), 20);
    EXPECT_EQ(H.Count(), 5);
    EXPECT_EQ(H.Get(4), 0);
}

TEST(HashTables, ByIndexOperationsCheckTheSlot)
{
    TWideStringObjectHash<TCounted> Objects(false, true);
    Objects.Add(QStringLiteral("a"), nullptr);
    // With one entry, slot 1 is the first one past the end. The exception type differs between
    // classes: EListError here, EHashError for the generic table below.
    EXPECT_THROW(Objects.GetObject(1), EListError);
    EXPECT_THROW(Objects.GetKey(-1), EListError);
    EXPECT_THROW(Objects.IsDeleted(1), EListError);

    THash<int, int> Generic;
    Generic.Add(1, 1);
    Generic.Add(2, 2);
    Generic.Remove(1);
    EXPECT_THROW(Generic.GetValue(0), EHashError);
    // Removing the key 1 marked slot 0 and moved nothing, so the value 2 is still in slot 1.
    EXPECT_EQ(Generic.GetValue(1), 2);
    Generic.Remove(1);  // absent: nothing happens
    EXPECT_EQ(Generic.Count(), 1);
}

// ---- owned objects ----

TEST(HashTables, OwningObjectTablesFreeWhatLeavesThem)
{
    int Freed = 0;
    int OfferedFreed = 0;
    // Stays with the test and has its own counter. If the table took it over after refusing it,
    // the object would be freed twice.
    auto Offered = std::make_unique<TCounted>(OfferedFreed);
    {
        TStringObjectHash<TCounted> Owner(true);
        // Belongs to the table once it is added; the raw pointer is kept only to compare with and
        // to offer again later.
        auto* First = new TCounted(Freed);
        Owner.Add(QByteArray("a"), First);
        Owner.Add(QStringLiteral("b"), new TCounted(Freed));
        Owner.Add(QByteArray("c"), new TCounted(Freed));
        Owner.Add(QByteArray("d"), nullptr);

        // A present key does not take the offered object over.
        EXPECT_FALSE(Owner.Add(QByteArray("A"), Offered.get()));
        EXPECT_EQ(Owner.Get(QByteArray("a")), First);

        Owner.Delete(QByteArray("B"));
        EXPECT_EQ(Freed, 1);
        // Freeing the old object before comparing it with the new one would leave the table with a
        // dangling pointer.
        Owner.Update(QByteArray("a"), First);  // the same object stays alive
        EXPECT_EQ(Freed, 1);
        Owner.Update(QByteArray("a"), new TCounted(Freed));
        EXPECT_EQ(Freed, 2);
        // There is no old object here, so the counter stays at 2.
        Owner.Update(QByteArray("d"), new TCounted(Freed));  // replaces a stored null
        EXPECT_NE(Owner.Get(QStringLiteral("D")), nullptr);
        // Slot 0 still holds "a", since the deletion of "b" only moved the slots behind it. Its
        // second object goes, which makes 3.
        Owner.Delete(0);
        EXPECT_EQ(Freed, 3);
        EXPECT_EQ(SlotKeys(Owner), QStringLiteral("c,d"));
    }
    EXPECT_EQ(Freed, 5);  // destruction freed c and d
    EXPECT_EQ(OfferedFreed, 0);

    Freed = 0;
    {
        TWideStringObjectHash<TCounted> Owner(true, false);
        Owner.Add(QStringLiteral("x"), new TCounted(Freed));
        Owner.Add(QStringLiteral("y"), new TCounted(Freed));
        Owner.Delete(QStringLiteral("X"));
        EXPECT_EQ(Freed, 1);
        // Clear frees the remaining object and the table goes on owning: "z", added afterwards, is
        // freed on destruction and brings the counter to 3.
        Owner.Clear();
        EXPECT_EQ(Freed, 2);
        Owner.Add(QStringLiteral("z"), new TCounted(Freed));
    }
    EXPECT_EQ(Freed, 3);

    Freed = 0;
    {
        THash<int, TCounted*> Owner(true);
        Owner.Add(1, new TCounted(Freed));
        // Put frees the object it replaces, and Remove the one it takes out. The object put under
        // 1 goes with the table.
        Owner.Put(1, new TCounted(Freed));
        EXPECT_EQ(Freed, 1);
        Owner.Add(2, new TCounted(Freed));
        Owner.Remove(2);
        EXPECT_EQ(Freed, 2);
    }
    EXPECT_EQ(Freed, 3);
}

TEST(HashTables, NonOwningObjectTablesFreeOnlyOnDestroyObjects)
{
    int Freed = 0;
    // Owns the objects while the tables below merely borrow them, so any deletion by a table would
    // show in Freed and lead to a second one here.
    std::vector<std::unique_ptr<TCounted>> Kept;
    for (int I = 0; I < 3; ++I)
        Kept.push_back(std::make_unique<TCounted>(Freed));
    {
        TStringObjectHash<TCounted> Borrower(false);
        Borrower.Add(QByteArray("a"), Kept[0].get());
        Borrower.Add(QByteArray("b"), Kept[1].get());
        Borrower.Update(QByteArray("a"), Kept[2].get());
        Borrower.Delete(QByteArray("b"));
        Borrower.Clear();
        Borrower.Add(QByteArray("a"), Kept[0].get());
    }
    THash<int, TCounted*> Generic(false);
    Generic.Add(1, Kept[0].get());
    Generic.Put(1, Kept[1].get());
    Generic.Remove(1);
    // Covers replacing, deleting and clearing, and also the destruction of the first table at the
    // end of its block.
    EXPECT_EQ(Freed, 0);

    TStringObjectHash<TCounted> Borrower(false);
    TWideStringObjectHash<TCounted> WideBorrower(false, true);
    // Ownership is given up here because DestroyObjects will delete the objects; kept as well,
    // they would be freed twice.
    Borrower.Add(QByteArray("a"), Kept[0].release());
    Borrower.Add(QByteArray("b"), Kept[1].release());
    WideBorrower.Add(QStringLiteral("c"), Kept[2].release());
    Borrower.DestroyObjects();
    WideBorrower.DestroyObjects();
    EXPECT_EQ(Freed, 3);
    EXPECT_EQ(Borrower.Count(), 0);
    EXPECT_EQ(WideBorrower.Count(), 0);

    // DestroyObjects leaves the table not owning later objects.
    int LaterFreed = 0;
    // Lives on the stack, so a table that had begun to own its objects would delete memory that
    // was never allocated with new.
    TCounted Later(LaterFreed);
    Borrower.Add(QByteArray("later"), &Later);
    Borrower.Clear();
    EXPECT_EQ(LaterFreed, 0);
}

TEST(HashTables, CountedReferencesAreTakenAndReleased)
{
    THash<QByteArray, std::shared_ptr<int>> Files;
    auto First = std::make_shared<int>(1);
    auto Second = std::make_shared<int>(2);
    Files.Add("id", First);
    // One reference is held by the local variable, the other by the table.
    EXPECT_EQ(First.use_count(), 2);
    // The other spelling reaches the same entry: the reference to First is given back and one to
    // Second is taken.
    Files.Put("ID", Second);
    EXPECT_EQ(First.use_count(), 1);
    EXPECT_EQ(Second.use_count(), 2);
    Files.Remove("Id");
    EXPECT_EQ(Second.use_count(), 1);
    Files.Add("a", First);
    Files.Add("b", Second);
    Files.Clear();
    EXPECT_EQ(First.use_count(), 1);
    EXPECT_EQ(Second.use_count(), 1);
}

TEST(HashTables, ObjectKeysCompareByIdentity)
{
    int Freed = 0;
    // Both keys are built from the same counter, so only their addresses tell them apart.
    TCounted KeyA(Freed);
    TCounted KeyB(Freed);
    THash<TCounted*, QString> Streams;
    Streams.Add(&KeyA, QStringLiteral("a"));
    Streams.Add(&KeyB, QStringLiteral("b"));
    EXPECT_EQ(Streams.Get(&KeyA), QStringLiteral("a"));
    EXPECT_EQ(Streams.Get(&KeyB), QStringLiteral("b"));
    EXPECT_FALSE(Streams.Exists(nullptr));
}

TEST(HashTables, StringObjectHashConvertsWideKeysToTheAnsiCodePage)
{
    int Freed = 0;
    TCounted Object(Freed);
    TStringObjectHash<TCounted> Hash(false);
    EXPECT_TRUE(Hash.Add(Wide("\xC3\x84rger"), &Object));
    // The wide key is stored as its UTF-8 bytes, with "Ä" taking two of them. Keys given as bytes
    // and as wide text thus find the same entry, still without regard to case.
    EXPECT_EQ(Hash.GetKey(0), Utf8("\xC3\x84rger"));
    EXPECT_TRUE(Hash.Exists(Utf8("\xC3\xA4RGER")));
    EXPECT_EQ(Hash.Get(Wide("\xC3\xA4rger")), &Object);
    EXPECT_EQ(Hash.GetObject(0), &Object);
}

// ---- set loaders ----

TEST(HashTables, FileMasksBecomeExtensions)
{
    struct TMaskCase
    {
        const char* Mask;
        QString Keys;
    };
    // The mask is cut at ";", empty pieces are skipped, and a dot is put before each piece that
    // does not begin with one. As blanks are not removed, the piece " .b" begins with a blank and
    // becomes ". .b".
    const std::vector<TMaskCase> Cases = {
        {"", ""},
        {";", ""},
        {"pdf;.Doc", ".pdf,.Doc"},
        {"txt;;csv", ".txt,.csv"},
        {" a; .b", ". a,. .b"},  // blanks belong to the pieces
        {"PDF;pdf", ".PDF"},     // one entry without regard to case
        {"*.txt", ".*.txt"},
    };
    for (const TMaskCase& Case : Cases) {
        TWideStringHash Set;
        Set.LoadFileMask(QString::fromUtf8(Case.Mask));
        EXPECT_EQ(SlotKeys(Set), Case.Keys) << Case.Mask;
    }

    TWideStringHash Set;
    Set.LoadFileMask(QStringLiteral("pdf;.Doc"));
    EXPECT_TRUE(Set.Exists(QStringLiteral(".DOC")));
    // The dot is added while loading, not while searching, so a lookup has to bring its own.
    EXPECT_FALSE(Set.Exists(QStringLiteral("doc")));
}

TEST(HashTables, SetLoadersAddEveryItem)
{
    TWideStringHash Set;
    // In contrast to a file mask, an empty string is an item here and gets slot 1. "A" adds
    // nothing, as "a" is already present.
    Set.LoadStrings({QStringLiteral("a"), QString(), QStringLiteral("A"), QStringLiteral("b")});
    EXPECT_EQ(SlotKeys(Set), QStringLiteral("a,,b"));
    EXPECT_TRUE(Set.Exists(QString()));

    const QString More[] = {QStringLiteral("c"), QStringLiteral("B")};
    // Adds to what is already loaded: "c" takes slot 3 and "B" is known as "b", hence four keys.
    Set.LoadArray(More);
    EXPECT_EQ(Set.Count(), 4);
    EXPECT_EQ(Set.GetString(3), QStringLiteral("c"));
}

// ---- large tables ----

TEST(HashTables, LargeTablesKeepEveryEntry)
{
    constexpr int Size = 100000;
    TWideStringIntegerHash Names;
    for (int I = 0; I < Size; ++I)
        Names.Add(QStringLiteral("Key%1").arg(I), I);
    ASSERT_EQ(Names.Count(), Size);
    for (int I = 0; I < Size; I += 7) {
        EXPECT_EQ(Names.Get(QStringLiteral("KEY%1").arg(I)), I);
        EXPECT_EQ(Names.GetKey(I), QStringLiteral("Key%1").arg(I));
        EXPECT_EQ(Names.GetNumber(I), I);
    }
    EXPECT_FALSE(Names.Exists(QStringLiteral("Key%1").arg(Size)));

    THash<int, int> Numbers;
    for (int I = 0; I < Size; ++I)
        Numbers.Add(I * 3, I);
    // Takes out every other key and leaves marked slots all over the table; the keys that remain,
    // those with an odd I, must still be found past them.
    for (int I = 0; I < Size; I += 2)
        Numbers.Remove(I * 3);
    ASSERT_EQ(Numbers.Count(), Size / 2);
    for (int I = 0; I < Size; ++I)
        ASSERT_EQ(Numbers.Exists(I * 3), I % 2 == 1) << I;
    // Puts the removed keys back with negated values to tell them from the first round: key 6 (I =
    // 2) now gives -2, while key 9 (I = 3) was never removed and gives 3.
    for (int I = 0; I < Size; I += 2)
        Numbers.Add(I * 3, -I);
    ASSERT_EQ(Numbers.Count(), Size);
    EXPECT_EQ(Numbers.Get(6), -2);
    EXPECT_EQ(Numbers.Get(9), 3);

    // Removing most entries compacts the slots, keeping the survivors' order.
    THash<QByteArray, int> Texts;
    for (int I = 0; I < Size; ++I)
        Texts.Add(QByteArray::number(I), I);
    for (int I = 0; I < Size; ++I)
        if (I % 10 != 0)
            Texts.Remove(QByteArray::number(I));
    ASSERT_EQ(Texts.Count(), Size / 10);
    // Lies below the first surviving value, which is 0, so the check for rising values holds from
    // the start.
    int Previous = -1;
    int Walked = 0;
    // Ends when all live entries have been seen, not at a slot number, because marked slots may
    // still lie between them and push the last entry beyond Count().
    for (int I = 0; Walked < Texts.Count(); ++I) {
        int Value;
        try {
            // A marked slot throws and is skipped, so Value is read further down only after it has
            // been set.
            Value = Texts.GetValue(I);
        } catch (const EHashError&) {
            continue;
        }
        // Values were added in rising order, so each must exceed the one before if the survivors
        // kept their order.
        EXPECT_GT(Value, Previous);
        EXPECT_EQ(Texts.GetKey(I), QByteArray::number(Value));
        Previous = Value;
        ++Walked;
    }
}

}  // namespace
