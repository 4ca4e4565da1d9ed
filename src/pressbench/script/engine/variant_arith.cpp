// Generic arithmetic, logic and ordering of values (OLE Automation rules):
// integers combine exactly in 128 bits and take the narrowest of Integer,
// Int64 and UInt64 that holds the result, Currency stays scaled, floats and
// texts combine as Double, Null propagates.

#include "variant.h"

#include "script_errors.h"

#include <cmath>
#include <limits>

namespace {

// The __extension__ prefix keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ typedef __int128 TInt128;

enum class TNumClass
{
    Int,
    Currency,
    Float,
    Date
};
enum class TArithOp
{
    Add,
    Sub,
    Mul
};

[[noreturn]] void InvalidOperation()
{
    throw EVariantError(MsgInvalidVariantOperation);
}
[[noreturn]] void VariantOverflow()
{
    throw EVariantError(QStringLiteral("Variant overflow"));
}

// Picks the arithmetic a value takes part in: Empty counts as an integer and a text as a float.
// Null is rejected like objects, arrays and ranges, so operations that propagate Null must test
// for it before calling this.
TNumClass ClassOf(const Variant& V)
{
    if (V.IsEmpty() || V.IsOrdinal())
        return TNumClass::Int;
    if (V.IsText() || V.Kind() == varSingle || V.Kind() == varDouble)
        return TNumClass::Float;
    if (V.Kind() == varDate)
        return TNumClass::Date;
    if (V.Kind() == varCurrency)
        return TNumClass::Currency;
    InvalidOperation();
}

// The exact integer value of an ordinal (or Empty); other kinds rounded.
TInt128 IntOf(const Variant& V)
{
    // Read straight from the unsigned payload, since ToInt64 raises for a UInt64 above the signed
    // maximum.
    if (V.Kind() == varUInt64 || V.Kind() == varLongWord)
        return TInt128(V.RawUInt());
    if (V.IsArray() || V.IsObject() || V.Kind() == varRange)
        InvalidOperation();
    return V.ToInt64();
}

// Integer, Int64 or UInt64, whichever holds V first; Double beyond.
Variant FitInteger(TInt128 V)
{
    // The order of the tests gives the narrowest kind: 2147483647 + 1 fails the first and becomes
    // an Int64, and 2^63 becomes a UInt64. Values below -2^63 have no integer kind left and turn
    // into a Double, which may lose digits.
    if (V >= std::numeric_limits<std::int32_t>::min() && V <= std::numeric_limits<std::int32_t>::max())
        return Variant(std::int32_t(V));
    if (V >= std::numeric_limits<std::int64_t>::min() && V <= std::numeric_limits<std::int64_t>::max())
        return Variant(std::int64_t(V));
    if (V >= 0 && V <= TInt128(std::numeric_limits<std::uint64_t>::max()))
        return Variant::OfUInt64(std::uint64_t(V));
    return Variant(double(V));
}

bool IsTextOrEmpty(const Variant& V)
{
    return V.IsText() || V.IsEmpty();
}

Variant FloatArith(TArithOp Op, const Variant& L, const Variant& R, TNumClass CL, TNumClass CR)
{
    const double A = L.ToDouble();
    const double B = R.ToDouble();
    switch (Op) {
    case TArithOp::Add:
        // One date is enough to make a sum a date, so a date plus 1 is the next day.
        return (CL == TNumClass::Date || CR == TNumClass::Date) ? Variant::OfDate(A + B) : Variant(A + B);
    case TArithOp::Sub:
        // A date minus a date is a number of days.
        return (CL == TNumClass::Date) != (CR == TNumClass::Date) ? Variant::OfDate(A - B) : Variant(A - B);
    case TArithOp::Mul: return Variant(A * B);
    }
    return {};
}

// Expects at least one Currency operand and no float or date, which Arith has already routed
// elsewhere. The 128-bit intermediate lets a product exceed 64 bits before it is scaled back.
Variant CurrencyArith(TArithOp Op, const Variant& L, const Variant& R, TNumClass CL, TNumClass CR)
{
    TInt128 Result;
    switch (Op) {
    case TArithOp::Add: Result = TInt128(L.ToCurrency()) + R.ToCurrency(); break;
    case TArithOp::Sub: Result = TInt128(L.ToCurrency()) - R.ToCurrency(); break;
    case TArithOp::Mul:
    default:
        if (CL == TNumClass::Currency && CR == TNumClass::Currency)
            Result = TInt128(L.RawInt()) * R.RawInt() / CurrencyScale;
        else if (CL == TNumClass::Currency)
            Result = TInt128(L.RawInt()) * IntOf(R);
        else
            Result = IntOf(L) * TInt128(R.RawInt());
        break;
    }
    // Unlike integer results, a Currency that does not fit raises rather than widening to Double.
    if (Result < std::numeric_limits<std::int64_t>::min() || Result > std::numeric_limits<std::int64_t>::max())
        VariantOverflow();
    return Variant::OfCurrency(std::int64_t(Result));
}

Variant IntArith(TArithOp Op, const Variant& L, const Variant& R)
{
    const TInt128 A = IntOf(L);
    const TInt128 B = IntOf(R);
    switch (Op) {
    case TArithOp::Add: return FitInteger(A + B);
    case TArithOp::Sub: return FitInteger(A - B);
    case TArithOp::Mul: {
        // Operands are below 2^64, so only products near 2^128 leave 128 bits.
        const double Estimate = std::fabs(double(A)) * std::fabs(double(B));
        // The limit lies below 2^127, about 1.7e38, so a product that passes fits the signed type
        // despite rounding in the estimate. The square of 2^64 - 1, about 3.4e38, is returned as a
        // Double.
        if (Estimate >= 1.0e38)
            return Variant(double(A) * double(B));
        return FitInteger(A * B);
    }
    }
    return {};
}

Variant Arith(TArithOp Op, const Variant& L, const Variant& R)
{
    // Null is settled before ClassOf, which would raise for it; Null plus an array is therefore
    // Null.
    if (L.IsNull() || R.IsNull())
        return Variant::Null();
    const TNumClass CL = ClassOf(L);
    const TNumClass CR = ClassOf(R);
    // Floats and dates are tested before Currency, so Currency plus Double gives a Double, not a
    // Currency.
    if (CL == TNumClass::Float || CR == TNumClass::Float || CL == TNumClass::Date || CR == TNumClass::Date)
        return FloatArith(Op, L, R, CL, CR);
    if (CL == TNumClass::Currency || CR == TNumClass::Currency)
        return CurrencyArith(Op, L, R, CL, CR);
    return IntArith(Op, L, R);
}

// Operands of div, mod and the bit operations: integers, floats rounded.
TInt128 IntegerOperand(const Variant& V)
{
    ClassOf(V);  // rejects objects, arrays and ranges
    return IntOf(V);
}

Variant WithNull(const Variant& L, const Variant& R, Variant (*Op)(TInt128, TInt128))
{
    // Null wins before the operands are converted and before Op tests for zero, so Null div 0 is
    // Null.
    if (L.IsNull() || R.IsNull())
        return Variant::Null();
    return Op(IntegerOperand(L), IntegerOperand(R));
}

enum class TBitOp
{
    And,
    Or,
    Xor
};

Variant BitOp(TBitOp Op, const Variant& L, const Variant& R)
{
    if (L.IsNull() || R.IsNull())
        return Variant::Null();
    // Only two Booleans stay Boolean. Next to an integer, True counts as -1, all bits set, so True
    // and 6 gives 6.
    if (L.Kind() == varBoolean && R.Kind() == varBoolean) {
        const bool A = L.RawBool();
        const bool B = R.RawBool();
        return Variant(Op == TBitOp::And ? A && B : Op == TBitOp::Or ? A || B : A != B);
    }
    const std::uint64_t A = std::uint64_t(IntegerOperand(L));
    const std::uint64_t B = std::uint64_t(IntegerOperand(R));
    const std::uint64_t Bits = Op == TBitOp::And ? A & B : Op == TBitOp::Or ? A | B : A ^ B;
    // A UInt64 operand keeps the result unsigned. Otherwise the bits are read as signed, so -1 or
    // 0 gives -1 instead of 18446744073709551615.
    if (L.Kind() == varUInt64 || R.Kind() == varUInt64)
        return Variant::OfUInt64(Bits);
    return FitInteger(std::int64_t(Bits));
}

// The left operand alone decides width and result kind; the right one only supplies the count.
// Both directions shift unsigned bits, so a right shift fills with zeros: -1 shr 28 on an Integer
// is 15.
Variant Shift(const Variant& L, const Variant& R, bool Left)
{
    if (L.IsNull() || R.IsNull())
        return Variant::Null();
    const std::uint64_t A = std::uint64_t(IntegerOperand(L));
    const unsigned Count = unsigned(std::uint64_t(IntegerOperand(R)));
    // Counts are taken modulo the operand width, as the processor does.
    if (L.Kind() == varInt64 || L.Kind() == varUInt64) {
        const std::uint64_t Bits = Left ? A << (Count & 63) : A >> (Count & 63);
        return Variant::OfInteger(L.Kind(), std::int64_t(Bits));
    }
    const std::uint32_t A32 = std::uint32_t(A);
    const std::uint32_t Bits = Left ? A32 << (Count & 31) : A32 >> (Count & 31);
    // Kinds narrower than Integer come back as Integer, and the top bit becomes its sign: 1 shl 31
    // is -2147483648.
    return Variant::OfInteger(L.Kind() == varLongWord ? varLongWord : varInteger, std::int64_t(Bits));
}

// Reduces a 128-bit difference to -1, 0 or 1 before it becomes an int; a plain cast would turn a
// difference of 2^32 into 0.
int Sign(TInt128 V)
{
    return V < 0 ? -1 : V > 0 ? 1 : 0;
}

TVarOrder OrderOf(int Cmp)
{
    return Cmp < 0 ? TVarOrder::Less : Cmp > 0 ? TVarOrder::Greater : TVarOrder::Equal;
}

}  // namespace

