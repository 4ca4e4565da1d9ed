// The SVG canvas's shapes: gradient definitions, fills, strokes and images.

#include "pressbench/canvas/svg_canvas.h"

#include "pressbench/canvas/path.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_text.h"

#include <algorithm>

namespace {

// The alpha byte as an opacity with up to 2 decimals (opaque gives 1).
QString AlphaText(quint32 Color)
{
    // The top byte holds the alpha: 0x80 is 128, and 128 / 255 = 0.50196 is written as 0.5.
    return FloatToStrDec(2, double(Color >> 24) / 255.0);
}

QString D4(float Value)
{
    return FloatToStrDec(4, Value);
}

}  // namespace

bool THtSVGCanvas::WriteGradient(const THtBrush& Brush)
{
    if (Brush.Kind != hbGradient && Brush.Kind != hbRadial)
        return false;
    // Colours and positions are paired by index, so the shorter list decides: 3 colours with 2
    // positions give 2 stops.
    const std::size_t StopCount = std::min(Brush.GradientColors.size(), Brush.GradientPositions.size());
    if (StopCount == 0)
        return false;

    const bool Linear = Brush.Kind == hbGradient;
    // GradientFill and FillPath refer to the gradient through this name, so it stays set after the
    // return. Both kinds share one counter: a linear gradient "lg0" is followed by a radial one
    // "rg1".
    FLastGradient = (Linear ? QStringLiteral("lg") : QStringLiteral("rg")) + QString::number(FLastGradientID);
    THtSVGWriter& Out = W();
    if (Linear) {
        // The gradient line runs from the rectangle's left top corner to its right bottom one. The
        // coordinates are in user space, the same system as the shape's own, so they are not
        // scaled to the shape's box.
        const TRectF& R = Brush.GradientRect;
        Out.s(u"<linearGradient id=\"").s(FLastGradient).s(u"\" gradientUnits=\"userSpaceOnUse\" x1=\"");
        Out.s(D4(R.Left)).s(u"\" y1=\"").s(D4(R.Top)).s(u"\" x2=\"").s(D4(R.Right));
        Out.s(u"\" y2=\"").s(D4(R.Bottom)).s(u"\"");
    } else {
        Out.s(u"<radialGradient id=\"").s(FLastGradient).s(u"\" gradientUnits=\"userSpaceOnUse\" cx=\"");
        Out.s(D4(Brush.CX)).s(u"\" cy=\"").s(D4(Brush.CY)).s(u"\" r=\"").s(D4(Brush.Radius));
        Out.s(u"\" fx=\"").s(D4(Brush.FX)).s(u"\" fy=\"").s(D4(Brush.FY)).s(u"\"");
    }
    if (const QString T = Brush.Matrix().AsString(false); !T.isEmpty())
        Out.s(u" gradientTransform=\"").s(T).s(u"\"");
    Out.s(u">");
    for (std::size_t i = 0; i < StopCount; ++i) {
        const quint32 Color = Brush.GradientColors[i];
        if (i > 0)
            Out.s(u" ");
        Out.s(u"<stop offset=\"").s(D4(Brush.GradientPositions[i])).s(u"\" stop-color=\"#").s(ColorToHex6(Color));
        Out.s(u"\" stop-opacity=\"").s(AlphaText(Color)).s(u"\"/>");
    }
    Out.s(Linear ? u"</linearGradient>" : u"</radialGradient>");
    // Counted up only once a definition has been written; BeginScene does not reset it, so a later
    // scene does not reuse an id.
    ++FLastGradientID;
    return true;
}

void THtSVGCanvas::SolidFill(quint32 Color)
{
    // The colour is split in two because the six hex digits have no room for alpha, which goes
    // into fill-opacity.
    W().s(u" fill=\"#").s(ColorToHex6(Color)).s(u"\" fill-opacity=\"").s(AlphaText(Color)).s(u"\"");
}

void THtSVGCanvas::GradientFill()
{
    // Valid only after a WriteGradient that answered true for the same shape; otherwise the name
    // is still that of an earlier gradient, or empty.
    W().s(u" style=\"fill:url(#").s(FLastGradient).s(u")\"");
}

void THtSVGCanvas::BrushFill(const THtBrush& Brush, bool Gradient)
{
    // Gradient must be the answer WriteGradient gave for this same brush. Brushes it turned down,
    // including a gradient without stops, are painted in Brush.Color().
    if (Gradient)
        GradientFill();
    else
        SolidFill(Brush.Color());
    W().s(u"/>");
}

void THtSVGCanvas::RectGeometry(float X, float Y, float w, float h)
{
    W().s(u" x=\"").F(X).s(u"\" y=\"").F(Y).s(u"\" width=\"").F(w).s(u"\" height=\"").F(h).s(u"\"");
}

void THtSVGCanvas::EllipseGeometry(float X, float Y, float w, float h)
{
    // SVG places an ellipse by centre and radii, while callers give the bounding box: X 10 and w
    // 40 become cx 30 and rx 20.
    W().s(u" cx=\"").F(X + w / 2).s(u"\" cy=\"").F(Y + h / 2);
    W().s(u"\" rx=\"").F(w / 2).s(u"\" ry=\"").F(h / 2).s(u"\"");
}

