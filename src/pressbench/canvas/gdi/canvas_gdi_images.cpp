/*
 * Puts pixels on the canvas: images, tiles, bitmaps, shadows, blurred areas and themed form
 * controls. Sources are selected into, or wrapped by, a temporary memory DC and copied or blended
 * from there to the canvas's DC. Image and bitmap rectangles are rounded in canvas coordinates and
 * left to the DC's world transform, while clip regions and blurs work on device pixels and go
 * through FCurrentMatrix first. What GDI does not handle here, such as vector images, inset
 * shadows and controls without a theme, falls back to the base canvas.
 */
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_paths.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/graphics/theme_painter.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/canvas/gdi/image_gdi.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/box_blur.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <QPainter>

#include <algorithm>

namespace {

// The device rectangle of R under M, rounded.
RECT DeviceRect(const THtMatrixData& M, const TRectF& R)
{
    return GdiRoundRect(M.TransformRect(R));
}

// Opacity becomes a byte and is clamped, so values outside 0 to 1 cannot wrap around: 0.5 gives
// 127.5, which rounds to 128, and 1.2 gives 255. With PerPixelAlpha the source pixels must be
// premultiplied, as AlphaBlend expects.
BLENDFUNCTION ConstantBlend(float Opacity, bool PerPixelAlpha)
{
    BLENDFUNCTION Blend;
    Blend.SourceConstantAlpha = quint8(std::clamp(GdiRound(Opacity * 255), 0, 255));
    Blend.AlphaFormat = PerPixelAlpha ? AC_SRC_ALPHA : 0;
    return Blend;
}

// The order of the tests is the priority: a disabled control ignores pressing and hovering, and a
// pressed one ignores hovering.
TThemeState ControlState(bool Active, bool HOver, bool Disabled)
{
    if (Disabled)
        return TThemeState::Disabled;
    if (Active)
        return TThemeState::Pressed;
    return HOver ? TThemeState::Hot : TThemeState::Normal;
}

}  // namespace

void THtCanvasGDI::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    auto* GdiImage = dynamic_cast<THtImageGDI*>(&Image);
    if (Image.Vector || !GdiImage) {
        THtCanvas::DrawImage(Image, R, Opacity);
        return;
    }
    // R stays in canvas coordinates, since the DC's world transform does the mapping; DeviceRect
    // here would apply the matrix twice.
    const RECT D = GdiRoundRect(R);
    if (GdiImage->Animated)
        GdiImage->SelectFrame();
    // Taken after SelectFrame, so that an animated image hands out the bitmap of its current
    // frame.
    const HBITMAP Bitmap = GdiImage->Handle();
    if (!Bitmap)
        return;
    const TOwnedDC Source(CreateCompatibleDC(HDC()));
    // Declared after Source and therefore undone first: the bitmap is selected out again before
    // the memory DC is deleted.
    const TSelectScope Selected(Source, Bitmap);
    const qint32 W = GdiImage->Width;
    const qint32 H = GdiImage->Height;
    const qint32 DW = D.Right - D.Left;
    const qint32 DH = D.Bottom - D.Top;
    // A plain copy will do when nothing is translucent. In print mode it is also used when the
    // device reports no blending capability; opacity and pixel alpha are then dropped.
    const bool Opaque = (Opacity == 1 && !GdiImage->Premultiplied())
                        || (FPrintMode && GetDeviceCaps(FCanvasHandle, SHADEBLENDCAPS) < 1);
    // The test uses the rounded size of R, not DW and DH, whose edges round separately. With R
    // from 0.6 to 10.4 the size 9.8 rounds to 10 while D runs from 1 to 10, only 9 wide; a
    // 10-pixel image is still copied unscaled.
    if (Opaque && W == GdiRound(R.Right - R.Left) && H == GdiRound(R.Bottom - R.Top)) {
        BitBlt(FCanvasHandle, D.Left, D.Top, W, H, Source, 0, 0, SRCCOPY);
        return;
    }
    const int OldMode = SetStretchBltMode(FCanvasHandle, HALFTONE);
    if (Opaque)
        StretchBlt(FCanvasHandle, D.Left, D.Top, DW, DH, Source, 0, 0, W, H, SRCCOPY);
    const bool Ok = Opaque
                    || AlphaBlend(FCanvasHandle, D.Left, D.Top, DW, DH, Source, 0, 0, W, H,
                                  ConstantBlend(Opacity, GdiImage->Premultiplied()));
    // The old stretch mode goes back before Win32Check can raise, so a failed blend does not leave
    // the DC in HALFTONE mode.
    SetStretchBltMode(FCanvasHandle, OldMode);
    Win32Check(Ok);
}

