/*
 * Turns small language templates into code text and compares the result, first with the generator
 * alone and then through the wizard page that shows and saves the code. A test writes its template
 * into a temporary program folder, reads it back as language options and generates from Props,
 * whose command line follows the scheme held by the project module. The page tests keep one page
 * over the same options and record what it asks of the shell, the message boxes and the file
 * dialogs, so these requests can be compared as text.
 */
#include "snippetry/wizard/code_generator.h"

#include "code_wizard_fixture.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/highlighters.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/wizard/pages/generate_page.h"
#include "snippetry/wizard/property_manager.h"
#include "snippetry/wizard/snippetry_properties.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>

namespace {

// A key with subkeys is an enumeration, written by the subkey's name: orLandscape gives "-o
// landscape". A key whose own name starts with "-" is a bare switch, so Duplex adds "-duplex" when
// true and nothing when false.
const QByteArray Scheme = R"(<cmd>
  <key name="o" property="Orientation" desc="Orientation">
    <subkey name="portrait" value="orPortrait"/>
    <subkey name="landscape" value="orLandscape"/>
  </key>
  <key name="title" property="Title" desc="Title"/>
  <key name="-duplex" property="Duplex" desc="Two-sided"/>
</cmd>)";

class CodeGenerator : public ::testing::Test
{
protected:
    // The code of a template that holds Body.
    QString Generate(const QByteArray& Body)
    {
        // Each call overwrites the same T.txt, so one test can go through many templates.
        Folder.WriteTemplate(QStringLiteral("T"), Body);
        // The generator is handed the address of Options, so Options is a named local that
        // outlives it.
        const TLanguageOptions Options(Folder.Path() + QStringLiteral("Template/T.txt"));
        return TCodeGenerator(&Props, &Options).Text();
    }

    // Members are built in this order and destroyed in reverse: the folder and the scheme are in
    // place before Props is made, and they outlive it.
    TProgramFolder Folder;
    TCodeTestProject Project{Scheme, PropertiesClassOf<TCodeTestProperties>()};
    TCodeTestProperties Props;
};

TEST_F(CodeGenerator, MacroTable)
{
    Props.Orientation = TCodeTestProperties::orLandscape;
    Props.Title = QStringLiteral("two words");
    Props.Duplex = true;
    // "-logmode o" comes first although Scheme has no such key. The title is quoted here because
    // of its space.
    const QString Cmd = QStringLiteral("-logmode o -o landscape -title \"two words\" -duplex");
    struct TRow
    {
        QByteArray Template;
        QString Code;
    };
    // Macro names ignore case, and text after a colon is ignored too. [prop.X] gives the plain
    // value, not the command line form: the enumeration's constant, True for a switch, and a title
    // without quotes. An unknown or empty name leaves nothing behind.
    const std::vector<TRow> Rows = {
        {"[app]", "PlatenX.exe"},
        {"[APP] [com]", "PlatenX.exe Platen.dll"},
        {"*.[srcext]", "*.pdf"},
        {"[cmd]", Cmd},
        {"[CMD]", Cmd},
        {"[cmd:x]", Cmd},
        {"[prop.Title]|[prop.orientation]|[prop.Duplex]", "two words|orLandscape|True"},
        {"a[foo]b", "ab"},
        {"a[]b", "ab"},
        {"\"[app]\" [cmd] > log", "\"PlatenX.exe\" " + Cmd + " > log"},
    };
    // None of these templates ends in a line break, yet the code does: a last line without one
    // gets CR LF.
    for (const TRow& Row : Rows)
        EXPECT_EQ(Generate(Row.Template), Row.Code + "\r\n") << Row.Template.constData();
}

// Neither result ends in CR LF, unlike a template whose brackets are all closed.
TEST_F(CodeGenerator, UnterminatedBracketSwallowsTheRest)
{
    // the rest of the template becomes the name of a macro nobody knows
    EXPECT_EQ(Generate("echo [app] [rest\nnext line"), "echo PlatenX.exe ");
    // one that happens to be a known name still gives its value
    EXPECT_EQ(Generate("run [app"), "run PlatenX.exe");
}

TEST_F(CodeGenerator, CommandLineAtDefaultsNamesTheEnumerations)
{
    // enumerations are always written, so [cmd] is never empty
    EXPECT_EQ(Generate("[cmd]"), "-logmode o -o portrait\r\n");
    // The destination stands before the switches and is quoted even without a space in it.
    Props.SetDestination(QStringLiteral("/out/a.pdf"));
    EXPECT_EQ(Generate("[cmd]"), "\"/out/a.pdf\" -logmode o -o portrait\r\n");
}

TEST_F(CodeGenerator, UnknownProductGivesBareNames)
{
    // The file names are built around the product name, "Platen" giving "PlatenX.exe" and
    // "Platen.dll", so clearing it leaves just the fixed parts.
    Project.FProductName.clear();
    Project.FProductSrcExt.clear();
    EXPECT_EQ(Generate("[com]|[app]|[srcext]"), ".dll|X.exe|\r\n");
}

