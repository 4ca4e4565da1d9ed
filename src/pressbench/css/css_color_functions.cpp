/*
 * Reads CSS colour functions from a token sequence into colour values, and recolours single tokens
 * by way of HSL. ReadColorValue() is the general entry: it sends functions to ReadColorFunction()
 * and leaves names, hashes and rgb forms to the sequence's own reader. Plain functions are first
 * collected as typed components, then checked for shape, and only then turned into channels. The
 * mixing and light-dark readers call ReadColorValue() again with a higher depth, which bounds the
 * nesting. The readers share the sequence's cursor, so where each one leaves it matters to its
 * caller.
 */
#include "pressbench/css/css_color_functions.h"

#include "pressbench/dom/colour_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

bool IsIdent(const TCSSToken* T, QStringView Name)
{
    // A null token, as at the end of the sequence, simply does not match.
    return T && T->CType == ctIdent && T->Name.compare(Name, Qt::CaseInsensitive) == 0;
}

bool Is(const TCSSToken* T, TCSSTokenType Type)
{
    return T && T->CType == Type;
}

// The unit of a dimension: the ASCII letters that end its text.
QStringView DimensionUnit(const QString& Text)
{
    // Scans from the end, so "90deg" gives "deg". The view points into Text, which must outlive
    // it.
    qsizetype Start = Text.size();
    while (Start > 0) {
        const char16_t c = Text[Start - 1].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            break;
        --Start;
    }
    return QStringView(Text).mid(Start);
}

struct TComponent
{
    enum TKind
    {
        ckNumber,
        ckPercentage,
        ckAngle,
        ckNone
    } Kind = ckNone;
    double Value = 0;
};

// The arguments of one colour function as read up to its ")".
struct TComponents
{
    // Valid shapes have at most four components; a fifth still fits here and is turned down by
    // HasValidShape(), a sixth by Add().
    std::array<TComponent, 5> Items;
    int Count = 0;
    int Commas = 0;
    int SlashAt = -1;  // component count when the slash came
    QString SpaceName;

    bool Add(TComponent::TKind Kind, double Value)
    {
        if (Count == int(Items.size()))
            return false;
        Items[size_t(Count++)] = {Kind, Value};
        return true;
    }
    const TComponent& operator[](int i) const { return Items[size_t(i)]; }
};

// Reads the components of the function at Seq.T; the cursor ends on the
// function's ")" whatever is found inside.
bool ReadComponents(TCSSTokenSequence& Seq, TCSSColorFunctionKind Kind, TComponents& C)
{
    if (!Seq.NextNonSpace() || Seq.T->CType != ctOpenPar)
        return false;
    // The function's own parenthesis is already open. Nested ones make the arguments invalid but
    // are still counted, so that the right ")" ends the loop.
    int Nesting = 1;
    bool Valid = true;
    while (Seq.NextNonSpace()) {
        const TCSSToken& Tok = *Seq.T;
        if (Tok.CType == ctClosePar) {
            if (--Nesting == 0)
                return Valid;
            continue;
        }
        if (Tok.CType == ctOpenPar) {
            ++Nesting;
            Valid = false;
            continue;
        }
        // After an error only parentheses matter, until the function closes.
        if (!Valid)
            continue;
        double Degrees = 0;
        switch (Tok.CType) {
        case ctIdent:
            // Tested before the space name, so "none" is a component in color() too.
            if (Tok.Name.compare(u"none", Qt::CaseInsensitive) == 0)
                Valid = C.Add(TComponent::ckNone, 0);
            else if (Kind == cfkColor && C.Count == 0 && C.SpaceName.isEmpty())
                C.SpaceName = Tok.Name;
            else
                Valid = false;
            break;
        case ctNumber: Valid = C.Add(TComponent::ckNumber, Tok.AsFloat); break;
        case ctPercentage: Valid = C.Add(TComponent::ckPercentage, Tok.AsFloat); break;
        case ctDimension:
            Valid =
                AngleToDegrees(DimensionUnit(Tok.Name), Tok.AsFloat, Degrees) && C.Add(TComponent::ckAngle, Degrees);
            break;
        case ctComma: ++C.Commas; break;
        case ctSlash:
            // A second slash is an error. In "1 2 3 / 0.5" the slash comes after three components,
            // so SlashAt is 3.
            Valid = C.SlashAt < 0;
            C.SlashAt = C.Count;
            break;
        default: Valid = false; break;
        }
    }
    return false;  // no ")"
}

