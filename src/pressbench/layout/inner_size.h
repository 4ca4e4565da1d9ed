#pragma once
// Free helpers of the content-box sizes (the element members live in
// inner_size.cpp too).

// An auto width never falls below 60 pixels unless less is available.
float AutoWidthFloor(float Available, float Width);
// Value less Offset, but never less than half of Value.
float ReduceKeepingHalf(float Offset, float Value);
