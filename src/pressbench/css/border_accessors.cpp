/*
 * Works out an element's border sides, corner radii and outline from the tokens of its
 * declarations. Each accessor asks FirstDeclOf for one declaration out of a set of longhands and
 * shorthands, then branches on the Id it gets back, because an ordinal, a list with one value per
 * side and a mixed shorthand are read differently. Sides run 0 top, 1 right, 2 bottom, 3 left, and
 * corners run clockwise from top-left. Line style is the base of the rest: default colours and
 * pixel widths consult it first. Where a width, colour or radius has a transition value, that
 * value wins over the declared one.
 */
#include "pressbench/css/border_accessors.h"

#include "pressbench/css/element_style.h"
#include "pressbench/css/element_style_accessors.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>
#include <cmath>

// The CSS word is matched against the enumerator names with the prefix "ls", so "groove" finds
// lsGroove. Renaming an enumerator of TLineStyle therefore changes which words are accepted.
bool FindLineStyle(const QString& Word, int& Style)
{
    return TryEnumValueFromName(QStringLiteral("ls"), Word, QMetaEnum::fromType<TLineStyle>(), Style);
}

// The first identifier that names a line style wins and other words are passed over: in "thin
// groove red" the result is lsGroove. A shorthand that names no style gives lsNone.
TLineStyle ShorthandLineStyle(const TCSSTokens& Tokens)
{
    int Style = 0;
    for (const TCSSToken& T : Tokens)
        if (T.CType == ctIdent && FindLineStyle(T.Name, Style))
            return TLineStyle(Style);
    return lsNone;
}

// Returns false when the shorthand gives no width, which leaves the fallback to the caller. The
// scan stops at the first match, so "none 2px" gives false while "2px none" gives 2px; callers
// have to check the line style separately.
bool ShorthandWidth(const TCSSTokens& Tokens, TMeasure& Width)
{
    TCSSTokenSequence TS;
    TS.InitStore(Tokens);
    for (; !TS.Eof && TS.T; TS.Next()) {
        const TCSSToken& T = *TS.T;
        if (T.CType == ctIdent && HtAsciiSameText(T.Name, QLatin1StringView("none")))
            return false;
        if (T.CType == ctIdent && BorderWidthKeyword(T.Name, Width))
            return true;
        if (T.CType == ctNumber || T.CType == ctDimension) {
            Width.DecodeToken(T, &Tokens);
            return true;
        }
        // Arguments of a function must not be taken for a width: in "rgb(255, 0, 0) 2px" the 255
        // would otherwise be read first.
        if (T.CType == ctFunction)
            TS.SkipToCloseParen(TS.Position());
    }
    return false;
}

// Callers ignore the result and load Colour with their default beforehand. In "2px groove" no
// token is a candidate, so that default stays as it is.
bool ShorthandColor(const TCSSTokens& Tokens, quint32& Colour)
{
    TCSSTokenSequence TS;
    TS.InitStore(Tokens);
    int Style = 0;
    for (; !TS.Eof && TS.T; TS.Next()) {
        const TCSSToken& T = *TS.T;
        // Line style words are excluded before the colour reader sees them, and numbers and
        // dimensions are not candidates at all. In "2px groove red" only "red" reaches ReadColor.
        const bool Candidate =
            (T.CType == ctIdent && !FindLineStyle(T.Name, Style)) || T.CType == ctHash || T.CType == ctFunction;
        if (Candidate && TS.ReadColor(Colour))
            return true;
    }
    return false;
}

