#include "pressbench/office/base/office_colors.h"

#include "pressbench/dom/colour_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<quint32, 64> Palette = {
    0x000000, 0xffffff, 0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff, 0x000000, 0xffffff, 0xff0000,
    0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xc0c0c0, 0x808080, 0x9999ff, 0x993366, 0xffffcc, 0xccffff, 0x660066, 0xff8080, 0x0066cc, 0xccccff, 0x000080,
    0xff00ff, 0xffff00, 0x00ffff, 0x800080, 0x800000, 0x008080, 0x0000ff, 0x00ccff, 0xccffff, 0xccffcc, 0xffff99,
    0x99ccff, 0xff99cc, 0xcc99ff, 0xffcc99, 0x3366ff, 0x33cccc, 0x99cc00, 0xffcc00, 0xff9900, 0xff6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

constexpr std::array<const char16_t*, 13> BorderStyleNames = {
    u"thin",        u"medium",       u"dashed",  u"dotted",        u"thick",      u"double",
    u"hair",        u"mediumDashed", u"dashDot", u"mediumDashDot", u"dashDotDot", u"mediumDashDotDot",
    u"slantDashDot"};

struct TSystemColour
{
    const char16_t* Name;
    const char16_t* Value;
};

constexpr std::array<TSystemColour, 30> SystemColours = {{
    {u"windowText", u"000000"},
    {u"window", u"FFFFFF"},
    {u"captionText", u"000000"},
    {u"menuText", u"000000"},
    {u"btnText", u"000000"},
    {u"infoText", u"000000"},
    {u"grayText", u"6D6D6D"},
    {u"highlightText", u"FFFFFF"},
    {u"highlight", u"0078D7"},
    {u"hotLight", u"0066CC"},
    {u"btnFace", u"F0F0F0"},
    {u"btnShadow", u"A0A0A0"},
    {u"btnHighlight", u"FFFFFF"},
    {u"3dDkShadow", u"696969"},
    {u"3dLight", u"E3E3E3"},
    {u"infoBk", u"FFFFE1"},
    {u"menu", u"F0F0F0"},
    {u"menuBar", u"F0F0F0"},
    {u"menuHighlight", u"3399FF"},
    {u"scrollBar", u"C8C8C8"},
    {u"background", u"000000"},
    {u"activeCaption", u"99B4D1"},
    {u"inactiveCaption", u"BFCDDB"},
    {u"windowFrame", u"646464"},
    {u"activeBorder", u"B4B4B4"},
    {u"inactiveBorder", u"F4F7FC"},
    {u"appWorkspace", u"ABABAB"},
    {u"inactiveCaptionText", u"000000"},
    {u"gradientActiveCaption", u"B9D1EA"},
    {u"gradientInactiveCaption", u"D7E4F2"},
}};

struct THlsF
{
    double H = 0, S = 0, L = 0;
};

THlsF RgbToHlsF(quint32 Color)
{
    const double R = ((Color >> 16) & 0xFF) / 255.0;
    const double G = ((Color >> 8) & 0xFF) / 255.0;
    const double B = (Color & 0xFF) / 255.0;
    const double Max = std::max({R, G, B});
    const double Min = std::min({R, G, B});
    THlsF Out;
    Out.L = (Max + Min) / 2;
    if (Max == Min)
        return Out;
    const double D = Max - Min;
    Out.S = Out.L < 0.5 ? D / (Max + Min) : D / (2 - Max - Min);
    double H;
    if (Max == R)
        H = (G - B) / D;
    else if (Max == G)
        H = (B - R) / D + 2;
    else
        H = (R - G) / D + 4;
    H /= 6;
    if (H < 0)
        H += 1;
    Out.H = H;
    return Out;
}

double HueToRgb(double T, double P, double Q)
{
    if (T < 0)
        T += 1;
    if (T > 1)
        T -= 1;
    if (6 * T < 1)
        return P + (Q - P) * 6 * T;
    if (2 * T < 1)
        return Q;
    if (3 * T < 2)
        return P + (Q - P) * (2.0 / 3 - T) * 6;
    return P;
}

int Round255(double X)
{
    return std::clamp(int(std::floor(X * 255 + 0.5)), 0, 255);
}

// Q and P of the HLS-to-RGB conversion.
void HlsQP(double L, double S, double& Q, double& P)
{
    Q = L <= 0.5 ? L * (1 + S) : L + S - L * S;
    P = 2 * L - Q;
}

quint32 Alpha(quint32 Color)
{
    return Color & 0xFF000000u;
}

}  // namespace

quint32 IndexedColor(int Index)
{
    if (Index < 0 || Index >= int(Palette.size()))
        return 0;
    return 0xFF000000u | Palette[std::size_t(Index)];
}

QString IndexedColorCss(int Index)
{
    const quint32 Color = IndexedColor(Index);
    return Color == 0 ? QString() : ARGBToHexColor(Color);
}

THls240 RgbToHls240(quint32 Color)
{
    const THlsF F = RgbToHlsF(Color);
    return {int(std::nearbyint(239 * F.H)), int(std::nearbyint(240 * F.S)), int(std::nearbyint(240 * F.L))};
}

quint32 HlsToRgb240(double L, double S, double H)
{
    if (S == 0) {
        const quint32 Grey = quint32(std::nearbyint(L * 255)) & 0xFF;
        return PackRGB(int(Grey), int(Grey), int(Grey));
    }
    double Q, P;
    HlsQP(L, S, Q, P);
    auto Component = [&](double T) { return int(qint64(std::nearbyint(HueToRgb(T, P, Q) * 255)) & 0xFF); };
    return PackRGB(Component(H + 1.0 / 3), Component(H), Component(H - 1.0 / 3));
}

