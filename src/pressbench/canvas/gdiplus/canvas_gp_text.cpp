// Text of the QPainter back-end: glyphs placed on the font's placement
// face are drawn as glyph runs at computed positions; a text the face
// cannot place (a missing glyph, a shaping failure) is drawn and measured
// as a whole string with font fallback.

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/brush_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/font_collection_gp.h"
#include "pressbench/canvas/gdiplus/font_gp.h"
#include "pressbench/canvas/gdiplus/page_gp.h"
#include "pressbench/canvas/gdiplus/pen_gp.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>

#include <cmath>
#include <mutex>

namespace {

// The process-wide measuring context of the string path. Its scale stays
// from call to call; 0 leaves it unchanged.
class TGPMeasure
{
public:
    void SetScale(float Value)
    {
        if (Value != 0)
            fScale = Value;
    }
    // Advance of Text in Font as laid out at the current scale, in unscaled
    // pixels of a face of Height pixels.
    float Width(const QFont& Font, float Height, const QString& Text) const
    {
        QFont Scaled = Font;
        const int Pixels = FacePixelSize(Height * fScale);
        Scaled.setPixelSize(Pixels);
        return float(QFontMetricsF(Scaled).horizontalAdvance(Text) * Height / Pixels);
    }

private:
    float fScale = 1.0f;
};

struct TSharedMeasure
{
    std::mutex Lock;
    TGPMeasure Measure;
};

TSharedMeasure& SharedMeasure()
{
    static TSharedMeasure Shared;
    return Shared;
}

// A drawing object of this back-end; EHtInvalidCast for any other.
template <class TGP, class TBase>
TGP& ObjectGP(TBase& Object)
{
    auto* GP = dynamic_cast<TGP*>(&Object);
    if (!GP)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    return *GP;
}

// The 0-based start and the length of the ALength characters of s from the
// 1-based AFirstChar (negative: the rest), kept inside s.
bool TextRange(const QString& s, qint32 AFirstChar, qint32 ALength, qsizetype& First, qsizetype& Length)
{
    First = std::max<qint32>(AFirstChar, 1) - 1;
    if (First >= s.size())
        return false;
    Length = ALength < 0 ? s.size() - First : std::min<qsizetype>(ALength, s.size() - First);
    return Length > 0;
}

QString SpacesForBreaks(QStringView Text, bool LineBreaks)
{
    QString Result = Text.toString();
    for (QChar& Ch : Result)
        if (Ch == QChar(0x00A0) || (LineBreaks && (Ch == u'\r' || Ch == u'\n')))
            Ch = u' ';
    return Result;
}

float MeasureStringGP(const QString& s, const THtFontGP& Font, float Scale)
{
    if (s.isEmpty())
        return 0;
    if (Font.Fixed)
        return float(s.size()) * Font.FixedCharWidth;
    TSharedMeasure& Shared = SharedMeasure();
    std::lock_guard Guard(Shared.Lock);
    Shared.Measure.SetScale(Scale);
    return Shared.Measure.Width(*Font.Font, std::max(Font.Height(), 1.0f), s);
}

// Places Text into Placement unless it must be drawn as a whole string: no
// placement, or the page-count placeholder, which pages substitute in
// recorded text (recorded glyph runs are outlines).
bool PlaceForDrawing(const THtFontGP& Font, QStringView Text, bool EditorMode, bool RTL, THtCharPlacement& Placement)
{
    return !Text.contains(QStringView(PageCountPlaceholder))
           && PlaceGlyphs(Font.GDIFont, Text, EditorMode, RTL, Placement) > 0;
}

// The characters to draw (ALength < 0: the rest of s from AFirstChar) and
// their 0-based start; False when there is nothing to draw. Recolours the
// font's brush with the text colour.
bool TextToDraw(const QString& s, const THtFontGP& Font, const THtTextStyle& TextStyle, qint32 AFirstChar,
                qint32 ALength, QStringView& Text, qsizetype& First)
{
    qsizetype Length = 0;
    if (ALength == 0 || Font.Height() == 0 || !TextRange(s, AFirstChar, ALength, First, Length))
        return false;
    Font.Brush.SetColor(ScaleColorAlpha(TextStyle.Color, TextStyle.Opacity));
    Text = QStringView(s).mid(First, Length);
    return true;
}

// Positions of the first Count placed glyphs on the baseline of R, on a
// whole pixel as the whole-string drawing puts it: each glyph after the
// first moves on by the previous advance plus Extra(i).
template <class TExtra>
void GlyphPositions(const THtCanvasGP& Canvas, const THtCharPlacement& Placement, int Count, const TRectF& R,
                    const THtFontGP& Font, std::vector<QPointF>& Positions, TExtra&& Extra)
{
    const float k = Font.Height() / float(PlacementEm);
    const float Baseline = Canvas.PixelAlign(R.Top + Font.Ascent);
    Positions.resize(std::max(Positions.size(), size_t(Count)));
    float x = R.Left;
    for (int i = 0; i < Count; ++i) {
        if (i > 0)
            x += float(Placement.CharWidths[size_t(i - 1)]) * k + Extra(i);
        Positions[size_t(i)] = QPointF(x, Baseline);
    }
}

// Draws the first Count placed glyphs at Positions with Brush.
void DrawGlyphs(TGfxGraphics& G, const THtFontGP& Font, const THtCharPlacement& Placement, int Count,
                const std::vector<QPointF>& Positions, const TGfxBrush& Brush)
{
    QGlyphRun Run;
    Run.setRawFont(Font.GlyphFace);
    Run.setGlyphIndexes(QList<quint32>(Placement.Glyphs.begin(), Placement.Glyphs.begin() + Count));
    Run.setPositions(QList<QPointF>(Positions.begin(), Positions.begin() + Count));
    QPainter& P = G.Painter();
    P.save();
    P.setPen(QPen(Brush.Brush(), 0));
    P.drawGlyphRun(QPointF(0, 0), Run);
    P.restore();
}

// Whole-string drawing with font fallback, for texts whose glyphs cannot be
// placed. Qt adds no side padding, so the sixth of the em that the pixel
// arithmetic takes off the left edge is added back.
void DrawStringGP(THtCanvasGP& Canvas, QStringView Text, const TRectF& R, const THtFontGP& Font,
                  const THtTextStyle& TextStyle)
{
    TGfxGraphics* G = Canvas.GPGraphics();
    const float d = std::round(Font.Height() / 6);
    const bool Ellipsis = TextStyle.Overflow == toEllipsis;
    const float Width = R.Right - R.Left + 100 + (Ellipsis ? 3 : 0);
    const float Baseline = Canvas.PixelAlign(R.Top + Font.Ascent);
    const float X = TextStyle.RTL ? Canvas.PixelAlignText(true, R.Right + d) - d - Width
                                  : Canvas.PixelAlignText(true, R.Left - d) + d;
    // Unhinted, so that the glyphs advance by the design widths layout
    // measured with.
    QFont Face = *Font.Font;
    Face.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF Metrics(Face);
    QString Line = SpacesForBreaks(Text, false);
    if (Ellipsis)
        Line = Metrics.elidedText(Line, Qt::ElideRight, Width);
    QPainter& P = G->Painter();
    P.save();
    P.setFont(Face);
    P.setPen(QPen(Font.Brush.Brush(), 0));
    P.setLayoutDirection(TextStyle.RTL ? Qt::RightToLeft : Qt::LeftToRight);
    // Drawn on the font's own baseline: a rectangle would move it down by
    // the taller ascent of a fallback font. A right-to-left string ends at
    // the rectangle's right edge.
    const qreal Left = TextStyle.RTL ? X + Width - Metrics.horizontalAdvance(Line) : X;
    P.drawText(QPointF(Left, Baseline), Line);
    P.restore();
}

// The glyph outlines of Text at (R.Left, R.Top), filled and outlined.
void DrawStringOutlined(THtCanvasGP& Canvas, QStringView Text, const TRectF& R, const THtFontGP& Font, THtBrush* AFill,
                        THtPen* APen)
{
    QFont Face(Font.Family());
    Face.setPixelSize(PlacementEm);
    Face.setBold(Font.Style().Contains(hfsBold));
    Face.setItalic(Font.Style().Contains(hfsItalic));
    Face.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath Glyphs;
    Glyphs.addText(0, 0, Face, Text.toString());
    const qreal k = Font.Height() / qreal(PlacementEm);
    const QPainterPath Path = QTransform(k, 0, 0, k, R.Left, R.Top + Font.Ascent).map(Glyphs);
    TGfxGraphics* G = Canvas.GPGraphics();
    if (AFill)
        G->FillPath(ObjectGP<THtBrushGP>(*AFill).Brush, Path);
    if (APen)
        G->DrawPath(ObjectGP<THtPenGP>(*APen).Pen, Path);
}

void DrawTextDecorations(THtCanvasGP& Canvas, const TRectF& R, const THtFontGP& Font, const THtTextStyle& TextStyle)
{
    std::vector<float> Lines;
    if (Font.Style().Contains(hfsUnderline))
        Lines.push_back(R.Top + Font.Ascent + Font.UnderlinePosition);
    if (Font.Style().Contains(hfsStrikeOut))
        Lines.push_back(R.Top + Font.Ascent + Font.StrikeoutPosition);
    if (Lines.empty())
        return;
    const float t = std::ceil(std::abs(Font.Height()) / 18);
    const quint32 Color = ScaleColorAlpha(TextStyle.DecorationColor, TextStyle.Opacity);
    TGfxGraphics* G = Canvas.GPGraphics();
    if (TextStyle.DecorationStyle == tsSolid) {
        const TGfxSmoothing Smoothing = G->Smoothing();
        G->SetSmoothing(TGfxSmoothing::None);
        Font.Brush.SetColor(Color);
        for (const float y : Lines)
            G->FillRectangle(Font.Brush, QRectF(R.Left, Canvas.PixelAlign(y), R.Right - R.Left, t));
        G->SetSmoothing(Smoothing);
        return;
    }
    THtPen& Pen = Canvas.GetPen(Color, t);
    if (TextStyle.DecorationStyle == tsWavy) {
        for (const float y : Lines)
            Canvas.DrawWavyLine(R.Left, y, R.Right, y, Pen);
        return;
    }
    if (TextStyle.DecorationStyle == tsDotted)
        Pen.SetStyle(hpsDot);
    else if (TextStyle.DecorationStyle == tsDashed)
        Pen.SetStyle(hpsDash);
    const TGfxPen& Device = ObjectGP<THtPenGP>(Pen).Pen;
    for (const float y : Lines) {
        const float Aligned = Canvas.PixelAlign(y);
        G->DrawLine(Device, QPointF(R.Left, Aligned), QPointF(R.Right, Aligned));
    }
    Pen.SetStyle(hpsSolid);
}

}  // namespace

