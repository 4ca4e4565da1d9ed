#pragma once
// The value readers of the vCard parser: numbers (GEO, VERSION) and ISO 8601
// dates and times (BDAY, REV).

#include "platform/core/date_time.h"

#include <QString>

// The time part of an ISO 8601 value; the zone text is kept, not applied.
struct TIdISO8601TimeComps
{
    quint16 Hour = 0;
    quint16 Min = 0;
    quint16 Sec = 0;
    quint16 MSec = 0;
    QString UTCOffset;
};

// Number value of GEO and VERSION: two decimals, truncated; malformed parts
// give 0.
double VCardNumberValue(const QString& S);
// Date value of BDAY and REV; Head (name and parameters) selects the form.
// A value not matching its form, or a date without a year, gives 0.
TDateTime VCardDateValue(const QString& Head, const QString& Value);
