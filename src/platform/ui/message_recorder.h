#pragma once
// A message service that shows nothing: it records every message and
// answers boxes with buttons from a script (the box's default button when
// nothing is queued). Used by tests and headless runs.

#include "platform/core/message_service.h"

#include <QStringList>

#include <deque>
#include <memory>

struct TMessageCall
{
    QString Text;
    TMessageKind Kind = TMessageKind::Information;  // plain messages count as information
    TMessageButtons Buttons;                        // plain messages show OK
};

class TMessageRecorder : public IMessageService
{
public:
    void ShowMessage(const QString& Text) override;
    TMessageButton MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons,
                              TMessageButton Default) override;

    // Queues the button the next box with buttons is answered with.
    void Answer(TMessageButton Button) { FAnswers.push_back(Button); }

    const QList<TMessageCall>& Calls() const { return FCalls; }
    QStringList Texts() const;
    int Pending() const { return int(FAnswers.size()); }

private:
    QList<TMessageCall> FCalls;
    std::deque<TMessageButton> FAnswers;
};

// Installs a recorder for the life of the object and restores the service
// installed before.
class TScopedMessageRecorder
{
public:
    TScopedMessageRecorder();
    ~TScopedMessageRecorder();
    TScopedMessageRecorder(const TScopedMessageRecorder&) = delete;
    TScopedMessageRecorder& operator=(const TScopedMessageRecorder&) = delete;

    TMessageRecorder* operator->() const { return FRecorder; }
    TMessageRecorder& operator*() const { return *FRecorder; }

private:
    TMessageRecorder* FRecorder;  // owned by the message service while installed
    std::unique_ptr<IMessageService> FPrevious;
};
