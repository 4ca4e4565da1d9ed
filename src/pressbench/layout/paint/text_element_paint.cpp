/*
 * Paints text elements run by run, together with what belongs to a run. Draw goes through the
 * element's runs for the tree walk, while DrawRun paints a single one on request; both end in DT.
 * DT works from back to front: search highlights, the selection background, the text with or
 * without shadow, then the spelling wave. The touch handles come from here too, and the magnifier
 * above a dragged handle repaints the caret's line through DrawRun. Character positions count from
 * 1 throughout.
 */
#include "pressbench/layout/paint/text_element_paint.h"

#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/gradient_tiles.h"
#include "pressbench/layout/paint/inner_paint.h"
#include "pressbench/layout/paint/overlays.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>

// Of the colour's alpha only the 0x40 bit is kept, so an opaque 0xFF3399FF becomes 0x403399FF and
// the text behind the fill stays readable.
quint32 SelectionFillColor()
{
    const quint32 C = ParseColor(QStringLiteral("highlight"));
    return (C & 0x00FFFFFFu) | (C & 0x40000000u);
}

namespace {

// An empty string counts as blank; a no-break space (U+00A0) does not.
bool AllBlank(const QString& S)
{
    return std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() <= 0x20; });
}

// Only underline and line-through count, so blank text with another decoration value is treated as
// undecorated.
bool Decorated(const TElementStyle& S)
{
    const TCSSTextDecorationLine L = S.TextDecorationLine();
    return L == tlUnderline || L == tlLineThrough;
}

// Blank text under collapsing white space without decorations paints
// nothing.
bool PaintsNothing(const TTextElement& T, const QString& Text)
{
    const TElementStyle* S = T.Style();
    return AllBlank(Text) && (T.WhiteSpace() == wsNormal || T.WhiteSpace() == wsNowrap) && S && !Decorated(*S);
}

// The height of the whole line is preferred to the run's own, so that fills behind runs of
// different sizes are equally tall. The run's height serves when the line is not in the flow.
float LineHeightOf(const TFlow* Flow, const THtLineBlock& LB, const TRectF& R)
{
    if (Flow && LB.Line >= 0 && LB.Line < Flow->LineCount())
        return Flow->FLines[std::size_t(LB.Line)].Height;
    return R.Bottom - R.Top;
}

}  // namespace

// The nearest element that declares visibility decides, this one included, so a visible child of a
// hidden parent shows. If none declares it, the text is not hidden.
bool TTextElement::HiddenByDeclaredVisibility() const
{
    for (const TElement* E = this; E; E = E->Parent()) {
        const TElementStyle* S = E->Style();
        if (S && S->PropertySet[cspVisibility])
            return S->Visibility != cvVisible;
    }
    return false;
}

// Paints only in the pass for the element's own layer. efDrawn is set first, so it is set even
// when nothing gets painted.
void TTextElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    Flags.Include(efDrawn);
    TElementStyle* S = Style();
    if (!LineBlocks || LineBlocks->Count() == 0 || !S || DI.ZIndex != S->ZIndex || S->Opacity() == 0 || !Document
        || !Document->Surface)
        return;
    // The union of all runs is tested once against the view, which spares the run loop for text
    // far outside it. Runs without width do not extend it.
    TRectF Bounds = LineBlocks->GetBlock(0)->LogicalR();
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        if (B->LogicalWidth > 0) {
            const TRectF R = B->LogicalR();
            Bounds = {std::min(Bounds.Left, R.Left), std::min(Bounds.Top, R.Top), std::max(Bounds.Right, R.Right),
                      std::max(Bounds.Bottom, R.Bottom)};
        }
    }
    if (!Document->Surface->DocumentRectInView(ShiftedRect(Bounds, DI.CX, DI.CY)))
        return;
    // Text that paints nothing is spared the font; DT returns early if there is none.
    if (!PaintsNothing(*this, Text()))
        ApplyFont(true, S->CalculatedOpacity);
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        THtLineBlock* B = LineBlocks->GetBlock(i);
        if (B->Flags.Has(trfHidden) || B->LogicalWidth <= 0)
            continue;
        const TRectF R = ShiftedRect(B->LogicalR(), DI.CX, DI.CY);
        if (RectInView(R))
            DT(B, Flow, DI, R);
    }
}

