/*
 * Turns the text of a CSS colour into a TColor and reports which form matched. ParseColorText
 * trims and upper-cases the text once, then tries hexadecimal, "rgb()" and names in that order;
 * the parsers expect upper case and write their result only on success, so the caller's default
 * survives a failed try. Names are found by binary search in constant tables whose order and size
 * are checked at compile time. System colour names either stay symbolic or are resolved through
 * the application's palette at the moment of the call.
 */
#include "snippetry/foundation/css_colors.h"

#include "platform/widgets/qt_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// These are the numbers the header promises for Kind, so they must not be renumbered. Being
// unscoped, they can be assigned to the quint8 result without a cast.
enum : quint8
{
    KindNone = 0,
    KindName = 1,
    KindHex = 2,
    KindRGB = 3,
    KindRGBPercent = 4
};

// A row of the lookup tables. Name may use any letter case, since the comparison ignores it, but
// its place in the table matters.
struct TColorName
{
    const char* Name;
    TColor Value;
};

// A colour written the CSS way, 0xRRGGBB.
constexpr TColor Css(quint32 RGB)
{
    // There are shifts but no masks: 0xFFA500 passes 0xFF, 0xFFA5 and 0xFFA500, so the result
    // depends on RGBToColor using just the low byte of each argument.
    return RGBToColor(int(RGB >> 16), int(RGB >> 8), int(RGB));
}

constexpr TColor SystemColor(int Index)
{
    // Index 15 becomes 0xFF00000F. CurrentSystemColor gets the index back by masking the lowest
    // byte, so an index must fit in eight bits.
    return TColor(0xFF000000u | quint32(Index));
}

// Each of these names also stands in ExtendedNames with the same value. This table is searched
// first, so a value changed in only one of them would leave the two in disagreement, and this one
// would win.
constexpr TColorName BasicNames[] = {
    {"aqua", Css(0x00FFFF)},   {"black", Css(0x000000)},  {"blue", Css(0x0000FF)},   {"fuchsia", Css(0xFF00FF)},
    {"gray", Css(0x808080)},   {"green", Css(0x008000)},  {"lime", Css(0x00FF00)},   {"maroon", Css(0x800000)},
    {"navy", Css(0x000080)},   {"olive", Css(0x808000)},  {"orange", Css(0xFFA500)}, {"purple", Css(0x800080)},
    {"red", Css(0xFF0000)},    {"silver", Css(0xC0C0C0)}, {"teal", Css(0x008080)},   {"white", Css(0xFFFFFF)},
    {"yellow", Css(0xFFFF00)},
};

constexpr TColorName Keywords[] = {
    {"inherit", clDefault},
    {"transparent", clNone},
};

