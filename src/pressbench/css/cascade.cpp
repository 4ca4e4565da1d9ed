/*
 * Turns the weighted declarations matched for one node into that node's computed style. ApplyRules
 * runs a short-lived TCascade, whose first steps mark list entries as skipped; the next builds a
 * flat list, lowest priority first, which the later ones rewrite. From it come FProps, ordered
 * from the highest priority down, the PropertySet bits and the fields written by the apply hooks.
 * Each step builds on the results of those before it, so the order in Run matters.
 * UpdateGeneralProps comes last and condenses FProps and PropertySet into summary flags.
 */
#include "pressbench/css/cascade.h"

#include "pressbench/css/cascade_steps.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/css/styled_node.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Hints and author sheets; the user-agent sheets and keyframe steps are
// below.
bool IsAuthorOrigin(qint32 Order)
{
    return Order >= CSSOrderImportantBump;
}

// A null Prop matches no Id, not even cspUnknown.
bool IsId(const TCSSValue& V, TCSSProperty Id)
{
    return V.Prop && V.Prop->Id == Id;
}

// State of one run. Skip and Flat start empty, so an object serves a single Run; Style and List
// are references and must outlive it.
class TCascade
{
public:
    TCascade(TBaseElementStyle& AStyle, const TCSSWeightList& AList) : Style(AStyle), List(AList) {}

    void Run(bool Append);

private:
    // An empty Skip means that nothing is skipped. The marks are allocated by the first
    // MarkSkipped, one per list entry.
    bool Skipped(int I) const { return !Skip.empty() && Skip[std::size_t(I)] != 0; }
    void MarkSkipped(int I)
    {
        if (Skip.empty())
            Skip.assign(std::size_t(List.Count()), 0);
        Skip[std::size_t(I)] = 1;
    }
    void Revert();
    void DropUserAgentImages();
    bool ColorVarResolves(const TCSSValue& V);
    void BuildFlatList();
    void ResolveInherit();
    void TakeProps(bool Append);
    void ApplyHooks();

    TBaseElementStyle& Style;
    const TCSSWeightList& List;
    std::vector<std::uint8_t> Skip;
    // Ascending priority. These are plain pointers: the cascade never deletes the records behind
    // them.
    std::vector<TCSSValue*> Flat;
};

// Walks from the highest priority down, so the first entry met under a name decides. With the
// agent's color: black, an author's color: red and a stronger author's color: revert, the revert
// is met first and marked, red is then marked as an author entry of a reverted name, and black
// stays. Were red the strongest, the revert below it would have no effect on it.
void TCascade::Revert()
{
    bool Any = false;
    for (int I = 0; I < List.Count() && !Any; ++I)
        Any = List.Value(I)->IsRevert;
    if (!Any)
        return;
    QSet<QString> Seen;
    QSet<QString> Reverted;
    bool RevertAll = false;
    for (int I = List.Count() - 1; I >= 0; --I) {
        const TCSSValue& V = *List.Value(I);
        const QString& Key = V.Name;
        if (V.IsRevert) {
            MarkSkipped(I);
            if (Key == u"all")
                RevertAll = true;
            else if (!Seen.contains(Key)) {
                Seen.insert(Key);
                Reverted.insert(Key);
            }
            continue;
        }
        const bool Author = IsAuthorOrigin(List.Order(I));
        if (Reverted.contains(Key)) {
            if (Author)
                MarkSkipped(I);
        } else if (!Seen.contains(Key)) {
            Seen.insert(Key);
            // "all: revert" reaches only names not met yet, so an author entry stronger than it
            // survives. direction and unicode-bidi are exempt because "all" does not cover them in
            // CSS. Adding the name to Reverted makes its weaker author entries go too.
            if (RevertAll && Author && !IsId(V, cspDirection) && !IsId(V, cspUnicodeBidi)) {
                MarkSkipped(I);
                Reverted.insert(Key);
            }
        }
    }
}

