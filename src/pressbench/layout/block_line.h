#pragma once
// Block boxes in the line pass: a block-level child of a flow stands on a
// line of its own. Its top margin, clearance and the room beside floats are
// settled, the box is laid out and becomes the line's height and width;
// after the line's alignment offset is known the box is moved across.

class TElement;
class TFlow;
class THtLineBlock;
struct THtLineInfo;

// The width E needs beside floats: the larger of its minimum width and its
// declared width (limited by a declared max-width) against LineSpace; a
// table adds its min-content width and horizontal deltas.
float NeededWidthBesideFloats(TElement* E, float LineSpace);

// Lays the block box Box of the line L (blocks First..Last) out at the
// flow's current y: margin, clearance, room beside floats, layout, line
// height and width. Sets L.Align; True when the box's layout reported True.
bool LayoutBlockLine(TFlow& Flow, THtLineInfo& L, THtLineBlock* Box, THtLineBlock* First, THtLineBlock* Last,
                     float LineSpace);

// Moves the laid-out box of the block line L across by the alignment
// offset X0 (an rtl line keeps the box at its right edge unless its margins
// or the alignment say otherwise) and places the element at its block.
void PlaceBlockLineBox(TFlow& Flow, THtLineInfo& L, float LineSpace, float X0, bool LineRTL);
