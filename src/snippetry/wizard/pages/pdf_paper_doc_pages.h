#pragma once
// The option pages of the output formats' sub-options: page margins
// ("PaperMargins"), PDF compression, encryption, document information with
// the initial view, signature ("PDFCompression", "PDFEncryption",
// "PDFDocInfo", "PDFSign") and the combine options of document output
// ("DocCombineOptions"). The paper-size and table-of-contents pages have
// files of their own (paper_size_page.h, pdf_content_page.h). Each page
// finds its option group by name when it is prepared and loads and saves
// it itself.

#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/option_page_support.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class TButtonEdit;
class TDocFileProperties;
class TPDFEncryptProperties;
class TPDFFileProperties;
class TPDFSignProperties;
class TPaperProperties;

// Pages over "PDF".
class TCommonPDFFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TPDFFileProperties* FProps = nullptr;
};

// Pages over "Paper", with the note on the formats the paper applies to.
class TCommonPaperWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TCommonPaperWizardFrame(QWidget* AOwner = nullptr);
    // The note shows only for paper options that ask for it.
    void Prepare() override;

    QLabel* lbComment;

protected:
    TPaperProperties* FProps = nullptr;
};

// Pages over "Doc".
class TCommonDocFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TDocFileProperties* FProps = nullptr;
};

// "PaperMargins": the four margins in inches.
class TPaperMarginWizardFrame : public TCommonPaperWizardFrame
{
    Q_OBJECT

public:
    explicit TPaperMarginWizardFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TMarginEdits Margins;
};

// "PDFCompression".
class TWizardPDFCompressionFrame : public TCommonPDFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFCompressionFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TRadioGroup* rgCompression;
};

// "PDFEncryption": passwords with confirmation and the user permissions.
class TWizardPDFEncyptionFrame : public TCommonPDFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFEncyptionFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    void Load() override;
    // A password that differs from its confirmation is refused with a
    // message; permissions and passwords are kept only while encrypting.
    void Save() override;
    // The encryption group is open only with "Encrypt document".
    void cbEncryptClick();

    QCheckBox* cbEncrypt;
    QGroupBox* gbEncryption;
    QLineEdit* edOwnerPassword;
    QLineEdit* edOwnerConfirm;
    QLineEdit* edUserPassword;
    QLineEdit* edUserConfirm;
    QGroupBox* gbPermissions;
    // In the order of the permission set.
    std::array<QCheckBox*, 8> cbPermissions;

private:
    TPDFEncryptProperties* FEncrypt = nullptr;
};

// "PDFDocInfo": document information, PDF/A, linearization, fonts and the
// initial view.
class TWizardPdfDocInfoFrame : public TCommonPDFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardPdfDocInfoFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    void Load() override;
    void Save() override;

    QLineEdit* edAuthor;
    QLineEdit* edCreator;
    QLineEdit* edKeywords;
    QLineEdit* edSubject;
    QLineEdit* edTitle;
    QCheckBox* cbNonSearch;
    QCheckBox* cbPDFA;
    QCheckBox* cbLinearized;
    QCheckBox* cbFontEmbedding;
    QFrame* bvLine;
    QComboBox* cbPageLayout;
    QComboBox* cbPageMode;
    QComboBox* cbDefaultZoom;

protected:
    // The line spans the page less its offsets; no list reaches beyond 8
    // pixels before the right edge.
    void resizeEvent(QResizeEvent* Event) override;
};

// "PDFSign": the certificate and the signature's texts.
class TWizardPDFSignFrame : public TCommonPDFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFSignFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    void Load() override;
    void Save() override;
    bool CanNext() override { return true; }
    // Asks for the certificate file.
    void edSertificateButtonClick();

    TButtonEdit* edSertificate;
    QLineEdit* edPFXPassword;
    QLineEdit* edLocation;
    QLineEdit* edContact;
    QLineEdit* edReason;
    QLineEdit* edSignName;

private:
    TPDFSignProperties* FSign = nullptr;
};

// "DocCombineOptions".
class TDocFileCombineOptionsWizardFrame : public TCommonDocFileWizardFrame
{
    Q_OBJECT

public:
    explicit TDocFileCombineOptionsWizardFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbTOC;
    QCheckBox* cbEveryFileNewPage;
};
