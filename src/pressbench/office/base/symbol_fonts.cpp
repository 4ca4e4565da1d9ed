#include "pressbench/office/base/symbol_fonts.h"

#include <array>

namespace {

// The Symbol encoding to Unicode for the codes 0x20-0xFE (0: no mapping).
const char16_t SymbolBase[0xFF - 0x20] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x2206, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x2126,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x0060, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
    0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F,
    0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9,
    0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0000, 0x232A,
    0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
};

bool NeedsCssEscape(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || u == u'"' || u == u'&' || u == u'\'' || u == u';' || u == u'<' || u == u'>'
           || u == u'\\' || u == u'{' || u == u'}';
}

QString SpanStart(const QString& Family)
{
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
    int Mapped = 0;
    if (Character >= 0xF020 && Character <= 0xF0FE) {
        const int Code = Character - 0xF000;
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
        default: Mapped = SymbolBase[Code - 0x20]; break;
        }
    } else if (Character >= 0x20 && Character <= 0xFE) {
        switch (Character) {
        case 0xA0: Mapped = 0; break;
        case 0xA6: Mapped = 0x00CA; break;
        case 0xD8: Mapped = 0x27A2; break;
        case 0xF0: Mapped = 0x20AC; break;
        case 0xF3: Mapped = 0; break;
        default: Mapped = SymbolBase[Character - 0x20]; break;
        }
    }
    return Mapped ? Mapped : Character;
}

bool IsSymbolSlotBoxChar(int Character)
{
    return Character == 0xF07F || (Character >= 0xF080 && Character <= 0xF09F) || Character == 0xF0F0
           || Character == 0xF0FF;
}