void THtCanvasGDI::DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight,
                                  const TPointF& Origin, bool RepeatX, bool RepeatY, float Opacity, float Radius)
{
    auto* GdiImage = dynamic_cast<THtImageGDI*>(&Image);
    if (Image.Vector || !GdiImage) {
        THtCanvas::DrawImageTiled(Image, R, TileWidth, TileHeight, Origin, RepeatX, RepeatY, Opacity, Radius);
        return;
    }
    // A direction that does not repeat is cut to one image length, but never beyond R: with R 100
    // wide and an image 30 wide, the area is 30 wide.
    TRectF Area = R;
    if (!RepeatY)
        Area.Bottom = std::min(Area.Bottom, R.Top + float(Image.Height));
    if (!RepeatX)
        Area.Right = std::min(Area.Right, R.Left + float(Image.Width));
    const HBITMAP Bitmap = GdiImage->Handle();
    if (!Bitmap)
        return;
    const TOwnedObject<HBRUSH> Pattern(CreatePatternBrush(Bitmap));
    if (!Pattern)
        return;
    SaveState();
    // SetBrushOrgEx takes device coordinates, unlike FillRect, so the origin is transformed by
    // hand. With Area.Left = 20, Origin.X = 5 and no transform, the pattern starts at 15 and the
    // area opens 5 pixels into a tile.
    const TPointF BrushOrigin = FCurrentMatrix.TransformPoint(TPointF{Area.Left - Origin.X, Area.Top - Origin.Y});
    SetBrushOrgEx(FCanvasHandle, GdiRound(BrushOrigin.X), GdiRound(BrushOrigin.Y), nullptr);
    FillRect(FCanvasHandle, GdiRoundRect(Area), Pattern);
    RestoreState();
}

void THtCanvasGDI::DrawBitmap(THtBitmap& B, const TRectF& DestR, const TRect& SrcR, float Opacity)
{
    auto& Bitmap = GPCast<THtBitmapGP>(B);
    const TOwnedDC Source(CreateImageDC(Bitmap.Image()));
    const RECT D = GdiRoundRect(DestR);
    AlphaBlend(FCanvasHandle, D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top, Source, SrcR.Left, SrcR.Top,
               SrcR.Right - SrcR.Left, SrcR.Bottom - SrcR.Top, ConstantBlend(Opacity, true));
}

void THtCanvasGDI::DrawShadow(THtPath* Path, const THtShadowProps& Props)
{
    // An inset shadow lies inside the box: cutting the box out would leave
    // nothing of it.
    if (Props.Inset) {
        THtCanvas::DrawShadow(Path, Props);
        return;
    }
    // The box is taken out of the clip while the base class paints, so the shadow appears only
    // around it and does not show through a translucent box. SaveDC and RestoreDC bracket the
    // change on the normal and the exception path alike.
    const int Saved = SaveDC(FCanvasHandle);
    const RECT Box = DeviceRect(FCurrentMatrix, Props.R);
    const TOwnedObject<HRGN> Clip(CreateRectRgn(0, 0, 0, 0));
    // Any result but 1 means there is no clip region to subtract from, so the box grown by 100
    // device pixels on each side stands in: a box from 10 to 110 gives a clip from -90 to 210.
    if (GetClipRgn(FCanvasHandle, Clip) != 1) {
        const TOwnedObject<HRGN> Grown(CreateRectRgn(Box.Left - 100, Box.Top - 100, Box.Right + 100, Box.Bottom + 100));
        CombineRgn(Clip, Grown, HRGN(), RGN_COPY);
    }
    const TOwnedObject<HRGN> Cut(CreateRectRgnIndirect(Box));
    CombineRgn(Clip, Clip, Cut, RGN_DIFF);
    SelectClipRgn(FCanvasHandle, Clip);
    try {
        THtCanvas::DrawShadow(Path, Props);
    } catch (...) {
        RestoreDC(FCanvasHandle, Saved);
        throw;
    }
    RestoreDC(FCanvasHandle, Saved);
}