// A colour whose variables are missing becomes unset, which is no colour of
// the author's: only a value that really resolves counts.
bool TCascade::ColorVarResolves(const TCSSValue& V)
{
    TCSSTokens Tokens;
    std::vector<QString> NameStack;
    // Substitution is tried by itself first, since a value that comes out empty is no colour
    // either. The compiled records then tell whether anything but a revert is left.
    if (!ResolveVariables(Style, V.Tokens, Tokens, 0, NameStack) || Tokens.isEmpty())
        return false;
    const std::vector<TCSSValue*>& Resolved = ResolveDeclarationVars(Style, V);
    return std::any_of(Resolved.begin(), Resolved.end(), [](const TCSSValue* R) { return !R->IsRevert; });
}

// A background picture is painted over the background colour, so the agent's picture would hide a
// colour the author chose. Revert must have run before: a reverted author colour is skipped here
// and leaves the picture in place.
void TCascade::DropUserAgentImages()
{
    bool AuthorColor = false;
    bool AgentImage = false;
    for (int I = 0; I < List.Count(); ++I) {
        if (Skipped(I))
            continue;
        const TCSSValue& V = *List.Value(I);
        const bool Author = IsAuthorOrigin(List.Order(I));
        if (Author && !AuthorColor && IsId(V, cspBackgroundColor)) {
            AuthorColor = !V.HasVar || ColorVarResolves(V);
        } else if (!Author && IsId(V, cspBackgroundImage))
            AgentImage = true;
    }
    if (!AuthorColor || !AgentImage)
        return;
    for (int I = 0; I < List.Count(); ++I)
        if (!IsAuthorOrigin(List.Order(I)) && IsId(*List.Value(I), cspBackgroundImage))
            MarkSkipped(I);
}

void TCascade::BuildFlatList()
{
    Flat.reserve(std::size_t(List.Count()));
    for (int I = 0; I < List.Count(); ++I) {
        if (Skipped(I))
            continue;
        TCSSValue* V = List.Value(I);
        if (!V->HasVar) {
            Flat.push_back(V);
            continue;
        }
        // Revert has already run and could not see a revert that a var() brings in, so such a
        // result is left out here. One declaration may yield no entry or several; they take its
        // place in the priority order.
        for (TCSSValue* R : ResolveDeclarationVars(Style, *V))
            if (!R->IsRevert)
                Flat.push_back(R);
    }
}

// Only the winner of each property is examined, hence the walk from the back with Taken. A
// replacement goes into the same slot and so keeps its priority. When the parent gives nothing
// usable, all entries of the property go, not just the winner: otherwise a plain value below the
// inherit would win in its place.
void TCascade::ResolveInherit()
{
    TBaseElementStyle* Parent = Style.ParentStyle();
    TCSSproperties Taken;
    TCSSproperties Dropped;
    for (auto It = Flat.rbegin(); It != Flat.rend(); ++It) {
        TCSSValue* V = *It;
        const TCSSProperty Id = V->Id();
        // Names without an identifier of their own never resolve inherit here.
        if (Id == cspUnknown || Taken.test(Id))
            continue;
        Taken.set(Id);
        if (!V->IsInherit || !InheritResolvedHere(*V))
            continue;
        TCSSValue* Replacement = Parent ? InheritFromParent(Style, *V, *Parent) : nullptr;
        if (Replacement && !Replacement->IsInherit)
            *It = Replacement;
        else
            Dropped.set(Id);
    }
    // Erased after the walk, since removing entries during it would invalidate the iterators.
    // cspUnknown never gets into Dropped, so names without an identifier stay.
    if (Dropped.any())
        std::erase_if(Flat, [&](const TCSSValue* V) { return Dropped.test(V->Id()); });
}

