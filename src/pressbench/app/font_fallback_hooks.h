#pragma once
// Start-up of the font-fallback hooks: fills the hook variables that the
// canvas declares (and, as their units land, layout's and the Word
// reader's) with the script font-fallback ladder's entry points. The
// variables are written once, before any document is parsed or drawn, and
// only read afterwards.

void InstallFontFallbackHooks();
