#pragma once
// The paging state that the no-progress check compares page by page, kept
// as the state is written instead of hashed over the whole tree per page.

#include <array>
#include <deque>
#include <vector>

#include <QtGlobal>

class TElement;

// How the elements' paging state moved during the run: per element whose
// state was written, its mixed own mark (TElement::PagerOwnMark) less the
// one it had when first noted, summed. Equal states give equal sums, and
// elements never written add nothing. Writers call Note before they write.
// A mark's age settles two pages after the page that wrote it, so Refresh
// takes the marks again of the elements noted on the last three pages.
class TPagerStateSum
{
public:
    void Begin();
    void End();
    bool Active() const { return FActive; }
    void Note(const TElement* E, qint32 Page);
    // E is going away: its part leaves the sum.
    void Forget(const TElement* E);
    // The sum after the page Page was laid out.
    quint32 Refresh(qint32 Page);

private:
    struct TEntry
    {
        const TElement* E = nullptr;  // nil once forgotten
        quint32 Part = 0;
        quint32 Base = 0;  // Part when first noted
        qint32 NotedPage = 0;
    };
    TEntry* EntryOf(const TElement* E);
    void Retake(TEntry& Entry);
    static std::vector<qint32>& SlotOf(std::array<std::vector<qint32>, 3>& Slots, qint32 Page);

    bool FActive = false;
    quint32 FSum = 0;
    // The last page refreshed, and the last page that takes every
    // element's mark again.
    qint32 FRefreshedPage = 0;
    qint32 FFullUntil = 0;
    bool FRefreshed = false;
    // A deque: long runs note hundreds of thousands of elements, and it grows
    // without copying them.
    std::deque<TEntry> FEntries;
    // The entries noted on the pages Page-2 to Page, by page modulo 3.
    std::array<std::vector<qint32>, 3> FNoted;
};
