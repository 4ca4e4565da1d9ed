// The operators of expressions. Binary operators refresh both operands,
// make the left slot writable and leave the result there; Integer and Double
// operands of "+", "-", "*" and "/" are combined in place.

#include "expression.h"

#include "object_handles.h"

#include "pressbench/dom/ht_text.h"

#include <cmath>

namespace {

// Applies operator items to the top slots of the stack; EvalItem reaches the handlers through the
// item's Proc. The four basic arithmetic operators have handlers of their own, and OpCommon takes
// the others, passing the unary ones on to OpUnary. Frequent Integer and Double pairs are computed
// directly, while other kinds go to the Var functions, with extra rules for texts, LongWord and
// Date. A binary handler ends by lowering the count by one, which makes the left slot the new top.
bool IsTextKind(const Variant& V)
{
    return V.Kind() == varUString;
}

// The result is a Double even for whole numbers, so '7' - 2 gives the Double 5, not an Integer.
Variant TextAsDouble(const Variant& V)
{
    return Variant(FastStrToFloat(V.RawText()));
}

// Integer and Double operands as floats: true when both are one of the
// two and, with AnyDouble set, at least one is a Double. The generic
// operations give the same result for such pairs.
bool FloatOperands(const Variant& L, const Variant& R, bool AnyDouble, double& A, double& B)
{
    // A may be written even when the whole test fails, so callers use A and B only after true.
    const auto Number = [](const Variant& V, double& D) {
        if (V.Kind() == varDouble)
            D = V.RawDouble();
        else if (V.Kind() == varInteger)
            D = double(V.RawInt());
        else
            return false;
        return true;
    };
    return (!AnyDouble || L.Kind() == varDouble || R.Kind() == varDouble) && Number(L, A) && Number(R, B);
}

// A generic result stored as Double (Null stays Null).
Variant AsDouble(const Variant& V)
{
    return V.IsNull() ? V : Variant(V.ToDouble());
}

// Keeps the low 32 bits, so Integer arithmetic wraps: 2147483647 + 1 becomes -2147483648.
std::int32_t Wrap32(std::int64_t V)
{
    return std::int32_t(std::uint32_t(std::uint64_t(V)));
}

// Int64 results of the 32-bit ranges become Integer or LongWord.
Variant Narrowed(const Variant& V)
{
    // Other kinds pass unchanged. An Int64 of 3000000000 becomes LongWord, while -3000000000 stays
    // Int64.
    if (V.Kind() != varInt64)
        return V;
    const std::int64_t N = V.RawInt();
    if (N >= INT32_MIN && N <= INT32_MAX)
        return Variant(std::int32_t(N));
    if (N > INT32_MAX && N <= std::int64_t(UINT32_MAX))
        return Variant::OfInteger(varLongWord, N);
    return V;
}

// A LongWord sum stays LongWord while it fits, else Int64.
Variant LongWordSum(std::int64_t Sum)
{
    // For example, 4294967295 + 1 gives the Int64 4294967296, and 5 + -7 gives the Int64 -2.
    return Sum >= 0 && Sum <= std::int64_t(UINT32_MAX) ? Variant::OfInteger(varLongWord, Sum) : Variant(Sum);
}

// The right-hand kinds that turn text + value into a numeric sum. For a kind not listed, such as
// Boolean, the text reaches VarAdd unconverted.
bool IsSumWithNumber(TVarKind K)
{
    switch (K) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
    }
}

// A result that involved a Date stays a Date.
void ApplyDateRule(Variant& Result)
{
    // A Double keeps its payload and only changes its label; other results are converted through
    // Double first.
    if (Result.Kind() == varDouble)
        Result.Relabel(varDate);
    else if (Result.Kind() != varDate && !Result.IsNull())
        Result = Variant::OfDate(Result.ToDouble());
}

// An order that is none of Less, Equal and Greater makes all four comparisons False.
bool IsOrdered(TExOperation Op, TVarOrder Order)
{
    switch (Op) {
    case eoAbove: return Order == TVarOrder::Greater;
    case eoAboveEq: return Order == TVarOrder::Greater || Order == TVarOrder::Equal;
    case eoLess: return Order == TVarOrder::Less;
    default:  // eoLessEq
        return Order == TVarOrder::Less || Order == TVarOrder::Equal;
    }
}

