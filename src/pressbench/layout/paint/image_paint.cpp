/*
 * Paints an image element: its picture or alternative content, the placeholder for a missing
 * picture, the selection tint, the sizing preview and the border. DrawInline and DrawBlock let the
 * base class draw with the border held back, then add the border on top. DrawInnerElements chooses
 * between alternative content and DrawImage. DrawImage can also load and size the picture while
 * painting, and then marks the document for a repaint and, for elements in the flow, a new layout.
 */
#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/image_loader.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <cmath>
#include <optional>

namespace {

TRectF Shifted(const TRectF& R, float DX, float DY)
{
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

// Tests whether a radius property is set, not its value, so an explicit radius of 0 counts as
// well.
bool HasBorderRadius(const TElementStyle& S)
{
    for (TCSSProperty P : {cspBorderRadius, cspBorderTopLeftradius, cspBorderTopRightRadius, cspBorderBottomLeftRadius,
                           cspBorderBottomRightRadius})
        if (S.PropertySet[P])
            return true;
    return false;
}

// A CSS side set to a definite length below 18 pixels.
bool TinyCssSide(TElementStyle* S, bool Width, bool& Set)
{
    TMeasure M;
    if (Width)
        S->Width(M);
    else
        S->Height(M);
    // Set reports any declared size, even one that is not tiny or not definite, so that the caller
    // knows CSS overrides the attribute on this side.
    Set = !M.GetAuto();
    return IsDefiniteMeasure(M) && M.GetValue() < 18;
}

// An attribute size of 0 to 17 pixels ("12", "12px").
bool TinyAttribute(const QString& Text, bool& Given)
{
    QString T = Text.trimmed().toLower();
    if (T.endsWith(u"px"))
        T.chop(2);
    bool Ok = false;
    const int V = T.toInt(&Ok);
    // Given is true for any whole number, so 200 is given but not tiny. Text such as 50% or 12.5
    // does not parse and counts as not given.
    Given = Ok;
    return Ok && V >= 0 && V <= 17;
}

}  // namespace

// Does nothing while FBorderAllowed is off, which is how DrawInline and DrawBlock suppress a
// border drawn from within the base class.
void TImageElement::DrawBorder(const THtDrawInfo& DI)
{
    if (FBorderAllowed)
        TElement::DrawBorder(DI);
}

void TImageElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    FBorderAllowed = false;
    TElement::DrawInline(Flow, DI);
    // The flag must be back on before the call below, or DrawBorder would skip the border here
    // too.
    FBorderAllowed = true;
    if (Flags.Has(efHasBorder) && VisibleInBand(DI.CX, DI.CY))
        DrawBorder(DI);
}

void TImageElement::DrawBlock(TFlow* Flow, const THtDrawInfo& DI)
{
    if (Document && Document->Paged && !AltMode()) {
        // Has to run before the outer box is set, which is built from ContentWidth and
        // ContentHeight. A left edge of 5, content of 100, inner extras of 20 and outer extras of
        // 10 put the right edge at 135.
        CalcImageSize();
        // The picture's size is the content box: its paddings, borders and
        // margins come around it, or the border is drawn over the picture.
        OuterRect.Right = OuterRect.Left + ContentWidth + InnerDeltaX() + OuterDeltaX();
        OuterRect.Bottom = OuterRect.Top + ContentHeight + InnerDeltaY() + OuterDeltaY();
    }
    FBorderAllowed = false;
    TElement::DrawBlock(Flow, DI);
    FBorderAllowed = true;
    if (Flags.Has(efHasBorder))
        DrawBorder(DI);
}

void TImageElement::DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!S || !Surface)
        return;
    if (AltMode()) {
        // Declared outside the if so that the clip still holds while the base class draws.
        // Alternative content is clipped only when CSS sets a side, since it may be larger than
        // that box.
        std::optional<TCanvasStateGuard> Saved;
        if (CssSideSet(true) || CssSideSet(false)) {
            Saved.emplace(*Surface);
            Surface->IntersectClip(Shifted(PaddingRect(), DI.CX, DI.CY));
        }
        TElement::DrawInnerElements(Flow, DI);
        return;
    }
    // The picture is drawn only in the pass for its own z-index.
    if (S->ZIndex == DI.ZIndex)
        DrawImage(InnerRect(), DI);
}

