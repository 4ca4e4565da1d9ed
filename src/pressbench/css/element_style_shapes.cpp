// Shadows, transforms and the back-face test of the computed style.

#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>

namespace {

// Reads shadows and transforms from the declared tokens and decides whether an element shows its
// back. Shadow lengths are tied to the style and to a base width by BindShadow before and after
// parsing, and the NoShadow tests parse a temporary shadow to judge it. GetTransform layers the
// values of running transitions over the declared transform. BackfaceHidden works apart from that,
// multiplying orientation matrices up through the ancestors that keep 3D.
void BindShadow(TElementShadow& S, IMeasureStyle* Style, const float* Base)
{
    for (TMeasure* M : {&S.X, &S.Y, &S.Blur, &S.Spread}) {
        M->Style = Style;
        M->Parent = Base;
    }
}

void ReadShadow(TElementShadow& S, const TCSSValue& V, bool Text)
{
    TCSSTokenSequence TS;
    TS.InitStore(V.Tokens);
    if (Text)
        ReadTextShadow(S, TS);
    else
        ReadBoxShadow(S, TS);
}

using TMatrix3 = TOrientationMatrix;

TMatrix3 Multiply(const TMatrix3& A, const TMatrix3& B)
{
    // R has to start at zero because the loops add into it. Order matters: the product applies B
    // first, then A.
    TMatrix3 R{};
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J)
            for (int K = 0; K < 3; ++K)
                R[I][J] += A[I][K] * B[K][J];
    return R;
}

TMatrix3 MatrixOf(const TBaseElementStyle& S)
{
    const TCSSValue* V = S.FindProp(cspTransform, false);
    // An undeclared transform is handed on as an empty token list, so callers get a matrix in
    // either case.
    return TransformOrientationMatrix(V ? V->Tokens : TCSSTokens());
}

bool Preserves3D(const TBaseElementStyle& S)
{
    const TCSSValue* Style = S.FindProp(cspTransformStyle, false);
    // Anything but an explicit preserve-3d as the first token means flat.
    if (!Style || Style->Tokens.isEmpty() || Style->Tokens[0].Color != quint32(ctsPreserve3d))
        return false;
    const TCSSValue* Filter = S.Filter();
    const bool NoFilter =
        !Filter || Filter->Tokens.isEmpty()
        || (Filter->Tokens[0].CType == ctIdent && HtAsciiSameText(Filter->Tokens[0].Name, QLatin1StringView("none")));
    // Clipped overflow, opacity below 1 or a filter flattens the element even when preserve-3d is
    // declared, as CSS demands. An opacity of 0.99 is enough to end the chain in BackfaceHidden.
    return S.OverflowX() == eoVisible && S.OverflowY() == eoVisible && S.Opacity() >= 1 && NoFilter;
}

}  // namespace

void TBaseElementStyle::BoxShadow(TElementShadow& Shadow)
{
    Shadow = TElementShadow();
    const float* Base = FElement ? FElement->InnerWidthRef() : nullptr;
    // This binding serves the early return: without a declaration the caller still gets measures
    // that have a style and a parent. The second one, after parsing, covers whatever the reader
    // put into the four lengths.
    BindShadow(Shadow, this, Base);
    const TCSSValue* V = FindProp(cspBoxShadow, false);
    if (!V)
        return;
    ReadShadow(Shadow, *V, false);
    BindShadow(Shadow, this, Base);
    // The shadow's colour is filled in from the text colour last, since the flag is known after
    // parsing.
    if (Shadow.UseTextColor)
        Shadow.Color = TextColor();
}

void TBaseElementStyle::TextShadow(TElementShadow& Shadow)
{
    Shadow = TElementShadow();
    const float* Base = FElement ? FElement->InnerWidthRef() : nullptr;
    BindShadow(Shadow, this, Base);
    const TCSSValue* V = FindProp(cspTextShadow, true);
    if (!V)
        return;
    ReadShadow(Shadow, *V, true);
    BindShadow(Shadow, this, Base);
}

bool TBaseElementStyle::NoShadow()
{
    // The cheap tests come first and spare the parsing: an undeclared shadow, or a fully
    // transparent element, shows none.
    if (!PropertySet[cspBoxShadow] || Opacity() == 0)
        return true;
    TElementShadow Shadow;
    BoxShadow(Shadow);
    return IsNoShadow(Shadow);
}

