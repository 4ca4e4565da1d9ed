// Drawing shapes as positioned text boxes.

#include "pressbench/textformats/rtf/rtf_shapes.h"

#include "pressbench/office/word/word_sections.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <algorithm>
#include <cmath>

namespace {

// anNone stands for a missing or unknown setting; ShapeStyle then uses the offset without a page
// or margin correction.
enum TAnchor
{
    anNone,
    anMargin,
    anPage,
    anColumn,
    anParagraph
};

bool Has(const TCSSStyleSet& S, QStringView Name)
{
    int Index = 0;
    return S.Find(Name, Index);
}

// Gives 0 for a missing or non-numeric value. As 0 is also a real setting, the anchor functions
// ask Has first.
int IntValue(const TCSSStyleSet& S, QStringView Name)
{
    return S.GetValue(Name).toInt();
}

// Combines two sources. x-bx wins unless x-bxi says to ignore it and x-posrelh holds a known
// value: x-bx page with x-posrelh 2 gives page, and with x-bxi 1 added it gives column.
TAnchor HorizontalAnchor(const TCSSStyleSet& S)
{
    TAnchor Rel = anNone;
    if (Has(S, u"x-posrelh")) {
        const int V = IntValue(S, u"x-posrelh");
        Rel = V == 0 ? anMargin : V == 1 ? anPage : V == 2 ? anColumn : anNone;
    }
    if (!Has(S, u"x-bx"))
        return Rel;
    const QString Bx = S.GetValue(u"x-bx");
    const TAnchor B = Bx == u"page" ? anPage : Bx == u"margin" ? anMargin : anColumn;
    return S.GetValue(u"x-bxi") != u"1" || Rel == anNone ? B : Rel;
}

// Same rule as HorizontalAnchor, except that both 2 and 3 mean the paragraph.
TAnchor VerticalAnchor(const TCSSStyleSet& S)
{
    TAnchor Rel = anNone;
    if (Has(S, u"x-posrelv")) {
        const int V = IntValue(S, u"x-posrelv");
        Rel = V == 0 ? anMargin : V == 1 ? anPage : (V == 2 || V == 3) ? anParagraph : anNone;
    }
    if (!Has(S, u"x-by"))
        return Rel;
    const QString By = S.GetValue(u"x-by");
    const TAnchor B = By == u"page" ? anPage : By == u"margin" ? anMargin : anParagraph;
    return S.GetValue(u"x-byi") != u"1" || Rel == anNone ? B : Rel;
}

// Tests the vertical anchor alone; a shape tied to the page just horizontally does not count.
bool IsPageOrMarginAnchored(const TCSSStyleSet& S)
{
    if (Has(S, u"x-posrelv") && (S.GetValue(u"x-byi") == u"1" || !Has(S, u"x-by"))) {
        const int V = IntValue(S, u"x-posrelv");
        return V == 0 || V == 1;
    }
    const QString By = S.GetValue(u"x-by");
    return By == u"page" || By == u"margin";
}

// Values 3 and 5 make ShapeStyle position the box absolutely and reserve no room for it in the
// flow.
bool WrapsAround(const TCSSStyleSet& S)
{
    const QString Wrap = S.GetValue(u"wrap");
    return Wrap == u"3" || Wrap == u"5";
}

// The declarations that reach the HTML, after the position.
QString PositionStyle(bool Absolute, const TCSSStyleSet& S)
{
    // Names beginning with x- are working values for the anchor and edge arithmetic and stay out
    // of the HTML. Empty values are dropped too, which is how ShapeStyle takes back a top it has
    // replaced by a margin.
    QString Style = Absolute ? QStringLiteral(";position:absolute;") : QStringLiteral(";position:relative;");
    for (int i = 0; i < S.Count(); ++i) {
        const TCSSStyleSetRec& R = S.Item(i);
        if (!R.Name.startsWith(u"x-") && !R.Value.trimmed().isEmpty())
            Style += R.Name + u':' + R.Value + u';';
    }
    return Style;
}

bool Owns(const TRTFDestination& D, const TRTFPara* Para)
{
    return Para && std::any_of(D.Paras.begin(), D.Paras.end(), [&](const auto& P) { return P.get() == Para; });
}

// Clears a destination's paragraphs; the open paragraph and the row
// definition never dangle.
void ClearParas(TRTFProcessor& P, TRTFDestination& D)
{
    if (Owns(D, P.OpenPara))
        P.OpenPara = nullptr;
    if (Owns(D, P.RowDefinition))
        P.RowDefinition = nullptr;
    D.Paras.clear();
}

// The order is fixed: four names per rectangle, as left, top, right, bottom. SetGeometryProp
// derives rectangle and edge from the index.
const char16_t* const GeometryNames[12] = {u"groupLeft",  u"groupTop",  u"groupRight",  u"groupBottom",
                                           u"relLeft",    u"relTop",    u"relRight",    u"relBottom",
                                           u"dxTextLeft", u"dyTextTop", u"dxTextRight", u"dyTextBottom"};

}  // namespace

