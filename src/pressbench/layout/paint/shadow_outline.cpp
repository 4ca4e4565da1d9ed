/*
 * Turns a style's box shadows and outline into canvas calls. For a shadow, the box is moved to its
 * place, cut to the page where needed and described as shadow properties, with the spread already
 * applied to an outer shadow's box. If the surface would then cut out the wrong area, a clip keeps
 * the shadow off the element's own box. Outlines need no such description and are stroked directly
 * along the border box, shifted by the outline offset.
 */
#include "pressbench/layout/paint/shadow_outline.h"

#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/path.h"
#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

TRectF Moved(const TRectF& R, float DX, float DY)
{
    return TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

// Written as a negation so that a rectangle with NaN edges counts as too small as well.
bool TooSmall(const TRectF& R)
{
    return !(R.Right - R.Left >= 2 && R.Bottom - R.Top >= 2);
}

// How far the spread moves the edges of the box the surface is handed: an
// outer shadow grows with it. An inset shadow keeps the element's box, which
// the surface clips to, and the surface shrinks the hole by Props.Spread.
float SpreadGrowth(const TElementShadow& Shadow)
{
    TMeasure Spread = Shadow.Spread;  // resolving may cache in the measure
    const float Pixels = Spread.GetValue();
    // An inset shadow or a spread that is not finite moves no edge.
    if (!std::isfinite(Pixels) || Shadow.Inset)
        return 0;
    return Pixels;
}

// An outer shadow shows only outside the element's box. The surface cuts the
// box it is handed out of the shadow, which after a spread is no longer the
// element's: the element's box is clipped out here instead, leaving the
// surface nothing to cut.
void ClipOutBox(TElement& Element, THtCanvas& Surface, const TRectF& Box, THtShadowProps& Props)
{
    const THtShadowProps L = LimitShadowProps(Props);
    // The outer rectangle must hold the whole shadow or the clip would trim it: a blur of 10 with
    // offsets 4 and 0 gives a reach of 36.
    const float Reach = 3 * L.Blur + std::fabs(L.HOffset) + std::fabs(L.VOffset) + 2;
    const TRectF Outer{std::min(Box.Left, L.R.Left) - Reach, std::min(Box.Top, L.R.Top) - Reach,
                       std::max(Box.Right, L.R.Right) + Reach, std::max(Box.Bottom, L.R.Bottom) + Reach};
    std::unique_ptr<THtPath> Clip = CanvasClassOf(Element)->PathClass()->Create();
    // With the even-odd rule the box inside the outer rectangle becomes a hole, so the
    // intersection leaves just the ring around the element.
    Clip->SetFillModeWinding(false);
    Clip->AddRectangle(Outer);
    Clip->AddPath(*RoundedBoxPath(Element, Box));
    Surface.IntersectClip(*Clip);
    // Reporting an opaque background keeps the surface from cutting its own hole, which would have
    // the size of the grown box.
    Props.HasBackground = true;
    Props.BackgroundColor |= 0xFF000000u;
}

}  // namespace

// R is the element's own box. The element must have a style, as it is used unchecked.
THtShadowProps ShadowProps(TElement& Element, const TElementShadow& Shadow, const TRectF& R)
{
    TElementStyle& S = *Element.Style();
    // Takes the measure by value, since resolving may cache in it and Shadow is const.
    const auto Pixels = [](TMeasure M) { return M.GetValue(); };
    THtShadowProps P;
    // The surface draws the box it is given: the spread is applied here.
    const float Grow = SpreadGrowth(Shadow);
    // A spread of 4 turns {0, 0, 100, 50} into {-4, -4, 104, 54}.
    P.R = TRectF{R.Left - Grow, R.Top - Grow, R.Right + Grow, R.Bottom + Grow};
    P.HOffset = Pixels(Shadow.X);
    P.VOffset = Pixels(Shadow.Y);
    P.Blur = Pixels(Shadow.Blur);
    P.Spread = Pixels(Shadow.Spread);
    float RX, RY;
    S.MaxBorderRadiusXY(RX, RY);
    P.MaxBorderRadius = std::max(RX, RY);
    const float Whole = std::nearbyint(P.MaxBorderRadius);
    // Asked with the element's own rounded radius, so it has to come before the radius is grown
    // below.
    P.OneBorderRadius = S.BorderOneRadius(1000, Whole, Whole);
    // The grown radius is capped at half the shorter side of the grown box.
    P.MaxBorderRadius =
        std::min({GrownCornerRadius(P.MaxBorderRadius, Grow), (P.R.Bottom - P.R.Top) / 2, (P.R.Right - P.R.Left) / 2});
    P.Color = Shadow.Color;
    const float Opacity = S.CalculatedOpacity;
    // Shadow and element opacity multiply: 0.5 and 0.5 give 63.75, stored as 64. The clamp keeps
    // the value within a byte.
    P.Opacity = quint8(std::clamp(std::nearbyint(Shadow.Opacity * Opacity * 255), 0.0f, 255.0f));
    P.Inset = Shadow.Inset;
    const quint32 Back = S.BackgroundColor();
    P.BackgroundColor = ScaleColorAlpha(Back, Opacity);
    // Only a fully opaque background on a fully opaque element counts, because through anything
    // less the shadow would show.
    P.HasBackground = S.BackgroundPresent() && (Back >> 24) == 0xFF && Opacity == 1;
    return P;
}

