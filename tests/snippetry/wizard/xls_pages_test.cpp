/*
 * Checks the wizard pages for file name templates, paper, document and text properties, tools,
 * fonts and tables against TXLSConvertProperties. Most tests run a table of cases: they set the
 * options, open a page with OpenPage, compare its controls, call Save and compare the options
 * again. Several cases don't come back as they went in, because a page normalises what it loads.
 * Options is shared by the cases of a test, so a value stays set until a later case or Save
 * replaces it.
 */
#include "snippetry/wizard/pages/xls_pages.h"

#include "format_pages_fixture.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

using TXLS = TXLSConvertProperties;

// Each test gets its own Options with default values, which some tests rely on for their first
// checks.
class XlsPages : public ::testing::Test
{
protected:
    TXLS Options;
};

TEST_F(XlsPages, RegisteredPagesAndTheirHeadings)
{
    const struct
    {
        const char* Name;
        const char* Heading;
    } Rows[] = {
        {"XLSTemplate",
         "Enter the template to create files for every page. The # sign will be replaced by page number"},
        {"XLSPaper", "Specifies the paper size"},
        {"XLSDocPaper", "Specify the paper size for Adobe PDF file"},
        {"XLSProps", "Setup document properties"},
        {"XLSTextProps", "Select Text options"},
        {"XLSTools", "Select additional processing steps"},
        {"XLSPDFFonts", "Embedded fonts management"},
        {"XLSTableOptions", "Table options"},
    };
    for (const auto& Row : Rows) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(QLatin1String(Row.Name));
        // ASSERT, because the next line calls through the pointer; the test ends at the first name
        // that isn't registered.
        ASSERT_NE(FrameClass, nullptr) << Row.Name;
        // Created without an owner widget, so the unique_ptr alone deletes the page.
        const std::unique_ptr<TCommonWizardFrame> Page = FrameClass->Create(nullptr);
        EXPECT_EQ(Page->Label1->text(), QLatin1String(Row.Heading)) << Row.Name;
    }
}

TEST_F(XlsPages, OtherOptionSetsAreRefused)
{
    TFormatTestProperties Other;
    // Built by hand and not with OpenPage, so that the Load that throws can be called on its own.
    // SetProperties accepts the foreign option set; the refusal comes from Load.
    auto Page = std::make_unique<TXLSWizardToolsFrame>();
    Page->SetProperties(&Other);
    EXPECT_THROW(Page->Load(), EConvertError);
}

TEST_F(XlsPages, PageSeparateEditsTheWorksheetMacro)
{
    // Unchecking removes the macro in any letter case, along with an underscore before it.
    // Checking inserts "_[worksheet]" before the extension, but not when the macro is already
    // there or a "#" already numbers the pages.
    const struct
    {
        const char* Template;
        bool Checked;
        const char* Expected;
    } Cases[] = {
        {"[Name]_[worksheet].txt", false, "[Name].txt"},
        {"[Name][WorkSheet].txt", false, "[Name].txt"},
        {"[Name].txt", true, "[Name]_[worksheet].txt"},
        {"[Name]#.txt", true, "[Name]#.txt"},
        {"[Name]_[worksheet].txt", true, "[Name]_[worksheet].txt"},
        {"[Name].txt", false, "[Name].txt"},
    };
    const auto Page = OpenPage<TXLSWizardFileTemplateFrame>(Options);
    for (const auto& Case : Cases) {
        Page->edTemplate->setText(QLatin1String(Case.Template));
        Page->cbPageSep->setChecked(Case.Checked);
        // In Qt, setChecked doesn't emit clicked, so the click handler is called directly.
        Page->cbPageSepClick();
        EXPECT_EQ(Page->edTemplate->text(), QLatin1String(Case.Expected)) << Case.Template;
    }
}