// The value model's ordering, numbers of the two common kinds directly.
TVarOrder Order(const Variant& L, const Variant& R)
{
    double A, B;
    // NaN is left to VarCompare, because the chain below would call it Equal: both of its tests
    // fail for NaN.
    if (!FloatOperands(L, R, false, A, B) || std::isnan(A) || std::isnan(B))
        return VarCompare(L, R);
    return A < B ? TVarOrder::Less : A > B ? TVarOrder::Greater : TVarOrder::Equal;
}

bool IsOneChar(const Variant& V)
{
    return IsTextKind(V) && V.RawText().size() == 1;
}

}  // namespace

void TScriptExpression::BinaryOperands()
{
    NeedOperands(2);
    // Both refreshes come before MakeWritable: once the left value is copied to a temporary,
    // Refresh would skip it and the operator would work on the old value. Slots that refer to
    // nothing are passed over.
    for (int Slot = RunStackCount - 1; Slot >= RunStackCount - 2; --Slot)
        if (TExVariable* V = RunStack[size_t(Slot)])
            Refresh(*V);
    MakeWritable(RunStackCount - 2);
}

// The result refers either to the right slot or to Store, so the caller's Store must live as long
// as the result is used. LeftValue may be fetched only after this call, which makes that slot
// writable.
const Variant& TScriptExpression::NumberOperands(bool OleText, Variant& Store)
{
    BinaryOperands();
    const auto IsText = [OleText](const Variant& V) { return OleText ? IsWideText(V) : IsTextKind(V); };
    Variant& L = LeftValue();
    if (IsText(L))
        L = TextAsDouble(L);
    const Variant& R = RightValue();
    if (!IsText(R))
        return R;
    // Converted for this operation only: the variable behind R keeps its text.
    Store = TextAsDouble(R);
    return Store;
}

void TScriptExpression::OpPlus(TExOperation)
{
    BinaryOperands();
    Variant& L = LeftValue();
    const Variant& R = RightValue();
    // Taken before L is overwritten, since the sum may no longer show that a Date was involved.
    const bool IsDate = L.Kind() == varDate || R.Kind() == varDate;
    double A, B;
    // Integer pairs are not taken here but wrap to 32 bits below; a Date never passes this test.
    if (FloatOperands(L, R, true, A, B)) {
        L.SetDouble(A + B);
        --RunStackCount;
        return;
    }
    switch (L.Kind()) {
    case varInteger:
        if (R.Kind() == varInteger)
            L.SetInt32(Wrap32(L.RawInt() + R.RawInt()));
        else
            L = VarAdd(L, R);
        break;
    case varDouble:
        if (R.Kind() == varDouble)
            L.SetDouble(L.RawDouble() + R.RawDouble());
        else
            L = AsDouble(VarAdd(R, L));
        break;
    case varLongWord:
        // The unsigned left side is widened to Int64 first, so a negative Integer really
        // subtracts.
        if (R.Kind() == varInteger)
            L = LongWordSum(std::int64_t(L.RawUInt()) + R.RawInt());
        else if (R.Kind() == varWord || R.Kind() == varLongWord)
            L = LongWordSum(std::int64_t(L.RawUInt() + R.RawUInt()));
        else
            L = LongWordSum(VarAdd(L, R).ToInt64());
        break;
    case varUString:
        // '2' + 3 is the Double 5, but '2' + '3' is the text '23'.
        if (IsSumWithNumber(R.Kind())) {
            L = VarAdd(TextAsDouble(L), R);
            break;
        }
        if (IsTextKind(R)) {
            // Checked before the joined text is built.
            Parser().CheckTextLength(L.RawText().size() + R.RawText().size());
            L = Variant(L.RawText() + R.RawText());
            break;
        }
        [[fallthrough]];
    default: L = Narrowed(VarAdd(L, R));
    }
    if (IsDate)
        ApplyDateRule(L);
    --RunStackCount;
}

