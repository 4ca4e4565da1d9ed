/*
 * Turns one parsed declaration, a name token and its value tokens, into a TCSSValue that is ready
 * to apply, or refuses it by returning false. CompileValue drives this: it replaces "initial" and
 * "unset", settles the other CSS-wide keywords, picks the apply hook, finds the property record
 * and then checks the value by the property's type. Results land in the value itself: lengths in
 * its two measures, colours and keyword ordinals in the Color field of the first token.
 * Process-wide flags record that certain kinds of property have been met. Copies and moves of a
 * value must re-aim measures that point at its own tokens.
 */
#include "pressbench/css/css_declaration.h"

#include "pressbench/css/css_section.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/css_value_readers.h"

#include "pressbench/dom/colour_text.h"

#include <QStringView>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Shared by all sheets and only ever set to true here, so one declaration turns a flag on for the
// rest of the process. Being atomic, they can be set from several threads without a data race.
std::atomic<bool> GLogicalInsetsSeen{false};
std::atomic<bool> GLogicalBoxSeen{false};
std::atomic<bool> GLogicalSizeSeen{false};
std::atomic<bool> GBackgroundClipTextSeen{false};

// Initial values, "|name=value|" per property, searched in this order.
const QString& InitialList(int Index)
{
    // Each list starts and ends with a bar, and no value may contain one: FindInitial takes the
    // bar before a name as its start and the next bar as the end of the value. Names must be in
    // lower case.
    static const QString Lists[5] = {
        QStringLiteral("|display=inline|position=static|float=none|width=auto|height=auto|min-width=auto|"
                       "min-height=auto|max-width=none|max-height=none|top=auto|right=auto|bottom=auto|"
                       "left=auto|margin=0|margin-top=0|margin-right=0|margin-bottom=0|margin-left=0|"
                       "padding=0|padding-top=0|padding-right=0|padding-bottom=0|padding-left=0|border=none|"
                       "border-top=none|border-right=none|border-bottom=none|border-left=none|"
                       "border-width=medium|border-style=none|border-radius=0|border-top-width=medium|"
                       "border-right-width=medium|border-bottom-width=medium|border-left-width=medium|"
                       "border-top-style=none|border-right-style=none|border-bottom-style=none|"
                       "border-left-style=none|background=rgba(0,0,0,0)|background-color=rgba(0,0,0,0)|"
                       "background-image=none|background-repeat=repeat|background-attachment=scroll|"
                       "background-origin=padding-box|overflow=visible|overflow-x=visible|"
                       "overflow-y=visible|box-sizing=content-box|vertical-align=baseline|"
                       "text-decoration=none|text-decoration-line=none|opacity=1|flex-grow=0|flex-shrink=1|"
                       "flex-basis=auto|flex-direction=row|flex-wrap=nowrap|align-items=normal|"
                       "justify-content=flex-start|outline=none|outline-style=none|outline-width=medium|"
                       "transform=none|text-overflow=clip|table-layout=auto|-webkit-line-clamp=none|"
                       "-webkit-box-orient=horizontal|"),
        QStringLiteral("|flex=0 1 auto|flex-flow=row nowrap|box-shadow=none|filter=none|resize=none|"
                       "appearance=none|border-top-left-radius=0|border-top-right-radius=0|"
                       "border-bottom-left-radius=0|border-bottom-right-radius=0|background-position=0% 0%|"
                       "background-position-x=0%|background-position-y=0%|text-decoration-style=solid|"
                       "page-break-before=auto|page-break-after=auto|page-break-inside=auto|"
                       "break-after=auto|unicode-bidi=normal|column-count=auto|column-gap=1em|"
                       "column-width=auto|outline-offset=0|transform-origin=center|"),
        QStringLiteral("|inset=auto|inset-block=auto|inset-inline=auto|inset-block-start=auto|"
                       "inset-block-end=auto|inset-inline-start=auto|inset-inline-end=auto|"),
        QStringLiteral("|margin-block=0|margin-inline=0|margin-block-start=0|margin-block-end=0|"
                       "margin-inline-start=0|margin-inline-end=0|padding-block=0|padding-inline=0|"
                       "padding-block-start=0|padding-block-end=0|padding-inline-start=0|"
                       "padding-inline-end=0|border-block-width=medium|border-inline-width=medium|"
                       "border-block-start-width=medium|border-block-end-width=medium|"
                       "border-inline-start-width=medium|border-inline-end-width=medium|"
                       "border-block-style=none|border-inline-style=none|border-block-start-style=none|"
                       "border-block-end-style=none|border-inline-start-style=none|"
                       "border-inline-end-style=none|border-block=none|border-inline=none|"
                       "border-block-start=none|border-block-end=none|border-inline-start=none|"
                       "border-inline-end=none|"),
        QStringLiteral("|inline-size=auto|block-size=auto|min-inline-size=auto|"
                       "min-block-size=auto|max-inline-size=none|max-block-size=none|"),
    };
    // Index must be 0 to 4; it is not checked.
    return Lists[Index];
}

