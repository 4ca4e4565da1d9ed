// A block formatting context's float map: registering floats, also in the
// maps of enclosing contexts, and finding room beside them.

#include "pressbench/css/float_map.h"

#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this a box too wide for the gap between both sides stops moving.
constexpr int MaxFitSteps = 3000;

// Keeps the floats of one block context as occupied widths on its left and right, and answers
// where a box fits between them. Add turns a float's rectangle into a width from one side, and
// AddExtents registers it here and then in each enclosing map, until an owner starts a context of
// its own. InheritFromContainer goes the other way and copies the container's bands into the
// owner's coordinates. The queries first handle clearing, then search beside one side or between
// both. Positions come from the nodes' rectangles, so these must be laid out before floats are
// added or inherited.
bool IsSideFloat(TFloat Float)
{
    return Float == fLeft || Float == fRight;
}

// The relative offset of a positioned element along one axis.
float RelativeOffset(const TStyledHTMLNode& Element, TMeasure Measure, bool Vertical)
{
    // An auto inset moves nothing.
    if (Measure.GetAuto())
        return 0;
    const float* Base = Element.GetFixedBase(Vertical);
    if (!Base && Element.Container)
        Base = Vertical ? Element.Container->InnerHeightRef() : Element.Container->InnerWidthRef();
    // Measure is a copy, so changing its parent does not affect the caller's measure.
    Measure.Parent = Base;
    return Measure.GetValue();
}

}  // namespace

bool StandsForTableBox(const TStyledHTMLNode* Node)
{
    const TBaseElementStyle* S = Node->BaseStyle();
    // The test needs a box that is laid out as a block although its own display was declared; the
    // declared value is then read separately to see what it stands for.
    if (!S || S->Display() != dsBlock || !S->PropertySet[cspDisplay])
        return false;
    const int Declared = S->GetEnumProp(cspDisplay, dsBlock);
    if (Declared == dsTable)
        return true;
    if (Declared != dsTableRow)
        return false;
    const TBaseElementStyle* Outer = S->ParentStyle();
    // A row whose parent has no style is treated as sitting in a plain block, so it stands for a
    // table of its own.
    const int D = Outer ? Outer->GetEnumProp(cspDisplay, dsBlock) : dsBlock;
    return D != dsTable && D != dsInlineTable && D != dsTableRowGroup;
}

bool StartsFloatContext(const TStyledHTMLNode* Node)
{
    if (Node->IsText())
        return false;
    // The top node and body root a context before any style is looked at, so they do so even
    // without one.
    if (!Node->Parent() || Node->Tag().compare(u"body", Qt::CaseInsensitive) == 0)
        return true;
    const TBaseElementStyle* Style = Node->BaseStyle();
    if (!Style)
        return false;
    switch (Style->Display()) {
    case dsInlineBlock:
    case dsTable:
    case dsTableRow:
    case dsTableCell:
    case dsFlex:
    case dsInlineFlex:
    case dsInlineTable: return true;
    default: break;
    }
    const TElementPosition Position = Style->Position();
    return Position == epAbsolute || Position == epFixed || Position == epRunning || Style->Float() != fNone
           || Style->OverflowX() != eoVisible || Style->OverflowY() != eoVisible || StandsForTableBox(Node);
}

TBlockFloats::TBlockFloats(TStyledHTMLNode* AOwner) : Owner(AOwner)
{}

void TBlockFloats::Clear()
{
    Left.Clear();
    Right.Clear();
    HasMergedFloats = false;
    // Rounded to whole pixels here, while both free space queries read the exact width again.
    Available = std::nearbyint(Owner->InnerWidth());
}

