// Length accessors of the computed style: sizes, insets, margins, paddings,
// font size and line height.

#include "pressbench/css/element_style.h"
#include "pressbench/css/element_style_accessors.h"
#include "pressbench/css/styled_node.h"

namespace {

// Turns declared lengths into TMeasure results for layout. Most accessors pass GetMeasure a
// property id and a pointer to the size that percentages refer to, which is a width or height of
// the container, of the node itself, or the font size. FixedBase then swaps in another base for
// fixed boxes, so it has to run after GetMeasure. Margins and paddings go through BoxMeasure, with
// PaddingSide in front for three of the paddings, and the Px variants return plain floats. The
// bases are pointers into nodes, so a measure must not outlive the node it was bound to.
const float* InnerWidthOf(const TStyledHTMLNode* Node)
{
    return Node ? Node->InnerWidthRef() : nullptr;
}

const float* InnerHeightOf(const TStyledHTMLNode* Node)
{
    return Node ? Node->InnerHeightRef() : nullptr;
}

TStyledHTMLNode* ContainerOf(const TStyledHTMLNode* Node)
{
    return Node ? Node->Container : nullptr;
}

// A null node is not a root, so callers may pass a container that does not exist.
bool IsRoot(const TStyledHTMLNode* Node)
{
    return Node && !Node->StyledParent();
}

// Unset margins and paddings: 0 px, not auto, initial; the horizontal
// sides are exactly zero as well.
void UnsetBoxMeasure(TMeasure& M, bool Horizontal)
{
    M.FValue = 0;
    M.FMUnit = muPX;
    M.Flags = {mfNotAuto, mfInitial};
    if (Horizontal)
        M.Flags.Include(mfZero);
}

}  // namespace

void TBaseElementStyle::FixedBase(TMeasure& Result, bool Vertical) const
{
    // A measure flagged initial keeps the base it has. The flag is read from Result, which is why
    // the measure has to be filled before this call.
    if (FPosition != epFixed || !FElement || Result.Flags.Has(mfInitial))
        return;
    // Without a fixed base the parent chosen by the accessor stays in place.
    if (const float* Base = FElement->GetFixedBase(Vertical))
        Result.Parent = Base;
}

void TBaseElementStyle::Width(TMeasure& Result)
{
    // The container's width is the ordinary base; the root and running boxes replace it below. For
    // a fixed box FixedBase has the last word, even over the viewport width.
    const float* Base = FElement ? FElement->ContainerWidthRef() : nullptr;
    // A running header or footer stands in a box as wide as the sheet, and
    // the readers' page-wide headers (width 100%, the page margins as
    // padding) count on it.
    if (IsRoot(FElement) || (FElement && FPosition == epRunning))
        Base = &FElement->GetViewportSize()->Width;
    GetMeasure(cspWidth, Result, true, false, Base);
    FixedBase(Result, false);
}

void TBaseElementStyle::Height(TMeasure& Result)
{
    TStyledHTMLNode* Container = ContainerOf(FElement);
    const float* Base = InnerHeightOf(Container);
    // The root and fixed boxes both take the page area here, which is why this accessor, unlike
    // MinHeight and MaxHeight, ends without FixedBase.
    if (FElement && (IsRoot(FElement) || FPosition == epFixed))
        Base = &FElement->GetPageAreaSize()->Height;
    else if (FDisplay == dsTableCell && Container) {
        // A cell's percentages refer to its table.
        TStyledHTMLNode* Table = Container->Container;
        // The container of a cell is either the table itself or something between the two, such as
        // a row. A table container is used directly; otherwise the base is one level further up. A
        // container that has no container of its own also serves as the base, so Table is never
        // dereferenced when null.
        const bool IsTable = Container->BaseStyle() && Container->BaseStyle()->Display() == dsTable;
        Base = InnerHeightOf(IsTable || !Table ? Container : Table);
    }
    GetMeasure(cspHeight, Result, true, false, Base);
}

