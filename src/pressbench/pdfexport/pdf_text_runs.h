#pragma once
// Character tests of the writer's text output, shared by the canvas and
// the metafile player.

#include <QtGlobal>

class TPdfFontTrueType;

// Characters never written: zero-width spaces and joiners, variation
// selectors, the byte order mark.
bool IsIgnorableChar(char16_t Char);
// A character outside the combining blocks whose script is written glyph
// by glyph (Latin, Hangul, kana, bopomofo, Han, symbols, others).
bool IsSimpleChar(char16_t Char);
// The Windows-1252 byte of a character, -1 when it has none.
int WinAnsiCode(char16_t Char);
// The code point of the surrogate pair at Index of Text (Length units),
// 0 when there is none.
char32_t SurrogateAt(const char16_t* Text, int Index, int Length);
// For a character with a WinAnsi code: Width is 0; otherwise: the glyph
// registered for it in Font's WinAnsi object is 0.
bool MeasureGlyphMissing(TPdfFontTrueType* Font, char16_t Char, int Width);
// ActualText spans are written unless QM_NO_UNIACTUALTEXT is "1" (read
// once per process).
bool ActualTextEnabled();
