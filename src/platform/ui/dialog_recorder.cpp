/*
 * Stands in for real dialogs by answering from queues. The Answer methods fill one queue per
 * dialog kind, and each dialog method describes its request in a TDialogCall and passes it to
 * Take, which logs it and pops the oldest answer of that kind. The caller's data is written only
 * after an accepted answer. TScopedDialogRecorder puts a recorder in as the dialog service and
 * later puts the former one back.
 */
#include "platform/ui/dialog_recorder.h"

void TDialogRecorder::Answer(TDialogKind Kind, TDialogAnswer Answer)
{
    FAnswers[Kind].push_back(std::move(Answer));
}

void TDialogRecorder::AnswerFile(TDialogKind Kind, const QString& FileName, int FilterIndex)
{
    TDialogAnswer Reply;
    Reply.FileNames = {FileName};
    Reply.FilterIndex = FilterIndex;
    Answer(Kind, std::move(Reply));
}

void TDialogRecorder::AnswerFiles(const QStringList& FileNames)
{
    TDialogAnswer Reply;
    Reply.FileNames = FileNames;
    Answer(TDialogKind::Open, std::move(Reply));
}

void TDialogRecorder::AnswerFolder(const QString& Folder)
{
    TDialogAnswer Reply;
    Reply.Folder = Folder;
    Answer(TDialogKind::Folder, std::move(Reply));
}

void TDialogRecorder::AnswerFont(const TFontDialogData& Font)
{
    TDialogAnswer Reply;
    Reply.Font = Font;
    Answer(TDialogKind::Font, std::move(Reply));
}

void TDialogRecorder::AnswerColor(TColor Color)
{
    TDialogAnswer Reply;
    Reply.Color = Color;
    Answer(TDialogKind::Color, std::move(Reply));
}

void TDialogRecorder::AnswerCancel(TDialogKind Kind)
{
    TDialogAnswer Reply;
    Reply.Accept = false;
    Answer(Kind, std::move(Reply));
}

int TDialogRecorder::Pending() const
{
    int Result = 0;
    for (const auto& [Kind, Queue] : FAnswers)
        Result += int(Queue.size());
    return Result;
}

// The call is logged before the queue is looked at, so requests that end up cancelled appear in
// Calls too. Kinds don't share answers: a queued Save answer is left alone by an Open request.
TDialogAnswer TDialogRecorder::Take(const TDialogCall& Call)
{
    FCalls << Call;
    // Indexing creates an empty queue for a kind not seen yet, which adds 0 to Pending.
    std::deque<TDialogAnswer>& Queue = FAnswers[Call.Kind];
    if (Queue.empty()) {
        TDialogAnswer Cancelled;
        Cancelled.Accept = false;
        return Cancelled;
    }
    TDialogAnswer Reply = std::move(Queue.front());
    Queue.pop_front();
    return Reply;
}

bool TDialogRecorder::FileDialog(TDialogKind Kind, TFileDialogData& Data)
{
    TDialogCall Call;
    Call.Kind = Kind;
    Call.Title = Data.Title;
    Call.Filter = Data.Filter;
    Call.FilterIndex = Data.FilterIndex;
    Call.FileName = Data.FileName;
    Call.InitialDir = Data.InitialDir;
    Call.DefaultExt = Data.DefaultExt;
    Call.OverwritePrompt = Data.OverwritePrompt;
    const TDialogAnswer Reply = Take(Call);
    // An accepting answer without file names counts as a cancel, yet it has been taken from the
    // queue. The check also keeps first() below from running on an empty list.
    if (!Reply.Accept || Reply.FileNames.isEmpty())
        return false;
    Data.FileNames = Reply.FileNames;
    Data.FileName = Reply.FileNames.first();
    if (Reply.FilterIndex > 0)
        Data.FilterIndex = Reply.FilterIndex;
    return true;
}

bool TDialogRecorder::OpenFile(TFileDialogData& Data)
{
    return FileDialog(TDialogKind::Open, Data);
}

bool TDialogRecorder::SaveFile(TFileDialogData& Data)
{
    return FileDialog(TDialogKind::Save, Data);
}

bool TDialogRecorder::SelectFolder(const QString& Title, QString& Folder)
{
    TDialogCall Call;
    Call.Kind = TDialogKind::Folder;
    Call.Title = Title;
    Call.FileName = Folder;
    const TDialogAnswer Reply = Take(Call);
    if (!Reply.Accept)
        return false;
    Folder = Reply.Folder;
    return true;
}

bool TDialogRecorder::ChooseFont(TFontDialogData& Data)
{
    TDialogCall Call;
    Call.Kind = TDialogKind::Font;
    Call.Font = Data;
    const TDialogAnswer Reply = Take(Call);
    if (!Reply.Accept)
        return false;
    Data = Reply.Font;
    return true;
}

bool TDialogRecorder::ChooseColor(TColor& Color)
{
    TDialogCall Call;
    Call.Kind = TDialogKind::Color;
    Call.Color = Color;
    const TDialogAnswer Reply = Take(Call);
    if (!Reply.Accept)
        return false;
    Color = Reply.Color;
    return true;
}

TScopedDialogRecorder::TScopedDialogRecorder()
{
    // The plain pointer must be fetched before the move, which leaves Recorder null.
    auto Recorder = std::make_unique<TDialogRecorder>();
    FRecorder = Recorder.get();
    FPrevious = SetDialogService(std::move(Recorder));
}

TScopedDialogRecorder::~TScopedDialogRecorder()
{
    // The service returned here is dropped at once, which destroys the recorder, so pointers to it
    // or to its Calls end with this scope. A null FPrevious brings back the default service.
    // Nested scopes have to end in reverse order for each to restore the right one.
    SetDialogService(std::move(FPrevious));
}
