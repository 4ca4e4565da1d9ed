/*
 * Converts colours between CSS spaces with linear sRGB as the hub: ToLinearSrgb decodes a value,
 * FromLinearSrgb encodes the target, and hsl and hwb branch off gamma-encoded sRGB instead. The
 * matrices of the RGB and XYZ spaces are derived from chromaticities on first use and shared
 * read-only afterwards, while the OKLab ones are constants. A NaN channel is missing: Channels
 * reads it as 0, and conversions write it for a hue without meaning. MixColorValues converts both
 * colours first, then settles their hues, then interpolates with premultiplied alpha.
 */
#include "pressbench/dom/css_colour_spaces.h"

#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using TVec3 = std::array<double, 3>;
using TMat3 = std::array<TVec3, 3>;

// NaN fails every ordered comparison, so range checks leave a missing hue missing; test for it
// with std::isnan, since == is false even against itself.
constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

// V is a column vector, so in a product of matrices the rightmost one acts first.
TVec3 Apply(const TMat3& M, const TVec3& V)
{
    TVec3 R{};
    for (int i = 0; i < 3; ++i)
        R[i] = M[i][0] * V[0] + M[i][1] * V[1] + M[i][2] * V[2];
    return R;
}

TMat3 Multiply(const TMat3& A, const TMat3& B)
{
    TMat3 R{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j];
    return R;
}

TMat3 Diagonal(const TVec3& V)
{
    return {{{V[0], 0, 0}, {0, V[1], 0}, {0, 0, V[2]}}};
}

// M must be invertible: the adjugate is divided by the determinant, which is 0 when, for example,
// three primaries lie on one line.
TMat3 Inverse(const TMat3& M)
{
    const double A = M[1][1] * M[2][2] - M[1][2] * M[2][1];
    const double B = M[1][2] * M[2][0] - M[1][0] * M[2][2];
    const double C = M[1][0] * M[2][1] - M[1][1] * M[2][0];
    const double Det = M[0][0] * A + M[0][1] * B + M[0][2] * C;
    return {{{A / Det, (M[0][2] * M[2][1] - M[0][1] * M[2][2]) / Det, (M[0][1] * M[1][2] - M[0][2] * M[1][1]) / Det},
             {B / Det, (M[0][0] * M[2][2] - M[0][2] * M[2][0]) / Det, (M[0][2] * M[1][0] - M[0][0] * M[1][2]) / Det},
             {C / Det, (M[0][1] * M[2][0] - M[0][0] * M[2][1]) / Det, (M[0][0] * M[1][1] - M[0][1] * M[1][0]) / Det}}};
}

struct TChromaticity
{
    double x;
    double y;
};

// XYZ with Y = 1 of a chromaticity.
TVec3 ToXYZ(TChromaticity c)
{
    // y must not be 0. D65 gives about (0.9505, 1, 1.0891).
    return {c.x / c.y, 1, (1 - c.x - c.y) / c.y};
}

constexpr TChromaticity D65{0.3127, 0.329};
// Serves both the ProPhoto matrix and the Lab reference white; if the two differed, white would
// get a tint in Lab.
constexpr TChromaticity D50{0.3457, 0.3585};

// Linear RGB to XYZ: the primaries' XYZ columns scaled so that RGB (1, 1, 1)
// lands on the white.
TMat3 RgbToXyz(TChromaticity Red, TChromaticity Green, TChromaticity Blue, TChromaticity White)
{
    const TVec3 R = ToXYZ(Red), G = ToXYZ(Green), B = ToXYZ(Blue);
    const TMat3 Primaries = {{{R[0], G[0], B[0]}, {R[1], G[1], B[1]}, {R[2], G[2], B[2]}}};
    // Solves for the amounts of the three primaries that add up to the white. Diagonal stands on
    // the right so that it scales columns, one per primary, and not rows.
    return Multiply(Primaries, Diagonal(Apply(Inverse(Primaries), ToXYZ(White))));
}

