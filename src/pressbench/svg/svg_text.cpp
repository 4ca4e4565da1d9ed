/*
 * Lays out, paints and hit-tests SVG text. An element in the text role owns a flow: CalcBoxes
 * collects the runs of the whole subtree in it, breaks it into lines, and lets PlaceBlocks move
 * the blocks to their SVG positions. Nested text elements add their runs to that flow instead.
 * LaidOut guards the layout, so whatever changes text or font must clear it first, as
 * InvalidateSvgText does. Painting and hit tests then read the placed blocks and OuterRect.
 */
#include "pressbench/svg/svg_text.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/dom/ht_string_parser.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_structure.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_use_handdown.h"
#include "pressbench/svg/svg_values.h"

#include <QScopeGuard>

#include <cmath>
#include <span>

namespace {

// Start value for the reversed rectangle in PlaceBlocks, which the first counted block replaces.
// If no block counts, the rectangle stays reversed and contains no point.
constexpr float EmptyBound = 2147483648.0f;

bool Given(const TMeasure& M)
{
    return M.Flags.Has(mfNotAuto);
}

float Px(const TMeasure& M)
{
    // Converts a copy, so the style's own measure stays untouched.
    TMeasure Copy = M;
    return SvgMeasurePx(Copy);
}

bool IsBlank(QChar C)
{
    return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r';
}

// The element the run of B belongs to: a text node's parent, else B's own.
TElement* RunOwner(const THtLineBlock* B)
{
    return dynamic_cast<TTextElement*>(B->E) ? B->E->Parent() : B->E;
}

// Nested text elements must lose their mark when the owner's flow is reset. Otherwise their
// CalcBoxes would return at once and their runs would be missing from the new flow.
void ForgetTspanLayouts(TElement* E)
{
    for (THtNode* N = E->Count() > 0 ? E->GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* T = dynamic_cast<TSVGTextElement*>(N)) {
            T->LaidOut = false;
            ForgetTspanLayouts(T);
        }
}

}  // namespace

void TSVGTextElement::SetInnerText(const QString& Value)
{
    TSVGBaseElement::SetInnerText(Value);
    LaidOut = false;
}

void TSVGTextElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Param, Value);
    if (Param == u"xml:space" && Value == u"preserve")
        AddVirtualCSS2(QStringLiteral("white-space"), QStringLiteral("nowrap"));
    else if (Param == u"dx" && std::any_of(Value.begin(), Value.end(), IsBlank)) {
        // Starts afresh, so setting the attribute again replaces the list. A dx without blanks,
        // such as "5", never gets here.
        DxList.clear();
        ExtraDx = 0;
        TStringParser P(Value);
        for (;;) {
            while (!P.Empty() && (IsBlank(*P.p) || *P.p == u','))
                ++P.p;
            if (P.Empty())
                break;
            // If the reader did not move, there was no number; going on would loop forever at the
            // same character.
            const QChar* Before = P.p;
            const float Number = SvgSafeLength(P.ReadNumEx());
            // A malformed number ends the list.
            if (P.p == Before)
                break;
            // Tested before the push, so the first entry is left out: "2 3 4" gives the list 2, 3,
            // 4 and an ExtraDx of 7.
            if (!DxList.empty())
                ExtraDx += Number;
            DxList.push_back(Number);
        }
    }
}

void TSVGTextElement::CalcBoxes(TFlow* Flow)
{
    // A text without children is never marked as laid out, so it is looked at again once it gets
    // some.
    if (Count() == 0 || LaidOut)
        return;
    TFlow* F = Flow;
    // The text role works in its own flow, so its Flow argument may be null; a nested element
    // fills the caller's flow.
    if (IsTextRole()) {
        F = EnsureSelfFlow();
        F->Reset();
        ForgetTspanLayouts(this);
    }
    if (F)
        for (THtNode* N = GetNode(0); N; N = N->NextSibling())
            if (TElement* C = AsElement(N))
                C->CalcBoxes(F);
    if (IsTextRole()) {
        // MaxContentWidth is read only after this update, when all runs are in the flow.
        F->UpdateMinMax();
        const TSVGElementStyle* S = SvgStyle();
        const float Width = F->MaxContentWidth;
        // For a width of 80 the shift is -80 with end, -40 with middle and 0 with start.
        const float Anchor = S->TextAnchor == taEnd ? -Width : S->TextAnchor == taMiddle ? -Width / 2 : 0;
        F->StartY = Px(S->Y);
        F->SetFirstNonPrintedBlock(F->FirstBlock);
        // SVG text never wraps: the flow is as wide as its content.
        FInnerWidth = std::ceil(Width) + 1;
        // Lines come first: PlaceBlocks needs the positions and the ascent they produce.
        F->CalcLines();
        PlaceBlocks(Anchor);
    }
    if (!LineBlocks)
        LineBlocks = std::make_unique<THtLineBlocks>();
    // The element's marker block is reused on later layouts. Being out of flow, it is left out of
    // the bounds in PlaceBlocks.
    THtLineBlock* Own = LineBlocks->Count() > 0 ? LineBlocks->GetBlock(0) : LineBlocks->CreateBlock(this);
    Own->Flags.Include(trfOutofFlow);
    Own->Flags.Exclude(trfProcessed);
    OuterRect.Right += ExtraDx;
    if (Flow)
        Flow->AddBlock(Own);
    LaidOut = true;
}

