// CSS transitions of the element styles: a changed computed value starts an
// animation from the previous (or the current animated) value to the new one.

#include "pressbench/css/animations.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/dom/animated_values.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"

namespace {

// Transparent white: where a colour transition starts from "no colour".
constexpr quint32 NoColourStart = 0x00FFFFFFu;

// Looks the property up by record address in the values kept from the previous style pass. Null
// means that pass held no value for it, which the callers read as 0, no colour or the default.
const TCSSPropValueRec* LastRec(const TBaseElementStyle& S, const TCSSPropRec* P)
{
    for (const TCSSPropValueRec& R : S.FLastProps)
        if (R.Prop == P)
            return &R;
    return nullptr;
}

// One transform component under its pseudo-name; a missing scale is 1.
struct TTransformPart
{
    const char* Name;
    TMeasure* (TTransform::*Component)(bool);
    float Missing;
};

constexpr TTransformPart TransformParts[] = {
    {"transform.x", &TTransform::TranslateX, 0}, {"transform.y", &TTransform::TranslateY, 0},
    {"transform.sx", &TTransform::ScaleX, 1},    {"transform.sy", &TTransform::ScaleY, 1},
    {"transform.r", &TTransform::Rotate, 0},     {"transform.rx", &TTransform::RotateX, 0}};

// The getter, called with false, may answer null, and then Missing stands in: going from no
// transform to a scale of 2 runs from 1 to 2, not from 0. Pixel lengths go through GetValue; other
// units keep their raw number, so an angle is compared as written.
float ComponentValue(TTransform& Transform, const TTransformPart& Part)
{
    TMeasure* M = (Transform.*Part.Component)(false);
    if (!M)
        return Part.Missing;
    return M->FMUnit == muPX ? M->GetValue() : M->FValue;
}

// Starts the transitions of one style pass.
class TTransitionStarter
{
public:
    TTransitionStarter(TElementStyle& AStyle, THtDocument& ADoc) : S(AStyle), D(ADoc) {}

    void Offer(const TCSSPropRec& P, const QString& TName, TCSSTransition& T);

private:
    void OfferTransform(const TCSSPropRec& P, const QString& TName, TCSSTransition& T);
    void OfferColor(const TCSSPropRec& P, const QString& TName, TCSSTransition& T);
    void NumberTransition(const TCSSPropRec& P, const QString& Name, const QString& TName, TCSSTransition& T, float A,
                          float B);
    // T itself when it is filed under Name; else the record filed under
    // Name, made as a copy of T bound to P when missing.
    TCSSTransition& RecordFor(const TCSSPropRec& P, const QString& Name, const QString& TName, TCSSTransition& T);
    // The record's running animation leaves the document.
    void StopRunning(TCSSTransition& R);
    int Duration(const TCSSTransition& R) const;
    int Delay(const TCSSTransition& R) const;
    void Launch(std::unique_ptr<TAbstractAnimation> A, TCSSTransition& R);

