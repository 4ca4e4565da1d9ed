/*
 * Builds the outlines and rectangles that background painting works with, and answers which of
 * page, root and body has to paint a background. The path builders read the radii from the
 * element's style, limit them to the box and hand them to one shared outline routine, or use a
 * ready-made rectangle or round rectangle where the corners permit. The page functions apply to
 * paged documents only and depend on the current page, its margins and the box's offset.
 * PageBackgroundArea is the central decision there, and PageBandNeedsImage adds the state of the
 * image to its answer. Asking whether an image is ready can start loading it, so these questions
 * are not free of side effects.
 */
#include "pressbench/layout/paint/background_geometry.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <algorithm>
#include <array>

const THtCanvasClassInfo* CanvasClassOf(TElement& Element)
{
    // A detached element and a document without a canvas class end in the same exception, so
    // callers can use the result without a null test.
    THtCanvasClass Class = Element.Document ? Element.Document->CanvasClass() : nullptr;
    if (!Class)
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    return Class;
}

namespace {

// Raises rather than returning null. Because the document and its canvas class are checked as
// well, callers may use Element.Document straight after this call.
TElementStyle& StyleOf(TElement& Element)
{
    TElementStyle* S = Element.Style();
    if (!S || !Element.Document || !Element.Document->CanvasClass())
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    return *S;
}

std::unique_ptr<THtPath> NewWindingPath(TElement& Element)
{
    std::unique_ptr<THtPath> Path = CanvasClassOf(Element)->PathClass()->Create();
    Path->SetFillModeWinding(true);
    return Path;
}

// The clockwise outline from the top edge with one arc per rounded corner
// (top-left, top-right, bottom-right, bottom-left), closed.
void ClockwiseOutline(THtPath& Path, const TRectF& R, const THtCornerRadii& C)
{
    // AddArc takes the box of the whole ellipse, hence the doubled radii, and a start angle with a
    // sweep of 90 degrees. In a box from 0,0 to 100,50 with a top-right radius of 10, the top line
    // ends at 90,0, the arc's box is 20 x 20 at 80,0, and the arc ends at 100,10, where the right
    // edge goes on.
    Path.StartFigure();
    Path.MoveTo(R.Left + C[0].Rx, R.Top);
    Path.LineTo(R.Right - C[1].Rx, R.Top);
    if (C[1].Rx > 0 && C[1].Ry > 0)
        Path.AddArc(R.Right - 2 * C[1].Rx, R.Top, 2 * C[1].Rx, 2 * C[1].Ry, 270, 90, 1);
    Path.LineTo(R.Right, R.Bottom - C[2].Ry);
    if (C[2].Rx > 0 && C[2].Ry > 0)
        Path.AddArc(R.Right - 2 * C[2].Rx, R.Bottom - 2 * C[2].Ry, 2 * C[2].Rx, 2 * C[2].Ry, 0, 90, 1);
    Path.LineTo(R.Left + C[3].Rx, R.Bottom);
    if (C[3].Rx > 0 && C[3].Ry > 0)
        Path.AddArc(R.Left, R.Bottom - 2 * C[3].Ry, 2 * C[3].Rx, 2 * C[3].Ry, 90, 90, 1);
    Path.LineTo(R.Left, R.Top + C[0].Ry);
    if (C[0].Rx > 0 && C[0].Ry > 0)
        Path.AddArc(R.Left, R.Top, 2 * C[0].Rx, 2 * C[0].Ry, 180, 90, 1);
    Path.CloseFigure();
}

// The lengths come back without any limit; each path builder has to fit them to its own box before
// it draws.
THtCornerRadii CornerLengths(TElementStyle& S)
{
    THtCornerRadii Radii;
    for (int Corner = 0; Corner < 4; ++Corner) {
        TMeasure X, Y;
        S.BorderCornerRadius(Corner, X, Y);
        Radii[std::size_t(Corner)] = {X.GetValue(), Y.GetValue()};
    }
    return Radii;
}

bool IsPlainBox(TElementStyle& S, float H)
{
    return S.BorderOneRadius(H, 0, 0);
}

}  // namespace

