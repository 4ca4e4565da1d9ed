/*
 * Turns numeric cell values into text, and format indexes, error codes and packed RK numbers into
 * what they stand for. A caller takes a format from BuiltinNumberFormat and passes its text to
 * FormatExcelValue, which sends date and time patterns through a character-by-character walk and
 * the rest to the number formatter. Nothing here keeps state between calls, so the order of calls
 * does not matter.
 */
#include "pressbench/office/excel/excel_numbers.h"

#include "pressbench/dom/ht_text.h"

#include <QDate>

#include <array>
#include <cmath>
#include <cstring>

namespace {

struct TBuiltin
{
    int Index;
    const char16_t* Format;
    // Uses the same codes as TExcelNumberFormat::Kind, into which it is copied.
    int Kind;
};

constexpr TBuiltin Builtins[] = {
    {1, u"0", 1},
    {2, u"0.00", 1},
    {3, u"#,##0", 1},
    {4, u"#,##0.00", 1},
    {9, u"0%", 1},
    {10, u"0.00%", 1},
    {11, u"0.00E+00", 1},
    {12, u"# ?/?", 1},
    {13,
     u"# ?"
     u"?/??",
     1},
    // The short date of the fixed locale.
    {14, u"m/d/yyyy", 4},
    {15, u"d-mmm-yy", 4},
    {16, u"d-mmm", 4},
    {17, u"mmm-yy", 4},
    {18, u"h:mm AM/PM", 5},
    {19, u"h:mm:ss AM/PM", 5},
    {20, u"h:mm", 5},
    {21, u"h:mm:ss", 5},
    {22, u"m/d/yyyy h:mm", 6},
    {27, u"[$-404]e/m/d", 4},
    {30, u"m/d/yy", 4},
    {36, u"[$-404]e/m/d", 4},
    {37, u"#,##0_);(#,##0)", 1},
    {38, u"#,##0_);[Red]", 1},
    {39, u"#,##0.00_);(#,##0.00)", 1},
    {40, u"#,##0.00_);[Red]", 1},
    {44, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", 1},
    {45, u"mm:ss", 5},
    {46, u"[h]:mm:ss", 5},
    {47, u"mm:ss.0", 5},
    {48, u"##0.0E+0", 1},
    {50, u"[$-404]e/m/d", 4},
    {55, u"yyyy/mm/dd", 4},
    {57, u"[$-404]e/m/d", 4},
    {59, u"t0", 1},
    {60, u"t0.00", 1},
    {61, u"t#,##0", 1},
    {62, u"t#,##0.00", 1},
    {67, u"t0%", 1},
    {68, u"t0.00%", 1},
    {69, u"t# ?/?", 1},
    {70,
     u"t# ?"
     u"?/??",
     1},
};

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Starts with Monday because QDate::dayOfWeek gives 1 for Monday and 7 for Sunday.
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// C must be in lower case, as only the format's character is folded. "MMM" and "mmm" both count 3.
int RunLength(const QString& F, int i, QChar C)
{
    int n = 0;
    while (i + n < F.size() && F[i + n].toLower() == C)
        ++n;
    return n;
}

QString Two(int V)
{
    return QString::number(V).rightJustified(2, u'0');
}

QString FormatDateTime(const QString& F, double Value)
{
    // Whole seconds, rounded, as the cell shows them.
    const double Seconds = std::round(Value * 86400.0);
    // Beyond three million days either way, or for a value that is not finite, the plain number is
    // shown. This also keeps the conversion to qint64 below within range.
    if (!std::isfinite(Seconds) || std::fabs(Seconds) > 86400.0 * 3.0e6)
        return FormatFloatDot(QStringLiteral("0.######"), Value);
    const qint64 Total = qint64(Seconds);
    qint64 Days = Total / 86400;
    qint64 Rest = Total % 86400;
    // Integer division rounds toward zero, so a negative value needs its time of day moved into
    // the day before: -0.25 gives Days 0 and Rest -21600, which become -1 and 64800, that is 18:00
    // on 29 December 1899.
    if (Rest < 0) {
        Rest += 86400;
        --Days;
    }
    const QDate Date = QDate(1899, 12, 30).addDays(Days);
    const int Hour = int(Rest / 3600), Minute = int(Rest / 60 % 60), Second = int(Rest % 60);
    const double Fraction = Value * 86400.0 - std::floor(Value * 86400.0);
    // Looked up in the whole format in advance, because the hour usually stands before the marker
    // that makes it a twelve-hour one.
    const bool TwelveHour = F.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                            || F.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString Out;
    bool AfterHour = false;
    for (int i = 0; i < F.size();) {
        const QChar C = F[i].toLower();
        if (C == u'"') {
            const int End = F.indexOf(u'"', i + 1);
            // Quoted text is copied without its quotes; when the closing quote is missing, it runs
            // to the end of the format.
            Out += F.mid(i + 1, (End < 0 ? F.size() : End) - i - 1);
            i = End < 0 ? int(F.size()) : End + 1;
        } else if (C == u'\\' && i + 1 < F.size()) {
            Out += F[i + 1];
            i += 2;
        } else if (C == u'[') {
            // Brackets with h, m or s show elapsed time instead of the time of day: 1.5 gives 36
            // for "[h]", 2160 for "[m]" and 129600 for "[s]". A locale mark such as "[$-404]"
            // yields no text.
            const int End = F.indexOf(u']', i);
            const QString Inside = F.mid(i + 1, (End < 0 ? F.size() : End) - i - 1).toLower();
            if (Inside.startsWith(u'h'))
                Out += QString::number(Days * 24 + Hour);
            else if (Inside.startsWith(u'm'))
                Out += QString::number((Days * 24 + Hour) * 60 + Minute);
            else if (Inside.startsWith(u's'))
                Out += QString::number(Total);
            i = End < 0 ? int(F.size()) : End + 1;
        } else if (F.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // The marker is consumed as a whole, otherwise its "M" would be read as a month or
            // minute.
            Out += Hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
        } else if (F.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            Out += Hour < 12 ? u'A' : u'P';
            i += 3;
        } else if (C == u'y' || C == u'e') {
            const int n = RunLength(F, i, C);
            // Only "y" and "yy" shorten the year to two digits; a single "e" shows it in full.
            Out += n <= 2 && C == u'y' ? Two(Date.year() % 100) : QString::number(Date.year());
            i += n;
        } else if (C == u'd') {
            const int n = RunLength(F, i, C);
            if (n >= 4)
                Out += QLatin1String(DayNames[Date.dayOfWeek() - 1]);
            else if (n == 3)
                Out += QLatin1String(DayNames[Date.dayOfWeek() - 1]).left(3);
            else
                Out += n == 2 ? Two(Date.day()) : QString::number(Date.day());
            i += n;
        } else if (C == u'h') {
            const int n = RunLength(F, i, C);
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            const int Shown = TwelveHour ? (Hour % 12 == 0 ? 12 : Hour % 12) : Hour;
            Out += n >= 2 ? Two(Shown) : QString::number(Shown);
            AfterHour = true;
            i += n;
        } else if (C == u'm') {
            const int n = RunLength(F, i, C);
            // Minutes follow an hour or precede seconds; otherwise a month.
            int k = i + n;
            while (k < F.size() && !F[k].isLetter())
                ++k;
            // In "h:mm" the flag AfterHour decides, in "mm:ss" the next letter does, and in
            // "m/d/yyyy" neither holds, so it is the month. Three or more letters are a month in
            // any place.
            const bool Minutes = n <= 2 && (AfterHour || (k < F.size() && F[k].toLower() == u's'));
            if (Minutes)
                Out += n == 2 ? Two(Minute) : QString::number(Minute);
            else if (n >= 4)
                Out += QLatin1String(MonthNames[Date.month() - 1]);
            else if (n == 3)
                Out += QLatin1String(MonthNames[Date.month() - 1]).left(3);
            else
                Out += n == 2 ? Two(Date.month()) : QString::number(Date.month());
            // The hour has had its minutes; a later "m" is judged anew.
            AfterHour = false;
            i += n;
        } else if (C == u's') {
            const int n = RunLength(F, i, C);
            Out += n >= 2 ? Two(Second) : QString::number(Second);
            i += n;
            if (i + 1 < F.size() && F[i] == u'.' && F[i + 1] == u'0') {
                int Zeros = 0;
                while (i + 1 + Zeros < F.size() && F[i + 1 + Zeros] == u'0')
                    ++Zeros;
                Out += u'.' + QString::number(qint64(Fraction * std::pow(10, Zeros))).rightJustified(Zeros, u'0');
                i += 1 + Zeros;
            }
        } else {
            // "_" and "*" take the next character as a width or fill character, so both are
            // skipped without output. At the end of the format this steps past the size, which the
            // loop condition allows for.
            if (C == u'_' || C == u'*')
                i += 2;
            else
                Out += F[i++];
        }
    }
    return Out;
}

}  // namespace

TExcelNumberFormat BuiltinNumberFormat(int Index)
{
    for (const TBuiltin& B : Builtins)
        if (B.Index == Index)
            return {QString::fromUtf16(B.Format), B.Kind};
    return {};
}

QString FormatExcelValue(const QString& Format, double Value)
{
    if (Format.isEmpty())
        return FormatFloatDot(QStringLiteral("0.######"), Value);
    // Scaled before the pattern is applied: 0.25 reaches the formatter as 25.
    if (Format.contains(u'%'))
        Value *= 100;
    const QString Lower = Format.toLower();
    if (Lower.contains(u'y') || Lower.contains(u'd') || Lower.contains(u'm'))
        return FormatDateTime(Format, Value);
    return FormatFloatDot(Format, Value);
}

QString ExcelErrorText(int Code)
{
    switch (Code) {
    case 0: return QStringLiteral("#NULL!");
    case 7: return QStringLiteral("#DIV/0!");
    case 15: return QStringLiteral("#VALUE!");
    case 23: return QStringLiteral("#REF!");
    case 29: return QStringLiteral("#NAME?");
    case 36: return QStringLiteral("#NUM!");
    case 42: return QStringLiteral("#N/A");
    case 43: return QStringLiteral("#GETTING_DATA");
    default: return {};
    }
}

// The two lowest bits are flags and the upper 30 carry the number. 49383 is 12345 * 4 + 3, so it
// is the integer 12345 divided by 100, or 123.45.
double ExcelRkValue(quint32 Rk)
{
    double Value;
    if (Rk & 2) {
        // The shift is made on a signed number so that negative integers keep their sign.
        Value = double(qint32(Rk) >> 2);
    } else {
        // The 30 bits become the top of a double whose other bits are zero: 0x3FF00000 gives 1.0,
        // and 0x3FF00001 gives 0.01.
        const quint64 Bits = quint64(Rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&Value, &Bits, sizeof Value);
    }
    return Rk & 1 ? Value / 100 : Value;
}