    TElementStyle& S;
    THtDocument& D;
};

// Gives each animated value a record of its own, so that values started by one entry do not share
// a current value. Offering width under "all" files a copy of the "all" record under "width", and
// the next pass finds it there. The list keeps the released pointer.
TCSSTransition& TTransitionStarter::RecordFor(const TCSSPropRec& P, const QString& Name, const QString& TName,
                                              TCSSTransition& T)
{
    if (Name == TName)
        return T;
    if (const int i = S.Transitions->IndexOf(Name); i >= 0)
        return *S.Transitions->Objects(i);
    auto Copy = std::make_unique<TCSSTransition>();
    Copy->Assign(T);
    Copy->Prop = &P;
    // The copy must not claim an animation that belongs to T, or StopRunning would take T's
    // animation out of the document.
    Copy->Running = false;
    Copy->Animator = nullptr;
    TCSSTransition& Result = *Copy;
    S.Transitions->AddObject(Name, Copy.release());
    return Result;
}

// Clears Running, so a caller that wants to go on from the current value has to read it before
// this call. Animator is cleared too, leaving no pointer to a removed animation.
void TTransitionStarter::StopRunning(TCSSTransition& R)
{
    if (R.Running && R.Animator)
        D.RemoveAnimation(R.Animator);
    R.Running = false;
    R.Animator = nullptr;
}

int TTransitionStarter::Duration(const TCSSTransition& R) const
{
    // A key-frame animation in force sets the pace of its current step.
    if (const TCSSAnimation* A = S.Animation.get(); A && A->Running() && A->StepCount() > 0)
        return A->StepDuration;
    return R.Duration;
}

// A delay set on the style itself goes before the record's; a negative delay in the record counts
// as 0.
int TTransitionStarter::Delay(const TCSSTransition& R) const
{
    if (S.PropertySet[cspTransitionDelay])
        return S.TransitionDelay();
    return std::max(R.Delay, 0);
}

void TTransitionStarter::Launch(std::unique_ptr<TAbstractAnimation> A, TCSSTransition& R)
{
    A->Element = S.Element();
    A->Timing = R.Timing;
    A->Transition = &R;
    R.Running = true;
    // The raw pointer has to be taken before the animation is moved into the document. The record
    // only refers to it, for StopRunning.
    R.Animator = A.get();
    D.AddAnimation(std::move(A));
}

// Runs from A to B unless the record is still in motion. If a change from 100 to 200 is
// interrupted at 140 by a new value of 50, the next animation runs from 140 to 50, without a jump.
void TTransitionStarter::NumberTransition(const TCSSPropRec& P, const QString& Name, const QString& TName,
                                          TCSSTransition& T, float A, float B)
{
    TCSSTransition& R = RecordFor(P, Name, TName, T);
    // An interrupted transition goes on from where it stands.
    if (R.Running)
        A = R.CurrentValue;
    StopRunning(R);
    auto Anim = std::make_unique<TAnimatedFloat>();
    Anim->NeedRecalc = P.NeedRecalc;
    // The animation is handed the address of the record's current value, so the record must stay
    // in place while the animation runs.
    Anim->Start(A, B, Duration(R), Delay(R), &R.CurrentValue);
    Launch(std::move(Anim), R);
}

// Compares the new transform with the one decoded from the previous pass, part by part. If only
// the horizontal shift changed, only "transform.x" starts, and a rotation already running under
// "transform.r" is left alone.
void TTransitionStarter::OfferTransform(const TCSSPropRec& P, const QString& TName, TCSSTransition& T)
{
    TTransform New;
    S.GetTransform(New, false);
    TTransform Old;
    Old.Style = &S;
    if (const TCSSPropValueRec* Rec = LastRec(S, &P); Rec && Rec->Value) {
        TCSSTokenSequence TS;
        TS.InitStore(Rec->Value->Tokens);
        Old.Decode(TS);
    }
    for (const TTransformPart& Part : TransformParts) {
        const float A = ComponentValue(Old, Part);
        const float B = ComponentValue(New, Part);
        if (!SameFloat(A, B))
            NumberTransition(P, QString::fromLatin1(Part.Name), TName, T, A, B);
    }
}

void TTransitionStarter::OfferColor(const TCSSPropRec& P, const QString& TName, TCSSTransition& T)
{
    quint32 New = 0;
    if (!S.GetColorProp(P.Id, New, false, false))
        New = 0;
    const TCSSPropValueRec* Rec = LastRec(S, &P);
    const quint32 Old = Rec ? quint32(Rec->Number.AsInt) : 0;
    if (New == Old)
        return;
    quint32 Start = New == 0 || Old == 0 ? NoColourStart : Old;
    const bool Bound = T.Prop && T.Prop->Id != cspUnknown;
    TCSSTransition& R = Bound ? T : RecordFor(P, P.Name, TName, T);
    // A running animation that already heads for the new colour is left to finish; restarting it
    // would give it a fresh duration and delay. One with another goal is replaced, starting from
    // the colour it has reached.
    if (R.Running) {
        if (const auto* Running = dynamic_cast<const TAnimatedColor*>(R.Animator); Running && Running->EndValue == New)
            return;
        Start = R.CurrentColor;
    }
    StopRunning(R);
    auto Anim = std::make_unique<TAnimatedColor>();
    Anim->Start(Start, New, Duration(R), Delay(R), &R.CurrentColor);
    Launch(std::move(Anim), R);
}

// Compares the property's new value with the recorded one and starts an animation only when they
// differ. Transform and background image are taken first because a single number or colour cannot
// describe their change. Types outside the switch change at once.
void TTransitionStarter::Offer(const TCSSPropRec& P, const QString& TName, TCSSTransition& T)
{
    if (P.Id == cspTransform) {
        OfferTransform(P, TName, T);
        return;
    }
    if (P.Id == cspBackgroundImage) {
        const TCSSValue* V = S.FindPropById(cspBackgroundImage);
        const TCSSPropValueRec* Rec = LastRec(S, &P);
        // Images are compared by hash; for this property the record's integer holds the previous
        // hash, and 0 stands for no value. The number animated below is the progress of the fade,
        // from 0 to 1.
        const quint32 NewHash = V ? V->Hash() : 0;
        const quint32 OldHash = Rec ? quint32(Rec->Number.AsInt) : 0;
        if (NewHash == OldHash)
            return;
        // The cross-fade: the old image fades out under the new one.
        if (TElementBackground* B = S.Background())
            B->SecondImage = B->Image;
        NumberTransition(P, P.Name, TName, T, 0, 1);
        return;
    }
    switch (P.PropType) {
    case cptColor: OfferColor(P, TName, T); break;
    case cptNumber: {
        if (P.Id == cspTransitionDelay)
            break;
        // Both sides begin at the default, which stands where a call finds nothing to write.
        float New = P.DefaultValue;
        float Old = P.DefaultValue;
        S.GetNumberProp(P.Id, New, false, false);
        S.GetLastNumberProp(P.Id, Old, false);
        if (!SameFloat(New, Old))
            NumberTransition(P, P.Name, TName, T, Old, New);
        break;
    }
    case cptLength: {
        TMeasure M;
        S.GetMeasure(P.Id, M, false, false, S.GetPropParent(P));
        const float New = M.GetValue();
        const TCSSPropValueRec* Rec = LastRec(S, &P);
        const float Old = Rec ? Rec->Number.AsFloat : 0;
        if (!SameFloat(New, Old))
            NumberTransition(P, P.Name, TName, T, Old, New);
        break;
    }
    default: break;
    }
}

}  // namespace