void TImageElement::SizeAfterLoad()
{
    Document->NeedRepaint = true;
    // Absolute, fixed and running elements take no room in the flow, so a new size needs a repaint
    // but no layout of the rest. Document must not be null here.
    const TElementPosition P = Position();
    if (P != epAbsolute && P != epFixed && P != epRunning)
        Document->NeedRecalc = true;
    CalcImageSize();
}

void TImageElement::DrawImage(const TRectF& Rect, const THtDrawInfo& DI)
{
    THtDocument* Doc = Document;
    TElementStyle* S = Style();
    THtCanvas* Surface = Doc ? Doc->Surface.get() : nullptr;
    if (!Surface || !S || !Doc->ShowImages)
        return;
    // FSizedAfterLoad lets this happen once per element; a picture whose size stays 0 would
    // otherwise ask for a new layout on each paint.
    if ((ContentWidth == 0 || ContentHeight == 0) && PictureValid() && !FSizedAfterLoad) {
        FSizedAfterLoad = true;
        SizeAfterLoad();
    }
    // The layout gives a CSS-sized box no content size while its picture
    // is missing: the placeholder takes the picture's own sizing.
    if (!PictureValid() && (ContentWidth == 0 || ContentHeight == 0))
        CalcImageSize();
    const TRectF R = Shifted(Rect, DI.CX, DI.CY);
    if (HI && HI->Animated && Surface->DocumentRectInView(R))
        Doc->Flags.Include(efHasAnimatedImages);
    const TRectF Box{R.Left, R.Top, R.Left + ContentWidth, R.Top + ContentHeight};
    // Leaving here when the box is out of view is what makes the loading below lazy: only images
    // that come into view are fetched.
    if (!RectInView(Box))
        return;
    if (!HI && Doc->LazyImageLoading) {
        LoadImage();
        if (HI)
            SizeAfterLoad();
    }
    const bool AddressOnly = Surface->ClassType()->GetFlags().Has(hcfSupportsImageRef);
    // A canvas that supports image references can draw from HI before the picture itself is valid.
    // Either way HI must exist, because it is dereferenced below.
    const bool Drawable = PictureValid() || (HI && AddressOnly);
    const float Opacity = Flags.Has(efDrag) ? 0.2f : S->CalculatedOpacity;
    const bool Sized = ContentWidth > 0 && ContentHeight > 0;
    if (Drawable) {
        {
            // The inner scope ends the rounded clip before the selection tint is drawn. No clip is
            // set when RoundedBoxPathXY returns no path.
            std::optional<TCanvasStateGuard> Saved;
            if (Flags.Has(efHasBorder) || HasBorderRadius(*S)) {
                Saved.emplace(*Surface);
                if (std::unique_ptr<THtPath> Path = RoundedBoxPathXY(*this, Shifted(BorderRect(), DI.CX, DI.CY)))
                    Surface->IntersectClip(*Path);
            }
            if (Sized)
                Surface->DrawImage(*HI, Box, Opacity);
        }
        if (!Doc->Selection.Empty() && !Doc->HideSelection && Doc->Selection.InSelection(this)) {
            if (Doc->BlendedSelection) {
                Doc->AddSelectionRect(R);
            } else {
                // The system colour's own alpha is replaced by 0x30, about 19 percent, so the
                // picture stays visible under the tint.
                const quint32 Highlight = (SystemColorToARGB(QStringLiteral("highlight")) & 0xFFFFFFu) | 0x30000000u;
                Surface->FillRectangle(Surface->GetBrush(AdaptBackColor(Highlight)), Box.Left, Box.Top, ContentWidth,
                                       ContentHeight);
            }
        }
    } else if (Sized && Opacity > 0) {
        // With background loading or in a paged document the placeholder waits until there is no
        // image object or its load has failed, so pictures still on their way do not flash an
        // outline.
        const bool Settled = !HI || HI->LoadState == hisFailed;
        if (((!Doc->BackgroundImageLoading && !Doc->Paged) || Settled) && !HidesPlaceholder())
            DrawPlaceholder(Box);
    }
    if (Doc->SizingElement == this)
        DrawSizingPreview(DI);
}

