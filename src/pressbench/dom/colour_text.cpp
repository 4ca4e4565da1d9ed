/*
 * Converts colour texts to 32-bit values, with alpha in the top byte and then red, green and blue,
 * and writes such values back as hexadecimal text. ParseColor and ParseColorEx share
 * ParseColorText, which tries fixed words, "#" digits, "rgba(", the named colours, the system
 * colours and at last bare digits. Named colours come from a dictionary built on first use, system
 * colours from a replaceable theme procedure. Those two are the only shared state.
 */
#include "pressbench/dom/colour_text.h"

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_string_parser.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {

// Name must be lower case, because lookups lower the searched text and not the table. RGB has an
// empty top byte; callers add the opaque alpha.
struct TNamedColor
{
    QStringView Name;
    quint32 RGB;
};

// The CSS named colours (both "gray" and "grey" spellings), without alpha.
constexpr TNamedColor NamedColors[] = {
    {u"aliceblue", 0xF0F8FF},
    {u"antiquewhite", 0xFAEBD7},
    {u"aqua", 0x00FFFF},
    {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF},
    {u"beige", 0xF5F5DC},
    {u"bisque", 0xFFE4C4},
    {u"black", 0x000000},
    {u"blanchedalmond", 0xFFEBCD},
    {u"blue", 0x0000FF},
    {u"blueviolet", 0x8A2BE2},
    {u"brown", 0xA52A2A},
    {u"burlywood", 0xDEB887},
    {u"cadetblue", 0x5F9EA0},
    {u"chartreuse", 0x7FFF00},
    {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50},
    {u"cornflowerblue", 0x6495ED},
    {u"cornsilk", 0xFFF8DC},
    {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF},
    {u"darkblue", 0x00008B},
    {u"darkcyan", 0x008B8B},
    {u"darkgoldenrod", 0xB8860B},
    {u"darkgray", 0xA9A9A9},
    {u"darkgreen", 0x006400},
    {u"darkgrey", 0xA9A9A9},
    {u"darkkhaki", 0xBDB76B},
    {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x556B2F},
    {u"darkorange", 0xFF8C00},
    {u"darkorchid", 0x9932CC},
    {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A},
    {u"darkseagreen", 0x8FBC8F},
    {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F},
    {u"darkslategrey", 0x2F4F4F},
    {u"darkturquoise", 0x00CED1},
    {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493},
    {u"deepskyblue", 0x00BFFF},
    {u"dimgray", 0x696969},
    {u"dimgrey", 0x696969},
    {u"dodgerblue", 0x1E90FF},
    {u"firebrick", 0xB22222},
    {u"floralwhite", 0xFFFAF0},
    {u"forestgreen", 0x228B22},
    {u"fuchsia", 0xFF00FF},
    {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xF8F8FF},
    {u"gold", 0xFFD700},
    {u"goldenrod", 0xDAA520},
    {u"gray", 0x808080},
    {u"green", 0x008000},
    {u"greenyellow", 0xADFF2F},
    {u"grey", 0x808080},
    {u"honeydew", 0xF0FFF0},
    {u"hotpink", 0xFF69B4},
    {u"indianred", 0xCD5C5C},
    {u"indigo", 0x4B0082},
    {u"ivory", 0xFFFFF0},
    {u"khaki", 0xF0E68C},
    {u"lavender", 0xE6E6FA},
    {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00},
    {u"lemonchiffon", 0xFFFACD},
    {u"lightblue", 0xADD8E6},
    {u"lightcoral", 0xF08080},
    {u"lightcyan", 0xE0FFFF},
    {u"lightgoldenrodyellow", 0xFAFAD2},
    {u"lightgray", 0xD3D3D3},
    {u"lightgreen", 0x90EE90},
    {u"lightgrey", 0xD3D3D3},
    {u"lightpink", 0xFFB6C1},
    {u"lightsalmon", 0xFFA07A},
    {u"lightseagreen", 0x20B2AA},
    {u"lightskyblue", 0x87CEFA},
    {u"lightslategray", 0x778899},
    {u"lightslategrey", 0x778899},
    {u"lightsteelblue", 0xB0C4DE},
    {u"lightyellow", 0xFFFFE0},
    {u"lime", 0x00FF00},
    {u"limegreen", 0x32CD32},
    {u"linen", 0xFAF0E6},
    {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66CDAA},
    {u"mediumblue", 0x0000CD},
    {u"mediumorchid", 0xBA55D3},
    {u"mediumpurple", 0x9370DB},
    {u"mediumseagreen", 0x3CB371},
    {u"mediumslateblue", 0x7B68EE},
    {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC},
    {u"mediumvioletred", 0xC71585},
    {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA},
    {u"mistyrose", 0xFFE4E1},
    {u"moccasin", 0xFFE4B5},
    {u"navajowhite", 0xFFDEAD},
    {u"navy", 0x000080},
    {u"oldlace", 0xFDF5E6},
    {u"olive", 0x808000},
    {u"olivedrab", 0x6B8E23},
    {u"orange", 0xFFA500},
    {u"orangered", 0xFF4500},
    {u"orchid", 0xDA70D6},
    {u"palegoldenrod", 0xEEE8AA},
    {u"palegreen", 0x98FB98},
    {u"paleturquoise", 0xAFEEEE},
    {u"palevioletred", 0xDB7093},
    {u"papayawhip", 0xFFEFD5},
    {u"peachpuff", 0xFFDAB9},
    {u"peru", 0xCD853F},
    {u"pink", 0xFFC0CB},
    {u"plum", 0xDDA0DD},
    {u"powderblue", 0xB0E0E6},
    {u"purple", 0x800080},
    {u"rebeccapurple", 0x663399},
    {u"red", 0xFF0000},
    {u"rosybrown", 0xBC8F8F},
    {u"royalblue", 0x4169E1},
    {u"saddlebrown", 0x8B4513},
    {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460},
    {u"seagreen", 0x2E8B57},
    {u"seashell", 0xFFF5EE},
    {u"sienna", 0xA0522D},
    {u"silver", 0xC0C0C0},
    {u"skyblue", 0x87CEEB},
    {u"slateblue", 0x6A5ACD},
    {u"slategray", 0x708090},
    {u"slategrey", 0x708090},
    {u"snow", 0xFFFAFA},
    {u"springgreen", 0x00FF7F},
    {u"steelblue", 0x4682B4},
    {u"tan", 0xD2B48C},
    {u"teal", 0x008080},
    {u"thistle", 0xD8BFD8},
    {u"tomato", 0xFF6347},
    {u"turquoise", 0x40E0D0},
    {u"violet", 0xEE82EE},
    {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF},
    {u"whitesmoke", 0xF5F5F5},
    {u"yellow", 0xFFFF00},
    {u"yellowgreen", 0x9ACD32},
};
// Stops the build when a row is lost or added by mistake.
static_assert(std::size(NamedColors) == 148);

// Rec must point to a TNamedColor, since the cast from void is unchecked.
QStringView NamedColorName(const void* Rec)
{
    return static_cast<const TNamedColor*>(Rec)->Name;
}

// Maps names to the rows of NamedColors. It stores pointers into that constant array, which lives
// as long as the program, so no record is copied.
class TNamedColorTable : public THtPointerDictionary
{
public:
    TNamedColorTable() : THtPointerDictionary(int(std::size(NamedColors)), nullptr, &NamedColorName)
    {
        // The table only hands out what it was given: the records stay constant.
        for (const TNamedColor& Color : NamedColors)
            AddPointer(Hash(Color.Name), Color.Name, const_cast<TNamedColor*>(&Color));
    }
};

// Built on first use; lookups never write, so threads may share it.
const TNamedColorTable& NamedColorTable()
{
    // The language runs this initialisation once; other threads arriving during it wait until the
    // table is full.
    static const TNamedColorTable Table;
    return Table;
}

struct TSystemColor
{
    // A standard view can be compared at build time, which the sort check below needs.
    std::u16string_view Name;
    // The number handed to the theme procedure. Several names may share one: "btnface",
    // "buttonface" and "c3dface" are all 15.
    int Index;
};

// Sorted by name for the bisection.
constexpr TSystemColor SystemColors[] = {
    {u"activeborder", 10},
    {u"activecaption", 2},
    {u"appworkspace", 12},
    {u"background", 1},
    {u"btnface", 15},
    {u"btnhighlight", 20},
    {u"btnshadow", 16},
    {u"btntext", 18},
    {u"buttonface", 15},
    {u"buttontext", 18},
    {u"c3ddkshadow", 21},
    {u"c3dface", 15},
    {u"c3dhighlight", 20},
    {u"c3dhilight", 20},
    {u"c3dlight", 22},
    {u"c3dshadow", 16},
    {u"canvas", 5},
    {u"canvastext", 8},
    {u"captiontext", 9},
    {u"desktop", 1},
    {u"field", 5},
    {u"fieldtext", 8},
    {u"gradientactivecaption", 27},
    {u"gradientinactivecaption", 28},
    {u"graytext", 17},
    {u"highlight", 13},
    {u"highlight2", 130},
    {u"highlighttext", 14},
    {u"hotlight", 26},
    {u"inactiveborder", 11},
    {u"inactivecaption", 3},
    {u"inactivecaptiontext", 19},
    {u"infobk", 24},
    {u"infotext", 23},
    {u"menu", 4},
    {u"menubar", 30},
    {u"menuhighlight", 29},
    {u"menutext", 7},
    {u"scrollbar", 0},
    {u"window", 5},
    {u"windowframe", 6},
    {u"windowtext", 8},
};
static_assert(std::size(SystemColors) == 42);
// A name out of place could make the bisection miss it or its neighbours. The order is by
// character code, so "highlight2" stands before "highlighttext".
static_assert(std::ranges::is_sorted(SystemColors, {}, &TSystemColor::Name));

// Atomic, so one thread may replace the procedure while another parses. It is never null: it
// starts with the default, and SetThemeColorPrc swaps null for the default.
std::atomic<TThemeColorProc> GThemeColorProc{&DefaultThemeColor};

// Borrows the buffer of S without copying, so S must outlive the view and stay unchanged.
std::u16string_view View(const QString& S)
{
    return {reinterpret_cast<const char16_t*>(S.utf16()), size_t(S.size())};
}

// Lower is ASCII-lowercased; Found tells whether the name is known.
quint32 NamedColorRGB(const QString& Lower, bool& Found)
{
    void* Rec = nullptr;
    // Found is needed beside the result, because black is also 0.
    Found = NamedColorTable().TryGetPointer(QStringView(Lower), Rec);
    return Found ? static_cast<const TNamedColor*>(Rec)->RGB : 0;
}

// Lower is ASCII-lowercased; -1 when unknown.
int SystemColorIndex(const QString& Lower)
{
    const std::u16string_view Name = View(Lower);
    const auto It = std::ranges::lower_bound(SystemColors, Name, {}, &TSystemColor::Name);
    // The bisection gives the first name not less than the one sought, so equality must still be
    // checked: "menux" would stop at "scrollbar".
    return It != std::end(SystemColors) && It->Name == Name ? It->Index : -1;
}

// Each part must be within 0..255, or its high bits would spill into the part above.
quint32 PackARGB(quint32 A, quint32 R, quint32 G, quint32 B)
{
    return (A << 24) | (R << 16) | (G << 8) | B;
}

// The digits after "#": 3 (and with AllowFour 4) single digits, 6 or 7
// (the seventh ignored) or 8 and more (the rest ignored) as pairs.
quint32 ParseHexDigits(QStringView Digits, bool AllowFour)
{
    // Every digit is checked, also those ignored later, so one wrong character at the end makes
    // the whole text invalid.
    if (std::ranges::any_of(Digits, [](QChar c) { return HexDigitValue(c) < 0; }))
        return HtInvalidColor;
    // Times 17 doubles a digit: "a" is 10 and gives 170, which is 0xAA.
    const auto Single = [&](int i) { return quint32(HexDigitValue(Digits[i])) * 17; };
    const auto Pair = [&](int i) { return quint32(HexDigitValue(Digits[i]) * 16 + HexDigitValue(Digits[i + 1])); };
    switch (Digits.size()) {
    case 0:
    case 1:
    case 2:
    case 5: return HtInvalidColor;
    case 3: return PackARGB(255, Single(0), Single(1), Single(2));
    // Alpha is written last but stored in the top byte: "f008" becomes 0x88FF0000.
    case 4: return AllowFour ? PackARGB(Single(3), Single(0), Single(1), Single(2)) : HtInvalidColor;
    case 6:
    case 7: return PackARGB(255, Pair(0), Pair(2), Pair(4));
    // Reached with eight digits or more, so Pair(6) has both of its digits. "11223344" becomes
    // 0x44112233.
    default: return PackARGB(Pair(6), Pair(0), Pair(2), Pair(4));
    }
}

// Declared ahead because ParseRgbaArguments and ParseColorText call each other.
quint32 ParseColorText(const QString& S, bool AllowFourAndRgba, bool& IsSystemColor);

// The text after "rgba(": a colour up to "," or three integers, then after
// the next comma the alpha. Components are clamped to their ranges.
quint32 ParseRgbaArguments(const QString& Arguments)
{
    TStringParser P(Arguments);
    P.SkipBlanks();
    quint32 Color;
    if (!P.Empty() && P.Current().unicode() >= u'0' && P.Current().unicode() <= u'9') {
        const auto Component = [&P] { return quint32(std::clamp(P.ReadInt(), 0, 255)); };
        // Red and green are read in statements of their own, because C++ does not fix the order in
        // which arguments are evaluated. Blue can stay in the call as its only read.
        const quint32 R = Component();
        const quint32 G = Component();
        // The alpha of 0 is a placeholder that the last line of the function replaces.
        Color = PackARGB(0, R, G, Component());
        P.Skipto(u',');
        if (P.Empty())
            return HtInvalidColor;
    } else {
        // Without a comma the alpha is missing; checking first also keeps
        // nested "rgba(" texts from recursing.
        if (P.CharPos(u',') == 0)
            return HtInvalidColor;
        QString Inner;
        P.ReadtoChar(u',', Inner, true);
        // Dropped on return. This path is reached only through ParseColor, which does not report
        // system colours either.
        bool IsSystemColor = false;
        Color = ParseColorText(Inner, true, IsSystemColor);
        // Must be tested before the alpha is put in, which could turn the error value into an
        // ordinary colour.
        if (Color == HtInvalidColor)
            return HtInvalidColor;
    }
    const double Alpha = std::clamp(P.ReadNum(), 0.0, 1.0);
    // Any alpha of the inner colour is replaced, not multiplied. With the default rounding mode
    // 0.5 gives 127.5 and then 128, so "rgba(255,0,0,0.5)" becomes 0x80FF0000.
    return (Color & 0x00FFFFFFu) | (quint32(std::nearbyint(Alpha * 255)) << 24);
}

// The first form that matches decides. IsSystemColor is only ever set to true here, so the caller
// must clear it first. AllowFourAndRgba admits four-digit colours and "rgba(" texts.
quint32 ParseColorText(const QString& S, bool AllowFourAndRgba, bool& IsSystemColor)
{
    // Empty text means opaque black, not an error.
    if (S.isEmpty())
        return 0xFF000000u;
    if (S == u"transparent")
        return 0x00FFFFFFu;
    // Differs from the value for "transparent", so a caller can tell the two words apart.
    if (S == u"none")
        return 0x1FFFFFFFu;
    if (S.front() == u'#')
        return ParseHexDigits(QStringView(S).sliced(1), AllowFourAndRgba);
    if (AllowFourAndRgba && S.startsWith(u"rgba("))
        return ParseRgbaArguments(S.sliced(5));
    const QString Lower = HtAsciiLower(S);
    bool Found = false;
    if (const quint32 RGB = NamedColorRGB(Lower, Found); Found)
        return 0xFF000000u | RGB;
    // Index 0 is valid ("scrollbar"), hence the test against 0 and not for truth. A theme result
    // of 0 means no colour: the flag stays unset and the steps below go on.
    if (const int Index = SystemColorIndex(Lower); Index >= 0)
        if (const quint32 Color = GThemeColorProc.load()(Index)) {
            IsSystemColor = true;
            return Color;
        }
    // Fixed white and black for the two basic names when the theme procedure gave 0.
    if (Lower == u"window")
        return 0xFFFFFFFFu;
    if (Lower == u"windowtext")
        return 0xFF000000u;
    // Bare hexadecimal digits, as if written after "#".
    return ParseHexDigits(S, AllowFourAndRgba);
}

}  // namespace

