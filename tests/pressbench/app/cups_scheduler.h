#pragma once
// Whether a CUPS scheduler answers, for tests whose expectations depend on it.

#include <cups/cups.h>

inline bool CupsSchedulerAnswers()
{
    http_t* Connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!Connection)
        return false;
    httpClose(Connection);
    return true;
}
