#pragma once
// TElement: the node of the layout tree. It adds to the styled node the links
// into the layout machinery (document, own flow, line blocks, pseudo
// elements, transform) and the element's own small services.
//
// Where the members live: element.cpp (class, links, flags, defaults),
// element_lifetime.cpp (construction, destruction), element_geometry.cpp
// (line-block rectangles, client and bounding rectangles, user size),
// element_services.cpp (painting services, script hooks, z-layers),
// element_walk.h (the subtree walk),
// tree_editing.cpp (adding, inserting, re-parenting, HTML setters, order
// keys, navigation, lines), style_computation.cpp (CalcStyle and its
// passes), generated_content.cpp (pseudo elements and content text).

#include "pressbench/canvas/matrix.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/quotes.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TCSSStyleSheet;
class TCSSWeightList;
class TElement;
class TElementStyle;
class TFlow;
class THtDocument;
class THtLineBlock;
class THtLineBlocks;

// The 16-bit flag set that text elements carry (TTextElement::TextFlags).
enum THtTextFlag : quint8
{
    tfFontChanged,
    tfLeftIsBlock,
    tfRightIsBlock,
    tfTextPrepared,
    tfSpaceElement,
    tfSingleWord,
    tfNearBlock,
    tfInSelection,
    tfRelativeFont
};
using THtTextFlags = THtEnumSet<THtTextFlag>;

// Which pseudo-element slot of an element.
enum THtPseudoSlot : quint8
{
    psBefore,
    psAfter
};

// One script handler registered with AddEventListener; the handler is the
// script engine's function object, never owned here.
struct THtEventListener
{
    QString Event;
    void* Handler = nullptr;
};

// The node as a layout element; nil for other nodes.
TElement* AsElement(THtNode* Node);
const TElement* AsElement(const THtNode* Node);

class TElement : public TStyledHTMLNode
{
    HT_NODE_CLASS(TElement)

public:
    TElement();
    explicit TElement(const QString& ATag);
    ~TElement() override;

    // --- links
    TElement* Parent() const;
    TElementStyle* Style() const;
    THtDocument* GetDocument() const { return Document; }
    bool StyleCalculated() const { return Flags.Has(efStyleCalculated); }
    void SetStyleCalculated(bool Value) { Flags.Set(efStyleCalculated, Value); }
    // The child at Index when it is a layout element; nil outside the list.
    TElement* ChildElement(int Index) const;
    // Creates SelfFlow when there is none.
    TFlow* EnsureSelfFlow();
    // The ::before or ::after element (owned), nil when there is none.
    TElement* Pseudo(THtPseudoSlot Slot) const;
    // Makes P the pseudo element of the slot (freeing the previous one);
    // P's parent link is this element but it joins no child list.
    void SetPseudo(THtPseudoSlot Slot, std::unique_ptr<TElement> P);

    // --- overrides of the node and styled node
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;
    const TRectF* GetViewportRect() const override;
    qint32 GetUserWidth() const override;
    qint32 GetUserHeight() const override;
    void SetUserWidth(qint32 Value) override;
    void SetUserHeight(qint32 Value) override;
    void InitStyleFontSize() override;
    void ResetStyle(bool ClearLastProps) override;
    float DefaultFontSize() const override;
    QString DefaultFontName() const override;
    THAlign DefaultTextAlign() const override;
    quint32 DefaultTextColor() const override;
    void UpdatePseudoClasses() override;
    bool IsQuirksMode() const override;
    // True until the document's parser meets a DOCTYPE.
    bool DoctypeMissing() const;

    // --- element services (element.cpp)
    // SetFlag for the text flags; elements that are not text pass through.
    void SetTextFlag(THtTextFlag TextFlag, bool Value, TElement* StopElement, bool RecursiveDown, bool RecursiveUp);
    // Fixed or running, or (documents with fixed elements only) a container
    // up to the root is.
    bool InFixedLayer() const;
    virtual void NotifyParent(TElement* A, int B, int C);
    // Queues the event for the element on the document.
    virtual void RunEvent(const QString& Event, int Shift);
    // The "on" attribute and then the registered listener, through the
    // document's script adapter only.
    virtual void RunImmediateEvent(const QString& Event);
    // Writes the user size being dragged into the own style sheet.
    virtual void ApplyUserSize();

    // --- attributes (element_attributes.cpp)
    // An "xbody" hands the parser to the document; a "style" element feeds
    // the document sheet, a style-sheet "link" reads its sheet; then every
    // attribute becomes a presentational hint.
    void ParseAttributes(THtmlParser* HP) override;
    using TStyledHTMLNode::ParseAttributes;
    // The styled node's handling; "link" on "body" colours the anchors.
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // The previous sibling as an element, or nil.
    TElement* Previous() const;
    // The first line block of the element, nil when it has none.
    virtual THtLineBlock* FirstRun() const;

    // --- geometry (element_geometry.cpp)
    TPoint ClientToDestCanvas(const TPoint& P) const;
    TPointF ClienttoDocument(const TPointF& P) const;
    TRectF GetBoundingClientRect() const;

