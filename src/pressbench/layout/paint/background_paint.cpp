/*
 * Paints element backgrounds in the order colour, picture, gradient. FillBackground settles the
 * rectangle first, with special cases for the body, inline elements and pages, and then passes it
 * to a short-lived painter for the colour and gradient and to PaintBackgroundImage for the
 * picture. Parts that belong to a page band are skipped there. Percentages in the shared style are
 * resolved by binding a base length to a measure through guards, so a value must be read while its
 * guard is alive. Loading changes the style's background record: a failed picture loses its URL
 * and later calls skip it.
 */
#include "pressbench/layout/paint/background_paint.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/gradient_pattern.h"
#include "pressbench/layout/paint/gradient_raster.h"
#include "pressbench/layout/paint/gradient_tiles.h"
#include "pressbench/layout/paint/measure_base_guard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The length of a linear gradient's line at Angle (degrees, 0 upwards,
// clockwise) through a box W x H: the line ends where lines at right angles
// to it touch the corners.
float GradientLineLength(float Angle, float W, float H)
{
    // Angle 90 gives the width and 180 the height. For 45 degrees in a box of 200 x 100 the line
    // is 0.7071 * (200 + 100), about 212 long.
    const double A = double(Angle) * std::numbers::pi / 180;
    return float(std::fabs(W * std::sin(A)) + std::fabs(H * std::cos(A)));
}

