#pragma once
// The script engine's tagged value: a kind code and a payload. Kind codes
// 0-9 and 11-21 and the array flag are the OLE Automation variant types; 10
// serves as the declared type Extended; 22, 23, 36, 256, 257 and 258 are
// the engine's own. Copies are deep (arrays copy their elements). Object
// values (kind 22) are handles into the process-wide table of live objects
// (object_handles.h), never addresses.

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <vector>

using TVarKind = std::uint16_t;

enum : TVarKind
{
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varDispatch = 9,
    varExtended = 10,  // declared type only; values are Double
    varBoolean = 11,
    varVariant = 12,  // declared type: any value
    varUnknown = 13,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varUInt64 = 21,
    varObject = 22,
    varRange = 23,
    varRecord = 36,
    varAnsiString = 256,  // 8-bit string
    varAny = 257,
    varUString = 258,  // the language's string
    varArray = 0x2000,
    varTypeMask = 0x0FFF
};

// Arrays nest at most this deep, so copies and comparisons stay bounded.
constexpr int MaxArrayDepth = 256;

// Currency is a 64-bit integer scaled by this.
constexpr std::int64_t CurrencyScale = 10000;

class Variant;
using TVariantArray = std::vector<Variant>;

class Variant
{
public:
    Variant() = default;  // Empty
    Variant(bool V) : FKind(varBoolean) { FPay.b = V; }
    Variant(std::int32_t V) : FKind(varInteger) { FPay.i = V; }
    Variant(std::int64_t V) : FKind(varInt64) { FPay.i = V; }
    Variant(double V) : FKind(varDouble) { FPay.d = V; }
    Variant(const QString& V) : FKind(varUString), FText(V) {}
    Variant(const char* V) : Variant(QString::fromUtf8(V)) {}
    Variant(const void*) = delete;  // no pointers: objects go through handles

    static Variant Null();
    // An integer of an integer kind (2, 3, 16-21), cut to that kind's width.
    static Variant OfInteger(TVarKind Kind, std::int64_t V);
    static Variant OfUInt64(std::uint64_t V);
    static Variant OfCurrency(std::int64_t Scaled);  // value * 10000
    static Variant OfDate(double Days);              // days since 30 December 1899
    static Variant OfSingle(float V);
    static Variant OfAnsiString(const QString& V);  // kind 256, Latin-1 range
    static Variant OfObject(std::uint64_t Handle);  // 0 is nil
    static Variant OfRange(std::int32_t Low, std::int32_t High);
    // Array of ElemKind values (script-built arrays are arrays of varVariant);
    // "Variant arrays nested too deeply" beyond MaxArrayDepth.
    static Variant OfArray(TVariantArray Items, TVarKind ElemKind = varVariant, std::int32_t Low = 0);

    TVarKind Kind() const { return FKind; }
    bool IsEmpty() const { return FKind == varEmpty; }
    bool IsNull() const { return FKind == varNull; }
    bool IsArray() const { return (FKind & varArray) != 0; }
    bool IsObject() const { return FKind == varObject; }
    bool IsText() const { return FKind == varUString || FKind == varOleStr || FKind == varAnsiString; }
    bool IsOrdinal() const;  // integer kinds and Boolean
    bool IsNumeric() const;  // ordinals, floats, Currency, Date
    bool IsFloat() const { return FKind == varSingle || FKind == varDouble || FKind == varDate; }
    // Empty, Null, zero numbers and references, False, the empty string.
    bool IsZeroPayload() const;

    // Raw payloads, no conversion: valid only for the matching kinds.
    std::int64_t RawInt() const { return FPay.i; }    // signed integer kinds, Currency scaled
    std::uint64_t RawUInt() const { return FPay.u; }  // LongWord, UInt64, Object handle
    double RawDouble() const { return FPay.d; }       // Single, Double, Date
    bool RawBool() const { return FPay.b; }
    const QString& RawText() const { return FText; }
    std::uint64_t Handle() const { return FPay.u; }
    std::int32_t RangeLow() const { return FRange.Low; }
    std::int32_t RangeHigh() const { return FRange.High; }

