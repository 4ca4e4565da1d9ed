/*
 * Computes the style of an element and its subtree. CalcStyle settles the pseudo-classes, fetches
 * or builds the self sheet, gathers matching rules from the user agent sheet, the given sheet and
 * the self sheet, applies them, corrects display and position, and then descends through
 * CalcChildrenStyle. An element's own values come before its children's, which read its visibility
 * and opacity, while marks such as efHasOutOfFlowElements travel back up. The document holds the
 * shared state: scratch rule lists, a sheet cache and the recalculation and repaint marks.
 * AfterParse stands apart and hands noscript styles to the document.
 */
#include "pressbench/layout/style_computation.h"

#include "pressbench/css/cascade.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/user_agent_sheet.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/self_styles.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Kept per thread, so documents styled on different threads do not add to each other's nesting.
// CalcChildrenStyle compares it with StyleNestingLimit.
thread_local int StyleDepth = 0;

// Counts one level of the recursive pass for its lifetime.
class TStyleLevel
{
public:
    TStyleLevel() { ++StyleDepth; }
    ~TStyleLevel() { --StyleDepth; }
    TStyleLevel(const TStyleLevel&) = delete;
    TStyleLevel& operator=(const TStyleLevel&) = delete;
};

bool IsVerticalMode(TCSSWritingMode W)
{
    return W != wmHorizontalTB;
}

// A child counted for the structural pseudo-classes: an element, not text,
// comment or processing instruction.
bool IsTagChild(const THtNode* N)
{
    return N && !N->Tag().isEmpty() && !N->Tag().startsWith(u'!') && !N->Tag().startsWith(u'?');
}

// Children with their own style object (text elements share their parent's).
TElement* OwnStyledElement(THtNode* N)
{
    // Writing pseudo-classes through a text element would change the state of the parent whose
    // style it shares, so text elements are left out.
    TElement* E = AsElement(N);
    return E && !dynamic_cast<TTextElement*>(E) && E->Style() ? E : nullptr;
}

// The first and last sibling index of each tag. Parents mostly hold a few
// distinct tags, so a short inline list serves them without allocating; a
// hash takes over for parents with many.
class TTagSpans
{
public:
    // Indexes must arrive in rising order: the first sight of a tag sets both ends, later ones
    // move Last alone. Tags li, p, li at 1, 3 and 5 give li 1 to 5 and p 3 to 3.
    void Note(const QString& Tag, int Index)
    {
        if (TSpan* S = Find(Tag)) {
            S->Last = Index;
            return;
        }
        // The span keeps the address of Tag and not a copy, so the string passed in must outlive
        // this object.
        Spans.append({&Tag, Index, Index});
        // The ninth distinct tag enters all nine spans into the hash at once; from then on a new
        // tag adds just its own entry.
        if (!Lookup.isEmpty() || Spans.size() > ListLimit)
            for (qsizetype i = Lookup.isEmpty() ? 0 : Spans.size() - 1; i < Spans.size(); ++i)
                Lookup.insert(*Spans[i].Tag, i);
    }
    bool IsFirst(const QString& Tag, int Index) const
    {
        const TSpan* S = Find(Tag);
        return S && S->First == Index;
    }
    bool IsLast(const QString& Tag, int Index) const
    {
        const TSpan* S = Find(Tag);
        return S && S->Last == Index;
    }

private:
    struct TSpan
    {
        const QString* Tag;
        int First;
        int Last;
    };
    static constexpr qsizetype ListLimit = 8;

    const TSpan* Find(const QString& Tag) const
    {
        if (!Lookup.isEmpty()) {
            const auto It = Lookup.constFind(Tag);
            return It == Lookup.constEnd() ? nullptr : &Spans[*It];
        }
        for (const TSpan& S : Spans)
            if (*S.Tag == Tag)
                return &S;
        return nullptr;
    }
    TSpan* Find(const QString& Tag) { return const_cast<TSpan*>(std::as_const(*this).Find(Tag)); }

    QVarLengthArray<TSpan, ListLimit> Spans;
    // Holds indexes into Spans rather than pointers, because the array may move its items when it
    // grows.
    QHash<QString, qsizetype> Lookup;
};

// The key of a sheet built from hints, virtual declarations and the style
// attribute together; the lengths keep the parts apart.
QString CombinedSelfStyleKey(const TElement& E, const QString& Attr)
{
    // Hints "a:b", no virtual declarations and an attribute "c:d" give "3:a:b0:c:d". Without the
    // lengths, the same characters split differently between hints and virtual declarations would
    // share one key and so one sheet.
    return QString::number(E.HintSelfStyle().size()) + u':' + E.HintSelfStyle()
           + QString::number(E.VirtualSelfStyle().size()) + u':' + E.VirtualSelfStyle() + Attr;
}

