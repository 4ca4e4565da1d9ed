#pragma once
// Start-up and shut-down of the element classes above the layout: table
// tags and table queries, and the GIF frame source of the canvas.

void RegisterElementUnits();
void UnregisterElementUnits();

// The engine's units from the DOM utilities up to the layout, then the
// element classes: what tools without the program's start-up need to lay
// documents out.
void StartElementEngine();
