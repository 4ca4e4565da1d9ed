// The box-metrics pass of elements, their dark-mode colours and the count
// of text seen on recorded pages.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/canvas/path.h"
#include "pressbench/css/css_color_functions.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"

#include <algorithm>
#include <vector>

namespace {

// The colour with its HSL lightness L replaced by NewLightness(L).
template <class F>
quint32 WithLightness(quint32 Color, F NewLightness)
{
    float H, S, L;
    RGBToHSL(Color, H, S, L);
    // Only the lower three bytes take the new lightness: the top byte of Color, 0x80 in
    // 0x80FFFFFF, is ORed back in.
    return HSLToRGB(NewLightness(L), S, H) | (Color & 0xFF000000u);
}

// Both comparisons are strict, so a rectangle of zero width or height does not count as valid.
bool IsValidRect(const TRectF& R)
{
    return R.Right > R.Left && R.Bottom > R.Top;
}

bool IsUnseenChar(QChar Ch)
{
    // Besides the space and the control codes below it, this covers the no-break space (160) and
    // the zero-width space (8203).
    return Ch.unicode() <= 32 || Ch.unicode() == 160 || Ch.unicode() == 8203;
}

// The replay state of one page.
struct TSeenState
{
    THtMatrixData Matrix;
    // Held after transformation by the matrix current when the clip was recorded, and read only
    // while ClipActive is set.
    TRectF Clip;
    bool ClipActive = false;
};

// Replays the records in order, because matrix and clip records affect only the text that follows
// them, until a restore brings the saved state back.
qint32 SeenTextOfPage(const THtMetaList& Meta)
{
    TSeenState State;
    std::vector<TSeenState> Saved;
    qint32 Seen = 0;
    for (qint32 i = 0; i < Meta.Count(); ++i) {
        THtMetaCanvasRec* Rec = Meta.GetRec(i);
        if (auto* S = dynamic_cast<THtMetaStateRec*>(Rec)) {
            // A save copies matrix and clip together; a restore with nothing saved leaves the
            // state alone.
            if (S->Save)
                Saved.push_back(State);
            else if (!Saved.empty()) {
                State = Saved.back();
                Saved.pop_back();
            }
        } else if (auto* M = dynamic_cast<THtMetaMatrixRec*>(Rec)) {
            State.Matrix.Multiply(M->M);
        } else if (auto* C = dynamic_cast<THtMetaClipRec*>(Rec)) {
            TRectF R = C->Clip;
            if (C->Path) {
                // A path clip is reduced to its bounding box, so text inside the box but outside
                // the path still counts.
                C->Path->GetBounds(R, nullptr);
                if (!IsValidRect(R))
                    continue;
            }
            R = State.Matrix.TransformRect(R);
            if (!IsValidRect(R))
                continue;
            State.Clip = State.ClipActive ? IntersectRectsF(State.Clip, R) : R;
            State.ClipActive = true;
        } else if (auto* T = dynamic_cast<THtMetaTextRec*>(Rec)) {
            const TRectF R = State.Matrix.TransformRect(T->R);
            // Only the vertical extent is tested, and the text must reach more than half a unit
            // into the clip. With a clip from 0 to 100, text starting at 99.6 is dropped and text
            // starting at 99.4 counts.
            if (State.ClipActive && !(R.Bottom > State.Clip.Top + 0.5f && R.Top < State.Clip.Bottom - 0.5f))
                continue;
            // Counts UTF-16 units, so a character stored as a surrogate pair adds two.
            Seen += qint32(std::count_if(T->Text.begin(), T->Text.end(), [](QChar Ch) { return !IsUnseenChar(Ch); }));
        }
    }
    return Seen;
}

// A block-level box or a replaced element: the boxes whose metrics follow
// their container's.
bool IsBlockLevelBox(const TElement* E)
{
    if (E->Flags.Has(efText))
        return false;
    // Tested before the display type, so a replaced element qualifies even when it is inline.
    if (E->IsReplacedElement())
        return true;
    const TDisplayStyle D = E->Display();
    return D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsListItem || D == dsFlex;
}

}  // namespace

quint32 TElement::AdaptForeColor(quint32 Color) const
{
    if (!Document || !Document->DarkMode)
        return Color;
    return WithLightness(Color, [](float L) { return 1 - L; });
}

quint32 TElement::AdaptBackColor(quint32 Color) const
{
    if (!Document || !Document->DarkMode)
        return Color;
    // The floor keeps backgrounds off pure black: lightness 1 becomes 0.05, while 0.3 becomes 0.7
    // as it would for a foreground.
    return WithLightness(Color, [](float L) { return std::max(1 - L, 0.05f); });
}

qint32 THtDocument::SeenTextLength() const
{
    if (!Surface)
        return 0;
    qint32 Seen = 0;
    for (qint32 i = 0; i < Surface->PageCount(); ++i)
        if (const auto* Page = dynamic_cast<const THtPageMeta*>(Surface->Pages(i)))
            Seen += SeenTextOfPage(Page->Meta);
    return Seen;
}

// Gives this element's flow and those of its containers one new serial. Document is dereferenced
// unchecked, so callers must test it first.
void TElement::BumpLayoutStamp()
{
    const qint64 Stamp = ++Document->FlexStampSerial;
    // A broken container chain must not hang the layout.
    constexpr int StampChainLimit = 100000;
    int Steps = 0;
    for (TStyledHTMLNode* N = this; N && Steps < StampChainLimit;
         N = N->Container == N ? nullptr : N->Container, ++Steps)
        if (auto* C = dynamic_cast<TElement*>(N)) {
            // Only flex memos read the stamp; a flow without one has nothing to forget.
            if (C->SelfFlow)
                C->SelfFlow->StampFlexMemo(Stamp);
            // The document holds a second flow besides SelfFlow, which needs the same stamp.
            if (auto* D = C->Document == C ? static_cast<THtDocument*>(C) : nullptr; D && D->FLayoutFlow)
                D->FLayoutFlow->StampFlexMemo(Stamp);
        }
}

void TElement::CacheBoxMetrics()
{
    if (Document && Document->FlexMemoActive)
        BumpLayoutStamp();
    const float DeltaX = InnerDeltaX() + OuterDeltaX();
    const float KeptRight = OuterRect.Right;  // the natural size moves it too
    ApplyNaturalSize(MaxWidth(), MinWidth(), InnerDeltaY() + OuterDeltaY(), DeltaX);
    const TDisplayStyle D = Display();
    // Replaces the width ApplyNaturalSize has just set, so it must come after that call and before
    // the right edge is derived.
    if ((D == dsInlineBlock || D == dsInlineFlex) && !SizeFlags.Has(sfDefiniteWidth))
        FInnerWidth = MaxContentWidth();
    OuterRect.Right = KeepOuterRight() ? KeptRight : OuterRect.Left + FInnerWidth + DeltaX;
    // Cleared once the right edge is settled, so a request to keep it lasts for one pass unless it
    // is set again.
    Flags.Exclude(efKeepOuterRight);
    // Children of an inline element are not visited from here.
    if (D == dsInline)
        return;
    for (int i = 0; i < Count(); ++i) {
        TElement* Child = AsElement(GetNode(i));
        if (Child && IsBlockLevelBox(Child))
            Child->CacheBoxMetrics();
    }
}
