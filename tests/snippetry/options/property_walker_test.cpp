/*
 * Checks how an option set is turned into text under an XML key and back. Tests fill a
 * TTestProperties, save it into an in-memory tree or a file, then look at the stored text or load
 * it into a second instance. Looking at the text matters as much as the round trip, since a
 * mistake made alike by writing and reading would cancel out. The property list is shared per
 * class and the format settings are shared by all code, so what one test does to them can reach
 * the next.
 */
#include "snippetry/options/property_walker.h"

#include "common/scoped_env.h"
#include "platform/core/date_time.h"
#include "platform/crypto/data_protection.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "test_options.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A store on an in-memory tree with the key "Properties" open.
struct TMemoryStore
{
    // Must stay above Ini, which is constructed from the address of Root; members are built in
    // declaration order and destroyed in reverse.
    TxmlNode Root;
    TXMLIni Ini{&Root};

    // The tree starts empty, so the key has to be created here; the tests that read a file pass
    // false instead.
    TMemoryStore() { Ini.OpenKey(QStringLiteral("Properties"), true); }

    // Searches from Root and so does not depend on which key Ini has open.
    TxmlNode* Key() { return Root.FindNode("Properties"); }
    // The default text makes an option that was never written show up in a failed comparison,
    // instead of passing for an empty string.
    QString Value(const char* Name) { return Ini.ReadString(QString::fromLatin1(Name), QStringLiteral("<absent>")); }
    // Asks the key that is open now, so the answer is about "Properties" only while saving and
    // loading leave that key open.
    bool Has(const char* Name) { return Ini.GetCurrent()->ValueExists(QString::fromLatin1(Name)); }
};

class OptionPersistence : public ::testing::Test
{
protected:
    // Must be declared before Config, whose initialiser reads Dir.path().
    QTemporaryDir Dir;
    // Keeps the key file of password protection inside the test folder.
    TScopedEnv Config{"XDG_CONFIG_HOME", QFile::encodeName(Dir.path())};
};

TEST_F(OptionPersistence, WritesEveryKindInItsTextForm)
{
    // The first seven values all differ from the defaults (True, header and footer, "Untitled",
    // tqNormal, 3, 0 and 1.0), so the stored texts must come from these assignments.
    TTestProperties Props;
    Props.Recursive = false;
    Props.Elements = {};
    Props.Title.clear();
    Props.Quality = TTestProperties::tqHigh;
    Props.Count = -42;
    // Too large for 32 bits, so a detour through int would change the stored digits.
    Props.BigNumber = 9000000000LL;
    Props.Scale = 2.5;
    // Characters are stored as their decimal code: 'A' becomes "65", not "A".
    Props.Delimiter = u'A';
    Props.Charset = "koi8-r";
    Props.Extra = QStringLiteral("free text");
    TMemoryStore Store;
    Props.SaveToIni(Store.Ini);

    // An empty set and an empty string get the markers "<empty>" and "<#0>", because an empty
    // stored text means "keep the default" on loading. The last three options are not set above;
    // they show that untouched options are written too.
    const std::vector<std::pair<const char*, QString>> Expected = {
        {"Recursive", "False"},
        {"Elements", "<empty>"},
        {"Title", "<#0>"},
        {"Quality", "tqHigh"},
        {"Count", "-42"},
        {"BigNumber", "9000000000"},
        {"Scale", "2.5"},
        {"Delimiter", "65"},
        {"Charset", "koi8-r"},
        {"Extra", "free text"},
        {"Silent", "False"},
        {"CheckFileMode", "cfmAsk"},
        {"KeepFolderStructure", "True"},
    };
    for (const auto& [Name, Text] : Expected)
        EXPECT_EQ(Store.Value(Name), Text) << Name;

    // The set is built with the watermark first but stored with the header first, so the text does
    // not depend on the order of the initialiser. Saving into the same store also has to replace
    // the earlier "<empty>".
    Props.Elements = {TTestProperties::peWatermark, TTestProperties::peHeader};
    Props.SaveToIni(Store.Ini);
    EXPECT_EQ(Store.Value("Elements"), "peHeader,peWatermark");
}

