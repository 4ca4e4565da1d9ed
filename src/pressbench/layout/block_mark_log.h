#pragma once

#include <QtGlobal>

#include <vector>

class THtLineBlock;

// Shorter chains are walked whole: keeping logs for them costs more memory
// than the walks cost time.
constexpr int MarkLogChainLength = 256;

// The blocks of one chain that line passes newly marked (a hung space, a
// processed flag) since the marks were last taken back. They are kept by
// serial, so a freed block is never touched: a walk that takes the marks
// back stops once it has met all of them instead of running to the chain's
// end. Until a full walk has been made the log knows nothing.
class TBlockMarkLog
{
public:
    // The state of the chain is unknown again: the next walk is a full one.
    void Forget();
    bool Known() const { return FKnown; }
    // A full walk started at Start has left no marks from Start on.
    void Cleared(const THtLineBlock* Start);
    void Note(const THtLineBlock* B);
    bool Empty() const { return FSerials.empty(); }
    // The serial of the block the last walk (or the noting pass) began at.
    quint32 Anchor() const { return FAnchor; }
    void SetAnchor(const THtLineBlock* B);
    // Sorts the noted serials for Noted; returns how many distinct ones.
    qint64 Seal();
    bool Noted(const THtLineBlock* B) const;

private:
    bool FKnown = false;
    quint32 FAnchor = 0;
    std::vector<quint32> FSerials;
};

// The stretch of a chain the last justified line pass may have left
// stretched or hung spaces in, from the block it started at to the block it
// ended at; every other space has its natural width for the spacing kept
// here. Only line passes write space widths between two layouts, so the
// next justified pass gives back only this stretch. Unknown until a pass
// has walked the whole chain, and while a pass runs.
class TJustifiedStretch
{
public:
    void Forget() { FKnown = false; }
    bool Known(float WordSpacing, float LetterSpacing) const
    {
        return FKnown && WordSpacing == FWordSpacing && LetterSpacing == FLetterSpacing;
    }
    void Set(const THtLineBlock* First, const THtLineBlock* Last, float WordSpacing, float LetterSpacing);
    quint32 First() const { return FFirst; }
    quint32 Last() const { return FLast; }

private:
    bool FKnown = false;
    quint32 FFirst = 0;
    quint32 FLast = 0;
    float FWordSpacing = 0;
    float FLetterSpacing = 0;
};

struct TFlowMarkLogs
{
    TBlockMarkLog Hang;
    TBlockMarkLog Processed;
    TJustifiedStretch Justified;
};
