// inherit in the cascade: for the properties whose accessors do not climb
// on their own, the parent's value is copied into the node's declarations,
// with font-relative lengths fixed against the parent's font.

#include "pressbench/css/cascade_steps.h"

#include "pressbench/css/css_declaration.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/colour_text.h"

#include <QMetaEnum>

#include <algorithm>
#include <memory>

namespace {

bool IsOneOf(int Id, std::initializer_list<TCSSProperty> Ids)
{
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}

// The inherit record of V's property, made on first use.
TCSSValue& InheritRecord(TBaseElementStyle& Style, const TCSSValue& V)
{
    TCSSStyleRecords& Records = Style.Records();
    // Records marked Physical belong to PhysicalCopy and sit in the same list. Passing over them
    // keeps a mapped logical declaration and an inherited value of one property from overwriting
    // each other.
    for (TCSSInheritRec& Rec : Records.InheritRecs)
        if (!Rec.Physical && Rec.Prop == V.Prop)
            return *Rec.Value;
    // The value has its own heap block, so pointers handed out earlier stay valid when either
    // vector grows.
    Records.VarOwned.push_back(std::make_unique<TCSSValue>());
    Records.InheritRecs.push_back({V.Prop, Records.VarOwned.back().get()});
    return *Records.InheritRecs.back().Value;
}

// The record reset to V's property with one value token.
TCSSValue& OneTokenRecord(TBaseElementStyle& Style, const TCSSValue& V, TCSSTokenType Type)
{
    TCSSValue& R = InheritRecord(Style, V);
    // A reused record still holds its last result, so it is cleared whole. V must not be that
    // record, because its name and property are read after the clearing.
    R = TCSSValue();
    R.Name = V.Name;
    R.NameToken = V.NameToken;
    R.Prop = V.Prop;
    R.Hook = V.Hook;
    R.Section = V.Section;
    R.Tokens = TCSSTokens(1);
    R.Tokens[0].CType = Type;
    return R;
}

enum TBorderKind
{
    bkWidth,
    bkStyle,
    bkColor
};

// Side 0..3 and kind of a border side longhand; False for other ids.
bool BorderLonghand(int Id, int& Side, TBorderKind& Kind)
{
    // Needs the four ids of a kind to be consecutive, top first and left last:
    // cspBorderBottomColor minus cspBorderTopColor gives Side 2. For other ids Side and Kind stay
    // untouched.
    if (Id >= cspBorderTopColor && Id <= cspBorderLeftColor) {
        Side = Id - cspBorderTopColor;
        Kind = bkColor;
    } else if (Id >= cspBorderTopWidth && Id <= cspBorderLeftWidth) {
        Side = Id - cspBorderTopWidth;
        Kind = bkWidth;
    } else if (Id >= cspBorderTopStyle && Id <= cspBorderLeftStyle) {
        Side = Id - cspBorderTopStyle;
        Kind = bkStyle;
    } else
        return false;
    return true;
}

// Shorthands count as well as the longhand: Side 2 with bkStyle tests cspBorder, cspBorderTop + 2,
// cspBorderStyle and cspBorderTopStyle + 2. Both tables are indexed by TBorderKind, so their order
// must follow the enum.
bool ParentDeclaresBorder(const TBaseElementStyle& Parent, int Side, TBorderKind Kind)
{
    static const TCSSProperty AllSides[] = {cspBorderWidth, cspBorderStyle, cspBorderColor};
    static const TCSSProperty First[] = {cspBorderTopWidth, cspBorderTopStyle, cspBorderTopColor};
    const TCSSproperties& Set = Parent.PropertySet;
    return Set.test(cspBorder) || Set.test(std::size_t(cspBorderTop + Side)) || Set.test(AllSides[Kind])
           || Set.test(std::size_t(First[Kind] + Side));
}

// The first two characters of the enumerator's key are dropped and the rest is lowered. A value
// without an enumerator gives an empty string.
QString LineStyleName(TLineStyle Style)
{
    const char* Key = QMetaEnum::fromType<TLineStyle>().valueToKey(Style);
    return Key ? QString::fromLatin1(Key + 2).toLower() : QString();
}

TCSSValue* InheritBorder(TBaseElementStyle& Style, const TCSSValue& V, TBaseElementStyle& Parent, int Side,
                         TBorderKind Kind)
{
    const bool Declared = ParentDeclaresBorder(Parent, Side, Kind);
    if (!Declared && Kind != bkColor)
        return nullptr;
    switch (Kind) {
    case bkWidth: {
        TMeasure M;
        Parent.BorderSideWidth(Side, M);
        // A font-relative width is fixed while M is still as the parent filled it. R.Measure is
        // handed to Style below, where em or ch would be taken against the wrong font.
        if (M.FMUnit == muEM || M.FMUnit == muCH)
            M.SetFixed(M.GetValue());
        TCSSValue& R = OneTokenRecord(Style, V, ctDimension);
        R.Measure.Assign(M);
        R.Measure.Style = &Style;
        R.Measure.Calc = nullptr;
        R.Tokens[0].AsFloat = M.FValue;
        R.Tokens[0].MUnit = M.FMUnit;
        R.Tokens[0].Name = M.AsString();
        return &R;
    }
    case bkStyle: {
        const TLineStyle LineStyle = Parent.BorderSideStyle(Side);
        TCSSValue& R = OneTokenRecord(Style, V, ctIdent);
        R.Tokens[0].Name = LineStyleName(LineStyle);
        R.Tokens[0].Color = quint32(LineStyle);
        return &R;
    }
    case bkColor: {
        // An undeclared colour falls back to the text colour of the inheriting node, not the
        // parent's, and to opaque black when the style has no node.
        const quint32 Colour =
            Declared ? Parent.BorderSideColor(Side) : (Style.Node() ? Style.Node()->GetTextColor() : 0xFF000000u);
        TCSSValue& R = OneTokenRecord(Style, V, ctHash);
        R.Tokens[0].Color = Colour;
        R.Tokens[0].Name = ColorToHex6(Colour);
        return &R;
    }
    }
    return nullptr;
}

bool UsesFontUnits(const TCSSValue& V)
{
    // A value with a calc is not converted; InheritFromParent then hands out the parent's
    // declaration as it is.
    if (V.Measure.Calc)
        return false;
    if (V.Measure.FMUnit == muEM || V.Measure.FMUnit == muCH)
        return true;
    return std::any_of(V.Tokens.begin(), V.Tokens.end(), [](const TCSSToken& T) {
        return T.CType == ctDimension && (T.MUnit == muEM || T.MUnit == muCH);
    });
}

// A copy of the parent's length declaration with em and ch fixed in pixels
// against the parent's font.
TCSSValue* FixedLengthCopy(TBaseElementStyle& Style, const TCSSValue& Found, TBaseElementStyle& Parent)
{
    TCSSValue& R = InheritRecord(Style, Found);
    R = Found;
    R.IsInherit = false;
    for (TCSSToken& T : R.Tokens) {
        if (T.CType != ctDimension || (T.MUnit != muEM && T.MUnit != muCH))
            continue;
        TMeasure M;
        M.DecodeToken(T, nullptr);
        // Must precede GetValue, so that the length is measured in the parent's font: with 16
        // pixels to the em there, 2em becomes 32 and is stored as 32px.
        M.Style = &Parent;
        T.AsFloat = M.GetValue();
        T.MUnit = muPX;
        T.Name = QString::number(double(T.AsFloat)) + QStringLiteral("px");
    }
    // The decoded Measure is separate from the tokens and needs the same conversion. It passes to
    // Style only afterwards, once no em or ch is left in it.
    if (R.Measure.FMUnit == muEM || R.Measure.FMUnit == muCH) {
        R.Measure.Style = &Parent;
        R.Measure.SetFixed(R.Measure.GetValue());
    }
    R.Measure.Style = &Style;
    return &R;
}

}  // namespace

