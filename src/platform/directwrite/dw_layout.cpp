/*
 * Lays out a single line of text: properties are kept per UTF-16 unit and turned on demand into
 * runs of shaped glyphs with positions. Setters store a value and mark the arrangement stale.
 * Arrange() rebuilds it in a fixed order: bidi levels, splitting into runs by property and font,
 * shaping, visual order, measuring, trimming; later steps use the results of earlier ones. FRuns
 * stays in logical order, while FVisual lists its indices from left to right. Measured values are
 * current only once Arrange() has run after the last change.
 */
#include "platform/directwrite/dw_layout.h"

#include "platform/directwrite/dw_fallback.h"
#include "platform/directwrite/dw_font_objects.h"
#include "platform/text/font_match.h"
#include "platform/text/stack/text_bidi.h"
#include "platform/text/stack/text_shape.h"

#include <QtEndian>

#include <cmath>

namespace {

// Some font for text no font covers: fontconfig's default face.
TDWFontFaceRef LastResortFace()
{
    // Looked up once per process. A failure is kept as well, so callers must be ready for null on
    // every call.
    static const TDWFontFaceRef Face = []() -> TDWFontFaceRef {
        TFontFileMatch Match;
        if (!MatchFontFile(QStringLiteral("sans-serif"), 400, false, Match))
            return nullptr;
        try {
            return DWFontFaceOf(TTextFace::FromFile(Match.FileName, Match.FaceIndex));
        } catch (const ETextStackError&) {
            return nullptr;
        }
    }();
    return Face;
}

// Lets plain left-to-right text skip the bidi algorithm. It may say yes without need: any
// surrogate counts, as half a pair tells no direction, and so do neutral characters from U+0590
// up, such as the dash U+2014. Saying yes too often costs only time.
bool NeedsBidi(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar C) {
        return C.unicode() >= 0x0590 && (C.isSurrogate() || C.direction() != QChar::DirL);
    });
}

// Counted in UTF-16 units. Even at eight glyphs per unit a full run has 8192 * 8 = 65536 glyphs,
// so the last index, 65535, still fits a 16-bit cluster map entry.
constexpr quint32 MaxRunLength = 8192;

bool IsWhitespace(QChar C)
{
    return C.isSpace();
}

}  // namespace

// FChars must stay as long as the text, since one position indexes both. Only what a range can
// change is stored per unit; family, size and stretch are read from Props() for the whole text.
TDWTextLayout::TDWTextLayout(const QString& Text, const TDWFormatProps& Props, float MaxWidth, float MaxHeight)
    : TDWFormatImpl<IDWriteTextLayout>(Props), FText(Text), FMaxWidth(MaxWidth), FMaxHeight(MaxHeight)
{
    TCharProps Initial;
    Initial.Weight = Props.Weight;
    Initial.Style = Props.Style;
    FChars.assign(size_t(FText.size()), Initial);
}

HRESULT TDWTextLayout::Changed()
{
    FArranged = false;
    return S_OK;
}

HRESULT TDWTextLayout::SetMaxWidth(float MaxWidth)
{
    // Refuses NaN along with negative widths. Infinity passes and means no limit: nothing is
    // trimmed and AlignOffset() gives 0.
    if (!(MaxWidth >= 0))
        return E_INVALIDARG;
    FMaxWidth = MaxWidth;
    return Changed();
}

HRESULT TDWTextLayout::SetMaxHeight(float MaxHeight)
{
    if (!(MaxHeight >= 0))
        return E_INVALIDARG;
    FMaxHeight = MaxHeight;
    return Changed();
}

// Applies a change to the units of the range that exist. The end is added in 64 bits, so start 10
// with length 0xFFFFFFFF reaches the end of the text instead of wrapping round to 9. A range that
// starts past the text changes no unit.
template <class F>
HRESULT TDWTextLayout::SetRange(DWRITE_TEXT_RANGE Range, F Apply)
{
    const quint64 Start = Range.startPosition;
    const quint64 End = qMin<quint64>(Start + Range.length, FChars.size());
    for (quint64 i = Start; i < End; ++i)
        Apply(FChars[size_t(i)]);
    return Changed();
}

