/*
 * Reads date and time text by walking a format string and the text side by side. An empty format
 * is first guessed from the text's length and separators, and router clock output is first cut
 * down to a time and a date; both then go through the same reader. Tokens store their fields and
 * move the text position, and the fields are combined into a day number with a day fraction only
 * after the walk. Mismatches raise EConvertError.
 */
#include "pressbench/dom/ht_datetime.h"

#include "pressbench/dom/ht_number_format.h"

#include "platform/core/errors.h"

#include <QDate>

namespace {

constexpr char16_t CyrA = 0x430, CyrV = 0x432, CyrD = 0x434, CyrIe = 0x435, CyrI = 0x438, CyrShortI = 0x439,
                   CyrK = 0x43A, CyrL = 0x43B, CyrM = 0x43C, CyrN = 0x43D, CyrO = 0x43E, CyrP = 0x43F, CyrR = 0x440,
                   CyrS = 0x441, CyrF = 0x444, CyrYa = 0x44F;

// Length of the full English month names, January first.
constexpr int MonthNameLength[12] = {7, 8, 5, 5, 3, 4, 4, 6, 9, 7, 8, 8};

char16_t FoldAscii(QChar C)
{
    const char16_t U = C.unicode();
    return U >= u'A' && U <= u'Z' ? char16_t(U + 32) : U;
}

bool IsDigitChar(QChar C)
{
    return C.unicode() >= u'0' && C.unicode() <= u'9';
}

// Month from the first three characters; 0 when not recognised.
int MonthFromLetters(QStringView T, bool Russian)
{
    // T must hold at least three characters; both callers check this first.
    const char16_t C1 = FoldAscii(T[0]), C2 = FoldAscii(T[1]), C3 = FoldAscii(T[2]);
    // The Cyrillic branch is chosen by the first letter, so English names are recognised in
    // Russian mode as well.
    if (Russian && C1 > 0x80) {
        switch (C1) {
        case CyrA: return C2 == CyrP ? 4 : C2 == CyrV ? 8 : 0;
        case CyrD: return C2 == CyrIe ? 12 : 0;
        case CyrI: return C3 == CyrN ? 6 : C3 == CyrL ? 7 : 0;
        case CyrM: return C3 == CyrR ? 3 : (C3 == CyrShortI || C3 == CyrYa) ? 5 : 0;
        case CyrN: return C2 == CyrO ? 11 : 0;
        case CyrO: return C2 == CyrK ? 10 : 0;
        case CyrS: return C2 == CyrIe ? 9 : 0;
        case CyrF: return C2 == CyrIe ? 2 : 0;
        case CyrYa: return 1;
        default: return 0;
        }
    }
    switch (C1) {
    case u'a': return C2 == u'p' ? 4 : C2 == u'u' ? 8 : 0;
    case u'd': return C2 == u'e' ? 12 : 0;
    case u'f': return C2 == u'e' ? 2 : 0;
    case u'j': return C2 == u'a' ? 1 : C3 == u'n' ? 6 : C3 == u'l' ? 7 : 0;
    case u'm': return C3 == u'r' ? 3 : C3 == u'y' ? 5 : 0;
    case u'n': return C2 == u'o' ? 11 : 0;
    case u'o': return C2 == u'c' ? 10 : 0;
    case u's': return C2 == u'e' ? 9 : 0;
    default: return 0;
    }
}

class TDateTimeReader
{
public:
    TDateTimeReader(const QString& S, const QString& Format) : FS(S), FFormat(Format) {}

    TDateTime Read()
    {
        qsizetype F = 0;
        // The walk stops when either side runs out. "10:15" against "hh:nn:ss" leaves the seconds
        // at 0, and surplus text is ignored. A date cut off before its day or month fails later,
        // because 0 is out of range for both.
        while (F < FFormat.size() && FPos < FS.size())
            F = ReadToken(F);
        return Result();
    }

private:
    int Run(qsizetype F, QChar C) const  // equal format characters from F
    {
        qsizetype E = F;
        while (E < FFormat.size() && FFormat[E] == C)
            ++E;
        return int(E - F);
    }