// Whether Name has an initial value; Value (when given) receives its text.
bool FindInitial(const QString& Name, QString* Value)
{
    if (Name.isEmpty())
        return false;
    // The bar and the equals sign make the match cover a whole name: "top" is sought as "|top=",
    // which finds "top=auto" but neither "margin-top=0" nor "border-top=none".
    const QString Key = u'|' + Name + u'=';
    for (int i = 0; i < 5; ++i) {
        const QString& List = InitialList(i);
        const qsizetype At = List.indexOf(Key);
        if (At < 0)
            continue;
        if (Value) {
            // For "top" the value starts right after "|top=" and runs to the next bar, giving
            // "auto".
            const qsizetype Start = At + Key.size();
            *Value = List.mid(Start, List.indexOf(u'|', Start) - Start);
        }
        return true;
    }
    return false;
}

bool SameText(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool IsIdent(const TCSSToken& T, QStringView Text)
{
    return T.CType == ctIdent && SameText(T.Name, Text);
}

bool IsSingleIdent(const TCSSValue& V, QStringView Text)
{
    return V.Tokens.size() == 1 && IsIdent(V.Tokens[0], Text);
}

bool HasVarFunction(const TCSSTokens& Tokens)
{
    for (const TCSSToken& T : Tokens)
        if (T.CType == ctFunction && T.Name == u"var")
            return true;
    return false;
}

bool HasIdent(const TCSSTokens& Tokens, QStringView Text)
{
    for (const TCSSToken& T : Tokens)
        if (IsIdent(T, Text))
            return true;
    return false;
}

// Tokens of a text read with numbers, white space and comments dropped.
TCSSTokens TokenizeValue(const QString& Text)
{
    TCSSTokens Result;
    TCSSTokenizer Tokenizer(Text, true);
    while (Tokenizer.NextToken())
        if (Tokenizer.Token.CType != ctSpace && Tokenizer.Token.CType != ctComment)
            Result.push_back(Tokenizer.Token);
    return Result;
}

// Shorthands whose value must not mix unset with other tokens.
bool RejectsMixedUnset(const QString& Name)
{
    // With these, "margin-block: unset 1px" is refused as a whole. The comparison is
    // case-sensitive, so the name must already be in lower case.
    static const QStringList Names = {QStringLiteral("border-radius"),      QStringLiteral("background-position"),
                                      QStringLiteral("background"),         QStringLiteral("text-decoration"),
                                      QStringLiteral("margin-block"),       QStringLiteral("margin-inline"),
                                      QStringLiteral("padding-block"),      QStringLiteral("padding-inline"),
                                      QStringLiteral("border-block-width"), QStringLiteral("border-inline-width"),
                                      QStringLiteral("border-block-style"), QStringLiteral("border-inline-style"),
                                      QStringLiteral("border-block-color"), QStringLiteral("border-inline-color"),
                                      QStringLiteral("border-block"),       QStringLiteral("border-inline")};
    return Names.contains(Name);
}

// Line flags of text-decoration from the first token's text.
quint32 DecorationLineFlags(const QString& Text)
{
    // The two lines are separate bits, 4 and 8, so that both together make 12.
    if (Text == u"underline")
        return 4;
    if (Text == u"line-through")
        return 8;
    if (Text == u"underline line-through" || Text == u"line-through underline ")
        return 12;
    return 0;
}

// A comma-separated group of font-family that is one CSS-wide keyword.
bool FamilyHasWideKeywordGroup(const TCSSTokens& Tokens)
{
    qsizetype GroupStart = 0;
    // Runs one step past the last token so that the final group, which no comma closes, is tested
    // too. For "Arial, inherit" the last step is i = 3 with GroupStart = 2: one token, a wide
    // keyword, so the result is true.
    for (qsizetype i = 0; i <= Tokens.size(); ++i) {
        if (i < Tokens.size() && Tokens[i].CType != ctComma)
            continue;
        // A quoted "inherit" is a string token, not an identifier, and stays an ordinary family
        // name.
        if (i - GroupStart == 1 && Tokens[GroupStart].CType == ctIdent && IsCSSWideKeyword(Tokens[GroupStart].Name))
            return true;
        GroupStart = i + 1;
    }
    return false;
}

bool LineClampValid(const TCSSValue& V)
{
    // A value with var() cannot be judged before substitution and passes. CompileValue has to set
    // IsInherit and HasVar before it calls this.
    if (V.IsInherit || V.HasVar || IsSingleIdent(V, u"none"))
        return true;
    if (V.Tokens.size() != 1 || V.Tokens[0].CType != ctNumber)
        return false;
    const TCSSToken& T = V.Tokens[0];
    // The spelling counts, not just the amount: "2.0" and "1e1" are refused although both are
    // whole numbers.
    if (T.Name.contains(u'.') || T.Name.contains(u'e', Qt::CaseInsensitive))
        return false;
    return T.AsFloat >= 1 && T.AsFloat == float(qint64(T.AsFloat));
}

// Identifiers whose declarations keep the generic apply operation.
bool KeepsDefaultHook(int Id)
{
    // These literals are compared with the ids of the property records, so renumbering the
    // properties changes which ones keep the hook.
    if (Id == 6 || Id == 11 || Id == 97 || Id == 98 || Id == 146 || Id == 163 || Id == 165 || Id == 183 || Id == 193
        || Id == 195 || Id == 217 || Id == 218)
        return true;
    return (Id >= 157 && Id <= 161) || (Id >= 170 && Id <= 177) || (Id >= 179 && Id <= 181) || (Id >= 185 && Id <= 191)
           || (Id >= 198 && Id <= 205);
}

bool IsOpacityLike(int Id)
{
    return Id == cspOpacity || Id == cspFillOpacity || Id == cspStrokeOpacity || Id == cspStopOpacity;
}

bool IsLogicalSizeKeywordOk(const TCSSValue& V)
{
    return !(V.Tokens.size() == 1 && IsOtherSizeKeyword(V.Tokens));
}

// Properties whose negative lengths are invalid (calc results are clamped
// later instead): sizes, paddings, border widths, gaps and line height.
bool RejectsNegative(int Id)
{
    // The range tests rely on the order of the property ids: one inserted between the ends of a
    // range comes under the rule as well.
    return IsSizeProperty(Id) || IsBorderWidthProperty(Id) || (Id >= cspPaddingBlockStart && Id <= cspPaddingInlineEnd)
           || Id == cspPaddingBlock || Id == cspPaddingInline || (Id >= cspInlineSize && Id <= cspMaxBlockSize)
           || (Id >= cspPaddingLeft && Id <= cspPadding) || Id == cspLineHeight || Id == cspColumnGap || Id == cspRowGap
           || Id == cspGap;
}

// Whether a value lists a negative number among its own tokens (a list of
// sides, or a border shorthand's width); values with functions are left to
// their own rules.
bool ListsNegativeNumber(const TCSSTokens& Tokens)
{
    // One function anywhere exempts the whole list: "1px -2px" counts as negative, "calc(1px)
    // -2px" does not.
    const auto Function = [](const TCSSToken& T) { return T.CType == ctFunction; };
    if (std::any_of(Tokens.begin(), Tokens.end(), Function))
        return false;
    return std::any_of(Tokens.begin(), Tokens.end(), [](const TCSSToken& T) {
        return (T.CType == ctDimension || T.CType == ctNumber || T.CType == ctPercentage) && T.AsFloat < 0;
    });
}

bool IsBorderShorthand(int Id)
{
    return Id == cspBorder || (Id >= cspBorderTop && Id <= cspBorderLeft);
}

// Length values: the measures and the property-specific keyword rules.
bool CompileLength(TCSSValue& V, TCSSSection* Section)
{
    // The value must have at least one token; CompileValue returns early for an empty one.
    const TCSSToken& First = V.Tokens[0];
    const int Id = V.Id();
    if (HasUnknownUnit(V.Tokens) || First.CType == ctString || First.CType == ctHash)
        return false;
    if (Id == cspFontSize && HasTopLevelComma(V.Tokens))
        return false;

    TCSSTokens* Source = &V.Tokens;
    // The section takes ownership of the calculation and hands back the token list to decode from.
    // Without a section the measure is decoded from V.Tokens, and a Calc pointer into that list
    // has to be re-aimed whenever the value is copied or moved.
    if (Section && First.CType == ctFunction && IsMathFunction(First.Name)) {
        Source = Section->AddCalcValue(std::make_unique<TCSSCalcValueObject>(V.Tokens));
    }
    TCSSTokenSequence TS;
    TS.Init(Source);
    V.Measure.Decode(TS);
    // Remembered before the cursor moves on, because the line-height rule below needs the token
    // the measure ended on.
    const TCSSToken* Last = TS.T;
    TS.Next(1);
    // A slash introduces a second measure: "12px/20px" puts 12px into Measure and 20px into
    // Measure2.
    if (!TS.Eof && TS.T->Name == u"/") {
        TS.Next(1);
        // A slash with nothing after it makes these two properties invalid.
        if (TS.Eof && (Id == cspLineHeight || Id == cspFontSize))
            return false;
        V.Measure2.Decode(TS);
        if (!TS.Eof)
            Last = TS.T;
    } else {
        // Marks that no second measure was given.
        V.Measure2.Flags.Include(mfInitial);
    }

    // A bare number such as "1.5" loses its unit here, while "150%" and "20px" keep theirs. After
    // a slash it is the second measure's token that decides.
    if (Id == cspLineHeight && Last->CType != ctPercentage && Last->CType != ctDimension)
        V.Measure.FMUnit = muNone;
    // FValue covers only the first measure; the token scan catches later sides, as in "1px -2px",
    // where FValue is 1.
    if (RejectsNegative(Id) && !V.Measure.Calc && (V.Measure.FValue < 0 || ListsNegativeNumber(V.Tokens)))
        return false;
    if (Id == cspFontSize) {
        if (First.CType == ctIdent && FontSizeKeyword(First.Name, V.Measure))
            return true;
        if (IsUnknownFontSizeIdent(V.Tokens))
            return false;
    }
    if (IsSizeProperty(Id)) {
        // sdNone means that no sizing keyword applied and the decoded measure stands; any other
        // decision is final.
        const TSizingDecision Decision = SizingKeyword(Id, V.Tokens, V.Measure);
        if (Decision != sdNone)
            return Decision == sdValid;
    }
    if (IsLogicalSize(Id) && !IsLogicalSizeKeywordOk(V))
        return false;
    if (IsBorderWidthProperty(Id) && First.CType == ctIdent)
        BorderWidthKeyword(First.Name, V.Measure);
    return true;
}

bool CompileKeyword(TCSSValue& V)
{
    TCSSToken& First = V.Tokens[0];
    // A property without a keyword list accepts any value here, with 0 in place of an ordinal.
    if (!V.Prop->HasKeywords()) {
        First.Color = 0;
        return true;
    }
    int Ordinal = 0;
    // The keyword's ordinal is kept in the token's Color field, which holds no colour for
    // enumerated properties.
    if (V.Prop->FindKeyword(First.Name, Ordinal)) {
        First.Color = quint32(Ordinal);
        return true;
    }
    // Tried only after the property's own keywords. Header and footer groups are treated as plain
    // row groups.
    if (V.Id() == cspDisplay
        && (SameText(First.Name, u"table-header-group") || SameText(First.Name, u"table-footer-group"))) {
        First.Color = dsTableRowGroup;
        return true;
    }
    // Columns describe the cells of their table and render nothing of
    // their own.
    if (IsTableColumnDisplay(V)) {
        First.Color = dsNone;
        return true;
    }
    // A caption is a block above its table.
    if (V.Id() == cspDisplay && SameText(First.Name, u"table-caption")) {
        First.Color = dsBlock;
        return true;
    }
    // Only font-weight stays valid with this mark, so code reading Color for it must test for the
    // mark before using it as an ordinal.
    First.Color = CSSUnknownKeywordMark;
    return V.Id() == cspFontWeight;
}

bool CompileByType(TCSSValue& V, TCSSSection* Section)
{
    // Reached only for values that are neither "inherit" nor contain var(), with V.Prop set. Types
    // without a test of their own accept the value as it is.
    switch (V.Prop->PropType) {
    case cptLength: return CompileLength(V, Section);
    // Only the opacity properties have their number normalised, which may rewrite the tokens or
    // refuse the value; other numeric properties pass.
    case cptNumber: return !IsOpacityLike(V.Id()) || NormalizeAlpha(V.Tokens);
    case cptColor: {
        // The colour lands in the first token itself, as its cache does.
        TCSSTokenSequence TS;
        TS.Init(&V.Tokens);
        return TS.ReadColor(V.Tokens[0].Color);
    }
    case cptString: return V.Id() != cspQuotes || QuotesValid(V.Tokens);
    case cptEnum: return CompileKeyword(V);
    // Of the complex properties only the border shorthands are tested here: "border: -1px solid"
    // is refused.
    case cptComplex: return !IsBorderShorthand(V.Id()) || !ListsNegativeNumber(V.Tokens);
    }
    return true;
}

// One pass does two jobs: it parses hash colours ahead of use and notes whether var() occurs at
// any depth.
void CacheHashColors(TCSSValue& V)
{
    for (TCSSToken& T : V.Tokens) {
        // A Color other than 0 is taken as already parsed. A hash that is no colour keeps 0 and
        // does not make the declaration invalid here.
        if (T.CType == ctHash && T.Color == 0) {
            const quint32 Color = ParseColor(u'#' + T.Name);
            if (Color != HtInvalidColor)
                T.Color = Color;
        } else if (T.CType == ctFunction && T.Name == u"var") {
            V.HasVar = true;
        }
    }
}

void NoteLogicalProperty(int Id)
{
    if (IsLogicalInset(Id))
        GLogicalInsetsSeen = true;
    else if (IsLogicalBoxProperty(Id))
        GLogicalBoxSeen = true;
    else if (IsLogicalSize(Id))
        GLogicalSizeSeen = true;
}

// The record of Name, or the "unknown" one.
const TCSSPropRec* FindCSSPropertyOrUnknown(const QString& Name)
{
    // The result is not null as long as the "unknown" record is registered, which CompileValue
    // checks before it relies on this.
    if (const TCSSPropRec* Rec = FindCSSProperty(Name))
        return Rec;
    return FindCSSProperty(u"unknown");
}

}  // namespace

