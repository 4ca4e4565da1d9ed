/*
 * Resolves ids to nodes in document order and meters pattern work per root. A reference made
 * inside an instantiated use copy searches that copy first and then the tree outside copies; any
 * other reference searches its container. A shared dictionary is valid only while NodeIdGeneration
 * equals the stamp taken at its build, and lookups walk the tree otherwise. Both tables are small
 * fixed arrays keyed by root address with round-robin replacement, so a root must be released
 * before its address can be reused. InitSvgIdCaches has to run first: without the locks the
 * dictionaries are bypassed and every pattern charge is refused.
 */
#include "pressbench/svg/svg_id_cache.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/node_model.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_root.h"

#include <QHash>

#include <algorithm>
#include <array>

std::unique_ptr<std::mutex> SvgIdCacheLock;
std::unique_ptr<std::mutex> SvgPatternBudgetLock;

namespace {

using TSvgIdDictionary = QHash<QString, THtNode*>;

// SeenStamp is the generation at the latest lookup, BuiltStamp the one the dictionary was built
// at. WaitCount counts the lookups left to a walk since SeenStamp last moved, and Delay is how
// many of them must pass before a build.
struct TSvgIdCacheSlot
{
    THtNode* RootNode = nullptr;
    bool Ready = false;
    std::uint32_t BuiltStamp = 0;
    std::uint32_t SeenStamp = 0;
    int WaitCount = 0;
    int Delay = 1;
    std::unique_ptr<TSvgIdDictionary> Dictionary;
};

struct TSvgPatternBudgetSlot
{
    THtNode* RootNode = nullptr;
    double Spent = 0;
};

constexpr int MaxRebuildDelay = 4096;

std::array<TSvgIdCacheSlot, 4> IdSlots;
int IdCursor = 0;
std::array<TSvgPatternBudgetSlot, 8> BudgetSlots;
int BudgetCursor = 0;

bool HoldsUseCopy(const THtNode* Node)
{
    const auto* Use = dynamic_cast<const TSVGUseElement*>(Node);
    return Use && Use->InstanceOf;
}

// An empty Tag accepts an element of any tag.
bool Matches(const THtNode* Node, const QString& Tag, const QString& Id)
{
    return (Tag.isEmpty() || Node->Tag() == Tag) && Node->GetAttribute(u"id") == Id;
}

void FillDictionary(const THtNode* Node, TSvgIdDictionary& Dictionary)
{
    for (int I = 0, N = Node->Count(); I < N; ++I) {
        THtNode* Child = Node->GetNode(I);
        const QString Id = Child->GetAttribute(u"id");
        // A node is entered before its descendants and the first holder of an id wins, so
        // duplicates resolve to the same node as an untagged FindSvgElementByIdWalk that skips use
        // copies.
        if (!Id.isEmpty() && !Dictionary.contains(Id))
            Dictionary.insert(Id, Child);
        // The use element itself is recorded, but not the ids inside its copy, which repeat those
        // of the original content.
        if (Child->Count() > 0 && !HoldsUseCopy(Child))
            FillDictionary(Child, Dictionary);
    }
}

// The caller holds SvgIdCacheLock; nil means "walk the tree this time".
TSvgIdDictionary* SvgIdCacheFor(THtNode* Root)
{
    // One counter serves all roots, so a bump outdates every slot's dictionary.
    const std::uint32_t S = NodeIdGeneration.load(std::memory_order_relaxed);
    auto It = std::find_if(IdSlots.begin(), IdSlots.end(),
                           [Root](const TSvgIdCacheSlot& Slot) { return Slot.RootNode == Root; });
    if (It == IdSlots.end()) {
        It = std::find_if(IdSlots.begin(), IdSlots.end(), [](const TSvgIdCacheSlot& Slot) { return !Slot.RootNode; });
        if (It == IdSlots.end()) {
            // With all four slots taken, a fifth root evicts the one at the cursor. The evicted
            // root starts over with a Delay of 1 if it is looked up again.
            It = IdSlots.begin() + IdCursor;
            IdCursor = (IdCursor + 1) % int(IdSlots.size());
        }
        It->RootNode = Root;
        It->Ready = false;
        // ~S differs from S whatever its value, so the next test is sure to reset WaitCount for
        // the slot's new owner.
        It->SeenStamp = ~S;
        It->Delay = 1;
    }
    TSvgIdCacheSlot& Slot = *It;
    if (S != Slot.SeenStamp) {
        Slot.SeenStamp = S;
        Slot.WaitCount = 0;
    }
    if (Slot.Ready && S == Slot.BuiltStamp)
        return Slot.Dictionary.get();
    // A dictionary that went stale doubles the wait for the next one, so a tree that keeps
    // changing does not pay for a full build after each change.
    if (Slot.Ready) {
        Slot.Ready = false;
        Slot.Delay = std::min(2 * Slot.Delay, MaxRebuildDelay);
    }
    // A new root has Delay 1: its first lookup walks and the second builds. After a change Delay
    // is 2, so two lookups walk and the third builds. Another change before that restarts the
    // count but leaves Delay alone.
    if (Slot.WaitCount < Slot.Delay) {
        ++Slot.WaitCount;
        return nullptr;
    }
    if (Slot.Dictionary)
        Slot.Dictionary->clear();
    else
        Slot.Dictionary = std::make_unique<TSvgIdDictionary>();
    Slot.BuiltStamp = S;
    FillDictionary(Root, *Slot.Dictionary);
    Slot.Ready = true;
    return Slot.Dictionary.get();
}

// The nearest ancestor use element whose children are an instantiated copy.
THtNode* EnclosingUseCopy(const THtNode* Element)
{
    for (THtNode* N = Element->Parent(); N; N = N->Parent())
        if (HoldsUseCopy(N))
            return N;
    return nullptr;
}

}  // namespace