// The extended keywords without cyan, magenta and the spellings with "grey".
constexpr TColorName ExtendedNames[] = {
    {"aliceblue", Css(0xF0F8FF)},
    {"antiquewhite", Css(0xFAEBD7)},
    {"aqua", Css(0x00FFFF)},
    {"aquamarine", Css(0x7FFFD4)},
    {"azure", Css(0xF0FFFF)},
    {"beige", Css(0xF5F5DC)},
    {"bisque", Css(0xFFE4C4)},
    {"black", Css(0x000000)},
    {"blanchedalmond", Css(0xFFEBCD)},
    {"blue", Css(0x0000FF)},
    {"blueviolet", Css(0x8A2BE2)},
    {"brown", Css(0xA52A2A)},
    {"burlywood", Css(0xDEB887)},
    {"cadetblue", Css(0x5F9EA0)},
    {"chartreuse", Css(0x7FFF00)},
    {"chocolate", Css(0xD2691E)},
    {"coral", Css(0xFF7F50)},
    {"cornflowerblue", Css(0x6495ED)},
    {"cornsilk", Css(0xFFF8DC)},
    {"crimson", Css(0xDC143C)},
    {"darkblue", Css(0x00008B)},
    {"darkcyan", Css(0x008B8B)},
    {"darkgoldenrod", Css(0xB8860B)},
    {"darkgray", Css(0xA9A9A9)},
    {"darkgreen", Css(0x006400)},
    {"darkkhaki", Css(0xBDB76B)},
    {"darkmagenta", Css(0x8B008B)},
    {"darkolivegreen", Css(0x556B2F)},
    {"darkorange", Css(0xFF8C00)},
    {"darkorchid", Css(0x9932CC)},
    {"darkred", Css(0x8B0000)},
    {"darksalmon", Css(0xE9967A)},
    {"darkseagreen", Css(0x8FBC8F)},
    {"darkslateblue", Css(0x483D8B)},
    {"darkslategray", Css(0x2F4F4F)},
    {"darkturquoise", Css(0x00CED1)},
    {"darkviolet", Css(0x9400D3)},
    {"deeppink", Css(0xFF1493)},
    {"deepskyblue", Css(0x00BFFF)},
    {"dimgray", Css(0x696969)},
    {"dodgerblue", Css(0x1E90FF)},
    {"firebrick", Css(0xB22222)},
    {"floralwhite", Css(0xFFFAF0)},
    {"forestgreen", Css(0x228B22)},
    {"fuchsia", Css(0xFF00FF)},
    {"gainsboro", Css(0xDCDCDC)},
    {"ghostwhite", Css(0xF8F8FF)},
    {"gold", Css(0xFFD700)},
    {"goldenrod", Css(0xDAA520)},
    {"gray", Css(0x808080)},
    {"green", Css(0x008000)},
    {"greenyellow", Css(0xADFF2F)},
    {"honeydew", Css(0xF0FFF0)},
    {"hotpink", Css(0xFF69B4)},
    {"indianred", Css(0xCD5C5C)},
    {"indigo", Css(0x4B0082)},
    {"ivory", Css(0xFFFFF0)},
    {"khaki", Css(0xF0E68C)},
    {"lavender", Css(0xE6E6FA)},
    {"lavenderblush", Css(0xFFF0F5)},
    {"lawngreen", Css(0x7CFC00)},
    {"lemonchiffon", Css(0xFFFACD)},
    {"lightblue", Css(0xADD8E6)},
    {"lightcoral", Css(0xF08080)},
    {"lightcyan", Css(0xE0FFFF)},
    {"lightgoldenrodyellow", Css(0xFAFAD2)},
    {"lightgray", Css(0xD3D3D3)},
    {"lightgreen", Css(0x90EE90)},
    {"lightpink", Css(0xFFB6C1)},
    {"lightsalmon", Css(0xFFA07A)},
    {"lightseagreen", Css(0x20B2AA)},
    {"lightskyblue", Css(0x87CEFA)},
    {"lightslategray", Css(0x778899)},
    {"lightsteelblue", Css(0xB0C4DE)},
    {"lightyellow", Css(0xFFFFE0)},
    {"lime", Css(0x00FF00)},
    {"limegreen", Css(0x32CD32)},
    {"linen", Css(0xFAF0E6)},
    {"maroon", Css(0x800000)},
    {"mediumaquamarine", Css(0x66CDAA)},
    {"mediumblue", Css(0x0000CD)},
    {"mediumorchid", Css(0xBA55D3)},
    {"mediumpurple", Css(0x9370DB)},
    {"mediumseagreen", Css(0x3CB371)},
    {"mediumslateblue", Css(0x7B68EE)},
    {"mediumspringgreen", Css(0x00FA9A)},
    {"mediumturquoise", Css(0x48D1CC)},
    {"mediumvioletred", Css(0xC71585)},
    {"midnightblue", Css(0x191970)},
    {"mintcream", Css(0xF5FFFA)},
    {"mistyrose", Css(0xFFE4E1)},
    {"moccasin", Css(0xFFE4B5)},
    {"navajowhite", Css(0xFFDEAD)},
    {"navy", Css(0x000080)},
    {"oldlace", Css(0xFDF5E6)},
    {"olive", Css(0x808000)},
    {"olivedrab", Css(0x6B8E23)},
    {"orange", Css(0xFFA500)},
    {"orangered", Css(0xFF4500)},
    {"orchid", Css(0xDA70D6)},
    {"palegoldenrod", Css(0xEEE8AA)},
    {"palegreen", Css(0x98FB98)},
    {"paleturquoise", Css(0xAFEEEE)},
    {"palevioletred", Css(0xDB7093)},
    {"papayawhip", Css(0xFFEFD5)},
    {"peachpuff", Css(0xFFDAB9)},
    {"peru", Css(0xCD853F)},
    {"pink", Css(0xFFC0CB)},
    {"plum", Css(0xDDA0DD)},
    {"powderblue", Css(0xB0E0E6)},
    {"purple", Css(0x800080)},
    {"red", Css(0xFF0000)},
    {"rosybrown", Css(0xBC8F8F)},
    {"royalblue", Css(0x4169E1)},
    {"saddlebrown", Css(0x8B4513)},
    {"salmon", Css(0xFA8072)},
    {"sandybrown", Css(0xF4A460)},
    {"seagreen", Css(0x2E8B57)},
    {"seashell", Css(0xFFF5EE)},
    {"sienna", Css(0xA0522D)},
    {"silver", Css(0xC0C0C0)},
    {"skyblue", Css(0x87CEEB)},
    {"slateblue", Css(0x6A5ACD)},
    {"slategray", Css(0x708090)},
    {"snow", Css(0xFFFAFA)},
    {"springgreen", Css(0x00FF7F)},
    {"steelblue", Css(0x4682B4)},
    {"tan", Css(0xD2B48C)},
    {"teal", Css(0x008080)},
    {"thistle", Css(0xD8BFD8)},
    {"tomato", Css(0xFF6347)},
    {"turquoise", Css(0x40E0D0)},
    {"violet", Css(0xEE82EE)},
    {"wheat", Css(0xF5DEB3)},
    {"white", Css(0xFFFFFF)},
    {"whitesmoke", Css(0xF5F5F5)},
    {"yellow", Css(0xFFFF00)},
    {"yellowgreen", Css(0x9ACD32)},
};

