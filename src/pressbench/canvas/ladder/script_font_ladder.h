#pragma once
// The script font-fallback ladder: the script class of a code point, the
// families to try, most wanted first, when the chosen font lacks a glyph of
// that class, and the CJK language of a text (Han ideographs need different
// families for Chinese, Japanese and Korean). Every operation is a pure
// function of its arguments and the system's code pages; ladders keep their
// Windows family names, which the "installed" rule maps to Linux families.

#include <QString>
#include <QStringList>
#include <QtGlobal>

enum TQmScript : quint8
{
    qmScOther,
    qmScLatin,
    qmScArmenian,
    qmScHebrew,
    qmScArabic,
    qmScSyriac,
    qmScThaana,
    qmScAfrican,
    qmScIndic,
    qmScThai,
    qmScLao,
    qmScTibetan,
    qmScMyanmar,
    qmScGeorgian,
    qmScHangul,
    qmScEthiopic,
    qmScCherokee,
    qmScKhmer,
    qmScMongolian,
    qmScTaiLe,
    qmScNewTaiLue,
    qmScYi,
    qmScJavanese,
    qmScPhagsPa,
    qmScKana,
    qmScBopomofo,
    qmScHan,
    qmScHanSMP,
    qmScEmoji,
    qmScSPUA,
    qmScPUA,
    qmScSymbol
};

enum TQmCJKHint : quint8
{
    qmHintNone,
    qmHintChinese,
    qmHintJapanese,
    qmHintKorean
};

// Kana, hangul and Han counts of the texts a document has shown; its owner
// zeroes it.
struct TQmCJKCensus
{
    qint32 Kana = 0;
    qint32 Hangul = 0;
    qint32 Han = 0;

    // Adds the kana, hangul and Han code points of Text: Count code units,
    // or up to the terminating NUL when Count is negative; a NUL always
    // ends the text. True when a counter grew.
    bool CountText(const char16_t* Text, qint32 Count);
};

// Microsoft YaHei, SimSun, MS Gothic, Malgun Gothic, Gulim, Batang, Yu
// Gothic, Segoe UI Symbol: the tail most ladders end with.
const QStringList& CommonCJKTail();

TQmScript ScriptOfCodePoint(qint32 CodePoint);
// The hint matters for qmScHan only; a script outside the enumeration gives
// the ladder of qmScOther. Families is replaced.
void GetScriptFontLadder(int Script, TQmCJKHint Hint, QStringList& Families);
void FallbackFontsForCodePoint(qint32 CodePoint, TQmCJKHint Hint, QStringList& Families);

// U+20A0 to U+20CF; the PDF writer gives currency the default ladder.
bool IsCurrencySymbolChar(qint32 CodePoint);
void GetDefaultFontLadder(QStringList& Families);
// U+1D400 to U+1D7FF.
bool IsMathAlphanumericChar(qint32 CodePoint);
void GetMathFontLadder(QStringList& Families);
// "Arial Unicode MS" ignoring ASCII case and surrounding control
// characters and spaces.
bool IsArialUnicodeMS(const QString& Family);

// 1 kana, 2 hangul, 3 Han, 4 bopomofo, 0 anything else.
int CJKKindOfCodePoint(qint32 CodePoint);
TQmCJKHint ClassifyCJKCensus(const TQmCJKCensus& Census);
// "ja-jp", "ko-kr", "zh-cn", "zh-tw" or empty. Simplified and traditional
// Chinese are told apart by which of GBK and Big5 can write the Han
// characters; a tie goes to the code page, then to the locale hint.
void CJKLocaleOfText(const QString& Text, const QString& LocaleHint, qint32 CodePage, QString& Locale);
TQmCJKHint CJKKindFromLocale(const QString& Text);
// Ch converts to exactly two bytes of the code page, without a best-fit or
// default character, and the lead byte lies in [Lo, Hi].
bool IsDbcsLeadInRange(qint32 CodePage, char16_t Ch, quint8 Lo, quint8 Hi);
