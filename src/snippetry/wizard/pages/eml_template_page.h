#pragma once
// "FileNameTemplate": how the output file of each message is named: the
// source name kept, text added around it, Bates numbers, or a template of
// macros (the converter expands them).

#include "snippetry/options/formats/pdf/eml_properties.h"
#include "snippetry/wizard/pages/mail_attach_pages_common.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

class TEMLWizardTemplateFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TEMLWizardTemplateFrame(QWidget* AOwner = nullptr);

    // Completes the macro help: "[name]" when the "template" key mentions
    // it, page numbers for PDF and TIFF.
    void Prepare() override;
    void Load() override;
    void Save() override;

    // The page's option set as EML options (checked).
    TEMLProperties* EMLProperties() const;

    QRadioButton* rbKeepOriginal;
    QRadioButton* rbAdd;
    QLabel* lbInsertBefore;
    QLineEdit* edInsertBefore;
    QLabel* lbOrig;
    QLabel* lbInsertAfter;
    QLineEdit* edInsertAfter;
    QRadioButton* rbReplaceBates;
    QRadioButton* rbTemplate;
    QLineEdit* edTemplate;
    QLabel* lblHelp;
    QCheckBox* cbClearSubject;
    QFrame* shp1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The add row and the template edit look inactive unless chosen.
    void UpdateColors();
};
