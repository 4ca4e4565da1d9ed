#pragma once
// Splitting and extracting a PDF: the page of common choices
// ("PDFExtractPages"), the full "Split document" dialog, the "Select part"
// dialog that shows the first source page by page to draw the analysed
// part, and the page-part page ("PDFPagePart").

#include "snippetry/options/common_dialog.h"
#include "snippetry/options/formats/pdf/xpdf.h"
#include "snippetry/wizard/pages/pdf_convert_pages.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TPDFPartViewer;
class TSpinEdit;

struct TPDFOcrProperties
{
    TRect PagePart;
    QString Language;
    bool ForceOCR = false;

    static TPDFOcrProperties Create(const TRect& APagePart) { return {APagePart, QString(), false}; }
};

// The translated name of a split method on the extract page ("Split by
// blank pages" ...); empty for pemNone, pemPages, pemBookmarks, pemQuick.
QString ExtractMethodCaption(TPDFExtractMethod Method);

// "PDFExtractPages".
class TPDFWizardExtractPagesFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardExtractPagesFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // Nothing is stored while "Other" is checked.
    void Save() override;
    void rbClick(QRadioButton* Clicked);

    QRadioButton* rbAllPages;
    QRadioButton* rbSelectedPages;
    QLineEdit* edPages;
    QRadioButton* rbBookmarks;
    QLabel* lbBookmarkCaption;
    TSpinEdit* edBookmarkLevel;
    QRadioButton* rbOther;
    QLabel* lbOther;
    QPushButton* btnMore2;
};

// "Split document".
class TPDFExtractPagesDialog : public TCommonStandardDialog
{
    Q_OBJECT

public:
    explicit TPDFExtractPagesDialog(QWidget* Parent = nullptr);
    // Loads, shows modally, saves on OK; true on OK.
    static bool Execute(TPDFConvertProperties* Properties);

    void Load(TPDFConvertProperties* Properties);
    void Save();
    void rbClick(QRadioButton* Clicked);
    // Lets the developer draw the page part on the first source file.
    void SelectPagePart();

    QGroupBox* gbExtract;
    QRadioButton* rbSelectedPages;
    QLineEdit* edPages;
    QRadioButton* rbExtractEven;
    QRadioButton* rbExtactODD;
    QGroupBox* gbSplit;
    QRadioButton* rbBookmarks;
    TSpinEdit* edBookmarkLevel;
    QRadioButton* rbBlanks;
    TSpinEdit* edBlankCount;
    QRadioButton* rbBarcode;
    QRadioButton* rbSplitPagePart;
    QPushButton* btnSelect;
    QLabel* lbPagePart;
    QRadioButton* rbFileSize;
    QLineEdit* edFileSize;

private:
    QList<QRadioButton*> Radios() const;
    void UpdatePagePart();

    TPDFConvertProperties* FProperties = nullptr;
    QList<std::pair<QRadioButton*, QList<QWidget*>>> FValueControls;
};

// "Select part".
class TSelectPDFPartDialog : public TCommonDialog
{
    Q_OBJECT

public:
    explicit TSelectPDFPartDialog(QWidget* Parent = nullptr);
    ~TSelectPDFPartDialog() override;

    // OpenDocument, then modally; on OK Prop takes the check box and the
    // selection.
    bool Open(const QString& FileName, TPDFOcrProperties& Prop, bool bPartOnly);
    // Opens the file and shows page 1; raises EPdfKitError when the file
    // does not open.
    void OpenDocument(const QString& FileName, const TPDFOcrProperties& Prop, bool bPartOnly);
    // Only 1 <= Page <= PageCount.
    void ShowPage(int Page);
    int PageCount() const { return FPageCount; }
    int CurrentPage() const { return FCurrentPage; }

    TPDFPartViewer* View;
    QToolButton* miPrevPage;
    QToolButton* miNextPage;
    QLineEdit* edPage;
    QLabel* liPages;
    QToolButton* miZoomIn;
    QToolButton* miZoomOut;
    QToolButton* miActualSize;
    QToolButton* miFitToWidth;
    QToolButton* miWholePage;
    QCheckBox* cbForceOCR;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    std::unique_ptr<TxPDF> FDocument;
    int FPageCount = 0;
    int FCurrentPage = 0;
};

bool SelectPDFPart(const QString& FileName, TPDFOcrProperties& Prop, bool bPartOnly);

// "PDFPagePart".
class TPDFWizardPagePartFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardPagePartFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QLabel* lb1;
    QPushButton* btnSelect;
    QLabel* lbCurrent;
    QRadioButton* rbChange;
    QRadioButton* rbAppear;
};
