#pragma once
// Pages of the PDF printer product: printer, colour, quality, scaling,
// orientation, page range and separator pages. The tray, n-up and finish
// pages have files of their own (pdf_print_tray_page.h,
// pdf_print_multipage_page.h, pdf_print_finish_page.h). Every page works on
// the print options, the option set of the product.

#include "snippetry/wizard/common_wizard_frame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TButtonEdit;
class TPDFPrintProperties;
class TRadioGroup;

class TCommonWizardPDFPrinterFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;

    // The option set as print options; raises EConvertError ("Invalid
    // class typecast") for any other option set.
    TPDFPrintProperties* PrintProperties() const;

protected:
    // Fills Papers with the paper names of the current printer (each with
    // its paper id) and selects PaperSize, else the printer's default paper.
    void LoadPapers(QComboBox* Papers);
    // PaperSize := the id of the selected paper; nothing when none is selected.
    void SavePaperSize(const QComboBox* Papers);
};

// "PDFPrinterSelect": the printer, one radio item per installed printer.
class TWizardPDFPrintSelectPrinterFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintSelectPrinterFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    // Selects the platform's current printer.
    void Load() override;
    // Selects the chosen printer in the printer component.
    void Save() override;

    TRadioGroup* rgPrinter;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // As tall as the printers need (40 pixels each), but not beyond the page.
    void FitPrinterList();
};

// "PDFColor": colour or monochrome.
class TWizardPDFPrintColorFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintColorFrame(QWidget* AOwner = nullptr);
    void Init() override;

    TRadioGroup* rgColorMode;
};

// "PDFPrintQuality": printing quality and colour.
class TWizardPDFPrintQualityFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintQualityFrame(QWidget* AOwner = nullptr);
    void Init() override;

    TRadioGroup* rgQuality;
    TRadioGroup* rgColor;
};

// "PDFScaling": actual size or fit to page, and the paper.
class TWizardPDFPrintScaleFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintScaleFrame(QWidget* AOwner = nullptr);
    void Init() override;
    // "Fit to page" for a scaling of 0, "None" for any other.
    void Load() override;
    // Scaling 0 for "Fit to page", 1 for "None".
    void Save() override;

    TRadioGroup* rgScaling;
    QComboBox* cbPaper;
};

// "PDFOrientation": automatic rotation or a fixed orientation.
class TWizardPDFPrintOrinentationFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintOrinentationFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;
    void SelectFirstControl() override;
    // The orientation buttons are open only with "Set orientation".
    void rbMethodClick();

    QRadioButton* rbAuto;
    QRadioButton* rbSet;
    QGroupBox* gbOrientation;
    QRadioButton* rbPortrait;
    QRadioButton* rbLandscape;
};

// "PDFPageRange": all pages or a page list.
class TWizardPDFPrinterRangeFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrinterRangeFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // The page list as typed; empty for all pages.
    void Save() override;
    void SelectFirstControl() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    QRadioButton* rbAllPages;
    QRadioButton* rbPages;
    QLineEdit* edPages;
};

// "PDFPrintSeparator": nothing, a blank page or a PDF document between
// printed documents.
class TWizardPDFPrintSeparatorFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintSeparatorFrame(QWidget* AOwner = nullptr);
    void Init() override;
    void Load() override;
    void Save() override;
    // The document's name and range are open only with "Use PDF document".
    void rbClick();
    // Asks for the separator document.
    void edDocNameButtonClick();

    QRadioButton* rbNothing;
    QRadioButton* rbBlank;
    QRadioButton* rbDocument;
    QLabel* lbDocName;
    TButtonEdit* edDocName;
    QLabel* lbPageRange;
    QLineEdit* edPageRange;
};
