// The spreadsheet and PDF converter products run through the whole program
// with schemes of their own in the program folder: their pages driven as a
// user would, and the command line of the code they produce.

#include "scheme_walk_fixture.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/options/project_globals.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The two targets bring up the "Convert to" page, and the "if" conditions decide which of the
// others follow. In "cmd" a key ties a property to a switch: TextDelimiter at tdOther picks the
// subkey "Other" and gives "-td Other". The raw string ends at the first closing parenthesis
// followed by a quote, so no attribute value may end in a parenthesis.
const QByteArray LedgerlineScheme = R"(<?xml version="1.0"?>
<converters wizard="Ledgerline">
  <convert name="TXT" value="TXT" options="noconv"/>
  <convert name="CSV" value="CSV" options="noconv"/>
</converters>
<filter>
  <item ext="xls;xlsx"/>
</filter>
<wizard caption="Ledgerline" width="520" height="480">
  <page class="XLSTemplate" caption="File name template" if="wizardShowTemplate=True"/>
  <page class="XLSTextProps" caption="Text options" if="wizardShowTextProps=True"/>
  <page class="XLSFixedWidth" caption="Columns width" if="wizardShowFixedWidth=True"/>
  <page class="finish" caption="Start conversion"/>
</wizard>
<cmd>
  <key name="td" property="TextDelimiter" desc="Field delimiter of text output">
    <subkey name="(N)one" value="tdNone" desc="No delimiter"/>
    <subkey name="(T)ab" value="tdTab" desc="Tab"/>
    <subkey name="CSV" value="tdCSV" desc="List separator of the locale"/>
    <subkey name="Semi" value="tdSemi" desc="Semicolon"/>
    <subkey name="Other" value="tdOther" desc="The delimiter given with tdo"/>
  </key>
  <key name="tdo" property="TextDelimiterOther" desc="Other field delimiter"/>
</cmd>
)";

// Conditions on ConvertType split the pages between the targets: "Page break" belongs to TXT,
// "Extract Pages" and "Document\Options" to PDF. The keys have no subkeys, so the property's own
// value follows the switch, as in "-rotate 90".
const QByteArray VellumScheme = R"(<?xml version="1.0"?>
<converters wizard="Vellum">
  <convert name="PDF" value="PDF" options="noconv"/>
  <convert name="TXT" value="TXT" options="noconv"/>
</converters>
<filter>
  <item ext="pdf"/>
</filter>
<wizard caption="Vellum" width="520" height="480">
  <page class="PDFPageBreak" caption="Page break" if="ConvertType=pdtTXT"/>
  <page class="PDFRotate" caption="Rotate" if="wizardShowRotate=true"/>
  <page class="PDFExtractPages" caption="Extract Pages" if="ConvertType=pdtPDF"/>
  <page class="PDFOptions" caption="Document\Options" if="ConvertType=pdtPDF"/>
  <page class="PDFFileTemplate" caption="File name template" if="_IsNeedTemplate=true"/>
  <page class="finish" caption="Start conversion"/>
</wizard>
<cmd>
  <key name="t" property="FileNameTemplate" desc="File name template"/>
  <key name="p" property="ExtractPages" desc="Pages to convert"/>
  <key name="rotate" property="RotationAngle" desc="Rotate pages"/>
</cmd>
)";

class ConverterPagesEndToEnd : public TSchemeWalkTest
{
protected:
    void SetUp() override
    {
        // The base part goes first, since WriteScheme and the folder it writes to belong to it.
        TSchemeWalkTest::SetUp();
        WriteScheme(QStringLiteral("Ledgerline"), LedgerlineScheme);
        WriteScheme(QStringLiteral("Vellum"), VellumScheme);
    }

    // Runs the product through its pages; answers the code's text.
    QString RunProduct(const QString& Product, TPageActions Actions)
    {
        const QString Target = Dir.filePath(Product);
        // Actions is a copy, so the steps for the closing "Language" and "Generate" pages can be
        // added here and the tests list just the product's own pages.
        AddCodePages(Actions, Target);
        Run(Product, Actions);
        QString Text;
        // ASSERT_TRUE can't be used in a function that returns a value, so a failed read is
        // recorded and the text is returned as it stands.
        EXPECT_TRUE(ReadCode(Target, Text));
        return Text;
    }
};

