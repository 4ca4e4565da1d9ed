/*
 * Turns one text paragraph of a shape into a div with an optional bullet span and its runs.
 * ListStyleChain collects the list styles that apply, nearest first; CSS is built by walking that
 * chain backwards so that nearer styles overwrite farther ones, while single attributes and
 * bullets are looked up forwards and the first hit wins. ParagraphToHTML keeps two style sets
 * apart, one for the div and one with the defaults for the runs. The runs are rendered before the
 * bullet, because the bullet takes the size of the first run, but the bullet is written ahead of
 * them. Automatic numbers are cached for the text body being rendered.
 */
#include "pressbench/office/slides/pptx/pptx_paragraphs.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/shapes/shape_numbers.h"
#include "pressbench/office/shapes/text_bodies.h"
#include "pressbench/office/slides/pptx/office_math.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/office/slides/pptx/pptx_shapes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using TChain = std::vector<const THtXMLNode*>;

constexpr std::size_t MaxChain = 6;
constexpr int MaxStartAt = 32767;

void AddListStyleNode(TChain& Chain, const THtXMLNode* Node)
{
    // Null is accepted so that callers can pass a lookup result straight on.
    if (Node && Chain.size() < MaxChain)
        Chain.push_back(Node);
}

QString LevelPPrName(int Level)
{
    // Levels count from 0 in the code and from 1 in the element names: level 0 reads a:lvl1pPr.
    return u"a:lvl"_s + QString::number(Level + 1) + u"pPr"_s;
}

bool IsRunLike(const THtXMLNode* Node)
{
    return Node->Tag() == u"a:r"_s || Node->Tag() == u"a:fld"_s;
}

QString RunText(const THtXMLNode* Run)
{
    const THtXMLNode* T = Run->NodebyName(u"a:t"_s);
    return T ? T->TextContent() : QString();
}

bool HasText(const THtXMLNode* Node)
{
    // Breaks, end marks and runs with an empty a:t do not count as text. The tests for empty lines
    // and empty paragraphs rest on this.
    if (IsRunLike(Node))
        return !RunText(Node).isEmpty();
    return Node->Tag() == u"a14:m"_s && !Node->TextContent().isEmpty();
}

// Tells whether the last line of the paragraph holds text. Empty runs are passed over, so "a"
// followed by an empty run is true, but "a" followed by a break is false, as is a run that itself
// ends in a line feed.
bool EndsWithText(const THtXMLNode* P)
{
    for (int i = P->Count() - 1; i >= 0; --i) {
        const THtXMLNode* C = P->Nodes(i);
        if (C->Tag() == u"a:br"_s)
            return false;
        if (!HasText(C))
            continue;
        if (IsRunLike(C)) {
            const QString T = RunText(C);
            return !(T.endsWith(u'\n') || T.endsWith(u'\r'));
        }
        return true;
    }
    return false;
}

bool IsLineEmptyBefore(const THtXMLNode* P, int Index)
{
    for (int i = Index - 1; i >= 0; --i) {
        const THtXMLNode* C = P->Nodes(i);
        if (C->Tag() == u"a:br"_s)
            return true;
        if (HasText(C))
            return false;
    }
    return true;
}

bool HasSizedEmptyEnd(const THtXMLNode* P)
{
    const THtXMLNode* End = P->NodebyName(u"a:endParaRPr"_s);
    // The size of the end mark matters only when the last line is empty, since only then does the
    // mark give that line its height.
    return End && End->HasAttribute(u"sz"_s) && !EndsWithText(P);
}

bool AllRunsSized(const THtXMLNode* P)
{
    // Runs without text are ignored, and a paragraph with no text run at all is not sized, hence
    // the count instead of a plain true at the end.
    int Sized = 0;
    for (int i = 0; i < P->Count(); ++i) {
        const THtXMLNode* C = P->Nodes(i);
        if (!IsRunLike(C) || RunText(C).isEmpty())
            continue;
        const THtXMLNode* RPr = C->NodebyName(u"a:rPr"_s);
        if (!RPr || !RPr->HasAttribute(u"sz"_s))
            return false;
        ++Sized;
    }
    return Sized > 0;
}

