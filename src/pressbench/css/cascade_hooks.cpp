// The apply hooks of the cascade: the eager fields of the computed style
// (position, text style bits, word breaking, zoom, z-index, background,
// animation, counters ...) written from each surviving declaration in
// ascending priority, so that the highest priority is written last.

#include "pressbench/css/cascade_steps.h"

#include "pressbench/css/animations.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/ht_text.h"

#include <QMetaEnum>

#include <algorithm>
#include <cmath>

namespace {

// A float holds this bound exactly and it lies well within 32 bits, so a clamped index converts
// without overflow.
constexpr float ZIndexLimit = 100000000.0f;

bool IsIdent(const TCSSToken* T, QStringView Name)
{
    return T && T->CType == ctIdent && T->Name.compare(Name, Qt::CaseInsensitive) == 0;
}

// The Color field of the first token doubles as the code of a parsed keyword, which the hooks cast
// to the enum of their property. A value without tokens reads as 0.
quint32 Keyword(const TCSSValue& V)
{
    return V.Tokens.isEmpty() ? 0 : V.Tokens[0].Color;
}

// Codes above 2 change nothing. A normal also takes back the break-word that word-wrap may have
// written into CalculatedWordBreak; with CalculatedWbWord set, word-break itself asked for
// breaking and the value stays.
void SetOverflowWrap(TBaseElementStyle& S, quint32 Value)
{
    if (Value > 2)
        return;
    S.CalculatedOw = TCSSWordWrap(Value);
    if (Value == wwNormal && S.CalculatedWordBreak == wbBreakWord && !S.CalculatedWbWord)
        S.CalculatedWordBreak = wbNormal;
}

// Declarations with this identifier are told apart by Name: any name but word-wrap sets
// CalculatedOw directly. For word-wrap, break-word is written to CalculatedWordBreak instead, and
// an anywhere already in CalculatedOw is lowered to break-word.
void ApplyWordWrap(TBaseElementStyle& S, const TCSSValue& V)
{
    const quint32 Value = Keyword(V);
    if (V.Name != u"word-wrap") {
        SetOverflowWrap(S, Value);
        return;
    }
    if (Value == wwNormal) {
        if (S.CalculatedOw != wwNormal)
            SetOverflowWrap(S, wwNormal);
    } else if (Value == wwBreakWord) {
        S.CalculatedWordBreak = wbBreakWord;
        if (S.CalculatedOw == wwAnywhere)
            S.CalculatedOw = wwBreakWord;
    } else if (Value == wwAnywhere)
        SetOverflowWrap(S, wwAnywhere);
}

void ApplyTextDecorationLine(TBaseElementStyle& S, const TCSSValue& V)
{
    const TCSSToken* T = V.Tokens.isEmpty() ? nullptr : &V.Tokens[0];
    if (Keyword(V) == CSSInheritMark) {
        const TBaseElementStyle* Parent = S.ParentStyle();
        if (Parent) {
            if (Parent->CalculatedTextStyle.Contains(hfsUnderline))
                S.CalculatedTextStyle += hfsUnderline;
            else
                S.CalculatedTextStyle -= hfsUnderline;
        }
    } else if (IsIdent(T, u"none")) {
        S.CalculatedTextStyle -= hfsUnderline;
        S.CalculatedTextStyle -= hfsStrikeOut;
    } else if (IsIdent(T, u"underline"))
        S.CalculatedTextStyle += hfsUnderline;
    else if (IsIdent(T, u"line-through"))
        S.CalculatedTextStyle += hfsStrikeOut;
}

void ApplyTextDecoration(TBaseElementStyle& S, const TCSSValue& V)
{
    S.CalculatedTextStyle -= hfsUnderline;
    S.CalculatedTextStyle -= hfsStrikeOut;
    // Here the code is a bit mask, with bit 1 << hfsUnderline for an underline. The inherit mark
    // sits in the same field and must be tested before the bits are. An empty value gives 0 and
    // leaves both lines off.
    const quint32 Flags = Keyword(V);
    if (Flags == CSSInheritMark) {
        if (const TBaseElementStyle* Parent = S.ParentStyle())
            S.CalculatedTextStyle = Parent->CalculatedTextStyle;
        return;
    }
    if (Flags & (1u << hfsUnderline))
        S.CalculatedTextStyle += hfsUnderline;
    if (Flags & (1u << hfsStrikeOut))
        S.CalculatedTextStyle += hfsStrikeOut;
}

// With "top left" the first value goes to PositionY and the second to PositionX; "10px 20px" fills
// X and then Y. A single value, or one followed by a comma, leaves the other axis as it was.
void ApplyBackgroundPosition(TElementBackground& B, TCSSTokenSequence& TS)
{
    const auto NextValue = [&]() {
        TS.NextNonSpace();
        return TS.T && TS.T->CType != ctComma;
    };
    if (TS.T && (TS.T->CType == ctSpace || TS.T->CType == ctComment))
        TS.NextNonSpace();
    if (!TS.T)
        return;
    const bool VerticalFirst = IsIdent(TS.T, u"top") || IsIdent(TS.T, u"bottom");
    TMeasure& First = VerticalFirst ? B.PositionY : B.PositionX;
    TMeasure& Second = VerticalFirst ? B.PositionX : B.PositionY;
    First.Decode(TS);
    if (NextValue())
        Second.Decode(TS);
}

void ApplyBackgroundSize(TElementBackground& B, TCSSTokenSequence& TS)
{
    if (!TS.T)
        return;
    if (IsIdent(TS.T, u"cover") || IsIdent(TS.T, u"contain")) {
        B.SizeKind = IsIdent(TS.T, u"cover") ? bsCover : bsContain;
        return;
    }
    TElementBackground::DecodeSize(B.SizeX, TS, B.SizeXCalc);
    // The sequence may still stand on the opening token of a function. Without the skip, "calc(50%
    // - 1px) 20px" would take SizeY from the 50% inside the parentheses instead of the 20px.
    if (TS.T->CType == ctFunction)
        TS.SkipToCloseParen(TS.Index);
    // A single size, or one followed by a comma, leaves SizeY untouched.
    if (TS.NextNonSpace() && TS.T->CType != ctComma)
        TElementBackground::DecodeSize(B.SizeY, TS, B.SizeYCalc);
}

// The first token names the counter, and the next one that is neither space nor comment may give
// its value: "item 3" sets 3 and "item" alone sets 0. Anything but a number in that place also
// means 0.
void ApplyCounterReset(TBaseElementStyle& S, const TCSSValue& V)
{
    TStyledHTMLNode* Node = S.Node();
    if (!Node || V.Tokens.isEmpty())
        return;
    qint32 Value = 0;
    for (qsizetype I = 1; I < V.Tokens.size(); ++I) {
        const TCSSToken& T = V.Tokens[I];
        if (T.CType == ctSpace || T.CType == ctComment)
            continue;
        // 2147483520 is the largest float below 2^31, so the conversion is defined at both ends.
        // In the default rounding mode halves go to the even neighbour, 2.5 to 2.
        if (T.CType == ctNumber)
            Value = qint32(std::nearbyint(std::clamp(double(T.AsFloat), -2147483520.0, 2147483520.0)));
        break;
    }
    Node->SetCounter(V.Tokens[0].Name, Value);
}

void ApplyFontWeight(TBaseElementStyle& S, const TCSSValue& V)
{
    // The weight bits exclude each other, so all of them go before at most one is added; an
    // inherited bold would otherwise stay beside a new light. The keyword normal, an empty value
    // and a number that is no integer end with none set.
    for (THtFontStyle F : {hfsBold, hfsThin, hfsUltraLight, hfsLight, hfsMedium, hfsSemibold, hfsExtrabold, hfsBlack})
        S.CalculatedTextStyle -= F;
    if (V.Tokens.isEmpty())
        return;
    const TCSSToken& T = V.Tokens[0];
    if (T.CType == ctIdent) {
        if (IsIdent(&T, u"bold") || IsIdent(&T, u"bolder"))
            S.CalculatedTextStyle += hfsBold;
        else if (IsIdent(&T, u"lighter"))
            S.CalculatedTextStyle += hfsLight;
        return;
    }
    bool Ok = false;
    const int Weight = T.Name.toInt(&Ok);
    if (!Ok)
        return;
    // Above 400 a class ends at its hundred: 600 is semibold, 601 and 700 are bold, 701 is
    // extrabold. Below 400 it begins there: 300 and 399 are light, 250 is ultra-light, 100 is
    // thin.
    if (Weight >= 801)
        S.CalculatedTextStyle += hfsBlack;
    else if (Weight >= 701)
        S.CalculatedTextStyle += hfsExtrabold;
    else if (Weight >= 601)
        S.CalculatedTextStyle += hfsBold;
    else if (Weight >= 501)
        S.CalculatedTextStyle += hfsSemibold;
    else if (Weight >= 401)
        S.CalculatedTextStyle += hfsMedium;
    else if (Weight == 400)
        return;
    else if (Weight >= 300)
        S.CalculatedTextStyle += hfsLight;
    else if (Weight >= 200)
        S.CalculatedTextStyle += hfsUltraLight;
    else
        S.CalculatedTextStyle += hfsThin;
}

void ApplyDisplay(TBaseElementStyle& S, const TCSSValue& V)
{
    const quint32 Value = Keyword(V);
    // The inherit mark shares the field with the display codes, so it must be caught before the
    // cast. Without a parent it gives inline, the initial value of display in CSS.
    if (Value == CSSInheritMark) {
        const TBaseElementStyle* Parent = S.ParentStyle();
        S.FDisplay = Parent ? Parent->FDisplay : dsInline;
        return;
    }
    // Tables read "col" and "colgroup" by their tags: none would hide the
    // columns they describe.
    const TStyledHTMLNode* Node = S.Node();
    if (IsTableColumnDisplay(V) && Node && (Node->TagId() == tgCol || Node->TagId() == tgColgroup))
        return;
    S.FDisplay = TDisplayStyle(Value);
}

}  // namespace

