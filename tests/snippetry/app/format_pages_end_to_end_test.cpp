// The HTML converter product run through the whole program with a scheme of
// its own in the program folder: the target, destination, paper and
// encryption pages driven as a user would, and the code file they produce.

#include "common/test_files.h"
#include "platform/widgets/radio_group.h"
#include "scheme_walk_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Every target is exempt from the task check; the wizard lists the
// destination, paper, encryption and TIFF pages and a finish page that the
// code wizard drops.
const QByteArray WeftmarkScheme = R"(<?xml version="1.0"?>
<converters wizard="Weftmark">
  <convert name="PDF" value="PDF" options="noconv"/>
  <convert name="TIFF" value="TIFF" options="noconv"/>
</converters>
<filter>
  <item ext="htm;html"/>
</filter>
<wizard caption="Weftmark" width="520" height="480">
  <page class="SelectFile" caption="Destination"/>
  <page class="PaperSize" caption="Document\Page settings"/>
  <page class="PDFEncryption" caption="Document\Encryption"/>
  <include file="TIFF"/>
  <page class="finish" caption="Start conversion"/>
</wizard>
<cmd relative_paths="true">
  <include file="PaperCmd"/>
  <include file="PDFCmd"/>
  <include file="TIFFCmd"/>
</cmd>
)";

// A zero-based row of "cbPapers". It has to stay in step with the order of the paper list, as the
// test expects "-ps A5" from it.
constexpr int A5Row = 5;
// Zero-based too: the second button of "rgOrientation".
constexpr int LandscapeItem = 1;
// Searched for letter by letter: it has to appear in the generated code and must not appear in the
// stored settings.
const QString Password = QStringLiteral("Pa55word");

// Adds nothing to the base; it gives the tests below a suite name of their own.
class FormatPagesEndToEnd : public TSchemeWalkTest
{};

void ChooseA5Landscape(TCodeWizardForm& Form)
{
    // Chosen before the list is used, so that the paper comes from the common sizes.
    PageControl<QRadioButton>(Form, "rbCommon")->click();
    PageControl<QComboBox>(Form, "cbPapers")->setCurrentIndex(A5Row);
    PageControl<TRadioGroup>(Form, "rgOrientation")->Button(LandscapeItem)->click();
}

TEST_F(FormatPagesEndToEnd, WeftmarkPDFWithPaperAndEncryption)
{
    // A fatal failure inside a helper only leaves the helper. The wrapper makes it end the test,
    // which would be pointless without the scheme.
    ASSERT_NO_FATAL_FAILURE(WriteScheme(QStringLiteral("Weftmark"), WeftmarkScheme));
    const QString Target = Dir.filePath(QStringLiteral("code"));
    const QString Output = Dir.filePath(QStringLiteral("page.pdf"));
    bool MismatchRefused = false;
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("PDF")), true; }},
        {"Destination",
         [&](TCodeWizardForm& Form) {
             auto* Edit = PageControl<QLineEdit>(Form, "edFileName");
             // The name is judged as soon as the text changes: Next has to be disabled before the
             // page is left, and the valid path set afterwards has to enable it again for the
             // walk.
             Edit->setText(QStringLiteral("9invalid.pdf"));
             EXPECT_FALSE(Form.bnNext->isEnabled()) << "an invalid name keeps Next disabled";
             Edit->setText(Output);
             return true;
         }},
        {"Document\\Page settings", [](TCodeWizardForm& Form) { return ChooseA5Landscape(Form), true; }},
        {"Document\\Encryption",
         [&](TCodeWizardForm& Form) {
             PageControl<QCheckBox>(Form, "cbEncrypt")->click();
             PageControl<QLineEdit>(Form, "edOwnerPassword")->setText(Password);
             PageControl<QLineEdit>(Form, "edOwnerConfirm")->setText(Password + "!");
             // Presses Next inside the action with a confirmation that differs by one "!". The
             // page has to stay, which the caption shows; after the correction the walk presses
             // Next itself.
             Form.bnNext->click();
             MismatchRefused = PageCaption(Form) == QStringLiteral("Document\\Encryption");
             PageControl<QLineEdit>(Form, "edOwnerConfirm")->setText(Password);
             return true;
         }},
    };
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Weftmark"), Actions);

    EXPECT_EQ(Shown.join('|').toStdString(),
              "Convert to|Destination|Document\\Page settings|Document\\Encryption|Language|Generate")
        << "the TIFF pages are hidden for PDF, the finish page is dropped";
    EXPECT_TRUE(MismatchRefused) << "a wrong confirmation keeps the page";
    // Exactly one message: the refused attempt gives it, and the second one passes silently.
    EXPECT_EQ((*Messages)->Texts(), QStringList{"Owner password not successfully confirmed!"});

    QString Text;
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    for (const QString& Part : {QStringLiteral("-ps A5"), QStringLiteral("-po"), QStringLiteral("-mp")})
        EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << " in\n" << Text.toStdString();
    EXPECT_TRUE(Text.contains(Password)) << Text.toStdString();
    // Only the word matters here, so its case is ignored.
    EXPECT_TRUE(Text.contains(QStringLiteral("Landscape"), Qt::CaseInsensitive)) << Text.toStdString();
    EXPECT_EQ(ShellLog, QStringList{"show " + Target + QStringLiteral(".bat")});
}

