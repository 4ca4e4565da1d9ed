#pragma once
// "PDFPrintMultipage": several pages on one sheet, with a preview of the
// cells of a sheet.

#include "snippetry/wizard/pages/pdf_print_pages.h"

#include <QImage>
#include <QSize>

class QComboBox;
class QLabel;
class TFloatSpinEdit;
class TSpinEdit;

// The size of one cell when Cols x Rows cells with 8-pixel gaps around them
// share a picture of Size (rounded half to even).
QSize MultipageCellSize(const QSize& Size, int Cols, int Rows);
// A white picture of Size with the Cols x Rows cells drawn on it.
QImage DrawMultipagePreview(const QSize& Size, int Cols, int Rows);

class TWizardPDFPrinterMultiPageFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrinterMultiPageFrame(QWidget* AOwner = nullptr);

    void Load() override;
    void Save() override;

    // Every change of the four edits: preview, spacing edits open only for
    // more than one page a sheet, then the page base's Changed.
    void edPerWidthValueChanged();

    TSpinEdit* edPerWidth;
    TSpinEdit* edPerHeight;
    QLabel* lbXSpace;
    TFloatSpinEdit* edXSpace;
    QLabel* lbYSpace;
    TFloatSpinEdit* edYSpace;
    QComboBox* cbPaper;
    QWidget* pnPreview;
    QLabel* imgPreview;

private:
    void DrawPreview();
};
