// Font size (with the monospace adjustment handed down in FFontState) and
// line height of the computed style.

#include "pressbench/css/element_style.h"
#include "pressbench/css/element_style_accessors.h"
#include "pressbench/css/styled_node.h"

namespace {

// Turns 16 pixels into 13 when the family changes to monospace; the way back divides by the same
// ratio.
constexpr float MonospaceRatio = 0.8125f;
constexpr float NormalLineHeight = 1.2f;

bool IsContainerUnit(TMeasureUnit U)
{
    return U == muCQW || U == muCQH || U == muCQMIN || U == muCQMAX;
}

bool IsAbsoluteUnit(TMeasureUnit U)
{
    return U == muPX || U == muIN || U == muMM || U == muPt || U == muCM || U == muPC;
}

// The tokens of a font shorthand before its "/".
const TCSSToken* FontShorthandSize(const TCSSTokens& Tokens)
{
    // For italic 12px/1.5 Arial this finds 12px. A shorthand without a length before the slash
    // gives null, and the callers then go on to the next declaration.
    for (const TCSSToken& T : Tokens) {
        if (T.CType == ctSlash)
            return nullptr;
        if (IsLengthToken(T))
            return &T;
    }
    return nullptr;
}

// The token after the "/" of a font shorthand.
const TCSSToken* FontShorthandLineHeight(const TCSSTokens& Tokens)
{
    // Spaces after the slash are skipped, so 12px / 1.5 Arial gives the token 1.5. Without a slash
    // the result is null.
    bool Slash = false;
    for (const TCSSToken& T : Tokens) {
        if (T.CType == ctSlash)
            Slash = true;
        else if (Slash && T.CType != ctSpace && T.CType != ctComment)
            return &T;
    }
    return nullptr;
}

// The style's font size is its parent's: its first font-size or sized font
// entry is a font-size of inherit, and it has a parent.
bool InheritsFontSize(const TBaseElementStyle& S)
{
    // A style without a parent gives false, which is what ends the climbing loop in FontSize.
    if (!S.ParentStyle() || (!S.PropertySet[cspFont] && !S.PropertySet[cspFontSize]))
        return false;
    // Must pick the same entry as the loop in FontSize: a font without a size is passed over, and
    // the first font-size decides.
    for (const TCSSValue* V : S.FProps) {
        if (V->Id() == cspFont && FontShorthandSize(V->Tokens))
            return false;
        if (V->Id() == cspFontSize)
            return V->IsInherit;
    }
    return false;
}

void SetPixels(TMeasure& M, float Px)
{
    // An earlier calc() and its flags are dropped first, so that the measure is nothing but the
    // fixed length.
    M.Calc = nullptr;
    M.Flags = {};
    M.SetFixed(Px);
}

}  // namespace

// The first usable font or font-size entry decides, otherwise the parent's size does. A parent has
// to be computed before its children, as they read its FIntFontSize and FFontState.
void TBaseElementStyle::FontSize(TMeasure& Result)
{
    TBaseElementStyle* Parent = ParentStyle();
    Result.Init(this);
    Result.Flags = {mfInitial};
    // Binds a measure to the parent's font size (the root's to the
    // document's default).
    const auto Bind = [&](TMeasure& M) {
        if (Parent) {
            M.Style = Parent;
            M.Parent = Parent->IntFontSizeRef();
        } else {
            // Kept in a member because the measure holds its address beyond this call.
            FRootFontBase = FElement ? FElement->DefaultFontSize() : 16;
            M.Style = this;
            M.Parent = &FRootFontBase;
            // The root's em and ch are of the default size: read from its own
            // size, they would grow with every style pass.
            if (M.FMUnit == muEM || M.FMUnit == muCH) {
                // One em is 100 percent and one ch 50 percent of the base: with a default of 16,
                // 2em becomes 200 percent or 32, and 2ch becomes 100 percent or 16.
                M.FValue *= M.FMUnit == muEM ? 100 : 50;
                M.FMUnit = muPercent;
            }
        }
    };
    bool Found = false;
    if (PropertySet[cspFont] || PropertySet[cspFontSize])
        for (const TCSSValue* V : FProps) {
            if (V->Id() == cspFont) {
                if (const TCSSToken* T = FontShorthandSize(V->Tokens)) {
                    Result.DecodeToken(*T, &V->Tokens);
                    Bind(Result);
                    Found = true;
                    break;
                }
            } else if (V->Id() == cspFontSize) {
                if (V->IsInherit && Parent) {
                    // The nearest ancestor that does not inherit answers;
                    // found by a loop so that deep trees cost no stack.
                    TBaseElementStyle* Source = Parent;
                    while (InheritsFontSize(*Source))
                        Source = Source->ParentStyle();
                    // The ancestor computes its size anew, which also refreshes its own
                    // FFontState.
                    Source->FontSize(Result);
                    Found = true;
                    break;
                }
                Result.Assign(V->Measure);
                Bind(Result);
                if (StartsWithVar(*V)) {
                    TCSSTokenSequence TS;
                    TS.InitStore(V->Tokens);
                    // The variable is resolved and decoded over the first reading. Binding again
                    // is needed because the new value can bring another unit, which at the root
                    // may have to be converted.
                    ResolveVarReference(TS);
                    TS.Init(TS.FPTokens);
                    Result.Decode(TS);
                    Bind(Result);
                }
                // A measure without flags or with a value of 0 counts as not found, and the
                // parent's size is used. The loop ends either way, so later entries are not
                // consulted.
                Found = !Result.Flags.IsEmpty() && Result.FValue != 0;
                break;
            }
        }
    if (!Found) {
        Result.Init(this);
        Result.FMUnit = muPX;
        Result.Flags = {mfNotAuto};
        Result.FValue = Parent ? Parent->FIntFontSize : FIntFontSize;
    }
    // Container units are worked out before AdjustMonospace, which may ask the measure for its
    // value.
    if (IsContainerUnit(Result.FMUnit) || (Result.Calc && HasContainerUnit(*Result.Calc)))
        ComputeCQMeasure(Result);
    AdjustMonospace(Result, Parent);
}

