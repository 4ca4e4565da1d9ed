#pragma once
// THtSVGCanvas: the canvas that writes SVG markup instead of drawing.
// Every drawing operation appends to a THtSVGWriter; transforms and clips
// become nested groups closed again when the state is restored; gradients
// become definitions written inline just before the element that uses them;
// text styles become CSS classes collected by a style indexer (Style).
// Without paging a caller reads the scene's markup from Writer after
// EndScene and wraps it in its own root element with Style; with paging
// every page (THtPageSVG) gets its own finished SVG document.
//
// Measuring and the drawing objects come from the reference canvas class,
// so a document laid out for SVG breaks text exactly as on that back-end.
//
// Values from documents (text, addresses, titles, anchor names, attribute
// values) are escaped for XML, so the output stays well-formed.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/ref_canvas_class.h"
#include "pressbench/canvas/svg_writer.h"
#include "pressbench/css/style_indexer.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The page of the SVG canvas: the finished SVG document of the page.
class THtPageSVG : public THtPage
{
public:
    static THtPageClass StaticClass() { return HtClassOf<THtPage, THtPageSVG>(); }
    QString ClassName() const override { return QStringLiteral("THtPageSVG"); }

    QString SVG;
};

struct THtSVGCanvasClassInfo : THtRefCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtSVGCanvas"); }
    std::unique_ptr<THtCanvas> Create() const override;
    THtPageClass PageClass() const override;  // THtPageSVG
    // The reference class's flags without hcfSupportsTextLayouts and with
    // hcfSupportsImageRef: images may be handed over by address only.
    THtCanvasFlags GetFlags() const override;
};

// One attribute for the next text element.
struct THtSVGAttribute
{
    QString Name;
    QString Value;
};

class THtSVGCanvas : public THtCanvas
{
public:
    THtSVGCanvas();
    // For descendants with their own class description.
    explicit THtSVGCanvas(THtCanvasClass AClass);
    ~THtSVGCanvas() override;

    static THtCanvasClass StaticClass();

    // The markup of the current (or last) scene; null before the first
    // BeginScene.
    const THtSVGWriter* Writer() const { return FWriter.get(); }
    // The CSS text of every text-style class indexed so far, for the style
    // element of the document the caller builds.
    QString Style() const { return FIndexer.AsString(); }
    // Attributes written on the next text element and then dropped; names
    // that are not plain XML names are left out.
    std::vector<THtSVGAttribute>& CustomAttributes() { return FCustomAttributes; }
    // Empty when the name is absent.
    QString CustomAttribute(const QString& Name) const;
    // Adds or replaces; an empty value removes the attribute.
    void SetCustomAttribute(const QString& Name, const QString& Value);

    // A new writer and one group level; the scene's scale and view-port
    // offset open the first groups.
    void BeginScene(const THtCanvasScene& AScene) override;
    // Closes the scene's groups; when paging, the last page gets its
    // document.
    void EndScene() override;
    void SaveState() override;
    // Closes the groups of the level; a restore without a save closes
    // nothing.
    void RestoreState() override;
    // Rectangle clips get ids "0", "1"..., path clips "c2"...: one counter
    // for the whole life of the canvas.
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(THtPath& ClipPath) override;
    void MatrixTransform(const THtMatrixData& M, bool Add) override;

    void DrawPath(THtPen& Pen, THtPath& Path) override;
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override;
    void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY) override;
    using THtCanvas::DrawRectangle;
    using THtCanvas::FillRectangle;

    // A text element at the baseline Top + Ascent with the custom
    // attributes, the indexed class and the decoration and writing-mode
    // declarations.
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    // Anchors only: the name becomes the id of the next text element; a
    // name still pending is written as an empty a element first.
    void DrawLink(const TRectF& R, const QString& Href, bool IsAnchor) override;
    void BeginLink(const QString& Href, const QString& Title) override;
    void EndLink() override;
    // Box shadows are not written.
    void DrawShadow(THtPath* /*Path*/, const THtShadowProps& /*Props*/) override {}

    // Written by address (SourceUrl) or with the encoded data; nothing for
    // an image that has neither.
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    // DrawImage into R; tiling and the background settings are not written.
    void FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                   const TElementBackground& Background, float Opacity, float Radius) override;

    // Replaces "$$|$#" in every page document by the page count.
    void EndPaging() override;

private:
    // The writer, created with the scene level when a drawing call comes
    // before the first scene.
    THtSVGWriter& W();
    // Appends the opening tag of a group counted on the top level.
    void OpenGroup(QStringView Tag);
    void OpenClipGroup(const QString& Id);
    void CloseGroups(qint32 Count);
    // Writes the definition of a gradient brush and answers True; False
    // (nothing written) for other brushes and brushes without stops.
    bool WriteGradient(const THtBrush& Brush);
    // ' fill="#rrggbb" fill-opacity="a"' of a solid colour.
    void SolidFill(quint32 Color);
    // ' style="fill:url(#id)"' of the gradient written last.
    void GradientFill();
    // The gradient written last or the solid colour, and the element's end.
    void BrushFill(const THtBrush& Brush, bool Gradient);
    void RectGeometry(float X, float Y, float w, float h);
    void EllipseGeometry(float X, float Y, float w, float h);
    // ' rx="…" ry="…"'.
    void Radii(float RadiusX, float RadiusY);
    // The escaped address of an image or its data URL.
    static QString ImageAddress(const THtImage& Image);
    // Value escaped for an XML attribute or text content.
    static QString XmlEscaped(const QString& Value);

    std::unique_ptr<THtSVGWriter> FWriter;
    std::vector<qint32> FGCounts;  // groups open per save level, level 0 the scene
    TStyleIndexer FIndexer;
    std::vector<THtSVGAttribute> FCustomAttributes;
    qint32 FIds = 0;
    qint32 FLastGradientID = 0;
    QString FLastGradient;
};
