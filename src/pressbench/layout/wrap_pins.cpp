/*
 * Makes the content beside a pinned table, one pulled up by a negative top, wrap around it.
 * MeasureWrapPins lays the document out once on an endless page, and RecordWrapPin stores in
 * WrapPins where each table lies relative to an anchor block above it. In the paged layout,
 * ApplyWrapPins reaches the anchor first, checks that the band still fits and reserves it in the
 * owner's float map; at the table it then reports the active pin. MeasuringWrapPins keeps the
 * phases apart: recording needs it set, applying needs it clear.
 */
#include "pressbench/layout/wrap_pins.h"

#include "pressbench/css/float_map.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/footnotes.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_lines.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// A pinned table must be pulled up at least this far.
constexpr float MinPinLift = -8;
// Room the table and its lines need below them on the page.
constexpr float PinSpare = 24;
// The height of the one endless page of the measuring layout.
constexpr float EndlessPage = 1000000;

bool IsPinnedTable(const TElement* E)
{
    return E->Tag() == QLatin1StringView("table") && E->HasAttribute(u"data-dud-wrap-pin");
}

bool InNormalFlow(const TElement* E)
{
    const TElementPosition P = E->Position();
    return P != epAbsolute && P != epFixed && P != epRunning;
}

bool BlockOrListItem(const TElement* E)
{
    return E->Display() == dsBlock || E->Display() == dsListItem;
}

bool ForcedBreak(const TElement* E, bool Before, bool After)
{
    const TElementStyle* S = E->Style();
    return S && ((Before && S->PageBreakBefore() == pbAlways) || (After && S->PageBreakAfter() == pbAlways));
}

// E or a descendant is a table (when Tables), a footnote or asks for a
// forced break (before only below E when BeforeBelowOnly).
bool SubtreeBlocksPin(TElement* E, bool Tables, bool BeforeBelowOnly)
{
    bool Found = false;
    WalkElements(E, false, [&](TElement* X) {
        // Returning false only keeps the walk out of the children, so Found is tested again lest a
        // later sibling overwrite a hit.
        if (Found || X->Flags.Has(efText))
            return false;
        const bool Before = !(BeforeBelowOnly && X == E);
        Found = (Tables && X->Display() == dsTable) || IsFootNote(X) || ForcedBreak(X, Before, true);
        return !Found;
    });
    return Found;
}

bool OwnerTakesPins(const TElement* O)
{
    const TElementStyle* S = O->Style();
    return S && BlockOrListItem(O) && InNormalFlow(O) && !O->IsFloated() && !O->InFixedContext()
           && !O->IsReplacedElement() && O->ColumnCount() <= 1 && !O->Flags.Has(efVertical)
           && S->CalculatedDirection != cdRTL;
}

TElement* NextNonTextSibling(const TElement* E)
{
    for (THtNode* N = E->NextSibling(); N; N = N->NextSibling())
        if (TElement* X = AsElement(N); X && !X->Flags.Has(efText))
            return X;
    return nullptr;
}

// The block of line I is a plain in-flow block child of O that nothing
// inside stops from moving with the table.
bool PinnableLine(const THtLineInfo& L, const TElement* O, bool FirstLine)
{
    if (!L.IsBlock || !L.FirstBox || !L.FirstBox->E)
        return false;
    TElement* B = L.FirstBox->E;
    const TElementStyle* S = B->Style();
    // A forced break before the first line's block is allowed, since anchor and table then move
    // together; before a later block it would part them.
    return S && B->Parent() == O && BlockOrListItem(B) && InNormalFlow(B) && S->Float() == fNone
           && !B->IsReplacedElement() && !B->Flags.Has(efVertical) && !SubtreeBlocksPin(B, true, FirstLine);
}

}  // namespace

float WrapPinLift(const TElement* E)
{
    TMeasure T;
    if (E->Style())
        E->Style()->Top(T);
    if (T.GetAuto())
        return 0;
    // The parent height has to be in place before GetValue, for a top that depends on it.
    if (const TStyledHTMLNode* C = E->Container)
        T.Parent = C->InnerHeightRef();
    return T.GetValue();
}

void ReadWrapPinGaps(const QString& Value, float& DL, float& DR)
{
    DL = 0;
    DR = 0;
    // "12, 8" gives DL 12 and DR 8. Without a comma both stay 0, and a part that is not a whole
    // number, such as "4.5", reads as 0.
    const qsizetype Comma = Value.indexOf(u',');
    if (Comma < 0)
        return;
    DL = float(Value.left(Comma).trimmed().toInt());
    DR = float(Value.mid(Comma + 1).trimmed().toInt());
}

