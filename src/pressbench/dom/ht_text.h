#pragma once
// String and number routines of the HTML engine: prefix tests, tokenising,
// character classes, the engine's number parsers and its compact number
// formatter, Latin-1 and UTF-8 conversions, font keys and processor features.
// Positions are 1-based, a character is one UTF-16 code unit.

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaEnum>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <vector>

using THtBytes = QByteArray;
using TCardinalArray = std::vector<quint32>;

enum THtFontStyle
{
    hfsBold,
    hfsItalic,
    hfsUnderline,
    hfsStrikeOut,
    hfsThin,
    hfsUltraLight,
    hfsLight,
    hfsMedium,
    hfsSemibold,
    hfsExtrabold,
    hfsBlack
};

// A set of THtFontStyle.
class THtFontStyles
{
public:
    constexpr THtFontStyles() = default;
    constexpr THtFontStyles(std::initializer_list<THtFontStyle> Styles)
    {
        for (const THtFontStyle S : Styles)
            FBits |= Bit(S);
    }
    constexpr bool Contains(THtFontStyle S) const { return (FBits & Bit(S)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr THtFontStyles& operator+=(THtFontStyle S)
    {
        FBits |= Bit(S);
        return *this;
    }
    constexpr THtFontStyles& operator-=(THtFontStyle S)
    {
        FBits &= quint16(~Bit(S));
        return *this;
    }
    friend constexpr bool operator==(THtFontStyles, THtFontStyles) = default;

private:
    static constexpr quint16 Bit(THtFontStyle S) { return quint16(1u << unsigned(S)); }
    quint16 FBits = 0;
};

enum THtFontStretch
{
    fsUndefined,
    fsUltraCondensed,
    fsExtraCondensed,
    fsCondensed,
    fsSemiCondensed,
    fsStretchNormal,
    fsSemiExpanded,
    fsExpanded,
    fsExtraExpanded,
    fsUltraExpanded
};

// Fixed engine options: always False, only their False behaviour exists.
constexpr bool HtKeepStyleBaseURL()
{
    return false;
}
constexpr bool HtKeepCSSBOM()
{
    return false;
}
constexpr bool HtShowInvisibleChars()
{
    return false;
}
constexpr bool HtIgnoreRTLGlyphs()
{
    return false;
}
constexpr bool HtNamedColorsAllowAll()
{
    return false;
}

// Prefix, suffix and search.
// Value of a hexadecimal digit; -1 for any other character.
constexpr int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
inline int HexDigitValue(QChar c)
{
    return HexDigitValue(c.unicode());
}

bool StrStartsWith(QStringView S, QStringView Prefix);  // False for an empty Prefix
bool RawStartsWith(QByteArrayView S, QByteArrayView Prefix);
bool StrEndsWith(QStringView S, QStringView Suffix);  // True for an empty Suffix
int CharPosFrom(QChar Ch, QStringView S, int Start);  // 0 when absent
bool StrMatchesAny(QStringView S, std::initializer_list<QStringView> Values);
bool StrMatchesAny(QStringView S, const QStringList& Values);
int PosOfAnyFrom(QStringView Delimiters, QStringView S, int Start);

// Tokenising, splitting, replacing.
void CutToken(QString& S, QStringView Delimiters, bool SkipLeading, QString& Token);
QStringList SplitString(const QString& S, QStringView Delimiters);
QString ReplaceAll(const QString& S, QStringView OldText, QStringView NewText);
void ReplaceCharInPlace(QString& S, QChar OldChar, QChar NewChar);
void AppendWithSep(QString& S, const QString& Text, const QString& Sep);
// Frees the object of every item of a string list with objects (such as
// TFastStringList<T>); the items stay, their objects become null.
template <class TList>
void FreeStringListObjects(TList& List)
{
    for (int I = 0; I < List.Count(); ++I) {
        delete List.Objects(I);
        List.SetObject(I, nullptr);
    }
}

// Classes of characters.
bool IsBlankStr(QStringView S);       // every character U+0020 or below
bool IsWhiteSpaceStr(QStringView S);  // TAB, LF, CR, blank, U+00A0
bool IsRTLChar(QChar Ch);
bool IsInvisibleChar(QChar Ch);
bool HasInvisibleChars(QStringView S, int Start, int Count);  // Count < 0: to the end
QString StripInvisibleChars(const QString& S);
// Map[k] is the 0-based index in S of the k-th kept character; when nothing
// is stripped the result is S and Map is empty.
QString StripInvisibleCharsMap(const QString& S, std::vector<int>& Map);

// Numbers.
double FastStrToFloat(QStringView S);  // lenient: 0 for anything not accepted entirely
// Strict; raises Exception "Invalid number <S>". An empty S gives 0.
double StrToFloatSep(const QString& S, QChar DecimalSep, QChar ThousandSep);
int HexStrToInt(QStringView S);
// Compact form for CSS, SVG and PDF text: ties to even, no leading zero
// (.5), no trailing zeros, no point when the value rounds to an integer.
QString FloatToStrDec(int Decimals, double Value);
// Pattern formatting ("0.##", "#,##0.00", "0.0E+00", sections split by ";")
// with "." as decimal and a blank as thousands separator.
QString FormatFloatDot(const QString& Format, double Value);
// Saturates at the ends of the int range; NaN gives 0.
int RoundHalfAway(double Value);
bool IntInRange(int Value, int Min, int Max);
bool FloatInRange(float Value, float Min, float Max);
// Removes every "-" from Name and looks up Prefix + Name among the keys of
// EnumType without regard to ASCII case; found when the value is >= 0.
bool TryEnumValueFromName(const QString& Prefix, const QString& Name, const QMetaEnum& EnumType, int& Value);
void FillLongs(quint32 Value, quint32* P, int Count);

// Conversions.
// Widens Count bytes from the 0-based Offset (Count < 0: to the end).
QString RawToStringLatin1(QByteArrayView Raw, int Offset = 0, int Count = -1);
THtBytes StringToBytesLatin1(QStringView S);
THtBytes StrToUTF8Bytes(QStringView S);
// "family|weight|style": Weight 0 or not a number gives 400, Style is clamped
// to 0..2; both are 0 unless the key has exactly three items.
QString ParseFontKey(const QString& Key, int& Weight, int& Style);
int FontStyleToWeight(THtFontStyles Styles);

// The UTF-8 bytes of every code unit 0..65535 (lone surrogates as three bytes).
struct THtUtf8Entry
{
    quint8 Bytes[3];
    quint8 Count;
};
// Builds the table (start-up); later calls do nothing.
void InitUtf8Table();
const THtUtf8Entry* Utf8Table();  // 65536 entries; built on first use if needed

// Processor features, queried on every call (False off x86).
bool CpuHasSSE2();
bool CpuHasSSE42();
// Start-up detection that selects the vector loops of this unit.
void InitCpuFeatures();
bool CpuFeaturesDetected();