TRectF Moved(const TRectF& R, float DX, float DY)
{
    return TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

bool VisibleColor(quint32 Color)
{
    return Color != CSSNoColor && (Color >> 24) != 0;
}

bool DeclaresBackgroundImage(TElementStyle& S)
{
    return S.PropertySet.test(cspBackgroundImage);
}

bool SizeFillsArea(TBackgroundSize Kind)
{
    return Kind == bsCover || Kind == bsContain;
}

// For cover and contain the size follows from the area and the picture's ratio, so any lengths in
// SizeX and SizeY are ignored.
bool DeclaredSize(const TElementBackground& B, const TMeasure& M)
{
    return !SizeFillsArea(B.SizeKind) && !M.GetAuto();
}

// The box whose background is painted: the border box, or an inline
// element's first line fragment.
TRectF BackgroundBox(TElement& E)
{
    if (E.Display() == dsInline && E.FirstRun())
        return E.Rects(0);
    return E.BorderRect();
}

// The surface's view in document coordinates.
TRectF SurfaceView(THtCanvas& C)
{
    // The inverse matrix leads from surface pixels back to document units: at a scale of 2, a
    // viewport 800 wide shows 400 units.
    THtMatrixData Back = *C.CurrentMatrix();
    Back.Inverse();
    const TRect& V = C.Scene.ViewPort;
    return Back.TransformRect(TRectF{float(V.Left), float(V.Top), float(V.Right), float(V.Bottom)});
}

// Raises the top to the page content's top and lowers the bottom to the
// page bottom.
void ClampToPage(THtDocument& Doc, TRectF& R)
{
    R.Top = std::max(R.Top, Doc.MarginTop + Doc.PaddingTop);
    R.Bottom = std::min(R.Bottom, Doc.PageBottom());
}

// Keeps plain references to the element, its style and the canvas, so it must not outlive the call
// that creates it.
class TBackgroundPainter
{
public:
    TBackgroundPainter(TElement& AE, TElementStyle& AS, THtCanvas& AC) : E(AE), S(AS), C(AC) {}

    void ColourLayer(const THtDrawInfo& DI, const TRectF& R, quint32 Colour, bool IsBody)
    {
        THtBrush* Brush = S.CreateBGColorBrush(E.AdaptBackColor(Colour), S.CalculatedOpacity);
        if (!Brush)
            return;
        // An element laid out in lines has no single box to fill; each visible fragment is filled
        // instead and R is not used.
        if (E.LineBlocks && E.LineBlocks->Count() > 0 && !E.IsText()
            && (E.Display() == dsInline || E.Display() == dsNone || E.Display() == dsInlineFlex)) {
            InlineFills(DI, *Brush);
            return;
        }
        // The brush's alpha is tested, not the colour's, because the brush is made with the
        // element's opacity. Clearing ignores R and fills the entire surface, which suits the
        // screen only; a translucent body has to be blended over R instead.
        if (IsBody && (Brush->Color() >> 24) == 0xFF && !E.Document->Paged) {
            C.Clear(Brush->Color());
            return;
        }
        BoxFill(R, *Brush);
    }

    // Paints the gradient into R itself (a declared size replaces R's);
    // nothing without height.
    void GradientLayer(TRectF R)
    {
        // On screen on the whole pixels the colour layer and the border fill.
        R = PixelSnappedBox(E, R);
        TElementBackground& B = *S.Background();
        float W = R.Right - R.Left, H = R.Bottom - R.Top;
        // A declared width or height moves the right or bottom edge while the top-left corner
        // stays, and the rounded outline below then follows the new size.
        if (DeclaredSize(B, B.SizeX)) {
            W = float(B.SizeX.GetZoomedValue());
            R.Right = R.Left + W;
        }
        if (DeclaredSize(B, B.SizeY)) {
            H = float(B.SizeY.GetZoomedValue());
            R.Bottom = R.Top + H;
        }
        if (!(H > 0))
            return;
        const TRectF Layer{R.Left, R.Top, R.Left + W, R.Top + H};
        std::unique_ptr<THtPath> Path = RoundedBoxPath(E, R);
        // Some radial gradients need a painter of their own, which gets the outline. The others
        // can be expressed as a single brush.
        if (B.Gradient.Kind == 1 && NeedsRadialShapePainter(E, W, H)) {
            PaintRadialGradient(E, Layer, Path.get());
            return;
        }
        std::unique_ptr<THtBrush> Brush = LayerBrush(Layer, R, W, H);
        if (Brush)
            C.FillPath(*Brush, *Path);
    }

    // The brush of a linear or circular (farthest corner) gradient over the
    // layer rectangle.
    std::unique_ptr<THtBrush> LayerBrush(const TRectF& Layer, const TRectF& Fill, float W, float H)
    {
        TGradient& G = S.Background()->Gradient;
        if (G.Stops.empty())
            return nullptr;
        std::vector<float> Pos(G.Stops.size());
        std::vector<quint32> Colors(G.Stops.size());
        const bool Radial = G.Kind == 1;
        const bool Down = !Radial && G.Direction == gsBottom && G.Angle == 180;
        // An angle leaves the direction at its default: the stops then lie
        // along the line through the box at that angle.
        const float Base = Radial ? W : G.Direction == gsBottom ? GradientLineLength(G.Angle, W, H) : W;
        for (std::size_t i = 0; i < G.Stops.size(); ++i) {
            TGradientStop& Stop = G.Stops[i];
            Colors[i] = ScaleColorAlpha(Stop.Color, S.CalculatedOpacity);
            // Binds percentages in this stop to Base for one pass of the loop.
            TMeasureBaseGuard Guard(Stop.Position, &Base, &S);
            // A final stop at 100% is set to exactly 1, without the rounding that multiplying by
            // the height and dividing again could bring.
            if (Down && Stop.Position.FMUnit == muPercent && Stop.Position.FValue == 100)
                Pos[i] = 1.0f;
            else
                Pos[i] = std::fabs(Base) <= 0.5f ? 0 : float(Stop.Position.GetZoomedValue()) / Base;
        }
        std::unique_ptr<THtBrush> Brush = CanvasClassOf(E)->BrushClass()->Create();
        if (!Radial) {
            Brush->CreateGradient(Layer, 0, 0, G.Angle, Layer);
            Brush->SetGradientColors(Pos, Colors);
            return Brush;
        }
        float CX, CY;
        {
            // Percentages of the centre refer to the layer's width and height. The values are read
            // inside this block because the guards end with it.
            TMeasureBaseGuard GX(G.CenterX, &W);
            TMeasureBaseGuard GY(G.CenterY, &H);
            CX = float(G.CenterX.GetZoomedValue());
            CY = float(G.CenterY.GetZoomedValue());
        }
        // The farther side in each direction leads to the farthest corner. For a layer of 100 x 80
        // with its centre at 40,0, the distances are 60 and 80 and the radius is 100.
        const double RX = std::max(CX, W - CX), RY = std::max(CY, H - CY);
        const float Radius = float(std::sqrt(RX * RX + RY * RY));
        Brush->CreateRadialGradient(Layer.Left, Layer.Top, Layer.Left + CX, Layer.Top + CY, Layer.Left + CX,
                                    Layer.Top + CY, Radius, THtMatrixData());
        Brush->SetGradientColors(Pos, Colors);
        Brush->FillRect = Fill;
        return Brush;
    }

private:
    bool Rounded() { return !S.BorderOneRadius(1000, 0, 0); }

    // Without smoothing, the edges of a rectangle are not blended with what lies beside it.
    // Smoothing is on afterwards, which the rounded fills rely on.
    void SharpFill(THtBrush& Brush, const TRectF& R)
    {
        C.SetSmoothingMode(false);
        C.FillRectangle(Brush, R);
        C.SetSmoothingMode(true);
    }

    void InlineFills(const THtDrawInfo& DI, THtBrush& Brush)
    {
        const bool Bordered = S.BorderPresent();
        for (const TLineFragment& Fragment : E.VisibleLineFragments()) {
            TRectF R = Fragment.R;
            // The hanging part of a fragment lies outside its rectangle and is added on the right
            // so that it is filled as well.
            R.Right += Fragment.Hang;
            R = Moved(R, DI.CX, DI.CY);
            if (Bordered) {
                // The fill reaches to the middle of each border: a left border of 4 moves the left
                // edge in by 2.
                R.Left += S.BorderLeftWidthPx() / 2;
                R.Top += S.BorderTopWidthPx() / 2;
                R.Right -= S.BorderRightWidthPx() / 2;
                R.Bottom -= S.BorderBottomWidthPx() / 2;
            }
            if (!Rounded()) {
                SharpFill(Brush, R);
                continue;
            }
            std::unique_ptr<THtPath> Path = RoundedBoxPath(E, R);
            C.FillPath(Brush, *Path);
        }
        C.SetSmoothingMode(true);
    }

    void BoxFill(const TRectF& R, THtBrush& Brush)
    {
        if (!Rounded()) {
            SharpFill(Brush, R);
            return;
        }
        const float W = R.Right - R.Left, H = R.Bottom - R.Top;
        float RX, RY;
        S.MaxBorderRadiusXY(RX, RY);
        C.SetSmoothingMode(true);
        // One pair of radii fits all corners, so the canvas can draw the shape itself and the
        // first pair stands for the rest. Without resolved pairs, the largest radii are limited to
        // half the shorter side. Corners that differ need the path below.
        if (S.BorderOneRadius(1000, RX, RY)) {
            THtCornerRadii Radii;
            if (S.BorderCornerRadii(Radii, H, W)) {
                C.FillRoundRect(Brush, R, Radii[0].Rx, Radii[0].Ry);
                return;
            }
            const float Half = std::min(W, H) / 2;
            C.FillRoundRect(Brush, R, std::min(RX, Half), std::min(RY, Half));
            return;
        }
        std::unique_ptr<THtPath> Path = RoundedBoxPath(E, R);
        C.FillPath(Brush, *Path);
    }

    TElement& E;
    TElementStyle& S;
    THtCanvas& C;
};

}  // namespace