// The self sheet of E taken from Cache under Key, built (and stored) when
// the cache has none.
void TakeCachedSelfStyleSheet(TElement& E, TSelfStyles& Cache, const QString& Key,
                              const std::function<std::shared_ptr<TCSSStyleSheet>()>& Build)
{
    E.FreeSelfStyleSheet();
    std::shared_ptr<TCSSStyleSheet> Sheet;
    if (!Cache.FindSS(Key, Sheet)) {
        Sheet = Build();
        // A null sheet means the build failed. Nothing is cached then, but the element still
        // counts as processed, so later style passes do not parse the same text again.
        if (!Sheet) {
            E.Flags.Include(efSelfStyleProcessed);
            return;
        }
        // Another thread may have stored a sheet for this key since the lookup; the one AddSS
        // returns replaces the one just built, so equal texts share a sheet.
        Sheet = Cache.AddSS(Key, std::move(Sheet));
    }
    ++Sheet->RefCounter;
    E.SelfStyleSheet = std::move(Sheet);
    E.Flags.Include(efSelfStyleProcessed);
}

// The style sheet of the style attribute, shared through the process-wide
// cache when the document shares styles and nothing else is parsed in.
// Every other sheet is shared through the document's own cache: elements
// copy a shared sheet before they change it, and pages repeat the same few
// style attributes thousands of times.
void BuildSharedSelfStyleSheet(TElement& E)
{
    const bool Shareable = E.VirtualSelfStyle().isEmpty() && E.HintSelfStyle().isEmpty();
    const QString Text = E.SelfStyle();
    const bool Shared = E.Document && E.Document->SharedStyles;
    if (Shareable && !Text.isEmpty() && Shared) {
        TakeCachedSelfStyleSheet(E, ElementSelfStyles(), Text, [&Text] {
            auto Sheet = std::make_shared<TCSSStyleSheet>(true);
            try {
                // The sheet is returned even after a parser error, so a faulty text can be cached
                // like any other and need not be parsed again for the next element carrying it.
                Sheet->ParseValues(Text, CSSWeightStyleAttribute);
            } catch (const ECSSParserError&) {
            }
            return Sheet;
        });
        return;
    }
    if (E.Document) {
        TakeCachedSelfStyleSheet(E, E.Document->SelfStyles, CombinedSelfStyleKey(E, Text),
                                 [&E]() -> std::shared_ptr<TCSSStyleSheet> {
                                     try {
                                         E.TStyledHTMLNode::BuildSelfStyleSheet();
                                     } catch (const ECSSParserError&) {
                                         return nullptr;  // the declarations before the error stay out
                                     }
                                     // The base builder leaves its result on the element. The
                                     // local pointer keeps the sheet alive while the element lets
                                     // go of it, and TakeCachedSelfStyleSheet then attaches it in
                                     // the same way as a cache hit.
                                     std::shared_ptr<TCSSStyleSheet> Own = E.SelfStyleSheet;
                                     E.FreeSelfStyleSheet();
                                     return Own;
                                 });
        return;
    }
    try {
        E.TStyledHTMLNode::BuildSelfStyleSheet();
    } catch (const ECSSParserError&) {
        E.Flags.Include(efSelfStyleProcessed);  // the declarations before the error stay out
    }
}

bool IsInlineGeneratedContent(const TElement* P)
{
    if (!P || !P->Style() || !P->Style()->PropertySet[cspContent] || P->Content() == u"none")
        return false;
    const TDisplayStyle D = P->Display();
    if (!IsInlineLevel(D) || P->IsFloated() || IsOutOfFlowPosition(P->Position()))
        return false;
    // An empty content string makes no box on a plain inline, but an inline block, inline flex or
    // inline table stands on the line even when empty.
    return !P->Content().isEmpty() || D != dsInline;
}

// Where the OpensLine walk over previous siblings stops: 1 True, 0 False,
// -1 passed over.
int SiblingOpensLine(THtNode* N)
{
    if (N->IsText() || dynamic_cast<TTextElement*>(N)) {
        auto* Text = dynamic_cast<TTextElement*>(N);
        if (Text && Text->IsLineBreak())
            return 1;
        // Text that is blank after trimming neither opens nor fills a line, so the walk goes on
        // past it.
        if (Text && !Text->Content().trimmed().isEmpty())
            return 0;
        return -1;
    }
    TElement* E = AsElement(N);
    if (!E)
        return -1;
    const TDisplayStyle D = E->Display();
    if (D == dsNone || E->IsFloated() || IsOutOfFlowPosition(E->Position()))
        return -1;
    if (!IsInlineLevel(D))
        return 1;
    // An inline with children counts as line content without a look inside it. An empty plain
    // inline counts just when its ::before or ::after generates an inline box.
    if (E->Count() > 0 || D != dsInline || IsInlineGeneratedContent(E->Pseudo(psBefore))
        || IsInlineGeneratedContent(E->Pseudo(psAfter)))
        return 0;
    return -1;
}

// True when some node from N up to the top carries a counter of the name
// on itself or on a preceding sibling.
bool CounterInScope(THtNode* N, const QString& Name)
{
    for (THtNode* Level = N; Level; Level = Level->Parent())
        for (THtNode* S = Level; S; S = S->PreviousSibling())
            if (auto* Styled = dynamic_cast<TStyledHTMLNode*>(S))
                for (const TCSSCounter& C : Styled->Counters)
                    if (C.Name == Name)
                        return true;
    return false;
}

