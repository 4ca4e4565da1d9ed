/*
 * Builds six wizard pages for spreadsheet conversion and copies their settings between widgets and
 * the wizard's option set. A page creates its controls in its constructor, fills them in Load and
 * writes them back in Save, and both methods run the base class version first. No page keeps a
 * copy of the options: the properties object is fetched again on each Load and Save. Two of the
 * pages edit the same page-separation setting, so the one saved last decides it. RegisterXlsPages
 * ties the page classes to their names.
 */
#include "snippetry/wizard/pages/xls_pages.h"

#include "platform/core/date_time.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Must stay in lower case, because cbPageSepClick searches a lower-cased copy of the template for
// it; a capital letter here would never match.
const QString WorksheetMacro = QStringLiteral("[worksheet]");

// Makes the wrapped, indented hint shown under a control. Wrapping keeps a long hint from forcing
// the page wider, and Parent owns the label.
QLabel* Note(const QString& Text, QWidget* Parent)
{
    auto* Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    Label->setIndent(20);
    return Label;
}

}  // namespace

// The typed view of the option set that the pages derived from this class share. They dereference
// the result directly, so an option set of this type has to be in place before their Load or Save
// runs.
TXLSConvertProperties* TCommonXLSWizardFrame::GetProperties() const
{
    return OptionSetAs<TXLSConvertProperties>(*this);
}

// ------------------------------------------------------------ XLSTemplate

TXLSWizardFileTemplateFrame::TXLSWizardFileTemplateFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Enter the template to create files for every page. The # sign will be "
                                   "replaced by page number"));
    QWidget* Page = Client();
    edTemplate = MakeTemplateEdit(Page);
    cbPageSep = MakeCheckBox(QStringLiteral("Every page into separate file"), "cbPageSep", Page);
    auto* Grid = new QGridLayout;
    Grid->addWidget(edTemplate, 0, 0, 1, 2);
    // The counter's controls start at grid row 1 and the check box below goes to row 3, which
    // leaves rows 1 and 2 to the counter. Moving either one means renumbering the other.
    Counter = TTemplateCounter::Make(Grid, 1, Page);
    Grid->addWidget(cbPageSep, 3, 0, 1, 2);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Grid);
    Layout->addStretch();
    // Connected to clicked and not to toggled: setChecked in Load does not emit clicked, so
    // loading a page never rewrites the stored template. Only a real click edits the text.
    connect(cbPageSep, &QCheckBox::clicked, this, [this] { cbPageSepClick(); });
    connect(edTemplate, &TButtonEdit::ButtonClick, this, [this] {
        // The dialog is modal and lives on the stack. It only shows help, so its result is ignored
        // and the template text stays as typed.
        TXLSTemplateDialog Dialog(this);
        Dialog.exec();
    });
}

void TXLSWizardFileTemplateFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    TXLSConvertProperties* Props = GetProperties();
    cbPageSep->setChecked(Props->PageSeparate());
    edTemplate->setText(Props->FileNameTemplate());
    Counter.Load(Props->FileNameTemplateCounter());
}

// Keeps the template in step with the check box. Ticking it adds the worksheet macro so that the
// separate files get different names; clearing it takes the macro out again. The change is made
// only in the edit field and reaches the options in Save.
void TXLSWizardFileTemplateFrame::cbPageSepClick()
{
    QString Template = edTemplate->text();
    // The search ignores case, so "[Worksheet]" typed by hand is found too. Only the first
    // occurrence is handled.
    const qsizetype At = Template.toLower().indexOf(WorksheetMacro);
    if (!cbPageSep->isChecked()) {
        if (At < 0)
            return;
        // An underscore directly before the macro goes with it, undoing what ticking the box adds.
        // For "a_[worksheet].pdf" At is 2 and the character at 1 is an underscore, so 12
        // characters are removed from position 1 and "a.pdf" is left. The At > 0 test guards the
        // look at the previous character when the macro opens the template.
        const bool Underscore = At > 0 && Template.at(At - 1) == u'_';
        Template.remove(Underscore ? At - 1 : At, WorksheetMacro.size() + (Underscore ? 1 : 0));
    } else {
        // A template that already has the macro or a # sign already varies from page to page, so
        // it is left alone. This also stops repeated clicks from adding the macro twice.
        if (At >= 0 || Template.contains(u'#'))
            return;
        Template = ExtractFileBaseName(Template, true) + u'_' + WorksheetMacro + ExtractFileExt(Template);
    }
    edTemplate->setText(Template);
}

void TXLSWizardFileTemplateFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSConvertProperties* Props = GetProperties();
    Props->SetPageSeparate(cbPageSep->isChecked());
    Props->SetFileNameTemplate(edTemplate->text());
    Props->SetFileNameTemplateCounter(Counter.Save());
}

// The help text is put together once, when the dialog is constructed, so the time sample is the
// moment of opening: at 14:05:09 it reads 140509. The translated example sentence is escaped
// because it is inserted into HTML.
TXLSTemplateDialog::TXLSTemplateDialog(QWidget* Parent)
    : TTemplateHelpDialog(
        QStringLiteral("<ul>") + MacroHelpRow(QStringLiteral("[name]"), "source file name")
            + MacroHelpRow(QStringLiteral("[worksheet]"), "Worksheet name")
            + MacroHelpRow(QStringLiteral("[date:format]"), "current date") + QStringLiteral("<ul>")
            + MacroHelpRow(QStringLiteral("YYYY"), "current Year") + MacroHelpRow(QStringLiteral("MM"), "current Month")
            + MacroHelpRow(QStringLiteral("DD"), "current Day") + MacroHelpRow(QStringLiteral("HH"), "current Hour")
            + MacroHelpRow(QStringLiteral("NN"), "current Minute")
            + MacroHelpRow(QStringLiteral("SS"), "current Second") + QStringLiteral("</ul>")
            + TranslateText(QStringLiteral("e.g [date:hhmmss] - current time")).toHtmlEscaped() + QStringLiteral(" (")
            + FormatDateTime(QStringLiteral("hhnnss"), Now()) + QStringLiteral(")")
            + MacroHelpRow(QStringLiteral("#"), "page number") + QStringLiteral("</ul>"),
        Parent)
{}

// ------------------------------------------------------------ XLSProps

TXLSWizardPropFrame::TXLSWizardPropFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Setup document properties"));
    QWidget* Page = Client();
    cbSeparate = MakeCheckBox(QStringLiteral("Every Sheet into separate file"), "cbSeparate", Page);
    cbPrintGrid = MakeCheckBox(QStringLiteral("Print grid lines"), "cbPrintGrid", Page);
    rbAllSheets = MakeRadioButton(QStringLiteral("Get &all sheets"), "rbAllSheets", Page);
    rbSelectedSheets = MakeRadioButton(QStringLiteral("&Extract only selected sheets"), "rbSelectedSheets", Page);
    edSheets = new QLineEdit(Page);
    edSheets->setObjectName(QStringLiteral("edSheets"));
    StackControls(Page,
                  {cbSeparate, cbPrintGrid, rbAllSheets, rbSelectedSheets, edSheets,
                   Note(QStringLiteral("e.g. 10,15,18-20,25-35\nUse [n] to calculate pages from the end\n[2]-[1] - "
                                       "extract last two pages"),
                        Page)});
}

void TXLSWizardPropFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    TXLSConvertProperties* Props = GetProperties();
    cbSeparate->setChecked(Props->PageSeparate());
    cbPrintGrid->setChecked(Props->PrintGridLines());
    // An empty sheet list stands for all sheets, so the radio button is derived from the text and
    // not from a setting of its own. A list of blanks counts as empty after trimming.
    const QString Sheets = Props->Sheets().trimmed();
    (Sheets.isEmpty() ? rbAllSheets : rbSelectedSheets)->setChecked(true);
    edSheets->setText(Sheets);
}

void TXLSWizardPropFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSConvertProperties* Props = GetProperties();
    Props->SetPageSeparate(cbSeparate->isChecked());
    Props->SetPrintGridLines(cbPrintGrid->isChecked());
    // Choosing all sheets stores an empty list and drops whatever was typed. Choosing selected
    // sheets with nothing typed stores the same empty list, so the page comes back with all sheets
    // chosen.
    Props->SetSheets(rbAllSheets->isChecked() ? QString() : edSheets->text().trimmed());
}

// ------------------------------------------------------------ XLSTextProps

TXLSWizardTextPropFrame::TXLSWizardTextPropFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select Text options"));
    QWidget* Page = Client();
    // The radio buttons are children of this box, which makes them exclusive among themselves.
    // Save relies on at most one being checked.
    gbDelimiter = new QGroupBox(QStringLiteral("Text delimiter"), Page);
    gbDelimiter->setObjectName(QStringLiteral("gbDelimiter"));
    rbNone = MakeRadioButton(QStringLiteral("None"), "rbNone", gbDelimiter);
    rbTab = MakeRadioButton(QStringLiteral("Tab"), "rbTab", gbDelimiter);
    rbSpace = MakeRadioButton(QStringLiteral("Space"), "rbSpace", gbDelimiter);
    rbCSV = MakeRadioButton(QStringLiteral("CSV"), "rbCSV", gbDelimiter);
    rbOther = MakeRadioButton(QStringLiteral("Other"), "rbOther", gbDelimiter);
    rbFixedWidth = MakeRadioButton(QStringLiteral("Fixed width"), "rbFixedWidth", gbDelimiter);
    edDelimiter = new QLineEdit(gbDelimiter);
    edDelimiter->setObjectName(QStringLiteral("edDelimiter"));
    auto* Grid = new QGridLayout(gbDelimiter);
    Grid->addWidget(rbNone, 0, 0);
    Grid->addWidget(rbTab, 1, 0);
    Grid->addWidget(rbSpace, 2, 0);
    Grid->addWidget(rbCSV, 0, 1);
    Grid->addWidget(rbOther, 1, 1);
    Grid->addWidget(edDelimiter, 1, 2);
    Grid->addWidget(rbFixedWidth, 2, 1);
    cbCombine = MakeCheckBox(QStringLiteral("Combine all sheets into one file"), "cbCombine", Page);
    cbAnsi = MakeCheckBox(QStringLiteral("Ansi Code Page"), "cbAnsi", Page);
    cbRoundUp = MakeCheckBox(QStringLiteral("Round up to column format"), "cbRoundUp", Page);
    StackControls(Page, {gbDelimiter, cbCombine, cbAnsi, cbRoundUp});
    // Buttons() copies the member pointers, so this loop has to come after all six buttons are
    // created.
    for (const auto& [Button, Value] : Buttons())
        connect(Button, &QRadioButton::clicked, this, [this] { rbClick(); });
}

// The single mapping between radio buttons and delimiter values, used by the constructor, Load and
// Save. A new delimiter needs an entry here to get its click handler and to be loaded and saved; a
// stored value without an entry falls back to the Other button in Load.
QList<std::pair<QRadioButton*, TTextDelimiter>> TXLSWizardTextPropFrame::Buttons() const
{
    return {{rbNone, TXLSConvertProperties::tdNone},   {rbTab, TXLSConvertProperties::tdTab},
            {rbSpace, TXLSConvertProperties::tdSpace}, {rbCSV, TXLSConvertProperties::tdCSV},
            {rbOther, TXLSConvertProperties::tdOther}, {rbFixedWidth, TXLSConvertProperties::tdFixedWidth}};
}

// This page derives from TCommonWizardFrame and not from TCommonXLSWizardFrame, so it has no
// GetProperties and makes the same cast itself.
TXLSConvertProperties* TXLSWizardTextPropFrame::Options() const
{
    return OptionSetAs<TXLSConvertProperties>(*this);
}