double MaxRunFontSize(const THtXMLNode* P, double Scale)
{
    double Max = 0;
    for (int i = 0; i < P->Count(); ++i) {
        const THtXMLNode* C = P->Nodes(i);
        const THtXMLNode* RPr = IsRunLike(C) && !RunText(C).isEmpty() ? C->NodebyName(u"a:rPr"_s) : nullptr;
        if (!RPr || !RPr->HasAttribute(u"sz"_s))
            continue;
        // Sizes are in hundredths of a point. With sz 2400 and a scale of 0.9 a run counts as 21.6
        // points, and as 15.12 when it is raised or lowered.
        double Size = Scale * HtStrToIntDef(RPr->GetAttribute(u"sz"_s), 0) / 100;
        if (HtStrToIntDef(RPr->GetAttribute(u"baseline"_s), 0) != 0)
            Size *= 0.7;
        Max = std::max(Max, Size);
    }
    return Max;
}

bool HasTabCharacter(const THtXMLNode* P)
{
    for (int i = 0; i < P->Count(); ++i)
        if (IsRunLike(P->Nodes(i)) && RunText(P->Nodes(i)).contains(u'\t'))
            return true;
    return false;
}

bool IsSmallLineHeight(const QString& V)
{
    // Only a bare factor qualifies: "1.08" is small, while "90%", "12pt" and an empty value are
    // not.
    if (V.isEmpty() || V.contains(u'%'))
        return false;
    for (const QChar C : V)
        if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'))
            return false;
    bool Ok = false;
    const double N = V.toDouble(&Ok);
    return Ok && N < 1.1;
}

QString InheritedAttr(const THtXMLNode* PPr, const TChain& Chain, QStringView Name)
{
    // An attribute that is present but empty counts as missing, so the search goes on to the next
    // style.
    if (PPr && !PPr->GetAttribute(Name).isEmpty())
        return PPr->GetAttribute(Name);
    for (const THtXMLNode* N : Chain)
        if (!N->GetAttribute(Name).isEmpty())
            return N->GetAttribute(Name);
    return {};
}

// PPr, then the chain: the first that has a child at Path.
const THtXMLNode* FirstWith(const THtXMLNode* PPr, const TChain& Chain, QStringView Path)
{
    if (PPr && PPr->NodebyName(Path))
        return PPr->NodebyName(Path);
    for (const THtXMLNode* N : Chain)
        if (const THtXMLNode* Found = N->NodebyName(Path))
            return Found;
    return nullptr;
}

int ValAt(const THtXMLNode* Node, QStringView Path)
{
    // Zero can mean a missing child as well as a real 0, so callers that must tell these apart
    // test for the child themselves.
    const THtXMLNode* N = Node->NodebyName(Path);
    return N ? HtStrToIntDef(N->GetAttribute(u"val"_s), 0) : 0;
}

int EmuPixels(const QString& Text)
{
    return RoundPixels(HtStrToIntDef(Text, 0) / 9525.0);
}

struct TTab
{
    qint64 Pos;
    QString Kind;
};

// Builds the tab-stops value in pixels from positions in EMU. The first list that is not empty
// counts as a whole; stops of several levels are never merged. A positive Origin adds the text
// edge of a hanging paragraph as a left stop.
QString TabStopsFromList(const THtXMLNode* PPr, const TChain& Chain, qint64 Origin)
{
    constexpr int MaxTabs = 128;
    const THtXMLNode* List = nullptr;
    if (PPr && PPr->NodebyName(u"a:tabLst"_s) && PPr->NodebyName(u"a:tabLst"_s)->Count() > 0)
        List = PPr->NodebyName(u"a:tabLst"_s);
    for (std::size_t i = 0; !List && i < Chain.size(); ++i)
        if (const THtXMLNode* L = Chain[i]->NodebyName(u"a:tabLst"_s); L && L->Count() > 0)
            List = L;
    std::vector<TTab> Tabs;
    for (int i = 0; List && i < List->Count() && int(Tabs.size()) < MaxTabs; ++i) {
        const THtXMLNode* Tab = List->Nodes(i);
        if (Tab->Tag() != u"a:tab"_s)
            continue;
        const QString A = Tab->GetAttribute(u"algn"_s);
        Tabs.push_back({Tab->GetAttrI(u"pos"_s), A == u"ctr"_s   ? u"center"_s
                                                 : A == u"r"_s   ? u"right"_s
                                                 : A == u"dec"_s ? u"decimal"_s
                                                                 : u"left"_s});
    }
    // 4762 EMU is half a pixel: a stop that close to the text edge already serves, and a second
    // one beside it would catch an extra tab.
    if (Origin > 0 && int(Tabs.size()) < MaxTabs
        && std::none_of(Tabs.begin(), Tabs.end(), [&](const TTab& T) { return std::abs(T.Pos - Origin) <= 4762; }))
        Tabs.push_back({Origin, u"left"_s});
    // A stable sort keeps file order among equal positions, so of two stops at one place the first
    // in the file survives the duplicate test below.
    std::stable_sort(Tabs.begin(), Tabs.end(), [](const TTab& A, const TTab& B) { return A.Pos < B.Pos; });
    QString Text;
    bool PrevLeft = true;
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        if (i > 0 && Tabs[i].Pos == Tabs[i - 1].Pos)
            continue;
        const bool Left = Tabs[i].Kind == u"left"_s;
        // Left is the default and is named only after a stop of another kind. Left, right and left
        // stops at 96, 192 and 288 pixels are written as 96, right 192, left 288.
        if (!Left || !PrevLeft)
            Text += Tabs[i].Kind + u' ';
        Text += Dec2(Tabs[i].Pos / 9525.0) + u"px "_s;
        PrevLeft = Left;
    }
    return Text;
}

