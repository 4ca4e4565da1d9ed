/*
 * Lends a use element's paints and fonts to the subtree it paints in place and takes them back
 * afterwards. Paints and fonts are two separate passes of the same shape: decide at the target
 * whether anything has to be handed down, record a style before writing to it, write while walking
 * down, and restore from the list. The walk carries its values by copy, so a declaration changes
 * what the element's own descendants receive but not what its siblings receive. The written styles
 * are the target's own computed styles, so a save has to be paired with the restore that takes the
 * same list.
 */
#include "pressbench/svg/svg_use_handdown.h"

#include "pressbench/css/css_declaration.h"
#include "pressbench/layout/text_element.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_structure.h"
#include "pressbench/svg/svg_text.h"
#include "pressbench/svg/svg_values.h"

#include <cmath>

namespace {

// Bit 0 and bits 4 to 10 carry the weight. Bits 2 and 3 are in none of these masks, so they don't
// count when fonts are compared and an element keeps its own through a hand-down.
constexpr quint16 WeightBits = 0x7F1;
constexpr quint16 ItalicBit = 0x2;
constexpr quint16 FontKeyBits = 0x7F3;

// The last kind, spDashOff, is 9 and gives 0x200. The set has room for kinds up to 15.
TSvgPaintKinds KindBit(TSvgPaintKind K)
{
    return TSvgPaintKinds(1u << K);
}

bool Has(TSvgPaintKinds Kinds, TSvgPaintKind K)
{
    return (Kinds & KindBit(K)) != 0;
}

// The tolerance is a ten-thousandth of the smaller magnitude, but at least 0.0001. So 50 and
// 50.004 agree (tolerance 0.005), while 0 and 0.001 don't.
bool NearlyEqual(float A, float B)
{
    const float Tolerance = std::max(std::min(std::fabs(A), std::fabs(B)) * 0.0001f, 0.0001f);
    return std::fabs(A - B) <= Tolerance;
}

// Null for nodes that are no elements and for elements whose style is of another class. The
// callers take null as the end of the hand-down on that branch.
TSVGElementStyle* SvgStyleOf(THtNode* Node)
{
    auto* E = AsElement(Node);
    return E ? dynamic_cast<TSVGElementStyle*>(E->BaseStyle()) : nullptr;
}

bool Declares(const TSVGElementStyle& S, TCSSProperty Id)
{
    return S.PropertySet[Id];
}

// Declared, and not as inherit; the implicit black fill of an svg element
// is no declaration.
bool DeclaresPaint(const TElement* E, const TSVGElementStyle& S, TCSSProperty Id)
{
    if (!Declares(S, Id))
        return false;
    const TCSSValue* V = S.FindProp(Id, false);
    if (!V || V->IsInherit)
        return false;
    const auto* Root = dynamic_cast<const TSVGElement*>(E);
    return Id != cspFill || !Root || !SvgFillIsImplicitBlack(*Root, S);
}

// The tokens of V other than white space.
std::vector<const TCSSToken*> SolidTokens(const TCSSValue* V)
{
    // The pointers lead into V's own token list, so they hold only as long as V is left unchanged.
    // A null V gives an empty list, which the callers read as "not declared".
    std::vector<const TCSSToken*> Tokens;
    if (V)
        for (const TCSSToken& T : V->Tokens)
            if (T.CType != ctSpace)
                Tokens.push_back(&T);
    return Tokens;
}

// Absent, empty, or one plain number.
bool PlainDeclaration(const TSVGElementStyle& U, TCSSProperty Id)
{
    const std::vector<const TCSSToken*> Tokens = SolidTokens(U.FindProp(Id, true));
    return Tokens.empty() || (Tokens.size() == 1 && Tokens[0]->CType == ctNumber);
}

// Decides whether the computed width can be handed down as a bare number. Percentages, also inside
// a calc, and negative widths are refused, and so are keywords and declarations of several tokens.
bool PlainStrokeWidth(TSVGElementStyle& U)
{
    TMeasure W;
    U.StrokeWidth(W);
    if (W.FMUnit == muPercent || W.FValue < 0)
        return false;
    if (W.Calc)
        for (const TCSSToken& T : *W.Calc)
            if (T.CType == ctPercentage)
                return false;
    // The computed measure alone doesn't show how the width was written, so the declaration is
    // looked at too. A leading function passes here, because a percentage in its calc was already
    // refused above.
    const std::vector<const TCSSToken*> Tokens = SolidTokens(U.FindProp(cspStrokeWidth, true));
    if (Tokens.empty() || Tokens[0]->CType == ctFunction)
        return true;
    if (Tokens.size() != 1)
        return false;
    const TCSSToken& T = *Tokens[0];
    if (T.CType == ctNumber)
        return true;
    // A dimension has to be a length: times, angles and unknown units don't count as a width.
    return T.CType == ctDimension && T.MUnit != muMS && T.MUnit != muS && T.MUnit != muDeg && T.MUnit != muNone;
}

// A missing list and an empty one are the same, namely no dashes. Lists of different length differ
// even when they would repeat to the same pattern.
bool SameDash(const TSvgDashList& A, const TSvgDashList& B)
{
    const std::size_t NA = A ? A->size() : 0;
    const std::size_t NB = B ? B->size() : 0;
    if (NA != NB)
        return false;
    for (std::size_t I = 0; I < NA; ++I)
        if (!NearlyEqual((*A)[I], (*B)[I]))
            return false;
    return true;
}

// Takes a non-const style because SvgMeasurePx may write a clamped value back into the measure.
float DashOffsetPx(TSVGElementStyle& S)
{
    return SvgMeasurePx(S.StrokeDashOffset);
}

// Chooses the kinds once, at the target. A kind is set when the two values differ and the target
// doesn't declare it: with stroke width 3 on the use element and an undeclared 1 on the target,
// spStrokeW is set. If the target declares its width, the kind stays off for the whole subtree,
// whose elements take after the target anyway. Fill, stroke and rule go through DeclaresPaint, so
// an explicit inherit on the target still lets the use element's value in.
TSvgPaintKinds KindsToHandDown(TSVGElementStyle& U, const TElement* Target, TSVGElementStyle& T)
{
    TSvgPaintKinds K = 0;
    if ((U.Fill != T.Fill || U.FillUrl != T.FillUrl) && U.Fill != CSSInheritMark && !DeclaresPaint(Target, T, cspFill))
        K |= KindBit(spFill);
    if ((U.Stroke != T.Stroke || U.StrokeUrl != T.StrokeUrl) && U.Stroke != CSSInheritMark
        && !DeclaresPaint(Target, T, cspStroke))
        K |= KindBit(spStroke);
    if (U.FillRule != T.FillRule && !DeclaresPaint(Target, T, cspFillRule))
        K |= KindBit(spRule);
    if (!NearlyEqual(U.FillOpacity(), T.FillOpacity()) && !Declares(T, cspFillOpacity)
        && PlainDeclaration(U, cspFillOpacity))
        K |= KindBit(spFillOp);
    if (!NearlyEqual(U.FStrokeOpacity, T.FStrokeOpacity) && !Declares(T, cspStrokeOpacity)
        && PlainDeclaration(U, cspStrokeOpacity))
        K |= KindBit(spStrokeOp);
    if (!NearlyEqual(U.FStrokeWidth, T.FStrokeWidth) && !Declares(T, cspStrokeWidth) && PlainStrokeWidth(U))
        K |= KindBit(spStrokeW);
    if (U.StrokeLineCap != T.StrokeLineCap && !Declares(T, cspStrokeLinecap))
        K |= KindBit(spCap);
    if (U.StrokeLineJoin != T.StrokeLineJoin && !Declares(T, cspStrokeLinejoin))
        K |= KindBit(spJoin);
    if (!SameDash(U.StrokeDashArray, T.StrokeDashArray) && !Declares(T, cspStrokeDasharray))
        K |= KindBit(spDash);
    if (!NearlyEqual(DashOffsetPx(U), DashOffsetPx(T)) && !Declares(T, cspStrokeDashoffset))
        K |= KindBit(spDashOff);
    return K;
}

// Takes the snapshot RestoreUsePaints writes back. The plain fields are copied whatever Kinds
// says, but cap, join, dash and dash offset only when their kind is set, and the restore has to
// test the same four bits or it would write defaults over real values.
TSvgPaintVals CurrentVals(TSVGElementStyle& S, TSvgPaintKinds Kinds)
{
    TSvgPaintVals V;
    V.Fill = S.Fill;
    V.Stroke = S.Stroke;
    V.FillUrl = S.FillUrl;
    V.StrokeUrl = S.StrokeUrl;
    V.Rule = S.FillRule;
    // The raw field is saved, not the result of FillOpacity(), because the raw field is what
    // HandPaints overwrites.
    V.FillOp = S.FHandedFillOpacity;
    V.StrokeOp = S.FStrokeOpacity;
    V.StrokeW = S.FStrokeWidth;
    if (Has(Kinds, spCap))
        V.Cap = S.StrokeLineCap;
    if (Has(Kinds, spJoin))
        V.Join = S.StrokeLineJoin;
    if (Has(Kinds, spDash))
        V.Dash = S.StrokeDashArray;
    if (Has(Kinds, spDashOff))
        V.DashOff = DashOffsetPx(S);
    return V;
}

void SetDashOffset(TSVGElementStyle& S, float Px)
{
    S.StrokeDashOffset.Init(&S);
    S.StrokeDashOffset.FMUnit = muPX;
    S.StrokeDashOffset.SetFixed(Px);
}

// The fill a text paints with is a paint server: its own when it declares
// fill or its parent is no SVG element, else its parent's.
bool TextFillIsServer(TElement* E, TSVGElementStyle& S)
{
    if (!dynamic_cast<TSVGTextElement*>(E))
        return false;
    // By the time this runs in the walk, the parent has already received its handed fill, so its
    // FillUrl is the one in force for this paint.
    TSVGElementStyle* P = SvgStyleOf(E->Parent());
    if (DeclaresPaint(E, S, cspFill) || !dynamic_cast<TSVGBaseElement*>(E->Parent()) || !P)
        return !S.FillUrl.isEmpty();
    return !P->FillUrl.isEmpty();
}

// Walks down from the target. For a kind in the set, an element that declares it keeps its value
// and puts it into Vals for its descendants; any other element is overwritten from Vals. With a
// red use element over a group holding a blue circle and an undeclared path, the group and the
// path turn red and the circle stays blue. An element without an svg style ends its branch.
void HandPaints(TElement* E, TSvgPaintVals Vals, TSvgPaintKinds Kinds, TSvgPaintSaves& Saves, int Depth)
{
    TSVGElementStyle* S = SvgStyleOf(E);
    if (!S || Depth > SvgMaxDepth)
        return;
    // Has to come before the first write below, since the snapshot reads the live fields.
    Saves.push_back(TSvgPaintSave{S, CurrentVals(*S, Kinds), Kinds});
    if (Has(Kinds, spFill)) {
        if (DeclaresPaint(E, *S, cspFill)) {
            Vals.Fill = S->Fill;
            Vals.FillUrl = S->FillUrl;
        } else {
            S->Fill = Vals.Fill;
            S->FillUrl = Vals.FillUrl;
        }
    }
    if (Has(Kinds, spStroke)) {
        if (DeclaresPaint(E, *S, cspStroke)) {
            Vals.Stroke = S->Stroke;
            Vals.StrokeUrl = S->StrokeUrl;
        } else {
            S->Stroke = Vals.Stroke;
            S->StrokeUrl = Vals.StrokeUrl;
        }
    }
    if (Has(Kinds, spRule)) {
        if (DeclaresPaint(E, *S, cspFillRule))
            Vals.Rule = S->FillRule;
        else
            S->FillRule = Vals.Rule;
    }
    // Comes after the fill step because TextFillIsServer reads the FillUrl set there. A text
    // filled by a paint server keeps its own opacity, yet Vals still carries the handed one to its
    // children.
    if (Has(Kinds, spFillOp)) {
        if (Declares(*S, cspFillOpacity))
            Vals.FillOp = S->FillOpacity();
        else if (!TextFillIsServer(E, *S))
            S->FHandedFillOpacity = Vals.FillOp;
    }
    if (Has(Kinds, spStrokeOp)) {
        if (Declares(*S, cspStrokeOpacity))
            Vals.StrokeOp = S->FStrokeOpacity;
        else
            S->FStrokeOpacity = Vals.StrokeOp;
    }
    if (Has(Kinds, spStrokeW)) {
        if (Declares(*S, cspStrokeWidth))
            Vals.StrokeW = S->FStrokeWidth;
        else
            S->FStrokeWidth = Vals.StrokeW;
    }
    if (Has(Kinds, spCap)) {
        if (Declares(*S, cspStrokeLinecap))
            Vals.Cap = S->StrokeLineCap;
        else
            S->StrokeLineCap = Vals.Cap;
    }
    if (Has(Kinds, spJoin)) {
        if (Declares(*S, cspStrokeLinejoin))
            Vals.Join = S->StrokeLineJoin;
        else
            S->StrokeLineJoin = Vals.Join;
    }
    if (Has(Kinds, spDash)) {
        if (Declares(*S, cspStrokeDasharray))
            Vals.Dash = S->StrokeDashArray;
        else
            S->StrokeDashArray = Vals.Dash;
    }
    if (Has(Kinds, spDashOff)) {
        if (Declares(*S, cspStrokeDashoffset))
            Vals.DashOff = DashOffsetPx(*S);
        else
            SetDashOffset(*S, Vals.DashOff);
    }
    for (THtNode* N = E->Count() > 0 ? E->GetNode(0) : nullptr; N; N = N->NextSibling())
        if (TElement* C = AsElement(N); C && !C->Tag().isEmpty())
            HandPaints(C, Vals, Kinds, Saves, Depth + 1);
}

// Compares the addresses of the declarations, not their text. Two elements that inherit one
// declaration agree, as do two without any; equal values written twice count as different, which
// at worst leads to a needless hand-down.
bool SameDeclaration(const TSVGElementStyle& A, const TSVGElementStyle& B, TCSSProperty Id)
{
    return A.FindProp(Id, true) == B.FindProp(Id, true);
}

bool FontsAgree(TSVGElementStyle& U, TSVGElementStyle& P)
{
    return NearlyEqual(U.FontEm(), P.FontEm()) && SameDeclaration(U, P, cspFontFamily)
           && SameDeclaration(U, P, cspFontWeight) && SameDeclaration(U, P, cspFontStyle)
           && SameDeclaration(U, P, cspFont)
           && (SvgFontStyleBits(U.CalculatedTextStyle) & FontKeyBits)
                  == (SvgFontStyleBits(P.CalculatedTextStyle) & FontKeyBits)
           && U.FontFamily() == P.FontFamily();
}

TSvgFontSave FontSaveOf(TSVGElementStyle& S)
{
    return TSvgFontSave{&S, S.FontEm(), S.FUseFamily, S.CalculatedTextStyle};
}

// The font counterpart of HandPaints. It stops at nested svg elements and at TTextElement nodes,
// which therefore keep their fonts. An element with its own family clears Family, and an empty
// Family means that descendants are given none.
void HandFont(TElement* E, QString Family, quint16 Bits, float Em, TSvgFontSaves& Saves, int Depth)
{
    TSVGElementStyle* S = SvgStyleOf(E);
    if (!S || Depth > SvgMaxDepth || dynamic_cast<TTextElement*>(E) || dynamic_cast<TSVGElement*>(E))
        return;
    // A text already laid out gets the key of its present font now. Taken after the writes below,
    // the key would describe the handed font instead.
    if (auto* Text = dynamic_cast<TSVGTextElement*>(E); Text && Text->LaidOut && Text->FontKey.isEmpty())
        Text->FontKey = SvgTextFontKey(*S);
    Saves.push_back(FontSaveOf(*S));
    if (Declares(*S, cspFontFamily) || Declares(*S, cspFont))
        Family.clear();
    else if (!Family.isEmpty())
        S->FUseFamily = Family;
    // Own is what this element gets, Bits what its children get. With Bits 0x3 (bold and italic)
    // and an element that declares a normal weight, Bits becomes 0x2 and Own takes over the italic
    // bit: italic, not bold, for both.
    quint16 Own = SvgFontStyleBits(S->CalculatedTextStyle);
    if (Declares(*S, cspFontWeight) || Declares(*S, cspFont))
        Bits = quint16((Bits & ~WeightBits) | (Own & WeightBits));
    else
        Own = quint16((Own & ~WeightBits) | (Bits & WeightBits));
    if (Declares(*S, cspFontStyle) || Declares(*S, cspFont) || E->HasAttribute(u"font-style"))
        Bits = quint16((Bits & ~ItalicBit) | (Own & ItalicBit));
    else
        Own = quint16((Own & ~ItalicBit) | (Bits & ItalicBit));
    S->CalculatedTextStyle = SvgFontStylesFromBits(Own);
    // A size of its own stays; an inherited one follows the handed size.
    if (Declares(*S, cspFontSize) || Declares(*S, cspFont))
        Em = S->FontEm();
    else
        S->SetFontEm(Em);
    for (THtNode* N = E->Count() > 0 ? E->GetNode(0) : nullptr; N; N = N->NextSibling())
        if (TElement* C = AsElement(N))
            HandFont(C, Family, Bits, Em, Saves, Depth + 1);
}

// Looks no further than the nearest enclosing svg element, so a defs around that svg doesn't
// count.
bool InsideDefsOrSymbol(const TElement* E)
{
    for (THtNode* P = E->Parent(); P && !dynamic_cast<TSVGElement*>(P); P = P->Parent())
        if (dynamic_cast<TSVGDefsElement*>(P) || dynamic_cast<TSVGSymbolElement*>(P))
            return true;
    return false;
}

// A container takes the highest state among its children, so a single text laid out in place (2)
// outweighs others that could be laid out again (1) and keeps the font hand-down off for the whole
// target. The search ends at the first 2, as nothing ranks higher.
int TextLayoutState(TElement* E, int Depth)
{
    auto* Base = dynamic_cast<TSVGBaseElement*>(E);
    if (auto* Text = dynamic_cast<TSVGTextElement*>(E)) {
        if (!Text->IsTextRole())
            return 0;
        // Such a text has no layout of its own place to lose: it has none yet, has one made for a
        // use, or stands where it isn't painted directly.
        if (!Text->LaidOut || Text->LaidOutForUse || InsideDefsOrSymbol(Text))
            return IsSvgRenderable(Text) && SvgTextCanLayOut(Text) ? 1 : 0;
        return 2;
    }
    if (!Base || dynamic_cast<TSVGDefsElement*>(E) || dynamic_cast<TSVGClipPathElement*>(E) || !IsSvgRenderable(Base)
        || Depth > SvgMaxDepth)
        return 0;
    int State = 0;
    for (THtNode* N = E->Count() > 0 ? E->GetNode(0) : nullptr; N && State < 2; N = N->NextSibling())
        if (TElement* C = AsElement(N))
            State = std::max(State, TextLayoutState(C, Depth + 1));
    return State;
}

}  // namespace

