#pragma once
// TFlow: the line formatting context of one container element (its
// SelfFlow): the chain of line blocks its inline content was cut into, the
// line records of the line pass, the pen while lines are built, the content
// rectangle, the min/max-content widths and the state that carries a flow
// across pages and line clamps. A plain class owned by its element.
//
// The line pass (CalcLines), line placement, the min/max bookkeeping of
// AddBlock and the tab operations join this class with the line layout.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/layout/block_mark_log.h"

#include <QtGlobal>

#include <memory>
#include <vector>

struct TCSSValue;
class TElement;
class THtLineBlock;
struct TFlowClampState;

// One line record of a flow.
struct THtLineInfo
{
    float Y = 0;
    float Height = 0;
    float Ascent = 0;
    float TopMargin = 0;
    float BottomMargin = 0;
    qint32 Width = 0;
    qint32 LeftOffset = 0;
    qint32 RightOffset = 0;
    THAlign Align = thStart;
    THtLineBlock* FirstBox = nullptr;  // not owned
    bool IsBlock = false;
    qint32 Band = 0;
    qint32 Seg = 0;
    bool ClampMark = false;
};
using PHtLineInfo = THtLineInfo*;

// The line-height of an element that declares none.
constexpr float NoLineHeight = -1;

// The declared line-height in px (NoLineHeight when none) of the text
// element last asked for: a line's words mostly come from one element in a
// row.
struct TTextHeightMemo
{
    const TElement* Of = nullptr;  // not owned
    float Height = NoLineHeight;
    float For(const TElement* E);
};

// The metrics of the line being built.
struct THtLineSize
{
    float Ascent = 0;
    float Descent = 0;
    float MarginAscent = 0;
    float MarginDescent = 0;
    float AboveTop = 0;
    float BelowBottom = 0;
    float Inner = 0;
    float Outer = 0;
    bool Union = false;
    bool StrutDone = false;
    bool Legacy = false;
    float UBelow = 0;
    float NegBelow = 0;
    bool UBelowSet = false;
    bool Boxed = false;
    bool HasContent = false;
    bool InlSeen = false;
    float InlAbove = 0;
    float InlBelow = 0;
    qint32 InlDepth = 0;
    float FitDesc = 0;
    float FitInner = 0;
    TElement* LastContentE = nullptr;  // not owned
    TTextHeightMemo TextHeight;        // of the text blocks added

    // The larger of Ascent + Descent and Inner.
    float InnerHeight() const;
    // The larger of InnerHeight + AboveTop + BelowBottom, MarginAscent +
    // MarginDescent and Outer.
    float MarginHeight() const;
};

// What a flex container's flow keeps between its layouts: the memo of the
// last flex layout (its key, stamp, generation and result) and the content
// height of the last unpaged one.
struct TFlexFlowMemo
{
    bool FMemoFlexItemPass = false;
    bool FMemoValid = false;
    bool FMemoResult = false;
    bool FLastFlexHeightValid = false;
    float FMemoInnerWidth = 0;
    float FMemoInnerHeight = 0;
    TRectF FMemoOuterRect;
    float FMemoContentBottom = 0;
    qint32 FMemoGeneration = 0;
    TCSSSizeFlags FMemoSizeFlags;
    qint64 FMemoStamp = 0;
    // The owner's layout stamp: bumped whenever a box below it caches its
    // metrics while flex layouts are memoised.
    qint64 FOwnerStamp = 0;
    float FLastFlexHeight = 0;
};

class TFlow
{
public:
    // One line record; every other field starts at zero.
    explicit TFlow(TElement* AContainer);

    // Prepares the flow before its blocks are collected again (text indent,
    // min/max start values, empty chain and clamp state); Line and the line
    // records stay.
    void Reset();
    // Appends ABlock to the chain; False when the block was dropped.
    bool AddBlock(THtLineBlock* ABlock);
    // A pass marks a block of the chain, noting it for the walks that take
    // the marks back.
    void MarkProcessed(THtLineBlock* B);
    void MarkHung(THtLineBlock* B);
    // The block of the chain with the serial, searched back from the first
    // block not printed (the passes start there or at the chain's start).
    THtLineBlock* FindBackFromUnprinted(quint32 Serial) const;
    qint32 LineCount() const { return qint32(FLines.size()); }
    // ERangeError "flow line index out of range" outside 0..LineCount - 1.
    PHtLineInfo GetLine(qint32 Index);
    // The record at Line, unchecked.
    PHtLineInfo GetCurrentLine() { return &FLines[std::size_t(Line)]; }
    // Closes the current line and opens the next.
    void NextLine();
    bool IsLineStart() const { return FirstBlock == nullptr; }
    // The visible in-flow child of Owner whose part on ALine lies nearest
    // to x; nil when none.
    TElement* GetLineElement(qint32 ALine, float x) const;
    // Shows the blocks a line clamp hid.
    void ClampRestore();
    // Widens ContentRect to R (left and top truncated, right rounded up).
    void UpdateContentRect(const TRectF& R);