bool TElementStyle::ApplyTransitions()
{
    THtDocument* D = Doc();
    // Without values from an earlier pass there is nothing to start from, so an element's first
    // styling shows its values directly. Paged documents never animate.
    if (!D || FLastProps.empty() || D->Paged || !D->EnableAnimations || !Transitions)
        return false;
    TTransitionStarter Starter(*this, *D);
    // Offering may file new records: walk a snapshot of the entries.
    std::vector<std::pair<QString, TCSSTransition*>> Entries;
    for (const auto& Item : Transitions->List())
        if (Item.Object)
            Entries.emplace_back(Item.Str, Item.Object);
    for (const auto& [Name, T] : Entries) {
        // "all" is no property of its own: it binds every changed one.
        if (Name == u"all" && (!T->Prop || T->Prop->Id == cspUnknown)) {
            TCSSproperties Offered;
            // A property may be declared several times in FProps; the Offered set makes sure it is
            // offered once.
            for (const TCSSValue* V : FProps)
                if (V->Prop && V->Prop->Id != cspUnknown && !Offered[V->Prop->Id]) {
                    Offered.set(V->Prop->Id);
                    Starter.Offer(*V->Prop, Name, *T);
                }
            // Properties that had a value in the last pass and have none now would be missed by
            // the loop above. Offering them lets them run back to their unset value.
            for (const TCSSPropValueRec& R : FLastProps)
                if (R.Prop && R.Prop->Id != cspUnknown && !PropertySet[R.Prop->Id] && !Offered[R.Prop->Id]) {
                    Offered.set(R.Prop->Id);
                    Starter.Offer(*R.Prop, Name, *T);
                }
            // The remaining entries need no turn of their own: a number or colour with an entry
            // under its own name was offered above, and RecordFor picked that entry, so its
            // duration and timing hold against those of "all".
            return false;
        }
    }
    for (const auto& [Name, T] : Entries) {
        if (!T->Prop || T->Prop->Id == cspUnknown)
            continue;
        // A shorthand has no value to compare, so its longhands are offered one by one under the
        // shorthand's name.
        if (T->Prop->Longhands.empty())
            Starter.Offer(*T->Prop, Name, *T);
        else
            for (const TCSSPropRec* L : T->Prop->Longhands)
                Starter.Offer(*L, Name, *T);
    }
    return false;
}
