// The four converter products started headless with their built-in
// schemes: every page their wizards name exists, and the document converter
// is walked to the end, where the code with its command line is written.

#include "scheme_walk_fixture.h"

#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/app/startup.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/scheme_check.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// Pages whose defaults the walk takes as they are.
void AcceptPages(TPageActions& Actions, const QStringList& Captions)
{
    // An entry already present for a caption is replaced, so a page with an action of its own must
    // not be listed in a later call. Captions the wizard does not show do no harm, since the walk
    // looks up just those it meets: Ledgerline accepts "Document\\Margins" here without having
    // that page.
    for (const QString& Caption : Captions)
        Actions[Caption] = [](TCodeWizardForm&) { return true; };
}

// The header, footer, paper and PDF document pages of the schemes.
const QStringList DocumentPages = {"Header\\Text",         "Header\\Image",           "Footer\\Text",
                                   "Footer\\Image",        "Document\\Page settings", "Document\\Margins",
                                   "Document\\Properties", "Document\\Encryption",    "Document\\Sign"};

// Walks with chosen values rather than defaults. Each test lists an action for the pages it
// expects, without a "*" entry, so a page that turns up unannounced fails the walk.
class ProductWizardsEndToEnd : public TSchemeWalkTest
{
protected:
    // Shows the first page of Product, then cancels; answers the caption.
    QString FirstPage(const QString& Product)
    {
        // Filled by the action while Run is still going, hence the capture by reference. It stays
        // empty if the wizard opens on another page, which the walk reports as unexpected.
        QString Caption;
        Run(Product, {{"Convert to", [&Caption](TCodeWizardForm& Form) {
                           Caption = PageCaption(Form);
                           // Cancel closes the wizard and false stops the walk before it presses
                           // Next. Run still expects exit code 0, so a cancelled wizard counts as
                           // a normal end.
                           Form.bnCancel->click();
                           return false;
                       }}});
        return Caption;
    }
};

TEST_F(ProductWizardsEndToEnd, EveryProductStartsWithItsBuiltInScheme)
{
    for (const char* Product : {"Quirewell", "Weftmark", "Vellum", "Ledgerline"}) {
        SCOPED_TRACE(Product);
        Shown.clear();
        EXPECT_EQ(FirstPage(QLatin1String(Product)), QStringLiteral("Convert to"));
        // The messages are not emptied between products, so one raised by the first product makes
        // the check fail for the later ones as well. The scoped trace of the first failure names
        // the product that caused it.
        EXPECT_TRUE((*Messages)->Texts().isEmpty()) << (*Messages)->Texts().join('\n').toStdString();
    }
}

TEST_F(ProductWizardsEndToEnd, QuirewellCombinesIntoOnePdf)
{
    const QString Target = Dir.filePath(QStringLiteral("code"));
    const QString Output = Dir.filePath(QStringLiteral("all.pdf"));
    // ChooseTarget returns nothing; the comma operator runs it and then yields true, so the walk
    // goes on to Next.
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("PDF")), true; }},
        {"Destination",
         [&Output](TCodeWizardForm& Form) {
             // Combining gives a single file, so the destination is a file name in "edFileName"
             // and not a folder. Next must be enabled once it is typed, or the click that follows
             // in the walk would have no effect.
             PageControl<QRadioButton>(Form, "rbCombine")->click();
             PageControl<QLineEdit>(Form, "edFileName")->setText(Output);
             EXPECT_TRUE(Form.bnNext->isEnabled());
             return true;
         }},
    };
    AcceptPages(Actions, DocumentPages);
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Quirewell"), Actions);

    // Joining the captions checks the order, a missing page and an extra one in a single
    // comparison, and a failure prints the full path taken.
    EXPECT_EQ(Shown.join(u'|').toStdString(),
              "Convert to|Destination|Header\\Text|Header\\Image|Footer\\Text|Footer\\Image|Document\\Page "
              "settings|Document\\Margins|Document\\Properties|Document\\Encryption|Document\\Sign|Language|"
              "Generate");
    QString Text;
    // Stops the test here when there is no code file, since the checks below would then search an
    // empty text.
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    EXPECT_TRUE(Text.contains(Output)) << Text.toStdString();
    for (const char* Key : {"-combine", "-c PDF"})
        EXPECT_TRUE(Text.contains(QLatin1String(Key))) << Key << " in\n" << Text.toStdString();
    // The whole log is compared, so the run must make exactly one recorded shell call: showing the
    // generated file, with the ".bat" that was added to Target.
    EXPECT_EQ(ShellLog, QStringList{"show " + Target + QStringLiteral(".bat")});
}

