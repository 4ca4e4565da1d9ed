/*
 * Holds the engine's text routines: searching and splitting strings, classing characters, parsing
 * and printing numbers, and converting between bytes and UTF-16. Functions work on their arguments
 * alone, apart from two pieces of shared state: the processor flags set by InitCpuFeatures and the
 * UTF-8 table built once on demand. Searches count positions from 1 and use 0 for "not found",
 * while the loops inside count from 0. The two decimal parsers share their fraction and exponent
 * readers but differ on bad input: FastStrToFloat answers 0 and StrToFloatSep throws. Printing
 * goes the other way: FloatToStrDec rounds and scales, then hands the digits to one of two text
 * writers.
 */
#include "pressbench/dom/ht_text.h"

#include "pressbench/dom/ht_number_format.h"

#include "platform/core/errors.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Guards the intrinsics and the processor queries; without it WidenBytes has only its plain loop
// and both feature tests answer False.
#define HT_X86 1
#endif

namespace {

// Accepts ASCII digits only, which keeps DigitValue within 0..9; other Unicode digits end a
// number.
bool IsDigit(QChar Ch)
{
    return Ch.unicode() >= u'0' && Ch.unicode() <= u'9';
}

int DigitValue(QChar Ch)
{
    return Ch.unicode() - u'0';
}

// Set by InitCpuFeatures: the vector byte-widening loop may run.
std::atomic<bool> GUseSSE42{false};
// Tells "not yet detected" from "detected but unsupported", which GUseSSE42 alone cannot, being
// False in both cases.
std::atomic<bool> GCpuDetected{false};

}  // namespace

// ---------------------------------------------------------------------------
// Prefix, suffix and search

bool StrStartsWith(QStringView S, QStringView Prefix)
{
    const qsizetype N = Prefix.size();
    // The length test must come first, because the cases below index S up to N - 1 without further
    // checks.
    if (N == 0 || N > S.size())
        return false;
    const char16_t* A = S.utf16();
    const char16_t* B = Prefix.utf16();
    switch (N) {
    case 1: return A[0] == B[0];
    case 2: return A[0] == B[0] && A[1] == B[1];
    case 3: return A[0] == B[0] && A[1] == B[1] && A[2] == B[2];
    case 4: return A[0] == B[0] && A[1] == B[1] && A[2] == B[2] && A[3] == B[3];
    default: return std::memcmp(A, B, size_t(N) * sizeof(char16_t)) == 0;
    }
}

// Like StrStartsWith, an empty Prefix does not match.
bool RawStartsWith(QByteArrayView S, QByteArrayView Prefix)
{
    const qsizetype N = Prefix.size();
    return N > 0 && N <= S.size() && std::memcmp(S.data(), Prefix.data(), size_t(N)) == 0;
}

bool StrEndsWith(QStringView S, QStringView Suffix)
{
    const qsizetype N = Suffix.size();
    if (N > S.size())
        return false;
    // The N == 0 test keeps memcmp from being called with the null pointer an empty view may hold.
    return N == 0 || std::memcmp(S.utf16() + (S.size() - N), Suffix.utf16(), size_t(N) * sizeof(char16_t)) == 0;
}

// For "," in "a,b" with Start 1 the search begins at index 0, hits index 1 and answers 2. A Start
// outside 1..size answers 0.
int CharPosFrom(QChar Ch, QStringView S, int Start)
{
    if (Start < 1 || Start > S.size())
        return 0;
    const qsizetype I = S.indexOf(Ch, Start - 1);
    return I < 0 ? 0 : int(I + 1);
}

bool StrMatchesAny(QStringView S, std::initializer_list<QStringView> Values)
{
    return std::any_of(Values.begin(), Values.end(), [S](QStringView V) { return V == S; });
}

bool StrMatchesAny(QStringView S, const QStringList& Values)
{
    return std::any_of(Values.begin(), Values.end(), [S](const QString& V) { return QStringView(V) == S; });
}

