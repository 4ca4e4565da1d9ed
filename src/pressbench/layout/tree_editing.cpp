#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/user_agent_sheet.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>

namespace {

// Order keys are fixed point with four decimals.
constexpr qint64 KeyUnit = 10000;

// The mid-point of two keys at the fourth decimal, ties to even.
qint64 MidKey(qint64 A, qint64 B)
{
    const qint64 Sum = A + B;
    qint64 Half = Sum / 2;
    if (Sum % 2 != 0) {
        // Sum / 2 truncated toward zero: pick the even neighbour.
        const qint64 Other = Sum > 0 ? Half + 1 : Half - 1;
        Half = Half % 2 == 0 ? Half : Other;
    }
    return Half;
}

void NoteTreeChanged(THtDocument* Document)
{
    if (!Document)
        return;
    Document->NeedRecalc = true;
    Document->NeedRepaint = true;
    Document->IndexesDirty = true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Adding and inserting

void TElement::CheckKeyOrder(const TElement* E) const
{
    if (!Document)
        return;
    // An appended child is the last one: its sibling before it is read off
    // the end of the list, not searched for, so long lists append in
    // constant time.
    const bool Appended = E->Parent() == this && LastChild() == E;
    const THtNode* Sibling = Appended && Count() > 1 ? GetNode(Count() - 2) : nullptr;
    const TElement* Before = AsElement(Appended ? (Sibling ? Sibling->Last() : this) : E->PreviousElement());
    const TElement* After = AsElement(E->Last()->NextNode());
    if (E->Count() > 0 || (Before && Before->Index >= E->Index) || (After && After->Index <= E->Index))
        Document->IndexesDirty = true;
}

void TElement::AdoptChild(TElement* E, bool FindContainerNow)
{
    E->Document = Document;
    E->Index = Document ? Document->GenIndex() * KeyUnit : 0;
    CheckKeyOrder(E);
    if (E->Flags.Has(efText) || !E->Style())
        E->ShareStyle(Style());
    else if (StyleCalculated() && Style())
        E->Style()->Inherit(Style());
    if (FindContainerNow)
        E->FindContainer();
}

THtNode* TElement::AddChild(THtNodeClass NodeClass)
{
    THtNode* Node = TStyledHTMLNode::AddChild(NodeClass);
    if (TElement* E = AsElement(Node))
        AdoptChild(E, StyleCalculated());
    return Node;
}

THtNode* TElement::AppendChildOfClass(THtNodeClass NodeClass)
{
    THtNode* Node = TStyledHTMLNode::AppendChildOfClass(NodeClass);
    if (TElement* E = AsElement(Node))
        AdoptChild(E, false);
    return Node;
}

void TElement::PlaceChild(TElement* E, int Position, qint64 Key)
{
    // Adding E under itself or under its own subtree would make a cycle.
    if (E == this || HasAsParent(E))
        throw EHtLayoutException(QStringLiteral("An element cannot be inserted into its own subtree"));
    if (THtNode* Old = E->THtNode::Parent(); Old && Old->ChildNodeList())
        Old->ChildNodeList()->RemoveItem(E);
    GetNodes()->Insert(std::min(Position, Count()), E);
    E->SetParent(this);
    E->Index = Key;
    CheckKeyOrder(E);
    // Inline descendants may have had their containing block outside E,
    // in the place E left (which may be freed next).
    WalkElements(E, true, [](TElement* X) {
        X->FindContainer();
        return true;
    });
}

void TElement::AppendChildren(const std::vector<TElement*>& Children)
{
    for (const TElement* E : Children)
        if (E == this || HasAsParent(E))
            throw EHtLayoutException(QStringLiteral("An element cannot be inserted into its own subtree"));
    if (Children.empty())
        return;
    AppendMovedNodes(std::vector<THtNode*>(Children.begin(), Children.end()));
    // The moved subtrees keep their old keys: the document numbers anew.
    if (Document)
        Document->IndexesDirty = true;
    for (TElement* E : Children)
        WalkElements(E, true, [](TElement* X) {
            X->FindContainer();
            return true;
        });
}

void TElement::RestyleAfterInsert()
{
    if (!Document)
        return;
    Document->IndexesDirty = true;
    Document->RecalcStyles();
}

TElement* TElement::Add(TElement* E)
{
    if (!E)
        return nullptr;
    // The node that follows the element in document order is its first
    // child: E itself, with its previous key, when it is the only one.
    const TElement* First = ChildElement(0);
    const qint64 Follower = First && First != E ? First->Index : E->Index;
    PlaceChild(E, Count(), MidKey(Index, Follower));
    return E;
}

TElement* TElement::InsertAfter(TElement* EAfter, TElement* E)
{
    if (EAfter && (!FNodes || FNodes->IndexOf(EAfter) < 0))
        throw EHtLayoutException(QStringLiteral("Element not found"));
    if (!E || EAfter == E)
        return E;
    // E goes right after EAfter's subtree, or first among the children.
    const THtNode* Before = EAfter ? EAfter->Last() : this;
    const THtNode* Next = Before->NextNode();
    const TElement* Upper = AsElement(Next == E ? E->Last()->NextNode() : Next);
    const qint64 Low = AsElement(Before) ? AsElement(Before)->Index : Index;
    const int Position = EAfter ? FNodes->IndexOf(EAfter) + 1 : 0;
    // E itself may sit before the position it leaves.
    const int Shift = FNodes && FNodes->IndexOf(E) >= 0 && FNodes->IndexOf(E) < Position ? 1 : 0;
    PlaceChild(E, Position - Shift, Upper ? MidKey(Low, Upper->Index) : Low + KeyUnit);
    return E;
}

TElement* TElement::InsertBefore(TElement* EBefore, TElement* E)
{
    if (!EBefore)
        return InsertAfter(AsElement(LastChild()), E);
    if (!FNodes || FNodes->IndexOf(EBefore) < 0)
        throw EHtLayoutException(QStringLiteral("Element not found"));
    if (!E || EBefore == E)
        return E;
    // Before a first child the key is one less than the child's: the
    // parent's key may then be passed, which renumbering mends.
    const THtNode* Previous = EBefore->PreviousSibling();
    if (Previous == E)
        Previous = E->PreviousSibling();
    const TElement* Lower = Previous ? AsElement(Previous->Last()) : nullptr;
    const int Shift = FNodes->IndexOf(E) >= 0 && FNodes->IndexOf(E) < FNodes->IndexOf(EBefore) ? 1 : 0;
    PlaceChild(E, FNodes->IndexOf(EBefore) - Shift,
               Lower ? MidKey(Lower->Index, EBefore->Index) : EBefore->Index - KeyUnit);
    return E;
}

THtmlNode* TElement::AddHTML(const QString& HTML)
{
    THtmlNode* First = TStyledHTMLNode::AddHTML(HTML);
    RestyleAfterInsert();
    return First;
}

THtNode* TElement::InsertHTML(const QString& HTML)
{
    const THtNodeClass DivClass = GetElementClass(QStringLiteral("div"));
    std::unique_ptr<THtNode> Node = DivClass ? DivClass->Create() : nullptr;
    TElement* Temp = AsElement(Node.get());
    if (!Temp)
        return nullptr;
    InsertAfter(nullptr, Temp);
    Node.release();  // the child list owns it now
    Temp->Parse(HTML, false);
    THtNode* First = Temp->Count() > 0 ? Temp->GetNode(0) : nullptr;
    Temp->MoveChildrentoParent(true);
    DeleteChild(Temp);
    RestyleAfterInsert();
    return First;
}

// ---------------------------------------------------------------------------
// Content setters

void TElement::SetInnerHTML(const QString& Value)
{
    Flags.Exclude(efSelfStyleProcessed);
    TStyledHTMLNode::SetInnerHTML(Value);
    if (SelfFlow)
        SelfFlow->Reset();
    RecalcOwnStyle();
    NoteTreeChanged(Document);
}

void TElement::SetInnerText(const QString& Value)
{
    TStyledHTMLNode::SetInnerText(Value);
    if (Document) {
        Document->NeedRecalc = true;
        Document->NeedRepaint = true;
    }
}

void TElement::SetOuterHTML(const QString& Value)
{
    Flags.Exclude(efSelfStyleProcessed);
    SelfFlow.reset();
    if (TElementStyle* S = Style(); S && !FSharedStyle) {
        S->FProps.clear();
        S->PropertySet.reset();
        S->FLastProps.clear();
        CSSStylesReshaped();
    }
    TStyledHTMLNode::SetOuterHTML(Value);
    StyleChanged(true);
    NoteTreeChanged(Document);
}

void TElement::SetParent(THtNode* Value)
{
    TStyledHTMLNode::SetParent(Value);
    CSSStylesReshaped();
    const TElement* P = AsElement(Value);
    const THtDocument* Previous = Document;
    if (P)
        Document = P->Document;
    if (Document)
        Document->UndrawnLogValid = false;
    if (P && Flags.Has(efText))
        ShareStyle(P->Style());
    Flags.Exclude(efPseudoCalculated);
    StyleChanged(true);
    if (!P || Document == Previous || !Document)
        return;
    // The document reaches the whole subtree and its pseudo elements, also
    // when the subtree comes from another document.
    WalkElements(this, true, [this](TElement* E) {
        if (E == this)
            return true;
        E->Document = Document;
        if (const TElement* P = E->Parent(); P && E->Flags.Has(efText))
            E->ShareStyle(P->Style());
        E->Flags.Exclude(efPseudoCalculated);
        E->StyleChanged(true);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Style state

void TElement::StyleChanged(bool ForceRecalc)
{
    Flags.Exclude(efStyleCalculated);
    if (!Document || !(Document->Active || ForceRecalc))
        return;
    Document->Changed = true;
    // Sibling selectors of the next element may now match differently.
    if (auto* Next = dynamic_cast<TStyledHTMLNode*>(NextSibling()))
        Next->Flags.Exclude(efStyleCalculated);
}

void TElement::SetSelfStyle(const QString& Value)
{
    TStyledHTMLNode::SetSelfStyle(Value);
    Flags.Exclude(efSelfStyleProcessed);
}

void TElement::SetPseudoClass(TCSSPseudoClass PClass, bool Add, bool Recursive)
{
    if (!Recursive) {
        if (TElementStyle* S = Style())
            S->ApplyPseudoClass(PClass, Add);
        return;
    }
    WalkElements(this, false, [PClass, Add](TElement* E) {
        if (TElementStyle* S = E->Style())
            S->ApplyPseudoClass(PClass, Add);
        return true;
    });
}

bool TElement::RecalcOwnStyle()
{
    return Document && CalcStyle(Document->Styles.get());
}

void TElement::UpdateSelectorPseudoClasses()
{
    SelectorPseudoClasses = TCSSPseudo();
    if (const TCSSStyleSheet* UA = GetUserAgentStyleSheet())
        GetElementPseudoClasses(*UA, *this, SelectorPseudoClasses);
    if (Document && Document->Styles)
        GetElementPseudoClasses(*Document->Styles, *this, SelectorPseudoClasses);
}

void TElement::UpdateIntFontSize()
{
    TElementStyle* S = Style();
    if (!S || FSharedStyle)
        return;
    S->FElement = this;
    TMeasure Size;
    S->FontSize(Size);
    S->SetIntFontSize(Size.GetValue());
}

void TElement::Reindex()
{
    if (!Document)
        return;
    WalkElements(this, false, [this](TElement* E) {
        E->Index = Document->GenIndex() * KeyUnit;
        return true;
    });
}

// ---------------------------------------------------------------------------
// Navigation and lines

TElement* TElement::Next() const
{
    return AsElement(NextSibling());
}

THtNode* TElement::NextVisibleElement() const
{
    for (THtNode* N = NextNode(); N; N = N->NextNode())
        if (const auto* S = dynamic_cast<const TStyledHTMLNode*>(N); S && S->Visible())
            return N;
    return nullptr;
}

THtNode* TElement::PreviousElement() const
{
    if (const THtNode* Previous = PreviousSibling())
        return Previous->Last();
    return FParent;
}

bool TElement::IsLineElement() const
{
    if (!Visible())
        return false;
    if (Flags.Has(efText))
        return true;
    const TDisplayStyle D = Display();
    const TElementPosition P = Position();
    return (P == epStatic || P == epRelative) && !IsFloated() && IsReplacedElement()
           && (D == dsInline || D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable);
}

qint32 TElement::StartLine() const
{
    return LineBlocks && LineBlocks->Count() > 0 ? LineBlocks->GetBlock(0)->Line : 0;
}

qint32 TElement::EndLine() const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return StartLine();
    // The last block that takes room; the first block counts regardless.
    int i = LineBlocks->Count() - 1;
    while (i > 0 && LineBlocks->GetBlock(i)->Flags.Has(trfHidden))
        --i;
    return LineBlocks->GetBlock(i)->Line;
}
