/*
 * Turns a paragraph's tab stops into tab CSS, gathers the stops of list labels and works out where
 * a paragraph's n-th tab lands. OwnTabStopsCss rebuilds the node's TabList from the paragraph, its
 * style and that style's base. The text made from that list is used for a lone decimal stop in a
 * table cell, or when ChainTabStopsCss returns false. ChainTabStopsCss lays the definitions over
 * one another in a TTabState, from the most general to the most specific, so the order of those
 * calls decides which value wins.
 */
#include "pressbench/office/docx/tree/tab_stops.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_numbering.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The sum of the definitions applied so far, with lengths in twips. Kind is an index into the word
// table in ChainTabStopsCss (0 left, 1 center, 2 right, 3 decimal), so the two must change
// together.
struct TTabState
{
    int Left = 0;
    int Hanging = 0;
    int FirstLine = 0;
    bool RightToLeft = false;
    std::vector<std::pair<int, int>> Stops;  // position, kind; ordered by position
};

// A missing or unreadable attribute counts as 0, so code that must keep an inherited value tests
// HasAttribute first.
int AttrInt(const THtXMLNode* E, QStringView Name)
{
    return HtStrToIntDef(E->GetAttribute(Name), 0);
}

void AddTabsElement(TDOCXPNode* Paragraph, const THtXMLNode* Tabs)
{
    if (!Tabs)
        return;
    for (int i = 0, n = Tabs->Count(); i < n; ++i) {
        const THtXMLNode* Tab = Tabs->Nodes(i);
        if (Tab->Tag().isEmpty())
            continue;
        const QString Kind = Tab->GetAttribute(u"w:val");
        AddOwnTabStop(Paragraph, Kind, AttrInt(Tab, u"w:pos"), Kind == u"clear");
    }
}

void SetStop(TTabState& State, int Position, int Kind)
{
    // Real kinds start at 0, so the pair (Position, -1) sorts just before a stop at that position,
    // whatever its kind. With stops at 720 and 1440, setting 1440 replaces the second kind, while
    // 1000 is inserted between them.
    auto It = std::lower_bound(State.Stops.begin(), State.Stops.end(), std::make_pair(Position, -1));
    if (It != State.Stops.end() && It->first == Position)
        It->second = Kind;
    else
        State.Stops.insert(It, {Position, Kind});
}

// Lays one w:pPr over the state. Absent attributes leave the inherited value alone, and a null
// element changes nothing.
void ApplyTabState(const THtXMLNode* PPr, TTabState& State)
{
    if (!PPr)
        return;
    if (const THtXMLNode* Ind = PPr->NodebyName(u"w:ind")) {
        if (Ind->HasAttribute(u"w:left"))
            State.Left = AttrInt(Ind, u"w:left");
        else if (Ind->HasAttribute(u"w:start"))
            State.Left = AttrInt(Ind, u"w:start");
        // A hanging indent wins when both are present. The other value is zeroed so that an
        // inherited one cannot survive beside it.
        if (Ind->HasAttribute(u"w:hanging")) {
            State.Hanging = AttrInt(Ind, u"w:hanging");
            State.FirstLine = 0;
        } else if (Ind->HasAttribute(u"w:firstLine")) {
            State.FirstLine = AttrInt(Ind, u"w:firstLine");
            State.Hanging = 0;
        }
    }
    if (const THtXMLNode* Bidi = PPr->NodebyName(u"w:bidi")) {
        const QString V = Bidi->GetAttribute(u"w:val");
        // A w:bidi without a value turns right to left on, as only the three off words are
        // excluded.
        State.RightToLeft = V != u"0" && V != u"false" && V != u"off";
    }
    if (const THtXMLNode* Tabs = PPr->NodebyName(u"w:tabs")) {
        for (int i = 0, n = Tabs->Count(); i < n; ++i) {
            const THtXMLNode* Tab = Tabs->Nodes(i);
            if (Tab->Tag() != u"w:tab")
                continue;
            const int Position = AttrInt(Tab, u"w:pos");
            const QString V = Tab->GetAttribute(u"w:val");
            // A clear removes the inherited stop at exactly this position and otherwise does
            // nothing. Bar entries are dropped, and a kind not listed below ends up as left.
            if (V == u"clear") {
                auto It = std::lower_bound(State.Stops.begin(), State.Stops.end(), std::make_pair(Position, -1));
                if (It != State.Stops.end() && It->first == Position)
                    State.Stops.erase(It);
            } else if (V != u"bar") {
                int Kind = 0;
                if (V == u"center")
                    Kind = 1;
                else if (V == u"right" || V == u"end")
                    Kind = 2;
                else if (V == u"decimal")
                    Kind = 3;
                SetStop(State, Position, Kind);
            }
        }
    }
}