bool IsTableCellBox(const TElement& Element)
{
    return Element.Display() == dsTableCell || Element.Flags.Has(efTableCell);
}

bool IsSelectedCell(TElement& Element)
{
    const THtDocument* Doc = Element.Document;
    return Doc && IsTableCellBox(Element) && !Doc->HideSelection && Doc->Selection.FullSelected(&Element);
}

quint32 SelectedCellColor()
{
    // Keeps the system highlight's colour but replaces its alpha with 0x30, about 19%: 0xFF3399FF
    // becomes 0x303399FF, so what lies beneath shows through.
    return (SystemColorToARGB(QStringLiteral("highlight")) & 0x00FFFFFFu) | 0x30000000u;
}

void BackgroundTileSize(TElementBackground& B, float Wa, float Ha, float IW, float IH, float& TW, float& TH)
{
    if (SizeFillsArea(B.SizeKind) && IW >= 1 && IH >= 1) {
        const float Ratio = IW / IH;
        // Wa < Ha * Ratio means that a tile as high as the area would be too wide for it. In an
        // area of 200 x 100 with a square picture it is false: contain takes the height and gives
        // 100 x 100, cover takes the width and gives 200 x 200.
        if ((B.SizeKind == bsContain) != (Wa < Ha * Ratio)) {
            TW = Ha * Ratio;
            TH = Ha;
        } else {
            TW = Wa;
            TH = Wa / Ratio;
        }
        return;
    }
    // Starts from the picture's natural size, which also serves cover and contain when the picture
    // is smaller than one pixel in either direction.
    TW = IW;
    TH = IH;
    TMeasureBaseGuard SX(B.SizeX, &Wa);
    TMeasureBaseGuard SY(B.SizeY, &Ha);
    const bool HasX = DeclaredSize(B, B.SizeX), HasY = DeclaredSize(B, B.SizeY);
    if (HasX)
        TW = B.SizeX.GetValue();
    if (HasY)
        TH = B.SizeY.GetValue();
    // With one length declared, the other follows the picture's ratio: a 40 x 20 picture with
    // width 100 becomes 100 x 50. With both declared, the picture may be distorted.
    if (HasX && !HasY && IW != 0)
        TH = TW * IH / IW;
    else if (HasY && !HasX && IH != 0)
        TW = IW / IH * TH;
}

