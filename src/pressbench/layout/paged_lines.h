#pragma once
// The page decisions of a flow's line pass in paged layout: forced breaks,
// the room left on the page, lines that do not fit, break-inside avoid,
// floats that cross the page bottom, images kept with their text, dropped
// top margins at a break, replaced blocks that move on, footnote room and
// the column bands of a page. The line pass asks at fixed points; a pass
// outside paged layout (or while wrap pins are measured) gets no decision.

#include <array>
#include <functional>
#include <vector>

class TElement;
class TFlow;
class THtDocument;
class THtLineBlock;
struct THtLineInfo;

// What the line pass does after a question.
enum class TPageStep
{
    Go,             // nothing changes
    EndLineBefore,  // the line ends before the block; the pass ends after it
    EndLineAfter,   // the line ends after the block
    BreakBefore,    // the pass ends before the line (LastBlocktoPrint set)
    EndPass         // the pass ends after the placed line
};

// Clears efCompletelyDrawn on E and its ancestors; Down clears it on E's
// descendants too.
void Undraw(TElement* E, bool Down = false);
// Clears efCompletelyDrawn on E, on its ancestors when Up and on its
// descendants when Down, and notes them in the document's UndrawnLog.
void ClearDrawn(TElement& E, bool Up, bool Down);
// Sets efCompletelyDrawn on E and its descendants (not below elements that
// have it already).
void MarkDrawnDown(TElement* E);

// Places the line being closed again with its top at Top and Width
// available (an image on it shrank, or it moved to another column band).
using TPlaceLineAt = std::function<void(float Top, float Width)>;

class TPagedLines
{
public:
    explicit TPagedLines(TFlow& AFlow);
    bool Active() const { return FActive; }
    // The distance from the owner's content top to the page bottom.
    float Room() const;

    // At the start of the pass.
    void Start(int AColumns);
    // A block of the scan: forced break before (and after) it. StartsLine:
    // nothing of the line precedes it.
    TPageStep BlockOfScan(THtLineBlock* B, bool StartsLine);
    // An inline box with its own flow that the page cut (not completely
    // drawn) ends the line it starts.
    bool CutInlineBoxEndsLine(const THtLineBlock* B, bool FirstOnLine) const;
    // Before an inline box of the line is laid out: the content it prints
    // is the line's own, not content before the line.
    void BeforeAtomic();
    // A footnote whose call lies on the line being built.
    void NoteFootNote(TElement* E);
    // A left or right float is about to be laid out.
    void BeforeFloat();
    // A left or right float was laid out.
    TPageStep AfterFloat(THtLineBlock* B, bool FirstOnLine, bool& PassResult);
    // Before the line L is placed with Width available at the flow's
    // current y: answers the width to place it with (a block spanning the
    // columns takes the owner's whole width). A block line of a column band
    // is limited to its band until AfterPlace.
    float BeforePlace(const THtLineInfo& L, float Width);
    // The line was placed (its record is L); ContentBottom is the flow's
    // content bottom before it. BreakBefore: the line belongs to the next
    // page; EndPass: the pass ends after it.
    TPageStep AfterPlace(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox, float ContentBottom,
                         bool HasRTL, const TPlaceLineAt& PlaceAt);
    // At the end of the pass (break-inside avoid after the lines).
    void Finish();

private:
    bool FitsAfterDroppingMargins(const THtLineInfo& L, float Need, bool Stamp);
    void BreakBeforeLine(THtLineInfo& L, THtLineBlock* FirstBox, float ContentBottom);
    bool ReplacedLineMovesOn(const THtLineInfo& L, TElement* Box) const;
    // A line that does not fit and goes to the next page whole: nothing of
    // it would show here, or it is a box of a set height that a page holds;
    // only once something took room of the page before it.
    bool MovesToNextPage(const THtLineInfo& L, const TElement* Box, float Room) const;
    // The owner's box of a set height is cut at the page bottom and goes on
    // on the next page with the positioned boxes it did not print.
    bool SlicesForPositioned() const;
    // The first absolutely positioned box of the line, placed in the owner,
    // whose top lies below the page bottom.
    THtLineBlock* PositionedBelowPage(THtLineBlock* First, THtLineBlock* Last) const;
    // The page height between the top and bottom margins.
    float UsableHeight() const;
    void TakeFootNotes();
    // Shrinks the one image of an overflowing line to keep it on the page.
    void KeepImageWithText(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox, const TPlaceLineAt& PlaceAt);
    // Lays a float crossing the page bottom out again, cut at the page.
    void SplitFloat(TElement* E, bool& PassResult);

    // Column bands: with several columns the lines fill the bands of the
    // page in turn, each band one column high.
    float BandStart(int K) const { return BandTop + float(K) * BandHeight; }
    // Bands of one column each from Top down; FirstLine opens the segment.
    void StartBands(float Top, int FirstLine);
    // Runs PlaceAt with the page bottom moved to Limit (content y). Placing
    // again starts L from the scanned line: it takes the segment anew.
    void PlaceWithin(THtLineInfo& L, const TPlaceLineAt& PlaceAt, float Top, float Limit, float Width);
    TPageStep PlaceTextInBand(THtLineInfo& L, const TPlaceLineAt& PlaceAt);
    TPageStep PlaceBlockInBands(THtLineInfo& L, const TPlaceLineAt& PlaceAt);
    // The line starts with an inline box cut before any of its content.
    bool CutBeforeItsContent(const THtLineInfo& L, const THtLineBlock* FirstBox) const;
    // After a line that stays: a spanning block restarts the bands below
    // it; a block with break-after: column sends the next line on.
    void AfterBandedLine(const THtLineInfo& L, TElement* Box);
    // The block of the line and the owner's chain as they were before it
    // was placed.
    void RestoreDrawn(TElement* E);
    bool ForcedBreakSincePlacement() const;
    float FullWidth() const;

    TFlow& F;
    TElement* Owner;
    THtDocument* Doc;
    bool FActive = false;
    bool SingleColumn = true;
    bool FixedContext = false;
    bool OwnerBreaksInFlow = false;  // in flow or an armed split float
    bool HadContentAtStart = false;
    bool HadContentBeforeLine = false;
    bool RoomTakenAtStart = false;     // the page held content or carried material when the pass began
    bool PlacedBefore = false;         // a line of the pass took room of this page
    bool AtomicInLine = false;         // an inline box of the line being built was laid out
    bool ContentBeforeAtomic = false;  // the page had content before that box
    std::array<bool, 2> FlagsBeforeFloat{};
    std::vector<TElement*> LineFootNotes;

    int Columns = 1;
    bool Banded = false;
    bool BandsStarted = false;
    float BandTop = 0;
    float BandHeight = 0;
    int Band = 0;
    int Segment = 0;
    int SegmentFirstLine = 0;
    bool NextBand = false;     // a block with break-after: column ended the band
    bool SpanPlaced = false;   // the line's block spans the columns
    float LineTop = 0;         // the flow's y before the line was placed
    float LineWidth = 0;       // the width the line was scanned with
    bool ShiftActive = false;  // BeforePlace moved the page bottom
    float SavedShift = 0;
    int ForcedWorkBefore = 0;
    int ForcedMarkBefore = 0;
    std::vector<TElement*> DrawnChain;  // ancestors of the block that were drawn
};
