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

struct TFlowMarkLogs
{
    TBlockMarkLog Hang;
    TBlockMarkLog Processed;
};