// Stores one edge and notes it in a mask, so that a missing edge differs from one at 0. Index 6,
// relRight, goes to Rel[2] and sets the bit of value 4; a mask of 15 means all four are known.
// Other names and non-numeric values change nothing.
void TRTFShapeDestination::SetGeometryProp(const QString& Name, const QString& Value)
{
    if (Name.size() < 6 || Name.size() > 12)
        return;
    bool Ok = false;
    const int V = Value.toInt(&Ok);
    if (!Ok)
        return;
    for (int i = 0; i < 12; ++i) {
        if (Name != QStringView(GeometryNames[i]))
            continue;
        int* Rect = i < 4 ? Group : i < 8 ? Rel : Inset;
        int& Mask = i < 4 ? GroupMask : i < 8 ? RelMask : InsetMask;
        Rect[i % 4] = V;
        Mask |= 1 << (i % 4);
        return;
    }
}

void TRTFShapeDestination::ResetGeometry()
{
    for (int i = 0; i < 4; ++i)
        Group[i] = Rel[i] = Inset[i] = 0;
    GroupMask = RelMask = InsetMask = 0;
    ChildFramed = false;
}

// Style for a child of a group or for the group itself; if empty, EndGroup uses ShapeStyle.
// Children end before their group, so a framed child can set ChildFramed on the outermost shape,
// which then gets a frame without padding. SavedShape is the enclosing shape's style set, put
// aside when the child began.
QString TRTFShapeDestination::GroupChildFrame()
{
    const TCSSStyleSet& Set = Processor->ShapeSet;
    if (Level == 1 && !NestedTextShape && ContextSaved && RelComplete() && GroupComplete()
        && IsPageOrMarginAnchored(SavedShape) && WrapsAround(SavedShape) && !Has(Set, u"left") && !Has(Set, u"top")) {
        const int GW = Group[2] - Group[0];
        const int GH = Group[3] - Group[1];
        // Edges are converted to pixels before they are subtracted, as in ShapeStyle, so both
        // arrive at the same size.
        auto Extent = [&](const char16_t* From, const char16_t* To, const char16_t* Size) {
            if (Has(SavedShape, From) && Has(SavedShape, To))
                return TwipsToPixels(IntValue(SavedShape, To)) - TwipsToPixels(IntValue(SavedShape, From));
            return int(SavedShape.GetPixels(Size));
        };
        const int W = Extent(u"x-l", u"x-r", u"width");
        const int H = Extent(u"x-t", u"x-b", u"height");
        // Group coordinates are scaled to the group's pixel size. In a group running from 0 to
        // 2000 and 400px wide, a child from 500 to 1500 gets left 100px and width 200px. The
        // group's extents are divisors, so they must be above 0.
        if (GW > 0 && GH > 0 && W > 0 && H > 0 && Rel[2] >= Rel[0] && Rel[3] >= Rel[1]) {
            auto Scale = [](double A, double B, double C) { return int(std::lround(A * B / C)); };
            QString Style = QStringLiteral(";position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;")
                                .arg(Scale(W, Rel[0] - Group[0], GW))
                                .arg(Scale(H, Rel[1] - Group[1], GH))
                                .arg(Scale(W, Rel[2] - Rel[0], GW))
                                .arg(Scale(H, Rel[3] - Rel[1], GH));
            // Insets are stored left, top, right, bottom, but padding starts at the top, hence the
            // indexes 1, 2, 3, 0. An inset of 91440 gives 9.6 and becomes 10px.
            if (InsetComplete())
                Style += QStringLiteral("padding:%1px %2px %3px %4px;")
                             .arg(std::lround(Inset[1] / 9525.0))
                             .arg(std::lround(Inset[2] / 9525.0))
                             .arg(std::lround(Inset[3] / 9525.0))
                             .arg(std::lround(Inset[0] / 9525.0));
            for (int i = 0; i < Set.Count(); ++i) {
                const TCSSStyleSetRec& R = Set.Item(i);
                if (R.Name == u"left" || R.Name == u"top" || R.Name == u"width" || R.Name == u"height"
                    || R.Name == u"wrap" || R.Name.startsWith(u"x-") || R.Value.trimmed().isEmpty())
                    continue;
                Style += R.Name + u':' + R.Value + u';';
            }
            Processor->Shape->ChildFramed = true;
            return Style;
        }
    }
    if (Level == 0 && GroupInstance && ChildFramed && !NestedTextShape && IsPageOrMarginAnchored(Set)
        && Has(Set, u"x-t")) {
        int Reserved = -1;
        return Processor->ShapeStyle(*this, Reserved) + QStringLiteral("padding:0px;");
    }
    return QString();
}

