#pragma once
// "PDFContent": the table of contents put in front of combined PDF output
// (the option group "TOC"): whether there is one, its font, leader lines
// and margins.

#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/option_page_support.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TPDFContentProperties;

class TWizardPDFContentFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFContentFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    void Save() override;

    // The groups are open only while "Contents" is checked.
    void cbVisibleClick();
    void btnFontClick();
    void btnLineColorClick();

    QCheckBox* cbVisible;
    QGroupBox* gb1;
    QLabel* lbFont;
    QPushButton* btnFont;
    TRadioGroup* rgLineStyle;
    QPushButton* btnLineColor;
    QWidget* pnLineColor;
    QGroupBox* gbMargins;
    TMarginEdits Margins;

private:
    // "<name>, <size>pt" of the content font.
    void ShowFont();
    void ShowLineColor();

    TPDFContentProperties* FProps = nullptr;
};
