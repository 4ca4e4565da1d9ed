#include "snippetry/foundation/shell_folders.h"

#include "common/scoped_env.h"
#include "platform/core/csidl_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <list>
#include <optional>

namespace {

struct TShellMemDeleter
{
    void operator()(void* P) const { FreeShellMem(P); }
};
using TList = std::unique_ptr<ITEMIDLIST, TShellMemDeleter>;

// A list block holding exactly Bytes, sound or not.
TList RawList(const QByteArray& Bytes)
{
    void* Block = AllocShellMem(Bytes.size());
    if (!Bytes.isEmpty())
        std::memcpy(Block, Bytes.constData(), std::size_t(Bytes.size()));
    return TList(static_cast<PItemIDList>(Block));
}

QByteArray Item(const QByteArray& Name)
{
    const int Count = Name.size() + 2;
    return QByteArray(1, char(Count & 0xFF)) + char(Count >> 8) + Name;
}

const QByteArray End("\0\0", 2);

// UseTemporaryHome points the XDG folders at a temporary home for the
// test's life.
class ShellFolders : public ::testing::Test
{
protected:
    QTemporaryDir Home;
    std::list<TScopedEnv> Saved;  // the latest first, so restored in reverse

    void SetEnv(const char* Name, const QString& Value) { Saved.emplace_front(Name, Value.toUtf8()); }

    void UseTemporaryHome()
    {
        ASSERT_TRUE(Home.isValid());
        SetEnv("HOME", Home.path());
        SetEnv("XDG_CONFIG_HOME", Home.filePath("cfg"));
        SetEnv("XDG_DATA_HOME", Home.filePath("data"));
        SetEnv("XDG_CACHE_HOME", Home.filePath("cache"));
        QDir().mkpath(Home.filePath("cfg"));
        QFile Dirs(Home.filePath("cfg/user-dirs.dirs"));
        ASSERT_TRUE(Dirs.open(QIODevice::WriteOnly));
        Dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
    }