bool TBaseElementStyle::NoTextShadow()
{
    if (Opacity() == 0 || !FindProp(cspTextShadow, true))
        return true;
    TElementShadow Shadow;
    TextShadow(Shadow);
    return IsNoShadow(Shadow);
}

void TBaseElementStyle::GetTransform(TTransform& Transform, bool UseTransitions)
{
    Transform.Style = this;
    // The target may be reused, so it is emptied before the centre origin is set and the
    // declarations are read. A declared origin then overrides the centre.
    Transform.Clear();
    // Without a declared origin an element turns about its centre.
    Transform.OriginX.Flags = {mfNotAuto, mfCenter};
    Transform.OriginY.Flags = {mfNotAuto, mfCenter};
    if (const TCSSValue* V = FindProp(cspTransform, false)) {
        TCSSTokenSequence TS;
        TS.InitStore(V->Tokens);
        Transform.Decode(TS);
    }
    if (const TCSSValue* V = FindProp(cspTransformOrigin, false)) {
        TCSSTokenSequence TS;
        TS.InitStore(V->Tokens);
        Transform.ReadOrigin(TS);
    }
    // Callers that pass false get the declared transform alone, without animated values.
    if (!UseTransitions || !Transitions)
        return;
    struct TPart
    {
        // Each row ties the name of a transition item to the accessor of one component and the
        // unit its number is in. A name that matches no item is passed over.
        const char* Name;
        TMeasure* (TTransform::*Component)(bool);
        TMeasureUnit Unit;
    };
    static const TPart Parts[] = {
        {"transform.x", &TTransform::TranslateX, muPX}, {"transform.y", &TTransform::TranslateY, muPX},
        {"transform.r", &TTransform::Rotate, muDeg},    {"transform.sx", &TTransform::ScaleX, muNone},
        {"transform.sy", &TTransform::ScaleY, muNone},  {"transform.rx", &TTransform::RotateX, muDeg}};
    for (const TPart& Part : Parts) {
        const auto& Items = Transitions->List();
        const auto Item = std::find_if(Items.begin(), Items.end(),
                                       [&](const auto& I) { return I.Str == QLatin1StringView(Part.Name); });
        const TCSSTransition* T = Item == Items.end() ? nullptr : Item->Object;
        if (!T || !T->Running)
            continue;
        // The animated number replaces the declared measure entirely. A running "transform.x" at
        // 12.5 gives 12.5px even if the declaration was a percentage or an expression, which is
        // why Calc and the flags are reset along with the value.
        if (TMeasure* M = (Transform.*Part.Component)(true)) {
            M->Calc = nullptr;
            M->Flags = {mfNotAuto};
            M->FValue = T->CurrentValue;
            M->FMUnit = Part.Unit;
        }
    }
}

bool TBaseElementStyle::HasTransform() const
{
    float Value = 0;
    // A transition value counts as a transform too, so an element without a declaration can still
    // report one. The number itself is discarded.
    return PropertySet[cspTransform] || GetTransitionValue(cspTransform, Value);
}

bool TBaseElementStyle::BackfaceHidden()
{
    const TCSSValue* V = FindProp(cspBackfaceVisibility, false);
    if (!V || V->Tokens.isEmpty() || V->Tokens[0].Color != quint32(cbvHidden))
        return false;
    TMatrix3 M = MatrixOf(*this);
    // Ancestors multiply from the left because their transforms apply after the element's own. The
    // walk stops at the first ancestor that does not preserve 3D, and that ancestor's own
    // transform is left out.
    for (const TBaseElementStyle* A = ParentStyle(); A && Preserves3D(*A); A = A->ParentStyle())
        M = Multiply(MatrixOf(*A), M);
    // F is the upper left 2x2 minor and G the full determinant; F / G is the z component of the
    // inverse's z row, so opposite signs mean the front faces away. A half turn about y has
    // diagonal -1, 1, -1: F = -1, G = 1, hidden. A mirror in x has -1, 1, 1: F = -1, G = -1, still
    // visible.
    const double F = M[0][0] * M[1][1] - M[0][1] * M[1][0];
    const double G = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1])
                     - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0])
                     + M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    // A singular matrix has no facing and counts as not hidden.
    return G != 0 && F * G < 0;
}