// Counts the whole tiles to add on each side of Low..High so that ClipLow..ClipHigh is covered.
// Size must be positive; the callers here ensure at least 1.
void CoverClipByTiles(float Low, float High, float ClipLow, float ClipHigh, float Size, bool Centred, int& Before,
                      int& After)
{
    // The 0.01 keeps rounding noise from costing a tile: with Size 20, a gap of 40.005 needs 2
    // tiles and a gap of 50 needs 3. A clip edge inside the range gives a negative gap and counts
    // as 0.
    const auto Count = [Size](float Gap) { return int(std::clamp(std::ceil((Gap - 0.01f) / Size), 0.0f, 1e6f)); };
    Before = Count(Low - ClipLow);
    After = Count(ClipHigh - High);
    // A centred pattern is placed from the middle of the range, which moves by half a tile for
    // each extra tile on one side. An even difference keeps that move to whole tiles: 1 before and
    // 2 after becomes 1 and 3, moving the middle by exactly one tile.
    if (Centred && (After - Before) % 2 != 0)
        ++After;
}

void TElement::FillBackground(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    if (!S || !Doc || !Doc->Surface || !Doc->CanvasClass())
        return;
    // A fully selected cell is painted even if it has no background of its own.
    const bool SelectedCell = IsSelectedCell(*this);
    const bool Present = S->BackgroundPresent();
    if (!Present && !SelectedCell)
        return;
    if (!VisibleInBand(DI.CX, DI.CY) || std::fabs(S->CalculatedOpacity) < 1e-4f || ClipsBackgroundToText(this))
        return;
    THtCanvas& C = *Doc->Surface;
    const bool IsBody = this == Doc->BodyElement;
    // A root with a background of its own leaves the body its own box.
    const bool CanvasBody = IsBody && BodyBackgroundIsCanvas(*this);
    TRectF R = Moved(BackgroundBox(*this), DI.CX, DI.CY);
    // A body that stands for the canvas covers all that is visible, not just its box. On a page
    // the rectangle below replaces this one.
    if (CanvasBody)
        R = SurfaceView(C);
    if (Doc->Paged && !InAbsoluteContext()) {
        if (IsBody)
            R = TRectF{MarginLeft, MarginTop, Doc->CalcWidth() - MarginRight, Doc->PageBottom()};
        else
            ClampToPage(*Doc, R);
    }
    // Comes after the general page clamping because it replaces its result. Until the body is
    // completely drawn, the fill runs to the page bottom; on the page where the body ends, it
    // stops with the box.
    if (IsBody && BodyBackgroundCoversPage(*this)) {
        R = Moved(BorderRect(), DI.CX, DI.CY);
        ClampToPage(*Doc, R);
        if (!Flags.Has(efCompletelyDrawn))
            R.Bottom = std::max(R.Bottom, Doc->PageBottom());
    }
    if (!(R.Right > R.Left && R.Bottom > R.Top))
        return;

    TBackgroundPainter Painter(*this, *S, C);
    // The selection tint takes the place of the cell's own colour; the two are not laid over each
    // other.
    const quint32 Colour = SelectedCell ? SelectedCellColor() : S->BackgroundColor();
    TRectF Band;
    // Band only receives output that is not used here; what matters is the answers. An answer of 2
    // from either function leaves the colour out, so that a translucent colour is not laid on
    // twice.
    const int Area = PageBackgroundArea(*this, DI, Band);
    if (VisibleColor(Colour) && Area != 2 && PageBackgroundRect(*this, Band) != 2)
        Painter.ColourLayer(DI, R, Colour, CanvasBody);
    if (!Present || !DeclaresBackgroundImage(*S))
        return;
    // The page band paints both picture and gradient in this case, so neither may be repeated
    // here.
    if (Area == 2 && BackgroundImageReady(*this))
        return;
    TElementBackground& B = *S->Background();
    if (!B.ImageURL.isEmpty())
        PaintBackgroundImage(R, S, nullptr, S->CalculatedOpacity, false);
    if (B.Gradient.Stops.empty())
        return;
    // The page band and tile painters are asked first and answer whether they took the gradient.
    // The body is not offered to the tile painter. Only an unclaimed gradient is drawn as one
    // layer.
    if (PaintPageBandGradient(*this, IsBody) || (!IsBody && PaintElementGradientTiles(*this, DI, R)))
        return;
    Painter.GradientLayer(R);
}

