#include "snippetry/wizard/pages/paper_size_page.h"

#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double PointsPerInch = 72;
constexpr double MMPerInch = 25.4;
// The list shows pixels of a 96 dpi screen whatever the screen is.
constexpr double ListPixelsPerInch = 96;
// Row of the list shown when the stored size is not a common paper.
constexpr int DefaultPaperRow = 4;
constexpr int InchItem = 0;
constexpr int MMItem = 1;
constexpr int PixelItem = 2;
constexpr double MaxPaperSide = 100000;

QString Number(double Value)
{
    return QString::number(Value, 'g', 10);
}

QString PaperText(const TCommonPaper& Paper, TPaperUnit Units)
{
    switch (Units) {
    case puMM:
        return QStringLiteral("%1 mm x %2 mm")
            .arg(Number(std::round(Paper.Width * MMPerInch / PointsPerInch)),
                 Number(std::round(Paper.Height * MMPerInch / PointsPerInch)));
    case puPixels:
        return QStringLiteral("%1 px x %2 px")
            .arg(Number(std::round(Paper.Width * ListPixelsPerInch / PointsPerInch)),
                 Number(std::round(Paper.Height * ListPixelsPerInch / PointsPerInch)));
    case puInches:
    case puPoints: break;
    }
    return QStringLiteral("%1\" x %2\"")
        .arg(QString::number(Paper.Width / PointsPerInch, 'f', 1),
             QString::number(Paper.Height / PointsPerInch, 'f', 1));
}

QString UnitLabel(TPaperUnit Units)
{
    switch (Units) {
    case puMM: return TranslateText(QStringLiteral("mm"));
    case puPixels: return TranslateText(QStringLiteral("pixels"));
    case puInches:
    case puPoints: break;
    }
    return TranslateText(QStringLiteral("inch"));
}

TFloatSpinEdit* SizeEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new TFloatSpinEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->SetMinValue(0);
    Edit->SetMaxValue(MaxPaperSide);
    return Edit;
}

QLabel* NamedLabel(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

}  // namespace

QStringList CommonPaperTexts(TPaperUnit Units)
{
    QStringList Texts;
    for (const TCommonPaper& Paper : CommonPapers)
        Texts << QString::fromLatin1(Paper.Name) + u' ' + PaperText(Paper, Units);
    return Texts;
}

TPaperSizeWizardFrame::TPaperSizeWizardFrame(QWidget* AOwner) : TCommonPaperWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Adjust page settings for the document."));
    lbComment->setText(QStringLiteral("It works for MSG, HTML etc only.\nIf you work with PDF or DOC files, the "
                                      "original files' settings will be applied"));
    QWidget* Page = Client();
    rbCommon = MakeRadioButton(QStringLiteral("Common"), "rbCommon", Page);
    cbPapers = new QComboBox(Page);
    cbPapers->setObjectName(QStringLiteral("cbPapers"));
    rbCustom = MakeRadioButton(QStringLiteral("Custom"), "rbCustom", Page);
    lbWidth = NamedLabel(QStringLiteral("Width:"), "lbWidth", Page);
    edWidth = SizeEdit("edWidth", Page);
    lbWInch = NamedLabel(QString(), "lbWInch", Page);
    lbHeight = NamedLabel(QStringLiteral("Height:"), "lbHeight", Page);
    edHeight = SizeEdit("edHeight", Page);
    lbHInch = NamedLabel(QString(), "lbHInch", Page);
    rbAutosize = MakeRadioButton(QStringLiteral("Autosize"), "rbAutosize", Page);
    rgOrientation = MakeRadioGroup(QStringLiteral("Page Orientation"), "rgOrientation",
                                   {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, Page);
    rgOrientation->SetColumns(2);
    bvFitPage = new QFrame(Page);
    bvFitPage->setObjectName(QStringLiteral("bvFitPage"));
    bvFitPage->setFrameShape(QFrame::HLine);
    cbFitPage = MakeCheckBox(QStringLiteral("Fit to page"), "cbFitPage", Page);
    cbAutoRotate = MakeCheckBox(QStringLiteral("Auto rotate"), "cbAutoRotate", Page);
    rgUnits = MakeRadioGroup(QString(), "rgUnits", {QStringLiteral("Inches"), QStringLiteral("Millimeter")}, Page);

    auto* Size = new QGridLayout;
    Size->addWidget(rbCommon, 0, 0);
    Size->addWidget(cbPapers, 0, 1, 1, 3);
    Size->addWidget(rbCustom, 1, 0);
    Size->addWidget(lbWidth, 1, 1);
    Size->addWidget(edWidth, 1, 2);
    Size->addWidget(lbWInch, 1, 3);
    Size->addWidget(lbHeight, 2, 1);
    Size->addWidget(edHeight, 2, 2);
    Size->addWidget(lbHInch, 2, 3);
    Size->addWidget(rbAutosize, 3, 0);
    Size->addWidget(rgUnits, 0, 4, 4, 1);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Size);
    Layout->addWidget(rgOrientation);
    Layout->addWidget(bvFitPage);
    Layout->addWidget(cbFitPage);
    Layout->addWidget(cbAutoRotate);
    Layout->addStretch();
    Layout->addWidget(lbComment);

    connect(rgUnits, &TRadioGroup::ItemIndexChanged, this, &TPaperSizeWizardFrame::rgUnitsClick);
    for (QRadioButton* Mode : {rbCommon, rbCustom, rbAutosize})
        connect(Mode, &QRadioButton::toggled, this, &TPaperSizeWizardFrame::rbModeClick);
}