void SetOrRemove(TCSSStyleSet& Style, const QString& Name, const QString& Value)
{
    // An empty value removes the property, so the div falls back to what it inherits instead of
    // carrying an empty declaration.
    if (!Value.isEmpty())
        Style.SetValue(Name, Value);
    else if (int At = 0; Style.Find(Name, At))
        Style.Delete(At);
}

}  // namespace

int ParagraphLevel(const THtXMLNode* Paragraph)
{
    const THtXMLNode* PPr = Paragraph->NodebyName(u"a:pPr"_s);
    // The format has nine levels, so the result can go straight into LevelPPrName whatever the
    // file says.
    return std::clamp(PPr ? HtStrToIntDef(PPr->GetAttribute(u"lvl"_s), 0) : 0, 0, 8);
}

bool IsEmptyParagraph(const THtXMLNode* Paragraph)
{
    for (int i = 0; i < Paragraph->Count(); ++i)
        if (HasText(Paragraph->Nodes(i)))
            return false;
    return true;
}

// Kind, font, colour and size are settled independently, each by the nearest element that mentions
// it: a paragraph with only a:buClr keeps the character from its list style. The "Tx" forms also
// settle their property, as following the text, and so stop a farther style from supplying one.
// Font, Color and Blip point into the XML trees and are valid only as long as those are.
TPptxBullet ResolveBullet(const THtXMLNode* PPr, const TChain& Chain)
{
    TPptxBullet B;
    bool KindDone = false, FontDone = false, ColorDone = false, SizeDone = false;
    TChain All;
    if (PPr)
        All.push_back(PPr);
    All.insert(All.end(), Chain.begin(), Chain.end());
    for (const THtXMLNode* Element : All)
        for (int i = 0; i < Element->Count(); ++i) {
            const THtXMLNode* C = Element->Nodes(i);
            const QString& Tag = C->Tag();
            if (!KindDone
                && (Tag == u"a:buNone"_s || Tag == u"a:buChar"_s || Tag == u"a:buAutoNum"_s || Tag == u"a:buBlip"_s)) {
                KindDone = true;
                if (Tag == u"a:buChar"_s) {
                    B.Kind = 1;
                    B.Char = C->GetAttribute(u"char"_s);
                } else if (Tag == u"a:buAutoNum"_s) {
                    B.Kind = 2;
                    B.Scheme = C->GetAttribute(u"type"_s);
                    // Capped where the format's own range ends, so counting on
                    // from it cannot overflow.
                    B.StartAt = std::clamp(HtStrToIntDef(C->GetAttribute(u"startAt"_s), 1), 1, MaxStartAt);
                } else if (Tag == u"a:buBlip"_s) {
                    B.Kind = 3;
                    B.Blip = C->NodebyName(u"a:blip"_s);
                } else
                    B.Kind = 0;
            } else if (!FontDone && (Tag == u"a:buFont"_s || Tag == u"a:buFontTx"_s)) {
                FontDone = true;
                B.Font = Tag == u"a:buFont"_s ? C : nullptr;
            } else if (!ColorDone && (Tag == u"a:buClr"_s || Tag == u"a:buClrTx"_s)) {
                ColorDone = true;
                B.Color = Tag == u"a:buClr"_s ? C : nullptr;
            } else if (!SizeDone && (Tag == u"a:buSzPct"_s || Tag == u"a:buSzPts"_s || Tag == u"a:buSzTx"_s)) {
                SizeDone = true;
                if (Tag == u"a:buSzPct"_s)
                    B.SizePct = HtStrToIntDef(C->GetAttribute(u"val"_s), 0);
                else if (Tag == u"a:buSzPts"_s)
                    B.SizePts = HtStrToIntDef(C->GetAttribute(u"val"_s), 0);
            }
        }
    return B;
}

