#pragma once
// Font names written into CSS, and the symbol fonts (Symbol, Wingdings and
// their kin) whose characters Word stores in the private-use range
// U+F000-U+F0FF: escaping of family names for CSS, and the spans that show
// symbol-font text in its own family.

#include <QChar>
#include <QString>

// The name unchanged when it holds none of '"', '&', '\'', ';', '<', '>',
// '\\', '{', '}' or a control; otherwise each of them as "\" + lower-case hex
// + " ", wrapped in single quotes when Quoted.
QString CssEscapeFontFamily(const QString& Name, bool Quoted);
QString CssEscapeFontFace(const QString& Name);

// Symbol, Wingdings (1 to 3), Webdings and the other symbol families, by
// whole name without regard to case.
bool IsSymbolFontName(const QString& Family);
// Every character is a private-use symbol character, a U+00A0-U+00FF
// character of a symbol family, or at most a blank, and at least one is of
// the first two kinds.
bool IsSymbolText(const QString& Family, const QString& Text);
// A span in Family whose content is the text with its symbol characters as
// decimal references.
QString SymbolTextSpanHtml(const QString& Family, const QString& Text);
// A span in Family holding one character reference; characters up to
// U+00FF are written in the private-use form.
QString SymbolCharSpanHtml(const QString& Family, int Character);
// The Unicode character a Symbol-font character stands for, in its
// private-use (U+F020-U+F0FE) or plain (U+0020-U+00FE) form; characters
// without a mapping map to themselves.
int SymbolCharToUnicode(int Character);
// Private-use codes that Symbol shows as empty slots.
bool IsSymbolSlotBoxChar(int Character);

// Text of a dingbat family (Wingdings 2, Wingdings 3, Monotype Sorts,
// ZapfDingbats; the first family of a CSS font-family value) as the Unicode
// characters its codes stand for, when the installed-font hook says the
// family is missing; otherwise the text unchanged.
QString MapMissingDingbats(const QString& FontFamily, const QString& Text);
