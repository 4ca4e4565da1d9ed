#pragma once
// TStyledHTMLNode: the HTML node that carries a computed style and a box.
// The layout element derives from it and fills the hooks that answer
// viewport, page and document questions; the base answers neutral values so
// that plain styled trees (tests, tools) work without a layout.
//
// Where the members live: styled_node.cpp (box model, size flags,
// predicates), styled_node_self_style.cpp (self style sheet, classes,
// attribute overrides), styled_node_text.cpp (counters, list prefixes, tag
// repairs, debug dump), presentational_hints.cpp (ParseAttribute),
// selector_query.cpp (GetJQueryList, JQuery).

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/measure.h"
#include "pressbench/dom/lazy_vector.h"

#include "pressbench/dom/enum_set.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/node_model.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class TBaseElementStyle;
class TBlockFloats;
class TCSSStyleSheet;
enum TCSSGeneralProperty : std::uint8_t;

enum TElementFlag : quint8
{
    efDrag,
    efDragMoved,
    efHasFloatElements,
    efHasAnimatedImages,
    efHSizeTracking,
    efVSizeTracking,
    efPBBeforeProcessed,
    efPBAfterProcessed,
    efPBInsideProcessed,
    efDrawn,
    efCompletelyDrawn,
    efSelfStyleProcessed,
    efDesignerSelected,
    efChecked,
    efMultiClass,
    efLineBreak,
    efNeedRecalc,
    efHasBlockElements,
    efHasBackground,
    efHasBorder,
    efVisible,
    efStyleCalculated,
    efHasCounters,
    efCountersBelow,  // some descendant has counters (never cleared)
    efHasOutOfFlowElements,
    efText,
    efSpellChecked,
    efDestroying,
    efStackingContext,
    efTableCell,
    efVertical,
    efVMProcessed,
    efHasOverflow,
    efPseudoCalculated,
    efKeepOuterRight,  // the flex layout set the outer right edge for one pass
    efHiddenByVisibility,
    efHasVisibleDescendant,  // hidden by visibility, with a visible descendant
    efPaintChildrenOnly,
    efStaticInline,     // absolutely positioned and inline-level before blockification
    efHasAbsoluteBoxes  // some descendant is absolutely or fixed positioned
};
using TElementFlags = THtEnumSet<TElementFlag>;

// Fixed: does not depend on the containing block. Definite: can be
// resolved now. Every fixed flag comes with its definite partner.
enum TCSSSizeFlag : quint8
{
    sfFixedWidth,
    sfDefiniteWidth,
    sfFixedOuterDelta,
    sfDefiniteOuterDelta,
    sfFixedMinWidth,
    sfDefiniteMinWidth,
    sfFixedMaxWidth,
    sfDefiniteMaxWidth,
    sfFixedHeight,
    sfDefiniteHeight,
    sfFixedOuterVDelta,
    sfDefiniteOuterVDelta,
    sfFixedMinHeight,
    sfDefiniteMinHeight,
    sfFixedMaxHeight,
    sfDefiniteMaxHeight,
    sfGrowToContainer
};
using TCSSSizeFlags = THtEnumSet<TCSSSizeFlag>;

struct TCSSCounter
{
    QString Name;
    qint32 Value = 0;
};

// A width/height pair that percentage bases can point into.
struct THtSizeF
{
    float Width = 0;
    float Height = 0;
};

// Sides of the margin predicates.
enum TCSSBoxSide : int
{
    bsTop = 0,
    bsRight = 1,
    bsBottom = 2,
    bsLeft = 3
};

// Larger than any document; the "no maximum" of MaxWidth and MaxHeight.
constexpr float CSSNoMaxSize = 1073741824.0f;

class TStyledHTMLNode : public THtmlNode, public IMeasureElement
{
    HT_NODE_CLASS(TStyledHTMLNode)

public:
    TStyledHTMLNode();
    explicit TStyledHTMLNode(const QString& ATag);
    ~TStyledHTMLNode() override;

    // --- overrides of the HTML node (styled_node_self_style.cpp,
    // presentational_hints.cpp, selector_query.cpp)
    THtNodeListPtr GetJQueryList(const QString& Query, bool FirstOnly) override;
    bool SetAttribute(const QString& Name, const QString& Value) override;
    THtmlNode* InternalParse(THtmlParser* HP) override;
    // Stores the parsed attributes, then reads each as a presentational hint.
    void ParseAttributes(THtmlParser* HP) override;
    using THtmlNode::ParseAttributes;
    void SetOuterHTML(const QString& Value) override;
    void SetStyleClass(const QString& Value) override;
    QString GetInnerText() override;
    void CSS(const QString& Value) override;
    void AddClass(const QString& CSSClass) override;
    void RemoveClass(const QString& CSSClass) override;
    bool HasClass(const QString& CSSClass) const override;