// The CSS2 system colours by system colour index.
constexpr TColorName SystemNames[] = {
    {"ActiveBorder", SystemColor(10)},   {"ActiveCaption", SystemColor(2)},    {"AppWorkspace", SystemColor(12)},
    {"Background", SystemColor(1)},      {"ButtonFace", SystemColor(15)},      {"ButtonHighlight", SystemColor(20)},
    {"ButtonShadow", SystemColor(16)},   {"ButtonText", SystemColor(18)},      {"CaptionText", SystemColor(9)},
    {"GrayText", SystemColor(17)},       {"Highlight", SystemColor(13)},       {"HighlightText", SystemColor(14)},
    {"InactiveBorder", SystemColor(11)}, {"InactiveCaption", SystemColor(3)},  {"InactiveCaptionText", SystemColor(19)},
    {"InfoBackground", SystemColor(24)}, {"InfoText", SystemColor(23)},        {"Menu", SystemColor(4)},
    {"MenuText", SystemColor(7)},        {"Scrollbar", SystemColor(0)},        {"ThreeDDarkShadow", SystemColor(21)},
    {"ThreeDFace", SystemColor(15)},     {"ThreeDHighlight", SystemColor(20)}, {"ThreeDLightShadow", SystemColor(15)},
    {"ThreeDShadow", SystemColor(16)},   {"Window", SystemColor(5)},           {"WindowFrame", SystemColor(6)},
    {"WindowText", SystemColor(8)},
};

// Changes only a to z and ignores the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched. It is constexpr because the compile-time order checks run it.
constexpr char AsciiUpper(char C)
{
    return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C;
}

// Negative, zero or positive as A sorts before, equal to or after B. "gray" against "GREEN" stops
// at A and E and gives 65 - 69 = -4.
constexpr int CompareNoCase(const char* A, const char* B)
{
    // Testing only A for its end is enough: if B ends first, its terminator differs from the
    // character in A and the loop stops.
    for (; *A && AsciiUpper(*A) == AsciiUpper(*B); ++A, ++B) {
    }
    // The quint8 casts make bytes from 0x80 up sort after ASCII even where char is signed. A name
    // that ends first contributes 0 here, so "blue" sorts before "blueviolet".
    return int(quint8(AsciiUpper(*A))) - int(quint8(AsciiUpper(*B)));
}

// Strict order under the same comparison that FindName searches with; any other order could make
// the binary search miss rows.
template <std::size_t N>
constexpr bool IsSorted(const TColorName (&Table)[N])
{
    // Compares neighbours, and ">=" rejects a name listed twice as well as one out of place.
    for (std::size_t I = 1; I < N; ++I)
        if (CompareNoCase(Table[I - 1].Name, Table[I].Name) >= 0)
            return false;
    return true;
}

// A misplaced or doubled name stops the build here instead of failing a lookup at run time. The
// sizes catch a row lost or added by accident, so they change together with the tables.
static_assert(std::size(BasicNames) == 17 && IsSorted(BasicNames));
static_assert(std::size(Keywords) == 2 && IsSorted(Keywords));
static_assert(std::size(ExtendedNames) == 138 && IsSorted(ExtendedNames));
static_assert(std::size(SystemNames) == 28 && IsSorted(SystemNames));

