#include "pressbench/canvas/ladder/script_font_ladder.h"

#include "pressbench/canvas/ladder/ladder_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

struct TScriptRange
{
    qint32 First;
    qint32 Last;
    TQmScript Script;
};

// Sorted by First, without overlaps.
constexpr TScriptRange ScriptRanges[] = {
    {0x0041, 0x024F, qmScLatin},    {0x0370, 0x052F, qmScLatin},    {0x0530, 0x058F, qmScArmenian},
    {0x0590, 0x05FF, qmScHebrew},   {0x0600, 0x06FF, qmScArabic},   {0x0700, 0x074F, qmScSyriac},
    {0x0750, 0x077F, qmScArabic},   {0x0780, 0x07BF, qmScThaana},   {0x07C0, 0x07FF, qmScAfrican},
    {0x08A0, 0x08FF, qmScArabic},   {0x0900, 0x0DFF, qmScIndic},    {0x0E00, 0x0E7F, qmScThai},
    {0x0E80, 0x0EFF, qmScLao},      {0x0F00, 0x0FFF, qmScTibetan},  {0x1000, 0x109F, qmScMyanmar},
    {0x10A0, 0x10FF, qmScGeorgian}, {0x1100, 0x11FF, qmScHangul},   {0x1200, 0x139F, qmScEthiopic},
    {0x13A0, 0x167F, qmScCherokee}, {0x1780, 0x17FF, qmScKhmer},    {0x1800, 0x18AF, qmScMongolian},
    {0x18B0, 0x18FF, qmScCherokee}, {0x1950, 0x197F, qmScTaiLe},    {0x1980, 0x19DF, qmScNewTaiLue},
    {0x19E0, 0x19FF, qmScKhmer},    {0x1C90, 0x1CBF, qmScGeorgian}, {0x1D00, 0x1FFF, qmScLatin},
    {0x2010, 0x205E, qmScSymbol},   {0x2100, 0x214F, qmScSymbol},   {0x2190, 0x2BFF, qmScSymbol},
    {0x2C60, 0x2C7F, qmScLatin},    {0x2D00, 0x2D2F, qmScGeorgian}, {0x2D30, 0x2D7F, qmScAfrican},
    {0x2D80, 0x2DDF, qmScEthiopic}, {0x3000, 0x303F, qmScHan},      {0x3040, 0x30FF, qmScKana},
    {0x3100, 0x312F, qmScBopomofo}, {0x3130, 0x318F, qmScHangul},   {0x31A0, 0x31BF, qmScBopomofo},
    {0x3400, 0x4DBF, qmScHan},      {0x4E00, 0x9FFF, qmScHan},      {0xA000, 0xA4CF, qmScYi},
    {0xA500, 0xA63F, qmScAfrican},  {0xA720, 0xA7FF, qmScLatin},    {0xA840, 0xA87F, qmScPhagsPa},
    {0xA960, 0xA97F, qmScHangul},   {0xA980, 0xA9DF, qmScJavanese}, {0xA9E0, 0xA9FF, qmScMyanmar},
    {0xAA60, 0xAA7F, qmScMyanmar},  {0xAB00, 0xAB2F, qmScEthiopic}, {0xAB70, 0xABBF, qmScCherokee},
    {0xAC00, 0xD7FF, qmScHangul},   {0xE000, 0xF8FF, qmScPUA},      {0xF900, 0xFAFF, qmScHan},
    {0xFB00, 0xFB06, qmScLatin},    {0xFB13, 0xFB17, qmScArmenian}, {0xFB1D, 0xFB4F, qmScHebrew},
    {0xFB50, 0xFDFF, qmScArabic},   {0xFE70, 0xFEFF, qmScArabic},   {0xFF00, 0xFF64, qmScHan},
    {0xFFA0, 0xFFDF, qmScHangul},   {0xFFE0, 0xFFEF, qmScHan},      {0x1F300, 0x1FAFF, qmScEmoji},
    {0x20000, 0x3134F, qmScHanSMP}, {0xF0000, 0xFFFFD, qmScSPUA},
};

struct TLadder
{
    std::vector<const char16_t*> Own;
    bool Tail;
};

