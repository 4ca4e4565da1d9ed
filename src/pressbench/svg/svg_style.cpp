/*
 * Computes the SVG part of an element's style. RegisterSvgCssProperties must have put the
 * properties in the CSS table before declarations can use them. Inherit copies the parent's paint
 * and line fields, and ApplyValue overwrites them from the element's declarations. Opacities,
 * stroke width and radii are not kept as fields in that way: their accessors search the cascade on
 * each call, and CacheStrokeValues stores the stroke results for painting.
 */
#include "pressbench/svg/svg_style.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/layout/document.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_values.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// One row of arguments for AddCSSProperty; Default is the number the property has when nothing is
// declared.
struct TSvgPropRow
{
    const char16_t* Name;
    TCSSProperty Id;
    TCSSPropertyType Type;
    float Default;
    bool Inherited;
};

// Only the two paint opacities are flagged as inherited. Fill, stroke, the line styles and others
// live in fields that TSVGElementStyle::Inherit copies by hand, so a new inherited property kept
// in a field needs a line there too.
constexpr TSvgPropRow SvgProperties[] = {
    {u"clip-path", cspClipPath, cptComplex, 0, false},
    {u"dominant-baseline", cspDominantBaseline, cptEnum, 0, false},
    {u"fill", cspFill, cptComplex, 0, false},
    {u"fill-opacity", cspFillOpacity, cptNumber, 1, true},
    {u"fill-rule", cspFillRule, cptEnum, 0, false},
    {u"stroke", cspStroke, cptComplex, 0, false},
    {u"stroke-width", cspStrokeWidth, cptLength, 0, false},
    {u"stroke-opacity", cspStrokeOpacity, cptNumber, 1, true},
    {u"stop-color", cspStopColor, cptColor, 0, false},
    {u"stop-opacity", cspStopOpacity, cptNumber, 1, false},
    {u"stroke-dasharray", cspStrokeDasharray, cptComplex, 0, false},
    {u"stroke-dashoffset", cspStrokeDashoffset, cptLength, 0, false},
    {u"stroke-linejoin", cspStrokeLinejoin, cptEnum, 0, false},
    {u"stroke-linecap", cspStrokeLinecap, cptEnum, 0, false},
    {u"shape-rendering", cspShapeRendering, cptEnum, 0, false},
    {u"text-anchor", cspTextAnchor, cptEnum, 0, false},
    {u"marker-start", cspMarkerStart, cptString, 0, false},
    {u"marker-end", cspMarkerEnd, cptString, 0, false},
    {u"rx", cspRx, cptLength, 0, false},
    {u"ry", cspRy, cptLength, 0, false},
};

// The comparison keeps case, so crispEdges matches only with its capital E.
bool TokenIs(const TCSSToken& T, QStringView Text)
{
    return T.CType == ctIdent && T.Name == Text;
}

// Pixels of one dash entry; False for units that need a context.
bool DashEntryPx(const TCSSToken& T, float& Px)
{
    if (T.CType == ctNumber) {
        Px = T.AsFloat;
        return true;
    }
    if (T.CType != ctDimension)
        return false;
    // Absolute units go through 96 pixels to the inch: 3pt is 3 * 96 / 72 = 4 px, and 1pc is 16
    // px.
    switch (T.MUnit) {
    case muPX:
    case muNone: Px = T.AsFloat; return true;
    case muIN: Px = T.AsFloat * 96; return true;
    case muMM: Px = float(T.AsFloat * 96 / 25.4); return true;
    case muPt: Px = T.AsFloat * 96 / 72; return true;
    case muCM: Px = float(T.AsFloat * 96 / 2.54); return true;
    case muPC: Px = T.AsFloat * 96 / 6; return true;
    default: return false;
    }
}

// The declaration is the compiled value of a var() reference.
bool ResolvedFromVar(const TBaseElementStyle* S, const TCSSValue* V)
{
    if (!S)
        return false;
    // Compares addresses, not contents: a written declaration with the same tokens as a resolved
    // one does not count.
    for (const TCSSVarCacheEntry& Entry : S->RecordsOrNone().VarCache)
        if (std::find(Entry.Resolved.begin(), Entry.Resolved.end(), V) != Entry.Resolved.end())
            return true;
    return false;
}

