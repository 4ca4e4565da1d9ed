/*
 * Turns the text of a mail date into local time plus the zone offset it named. ParseEMLDate splits
 * the text, offers each token to the classifiers in a fixed order and combines the results only
 * when a time, day, month and year were found. The classifiers share name tables and patterns that
 * are built once, on first use. Times and offsets are fractions of a day, so going to UTC is a
 * plain subtraction, after which UTCToLocalTime makes the last step.
 */
#include "snippetry/mail/mail_date.h"

#include "platform/core/errors.h"
#include "snippetry/foundation/generic_hash.h"
#include "snippetry/foundation/string_routines.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <limits>

namespace {

struct TZoneEntry
{
    const char* Name;
    const char* Offset;
};

// Each offset must be a sign and four digits, since OffsetFromText reads five characters without
// checking the length.
constexpr std::array<TZoneEntry, 84> ZoneTable{{
    {"A", "+0100"},    {"ACDT", "+1030"}, {"ACST", "+0930"}, {"ADT", "-0300"},  {"AEDT", "+1100"}, {"AEST", "+1000"},
    {"AKDT", "-0800"}, {"AKST", "-0900"}, {"AST", "-0400"},  {"AWDT", "+0900"}, {"AWST", "+0800"}, {"B", "+0200"},
    {"BST", "+0100"},  {"C", "+0300"},    {"CDT", "-0500"},  {"CEDT", "+0200"}, {"CEST", "+0200"}, {"CET", "+0100"},
    {"CST", "-0600"},  {"CXT", "+0700"},  {"D", "+0400"},    {"E", "+0500"},    {"EDT", "-0400"},  {"EEDT", "+0300"},
    {"EEST", "+0300"}, {"EET", "+0200"},  {"EST", "-0500"},  {"F", "+0600"},    {"G", "+0700"},    {"GMT", "+0000"},
    {"H", "+0800"},    {"HAA", "-0300"},  {"HAC", "-0500"},  {"HADT", "-0900"}, {"HAE", "-0400"},  {"HAP", "-0700"},
    {"HAR", "-0600"},  {"HAST", "-1000"}, {"HAT", "-0230"},  {"HAY", "-0800"},  {"HNA", "-0400"},  {"HNC", "-0600"},
    {"HNE", "-0500"},  {"HNP", "-0800"},  {"HNR", "-0700"},  {"HNT", "-0330"},  {"HNY", "-0900"},  {"I", "+0900"},
    {"IST", "+0100"},  {"K", "+1000"},    {"L", "+1100"},    {"M", "+1200"},    {"MDT", "-0600"},  {"MEHSZ", "+0300"},
    {"MESZ", "+0200"}, {"MEZ", "+0100"},  {"MSD", "+0400"},  {"MSK", "+0300"},  {"MST", "-0700"},  {"N", "-0100"},
    {"NDT", "-0230"},  {"NFT", "+1130"},  {"NST", "-0330"},  {"O", "-0200"},    {"P", "-0300"},    {"PDT", "-0700"},
    {"PST", "-0800"},  {"Q", "-0400"},    {"R", "-0500"},    {"S", "-0600"},    {"T", "-0700"},    {"U", "-0800"},
    {"UT", "+0000"},   {"UTC", "+0000"},  {"V", "-0900"},    {"W", "-1000"},    {"WDT", "+0900"},  {"WEDT", "+0100"},
    {"WEST", "+0100"}, {"WET", "+0000"},  {"WST", "+0900"},  {"X", "-1100"},    {"Y", "-1200"},    {"Z", "+0000"},
}};

// The name tables and patterns, built on first use; lookups ignore case.
struct TDateTables
{
    THash<QString, int> DayNames;
    THash<QString, int> MonthNames;
    THash<QString, int> ZoneNames;  // index into ZoneTable + 1
    QRegularExpression TimePattern{QStringLiteral("([0-9]|0[0-9]|1[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")};
    QRegularExpression YearPattern{QStringLiteral("(?:19|20)\\d{2}")};

    TDateTables()
    {
        static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // Values in these tables start at 1 because IsMonth and IsTimeZone take a lookup result of
        // 0 as not found; IsTimeZone subtracts the 1 again.
        for (int i = 0; i < 7; ++i)
            DayNames.Add(QString::fromLatin1(Days[i]), i + 1);
        for (int i = 0; i < 12; ++i)
            MonthNames.Add(QString::fromLatin1(Months[i]), i + 1);
        for (int i = 0; i < int(ZoneTable.size()); ++i)
            ZoneNames.Add(QString::fromLatin1(ZoneTable[i].Name), i + 1);
    }
};

const TDateTables& Tables()
{
    static const TDateTables Instance;
    return Instance;
}

// An optional sign and decimal digits, within int.
bool TryStrToInt(const QString& S, int& Value)
{
    qsizetype i = 0;
    const bool bNegative = !S.isEmpty() && S[0] == '-';
    if (!S.isEmpty() && (S[0] == '+' || S[0] == '-'))
        ++i;
    if (i == S.size())
        return false;
    qint64 Result = 0;
    for (; i < S.size(); ++i) {
        if (S[i] < '0' || S[i] > '9')
            return false;
        // The limit is checked after each digit, so Result cannot overflow qint64 however long the
        // text is. The digits alone must fit in int, which refuses -2147483648 too.
        Result = Result * 10 + (S[i].unicode() - '0');
        if (Result > std::numeric_limits<int>::max())
            return false;
    }
    Value = static_cast<int>(bNegative ? -Result : Result);
    return true;
}

// h:m:s with a valid time of day, digits only.
bool TryStrToTime(const QString& S, TDateTime& Time)
{
    const QStringList Parts = S.split(':');
    if (Parts.size() != 3)
        return false;
    int Units[3] = {};
    // Signs are refused here because TryStrToInt would accept them. The test for an empty part
    // must come before its first character is read.
    for (int i = 0; i < 3; ++i)
        if (Parts[i].isEmpty() || Parts[i][0] == '+' || Parts[i][0] == '-' || !TryStrToInt(Parts[i], Units[i]))
            return false;
    return TryEncodeTime(Units[0], Units[1], Units[2], 0, Time);
}

// Sign, hours and minutes of a "+hhmm" text; 0 when the digits are no
// valid offset.
TDateTime OffsetFromText(const QString& Text)
{
    for (int i = 1; i < 5; ++i)
        if (Text[i] < '0' || Text[i] > '9')
            return 0;
    const int Hours = Text.mid(1, 2).toInt();
    const int Minutes = Text.mid(3, 2).toInt();
    if (Hours > 23 || Minutes > 59)
        return 0;
    // The result is in days: "-0230" gives 2/24 + 30/1440, about 0.1042, and is returned as
    // -0.1042.
    const TDateTime Offset = Hours / 24.0 + Minutes / 1440.0;
    return Text[0] == '-' ? -Offset : Offset;
}

}  // namespace