void TCascade::TakeProps(bool Append)
{
    // The new entries go in front and the old ones stay behind them, so a reader that takes the
    // first entry of a property gets the new value. PropertySet only gains bits here.
    if (Append) {
        std::vector<TCSSValue*> Front(Flat.rbegin(), Flat.rend());
        Style.FProps.Prepend(Front.data(), Front.data() + Front.size());
        for (const TCSSValue* V : Flat)
            Style.PropertySet.set(V->Id());
        return;
    }
    // The winners are gathered apart: Flat also counts every overridden
    // declaration.
    thread_local std::vector<TCSSValue*> Winners;
    // The buffer outlives the call and keeps its capacity, so the winners of the previous style
    // must be cleared first.
    Winners.clear();
    Style.PropertySet.reset();
    QSet<QString> Unknown;  // names without an identifier of their own
    // PropertySet doubles as the record of properties already won. A Flat of color: red,
    // margin-top: 0, color: blue gives the winners color: blue, margin-top: 0. Unknown names share
    // cspUnknown and are therefore told apart by Name.
    for (auto It = Flat.rbegin(); It != Flat.rend(); ++It) {
        TCSSValue* V = *It;
        const TCSSProperty Id = V->Id();
        if (Id == cspUnknown) {
            if (Unknown.contains(V->Name))
                continue;
            Unknown.insert(V->Name);
        } else if (Style.PropertySet.test(Id))
            continue;
        Winners.push_back(V);
        Style.PropertySet.set(Id);
    }
    Style.FProps.Assign(Winners.data(), Winners.data() + Winners.size());
}

// A length that is auto counts as not set and loses its bit. Margins keep theirs even then, and so
// does a value that opens with a function, whatever its mfNotAuto flag says.
bool KeepsInPropertySet(const TCSSValue& V)
{
    const TCSSProperty Id = V.Id();
    if (!V.Prop || V.Prop->PropType != cptLength)
        return true;
    if (Id == cspMarginLeft || Id == cspMarginTop || Id == cspMarginRight || Id == cspMarginBottom || Id == cspMargin)
        return true;
    return V.Measure.Flags.Has(mfNotAuto) || (!V.Tokens.isEmpty() && V.Tokens[0].CType == ctFunction);
}

void TCascade::ApplyHooks()
{
    // An element's counters are reset before they are incremented, in
    // whatever order the rules came.
    bool Increments = false;
    // In ascending order the strongest declaration writes last, the bit included: a length of
    // 100px sets it and a stronger auto clears it again. FProps is not touched by this.
    for (TCSSValue* V : Flat) {
        Style.PropertySet.set(V->Id(), KeepsInPropertySet(*V));
        if (V->Id() == cspCounterIncrement)
            Increments = true;
        else if (V->Hook != TCSSApplyHook::None)
            RunApplyHook(Style, *V);
    }
    if (Increments)
        for (TCSSValue* V : Flat)
            if (V->Id() == cspCounterIncrement && V->Hook != TCSSApplyHook::None)
                RunApplyHook(Style, *V);
}

void TCascade::Run(bool Append)
{
    // Climbs seen while the declarations change are not kept.
    Style.DeclarationsChanged();
    // The guard also covers the early return for an empty list.
    const auto Reshaped = qScopeGuard([this] { Style.DeclarationsChanged(); });
    Style.FExRatio = 0;
    // The author colour test needs the revert marks, and the flat list needs the marks of both
    // steps. Logical names are mapped before inherit is resolved, so that winners are picked among
    // the physical properties.
    Revert();
    DropUserAgentImages();
    BuildFlatList();
    MapLogicalProperties(Style, Flat);
    ResolveInherit();
    // With nothing left, the old entries and bits must still go. Under Append they are to be kept,
    // so an empty list falls through and adds nothing.
    if (!Append && Flat.empty()) {
        Style.FProps.clear();
        Style.PropertySet.reset();
        UpdateGeneralProps(Style);
        return;
    }
    TakeProps(Append);
    // Must follow TakeProps, which sets bits that this pass may clear again.
    ApplyHooks();
    UpdateGeneralProps(Style);
}

bool CalcHasPercentage(const TMeasure& M)
{
    return M.Calc
           && std::any_of(M.Calc->begin(), M.Calc->end(), [](const TCSSToken& T) { return T.CType == ctPercentage; });
}