// Adjusts the size when the family switches between monospace and others. A size that goes back to
// a keyword is looked up again by its index; another is scaled by MonospaceRatio, unless it rests
// on an absolute length.
void TBaseElementStyle::AdjustMonospace(TMeasure& Result, const TBaseElementStyle* Parent)
{
    int Index = 4;
    bool Relative = false;
    bool ParentMono = false;
    DecodeFontState(Parent ? Parent->FFontState : 0, Index, Relative, ParentMono);
    const bool ParentRelative = Relative;
    bool Mono = ParentMono;
    if (const TCSSValue* Family = FindPropById(cspFontFamily)) {
        const int Kind = FontFamilyKind(*Family);
        // A kind of 2 leaves the parent's state in force; 1 means monospace, and anything else
        // clears it.
        if (Kind != 2)
            Mono = Kind == 1;
    }
    const bool Quirks = FElement && FElement->IsQuirksMode();
    const TCSSValue* Size = nullptr;
    // Takes the first font or font-size entry in declaration order.
    for (const TCSSValue* V : FProps)
        if (V->Id() == cspFont || V->Id() == cspFontSize) {
            Size = V;
            break;
        }
    const auto Scale = [&]() {
        // Under a proportional parent at 16 pixels that was not set by an absolute length, a
        // monospace child with 1em gets 13. A child that declares 16px itself has Relative set and
        // keeps 16.
        if (Mono != ParentMono && !Relative)
            SetPixels(Result, Mono ? Result.GetValue() * MonospaceRatio : Result.GetValue() / MonospaceRatio);
    };
    const int Keyword = Size && Size->Id() == cspFontSize && !Size->Tokens.isEmpty() && Size->Tokens[0].CType == ctIdent
                            ? FontSizeKeywordIndex(Size->Tokens[0].Name)
                            : 0;
    if (Keyword > 0) {
        Index = Keyword;
        Relative = false;
        // Only the monospace case replaces the result; otherwise the size already decoded from the
        // keyword stands.
        if (Mono)
            SetPixels(Result, FontSizeForIndex(Keyword, true, Quirks));
    } else if (Size) {
        // Zero records that the size is no keyword step, so descendants scale by the ratio instead
        // of using the index.
        Index = 0;
        const TMeasureUnit U = Result.FMUnit;
        if (Result.Calc || IsAbsoluteUnit(U))
            Relative = true;
        else if (U == muPercent || U == muEM || U == muEX || U == muCH)
            Relative = ParentRelative;
        else
            Relative = false;
        Scale();
    } else if (Mono != ParentMono && !Relative) {
        // No size is declared here but the family kind changed: an inherited keyword index is
        // looked up for the new kind, and any other size is scaled.
        if (Index >= 1)
            SetPixels(Result, FontSizeForIndex(Index, Mono, Quirks));
        else
            Scale();
    }
    // The low bits hold the index, 0x20 monospace and 0x40 an absolute origin. 0x80 is set in both
    // cases, so a computed state differs from the 0 passed for a missing parent. Index 4 alone
    // gives 0x84; index 0 with both marks gives 0xE0.
    FFontState = std::uint8_t(Index | (Relative ? 0xC0 : 0x80) | (Mono ? 0x20 : 0));
}

