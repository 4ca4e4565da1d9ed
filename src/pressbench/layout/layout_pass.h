#pragma once
// The line pass that the layout pass runs over an element's own flow. The
// line layout installs TFlow's line breaker here; without one a flow keeps
// the lines and block positions it already has.

#include <functional>

class TFlow;

// Lays the flow's blocks out in lines; MeasureOnly leaves heights unsettled.
// Answers True when nothing was laid out.
using THtLinePass = std::function<bool(TFlow& Flow, bool MeasureOnly)>;

// Installs Pass (null: none) and answers the previous one.
THtLinePass SetLinePass(THtLinePass Pass);
bool RunLinePass(TFlow& Flow, bool MeasureOnly);