    // --- new virtual operations; the layout element overrides them
    virtual const TRectF* GetViewportRect() const { return &OuterRect; }
    virtual const THtSizeF* GetViewportSize() const { return &FNoSize; }
    virtual const THtSizeF* GetPageAreaSize() const { return &FNoSize; }
    // Page width (Vertical False) or height for a fixed node in a paged
    // document; null otherwise.
    virtual const float* GetFixedBase(bool /*Vertical*/) const { return nullptr; }
    virtual qint32 GetUserWidth() const { return 0; }
    virtual qint32 GetUserHeight() const { return 0; }
    virtual void SetUserWidth(qint32 /*Value*/) {}
    virtual void SetUserHeight(qint32 /*Value*/) {}
    // FStyle := a new computed style bound to this node.
    virtual void CreateStyle();
    // The computed-style class of the node: a new instance of it.
    virtual std::unique_ptr<TBaseElementStyle> NewComputedStyle();
    virtual float GetRealLeft() const { return 0; }
    virtual float GetRealTop() const { return 0; }
    virtual float GetSurfaceLeft() const { return 0; }
    virtual float GetSurfaceTop() const { return 0; }
    virtual void FindContainer();
    virtual void InitStyleFontSize() {}
    virtual void ResetStyle(bool ClearLastProps);
    virtual QString ExpandURL(const QString& Text) const { return Text; }
    virtual void FreeSelfStyleSheet();
    virtual TStyledHTMLNode* GetRootElement() const;
    virtual float DefaultFontSize() const { return 16; }
    virtual QString DefaultFontName() const { return QStringLiteral("Arial"); }
    virtual THAlign DefaultTextAlign() const { return thStart; }
    virtual quint32 GetTextColor() const;
    virtual TLineStyle DefaultBorderStyle() const { return lsSolid; }
    virtual quint32 DefaultTextColor() const { return 0xFF000000u; }
    virtual void UpdatePseudoClasses() {}
    float PixelScale() const override { return 1.0f; }
    void NoteContainerRead(IMeasureElement* /*Container*/, bool /*IsWidth*/, float /*Value*/) override {}
    virtual void CalcRects();
    virtual qint32 VScrollBarWidth() const { return 0; }
    virtual qint32 HScrollBarHeight() const { return 0; }
    virtual float MinContentWidth() { return 0; }
    virtual float MaxContentWidth() { return 0; }
    virtual void ParseAttribute(const QString& Param, const QString& Value);
    virtual void StyleChanged(bool ForceRecalc);
    virtual TRectF Rects(int /*Line*/) const { return BorderRect(); }
    virtual TRectF InnerRect() const;
    virtual bool RelativeWidth() const;
    virtual qint32 StartLine() const { return 0; }
    virtual qint32 EndLine() const { return 0; }
    virtual float MaxWidth() const;
    virtual float MaxHeight() const;
    virtual bool Visible() const { return Flags.Has(efVisible); }
    virtual bool IsReplacedElement() const { return false; }
    virtual qint32 StyleHeight() const;
    virtual void* InternalObject() const { return nullptr; }

    // --- IMeasureElement
    IMeasureElement* ParentElement() const override { return StyledParent(); }
    QSizeF ViewportSize() const override;
    // Points at a per-thread scratch that the next call on the thread
    // overwrites.
    TMeasure* RootFontSize() const override;
    float InnerWidth() const override { return FInnerWidth; }
    float InnerHeight() const override { return FInnerHeight; }

    // --- properties
    TBaseElementStyle* BaseStyle() const { return FStyle.get(); }
    TBlockFloats* FloatMap();  // made on first read
    bool HasFloatMap() const { return FFloatMap != nullptr; }
    qint32 UserWidth() const { return GetUserWidth(); }
    qint32 UserHeight() const { return GetUserHeight(); }
    float RealLeft() const { return GetRealLeft(); }
    float RealTop() const { return GetRealTop(); }
    float SurfaceLeft() const { return GetSurfaceLeft(); }
    float SurfaceTop() const { return GetSurfaceTop(); }
    float PageX() const { return RealLeft() + InnerRect().Left; }
    float PageY() const { return RealTop() + InnerRect().Top; }
    // Percentage bases of the children.
    const float* InnerWidthRef() const { return &FInnerWidth; }
    const float* InnerHeightRef() const { return &FInnerHeight; }
    // The parent when it is a styled node.
    TStyledHTMLNode* StyledParent() const;
    // The computed display and position; inline and static without a style.
    TDisplayStyle Display() const;
    TElementPosition Position() const;
    // A row or row group, or an element declared one whose table is laid
    // out as blocks: it takes no margins or paddings.
    bool IsRowOrRowGroup() const;
    // Rows, row groups and cells (also those of a table laid out as
    // blocks) take no margins.
    bool TakesMargins() const;
    const THtLazyVector<TCSSClassRec>& ClassHashes() const { return FClassHashes; }
    const QString& VirtualSelfStyle() const { return FSelfStyleTexts ? FSelfStyleTexts->Virtual : FNoText; }
    const QString& HintSelfStyle() const { return FSelfStyleTexts ? FSelfStyleTexts->Hint : FNoText; }