int PosOfAnyFrom(QStringView Delimiters, QStringView S, int Start)
{
    // A Start below 1 is taken as 1 here, whereas CharPosFrom answers 0 for it.
    for (qsizetype I = std::max(Start, 1) - 1; I < S.size(); ++I)
        if (Delimiters.contains(S[I]))
            return int(I + 1);
    return 0;
}

// ---------------------------------------------------------------------------
// Tokenising, splitting, replacing

void CutToken(QString& S, QStringView Delimiters, bool SkipLeading, QString& Token)
{
    Token.clear();
    if (S.isEmpty() || Delimiters.isEmpty())
        return;
    // With delimiter "," and S ",,a,b", SkipLeading gives Token "a" and leaves "b". Without it
    // Token is ",,a" and S becomes ",b", so the separator leads the next token and joining the
    // tokens restores the text.
    qsizetype I = 0;
    while (I < S.size() && Delimiters.contains(S[I]))
        ++I;
    if (I == S.size()) {  // delimiters only
        if (!SkipLeading)
            Token = S;
        S.clear();
        return;
    }
    qsizetype J = I;
    while (J < S.size() && !Delimiters.contains(S[J]))
        ++J;
    if (SkipLeading) {
        Token = S.mid(I, J - I);
        // Takes the one delimiter after the token as well; the min covers a token that runs to the
        // end of S, where there is none.
        S.remove(0, std::min(J + 1, S.size()));
    } else {
        Token = S.left(J);
        S.remove(0, J);
    }
}

// Neighbouring delimiters produce empty items: "a||b" gives "a", "", "b", and "a|" gives "a", "".
// Only an empty S gives an empty list.
QStringList SplitString(const QString& S, QStringView Delimiters)
{
    QStringList Result;
    if (S.isEmpty())
        return Result;
    qsizetype From = 0;
    for (qsizetype I = 0; I < S.size(); ++I)
        if (Delimiters.contains(S[I])) {
            Result.append(S.mid(From, I - From));
            From = I + 1;
        }
    Result.append(S.mid(From));
    return Result;
}

void ReplaceCharInPlace(QString& S, QChar OldChar, QChar NewChar)
{
    // Copy-on-write: S is detached only once an occurrence is found.
    const qsizetype First = S.indexOf(OldChar);
    if (First < 0)
        return;
    // The non-const data() call detaches S, so the pointer is taken after the search; it stays
    // valid because the loop never changes the length.
    QChar* P = S.data();
    for (qsizetype I = First; I < S.size(); ++I)
        if (P[I] == OldChar)
            P[I] = NewChar;
}

// Works left to right over the original text and does not search inserted text again: "aaa" with
// "aa" replaced by "b" gives "ba".
QString ReplaceAll(const QString& S, QStringView OldText, QStringView NewText)
{
    if (OldText.isEmpty() || OldText.size() > S.size())
        return S;
    if (OldText.size() == 1 && NewText.size() == 1) {
        QString Result = S;
        ReplaceCharInPlace(Result, OldText[0], NewText[0]);
        return Result;
    }
    qsizetype Hit = S.indexOf(OldText);
    if (Hit < 0)
        return S;
    QString Result;
    // Sized for a single replacement; further hits that lengthen the text are handled by the
    // growth step in the loop.
    Result.reserve(std::max<qsizetype>(S.size() + NewText.size() - OldText.size(), 16));
    qsizetype From = 0;
    while (Hit >= 0) {
        const qsizetype Needed = Result.size() + (Hit - From) + NewText.size();
        if (Needed > Result.capacity()) {
            // Grow by half (by 65535 characters once large), or to what is needed.
            const qsizetype Cap = Result.capacity();
            const qsizetype Grown = Cap + (Cap >= 131072 ? 65535 : Cap / 2);
            Result.reserve(std::max(Grown, Needed));
        }
        Result.append(QStringView(S).mid(From, Hit - From));
        Result.append(NewText);
        // Continuing behind the whole match keeps matches from overlapping.
        From = Hit + OldText.size();
        Hit = S.indexOf(OldText, From);
    }
    Result.append(QStringView(S).mid(From));
    Result.squeeze();
    return Result;
}