void THtCanvasGDI::BlurRect(const TRectF& R, THtPath* BorderPath, float BlurRadius)
{
    const RECT D = DeviceRect(FCurrentMatrix, R);
    THtBitmapGP* Bitmap = SceneBitmap();
    // This route writes the scene bitmap's own pixels, so the DC's clip plays no part in it.
    if (Bitmap && !BorderPath) {
        BoxBlur32(Bitmap->GetBuffer(), Bitmap->Width(), Bitmap->Height(), GdiRound(2 * BlurRadius), D,
                  Bitmap->Stride());
        return;
    }
    // Elsewhere a blurred copy of the rectangle goes back inside the clip:
    // with a border path, only between the rectangle and the path.
    QImage* Pixels = DCImage(FCanvasHandle);
    // A DC without a pixel image yields an empty area and nothing is drawn. Otherwise the
    // rectangle is cut to the surface, which keeps the copy below within existing pixels.
    const QRect Area = ToQRect(D).intersected(Pixels ? Pixels->rect() : QRect());
    if (Area.isEmpty())
        return;
    QImage Copy = Pixels->copy(Area);
    BoxBlur32(Copy.bits(), Copy.width(), Copy.height(), GdiRound(BlurRadius), TRect{0, 0, Copy.width(), Copy.height()},
              qint32(Copy.bytesPerLine()));
    const TOwnedDC Source(CreateImageDC(Copy));
    SaveState();
    if (auto* Border = dynamic_cast<THtPathGDI*>(BorderPath)) {
        const TSelectScope NullPen(FCanvasHandle, GetStockObject(NULL_PEN));
        Border->Replay(FCanvasHandle, true);
        SelectClipPath(FCanvasHandle, RGN_DIFF);
    }
    // Area is already in device pixels, so the blit needs the identity transform. The border path
    // has to be replayed before this, while the canvas's matrix still applies.
    ModifyWorldTransform(FCanvasHandle, nullptr, MWT_IDENTITY);
    BitBlt(FCanvasHandle, Area.left(), Area.top(), Area.width(), Area.height(), Source, 0, 0, SRCCOPY);
    RestoreState();
}

bool THtCanvasGDI::DrawThemedControl(TThemeControl Control, const TRectF& R, bool Grow, bool Checked, bool Active,
                                     bool HOver, bool Disabled)
{
    const std::shared_ptr<IThemePainter> Painter = ThemePainter();
    if (!Painter || Paged())
        return false;
    const float g = Grow ? 1 : 0;
    const RECT D = GdiRoundRect(TRectF{R.Left - g, R.Top - g, R.Right + g, R.Bottom + g});
    const qint32 W = D.Right - D.Left;
    const qint32 H = D.Bottom - D.Top;
    // An empty rectangle counts as handled; returning false would send the caller to the base
    // drawing.
    if (W <= 0 || H <= 0)
        return true;
    QImage Glyph(W, H, QImage::Format_ARGB32_Premultiplied);
    Glyph.fill(Qt::transparent);
    const TOwnedDC GlyphDC(CreateImageDC(Glyph));
    // The glyph is painted over a copy of what the canvas shows, so its soft edges blend with the
    // real background although the copy back is opaque.
    BitBlt(GlyphDC, 0, 0, W, H, FCanvasHandle, D.Left, D.Top, SRCCOPY);
    {
        QPainter P(&Glyph);
        // Both forms give the painter the same size: for R 13 wide, the grown bitmap is 15 wide
        // and 15 - 3 = 12, the other is 13 wide and 13 - 1 = 12. Growing only adds a margin of one
        // pixel.
        const QRect Inner = Grow ? QRect(1, 1, W - 3, H - 3) : QRect(0, 0, W - 1, H - 1);
        Painter->DrawControl(P, Control, Inner, ControlState(Active, HOver, Disabled),
                             Checked && Control != TThemeControl::PushButton);
    }
    BitBlt(FCanvasHandle, D.Left, D.Top, W, H, GlyphDC, 0, 0, SRCCOPY);
    return true;
}

void THtCanvasGDI::DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    if (!DrawThemedControl(TThemeControl::CheckBox, R, true, Checked, Active, HOver, Disabled))
        THtCanvas::DrawCheck(R, DPI, Checked, Active, HOver, Disabled);
}

void THtCanvasGDI::DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    if (!DrawThemedControl(TThemeControl::RadioButton, R, true, Checked, Active, HOver, Disabled))
        THtCanvas::DrawRadio(R, DPI, Checked, Active, HOver, Disabled);
}

void THtCanvasGDI::DrawButton(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    if (!DrawThemedControl(TThemeControl::PushButton, R, false, Checked, Active, HOver, Disabled))
        THtCanvas::DrawButton(R, DPI, Checked, Active, HOver, Disabled);
}