// Does its work when the shpinst group closes: the collected paragraphs become one positioned div.
// The surrounding context is not restored here; RestorePending asks for RestoreParagraphContext.
void TRTFShapeDestination::EndGroup()
{
    TRTFDestination::EndGroup();
    if (Processor->GroupName != u"shpinst")
        return;
    TRTFProcessor& P = *Processor;
    if (Owns(*this, P.OpenPara))
        OwnPara = P.OpenPara;
    Positioned = true;
    if (Level > 0 || NestedTextShape || ContextSaved) {
        HasNestedTextShape = false;
        P.State->InTable = false;
        P.State->CellEnd = false;
        P.State->RowEnd = false;
        P.EndParagraph();
        OwnPara = nullptr;
    } else if (OwnPara)
        P.FlushText();
    TFastString Rendered;
    P.RenderParagraphs(*this, Rendered);
    int Reserved = -1;
    // Asked before ShapeStyle, which may write left and top into ShapeSet; their presence would
    // rule out a child frame.
    QString Style = GroupChildFrame();
    const bool Framed = !Style.isEmpty();
    if (!Framed)
        Style = P.ShapeStyle(*this, Reserved);
    QString Html = QStringLiteral("<div class=\"textbox\" style=\"") + Style + QStringLiteral("\">")
                   + Rendered.AsString() + QStringLiteral("</div>");
    // An absolute box takes no room, so a div of its height keeps the following text from running
    // under it.
    if (Reserved >= 0)
        Html = QStringLiteral("<div style=\"height:%1px\">").arg(Reserved) + Html + QStringLiteral("</div>");
    // Boxes within a shape's text, framed children and boxes begun in a table wait in
    // PendingMarkup for the surrounding paragraph. A group without paragraphs of its own writes
    // nothing. The rest become a paragraph of the header, footer or body; it needs a State, as
    // RenderParagraphs skips one with neither State nor Raw.
    if (NestedTextShape)
        PendingMarkup = Html;
    else if (Paras.empty() && (HasGroupChildren || GroupInstance)) {
    } else if ((Framed && Level > 0) || (InTable && ContextSaved))
        PendingMarkup = Html;
    else {
        auto Para = std::make_unique<TRTFPara>();
        Para->State = std::make_unique<TRTFState>();
        Para->Text = Html;
        (Owner ? Owner : static_cast<TRTFDestination*>(P.Main.get()))->AddPara(std::move(Para));
    }
    // A child hands back the enclosing shape's style set, which that shape still needs when it
    // ends itself.
    if (Level > 0)
        P.ShapeSet = SavedShape;
    else
        P.ShapeSet.Clear();
    OwnPara = nullptr;
    ClearParas(P, *this);
    RestorePending = true;
    Positioned = false;
}