void TXLSWizardTextPropFrame::Load()
{
    TCommonWizardFrame::Load();
    // Stays alive to the end of the method, so it also spans the closing rbClick call, which
    // reports a change through Changed.
    const TFrameUpdate Loading(*this);
    TXLSConvertProperties* Props = Options();
    bool Matched = false;
    for (const auto& [Button, Value] : Buttons())
        if (Value == Props->TextDelimiter()) {
            Button->setChecked(true);
            Matched = true;
        }
    if (!Matched) {
        rbOther->setChecked(true);
        edDelimiter->setText(Props->TextDelimiterOther().isEmpty() ? QStringLiteral(";") : Props->TextDelimiterOther());
    }
    cbCombine->setChecked(Props->CombineSheets());
    cbAnsi->setChecked(Props->AnsiCodePage());
    cbRoundUp->setChecked(Props->RoundUp());
    // Rounding is offered for CSV output only. The hidden box still holds the loaded value, so
    // Save writes it back unchanged for other targets.
    cbRoundUp->setVisible(Props->ConvertType() == TXLSConvertProperties::xtCSV);
    // Checking a button from code emits no clicked signal, so the handler is called by hand to
    // bring the edit field's enabled state in line with the loaded choice.
    rbClick();
}

void TXLSWizardTextPropFrame::rbClick()
{
    edDelimiter->setEnabled(rbOther->isChecked());
    // The delimiter decides whether the fixed-width page is shown.
    Changed();
}

void TXLSWizardTextPropFrame::Save()
{
    TCommonWizardFrame::Save();
    TXLSConvertProperties* Props = Options();
    // At most one button is checked, so at most one value is written; with none checked the stored
    // delimiter stays as it was.
    for (const auto& [Button, Value] : Buttons())
        if (Button->isChecked())
            Props->SetTextDelimiter(Value);
    // The custom delimiter is a single character: "||" is stored as "|" and an empty field as a
    // space. For the other choices the stored custom character is left untouched.
    if (rbOther->isChecked()) {
        const QString Text = edDelimiter->text();
        Props->SetTextDelimiterOther(Text.isEmpty() ? QStringLiteral(" ") : Text.left(1));
    }
    Props->SetCombineSheets(cbCombine->isChecked());
    Props->SetAnsiCodePage(cbAnsi->isChecked());
    Props->SetRoundUp(cbRoundUp->isChecked());
}

// ------------------------------------------------------------ XLSTools

TXLSWizardToolsFrame::TXLSWizardToolsFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select additional processing steps"));
    QWidget* Page = Client();
    cbAddHyperlinks = MakeCheckBox(QStringLiteral("Convert URLs to hyperlinks"), "cbAddHyperlinks", Page);
    cbRemoveHyperlinks = MakeCheckBox(QStringLiteral("Remove hyperlinks"), "cbRemoveHyperlinks", Page);
    cbNumbersToText = MakeCheckBox(QStringLiteral("Convert numbers to text"), "cbNumbersToText", Page);
    cbTextToNumbers = MakeCheckBox(QStringLiteral("Convert text to numbers"), "cbTextToNumbers", Page);
    StackControls(Page, {cbAddHyperlinks, cbRemoveHyperlinks, cbNumbersToText, cbTextToNumbers});
}

// Pairs each check box with its tool flag for both Load and Save, so a tool added here is handled
// in both directions.
QList<std::pair<QCheckBox*, TXLSToolsOptions::TXLSTool>> TXLSWizardToolsFrame::Boxes() const
{
    return {{cbAddHyperlinks, TXLSToolsOptions::xlstAddHyperlinks},
            {cbRemoveHyperlinks, TXLSToolsOptions::xlstRemoveHyperlinks},
            {cbNumbersToText, TXLSToolsOptions::xlstNumbersToText},
            {cbTextToNumbers, TXLSToolsOptions::xlstTextToNumbers}};
}

void TXLSWizardToolsFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    const TXLSToolsOptions::TXLSTools Tools = GetProperties()->Tools()->Tools();
    for (const auto& [Box, Tool] : Boxes())
        Box->setChecked(Tools.testFlag(Tool));
}

void TXLSWizardToolsFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    // The set starts empty and is rebuilt from the boxes, then replaces the stored one as a whole.
    // A flag without a box in Boxes() is therefore cleared by saving this page.
    TXLSToolsOptions::TXLSTools Tools;
    for (const auto& [Box, Tool] : Boxes())
        Tools.setFlag(Tool, Box->isChecked());
    GetProperties()->Tools()->SetTools(Tools);
}

// ------------------------------------------------------------ XLSPDFFonts

TXLSWizardPDFFontsFrame::TXLSWizardPDFFontsFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Embedded fonts management"));
    QWidget* Page = Client();
    cbFontMapping = new QComboBox(Page);
    cbFontMapping->setObjectName(QStringLiteral("cbFontMapping"));
    // The order of these entries has to follow the values of TFontMapping, because Load and Save
    // convert between the enum and the list index by a plain cast.
    cbFontMapping->addItems({QStringLiteral("Replace standart fonts by internal fonts. (optimum file size/accuracy)"),
                             QStringLiteral("Replace all fonts by internal fonts. (smaller file size)"),
                             QStringLiteral("Do not replace any font. (maximum file size)")});
    chkEmbed = MakeCheckBox(QStringLiteral("Embed all fonts"), "chkEmbed", Page);
    chkSubset = MakeCheckBox(QStringLiteral("Subset fonts when embedding"), "chkSubset", Page);
    chkKerning = MakeCheckBox(QStringLiteral("Kerning"), "chkKerning", Page);
    StackControls(Page,
                  {cbFontMapping, chkEmbed, Note(QStringLiteral("The file will be properly displayed on any pc"), Page),
                   chkSubset, Note(QStringLiteral("Embed only characters from the font used in the file"), Page),
                   chkKerning, Note(QStringLiteral("Adjust the space between characters for a better view"), Page)});
}

void TXLSWizardPDFFontsFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    TXLSConvertProperties* Props = GetProperties();
    cbFontMapping->setCurrentIndex(int(Props->FontMapping()));
    chkEmbed->setChecked(Props->FontEmbedAll());
    chkSubset->setChecked(Props->FontSubsetEmbed());
    chkKerning->setChecked(Props->FontKerning());
}

void TXLSWizardPDFFontsFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSConvertProperties* Props = GetProperties();
    // The index is -1 while nothing is selected, for example after Load was given a value outside
    // the list. The stored mapping is then kept, as -1 must not be cast to the enum.
    if (cbFontMapping->currentIndex() >= 0)
        Props->SetFontMapping(TXLSConvertProperties::TFontMapping(cbFontMapping->currentIndex()));
    Props->SetFontEmbedAll(chkEmbed->isChecked());
    Props->SetFontSubsetEmbed(chkSubset->isChecked());
    Props->SetFontKerning(chkKerning->isChecked());
}

// ------------------------------------------------------------ XLSTableOptions

TXLSWizardTableOptionsFrame::TXLSWizardTableOptionsFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Table options"));
    cbFirstRowIsHeader = MakeCheckBox(QStringLiteral("First row contains header"), "cbFirstRowIsHeader", Client());
    StackControls(Client(), {cbFirstRowIsHeader});
}

void TXLSWizardTableOptionsFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    cbFirstRowIsHeader->setChecked(GetProperties()->FirstRowIsHeader());
}

void TXLSWizardTableOptionsFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    GetProperties()->SetFirstRowIsHeader(cbFirstRowIsHeader->isChecked());
}

// A page class added to this file also needs a line here to be registered under a name.
// TXLSTemplateDialog has none because the template page opens it directly.
void RegisterXlsPages()
{
    RegisterWizardFrame(FrameClassOf<TXLSWizardFileTemplateFrame>(), QStringLiteral("XLSTemplate"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardPropFrame>(), QStringLiteral("XLSProps"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardTextPropFrame>(), QStringLiteral("XLSTextProps"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardToolsFrame>(), QStringLiteral("XLSTools"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardPDFFontsFrame>(), QStringLiteral("XLSPDFFonts"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardTableOptionsFrame>(), QStringLiteral("XLSTableOptions"));
}
