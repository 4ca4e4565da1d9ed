#pragma once
// A test executable starts the units it tests as the program does: Start
// runs before the first test, Stop after the last. Used at namespace scope
// of one test source:
//   const auto* const Units = AddUnitsEnvironment(InitializeWizardUnits, FinalizeWizardUnits);

#include <gtest/gtest.h>

class TUnitsEnvironment : public ::testing::Environment
{
public:
    TUnitsEnvironment(void (*Start)(), void (*Stop)()) : FStart(Start), FStop(Stop) {}
    void SetUp() override { FStart(); }
    void TearDown() override
    {
        if (FStop)
            FStop();
    }

private:
    void (*FStart)();
    void (*FStop)();
};

// gtest owns and frees the environment.
inline const ::testing::Environment* AddUnitsEnvironment(void (*Start)(), void (*Stop)() = nullptr)
{
    return ::testing::AddGlobalTestEnvironment(new TUnitsEnvironment(Start, Stop));
}
