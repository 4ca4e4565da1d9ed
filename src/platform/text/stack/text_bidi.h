#pragma once
// Bidirectional text with FriBidi: embedding levels of UTF-16 text and the
// visual order of level runs.

#include <QString>
#include <QtGlobal>

#include <vector>

// One level per UTF-16 unit (a surrogate pair gets its character's level
// twice). The paragraph direction is right-to-left when BaseRtl.
std::vector<quint8> BidiLevels(const QString& Text, bool BaseRtl);

struct TBidiRun
{
    int Start = 0;
    int Length = 0;
    quint8 Level = 0;
};

// Maximal runs of equal level in logical order.
std::vector<TBidiRun> BidiLevelRuns(const std::vector<quint8>& Levels);
// The indices of Runs in visual order (rule L2: from the highest level down
// to the lowest odd level, reverse every sequence at that level or above).
std::vector<int> BidiVisualOrder(const std::vector<TBidiRun>& Runs);
