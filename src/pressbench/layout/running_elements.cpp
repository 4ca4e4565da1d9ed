// Running headers and footers and the page-section element.

#include "pressbench/layout/running_elements.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/paged_boxes.h"
#include "pressbench/layout/paged_lines.h"
#include "pressbench/layout/style_computation.h"

#include <QScopeGuard>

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

// Lays a running element out afresh in its band and paints it; its own
// content never counts as progress of the page.
void DrawRunningElement(THtDocument& Doc, TElement& E)
{
    E.Flags.Exclude(efStyleCalculated);
    E.CalcStyle(Doc.Styles.get());
    TElementStyle* S = E.Style();
    if (!S)
        return;
    ClearDrawn(E, false, true);
    E.OuterRect = {0, 0, E.OuterRect.Right - E.OuterRect.Left, E.OuterRect.Bottom - E.OuterRect.Top};
    E.CalcRects();
    E.CalcBoxes(nullptr);
    E.BeforeCalcLayout();
    E.CalcLayout();
    E.ReplaceOutOfFlow();
    Doc.Changed = false;
    Doc.NeedRecalc = false;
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
    if (!E || !E->Style() || ComputedFloat(*E->Style()) == fFootNote)
        return;
    if (std::find(RunningElements.begin(), RunningElements.end(), E) == RunningElements.end())
        RunningElements.push_back(E);
}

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
    if (RunningElements.empty())
        return;
    const bool KeptContent = PageHasContent();
    const bool KeptCarry = PageHasCarry();
    // Their generated content, page numbers included, is made again for
    // every page.
    const bool KeptGenerating = GeneratingContent;
    GeneratingContent = true;
    const auto Restore = qScopeGuard([&] {
        PageHasContent() = KeptContent;
        PageHasCarry() = KeptCarry;
        GeneratingContent = KeptGenerating;
    });
    if (CurrentSection) {
        for (TElement* E : {CurrentSection->Header(), CurrentSection->Footer()})
            if (E)
                DrawRunningElement(*this, *E);
        return;
    }
    for (TElement* E : ChosenRunningElements())
        DrawRunningElement(*this, *E);
}

// ---------------------------------------------------------------------------
// TPageBreakElement

TPageBreakElement::~TPageBreakElement()
{
    THtDocument* Doc = Document;
    if (!Doc || Doc->Destroying)
        return;
    if (Doc->CurrentSection == this)
        Doc->CurrentSection = NextSectionLink;
    std::erase(Doc->SectionsInForce, this);
    for (TPageBreakElement* S : Doc->SectionsInForce)
        if (S->NextSectionLink == this)
            S->NextSectionLink = NextSectionLink == S ? nullptr : NextSectionLink;
}

void TPageBreakElement::Draw(TFlow* /*Flow*/, const THtDrawInfo& /*DI*/)
{
    Flags.Include(efDrawn);
    THtDocument* Doc = Document;
    if (!Doc)
        return;
    if (!NextSectionLink && Doc->CurrentSection != this && !SectionChainHas(Doc->CurrentSection, this))
        NextSectionLink = Doc->CurrentSection;
    Doc->CurrentSection = this;
    if (std::find(Doc->SectionsInForce.begin(), Doc->SectionsInForce.end(), this) == Doc->SectionsInForce.end())
        Doc->SectionsInForce.push_back(this);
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
    for (int Steps = 0; S && Steps < SectionChainLimit; ++Steps, S = S->NextSectionLink)
        if (S == E)
            return true;
    return false;
}

void TPageBreakElement::ReadPageNumbering()
{
    HasPageNumber = false;
    PageNumberOffset = 0;
    if (!HasAttribute(u"page-number"))
        return;
    HasPageNumber = true;
    qint32 N = 0;
    qint32 F = 0;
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
        N = N + F + 1;
        const QString Side = GetAttribute(u"page-side");
        if ((Side == u"odd" && N % 2 == 0) || (Side == u"even" && N % 2 != 0))
            ++N;
    }
    PageNumberOffset = N - F - 1;
}

bool TPageBreakElement::RunningBlockOnPage(const TElement* Block, qint32 AFirstPage) const
{
    const int Value = Block->Style() ? Block->Style()->Page() : 0;
    if (HasPageNumber && (Value == OddPagesValue || Value == EvenPagesValue) && Document) {
        const bool Odd = (qint64(Document->Page) + 1 + PageNumberOffset) % 2 != 0;
        return Value == OddPagesValue ? Odd : !Odd;
    }
    return PageSelectorMatches(Block, AFirstPage);
}

TElement* TPageBreakElement::RunningChild(QStringView ATag)
{
    if (!Document)
        return nullptr;
    const auto RefOf = [this](const TElement* C) { return Document->FindRunningElement(C->GetAttribute(u"ref")); };
    TPageBreakElement* S = this;
    TPageBreakElement* T = this;
    for (;;) {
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
        N->FirstPage = S->FirstPage;
        S = N;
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