    // --- line layout pass (line_pass.cpp)
    // Lays the chain out in lines from FirstNonPrintedBlock for the owner's
    // width; True when a nested layout of the pass reported True.
    bool CalcLines();

    // --- flex layout (flex_layout.cpp, flex_memo.cpp)
    // Lays the owner's flex items out in flex lines; always True.
    bool CalcFlexLines();
    // CalcFlexLines behind the flow's memo.
    bool CalcFlexLinesMemo();
    // A box below the owner cached its metrics: the memo, if any, is stale.
    void StampFlexMemo(qint64 Stamp);
    // The line pass's flex routing: True when the flex layout (or the paged
    // flex fit) laid the flow out, Result then holds its result.
    bool RouteFlexLines(bool& Result);
    // Paged layout: lays a flex container that fits the rest of the page
    // out as flex; True when kept, Result then holds the flex result.
    bool TryPagedFlexFit(bool& Result);

    // --- multi-column flows (multi_column.cpp)
    // Moves the blocks of line Index (and the boxes of block blocks).
    void ShiftLine(qint32 Index, float dy, float dx);
    // Cuts the lines into the owner's columns after the line pass.
    void DistributeColumns();
    // Paged: lays the bands of the page side by side; True when placed.
    bool PlaceBandedColumns();
    // Balances the lines From..To into the columns within Space; Bottom
    // takes the balanced bottom. False when nothing was balanced.
    bool BalanceColumns(qint32 From, qint32 To, float& Bottom, float Space);
    // The rounded gap between line I and the next (0 beside block lines).
    qint32 LineGap(qint32 I) const;

    // --- line placement (line_placement.cpp)
    // Places the blocks FirstBox..LastBox as the line Line: bidi classes,
    // pen pass, tabs, justification, hanging white space, height, alignment
    // beside floats and the blocks' Left/Top. A run that is one block-level
    // box is laid out as a block line. True when a nested layout reported
    // True (always True for an inline line).
    bool CalcCurrentLine(THtLineBlock* FirstBox, THtLineBlock* LastBox, bool HasRTL, bool IsLastLine, qint32 StartX,
                         float LineSpace, THtLineSize& LineSize);
    // The line breaker's test before it wraps at ABlock: the collapsible
    // blanks up to ABlock end in a forced break and hang, so Used fits Avail.
    static bool FitsWithHangingSpaces(THtLineBlock* ABlock, float Avail, float Used);

    // --- min and max content widths (content_widths.cpp)
    // Books the widths left in the runs after the last block.
    void UpdateMinMax();
    // Takes B out of the chain, keeping head and tail.
    void UnlinkBlock(THtLineBlock* B);
    // For an inline block with a max width: its min-content width E, or the
    // larger of MinW and MaxW when E exceeds MaxW and its content holds a
    // block box that clips its overflow.
    float InlineBlockMinContent(float E, float MaxW, float MinW) const;

    // --- line box metrics (line_metrics.cpp)
    // Adds ABlock to the metrics of Line; True when it counts as content.
    bool AddBlockToLineSize(THtLineInfo* ALine, THtLineBlock* ABlock, THtLineSize& Size);
    // Turns Size into the height, ascent and margins of ALine, whose blocks
    // run from FirstBox to LastBox.
    void FinishLineSize(THtLineInfo* ALine, THtLineSize& Size, THtLineBlock* FirstBox, THtLineBlock* LastBox,
                        bool HasVisibleText, bool HasAtomic);

    // --- tab stops (tab_stops.cpp); LastBox ends the line
    // The position of the next stop after X for the tab block LB.
    float CustomTabStop(THtLineBlock* LB, THtLineBlock* LastBox, float X);
    // CustomTabStop applied ACount times from APen.
    float TabJump(THtLineBlock* LB, THtLineBlock* LastBox, qint32 ACount, float APen);
    // Width from the tab to the decimal anchor of the following text.
    float DecimalTabText(THtLineBlock* LB, THtLineBlock* LastBox);
    float DecimalTabFirstNumber(THtLineBlock* LB, THtLineBlock* LastBox);
    // The first line's start shift that puts the decimal separator of a
    // "cell decimal" stop at the stop.
    float CellDecimalShift(THtLineBlock* AFirst, THtLineBlock* ALast);

