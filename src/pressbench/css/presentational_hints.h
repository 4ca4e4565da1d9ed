#pragma once
// Presentational HTML attributes read as CSS declarations.

#include <QString>

// The font-family value of a "face" attribute: a single name quoted in
// apostrophes (monospace alone stays a keyword); a comma list with each
// name unquoted, trimmed and re-quoted, generic families bare.
QString FaceAttrToFontFamily(const QString& Value);
