// Font family resolution against an injected set of installed families,
// and once against fontconfig.
#include "common/source_folder.h"
#include "pressbench/canvas/ladder/family_resolution.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

// Replaces the two questions the resolver asks the system, whether a family is installed and which
// face a name lands on, with answers from the members below. The static helpers call one resolver
// function each and return its output.
class FamilyResolution : public ::testing::Test
{
protected:
    void SetUp() override { Install({}); }
    // The installed functions capture this fixture, so they must be replaced before it is
    // destroyed.
    void TearDown() override { SetFamilyResolutionSystem({}); }

    // Installed families (any case) and the faces the system maps localized
    // names to; any other name lands on "DejaVu Sans", as fontconfig's
    // default would.
    void Install(const QStringList& Families)
    {
        // Replaces the whole set, so a test that wants to add a family passes the old list again.
        // Mapped and FaceCalls are left as they are.
        Installed.clear();
        for (const QString& F : Families)
            Installed.insert(F.toLower());
        SetFamilyResolutionSystem({[this](const QString& Name) { return Installed.contains(Name.toLower()); },
                                   [this](const QString& Name) {
                                       ++FaceCalls;
                                       return Mapped.value(Name, QStringLiteral("DejaVu Sans"));
                                   }});
    }

    static QString Substitute(const QString& Name, qint32 Generic = 0, qint32 Pitch = 0, qint32 Charset = -1,
                              const quint8* Panose = nullptr)
    {
        // The three helpers start from "stale" so that a function that leaves its output untouched
        // is told apart from one that answers with an empty name.
        QString Result = QStringLiteral("stale");
        SubstituteFamily(Name, Generic, Pitch, Result, Charset, Panose);
        return Result;
    }
    static QString Generic(const QString& Name)
    {
        QString Result = QStringLiteral("stale");
        GenericFamilyFor(Name, Result);
        return Result;
    }
    static QString Resolve(const QStringList& Families, qint32 Mode)
    {
        QString Result = QStringLiteral("stale");
        ResolveFontFamily(Families, Mode, Result);
        return Result;
    }

    QSet<QString> Installed;
    // Keys are compared exactly here, unlike the installed families, which ignore letter case.
    QHash<QString, QString> Mapped;
    // Counts face lookups, which lets a test tell a cached answer from a repeated question.
    int FaceCalls = 0;
};

// Plain Bahnschrift and Arial Narrow are missing on purpose for the tests here: several expected
// results depend on their absence.
const QStringList WindowsFamilies{"Arial",        "Times New Roman", "Courier New",
                                  "Segoe Script", "Segoe UI",        "Comic Sans MS",
                                  "Gabriola",     "DejaVu Sans",     "Bahnschrift SemiCondensed"};

}  // namespace

