/*
 * Checks that a message service can be installed and replaced, that the default one returns at
 * once without a screen, and how line breaks are prepared for display. SetMessageService takes
 * ownership of the new service and hands back the previous one, with null standing for the
 * default.
 */
#include "platform/core/message_service.h"

#include "common/message_log.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(MessageService, InstalledServiceReceivesMessagesUntilRestored)
{
    QStringList First, Second;
    EXPECT_EQ(SetMessageService(std::make_unique<TMessageLog>(First)), nullptr);
    MessageService().ShowMessage("one");
    auto Previous = SetMessageService(std::make_unique<TMessageLog>(Second));
    ASSERT_NE(Previous, nullptr);
    MessageService().ShowMessage("two");
    SetMessageService(std::move(Previous));
    MessageService().ShowMessage("three");
    // Null brings the default back. The log writes into the local list First, so it must be gone
    // before that list is.
    EXPECT_NE(SetMessageService(nullptr), nullptr);

    EXPECT_EQ(First, QStringList({"one", "three"}));
    EXPECT_EQ(Second, QStringList({"two"}));
}

TEST(MessageService, DefaultServiceNeverWaitsWithoutAScreen)
{
    // Under the offscreen platform a modal box could never be closed; this
    // returns at once (the text goes to standard error).
    MessageService().ShowMessage("shown without a screen");
    SUCCEED();
}

}  // namespace

TEST(MessageService, LineBreaksOfMessagesAreShownAsLineFeeds)
{
    // A carriage return becomes a line feed, but the pair \r\n counts as one break: "one\r\ntwo"
    // must not gain an empty line.
    const struct
    {
        const char* Text;
        const char* Shown;
    } Cases[] = {
        {"Page A not exists\rXML: s.xml", "Page A not exists\nXML: s.xml"},
        {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MessageDisplayText(QString::fromUtf8(Case.Text)), QString::fromUtf8(Case.Shown)) << Case.Text;
}
