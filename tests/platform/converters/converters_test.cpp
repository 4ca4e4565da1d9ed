/*
 * Covers the helpers around text converter libraries: reading converter entries from a registry
 * store, loading a library by path, and converting file names to and from the OEM code page. The
 * registry test writes its own entries to a store in a temporary folder and reads them back. The
 * loading test opens a real library, whose path comes from the TEST_CONVERTER_PATH macro.
 */
#include "platform/converters/converter_abi.h"
#include "platform/converters/converter_library.h"
#include "platform/converters/converter_registry.h"
#include "platform/converters/oem_code_page.h"
#include "platform/core/registry_store.h"

#include "common/scoped_env.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString ImportKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Import");

// Values are taken in the order Name, Path, Extensions, so a shorter list leaves the last ones
// unwritten: {"No path"} stores a Name alone. The key left open by the previous call is closed
// first.
void WriteEntry(TRegistry& Registry, const QString& SubKey, const QStringList& NamePathExt)
{
    Registry.CloseKey();
    ASSERT_TRUE(Registry.OpenKey(ImportKey + u'\\' + SubKey, true));
    const QStringList Names{"Name", "Path", "Extensions"};
    for (int I = 0; I < NamePathExt.size(); ++I)
        Registry.WriteString(Names.at(I), NamePathExt.at(I));
}

TEST(ConverterRegistry, ReadsCompleteEntriesAndSkipsIncompleteOnes)
{
    QTemporaryDir Dir;
    TRegistry Registry(Dir.filePath(QStringLiteral("registry.ini")));
    WriteEntry(Registry, QStringLiteral("MSWord6"), {"Word 6.0/95", "/opt/conv/word.so", "doc dot"});
    WriteEntry(Registry, QStringLiteral("Broken"), {"No path"});
    WriteEntry(Registry, QStringLiteral("WordPerfect6x"), {"WordPerfect", "$HOME/wp.so", "wpd doc"});

    const QList<TConverterEntry> Entries = ReadConverterEntries(Registry, ImportKey);
    // Broken has no Path, so two of the three entries remain. Their expected order fits both the
    // order of writing and the alphabet.
    ASSERT_EQ(Entries.size(), 2);
    EXPECT_EQ(Entries.at(0).ConvClass, "MSWord6");
    EXPECT_EQ(Entries.at(0).Name, "Word 6.0/95");
    EXPECT_EQ(Entries.at(0).Path, "/opt/conv/word.so");
    EXPECT_EQ(Entries.at(0).Extensions, "doc dot");
    EXPECT_EQ(Entries.at(1).ConvClass, "WordPerfect6x");
    // A key that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ReadConverterEntries(Registry, QStringLiteral("SOFTWARE\\Missing")).isEmpty());
}

TEST(ConverterLibrary, ExpandsEnvironmentVariablesInEachSpelling)
{
    TScopedEnv Env("CONV_DIR", "/opt/conv");
    EXPECT_EQ(TConverterLibrary::ExpandPath(QStringLiteral("%CONV_DIR%/a.so")), "/opt/conv/a.so");
    EXPECT_EQ(TConverterLibrary::ExpandPath(QStringLiteral("${CONV_DIR}/b.so")), "/opt/conv/b.so");
    EXPECT_EQ(TConverterLibrary::ExpandPath(QStringLiteral("$CONV_DIR/c.so")), "/opt/conv/c.so");
}

TEST(ConverterLibrary, LoadsOnlyAbsolutePaths)
{
    // The system loader would search its own folders for a bare name, so this must be turned down
    // before it gets there. A relative path is refused too, and an absolute path to no file also
    // gives null.
    EXPECT_EQ(TConverterLibrary::Load(QStringLiteral("libc.so.6")), nullptr);
    EXPECT_EQ(TConverterLibrary::Load(QStringLiteral("./test_text_converter.so")), nullptr);
    EXPECT_EQ(TConverterLibrary::Load(QStringLiteral("/nonexistent/conv.so")), nullptr);

    const auto Library = TConverterLibrary::Load(QStringLiteral(TEST_CONVERTER_PATH));
    ASSERT_NE(Library, nullptr);
    EXPECT_NE(Library->Function<TInitConverter32>("InitConverter32"), nullptr);
    EXPECT_EQ(Library->Symbol("NoSuchFunction"), nullptr);
}

TEST(OEMCodePage, EncodesWesternLettersAndReplacesTheRest)
{
    // "é" and "ü" share their positions in both OEM code pages.
    EXPECT_EQ(ToOEMCodePage(QStringLiteral("caf\u00e9 \u00fc.doc")), QByteArray("caf\x82 \x81.doc"));
    // Neither character exists in the code page. The emoji takes two UTF-16 units in the QString
    // but must become one question mark, not two.
    EXPECT_EQ(ToOEMCodePage(QStringLiteral("a\u20ac\U0001F600b")), QByteArray("a??b"));
    EXPECT_EQ(FromOEMCodePage(QByteArray("caf\x82")), QStringLiteral("caf\u00e9"));
}

}  // namespace