bool IsDefaultParagraphStyle(const THtXMLNode* S)
{
    const QString D = S->GetAttribute(u"w:default");
    return S->Tag() == u"w:style" && S->GetAttribute(u"w:type") == u"paragraph"
           && (D == u"1" || D == u"true" || D == u"on");
}

// Found tells whether the style has a w:ind element, not whether that element has a w:left, so it
// can be true with an empty result.
QString StyleLeftIndent(const THtXMLNode* Style, bool& Found)
{
    const THtXMLNode* Ind = Style ? Style->NodebyName(u"w:pPr/w:ind") : nullptr;
    Found = Ind != nullptr;
    return Ind ? Ind->GetAttribute(u"w:left") : QString();
}

}  // namespace

THtXMLNode* DocxDefaultParagraphStyle(TDOCXDocument* Doc)
{
    if (!Doc || !Doc->StylesPart)
        return nullptr;
    for (int i = 0, n = Doc->StylesPart->Count(); i < n; ++i)
        if (IsDefaultParagraphStyle(Doc->StylesPart->Nodes(i)))
            return Doc->StylesPart->Nodes(i);
    return nullptr;
}

std::vector<THtXMLNode*> DocxStyleChain(TDOCXDocument* Doc, THtXMLNode* Style)
{
    std::vector<THtXMLNode*> Chain;
    // The cap ends a chain whose styles name each other as base.
    while (Style && Chain.size() < 24) {
        Chain.push_back(Style);
        const THtXMLNode* Based = Style->NodebyName(u"w:basedOn");
        Style = Based && Doc ? Doc->FindStyle(Based->GetAttribute(u"w:val")) : nullptr;
    }
    return Chain;
}

// Keeps TabList ascending by position. A clear marks the stop it meets as Cleared instead of
// erasing it, so readers must skip marked entries. A stop added at an occupied position goes in
// before the one already there, and both remain.
void AddOwnTabStop(TDOCXPNode* Paragraph, const QString& Kind, int Position, bool Clear)
{
    std::vector<TDOCXTabStop>& List = Paragraph->TabList;
    auto It =
        std::find_if(List.begin(), List.end(), [Position](const TDOCXTabStop& S) { return S.Position >= Position; });
    if (It == List.end()) {
        List.push_back({Kind, Position, false});
    } else if (Clear) {
        if (It->Position == Position)
            It->Cleared = true;
    } else {
        List.insert(It, {Kind, Position, false});
    }
}

bool HasTabContent(const THtXMLNode* Element, int Depth)
{
    for (int i = 0, n = Element->Count(); i < n; ++i) {
        const THtXMLNode* C = Element->Nodes(i);
        const QString& Tag = C->Tag();
        if (Tag == u"w:tab")
            return true;
        if (Tag == u"w:t" && C->Value().contains(u'\t'))
            return true;
        // Tabs inside w:pPr are definitions, and a text box holds paragraphs of its own, so
        // neither shows that this paragraph uses tabs. The depth limit bounds the recursion.
        if (C->Count() > 0 && Tag != u"w:pPr" && Tag != u"w:rPr" && Tag != u"w:txbxContent" && Depth < 10
            && HasTabContent(C, Depth + 1))
            return true;
    }
    return false;
}