Variant VarAdd(const Variant& L, const Variant& R)
{
    // Concatenation needs at least one real text, with Empty adding nothing: '1' + '2' is '12'. A
    // text with a number goes to Arith, so '1' + 2 is 3 as a Double, and two Empties give the
    // integer 0.
    if (IsTextOrEmpty(L) && IsTextOrEmpty(R) && (L.IsText() || R.IsText()))
        return Variant(L.RawText() + R.RawText());
    return Arith(TArithOp::Add, L, R);
}

Variant VarSub(const Variant& L, const Variant& R)
{
    return Arith(TArithOp::Sub, L, R);
}

Variant VarMul(const Variant& L, const Variant& R)
{
    return Arith(TArithOp::Mul, L, R);
}

Variant VarRDiv(const Variant& L, const Variant& R)
{
    if (L.IsNull() || R.IsNull())
        return Variant::Null();
    // Called only for the error it raises on operands that are not numbers or texts.
    ClassOf(L);
    ClassOf(R);
    const double B = R.ToDouble();
    if (B == 0)
        throw EVariantError(MsgFloatDivisionByZero);
    return Variant(L.ToDouble() / B);
}

Variant VarIntDiv(const Variant& L, const Variant& R)
{
    return WithNull(L, R, [](TInt128 A, TInt128 B) {
        if (B == 0)
            throw EVariantError(MsgDivisionByZero);
        // Division truncates, so -7 div 2 is -3. In 128 bits the lowest Int64 divided by -1 cannot
        // overflow and becomes a UInt64.
        return FitInteger(A / B);
    });
}

