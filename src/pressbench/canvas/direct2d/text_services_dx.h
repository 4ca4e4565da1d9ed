#pragma once
// Process-wide DirectWrite state of the Direct2D canvas: the shared
// factory, the system font collection, the two typographies of measuring
// and drawing, and their start-up and shut-down. The font fallbacks
// (font_fallback_dx.h) and the width cache (text_width_cache_dx.h) are
// released by the same shut-down.

#include "platform/directwrite/dw_factory.h"

// The shared factory, made on first use at the highest interface level.
IDWriteFactory& DXWriteFactory();
// Test seam: replaces the shared factory (null: a new one on next use) and
// forgets everything made through the previous one.
void SetDXWriteFactory(TDWFactoryRef Factory);

// The process's system collection, made on first use: without downloadable
// fonts in the weight-stretch-style model when the factory offers level 7,
// else the classic way. Raises ETextStackError when it cannot be made.
TDWFontCollectionRef SystemFontCollection();
// The system collection when some call made it, else null.
TDWFontCollectionRef ExistingSystemFontCollection();
// The classic system collection (no update check), kept as the process's.
TDWFontCollectionRef ClassicSystemFontCollection();

// lnum 0, pnum 0, onum 0, tnum 0, kern 1, liga 1, clig 1, calt 1, ccmp 1,
// locl 0, in this order.
const TDWTypographyRef& DefaultTypography();
// A typography without features.
const TDWTypographyRef& EditorTypography();

// Start-up with Direct2D: makes the two typographies.
void StartDXText();
// Shut-down: releases the typographies, the system collection, the
// fallbacks and the width cache.
void StopDXText();
