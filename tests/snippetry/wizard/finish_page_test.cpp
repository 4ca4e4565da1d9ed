/*
 * Checks the last wizard page, which sums up the chosen options as HTML, offers boxes for what
 * happens afterwards and writes a command file that runs the program with these options. The
 * fixture builds a test project from a small command-key scheme, since the summary and the command
 * line both draw on its keys, and fills the options with values that are easy to search for.
 * SaveBat drives the save button with a prepared dialog answer and returns the lines of the file.
 * The tests for -r follow how the source files and the destination together decide that switch.
 */
#include "snippetry/wizard/pages/finish_page.h"

#include "code_wizard_fixture.h"
#include "format_pages_fixture.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/html_label.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/options/converter_command_keys.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <vector>

namespace {

// Each key ties a command-line name to a property path, and desc is the text that stands before
// the value in the summary. The subkeys of pc tie a choice to an enum value, so hcFastest
// corresponds to (F)astest.
const QByteArray FormatScheme = R"(<cmd>
  <key name="mp" property="PDF.Encrypt.OwnerPassword" desc="PDF master (owner) password"/>
  <key name="PFXPass" property="PDF.Sign.PFXPassword" desc="The password to open the PFX file"/>
  <key name="SignLoc" property="PDF.Sign.Location" desc="The location that the signing was done"/>
  <key name="pc" property="PDF.Compression" desc="PDF file compression">
    <subkey name="(F)astest" value="hcFastest" desc="Fastest compression"/>
    <subkey name="(N)ormal" value="hcNormal" desc="Normal compression"/>
    <subkey name="(M)aximum" value="hcMaximum" desc="Maximum compression"/>
  </key>
</cmd>)";