bool NearlyEqual(float A, float B)
{
    // The tolerance is relative for large values and has a floor for small ones: 1000 and 1000.05
    // are equal (0.1 allowed), and so are 0 and 0.00005. NaN equals nothing.
    return std::fabs(A - B) <= std::max(1e-4f, 1e-4f * std::min(std::fabs(A), std::fabs(B)));
}

}  // namespace

void RegisterSvgCssProperties()
{
    RegisterCSSProperties();
    // Once a process: every start-up comes here, and adding a row again would
    // free the record the user-agent sheet's declarations still point to.
    static std::once_flag Once;
    std::call_once(Once, [] {
        for (const TSvgPropRow& Row : SvgProperties)
            AddCSSProperty(QString::fromUtf16(Row.Name), Row.Id, Row.Type, Row.Inherited, 0, Row.Default, false);
    });
}

TSVGElementStyle::TSVGElementStyle()
{
    // Ties each measure to this style; Inherit has to keep that tie when it copies
    // StrokeDashOffset.
    for (TMeasure* M : {&StopOffset, &X, &Y, &DX, &DY, &StrokeDashOffset})
        M->Init(this);
}

void TSVGElementStyle::ApplyValue(const TCSSValue& Value, TCSSTokenSequence& Tokens)
{
    TElementStyle::ApplyValue(Value, Tokens);
    if (Value.Tokens.isEmpty() || !Tokens.T)
        return;
    const TCSSToken& First = *Tokens.T;
    switch (Value.Id()) {
    case cspClipPath:
        if (auto* E = dynamic_cast<TSVGBaseElement*>(Node())) {
            // Keeps what follows the first #, so "shapes.svg#c1" becomes "c1"; a name without # is
            // kept whole. The result goes to the element, not to this style.
            const qsizetype Hash = First.Name.indexOf(u'#');
            E->ClipPathId = Hash < 0 ? First.Name : First.Name.mid(Hash + 1);
        }
        break;
    case cspDominantBaseline: {
        QString Name = First.Name;
        Name.remove(u'-');
        // The index becomes the enum value, so the order must match TSVGDominantBaseline. An
        // unknown name leaves the inherited value in place.
        static const char16_t* const Names[] = {u"auto", u"alphabetic", u"central", u"middle"};
        for (int I = 0; I < 4; ++I)
            if (Name.compare(QStringView(Names[I]), Qt::CaseInsensitive) == 0)
                DominantBaseline = TSVGDominantBaseline(I);
        break;
    }
    case cspFill:
        // A reference leaves the Fill colour as it was, and a colour drops the reference. A value
        // that is neither changes nothing, so the inherited paint stays.
        if (First.CType == ctURI)
            FillUrl = First.Name;
        else if (Tokens.ReadColor(Fill))
            FillUrl.clear();
        break;
    case cspStroke:
        if (First.CType == ctURI) {
            StrokeUrl = First.Name;
            // Unlike fill, a stroke reference also clears the inherited colour.
            Stroke = 0;
        } else if (Tokens.ReadColor(Stroke))
            StrokeUrl.clear();
        break;
    // For this and the other keyword properties below, a word that isn't recognised selects the
    // default, replacing what was inherited.
    case cspFillRule: FillRule = TokenIs(First, u"evenodd") ? frEvenOdd : frNonZero; break;
    case cspStopColor: Tokens.ReadColor(StopColor); break;
    case cspStopOpacity: StopOpacity = First.AsFloat; break;
    case cspStrokeDasharray: ApplyDashArray(Value); break;
    case cspStrokeDashoffset: StrokeDashOffset.Decode(Tokens); break;
    case cspStrokeLinejoin:
        StrokeLineJoin = TokenIs(First, u"bevel") ? ljBevel : TokenIs(First, u"round") ? ljRound : ljMiter;
        break;
    case cspStrokeLinecap:
        StrokeLineCap = TokenIs(First, u"square") ? lcSquare : TokenIs(First, u"round") ? lcRound : lcFlat;
        break;
    case cspShapeRendering: ShapeRendering = TokenIs(First, u"crispEdges") ? srCrispEdges : srDefault; break;
    case cspTextAnchor:
        TextAnchor = TokenIs(First, u"end") ? taEnd : TokenIs(First, u"middle") ? taMiddle : taStart;
        break;
    default: break;
    }
}