HRESULT TDWTextLayout::SetFontWeight(DWRITE_FONT_WEIGHT Weight, DWRITE_TEXT_RANGE Range)
{
    if (Weight < 1 || Weight > 999)
        return E_INVALIDARG;
    return SetRange(Range, [Weight](TCharProps& C) { C.Weight = Weight; });
}

HRESULT TDWTextLayout::SetFontStyle(DWRITE_FONT_STYLE Style, DWRITE_TEXT_RANGE Range)
{
    return SetRange(Range, [Style](TCharProps& C) { C.Style = Style; });
}

HRESULT TDWTextLayout::SetStrikethrough(bool HasStrikethrough, DWRITE_TEXT_RANGE Range)
{
    return SetRange(Range, [HasStrikethrough](TCharProps& C) { C.Strike = HasStrikethrough; });
}

HRESULT TDWTextLayout::SetUnderline(bool HasUnderline, DWRITE_TEXT_RANGE Range)
{
    return SetRange(Range, [HasUnderline](TCharProps& C) { C.Underline = HasUnderline; });
}

HRESULT TDWTextLayout::SetDrawingEffect(const TDWDrawingEffect& Effect, DWRITE_TEXT_RANGE Range)
{
    // Units store an index into FEffects, and index 0 stands for no effect, so slot 0 must exist
    // and stay null. An effect already in the table is reused; a new one gets the old size as its
    // index, taken before push_back invalidates the iterator.
    quint32 Index = 0;
    if (Effect) {
        const auto It = std::find(FEffects.begin(), FEffects.end(), Effect);
        Index = quint32(It - FEffects.begin());
        if (It == FEffects.end())
            FEffects.push_back(Effect);
    }
    return SetRange(Range, [Index](TCharProps& C) { C.Effect = Index; });
}

HRESULT TDWTextLayout::SetTypography(const TDWTypographyRef& Typography, DWRITE_TEXT_RANGE Range)
{
    // The same scheme as for effects: slot 0 of FTypographies means no typography, and equal
    // indices let neighbouring units share a run.
    quint32 Index = 0;
    if (Typography) {
        const auto It = std::find(FTypographies.begin(), FTypographies.end(), Typography);
        Index = quint32(It - FTypographies.begin());
        if (It == FTypographies.end())
            FTypographies.push_back(Typography);
    }
    return SetRange(Range, [Index](TCharProps& C) { C.Typography = Index; });
}

// Past the text, the weight of the format applies; setting a range does not change that one.
DWRITE_FONT_WEIGHT TDWTextLayout::GetFontWeightAt(quint32 Position) const
{
    return Position < FChars.size() ? FChars[Position].Weight : Props().Weight;
}

DWRITE_FONT_STYLE TDWTextLayout::GetFontStyleAt(quint32 Position) const
{
    return Position < FChars.size() ? FChars[Position].Style : Props().Style;
}

bool TDWTextLayout::GetStrikethrough(quint32 Position) const
{
    return Position < FChars.size() && FChars[Position].Strike;
}

TDWDrawingEffect TDWTextLayout::GetDrawingEffect(quint32 Position) const
{
    return Position < FChars.size() ? FEffects[FChars[Position].Effect] : nullptr;
}

TDWTypographyRef TDWTextLayout::GetTypography(quint32 Position) const
{
    return Position < FChars.size() ? FTypographies[FChars[Position].Typography] : nullptr;
}

void TDWTextLayout::Arrange()
{
    if (FArranged)
        return;
    FArranged = true;
    FRuns.clear();
    // In a right-to-left paragraph even Latin text needs real levels: its letters get level 2, and
    // a closing full stop moves to the left.
    const bool Rtl = Props().Direction == DWRITE_READING_DIRECTION::RightToLeft;
    const std::vector<quint8> Levels =
        Rtl || NeedsBidi(FText) ? BidiLevels(FText, Rtl) : std::vector<quint8>(size_t(FText.size()), 0);
    Itemize(Levels);
    for (TRun& Run : FRuns)
        Shape(Run);
    std::vector<TBidiRun> Bidi;
    Bidi.reserve(FRuns.size());
    for (const TRun& Run : FRuns)
        Bidi.push_back({int(Run.Start), int(Run.Length), Run.Level});
    FVisual = BidiVisualOrder(Bidi);
    // Measure() places the runs by the visual order, and Trim() needs the widths and run positions
    // it sets.
    Measure();
    Trim();
}

