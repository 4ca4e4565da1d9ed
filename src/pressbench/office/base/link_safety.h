#pragma once
// Whether a link from a document would run script when followed. The
// readers that turn document hyperlinks into HTML anchors (Word, DOCX, RTF,
// PowerPoint, PDF) drop the address of such links; the book readers drop
// every reference with a scheme that would load something.

#include <QString>
#include <QStringView>

// The URL's scheme read the way browsers do (tabs, CR and LF ignored
// everywhere, blanks before it skipped), lower-cased; empty when no ":"
// ends it.
QString URLScheme(QStringView URL);

// The URL's scheme, read the way browsers do (tabs, CR and LF ignored
// everywhere, blanks before the scheme skipped, letters in any case), is
// "javascript", "vbscript" or "data".
bool IsScriptURLScheme(QStringView URL);

// The target of a document link as an href value: allowed for a target
// without scheme (relative, or a fragment) and for the schemes "http",
// "https", "mailto", "tel" and "ftp", returned escaped for an attribute;
// any other target gives empty text.
QString SafeLinkTarget(QStringView Target);