// Bradford chromatic adaptation from one white to another.
TMat3 Bradford(TChromaticity From, TChromaticity To)
{
    constexpr TMat3 Cone = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    // Both whites become cone responses, and their ratio per channel is the gain. The product
    // below reads from the right: into cone space, scale, back to XYZ.
    const TVec3 Source = Apply(Cone, ToXYZ(From)), Destination = Apply(Cone, ToXYZ(To));
    const TVec3 Scale = {Destination[0] / Source[0], Destination[1] / Source[1], Destination[2] / Source[2]};
    return Multiply(Inverse(Cone), Multiply(Diagonal(Scale), Cone));
}

// The linear spaces csSrgb .. csXyzD65 to and from linear sRGB.
constexpr int LinearSpaceCount = csXyzD65 + 1;

// Indexed by TCSSColorSpaceKind, so csSrgb to csXyzD65 must stay the first members of that
// enumeration without a gap; the kinds after them have no entry here.
struct TColorMatrices
{
    std::array<TMat3, LinearSpaceCount> ToLinearSrgb;
    std::array<TMat3, LinearSpaceCount> FromLinearSrgb;

    TColorMatrices()
    {
        const TMat3 SrgbToXyz = RgbToXyz({0.64, 0.33}, {0.3, 0.6}, {0.15, 0.06}, D65);
        const TMat3 XyzToSrgb = Inverse(SrgbToXyz);
        // The hub has a D65 white, so XYZ relative to D50 is adapted first and only then turned
        // into sRGB.
        const TMat3 D50ToSrgb = Multiply(XyzToSrgb, Bradford(D50, D65));
        const TMat3 Identity = Diagonal({1, 1, 1});
        // Both kinds share the hub's primaries; they differ in the transfer curve, which is
        // applied outside the matrices.
        ToLinearSrgb[csSrgb] = Identity;
        ToLinearSrgb[csSrgbLinear] = Identity;
        ToLinearSrgb[csDisplayP3] = Multiply(XyzToSrgb, RgbToXyz({0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, D65));
        ToLinearSrgb[csA98Rgb] = Multiply(XyzToSrgb, RgbToXyz({0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, D65));
        ToLinearSrgb[csProphotoRgb] =
            Multiply(D50ToSrgb, RgbToXyz({0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}, D50));
        ToLinearSrgb[csRec2020] = Multiply(XyzToSrgb, RgbToXyz({0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}, D65));
        ToLinearSrgb[csXyzD50] = D50ToSrgb;
        ToLinearSrgb[csXyzD65] = XyzToSrgb;
        // Has to come last, since it inverts the entries filled in above.
        for (int i = 0; i < LinearSpaceCount; ++i)
            FromLinearSrgb[i] = Inverse(ToLinearSrgb[i]);
    }
};

const TColorMatrices& Matrices()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const TColorMatrices Value;
    return Value;
}

// Transfer curves, applied to |x| with the sign restored.
enum TTransfer
{
    tfLinear,
    tfSrgb,
    tfA98,
    tfProphoto,
    tfRec2020
};

// In the order of TCSSColorSpaceKind, in step with the matrices. Display P3 uses the sRGB curve,
// and the XYZ spaces are linear already.
constexpr TTransfer Transfers[LinearSpaceCount] = {tfSrgb,     tfLinear,  tfSrgb,   tfA98,
                                                   tfProphoto, tfRec2020, tfLinear, tfLinear};

// The digits matter where the straight and the curved piece meet: Decode switches at 4.5 *
// Rec2020Beta, about 0.0812, which is the encoded image of Encode's own limit.
constexpr double Rec2020Alpha = 1.09929682680944;
constexpr double Rec2020Beta = 0.018053968510807;

// From encoded to linear; sRGB 0.5 gives about 0.214. Out-of-gamut colours have negative channels,
// for which std::pow with these exponents would return NaN, hence the work on the magnitude.
double Decode(TTransfer Curve, double x)
{
    const double a = std::abs(x);
    double Linear = a;
    switch (Curve) {
    case tfLinear: break;
    case tfSrgb: Linear = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4); break;
    case tfA98: Linear = std::pow(a, 563.0 / 256); break;
    case tfProphoto: Linear = a <= 1.0 / 32 ? a / 16 : std::pow(a, 1.8); break;
    case tfRec2020:
        Linear = a < 4.5 * Rec2020Beta ? a / 4.5 : std::pow((a + Rec2020Alpha - 1) / Rec2020Alpha, 1 / 0.45);
        break;
    }
    return std::copysign(Linear, x);
}

