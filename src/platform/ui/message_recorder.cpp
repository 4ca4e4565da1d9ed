#include "platform/ui/message_recorder.h"

void TMessageRecorder::ShowMessage(const QString& Text)
{
    FCalls << TMessageCall{Text, TMessageKind::Information, {TMessageButton::OK}};
}

TMessageButton TMessageRecorder::MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons,
                                            TMessageButton Default)
{
    FCalls << TMessageCall{Text, Kind, Buttons};
    if (FAnswers.empty())
        return Default;
    const TMessageButton Answer = FAnswers.front();
    FAnswers.pop_front();
    return Answer;
}

QStringList TMessageRecorder::Texts() const
{
    QStringList Result;
    for (const TMessageCall& Call : FCalls)
        Result << Call.Text;
    return Result;
}

TScopedMessageRecorder::TScopedMessageRecorder()
{
    auto Recorder = std::make_unique<TMessageRecorder>();
    FRecorder = Recorder.get();
    FPrevious = SetMessageService(std::move(Recorder));
}

TScopedMessageRecorder::~TScopedMessageRecorder()
{
    SetMessageService(std::move(FPrevious));
}