quint32 DefaultThemeColor(int SysColor)
{
    return ColorToARGB(HtSysColor(SysColor));
}

// Null brings the default back, which keeps the pointer callable for the parsers.
void SetThemeColorPrc(TThemeColorProc Proc)
{
    GThemeColorProc = Proc ? Proc : &DefaultThemeColor;
}

// The wider form: it accepts "#f008" and "rgba(" texts, and does not tell whether the colour came
// from the theme.
quint32 ParseColor(const QString& S)
{
    bool IsSystemColor = false;
    return ParseColorText(S, true, IsSystemColor);
}

// The narrower form: "#f008" and "rgba(" texts give HtInvalidColor here, though eight digits with
// alpha are still accepted.
quint32 ParseColorEx(const QString& S, bool& IsSystemColor)
{
    IsSystemColor = false;
    return ParseColorText(S, false, IsSystemColor);
}

// Ignores ASCII case. The answer 0 can only mean an unknown name, since known colours are opaque:
// black gives 0xFF000000.
quint32 NamedColorToARGB(const QString& Name)
{
    bool Found = false;
    const quint32 RGB = NamedColorRGB(HtAsciiLower(Name), Found);
    return Found ? 0xFF000000u | RGB : 0;
}

// Gives 0 for an unknown name and otherwise the theme's answer as it is, without the fixed
// "window" and "windowtext" colours of ParseColorText.
quint32 SystemColorToARGB(const QString& Name)
{
    const int Index = SystemColorIndex(HtAsciiLower(Name));
    return Index >= 0 ? GThemeColorProc.load()(Index) : 0;
}

// Drops the alpha and pads with zeros: blue is "ff" as a number and becomes "0000ff".
QString ColorToHex6(quint32 Color)
{
    return QString::number(Color & 0x00FFFFFFu, 16).rightJustified(6, u'0');
}

QString ARGBToHexColor(quint32 Color)
{
    QString Result = u'#' + ColorToHex6(Color);
    const quint32 Alpha = Color >> 24;
    // Alpha follows the colour digits, where ParseHexDigits expects it, and is left out when
    // opaque. 0x80FF0000 becomes "#ff000080" and parses back to the same value. The padding keeps
    // small alphas at two digits; one digit would make seven, and the parser ignores the seventh.
    if (Alpha < 255)
        Result += QString::number(Alpha, 16).rightJustified(2, u'0');
    return Result;
}
