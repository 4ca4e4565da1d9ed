/*
 * Collects the declarations that apply to an element by visiting the rule buckets its id, classes,
 * attributes, tag and states can reach, then testing each selector found there. A selector is
 * tested from its rightmost compound leftwards, with parents and siblings visited recursively
 * under a step budget. Long tests record failed (compound, node) pairs in a hash table, which a
 * style pass shares between elements until the tree is edited. Declarations that pass go into the
 * weight list as pointers into their rules, so those rules must outlive the list and stay
 * unchanged.
 */
#include "pressbench/css/selector_matching.h"

#include "pressbench/css/container_rules.h"
#include "pressbench/css/css_keyframes.h"
#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_style_map.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/element_classes.h"

#include <algorithm>

namespace {

// Failed chain tests are remembered only once a test has grown this long,
// so that ordinary matching allocates nothing.
constexpr int MemoAfterSteps = 256;
// :not arguments nested deeper than this never match.
constexpr int MaxNotDepth = 8;
// Sibling positions scanned per step of the budget.
constexpr int SiblingScanPerStep = 16;

// The largest failure table kept for the next matcher of the thread.
constexpr std::size_t MaxSpareSlots = std::size_t(1) << 20;

// In CSS a pseudo-element such as ::before may take its originating element as query container,
// while an element itself looks to its ancestors. Membership here sets the last argument of
// ContainerConditionsMatch.
const TCSSPseudo ContainerFromSelf{pcBefore, pcAfter, pcFirstLetter, pcMarker};

TCSSPseudo CurrentPC(const TStyledHTMLNode& N)
{
    // A node without a computed style counts as having no state.
    const TBaseElementStyle* Style = N.BaseStyle();
    return Style ? Style->CurrentPC : TCSSPseudo();
}

}  // namespace

std::vector<TSelectorMatcher::TKey>& TSelectorMatcher::SpareTable()
{
    thread_local std::vector<TKey> Spare;
    return Spare;
}

TSelectorMatcher::TSelectorMatcher(TCSSPseudo APseudo) : FPseudo(APseudo)
{}

TSelectorMatcher::~TSelectorMatcher()
{
    // Long tests come in runs (one hostile sheet, many elements): the next
    // one reuses the cleared table instead of faulting in fresh pages. A
    // table this test left mostly empty is dropped, so that clearing never
    // costs more than filling did.
    if (FFailed.size() > SpareTable().size() && FFailed.size() <= MaxSpareSlots && 4 * FFailedCount >= FFailed.size()) {
        std::fill(FFailed.begin(), FFailed.end(), TKey());
        SpareTable().swap(FFailed);
    }
}

bool TSelectorMatcher::Test(const TStyledHTMLNode& E, const TCSSSelector& S)
{
    // The pseudo-element is checked once for the whole selector. The walk then starts with Stop
    // set, because the rightmost compound must hold on E itself and not on an ancestor.
    return S.Pseudo.ContainsAll(FPseudo) && MatchChain(S, E, true);
}

bool TSelectorMatcher::Retest(const TStyledHTMLNode& E, const TCSSSelector& S)
{
    // Only the budget starts afresh; the failure table stays, so this test still profits from what
    // earlier ones recorded.
    FSteps = 0;
    return Test(E, S);
}

void TSelectorMatcher::Forget()
{
    if (FFailedCount == 0)
        return;
    std::fill(FFailed.begin(), FFailed.end(), TKey());
    FFailedCount = 0;
}

bool TSelectorMatcher::Spend()
{
    return ++FSteps <= CSSMaxMatchSteps;
}

bool TSelectorMatcher::NotArgumentMatches(const TCSSSelector& A, const TStyledHTMLNode& N, TCSSPseudo State)
{
    // An argument of one compound needs no walk and spends no step. A longer one goes back through
    // Test and draws on the same budget as the selector around it.
    if (!A.Left())
        return A.Test(N, State);
    // Answering true makes CompoundHolds fail the compound that carries this argument, which also
    // ends the recursion.
    if (FNotDepth >= MaxNotDepth)
        return true;
    const TCSSPseudo Saved = FPseudo;
    // CompoundHolds adds FPseudo to the state of each node it tests, so it is emptied for the
    // argument's own chain and put back before the outer test goes on.
    FPseudo = TCSSPseudo();
    ++FNotDepth;
    const bool Result = Test(N, A);
    --FNotDepth;
    FPseudo = Saved;
    return Result;
}