void TBlockFloats::Add(TStyledHTMLNode* Element, bool Offset, bool Merge)
{
    TRectF R = Element->OuterRect;
    TBaseElementStyle* Style = Element->BaseStyle();
    // Floats without area, nodes without style and anything not floated left or right take no
    // room.
    if (R.Bottom == R.Top || R.Right == R.Left || !Style || !IsSideFloat(Style->Float()))
        return;
    if (Offset && Style->Position() == epRelative) {
        TMeasure M;
        Style->Left(M);
        const float DX = RelativeOffset(*Element, M, false);
        Style->Top(M);
        const float DY = RelativeOffset(*Element, M, true);
        R = {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
    }
    const bool IsLeft = Style->Float() == fLeft;
    // Widths are measured from the owner's content edges, so they include whatever lies between
    // edge and float. In an owner 600 wide, a right float spanning 450 to 600 occupies 150, and a
    // left float spanning 120 to 200 occupies 200.
    const float LeftWidth = IsLeft ? R.Right : 0;
    const float RightWidth = IsLeft ? 0 : Owner->InnerWidth() - R.Left;
    AddExtents(Element, Merge, RightWidth, LeftWidth, R.Bottom, R.Top);
}

void TBlockFloats::AddExtents(TStyledHTMLNode* Element, bool Merge, float RightWidth, float LeftWidth, float Bottom,
                              float Top)
{
    // Climbs the contexts one by one rather than recursing: deep documents
    // nest many blocks that share one context.
    TBlockFloats* Map = this;
    while (true) {
        Map->Place(Element, Merge, RightWidth, LeftWidth, Bottom, Top);
        TBlockFloats* Outer = Map->ContainerMap();
        if (!Outer)
            return;
        // The extents move into the outer map's coordinates after they were placed in the inner
        // one. If the inner box spans 40 to 560 in an outer width of 600, a left width of 100
        // becomes 140, and so does a right width of 100. A width of 0 must stay 0, or the float
        // would appear on the side it is not on.
        const TRectF Inner = Map->Owner->InnerRect();
        if (LeftWidth > 0)
            LeftWidth += Inner.Left;
        if (RightWidth > 0)
            RightWidth += Outer->Owner->InnerWidth() - Inner.Right;
        Top += Inner.Top;
        Bottom += Inner.Top;
        Map = Outer;
    }
}

void TBlockFloats::Place(TStyledHTMLNode* Element, bool Merge, float RightWidth, float LeftWidth, float Bottom,
                         float Top)
{
    // The mark stays until Clear, or until InheritFromContainer overwrites it.
    if (Merge)
        HasMergedFloats = true;
    const auto Put = [&](TBlockSide& Side, float Width) {
        if (Width <= 0)
            return;
        if (Merge)
            Side.MergeFloat(Element, Top, Bottom, Width);
        else
            Side.InsertFloat(Element, Top, Bottom, Width);
    };
    Put(Left, LeftWidth);
    Put(Right, RightWidth);
}

TBlockFloats* TBlockFloats::ContainerMap() const
{
    TStyledHTMLNode* Container = Owner->Container;
    // An owner that is its own container ends the climb; otherwise AddExtents would loop on the
    // same map.
    if (!Container || Container == Owner || StartsFloatContext(Owner))
        return nullptr;
    return Container->FloatMap();
}

void TBlockFloats::InheritFromContainer()
{
    TStyledHTMLNode* Container = Owner->Container;
    if (!Container || Container == Owner || !Container->HasFloatMap() || StartsFloatContext(Owner))
        return;
    const TBlockFloats& Source = *Container->FloatMap();
    const TRectF Inner = Owner->InnerRect();
    Left.CopyShifted(Source.Left, Owner->TopDelta() + Owner->OuterRect.Top, Owner->LeftDelta() + Owner->OuterRect.Left);
    // Right bands shrink by the gap between the two right edges: with a container 600 wide and the
    // owner's inner right at 560, a band of 150 becomes 110. CopyShifted replaces the old bands,
    // so inheriting has to come before the owner's own floats are added.
    Right.CopyShifted(Source.Right, Inner.Top, Container->InnerWidth() - Inner.Right);
    HasMergedFloats = Source.HasMergedFloats;
}

float TBlockFloats::GetFreeSpaceFor(const TStyledHTMLNode* Node, float& LeftWidth, bool ClearRight, bool ClearLeft,
                                    float& RightWidth, float Height, float Y, float Width)
{
    LeftWidth = 0;
    RightWidth = 0;
    Available = Owner->InnerWidth();
    if (Left.Records.empty() && Right.Records.empty())
        return Y;
    // A box wider than the owner cannot fit beside any float, so it is treated as clearing both
    // sides.
    const bool TooWide = Width > Available;
    const auto ClearSide = [&](const TBlockSide& Side, bool ClearIt) {
        const float Before = Y;
        if ((ClearIt || TooWide) && Side.Overlaps(Y, Height))
            Y = std::max(Side.LastBottom(), Y);
        return Y != Before;
    };
    ClearSide(Left, ClearLeft);
    // Clearing the right can push the box into a left band it had not met. With left 100 to 150,
    // right 0 to 110 and a box 20 high at 0, the first pass leaves Y alone, the right moves it to
    // 110 and the second left pass to 150. The right needs no repeat, since Y is already at its
    // last bottom.
    if (ClearSide(Right, ClearRight))
        ClearSide(Left, ClearLeft);
    if (TooWide || (ClearLeft && ClearRight) || (Y >= Left.LastBottom() && Y >= Right.LastBottom()))
        return Y;
    // The left side is out of play here, so the right alone decides. The two-sided search below is
    // used just when both sides still have bands under Y.
    if (ClearLeft || Left.Records.empty() || Y >= Left.LastBottom())
        return Right.FitBeside(Node, RightWidth, Available, Height, Y, Width);
    if (Right.HasBandBelow(Y) && !ClearRight)
        return FitBetween(LeftWidth, RightWidth, Height, Y, Width);
    return Left.FitBeside(Node, LeftWidth, Available, Height, Y, Width);
}

float TBlockFloats::FitBetween(float& LeftWidth, float& RightWidth, float Height, float Y, float Width) const
{
    // Counted in steps: at large y one more pixel may not change a float.
    const float Start = Y;
    // With 500 available, left 200 down to 40, right 200 down to 90 and a box 250 wide, the search
    // from 0 stops at 39, where the one pixel tolerance lets the left band go. When the step limit
    // is hit, the result is Start + 3001 whether or not the box fits there.
    for (int Steps = 1;; ++Steps) {
        LeftWidth = Left.MaxWidthBetween(Y + Height, Y);
        RightWidth = Right.MaxWidthBetween(Y + Height, Y);
        if (Available >= Width + LeftWidth + RightWidth)
            return Y;
        Y = Start + float(Steps);
        if (Steps > MaxFitSteps)
            return Y;
    }
}

float TBlockFloats::GetFreeSpace(float& LeftWidth, float& RightWidth, float Height, float Y)
{
    Available = Owner->InnerWidth();
    LeftWidth = 0;
    RightWidth = 0;
    if ((Left.Records.empty() && Right.Records.empty()) || (Y >= Left.LastBottom() && Y >= Right.LastBottom()))
        return Available;
    LeftWidth = Left.MaxWidthBetween(Y + Height, Y);
    RightWidth = Right.MaxWidthBetween(Y + Height, Y);
    // Floats that together exceed the owner's width leave 0, not a negative room. Unlike
    // GetFreeSpaceFor, this query does not move Y.
    return std::max(Available - LeftWidth - RightWidth, 0.0f);
}
