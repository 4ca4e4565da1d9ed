/*
 * Turns a family, style and height into a DirectWrite text format, resolves the font behind it and
 * derives the metrics. CreateFormat picks a collection (the owner's document fonts, then the
 * shared ones, then the system's), makes the format and calls UpdateMetrics, which reads
 * collection and family back from the format. If the format or its metrics fail, UseArialFormat
 * supplies a replacement. Formats are assigned through SetFormat, so that the serial changes with
 * them.
 */
#include "pressbench/canvas/direct2d/font_dx.h"

#include "platform/text/font_match.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/custom_font_loaders_dx.h"
#include "pressbench/canvas/direct2d/custom_fonts_dx.h"
#include "pressbench/canvas/direct2d/font_fallback_dx.h"
#include "pressbench/canvas/direct2d/font_units_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"

#include <algorithm>
#include <atomic>

namespace {

const QString EnUs = QStringLiteral("en-us");
constexpr float HugeExtent = 2147483648.0f;

// Counts from 1, leaving 0 for a font without a format; atomic, so fonts created on several
// threads get different serials.
quint64 NextFormatSerial()
{
    static std::atomic<quint64> Serial{0};
    return ++Serial;
}

QString MatchedFamily(const QString& Family)
{
    TFontFileMatch Match;
    if (!MatchFontFile(Family, 0, false, Match))
        return {};
    try {
        return TTextFace::FromFile(Match.FileName, Match.FaceIndex)->FamilyName();
    } catch (const ETextStackError&) {
        return {};
    }
}

// The document-font collection of Fonts holding the name, else null.
TDWFontCollectionRef CollectionIn(const THtFontCollection* Owner, const QString& Name, THtFontStyles Style)
{
    // The cast gives null for a null owner or a collection of another back-end, and the answer is
    // then null as well.
    const auto* DX = dynamic_cast<const THtDXFontCollection*>(Owner);
    TDXCustomFontCollection* Serving = nullptr;
    if (DX && DX->CustomFontsDX() && DX->CustomFontsDX()->HasFont(Name, Style, Serving))
        return Serving->FFontCollection;
    return nullptr;
}

bool FindFamily(IDWriteFontCollection& Collection, const QString& Name, quint32& Index)
{
    bool Exists = false;
    return Succeeded(Collection.FindFamilyName(Name, Index, Exists)) && Exists;
}

}  // namespace

// A substitute equal to the sans-serif one cannot be told from a plain default, so such a name
// comes back unchanged. The default is looked up once per process.
QString GdiFaceName(const QString& Family)
{
    // Fontconfig answers its default face for any name it has no rule for;
    // only another answer is a substitute.
    const QString Matched = MatchedFamily(Family);
    static const QString Default = MatchedFamily(QStringLiteral("sans-serif"));
    return Matched.isEmpty() || Matched == Default ? Family : Matched;
}

THtCanvasClass THtFontDX::CanvasClass() const
{
    return THtCanvasDX::StaticClass();
}

void THtFontDX::Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle)
{
    THtFont::Create(AOwner, AFamily, AHeight, AStyle);
    CreateFormat();
}

DWRITE_FONT_WEIGHT THtFontDX::FormatWeight() const
{
    // With a heavy family name, bold plus black gives 900 and bold plus extrabold 800; without
    // one, bold makes either 700.
    const bool Heavy =
        NameHeavy() && Style().Contains(hfsBold) && (Style().Contains(hfsExtrabold) || Style().Contains(hfsBlack));
    return DXFormatWeight(Style(), Heavy);
}

DWRITE_FONT_STYLE THtFontDX::FormatStyle() const
{
    return Style().Contains(hfsItalic) ? DWRITE_FONT_STYLE::Italic : DWRITE_FONT_STYLE::Normal;
}

TDWFontCollectionRef THtFontDX::CustomCollection() const
{
    if (TDWFontCollectionRef Own = CollectionIn(Owner(), Name(), Style()))
        return Own;
    const THtFontCollection* SharedOne = THtCanvasDX::StaticClass()->SharedFontCollection();
    return SharedOne != Owner() ? CollectionIn(SharedOne, Name(), Style()) : nullptr;
}

