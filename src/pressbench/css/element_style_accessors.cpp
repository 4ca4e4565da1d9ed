/*
 * Turns the declaration tokens stored on a style into typed answers: enum values, numbers, colours
 * and short texts. Most keyword accessors go through OwnKeyword, which looks at this style alone,
 * or InheritedKeyword, which climbs from one declaring ancestor to the next; both end in
 * KeywordOf, where an unusable ordinal gives way to the caller's default. Text alignment and
 * vertical alignment have climbs of their own, because tables and inline boxes change what passes
 * down. FontStyle, FontWeight and the word-breaking methods at the end read Calculated fields
 * instead of declarations, so those fields must be filled before the call.
 */
#include "pressbench/css/element_style_accessors.h"

#include "pressbench/css/border_accessors.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/html_tokenizer.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// Looks at the first token alone, so a var() nested deeper, as in calc(var(--a)), does not count.
// The name is compared case-sensitively.
bool StartsWithVar(const TCSSValue& V)
{
    return !V.Tokens.isEmpty() && V.Tokens[0].CType == ctFunction && V.Tokens[0].Name == QLatin1StringView("var");
}

// Tests the token the sequence stands on, which need not be its first one; a sequence with no
// current token gives false.
bool StartsWithVar(const TCSSTokenSequence& TS)
{
    return TS.T && TS.T->CType == ctFunction && TS.T->Name == QLatin1StringView("var");
}

// An unquoted name of several words arrives as several ident tokens, so they are collected up to
// the first comma: Times New Roman, serif gives "Times New Roman". A list with no name before the
// comma gives an empty string.
QString FirstFontFamily(const TCSSTokens& Tokens)
{
    QStringList Words;
    for (const TCSSToken& T : Tokens) {
        if (T.CType == ctComma)
            break;
        if (T.CType == ctIdent || T.CType == ctString)
            Words << T.Name.trimmed();
    }
    return Words.join(QLatin1Char(' ')).trimmed();
}

