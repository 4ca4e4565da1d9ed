#pragma once
// Matching an element against the rule maps of a style sheet: bucket
// lookup by id, classes, attributes, tag and pseudo-class state, the full
// selector test with combinators and :not, and the weight keys under which
// the declarations of matching rules enter the element's weight list.
//
// The chain walk is bounded on hostile trees: a descendant combinator does
// not retry higher ancestors once the nearest candidate failed (they cannot
// succeed where it did not), failed (compound, node) pairs and failed
// ancestor walks are remembered once a test grows long, so that each pair
// is tested at most once a walk kind, and one test gives up (no match)
// after CSSMaxMatchSteps compound tests. Recursion follows the compound
// chain only.

#include "pressbench/css/css_selector.h"
#include "pressbench/css/rule_maps.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCSSStyleMaps;
class TCSSStyleSheet;
class TStyledHTMLNode;

constexpr int CSSMaxMatchSteps = 1 << 20;

// The full selector test. One matcher may test many selectors and elements
// of one unchanged tree with one pseudo-element: what it learnt failing
// (and its step budget) carries over between the tests.
class TSelectorMatcher
{
public:
    explicit TSelectorMatcher(TCSSPseudo APseudo = {});
    ~TSelectorMatcher();
    TSelectorMatcher(const TSelectorMatcher&) = delete;
    TSelectorMatcher& operator=(const TSelectorMatcher&) = delete;

    // The chain of S and its :not arguments on E.
    bool Test(const TStyledHTMLNode& E, const TCSSSelector& S);
    // The same with a full step budget: one test among many.
    bool Retest(const TStyledHTMLNode& E, const TCSSSelector& S);
    // Drops what failed tests learnt.
    void Forget();

private:
    // A compound, and a node with the walk kind in its lowest bit; a zero
    // compound marks a free slot.
    struct TKey
    {
        std::uintptr_t X = 0;
        std::uintptr_t NStop = 0;
        bool operator==(const TKey&) const = default;
    };

    bool Spend();
    bool NotArgumentMatches(const TCSSSelector& A, const TStyledHTMLNode& N, TCSSPseudo State);
    bool CompoundHolds(const TCSSSelector& X, const TStyledHTMLNode& N);
    // Whatever lies left of X, given that X holds on N.
    bool LeftMatches(const TCSSSelector& X, const TStyledHTMLNode& N);
    // X with whatever lies left of it holds on Start (Stop) or on Start or
    // one of its ancestors.
    bool MatchChain(const TCSSSelector& X, const TStyledHTMLNode& Start, bool Stop);
    bool MatchHere(const TCSSSelector& X, const TStyledHTMLNode& N);
    bool MatchAncestors(const TCSSSelector& X, const TStyledHTMLNode& Start);
    static std::vector<TKey>& SpareTable();
    static TKey Key(const TCSSSelector& X, const TStyledHTMLNode& N, bool Stop);
    std::size_t Slot(const TKey& K) const;
    bool Failed(const TCSSSelector& X, const TStyledHTMLNode& N, bool Stop) const;
    void RememberFailed(const TCSSSelector& X, const TStyledHTMLNode& N, bool Stop);

    TCSSPseudo FPseudo;
    int FSteps = 0;
    int FNotDepth = 0;
    // Open addressing, a power of two in size, at most half full.
    std::vector<TKey> FFailed;
    std::size_t FFailedCount = 0;
};

// One style pass: while one lives on this thread, TestElement shares a
// matcher for each pseudo-element, so what one element's failed tests learnt
// about the tree serves the others' (a long chain on a deep tree is then
// walked once, not once an element). Any edit of a tree (HtTreeEdits) drops
// what was learnt.
class TSelectorMatchPass
{
public:
    TSelectorMatchPass();
    ~TSelectorMatchPass();
    TSelectorMatchPass(const TSelectorMatchPass&) = delete;
    TSelectorMatchPass& operator=(const TSelectorMatchPass&) = delete;

    // The pass's matcher for the pseudo-element; null without a pass.
    static TSelectorMatcher* Matcher(TCSSPseudo Pseudo);

private:
    TSelectorMatchPass* FOuter;
    std::uint64_t FEdits;
    std::vector<std::pair<TCSSPseudo, std::unique_ptr<TSelectorMatcher>>> FMatchers;
};

// Adds to WL the declarations of every rule of the family Map (a sheet's
// Main, Before, After or Marker; null adds nothing) whose selector matches
// E; APseudo is the pseudo-element being styled ({}, {pcBefore}, ...).
void GetElementSelectors(const TCSSStyleMaps* Map, TStyledHTMLNode& E, TCSSWeightList& WL, TCSSPseudo APseudo = {});
// The full test of S (its chain and :not arguments) on E.
bool TestElement(const TStyledHTMLNode& E, const TCSSSelector& S, TCSSPseudo Pseudo = {});
// Adds the declarations of the universal rules of Sheet's Main family
// without matching (an element's own sheet).
void GetAllSelectors(const TCSSStyleSheet& Sheet, TCSSWeightList& WL);
// Adds pcBefore, pcAfter, pcMarker when that family holds a selector that
// could match E, ignoring states, combinators and :not.
void GetElementPseudoClasses(const TCSSStyleSheet& Sheet, const TStyledHTMLNode& E, TCSSPseudo& APseudo);
// Adds the declarations of step FrameIndex (0-based, in percentage order)
// of the @keyframes KeyFramesName; answers whether the step exists.
bool GetAnimationSelectors(const TCSSStyleSheet& Sheet, const QString& KeyFramesName, int FrameIndex,
                           TCSSWeightList& WL);