bool HasValidShape(TCSSColorFunctionKind Kind, const TComponents& C)
{
    using K = TComponent;
    // Commas are for the old hsl() form only, such as "120, 50%, 25%" with three components and
    // two commas; a fourth component is the alpha.
    if (C.Commas > 0)
        return Kind == cfkHsl && C.SlashAt < 0 && (C.Count == 3 || C.Count == 4) && C.Commas == C.Count - 1
               && (C[0].Kind == K::ckNumber || C[0].Kind == K::ckAngle) && C[1].Kind == K::ckPercentage
               && C[2].Kind == K::ckPercentage;
    // Without commas, a fourth component counts as alpha only behind a slash that follows the
    // third.
    return (C.Count == 3 && C.SlashAt < 0) || (C.Count == 4 && C.SlashAt == 3);
}

// A component on the scale S (100 % = S).
std::optional<double> Scaled(const TComponent& C, double S)
{
    switch (C.Kind) {
    case TComponent::ckNumber: return C.Value;
    // On a scale of 125, 50% gives 62.5, whereas a plain number is taken as it stands.
    case TComponent::ckPercentage: return C.Value * S / 100;
    case TComponent::ckNone: return 0.0;
    case TComponent::ckAngle: break;
    }
    return std::nullopt;
}

std::optional<double> Hue(const TComponent& C)
{
    switch (C.Kind) {
    // A plain number counts as degrees, like an angle that ReadComponents() has already converted.
    case TComponent::ckNumber:
    case TComponent::ckAngle: return NormalizeHue(C.Value);
    case TComponent::ckNone: return 0.0;
    case TComponent::ckPercentage: break;
    }
    return std::nullopt;
}

std::optional<double> Alpha(const TComponents& C)
{
    // HasValidShape() has left only counts of 3 and 4, so C[3] exists past this test.
    if (C.Count == 3)
        return 1.0;
    const std::optional<double> A = Scaled(C[3], 1);
    if (!A)
        return std::nullopt;
    // Out-of-range alpha is pulled in, not refused: 150% becomes 1.
    return std::clamp(*A, 0.0, 1.0);
}

// The channels of each function in its own space; nullopt when a component
// has the wrong kind.
struct TChannels
{
    TCSSColorSpaceKind Space;
    std::optional<double> C0, C1, C2;
};

std::optional<double> AtLeastZero(std::optional<double> V)
{
    // A missing value stays missing, so the wrong kind of component is still noticed by
    // ParseColorFunction().
    if (V)
        V = std::max(*V, 0.0);
    return V;
}

std::optional<double> Clamped(std::optional<double> V, double High)
{
    if (V)
        V = std::clamp(*V, 0.0, High);
    return V;
}

std::optional<TChannels> Channels(TCSSColorFunctionKind Kind, const TComponents& C, bool TopLevel)
{
    switch (Kind) {
    case cfkHsl: {
        TChannels Ch{csHsl, Hue(C[0]), AtLeastZero(Scaled(C[1], 100)), Scaled(C[2], 100)};
        // The upper limit of 100 applies only to a function that is not nested in another and has
        // both values as percentages; otherwise 120% stays 120.
        if (TopLevel && C[1].Kind == TComponent::ckPercentage && C[2].Kind == TComponent::ckPercentage) {
            Ch.C1 = Clamped(Ch.C1, 100);
            Ch.C2 = Clamped(Ch.C2, 100);
        }
        return Ch;
    }
    case cfkHwb: return TChannels{csHwb, Hue(C[0]), AtLeastZero(Scaled(C[1], 100)), AtLeastZero(Scaled(C[2], 100))};
    // The scales differ by space: 50% on an a or b axis is 62.5 here but 0.2 in Oklab.
    case cfkLab: return TChannels{csLab, Clamped(Scaled(C[0], 100), 100), Scaled(C[1], 125), Scaled(C[2], 125)};
    case cfkLch: return TChannels{csLch, Clamped(Scaled(C[0], 100), 100), AtLeastZero(Scaled(C[1], 150)), Hue(C[2])};
    case cfkOklab: return TChannels{csOklab, Clamped(Scaled(C[0], 1), 1), Scaled(C[1], 0.4), Scaled(C[2], 0.4)};
    case cfkOklch: return TChannels{csOklch, Clamped(Scaled(C[0], 1), 1), AtLeastZero(Scaled(C[1], 0.4)), Hue(C[2])};
    case cfkColor: {
        TCSSColorSpaceKind Space = csSrgb;
        // Polar and Lab spaces have their own functions.
        if (!ColorSpaceFromName(C.SpaceName, Space) || Space >= csHsl)
            return std::nullopt;
        return TChannels{Space, Scaled(C[0], 1), Scaled(C[1], 1), Scaled(C[2], 1)};
    }
    default: return std::nullopt;
    }
}