// Indexed by TQmScript; qmScHan is the ladder of the Chinese and absent
// hints.
const std::array<TLadder, 32>& Ladders()
{
    static const std::array<TLadder, 32> Table{{
        {{}, true},
        {{u"Segoe UI", u"Arial", u"Tahoma", u"Times New Roman", u"Microsoft Sans Serif", u"Lucida Sans Unicode"}, true},
        {{u"Segoe UI", u"Sylfaen", u"Arial", u"Tahoma"}, true},
        {{u"Segoe UI", u"Arial", u"Tahoma", u"Times New Roman", u"Microsoft Sans Serif", u"Courier New"}, true},
        {{u"Segoe UI", u"Arial", u"Tahoma", u"Times New Roman", u"Microsoft Sans Serif", u"Courier New"}, true},
        {{u"Segoe UI Historic", u"Estrangelo Edessa"}, true},
        {{u"MV Boli"}, true},
        {{u"Ebrima"}, true},
        {{u"Nirmala UI", u"Mangal", u"Segoe UI Symbol"}, false},
        {{u"Leelawadee UI", u"Tahoma", u"Segoe UI Symbol"}, false},
        {{u"Leelawadee UI", u"Lao UI", u"DokChampa"}, true},
        {{u"Microsoft Himalaya", u"Segoe UI Symbol"}, false},
        {{u"Myanmar Text", u"Pyidaungsu", u"Padauk"}, false},
        {{u"Segoe UI", u"Sylfaen", u"Calibri"}, true},
        {{u"Malgun Gothic", u"Gulim", u"Batang", u"Dotum", u"Microsoft YaHei", u"SimSun", u"MS Gothic",
          u"Segoe UI Symbol"},
         false},
        {{u"Ebrima", u"Nyala", u"Segoe UI Symbol"}, false},
        {{u"Gadugi", u"Plantagenet Cherokee", u"Euphemia"}, true},
        {{u"Leelawadee UI", u"Khmer UI", u"DaunPenh"}, true},
        {{u"Mongolian Baiti"}, true},
        {{u"Microsoft Tai Le"}, true},
        {{u"Microsoft New Tai Lue"}, true},
        {{u"Microsoft Yi Baiti"}, true},
        {{u"Javanese Text"}, true},
        {{u"Microsoft PhagsPa"}, true},
        {{u"MS Gothic", u"Yu Gothic", u"Meiryo", u"Microsoft YaHei", u"SimSun", u"Malgun Gothic", u"Segoe UI Symbol"},
         false},
        {{u"Microsoft JhengHei", u"Microsoft YaHei", u"SimSun"}, true},
        {{}, true},
        {{u"SimSun-ExtB", u"MingLiU-ExtB", u"SimSun-ExtG"}, true},
        {{u"Segoe UI Symbol", u"Segoe UI Emoji"}, false},
        {{u"HCR Batang", u"HCR Dotum"}, true},
        {{}, false},
        {{u"Segoe UI Symbol"}, true},
    }};
    return Table;
}

const TLadder JapaneseHan{{u"MS Gothic", u"Yu Gothic", u"Meiryo"}, true};
const TLadder KoreanHan{{u"Malgun Gothic", u"Gulim", u"Batang", u"Dotum"}, true};

void BuildLadder(const TLadder& Ladder, QStringList& Families)
{
    Families.clear();
    for (const char16_t* Name : Ladder.Own)
        Families.append(QString::fromUtf16(Name));
    if (!Ladder.Tail)
        return;
    const qsizetype Own = Families.size();
    for (const QString& Name : CommonCJKTail())
        if (std::none_of(Families.begin(), Families.begin() + Own,
                         [&](const QString& F) { return F.compare(Name, Qt::CaseInsensitive) == 0; }))
            Families.append(Name);
}

bool InRange(qint32 c, qint32 First, qint32 Last)
{
    return c >= First && c <= Last;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

qint32 JoinSurrogates(char16_t High, char16_t Low)
{
    return 0x10000 + (qint32(High) - 0xD800) * 0x400 + (qint32(Low) - 0xDC00);
}

void Count(TQmCJKCensus& Census, int Kind)
{
    if (Kind == 1)
        ++Census.Kana;
    else if (Kind == 2)
        ++Census.Hangul;
    else if (Kind == 3)
        ++Census.Han;
}

// One iconv converter per code page and thread: from a UTF-16LE code unit,
// with no transliteration, so a character the code page lacks fails.
class TCodePageEncoders
{
public:
    ~TCodePageEncoders()
    {
        for (const auto& [CodePage, Cd] : FEncoders)
            if (Cd != iconv_t(-1))
                iconv_close(Cd);
    }
    iconv_t For(qint32 CodePage)
    {
        const auto It = FEncoders.find(CodePage);
        if (It != FEncoders.end())
            return It->second;
        const QByteArray Name = CodePage == 54936 ? QByteArray("GB18030") : "CP" + QByteArray::number(CodePage);
        const iconv_t Cd = iconv_open(Name.constData(), "UTF-16LE");
        FEncoders.emplace(CodePage, Cd);
        return Cd;
    }

private:
    std::map<qint32, iconv_t> FEncoders;
};

}  // namespace

