/*
 * Works out where the tiles of a background gradient lie, paints them into a box or a page band,
 * and reduces a background clipped to text to one colour for that text. GradientTileFor does the
 * placement for both painters, which then pass the tile to PaintGradientTiles. For text,
 * ClipTextFillColor searches the ancestors through FindClipTextBackground, and
 * ClipTextBackgroundColor blends the gradient's mean over the background colour. The bool results
 * matter: they tell a caller whether its own painting or colour is still needed.
 */
#include "pressbench/layout/paint/gradient_tiles.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/gradient_pattern.h"
#include "pressbench/layout/paint/gradient_raster.h"
#include "pressbench/layout/paint/measure_base_guard.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundEven(double Value)
{
    return int(std::nearbyint(IntRange(Value)));
}

// A gradient has no size of its own, so cover and contain both make it fill the positioning area
// and the declared sides are ignored.
bool SizeFillsArea(TBackgroundSize Kind)
{
    return Kind == bsCover || Kind == bsContain;
}

}  // namespace

// Keywords are tested before the length, and an unset position means 0. Free is negative when the
// tile is larger than the area: centring with Free = -50 gives -25, so the tile overhangs both
// ends equally.
float BackgroundPositionOffset(TMeasure& M, TMeasureFlag Low, TMeasureFlag High, float Free)
{
    if (M.Flags.Has(mfCenter))
        return Free / 2;
    if (M.Flags.Has(High))
        return Free;
    if (!M.Flags.Has(mfNotAuto) || M.Flags.Has(Low))
        return 0;
    return M.GetValue();
}

// The element must have a style; it is used unchecked here. Any repeat value other than the three
// tested leaves the tile unrepeated on both axes.
bool GradientTileFor(TElement& Element, const TRectF& R, TGradientTile& Tile)
{
    TElementStyle& S = *Element.Style();
    TElementBackground& B = *S.Background();
    float W = R.Right - R.Left, H = R.Bottom - R.Top;
    Tile = TGradientTile();
    Tile.Width = W;
    Tile.Height = H;
    {
        TMeasureBaseGuard SX(B.SizeX, &W);
        TMeasureBaseGuard SY(B.SizeY, &H);
        if (!SizeFillsArea(B.SizeKind)) {
            // An auto side keeps the full side of the area set above.
            if (!B.SizeX.GetAuto())
                Tile.Width = B.SizeX.GetValue();
            if (!B.SizeY.GetAuto())
                Tile.Height = B.SizeY.GetValue();
        }
        // Free space can be taken only after the tile size is final, and it is the base for
        // percentage positions: a tile 50 wide in an area of 200 at 50% starts 75 from the left.
        float FX = W - Tile.Width, FY = H - Tile.Height;
        TMeasureBaseGuard PX(B.PositionX, &FX);
        TMeasureBaseGuard PY(B.PositionY, &FY);
        Tile.OriginX = R.Left + BackgroundPositionOffset(B.PositionX, mfLeft, mfRight, FX);
        Tile.OriginY = R.Top + BackgroundPositionOffset(B.PositionY, mfTop, mfBottom, FY);
    }
    const TBackgroundRepeat Repeat = S.BackgroundRepeat();
    Tile.RepeatX = Repeat == brRepeat || Repeat == brRepeatX;
    Tile.RepeatY = Repeat == brRepeat || Repeat == brRepeatY;
    return Tile.RepeatY;
}

bool PaintElementGradientTiles(TElement& Element, const THtDrawInfo& DI, const TRectF& R)
{
    TElementBackground& B = *Element.Style()->Background();
    const auto Positioned = [](const TMeasure& M) {
        return M.Flags.Has(mfNotAuto) || M.Flags.Has(mfLeft) || M.Flags.Has(mfRight) || M.Flags.Has(mfCenter)
               || M.Flags.Has(mfTop) || M.Flags.Has(mfBottom);
    };
    const bool Sized = !SizeFillsArea(B.SizeKind) && (!B.SizeX.GetAuto() || !B.SizeY.GetAuto());
    if ((Element.Display() == dsInline && Element.FirstRun()) || B.Gradient.HadImage
        || !(Sized || Positioned(B.PositionX) || Positioned(B.PositionY)))
        return false;
    // An empty box is reported as done, so the caller does not try to paint it.
    if (!(R.Right > R.Left && R.Bottom > R.Top))
        return true;
    // Tiles are laid out from the background origin box but painted into R, and the two may
    // differ.
    const TRectF Area = BackgroundOriginRect(Element, DI);
    TGradientTile Tile;
    GradientTileFor(Element, Area, Tile);
    // A tile thinner than a tenth of a pixel paints nothing, yet still answers true; false would
    // have the caller handle the gradient that this size makes vanish.
    if (!(Tile.Width >= 0.1f && Tile.Height >= 0.1f))
        return true;
    const auto Near = [](float A, float B) { return std::fabs(A - B) <= 0.01f; };
    // One tile that coincides with the area is what an ordinary fill gives, so it is left to the
    // caller, provided the rounding of the zoomed size agrees too.
    if (Near(Tile.Width, Area.Right - Area.Left) && Near(Tile.Height, Area.Bottom - Area.Top)
        && Near(Tile.OriginX, Area.Left) && Near(Tile.OriginY, Area.Top) && GradientSizeMatchesZoomed(Element, Tile))
        return false;
    PaintGradientTiles(Element, Tile, R, 1024, false);
    return true;
}