QByteArray ReadFile(const QString& Name)
{
    QFile File(Name);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

class FinishPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Project = std::make_unique<TCodeTestProject>(FormatScheme, PropertiesClassOf<TFormatTestProperties>());
        Options.PDF()->Encrypt()->SetOwnerPassword("s3cret");
        Options.PDF()->Sign()->PFXPassword = "pfx-pass";
        Options.PDF()->Sign()->Location = "Berlin";
        Options.PDF()->SetCompression(hcFastest);
    }

    // The lines of the command file written for a save dialog answered with
    // Answer.
    QStringList SaveBat(const QString& Answer, const QString& Expected)
    {
        const auto Page = OpenPage<TFinishWizardFrame>(Options);
        TScopedDialogRecorder Dialogs;
        Dialogs->AnswerFile(TDialogKind::Save, Answer);
        Page->btnSaveBatClick();
        EXPECT_EQ(Dialogs->Calls().value(0).Filter, "Command files (*.bat)|*.bat|Any files (*.*)|*.*");
        EXPECT_EQ(Dialogs->Calls().value(0).FileName, "Convert.bat");
        const QByteArray Bytes = ReadFile(Expected);
        EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        // Skipping empty parts drops the piece after the last line break, so two written lines
        // give two entries.
        return QString::fromUtf8(Bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QString Program() const { return u'"' + QCoreApplication::applicationFilePath() + u'"'; }

    QTemporaryDir Dir;
    std::unique_ptr<TCodeTestProject> Project;
    TFormatTestProperties Options;
};

TEST_F(FinishPage, SummaryListsTheOptionsWithPasswordsMasked)
{
    Options.SetDestination("/out/result.pdf");
    const auto Page = OpenPage<TFinishWizardFrame>(Options);
    const QString Html = Page->View->text();
    EXPECT_TRUE(Html.startsWith("<UL>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("<li>Destination: /out/result.pdf</li>")) << Html.toStdString();
    // Both masks have eight stars although the passwords have six and eight characters, so the
    // mask does not follow the length.
    EXPECT_TRUE(Html.contains("<li>PDF master (owner) password: ********</li>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("<li>The password to open the PFX file: ********</li>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("Berlin")) << Html.toStdString();
    EXPECT_FALSE(Html.contains("s3cret")) << Html.toStdString();
    EXPECT_FALSE(Html.contains("pfx-pass")) << Html.toStdString();
    EXPECT_TRUE(Page->ScrollBox() == nullptr) << "a short list needs no scrolling";
}

TEST_F(FinishPage, DeleteOriginalsFollowsTheKeyAndTheOptionSet)
{
    Options.SetDeleteOriginals(true);
    auto Page = OpenPage<TFinishWizardFrame>(Options);
    EXPECT_FALSE(Page->cbDeleteOriginals->isHidden());
    EXPECT_TRUE(Page->cbDeleteOriginals->isChecked());

    // The option was set to true above, so the page has to clear the box itself when deletion is
    // not allowed.
    Options.DeleteAllowed = false;
    Page = OpenPage<TFinishWizardFrame>(Options);
    EXPECT_FALSE(Page->cbDeleteOriginals->isEnabled());
    EXPECT_FALSE(Page->cbDeleteOriginals->isChecked());

    // the boxes write through at once
    Options.SetOpenDestination(true);
    Page->cbOpenDestination->click();
    EXPECT_FALSE(Options.OpenDestination());
    EXPECT_FALSE(Options.DeleteOriginals());

    Project.reset();
    const TCodeTestProject NoKeys("<scheme/>", PropertiesClassOf<TFormatTestProperties>());
    Page = OpenPage<TFinishWizardFrame>(Options);
    EXPECT_TRUE(Page->cbDeleteOriginals->isHidden()) << "a product without \"-do\"";
}

TEST_F(FinishPage, IncludeSubfoldersRules)
{
    // The out folder has to exist for the case that names it without a trailing separator; the
    // source files are not created, as only their paths matter.
    ASSERT_TRUE(QDir().mkpath(Dir.filePath("in/sub")));
    ASSERT_TRUE(QDir().mkpath(Dir.filePath("out")));
    struct TCase
    {
        QStringList Sources;
        QString Destination;
        QString Params;
    };
    // An empty destination gives no switch, even with files in two folders. A folder, known by a
    // trailing slash or backslash or because it exists, gives -r. A single output file gives -r
    // only when a source lies below the base folder: in/a.htm with in/sub/b.htm does, in/a.htm
    // with in/b.htm does not.
    const std::vector<TCase> Cases = {
        {{"in/a.htm", "in/b.htm"}, "/x/out\\", "-r"},
        {{"in/a.htm", "in/b.htm"}, "/x/out/", "-r"},
        {{"in/a.htm"}, "", ""},
        {{"in/a.htm", "in/sub/b.htm"}, "", ""},
        {{"in/a.htm"}, Dir.filePath("out"), "-r"},
        {{"in/a.htm", "in/sub/b.htm"}, "/x/all.pdf", "-r"},
        {{"in/a.htm", "in/b.htm"}, "/x/all.pdf", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Sources.join(',').toStdString() + " > " + Case.Destination.toStdString());
        TFormatTestProperties Fresh;
        for (const QString& Source : Case.Sources)
            Fresh.List().Add(Dir.filePath(Source));
        Fresh.List().FindBasePath();
        Fresh.SetDestination(Case.Destination);
        EXPECT_EQ(OpenPage<TFinishWizardFrame>(Fresh)->GetCommandParams(), Case.Params);
    }
}

TEST_F(FinishPage, CommandFileRunsTheProgramWithTheTypedPasswords)
{
    Options.List().Add(Dir.filePath("in/a.htm"));
    Options.List().Add(Dir.filePath("in/b.htm"));
    Options.List().FindBasePath();
    Options.SetDestination("/x/out/");
    const QStringList Lines = SaveBat(Dir.filePath("convert"), Dir.filePath("convert.bat"));
    ASSERT_EQ(Lines.size(), 2) << Lines.join('\n').toStdString();
    // Code page 65001 is UTF-8, the encoding the file is read back in, and the switch has to come
    // before the line that holds the paths.
    EXPECT_EQ(Lines[0], "chcp 65001");
    EXPECT_TRUE(Lines[1].startsWith(Program() + " \"" + Dir.filePath("in/") + "\" ")) << Lines[1].toStdString();
    EXPECT_TRUE(Lines[1].endsWith(" -r")) << Lines[1].toStdString();
    EXPECT_TRUE(Lines[1].contains("s3cret")) << Lines[1].toStdString();
    EXPECT_TRUE(Lines[1].contains("-pc")) << Lines[1].toStdString();
    // the keys have their own option set back
    EXPECT_NE(dynamic_cast<TConverterCommandKeys*>(ProjectData->CommandKeys.get())->Properties(), &Options);
}

TEST_F(FinishPage, BatExtensionOnlyForANameWithout)
{
    Options.List().Add(Dir.filePath("in/a.htm"));
    EXPECT_EQ(SaveBat(Dir.filePath("run"), Dir.filePath("run.bat")).value(0), "chcp 65001");
    const QStringList Lines = SaveBat(Dir.filePath("run.cmd"), Dir.filePath("run.cmd"));
    EXPECT_EQ(Lines.value(0), "chcp 65001");
    // A lone source is passed by its own path, and with no destination set there is no -r.
    EXPECT_TRUE(Lines.value(1).startsWith(Program() + " \"" + Dir.filePath("in/a.htm") + "\" "));
    EXPECT_FALSE(Lines.value(1).endsWith("-r"));
    EXPECT_FALSE(QFile::exists(Dir.filePath("run.cmd.bat")));
}

TEST_F(FinishPage, TallDescriptionScrollsOnce)
{
    Options.SetDestination(QStringLiteral("folder ").repeated(600));
    const auto Page = OpenPage<TFinishWizardFrame>(Options);
    QScrollArea* Box = Page->ScrollBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(Box->isAncestorOf(Page->View));
    Page->show();
    // The scroll range is worked out during layout, so the page is shown and its events are run
    // before the range is read.
    QCoreApplication::processEvents();
    EXPECT_GT(Box->verticalScrollBar()->maximum(), 0);
    Page->Load();
    Page->Load();
    // findChildren also looks inside nested widgets, so a second scroll area put around or inside
    // the first by another Load would be counted.
    EXPECT_EQ(Page->findChildren<QScrollArea*>().size(), 1);
    EXPECT_EQ(Page->ScrollBox(), Box);
}

}  // namespace
