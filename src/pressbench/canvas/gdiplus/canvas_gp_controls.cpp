/*
 * Draws check boxes, radio buttons and push buttons with the theme painter. Each control is
 * painted into a transparent bitmap of its own, which is then drawn on the canvas under the
 * current matrix. When DrawThemed declines, the Draw method falls back to the drawing of the base
 * class.
 */
#include "pressbench/canvas/gdiplus/bitmap_alpha.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <cmath>

namespace {
TThemeState StateOf(bool Active, bool HOver, bool Disabled)
{
    // The order sets the priority: a control that is both disabled and pressed looks disabled, and
    // a pressed one ignores the mouse being over it.
    if (Disabled)
        return TThemeState::Disabled;
    if (Active)
        return TThemeState::Pressed;
    return HOver ? TThemeState::Hot : TThemeState::Normal;
}

// The box of a check box or radio button: R grown by one pixel, rounded.
QRect ControlBox(const TRectF& R)
{
    const auto Round = [](float v) { return int(std::nearbyint(v)); };
    // The corner points of a QRect are inclusive, hence the - 1: R from 10 to 23 gives 9 to 23, a
    // width of 15.
    return QRect(QPoint(Round(R.Left - 1), Round(R.Top - 1)), QPoint(Round(R.Right + 1) - 1, Round(R.Bottom + 1) - 1));
}
}  // namespace

bool THtCanvasGP::DrawThemed(TThemeControl Control, const QSize& Size, const QRect& Inner, const QRectF& Dest,
                             TGfxInterpolation Interpolation, bool Checked, TThemeState State)
{
    const std::shared_ptr<IThemePainter> Theme = ThemePainter();
    if (!Theme || !G || Paged())
        return false;
    QImage Look = CreateAlphaBitmap(Size.width(), Size.height(), 0);
    // Without a bitmap nothing is drawn, and true keeps the caller from falling back to the base
    // class.
    if (Look.isNull())
        return true;
    {
        // The block ends the painter before Look is read as an image.
        QPainter P(&Look);
        Theme->DrawControl(P, Control, Inner, State, Checked);
    }
    // The interpolation is shared by later drawing on this graphics object, so the caller's
    // setting is put back.
    const TGfxInterpolation Saved = G->Interpolation();
    G->SetInterpolation(Interpolation);
    G->DrawImage(Look, Dest, QRectF(Look.rect()), nullptr);
    G->SetInterpolation(Saved);
    return true;
}

bool THtCanvasGP::DrawIndicator(TThemeControl Control, const TRectF& R, float DestDY, TGfxInterpolation Interpolation,
                                bool Checked, TThemeState State)
{
    const QRect I = ControlBox(R);
    // For a 15 pixel bitmap this covers pixels 1 to 12, leaving one free before the control and
    // two after it.
    const QRect Inner(QPoint(1, 1), QPoint(I.width() - 3, I.height() - 3));
    return DrawThemed(Control, I.size(), Inner, QRectF(R.Left, R.Top + DestDY, I.width(), I.height()), Interpolation,
                      Checked, State);
}

void THtCanvasGP::DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    if (!DrawIndicator(TThemeControl::CheckBox, R, -1, TGfxInterpolation::HighQuality, Checked,
                       StateOf(Active, HOver, Disabled)))
        THtCanvas::DrawCheck(R, DPI, Checked, Active, HOver, Disabled);
}

void THtCanvasGP::DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    if (!DrawIndicator(TThemeControl::RadioButton, R, 0, TGfxInterpolation::Bilinear, Checked,
                       StateOf(Active, HOver, Disabled)))
        THtCanvas::DrawRadio(R, DPI, Checked, Active, HOver, Disabled);
}

void THtCanvasGP::DrawButton(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    const QRect B = ToQRect(RectFToRect(R));
    const QRect Inner(0, 0, B.width() - 1, B.height() - 1);
    const QRectF Dest(R.Left, R.Top, B.width(), B.height());
    // The theme painter gets false for Checked; the flag reaches only the base class's drawing.
    if (!DrawThemed(TThemeControl::PushButton, B.size(), Inner, Dest, TGfxInterpolation::Default, false,
                    StateOf(Active, HOver, Disabled)))
        THtCanvas::DrawButton(R, DPI, Checked, Active, HOver, Disabled);
}