void TBaseElementStyle::MinWidth(TMeasure& Result)
{
    const float* Base = FElement ? FElement->ContainerWidthRef() : nullptr;
    // Running boxes measure their limits against the root's inner width, while Width uses the
    // viewport. Without a root element InnerWidthOf yields null, and so no base.
    if (FPosition == epRunning && FElement)
        Base = InnerWidthOf(FElement->GetRootElement());
    GetMeasure(cspMinWidth, Result, true, false, Base);
    FixedBase(Result, false);
}

void TBaseElementStyle::MaxWidth(TMeasure& Result)
{
    const float* Base = FElement ? FElement->ContainerWidthRef() : nullptr;
    if (FPosition == epRunning && FElement)
        Base = InnerWidthOf(FElement->GetRootElement());
    GetMeasure(cspMaxWidth, Result, true, false, Base);
    FixedBase(Result, false);
}

void TBaseElementStyle::MinHeight(TMeasure& Result)
{
    GetMeasure(cspMinHeight, Result, true, false, InnerHeightOf(ContainerOf(FElement)));
    FixedBase(Result, true);
}

void TBaseElementStyle::MaxHeight(TMeasure& Result)
{
    // Undeclared, the value has no percentage base to look for.
    if (!PropertySet[cspMaxHeight]) {
        // FixedBase is skipped on this path as well, so an undeclared maximum keeps its null base.
        GetMeasure(cspMaxHeight, Result, true, false, nullptr);
        return;
    }
    // The nearest container with a fixed or definite height, else the root.
    TStyledHTMLNode* C = ContainerOf(FElement);
    // The walk ends at a null container, at a node that is its own container, or after 100000
    // steps, so a loop in the container chain cannot hang layout. If C runs out, InnerHeightOf
    // passes null on and the percentage has no base.
    for (int Steps = 0; C && Steps < 100000; ++Steps) {
        if (C->SizeFlags.Has(sfFixedHeight) || C->SizeFlags.Has(sfDefiniteHeight) || IsRoot(C) || C->Container == C)
            break;
        C = C->Container;
    }
    GetMeasure(cspMaxHeight, Result, true, false, InnerHeightOf(C));
    FixedBase(Result, true);
}

void TBaseElementStyle::Left(TMeasure& Result)
{
    // Horizontal insets refer to the container's inner width and vertical ones to its inner
    // height. The flag given to FixedBase must name the same axis, or a fixed box would resolve
    // left against a height.
    GetMeasure(cspLeft, Result, true, false, InnerWidthOf(ContainerOf(FElement)));
    FixedBase(Result, false);
}

void TBaseElementStyle::Right(TMeasure& Result)
{
    GetMeasure(cspRight, Result, true, false, InnerWidthOf(ContainerOf(FElement)));
    FixedBase(Result, false);
}

void TBaseElementStyle::Top(TMeasure& Result)
{
    GetMeasure(cspTop, Result, true, false, InnerHeightOf(ContainerOf(FElement)));
    FixedBase(Result, true);
}

void TBaseElementStyle::Bottom(TMeasure& Result)
{
    GetMeasure(cspBottom, Result, true, false, InnerHeightOf(ContainerOf(FElement)));
    FixedBase(Result, true);
}

void TBaseElementStyle::FlexBasis(TMeasure& Result)
{
    GetMeasure(cspFlexBasis, Result, true, false, InnerWidthOf(ContainerOf(FElement)));
}

void TBaseElementStyle::BackgroundPositionX(TMeasure& Result)
{
    // Background position, column width and tab stops refer to the element's own inner box, not to
    // its container, so no fixed base applies.
    GetMeasure(cspBackgroundPositionX, Result, true, false, InnerWidthOf(FElement));
}

void TBaseElementStyle::BackgroundPositionY(TMeasure& Result)
{
    GetMeasure(cspbackgroundPositionY, Result, true, false, InnerHeightOf(FElement));
}