    void TearDown() override { Saved.clear(); }
};

QByteArray BytesOf(PCItemIDList List)
{
    return QByteArray(reinterpret_cast<const char*>(List), GetItemIDListSize(List));
}

TEST_F(ShellFolders, ItemIDListSizeCountsReadableItemsAndTerminator)
{
    struct Case
    {
        const char* What;
        QByteArray Bytes;
        int Expected;
    };
    const std::vector<Case> Cases = {
        {"terminator only", End, 2},
        {"one item", Item("ab") + End, 6},
        {"two items", Item("home") + Item("user") + End, 14},
        {"count beyond the block ends the list", Item("ab") + QByteArray("\x40\x00xy", 4), 6},
        {"count below 2 ends the list", Item("ab") + QByteArray("\x01\x00", 2) + Item("cd") + End, 6},
        {"block too short for a count", QByteArray("\x05", 1), 2},
        {"no terminator at the block end", Item("ab"), 6},
    };
    for (const Case& C : Cases) {
        const TList List = RawList(C.Bytes);
        EXPECT_EQ(GetItemIDListSize(List.get()), C.Expected) << C.What;
    }
    EXPECT_EQ(GetItemIDListSize(nullptr), 0);
}

TEST_F(ShellFolders, NextItemIDWalksToTheEnd)
{
    const TList List = RawList(Item("a") + Item("bcd") + End);
    const auto* Start = reinterpret_cast<const quint8*>(List.get());
    PCItemIDList Second = NextItemID(static_cast<PCItemIDList>(List.get()));
    ASSERT_EQ(reinterpret_cast<const quint8*>(Second), Start + 3);
    PCItemIDList Terminator = NextItemID(Second);
    ASSERT_EQ(reinterpret_cast<const quint8*>(Terminator), Start + 8);
    EXPECT_EQ(NextItemID(Terminator), nullptr);
    EXPECT_EQ(NextItemID(static_cast<PCItemIDList>(nullptr)), nullptr);

    const TList Broken = RawList(Item("a") + QByteArray("\x7f\x00", 2));
    EXPECT_EQ(NextItemID(NextItemID(static_cast<PCItemIDList>(Broken.get()))), nullptr);
}

TEST_F(ShellFolders, ConcatItemIDListsJoinsItemsUnderOneTerminator)
{
    struct Case
    {
        const char* What;
        std::optional<QByteArray> First;
        std::optional<QByteArray> Second;
        QByteArray Expected;
    };
    const std::vector<Case> Cases = {
        {"null first copies second", std::nullopt, Item("x") + Item("y") + End, Item("x") + Item("y") + End},
        {"both lists", Item("home") + End, Item("a.txt") + End, Item("home") + Item("a.txt") + End},
        {"empty second", Item("home") + End, End, Item("home") + End},
        {"null second", Item("home") + End, std::nullopt, Item("home") + End},
        {"both empty", End, End, End},
        {"broken first keeps its readable items", Item("a") + QByteArray("\x30\x00", 2), Item("b") + End,
         Item("a") + Item("b") + End},
    };
    for (const Case& C : Cases) {
        const TList First = C.First ? RawList(*C.First) : TList();
        const TList Second = C.Second ? RawList(*C.Second) : TList();
        const TList Result(ConcatItemIDLists(First.get(), Second.get()));
        ASSERT_NE(Result, nullptr) << C.What;
        EXPECT_EQ(BytesOf(Result.get()), C.Expected) << C.What;
    }
}

STRRET WideStrRet(const std::u16string& Text)
{
    STRRET Result{};
    Result.uType = STRRET_WSTR;
    const std::size_t Bytes = (Text.size() + 1) * sizeof(char16_t);
    Result.pOleStr = static_cast<char16_t*>(AllocShellMem(qsizetype(Bytes)));
    std::memcpy(Result.pOleStr, Text.c_str(), Bytes);
    return Result;
}

TEST_F(ShellFolders, StrRetToTextReadsTheShellTextAndFreesIt)
{
    STRRET Name = WideStrRet(u"Ann\u00e9e\0rest");
    const void* Block = Name.pOleStr;
    EXPECT_EQ(StrRetToText(Name, nullptr), QString::fromUtf8("Ann\u00e9e"));
    EXPECT_EQ(Name.pOleStr, nullptr);
    EXPECT_EQ(CoTaskMemAvail(Block), 0u);
}

TEST_F(ShellFolders, StrRetToTextReadsOffsetTextsInsideTheItemOnly)
{
    const QByteArray Wide("h\0i\0\0\0z\0", 8);
    const QByteArray Unterminated("h\0i\0", 4);
    struct Case
    {
        const char* What;
        QByteArray ItemBytes;
        unsigned Offset;
        QString Expected;
    };
    const std::vector<Case> Cases = {
        {"text cut at #0", Item(Wide) + End, 2, "hi"},
        {"text cut at the item end", Item(Unterminated) + Item(QByteArray("z\0\0\0", 4)) + End, 2, "hi"},
        {"offset at the item end", Item(Unterminated) + End, 6, ""},
        {"offset beyond the item", Item(Unterminated) + End, 100, ""},
        {"odd offset", Item(QByteArray("\0h\0i\0", 5)) + End, 3, "hi"},
    };
    for (const Case& C : Cases) {
        const TList List = RawList(C.ItemBytes);
        STRRET Name{};
        Name.uType = STRRET_OFFSET;
        Name.uOffset = C.Offset;
        EXPECT_EQ(StrRetToText(Name, List.get()), C.Expected) << C.What;
    }
}

TEST_F(ShellFolders, StrRetToTextReadsAnsiTexts)
{
    STRRET Name{};
    Name.uType = STRRET_CSTR;
    std::memcpy(Name.cStr,
                "Gr\xc3\xb6\xc3\x9f"
                "e\0tail",
                12);
    EXPECT_EQ(StrRetToText(Name, nullptr), QString::fromUtf8("Gr\u00f6\u00dfe"));

    std::memset(Name.cStr, 'x', sizeof(Name.cStr));  // no #0 at all
    EXPECT_EQ(StrRetToText(Name, nullptr), QString(int(sizeof(Name.cStr)), QLatin1Char('x')));
}

// A folder that answers with a fixed result and records the flags asked.
class TScriptedFolder : public IShellFolder
{
public:
    mutable unsigned AskedFlags = 0;
    bool Answer = true;