// Runs end where the bidi level or a range property changes; within each,
// the font fallback splits by font.
void TDWTextLayout::Itemize(const std::vector<quint8>& Levels)
{
    quint32 Start = 0;
    const quint32 Length = quint32(FText.size());
    // Counting up to Length itself closes the last run: levels 0 0 1 1 give a run at i = 2 and
    // another at i = 4. Empty text gives none. A low surrogate stays with the unit before it, even
    // if a range property changes between them.
    for (quint32 i = 1; i <= Length; ++i) {
        if (i < Length
            && (FText[i].isLowSurrogate() || (Levels[i] == Levels[Start] && FChars[i].SameRun(FChars[Start]))))
            continue;
        AddRuns(Start, i - Start, Levels[Start], FChars[Start]);
        Start = i;
    }
}

void TDWTextLayout::AddRuns(quint32 Start, quint32 Length, quint8 Level, const TCharProps& Chars)
{
    const TDWFormatProps& P = Props();
    const TDWFontFallbackRef& Fallback = P.Fallback ? P.Fallback : DWSystemFallback();
    const TDWTextAnalysisSourceRef Source = DWriteCreateTextSource(FText, P.Locale, P.Direction);
    const quint32 End = Start + Length;
    for (quint32 At = Start; At < End;) {
        // These presets hold if the fallback sets nothing. A mapped length of 0 is raised to 1
        // below, so the loop moves on and ends.
        quint32 Mapped = 0;
        TDWFontRef Font;
        float Scale = 1;
        Fallback->MapCharacters(*Source, At, End - At, P.Collection.get(), P.Family, Chars.Weight, Chars.Style,
                                P.Stretch, Mapped, Font, Scale);
        // Runs stay short enough for 16-bit cluster maps.
        Mapped = qBound<quint32>(1, Mapped, qMin(End - At, MaxRunLength));
        // Gives the high surrogate back to the next piece, so that a pair cut by the length limit
        // is shaped whole.
        if (Mapped > 1 && At + Mapped < End && FText[At + Mapped].isLowSurrogate())
            --Mapped;
        TRun Run;
        Run.Start = At;
        Run.Length = Mapped;
        Run.Level = Level;
        Run.Props = Chars;
        if (Font)
            Font->CreateFontFace(Run.Face);
        if (!Run.Face)
            Run.Face = LastResortFace();
        // A scale that is zero, negative or not finite counts as 1, which keeps the em size
        // usable.
        Run.EmSize = P.Size * (std::isfinite(Scale) && Scale > 0 ? Scale : 1);
        // Neighbouring pieces in one font shape together.
        if (!FRuns.empty() && FRuns.back().Face && Run.Face && FRuns.back().Face->TextFace() == Run.Face->TextFace()
            && FRuns.back().Level == Level && FRuns.back().Start + FRuns.back().Length == At
            && FRuns.back().Props.SameRun(Chars) && FRuns.back().EmSize == Run.EmSize
            && FRuns.back().Length + Mapped <= MaxRunLength)
            FRuns.back().Length += Mapped;
        else
            FRuns.push_back(std::move(Run));
        At += Mapped;
    }
}

