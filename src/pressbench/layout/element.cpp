/*
 * Gives a layout element its links, its lazily created parts and its defaults. Values that belong
 * to the whole document, such as default fonts, the viewport rectangle and the user size during
 * sizing, are read through the Document pointer, and nearly every such method has its own answer
 * for an element without a document. Seldom needed state sits in a separate record: reads go
 * through Rare(), which allocates nothing, and writes through EditRare(), which first tells the
 * document's pager. Events leave through the document too, either queued or run at once by its
 * script adapter.
 */
#include "pressbench/layout/element.h"

#include "pressbench/css/climb_memo.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/user_agent_sheet.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

TElement* TElement::Parent() const
{
    return AsElement(FParent);
}

TElementStyle* TElement::Style() const
{
    // A shared style wins over an owned one. The cast relies on NewComputedStyle, which creates a
    // TElementStyle for FStyle.
    return FSharedStyle ? FSharedStyle : static_cast<TElementStyle*>(FStyle.get());
}

TElement* TElement::ChildElement(int Index) const
{
    // Both ends of the range are checked, so Index -1 or Count() gives nil, as does a child that
    // is no layout element.
    if (Index < 0 || Index >= Count())
        return nullptr;
    return AsElement(GetNode(Index));
}

TFlow* TElement::EnsureSelfFlow()
{
    if (!SelfFlow)
        SelfFlow = std::make_unique<TFlow>(this);
    return SelfFlow.get();
}

void TElement::NotePagerWrite() const
{
    // A dying element has left the pager state; its teardown writes nothing
    // a page could show.
    if (Document && !Flags.Has(efDestroying))
        Document->NotePagerWrite(this);
}

TElementRareState& TElement::EditRare()
{
    // The note comes before the caller can write, and on every call, even if no mark changes
    // afterwards. Code that only reads should use Rare().
    NotePagerWrite();
    if (!FRare)
        FRare = std::make_unique<TElementRareState>();
    return *FRare;
}

namespace {

// The marks a new layout cycle clears, for clearing and testing alike.
template <class TState, class TVisit>
void VisitPageMarks(TState& S, TVisit&& Visit)
{
    // A mark listed here is both cleared by ResetPageMarks and seen by HasPageMarks.
    // FFloatProgressMark, FOffsetPage and FFixedPage are not listed, so they outlive the reset and
    // do not count as page marks.
    Visit(S.FFloatPageMark);
    Visit(S.FFloatDeferPage);
    Visit(S.FMarginBreakPage);
    Visit(S.FFloatSplitPage);
    Visit(S.FFloatMovedPage);
    Visit(S.FRelDropPage);
    Visit(S.FPagedHeightUsed);
    Visit(S.FPagedHeightPage);
    Visit(S.FPagedSlicePage);
}

}  // namespace

void TElementRareState::ResetPageMarks()
{
    VisitPageMarks(*this, [](auto& Mark) { Mark = 0; });
}

bool TElementRareState::HasPageMarks() const
{
    bool Any = false;
    VisitPageMarks(*this, [&Any](const auto& Mark) { Any = Any || Mark != 0; });
    return Any;
}

TElement* TElement::Pseudo(THtPseudoSlot Slot) const
{
    return Rare().FPseudo[Slot].get();
}

void TElement::SetPseudo(THtPseudoSlot Slot, std::unique_ptr<TElement> P)
{
    // The styled node's pointer is cleared before the old element goes, so
    // nothing can reach it while it is being freed.
    TStyledHTMLNode*& Mirror = Slot == psBefore ? Before : After;
    Mirror = P.get();
    // Removing a pseudo element that was never set ends here, without creating a rare state or
    // noting a pager write.
    if (!P && !FRare)
        return;
    std::unique_ptr<TElement>& Own = EditRare().FPseudo[Slot];
    std::unique_ptr<TElement> Old = std::exchange(Own, std::move(P));
    if (Own) {
        CSSStylesReshaped();
        // The parent link is set directly and the element enters no child list, so walks over the
        // children do not meet it; it is reached through Pseudo, Before or After.
        Own->FParent = this;
        Own->Document = Document;
        if (Document)
            Document->UndrawnLogValid = false;
    }
    Old.reset();
}

void TElement::ShareStyle(TElementStyle* AStyle)
{
    // This return also protects an owned style: if AStyle were the object in FStyle, the reset
    // below would free it and leave FSharedStyle dangling.
    if (AStyle == Style())
        return;
    FStyle.reset();
    FSharedStyle = AStyle;
}

// ---------------------------------------------------------------------------
// Overrides of the node and the styled node

THtNodeClass TElement::GetElementClass(const QString& Tag, THtNode* /*ARoot*/)
{
    return LayoutElementClasses().GetElementClass(Tag);
}

std::unique_ptr<TBaseElementStyle> TElement::NewComputedStyle()
{
    return std::make_unique<TElementStyle>();
}

const TRectF* TElement::GetViewportRect() const
{
    return Document ? &Document->ViewportRect : TStyledHTMLNode::GetViewportRect();
}