THtPenStyle OutlinePenStyle(TLineStyle Style)
{
    switch (Style) {
    case lsDotted: return hpsDot;
    case lsDashed: return hpsDash;
    default: return hpsSolid;
    }
}

// Draws one shadow, with DI giving the offset of the border box on the surface. Boxes under 2
// pixels either way cast none.
void TElement::DrawBoxShadow(const THtDrawInfo& DI, const TElementShadow& Shadow)
{
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    if (!S || !Doc || !Doc->Surface || S->NoShadow())
        return;
    TRectF R = Moved(Tag() == u"body" ? Doc->BorderRect() : BorderRect(), DI.CX, DI.CY);
    // An element that is its own container takes the viewport's size from the origin when drawing
    // is not double buffered.
    if (Container == this && !Doc->DoubleBuffered)
        R = TRectF{0, 0, std::nearbyint(Doc->ViewportRect.Right - Doc->ViewportRect.Left),
                   std::nearbyint(Doc->ViewportRect.Bottom - Doc->ViewportRect.Top)};
    if (TooSmall(R))
        return;
    const TElementPosition P = Position();
    // A box in the normal flow that began on an earlier page is cut at the page's top, so the
    // shadow follows the visible part; that part can be too small in turn.
    if (Doc->Paged && P != epAbsolute && P != epFixed && P != epRunning && !IsFloated() && !InFixedLayer()) {
        R.Top = std::max(R.Top, std::nearbyint(Doc->TopDelta()));
        if (TooSmall(R))
            return;
    }
    THtShadowProps Props = ShadowProps(*this, Shadow, R);
    if (TooSmall(Props.R))
        return;
    const float Grow = SpreadGrowth(Shadow);
    std::optional<TCanvasStateGuard> State;
    // Only a spread outer shadow needs the clip, and not when an opaque background hides what lies
    // under the box. State is declared outside the block so that the clip still holds at
    // DrawShadow.
    if (Grow != 0 && !Props.Inset && !(Props.HasBackground && (Props.BackgroundColor >> 24) == 0xFF)) {
        State.emplace(*Doc->Surface);
        ClipOutBox(*this, *Doc->Surface, R, Props);
    }
    // With a single radius the properties describe the shape, and no path is needed.
    if (Props.OneBorderRadius) {
        Doc->Surface->DrawShadow(nullptr, Props);
        return;
    }
    std::unique_ptr<THtPath> Path = Grow == 0 ? RoundedBoxPath(*this, R) : GrownBoxPath(*this, Props.R, Grow);
    Doc->Surface->DrawShadow(Path.get(), Props);
}

void TElement::DrawOutline(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    if (!S || !Doc || !Doc->Surface || !S->OutlineVisible())
        return;
    THtCanvas& C = *Doc->Surface;
    THtPen& Pen = C.GetPen(AdaptForeColor(S->OutlineColor()), S->OutlineWidthPx());
    Pen.SetAlignInset(true);
    Pen.SetLineJoin(ljMiter);
    float O = 0;
    // The offset stays 0 when the property is missing, has no tokens or is not finite.
    if (const TCSSValue* V = S->FindPropById(cspOutlineOffset);
        V && !V->Tokens.isEmpty() && std::isfinite(V->Tokens[0].AsFloat))
        O = V->Tokens[0].AsFloat;
    // Moving by the offset and then adding it twice shifts all four edges outward: with an offset
    // of 3, 10..110 becomes 7..113. A negative offset shrinks the box.
    TRectF R = Moved(BorderRect(), DI.CX - O, DI.CY - O);
    R.Right += 2 * O;
    R.Bottom += 2 * O;
    Pen.SetStyle(OutlinePenStyle(S->OutlineStyle()));
    float RX = 0, RY = 0;
    if (S->PropertySet.test(cspBorderRadius) || S->PropertySet.test(cspBorderTopLeftradius)) {
        TMeasure MX, MY;
        S->BorderRadius(MX, MY);
        RX = MX.GetValue();
        RY = MY.GetValue();
    }
    if (RX > 0 || RY > 0)
        C.RoundRect(Pen, R, RX, RY);
    else
        C.DrawRectangle(Pen, R);
    // The pen is the canvas's own and may be handed out again, so its dash style is put back.
    Pen.SetStyle(hpsSolid);
}