void TScriptExpression::OpMinus(TExOperation)
{
    Variant Store;
    const Variant& R = NumberOperands(false, Store);
    Variant& L = LeftValue();
    // Texts became Doubles, never Dates.
    const bool IsDate = L.Kind() == varDate || R.Kind() == varDate;
    // Tested before the float path, so two Integers stay Integer and wrap instead of becoming a
    // Double.
    if (L.Kind() == varInteger && R.Kind() == varInteger)
        L.SetInt32(Wrap32(L.RawInt() - R.RawInt()));
    else if (double A, B; FloatOperands(L, R, true, A, B))
        L.SetDouble(A - B);
    else if (L.Kind() == varDouble)
        L = AsDouble(VarSub(L, R));
    else
        L = VarSub(L, R);
    // This holds for two Dates as well: their difference is also labelled Date.
    if (IsDate)
        ApplyDateRule(L);
    --RunStackCount;
}

void TScriptExpression::OpMul(TExOperation)
{
    Variant Store;
    const Variant& R = NumberOperands(true, Store);
    Variant& L = LeftValue();
    // Multiplied as unsigned, where overflow is defined, then cut to 32 bits: 65536 * 65536 gives
    // 0.
    if (L.Kind() == varInteger && R.Kind() == varInteger)
        L.SetInt32(Wrap32(std::int64_t(std::uint64_t(L.RawInt()) * std::uint64_t(R.RawInt()))));
    else if (double A, B; FloatOperands(L, R, true, A, B))
        L.SetDouble(A * B);
    else
        L = VarMul(L, R);
    --RunStackCount;
}

void TScriptExpression::OpDiv(TExOperation)
{
    Variant Store;
    const Variant& R = NumberOperands(true, Store);
    Variant& L = LeftValue();
    // Integer pairs are accepted too, so 7 / 2 is 3.5; eoDivInt is the operator that goes to
    // VarIntDiv.
    if (double A, B; FloatOperands(L, R, false, A, B)) {
        // No reliance on the floating-point settings of the host.
        if (B == 0)
            Parser().RuntimeError(QStringLiteral("Floating point division by zero"));
        L.SetDouble(A / B);
    } else {
        L = VarRDiv(L, R);
    }
    --RunStackCount;
}

void TScriptExpression::OpUnary(TExOperation Op)
{
    NeedOperands(1);
    if (TExVariable* V = RunStack[size_t(RunStackCount - 1)])
        Refresh(*V);
    // eoRef and eoAddress do nothing beyond this step: their result is a copy of the operand,
    // detached from its variable.
    MakeWritable(RunStackCount - 1);
    Variant& V = RunStack[size_t(RunStackCount - 1)]->RawValue();
    if (Op == eoNot)
        V = VarNot(V);
    else if (Op == eoUnarMinus)
        V = IsTextKind(V) ? Variant(-FastStrToFloat(V.RawText())) : VarNeg(V);
}

void TScriptExpression::OpCommon(TExOperation Op)
{
    switch (Op) {
    case eoNot:
    case eoUnarMinus:
    case eoRef:
    case eoAddress: OpUnary(Op); return;
    case eoIs: {
        NeedOperands(2);
        // Examined before the left slot is written: it may hold an object.
        const bool Result = IsOperation(ValueAt(RunStackCount - 2), RightValue());
        MakeWritable(RunStackCount - 2);
        LeftValue() = Variant(Result);
        --RunStackCount;
        return;
    }
    default: break;
    }
    BinaryOperands();
    Variant& L = LeftValue();
    const Variant& R = RightValue();
    switch (Op) {
    case eoDivInt: L = VarIntDiv(L, R); break;
    case eoMod: L = VarMod(L, R); break;
    case eoAnd: L = VarAnd(L, R); break;
    case eoXor: L = VarXor(L, R); break;
    case eoShl: L = VarShl(L, R); break;
    case eoShr: L = VarShr(L, R); break;
    case eoOr:
        // With a True left side R is not converted, so a right value that cannot become Boolean
        // raises no error. The result is Boolean here, whereas a left side of another kind goes to
        // VarOr.
        if (L.Kind() == varBoolean)
            L = Variant(L.RawBool() || R.ToBool());
        else
            L = VarOr(L, R);
        break;
    case eoEq:
    // Comparing with (Op == eoEq) inverts the answer for eoNotEQ: for 1 <> 2, Equal is False, and
    // False == False gives True. eoIn and eoNotIn work the same way.
    case eoNotEQ: L = Variant(Equal(L, R) == (Op == eoEq)); break;
    case eoAbove:
    case eoAboveEq:
    case eoLess:
    case eoLessEq: L = Variant(IsOrdered(Op, Order(L, R))); break;
    case eoIn:
    case eoNotIn: L = Variant(InOperation(L, R) == (Op == eoIn)); break;
    case eoRange:
        // One-character texts give their character codes: 'a'..'e' is 97 to 101, and '1'..'9' is
        // 49 to 57, not 1 to 9. Longer texts are read as numbers, so '12'..'15' is 12 to 15.
        if (IsOneChar(L) && IsOneChar(R))
            L = Variant::OfRange(L.RawText()[0].unicode(), R.RawText()[0].unicode());
        else
            L = Variant::OfRange(std::int32_t(L.ToInt64()), R.ToInt32());
        break;
    default:  // never produced by parsing
        throw EHtScriptException(QStringLiteral("Error in expression"));
    }
    --RunStackCount;
}