TEST_F(OptionPersistence, ReadsBackWhatItWrote)
{
    TTestProperties Source;
    Source.Recursive = false;
    Source.Elements = {};
    Source.Title.clear();
    Source.Quality = TTestProperties::tqLow;
    Source.Count = 17;
    Source.BigNumber = -5;
    // A power of two, which binary floating point holds exactly, so the decimal text loses
    // nothing.
    Source.Scale = 0.125;
    // A code above 255, which would be cut short if the character passed through 8 bits.
    Source.Delimiter = QChar(0x263A);
    Source.Charset = "cp1251";
    Source.SetCheckFileMode(cfmRename);
    TMemoryStore Store;
    Source.SaveToIni(Store.Ini);

    // A new instance starts with the defaults, so the values checked below can only have come from
    // the store.
    TTestProperties Target;
    Target.LoadFromIni(Store.Ini);
    EXPECT_FALSE(Target.Recursive);
    EXPECT_EQ(Target.Elements, TTestProperties::TPageElements{});
    // Without the "<#0>" marker the title would come back as "Untitled".
    EXPECT_EQ(Target.Title, QString());
    EXPECT_EQ(Target.Quality, TTestProperties::tqLow);
    EXPECT_EQ(Target.Count, 17);
    EXPECT_EQ(Target.BigNumber, -5);
    EXPECT_DOUBLE_EQ(Target.Scale, 0.125);
    EXPECT_EQ(Target.Delimiter, QChar(0x263A));
    EXPECT_EQ(Target.Charset, "cp1251");
    EXPECT_EQ(Target.CheckFileMode(), cfmRename);
}

TEST_F(OptionPersistence, TranslatesStoredTexts)
{
    struct TCase
    {
        const char* Name;
        QString Stored;
        // QVariant lets one table hold sets, strings, booleans, enumeration values and characters,
        // and matches what property() returns.
        QVariant Expected;
    };
    // Markers, set members and enumeration names are matched without regard to case, and a set may
    // have brackets and blanks. "<#0>" counts only as the whole text: "<#0> text" is an ordinary
    // string. For a character, "59" is a code and gives ';', while "x" is no number and gives code
    // 0.
    const std::vector<TCase> Cases = {
        {"Elements", "<EMPTY>", QVariant::fromValue(TTestProperties::TPageElements{})},
        {"Elements", "[peFooter, peWatermark]",
         QVariant::fromValue(TTestProperties::TPageElements{TTestProperties::peFooter, TTestProperties::peWatermark})},
        {"Elements", "pewatermark", QVariant::fromValue(TTestProperties::TPageElements{TTestProperties::peWatermark})},
        {"Title", "<#0>", QString()},
        {"Title", "<#0> text", QStringLiteral("<#0> text")},
        {"Recursive", "false", false},
        {"Quality", "TQHIGH", QVariant::fromValue(TTestProperties::tqHigh)},
        {"Delimiter", "x", QChar(0)},
        {"Delimiter", "59", QChar(u';')},
        // A value that is absent or empty leaves the default.
        {"Title", "", QStringLiteral("Untitled")},
    };
    for (const TCase& Case : Cases) {
        // A new store and option set for each row keep an earlier row from supplying the expected
        // value.
        TMemoryStore Store;
        Store.Ini.WriteString(QString::fromLatin1(Case.Name), Case.Stored);
        TTestProperties Props;
        Props.LoadFromIni(Store.Ini);
        EXPECT_EQ(Props.property(Case.Name), Case.Expected) << Case.Name << " " << Case.Stored.toStdString();
    }
}

