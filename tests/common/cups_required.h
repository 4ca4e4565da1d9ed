#pragma once
// Tests that need the CUPS scheduler with the test queue skip without it on
// a developer's machine; CI sets PRESSBENCH_REQUIRE_CUPS and they fail.

#include <QtGlobal>

#include <gtest/gtest.h>

#define SKIP_OR_FAIL_WITHOUT_CUPS(Reason)                                                                              \
    do {                                                                                                               \
        if (qEnvironmentVariableIsEmpty("PRESSBENCH_REQUIRE_CUPS"))                                                    \
            GTEST_SKIP() << Reason << "; scripts/start-cups.sh starts it";                                             \
        FAIL() << "PRESSBENCH_REQUIRE_CUPS is set, but " << Reason;                                                    \
    } while (false)