THtNode* FindSvgElementByIdWalk(const THtNode* Start, const QString& Tag, const QString& Id, bool SkipUseCopies)
{
    for (int I = 0, N = Start->Count(); I < N; ++I) {
        THtNode* Child = Start->GetNode(I);
        if (Matches(Child, Tag, Id))
            return Child;
        if (Child->Count() > 0 && !(SkipUseCopies && HoldsUseCopy(Child)))
            if (THtNode* Found = FindSvgElementByIdWalk(Child, Tag, Id, SkipUseCopies))
                return Found;
    }
    return nullptr;
}

// The root's own answer map, filled on misses. A lookup made after any id
// or tree change starts it afresh, so it never hands out a freed node.
THtNode* FindSvgElementInRoot(TSVGElement* Root, const QString& Id)
{
    const std::uint32_t S = NodeIdGeneration.load(std::memory_order_relaxed);
    if (!Root->IdLookupCache || Root->IdLookupStamp != S) {
        Root->IdLookupCache = std::make_unique<QHash<QString, THtNode*>>();
        Root->IdLookupStamp = S;
    }
    auto It = Root->IdLookupCache->constFind(Id);
    if (It != Root->IdLookupCache->constEnd())
        return It.value();
    THtNode* Found = FindSvgElementByIdWalk(Root, QString(), Id, true);
    Root->IdLookupCache->insert(Id, Found);
    return Found;
}

THtNode* FindSvgElementById(THtNode* Root, const QString& Tag, const QString& Id)
{
    if (!Root)
        return nullptr;
    // An empty Id goes straight to the walk because FillDictionary records no empty ids.
    if (!Id.isEmpty() && NodeIdSuspendCount <= 0 && SvgIdCacheLock) {
        std::lock_guard<std::mutex> Lock(*SvgIdCacheLock);
        if (TSvgIdDictionary* D = SvgIdCacheFor(Root)) {
            auto It = D->constFind(Id);
            // The dictionary covers all ids outside use copies, so absence is final and needs no
            // walk.
            if (It == D->constEnd())
                return nullptr;
            // On a tag mismatch the walk below still has to run: the dictionary keeps only the
            // first holder of an id. If a rect and a later linearGradient share one id, only the
            // walk finds the gradient.
            if (Tag.isEmpty() || It.value()->Tag() == Tag)
                return It.value();
        }
    }
    return FindSvgElementByIdWalk(Root, Tag, Id, true);
}