TEST_F(FamilyResolution, SubstitutesFromTheNamesWords)
{
    Install(WindowsFamilies + QStringList{"Foo"});
    struct TCase
    {
        QString Name;
        QString Result;
    };
    // An empty result means no substitute: the family is installed already, as with Arial, or its
    // words say nothing useful. A subset prefix of six letters and a plus sign is ignored in
    // either case. "Foo Bold Italic MT" loses three endings before the installed "Foo" is reached.
    // "Monospaced" is not the word "mono", so it stays without an answer.
    const std::vector<TCase> Cases = {
        {"ABCDEF+Garamond", "Times New Roman"},
        {"Arial", ""},
        {"Helvetica Neue", "Arial"},
        {"Monotype Corsiva", "Segoe Script"},
        {"Wingdings", ""},
        {"Font Awesome 5 Free", ""},
        {"ABCDEF+Wingdings", ""},
        {"Times New Roman PSMT", "Times New Roman"},
        {"Foo Bold Italic MT", "Foo"},
        {"Consolas", "Courier New"},
        {"Some Mono", "Courier New"},
        {"Monospaced", ""},
        {QString::fromUtf16(u"Ar\u0250al"), ""},
        {"abcdef+Garamond", "Times New Roman"},
        {"Unknown Family", ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Substitute(C.Name), C.Result) << C.Name.toStdString();

    Install(WindowsFamilies + QStringList{"Garamond"});
    // Once the family is installed, the name without its prefix is the answer, ahead of any guess
    // by words.
    EXPECT_EQ(Substitute(QStringLiteral("ABCDEF+Garamond")), QStringLiteral("Garamond"));
    EXPECT_EQ(Substitute(QStringLiteral("Times New Roman"), 0, 0, 128), QString()) << "Shift-JIS charset";
    // Charset 238 counts as Latin, so the substitution works as it does with no charset.
    EXPECT_EQ(Substitute(QStringLiteral("Helvetica"), 0, 0, 238), QStringLiteral("Arial"));
    // A substitute is returned only if it is installed itself, and no second choice is tried here.
    Install({"Times New Roman"});
    EXPECT_EQ(Substitute(QStringLiteral("Helvetica")), QString()) << "Arial is not installed";
}

TEST_F(FamilyResolution, SubstitutesFromKindPitchAndPanose)
{
    Install(WindowsFamilies);
    // Fills the four digits these cases depend on, at indexes 0, 1, 3 and 6 of the ten, and leaves
    // the rest 0.
    const auto Panose = [](quint8 Kind, quint8 Serif, quint8 Proportion, quint8 Topology) {
        return std::array<quint8, 10>{Kind, Serif, 0, Proportion, 0, 0, Topology, 0, 0, 0};
    };
    struct TCase
    {
        const char* Name;
        qint32 Generic;
        qint32 Pitch;
        std::optional<std::array<quint8, 10>> Digits;
        QString Result;
    };
    // The order of the checks shows where the inputs disagree. Pitch 1 wins over the swiss kind 2,
    // and the pictorial digit 5 suppresses the Arial that kind 2 alone would give. Within the text
    // digits, proportion 9 wins over serif style 2. Among serif styles, 2 gives Times New Roman,
    // 11 gives Arial and 1 gives nothing. For hand-written faces the topology picks between Comic
    // Sans MS and Segoe Script.
    const std::vector<TCase> Cases = {
        {"cursive", 4, 2, std::nullopt, "Segoe Script"},
        {"fantasy", 5, 2, std::nullopt, "Gabriola"},
        {"roman", 1, 0, std::nullopt, "Times New Roman"},
        {"swiss", 2, 0, std::nullopt, "Arial"},
        {"modern", 3, 0, std::nullopt, "Courier New"},
        {"fixed pitch", 2, 1, std::nullopt, "Courier New"},
        {"hand-written, topology 3", 0, 0, Panose(3, 0, 0, 3), "Comic Sans MS"},
        {"hand-written, topology 6", 0, 0, Panose(3, 0, 0, 6), "Segoe Script"},
        {"decorative", 0, 0, Panose(4, 0, 0, 0), "Gabriola"},
        {"pictorial", 2, 0, Panose(5, 0, 0, 0), ""},
        {"monospaced text", 0, 0, Panose(2, 2, 9, 0), "Courier New"},
        {"sans serif text", 0, 0, Panose(2, 11, 0, 0), "Arial"},
        {"serif text", 0, 0, Panose(2, 2, 0, 0), "Times New Roman"},
        {"text without a serif style", 0, 0, Panose(2, 1, 0, 0), ""},
        {"nothing", 0, 0, std::nullopt, ""},
    };
    // The name is empty, so nothing but the kind, pitch and digits can decide.
    for (const TCase& C : Cases)
        EXPECT_EQ(Substitute(QString(), C.Generic, C.Pitch, -1, C.Digits ? C.Digits->data() : nullptr), C.Result)
            << C.Name;
    // Segoe Script is present, but a fantasy face does not fall back to the cursive one.
    Install({"Segoe Script"});
    EXPECT_EQ(Substitute(QString(), 5, 2), QString()) << "Gabriola is not installed";
}

TEST_F(FamilyResolution, WordsSuffixesAndCharsets)
{
    EXPECT_TRUE(MatchWord(QStringLiteral("monotype corsiva"), QStringLiteral("corsiva"), false));
    // With the last argument true the word must not touch other letters: "mono" fails in
    // "monotype" and "code" fails in "xcode". A hyphen ends a word, and a digit may follow it, as
    // in "code2".
    EXPECT_FALSE(MatchWord(QStringLiteral("monotype corsiva"), QStringLiteral("mono"), true));
    EXPECT_TRUE(MatchWord(QStringLiteral("some-mono"), QStringLiteral("mono"), true));
    EXPECT_FALSE(MatchWord(QStringLiteral("xcode"), QStringLiteral("code"), true));
    EXPECT_TRUE(MatchWord(QStringLiteral("xcode code2"), QStringLiteral("code"), true)) << "a later occurrence";
    EXPECT_EQ(StripStyleSuffix(QStringLiteral("Arial Bold")), QStringLiteral("Arial"));
    // One call takes off one suffix, so a caller that wants the bare family has to repeat it.
    EXPECT_EQ(StripStyleSuffix(QStringLiteral("Foo Bold Italic MT")), QStringLiteral("Foo Bold Italic"));
    EXPECT_EQ(StripStyleSuffix(QStringLiteral(" bold")), QString()) << "nothing before the suffix";
    EXPECT_EQ(StripStyleSuffix(QStringLiteral("Garamond")), QString());
    EXPECT_TRUE(IsLatinCharset(-1));
    EXPECT_TRUE(IsLatinCharset(238));
    EXPECT_FALSE(IsLatinCharset(128));
    EXPECT_TRUE(IsCondensedFamilyName(QStringLiteral("arial narrow")));
    // The word has to stand alone here too, so a longer word that begins with it does not count.
    EXPECT_FALSE(IsCondensedFamilyName(QStringLiteral("condensedish")));
}

TEST_F(FamilyResolution, GenericFamilyForCssNames)
{
    Install(WindowsFamilies);
    struct TCase
    {
        QString Name;
        QString Result;
    };
    // "Noto Serif" gets a serif face, but "sans-serif" must not be taken for one because of its
    // second half. Surrounding spaces are ignored, as " -apple-system " shows. A name that is
    // installed gets no answer, and neither does "DIN Alternate" while Bahnschrift is missing.
    const std::vector<TCase> Cases = {
        {"ui-sans-serif", "Segoe UI"},
        {"Noto Serif", "Times New Roman"},
        {"Noto Sans", ""},
        {"sans-serif", ""},
        {"Roboto Condensed", "Bahnschrift SemiCondensed"},
        {" -apple-system ", "Segoe UI"},
        {"Menlo", "Courier New"},
        {"Source Code Pro", "Courier New"},
        {"DIN Alternate", ""},
        {"Segoe UI", ""},
        {QString::fromUtf16(u"\u5B8B\u4F53"), ""},
        {"", ""},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Generic(C.Name), C.Result) << C.Name.toStdString();
    Install(WindowsFamilies + QStringList{"Bahnschrift"});
    EXPECT_EQ(Generic(QStringLiteral("DIN Alternate")), QStringLiteral("Bahnschrift"));
    // A condensed name is not given the normal-width Arial when its condensed substitute is
    // missing.
    Install({"Arial"});
    EXPECT_EQ(Generic(QStringLiteral("Roboto Condensed")), QString());
}

TEST_F(FamilyResolution, LocalizedNames)
{
    Install(WindowsFamilies + QStringList{"SimSun"});
    const QString SongTi = QString::fromUtf16(u"\u5B8B\u4F53");
    // Stands in for a system that knows the Chinese name of an installed font.
    Mapped.insert(SongTi, QStringLiteral("SimSun"));
    QString Result = QStringLiteral("stale");
    ResolveLocalizedFamily(QStringLiteral("Arial"), Result);
    EXPECT_EQ(Result, QString());
    EXPECT_EQ(FaceCalls, 0) << "pure ASCII names never reach the system";
    ResolveLocalizedFamily(SongTi, Result);
    EXPECT_EQ(Result, QStringLiteral("SimSun"));
    // Taking the count here keeps the test independent of how many lookups the first answer
    // needed.
    const int Calls = FaceCalls;
    ResolveLocalizedFamily(SongTi, Result);
    EXPECT_EQ(Result, QStringLiteral("SimSun"));
    EXPECT_EQ(FaceCalls, Calls) << "cached";
    // Mapped to the face every unknown name gets: no answer.
    ResolveLocalizedFamily(QString::fromUtf16(u"\u5FAE\u8F6F\u96C5\u9ED1"), Result);
    // This name is not in Mapped and so gets DejaVu Sans, the same as any unknown name, which
    // proves nothing about the font.
    EXPECT_EQ(Result, QString());
}

TEST_F(FamilyResolution, CachedEntryPointModes)
{
    Install(WindowsFamilies);
    EXPECT_EQ(Resolve({}, 0), QString());
    // Mode 0 goes through the list in order: "Noto Sans" has no answer, so "Helvetica Neue"
    // supplies it.
    EXPECT_EQ(Resolve({"Noto Sans", "Helvetica Neue"}, 0), QStringLiteral("Arial"));
    // Mode 1 swaps the family and puts the style word back: "Arial Narrow" becomes the condensed
    // face and "Bold" is appended.
    EXPECT_EQ(Resolve({"Arial Narrow Bold"}, 1), QStringLiteral("Bahnschrift SemiCondensed Bold"));
    EXPECT_EQ(Resolve({"Arial Narrow"}, 1), QStringLiteral("Bahnschrift SemiCondensed"));
    EXPECT_EQ(Resolve({"Arial Bold"}, 1), QString()) << "Arial is installed";
    EXPECT_EQ(Resolve({"Foo", "Segoe UI"}, 2), QString()) << "the last family is installed";
    // Mode 2 looks at the last family. It is not installed, so Arial is the answer even though the
    // first one is available.
    EXPECT_EQ(Resolve({"Segoe UI", "No Such Family"}, 2), QStringLiteral("Arial"));
    // The same name gives Arial in mode 0, so mode 3 has no answer of its own.
    EXPECT_EQ(Resolve({"Helvetica"}, 3), QString());

    Install({"Times New Roman", "Arial"});
    EXPECT_EQ(Resolve({"Foo Serif"}, 0), QStringLiteral("Times New Roman"));
    // Removes the entry from the set directly and does not go through Install, so the resolver is
    // not told. An answer that still names the family must come from the cache.
    Installed.remove(QStringLiteral("times new roman"));
    EXPECT_EQ(Resolve({"FOO SERIF"}, 0), QStringLiteral("Times New Roman")) << "same key in other letter case";
    EXPECT_EQ(Resolve({"Foo Serif"}, 2), QStringLiteral("Arial")) << "another mode";
    EXPECT_EQ(Resolve({"Helvetica", "Foo Serif"}, 0), QStringLiteral("Arial"));
    Installed.remove(QStringLiteral("arial"));
    // Both substitutes are gone by now, so a fresh search finds nothing. The empty result shows
    // that the reversed list is a different key, while the original order below still gets its
    // stored answer.
    EXPECT_EQ(Resolve({"Foo Serif", "Helvetica"}, 0), QString()) << "another order";
    EXPECT_EQ(Resolve({"Helvetica", "Foo Serif"}, 0), QStringLiteral("Arial")) << "cached";
}

TEST_F(FamilyResolution, AgainstFontconfig)
{
    // An empty system selects fontconfig, so the checks from here on depend on the fonts and
    // aliases of the machine.
    SetFamilyResolutionSystem({});
    EXPECT_TRUE(IsFamilyInstalled(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(IsFamilyInstalled(QStringLiteral("Arial"))) << "a metric alias is installed";
    EXPECT_FALSE(IsFamilyInstalled(QStringLiteral("No Such Family Qm")));
    EXPECT_FALSE(IsFamilyInstalled(QString()));
    EXPECT_EQ(Substitute(QStringLiteral("Helvetica Neue")), QStringLiteral("Arial"));
    EXPECT_EQ(Resolve({"No Such Family Qm"}, 2), QStringLiteral("Arial"));
    EXPECT_EQ(Resolve({"DejaVu Sans"}, 2), QString());
    EXPECT_FALSE(SystemFaceFor(QStringLiteral("__qm_no_such_family__")).isEmpty()) << "fontconfig always has a face";
    QString Result = QStringLiteral("stale");
    ResolveLocalizedFamily(QString::fromUtf16(u"\u4E0D\u5B58\u5728"), Result);
    EXPECT_EQ(Result, QString()) << "an unknown localized name lands on the default face";
}

// The family index of the text stack is built once per process: a font
// made by the test is seen by a second run of this test in a process whose
// fontconfig configuration adds the font's folder.
TEST_F(FamilyResolution, LocalizedNameOfAFontMadeByTheTest)
{
    SetFamilyResolutionSystem({});
    const QString Localized = QString::fromUtf16(u"\u6D4B\u8BD5\u5B57\u4F53\u7532");
    const QByteArray Child = qgetenv("PRESSBENCH_TEST_LOCALIZED_FAMILY");
    // The test runs in two roles, told apart by this variable. The child only checks the name and
    // returns, so it does not start a further process.
    if (!Child.isEmpty()) {
        QString Result;
        ResolveLocalizedFamily(QString::fromUtf8(Child), Result);
        EXPECT_EQ(Result, QStringLiteral("Qm Localized Fixture"));
        return;
    }
    QTemporaryDir Dir;
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/gdi_font_fixtures.py");
    QProcess Python;
    Python.start(QStringLiteral("/usr/bin/python3"),
                 {Script, Dir.filePath(QStringLiteral("localized.ttf")), QStringLiteral("Qm Localized Fixture"),
                  QStringLiteral("800"), QStringLiteral("200"), QStringLiteral("4"), QStringLiteral("0"),
                  QStringLiteral("0"), QStringLiteral("-"), Localized});
    // Later steps need the font file, so a script that hangs for 60 seconds or fails ends the test
    // here.
    ASSERT_TRUE(Python.waitForFinished(60000));
    ASSERT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
    QFile Conf(Dir.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(Conf.open(QIODevice::WriteOnly));
    // The system configuration is included so that the child keeps the usual fonts besides the new
    // one. The cache goes into the temporary folder and disappears with it.
    Conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                              "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                              "<dir>%1</dir>\n<cachedir>%1/cache</cachedir>\n</fontconfig>\n")
                   .arg(Dir.path())
                   .toUtf8());
    // Closing writes out buffered data, which must be on disk before the child reads the file.
    Conf.close();

    QProcess Run;
    // The child gets a copy of this environment with two additions, so the variables of this
    // process stay unchanged.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("FONTCONFIG_FILE"), Conf.fileName());
    Env.insert(QStringLiteral("PRESSBENCH_TEST_LOCALIZED_FAMILY"), Localized);
    Run.setProcessEnvironment(Env);
    // Starts the same test binary by its real path, and the filter limits it to this one test.
    Run.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
              {QStringLiteral("--gtest_filter=FamilyResolution.LocalizedNameOfAFontMadeByTheTest")});
    ASSERT_TRUE(Run.waitForFinished(120000));
    // The exit code is 0 only if the child's own expectation held, and its output is shown
    // otherwise.
    EXPECT_EQ(Run.exitCode(), 0) << Run.readAllStandardOutput().toStdString();

    QString Result = QStringLiteral("stale");
    ResolveLocalizedFamily(Localized, Result);
    EXPECT_EQ(Result, QString()) << "this process never saw the font";
}
