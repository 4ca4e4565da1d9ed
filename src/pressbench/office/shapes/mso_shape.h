#pragma once
// The base of the DrawingML shapes of spreadsheet drawings and presentation
// parts. One instance wraps one shape element (shape, picture, connector)
// of a drawing part and renders it as an absolutely positioned
// <div class="shape">: box and transform, CSS or inline SVG geometry with
// fill and outline, the picture, and a flex div for the text body. The
// descendants answer the element prefix, the owning document, colours and
// pictures.

#include "pressbench/dom/ht_geometry.h"
#include "pressbench/office/shapes/slide_background.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class TCSSStyleSet;
class THtXMLNode;
class TOODocument;
class TOORelations;

// A box in EMU: left, top, right, bottom.
struct TEmuRect
{
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Right = 0;
    qint64 Bottom = 0;
};

// The outline of a shape: colour (empty: none), CSS width text and pixels.
struct TShapeLine
{
    QString Color;
    QString WidthText;
    bool Dashed = false;
    double WidthPx = 0;
};

// Where ShapeToHTML puts the shape: the slide form (Absolute false, no
// offset, scale 1) or the spreadsheet form (Absolute, X, Y and, when known,
// Width x Height in pixels).
struct TShapePlacement
{
    bool Absolute = false;
    double X = 0;
    double Y = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    double Width = -1;
    double Height = -1;
};

class TMSOShape
{
public:
    explicit TMSOShape(THtXMLNode* ANode) : Node(ANode) {}
    virtual ~TMSOShape();
    TMSOShape(const TMSOShape&) = delete;
    TMSOShape& operator=(const TMSOShape&) = delete;

    // The group's child box (a:chOff, a:chExt) and own box (a:off, a:ext);
    // set when the group is rendered, before its members.
    TEmuRect ChildRect;
    TEmuRect GroupRect;
    TMSOShape* Parent = nullptr;
    THtXMLNode* Node = nullptr;
    // The placeholder whose properties this shape inherits.
    TMSOShape* Inherited = nullptr;

    // Takes Child over and makes this shape its parent.
    void AddChild(std::unique_ptr<TMSOShape> Child);
    int ChildCount() const { return int(FChildren.size()); }
    TMSOShape* Child(int Index) const { return FChildren.at(Index).get(); }

