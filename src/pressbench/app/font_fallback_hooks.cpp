/*
 * Points the canvas's five fallback hooks at the ladder's functions; until this has run, canvas
 * code does not reach the ladder through them.
 */
#include "pressbench/app/font_fallback_hooks.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/ladder/fallback_hooks.h"
#include "pressbench/canvas/ladder/family_resolution.h"

void InstallFontFallbackHooks()
{
    FamilySubstituteHook = &SubstituteHookAdapter;
    FamilyReplacementHook = &ReplacementHookAdapter;
    FamilyInstalledHook = &IsFamilyInstalled;
    HanFamiliesHook = &HanFamiliesForLocale;
    FamilyResolveHook = &ResolveHookAdapter;
}