// Leaves Set untouched whenever it returns false, which lets the caller fall back to the
// paragraph's own list. That happens without tab content and for right-to-left paragraphs.
bool ChainTabStopsCss(TDOCXPNode* Paragraph, TCSSStyleSet& Set)
{
    if (!HasTabContent(Paragraph, 0))
        return false;
    TDOCXDocument* Doc = Paragraph->Document();
    TTabState State;
    if (Doc && Doc->StylesPart) {
        ApplyTabState(Doc->StylesPart->NodebyName(u"w:docDefaults/w:pPrDefault/w:pPr"), State);
        const std::vector<THtXMLNode*> Chain = DocxStyleChain(
            Doc, Paragraph->StyleId().isEmpty() ? DocxDefaultParagraphStyle(Doc) : Paragraph->StyleNode());
        // The chain starts at the derived style, so it is walked backwards to let that style
        // override its bases.
        for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
            ApplyTabState((*It)->NodebyName(u"w:pPr"), State);
    }
    // The numbering level overrides the styles and yields to the paragraph's own properties, which
    // are applied next.
    if (Paragraph->IsNumbered() && Paragraph->NumId() != 0)
        ApplyTabState(Paragraph->ListProps(), State);
    ApplyTabState(Paragraph->NodebyName(u"w:pPr"), State);
    if (State.RightToLeft)
        return false;
    // A hanging indent makes the left indent act as a left stop, unless a stop is already defined
    // there.
    if ((State.Hanging > 0 || State.FirstLine < 0)
        && std::none_of(State.Stops.begin(), State.Stops.end(), [&](const auto& S) { return S.first == State.Left; }))
        SetStop(State, State.Left, 0);
    int D = 720;
    if (Doc && Doc->SettingsPart)
        if (const THtXMLNode* Default = Doc->SettingsPart->NodebyName(u"w:defaultTabStop"))
            if (!Default->GetAttribute(u"w:val").isEmpty())
                D = AttrInt(Default, u"w:val");
    if (D <= 0)
        D = 720;
    QString T;
    int Previous = -1;
    for (const auto& [Position, Kind] : State.Stops) {
        static const QStringView Words[] = {u"left ", u"center ", u"right ", u"decimal "};
        // The word for left is omitted for the first stop and after another left stop. Left 720,
        // left 1440, right 2880 and left 3600 become 48px, 96px, right 192px and left 240px.
        if (Kind != 0 || (Previous != -1 && Previous != 0))
            T += Words[Kind];
        T += FloatToStrDec(2, Position / 15.0) + QStringLiteral("px ");
        Previous = Kind;
    }
    if (T.contains(QStringLiteral("decimal ")))
        T.prepend(QStringLiteral("word "));
    Set.SetValue(QStringLiteral("tab-origin"), QStringLiteral("0px"));
    Set.SetValue(QStringLiteral("tab-wrap"), QStringLiteral("0px"));
    Set.SetValue(QStringLiteral("tab-interval"), FloatToStrDec(2, D / 15.0) + QStringLiteral("px"));
    Set.SetValue(QStringLiteral("tab-stops"), T.trimmed());
    return true;
}

// The paragraph's own w:ind hides the style's, and either one enters the list as a left stop. Tab
// elements then follow from base style to paragraph, so that later clears can mark earlier stops.
void OwnTabStopsCss(TDOCXPNode* Paragraph, TCSSStyleSet& Set)
{
    Paragraph->TabList.clear();
    bool OwnIndent = false;
    if (const THtXMLNode* Ind = Paragraph->NodebyName(u"w:pPr/w:ind")) {
        OwnIndent = true;
        AddOwnTabStop(Paragraph, QStringLiteral("left"), AttrInt(Ind, u"w:left"), false);
    }
    TDOCXDocument* Doc = Paragraph->Document();
    const THtXMLNode* Style = Paragraph->StyleNode();
    if (Style) {
        if (!OwnIndent)
            if (const THtXMLNode* Ind = Style->NodebyName(u"w:pPr/w:ind"))
                AddOwnTabStop(Paragraph, QStringLiteral("left"), AttrInt(Ind, u"w:left"), false);
        if (const THtXMLNode* Based = Style->NodebyName(u"w:basedOn"))
            if (const THtXMLNode* Base = Doc ? Doc->FindStyle(Based->GetAttribute(u"w:val")) : nullptr)
                AddTabsElement(Paragraph, Base->NodebyName(u"w:pPr/w:tabs"));
        AddTabsElement(Paragraph, Style->NodebyName(u"w:pPr/w:tabs"));
    }
    AddTabsElement(Paragraph, Paragraph->NodebyName(u"w:pPr/w:tabs"));
    QString T;
    for (const TDOCXTabStop& S : Paragraph->TabList)
        if (!S.Cleared)
            T += S.Kind + u' ' + QString::number(TwipsToPixels(S.Position)) + QStringLiteral("px ");
    if (!T.isEmpty() && Paragraph->UpTo(u"w:tc")) {
        // -1 stands for no indent and matches no stop in the loop below.
        int L = -1;
        bool Found = false;
        if (const THtXMLNode* Ind = Paragraph->NodebyName(u"w:pPr/w:ind")) {
            L = AttrInt(Ind, u"w:left");
        } else {
            const QString Left = StyleLeftIndent(Style, Found);
            if (Found)
                L = HtStrToIntDef(Left, 0);
        }
        int Counted = 0;
        const TDOCXTabStop* Only = nullptr;
        bool SkippedIndent = false;
        for (const TDOCXTabStop& S : Paragraph->TabList) {
            if (S.Cleared || S.Kind == u"clear")
                continue;
            // The stop that merely stands for the indent must not count. With an indent of 360 and
            // a decimal stop at 1440, one of two entries is skipped, Counted is 1 and the cell
            // form is chosen.
            if (!SkippedIndent && L >= 0 && S.Kind == u"left" && S.Position == L) {
                SkippedIndent = true;
                continue;
            }
            ++Counted;
            Only = &S;
        }
        if (Counted == 1 && Only->Kind == u"decimal")
            T = QStringLiteral("cell decimal ") + QString::number(TwipsToPixels(Only->Position))
                + QStringLiteral("px ");
    }
    const bool CellDecimal = T.startsWith(QStringLiteral("cell decimal "));
    // The cell form short-circuits this test, so the chain version does not run and cannot replace
    // it.
    if (CellDecimal || !ChainTabStopsCss(Paragraph, Set)) {
        if (!CellDecimal && T.contains(QStringLiteral("decimal ")))
            T.prepend(QStringLiteral("word "));
        if (!T.isEmpty())
            Set.SetValue(QStringLiteral("tab-stops"), T);
    }
}