    // "p:", "dsp:" or "xdr:" by the part.
    virtual void NamespacePrefix(QString& APrefix) const = 0;
    QString Prefix() const;
    // A symbol run's HTML; false leaves the run to the default rendering.
    virtual bool SymbolRunText(const THtXMLNode* Sym, const QString& Text, QString& Html);
    // The text of a field (slide numbers); the default keeps its text.
    virtual void FieldValue(const THtXMLNode* Field, QString& Text);
    virtual bool IsHidden() { return false; }
    // One a:p as a block div; Number counts the paragraphs from 1.
    virtual void ParagraphToHTML(const THtXMLNode* Paragraph, TOORelations* Relations, int Number,
                                 const TCSSStyleSet* RunStyle, QString& Html);
    // The picture of a blip at Width x Height pixels (0: natural size);
    // empty without one.
    virtual void BlipFillToHTML(const THtXMLNode* Blip, TOORelations* Relations, int AWidth, int AHeight,
                                const QString& Style, QString& Html) = 0;
    virtual void DefaultRunStyle(TCSSStyleSet& Style);
    // A SmartArt drawing part (Target below "ppt/") in the given box; the
    // base draws nothing.
    virtual void DiagramToHTML(const QString& Target, int Left, int Top, int AWidth, int AHeight, QString& Html);
    // The drawing part of a diagram's data relationship; empty in the base.
    virtual void DiagramPart(const QString& RelId, TOORelations* Relations, QString& Target);
    // The CSS colour of a colour or fill element; PhColor stands for
    // "phClr"; ForSvg asks for SVG gradient markup where a style reference
    // resolves to a gradient.
    virtual void ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool ForSvg, QString& Result) = 0;
    virtual TOODocument* Document() = 0;
    // The element at Path, inherited where the descendant inherits;
    // Relations becomes the part's where the element was found.
    virtual THtXMLNode* FindProperty(const QString& Path, TOORelations*& Relations);
    // The background of the slide being rendered; false outside slides.
    virtual bool SlideBackground(TSlideBackground&) { return false; }

    // The element at a slash path below Node; no inheritance.
    THtXMLNode* OwnProperty(const QString& Path) const;
    // The shape's gradient fill (FindProperty of Prefix's "spPr/a:gradFill");
    // nil for one without stops, which fills nothing and leaves the shape
    // its other fills.
    const THtXMLNode* GradientFill(const QString& Prefix, TOORelations*& Relations);
    // The text of the own text body's paragraphs, blank separated.
    void PlainText(QString& Text) const;
    // A presentation shape filled with the slide background.
    bool UsesBackgroundFill() const;

    TShapeLine LineStyle();
    // The shape's box in pixels, relative to its parent group's box.
    TRectF ShapeRect(const THtXMLNode* Xfrm) const;
    // Maps an EMU box out of the parent group's child space.
    void MapToGroupSpace(double Box[4]) const;

    // Style operations. Colours passed into CSS are safe colour texts.
    QString SolidFillColor(const THtXMLNode* Fill, bool ForSvg);
    QString GradientFillCSS(const THtXMLNode* Gradient, const QString& PhColor);
    QString ShadowCSS(const THtXMLNode* Shadow);
    void BodyPrToCSS(const THtXMLNode* BodyPr, TCSSStyleSet& Style) const;
    // An SVG gradient element whose id is this shape's.
    QString GradientSVG(const THtXMLNode* GradFill);
    // ResolveColor, then kept only when it is a safe colour text (or
    // gradient markup asked for with ForSvg).
    QString SafeColor(const THtXMLNode* Color, const QString& PhColor, bool ForSvg);

    void ShapeToHTML(bool WithText, TOORelations* Relations, int& PatternCounter, const TShapePlacement& Place,
                     QString& Html);
    // Text bodies (text_bodies.cpp). RunPropsToCSS and ParagraphPropsToCSS
    // add the CSS of a:rPr / a:pPr elements to Style.
    void RunPropsToCSS(TCSSStyleSet& Style, const THtXMLNode* RunProps);
    void ParagraphPropsToCSS(TCSSStyleSet& Style, const THtXMLNode* ParaProps);
    // One run as inline HTML; FontSize gives back its "font-size".
    void RunToHTML(const THtXMLNode* Run, TOORelations* Relations, const TCSSStyleSet* Base,
                   const TCSSStyleSet* Overrides, QString& FontSize, QString& Html);

    // The text body inside Box (pixels, relative to the shape).
    void TextBoxHTML(const TRectF& Box, bool WithText, TOORelations* Relations, QString& Html);

private:
    // Picture fill insets of a blip fill's a:stretch/a:fillRect; false
    // without usable ones.
    static bool ReadFillRect(const THtXMLNode* BlipFill, float Inset[4]);
    // The picture's src as BlipFillToHTML writes it.
    QString BlipSource(const THtXMLNode* Blip, TOORelations* Relations);

    std::vector<std::unique_ptr<TMSOShape>> FChildren;
    int FGradientId = 0;
};

// True for a rotation within 3000 units of a quarter or three-quarter turn.
bool IsQuarterTurn(qint64 Rot);
// A custom path that is just an axis-parallel rectangle.
bool IsRectanglePath(const THtXMLNode* CustGeom);
// The rectangle inside an ellipse's box that its text uses.
TRectF EllipseInscribedRect(const TRectF& Box);
// The inset of an ellipse's text on one axis: 0 when the text has no room.
int EllipseTextInset(double Size, double InsetsSum);