bool TSelectorMatcher::CompoundHolds(const TCSSSelector& X, const TStyledHTMLNode& N)
{
    const TCSSPseudo State = FPseudo + CurrentPC(N);
    if (!X.Test(N, State))
        return false;
    for (const auto& A : X.NotSelectors)
        if (NotArgumentMatches(*A, N, State))
            return false;
    return true;
}

bool TSelectorMatcher::LeftMatches(const TCSSSelector& X, const TStyledHTMLNode& N)
{
    const TCSSSelector& L = *X.Left();
    switch (X.Combinator) {
    case ccDescendant:
    case ccChild: {
        // With "a > b" only the parent is tried, as Stop is true; with "a b" the walk may climb on
        // from the parent.
        const TStyledHTMLNode* P = N.StyledParent();
        return P && MatchChain(L, *P, X.Combinator == ccChild);
    }
    default: {
        // Finding a node's position scans its parent's list: charged to the
        // budget, then the siblings are reached by position.
        const THtNode* Parent = N.Parent();
        const int Index = N.NodeIndex();
        // A node at position 160 costs 10 steps here, so wide parents use up the budget even when
        // few siblings are tested.
        FSteps += Index / SiblingScanPerStep;
        for (int i = Index - 1; i >= 0 && FSteps <= CSSMaxMatchSteps; --i) {
            const THtNode* Sibling = Parent->GetNode(i);
            if (Sibling->Tag().isEmpty())
                continue;  // text between elements
            const auto* P = dynamic_cast<const TStyledHTMLNode*>(Sibling);
            if (P && MatchChain(L, *P, true))
                return true;
            // The nearest element before N has just failed, and "+" accepts no other. The general
            // sibling combinator goes on to earlier ones.
            if (X.Combinator == ccNextSibling)
                return false;
        }
        return false;
    }
    }
}

TSelectorMatcher::TKey TSelectorMatcher::Key(const TCSSSelector& X, const TStyledHTMLNode& N, bool Stop)
{
    // Node addresses are aligned, so bit 0 is free to hold the walk kind. One pair can thus have
    // two entries: failed on this node, and failed on this node and its ancestors.
    return {reinterpret_cast<std::uintptr_t>(&X), reinterpret_cast<std::uintptr_t>(&N) | std::uintptr_t(Stop)};
}

std::size_t TSelectorMatcher::Slot(const TKey& K) const
{
    // The mask works only for a size that is a power of two, and the table must not be empty.
    // Probing ends because at least half of the slots are free.
    const std::size_t Mask = FFailed.size() - 1;
    // Pointers are aligned: the bits that differ are mixed into the low ones.
    std::size_t H = K.X * 0x9E3779B97F4A7C15ull + K.NStop;
    H ^= H >> 32;
    H *= 0xC2B2AE3D27D4EB4Full;
    H ^= H >> 29;
    for (std::size_t i = H & Mask;; i = (i + 1) & Mask)
        if (FFailed[i].X == 0 || FFailed[i] == K)
            return i;
}

bool TSelectorMatcher::Failed(const TCSSSelector& X, const TStyledHTMLNode& N, bool Stop) const
{
    // The count is tested first because Slot cannot work on a table that has not been allocated
    // yet.
    return FFailedCount > 0 && FFailed[Slot(Key(X, N, Stop))].X != 0;
}

void TSelectorMatcher::RememberFailed(const TCSSSelector& X, const TStyledHTMLNode& N, bool Stop)
{
    // A test that gave up learnt nothing: its answer is no failure of the
    // pair, and a shared matcher would pass it on to later tests.
    if (FSteps > CSSMaxMatchSteps)
        return;
    // Dropping everything at 524288 entries keeps the table at no more than 2^20 slots. One more
    // entry would otherwise double it past the size the destructor is willing to keep.
    if (FFailedCount >= MaxSpareSlots / 2)
        Forget();
    // The spare table was cleared before it was put aside, which agrees with a count of zero here.
    if (FFailed.empty())
        FFailed.swap(SpareTable());
    // With 64 slots the 33rd entry triggers growth, since 2 * 33 > 64, and the table doubles to
    // 128.
    if (2 * (FFailedCount + 1) > FFailed.size()) {
        std::vector<TKey> Old(std::max<std::size_t>(64, 2 * FFailed.size()));
        Old.swap(FFailed);
        // A slot depends on the table size, so each old entry is placed anew. FFailedCount stays
        // as it is because no entry is added or lost.
        for (const TKey& K : Old)
            if (K.X)
                FFailed[Slot(K)] = K;
    }
    const TKey K = Key(X, N, Stop);
    TKey& Entry = FFailed[Slot(K)];
    if (!Entry.X) {
        Entry = K;
        ++FFailedCount;
    }
}

