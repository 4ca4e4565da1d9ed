/*
 * Builds script values, answers questions about their kind, and gives checked access to array
 * elements. The kind code decides which storage counts: the 8-byte payload for plain scalars,
 * FText for texts, FItems with FRange.Low for arrays, both FRange bounds for ranges. IsZeroPayload
 * and Identical therefore branch on the kind before they read anything. Arrays also carry a
 * nesting depth, which OfArray and SetElement maintain from the depths stored in the elements, so
 * the limit is enforced without walking the whole tree.
 */
#include "variant.h"

#include "script_errors.h"

#include <algorithm>
#include <bit>

Variant Variant::Null()
{
    return Variant(varNull, 0);
}

// Out-of-range input wraps to the kind's width instead of raising: 300 as varByte is stored as 44,
// and -1 as varLongWord as 4294967295. AsType relies on this to detect overflow. A kind without
// its own case becomes varInt64 with V unchanged.
Variant Variant::OfInteger(TVarKind Kind, std::int64_t V)
{
    Variant R;
    R.FKind = Kind;
    switch (Kind) {
    case varSmallint: R.FPay.i = std::int16_t(V); break;
    case varShortInt: R.FPay.i = std::int8_t(V); break;
    case varByte: R.FPay.i = std::uint8_t(V); break;
    case varWord: R.FPay.i = std::uint16_t(V); break;
    case varInteger: R.FPay.i = std::int32_t(V); break;
    case varLongWord: R.FPay.u = std::uint32_t(V); break;
    case varUInt64: R.FPay.u = std::uint64_t(V); break;
    default:
        R.FKind = varInt64;
        R.FPay.i = V;
        break;
    }
    return R;
}

Variant::Variant(TVarKind Kind, std::uint64_t Bits) : FKind(Kind)
{
    FPay.u = Bits;
}

Variant Variant::OfUInt64(std::uint64_t V)
{
    return Variant(varUInt64, V);
}

Variant Variant::OfCurrency(std::int64_t Scaled)
{
    return Variant(varCurrency, std::uint64_t(Scaled));
}

Variant Variant::OfDate(double Days)
{
    return Variant(varDate, std::bit_cast<std::uint64_t>(Days));
}

Variant Variant::OfSingle(float V)
{
    // Widened to double so that Single, Double and Date share FPay.d and readers need no separate
    // float case.
    return Variant(varSingle, std::bit_cast<std::uint64_t>(double(V)));
}

Variant Variant::OfAnsiString(const QString& V)
{
    Variant R(QString::fromLatin1(V.toLatin1()));
    R.FKind = varAnsiString;
    return R;
}

Variant Variant::OfObject(std::uint64_t Handle)
{
    return Variant(varObject, Handle);
}

Variant Variant::OfRange(std::int32_t Low, std::int32_t High)
{
    Variant R;
    R.FKind = varRange;
    R.FRange.Low = Low;
    R.FRange.High = High;
    return R;
}

Variant Variant::OfArray(TVariantArray Items, TVarKind ElemKind, std::int32_t Low)
{
    Variant R;
    // The mask strips an array flag from ElemKind before the flag is set again: 258 (0x102) gives
    // 0x2102.
    R.FKind = TVarKind(varArray | (ElemKind & varTypeMask));
    R.FRange.Low = Low;
    int Depth = 0;
    for (const Variant& Item : Items)
        Depth = std::max(Depth, int(Item.FDepth));
    // An empty array has depth 1; items of depth 256 would make 257, which raises. The check comes
    // before the narrowing to 16 bits.
    CheckDepth(Depth + 1);
    R.FDepth = std::uint16_t(Depth + 1);
    R.FItems = std::move(Items);
    return R;
}

bool Variant::IsOrdinal() const
{
    switch (FKind) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
    }
}

bool Variant::IsNumeric() const
{
    return IsOrdinal() || IsFloat() || FKind == varCurrency;
}

bool Variant::IsZeroPayload() const
{
    switch (FKind) {
    case varEmpty:
    case varNull: return true;
    case varBoolean: return !FPay.b;
    case varSingle:
    case varDouble:
    // Compared as a number, not as bits, so -0.0 counts as zero too.
    case varDate: return FPay.d == 0;
    default:
        if (IsText())
            return FText.isEmpty();
        if (IsArray())
            return FItems.empty();
        return FPay.u == 0;
    }
}

void Variant::SetInt32(std::int32_t V)
{
    // With a matching kind only the payload is written. Otherwise the reset releases text and
    // items and clears the depth left by the old kind.
    if (FKind != varInteger)
        *this = Variant();
    FKind = varInteger;
    FPay.i = V;
}

