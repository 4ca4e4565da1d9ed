#pragma once
// Start-up and shut-down of the element classes above the layout: table
// tags and table queries, and the GIF frame source of the canvas.

void RegisterElementUnits();
void UnregisterElementUnits();
