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
    // A footnote whose call lies on the line being built.
    void NoteFootNote(TElement* E);
    // A left or right float is about to be laid out.
    void BeforeFloat();
    // A left or right float was laid out.
    TPageStep AfterFloat(THtLineBlock* B, bool FirstOnLine, bool& PassResult);
    // Before the line is placed: the line's y in band terms may move.
    void BeforePlace();
    // The line was placed (its record is L); ContentBottom is the flow's
    // content bottom before it. BreakBefore: the line belongs to the next
    // page; EndPass: the pass ends after it.
    // Replace places the line again (an image on it was shrunk).
    TPageStep AfterPlace(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox, float ContentBottom,
                         bool HasRTL, const std::function<void()>& Replace);
    // At the end of the pass (break-inside avoid after the lines).
    void Finish();

private:
    bool FitsAfterDroppingMargins(const THtLineInfo& L, float Need, bool Stamp);
    void BreakBeforeLine(THtLineInfo& L, THtLineBlock* FirstBox, float ContentBottom);
    bool ReplacedLineMovesOn(const THtLineInfo& L, TElement* Box) const;
    void TakeFootNotes();
    // Shrinks the one image of an overflowing line to keep it on the page.
    void KeepImageWithText(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox,
                           const std::function<void()>& Replace);
    // Lays a float crossing the page bottom out again, cut at the page.
    void SplitFloat(TElement* E, bool& PassResult);

    TFlow& F;
    TElement* Owner;
    THtDocument* Doc;
    bool FActive = false;
    bool SingleColumn = true;
    bool FixedContext = false;
    bool OwnerBreaksInFlow = false;  // in flow or an armed split float
    bool HadContentAtStart = false;
    bool HadContentBeforeLine = false;
    std::array<bool, 2> FlagsBeforeFloat{};
    std::vector<TElement*> LineFootNotes;
};