bool TSelectorMatcher::MatchChain(const TCSSSelector& X, const TStyledHTMLNode& Start, bool Stop)
{
    return Stop ? MatchHere(X, Start) : MatchAncestors(X, Start);
}

bool TSelectorMatcher::MatchHere(const TCSSSelector& X, const TStyledHTMLNode& N)
{
    if (Failed(X, N, true)) {
        Spend();  // remembered answers count too, so that sibling walks end
        return false;
    }
    // Spend comes first, so once the budget is gone each further compound fails at once and the
    // whole recursion unwinds.
    if (Spend() && CompoundHolds(X, N) && (!X.Left() || LeftMatches(X, N)))
        return true;
    if (FSteps > MemoAfterSteps)
        RememberFailed(X, N, true);
    return false;
}

bool TSelectorMatcher::MatchAncestors(const TCSSSelector& X, const TStyledHTMLNode& Start)
{
    // A walk that fails fails from every node it passed as well: each is
    // remembered, so that a later walk stops where this one went before and
    // every (compound, node) pair is tested once.
    const TStyledHTMLNode* Last = nullptr;
    // The walk ends past the root, at a node already known to fail, or when the budget runs out.
    // Last then holds the highest node tested, or null if there was none.
    for (const TStyledHTMLNode* N = &Start; N && !Failed(X, *N, false) && Spend(); N = N->StyledParent()) {
        Last = N;
        if (!CompoundHolds(X, *N))
            continue;
        if (!X.Left() || LeftMatches(X, *N))
            return true;
        // Higher ancestors offer a subset of the same candidates left of a
        // descendant combinator.
        if (X.Combinator == ccDescendant)
            break;
    }
    // Only nodes from Start up to Last are recorded. RememberFailed itself refuses when the walk
    // ended for want of budget.
    if (Last && FSteps > MemoAfterSteps)
        for (const TStyledHTMLNode* N = &Start;; N = N->StyledParent()) {
            RememberFailed(X, *N, false);
            if (N == Last)
                break;
        }
    return false;
}

namespace {

quint32 WeightKey(const TCSSSelector& S, const TCSSValue& D)
{
    if (!D.Important)
        return S.Weight;
    // A weight of 0x100 gives 0xFF000100 for a rule of order 10 and 0xFF000101 for one of order
    // 5000. The limit keeps the increment from reaching CSSKeyStyleAttributeImportant.
    quint32 Key = S.Weight | CSSKeyImportant;
    if (S.Order >= CSSOrderImportantBump && Key < CSSKeyImportantLimit)
        ++Key;
    return Key;
}

class TBucketCollector
{
public:
    TBucketCollector(TStyledHTMLNode& AE, TCSSWeightList& AWL, TCSSPseudo APseudo)
        : E(AE), WL(AWL), Pseudo(APseudo), State(APseudo + CurrentPC(AE))
    {}

    void Collect(const TCSSSelectors* Bucket)
    {
        if (!Bucket)
            return;
        // One declaration may be reached through several selectors of its rule. AddWeighted drops
        // the repeat when the keys are equal; with different keys both entries stay and the
        // heavier one is applied later.
        for (const TCSSSelector* S : *Bucket)
            if (Matches(*S))
                for (TCSSValue& D : S->Section->CompiledValues)
                    WL.AddWeighted(WeightKey(*S, D), S->Order, &D);
    }

private:
    bool Matches(const TCSSSelector& S) const
    {
        const TCSSSection* Rule = S.Section;
        if (!Rule || (Rule->MediaSet && Rule->MediaSet->Excluded))
            return false;
        // A selector that needs more classes than E has cannot match, so it is turned down before
        // any real test.
        if (int(E.ClassHashes().size()) < S.ClassCount)
            return false;
        // The compound test on E alone rejects most candidates without a matcher. TestElement is
        // given Pseudo and not State, because CompoundHolds adds each node's own state itself.
        if (!S.Test(E, State) || !TestElement(E, S, Pseudo))
            return false;
        return !Rule->ContainerRule
               || ContainerConditionsMatch(Rule->ContainerRule, &E, Pseudo.Intersects(ContainerFromSelf));
    }

