// The standard coercions between value kinds (OLE Automation rules): floats
// round half to even when they become integers, True is -1, Null converts
// to nothing, and impossible conversions raise EVariantError.

#include "variant.h"

#include "script_errors.h"

#include "platform/core/date_time.h"
#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_number_format.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void CannotConvert(TVarKind From, TVarKind To)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(DataTypeName(From), DataTypeName(To)));
}

[[noreturn]] void Overflow(TVarKind From, TVarKind To)
{
    throw EVariantError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                            .arg(DataTypeName(From), DataTypeName(To)));
}

// A decimal number with optional sign, fraction and exponent, blanks around.
bool TextToDouble(const QString& S, double& Result)
{
    const QString T = S.trimmed();
    if (T.isEmpty())
        return false;
    const QChar First = T[0];
    if (!First.isDigit() && First != u'-' && First != u'+' && First != u'.')
        return false;  // no "inf" or "nan" words
    bool Ok = false;
    Result = T.toDouble(&Ok);
    return Ok && std::isfinite(Result);
}

// To is used only to name the target in the error; the result is a double whatever it says.
double TextToNumber(const Variant& V, TVarKind To)
{
    double D = 0;
    if (!TextToDouble(V.RawText(), D))
        CannotConvert(V.Kind(), To);
    return D;
}

// Round half to even, checked against the signed 64-bit range.
std::int64_t RoundToInt64(double D, TVarKind From, TVarKind To)
{
    const double R = std::nearbyint(D);
    // 2^63 itself is excluded because it does not fit a signed 64-bit integer. The test is written
    // negated so that NaN, which fails each comparison, also raises instead of reaching the cast.
    if (!(R >= -9223372036854775808.0 && R < 9223372036854775808.0))
        Overflow(From, To);
    return std::int64_t(R);
}

}  // namespace