TOORelations* TPPTXShape::PartRelations(const THtXMLNode* Node, TOORelations* Fallback) const
{
    // Relationship ids have meaning only within their own part, so the tree that Node belongs to
    // must be found first. Its root is compared with the root of each part in the chain. Node must
    // not be null.
    const THtXMLNode* Root = Node;
    for (int Depth = 0; Root->Parent() && Depth < 4096; ++Depth)
        Root = Root->Parent();
    int Depth = 0;
    for (const TPPTXSlide* Part = Slide; Part && Depth < 16; Part = Part->Next, ++Depth)
        if (Part->PartXML.get() == Root)
            return Part->Relationships.get();
    TPPTXDocument* Doc = PptxDocument();
    // A node from the default text style of the presentation belongs to the main part, which is
    // not in the slide chain.
    return Doc->MainPart.get() == Root ? Doc->MainRelations.get() : Fallback;
}

// Returns the properties of one level, nearest first: the body's own list style, the layout
// placeholder, the master placeholder, the master's text style and the presentation default.
// Styles that are absent leave no gap. ForRuns changes the order of the last two for text boxes.
TChain TPPTXShape::ListStyleChain(const THtXMLNode* Paragraph, int Level, bool ForRuns)
{
    TChain L;
    const QString N = LevelPPrName(Level);
    const THtXMLNode* Body = Paragraph->Parent();
    const THtXMLNode* MainPart = PptxDocument()->MainPart.get();
    auto Default = [&] {
        if (MainPart)
            AddListStyleNode(L, MainPart->NodebyName(u"p:defaultTextStyle/"_s + N));
    };
    if (Body)
        AddListStyleNode(L, Body->NodebyName(u"a:lstStyle/"_s + N));
    // Text in a table cell takes nothing from placeholders or from the master's text styles.
    if (Body && Body->Parent() && Body->Parent()->Tag() == u"a:tc"_s) {
        Default();
        return L;
    }
    TPPTXSlide* Master = Slide->Master();
    QString PhType;
    const int Class = PlaceholderClass(PhType);
    const TMSOShape* LayoutPh = nullptr;
    const TMSOShape* MasterPh = nullptr;
    // Inherited can lie on the master directly, as it does for a shape of a layout. It must then
    // take the master's place in the order, not the layout's.
    if (Inherited && static_cast<TPPTXShape*>(Inherited)->Slide == Master)
        MasterPh = Inherited;
    else
        LayoutPh = Inherited;
    // Without a link to the master, its placeholder is searched by class, but only for a shape
    // that is a placeholder itself and not on the master.
    if (!MasterPh && (Class > 0 || !PhType.isEmpty()) && Master != Slide)
        MasterPh = FindPlaceholderShape(Master, Class, PhType);
    if (LayoutPh)
        AddListStyleNode(L, LayoutPh->OwnProperty(u"p:txBody/a:lstStyle/"_s + N));
    if (MasterPh && MasterPh != this)
        AddListStyleNode(L, MasterPh->OwnProperty(u"p:txBody/a:lstStyle/"_s + N));
    const QString P = Prefix();
    const THtXMLNode* CNvSpPr = OwnProperty(P + u"nvSpPr/"_s + P + u"cNvSpPr"_s);
    // In a plain text box the presentation default goes ahead of the master's otherStyle. For the
    // run sizes (ForRuns) it comes after, as for all other shapes.
    const bool TextBoxDefault = Class == 0 && PhType.isEmpty() && !ForRuns && CNvSpPr && CNvSpPr->GetAttrB(u"txBox"_s);
    if (TextBoxDefault)
        Default();
    if (Master->PartXML) {
        const QString Kind = Class == 1 ? u"titleStyle"_s : Class == 2 ? u"bodyStyle"_s : u"otherStyle"_s;
        AddListStyleNode(L, Master->FindNode(u"p:txStyles/p:"_s + Kind + u'/' + N));
    }
    if (!TextBoxDefault)
        Default();
    return L;
}

void TPPTXShape::ApplyListDefRPr(const TChain& Chain, TCSSStyleSet& Style)
{
    // Farthest style first, so that nearer ones overwrite it. The colour of the shape's font
    // reference comes last and beats the list styles, unless it resolves to nothing.
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
        RunPropsToCSS(Style, (*It)->NodebyName(u"a:defRPr"_s));
    if (const THtXMLNode* FontRef = OwnProperty(Prefix() + u"style/a:fontRef"_s))
        if (const QString Color = SafeColor(FontRef, QString(), false); !Color.isEmpty())
            Style.SetValue(u"color"_s, Color);
}

