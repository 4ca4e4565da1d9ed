#include "snippetry/foundation/language_lists.h"

#include "common/scoped_app_path.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of the test's own, with catalogues made by msgfmt.
class LanguageLists : public ::testing::Test
{
protected:
    QTemporaryDir Program;
    TScopedAppPath AppPath{Program.path()};

    void SetUp() override { ASSERT_TRUE(Program.isValid()); }

    void InstallCatalogue(const QString& Code, const QString& Domain = "default")
    {
        const QString Folder = Program.filePath("locale/" + Code + "/LC_MESSAGES");
        ASSERT_TRUE(QDir().mkpath(Folder));
        const QString Source = Program.filePath(Code + "-" + Domain + ".po");
        QFile Po(Source);
        ASSERT_TRUE(Po.open(QIODevice::WriteOnly));
        Po.write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "msgid \"Convert\"\nmsgstr \"Convert ("
                 + Code.toUtf8() + ")\"\n");
        Po.close();
        QProcess Msgfmt;
        Msgfmt.start("msgfmt", {"-o", Folder + "/" + Domain + ".mo", Source});
        ASSERT_TRUE(Msgfmt.waitForFinished()) << "msgfmt (package gettext) is needed";
        ASSERT_EQ(Msgfmt.exitCode(), 0) << Msgfmt.readAllStandardError().toStdString();
    }
};

TEST_F(LanguageLists, LooksUpLocalesByCodeInAnyCase)
{
    const TLanguagesEx& Languages = LanguagesEx();
    struct Case
    {
        const char* Name;
        TLocaleID GetText;
        TLocaleID ISO639;
        TLocaleID ISO3166;
    };
    const std::vector<Case> Cases = {
        {"de", 0x0407, 0x0407, 0x0407},
        {"DE", 0x0407, 0x0407, 0x0407},
        {"De_dE", 0x0407, 0, 0},
        {"de_AT", 0x0C07, 0, 0},
        {"pt", 0x0416, 0x0416, 0x0816},
        {"pt_PT", 0x0816, 0, 0},
        {"ch", 0, 0, 0x0807},
        {"ru", 0x0419, 0x0419, 0x0419},
        {"xx", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Languages.GetGNUGetTextID(C.Name), C.GetText) << C.Name;
        EXPECT_EQ(Languages.GetIDFromFromISO639Name(C.Name), C.ISO639) << C.Name;
        EXPECT_EQ(Languages.GetIDFromISO3166Name(C.Name), C.ISO3166) << C.Name;
    }
}

TEST_F(LanguageLists, NamesLocalesByTheirCodes)
{
    const TLanguagesEx& Languages = LanguagesEx();
    struct Case
    {
        TLocaleID ID;
        const char* ISO639;
        const char* ISO3166;
        const char* GetText;
    };
    const std::vector<Case> Cases = {
        {0x0407, "de", "DE", "de"},     // the language alone first
        {0x0C07, "de", "AT", "de_AT"},  // "de" belongs to the first German locale
        {0x0816, "pt", "PT", "pt_PT"}, {0x0416, "pt", "BR", "pt"},
        {0x0409, "en", "US", "en"},    {0x7777, "", "", "<unknown>"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Languages.GetISO639NameFromID(C.ID), C.ISO639) << std::hex << C.ID;
        EXPECT_EQ(Languages.GetISO3166NameFromID(C.ID), C.ISO3166) << std::hex << C.ID;
        EXPECT_EQ(Languages.GetGNUGetTextNames(C.ID), C.GetText) << std::hex << C.ID;
    }
}

TEST_F(LanguageLists, WithoutTranslationsOffersEnglishAlone)
{
    TGTLanguageList List;
    EXPECT_TRUE(List.InstalledOnly());
    EXPECT_EQ(List.Count(), 0);
    InstallCatalogue("de", "languages");  // another domain does not count
    List.LoadLanguages();
    EXPECT_EQ(List.Codes(), QStringList({"en"}));
    EXPECT_EQ(List.Names(), QStringList({"English (United States)"}));
}

TEST_F(LanguageLists, OffersTheInstalledTranslationsAndEnglish)
{
    InstallCatalogue("pt_BR");
    InstallCatalogue("de");
    QDir().mkpath(Program.filePath("locale/fr/LC_MESSAGES"));  // no catalogue
    TGTLanguageList List;
    List.LoadLanguages();
    EXPECT_EQ(List.Codes(), QStringList({"de", "pt_BR", "en"}));
    EXPECT_EQ(List.Names(), QStringList({"German (Germany)", "Portuguese (Brazil)", "English (United States)"}));

    InstallCatalogue("en");
    List.LoadLanguages();
    EXPECT_EQ(List.Codes(), QStringList({"de", "en", "pt_BR"}));
}

TEST_F(LanguageLists, FindsNamesAndCodes)
{
    InstallCatalogue("pt_BR");
    InstallCatalogue("de");
    TGTLanguageList List;
    List.LoadLanguages();
    const std::vector<std::pair<const char*, const char*>> Names = {
        {"de", "German (Germany)"},
        {"DE", "German (Germany)"},
        {"de_AT", "German (Germany)"},  // falls back to the language
        {"pt_br", "Portuguese (Brazil)"},
        {"pt", ""},  // no fallback for a two-letter code
        {"fr", ""},
        {"x", ""},
        {"", ""},
    };
    for (const auto& [Code, Name] : Names) {
        EXPECT_EQ(List.getName(Code), Name) << Code;
        EXPECT_EQ(List.Name(Code), Name) << Code;
    }
    EXPECT_EQ(List.getCode("german (GERMANY)"), "de");
    EXPECT_EQ(List.Code("English (United States)"), "en");
    EXPECT_EQ(List.getCode("German"), "");
}

TEST_F(LanguageLists, InstalledOnlyChoosesTheBuiltInListAndReloadsOnChange)
{
    InstallCatalogue("ru");
    TGTLanguageList List;
    List.SetInstalledOnly(true);  // unchanged: nothing loaded
    EXPECT_EQ(List.Count(), 0);
    List.LoadLanguages();
    EXPECT_EQ(List.Codes(), QStringList({"ru", "en"}));

    List.SetInstalledOnly(false);
    EXPECT_FALSE(List.InstalledOnly());
    EXPECT_EQ(List.Codes(), QStringList({"da", "de", "en", "es", "fr", "it", "nl", "no", "ru", "sv"}));
    EXPECT_EQ(List.Names(), QStringList({"Danish", "German", "English", "Spanish", "French", "Italian", "Dutch",
                                         "Norwegian", "Russian", "Swedish"}));
    EXPECT_EQ(List.getName("no_NO"), "Norwegian");

    InstallCatalogue("sv");
    List.SetInstalledOnly(true);
    EXPECT_EQ(List.Codes(), QStringList({"ru", "sv", "en"}));
}

}  // namespace