TEST_F(OptionPersistence, BadStoredTextLeavesTheOptionAlone)
{
    // Six texts that cannot be converted stand beside one good one. The load must not throw, and
    // Title must still arrive.
    TMemoryStore Store;
    Store.Ini.WriteString("Count", "abc");
    Store.Ini.WriteString("Quality", "tqUnknown");
    // One unknown member spoils the whole set: peHeader is valid, yet the result is the default
    // header and footer, not the header alone.
    Store.Ini.WriteString("Elements", "peHeader,peNone");
    Store.Ini.WriteString("Recursive", "maybe");
    Store.Ini.WriteString("Scale", "1.5.5");
    // Twenty digits, beyond the 64-bit maximum of 9223372036854775807. The value is rejected, not
    // clamped, so the default 0 stays.
    Store.Ini.WriteString("BigNumber", "99999999999999999999");
    Store.Ini.WriteString("Title", "Read anyway");
    TTestProperties Props;
    Props.LoadFromIni(Store.Ini);
    EXPECT_EQ(Props.Count, 3);
    EXPECT_EQ(Props.Quality, TTestProperties::tqNormal);
    EXPECT_EQ(Props.Elements, (TTestProperties::TPageElements{TTestProperties::peHeader, TTestProperties::peFooter}));
    EXPECT_TRUE(Props.Recursive);
    EXPECT_DOUBLE_EQ(Props.Scale, 1.0);
    EXPECT_EQ(Props.BigNumber, 0);
    EXPECT_EQ(Props.Title, "Read anyway");
}

TEST_F(OptionPersistence, OnlyStoredWritableOptionsAreWritten)
{
    // The options get real values first, so that their absence from the store cannot be put down
    // to their being empty.
    TTestProperties Props;
    Props.List().Add(QStringLiteral("/src/a.doc"));
    Props.SetDestination(QStringLiteral("/out/a.pdf"));
    Props.SetLogTemplate(QStringLiteral("[destination]"));
    TMemoryStore Store;
    Props.SaveToIni(Store.Ini);

    // Read-only, not stored, wizard and cmd options, the ignored ConvertType,
    // QObject's own name and types the walker does not know.
    for (const char* Name : {"FileCount", "PageCount", "CurrentExt", "Destination", "FontCmd", "LogTemplate",
                             "LogFileName", "ConvertTypeCmd", "wizardShowThreads", "wizardPageIndex", "cmdLastCounter",
                             "ConvertType", "objectName", "Recent", "NoGUI"})
        EXPECT_FALSE(Store.Has(Name)) << Name;
    // These are searched for as child nodes, because an object property would be stored as a key
    // of its own and not as a value.
    for (const char* Name : {"Format", "Missing"})
        EXPECT_EQ(Store.Key()->FindNode(Name), nullptr) << Name;
    // The counterpart to the checks above: it proves that the save did write something.
    for (const char* Name : {"Count", "Title", "InternalDLL", "MaxPages"})
        EXPECT_TRUE(Store.Has(Name)) << Name;
}

TEST_F(OptionPersistence, PropertyListIsBuiltOncePerClass)
{
    TTestProperties First;
    First.BuildPropertyList();
    const TPropertyList* List = First.PropList();
    ASSERT_NE(List, nullptr);
    // The class name is looked up in lower case, and the same pointer must come back, not an equal
    // copy.
    EXPECT_EQ(TPropertyHash::Instance().Get("ttestproperties"), List);
    EXPECT_TRUE(List->Names().contains("Title"));

    TTestProperties Second;
    // This comes too late to matter: the list for the class already exists, so "title" stays in it
    // and is still saved below.
    Second.SetIgnoreProps(QStringLiteral("converttype;title;"));
    Second.BuildPropertyList();
    EXPECT_EQ(Second.PropList(), List);
    Second.Title = QStringLiteral("Still stored");
    TMemoryStore Store;
    Second.SaveToIni(Store.Ini);
    EXPECT_EQ(Store.Value("Title"), "Still stored");

    // An unknown class gives null; asking does not create a list.
    EXPECT_EQ(TPropertyHash::Instance().Get("NoSuchClass"), nullptr);
}

TEST_F(OptionPersistence, IgnoreListOfTheFirstInstanceShapesTheList)
{
    // Uses another class than the rest of these tests, because a list built earlier for
    // TTestProperties would already be fixed.
    TPlainProperties Props;
    Props.BuildPropertyList();
    const QStringList Names = Props.PropList()->Names();
    EXPECT_TRUE(Names.contains("Level"));
    EXPECT_TRUE(Names.contains("KeepFolderStructure"));
    EXPECT_FALSE(Names.contains("Destination"));
}

