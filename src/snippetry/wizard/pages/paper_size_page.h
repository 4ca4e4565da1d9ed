#pragma once
// "PaperSize": a common paper, a custom size in the chosen unit or
// automatic size, the orientation and the fitting options of the "Paper"
// option group.

#include "snippetry/options/paper_properties.h"
#include "snippetry/wizard/pages/pdf_paper_doc_pages.h"

class QComboBox;
class QRadioButton;

// The row texts of the common papers in Units ("A4 210 mm x 297 mm").
QStringList CommonPaperTexts(TPaperUnit Units);

class TPaperSizeWizardFrame : public TCommonPaperWizardFrame
{
    Q_OBJECT

public:
    explicit TPaperSizeWizardFrame(QWidget* AOwner = nullptr);

    // "Pixels" and the fitting options only where the paper options offer
    // them.
    void Prepare() override;
    void Load() override;
    void Save() override;

    // Refills the list and converts the custom size to the chosen unit.
    void rgUnitsClick();
    // Opens the controls of the chosen mode.
    void rbModeClick();

    QRadioButton* rbCommon;
    QComboBox* cbPapers;
    QRadioButton* rbCustom;
    QLabel* lbWidth;
    TFloatSpinEdit* edWidth;
    QLabel* lbWInch;
    QLabel* lbHeight;
    TFloatSpinEdit* edHeight;
    QLabel* lbHInch;
    QRadioButton* rbAutosize;
    TRadioGroup* rgOrientation;
    QFrame* bvFitPage;
    QCheckBox* cbFitPage;
    QCheckBox* cbAutoRotate;
    TRadioGroup* rgUnits;

private:
    // The unit of the chosen rgUnits item.
    TPaperUnit ChosenUnit() const;
    void FillPapers();

    TPaperUnit FLastUnit = puInches;
};