TCSSValue::TCSSValue()
{
    Measure.Init(nullptr);
    Measure2.Init(nullptr);
}

TCSSValue::TCSSValue(const TCSSValue& Other)
    : Name(Other.Name), Prop(Other.Prop), NameToken(Other.NameToken), Tokens(Other.Tokens), Important(Other.Important),
      Vendor(Other.Vendor), IsInherit(Other.IsInherit), IsRevert(Other.IsRevert), HasVar(Other.HasVar),
      Hook(Other.Hook), Measure(Other.Measure), Measure2(Other.Measure2), Section(Other.Section)
{
    // The copied measures may still point at the other value's token list; they must follow this
    // copy, or they would dangle once the other value is gone.
    RebindCalc(&Other.Tokens);
}

TCSSValue::TCSSValue(TCSSValue&& Other) noexcept
    : Name(std::move(Other.Name)), Prop(Other.Prop), NameToken(std::move(Other.NameToken)),
      Tokens(std::move(Other.Tokens)), Important(Other.Important), Vendor(Other.Vendor), IsInherit(Other.IsInherit),
      IsRevert(Other.IsRevert), HasVar(Other.HasVar), Hook(Other.Hook), Measure(Other.Measure),
      Measure2(Other.Measure2), Section(Other.Section)
{
    // Only the address of the other list is compared, so it does not matter that its contents have
    // been moved out.
    RebindCalc(&Other.Tokens);
}