bool ParseColorFunction(TCSSTokenSequence& Seq, TCSSColorFunctionKind Kind, TCSSColorValue& Value, bool TopLevel)
{
    TComponents C;
    // The shape check must come before Alpha() and Channels(), which index the components without
    // looking at the count.
    if (!ReadComponents(Seq, Kind, C) || !HasValidShape(Kind, C))
        return false;
    const std::optional<double> A = Alpha(C);
    const std::optional<TChannels> Ch = Channels(Kind, C, TopLevel);
    if (!A || !Ch || !Ch->C0 || !Ch->C1 || !Ch->C2)
        return false;
    Value = SetColorValue(Ch->Space, *Ch->C0, *Ch->C1, *Ch->C2, *A);
    return true;
}

// One colour of color-mix() with its percentage before or after it; the
// cursor ends on the first token after them.
bool ReadMixColor(TCSSTokenSequence& Seq, TCSSColorValue& Color, std::optional<double>& Percent, int Depth)
{
    if (!Seq.NextNonSpace())
        return false;
    if (Seq.T->CType == ctPercentage) {
        Percent = Seq.T->AsFloat;
        if (!Seq.NextNonSpace())
            return false;
    }
    if (!ReadColorValue(Seq, Color, Depth + 1) || !Seq.NextNonSpace())
        return false;
    // A percentage may stand on one side of the colour only.
    if (Seq.T->CType == ctPercentage) {
        if (Percent)
            return false;
        Percent = Seq.T->AsFloat;
        if (!Seq.NextNonSpace())
            return false;
    }
    // No percentage is fine here; ReadColorMix() fills it in.
    return !Percent || (*Percent >= 0 && *Percent <= 100);
}

bool HueMethodFromName(QStringView Name, THueMethod& Method)
{
    // The position is cast to THueMethod, so this order must match the enum's.
    static constexpr std::array<QStringView, 4> Names = {u"shorter", u"longer", u"increasing", u"decreasing"};
    for (size_t i = 0; i < Names.size(); ++i)
        if (Name.compare(Names[i], Qt::CaseInsensitive) == 0) {
            Method = THueMethod(i);
            return true;
        }
    return false;
}

bool ReadColorMix(TCSSTokenSequence& Seq, TCSSColorValue& Value, int Depth)
{
    if (!Seq.NextNonSpace() || Seq.T->CType != ctOpenPar || !Seq.NextNonSpace() || !IsIdent(Seq.T, u"in")
        || !Seq.NextNonSpace() || Seq.T->CType != ctIdent)
        return false;
    TCSSColorSpaceKind Space = csSrgb;
    if (!ColorSpaceFromName(Seq.T->Name, Space) || !Seq.NextNonSpace())
        return false;
    THueMethod Method = hmShorter;
    if (Seq.T->CType == ctIdent && HueMethodFromName(Seq.T->Name, Method)) {
        // A hue method needs a polar space and must be followed by the word "hue".
        if (!IsPolarColorSpace(Space) || !Seq.NextNonSpace() || !IsIdent(Seq.T, u"hue") || !Seq.NextNonSpace())
            return false;
    }
    TCSSColorValue C1, C2;
    std::optional<double> P1, P2;
    if (Seq.T->CType != ctComma || !ReadMixColor(Seq, C1, P1, Depth) || !Is(Seq.T, ctComma)
        || !ReadMixColor(Seq, C2, P2, Depth) || !Is(Seq.T, ctClosePar))
        return false;
    // Two zeros would leave nothing to mix and make the division by Sum below impossible.
    if (P1 && P2 && *P1 + *P2 == 0)
        return false;
    // A single percentage implies the other: 30% for the first colour gives the second 70%.
    if (!P1 && !P2)
        P1 = P2 = 50.0;
    else if (!P2)
        P2 = 100 - *P1;
    else if (!P1)
        P1 = 100 - *P2;
    // The weights are scaled to add up to 1, and a sum below 100 also passes on a factor below 1:
    // 20% and 30% give the factor 0.5 and the second weight 0.6. With 60% and 90% the factor stays
    // 1 and the weight is again 0.6.
    const double Sum = *P1 + *P2;
    MixColorValues(C1, C2, Space, Value, Sum < 100 ? Sum / 100 : 1.0, *P2 / Sum, Method);
    return true;
}

