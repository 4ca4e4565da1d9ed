/*
 * Checks item ID lists, which store a path as segments led by a two-byte count and closed by a
 * count of zero. Item and End build the expected bytes by hand, so the encoder is not measured
 * against itself. The tests go from paths to lists and back, then to damaged bytes and refused
 * names, and end with the CoTaskMem functions that tell readers how far a block reaches.
 */
#include "platform/core/item_id_list.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The count includes its own two bytes and is stored low byte first: "home" gives 4 + 2 = 6, so 06
// 00 precedes the name.
QByteArray Item(const QByteArray& Name)
{
    const int Count = Name.size() + 2;
    return QByteArray(1, char(Count & 0xFF)) + char(Count >> 8) + Name;
}

// The length is given because a literal taken as a C string would end at its first zero and leave
// the array empty.
const QByteArray End("\0\0", 2);

TEST(ItemIdList, PathsRoundTripThroughLists)
{
    struct Case
    {
        QString Path;
        std::optional<QString> Expected;  // none: no list
    };
    // Paths are normalised before they are split: in "/home//ann/../bob/" the double slash, the
    // parent step and the last slash all vanish.
    const std::vector<Case> Cases = {
        {"/", "/"},
        {"/home/ann", "/home/ann"},
        {"/home//ann/../bob/", "/home/bob"},
        {QString::fromUtf8("/d\u00e9j\u00e0 vu/x.txt"), QString::fromUtf8("/d\u00e9j\u00e0 vu/x.txt")},
        {"/..", std::nullopt},  // above the root
        {"relative/path", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& C : Cases) {
        const TItemIDListPtr List(ILCreateFromPath(C.Path));
        if (!C.Expected) {
            EXPECT_EQ(List, nullptr) << C.Path.toStdString();
            continue;
        }
        ASSERT_NE(List, nullptr) << C.Path.toStdString();
        QString Path;
        EXPECT_TRUE(SHGetPathFromIDList(List.get(), Path));
        EXPECT_EQ(Path, *C.Expected);
    }
    const TItemIDListPtr Home(ILCreateFromPath("/home/ann"));
    EXPECT_EQ(ILToBytes(Home.get()), Item("home") + Item("ann") + End);
}

TEST(ItemIdList, ListsFromOutsideAreCutAndNeverNameOtherFolders)
{
    struct Case
    {
        const char* What;
        QByteArray Bytes;
        QByteArray Sound;             // what ILToBytes gives back
        std::optional<QString> Path;  // none: names no path
    };
    // Broken structure is cut after the last sound item and terminated: a count of 0x10 claims 16
    // bytes where 3 are left, so only "a" remains. A count of 1 cannot even cover itself and ends
    // the list at once, leaving the root. Bad names are different: their bytes are kept, but the
    // list yields no path.
    const std::vector<Case> Cases = {
        {"sound", Item("a") + Item("b") + End, Item("a") + Item("b") + End, "/a/b"},
        {"missing terminator", Item("a"), Item("a") + End, "/a"},
        {"count past the end", Item("a") + QByteArray("\x10\x00x", 3), Item("a") + End, "/a"},
        {"count 1", QByteArray("\x01\x00", 2) + Item("a") + End, End, "/"},
        {"empty bytes", QByteArray(), End, "/"},
        {"parent segment", Item("a") + Item("..") + Item("etc") + End, Item("a") + Item("..") + Item("etc") + End,
         std::nullopt},
        {"segment with a slash", Item("a/b") + End, Item("a/b") + End, std::nullopt},
        {"empty segment", Item("") + End, Item("") + End, std::nullopt},
        {"segment with #0", Item(QByteArray("a\0b", 3)) + End, Item(QByteArray("a\0b", 3)) + End, std::nullopt},
    };
    for (const Case& C : Cases) {
        const TItemIDListPtr List(ILFromBytes(C.Bytes));
        ASSERT_NE(List, nullptr) << C.What;
        EXPECT_EQ(ILToBytes(List.get()), C.Sound) << C.What;
        // Filled beforehand to show that a failing call clears it.
        QString Path = "stale";
        EXPECT_EQ(SHGetPathFromIDList(List.get(), Path), C.Path.has_value()) << C.What;
        EXPECT_EQ(Path, C.Path.value_or(QString())) << C.What;
    }
}

TEST(ItemIdList, SegmentsMustBePlainNames)
{
    EXPECT_EQ(TItemIDListPtr(ILFromSegments({"a", ".."})), nullptr);
    EXPECT_EQ(TItemIDListPtr(ILFromSegments({"."})), nullptr);
    EXPECT_EQ(TItemIDListPtr(ILFromSegments({"a/b"})), nullptr);
    // 70000 characters and the two count bytes exceed 65535, the most a two-byte count can hold.
    EXPECT_EQ(TItemIDListPtr(ILFromSegments({QString(70000, 'x')})), nullptr);
    const TItemIDListPtr Long(ILFromSegments({QString(255, 'x')}));
    ASSERT_NE(Long, nullptr);
    // 255 + 2 = 257 needs the high byte of the count as well. The content size leaves out the
    // terminator, so both results agree.
    EXPECT_EQ(ILItemSize(Long.get()), 257);
    EXPECT_EQ(ILContentSize(Long.get()), 257);
}

TEST(ItemIdList, ReadersStayInsideTheirBlock)
{
    auto* Block = static_cast<char*>(CoTaskMemAlloc(10));
    ASSERT_NE(Block, nullptr);
    // Counts the bytes from the pointer to the end of its block, so pointers into the middle work
    // too.
    EXPECT_EQ(CoTaskMemAvail(Block), 10u);
    EXPECT_EQ(CoTaskMemAvail(Block + 9), 1u);
    EXPECT_EQ(CoTaskMemAvail(Block + 10), 0u);
    for (int I = 0; I < 10; ++I)
        EXPECT_EQ(Block[I], 0) << "zero-filled";

    CoTaskMemFree(Block + 1);  // not a block start: ignored
    EXPECT_EQ(CoTaskMemAvail(Block), 10u);
    CoTaskMemFree(Block);
    EXPECT_EQ(CoTaskMemAvail(Block), 0u);

    // The bytes look like an item of size 4, but they lie outside any CoTaskMemAlloc block, so the
    // count is not believed.
    const char Foreign[4] = {4, 0, 'a', 'b'};
    EXPECT_EQ(CoTaskMemAvail(Foreign), 0u);
    EXPECT_EQ(ILItemSize(reinterpret_cast<PCItemIDList>(Foreign)), 0);
    CoTaskMemFree(const_cast<char*>(Foreign));  // not ours: ignored
    EXPECT_EQ(CoTaskMemAlloc(std::size_t(-1)), nullptr);
    EXPECT_EQ(ILContentSize(nullptr), 0);
    EXPECT_TRUE(ILToBytes(nullptr).isEmpty());
}

}  // namespace
