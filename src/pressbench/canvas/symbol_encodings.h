#pragma once
// The symbol fonts whose text documents store as codes of the font's own
// encoding: Word writes them in the private-use range U+F020-U+F0FF (code +
// 0xF000), other writers as the codes themselves. No installed face maps
// those characters, so text in such a font that is not installed is shown
// through the Unicode characters its codes stand for; measuring and drawing
// then see the same characters.

#include <QString>
#include <QStringView>

enum TSymbolFontKind
{
    sfkNone,
    sfkSymbol,
    sfkWingdings,
    sfkWingdings2,
    sfkWingdings3,
    sfkZapfDingbats
};

// Symbol, Wingdings, Wingdings 2, Wingdings 3, Monotype Sorts and
// ZapfDingbats (both the ZapfDingbats encoding), by whole name without
// regard to case; sfkNone for every other family.
TSymbolFontKind SymbolFontKind(QStringView Family);
// The Unicode character of code 0x20-0xFF of the font's encoding, 0 when
// the code has none.
char32_t SymbolFontCodeChar(TSymbolFontKind Kind, int Code);
// The code a character of text in a symbol font stands for: U+F020-U+F0FF
// by its low byte, U+0021-U+009F and U+00A1-U+00FF by themselves; -1 for
// every other character (blanks stay blanks).
int SymbolFontCode(char16_t C);
// Text with every character whose code the font maps replaced by its
// Unicode character; Text itself (shared) when none maps.
QString MapSymbolFontText(TSymbolFontKind Kind, const QString& Text);
// Maps Text in place when Family (one family name) is a symbol font that
// is not installed itself (IsFamilyInstalled, and SystemFaceFor names the
// family, not a stand-in); True when Text changed.
bool MapMissingSymbolFont(const QString& Family, QString& Text);