bool TImageElement::HidesPlaceholder() const
{
    if (!Document || !Document->BrokenImageAlt)
        return false;
    TElementStyle* S = Style();
    if (!S)
        return false;
    bool CssW = false;
    bool CssH = false;
    // One tiny side is enough to hide the placeholder. An early true also ends the method, so both
    // flags are filled whenever the code below reads them.
    if (TinyCssSide(S, true, CssW) || TinyCssSide(S, false, CssH))
        return true;
    bool AttrW = false;
    bool AttrH = false;
    // The attribute is read only when CSS leaves that side unset: width 1 hides the placeholder,
    // but not if CSS makes the image 200 pixels wide.
    if (!CssW && TinyAttribute(GetAttribute(u"width"), AttrW))
        return true;
    if (!CssH && TinyAttribute(GetAttribute(u"height"), AttrH))
        return true;
    // An image without any size is hidden only if its alt attribute is present and empty; a
    // missing alt keeps the placeholder.
    const bool NoSize = !CssW && !CssH && !AttrW && !AttrH;
    return NoSize && HasAttribute(u"alt") && GetAttribute(u"alt").isEmpty();
}

void TImageElement::DrawPlaceholder(const TRectF& R)
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!Surface)
        return;
    const float W = R.Right - R.Left;
    const float H = R.Bottom - R.Top;
    // The pen is a reference obtained from the canvas, so its style is put back to solid at the
    // end to keep dashes out of later drawing.
    THtPen& Pen = Surface->GetPen(AdaptForeColor(0xFFDDDDDDu), 1);
    Pen.SetStyle(W > 20 || H > 20 ? hpsDash : hpsSolid);
    // Hugely magnified placeholders are filled instead: a dashed outline
    // would be all the viewer sees.
    const THtMatrixData* M = Surface->CurrentMatrix();
    // The sum of both axis scales is 2 at normal size, which is also assumed without a matrix. The
    // limit of 10 therefore means about five times magnification.
    const float Scale = M ? std::fabs(M->M11()) + std::fabs(M->M22()) : 2;
    if (Scale < 10)
        Surface->DrawRectangle(Pen, R.Left, R.Top, W, H);
    else
        Surface->FillRectangle(Surface->GetBrush(AdaptBackColor(0x50505050u)), R.Left, R.Top, W, H);
    Pen.SetStyle(hpsSolid);
}

// Relies on DrawImage having checked Document and its surface.
void TImageElement::DrawSizingPreview(const THtDrawInfo& DI)
{
    THtCanvas* Surface = Document->Surface.get();
    if (!PictureValid())
        return;
    TRectF Sizing;
    SelectionFrameRect(Sizing);
    Sizing = Shifted(Sizing, GetSurfaceLeft(), GetSurfaceTop());
    if (Document->SizingFreeAspect) {
        std::unique_ptr<THtPath> Veil = Document->CanvasClass()->PathClass()->Create();
        // The part outside the sizing rectangle is veiled: it will be cut.
        const TRectF B = Shifted(BorderRect(), DI.CX, DI.CY);
        // Both rectangles share one path and winding fill is not requested; with it, two
        // rectangles running the same way would fill solid and veil the kept part too.
        Veil->AddRectangle(B);
        Veil->AddRectangle(Sizing);
        Veil->CloseFigure();
        Surface->FillPath(Surface->GetBrush(AdaptBackColor(0xBBFFFFFFu)), *Veil);
        return;
    }
    // With a fixed aspect nothing is cut, so the whole picture is shown half transparent at its
    // new size.
    Surface->DrawImage(*HI, Sizing, 0.5f);
}