TEST_F(ProductWizardsEndToEnd, QuirewellTextPages)
{
    const QString Target = Dir.filePath(QStringLiteral("code"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("TXT")), true; }},
        {"Destination",
         [this](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFolder")->setText(Dir.path());
             return true;
         }},
        {"Paper",
         [](TCodeWizardForm& Form) {
             // Index 1 is the landscape choice, as "-po Landscape" in the expected command line
             // shows; the default walk of this product gives Portrait.
             PageControl<TRadioGroup>(Form, "rgPageOrientation")->SetItemIndex(1);
             return true;
         }},
        {"Text",
         [](TCodeWizardForm& Form) {
             PageControl<TRadioGroup>(Form, "rgCodepage")->SetItemIndex(0);
             return true;
         }},
    };
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Quirewell"), Actions);
    QString Text;
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    // The document pages are not accepted in this test, so a header page would already stop the
    // walk as unexpected. The comparison adds that the four product pages come in this order.
    EXPECT_EQ(Shown.join(u'|').toStdString(), "Convert to|Destination|Paper|Text|Language|Generate")
        << "text output has no header or footer pages";
    // The folder is typed without a trailing separator but expected with one: the program adds it.
    for (const QString& Part : {QStringLiteral("-c TXT"), QStringLiteral("-po Landscape"), Dir.path() + u'/'})
        EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << " in\n" << Text.toStdString();
}

TEST_F(ProductWizardsEndToEnd, WeftmarkWebPageToPdf)
{
    const QString Target = Dir.filePath(QStringLiteral("code"));
    const QString Output = Dir.filePath(QStringLiteral("page.pdf"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("URL")), true; }},
        {"URL",
         [](TCodeWizardForm& Form) {
             // Checked before the address is typed, because the text set on the next line is what
             // lets the wizard go on.
             EXPECT_FALSE(Form.bnNext->isEnabled()) << "no address yet";
             PageControl<QLineEdit>(Form, "edURL")->setText(QStringLiteral("www.example.com/news"));
             auto* Targets = PageControl<TRadioGroup>(Form, "rgConvert");
             // The first page offers "URL" as a source among the targets. The list on this page
             // names what the web page is converted to, so the same entry must not appear again.
             EXPECT_FALSE(Targets->Items().contains(QStringLiteral("URL")));
             // The button is found by its text, so the test does not depend on the position of
             // "PDF" in the list. A click is used, as a user would do it.
             Targets->Button(int(Targets->Items().indexOf(QStringLiteral("PDF"))))->click();
             return true;
         }},
        {"Destination",
         [&Output](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFileName")->setText(Output);
             return true;
         }},
    };
    AcceptPages(Actions, DocumentPages);
    // Position 9 is the bottom right corner: it turns into "-wmh Right" and "-wmv Bottom" below,
    // while the default walk of this product gives Left and Top. The page is not among
    // DocumentPages, so no AcceptPages call replaces this action.
    Actions[QStringLiteral("Document\\Watermark")] = [](TCodeWizardForm& Form) {
        PageControl<QAbstractButton>(Form, "btnPos9")->click();
        return true;
    };
    AcceptPages(Actions, {"Engine", "Options", "Document\\Output"});
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Weftmark"), Actions);
    QString Text;
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    // The address page comes between the target and the destination, and the product's own pages
    // stand on both sides of the shared document pages.
    EXPECT_EQ(Shown.join(u'|').toStdString(),
              "Convert to|URL|Destination|Engine|Options|Header\\Text|Header\\Image|Footer\\Text|Footer\\Image|"
              "Document\\Page settings|Document\\Margins|Document\\Properties|Document\\Encryption|Document\\Sign|"
              "Document\\Output|Document\\Watermark|Language|Generate");
    for (const QString& Part : {QStringLiteral("-c PDF"), QStringLiteral("-engine internal"),
                                QStringLiteral("-wmh Right"), QStringLiteral("-wmv Bottom"), Output})
        EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << " in\n" << Text.toStdString();
}

TEST_F(ProductWizardsEndToEnd, VellumPagesIntoJpegImages)
{
    const QString Target = Dir.filePath(QStringLiteral("code"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("JPEG")), true; }},
        {"Destination",
         [this](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFolder")->setText(Dir.path());
             return true;
         }},
        {"Document\\Size",
         [](TCodeWizardForm& Form) {
             // The resolution is switched on before its value is typed. The 200 entered here has
             // to come back as "-dpi 200" in the code.
             PageControl<QRadioButton>(Form, "rbSetDPI")->click();
             PageControl<TSpinEdit>(Form, "edDPI")->SetText(QStringLiteral("200"));
             return true;
         }},
        {"Document\\Quality",
         [](TCodeWizardForm& Form) {
             // Set on the slider itself; 55 is expected unchanged as "-jq 55".
             PageControl<QSlider>(Form, "QualityBar")->setValue(55);
             return true;
         }},
        {"Document\\Color space",
         [](TCodeWizardForm& Form) {
             // Index 1 is the gray choice, seen as "-jsc gray" in the code.
             PageControl<TRadioGroup>(Form, "rgColorSpace")->SetItemIndex(1);
             return true;
         }},
        {"Combine",
         [](TCodeWizardForm& Form) {
             // A click toggles the box, so this relies on it being clear when the page comes up.
             // The page count is set after it. Neither choice is looked for in the command line
             // below.
             PageControl<QCheckBox>(Form, "cbCombine")->click();
             PageControl<TSpinEdit>(Form, "edPages")->SetValue(2);
             return true;
         }},
    };
    // Of these nine pages just the header and footer ones appear for images; the comparison below
    // leaves out the PDF pages such as "Document\\Encryption".
    AcceptPages(Actions, DocumentPages);
    AcceptPages(Actions, {"File name template", "Rotate"});
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Vellum"), Actions);
    QString Text;
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    EXPECT_EQ(Shown.join(u'|').toStdString(),
              "Convert to|Destination|Rotate|Document\\Size|Document\\Quality|Document\\Color space|Header\\Text|"
              "Header\\Image|Footer\\Text|Footer\\Image|Combine|File name template|Language|Generate");
    // The target reads "JPEG" on the page but the command line calls it "JPG", so the caption
    // cannot be reused for this check.
    for (const char* Part : {"-c JPG", "-dpi 200", "-jq 55", "-jsc gray"})
        EXPECT_TRUE(Text.contains(QLatin1String(Part))) << Part << " in\n" << Text.toStdString();
}