namespace {

// Relies on the four side properties of a group being consecutive in the enum, in the order top,
// right, bottom, left. The mask keeps the offset within 0 to 3.
TCSSProperty SideProp(TCSSProperty Top, int Side)
{
    return TCSSProperty(Top + (Side & 3));
}

TCSSproperties PropSet(std::initializer_list<TCSSProperty> Ids)
{
    TCSSproperties Set;
    for (TCSSProperty Id : Ids)
        Set.set(Id);
    return Set;
}

// The colours of a border-color value, in order.
std::vector<quint32> ColourList(const TCSSTokens& Tokens)
{
    // Only tokens that read as colours are counted. The size of the list matters to
    // BorderSideColor, which uses it to decide which entry belongs to a side.
    std::vector<quint32> Colours;
    TCSSTokenSequence TS;
    TS.InitStore(Tokens);
    for (; !TS.Eof && TS.T; TS.Next()) {
        quint32 Colour = 0;
        if (TS.T->CType != ctSpace && TS.T->CType != ctComment && TS.ReadColor(Colour))
            Colours.push_back(Colour);
    }
    return Colours;
}

bool IsTablePart(const TStyledHTMLNode& Node)
{
    const TBaseElementStyle* S = Node.BaseStyle();
    const TDisplayStyle D = S ? S->Display() : dsInline;
    return D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsTableCell || D == dsInlineTable;
}

bool IsTableCell(const TStyledHTMLNode* Node)
{
    return Node && (Node->Flags.Has(efTableCell) || (Node->BaseStyle() && Node->BaseStyle()->Display() == dsTableCell));
}

float NodeBorder(const TStyledHTMLNode& Node, int Side)
{
    const float Widths[4] = {Node.BorderTop, Node.BorderRight, Node.BorderBottom, Node.BorderLeft};
    return Widths[Side & 3];
}

// Radius longhands by corner: top-left, top-right, bottom-right, bottom-left.
constexpr TCSSProperty CornerProps[4] = {cspBorderTopLeftradius, cspBorderTopRightRadius, cspBorderBottomRightRadius,
                                         cspBorderBottomLeftRadius};

TCSSproperties RadiusProps()
{
    return PropSet({cspBorderRadius, cspBorderTopLeftradius, cspBorderTopRightRadius, cspBorderBottomRightRadius,
                    cspBorderBottomLeftRadius});
}

void InitRadius(TMeasure& M, IMeasureStyle* Style)
{
    M.Init(Style);
    M.FMUnit = muPX;
    M.Flags = {mfNotAuto, mfInitial};
}

// A percentage or unresolved calc becomes its pixels.
void FixRelative(TMeasure& M)
{
    // The pixels must be computed while Parent still points at its base and Calc is still set;
    // both are cleared only afterwards. BorderCornerRadius keeps its bases in local variables, so
    // a Parent left in place would dangle once it returns.
    if (M.FMUnit == muPercent || M.Calc) {
        const float Px = M.GetValue();
        M.Calc = nullptr;
        M.Flags = {};
        M.SetFixed(Px);
    }
    M.Parent = nullptr;
}

}  // namespace

// --- sides

TLineStyle TBaseElementStyle::BorderSideStyle(int Side)
{
    const TCSSProperty Longhand = SideProp(cspBorderTopStyle, Side);
    const TCSSValue* V = FirstDeclOf(PropSet({cspBorder, cspBorderStyle, SideProp(cspBorderTop, Side), Longhand}));
    if (V) {
        // The longhand keeps its style as an ordinal in the Color field of its first token. The
        // range check comes before the cast, so a larger number gives lsNone instead of an invalid
        // enumerator.
        if (V->Id() == Longhand) {
            const quint32 Ordinal = V->Tokens.isEmpty() ? 0 : V->Tokens[0].Color;
            return Ordinal <= quint32(lsOutset) ? TLineStyle(Ordinal) : lsNone;
        }
        if (V->Id() == cspBorderStyle) {
            int Style = 0;
            const TCSSToken* T = SignificantSideToken(V->Tokens, Side);
            return T && T->CType == ctIdent && FindLineStyle(T->Name, Style) ? TLineStyle(Style) : lsNone;
        }
        return ShorthandLineStyle(V->Tokens);
    }
    // With no declaration at all, a table cell whose node carries a border width on this side
    // still has a style, the node's default one.
    if (IsTableCell(FElement) && NodeBorder(*FElement, Side) != 0)
        return FElement->DefaultBorderStyle();
    return lsNone;
}