// The light colour only; the dark one is passed over unread.
bool ReadLightDark(TCSSTokenSequence& Seq, TCSSColorValue& Value, int Depth)
{
    // Taken before the cursor moves, so the skip below starts from the function itself and not
    // from inside its first argument.
    const qint32 Start = Seq.Index;
    if (!Seq.NextNonSpace() || Seq.T->CType != ctOpenPar || !Seq.NextNonSpace()
        || !ReadColorValue(Seq, Value, Depth + 1))
        return false;
    Seq.SkipToCloseParen(Start);
    return Seq.T != nullptr;
}

float HueToRGB(float P, float Q, float t)
{
    // Callers shift the hue by a third either way, so one turn up or down brings t back to 0 to 1.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    if (t < 1.0f / 6)
        return P + (Q - P) * 6 * t;
    if (t < 0.5f)
        return Q;
    if (t < 2.0f / 3)
        return P + (Q - P) * (2.0f / 3 - t) * 6;
    return std::clamp(P, 0.0f, 1.0f);
}

quint32 ChannelByte(float v)
{
    return ClampChannel(double(v * 255.0f));
}

void RewriteAsHash(TCSSToken& Token, quint32 Color)
{
    Token.CType = ctHash;
    Token.Color = Color;
    Token.Flags = 0;
    Token.Name = ColorToHex6(Color);
}

}  // namespace

TCSSColorFunctionKind ColorFunctionKind(QStringView Name)
{
    static constexpr std::array<std::pair<QStringView, TCSSColorFunctionKind>, 10> Kinds = {{
        {u"hsl", cfkHsl},
        {u"hsla", cfkHsl},
        {u"hwb", cfkHwb},
        {u"lab", cfkLab},
        {u"lch", cfkLch},
        {u"oklab", cfkOklab},
        {u"oklch", cfkOklch},
        {u"color", cfkColor},
        {u"color-mix", cfkColorMix},
        {u"light-dark", cfkLightDark},
    }};
    // The whole name must match, in any case. The rgb forms are not listed, since ReadColorValue()
    // passes them to the sequence's own reader.
    for (const auto& [Text, Kind] : Kinds)
        if (Name.compare(Text, Qt::CaseInsensitive) == 0)
            return Kind;
    return cfkNone;
}

bool IsColorFunction(QStringView Name)
{
    return ColorFunctionKind(Name) != cfkNone;
}

bool ReadColorFunction(TCSSTokenSequence& Seq, TCSSColorValue& Value, int Depth)
{
    if (!Seq.T)
        return false;
    const qint32 Start = Seq.Index;
    const TCSSColorFunctionKind Kind = ColorFunctionKind(Seq.T->Name);
    bool Read = false;
    switch (Kind) {
    case cfkNone: break;
    case cfkColorMix: Read = ReadColorMix(Seq, Value, Depth); break;
    case cfkLightDark: Read = ReadLightDark(Seq, Value, Depth); break;
    // Depth 0 means the function is not nested in another, which decides whether HSL percentages
    // are limited.
    default: Read = ParseColorFunction(Seq, Kind, Value, Depth == 0); break;
    }
    // A failed reader may stop anywhere inside the function; the skip gives the caller one place
    // to go on from.
    if (!Read)
        Seq.SkipToCloseParen(Start);
    return Read;
}

