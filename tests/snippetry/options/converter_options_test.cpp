/*
 * Checks that converter options survive a trip through an XML settings file, and how the log
 * folder is derived from the stored path. Each test works in a temporary folder of its own. Save
 * and Load each open a new TXMLIni on the same file, so a value can reach the second options
 * object only by way of the disk. Stored reads the raw text, which pins the written form
 * separately from what Load makes of it.
 */
#include "snippetry/options/converter_options.h"

#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/xml_ini.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// A product's options with one more of its own.
class TProductOptions : public TConverterOptions
{
    Q_OBJECT
    Q_PROPERTY(int Extra READ Extra WRITE SetExtra)

public:
    // Q_INVOKABLE puts the constructor into the meta-object; without it newInstance() would return
    // null.
    Q_INVOKABLE explicit TProductOptions(QObject* Parent = nullptr) : TConverterOptions(Parent) {}
    int Extra() const { return FExtra; }
    void SetExtra(int Value) { FExtra = Value; }

private:
    int FExtra = 0;
};

class GlobalOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Settings = Dir.path() + "/desktop.xml";
    }

    void Save(TConverterOptions& Options)
    {
        TXMLIni Ini(Settings);
        ASSERT_TRUE(Ini.OpenKey("Options", true));
        Options.Save(Ini);
        // Flushed here because Load and Stored read the file through objects of their own.
        ASSERT_TRUE(Ini.Flush());
    }

    void Load(TConverterOptions& Options)
    {
        TXMLIni Ini(Settings);
        ASSERT_TRUE(Ini.OpenKey("Options", true));
        Options.Load(Ini);
    }

    QString Stored(const QString& Name)
    {
        TXMLIni Ini(Settings);
        EXPECT_TRUE(Ini.OpenKey("Options", false));
        // The fallback text tells a missing entry from one stored empty.
        return Ini.ReadString(Name, "absent");
    }

    QTemporaryDir Dir;
    QString Settings;
};

TEST_F(GlobalOptions, SettingsWithoutOptionsKeepTheDefaults)
{
    // The file exists but has no "Options" node, so the constructor's values have to outlast Load.
    SaveStringToFile("<Root><Desktop Width=\"5\"/></Root>", Settings, false);
    TConverterOptions Options;
    Load(Options);
    EXPECT_TRUE(Options.ShowLogDialog());
    EXPECT_EQ(Options.SortOrder(), TConverterOptions::sotFilesAfterFolders);
    EXPECT_TRUE(Options.LogPathCmd().isEmpty());
}

TEST_F(GlobalOptions, SavedOptionsReadBack)
{
    TConverterOptions Options;
    Options.SetLogPathCmd("/var/log/conv");
    Options.SetShowLogDialog(false);
    Options.SetSortOrder(TConverterOptions::sotFilesBeforeFolders);
    Save(Options);
    EXPECT_EQ(Stored("LogPathCmd"), "/var/log/conv");
    EXPECT_EQ(Stored("ShowLogDialog"), "False");
    EXPECT_EQ(Stored("SortOrder"), "sotFilesBeforeFolders");

    TConverterOptions Loaded;
    Load(Loaded);
    EXPECT_EQ(Loaded.LogPathCmd(), "/var/log/conv");
    EXPECT_FALSE(Loaded.ShowLogDialog());
    EXPECT_EQ(Loaded.SortOrder(), TConverterOptions::sotFilesBeforeFolders);
}

TEST_F(GlobalOptions, EmptyLogPathIsStoredAsEmptyMarker)
{
    TConverterOptions Options;
    Save(Options);
    EXPECT_EQ(Stored("LogPathCmd"), "<#0>");
    TConverterOptions Loaded;
    // Set beforehand so that a Load which skipped the marker would leave "/before" and fail.
    Loaded.SetLogPathCmd("/before");
    Load(Loaded);
    EXPECT_TRUE(Loaded.LogPathCmd().isEmpty());
}

TEST_F(GlobalOptions, ProductSubclassMadeFromItsClassKeepsItsOwnOption)
{
    const QMetaObject& Class = TProductOptions::staticMetaObject;
    std::unique_ptr<QObject> Made(Class.newInstance());
    auto* Options = qobject_cast<TConverterOptions*>(Made.get());
    ASSERT_NE(Options, nullptr);
    // Set by name through the meta-object, since the base class pointer has no SetExtra.
    Options->setProperty("Extra", 42);
    Options->SetShowLogDialog(false);
    Save(*Options);

    TProductOptions Loaded;
    Load(Loaded);
    EXPECT_EQ(Loaded.Extra(), 42);
    EXPECT_FALSE(Loaded.ShowLogDialog());
}

TEST_F(GlobalOptions, LogPathEndsWithSeparator)
{
    struct TCase
    {
        QString Cmd;
        QString Expected;
    };
    // An empty path falls back to the temporary folder; a missing slash is added, an existing one
    // is not doubled.
    const std::vector<TCase> Cases = {
        {"", GetTempFolder()},
        {"/var/log/conv", "/var/log/conv/"},
        {"/var/log/conv/", "/var/log/conv/"},
    };
    for (const TCase& C : Cases) {
        TConverterOptions Options;
        Options.SetLogPathCmd(C.Cmd);
        EXPECT_EQ(Options.LogPath(), C.Expected) << C.Cmd.toStdString();
        EXPECT_TRUE(Options.LogPath().endsWith('/'));
    }
}

}  // namespace

#include "converter_options_test.moc"