TEST_F(OptionPersistence, NestedObjectsAreChildKeys)
{
    TTestProperties Props;
    Props.PDF()->Compression = 9;
    Props.PDF()->cmdAutoRotate = true;
    Props.Doc()->Author = QStringLiteral("Ann");
    Props.Mail()->Server = QStringLiteral("mail.example");
    Props.Mail()->SetKeepFolderLevel(4);
    TMemoryStore Store;
    Props.SaveToIni(Store.Ini);
    // The second save has to find the existing PDF key and overwrite 9 with 1. Adding a second PDF
    // key would leave two candidates for loading.
    Props.PDF()->Compression = 1;
    Props.SaveToIni(Store.Ini);

    TxmlNode* const Key = Store.Key();
    ASSERT_NE(Key->FindNode("PDF"), nullptr);
    int PdfChildren = 0;
    // Adds 1 for each child named "PDF"; FindNode alone could not reveal a duplicate.
    for (int I = 0; I < Key->Count(); ++I)
        PdfChildren += Key->GetNodes(I)->Name() == "PDF";
    EXPECT_EQ(PdfChildren, 1);
    EXPECT_EQ(Key->FindNode("PDF")->GetValues("Compression"), "1");
    // "cmd" names are left out only at the top level of an option set.
    EXPECT_EQ(Key->FindNode("PDF")->GetValues("cmdAutoRotate"), "True");
    EXPECT_FALSE(Key->FindNode("PDF")->ValueExists("SizeCmd"));
    // A read-only object property is still stored through its object.
    EXPECT_EQ(Key->FindNode("Doc")->GetValues("Author"), "Ann");
    // A nested option set writes itself, filter group included.
    EXPECT_EQ(Key->FindNode("Mail")->GetValues("Server"), "mail.example");
    EXPECT_EQ(Key->FindNode("Mail")->GetValues("KeepFolderLevel"), "4");
    EXPECT_NE(Key->FindNode("Mail")->FindNode("Filter"), nullptr);

    TTestProperties Target;
    Target.LoadFromIni(Store.Ini);
    EXPECT_EQ(Target.PDF()->Compression, 1);
    EXPECT_TRUE(Target.PDF()->cmdAutoRotate);
    EXPECT_EQ(Target.Doc()->Author, "Ann");
    EXPECT_EQ(Target.Mail()->Server, "mail.example");
    EXPECT_EQ(Target.Mail()->KeepFolderLevel(), 4);
}

TEST_F(OptionPersistence, WalkerKeepsTheOpenKey)
{
    TTestProperties Props;
    TMemoryStore Store;
    // Saving and loading step into child keys such as PDF and Mail and must step back out.
    // Otherwise the caller's next read or write would land in the wrong key.
    const IXMLNodePtr Before = Store.Ini.GetCurrent();
    Props.SaveToIni(Store.Ini);
    EXPECT_EQ(Store.Ini.GetCurrent()->GetPath(), Before->GetPath());
    Props.LoadFromIni(Store.Ini);
    EXPECT_EQ(Store.Ini.GetCurrent()->GetPath(), Before->GetPath());
}

TEST_F(OptionPersistence, MissingChildKeyLeavesTheGroupAlone)
{
    TMemoryStore Store;
    Store.Ini.WriteString("Count", "8");
    TTestProperties Props;
    // A value set before loading, so the check below tells "left alone" from "reset to the
    // default".
    Props.PDF()->Compression = 7;
    Props.LoadFromIni(Store.Ini);
    EXPECT_EQ(Props.Count, 8);
    EXPECT_EQ(Props.PDF()->Compression, 7);
    // Loading must not create the key it failed to find.
    EXPECT_EQ(Store.Key()->FindNode("PDF"), nullptr);
}

TEST_F(OptionPersistence, PasswordsAreStoredProtected)
{
    TTestProperties Props;
    Props.Pass = QStringLiteral("s3cret!");
    Props.PDF()->UserPassword = QStringLiteral("open sesame");
    TMemoryStore Store;
    Props.SaveToIni(Store.Ini);
    const QString Stored = Store.Value("Pass");
    EXPECT_TRUE(IsProtectedData(Stored));
    // The mark of protected data is not enough by itself; the plain text must not appear inside
    // the stored value either.
    EXPECT_FALSE(Stored.contains("s3cret"));
    // Protection must also reach a password inside a nested object.
    EXPECT_TRUE(IsProtectedData(Store.Key()->FindNode("PDF")->GetValues("UserPassword")));

    TTestProperties Target;
    Target.LoadFromIni(Store.Ini);
    EXPECT_EQ(Target.Pass, "s3cret!");
    EXPECT_EQ(Target.PDF()->UserPassword, "open sesame");

    // A value written in plain before is still read.
    Store.Ini.WriteString("Pass", "plain old");
    // Target still holds "s3cret!" from the first load, so "plain old" can only come from this
    // one.
    Target.LoadFromIni(Store.Ini);
    EXPECT_EQ(Target.Pass, "plain old");
}