Variant VarMod(const Variant& L, const Variant& R)
{
    return WithNull(L, R, [](TInt128 A, TInt128 B) {
        if (B == 0)
            throw EVariantError(MsgDivisionByZero);
        // The remainder takes the sign of the dividend: -7 mod 2 is -1.
        return FitInteger(A % B);
    });
}

Variant VarAnd(const Variant& L, const Variant& R)
{
    return BitOp(TBitOp::And, L, R);
}
Variant VarOr(const Variant& L, const Variant& R)
{
    return BitOp(TBitOp::Or, L, R);
}
Variant VarXor(const Variant& L, const Variant& R)
{
    return BitOp(TBitOp::Xor, L, R);
}
Variant VarShl(const Variant& L, const Variant& R)
{
    return Shift(L, R, true);
}
Variant VarShr(const Variant& L, const Variant& R)
{
    return Shift(L, R, false);
}

Variant VarNot(const Variant& V)
{
    switch (V.Kind()) {
    case varNull: return V;
    case varBoolean: return Variant(!V.RawBool());
    case varInt64:
    case varUInt64:
    // Kept in the operand's own kind; OfInteger cuts the complement back to width, so not 0 on a
    // LongWord is 4294967295. Narrower kinds take the default branch, where not 5 is -6.
    case varLongWord: return Variant::OfInteger(V.Kind(), std::int64_t(~V.RawUInt()));
    default: return FitInteger(~std::int64_t(IntegerOperand(V)));
    }
}

