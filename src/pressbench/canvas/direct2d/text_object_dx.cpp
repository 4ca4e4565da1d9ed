// Text objects of THtCanvasDX.

#include "pressbench/canvas/direct2d/text_object_dx.h"

#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/font_units_dx.h"
#include "pressbench/canvas/direct2d/text_dx.h"
#include "pressbench/canvas/direct2d/text_renderer_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"
#include "pressbench/dom/ht_geometry.h"

#include <QTransform>

#include <algorithm>

namespace {

// Converts a 1-based range to DirectWrite's 0-based one: (3, 4) becomes start 2, length 4. The
// clamps matter because the fields are unsigned, where a -1 would turn into a huge position or
// length.
DWRITE_TEXT_RANGE RangeOf(int FirstChar, int Length)
{
    return {quint32(std::max(FirstChar - 1, 0)), quint32(std::max(Length, 0))};
}

// Rotation by Degrees about (X, Y).
QTransform RotationAbout(float X, float Y, qreal Degrees)
{
    // QTransform products apply the left factor first: the pivot moves to the origin, the turn
    // happens there, and the pivot moves back.
    return QTransform::fromTranslate(-X, -Y) * QTransform().rotate(Degrees) * QTransform::fromTranslate(X, Y);
}

QTransform WritingModeTransform(TCSSWritingMode Mode, const TRectF& R, float Height)
{
    if (Mode == wmSidewaysLR)
        return QTransform::fromTranslate(R.Left - R.Right, Height) * RotationAbout(R.Left, R.Top, -90);
    return QTransform::fromTranslate(0, -Height) * RotationAbout(R.Left, R.Top, 90);
}

}  // namespace

// {1, 5} followed by {6, 3} in the same colour becomes {1, 8}, which is later drawn as one line
// without a seam. Only the last record is compared, so ranges have to arrive in text order to be
// joined.
void AddUnderline(std::vector<THtUnderlineRec>& Underlines, qint32 FirstChar, qint32 Length, quint32 Color,
                  TCSSTextDecorationStyle Style)
{
    if (!Underlines.empty()) {
        THtUnderlineRec& Last = Underlines.back();
        // The sum is taken in 64 bits, so a range near the top of qint32 cannot overflow.
        if (qint64(Last.ustart) + Last.ulength == FirstChar && Last.ucolor == Color) {
            Last.ulength += Length;
            return;
        }
    }
    Underlines.push_back({FirstChar, Length, Color, Style});
}

void THtTextObjectDX::SetColor(quint32 Color, int FirstChar, int Length)
{
    // The effect travels with the layout and returns to the renderer's DrawGlyphRun, which fills
    // the range with the effect's brush in place of the canvas's solid one.
    if (Layout)
        Layout->SetDrawingEffect(std::make_shared<TDXBrushEffect>(Color), RangeOf(FirstChar, Length));
}

// Weight, slant and strikethrough are written in both directions, so a later call can also take
// them away from a range. Underlines are only ever added.
void THtTextObjectDX::SetStyle(THtFontStyles Style, int FirstChar, int Length, quint32 AUnderlineColor,
                               TCSSTextDecorationStyle AUnderlineStyle)
{
    if (!Layout)
        return;
    const DWRITE_TEXT_RANGE Range = RangeOf(FirstChar, Length);
    Layout->SetFontWeight(DXRangeWeight(Style), Range);
    Layout->SetFontStyle(Style.Contains(hfsItalic) ? DWRITE_FONT_STYLE::Italic : DWRITE_FONT_STYLE::Normal, Range);
    Layout->SetStrikethrough(Style.Contains(hfsStrikeOut), Range);
    // Recorded here and not set on the layout, because the renderer's DrawUnderline paints
    // nothing; DrawTextObject draws the records.
    if (Style.Contains(hfsUnderline))
        AddUnderline(Underlines, FirstChar, Length, AUnderlineColor, AUnderlineStyle);
}

void THtTextObjectDX::SetAlignment(THAlign Align)
{
    if (Layout && Align == thJustify)
        Layout->SetTextAlignment(DWRITE_TEXT_ALIGNMENT::Justified);
}

// The result is never null, but its Layout is when the font is unusable, the start is below 1 or
// the layout cannot be made. The setters and DrawTextObject test for that.
std::unique_ptr<THtTextObject> THtCanvasDX::CreateTextObject(const QString& s, const THtFont& Font,
                                                             const THtTextStyle& TextStyle, const TRectF& R,
                                                             qint32 AFirstChar, qint32 ALength)
{
    auto Object = std::make_unique<THtTextObjectDX>(this, TextStyle);
    const auto* DX = dynamic_cast<const THtFontDX*>(&Font);
    if (!DX || !DX->FontFormat || AFirstChar < 1)
        return Object;
    const qint32 Length = ALength < 0 ? qint32(s.size()) - AFirstChar + 1 : ALength;
    const float Width = R.Right - R.Left;
    const float Height = R.Bottom - R.Top;
    IDWriteFactory& Factory = DXWriteFactory();
    TDWTextLayoutRef Layout;
    // Straight quotes become U+201C in an italic Times font. One character replaces one, so the
    // positions passed later to SetColor and SetStyle still fit.
    if (Font.Style().Contains(hfsItalic) && DX->IsTimes) {
        QString Curly = s;
        Curly.replace(QLatin1Char('"'), QChar(0x201C));
        if (!Curly.isEmpty())
            Factory.CreateTextLayout(Curly.mid(AFirstChar - 1, Length), DX->FontFormat, Width, Height, Layout);
    } else if (!s.isNull()) {
        Factory.CreateTextLayout(s.mid(AFirstChar - 1, Length), DX->FontFormat, std::max(Width, 0.0f),
                                 std::max(Height, 0.0f), Layout);
    }
    if (!Layout)
        return Object;
    // The object and the local reference share one layout, so the settings made below reach the
    // object as well.
    Object->Layout = Layout;
    // Lets DrawTextObject recognise an underline that spans the whole text.
    Object->TextLength = quint32(std::max(Length, 0));
    const TDWTypographyRef Typography = Scene.EditorMode                    ? EditorTypography()
                                        : !Font.FontFeatureSettings.empty() ? BuildFeatureTypography(Font)
                                                                            : DefaultTypography();
    if (Typography)
        Layout->SetTypography(Typography, {0, quint32(s.size())});
    if (TextStyle.RTL)
        Layout->SetReadingDirection(DWRITE_READING_DIRECTION::RightToLeft);
    Layout->SetWordWrapping(DWRITE_WORD_WRAPPING::NoWrap);
    Layout->SetLineSpacing(DWRITE_LINE_SPACING_METHOD::Uniform, 0, DX->Ascent);
    return Object;
}

