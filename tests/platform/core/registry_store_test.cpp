/*
 * Exercises a store of keys and typed values kept in an INI file. The fixture points
 * XDG_CONFIG_HOME at a new temporary folder, so RegistryFileName() and a TRegistry built without a
 * name resolve inside it, and no test sees another's keys. A key has to be opened before its
 * values are read, written or deleted, and the tests follow that order through to the error
 * reports. Two tests pass their own file name to the constructor instead of using the default
 * file.
 */
#include "platform/core/registry_store.h"

#include "common/scoped_env.h"
#include "common/test_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RegistryStore : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // Must stay below Dir: members are built in declaration order, and this initializer reads
    // Dir.path().
    TScopedEnv Config{"XDG_CONFIG_HOME", QFile::encodeName(Dir.path())};
};

TEST_F(RegistryStore, ProductValuesPersistInTheConfigFolder)
{
    const QString Filter = QStringLiteral("msg;eml;emlx;mim;");
    // Semicolons, equals signs, a hash and non-ASCII letters can upset an INI file, so they have
    // to come back unchanged.
    const QString ConvertTo = QStringLiteral("PDF:PDF;HTML = web:HTML;#Text:TXT;Ünïcode:DOC;");
    {
        // This instance is destroyed at the end of the block, so the second one below has to get
        // the values from storage, not from this object's memory.
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\Brevanta\\Converter\\Snippetry"), true));
        Registry.WriteInteger(QStringLiteral("Version"), 2);
        Registry.WriteString(QStringLiteral("FilterFrom"), Filter);
        Registry.WriteString(QStringLiteral("ConvertTo"), ConvertTo);
        Registry.WriteString(QStringLiteral("AppPath"), QStringLiteral("/opt/app/axSnippetry"));
    }
    EXPECT_EQ(RegistryFileName(), Dir.path() + "/Brevanta/registry.ini");
    ASSERT_TRUE(QFile::exists(RegistryFileName()));

    TRegistry Registry;
    // The same key as above, now with forward slashes, a leading slash and no permission to create
    // it: both spellings must lead to one key.
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("/Software/Brevanta/Converter/Snippetry"), false));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("Version")), 2);
    EXPECT_EQ(Registry.ReadString(QStringLiteral("FilterFrom")), Filter);
    EXPECT_EQ(Registry.ReadString(QStringLiteral("ConvertTo")), ConvertTo);
    QStringList Names = Registry.GetValueNames();
    // Sorted so that the check does not depend on the order in which names are returned.
    Names.sort();
    EXPECT_EQ(Names, QStringList({"AppPath", "ConvertTo", "FilterFrom", "Version"}));
}

TEST_F(RegistryStore, KeysOpenRelativeOrFromTheRoot)
{
    TRegistry Registry;
    EXPECT_FALSE(Registry.OpenKey(QStringLiteral("Software\\Brevanta"), false)) << "nothing written yet";
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\Brevanta\\Converter\\A"), true));
    Registry.WriteString(QStringLiteral("Value"), QStringLiteral("a"));

    // Back to the root; otherwise the next relative path would be looked up below A.
    Registry.CloseKey();
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software"), false));
    // Without a leading separator the path continues from the open key: Software plus
    // Brevanta/Converter.
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Brevanta/Converter"), false));
    EXPECT_EQ(Registry.CurrentPath(), QStringLiteral("Software/Brevanta/Converter"));
    EXPECT_EQ(Registry.GetKeyNames(), QStringList("A"));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("A")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("B")));
    // The leading backslash starts at the root although Converter is open; a relative lookup would
    // find nothing here.
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("\\Software\\Brevanta")));
    EXPECT_FALSE(Registry.OpenKey(QStringLiteral("B"), false));
    EXPECT_EQ(Registry.CurrentPath(), QStringLiteral("Software/Brevanta/Converter")) << "a failed open keeps the key";

    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("A"), false));
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Value")), QStringLiteral("a"));
}

TEST_F(RegistryStore, MissingAndMalformedValues)
{
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software\\Test"), true));
    Registry.WriteString(QStringLiteral("Text"), QStringLiteral("abc"));
    EXPECT_EQ(Registry.ReadString(QStringLiteral("Missing")), QString());
    EXPECT_FALSE(Registry.ValueExists(QStringLiteral("Missing")));
    // A missing string reads as empty, but a missing integer throws, as does text that is no
    // number.
    EXPECT_THROW(Registry.ReadInteger(QStringLiteral("Missing")), ERegistryError);
    EXPECT_THROW(Registry.ReadInteger(QStringLiteral("Text")), ERegistryError);

    EXPECT_TRUE(Registry.DeleteValue(QStringLiteral("Text")));
    EXPECT_FALSE(Registry.DeleteValue(QStringLiteral("Text")));
    Registry.WriteString(QStringLiteral("Other"), QStringLiteral("x"));
    Registry.CloseKey();
    // The key goes together with its remaining value Other. Software existed just as the parent of
    // Test, so it disappears too.
    EXPECT_TRUE(Registry.DeleteKey(QStringLiteral("Software\\Test")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software")));
    EXPECT_FALSE(Registry.DeleteKey(QStringLiteral("Software\\Test")));
}

TEST_F(RegistryStore, EveryListedValueReads)
{
    // A hand-edited file: an empty name, a name that reads as a path.
    const QString Name = Dir.filePath(QStringLiteral("edited.ini"));
    WriteTestFile(Name, "[Software]\n=default\nx%2Fy=1\nplain=2\n");
    TRegistry Registry(Name);
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software"), false));
    // Of the three entries only plain is listed; the empty name and x%2Fy, which decodes to x/y,
    // are left out.
    EXPECT_EQ(Registry.GetValueNames(), QStringList({"plain"}));
    EXPECT_TRUE(Registry.ValueExists(QStringLiteral("plain")));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("plain")), 2);
}

TEST_F(RegistryStore, UnwritableFileRaises)
{
    QFile Blocker(Dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    // A regular file stands where a folder is needed, so nothing can be created below it, even by
    // root, whom permission bits would not stop.
    TRegistry Registry(Blocker.fileName() + "/registry.ini");
    // Opening with creation still succeeds; the failure surfaces at the first write.
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("Software"), true));
    EXPECT_THROW(Registry.WriteString(QStringLiteral("Value"), QStringLiteral("x")), ERegistryError);
}

}  // namespace
