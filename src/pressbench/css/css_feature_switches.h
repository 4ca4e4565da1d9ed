#pragma once
// Environment switches that turn off newer value rules of the CSS engine for
// documents that relied on the old ones. Each is read once per process, on
// first use, and is set when its variable holds exactly "1".

// Viewport-unit words (dvh, svh, lvh, vi, vb, vmin, vmax) are not units; any
// "v" unit other than vw reads as vh.
bool QM_NO_DVHUNITS();
// A number with an unknown unit becomes an identifier of its hex digits, and
// declarations are not dropped for unknown units.
bool QM_NO_UNITDROP();
// An identifier naming no colour no longer invalidates a colour value.
bool QM_NO_COLORIDENTDROP();
// A font-size whose first identifier the measures do not know is kept.
bool QM_NO_FONTSIZEIDENTDROP();

// Whether the variable Name holds exactly "1" now (uncached).
bool EnvironmentSwitchSet(const char* Name);