void TElement::PaintBackgroundImage(const TRectF& R, TBaseElementStyle* AStyle, const TRectF* ClipRect, float Opacity,
                                    bool PreviousLayer)
{
    THtDocument* Doc = Document;
    TElementStyle* S = Style();
    if (!Doc || !Doc->ShowImages || !Doc->Surface || !S || !AStyle)
        return;
    TElementBackground& B = *AStyle->Background();
    // The canvas receives B and not the style, so repeat and attachment have to be copied into it
    // before FillImage.
    B.Repeat = AStyle->BackgroundRepeat();
    B.Attachment = AStyle->BackgroundAttachment();
    // The surface sizes a tile by its declared lengths only for bsSize.
    if (B.SizeKind == bsAuto && (!B.SizeX.GetAuto() || !B.SizeY.GetAuto()))
        B.SizeKind = bsSize;
    LoadBackgroundImage();
    if (B.Attachment == baFixed)
        Doc->HasFixedAttachment = true;

    float Progress = 1;
    if (AStyle->Transitions && !AStyle->GetTransitionValue(cspBackgroundImage, Progress))
        Progress = 1;
    // During a transition the earlier picture is painted first, beneath the new one. At a Progress
    // of 0.25 it gets 0.75 of the opacity and the new one 0.25. The PreviousLayer argument stops
    // the nested call from recursing again.
    if (AStyle == S && Progress != 1 && !PreviousLayer)
        PaintBackgroundImage(R, AStyle, ClipRect, Opacity, true);
    const float ElementOpacity = S->Opacity();
    const float LayerOpacity = Opacity * ElementOpacity * (PreviousLayer ? 1 - Progress : Progress);
    THtImage* Image = PreviousLayer ? B.SecondImage : B.Image;
    if (!Image)
        return;

    TRectF A;
    // R counts as the positioning area only for these elements. All others work out their own from
    // the box named by background-origin, whatever rectangle was passed.
    if (this == Doc->BodyElement || this == Doc || Container == this)
        A = R;
    else if (Display() == dsInline && LineBlocks && LineBlocks->Count() > 0)
        A = Moved(Rects(0), MarginLeft, MarginTop);
    else
        switch (AStyle->BackgroundOrigin()) {
        case boContentBox: A = InnerRect(); break;
        case boBorderBox: A = BorderRect(); break;
        default: A = PaddingRect(); break;
        }
    // The body's picture is positioned and sized against the whole document, so its pattern does
    // not depend on the part being painted.
    if (this == Doc->BodyElement) {
        A.Right = A.Left + Doc->CalcWidth();
        A.Bottom = A.Top + Doc->CalcHeight();
    }
    // A caller that gives a clip rectangle has already placed R on the surface, so the offset is
    // added only without one.
    if (!ClipRect)
        A = Moved(A, GetSurfaceLeft(), GetSurfaceTop());
    // On screen the area starts on the pixel its snapped background and
    // border start on, or a fractional offset shifts the picture's rows.
    A = PixelSnappedBox(*this, A);
    float Wa = A.Right - A.Left, Ha = A.Bottom - A.Top;
    float TW = 0, TH = 0;
    BackgroundTileSize(B, Wa, Ha, float(Image->Width), float(Image->Height), TW, TH);
    // Percentage positions refer to the space the tile leaves free: with an area of 300 and a tile
    // of 100, 50% means 100. The value is negative when the tile is larger than the area.
    float FreeX = Wa - TW, FreeY = Ha - TH;
    TMeasureBaseGuard SX(B.SizeX, &Wa);
    TMeasureBaseGuard SY(B.SizeY, &Ha);
    TMeasureBaseGuard PX(B.PositionX, &FreeX);
    TMeasureBaseGuard PY(B.PositionY, &FreeY);

    THtCanvas& C = *Doc->Surface;
    TCanvasStateGuard State(C);
    TRectF T = A;
    const TRectF Clip = ClipRect ? *ClipRect : A;
    // T grows by whole tiles, so the pattern keeps its place while it fills the clip. With T
    // starting at 0, tiles of 50 and a clip starting at -120, three tiles are added and T starts
    // at -150. Cover and contain are left out because their tile size depends on the area itself.
    // Wa and Ha keep the size from before the widening.
    if (ClipRect && !SizeFillsArea(B.SizeKind)) {
        int Before = 0, After = 0;
        if ((B.Repeat == brRepeat || B.Repeat == brRepeatX) && TW >= 1) {
            CoverClipByTiles(T.Left, T.Right, Clip.Left, Clip.Right, TW, B.PositionX.Flags.Has(mfCenter), Before,
                             After);
            T.Left -= float(Before) * TW;
            T.Right += float(After) * TW;
        }
        if ((B.Repeat == brRepeat || B.Repeat == brRepeatY) && TH >= 1) {
            CoverClipByTiles(T.Top, T.Bottom, Clip.Top, Clip.Bottom, TH, B.PositionY.Flags.Has(mfCenter), Before,
                             After);
            T.Top -= float(Before) * TH;
            T.Bottom += float(After) * TH;
        }
    }
    const float OriginX = B.Attachment == baFixed ? Doc->FDocOffsetX : 0;
    const float OriginY = B.Attachment == baFixed ? Doc->FDocOffsetY : 0;
    const quint32 Colour = AStyle->BackgroundColor();
    const bool FillColour = Colour != CSSNoColor && Colour != 0;
    const float Radius = float(AStyle->MaxBorderRadius());
    // With a clip rectangle the corners are not rounded and no colour is filled: only the picture
    // is painted, cut to that rectangle.
    if (ClipRect || AStyle->BorderOneRadius(1000, 0, 0)) {
        C.IntersectClip(Clip);
        if (!ClipRect && FillColour)
            C.FillRectangle(C.GetBrush(AdaptBackColor(Colour)), A);
        C.FillImage(T, *Image, OriginX, OriginY, B, LayerOpacity, 0);
    } else {
        std::unique_ptr<THtPath> Path = RoundedBoxPath(*this, A);
        C.IntersectClip(*Path);
        if (FillColour)
            C.FillPath(C.GetBrush(AdaptBackColor(Colour)), *Path);
        C.FillImage(A, *Image, OriginX, OriginY, B, LayerOpacity, Radius);
    }
    // Animation is noted for the screen only; a page shows a still picture.
    if (Image->Animated && !Doc->Paged)
        Doc->Flags.Include(efHasAnimatedImages);
}

