#pragma once
// A dialog service that shows nothing: it records every request and answers
// from a script of answers queued per kind of dialog. A request with no
// answer queued is answered as cancelled. Used by tests and headless runs.

#include "platform/ui/dialog_service.h"

#include <deque>
#include <map>
#include <memory>

enum class TDialogKind
{
    Open,
    Save,
    Folder,
    Font,
    Color,
};

// One request as the caller made it (the preset values).
struct TDialogCall
{
    TDialogKind Kind = TDialogKind::Open;
    QString Title;
    QString Filter;
    int FilterIndex = 0;
    QString FileName;  // file dialogs: the preset name; folder dialog: the preset folder
    QString InitialDir;
    QString DefaultExt;
    bool OverwritePrompt = true;  // file dialogs
    TFontDialogData Font;
    TColor Color = 0;
};

// One scripted answer; only the part of its kind is read.
struct TDialogAnswer
{
    bool Accept = true;
    QStringList FileNames;  // file dialogs (the first also becomes FileName)
    int FilterIndex = 0;    // file dialogs; 0 keeps the preset
    QString Folder;
    TFontDialogData Font;
    TColor Color = 0;
};

class TDialogRecorder : public IDialogService
{
public:
    void Answer(TDialogKind Kind, TDialogAnswer Answer);
    void AnswerFile(TDialogKind Kind, const QString& FileName, int FilterIndex = 0);
    void AnswerFiles(const QStringList& FileNames);  // an open dialog
    void AnswerFolder(const QString& Folder);
    void AnswerFont(const TFontDialogData& Font);
    void AnswerColor(TColor Color);
    void AnswerCancel(TDialogKind Kind);

    const QList<TDialogCall>& Calls() const { return FCalls; }
    // Answers queued and not yet taken.
    int Pending() const;

    bool OpenFile(TFileDialogData& Data) override;
    bool SaveFile(TFileDialogData& Data) override;
    bool SelectFolder(const QString& Title, QString& Folder) override;
    bool ChooseFont(TFontDialogData& Data) override;
    bool ChooseColor(TColor& Color) override;

private:
    // Records Call and takes the next answer of its kind (cancel when none).
    TDialogAnswer Take(const TDialogCall& Call);
    bool FileDialog(TDialogKind Kind, TFileDialogData& Data);

    QList<TDialogCall> FCalls;
    std::map<TDialogKind, std::deque<TDialogAnswer>> FAnswers;
};

// Installs a recorder for the life of the object and restores the service
// installed before.
class TScopedDialogRecorder
{
public:
    TScopedDialogRecorder();
    ~TScopedDialogRecorder();
    TScopedDialogRecorder(const TScopedDialogRecorder&) = delete;
    TScopedDialogRecorder& operator=(const TScopedDialogRecorder&) = delete;

    TDialogRecorder* operator->() const { return FRecorder; }
    TDialogRecorder& operator*() const { return *FRecorder; }

private:
    TDialogRecorder* FRecorder;  // owned by the dialog service while installed
    std::unique_ptr<IDialogService> FPrevious;
};