    // --- published fields
    TElement* Owner;  // not owned
    float MaxContentWidth = 0;
    float MinWidth = 0;
    float FlexPureMin = 0;
    qint32 TextIndent = 0;
    qint32 IndentLine = 0;
    qint32 ContentWidth = 0;
    float StartY = 0;
    qint32 Line = 0;
    THtLineBlock* FirstBlock = nullptr;  // not owned: the elements own blocks
    THtLineBlock* LastBlock = nullptr;
    THtLineBlock* FirstBlocktoPrint = nullptr;
    THtLineBlock* LastBlocktoPrint = nullptr;  // nil: to the end
    // The first block the next page prints, and the page mark of the page
    // that skipped the flow as culled: paging state that the document's
    // no-progress check follows, so it changes only through the setters.
    THtLineBlock* FirstNonPrintedBlock() const { return FFirstNonPrintedBlock; }
    void SetFirstNonPrintedBlock(THtLineBlock* B);
    qint32 CullSkippedPage() const { return FCullSkippedPage; }
    void SetCullSkippedPage(qint32 Mark);
    // What the passes hung and flagged processed since the walks that take
    // those marks back; only long chains keep them.
    std::unique_ptr<TFlowMarkLogs> MarkLogs;
    TRectF ContentRect;
    qint32 RelPassPage = 0;

    // --- working fields of the line pass, ordered to pack tightly
    std::vector<THtLineInfo> FLines;
    float FMinRun = 0;
    float FMaxRun = 0;
    float FFloatRun = 0;
    float FPenX = 0;
    float FCurY = 0;
    float FContentBottom = 0;
    const TCSSValue* FTabStops = nullptr;  // not owned
    float FTabOrigin = 0;
    float FTabSegmentEnd = 0;
    float FCellDecimalShift = 0;
    // One bit each: a document holds a flow per block, cell and row.
    bool FFlexItemPass : 1 = false;
    bool FDecimalTabPending : 1 = false;
    bool FTabOriginMode : 1 = false;
    bool FInTabJump : 1 = false;
    bool FTabMorePending : 1 = false;
    // The flex memo; only flex containers get one (flex_memo.cpp).
    TFlexFlowMemo* FlexMemo() const;
    TFlexFlowMemo& EditFlexMemo();
    // The first block a line clamp cut off (nil: none).
    THtLineBlock* ClampStopBlock() const;
    // The line clamp state, or a shared empty one when no clamp reached the
    // flow.
    const TFlowClampState& ClampState() const;
    // The line clamp state, made on first use.
    TFlowClampState& EditClampState();
    // The line clamp state if one was made, else nil.
    TFlowClampState* MadeClampState() const;

private:
    THtLineBlock* FFirstNonPrintedBlock = nullptr;
    qint32 FCullSkippedPage = 0;
    // What few flows need: the line clamp state and the flex memo.
    struct TFlowRareState;
    TFlowRareState& EditRare();
    std::unique_ptr<TFlowRareState> FRare;
};

// What a line clamp keeps in a flow; only flows a clamp reaches make one.
struct TFlowClampState
{
    bool FClamped = false;
    qint32 FClampLinesPending = 0;
    // Blocks a line clamp hid (trfHidden set until ClampRestore).
    std::vector<THtLineBlock*> FClampHidden;
    THtLineBlock* FClampBlock = nullptr;
    TFlow* FClampLastFlow = nullptr;
    THtLineBlock* FClampStartBlock = nullptr;
    qint32 FClampLinesCounted = 0;
    qint32 FClampLastLine = -1;
    qint32 FClampLinesBefore = 0;
    qint32 FClampLinesInPass = 0;
    qint32 FClampPageStamp = 0;
};

struct TFlow::TFlowRareState
{
    TFlowClampState Clamp;
    std::unique_ptr<TFlexFlowMemo> FlexMemo;
};

inline const TFlowClampState& TFlow::ClampState() const
{
    static const TFlowClampState Empty;
    return FRare ? FRare->Clamp : Empty;
}

inline TFlowClampState* TFlow::MadeClampState() const
{
    return FRare ? &FRare->Clamp : nullptr;
}

inline TFlexFlowMemo* TFlow::FlexMemo() const
{
    return FRare ? FRare->FlexMemo.get() : nullptr;
}

inline THtLineBlock* TFlow::ClampStopBlock() const
{
    return FRare ? FRare->Clamp.FClampBlock : nullptr;
}
