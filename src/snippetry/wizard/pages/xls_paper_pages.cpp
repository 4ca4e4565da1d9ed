// The two paper pages of the spreadsheet converter.

#include "platform/core/date_time.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/xls_pages.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Paper rows hold their sizes in points; dividing by this gives inches, so 612 points become 8.5.
constexpr double PointsPerInch = 72;
constexpr double MaxInches = 200;
// Stands in for an empty paper name on the XLSPaper page and for an unknown name in both lists.
// The result of looking it up is used without a check, so it must stay a name that FindPaperIndex
// finds.
const QString DefaultPaper = QStringLiteral("A4");

// One decimal and the inch sign: 842 points are 11.69 inches and show as 11.7". QString::number
// writes a point whatever the locale, hence the replacement by the separator of the format
// settings.
QString Inches(int Points)
{
    return QString::number(Points / PointsPerInch, 'f', 1).replace(u'.', FormatSettings().DecimalSeparator) + u'"';
}

// Load and Save of both pages cast between the item index and TPrinterOrientation, so the captions
// must keep the order of that enumeration.
TRadioGroup* OrientationGroup(QWidget* Parent)
{
    TRadioGroup* Group = MakeRadioGroup(QStringLiteral("Paper Orientation"), "rgOrientation",
                                        {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, Parent);
    Group->SetColumns(2);
    return Group;
}

QComboBox* PaperList(const QStringList& Items, QWidget* Parent)
{
    auto* List = new QComboBox(Parent);
    List->setObjectName(QStringLiteral("cbPapers"));
    List->addItems(Items);
    return List;
}

// Two decimals are the precision that Rounded prepares values for; change both together.
TFloatSpinEdit* InchEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new TFloatSpinEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->SetDecimals(2);
    Edit->SetMinValue(0);
    Edit->SetMaxValue(MaxInches);
    return Edit;
}

QLabel* Named(QLabel* Label, const char* Name)
{
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

QLineEdit* PagesEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    return Edit;
}

// Widening a float to double brings up its binary remainder: a stored 8.27 arrives as about
// 8.2700005. Rounding to hundredths gives the edits 8.27 again.
double Rounded(float Value)
{
    return std::round(double(Value) * 100) / 100;
}

}  // namespace

QStringList XLSPaperItems()
{
    QStringList Items;
    for (int Row = 1; Row < TXLSPaperSize::PaperCount; ++Row) {
        const TXLSPaperSize::TPaperRow& Paper = TXLSPaperSize::PaperRow(Row);
        Items << QString::fromLatin1(Paper.Name) + u' ' + Inches(Paper.Width) + QStringLiteral(" x ")
                     + Inches(Paper.Height);
    }
    return Items;
}

// ------------------------------------------------------------ XLSPaper

