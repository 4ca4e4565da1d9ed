#pragma once
// The environment switch QM_NO_PPTXDIAGRAMFIX: set to exactly "1" it
// brings back the old rendering of SmartArt drawings (every diagram of a
// slide draws the slide's first drawing, as a whole slide frame).

// Read once per process, on first use; safe from any thread.
bool PptxDiagramFixOff();
// Forgets the answer so that the next call reads the environment again
// (tests that change the variable).
void ResetPptxDiagramSwitch();