// Binary search of a table sorted by name; Name is upper case.
template <std::size_t N>
const TColorName* FindName(const TColorName (&Table)[N], const QByteArray& Name)
{
    // The key must have no embedded zero byte, because the comparison reads it as a C string and
    // would ignore the rest.
    const auto* Found =
        std::lower_bound(std::begin(Table), std::end(Table), Name, [](const TColorName& Row, const QByteArray& Key) {
            return CompareNoCase(Row.Name, Key.constData()) < 0;
        });
    // The search gives only the place where the name would stand: "BLUF" lands on "fuchsia" in
    // BasicNames, and a name after the last row lands on the end. Hence both the end test and the
    // test for equality.
    return Found != std::end(Table) && CompareNoCase(Found->Name, Name.constData()) == 0 ? Found : nullptr;
}

// The desktop palette's colour for a system colour index.
TColor CurrentSystemColor(TColor Value)
{
    struct TRole
    {
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    // The position of a row is its system colour index, so rows must not be reordered. The 25 rows
    // cover 0 to 24, which includes every index that SystemNames uses.
    static constexpr TRole Roles[] = {
        {QPalette::Active, QPalette::Button},             // 0 scroll bar
        {QPalette::Active, QPalette::Window},             // 1 desktop background
        {QPalette::Active, QPalette::Highlight},          // 2 active caption
        {QPalette::Inactive, QPalette::Highlight},        // 3 inactive caption
        {QPalette::Active, QPalette::Window},             // 4 menu
        {QPalette::Active, QPalette::Base},               // 5 window
        {QPalette::Active, QPalette::Shadow},             // 6 window frame
        {QPalette::Active, QPalette::WindowText},         // 7 menu text
        {QPalette::Active, QPalette::Text},               // 8 window text
        {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
        {QPalette::Active, QPalette::Window},             // 10 active border
        {QPalette::Inactive, QPalette::Window},           // 11 inactive border
        {QPalette::Active, QPalette::Dark},               // 12 application workspace
        {QPalette::Active, QPalette::Highlight},          // 13 highlight
        {QPalette::Active, QPalette::HighlightedText},    // 14 highlighted text
        {QPalette::Active, QPalette::Button},             // 15 button face
        {QPalette::Active, QPalette::Dark},               // 16 button shadow
        {QPalette::Disabled, QPalette::Text},             // 17 grey text
        {QPalette::Active, QPalette::ButtonText},         // 18 button text
        {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
        {QPalette::Active, QPalette::Light},              // 20 button highlight
        {QPalette::Active, QPalette::Shadow},             // 21 3D dark shadow
        {QPalette::Active, QPalette::Midlight},           // 22 3D light
        {QPalette::Active, QPalette::ToolTipText},        // 23 tooltip text
        {QPalette::Active, QPalette::ToolTipBase},        // 24 tooltip background
    };
    // Drops the top byte that marks a system colour: 0xFF00000F gives 15.
    const int Index = Value & 0xFF;
    // An index past the table has no palette role, so the value goes back unchanged, still in its
    // symbolic form.
    if (Index >= int(std::size(Roles)))
        return Value;
    // Read anew on each call, so a changed palette shows in the next result, while colours handed
    // out earlier keep their old value.
    const QColor Color = QGuiApplication::palette().color(Roles[Index].Group, Roles[Index].Role);
    return ToTColor(Color);
}

// Lower-case digits are not accepted, because the text was upper-cased before. -1 marks any other
// byte, including those of non-ASCII characters.
int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// "#RGB" or "#RRGGBB" (upper case).
bool ParseHex(const QByteArray& S, TColor& Value)
{
    // The length is tested first, so S[0] is read only when there is a first character.
    if ((S.size() != 4 && S.size() != 7) || S[0] != '#')
        return false;
    int Digits[6];
    // Digits sit one place lower than in the text because of the "#". A bad digit leaves before
    // Value is touched.
    for (qsizetype I = 1; I < S.size(); ++I)
        if ((Digits[I - 1] = HexDigit(S[I])) < 0)
            return false;
    // A short digit counts twice, and d * 17 is d * 16 + d: "#F80" gives 255, 136 and 0, the same
    // as "#FF8800".
    if (S.size() == 4)
        Value = RGBToColor(Digits[0] * 17, Digits[1] * 17, Digits[2] * 17);
    else
        Value = RGBToColor(Digits[0] * 16 + Digits[1], Digits[2] * 16 + Digits[3], Digits[4] * 16 + Digits[5]);
    return true;
}

// One component of "rgb()": an integer, or a number of percent of 255;
// clamped to 0..255.
bool ParseComponent(const QByteArray& Text, int& Value)
{
    // Blanks around a component are allowed, as in "rgb( 10 , 20 , 30 )".
    const QByteArray S = Text.trimmed();
    bool Ok = false;
    if (S.endsWith('%')) {
        const double Percent = S.chopped(1).toDouble(&Ok);
        // NaN has no place in the range and its conversion to int would be undefined, so values
        // that are not finite are refused before clamping.
        if (!Ok || !std::isfinite(Percent))
            return false;
        // Clamped first, then rounded with halves going up: "50%" is 127.5 and gives 128, "120%"
        // gives 255.
        Value = int(std::round(std::clamp(Percent * 255.0 / 100.0, 0.0, 255.0)));
        return true;
    }
    // Without a percent sign only whole numbers count: "12.5" fails, and so does a number too
    // large for 64 bits, which is refused and not clamped.
    const qlonglong Number = S.toLongLong(&Ok);
    if (!Ok)
        return false;
    // "300" gives 255 and "-5" gives 0. Clamping in 64 bits before the cast keeps a large number
    // from changing when it is narrowed.
    Value = int(std::clamp<qlonglong>(Number, 0, 255));
    return true;
}

// "RGB(r,g,b)" (upper case).
bool ParseRGB(const QByteArray& S, TColor& Value)
{
    // The bracket must follow the letters directly, so "rgb (1,2,3)" is no match.
    if (!S.startsWith("RGB(") || !S.endsWith(')'))
        return false;
    // Position 4 is the first character after "RGB(".
    const qsizetype Comma1 = S.indexOf(',', 4);
    if (Comma1 < 0)
        return false;
    const qsizetype Comma2 = S.indexOf(',', Comma1 + 1);
    if (Comma2 < 0)
        return false;
    // In "RGB(10,20,30)", 13 characters long, the commas are at 6 and 9, so the parts are two
    // characters each from 4, 7 and 10. A further comma would fall into the third part and make it
    // fail.
    int R, G, B;
    if (!ParseComponent(S.mid(4, Comma1 - 4), R) || !ParseComponent(S.mid(Comma1 + 1, Comma2 - Comma1 - 1), G)
        || !ParseComponent(S.mid(Comma2 + 1, S.size() - 1 - (Comma2 + 1)), B))
        return false;
    // Reached only with all three components read, so a half-valid text never leaves a partial
    // colour in Value.
    Value = RGBToColor(R, G, B);
    return true;
}

bool ParseName(const QByteArray& S, bool ResolveSystemColors, TColor& Value)
{
    // The tables are tried one after another and the first hit wins.
    const TColorName* Found = FindName(BasicNames, S);
    if (!Found)
        Found = FindName(Keywords, S);
    if (!Found)
        Found = FindName(ExtendedNames, S);
    if (Found) {
        Value = Found->Value;
        return true;
    }
    // System names are kept apart because only their values may go through the palette. The value
    // for "inherit" has a lowest byte of 0 and would be taken for system colour index 0 there.
    Found = FindName(SystemNames, S);
    if (!Found)
        return false;
    Value = ResolveSystemColors ? CurrentSystemColor(Found->Value) : Found->Value;
    return true;
}

}  // namespace

TColor ParseColorText(const QString& Text, quint8& Kind, TColor Default, bool ResolveSystemColors)
{
    // Every form is ASCII; other characters stay as they are and match none.
    QByteArray S = Text.trimmed().toUtf8();
    for (char& C : S)
        C = AsciiUpper(C);
    // Set before the early return, so the caller's variable has a defined value on every path.
    Kind = KindNone;
    TColor Value = Default;  // the parsers set it only on success
    // The name tables are compared as C strings, so a text such as "red", a zero byte and more
    // would otherwise pass for "red".
    if (S.isEmpty() || S.contains('\0'))
        return Default;
    // The forms cannot be confused, since no name holds "#" or a bracket. A single percent sign is
    // enough for the percent kind: "rgb(50%, 10, 10)" counts as such.
    if (ParseHex(S, Value))
        Kind = KindHex;
    else if (ParseRGB(S, Value))
        Kind = S.contains('%') ? KindRGBPercent : KindRGB;
    else if (ParseName(S, ResolveSystemColors, Value))
        Kind = KindName;
    return Value;
}