// Serves inner shapes; the outermost one uses Shape. Entries are held by pointer, so a destination
// already handed out survives growth of the pool. RestoreParagraphContext frees it for reuse.
TRTFShapeDestination* TRTFProcessor::AcquireShapeDestination()
{
    for (const auto& D : ShapePool)
        if (!D->InUse) {
            ClearParas(*this, *D);
            D->InUse = true;
            return D.get();
        }
    ShapePool.push_back(std::make_unique<TRTFShapeDestination>(this));
    ShapePool.back()->InUse = true;
    return ShapePool.back().get();
}

// Puts the surrounding state aside and leaves blank values, so the box's text does not continue an
// outer paragraph, row or list. ShapeSet is copied but not cleared; BeginShapeInstance does that
// afterwards.
void TRTFProcessor::SaveParagraphContext(TRTFShapeDestination& D)
{
    D.SavedShape = ShapeSet;
    D.SavedPara = std::exchange(OpenPara, nullptr);
    D.SavedRowDefinition = std::exchange(RowDefinition, nullptr);
    D.SavedRowDefinitionInProgress = std::exchange(RowDefinitionInProgress, false);
    D.SavedCellIndex = std::exchange(CellIndex, 0);
    D.ContextSaved = true;
    D.SavedListKind = std::exchange(PendingListKind, -1);
    D.SavedResetMark = std::exchange(ParagraphResetMark, false);
    D.SavedTableNesting = std::exchange(TableNesting, 0);
    D.ListContextSaved = true;
}

void TRTFProcessor::RestoreParagraphContext(TRTFShapeDestination& D)
{
    D.RestorePending = false;
    if (D.Level == 0 && !D.ContextSaved)
        return;
    OpenPara = D.SavedPara;
    RowDefinition = D.SavedRowDefinition;
    RowDefinitionInProgress = D.SavedRowDefinitionInProgress;
    CellIndex = D.SavedCellIndex;
    if (D.ListContextSaved) {
        PendingListKind = D.SavedListKind;
        ParagraphResetMark = D.SavedResetMark;
        TableNesting = D.SavedTableNesting;
    }
    // OpenPara has to be restored by now, so that the markup joins the paragraph around the shape
    // and not one of the box.
    if (!D.PendingMarkup.isEmpty())
        CurrentPara()->Text += D.PendingMarkup;
    D.PendingMarkup.clear();
    D.SavedPara = nullptr;
    D.SavedRowDefinition = nullptr;
    D.ContextSaved = false;
    D.ListContextSaved = false;
    ClearParas(*this, D);
    if (D.Level > 0)
        D.InUse = false;
}

