#pragma once
// Text of metafiles: glyph indices back to characters through installed
// fonts (with a small process-wide cache) and the code pages of font
// charsets.

#include <QString>
#include <QStringList>

#include <vector>

// Characters for glyph indices of the font (empty when they cannot be
// mapped). The maps of the last eight fonts asked for are kept.
QString GlyphIndicesToText(const QString& Face, int Weight, bool Italic, const std::vector<quint16>& Ids, int Charset);
// The keys of the cached glyph maps, in slot order.
QStringList EmfGlyphCacheKeys();
// Empties the glyph-map cache (reader unit shut-down).
void ClearEmfGlyphCache();

// The Windows code page of a font charset; 0 for the ANSI code page.
unsigned CharsetToCodePage(int Charset);