quint16 SvgFontStyleBits(THtFontStyles Styles)
{
    quint16 Bits = 0;
    for (int B = hfsBold; B <= hfsBlack; ++B)
        if (Styles.Contains(THtFontStyle(B)))
            Bits |= quint16(1u << B);
    return Bits;
}

THtFontStyles SvgFontStylesFromBits(quint16 Bits)
{
    THtFontStyles Styles;
    for (int B = hfsBold; B <= hfsBlack; ++B)
        if (Bits & (1u << B))
            Styles += THtFontStyle(B);
    return Styles;
}

// Leaves Saves empty when nothing has to be handed down, which makes the later restore a no-op.
void SaveUsePaints(TSVGElementStyle& UseStyle, TElement* Target, TSvgPaintSaves& Saves)
{
    TSVGElementStyle* T = SvgStyleOf(Target);
    if (!T)
        return;
    const TSvgPaintKinds Kinds = KindsToHandDown(UseStyle, Target, *T);
    if (Kinds == 0)
        return;
    TSvgPaintVals Vals;
    Vals.Fill = UseStyle.Fill;
    Vals.Stroke = UseStyle.Stroke;
    Vals.FillUrl = UseStyle.FillUrl;
    Vals.StrokeUrl = UseStyle.StrokeUrl;
    Vals.Rule = UseStyle.FillRule;
    // A negative opacity is handed down as 0.
    Vals.FillOp = std::max(UseStyle.FillOpacity(), 0.0f);
    Vals.StrokeOp = UseStyle.FStrokeOpacity;
    Vals.StrokeW = UseStyle.FStrokeWidth;
    Vals.Cap = UseStyle.StrokeLineCap;
    Vals.Join = UseStyle.StrokeLineJoin;
    Vals.Dash = UseStyle.StrokeDashArray;
    Vals.DashOff = DashOffsetPx(UseStyle);
    HandPaints(Target, Vals, Kinds, Saves, 0);
}

