#pragma once
// TElement: the node of the layout tree. It adds to the styled node the links
// into the layout machinery (document, own flow, line blocks, pseudo
// elements, transform) and the element's own small services.
//
// Where the members live: element.cpp (class, links, flags, defaults),
// element_lifetime.cpp (construction, destruction), element_geometry.cpp
// (line-block rectangles, client and bounding rectangles, user size),
// element_services.cpp (painting services, script hooks, z-layers),
// element_walk.h (the subtree walk), paged_boxes.cpp (paged box state),
// margin_collapse.cpp (collapsed margins), inner_size.cpp (content-box
// sizes), box_computation.cpp (the box pass), layout_preparation.cpp
// (reset before layout, margins, document extent, container reads),
// layout_pass.cpp (the layout pass), box_placement.cpp (floats and
// positioned boxes), footnote_trials.cpp (footnotes in columns and rows),
// relative_page_drop.cpp (relative blocks across page edges),
// tree_editing.cpp (adding, inserting, re-parenting, HTML setters, order
// keys, navigation, lines), style_computation.cpp (CalcStyle and its
// passes), generated_content.cpp (pseudo elements and content text).

#include "pressbench/canvas/matrix.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/lazy_vector.h"
#include "pressbench/dom/quotes.h"
#include "pressbench/layout/z_layers.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TCSSStyleSheet;
class TCSSWeightList;
class TElement;
class TElementStyle;
class TFlow;
class TOverflowData;
struct TElementRareState;
class THtDocument;
class THtLineBlock;
class THtLineBlocks;
class THtNodeList;
struct TElementShadow;
struct THtDrawInfo;
struct TTransform;
struct THtWord;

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

// The shift state of a pointer event: keys and buttons held, and a double
// click.
enum THtShiftFlag : int
{
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
    ssTouch = 0x80
};
// A set of THtShiftFlag bits.
using TShiftState = int;
// The mouse cursor the host shows (mouse_walk.h).
enum TCursor : int;

// The resize handle of a rectangle under (X, Y): 1 top-left, 2 top,
// 3 top-right, 4 left, 5 right, 6 bottom-left, 7 bottom, 8 bottom-right,
// 0 none. Corners and edges count from 4 px outside to 8 px inside the
// edge, a middle handle within 4 px of the edge's midpoint.
int ResizeHandleAt(const TRectF& R, float X, float Y);

// Which pseudo-element slot of an element.
enum THtPseudoSlot : quint8
{
    psBefore,
    psAfter
};

// An inline element's box on one of its lines.
struct TLineFragment
{
    TRectF R;
    float Hang = 0;      // the width of a hanging trailing space, not in R
    bool First = false;  // the element's first line
    bool Last = false;   // the element's last line
};

// One script handler registered with AddEventListener; the handler is the
// script engine's function object, never owned here.
struct THtEventListener
{
    QString Event;
    void* Handler = nullptr;
};