    // --- painting services (element_services.cpp)
    virtual void Focus() {}
    virtual void CallScriptFunction(void* Func);
    void InvokeFunction(void* Func) override { CallScriptFunction(Func); }
    // Frees the cached joint matrices of the subtree and its pseudo elements.
    virtual void ClearJointMatrices();
    // The first proper ancestor that is also an ancestor of Other.
    TElement* CommonParentWith(const TElement* Other) const;
    void AddEventListener(const QString& Event, void* AHandler);
    // Inserts Value into ZLayers (ascending, no duplicates).
    void AddZLayer(int Value);
    virtual int CallScript(const QString& FunctionName, int Value);

    // --- tree editing (tree_editing.cpp)
    TElement* Add(TElement* E);
    // After the last child.
    TElement* AppendChild(TElement* E) { return InsertAfter(AsElement(LastChild()), E); }
    // Raise EHtLayoutException "Element not found" when the reference is no
    // child; E then stays where it was.
    TElement* InsertAfter(TElement* EAfter, TElement* E);
    TElement* InsertBefore(TElement* EBefore, TElement* E);
    THtNode* AddChild(THtNodeClass NodeClass) override;
    THtNode* AppendChildOfClass(THtNodeClass NodeClass) override;
    THtmlNode* AddHTML(const QString& HTML) override;
    // Parses HTML in front of the children; the first new node, or nil.
    THtNode* InsertHTML(const QString& HTML);
    void SetInnerHTML(const QString& Value) override;
    void SetInnerText(const QString& Value) override;
    void SetOuterHTML(const QString& Value) override;
    void SetParent(THtNode* Value) override;
    void StyleChanged(bool ForceRecalc) override;
    void SetSelfStyle(const QString& Value) override;
    void SetPseudoClass(TCSSPseudoClass PClass, bool Add, bool Recursive);
    virtual bool RecalcOwnStyle();
    virtual void UpdateSelectorPseudoClasses();
    virtual void UpdateIntFontSize();
    // New order keys from the document for the element and its subtree.
    void Reindex();
    // --- navigation
    TElement* Next() const;
    THtNode* NextElement() const { return NextNode(); }
    THtNode* NextVisibleElement() const;
    // The previous sibling's last descendant, else the parent.
    THtNode* PreviousElement() const;
    // A visible text element, or a visible replaced inline-level box in flow.
    bool IsLineElement() const;
    qint32 StartLine() const override;
    qint32 EndLine() const override;

    // --- style computation (style_computation.cpp)
    virtual bool CalcStyle(TCSSStyleSheet* Styles);
    virtual bool CalcChildrenStyle(TCSSStyleSheet* Styles);
    virtual void UpdateFormattingContext();
    virtual void UpdateStyleFlags();
    void UpdateStructuralPseudoClasses();
    void CollectPseudoRules(TCSSStyleSheet* Styles, TCSSWeightList* BeforeList, TCSSWeightList* AfterList);
    bool ComputeVisibility();
    void BlockifyRoot();
    bool OpensLine() const;
    void AfterParse() override;

    // --- generated content (generated_content.cpp)
    void UpdatePseudoElement(THtPseudoSlot Slot, TCSSWeightList* Rules);
    void GenerateContent(TElement* Target);
    THtQuotePairs ResolveQuotePairs(TElement* Target) const;
    QString ExpandURL(const QString& Text) const override;

    // --- fields
    qint64 FlexStamp = 0;
    bool KeepOuterRight = false;
    float HangWidth = 0;
    bool HiddenByVisibility = false;
    bool HasVisibleDescendant = false;
    bool PaintChildrenOnly = false;
    std::vector<THtEventListener> EventListeners;
    TCSSPseudo SelectorPseudoClasses;
    std::vector<int> ZLayers;         // ascending, no duplicates
    THtDocument* Document = nullptr;  // not owned
    std::unique_ptr<TFlow> SelfFlow;
    std::unique_ptr<THtLineBlocks> LineBlocks;
    std::unique_ptr<THtQuoteData> QuoteData;
    qint32 FFloatPageMark = 0;
    qintptr FFloatProgressMark = 0;
    qint32 FFloatDeferPage = 0;
    qint32 FMarginBreakPage = 0;
    bool FFloatSplitArmed = false;
    qint32 FFloatSplitPage = 0;
    qint32 FFloatMovedPage = 0;
    qint32 FRelDropPage = 0;
    float FPagedHeightUsed = 0;
    qint32 FPagedHeightPage = 0;
    float FPagedHeightSlice = 0;
    qint32 FPagedSlicePage = 0;
    float FMarginBase = 0;
    THtMatrixData M;
    std::unique_ptr<THtCustomMatrix> MJoint;

protected:
    // Text elements share their parent's style object; a shared style is
    // not owned (FStyle then holds nothing).
    void ShareStyle(TElementStyle* AStyle);
    TElementStyle* FSharedStyle = nullptr;

private:
    void Init();
    // The order key and style links of a node that has just joined.
    void AdoptChild(TElement* E, bool FindContainerNow);
    // Moves E (out of any child list) to Position with the order key Key.
    void PlaceChild(TElement* E, int Position, qint64 Key);
    // Keys must grow in document order; else the document renumbers them
    // before its next style pass.
    void CheckKeyOrder(const TElement* E) const;
    void RestyleAfterInsert();

    std::array<std::unique_ptr<TElement>, 2> FPseudo;
};