bool StartsWithFunction(const TCSSValue& V)
{
    return !V.Tokens.isEmpty() && V.Tokens[0].CType == ctFunction;
}

bool IsNamedValue(const TCSSValue& V, QStringView Name)
{
    return !V.Tokens.isEmpty() && V.Tokens[0].CType == ctIdent
           && V.Tokens[0].Name.compare(Name, Qt::CaseInsensitive) == 0;
}

}  // namespace

void ApplyRules(TBaseElementStyle& Style, const TCSSWeightList& List, bool Append)
{
    TCascade(Style, List).Run(Append);
}

// Rebuilds the flags from the whole of FProps, so after an Append run the older entries count as
// well. The parent's GeneralProps must be up to date, because an inherited colour is judged by
// them.
void UpdateGeneralProps(TBaseElementStyle& Style)
{
    Style.GeneralProps.Clear();
    Style.RelativeProps.Clear();
    Style.MarginOfContainer = false;
    std::optional<bool> Colour;
    bool Picture = false;
    for (const TCSSValue* V : Style.FProps) {
        const TMeasure& M = V->Measure;
        const bool Relative = M.FMUnit == muPercent || M.FMUnit == muEM;
        switch (V->Id()) {
        case cspMarginLeft:
        case cspMarginTop:
        case cspMarginRight:
        case cspMarginBottom:
            // A Calc value counts as a margin without being evaluated, even if it comes to 0.
            if (M.FValue != 0 || M.Calc)
                Style.GeneralProps.Include(cgMargin);
            if (Relative)
                Style.RelativeProps.Include(cgMargin);
            // Percentages in margins refer to the containing block, so both 5% and calc(1em + 10%)
            // make the margin depend on it.
            if (M.FMUnit == muPercent || CalcHasPercentage(M))
                Style.MarginOfContainer = true;
            break;
        case cspPaddingLeft:
        case cspPaddingTop:
        case cspPaddingRight:
        case cspPaddingBottom:
            if ((M.Flags.Has(mfNotAuto) && (M.FValue != 0 || M.Calc)) || StartsWithFunction(*V))
                Style.GeneralProps.Include(cgPadding);
            if (Relative)
                Style.RelativeProps.Include(cgPadding);
            break;
        case cspBorderStyle:
        case cspBorderTopStyle:
        case cspBorderRightStyle:
        case cspBorderBottomStyle:
        case cspBorderLeftStyle:
            // For a border style the Color field of the token carries the line style.
            if (!V->Tokens.isEmpty() && V->Tokens[0].Color != lsNone)
                Style.GeneralProps.Include(cgBorder);
            break;
        case cspBorderRadius: Style.GeneralProps.Include(cgBorder); break;
        case cspBackgroundColor:
            // The first entry has the highest priority. No colour (none,
            // transparent, or inherited from a parent without a background)
            // leaves a picture declared beside it in place.
            if (!Colour) {
                const TBaseElementStyle* Parent = Style.ParentStyle();
                Colour = !IsNamedValue(*V, u"none") && !IsNamedValue(*V, u"transparent")
                         && (!V->IsInherit || (Parent && Parent->GeneralProps.Has(cgBackground)));
            }
            break;
        case cspBackgroundImage: Picture = Picture || !IsNamedValue(*V, u"none"); break;
        default: break;
        }
    }
    if (Picture || Colour.value_or(false))
        Style.GeneralProps.Include(cgBackground);
    const TCSSproperties& Set = Style.PropertySet;
    if (Set.test(cspBorder) || Set.test(cspBorderTop) || Set.test(cspBorderRight) || Set.test(cspBorderBottom)
        || Set.test(cspBorderLeft)) {
        // The width measures, not the pixel accessors: those answer 0 until
        // cgBorder is set. An empty measure stands for "medium".
        for (int Side = 0; Side < 4; ++Side) {
            TMeasure Width;
            Style.BorderSideWidth(Side, Width);
            if (Width.Flags.IsEmpty() || Width.GetValue() != 0) {
                Style.GeneralProps.Include(cgBorder);
                break;
            }
        }
    }
}
