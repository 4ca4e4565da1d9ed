/*
 * Checks which language codes GetInstalledLanguages finds below the program's locale folder, and
 * that DomainText returns its input when there is no catalogue. The fixture points the application
 * path at an empty temporary folder, so the tests see only the files they create.
 */
#include "platform/core/gettext_languages.h"

#include "common/scoped_app_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GettextLanguages : public ::testing::Test
{
protected:
    // Must stay above AppPath, which is built from its path; members are initialised in the order
    // of declaration.
    QTemporaryDir Program;
    TScopedAppPath AppPath{Program.path()};

    void SetUp() override { ASSERT_TRUE(Program.isValid()); }

    // The file stays empty, so a catalogue counts by its place and name, not its content.
    void Touch(const QString& RelativePath)
    {
        const QString Path = Program.filePath(RelativePath);
        QDir().mkpath(QFileInfo(Path).path());
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << Path.toStdString();
    }
};

TEST_F(GettextLanguages, ListsTheCodesWithACatalogueOfTheDomain)
{
    EXPECT_EQ(GetInstalledLanguages("default"), QStringList());

    for (const char* Path :
         {"locale/ru/LC_MESSAGES/default.mo", "locale/de/LC_MESSAGES/default.mo", "locale/pt_BR/LC_MESSAGES/default.mo",
          "locale/deu/LC_MESSAGES/default.mo", "locale/sr_RS@latin/LC_MESSAGES/default.mo",
          "locale/x/LC_MESSAGES/default.mo", "locale/zh_Hant/LC_MESSAGES/default.mo",
          "locale/fr/LC_MESSAGES/languages.mo", "locale/it/default.mo", "locale/es/LC_MESSAGES/default.mo/inside"})
        Touch(Path);
    QDir().mkpath(Program.filePath("locale/nl/LC_MESSAGES"));

    // The result is sorted. Left out are x, sr_RS@latin and zh_Hant for their form, it for lacking
    // LC_MESSAGES, es because default.mo is a folder there, and nl for having no catalogue.
    EXPECT_EQ(GetInstalledLanguages("default"), QStringList({"de", "deu", "pt_BR", "ru"}));
    EXPECT_EQ(GetInstalledLanguages("languages"), QStringList({"fr"}));
}

TEST_F(GettextLanguages, TextsWithoutACatalogueStayAsTheyAre)
{
    EXPECT_EQ(DomainText("languages", "German (Germany)"), "German (Germany)");
    EXPECT_EQ(DomainText("languages", QString::fromUtf8("Norwegian Bokm\u00e5l (Norway)")),
              QString::fromUtf8("Norwegian Bokm\u00e5l (Norway)"));
    EXPECT_EQ(DomainText("languages", ""), "");
}

}  // namespace
