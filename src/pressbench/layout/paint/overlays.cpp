/*
 * Selection rectangles arrive one at a time and are kept in reading order. The drawing step merges
 * a copy of them line by line, traces one closed outline round the result, and fills and strokes
 * it once, so overlapping pieces do not tint each other twice. The handle step works out a caret
 * rectangle for each end of the selection and passes it to the text element there. The size label
 * is worded from the element's state and drawn in a small box near it, unless a handler takes
 * over.
 */
#include "pressbench/layout/paint/overlays.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/css/measure.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>

namespace {

float HeightOf(const TRectF& R)
{
    return R.Bottom - R.Top;
}

// The selection outline's colour: the system highlight colour with Alpha.
quint32 HighlightWithAlpha(quint32 Alpha)
{
    // The colour's own alpha is masked off first, so the alpha byte comes from the argument alone:
    // 0x40 becomes 0x40000000.
    return (ParseColor(QStringLiteral("highlight")) & 0x00FFFFFFu) | (Alpha << 24);
}

}  // namespace

float SpanOverlap(float Top1, float Bottom1, float Top2, float Bottom2)
{
    return std::max(0.0f, std::min(Bottom1, Bottom2) - std::max(Top1, Top2));
}

// Only the last entry is tested for sharing R's line; otherwise R goes by its Top, behind entries
// with an equal one. With {50, 0, 90, 20} last, {10, 2, 40, 18} overlaps it by 16 and ends left of
// it, so it goes in front although its Top is greater.
void InsertSelectionRect(std::vector<TRectF>& Rects, const TRectF& R)
{
    if (!Rects.empty()) {
        const TRectF& L = Rects.back();
        const float Overlap = SpanOverlap(L.Top, L.Bottom, R.Top, R.Bottom);
        if (R.Left >= L.Right && Overlap > 0) {
            Rects.push_back(R);
            return;
        }
        if (L.Left >= R.Right && Overlap > 0) {
            Rects.insert(Rects.end() - 1, R);
            return;
        }
    }
    auto At = Rects.end();
    while (At != Rects.begin() && (At - 1)->Top > R.Top)
        --At;
    Rects.insert(At, R);
}

// Compares neighbours only, so the list has to be in the order InsertSelectionRect keeps. C grows
// with each merge, and the next candidate is measured against the grown rectangle.
void MergeSelectionLines(std::vector<TRectF>& Rects)
{
    for (std::size_t i = 0; i < Rects.size(); ++i) {
        TRectF& C = Rects[i];
        while (i + 1 < Rects.size()) {
            const TRectF N = Rects[i + 1];
            // The overlap must exceed half the taller height: 0..20 and 4..16 share 12, more than
            // 10, and merge; 0..20 and 10..30 share exactly 10 and stay apart. A neighbour that
            // starts further left is taken for another line.
            const float Half = std::max(HeightOf(C), HeightOf(N)) / 2;
            if (N.Left < C.Left || SpanOverlap(C.Top, C.Bottom, N.Top, N.Bottom) <= Half)
                break;
            C.Right = std::max(C.Right, N.Right);
            C.Bottom = std::max(C.Bottom, N.Bottom);
            C.Top = std::min(C.Top, N.Top);
            // Erasing behind index i leaves the reference C valid.
            Rects.erase(Rects.begin() + std::ptrdiff_t(i) + 1);
        }
    }
}

