// Change detection: a snapshot of the computed values after a layout, and
// the comparison that tells the next cascade whether to repaint or relayout.

#include "pressbench/css/element_style.h"
#include "pressbench/css/element_style_accessors.h"
#include "pressbench/css/styled_node.h"

#include <algorithm>
#include <cmath>

namespace {

// Matches by the address of the property record, so a property must be represented by one shared
// record. The first match wins, which pairs with FirstOfEach: both sides then speak of the first
// declaration.
const TCSSPropValueRec* FindRec(const THtLazyVector<TCSSPropValueRec>& Recs, const TCSSPropRec* Prop)
{
    const auto It = std::find_if(Recs.begin(), Recs.end(), [&](const TCSSPropValueRec& R) { return R.Prop == Prop; });
    return It == Recs.end() ? nullptr : &*It;
}

// The first declaration of each property of Props, in order.
std::vector<const TCSSValue*> FirstOfEach(const TCSSDeclarationList& Props)
{
    std::vector<const TCSSValue*> Result;
    // Declarations of unknown properties are left out, so they don't reach ValueChanged.
    for (const TCSSValue* V : Props)
        if (V->Id() != cspUnknown
            && std::none_of(Result.begin(), Result.end(), [&](const TCSSValue* R) { return R->Prop == V->Prop; }))
            Result.push_back(V);
    return Result;
}

bool ValueChanged(const TCSSValue& V, const TCSSPropValueRec& Rec)
{
    switch (V.Prop->PropType) {
    case cptLength:
        if (StartsWithVar(V) && V.Tokens.size() > 2) {
            // A var() length is compared by its token count and the variable's name. This follows
            // Rec.Value, so the declarations of the snapshot must still be alive at this point.
            const TCSSTokens* Old = Rec.Value ? &Rec.Value->Tokens : nullptr;
            return !Old || Old->size() != V.Tokens.size() || Old->size() < 3 || (*Old)[2].Name != V.Tokens[2].Name;
        }
        // The number as declared is compared, not the resolved one, so a different parent size
        // alone is no change of style.
        return !V.Measure.Calc && !SameFloat(V.Measure.FValue, Rec.RawLength);
    case cptNumber: return V.Tokens.isEmpty() || !SameFloat(V.Tokens[0].AsFloat, Rec.Number.AsFloat);
    case cptColor:
    case cptEnum: return V.Tokens.isEmpty() || V.Tokens[0].Color != quint32(Rec.Number.AsInt);
    // A complex value is the same only if it is the same object with the same hash; the hash
    // catches an object that was altered in place.
    case cptComplex: return Rec.Value != &V || quint32(Rec.Number.AsInt) != V.Hash();
    // A recorded text counts as unchanged; StyleChanged notices only that such a property came or
    // went.
    case cptString: return false;
    }
    return false;
}

}  // namespace

void TBaseElementStyle::SaveLastProps()
{
    FLastProps.clear();
    FLastProps.reserve(FProps.size());
    // Every declaration gets a record, repeated ones included, and their order is kept because
    // later lookups take the first match.
    for (const TCSSValue* V : FProps) {
        TCSSPropValueRec Rec;
        Rec.Value = V;
        Rec.Prop = V->Prop;
        // A declaration without a property record is treated as text, which keeps it out of the
        // length branch where Prop is dereferenced.
        const TCSSPropertyType Type = V->Prop ? V->Prop->PropType : cptString;
        if (Type == cptLength) {
            TMeasure M;
            M.Init(this);
            M.FMUnit = muPX;
            if (!V->Tokens.isEmpty()) {
                const TCSSToken& First = V->Tokens[0];
                // The two keyword readers write into M themselves when they succeed; only if
                // neither applies is the parsed measure copied over it.
                if (!(First.CType == ctIdent && IsBorderWidthProperty(V->Id()) && BorderWidthKeyword(First.Name, M))
                    && !(IsSizeProperty(V->Id()) && SizingKeyword(V->Id(), V->Tokens, M) == sdValid))
                    M.Assign(V->Measure);
            }
            // The parent has to be set before GetValue, which needs it to resolve a percentage.
            M.Parent = GetPropParent(*V->Prop);
            Rec.Number.AsFloat = M.GetValue();
            Rec.RawLength = M.FValue;
        } else if (Type == cptNumber && !V->Tokens.isEmpty())
            Rec.Number.AsFloat = V->Tokens[0].AsFloat;
        else if ((Type == cptColor || Type == cptEnum) && !V->Tokens.isEmpty())
            Rec.Number.AsInt = std::int32_t(V->Tokens[0].Color);
        else if (Type == cptComplex)
            Rec.Number.AsInt = std::int32_t(V->Hash());
        FLastProps.push_back(Rec);
    }
}

