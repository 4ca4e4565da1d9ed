#pragma once
// The line-clamp bookkeeping of a flow's line pass: only the first N lines
// that hold visible content show, the count runs through nested block
// flows and across pages, the rest of the flow is hidden and the last shown
// line is marked for the painter (THtLineInfo::ClampMark).

#include <QtGlobal>

class TFlow;
class THtLineBlock;
struct THtLineInfo;

// The line holds visible content (a line break, a block box, text that is
// not blank or a lone soft hyphen, or another box wider than 0).
bool LineHoldsVisibleContent(const THtLineBlock* First, const THtLineBlock* Last);

class TLineClamp
{
public:
    explicit TLineClamp(TFlow& AFlow);
    // At the start of the pass, after ClampRestore; FirstBlock is the first
    // block the pass lays out. True when every clamped line was used on
    // earlier pages: the pass then hides everything (HideAll).
    bool Prepare(THtLineBlock* FirstBlock);
    bool Active() const { return N > 0 || H > 0; }
    // Hides the blocks from B on and ends the flow there.
    void HideAll(THtLineBlock* B);
    // Before a block line is placed: hands the count to the box's flow.
    void BeforeBlockLine(THtLineInfo& L);
    // After a line; True when the flow is cut and the pass ends.
    bool AfterLine(THtLineInfo& L, THtLineBlock* FirstBox, THtLineBlock* LastBox);

private:
    bool Cut(THtLineBlock* LastBox, bool Forced);
    void MarkLastLine();
    void HideFrom(THtLineBlock* B);
    qint32 LinesBefore(THtLineBlock* FirstBlock) const;

    TFlow& F;
    int N = 0;
    int C = 0;
    float H = 0;
    bool AllUsed = false;
    TFlow* Handed = nullptr;    // the nested flow the count went to
    THtLineBlock* PreviousEnd;  // LastBlocktoPrint of the previous pass
};