// Undoes Decode, with each limit moved to the linear side: ProPhoto's 1/32 becomes 1/32 / 16 =
// 1/512. A limit changed in one function must be changed in the other.
double Encode(TTransfer Curve, double x)
{
    const double a = std::abs(x);
    double Encoded = a;
    switch (Curve) {
    case tfLinear: break;
    case tfSrgb: Encoded = a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1 / 2.4) - 0.055; break;
    case tfA98: Encoded = std::pow(a, 256.0 / 563); break;
    case tfProphoto: Encoded = a < 1.0 / 512 ? 16 * a : std::pow(a, 1 / 1.8); break;
    case tfRec2020: Encoded = a < Rec2020Beta ? 4.5 * a : Rec2020Alpha * std::pow(a, 0.45) - (Rec2020Alpha - 1); break;
    }
    return std::copysign(Encoded, x);
}

TVec3 DecodeAll(TTransfer Curve, const TVec3& V)
{
    return {Decode(Curve, V[0]), Decode(Curve, V[1]), Decode(Curve, V[2])};
}

TVec3 EncodeAll(TTransfer Curve, const TVec3& V)
{
    return {Encode(Curve, V[0]), Encode(Curve, V[1]), Encode(Curve, V[2])};
}

double Radians(double Degrees)
{
    return Degrees * std::numbers::pi / 180;
}