// The cascade calls this for the declarations that have a hook, weaker ones first, with counter
// increments held back to the end. Default leads on to ApplyValue, which chooses by property; the
// other hooks go straight to their reader.
void RunApplyHook(TBaseElementStyle& Style, const TCSSValue& V)
{
    TCSSTokenSequence TS;
    TS.Init(const_cast<TCSSTokens*>(&V.Tokens));
    switch (V.Hook) {
    case TCSSApplyHook::Default: Style.ApplyValue(V, TS); break;
    case TCSSApplyHook::Background: Style.Background()->ReadBackground(TS); break;
    case TCSSApplyHook::Display: ApplyDisplay(Style, V); break;
    case TCSSApplyHook::FontWeight: ApplyFontWeight(Style, V); break;
    case TCSSApplyHook::WhiteSpace: Style.WhiteSpace = TWhiteSpace(Keyword(V)); break;
    case TCSSApplyHook::None: break;
    }
}

void TBaseElementStyle::ApplyValue(const TCSSValue& Value, TCSSTokenSequence& Tokens)
{
    if (Value.Name.size() < 2 || !Tokens.T)
        return;
    // Resolving a var() that opens the value can leave no current token, so the sequence is tested
    // again before First refers to it.
    if (Tokens.T->CType == ctFunction && Tokens.T->Name == u"var")
        ResolveVarReference(Tokens);
    if (!Tokens.T)
        return;
    const TCSSToken& First = *Tokens.T;
    switch (Value.Id()) {
    // Sticky is stored as static, so epSticky never reaches FPosition from here.
    case cspPosition: FPosition = First.Color == epSticky ? epStatic : TElementPosition(First.Color); break;
    // Reads the whole token list, not just the current token.
    case cspTransition: ReadTransitions(Transitions, *Tokens.FPTokens); break;
    case cspTextDecorationLine: ApplyTextDecorationLine(*this, Value); break;
    case cspTextDecoration: ApplyTextDecoration(*this, Value); break;
    case cspFontStyle:
        if (IsIdent(&First, u"italic"))
            CalculatedTextStyle += hfsItalic;
        else
            CalculatedTextStyle -= hfsItalic;
        break;
    case cspBackgroundImage:
        Background()->ReadBackground(Tokens);
        // A relative address in a style sheet is resolved against that sheet, not the document, so
        // the URL of the declaration's section is kept with the picture.
        if (Value.Section)
            Background()->BaseURL = Value.Section->URL;
        break;
    case cspBackgroundPositionX: Background()->PositionX.Decode(Tokens); break;
    case cspbackgroundPositionY: Background()->PositionY.Decode(Tokens); break;
    case cspBackgroundPosition: ApplyBackgroundPosition(*Background(), Tokens); break;
    case cspBackgroundAttachment: Background()->Attachment = TBackgroundAttachment(First.Color); break;
    case cspBackgroundSize: ApplyBackgroundSize(*Background(), Tokens); break;
    case cspVisibility: Visibility = TCSSVisibility(First.Color); break;
    case cspDirection: CalculatedDirection = TCSSDirection(First.Color); break;
    case cspZIndex:
        // The bounds keep the conversion defined; a token without a number
        // (a colour, say) leaves the index alone.
        if (!std::isnan(First.AsFloat))
            ZIndex = std::int32_t(std::nearbyint(std::clamp(First.AsFloat, -ZIndexLimit, ZIndexLimit)));
        break;
    case cspWordWrap: ApplyWordWrap(*this, Value); break;
    case cspWordBreak:
        // CalculatedWbWord records that the breaking was asked for by word-break itself;
        // SetOverflowWrap reads it before it resets CalculatedWordBreak.
        CalculatedWordBreak = TCSSWordBreak(First.Color);
        CalculatedKeepAll = First.Color == wbKeepAll;
        CalculatedWbWord = First.Color == wbBreakWord || First.Color == wbBreakAll;
        break;
    // 150% and 1.5 both give a factor of 1.5.
    case cspZoom: SetZoom(First.CType == ctPercentage ? First.AsFloat / 100.0f : First.AsFloat); break;
    case cspHyphens:
        // Shares its field with word-break, so whichever of the two declarations is applied later
        // wins. Other values leave the field as it is.
        if (IsIdent(&First, u"auto"))
            CalculatedWordBreak = wbHyphens;
        break;
    case cspAnimation: ReadAnimation(Animation, *Tokens.FPTokens); break;
    // The longhands write into the same record as the animation shorthand, one field each, so a
    // stronger longhand changes its own field and keeps the rest.
    case cspAnimationName: EnsureAnimation(Animation).Name = First.Name; break;
    case cspAnimationDuration: EnsureAnimation(Animation).Duration = CSSTimeMs(First); break;
    case cspAnimationTimingFunction: {
        // tmEase is only a starting value: when the keyword is not recognised, nothing is stored
        // and an earlier timing stays.
        TCSSTiming Timing = tmEase;
        if (ReadTimingKeyword(First, Timing))
            EnsureAnimation(Animation).Timing = Timing;
        break;
    }
    case cspClear:
        // 1 is left, 2 right and 3 both; none and every other value give 0.
        Clear = IsIdent(&First, u"left") ? 1 : IsIdent(&First, u"right") ? 2 : IsIdent(&First, u"both") ? 3 : 0;
        break;
    case cspCounterReset: ApplyCounterReset(*this, Value); break;
    case cspCounterIncrement:
        // ApplyHooks sends these in a second pass, so the resets in the same list have been made
        // by now. A style without an element counts nothing.
        if (FElement)
            FElement->IncrementCounter(First.Name);
        break;
    case cspTransitionDuration:
        // Changes only transitions that have already been read, so it takes effect when the
        // transition shorthand was applied before it. Every entry gets the first duration.
        if (Transitions)
            for (int I = 0; I < Transitions->Count(); ++I)
                if (TCSSTransition* T = Transitions->Objects(I))
                    T->Duration = CSSTimeMs(First);
        break;
    default: break;
    }
}
