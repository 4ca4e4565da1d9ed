#pragma once
// The value readers of the vCard parser: numbers (GEO, VERSION), ISO 8601
// dates and times (BDAY, REV) and the backslash escapes of text values.

#include "platform/core/date_time.h"

#include <QString>
#include <QStringList>

// The time part of an ISO 8601 value; the zone text is kept, not applied.
struct TIdISO8601TimeComps
{
    quint16 Hour = 0;
    quint16 Min = 0;
    quint16 Sec = 0;
    quint16 MSec = 0;
    QString UTCOffset;
};

// The backslash escapes of text values: vCard 2.1 escapes only ";" (a
// backslash before anything else is a backslash, as in a Windows path);
// 3.0 and 4.0 also escape "\\", "," and line breaks ("\n" or "\N").
enum class TVCardEscapes
{
    Semicolon,
    Full
};

// Text cut at every Separator that is not escaped; the pieces keep their
// escapes, so that a piece can be cut again.
QStringList VCardComponents(const QString& Text, QChar Separator, TVCardEscapes Escapes);
QString VCardUnescape(const QString& Text, TVCardEscapes Escapes);

// Number value of GEO and VERSION: two decimals, truncated; malformed parts
// give 0.
double VCardNumberValue(const QString& S);
// Date value of BDAY and REV; Head (name and parameters) selects the form.
// A value not matching its form, or a date without a year, gives 0.
TDateTime VCardDateValue(const QString& Head, const QString& Value);