TEST_F(XlsPages, TemplateCounter)
{
    const struct
    {
        int Stored;
        bool FileCount;
        int Saved;
    } Cases[] = {{0, true, -1}, {-1, true, -1}, {5, false, 5}};
    // 0 and -1 both select the file count, and Save writes -1 for either, so a stored 0 doesn't
    // survive. Any other case here is a start number, 5, which enables the edit and is saved
    // unchanged.
    for (const auto& Case : Cases) {
        Options.SetFileNameTemplateCounter(Case.Stored);
        const auto Page = OpenPage<TXLSWizardFileTemplateFrame>(Options);
        EXPECT_EQ(Page->Counter.rbFileCount->isChecked(), Case.FileCount);
        EXPECT_EQ(Page->Counter.edCounter->isEnabled(), !Case.FileCount);
        Page->Save();
        EXPECT_EQ(Options.FileNameTemplateCounter(), Case.Saved);
        EXPECT_TRUE(Options.FileNameTemplateSetup());
    }
}

TEST_F(XlsPages, TemplateHelpDialogListsTheMacros)
{
    const auto Page = OpenPage<TXLSWizardFileTemplateFrame>(Options);
    QString Shown;
    // Queued before the signal below, which doesn't return until the modal dialog closes. The text
    // is copied while the dialog is still open; if no dialog appears, Shown stays empty and the
    // checks at the end fail.
    QTimer::singleShot(0, [&Shown] {
        if (auto* Dialog = qobject_cast<TXLSTemplateDialog*>(QApplication::activeModalWidget())) {
            Shown = Dialog->View->toPlainText();
            Dialog->bnOk->click();
        }
    });
    emit Page->edTemplate->ButtonClick();
    for (const char* Text : {"[worksheet]", "Worksheet name", "[date:format]", "current Second", "page number"})
        EXPECT_TRUE(Shown.contains(QLatin1String(Text))) << Text;
}

TEST_F(XlsPages, PaperList)
{
    const QStringList Items = XLSPaperItems();
    // The paper pages address this list by index, so its order and length matter to the tests
    // below: 0 is A2, 2 is A4 and 5 is Letter.
    ASSERT_EQ(Items.size(), 7);
    EXPECT_EQ(Items.first(), QStringLiteral("A2 16.5\" x 23.4\""));
    EXPECT_EQ(Items.last(), QStringLiteral("Legal 8.5\" x 14.0\""));
}

TEST_F(XlsPages, PaperPageLoadsAndSaves)
{
    // Names are matched without regard to case, so "letter" selects index 5. An empty name counts
    // as a common paper and gets A4, index 2. "Custom" and a name missing from the list, such as
    // "Tabloid", switch to the custom size, with the disabled list resting on A4.
    const struct
    {
        const char* Name;
        bool Common;
        int Item;
    } Cases[] = {{"letter", true, 5}, {"", true, 2}, {"Custom", false, 2}, {"Tabloid", false, 2}};
    for (const auto& Case : Cases) {
        Options.PDF_PaperSize()->SetName(QLatin1String(Case.Name));
        // The width is rounded on its way into the edit: 10.004 must show as exactly 10.0.
        Options.PDF_PaperSize()->SetWidth(10.004f);
        const auto Page = OpenPage<TXLSWizardPaperProp>(Options);
        EXPECT_EQ(Page->rbCommon->isChecked(), Case.Common) << Case.Name;
        EXPECT_EQ(Page->cbPapers->currentIndex(), Case.Item) << Case.Name;
        EXPECT_EQ(Page->cbPapers->isEnabled(), Case.Common);
        EXPECT_EQ(Page->edWidth->isEnabled(), !Case.Common);
        EXPECT_DOUBLE_EQ(Page->edWidth->Value(), 10.0);
    }
    const auto Page = OpenPage<TXLSWizardPaperProp>(Options);
    Page->rbCustom->setChecked(true);
    Page->edWidth->SetValue(5.5);
    Page->edHeight->SetValue(7.25);
    // Text that isn't a number is saved as 0 pages and raises no error.
    Page->edHPages->setText(QStringLiteral("x"));
    Page->edVPages->setText(QStringLiteral("3"));
    Page->chFitIn->setChecked(false);
    Page->rgOrientation->SetItemIndex(1);
    Page->Save();
    EXPECT_EQ(Options.PDF_PaperSize()->Name(), QStringLiteral("Custom"));
    EXPECT_FLOAT_EQ(Options.PDF_PaperSize()->Height(), 7.25f);
    EXPECT_EQ(Options.PDF_PaperSize()->Orientation(), TPaperProperties::poLandscape);
    EXPECT_EQ(Options.PrintNumberOfHorizontalPages(), 0);
    EXPECT_EQ(Options.PrintNumberOfVerticalPages(), 3);
    EXPECT_FALSE(Options.PrintToFit()) << "the box is saved after the counts";
    Page->rbCommon->setChecked(true);
    Page->cbPapers->setCurrentIndex(0);
    Page->Save();
    // Only the paper's name is stored, without the measurements that the list entry "A2 16.5\" x
    // 23.4\"" also shows.
    EXPECT_EQ(Options.PDF_PaperSize()->Name(), QStringLiteral("A2"));
}

