#include "snippetry/mail/mail_interfaces.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class TNamedRecipient : public IMailRecipient
{
public:
    explicit TNamedRecipient(const QString& Caption) : FCaption(Caption) {}
    QString Caption() override { return FCaption; }
    QString Name() override { return FCaption; }
    QString EMail() override { return {}; }
    TMailAddressType EMailType() override { return matSMTP; }

private:
    QString FCaption;
};

class TCaptionList : public TCustomMailRecipientList
{
public:
    explicit TCaptionList(const QStringList& Captions) : FCaptions(Captions) {}
    // Each call makes a new object, so two calls for one index give different pointers with equal
    // captions.
    IMailRecipientPtr GetRecipient(int Index) override { return std::make_shared<TNamedRecipient>(FCaptions[Index]); }
    int Count() override { return int(FCaptions.size()); }
    // Public so that a test can lengthen the list while a cursor is walking it.
    QStringList FCaptions;
};

class TNoAttachList : public TCustomMailAttachList
{
public:
    IMailAttachPtr GetAttach(int) override { return nullptr; }
    int Count() override { return 0; }
};

// A reader part that answers IMailMessage4 only, and a controller that
// answers IContact itself.
class TBodyPart : public TAggregatedObject, public IMailMessage4
{
public:
    using TAggregatedObject::TAggregatedObject;
    TStrings* BodyStrings(TMailBodyType) override { return nullptr; }
};

class TContactOwner : public IContact
{
public:
    // The part receives just a reference to its controller here. Counted() is called later, when
    // make_shared has finished and the owner has its shared count.
    TContactOwner() : FPart(std::make_unique<TBodyPart>(*this)) {}
    QVariant GetField(TContactField) override { return QStringLiteral("owner"); }
    std::unique_ptr<TBodyPart> FPart;
};

}  // namespace

TEST(MailModel, CaptionJoinsAndLimits)
{
    struct TCase
    {
        QStringList Captions;
        int MaxChars;
        QString Expected;
    };
    // A limit of 0 means none. The results fit a check made before each further caption: it is
    // added while the text so far, comma included, is shorter than the limit. With 7, "Alice," has
    // 6 characters, so Bob is added whole; "Alice,Bob," has 10, so dots follow. The result may
    // therefore be longer than the limit.
    const TCase Cases[] = {
        {{"A", "B"}, 0, "A,B"},
        {{"A", "B"}, 1, "A,..."},
        {{"A", "B"}, 2, "A,..."},
        {{"A", "B"}, 3, "A,B"},
        {{"Alice", "Bob", "Carol"}, 7, "Alice,Bob,..."},
        {{}, 0, ""},
        {{}, 1, ""},
    };
    for (const TCase& Case : Cases) {
        auto List = std::make_shared<TCaptionList>(Case.Captions);
        const auto Caption = queryInterface<IMailRecipientList2>(List);
        ASSERT_TRUE(Caption);
        EXPECT_EQ(Caption->Caption(Case.MaxChars), Case.Expected) << Case.Captions.join('|').toStdString();
    }
}

TEST(MailModel, CursorWalksAndKeepsItsListAlive)
{
    // Declared outside the block so that the cursor is the sole owner of the list once the block
    // ends.
    std::shared_ptr<IEnumeratorOf<IMailRecipient>> Cursor;
    {
        auto List = std::make_shared<TCaptionList>(QStringList{"A", "B"});
        Cursor = List->GetGenericEnumerator();
    }
    EXPECT_EQ(Cursor->GetGenericCurrent(), nullptr);
    QStringList Seen;
    while (Cursor->MoveNext()) {
        Seen << Cursor->GetGenericCurrent()->Caption();
        // The untyped accessor gives null even on a valid item; items come from GetGenericCurrent.
        EXPECT_EQ(Cursor->GetCurrent(), nullptr);
    }
    EXPECT_EQ(Seen, QStringList({"A", "B"}));
    // Reset goes back to before the first item, so MoveNext is needed again before there is a
    // current one.
    Cursor->Reset();
    EXPECT_EQ(Cursor->GetGenericCurrent(), nullptr);
    ASSERT_TRUE(Cursor->MoveNext());
    EXPECT_EQ(Cursor->GetGenericCurrent()->Caption(), "A");
}

TEST(MailModel, CursorAsksTheCountOnEveryStep)
{
    auto List = std::make_shared<TCaptionList>(QStringList{"A"});
    const auto Cursor = List->GetEnumerator();
    ASSERT_TRUE(Cursor->MoveNext());
    // The cursor already stands on the last item. Had it stored the count of 1 at the start, the
    // next step would fail.
    List->FCaptions << "B";
    EXPECT_TRUE(Cursor->MoveNext());
    EXPECT_FALSE(Cursor->MoveNext());
}

TEST(MailModel, CursorOverEmptyList)
{
    auto List = std::make_shared<TNoAttachList>();
    const auto Cursor = List->GetGenericEnumerator();
    EXPECT_EQ(Cursor->GetGenericCurrent(), nullptr);
    EXPECT_FALSE(Cursor->MoveNext());
}

TEST(MailModel, EmptySender)
{
    const IMailRecipientPtr Sender = std::make_shared<TEmptySender>();
    EXPECT_EQ(Sender->Caption(), "");
    EXPECT_EQ(Sender->Name(), "");
    EXPECT_EQ(Sender->EMail(), "");
    EXPECT_EQ(Sender->EMailType(), matSMTP);
    EXPECT_FALSE(queryInterface<IContact>(Sender));
}

TEST(MailModel, AggregatedPartCountsOnItsControllerAndAsksIt)
{
    std::weak_ptr<TContactOwner> Watch;
    IMailMessage4Ptr Body;
    {
        auto Owner = std::make_shared<TContactOwner>();
        Watch = Owner;
        // The pointer to the part counts on the owner, so the owner outlives the block although
        // its own shared pointer is gone.
        Body = queryInterface<IMailMessage4>(Owner->FPart->Counted());
    }
    ASSERT_TRUE(Body);
    EXPECT_FALSE(Watch.expired());
    // The part has no IContact; the query goes on to the owner, which answers it.
    IContactPtr Contact = queryInterface<IContact>(Body);
    ASSERT_TRUE(Contact);
    EXPECT_EQ(Contact->GetField(cfFullName).toString(), "owner");
    EXPECT_FALSE(queryInterface<IMailMessage>(Body));
    // Contact still holds the owner, which ends with the last pointer, whichever interface that
    // has.
    Body.reset();
    EXPECT_FALSE(Watch.expired());
    Contact.reset();
    EXPECT_TRUE(Watch.expired());
}

TEST(MailModel, ContactFieldOrder)
{
    // The values are fixed numbers: a field inserted before one of these would shift it and fail
    // here.
    EXPECT_EQ(cfEMail, 4);
    EXPECT_EQ(cfNotesTxt, 14);
    EXPECT_EQ(ContactFieldCount, 30);
}
