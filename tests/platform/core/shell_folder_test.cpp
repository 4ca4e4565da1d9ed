#include "platform/core/shell_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The caller owns the string returned in pOleStr, so it is copied into a QString first and then
// released with CoTaskMemFree.
QString WideName(const IShellFolder& Folder, PCItemIDList Item, unsigned Flags)
{
    STRRET Name{};
    if (!Folder.GetDisplayNameOf(Item, Flags, Name))
        return "<none>";
    EXPECT_EQ(Name.uType, unsigned(STRRET_WSTR));
    const QString Result = QString::fromUtf16(Name.pOleStr);
    CoTaskMemFree(Name.pOleStr);
    return Result;
}

class ShellFolder : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TItemIDListPtr DirList;
    std::unique_ptr<IShellFolder> Folder;

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Creates sub and sub/deeper in one call, before the loop, because sub/inner.doc needs its
        // parent folder.
        QDir().mkpath(Dir.filePath("sub/deeper"));
        for (const char* Name : {"b.txt", "a.pdf", ".hidden", "sub/inner.doc"}) {
            QFile File(Dir.filePath(Name));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            // Each file holds its own relative name, so a.pdf contains "content of a.pdf" and a
            // stream opened on the wrong item would show.
            File.write(QByteArray("content of ") + Name);
        }
        DirList.reset(ILCreateFromPath(Dir.path()));
        Folder = SHGetDesktopFolder()->BindToObject(DirList.get());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Folder
        // without a null check.
        ASSERT_NE(Folder, nullptr);
    }

    QStringList Children(unsigned Flags) const
    {
        QStringList Result;
        for (const TItemIDListPtr& Child : Folder->EnumObjects(Flags))
            Result << WideName(*Folder, Child.get(), SHGDN_INFOLDER);
        return Result;
    }
};

TEST_F(ShellFolder, EnumeratesChildrenInNameOrder)
{
    struct Case
    {
        unsigned Flags;
        QStringList Expected;
    };
    // The folder and non-folder flags select independently, and with neither the list is empty.
    // The hidden file needs its own flag on top. Folders are not grouped first: sub comes last by
    // name.
    const std::vector<Case> Cases = {
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, {"a.pdf", "b.txt", "sub"}},
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, {".hidden", "a.pdf", "b.txt", "sub"}},
        {SHCONTF_NONFOLDERS, {"a.pdf", "b.txt"}},
        {SHCONTF_FOLDERS, {"sub"}},
        {0, {}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Children(C.Flags), C.Expected) << C.Flags;
}

TEST_F(ShellFolder, NamesItemsForParsingAndInsideTheFolder)
{
    const TItemIDListPtr Inner(ILFromSegments({"sub", "inner.doc"}));
    // An empty list means the folder itself: its name inside the folder is the last part of its
    // own path, and for the desktop the parsing name is "/".
    const TItemIDListPtr Self(ILFromSegments({}));
    EXPECT_EQ(WideName(*Folder, Inner.get(), SHGDN_FORPARSING), Dir.filePath("sub/inner.doc"));
    EXPECT_EQ(WideName(*Folder, Inner.get(), SHGDN_INFOLDER), "sub/inner.doc");
    EXPECT_EQ(WideName(*Folder, Self.get(), SHGDN_FORPARSING), Dir.path());
    EXPECT_EQ(WideName(*Folder, Self.get(), SHGDN_INFOLDER), QFileInfo(Dir.path()).fileName());
    EXPECT_EQ(WideName(*SHGetDesktopFolder(), Self.get(), SHGDN_FORPARSING), "/");

    // One hand-built item: a size of 4 that counts its own two bytes and the two dots, then a zero
    // size that ends the list. The length 6 is passed because the bytes contain zeros. Such an
    // item would climb out of the folder, so naming and both ways of binding must refuse it.
    const TItemIDListPtr Escape(ILFromBytes(QByteArray("\x04\x00..\x00\x00", 6)));
    EXPECT_EQ(WideName(*Folder, Escape.get(), SHGDN_FORPARSING), "<none>");
    EXPECT_EQ(Folder->BindToStream(Escape.get()), nullptr);
    EXPECT_EQ(Folder->BindToObject(Escape.get()), nullptr);
}

TEST_F(ShellFolder, TellsAttributesAndOpensItems)
{
    const TItemIDListPtr File(ILFromSegments({"a.pdf"}));
    const TItemIDListPtr Hidden(ILFromSegments({".hidden"}));
    const TItemIDListPtr Sub(ILFromSegments({"sub"}));
    const TItemIDListPtr Missing(ILFromSegments({"missing"}));
    EXPECT_EQ(Folder->GetAttributesOf(File.get()), unsigned(SFGAO_FILESYSTEM | SFGAO_STREAM));
    EXPECT_EQ(Folder->GetAttributesOf(Hidden.get()), unsigned(SFGAO_FILESYSTEM | SFGAO_STREAM | SFGAO_HIDDEN));
    EXPECT_EQ(Folder->GetAttributesOf(Sub.get()), unsigned(SFGAO_FILESYSTEM | SFGAO_FOLDER));
    // A missing item answers with no attributes at all, not even SFGAO_FILESYSTEM.
    EXPECT_EQ(Folder->GetAttributesOf(Missing.get()), 0u);

    const auto Stream = Folder->BindToStream(File.get());
    ASSERT_NE(Stream, nullptr);
    EXPECT_EQ(Stream->readAll(), "content of a.pdf");
    // Streams are for files and binding is for folders; the wrong kind gives null, like a missing
    // item.
    EXPECT_EQ(Folder->BindToStream(Sub.get()), nullptr);
    EXPECT_EQ(Folder->BindToStream(Missing.get()), nullptr);

    EXPECT_EQ(Folder->BindToObject(File.get()), nullptr);
    const auto SubFolder = Folder->BindToObject(Sub.get());
    ASSERT_NE(SubFolder, nullptr);
    QStringList Names;
    for (const TItemIDListPtr& Child : SubFolder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS))
        Names << WideName(*SubFolder, Child.get(), SHGDN_FORPARSING);
    // Parsing names from the nested folder are still full paths, so the bound folder carries its
    // whole location.
    EXPECT_EQ(Names, QStringList({Dir.filePath("sub/deeper"), Dir.filePath("sub/inner.doc")}));
}

TEST_F(ShellFolder, BindsToTheParentOfAnItem)
{
    const TItemIDListPtr Absolute(ILCreateFromPath(Dir.filePath("sub/inner.doc")));
    std::unique_ptr<IShellFolder> Parent;
    PCItemIDList Last = nullptr;
    // Splits the absolute list into a bound parent and the last item. Last is not released here,
    // and Absolute stays alive while it is used.
    ASSERT_TRUE(SHBindToParent(Absolute.get(), Parent, Last));
    EXPECT_EQ(WideName(*Parent, Last, SHGDN_INFOLDER), "inner.doc");
    EXPECT_EQ(WideName(*Parent, Last, SHGDN_FORPARSING), Dir.filePath("sub/inner.doc"));

    const TItemIDListPtr Top(ILCreateFromPath("/tmp"));
    ASSERT_TRUE(SHBindToParent(Top.get(), Parent, Last));
    EXPECT_EQ(WideName(*Parent, Last, SHGDN_FORPARSING), "/tmp");

    const TItemIDListPtr Root(ILCreateFromPath("/"));
    // The root has no parent, so this fails just as a null list does.
    EXPECT_FALSE(SHBindToParent(Root.get(), Parent, Last));
    EXPECT_FALSE(SHBindToParent(nullptr, Parent, Last));
}

}  // namespace