TEST_F(XlsPages, DocPaperPage)
{
    Options.PDF_PaperSize()->SetName(QString());
    auto Page = OpenPage<TXLSWizardDocPaperProp>(Options);
    // An empty name means "Auto" on this page, whereas the paper page above shows A4 for it.
    EXPECT_EQ(Page->cbPapers->currentText(), QStringLiteral("Auto"));
    EXPECT_EQ(Page->cbPapers->count(), 8);
    // "Auto" sits in front of the seven papers and shifts them by one, so Letter is 6 here and 5
    // in XLSPaperItems.
    Page->cbPapers->setCurrentIndex(6);
    Page->cbFitPage->setChecked(false);
    Page->Save();
    EXPECT_EQ(Options.PDF_PaperSize()->Name(), QStringLiteral("Letter"));
    EXPECT_FALSE(Options.FitToPage());
    Options.PDF_PaperSize()->SetName(QStringLiteral("Custom"));
    Page = OpenPage<TXLSWizardDocPaperProp>(Options);
    EXPECT_EQ(Page->cbPapers->currentIndex(), 3) << "A4 for a name outside the table";
}

TEST_F(XlsPages, PropsPageSheets)
{
    // A sheet list of blanks counts as empty, which means all sheets.
    Options.SetSheets(QStringLiteral("  "));
    auto Page = OpenPage<TXLSWizardPropFrame>(Options);
    EXPECT_TRUE(Page->rbAllSheets->isChecked());
    Page->rbSelectedSheets->setChecked(true);
    // The blanks around the list are trimmed on Save.
    Page->edSheets->setText(QStringLiteral(" 1,3 "));
    // The box is the inverse of the option: checking it must turn CombineSheets off.
    Page->cbSeparate->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.Sheets(), QStringLiteral("1,3"));
    EXPECT_FALSE(Options.CombineSheets()) << "through the setter";
    Page = OpenPage<TXLSWizardPropFrame>(Options);
    EXPECT_TRUE(Page->rbSelectedSheets->isChecked());
    Page->rbAllSheets->setChecked(true);
    Page->Save();
    // All sheets is stored as an empty list, so choosing it has to clear the "1,3" saved before.
    EXPECT_TRUE(Options.Sheets().isEmpty());
}