void CornerRadiiPath(THtPath& Path, const TRectF& R, const THtCornerRadii& Radii)
{
    ClockwiseOutline(Path, R, Radii);
}

float GrownCornerRadius(float Radius, float Grow)
{
    // Written as a negation so that NaN also gives 0. A sharp corner stays sharp however much the
    // box grows.
    if (!(Radius > 0))
        return 0;
    // The cubic makes the growth fade out smoothly for small radii. Radius 5 grown by 10 has Ratio
    // -0.5, so Grow becomes 10 * (1 - 0.125) = 8.75 and the result is 13.75. At Radius = Grow the
    // factor reaches 1, so there is no jump to the plain sum used for larger radii.
    if (Grow > 0 && Radius < Grow) {
        const float Ratio = Radius / Grow - 1;
        Grow *= 1 + Ratio * Ratio * Ratio;
    }
    // Shrinking can exceed the radius: 4 with a Grow of -6 ends at 0, not at -2.
    return std::max(0.0f, Radius + Grow);
}

// Grow changes the radii only. R is used as it stands, so the caller passes the rectangle that has
// already been grown or shrunk.
std::unique_ptr<THtPath> GrownBoxPath(TElement& Element, const TRectF& R, float Grow)
{
    THtCornerRadii Radii = CornerLengths(StyleOf(Element));
    std::unique_ptr<THtPath> Path = NewWindingPath(Element);
    const float W = R.Right - R.Left, H = R.Bottom - R.Top;
    // The result is never null: an empty, inverted or NaN-sized rectangle gives a path without
    // figures.
    if (!(W > 0 && H > 0))
        return Path;
    for (THtCornerRadius& C : Radii)
        C = {GrownCornerRadius(C.Rx, Grow), GrownCornerRadius(C.Ry, Grow)};
    // Has to follow the growing, since radii that fitted the original box may overlap along a side
    // once they are larger.
    NormalizeCornerRadii(Radii, W, H);
    CornerRadiiPath(*Path, R, Radii);
    return Path;
}

std::unique_ptr<THtPath> RoundedBoxPath(TElement& Element, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    std::unique_ptr<THtPath> Path = NewWindingPath(Element);
    const float W = R.Right - R.Left, Ht = R.Bottom - R.Top;
    if (!(W > 0 && Ht > 0))
        return Path;
    // Half the shorter side is the largest radius a circular corner can have here: 20 for a box of
    // 200 x 40.
    const float H = std::min(W, Ht) / 2;
    if (IsPlainBox(S, H)) {
        Path->AddRectangle(R);
        return Path;
    }
    THtCornerRadii Pairs;
    // The style's own set of corner pairs goes first, and the height is passed before the width.
    // Only when it declines are the circular fallbacks below tried.
    if (S.BorderCornerRadii(Pairs, Ht, W)) {
        CornerRadiiPath(*Path, R, Pairs);
        return Path;
    }
    float RX, RY;
    S.MaxBorderRadiusXY(RX, RY);
    RX = std::min(RX, H);
    RY = std::min(RY, H);
    if (S.BorderOneRadius(H, RX, RY)) {
        Path->AddRoundRect(R, RX, RY);
        Path->CloseFigure();
        return Path;
    }
    // The corners differ, so each gets its own circle. The horizontal length is used for both
    // directions: in a 200 x 40 box, a corner of 30 by 10 becomes 20 by 20.
    THtCornerRadii Radii = CornerLengths(S);
    for (THtCornerRadius& C : Radii)
        C.Rx = C.Ry = std::min(C.Rx, H);
    ClockwiseOutline(*Path, R, Radii);
    return Path;
}