void TSVGTextElement::PlaceBlocks(float AnchorShift)
{
    TFlow* F = SelfFlow.get();
    if (!F->FirstBlock) {
        OuterRect = TRectF{0, 0, 0, 0};
        return;
    }
    const TSVGElementStyle* S = SvgStyle();
    const float X = Px(S->X);
    const float Y = Px(S->Y);
    const float DX = Px(S->DX);
    const float DY = Px(S->DY);
    // SVG's y names the baseline while a block has a top edge, so the first line's ascent is taken
    // off: y 100 with ascent 12 puts the top at 88. Y itself was given to the flow as StartY and
    // is not added again below.
    const float Ascent = F->LineCount() > 0 ? F->GetLine(0)->Ascent : 0;
    OuterRect = TRectF{EmptyBound, EmptyBound, -EmptyBound, -EmptyBound};
    float OX = 0;
    float OY = 0;
    const TElement* LastP = nullptr;
    int Walked = 0;
    // The walk ends at LastBlock, and the counter bounds it in any case.
    for (THtLineBlock* B = F->FirstBlock; B && Walked < LineBlockWalkLimit; ++Walked) {
        THtLineBlock* Next = B == F->LastBlock ? nullptr : B->NextBlock();
        if (B->Flags.Has(trfHidden)) {
            B = Next;
            continue;
        }
        TElement* P = RunOwner(B);
        // Offsets change when a run of another nested element begins. They then stay in force, so
        // the text after a tspan continues from where the tspan was moved to.
        if (P && P != this && P != LastP)
            if (auto* PS = dynamic_cast<TSVGElementStyle*>(P->BaseStyle())) {
                // Cancels the flow position: with text x 10, a run at 40 and tspan x 100, OX is
                // 50, and 10 + 40 + 50 gives 100. It must be computed before B->Left is
                // overwritten below.
                if (Given(PS->X))
                    OX = Px(PS->X) - B->Left - X;
                if (Given(PS->Y))
                    OY = Px(PS->Y) - Y;
                // Added to the offset so far, so the dx values of successive tspans accumulate
                // until one of them gives an x.
                if (Given(PS->DX))
                    OX += Px(PS->DX);
                if (Given(PS->DY))
                    OY += Px(PS->DY);
                LastP = P;
            }
        B->Left = X + B->Left + AnchorShift + OX + DX;
        B->Top = B->Top - Ascent + OY + DY;
        // The empty marker blocks of tspans take no room.
        if (B->Flags.Has(trfOutofFlow)) {
            B = Next;
            continue;
        }
        OuterRect.Left = std::min(OuterRect.Left, B->Left);
        OuterRect.Top = std::min(OuterRect.Top, B->Top);
        OuterRect.Right = std::max(OuterRect.Right, B->Left + B->LogicalWidth);
        OuterRect.Bottom = std::max(OuterRect.Bottom, B->Top + B->LogicalHeight);
        B = Next;
    }
}

void TSVGTextElement::BoxForUse()
{
    TSVGElementStyle* S = SvgStyle();
    if (!IsTextRole() || !S)
        return;
    const QString Key = SvgTextFontKey(*S);
    // While FontKey is empty, text that is already laid out is left alone.
    const bool Changed = LaidOut && !FontKey.isEmpty() && FontKey != Key;
    const bool NotLaid = !LaidOut;
    if (!(Changed || NotLaid) || !IsSvgRenderable(this) || !SvgTextCanLayOut(this))
        return;
    // Without this, CalcBoxes would see LaidOut and return, and the runs would not be marked for
    // the new font.
    if (Changed)
        InvalidateSvgText(this);
    CalcBoxes(nullptr);
    // FillBrush reads this mark to give such text its own paint when it sits directly in a
    // definition container or a symbol.
    if (NotLaid)
        LaidOutForUse = true;
    FontKey = Key;
}