TEST_F(ProductWizardsEndToEnd, LedgerlineToPdf)
{
    const QString Target = Dir.filePath(QStringLiteral("code"));
    TPageActions Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, QStringLiteral("PDF")), true; }},
        {"Destination",
         [this](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFolder")->setText(Dir.path());
             return true;
         }},
    };
    AcceptPages(Actions, DocumentPages);
    // The order of these calls has no bearing on the walk. Actions are looked up by caption, and
    // the scheme decides which page comes next.
    AcceptPages(Actions, {"File name template", "Paper", "Document\\Fonts"});
    AddCodePages(Actions, Target);
    Run(QStringLiteral("Ledgerline"), Actions);
    QString Text;
    ASSERT_TRUE(ReadCode(Target, Text)) << Target.toStdString();
    // "Document\\Page settings" and "Document\\Margins" are accepted above but must not show up
    // here, while "Document\\Fonts" follows the shared pages.
    EXPECT_EQ(Shown.join(u'|').toStdString(),
              "Convert to|Destination|File name template|Paper|Header\\Text|Header\\Image|Footer\\Text|"
              "Footer\\Image|Document\\Properties|Document\\Encryption|Document\\Sign|Document\\Fonts|Language|"
              "Generate");
    EXPECT_TRUE(Text.contains(QStringLiteral("-c PDF"))) << Text.toStdString();
}

TEST_F(ProductWizardsEndToEnd, LiteralTaskCheckRunsTheProductPagesToTheFinishPage)
{
    // the check as written: a missing task ends the scheme check
    const TSchemeCheckHook Saved = SchemeCheckHook();
    // The hook is shared by the whole process, so the former one is kept in Saved and put back
    // after the run.
    SchemeCheckHook() = [](TProjectData&, TxmlNode* Scheme) {
        CheckSchemeTasks(Scheme);
        CheckConvertTasks(Scheme);
    };
    const QString CommandFile = Dir.filePath(QStringLiteral("convert.bat"));
    // There is no action for "Convert to" and none for the code pages: with the check failing, the
    // walk starts at "Destination" and ends at "Start conversion". Either of the others would be
    // reported as unexpected.
    TPageActions Actions = {
        {"Destination",
         [this](TCodeWizardForm& Form) {
             PageControl<QLineEdit>(Form, "edFolder")->setText(Dir.path());
             return true;
         }},
        {"Start conversion",
         [&CommandFile, this](TCodeWizardForm& Form) {
             (*Dialogs)->AnswerFile(TDialogKind::Save, CommandFile);
             PageControl<QPushButton>(Form, "btnSaveBat")->click();
             // Saving the batch file leaves the wizard open. Cancel closes it, so that Run does
             // not count it as left open.
             Form.bnCancel->click();
             return false;
         }},
    };
    AcceptPages(Actions, DocumentPages);
    // the wizard still runs, but the start-up failed
    Run(QStringLiteral("Quirewell"), Actions, StartupFailureExitCode);
    // Put back before the checks, since the ASSERT_TRUE below can leave the test early and later
    // tests would then run with this hook.
    SchemeCheckHook() = Saved;

    // value(0) yields an empty string if no message was recorded, so the check fails with a
    // readable text instead of reading past the list.
    EXPECT_EQ((*Messages)->Texts().value(0), QStringLiteral("Can not find convert task for PDF"));
    EXPECT_EQ(Shown.first(), QStringLiteral("Destination")) << "the code wizard's pages are not merged";
    EXPECT_EQ(Shown.last(), QStringLiteral("Start conversion"));
    QFile Command(CommandFile);
    ASSERT_TRUE(Command.open(QIODevice::ReadOnly)) << CommandFile.toStdString();
    const QString Text = QString::fromUtf8(Command.readAll());
    // No target was chosen, so the preset format stays: RTF, as in the default walk of this
    // product.
    EXPECT_TRUE(Text.contains(QStringLiteral("-c RTF"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(Dir.path())) << Text.toStdString();
}

}  // namespace
