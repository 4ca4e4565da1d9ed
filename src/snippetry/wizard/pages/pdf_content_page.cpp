#include "snippetry/wizard/pages/pdf_content_page.h"

#include "platform/ui/dialog_service.h"
#include "platform/widgets/qt_colors.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int SwatchSize = 21;

QPushButton* MakeButton(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Button = new QPushButton(Caption, Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    return Button;
}

void AssignFont(TPlatformFont& Target, const QFont& Source, TColor Color)
{
    Target.SetName(Source.family());
    if (Source.pointSize() > 0)
        Target.SetSize(Source.pointSize());
    TFontStyles Styles;
    for (const auto& [Style, On] :
         {std::pair{fsBold, Source.bold()}, std::pair{fsItalic, Source.italic()},
          std::pair{fsUnderline, Source.underline()}, std::pair{fsStrikeOut, Source.strikeOut()}})
        Styles.setFlag(Style, On);
    Target.SetStyle(Styles);
    Target.SetColor(Color);
}

}  // namespace

TWizardPDFContentFrame::TWizardPDFContentFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Add a table of contents to your output file for easy navigation if you combine "
                                   "several file into one "));
    QWidget* Page = Client();
    cbVisible = MakeCheckBox(QStringLiteral("Contents"), "cbVisible", Page);
    gb1 = new QGroupBox(Page);
    gb1->setObjectName(QStringLiteral("gb1"));
    lbFont = new QLabel(gb1);
    lbFont->setObjectName(QStringLiteral("lbFont"));
    btnFont = MakeButton(QStringLiteral("Font..."), "btnFont", gb1);
    rgLineStyle = MakeRadioGroup(QStringLiteral("Line style"), "rgLineStyle",
                                 {QStringLiteral("None"), QStringLiteral("Dotted"), QStringLiteral("Solid")}, gb1);
    rgLineStyle->SetColumns(3);
    btnLineColor = MakeButton(QStringLiteral("Line color..."), "btnLineColor", gb1);
    pnLineColor = new QWidget(gb1);
    pnLineColor->setObjectName(QStringLiteral("pnLineColor"));
    pnLineColor->setFixedSize(SwatchSize, SwatchSize);
    pnLineColor->setAutoFillBackground(true);
    auto* Look = new QGridLayout(gb1);
    Look->addWidget(lbFont, 0, 0);
    Look->addWidget(btnFont, 0, 1);
    Look->addWidget(rgLineStyle, 1, 0, 1, 3);
    Look->addWidget(btnLineColor, 2, 0);
    Look->addWidget(pnLineColor, 2, 1);
    gbMargins = new QGroupBox(QStringLiteral("Margins (inch)"), Page);
    gbMargins->setObjectName(QStringLiteral("gbMargins"));
    Margins = MakeMarginEdits(new QGridLayout(gbMargins), gbMargins);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addWidget(cbVisible);
    Layout->addWidget(gb1);
    Layout->addWidget(gbMargins);
    Layout->addStretch();

    connect(cbVisible, &QCheckBox::toggled, this, &TWizardPDFContentFrame::cbVisibleClick);
    connect(btnFont, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnFontClick(); }); });
    connect(btnLineColor, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnLineColorClick(); }); });
}

void TWizardPDFContentFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    FProps = FindSubOptions<TPDFContentProperties>(*this, "TOC");
}

void TWizardPDFContentFrame::Load()
{
    TCommonWizardFrame::Load();
    cbVisible->setChecked(FProps->Visible());
    cbVisibleClick();
    rgLineStyle->SetItemIndex(FProps->LineStyle());
    ShowFont();
    ShowLineColor();
    Margins.edLeft->SetValue(FProps->GetMarginIdx(cmLeft));
    Margins.edTop->SetValue(FProps->GetMarginIdx(cmTop));
    Margins.edRight->SetValue(FProps->GetMarginIdx(cmRight));
    Margins.edBottom->SetValue(FProps->GetMarginIdx(cmBottom));
}

void TWizardPDFContentFrame::Save()
{
    TCommonWizardFrame::Save();
    if (rgLineStyle->ItemIndex() >= 0)
        FProps->SetLineStyle(TLineStyle(rgLineStyle->ItemIndex()));
    FProps->SetVisible(cbVisible->isChecked());
    FProps->SetMarginIdx(cmLeft, Margins.edLeft->Value());
    FProps->SetMarginIdx(cmTop, Margins.edTop->Value());
    FProps->SetMarginIdx(cmRight, Margins.edRight->Value());
    FProps->SetMarginIdx(cmBottom, Margins.edBottom->Value());
}

void TWizardPDFContentFrame::cbVisibleClick()
{
    gb1->setEnabled(cbVisible->isChecked());
    gbMargins->setEnabled(cbVisible->isChecked());
}

void TWizardPDFContentFrame::btnFontClick()
{
    TFontDialogData Data;
    Data.Font = FProps->Font()->ToQFont();
    Data.Color = FProps->Font()->Color();
    if (!DialogService().ChooseFont(Data))
        return;
    AssignFont(*FProps->Font(), Data.Font, Data.Color);
    ShowFont();
}

void TWizardPDFContentFrame::btnLineColorClick()
{
    TColor Color = FProps->LineColor();
    if (!DialogService().ChooseColor(Color))
        return;
    FProps->SetLineColor(Color);
    ShowLineColor();
}

void TWizardPDFContentFrame::ShowFont()
{
    const TPlatformFont* Font = FProps->Font();
    lbFont->setText(QStringLiteral("%1, %2pt").arg(Font->Name()).arg(Font->Size()));
}

void TWizardPDFContentFrame::ShowLineColor()
{
    QPalette Swatch = pnLineColor->palette();
    Swatch.setColor(QPalette::Window, ToQColor(FProps->LineColor()));
    pnLineColor->setPalette(Swatch);
}

void RegisterPdfContentPage()
{
    RegisterWizardFrame(FrameClassOf<TWizardPDFContentFrame>(), QStringLiteral("PDFContent"));
}
