#include "snippetry/foundation/message_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Every call any listener receives, as "who:subject:data".
using TLog = std::vector<QString>;

QString Describe(const QVariant& Data)
{
    if (!Data.isValid())
        return QStringLiteral("<none>");
    if (Data.typeId() == QMetaType::QVariantList) {
        QStringList Items;
        for (const QVariant& V : Data.toList())
            Items << V.toString();
        return QLatin1Char('[') + Items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return Data.toString();
}

class TClient : public IMessageBusClient
{
public:
    TClient(TLog& Log, QString Name) : FLog(Log), FName(std::move(Name)) {}
    void Notify(const QString& Subject, const QVariant& Data) override
    {
        FLog.push_back(FName + ':' + Subject + ':' + Describe(Data));
    }

private:
    TLog& FLog;
    QString FName;
};

// A form-like object with variant and data handlers.
class TListener
{
public:
    TListener(TLog& Log, QString Name) : FLog(Log), FName(std::move(Name)) {}

    void OnEvent(IMessageBusEx*, const QString& Subject, const QVariant& Data)
    {
        FLog.push_back(FName + ":event:" + Subject + ':' + Describe(Data));
        if (Action)
            Action();
    }
    void OnOther(IMessageBusEx*, const QString& Subject, const QVariant&)
    {
        FLog.push_back(FName + ":other:" + Subject);
    }
    void OnData(IMessageBusEx* Sender, const QString& Subject, void* Data)
    {
        LastSender = Sender;
        FLog.push_back(FName + ":data:" + Subject + ':' + (Data ? *static_cast<QString*>(Data) : QString()));
        if (Action)
            Action();
    }

    TMessageBusClientEvent Event() { return {this, &TListener::OnEvent}; }
    TMessageBusClientEvent Other() { return {this, &TListener::OnOther}; }
    TMessageBusClientDataEvent Data() { return {this, &TListener::OnData}; }

    std::function<void()> Action;
    IMessageBusEx* LastSender = nullptr;

private:
    TLog& FLog;
    QString FName;
};

// Counts how often a payload was freed, and by which route.
struct TPayload
{
    QString Text = QStringLiteral("payload");
    int* Deletes = nullptr;
    ~TPayload()
    {
        if (Deletes)
            ++*Deletes;
    }
};

class TMessageBusFixture
{
public:
    TLog Log;
    TMessageBus Bus;
    std::shared_ptr<TClient> Client = std::make_shared<TClient>(Log, "client");
    TListener A{Log, "a"};
    TListener B{Log, "b"};
};

}  // namespace

