// TStyledHTMLNode: construction, the box model, size flags and the tree and
// position predicates. Walks along parents and container links are loops,
// so that deep documents do not exhaust the stack.

#include "pressbench/css/styled_node.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/float_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

const THtSizeF TStyledHTMLNode::FNoSize;
const QString TStyledHTMLNode::FNoText;

namespace {

// The sets passed in hold a handful of values, so a linear search does.
bool IsPositioned(TElementPosition P, std::initializer_list<TElementPosition> Set)
{
    return std::find(Set.begin(), Set.end(), P) != Set.end();
}

bool IsDisplay(TDisplayStyle D, std::initializer_list<TDisplayStyle> Set)
{
    return std::find(Set.begin(), Set.end(), D) != Set.end();
}

// Floats are not covered here, since floating is no position: callers that mean everything out of
// flow also ask IsFloated().
bool OutOfFlowPosition(TElementPosition P)
{
    return IsPositioned(P, {epAbsolute, epFixed, epRunning});
}

bool IsPercent(const TMeasure& M)
{
    return M.FMUnit == muPercent;
}

bool Declared(const TBaseElementStyle& S, TCSSProperty P)
{
    return S.PropertySet.test(std::size_t(P));
}

// The measure read by Getter, and whether it is declared and not auto.
template <class TGetter>
bool DeclaredMeasure(TBaseElementStyle& S, TCSSProperty P, TGetter Getter, TMeasure& M)
{
    (S.*Getter)(M);
    // The getter runs before the test, so M is written even when the answer is false. Callers may
    // use M only after true.
    return Declared(S, P) && !M.GetAuto();
}

// Adds the fixed and definite flags of one quantity: fixed and definite for
// a length independent of the container, definite only for a percentage of
// a definite container.
void AddSizeFlags(TCSSSizeFlags& Flags, TCSSSizeFlag Fixed, TCSSSizeFlag Definite, bool Percent, bool ContainerDefinite)
{
    // Flags are only added, so a caller can apply this several times for one quantity. 200px adds
    // both flags, 50% in a definite container adds Definite alone, and 50% in any other container
    // adds nothing.
    if (!Percent) {
        Flags.Include(Fixed);
        Flags.Include(Definite);
    } else if (ContainerDefinite) {
        Flags.Include(Definite);
    }
}

}  // namespace

TStyledHTMLNode::TStyledHTMLNode()
{
    SetLayer(nlStyled, true);
}

TStyledHTMLNode::TStyledHTMLNode(const QString& ATag) : THtmlNode(ATag)
{
    SetLayer(nlStyled, true);
}

TStyledHTMLNode::~TStyledHTMLNode()
{
    // The mark goes before the base class destructor runs, when the styled part of the object no
    // longer exists.
    SetLayer(nlStyled, false);
}

// ---------------------------------------------------------------------------
// Virtual operations

void TStyledHTMLNode::CreateStyle()
{
    // The kind of style object comes from NewComputedStyle(), which leaves the back link to the
    // element unset. It has to be set here before the style can reach its element.
    FStyle = NewComputedStyle();
    FStyle->FElement = this;
}

std::unique_ptr<TBaseElementStyle> TStyledHTMLNode::NewComputedStyle()
{
    return std::make_unique<TBaseElementStyle>();
}

void TStyledHTMLNode::FindContainer()
{
    // The container is the nearest ancestor that is not inline, or an inline one that floats.
    // Without such an ancestor it is the topmost one, and a node with no styled parent becomes its
    // own container. Loops along Container therefore have to stop at N->Container == N, or they
    // would spin at the root.
    TStyledHTMLNode* Found = nullptr;
    TStyledHTMLNode* Top = this;
    for (TStyledHTMLNode* P = StyledParent(); P; P = P->StyledParent()) {
        Top = P;
        if (P->Display() != dsInline || P->IsFloated()) {
            Found = P;
            break;
        }
    }
    if (!Found)
        Found = Top;
    // The font size is set up again only when the container really changed, so a repeated call
    // costs no more than the walk.
    if (Found != Container) {
        Container = Found;
        InitStyleFontSize();
    }
}

void TStyledHTMLNode::ResetStyle(bool ClearLastProps)
{
    if (FStyle)
        FStyle->Reset(ClearLastProps);
}

TStyledHTMLNode* TStyledHTMLNode::GetRootElement() const
{
    // The search begins at the parent, so the node itself is the answer only when it has no styled
    // parent. Without an html ancestor the topmost one stands in, and the result is never null.
    TStyledHTMLNode* Top = const_cast<TStyledHTMLNode*>(this);
    for (TStyledHTMLNode* P = StyledParent(); P; P = P->StyledParent()) {
        if (P->Tag() == u"html")
            return P;
        Top = P;
    }
    return Top;
}

quint32 TStyledHTMLNode::GetTextColor() const
{
    return FStyle ? FStyle->TextColor() : DefaultTextColor();
}

void TStyledHTMLNode::StyleChanged(bool /*ForceRecalc*/)
{
    // This only marks the style as out of date; no value is recomputed here.
    Flags.Exclude(efStyleCalculated);
}

TRectF TStyledHTMLNode::InnerRect() const
{
    // Each side takes off margin, border and padding, and the scroll bars take their room at the
    // right and bottom. With OuterRect.Left 10, margin 5, border 1 and padding 4 the inner left is
    // 20. The horizontal paddings come from the accessors, so they follow the text direction.
    TRectF R;
    R.Left = OuterRect.Left + MarginLeft + BorderLeft + PaddingLeft();
    R.Top = OuterRect.Top + MarginTop + BorderTop + PaddingTop;
    R.Right = OuterRect.Right - float(VScrollBarWidth()) - MarginRight - PaddingRight() - BorderRight;
    R.Bottom = OuterRect.Bottom - float(HScrollBarHeight()) - MarginBottom - BorderBottom - PaddingBottom;
    return R;
}