float MeasureStringGPText(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                          qint32 AFirstChar, qint32 ALength)
{
    const auto* GP = dynamic_cast<const THtFontGP*>(&Font);
    qsizetype First = 0;
    qsizetype Length = 0;
    if (!GP || ALength < -1 || !TextRange(s, AFirstChar, ALength, First, Length))
        return 0;
    const QString Text = SpacesForBreaks(QStringView(s).mid(First, Length), true);
    std::int64_t Width = 0;
    if (PlacedWidth(GP->GDIFont, Text, TextStyle.RTL, Width) <= 0)
        return MeasureStringGP(Text, *GP, Scale);
    return float(Width) * GP->Height() / float(PlacementEm);
}

THtFontClass THtCanvasGPClassInfo::FontClass() const
{
    return THtFontGP::StaticClass();
}

THtFontCollection* THtCanvasGPClassInfo::SharedFontCollection() const
{
    return SharedGPFontCollection(this);
}

std::unique_ptr<THtFontCollection> THtCanvasGPClassInfo::CreateFontCollection() const
{
    return std::make_unique<THtGPFontCollection>(this, false);
}

float THtCanvasGPClassInfo::MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle,
                                          float Scale, qint32 AFirstChar, qint32 ALength) const
{
    return MeasureStringGPText(s, Font, TextStyle, Scale, AFirstChar, ALength);
}

