// Evaluation of one @container condition against its chosen container.

#include "pressbench/dom/container_queries.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Leaves room for the ratio test: a size of at most 1e15 times a ratio part of at most 1e290 is
// 1e305, still a finite double.
constexpr double CQMaxNumber = 1e290;
constexpr double CQMaxSize = 1e15;
// Each calc level can hold back two operands, one for a sum and one for a product. With the
// parser's 64 levels that makes at most 2 * 64 + 1 = 129 entries.
constexpr std::size_t CQMaxCalcStack = 130;

// NaN as 0, clamped, on the grid of 1/64 pixel (ties to even).
double SafeSize(double V)
{
    if (std::isnan(V))
        return 0;
    // For example, 100.01 * 64 is 6400.64, which rounds to 6401 and gives 100.015625. Infinite
    // sizes are clamped first.
    return std::nearbyint(std::clamp(V, -CQMaxSize, CQMaxSize) * 64) / 64;
}

double Capped(double V)
{
    return std::clamp(V, -CQMaxNumber, CQMaxNumber);
}

// Expects lower-case units from the parser's IsLengthUnit table; an empty unit is a plain number
// or a zero and passes through.
double ToPixels(double Num, QStringView Unit, const THtCQEnv& AEnv)
{
    // "dvh", "lvw", "svmin" and the like act as their plain forms.
    if (Unit.size() > 2 && (Unit[0] == u'd' || Unit[0] == u'l' || Unit[0] == u's'))
        Unit = Unit.mid(1);
    if (Unit.isEmpty() || Unit == u"px")
        return Num;
    if (Unit == u"em")
        return Num * AEnv.Em;
    if (Unit == u"rem")
        return Num * AEnv.Rem;
    // No font is measured: both units count as half the font size.
    if (Unit == u"ex" || Unit == u"ch")
        return Num * AEnv.Em / 2;
    if (Unit == u"in")
        return Num * 96;
    if (Unit == u"cm")
        return Num * 96 / 2.54;
    if (Unit == u"mm")
        return Num * 96 / 25.4;
    // A q is a quarter of a millimetre, so an inch holds 101.6 of them.
    if (Unit == u"q")
        return Num * 96 / 101.6;
    if (Unit == u"pt")
        return Num * 96 / 72;
    if (Unit == u"pc")
        return Num * 16;
    if (Unit == u"vw" || Unit == u"vi")
        return Num * AEnv.VW / 100;
    if (Unit == u"vh" || Unit == u"vb")
        return Num * AEnv.VH / 100;
    if (Unit == u"vmin")
        return Num * std::min(AEnv.VW, AEnv.VH) / 100;
    return Num * std::max(AEnv.VW, AEnv.VH) / 100;  // vmax, the last unit
}

// Runs the postfix items on a stack. Plain numbers and lengths mix freely here because the parser
// has already checked the types. No value comes back for a zero divisor or a malformed list.
std::optional<double> EvalCalc(const std::vector<THtCQCalcItem>& Items, const THtCQEnv& AEnv)
{
    std::vector<double> Stack;
    for (const THtCQCalcItem& Item : Items) {
        if (Item.Op.isNull()) {
            if (Stack.size() >= CQMaxCalcStack)
                return std::nullopt;
            Stack.push_back(ToPixels(Item.Num, Item.UnitName, AEnv));
            continue;
        }
        if (Stack.size() < 2)
            return std::nullopt;
        const double B = Stack.back();
        Stack.pop_back();
        // The reference is taken after the pop, so the result replaces the left operand in place.
        double& A = Stack.back();
        switch (Item.Op.unicode()) {
        case u'+': A = A + B; break;
        case u'-': A = A - B; break;
        case u'*': A = Capped(A * B); break;
        default:
            if (B == 0)
                return std::nullopt;
            A = Capped(A / B);
            break;
        }
    }
    if (Stack.size() != 1)
        return std::nullopt;
    return Stack[0];
}

bool Compare(double E, THtCQOp Op, double Q)
{
    switch (Op) {
    case cqoEq: return E == Q;
    case cqoLt: return E < Q;
    case cqoLe: return E <= Q;
    case cqoGt: return E > Q;
    case cqoGe: return E >= Q;
    }
    return false;
}

// Width and inline-size read W, height and block-size read H. Each stored comparison must hold, so
// a double range works as an "and".
bool EvalSize(const THtCQNode& Node, const THtCQEnv& AEnv)
{
    const double W = SafeSize(AEnv.W);
    const double H = SafeSize(AEnv.H);
    const bool Inline = Node.Feature == cqfWidth || Node.Feature == cqfInlineSize;
    const double Value = Inline ? W : H;
    if (Node.OpCount == 0) {
        switch (Node.Feature) {
        case cqfAspectRatio: return W != 0 && H != 0;
        case cqfOrientation: return true;
        default: return Value != 0;
        }
    }
    for (int K = 0; K < Node.OpCount; ++K) {
        const THtCQValue& Q = Node.Vals[K];
        bool Holds = false;
        switch (Node.Feature) {
        // Multiplying crosswise avoids dividing by a zero height. For 16/9 and a box of 1600 by
        // 900, both sides are 14400.
        case cqfAspectRatio: Holds = Compare(W * Q.Den, Node.Ops[K], H * Q.Num); break;
        // A square container counts as portrait.
        case cqfOrientation: Holds = Q.Num == 1 ? H >= W : W > H; break;
        default: {
            const std::optional<double> Px =
                Q.Calc.empty() ? ToPixels(Q.Num, Q.UnitName, AEnv) : EvalCalc(Q.Calc, AEnv);
            // A calc() without a result fails the comparison whatever the operator.
            Holds = Px && Compare(Value, Node.Ops[K], *Px);
            break;
        }
        }
        if (!Holds)
            return false;
    }
    return true;
}

// Stops at the first kid that settles an "and" or "or", so AStyleTest may not run for every style
// node. An empty AStyleTest counts as false, which makes a "not" around it true.
bool EvalNode(const THtCQNode& Node, const THtCQEnv& AEnv, const THtCQStyleTest& AStyleTest, THtmlNode* AContainer)
{
    const auto Kid = [&](const std::unique_ptr<THtCQNode>& K) { return EvalNode(*K, AEnv, AStyleTest, AContainer); };
    switch (Node.Kind) {
    case cqkAnd: return std::all_of(Node.Kids.begin(), Node.Kids.end(), Kid);
    case cqkOr: return std::any_of(Node.Kids.begin(), Node.Kids.end(), Kid);
    case cqkNot: return !Kid(Node.Kids[0]);
    case cqkSize: return EvalSize(Node, AEnv);
    case cqkStyle: return AStyleTest && AStyleTest(AContainer, Node.StyleName, Node.StyleValue, Node.StyleHasValue);
    case cqkUnknown: break;
    }
    return false;
}

}  // namespace

bool ContainerConditionMatches(const THtCQCondition* ACondition, const THtCQEnv& AEnv, const THtCQStyleTest& AStyleTest,
                               THtmlNode* AContainer)
{
    // Unknown parts are ruled out before the tree is walked, so EvalNode cannot negate one into a
    // match.
    if (!ACondition || !ACondition->Valid || ACondition->HasUnknown)
        return false;
    return !ACondition->Root || EvalNode(*ACondition->Root, AEnv, AStyleTest, AContainer);
}
