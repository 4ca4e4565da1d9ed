#pragma once
// One declaration ("name: value", optionally important) and its compilation:
// CSS-wide keywords, value checks per property type, and what the cascade
// needs precomputed (keyword ordinal, colour, measures, apply operation).

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/css/measure.h"

#include <QString>

#include <cstdint>
#include <vector>

class TCSSSection;

// Keyword slot marks stored in the first value token's Color.
constexpr quint32 CSSInheritMark = 888;
constexpr quint32 CSSUnknownKeywordMark = 999;

// The operation of the computed style that applies a declaration; the
// cascade maps each kind to its routine.
enum class TCSSApplyHook : std::uint8_t
{
    None,
    Default,     // the computed style's generic apply
    Background,  // background shorthand
    Display,
    FontWeight,
    WhiteSpace
};

struct TCSSValue
{
    QString Name;  // ASCII lower case
    const TCSSPropRec* Prop = nullptr;
    TCSSToken NameToken;  // as written
    TCSSTokens Tokens;
    bool Important = false;
    bool Vendor = false;  // the name starts with "-"
    bool IsInherit = false;
    bool IsRevert = false;
    bool HasVar = false;
    TCSSApplyHook Hook = TCSSApplyHook::None;
    TMeasure Measure;
    TMeasure Measure2;               // after "/"; mfInitial when absent
    TCSSSection* Section = nullptr;  // not owned

    TCSSValue();
    // Copies keep a measure's calc pointing at their own tokens when it
    // pointed at the source's.
    TCSSValue(const TCSSValue& Other);
    TCSSValue(TCSSValue&& Other) noexcept;
    TCSSValue& operator=(const TCSSValue& Other);
    TCSSValue& operator=(TCSSValue&& Other) noexcept;
    ~TCSSValue() = default;

    // The property's identifier; cspUnknown before the record is known.
    TCSSProperty Id() const { return Prop ? Prop->Id : cspUnknown; }
    // The declaration as text ("color:red;") and a hash of its token texts.
    QString AsString() const;
    quint32 Hash() const;

private:
    void RebindCalc(const TCSSTokens* OldTokens);
};

using TCSSValues = std::vector<TCSSValue>;

// A copy of the tokens of a length value that starts with a math function,
// owned by its rule so that the measure's calc pointer stays valid.
class TCSSCalcValueObject
{
public:
    explicit TCSSCalcValueObject(const TCSSTokens& ATokens) : Tokens(ATokens) {}
    TCSSTokens Tokens;
};

// True keeps the declaration, False drops it. Section may be null (no calc
// holder is then made and the measure refers to V's own tokens).
bool CompileValue(TCSSValue& V, TCSSSection* Section);
// A compiled display of table-column or table-column-group (held as none).
bool IsTableColumnDisplay(const TCSSValue& V);
// initial and unset on a one-identifier value.
void ResolveInitialUnset(TCSSValue& V);

// Initial value text of a property; empty when none is known.
QString InitialValueText(const QString& Name);
bool HasInitialValue(const QString& Name);
bool IsInheritedName(const QString& Name);
// inherit, initial, unset, revert, revert-layer, default (any ASCII case).
bool IsCSSWideKeyword(const QString& Text);
// font-family, an inherited name, or one with an initial value.
bool IsKnownForWideKeywords(const QString& Name);
// Every var( is followed by "(" and a "--" name longer than 2 characters,
// with balanced parentheses.
bool VarReferencesValid(const TCSSTokens& Tokens);

// The first two of the initial-value lists, "|name=value|...|", in order;
// the all: unset expansion walks their names.
const QString& CSSInitialValueList(int Index);

// Process-wide flags; set by compilation, never cleared.
bool LogicalInsetsSeen();
bool LogicalBoxSeen();
bool LogicalSizeSeen();
bool BackgroundClipTextSeen();
