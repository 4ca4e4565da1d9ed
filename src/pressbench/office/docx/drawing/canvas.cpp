// Locked canvases: the canvas maps its child space onto the drawing's box,
// groups map their members out of their own child space, and members render
// as word-processing shapes at the mapped rectangle.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

namespace {

TRectF MakeRect(double L, double T, double R, double B)
{
    return {float(L), float(T), float(R), float(B)};
}

}  // namespace

// Works out the two boxes that MapToFrame scales between: the child space (FX0, FY0, FFW, FFH) and
// the drawing's size in pixels (FDW, FDH).
void TDOCXLockedCanvasNode::ComputeFrame()
{
    FComputed = true;
    FDW = FDH = 0;
    if (auto* Drawing = dynamic_cast<TDOCXDrawingNode*>(UpTo(u"w:drawing"))) {
        const TRectF R = Drawing->ShapeRect();
        FDW = R.Right - R.Left;
        FDH = R.Bottom - R.Top;
    }
    double ChOffX = 0, ChOffY = 0, ChExtX = 0, ChExtY = 0;
    const THtXMLNode* Props = NodebyName(u"a:grpSpPr");
    if (const THtXMLNode* Xfrm = Props ? Props->NodebyName(u"a:xfrm") : nullptr) {
        const THtXMLNode* ChOff = Xfrm->NodebyName(u"a:chOff");
        const THtXMLNode* ChExt = Xfrm->NodebyName(u"a:chExt");
        ChOffX = EmuAttrToPixels(ChOff, u"x");
        ChOffY = EmuAttrToPixels(ChOff, u"y");
        ChExtX = EmuAttrToPixels(ChExt, u"cx");
        ChExtY = EmuAttrToPixels(ChExt, u"cy");
        double X, Y, CX, CY;
        // A child extent that is missing or not positive is replaced by the group's own extent,
        // separately for each axis.
        if ((ChExtX <= 0 || ChExtY <= 0) && ReadTransformBox(Props, X, Y, CX, CY)) {
            if (ChExtX <= 0)
                ChExtX = CX;
            if (ChExtY <= 0)
                ChExtY = CY;
        }
    }
    GroupBounds Bounds;
    CollectCanvasBounds(this, 0, Bounds, 0, 0, 1, 1);
    ChooseFrameAxis(Bounds.Valid, FX0, FFW, FDW, Bounds.Right, Bounds.Left, ChExtX, ChOffX);
    ChooseFrameAxis(Bounds.Valid, FY0, FFH, FDH, Bounds.Bottom, Bounds.Top, ChExtY, ChOffY);
    // Each missing size borrows from the other, which makes the scale 1: FFW 0 with FDW 300 gives
    // FFW 300. If both are missing they stay 0, and MapToFrame falls back to 1.
    if (FFW <= 0)
        FFW = FDW;
    if (FFH <= 0)
        FFH = FDH;
    if (FDW <= 0)
        FDW = FFW;
    if (FDH <= 0)
        FDH = FFH;
}

// The frame is computed on the first call and then reused, so later changes to the tree are not
// picked up. With FX0 100, FFW 200 and FDW 100, a left edge of 150 maps to (150 - 100) * 0.5 = 25.
TRectF TDOCXLockedCanvasNode::MapToFrame(const TRectF& R)
{
    if (!FComputed)
        ComputeFrame();
    const double Sx = FFW > 0 ? FDW / FFW : 1;
    const double Sy = FFH > 0 ? FDH / FFH : 1;
    return MakeRect((R.Left - FX0) * Sx, (R.Top - FY0) * Sy, (R.Right - FX0) * Sx, (R.Bottom - FY0) * Sy);
}

// Scales first, then shifts: with Sx 0.5 and Ox 10, a left edge of 40 becomes 30.
TRectF TDOCXCanvasGroupNode::MapOut(const TRectF& R) const
{
    double Sx, Sy, Ox, Oy;
    GroupTransform(NodebyName(u"a:grpSpPr"), Sx, Sy, Oy, Ox);
    return MakeRect(R.Left * Sx + Ox, R.Top * Sy + Oy, R.Right * Sx + Ox, R.Bottom * Sy + Oy);
}

// Only groups may stand between the member and its canvas; any other parent ends the climb and
// gives null.
TDOCXLockedCanvasNode* TDOCXCanvasShapeNode::Canvas() const
{
    THtNode* P = THtNode::Parent();
    while (dynamic_cast<TDOCXCanvasGroupNode*>(P))
        P = P->Parent();
    return dynamic_cast<TDOCXLockedCanvasNode*>(P);
}

TRectF TDOCXCanvasShapeNode::ShapeRect() const
{
    double X, Y, CX, CY;
    if (!ReadTransformBox(NodebyName(u"a:spPr"), X, Y, CX, CY))
        return TRectF();
    TRectF R = MakeRect(X, Y, X + CX, Y + CY);
    THtNode* P = THtNode::Parent();
    // Runs from the innermost group outwards, since each MapOut yields coordinates in the space of
    // the next parent. The canvas mapping has to come last.
    for (; auto* Group = dynamic_cast<TDOCXCanvasGroupNode*>(P); P = P->Parent())
        R = Group->MapOut(R);
    if (auto* C = dynamic_cast<TDOCXLockedCanvasNode*>(P))
        R = C->MapToFrame(R);
    return R;
}

// A picture that names no outline is drawn as a rectangle, unless it has custom geometry.
QString TDOCXCanvasShapeNode::PresetGeometry() const
{
    const QString Preset = TDOCXWordShapeNode::PresetGeometry();
    if (Preset.isEmpty() && Tag() == u"a:pic" && !CustomGeometry())
        return QStringLiteral("rect");
    return Preset;
}

// A picture has its image in its own a:blipFill child, so the base class lookup is bypassed.
THtXMLNode* TDOCXCanvasShapeNode::ImageFill() const
{
    if (Tag() == u"a:pic")
        return NodebyName(u"a:blipFill/a:blip");
    return TDOCXWordShapeNode::ImageFill();
}

void TDOCXCanvasShapeNode::AsHTML(TFastString& AOut)
{
    if (Canvas())
        TDOCXWordShapeNode::AsHTML(AOut);
    else
        ChildrenHTML(AOut);
}

TDOCXNode* TDOCXAlternateNode::Choice() const
{
    return dynamic_cast<TDOCXNode*>(NodebyName(u"mc:Choice"));
}

TDOCXNode* TDOCXAlternateNode::Fallback() const
{
    return dynamic_cast<TDOCXNode*>(NodebyName(u"mc:Fallback"));
}

// The choice wins only if Requires is exactly "wps" or "wpg". Otherwise the fallback is taken, but
// a choice without a fallback is still used.
TDOCXNode* TDOCXAlternateNode::ChosenBranch() const
{
    TDOCXNode* C = Choice();
    TDOCXNode* F = Fallback();
    bool UseFallback = true;
    if (C) {
        const QString Requires = C->GetAttribute(u"Requires");
        UseFallback = Requires != u"wps" && Requires != u"wpg";
    }
    if (UseFallback && F)
        return F;
    return C;
}

void TDOCXAlternateNode::AsHTML(TFastString& AOut)
{
    if (TDOCXNode* Branch = ChosenBranch())
        Branch->AsHTML(AOut);
    else
        ChildrenHTML(AOut);
}