TXLSWizardPaperProp::TXLSWizardPaperProp(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Specifies the paper size"));
    QWidget* Page = Client();
    rgOrientation = OrientationGroup(Page);
    rbCommon = MakeRadioButton(QStringLiteral("Common"), "rbCommon", Page);
    cbPapers = PaperList(XLSPaperItems(), Page);
    rbCustom = MakeRadioButton(QStringLiteral("Custom"), "rbCustom", Page);
    lbWidth = Named(new QLabel(QStringLiteral("Width:"), Page), "lbWidth");
    lbHeight = Named(new QLabel(QStringLiteral("Height:"), Page), "lbHeight");
    lbWInch = Named(new QLabel(QStringLiteral("inch"), Page), "lbWInch");
    lbHInch = Named(new QLabel(QStringLiteral("inch"), Page), "lbHInch");
    edWidth = InchEdit("edWidth", Page);
    edHeight = InchEdit("edHeight", Page);
    chFitIn = MakeCheckBox(QStringLiteral("Fit large tables into"), "chFitIn", Page);
    edHPages = PagesEdit("edHPages", Page);
    edVPages = PagesEdit("edVPages", Page);
    lbl1 = Named(new QLabel(QStringLiteral("if unchecked the table that exceeds the page size will be placed to "
                                           "several pages"),
                            Page),
                 "lbl1");
    lbl1->setWordWrap(true);

    auto* Grid = new QGridLayout;
    Grid->addWidget(rbCommon, 0, 0);
    Grid->addWidget(cbPapers, 0, 1, 1, 3);
    Grid->addWidget(rbCustom, 1, 0);
    Grid->addWidget(lbWidth, 1, 1);
    Grid->addWidget(edWidth, 1, 2);
    Grid->addWidget(lbWInch, 1, 3);
    Grid->addWidget(lbHeight, 2, 1);
    Grid->addWidget(edHeight, 2, 2);
    Grid->addWidget(lbHInch, 2, 3);
    auto* Fit = new QGridLayout;
    Fit->addWidget(chFitIn, 0, 0);
    Fit->addWidget(edHPages, 0, 1);
    Fit->addWidget(new QLabel(QStringLiteral("page by width and"), Page), 0, 2);
    Fit->addWidget(edVPages, 1, 1);
    Fit->addWidget(new QLabel(QStringLiteral("page by height"), Page), 1, 2);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addWidget(rgOrientation);
    Layout->addLayout(Grid);
    Layout->addLayout(Fit);
    Layout->addWidget(lbl1);
    Layout->addStretch();
    // Connected last, when the controls that rbClick touches all exist. A switch toggles both
    // buttons and so runs rbClick twice, which does no harm, as it only reads the current state.
    for (QRadioButton* Button : {rbCommon, rbCustom})
        connect(Button, &QRadioButton::toggled, this, [this] { rbClick(); });
}

// The paper name decides between the two radio buttons: a name with an entry in the list selects
// Common, any other selects Custom.
void TXLSWizardPaperProp::Load()
{
    TCommonXLSWizardFrame::Load();
    TXLSConvertProperties* Props = GetProperties();
    TXLSPaperSize* Paper = Props->PDF_PaperSize();
    chFitIn->setChecked(Props->PrintToFit());
    edHPages->setText(QString::number(Props->PrintNumberOfHorizontalPages()));
    edVPages->setText(QString::number(Props->PrintNumberOfVerticalPages()));
    rgOrientation->SetItemIndex(int(Paper->Orientation()));
    // A paper without a name counts as A4, so a fresh option set opens on the list and not on the
    // custom size.
    const QString Name = Paper->Name().isEmpty() ? DefaultPaper : Paper->Name();
    const int Row = TXLSPaperSize::FindPaperIndex(Name);
    // Row 0 has no entry in this list and takes the custom branch, just as a name that is not
    // found does. Row 1 is item 0, hence the subtraction.
    if (Row > 0) {
        cbPapers->setCurrentIndex(Row - 1);
        rbCommon->setChecked(true);
    } else {
        // The list is disabled in this case, but gets a sensible entry for the moment the user
        // switches to Common.
        cbPapers->setCurrentIndex(TXLSPaperSize::FindPaperIndex(DefaultPaper) - 1);
        rbCustom->setChecked(true);
    }
    // Filled in both cases, so that a switch to Custom starts from the size the paper object
    // reports.
    edWidth->SetValue(Rounded(Paper->Width()));
    edHeight->SetValue(Rounded(Paper->Height()));
    // setChecked emits toggled only on a change. The direct call sets the enabled states even when
    // the right button was checked before.
    rbClick();
}

// Only enables and disables; the values on the side not chosen stay, so switching back and forth
// loses nothing.
void TXLSWizardPaperProp::rbClick()
{
    cbPapers->setEnabled(rbCommon->isChecked());
    for (QWidget* Control : std::initializer_list<QWidget*>{lbWidth, lbHeight, lbWInch, lbHInch, edWidth, edHeight})
        Control->setEnabled(rbCustom->isChecked());
}