void ResetFootnoteCounter(TElement& E)
{
    // The counter starts at 0 on the document once; later footnotes find it in scope and leave the
    // running count alone. The second lookup covers an element whose parent chain does not reach
    // the document.
    const QString Name = QStringLiteral("footnote");
    if (!E.Document || CounterInScope(&E, Name) || CounterInScope(E.Document, Name))
        return;
    E.Document->SetCounter(Name, 0);
}

bool IsMarkerBlank(QChar C)
{
    return C == u'\t' || C == u'\n' || C == u'\r' || C == u' ' || C == QChar(0xA0);
}

void StripFootnoteMarkers(TElement& E)
{
    // Works on the first child alone, and just when it is text. Blanks go only together with a
    // 0x02 that follows them: blank, 0x02, blank, 0x02, "Note" becomes "Note", while "  Note"
    // without that character keeps its blanks. Any 0x02 further inside is removed afterwards.
    auto* Text = dynamic_cast<TTextElement*>(E.GetNode(0));
    if (!Text || Text->Content().isEmpty())
        return;
    QString S = Text->Content();
    for (;;) {
        qsizetype P = 0;
        while (P < S.size() && IsMarkerBlank(S[P]))
            ++P;
        if (P >= S.size() || S[P] != QChar(0x02))
            break;
        S.remove(0, P + 1);
    }
    S.remove(QChar(0x02));
    if (S != Text->Content())
        Text->SetContent(S);
}

void InsertZLayer(TElement& E, int ZIndex)
{
    if (TElement* Context = StackingContextOf(E))
        Context->AddZLayer(ZIndex);
}

