#pragma once
// The process-wide timer service: a callback after an interval, under a name
// or by handle, without a timer of one's own. Every timer fires once, in the
// GUI thread; a callback that wants to run again re-adds its own name.

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

inline const QUuid IID_ITimers{"{CD1107ED-1BE0-4AC9-AC87-04683F29C57A}"};

class TxTimerEntry;

// The callback of a timer: the entry as sender and its handle. It belongs to
// the object it was bound to (see DelTimers).
class TAllTimersEvent
{
public:
    TAllTimersEvent() = default;
    template <class T, class C>
    TAllTimersEvent(T* Object, void (C::*Proc)(TxTimerEntry*, qint32))
        : FObject(Object),
          FCall([Object, Proc](TxTimerEntry* Sender, qint32 Handle) { (Object->*Proc)(Sender, Handle); })
    {}

    explicit operator bool() const { return bool(FCall); }
    void operator()(TxTimerEntry* Sender, qint32 Handle) const { FCall(Sender, Handle); }
    const void* Object() const { return FObject; }

private:
    const void* FObject = nullptr;
    std::function<void(TxTimerEntry*, qint32)> FCall;
};

// Bit 0 of AddTimer's Options: reuse an entry of the same name (restarting it
// with the new interval and callback) instead of leaving it untouched.
constexpr int tmoReuse = 0x01;

class ITimers
{
public:
    virtual ~ITimers() = default;
    // The handle of the new or reused entry.
    virtual qint32 AddTimer(int Interval, const TAllTimersEvent& Event, const QString& Name = {}, int Options = 0) = 0;
    // An unknown handle or name does nothing.
    virtual void DelTimer(qint32 Handle) = 0;
    virtual void DelTimer(const QString& Name) = 0;
    // Removes every entry whose callback belongs to Obj.
    virtual void DelTimers(const void* Obj) = 0;
};

// One pending timer.
class TxTimerEntry
{
public:
    TxTimerEntry(QObject* List, qint32 Handle);
    ~TxTimerEntry();
    TxTimerEntry(const TxTimerEntry&) = delete;
    TxTimerEntry& operator=(const TxTimerEntry&) = delete;

    const QString& Name() const { return FName; }
    int Interval() const { return FInterval; }
    qint32 Handle() const { return FHandle; }
    bool Enabled() const;

private:
    friend class TxTimerList;

    QString FName;
    int FInterval = 0;
    TAllTimersEvent FEvent;
    qint32 FHandle;
    // Set while the callback runs: the entry is freed when it returns.
    bool FDeleteMark = false;
    QTimer* FTimer;  // single shot, owned by the list
};

class TxTimerList : public QObject
{
public:
    explicit TxTimerList(QObject* Parent = nullptr);
    // Frees every pending entry without calling it.
    ~TxTimerList() override;

    qint32 AddTimer(int Interval, const TAllTimersEvent& Event, const QString& Name, int Options);
    void DelTimer(qint32 Handle);
    void DelTimer(const QString& Name);
    void DelTimers(const void* Obj);

    int Count() const { return int(FItems.size()); }
    // Null when no entry has that handle or name (the empty name matches none).
    TxTimerEntry* FindByHandle(qint32 Handle) const;
    TxTimerEntry* FindByName(const QString& Name) const;

private:
    void Fire(qint32 Handle);
    void Free(TxTimerEntry* Entry);

    std::vector<std::unique_ptr<TxTimerEntry>> FItems;
    // The entry whose callback is running, or null.
    TxTimerEntry* FDeleteEvent = nullptr;
    qint32 FLastHandle = 0;
};

// The service object. Its owner (the project data module) hands it out as a
// counted reference that shares the owner's own count.
class TTimers : public ITimers
{
public:
    TTimers();
    ~TTimers() override;

    qint32 AddTimer(int Interval, const TAllTimersEvent& Event, const QString& Name = {}, int Options = 0) override;
    void DelTimer(qint32 Handle) override;
    void DelTimer(const QString& Name) override;
    void DelTimers(const void* Obj) override;

    TxTimerList& Timers() { return *FTimers; }

private:
    std::unique_ptr<TxTimerList> FTimers;
};
