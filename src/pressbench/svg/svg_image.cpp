/*
 * Sizes, loads and paints images in a drawing, and places HTML boxes inside it. For an image,
 * attributes settle the URL, layout fetches it unless the document loads lazily, and painting
 * computes the size, applies the mask and draws, fetching late when lazy. The image pointer is
 * borrowed from the document's cache, so it is checked against that cache before use and can be
 * fetched again from the kept URL. The HTML box turns its x and y into left and top and relies on
 * forced absolute positioning for them to take effect.
 */
#include "pressbench/svg/svg_image.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/svg/svg_clip_mask.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_values.h"

#include <cmath>

namespace {

bool CanvasRecordsReferences(const THtDocument* Doc)
{
    return Doc && Doc->CanvasClass() && Doc->CanvasClass()->GetFlags().Has(hcfSupportsImageRef);
}

bool Explicit(const TMeasure& M)
{
    return M.Flags.Has(mfNotAuto);
}

// A transform-origin axis: keywords name edges of the box, a length or a
// percentage of the box size is taken as it is.
float OriginAxis(TMeasure M, float Start, float Size, TMeasureFlag StartKeyword, TMeasureFlag EndKeyword)
{
    // With Start 10 and Size 40, the start keyword gives 10, the centre 30 and the end keyword 50.
    // Start is not added to a length or percentage.
    if (M.Flags.Has(StartKeyword))
        return Start;
    if (M.Flags.Has(EndKeyword))
        return Start + Size;
    if (M.Flags.Has(mfCenter))
        return Start + Size / 2;
    // Percentages resolve against whole units: a Size of 50.7 counts as 50. M is a copy, so its
    // pointer to this local does not outlive the call.
    const float Base = std::trunc(Size);
    M.Parent = &Base;
    return M.GetValue();
}

}  // namespace

// ---------------------------------------------------------------------------
// TSVGImageElement

void TSVGImageElement::ParseAttribute(const QString& Param, const QString& Value)
{
    // href beats xlink:href in either order: it overwrites an earlier xlink:href, and HrefSeen
    // blocks a later one. A data: URL is kept undecoded so its payload is not altered.
    const QString Before = ImageUrl;
    if (Param == u"href")
        HrefSeen = true;
    if (Param == u"src")
        ImageUrl = Value;
    else if (Param == u"href" || (Param == u"xlink:href" && !HrefSeen))
        ImageUrl = Value.startsWith(u"data:") ? Value : DecodeFormURL(Value);
    // The old image no longer matches the URL. Asking for a recalculation lets CalcBoxes fetch the
    // new one when loading is eager.
    if (ImageUrl != Before && Image) {
        Image = nullptr;
        if (Document)
            Document->NeedRecalc = true;
    }
    TSVGBaseElement::ParseAttribute(Param, Value);
}

void TSVGImageElement::LoadSvgImage()
{
    if (ImageUrl.isEmpty() || !Document)
        return;
    Image = Document->GetImage(ImageUrl, this, CanvasRecordsReferences(Document));
    // Remembered so that ForgetReplacedImage can tell when the document has switched to another
    // image list.
    ImageCache = &Document->ImageList();
    if (!Image) {
        // Not tried again until another reference is parsed.
        ImageUrl.clear();
        return;
    }
    if (Image->IsValid() && Image->Animated)
        Document->Flags.Include(efHasAnimatedImages);
}

// Must run before Image is dereferenced. It compares cache addresses only and does not touch the
// image, which may have gone with its old cache.
void TSVGImageElement::ForgetReplacedImage()
{
    if (Image && (!Document || ImageCache != &Document->ImageList()))
        Image = nullptr;
}

// CSS sizes override the natural size times zoom, which is cut to whole units. When only one is
// given, a valid image supplies the other by its ratio: a 200 by 100 image with width 50 gets
// height 25. With both given the ratio is ignored. Without a valid image a missing size stays 0,
// and negative results become 0.
void TSVGImageElement::SvgImageSize()
{
    ForgetReplacedImage();
    TSVGElementStyle* S = SvgStyle();
    const bool Valid = Image && Image->IsValid() && Image->Width > 0 && Image->Height > 0;
    float W = 0;
    float H = 0;
    if (Valid) {
        W = std::trunc(float(Image->Width) * S->Zoom());
        H = std::trunc(float(Image->Height) * S->Zoom());
    }
    TMeasure CW;
    TMeasure CH;
    S->Width(CW);
    S->Height(CH);
    const bool HasW = Explicit(CW);
    const bool HasH = Explicit(CH);
    if (HasW) {
        W = SvgMeasurePx(CW);
        if (!HasH && Valid)
            H = float(Image->Height) / float(Image->Width) * W;
    }
    if (HasH) {
        H = SvgMeasurePx(CH);
        if (!HasW && Valid)
            W = float(Image->Width) / float(Image->Height) * H;
    }
    ContentWidth = std::max(0.0f, W);
    ContentHeight = std::max(0.0f, H);
}

// Uses ContentWidth and ContentHeight as they stand, so SvgImageSize has to come first.
TRectF TSVGImageElement::ImageRect()
{
    TSVGElementStyle* S = SvgStyle();
    const float X = SvgMeasurePx(S->X);
    const float Y = SvgMeasurePx(S->Y);
    return TRectF{X, Y, X + ContentWidth, Y + ContentHeight};
}

void TSVGImageElement::CalcBoxes(TFlow* Flow)
{
    if (Display() == dsNone)
        return;
    ForgetReplacedImage();
    TSVGBaseElement::CalcBoxes(Flow);
    // Under lazy loading the fetch is left to DrawImage, which makes it only once the image's
    // place is in view.
    if (!Image && Document && !Document->LazyImageLoading)
        LoadSvgImage();
}

