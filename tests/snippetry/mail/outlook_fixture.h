#pragma once
// Outlook items built for the tests and loaded the way the request does.

#include "msg_builder.h"
#include "snippetry/mail/outlook_message.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<TOutlookMessage> LoadOutlookItem(const QByteArray& Source)
{
    auto Msg = std::make_unique<TOutlookMessage>();
    QByteArray Bytes = Source;
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(Msg->LoadFromStream(Stream));
    return Msg;
}

inline std::unique_ptr<TOutlookMessage> LoadOutlookItem(const TMsgBuilder& Builder)
{
    return LoadOutlookItem(Builder.Bytes());
}
