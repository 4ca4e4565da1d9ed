#pragma once
// The tolerant parser of mail date texts ("Date" headers and the date part
// of "Received" lines): the text is cut into tokens and each token is
// classified as a day, month name, time, year or zone, in whatever order
// they come.

#include "platform/core/date_time.h"

#include <QString>

// DateTime: local time; UTCOffset: the zone offset the text named (a day
// span, positive east of Greenwich). Without a time, day, month and year the
// current local time and offset 0 stand. A token that matches a time or year
// pattern without being one, or a day, month and year that make no date,
// raise EConvertError.
void ParseEMLDate(const QString& Text, TDateTime& DateTime, TDateTime& UTCOffset);

// Token classifiers; each answers whether the token is of its kind.
class TEMLDate
{
public:
    // One or two characters forming an integer.
    static bool IsDay(const QString& S, int& Day);
    static bool IsDayOfWeek(const QString& S);
    static bool IsMonth(const QString& S, int& Month);
    // The time pattern occurs in S; S as a whole must then be h:m:s (else
    // EConvertError).
    static bool IsTime(const QString& S, TDateTime& Time);
    // The year pattern occurs in S; S as a whole must then be an integer
    // (else EConvertError).
    static bool IsYear(const QString& S, int& Year);
    // A zone name, or five characters starting with "+" or "-"; an offset
    // text that is not sign, hhmm with valid hours and minutes gives 0.
    static bool IsTimeZone(const QString& S, TDateTime& UTCOffset);
};

// The local time of a UTC moment, with the zone offset in force on that
// date; milliseconds are kept.
TDateTime UTCToLocalTime(TDateTime DateTime);
