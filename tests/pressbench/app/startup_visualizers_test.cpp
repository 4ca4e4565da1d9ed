// Program start registers the script debugger's visualizers; shutdown
// removes them.

#include "pressbench/app/startup.h"

#include "pressbench/script/debug/script_debugger.h"
#include "pressbench/script/debug/visualizers.h"

#include <gtest/gtest.h>

// A dynamic_cast gives null both for a missing registration and for one of another class, so each
// check below covers both.
TEST(PressbenchStartup, RegistersTheDebuggerVisualizersUntilShutdown)
{
    InitializePressbenchUnits();
    // The four lookups below account for the whole count, so a fifth visualizer fails here.
    EXPECT_EQ(DebuggerVisualizerCount(), 4);
    EXPECT_NE(dynamic_cast<THtScriptDebuggerObjectVisualizer*>(THtScriptDebugger::GetTypeVisualizer("TObject")),
              nullptr);
    EXPECT_NE(dynamic_cast<THtScriptDebuggerColorVisualizer*>(THtScriptDebugger::GetTypeVisualizer("TColor")), nullptr);
    EXPECT_NE(dynamic_cast<THtScriptDebuggerBooleanVisualizer*>(THtScriptDebugger::GetTypeVisualizer("boolean")),
              nullptr);
    EXPECT_NE(dynamic_cast<THtScriptDebuggerStringListVisualizer*>(THtScriptDebugger::GetTypeVisualizer("TStringList")),
              nullptr);

    FinalizePressbenchUnits();
    EXPECT_EQ(DebuggerVisualizerCount(), 0);
    EXPECT_EQ(THtScriptDebugger::GetTypeVisualizer("TObject"), nullptr);
    // Later tests in the same process may need the units running, so the test leaves them started.
    InitializePressbenchUnits();
}
