#pragma once
// The built-in user-agent style sheet that styles every document before its
// own sheets: default display, margins, fonts, lists, tables, form controls
// and a few engine rules (footnotes, dud elements, SVG defaults).

#include <QString>

class TCSSStyleSheet;

// The process-wide sheet, parsed on the first call (orders from 1, the "s"
// attribute flag allowed) and kept until the process ends.
TCSSStyleSheet* GetUserAgentStyleSheet();

// The text the sheet is parsed from: 88 rules; their order matters, since
// later rules win among equal weights.
const QString& UserAgentStyleSheetText();
