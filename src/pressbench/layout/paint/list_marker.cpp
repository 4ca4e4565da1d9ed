/*
 * Draws the marker of a list item, either a small shape or a counter string, straight onto the
 * document's surface. The drawing method first places a reference point from the item's box, its
 * first line and, if there is one, the first text run, then branches on the list style: circle,
 * disc and square are drawn and return, while other styles go on to text. Both branches share the
 * horizontal offset, which the text branch adjusts further.
 */
#include "pressbench/layout/paint/list_marker.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <cmath>

namespace {

// The room of an outside marker left of the content.
constexpr float OutsideMarkerRoom = 10;
constexpr float ShapeSize = 5;

bool IsRTL(const TElement& E)
{
    return E.Style() && E.Style()->CalculatedDirection == cdRTL;
}

// The item's next line element when it is text of the item with a run: the
// marker then sits on that run's baseline.
const TTextElement* MarkerText(const TElement& Item)
{
    // The cast gives null both for a missing next element and for one that is not text.
    const auto* T = dynamic_cast<const TTextElement*>(Item.NextLineElement());
    if (!T || !T->FirstRun())
        return nullptr;
    // The next line element may lie outside the item, so its ancestors are searched. A root that
    // is its own parent ends the walk instead of looping forever.
    for (const TElement* P = T->Parent(); P; P = P->Parent() == P ? nullptr : P->Parent())
        if (P == &Item)
            return T;
    return nullptr;
}

}  // namespace

QString ListMarkerText(const TElement& Item)
{
    const QString Own = Item.Content();
    if (!Own.isEmpty())
        return Own;
    const THtNode* List = Item.UpTo({u"ul", u"ol"});
    bool Ok = false;
    // Ok stays false without a list or with a start that is no integer, so both count from 1. With
    // start 5 and an item index of 2 the counter is 7.
    int Start = List ? List->GetAttribute(u"start").trimmed().toInt(&Ok) : 1;
    if (!Ok)
        Start = 1;
    const TListStyleType Type = Item.Style() ? Item.Style()->ListStyleType() : lstDecimal;
    const QString Counter = TStyledHTMLNode::CounterText(Type, Start + Item.ListItemIndex());
    return IsRTL(Item) ? QStringLiteral(".") + Counter : Counter + QStringLiteral(".");
}

void TElement::DrawListMarker(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!S || !Surface)
        return;
    const TListStyleType Type = S->ListStyleType();
    if (Type == lstNone)
        return;
    const float O = S->ListStylePosition() == lspOutside ? OutsideMarkerRoom : 0;
    const bool RTL = IsRTL(*this);
    const TRectF Inner = InnerRect();
    // The box is widened by the marker's room for the view test only; O is added back to Left
    // right after it.
    TRectF A{Inner.Left + DI.CX - O - (RTL ? FPaddingRight : FPaddingLeft), Inner.Top + DI.CY, Inner.Right + DI.CX,
             Inner.Bottom + DI.CY};
    if (!RectInView(A))
        return;
    A.Left += O;
    THtFont* Font = S->GetFont();
    if (!Font)
        return;
    const quint32 Color = AdaptForeColor(S->TextColor());
    const float FH = Font->Height();
    const float Ascent = Font->Ascent;
    const TFlow* F = SelfFlow.get();
    const THtLineInfo* L0 = F && F->LineCount() > 0 ? &F->FLines.front() : nullptr;
    const TTextElement* Next = L0 ? MarkerText(*this) : nullptr;
    const THtLineBlock* Run = Next ? Next->FirstRun() : nullptr;
    float DY = 0;
    float X = 0;
    if (L0) {
        DY = std::trunc(std::max(L0->Height, FH) - FH);
        if (Run) {
            // With a run, A.Top stops being the box top and becomes the centre height for a shape.
            A.Top = Run->Top + Next->GetSurfaceTop() + 0.7f * Run->Ascent;
            DY = 0;
        } else
            DY += Ascent - Ascent / 3;
        if (FH < 8)
            DY = (L0->Height - 5) * 0.5f + 1;
        if (RTL) {
            X = std::round(A.Right - A.Left) + 20;
            if (!L0->IsBlock)
                X -= float(F->TextIndent);
        } else
            X = float(L0->LeftOffset) - float(int(O) / 2) - std::round(FH / 2);
    } else {
        DY = std::ceil((A.Bottom - A.Top) / 2);
        X = -10;
    }

    const float SX = A.Left + X;
    const float SY = A.Top + DY - ShapeSize / 2;
    switch (Type) {
    case lstCircle: Surface->DrawEllipse(Surface->GetPen(Color, 1), SX, SY, ShapeSize, ShapeSize); return;
    case lstDisc: Surface->FillEllipse(Surface->GetBrush(Color), SX, SY, ShapeSize, ShapeSize); return;
    case lstSquare: Surface->FillRectangle(Surface->GetBrush(Color), SX, SY, ShapeSize, ShapeSize); return;
    default: break;
    }

    if (!RTL)
        X += std::round(FH / 2);
    const QString Text = ListMarkerText(*this);
    THtTextStyle TS;
    TS.Color = Color;
    TS.WritingMode = S->WritingMode();
    const THtCanvasClass CC = Document->CanvasClass();
    const float W = CC ? CC->MeasureString(Text, *Font, TS, 1, 1, qint32(Text.size())) : 0;
    // Left subtracts W again, so wide text grows to the right and keeps its left edge about 5
    // pixels past the content, as 20 - 15 shows.
    if (RTL && W > 15)
        X += std::round(W) - 15;
    const float Left = A.Left + X - W;
    float Top = L0 ? A.Top + 0.8f * L0->Height - Ascent : A.Top + 0.8f * Font->LineHeight - Ascent;
    // Puts the marker on the text's baseline even when the fonts differ: ascents of 18 for the
    // text and 12 for the marker lower it by 6.
    if (Run)
        Top = Run->Top + Next->GetSurfaceTop() + (Next->Font ? Next->Font->Ascent : Ascent) - Ascent;
    // The font object is shared: text drawn before may have left its
    // underline on it, and a marker takes no decoration of its item.
    THtFontStyles Plain = S->TextStyle();
    Plain -= hfsUnderline;
    Plain -= hfsStrikeOut;
    Font->SetStyle(Plain);
    Surface->DrawString(Text, TRectF{Left, Top, Left + W, Top + Font->LineHeight}, *Font, TS, 1, qint32(Text.size()));
}