// Makes the same eager fetch as CalcBoxes, but without laying out, and asks IsSvgRenderable
// instead of testing Display.
void TSVGImageElement::BoxForUse()
{
    ForgetReplacedImage();
    if (!Image && Document && !Document->LazyImageLoading && IsSvgRenderable(this))
        LoadSvgImage();
}

void TSVGImageElement::ClearJointMatrices()
{
    TSVGBaseElement::ClearJointMatrices();
    // Only the borrowed pointer is dropped. ImageUrl stays, so the next layout, or the next paint
    // under lazy loading, fetches the image again.
    Image = nullptr;
}

void TSVGImageElement::DrawInnerElements(TFlow* /*Flow*/, const THtDrawInfo& /*DI*/)
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!Surface)
        return;
    SvgImageSize();
    OuterRect = ImageRect();
    // ApplySvgMask reports whether it left a saved canvas state, which must be restored exactly
    // once after drawing.
    const bool Masked = ApplySvgMask(this, *Surface);
    DrawImage(OuterRect);
    if (Masked)
        Surface->RestoreState();
}

// Needs a Document with a surface; neither is tested here. Only the corner of R is used, since the
// size is computed afresh.
void TSVGImageElement::DrawImage(const TRectF& R)
{
    THtCanvas& Surface = *Document->Surface;
    SvgImageSize();
    const float Opacity = Clamp01(SvgStyle()->CalculatedOpacity);
    TRectF T{R.Left, R.Top, R.Left + ContentWidth, R.Top + ContentHeight};
    // An image not loaded yet has no size: its place decides.
    const TRectF Probe{T.Left, T.Top, std::max(T.Right, T.Left + 1), std::max(T.Bottom, T.Top + 1)};
    // Without an image or CSS sizes T is empty, so a probe at least 1 by 1 is tested instead. An
    // image outside the view returns here without being fetched.
    if (!Surface.DocumentRectInView(Image ? T : Probe))
        return;
    if (!Image && Document->LazyImageLoading) {
        LoadSvgImage();
        // The natural size is known only now, so the rectangle is computed again.
        SvgImageSize();
        T = TRectF{R.Left, R.Top, R.Left + ContentWidth, R.Top + ContentHeight};
    }
    // A canvas class that records image references is still handed an image that is not valid;
    // other classes skip it.
    if (!Image || (!Image->IsValid() && !Surface.ClassType()->GetFlags().Has(hcfSupportsImageRef)))
        return;
    Surface.DrawImage(*Image, T, Opacity);
}

bool TSVGImageElement::ContainsPoint(bool /*SelfOnly*/, bool Outside, float X, float Y)
{
    // Size and OuterRect are refreshed even when the answer is false, because hit testing may come
    // before any paint.
    SvgImageSize();
    OuterRect = ImageRect();
    if (Outside || Display() == dsNone)
        return false;
    TPointF P{X, Y};
    MapPoint(P);
    return PtFInRectF(OuterRect, P);
}

// ---------------------------------------------------------------------------
// TSVGForeignObject

void TSVGForeignObject::FindContainer()
{
    TStyledHTMLNode* Found = nullptr;
    for (THtNode* P = Parent(); P && !Found; P = P->Parent())
        if (auto* Svg = dynamic_cast<TSVGElement*>(P))
            Found = Svg;
    if (!Found)
        Found = Document;
    // The font size setup is repeated only when the container really changes.
    if (Found != Container) {
        Container = Found;
        InitStyleFontSize();
    }
}

void TSVGForeignObject::ParseAttribute(const QString& Param, const QString& Value)
{
    TElement::ParseAttribute(Param, Value);
    // Presentation attributes become CSS declarations, so they take part in style calculation. The
    // base class has already seen each attribute.
    if (Param == u"display" || Param == u"font-size" || Param == u"opacity" || Param == u"transform"
        || Param == u"text-anchor")
        AddVirtualCSS2(Param, Value);
    else if (Param == u"font-family")
        AddVirtualCSS2(Param, u'\'' + Value + u'\'');
    else if (Param == u"visibility")
        AddVirtualCSS2(Param, SvgVisibilityValue(Value));
    else if (Param == u"x")
        AddVirtualCSS2(QStringLiteral("left"), Value);
    else if (Param == u"y")
        AddVirtualCSS2(QStringLiteral("top"), Value);
}

bool TSVGForeignObject::CalcStyle(TCSSStyleSheet* Styles)
{
    const bool Changed = TElement::CalcStyle(Styles);
    // Set after the base calculation, which could otherwise put the style sheet's position and
    // z-index back. The result reports only what the base found changed.
    if (TElementStyle* S = Style()) {
        S->FPosition = epAbsolute;
        S->ZIndex = 0;
    }
    return Changed;
}

void TSVGForeignObject::DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI)
{
    // Works on a copy, so the caller's offsets stay intact for whatever it draws next.
    THtDrawInfo Local = DI;
    Local.CX = 0;
    Local.CY = 0;
    TElement::DrawInnerElements(Flow, Local);
}

// The box comes from OuterRect, so the passed position is ignored.
void TSVGForeignObject::GetTransformOrigin(float& OX, float& OY, TTransform& T, float /*CX*/, float /*CY*/) const
{
    const TRectF& R = OuterRect;
    OX = OriginAxis(T.OriginX, R.Left, R.Right - R.Left, mfLeft, mfRight);
    OY = OriginAxis(T.OriginY, R.Top, R.Bottom - R.Top, mfTop, mfBottom);
}