// Allows a difference of about one pixel per declared side: a tile of 100.6 matches a zoomed 100,
// one of 102 does not. Auto sides always match.
bool GradientSizeMatchesZoomed(TElement& Element, const TGradientTile& Tile)
{
    TElementBackground& B = *Element.Style()->Background();
    if (SizeFillsArea(B.SizeKind))
        return true;
    if (!B.SizeX.GetAuto() && std::fabs(float(B.SizeX.GetZoomedValue()) - Tile.Width) >= 1.01f)
        return false;
    return B.SizeY.GetAuto() || std::fabs(float(B.SizeY.GetZoomedValue()) - Tile.Height) < 1.01f;
}

// A colour with alpha 0 does not count, and an image or gradient counts only if background-image
// is set on this element.
bool HasOwnBackground(TElement& Element)
{
    TElementStyle* S = Element.Style();
    if (!S)
        return false;
    const quint32 Color = S->BackgroundColor();
    if (Color != CSSNoColor && (Color >> 24) != 0)
        return true;
    if (!S->PropertySet.test(cspBackgroundImage))
        return false;
    const TElementBackground& B = *S->Background();
    return !B.ImageURL.isEmpty() || !B.Gradient.Stops.empty();
}

bool PaintPageBandGradient(TElement& Element, bool IsBody)
{
    THtDocument* Doc = Element.Document;
    TElementStyle* S = Element.Style();
    if (!Doc || !S || !Doc->Surface || !Doc->CanvasClass() || !Doc->Paged || Doc->Page < 0 || S->HasTransform()
        || !Doc->Style() || Doc->Style()->HasTransform() || !SameFloat(S->CalculatedOpacity, 1))
        return false;
    // The body may stand in only while the document has no background of its own. The position
    // tests belong to the other branch and apply to the root alone.
    if (IsBody ? HasOwnBackground(*Doc) : &Element != Doc || S->Position() == epAbsolute || S->Position() == epFixed)
        return false;
    TElementBackground& B = *S->Background();
    // The tile height must be a fixed length; an auto or relative height would depend on the area
    // it is measured against. For the same reason the vertical positions refused below are those
    // that depend on the free height.
    if (B.Gradient.Stops.empty() || B.Gradient.HadImage || SizeFillsArea(B.SizeKind) || B.SizeY.GetAuto()
        || B.SizeY.Relative())
        return false;
    const TMeasure& PY = B.PositionY;
    if (PY.Flags.Has(mfCenter) || PY.Flags.Has(mfBottom) || PY.Calc
        || (!PY.GetAuto() && PY.FMUnit == muPercent && PY.FValue != 0))
        return false;
    const THtPageMargins& M = Doc->PageMargins;
    const float PW = Doc->PageWidthPixels - float(M.Right) - float(M.Left);
    const float PH = Doc->PageHeightPixels - float(M.Top) - float(M.Bottom);
    if (!(PW >= 1 && PH >= 1))
        return false;
    const float Page = float(Doc->Page);
    TGradientTile Tile;
    // The area moves up by one page height per page while the band stays at 0, so the tiling runs
    // on across page breaks. On page index 2 with PH = 1000 it starts at -2000; tiles 300 high
    // then have one starting at -200, and the page opens 200 pixels into it.
    GradientTileFor(Element, TRectF{0, -Page * PH, PW, (1 - Page) * PH}, Tile);
    if (!(Tile.Width >= 0.1f && Tile.Height >= 0.1f))
        return false;
    const TRectF Band{0, 0, PW, PH};
    const quint32 Color = S->BackgroundColor();
    TRectF PageArea;
    // The colour goes down before the tiles, or it would cover them. Only a fully opaque one is
    // painted here.
    if (Color != CSSNoColor && (Color >> 24) == 0xFF && (IsBody || PageBackgroundRect(Element, PageArea) == 0)) {
        std::unique_ptr<THtPath> Path = CanvasClassOf(Element)->PathClass()->Create();
        Path->SetFillModeWinding(true);
        Path->AddRectangle(Band);
        Doc->Surface->FillPath(Doc->Surface->GetBrush(Color), *Path);
    }
    PaintGradientTiles(Element, Tile, Band, 64, true);
    return true;
}