    TStyledHTMLNode& E;
    TCSSWeightList& WL;
    const TCSSPseudo Pseudo;
    const TCSSPseudo State;
};

bool HasAttributes(const THtNode& E)
{
    return E.Attributes() && E.Attributes()->Count() > 0;
}

// The buckets E's id, classes and attributes reach (none without
// attributes), then its tag bucket.
template <class TVisit>
void VisitKeyedBuckets(const TCSSStyleMaps& Maps, const TStyledHTMLNode& E, TVisit&& Visit)
{
    // Visit may be handed a null bucket, so each visitor has to check for it. TagMap must exist,
    // while the other three maps may be null.
    if (HasAttributes(E)) {
        const QString Id = E.Id();
        if (Maps.IdMap && !Id.isEmpty())
            Visit(Maps.IdMap->GetObject(Id));
        if (Maps.ClassMap)
            for (const TCSSClassRec& Rec : E.ClassHashes())
                Visit(Maps.ClassMap->GetObject(Rec.s));
        // Each attribute bucket is visited whichever attributes E has; the selector test sorts out
        // those that do not apply.
        if (Maps.AttrMap)
            for (const TCSSSelectors* Bucket : Maps.AttrMap->Buckets())
                Visit(Bucket);
    }
    if (!E.Tag().isEmpty())
        Visit(Maps.TagMap->GetObject(E.Tag()));
}

}  // namespace

bool TestElement(const TStyledHTMLNode& E, const TCSSSelector& S, TCSSPseudo Pseudo)
{
    // A shared matcher has spent steps on earlier elements, hence Retest. The temporary one below
    // starts with a full budget.
    if (TSelectorMatcher* Shared = TSelectorMatchPass::Matcher(Pseudo))
        return Shared->Retest(E, S);
    return TSelectorMatcher(Pseudo).Test(E, S);
}

namespace {

thread_local TSelectorMatchPass* ActivePass = nullptr;

}  // namespace

TSelectorMatchPass::TSelectorMatchPass() : FOuter(ActivePass), FEdits(HtTreeEdits.load(std::memory_order_relaxed))
{
    // Passes nest as a stack for each thread, so they must end in the reverse order of their
    // creation.
    ActivePass = this;
}

TSelectorMatchPass::~TSelectorMatchPass()
{
    ActivePass = FOuter;
}

TSelectorMatcher* TSelectorMatchPass::Matcher(TCSSPseudo Pseudo)
{
    TSelectorMatchPass* Pass = ActivePass;
    if (!Pass)
        return nullptr;
    const std::uint64_t Edits = HtTreeEdits.load(std::memory_order_relaxed);
    // Entries are keyed by address and describe one state of the tree, so an edit makes them
    // worthless. Each pass keeps its own count and so also notices edits made while an inner pass
    // was active.
    if (Edits != Pass->FEdits) {
        for (auto& Entry : Pass->FMatchers)
            Entry.second->Forget();
        Pass->FEdits = Edits;
    }
    for (auto& [Kind, M] : Pass->FMatchers)
        if (Kind == Pseudo)
            return M.get();
    // The matchers are held by pointer, so one handed out earlier stays valid when this vector
    // grows. It lives until the pass ends.
    Pass->FMatchers.emplace_back(Pseudo, std::make_unique<TSelectorMatcher>(Pseudo));
    return Pass->FMatchers.back().second.get();
}