    // --- box model (styled_node.cpp)
    float PaddingLeft() const;
    float PaddingRight() const;
    TRectF BorderRect() const;
    TRectF PaddingRect() const;
    float CalcWidth() const { return OuterRect.Right - OuterRect.Left; }
    float CalcHeight() const { return OuterRect.Bottom - OuterRect.Top; }
    void OffsetRects(float dx, float dy);
    float LeftDelta() const;
    float RightDelta() const;
    float TopDelta() const;
    float BottomDelta() const;
    float InnerDeltaX() const;
    float InnerDeltaY() const;
    float OuterDeltaX() const;
    float OuterDeltaY() const;
    void RTLInc(float& X, float Value) const;
    void CalcBoxDeltas();
    void CalcRelativePaddings();
    void CalcSizeFlags(bool Reset);
    void GrowtoContainer();
    qint32 ColumnCount() const;
    // The percentage base of the node's width.
    const float* ContainerWidthRef() const;
    bool RelativeHeight() const;
    float MinWidth() const;
    float MinHeight() const;

    // --- tree and position predicates (styled_node.cpp)
    bool IsFloated() const;
    bool InFlow() const;
    bool OutofFlow() const;
    bool IsBlock() const;
    bool IsBlockOrInlineBlock() const;
    bool IsBlockContainer() const;
    bool IsAbsoluteContainer() const;
    bool InFixedContext() const;
    bool InAbsoluteContext() const;
    TStyledHTMLNode* PositionedAncestor() const;
    TStyledHTMLNode* BlockContainer() const;
    TStyledHTMLNode* NearestBlockParent() const;
    THtNode* FirstNonEmptyChild() const;
    THtNode* LastNonEmptyChild() const;
    bool IsLineBreak() const { return Flags.Has(efLineBreak); }
    bool SameLine(const TStyledHTMLNode& E) const;
    QString Lang() const;
    quint32 BackgroundColor() const;
    // Sets or clears Flag on the node, on its ancestors up to StopElement
    // (not included) and on its styled descendants.
    void SetFlag(TElementFlag Flag, bool Value, bool RecursiveUp, bool RecursiveDown, TStyledHTMLNode* StopElement);
    // Widest float extent beside the band y1..y2; bottom of the last float.
    float GetLeft(float y1, float y2) const;
    float GetRight(float y1, float y2) const;
    float GetLeftClearTop() const;
    float GetRightClearTop() const;
    bool MarginCollapsible(int Side) const;
    bool MarginNotAuto(int Side) const;

    // --- self style sheet (styled_node_self_style.cpp)
    void AddCSS(const QString& css, bool UpdateStyleAttr, qint64 AWeight);
    void AddCSSRecursive(const QString& CSS, bool UpdateStyleAttr);
    void AddVirtualCSS(const QString& css);
    void AddVirtualCSS2(const QString& CSSName, const QString& CSSValue);
    void ClearCSS(const QString& PropName, bool UpdateStyleAttr);
    void ClearCSSRecursive(const QString& PropName, bool UpdateStyleAttr);
    void UniqueSelfStyle();
    void ParseAttributeAsHint(const QString& Param, const QString& Value);
    // Builds SelfStyleSheet from the hints, the style attribute and the
    // virtual declarations when the node has none.
    void BuildSelfStyleSheet();
    // Shares Source's self style sheet (copy on write): counts the sharer.
    void ShareSelfStyleSheet(const TStyledHTMLNode& Source);
    void UpdateClasses();

    // --- counters (styled_node_text.cpp)
    void SetCounter(const QString& Name, qint32 Value);
    void IncrementCounter(const QString& Name);
    static QString CounterText(TListStyleType ListType, qint32 Value);

    // --- queries (selector_query.cpp)
    IHtNodeListPtr JQuery(const QString& Query, bool FirstOnly);
    void JQuery(const QString& Query, const THtNodeProcRef& Proc);

    // --- debugging: one HTML line per node of the subtree, indented.
    void DebugPrint(const QString& Offset, QStringList& L);