quint32 ApplyTint(quint32 Color, double Tint)
{
    Tint = std::clamp(Tint, -1.0, 1.0);
    if (Tint == 0)
        return Color | 0xFF000000u;
    const THlsF F = RgbToHlsF(Color);
    const double L = Tint < 0 ? F.L * (1 + Tint) : Tint + F.L * (1 - Tint);
    if (F.S == 0) {
        const int Grey = Round255(L);
        return 0xFF000000u | PackRGB(Grey, Grey, Grey);
    }
    double Q, P;
    HlsQP(L, F.S, Q, P);
    return 0xFF000000u
           | PackRGB(Round255(HueToRgb(F.H + 1.0 / 3, P, Q)), Round255(HueToRgb(F.H, P, Q)),
                     Round255(HueToRgb(F.H - 1.0 / 3, P, Q)));
}

QString ApplyColorTint(const QString& Color, double Tint)
{
    const quint32 C = ParseColor(Color);
    return ARGBToHexColor((ApplyTint(C, Tint) & 0x00FFFFFFu) | Alpha(C));
}

QString ApplyColorTintHls(const QString& Color, double Factor)
{
    const quint32 C = ParseColor(Color);
    const THls240 Hls = RgbToHls240(C);
    const double L = Factor < 0 ? Hls.L * (1 + Factor) : 255 - 255 * Factor + Factor * Hls.L;
    // The formula mixes the 255 and 240 scales: light colours would pass
    // white and wrap round, so the lightness stops at white.
    return ARGBToHexColor(HlsToRgb240(std::min(L / 240, 1.0), Hls.S / 240.0, Hls.H / 239.0) | Alpha(C));
}

QString ApplyColorShade(const QString& Color, double Factor)
{
    const quint32 C = ParseColor(Color);
    const THls240 Hls = RgbToHls240(C);
    return ARGBToHexColor(HlsToRgb240(std::min(Hls.L * Factor / 240, 1.0), Hls.S / 240.0, Hls.H / 239.0) | Alpha(C));
}

QString ApplySatMod(const QString& Color, double Factor)
{
    const quint32 C = ParseColor(Color);
    const THls240 Hls = RgbToHls240(C);
    return ARGBToHexColor(HlsToRgb240(Hls.L / 240.0, std::min(Hls.S * Factor / 240, 1.0), Hls.H / 239.0) | Alpha(C));
}

bool BiffBorderStyle(int Code, QString& Style, QString& Width)
{
    switch (Code) {
    case 3:
    case 9:
    case 11:
        Style = QStringLiteral("dashed");
        Width = QStringLiteral("1px");
        return true;
    case 4:
        Style = QStringLiteral("dotted");
        Width = QStringLiteral("1px");
        return true;
    case 6:
        Style = QStringLiteral("double");
        Width = QStringLiteral("3px");
        return true;
    case 7:
        Style = QStringLiteral("solid");
        Width = QStringLiteral("1px");
        return true;
    case 8:
    case 10:
    case 12:
    case 13:
        Style = QStringLiteral("dashed");
        Width = QStringLiteral("2px");
        return true;
    default: return false;
    }
}

QString BiffBorderStyleCss(int Code)
{
    QString Style, Width;
    return BiffBorderStyle(Code, Style, Width) ? Style + u' ' + Width : QString();
}

QString XlsxBorderToCss(const QString& StyleName, const QString& WidthText, const QString& ColorText)
{
    const QString Color = SanitizeCssColor(ColorText, QStringLiteral("black"));
    QString Style, Width;
    const auto Named = std::find(BorderStyleNames.begin(), BorderStyleNames.end(), StyleName);
    if (Named != BorderStyleNames.end() && !BiffBorderStyle(int(Named - BorderStyleNames.begin()) + 1, Style, Width)) {
        if (StyleName == u"medium") {
            Style = QStringLiteral("solid");
            Width = QStringLiteral("2px");
        } else if (StyleName == u"thick") {
            Style = QStringLiteral("solid");
            Width = QStringLiteral("3px");
        }
    }
    if (!Style.isEmpty())
        return Style + u' ' + Color + u' ' + Width;
    QString Result = QStringLiteral("solid ") + Color;
    if (IsSafeCssValue(WidthText))
        Result += u' ' + WidthText;
    return Result;
}

bool IsSafeCssValue(const QString& Text)
{
    return std::all_of(Text.begin(), Text.end(), [](QChar C) {
        const char16_t U = C.unicode();
        return (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') || U == u'%'
               || U == u'-' || U == u'.';
    });
}

QString SanitizeCssColor(const QString& Text, const QString& Default)
{
    if (Text.isEmpty())
        return Text;
    auto IsHex = [](QChar C) {
        const char16_t U = C.unicode();
        return (U >= u'0' && U <= u'9') || (U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F');
    };
    auto IsLetter = [](QChar C) {
        const char16_t U = C.unicode();
        return (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z');
    };
    if (Text.startsWith(u'#'))
        return Text.size() > 1 && std::all_of(Text.begin() + 1, Text.end(), IsHex) ? Text : Default;
    return std::all_of(Text.begin(), Text.end(), IsLetter) ? Text : Default;
}

QString StripPathToLastSlash(const QString& Path)
{
    return Path.mid(Path.lastIndexOf(u'/') + 1);
}

QString SystemColorToHex(const QString& Name, const QString& LastColor)
{
    for (const TSystemColour& Entry : SystemColours)
        if (Name.compare(QStringView(Entry.Name), Qt::CaseInsensitive) == 0)
            return u'#' + QString::fromUtf16(Entry.Value);
    return LastColor.isEmpty() ? Name : u'#' + LastColor;
}
