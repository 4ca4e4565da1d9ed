/*
 * Answers whether environment variables hold exactly "1", with one cached function per switch over
 * a shared uncached reader.
 */
#include "pressbench/css/css_feature_switches.h"

#include <cstdlib>
#include <cstring>

bool EnvironmentSwitchSet(const char* Name)
{
    const char* Value = std::getenv(Name);
    // getenv gives null for an unset variable, so the null test must come before strcmp; "0" and
    // "true" count as not set.
    return Value && std::strcmp(Value, "1") == 0;
}

// The answers must not change inside a process: static locals cache them.
bool QM_NO_DVHUNITS()
{
    static const bool Set = EnvironmentSwitchSet("QM_NO_DVHUNITS");
    return Set;
}

bool QM_NO_UNITDROP()
{
    static const bool Set = EnvironmentSwitchSet("QM_NO_UNITDROP");
    return Set;
}

bool QM_NO_COLORIDENTDROP()
{
    static const bool Set = EnvironmentSwitchSet("QM_NO_COLORIDENTDROP");
    return Set;
}

bool QM_NO_FONTSIZEIDENTDROP()
{
    static const bool Set = EnvironmentSwitchSet("QM_NO_FONTSIZEIDENTDROP");
    return Set;
}
