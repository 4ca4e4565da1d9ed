/*
 * Delivers published payloads to the subscribers of a subject, synchronously and in the order of
 * their serial numbers. FEvents maps a subject to its subscriber list; the list is created with
 * the first subscription and deleted with the last. Variant payloads go to clients and variant
 * events, pointer payloads to data events, and both kinds pass through ForEachSubscriber, which
 * tolerates changes to the lists during a call. Pointer payloads may also be released after
 * delivery, by a disposer chosen before the first subscriber runs.
 */
#include "snippetry/foundation/message_bus.h"

#include <cstdlib>

namespace {

// Frees the payload when the delivery ends, also when a subscriber fails.
class TPayloadGuard
{
public:
    // A null pointer or an empty disposer turns the guard off; Deliver passes null when the
    // publisher keeps the payload.
    TPayloadGuard(void* Data, TDisposeRecordRef Dispose) : FData(Data), FDispose(std::move(Dispose)) {}
    ~TPayloadGuard()
    {
        if (FData && FDispose)
            FDispose(FData);
    }
    TPayloadGuard(const TPayloadGuard&) = delete;
    TPayloadGuard& operator=(const TPayloadGuard&) = delete;

private:
    void* FData;
    TDisposeRecordRef FDispose;
};

// The fallback for raw pointers: a payload published with FreeData and no inscribed disposer must
// come from malloc or its relatives, and no destructor runs for it.
void ReleaseMemory(void* Data)
{
    std::free(Data);
}

}  // namespace

TMessageBus::TMessageBus() : FEvents(true, false)
{}

TMessageBus::~TMessageBus() = default;

// The serial passed in is overwritten here. Numbers rise across all subjects and new entries go to
// the back, so a list stays sorted by Serial, which ForEachSubscriber needs to find the next one.
// Subscribing twice makes two entries, hence two calls per message.
void TMessageBus::AddSubscriber(const QString& Subject, TSubscriber Subscriber)
{
    TSubscriberList* List = FEvents.Get(Subject);
    if (!List) {
        auto Created = std::make_unique<TSubscriberList>();
        List = Created.get();
        FEvents.Add(Subject, Created.release());
    }
    Subscriber.Serial = ++FLastSerial;
    List->push_back(std::move(Subscriber));
}

// Removed is destroyed on return, after the erase and the possible deletion of the subject. If it
// held the last reference, the client's destructor may then call the bus without meeting a
// half-changed list.
void TMessageBus::RemoveFirst(const QString& Subject, const TMatch& Match)
{
    TSubscriberList* List = FEvents.Get(Subject);
    if (!List)
        return;
    for (auto It = List->begin(); It != List->end(); ++It) {
        if (!Match(*It))
            continue;
        // Keep the client alive until the list is consistent again.
        const TSubscriber Removed = std::move(*It);
        List->erase(It);
        if (List->empty())
            FEvents.Delete(Subject);
        return;
    }
}

// Counting down means that removing a subject moves just those already visited. The key is copied
// because RemoveFirst may delete the entry it came from.
void TMessageBus::RemoveFirstEverywhere(const TMatch& Match)
{
    // Deleting a subject closes its gap at once, so the slots below stay put.
    for (int Index = FEvents.Count() - 1; Index >= 0; --Index)
        RemoveFirst(QString(FEvents.GetKey(Index)), Match);
}

// Suppose serials 1, 2 and 3 are subscribed, and the call to 1 removes 2 and adds 4. The next
// search finds 3, the first above Done = 1; then 4 exceeds LastAtStart = 3 and the delivery ends.
// An exception from a subscriber ends it too, and the later ones are not called.
void TMessageBus::ForEachSubscriber(const QString& Subject, const std::function<void(const TSubscriber&)>& Deliver)
{
    // Subscribers may subscribe or unsubscribe while they are called: the list
    // is looked up again for every call, those added since the start are not
    // called, and those removed are not called any more.
    const quint64 LastAtStart = FLastSerial;
    quint64 Done = 0;
    for (;;) {
        const TSubscriberList* List = FEvents.Get(Subject);
        if (!List)
            return;
        const TSubscriber* Next = nullptr;
        for (const TSubscriber& S : *List)
            if (S.Serial > Done) {
                Next = &S;
                break;
            }
        if (!Next || Next->Serial > LastAtStart)
            return;
        // The copy also holds a reference to the client, so it outlives its own unsubscribing
        // during the call.
        const TSubscriber Current = *Next;  // the list may change during the call
        Done = Current.Serial;
        Deliver(Current);
    }
}

// Neither branch tests its target, because the Subscribe overloads refuse a null client and store
// an empty event as ctDataEvent.
void TMessageBus::Publish(const QString& Subject, const QVariant& Data)
{
    ForEachSubscriber(Subject, [this, &Subject, &Data](const TSubscriber& S) {
        if (S.ClientType == ctClient)
            S.Client->Notify(Subject, Data);
        else if (S.ClientType == ctEvent)
            S.ClientEvent(this, Subject, Data);
    });
}

void TMessageBus::Publish(const QString& Subject)
{
    Publish(Subject, QVariant());
}

// The explicit QVariant selects the variant overload; passing Args itself would call this method
// again without end. An empty Args still arrives as a valid variant holding an empty list.
void TMessageBus::Publish(const QString& Subject, const QVariantList& Args)
{
    Publish(Subject, QVariant(Args));
}