void TSVGElementStyle::ApplyDashArray(const TCSSValue& Value)
{
    // Builds a new list each time, because the present one may be shared with the parent and with
    // children.
    auto Dashes = std::make_shared<std::vector<float>>();
    Dashes->reserve(std::size_t(Value.Tokens.size()));
    for (const TCSSToken& T : Value.Tokens) {
        if (T.CType == ctComma || T.CType == ctSpace || T.CType == ctComment)
            continue;
        float Px = 0;
        // One unusable entry voids the whole list: "5 2em" gives a solid line, not a dash of 5.
        // The word none ends here as well.
        if (!DashEntryPx(T, Px) || !std::isfinite(Px)) {
            Dashes->clear();
            break;
        }
        Dashes->push_back(Px);
    }
    if (Dashes->empty())
        StrokeDashArray.reset();
    else
        StrokeDashArray = std::move(Dashes);
}

bool TSVGElementStyle::SameAs(TBaseElementStyle* Other, bool Force)
{
    const bool Base = TElementStyle::SameAs(Other, Force);
    // With Force set the base class's answer stands and the SVG values are not compared.
    if (!Base || Force)
        return Base;
    auto* O = dynamic_cast<TSVGElementStyle*>(Other);
    if (!O)
        return false;
    // Widths and opacities are read through the accessors, so values declared on ancestors count
    // too. They are compared with a tolerance, the colours exactly.
    TMeasure MyWidth;
    TMeasure OtherWidth;
    StrokeWidth(MyWidth);
    O->StrokeWidth(OtherWidth);
    return Fill == O->Fill && Stroke == O->Stroke && NearlyEqual(FillOpacity(), O->FillOpacity())
           && NearlyEqual(MyWidth.FValue, OtherWidth.FValue) && NearlyEqual(StrokeOpacity(), O->StrokeOpacity());
}

void TSVGElementStyle::Inherit(TBaseElementStyle* Parent)
{
    TElementStyle::Inherit(Parent);
    if (auto* P = dynamic_cast<TSVGElementStyle*>(Parent)) {
        Fill = P->Fill;
        FillRule = P->FillRule;
        Stroke = P->Stroke;
        FillUrl = P->FillUrl;
        StrokeUrl = P->StrokeUrl;
        TextAnchor = P->TextAnchor;
        DominantBaseline = P->DominantBaseline;
        // The assignment below would also copy the parent's Style pointer, and relative offsets
        // would then be measured against the parent's style. The measure's own pointer is
        // therefore kept and put back.
        IMeasureStyle* Own = StrokeDashOffset.Style;
        StrokeDashOffset = P->StrokeDashOffset;
        StrokeDashOffset.Style = Own ? Own : this;
        StrokeDashArray = P->StrokeDashArray;
        StrokeLineJoin = P->StrokeLineJoin;
        StrokeLineCap = P->StrokeLineCap;
        ShapeRendering = P->ShapeRendering;
    }
    // Normal white space becomes nowrap, as SVG text does not wrap. Any other value is respected,
    // and then the zoom is left alone as well.
    if (dynamic_cast<TSVGBaseElement*>(Node()) && WhiteSpace == wsNormal) {
        SetZoom(1);
        WhiteSpace = wsNowrap;
    }
}

void TSVGElementStyle::Reset(bool ClearLastProps)
{
    TElementStyle::Reset(ClearLastProps);
    StopOpacity = 1;
    // Zero is a value SvgColorIsNone accepts, so a reset style names neither a stroke nor a fill
    // colour.
    Stroke = 0;
    Fill = 0;
    StrokeDashArray.reset();
    StrokeLineJoin = ljMiter;
    StrokeLineCap = lcFlat;
}

QString TSVGElementStyle::FontFamily()
{
    // SvgTextFontKey reads the family through here, so a new FUseFamily changes the key and makes
    // BoxForUse lay the text out again.
    return FUseFamily.isEmpty() ? TElementStyle::FontFamily() : FUseFamily;
}

bool TSVGElementStyle::ApplyTransitions()
{
    const auto* E = dynamic_cast<TElement*>(Node());
    const THtDocument* Doc = E ? E->GetDocument() : nullptr;
    if (Doc && Doc->Surface && Doc->Surface->Paged())
        return false;
    return TElementStyle::ApplyTransitions();
}

float TSVGElementStyle::FillOpacity() const
{
    // A negative value means that no opacity was handed down. TSVGTextElement::FillBrush swaps
    // this field for a moment while it makes a brush.
    if (FHandedFillOpacity >= 0)
        return FHandedFillOpacity;
    float Value = 1;
    if (!GetNumberProp(cspFillOpacity, Value, true, true) || std::isnan(Value))
        return 1;
    return std::min(Value, 1.0f);
}