// The separator depends only on S being non-empty, so an empty Text still adds Sep.
void AppendWithSep(QString& S, const QString& Text, const QString& Sep)
{
    if (S.isEmpty())
        S = Text;
    else
        S += Sep + Text;
}

// ---------------------------------------------------------------------------
// Classes of characters

bool IsBlankStr(QStringView S)
{
    return std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() <= 0x20; });
}

// Unlike IsBlankStr this accepts U+00A0 but rejects other control characters such as U+000C. Both
// answer True for an empty string.
bool IsWhiteSpaceStr(QStringView S)
{
    return std::all_of(S.begin(), S.end(), [](QChar C) {
        const char16_t U = C.unicode();
        return U == 9 || U == 10 || U == 13 || U == 0x20 || U == 0xA0;
    });
}

// Tests one code unit, so right-to-left characters above U+FFFF, stored as surrogate pairs, answer
// False.
bool IsRTLChar(QChar Ch)
{
    const char16_t U = Ch.unicode();
    return (U >= 0x0590 && U <= 0x06FF) || (U >= 0x0750 && U <= 0x077F) || (U >= 0x08A0 && U <= 0x08FF)
           || (U >= 0xFB1D && U <= 0xFDFF) || (U >= 0xFE70 && U <= 0xFEFC);
}

// U+200C and U+200D are not in the set, so the joiners that affect shaping survive stripping.
bool IsInvisibleChar(QChar Ch)
{
    const char16_t U = Ch.unicode();
    switch (U) {
    case 0x00AD:
    case 0x034F:
    case 0x17B4:
    case 0x17B5:
    case 0x200B:
    case 0xFEFF: return true;
    default: return (U >= 0x2060 && U <= 0x206F) || (U >= 0xFFF0 && U <= 0xFFF8);
    }
}

bool HasInvisibleChars(QStringView S, int Start, int Count)
{
    const qsizetype From = std::max(Start, 1) - 1;
    if (From >= S.size())
        return false;
    // Start 3 with Count 2 tests indexes 2 and 3; a Count reaching past the end is cut to the size
    // of S.
    const qsizetype To = Count < 0 ? S.size() : std::min<qsizetype>(S.size(), From + Count);
    for (qsizetype I = From; I < To; ++I)
        if (IsInvisibleChar(S[I]))
            return true;
    return false;
}

QString StripInvisibleChars(const QString& S)
{
    std::vector<int> Map;
    return StripInvisibleCharsMap(S, Map);
}

// "a", U+00AD, "b" gives "ab" with Map {0, 2}. An empty Map goes with an unchanged S or with a
// result that lost every character, so check it before indexing.
QString StripInvisibleCharsMap(const QString& S, std::vector<int>& Map)
{
    Map.clear();
    if (!HasInvisibleChars(S, 1, -1))
        return S;
    QString Result;
    Result.reserve(S.size());
    Map.reserve(size_t(S.size()));
    for (qsizetype I = 0; I < S.size(); ++I)
        if (!IsInvisibleChar(S[I])) {
            Result.append(S[I]);
            Map.push_back(int(I));
        }
    return Result;
}

// ---------------------------------------------------------------------------
// Number parsing