void THtFontDX::SetFormat(TDWTextFormatRef Format)
{
    FontFormat = std::move(Format);
    FFormatSerial = FontFormat ? NextFormatSerial() : 0;
}

void THtFontDX::CreateFormat()
{
    SetFormat(nullptr);
    FontFace.reset();
    Font.reset();
    QString Working = Family();
    TDWFontCollectionRef Collection = CustomCollection();
    // Substitution applies only to system names: a document font was already found under its own
    // name.
    if (!Collection) {
        Collection = ExistingSystemFontCollection();
        if (!Collection)
            Collection = ClassicSystemFontCollection();
        quint32 Index = 0;
        if (!FindFamily(*Collection, Working, Index))
            Working = GdiFaceName(Family());
    }
    TDWTextFormatRef Format;
    // DirectWrite rejects a font size of 0, so a zero height gets a 1 px format; the metrics are
    // zeroed at the end.
    if (Succeeded(DXWriteFactory().CreateTextFormat(Working, Collection, FormatWeight(), FormatStyle(),
                                                    DXFontStretch(Stretch), std::max(Height(), 1.0f), EnUs, Format)))
        SetFormat(Format);
    if (!FontFormat)
        UseArialFormat();
    FontFormat->SetWordWrapping(DWRITE_WORD_WRAPPING::NoWrap);
    ApplyFontFallback(*FontFormat, Style().Contains(hfsItalic));
    IsTimes = Family().toLower().startsWith(QStringLiteral("times"));
    try {
        UpdateMetrics();
    } catch (const Exception&) {
        // The family may have no usable font although its format was made. A second failure, with
        // Arial, goes to the caller.
        UseArialFormat();
        UpdateMetrics();
    }
    // The space width is the one that needs this: its glyph formula gives 0 at height 0, and
    // UpdateMetrics then measures five spaces with the 1 px format.
    if (Height() == 0) {
        SpaceWidth = 0;
        Ascent = 0;
        Descent = 0;
    }
}

void THtFontDX::UseArialFormat()
{
    const QString Arial = QStringLiteral("Arial");
    const TDWFontCollectionRef System = SystemFontCollection();
    TDWTextFormatRef Format;
    // Tries the wanted size, then 10, in case the size was what made the call fail.
    for (const float Size : {std::max(Height(), 1.0f), 10.0f})
        if (Succeeded(DXWriteFactory().CreateTextFormat(Arial, System, FormatWeight(), FormatStyle(),
                                                        DWRITE_FONT_STRETCH_NORMAL, Size, EnUs, Format)))
            break;
    if (!Format)
        throw ETextStackError(QStringLiteral("No text format for Arial"));
    SetFormat(Format);
}

// Looks for the name as given, then without the part after its last comma, then as decoded by
// DecodeFontName, then for Arial, and takes the collection's first family as the last resort.
// "Foo, Bold" is thus also tried as "Foo".
TDWFontFamilyRef THtFontDX::ResolveFamily(IDWriteFontCollection& Collection, const QString& Name)
{
    quint32 Index = 0;
    bool Found = FindFamily(Collection, Name, Index);
    if (!Found) {
        const qsizetype Comma = Name.lastIndexOf(QLatin1Char(','));
        Found = Comma > 0 && FindFamily(Collection, Name.left(Comma), Index);
    }
    if (!Found) {
        QString Decoded;
        THtFontStyles NameStyle;
        THtFontStretch NameStretch = fsStretchNormal;
        DecodeFontName(Name, Decoded, NameStyle, NameStretch);
        Found = FindFamily(Collection, Decoded, Index);
        // Only a hit on the decoded name changes the realized face.
        if (Found)
            SetRealizedFace(Decoded, Size());
    }
    if (!Found && !FindFamily(Collection, QStringLiteral("Arial"), Index))
        Index = 0;
    TDWFontFamilyRef FamilyRef;
    if (!Succeeded(Collection.GetFontFamily(Index, FamilyRef)) || !FamilyRef)
        throw ETextStackError(QStringLiteral("No font family"));
    return FamilyRef;
}