std::int64_t Variant::ToInt64() const
{
    switch (FKind) {
    case varEmpty: return 0;
    case varBoolean: return FPay.b ? -1 : 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varInt64: return FPay.i;
    case varLongWord: return std::int64_t(FPay.u);
    case varUInt64:
        // The upper half of the unsigned range has no signed equivalent and raises rather than
        // turning negative.
        if (FPay.u > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            Overflow(FKind, varInt64);
        return std::int64_t(FPay.u);
    case varSingle:
    case varDouble:
    case varDate: return RoundToInt64(FPay.d, FKind, varInt64);
    case varCurrency: {
        // Half to even on the four decimals.
        const std::int64_t Whole = FPay.i / CurrencyScale;
        const std::int64_t Rest = FPay.i % CurrencyScale;
        const std::int64_t Twice = 2 * (Rest < 0 ? -Rest : Rest);
        // Done in integers, so no digits are lost in a double. 2.5 has Whole 2 and Rest 5000: an
        // exact half with an even Whole, so it stays 2. -1.5 has Whole -1, which is odd, and moves
        // away from zero to -2.
        if (Twice > CurrencyScale || (Twice == CurrencyScale && (Whole & 1)))
            return Whole + (Rest < 0 ? -1 : 1);
        return Whole;
    }
    default:
        if (IsText())
            return RoundToInt64(TextToNumber(*this, varInt64), FKind, varInt64);
        // Reached by Null, objects, arrays and ranges, among others.
        CannotConvert(FKind, varInt64);
    }
}

std::int32_t Variant::ToInt32() const
{
    // Rounding and kind checks happen in ToInt64, so the 32-bit limits apply to the rounded value:
    // 2147483647.4 still fits.
    const std::int64_t V = ToInt64();
    if (V < std::numeric_limits<std::int32_t>::min() || V > std::numeric_limits<std::int32_t>::max())
        Overflow(FKind, varInteger);
    return std::int32_t(V);
}

std::uint64_t Variant::ToUInt64() const
{
    if (FKind == varUInt64)
        return FPay.u;
    // Floats from 2^63 upward need their own path, since ToInt64 would raise for them. Smaller
    // ones go through ToInt64 below, where -0.4 rounds to 0 and is accepted but -1 raises.
    if (IsFloat() && FPay.d >= 9223372036854775808.0) {
        const double R = std::nearbyint(FPay.d);
        if (!(R < 18446744073709551616.0))
            Overflow(FKind, varUInt64);
        return std::uint64_t(R);
    }
    const std::int64_t V = ToInt64();
    if (V < 0)
        Overflow(FKind, varUInt64);
    return std::uint64_t(V);
}

double Variant::ToDouble() const
{
    switch (FKind) {
    case varSingle:
    case varDouble:
    case varDate: return FPay.d;
    case varCurrency: return double(FPay.i) / double(CurrencyScale);
    // Listed apart from the other ordinals because the default branch uses ToInt64, which raises
    // for large UInt64 values.
    case varLongWord:
    case varUInt64: return double(FPay.u);
    default:
        if (IsText())
            return TextToNumber(*this, varDouble);
        if (FKind == varEmpty || IsOrdinal())
            return double(ToInt64());
        CannotConvert(FKind, varDouble);
    }
}

std::int64_t Variant::ToCurrency() const
{
    if (FKind == varCurrency)
        return FPay.i;
    // Ordinals are scaled in integers to stay exact; the limit is checked before multiplying, at
    // 922337203685477 either way. UInt64 is left to the path below because ToInt64 could reject
    // it.
    if (IsOrdinal() && FKind != varUInt64) {
        const std::int64_t V = ToInt64();
        if (V > std::numeric_limits<std::int64_t>::max() / CurrencyScale
            || V < std::numeric_limits<std::int64_t>::min() / CurrencyScale)
            Overflow(FKind, varCurrency);
        return V * CurrencyScale;
    }
    // Scaling comes before rounding, which keeps four decimals: 1.23456 becomes 12345.6 and then
    // 12346, or 1.2346.
    return RoundToInt64(ToDouble() * double(CurrencyScale), FKind, varCurrency);
}

bool Variant::ToBool() const
{
    switch (FKind) {
    case varEmpty: return false;
    case varBoolean: return FPay.b;
    case varSingle:
    case varDouble:
    case varDate: return FPay.d != 0;
    default:
        if (IsText()) {
            const QString T = FText.trimmed();
            if (T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (T.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            // Other texts must be numbers: "0" is False, "2" is True, and a word such as "yes"
            // raises.
            return TextToNumber(*this, varBoolean) != 0;
        }
        // A Currency is tested in its scaled form, so even 0.0001 is True.
        if (IsOrdinal() || FKind == varCurrency)
            return FPay.u != 0;
        CannotConvert(FKind, varBoolean);
    }
}

QString Variant::ToString() const
{
    switch (FKind) {
    case varEmpty: return {};
    case varBoolean: return FPay.b ? QStringLiteral("True") : QStringLiteral("False");
    case varSingle:
    case varDouble: return HtFloatToStr(FPay.d);
    case varCurrency: return HtFloatToStr(double(FPay.i) / double(CurrencyScale));
    case varDate: return FormatDateTime(QStringLiteral("c"), FPay.d);
    // Printed from the unsigned payload; read as signed, a UInt64 above 2^63 - 1 would show as
    // negative.
    case varLongWord:
    case varUInt64: return QString::number(FPay.u);
    default:
        if (IsText())
            return FText;
        if (IsOrdinal())
            return QString::number(FPay.i);
        CannotConvert(FKind, varUString);
    }
}

namespace {

double ToDateDays(const Variant& V)
{
    if (!V.IsText())
        return V.ToDouble();
    double D = 0;
    // A plain number is tried first and taken as a count of days, so "2.5" means two and a half
    // days; only other texts are parsed as dates.
    if (TextToDouble(V.RawText(), D))
        return D;
    try {
        return StrToDateTimeFmt(V.RawText().trimmed(), QString());
    } catch (const EConvertError&) {
        throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                .arg(DataTypeName(V.Kind()), DataTypeName(varDate)));
    }
}

}  // namespace

Variant Variant::AsType(TVarKind Kind) const
{
    // Comes before the Null test, so converting Null to Null returns a copy instead of raising.
    if (Kind == FKind)
        return *this;
    if (FKind == varNull)
        CannotConvert(FKind, Kind);
    switch (Kind) {
    case varSmallint:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: {
        // Checked against the target range, as OLE does.
        const std::int64_t V = ToInt64();
        const Variant R = OfInteger(Kind, V);
        // OfInteger wraps silently, so a changed value shows that it did not fit: 300 as Byte
        // comes back as 44 and raises. For the same reason True, which is -1, cannot become a
        // Byte.
        if (R.ToInt64() != V)
            Overflow(FKind, Kind);
        return R;
    }
    case varInteger: return Variant(ToInt32());
    case varUInt64: return OfUInt64(ToUInt64());
    case varSingle: return OfSingle(float(ToDouble()));
    case varDouble: return Variant(ToDouble());
    case varCurrency: return OfCurrency(ToCurrency());
    case varDate: return OfDate(ToDateDays(*this));
    case varBoolean: return Variant(ToBool());
    case varOleStr:
    case varUString: {
        Variant R(ToString());
        // The constructor labels the text varUString, so the requested kind is set afterwards;
        // this matters for varOleStr.
        R.FKind = Kind;
        return R;
    }
    case varAnsiString: return OfAnsiString(ToString());
    default: CannotConvert(FKind, Kind);
    }
}