bool TEMLDate::IsDay(const QString& S, int& Day)
{
    return (S.size() == 1 || S.size() == 2) && TryStrToInt(S, Day);
}

bool TEMLDate::IsDayOfWeek(const QString& S)
{
    return Tables().DayNames.Exists(S);
}

bool TEMLDate::IsMonth(const QString& S, int& Month)
{
    const int Found = Tables().MonthNames.Get(S);
    if (Found == 0)
        return false;
    // Written only on a hit: ParseEMLDate passes the same variable for token after token, and a
    // miss must not wipe a month already found.
    Month = Found;
    return true;
}

bool TEMLDate::IsTime(const QString& S, TDateTime& Time)
{
    if (!Tables().TimePattern.match(S).hasMatch())
        return false;
    // The pattern can match inside a longer token: "10:20:30x" gets past it, but its last part is
    // no number, so it raises the error.
    if (!TryStrToTime(S, Time))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(S));
    return true;
}

bool TEMLDate::IsYear(const QString& S, int& Year)
{
    if (!Tables().YearPattern.match(S).hasMatch())
        return false;
    // The whole token is converted, not the matched part: "12024" contains 2024 and gives the year
    // 12024, while "2024x" raises the error.
    if (!TryStrToInt(S, Year))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
    return true;
}

bool TEMLDate::IsTimeZone(const QString& S, TDateTime& UTCOffset)
{
    const int Zone = Tables().ZoneNames.Get(S);
    if (Zone > 0) {
        UTCOffset = OffsetFromText(QString::fromLatin1(ZoneTable[Zone - 1].Offset));
        return true;
    }
    if (S.size() != 5 || (S[0] != '+' && S[0] != '-'))
        return false;
    UTCOffset = OffsetFromText(S);
    return true;
}

TDateTime UTCToLocalTime(TDateTime DateTime)
{
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0;
    DecodeDate(DateTime, Year, Month, Day);
    DecodeTime(DateTime, Hour, Min, Sec, MSec);
    // The offset in force on that date, not today's.
    const QDateTime Utc(QDate(Year, Month, Day), QTime(Hour, Min, Sec, MSec), QTimeZone::utc());
    // Utc carries the UTC zone, so toLocalTime shifts it; the same parts taken as local time would
    // come back unchanged.
    return QDateTimeToDateTime(Utc.toLocalTime());
}

void ParseEMLDate(const QString& Text, TDateTime& DateTime, TDateTime& UTCOffset)
{
    DateTime = Now();
    UTCOffset = 0;
    int Day = 0, Month = 0, Year = 0;
    TDateTime Time = 0;
    bool HasTime = false;  // midnight is a time of 0
    TDateTime Offset = 0;

    const IStringParserPtr Parser = CreateStringParser(Text, QStringLiteral(", -/."));
    qsizetype From = 0;
    while (!Parser->Eof()) {
        const QString Token = Parser->Next();
        if (Token.isEmpty())
            break;
        // From lies past the tokens already handled, so a text that occurs twice is found at its
        // own place and the sign test below looks at the right character.
        const qsizetype Start = Text.indexOf(Token, From);
        From = Start + Token.size();
        // A later token of the same kind overwrites the earlier value. A failed day or month test
        // leaves its variable untouched, so the tests can follow one another on the same token.
        if (TEMLDate::IsDay(Token, Day) || TEMLDate::IsMonth(Token, Month))
            continue;
        if (TEMLDate::IsTime(Token, Time)) {
            HasTime = true;
            continue;
        }
        if (TEMLDate::IsYear(Token, Year))
            continue;
        // "-" separates tokens, so a numeric zone arrives without its sign.
        const QString Zone = Start > 0 && Text[Start - 1] == '-' ? '-' + Token : Token;
        // The answer is not needed: a word that is no zone, such as "Mon", leaves Offset as it
        // was. For "-0500" the token is "0500", and the character before it restores the sign.
        TEMLDate::IsTimeZone(Zone, Offset);
    }
    // Zero marks a missing day, month or year, while the time needs HasTime.
    if (HasTime && Year != 0 && Month != 0 && Day != 0) {
        UTCOffset = Offset;
        // Subtracting the offset gives UTC: 10:00 at +0100 becomes 09:00, and 10:00 at -0500
        // becomes 15:00.
        DateTime = UTCToLocalTime(EncodeDate(Year, Month, Day) + Time - Offset);
    }
}