namespace {

constexpr int MaxCountedDigits = 7;
// Bounds the exponent for both signs: "1e-17" is refused just as "1e17" is.
constexpr int MaxExponent = 16;

// Reads digits from S at I; the first MaxCountedDigits are accumulated into
// Value (and counted in Counted), further digits are consumed and ignored.
void ReadCountedDigits(QStringView S, qsizetype& I, double& Value, int& Counted)
{
    Counted = 0;
    Value = 0;
    while (I < S.size() && IsDigit(S[I])) {
        // Leading zeros use up the count too, which the callers rely on to scale: "05" gives Value
        // 5 and Counted 2, hence 5 / 100.
        if (Counted < MaxCountedDigits) {
            Value = Value * 10 + DigitValue(S[I]);
            ++Counted;
        }
        ++I;
    }
}

// "e"/"E", an optional "-", digits. Answers False when the exponent is too
// large; Value is scaled otherwise.
bool ApplyExponent(QStringView S, qsizetype& I, double& Value)
{
    // The caller has already checked that this character is "e" or "E".
    ++I;  // the "e"
    bool Negative = false;
    if (I < S.size() && S[I] == u'-') {
        Negative = true;
        ++I;
    }
    double Exp = 0;
    int Counted = 0;
    ReadCountedDigits(S, I, Exp, Counted);
    // Value is still unscaled when this fails, so each caller must discard it: one sets 0, the
    // other throws. With no digits Exp stays 0 and "1e" passes as 1.
    if (Exp > MaxExponent)
        return false;
    const double Power = std::pow(10.0, Exp);
    Value = Negative ? Value / Power : Value * Power;
    return true;
}

}  // namespace

// "-1.25e1" is read as sign -1, integer 1, fraction 25 over 10^2 and exponent 1, giving -12.5. A
// comma also serves as the decimal point, so "1,5" is 1.5.
double FastStrToFloat(QStringView S)
{
    qsizetype I = 0;
    while (I < S.size() && S[I] == u' ')
        ++I;
    if (I == S.size())
        return 0;
    const QChar First = S[I];
    if (!(IsDigit(First) || First == u'+' || First == u',' || First == u'-' || First == u'.'))
        return 0;  // "/" included
    // The sign is held back until the end so that the fraction adds to the magnitude; added to -1,
    // a fraction of .5 would give -0.5.
    double Sign = 1;
    if (First == u'+' || First == u'-') {
        Sign = First == u'-' ? -1 : 1;
        ++I;
    }
    double Value = 0;
    while (I < S.size() && IsDigit(S[I]))
        Value = Value * 10 + DigitValue(S[I++]);
    if (I < S.size() && (S[I] == u'.' || S[I] == u',')) {
        ++I;
        double Fraction = 0;
        int Counted = 0;
        ReadCountedDigits(S, I, Fraction, Counted);
        Value += Fraction / std::pow(10.0, Counted);
    }
    if (I < S.size() && (S[I] == u'e' || S[I] == u'E')) {
        if (!ApplyExponent(S, I, Value))
            Value = 0;
    }
    // Leftover characters void the whole number: "12px" gives 0, not 12, and so does a trailing
    // blank.
    return I == S.size() ? Sign * Value : 0;
}

double StrToFloatSep(const QString& S, QChar DecimalSep, QChar ThousandSep)
{
    if (S.isEmpty())
        return 0;
    const auto Invalid = [&S]() { return Exception(QStringLiteral("Invalid number %1").arg(S)); };
    qsizetype I = 0;
    while (I < S.size() && S[I] == u' ')
        ++I;
    if (I == S.size())
        throw Invalid();
    const QChar First = S[I];
    if (!(IsDigit(First) || First == u'+' || First == u'-' || First == DecimalSep))
        throw Invalid();
    double Sign = 1;
    if (First == u'+' || First == u'-') {
        Sign = First == u'-' ? -1 : 1;
        ++I;
    }
    double Value = 0;
    // Thousands separators are passed over wherever they stand among the integer digits, without
    // checking group sizes: "1 234,5" with "," and a blank gives 1234.5. DecimalSep is tested
    // first and so wins if both are the same character.
    while (I < S.size()) {
        if (IsDigit(S[I]))
            Value = Value * 10 + DigitValue(S[I]);
        else if (S[I] == DecimalSep || S[I] != ThousandSep)
            break;
        ++I;
    }
    if (I < S.size() && S[I] == DecimalSep) {
        ++I;
        double Fraction = 0;
        int Counted = 0;
        ReadCountedDigits(S, I, Fraction, Counted);
        Value += Fraction / std::pow(10.0, Counted);
    }
    if (I < S.size() && (S[I] == u'e' || S[I] == u'E')) {
        if (!ApplyExponent(S, I, Value))
            throw Invalid();
    }
    // Reached with characters left over when the number is followed by something no step above
    // accepts.
    if (I != S.size())
        throw Invalid();
    return Sign * Value;
}