bool ClipsBackgroundToText(THtNode* Node)
{
    TElement* E = AsElement(Node);
    if (!E || !BackgroundClipTextSeen() || E->IsText() || !E->Style() || !E->Style()->PropertySet.test(cspDudBgClip))
        return false;
    // The root and the body are never treated as clipped to text.
    if (E == E->Document || (E->Document && E == E->Document->BodyElement))
        return false;
    return E->Style()->BackgroundClipText();
}

quint32 BlendOver(quint32 Top, quint32 Bottom)
{
    const float A1 = float(Top >> 24) / 255, A2 = float(Bottom >> 24) / 255;
    const float A = A1 + (1 - A1) * A2;
    // Two transparent colours give 0, which also avoids dividing by a zero alpha.
    if (A <= 0)
        return 0;
    quint32 Result = quint32(RoundEven(A * 255)) << 24;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const float T = float(Top >> Shift & 0xFF), B = float(Bottom >> Shift & 0xFF);
        // Each channel is weighted by its share of the final alpha. Red at alpha 128 over opaque
        // blue gives red 128 and blue 127, fully opaque.
        Result |= quint32(std::clamp(RoundEven((B * A2 * (1 - A1) + T * A1) / A), 0, 255)) << Shift;
    }
    return Result;
}

// C is reset first, so a failed call leaves a transparent colour. A gradient box of half a pixel
// or less on either side contributes nothing.
bool ClipTextBackgroundColor(TElement& Element, quint32& C)
{
    C = 0;
    TElementStyle* S = Element.Style();
    if (!S)
        return false;
    quint32 G = 0;
    quint32 Bg = S->BackgroundColor();
    if (Bg == CSSNoColor)
        Bg = 0;
    TElementBackground& B = *S->Background();
    if (S->PropertySet.test(cspBackgroundImage) && !B.Gradient.Stops.empty()) {
        const TRectF Box =
            Element.Display() == dsInline && Element.FirstRun() ? Element.Rects(0) : Element.BorderRect();
        float W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
        if (!B.SizeX.GetAuto())
            W = float(B.SizeX.GetZoomedValue());
        if (!B.SizeY.GetAuto())
            H = float(B.SizeY.GetZoomedValue());
        if (W > 0.5f && H > 0.5f) {
            THtGradStops Stops;
            BuildGradStops(Element, Stops, W, H);
            G = GradientMeanColor(Stops, W, H);
            const float Opacity = S->CalculatedOpacity;
            // BuildGradStops has multiplied the opacity into the alpha; this takes it out again,
            // so 102 at opacity 0.4 goes back to 255. Opacity 0 is left alone because it cannot be
            // divided out.
            if (Opacity > 0 && Opacity < 1) {
                const int Alpha = std::min(255, RoundEven(float(G >> 24) / Opacity));
                G = (G & 0xFFFFFFu) | quint32(Alpha) << 24;
            }
        }
    }
    C = BlendOver(G, Bg);
    return (C >> 24) != 0;
}

// The search includes Node itself and goes on past a clipping element whose colour turns out
// transparent. C is meaningful only when the answer is true.
bool FindClipTextBackground(THtNode* Node, quint32& C)
{
    for (THtNode* N = Node; N; N = N->Parent())
        if (TElement* E = AsElement(N); E && ClipsBackgroundToText(E) && ClipTextBackgroundColor(*E, C))
            return true;
    return false;
}

bool ClipTextFillColor(TElement& Element, quint32& C)
{
    TElementStyle* S = Element.Style();
    if (!S || !BackgroundClipTextSeen() || (Element.Document && Element.Document->DefaultColorOnly)
        || !Element.Parent())
        return false;
    quint32 T = 0;
    if (!S->TextFillColor(T))
        T = S->TextColor();
    // Opaque text hides the clipped background completely. The search starts at the parent, so the
    // element's own clip is not considered.
    if ((T >> 24) == 0xFF || !FindClipTextBackground(Element.Parent(), C))
        return false;
    // Translucent text is blended over the background colour; fully transparent text takes that
    // colour as it is.
    if ((T >> 24) != 0)
        C = BlendOver(T, C);
    return true;
}