Variant VarNeg(const Variant& V)
{
    switch (ClassOf(V)) {
    case TNumClass::Float:
        return V.Kind() == varSingle ? Variant::OfSingle(float(-V.RawDouble())) : Variant(-V.ToDouble());
    case TNumClass::Date: return Variant::OfDate(-V.RawDouble());
    case TNumClass::Currency:
        // The lowest 64-bit value has no positive counterpart, so negating it would overflow.
        if (V.RawInt() == std::numeric_limits<std::int64_t>::min())
            VariantOverflow();
        return Variant::OfCurrency(-V.RawInt());
    case TNumClass::Int:
    default: return FitInteger(-IntOf(V));
    }
}

TVarOrder VarCompare(const Variant& L, const Variant& R)
{
    if (L.IsNull() || R.IsNull())
        return TVarOrder::NotComparable;
    if (L.IsObject() || R.IsObject()) {
        // Handles compare as plain integers, and Empty counts as 0, so it equals a nil object.
        const TInt128 A = L.IsObject() ? TInt128(L.Handle()) : IntegerOperand(L);
        const TInt128 B = R.IsObject() ? TInt128(R.Handle()) : IntegerOperand(R);
        return OrderOf(Sign(A - B));
    }
    if (IsTextOrEmpty(L) && IsTextOrEmpty(R))
        return OrderOf(L.RawText().compare(R.RawText()));
    const TNumClass CL = ClassOf(L);
    const TNumClass CR = ClassOf(R);
    // Compared exactly as integers, because doubles cannot tell neighbours above 2^53 apart.
    if (CL == TNumClass::Int && CR == TNumClass::Int)
        return OrderOf(Sign(IntOf(L) - IntOf(R)));
    const double A = L.ToDouble();
    const double B = R.ToDouble();
    return A < B ? TVarOrder::Less : A > B ? TVarOrder::Greater : TVarOrder::Equal;
}

bool VarEquals(const Variant& L, const Variant& R)
{
    // Settled here because VarCompare calls any pair with a Null not comparable, which would make
    // two Nulls unequal.
    if (L.IsNull() || R.IsNull())
        return L.IsNull() && R.IsNull();
    if (L.IsArray() || R.IsArray()) {
        // Low bounds and element kinds play no part, unlike in Identical: arrays are equal when
        // their elements match by position.
        if (!L.IsArray() || !R.IsArray() || L.ArrayCount() != R.ArrayCount())
            return false;
        for (qsizetype i = 0; i < L.ArrayCount(); ++i)
            if (!VarEquals(L.Items()[size_t(i)], R.Items()[size_t(i)]))
                return false;
        return true;
    }
    if (L.IsText() && R.IsText())
        return L.RawText() == R.RawText();
    // A text that is no number equals no number.
    try {
        return VarCompare(L, R) == TVarOrder::Equal;
    } catch (const EVariantError&) {
        return false;
    }
}
