#pragma once
// Start-up and finalisation of the CSS engine unit: the property table, the
// shared default media set and the quirks-mode default sheet, made once per
// process before any document is styled, and freed when the program ends.

class TCSSStyleSheet;

// Counted: the first call sets the unit up, later calls only count.
void InitCSSEngineUnit();
// The call matching the first InitCSSEngineUnit frees the quirks-mode
// sheet and the extension registry.
void DoneCSSEngineUnit();
bool CSSEngineUnitStarted();

// The small initial sheet a document in quirks mode takes into its own
// (rule orders from 101); nil while the unit is not started.
TCSSStyleSheet* QuirksModeStyleSheet();