TCSSValue& TCSSValue::operator=(const TCSSValue& Other)
{
    if (this != &Other) {
        // The copy is made first, so an exception while copying leaves this value as it was. Calc
        // pointers are re-aimed twice, first to the temporary's tokens and then to this value's.
        TCSSValue Copy(Other);
        *this = std::move(Copy);
    }
    return *this;
}

TCSSValue& TCSSValue::operator=(TCSSValue&& Other) noexcept
{
    if (this == &Other)
        return *this;
    Name = std::move(Other.Name);
    Prop = Other.Prop;
    NameToken = std::move(Other.NameToken);
    Tokens = std::move(Other.Tokens);
    Important = Other.Important;
    Vendor = Other.Vendor;
    IsInherit = Other.IsInherit;
    IsRevert = Other.IsRevert;
    HasVar = Other.HasVar;
    Hook = Other.Hook;
    Measure = Other.Measure;
    Measure2 = Other.Measure2;
    Section = Other.Section;
    // Has to come after the measures are assigned, since it corrects the pointers just taken over.
    RebindCalc(&Other.Tokens);
    return *this;
}

// Changes only pointers to the value's own former list. A Calc that points into a section's store
// is shared by the copies and stays as it is.
void TCSSValue::RebindCalc(const TCSSTokens* OldTokens)
{
    if (Measure.Calc == OldTokens)
        Measure.Calc = &Tokens;
    if (Measure2.Calc == OldTokens)
        Measure2.Calc = &Tokens;
}