// A user size exists only while the element is being sized.
qint32 TElement::GetUserWidth() const
{
    return Document && Document->SizingElement == this ? Document->SizingUserWidth : 0;
}

qint32 TElement::GetUserHeight() const
{
    return Document && Document->SizingElement == this ? Document->SizingUserHeight : 0;
}

void TElement::SetUserWidth(qint32 Value)
{
    // The value is kept once per document, not per element; GetUserWidth hands it back only to the
    // current SizingElement and answers 0 to others.
    if (Document)
        Document->SizingUserWidth = Value;
}

void TElement::SetUserHeight(qint32 Value)
{
    if (Document)
        Document->SizingUserHeight = Value;
}

void TElement::InitStyleFontSize()
{
    UpdateIntFontSize();
}

void TElement::ResetStyle(bool ClearLastProps)
{
    TStyledHTMLNode::ResetStyle(ClearLastProps);
    TElementStyle* S = Style();
    const TElement* Body = Document ? Document->BodyElement : nullptr;
    // Copied after the base reset, so that the reset cannot overwrite it. The body is left out
    // because it is the source.
    if (S && Body && Body != this && Body->Style())
        S->CalculatedTextStyle = Body->Style()->CalculatedTextStyle;
}

float TElement::DefaultFontSize() const
{
    // A document size of zero or less counts as unset and gives 16.
    return Document && Document->DefaultFontSize > 0 ? Document->DefaultFontSize : 16.0f;
}

QString TElement::DefaultFontName() const
{
    return Document ? Document->DefaultFontName : TStyledHTMLNode::DefaultFontName();
}

THAlign TElement::DefaultTextAlign() const
{
    return Document ? Document->DefaultTextAlign : TStyledHTMLNode::DefaultTextAlign();
}

quint32 TElement::DefaultTextColor() const
{
    return Document ? Document->DefaultTextColor : TStyledHTMLNode::DefaultTextColor();
}

void TElement::UpdatePseudoClasses()
{
    UpdateSelectorPseudoClasses();
}

bool TElement::IsQuirksMode() const
{
    // The document is an element as well; without the second test it would ask itself again
    // without end.
    return Document && Document != this ? Document->IsQuirksMode() : THtmlNode::IsQuirksMode();
}

bool TElement::DoctypeMissing() const
{
    return !Document || Document->NoDoctypeSeen;
}

// ---------------------------------------------------------------------------
// Services of the element

void TElement::SetTextFlag(THtTextFlag TextFlag, bool Value, TElement* StopElement, bool RecursiveDown,
                           bool RecursiveUp)
{
    // The element's own flag is set before the stop test, so it changes even when this is
    // StopElement.
    if (auto* Text = dynamic_cast<TTextElement*>(this))
        Text->TextFlags.Set(TextFlag, Value);
    if (this == StopElement)
        return;
    if (RecursiveUp) {
        // Going up, the loop ends before StopElement, which keeps its flag; going down,
        // StopElement is still set before the visitor answers false.
        for (TElement* P = Parent(); P && P != StopElement; P = P->Parent())
            if (auto* Text = dynamic_cast<TTextElement*>(P))
                Text->TextFlags.Set(TextFlag, Value);
    }
    if (!RecursiveDown)
        return;
    WalkElements(this, true, [this, TextFlag, Value, StopElement](TElement* E) {
        if (E == this)
            return true;
        if (auto* Text = dynamic_cast<TTextElement*>(E))
            Text->TextFlags.Set(TextFlag, Value);
        return E != StopElement;
    });
}

bool TElement::InFixedLayer() const
{
    const TElementPosition P = Position();
    if (P == epFixed || P == epRunning)
        return true;
    // The container walk is skipped unless the document has HasFixedAttachment set, so without it
    // only the element's own position counts.
    if (!Document || !Document->HasFixedAttachment)
        return false;
    // A root is its own container: the walk ends there.
    for (const TStyledHTMLNode* C = Container; C && C != C->Container; C = C->Container) {
        const TElementPosition CP = C->Position();
        if (CP == epFixed || CP == epRunning)
            return true;
    }
    return false;
}

void TElement::NotifyParent(TElement* A, int B, int C)
{
    if (TElement* P = Parent())
        P->NotifyParent(A, B, C);
}

void TElement::RunEvent(const QString& Event, int Shift)
{
    if (Document)
        Document->AddElementEvent(this, Event, Shift);
}

void TElement::RunImmediateEvent(const QString& Event)
{
    THtScriptAdapter* Adapter = Document ? Document->GetScriptAdapter() : nullptr;
    // An event raised while the adapter is dispatching is dropped, not queued, which keeps
    // handlers from nesting.
    if (!Adapter || Adapter->Dispatching())
        return;
    // For the event "click" this reads the attribute "onclick".
    const QString Text = GetAttribute(QString(QStringLiteral("on") + Event));
    if (!Text.isEmpty())
        Adapter->Run(this, Event, Text);
    for (const THtEventListener& L : Rare().EventListeners)
        if (L.Event == Event) {
            Adapter->RunFunction(this, L.Handler, {});
            // Only the first listener registered for the event runs. Leaving here also means the
            // list is not walked further after a handler that may have changed it.
            break;
        }
}
