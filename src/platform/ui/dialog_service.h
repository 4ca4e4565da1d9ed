#pragma once
// The one way GUI code asks the user for files, folders, fonts and colours
// (print settings go through printing/print_dialog.h). The default service shows the Qt dialogs (and, on a
// platform without a screen, answers every dialog as cancelled so that
// nothing waits); tests install a recorder with scripted answers.

#include "platform/core/graphics_types.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

// A file-open or file-save dialog: what the caller presets and, when the
// dialog is accepted, what the user chose.
struct TFileDialogData
{
    QString Title;
    QString Filter;                 // classic "Description|*.ext;*.ext|...", see file_filter.h
    int FilterIndex = 1;            // 1-based filter shown first; the one chosen
    QString InitialDir;             // empty: the folder of FileName
    QString FileName;               // preset name; the (first) chosen name
    QStringList FileNames;          // every chosen name (several with AllowMultiSelect)
    QString DefaultExt;             // added to a name typed without extension (save)
    bool AllowMultiSelect = false;  // open only
    bool OverwritePrompt = true;    // save: ask before an existing file is chosen
};

// A font with the colour the classic font dialog lets the user choose too.
struct TFontDialogData
{
    QFont Font;
    TColor Color = 0;
};

class IDialogService
{
public:
    virtual ~IDialogService() = default;
    // Each returns true when the user accepted; only then is Data changed.
    virtual bool OpenFile(TFileDialogData& Data) = 0;
    virtual bool SaveFile(TFileDialogData& Data) = 0;
    virtual bool SelectFolder(const QString& Title, QString& Folder) = 0;
    virtual bool ChooseFont(TFontDialogData& Data) = 0;
    virtual bool ChooseColor(TColor& Color) = 0;
};

// The installed service, else the default one over the Qt dialogs.
IDialogService& DialogService();

// Makes colour edits pick their colours through whatever service is
// installed; done by InstallGuiServices and by every SetDialogService.
void PickColorsThroughDialogService();

// Installs Service (null restores the default) and returns the one installed
// before (null when it was the default).
std::unique_ptr<IDialogService> SetDialogService(std::unique_ptr<IDialogService> Service);

// The default service itself, for code that wraps it.
std::unique_ptr<IDialogService> CreateQtDialogService();