std::unique_ptr<THtPath> RoundedBoxPathXY(TElement& Element, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    std::unique_ptr<THtPath> Path = NewWindingPath(Element);
    const float W = R.Right - R.Left, Ht = R.Bottom - R.Top;
    if (!(W > 0 && Ht > 0))
        return Path;
    if (IsPlainBox(S, std::min(W, Ht) / 2)) {
        Path->AddRectangle(R);
        return Path;
    }
    THtCornerRadii Radii = CornerLengths(S);
    // The limit is the full side, not half of it, because one corner may take more than half when
    // its neighbour is small. The shared case below halves the limit, since equal corners meet in
    // the middle: radius 80 on a width of 100 becomes 50.
    for (THtCornerRadius& C : Radii) {
        C.Rx = std::min(C.Rx, W);
        C.Ry = std::min(C.Ry, Ht);
    }
    const bool Shared = std::all_of(Radii.begin(), Radii.end(), [&](const THtCornerRadius& C) {
        return C.Rx == Radii[0].Rx && C.Ry == Radii[0].Ry;
    });
    if (Shared) {
        Path->AddRoundRect(R, std::min(Radii[0].Rx, W / 2), std::min(Radii[0].Ry, Ht / 2));
        Path->CloseFigure();
        return Path;
    }
    ClockwiseOutline(*Path, TRectF{R.Left, R.Top, R.Right - 1, R.Bottom - 1}, Radii);
    return Path;
}

bool DefiniteHeight(TElement& Element, float& H)
{
    // Cleared first, so that every early return leaves 0 in H.
    H = 0;
    TElementStyle* S = Element.Style();
    if (!S || !S->PropertySet.test(cspHeight))
        return false;
    TMeasure M;
    S->Height(M);
    // Only units that need no reference size qualify. Percentages and font-relative lengths, like
    // auto and calc, are answered with False.
    static constexpr std::array Absolute{muPX, muIN, muMM, muPt, muCM, muPC};
    if (M.GetAuto() || M.Calc || std::find(Absolute.begin(), Absolute.end(), M.FMUnit) == Absolute.end())
        return false;
    const float Value = M.GetValue();
    if (!(Value > 0))
        return false;
    H = std::min(Value, 1000000.0f);
    return true;
}

int PageBackgroundRect(TElement& Element, TRectF& R)
{
    R = TRectF();
    THtDocument* Doc = Element.Document;
    TElementStyle* S = Element.Style();
    // Out-of-flow and transformed roots are excluded, as is a document that is not on a page yet
    // (Page below 0). R is empty after this return.
    if (!Doc || &Element != Doc || !S || !Doc->Paged || Doc->Page < 0 || S->Position() == epAbsolute
        || S->Position() == epFixed || S->HasTransform())
        return 0;
    const THtPageMargins& M = Doc->PageMargins;
    // The rectangle starts at 0,0 and not at the margins: a page 800 wide with margins of 50 on
    // both sides gives 0 to 700. R keeps this area even when the next test answers 0.
    R = TRectF{0, 0, Doc->PageWidthPixels - float(M.Left) - float(M.Right),
               Doc->PageHeightPixels - float(M.Top) - float(M.Bottom)};
    const quint32 Color = S->BackgroundColor();
    if (R.Right < 1 || R.Bottom < 1 || Color == CSSNoColor || (Color >> 24) == 0 || Color == 0xFFFFFFFFu)
        return 0;
    // The top byte is alpha: 0xFF336699 answers 1 and 0x80336699 answers 2.
    return (Color >> 24) == 0xFF ? 1 : 2;
}

TRectF PixelSnappedBox(const TElement& Element, const TRectF& R)
{
    const THtDocument* Doc = Element.Document;
    const THtCanvas* C = Doc ? Doc->Surface.get() : nullptr;
    if (!C || Doc->Paged)
        return R;
    const THtMatrixData& M = *C->CurrentMatrix();
    // Mirroring and zero scales are left alone too, not just rotation and skew.
    if (M.M12() != 0 || M.M21() != 0 || M.M11() <= 0 || M.M22() <= 0)
        return R;
    TRectF Snapped = R;
    C->SnaptoPixels(Snapped);
    // A thin box can have both edges land on the same pixel. It then keeps its fractional edges,
    // so that a hairline does not disappear; a box that was empty from the start may stay empty.
    const bool Kept =
        (Snapped.Right > Snapped.Left || R.Right <= R.Left) && (Snapped.Bottom > Snapped.Top || R.Bottom <= R.Top);
    return Kept ? Snapped : R;
}

