#pragma once
// The charstring interpreter: Type 2 (CFF) and decrypted Type 1 charstrings
// run into a path in font units, which becomes a TrueType glyph; an endchar
// with accent arguments becomes a composite of base and accent.
//
// Charstrings come from documents: the operand stack holds 1024 values,
// subroutines nest at most 10 deep and one glyph runs a bounded number of
// operators; past any of these the charstring simply ends.

#include "pressbench/fonts/cff_font.h"

struct TOTFGlyph;

inline constexpr int MaxCharstringOperands = 1024;
inline constexpr int MaxCharstringSubrDepth = 10;
// Tokens (operands and operators) one glyph may run, subroutines included.
inline constexpr int CharstringOperationBudget = 1 << 20;

// Runs the charstring and fills the glyph: outline, AdvanceWidth (NoAdvanceWidth
// when the charstring gives none) and LeftSideBearing. Without local
// subroutines the global ones serve as local too. Raises EHtFontException
// "unknown charpath command" for an operator outside the charstring set.
void GlyphFromCharstring(TOTFGlyph& Glyph, QByteArrayView Charstring, const TPSSubroutines& GlobalSubrs,
                         const TCFFFont& Font, bool IsType2, const TPSSubroutines* LocalSubrs);
