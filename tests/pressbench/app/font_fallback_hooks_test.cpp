// Program start fills the font hooks of the canvas with the font-fallback
// ladder's entry points.
#include "pressbench/app/startup.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/ladder/fallback_hooks.h"
#include "pressbench/canvas/ladder/family_resolution.h"

#include <gtest/gtest.h>

TEST(FallbackHooks, EveryHookIsSetAfterStartUp)
{
    InitializePressbenchUnits();
    // The hooks are compared by address and not called, so the result doesn't depend on which
    // fonts the machine has.
    EXPECT_EQ(FamilySubstituteHook, &SubstituteHookAdapter);
    EXPECT_EQ(FontSubstitutionHook, &SubstituteHookAdapter) << "one variable per role";
    EXPECT_EQ(FamilyReplacementHook, &ReplacementHookAdapter);
    EXPECT_EQ(FamilyInstalledHook, &IsFamilyInstalled);
    // Two variables share this one function; checking both catches a start-up that fills only one
    // of them.
    EXPECT_EQ(FontExistsHook, &IsFamilyInstalled);
    EXPECT_EQ(HanFamiliesHook, &HanFamiliesForLocale);
    EXPECT_EQ(FamilyResolveHook, &ResolveHookAdapter);
    EXPECT_TRUE(FamilyResolveOn());
}
