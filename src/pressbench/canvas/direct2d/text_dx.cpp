// Text drawing and measuring of THtCanvasDX.

#include "pressbench/canvas/direct2d/text_dx.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/text_renderer_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"
#include "pressbench/canvas/direct2d/text_width_cache_dx.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Width and height of the layout box when a text is only measured. With wrapping off as well, the
// box puts no practical limit on the text.
constexpr float HugeExtent = 2147483648.0f;

// Needs four characters, since A[0] to A[3] are read without a check; the caller tests the size
// first. The first character lands in the lowest byte, as DirectWrite expects: "liga" gives
// 0x6167696C.
quint32 TagOf(const QString& Tag)
{
    const QByteArray A = Tag.toLatin1();
    return DWRITE_MAKE_OPENTYPE_TAG(A[0], A[1], A[2], A[3]);
}

// The measuring and drawing font of this back-end, null for another's.
const THtFontDX* FontDX(const THtFont& Font)
{
    // The cast answers null for a font of another back-end, and a font without a text format
    // counts as unusable too. Callers can therefore use FontFormat without testing it again.
    const auto* DX = dynamic_cast<const THtFontDX*>(&Font);
    return DX && DX->FontFormat ? DX : nullptr;
}

// Turns a negative length into the rest of the text from the 1-based start: size 10 and start 4
// give 7. A start beyond the end gives zero or less (size 3, start 5: -1), which the callers
// reject with their Length <= 0 test.
qint32 RangeLength(const QString& s, qint32 AFirstChar, qint32 ALength)
{
    return ALength < 0 ? qint32(s.size()) - AFirstChar + 1 : ALength;
}

// The underline of an underlined font across the whole rectangle.
void DrawTextUnderline(THtCanvasDX& Canvas, const THtFontDX& Font, const THtTextStyle& TextStyle, const TRectF& R,
                       float Baseline)
{
    // Rounding and then adding a half puts the line on a pixel centre. A baseline of 20.5 and an
    // offset of 2.3 give 22.8, rounded to 23 and drawn at 23.5.
    if (Font.Style().Contains(hfsUnderline))
        Canvas.DrawDecorationLine(TextStyle.DecorationStyle,
                                  ScaleColorAlpha(TextStyle.DecorationColor, TextStyle.Opacity), Font, R.Left,
                                  float(std::nearbyint(Baseline + Font.Underline)) + 0.5f, R.Right);
}

}  // namespace

// The constructor does not save the previous opacity, so the brush must be at 1 on entry. Scopes
// on one brush must not be nested either, because the inner one would end the outer one's effect.
TDXOpacityScope::TDXOpacityScope(TD2DBrush& ABrush, float Opacity) : FBrush(ABrush)
{
    if (!HtSameSingle(Opacity, 1.0f))
        FBrush.SetOpacity(Opacity);
}

TDXOpacityScope::~TDXOpacityScope()
{
    FBrush.SetOpacity(1.0f);
}

// Merges two lists in which the font's own value wins. If a font sets kern to 0 and the defaults
// hold kern 1 and liga 1, the result is kern 0 followed by liga 1.
TDWTypographyRef BuildFeatureTypography(const THtFont& Font)
{
    std::vector<DWRITE_FONT_FEATURE> Features;
    // "auto" has four characters, so the size test alone would let it through as a feature tag.
    for (const THtFontFeatureSetting& Setting : Font.FontFeatureSettings)
        if (Setting.Tag.size() == 4 && Setting.Tag != u"auto")
            Features.push_back({TagOf(Setting.Tag), quint32(Setting.Value)});
    const TDWTypographyRef& Defaults = DefaultTypography();
    // The merge below dereferences Defaults, so a null one is returned here as well.
    if (Features.empty() || !Defaults)
        return Defaults;
    // Number of the font's own entries, fixed before defaults are appended. The duplicate test
    // looks at these alone, and begin() is taken afresh for each default because push_back may
    // move the vector's storage.
    const size_t Own = Features.size();
    DWRITE_FONT_FEATURE F;
    for (quint32 I = 0; I < Defaults->GetFontFeatureCount(); ++I)
        if (Succeeded(Defaults->GetFontFeature(I, F))
            && std::none_of(Features.begin(), Features.begin() + qsizetype(Own),
                            [&](const DWRITE_FONT_FEATURE& G) { return G.nameTag == F.nameTag; }))
            Features.push_back(F);
    TDWTypographyRef Typography;
    if (!Succeeded(DXWriteFactory().CreateTypography(Typography)) || !Typography)
        return Defaults;
    for (const DWRITE_FONT_FEATURE& G : Features)
        Typography->AddFontFeature(G);
    return Typography;
}