THtNode* FindSvgElementForRef(TElement* Element, const QString& Tag, const QString& Id)
{
    if (THtNode* Use = EnclosingUseCopy(Element)) {
        // Copies nested inside this one belong to the same instance, so they are searched as well.
        if (THtNode* Found = FindSvgElementByIdWalk(Use, Tag, Id, false))
            return Found;
        return FindSvgElementById(Element->Root(), Tag, Id);
    }
    // Before the first layout there is no containing element to search.
    if (!Element->Container)
        return nullptr;
    // The root's answer map is keyed by id alone, so lookups that ask for a tag cannot use it.
    if (Tag.isEmpty())
        if (auto* Root = dynamic_cast<TSVGElement*>(Element->Container))
            return FindSvgElementInRoot(Root, Id);
    return FindSvgElementByIdWalk(Element->Container, Tag, Id, true);
}

bool SvgSubtreeHasIds(const THtNode* Node)
{
    for (int I = 0, N = Node->Count(); I < N; ++I) {
        const THtNode* Child = Node->GetNode(I);
        if (!Child->GetAttribute(u"id").isEmpty() || SvgSubtreeHasIds(Child))
            return true;
    }
    return false;
}

bool ChargeSvgPatternBudget(THtNode* Root, double Amount)
{
    if (!Root || !SvgPatternBudgetLock)
        return false;
    std::lock_guard<std::mutex> Lock(*SvgPatternBudgetLock);
    auto It = std::find_if(BudgetSlots.begin(), BudgetSlots.end(),
                           [Root](const TSvgPatternBudgetSlot& Slot) { return Slot.RootNode == Root; });
    if (It == BudgetSlots.end()) {
        It = std::find_if(BudgetSlots.begin(), BudgetSlots.end(),
                          [](const TSvgPatternBudgetSlot& Slot) { return !Slot.RootNode; });
        if (It == BudgetSlots.end()) {
            // A root that loses its slot also loses its record and begins again with nothing
            // spent.
            It = BudgetSlots.begin() + BudgetCursor;
            BudgetCursor = (BudgetCursor + 1) % int(BudgetSlots.size());
        }
        It->RootNode = Root;
        It->Spent = 0;
    }
    // A refused amount is not recorded. With 1,500,000 spent, a charge of 600,000 is refused, yet
    // a later one of 500,000 still fits because reaching the limit exactly is allowed.
    if (It->Spent + Amount > SvgPatternRootBudget)
        return false;
    It->Spent += Amount;
    return true;
}

void ResetSvgPatternBudget(THtNode* Root)
{
    if (!Root || !SvgPatternBudgetLock)
        return;
    std::lock_guard<std::mutex> Lock(*SvgPatternBudgetLock);
    for (TSvgPatternBudgetSlot& Slot : BudgetSlots)
        if (Slot.RootNode == Root)
            Slot.Spent = 0;
}

// Node is only compared by address, never dereferenced, so this may run while it is being
// destroyed. Each lock has its own scope, which keeps the two from being held together.
void ReleaseSvgRootCaches(THtNode* Node)
{
    if (SvgPatternBudgetLock) {
        std::lock_guard<std::mutex> Lock(*SvgPatternBudgetLock);
        for (TSvgPatternBudgetSlot& Slot : BudgetSlots)
            if (Slot.RootNode == Node)
                Slot = TSvgPatternBudgetSlot();
    }
    if (SvgIdCacheLock) {
        std::lock_guard<std::mutex> Lock(*SvgIdCacheLock);
        for (TSvgIdCacheSlot& Slot : IdSlots)
            if (Slot.RootNode == Node) {
                Slot.RootNode = nullptr;
                Slot.Ready = false;
                // The entries point into the tree that is going away. The emptied map stays for
                // the slot's next root.
                if (Slot.Dictionary)
                    Slot.Dictionary->clear();
            }
    }
}

void InitSvgIdCaches()
{
    SvgIdCacheLock = std::make_unique<std::mutex>();
    RootNodeDestroyHook = &ReleaseSvgRootCaches;
    SvgPatternBudgetLock = std::make_unique<std::mutex>();
}

void FreeSvgIdCaches()
{
    // The hook is cleared before the slots and their lock, so a root destroyed later does not call
    // back into them.
    RootNodeDestroyHook = nullptr;
    for (TSvgIdCacheSlot& Slot : IdSlots)
        Slot = TSvgIdCacheSlot();
    IdCursor = 0;
    SvgIdCacheLock.reset();
}