    // Reads the token at F and answers the next format index.
    qsizetype ReadToken(qsizetype F)
    {
        const QChar C = FFormat[F];
        const int N = Run(F, C);
        switch (C.unicode()) {
        case u'd':
            FDay = ReadDayLike(N == 1);
            FHasDate = true;
            return F + std::min(N, 2);
        case u'h':
            FHour = ReadDayLike(N == 1);
            FHasTime = true;
            return F + std::min(N, 2);
        case u'm':
            FHasDate = true;
            if (N >= 3)
                return ReadMonthName(F, N >= 4);
            FMonth = ReadDayLike(N == 1);  // a negative month fails the range check
            return F + N;
        case u'M':
            if (N < 3)
                break;
            ReadFullEnglishMonth();
            FHasDate = true;
            return F + 3;
        case u'y':
            FHasDate = true;
            if (N >= 3) {
                ReadLongYear();
                return F + 4;
            }
            FYear = TwoDigitYear(ReadInt(2, true));
            return F + 2;
        case u'n':
            FMinute = ReadNonNegative(2, true);
            FHasTime = true;
            return F + 2;
        case u's':
            FSecond = ReadNonNegative(2, false);
            FHasTime = true;
            return F + 2;
        case u'p':
            if (FS[FPos] == u'p')
                FPm = true;
            FPos += 2;
            return F + 2;
        default: break;
        }
        ++FPos;  // a separator skips one text character, whatever it is
        return F + 1;
    }

    // d, h and m: one digit when single, followed by a non-digit and not at
    // the last character; else two characters as an integer.
    int ReadDayLike(bool Single)
    {
        // A single letter still accepts two digits: with "m/d/yyyy", "3/15/2021" takes "3" because
        // "/" follows it, while "12/5/2021" falls through and reads "12". Characters below "0"
        // count as 0.
        if (Single && FPos + 1 < FS.size() && !IsDigitChar(FS[FPos + 1]))
            return std::max(FS[FPos++].unicode() - int(u'0'), 0);
        return ReadInt(2, true);
    }

    int ReadInt(qsizetype Count, bool Trim)
    {
        QStringView Text = QStringView(FS).mid(FPos, Count);
        if (Trim)
            Text = Text.trimmed();
        // Moves by the full Count even when fewer characters were left, so the position can pass
        // the end. Later reads must therefore compare it with the size first, as Read does.
        FPos += Count;
        int Value = 0;
        if (!HtTryStrToInt(Text, Value))
            Fail();
        return Value;
    }

    int ReadNonNegative(qsizetype Count, bool Trim)
    {
        const int Value = ReadInt(Count, Trim);
        if (Value < 0)
            Fail();
        return Value;
    }

    // 59 becomes 2059 and 60 becomes 1960.
    static int TwoDigitYear(int Value) { return Value + (Value < 60 ? 2000 : 1900); }

    void ReadLongYear()
    {
        const qsizetype Remaining = FS.size() - FPos;
        // A long year token also takes a two-digit year: "21 10:00" gives 2021 because its third
        // character is not a digit. With exactly three characters left two are read, and with
        // fewer the read fails. The length test comes first to keep the index inside the text.
        if (Remaining == 3 || (Remaining > 3 && !IsDigitChar(FS[FPos + 2])))
            FYear = TwoDigitYear(ReadInt(2, true));
        else if (Remaining < 3)
            Fail();
        else
            FYear = ReadNonNegative(4, false);
    }

    qsizetype ReadMonthName(qsizetype F, bool Whole)
    {
        // An unrecognised name raises nothing here; unless another token sets the month, it stays
        // 0 and fails the range check in Result.
        if (FS.size() - FPos >= 3) {
            if (const int M = MonthFromLetters(QStringView(FS).mid(FPos, 3), true))
                FMonth = M;
        }
        if (!Whole) {
            FPos += 3;
            return F + 3;
        }
        // The long form passes over the rest of the word, whatever its length, so "March" and
        // "Mar" both end at the separator.
        while (FPos < FS.size()) {
            const QChar C = FS[FPos];
            if (!((FoldAscii(C) >= u'a' && FoldAscii(C) <= u'z') || C.unicode() > 0x80))
                break;
            ++FPos;
        }
        return F + 4;
    }

    void ReadFullEnglishMonth()
    {
        if (FS.size() - FPos < 3)
            return;
        if (const int M = MonthFromLetters(QStringView(FS).mid(FPos, 3), false)) {
            FMonth = M;
            // Moves by the length of the full name, 9 for September, without looking at the
            // remaining letters, so the text must spell the name out. An unrecognised name leaves
            // the position where it was.
            FPos += MonthNameLength[M - 1];
        }
    }