// Goes down the right edges and back up the left ones. {50, 0, 100, 20} above {0, 20, 60, 40}
// steps in from (100, 20) to (60, 20), runs down to (60, 40), across to (0, 40), up to (0, 20),
// out to (50, 20) and ends at (50, 0). An empty list gives no points.
std::vector<TPointF> BlendedSelectionOutline(const std::vector<TRectF>& R)
{
    std::vector<TPointF> P;
    if (R.empty())
        return P;
    const auto To = [&P](float X, float Y) { P.push_back({X, Y}); };
    // Down the right side.
    To(R[0].Left, R[0].Top);
    To(R[0].Right, R[0].Top);
    To(R[0].Right, R[0].Bottom);
    const TRectF* Prev = &R[0];
    for (std::size_t i = 1; i < R.size(); ++i) {
        const TRectF& C = R[i];
        // Equal right edges need no step, since the next corner continues straight down, across a
        // gap as well.
        if (C.Right != Prev->Right) {
            if (C.Top > Prev->Bottom)
                To(Prev->Right, C.Top);
            if (Prev->Bottom > C.Top) {
                if (Prev->Right > C.Right) {
                    // Both boxes share some height and C ends further left: the outline follows
                    // the bottom of Prev back to C's right edge, or to Prev's left edge when C
                    // lies wholly left of it, and then climbs to C's top.
                    const float X = std::max(Prev->Left, C.Right);
                    To(X, Prev->Bottom);
                    To(X, C.Top);
                } else {
                    // C ends further right: the outline passes the left and top of Prev a second
                    // time before it crosses to C, so part of Prev is enclosed twice.
                    To(Prev->Left, Prev->Bottom);
                    To(Prev->Left, Prev->Top);
                    To(Prev->Right, Prev->Top);
                    To(Prev->Right, C.Top);
                }
            }
            To(C.Right, C.Top);
        }
        To(C.Right, C.Bottom);
        Prev = &C;
    }
    To(Prev->Left, Prev->Bottom);
    To(Prev->Left, Prev->Top);
    // Up the left side.
    for (std::size_t k = R.size() - 1; k-- > 0;) {
        const TRectF& C = R[k];
        // A box that reaches lower than the one last traced adds no corners on the way up, and
        // Prev stays where it was.
        if (C.Bottom > Prev->Bottom)
            continue;
        if (C.Left != Prev->Left) {
            if (C.Bottom <= Prev->Top)
                To(Prev->Left, C.Bottom);
            if (C.Bottom > Prev->Top) {
                if (Prev->Left >= C.Left) {
                    const float Y = std::max(Prev->Top, C.Top);
                    const float X = std::min(Prev->Left, C.Right);
                    To(Prev->Left, Y);
                    To(X, Y);
                    To(X, C.Bottom);
                } else {
                    To(C.Left, Prev->Top);
                }
            }
            To(C.Left, C.Bottom);
        }
        To(C.Left, C.Top);
        Prev = &C;
    }
    return P;
}

QString ResizeHintText(const TElement& E)
{
    const TRectF B = E.BorderRect();
    const float Width = B.Right - B.Left;
    const float Height = B.Bottom - B.Top;
    const IHtTableQueries& Q = TableQueries();
    if (Q.IsTableCell(&E)) {
        TMeasure W;
        if (E.Style())
            E.Style()->Width(W);
        const TElement* Table = Q.CellTable(&E);
        const TRectF TB = Table ? Table->BorderRect() : TRectF{};
        // A percentage is shown only for a cell whose width is declared as one and whose table has
        // a width to divide by. The value is rounded to tenths, and a whole number drops its
        // decimal: 50 of 200 gives "25%", 100 of 300 gives "33.3%".
        if (!W.GetAuto() && W.FMUnit == muPercent && TB.Right > TB.Left) {
            const double Percent = std::round(double(Width) / double(TB.Right - TB.Left) * 1000.0) / 10.0;
            return QString::number(Percent, 'f', Percent == std::floor(Percent) ? 0 : 1) + u'%';
        }
        return QString::number(std::lround(Width)) + QStringLiteral(" px");
    }
    // A positive size set by the user wins over the laid-out one, which is rounded to whole
    // pixels.
    if (E.Flags.Has(efHSizeTracking)) {
        const qint32 UserWidth = E.GetUserWidth();
        return QString::number(UserWidth > 0 ? UserWidth : std::lround(Width)) + QStringLiteral(" px");
    }
    const qint32 UserHeight = E.GetUserHeight();
    return QString::number(UserHeight > 0 ? UserHeight : std::lround(Height)) + QStringLiteral(" px");
}

// Note the order of the last two parameters, Y before X. X is the middle of the glyph and Y its
// top edge.
void DrawHandleGlyph(THtCanvas& Canvas, float Radius, quint32 Colour, THtSelectHandleStyle Style, float Y, float X)
{
    THtBrush& Brush = Canvas.GetBrush(Colour);
    switch (Style) {
    case shsCircle: Canvas.FillEllipse(Brush, X - Radius, Y, 2 * Radius, 2 * Radius); break;
    case shsSquare: Canvas.FillRectangle(Brush, X - Radius, Y, 2 * Radius, 2 * Radius); break;
    case shsDefault:
    case shsDrop:
        // A circle whose top corner points at the stem.
        Canvas.FillEllipse(Brush, X - Radius, Y, 2 * Radius, 2 * Radius);
        // With Radius 8 at X 100 and Y 50 the circle covers 92..108 by 50..66, and this square
        // fills its upper right quarter, 100..108 by 50..58.
        Canvas.FillRectangle(Brush, X, Y, Radius, Radius);
        break;
    }
}

// --- the document's overlay steps

void THtDocument::AddSelectionRect(const TRectF& R)
{
    InsertSelectionRect(SelectionRects, R);
}