qint32 TStyledHTMLNode::StyleHeight() const
{
    if (!FStyle)
        return 0;
    TMeasure M;
    FStyle->Height(M);
    return M.GetZoomedValue();
}

QSizeF TStyledHTMLNode::ViewportSize() const
{
    const TRectF* R = GetViewportRect();
    return QSizeF(R->Right - R->Left, R->Bottom - R->Top);
}

TMeasure* TStyledHTMLNode::RootFontSize() const
{
    // Null means there is no usable root size, either because the root has no style yet or because
    // its font size is not positive.
    const TStyledHTMLNode* Root = GetRootElement();
    if (!Root->FStyle || Root->FStyle->IntFontSize() <= 0)
        return nullptr;
    // Read at once by the rem conversion; a member per node would cost
    // every node its size.
    thread_local TMeasure Scratch;
    // One measure per thread serves all nodes, so the next call on the same thread overwrites what
    // an earlier result points to. Copy the value if it has to last.
    Scratch.Init(Root->FStyle.get());
    Scratch.SetFixed(Root->FStyle->IntFontSize());
    return &Scratch;
}

TBlockFloats* TStyledHTMLNode::FloatMap()
{
    // The map is made on first use. GetLeft(), GetRight() and the clear tops read FFloatMap
    // directly and take null as "no floats", so asking them does not create one.
    if (!FFloatMap)
        FFloatMap = std::make_unique<TBlockFloats>(this);
    return FFloatMap.get();
}

TStyledHTMLNode* TStyledHTMLNode::StyledParent() const
{
    return AsStyledNode(FParent);
}

// ---------------------------------------------------------------------------
// Style facts

bool TStyledHTMLNode::IsTextRun() const
{
    // A tagless root is the document, not text.
    return Flags.Has(efText) || (THtNode::IsText() && Parent());
}

TDisplayStyle TStyledHTMLNode::Display() const
{
    // A node without a style passes for inline, so FindContainer() and the other upward walks go
    // past it.
    return FStyle ? FStyle->FDisplay : dsInline;
}

TElementPosition TStyledHTMLNode::Position() const
{
    return FStyle ? FStyle->FPosition : epStatic;
}

bool TStyledHTMLNode::HasGroup(TCSSGeneralProperty Group) const
{
    // True also proves that FStyle is set, so code behind this test may use the style.
    return FStyle && FStyle->GeneralProps.Has(Group);
}

bool TStyledHTMLNode::HasRelativeGroup(TCSSGeneralProperty Group) const
{
    return FStyle && FStyle->RelativeProps.Has(Group);
}

bool TStyledHTMLNode::IsFloated() const
{
    return FStyle && Declared(*FStyle, cspFloat) && FStyle->Float() != fNone;
}

// ---------------------------------------------------------------------------
// Box model

float TStyledHTMLNode::PaddingLeft() const
{
    // The fields keep the sides as ReadPaddings() left them, and the swap for right-to-left text
    // happens on reading. With FPaddingLeft 10 and FPaddingRight 4, a right-to-left node answers 4
    // here and 10 for the right. Code that needs only the sum can add the fields directly.
    return FStyle && FStyle->CalculatedDirection == cdRTL ? FPaddingRight : FPaddingLeft;
}

float TStyledHTMLNode::PaddingRight() const
{
    return FStyle && FStyle->CalculatedDirection == cdRTL ? FPaddingLeft : FPaddingRight;
}

TRectF TStyledHTMLNode::BorderRect() const
{
    return {OuterRect.Left + MarginLeft, OuterRect.Top + MarginTop, OuterRect.Right - MarginRight,
            OuterRect.Bottom - MarginBottom};
}

TRectF TStyledHTMLNode::PaddingRect() const
{
    const TRectF B = BorderRect();
    return {B.Left + BorderLeft, B.Top + BorderTop, B.Right - BorderRight, B.Bottom - BorderBottom};
}

void TStyledHTMLNode::OffsetRects(float dx, float dy)
{
    // Only this node's outer rectangle moves, with its size kept. The border, padding and inner
    // rectangles follow because they are computed from it, but child nodes stay where they are.
    OuterRect.Left += dx;
    OuterRect.Right += dx;
    OuterRect.Top += dy;
    OuterRect.Bottom += dy;
}

float TStyledHTMLNode::LeftDelta() const
{
    // Distance from the outer edge to the content. Unlike InnerDeltaX() and OuterDeltaX(), the
    // four delta methods here add the stored edges without asking whether the style has the group.
    return PaddingLeft() + MarginLeft + BorderLeft;
}

float TStyledHTMLNode::RightDelta() const
{
    return PaddingRight() + MarginRight + BorderRight + float(VScrollBarWidth());
}

float TStyledHTMLNode::TopDelta() const
{
    return PaddingTop + MarginTop + BorderTop;
}

float TStyledHTMLNode::BottomDelta() const
{
    return PaddingBottom + MarginBottom + BorderBottom + float(HScrollBarHeight());
}

float TStyledHTMLNode::InnerDeltaX() const
{
    if (IsTextRun())
        return 0;
    // The scroll bar counts as an inner extra even when the node has no padding.
    float D = float(VScrollBarWidth());
    if (HasGroup(cgPadding))
        D += FPaddingLeft + FPaddingRight;
    return D;
}

float TStyledHTMLNode::InnerDeltaY() const
{
    if (IsTextRun())
        return 0;
    float D = float(HScrollBarHeight());
    if (HasGroup(cgPadding))
        D += PaddingTop + PaddingBottom;
    return D;
}