    bool GetDisplayNameOf(PCItemIDList, unsigned Flags, STRRET& Name) const override
    {
        AskedFlags = Flags;
        if (!Answer)
            return false;
        Name.uType = STRRET_OFFSET;
        Name.uOffset = 2;
        return true;
    }
    unsigned GetAttributesOf(PCItemIDList) const override { return 0; }
    std::vector<TItemIDListPtr> EnumObjects(unsigned) const override { return {}; }
    std::unique_ptr<IShellFolder> BindToObject(PCItemIDList) const override { return nullptr; }
    std::unique_ptr<QIODevice> BindToStream(PCItemIDList) const override { return nullptr; }
};

TEST_F(ShellFolders, DisplayNamesAskTheShellWithTheRightFlags)
{
    const TList Child = RawList(Item(QByteArray("o\0k\0", 4)) + End);
    TScriptedFolder Folder;

    EXPECT_EQ(GetItemDisplayName(&Folder, Child.get(), true), "ok");
    EXPECT_EQ(Folder.AskedFlags, unsigned(SHGDN_FORPARSING | SHGDN_INCLUDE_NONFILESYS));
    EXPECT_EQ(GetItemDisplayName(&Folder, Child.get(), false), "ok");
    EXPECT_EQ(Folder.AskedFlags, unsigned(SHGDN_INFOLDER | SHGDN_INCLUDE_NONFILESYS));
    EXPECT_EQ(GetItemParsingName(&Folder, Child.get()), "ok");
    EXPECT_EQ(Folder.AskedFlags, unsigned(SHGDN_FORPARSING | SHGDN_INCLUDE_NONFILESYS));

    Folder.Answer = false;
    EXPECT_EQ(GetItemDisplayName(&Folder, Child.get(), true), "");
    EXPECT_EQ(GetItemParsingName(&Folder, Child.get()), "");
    EXPECT_EQ(GetItemDisplayName(nullptr, Child.get(), true), "");
}

TEST_F(ShellFolders, DisplayNamesOfFilesAreTheirPathsAndNames)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QFile(Dir.filePath("report.final.pdf")).open(QIODevice::WriteOnly);
    const TList FolderList(ILCreateFromPath(Dir.path()));
    const auto Folder = SHGetDesktopFolder()->BindToObject(FolderList.get());
    ASSERT_NE(Folder, nullptr);
    const TList Child(ILFromSegments({"report.final.pdf"}));

    EXPECT_EQ(GetItemParsingName(Folder.get(), Child.get()), Dir.filePath("report.final.pdf"));
    EXPECT_EQ(GetItemDisplayName(Folder.get(), Child.get(), false), "report.final.pdf");

    // The absolute list of the child names the same file from the root.
    const TList Absolute(ConcatItemIDLists(FolderList.get(), Child.get()));
    const auto Desktop = SHGetDesktopFolder();
    EXPECT_EQ(GetItemParsingName(Desktop.get(), Absolute.get()), Dir.filePath("report.final.pdf"));
}

TEST_F(ShellFolders, SpecialFoldersFollowTheUserFolders)
{
    struct Case
    {
        int CSIDL;
        QString Expected;  // relative to the home; empty: unknown
    };
    UseTemporaryHome();
    const std::vector<Case> Cases = {
        {CSIDL_PERSONAL, "My Docs"},
        {CSIDL_MYDOCUMENTS, "My Docs"},
        {CSIDL_DESKTOP, "Desk"},
        {CSIDL_DESKTOPDIRECTORY, "Desk"},
        {CSIDL_APPDATA, "cfg"},
        {CSIDL_STARTUP, "cfg/autostart"},
        {CSIDL_LOCAL_APPDATA, "data"},
        {CSIDL_INTERNET_CACHE, "cache"},
        {CSIDL_PROFILE, "."},
        {0x0011, ""},  // the drives: no file-system folder
        {0x000A, ""},  // the recycle bin
        {0x00FF, ""},
        {-1, ""},
    };
    for (const Case& C : Cases) {
        QString Path = "stale";
        PItemIDList List = reinterpret_cast<PItemIDList>(&Path);
        const bool Found = GetShellFolderPathAndIDList(C.CSIDL, Path, List);
        const TList Owned(List);
        if (C.Expected.isEmpty()) {
            EXPECT_FALSE(Found) << C.CSIDL;
            EXPECT_EQ(Path, "") << C.CSIDL;
            EXPECT_EQ(List, nullptr) << C.CSIDL;
            continue;
        }
        const QString Expected = QDir::cleanPath(Home.filePath(C.Expected));
        EXPECT_TRUE(Found) << C.CSIDL;
        EXPECT_EQ(Path, Expected) << C.CSIDL;
        QString ListPath;
        EXPECT_TRUE(SHGetPathFromIDList(List, ListPath)) << C.CSIDL;
        EXPECT_EQ(ListPath, Expected) << C.CSIDL;

        QString Plain;
        EXPECT_TRUE(GetShellFolderPath(C.CSIDL, Plain));
        EXPECT_EQ(Plain, Expected);
    }
}

TEST_F(ShellFolders, FoldersAreCreatedOnlyWhenAsked)
{
    UseTemporaryHome();
    QString Path;
    ASSERT_TRUE(GetShellFolderPath(CSIDL_PERSONAL, Path));
    EXPECT_FALSE(QFileInfo::exists(Path));
    ASSERT_TRUE(GetShellFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, Path));
    EXPECT_TRUE(QFileInfo(Path).isDir());
    EXPECT_EQ(Path, Home.filePath("My Docs"));
}

}  // namespace
