#pragma once
// The destination pages of the mail products: one output file, a file or a
// file-name template for a single message, a folder with the choice
// between one file per message and one combined document, and the PST and
// MBox stores.

#include "snippetry/wizard/pages/destination_pages.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TButtonEdit;

// "MailSelectFile": the named file is the output, no template.
class TMailWizardFileFrame : public TWizardFileFrame
{
    Q_OBJECT

public:
    explicit TMailWizardFileFrame(QWidget* AOwner = nullptr);

    void Save() override;
};

// "MailSelectSingleFile": a file name, or a folder for a templated name.
class TMailWizardSingleFileFrame : public TMailWizardFileFrame
{
    Q_OBJECT

public:
    explicit TMailWizardSingleFileFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    void Save() override;
    // The file check in file-name mode, the folder check in template mode.
    bool CheckDestination() override;
    // The error goes under the active edit.
    void DestinationRejected() override;

    bool TemplateMode() const;

    QRadioButton* rbFileName;
    QRadioButton* rbTemplate;
    QLabel* lbFolder;
    TButtonEdit* edFolder;
    QPushButton* SpTBXButton1;

private:
    void ApplyMode();
    void SetPathAsDefault();
    void BrowseFolder();
};

// "EMLSelectFile".
class TEMLWizardFileFrame : public TMailWizardSingleFileFrame
{
    Q_OBJECT

public:
    explicit TEMLWizardFileFrame(QWidget* AOwner = nullptr);
};

// "MailSelectFolder": one file per message into a folder, or all messages
// combined into one file.
class TMailWizardFolderFrame : public TWizardFolderFrame
{
    Q_OBJECT

public:
    explicit TMailWizardFolderFrame(QWidget* AOwner = nullptr);

    void Load() override;
    void Save() override;

    bool CombineMode() const;
    // An empty name, or one naming a source, disables Next and START.
    bool CheckCombinedName();

    QRadioButton* rbSeparate;
    QRadioButton* rbCombine;
    QLabel* lbFileName;
    TButtonEdit* edFileName;

protected:
    void ApplyMode();

private:
    // The combined file proposed from the first source's folder name.
    void ProposeCombinedName();
    void SetPathAsDefault();
};

// "EMLSelectFolder": "Use source folder" also moves the combined file.
class TEMLWizardFolderFrame : public TMailWizardFolderFrame
{
    Q_OBJECT

public:
    explicit TEMLWizardFolderFrame(QWidget* AOwner = nullptr);

private:
    void UseSourceFolder();
};

// "SelectPST": the stored destination as it is (an existing store may be
// chosen).
class TMailWizardPSTFileFrame : public TMailWizardFileFrame
{
    Q_OBJECT

public:
    explicit TMailWizardPSTFileFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    // Choosing an existing store asks nothing.
    void PrepareSaveDialog(TFileDialogData& Data) override;
};

// "SelectMBox": as "SelectPST"; the messages are combined into the box.
class TMailWizardMBoxFileFrame : public TMailWizardPSTFileFrame
{
    Q_OBJECT

public:
    explicit TMailWizardMBoxFileFrame(QWidget* AOwner = nullptr);

    void Save() override;
};