TEST(MessageBus, EachPublishFormReachesOnlyItsKindOfSubscriber)
{
    struct TCase
    {
        const char* Name;
        std::function<void(IMessageBusEx&)> Publish;
        TLog Expected;
    };
    QString Text = QStringLiteral("text");
    const std::vector<TCase> Cases = {
        {"variant", [](IMessageBusEx& Bus) { Bus.Publish("s", QVariant(7)); }, {"client:s:7", "a:event:s:7"}},
        {"no data", [](IMessageBusEx& Bus) { Bus.Publish("s"); }, {"client:s:<none>", "a:event:s:<none>"}},
        {"array",
         [](IMessageBusEx& Bus) {
             Bus.Publish("s", QVariantList{1, "x"});
         },
         {"client:s:[1,x]", "a:event:s:[1,x]"}},
        {"through the plain interface",
         [](IMessageBusEx& Bus) { static_cast<IMessageBus&>(Bus).Publish("s", QVariant("w")); },
         {"client:s:w", "a:event:s:w"}},
        {"pointer", [&Text](IMessageBusEx& Bus) { Bus.Publish("s", &Text, false); }, {"b:data:s:text"}},
        {"other subject", [](IMessageBusEx& Bus) { Bus.Publish("t", QVariant(1)); }, {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMessageBusFixture F;
        F.Bus.Subscribe(QStringList{"s"}, F.Client);
        F.Bus.Subscribe("s", F.A.Event());
        F.Bus.Subscribe("s", F.B.Data(), {});
        Case.Publish(F.Bus);
        EXPECT_EQ(F.Log, Case.Expected);
    }
}

TEST(MessageBus, DeliversInSubscriptionOrderWithTheBusAsSender)
{
    TMessageBusFixture F;
    F.Bus.Subscribe(QStringList{"s"}, F.A.Event());
    F.Bus.Subscribe(QStringList{"s"}, F.Client);
    F.Bus.Subscribe("s", F.B.Event());
    F.Bus.Subscribe("s", F.A.Event());  // twice: called twice
    F.Bus.Publish("s", QVariant(1));
    EXPECT_EQ(F.Log, (TLog{"a:event:s:1", "client:s:1", "b:event:s:1", "a:event:s:1"}));

    F.Bus.Subscribe("s", F.B.Data(), {});
    QString Text = QStringLiteral("x");
    F.Bus.Publish("s", &Text, false);
    EXPECT_EQ(F.B.LastSender, static_cast<IMessageBusEx*>(&F.Bus));
}

TEST(MessageBus, SubjectsCompareWithoutCase)
{
    TMessageBusFixture F;
    F.Bus.Subscribe("language.change", F.A.Event());
    F.Bus.Publish("Language.CHANGE");
    EXPECT_EQ(F.Log, (TLog{"a:event:Language.CHANGE:<none>"}));
}

TEST(MessageBus, PointerPayloadIsFreedOnceWhateverHappens)
{
    struct TCase
    {
        const char* Name;
        bool Subscribed;
        bool Inscribed;
        bool FreeData;
        bool SubscriberThrows;
        int DisposerCalls;
        int Deliveries;
    };
    const std::vector<TCase> Cases = {
        {"nobody listens", false, true, true, false, 1, 0},
        {"one listener", true, true, true, false, 1, 1},
        {"publisher keeps it", true, true, false, false, 0, 1},
        {"listener fails", true, true, true, true, 1, 1},
        {"listener fails, publisher keeps it", true, true, false, true, 0, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMessageBusFixture F;
        int Disposed = 0;
        if (Case.Inscribed)
            F.Bus.Inscribe("request.mail", [&Disposed](void* P) {
                ++Disposed;
                delete static_cast<TPayload*>(P);
            });
        if (Case.Subscribed) {
            F.Bus.Subscribe("request.mail", F.A.Data(), {});
            if (Case.SubscriberThrows)
                F.A.Action = [] { throw std::runtime_error("subscriber failed"); };
        }
        auto Payload = std::make_unique<TPayload>();
        if (Case.SubscriberThrows)
            EXPECT_THROW(F.Bus.Publish("request.mail", Payload.get(), Case.FreeData), std::runtime_error);
        else
            F.Bus.Publish("request.mail", Payload.get(), Case.FreeData);
        if (Case.FreeData)
            (void)Payload.release();  // the bus owned it
        EXPECT_EQ(Disposed, Case.DisposerCalls);
        EXPECT_EQ(int(F.Log.size()), Case.Deliveries);
    }
}

TEST(MessageBus, FirstInscribedDisposerStays)
{
    TMessageBus Bus;
    QStringList Used;
    Bus.Inscribe("s", [&Used](void* P) {
        Used << "first";
        delete static_cast<TPayload*>(P);
    });
    TLog Log;
    TListener A(Log, "a");
    // A second disposer, also through a data subscription, is ignored.
    Bus.Subscribe("s", A.Data(), [&Used](void* P) {
        Used << "second";
        delete static_cast<TPayload*>(P);
    });
    Bus.Inscribe("S", [&Used](void* P) {
        Used << "third";
        delete static_cast<TPayload*>(P);
    });
    Bus.Publish("s", new TPayload, true);
    EXPECT_EQ(Used, QStringList{"first"});
}

TEST(MessageBus, DataSubscriptionInscribesItsDisposer)
{
    TMessageBus Bus;
    TLog Log;
    TListener A(Log, "a");
    int Disposed = 0;
    Bus.Subscribe("message.show", A.Data(), [&Disposed](void* P) {
        ++Disposed;
        delete static_cast<TPayload*>(P);
    });
    Bus.Unsubscribe(&A);
    Bus.Publish("message.show", new TPayload, true);
    EXPECT_EQ(Disposed, 1);
    EXPECT_TRUE(Log.empty());
}

TEST(MessageBus, OwnedRecordFallsBackToItsOwnDelete)
{
    TMessageBus Bus;
    int Deletes = 0;
    auto Payload = std::make_unique<TPayload>();
    Payload->Deletes = &Deletes;
    Bus.Publish("request.mail", std::move(Payload));
    EXPECT_EQ(Deletes, 1);

    // An inscribed disposer wins over the record's own delete.
    int Disposed = 0;
    Bus.Inscribe("request.mail", [&Disposed](void* P) {
        ++Disposed;
        delete static_cast<TPayload*>(P);
    });
    Payload = std::make_unique<TPayload>();
    Payload->Deletes = &Deletes;
    Bus.Publish("request.mail", std::move(Payload));
    EXPECT_EQ(Disposed, 1);
    EXPECT_EQ(Deletes, 2);
}

TEST(MessageBus, PlainMemoryPayloadWithoutDisposerIsReleased)
{
    // Released with std::free; a leak checker would report it otherwise.
    TMessageBus Bus;
    TLog Log;
    TListener A(Log, "a");
    Bus.Subscribe("cmd.params.request", A.Data(), {});
    Bus.Unsubscribe(&A);
    Bus.Publish("cmd.params.request", std::calloc(1, 64), true);
    EXPECT_TRUE(Log.empty());
}

TEST(MessageBus, SubscriptionsWithoutCallbackReceiveNothing)
{
    TMessageBus Bus;
    Bus.Subscribe(QStringList{"s", "t"}, TMessageBusClientEvent());
    Bus.Subscribe(QStringList{"s"}, std::shared_ptr<IMessageBusClient>());
    int Disposed = 0;
    Bus.Inscribe("s", [&Disposed](void* P) {
        ++Disposed;
        delete static_cast<TPayload*>(P);
    });
    Bus.Publish("s", new TPayload, true);
    Bus.Publish("s", QVariant(1));
    EXPECT_EQ(Disposed, 1);
}

TEST(MessageBus, UnsubscribeFormsRemoveTheFirstMatchOnly)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TMessageBusFixture&)> Unsubscribe;
        TLog Expected;  // after publishing "s" then "t"
    };
    const std::vector<TCase> Cases = {
        {"client everywhere",
         [](TMessageBusFixture& F) { F.Bus.Unsubscribe(F.Client); },
         {"client:s:1", "a:event:s:1", "a:other:s", "b:event:s:1", "a:event:s:1", "a:event:t:1", "b:event:t:1"}},
        {"client on listed subjects",
         [](TMessageBusFixture& F) { F.Bus.Unsubscribe(QStringList{"t"}, F.Client); },
         {"client:s:1", "client:s:1", "a:event:s:1", "a:other:s", "b:event:s:1", "a:event:s:1", "a:event:t:1",
          "b:event:t:1"}},
        {"object everywhere",
         [](TMessageBusFixture& F) { F.Bus.Unsubscribe(&F.A); },
         {"client:s:1", "client:s:1", "a:other:s", "b:event:s:1", "a:event:s:1", "client:t:1", "b:event:t:1"}},
        {"object on one subject",
         [](TMessageBusFixture& F) { F.Bus.Unsubscribe("t", &F.A); },
         {"client:s:1", "client:s:1", "a:event:s:1", "a:other:s", "b:event:s:1", "a:event:s:1", "client:t:1",
          "b:event:t:1"}},
        {"object on listed subjects",
         [](TMessageBusFixture& F) {
             F.Bus.Unsubscribe(QStringList{"s", "t"}, &F.B);
         },
         {"client:s:1", "client:s:1", "a:event:s:1", "a:other:s", "a:event:s:1", "client:t:1", "a:event:t:1"}},
        {"exact callback of one object",
         [](TMessageBusFixture& F) { F.Bus.Unsubscribe(F.B.Event()); },
         {"client:s:1", "client:s:1", "a:event:s:1", "a:other:s", "a:event:s:1", "client:t:1", "a:event:t:1"}},
        {"exact callback",
         [](TMessageBusFixture& F) { F.Bus.Unsubscribe(F.A.Other()); },
         {"client:s:1", "client:s:1", "a:event:s:1", "b:event:s:1", "a:event:s:1", "client:t:1", "a:event:t:1",
          "b:event:t:1"}},
        {"nothing matches",
         [](TMessageBusFixture& F) {
             F.Bus.Unsubscribe(std::shared_ptr<IMessageBusClient>());
             F.Bus.Unsubscribe(static_cast<const void*>(nullptr));
             F.Bus.Unsubscribe(TMessageBusClientEvent());
             F.Bus.Unsubscribe(QStringList{"unknown"}, &F.A);
         },
         {"client:s:1", "client:s:1", "a:event:s:1", "a:other:s", "b:event:s:1", "a:event:s:1", "client:t:1",
          "a:event:t:1", "b:event:t:1"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMessageBusFixture F;
        F.Bus.Subscribe(QStringList{"s", "s", "t"}, F.Client);
        F.Bus.Subscribe("s", F.A.Event());
        F.Bus.Subscribe("s", F.A.Other());
        F.Bus.Subscribe(QStringList{"s", "t"}, F.B.Event());
        F.Bus.Subscribe("s", F.A.Event());
        F.Bus.Subscribe("t", F.A.Event());
        // "t" lists client, b, a; move b last for a clearer order.
        F.Bus.Unsubscribe(QStringList{"t"}, &F.B);
        F.Bus.Subscribe("t", F.B.Event());
        Case.Unsubscribe(F);
        F.Bus.Publish("s", QVariant(1));
        F.Bus.Publish("t", QVariant(1));
        EXPECT_EQ(F.Log, Case.Expected);
    }
}

TEST(MessageBus, DataEventUnsubscribesByCallback)
{
    TMessageBusFixture F;
    F.Bus.Subscribe("s", F.A.Data(), {});
    F.Bus.Subscribe("s", F.B.Data(), {});
    F.Bus.Unsubscribe(F.A.Data());
    QString Text = QStringLiteral("x");
    F.Bus.Publish("s", &Text, false);
    EXPECT_EQ(F.Log, (TLog{"b:data:s:x"}));
}

TEST(MessageBus, SubscribersChangingTheListDuringDelivery)
{
    TMessageBusFixture F;
    TListener C(F.Log, "c");
    F.Bus.Subscribe("s", F.A.Event());
    F.Bus.Subscribe("s", F.B.Event());
    // a removes itself and b, and adds c: b is not called any more and c
    // only from the next publish on.
    F.A.Action = [&F, &C] {
        F.Bus.Unsubscribe(&F.A);
        F.Bus.Unsubscribe(&F.B);
        F.Bus.Subscribe("s", C.Event());
    };
    F.Bus.Publish("s", QVariant(1));
    EXPECT_EQ(F.Log, (TLog{"a:event:s:1"}));
    F.A.Action = nullptr;
    F.Bus.Publish("s", QVariant(2));
    EXPECT_EQ(F.Log, (TLog{"a:event:s:1", "c:event:s:2"}));
}

TEST(MessageBus, LastSubscriberLeavingDuringDeliveryIsSafe)
{
    TMessageBusFixture F;
    F.Bus.Subscribe("s", F.A.Data(), {});
    F.A.Action = [&F] { F.Bus.Unsubscribe("s", &F.A); };
    int Disposed = 0;
    F.Bus.Inscribe("s", [&Disposed](void* P) {
        ++Disposed;
        delete static_cast<TPayload*>(P);
    });
    F.Bus.Publish("s", new TPayload, true);
    F.Bus.Publish("s", new TPayload, true);
    EXPECT_EQ(F.Log.size(), 1u);
    EXPECT_EQ(Disposed, 2);
}

TEST(MessageBus, OutputValueCarriesAnswersBack)
{
    TMessageBus Bus;
    const auto Empty = Bus.CreateOutputValue();
    EXPECT_FALSE(Empty->GetValue().isValid());
    const auto Value = Bus.CreateOutputValue(QVariant(5));
    EXPECT_EQ(Value->GetValue(), QVariant(5));

    TLog Log;
    TListener A(Log, "a");
    A.Action = [&Value] { Value->SetValue(QStringLiteral("answered")); };
    Bus.Subscribe("question", A.Event());
    Bus.Publish("question", QVariant::fromValue(Value));
    EXPECT_EQ(Value->GetValue(), QVariant(QStringLiteral("answered")));
}

TEST(MessageBus, DestroyingTheBusReleasesItsClients)
{
    TLog Log;
    auto Client = std::make_shared<TClient>(Log, "client");
    const std::weak_ptr<TClient> Watch = Client;
    {
        TMessageBus Bus;
        Bus.Subscribe(QStringList{"a", "b"}, Client);
        Client.reset();
        EXPECT_FALSE(Watch.expired());
    }
    EXPECT_TRUE(Watch.expired());
}