void TBaseElementStyle::ColumnWidth(TMeasure& Result)
{
    GetMeasure(cspColumnWidth, Result, true, false, InnerWidthOf(FElement));
}

void TBaseElementStyle::TabInterval(TMeasure& Result)
{
    GetMeasure(cspTabInterval, Result, true, false, InnerWidthOf(FElement));
}

void TBaseElementStyle::TabOrigin(TMeasure& Result)
{
    GetMeasure(cspTabOrigin, Result, true, false, InnerWidthOf(FElement));
}

void TBaseElementStyle::Gap(bool Columns, TMeasure& Result)
{
    // Percentages of a column gap refer to the element's own inner width and those of a row gap to
    // its inner height.
    GetMeasure(Columns ? cspColumnGap : cspRowGap, Result, true, false,
               Columns ? InnerWidthOf(FElement) : InnerHeightOf(FElement));
}

void TBaseElementStyle::ColumnGap(TMeasure& Result)
{
    Gap(true, Result);
    // An auto or initial column gap becomes 1em: with a 16px font that is 16px between columns.
    // The flags are replaced as a whole, so the result no longer reads as initial, and Calc is
    // dropped so that no earlier expression stands beside the new number.
    if (Result.GetAuto() || Result.Flags.Has(mfInitial)) {
        Result.Flags = {mfNotAuto};
        Result.Calc = nullptr;
        Result.FValue = 1;
        Result.FMUnit = muEM;
    }
}

void TBaseElementStyle::TextIndent(TMeasure& Result)
{
    GetMeasure(cspTextIndent, Result, true, true, InnerWidthOf(FElement));
}

void TBaseElementStyle::LetterSpacing(TMeasure& Result)
{
    // The base is the address of this style's own font size field, so the measure depends on this
    // style object staying alive.
    GetMeasure(cspLetterSpacing, Result, true, true, &FIntFontSize);
}

void TBaseElementStyle::WordSpacing(TMeasure& Result)
{
    GetMeasure(cspWordSpacing, Result, true, true, &FIntFontSize);
}

void TBaseElementStyle::BorderSpacingX(TMeasure& Result)
{
    GetMeasure(cspBorderSpacing, Result, false, false, InnerHeightOf(FElement));
}

void TBaseElementStyle::BorderSpacingY(TMeasure& Result)
{
    // This first reading stands when the declaration has a single length. With "4px 9px" the
    // second token replaces it below, giving 9px.
    GetMeasure(cspBorderSpacing, Result, false, false, InnerHeightOf(FElement));
    const TCSSValue* V = FindProp(cspBorderSpacing, false);
    if (!V)
        return;
    const TCSSTokens Tokens = SignificantTokens(V->Tokens);
    // Anything other than exactly two significant tokens, or a second token that is not a length,
    // leaves the first reading untouched.
    if (Tokens.size() == 2 && IsLengthToken(Tokens[1])) {
        Result.DecodeToken(Tokens[1], &V->Tokens);
        Result.Parent = InnerHeightOf(FElement);
    }
}

void TBaseElementStyle::BoxMeasure(TCSSProperty Id, TMeasure& Result, bool Horizontal)
{
    // Init comes before the test because UnsetBoxMeasure writes just the value, unit and flags;
    // whatever else a reused Result carried has to be reset here.
    Result.Init(this);
    if (!PropertySet[Id]) {
        UnsetBoxMeasure(Result, Horizontal);
        return;
    }
    // The container's inner width is the base for top and bottom too, as CSS resolves percentages
    // of margins and paddings against the width on all four sides. In a container 400 wide, a top
    // margin of 10% is 40.
    GetMeasure(Id, Result, true, false, ContainerInnerWidth());
}

void TBaseElementStyle::MarginTop(TMeasure& Result)
{
    BoxMeasure(cspMarginTop, Result, false);
}

void TBaseElementStyle::MarginRight(TMeasure& Result)
{
    BoxMeasure(cspMarginRight, Result, true);
}