float TStyledHTMLNode::OuterDeltaX() const
{
    if (IsTextRun())
        return 0;
    float D = 0;
    if (HasGroup(cgMargin))
        D += MarginLeft + MarginRight;
    if (HasGroup(cgBorder))
        D += BorderLeft + BorderRight;
    return D;
}

float TStyledHTMLNode::OuterDeltaY() const
{
    // The vertical margins and borders of an inline box add nothing to its height here, while
    // OuterDeltaX() does count the horizontal ones.
    if (IsTextRun() || Display() == dsInline)
        return 0;
    float D = 0;
    if (HasGroup(cgMargin))
        D += MarginTop + MarginBottom;
    if (HasGroup(cgBorder))
        D += BorderTop + BorderBottom;
    return D;
}

void TStyledHTMLNode::RTLInc(float& X, float Value) const
{
    // Moves X forward in reading direction: from 100 by 10 gives 110, or 90 in right-to-left text.
    if (FStyle && FStyle->CalculatedDirection == cdRTL)
        X -= Value;
    else
        X += Value;
}

void TStyledHTMLNode::ReadPaddings()
{
    // Written negative paddings are dropped when parsed; a calc() or var()
    // that comes out negative means none.
    PaddingTop = std::max(FStyle->PaddingTopPx(), 0.0f);
    FPaddingRight = std::max(FStyle->PaddingRightPx(), 0.0f);
    PaddingBottom = std::max(FStyle->PaddingBottomPx(), 0.0f);
    FPaddingLeft = std::max(FStyle->PaddingLeftPx(), 0.0f);
    // Vertical text turns the box, so top trades with left and bottom with right. Paddings of 1,
    // 2, 3, 4 for top, right, bottom, left become 4, 3, 2, 1.
    if (Flags.Has(efVertical)) {
        std::swap(PaddingTop, FPaddingLeft);
        std::swap(PaddingBottom, FPaddingRight);
    }
}

void TStyledHTMLNode::ReadBorders(bool SnapToZero)
{
    // Side serves both as index into this array and as the bs constant it is compared with, so the
    // array order has to match the values of those constants.
    float* Sides[] = {&BorderTop, &BorderRight, &BorderBottom, &BorderLeft};
    for (int Side = 0; Side < 4; ++Side) {
        const float W = Side == bsTop      ? FStyle->BorderTopWidthPx()
                        : Side == bsRight  ? FStyle->BorderRightWidthPx()
                        : Side == bsBottom ? FStyle->BorderBottomWidthPx()
                                           : FStyle->BorderLeftWidthPx();
        *Sides[Side] = SnapToZero && std::fabs(W) <= 1e-4f ? 0.0f : W;
    }
    // The same exchange as for the paddings, made after all four widths are read so that no side
    // is overwritten.
    if (Flags.Has(efVertical)) {
        std::swap(BorderTop, BorderLeft);
        std::swap(BorderBottom, BorderRight);
    }
}

bool TStyledHTMLNode::IsRowOrRowGroup() const
{
    if (IsDisplay(Display(), {dsTableRow, dsTableRowGroup}))
        return true;
    // The display in use can differ from the declared one. A node declared as a row or row group
    // still counts as one, unless it floats or is absolute or fixed, which takes it out of the
    // table.
    const TBaseElementStyle* S = BaseStyle();
    if (!S || !S->PropertySet[cspDisplay] || IsFloated() || Position() == epAbsolute || Position() == epFixed)
        return false;
    const int Declared = S->GetEnumProp(cspDisplay, dsBlock);
    return Declared == dsTableRow || Declared == dsTableRowGroup;
}

bool TStyledHTMLNode::TakesMargins() const
{
    // Cells are recognized by their display or by the flag, so a cell laid out with another
    // display is left without margins too.
    return !IsRowOrRowGroup() && Display() != dsTableCell && !Flags.Has(efTableCell);
}

bool TStyledHTMLNode::TakesBoxEdges() const
{
    // Rows are placed by their table, edge to edge with the group: a
    // padding or border there would push them out of the table's box. The
    // cells draw what collapsed borders of rows and groups show.
    return !IsRowOrRowGroup();
}

bool TStyledHTMLNode::TakesBorders() const
{
    // Other elements given those displays are laid out as blocks with
    // blocks for cells: the borders that collapse onto their cells are
    // theirs to draw.
    if (TakesBoxEdges())
        return true;
    // A div shown as a table row with collapsed borders passes this test, while a real tr does
    // not. Without collapsing, neither draws borders.
    const THtTagId Tag = TagId();
    const bool TablePart = Tag == tgTr || Tag == tgTbody || Tag == tgThead || Tag == tgTfoot;
    return !TablePart && FStyle && FStyle->BorderCollapse() == bcCollapse;
}

void TStyledHTMLNode::CalcBoxDeltas()
{
    if (!FStyle)
        return;
    // Margins that depend on the container are left alone, as its width may not be known yet. Only
    // the horizontal margins are read in this method.
    if (HasGroup(cgMargin) && !HasRelativeGroup(cgMargin) && TakesMargins()) {
        MarginRight = FStyle->MarginRightPx();
        MarginLeft = FStyle->MarginLeftPx();
    }
    // The exchange works on whatever MarginTop and MarginBottom hold now, as they are not read
    // above. They have to be set before this call.
    if (Flags.Has(efVertical)) {
        std::swap(MarginTop, MarginLeft);
        std::swap(MarginBottom, MarginRight);
    }
    // Relative paddings are zeroed rather than left with an old value; CalcRelativePaddings()
    // fills them in later. Borders below follow the same plan.
    if (!HasGroup(cgPadding) || HasRelativeGroup(cgPadding) || !TakesBoxEdges()) {
        PaddingTop = FPaddingRight = PaddingBottom = FPaddingLeft = 0;
    } else {
        ReadPaddings();
    }
    if (!HasGroup(cgBorder) || HasRelativeGroup(cgBorder) || !TakesBorders())
        BorderTop = BorderRight = BorderBottom = BorderLeft = 0;
    else
        ReadBorders(true);
}

