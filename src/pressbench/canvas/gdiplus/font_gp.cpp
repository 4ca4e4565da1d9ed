/*
 * Builds the Qt faces and the metrics of a font from its name, family, height and style. Create
 * and SetStyleBits both lead to RealizeFont, which searches the document fonts first and falls
 * back to an installed face. It then stores the drawing face, derives the placement face and reads
 * the metrics. The order counts, because each step reads members that an earlier one has set, and
 * the width of the space is measured last with the finished font.
 */
#include "pressbench/canvas/gdiplus/font_gp.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/font_collection_gp.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Face metrics are read unhinted at this size.
constexpr int MetricPixels = 1000;

// Underline and strike-out do not take part in choosing a face, so SetStyleBits compares styles
// without them.
THtFontStyles WithoutDecorations(THtFontStyles AStyle)
{
    AStyle -= hfsUnderline;
    AStyle -= hfsStrikeOut;
    return AStyle;
}

// Bold of the placement face and of the probe: bold, extra-bold, black.
bool PlatformBold(THtFontStyles AStyle)
{
    return AStyle.Contains(hfsBold) || AStyle.Contains(hfsExtrabold) || AStyle.Contains(hfsBlack);
}

// The name without leading and trailing blanks and control characters.
QString TrimFaceName(const QString& Name)
{
    qsizetype Begin = 0;
    qsizetype End = Name.size();
    while (Begin < End && Name[Begin].unicode() <= 0x20)
        ++Begin;
    while (End > Begin && Name[End - 1].unicode() <= 0x20)
        --End;
    return Name.mid(Begin, End - Begin);
}

// The glyph runs keep the exact height.
QFont MakeFace(const QString& Family, float Pixels, bool Bold, bool Italic)
{
    QFont Face(Family);
    Face.setPixelSize(FacePixelSize(Pixels));
    Face.setBold(Bold);
    Face.setItalic(Italic);
    return Face;
}

// QFontInfo describes the font Qt matched, not the one requested, so the result can differ from
// the family set on Face.
QString ResolvedFamily(const QFont& Face)
{
    return QFontInfo(Face).family();
}

// Tries Name before Family. A null collection is fine, since dynamic_cast of null gives null, and
// PrivateFontList stays null until a first font stream is added.
QString PrivateFamilyIn(const THtFontCollection* Collection, const QString& Name, const QString& Family,
                        THtFontStyles AStyle)
{
    const auto* GP = dynamic_cast<const THtGPFontCollection*>(Collection);
    if (!GP || !GP->PrivateFontList)
        return {};
    QString Found = GP->PrivateFontList->GetFont(Name, AStyle);
    return Found.isEmpty() ? GP->PrivateFontList->GetFont(Family, AStyle) : Found;
}

}  // namespace

int FacePixelSize(float Pixels)
{
    // NaN fails the comparison and so takes the 1. The cap is applied before rounding, which keeps
    // the result within int: 12.5 gives 13, 0.4 gives 1.
    return Pixels >= 1 ? int(std::lround(std::min(Pixels, 65535.0f))) : 1;
}

THtFontGP::~THtFontGP() = default;

void THtFontGP::Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle)
{
    THtFont::Create(AOwner, AFamily, AHeight, AStyle);
    Brush = TGfxBrush::Solid(0xFF000000);
    RealizeFont();
}

void THtFontGP::SetStyleBits(THtFontStyles Value)
{
    // Must be computed before the base call stores Value; afterwards both sides would be the same
    // style. Going from bold to bold with underline keeps the faces.
    const bool OnlyDecorations = WithoutDecorations(Style()) == WithoutDecorations(Value);
    THtFont::SetStyleBits(Value);
    if (!OnlyDecorations)
        RealizeFont();
}

QString THtFontGP::FindPrivateFamily() const
{
    QString Found = PrivateFamilyIn(Owner(), Name(), Family(), Style());
    // The shared collection is only looked up here, not created, and it is not searched twice when
    // it is the owner itself.
    if (const THtFontCollection* Shared = ExistingSharedGPFontCollection(); Found.isEmpty() && Shared != Owner())
        Found = PrivateFamilyIn(Shared, Name(), Family(), Style());
    return Found;
}

void THtFontGP::RealizeFont()
{
    // Zero marks a position as not supplied. Document fonts skip ReadSystemMetrics and rely on the
    // fallbacks below, so values left from an earlier realization must be cleared.
    UnderlinePosition = 0;
    StrikeoutPosition = 0;
    const float H = std::max(Height(), 1.0f);
    const bool GPBold = GPStyleBold(Style());
    const bool Italic = Style().Contains(hfsItalic);

    QString Family = FindPrivateFamily();
    std::unique_ptr<QFont> NewFont;
    std::optional<QFont> Probe;
    float RealizedSize = H;
    if (!Family.isEmpty()) {
        Custom = true;
        Fixed = false;
        NewFont = std::make_unique<QFont>(MakeFace(Family, H, GPBold, Italic));
        // ReadSystemMetrics does not run for a document font, so the narrowest width is estimated
        // as a third of the height.
        MinCharWidth = Height() / 3;
    } else {
        Probe = MakeFace(TrimFaceName(Name()), Height(), PlatformBold(Style()), Italic);
        Family = ResolvedFamily(*Probe);
        if (Family.isEmpty())
            Family = ResolvedFamily(MakeFace(QStringLiteral("Arial"), H, GPBold, Italic));
        if (Family.isEmpty())
            throw EHtCanvasError(QStringLiteral("Invalid font parameter"));
        NewFont = std::make_unique<QFont>(MakeFace(Family, H, GPBold, Italic));
        // Pixels to points at 96 per inch: a probe of 16 pixels gives 12.
        RealizedSize = float(std::abs(Probe->pixelSize() * 72.0 / 96.0));
    }
    // Assigned only after the checks that can throw, so a failure keeps the previous drawing face.
    // SetRealizedFace then has to precede SetUpPlacementFont, which builds its face from Family().
    Font = std::move(NewFont);
    SetRealizedFace(Family, RealizedSize);
    SetUpPlacementFont();
    ReadFaceMetrics();
    if (Probe)
        ReadSystemMetrics(*Probe);

    // Height 36 and Descent 8 give 8 / 2 - 2 / 2 = 3, below the baseline.
    if (UnderlinePosition == 0)
        UnderlinePosition = Descent / 2 - std::trunc(std::abs(Height()) / 18) / 2;
    // Negative values lie above the baseline: an ascent of 30 gives 21 - 30 = -9.
    if (StrikeoutPosition == 0)
        StrikeoutPosition = Ascent * 0.7f - Ascent;

    const THtTextStyle Reset;
    const auto MeasureProbe = [&](const QString& s) {
        return Owner() && Owner()->CanvasClass ? Owner()->CanvasClass->MeasureString(s, *this, Reset, 1, 1, -1)
                                               : MeasureStringGPText(s, *this, Reset, 1, 1, -1);
    };
    // The difference leaves just what the space adds between two letters: 30 for "Z Z" and 22 for
    // "ZZ" give 8.
    SpaceWidth = MeasureProbe(QStringLiteral("Z Z")) - MeasureProbe(QStringLiteral("ZZ"));
    FixedCharWidth = SpaceWidth;
}

