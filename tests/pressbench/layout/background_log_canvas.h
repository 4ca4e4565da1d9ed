#pragma once
// The call-logging raster canvas with the calls of the background, shadow
// and decoration painters noted as well: round fills, clears, images, box
// shadows, the stops of gradient brushes and the alignment of stroke pens.

#include "call_log_canvas.h"
#include "style_test_document.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/layout/draw_info.h"

#include <vector>

struct TGradientFill
{
    THtBrushKind Kind = hbSolid;
    std::vector<float> Positions;
    std::vector<quint32> Colors;
    float Radius = 0;
    float CX = 0, CY = 0;
};

struct TImageDraw
{
    TRectF R;
    float Opacity = 0;
    THtImage* Image = nullptr;
};

struct TShadowDraw
{
    THtShadowProps Props;
    bool WithPath = false;
};

class TBackgroundLogCanvas : public TCallLogCanvas
{
public:
    using TCallLogCanvas::TCallLogCanvas;

    void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY) override
    {
        Calls.push_back({QStringLiteral("FillRoundRect"),
                         Brush.Color(),
                         0,
                         hpsSolid,
                         lcFlat,
                         {R.Left, R.Top, R.Right, R.Bottom, RadiusX, RadiusY}});
        TCallLogCanvas::FillRoundRect(Brush, R, RadiusX, RadiusY);
    }
    void FillPath(THtBrush& Brush, THtPath& Path) override
    {
        if (Brush.Kind != hbSolid)
            Gradients.push_back(
                {Brush.Kind, Brush.GradientPositions, Brush.GradientColors, Brush.Radius, Brush.CX, Brush.CY});
        TCallLogCanvas::FillPath(Brush, Path);
    }
    void Clear(quint32 AColor) override
    {
        Calls.push_back({QStringLiteral("Clear"), AColor, 0, hpsSolid, lcFlat, {}});
        TCallLogCanvas::Clear(AColor);
    }
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override
    {
        Images.push_back({R, Opacity, &Image});
        TCallLogCanvas::DrawImage(Image, R, Opacity);
    }
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override
    {
        InsetPens.push_back(Pen.AlignInset());
        TCallLogCanvas::DrawRectangle(Pen, X, Y, w, h);
    }
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override
    {
        InsetPens.push_back(Pen.AlignInset());
        TCallLogCanvas::RoundRect(Pen, R, RadiusX, RadiusY);
    }
    void DrawShadow(THtPath* Path, const THtShadowProps& Props) override
    {
        Shadows.push_back({Props, Path != nullptr});
        TCallLogCanvas::DrawShadow(Path, Props);
    }

    std::vector<TGradientFill> Gradients;
    std::vector<TImageDraw> Images;
    std::vector<TShadowDraw> Shadows;
    std::vector<bool> InsetPens;  // per rectangle stroke, before the back-end aligns it
};

// A document of the GDI+ canvas class whose surface logs its calls.
struct TLoggedDocument
{
    TLoggedDocument(const QString& Css, const QString& Html)
        : Doc(StyledDocument(Css, Html, [](THtDocument& D) { D.SetCanvasClass(THtCanvasGP::StaticClass()); }))
    {
        auto Canvas = std::make_unique<TBackgroundLogCanvas>(200, 200);
        Log = Canvas.get();
        Doc->Surface = std::move(Canvas);
    }
    TElement& Element(const char* Id) const { return ById(*Doc, QString::fromLatin1(Id)); }
    // Gives the element a border box and paints its background.
    void Paint(const char* Id, const TRectF& Box) const
    {
        TElement& E = Element(Id);
        E.OuterRect = Box;
        E.FillBackground(THtDrawInfo());
    }

    std::unique_ptr<THtDocument> Doc;
    TBackgroundLogCanvas* Log = nullptr;
};

// A theme whose highlight colour (system colour 13) is 0xFF3366CC.
inline quint32 FixedHighlight(int SysColor)
{
    return SysColor == 13 ? 0xFF3366CCu : DefaultThemeColor(SysColor);
}