void TStyledHTMLNode::CalcRelativePaddings()
{
    if (!FStyle)
        return;
    // Fills in the paddings and borders that CalcBoxDeltas() left at zero because they are
    // relative. Those that are not relative keep the values read there.
    if (HasRelativeGroup(cgPadding) && TakesBoxEdges())
        ReadPaddings();
    if (HasRelativeGroup(cgBorder) && TakesBorders())
        ReadBorders(false);
}

void TStyledHTMLNode::CalcRects()
{
    // The edges must be up to date before this runs, as it only subtracts the stored values. A
    // width of 300 with margins of 10, paddings of 5 and borders of 1 on both sides leaves 268.
    // Nothing is clamped here, so large edges can make the result negative.
    FInnerWidth = CalcWidth() - float(VScrollBarWidth());
    FInnerHeight = CalcHeight() - float(HScrollBarHeight());
    // Cells have no margins of their own, so none are taken off.
    if (Display() != dsTableCell && HasGroup(cgMargin)) {
        FInnerWidth -= MarginLeft + MarginRight;
        FInnerHeight -= MarginTop + MarginBottom;
    }
    if (HasGroup(cgPadding)) {
        FInnerWidth -= FPaddingLeft + FPaddingRight;
        FInnerHeight -= PaddingTop + PaddingBottom;
    }
    if (HasGroup(cgBorder)) {
        FInnerWidth -= BorderLeft + BorderRight;
        FInnerHeight -= BorderTop + BorderBottom;
    }
}

// ---------------------------------------------------------------------------
// Size flags

void TStyledHTMLNode::CalcSizeFlags(bool Reset)
{
    // A node that is not displayed keeps the flags it had, even when a reset was asked for.
    if (FStyle && Display() == dsNone)
        return;
    // Relative edges are resolved first, since this is the step that brings them in after
    // CalcBoxDeltas().
    CalcRelativePaddings();
    // A node that is its own container has no outside to depend on, so its width starts out fixed
    // and definite. Without a reset, the steps below mostly add to the flags already present.
    if (Reset)
        SizeFlags = Container == this ? TCSSSizeFlags{sfFixedWidth, sfDefiniteWidth} : TCSSSizeFlags{};
    // A width given by the user counts like a length, whatever the style says, and works even
    // without a style.
    if (GetUserWidth() != 0) {
        SizeFlags.Include(sfFixedWidth);
        SizeFlags.Include(sfDefiniteWidth);
    }
    if (!FStyle)
        return;
    // An inline replaced element has a width and height of its own. Treating it as inline-block
    // makes the methods below read them, where their inline branch would return early.
    const TDisplayStyle D = Display() == dsInline && IsReplacedElement() ? dsInlineBlock : Display();
    // A row takes over all flags of its container in place of its own, and CalcHeightFlags() adds
    // none for these displays. The container's flags must therefore be computed before the row's.
    if (D == dsTableRow || D == dsTableRowGroup) {
        if (Container)
            SizeFlags = Container->SizeFlags;
    } else if (D <= dsInlineTable && D != dsNone) {
        // The range test relies on the order of TDisplayStyle: a new display placed after
        // dsInlineTable would get no width flags.
        CalcWidthFlags(D);
    }
    CalcHeightFlags(D);
}

