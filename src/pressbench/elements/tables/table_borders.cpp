/*
 * Turns the border, frame and rules attributes of a table into hint CSS for the table and border
 * widths for its cells. ApplyBorderAttributes parses them into the Attr fields and
 * CellBorderWidth, which the rest of the code reads. ApplyAttrCellBorders then marks the group
 * edges, has each displayed cell work out its four widths, and checks whether the cells' borders
 * hide the table's own. Cells also run the same width calculation from UpdateFormattingContext.
 * Sides are numbered 0 top, 1 right, 2 bottom and 3 left throughout, while the frame attribute
 * uses a bit mask.
 */
#include "pressbench/elements/tables/table_borders.h"

#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/element_style.h"

#include <array>

namespace {

// Frame values and the sides they name (1 top, 2 right, 4 bottom, 8 left).
struct TFrameValue
{
    QStringView Name;
    quint8 Sides;
};
// Names are compared with lowercased text and must stay lowercase. For example, "hsides" is 1 + 4,
// top and bottom. "void" has no sides but is still a recognised value, unlike an unknown word.
constexpr std::array<TFrameValue, 9> FrameValues{{{u"void", 0},
                                                  {u"above", 1},
                                                  {u"below", 4},
                                                  {u"hsides", 5},
                                                  {u"lhs", 8},
                                                  {u"rhs", 2},
                                                  {u"vsides", 10},
                                                  {u"box", 15},
                                                  {u"border", 15}}};

// An unknown word gives htrUnset, the same as no attribute at all, while "none" is a value of its
// own with its own effects.
THtTableRules RulesOf(const QString& Value)
{
    const QString V = Value.toLower();
    if (V == u"none")
        return htrNone;
    if (V == u"groups")
        return htrGroups;
    if (V == u"rows")
        return htrRows;
    if (V == u"cols")
        return htrCols;
    return V == u"all" ? htrAll : htrUnset;
}

// Relies on the four side properties following each other in the enum as top, right, bottom, left:
// Side 2 of cspBorderTop is two places on, the bottom border.
TCSSProperty SideProp(TCSSProperty Top, int Side)
{
    return TCSSProperty(Top + (Side & 3));
}

bool DeclaresAny(const TBaseElementStyle& S, std::initializer_list<TCSSProperty> Ids)
{
    for (const TCSSProperty Id : Ids)
        if (S.PropertySet.test(Id))
            return true;
    return false;
}

// The border-top-color an element declares.
bool DeclaredBorderColor(const TElement* E, quint32& Colour)
{
    // A null element or one without a style declares nothing, so callers can pass the result of
    // AsElement unchecked.
    TElementStyle* S = E ? E->Style() : nullptr;
    return S && DeclaresAny(*S, {cspBorderTopColor, cspBorderColor, cspBorderTop, cspBorder})
           && S->GetColorProp(cspBorderTopColor, Colour, false, false);
}

// Group spans: "span" as an integer above 0 and at most 1000, else 1.
qint64 GroupSpan(const TElement* E)
{
    // toInt gives 0 for missing or non-numeric text, which then counts as 1; "5000" is cut to
    // 1000.
    const int Span = E->GetAttribute(u"span").toInt();
    return Span > 0 ? std::min(Span, 1000) : 1;
}

// Keeps sums bounded however many columns the markup lists.
constexpr qint64 MaxGroupSum = 1000000;

// Collects the column groups of a "colgroup"; nested groups end the
// accumulated one and are walked once (no deeper).
void ColGroupGroups(const TElement* Group, std::vector<qint64>& Groups, bool Nested)
{
    // The "col" children decide the size, and the group's own span counts only when there are
    // none. A group holding a col of span 2, a plain col and a nested colgroup of span 4 yields 3
    // and then 4. The return means that anything after the nested group is ignored.
    qint64 Sum = 0;
    for (int i = 0; i < Group->Count(); ++i) {
        const TElement* C = Group->ChildElement(i);
        if (!C || C->Flags.Has(efText))
            continue;
        if (C->Tag() == u"col") {
            Sum = std::min(Sum + GroupSpan(C), MaxGroupSum);
        } else if (C->Tag() == u"colgroup" && !Nested) {
            Groups.push_back(Sum > 0 ? Sum : GroupSpan(Group));
            ColGroupGroups(C, Groups, true);
            return;
        }
    }
    Groups.push_back(Sum > 0 ? Sum : GroupSpan(Group));
}

}  // namespace