float TSVGElementStyle::StrokeOpacity() const
{
    float Value = 1;
    if (!GetNumberProp(cspStrokeOpacity, Value, true, true) || std::isnan(Value))
        return 1;
    if (Value == 0) {
        // Only a written plain 0 hides the stroke.
        TStyledHTMLNode* Holder = nullptr;
        // The declaration may sit on an ancestor, so the var() cache to search is that of the
        // holder's style. A written "0" returns 0, but a var() that resolves to 0 returns 1.
        const TCSSValue* Decl = FindPropWithNode(cspStrokeOpacity, Holder);
        const TBaseElementStyle* HolderStyle = Holder ? Holder->BaseStyle() : this;
        const bool PlainNumber = Decl && Decl->Tokens.size() == 1 && Decl->Tokens[0].CType == ctNumber
                                 && !ResolvedFromVar(HolderStyle, Decl);
        if (!PlainNumber)
            return 1;
    }
    return Value;
}

void TSVGElementStyle::StrokeWidth(TMeasure& Result)
{
    const auto* E = dynamic_cast<const TStyledHTMLNode*>(Node());
    GetMeasure(cspStrokeWidth, Result, true, true, E ? E->InnerWidthRef() : nullptr);
    // A negative width counts as not declared and the parent's is used, level by level: -2 under a
    // parent of 3 gives 3. Where no SVG parent style is left, the initial width applies.
    if (!Result.Flags.Has(mfInitial) && Result.FValue < 0) {
        if (auto* P = dynamic_cast<TSVGElementStyle*>(ParentStyle()))
            P->StrokeWidth(Result);
        else {
            Result.Flags = TMeasureFlags{mfInitial};
            Result.FMUnit = muPX;
        }
    }
    // Turns the initial value into a plain 1 px measure. The flag is removed and Calc cleared, so
    // callers need no special case for it.
    if (Result.Flags.Has(mfInitial)) {
        Result.FMUnit = muPX;
        Result.Calc = nullptr;
        Result.SetFixed(1);
        Result.Flags.Exclude(mfInitial);
    }
}

void TSVGElementStyle::CacheStrokeValues()
{
    TMeasure W;
    StrokeWidth(W);
    // The clamp is needed although StrokeWidth rejects negative values, since it tests FValue and
    // not the converted result. Both cached fields go stale when the cascade changes, until this
    // runs again.
    FStrokeWidth = std::max(0.0f, SvgMeasurePx(W));
    FStrokeOpacity = StrokeOpacity();
}

void TSVGElementStyle::GetRadiusProp(TCSSProperty PropID, TMeasure& Result)
{
    GetMeasure(PropID, Result, true, false, nullptr);
    const TCSSValue* Decl = FindPropById(PropID);
    // Without a declaration, what GetMeasure delivered stands.
    if (!Decl || Decl->Tokens.isEmpty())
        return;
    const TCSSToken& First = Decl->Tokens[0];
    // A word outside this list makes the radius count as not set.
    if (First.CType == ctIdent) {
        static const char16_t* const Known[] = {u"auto", u"initial", u"inherit", u"unset", u"revert", u"revert-layer"};
        if (std::none_of(std::begin(Known), std::end(Known), [&](const char16_t* K) {
                return First.Name.compare(QStringView(K), Qt::CaseInsensitive) == 0;
            })) {
            Result.Flags.Include(mfInitial);
            return;
        }
    }
    // Nesting deeper than 100 open parentheses also counts as not set. Surplus closing ones are
    // ignored, so the depth can't fall below 0.
    int Depth = 0;
    for (const TCSSToken& T : Decl->Tokens) {
        if (T.CType == ctOpenPar)
            ++Depth;
        else if (T.CType == ctClosePar && Depth > 0)
            --Depth;
        if (Depth > 100) {
            Result.Flags.Include(mfInitial);
            return;
        }
    }
    // A declared value that is neither a calculation nor a length, such as auto, must read as auto
    // and not as unset. With all flags cleared, neither mfInitial nor mfNotAuto remains.
    if (Result.Flags.Has(mfInitial) && !Decl->Measure.Calc && !Decl->Measure.Flags.Has(mfNotAuto))
        Result.Flags = TMeasureFlags();
}
