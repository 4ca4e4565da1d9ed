#pragma once
// Small value readers and tables shared by the declaration compiler, the
// computed style and the presentational hints: a number calc evaluator and
// the alpha values built on it, font-size, border-width and sizing keywords,
// tests over value tokens, display and quotes values, named page sizes,
// legacy HTML size attributes and corner radii.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/css/measure.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

struct TCSSValue;

// ---------------------------------------------------------------------------
// Calc and alpha

// State of a number calc evaluation over tokens without comments or spaces.
struct THtAlphaCalc
{
    TCSSTokens Tokens;
    int Pos = 0;
    int Depth = 0;              // nesting of parentheses and functions
    bool CheckSpacing = false;  // "+" and "-" need white space on both sides
};

struct THtCalcResult
{
    double Value = 0;
    bool IsPercent = false;
};

// Parentheses and functions nested deeper than this fail.
constexpr int AlphaCalcDepthLimit = 24;

// Reads one math function (calc, min, max, clamp) at Calc.Pos.
bool EvalCalcFunction(THtAlphaCalc& Calc, THtCalcResult& Result);
// An opacity-like value in 0..1: a number, a percentage or a math function.
bool AlphaValue(const TCSSTokens& Tokens, float& Alpha);
// AlphaValue, then the tokens become one number token of that value.
bool NormalizeAlpha(TCSSTokens& Tokens);
// calc, clamp, min or max, ASCII case ignored.
bool IsMathFunction(QStringView Name);
// Unit of the viewport word (vw, vh, vi, vb, vmin, vmax and their d, l, s
// forms) at the start of Text; muNone otherwise or under QM_NO_DVHUNITS.
TMeasureUnit ViewportUnitFromWord(QStringView Text);
// Unit of the container word (cqw, cqi, cqh, cqb, cqmin, cqmax) at the start
// of Text; muNone otherwise.
TMeasureUnit ContainerUnitFromWord(QStringView Text);

// ---------------------------------------------------------------------------
// Font sizes

// xx-small .. xxx-large, larger, smaller: Measure gets the size, not-auto.
bool FontSizeKeyword(QStringView Text, TMeasure& Measure);
bool IsFontSizeKeyword(QStringView Text);
// xx-small 1 .. xxx-large 8, anything else 0.
int FontSizeKeywordIndex(QStringView Text);
float FontSizeForIndex(int Index, bool Monospace, bool Quirks);
// 2 inherit, 1 the single identifier monospace, else 0.
int FontFamilyKind(const TCSSValue& FamilyDeclaration);
void DecodeFontState(std::uint8_t State, int& Index, bool& FlagA, bool& FlagB);
// CSS keyword of an HTML font size attribute ("+1" gives "large"); empty
// without digits.
QString LegacyFontSizeKeyword(QStringView Text);
// Pixels of an HTML font size attribute or point size.
int LegacyFontSizePx(QStringView Text);

// ---------------------------------------------------------------------------
// Other keywords and tests

// thin 1 px, medium 3 px, thick 5 px.
bool BorderWidthKeyword(QStringView Text, TMeasure& Measure);
bool IsBorderWidthProperty(int Id);
bool IsSizeProperty(int Id);

enum TSizingDecision : int
{
    sdNone = 0,
    sdInvalid = 1,
    sdValid = 2
};
// Sizing keywords (stretch, -webkit-fill-available, -webkit-*-content) of
// a first identifier.
TSizingDecision SizingKeyword(int Id, const TCSSTokens& Tokens, TMeasure& Measure);
// The first token is an identifier other than auto, none, min-content,
// max-content, fit-content, inherit and initial.
bool IsOtherSizeKeyword(const TCSSTokens& Tokens);
// The first token is an identifier the measure decoder reads as a plain 0
// (never under QM_NO_FONTSIZEIDENTDROP).
bool IsUnknownFontSizeIdent(const TCSSTokens& Tokens);
// A dimension with an unknown unit (never under QM_NO_UNITDROP).
bool HasUnknownUnit(const TCSSTokens& Tokens);
bool HasTopLevelComma(const TCSSTokens& Tokens);
bool HasRemUnit(const TCSSTokens& Tokens);
bool HasPercentage(const TCSSTokens& Tokens);
bool HasContainerUnit(const TCSSTokens& Tokens);
bool SameKeyword(QStringView A, QStringView B);
inline float MinSingle(float A, float B)
{
    return A < B ? A : B;
}
inline float MaxSingle(float A, float B)
{
    return A > B ? A : B;
}
// 0 not a display value, 1 -webkit-box or -webkit-inline-box, 2 valid.
int DisplayValueKind(const TCSSTokens& Tokens);
// 0 invalid, 1 inherit, 2 none, 3 auto or initial, 4 string pairs in Pairs.
int ParseQuotePairs(const TCSSTokens& Tokens, QStringList& Pairs);
bool QuotesValid(const TCSSTokens& Tokens);

// ---------------------------------------------------------------------------
// Tables

struct TPageSize
{
    const char16_t* Name;
    float Width;  // millimetres
    float Height;
};
constexpr int PageSizeCount = 13;
extern const std::array<TPageSize, PageSizeCount> PageSizes;
// A row of the page-size table; False for an index outside it.
bool GetPageSize(int Index, float& Width, float& Height);

// CSS length text of a legacy width or height attribute of Tag.
QString HtmlLengthAttrToCSS(QStringView Text, QStringView Tag, bool IsWidth);
THAlign HAlignFromText(QStringView Text);

struct THtCornerRadius
{
    float Rx = 0;
    float Ry = 0;
};
// Top-left, top-right, bottom-right, bottom-left.
using THtCornerRadii = std::array<THtCornerRadius, 4>;
// Scales the radii down so that adjacent ones fit each side.
void NormalizeCornerRadii(THtCornerRadii& Radii, float Width, float Height);
bool RadiiElliptic(const THtCornerRadii& Radii);
bool RadiiUniform(const THtCornerRadii& Radii);