// Gives the number of an automatically numbered paragraph by walking back to one whose number is
// known or to the start of the list. For the third item of a new list starting at 1, Pending holds
// items 3, 2 and 1 and Index starts at 0; the last loop then hands out 1, 2 and 3, and 3 is
// returned.
int TPPTXShape::AutoNumberIndex(const THtXMLNode* Paragraph, int Level, const TPptxBullet& Bullet)
{
    const THtXMLNode* Body = Paragraph->Parent();
    // The cached numbers are keyed by paragraph nodes of a single body, so another body starts
    // with an empty cache.
    if (Body != FNumberedBody) {
        FNumberedBody = Body;
        FNumbers.clear();
    }
    // The nearest preceding paragraph of the level that continues the list
    // carries the count so far; walking back stops there.
    std::vector<const THtXMLNode*> Pending{Paragraph};
    // One below the start, because each pending paragraph adds one before it is stored: with
    // startAt 5 the first item gets 5.
    int Index = Bullet.StartAt - 1;
    const THtXMLNode* Current = Paragraph;
    while (true) {
        const THtXMLNode* Previous = nullptr;
        for (int i = Current->NodeIndex() - 1; Body && i >= 0; --i) {
            const THtXMLNode* Q = Body->Nodes(i);
            if (Q->Tag() != u"a:p"_s)
                continue;
            const int QLevel = ParagraphLevel(Q);
            // Deeper paragraphs and empty ones of the same level do not interrupt a list. The
            // first other paragraph found decides: a shallower one, or one with a different scheme
            // or start, makes the numbering begin again.
            if (QLevel > Level || (QLevel == Level && IsEmptyParagraph(Q)))
                continue;
            if (QLevel == Level) {
                const TPptxBullet B = ResolveBullet(Q->NodebyName(u"a:pPr"_s), ListStyleChain(Q, Level, false));
                if (B.Kind == 2 && B.Scheme == Bullet.Scheme && B.StartAt == Bullet.StartAt)
                    Previous = Q;
            }
            break;
        }
        if (!Previous)
            break;
        // When the paragraphs are rendered in order, the preceding item is already known and the
        // walk ends after one step instead of going back to the top.
        if (const auto Known = FNumbers.constFind(Previous); Known != FNumbers.constEnd()) {
            Index = *Known;
            break;
        }
        Pending.push_back(Previous);
        Current = Previous;
    }
    for (auto It = Pending.rbegin(); It != Pending.rend(); ++It)
        FNumbers.insert(*It, ++Index);
    return Index;
}

