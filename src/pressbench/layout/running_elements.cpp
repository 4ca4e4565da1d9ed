// Boxes that every page shows (running headers and footers, fixed boxes)
// and the page-section element.

#include "pressbench/layout/running_elements.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/paged_boxes.h"
#include "pressbench/layout/paged_lines.h"
#include "pressbench/layout/style_computation.h"

#include <algorithm>

namespace {

// CSS page values of odd and even pages (TBaseElementStyle::Page).
constexpr int OddPagesValue = -9992;
constexpr int EvenPagesValue = -9993;
// Longest section chain followed before it is taken as a loop.
constexpr int SectionChainLimit = 100000;

QString BlockName(const TElement* E)
{
    return E->Style() ? E->Style()->RunningBlock() : QString();
}

// The content of a box that every page shows never counts as progress of
// the page; its generated content, page numbers included, is made again.
class TRepeatedBoxGuard
{
public:
    explicit TRepeatedBoxGuard(THtDocument& ADoc)
        : Doc(ADoc), KeptContent(ADoc.PageHasContent()), KeptCarry(ADoc.PageHasCarry()),
          KeptGenerating(ADoc.GeneratingContent)
    {
        Doc.GeneratingContent = true;
    }
    ~TRepeatedBoxGuard()
    {
        // Runs on every way out of the drawing function, so the two page marks return to their
        // values from before the boxes were drawn.
        Doc.PageHasContent() = KeptContent;
        Doc.PageHasCarry() = KeptCarry;
        Doc.GeneratingContent = KeptGenerating;
    }
    TRepeatedBoxGuard(const TRepeatedBoxGuard&) = delete;
    TRepeatedBoxGuard& operator=(const TRepeatedBoxGuard&) = delete;

private:
    THtDocument& Doc;
    const bool KeptContent;
    const bool KeptCarry;
    const bool KeptGenerating;
};

// The box's place on a page does not hang on the flow.
bool HasVerticalOffset(const TElement& E)
{
    // Only top and bottom count; a box with just left or right set still takes its vertical place
    // from the flow. E must have a style.
    TMeasure Top;
    TMeasure Bottom;
    E.Style()->Top(Top);
    E.Style()->Bottom(Bottom);
    return !Top.GetAuto() || !Bottom.GetAuto();
}

// How a box that every page shows is laid out: a running element afresh
// from its band's origin, a fixed box afresh where its offsets put it, or
// as an earlier page of the run laid it out (a static position stays put).
enum class TRepeatPlace
{
    Band,
    Offsets,
    Kept
};

// Lays E out whole and paints it; a kept box keeps its style too.
void DrawWhole(THtDocument& Doc, TElement& E, TRepeatPlace Place)
{
    const bool Afresh = Place != TRepeatPlace::Kept;
    if (Afresh) {
        // The flag has to go first, so that CalcStyle doesn't find the style marked as already
        // calculated.
        E.Flags.Exclude(efStyleCalculated);
        E.CalcStyle(Doc.Styles.get());
    }
    TElementStyle* S = E.Style();
    if (!S)
        return;
    ClearDrawn(E, false, true);
    if (Afresh) {
        // Moves the box to the origin but keeps its size: {10, 20, 110, 70} becomes {0, 0, 100,
        // 50}.
        if (Place == TRepeatPlace::Band)
            E.OuterRect = {0, 0, E.OuterRect.Right - E.OuterRect.Left, E.OuterRect.Bottom - E.OuterRect.Top};
        E.CalcRects();
        E.CalcBoxes(nullptr);
        E.BeforeCalcLayout();
        E.CalcLayout();
        E.ReplaceOutOfFlow();
        // Laying out a repeated box must not leave the document marked as changed or in need of
        // another layout. Both flags end up false even if they were set before.
        Doc.Changed = false;
        Doc.NeedRecalc = false;
    }
    THtDrawInfo DI;
    DI.ZIndex = S->ZIndex;
    E.Draw(Doc.FLayoutFlow.get(), DI);
    E.SetFlag(efCompletelyDrawn, true, false, true, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The document's running elements

void THtDocument::AddRunningElement(TElement* E)
{
    // Footnotes are kept out of the list, as is an element whose style is not there yet to tell.
    if (!E || !E->Style() || ComputedFloat(*E->Style()) == fFootNote)
        return;
    // The list holds plain pointers, each once; a duplicate could be drawn twice on a page.
    if (std::find(RunningElements.begin(), RunningElements.end(), E) == RunningElements.end())
        RunningElements.push_back(E);
}

// Must run before a listed element is destroyed, or the list would keep a dangling pointer. An
// element that isn't listed is ignored.
void THtDocument::ForgetRunningElement(TElement* E)
{
    std::erase(RunningElements, E);
}

TElement* THtDocument::FindRunningElement(const QString& Id) const
{
    for (TElement* E : RunningElements)
        if (E->GetAttribute(u"id") == Id)
            return E;
    return nullptr;
}

std::vector<TElement*> THtDocument::ChosenRunningElements() const
{
    std::vector<TElement*> Chosen;
    bool FooterTaken = false;
    bool OtherTaken = false;
    // Walks from the element added last, so later ones win. One footer is taken. A heading is
    // taken only if no other non-footer was taken before it, while other names are always taken:
    // for heading A, banner B, heading C in order of adding, C and B are chosen and A is dropped.
    // The result keeps this reversed order.
    for (auto It = RunningElements.rbegin(); It != RunningElements.rend(); ++It) {
        TElement* E = *It;
        if (!E->Style() || !PageSelectorMatches(E, 0))
            continue;
        const QString Name = BlockName(E);
        if (Name == u"footer") {
            if (FooterTaken)
                continue;
            FooterTaken = true;
        } else {
            if (Name == u"heading" && OtherTaken)
                continue;
            OtherTaken = true;
        }
        Chosen.push_back(E);
    }
    return Chosen;
}

void THtDocument::DrawRunningElements()
{
    // Leaving here is right for sections too, since their headers and footers are looked up in
    // this same list.
    if (RunningElements.empty())
        return;
    const TRepeatedBoxGuard Guard(*this);
    // A section in force replaces the general choice entirely: only its own header and footer are
    // drawn, and either may be null.
    if (CurrentSection) {
        for (TElement* E : {CurrentSection->Header(), CurrentSection->Footer()})
            if (E)
                DrawWhole(*this, *E, TRepeatPlace::Band);
        return;
    }
    for (TElement* E : ChosenRunningElements())
        DrawWhole(*this, *E, TRepeatPlace::Band);
}

void THtDocument::CollectPageFixedBoxes()
{
    PageFixedBoxes.clear();
    PageFixedLayers.clear();
    // Children go on in reverse, so that the boxes come in tree order; a
    // transformed box holds the fixed boxes inside it.
    std::vector<TElement*> Stack{this};
    // A stack of its own instead of recursion, so the depth of the tree can't exhaust the call
    // stack.
    while (!Stack.empty()) {
        TElement* E = Stack.back();
        Stack.pop_back();
        if (E != this && E->Style() && E->Style()->HasTransform())
            continue;
        // There is no continue after this block: the walk goes on into a fixed box and also
        // collects fixed boxes nested in it.
        if (E != this && E->Position() == epFixed) {
            PageFixedBoxes.push_back(E);
            // Zero means not yet painted, which is how DrawPageFixedBoxes reads it. The value is
            // written only when it differs.
            if (E->Rare().FFixedPage != 0)
                E->EditRare().FFixedPage = 0;
            // A layer its context does not list comes with the last one.
            const TElement* Context = StackingContextOf(*E);
            const qint32 Own = E->Style()->ZIndex;
            const THtZLayers* Layers = Context ? &Context->ZLayers : nullptr;
            const bool Listed =
                !Layers || Layers->empty() || std::find(Layers->begin(), Layers->end(), Own) != Layers->end();
            // With layers {0, 2} in the context, a box of z-index 5 is filed under 2. Listed is
            // false only when the layers are not empty, so rbegin is valid here.
            PageFixedLayers[{Context, Listed ? Own : *Layers->rbegin()}].push_back(E);
        }
        // Skips subtrees without out-of-flow elements. The test comes after the box itself was
        // looked at, so a fixed box with none inside is still collected.
        if (!E->Flags.Has(efHasOutOfFlowElements))
            continue;
        // The stack gives back the last entry first, so the after box goes on first and the before
        // box last.
        if (TElement* P = E->Pseudo(psAfter))
            Stack.push_back(P);
        for (int i = E->Count() - 1; i >= 0; --i)
            if (TElement* C = E->ChildElement(i); C && C->Display() != dsNone && !C->Flags.Has(efText))
                Stack.push_back(C);
        if (TElement* P = E->Pseudo(psBefore))
            Stack.push_back(P);
    }
}

void THtDocument::DrawPageFixedBoxes(const std::vector<TElement*>& Boxes)
{
    if (Boxes.empty())
        return;
    const TRepeatedBoxGuard Guard(*this);
    for (TElement* E : Boxes) {
        const qint32 Painted = E->Rare().FFixedPage;
        // The mark keeps a box from being painted twice on one page.
        if (!E->IsPageFixed() || !E->Visible() || MarkIsThisPage(Painted))
            continue;
        // A box at its static position shows from the page its flow reached
        // it on.
        if (Painted != 0)
            DrawWhole(*this, *E, TRepeatPlace::Kept);
        else if (HasVerticalOffset(*E))
            DrawWhole(*this, *E, TRepeatPlace::Offsets);
    }
}

// ---------------------------------------------------------------------------
// TPageBreakElement

TPageBreakElement::~TPageBreakElement()
{
    // While the whole document is being destroyed the links are left alone, as the sections they
    // lead to may already be gone.
    THtDocument* Doc = Document;
    if (!Doc || Doc->Destroying)
        return;
    if (Doc->CurrentSection == this)
        Doc->CurrentSection = NextSectionLink;
    // Removed before the loop, so that the loop only repairs the links of sections that remain.
    std::erase(Doc->SectionsInForce, this);
    for (TPageBreakElement* S : Doc->SectionsInForce)
        if (S->NextSectionLink == this)
            S->NextSectionLink = NextSectionLink == S ? nullptr : NextSectionLink;
}

// Paints nothing: reaching the element puts its section in force for the document.
void TPageBreakElement::Draw(TFlow* /*Flow*/, const THtDrawInfo& /*DI*/)
{
    Flags.Include(efDrawn);
    THtDocument* Doc = Document;
    if (!Doc)
        return;
    // Links to the section in force until now, and only once. The chain is searched first to avoid
    // a loop: after A and then B were drawn, B links to A, so drawing A again must not link A to
    // B.
    if (!NextSectionLink && Doc->CurrentSection != this && !SectionChainHas(Doc->CurrentSection, this))
        NextSectionLink = Doc->CurrentSection;
    Doc->CurrentSection = this;
    // The destructor finds the links to a section through this list, so each section that gets a
    // link must be in it.
    if (std::find(Doc->SectionsInForce.begin(), Doc->SectionsInForce.end(), this) == Doc->SectionsInForce.end())
        Doc->SectionsInForce.push_back(this);
    // The section counts from the page after the current one, or from index 0 when numbering
    // restarts. This and the link must be set before ReadPageNumbering, which uses both.
    FirstPage = RestartNumbering ? 0 : Doc->Page + 1;
    ReadPageNumbering();
    const QString Size = GetAttribute(u"size");
    if (!Size.isEmpty()) {
        Doc->ApplySectionPageSize(Size);
        Doc->NextPageOrientation = Doc->Orientation;
    }
}

bool TPageBreakElement::SectionChainHas(const TPageBreakElement* Start, const TPageBreakElement* E)
{
    const TPageBreakElement* S = Start;
    // The step limit ends the walk if the links should form a loop. A null Start gives False.
    for (int Steps = 0; S && Steps < SectionChainLimit; ++Steps, S = S->NextSectionLink)
        if (S == E)
            return true;
    return false;
}

void TPageBreakElement::ReadPageNumbering()
{
    // Reset first, since the element may be drawn more than once.
    HasPageNumber = false;
    PageNumberOffset = 0;
    if (!HasAttribute(u"page-number"))
        return;
    HasPageNumber = true;
    qint32 N = 0;
    qint32 F = 0;
    // On a restart both stay 0; otherwise the numbering carries on from the offset of the section
    // before, if that one had a page number.
    if (!RestartNumbering) {
        F = FirstPage;
        if (NextSectionLink && NextSectionLink->HasPageNumber)
            N = NextSectionLink->PageNumberOffset;
    }
    bool IsNumber = false;
    const qint32 Given = GetAttribute(u"page-number").toInt(&IsNumber);
    if (IsNumber)
        N = Given;
    else {
        // Turns the offset into the number the first page would show, then skips one if the wanted
        // side needs it. With a previous offset of 2 and FirstPage 5, N is 8, and page-side "odd"
        // makes it 9.
        N = N + F + 1;
        const QString Side = GetAttribute(u"page-side");
        if ((Side == u"odd" && N % 2 == 0) || (Side == u"even" && N % 2 != 0))
            ++N;
    }
    // Stored so that page index + 1 + offset is the number shown: 9 - 5 - 1 = 3, and index 5 shows
    // 5 + 1 + 3 = 9. A given number of 1 there yields -5.
    PageNumberOffset = N - F - 1;
}

bool TPageBreakElement::RunningBlockOnPage(const TElement* Block, qint32 AFirstPage) const
{
    const int Value = Block->Style() ? Block->Style()->Page() : 0;
    if (HasPageNumber && (Value == OddPagesValue || Value == EvenPagesValue) && Document) {
        // Odd and even go by the number shown, not by the page index. The sum is made in 64 bits
        // so that a large given number can't overflow it.
        const bool Odd = (qint64(Document->Page) + 1 + PageNumberOffset) % 2 != 0;
        return Value == OddPagesValue ? Odd : !Odd;
    }
    return PageSelectorMatches(Block, AFirstPage);
}

TElement* TPageBreakElement::RunningChild(QStringView ATag)
{
    if (!Document)
        return nullptr;
    // A section's child only names its running element by the ref attribute. The first child that
    // fits ends the search, even if no listed element has that id and the result is null.
    const auto RefOf = [this](const TElement* C) { return Document->FindRunningElement(C->GetAttribute(u"ref")); };
    TPageBreakElement* S = this;
    TPageBreakElement* T = this;
    for (;;) {
        // On the section's first page a child meant for page 1 is looked for first, so it wins
        // over a general one that stands before it.
        if (Document->Page == S->FirstPage)
            for (int i = 0; i < S->Count(); ++i) {
                const TElement* C = S->ChildElement(i);
                if (C && C->Tag() == ATag && C->Style() && C->Style()->Page() == 1)
                    return RefOf(C);
            }
        for (int i = 0; i < S->Count(); ++i) {
            const TElement* C = S->ChildElement(i);
            if (C && C->Tag() == ATag && RunningBlockOnPage(C, S->FirstPage))
                return RefOf(C);
        }
        TPageBreakElement* N = S->NextSectionLink;
        if (!N || N == this || N == S)
            return nullptr;
        // The earlier section is judged by the first page of the section in force, so its
        // first-page header shows where the new section begins. This overwrites the earlier
        // section's own value for good.
        N->FirstPage = S->FirstPage;
        S = N;
        // T takes two links for each one that S takes. In a chain that ends they never meet again;
        // if they do, the links form a loop and the search gives up.
        for (int Step = 0; Step < 2 && T; ++Step)
            T = T->NextSectionLink;
        if (T == S)
            return nullptr;
    }
}

TElement* TPageBreakElement::Header()
{
    return RunningChild(u"header");
}

TElement* TPageBreakElement::Footer()
{
    return RunningChild(u"footer");
}