void TBaseElementStyle::SetLastPropValue(const QString& PropName, float Value)
{
    const TCSSPropRec* Prop = FindCSSProperty(PropName.toLower());
    // An unknown name, or a property this style doesn't declare, is ignored.
    if (!Prop || !PropertySet[Prop->Id])
        return;
    TCSSPropValueRec* It =
        std::find_if(FLastProps.begin(), FLastProps.end(), [&](const TCSSPropValueRec& R) { return R.Prop == Prop; });
    if (It == FLastProps.end()) {
        TCSSPropValueRec Rec;
        Rec.Prop = Prop;
        Rec.Value = FindPropById(Prop->Id);
        FLastProps.push_back(Rec);
        // Appending may move the records, so the pointer is taken afresh.
        It = &FLastProps.back();
    }
    if (Prop->PropType == cptLength) {
        // A length sets both numbers: readers of the snapshot get Value, and the next comparison
        // sets the declared number against it as well.
        It->Number.AsFloat = Value;
        It->RawLength = Value;
    } else
        It->Number.AsInt = std::int32_t(Value);
}

namespace {

// The nearest snapshot record of Id, on the node and with AInherit its
// ancestors.
const TCSSPropValueRec* LastRecOf(const TBaseElementStyle* S, TCSSProperty Id, bool AInherit)
{
    // Without AInherit the step yields null, so only the first style is searched.
    for (; S; S = AInherit ? S->ParentStyle() : nullptr)
        for (const TCSSPropValueRec& R : S->FLastProps)
            if (R.Prop && R.Prop->Id == Id)
                return &R;
    return nullptr;
}

}  // namespace

quint32 TBaseElementStyle::GetLastColorProp(TCSSProperty Id, bool AInherit) const
{
    if (const TCSSPropValueRec* R = LastRecOf(this, Id, AInherit))
        return quint32(R->Number.AsInt);
    // The element's default applies only to an inherited lookup of the text colour; any other miss
    // gives 0.
    return AInherit && Id == cspColor && FElement ? FElement->DefaultTextColor() : 0;
}

bool TBaseElementStyle::GetLastNumberProp(TCSSProperty Id, float& Value, bool AInherit) const
{
    const TCSSPropValueRec* R = LastRecOf(this, Id, AInherit);
    // Value is left as it was when no record exists, so the caller's own default survives.
    if (R)
        Value = R->Number.AsFloat;
    return R;
}

// Both flags are only ever raised here, never cleared, so the caller must initialise them.
bool TBaseElementStyle::StyleChanged(bool& NeedRecalc, bool& NeedRepaint)
{
    bool Changed = false;
    // A change of Prop: repaint, and relayout when the property needs it.
    const auto Note = [&](const TCSSPropRec* Prop) {
        NeedRepaint = true;
        Changed = true;
        // True tells the loops below to stop: once a relayout is needed, no later difference can
        // ask for more. A repaint-only change lets the search go on.
        if (Prop && Prop->NeedRecalc) {
            NeedRecalc = true;
            return true;
        }
        return false;
    };
    if (FProps.empty()) {
        if (!FLastProps.empty()) {
            NeedRepaint = true;
            if (std::any_of(FLastProps.begin(), FLastProps.end(),
                            [](const TCSSPropValueRec& R) { return R.Prop && R.Prop->NeedRecalc; })) {
                NeedRecalc = true;
                Changed = true;
            }
        }
        return Changed;
    }
    // Only the first declaration of each property is compared; one without a record is new since
    // the snapshot.
    for (const TCSSValue* V : FirstOfEach(FProps)) {
        const TCSSPropValueRec* Rec = FindRec(FLastProps, V->Prop);
        if ((!Rec || ValueChanged(*V, *Rec)) && Note(V->Prop))
            return true;
    }
    // The reverse direction finds properties that were recorded but are no longer declared, which
    // the loop above cannot see.
    for (const TCSSPropValueRec& Rec : FLastProps)
        if (Rec.Prop && !PropertySet[Rec.Prop->Id] && Note(Rec.Prop))
            return true;
    return Changed;
}