    // Fast paths for evaluation: replace the payload and kind in place.
    void SetInt32(std::int32_t V);
    void SetDouble(double V);
    // Same payload, other kind label (an object reference relabelled Integer).
    void Relabel(TVarKind Kind) { FKind = Kind; }

    // OLE Automation coercions; impossible ones raise EVariantError.
    std::int32_t ToInt32() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;
    double ToDouble() const;
    std::int64_t ToCurrency() const;  // scaled by 10000
    bool ToBool() const;
    QString ToString() const;
    // The value converted to Kind (VarAsType); Null raises, Empty gives 0
    // or the empty text.
    Variant AsType(TVarKind Kind) const;

    // Arrays: bounds and elements; a non-array raises "Variant is not an array".
    TVarKind ElemKind() const;
    std::int32_t ArrayLow() const;
    std::int32_t ArrayHigh() const;
    qsizetype ArrayCount() const;
    const Variant& Element(std::int32_t Index) const;    // "Variant array index out of bounds"
    void SetElement(std::int32_t Index, Variant Value);  // by value: A may take itself
    const TVariantArray& Items() const;

    // Structural identity: same kind and equal payload (used by tests and
    // caches; script equality is VarEquals).
    bool Identical(const Variant& Other) const;

private:
    Variant(TVarKind Kind, std::uint64_t Bits);
    [[noreturn]] void NotAnArray() const;
    static void CheckDepth(int Depth);

    TVarKind FKind = varEmpty;
    std::uint16_t FDepth = 0;  // array nesting: 0 for scalars
    union
    {
        std::int64_t i;
        std::uint64_t u;
        double d;
        bool b;
    } FPay{0};
    struct
    {
        std::int32_t Low = 0;
        std::int32_t High = 0;
    } FRange;  // range bounds, array low bound
    QString FText;
    TVariantArray FItems;
};

// The shown name of a data type code: "Integer", "array of String", "" ...
QString DataTypeName(int Code);

// The data type code of a type the host describes through its meta types:
// 257 for none, 22 for object pointers, 36 for gadgets (records), 0x2102
// for string lists, 3 for enumerations and other integers ...
int DataTypeOfHostType(QMetaType T);

// Generic arithmetic (OLE Automation): numbers combine in a kind wide enough
// for both; Null gives Null; Empty counts as 0 or ''; texts concatenate with
// "+"; a text with a number is converted strictly (EVariantError when it is
// not a number); Booleans count as -1 and 0.
Variant VarAdd(const Variant& L, const Variant& R);
Variant VarSub(const Variant& L, const Variant& R);
Variant VarMul(const Variant& L, const Variant& R);
// Always a float; "/" by zero raises "Floating point division by zero".
Variant VarRDiv(const Variant& L, const Variant& R);
// Truncating toward zero; by zero raises "Division by zero".
Variant VarIntDiv(const Variant& L, const Variant& R);
Variant VarMod(const Variant& L, const Variant& R);
// Boolean for two Booleans, bitwise on integers.
Variant VarAnd(const Variant& L, const Variant& R);
Variant VarOr(const Variant& L, const Variant& R);
Variant VarXor(const Variant& L, const Variant& R);
Variant VarShl(const Variant& L, const Variant& R);
Variant VarShr(const Variant& L, const Variant& R);
Variant VarNot(const Variant& V);
Variant VarNeg(const Variant& V);

enum class TVarOrder
{
    Less,
    Equal,
    Greater,
    NotComparable
};
// Ordering: numbers numerically, texts as texts (code units), a text against
// a number after converting the text; Null and Empty sort first.
TVarOrder VarCompare(const Variant& L, const Variant& R);
// Value equality: numbers by value across kinds, two Nulls equal, Null
// against anything else unequal, texts exactly.
bool VarEquals(const Variant& L, const Variant& R);
