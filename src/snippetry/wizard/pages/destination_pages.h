#pragma once
// The destination pages "SelectFile" (one output file) and "SelectFolder"
// (an output folder for many files). While the typed path is invalid the
// reason shows under the edit and Next and START stay disabled; leaving the
// page then is refused without a message. Below their own controls both
// show the format sub-frame of the current target (format_frame_manager.h).

#include "snippetry/wizard/common_wizard_frame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TButtonEdit;
class TCommonFileFormatFrame;
struct TFileDialogData;

// What both destination pages share: the error label, the default-folder
// and source-folder buttons, the time-stamp box and the sub-frame panel.
class TWizardDestinationFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardDestinationFrame(QWidget* AOwner = nullptr);

    // "Copy original timestamps" only for option sets with files and a file
    // destination; the format's sub-frame is requested.
    void Prepare() override;
    bool CanNext() override { return FValid; }

    QLabel* lbError;
    QPushButton* btnUseSource;
    QPushButton* bnSetDefault;
    QCheckBox* cbCopyDateStamps;
    QWidget* pnSubType;
    TCommonFileFormatFrame* SubFrame() const { return FSubFrame; }

protected:
    void resizeEvent(QResizeEvent* Event) override;
    // The sub-frame loads and saves after the page.
    void LoadSubFrame();
    void SaveSubFrame();
    // The folder of the sources: their base folder, else the first one's.
    QString SourceFolder() const;
    // Makes Folder the project's default folder.
    static void SetDefaultFolder(const QString& Folder);

    // Controls that stretch with the page.
    QList<QWidget*> FWideControls;
    bool FValid = false;

private:
    TCommonFileFormatFrame* FSubFrame = nullptr;
};

// "SelectFile".
class TWizardFileFrame : public TWizardDestinationFrame
{
    Q_OBJECT

public:
    explicit TWizardFileFrame(QWidget* AOwner = nullptr);

    // Proposes the output file from Destination (a free name).
    void Load() override;
    // Refuses an invalid name (silent abort "invalid file name").
    void Save() override;

    // --- virtual operations of the file page
    // Receives the save dialog's data before it opens; empty here.
    virtual void PrepareSaveDialog(TFileDialogData& Data);
    // Checks the name, shows the reason and sets the buttons.
    virtual bool CheckDestination();
    // Called when the check fails, before the error is shown; empty here.
    virtual void DestinationRejected() {}

    void btnUseSourceClick();
    void bnSetDefaultClick();
    void edFileNameButtonClick();

    TButtonEdit* edFileName;

private:
    // Checks, renames while a file of the name exists, checks again.
    void ProposeFreeName(const QString& FileName);
};

// "SelectFolder".
class TWizardFolderFrame : public TWizardDestinationFrame
{
    Q_OBJECT

public:
    explicit TWizardFolderFrame(QWidget* AOwner = nullptr);

    // A hidden time-stamp box gives its room to the controls below.
    void Prepare() override;
    // Destination, else the default folder when that fails the check.
    void Load() override;
    // Refuses an invalid folder (silent abort carrying the reason).
    void Save() override;

    // Enables or disables Next and START.
    virtual void EnableNext(bool Value);
    // Checks the folder, shows the reason and sets the buttons.
    bool CheckFolder();

    void btnUseSourceClick();
    void bnSetDefaultClick();
    void edFolderButtonClick();

    TButtonEdit* edFolder;
    QCheckBox* cbKeepStructure;
    QLineEdit* edDefaultExt;

protected:
    // For pages offering one combined file: saves FileName as that file when
    // Combine is set, else the folder as Save does.
    void SaveFolderOrCombined(bool Combine, const QString& FileName);

private:
    // Folder, else the default folder when Folder fails the check.
    void SetFolderOrDefault(const QString& Folder);

    QString FError;
};
