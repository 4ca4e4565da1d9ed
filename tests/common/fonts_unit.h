#pragma once
// The utilities and the fonts unit started once for a test or benchmark
// program (encodings, glyph names, deflate), left running until it exits.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"

inline void StartFontsUnit()
{
    static const bool Started = [] {
        InitHtUtilities();
        if (!FontsUnitStarted())
            InitFontsUnit();
        return true;
    }();
    (void)Started;
}