    // --- fields, ordered to pack tightly
    // Built from the style attribute, the virtual style and the hints; shared
    // between nodes while its RefCounter is above 0.
    std::shared_ptr<TCSSStyleSheet> SelfStyleSheet;
    qint64 Index = 0;  // document order, in ten-thousandths
    TRectF OuterRect;
    float MarginTop = 0;
    float MarginRight = 0;
    float MarginBottom = 0;
    float MarginLeft = 0;
    float BorderTop = 0;
    float BorderRight = 0;
    float BorderBottom = 0;
    float BorderLeft = 0;
    float PaddingTop = 0;
    float PaddingBottom = 0;
    float ContentWidth = 0;
    float ContentHeight = 0;
    float VDelta = 0;
    qint32 StartPage = 0;
    TStyledHTMLNode* Container = nullptr;  // not owned; the root is its own
    TElementFlags Flags;
    TCSSSizeFlags SizeFlags;
    TStyledHTMLNode* Before = nullptr;  // not owned
    TStyledHTMLNode* After = nullptr;   // not owned
    THtLazyVector<TCSSCounter> Counters;
    // The content-box size; read through InnerWidth and InnerHeight.
    float FInnerWidth = 0;
    float FInnerHeight = 0;
    float CQReadW = 0;
    float CQReadH = 0;
    float FColumnBoxWidth = 0;
    quint8 CQReadMask = 0;  // bit 1: CQReadW recorded, bit 2: CQReadH
    bool FSpansColumns = false;
    bool FIgnorePageBreakInside = false;

protected:
    void InternalAddCSS(const QString& Text, bool UpdateStyleAttr, bool AsHint, qint64 SetWeight);
    // PropName null: every property of Text replaces an earlier one.
    void MergeHintStyle(const QString& Text, const QString* PropName);
    void DropHintStyle(const QString& PropName);  // the self sheet is rebuilt

    // Inside ParseAttributeAsHint: declarations go to the hint style.
    bool FHintMode = false;
    std::unique_ptr<TBaseElementStyle> FStyle;
    mutable std::unique_ptr<TBlockFloats> FFloatMap;
    THtLazyVector<TCSSClassRec> FClassHashes;  // most elements have no class
    float FPaddingRight = 0;
    float FPaddingLeft = 0;

private:
    // A text run: all its deltas are 0.
    bool IsTextRun() const;
    bool HasGroup(TCSSGeneralProperty Group) const;
    bool HasRelativeGroup(TCSSGeneralProperty Group) const;
    // Paddings and border widths from the style, sides swapped when vertical.
    void ReadPaddings();
    // Table rows and row groups have no padding and no border of their own.
    bool TakesBoxEdges() const;
    // The same for borders, but for elements that only have those displays,
    // which keep their borders in the collapsing model.
    bool TakesBorders() const;
    void ReadBorders(bool SnapToZero);
    void CalcWidthFlags(TDisplayStyle D);
    void CalcHeightFlags(TDisplayStyle D);
    // The node or a node on its container chain has one of the positions.
    bool ContainerChainHas(std::initializer_list<TElementPosition> Set) const;
    static bool IsNonEmptyChild(const THtNode* Child);
    // Block-level, in flow and not floated, with one of the displays.
    bool CollapsibleBox(std::initializer_list<TDisplayStyle> Displays) const;
    // Empties the computed values so that the next cascade starts afresh.
    void ForgetComputedValues();
    // Lets transitions see the change: a snapshot when the style has none.
    void SnapshotLastValues();
    // A sheet of the hints, the style attribute and the virtual declarations.
    std::shared_ptr<TCSSStyleSheet> NewSelfStyleSheet() const;
    void WriteStyleAttribute();
    // Adds Declarations to an existing self sheet, else marks the sheet for
    // a rebuild.
    void ParkOrAdd(const QString& Declarations, bool AsHint);

    // The hint and virtual self styles, made on the first declaration:
    // most nodes have neither.
    struct TSelfStyleTexts
    {
        QString Virtual;
        QString Hint;
    };
    TSelfStyleTexts& SelfStyleTexts();

    std::unique_ptr<TSelfStyleTexts> FSelfStyleTexts;
    static const THtSizeF FNoSize;
    static const QString FNoText;
};

// The node as a styled node; null for other nodes.
inline TStyledHTMLNode* AsStyledNode(THtNode* Node)
{
    return Node && Node->InLayer(THtNode::nlStyled) ? static_cast<TStyledHTMLNode*>(Node) : nullptr;
}

inline const TStyledHTMLNode* AsStyledNode(const THtNode* Node)
{
    return Node && Node->InLayer(THtNode::nlStyled) ? static_cast<const TStyledHTMLNode*>(Node) : nullptr;
}

// True for a styled node none of whose descendants has counters: the
// counter searches pass over its subtree.
bool HoldsNoCountersBelow(const THtNode* Node);