void TStyledHTMLNode::CalcWidthFlags(TDisplayStyle D)
{
    // CalcSizeFlags() has checked that the style exists before it calls this method.
    TBaseElementStyle& S = *FStyle;
    // Percentages can be resolved only against a definite container width, so this decides every
    // relative case below.
    const bool CW = Container && Container->SizeFlags.Has(sfDefiniteWidth);
    TMeasure ML, MR, PL, PR;
    S.MarginLeft(ML);
    S.MarginRight(MR);
    S.PaddingLeft(PL);
    S.PaddingRight(PR);
    if (D == dsInline) {
        // A declared width does not apply to inline boxes, so none is read here. Only percentages
        // in the margins or paddings can keep the outer extras from being fixed.
        SizeFlags.Include(sfFixedWidth);
        SizeFlags.Include(sfDefiniteWidth);
        const bool P = (HasGroup(cgMargin) && (IsPercent(ML) || IsPercent(MR))) || IsPercent(PL) || IsPercent(PR);
        if (!P) {
            SizeFlags.Include(sfFixedOuterDelta);
            SizeFlags.Include(sfDefiniteOuterDelta);
        } else if (CW) {
            SizeFlags.Include(sfDefiniteOuterDelta);
        }
        return;
    }
    TMeasure MinW, MaxW, W;
    const bool HasMin = DeclaredMeasure(S, cspMinWidth, &TBaseElementStyle::MinWidth, MinW);
    const bool HasMax = DeclaredMeasure(S, cspMaxWidth, &TBaseElementStyle::MaxWidth, MaxW);
    const bool HasW = DeclaredMeasure(S, cspWidth, &TBaseElementStyle::Width, W);
    if (!HasW) {
        // Equal limits in the same unit leave no room for the width to vary. A min-width and
        // max-width of 200px both fix it, while 50% for both makes it definite only in a definite
        // container.
        if (HasMin && HasMax && MinW.FMUnit == MaxW.FMUnit && SameFloat(MinW.FValue, MaxW.FValue))
            AddSizeFlags(SizeFlags, sfFixedWidth, sfDefiniteWidth, IsPercent(MinW), CW);
    } else if (!W.Relative() && D != dsTableCell) {
        SizeFlags.Include(sfFixedWidth);
        SizeFlags.Include(sfDefiniteWidth);
    } else if (CW) {
        // Relative widths arrive here, and so does each declared width of a table cell, because
        // the table can still change it. A cell's length alone therefore does not fix its width.
        SizeFlags.Include(sfDefiniteWidth);
    }
    const TElementPosition Pos = Position();
    // A block in normal flow fills its container, so it inherits the certainty of the container's
    // width. An auto-width block in a fixed 600px container is fixed as well. Children of a flex
    // box are excepted, as they do not simply fill it.
    if (CW && IsDisplay(D, {dsBlock, dsListItem, dsFlex}) && !IsFloated() && IsPositioned(Pos, {epStatic, epRelative})
        && Container->Display() != dsFlex) {
        SizeFlags.Include(sfDefiniteWidth);
        if (Container->SizeFlags.Has(sfFixedWidth))
            SizeFlags.Include(sfFixedWidth);
    } else {
        // An absolute or fixed box with both left and right set is stretched between them, so its
        // width follows from the container. A running element replaces all flags collected so far,
        // which is why the limits and outer extras have to be added after this step.
        TMeasure L, R;
        S.Left(L);
        S.Right(R);
        if (CW && IsPositioned(Pos, {epAbsolute, epFixed}) && !L.GetAuto() && !R.GetAuto())
            SizeFlags.Include(sfDefiniteWidth);
        else if (Pos == epRunning)
            SizeFlags = {sfFixedWidth, sfDefiniteWidth};
    }
    if (HasMin)
        AddSizeFlags(SizeFlags, sfFixedMinWidth, sfDefiniteMinWidth, IsPercent(MinW), CW);
    if (HasMax)
        AddSizeFlags(SizeFlags, sfFixedMaxWidth, sfDefiniteMaxWidth, IsPercent(MaxW), CW);
    const bool NoneDeclared = !Declared(S, cspMarginLeft) && !Declared(S, cspMarginRight)
                              && !Declared(S, cspPaddingLeft) && !Declared(S, cspPaddingRight);
    const bool FixedSides =
        !ML.GetAuto() && !MR.GetAuto() && !IsPercent(ML) && !IsPercent(MR) && !IsPercent(PL) && !IsPercent(PR);
    // Outer extras are fixed when no margin or padding depends on the container. A margin of 5% or
    // auto fails this, and the extras are then at best definite.
    if ((!HasRelativeGroup(cgMargin) && !HasRelativeGroup(cgPadding)) || NoneDeclared || FixedSides) {
        SizeFlags.Include(sfFixedOuterDelta);
        SizeFlags.Include(sfDefiniteOuterDelta);
    } else if (CW) {
        SizeFlags.Include(sfDefiniteOuterDelta);
    }
}

void TStyledHTMLNode::CalcHeightFlags(TDisplayStyle D)
{
    TBaseElementStyle& S = *FStyle;
    // Height is usually unknown until layout. The top container counts as definite, as does a
    // fixed element for which GetFixedBase() finds a base.
    bool CH = Container == this || (Container && Container->SizeFlags.Has(sfDefiniteHeight));
    if (Position() == epFixed && GetFixedBase(true))
        CH = true;
    TMeasure MT, MB, PT, PB;
    S.MarginTop(MT);
    S.MarginBottom(MB);
    S.PaddingTop(PT);
    S.PaddingBottom(PB);
    if (D == dsInline) {
        // Heights and height limits do not apply to inline boxes, so all of them count as settled.
        // Only the vertical margins and paddings remain to be judged.
        for (TCSSSizeFlag F : {sfFixedHeight, sfDefiniteHeight, sfFixedMinHeight, sfDefiniteMinHeight, sfFixedMaxHeight,
                               sfDefiniteMaxHeight})
            SizeFlags.Include(F);
        const bool P = (HasGroup(cgMargin) && (IsPercent(MT) || IsPercent(MB)))
                       || (HasGroup(cgPadding) && (IsPercent(PT) || IsPercent(PB)));
        if (!P) {
            SizeFlags.Include(sfFixedOuterVDelta);
            SizeFlags.Include(sfDefiniteOuterVDelta);
        } else if (CH) {
            SizeFlags.Include(sfDefiniteOuterVDelta);
        }
        return;
    }
    if (!IsDisplay(D, {dsBlock, dsInlineBlock, dsTable, dsTableCell, dsListItem, dsFlex, dsInlineFlex, dsInlineTable}))
        return;
    TMeasure H, MinH, MaxH;
    S.Height(H);
    S.MinHeight(MinH);
    S.MaxHeight(MaxH);
    // Heights are tested for auto alone, where the widths must also be declared.
    if (!H.GetAuto())
        AddSizeFlags(SizeFlags, sfFixedHeight, sfDefiniteHeight, IsPercent(H), CH);
    // As for the width, equal limits in one unit pin the height even when height itself is auto.
    if (!MinH.GetAuto() && !MaxH.GetAuto() && MinH.FMUnit == MaxH.FMUnit && SameFloat(MinH.FValue, MaxH.FValue))
        AddSizeFlags(SizeFlags, sfFixedHeight, sfDefiniteHeight, IsPercent(MinH), CH);
    TMeasure T, B;
    S.Top(T);
    S.Bottom(B);
    // A box held at both top and bottom gets its height from the container, for example with top 0
    // and bottom 0.
    if (CH && IsPositioned(Position(), {epAbsolute, epFixed}) && !T.GetAuto() && !B.GetAuto())
        SizeFlags.Include(sfDefiniteHeight);
    if (!MinH.GetAuto())
        AddSizeFlags(SizeFlags, sfFixedMinHeight, sfDefiniteMinHeight, IsPercent(MinH), CH);
    if (!MaxH.GetAuto())
        AddSizeFlags(SizeFlags, sfFixedMaxHeight, sfDefiniteMaxHeight, IsPercent(MaxH), CH);
    const bool NoneDeclared = !Declared(S, cspMarginTop) && !Declared(S, cspMarginBottom) && !Declared(S, cspPaddingTop)
                              && !Declared(S, cspPaddingBottom);
    const bool FixedSides =
        !MT.GetAuto() && !MB.GetAuto() && !IsPercent(MT) && !IsPercent(MB) && !IsPercent(PT) && !IsPercent(PB);
    if ((!HasRelativeGroup(cgMargin) && !HasRelativeGroup(cgPadding)) || NoneDeclared || FixedSides) {
        SizeFlags.Include(sfFixedOuterVDelta);
        SizeFlags.Include(sfDefiniteOuterVDelta);
    } else if (CH) {
        SizeFlags.Include(sfDefiniteOuterVDelta);
    }
}