int HexStrToInt(QStringView S)
{
    if (S.startsWith(u"0x"))
        S = S.mid(2);
    // Drops the suffix of the "1Fh" notation, which gives 31.
    if (!S.isEmpty() && (S.back() == u'h' || S.back() == u'H'))
        S.chop(1);
    // Characters are not validated: "g".."z" count 16..35, others -1.
    quint32 Result = 0;
    // Runs from the last digit with unsigned arithmetic, where overflow is defined. After eight
    // digits Power has wrapped to 0, so digits further left add nothing; "FFFFFFFF" ends up as -1.
    quint32 Power = 1;
    for (qsizetype I = S.size() - 1; I >= 0; --I) {
        char16_t C = S[I].unicode();
        if (C >= u'A' && C <= u'Z')
            C = char16_t(C + 32);
        qint32 Digit = -1;
        if (C >= u'0' && C <= u'9')
            Digit = C - u'0';
        else if (C >= u'a' && C <= u'z')
            Digit = C - u'a' + 10;
        Result += quint32(Digit) * Power;
        Power *= 16;
    }
    return qint32(Result);
}

int RoundHalfAway(double Value)
{
    // Values come from documents: NaN gives 0, the rest saturates.
    if (std::isnan(Value))
        return 0;
    // The clamp must precede the cast, since converting an out-of-range double to int is
    // undefined. 2.5 gives 3 and -2.5 gives -3.
    return int(std::clamp(std::round(Value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

bool IntInRange(int Value, int Min, int Max)
{
    return Min <= Value && Value <= Max;
}

// Answers False if any argument is NaN, because such comparisons fail.
bool FloatInRange(float Value, float Min, float Max)
{
    return Min <= Value && Value <= Max;
}

bool TryEnumValueFromName(const QString& Prefix, const QString& Name, const QMetaEnum& EnumType, int& Value)
{
    // With Prefix "fv", the name "small-caps" becomes "fvsmallcaps" and matches a key fvSmallCaps.
    QString Key = Name;
    Key.remove(QLatin1Char('-'));
    Key.prepend(Prefix);
    for (int I = 0; I < EnumType.keyCount(); ++I)
        if (Key.compare(QLatin1StringView(EnumType.key(I)), Qt::CaseInsensitive) == 0) {
            // Value is written even if the key's value is negative and the answer is False; with
            // no matching key it is left alone.
            Value = EnumType.value(I);
            return Value >= 0;
        }
    return false;
}

void FillLongs(quint32 Value, quint32* P, int Count)
{
    if (Count > 0)
        std::fill_n(P, Count, Value);
}

// ---------------------------------------------------------------------------
// Compact number format

namespace {

// Kept a little below 2^63, so that values under it convert to a 64-bit integer without overflow.
constexpr double Int64Range = 9.2e18;

// Indexes run from 0 to 18, which is why FloatToStrDec limits Decimals to 18.
constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Values beyond the 64-bit integers: digits of the (integral) double.
QString HugeIntegerText(double Rounded)
{
    // The largest finite double has 309 integer digits, so the buffer has room for these and a
    // sign.
    char Buf[400];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, Rounded, std::chars_format::fixed, 0);
    return QString::fromLatin1(Buf, R.ptr - Buf);
}

// The text of Scaled / 10^Decimals, written from the right into one buffer:
// no trailing zeros in the fraction, no point without a fraction, no zero
// before the point.
QString ScaledText(double Scaled, int Decimals)
{
    char Buf[64];
    char* const End = Buf + sizeof Buf;
    char* P = End;
    // Scaled must already be integral and below Int64Range in magnitude. For 1250 with Decimals 3
    // the loop drops the 0, writes 5 and 2, then the point, and the next loop writes 1: "1.25".
    quint64 N = quint64(std::fabs(Scaled));
    bool Fraction = false;
    for (int I = 0; I < Decimals; ++I) {
        const int Digit = int(N % 10);
        N /= 10;
        if (Fraction || Digit != 0) {
            *--P = char('0' + Digit);
            Fraction = true;
        }
    }
    if (Fraction)
        *--P = '.';
    // Running at least once makes a plain zero print "0", while the break omits the zero before a
    // fraction, as in ".5".
    do {
        if (N == 0 && Fraction)
            break;
        *--P = char('0' + N % 10);
        N /= 10;
    } while (N > 0);
    // Negative zero does not compare below 0, so a small negative value rounded to zero prints "0"
    // without a sign.
    if (Scaled < 0)
        *--P = '-';
    return QString::fromLatin1(P, End - P);
}

}  // namespace

QString FloatToStrDec(int Decimals, double Value)
{
    if (!std::isfinite(Value))
        return QStringLiteral("0");
    Decimals = std::min(Decimals, 18);             // beyond that a double holds no digits
    const double Rounded = std::nearbyint(Value);  // ties to even
    const double Scale = Decimals <= 0 ? 1.0 : Pow10[Decimals];
    // Catches values whose distance from an integer vanishes at the requested precision: 2.004
    // with 2 decimals gives 0.4 here and prints "2".
    if (Decimals <= 0 || std::fabs(Value - Rounded) * Scale < 0.5)
        return std::fabs(Rounded) >= Int64Range ? HugeIntegerText(Rounded) : ScaledText(Rounded, 0);
    const double Scaled = std::nearbyint(Value * Scale);
    // The scaled value no longer fits the 64-bit digit loop, so the rounded integer is printed
    // without a fraction.
    if (std::fabs(Scaled) >= Int64Range)
        return HugeIntegerText(Rounded);
    return ScaledText(Scaled, Decimals);
}

QString FormatFloatDot(const QString& Format, double Value)
{
    return HtFormatFloat(Format, Value, QLatin1Char('.'), QLatin1Char(' '));
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

void WidenBytes(const uchar* Src, char16_t* Dst, qsizetype Count)
{
    qsizetype I = 0;
#ifdef HT_X86
    // Relaxed order is enough because the flag only selects a loop; both loops write the same
    // units.
    if (GUseSSE42.load(std::memory_order_relaxed)) {
        const __m128i Zero = _mm_setzero_si128();
        // Interleaving eight bytes with zeros forms eight little-endian UTF-16 units. The bound
        // stops reads past Count: 20 bytes take two rounds here and leave four for the loop below.
        for (; I + 8 <= Count; I += 8) {
            const __m128i Bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Src + I));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + I), _mm_unpacklo_epi8(Bytes, Zero));
        }
    }
#endif
    for (; I < Count; ++I)
        Dst[I] = Src[I];
}

}  // namespace