TEST_F(CodeGenerator, HeaderLineIsDroppedAndLinesEndInCrLf)
{
    // The header goes together with its own line end. The LF after "off" and the lone CR at the
    // end each become CR LF.
    EXPECT_EQ(Generate("{\"name\":\"Batch\",\"ext\":\"bat\"}\r\n@echo off\n[app]\r"), "@echo off\r\nPlatenX.exe\r\n");
    // The blank line at the end is kept: two LF give two CR LF, and no third is added.
    EXPECT_EQ(Generate("no header\nsecond\n\n"), "no header\r\nsecond\r\n\r\n");
    EXPECT_EQ(Generate("{\"name\":\"Empty\",\"ext\":\"\"}"), "");
}

TEST_F(CodeGenerator, UnknownPropertyFails)
{
    // An unknown property is an error, while an unknown macro such as [foo] just gives nothing.
    // The message is compared too, hence the try block; it names the property without the "prop."
    // prefix.
    try {
        Generate("[prop.Unknown]");
        FAIL() << "no exception";
    } catch (const EPropertyError& E) {
        EXPECT_EQ(E.Message(), "Property Unknown does not exist");
    }
}

TEST_F(CodeGenerator, MissingTemplateFails)
{
    Folder.WriteTemplate(QStringLiteral("Gone"), "x");
    // The options are read while the file still exists, so the exception can only come from the
    // generator's constructor.
    const TLanguageOptions Options(Folder.Path() + QStringLiteral("Template/Gone.txt"));
    ASSERT_TRUE(QFile::remove(Folder.Path() + QStringLiteral("Template/Gone.txt")));
    EXPECT_THROW(TCodeGenerator(&Props, &Options), EFOpenError);
}

TEST_F(CodeGenerator, LargeTemplateIsFilledWhole)
{
    QByteArray Body = "\"[app]\" [cmd]\n";
    while (Body.size() < 10 * 1024 * 1024)
        Body += "rem a line of a large template for [prop.Title]\n";
    const QString Code = Generate(Body);
    // Title is empty, so [prop.Title] gives nothing and the line ends in the space before it.
    EXPECT_TRUE(Code.startsWith("\"PlatenX.exe\" -logmode o -o portrait\r\nrem a line of a large template for \r\n"));
}

// ------------------------------------------------------------ the page

class CodeGeneratorPage : public CodeGenerator
{
protected:
    void SetUp() override
    {
        // A test that sets no language gets this template, as it is then the only one in the
        // folder.
        Folder.WriteTemplate(QStringLiteral("MSCMD"),
                             "{\"name\":\"Windows batch\",\"ext\":\"bat\"}\n\"[app]\" [cmd]\n");
        Code = std::make_unique<TSnippetryProperties>();
        Page = std::make_unique<TCodeWizardGenerateFrame>();
        Page->AfterConstruction();
        Page->SetProperties(&Props);
        Page->SetCodeProperties(Code.get());
    }

    // Page holds a bare pointer to Code; declared after it, Page is destroyed first.
    std::unique_ptr<TSnippetryProperties> Code;
    std::unique_ptr<TCodeWizardGenerateFrame> Page;
    TScopedShellRecorder Shell;
    TScopedMessageRecorder Messages;
};

TEST_F(CodeGeneratorPage, HighlighterFollowsTheExtension)
{
    struct TRow
    {
        QByteArray Ext;
        QString Highlighter;  // empty: none
    };
    // The extension is matched without regard to case or to a leading dot.
    const std::vector<TRow> Rows = {
        {"py", "Python"},        {".bat", "Batch"}, {"CMD", "Batch"}, {".PYX", "Cython"},
        {"vbs", "Visual Basic"}, {"txt", ""},       {"", ""},
    };
    for (const TRow& Row : Rows) {
        Folder.WriteTemplate(QStringLiteral("H"), "{\"name\":\"H\",\"ext\":\"" + Row.Ext + "\"}\nx\n");
        Code->SetLanguage(QStringLiteral("H"));
        Page->Load();
        const THighlighterClass* Class = Page->HighlighterClass();
        EXPECT_EQ(Class ? Class->Name : QString(), Row.Highlighter) << Row.Ext.constData();
        EXPECT_EQ(Page->Highlighter() != nullptr, !Row.Highlighter.isEmpty());
        // The editor must carry the very lexer the page reports, null included, so one from the
        // row before cannot stay on.
        EXPECT_EQ(Page->Editor()->lexer(), Page->Highlighter());
    }
}

TEST_F(CodeGeneratorPage, EveryLoadRegeneratesTheCode)
{
    Page->Load();
    EXPECT_EQ(Page->Editor()->text(), "\"PlatenX.exe\" -logmode o -o portrait\r\n");
    Page->Editor()->setText(QStringLiteral("edited"));
    Props.Orientation = TCodeTestProperties::orLandscape;
    Page->Load();
    EXPECT_EQ(Page->Editor()->text(), "\"PlatenX.exe\" -logmode o -o landscape\r\n");
}