TRectF BackgroundOriginRect(TElement& Element, const THtDrawInfo& DI)
{
    TElementStyle& S = StyleOf(Element);
    TRectF R;
    switch (S.BackgroundOrigin()) {
    case boContentBox: R = Element.InnerRect(); break;
    case boBorderBox: R = Element.BorderRect(); break;
    default: R = Element.PaddingRect(); break;
    }
    return TRectF{R.Left + DI.CX, R.Top + DI.CY, R.Right + DI.CX, R.Bottom + DI.CY};
}

void FillBackgroundColor(TElement& Element, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    const quint32 Color = S.BackgroundColor();
    if (Color == CSSNoColor || (Color >> 24) == 0 || !Element.Document->Surface)
        return;
    THtBrush* Brush = S.CreateBGColorBrush(Color, S.CalculatedOpacity);
    THtCanvas& Surface = *Element.Document->Surface;
    // Smoothing is switched on afterwards whatever it was before, so callers must not expect their
    // own setting to survive.
    Surface.SetSmoothingMode(false);
    Surface.FillRectangle(*Brush, R);
    Surface.SetSmoothingMode(true);
}

namespace {

// PageBackgroundRect opens with the same conditions; a change to what counts as a paged root
// belongs in both.
bool IsPagedRoot(TElement& Element)
{
    THtDocument* Doc = Element.Document;
    TElementStyle* S = Element.Style();
    return Doc && &Element == Doc && S && Doc->Paged && Doc->Page >= 0 && S->Position() != epAbsolute
           && S->Position() != epFixed && !S->HasTransform();
}

bool Visible(quint32 Color)
{
    return Color != CSSNoColor && (Color >> 24) != 0;
}

// LoadBackgroundImage clears the URL when a load fails, so a picture that could not be loaded no
// longer counts as declared.
bool DeclaresImageURL(TElementStyle& S)
{
    return S.PropertySet.test(cspBackgroundImage) && !S.Background()->ImageURL.isEmpty();
}

TRectF Moved(const TRectF& R, float DX, float DY)
{
    return TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

}  // namespace

bool BackgroundImageReady(TElement& Element)
{
    TElementStyle* S = Element.Style();
    if (!S || !S->PropertySet.test(cspBackgroundImage))
        return false;
    if (S->PropertySet.test(cspBoxShadow) && S->NoShadow())
        return false;
    TElementBackground& B = *S->Background();
    if (B.Image)
        return true;
    // A background with only a gradient has no URL and therefore ends here with False.
    if (B.ImageURL.isEmpty() || !Element.Document || !Element.Document->ShowImages)
        return false;
    Element.LoadBackgroundImage();
    // The URL is tested instead of the image, because a failed load is marked by an emptied URL.
    return !B.ImageURL.isEmpty();
}

int PageBackgroundArea(TElement& Element, const THtDrawInfo& DI, TRectF& R)
{
    R = TRectF();
    if (!IsPagedRoot(Element))
        return 0;
    THtDocument& Doc = *Element.Document;
    TElementStyle& S = *Element.Style();
    const THtPageMargins& M = Doc.PageMargins;
    const float PrintableW = Doc.PageWidthPixels - float(M.Left) - float(M.Right);
    if (!(PrintableW > 0))
        return 0;
    R = TRectF{0, Doc.MarginTop + Doc.PaddingTop, PrintableW, Doc.PageBottom()};
    const TRectF Box = Moved(Element.BorderRect(), DI.CX, DI.CY);
    // While a picture is declared and images are shown, a box that covers the page is no reason to
    // answer 0: the band is still considered.
    const bool Pending = DeclaresImageURL(S) && Doc.ShowImages;
    // Half a pixel of slack on every side: a box starting at 0.4 still covers a page area starting
    // at 0.
    if (!Pending && Box.Left <= R.Left + 0.5f && Box.Top <= R.Top + 0.5f && Box.Right >= R.Right - 0.5f
        && Box.Bottom >= R.Bottom - 0.5f)
        return 0;
    const bool HasImage = S.PropertySet.test(cspBackgroundImage)
                          && (!S.Background()->ImageURL.isEmpty() || !S.Background()->Gradient.Stops.empty());
    if ((S.BackgroundColor() >> 24) == 0xFF && S.BackgroundColor() != CSSNoColor && SameFloat(S.CalculatedOpacity, 1)
        && !HasImage)
        return 1;
    // The border box is widened by the page margins before it is cut to the page: with a left
    // margin of 50, a box starting at 50 reaches back to 0.
    const TRectF OnPage{Box.Left - float(M.Left), Box.Top - float(M.Top), Box.Right + float(M.Right),
                        Box.Bottom + float(M.Bottom)};
    R = TRectF{std::max(R.Left, OnPage.Left), std::max(R.Top, OnPage.Top), std::min(R.Right, OnPage.Right),
               std::min(R.Bottom, OnPage.Bottom)};
    // This is the answer for everything left over, including a root that has no colour at all.
    return 2;
}

bool PageBandNeedsImage(TElement& Element, const THtDrawInfo& DI, TRectF& R)
{
    // The area is tested first, so a picture is not loaded for an element that needs no band.
    return PageBackgroundArea(Element, DI, R) == 2 && BackgroundImageReady(Element);
}

bool BodyBackgroundCoversPage(TElement& Element)
{
    THtDocument* Doc = Element.Document;
    if (!Doc || &Element != Doc->BodyElement || !Doc->Paged || Doc->Page < 0)
        return false;
    TElementStyle* DS = Doc->Style();
    TElementStyle* S = Element.Style();
    if (!DS || !S || DS->Position() == epAbsolute || DS->Position() == epFixed || DS->HasTransform()
        || !SameFloat(DS->CalculatedOpacity, 1) || Element.InAbsoluteContext() || S->HasTransform())
        return false;
    // Both colours must be visible. BodyBackgroundIsCanvas needs a root without a visible colour,
    // or without a style, so the two functions never both answer True for one body.
    const quint32 DocColor = DS->BackgroundColor();
    if (!Visible(DocColor) || !Visible(S->BackgroundColor()))
        return false;
    TRectF Page;
    // An opaque white root passes at once, because PageBackgroundRect answers 0 for white. Any
    // other colour must really have a page background.
    if (DocColor != 0xFFFFFFFFu && (!Doc->Flags.Has(efHasBackground) || PageBackgroundRect(*Doc, Page) == 0))
        return false;
    if (DeclaresImageURL(*S)) {
        const TElementBackground& B = *S->Background();
        // A body with a picture qualifies only while images are switched off and none is loaded.
        return !B.Image && !Doc->ShowImages;
    }
    return true;
}

bool BodyBackgroundIsCanvas(TElement& Body)
{
    TElementStyle* DS = Body.Document ? Body.Document->Style() : nullptr;
    // Declaring the image property is enough for the root to count as having its own background,
    // even if its picture failed to load.
    return !DS || (!Visible(DS->BackgroundColor()) && !DS->PropertySet.test(cspBackgroundImage));
}

void PaintBodyBackgroundOnPage(TElement& Element, const THtDrawInfo& DI, const TRectF& R)
{
    TElementStyle& S = StyleOf(Element);
    THtDocument& Doc = *Element.Document;
    if (!Doc.Surface)
        return;
    TRectF Box = Moved(Element.BorderRect(), DI.CX, DI.CY);
    // A declared height replaces the laid-out one, so the picture and the gradient are sized by it
    // even when the content is longer.
    if (float H = 0; DefiniteHeight(Element, H))
        Box.Bottom = Box.Top + H;
    const float W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
    if (!(W >= 1 && H >= 1))
        return;
    const float Top = Doc.MarginTop + Doc.PaddingTop;
    // Only the size of the body's box is kept. Its position is replaced by the left edge and the
    // content top of the page, which places the background alike on each page.
    const TRectF Placed{0, Top, W, Top + H};
    TCanvasStateGuard State(*Doc.Surface);
    Doc.Surface->IntersectClip(R);
    // Passing R as the clip rectangle makes the picture repeat outwards from Placed until the band
    // is covered. The gradient follows and so lies above the picture.
    if (DeclaresImageURL(S))
        Element.PaintBackgroundImage(Placed, &S, &R, S.CalculatedOpacity, false);
    if (S.PropertySet.test(cspBackgroundImage) && !S.Background()->Gradient.Stops.empty())
        Element.FillGradientRect(Placed);
}
