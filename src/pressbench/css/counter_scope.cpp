#include "pressbench/css/counter_scope.h"

#include "pressbench/css/styled_node.h"
#include "pressbench/dom/node_model.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// The indexes of a parent's children 0..Scanned that hold a counter, per
// counter name, ascending; learnt from the child list as it was at Stamp.
struct TSiblingHolders
{
    const THtNodeList* List = nullptr;
    std::uint64_t Stamp = 0;
    int Scanned = -1;
    QHash<QString, std::vector<int>> ByName;
};

// Per parent; an entry whose list changed shape since is learnt anew (a
// freed parent's address may come back with a new list: stamps never
// repeat, so its old entry is never taken for the new one).
thread_local std::unordered_map<const THtNode*, TSiblingHolders> Memo;

TSiblingHolders& HoldersOf(const THtNode* Parent)
{
    TSiblingHolders& H = Memo[Parent];
    const THtNodeList* List = const_cast<THtNode*>(Parent)->Nodes();
    if (H.List != List || H.Stamp != List->ShapeStamp())
        H = {List, List->ShapeStamp(), -1, {}};
    return H;
}

TStyledHTMLNode* HolderOf(const THtNode* N)
{
    TStyledHTMLNode* S = AsStyledNode(const_cast<THtNode*>(N));
    return S && S->Flags.Has(efHasCounters) ? S : nullptr;
}

void Insert(std::vector<int>& Indexes, int Index)
{
    const auto At = std::lower_bound(Indexes.begin(), Indexes.end(), Index);
    if (At == Indexes.end() || *At != Index)
        Indexes.insert(At, Index);
}

// N or the nearest of the siblings before it that has a counter of the
// name.
TStyledHTMLNode* NearestHolder(const THtNode* N, const QString& Name)
{
    const int Index = N->NodeIndex();
    if (Index < 0)
        return HolderOf(N);
    const THtNode* Parent = N->Parent();
    TSiblingHolders& H = HoldersOf(Parent);
    for (; H.Scanned < Index; ++H.Scanned)
        if (TStyledHTMLNode* Sibling = HolderOf(Parent->GetNode(H.Scanned + 1)))
            for (const TCSSCounter& C : Sibling->Counters)
                Insert(H.ByName[C.Name], H.Scanned + 1);
    const auto Found = H.ByName.constFind(Name);
    if (Found == H.ByName.cend())
        return nullptr;
    const auto After = std::upper_bound(Found->begin(), Found->end(), Index);
    return After == Found->begin() ? nullptr : HolderOf(Parent->GetNode(*(After - 1)));
}

}  // namespace

TCSSCounter* FindCounter(THtLazyVector<TCSSCounter>& Counters, const QString& Name)
{
    for (TCSSCounter& C : Counters)
        if (C.Name == Name)
            return &C;
    return nullptr;
}

TCSSCounter* CounterInScope(const THtNode* N, const QString& Name, const THtNode** Owner)
{
    for (const THtNode* Level = N; Level; Level = Level->Parent()) {
        // Siblings own no counters when their parent has none below it.
        const THtNode* Parent = Level->Parent();
        if (Parent && HoldsNoCountersBelow(Parent))
            continue;
        TStyledHTMLNode* S = NearestHolder(Level, Name);
        if (TCSSCounter* C = S ? FindCounter(S->Counters, Name) : nullptr) {
            if (Owner)
                *Owner = S;
            return C;
        }
    }
    return nullptr;
}

void CounterHolderAdded(const THtNode* N, const QString& Name)
{
    const int Index = N->NodeIndex();
    if (Index < 0 || !Memo.count(N->Parent()))
        return;
    TSiblingHolders& H = HoldersOf(N->Parent());
    if (Index <= H.Scanned)
        Insert(H.ByName[Name], Index);
}

void ForgetCounterScopes()
{
    Memo = {};
}