const QStringList& CommonCJKTail()
{
    static const QStringList Tail{QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
                                  QStringLiteral("MS Gothic"),       QStringLiteral("Malgun Gothic"),
                                  QStringLiteral("Gulim"),           QStringLiteral("Batang"),
                                  QStringLiteral("Yu Gothic"),       QStringLiteral("Segoe UI Symbol")};
    return Tail;
}

TQmScript ScriptOfCodePoint(qint32 CodePoint)
{
    if (CodePoint < 0x41 || CodePoint > 0x10FFFF || InRange(CodePoint, 0xD800, 0xDFFF))
        return qmScOther;
    const auto* End = std::end(ScriptRanges);
    const auto* It = std::upper_bound(std::begin(ScriptRanges), End, CodePoint,
                                      [](qint32 c, const TScriptRange& R) { return c < R.First; });
    if (It == std::begin(ScriptRanges))
        return qmScOther;
    --It;
    return CodePoint <= It->Last ? It->Script : qmScOther;
}

void GetScriptFontLadder(int Script, TQmCJKHint Hint, QStringList& Families)
{
    if (Script < 0 || Script > qmScSymbol)
        Script = qmScOther;
    if (Script == qmScHan && Hint == qmHintJapanese)
        BuildLadder(JapaneseHan, Families);
    else if (Script == qmScHan && Hint == qmHintKorean)
        BuildLadder(KoreanHan, Families);
    else
        BuildLadder(Ladders()[size_t(Script)], Families);
}

void FallbackFontsForCodePoint(qint32 CodePoint, TQmCJKHint Hint, QStringList& Families)
{
    GetScriptFontLadder(ScriptOfCodePoint(CodePoint), Hint, Families);
}

bool IsCurrencySymbolChar(qint32 CodePoint)
{
    return InRange(CodePoint, 0x20A0, 0x20CF);
}

void GetDefaultFontLadder(QStringList& Families)
{
    Families = {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                QStringLiteral("Times New Roman"), QStringLiteral("Microsoft Sans Serif")};
}

bool IsMathAlphanumericChar(qint32 CodePoint)
{
    return InRange(CodePoint, 0x1D400, 0x1D7FF);
}

void GetMathFontLadder(QStringList& Families)
{
    Families = {QStringLiteral("Segoe UI Symbol"), QStringLiteral("Cambria Math")};
}

bool IsArialUnicodeMS(const QString& Family)
{
    return AsciiLower(TrimControls(Family)) == u"arial unicode ms";
}

int CJKKindOfCodePoint(qint32 c)
{
    if (c < 0x1100)
        return 0;  // below every range here: most text never gets further
    if (InRange(c, 0x3041, 0x3096) || InRange(c, 0x309D, 0x309F) || InRange(c, 0x30A1, 0x30FA)
        || InRange(c, 0x30FD, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9D))
        return 1;
    if (InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3131, 0x318E) || InRange(c, 0xA960, 0xA97F)
        || InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0xD7B0, 0xD7FB) || InRange(c, 0xFFA0, 0xFFDC))
        return 2;
    if (InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF)
        || InRange(c, 0x20000, 0x3134F))
        return 3;
    if (InRange(c, 0x3105, 0x312F) || InRange(c, 0x31A0, 0x31BF))
        return 4;
    return 0;
}