void TBaseElementStyle::LineHeight(TMeasure& Result)
{
    LineHeightOf(Result, true);
}

void TBaseElementStyle::LineHeightNoLift(TMeasure& Result)
{
    LineHeightOf(Result, false);
}

// Climbs through the declaring styles until one gives a usable line height. The result points at
// this style's FIntFontSize, so it must not outlive the style and needs the font size to be
// computed before it is evaluated.
void TBaseElementStyle::LineHeightOf(TMeasure& Result, bool Lift)
{
    Result.Init(this);
    Result.Flags = {mfInitial};
    const bool Quirks = FElement && FElement->IsQuirksMode();
    const bool SelfInline = FDisplay == dsInline;
    const auto Bind = [&]() {
        Result.Style = this;
        Result.Parent = &FIntFontSize;
    };
    const auto LiftUnitless = [&](bool OnlyInline) {
        // Raises a unitless factor below 1.2 outside quirks mode: 1 becomes 1.2, while 1.5 and
        // 12px stay as they are. For line-height it applies to inline boxes only, for the font
        // shorthand to blocks as well.
        if (Lift && !Quirks && (!OnlyInline || SelfInline) && Result.FMUnit == muNone
            && Result.FValue < NormalLineHeight)
            Result.FValue = NormalLineHeight;
    };
    // Only the declaring styles matter, unless a quirks-mode inline box
    // stops at its first block ancestor: the climb skips to them.
    const bool StopsAtBlock = Quirks && SelfInline;
    const auto Declaring = [StopsAtBlock](const TBaseElementStyle* S) {
        return StopsAtBlock || !S ? S : S->ClimbTo(ccLineHeightOrFont);
    };
    for (const TBaseElementStyle* S = Declaring(this); S; S = Declaring(S->ParentStyle())) {
        if (S->PropertySet[cspLineHeight] || S->PropertySet[cspFont])
            for (const TCSSValue* V : S->FProps) {
                if (V->Id() == cspLineHeight) {
                    // An inherited value is passed over, so the search goes on with later entries
                    // and then with the ancestors.
                    if (V->Measure.Flags.Has(mfInherit))
                        continue;
                    Result.Assign(V->Measure);
                    Bind();
                    if (StartsWithVar(*V)) {
                        TCSSTokenSequence TS;
                        TS.InitStore(V->Tokens);
                        ResolveVarReference(TS);
                        TS.Init(TS.FPTokens);
                        Result.Decode(TS);
                        Bind();
                        // A resolved value that is neither a percentage nor a dimension has to
                        // stay a factor of the font size.
                        if (!TS.T || (TS.T->CType != ctPercentage && TS.T->CType != ctDimension))
                            Result.FMUnit = muNone;
                    }
                    // A measure without flags and a unitless 0 both take the flag pair that the
                    // next test treats as the normal line height, a factor of 1.2.
                    if (Result.Flags.IsEmpty() || (Result.FMUnit == muNone && Result.FValue == 0))
                        Result.Flags = {mfNotAuto, mfInitial};
                    if (Result.Flags == TMeasureFlags{mfNotAuto, mfInitial}) {
                        Result.FMUnit = muNone;
                        Result.FValue = NormalLineHeight;
                    }
                    LiftUnitless(true);
                    return;
                }
                if (V->Id() == cspFont) {
                    const TCSSToken* T = FontShorthandLineHeight(V->Tokens);
                    // A font shorthand without a slash doesn't end the search; a line height
                    // declared elsewhere can still answer.
                    if (!T)
                        continue;
                    Result.DecodeToken(*T, &V->Tokens);
                    Bind();
                    if (T->CType != ctPercentage && T->CType != ctDimension && !Result.Flags.Has(mfInherit))
                        Result.FMUnit = muNone;
                    // With no parent to inherit from, the value is marked as initial instead.
                    if (Result.Flags.Has(mfInherit) && !S->ParentStyle())
                        Result.Flags.Include(mfInitial);
                    LiftUnitless(false);
                    return;
                }
            }
        // Comes after the declarations of S were read, so the first block ancestor can still
        // supply the line height, but nothing above it can.
        if (Quirks && SelfInline && S->FDisplay != dsInline)
            break;
    }
    // Nothing was declared: the factor 1.2 is given, which makes 19.2 pixels for a font size of
    // 16.
    Result.Init(this);
    Bind();
    Result.FMUnit = muNone;
    Result.Flags = {mfNotAuto};
    Result.FValue = NormalLineHeight;
}