void TBaseElementStyle::MarginBottom(TMeasure& Result)
{
    BoxMeasure(cspMarginBottom, Result, false);
}

void TBaseElementStyle::MarginLeft(TMeasure& Result)
{
    BoxMeasure(cspMarginLeft, Result, true);
}

float TBaseElementStyle::BoxPixels(TCSSGeneralProperty Group, TCSSProperty Id)
{
    // Both the group flag and the longhand's own flag must be set, otherwise the side is 0 and
    // GetPixelProp is not called.
    return GeneralProps.Has(Group) && PropertySet[Id] ? GetPixelProp(Id) : 0;
}

float TBaseElementStyle::MarginTopPx()
{
    return BoxPixels(cgMargin, cspMarginTop);
}

float TBaseElementStyle::MarginRightPx()
{
    return BoxPixels(cgMargin, cspMarginRight);
}

float TBaseElementStyle::MarginBottomPx()
{
    return BoxPixels(cgMargin, cspMarginBottom);
}

float TBaseElementStyle::MarginLeftPx()
{
    return BoxPixels(cgMargin, cspMarginLeft);
}

float TBaseElementStyle::MarginBaseWidth() const
{
    const float* Base = ContainerInnerWidth();
    // Without a container width the base counts as 0.
    return Base ? *Base : 0;
}

void TBaseElementStyle::PaddingTop(TMeasure& Result)
{
    BoxMeasure(cspPaddingTop, Result, false);
}

// Side runs 0 top, 1 right, 2 bottom, 3 left and indexes Longhands unchecked, so callers must stay
// within that range.
void TBaseElementStyle::PaddingSide(int Side, TMeasure& Result)
{
    static const TCSSProperty Longhands[4] = {cspPaddingTop, cspPaddingRight, cspPaddingBottom, cspPaddingLeft};
    const bool Horizontal = Side == 1 || Side == 3;
    TCSSproperties Set;
    Set.set(Longhands[Side]).set(cspPadding);
    // The longhand and the shorthand compete here, and the one FirstDeclOf returns decides. Just a
    // winning shorthand is taken apart by side; a longhand, or no declaration, goes through
    // BoxMeasure.
    const TCSSValue* V = FirstDeclOf(Set);
    if (!V || V->Id() != cspPadding) {
        BoxMeasure(Longhands[Side], Result, Horizontal);
        return;
    }
    Result.Init(this);
    const TCSSToken* T = SignificantSideToken(V->Tokens, Side);
    // A shorthand that has no token for this side gives the same zero, initial measure as an
    // undeclared padding.
    if (!T) {
        UnsetBoxMeasure(Result, Horizontal);
        return;
    }
    // For a function token the measure stored with the declaration is copied instead of decoding
    // the token. The parent is set after either branch, so it is this element's container width
    // whatever the copy brought along.
    if (T->CType == ctFunction)
        Result.Assign(V->Measure);
    else
        Result.DecodeToken(*T, &V->Tokens);
    Result.Parent = ContainerInnerWidth();
}

void TBaseElementStyle::PaddingRight(TMeasure& Result)
{
    PaddingSide(1, Result);
}

void TBaseElementStyle::PaddingBottom(TMeasure& Result)
{
    PaddingSide(2, Result);
}

void TBaseElementStyle::PaddingLeft(TMeasure& Result)
{
    PaddingSide(3, Result);
}

float TBaseElementStyle::PaddingTopPx()
{
    return BoxPixels(cgPadding, cspPaddingTop);
}

float TBaseElementStyle::PaddingRightPx()
{
    return BoxPixels(cgPadding, cspPaddingRight);
}

float TBaseElementStyle::PaddingBottomPx()
{
    return BoxPixels(cgPadding, cspPaddingBottom);
}

float TBaseElementStyle::PaddingLeftPx()
{
    return BoxPixels(cgPadding, cspPaddingLeft);
}