// Gamma-encoded sRGB of hue, saturation and lightness (0..100).
TVec3 HslToSrgb(const TVec3& Hsl)
{
    // std::fmod keeps a negative sign, so the hue is normalised first to hold k in [0, 12).
    const double Hue = NormalizeHue(Hsl[0]), Sat = Hsl[1] / 100, Light = Hsl[2] / 100;
    // One ramp serves all three channels, read at offsets counted in steps of 30 degrees. For hue
    // 120, saturation 100, lightness 50, k is 4, 0 and 8 for red, green and blue, which gives 0, 1
    // and 0.
    const auto f = [&](double n) {
        const double k = std::fmod(n + Hue / 30, 12);
        const double a = Sat * std::min(Light, 1 - Light);
        return Light - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

TVec3 HwbToSrgb(const TVec3& Hwb)
{
    const double White = Hwb[1] / 100, Black = Hwb[2] / 100;
    // Whiteness and blackness that fill the whole colour leave no room for the hue, and their
    // ratio sets the gray: 60 and 60 give 0.5.
    if (White + Black >= 1) {
        const double Gray = White / (White + Black);
        return {Gray, Gray, Gray};
    }
    // The pure hue is squeezed into the range from White to 1 - Black. With whiteness 20 and
    // blackness 30 a channel of 1 becomes 0.7 and one of 0 becomes 0.2.
    TVec3 Rgb = HslToSrgb({Hwb[0], 100, 50});
    for (double& c : Rgb)
        c = c * (1 - White - Black) + White;
    return Rgb;
}

TVec3 SrgbToHsl(const TVec3& Rgb)
{
    const auto [Red, Green, Blue] = Rgb;
    const double Max = std::max({Red, Green, Blue}), Min = std::min({Red, Green, Blue});
    const double Light = (Min + Max) / 2, d = Max - Min;
    // These values stand for a gray, whose channels are all equal.
    double Hue = Missing, Sat = 0;
    if (d != 0) {
        // At lightness 0 or 1 the divisor would be 0. Unequal channels can still get here out of
        // gamut, such as -0.1 and 0.1 with lightness 0.
        Sat = Light == 0 || Light == 1 ? 0 : (Max - Light) / std::min(Light, 1 - Light);
        // Counts sixths of the circle from the largest channel: red at 0, green at 2, blue at 4.
        // The added 6 avoids a negative hue: (1, 0, 0.5) gives -0.5 + 6 = 5.5, which is 330
        // degrees.
        if (Max == Red)
            Hue = (Green - Blue) / d + (Green < Blue ? 6 : 0);
        else if (Max == Green)
            Hue = (Blue - Red) / d + 2;
        else
            Hue = (Red - Green) / d + 4;
        Hue *= 60;
    }
    // Far out of gamut the saturation can turn negative.
    if (Sat < 0) {
        // The opposite hue with the opposite sign of saturation names the same colour. The turn
        // can carry the hue past 360, so the wrap has to follow it.
        Hue += 180;
        Sat = std::abs(Sat);
    }
    if (Hue >= 360)
        Hue -= 360;
    // The hue of a nearly gray colour is rounding noise, so it is dropped, while the tiny
    // saturation is kept.
    if (Sat * 100 <= 0.00001)
        Hue = Missing;
    return {Hue, Sat * 100, Light * 100};
}

// The smallest channel gives the whiteness, the distance of the largest from 1 the blackness. Gray
// 0.4 gives 40 and 60; the limit just below 100 allows for rounding, and from there on the hue is
// missing.
TVec3 SrgbToHwb(const TVec3& Rgb)
{
    const double White = std::min({Rgb[0], Rgb[1], Rgb[2]}) * 100;
    const double Black = (1 - std::max({Rgb[0], Rgb[1], Rgb[2]})) * 100;
    return {White + Black >= 99.99999 ? Missing : SrgbToHsl(Rgb)[0], White, Black};
}

constexpr double Kappa = 24389.0 / 27;
// Kappa * Epsilon is 8: up to L = 8 lightness is linear in Y, above that it follows the cube root.
constexpr double Epsilon = 216.0 / 24389;

TVec3 LabToXyzD50(const TVec3& Lab)
{
    const TVec3 White = ToXYZ(D50);
    // f1 comes from the lightness alone, and a and b shift f0 and f2 away from it. With a = b = 0
    // all three are equal, and the result is a multiple of the white.
    const double f1 = (Lab[0] + 16) / 116, f0 = Lab[1] / 500 + f1, f2 = f1 - Lab[2] / 200;
    const auto Cube = [](double f) { return f * f * f > Epsilon ? f * f * f : (116 * f - 16) / Kappa; };
    // L = 50 gives f1 = 66 / 116, about 0.569, and Y of about 0.184.
    const double Y = Lab[0] > Kappa * Epsilon ? f1 * f1 * f1 : Lab[0] / Kappa;
    return {Cube(f0) * White[0], Y * White[1], Cube(f2) * White[2]};
}

TVec3 XyzD50ToLab(const TVec3& Xyz)
{
    const TVec3 White = ToXYZ(D50);
    // The straight piece also takes zero and negative ratios, so out-of-gamut input stays finite
    // and LabToXyzD50 can undo it.
    const auto f = [](double t) { return t > Epsilon ? std::cbrt(t) : (Kappa * t + 16) / 116; };
    const double f0 = f(Xyz[0] / White[0]), f1 = f(Xyz[1] / White[1]), f2 = f(Xyz[2] / White[2]);
    return {116 * f1 - 16, 500 * (f0 - f1), 200 * (f1 - f2)};
}

// Below these chromas the hue carries no meaning. The OKLCH chroma runs
// about 400 times smaller than the CIE one, so it needs its own threshold.
constexpr double LchPowerlessChroma = 0.02;
constexpr double OklchPowerlessChroma = 0.000004;

// Serves Lab and OKLab alike, so the caller passes the threshold that fits the scale. std::atan2
// returns -180 to 180 degrees, which is then normalised: a = 0, b = -10 gives hue 270.
TVec3 LabToPolar(const TVec3& Lab, double PowerlessChroma)
{
    const double Chroma = std::hypot(Lab[1], Lab[2]);
    const double Hue =
        Chroma <= PowerlessChroma ? Missing : NormalizeHue(std::atan2(Lab[2], Lab[1]) * 180 / std::numbers::pi);
    return {Lab[0], Chroma, Hue};
}

// The hue has to be a number, as NaN would spoil both a and b; Channels has turned a missing one
// into 0 before the calls here.
TVec3 PolarToLab(const TVec3& Lch)
{
    return {Lch[0], Lch[1] * std::cos(Radians(Lch[2])), Lch[1] * std::sin(Radians(Lch[2]))};
}

// The published OKLab matrices, straight from and to linear sRGB.
constexpr TMat3 SrgbToLms = {{{0.4122214708, 0.5363325363, 0.0514459929},
                              {0.2119034982, 0.6806995451, 0.1073969566},
                              {0.0883024619, 0.2817188376, 0.6299787005}}};
constexpr TMat3 LmsToOklab = {{{0.2104542553, 0.7936177850, -0.0040720468},
                               {1.9779984951, -2.4285922050, 0.4505937099},
                               {0.0259040371, 0.7827717662, -0.8086757660}}};
constexpr TMat3 OklabToLms = {
    {{1, 0.3963377774, 0.2158037573}, {1, -0.1055613458, -0.0638541728}, {1, -0.0894841775, -1.2914855480}}};
constexpr TMat3 LmsToSrgb = {{{4.0767416621, -3.3077115913, 0.2309699292},
                              {-1.2684380046, 2.6097574011, -0.3413193965},
                              {-0.0041960863, -0.7034186147, 1.7076147010}}};

TVec3 LinearSrgbToOklab(const TVec3& Rgb)
{
    const TVec3 Lms = Apply(SrgbToLms, Rgb);
    // std::cbrt accepts the negative responses that out-of-gamut colours can yield, where std::pow
    // would return NaN.
    return Apply(LmsToOklab, {std::cbrt(Lms[0]), std::cbrt(Lms[1]), std::cbrt(Lms[2])});
}

TVec3 OklabToLinearSrgb(const TVec3& Lab)
{
    const TVec3 Lms = Apply(OklabToLms, Lab);
    return Apply(LmsToSrgb, {Lms[0] * Lms[0] * Lms[0], Lms[1] * Lms[1] * Lms[1], Lms[2] * Lms[2] * Lms[2]});
}

// The channels with missing ones as 0.
TVec3 Channels(const TCSSColorValue& Value)
{
    const auto Z = [](double c) { return std::isnan(c) ? 0.0 : c; };
    return {Z(Value.C0), Z(Value.C1), Z(Value.C2)};
}

TVec3 ToLinearSrgb(const TCSSColorValue& Value)
{
    const TVec3 c = Channels(Value);
    const TMat3& FromXyzD50 = Matrices().ToLinearSrgb[csXyzD50];
    switch (Value.Space) {
    case csHsl: return DecodeAll(tfSrgb, HslToSrgb(c));
    case csHwb: return DecodeAll(tfSrgb, HwbToSrgb(c));
    case csLab: return Apply(FromXyzD50, LabToXyzD50(c));
    case csLch: return Apply(FromXyzD50, LabToXyzD50(PolarToLab(c)));
    case csOklab: return OklabToLinearSrgb(c);
    case csOklch: return OklabToLinearSrgb(PolarToLab(c));
    // Only kinds below LinearSpaceCount may get here, because the kind indexes both tables. A new
    // kind beyond them needs its own case above.
    default: return Apply(Matrices().ToLinearSrgb[Value.Space], DecodeAll(Transfers[Value.Space], c));
    }
}

// Not for hsl and hwb, which are taken from gamma-encoded sRGB.
TVec3 FromLinearSrgb(const TVec3& Linear, TCSSColorSpaceKind Space)
{
    const TMat3& ToXyzD50 = Matrices().FromLinearSrgb[csXyzD50];
    switch (Space) {
    case csLab: return XyzD50ToLab(Apply(ToXyzD50, Linear));
    case csLch: return LabToPolar(XyzD50ToLab(Apply(ToXyzD50, Linear)), LchPowerlessChroma);
    case csOklab: return LinearSrgbToOklab(Linear);
    case csOklch: return LabToPolar(LinearSrgbToOklab(Linear), OklchPowerlessChroma);
    // hsl and hwb would index past the end of the tables, so ConvertColorValue deals with them
    // before calling.
    default: return EncodeAll(Transfers[Space], Apply(Matrices().FromLinearSrgb[Space], Linear));
    }
}

// Gamma-encoded sRGB, unclipped.
TVec3 ToSrgb(const TCSSColorValue& Value)
{
    // The named cases skip decoding and encoding, so an sRGB value keeps its exact channels and
    // 8-bit colours survive the trip from ARGB and back.
    switch (Value.Space) {
    case csSrgb: return Channels(Value);
    case csHsl: return HslToSrgb(Channels(Value));
    case csHwb: return HwbToSrgb(Channels(Value));
    default: return EncodeAll(tfSrgb, ToLinearSrgb(Value));
    }
}

quint32 ToByte(double c)
{
    // NaN is tested first because converting it to an integer is undefined. Adding 0.5 makes the
    // truncation round: 0.5 gives 128 and 1 gives 255.
    return std::isnan(c) ? 0 : quint32(std::clamp(c, 0.0, 1.0) * 255 + 0.5);
}

// Index of the hue channel; -1 for a space without one.
int HueChannel(TCSSColorSpaceKind Space)
{
    switch (Space) {
    case csHsl:
    case csHwb: return 0;
    case csLch:
    case csOklch: return 2;
    default: return -1;
    }
}

double& Channel(TCSSColorValue& Value, int i)
{
    // Any index besides 0 and 1 selects C2, even the -1 of HueChannel, so callers have to test for
    // that first.
    return i == 0 ? Value.C0 : i == 1 ? Value.C1 : Value.C2;
}

// Moves one of the two hues by a turn so that interpolating between them
// goes the requested way round.
void FixupHues(double& H1, double& H2, THueMethod Method)
{
    // Expects both hues in [0, 360). One of them may leave with up to a turn more, so the
    // interpolated hue must be normalised again.
    const double D = H2 - H1;
    switch (Method) {
    // From 350 to 10 D is -340, so H2 becomes 370 and the path is 20 degrees through 0. A
    // difference of exactly 180 stays as it is.
    case hmShorter:
        if (D > 180)
            H1 += 360;
        else if (D < -180)
            H2 += 360;
        break;
    // From 10 to 50 D is 40, so H1 becomes 370 and the path runs down 320 degrees. Equal hues go a
    // full turn upwards.
    case hmLonger:
        if (D > 0 && D < 180)
            H1 += 360;
        else if (D > -180 && D <= 0)
            H2 += 360;
        break;
    case hmIncreasing:
        if (H2 < H1)
            H2 += 360;
        break;
    case hmDecreasing:
        if (H1 < H2)
            H1 += 360;
        break;
    }
}

}  // namespace

bool ColorSpaceFromName(QStringView Name, TCSSColorSpaceKind& Space)
{
    static constexpr struct
    {
        const char* Name;
        TCSSColorSpaceKind Space;
    } Names[] = {
        {"srgb", csSrgb},
        {"srgb-linear", csSrgbLinear},
        {"display-p3", csDisplayP3},
        {"a98-rgb", csA98Rgb},
        {"prophoto-rgb", csProphotoRgb},
        {"rec2020", csRec2020},
        {"xyz-d50", csXyzD50},
        {"xyz-d65", csXyzD65},
        {"xyz", csXyzD65},
        {"hsl", csHsl},
        {"hwb", csHwb},
        {"lab", csLab},
        {"lch", csLch},
        {"oklab", csOklab},
        {"oklch", csOklch},
    };
    for (const auto& Entry : Names)
        if (HtAsciiSameText(Name, QLatin1StringView(Entry.Name))) {
            Space = Entry.Space;
            return true;
        }
    Space = csSrgb;
    return false;
}

bool IsPolarColorSpace(TCSSColorSpaceKind Space)
{
    return HueChannel(Space) >= 0;
}

TCSSColorValue SetColorValue(TCSSColorSpaceKind Space, double C0, double C1, double C2, double Alpha)
{
    return {Space, C0, C1, C2, Alpha};
}

TCSSColorValue ARGBToColorValue(quint32 ARGB)
{
    // Alpha is in the top byte and blue in the lowest.
    const auto Byte = [ARGB](int Shift) { return double((ARGB >> Shift) & 0xFF) / 255; };
    return {csSrgb, Byte(16), Byte(8), Byte(0), Byte(24)};
}

quint32 ColorValueToARGB(const TCSSColorValue& Value)
{
    const TVec3 Rgb = ToSrgb(Value);
    // A missing alpha becomes 0, fully transparent.
    return (ToByte(Value.Alpha) << 24) | (ToByte(Rgb[0]) << 16) | (ToByte(Rgb[1]) << 8) | ToByte(Rgb[2]);
}

TCSSColorValue ConvertColorValue(const TCSSColorValue& Value, TCSSColorSpaceKind Space)
{
    // Missing channels stay missing here, whereas a real conversion reads them as 0.
    if (Value.Space == Space)
        return Value;
    TVec3 c;
    switch (Space) {
    // From sRGB, hsl and hwb this skips the linear round trip, whose
    // rounding would give white a saturation.
    case csHsl: c = SrgbToHsl(ToSrgb(Value)); break;
    case csHwb: c = SrgbToHwb(ToSrgb(Value)); break;
    default:
        // OKLab and OKLCH share one plane, so going polar directly avoids the rounding of the
        // matrices there and back.
        c = Value.Space == csOklab && Space == csOklch ? LabToPolar(Channels(Value), OklchPowerlessChroma)
                                                       : FromLinearSrgb(ToLinearSrgb(Value), Space);
    }
    return {Space, c[0], c[1], c[2], Value.Alpha};
}

double NormalizeHue(double H)
{
    // The remainder has the sign of H: -30 stays -30 and the added turn makes it 330. NaN passes
    // through, as it fails both comparisons.
    double Result = std::fmod(H, 360);
    if (Result < 0)
        Result += 360;
    // A tiny negative hue rounds up to a whole turn.
    return Result >= 360 ? 0 : Result;
}

bool AngleToDegrees(QStringView Unit, double Value, double& Degrees)
{
    static constexpr struct
    {
        const char* Name;
        double Factor;
    } Units[] = {{"deg", 1}, {"grad", 0.9}, {"rad", 180 / std::numbers::pi}, {"turn", 360}};
    for (const auto& Entry : Units)
        if (HtAsciiSameText(Unit, QLatin1StringView(Entry.Name))) {
            // Not brought into one turn: 2turn gives 720.
            Degrees = Value * Entry.Factor;
            return true;
        }
    Degrees = 0;
    return false;
}

void MixColorValues(const TCSSColorValue& C1, const TCSSColorValue& C2, TCSSColorSpaceKind Space,
                    TCSSColorValue& Result, double AlphaMultiplier, double P, THueMethod HueMethod)
{
    // Working on copies leaves the inputs alone and lets Result be the same object as C1 or C2.
    TCSSColorValue A = ConvertColorValue(C1, Space), B = ConvertColorValue(C2, Space);
    const int Hue = HueChannel(Space);
    if (Hue >= 0) {
        double &H1 = Channel(A, Hue), &H2 = Channel(B, Hue);
        // A missing hue takes the other colour's, so blue mixed with white in hsl stays at 240
        // instead of drifting towards 0.
        if (std::isnan(H1) && std::isnan(H2))
            H1 = H2 = 0;
        else if (std::isnan(H1))
            H1 = H2;
        else if (std::isnan(H2))
            H2 = H1;
        // Hues given outside one turn would defeat the fixup.
        H1 = NormalizeHue(H1);
        H2 = NormalizeHue(H2);
        FixupHues(H1, H2, HueMethod);
    }
    const double Alpha = (1 - P) * A.Alpha + P * B.Alpha;
    // The multiplier touches only the stored alpha. The division below needs the plain Alpha, or
    // the channels would be scaled as well.
    Result = {Space, 0, 0, 0, Alpha * AlphaMultiplier};
    for (int i = 0; i < 3; ++i) {
        double& Mixed = Channel(Result, i);
        // A hue is an angle, not an amount of light, so alpha does not weight it.
        if (i == Hue) {
            Mixed = NormalizeHue((1 - P) * Channel(A, i) + P * Channel(B, i));
        } else {
            // Weighting by alpha keeps a transparent colour from tinting the result: opaque red
            // and fully transparent blue at P = 0.5 in srgb give red 0.5 / 0.5 = 1, blue 0 and
            // alpha 0.5. With both transparent there is nothing to divide by.
            const double Premultiplied = (1 - P) * Channel(A, i) * A.Alpha + P * Channel(B, i) * B.Alpha;
            Mixed = Alpha == 0 ? 0 : Premultiplied / Alpha;
        }
    }
}