TEST_F(CodeGeneratorPage, ForcedExtension)
{
    struct TRow
    {
        QByteArray Ext;
        QString Typed;
        QString Saved;
    };
    // An extension is added only to a name that has none, with a single dot whether or not the
    // header writes one. Blanks around the name are dropped first.
    const std::vector<TRow> Rows = {
        {"bat", "/out/demo", "/out/demo.bat"},
        {".bat", "/out/demo", "/out/demo.bat"},
        {"bat", "/out/demo.txt", "/out/demo.txt"},
        {"bat", "  /out/demo  ", "/out/demo.bat"},
        {"", "/out/demo", "/out/demo"},
    };
    for (const TRow& Row : Rows) {
        Folder.WriteTemplate(QStringLiteral("F"), "{\"name\":\"F\",\"ext\":\"" + Row.Ext + "\"}\n");
        Code->SetLanguage(QStringLiteral("F"));
        Page->edFileName->setText(Row.Typed);
        EXPECT_EQ(Page->TargetFileName(), Row.Saved) << Row.Typed.toStdString();
    }
}

TEST_F(CodeGeneratorPage, CanStartNeedsANonBlankName)
{
    for (const char* Blank : {"", "   ", "\t"}) {
        Page->edFileName->setText(QString::fromLatin1(Blank));
        EXPECT_FALSE(Page->CanStart());
    }
    Page->edFileName->setText(QStringLiteral(" x"));
    EXPECT_TRUE(Page->CanStart());
}

TEST_F(CodeGeneratorPage, SaveWritesTheEditedTextAndShowsTheFile)
{
    Page->Load();
    Page->Editor()->setText(QStringLiteral("line one\nline two"));
    const QString Target = Folder.Path() + QStringLiteral("out/demo");
    QDir().mkpath(Folder.Path() + QStringLiteral("out"));
    // The temporary closes the file at the end of this statement, before the save opens it.
    QFile(Target + QStringLiteral(".bat")).open(QIODevice::WriteOnly);  // replaced
    Page->edFileName->setText(Target);
    Page->SaveProject();
    EXPECT_EQ(ReadTestFile(Target + QStringLiteral(".bat")), "line one\r\nline two\r\n");
    EXPECT_EQ(Shell->Calls, QStringList{QStringLiteral("show ") + Target + QStringLiteral(".bat")});
    EXPECT_TRUE(Messages->Texts().isEmpty());
}

TEST_F(CodeGeneratorPage, UnwritableTargetIsShown)
{
    Page->Load();
    // Saving makes no folders, so a path through one that does not exist makes the open fail.
    Page->edFileName->setText(Folder.Path() + QStringLiteral("missing/folder/demo"));
    EXPECT_FALSE(Page->SaveProject());
    ASSERT_EQ(Messages->Texts().size(), 1);
    EXPECT_TRUE(Messages->Texts().first().startsWith("The code was not saved.\rCannot create file \"" + Folder.Path()
                                                     + "missing/folder/demo.bat\""))
        << Messages->Texts().first().toStdString();
    EXPECT_TRUE(Shell->Calls.isEmpty());
}

TEST_F(CodeGeneratorPage, SaveDialogOffersTheHighlighterFilter)
{
    TScopedDialogRecorder Dialogs;
    Page->Load();
    Page->edFileName->setText(QStringLiteral("/a/first"));
    // The answer is set before the click, because the dialog is asked for during the click.
    Dialogs->AnswerFile(TDialogKind::Save, QStringLiteral("/a/chosen"));
    Page->edFileNameSubEditButton0Click();
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls().first().Title, "Save Windows batch file");
    EXPECT_EQ(Dialogs->Calls().first().Filter, "Batch files (*.bat;*.cmd)|*.bat;*.cmd|Any files (*.*)|*.*");
    EXPECT_EQ(Dialogs->Calls().first().FileName, "/a/first");
    // A name chosen in the dialog gets the language's extension just like a typed one.
    EXPECT_EQ(Page->edFileName->text(), "/a/chosen.bat");

    Dialogs->AnswerCancel(TDialogKind::Save);
    Page->edFileNameSubEditButton0Click();
    EXPECT_EQ(Page->edFileName->text(), "/a/chosen.bat");
}

TEST_F(CodeGeneratorPage, LargeTemplateLoadsWhole)
{
    QByteArray Body = "{\"name\":\"Big\",\"ext\":\"py\"}\n";
    while (Body.size() < 10 * 1024 * 1024)
        Body += "print('[app]')  # a line of a large template\n";
    Folder.WriteTemplate(QStringLiteral("Big"), Body);
    Code->SetLanguage(QStringLiteral("Big"));
    Page->resize(600, 400);
    Page->show();
    Page->Load();
    // A line here has 45 bytes, so 10 MiB hold about 233,000 of them.
    EXPECT_GT(Page->Editor()->lines(), 200000);
}

}  // namespace