void TMessageBus::Deliver(const QString& Subject, void* Data, bool FreeData, const TDisposeRecordRef& Release)
{
    TDisposeRecordRef Dispose;
    if (FreeData && FInscribeData)
        Dispose = FInscribeData->Get(Subject).Dispose;
    // An inscribed disposer takes precedence even over the delete of a unique_ptr payload, so it
    // must suit the way the subject's records are allocated.
    if (!Dispose)
        Dispose = Release;
    const TPayloadGuard Guard(FreeData ? Data : nullptr, std::move(Dispose));
    ForEachSubscriber(Subject, [this, &Subject, Data](const TSubscriber& S) {
        // A data subscription made without a callback receives nothing.
        if (S.ClientType == ctDataEvent && S.ClientDataEvent)
            S.ClientDataEvent(this, Subject, Data);
    });
}

void TMessageBus::Publish(const QString& Subject, void* Data, bool FreeData)
{
    Deliver(Subject, Data, FreeData, ReleaseMemory);
}

void TMessageBus::PublishOwned(const QString& Subject, void* Data, const TDisposeRecordRef& Release)
{
    Deliver(Subject, Data, true, Release);
}

void TMessageBus::Inscribe(const QString& Subject, const TDisposeRecordRef& Dispose)
{
    if (!FInscribeData)
        FInscribeData = std::make_unique<THash<QString, TInscribeData>>();
    FInscribeData->Add(Subject, TInscribeData{Dispose});
}

void TMessageBus::Subscribe(const QStringList& Subjects, const std::shared_ptr<IMessageBusClient>& Client)
{
    if (!Client)
        return;
    for (const QString& Subject : Subjects)
        AddSubscriber(Subject, TSubscriber{Client, ctClient, {}, {}, 0});
}

// The disposer belongs to the subject, not to this subscription: unsubscribing leaves it
// inscribed.
void TMessageBus::Subscribe(const QString& Subject, const TMessageBusClientDataEvent& ClientDataEvent,
                            const TDisposeRecordRef& Dispose)
{
    AddSubscriber(Subject, TSubscriber{nullptr, ctDataEvent, {}, ClientDataEvent, 0});
    if (Dispose)
        Inscribe(Subject, Dispose);
}

void TMessageBus::Subscribe(const QStringList& Subjects, const TMessageBusClientEvent& ClientEvent)
{
    for (const QString& Subject : Subjects)
        Subscribe(Subject, ClientEvent);
}

void TMessageBus::Subscribe(const QString& Subject, const TMessageBusClientEvent& ClientEvent)
{
    if (ClientEvent)
        AddSubscriber(Subject, TSubscriber{nullptr, ctEvent, ClientEvent, {}, 0});
    else
        AddSubscriber(Subject, TSubscriber{nullptr, ctDataEvent, {}, {}, 0});
}

namespace {

// Event subscriptions have a null Client, so without the first test a null argument would match
// them.
auto ClientMatch(const std::shared_ptr<IMessageBusClient>& Client)
{
    return [Client](const TSubscriber& S) { return Client && S.Client == Client; };
}

// Compares addresses, so Object must be the same pointer value that the callback was bound with; a
// pointer to another base of the object can differ.
auto ObjectMatch(const void* Object)
{
    return [Object](const TSubscriber& S) {
        return Object && (S.ClientEvent.Object() == Object || S.ClientDataEvent.Object() == Object);
    };
}

}  // namespace

void TMessageBus::Unsubscribe(const QStringList& Subjects, const std::shared_ptr<IMessageBusClient>& Client)
{
    for (const QString& Subject : Subjects)
        RemoveFirst(Subject, ClientMatch(Client));
}

void TMessageBus::Unsubscribe(const std::shared_ptr<IMessageBusClient>& Client)
{
    RemoveFirstEverywhere(ClientMatch(Client));
}

void TMessageBus::Unsubscribe(const QStringList& Subjects, const void* Client)
{
    for (const QString& Subject : Subjects)
        RemoveFirst(Subject, ObjectMatch(Client));
}

void TMessageBus::Unsubscribe(const QString& Subject, const void* Client)
{
    RemoveFirst(Subject, ObjectMatch(Client));
}

void TMessageBus::Unsubscribe(const void* Client)
{
    RemoveFirstEverywhere(ObjectMatch(Client));
}

// Capturing by reference is enough, as the match is used up before this returns. An unassigned
// event equals nothing and removes nothing.
void TMessageBus::Unsubscribe(const TMessageBusClientEvent& ClientEvent)
{
    RemoveFirstEverywhere([&ClientEvent](const TSubscriber& S) { return S.ClientEvent.SameAs(ClientEvent); });
}

void TMessageBus::Unsubscribe(const TMessageBusClientDataEvent& ClientDataEvent)
{
    RemoveFirstEverywhere(
        [&ClientDataEvent](const TSubscriber& S) { return S.ClientDataEvent.SameAs(ClientDataEvent); });
}

std::shared_ptr<IOutputValue> TMessageBus::CreateOutputValue()
{
    return std::make_shared<TOutputValue>();
}

std::shared_ptr<IOutputValue> TMessageBus::CreateOutputValue(const QVariant& Default)
{
    return std::make_shared<TOutputValue>(Default);
}
