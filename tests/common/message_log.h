#pragma once
// A message service that adds every message shown to a list the test owns,
// for test programs that do not link the platform's ui recorder
// (platform/ui/message_recorder.h).

#include "platform/core/message_service.h"

#include <QString>
#include <QStringList>

class TMessageLog : public IMessageService
{
public:
    // Each message is added with Prefix in front.
    explicit TMessageLog(QStringList& Messages, QString Prefix = {}) : FMessages(Messages), FPrefix(std::move(Prefix))
    {}
    void ShowMessage(const QString& Text) override { FMessages << FPrefix + Text; }

private:
    QStringList& FMessages;
    QString FPrefix;
};
