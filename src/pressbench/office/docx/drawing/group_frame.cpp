// Child coordinate spaces of DrawingML groups and canvases: transform
// boxes, composed group transforms, member bounds and the frame a canvas
// maps onto its drawing box.

#include "pressbench/office/docx/drawing/drawing_nodes.h"

namespace {

constexpr double EmuPerPixel = 9525;
// Stops the recursion on deeply nested groups: depth 16 is still read, 17 is not.
constexpr int MaxCanvasDepth = 16;

}  // namespace

// A null node, a missing attribute and text that is not a whole number all give 0, so callers
// can't tell these from a real zero. 952500 gives 100.
double EmuAttrToPixels(const THtXMLNode* Node, QStringView AttrName)
{
    if (!Node)
        return 0;
    bool Ok = false;
    const qint64 V = Node->GetAttribute(AttrName).toLongLong(&Ok);
    return Ok ? double(V) / EmuPerPixel : 0;
}

// Zeroes the outputs first, so they are defined even on failure; without a:ext, X and Y may still
// hold the offset. One side may be 0, as in a straight line of 100 by 0, but not both, and neither
// may be negative.
bool ReadTransformBox(const THtXMLNode* Node, double& X, double& Y, double& CX, double& CY)
{
    X = Y = CX = CY = 0;
    const THtXMLNode* Xfrm = Node ? Node->NodebyName(u"a:xfrm") : nullptr;
    if (!Xfrm)
        return false;
    if (const THtXMLNode* Off = Xfrm->NodebyName(u"a:off")) {
        X = EmuAttrToPixels(Off, u"x");
        Y = EmuAttrToPixels(Off, u"y");
    }
    const THtXMLNode* Ext = Xfrm->NodebyName(u"a:ext");
    if (!Ext)
        return false;
    CX = EmuAttrToPixels(Ext, u"cx");
    CY = EmuAttrToPixels(Ext, u"cy");
    return CX >= 0 && CY >= 0 && (CX > 0 || CY > 0);
}

// Yields scale and offset so that a child coordinate p lands at O + S * p. With X 50, CX 200, a
// child offset of 10 and a child extent of 100, SX is 2 and OX is 30, so 10 maps to 50 and 110 to
// 250. A group without a usable box, or flat on one side, keeps the identity. The offsets are
// passed Y before X.
void GroupTransform(const THtXMLNode* GroupProps, double& SX, double& SY, double& OY, double& OX)
{
    SX = SY = 1;
    OX = OY = 0;
    double X, Y, CX, CY;
    if (!ReadTransformBox(GroupProps, X, Y, CX, CY) || CX <= 0 || CY <= 0)
        return;
    const THtXMLNode* Xfrm = GroupProps->NodebyName(u"a:xfrm");
    const THtXMLNode* ChOff = Xfrm->NodebyName(u"a:chOff");
    const double ChX = EmuAttrToPixels(ChOff, u"x"), ChY = EmuAttrToPixels(ChOff, u"y");
    // An axis with no positive child extent takes the group's own size, which makes its scale 1
    // and avoids dividing by zero.
    double ChCX = CX, ChCY = CY;
    if (const THtXMLNode* ChExt = Xfrm->NodebyName(u"a:chExt")) {
        if (const double V = EmuAttrToPixels(ChExt, u"cx"); V > 0)
            ChCX = V;
        if (const double V = EmuAttrToPixels(ChExt, u"cy"); V > 0)
            ChCY = V;
    }
    SX = CX / ChCX;
    SY = CY / ChCY;
    OX = X - ChX * SX;
    OY = Y - ChY * SY;
}

void ExtendGroupBounds(GroupBounds& Bounds, double Left, double Top, double Right, double Bottom)
{
    // The first box replaces the stored values, so their initial contents never stretch the
    // bounds.
    if (!Bounds.Valid) {
        Bounds = {Left, Top, Right, Bottom, true};
        return;
    }
    Bounds.Left = std::min(Bounds.Left, Left);
    Bounds.Top = std::min(Bounds.Top, Top);
    Bounds.Right = std::max(Bounds.Right, Right);
    Bounds.Bottom = std::max(Bounds.Bottom, Bottom);
}

void CollectCanvasBounds(const THtXMLNode* Node, int Depth, GroupBounds& Bounds, double OffsetY, double OffsetX,
                         double ScaleY, double ScaleX)
{
    if (!Node || Depth > MaxCanvasDepth)
        return;
    for (int i = 0, n = Node->Count(); i < n; ++i) {
        const THtXMLNode* Child = Node->Nodes(i);
        const QString& Tag = Child->Tag();
        if (Tag == u"a:sp" || Tag == u"a:cxnSp" || Tag == u"a:pic") {
            double X, Y, CX, CY;
            // Members without a usable box are skipped and don't mark the bounds as valid.
            if (ReadTransformBox(Child->NodebyName(u"a:spPr"), X, Y, CX, CY))
                ExtendGroupBounds(Bounds, OffsetX + ScaleX * X, OffsetY + ScaleY * Y, OffsetX + ScaleX * (X + CX),
                                  OffsetY + ScaleY * (Y + CY));
        } else if (Tag == u"a:grpSp") {
            double SX, SY, OX, OY;
            GroupTransform(Child->NodebyName(u"a:grpSpPr"), SX, SY, OY, OX);
            // The inner transform runs first, then the outer: offset 10 and scale 2 around offset
            // 5 and scale 3 give offset 20 and scale 6, so 4 maps to 44 either way.
            CollectCanvasBounds(Child, Depth + 1, Bounds, OffsetY + ScaleY * OY, OffsetX + ScaleX * OX, ScaleY * SY,
                                ScaleX * SX);
        }
    }
}

// Settles one axis per call; note that the maximum is passed before the minimum. Without bounds it
// uses the declared child space, or failing that the drawing size.
void ChooseFrameAxis(bool BoundsValid, double& Origin, double& Extent, double DrawingSize, double BoundsMax,
                     double BoundsMin, double ChildExtent, double ChildOffset)
{
    if (!BoundsValid) {
        Origin = ChildExtent > 0 ? ChildOffset : 0;
        Extent = ChildExtent > 0 ? ChildExtent : DrawingSize;
        return;
    }
    // The tolerance is a twentieth of the child extent plus one EMU. For offset 100 and extent 200
    // it is about 10: members at 95 to 305 keep the declared frame, members at 0 to 190 fit the
    // same extent counted from 0, and members at 400 to 700 get a frame of their own, origin 400
    // and extent 300.
    const double T = ChildExtent / 20 + 1 / EmuPerPixel;
    if (ChildExtent > 0 && BoundsMin >= ChildOffset - T && BoundsMax <= ChildOffset + ChildExtent + T) {
        Origin = ChildOffset;
        Extent = ChildExtent;
    } else if (ChildExtent > 0 && BoundsMin >= -T && BoundsMax <= ChildExtent + T) {
        Origin = 0;
        Extent = ChildExtent;
    } else {
        Origin = BoundsMin;
        // Members with no spread on this axis would give an extent of 0, so the drawing size
        // stands in.
        Extent = BoundsMin < BoundsMax ? BoundsMax - BoundsMin : DrawingSize;
    }
}