TEST_F(OptionPersistence, RoundTripThroughDesktopFile)
{
    const QString FileName = Dir.filePath(QStringLiteral("desktop.xml"));
    {
        // The inner block ends the life of the writing TXMLIni before the file is read, so
        // everything checked later comes from disk.
        TTestProperties Props;
        // Holds the characters that XML has to escape.
        Props.Title = QStringLiteral("Report <1> & \"2\"");
        Props.Quality = TTestProperties::tqHigh;
        Props.Elements = TTestProperties::peWatermark;
        Props.Pass = QStringLiteral("pw");
        Props.TIFF()->Compression = 4;
        Props.SetOpenDestination(false);
        TXMLIni Ini(FileName);
        // The backslash separates levels: "Properties" is opened as a child of "Desktop".
        ASSERT_TRUE(Ini.OpenKey(QStringLiteral("Desktop\\Properties"), true));
        Props.SaveToIni(Ini);
        ASSERT_TRUE(Ini.Flush());
    }
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // Searched for with its quotes, since the two letters alone could turn up by chance in the
    // protected text.
    EXPECT_FALSE(File.readAll().contains("\"pw\""));

    TXMLIni Ini(FileName);
    // Opened without creating, so success proves that the key was in the file.
    ASSERT_TRUE(Ini.OpenKey(QStringLiteral("Desktop\\Properties"), false));
    TTestProperties Props;
    Props.LoadFromIni(Ini);
    EXPECT_EQ(Props.Title, "Report <1> & \"2\"");
    EXPECT_EQ(Props.Quality, TTestProperties::tqHigh);
    EXPECT_EQ(Props.Elements, TTestProperties::peWatermark);
    EXPECT_EQ(Props.Pass, "pw");
    EXPECT_EQ(Props.TIFF()->Compression, 4);
    EXPECT_FALSE(Props.OpenDestination());
}

TEST_F(OptionPersistence, FloatsFollowTheLocale)
{
    // A reference to the shared settings: the change below affects all number formatting until the
    // saved copy is put back.
    TFormatSettings& Settings = FormatSettings();
    const TFormatSettings Saved = Settings;
    Settings.DecimalSeparator = u',';
    TTestProperties Props;
    Props.Scale = 0.75;
    TMemoryStore Store;
    Props.SaveToIni(Store.Ini);
    EXPECT_EQ(Store.Value("Scale"), "0,75");
    TTestProperties Target;
    Target.LoadFromIni(Store.Ini);
    // Put back only after loading, because "0,75" has to be read under the same separator it was
    // written with. A failed EXPECT does not leave the function, so this line is still reached.
    Settings = Saved;
    EXPECT_DOUBLE_EQ(Target.Scale, 0.75);
}

TEST_F(OptionPersistence, FormatGroupAssignCopiesPersistedOptions)
{
    TTestFormatProperties Source;
    Source.Compression = 2;
    Source.Author = QStringLiteral("Bob");
    Source.UserPassword = QStringLiteral("pw2");
    TTestFormatProperties Target;
    Target.Assign(&Source);
    EXPECT_EQ(Target.Compression, 2);
    EXPECT_EQ(Target.Author, "Bob");
    EXPECT_EQ(Target.UserPassword, "pw2");
}

