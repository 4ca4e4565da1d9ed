#pragma once
// Date and time text of the HTML engine, read against a small format
// language: d dd day, m mm month number, mmm mmmm month name (English or
// Russian), MMM full English month name, y yy yyyy year (two-digit years
// below 60 are 20xx), h hh hour, n minute, s second, p afternoon marker;
// every other character is a separator that skips one text character.

#include "platform/core/date_time.h"

#include <QString>

// S against Format; an empty Format picks one from S's length and third
// character (0 when none fits); "cisco" reads router clock output such as
// "*10:15:30.123 UTC Mon Mar 1 2021". An empty S gives 0. Raises
// EConvertError "Date/time string '<S>' does not match mask '<Format>'" or,
// for an impossible calendar date, "Invalid argument to date encode".
TDateTime StrToDateTimeFmt(const QString& S, const QString& Format);
