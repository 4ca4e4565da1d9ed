/*
 * Shows symbol-font text either in its own family or as Unicode characters, and escapes family
 * names for CSS. The span functions keep the family and write symbol characters as decimal
 * references, sharing one escaped style opening. SymbolCharToUnicode and MapMissingDingbats
 * replace the codes instead, using the symbol encodings. A symbol code can arrive as a plain value
 * or with 0xF000 added, so several functions convert between the two forms or accept both.
 */
#include "pressbench/office/base/symbol_fonts.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/symbol_encodings.h"

#include <array>

namespace {

// The dingbat families whose missing fonts the readers map themselves.
TSymbolFontKind DingbatKind(const QString& First)
{
    // Any other kind, sfkSymbol for instance, becomes sfkNone, which makes MapMissingDingbats
    // leave the text alone.
    const TSymbolFontKind Kind = SymbolFontKind(First);
    return Kind == sfkWingdings2 || Kind == sfkWingdings3 || Kind == sfkZapfDingbats ? Kind : sfkNone;
}

QString FirstFamily(const QString& FontFamily)
{
    // The cut at the first comma comes before the quotes go, so "'Wingdings 2', serif" gives
    // "Wingdings 2". Trimming last also drops blanks that stood inside the quotes.
    QString First = FontFamily.section(u',', 0, 0);
    First.remove(u'\'');
    First.remove(u'"');
    return First.trimmed();
}

bool NeedsCssEscape(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || u == u'"' || u == u'&' || u == u'\'' || u == u';' || u == u'<' || u == u'>'
           || u == u'\\' || u == u'{' || u == u'}';
}

QString SpanStart(const QString& Family)
{
    // Unquoted escaping is asked for because the single quotes are written here.
    return QStringLiteral("<span style=\"font-family: '") + CssEscapeFontFamily(Family, false) + QStringLiteral("'\">");
}

}  // namespace

QString CssEscapeFontFamily(const QString& Name, bool Quoted)
{
    bool Any = false;
    for (QChar c : Name)
        Any = Any || NeedsCssEscape(c);
    if (!Any)
        return Name;
    QString Result;
    Result.reserve(Name.size() + 8);
    for (QChar c : Name) {
        // The blank ends the hex escape. Without it a following hex digit would be read as part of
        // the code: "A;B" has to become "A\3b B".
        if (NeedsCssEscape(c))
            Result += u'\\' + QString::number(c.unicode(), 16) + u' ';
        else
            Result += c;
    }
    return Quoted ? u'\'' + Result + u'\'' : Result;
}

QString CssEscapeFontFace(const QString& Name)
{
    return CssEscapeFontFamily(Name, false);
}

bool IsSymbolFontName(const QString& Family)
{
    static const std::array<QStringView, 10> Names = {u"symbol",       u"symbolmt",  u"wingdings", u"wingdings 2",
                                                      u"wingdings 3",  u"webdings",  u"marlett",   u"monotype sorts",
                                                      u"zapfdingbats", u"ms outlook"};
    for (QStringView N : Names)
        if (Family.compare(N, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsSymbolText(const QString& Family, const QString& Text)
{
    const bool SymbolFamily = IsSymbolFontName(Family);
    bool Found = false;
    for (QChar c : Text) {
        const char16_t u = c.unicode();
        // U+00A0-U+00FF counts only for a symbol family, since in other fonts these are ordinary
        // letters and signs. Blanks and controls neither prove nor disprove, so text made only of
        // them, or empty text, gives false.
        if ((u >= 0xF000 && u <= 0xF0FF) || (SymbolFamily && u >= 0xA0 && u <= 0xFF))
            Found = true;
        else if (u > 0x20)
            return false;
    }
    return Found;
}

QString SymbolTextSpanHtml(const QString& Family, const QString& Text)
{
    const bool SymbolFamily = IsSymbolFontName(Family);
    QString Result = SpanStart(Family);
    for (QChar c : Text) {
        char16_t u = c.unicode();
        // Moved to the private-use form so that the next test writes it as a reference: U+00FC
        // becomes U+F0FC, written "&#61692;".
        if (SymbolFamily && u >= 0xA0 && u <= 0xFF)
            u = char16_t(0xF000 + u);
        if (u >= 0xF000 && u <= 0xF0FF)
            Result += QStringLiteral("&#") + QString::number(u) + u';';
        else
            Result += QChar(u);
    }
    return Result + QStringLiteral("</span>");
}

QString SymbolCharSpanHtml(const QString& Family, int Character)
{
    const int Code = Character <= 0xFF ? 0xF000 + Character : Character;
    return SpanStart(Family) + QStringLiteral("&#") + QString::number(Code) + QStringLiteral(";</span>");
}

int SymbolCharToUnicode(int Character)
{
    // Zero marks a code without a mapping; the return then hands back Character itself.
    int Mapped = 0;
    if (Character >= 0xF020 && Character <= 0xF0FE) {
        const int Code = Character - 0xF000;
        // These cases take precedence over the Symbol table and differ from those of the plain
        // form below: 0xF0F0 stays as it is, while 0xF0 gives U+20AC.
        switch (Code) {
        case 0x66: Mapped = 0x03D5; break;
        case 0x6A: Mapped = 0x03C6; break;
        case 0x7E: Mapped = 0x007E; break;
        case 0xBD: Mapped = 0x007C; break;
        case 0xBE: Mapped = 0x2014; break;
        case 0xC6: Mapped = 0x2300; break;
        case 0xD7: Mapped = 0x22C2; break;
        case 0xF8: Mapped = 0x230A; break;
        case 0xF0: Mapped = 0; break;
        default: Mapped = int(SymbolFontCodeChar(sfkSymbol, Code)); break;
        }
    } else if (Character >= 0x20 && Character <= 0xFE) {
        switch (Character) {
        case 0xA0: Mapped = 0; break;
        case 0xA6: Mapped = 0x00CA; break;
        case 0xD8: Mapped = 0x27A2; break;
        case 0xF0: Mapped = 0x20AC; break;
        case 0xF3: Mapped = 0; break;
        default: Mapped = int(SymbolFontCodeChar(sfkSymbol, Character)); break;
        }
    }
    return Mapped ? Mapped : Character;
}

bool IsSymbolSlotBoxChar(int Character)
{
    return Character == 0xF07F || (Character >= 0xF080 && Character <= 0xF09F) || Character == 0xF0F0
           || Character == 0xF0FF;
}

QString MapMissingDingbats(const QString& FontFamily, const QString& Text)
{
    const QString First = FirstFamily(FontFamily);
    const TSymbolFontKind Kind = DingbatKind(First);
    // Without a hook nothing is known about installed fonts, so the text stays. The hook is asked
    // last, and only for dingbat families.
    if (Kind == sfkNone || !FamilyInstalledHook || FamilyInstalledHook(First))
        return Text;
    return MapSymbolFontText(Kind, Text);
}