void THtFontGP::SetUpPlacementFont()
{
    // The family actually drawn, so placed glyph indices always belong to
    // the face that draws them.
    GDIFont.Font = MakeFace(Family(), PlacementPixels, PlatformBold(Style()), Style().Contains(hfsItalic));
    GDIFont.Font.setHintingPreference(QFont::PreferNoHinting);
    GDIFont.Font.setKerning(true);
    GDIFont.Raw = QRawFont::fromFont(GDIFont.Font);
    // A copy with its own size: resizing GlyphFace leaves GDIFont.Raw at PlacementPixels.
    GlyphFace = GDIFont.Raw;
    if (GlyphFace.isValid())
        GlyphFace.setPixelSize(std::max(Height(), 1.0f));
}

float THtFontGP::XHeightRatio() const
{
    const QRawFont& Face = GDIFont.Raw;
    if (!Face.isValid() || Face.pixelSize() <= 0)
        return 0;
    // sxHeight came with version 2 of the OS/2 table; older faces measure
    // their "x".
    const QByteArray OS2 = Face.fontTable("OS/2");
    const QByteArray Head = Face.fontTable("head");
    // The sizes checked cover the last byte read: a 2-byte value at offset 86 needs 88 bytes, one
    // at 18 needs 20. Font tables are big-endian; 1062 of 2048 units gives about 0.519.
    if (OS2.size() >= 88 && Head.size() >= 20 && qFromBigEndian<quint16>(OS2.constData()) >= 2) {
        const auto XHeight = qFromBigEndian<qint16>(OS2.constData() + 86);
        const auto UnitsPerEm = qFromBigEndian<quint16>(Head.constData() + 18);
        if (XHeight > 0 && UnitsPerEm > 0)
            return float(XHeight) / float(UnitsPerEm);
    }
    // Measured large: the face rounds its x-height to whole pixels.
    QRawFont Large = Face;
    Large.setPixelSize(MetricPixels);
    return float(Large.xHeight() / MetricPixels);
}

void THtFontGP::ReadFaceMetrics()
{
    // Works on a copy, so the drawing face keeps its size and hinting.
    QFont Unhinted = *Font;
    Unhinted.setPixelSize(MetricPixels);
    Unhinted.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont Face = QRawFont::fromFont(Unhinted);
    // Reading at 1000 pixels and scaling down keeps fractions: an ascent of 905 at height 16
    // becomes 14.48.
    const qreal k = Height() / qreal(MetricPixels);
    const qreal Spacing = Face.ascent() + Face.descent() + Face.leading();
    Ascent = float(Face.ascent() * k);
    Descent = float(Face.descent() * k);
    EMHeight = Height();
    CellHeight = Ascent + Descent;
    LineSpasing = float(Spacing * k);
    ExternalLeading = LineSpasing - CellHeight;
    LineHeight = float(Spacing * std::max(Height(), 1.0f) / MetricPixels);
}

void THtFontGP::ReadSystemMetrics(const QFont& Probe)
{
    Fixed = QFontInfo(Probe).fixedPitch();
    // Proportional faces get a whole ascent, 14.48 becoming 15, while fixed-pitch faces keep the
    // fraction. ReadFaceMetrics must have set Ascent before this.
    if (!Fixed)
        Ascent = std::ceil(Ascent);
    const QFontMetricsF Text(Probe);
    if (Ascent == 0)
        Ascent = float(Text.ascent());
    if (Descent == 0)
        Descent = float(Text.descent());
    // Outline metrics at the em square, scaled to the probe's point size.
    QFont Em = Probe;
    Em.setPixelSize(MetricPixels);
    Em.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF Outline(Em);
    // A probe of 16 pixels gives 12 / 1000 = 0.012, so an advance of 222 becomes about 2.66.
    const qreal c = Probe.pixelSize() * 72.0 / 96.0 / MetricPixels;
    UnderlinePosition = float(Outline.underlinePos() * c);
    // Qt counts the strike-out position upwards from the baseline; the sign is turned to match the
    // fallback in RealizeFont.
    StrikeoutPosition = float(-Outline.strikeOutPos() * c);
    MinCharWidth = float(Outline.horizontalAdvance(QLatin1Char('i')) * c);
}
