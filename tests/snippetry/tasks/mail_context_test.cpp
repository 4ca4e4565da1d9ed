/*
 * Checks how mail tasks join and leave the process-wide context manager, which combine list each
 * of them is given, and what happens when the last one leaves. A test passes a link to Add and
 * later the same link to Remove; whatever it left registered would still be there for the next
 * test, where the manager is expected to vanish.
 */
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/mail_context_manager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TMailProperties> Options(bool Combine, bool SeparateMsg)
{
    auto Props = std::make_unique<TMailProperties>();
    Props->SetCombineFiles(Combine);
    TAttachOptions Attach = Props->Attach();
    // Changes one flag in a copy of the current ones, so the other default attachment flags
    // survive.
    Attach.setFlag(aotSeparateMsg, SeparateMsg);
    Props->SetAttach(Attach);
    return Props;
}

QString TouchFile(const QTemporaryDir& Dir, const QString& Name)
{
    QFile File(Dir.filePath(Name));
    File.open(QIODevice::WriteOnly);
    File.write("x");
    // The file is closed when File goes out of scope, so the byte is written by the time the
    // caller uses the name.
    return File.fileName();
}

TEST(MailContext, TwoTasksShareListsUntilBothRemoved)
{
    const auto Props = Options(false, false);
    TMailContextLinkPtr LinkA, LinkB;
    MailContextManager().Add(*Props, LinkA);
    TMailCombineList* Shared = MailContextManager().CombineList(LinkA.get());
    // Without this check two null lists would compare equal below.
    ASSERT_NE(Shared, nullptr);
    MailContextManager().Add(*Props, LinkB);
    EXPECT_EQ(MailContextManager().CombineList(LinkB.get()), Shared);
    EXPECT_EQ(&MailContextManager().Attaches(), &MailContextManager().Attaches());
    MailContextManager().Remove(LinkA);
    EXPECT_TRUE(MailContextManagerExists());
    MailContextManager().Remove(LinkB);
    EXPECT_FALSE(MailContextManagerExists());
}

TEST(MailContext, SeparateTaskPrefersSharedList)
{
    const auto Shared = Options(false, false);
    const auto Separate = Options(false, true);
    TMailContextLinkPtr LinkA, LinkB;
    MailContextManager().Add(*Shared, LinkA);
    MailContextManager().Add(*Separate, LinkB);
    ASSERT_NE(LinkB, nullptr);
    EXPECT_NE(LinkB->CombineList(), nullptr);
    // LinkB has a list of its own, yet while a sharing task is registered the manager answers with
    // the shared list, the one it also gives for a null link.
    EXPECT_EQ(MailContextManager().CombineList(LinkB.get()), MailContextManager().CombineList(nullptr));
    MailContextManager().Remove(LinkB);
    // Remove also resets the caller's link.
    EXPECT_EQ(LinkB, nullptr);
    MailContextManager().Remove(LinkA);
    EXPECT_FALSE(MailContextManagerExists());
}

TEST(MailContext, SeparateTaskAloneUsesOwnList)
{
    const auto Separate = Options(false, true);
    TMailContextLinkPtr Link;
    MailContextManager().Add(*Separate, Link);
    // With no sharing task registered, the manager falls back to the list of the link.
    EXPECT_EQ(MailContextManager().CombineList(Link.get()), Link->CombineList());
    MailContextManager().Remove(Link);
}

TEST(MailContext, RemovingLastTaskDeletesAttachmentFiles)
{
    QTemporaryDir Dir;
    const QString Listed = TouchFile(Dir, "a.pdf");
    const QString Kept = TouchFile(Dir, "b.pdf");
    const auto Props = Options(true, true);
    TMailContextLinkPtr Link;
    MailContextManager().Add(*Props, Link);
    // Combined output gets no link even with separate messages. The task is still counted, since
    // Remove with the null link ends the context.
    EXPECT_EQ(Link, nullptr);
    MailContextManager().Attaches().Add(Listed, "application/pdf");
    ASSERT_EQ(MailContextManager().Attaches().Count(), 1);
    EXPECT_EQ(MailContextManager().Attaches().GetFile(0).ContentType, "application/pdf");
    MailContextManager().Remove(Link);
    EXPECT_FALSE(QFile::exists(Listed));
    // b.pdf was not added to Attaches, so it survives: the files on the list are deleted, not the
    // folder's content.
    EXPECT_TRUE(QFile::exists(Kept));
}

}  // namespace