// Callers take a Result with empty flags to mean that no width was given and use 3 pixels instead.
// Transitions are consulted only when some width or shorthand declaration exists.
void TBaseElementStyle::BorderSideWidth(int Side, TMeasure& Result)
{
    Result.Init(this);
    const TCSSProperty Longhand = SideProp(cspBorderTopWidth, Side);
    const TCSSValue* V = FirstDeclOf(PropSet({cspBorder, cspBorderWidth, SideProp(cspBorderTop, Side), Longhand}));
    if (!V)
        return;
    if (GetTransitionMeasure(cspBorderWidth, Result) || GetTransitionMeasure(Longhand, Result))
        return;
    if (V->Id() == Longhand)
        Result.Assign(V->Measure);
    else if (V->Id() == cspBorderWidth) {
        // Each side takes its own value of the list.
        if (const TCSSToken* T = SignificantSideToken(V->Tokens, Side)) {
            if (T->CType == ctIdent && BorderWidthKeyword(T->Name, Result))
                return;
            Result.DecodeToken(*T, &V->Tokens);
            if (Result.Calc)
                Result.Assign(V->Measure);
        }
    } else
        ShorthandWidth(V->Tokens, Result);
}

void TBaseElementStyle::BorderWidthOf(int Side, TMeasure& Result)
{
    BorderSideWidth(Side, Result);
    // The comparison counts on none and hidden coming before every drawn style in the enum. Such a
    // side has width 0 whatever width was declared.
    if (BorderSideStyle(Side) <= lsHidden) {
        Result.Init(this);
        Result.SetFixed(0);
    } else if (Result.Flags.IsEmpty())
        Result.SetFixed(3);
}

float TBaseElementStyle::BorderWidthPxOf(int Side)
{
    // Width and colour properties are left out because they draw nothing without a style. When
    // none of these four is declared the result is 0, even for a table cell whose default style is
    // visible.
    const TCSSproperties Styles =
        PropSet({cspBorder, cspBorderStyle, SideProp(cspBorderTopStyle, Side), SideProp(cspBorderTop, Side)});
    if (!GeneralProps.Has(cgBorder) || (PropertySet & Styles).none() || BorderSideStyle(Side) <= lsHidden)
        return 0;
    TMeasure M;
    BorderSideWidth(Side, M);
    return M.Flags.IsEmpty() ? 3 : M.GetValue();
}

// Groove, ridge, inset and outset get a fixed light grey outside tables and captions; other
// styles, and those same styles on table parts, take the text colour.
quint32 TBaseElementStyle::DefaultBorderColor(int Side)
{
    const TLineStyle Style = BorderSideStyle(Side);
    const bool ThreeD = Style == lsGroove || Style == lsRidge || Style == lsInset || Style == lsOutset;
    if (FElement && ThreeD && !IsTablePart(*FElement)
        && !HtAsciiSameText(FElement->Tag(), QLatin1StringView("caption")))
        return 0xFFEEEEEEu;
    return FElement ? FElement->GetTextColor() : TextColor();
}

