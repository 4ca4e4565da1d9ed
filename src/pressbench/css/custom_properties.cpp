#include "pressbench/css/custom_properties.h"

#include "pressbench/css/container_rules.h"
#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/styled_node.h"

#include <algorithm>

namespace {

enum TWideKind
{
    wkValue = 0,
    wkInitial = 1,
    wkInherit = 2
};

TCSSVariable* NewestIn(const TCSSStyleSheet* Sheet, const QString& Name)
{
    return Sheet && Sheet->Variables ? Sheet->Variables->GetObject(Name) : nullptr;
}

bool IsRootNode(const TStyledHTMLNode& C)
{
    return !C.StyledParent() || C.Tag() == u"html";
}

bool IsSimpleArgument(const TCSSSelector& A)
{
    return !A.Left() && A.AttrText.isEmpty() && A.Pseudo.IsEmpty();
}

// One compound without combinators whose only state is :root, with plain
// :not arguments: tested on C alone, :root holding at the top of the tree.
bool IsScopeCompound(const TCSSSelector& S)
{
    if (S.Left() || !(S.Pseudo - TCSSPseudo{pcRoot}).IsEmpty())
        return false;
    return std::all_of(S.NotSelectors.begin(), S.NotSelectors.end(),
                       [](const auto& A) { return IsSimpleArgument(*A); });
}

bool SubjectMatchesAt(const TCSSSelector& S, const TStyledHTMLNode& C, TSelectorMatcher& Matcher)
{
    if (!IsScopeCompound(S))
        return Matcher.Test(C, S);
    const TBaseElementStyle* Style = C.BaseStyle();
    TCSSPseudo PC = Style ? Style->CurrentPC : TCSSPseudo();
    if (S.Pseudo.Contains(pcRoot) && IsRootNode(C))
        PC += pcRoot;
    if (!S.Test(C, PC))
        return false;
    return std::none_of(S.NotSelectors.begin(), S.NotSelectors.end(), [&](const auto& A) { return A->Test(C, PC); });
}

// Whether V's rule applies to C itself.
bool DeclAppliesAt(const TCSSVariable& V, TStyledHTMLNode& C, TSelectorMatcher& Matcher)
{
    const TCSSSection* Rule = V.Section;
    if (!Rule)
        return true;
    if (Rule->MediaSet && Rule->MediaSet->Excluded)
        return false;
    const auto Matches = [&](const TCSSSelector* S) { return SubjectMatchesAt(*S, C, Matcher); };
    if (!Rule->Selectors.IsEmpty() && std::none_of(Rule->Selectors.begin(), Rule->Selectors.end(), Matches))
        return false;
    // Last: a style query may resolve further variables.
    return !Rule->ContainerRule || ContainerConditionsMatch(Rule->ContainerRule, &C, false);
}

// The declaration of a self style sheet that decides at Node, if any.
TCSSVariable* SelfDeclaration(const TStyledHTMLNode& Node, const QString& Name)
{
    return NewestIn(Node.SelfStyleSheet.get(), Name);
}

class TVariableSearch
{
public:
    TVariableSearch(const TCSSStyleSheet& ASheet, const QString& AName)
        : Reg(ASheet.FindPropReg(AName)), Name(AName), NonInheriting(Reg && !Reg->Inherits),
          Newest(NewestIn(&ASheet, AName))
    {}

    // Without an element only the initial value can answer.
    TCSSVariable* Find(TStyledHTMLNode* E)
    {
        // Each round starts higher up the tree, so the rounds end.
        for (TStyledHTMLNode* Start = E; Start;) {
            TStyledHTMLNode* Restart = nullptr;
            TCSSVariable* V = nullptr;
            if (Round(*Start, V, Restart))
                return V;
            Start = Restart;
        }
        return Initial();
    }

    TCSSPropReg* const Reg;

private:
    TCSSVariable* Initial() const { return Reg && Reg->HasInitial ? Reg->Variable.get() : nullptr; }

    // True with V decided (null: nothing), False with Restart set to the
    // node the next round starts at (null: the initial value answers).
    bool Round(TStyledHTMLNode& Start, TCSSVariable*& V, TStyledHTMLNode*& Restart)
    {
        if (NonInheriting)
            if (TCSSVariable* Self = SelfDeclaration(Start, Name)) {
                const int Kind = CSSWideKind(Self->Tokens);
                if (Kind == wkValue) {
                    V = Self;
                    return true;
                }
                Restart = Kind == wkInherit ? Start.StyledParent() : nullptr;
                return false;
            }
        if (!Newest && !Reg)
            return true;
        for (TStyledHTMLNode* C = &Start; C; C = NonInheriting ? nullptr : C->StyledParent())
            for (TCSSVariable* D = Newest; D; D = D->Next) {
                if (!DeclAppliesAt(*D, *C, Matcher))
                    continue;
                const int Kind = CSSWideKind(D->Tokens);
                if (Kind == wkValue) {
                    V = D;
                    return true;
                }
                if (Kind == wkInitial)
                    return false;
                if (Reg) {
                    Restart = C->StyledParent();
                    return false;
                }
            }
        return false;
    }

    const QString& Name;
    const bool NonInheriting;
    TCSSVariable* const Newest;
    // One for the whole search: the tree does not change meanwhile.
    TSelectorMatcher Matcher;
};

}  // namespace

TCSSPropReg*& CSSRegistrationSlot()
{
    thread_local TCSSPropReg* Slot = nullptr;
    return Slot;
}

bool FindVariableFor(const TCSSStyleSheet& Sheet, const QString& AName, TStyledHTMLNode* E, TCSSVariable*& AVar)
{
    TVariableSearch Search(Sheet, AName);
    CSSRegistrationSlot() = Search.Reg;
    AVar = Search.Find(E);
    return AVar != nullptr;
}

int FindSelfVariable(const QString& Name, const TStyledHTMLNode* Node, TCSSVariable*& Decl, bool SelfOnly)
{
    Decl = nullptr;
    for (const TStyledHTMLNode* C = Node; C; C = SelfOnly ? nullptr : C->StyledParent()) {
        TCSSVariable* V = SelfDeclaration(*C, Name);
        if (!V)
            continue;
        switch (CSSWideKind(V->Tokens)) {
        case wkValue: Decl = V; return svFound;
        case wkInitial: return svInitial;
        default: break;
        }
    }
    return svNone;
}