void TDWTextLayout::Shape(TRun& Run) const
{
    // Without a face the run keeps an all-zero map, no glyphs and no width, and the later steps
    // pass over it.
    Run.ClusterMap.assign(Run.Length, 0);
    if (!Run.Face)
        return;
    std::vector<TTextFeature> Features;
    if (const TDWTypographyRef& Typography = FTypographies[Run.Props.Typography]) {
        for (quint32 i = 0; i < Typography->GetFontFeatureCount(); ++i) {
            // DirectWrite tags hold their first letter in the lowest byte, the shaper's in the
            // highest: "liga" is 0x6167696C here and 0x6C696761 after the swap.
            DWRITE_FONT_FEATURE F;
            if (Succeeded(Typography->GetFontFeature(i, F)))
                Features.push_back({qbswap(F.nameTag), F.parameter});
        }
    }
    const bool Rtl = Run.Level & 1;
    std::vector<TShapedGlyph> Glyphs =
        ShapeText(*Run.Face->TextFace(), Run.EmSize, FText.constData() + Run.Start, int(Run.Length), Rtl, Features);
    // The platform keeps the glyphs of a right-to-left run in logical order.
    if (Rtl)
        std::reverse(Glyphs.begin(), Glyphs.end());
    Run.Glyphs.resize(Glyphs.size());
    Run.Advances.resize(Glyphs.size());
    Run.Offsets.resize(Glyphs.size());
    std::vector<bool> Seen(Run.Length, false);
    for (size_t g = 0; g < Glyphs.size(); ++g) {
        const TShapedGlyph& G = Glyphs[g];
        Run.Glyphs[g] = quint16(G.Glyph);
        Run.Advances[g] = G.Advance;
        // The platform counts an offset along the advance direction, which is leftwards in a
        // right-to-left run, hence the change of sign.
        Run.Offsets[g] = {Rtl ? -G.OffsetX : G.OffsetX, G.OffsetY};
        Run.Width += G.Advance;
        // The first glyph of a cluster, in logical order, is the one its text maps to. Clusters
        // count from the start of the run.
        if (G.Cluster < Run.Length && !Seen[G.Cluster]) {
            Seen[G.Cluster] = true;
            Run.ClusterMap[G.Cluster] = quint16(qMin<size_t>(g, 0xFFFF));
        }
    }
    // Units inside a cluster take the entry of the unit before. Glyphs with clusters 0, 0, 1, 3
    // over four units give the map 0, 2, 2, 3.
    for (quint32 c = 1; c < Run.Length; ++c)
        if (!Seen[c])
            Run.ClusterMap[c] = Run.ClusterMap[c - 1];
}

void TDWTextLayout::Measure()
{
    float X = 0;
    float Ascent = 0, Descent = 0, Gap = 0;
    for (const int i : FVisual) {
        TRun& Run = FRuns[size_t(i)];
        Run.X = X;
        X += Run.Width;
    }
    FWidth = X;
    const TDWFontFaceRef Fallback = FRuns.empty() ? nullptr : FRuns.front().Face;
    auto AddMetrics = [&](const TDWFontFaceRef& Face, float EmSize) {
        if (!Face)
            return;
        const DWRITE_FONT_METRICS M = Face->GetMetrics();
        const float Scale = EmSize / qMax<float>(1, M.designUnitsPerEm);
        // Ascent, descent and gap each take their own maximum, so the line fits mixed fonts even
        // if no single face has all three.
        Ascent = qMax(Ascent, M.ascent * Scale);
        Descent = qMax(Descent, M.descent * Scale);
        Gap = qMax(Gap, qMax<float>(0, M.lineGap) * Scale);
    };
    for (const TRun& Run : FRuns)
        AddMetrics(Run.Face, Run.EmSize);
    // Empty text has no runs, yet its line needs the height and baseline of the format's own font.
    if (FRuns.empty()) {
        const TDWFontRef Base =
            DWFindFont(Props().Collection.get(), Props().Family, Props().Weight, Props().Stretch, Props().Style);
        TDWFontFaceRef Face;
        if (Base)
            Base->CreateFontFace(Face);
        AddMetrics(Face ? Face : LastResortFace(), Props().Size);
    }
    const bool Uniform = Props().SpacingMethod == DWRITE_LINE_SPACING_METHOD::Uniform;
    FHeight = Uniform && Props().LineSpacing > 0 ? Props().LineSpacing : Ascent + Descent + Gap;
    FBaseline = Uniform ? Props().Baseline : Ascent;
    // Trailing white space: the logical end of the text.
    FTrailingLength = 0;
    while (FTrailingLength < quint32(FText.size()) && IsWhitespace(FText[FText.size() - 1 - FTrailingLength]))
        ++FTrailingLength;
    FTrailing = 0;
    // White space may span several runs, so the part of each run after this position is added up.
    const quint32 TrailStart = quint32(FText.size()) - FTrailingLength;
    for (const TRun& Run : FRuns) {
        if (Run.Start + Run.Length <= TrailStart)
            continue;
        float Left = 0, Width = 0;
        RunSpan(Run, qMax(Run.Start, TrailStart) - Run.Start, Run.Length, Left, Width);
        FTrailing += Width;
    }
}