QString TCSSValue::AsString() const
{
    // Writes the name as it was spelled, not the lower-case Name, together with the current
    // tokens: after compiling, "width: initial" has "auto" as its value.
    return CSSDeclarationText(NameToken.Name, Tokens, Important);
}

quint32 TCSSValue::Hash() const
{
    // Covers the tokens alone; the same value under two names, or with and without Important,
    // hashes alike.
    return CSSTokensHash(Tokens);
}

// Handles a value that is a single keyword; V.Name must already be in lower case. "color: unset"
// becomes "inherit", "width: unset" becomes "auto", and "flex: initial" becomes the three tokens
// of "0 1 auto".
void ResolveInitialUnset(TCSSValue& V)
{
    if (V.Tokens.size() != 1 || V.Tokens[0].CType != ctIdent)
        return;
    TCSSToken& T = V.Tokens[0];
    const bool Unset = SameText(T.Name, u"unset");
    if (!Unset && !SameText(T.Name, u"initial"))
        return;
    if (Unset && IsInheritedName(V.Name)) {
        T.Name = QStringLiteral("inherit");
        return;
    }
    const QString Initial = InitialValueText(V.Name);
    // A property with no known initial value keeps its keyword, and the caller decides what
    // becomes of it.
    if (!Initial.isEmpty())
        V.Tokens = TokenizeValue(Initial);
}

