#pragma once
// The combine destination pages: every converted document into one output
// file, or each into its own file in a folder. While the chosen destination
// is unusable the reason shows under the edits and Next and START stay
// disabled; nothing is raised. "SelectXLSCombi" (spreadsheets),
// "PDFSelectCombi" (PDF converter), "SelectCombi" (HTML converter) and
// "SelectFolderCombine" (an extended folder page).

#include "snippetry/wizard/pages/destination_pages.h"
#include "snippetry/wizard/pages/html_pages.h"
#include "snippetry/wizard/pages/pdf_convert_pages.h"
#include "snippetry/wizard/pages/xls_pages.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TButtonEdit;
class TCustomProperties;

// Whether Name is, without regard to case, the path of a source file.
bool IsSourceFileName(const TCustomProperties& Options, const QString& Name);

// The controls and the logic the first three pages share. The page gives
// its checks; a failed check shows its message in lbError and disables
// Next and START, a passed one clears it and enables them.
class TCombiDestination
{
public:
    // False with the reason in Error.
    using TCheck = std::function<bool(const QLineEdit* Edit, QString& Error)>;

    // The controls, one under the other in Layout, where the page adds its
    // own below them.
    TCombiDestination(TCommonWizardFrame& Page, const QString& CombineCaption, const QString& SeparateCaption);
    // Its handlers know where it lives.
    TCombiDestination(const TCombiDestination&) = delete;
    TCombiDestination& operator=(const TCombiDestination&) = delete;

    // The checks of the wizard's file and folder helpers.
    void UseWizardChecks();
    // Combine or separate mode from the combine flag; the proposals of
    // each mode as the page loads.
    void Load(bool Combine);
    // The mode's controls, proposals and checks (both radio buttons).
    void rbClick();
    bool CheckFileName();
    bool CheckFolder();
    // Whether the checks of the chosen mode pass.
    bool Valid() const { return FValid; }
    // The chosen folder, for a folder browser titled Title.
    void BrowseFolder(const QString& Title);
    // The folder edit with a trailing separator in separate mode, else the
    // folder part of the file name.
    QString DefaultFolderChoice() const;

    QRadioButton* rbCombine;
    QRadioButton* rbSeparate;
    QLabel* lbFileName;
    TButtonEdit* edFileName;
    QLabel* lbFolderName;
    TButtonEdit* edFolder;
    QLabel* lbError;
    QVBoxLayout* Layout;
    TCheck FileNameCheck;
    TCheck FolderCheck;
    // Runs last in rbClick (extra controls of the page).
    std::function<void()> OnModeChange;

private:
    // Path with the dotted DefaultExt, renamed with " (converted)" while it
    // names a source file.
    void ProposeFileName(const QString& Path);
    bool Show(bool Valid, const QString& Error);

    TCommonWizardFrame& FPage;
    bool FValid = false;
};

// "SelectXLSCombi".
class TXLSWizardCombiDestinationFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardCombiDestinationFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;
    bool CanNext() override { return FPart.Valid(); }
    void edFileNameButtonClick();
    void btnSetDefaultClick();

    TCombiDestination FPart;
    QPushButton* btnSetDefault;
};

// "PDFSelectCombi".
class TPDFWizardCombiFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardCombiFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // Separate mode also gives the file-name template the default extension.
    void Save() override;
    bool CanNext() override { return FPart.Valid(); }

    TCombiDestination FPart;
    QLabel* lblDefaultExt;
    QLineEdit* edDefaultExt;
};

// "SelectCombi".
class THTMWizardCombiDestinationFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardCombiDestinationFrame(QWidget* AOwner = nullptr);
    // "Separate TIFF pages" only for TIFF targets.
    void Prepare() override;
    void Load() override;
    void Save() override;
    bool CanNext() override { return FPart.Valid(); }
    void edFileNameButtonClick();
    void bnSetDefaultClick();

    TCombiDestination FPart;
    QPushButton* bnSetDefault;
    QCheckBox* cbTiffSeparatePages;
};

// "SelectFolderCombine": the folder page with a combined file as the other
// choice.
class TWizardFolderCombineFrame : public TWizardFolderFrame
{
    Q_OBJECT

public:
    explicit TWizardFolderCombineFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    void Load() override;
    void Save() override;
    // In combine mode the file name's check decides instead of Value.
    void EnableNext(bool Value) override;
    // The enabled states, proposals and checks of the chosen mode.
    void UpdateControls();
    void btnUseSourceCombineClick();
    void bnSetDefaultCombineClick();

    QRadioButton* rbCombine;
    QRadioButton* rbSeparate;
    QLabel* lbFileName;
    TButtonEdit* edFileName;

private:
    // Shows the reason of a failed name check.
    bool CheckFileName();
};