quint32 TBaseElementStyle::BorderSideColor(int Side)
{
    const TCSSProperty Longhand = SideProp(cspBorderTopColor, Side);
    const TCSSProperty SideShorthand = SideProp(cspBorderTop, Side);
    const TCSSproperties Declared =
        PropSet({cspBorderColor, SideShorthand, Longhand, SideProp(cspBorderTopStyle, Side)});
    if ((PropertySet & Declared).none() && !IsTableCell(FElement))
        return 0;
    quint32 Colour = 0;
    if (GetTransitionColor(cspBorderColor, Colour) || GetTransitionColor(Longhand, Colour))
        return Colour;
    const TCSSValue* V = FirstDeclOf(PropSet({cspBorderColor, Longhand, cspBorder, SideShorthand}));
    // Shorthands mix the colour with other values and var() needs resolving, so both are left to
    // the code below. A plain list is indexed by side according to how many colours it holds,
    // while a longhand has just one to offer.
    if (V && V->Id() != cspBorder && V->Id() != SideShorthand && !StartsWithVar(*V)) {
        // A listed colour needs no default.
        const std::vector<quint32> Colours = ColourList(V->Tokens);
        if (!Colours.empty())
            return V->Id() == Longhand ? Colours.front() : Colours[BoxSideValueIndex(int(Colours.size()), Side)];
        return DefaultBorderColor(Side);
    }
    // The default goes in first so that a shorthand without a colour, such as "2px groove", ends
    // up with it.
    Colour = DefaultBorderColor(Side);
    if (!V)
        return Colour;
    if (V->Id() == cspBorder || V->Id() == SideShorthand)
        ShorthandColor(V->Tokens, Colour);
    else
        ReadVarColor(*V, Colour);
    return Colour;
}

bool TBaseElementStyle::BorderPresent()
{
    if (!GeneralProps.Has(cgBorder))
        return false;
    // A top-left radius alone counts as a border, even when all four sides have style none.
    if (PropertySet[cspBorderTopLeftradius])
        return true;
    for (int Side = 0; Side < 4; ++Side)
        if (BorderSideStyle(Side) != lsNone)
            return true;
    return false;
}

// Compares the other three sides with the top one in style, pixel width and colour. An element
// without border properties counts as uniform.
bool TBaseElementStyle::BorderOneStyle()
{
    if (!GeneralProps.Has(cgBorder))
        return true;
    const TLineStyle Style = BorderSideStyle(0);
    const float Width = BorderWidthPxOf(0);
    const quint32 Colour = BorderSideColor(0);
    for (int Side = 1; Side < 4; ++Side)
        if (BorderSideStyle(Side) != Style || BorderWidthPxOf(Side) != Width || BorderSideColor(Side) != Colour)
            return false;
    return true;
}

// --- radii

void TBaseElementStyle::BorderCornerRadius(int Corner, TMeasure& RX, TMeasure& RY)
{
    InitRadius(RX, this);
    InitRadius(RY, this);
    const TCSSProperty Longhand = CornerProps[Corner & 3];
    const TCSSValue* V = FirstDeclOf(PropSet({cspBorderRadius, Longhand}));
    if (!V)
        return;
    // Percentage radii refer to the border box, its width for RX and its height for RY. With an
    // inner width of 200, padding of 10 and a border of 1 on each side, the base is 222 and a
    // radius of 50% becomes 111 pixels.
    float WidthBase = 0;
    float HeightBase = 0;
    if (FElement) {
        const TStyledHTMLNode& N = *FElement;
        WidthBase = N.InnerWidth() + N.PaddingLeft() + N.PaddingRight() + N.BorderLeft + N.BorderRight;
        HeightBase = N.InnerHeight() + N.PaddingTop + N.PaddingBottom + N.BorderTop + N.BorderBottom;
    }
    RX.Parent = &WidthBase;
    RY.Parent = &HeightBase;
    if (GetTransitionMeasure(cspBorderRadius, RX) || GetTransitionMeasure(Longhand, RX)) {
        RY.Assign(RX);
        RY.Parent = nullptr;
        RX.Parent = nullptr;
        return;
    }
    // The shorthand lists the horizontal radii of the four corners, then
    // after "/" the vertical ones; a longhand holds one corner's pair.
    TCSSTokens Horizontal;
    TCSSTokens Vertical;
    // For "10px 20px / 5px" the lists become 10, 20 and 5, so the top-right corner gets RX 20 and
    // RY 5.
    bool Slash = false;
    for (const TCSSToken& T : V->Tokens) {
        if (T.CType == ctSlash)
            Slash = true;
        else if (IsLengthToken(T) || T.CType == ctFunction)
            (Slash ? Vertical : Horizontal).append(T);
    }
    if (Horizontal.isEmpty())
        return;
    const bool Shorthand = V->Id() == cspBorderRadius;
    // CSS spreads one to four radii over the corners by the same pattern as box values over the
    // sides, so the side index serves for corners too. A longhand always starts at its first
    // entry.
    const auto Pick = [&](const TCSSTokens& List) {
        return &List[Shorthand ? BoxSideValueIndex(int(List.size()), Corner) : 0];
    };
    const auto Read = [&](TMeasure& M, const TCSSToken* T) {
        if (T->CType == ctFunction)
            M.Assign(V->Measure);
        else
            M.DecodeToken(*T, &V->Tokens);
    };
    Read(RX, Pick(Horizontal));
    RX.Parent = &WidthBase;
    // A longhand "10px 5px" gives RX 10 and RY 5. Without a second or vertical value, RY repeats
    // the horizontal choice, which makes the corner circular.
    if (!Shorthand && Horizontal.size() > 1)
        Read(RY, &Horizontal[1]);
    else if (!Vertical.isEmpty())
        Read(RY, Pick(Vertical));
    else
        Read(RY, Pick(Horizontal));
    RY.Parent = &HeightBase;
    FixRelative(RX);
    FixRelative(RY);
}