// Styles other than dotted and dashed fall through to solid. Wavy lines do not get this far, since
// DrawDecorationLine hands them to DrawWavyLine first.
TD2DStrokeStyle DecorationStrokeStyle(TCSSTextDecorationStyle Style)
{
    TD2DStrokeStyle S;
    S.DashStyle = Style == tsDotted   ? TGfxDashStyle::Dot
                  : Style == tsDashed ? TGfxDashStyle::Dash
                                      : TGfxDashStyle::Solid;
    S.DashCap = TGfxLineCap::Square;
    S.LineJoin = TGfxLineJoin::Miter;
    S.DashOffset = 0.5f;
    return S;
}

// Looks up the bare text width, lays the text out only on a miss, then adds the letter spacing.
// Five characters with a cached width of 40 and a spacing of 2 measure 5 * 2 + 40 = 50.
float MeasureStringDX(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, qint32 AFirstChar,
                      qint32 ALength)
{
    const qint32 Length = RangeLength(s, AFirstChar, ALength);
    const THtFontDX* DX = FontDX(Font);
    // The start is tested here because mid(AFirstChar - 1) below needs an index of zero or more.
    if (!DX || Length <= 0 || AFirstChar < 1 || !THtCanvasDX::IsDirectXSupported())
        return 0;
    const THtFontStyles Style = Font.Style();
    const bool TimesItalic = Style.Contains(hfsItalic) && DX->IsTimes;
    // Letter spacing is deliberately no part of the key: it is added after the lookup, so one
    // entry serves the same text at every spacing. Anything new that changes the bare layout width
    // has to be reflected in the key.
    const QString Key = DXWidthCacheKey({DX->FormatSerial(), Font.Height(), Style.Contains(hfsBold),
                                         Style.Contains(hfsItalic), DX->IsTimes, TextStyle.EditorMode, Font.Family()},
                                        QStringView(s).mid(AFirstChar - 1, Length));
    // Widths are cached only for texts without invisible characters, so a
    // hit needs no scan for them.
    std::optional<float> Width = TextWidthCache().Find(Key);
    // The stripped copy is a new string, so it is measured from position 1 with its own size, and
    // the removed characters are not in the length passed on.
    if (!Width && HasInvisibleChars(s, AFirstChar, Length)) {
        const QString Visible = StripInvisibleChars(s.mid(AFirstChar - 1, Length));
        return DX->CanvasClass()->MeasureString(Visible, Font, TextStyle, 1.0f, 1, qint32(Visible.size()));
    }
    if (!Width) {
        const QString Text = DXMeasureLayoutText(s, AFirstChar, Length, TimesItalic);
        TDWTextLayoutRef Layout;
        DWRITE_TEXT_METRICS Metrics;
        // This failure returns before the cache is touched, so a later call tries the layout
        // again.
        if (!Succeeded(DXWriteFactory().CreateTextLayout(Text, DX->FontFormat, HugeExtent, HugeExtent, Layout))
            || !Layout)
            return 0;
        Layout->SetWordWrapping(DWRITE_WORD_WRAPPING::NoWrap);
        // Editor mode takes precedence over the font's features. With neither, no typography is
        // set and the layout keeps DirectWrite's own behaviour.
        const TDWTypographyRef Typography = TextStyle.EditorMode               ? EditorTypography()
                                            : Font.FontFeatureSettings.empty() ? nullptr
                                                                               : BuildFeatureTypography(Font);
        if (Typography)
            Layout->SetTypography(Typography, {0, quint32(Length)});
        // The trailing whitespace counts, so "a " measures wider than "a" and text placed after it
        // starts in the right place.
        Width = Succeeded(Layout->GetMetrics(Metrics)) ? Metrics.widthIncludingTrailingWhitespace : 0.0f;
        TextWidthCache().Add(Key, *Width);
    }
    // Huge letter spacing saturates instead of overflowing to infinity.
    const double Total = double(Length) * double(TextStyle.LetterSpacing) + double(*Width);
    return float(
        std::clamp(Total, -double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())));
}

// Builds the layout in the member FTextLayout, replacing the previous one; on failure the member
// is null and the answer false. ALength must already be resolved to a positive count, as the
// callers do with RangeLength.
bool THtCanvasDX::MakeTextLayout(const QString& s, const TRectF& R, const THtFontDX& Font,
                                 const THtTextStyle& TextStyle, qint32 AFirstChar, qint32 ALength)
{
    FTextLayout.reset();
    if (!Succeeded(DXWriteFactory().CreateTextLayout(s.mid(AFirstChar - 1, ALength), Font.FontFormat, R.Right - R.Left,
                                                     R.Bottom - R.Top, FTextLayout))
        || !FTextLayout) {
        FTextLayout.reset();
        return false;
    }
    const DWRITE_TEXT_RANGE Range{0, quint32(ALength) + 1};
    // Uniform spacing puts the baseline exactly Ascent below the layout's top. The callers rely on
    // this when they draw at Baseline - Ascent: the two cancel out and the glyphs stand on the
    // snapped baseline.
    FTextLayout->SetLineSpacing(DWRITE_LINE_SPACING_METHOD::Uniform, 0, Font.Ascent);
    if (Font.Style().Contains(hfsStrikeOut))
        FTextLayout->SetStrikethrough(true, Range);
    if (TextStyle.RTL)
        FTextLayout->SetReadingDirection(DWRITE_READING_DIRECTION::RightToLeft);
    FTextLayout->SetWordWrapping(DWRITE_WORD_WRAPPING::NoWrap);
    if (!Font.FontFeatureSettings.empty())
        FTextLayout->SetTypography(BuildFeatureTypography(Font), Range);
    return true;
}

