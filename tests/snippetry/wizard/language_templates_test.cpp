/*
 * Checks how language templates are read from the Template folder, and how the language page lists
 * them and stores the choice. TLanguageOptions parses the header of one file, TSnippetryProperties
 * holds the current language with its options, and the page offers the files found in the folder.
 * Templates have to be on disk before either of the last two is built, since both read them in
 * their constructors.
 */
#include "snippetry/wizard/snippetry_properties.h"

#include "code_wizard_fixture.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/wizard/pages/language_page.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include <optional>

namespace {

class LanguageTemplates : public ::testing::Test
{
protected:
    // Language page over the code options, loaded.
    std::unique_ptr<TCodeWizardLanguageFrame> LoadedPage()
    {
        auto Page = std::make_unique<TCodeWizardLanguageFrame>();
        Page->AfterConstruction();
        Page->SetCodeProperties(Code.get());
        Page->Load();
        return Page;
    }

    // Code is created last because its constructor loads the MSCMD template and throws when it is
    // missing. Until this has run, Code is null and LoadedPage has no options to work on. The
    // files cover a plain and a dotted extension, a template without a header, one in a sub-folder
    // and a file that is not .txt.
    void WriteTemplates()
    {
        Folder.WriteTemplate(QStringLiteral("MSCMD"),
                             "{\"name\":\"Windows batch\",\"ext\":\"bat\"}\n\"[app]\" [cmd]\n");
        Folder.WriteTemplate(QStringLiteral("Python"), "{\"name\": \"Python\", \"ext\": \".py\"}\nimport subprocess\n");
        Folder.WriteTemplate(QStringLiteral("Sample"), "plain text\n");
        Folder.WriteTemplate(QStringLiteral("sub/Other"), "{\"name\":\"Other\",\"ext\":\"o\"}\n");
        Folder.Write(QStringLiteral("Template/readme.md"), "not a template");
        Code = std::make_unique<TSnippetryProperties>();
    }