TEST_F(OptionPersistence, OptionSetAssignCopiesThroughTheStore)
{
    TTestProperties Source;
    Source.Count = 12;
    Source.PDF()->Author = QStringLiteral("Cy");
    // Set so that the empty destination checked below really shows an option that was not copied.
    Source.SetDestination(QStringLiteral("/out/x.tiff"));
    Source.SetConvertType(TTestProperties::ctTIFF);
    Source.List().Add(QStringLiteral("/src/a.doc"));
    Source.List().Add(QStringLiteral("/src/b.doc"));

    TTestProperties Target;
    Target.Assign(&Source);
    EXPECT_EQ(Target.Count, 12);
    EXPECT_EQ(Target.PDF()->Author, "Cy");
    // SaveToIni leaves out ConvertType and does not store the file list, so Assign has to carry
    // both over besides the persisted options.
    EXPECT_EQ(Target.ConvertType(), TTestProperties::ctTIFF);
    EXPECT_EQ(Target.List().Count(), 2);
    EXPECT_EQ(Target.List().Paths(1), "/src/b.doc");
    // Options that are not persisted are not copied.
    EXPECT_EQ(Target.Destination(), QString());

    TTestFormatProperties Unrelated;
    try {
        Target.Assign(&Unrelated);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no exception";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Cannot assign a TTestFormatProperties to a TTestProperties");
    }
}

TEST_F(OptionPersistence, SavePropertiesXmlWritesToTheTempFolder)
{
    // Directs the temporary folder to Dir, where Properties.xml is looked for below.
    TScopedEnv Temp("TMPDIR", QFile::encodeName(Dir.path()));
    TTestProperties Props;
    Props.SetConvertType(TTestProperties::ctJPEG);
    Props.Count = 21;
    SavePropertiesXml(&Props);
    TTestFormatProperties NotASet;
    // A format group is not an option set. This call must leave the file of the first call as it
    // is, which the value 21 below confirms.
    SavePropertiesXml(&NotASet);

    TXMLIni Ini(Dir.filePath(QStringLiteral("Properties.xml")));
    ASSERT_TRUE(Ini.OpenKey(QStringLiteral("properties"), false));
    // Stored here although SaveToIni omits it, and without the "ct" prefix of the enumeration
    // name.
    EXPECT_EQ(Ini.ReadString("ConvertType", ""), "JPEG");
    EXPECT_EQ(Ini.ReadString("Count", ""), "21");
}

TEST_F(OptionPersistence, ReflectionHelpers)
{
    const QMetaObject* const Meta = &TTestProperties::staticMetaObject;
    QString Value;
    // Property names are matched without regard to case.
    EXPECT_TRUE(GetDeclaredDefault(Meta, QStringLiteral("recursive"), Value));
    EXPECT_EQ(Value, "True");
    EXPECT_TRUE(GetDeclaredDefault(Meta, QStringLiteral("KeepFolderStructure"), Value));
    EXPECT_EQ(Value, "True");
    // Count starts at 3, but an initial value is not a declared default, so the lookup reports
    // false.
    EXPECT_FALSE(GetDeclaredDefault(Meta, QStringLiteral("Count"), Value));
    EXPECT_TRUE(IsPasswordProperty(Meta, QStringLiteral("pass")));
    EXPECT_FALSE(IsPasswordProperty(Meta, QStringLiteral("Title")));

    const std::vector<std::pair<const char*, TPropertyKind>> Kinds = {
        {"Elements", pkSet},        {"Quality", pkEnumeration},
        {"Recursive", pkBoolean},   {"Count", pkInteger},
        {"BigNumber", pkInt64},     {"Scale", pkFloat},
        {"Delimiter", pkChar},      {"Title", pkString},
        {"Charset", pkAnsiString},  {"Extra", pkVariant},
        {"PDF", pkObject},          {"Recent", pkUnsupported},
        {"LogMode", pkEnumeration}, {"CheckFileMode", pkEnumeration},
    };
    for (const auto& [Name, Kind] : Kinds) {
        QMetaProperty Prop;
        // Found by its lower-case name. "Recent" must be found as well: an unsupported type is
        // told by its kind, not by a failed search.
        ASSERT_TRUE(FindPublishedProperty(Meta, QString::fromLatin1(Name).toLower(), Prop)) << Name;
        EXPECT_EQ(PropertyKind(Prop), Kind) << Name;
    }
    EXPECT_EQ(RectToStr(TRect{-1, 2, 30, 40}), "(-1,2,30,40)");
}

}  // namespace
