#include "snippetry/foundation/timers.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <exception>

TxTimerEntry::TxTimerEntry(QObject* List, qint32 Handle) : FHandle(Handle), FTimer(new QTimer(List))
{
    FTimer->setSingleShot(true);
}

TxTimerEntry::~TxTimerEntry()
{
    // The entry may be freed from inside its own timeout: the timer goes
    // once control is back in the event loop (or with the list).
    FTimer->stop();
    FTimer->disconnect();
    FTimer->deleteLater();
}

bool TxTimerEntry::Enabled() const
{
    return FTimer->isActive();
}

TxTimerList::TxTimerList(QObject* Parent) : QObject(Parent)
{}

TxTimerList::~TxTimerList()
{
    FItems.clear();
}

TxTimerEntry* TxTimerList::FindByHandle(qint32 Handle) const
{
    for (const auto& Entry : FItems)
        if (Entry->FHandle == Handle)
            return Entry.get();
    return nullptr;
}

TxTimerEntry* TxTimerList::FindByName(const QString& Name) const
{
    if (Name.isEmpty())
        return nullptr;
    for (const auto& Entry : FItems)
        if (Entry->FName.compare(Name, Qt::CaseInsensitive) == 0)
            return Entry.get();
    return nullptr;
}

qint32 TxTimerList::AddTimer(int Interval, const TAllTimersEvent& Event, const QString& Name, int Options)
{
    TxTimerEntry* Entry = FindByName(Name);
    if (Entry) {
        if (!(Options & tmoReuse))
            return Entry->FHandle;
        Entry->FDeleteMark = false;
        Entry->FTimer->stop();
    } else {
        // Handles count from 1, so a zero handle never names a timer.
        FItems.push_back(std::make_unique<TxTimerEntry>(this, ++FLastHandle));
        Entry = FItems.back().get();
        Entry->FName = Name;
        const qint32 Handle = Entry->FHandle;
        connect(Entry->FTimer, &QTimer::timeout, this, [this, Handle] { Fire(Handle); });
    }
    Entry->FInterval = std::max(Interval, 0);
    Entry->FEvent = Event;
    Entry->FTimer->start(Entry->FInterval);
    return Entry->FHandle;
}

void TxTimerList::Free(TxTimerEntry* Entry)
{
    const auto It = std::find_if(FItems.begin(), FItems.end(), [Entry](const auto& P) { return P.get() == Entry; });
    if (It == FItems.end())
        return;
    if (Entry == FDeleteEvent)
        FDeleteEvent = nullptr;
    FItems.erase(It);
}

void TxTimerList::DelTimer(qint32 Handle)
{
    Free(FindByHandle(Handle));
}

void TxTimerList::DelTimer(const QString& Name)
{
    Free(FindByName(Name));
}

void TxTimerList::DelTimers(const void* Obj)
{
    if (!Obj)
        return;
    for (auto Index = FItems.size(); Index-- > 0;)
        if (FItems[Index]->FEvent.Object() == Obj)
            Free(FItems[Index].get());
}

void TxTimerList::Fire(qint32 Handle)
{
    TxTimerEntry* Entry = FindByHandle(Handle);
    if (!Entry)
        return;
    // A callback may run a nested event loop in which other timers fire.
    const qint32 OuterHandle = FDeleteEvent ? FDeleteEvent->FHandle : 0;
    FDeleteEvent = Entry;
    Entry->FDeleteMark = true;
    try {
        if (Entry->FEvent)
            Entry->FEvent(Entry, Handle);
    } catch (const std::exception& E) {
        // Nothing above the event loop could handle it.
        qWarning("Timer callback failed: %s", E.what());
    }
    // The callback may have freed the entry, or re-added it to keep it.
    Entry = FindByHandle(Handle);
    if (Entry && Entry->FDeleteMark)
        Free(Entry);
    FDeleteEvent = FindByHandle(OuterHandle);
}

TTimers::TTimers() : FTimers(std::make_unique<TxTimerList>())
{}

TTimers::~TTimers() = default;

qint32 TTimers::AddTimer(int Interval, const TAllTimersEvent& Event, const QString& Name, int Options)
{
    return FTimers->AddTimer(Interval, Event, Name, Options);
}

void TTimers::DelTimer(qint32 Handle)
{
    FTimers->DelTimer(Handle);
}

void TTimers::DelTimer(const QString& Name)
{
    FTimers->DelTimer(Name);
}

void TTimers::DelTimers(const void* Obj)
{
    FTimers->DelTimers(Obj);
}