int ClampedZIndex(qint64 Value)
{
    return int(std::clamp<qint64>(Value, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared steps

TElement* StackingContextOf(const TElement& E)
{
    // The search begins at the container, not at E, and ends at a stacking context or at a root
    // that is its own container. Without the root test it would loop there for ever. The result is
    // null when there is no container.
    TStyledHTMLNode* C = E.Container;
    while (C && C != C->Container && !C->Flags.Has(efStackingContext))
        C = C->Container;
    return AsElement(C);
}

bool IsOutOfFlowPosition(TElementPosition P)
{
    return P == epAbsolute || P == epFixed || P == epRunning;
}

bool IsInlineLevel(TDisplayStyle D)
{
    return D == dsInline || D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

TFloat ComputedFloat(const TBaseElementStyle& S)
{
    // A stored float value counts just when the property was set; otherwise the element does not
    // float.
    return S.PropertySet[cspFloat] ? S.Float() : fNone;
}

TCSSWeightList& StyleScratchList(const TElement& E, int Kind)
{
    // Kind 0 is the element's own list, 1 the ::before list and 2 the ::after list. All elements
    // of a document share the three, so a caller clears the list first and must be done with it
    // before its children are styled.
    if (THtDocument* D = E.Document) {
        std::unique_ptr<TCSSWeightList>& Slot =
            Kind == 0 ? D->WeightList : (Kind == 1 ? D->BeforeWeightList : D->AfterWeightList);
        if (!Slot)
            Slot = std::make_unique<TCSSWeightList>();
        return *Slot;
    }
    thread_local std::array<TCSSWeightList, 3> Orphan;
    return Orphan[size_t(Kind)];
}

void ApplyAnimationFrame(TElement& E, TBaseElementStyle& S, TCSSStyleSheet* Styles, TCSSWeightList& WL)
{
    // Reuses the caller's rule list, so the element's normal rules must have been applied before
    // this runs. The frame's rules then go on top of them.
    TCSSAnimation* A = S.Animation.get();
    if (!A)
        return;
    if (!A->Active) {
        S.Animation.Reset();
        return;
    }
    if (A->Iterations == 0 || !Styles || (E.Document && !E.Document->EnableAnimations))
        return;
    // The steps are looked up by animation name on first use and kept in the animation for later
    // frames.
    if (A->StepCount() == 0) {
        std::vector<int> Steps;
        if (Styles->GetAnimationSteps(A->Name, Steps))
            A->SetSteps(Steps);
    }
    if (A->Duration <= 0)
        return;
    WL.Clear();
    GetAnimationSelectors(*Styles, A->Name, A->CurrentStep(), WL);
    if (WL.Count() > 0)
        ApplyRules(S, WL, true);
}

// ---------------------------------------------------------------------------
// The style pass of one element

bool TElement::CalcStyle(TCSSStyleSheet* Styles)
{
    const TCSSStylePass Pass;
    TElementStyle* SP = Style();
    if (!SP)
        return false;
    TElementStyle& S = *SP;
    THtDocument* D = Document;
    // An element with no property set yet has not been styled before, so its first pass counts as
    // a change.
    bool Changed = S.PropertySet.none();
    if (TagType == htScript || TagType == htStyle || TagType == htComment || TagType == htDirective) {
        S.FDisplay = dsNone;
        Flags.Include(efStyleCalculated);
        return Changed;
    }
    const TCSSPseudo OldPC = S.CurrentPC;
    // Dropping the mark keeps an element with counters off the shortcut below, so its rules are
    // applied anew in each pass.
    if (Flags.Has(efHasCounters))
        SetFlag(efStyleCalculated, false, false, true, nullptr);
    if (Flags.Has(efStyleCalculated)) {
        // A parent gets its mark back only after its children are done. While it is being restyled
        // it therefore reads as not calculated here, which forces the children to follow; under an
        // unchanged parent the element keeps its style and just descends.
        if (const TElement* P = Parent())
            Flags.Set(efStyleCalculated, P->StyleCalculated());
        if (Flags.Has(efStyleCalculated))
            return CalcChildrenStyle(Styles) || Changed;
    }
    // A second body is renamed so that rules for body no longer match it. One directly inside a
    // foreignobject keeps its name.
    if (Tag() == u"body" && D && D->BodyElement && D->BodyElement != this && Parent()
        && Parent()->Tag() != u"foreignobject")
        SetTag(QStringLiteral("xbody"));
    Flags.Exclude(efHasOutOfFlowElements);
    Flags.Exclude(efHasAbsoluteBoxes);
    if (!Flags.Has(efPseudoCalculated))
        UpdateStructuralPseudoClasses();
    InitStyleFontSize();
    const TDisplayStyle OldDisplay = S.FDisplay;
    const TCSSVisibility OldVisibility = S.Visibility;
    const bool Paged = D && D->Paged;
    // The old values must be saved before ResetStyle wipes them, for the comparison and the
    // transitions further down. Values already present, such as the start places of a sortable
    // drop, are kept.
    if (!Paged && S.FLastProps.empty())
        S.SaveLastProps();
    ResetStyle(false);
    if (TBaseElementStyle* PS = S.ParentStyle())
        S.Inherit(PS);
    if (!Flags.Has(efSelfStyleProcessed)) {
        BuildSharedSelfStyleSheet(*this);
        UpdateSelectorPseudoClasses();
    }
    S.ApplyPseudoClass(pcEmpty, Content().isEmpty() && Count() == 0);

    TCSSStyleSheet* UA = GetUserAgentStyleSheet();
    TCSSWeightList& WL = StyleScratchList(*this, 0);
    WL.Clear();
    // Generated content has no pseudo elements of its own; its restyle also
    // runs while the owner's pseudo lists are still in use.
    const TElement* Box = Parent();
    const bool Generated =
        Box && Box->Parent() && (Box->Parent()->Pseudo(psBefore) == Box || Box->Parent()->Pseudo(psAfter) == Box);
    const auto PseudoList = [&](TCSSPseudoClass PC, int Kind, bool HasRules) -> TCSSWeightList* {
        // A null list tells the later steps that no rule can apply to this pseudo element, and
        // CollectPseudoRules then skips the matching.
        if (Generated || !HasRules || !SelectorPseudoClasses.Contains(PC))
            return nullptr;
        TCSSWeightList& L = StyleScratchList(*this, Kind);
        L.Clear();
        return &L;
    };
    TCSSWeightList* BeforeList = PseudoList(pcBefore, 1, (Styles && Styles->Before) || UA->Before);
    TCSSWeightList* AfterList = PseudoList(pcAfter, 2, (Styles && Styles->After) || UA->After);
    GetElementSelectors(UA->Main.get(), *this, WL);
    if (Styles)
        GetElementSelectors(Styles->Main.get(), *this, WL);
    if (SelfStyleSheet)
        GetAllSelectors(*SelfStyleSheet, WL);
    const bool ContainerRules = Styles && Styles->HasContainerRules();
    // When the sheet has container rules, the pseudo rules wait until UpdateFormattingContext has
    // looked up the container.
    if (!ContainerRules)
        CollectPseudoRules(Styles, BeforeList, AfterList);
    ApplyRules(S, WL, false);
    TMeasure FontSize;
    S.FontSize(FontSize);
    // The zoom is divided out of the size: 32 at zoom 2 gives 16. A zoom of 0 yields 1 instead of
    // a division by zero.
    S.SetIntFontSize(S.Zoom() == 0 ? 1 : FontSize.GetValue() / S.Zoom());
    ApplyAnimationFrame(*this, S, Styles, WL);
    CalcBoxDeltas();
    // Set again while the display is blockified.
    Flags.Exclude(efStaticInline);
    UpdateFormattingContext();
    if (ContainerRules)
        CollectPseudoRules(Styles, BeforeList, AfterList);
    // Comes before the pseudo elements are updated, since their content may show the footnote
    // counter.
    if (ComputedFloat(S) == fFootNote && Paged) {
        ResetFootnoteCounter(*this);
        StripFootnoteMarkers(*this);
    }
    UpdatePseudoElement(psBefore, BeforeList);
    UpdatePseudoElement(psAfter, AfterList);
    if (TElement* A = Pseudo(psAfter); A && S.FPosition == epRunning && ComputedFloat(S) == fFootNote) {
        A->Container = NearestBlockParent();
        A->SetAttr(QStringLiteral("title"), GetInnerText());
    }
    if (S.FDisplay == dsListItem && Styles && Styles->Marker) {
        WL.Clear();
        GetElementSelectors(Styles->Marker.get(), *this, WL, {pcMarker});
        if (WL.Count() > 0) {
            // The marker rules are applied to the item's own style, so its display is put back
            // afterwards; a display meant for the marker would otherwise change the whole list
            // item.
            const TDisplayStyle Kept = S.FDisplay;
            ApplyRules(S, WL, true);
            S.FDisplay = Kept;
            GenerateContent(this);
        }
    }
    BlockifyRoot();
    const bool OutOfFlow = ComputedFloat(S) != fNone || IsOutOfFlowPosition(S.FPosition);
    // A floated or positioned column is a block like any other box.
    if (OutOfFlow && S.FDisplay == dsNone && S.PropertySet[cspDisplay])
        if (const TCSSValue* V = S.FindPropById(cspDisplay); V && IsTableColumnDisplay(*V))
            S.FDisplay = dsBlock;
    // A floated or positioned box becomes a block, so an inline or a list item turns into one
    // here. The displays tested above keep their own kind of layout.
    if (OutOfFlow && S.FDisplay != dsInlineBlock && S.FDisplay != dsNone && S.FDisplay != dsTable
        && S.FDisplay != dsTableCell && S.FDisplay != dsFlex && S.FDisplay != dsInlineFlex)
        S.FDisplay = dsBlock;

    if (Container != this) {
        if (S.FDisplay != dsNone && !S.FLastProps.empty()) {
            bool NeedRecalc = D ? D->NeedRecalc : false;
            bool NeedRepaint = D ? D->NeedRepaint : false;
            Changed = S.StyleChanged(NeedRecalc, NeedRepaint) || Changed;
            if (D) {
                D->NeedRecalc = NeedRecalc;
                D->NeedRepaint = NeedRepaint;
            }
        } else
            Changed = Changed || S.FDisplay != OldDisplay || S.Visibility != OldVisibility;
    }
    if (D && S.FDisplay != OldDisplay) {
        D->NeedRecalc = true;
        D->NeedRepaint = true;
        D->DisplayChanged = true;
    } else if (D && S.Visibility != OldVisibility)
        D->NeedRepaint = true;
    // The element is queued at most once, however many passes find a change while its transitions
    // run.
    if (D && (Changed || S.CurrentPC != OldPC) && (S.PropertySet[cspTransition] || S.Transitions)) {
        if (std::find(D->TransitionElements.begin(), D->TransitionElements.end(), this) == D->TransitionElements.end())
            D->TransitionElements.push_back(this);
        S.ApplyTransitions();
    }
    // Emptied so that the next pass saves fresh values; leftovers would be taken for the old style
    // and compared again.
    S.FLastProps.clear();
    const TFloat Float = ComputedFloat(S);
    if ((Float == fLeft || Float == fRight) && Parent())
        if (TStyledHTMLNode* B = BlockContainer())
            B->Flags.Include(efHasFloatElements);

    // Has to be settled before the children are styled, because ComputeVisibility reads the
    // parent's flags. A running element is hidden here unless the document is paged.
    Flags.Set(efVisible, ComputeVisibility() && (Paged || S.FPosition != epRunning));
    if (S.FPosition == epRunning && D)
        D->AddRunningElement(this);
    // The pseudo elements were updated before the owner's own visibility was known, so theirs is
    // worked out again now.
    for (TElement* P : {Pseudo(psBefore), Pseudo(psAfter)})
        if (P && P->Parent() == this)
            P->Flags.Set(efVisible, P->ComputeVisibility());
    if (Changed)
        UpdateStyleFlags();
    CalcRelativePaddings();
    Changed = CalcChildrenStyle(Styles) || Changed;
    Flags.Include(efStyleCalculated);
    for (TElement* P : {Pseudo(psBefore), Pseudo(psAfter)})
        if (P && P->Style() && (IsOutOfFlowPosition(P->Position()) || ComputedFloat(*P->Style()) != fNone)) {
            SetFlag(efHasOutOfFlowElements, true, true, false, nullptr);
            break;
        }
    // Runs after the children, since a hidden element may still have a visible descendant, which
    // is known just after their pass. Relative boxes are marked too, though they keep their place
    // in the flow.
    if ((IsOutOfFlowPosition(S.FPosition) || Float != fNone || S.FPosition == epRelative) && Parent()
        && (Flags.Has(efVisible) || HasVisibleDescendant()))
        Parent()->SetFlag(efHasOutOfFlowElements, true, true, false, nullptr);
    // Its ancestors' overflow clips need not hold an absolute box.
    const auto Absolute = [](const TElement* E) {
        return E && (E->Position() == epAbsolute || E->Position() == epFixed);
    };
    TElement* Marked = Absolute(this)                                            ? Parent()
                       : Absolute(Pseudo(psBefore)) || Absolute(Pseudo(psAfter)) ? this
                                                                                 : nullptr;
    // The walk ends at the first ancestor already marked, because the ones above it were marked by
    // the same kind of walk.
    for (TElement* P = Marked; P && !P->Flags.Has(efHasAbsoluteBoxes); P = P->Parent())
        P->Flags.Include(efHasAbsoluteBoxes);
    return Changed;
}

bool TElement::CalcChildrenStyle(TCSSStyleSheet* Styles)
{
    // Past the nesting limit the children stay unstyled and no change is reported, which bounds
    // the recursion for very deep documents.
    if (StyleDepth >= StyleNestingLimit)
        return false;
    const TStyleLevel Level;
    bool Changed = false;
    for (int i = 0; i < Count(); ++i) {
        // A conversion past its time or memory stops styling; it is not delivered.
        if (Document && Document->LayoutBudgetArmed() && Document->LayoutBudgetSpent())
            break;
        // The call stands first in the condition: with Changed in front, the first change would
        // short-circuit it and leave the remaining children unstyled.
        if (TElement* E = ChildElement(i))
            Changed = E->CalcStyle(Styles) || Changed;
    }
    return Changed;
}

void TElement::CollectPseudoRules(TCSSStyleSheet* Styles, TCSSWeightList* BeforeList, TCSSWeightList* AfterList)
{
    const TCSSStyleSheet* UA = GetUserAgentStyleSheet();
    const auto Collect = [&](TCSSWeightList* List, TCSSPseudoClass PC, auto Family) {
        if (!List)
            return;
        GetElementSelectors((UA->*Family).get(), *this, *List, {PC});
        if (Styles)
            GetElementSelectors((Styles->*Family).get(), *this, *List, {PC});
    };
    Collect(BeforeList, pcBefore, &TCSSStyleSheet::Before);
    Collect(AfterList, pcAfter, &TCSSStyleSheet::After);
}

// ---------------------------------------------------------------------------
// Formatting context, flags and visibility

void TElement::UpdateFormattingContext()
{
    // The order matters: display and position are corrected first, the container is found from
    // them, then come the corrections that depend on the container, and the z-index last, as it
    // adds the container's.
    TElementStyle* SP = Style();
    if (!SP)
        return;
    TElementStyle& S = *SP;
    THtDocument* D = Document;
    const TFloat Float = ComputedFloat(S);
    const bool Stacking = S.PropertySet[cspOpacity] || S.PropertySet[cspTransform] || S.PropertySet[cspZIndex]
                          || IsOutOfFlowPosition(S.FPosition) || Container == this || IsReplacedElement()
                          || (D && D->BodyElement == this);
    // The layers start again from 0 here, before the descendants are styled and enter theirs
    // through InsertZLayer.
    if (Stacking)
        ZLayers = {0};
    Flags.Set(efStackingContext, Stacking);
    if ((Float != fNone || S.FPosition == epAbsolute || S.FPosition == epFixed) && IsInlineLevel(S.FDisplay)) {
        // Its static position stays on its line, where the inline box would be.
        if (S.FPosition == epAbsolute)
            Flags.Include(efStaticInline);
        S.FDisplay = dsBlock;
    }
    if (S.FDisplay == dsFlex && Tag() == u"svg")
        S.FDisplay = dsBlock;
    // A table box other than a table element lays out as the block (or the
    // inline block) it stands for.
    if ((S.FDisplay == dsTable || S.FDisplay == dsInlineTable) && !TableQueries().IsTable(this))
        S.FDisplay = S.FDisplay == dsTable ? dsBlock : dsInlineBlock;
    if (S.FDisplay == dsTableRow && !TableQueries().IsTableRow(this))
        S.FDisplay = dsBlock;
    // A static box becomes relative while it is dragged, so that it can be offset from its place.
    // DropDraggedElement clears efDrag, which ends this at the next restyle.
    if (Flags.Has(efDrag) && S.FPosition == epStatic)
        S.FPosition = epRelative;
    if (Float == fFootNote) {
        for (const QString& Class : {QStringLiteral("footnote"), QStringLiteral("htfootnote")})
            if (!HasClass(Class))
                AddClass(Class);
        S.FPosition = epRunning;
        if (D)
            D->FootnotesPresent = true;
    }
    FindContainer();
    const TBaseElementStyle* CS = Container ? Container->BaseStyle() : nullptr;
    const TDisplayStyle ContainerDisplay = CS ? CS->Display() : dsBlock;
    if (S.FDisplay == dsTableRowGroup && ContainerDisplay != dsTable && ContainerDisplay != dsInlineTable)
        S.FDisplay = dsBlock;
    // A cell outside a real table becomes an inline block, and the flag remembers where it came
    // from; BlockifyRoot relies on it.
    if (S.FDisplay == dsTableCell && !TableQueries().IsTableCell(this)) {
        S.FDisplay = dsInlineBlock;
        Flags.Include(efTableCell);
    }
    // An inline item of a flex container needs a box of its own, which a plain inline lacks.
    if (S.FDisplay == dsInline && Container != this && ContainerDisplay == dsFlex)
        S.FDisplay = dsInlineBlock;
    if (S.FDisplay == dsInline && S.DudLineClamp() > 0 && OpensLine())
        S.FDisplay = dsBlock;
    BlockifyRoot();
    if (S.FDisplay == dsTableRowGroup) {
        Flags.Exclude(efStackingContext);
        if (S.FPosition == epStatic || S.ZIndex < 0)
            S.ZIndex = 0;
    }
    // Tripling leaves room between whole z-index steps: 1 becomes 3 and -1 becomes -3, while a
    // positioned or floated box without one gets 1, above 0 and below 3. The clamp comes first and
    // keeps the product at 300000000 or less.
    qint64 Z = S.ZIndex;
    if (Z != 0)
        Z = std::clamp<qint64>(Z, -100000, 100000000) * 3;
    else if (S.FPosition != epStatic || Float != fNone)
        Z = 1;
    // A container that opens no stacking context passes its own value on, so its content is not
    // painted beneath it: a plain child in a container at 3 also gets 3.
    if (Container && Container != this && !Container->Flags.Has(efStackingContext) && Container->BaseStyle())
        Z += Container->BaseStyle()->ZIndex;
    if (D && D->DragElement == this)
        Z = 1000;
    if (Container == this)
        Z = 0;
    S.ZIndex = ClampedZIndex(Z);
    if (S.ZIndex != 0)
        InsertZLayer(*this, S.ZIndex);
    const TElement* P = Parent();
    const TElementStyle* PS = P ? P->Style() : nullptr;
    // Opacity multiplies down the tree, so 0.5 inside 0.5 gives 0.25. This needs the parent's
    // value first, which the order of the pass provides.
    S.CalculatedOpacity = P ? S.Opacity() * (PS ? PS->CalculatedOpacity : 1.0f) : (D ? D->Opacity : 1.0f);
    Flags.Set(efVertical, IsVerticalMode(S.WritingMode()));
}

void TElement::UpdateStyleFlags()
{
    TElementStyle* S = Style();
    if (!S)
        return;
    if (Document && S->FPosition == epFixed && S->FDisplay != dsNone)
        Document->HasFixedAttachment = true;
    Flags.Set(efHasBackground, S->BackgroundPresent());
    // A forced page break raises the border flag as well, even when no border is drawn.
    Flags.Set(efHasBorder, S->BorderPresent() || S->PageBreakBefore() == pbAlways || S->PageBreakAfter() == pbAlways);
}

bool TElement::ComputeVisibility()
{
    const TElementStyle* S = Style();
    TElement* P = Parent();
    // A parent with display none hides its whole subtree, but one hidden by visibility does not: a
    // child that sets visibility to visible is still shown. That is why the two kinds of hiding
    // are told apart.
    const bool Shown = S && S->FDisplay != dsNone && (!P || P->Flags.Has(efVisible) || P->HiddenByVisibility());
    const bool Hidden =
        S && (S->Visibility == cvHidden || (!S->PropertySet[cspVisibility] && P && P->HiddenByVisibility()));
    Flags.Set(efHiddenByVisibility, Shown && Hidden);
    const bool Result = Shown && !Hidden;
    // Tells the hidden ancestors that something inside them shows. The walk stops at the first
    // ancestor that is not hidden by visibility.
    if (Result)
        for (TElement* A = P; A && A->HiddenByVisibility(); A = A->Parent())
            A->Flags.Include(efHasVisibleDescendant);
    return Result;
}

void TElement::BlockifyRoot()
{
    TElementStyle* S = Style();
    const bool Root = Document && (this == Document || (Tag() == QLatin1StringView("html") && Parent() == Document));
    if (!S || !Root)
        return;
    switch (S->FDisplay) {
    case dsInline:
    case dsInlineBlock:
    case dsTableCell: S->FDisplay = dsBlock; break;
    case dsInlineFlex: S->FDisplay = dsFlex; break;
    default: return;
    }
    // A root that began as a table cell arrives here as an inline block, so the flag is the one
    // sign left that it was a cell.
    if (!Flags.Has(efTableCell))
        return;
    Flags.Exclude(efTableCell);
    if (S->GeneralProps.Has(cgMargin) && !S->RelativeProps.Has(cgMargin)) {
        MarginRight = S->MarginRightPx();
        MarginLeft = S->MarginLeftPx();
    }
}

bool TElement::OpensLine() const
{
    // Climbs through inline parents as long as nothing precedes the element on its line. For an i
    // at the start of a b at the start of a paragraph, the climb reaches the paragraph and answers
    // true; text in front of the b makes it false.
    const TElement* E = this;
    for (;;) {
        TElement* P = E->Parent();
        if (!P)
            return true;
        const TElementStyle* PS = P->Style();
        if (PS && (PS->FlexDirection() == fdColumn || PS->FlexDirection() == fdColumnReverse))
            return true;
        for (THtNode* N = E->PreviousSibling(); N; N = N->PreviousSibling())
            if (const int Stop = SiblingOpensLine(N); Stop >= 0)
                return Stop == 1;
        const TElement* PB = P->Pseudo(psBefore);
        // The element asked about may be the ::before box itself, which does not stand in front of
        // itself.
        if (PB != E && IsInlineGeneratedContent(PB))
            return false;
        if (P->Display() != dsInline || P->IsFloated() || IsOutOfFlowPosition(P->Position()))
            return true;
        E = P;
    }
}

// ---------------------------------------------------------------------------
// Structural pseudo-classes

void TElement::UpdateStructuralPseudoClasses()
{
    static const TCSSPseudo Structural{pcFirstChild,  pcLastChild,  pcOnlyChild,
                                       pcFirstOfType, pcLastOfType, pcOnlyOfType};
    TElementStyle* S = Style();
    if (!S)
        return;
    S->ApplyPseudoClass(pcLink, Tag() == u"a" && HasAttribute(u"href"));
    TElement* P = Parent();
    if (!P || !P->ChildNodeList()) {
        // Without a parent's child list there are no siblings to compare, so the structural
        // classes from an earlier place are dropped.
        S->CurrentPC -= Structural;
        Flags.Include(efPseudoCalculated);
        return;
    }
    // One pass over the siblings settles every sibling at once, so a wide
    // parent costs linear time rather than a scan per child.
    TTagSpans OfTag;
    int First = -1, Last = -1;
    // For text, li, p, li at 0 to 3, First is 1 and Last is 3: the li at 1 becomes first child and
    // first of type, the p is the only one of its type, and the li at 3 is last in both senses.
    for (int i = 0; i < P->Count(); ++i) {
        const THtNode* N = P->GetNode(i);
        if (!IsTagChild(N))
            continue;
        if (First < 0)
            First = i;
        Last = i;
        OfTag.Note(N->Tag(), i);
    }
    const bool Single = P->Count() == 1;
    for (int i = 0; i < P->Count(); ++i) {
        TElement* E = OwnStyledElement(P->GetNode(i));
        if (!E)
            continue;
        // The pass settles the siblings, so each takes its own :link too.
        E->Style()->ApplyPseudoClass(pcLink, E->Tag() == u"a" && E->HasAttribute(u"href"));
        TCSSPseudo& PC = E->Style()->CurrentPC;
        // Old structural classes go before new ones are added, or a former first child would keep
        // its class after another is put in front of it.
        PC -= Structural;
        const bool FirstOfType = OfTag.IsFirst(E->Tag(), i);
        const bool LastOfType = OfTag.IsLast(E->Tag(), i);
        if (Single)
            PC += Structural;
        else {
            if (i == First)
                PC += TCSSPseudo{pcFirstChild};
            if (i == Last)
                PC += TCSSPseudo{pcLastChild};
            if (i == First && i == Last)
                PC += TCSSPseudo{pcOnlyChild};
            if (FirstOfType)
                PC += TCSSPseudo{pcFirstOfType};
            if (LastOfType)
                PC += TCSSPseudo{pcLastOfType};
            if (FirstOfType && LastOfType)
                PC += TCSSPseudo{pcOnlyOfType};
        }
        // Marks the sibling as settled, so its own CalcStyle skips this method and the work is
        // done once per parent.
        E->Flags.Include(efPseudoCalculated);
    }
    Flags.Include(efPseudoCalculated);
}

// ---------------------------------------------------------------------------
// After parsing

void TElement::AfterParse()
{
    TStyledHTMLNode::AfterParse();
    if (Document && Tag() == u"noscript") {
        bool Refresh = false;
        std::vector<TElement*> Sheets;
        HtWalkSubtree<char>(
            this,
            [&](THtNode* N, char*, char&) {
                if (N != this && N->Tag() == u"noscript")
                    return false;  // nested noscript elements hand in their own
                if (N->Tag() == u"meta"
                    && N->GetAttribute(u"http-equiv").trimmed().compare(u"refresh", Qt::CaseInsensitive) == 0)
                    Refresh = true;
                if (TElement* E = AsElement(N); E && N->Tag() == u"style")
                    Sheets.push_back(E);
                return true;
            },
            [](THtNode*, char&) {});
        // A noscript that holds a meta refresh contributes no styles at all; the list is then
        // replaced by an empty one.
        for (TElement* E : Refresh ? std::vector<TElement*>() : Sheets) {
            const QString Type = E->GetAttribute(u"type");
            if (!Type.isEmpty() && Type.compare(u"text/css", Qt::CaseInsensitive) != 0)
                continue;
            QString Text = E->TextContent().trimmed();
            if (Text.startsWith(u"<!--") || Text.startsWith(u"<![CDATA[")) {
                // Strips the wrapper by length, 4 or 9 characters in front and 3 at the end:
                // "<!--a{}-->" becomes "a{}".
                Text = Text.mid(Text.startsWith(u"<!--") ? 4 : 9);
                Text.chop(3);
            }
            try {
                Document->ParseStyles(Text);
            } catch (const ECSSParserError&) {
                // the rules read before the error stay; a bad sheet stops nothing else
            }
        }
    }
    // Gathers the class names met in the document, each once and in the order of first appearance.
    if (Document)
        for (const TCSSClassRec& C : ClassHashes())
            if (!C.o.isEmpty() && !Document->DocumentClasses.contains(C.o))
                Document->DocumentClasses.append(C.o);
}
