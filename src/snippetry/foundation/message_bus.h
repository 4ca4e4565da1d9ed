#pragma once
// The process-wide message bus: parts of the program that do not know each
// other exchange notifications by subject name. Every subscriber of a subject
// is called at once, in the publisher's thread, in subscription order.
// Payloads are a variant, or a pointer to a record that the bus frees after
// delivery with the disposer registered for the subject.

#include "snippetry/foundation/generic_hash.h"
#include "snippetry/foundation/hash_tables.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

inline const QUuid IID_IMessageBus{"{BB0CC3CC-2018-409F-9FF8-06C060C0D919}"};
inline const QUuid IID_IMessageBusEx{"{AB9EE55A-125A-4B43-AC4E-1E552A43C376}"};
inline const QUuid IID_IMessageBusClient{"{DFD7C8EC-88AE-41B0-B03B-64F39664D911}"};
inline const QUuid IID_IOutputValue{"{2B2FE903-1336-4E0E-9144-3D605A57EDCB}"};

class IMessageBusEx;

// A procedure bound to an object. Two callbacks are the same when they bind
// the same procedure to the same object; "belongs to" compares the object.
template <class... Args>
class TObjectMethod
{
public:
    TObjectMethod() = default;

    template <class T, class C>
    TObjectMethod(T* Object, void (C::*Proc)(Args...))
        : FObject(Object), FProcType(&typeid(Proc)),
          FCall([Object, Proc](Args... A) { (Object->*Proc)(std::forward<Args>(A)...); })
    {
        static_assert(sizeof(Proc) <= sizeof(FProc), "member pointer larger than expected");
        std::memcpy(FProc.data(), &Proc, sizeof(Proc));
    }

    explicit operator bool() const { return bool(FCall); }
    void operator()(Args... A) const { FCall(std::forward<Args>(A)...); }

    const void* Object() const { return FObject; }
    bool SameAs(const TObjectMethod& Other) const
    {
        return FObject == Other.FObject && FProcType && Other.FProcType && *FProcType == *Other.FProcType
               && FProc == Other.FProc;
    }

private:
    const void* FObject = nullptr;
    const std::type_info* FProcType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> FProc{};
    std::function<void(Args...)> FCall;
};

// Sender is the bus.
using TMessageBusClientEvent = TObjectMethod<IMessageBusEx*, const QString&, const QVariant&>;
using TMessageBusClientDataEvent = TObjectMethod<IMessageBusEx*, const QString&, void*>;

// Frees one pointer payload of a subject.
using TDisposeRecordRef = std::function<void(void* Data)>;

class IMessageBusClient
{
public:
    virtual ~IMessageBusClient() = default;
    virtual void Notify(const QString& Subject, const QVariant& Data) = 0;
};

// A value slot passed in a payload so that subscribers can answer.
class IOutputValue
{
public:
    virtual ~IOutputValue() = default;
    virtual QVariant GetValue() const = 0;
    virtual void SetValue(const QVariant& Value) = 0;
};

class TOutputValue : public IOutputValue
{
public:
    explicit TOutputValue(const QVariant& Default = {}) : FValue(Default) {}
    QVariant GetValue() const override { return FValue; }
    void SetValue(const QVariant& Value) override { FValue = Value; }

private:
    QVariant FValue;
};

class IMessageBus
{
public:
    virtual ~IMessageBus() = default;

    // Calls every client's Notify and every variant event; data events are not called.
    virtual void Publish(const QString& Subject, const QVariant& Data) = 0;
    // One client subscription per subject; a null client is not subscribed.
    virtual void Subscribe(const QStringList& Subjects, const std::shared_ptr<IMessageBusClient>& Client) = 0;
    // Per subject, the first subscription of Client goes.
    virtual void Unsubscribe(const QStringList& Subjects, const std::shared_ptr<IMessageBusClient>& Client) = 0;
    // For every subject, the first subscription of Client goes.
    virtual void Unsubscribe(const std::shared_ptr<IMessageBusClient>& Client) = 0;
};

class IMessageBusEx : public IMessageBus
{
public:
    using IMessageBus::Publish;
    using IMessageBus::Subscribe;
    using IMessageBus::Unsubscribe;

