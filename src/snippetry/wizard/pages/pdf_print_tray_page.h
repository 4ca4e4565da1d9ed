#pragma once
// "PDFTray": the tray of the current printer, and which paper is loaded in
// each tray (remembered per printer by the print options).

#include "snippetry/wizard/pages/pdf_print_pages.h"

#include <QStringList>

class QCheckBox;
class TComboGrid;

class TWizardPDFPrintBINFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    // Grid columns: "Name", "Bin" and the editable "Paper".
    enum
    {
        ColName,
        ColBin,
        ColPaper
    };

    explicit TWizardPDFPrintBINFrame(QWidget* AOwner = nullptr);

    // One row per tray of the current printer; the current tray is focused.
    void Load() override;
    // ChoosePaperSource, and the focused row's tray as PrinterBinIndex.
    void Save() override;

    QWidget* pnView;
    TComboGrid* Grid;
    QCheckBox* cbChoose;

private:
    // Remembers Paper as the paper loaded in the tray of Row.
    void PaperEdited(int Row, const QString& Paper);

    QString FPrinterName;  // the printer whose trays the rows show
};
