#pragma once
// The attachment pages of the mail product: "MailAttachOptions" (save,
// convert or ignore attachments), "MailAttachSave" (how saved attachments
// are named) and "MailAttachConvert" (how converted attachments join the
// target document).

#include "snippetry/wizard/pages/mail_attach_pages_common.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TButtonEdit;

class TMailWizardAttachOptionsFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardAttachOptionsFrame(QWidget* AOwner = nullptr);

    void Load() override;
    // "Convert attachments" stores aotConvertDocuments, so the convert page
    // follows the choice.
    void Save() override;

    QCheckBox* cbAttachDetails;
    QRadioButton* rbSave;
    QRadioButton* rbConvert;
    QRadioButton* rbIgnore;
};

class TMailWizardAttachSaveFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardAttachSaveFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    void Save() override;

    QRadioButton* rbSeparateAttach;
    QRadioButton* rbAttachToPDF;
    QLabel* lbAttachTemplate;
    TButtonEdit* edAttachTemplate;
    QCheckBox* cbAttachUnpack;

private:
    // The template only for separate files.
    void UpdateTemplate();
};

class TMailWizardAttachConvertFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardAttachConvertFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    // Writes the choices back in the form Load reads them.
    void Save() override;

    QRadioButton* rbSeparate;
    QRadioButton* rbInsert;
    QRadioButton* rbAttach;
    QLabel* lbAttachTemplate;
    TButtonEdit* edAttachTemplate;
    QCheckBox* cbSeparateFileEachAttach;
    QCheckBox* cbAttachesFirst;
    QCheckBox* cbUnpack;
    QPushButton* btnAdvanced;

private:
    void UpdateEnabled();
};