void THtFontDX::UpdateMetrics()
{
    TDWFontCollectionRef Collection;
    QString FormatFamily;
    FontFormat->GetFontCollection(Collection);
    FontFormat->GetFontFamilyName(FormatFamily);
    if (!Collection)
        Collection = SystemFontCollection();
    const TDWFontFamilyRef FamilyRef = ResolveFamily(*Collection, FormatFamily);
    if (!Succeeded(FamilyRef->GetFirstMatchingFont(FontFormat->GetFontWeight(), FontFormat->GetFontStretch(),
                                                   FontFormat->GetFontStyle(), Font))
        || !Font)
        throw ETextStackError(QStringLiteral("No matching font"));

    const DWRITE_FONT_METRICS M = Font->GetMetrics();
    // Design units become pixels by dividing by the em size: ascent 900 of 1000 at height 20 is
    // 18. An em size of 0 would divide by zero, hence the 1000.
    const float u = M.designUnitsPerEm > 0 ? float(M.designUnitsPerEm) : 1000.0f;
    const float H = Height();
    const float S = Size() * 96 / 72;
    Fixed = false;
    // The design position is negative below the baseline, so the sign is turned: position -100,
    // thickness 50, em 1000 and S 20 give (100 - 25) / 1000 * 20 = 1.5.
    Underline = (-float(M.underlinePosition) - float(M.underlineThickness) / 2) / u * S;
    // Sizes reach 10^12 px on hostile pages: the bar stays within int.
    UnderlineHeight = qint32(std::clamp(float(M.underlineThickness) / u * S, 1.0f, float(1 << 29)));
    Strike = float(M.strikethroughPosition) / u * S;
    Ascent = float(M.ascent) / u * H;
    Descent = float(M.descent) / u * H;
    LineGap = float(M.lineGap) / u * H;

    TDWTextLayoutRef Layout;
    DWRITE_LINE_METRICS Line;
    quint32 Lines = 0;
    // One laid-out letter supplies line spacing, baseline and minimum width; without a layout the
    // first two fall back and MinCharWidth keeps its value.
    const bool HasLayout =
        Succeeded(DXWriteFactory().CreateTextLayout(QStringLiteral("i"), FontFormat, HugeExtent, HugeExtent, Layout))
        && Layout;
    if (HasLayout && Succeeded(Layout->GetLineMetrics(&Line, 1, Lines)) && Lines > 0) {
        LineSpacing = Line.height;
        BaseLine = Line.baseline;
    } else {
        LineSpacing = 0;
        BaseLine = Ascent + LineGap;
    }
    // The font's own line: the layout's line spacing already holds an
    // ascent and a descent (of whichever font draws the probe), so adding it
    // to them would set every line about twice as far apart.
    LineHeight = Ascent + Descent + LineGap;
    DWRITE_TEXT_METRICS Text;
    if (HasLayout && Succeeded(Layout->GetMetrics(Text)))
        MinCharWidth = Text.widthIncludingTrailingWhitespace;

    SpaceWidth = 0;
    FontFace.reset();
    if (Succeeded(Font->CreateFontFace(FontFace)) && FontFace) {
        const quint32 Space = 0x20;
        quint16 Glyph = 0;
        DWRITE_GLYPH_METRICS Glyphs;
        if (Succeeded(FontFace->GetGlyphIndices(&Space, 1, &Glyph))
            && Succeeded(FontFace->GetDesignGlyphMetrics(&Glyph, 1, &Glyphs)))
            SpaceWidth = float(Glyphs.advanceWidth) / u * H;
    }
    // A missing glyph metric or a zero advance ends up here; measuring needs FontFormat, which is
    // set by now.
    if (SpaceWidth == 0)
        SpaceWidth =
            CanvasClass()->MeasureString(QStringLiteral("     "), *this, THtTextStyle::Default(), 1.0f, 1, 5) / 5;
}

float THtFontDX::XHeightRatio() const
{
    if (!Font)
        return 0;
    const DWRITE_FONT_METRICS M = Font->GetMetrics();
    if (M.xHeight == 0 || M.designUnitsPerEm == 0)
        return 0;
    return float(M.xHeight) / float(M.designUnitsPerEm);
}