void THtDocument::DrawBlendedSelection()
{
    if (SelectionRects.empty() || !Surface)
        return;
    // Merging changes the list in place, so it works on a copy and the collected rectangles stay
    // as they were added.
    std::vector<TRectF> Rects = SelectionRects;
    MergeSelectionLines(Rects);
    const std::vector<TPointF> Points = BlendedSelectionOutline(Rects);
    std::unique_ptr<THtPath> Path = CanvasClass()->PathClass()->Create();
    // The outline can go round an area twice; winding fill keeps such an area filled where an
    // even-odd fill would leave a hole.
    Path->SetFillModeWinding(true);
    // There is a first point, because the list is not empty and merging keeps its first rectangle.
    Path->MoveTo(Points[0].X, Points[0].Y);
    for (std::size_t i = 1; i < Points.size(); ++i)
        Path->LineTo(Points[i].X, Points[i].Y);
    Path->CloseFigure();
    Surface->SetSmoothingMode(false);
    Surface->FillPath(Surface->GetBrush(AdaptBackColor(HighlightWithAlpha(0x40))), *Path);
    Surface->DrawPath(Surface->GetPen(AdaptForeColor(HighlightWithAlpha(0xFF)), 1.0f), *Path);
}

void THtDocument::DrawSelectionHandles()
{
    if (!TouchEnabled || Selection.Empty())
        return;
    const struct
    {
        TElement* E;
        int Pos;
        bool IsStart;
    } Ends[] = {{Selection.StartElement, Selection.StartPos, true}, {Selection.EndElement, Selection.EndPos, false}};
    for (const auto& End : Ends) {
        // An end that does not lie in a text element gets no handle; the other end is still drawn.
        auto* T = dynamic_cast<TTextElement*>(End.E);
        if (!T)
            continue;
        THtDrawInfo DI;
        DI.ZIndex = T->Style() ? T->Style()->ZIndex : 0;
        DI.CX = T->GetRealLeft();
        DI.CY = T->GetRealTop();
        const TPointF P = T->CharPoint(End.Pos, false);
        // Without a font the style's font size stands in for the height, and 16 when there is no
        // style either.
        const float Height = T->Font ? T->Font->Height() : (T->Style() ? T->Style()->IntFontSize() : 16.0f);
        const TRectF R{P.X, P.Y, P.X + 10, P.Y + Height};
        // The last argument asks for the magnifier: a TouchMarkerTracking of 1 means the start
        // handle is being dragged, 2 the end handle.
        T->DrawSelectionHandle(T, R, End.IsStart, DI, TouchMarkerTracking == (End.IsStart ? 1 : 2));
    }
}

void THtDocument::DrawResizeHint()
{
    TElement* E = SizingElement;
    if (!E)
        return;
    // The handler replaces the built-in label entirely and is called even when there is no
    // surface.
    if (OnShowResizeHint) {
        OnShowResizeHint(this, E);
        return;
    }
    if (!Surface || !FontCollection())
        return;
    const TRectF B = E->BorderRect();
    // The label sits above the top right corner, or just inside the bottom left one while the
    // height is being tracked.
    float Left = B.Right;
    float Top = B.Top - 20;
    if (E->Flags.Has(efVSizeTracking)) {
        Top = B.Bottom - 20;
        Left = B.Left + 5;
    }
    Left += E->GetSurfaceLeft();
    // Clamped after the surface offset is added, so the label of an element at the very top stays
    // in view.
    Top = std::max(0.0f, Top + E->GetSurfaceTop());
    const TRectF Box{Left, Top, Left + 70, Top + 15};
    const QString Text = ResizeHintText(*E);
    Surface->SetSmoothingMode(true);
    Surface->FillRoundRect(Surface->GetBrush(AdaptBackColor(0xE0EEEEEEu)),
                           TRectF{Box.Left - 4, Box.Top - 3, Box.Right, Box.Bottom}, 10, 10);
    const float Scale = Surface->Scene.Scale > 0 ? Surface->Scene.Scale : 1.0f;
    THtFont* Font = FontCollection()->GetFont(QStringLiteral("Arial"), {}, {}, 13 * Scale);
    if (!Font)
        return;
    THtTextStyle Style;
    Style.Color = 0xFF808080u;
    const float W = CanvasClass()->MeasureString(Text, *Font, Style, 1.0f, 1, qint32(Text.size()));
    // Centres the text in the 70 wide box: a text 40 wide starts 15 in.
    const float X = Box.Left + (Box.Right - Box.Left - W) / 2;
    Surface->DrawString(Text, TRectF{X, Box.Top, X + W, Box.Bottom}, *Font, Style, 1, qint32(Text.size()));
}