// Paints in layers: underlines first, then the shadow, then the text over both. Each layer
// recolours the same solid brush, so the colour is set anew before each one.
void THtCanvasDX::DrawTextObject(THtTextObject& TextObject, const TRectF& R, const THtFont& Font)
{
    auto* Object = dynamic_cast<THtTextObjectDX*>(&TextObject);
    const auto* DX = dynamic_cast<const THtFontDX*>(&Font);
    // An object of another back-end gets opacity 0 and leaves through the same test as an
    // invisible one.
    const float o = Object ? Object->TextStyle.Opacity : 0.0f;
    if (!Object || !DX || !FContext || o <= 0)
        return;
    const THtTextStyle& Style = Object->TextStyle;
    const TDXOpacityScope Opacity(FDXSolidBrush, o);
    const float Baseline = SnapToPixel(R.Top + DX->Ascent);
    IDWriteTextLayout* Layout = Object->Layout.get();

    for (const THtUnderlineRec& U : Object->Underlines) {
        float X = SnapToPixelCenter(R.Left);
        float W = R.Right - R.Left;
        // With a TextLength of 12, the record {1, 12} simply runs from R.Left to R.Right. {4, 3}
        // covers only a part, so the layout is asked where positions 3 to 5 lie.
        if (U.ustart != 1 || quint32(U.ulength) != Object->TextLength) {
            DWRITE_HIT_TEST_METRICS Hit;
            quint32 Count = 0;
            if (!Layout)
                continue;
            if (!Font.FontFeatureSettings.empty())
                Layout->SetTypography(BuildFeatureTypography(Font), RangeOf(U.ustart, U.ulength));
            const DWRITE_TEXT_RANGE Range = RangeOf(U.ustart, U.ulength);
            // A range that cannot be located is passed over, and the remaining underlines are
            // still drawn.
            if (!Succeeded(Layout->HitTestTextRange(Range.startPosition, Range.length, R.Left, R.Top, &Hit, 1, Count))
                || Count == 0)
                continue;
            X = Hit.left;
            W = Hit.width;
        }
        const float Y = SnapToPixelCenter(Baseline + DX->Underline + 0.5f);
        DrawDecorationLine(U.ustyle, ScaleColorAlpha(U.ucolor, o), *DX, X, Y, X + W);
    }

    const bool Vertical = Style.WritingMode != wmHorizontalTB;
    if (Vertical) {
        SaveState();
        // RestoreState puts the canvas's own transform back.
        CountIn(&THtDXState::Transforms);
        // The left factor applies first: layout coordinates are turned for the writing mode, then
        // carried through the transform the canvas already had. The reverse order would turn about
        // a point in the wrong space.
        FContext->SetTransform(WritingModeTransform(Style.WritingMode, R, DX->Height()) * FContext->Transform());
    }
    if (Layout) {
        if (Object->Ellipsis) {
            TDWInlineObjectRef Sign;
            DWRITE_TRIMMING Trimming;
            Trimming.granularity = DWRITE_TRIMMING_GRANULARITY::Character;
            DXWriteFactory().CreateEllipsisTrimmingSign(DX->FontFormat, Sign);
            Layout->SetTrimming(Trimming, Sign);
            // Trimming is judged against the layout's maximum width. R may differ from the
            // rectangle the object was created with, so the width is brought up to date here.
            Layout->SetMaxWidth(R.Right - R.Left);
        }
        const float X = SnapToPixelCenter(R.Left);
        const float Y = Baseline - DX->Ascent;
        FTextRenderer->Reset();
        if (Object->Shadow) {
            SetSolidColor(Object->ShadowColor);
            DrawLayout(*Layout, X + Object->ShadowX, Y + Object->ShadowY);
        }
        SetSolidColor(Style.Color);
        // The renderer borrows a pointer into the object for its letter spacing; the Reset after
        // the drawing drops it before the object can go away.
        if (!HtSameSingle(Style.LetterSpacing, 0.0f))
            FTextRenderer->TextStyle = &Style;
        DrawLayout(*Layout, X, Y);
        FTextRenderer->Reset();
    }
    // Must mirror the condition of SaveState above, or the canvas's state stack becomes
    // unbalanced.
    if (Vertical)
        RestoreState();
}
