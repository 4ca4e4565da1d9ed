/*
 * Each override below first appends a TCanvasCall to Calls and then runs the THtCanvasGP version
 * with the same arguments, so the log and the image come from one pass. The constructor opens a
 * scene on the image and the destructor ends it, so a test can draw as soon as the object exists.
 * Tests read the log through Calls or Named and the result through Pixel.
 */
#pragma once
// A raster canvas that also notes every drawing call it receives (name,
// colour, pen width and style, coordinates), for painter tests that check
// both the calls made and the pixels that result.

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/pen.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// Note and NotePen fill this by position, so the order of the fields has to match their braces.
struct TCanvasCall
{
    QString Name;
    quint32 Color = 0;
    float Width = 0;  // pen calls
    THtPenStyle Style = hpsSolid;
    THtLineCap Cap = lcFlat;
    // Numbers in the order of the call's parameters; empty for state and path calls, whose
    // geometry is not recorded.
    std::vector<float> Args;
};

class TCallLogCanvas : public THtCanvasGP
{
public:
    // Draws on a white image of the given size.
    TCallLogCanvas(int AWidth, int AHeight)
        : Image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied), Target(std::make_unique<TGfxDeviceTarget>(Image))
    {
        // A QImage starts with undefined pixels, so it is cleared before anything is drawn.
        Image.fill(Qt::white);
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, AWidth, AHeight}, Target.get());
        BeginScene(Scene);
    }
    // Ends the scene while Target and Image still exist; the base destructor runs only after both
    // are gone.
    ~TCallLogCanvas() override { EndScene(); }

    void SaveState() override
    {
        // Noted before the base call, here and in the other overrides, so an entry made by a
        // nested call would follow this one.
        Note(QStringLiteral("SaveState"), {});
        THtCanvasGP::SaveState();
    }
    void RestoreState() override
    {
        Note(QStringLiteral("RestoreState"), {});
        THtCanvasGP::RestoreState();
    }
    void MatrixTransform(const THtMatrixData& M, bool Add) override
    {
        // Add is not logged, so a replacing and an adding call look alike here.
        Note(QStringLiteral("MatrixTransform"), {M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy()});
        THtCanvasGP::MatrixTransform(M, Add);
    }
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override
    {
        NotePen(QStringLiteral("DrawLine"), Pen, {x1, y1, x2, y2});
        THtCanvasGP::DrawLine(Pen, x1, y1, x2, y2);
    }
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override
    {
        NotePen(QStringLiteral("DrawRectangle"), Pen, {X, Y, w, h});
        THtCanvasGP::DrawRectangle(Pen, X, Y, w, h);
    }
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override
    {
        NotePen(QStringLiteral("DrawEllipse"), Pen, {X, Y, w, h});
        THtCanvasGP::DrawEllipse(Pen, X, Y, w, h);
    }
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override
    {
        // Logs edges, not a size as DrawRectangle does: a 30 by 40 box at 10, 20 gives 10, 20, 40,
        // 60 and then the radii.
        NotePen(QStringLiteral("RoundRect"), Pen, {R.Left, R.Top, R.Right, R.Bottom, RadiusX, RadiusY});
        THtCanvasGP::RoundRect(Pen, R, RadiusX, RadiusY);
    }
    void DrawPath(THtPen& Pen, THtPath& Path) override
    {
        NotePen(QStringLiteral("DrawPath"), Pen, {});
        THtCanvasGP::DrawPath(Pen, Path);
    }
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override
    {
        Note(QStringLiteral("FillRectangle"), {X, Y, w, h}, Brush.Color());
        THtCanvasGP::FillRectangle(Brush, X, Y, w, h);
    }
    void FillPath(THtBrush& Brush, THtPath& Path) override
    {
        Note(QStringLiteral("FillPath"), {}, Brush.Color());
        THtCanvasGP::FillPath(Brush, Path);
    }

    void BlurRect(const TRectF& R, THtPath* BorderPath, float BlurRadius) override
    {
        // Whether a BorderPath was given is not logged.
        Note(QStringLiteral("BlurRect"), {R.Left, R.Top, R.Right, R.Bottom, BlurRadius});
        THtCanvasGP::BlurRect(R, BorderPath, BlurRadius);
    }

    // The calls named Name, in order.
    std::vector<TCanvasCall> Named(const QString& Name) const
    {
        std::vector<TCanvasCall> R;
        for (const TCanvasCall& C : Calls)
            if (C.Name == Name)
                R.push_back(C);
        return R;
    }
    QRgb Pixel(int X, int Y) const { return Image.pixel(X, Y); }

    std::vector<TCanvasCall> Calls;
    QImage Image;

private:
    // For calls without a pen, the width, style and cap are mere fillers; Color stays 0 unless a
    // brush supplies it.
    void Note(const QString& Name, std::vector<float> Args, quint32 Color = 0)
    {
        Calls.push_back({Name, Color, 0, hpsSolid, lcFlat, std::move(Args)});
    }
    // Copies the pen's values at the time of the call, so later changes to the pen leave the entry
    // alone.
    void NotePen(const QString& Name, THtPen& Pen, std::vector<float> Args)
    {
        Calls.push_back({Name, Pen.Color(), Pen.Width(), Pen.Style(), Pen.LineCap(), std::move(Args)});
    }

    // Declared after Image, which it is built on, so that Image is constructed first and destroyed
    // last.
    std::unique_ptr<TGfxDeviceTarget> Target;
};