// Gives one radius pair for the whole box, taken from the shorthand's first value or the top-left
// corner.
void TBaseElementStyle::BorderRadius(TMeasure& RX, TMeasure& RY)
{
    InitRadius(RX, this);
    InitRadius(RY, this);
    const TCSSValue* V = FirstDeclOf(PropSet({cspBorderRadius, cspBorderTopLeftradius}));
    if (!V)
        return;
    // Both axes share the larger inner side as percentage base: in a 200 by 100 box, 50% is 100
    // for RX and RY alike. The base is a member because the returned measures keep pointing at it,
    // so they must not outlive this style, and a later call changes their base.
    FRadiusBase = FElement ? std::max(FElement->InnerWidth(), FElement->InnerHeight()) : 0;
    RX.Parent = &FRadiusBase;
    if (GetTransitionMeasure(cspBorderRadius, RX) || GetTransitionMeasure(cspBorderTopLeftradius, RX)) {
        RY.Assign(RX);
        return;
    }
    const TCSSTokens Tokens = SignificantTokens(V->Tokens);
    if (Tokens.isEmpty())
        return;
    RX.DecodeToken(Tokens[0], &V->Tokens);
    if (Tokens[0].CType == ctFunction)
        RX.Assign(V->Measure);
    RX.Parent = &FRadiusBase;
    RY.Assign(RX);
    // The shorthand's expansion hands "RX / RY" to the corner longhands too.
    if (Tokens.size() > 2 && Tokens[1].CType == ctSlash && IsLengthToken(Tokens[2])) {
        RY.DecodeToken(Tokens[2], &V->Tokens);
        RY.Parent = &FRadiusBase;
    }
}

void TBaseElementStyle::MaxBorderRadiusXY(float& RX, float& RY)
{
    RX = 0;
    RY = 0;
    if ((PropertySet & RadiusProps()).none())
        return;
    for (int Corner = 0; Corner < 4; ++Corner) {
        TMeasure X;
        TMeasure Y;
        BorderCornerRadius(Corner, X, Y);
        RX = std::max(RX, X.GetValue());
        RY = std::max(RY, Y.GetValue());
    }
}

int TBaseElementStyle::MaxBorderRadius()
{
    float RX = 0;
    float RY = 0;
    MaxBorderRadiusXY(RX, RY);
    // Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(IntRange(std::max(RX, RY))));
}

