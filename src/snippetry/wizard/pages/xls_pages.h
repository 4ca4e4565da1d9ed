#pragma once
// The pages of the spreadsheet converter: file-name template, paper of PDF
// and image targets, paper of document targets, HTML properties, text
// delimiters, post-processing tools, PDF fonts and table options. Each page
// moves its values itself on Load and Save.

#include "snippetry/options/formats/pdf/xls_convert_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/file_template_controls.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TButtonEdit;
class TFloatSpinEdit;
class TRadioGroup;

class TCommonXLSWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    // The wizard's option set; raises EConvertError ("Invalid class
    // typecast") for any other class.
    TXLSConvertProperties* GetProperties() const;
};

// The paper rows 1 to 7 as the paper lists show them: name, width and
// height in inches ("A2 16.5\" x 23.4\"").
QStringList XLSPaperItems();

// "XLSTemplate".
class TXLSWizardFileTemplateFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardFileTemplateFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;
    // Takes "[worksheet]" out of the template or puts it in front of the
    // extension, as the box asks.
    void cbPageSepClick();

    TButtonEdit* edTemplate;
    TTemplateCounter Counter;
    QCheckBox* cbPageSep;
};

// The macros of the spreadsheet file-name template.
class TXLSTemplateDialog : public TTemplateHelpDialog
{
    Q_OBJECT

public:
    explicit TXLSTemplateDialog(QWidget* Parent = nullptr);
};

// "XLSPaper".
class TXLSWizardPaperProp : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardPaperProp(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;
    void rbClick();

    TRadioGroup* rgOrientation;
    QRadioButton* rbCommon;
    QComboBox* cbPapers;
    QRadioButton* rbCustom;
    QLabel* lbWidth;
    QLabel* lbHeight;
    QLabel* lbWInch;
    QLabel* lbHInch;
    TFloatSpinEdit* edWidth;
    TFloatSpinEdit* edHeight;
    QCheckBox* chFitIn;
    QLineEdit* edHPages;
    QLineEdit* edVPages;
    QLabel* lbl1;
};

// "XLSDocPaper".
class TXLSWizardDocPaperProp : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardDocPaperProp(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TRadioGroup* rgOrientation;
    QComboBox* cbPapers;
    QCheckBox* cbFitPage;
};

// "XLSProps".
class TXLSWizardPropFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardPropFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbSeparate;
    QCheckBox* cbPrintGrid;
    QRadioButton* rbAllSheets;
    QRadioButton* rbSelectedSheets;
    QLineEdit* edSheets;
};

// "XLSTextProps".
class TXLSWizardTextPropFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardTextPropFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;
    void rbClick();

    QGroupBox* gbDelimiter;
    QRadioButton* rbNone;
    QRadioButton* rbTab;
    QRadioButton* rbSpace;
    QRadioButton* rbCSV;
    QRadioButton* rbOther;
    QRadioButton* rbFixedWidth;
    QLineEdit* edDelimiter;
    QCheckBox* cbCombine;
    QCheckBox* cbAnsi;
    QCheckBox* cbRoundUp;

private:
    TXLSConvertProperties* Options() const;
    // Each radio button with the delimiter it stands for.
    QList<std::pair<QRadioButton*, TTextDelimiter>> Buttons() const;
};

// "XLSTools".
class TXLSWizardToolsFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardToolsFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbAddHyperlinks;
    QCheckBox* cbRemoveHyperlinks;
    QCheckBox* cbNumbersToText;
    QCheckBox* cbTextToNumbers;

private:
    QList<std::pair<QCheckBox*, TXLSToolsOptions::TXLSTool>> Boxes() const;
};

// "XLSPDFFonts".
class TXLSWizardPDFFontsFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardPDFFontsFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QComboBox* cbFontMapping;
    QCheckBox* chkEmbed;
    QCheckBox* chkSubset;
    QCheckBox* chkKerning;
};

// "XLSTableOptions".
class TXLSWizardTableOptionsFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardTableOptionsFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbFirstRowIsHeader;
};
