#pragma once
// DrawingML drawings of the DOCX element tree: the "w:drawing" element with
// its inline or anchored placement, the word-processing shapes and pictures
// inside it, locked canvases with their groups and members, the alternate
// content that chooses between a drawing and its legacy form, and the writer
// operations that build a picture drawing.

#include "pressbench/canvas/matrix.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <QByteArray>
#include <QString>

class TFastString;

enum TShapeHPositionAnchor
{
    haCharacter,
    haColumn,
    haInsideMargin,
    haLeftMargin,
    haMargin,
    haOutsizeMargin,
    haPage,
    haRightMargin
};

enum TShapeVPositionAnchor
{
    vaBottomMargin,
    vaInsideMargin,
    vaLine,
    vaMargin,
    vaOutsizeMargin,
    vaPage,
    vaParagraph,
    vaTopMargin
};

enum TDOCXPositionAlign
{
    paCenter,
    paInside,
    paLeft,
    paOutside,
    paRight,
    paBottom,
    paTop
};

enum TOOTextWrap
{
    twNone,
    twLeft,
    twRight,
    twAround,
    twTopBottom
};

// Member of the enumeration whose name after its two-letter prefix equals
// Text without regard to case, hyphens ignored ("outsideMargin" names the
// "Outsize" members); Default when none does.
TShapeHPositionAnchor ParseHPositionAnchor(const QString& Text, TShapeHPositionAnchor Default);
TShapeVPositionAnchor ParseVPositionAnchor(const QString& Text, TShapeVPositionAnchor Default);
TDOCXPositionAlign ParsePositionAlign(const QString& Text, TDOCXPositionAlign Default);

// The value "w:val" of the settings' compatibilityMode, 12 without one
// (defined with the tables, which ask it too).
int DocxCompatibilityMode(const TDOCXDocument* Doc);

// Page state of the document at the time a drawing renders, in pixels.
struct TDrawingPage
{
    float Width = 0;
    float Height = 0;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    float HeaderDistance = 0;
    float FooterDistance = 0;
};
TDrawingPage DrawingPage(const TDOCXDocument* Doc);
// The page width (height) of story drawings and framed story paragraphs:
// the first section's before any section has rendered.
int DocxStorySheet(const TDOCXDocument* Doc, bool AHorizontal);
// Sections of the document differ in page width.
bool DocxMixedPageWidths(const TDOCXDocument* Doc);

// --- group frame geometry (pixels: EMU / 9525)

struct GroupBounds
{
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Valid = false;
};

// The attribute as a 64-bit integer (0 when missing or malformed) / 9525.
double EmuAttrToPixels(const THtXMLNode* Node, QStringView AttrName);
// The a:xfrm box of Node (a:spPr, a:grpSpPr); false without a:xfrm or
// a:ext, or when the extent is empty or negative.
bool ReadTransformBox(const THtXMLNode* Node, double& X, double& Y, double& CX, double& CY);
void GroupTransform(const THtXMLNode* GroupProps, double& SX, double& SY, double& OY, double& OX);
void ExtendGroupBounds(GroupBounds& Bounds, double Left, double Top, double Right, double Bottom);
// The bounds of the members of Node through nested groups, 16 levels deep.
void CollectCanvasBounds(const THtXMLNode* Node, int Depth, GroupBounds& Bounds, double OffsetY, double OffsetX,
                         double ScaleY, double ScaleX);
void ChooseFrameAxis(bool BoundsValid, double& Origin, double& Extent, double DrawingSize, double BoundsMax,
                     double BoundsMin, double ChildExtent, double ChildOffset);

// --- outlines

struct THtStroke
{
    float Width = 0;
    quint8 Dash = 0;  // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot, 5 none
    QString Color;
};
bool StrokeIsNone(const THtStroke& S);
// "solid #FF0000 1.5px"; empty for no stroke.
QString StrokeBorderCSS(const THtStroke& S);
QString StrokeSVGAttrs(const THtStroke& S);

class TDOCXWordShapeNode;

class TDOCXDrawingNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXDrawingNode)

public:
    bool Hoisted = false;
    quint8 PictureRotationMode = 0;

    void AsHTML(TFastString& AOut) override;

    // Placement read from the anchor.
    bool Floating() const { return !NodebyName(u"wp:inline"); }
    bool IsInline() const { return !Floating(); }
    TShapeHPositionAnchor HPositionAnchor() const;
    TShapeVPositionAnchor VPositionAnchor() const;
    TDOCXPositionAlign HPositionAlign() const;
    TOOTextWrap TextWrap() const;
    bool FixedVerticalPosition() const;
    bool FixedHorizontalPosition() const;
    bool FloatLeft() const;
    bool FloatRight() const;
    bool FloatBottom() const;
    // 2 floating right, 1 left, 3 bottom, else 0.
    quint8 FloatPlacement() const;
    TRectF MarginRect() const;
    TRectF ShapeRect() const;
    TDOCXWordShapeNode* RotatedPicture() const;

    // Placement in header and footer stories.
    QString StoryRel(bool AHorizontal) const;
    int StorySheet(bool AHorizontal) const;
    float StoryOffset(bool AHorizontal) const;
    bool StoryAnchored() const;
    float StoryLeft(float AWidth, bool& ARightEdge) const;
    float StoryTop(float AHeight) const;
    void StoryEdges(float& ACL, float& ACR) const;
    void StorySize(const TRectF& R, float& AWidth, float& AHeight) const;
    bool StoryFloatRight(TOOTextWrap tw, float X, float AWidth, float CL, float CR) const;
    int StoryFloatSide() const;
    bool StoryMixedWidth() const;
    QString StoryWrapWidth() const;
    QString StoryWrapLeft() const;

    // Output (drawing_output.cpp).
    void StoryOpen(TFastString& AOut, TOOTextWrap tw, const TRectF& R, bool AWrapped, bool& IsAbcolute, QString& ATail);
    void StoryHold(TFastString& AOut, const TRectF& R);
    static bool StoryNoFlow() { return true; }
    QString SheetBottomAttr() const;
    bool StoryHoistable() const;
    bool BodyHoistable() const;
    int StoryFloatsBefore(int ASide);
    static int StoryWalk(THtXMLNode* APara, int AMode, TDOCXDrawingNode* ASelf, int ASide, TFastString* AOut);
    static void StoryHoist(TDOCXNode* ANode, TFastString& AOut, bool AWrite);
    static bool BodyHoist(TDOCXNode* ANode, TFastString& AOut, bool AWrite);

    // Writer side: the image part "word/media/" + AName, its relationship
    // and the picture XML; R is the picture's box in pixels.
    class TDOCXPicNode* AddPicture(const QString& AName, const QByteArray& Data, const TRectF& R);

private:
    THtXMLNode* PositionNode(bool AHorizontal) const;
    QString AnchorText(QStringView Path) const;
    float AnchorEmu(QStringView Path, QStringView Attr) const;
    bool InStory() const { return InHeader() || InFooter(); }
};

// Left and right indents (twips) of a paragraph: document defaults, style
// chain, list level, own properties, later ones overriding.
void EffectiveParagraphIndents(TDOCXPNode* Paragraph, int& Left, int& Right);
void ReadIndentTwips(const THtXMLNode* Props, int& Left, int& Right);

class TDOCXWordShapeNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXWordShapeNode)

public:
    void AsHTML(TFastString& AOut) override;

    virtual QString NamespacePrefix() const { return QStringLiteral("wps:"); }
    virtual TRectF ShapeRect() const;
    virtual QString PresetGeometry() const;
    virtual THtXMLNode* ImageFill() const;
    virtual TRectF PaddingRect() const;
    virtual bool InGroup() const;

    int Rotation() const;
    bool FlipHorizontal() const;
    bool FlipVertical() const;
    THtXMLNode* CustomGeometry() const;
    THtStroke BorderStyle() const;
    QString SolidFill() const;
    QString GradientFill() const;
    TCSSWritingMode TextDirection() const;
    int TextRotation() const;
    TShapeHPositionAnchor HPositionAnchor() const;
    TDOCXPositionAlign HPositionAlign() const;

    bool NeedsShapeSVG() const;
    bool UsesDefaultInsets() const;
    QString GradientCSS(THtXMLNode* G, const QString& Placeholder) const;
    // The picture of a picture fill at W x H pixels; empty without it.
    QString ImageFillHTML(THtXMLNode* B, int W, int H) const;