// The canvas itself travels as the drawing context and comes back to the renderer in its
// callbacks, which is how the renderer finds its target.
void THtCanvasDX::DrawLayout(IDWriteTextLayout& Layout, float X, float Y)
{
    Layout.Draw(this, *FTextRenderer, X, Y);
}

void THtCanvasDX::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                             qint32 AFirstChar, qint32 ALength)
{
    const qint32 Length = RangeLength(s, AFirstChar, ALength);
    const THtFontDX* DX = FontDX(Font);
    if (!DX || !FContext || Length <= 0 || AFirstChar < 1 || TextStyle.Opacity == 0)
        return;
    SetSolidColor(TextStyle.Color);
    const TDXOpacityScope Opacity(FDXSolidBrush, TextStyle.Opacity);
    const float Baseline = SnapToPixelCenter(R.Top + DX->Ascent);
    // A blank text needs no layout, but its underline is still drawn below, so underlined spaces
    // stay visible.
    if (!IsBlankStr(s)) {
        if (!MakeTextLayout(s, R, *DX, TextStyle, AFirstChar, Length))
            return;
        // Clears the style, spacing and outline settings, so this plain form draws with a letter
        // spacing of 0 and no outline. DrawStringEx is the one that fills them in.
        FTextRenderer->Reset();
        DrawLayout(*FTextLayout, SnapToPixelCenter(R.Left - 0.5f), Baseline - DX->Ascent);
    }
    DrawTextUnderline(*this, *DX, TextStyle, R, Baseline);
}

void THtCanvasDX::DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                               std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                               qint32 ALength)
{
    const qint32 Length = RangeLength(s, AFirstChar, ALength);
    const THtFontDX* DX = FontDX(Font);
    if (!DX || !FContext || Length <= 0 || AFirstChar < 1 || TextStyle.Opacity == 0)
        return;
    if (AFill)
        SetSolidColor(AFill->Color());
    const TDXOpacityScope Opacity(FDXSolidBrush, TextStyle.Opacity);
    const float Baseline = SnapToPixelCenter(R.Top + DX->Ascent);
    if (!IsBlankStr(s)) {
        TDXCustomTextRenderer& Renderer = *FTextRenderer;
        Renderer.Reset();
        // The renderer only borrows the style, font, spacing and pen of this call. They must
        // outlive the drawing and be dropped before the method returns, which the Reset below
        // does.
        Renderer.TextStyle = &TextStyle;
        Renderer.Font = DX;
        Renderer.Spacing = ASpacing;
        Renderer.Outline = AStroke != nullptr;
        Renderer.OutlinePen = AStroke;
        // A bidi override is first tried as a shaped run. If that answers false, the ordinary
        // layout takes over; if it succeeds, the short circuit in the next line means no layout is
        // built.
        const bool Shaped = TextStyle.UnicodeBidi == ubBidiOverride && DrawShapedRun(s, R, *DX, AFirstChar, Length);
        const bool Laid = Shaped || MakeTextLayout(s, R, *DX, TextStyle, AFirstChar, Length);
        if (!Shaped && Laid)
            DrawLayout(*FTextLayout, SnapToPixelCenter(R.Left), Baseline - DX->Ascent);
        // Comes before the failure return, so the borrowed pointers are gone on that path too.
        Renderer.Reset();
        if (!Laid)
            return;
    }
    DrawTextUnderline(*this, *DX, TextStyle, R, Baseline);
}

// Except for wavy lines, this recolours the shared solid brush. A caller that paints text
// afterwards must set its colour again, as DrawTextObject does.
void THtCanvasDX::DrawDecorationLine(TCSSTextDecorationStyle Style, quint32 Color, const THtFontDX& Font, float X1,
                                     float Y, float X2)
{
    if (Style == tsWavy) {
        DrawWavyLine(X1, Y, X2, Y, GetPen(Color, float(Font.UnderlineHeight)));
        return;
    }
    if (!FContext)
        return;
    SetSolidColor(Color);
    const TD2DStrokeStyle Stroke = DecorationStrokeStyle(Style);
    FContext->DrawLine(QPointF(X1, Y), QPointF(X2, Y), FDXSolidBrush, float(Font.UnderlineHeight), &Stroke);
}