bool ReadColorValue(TCSSTokenSequence& Seq, TCSSColorValue& Value, int Depth)
{
    // Each color-mix() or light-dark() level adds 1 to Depth, so this test ends the recursion on
    // deeply nested input.
    if (!Seq.T || Depth > MaxColorNesting)
        return false;
    const TCSSToken& Tok = *Seq.T;
    if (Tok.CType == ctFunction && IsColorFunction(Tok.Name))
        return ReadColorFunction(Seq, Value, Depth);
    if (Tok.CType != ctIdent && Tok.CType != ctHash && !(Tok.CType == ctFunction && Tok.Name.startsWith(u"rgb")))
        return false;
    quint32 Color = 0;
    if (!Seq.ReadColor(Color))
        return false;
    Value = ARGBToColorValue(Color);
    return true;
}

quint32 ClampChannel(double x)
{
    // Written as a negation so that NaN also gives 0.
    if (!(x > 0))
        return 0;
    if (x > 255)
        return 255;
    // Rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2, 127.5 gives
    // 128.
    return quint32(std::nearbyint(x));
}

void RGBToHSL(quint32 Color, float& Hue, float& Saturation, float& Lightness)
{
    const float R = float((Color >> 16) & 0xFF) / 255;
    const float G = float((Color >> 8) & 0xFF) / 255;
    const float B = float(Color & 0xFF) / 255;
    const float Max = std::max({R, G, B});
    const float Min = std::min({R, G, B});
    Lightness = (Max + Min) / 2;
    // Greys have no hue, and returning here keeps the divisions below from dividing by zero.
    if (Max == Min) {
        Hue = 0;
        Saturation = 0;
        return;
    }
    const float D = Max - Min;
    Saturation = Lightness > 0.5f ? D / (2 - Max - Min) : D / (Max + Min);
    if (Max == R)
        Hue = (G - B) / D;
    else if (Max == G)
        Hue = (B - R) / D + 2;
    else
        Hue = (R - G) / D + 4;
    // The hue was counted in sixths of a turn. Magenta has R and B at 1 and G at 0, which gives
    // -1, then -1/6, and finally 5/6.
    Hue /= 6;
    if (Hue < 0)
        Hue += 1;
}

quint32 HSLToRGB(float Lightness, float Saturation, float Hue)
{
    // The arguments run lightness, saturation, hue, the reverse of what RGBToHSL() fills in.
    // Without saturation the hue has no effect, so one byte serves all three channels.
    if (Saturation == 0) {
        const quint32 v = ChannelByte(std::clamp(Lightness, 0.0f, 1.0f));
        return (v << 16) | (v << 8) | v;
    }
    // Pure red, with lightness 0.5, saturation 1 and hue 0, gives Q = 1 and P = 0; the red channel
    // then takes Q and the other two come out as 0.
    const float Q = Lightness < 0.5f ? Lightness * (1 + Saturation) : Lightness + Saturation - Lightness * Saturation;
    const float P = 2 * Lightness - Q;
    return (ChannelByte(HueToRGB(P, Q, Hue + 1.0f / 3)) << 16) | (ChannelByte(HueToRGB(P, Q, Hue)) << 8)
           | ChannelByte(HueToRGB(P, Q, Hue - 1.0f / 3));
}

void LightenColorToken(TCSSToken& Token)
{
    float H, S, L;
    RGBToHSL(Token.Color, H, S, L);
    // Lightness is inverted, raised by 0.1 and held between 0.6 and 0.95: black goes to 0.95,
    // white to 0.6.
    const float Light = std::min(std::min(std::max(1 - L + 0.1f, 0.6f), 1.0f), 0.95f);
    // HSLToRGB() leaves the top byte 0, so the token's own is put back.
    RewriteAsHash(Token, HSLToRGB(Light, std::min(S, 0.7f), H) | (Token.Color & 0xFF000000u));
}

void DarkenColorToken(TCSSToken& Token)
{
    float H, S, L;
    RGBToHSL(Token.Color, H, S, L);
    // Very light colours vanish instead of being inverted, and the token becomes an identifier.
    if (L > 0.9f) {
        Token.CType = ctIdent;
        Token.Name = QStringLiteral("transparent");
        Token.Color = 0;
        Token.Flags = 0;
        return;
    }
    // Lightness is mirrored with a floor of 0.15: 0.3 becomes 0.7, while 0.9 becomes 0.15 instead
    // of 0.1. Saturation is kept in full.
    RewriteAsHash(Token, HSLToRGB(std::max(1 - L, 0.15f), S, H) | (Token.Color & 0xFF000000u));
}