// Paints one run regardless of layer or tree walk, so it checks visibility itself.
void TTextElement::DrawRun(TFlow* Flow, THtLineBlock* Block, const THtDrawInfo& DI)
{
    Flags.Include(efDrawn);
    TElementStyle* S = Style();
    if (!S || !Block || S->Opacity() == 0 || HiddenByDeclaredVisibility())
        return;
    if (!Font)
        ApplyFont(true, S->CalculatedOpacity);
    // A font kept from an earlier pass may carry outdated settings, so style and opacity are
    // refreshed here.
    if (!PaintsNothing(*this, Text())) {
        if (Font)
            Font->SetStyle(S->TextStyle());
        TextStyle.Opacity = S->CalculatedOpacity;
    }
    DT(Block, Flow, DI, ShiftedRect(Block->LogicalR(), DI.CX, DI.CY));
}

void TTextElement::DT(THtLineBlock* LB, TFlow* Flow, const THtDrawInfo& DI, TRectF R)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!S || !Surface || !Font || S->CalculatedOpacity == 0 || !RectInView(R))
        return;
    // R is a copy; its right edge is rounded up to a whole pixel, and the fills below use that
    // width.
    R.Right = std::ceil(R.Right);
    // Animated colours change between passes without a new style pass.
    if (Document->SubscribedtoAnimation) {
        TextStyle.Color = AdaptForeColor(S->TextColor());
        TextStyle.DecorationColor = S->TextDecorationColor();
    }
    quint32 Clip = 0;
    // With a background clipped to the text, the fill colour replaces the text colour, including
    // the one just set for an animation.
    if (BackgroundClipTextSeen() && ClipTextFillColor(*this, Clip))
        TextStyle.Color = AdaptForeColor(Clip);
    if (!Document->GetHighlightText().isEmpty())
        DrawHighlights(LB, R, Flow);
    // True when the run starts within the selection or the selection starts within the run. The
    // last comparison also admits a selection starting right behind the run, which SelectedSpan
    // then turns down.
    const bool Overlaps =
        (LB->Start >= SelStart && LB->Start <= SelEnd) || (SelStart >= LB->Start && SelStart <= LB->Start + LB->Count);
    if (TextFlags.Has(tfInSelection) && Overlaps && !Document->HideSelection)
        DrawSelectionBackground(LB, Flow, DI, R);
    // Blank runs are drawn only for the sake of their underline or line-through.
    if (Decorated(*S) || !AllBlank(LB->DisplayText())) {
        // Set for each run, because runs of both directions share TextStyle.
        TextStyle.RTL = LB->Bidi == bdRTL;
        if (S->NoTextShadow())
            Surface->DrawString(Text(), R, *Font, TextStyle, LB->Start, LB->Count);
        else
            DrawShadowedText(LB, R);
    }
    if (Document->SpellChecking)
        DrawSpellingWave(LB, R, R.Bottom - R.Top);
}

// The piece searched reaches N characters beyond the run on both sides, so a match that crosses
// into a neighbouring run is found, and each run fills its own share. With Start 11, Count 5 and N
// 3 it covers positions 8 to 18 or 19, as far as the text goes.
void TTextElement::DrawHighlights(THtLineBlock* LB, const TRectF& R, TFlow* Flow)
{
    const QString& H = Document->GetHighlightText();
    const int N = int(H.size());
    const QString& T = Text();
    if (N == 0 || T.isEmpty())
        return;
    const int From = std::max(1, LB->Start - N);
    const int To = std::min(int(T.size()), LB->Start + LB->Count + N);
    // The text is lowered but the search string is used as it is, so it matches only when it is in
    // lower case. The -1 turns the position into a QString index.
    const QString Piece = T.mid(From - 1, To - From + 1).toLower();
    THtBrush& Brush = Document->Surface->GetBrush(AdaptBackColor(Document->HighlightTextColor));
    const float Height = LineHeightOf(Flow, *LB, R);
    // The search resumes behind each match, so matches do not overlap.
    for (qsizetype K = Piece.indexOf(H); K >= 0; K = Piece.indexOf(H, K + N)) {
        const int P = From + int(K);
        if (P > LB->Start + LB->Count)
            break;
        const int End = P + N - 1;
        const bool Overlap = (LB->Start >= P && LB->Start <= End) || (P >= LB->Start && P <= LB->Start + LB->Count);
        if (!Overlap)
            continue;
        // A match that began before this run fills from the run's left edge; one that ends at or
        // beyond its last character fills to the right edge.
        const float X0 = P <= LB->Start ? 0 : TextWidth(T, LB->Start, P - LB->Start);
        const float X1 = End >= LB->LastChar() ? R.Right - R.Left + 1 : TextWidth(T, LB->Start, End - LB->Start + 1);
        if (X1 - X0 > 1)
            Document->Surface->FillRectangle(Brush, R.Left + X0, R.Top, X1 - X0 + 1, Height);
    }
}