// Lenient reading of the number: " 12px" gives 12, and text without a leading number, including an
// empty value, gives 1. The result is never negative.
int ParseBorderAttr(QStringView Text)
{
    qsizetype i = 0;
    while (i < Text.size() && QStringView(u"\t\n\f\r ").contains(Text[i]))
        ++i;
    bool Negative = false;
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+'))
        Negative = Text[i++] == u'-';
    if (i >= Text.size() || !(Text[i] >= u'0' && Text[i] <= u'9'))
        return 1;
    // Digits are taken only while Value is below 10000, so it stays at or below 99999 and cannot
    // overflow; "123456" reads as 12345.
    int Value = 0;
    for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i)
        if (Value < 10000)
            Value = Value * 10 + (Text[i].unicode() - u'0');
    // "-3" becomes 1, while "-0" stays 0.
    return Negative && Value != 0 ? 1 : Value;
}

// Ranks styles for borders of equal width; only the order matters. None and hidden fall to 0.
int LineStyleWeight(TLineStyle Style)
{
    switch (Style) {
    case lsDouble: return 6;
    case lsSolid: return 5;
    case lsDashed: return 4;
    case lsDotted: return 3;
    case lsRidge:
    case lsInset: return 2;
    case lsGroove:
    case lsOutset: return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// TTableElement

bool TTableElement::HasBorderAttrs() const
{
    // border="0" alone does not count, but rules="none" and frame="void" do.
    return AttrBorder > 0 || AttrFrame || AttrRules != htrUnset;
}

void TTableElement::ApplyBorderAttributes()
{
    // Everything is reset first so a repeated call does not keep values of removed attributes. -1
    // means no border attribute, as distinct from an explicit 0.
    AttrBorder = -1;
    AttrBorderColor = false;
    AttrFrame = false;
    AttrFrameSides = 0;
    AttrRules = htrUnset;
    if (HasAttribute(u"border"))
        AttrBorder = ParseBorderAttr(GetAttribute(u"border"));
    // Only the presence of a colour is noted here; it switches the table from outset to solid. A
    // value that merely repeats the attribute's name counts as none.
    if (const QString C = GetAttribute(u"bordercolor");
        !C.isEmpty() && C.compare(u"bordercolor", Qt::CaseInsensitive) != 0)
        AttrBorderColor = true;
    if (HasAttribute(u"frame")) {
        const QString F = GetAttribute(u"frame").toLower();
        for (const TFrameValue& V : FrameValues)
            if (F == V.Name) {
                AttrFrame = true;
                AttrFrameSides = V.Sides;
            }
    }
    if (HasAttribute(u"rules"))
        AttrRules = RulesOf(GetAttribute(u"rules"));

    // A frame value wins over the border number, so the width is 1px even with border="5". The
    // styles are joined in top, right, bottom, left order: "hsides" gives "solid hidden solid
    // hidden".
    if (AttrFrame) {
        QStringList Sides;
        for (const quint8 Bit : {1, 2, 4, 8})
            Sides.append(AttrFrameSides & Bit ? QStringLiteral("solid") : QStringLiteral("hidden"));
        AddVirtualCSS2(QStringLiteral("border-width"), QStringLiteral("1px"));
        AddVirtualCSS2(QStringLiteral("border-style"), Sides.join(u' '));
    } else if (AttrBorder > 0) {
        AddVirtualCSS2(QStringLiteral("border-width"), QString::number(AttrBorder) + QStringLiteral("px"));
        AddVirtualCSS2(QStringLiteral("border-style"),
                       AttrBorderColor ? QStringLiteral("solid") : QStringLiteral("outset"));
    } else if (AttrRules != htrUnset) {
        // With rules alone the outer border is hidden, which in the collapsed model also
        // suppresses the cells' lines along the table's edge.
        AddVirtualCSS2(QStringLiteral("border-style"), QStringLiteral("hidden"));
    }
    if (AttrRules != htrUnset)
        AddVirtualCSS2(QStringLiteral("border-collapse"), QStringLiteral("collapse"));
    // Cell lines are 1 wide whatever the border number: border="5" gives a table border of 5 and
    // cell borders of 1. With rules="none" they are 0 even if border is set.
    CellBorderWidth =
        (AttrBorder > 0 && AttrRules == htrUnset) || (AttrRules != htrUnset && AttrRules != htrNone) ? 1 : 0;
}

// Marks for each column and row whether a group starts there (bit 1) or ends there (bit 2). Both
// lists stay empty unless rules is "groups".
void TTableElement::BuildGroupEdges()
{
    FColGroupEdges.clear();
    FRowGroupEdges.clear();
    if (AttrRules != htrGroups)
        return;
    std::vector<qint64> Groups;
    qint64 Cols = 0;
    for (int i = 0; i < Count(); ++i) {
        const TElement* C = ChildElement(i);
        if (!C || C->Flags.Has(efText))
            continue;
        // Consecutive "col" children directly under the table form one group, closed by the next
        // element of another kind.
        if (C->Tag() == u"col") {
            Cols = std::min(Cols + GroupSpan(C), MaxGroupSum);
            continue;
        }
        if (Cols > 0)
            Groups.push_back(Cols);
        Cols = 0;
        if (C->Tag() == u"colgroup")
            ColGroupGroups(C, Groups, false);
    }
    if (Cols > 0)
        Groups.push_back(Cols);

    // Every size is at least 1, so the end index never falls before p. With five columns and
    // groups of 2 and 1 the result is 1, 2, 3, 0, 0: the third column both starts and ends a
    // group, and the last two belong to none. A group reaching past the table is cut at the last
    // column.
    FColGroupEdges.assign(ColCount(), 0);
    qint64 p = 0;
    for (const qint64 Size : Groups) {
        if (p >= ColCount())
            break;
        FColGroupEdges[p] |= 1;
        FColGroupEdges[std::min<qint64>(p + Size, ColCount()) - 1] |= 2;
        p += Size;
    }
    const int Rows = RowCount();
    FRowGroupEdges.assign(Rows, 0);
    // Rows belong to the same group while they share a parent node, so a change of parent marks an
    // edge. The first and last rows are tested first, which keeps Row within range.
    for (int r = 0; r < Rows; ++r) {
        const THtNode* P = Row(r)->Parent();
        if (r == 0 || Row(r - 1)->Parent() != P)
            FRowGroupEdges[r] |= 1;
        if (r == Rows - 1 || Row(r + 1)->Parent() != P)
            FRowGroupEdges[r] |= 2;
    }
}

// The order matters: cells read the group edges, and the coverage check reads the widths the cells
// have just set.
void TTableElement::ApplyAttrCellBorders()
{
    FBorderCoveredByCells = false;
    if (!HasBorderAttrs())
        return;
    BuildGroupEdges();
    for (int r = 0; r < RowCount(); ++r) {
        TTableRow* R = Row(r);
        for (int i = 0; i < R->Count(); ++i)
            if (auto* Cell = dynamic_cast<TTableCell*>(R->GetNode(i)); Cell && Cell->Display() != dsNone)
                Cell->ApplyAttrBorders();
    }
    // Only in the collapsed model, and only if all four sides are covered. Without border
    // attributes the flag stays false.
    FBorderCoveredByCells = Style()->BorderCollapse() == bcCollapse && SideCoveredByCells(0) && SideCoveredByCells(1)
                            && SideCoveredByCells(2) && SideCoveredByCells(3);
}

// Answers whether the cells along one side draw a border at least as strong as the table's there.
// A side where the table shows no border counts as covered.
bool TTableElement::SideCoveredByCells(int Side)
{
    TElementStyle* S = Style();
    const float T = std::array<float, 4>{BorderTop, BorderRight, BorderBottom, BorderLeft}[Side & 3];
    const TLineStyle TS = S->BorderSideStyle(Side);
    if (T <= 0 || TS == lsNone || TS == lsHidden)
        return true;
    if (RowCount() == 0 || ColCount() == 0)
        return false;
    const bool Horizontal = Side == 0 || Side == 2;
    const int Positions = Horizontal ? ColCount() : RowCount();
    for (int k = 0; k < Positions; ++k) {
        // The right side walks down the last column and the bottom side walks along the last row;
        // left and top use column 0 and row 0.
        const int Col = Horizontal ? k : (Side == 1 ? ColCount() - 1 : 0);
        const int RowIndex = Horizontal ? (Side == 0 ? 0 : RowCount() - 1) : k;
        TTableCell* Cell = CellAt(Col, RowIndex);
        if (!Cell)
            return false;
        const TLineStyle CS = Cell->Style()->BorderSideStyle(Side);
        // A hidden cell border does not break coverage, although it draws nothing.
        if (CS == lsHidden)
            continue;
        const float W =
            std::array<float, 4>{Cell->BorderTop, Cell->BorderRight, Cell->BorderBottom, Cell->BorderLeft}[Side & 3];
        // Width decides first and style breaks ties: an inset cell border of 1 covers an outset
        // table border of 1 (weight 2 against 1), but not a solid one (weight 5).
        if (W <= 0 || CS == lsNone || W < T || (W == T && LineStyleWeight(CS) < LineStyleWeight(TS)))
            return false;
    }
    return true;
}

quint32 TTableElement::GetTextColor() const
{
    return HasBorderAttrs() ? Style()->TextColor() : TElement::GetTextColor();
}

// ---------------------------------------------------------------------------
// TTableCell

void TTableCell::ApplyAttrBorders()
{
    TTableElement* T = Table();
    if (!T || !T->HasBorderAttrs())
        return;
    // A cell whose parent is not a table row is treated as being in row 0.
    const int r = dynamic_cast<TTableRow*>(Parent()) ? GetRow() : 0;
    const int k = std::max(GetRowSpan(), 1);
    const int c = Col();
    const int s = std::max(ColSpan(), 1);
    // Answers false outside the list, so a cell can be handled while the group edges are empty or
    // shorter than the table.
    const auto Edge = [](const std::vector<quint8>& Edges, int i, quint8 Bit) {
        return i >= 0 && i < int(Edges.size()) && (Edges[i] & Bit);
    };
    // The widths the attributes ask for, before the cell's own CSS is considered.
    std::array<float, 4> A{};  // top, right, bottom, left
    if (T->CellBorderWidth > 0)
        switch (T->AttrRules) {
        case htrUnset:
            if (T->AttrBorder >= 1)
                A = {1, 1, 1, 1};
            break;
        case htrGroups:
            // A spanning cell takes its right and bottom lines from the last column and row it
            // covers. With column edges 1, 2, 3, a cell at column 0 spanning two has a left line
            // from index 0 and a right line from index 1.
            A = {float(Edge(T->FRowGroupEdges, r, 1)), float(Edge(T->FColGroupEdges, c + s - 1, 2)),
                 float(Edge(T->FRowGroupEdges, r + k - 1, 2)), float(Edge(T->FColGroupEdges, c, 1))};
            break;
        case htrRows: A = {1, 0, 1, 0}; break;
        case htrCols: A = {0, 1, 0, 1}; break;
        case htrAll: A = {1, 1, 1, 1}; break;
        case htrNone: break;
        }
    const bool Collapsed = T->Style()->BorderCollapse() == bcCollapse;
    const std::array<bool, 4> OnEdge{r == 0, c + s >= T->ColCount(), r + k >= T->RowCount(), c == 0};
    TElementStyle& S = *Style();
    std::array<float*, 4> Widths{&BorderTop, &BorderRight, &BorderBottom, &BorderLeft};
    bool Any = false;
    for (int Side = 0; Side < 4; ++Side) {
        const bool StyleDeclared = DeclaresAny(
            S, {cspBorder, cspBorderStyle, SideProp(cspBorderTop, Side), SideProp(cspBorderTopStyle, Side)});
        const bool WidthDeclared = DeclaresAny(
            S, {cspBorder, cspBorderWidth, SideProp(cspBorderTop, Side), SideProp(cspBorderTopWidth, Side)});
        // In the collapsed model a hidden table side beats whatever the cell asks for on that
        // edge, so rules="all" alone draws only the inner lines.
        const bool Suppressed = Collapsed && OnEdge[Side] && T->Style()->BorderSideStyle(Side) == lsHidden;
        TMeasure M;
        S.BorderSideWidth(Side, M);
        // 3 is used when the style yields no width.
        const float Declared = M.Flags.IsEmpty() ? 3.0f : M.GetValue();
        const TLineStyle LS = S.BorderSideStyle(Side);
        float W = A[Side];
        // The cell's CSS is weighed against the attributes' line. With rules="rows", a declared
        // solid style alone gives 1 at the top, where there is a rule, and the style's width or 3
        // at the left, where there is none. A declared width of 4 alone gives 4 at the top but 0
        // at the left, since no style makes a line there. A style of none or hidden gives 0.
        if (StyleDeclared && (WidthDeclared || A[Side] == 0))
            W = LS <= lsHidden ? 0.0f : Declared;
        else if (StyleDeclared)
            W = LS == lsNone || LS == lsHidden ? 0.0f : A[Side];
        else if (WidthDeclared)
            W = A[Side] == 0 ? 0.0f : Declared;
        *Widths[Side] = Suppressed ? 0.0f : W;
        Any = Any || *Widths[Side] != 0;
    }
    if (Any)
        S.GeneralProps.Include(cgBorder);
    NoteOwnBorders();
}

// With border attributes, the nearest ancestor between cell and table that declares a top border
// colour wins, then the table, then the cell's own text colour. Otherwise only the table is asked
// before the base class.
quint32 TTableCell::GetTextColor() const
{
    const TTableElement* T = Table();
    if (!T)
        return 0;
    quint32 Colour = 0;
    if (T->HasBorderAttrs()) {
        for (const THtNode* N = Parent(); N && N != T; N = N->Parent())
            if (DeclaredBorderColor(AsElement(const_cast<THtNode*>(N)), Colour))
                return Colour;
        return DeclaredBorderColor(T, Colour) ? Colour : Style()->TextColor();
    }
    return DeclaredBorderColor(T, Colour) ? Colour : TElement::GetTextColor();
}

// Cells are inset to match the outset border the table gets under the same conditions: a border
// number, no rules and no border colour.
TLineStyle TTableCell::DefaultBorderStyle() const
{
    const TTableElement* T = Table();
    if (T && T->AttrBorder > 0 && T->AttrRules == htrUnset && !T->AttrBorderColor)
        return lsInset;
    return TElement::DefaultBorderStyle();
}

THAlign TTableCell::DefaultTextAlign() const
{
    return Tag() == QLatin1StringView("th") ? thCenter : TElement::DefaultTextAlign();
}

bool TTableCell::CalcStyle(TCSSStyleSheet* Styles)
{
    // The table's "cellpadding" is a hint of the cell: every side the
    // cell's own CSS does not declare takes it.
    const TTableElement* T = Table();
    const qint32 TablePadding = T ? T->CellPadding : 0;
    // The hint is touched only when the table's padding differs from the one last applied, so
    // repeated style passes do not redo it.
    if (FAppliedPadding != TablePadding) {
        const QString Padding = QStringLiteral("padding");
        if (TablePadding != 0) {
            // What the attribute read as a hint declares, without its trip
            // through every element class's attribute reader.
            MergeHintStyle(Padding + u':' + QString::number(TablePadding) + QStringLiteral("px;"), &Padding);
        } else {
            // No table padding any more: the cell keeps only what its own
            // attribute declares, as when the page is read afresh.
            DropHintStyle(Padding);
            if (HasAttribute(u"cellpadding"))
                ParseAttributeAsHint(QStringLiteral("cellpadding"), GetAttribute(u"cellpadding"));
        }
        FAppliedPadding = TablePadding;
    }
    // Runs after the hint is in place so that this calculation already includes it.
    return TElement::CalcStyle(Styles);
}

// The base class goes first; the lines after it override its result with what a table cell
// requires.
void TTableCell::UpdateFormattingContext()
{
    TElement::UpdateFormattingContext();
    TElementStyle& S = *Style();
    TCSSproperties Margins;
    for (const TCSSProperty P : {cspMarginLeft, cspMarginTop, cspMarginRight, cspMarginBottom})
        Margins.set(P);
    // Margins do not apply to table cells, so declared ones are removed.
    S.DeleteProps(Margins);
    TTableElement* T = Table();
    if (T && T->CellPadding != 0)
        S.GeneralProps.Include(cgPadding);
    // A cell outside any table is laid out as a plain block, but one that is not displayed stays
    // so.
    if (!T) {
        if (S.FDisplay != dsNone)
            S.FDisplay = dsBlock;
        return;
    }
    // A floated cell would leave the table grid, so the declaration is dropped.
    S.PropertySet.reset(cspFloat);
    if (S.FDisplay != dsNone)
        S.FDisplay = dsTableCell;
    // A cell grouped away by the data grid stays hidden.
    if (Tag() == u"desc")
        S.FDisplay = dsNone;
    // With border attributes, ApplyAttrBorders settles all four widths, so the plain fill below
    // must not run over them.
    if (T->HasBorderAttrs()) {
        ApplyAttrBorders();
        return;
    }
    if (T->CellBorderWidth != 0) {
        std::array<float*, 4> Widths{&BorderTop, &BorderRight, &BorderBottom, &BorderLeft};
        // A side keeps its own width if the cell declares that side's border or style; the others
        // take the table's cell border width.
        for (int Side = 0; Side < 4; ++Side)
            if (!DeclaresAny(S, {SideProp(cspBorderTop, Side), SideProp(cspBorderTopStyle, Side)}))
                *Widths[Side] = float(T->CellBorderWidth);
        S.GeneralProps.Include(cgBorder);
    }
    NoteOwnBorders();
}