const Variant& TScriptExpression::ValueAt(int Slot) const
{
    static const Variant Empty;
    const TExVariable* V = RunStack[size_t(Slot)];
    return V ? V->RawValue() : Empty;
}

bool TScriptExpression::Equal(const Variant& L, const Variant& R)
{
    if (L.IsObject() || R.IsObject()) {
        if (L.IsObject() && R.IsObject())
            return L.Handle() == R.Handle();
        // A reference against a number compares with its 32-bit value.
        const Variant& Ref = L.IsObject() ? L : R;
        const Variant& Num = L.IsObject() ? R : L;
        // The number is taken as unsigned 32-bit, so -1 matches the handle 4294967295. An object
        // against a non-numeric value is never equal.
        return Num.IsNumeric() && Ref.Handle() == std::uint64_t(std::uint32_t(Wrap32(Num.ToInt64())));
    }
    // Has to precede the text comparison, which would put Null through ToString.
    if (L.IsNull() != R.IsNull())
        return false;
    const auto IsStringKind = [](const Variant& V) { return V.Kind() == varUString || V.Kind() == varAnsiString; };
    // One text is enough to compare both sides as text: '1' = 1 is True, but '1.0' = 1 is False.
    if (IsStringKind(L) || IsStringKind(R))
        return L.ToString() == R.ToString();
    return VarEquals(L, R);
}

bool TScriptExpression::IsOperation(const Variant& L, const Variant& R) const
{
    if (R.IsObject()) {
        const auto* Class = qobject_cast<const TScriptClass*>(ObjectHandles::Lookup(R.Handle()));
        const QObject* Obj = L.IsObject() ? ObjectHandles::Lookup(L.Handle()) : nullptr;
        // Descendants of the host class count as well. A right object that is not a class, a class
        // without a host class, or a left value without a live object gives False.
        return Class && Class->HostClass && Obj && Obj->metaObject()->inherits(Class->HostClass);
    }
    // An Integer on the right is taken as a kind number and compared with the kind of L.
    return R.Kind() == varInteger && L.Kind() == R.RawInt();
}

bool TScriptExpression::InOperation(const Variant& L, const Variant& R)
{
    // An object on the right is searched through its enumerator; other values are read as sets.
    if (R.IsObject())
        return Parser().EnumeratorContains(L, *VariantToObject(R));
    return SetMembership(L, R);
}

bool TScriptExpression::SetMembership(const Variant& L, const Variant& R) const
{
    // The first match ends the search and an empty set gives False. For 5 in [1, 3..6] the element
    // 1 fails and the range 3..6 matches.
    for (const Variant& E : R.Items()) {
        if (!E.IsArray()) {
            if (VarEquals(E, L))
                return true;
            continue;
        }
        // A range [lower, upper] as the set constructor builds it.
        const Variant& Lower = E.Element(E.ArrayLow());
        const Variant& Upper = E.Element(E.ArrayLow() + 1);
        // A single character is tested by its code, matching how eoRange stores such bounds: 'c'
        // is 99 and lies within 97 to 101. Other values go through VarCompare, with both bounds
        // included.
        if (IsOneChar(L)) {
            const std::int64_t Code = L.RawText()[0].unicode();
            if (Lower.ToInt64() <= Code && Code <= Upper.ToInt64())
                return true;
        } else if (IsOrdered(eoLessEq, VarCompare(Lower, L)) && IsOrdered(eoLessEq, VarCompare(L, Upper))) {
            return true;
        }
    }
    return false;
}