bool InheritResolvedHere(const TCSSValue& V)
{
    if (!V.Prop)
        return false;
    const int Id = V.Prop->Id;
    // For enums, numbers and lengths the list names the exceptions, while for other types it names
    // the members. So an enum cspTextAlign is left to the accessors, and a new enum property is
    // resolved here unless it is listed.
    switch (V.Prop->PropType) {
    case cptEnum:
    case cptNumber:
        return !IsOneOf(Id, {cspUnknown, cspDisplay, cspTransitionDelay, cspTextDecorationLine, cspTextAlign,
                             cspBoxSizing, cspVerticalAlign, cspZoom, cspAnimationDuration, cspAnimationTimingFunction,
                             cspTransitionDuration});
    case cptLength: return !IsOneOf(Id, {cspLineHeight, cspTextIndent, cspLetterSpacing, cspFontSize});
    default:
        return IsOneOf(Id,
                       {cspFontFamily, cspBorderTopColor, cspBorderRightColor, cspBorderBottomColor, cspBorderLeftColor,
                        cspColumnRule, cspTextShadow, cspBackgroundImage, cspBackgroundSize, cspTransform});
    }
}

TCSSValue* InheritFromParent(TBaseElementStyle& Style, const TCSSValue& V, TBaseElementStyle& Parent)
{
    // V.Prop must be set, which InheritResolvedHere has checked when it returned True.
    const int Id = V.Id();
    int Side = 0;
    TBorderKind Kind = bkWidth;
    if (BorderLonghand(Id, Side, Kind))
        return InheritBorder(Style, V, Parent, Side, Kind);
    const bool Climb = V.Prop->Inherited || Id == cspVisibility || Id == cspWordSpacing;
    TCSSValue* Found = Parent.FindProp(TCSSProperty(Id), Climb);
    if (Found && V.Prop->PropType == cptLength && UsesFontUnits(*Found))
        return FixedLengthCopy(Style, *Found, Parent);
    // This is the parent's own declaration, not a copy, so it must not be changed through Style.
    return Found;
}