bool IsTableColumnDisplay(const TCSSValue& V)
{
    if (V.Id() != cspDisplay || V.Tokens.isEmpty())
        return false;
    const QString& Name = V.Tokens[0].Name;
    return SameText(Name, u"table-column") || SameText(Name, u"table-column-group");
}

// The order of the steps matters: each keyword case below relies on the earlier ones having
// replaced or returned what they handle. False means that the declaration is invalid.
bool CompileValue(TCSSValue& V, TCSSSection* Section)
{
    V.Name = V.NameToken.Name.toLower();
    V.Hook = TCSSApplyHook::None;
    // An empty name or value counts as valid but leaves before the property is looked up, so Prop
    // is not set by this call.
    if (V.Name.isEmpty() || V.Tokens.empty())
        return true;
    // Before the property table is registered nothing can compile.
    if (!FindCSSProperty(u"unknown"))
        return false;

    ResolveInitialUnset(V);
    // Runs after single keywords are resolved, so it sees only keywords mixed with other tokens,
    // such as "margin: initial 2px". With var() the final tokens are not known yet and the test is
    // skipped.
    if (V.Tokens.size() > 1 && !HasVarFunction(V.Tokens)) {
        if (HasIdent(V.Tokens, u"initial") && !InitialValueText(V.Name).isEmpty())
            return false;
        if (HasIdent(V.Tokens, u"unset") && RejectsMixedUnset(V.Name))
            return false;
    }
    // Returns before the keyword test further down, which would refuse "revert". No hook is set
    // and the type is not checked.
    if (IsSingleIdent(V, u"revert")) {
        V.IsRevert = true;
        V.IsInherit = false;
        V.Vendor = V.Name.startsWith(u'-');
        V.Prop = FindCSSPropertyOrUnknown(V.Name);
        return true;
    }
    // "all" is in neither the inherited nor the initial list, so its "unset" is still there and
    // would be refused below.
    if (V.Name == u"all" && IsSingleIdent(V, u"unset")) {
        V.IsInherit = false;
        V.Prop = FindCSSPropertyOrUnknown(V.Name);
        return true;
    }

    // Provisional: the named properties below replace it, and it falls back to None later unless
    // KeepsDefaultHook lists the property.
    V.Hook = TCSSApplyHook::Default;
    // Cleared first because CacheHashColors only ever sets it; a value compiled again must not
    // keep an old answer.
    V.HasVar = false;
    CacheHashColors(V);
    if (V.Name == u"background")
        V.Hook = TCSSApplyHook::Background;
    else if (V.Name == u"display")
        V.Hook = TCSSApplyHook::Display;
    else if (V.Name == u"font-weight")
        V.Hook = TCSSApplyHook::FontWeight;
    else if (V.Name == u"white-space")
        V.Hook = TCSSApplyHook::WhiteSpace;
    else if (V.Name == u"text-decoration" || V.Name == u"text-decoration-line")
        V.Tokens[0].Color = DecorationLineFlags(V.Tokens[0].Name);
    V.Vendor = V.Name.startsWith(u'-');

    // font-family is in neither keyword list, so "unset" is still unresolved here and is turned
    // into "inherit". In a list, a group that is just a wide keyword, as in "Arial, inherit",
    // makes the declaration invalid.
    if (V.Name == u"font-family") {
        if (IsSingleIdent(V, u"unset"))
            V.Tokens[0].Name = QStringLiteral("inherit");
        else if (V.Tokens.size() > 1 && FamilyHasWideKeywordGroup(V.Tokens))
            return false;
    }
    const TCSSToken& First = V.Tokens[0];
    V.IsInherit = First.CType == ctIdent && First.Name == u"inherit";
    // A single "unset" gets this far only if the property is neither listed as inherited nor has a
    // known initial value. "revert-layer" has no handling of its own and is refused too.
    if (!V.IsInherit && First.CType == ctIdent
        && (First.Name == u"revert" || First.Name == u"revert-layer" || First.Name == u"unset"))
        return false;

    V.Prop = FindCSSPropertyOrUnknown(V.Name);
    const int Id = V.Id();
    // Noted before the value is checked, so a declaration that is refused afterwards has still set
    // the flag.
    NoteLogicalProperty(Id);
    if (Id == cspDudLineClamp || Id == cspDudBoxOrient) {
        // These names count as known properties, so the vendor mark that the leading hyphen gave
        // them is taken back.
        V.Vendor = false;
        if (Id == cspDudLineClamp && !LineClampValid(V))
            return false;
    }
    if (Id == cspDudBgClip || Id == cspDudTextFill) {
        V.Vendor = false;
        if (Id == cspDudBgClip && IsIdent(V.Tokens[0], u"text"))
            GBackgroundClipTextSeen = true;
    }
    // Hooks chosen by name above are kept; only the provisional one is dropped.
    if (V.Hook == TCSSApplyHook::Default && !KeepsDefaultHook(Id))
        V.Hook = TCSSApplyHook::None;

    if (V.IsInherit) {
        // The mark takes the place of a colour or an ordinal, and the type check is skipped
        // because the value has no content of its own.
        V.Tokens[0].Color = CSSInheritMark;
        return true;
    }
    // The type check needs the substituted tokens, so until then only the keyword rules above have
    // been applied.
    if (V.HasVar)
        return true;
    return CompileByType(V, Section);
}