// Going backwards means that a style recorded twice ends with its oldest snapshot, the value
// before the first write. Clearing the list makes a second call harmless.
void RestoreUsePaints(TSvgPaintSaves& Saves)
{
    for (auto It = Saves.rbegin(); It != Saves.rend(); ++It) {
        TSVGElementStyle& S = *It->Style;
        const TSvgPaintVals& V = It->Vals;
        S.Fill = V.Fill;
        S.Stroke = V.Stroke;
        S.FillUrl = V.FillUrl;
        S.StrokeUrl = V.StrokeUrl;
        S.FillRule = V.Rule;
        S.FHandedFillOpacity = V.FillOp;
        S.FStrokeOpacity = V.StrokeOp;
        S.FStrokeWidth = V.StrokeW;
        if (Has(It->Kinds, spCap))
            S.StrokeLineCap = V.Cap;
        if (Has(It->Kinds, spJoin))
            S.StrokeLineJoin = V.Join;
        if (Has(It->Kinds, spDash))
            S.StrokeDashArray = V.Dash;
        if (Has(It->Kinds, spDashOff))
            SetDashOffset(S, V.DashOff);
    }
    Saves.clear();
}

// The comparison is with the target's parent, because that is where the target's inherited font
// comes from. If the use element has the same font, the target already looks right.
void SaveUseFonts(TSVGElementStyle& UseStyle, TElement* Target, TSvgFontSaves& Saves)
{
    TSVGElementStyle* T = SvgStyleOf(Target);
    TSVGElementStyle* P = Target ? SvgStyleOf(Target->Parent()) : nullptr;
    if (!T || !P || FontsAgree(UseStyle, *P) || SvgTextLayoutState(Target) != 1)
        return;
    // The parent's size is changed for the paint too, so it goes into the list first and is
    // restored last. Its family, weight and italic are left as they are.
    Saves.push_back(FontSaveOf(*P));
    P->SetFontEm(UseStyle.FontEm());
    HandFont(Target, UseStyle.FontFamily(), quint16(SvgFontStyleBits(UseStyle.CalculatedTextStyle) & FontKeyBits),
             UseStyle.FontEm(), Saves, 0);
}

void RestoreUseFonts(TSvgFontSaves& Saves)
{
    for (auto It = Saves.rbegin(); It != Saves.rend(); ++It) {
        It->Style->SetFontEm(It->Em);
        It->Style->FUseFamily = It->Family;
        It->Style->CalculatedTextStyle = It->Bits;
    }
    Saves.clear();
}

int SvgTextLayoutState(TElement* Element)
{
    return Element ? TextLayoutState(Element, 0) : 0;
}