    // Registers the payload disposer of Subject; a subject keeps its first one.
    virtual void Inscribe(const QString& Subject, const TDisposeRecordRef& Dispose) = 0;
    // Calls every data event of Subject with Data; then, with FreeData, frees
    // Data with the subject's disposer, or with std::free when it has none.
    // Data is freed even when nobody listens and when a subscriber fails.
    virtual void Publish(const QString& Subject, void* Data, bool FreeData) = 0;
    // Publishes an unassigned variant.
    virtual void Publish(const QString& Subject) = 0;
    // Publishes a variant array made of Args.
    virtual void Publish(const QString& Subject, const QVariantList& Args) = 0;
    // A data-event subscription; a given Dispose is inscribed as well.
    virtual void Subscribe(const QString& Subject, const TMessageBusClientDataEvent& ClientDataEvent,
                           const TDisposeRecordRef& Dispose) = 0;
    // One subscription per subject: a variant event when ClientEvent is
    // assigned, else a data event without a callback.
    virtual void Subscribe(const QStringList& Subjects, const TMessageBusClientEvent& ClientEvent) = 0;
    virtual void Subscribe(const QString& Subject, const TMessageBusClientEvent& ClientEvent) = 0;
    // Per subject, the first subscription whose callback belongs to Client goes.
    virtual void Unsubscribe(const QStringList& Subjects, const void* Client) = 0;
    virtual void Unsubscribe(const QString& Subject, const void* Client) = 0;
    virtual void Unsubscribe(const void* Client) = 0;
    // For every subject, the first subscription with exactly this callback goes.
    virtual void Unsubscribe(const TMessageBusClientEvent& ClientEvent) = 0;
    virtual void Unsubscribe(const TMessageBusClientDataEvent& ClientDataEvent) = 0;
    virtual std::shared_ptr<IOutputValue> CreateOutputValue() = 0;
    virtual std::shared_ptr<IOutputValue> CreateOutputValue(const QVariant& Default) = 0;

    // Publishes a record that the bus owns from now on. A subject without an
    // inscribed disposer frees it with delete, as its type requires.
    template <class T>
    void Publish(const QString& Subject, std::unique_ptr<T> Data)
    {
        PublishOwned(Subject, Data.release(), [](void* P) { delete static_cast<T*>(P); });
    }

protected:
    // Publish with FreeData, Release standing in for std::free.
    virtual void PublishOwned(const QString& Subject, void* Data, const TDisposeRecordRef& Release) = 0;
};

enum TClientType
{
    ctClient,
    ctEvent,
    ctDataEvent,
};

struct TSubscriber
{
    std::shared_ptr<IMessageBusClient> Client;
    TClientType ClientType = ctClient;
    TMessageBusClientEvent ClientEvent;
    TMessageBusClientDataEvent ClientDataEvent;
    // Subscription order; tells a delivery which subscribers it started with.
    quint64 Serial = 0;
};

struct TInscribeData
{
    TDisposeRecordRef Dispose;
};

// The bus. Its owner (the project data module) hands it out as a counted
// reference that shares the owner's own count.
class TMessageBus : public IMessageBusEx
{
public:
    TMessageBus();
    ~TMessageBus() override;
    TMessageBus(const TMessageBus&) = delete;
    TMessageBus& operator=(const TMessageBus&) = delete;

    void Publish(const QString& Subject, const QVariant& Data) override;
    void Subscribe(const QStringList& Subjects, const std::shared_ptr<IMessageBusClient>& Client) override;
    void Unsubscribe(const QStringList& Subjects, const std::shared_ptr<IMessageBusClient>& Client) override;
    void Unsubscribe(const std::shared_ptr<IMessageBusClient>& Client) override;

    using IMessageBusEx::Publish;
    void Inscribe(const QString& Subject, const TDisposeRecordRef& Dispose) override;
    void Publish(const QString& Subject, void* Data, bool FreeData) override;
    void Publish(const QString& Subject) override;
    void Publish(const QString& Subject, const QVariantList& Args) override;
    void Subscribe(const QString& Subject, const TMessageBusClientDataEvent& ClientDataEvent,
                   const TDisposeRecordRef& Dispose) override;
    void Subscribe(const QStringList& Subjects, const TMessageBusClientEvent& ClientEvent) override;
    void Subscribe(const QString& Subject, const TMessageBusClientEvent& ClientEvent) override;
    void Unsubscribe(const QStringList& Subjects, const void* Client) override;
    void Unsubscribe(const QString& Subject, const void* Client) override;
    void Unsubscribe(const void* Client) override;
    void Unsubscribe(const TMessageBusClientEvent& ClientEvent) override;
    void Unsubscribe(const TMessageBusClientDataEvent& ClientDataEvent) override;
    std::shared_ptr<IOutputValue> CreateOutputValue() override;
    std::shared_ptr<IOutputValue> CreateOutputValue(const QVariant& Default) override;

protected:
    void PublishOwned(const QString& Subject, void* Data, const TDisposeRecordRef& Release) override;

private:
    using TSubscriberList = std::vector<TSubscriber>;
    using TMatch = std::function<bool(const TSubscriber&)>;

    void AddSubscriber(const QString& Subject, TSubscriber Subscriber);
    // Removes the first subscription of Subject that Match accepts.
    void RemoveFirst(const QString& Subject, const TMatch& Match);
    void RemoveFirstEverywhere(const TMatch& Match);
    // Calls Deliver for each subscriber of Subject present when it starts
    // and still present when its turn comes.
    void ForEachSubscriber(const QString& Subject, const std::function<void(const TSubscriber&)>& Deliver);
    void Deliver(const QString& Subject, void* Data, bool FreeData, const TDisposeRecordRef& Release);

    TWideStringObjectHash<TSubscriberList> FEvents;
    std::unique_ptr<THash<QString, TInscribeData>> FInscribeData;
    quint64 FLastSerial = 0;
};