// Character trimming: keep the longest logical prefix that fits together
// with the sign. Each glyph is counted once, so long texts trim in linear
// time.
void TDWTextLayout::Trim()
{
    FVisibleEnd = quint32(FText.size());
    FTrimmed = false;
    const DWRITE_TRIMMING& T = Props().Trimming;
    // Trailing white space may hang over the edge: a width of 105 with 8 of trailing space fits
    // into 100 untrimmed.
    if (T.granularity == DWRITE_TRIMMING_GRANULARITY::None || !(FWidth - FTrailing > FMaxWidth))
        return;
    FTrimmed = true;
    const float Sign = Props().TrimmingSign ? Props().TrimmingSign->Width() : 0;
    float Used = 0;
    FVisibleEnd = 0;
    for (const TRun& Run : FRuns) {
        float InRun = 0;
        for (quint32 c = 0; c < Run.Length; ++c) {
            // A unit owns the glyphs up to the next unit's entry. In a cluster of several units
            // the last one therefore carries the width and those before it count 0.
            const size_t GlyphTo = c + 1 < Run.Length ? Run.ClusterMap[c + 1] : Run.Glyphs.size();
            float Width = 0;
            for (size_t g = Run.ClusterMap[c]; g < GlyphTo; ++g)
                Width += Run.Advances[g];
            // With a limit of 100, a sign of 10 and glyphs of 12, seven glyphs stay (84 + 10), as
            // an eighth would make 106.
            if (Used + Width + Sign > FMaxWidth)
                return;
            Used += Width;
            InRun += Width;
            FVisibleEnd = Run.Start + c + 1;
            // The sign goes where the kept text ends: at its right edge in a left-to-right run, at
            // its left edge in a right-to-left one.
            FSignX = Run.X + ((Run.Level & 1) ? Run.Width - InRun : InRun);
        }
    }
}

// The span of units From up to, but not including, To, with Left counted from the run's left edge,
// not the line's. Glyphs are in logical order, so a right-to-left run is measured from its right:
// with advances 10, 20, 20, unit 0 has width 10 and Left 50 - 0 - 10 = 40.
void TDWTextLayout::RunSpan(const TRun& Run, quint32 From, quint32 To, float& Left, float& Width) const
{
    Left = Width = 0;
    if (From >= To || Run.Glyphs.empty())
        return;
    const size_t GlyphFrom = Run.ClusterMap[From];
    const size_t GlyphTo = To < Run.Length ? Run.ClusterMap[To] : Run.Glyphs.size();
    float Before = 0;
    for (size_t g = 0; g < GlyphFrom; ++g)
        Before += Run.Advances[g];
    for (size_t g = GlyphFrom; g < GlyphTo; ++g)
        Width += Run.Advances[g];
    Left = (Run.Level & 1) ? Run.Width - Before - Width : Before;
}

float TDWTextLayout::AlignOffset() const
{
    // Trailing white space does not count as text to align: a limit of 200, a width of 120 and 20
    // of trailing space leave 100, so centring shifts by 50. Text that overflows is not shifted.
    const float Free = FMaxWidth - (FWidth - FTrailing);
    if (!std::isfinite(Free) || Free <= 0)
        return 0;
    const bool Rtl = Props().Direction == DWRITE_READING_DIRECTION::RightToLeft;
    switch (Props().Alignment) {
    case DWRITE_TEXT_ALIGNMENT::Center: return Free / 2;
    case DWRITE_TEXT_ALIGNMENT::Trailing: return Rtl ? 0 : Free;
    default:
        // A single line is the last line, which justification leaves alone.
        return Rtl ? Free : 0;
    }
}