// The node as a layout element; nil for other nodes.
inline TElement* AsElement(THtNode* Node);
inline const TElement* AsElement(const THtNode* Node);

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
    const THtSizeF* GetViewportSize() const override;
    const THtSizeF* GetPageAreaSize() const override;
    const float* GetFixedBase(bool Vertical) const override;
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
    // --- text positions (text_positions.cpp); text elements override them
    virtual qint32 LastChar() const { return 0; }
    // The last (visible) block of the last text element inside, else
    // FirstRun.
    virtual THtLineBlock* LastRun() const;
    virtual THtLineBlock* LastVisibleRun() const;

    // --- words and spelling marks (words.cpp)
    // W.StartBlock := nil, then the first word of the own flow.
    virtual bool GetFirstWord(THtWord& W);
    // The next word of the own flow after W; false without a flow or when
    // no word is left.
    bool GetNextSiblingWord(THtWord& W, bool LettersOnly);
    // Hands every word of the own flow to the document's OnSpellCheck and
    // marks the text blocks of a rejected word with trfSpellIncorrect.
    void ProcessSpellcheck();

    // --- pointer input (element_pointer.cpp); document coordinates
    // A press sets :active, starts sizing at the edges of the document's
    // sizing element or on a designer handle, and starts dragging a
    // draggable element; a release runs "mouseup" and the click (not after
    // a drag or with Ignore), drops :active and ends a drag.
    virtual void DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down);
    void BeginDrag(int X, int Y);
    // Ends a drag: a moved element inside a "sortable" container is
    // dropped among its siblings.
    virtual void EndDrag(int X, int Y);
    virtual void BeginSizing(bool Horizontal, bool Vertical, float Y, float X);
    void EndSizing();
    // --- dragging and sizing (drag_sizing.cpp); document coordinates
    // Follows the mouse once it has moved more than 10 px from the press.
    void DragMove(int X, int Y, int Shift);
    // Turns the mouse position into the user width and height.
    void SizeTrack(int X, int Y);
    // Drops the dragged element at (X, Y) into its sortable container
    // (sortable_drop.cpp).
    void DropDraggedElement(int X, int Y);
    // Before (after) the dragged element moves among the children of
    // Container: the children of its tag note their document places (and
    // turn the move into offsets their left and top transitions start from).
    void SortableRecordStart(TElement& Container);
    void SortableAnimateToNew(TElement& Container);
    // The line block under the document point (X, Y) whose element matches
    // ATag ("*": any tagged element) and AStyleClass (empty: any), preferring
    // higher z-index; a text block that does not match gives way to its
    // nearest matching ancestor. Res is kept when nothing better is found.
    // True when the search ended here (line_block_hit.cpp).
    bool GetLineBlockAt(const QString& ATag, const QString& AStyleClass, bool Outside, THtLineBlock*& Res, float Y,
                        float X);

    // --- hit testing (hit_testing.cpp); document coordinates, half-open
    // boxes. Outside: a clipping ancestor leaves the point outside, so own
    // boxes are not tested but the walk still descends.
    // The element or a descendant is under the point (first hit wins).
    virtual bool HitTest(bool SelfOnly, bool Outside, float Y, float X);
    // The same with the element's real position given.
    virtual bool ContainsPoint(bool SelfOnly, bool Outside, float RealTop, float RealLeft, float Y, float X);
    // 0 off the element, 1 in the margin band before the content, 2 inside,
    // 3 in the band after it.
    quint8 HitTestEx(int X, int Y);
    // Appends the elements under the point whose z-index is at least
    // ZIndex, deepest and last painted first.
    void CollectElementsAt(int ZIndex, bool Outside, const THtDrawInfo& DI, THtNodeList& List, float Y, float X);
    // The line block nearest to the point, for the caret and selection.
    virtual THtLineBlock* GetNearestLineBlockAt(float Y, float X);

    // --- hover and the mouse-move walk (mouse_walk.cpp)
    // :hover on (off), with the document's enter (exit) and URL events.
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Sets the document's event target, cursor and sizing element for the
    // document point (X, Y); answers whether the move was handled.
    virtual bool MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State);
    static TCursor CssCursorToCursor(TCSSCursor C);
    // The designer handle of R under the whole-pixel point (ResizeHandleAt).
    static int SizingHandleAt(const TRectF& R, int X, int Y);
    static TCursor HandleCursor(int Handle);

    // --- overflow scrolling (overflow_scroll.cpp)
    // Creates, sizes and shows the scroll bars after a layout.
    void UpdateOverflowBars();
    virtual float GetScrollLeft() const;
    virtual float GetScrollTop() const;
    virtual void SetScrollLeft(float Value);
    virtual void SetScrollTop(float Value);
    qint32 VScrollBarWidth() const override;
    qint32 HScrollBarHeight() const override;
    // Scrolls the element so that its descendant E shows.
    void ScrollIntoView(TElement* E);
    // Scrolls the scrollable elements under MousePos (document pixels).
    virtual void MouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos);
    // The element places the bars of its own subtree: the walk of
    // UpdateOverflowPositions hands the subtree to it.
    virtual bool OwnsOverflowWalk() const { return false; }

    // --- selected HTML (selected_html.cpp)
    // While the document writes its selection, only what the selection
    // covers; the tags of partly selected blocks are kept where needed.
    void FastInnerHTML(TFastString& FS) override;
    void SelectedInnerHTML(TFastString& FS);
    // The next (previous) sibling that is an element or text that shows.
    TElement* NextNonEmptySibling() const;
    TElement* PreviousNonEmptySibling() const;
    // The next element in document order that sits on a line: shown, in
    // flow, with a run, and text or an empty inline block.
    TElement* NextLineElement() const;
    // The same backwards; of the boxes only empty inline blocks and inline
    // flex boxes count.
    TElement* PreviousLineElement() const;

    // --- geometry (element_geometry.cpp)
    TPoint ClientToDestCanvas(const TPoint& P) const;
    TPointF ClienttoDocument(const TPointF& P) const;
    TRectF GetBoundingClientRect() const;
    // Document coordinates of the containing flow's content origin.
    float GetRealLeft() const override;
    float GetRealTop() const override;
    // The same on the drawing surface (fixed and running boxes differ).
    float GetSurfaceLeft() const override;
    float GetSurfaceTop() const override;
    // The element's rectangle on its Line-th line (inline elements).
    TRectF Rects(int Line) const override;
    // Rects with the width of a hanging trailing space (added to the right
    // with KeepHang).
    TRectF RectsEx(int Line, bool KeepHang, float& HangW) const;
    // The element's fragments on the lines the surface shows now, in one
    // walk over its blocks: all of them on screen, those of the page being
    // printed in paged output. A box that is no inline fragment is one.
    std::vector<TLineFragment> VisibleLineFragments() const;
    // The border boxes, on the surface, of the block-level boxes an inline
    // element holds (directly or through inline descendants), which its line
    // fragments leave out; empty for other elements.
    std::vector<TRectF> HeldBlockRects() const;
    // From the element's content coordinates to its containing flow's.
    virtual void LocalToDocument(float& X, float& Y) const;
    // Through the inverse of the element's transform; unchanged when there
    // is none or it cannot be inverted.
    virtual void MapPoint(TPointF& P) const;
    void TransformPoint(TPointF& P) const { MapPoint(P); }
    TPointF DocumenttoClient(const TPointF& P) const;
    // Host-window pixels of the content box, for hosted controls.
    int ControlClientLeft() const;
    int ControlClientTop() const;
    // A document rectangle is in the surface's view (True without one).
    bool RectInView(const TRectF& R) const;
    // Adjusts the draw offsets for the element's own position.
    virtual void ContainingBlockRect(THtDrawInfo& DI) const;
    // MJoint := a copy of the nearest ancestor's, else the identity.
    void InheritJointMatrix();
    // Device pixels of the element's first line on the surface.
    TPoint AbsolutePosition() const;
    // Elements with a tag from the document up to this one (included).
    int AbsoluteTagIndex() const;
    // The sum of AbsolutePositionDelta of the elements before this one.
    int AbsoluteLinePosition() const;
    virtual int AbsolutePositionDelta() const { return 0; }
    // The transform origin of T on the surface at offset (CX, CY).
    virtual void GetTransformOrigin(float& OX, float& OY, TTransform& T, float CX, float CY) const;
    float ContentScale() const;
    // Percentage bases: the page width, the page area or page height, and
    // the page area of a page-fixed element (nil for others).
    virtual const float* ViewportWidthRef() const;
    virtual const float* ViewportHeightRef() const;
    virtual const float* PageFixedSizeRef(bool IsHeight) const;
    // The element may show in the band at offset (CX, CY).
    virtual bool VisibleInBand(float CX, float CY) const;
    // Only the horizontal extent decides.
    bool OutsideViewHorizontally(float CX, float CY) const;

    // --- transform (paint/element_transform.cpp)
    // Rebuilds M from the computed transform about its origin at the draw
    // offsets (CX, CY); False when nothing may be painted (a zero scale).
    bool BuildTransformMatrix(float CX, float CY);
    // Builds M and, when it is no identity, the joint matrix and the
    // surface transform (saving the surface state when painting goes on).
    virtual bool ApplyTransform(float CX, float CY);
    // Undoes the surface transform of ApplyTransform.
    void RestoreTransform();

    // --- border painting (paint/border_paint.cpp)
    virtual void DrawBorder(const THtDrawInfo& DI);
    // --- block painting (paint/block_paint.cpp)
    // A "blur" filter blurs the border box; its number is taken as written.
    void ApplyFilterBlur(const THtDrawInfo& DI);
    // --- background painting (paint/background_paint.cpp)
    // Paints the colour, image and gradient layers of the background.
    virtual void FillBackground(const THtDrawInfo& DI);
    // The image layer; R is used for the body, the document and the root
    // only. ClipRect (nil outside page bands) limits painting to a band;
    // PreviousLayer paints the image shown before a running transition.
    void PaintBackgroundImage(const TRectF& R, TBaseElementStyle* AStyle, const TRectF* ClipRect, float Opacity,
                              bool PreviousLayer);
    // Makes the background's loaded image match its declared URL.
    void LoadBackgroundImage();
    // Paints the element's gradient into R (page bands).
    void FillGradientRect(const TRectF& R);
    // --- shadows and outline (paint/shadow_outline.cpp)
    void DrawBoxShadow(const THtDrawInfo& DI, const TElementShadow& Shadow);
    virtual void DrawOutline(const THtDrawInfo& DI);
    // --- designer decorations (paint/designer_selection.cpp)
    // The frame, block highlight and sizing handles of the editor mode.
    void DrawDesignerSelection(const THtDrawInfo& DI);
    // The frame of the selection, following a size being dragged.
    void SelectionFrameRect(TRectF& R) const;
    void DrawSizingHandle(int Size, quint32 Colour, bool Round, float Y, float X);
    // The grid line round a borderless table cell.
    void DrawDesignerGrid(const THtDrawInfo& DI);
    // --- paint entry (paint/paint_entry.cpp)
    // Registers the id (and an anchor's name) as named destinations on the
    // surface, one per line of the element.
    void DrawIdAnchors();
    // Paints the element for the layer DI.ZIndex: visibility, the relative
    // drop across pages, positioning offsets, the page clip of page-fixed
    // elements and the transform, then the painter of its display. DI is
    // not changed.
    virtual void Draw(TFlow* Flow, const THtDrawInfo& DI);
    // The element or an ancestor up to the document is a positioned root.
    bool InPositionedRoot() const;
    // --- paint order (paint/block_paint.cpp)
    // Shadows, background, border, outline, page-area and overflow clips,
    // content and the editor decorations of a block-level box.
    virtual void DrawBlock(TFlow* Flow, const THtDrawInfo& DI);
    virtual void DrawInline(TFlow* Flow, const THtDrawInfo& DI);
    virtual void DrawTable(TFlow* Flow, const THtDrawInfo& DI);
    // Paints the element for one of its line blocks (inline elements: the
    // first only).
    virtual void DrawRun(TFlow* Flow, THtLineBlock* Block, const THtDrawInfo& DI);
    // --- inner content (paint/inner_paint.cpp, paint/list_marker.cpp)
    // The list marker and the line blocks of the own flow, layer by layer.
    virtual void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI);
    // The first printable block of the own flow is on this page.
    bool MarkerOnThisPage() const;
    void DrawListMarker(const THtDrawInfo& DI);
    // Link rectangles of the element's lines on the page (paged output).
    void EmitLinkAreas();
    // Moves runs that a relative offset pushed off this page back onto it;
    // each runs once per page.
    void FixRaisedRuns(const THtDrawInfo& DI);
    void FixLoweredRuns(const THtDrawInfo& DI);
    // --- line text (paint/line_text_painter.cpp)
    // The clamp count of a line clamp that applies to the element, else 0.
    int LineClampLines() const;

    // --- paged box state (paged_boxes.cpp)
    bool NotOnEarlierPage() const;
    // A declared height or min-height is spread over pages.
    bool PagedHeightRestApplies() const;
    // A set height, or a relative block holding absolute boxes: each page
    // records how much of the block it printed (PagedHeightUsed).
    bool KeepsPrintedHeight() const;
    float PagedHeightUsed();
    void RecordPagedHeightSlice();
    bool PagedSplitUnclipped() const;
    bool ClipsToPageArea() const;
    bool InPageAreaClip() const;
    bool UsesPageArea() const;
    bool IsSheetEdgeFixed() const;
    bool IsPageFixed() const;
    quint32 PagedPendingMark() const;
    // A hash of the element's own paging state (its page marks and its
    // flow's first unprinted block): equal on two pages for every element
    // means the second made no progress.
    virtual quint32 PagerOwnMark() const;
    // Called before the state PagerOwnMark reads is written.
    void NotePagerWrite() const;

    // --- box pass (box_computation.cpp)
    // Turns the element into line blocks of Flow (and of its own flow).
    virtual void CalcBoxes(TFlow* Flow);
    virtual void CalcChildBoxes(TFlow* Flow);
    void CalcBlockBoxes(TFlow* Flow);
    void CalcInlineBoxes(TFlow* Flow);
    // Width of the inline start (or end) mark of an inline element.
    float InlineMarkWidth(bool AtEnd) const;
    virtual void CalcMinMaxWidths(float MinLimit, float MaxLimit);
    virtual void CalcElementHeight();
    // The table whose content hangs from a cell; table cells answer it.
    virtual TElement* HangContentTable() { return nullptr; }
    // Forwards to every child; hosted controls hide themselves.
    virtual void SkipHiddenBoxes();
    // Places the scroll bars of the element and its descendants after a
    // layout (overflow_scroll.cpp).
    virtual void UpdateOverflowPositions();
    // The element places a hosted control over its box: the walk of
    // UpdateOverflowPositions calls the element's own.
    virtual bool HostsControl() const { return false; }
    // Whether the document's real-content-width scan counts only this
    // element's own width and not its descendants'.
    virtual bool StopsContentWidthScan() const { return false; }
    float MinContentWidth() override;
    float MaxContentWidth() override;

    // --- box metrics (box_metrics.cpp)
    // The outer width again from the inner width after layout, for the
    // element and its block-level and replaced descendants.
    virtual void CacheBoxMetrics();
    // A new document layout stamp for the element and its containers.
    void BumpLayoutStamp();
    // --- dark-mode colours (box_metrics.cpp); ARGB, alpha kept
    virtual quint32 AdaptForeColor(quint32 Color) const;
    virtual quint32 AdaptBackColor(quint32 Color) const;

    // --- layout pass (layout_pass.cpp); True when nothing was laid out
    virtual bool CalcLayout();
    bool CalcLayoutPass();
    bool LayoutBlockContent(bool ResetFloats, bool Full);
    // The vertical offset of a table cell's content.
    virtual void UpdateVAlign();

    // --- box placement (box_placement.cpp)
    // Turns the position of the first line block into OuterRect; Flow is
    // nil when the box is placed again outside a line layout.
    void PlaceBox(TFlow* Flow);
    // Places the absolute, fixed and running boxes of the subtree again.
    void ReplaceOutOfFlow();

    // --- footnote trials (footnote_trials.cpp)
    // A paged multi-column block whose footnotes settle by trial layouts.
    bool FootnoteColumnsApply() const;
    bool CalcLayoutFootnoteColumns();
    // A paged table row whose cells hold footnotes.
    bool FootnoteCellsApply() const;
    // APass lays the row out once and answers the line breaker's result.
    bool CalcLayoutFootnoteCells(const std::function<bool()>& APass);

    // --- relatively positioned blocks on pages (relative_page_drop.cpp)
    // The surface rectangle of the first (last) text line the element
    // prints on this page, searching nested in-flow blocks.
    bool RelBlockFirstLine(const THtDrawInfo& DI, int ADepth, TRectF& R) const;
    bool RelBlockLastLine(const THtDrawInfo& DI, int ADepth, TRectF& R) const;
    // Corrections that keep a block lifted (pushed) by its relative offset
    // readable on the page: >= 0 (<= 0).
    float RelBlockDrop(const THtDrawInfo& DI) const;
    float RelBlockDownDrop(const THtDrawInfo& DI) const;

    // --- inner sizes (inner_size.cpp)
    // True when the width is fixed (declared or given by the user).
    bool CalcInnerWidth(float MaxW, float MinW, float DeltaX);
    bool CalcInnerHeight();
    void ApplyNaturalSize(float MaxW, float MinW, float DeltaY, float DeltaX);
    // The width of one column of a multi-column container.
    float ColumnWidth() const;
    float AspectRatioHeight();
    float ApplyAspectHeight(float AContentHeight);
    bool GetStaticFlowOffset(float& DX, float& DY) const;
    // The natural size of a replaced element; False without one.
    virtual bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio);

    // --- layout preparation (layout_preparation.cpp)
    // Resets the subtree for a new layout cycle.
    virtual void BeforeCalcLayout();
    void ReadAreaMargins();
    void ReadContainerMargins();
    // Widens the document and the containing flow by the placed box.
    void ExtendDocumentExtent();
    void NoteContainerRead(IMeasureElement* AContainer, bool IsWidth, float Value) override;
    // Reset clears the read marks; otherwise Changed tells whether a read
    // size changed (the walk stops at the first change).
    void CheckContainerReads(bool Reset, bool& Changed);

    // --- margin collapsing (margin_collapse.cpp); whole pixels
    int CollapseTopMargin(TFlow* Flow, int Margin);
    int CollapseBottomMargin(TFlow* Flow);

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
    // Moves Children, in their order, after the last child, as AppendChild
    // one by one would: each list they leave is rebuilt once, so that moving
    // the rows of a long table stays linear.
    void AppendChildren(const std::vector<TElement*>& Children);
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
    // Eight-byte members first, then four-byte ones, then flags: the
    // element is the most numerous object of a document.
    THtZLayers ZLayers;
    THtDocument* Document = nullptr;  // not owned
    std::unique_ptr<TFlow> SelfFlow;
    std::unique_ptr<THtLineBlocks> LineBlocks;
    std::unique_ptr<TOverflowData> OverflowData;  // the host scroll bars of a scrolling box
    std::unique_ptr<THtCustomMatrix> MJoint;
    mutable float HangWidth = 0;  // written by Rects
    TCSSPseudo SelectorPseudoClasses;
    THtMatrixData M;
    // The element's entry in its document's pager state (TPagerStateSum),
    // or -1; an index left from an earlier paging run is checked there.
    mutable qint32 PagerEntry = -1;
    bool KeepOuterRight() const { return Flags.Has(efKeepOuterRight); }
    bool HiddenByVisibility() const { return Flags.Has(efHiddenByVisibility); }
    bool HasVisibleDescendant() const { return Flags.Has(efHasVisibleDescendant); }
    bool PaintChildrenOnly() const { return Flags.Has(efPaintChildrenOnly); }

    // The rare state, or a shared empty one when the element has none.
    const TElementRareState& Rare() const;
    // The rare state, made on first use.
    TElementRareState& EditRare();

