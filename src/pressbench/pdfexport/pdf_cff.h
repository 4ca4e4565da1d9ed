#pragma once
// OpenType fonts with PostScript outlines (a "CFF " table), which PDF embeds
// as FontFile3 of subtype OpenType under a CIDFontType0 font.

#include <QByteArray>

// Whether the sfnt Font holds a "CFF " table.
bool HasCffOutlines(const QByteArray& Font);

// Font with the charset of a CID-keyed "CFF " table rewritten so that every
// glyph's CID is its glyph id: the text is written as glyph ids, and a
// viewer finds the glyphs of a CID-keyed font through the charset. Name-keyed
// fonts, and fonts this cannot read or rewrite in place, come back unchanged.
// The table's checksum and the file's checkSumAdjustment follow the change.
QByteArray CffCidsAsGlyphIds(const QByteArray& Font);