void THtDocument::MeasureWrapPins()
{
    // Cleared before the early returns, so pins of an earlier layout never outlive a skipped
    // measurement.
    WrapPins.clear();
    if (FitInOnePage)
        return;
    std::vector<TElement*> Tables;
    WalkElements(this, false, [&](TElement* E) {
        if (IsPinnedTable(E))
            Tables.push_back(E);
        return true;
    });
    if (Tables.empty())
        return;
    // Measuring costs an extra layout, so it is skipped once over a quarter of the budget is
    // spent: with 2000 ms, after more than 500. A budget of 0 sets no limit.
    if (LayoutBudgetMS != 0 && quint32(LayoutTick() - FLayoutBudgetStart) > LayoutBudgetMS / 4)
        return;
    // The guard below empties the footnote lists instead of restoring them, so measuring may start
    // only while there are no page footnotes.
    if (!PageFootnotes.empty())
        return;

    std::vector<bool> HadDrawn;
    for (TElement* T : Tables) {
        // Runs parallel to Tables, so that the guard clears the mark only on tables that lacked
        // it.
        HadDrawn.push_back(T->Flags.Has(efCompletelyDrawn));
        T->SetFlag(efCompletelyDrawn, true, false, true, nullptr);
    }
    // Captures the current values, so it must stand before the changes below; it also runs when
    // CalcSize throws.
    const auto Restore =
        qScopeGuard([this, &Tables, &HadDrawn, KeptHeight = PageHeightPixels, KeptHandler = std::move(OnSizeChanged),
                     KeptMargins = PageMargins, KeptWidth = ClientWidth, KeptClientHeight = ClientHeight,
                     KeptWork = ForcedPageWork]() mutable {
            MeasuringWrapPins = false;
            PageFootnotes.clear();
            PrintedFootNotes.clear();
            FootnoteWindows.clear();
            FootnoteHeight = 0;
            FootnoteReserve = 0;
            ForcedPageWork = KeptWork;
            PageMargins = KeptMargins;
            ClientWidth = KeptWidth;
            ClientHeight = KeptClientHeight;
            OnSizeChanged = std::move(KeptHandler);
            PageHeightPixels = KeptHeight;
            for (std::size_t i = 0; i < Tables.size(); ++i)
                if (!HadDrawn[i])
                    ClearDrawn(*Tables[i], false, false);
        });
    // The guard has moved the handler out, so null is assigned explicitly; the measuring layout
    // then reports no size.
    OnSizeChanged = nullptr;
    MeasuringWrapPins = true;
    CalcPageMargins(true);
    ClientWidth = LayoutRound(PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left));
    // Set after CalcPageMargins, which thus still sees the real page height.
    PageHeightPixels = EndlessPage;
    // Converts from 96 per inch to the document's DPI: at 192 a ClientWidth of 700 becomes 1400.
    const float Scale = float(DPI) / 96.0f;
    CalcSize(TRect{0, 0, LayoutRound(Scale * float(ClientWidth)), LayoutRound(Scale * float(ClientHeight))});
}

