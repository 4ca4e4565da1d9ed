#pragma once
// Legacy VML drawings of WordprocessingML parts ("w:pict" with "v:shape",
// "v:rect", "v:roundrect", "v:oval", "v:line" and "v:group"). Each shape
// renders to a positioned div whose inline CSS comes from PrepareStyle: the
// element's own "style" attribute, mapped through the coordinate space of
// an enclosing group, with the fill, stroke, rotation, text-box inset and
// page placement refinements applied. Lines and path shapes draw inline SVG.

#include "pressbench/canvas/matrix.h"
#include "pressbench/office/docx/drawing/drawing_nodes.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <QString>

#include <vector>

class TElementClasses;

class TDOCXVMLNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXVMLNode)

public:
    TDOCXVMLNode();

    // The declarations of the element's div; rebuilt by every PrepareStyle.
    TCSSStyleSet Style;
    // Maps the element's "coordsize" space to pixels of its box.
    THtMatrixData Matrix;
    // The horizontal position became a "right" offset.
    bool RightAnchored = false;

    void PrepareStyle();
    // ' data-dud-sheet-fixed="1"' (and the edge attribute) for fixed shapes.
    QString PositionDataAttributes() const;
    TShapeVPositionAnchor VerticalAnchor();
    TShapeHPositionAnchor HorizontalAnchor();
    bool IsFilled();
    bool ShapeTypeUnfilled();
    bool HasImageData() const;
    // 0 opacity as written, 1 opaque, 2 transparent, 3 colour with alpha.
    int FillOpacityMode(const QString& Opacity, double& Value) const;
    double StrokeWeight() const;
    QString StrokeColor() const;
    bool IsTextBoxShapeType() const;
    bool PictureFrameBorder(double& Width, QString& Color) const;

    // Page placement refinements.
    void ApplyVerticalRelation();
    void AnchorPageXToRight();
    void ResolveHeaderFooterAlignment();
    // "aligned", "page", "top-margin-area", "margin", "bottom-margin-area"
    // or empty.
    QString VerticalRelation() const;
    bool UniformVerticalPageMetrics(double& Top, double& Bottom, double& Height) const;
    bool UniformPageWidth(double& Width) const;
    bool PageWidthForShiftedMargins(double& Width) const;
    // Not inside a group: the parent is no VML node or is "w:pict".
    bool IsTopLevel() const;

    // The attribute Attr of the first child ChildTag; empty when missing.
    QString ChildAttr(QStringView ChildTag, QStringView Attr) const;
    // The opening tag of the positioned div: Prefix is written before the
    // prepared declarations.
    void WriteDivOpen(TFastString& AOut, QStringView Prefix);

protected:
    void ApplyTextBoxInset();
    void ApplyStrokeOutline();
    void ApplyPictureFrame();

private:
    // The wrap element's anchor attribute, else the style declaration.
    QString AnchorValue(const QString& WrapPath, QStringView StyleName);
    void MapIntoParent(const TDOCXVMLNode* Parent);
    void ApplyFill();
    void ApplyBorder();
};

class TDOCXVGroupNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXVGroupNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXRectNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXRectNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXRoundRectNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXRoundRectNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXOvalNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXOvalNode)

public:
    void AsHTML(TFastString& AOut) override;
    // The stroke ring centred on the outline; empty when not stroked.
    QString OvalStrokeHTML(double Width, double Height);
};

class TDOCXLineNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXLineNode)

public:
    void AsHTML(TFastString& AOut) override;

private:
    double PageShift();
    void MarginAnchoring();
};

class TDOCXVShapeNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXVShapeNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXVTextPath : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXVTextPath)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXPictNode : public TDOCXVMLNode
{
    HT_NODE_CLASS(TDOCXPictNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXVImageNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXVImageNode)

public:
    void AsHTML(TFastString& AOut) override;
};

// The nine VML tags of the DOCX tag table.
void RegisterVMLElementClasses(TElementClasses& Table);

// Value functions of VML attributes.
double VmlLengthToPixels(const QString& Text, double Default);
bool IsVmlTrue(const QString& Text);
bool IsVmlFalse(const QString& Text);
bool ParseVmlFraction(const QString& Text, double& Value);
bool IsZeroOpacity(const QString& Text);
QString ColorWithOpacity(const QString& Color, int Mode, double Value);
QString DashStyleToBorderStyle(const QString& Text);
// A VML colour text fit for CSS: the text when its trimmed form is a plain
// colour name or "#" and hexadecimal digits that parse, else Fallback.
QString VmlCssColor(const QString& Text, const QString& Fallback);

// Page sections.
double TwipsOrPointsToPixels(const QString& Text);
bool HasAbsoluteUnit(const QString& Text);
bool IsZeroOrAbsoluteLength(const QString& Text);

// Strokes, shared by lines and path shapes. Points in pixels.
QString VmlStrokeSVG(TDOCXVMLNode* Node, TPointF P1, TPointF P2, double OriginX, double OriginY);
bool ParseVmlDashStyle(const QString& DashStyle, std::vector<float>& Pattern);
QString VmlColorToHex(const QString& ColorText);
QString DashedLinePath(TPointF P1, TPointF P2, const QString& DashStyle, double Width);

// Path shapes; both leave Markup empty and Style unchanged when the shape
// is left to its CSS box.
void StraightShapeToLine(TDOCXVShapeNode* Node, TCSSStyleSet& Target, QString& Markup);
void PathShapeToSvg(TDOCXVShapeNode* Node, TCSSStyleSet& Target, QString& Markup);

double ArcSizeFraction(const QString& Text);