// The owner password comes back on a second start, read from its protected
// form in the settings; its confirmation is typed again, as on the first.
TEST_F(FormatPagesEndToEnd, SecondStartRestoresThePasswordButAsksForItsConfirmation)
{
    ASSERT_NO_FATAL_FAILURE(WriteScheme(QStringLiteral("Weftmark"), WeftmarkScheme));
    const QString Target = Dir.filePath(QStringLiteral("code"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("PDF")), true; }},
        {"Destination",
         [&](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFileName")->setText(Dir.filePath(QStringLiteral("page.pdf")));
             return true;
         }},
        {"Document\\Page settings", [](TCodeWizardForm&) { return true; }},
        {"Document\\Encryption",
         [&](TCodeWizardForm& Form) {
             // setChecked gives the wanted state whatever the box shows, where click would toggle
             // it.
             PageControl<QCheckBox>(Form, "cbEncrypt")->setChecked(true);
             PageControl<QLineEdit>(Form, "edOwnerPassword")->setText(Password);
             PageControl<QLineEdit>(Form, "edOwnerConfirm")->setText(Password);
             return true;
         }},
    };
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Weftmark"), Actions);
    // The recorder spans both runs. Starting from an empty list ties the message expected at the
    // end to the second run.
    ASSERT_TRUE((*Messages)->Texts().isEmpty()) << (*Messages)->Texts().join('|').toStdString();

    QByteArray Settings;
    // Every file below the settings folder is read into one buffer, so the search for the password
    // doesn't depend on which file holds it.
    QDirIterator Files(Dir.filePath(QStringLiteral("config")), QDir::Files, QDirIterator::Subdirectories);
    while (Files.hasNext())
        Settings += ReadTestFile(Files.next());
    // An empty buffer would pass the next check without proving anything, so the test stops here
    // in that case.
    ASSERT_FALSE(Settings.isEmpty()) << "the first start stored its options";
    EXPECT_FALSE(Settings.contains(Password.toUtf8())) << "stored in protected form only";

    QString Restored, Confirmation;
    bool Refused = false;
    // Replaces the action of this page alone; the other pages and the code pages added above are
    // walked as before.
    Actions["Document\\Encryption"] = [&](TCodeWizardForm& Form) {
        EXPECT_TRUE(PageControl<QCheckBox>(Form, "cbEncrypt")->isChecked());
        Restored = PageControl<QLineEdit>(Form, "edOwnerPassword")->text();
        Confirmation = PageControl<QLineEdit>(Form, "edOwnerConfirm")->text();
        // Next is enabled although the confirmation is empty: this page checks it when Next is
        // pressed, unlike "Destination", which disables the button.
        EXPECT_TRUE(Form.bnNext->isEnabled());
        Form.bnNext->click();
        Refused = PageCaption(Form) == QStringLiteral("Document\\Encryption");
        PageControl<QLineEdit>(Form, "edOwnerConfirm")->setText(Password);
        return true;
    };
    // Uses the same settings folder as the first run, which is where the password comes back from.
    Run(QStringLiteral("Weftmark"), Actions);
    EXPECT_EQ(Restored, Password);
    // Qt treats a null and an empty string as equal, so this holds for either.
    EXPECT_EQ(Confirmation, QString()) << "the confirmation is not filled from the settings";
    EXPECT_TRUE(Refused) << "an empty confirmation keeps the page";
    EXPECT_EQ((*Messages)->Texts(), QStringList{"Owner password not successfully confirmed!"});
}

}  // namespace