void THtDocument::RecordWrapPin(TFlow* AFlow, TElement* E)
{
    if (!MeasuringWrapPins || !AFlow || !E || !AFlow->Owner)
        return;
    const TElementStyle* S = E->Style();
    if (!S || E->Position() != epRelative || E->IsFloated() || E->Display() != dsTable || !IsPinnedTable(E))
        return;
    const float Lift = WrapPinLift(E);
    // Both values are negative for a pulled-up table: a lift of -5 is refused, -8 and -20 pass.
    if (Lift > MinPinLift)
        return;
    TElement* O = AFlow->Owner;
    if (!OwnerTakesPins(O))
        return;
    if (const TElement* Next = NextNonTextSibling(E); Next && Next->Tag() == u"table")
        return;
    // The index of the table's own line, which equals LineCount when that line does not exist yet.
    const int L = std::min(AFlow->Line, AFlow->LineCount());
    const float Top = E->OuterRect.Top + Lift;
    const auto LineBottom = [&](int i) {
        return AFlow->FLines[std::size_t(i)].Y + AFlow->FLines[std::size_t(i)].Height;
    };
    // Climbs to the first line the lifted table overlaps. With line bottoms 100, 200, 300, L = 3
    // and Top = 150, i stops at 1. The half pixel keeps a mere touch from counting as overlap.
    int i = L;
    while (i > 0 && Top + 0.5f < LineBottom(i - 1))
        --i;
    // Refuses a table that overlaps no earlier line or rises above the first one. With L = 0, i ==
    // L returns before FLines[0] is read.
    if (i == L || (i == 0 && Top < AFlow->FLines[0].Y - 0.5f))
        return;
    for (int k = i; k < L; ++k)
        if (!PinnableLine(AFlow->FLines[std::size_t(k)], O, k == i))
            return;
    // Tables is false here because E is itself a table.
    if (SubtreeBlocksPin(E, false, false))
        return;

    const THtLineInfo& Anchor = AFlow->FLines[std::size_t(i)];
    const float OwnLineY = L < AFlow->LineCount() ? AFlow->FLines[std::size_t(L)].Y : E->OuterRect.Top;
    THtWrapPin* Pin = nullptr;
    // A table laid out again updates its pin, so each table has at most one.
    for (THtWrapPin& P : WrapPins)
        if (P.M == E)
            Pin = &P;
    if (!Pin)
        Pin = &WrapPins.emplace_back();
    Pin->M = E;
    Pin->Cont = O;
    Pin->Anchor = Anchor.FirstBox->E;
    // Kept relative to the anchor so they hold wherever a page puts it. In the example above, with
    // the anchor at 100 and the own line at 300, D is 50 and Span 200.
    Pin->D = Top - Anchor.Y;
    Pin->Span = OwnLineY - Anchor.Y;
    Pin->Rect = {E->OuterRect.Left, Top, E->OuterRect.Right, Top + E->CalcHeight()};
    Pin->W0 = O->InnerWidth();
    ReadWrapPinGaps(E->GetAttribute(u"data-dud-wrap-pin"), Pin->DL, Pin->DR);
    Pin->Active = false;
    Pin->BandTop = 0;
}

int THtDocument::ApplyWrapPins(TFlow* AFlow, TElement* E, float AY)
{
    if (MeasuringWrapPins || !Paged || Page < 0 || !AFlow || !AFlow->Owner)
        return -1;
    TElement* O = AFlow->Owner;
    int Result = -1;
    for (std::size_t i = 0; i < WrapPins.size(); ++i) {
        THtWrapPin& Q = WrapPins[i];
        if (Q.Cont != O)
            continue;
        // The index is returned only for the pinned table itself, and only if its anchor switched
        // the pin on earlier.
        if (E == Q.M && Q.Active)
            Result = int(i);
        if (E != Q.Anchor)
            continue;
        // Switched off first, so any failed test below leaves the pin off, even if it was on
        // before.
        Q.Active = false;
        const float Width = O->InnerWidth();
        // Rect was measured at width W0, so its edges mean nothing at another width.
        if (std::fabs(Width - Q.W0) > 0.5f)
            continue;
        const float Y = AY + Q.D;
        const float H = Q.Rect.Bottom - Q.Rect.Top;
        // The page bottom in the owner's inner coordinates. With AY 100, Span 200 and H 150, Room
        // must reach 474: the table has to fit at its unlifted place too.
        const float Room = PageBottom() - O->GetSurfaceTop() - O->InnerRect().Top;
        if (Y < 0 || Room < AY + Q.Span + H + PinSpare)
            continue;
        // Another float already reaching into the band rules the pin out.
        if (O->GetLeft(Y, Y + H) > 0 || O->GetRight(Y, Y + H) > 0)
            continue;
        // The table's centre picks the side. In a width of 600, a table from 0 to 200 with DR 12
        // reserves 212 on the left; one from 400 to 600 with DL 10 reserves 210 on the right.
        if (Width / 2 >= (Q.Rect.Left + Q.Rect.Right) / 2 && Q.Rect.Right > 0)
            O->FloatMap()->AddExtents(Q.M, false, 0, Q.Rect.Right + Q.DR, Y + H, Y);
        else if (Width - Q.Rect.Left > 0)
            O->FloatMap()->AddExtents(Q.M, false, Width - Q.Rect.Left + Q.DL, 0, Y + H, Y);
        else
            continue;
        Q.BandTop = Y;
        Q.Active = true;
    }
    return Result;
}

bool THtDocument::WrapPinOn(const TElement* E) const
{
    for (const THtWrapPin& P : WrapPins)
        if (P.M == E)
            return P.Active;
    return false;
}

void THtDocument::ForgetWrapPins(const TElement* AOwner)
{
    // Only switches pins off; the measurements stay, so ApplyWrapPins can activate them again at
    // the anchor.
    for (THtWrapPin& P : WrapPins)
        if (P.Cont == AOwner)
            P.Active = false;
}