void TStyledHTMLNode::GrowtoContainer()
{
    // Marks the chain of containers up to and including the first one with a fixed width, since
    // growth cannot pass beyond it. The top container ends the walk as well.
    for (TStyledHTMLNode* N = this; N;) {
        const bool WasFixed = N->SizeFlags.Has(sfFixedWidth);
        N->SizeFlags.Include(sfGrowToContainer);
        if (N->Container == N || WasFixed)
            break;
        N = N->Container;
    }
}

// ---------------------------------------------------------------------------
// Columns and sizes

qint32 TStyledHTMLNode::ColumnCount() const
{
    if (!FStyle)
        return 1;
    // A written count above one wins over the column width, which is then not looked at.
    const int Written = FStyle->ColumnCount();
    if (Written > 1)
        return Written;
    TMeasure CW, Gap;
    FStyle->ColumnWidth(CW);
    if (CW.GetAuto())
        return 1;
    FStyle->ColumnGap(Gap);
    // N columns need N widths and N - 1 gaps, so adding one gap to the inner width lets a plain
    // division count them. An inner width of 620 with columns of 200 and gaps of 10 gives 630 /
    // 210, which is 3.
    const double G = Gap.GetValue();
    const double Step = double(CW.GetValue()) + G;
    if (Step <= 0)
        return 1;
    // A column box wider than the node still makes one column.
    const double Fitting = std::trunc((double(FInnerWidth) + G) / Step);
    // The cap is applied before the conversion, because a double too large for qint32 has no
    // defined result there.
    return Fitting >= 1 ? qint32(std::min(Fitting, 1e6)) : 1;
}

const float* TStyledHTMLNode::ContainerWidthRef() const
{
    // The result points into the container, so it stays usable only as long as the container
    // exists, and it shows later changes of the width.
    if (!Container)
        return nullptr;
    TStyledHTMLNode& C = *Container;
    // Absolute and fixed nodes and those spanning all columns measure against the full inner
    // width, even in a container with columns.
    if (!C.FStyle || (!Declared(*C.FStyle, cspColumnCount) && !Declared(*C.FStyle, cspColumnWidth))
        || IsPositioned(Position(), {epAbsolute, epFixed}) || FSpansColumns)
        return C.InnerWidthRef();
    const qint32 Count = C.ColumnCount();
    if (Count <= 1)
        return C.InnerWidthRef();
    TMeasure Gap;
    C.FStyle->ColumnGap(Gap);
    // The gaps come off first and the rest is shared out in whole units: 620 with 3 columns and
    // gaps of 10 leaves 600, so 200 each. The floor at zero covers gaps wider than the container.
    // The value is kept in the container, so all its children point at the same field.
    const double Total = std::nearbyint(double(C.FInnerWidth) - double(Gap.GetValue()) * (Count - 1));
    C.FColumnBoxWidth = float(std::max(0.0, std::trunc(Total / Count)));
    return &C.FColumnBoxWidth;
}

bool TStyledHTMLNode::RelativeWidth() const
{
    // Climbs until something settles the width. A length ends the walk with false, and a
    // shrink-to-fit box without a width ends it with true, as its width comes from the content. So
    // 50% inside an auto-width float is relative, but inside a 400px block it is not.
    for (const TStyledHTMLNode* N = this; N && N->Parent();) {
        if (!N->FStyle)
            return false;
        TMeasure W;
        if (!DeclaredMeasure(*N->FStyle, cspWidth, &TBaseElementStyle::Width, W)) {
            if (N->OutofFlow() || IsDisplay(N->Display(), {dsInlineBlock, dsInlineFlex, dsInlineTable}))
                return true;
        } else if (!W.Relative()) {
            return false;
        }
        if (N->Container == N)
            return false;
        N = N->Container;
    }
    return false;
}

bool TStyledHTMLNode::RelativeHeight() const
{
    // Stricter than the width: the first node without a declared height answers true, as its
    // height comes from the content. Percentages pass the question on to the container, and any
    // other height ends it with false.
    for (const TStyledHTMLNode* N = this; N && N->Parent();) {
        if (!N->FStyle)
            return false;
        TMeasure H;
        if (!DeclaredMeasure(*N->FStyle, cspHeight, &TBaseElementStyle::Height, H))
            return true;
        if (!IsPercent(H) || N->Container == N)
            return false;
        N = N->Container;
    }
    return false;
}

float TStyledHTMLNode::MaxWidth() const
{
    TMeasure M;
    if (!FStyle || !DeclaredMeasure(*FStyle, cspMaxWidth, &TBaseElementStyle::MaxWidth, M))
        return CSSNoMaxSize;
    // A relative limit with nothing definite to measure against is ignored rather than resolved to
    // a wrong size.
    if (M.Relative() && !(Container && Container->SizeFlags.Has(sfDefiniteWidth)) && !GetFixedBase(false))
        return CSSNoMaxSize;
    return float(M.GetZoomedValue());
}