void SetLabelTabStop(TDOCXLabelTabs& Tabs, const QString& Kind, int Position)
{
    auto It = std::lower_bound(Tabs.Positions.begin(), Tabs.Positions.end(), Position);
    // Positions and Kinds are parallel, so both change at the same index. It is taken first
    // because insert and erase invalidate the iterator.
    const auto Index = It - Tabs.Positions.begin();
    if (It != Tabs.Positions.end() && *It == Position) {
        if (Kind == u"clear") {
            Tabs.Positions.erase(It);
            Tabs.Kinds.erase(Tabs.Kinds.begin() + Index);
        } else {
            Tabs.Kinds[Index] = Kind;
        }
    } else if (Kind != u"clear") {
        Tabs.Positions.insert(It, Position);
        Tabs.Kinds.insert(Tabs.Kinds.begin() + Index, Kind);
    }
}

void CollectLabelTabs(const THtXMLNode* TabsElement, TDOCXLabelTabs& Tabs)
{
    if (!TabsElement)
        return;
    for (int i = 0, n = TabsElement->Count(); i < n; ++i) {
        const THtXMLNode* Tab = TabsElement->Nodes(i);
        if (Tab->Tag() != u"w:tab")
            continue;
        QString Kind = Tab->GetAttribute(u"w:val");
        if (Kind == u"bar")
            continue;
        // Synonyms are folded into left and right, while clear passes through and acts as a
        // removal.
        if (Kind.isEmpty() || Kind == u"start" || Kind == u"num")
            Kind = QStringLiteral("left");
        else if (Kind == u"end")
            Kind = QStringLiteral("right");
        SetLabelTabStop(Tabs, Kind, ParseTwipsOrPt(Tab->GetAttribute(u"w:pos")));
    }
}

// Index counts from 0 over the paragraph's own stops, leaving out clears and negative positions.
// The result is relative to the start indent, so it can be negative.
int TDOCXPNode::TabOffset(int Index)
{
    int Position = 0;
    if (const THtXMLNode* Tabs = NodebyName(u"w:pPr/w:tabs"))
        for (int i = 0, n = Tabs->Count(); i < n && Index >= 0; ++i) {
            const THtXMLNode* Tab = Tabs->Nodes(i);
            if (Tab->Tag() != u"w:tab" || Tab->GetAttribute(u"w:val") == u"clear")
                continue;
            const int Pos = AttrInt(Tab, u"w:pos");
            if (Pos < 0)
                continue;
            // A right stop uses up an index but leaves Position at the stop before it.
            if (Tab->GetAttribute(u"w:val") != u"right")
                Position = TwipsToPixels(Pos);
            --Index;
        }
    // Tabs beyond the last stop advance 48 px each. With two stops, the last at 96 px, Index 3
    // arrives here as 1 and gives 96 + 2 * 48 = 192 before the indent is taken off.
    if (Index >= 0)
        Position += (Index + 1) * 48;
    return Position - int(std::lround(ParagraphIndentsPx().Start));
}