// Gives the selected part as distances from the run's left edge, and false when it is no wider
// than a pixel. The caller must rule out a selection that ends before the run, as DT does.
bool TTextElement::SelectedSpan(const THtLineBlock* LB, float Width, float& X0, float& X1) const
{
    if (SelStart >= LB->Start + LB->Count)
        return false;
    const QString& T = Text();
    const int Last = LB->LastChar();
    X0 = 0;
    X1 = Width;
    // Take positions 11 to 15, each 10 wide, with 13 and 14 selected. Left to right the span is
    // 20..40; right to left the last character lies leftmost, so the span is 10..30.
    if (LB->Bidi != bdRTL) {
        if (SelStart > LB->Start)
            X0 = TextWidth(T, LB->Start, SelStart - LB->Start);
        if (SelEnd < Last)
            X1 = TextWidth(T, LB->Start, SelEnd - LB->Start + 1);
    } else {
        if (SelEnd < Last)
            X0 = TextWidth(T, SelEnd + 1, Last - SelEnd);
        if (SelStart > LB->Start)
            X1 = TextWidth(T, SelStart, Last - SelStart + 1);
    }
    return X1 - X0 > 1;
}

void TTextElement::DrawSelectionBackground(THtLineBlock* LB, TFlow* Flow, const THtDrawInfo& /*DI*/, const TRectF& R)
{
    float X0 = 0;
    float X1 = 0;
    if (SelectedSpan(LB, R.Right - R.Left, X0, X1))
        Document->Surface->FillRectangle(Document->Surface->GetBrush(AdaptBackColor(SelectionFillColor())), R.Left + X0,
                                         R.Top, X1 - X0, LineHeightOf(Flow, *LB, R));
}

// DT draws no other string for the run, so this call has to paint the text along with its shadow.
void TTextElement::DrawShadowedText(THtLineBlock* LB, const TRectF& R)
{
    TElementShadow Shadow;
    Style()->TextShadow(Shadow);
    Document->Surface->DrawTextShadow(LB->DisplayText(), R, TextStyle, *Font, float(Shadow.X.GetValue()),
                                      float(Shadow.Y.GetValue()), float(Shadow.Blur.GetValue()), Shadow.Color);
}

void TTextElement::DrawSpellingWave(THtLineBlock* LB, const TRectF& R, float Height)
{
    TElementStyle* S = Style();
    if (!LB->Flags.Has(trfSpellIncorrect) || !Visible() || !S || S->Opacity() == 0)
        return;
    THtPen& Pen = Document->Surface->GetPen(AdaptForeColor(SpellingWaveColor), SpellingWaveWidth);
    // Puts the wave on the middle of a pixel row: a bottom of 28.2 gives 27.5.
    const float Y = std::round(R.Top + Height) - 0.5f;
    Document->Surface->DrawWavyLine(R.Left, Y, R.Right, Y, Pen);
}