QString RawToStringLatin1(QByteArrayView Raw, int Offset, int Count)
{
    if (Offset < 0 || Offset >= Raw.size())
        return {};
    const qsizetype Available = Raw.size() - Offset;
    // A Count beyond the data is cut to what is available instead of failing.
    const qsizetype N = Count < 0 ? Available : std::min<qsizetype>(Count, Available);
    if (N <= 0)
        return {};
    // The characters start out uninitialised, so WidenBytes has to fill all N of them.
    QString Result(N, Qt::Uninitialized);
    WidenBytes(reinterpret_cast<const uchar*>(Raw.data()) + Offset, reinterpret_cast<char16_t*>(Result.data()), N);
    return Result;
}

// Keeps only the low byte of each unit, so text above U+00FF is altered without notice: U+20AC
// becomes the byte AC.
THtBytes StringToBytesLatin1(QStringView S)
{
    THtBytes Result(S.size(), Qt::Uninitialized);
    char* P = Result.data();
    for (qsizetype I = 0; I < S.size(); ++I)
        P[I] = char(S[I].unicode() & 0xFF);
    return Result;
}

namespace {

THtUtf8Entry GUtf8Table[65536];
std::once_flag GUtf8Once;

void BuildUtf8Table()
{
    // The counter is wider than 16 bits because it must reach 65536 to end the loop. U+00E9 yields
    // C3 A9 and U+20AC yields E2 82 AC.
    for (quint32 C = 0; C < 65536; ++C) {
        THtUtf8Entry& E = GUtf8Table[C];
        if (C < 0x80) {
            E = {{quint8(C), 0, 0}, 1};
        } else if (C < 0x800) {
            E = {{quint8(0xC0 | (C >> 6)), quint8(0x80 | (C & 0x3F)), 0}, 2};
        } else {
            E = {{quint8(0xE0 | (C >> 12)), quint8(0x80 | ((C >> 6) & 0x3F)), quint8(0x80 | (C & 0x3F))}, 3};
        }
    }
}

}  // namespace