int BoxSideValueIndex(int Count, int Side)
{
    // One row per number of values, one column per side. With three values the left side (3) reads
    // index 1, the value of the right side.
    static const int Index[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    // More than four values use the last row, and Side wraps at four. A Count below 1 also gives
    // 0, so a caller with an empty list must check for that itself, as SignificantSideToken does.
    return Count < 1 ? 0 : Index[std::min(Count, 4) - 1][Side & 3];
}

namespace {

bool Significant(const TCSSToken& T)
{
    return T.CType != ctSpace && T.CType != ctComment;
}

}  // namespace

TCSSTokens SignificantTokens(const TCSSTokens& Tokens)
{
    TCSSTokens Result;
    for (const TCSSToken& T : Tokens)
        if (Significant(T))
            Result.append(T);
    return Result;
}

// Gives a pointer into Tokens, so the list must outlive the result and stay unmodified while it is
// used.
const TCSSToken* SignificantSideToken(const TCSSTokens& Tokens, int Side)
{
    // The count has to be known first, since it decides which value a side takes. For 1px 2px 3px
    // and side 3 the count is 3, Wanted becomes 1 and the token 2px is returned.
    const int Count = int(std::count_if(Tokens.cbegin(), Tokens.cend(), Significant));
    if (Count == 0)
        return nullptr;
    int Wanted = BoxSideValueIndex(Count, Side);
    for (const TCSSToken& T : Tokens)
        if (Significant(T) && Wanted-- == 0)
            return &T;
    return nullptr;
}

// Goes by token type: a unitless number counts, while a keyword such as auto or a function such as
// calc() does not.
bool IsLengthToken(const TCSSToken& T)
{
    return T.CType == ctNumber || T.CType == ctPercentage || T.CType == ctDimension;
}

namespace {

// The ordinal of a keyword declaration; Default for inherit or a value that
// is no member of the property's enumeration.
int KeywordOf(const TCSSValue* V, int Default)
{
    if (!V || V->Tokens.isEmpty() || V->IsInherit)
        return Default;
    // A keyword's ordinal is kept in the Color field of the first token, the same field that
    // carries the two marks tested next.
    const quint32 Ordinal = V->Tokens[0].Color;
    if (Ordinal == CSSInheritMark || Ordinal == CSSUnknownKeywordMark)
        return Default;
    // valueToKey gives null for a number that names no enumerator, so the accessors' casts don't
    // produce a value outside the enumeration. Properties without keywords skip this test.
    if (V->Prop && V->Prop->HasKeywords() && !V->Prop->EnumType.valueToKey(int(Ordinal)))
        return Default;
    return int(Ordinal);
}

}  // namespace

// --- keyword accessors

namespace {

// An explicit inherit is not followed here; like a missing declaration it gives Default.
int OwnKeyword(const TBaseElementStyle& S, TCSSProperty Id, int Default)
{
    return KeywordOf(S.FindProp(Id, false), Default);
}

// The nearest declaring node's value; inherit climbs on.
int InheritedKeyword(const TBaseElementStyle& S, TCSSProperty Id, int Default)
{
    for (const TBaseElementStyle* P = S.DeclaringStyle(Id); P;) {
        const TCSSValue* V = P->FindPropById(Id);
        // An empty value climbs on just as inherit does. An unknown keyword does not: it ends the
        // climb, and KeywordOf turns it into Default instead of asking a further ancestor.
        if (!V->IsInherit && !V->Tokens.isEmpty() && V->Tokens[0].Color != CSSInheritMark)
            return KeywordOf(V, Default);
        // The search resumes at the parent; asking P again would find P itself and never end.
        const TBaseElementStyle* Parent = P->ParentStyle();
        P = Parent ? Parent->DeclaringStyle(Id) : nullptr;
    }
    return Default;
}

}  // namespace

TCSSAppearance TBaseElementStyle::Appearance() const
{
    return TCSSAppearance(OwnKeyword(*this, cspAppearance, caNone));
}
TCSSAlignItems TBaseElementStyle::AlignItems() const
{
    return TCSSAlignItems(OwnKeyword(*this, cspAlignItems, aiNormal));
}
TCSSAlignItems TBaseElementStyle::AlignSelf() const
{
    // With nothing declared the answer is aiInherit, where AlignItems gives aiNormal, so a caller
    // can tell that the item has no alignment of its own.
    return TCSSAlignItems(OwnKeyword(*this, cspAlignSelf, aiInherit));
}
TBackgroundAttachment TBaseElementStyle::BackgroundAttachment() const
{
    return TBackgroundAttachment(OwnKeyword(*this, cspBackgroundAttachment, 0));
}
TBackgroundOrigin TBaseElementStyle::BackgroundOrigin() const
{
    return TBackgroundOrigin(OwnKeyword(*this, cspBackgroundOrigin, 0));
}
TBackgroundRepeat TBaseElementStyle::BackgroundRepeat() const
{
    return TBackgroundRepeat(OwnKeyword(*this, cspBackgroundRepeat, 0));
}
TCSSBreakAfter TBaseElementStyle::BreakAfter() const
{
    return TCSSBreakAfter(OwnKeyword(*this, cspBreakAfter, cbaAuto));
}
TCSSDraggable TBaseElementStyle::Draggable() const
{
    return TCSSDraggable(OwnKeyword(*this, cspDraggable, dgFalse));
}
TCSSFlexDirection TBaseElementStyle::FlexDirection() const
{
    return TCSSFlexDirection(OwnKeyword(*this, cspFlexDirection, 0));
}
TCSSFlexWrap TBaseElementStyle::FlexWrap() const
{
    return TCSSFlexWrap(OwnKeyword(*this, cspFlexWrap, 0));
}
TCSSJustifyContent TBaseElementStyle::JustifyContent() const
{
    return TCSSJustifyContent(OwnKeyword(*this, cspJustifyContent, 0));
}
TFloat TBaseElementStyle::Float() const
{
    return TFloat(OwnKeyword(*this, cspFloat, fNone));
}
TCSSPageBreak TBaseElementStyle::PageBreakBefore() const
{
    return TCSSPageBreak(OwnKeyword(*this, cspPageBreakBefore, pbAuto));
}
TCSSPageBreak TBaseElementStyle::PageBreakAfter() const
{
    return TCSSPageBreak(OwnKeyword(*this, cspPageBreakAfter, pbAuto));
}
TCSSPageBreak TBaseElementStyle::PageBreakInside() const
{
    // Unlike the before and after variants this one climbs, so a value on a container also governs
    // the boxes within it.
    for (const TBaseElementStyle* P = this; P; P = P->ParentStyle()) {
        // Tested ahead of the declaration: an element with this flag yields pbAuto even if it
        // declares a value itself, and it cuts off everything above it.
        if (P->FElement && P->FElement->FIgnorePageBreakInside)
            break;
        if (const TCSSValue* V = P->FindProp(cspPageBreakInside, false))
            return TCSSPageBreak(KeywordOf(V, pbAuto));
    }
    return pbAuto;
}
TElementResize TBaseElementStyle::Resize() const
{
    return TElementResize(OwnKeyword(*this, cspResize, 0));
}
TCSSTableLayout TBaseElementStyle::TableLayout() const
{
    return TCSSTableLayout(OwnKeyword(*this, cspTableLayout, 0));
}
TCSSTextOverflow TBaseElementStyle::TextOverflow() const
{
    return TCSSTextOverflow(OwnKeyword(*this, cspTextOverflow, 0));
}
TCSSTextDecorationStyle TBaseElementStyle::TextDecorationStyle() const
{
    return TCSSTextDecorationStyle(OwnKeyword(*this, cspTextDecorationStyle, 0));
}
TCSSPointerEvents TBaseElementStyle::PointerEvents() const
{
    return TCSSPointerEvents(OwnKeyword(*this, cspPointerEvents, peAuto));
}
TCSSUnicodeBidi TBaseElementStyle::UnicodeBidi() const
{
    return TCSSUnicodeBidi(OwnKeyword(*this, cspUnicodeBidi, ubNormal));
}
TElementOverflow TBaseElementStyle::OverflowX() const
{
    TCSSproperties Set;
    // Both names go into one lookup, so the axis property and the shorthand compete as equals and
    // FirstDeclOf decides between them. OverflowY works the same way.
    Set.set(cspOverflowX).set(cspOverflow);
    return TElementOverflow(KeywordOf(FirstDeclOf(Set), eoVisible));
}
TElementOverflow TBaseElementStyle::OverflowY() const
{
    TCSSproperties Set;
    Set.set(cspOverflowY).set(cspOverflow);
    return TElementOverflow(KeywordOf(FirstDeclOf(Set), eoVisible));
}
bool TBaseElementStyle::DudFlexBox() const
{
    // The default of -1 stands for "not declared" and must stay different from the enumerator
    // compared with; BackgroundClipText and DudLineClamp use it likewise.
    return OwnKeyword(*this, cspDudFlexBox, -1) == chfYes;
}
TBorderCollapse TBaseElementStyle::BorderCollapse() const
{
    return TBorderCollapse(InheritedKeyword(*this, cspBorderCollapse, 0));
}
TCSSCursor TBaseElementStyle::Cursor() const
{
    return TCSSCursor(InheritedKeyword(*this, cspCursor, 0));
}
TCSSDirection TBaseElementStyle::Direction() const
{
    return TCSSDirection(InheritedKeyword(*this, cspDirection, 0));
}
TCSSHyphens TBaseElementStyle::Hyphens() const
{
    return TCSSHyphens(InheritedKeyword(*this, cspHyphens, 0));
}
TCSSListStylePosition TBaseElementStyle::ListStylePosition() const
{
    return TCSSListStylePosition(InheritedKeyword(*this, cspListStylePosition, 0));
}
TCSSWordBreak TBaseElementStyle::WordBreak() const
{
    return TCSSWordBreak(InheritedKeyword(*this, cspWordBreak, 0));
}
TCSSWordWrap TBaseElementStyle::WordWrap() const
{
    return TCSSWordWrap(InheritedKeyword(*this, cspWordWrap, 0));
}
TCSSWritingMode TBaseElementStyle::WritingMode() const
{
    return TCSSWritingMode(InheritedKeyword(*this, cspWritingMode, 0));
}
TListStyleType TBaseElementStyle::ListStyleType() const
{
    return TListStyleType(InheritedKeyword(*this, cspListStyleType, lstDisc));
}
TCSSTextTransform TBaseElementStyle::TextTransform() const
{
    return TCSSTextTransform(InheritedKeyword(*this, cspTextTransform, cttNone));
}
TBoxSizing TBaseElementStyle::BoxSizing() const
{
    return TBoxSizing(GetEnumProp(cspBoxSizing, 0));
}
TCSSTextDecorationLine TBaseElementStyle::TextDecorationLine() const
{
    return TCSSTextDecorationLine(GetEnumProp(cspTextDecorationLine, 0));
}

namespace {

// The nearest style from Start up whose text-align applies: declared with a
// value, and not the centre of the HTML align attribute inside a table.
const TBaseElementStyle* TextAlignDeclarer(const TBaseElementStyle& Start)
{
    // The remembered climb answers unless that centre (or an empty value)
    // is met, where the tables passed on the way matter.
    const TBaseElementStyle* Nearest = Start.ClimbTo(ccTextAlign);
    const TCSSValue* V = Nearest ? Nearest->FindPropById(cspTextAlign) : nullptr;
    if (!V || (!V->Tokens.isEmpty() && V->Tokens[0].Color != quint32(thXCenter)))
        return Nearest;
    bool InTable = false;
    for (const TBaseElementStyle* P = &Start; P; P = P->ParentStyle()) {
        // Set before the test below, so the table's own centre is skipped too, and it stays set
        // for the rest of the climb. A cell with align=center is met before its table and still
        // counts; a centred div around the table does not.
        InTable = InTable || P->FDisplay == dsTable;
        V = P->FindProp(cspTextAlign, false);
        if (V && !V->Tokens.isEmpty() && !(InTable && V->Tokens[0].Color == quint32(thXCenter)))
            return P;
    }
    return nullptr;
}

}  // namespace

THAlign TBaseElementStyle::TextAlign() const
{
    // inherit restarts the walk at the parent instead of recursing, so
    // deep trees cost no stack; the parent's answer is already mapped.
    const TBaseElementStyle* Mapper = this;
    // Stays thStart when an inherit has no parent left to ask; the mapping after the loop then
    // picks the side.
    THAlign Align = thStart;
    bool Declared = false;
    for (const TBaseElementStyle* Start = this; Start && !Declared;) {
        Mapper = Start;
        const TBaseElementStyle* Next = nullptr;
        if (const TBaseElementStyle* P = TextAlignDeclarer(*Start)) {
            const TCSSValue* V = P->FindPropById(cspTextAlign);
            if (V->IsInherit || V->Tokens[0].Color == CSSInheritMark) {
                Next = P->ParentStyle();
                // With no parent the walk ends here, and Declared keeps the fallback below from
                // running.
                Declared = !Next;
            } else {
                Align = THAlign(KeywordOf(V, thStart));
                Declared = true;
            }
        }
        // No declaration applies from Start upwards, so the default of the element where this
        // stretch of the walk began is used.
        if (!Next && !Declared) {
            Align = Mapper->FElement ? Mapper->FElement->DefaultTextAlign() : thStart;
            Declared = true;
        }
        Start = Next;
    }
    // Direction and default come from Mapper, not from this: a left-to-right child with
    // text-align: inherit under a right-to-left parent that declares start gets thRight, the side
    // the parent itself shows.
    const THAlign Default = Mapper->FElement ? Mapper->FElement->DefaultTextAlign() : thStart;
    const bool RTL = Mapper->CalculatedDirection == cdRTL;
    if (Align == thStart)
        Align = RTL ? thRight : Default;
    else if (Align == thEnd)
        Align = RTL ? Default : thRight;
    // The element's default may itself be start or end, so what is left of either is mapped once
    // more to a physical side.
    if (Align == thStart)
        return thLeft;
    return Align == thEnd ? thRight : Align;
}

TVAlign TBaseElementStyle::VerticalAlign() const
{
    // A value declared here is final, whatever the display type of the boxes around it.
    if (PropertySet[cspVerticalAlign])
        return TVAlign(GetEnumProp(cspVerticalAlign, vaBaseLine));
    // Only sub and super pass to inline descendants, and only through inline
    // boxes: the boxes up to the nearest declaration are looked at for those.
    const TBaseElementStyle* Parent = ParentStyle();
    const TBaseElementStyle* Declaring = Parent ? Parent->ClimbTo(ccVerticalAlign) : nullptr;
    const int Value = Declaring ? Declaring->GetEnumProp(cspVerticalAlign, vaBaseLine) : vaBaseLine;
    // Past this line Declaring is not null, since a missing one gave vaBaseLine. The loop below
    // relies on that to reach its end.
    if (Value != vaSub && Value != vaSuper)
        return vaBaseLine;
    // One box in between that is not inline ends the effect: a span directly in an inline
    // superscript gets vaSuper, the same span within an inline block there gets vaBaseLine.
    for (const TBaseElementStyle* P = Parent; P != Declaring; P = P->ParentStyle())
        if (P->FDisplay != dsInline)
            return vaBaseLine;
    return Declaring->FDisplay == dsInline ? TVAlign(Value) : vaBaseLine;
}

// --- numbers, colours, texts

float TBaseElementStyle::FlexGrow() const
{
    float Value = 0;
    // Value counts only if GetNumberProp reports success, so the default is named again for the
    // failing case; FlexShrink does the same with 1.
    return GetNumberProp(cspFlexGrow, Value, false, false) ? Value : 0;
}

float TBaseElementStyle::FlexShrink() const
{
    float Value = 1;
    return GetNumberProp(cspFlexShrink, Value, false, false) ? Value : 1;
}

float TBaseElementStyle::Opacity() const
{
    float Value = 1;
    // The order matters: a value from GetTransitionValue wins over the declared opacity.
    if (GetTransitionValue(cspOpacity, Value) || GetNumberProp(cspOpacity, Value, false, false))
        return Value;
    return 1;
}

int TBaseElementStyle::ColumnCount() const
{
    float Value = 1;
    // nearbyint rounds halves to the even neighbour in the default rounding mode, so 2.5 gives 2
    // and 3.5 gives 4. IntRange comes before the cast because converting a float beyond the range
    // of int is undefined.
    return GetNumberProp(cspColumnCount, Value, false, false) ? int(std::nearbyint(IntRange(Value))) : 1;
}

int TBaseElementStyle::TransitionDelay() const
{
    const TCSSValue* V = FindProp(cspTransitionDelay, false);
    if (!V || V->Tokens.isEmpty())
        return 0;
    const TCSSToken& T = V->Tokens[0];
    // Seconds become milliseconds, so 0.5s gives 500; a number in any other unit, or in none, is
    // taken as milliseconds already. Only the first token is read, so further delays of a list
    // have no effect.
    const float Ms = T.CType == ctDimension && T.MUnit == muS ? T.AsFloat * 1000 : T.AsFloat;
    return int(std::nearbyint(IntRange(Ms)));
}

quint32 TBaseElementStyle::TextColor()
{
    quint32 Colour = 0;
    if (GetColorProp(cspColor, Colour, true, true))
        return Colour;
    return FElement ? FElement->DefaultTextColor() : 0xFF000000u;
}

quint32 TBaseElementStyle::TextDecorationColor()
{
    quint32 Colour = 0;
    // Without a colour of its own the decoration follows TextColor, including that method's
    // fallback to the element's default.
    return GetColorProp(cspTextDecorationColor, Colour, true, false) ? Colour : TextColor();
}

quint32 TBaseElementStyle::BackgroundColor()
{
    quint32 Colour = 0;
    // The group flag gates the lookup: a background colour declared without cgBackground being set
    // would not be seen here or in BackgroundPresent.
    if (GeneralProps.Has(cgBackground) && GetColorProp(cspBackgroundColor, Colour, true, false))
        return Colour;
    return 0;
}

bool TBaseElementStyle::TextFillColor(quint32& Colour)
{
    return GetColorProp(cspDudTextFill, Colour, true, true);
}

bool TBaseElementStyle::BackgroundPresent()
{
    return GeneralProps.Has(cgBackground) && BackgroundColor() != CSSNoColor;
}

bool TBaseElementStyle::BackgroundClipText() const
{
    return OwnKeyword(*this, cspDudBgClip, -1) == bclText;
}

THtFontStyles TBaseElementStyle::FontStyle() const
{
    // The calculated set also carries underline and strike-out, which are decorations and no part
    // of the font's style.
    THtFontStyles Result = CalculatedTextStyle;
    Result -= hfsUnderline;
    Result -= hfsStrikeOut;
    return Result;
}

int TBaseElementStyle::FontWeight() const
{
    return FontStyleToWeight(CalculatedTextStyle);
}

float TBaseElementStyle::AspectRatio() const
{
    const TCSSValue* V = FindProp(cspAspectRatio, false);
    if (!V)
        return 0;
    // The second part starts at 1, so a lone number is a ratio by itself: 1.5 gives 1.5, and 16 /
    // 9 gives about 1.78.
    float Parts[2] = {0, 1};
    int Numbers = 0;
    bool Slash = false;
    for (const TCSSToken& T : V->Tokens) {
        if (T.CType == ctSpace || T.CType == ctComment || (T.CType == ctIdent && T.Name == QLatin1StringView("auto")))
            continue;
        // A second number is taken only after a slash. 16 9, a doubled slash or a token of another
        // type makes the whole value invalid, and 0 means no ratio.
        if (T.CType == ctNumber && (Numbers == 0 || (Numbers == 1 && Slash)))
            Parts[Numbers++] = T.AsFloat;
        else if (T.CType == ctSlash && Numbers == 1 && !Slash)
            Slash = true;
        else
            return 0;
    }
    // Catches a value of auto alone and one that ends in its slash, such as 16 /.
    if (Numbers == 0 || (Slash && Numbers < 2))
        return 0;
    // A zero or negative part gives no ratio, which also keeps the division away from zero.
    return Parts[0] > 0 && Parts[1] > 0 ? Parts[0] / Parts[1] : 0;
}

// Zero means no usable page. The named pages come back as fixed negative codes, so a caller must
// compare with those before it reads a negative result as a negated page number.
int TBaseElementStyle::Page() const
{
    const TCSSValue* V = FindProp(cspPage, false);
    if (!V || V->Tokens.isEmpty())
        return 0;
    const QString& First = V->Tokens[0].Name;
    if (First == QLatin1StringView("first"))
        return 1;
    if (First == QLatin1StringView("last"))
        return -9991;
    if (First == QLatin1StringView("last-"))
        return -9994;
    if (First == QLatin1StringView("odd"))
        return -9992;
    if (First == QLatin1StringView("even"))
        return -9993;
    bool Ok = false;
    const int Value = First.toInt(&Ok);
    if (!Ok)
        return 0;
    // Further tokens behind the number turn the sign: 3 alone gives 3, and 3 followed by another
    // token gives -3.
    return V->Tokens.size() > 1 ? -Value : Value;
}

QString TBaseElementStyle::PageSize() const
{
    const TCSSValue* V = FindProp(cspSize, false);
    if (!V)
        return {};
    QStringList Words;
    for (const TCSSToken& T : SignificantTokens(V->Tokens))
        Words << T.Name;
    return Words.join(QLatin1Char(' '));
}

QString TBaseElementStyle::RunningBlock() const
{
    const TCSSValue* V = FindProp(cspPosition, false);
    // The name is taken from the third token, the place where ValueChanged finds a variable's name
    // in var(). A plain keyword such as static has fewer tokens and gives an empty string.
    return V && V->Tokens.size() >= 3 ? V->Tokens[2].Name : QString();
}

bool TBaseElementStyle::ContentEditable() const
{
    const TCSSValue* V = FindProp(cspContentEditable, true);
    // Only a value of false switches editing off; no declaration and an empty value both answer
    // true.
    return !V || V->Tokens.isEmpty() || !HtAsciiSameText(V->Tokens[0].Name, QLatin1StringView("false"));
}

// Hands out the stored declaration itself and not a copy, or null if this style has none. Filter
// and TabStops do the same.
TCSSValue* TBaseElementStyle::BoxReflect() const
{
    return FindProp(cspBoxReflect, false);
}

TCSSValue* TBaseElementStyle::Filter() const
{
    return FindProp(cspFilter, false);
}

TCSSValue* TBaseElementStyle::TabStops() const
{
    return FindProp(cspTabStops, false);
}

void TBaseElementStyle::ColumnRule(TCSSColumnRule& Rule)
{
    // The caller's record is reset first, and its width is bound to this style before the early
    // return, so no earlier content survives and the width has its context even when nothing is
    // declared.
    Rule = TCSSColumnRule();
    Rule.Width.Init(this);
    Rule.Width.Parent = FElement ? FElement->InnerWidthRef() : nullptr;
    const TCSSValue* V = FindProp(cspColumnRule, false);
    if (!V)
        return;
    TCSSTokenSequence TS;
    TS.InitStore(V->Tokens);
    for (; !TS.Eof && TS.T; TS.Next()) {
        const TCSSToken& T = *TS.T;
        int Style = 0;
        if (T.CType == ctComma)
            break;
        // The order of these tests matters because line styles, width keywords and colour names
        // are all idents: a word is tried as a colour only after the other two have refused it.
        if (T.CType == ctIdent && FindLineStyle(T.Name, Style))
            Rule.Style = TLineStyle(Style);
        else if (T.CType == ctIdent && BorderWidthKeyword(T.Name, Rule.Width))
            continue;
        else if (T.CType == ctNumber || T.CType == ctDimension)
            Rule.Width.DecodeToken(T, &V->Tokens);
        else if (T.CType == ctHash || T.CType == ctFunction || T.CType == ctIdent) {
            quint32 Colour = 0;
            // The reader gets the sequence and not the token, as a colour function spans several
            // tokens. A word that is no colour leaves Rule.Color unchanged.
            if (TS.ReadColor(Colour))
                Rule.Color = Colour;
        }
    }
}

int TBaseElementStyle::DudLineClamp() const
{
    const int Box = OwnKeyword(*this, cspDudWebkitBox, -1);
    const int Orient = OwnKeyword(*this, cspDudBoxOrient, -1);
    const TCSSValue* V = FindProp(cspDudLineClamp, false);
    // The clamp needs the box property, a vertical or block-axis orientation and a declared count
    // together; without any one of them the answer is 0, no clamp.
    if (Box != chwYes || (Orient != cboVertical && Orient != cboBlockAxis) || !V)
        return 0;
    const TCSSTokens Tokens = SignificantTokens(V->Tokens);
    // Exactly one number is accepted, so none or 3 followed by another word gives 0.
    if (Tokens.size() != 1 || Tokens[0].CType != ctNumber)
        return 0;
    const float N = Tokens[0].AsFloat;
    return N >= 1000000 ? 1000000 : int(std::nearbyint(IntRange(N)));
}

TCSSWordBreak TBaseElementStyle::EffectiveWordBreak() const
{
    // A non-normal overflow-wrap raises normal and keep-all to wbBreakWord; wbBreakAll passes
    // through unchanged, since it already breaks within words.
    if (CalculatedOw != wwNormal && (CalculatedWordBreak == wbNormal || CalculatedWordBreak == wbKeepAll))
        return wbBreakWord;
    return CalculatedWordBreak;
}

bool TBaseElementStyle::OverflowWrapCuts() const
{
    return CalculatedOw != wwNormal;
}

// True if the break rests on overflow-wrap: break-word and CalculatedWbWord is not set. Such a
// break may split a line but leaves the minimum content width alone, as CutsMinContent shows.
bool TBaseElementStyle::BreakWordIsSoft() const
{
    return EffectiveWordBreak() == wbBreakWord && CalculatedOw == wwBreakWord && !CalculatedWbWord;
}

bool TBaseElementStyle::CutsMinContent() const
{
    const TCSSWordBreak B = EffectiveWordBreak();
    // With normal word-break, overflow-wrap: break-word is soft and gives false, while anywhere
    // gives true. wbBreakAll gives true with either, because it is never soft.
    return ((B == wbBreakWord || B == wbBreakAll) && !BreakWordIsSoft()) || CalculatedOw == wwAnywhere;
}