void THtSVGCanvas::Radii(float RadiusX, float RadiusY)
{
    W().s(u" rx=\"").F(RadiusX).s(u"\" ry=\"").F(RadiusY).s(u"\"");
}

QString THtSVGCanvas::ImageAddress(const THtImage& Image)
{
    // An address wins over the image's bytes, which keeps the markup small; the bytes are encoded
    // only when there is no address. Base64 has no characters special to XML, so that branch needs
    // no escaping.
    if (!Image.SourceUrl.isEmpty())
        return XmlEscaped(Image.SourceUrl);
    return QStringLiteral("data:image/bitmap;base64,") + BytesToBase64(Image.AsBytes());
}

void THtSVGCanvas::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    // An image brush without an image falls through to the code below, where WriteGradient turns
    // it down and the solid colour is used.
    if (Brush.Kind == hbImage && Brush.Image) {
        W().s(u"<rect");
        RectGeometry(X, Y, w, h);
        W().s(u" style=\"fill:url('").s(ImageAddress(*Brush.Image)).s(u"')\"/>");
        return;
    }
    // Has to run before the opening of the rect is written: it appends a whole definition element
    // to the same writer, which would otherwise land inside the unfinished tag.
    const bool Gradient = WriteGradient(Brush);
    W().s(u"<rect");
    RectGeometry(X, Y, w, h);
    BrushFill(Brush, Gradient);
}

void THtSVGCanvas::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    // The definition goes out ahead of the ellipse, as in FillRectangle.
    const bool Gradient = WriteGradient(Brush);
    W().s(u"<ellipse");
    EllipseGeometry(X, Y, w, h);
    BrushFill(Brush, Gradient);
}

void THtSVGCanvas::FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY)
{
    const float w = R.Right - R.Left;
    const float h = R.Bottom - R.Top;
    // The condition itself writes the definition, so it is already in the output when either
    // branch starts the rect.
    if (WriteGradient(Brush)) {
        W().s(u"<rect");
        GradientFill();
        W().s(u" stroke=\"none\"");
        RectGeometry(R.Left, R.Top, w, h);
        Radii(RadiusX, RadiusY);
    } else {
        W().s(u"<rect ");
        RectGeometry(R.Left, R.Top, w, h);
        Radii(RadiusX, RadiusY);
        SolidFill(Brush.Color());
        W().s(u" stroke=\"none\"");
    }
    W().s(u"/>");
}

void THtSVGCanvas::FillPath(THtBrush& Brush, THtPath& Path)
{
    // In the gradient branch the path text is appended piece by piece and escaped here; the other
    // branch hands text and colour to the writer in one call.
    const QString Data = Path.AsString();
    if (WriteGradient(Brush)) {
        W().BeginPath(0, 0, 0, QStringLiteral("fill:url(#%1)").arg(FLastGradient), false, QString());
        W().s(XmlEscaped(Data));
        W().EndPath();
    } else {
        W().Path(Data, Brush.Color(), 0, 0);
    }
}

void THtSVGCanvas::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    W().s(u"<line x1=\"").F(x1).s(u"\" y1=\"").F(y1).s(u"\" x2=\"").F(x2).s(u"\" y2=\"").F(y2).s(u"\"");
    // Stroke adds the pen's attributes to the open tag and returns the writer, so the tag can be
    // closed in the same chain. A line has no interior and needs no fill attribute.
    W().Stroke(Pen).s(u"/>");
}

void THtSVGCanvas::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    W().s(u"<ellipse");
    EllipseGeometry(X, Y, w, h);
    // SVG fills shapes with black by default, so an outline has to switch the fill off explicitly.
    W().s(u" fill=\"none\"").Stroke(Pen).s(u"/>");
}

void THtSVGCanvas::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    W().s(u"<rect fill=\"none\"");
    RectGeometry(X, Y, w, h);
    W().Stroke(Pen).s(u"/>");
}

void THtSVGCanvas::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    W().s(u"<rect fill=\"none\"");
    RectGeometry(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    Radii(RadiusX, RadiusY);
    W().Stroke(Pen).s(u"/>");
}

void THtSVGCanvas::DrawPath(THtPen& Pen, THtPath& Path)
{
    W().StrokePath(Path, Pen);
}

void THtSVGCanvas::DrawImage(THtImage& Image, const TRectF& R, float /*Opacity*/)
{
    // Without a stream or an address there is nothing to refer to, and the element is left out
    // entirely.
    if (!Image.GetStream() && Image.SourceUrl.isEmpty())
        return;
    W().s(u"<image x=\"").F(R.Left).s(u"\" y=\"").F(R.Top).s(u"\"");
    // An extent of zero leaves the attribute out, since an explicit 0 would stop SVG from
    // rendering the image. Width and height are decided separately.
    if (R.Right != R.Left)
        W().s(u" width=\"").F(R.Right - R.Left).s(u"\"");
    if (R.Bottom != R.Top)
        W().s(u" height=\"").F(R.Bottom - R.Top).s(u"\"");
    W().s(u" xlink:href=\"").s(ImageAddress(Image)).s(u"\"/>");
}

void THtSVGCanvas::FillImage(const TRectF& R, THtImage& Image, float /*OriginDeltaX*/, float /*OriginDeltaY*/,
                             const TElementBackground& /*Background*/, float Opacity, float /*Radius*/)
{
    DrawImage(Image, R, Opacity);
}
