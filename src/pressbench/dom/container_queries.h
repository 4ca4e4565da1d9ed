#pragma once
// @container preludes: one condition per comma-separated part, parsed into
// trees of size, style and boolean nodes, and evaluated against the sizes of
// the container the CSS engine chose for the condition. Choosing and
// measuring the container and testing custom properties belong to the CSS
// engine, which hands them in through THtCQEnv and THtCQStyleTest.
// Nothing here raises: unusable preludes are null, unknown parts never match.

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THtmlNode;

enum THtCQKind
{
    cqkAnd,
    cqkOr,
    cqkNot,
    cqkSize,
    cqkStyle,
    cqkUnknown
};

enum THtCQFeature
{
    cqfWidth,
    cqfHeight,
    cqfInlineSize,
    cqfBlockSize,
    cqfAspectRatio,
    cqfOrientation
};

enum THtCQAxis
{
    cqaInline,
    cqaBlock
};

class THtCQAxes
{
public:
    constexpr bool Contains(THtCQAxis Axis) const { return (FBits & Bit(Axis)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr THtCQAxes& operator+=(THtCQAxis Axis)
    {
        FBits |= Bit(Axis);
        return *this;
    }
    friend constexpr bool operator==(THtCQAxes, THtCQAxes) = default;

private:
    static constexpr std::uint8_t Bit(THtCQAxis Axis) { return std::uint8_t(1u << unsigned(Axis)); }
    std::uint8_t FBits = 0;
};

// Comparison codes, read as: container value, operator, query value.
enum THtCQOp
{
    cqoEq = 0,
    cqoLt = 1,
    cqoLe = 2,
    cqoGt = 3,
    cqoGe = 4
};

// One item of a calc expression in postfix order.
struct THtCQCalcItem
{
    QChar Op;  // U+0000 for an operand, else "+", "-", "*" or "/"
    double Num = 0;
    QString UnitName;  // lower case; empty for a plain number
};

struct THtCQValue
{
    double Num = 0;  // the number, a ratio's numerator, or orientation 1 portrait / 2 landscape
    double Den = 1;  // a ratio's denominator
    QString UnitName;
    std::vector<THtCQCalcItem> Calc;  // empty unless written with calc()
};

class THtCQNode
{
public:
    THtCQKind Kind = cqkUnknown;
    std::vector<std::unique_ptr<THtCQNode>> Kids;
    THtCQFeature Feature = cqfWidth;
    int OpCount = 0;  // 0 for a boolean feature
    THtCQOp Ops[2] = {cqoEq, cqoEq};
    THtCQValue Vals[2];
    QString StyleName;  // without "--", lower case
    QString StyleValue;
    bool StyleHasValue = false;
};

class THtCQCondition
{
public:
    QString Name;                     // the container name as written; empty when none
    std::unique_ptr<THtCQNode> Root;  // null for a name-only condition
    THtCQAxes Axes;
    bool HasStyle = false;
    bool Valid = false;
    bool HasUnknown = false;  // some part has no meaning here
};

class THtContainerPrelude
{
public:
    std::vector<std::unique_ptr<THtCQCondition>> Conditions;
    QString Text;
    // The prelude of the enclosing @container rule (not owned); set by the CSS engine.
    THtContainerPrelude* Outer = nullptr;
};

// The chosen container, in CSS pixels.
struct THtCQEnv
{
    double W = 0;  // content size
    double H = 0;
    double Em = 16;   // the container's font size
    double Rem = 16;  // the root element's font size
    double VW = 0;    // viewport
    double VH = 0;
};

// The CSS engine's test of a custom property of the container (a styled
// element): the name without "--", the value text and whether one was given.
using THtCQStyleTest =
    std::function<bool(THtmlNode* Container, const QString& Name, const QString& Value, bool HasValue)>;

// A new prelude when every condition is valid and one at least has no
// unknown part; null otherwise.
std::unique_ptr<THtContainerPrelude> ParseContainerPrelude(const QString& AText);

// False for null, invalid conditions and conditions with an unknown part;
// True for a name-only condition. Container is only passed to StyleTest.
bool ContainerConditionMatches(const THtCQCondition* ACondition, const THtCQEnv& AEnv, const THtCQStyleTest& AStyleTest,
                               THtmlNode* AContainer);