protected:
    // Text elements share their parent's style object; a shared style is
    // not owned (FStyle then holds nothing).
    void ShareStyle(TElementStyle* AStyle);
    TElementStyle* FSharedStyle = nullptr;
    // For text elements, which take their parent's style object.
    struct TNoOwnStyle
    {};
    explicit TElement(TNoOwnStyle);

private:
    void Init(bool OwnStyle);
    // The order key and style links of a node that has just joined.
    void AdoptChild(TElement* E, bool FindContainerNow);
    // Moves E (out of any child list) to Position with the order key Key.
    void PlaceChild(TElement* E, int Position, qint64 Key);
    // Keys must grow in document order; else the document renumbers them
    // before its next style pass.
    void CheckKeyOrder(const TElement* E) const;
    void RestyleAfterInsert();

    // Last, so that pseudo elements go before the rest of the element.
    std::unique_ptr<TElementRareState> FRare;
};

// What few elements ever need: the paging marks of floats, split boxes and
// relative drops, the container margin base, quotes, pseudo elements and
// script listeners. Kept apart so that text nodes and table parts stay
// small.
struct TElementRareState
{
    qint32 FFloatPageMark = 0;
    quint32 FFloatProgressMark = 0;  // the float's PagedPendingMark
    qint32 FFloatDeferPage = 0;
    qint32 FMarginBreakPage = 0;
    qint32 FFloatSplitPage = 0;
    qint32 FFloatMovedPage = 0;
    qint32 FRelDropPage = 0;
    // For an absolute box paged by its top offset: the mark of the page it
    // is on, or -1 while no page shows it; 0 for every other box.
    qint32 FOffsetPage = 0;
    // For a page-fixed box: the mark of the page that last painted it.
    qint32 FFixedPage = 0;
    // Its top offset over the whole flow, taken once per paging run, and
    // how far it moved down to print whole on a page.
    float FOffsetTop = 0;
    float FOffsetShift = 0;
    quint32 FOffsetRun = 0;
    // For an absolute box that ran on below the page that ended its block:
    // the paging run (FOffsetRun's count) since which the document paints
    // it, and the mark of that page.
    quint32 FBelowBlockRun = 0;
    qint32 FBelowBlockPage = 0;
    // For a box paged by its offset whose page cut it above a line: the
    // mark of that page and how far the next page moves the box down, so
    // that the line starts it.
    qint32 FLineCutPage = 0;
    float FLineCutShift = 0;
    float FPagedHeightUsed = 0;
    qint32 FPagedHeightPage = 0;
    float FPagedHeightSlice = 0;
    qint32 FPagedSlicePage = 0;
    float FMarginBase = 0;
    // The viewport bases handed out as a pair (only the root and fixed
    // boxes ask), refreshed on every read.
    THtSizeF FViewportBase;
    bool FFloatSplitArmed = false;
    std::unique_ptr<THtQuoteData> QuoteData;
    THtLazyVector<THtEventListener> EventListeners;
    std::array<std::unique_ptr<TElement>, 2> FPseudo;

    // A new layout cycle: the page marks go, the progress mark and the
    // margin base stay.
    void ResetPageMarks();
    bool HasPageMarks() const;
};

inline const TElementRareState& TElement::Rare() const
{
    static const TElementRareState Empty;
    return FRare ? *FRare : Empty;
}

inline TElement* AsElement(THtNode* Node)
{
    return Node && Node->InLayer(THtNode::nlElement) ? static_cast<TElement*>(Node) : nullptr;
}

inline const TElement* AsElement(const THtNode* Node)
{
    return Node && Node->InLayer(THtNode::nlElement) ? static_cast<const TElement*>(Node) : nullptr;
}