void GetElementSelectors(const TCSSStyleMaps* Map, TStyledHTMLNode& E, TCSSWeightList& WL, TCSSPseudo APseudo)
{
    if (!Map)
        return;
    TBucketCollector Collector(E, WL, APseudo);
    VisitKeyedBuckets(*Map, E, [&](const TCSSSelectors* Bucket) { Collector.Collect(Bucket); });
    // The box of an at-rule ("@page") takes only the rules written for it:
    // a reset such as "* { margin: 0 }" leaves the page margins alone.
    if (!E.Tag().startsWith(u'@'))
        Collector.Collect(Map->TagMap->GetObject(u"*"));
    const TCSSStyleMap* PseudoMap = Map->PseudoClassMap.get();
    // The two structural classes are added for each element, so their buckets are always looked at
    // and the selector test decides.
    const TCSSPseudo C = CurrentPC(E) + APseudo + TCSSPseudo{pcNthChild, pcNthOfType};
    if (PseudoMap && PseudoMap->PseudoMask.Intersects(C))
        for (const TCSSStyleMap::TPseudoMapRec& Rec : PseudoMap->PseudoMap)
            if (C.Contains(Rec.PseudoClass))
                Collector.Collect(Rec.List.get());
}

void GetAllSelectors(const TCSSStyleSheet& Sheet, TCSSWeightList& WL)
{
    const TCSSSelectors* Bucket = Sheet.Main ? Sheet.Main->TagMap->GetObject(u"*") : nullptr;
    if (!Bucket)
        return;
    for (const TCSSSelector* S : *Bucket)
        for (TCSSValue& D : S->Section->CompiledValues) {
            if (D.Vendor)
                continue;
            // Unknown properties are left out, except an "all" declaration marked IsRevert.
            if (D.Id() == cspUnknown && !(D.IsRevert && D.Prop && D.Prop->Name == u"all"))
                continue;
            // A normal declaration of weight 0xFF000000 keeps that key and so comes before
            // important rules of weight 1 or more. An important one moves to 0xFFFFFFFF, behind
            // them.
            const bool StyleImportant = D.Important && S->Weight == CSSKeyImportant;
            WL.AddWeighted(StyleImportant ? CSSKeyStyleAttributeImportant : S->Weight, S->Order, &D);
        }
}

namespace {

bool FamilyCouldMatch(const TCSSStyleMaps& Maps, const TStyledHTMLNode& E)
{
    const auto AnyMatches = [&](const TCSSSelectors* Bucket) {
        if (Bucket)
            for (const TCSSSelector* S : *Bucket)
                if (S->Test(E, S->Pseudo))
                    return true;
        return false;
    };
    bool Found = false;
    VisitKeyedBuckets(Maps, E, [&](const TCSSSelectors* Bucket) { Found = Found || AnyMatches(Bucket); });
    if (Found || AnyMatches(Maps.TagMap->GetObject(u"*")))
        return true;
    if (Maps.PseudoClassMap)
        for (const TCSSStyleMap::TPseudoMapRec& Rec : Maps.PseudoClassMap->PseudoMap)
            if (AnyMatches(Rec.List.get()))
                return true;
    return false;
}

}  // namespace

void GetElementPseudoClasses(const TCSSStyleSheet& Sheet, const TStyledHTMLNode& E, TCSSPseudo& APseudo)
{
    const std::pair<const TCSSStyleMaps*, TCSSPseudoClass> Families[] = {
        {Sheet.Before.get(), pcBefore}, {Sheet.After.get(), pcAfter}, {Sheet.Marker.get(), pcMarker}};
    for (const auto& [Maps, Member] : Families)
        if (Maps && FamilyCouldMatch(*Maps, E))
            APseudo += Member;
}

bool GetAnimationSelectors(const TCSSStyleSheet& Sheet, const QString& KeyFramesName, int FrameIndex,
                           TCSSWeightList& WL)
{
    const TCSSKeyFrameList* List = Sheet.KeyFrames ? Sheet.KeyFrames->Find(KeyFramesName) : nullptr;
    if (!List || FrameIndex < 0 || FrameIndex >= List->Count())
        return false;
    auto* Step = static_cast<TCSSSection*>(List->GetObject(FrameIndex));
    // All entries share one key and order 0, so AddWeighted keeps them in the order of the step.
    // The key lies above normal rules whose weight is below 0xFF000000. An empty step adds nothing
    // but still answers true.
    for (TCSSValue& D : Step->Values)
        WL.AddWeighted(CSSKeyImportant, 0, &D);
    return true;
}