void TRTFProcessor::BeginShapeInstance()
{
    // Field instructions are text; a shape there has nowhere to go.
    if (dynamic_cast<TRTFPlainDestination*>(Destination)) {
        SkipWholeGroup();
        return;
    }
    const std::size_t N = GroupNames.size();
    const bool GroupInstance = N >= 1 && GroupNames[N - 1] == u"shpgrp";
    auto* Parent = dynamic_cast<TRTFShapeDestination*>(Destination);
    if (!Parent) {
        // Pending text is flushed while the outer paragraph is still open. InTable is worked out
        // before SaveParagraphContext, which clears the row fields it reads.
        FlushText();
        TRTFShapeDestination& D = *Shape;
        D.InTable = State->InTable || RowDefinition || RowDefinitionInProgress;
        SaveParagraphContext(D);
        D.Owner = nullptr;
        D.IsFooter = false;
        // A null Owner stands for the body; otherwise the box is written into this header or
        // footer and ShapeStyle measures from other edges.
        for (const auto& HF : HeaderFooters)
            if (HF.get() == Destination) {
                D.Owner = Destination;
                D.IsFooter = HF->Name.startsWith(u"footer");
            }
        D.GroupInstance = GroupInstance;
        D.ResetGeometry();
        D.Level = 0;
        D.NestedTextShape = false;
        D.RestorePending = false;
        D.HasGroupChildren = false;
        D.HasNestedTextShape = false;
        Destination = &D;
    } else {
        // A shp directly within a shpinst is a member of a group. Otherwise the shape counts as
        // part of the parent's text, and its markup joins that text.
        const bool Nested = !(N >= 2 && GroupNames[N - 1] == u"shp" && GroupNames[N - 2] == u"shpinst");
        if (Nested)
            FlushText();
        TRTFShapeDestination& D = *AcquireShapeDestination();
        D.Level = Parent->Level + 1;
        D.NestedTextShape = Nested;
        D.GroupInstance = GroupInstance;
        D.InTable = Nested ? false : Parent->InTable;
        D.Owner = Parent->Owner;
        D.IsFooter = Parent->IsFooter;
        D.ResetGeometry();
        // A child's relative edges are in the group's coordinates, so a complete group rectangle
        // is handed down, after ResetGeometry has cleared the reused destination.
        if (!Nested && Parent->GroupComplete()) {
            std::copy(std::begin(Parent->Group), std::end(Parent->Group), D.Group);
            D.GroupMask = 15;
        }
        (Nested ? Parent->HasNestedTextShape : Parent->HasGroupChildren) = true;
        SaveParagraphContext(D);
        Destination = &D;
    }
    ShapeSet.Clear();
    Tokenizer.Next();
}

// Turns the twip edges into a position on the page and writes it back to ShapeSet. Reserved gets
// the height to keep free in the flow, or -1. Inner shapes leave early with the pixel values from
// SetShapeEdge.
QString TRTFProcessor::ShapeStyle(TRTFShapeDestination& D, int& Reserved)
{
    Reserved = -1;
    bool Absolute = WrapsAround(ShapeSet);
    if (D.Level > 0 || D.NestedTextShape)
        return PositionStyle(Absolute, ShapeSet);
    TRTFSecGeom G = SectionGeometry();
    if (G.Width == 0) {
        G.Width = 794;
        G.Height = 1123;
    }
    const bool HasL = Has(ShapeSet, u"x-l"), HasT = Has(ShapeSet, u"x-t");
    int L = HasL ? TwipsToPixels(IntValue(ShapeSet, u"x-l")) : 0;
    int T = HasT ? TwipsToPixels(IntValue(ShapeSet, u"x-t")) : 0;
    int W = Has(ShapeSet, u"x-r") ? TwipsToPixels(IntValue(ShapeSet, u"x-r")) - L : 0;
    const int H = Has(ShapeSet, u"x-b") ? TwipsToPixels(IntValue(ShapeSet, u"x-b")) - T : 0;
    const int L0 = L, W0 = W;
    const TAnchor HA = HorizontalAnchor(ShapeSet), VA = VerticalAnchor(ShapeSet);
    if (HA == anPage)
        L -= G.Left;
    const int BoxW = std::max(1, W > 0 ? W : G.Width - G.Left - G.Right);
    // The box is moved to stay on the page and narrowed if wider than the page. With a page of
    // 816px, a left margin of 96, L 700 and W 200, the edge 796 is limited to 616 and L becomes
    // 520.
    if (HasL || W > 0) {
        int Edge = L + G.Left;
        Edge = std::max(0, std::min(Edge, G.Width - BoxW));
        if (W > 0)
            W = std::min(W, G.Width - Edge);
        L = Edge - G.Left;
    }
    int V = T;
    bool VPage = false;
    // V counts from the top of the page, T from the top margin. At a page height of 1056, V 1000
    // and H 100 give 956; a box taller than the page starts at 0.
    if (HasT && (VA == anPage || VA == anMargin)) {
        Absolute = true;
        VPage = true;
        V = T + (VA == anMargin ? G.Top : 0);
        if (H > 0)
            V = std::min(V, G.Height - H);
        V = std::max(V, 0);
        T = V - G.Top;
        if (H > 0 && !WrapsAround(ShapeSet))
            Reserved = H;
    }
    // In a running element an absolute box gets the left margin added back. A footer's offset
    // counts from where the bottom margin begins: V 1000, page height 1056 and bottom margin 96
    // give 40.
    if (D.Owner) {
        Reserved = -1;
        if (Absolute)
            L += G.Left;
        if (VPage)
            T = D.IsFooter ? V + G.Bottom - G.Height : V;
    }
    if (HasL || L != L0)
        ShapeSet.SetValue(QStringLiteral("left"), QString::number(L) + QStringLiteral("px"));
    if (HasT && Absolute && !VPage && !D.Owner) {
        // Offset from its paragraph: the box keeps its place in the flow
        // and moves by a margin, not to the page's top.
        ShapeSet.SetValue(QStringLiteral("top"), QString());
        ShapeSet.SetValue(QStringLiteral("margin-top"), QString::number(T) + QStringLiteral("px"));
    } else if (HasT)
        ShapeSet.SetValue(QStringLiteral("top"), QString::number(T) + QStringLiteral("px"));
    if (W > 0 && W != W0)
        ShapeSet.SetValue(QStringLiteral("width"), QString::number(W) + QStringLiteral("px"));
    return PositionStyle(Absolute, ShapeSet);
}