// Writes only the side that is chosen: a common paper stores its name alone, a custom one its name
// and both sizes.
void TXLSWizardPaperProp::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSConvertProperties* Props = GetProperties();
    TXLSPaperSize* Paper = Props->PDF_PaperSize();
    // toInt gives 0 for empty text and for text that is no integer, and that 0 is what the option
    // receives.
    Props->SetPrintNumberOfHorizontalPages(edHPages->text().trimmed().toInt());
    Props->SetPrintNumberOfVerticalPages(edVPages->text().trimmed().toInt());
    Props->SetPrintToFit(chFitIn->isChecked());
    // A negative index means that nothing is selected; the stored orientation then stays as it is.
    if (rgOrientation->ItemIndex() >= 0)
        Paper->SetOrientation(TPaperProperties::TPrinterOrientation(rgOrientation->ItemIndex()));
    if (rbCommon->isChecked() && cbPapers->currentIndex() >= 0) {
        // Undoes the shift of XLSPaperItems: item 0 is table row 1.
        Paper->SetName(QString::fromLatin1(TXLSPaperSize::PaperRow(cbPapers->currentIndex() + 1).Name));
    } else if (rbCustom->isChecked()) {
        // This name brings the next Load back to the custom branch, as long as the paper table has
        // no row called so.
        Paper->SetName(QStringLiteral("Custom"));
        Paper->SetWidth(float(edWidth->Value()));
        Paper->SetHeight(float(edHeight->Value()));
    }
}

// ------------------------------------------------------------ XLSDocPaper

TXLSWizardDocPaperProp::TXLSWizardDocPaperProp(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Specify the paper size for Adobe PDF file"));
    QWidget* Page = Client();
    rgOrientation = OrientationGroup(Page);
    // The extra item in front takes the place of row 0, so here the list index equals the table
    // row and needs no correction.
    cbPapers = PaperList(QStringList{QStringLiteral("Auto")} + XLSPaperItems(), Page);
    cbFitPage = MakeCheckBox(QStringLiteral("Fit to page"), "cbFitPage", Page);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addWidget(rgOrientation);
    Layout->addWidget(new QLabel(QStringLiteral("Paper Size"), Page));
    Layout->addWidget(cbPapers);
    Layout->addWidget(cbFitPage);
    Layout->addStretch();
}

// Works on the same paper object as the XLSPaper page. Orientation and name are shared by both,
// and the page saved last decides them.
void TXLSWizardDocPaperProp::Load()
{
    TCommonXLSWizardFrame::Load();
    TXLSConvertProperties* Props = GetProperties();
    rgOrientation->SetItemIndex(int(Props->PDF_PaperSize()->Orientation()));
    const int Row = TXLSPaperSize::FindPaperIndex(Props->PDF_PaperSize()->Name());
    // Row 0 is a valid choice here, unlike on the other page; only a name that is not found falls
    // back to the default paper.
    cbPapers->setCurrentIndex(Row >= 0 ? Row : TXLSPaperSize::FindPaperIndex(DefaultPaper));
    cbFitPage->setChecked(Props->FitToPage());
}

void TXLSWizardDocPaperProp::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSConvertProperties* Props = GetProperties();
    if (rgOrientation->ItemIndex() >= 0)
        Props->PDF_PaperSize()->SetOrientation(TPaperProperties::TPrinterOrientation(rgOrientation->ItemIndex()));
    if (cbPapers->currentIndex() >= 0)
        Props->PDF_PaperSize()->SetName(QString::fromLatin1(TXLSPaperSize::PaperRow(cbPapers->currentIndex()).Name));
    // FitToPage is a different option from the PrintToFit of the XLSPaper page; neither page
    // touches the other's.
    Props->SetFitToPage(cbFitPage->isChecked());
}

// The texts are the keys under which the wizard manager finds the pages, so a scheme has to spell
// its page classes the same way.
void RegisterXlsPaperPages()
{
    RegisterWizardFrame(FrameClassOf<TXLSWizardPaperProp>(), QStringLiteral("XLSPaper"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardDocPaperProp>(), QStringLiteral("XLSDocPaper"));
}
