#pragma once
// TMeasure: a CSS length as written (number, unit, auto/inherit/initial and
// position-keyword state), bound to the style that resolves its relative
// units and to the length its percentages refer to, optionally carrying a
// calc(), min(), max() or clamp() expression evaluated on every read.

#include "pressbench/css/css_tokenizer.h"

#include <QSizeF>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

struct TCSSTokenSequence;

// Keeps a value to be rounded inside the 32-bit range (NaN gives 0).
inline double IntRange(double Value)
{
    if (std::isnan(Value))
        return 0;
    return std::clamp(Value, double(std::numeric_limits<std::int32_t>::min()),
                      double(std::numeric_limits<std::int32_t>::max()));
}

// Two lengths are equal within the engine's single-precision tolerance.
inline bool SameFloat(float A, float B)
{
    return std::fabs(A - B) <= std::max(1e-4f, 1e-4f * std::min(std::fabs(A), std::fabs(B)));
}

class IMeasureStyle;

enum TMeasureFlag : std::uint8_t
{
    mfNotAuto,  // the measure has a value; without it the measure is auto
    mfInherit,
    mfInitial,
    mfLeft,  // mfLeft .. mfBottom: the position keyword the value came from
    mfRight,
    mfCenter,
    mfTop,
    mfBottom,
    mfChanged,
    mfZero  // the value is exactly 0
};

// Set of TMeasureFlag.
class TMeasureFlags
{
public:
    constexpr TMeasureFlags() = default;
    constexpr TMeasureFlags(std::initializer_list<TMeasureFlag> Members)
    {
        for (TMeasureFlag F : Members)
            FBits |= Bit(F);
    }
    constexpr bool Has(TMeasureFlag F) const { return (FBits & Bit(F)) != 0; }
    constexpr void Include(TMeasureFlag F) { FBits |= Bit(F); }
    constexpr void Exclude(TMeasureFlag F) { FBits &= std::uint16_t(~Bit(F)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TMeasureFlags&) const = default;

private:
    static constexpr std::uint16_t Bit(TMeasureFlag F) { return std::uint16_t(1u << F); }
    std::uint16_t FBits = 0;
};

struct TMeasure
{
    float FValue = 0;  // the number as written, or the evaluated calc
    TMeasureUnit FMUnit = muNone;
    TMeasureFlags Flags;
    IMeasureStyle* Style = nullptr;  // resolves relative units; not owned
    const float* Parent = nullptr;   // percentage base; nil: percentages give 0
    // Tokens of a math expression starting with its function token; owned by
    // whoever made the measure and outliving every evaluation.
    const TCSSTokens* Calc = nullptr;

    void Init(IMeasureStyle* AStyle);
    // Copies everything but Style.
    void Assign(const TMeasure& AValue);
    bool GetAuto() const { return !Flags.Has(mfNotAuto); }
    void SetAuto(bool Value);
    void SetValue(float AValue);
    void SetFixed(float AValue);
    void SetFixedInt(int AValue);
    // Percentage, auto or calc: the pixels depend on something else.
    bool Relative() const;

    // Reads the current token of TS.
    void Decode(const TCSSTokenSequence& TS);
    // Reads a plain length text such as "12px", "1.5e2px", "50%", "auto".
    void Parse(QStringView S);
    // Evaluates Calc into FValue and FMUnit.
    void DecodeCalc();
    // CSS pixels at 96 per inch.
    float GetValue();
    // CSS pixels times the style's zoom, rounded.
    std::int32_t GetZoomedValue();
    QString AsString() const;

    // The measure read from one token; Tokens is the array holding it, kept
    // as Calc when the token starts a math function.
    void DecodeToken(const TCSSToken& Token, const TCSSTokens* Tokens);
};

// Nesting limit of min(), max() and clamp() inside a measure's expression;
// deeper functions evaluate to 0.
constexpr int MeasureMathDepthLimit = 32;

class IMeasureElement;

// What relative units read of the computed style a measure is bound to.
// The computed style implements it; tests use fakes.
class IMeasureStyle
{
public:
    // Nil when the style is bound to no element.
    virtual IMeasureElement* Element() const = 0;
    virtual float IntFontSize() const = 0;  // computed font size in pixels
    // x-height in pixels (11 without a usable font size).
    virtual float ExHeight() const = 0;
    virtual float Zoom() const = 0;
    // Container-query measures being evaluated against this style's node as
    // their container (FCQChild).
    virtual int CQChild() const = 0;
    // From From upward, the first node whose style is a size container
    // (InlineAxis: an inline-size container suffices); nil when none.
    virtual IMeasureElement* FindQueryContainer(IMeasureElement* From, bool InlineAxis) const = 0;

protected:
    ~IMeasureStyle() = default;
};

// What relative units read of the styled node.
class IMeasureElement
{
public:
    virtual IMeasureElement* ParentElement() const = 0;
    // Size of GetViewportRect.
    virtual QSizeF ViewportSize() const = 0;
    virtual float PixelScale() const = 0;
    // The font-size measure of GetRootElement's style; nil when it has none.
    virtual TMeasure* RootFontSize() const = 0;
    virtual float InnerWidth() const = 0;
    virtual float InnerHeight() const = 0;
    // Records that a container-query size was read from Container.
    virtual void NoteContainerRead(IMeasureElement* Container, bool IsWidth, float Value) = 0;

protected:
    ~IMeasureElement() = default;
};
