#include "pressbench/layout/pager_state.h"

#include <cstdint>

#include "pressbench/layout/element.h"

namespace {

quint32 PartOf(const TElement* E, quint32 Mark)
{
    // splitmix64's finaliser over the element and its mark, so that marks
    // moving between elements change the sum.
    quint64 X = quint64(reinterpret_cast<std::uintptr_t>(E)) * 0x9E3779B97F4A7C15ull ^ Mark;
    X = (X ^ (X >> 30)) * 0xBF58476D1CE4E5B9ull;
    X = (X ^ (X >> 27)) * 0x94D049BB133111EBull;
    X ^= X >> 31;
    return quint32(X ^ (X >> 32));
}

}  // namespace

void TPagerStateSum::Begin()
{
    End();
    FActive = true;
}

void TPagerStateSum::End()
{
    FActive = false;
    FSum = 0;
    FRefreshed = false;
    FEntries.clear();
    for (auto& Slot : FNoted)
        Slot.clear();
}

std::vector<qint32>& TPagerStateSum::SlotOf(std::array<std::vector<qint32>, 3>& Slots, qint32 Page)
{
    return Slots[std::size_t((Page % 3 + 3) % 3)];
}

TPagerStateSum::TEntry* TPagerStateSum::EntryOf(const TElement* E)
{
    // An index from an earlier run points past the entries or at another
    // element's.
    const qint32 Index = E->PagerEntry;
    if (Index < 0 || std::size_t(Index) >= FEntries.size() || FEntries[std::size_t(Index)].E != E)
        return nullptr;
    return &FEntries[std::size_t(Index)];
}

void TPagerStateSum::Note(const TElement* E, qint32 Page)
{
    TEntry* Entry = EntryOf(E);
    if (!Entry) {
        E->PagerEntry = qint32(FEntries.size());
        const quint32 Part = PartOf(E, E->PagerOwnMark());
        Entry = &FEntries.emplace_back(TEntry{E, Part, Part, Page});
    } else if (Entry->NotedPage == Page)
        return;
    Entry->NotedPage = Page;
    SlotOf(FNoted, Page).push_back(E->PagerEntry);
}

void TPagerStateSum::Forget(const TElement* E)
{
    TEntry* Entry = EntryOf(E);
    if (!Entry)
        return;
    FSum -= Entry->Part - Entry->Base;
    Entry->E = nullptr;
    E->PagerEntry = -1;
}

void TPagerStateSum::Retake(TEntry& Entry)
{
    if (!Entry.E)
        return;
    const quint32 Part = PartOf(Entry.E, Entry.E->PagerOwnMark());
    FSum += Part - Entry.Part;
    Entry.Part = Part;
}

quint32 TPagerStateSum::Refresh(qint32 Page)
{
    // After a page that does not follow the last one, marks may have aged
    // anywhere: every element is taken again until they settle.
    if (!FRefreshed || Page != FRefreshedPage + 1)
        FFullUntil = Page + 2;
    if (Page > FFullUntil) {
        for (const auto& Slot : FNoted)
            for (const qint32 Index : Slot)
                Retake(FEntries[std::size_t(Index)]);
    } else {
        for (TEntry& Entry : FEntries)
            Retake(Entry);
    }
    FRefreshed = true;
    FRefreshedPage = Page;
    // The next page writes into the slot of the page whose marks have now
    // settled.
    SlotOf(FNoted, Page + 1).clear();
    return FSum;
}