void InitUtf8Table()
{
    // call_once lets several threads ask for the table at the same time; latecomers wait until it
    // is complete.
    std::call_once(GUtf8Once, BuildUtf8Table);
}

const THtUtf8Entry* Utf8Table()
{
    InitUtf8Table();
    return GUtf8Table;
}

THtBytes StrToUTF8Bytes(QStringView S)
{
    if (S.isEmpty())
        return {};
    // Conservative surrogate test on the high bytes: anything from D8 up
    // goes through the full encoder, which joins surrogate pairs.
    const char16_t* P = S.utf16();
    for (qsizetype I = 0; I < S.size(); ++I)
        if (P[I] >= 0xD800)
            return S.toUtf8();
    const THtUtf8Entry* Table = Utf8Table();
    // Room for three bytes per unit is needed even for ASCII text, since the loop copies three
    // bytes each time.
    THtBytes Result(S.size() * 3, Qt::Uninitialized);
    char* Out = Result.data();
    for (qsizetype I = 0; I < S.size(); ++I) {
        const THtUtf8Entry& E = Table[P[I]];
        std::memcpy(Out, E.Bytes, 3);
        // Advancing by Count lets the next copy overwrite the surplus bytes; truncate removes
        // those after the last character.
        Out += E.Count;
    }
    Result.truncate(Out - Result.constData());
    return Result;
}

QString ParseFontKey(const QString& Key, int& Weight, int& Style)
{
    // Trimming applies to the ends of the key, not to each item. An empty key splits into no
    // items, hence the test before Items[0] is read.
    const QStringList Items = SplitString(Key.trimmed(), u"|");
    Weight = 0;
    Style = 0;
    if (Items.size() == 3) {
        Weight = HtStrToIntDef(Items[1], 0);
        if (Weight == 0)
            Weight = 400;
        Style = std::clamp(HtStrToIntDef(Items[2], 0), 0, 2);
    }
    return Items.isEmpty() ? QString() : Items[0];
}

int FontStyleToWeight(THtFontStyles Styles)
{
    // The order decides when several weights are set: the heaviest wins, so bold with thin gives
    // 700. Styles without a weight, such as italic, fall through to 400.
    static constexpr struct
    {
        THtFontStyle Style;
        int Weight;
    } Order[] = {
        {hfsBlack, 900},  {hfsExtrabold, 800}, {hfsBold, 700},       {hfsSemibold, 600},
        {hfsMedium, 500}, {hfsLight, 300},     {hfsUltraLight, 200}, {hfsThin, 100},
    };
    for (const auto& O : Order)
        if (Styles.Contains(O.Style))
            return O.Weight;
    return 400;
}

// ---------------------------------------------------------------------------
// Processor features

bool CpuHasSSE2()
{
#ifdef HT_X86
    // Prepares the feature data read by the next call, which may not be set up yet if this runs
    // during static initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

bool CpuHasSSE42()
{
#ifdef HT_X86
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.2");
#else
    return false;
#endif
}

void InitCpuFeatures()
{
    // Stored before GCpuDetected, so a thread that sees detection as done also sees the final
    // choice of loop.
    GUseSSE42.store(CpuHasSSE42());
    GCpuDetected.store(true);
}

bool CpuFeaturesDetected()
{
    return GCpuDetected.load();
}