void Variant::SetDouble(double V)
{
    if (FKind != varDouble)
        *this = Variant();
    FKind = varDouble;
    FPay.d = V;
}

void Variant::NotAnArray() const
{
    throw EVariantError(QStringLiteral("Variant is not an array"));
}

TVarKind Variant::ElemKind() const
{
    if (!IsArray())
        NotAnArray();
    return FKind & varTypeMask;
}

std::int32_t Variant::ArrayLow() const
{
    if (!IsArray())
        NotAnArray();
    return FRange.Low;
}

std::int32_t Variant::ArrayHigh() const
{
    // An empty array reports Low - 1, so a loop from low to high runs zero times.
    return std::int32_t(ArrayLow() + std::int64_t(FItems.size()) - 1);
}

qsizetype Variant::ArrayCount() const
{
    if (!IsArray())
        NotAnArray();
    return qsizetype(FItems.size());
}

const Variant& Variant::Element(std::int32_t Index) const
{
    // The subtraction is done in 64 bits because Index and the low bound may lie at opposite ends
    // of the 32-bit range. ArrayLow also raises here for a non-array.
    const std::int64_t i = std::int64_t(Index) - ArrayLow();
    if (i < 0 || i >= std::int64_t(FItems.size()))
        throw EVariantError(QStringLiteral("Variant array index out of bounds"));
    return FItems[size_t(i)];
}

void Variant::CheckDepth(int Depth)
{
    if (Depth > MaxArrayDepth)
        throw EVariantError(QStringLiteral("Variant arrays nested too deeply"));
}

void Variant::SetElement(std::int32_t Index, Variant Value)
{
    const std::uint16_t Depth = std::uint16_t(Value.FDepth + 1);
    CheckDepth(Depth);
    // Element checks kind and bounds first, so a bad index raises before anything changes.
    const_cast<Variant&>(Element(Index)) = std::move(Value);
    // The depth only grows: replacing a deep element with a shallow one keeps the old figure,
    // which makes FDepth an upper bound after edits.
    FDepth = std::max(FDepth, Depth);
}

const TVariantArray& Variant::Items() const
{
    if (!IsArray())
        NotAnArray();
    return FItems;
}

bool Variant::Identical(const Variant& Other) const
{
    if (FKind != Other.FKind)
        return false;
    if (IsText())
        return FText == Other.FText;
    if (IsArray()) {
        if (FRange.Low != Other.FRange.Low || FItems.size() != Other.FItems.size())
            return false;
        for (size_t i = 0; i < FItems.size(); ++i)
            if (!FItems[i].Identical(Other.FItems[i]))
                return false;
        return true;
    }
    switch (FKind) {
    case varEmpty:
    case varNull: return true;
    case varBoolean: return FPay.b == Other.FPay.b;
    case varRange: return FRange.Low == Other.FRange.Low && FRange.High == Other.FRange.High;
    // Floats are compared by their bits here: 0.0 and -0.0 differ, while a NaN matches one with
    // the same bits.
    default: return FPay.u == Other.FPay.u;
    }
}

QString DataTypeName(int Code)
{
    if (Code & varArray)
        return QStringLiteral("array of ") + DataTypeName(Code & ~varArray);
    switch (Code) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("SmallInt");
    case varInteger: return QStringLiteral("Integer");
    case varSingle: return QStringLiteral("Single");
    case varDouble: return QStringLiteral("Double");
    case varCurrency: return QStringLiteral("Currency");
    case varDate: return QStringLiteral("Date");
    case varOleStr: return QStringLiteral("OLE String");
    case varDispatch: return QStringLiteral("Dispatch");
    case varExtended: return QStringLiteral("Extended");
    case varBoolean: return QStringLiteral("Boolean");
    case varVariant: return QStringLiteral("Variant");
    case varUnknown: return QStringLiteral("Unknown");
    case varShortInt: return QStringLiteral("ShotInt");
    case varByte: return QStringLiteral("Byte");
    case varWord: return QStringLiteral("Word");
    case varLongWord: return QStringLiteral("LongWord");
    case varInt64: return QStringLiteral("Int64");
    case varUInt64: return QStringLiteral("UInt64");
    case varObject:
    case 73: return QStringLiteral("Object");
    case varRange: return QStringLiteral("Range");
    case varRecord: return QStringLiteral("Record");
    case 72:
    case 74:
    case varAnsiString:
    case varUString: return QStringLiteral("String");
    case varAny: return QStringLiteral("Any");
    default: return {};
    }
}