// Each corner is capped at MaxRadius before the comparison, but RX and RY are not, so the caller
// passes them already capped. With MaxRadius 20 and RX 20, corners of 30 and 50 both match; the
// tolerance of 0.1 absorbs rounding.
bool TBaseElementStyle::BorderOneRadius(float MaxRadius, float RX, float RY)
{
    if ((PropertySet & RadiusProps()).none())
        return RX == 0 && RY == 0;
    for (int Corner = 0; Corner < 4; ++Corner) {
        TMeasure X;
        TMeasure Y;
        BorderCornerRadius(Corner, X, Y);
        if (std::fabs(std::min(X.GetValue(), MaxRadius) - RX) > 0.1f
            || std::fabs(std::min(Y.GetValue(), MaxRadius) - RY) > 0.1f)
            return false;
    }
    return true;
}

// True only for elliptic radii, and only then are they normalized to the box. On false, Corners
// may already hold the raw values, or be untouched when no radius is declared. Height comes before
// Width in the parameters, the reverse of NormalizeCornerRadii.
bool TBaseElementStyle::BorderCornerRadii(THtCornerRadii& Corners, float Height, float Width)
{
    if ((PropertySet & RadiusProps()).none())
        return false;
    for (int Corner = 0; Corner < 4; ++Corner) {
        TMeasure X;
        TMeasure Y;
        BorderCornerRadius(Corner, X, Y);
        Corners[Corner] = {X.GetValue(), Y.GetValue()};
    }
    if (!RadiiElliptic(Corners))
        return false;
    NormalizeCornerRadii(Corners, Width, Height);
    return true;
}

// --- outline

TLineStyle TBaseElementStyle::OutlineStyle() const
{
    const TCSSValue* V = FirstDeclOf(PropSet({cspOutlineStyle, cspOutline}));
    if (!V)
        return lsNone;
    if (V->Id() == cspOutline)
        return ShorthandLineStyle(V->Tokens);
    const quint32 Ordinal = V->Tokens.isEmpty() ? 0 : V->Tokens[0].Color;
    return Ordinal <= quint32(lsOutset) ? TLineStyle(Ordinal) : lsNone;
}

quint32 TBaseElementStyle::OutlineColor()
{
    const quint32 Text = FElement ? FElement->GetTextColor() : TextColor();
    const TCSSValue* V = FirstDeclOf(PropSet({cspOutlineColor, cspOutline}));
    if (!V)
        return Text;
    quint32 Colour = 0;
    if (GetTransitionColor(cspOutlineColor, Colour))
        return Colour;
    // The text colour stands in when the declaration yields no colour. A plain longhand already
    // has its colour decoded in the first token.
    Colour = Text;
    if (V->Id() == cspOutline)
        ShorthandColor(V->Tokens, Colour);
    else if (StartsWithVar(*V))
        ReadVarColor(*V, Colour);
    else if (!V->Tokens.isEmpty())
        Colour = V->Tokens[0].Color;
    return Colour;
}

float TBaseElementStyle::OutlineWidthPx()
{
    const TCSSValue* V = FirstDeclOf(PropSet({cspOutlineWidth, cspOutline}));
    // An outline that has only a style declared gets 3 pixels, like a border without a width.
    if (!V)
        return OutlineStyle() > lsHidden ? 3 : 0;
    float Value = 0;
    if (GetTransitionValue(cspOutlineWidth, Value))
        return Value;
    if (V->Id() == cspOutlineWidth)
        return GetPixelProp(cspOutlineWidth);
    TMeasure M;
    M.Init(this);
    return ShorthandWidth(V->Tokens, M) ? M.GetValue() : 0;
}

bool TBaseElementStyle::OutlineVisible()
{
    // The top byte of a colour is its alpha, so the last test asks for an alpha of at least 1:
    // 0x00FF0000 is fully transparent and hides the outline.
    return OutlineStyle() > lsHidden && OutlineWidthPx() > 0 && OutlineColor() >= 0x01000000u;
}
