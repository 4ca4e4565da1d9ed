#pragma once
// The pages of the PDF converter: text page breaks, CSV layout, PCL and
// render options, the OCR language, page rotation, PDF output options and
// the file-name template of the pieces.

#include "snippetry/options/formats/pdf/pdf_convert_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/file_template_controls.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TButtonEdit;
class TRadioGroup;

class TCommonPDFWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    // The wizard's option set; raises EConvertError ("Invalid class
    // typecast") for any other class.
    TPDFConvertProperties* GetProperties() const;
};

// "<not defined>" for an empty rectangle, else its text form.
QString PagePartText(const TRect& Rect);

// The version list's item of Version: the number after the first "." (all
// of it without one); no number, a negative one or one beyond the list
// gives the last of Count items.
int PDFVersionItem(const QString& Version, int Count);

// "PDFPageBreak".
class TPDFWizardPageBreakFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardPageBreakFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QRadioButton* rbLineBreak;
    QRadioButton* rbPageBreak;
    QRadioButton* rbOther;
    QLineEdit* edOther;
    QRadioButton* rbSeparateFiles;
};

// "PDFCSVFormat".
class TPDFWizardCSVFormatFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardCSVFormatFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QLineEdit* edDelimiter;
    QRadioButton* rbMethod0;
    QRadioButton* rbMethod1;
    QRadioButton* rbMethod2;
};

// "PDFPCLOptions".
class TPDFWizardPCLOptionsFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardPCLOptionsFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbSeparate;
};

// "PDFRender".
class TPDFWizardRenderFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardRenderFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // No box checked stores the text alone.
    void Save() override;

    QGroupBox* cgItems;
    QCheckBox* cbRenderText;
    QCheckBox* cbRenderShape;
    QCheckBox* cbRenderImage;
    QCheckBox* cbSeparate;

private:
    QList<std::pair<QCheckBox*, TPDFConvertProperties::TPDFRenderItemsType>> Boxes() const;
};

// "PDFOCRLanguage".
class TPDFWizardLangFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardLangFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QListWidget* lbLang;
};

// "PDFRotate".
class TPDFWizardRotateFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardRotateFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QRadioButton* rbNoRotate;
    QRadioButton* rbRotateCCW;
    QRadioButton* rbRotateCW;
    QRadioButton* rbFlip;
};

// "PDFOptions".
class TPDFWizardPDFOptionsFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardPDFOptionsFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QComboBox* cbPDFVersion;
    TRadioGroup* rgCompression;
    QCheckBox* cbPDFA;
    QCheckBox* cbApplyURL;
};

// "PDFFileTemplate".
class TPDFWizardFileTemplateFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardFileTemplateFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TButtonEdit* edTemplate;
    TTemplateCounter Counter;
    QCheckBox* cbReverse;
    QPushButton* btnSelect;
    QLabel* lbPagePart;
    QLabel* lbPagePartDesc;
};

// The macros of the PDF file-name template.
class TPDFTemplateDialog : public TTemplateHelpDialog
{
    Q_OBJECT

public:
    explicit TPDFTemplateDialog(QWidget* Parent = nullptr);
};