QString InitialValueText(const QString& Name)
{
    QString Value;
    if (FindInitial(Name, &Value))
        return Value;
    // This default is not in the lists, so HasInitialValue gives false for overflow-wrap although
    // a text is returned here. Empty text means that no initial value is known.
    if (Name == u"overflow-wrap")
        return QStringLiteral("normal");
    return QString();
}

bool HasInitialValue(const QString& Name)
{
    return FindInitial(Name, nullptr);
}

bool IsInheritedName(const QString& Name)
{
    static const QStringList Names = {QStringLiteral("color"),           QStringLiteral("font-size"),
                                      QStringLiteral("font-weight"),     QStringLiteral("font-style"),
                                      QStringLiteral("line-height"),     QStringLiteral("visibility"),
                                      QStringLiteral("white-space"),     QStringLiteral("cursor"),
                                      QStringLiteral("text-align"),      QStringLiteral("text-transform"),
                                      QStringLiteral("letter-spacing"),  QStringLiteral("word-spacing"),
                                      QStringLiteral("text-indent"),     QStringLiteral("direction"),
                                      QStringLiteral("word-break"),      QStringLiteral("word-wrap"),
                                      QStringLiteral("list-style-type"), QStringLiteral("list-style-position"),
                                      QStringLiteral("border-collapse"), QStringLiteral("border-spacing"),
                                      QStringLiteral("hyphens"),         QStringLiteral("font"),
                                      QStringLiteral("pointer-events"),  QStringLiteral("writing-mode"),
                                      QStringLiteral("text-shadow"),     QStringLiteral("overflow-wrap")};
    return Names.contains(Name);
}

