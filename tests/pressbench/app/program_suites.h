#pragma once
// Suites that convert files as the program does and are split over several
// files share one fixture type per suite name: the program's start-up once
// per suite.

#include "pressbench/app/startup.h"

#include <gtest/gtest.h>

class TStartedProgram : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitializePressbenchUnits(); }
};

using SheetReadersEndToEnd = TStartedProgram;
using PresentationsEndToEnd = TStartedProgram;