    TProgramFolder Folder;
    std::unique_ptr<TSnippetryProperties> Code;
};

TEST_F(LanguageTemplates, Header)
{
    QStringEncoder Utf16(QStringEncoder::Utf16LE);
    // The encoder writes no byte order mark by itself, so the two bytes are put in front by hand.
    const QByteArray Utf16Header =
        "\xFF\xFE" + QByteArray(Utf16(QStringLiteral("{\"name\":\"W\u00E9\",\"ext\":\"cmd\"}\r\nx")));
    struct TRow
    {
        const char* Name;
        QByteArray Bytes;
        QString Caption;
        QString Ext;
        std::optional<QString> Error;
    };
    // A header must fill the first line from its start; text before the brace makes it an error,
    // not plain content. A file without one takes its caption from the file name, minus the last
    // extension: Sample.v2.txt gives Sample.v2. The broken row has 12 characters, and the error is
    // reported at offset 12.
    const std::vector<TRow> Rows = {
        {"header", "{\"name\":\"Windows batch\",\"ext\":\"bat\"}\r\nbody", "Windows batch", "bat", {}},
        {"header after text", "rem {\"name\":\"x\",\"ext\":\"y\"}", "", "",
         QStringLiteral("illegal value at offset 1")},
        {"dotted ext", "  {\"ext\": \".py\", \"name\": \"Python 3\", \"more\": 1}", "Python 3", ".py", {}},
        {"no header", "echo [app]\n{not the first line", "Sample.v2", "", {}},
        {"empty file", "", "Sample.v2", "", {}},
        {"utf-8 mark", "\xEF\xBB\xBF{\"name\":\"Bom\",\"ext\":\"vbs\"}", "Bom", "vbs", {}},
        {"utf-16 mark", Utf16Header, QStringLiteral("W\u00E9"), "cmd", {}},
        {"missing ext", "{\"name\":\"X\"}", "", "", QStringLiteral("Value 'ext' not found")},
        {"number name", "{\"name\":1,\"ext\":\"bat\"}", "", "", QStringLiteral("Value 'name' is not a string")},
        {"array", "[{\"name\":\"X\",\"ext\":\"bat\"}]", "", "", QStringLiteral("JSON object expected")},
        {"broken", "{\"name\":\"X\",", "", "", QStringLiteral("unterminated object at offset 12")},
    };
    for (const TRow& Row : Rows) {
        Folder.WriteTemplate(QStringLiteral("Sample.v2"), Row.Bytes);
        const QString FileName = Folder.Path() + QStringLiteral("Template/Sample.v2.txt");
        try {
            const TLanguageOptions Options(FileName);
            // Reaching this line means that nothing was thrown, so a row that expects an error
            // fails here.
            EXPECT_FALSE(Row.Error) << Row.Name;
            EXPECT_EQ(Options.Caption(), Row.Caption) << Row.Name;
            EXPECT_EQ(Options.Ext(), Row.Ext) << Row.Name;
            EXPECT_EQ(Options.FileName(), FileName);
        } catch (const EJsonError& E) {
            EXPECT_EQ(E.Message(), Row.Error.value_or(QStringLiteral("<no error>"))) << Row.Name;
        }
    }
}

TEST_F(LanguageTemplates, DefaultTemplateIsMSCMD)
{
    // The folder is still empty at this point.
    EXPECT_THROW(TSnippetryProperties(), EFOpenError) << "the default template must exist";
    WriteTemplates();
    EXPECT_EQ(Code->Language(), "MSCMD");
    ASSERT_NE(Code->Options(), nullptr);
    EXPECT_EQ(Code->Options()->Caption(), "Windows batch");

    Code->SetLanguage(QStringLiteral("Sample"));
    EXPECT_EQ(Code->Options()->Caption(), "Sample");
    EXPECT_EQ(Code->Options()->Ext(), "");
    // A failed switch still changes the name and leaves no options behind, so Options can be null
    // after the exception.
    EXPECT_THROW(Code->SetLanguage(QStringLiteral("Missing")), EFOpenError);
    EXPECT_EQ(Code->Language(), "Missing");
    EXPECT_EQ(Code->Options(), nullptr);
}

TEST_F(LanguageTemplates, PageListsTheTemplatesByName)
{
    WriteTemplates();
    const auto Page = LoadedPage();
    QStringList Ids;
    for (const TLangRec& Lang : Page->Langs())
        Ids << Lang.Id;
    // The order follows the file names, not the captions, which would put Windows batch last.
    EXPECT_EQ(Ids, QStringList({"MSCMD", "Python", "Sample"}));
    EXPECT_EQ(Page->rgLang->Items(), QStringList({"Windows batch", "Python", "Sample"}));
}

TEST_F(LanguageTemplates, IdsIgnoreCase)
{
    WriteTemplates();
    // The lower-case name must load the template without throwing, and the page must find item 1
    // for it.
    Code->SetLanguage(QStringLiteral("python"));
    const auto Page = LoadedPage();
    EXPECT_EQ(Page->rgLang->ItemIndex(), 1);
    Page->rgLang->SetItemIndex(2);
    Page->Save();
    EXPECT_EQ(Code->Language(), "Sample");
    EXPECT_EQ(Code->Options()->Caption(), "Sample");
}

TEST_F(LanguageTemplates, UnknownLanguageKeepsFirstItem)
{
    WriteTemplates();
    // a template that exists but is not listed (the folder's sub-folders are not searched)
    Code->SetLanguage(QStringLiteral("sub/Other"));
    EXPECT_EQ(Code->Options()->Caption(), "Other");
    const auto Page = LoadedPage();
    EXPECT_EQ(Page->rgLang->ItemIndex(), 0);
    // Saving stores the preselected first item, so the unlisted language is replaced even though
    // the user chose nothing.
    Page->Save();
    EXPECT_EQ(Code->Language(), "MSCMD");
}

TEST_F(LanguageTemplates, BrokenTemplateFailsThePage)
{
    WriteTemplates();
    Folder.WriteTemplate(QStringLiteral("Broken"), "{\"name\":\"X\"}\n");
    // One header without ext stops the whole page from being built, although the other templates
    // are fine.
    EXPECT_THROW(TCodeWizardLanguageFrame(), EJsonError);
}

TEST_F(LanguageTemplates, EmptyFolderSelectsNothing)
{
    WriteTemplates();
    // The files are removed only now because Code needed MSCMD to be created. The page is built
    // afterwards and finds none.
    for (const char* Id : {"MSCMD", "Python", "Sample"})
        QFile::remove(Folder.Path() + QStringLiteral("Template/") + Id + QStringLiteral(".txt"));
    const auto Page = LoadedPage();
    EXPECT_TRUE(Page->Langs().empty());
    EXPECT_EQ(Page->rgLang->ItemIndex(), -1);
    // With no item selected, Save has to leave the language as it is.
    Page->Save();
    EXPECT_EQ(Code->Language(), "MSCMD");
}

}  // namespace