void THtCanvasGP::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                             qint32 AFirstChar, qint32 ALength)
{
    const auto& F = ObjectGP<const THtFontGP>(Font);
    QStringView Text;
    qsizetype First = 0;
    if (!G || !TextToDraw(s, F, TextStyle, AFirstChar, ALength, Text, First))
        return;
    if (!PlaceForDrawing(F, Text, Scene.EditorMode, TextStyle.RTL, FCharPlacement)) {
        DrawStringGP(*this, Text, R, F, TextStyle);
    } else {
        int Count = FCharPlacement.GlyphCount;
        while (Count > 0 && FCharPlacement.Glyphs[size_t(Count - 1)] == 0)
            --Count;
        GlyphPositions(*this, FCharPlacement, Count, R, F, FGPos, [&](int) { return TextStyle.LetterSpacing; });
        if (Count > 0)
            DrawGlyphs(*G, F, FCharPlacement, Count, FGPos, F.Brush);
    }
    DrawTextDecorations(*this, R, F, TextStyle);
}

void THtCanvasGP::DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                               std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                               qint32 ALength)
{
    const auto& F = ObjectGP<const THtFontGP>(Font);
    QStringView Text;
    qsizetype First = 0;
    if (!G || !TextToDraw(s, F, TextStyle, AFirstChar, ALength, Text, First))
        return;
    if (AStroke && (!AFill || AStroke->Color() != AFill->Color())) {
        // Read before GetPen: the stroke may be the canvas's own pen.
        const quint32 StrokeColor = ScaleColorAlpha(AStroke->Color(), TextStyle.Opacity);
        const float StrokeWidth = AStroke->Width();
        DrawStringOutlined(*this, Text, R, F, AFill, &GetPen(StrokeColor, StrokeWidth));
        return;
    }
    if (!PlaceForDrawing(F, Text, Scene.EditorMode, TextStyle.RTL, FCharPlacement)) {
        DrawStringGP(*this, Text, R, F, TextStyle);
    } else {
        const int Count = FCharPlacement.GlyphCount;
        // The spacing of the character that glyph i stands for.
        GlyphPositions(*this, FCharPlacement, Count, R, F, FGPos, [&](int i) {
            const qsizetype o = i < Text.size() ? FCharPlacement.GlyphIndices[size_t(i)] : 0;
            return o > 0 && First + o < qsizetype(ASpacing.size()) ? ASpacing[size_t(First + o)] : 0.0f;
        });
        if (Count > 0)
            DrawGlyphs(*G, F, FCharPlacement, Count, FGPos, AFill ? ObjectGP<THtBrushGP>(*AFill).Brush : F.Brush);
    }
    DrawTextDecorations(*this, R, F, TextStyle);
}