TEST_F(XlsPages, TextPropsDelimiters)
{
    // Semicolon and comma load as "other", with the character in the edit, and are saved as
    // tdOther. A stored other character goes before the delimiter's own: tdComma with "|" shows
    // "|", while tdSemi with nothing stored shows ";". Tab and fixed width have buttons of their
    // own and come back unchanged.
    const struct
    {
        TTextDelimiter Stored;
        const char* Other;
        const char* Checked;
        const char* Edit;
        TTextDelimiter Saved;
        const char* SavedOther;
    } Cases[] = {
        {TXLS::tdSemi, "", "rbOther", ";", TXLS::tdOther, ";"},
        {TXLS::tdComma, "|", "rbOther", "|", TXLS::tdOther, "|"},
        {TXLS::tdTab, "", "rbTab", "", TXLS::tdTab, ""},
        {TXLS::tdFixedWidth, "", "rbFixedWidth", "", TXLS::tdFixedWidth, ""},
    };
    for (const auto& Case : Cases) {
        // A new option set for each case, so the other character saved by one case can't reach the
        // next.
        TXLS Props;
        Props.SetTextDelimiter(Case.Stored);
        Props.SetTextDelimiterOther(QLatin1String(Case.Other));
        const auto Page = OpenPage<TXLSWizardTextPropFrame>(Props);
        // The button is looked up by its Qt object name, so the names in the table must match
        // those the page gives its buttons.
        EXPECT_TRUE(Page->findChild<QRadioButton*>(QLatin1String(Case.Checked))->isChecked()) << Case.Checked;
        EXPECT_EQ(Page->edDelimiter->text(), QLatin1String(Case.Edit));
        EXPECT_EQ(Page->edDelimiter->isEnabled(), Page->rbOther->isChecked());
        Page->Save();
        EXPECT_EQ(Props.TextDelimiter(), Case.Saved);
        EXPECT_EQ(Props.TextDelimiterOther(), QLatin1String(Case.SavedOther));
    }
    const auto Page = OpenPage<TXLSWizardTextPropFrame>(Options);
    Page->rbOther->setChecked(true);
    Page->edDelimiter->clear();
    Page->Save();
    EXPECT_EQ(Options.TextDelimiterOther(), QStringLiteral(" ")) << "an emptied edit saves a blank";
}

TEST_F(XlsPages, RoundUpOnlyForCsv)
{
    for (const TXLSConvertType Type : {TXLS::xtCSV, TXLS::xtTXT, TXLS::xtPDF}) {
        Options.SetConvertType(Type);
        const auto Page = OpenPage<TXLSWizardTextPropFrame>(Options);
        // Without show the box would count as invisible for every type, and the CSV case would
        // fail.
        Page->show();
        EXPECT_EQ(Page->cbRoundUp->isVisible(), Type == TXLS::xtCSV) << int(Type);
    }
}

TEST_F(XlsPages, ToolsFontsAndTableOptions)
{
    Options.Tools()->SetTools(TXLSToolsOptions::xlstRemoveHyperlinks);
    const auto Tools = OpenPage<TXLSWizardToolsFrame>(Options);
    EXPECT_TRUE(Tools->cbRemoveHyperlinks->isChecked());
    EXPECT_FALSE(Tools->cbAddHyperlinks->isChecked());
    // Adds one tool to the one that was loaded. Comparing the whole set after Save shows that the
    // loaded flag is kept and that no unchecked box adds another.
    Tools->cbTextToNumbers->setChecked(true);
    Tools->Save();
    EXPECT_EQ(Options.Tools()->Tools(), TXLSToolsOptions::TXLSTools(TXLSToolsOptions::xlstRemoveHyperlinks
                                                                    | TXLSToolsOptions::xlstTextToNumbers));

    const auto Fonts = OpenPage<TXLSWizardPDFFontsFrame>(Options);
    EXPECT_EQ(Fonts->cbFontMapping->currentIndex(), 0);
    EXPECT_TRUE(Fonts->chkSubset->isChecked());
    // Index 2 of the list has to map to DontReplaceFonts, so the order of the entries matters.
    Fonts->cbFontMapping->setCurrentIndex(2);
    Fonts->chkKerning->setChecked(true);
    Fonts->Save();
    EXPECT_EQ(Options.FontMapping(), TXLS::DontReplaceFonts);
    EXPECT_TRUE(Options.FontKerning());

    const auto Table = OpenPage<TXLSWizardTableOptionsFrame>(Options);
    EXPECT_TRUE(Table->cbFirstRowIsHeader->isChecked());
    // The option is on by default, so only switching it off shows that Save writes it.
    Table->cbFirstRowIsHeader->setChecked(false);
    Table->Save();
    EXPECT_FALSE(Options.FirstRowIsHeader());
}

}  // namespace
