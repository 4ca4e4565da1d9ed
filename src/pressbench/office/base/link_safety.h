#pragma once
// Whether a link from a document would run script when followed. The
// readers that turn document hyperlinks into HTML anchors (Word, DOCX, RTF,
// PowerPoint, PDF) drop the address of such links.

#include <QStringView>

// The URL's scheme, read the way browsers do (tabs, CR and LF ignored
// everywhere, blanks before the scheme skipped, letters in any case), is
// "javascript", "vbscript" or "data".
bool IsScriptURLScheme(QStringView URL);