void TPaperSizeWizardFrame::Prepare()
{
    TCommonPaperWizardFrame::Prepare();
    if (FProps->WizardOptions().testFlag(pwoAllowSizeInPixels))
        rgUnits->AddItem(QStringLiteral("Pixels"));
    const TPaperOptions Available = FProps->AvailableOptions();
    cbFitPage->setVisible(Available.testFlag(ppoFitToPage));
    bvFitPage->setVisible(Available.testFlag(ppoFitToPage));
    rbAutosize->setVisible(Available.testFlag(ppoAutosize));
    rbAutosize->setEnabled(Available.testFlag(ppoAutosize));
    cbAutoRotate->setVisible(Available.testFlag(ppoAutoRotate));
}

TPaperUnit TPaperSizeWizardFrame::ChosenUnit() const
{
    switch (rgUnits->ItemIndex()) {
    case MMItem: return puMM;
    case PixelItem: return puPixels;
    default: return puInches;
    }
}

void TPaperSizeWizardFrame::FillPapers()
{
    const int Row = cbPapers->currentIndex();
    cbPapers->clear();
    cbPapers->addItems(CommonPaperTexts(ChosenUnit()));
    cbPapers->setCurrentIndex(Row);
}

void TPaperSizeWizardFrame::Load()
{
    TCommonPaperWizardFrame::Load();
    const TFrameUpdate Loading(*this);
    const TPaperUnit Units = FProps->Units();
    int Item = InchItem;
    if (Units == puMM)
        Item = MMItem;
    else if (Units == puPixels && rgUnits->Count() > PixelItem)
        Item = PixelItem;
    {
        const QSignalBlocker Quiet(rgUnits);
        rgUnits->SetItemIndex(Item);
    }
    FillPapers();
    FLastUnit = Units;

    cbFitPage->setChecked(FProps->Options().testFlag(ppoFitToPage));
    rgOrientation->SetItemIndex(FProps->Orientation());
    int Row = -1;
    for (int I = 0; I < int(CommonPapers.size()); ++I)
        if (CommonPapers[I].Size == FProps->Size())
            Row = I;
    if (rbAutosize->isVisibleTo(this) && FProps->Options().testFlag(ppoAutosize)) {
        cbPapers->setCurrentIndex(Row);
        rbAutosize->setChecked(true);
    } else if (Row >= 0) {
        cbPapers->setCurrentIndex(Row);
        rbCommon->setChecked(true);
    } else {
        cbPapers->setCurrentIndex(DefaultPaperRow);
        rbCustom->setChecked(true);
    }
    cbAutoRotate->setChecked(FProps->Options().testFlag(ppoAutoRotate));
    edWidth->SetDecimals(2);
    edHeight->SetDecimals(2);
    edWidth->SetValue(TPaperProperties::InchToUnit(FProps->CustomPaperSize.Width, Units));
    edHeight->SetValue(TPaperProperties::InchToUnit(FProps->CustomPaperSize.Height, Units));
    rgUnitsClick();
    rbModeClick();
}

void TPaperSizeWizardFrame::rgUnitsClick()
{
    const TPaperUnit Chosen = ChosenUnit();
    FillPapers();
    lbWInch->setText(UnitLabel(Chosen));
    lbHInch->setText(UnitLabel(Chosen));
    const double Width = TPaperProperties::UnitToInch(edWidth->Value(), FLastUnit);
    const double Height = TPaperProperties::UnitToInch(edHeight->Value(), FLastUnit);
    FLastUnit = Chosen;
    const int Decimals = Chosen == puInches ? 2 : 0;
    edWidth->SetDecimals(Decimals);
    edHeight->SetDecimals(Decimals);
    edWidth->SetValue(TPaperProperties::InchToUnit(Width, Chosen));
    edHeight->SetValue(TPaperProperties::InchToUnit(Height, Chosen));
}

void TPaperSizeWizardFrame::rbModeClick()
{
    cbPapers->setEnabled(rbCommon->isChecked());
    for (QWidget* Control : std::initializer_list<QWidget*>{lbWidth, lbHeight, lbWInch, lbHInch, edWidth, edHeight})
        Control->setEnabled(rbCustom->isChecked());
    cbFitPage->setEnabled(!rbAutosize->isChecked());
}

void TPaperSizeWizardFrame::Save()
{
    TCommonPaperWizardFrame::Save();
    const TPaperUnit Shown = ChosenUnit();
    FProps->SetUnits(Shown);
    if (rgOrientation->ItemIndex() >= 0)
        FProps->SetOrientation(TPrinterOrientation(rgOrientation->ItemIndex()));
    TPaperOptions Options = FProps->Options();
    Options.setFlag(ppoFitToPage, cbFitPage->isChecked());
    if (rbCommon->isChecked() && cbPapers->currentIndex() >= 0) {
        FProps->SetSize(CommonPapers[cbPapers->currentIndex()].Size);
        Options.setFlag(ppoAutosize, false);
    } else if (rbAutosize->isChecked()) {
        Options.setFlag(ppoAutosize, true);
    } else if (rbCustom->isChecked()) {
        FProps->SetSize(papCustom);
        Options.setFlag(ppoAutosize, false);
        FProps->CustomPaperSize = {TPaperProperties::UnitToInch(edWidth->Value(), Shown),
                                   TPaperProperties::UnitToInch(edHeight->Value(), Shown)};
    }
    Options.setFlag(ppoAutoRotate, cbAutoRotate->isChecked() && cbAutoRotate->isVisibleTo(this));
    FProps->SetOptions(Options);
}

void RegisterPaperSizePage()
{
    RegisterWizardFrame(FrameClassOf<TPaperSizeWizardFrame>(), QStringLiteral("PaperSize"));
}