bool TQmCJKCensus::CountText(const char16_t* Text, qint32 Count)
{
    if (!Text)
        return false;
    const TQmCJKCensus Before = *this;
    for (qint32 i = 0; (Count < 0 || i < Count) && Text[i] != 0; ++i) {
        qint32 c = Text[i];
        if (IsHighSurrogate(Text[i]) && (Count < 0 || i + 1 < Count) && IsLowSurrogate(Text[i + 1])) {
            c = JoinSurrogates(Text[i], Text[i + 1]);
            ++i;
        }
        ::Count(*this, CJKKindOfCodePoint(c));
    }
    return Kana != Before.Kana || Hangul != Before.Hangul || Han != Before.Han;
}

TQmCJKHint ClassifyCJKCensus(const TQmCJKCensus& Census)
{
    const qint64 Sum = qint64(Census.Kana) + Census.Hangul + Census.Han;
    if (Census.Kana >= 3 && Sum <= 20 * qint64(Census.Kana))
        return qmHintJapanese;
    if (Census.Hangul >= 3 && Census.Hangul >= Census.Han)
        return qmHintKorean;
    if (Census.Han > 0)
        return qmHintChinese;
    return qmHintNone;
}

bool IsDbcsLeadInRange(qint32 CodePage, char16_t Ch, quint8 Lo, quint8 Hi)
{
    thread_local TCodePageEncoders Encoders;
    const iconv_t Cd = Encoders.For(CodePage);
    if (Cd == iconv_t(-1))
        return false;
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    char In[2] = {char(Ch & 0xFF), char(Ch >> 8)};
    char Out[4];
    char* InPtr = In;
    char* OutPtr = Out;
    size_t InLeft = sizeof(In);
    size_t OutLeft = sizeof(Out);
    if (iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft) == size_t(-1) || InLeft != 0)
        return false;
    // Stateful encodings end with a shift back to the initial state.
    if (iconv(Cd, nullptr, nullptr, &OutPtr, &OutLeft) == size_t(-1))
        return false;
    const size_t Written = sizeof(Out) - OutLeft;
    return Written == 2 && quint8(Out[0]) >= Lo && quint8(Out[0]) <= Hi;
}

void CJKLocaleOfText(const QString& Text, const QString& LocaleHint, qint32 CodePage, QString& Locale)
{
    constexpr qint32 MaxSamples = 20000;
    TQmCJKCensus Census;
    qint32 Simplified = 0;
    qint32 Traditional = 0;
    qint32 Samples = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = Text[i].unicode();
        qint32 c = u;
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(Text[i + 1].unicode())) {
            c = JoinSurrogates(u, Text[i + 1].unicode());
            ++i;
        }
        const int Kind = CJKKindOfCodePoint(c);
        Count(Census, Kind);
        if (Kind == 4)
            ++Traditional;
        if (Kind != 3 || c > 0xFFFF || Samples >= MaxSamples)
            continue;
        ++Samples;
        const bool Gbk = IsDbcsLeadInRange(936, char16_t(c), 0xB0, 0xF7);
        const bool Big5 = IsDbcsLeadInRange(950, char16_t(c), 0xA4, 0xF9);
        if (Gbk && !Big5)
            ++Simplified;
        else if (Big5 && !Gbk)
            ++Traditional;
    }
    Locale.clear();
    switch (ClassifyCJKCensus(Census)) {
    case qmHintNone: return;
    case qmHintJapanese: Locale = QStringLiteral("ja-jp"); return;
    case qmHintKorean: Locale = QStringLiteral("ko-kr"); return;
    case qmHintChinese: break;
    }
    bool Taiwan;
    if (Simplified != Traditional)
        Taiwan = Traditional > Simplified;
    else if (CodePage == 936 || CodePage == 20936 || CodePage == 54936)
        Taiwan = false;
    else if (CodePage == 950)
        Taiwan = true;
    else {
        const QString Hint = AsciiLower(TrimControls(LocaleHint));
        Taiwan = Hint.startsWith(u"zh-tw") || Hint.startsWith(u"zh-hk") || Hint.startsWith(u"zh-mo")
                 || Hint.startsWith(u"zh-hant");
    }
    Locale = Taiwan ? QStringLiteral("zh-tw") : QStringLiteral("zh-cn");
}

TQmCJKHint CJKKindFromLocale(const QString& Text)
{
    QString Locale;
    CJKLocaleOfText(Text, QString(), 0, Locale);
    if (Locale.isEmpty())
        return qmHintNone;
    if (Locale == u"ja-jp")
        return qmHintJapanese;
    return Locale == u"ko-kr" ? qmHintKorean : qmHintChinese;
}