void TSVGTextElement::GetStats(TSVGStats& Stats, int Depth)
{
    TSVGBaseElement::GetStats(Stats, Depth);
    ++Stats.Texts;
}

THtBrush* TSVGTextElement::FillBrush(THtCanvas& Canvas)
{
    TSVGElementStyle* S = SvgStyle();
    auto* P = dynamic_cast<TSVGBaseElement*>(Parent());
    // Chooses whose paint and box apply. A fill set on the text itself uses its own, and an
    // inherited reference is also spread over the text's own box. An inherited plain colour goes
    // through the parent, with the parent's box and opacity.
    const bool OwnFill = S->PropertySet[cspFill];
    const bool ForUse = LaidOutForUse && (dynamic_cast<TSVGDefsElement*>(P) || dynamic_cast<TSVGSymbolElement*>(P));
    if (OwnFill || ForUse)
        return MakeSvgFillBrush(this, Canvas, OuterRect, S->CalculatedOpacity);
    if (!S->FillUrl.isEmpty()) {
        const float Saved = S->FHandedFillOpacity;
        const auto Restore = qScopeGuard([&] { S->FHandedFillOpacity = Saved; });
        auto* PS = P ? dynamic_cast<TSVGElementStyle*>(P->BaseStyle()) : nullptr;
        // Without a fill-opacity of its own, the text borrows the parent's handed-down one while
        // the brush is made; the guard puts the old value back after that.
        if (!S->PropertySet[cspFillOpacity] && PS)
            S->FHandedFillOpacity = PS->FHandedFillOpacity;
        return MakeSvgFillBrush(this, Canvas, OuterRect, S->CalculatedOpacity);
    }
    if (P)
        return MakeSvgFillBrush(P, Canvas, P->OuterRect, P->SvgStyle()->CalculatedOpacity);
    return MakeSvgFillBrush(this, Canvas, OuterRect, S->CalculatedOpacity);
}

void TSVGTextElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    TSVGElementStyle* S = SvgStyle();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!S || !Surface)
        return;
    Flags.Include(efDrawn);
    Flags.Include(efCompletelyDrawn);
    // Must come before the brush and the pen, which both use CalculatedOpacity.
    UpdateSvgOpacity(*this);
    const bool Transformed = S->HasTransform();
    // When the transform can't be applied, nothing is drawn and the guard below is not yet set, so
    // nothing is restored either.
    if (Transformed && !ApplyTransform(DI.CX, DI.CY))
        return;
    const auto Restore = qScopeGuard([&] {
        if (Transformed)
            RestoreTransform();
    });
    // Tested for the text role alone, because PlaceBlocks does not set the OuterRect of nested
    // elements.
    if (IsTextRole() && !Surface->DocumentRectInView(OuterRect))
        return;
    THtBrush* Brush = FillBrush(*Surface);
    THtPen* Pen = MakeSvgStrokePen(this, *Surface, S->CalculatedOpacity);
    if (!Brush && !Pen)
        return;
    PaintRuns(Flow, DI, Brush, Pen);
}