    TDateTime Result() const
    {
        TDateTime Value = 0;
        if (FHasDate) {
            if (FMonth < 1 || FMonth > 12 || FDay < 1 || FDay > 31 || FYear > 9999)
                Fail();
            const QDate D(FYear, FMonth, FDay);
            // Catches what the range check lets through: 31 April, or year 0, which QDate does not
            // have and which remains when the format has no year.
            if (!D.isValid())
                throw EConvertError(QStringLiteral("Invalid argument to date encode"));
            // Day 0 is 30 December 1899, so 1 January 1900 gives 2.
            Value = double(D.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
        }
        if (FHasTime) {
            int Hour = FHour;
            // 3 becomes 15, while 12 stays 12 as noon.
            if (FPm && Hour < 12)
                Hour += 12;
            if (Hour < 0 || Hour > 23 || FMinute > 59 || FSecond > 59)
                Fail();
            // The time is a fraction of a day: 18:00:00 adds 0.75.
            Value += (3600.0 * Hour + 60.0 * FMinute + FSecond) / 86400.0;
        }
        return Value;
    }

    [[noreturn]] void Fail() const
    {
        throw EConvertError(QStringLiteral("Date/time string '%1' does not match mask '%2'").arg(FS, FFormat));
    }

    // Both strings are held by reference, so they must outlive the reader. Callers that pass
    // temporaries have to call Read in the same expression.
    const QString& FS;
    const QString& FFormat;
    qsizetype FPos = 0;
    int FDay = 0, FMonth = 0, FYear = 0, FHour = 0, FMinute = 0, FSecond = 0;
    bool FHasDate = false, FHasTime = false, FPm = false;
};

// The format for a text without one; empty when its length is not known.
QString GuessFormat(const QString& S)
{
    const qsizetype L = S.size();
    const QChar Third = L >= 3 ? S[2] : QChar();
    const QChar Second = L >= 2 ? S[1] : QChar();
    if (L < 12) {
        if (Third == u'.')
            return L == 10 ? QStringLiteral("dd.mm.yyyy") : L == 8 ? QStringLiteral("dd.mm.yy") : QString();
        if (L == 10)
            return Third == u'/' ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("yyyy-mm-dd");
        if (L == 11)
            return QStringLiteral("dd-mmm-yyyy");
        if (L == 9 && Second == u'/')
            return QStringLiteral("m/dd/yyyy");
        if (L == 9 && Third == u'/')
            return QStringLiteral("mm/d/yyyy");
        if (L == 8 && Second == u'/')
            return QStringLiteral("m/d/yyyy");
        // Catches the remaining short texts, so one that is no date at all raises a mismatch in
        // the reader instead of giving 0.
        return QStringLiteral("dd-mmm-yy");
    }
    // Length tells the month's form: "05-03-2021 10:15:30" has 19 characters, "05-mar-2021
    // 10:15:30" has 20.
    if (Third == u'-')
        return L == 19 ? QStringLiteral("dd-mm-yyyy hh:nn:ss") : QStringLiteral("dd-mmm-yyyy hh:nn:ss");
    if (Third != u'.')
        return QStringLiteral("yyyy-mm-dd hh:nn:ss");
    switch (L) {
    case 19: return QStringLiteral("dd.mm.yyyy hh:nn:ss");
    case 18: return QStringLiteral("dd.mm.yyyy h:nn:ss");
    case 16: return QStringLiteral("dd.mm.yyyy hh:nn");
    case 15: return QStringLiteral("dd.mm.yyyy h:nn");
    case 14: return QStringLiteral("dd.mm.yy hh:nn");
    case 13: return QStringLiteral("dd.mm.yy h:nn");
    default: return QString();
    }
}

// "*10:15:30.123 UTC Mon Mar 1 2021" -> "10:15:30 Mar 1 2021".
QString ClockText(const QString& S)
{
    // Without "=" indexOf gives -1, so the text is kept from its start.
    QString T = S.mid(S.indexOf(u'=') + 1);
    if (T.startsWith(u'*'))
        T.remove(0, 1);
    // Eleven characters fit a two-digit day, as in "Mar 15 2021"; a one-digit day brings a leading
    // blank along, which is trimmed.
    return T.left(8) + u' ' + T.right(11).trimmed();
}

}  // namespace

TDateTime StrToDateTimeFmt(const QString& S, const QString& Format)
{
    if (S.isEmpty())
        return 0;
    if (Format == u"cisco")
        return TDateTimeReader(ClockText(S), QStringLiteral("hh:nn:ss mmm d yyyy")).Read();
    if (Format.isEmpty()) {
        const QString Guessed = GuessFormat(S);
        return Guessed.isEmpty() ? 0 : TDateTimeReader(S, Guessed).Read();
    }
    return TDateTimeReader(S, Format).Read();
}