// Keeps each edge twice: in pixels for the HTML and in twips under an x- name for ShapeStyle.
// Width and height subtract the left and top held at that moment, so they depend on those edges
// having been read first.
void TRTFProcessor::SetShapeEdge()
{
    const QString& W = Tokenizer.Token.Text;
    const int N = int(ClampTwips400000(Tokenizer.Token.Param));
    const QString Px = QStringLiteral("px");
    if (W == u"shpleft") {
        ShapeSet.SetValue(QStringLiteral("left"), QString::number(TwipsToPixels(N)) + Px);
        ShapeSet.SetValue(QStringLiteral("x-l"), QString::number(N));
    } else if (W == u"shptop") {
        ShapeSet.SetValue(QStringLiteral("top"), QString::number(TwipsToPixels(N)) + Px);
        ShapeSet.SetValue(QStringLiteral("x-t"), QString::number(N));
    } else if (W == u"shpright") {
        ShapeSet.SetValue(QStringLiteral("width"),
                          QString::number(TwipsToPixels(N) - std::lround(ShapeSet.GetPixels(u"left"))) + Px);
        ShapeSet.SetValue(QStringLiteral("x-r"), QString::number(N));
    } else {
        ShapeSet.SetValue(QStringLiteral("height"),
                          QString::number(TwipsToPixels(N) - std::lround(ShapeSet.GetPixels(u"top"))) + Px);
        ShapeSet.SetValue(QStringLiteral("x-b"), QString::number(N));
    }
}

void TRTFProcessor::SetShapeWrap()
{
    ShapeSet.SetValue(QStringLiteral("wrap"), QString::number(Tokenizer.Token.Param));
}

// The first 5 characters give the axis and the rest the anchor: shpbxpage sets x-bx to page. An
// ignore word sets x-bxi or x-byi and keeps the anchor, which still serves if x-posrelh or
// x-posrelv has no known value.
void TRTFProcessor::SetShapeAnchor()
{
    const QString& W = Tokenizer.Token.Text;
    const QString Axis = W.startsWith(u"shpbx") ? QStringLiteral("x-bx") : QStringLiteral("x-by");
    const QString Kind = W.mid(5);
    if (Kind == u"ignore")
        ShapeSet.SetValue(Axis + u'i', QStringLiteral("1"));
    else
        ShapeSet.SetValue(Axis, Kind);
}