void TSVGTextElement::PaintRuns(TFlow* Flow, const THtDrawInfo& DI, THtBrush* Brush, THtPen* Pen)
{
    TSVGElementStyle* S = SvgStyle();
    THtCanvas& Surface = *Document->Surface;
    // Hides this element's own runs only. Child elements are still drawn, as they may make
    // themselves visible.
    const bool Hidden = SvgHiddenByVisibility(this);
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling()) {
        auto* Run = dynamic_cast<TTextElement*>(N);
        if (!Run) {
            if (TElement* C = AsElement(N); C && !C->Tag().isEmpty())
                C->Draw(Flow, DI);
            continue;
        }
        if (Hidden)
            continue;
        const float FillOpacity = S->FillOpacity();
        Run->ApplyFont(true, FillOpacity * S->CalculatedOpacity);
        // Without a fill colour, the run takes the ordinary text colour.
        Run->TextStyle.Color = SvgColorIsNone(S->Fill) ? S->TextColor() : S->Fill;
        Run->TextStyle.Opacity = FillOpacity;
        Run->TextStyle.DecorationColor = Run->TextStyle.Color;
        THtLineBlock* B = Run->FirstRun();
        if (!B || !Run->Font)
            continue;
        float L = B->Left;
        float T = B->Top;
        // For a vertical run the block's two coordinates trade places.
        if (Run->Flags.Has(efVertical))
            std::swap(L, T);
        // Reaches to the far edges of the text's box. The maximum keeps the rectangle from
        // reversing when a run starts beyond them: L 50 with Right 30 gives an empty width at 50.
        const TRectF R{L, T, std::max(OuterRect.Right, L), std::max(OuterRect.Bottom, T)};
        Surface.DrawStringEx(Run->Text(), R, *Run->Font, Run->TextStyle, std::span<const float>(DxList), Brush, Pen, 1,
                             -1);
    }
}

bool TSVGTextElement::ContainsPoint(bool /*SelfOnly*/, bool /*Outside*/, float X, float Y)
{
    TPointF P{X, Y};
    MapPoint(P);
    // Whole pixels are compared, with right and bottom edges excluded: in a box from 0 to 10, 9.9
    // is inside and 10.2 is not.
    const float PX = std::trunc(P.X);
    const float PY = std::trunc(P.Y);
    auto In = [&](const TRectF& R) { return PX >= R.Left && PX < R.Right && PY >= R.Top && PY < R.Bottom; };
    // Gaps between runs inside the box count as hits too.
    if (In(OuterRect))
        return true;
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling()) {
        if (auto* Run = dynamic_cast<TTextElement*>(N)) {
            // Nested elements have no placed box of their own, so their runs' blocks are asked one
            // by one.
            for (int I = 0, C = Run->LineBlocks ? Run->LineBlocks->Count() : 0; I < C; ++I)
                if (In(Run->LineBlocks->GetBlock(I)->LogicalR()))
                    return true;
        } else if (auto* Child = dynamic_cast<TSVGBaseElement*>(N); Child && Child->HitTest(false, false, P.Y, P.X))
            return true;
    }
    return false;
}

void InvalidateSvgText(TElement* Element)
{
    if (auto* Text = dynamic_cast<TSVGTextElement*>(Element))
        Text->LaidOut = false;
    // Goes down through all kinds of SVG elements, not just text, and marks each run's font as
    // changed. Element must not be null.
    for (THtNode* N = Element->Count() > 0 ? Element->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        if (auto* Run = dynamic_cast<TTextElement*>(N))
            Run->TextFlags.Include(tfFontChanged);
        else if (auto* C = dynamic_cast<TSVGBaseElement*>(N))
            InvalidateSvgText(C);
    }
}

QString SvgTextFontKey(TSVGElementStyle& Style)
{
    QString Key = QString::asprintf("%g|", double(Style.FontEm())) + Style.FontFamily() + u'|';
    // The mask leaves out bits 2 and 3, so a change in those alone does not cause a new layout.
    // Size 16, family serif and bits 0 and 4 give "16|serif|0,4,".
    const quint16 Bits = SvgFontStyleBits(Style.CalculatedTextStyle) & 0x7F3;
    for (int N = 0; N <= 10; ++N)
        if (Bits & (1u << N))
            Key += QString::number(N) + u',';
    return Key;
}

bool SvgTextCanLayOut(const TElement* Element)
{
    // One child that can't be laid out rules out the whole text, at any depth of nested SVG
    // elements.
    for (THtNode* N = Element->Count() > 0 ? Element->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        if (dynamic_cast<TTextElement*>(N))
            continue;
        if (auto* Svg = dynamic_cast<const TSVGBaseElement*>(N)) {
            if (!SvgTextCanLayOut(Svg))
                return false;
            continue;
        }
        const TElement* C = AsElement(N);
        // Titles, descriptions and undisplayed elements are passed over. Any other non-SVG element
        // needs a container that already has a flow of its own.
        if (!C || C->Tag().compare(u"title", Qt::CaseInsensitive) == 0
            || C->Tag().compare(u"desc", Qt::CaseInsensitive) == 0 || C->Display() == dsNone)
            continue;
        const auto* Holder = dynamic_cast<const TElement*>(C->Container);
        if (!Holder || !Holder->SelfFlow)
            return false;
    }
    return true;
}