void TElement::LoadBackgroundImage()
{
    TElementStyle* S = Style();
    if (!S || !Document)
        return;
    TElementBackground& B = *S->Background();
    // A changed URL makes the held picture stale, so it is dropped before the test that would
    // otherwise keep it.
    if (B.LoadedURL != B.ImageURL)
        B.Image = nullptr;
    if (B.Image || B.ImageURL.isEmpty())
        return;
    QString Url = B.ImageURL;
    // A colon marks a URL with its own scheme. "pics/a.png" is combined with the base, while
    // "data:..." stays as it is.
    if (!Url.contains(u':') && !B.BaseURL.isEmpty())
        Url = CombineURL(B.BaseURL, Url);
    const bool Lazy = Document->CanvasClass() && Document->CanvasClass()->GetFlags().Has(hcfSupportsImageRef);
    B.Image = Document->GetImage(Url, this, Lazy);
    // A failed load is not tried again.
    if (!B.Image)
        B.ImageURL.clear();
    // Recorded after a failure too: both URLs are then empty and match, so nothing is requested
    // until a new URL is set.
    B.LoadedURL = B.ImageURL;
}

void TElement::FillGradientRect(const TRectF& R)
{
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    if (!S || !Doc || !Doc->Surface)
        return;
    TElementBackground& B = *S->Background();
    // The usual case repeats the gradient as tiles over the printable width, from R's top down to
    // the page bottom. A tile under 0.1 in either direction paints nothing.
    if (!B.Gradient.HadImage) {
        TGradientTile Tile;
        GradientTileFor(*this, R, Tile);
        if (Tile.Width >= 0.1f && Tile.Height >= 0.1f) {
            const THtPageMargins& M = Doc->PageMargins;
            const TRectF Band{R.Left, R.Top, R.Left + Doc->PageWidthPixels - float(M.Right) - float(M.Left),
                              Doc->PageBottom()};
            PaintGradientTiles(*this, Tile, Band, 1024, true);
        }
        return;
    }
    // A gradient that came with a picture is painted once instead of being tiled, from R's
    // top-left corner and in its declared size, if it has one.
    float W = R.Right - R.Left, H = R.Bottom - R.Top;
    if (DeclaredSize(B, B.SizeX))
        W = float(B.SizeX.GetZoomedValue());
    if (DeclaredSize(B, B.SizeY))
        H = float(B.SizeY.GetZoomedValue());
    if (B.Gradient.Stops.empty() || W < 1 || H < 1)
        return;
    const TRectF Layer{R.Left, R.Top, R.Left + W, R.Top + H};
    if (B.Gradient.Kind == 1 && NeedsRadialShapePainter(*this, W, H)) {
        PaintRadialGradient(*this, Layer, nullptr);
        return;
    }
    TBackgroundPainter Painter(*this, *S, *Doc->Surface);
    // Uses the same brush as GradientLayer, but fills a plain rectangle: rounded corners and pixel
    // snapping play no part here.
    std::unique_ptr<THtBrush> Brush = Painter.LayerBrush(Layer, Layer, W, H);
    std::unique_ptr<THtPath> Path = CanvasClassOf(*this)->PathClass()->Create();
    Path->SetFillModeWinding(true);
    Path->AddRectangle(Layer);
    if (Brush)
        Doc->Surface->FillPath(*Brush, *Path);
}