float TStyledHTMLNode::MaxHeight() const
{
    TMeasure M;
    if (!FStyle || !DeclaredMeasure(*FStyle, cspMaxHeight, &TBaseElementStyle::MaxHeight, M))
        return CSSNoMaxSize;
    return float(M.GetZoomedValue());
}

float TStyledHTMLNode::MinWidth() const
{
    TMeasure M;
    if (!FStyle)
        return 0;
    float Result =
        DeclaredMeasure(*FStyle, cspMinWidth, &TBaseElementStyle::MinWidth, M) ? float(M.GetZoomedValue()) : 0;
    TMeasure W;
    // The content can make a table wider than its written width but not narrower, so a fixed width
    // acts as a minimum. With min-width 100 and width 300 the result is 300.
    if (Display() == dsTable && SizeFlags.Has(sfFixedWidth)
        && DeclaredMeasure(*FStyle, cspWidth, &TBaseElementStyle::Width, W))
        Result = std::max(Result, float(W.GetZoomedValue()));
    return Result;
}

float TStyledHTMLNode::MinHeight() const
{
    TMeasure M;
    if (!FStyle || !DeclaredMeasure(*FStyle, cspMinHeight, &TBaseElementStyle::MinHeight, M))
        return 0;
    return float(M.GetZoomedValue());
}

// ---------------------------------------------------------------------------
// Tree and position predicates

bool TStyledHTMLNode::InFlow() const
{
    // The exact opposite of OutofFlow(): a node without a style is in flow.
    return !FStyle || (!OutOfFlowPosition(Position()) && !IsFloated());
}

bool TStyledHTMLNode::OutofFlow() const
{
    return FStyle && (OutOfFlowPosition(Position()) || IsFloated());
}

bool TStyledHTMLNode::IsBlock() const
{
    return !IsTextRun() && IsDisplay(Display(), {dsBlock, dsTable, dsTableRow, dsTableRowGroup, dsListItem, dsFlex});
}

bool TStyledHTMLNode::IsBlockOrInlineBlock() const
{
    // This lists what is excluded, so table cells and inline tables count here although IsBlock()
    // rejects them. Any display added later counts too until it is named here.
    return !IsTextRun() && !IsDisplay(Display(), {dsInline, dsNone, dsInlineFlex});
}

bool TStyledHTMLNode::IsBlockContainer() const
{
    if (IsTextRun())
        return false;
    if (!Parent() || Container == this)
        return true;
    if (IsDisplay(Display(), {dsInlineBlock, dsTable, dsTableRow, dsTableCell, dsFlex, dsInlineFlex, dsInlineTable})
        || OutOfFlowPosition(Position()) || IsFloated() || Tag() == u"body")
        return true;
    // Overflow other than visible on just one axis is enough.
    return FStyle && (FStyle->OverflowX() != eoVisible || FStyle->OverflowY() != eoVisible);
}

bool TStyledHTMLNode::IsAbsoluteContainer() const
{
    if (IsTextRun())
        return false;
    // Floats and transformed elements count here although their position may be static.
    return !Parent() || Container == this || IsPositioned(Position(), {epRelative, epAbsolute, epFixed, epRunning})
           || IsFloated() || (FStyle && FStyle->HasTransform());
}

bool TStyledHTMLNode::ContainerChainHas(std::initializer_list<TElementPosition> Set) const
{
    // The node itself is tested first, then its containers. The top container refers to itself, so
    // the loop has to turn that into null to end.
    for (const TStyledHTMLNode* N = this; N; N = N->Container == N ? nullptr : N->Container)
        if (IsPositioned(N->Position(), Set))
            return true;
    return false;
}

bool TStyledHTMLNode::InFixedContext() const
{
    return ContainerChainHas({epFixed, epRunning});
}

bool TStyledHTMLNode::InAbsoluteContext() const
{
    return ContainerChainHas({epAbsolute, epFixed, epRunning});
}

TStyledHTMLNode* TStyledHTMLNode::PositionedAncestor() const
{
    // The node itself is not considered. Without a match the topmost ancestor is returned, or this
    // node when it has no styled parent, so callers need no null test.
    TStyledHTMLNode* Top = const_cast<TStyledHTMLNode*>(this);
    for (TStyledHTMLNode* P = StyledParent(); P; P = P->StyledParent()) {
        if (IsPositioned(P->Position(), {epRelative, epAbsolute, epFixed, epRunning}) || P->IsFloated())
            return P;
        Top = P;
    }
    return Top;
}

TStyledHTMLNode* TStyledHTMLNode::BlockContainer() const
{
    // Begins at the container, so the node itself is not the answer unless it is its own
    // container. Null is possible, for instance before a container has been found.
    for (TStyledHTMLNode* N = Container; N; N = N->Container == N ? nullptr : N->Container)
        if (N->IsBlockContainer())
            return N;
    return nullptr;
}

TStyledHTMLNode* TStyledHTMLNode::NearestBlockParent() const
{
    for (TStyledHTMLNode* P = StyledParent(); P; P = P->StyledParent())
        if (P->Display() != dsInline)
            return P;
    return nullptr;
}

bool TStyledHTMLNode::IsNonEmptyChild(const THtNode* Child)
{
    // Anything that is not text counts, even an empty or hidden element. Text counts only when it
    // is visible and holds more than blanks.
    if (!Child->IsText())
        return true;
    const auto* Styled = AsStyledNode(Child);
    return Styled && Styled->Visible() && !IsBlankStr(Child->Content());
}

THtNode* TStyledHTMLNode::FirstNonEmptyChild() const
{
    for (int i = 0; i < Count(); ++i)
        if (IsNonEmptyChild(GetNode(i)))
            return GetNode(i);
    return nullptr;
}