TEST_F(ConverterPagesEndToEnd, LedgerlineTextWithAnotherDelimiter)
{
    // The short actions use the comma operator: the step runs first, then true is answered so that
    // the walk goes on.
    const QString Text =
        RunProduct(QStringLiteral("Ledgerline"),
                   {{"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, "TXT"), true; }},
                    {"File name template", [](TCodeWizardForm&) { return true; }},
                    {"Text options", [](TCodeWizardForm& Form) {
                         // Selects the custom delimiter before filling in its field, in the order
                         // a user would.
                         PageControl<QRadioButton>(Form, "rbOther")->click();
                         PageControl<QLineEdit>(Form, "edDelimiter")->setText(QStringLiteral(";"));
                         return true;
                     }}});
    // "Columns width" is missing because fixed width was not chosen, and the scheme's finish page
    // doesn't appear.
    EXPECT_EQ(Shown.join('|').toStdString(), "Convert to|File name template|Text options|Language|Generate");
    // One choice yields two switches: "-td" carries the subkey's name, not the value tdOther, and
    // "-tdo" carries the character itself.
    EXPECT_TRUE(Text.contains(QStringLiteral("-td Other"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("-tdo ;"))) << Text.toStdString();
    EXPECT_TRUE((*Messages)->Texts().isEmpty()) << (*Messages)->Texts().join('\n').toStdString();
}

TEST_F(ConverterPagesEndToEnd, LedgerlineFixedWidthPageFollowsTheDelimiter)
{
    // Differs from the test above in one click, "rbFixedWidth" in place of "rbOther", so a
    // different page list comes from that choice alone.
    const QString Text = RunProduct(
        QStringLiteral("Ledgerline"),
        {{"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, "TXT"), true; }},
         {"File name template", [](TCodeWizardForm&) { return true; }},
         {"Text options",
          [](TCodeWizardForm& Form) { return PageControl<QRadioButton>(Form, "rbFixedWidth")->click(), true; }},
         {"Columns width", [](TCodeWizardForm&) { return QCoreApplication::processEvents(), true; }}});
    // "Columns width" depends on a choice made one page earlier, so its condition has to be judged
    // during the walk and not once at the start.
    EXPECT_EQ(Shown.join('|').toStdString(),
              "Convert to|File name template|Text options|Columns width|Language|Generate");
    EXPECT_FALSE(Text.contains(QStringLiteral("-td Other"))) << Text.toStdString();
}

TEST_F(ConverterPagesEndToEnd, VellumRotationAndPages)
{
    const QString Text =
        RunProduct(QStringLiteral("Vellum"),
                   {{"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, "PDF"), true; }},
                    {"Rotate",
                     [](TCodeWizardForm& Form) {
                         // The clockwise button has to come out as "-rotate 90" in the code.
                         PageControl<QRadioButton>(Form, "rbRotateCW")->click();
                         return true;
                     }},
                    {"Extract Pages",
                     [](TCodeWizardForm& Form) {
                         // Switches from all pages to a selection; the range 2-5 set next is
                         // expected behind "-p".
                         PageControl<QRadioButton>(Form, "rbSelectedPages")->click();
                         PageControl<QLineEdit>(Form, "edPages")->setText(QStringLiteral("2-5"));
                         return true;
                     }},
                    {"Document\\Options", [](TCodeWizardForm&) { return true; }},
                    {"File name template", [](TCodeWizardForm&) { return true; }}});
    // "Page break" is absent, as its condition asks for the TXT target.
    EXPECT_EQ(Shown.join('|').toStdString(),
              "Convert to|Rotate|Extract Pages|Document\\Options|File name template|Language|Generate")
        << "extracting pages asks for the template of the pieces";
    EXPECT_TRUE(Text.contains(QStringLiteral("-rotate 90"))) << Text.toStdString();
    // The page range is written in quotes, the angle above without.
    EXPECT_TRUE(Text.contains(QStringLiteral("-p \"2-5\""))) << Text.toStdString();
}

TEST_F(ConverterPagesEndToEnd, VellumTextShowsThePageBreak)
{
    const QString Text =
        RunProduct(QStringLiteral("Vellum"),
                   {{"Convert to", [](TCodeWizardForm& Form) { return ChooseTarget(Form, "TXT"), true; }},
                    {"Page break",
                     [](TCodeWizardForm& Form) {
                         PageControl<QRadioButton>(Form, "rbPageBreak")->click();
                         return true;
                     }},
                    {"File name template", [](TCodeWizardForm&) { return true; }}});
    // With TXT the rotate, extract and options pages drop out, while the template page is shown
    // although no pages were extracted.
    EXPECT_EQ(Shown.join('|').toStdString(), "Convert to|Page break|File name template|Language|Generate");
    // The rotate page was not shown, so its switch must not slip into the command line.
    EXPECT_FALSE(Text.contains(QStringLiteral("-rotate"))) << Text.toStdString();
}

}  // namespace

namespace {

TEST_F(ConverterPagesEndToEnd, OptionClassesRegisterInStartUpOrder)
{
    // Emptied first because a run in the same process may have filled the registry already; the
    // order checked below then comes from this one call.
    OptionClasses().Clear();
    RegisterOptionClasses();
    const QStringList Names = OptionClasses().Names();
    const qsizetype Spreadsheet = Names.indexOf(QStringLiteral("TXLSConvertProperties"));
    // indexOf answers -1 for an unknown name. The test stops in that case, because the positions
    // below are measured from this one.
    ASSERT_GE(Spreadsheet, 0);
    EXPECT_GT(Spreadsheet, Names.indexOf(QStringLiteral("TPDFPrintProperties")));
    // Directly behind, not just later: with the spreadsheet class at 7 this one has to be at 8.
    EXPECT_EQ(Names.indexOf(QStringLiteral("TPDFConvertProperties")), Spreadsheet + 1);
    EXPECT_GT(Names.indexOf(QStringLiteral("TCADConvertProperties")),
              Names.indexOf(QStringLiteral("TImageConvertProperties")));
    // PropertiesClass follows the latest registration, so a class registered after this one would
    // change what it names.
    EXPECT_EQ(PropertiesClass.ClassName(), QStringLiteral("TCADConvertProperties")) << "the last one registered";
}

}  // namespace