void TPPTXShape::ParagraphToHTML(const THtXMLNode* P, TOORelations* Relations, int, const TCSSStyleSet* RunStyle,
                                 QString& Html)
{
    const int Level = ParagraphLevel(P);
    const THtXMLNode* PPr = P->NodebyName(u"a:pPr"_s);
    const TChain L = ListStyleChain(P, Level, false);
    TCSSStyleSet S;
    // Farthest style first; the paragraph's own properties are applied after the loop and win.
    for (auto It = L.rbegin(); It != L.rend(); ++It)
        ParagraphPropsToCSS(S, *It);
    ParagraphPropsToCSS(S, PPr);

    const QString Pre = Prefix();
    const THtXMLNode* Autofit = OwnProperty(Pre + u"txBody/a:bodyPr/a:normAutofit"_s);
    int R = 0;
    if (Autofit && Autofit->HasAttribute(u"lnSpcReduction"_s)) {
        // Percentages are in thousandths, so 20000 means 20 percent less. The upper limit keeps at
        // least a tenth of the spacing.
        R = std::clamp(HtStrToIntDef(Autofit->GetAttribute(u"lnSpcReduction"_s), 0), 0, 90000);
        int Pct = 100000;
        bool Change = true;
        if (const THtXMLNode* Ln = FirstWith(PPr, L, u"a:lnSpc")) {
            // Line spacing given in points has no a:spcPct child and keeps its exact height.
            Change = Ln->NodebyName(u"a:spcPct"_s) != nullptr;
            Pct = ValAt(Ln, u"a:spcPct");
        }
        // Single spacing is a factor of 1.2. With Pct 100000 and a reduction of 20000 the line
        // height becomes 0.96.
        if (Change)
            S.SetValue(u"line-height"_s, Dec2(std::max(Pct - R, 10000) * 1.2 / 100000));
        if (const THtXMLNode* Bef = FirstWith(PPr, L, u"a:spcBef")) {
            // Values in points are hundredths: 1000 with a reduction of 20 percent gives 8pt.
            if (Bef->NodebyName(u"a:spcPts"_s))
                S.SetValue(u"padding-top"_s, Dec2(ValAt(Bef, u"a:spcPts") / 100.0 * (100000 - R) / 100000) + u"pt"_s);
            else if (Bef->NodebyName(u"a:spcPct"_s))
                S.SetValue(u"padding-top"_s,
                           Dec2(ValAt(Bef, u"a:spcPct") / 100000.0 * (100000 - R) / 100000) + u"em"_s);
        }
    }
    const THtXMLNode* Body = P->Parent();
    // The first paragraph of a body starts at the top edge, so its space before is dropped,
    // including the reduced one set just above.
    if (Body && Body->FirstChildTag() && Body->NodebyName(u"a:p"_s) == P)
        SetOrRemove(S, u"padding-top"_s, {});
    const bool IsLast = Body && [&] {
        for (int i = Body->Count() - 1; i >= 0; --i)
            if (Body->Nodes(i)->Tag() == u"a:p"_s)
                return Body->Nodes(i) == P;
        return false;
    }();
    if (!IsLast)
        if (const THtXMLNode* Aft = FirstWith(PPr, L, u"a:spcAft")) {
            // A child in points rules out the percentage even when its value is 0. R is 0 without
            // autofit, so the spacing then stays as given.
            if (const int V = ValAt(Aft, u"a:spcPts"); Aft->NodebyName(u"a:spcPts"_s) && V >= 1)
                S.SetValue(u"padding-bottom"_s, Dec2(V / 100.0 * (100000 - R) / 100000) + u"pt"_s);
            else if (const int W = ValAt(Aft, u"a:spcPct"); !Aft->NodebyName(u"a:spcPts"_s) && W >= 1)
                S.SetValue(u"padding-bottom"_s, Dec2(W / 100000.0 * (100000 - R) / 100000) + u"em"_s);
        }

    const bool Rtl = InheritedAttr(PPr, L, u"rtl") == u"1"_s;
    int T = 0;
    if (!Rtl) {
        const int M = std::max(EmuPixels(InheritedAttr(PPr, L, u"marL")), 0);
        // The first line may not start left of the box: a margin of 36 pixels with an indent of
        // -48 gives -36.
        T = std::max(EmuPixels(InheritedAttr(PPr, L, u"indent")), -M);
        if (M > 0)
            S.SetValue(u"margin-left"_s, QString::number(M) + u"px"_s);
        if (T != 0)
            S.SetValue(u"text-indent"_s, QString::number(T) + u"px"_s);
    }
    const bool Hanging = !Rtl && T < 0;
    // The bullet of a hanging paragraph is followed by a tab, which needs a stop at the hanging
    // depth so that the text lines up with the margin.
    if (Hanging) {
        const QString Old = S.GetValue(u"tab-stops"_s);
        const qsizetype Px = Old.indexOf(u"px"_s);
        QString Digits;
        for (qsizetype i = 0; i < Px; ++i)
            if (Old[i].isDigit())
                Digits += Old[i];
        if (Old.isEmpty() || Digits.toInt() > -T)
            S.SetValue(u"tab-stops"_s, (QString::number(-T) + u"px "_s + Old).trimmed());
    }
    // Real tab characters need the full list of stops, which replaces the value set above; Origin
    // carries the hanging edge over into it. The default interval of 914400 EMU is 96 pixels.
    if (!Rtl && HasTabCharacter(P)) {
        const qint64 Origin = Hanging ? std::max(HtStrToIntDef(InheritedAttr(PPr, L, u"marL"), 0), 0) : 0;
        int DefTab = HtStrToIntDef(InheritedAttr(PPr, L, u"defTabSz"), 0);
        if (DefTab <= 0)
            DefTab = 914400;
        S.SetValue(u"tab-origin"_s, u"0px"_s);
        S.SetValue(u"tab-interval"_s, Dec2(DefTab / 9525.0) + u"px"_s);
        S.SetValue(u"tab-stops"_s, TabStopsFromList(PPr, L, Origin));
    }

    TPptxBullet B = ResolveBullet(PPr, L);
    // Must come before the number is asked for: an empty paragraph shows no bullet and takes no
    // number.
    if (IsEmptyParagraph(P))
        B.Kind = 0;
    QString BulletText;
    if (B.Kind == 1)
        BulletText = B.Char;
    else if (B.Kind == 2)
        BulletText = AutoNumberText(B.Scheme, AutoNumberIndex(P, Level, B));

    TCSSStyleSet D;
    ApplyListDefRPr(L, D);
    // A table style's text formats go over the presentation's list defaults.
    if (RunStyle)
        for (int i = 0; i < RunStyle->Count(); ++i)
            D.SetValue(RunStyle->Item(i).Name, RunStyle->Item(i).Value);
    // The size before the paragraph's own a:defRPr is applied. The div uses it when the paragraph
    // ends in an empty line whose end mark has a size; the runs still get the full set.
    const QString Before = D.GetValue(u"font-size"_s);
    const THtXMLNode* W = PPr ? PPr->NodebyName(u"a:defRPr"_s) : nullptr;
    if (W)
        RunPropsToCSS(D, W);
    SetOrRemove(S, u"font-size"_s, W && HasSizedEmptyEnd(P) ? Before : D.GetValue(u"font-size"_s));
    const THtXMLNode* CNvSpPr = OwnProperty(Pre + u"nvSpPr/"_s + Pre + u"cNvSpPr"_s);
    const bool TextBox = CNvSpPr && CNvSpPr->GetAttrB(u"txBox"_s);
    const bool Sized = AllRunsSized(P);
    // When every text run sets its own size, the font size of the div only affects line height. It
    // is then taken from the chain in run order.
    if (TextBox && Sized) {
        TCSSStyleSet L2;
        ApplyListDefRPr(ListStyleChain(P, Level, true), L2);
        SetOrRemove(S, u"font-size"_s, L2.GetValue(u"font-size"_s));
    }
    bool NoWrap = false;
    int Depth = 0;
    for (TMSOShape* Up = this; Up && !NoWrap && Depth < 16; Up = Up->Inherited, ++Depth)
        if (const THtXMLNode* BodyPr = Up->OwnProperty(Up->Prefix() + u"txBody/a:bodyPr"_s))
            NoWrap = BodyPr->GetAttribute(u"wrap"_s) == u"none"_s;
    const QString PadTop = S.GetValue(u"padding-top"_s);
    // The font size of a div sets a minimum line height, so one larger than the largest run would
    // spread the lines. It stays untouched when the space before is in em, since that would shrink
    // with it.
    if (NoWrap && Sized && (PadTop.size() < 3 || !PadTop.endsWith(u"em"_s) || PadTop == u"0em"_s)) {
        const double Scale = Autofit && Autofit->HasAttribute(u"fontScale"_s)
                                 ? HtStrToIntDef(Autofit->GetAttribute(u"fontScale"_s), 100000) / 100000.0
                                 : 1;
        const double Max = MaxRunFontSize(P, Scale);
        const double Px = S.GetPixels(u"font-size"_s);
        // Max is in points and Px in pixels, hence 4/3: with runs of at most 18pt, which is 24
        // pixels, a div of 32 pixels is lowered to 18pt.
        if (Max > 0 && Px > 0 && Px - Max * 4 / 3 > 0.01)
            S.SetValue(u"font-size"_s, Dec2(Max) + u"pt"_s);
    }
    // A paragraph with only display math is aligned by the math itself and gets no space before.
    // Tight line factors are raised to 1.1.
    if (const QString Align = MathParagraphAlign(P); !Align.isEmpty()) {
        S.SetValue(u"text-align"_s, Align);
        SetOrRemove(S, u"padding-top"_s, {});
        if (IsSmallLineHeight(S.GetValue(u"line-height"_s)))
            S.SetValue(u"line-height"_s, u"1.1"_s);
    }
    // Saved here because S is cleared and reused for the bullet.
    const QString ParaFontSize = S.GetValue(u"font-size"_s);
    Html = u"<div style=\""_s + S.AsString() + u"\">"_s;

    QString Runs, First;
    for (int i = 0; i < P->Count(); ++i) {
        const THtXMLNode* C = P->Nodes(i);
        const QString& Tag = C->Tag();
        QString Size, Part;
        if (IsRunLike(C))
            RunToHTML(C, Relations, RunStyle, &D, Size, Part);
        else if (Tag == u"a:br"_s) {
            // A break on an empty line has no text to give the line its height, so a sized run is
            // written in front of it. If only the end mark follows, the mark's size is used,
            // otherwise the size of the break itself.
            if (IsLineEmptyBefore(P, i)) {
                bool OnlyEnd = true;
                for (int j = i + 1; j < P->Count(); ++j)
                    OnlyEnd = OnlyEnd && P->Nodes(j)->Tag() == u"a:endParaRPr"_s;
                const THtXMLNode* End = P->NodebyName(u"a:endParaRPr"_s);
                const THtXMLNode* BrPr = C->NodebyName(u"a:rPr"_s);
                if (OnlyEnd && End && End->HasAttribute(u"sz"_s)) {
                    TCSSStyleSet D3;
                    if (RunStyle)
                        D3.Assign(*RunStyle);
                    RunPropsToCSS(D3, End);
                    RunToHTML(End, Relations, RunStyle, &D3, Size, Part);
                } else if (BrPr && BrPr->HasAttribute(u"sz"_s))
                    RunToHTML(C, Relations, RunStyle, &D, Size, Part);
                // Neither a break nor the end mark may set the size of the bullet, so Size is
                // cleared for both.
                Size.clear();
            }
            Part += u"<br>"_s;
        } else if (Tag == u"a14:m"_s)
            MathToHTML(*this, C, P, RunStyle, &D, Size, Part);
        else if (Tag == u"a:endParaRPr"_s) {
            // Under a table style the end mark starts again from that style, without the list
            // defaults. D stays changed, which is harmless to the runs because the format puts
            // a:endParaRPr last.
            if (RunStyle) {
                D.Assign(*RunStyle);
                if (W)
                    RunPropsToCSS(D, W);
            }
            RunPropsToCSS(D, C);
            if (!EndsWithText(P))
                RunToHTML(C, Relations, RunStyle, &D, Size, Part);
            Size.clear();
        }
        // Keeps the first size that any run or formula reports; the bullet uses it below.
        if (First.isEmpty())
            First = Size;
        Runs += Part;
    }
    Runs += u' ';

    // A picture bullet takes the picture of the part whose list style names it.
    QString BulletPicture;
    if (B.Kind == 3 && B.Blip)
        BulletPicture = Slide->BlipSource(B.Blip, PartRelations(B.Blip, Relations));

    if (!BulletText.isEmpty() || !BulletPicture.isEmpty()) {
        S.Clear();
        ApplyListDefRPr(L, S);
        // The bullet follows the first run and, if no run reported a size, the div.
        SetOrRemove(S, u"font-size"_s, First.isEmpty() ? ParaFontSize : First);
        if (B.SizePts >= 1)
            S.SetValue(u"font-size"_s, Dec2(B.SizePts / 100.0) + u"pt"_s);
        else if (B.SizePct > 0 && B.SizePct != 100000 && !First.isEmpty())
            S.SetValue(u"font-size"_s, Dec2(S.GetPixels(u"font-size"_s) * B.SizePct / 100000) + u"px"_s);
        if (B.Color)
            if (const QString Color = SafeColor(B.Color, QString(), false); !Color.isEmpty())
                S.SetValue(u"color"_s, Color);
        const QString Typeface = B.Font ? B.Font->GetAttribute(u"typeface"_s) : QString();
        if (B.Font && B.Font->HasAttribute(u"typeface"_s))
            S.SetValue(u"font-family"_s, CssEscapeFontFamily(PptxDocument()->ThemeFontFace(Typeface), true));
        QString Text;
        if (!BulletPicture.isEmpty()) {
            // A picture bullet is drawn as a square with the font size as its side, whatever the
            // proportions of the picture.
            const QString Size = Dec2(S.GetPixels(u"font-size"_s)) + u"px;"_s;
            Text = u"<img alt=\"\" style=\"vertical-align:middle;width:"_s + Size + u"height:"_s + Size + u"\" src=\""_s
                   + BulletPicture + u"\"/>"_s;
        } else if (B.Kind == 1 && IsSymbolFont(B.Font)) {
            // Character codes of symbol fonts mean something only in that font, so they are
            // translated and the font family set above is replaced. Numbers are ordinary text and
            // keep their font.
            bool NeedsSymbol = false;
            Text = SymbolBulletToHTML(BulletText, Typeface, NeedsSymbol);
            S.SetValue(u"font-family"_s, NeedsSymbol ? u"'Segoe UI Symbol'"_s : u"Arial"_s);
        } else
            EscapeHTMLEntities(BulletText, -1, Text);
        // The tab takes the text to the stop set for hanging paragraphs; without a hanging indent
        // a space has to separate the bullet from the text.
        Html += u"<span style=\""_s + S.AsString() + u"\">"_s + Text + u"</span>"_s + (Hanging ? u"&#9;"_s : u" "_s);
    }
    Html += Runs + u"</div>"_s;
}