THtNode* TStyledHTMLNode::LastNonEmptyChild() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (IsNonEmptyChild(GetNode(i)))
            return GetNode(i);
    return nullptr;
}

bool TStyledHTMLNode::SameLine(const TStyledHTMLNode& E) const
{
    // Two nodes share a line when their line ranges overlap.
    return E.Container == Container && E.StartLine() <= EndLine() && StartLine() <= E.EndLine();
}

QString TStyledHTMLNode::Lang() const
{
    // Follows Parent() rather than StyledParent(), so attributes on unstyled ancestors are found
    // too. An empty lang is treated like a missing one, and the search goes on.
    for (const THtNode* N = this; N; N = N->Parent()) {
        QString L = N->GetAttribute(u"lang");
        if (!L.isEmpty())
            return L;
    }
    return QStringLiteral("en");
}

quint32 TStyledHTMLNode::BackgroundColor() const
{
    // Looks through inline ancestors up to and including the first node that is not inline. A span
    // in a coloured paragraph gets that colour; if the paragraph has none the result is 0, even
    // when the body has one.
    for (const TStyledHTMLNode* N = this; N; N = N->StyledParent()) {
        if (N->FStyle && N->FStyle->BackgroundPresent())
            return N->FStyle->BackgroundColor();
        if (N->Display() != dsInline)
            return 0;
    }
    return 0;
}

void TStyledHTMLNode::SetFlag(TElementFlag Flag, bool Value, bool RecursiveUp, bool RecursiveDown,
                              TStyledHTMLNode* StopElement)
{
    // StopElement bounds only the upward walk and is itself left unchanged.
    Flags.Set(Flag, Value);
    if (RecursiveUp)
        for (TStyledHTMLNode* P = StyledParent(); P && P != StopElement; P = P->StyledParent())
            P->Flags.Set(Flag, Value);
    if (!RecursiveDown)
        return;
    // Paging sets a flag on the whole tree for every page, so this walk is
    // hot and bound by memory. Order does not matter here: a queue puts the
    // most work between a node's prefetch and its visit, and a node's child
    // list is prefetched a few visits ahead.
    constexpr std::size_t ListAhead = 8;
    // The queue grows while it is read, so it is walked by index: push_back may move the storage
    // and would leave an iterator dangling.
    std::vector<THtNode*> Queue{this};
    for (std::size_t Head = 0; Head < Queue.size(); ++Head) {
        if (Head + ListAhead < Queue.size())
            __builtin_prefetch(Queue[Head + ListAhead]->ChildNodeList());
        THtNode* N = Queue[Head];
        if (auto* S = AsStyledNode(N)) {
            S->Flags.Set(Flag, Value);
            // The ::before and ::after boxes are no children but belong to
            // the subtree: an inline-block one that missed a page's drawn
            // flag ended its line.
            for (TStyledHTMLNode* Pseudo : {S->Before, S->After})
                if (Pseudo)
                    Queue.push_back(Pseudo);
        }
        // Children are queued even when N is not a styled node, so styled nodes below an unstyled
        // one are reached as well.
        for (int i = 0, n = N->Count(); i < n; ++i) {
            THtNode* Child = N->GetNode(i);
            __builtin_prefetch(Child);
            Queue.push_back(Child);
        }
    }
}

float TStyledHTMLNode::GetLeft(float y1, float y2) const
{
    return FFloatMap ? FFloatMap->Left.MaxWidthBetween(y2, y1) : 0;
}

float TStyledHTMLNode::GetRight(float y1, float y2) const
{
    return FFloatMap ? FFloatMap->Right.MaxWidthBetween(y2, y1) : 0;
}

float TStyledHTMLNode::GetLeftClearTop() const
{
    return FFloatMap ? FFloatMap->Left.LastBottom() : 0;
}

float TStyledHTMLNode::GetRightClearTop() const
{
    return FFloatMap ? FFloatMap->Right.LastBottom() : 0;
}

bool TStyledHTMLNode::CollapsibleBox(std::initializer_list<TDisplayStyle> Displays) const
{
    // True guarantees a style, which is why the two margin methods below use FStyle without a test
    // of their own.
    return FStyle && !IsTextRun() && IsDisplay(Display(), Displays) && !OutOfFlowPosition(Position()) && !IsFloated();
}

bool TStyledHTMLNode::MarginCollapsible(int Side) const
{
    if (!CollapsibleBox({dsBlock, dsTableRow, dsTableRowGroup, dsListItem}))
        return false;
    TMeasure M;
    if (Side == bsTop) {
        FStyle->MarginTop(M);
        // A margin can collapse only when nothing separates it from the content, neither a border
        // nor padding. The stored padding is read, so the box edges have to be calculated before
        // this is asked.
        return FStyle->BorderTopStyle() == lsNone && !M.GetAuto() && PaddingTop == 0;
    }
    if (Side == bsBottom) {
        FStyle->MarginBottom(M);
        return FStyle->BorderBottomStyle() == lsNone && !M.GetAuto() && PaddingBottom == 0;
    }
    // For the left and right sides, passing the box test is enough.
    return true;
}

bool TStyledHTMLNode::MarginNotAuto(int Side) const
{
    // Flex boxes are accepted here but not in MarginCollapsible(). A box of any other kind answers
    // false, so false does not prove that the margin is auto.
    if (!CollapsibleBox({dsBlock, dsTableRow, dsTableRowGroup, dsListItem, dsFlex}))
        return false;
    TMeasure M;
    switch (Side) {
    case bsTop: FStyle->MarginTop(M); break;
    case bsRight: FStyle->MarginRight(M); break;
    case bsBottom: FStyle->MarginBottom(M); break;
    case bsLeft: FStyle->MarginLeft(M); break;
    default: return true;
    }
    return !M.GetAuto();
}