protected:
    // The property element at Path below the prefix ("spPr/a:ln").
    THtXMLNode* Prop(const QString& Path) const;
    QString ColorOf(THtXMLNode* ColorNode, const QString& Placeholder) const;
    // The drawing this shape renders in; null outside one.
    TDOCXDrawingNode* Drawing() const;
};

QString WrapInPadding(const QString& Text, const TRectF& P);
QString PivotTransformCSS(const THtMatrixData& M, int W, int H);

class TDOCXPicNode : public TDOCXWordShapeNode
{
    HT_NODE_CLASS(TDOCXPicNode)

public:
    void AsHTML(TFastString& AOut) override;
    QString NamespacePrefix() const override { return QStringLiteral("pic:"); }

    bool StoryGroupPic() const;
    quint8 PicRotationMode() const;
    TRectF PicCropRect() const;
    QString PicEmbedId() const;
};

QString HalfPx(int N);
QString PictureRotateCSS(int A, int W, int H, int Mode);
QString RotateFlipCSS(bool FlipH, bool FlipV, int A, int H, int W);

// "mc:AlternateContent": the choice when it requires the shapes or groups
// this tree draws, else the fallback.
class TDOCXAlternateNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXAlternateNode)

public:
    void AsHTML(TFastString& AOut) override;
    TDOCXNode* Choice() const;
    TDOCXNode* Fallback() const;
    // The branch to render; null without either.
    TDOCXNode* ChosenBranch() const;
};

class TDOCXLockedCanvasNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXLockedCanvasNode)

public:
    TRectF MapToFrame(const TRectF& R);

private:
    void ComputeFrame();
    bool FComputed = false;
    double FX0 = 0, FY0 = 0, FFW = 0, FFH = 0, FDW = 0, FDH = 0;
};

class TDOCXCanvasGroupNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXCanvasGroupNode)

public:
    TRectF MapOut(const TRectF& R) const;
};

class TDOCXCanvasShapeNode : public TDOCXWordShapeNode
{
    HT_NODE_CLASS(TDOCXCanvasShapeNode)

public:
    void AsHTML(TFastString& AOut) override;
    QString NamespacePrefix() const override { return QStringLiteral("a:"); }
    TRectF ShapeRect() const override;
    QString PresetGeometry() const override;
    THtXMLNode* ImageFill() const override;
    TRectF PaddingRect() const override { return TRectF(); }
    bool InGroup() const override { return true; }

private:
    // The canvas the member belongs to; null outside one.
    TDOCXLockedCanvasNode* Canvas() const;
};

// The absolute part name of the current part's relationship Id ("" when
// none, Found false); Bytes read when images are embedded or for metafiles.
QString DrawingRelationPart(TDOCXDocument* Doc, const QString& Id, QByteArray* Bytes, bool* Found = nullptr);

// Writer side of drawings.
void SetDOCXDrawingAnchor(THtXMLNode* ADrawing, bool AInline);
void SetDOCXDrawingAlign(THtXMLNode* ADrawing, quint8 AKind);
void SetDOCXDrawingWrap(THtXMLNode* ADrawing, quint8 AKind);

// CSS of a framed paragraph; the header and footer rule first.
void ParagraphFrameStyle(TDOCXPNode* APara, THtXMLNode* AFrame, QString& AStyle);
void HeaderFooterFrameStyle(TDOCXPNode* APara, THtXMLNode* AFrame, QString& AAlign, QString& AStyle);

// Adds the drawing tags to the element tree's tag table.
void RegisterDOCXDrawingClasses(TElementClasses& Table);