void TTextElement::DrawSelectionHandle(TTextElement* E, const TRectF& R, bool IsStart, const THtDrawInfo& DI,
                                       bool WithMagnifier)
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!E || !Surface)
        return;
    // Drawn before the glyph and stem, so that those lie on top. The caret rectangle is widened by
    // 30 on both sides to set the magnifier's width.
    if (WithMagnifier) {
        auto* C = dynamic_cast<TElement*>(E->Container);
        DrawSelectionMagnifier(E, TRectF{R.Left - 30, R.Top, R.Right + 30, R.Bottom}, C ? C->SelfFlow.get() : nullptr,
                               DI);
    }
    // Zero means no style was chosen and gives the drop.
    const auto Style = Document->SelectHandleStyle ? THtSelectHandleStyle(Document->SelectHandleStyle) : shsDrop;
    const float Scale = Surface->Scene.Scale > 0 ? Surface->Scene.Scale : 1.0f;
    // The radius falls with the square root of the scale: 8 at scale 1, 4 at scale 4.
    const float Radius = std::round(8.0f / std::sqrt(Scale));
    DrawHandleGlyph(*Surface, Radius, AdaptForeColor(SelectionHandleColor), Style, R.Bottom + 8, R.Left);
    Surface->DrawLine(Surface->GetPen(AdaptForeColor(SelectionHandleColor), 2), R.Left, R.Top, R.Left, R.Bottom + 8);
    // The stem's lower end is stored in document coordinates: the surface offset is taken off and
    // the real offset put on.
    const TPointF P{R.Left - E->GetSurfaceLeft() + E->GetRealLeft(),
                    R.Bottom - E->GetSurfaceTop() + E->GetRealTop() + 8};
    (IsStart ? Document->Selection.LeftPoint : Document->Selection.RightPoint) = P;
}

void TTextElement::DrawSelectionMagnifier(TTextElement* E, const TRectF& R, TFlow* Flow, const THtDrawInfo& DI)
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!E || !Surface)
        return;
    const float H = R.Bottom - R.Top;
    const float W = R.Right - R.Left;
    const float Left = R.Left - W / 2 - 3;
    const float Top = R.Top - 2 * H - 10 - 3;
    // The frame is centred over R and ends 7 above it. For R {100, 200, 170, 220} it is {62, 147,
    // 208, 193}.
    const TRectF M{Left, Top, Left + 2 * W + 6, Top + 2 * H + 6};
    std::unique_ptr<THtPath> Path = Document->CanvasClass()->PathClass()->Create();
    Path->AddRoundRect(M, 5, 5);
    THtShadowProps Shadow;
    MakeShadowProps(M, true, 0xFF808080u, 5, 3, 3, 4, 255, false, Shadow);
    Surface->DrawShadow(Path.get(), Shadow);
    Surface->FillPath(Surface->GetBrush(AdaptBackColor(0xFFFFFFFFu)), *Path);
    Surface->DrawPath(Surface->GetPen(AdaptForeColor(0xFFAAAAAAu), 1), *Path);
    const TDocSelection& Sel = Document->Selection;
    const bool AtStart = Sel.StartElement == E;
    THtLineBlock* Line = E->CharBlock(AtStart ? Sel.StartPos : Sel.EndPos);
    // A position without a run falls back to the element's first one; if there is none either, the
    // frame stays empty.
    if (!Line)
        Line = E->FirstRun();
    if (!Line)
        return;
    // Taken before the clip and the transforms, so that both end with the scope.
    TCanvasStateGuard Guard(*Surface);
    Surface->IntersectClip(*Path);
    // The caret's line, 1.5 times enlarged, centred on the caret.
    const TRectF LR = Line->LogicalR();
    const float CaretX = (R.Left + R.Right) / 2;
    Surface->TranslateTransform(CaretX, M.Top + 3);
    Surface->ScaleTransform(1.5f, 1.5f);
    // Together the three steps keep CaretX in place and put the line's top 3 below the frame's: a
    // point 10 right of the caret lands 15 right of it.
    Surface->TranslateTransform(-CaretX, -(LR.Top + DI.CY));
    int Steps = 0;
    // Starts at the beginning of the line and draws the runs of other elements too, leaving the
    // clip to cut them. Steps bounds the walk should the chain of blocks not end.
    for (THtLineBlock* B = Line->LineStart(); B && B->Line == Line->Line && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps)
        if (B->E)
            B->E->DrawRun(Flow, B, DI);
}