bool IsCSSWideKeyword(const QString& Text)
{
    // "default" is included, so a font family group made of that word alone is refused as well.
    static const QStringList Words = {QStringLiteral("inherit"),      QStringLiteral("initial"),
                                      QStringLiteral("unset"),        QStringLiteral("revert"),
                                      QStringLiteral("revert-layer"), QStringLiteral("default")};
    return Words.contains(Text, Qt::CaseInsensitive);
}

bool IsKnownForWideKeywords(const QString& Name)
{
    // font-family is named separately because neither list holds it.
    return Name == u"font-family" || IsInheritedName(Name) || HasInitialValue(Name);
}

// The parentheses must balance and every var() must start with a custom-property name. For
// "var(--x, 1px)" the function, "(" and "--x" are checked; the fallback is not examined beyond its
// parentheses and any var() inside it.
bool VarReferencesValid(const TCSSTokens& Tokens)
{
    int Depth = 0;
    const qsizetype Count = Tokens.size();
    for (qsizetype i = 0; i < Count; ++i) {
        const TCSSToken& T = Tokens[i];
        if (T.CType == ctOpenPar) {
            ++Depth;
        } else if (T.CType == ctClosePar) {
            // Stops at once on a closing parenthesis without an opening one, so ")(" fails
            // although its counts are equal.
            if (--Depth < 0)
                return false;
        } else if (T.CType == ctFunction && T.Name == u"var") {
            // The function token and its "(" are separate tokens, and the name must follow
            // directly; white space left between them would make the reference invalid.
            if (i + 2 >= Count || Tokens[i + 1].CType != ctOpenPar)
                return false;
            const TCSSToken& Ref = Tokens[i + 2];
            // The name needs at least one character after the two hyphens, so "--" alone is
            // refused.
            if (Ref.CType != ctIdent || !Ref.Name.startsWith(u"--") || Ref.Name.size() <= 2)
                return false;
        }
    }
    return Depth == 0;
}

const QString& CSSInitialValueList(int Index)
{
    // The same range holds as for InitialList: 0 to 4, unchecked.
    return InitialList(Index);
}

bool LogicalInsetsSeen()
{
    // True means that such a property has been compiled at some time in this process, not that a
    // sheet in use still contains one.
    return GLogicalInsetsSeen;
}

bool LogicalBoxSeen()
{
    return GLogicalBoxSeen;
}

bool LogicalSizeSeen()
{
    return GLogicalSizeSeen;
}

bool BackgroundClipTextSeen()
{
    // Set only when the first token of the value is "text", in any case of letters.
    return GBackgroundClipTextSeen;
}
